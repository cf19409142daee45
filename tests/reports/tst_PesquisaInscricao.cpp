#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "PesquisaInscricao.h"
#include "ServicosDicionario.h"

#include <gtest/gtest.h>

#include <memory>

// The search of an inscription: which register each module lists and what
// it returns, the burials and the vehicles with their filter fields and
// value lists, and the fines module missing from the database.

namespace tstPesquisaInscricao {

class PesquisaInscricao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
            TesteBancoDividas::SetUp();
            FDados = std::make_unique<TDadosTeste>(AliasPadrao);
    }

    // Two burials: "Zulmira" in unit 1, "Abel" in unit 2, and one burial
    // whose deceased is not registered.
    void Sepultamentos()
    {
        FDados->Executar(QStringLiteral("insert into DAV_FALECIDOS (ID_FALECIDO, NOME) values (1, 'Zulmira')"));
        FDados->Executar(QStringLiteral("insert into DAV_FALECIDOS (ID_FALECIDO, NOME) values (2, 'Abel')"));
        FDados->Executar(QStringLiteral("insert into DAV_UNIDADES (ID_UNIDADE, NOME) values (1, 'Quadra 1')"));
        FDados->Executar(QStringLiteral("insert into DAV_UNIDADES (ID_UNIDADE, NOME) values (2, 'Quadra 2')"));
        FDados->Executar(QStringLiteral("insert into DAV_TP_SEPULTAMENTOS (ID_TP_SEPULTAMENTO, DS_TP_SEPULTAMENTO) "
                                        "values (1, 'Perpétuo')"));
        FDados->Executar(QStringLiteral("insert into DAV_SEPULTAMENTOS (ID_SEPULTAMENTO, SOLICITANTE, ID_FALECIDO, "
                                        "ID_UNIDADE, ID_TP_SEPULTAMENTO) values (10, 'Filho', 1, 1, 1)"));
        FDados->Executar(QStringLiteral("insert into DAV_SEPULTAMENTOS (ID_SEPULTAMENTO, SOLICITANTE, ID_FALECIDO, "
                                        "ID_UNIDADE, ID_TP_SEPULTAMENTO) values (11, 'Neta', 2, 2, 1)"));
        FDados->Executar(QStringLiteral("insert into DAV_SEPULTAMENTOS (ID_SEPULTAMENTO, SOLICITANTE) "
                                        "values (12, 'Sem falecido')"));
    }

    static QStringList Coluna(TConjuntoDados &dados, const QString &campo)
    {
        QStringList valores;
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            valores << dados.Valor(campo).toString().trimmed();
        return valores;
    }

    std::unique_ptr<TDadosTeste> FDados;
};

// Each module offered by the option windows: its page and the column
// returned (the identifying column, not the key the register is listed by).
TEST_P(PesquisaInscricao, PaginaERetornoPorModulo)
{
    struct TCaso
    {
        const char *Modulo;
        TPesquisaInscricao::TPagina Pagina;
        const char *Tabela;
        const char *Chave;
        const char *Retorno;
    };
    const TCaso casos[] = {
        {"IPTU", TPesquisaInscricao::pgGeral, "DRYX_Imoveis", "Referencial", "I000"},
        {"PONF", TPesquisaInscricao::pgGeral, "DRYX_Mobiliario", "Referencial", "M000"},
        {"ZOC", TPesquisaInscricao::pgGeral, "ZOC_Cadastro_Guias", "Referencial", "Referencial"},
        {"BLQ", TPesquisaInscricao::pgGeral, "BLQ_Cadastro", "Referencial", "M001"},
        {"WEXL", TPesquisaInscricao::pgWEXL, "WEXL_Multas", "ID_MULTA", "PLACA_VEICULO"},
        {"DAV", TPesquisaInscricao::pgDAV, "DAV_Controle_Carnes", "Referencial", "ID_SEPULTAMENTO"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.Modulo);
        const TPesquisaInscricao pesquisa(QString::fromLatin1(caso.Modulo));
        EXPECT_EQ(pesquisa.Pagina(), caso.Pagina);
        EXPECT_EQ(pesquisa.Tabelas().Tabela_Principal, QString::fromLatin1(caso.Tabela));
        EXPECT_EQ(pesquisa.Tabelas().Campo_Dados_Ref, QString::fromLatin1(caso.Chave));
        EXPECT_EQ(pesquisa.CampoRetorno(), QString::fromLatin1(caso.Retorno));
    }
    // The register's own page filters through the dictionary: no fields here.
    TConstrutorDeFiltro construtor;
    TPesquisaInscricao(QStringLiteral("IPTU")).MontaFiltro(construtor);
    EXPECT_FALSE(construtor.TemCampos());
}

