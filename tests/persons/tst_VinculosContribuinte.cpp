// The links of a person in the suite's other modules, on both servers: who
// owns is not also listed as co-responsible, debts with and without their
// execution, and the modules whose tables this database lacks.

#include "PessoasTeste.h"

#include "Banco.h"
#include "VinculosContribuinte.h"

#include <tuple>

namespace {

using TLinhaVinculo = std::tuple<int, QString, QString, QString>;   // kind, module, description, value

class VinculosContribuinte : public TTestePessoas
{
protected:
    void SetUp() override
    {
        TTestePessoas::SetUp();
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO) "
                                        "values (7, 3, 'JOANA D''ARC')"));
    }

    // Every kind ticked, as the page opens.
    static QStringList Todos()
    {
        QSet<int> tipos;
        for (int tipo = 1; tipo <= 17; ++tipo)
            tipos.insert(tipo);
        return MontarListaVinculos(tipos);
    }

    static QList<TLinhaVinculo> Linhas(TVinculosContribuinte &vinculos)
    {
        QList<TLinhaVinculo> linhas;
        TConjuntoDados &dados = vinculos.Dados();
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo()) {
            EXPECT_EQ(dados.Valor(QStringLiteral("DS_PESSOA")).toString(), QStringLiteral("JOANA D'ARC"));
            linhas.append({dados.Valor(QStringLiteral("ID_VINCULO")).toInt(),
                           dados.Valor(QStringLiteral("MODULO")).toString(),
                           dados.Valor(QStringLiteral("DS_VINCULO")).toString(),
                           dados.Valor(QStringLiteral("VL_VINCULO")).toString()});
        }
        return linhas;
    }

    void Socio(int id, int referencial, const char *modulo, const char *termino = nullptr)
    {
        Banco().Executar(QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO, "
                                        "MODULO, ID_TIPO_SOCIO, DATA_TERMINO) values (%1, %2, 7, '2020-01-01 00:00:00', "
                                        "'%3', 1, %4)")
                             .arg(id)
                             .arg(referencial)
                             .arg(QLatin1String(modulo))
                             .arg(termino ? QStringLiteral("'%1'").arg(QLatin1String(termino)) : QStringLiteral("null")));
    }
};

// The lines of the ticked kinds, in the order of the groups IPTU, ISS,
// public prices, debts, others.
TEST(ListaVinculos, OrdemDosGrupos)
{
    EXPECT_EQ(MontarListaVinculos({1, 4, 10, 17}),
              (QStringList{QStringLiteral("IPTU - Proprietário=10"),
                           QStringLiteral("Preços públicos - Devedor solidário=17"),
                           QStringLiteral("Dívida Ativa - Devedor=4"), QStringLiteral("Diversos - Atendimento=1")}));
    EXPECT_TRUE(MontarListaVinculos({}).isEmpty());
    int itens = 0;
    for (const TGrupoVinculo &grupo : GruposVinculo())
        itens += int(grupo.Itens.size());
    EXPECT_EQ(itens, 17);
}