// Every burial listed by the deceased's name, one without a name too; the
// filter fields in order, two of them captioned "Sepultamento", their value
// lists in the order of the shown value; a condition narrows the list.
TEST_P(PesquisaInscricao, SepultamentosEFiltro)
{
    Sepultamentos();
    TPesquisaInscricao pesquisa(QStringLiteral("DAV"));
    pesquisa.Abrir();
    TConjuntoDados &dados = *pesquisa.Dados();
    // The servers place a missing name at either end.
    QStringList ordem = Coluna(dados, QStringLiteral("ID_SEPULTAMENTO"));
    ASSERT_EQ(ordem.size(), 3);
    EXPECT_EQ(ordem.removeAll(QStringLiteral("12")), 1);
    EXPECT_EQ(ordem, (QStringList{"11", "10"}));
    dados.Primeiro();
    ASSERT_TRUE(dados.Localizar(QStringLiteral("ID_SEPULTAMENTO"), 11));
    EXPECT_EQ(dados.Valor(QStringLiteral("NOMEFALECIDO")).toString(), QStringLiteral("Abel"));
    EXPECT_EQ(dados.Valor(QStringLiteral("NOMEUNIDADE")).toString(), QStringLiteral("Quadra 2"));
    EXPECT_EQ(dados.Valor(QStringLiteral("DS_TP_SEPULTAMENTO")).toString(), QStringLiteral("Perpétuo"));
    EXPECT_EQ(TPesquisaInscricao::ValorAtual(&dados, pesquisa.CampoRetorno()), QStringLiteral("11"));

    TConstrutorDeFiltro construtor;
    pesquisa.MontaFiltro(construtor);
    QStringList campos;
    for (const TCampoFiltro &campo : construtor.Campos())
        campos << campo.NomeCampo + QLatin1Char('|') + campo.DescricaoCampo + QLatin1Char('|') + campo.Tipo +
                      QLatin1Char('|') + campo.TabelaExterna;
    EXPECT_EQ(campos, (QStringList{"a.ID_SEPULTAMENTO|Sepultamento|N|nil",
                                   "a.ID_FALECIDO|Nome Falecido|C|TabFalecido",
                                   "a.ID_UNIDADE|Unidade|C|TabUnidade",
                                   "a.ID_TP_SEPULTAMENTO|Sepultamento|C|TabSepultamentos",
                                   "a.SOLICITANTE|Solicitante|C|nil"}));
    EXPECT_EQ(construtor.ListaTabelas.filter(QStringLiteral("TabFalecido;")),
              (QStringList{"TabFalecido;Abel;C;2", "TabFalecido;Zulmira;C;1"}));

    pesquisa.Abrir(QStringLiteral("a.ID_UNIDADE = 1"));
    EXPECT_EQ(Coluna(*pesquisa.Dados(), QStringLiteral("ID_SEPULTAMENTO")), QStringList{"10"});
    pesquisa.Abrir(QStringLiteral("a.ID_UNIDADE = 3"));
    EXPECT_EQ(TPesquisaInscricao::ValorAtual(pesquisa.Dados(), pesquisa.CampoRetorno()), QString());
}