// The owner or buyer of a property, the company or holder of a business,
// the taxpayer of a guide: listed as such, never again as co-responsible
// of the same record. A partner whose term ended is not listed.
TEST_P(VinculosContribuinte, DonoNaoApareceComoCoResponsavel)
{
    const char *const linhas[] = {
        "insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001) values (1, '1001', 7)",
        "insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001, I011) values (2, '1002', 8, '7')",
        "insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001) values (3, '1003', 8)",
        "insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001) values (1, 'M-1', 7)",
        "insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001, M012) values (2, 'M-2', 8, 7)",
        "insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001, M012) values (3, 'M-3', 8, 8)",
        "insert into ZOC_CADASTRO_GUIAS (REFERENCIAL, C001) values (1, 7)",
        "insert into ZOC_CADASTRO_GUIAS (REFERENCIAL, C001) values (2, 8)",
        "insert into ZOC_CARNES (REFERENCIAL, REFERENCIAL_DADOS) values (501, 1)",
        "insert into ZOC_CARNES (REFERENCIAL, REFERENCIAL_DADOS) values (502, 2)",
        "insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP) values ('IPTU', 1, 'Fiador')",
        "insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP) values ('PONF', 1, 'Sócio d''Ouro')",
        "insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP) values ('ZOC', 1, 'Avalista')",
    };
    for (const char *sql : linhas)
        Banco().Executar(QString::fromUtf8(sql));
    Socio(1, 1, "IPTU");
    Socio(2, 2, "IPTU");
    Socio(3, 3, "IPTU");
    Socio(4, 3, "IPTU", "2021-01-01 00:00:00");
    Socio(5, 1, "PONF");
    Socio(6, 2, "PONF");
    Socio(7, 3, "PONF");
    Socio(8, 1, "ZOC");
    Socio(9, 2, "ZOC");

    TVinculosContribuinte vinculos;
    vinculos.Pesquisar(7, Todos());
    const QString imob = QStringLiteral("Imobiliário");
    const QString mob = QStringLiteral("Mobiliário");
    const QString precos = QStringLiteral("Preços Públicos");
    EXPECT_EQ(Linhas(vinculos),
              (QList<TLinhaVinculo>{
                  {10, imob, QStringLiteral("Inscrição imobiliária - Proprietário"), QStringLiteral("1001")},
                  {11, imob, QStringLiteral("Inscrição imobiliária - Compromissário"), QStringLiteral("1002")},
                  {12, imob, QStringLiteral("Inscrição imobiliária - Co-responsável Fiador"), QStringLiteral("1003")},
                  {13, mob, QStringLiteral("Inscrição mobiliária - Razão social"), QStringLiteral("M-1")},
                  {14, mob, QStringLiteral("Inscrição mobiliária - Titular"), QStringLiteral("M-2")},
                  {15, mob, QStringLiteral("Inscrição mobiliária - Co-responsável Sócio d'Ouro"), QStringLiteral("M-3")},
                  {16, precos, QStringLiteral("Guia"), QStringLiteral("501")},
                  {17, precos, QStringLiteral("Guia - Devedor solidário"), QStringLiteral("502")},
              }));

    // Only the kinds ticked.
    vinculos.Pesquisar(7, MontarListaVinculos({12, 16}));
    ASSERT_EQ(vinculos.Dados().Quantidade(), 2);
    EXPECT_EQ(std::get<0>(Linhas(vinculos).at(0)), 12);
    EXPECT_EQ(std::get<0>(Linhas(vinculos).at(1)), 16);
}

// A debt shows its reference and inscription, followed by its execution's
// number and year when it has one; an added party of an execution shows
// the process, the principal party of another process does not.
TEST_P(VinculosContribuinte, DividaComESemExecucao)
{
    const char *const linhas[] = {
        "insert into KOLT_EXECUCAO (ID_EXECUCAO, PR_EXECUCAO, PR_EXECUCAO_ANO, PROCESSO_CNJ) "
        "values (9, ' 0001234 ', 2021, '0001234-56.2021.8.26.0001')",
        "insert into KOLT_LDIVIDA (D000, D011, D066, D017, D028) values (1, 7, 7, 5, 2020)",
        "insert into KOLT_LDIVIDA (D000, D011, D067, D017, D028, ID_EXECUCAO) values (2, 7, 7, 6, 2020, 9)",
        "insert into KOLT_LDIVIDA (D000, D011, D017, D028) values (3, 8, 7, 2020)",
        "insert into KOLT_PARTES_PROCESSO (ID_PARTE, ID_EXECUCAO, ID_PESSOA, TP_PESSOA) values (1, 9, 7, 2)",
        "insert into KOLT_PARTES_PROCESSO (ID_PARTE, ID_EXECUCAO, ID_PESSOA, TP_PESSOA) values (1, 10, 7, 0)",
    };
    for (const char *sql : linhas)
        Banco().Executar(QString::fromUtf8(sql));

    TVinculosContribuinte vinculos;
    vinculos.Pesquisar(7, Todos());
    const QString modulo = QStringLiteral("Tessaly");
    const QString semExecucao = QStringLiteral("Ref. Dívida 1 IDA 5/2020");
    const QString comExecucao = QStringLiteral("Ref. Dívida 2 IDA 6/2020 Processo de execução 0001234/2021");
    EXPECT_EQ(Linhas(vinculos),
              (QList<TLinhaVinculo>{
                  {4, modulo, QStringLiteral("Devedor - Dívida ativa"), semExecucao},
                  {4, modulo, QStringLiteral("Devedor - Dívida ativa"), comExecucao},
                  {5, modulo, QStringLiteral("Devedor - Inscrição em livro da dívida ativa"), semExecucao},
                  {6, modulo, QStringLiteral("Devedor - Ajuizamento de dívida ativa"), comExecucao},
                  {7, modulo, QStringLiteral("Devedor - Parte adicional de processo de execução (polo passivo)"),
                   QStringLiteral("Processo de execução CNJ nº 0001234-56.2021.8.26.0001")},
              }));
}

// The page's document column holds the formatted CPF of a person saved
// through the person model, which writes it to the natural person's row.
TEST_P(VinculosContribuinte, DocumentoDeUmaPessoaNova)
{
    auto pessoa = NovaFisica(QStringLiteral("MARIA DA SILVA"), CpfA, false);
    ASSERT_EQ(pessoa->Save(), QString());
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D011, D017, D028) values (1, %1, 5, 2020)")
                         .arg(pessoa->IDPessoa()));

    TVinculosContribuinte vinculos;
    vinculos.Pesquisar(pessoa->IDPessoa(), MontarListaVinculos({4}));
    TConjuntoDados &dados = vinculos.Dados();
    ASSERT_EQ(dados.Quantidade(), 1);
    dados.Primeiro();
    EXPECT_EQ(dados.Valor(QStringLiteral("DS_PESSOA")).toString(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(dados.Valor(QStringLiteral("DOCUMENTO")).toString(), QStringLiteral("529.982.247-25"));
}

// A new database lacks the tables of several modules (attendance,
// cemetery graves, fines): their members stay out and the search still
// works. Once a module's tables are there, its links show; the base has
// the improvement-levy register, so its member is there from the start.
TEST_P(VinculosContribuinte, ModuloAusenteFicaDeFora)
{
    EXPECT_TRUE(TVinculosContribuinte::SQLVinculos({1, 2, 8, 9}).isEmpty());
    EXPECT_FALSE(TVinculosContribuinte::SQLVinculos({3}).isEmpty());
    TVinculosContribuinte vinculos;
    vinculos.Pesquisar(7, MontarListaVinculos({1, 2, 8}));
    EXPECT_TRUE(vinculos.Dados().Ativo());
    EXPECT_EQ(vinculos.Dados().Quantidade(), 0);

    const char *const linhas[] = {
        "create table OSKA_CADASTRO (REF_PESSOA integer, NUMERO_PROCESSO varchar(10), ANO_PROCESSO integer)",
        "create table DAV_SEPULTURAS (ID_SEPULTURA integer, CODIGO varchar(10), QUADRA varchar(10), LOTE varchar(10))",
        "create table DAV_PERPETUAS (ID_PERPETUA integer, ID_PROPRIETARIO integer, ID_SEPULTURA integer, "
        "ID_OSSUARIO integer)",
        "insert into OSKA_CADASTRO values (7, '00012', 2024)",
        "insert into DAV_SEPULTURAS values (1, ' 12 ', 'B', '3')",
        "insert into DAV_PERPETUAS values (1, 7, 1, null)",
        "insert into DAV_PERPETUAS values (2, 7, null, 4)",
        "insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001) values (1, '1001', 7)",
    };
    for (const char *sql : linhas)
        Banco().Executar(QString::fromUtf8(sql));
    vinculos.Pesquisar(7, MontarListaVinculos({1, 2, 8, 10}));
    EXPECT_EQ(Linhas(vinculos),
              (QList<TLinhaVinculo>{
                  {1, QStringLiteral("Atendimento"), QStringLiteral("Protocolo de atendimento"),
                   QStringLiteral("00012/2024")},
                  {2, QStringLiteral("Cemitério"), QStringLiteral("Perpétua"), QStringLiteral("Ossuário 4")},
                  {2, QStringLiteral("Cemitério"), QStringLiteral("Perpétua"),
                   QStringLiteral("Sepultura 12 Quadra B Lote 3")},
                  {10, QStringLiteral("Imobiliário"), QStringLiteral("Inscrição imobiliária - Proprietário"),
                   QStringLiteral("1001")},
              }));
}

INSTANTIATE_TEST_SUITE_P(Servidores, VinculosContribuinte, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