// The vehicles of the fines, each plate once with its descriptions, and
// the value lists.
TEST_P(PesquisaInscricao, VeiculosDasMultas)
{
    FDados->Executar(QStringLiteral("insert into WEXL_MARCAS (ID_MARCA, DESCRICAO) values (1, 'Volks')"));
    FDados->Executar(QStringLiteral("insert into WEXL_MARCAS (ID_MARCA, DESCRICAO) values (2, 'Fiat')"));
    FDados->Executar(QStringLiteral("insert into WEXL_MODELOS (ID_MODELO, DESCRICAO) values (1, 'Fusca')"));
    const int dono = FDados->Pessoa(QStringLiteral("Motorista"));
    FDados->Multa(dono, QStringLiteral("ABC1234"), QDate(2024, 1, 5), 130.16);
    FDados->Multa(dono, QStringLiteral("ABC1234"), QDate(2024, 2, 5), 88.38);
    FDados->Multa(dono, QStringLiteral("XYZ9876"), QDate(2024, 3, 5), 88.38);
    FDados->Executar(QStringLiteral("update WEXL_MULTAS set ID_MARCA = 1, ID_MODELO = 1 where PLACA_VEICULO = 'ABC1234'"));
    FDados->Executar(QStringLiteral("update WEXL_MULTAS set ID_MARCA = 2 where PLACA_VEICULO = 'XYZ9876'"));

    TPesquisaInscricao pesquisa(QStringLiteral("WEXL"));
    TConstrutorDeFiltro construtor;
    pesquisa.MontaFiltro(construtor);
    ASSERT_EQ(construtor.Campos().size(), 6);
    EXPECT_EQ(construtor.Campos()[0].NomeCampo, QStringLiteral("a.PLACA_VEICULO"));
    EXPECT_EQ(construtor.Campos()[5].DescricaoCampo, QStringLiteral("Tipo Veículo"));
    EXPECT_EQ(construtor.ListaTabelas.filter(QStringLiteral("Marca;")),
              (QStringList{"Marca;Fiat;C;2", "Marca;Volks;C;1"}));

    pesquisa.Abrir();
    TConjuntoDados &dados = *pesquisa.Dados();
    EXPECT_EQ(Coluna(dados, QStringLiteral("PLACA_VEICULO")).count(QStringLiteral("ABC1234")), 1);
    ASSERT_TRUE(dados.Localizar(QStringLiteral("PLACA_VEICULO"), QStringLiteral("ABC1234")));
    EXPECT_EQ(dados.Valor(QStringLiteral("MARCA")).toString().trimmed(), QStringLiteral("Volks"));
    EXPECT_EQ(dados.Valor(QStringLiteral("MODELO")).toString().trimmed(), QStringLiteral("Fusca"));
    pesquisa.Abrir(QStringLiteral("a.ID_MARCA = 2"));
    EXPECT_EQ(Coluna(*pesquisa.Dados(), QStringLiteral("PLACA_VEICULO")), QStringList{"XYZ9876"});
}

// Without the fines module the vehicle search is refused with a message
// instead of a database error.
TEST_P(PesquisaInscricao, SemModuloDeMultas)
{
    FDados->Executar(QStringLiteral("drop table WEXL_MULTAS"));
    TPesquisaInscricao pesquisa(QStringLiteral("WEXL"));
    TConstrutorDeFiltro construtor;
    try {
        pesquisa.MontaFiltro(construtor);
        ADD_FAILURE() << "a search without the fines module was not refused";
    } catch (const ERecusa &erro) {
        EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("não está instalado"))) << erro.Mensagem().toStdString();
    }
    EXPECT_THROW(pesquisa.Abrir(), ERecusa);
}

INSTANTIATE_TEST_SUITE_P(Servidores, PesquisaInscricao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstPesquisaInscricao
