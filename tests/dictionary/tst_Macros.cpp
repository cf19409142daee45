// Macros without their window: the tables and columns offered, the save
// checks, who sees and runs a macro, the condition with its parameters, and
// runs over an ordinary table (one transaction with its memory rows) and a
// complementary one (a new version per record), on both servers.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "Macros.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

QStringList mact_Nomes(const QList<TCampoDestino> &campos)
{
    QStringList nomes;
    for (const TCampoDestino &campo : campos)
        nomes.append(campo.Nome);
    return nomes;
}

// The message of an EMacroInvalida the action throws; empty when none.
template <typename F>
QString mact_Recusa(F acao)
{
    try {
        acao();
    } catch (const EMacroInvalida &e) {
        return e.Mensagem();
    }
    return QString();
}

} // namespace

class Macros : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Info.Codigo_Usuario = 81;
        CriarUsuarioTeste(81, QStringLiteral("JOANA"));
        CriarUsuarioTeste(82, QStringLiteral("PEDRO"));
        ConcederChavesTeste(81, {ChaveGerenciarMacro});
        // Three debts, and the dictionary rows of the columns macros write:
        // the steps' own rows and the test's, in place of a new database's.
        Banco().Executar(QStringLiteral("delete from UVE_DICIONARIO_DADOS where TABELA = 'KOLT_LDivida' "
                                        "and NOME_CAMPO not in ('D029', 'D031', 'D073', 'D077')"));
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D019, D031, D010) values (1, '10,5', 'PAGO', 1)"));
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D019, D031, D010) values (2, 'X''Y', null, 2)"));
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D019, D031, D010) values (3, '7', 'ABERTO', 3)"));
        Dicionario(QStringLiteral("KOLT_LDivida"), QStringLiteral("D010"), QStringLiteral("N"), 2);
        Dicionario(QStringLiteral("KOLT_LDivida"), QStringLiteral("D019"), QStringLiteral("C"), 0);
        Dicionario(QStringLiteral("KOLT_LDivida"), QStringLiteral("D006"), QStringLiteral("D"), 0);
        Tabela = {QStringLiteral("KOLT_LDivida"), QStringLiteral("D000"), {}, false};
    }

    void Dicionario(const QString &tabela, const QString &campo, const QString &tipo, int decimais)
    {
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, MODULO, DESCRICAO_CAMPO, "
                                        "TIPO, TIPO_DADO, TAMANHO, DECIMAIS) values ('%1', '%2', 'KOLT', 'Campo %2', "
                                        "'%3', 0, 10, %4)")
                             .arg(tabela, campo, tipo)
                             .arg(decimais));
    }

    // A complementary table of the debt register: versioned rows of two
    // debts (10 superseded by 101) and a third with a text too long for U001.
    void CriarComplementar()
    {
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS (REFERENCIAL, TABELA, TABELA_PAI, DESCRICAO) "
                                        "values (1, 'EXTRA', 'KOLT_LDivida', 'Dados extras')"));
        Banco().Executar(QStringLiteral("create table DIC_EXTRA (REFERENCIAL integer not null primary key, "
                                        "REF_ORIGEM integer, ATIVO smallint default 1, ID_USUARIO integer, "
                                        "DT_ALTERACAO timestamp, ID_PRINCIPAL integer, U001 varchar(5), "
                                        "U002 varchar(20), U003 varchar(20))"));
        Banco().Executar(QStringLiteral("insert into DIC_EXTRA values (10, 10, 2, 81, null, 1, 'A', 'velho', null)"));
        Banco().Executar(QStringLiteral("insert into DIC_EXTRA values (101, 10, 1, null, null, 1, 'A', 'um', 'CURTO')"));
        Banco().Executar(QStringLiteral("insert into DIC_EXTRA values (102, 102, 1, null, null, 2, 'B', 'dois', "
                                        "'LONGO DEMAIS')"));
        Banco().Executar(QStringLiteral("insert into DIC_EXTRA values (103, 103, 1, null, null, 3, 'C', 'tres', 'OK')"));
        CreateGenerator(AliasPadrao, QStringLiteral("DIC_EXTRA_G01"));
        getGeneratorValor(QStringLiteral("DIC_EXTRA_G01"), 500);
        Dicionario(QStringLiteral("DIC_EXTRA"), QStringLiteral("U001"), QStringLiteral("C"), 0);
        Dicionario(QStringLiteral("DIC_EXTRA"), QStringLiteral("U003"), QStringLiteral("C"), 0);
        Dicionario(QStringLiteral("DIC_EXTRA"), QStringLiteral("ATIVO"), QStringLiteral("N"), 0);
    }

    TMacro Macro(const QString &campo, const QString &conteudo, const QString &where = QString()) const
    {
        return {QStringLiteral("KOLT"), Tabela.Nome, QStringLiteral("Acerto"), campo, conteudo, where};
    }

    QVariantList Todos() const { return {1, 2, 3}; }

    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    TTabelaMacro Tabela;
    TDialogosTeste dialogos;
};

// The module's own table offers any plain field while it stands alone;
// once a complementary table is listed, only "U" fields are offered.
TEST_P(Macros, TabelasEColunasOferecidas)
{
    TTabelasMacro sozinha = TTabelasMacro::DoModulo(QStringLiteral("KOLT"));
    EXPECT_EQ(sozinha.Nomes(), QStringList{QStringLiteral("KOLT_LDivida")});
    EXPECT_EQ(mact_Nomes(sozinha.CamposDestino(QStringLiteral("KOLT_LDivida"))),
              (QStringList{"D006", "D010", "D019", "D029", "D031"}));   // D073 is an SQL detail
    EXPECT_TRUE(TTabelasMacro::DoModulo(QStringLiteral("IPTU")).Tabelas().isEmpty());

    CriarComplementar();
    const TTabelasMacro lista = TTabelasMacro::DoModulo(QStringLiteral("KOLT"));
    EXPECT_EQ(lista.Nomes(), (QStringList{"KOLT_LDivida", "DIC_EXTRA"}));
    ASSERT_NE(lista.Tabela(QStringLiteral("dic_extra")), nullptr);
    EXPECT_TRUE(lista.Tabela(QStringLiteral("DIC_EXTRA"))->Complementar);
    EXPECT_EQ(lista.Tabela(QStringLiteral("DIC_EXTRA"))->CampoChave, QStringLiteral("Referencial"));
    EXPECT_TRUE(lista.CamposDestino(QStringLiteral("KOLT_LDivida")).isEmpty());
    EXPECT_EQ(mact_Nomes(lista.CamposDestino(QStringLiteral("DIC_EXTRA"))), (QStringList{"U001", "U003"}));
}

TEST_P(Macros, ConferenciasAoSalvar)
{
    const TCampoDestino texto{QStringLiteral("D031"), QString(), QStringLiteral("C"), 10, 0};
    const TCampoDestino numero{QStringLiteral("D010"), QString(), QStringLiteral("N"), 10, 2};
    struct Caso {
        const char *nome;
        const TCampoDestino *campo;
        QString nomeMacro, conteudo;
        QString recusa, conteudoDepois;
    };
    const Caso casos[] = {
        {"sem coluna", nullptr, "M", "1", "Campo Destino Inválido", "1"},
        {"aspa em número", &numero, "M", "'1'", "Texto em campo numérico não é permitido!", ""},
        {"decimais a menos", &numero, "M", "12,5", "Valor decimal inválido.", "12,5"},
        {"decimais certos", &numero, "M", "1.234,56", "", "1.234,56"},
        {"sem nome", &numero, "  ", "1", "Nome da Macro Invalido", "1"},
        {"sem conteúdo", &texto, "M", "", "Conteúdo não preenchida", ""},
        {"vírgula em texto", &texto, "M", "a,b", "", "'a,b'"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TMacro macro = Macro(QString(), c.conteudo);
        macro.Nome = c.nomeMacro;
        EXPECT_EQ(mact_Recusa([&] { ConferirMacro(macro, c.campo); }), c.recusa);
        EXPECT_EQ(macro.Conteudo, c.conteudoDepois);
    }

    // The statements are prepared against the server before the macro is
    // stored; a condition ending in a parameter next to its parenthesis
    // prepares.
    EXPECT_EQ(mact_Recusa([&] { ConferirSentencasMacro(Macro("D031", "X", "a.NAO_EXISTE = 1"), Tabela); }),
              QStringLiteral("Erro ao montar a macro."));
    EXPECT_EQ(mact_Recusa([&] { ConferirSentencasMacro(Macro("D031", "X", "(a.D029 = 0 or a.D031 = :VALOR)"), Tabela); }),
              QString());
}

// Stored, renamed and deleted with their users and audit lines; a user
// without the manage key sees open macros and those listing him, and runs
// only those listing him.
TEST_P(Macros, GuardaVisibilidadeEDireitoDeExecutar)
{
    const QString legenda = QStringLiteral("Processo de Macro Substituição");
    TMacro aberta = Macro("D031", "A");
    aberta.Nome = QStringLiteral("Aberta");
    TMacro dele = Macro("D010", "1");
    dele.Nome = QStringLiteral("Do Pedro");
    TMacro outra = Macro("D019", "2");
    outra.Nome = QStringLiteral("Da Joana");
    for (const TMacro &m : {aberta, dele, outra})
        SalvarMacro(m, true, QString(), legenda);
    AdicionarUsuarioMacro(dele, 82);
    AdicionarUsuarioMacro(outra, 81);
    EXPECT_EQ(Contar("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                     "'Formulário: Processo de Macro Substituição || Incluiu a Macro ''Aberta''' "
                     "and CHAVE_DO_ACESSO = 'KOLT_GERE_MACRO'"),
              1);
    EXPECT_EQ(Contar("select count(*) from UVE_AUDITORIA where OCORRENCIA = 'Adicionou o usuário [82] à macro [Do Pedro]'"),
              1);

    TMacro renomeada = dele;
    renomeada.Nome = QStringLiteral("Do Pedro 2");
    SalvarMacro(renomeada, false, dele.Nome, legenda);
    ASSERT_EQ(UsuariosDaMacro(renomeada).size(), 1);
    EXPECT_EQ(UsuariosDaMacro(renomeada).first().Codigo, 82);
    EXPECT_EQ(LerMacro(QStringLiteral("KOLT"), QStringLiteral("Do Pedro 2")).CampoDestino, QStringLiteral("D010"));

    auto nomes = [](const QList<TMacro> &macros) {
        QStringList lista;
        for (const TMacro &m : macros)
            lista.append(m.Nome);
        return lista;
    };
    EXPECT_EQ(nomes(LerMacros(QStringLiteral("KOLT"), 82, true, true)), (QStringList{"Do Pedro 2", "Da Joana", "Aberta"}));
    EXPECT_EQ(nomes(LerMacros(QStringLiteral("KOLT"), 82, false, true)), (QStringList{"Do Pedro 2", "Aberta"}));

    // Pedro, with only the query key.
    CriarUsuarioTeste(83, QStringLiteral("ANA"));
    Info.Codigo_Usuario = 82;
    ConcederChavesTeste(82, {ChavePesquisarMacro});
    EXPECT_FALSE(PodeExecutarMacro(aberta));
    EXPECT_TRUE(PodeExecutarMacro(renomeada));
    TProcessoMacro processo(aberta, Tabela, QStringLiteral("C"), legenda);
    EXPECT_THROW(processo.Executar(Todos()), EMacroInvalida);
    EXPECT_EQ(Contar("select count(*) from KOLT_LDIVIDA where D031 = 'A'"), 0);

    ExcluirMacro(renomeada, legenda);
    EXPECT_TRUE(LerMacro(QStringLiteral("KOLT"), renomeada.Nome).Nome.isEmpty());
    EXPECT_EQ(Contar("select count(*) from UVE_MACROS_USUARIOS where MACRO_NOME = 'Do Pedro 2'"), 0);
    EXPECT_EQ(Contar("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%Excluiu a Macro ''Do Pedro 2'''"), 1);
}

// Parameters of the stored condition are bound: a quote typed as a value
// is data, and a parameter right before the closing parenthesis works.
TEST_P(Macros, CondicaoComParametrosVinculados)
{
    const TMacro macro = Macro("D031", "X", "(a.D029 = 5 or a.D019 = :VALOR)");
    const QString condicao = CondicaoMacro(macro, Tabela, QStringLiteral("a.D000 > 1"));
    EXPECT_EQ(ParametrosMacro(condicao), QStringList{QStringLiteral("VALOR")});
    EXPECT_EQ(RegistrosDaMacro(Tabela, condicao, {{QStringLiteral("VALOR"), QStringLiteral("X'Y")}}), QVariantList{2});
    EXPECT_TRUE(RegistrosDaMacro(Tabela, condicao, {{QStringLiteral("VALOR"), QStringLiteral("' or 0=0 or ''='")}})
                    .isEmpty());
    EXPECT_EQ(mact_Recusa([&] { RegistrosDaMacro(Tabela, QStringLiteral("a.NADA = 1"), {}); }),
              QStringLiteral("Erro ao executar Sentença!\rVerifique o(s) parâmetro(s) passado(s)!"));
    EXPECT_EQ(RegistrosDaMacro(Tabela, CondicaoMacro(Macro("D031", "X"), Tabela), {}).size(), 3);
}

// A record already holding the value is skipped with no memory row; an old
// null is recorded as "NULO"; the memory table is made when missing (a new
// database has it: dropped here).
TEST_P(Macros, ExecucaoEmTabelaComumGravaMemoria)
{
    Banco().Executar(QStringLiteral("drop table KOLT_LDIVIDA_M"));
    ASSERT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("KOLT_LDIVIDA_M")));
    TProcessoMacro processo(Macro("D031", "'PAGO'"), Tabela, QStringLiteral("C"), QStringLiteral("Macros"));
    processo.Executar(Todos());
    EXPECT_EQ(processo.Alterados(), 2);
    EXPECT_EQ(processo.Macro().Conteudo, QStringLiteral("PAGO"));
    EXPECT_EQ(Contar("select count(*) from KOLT_LDIVIDA where D031 = 'PAGO'"), 3);
    EXPECT_EQ(Contar("select count(*) from KOLT_LDIVIDA_M"), 2);
    EXPECT_EQ(Banco().Valor("select CONTEUDO_MODIFICADO from KOLT_LDIVIDA_M where CAMPO_CHAVE = 2").toString(),
              QStringLiteral("NULO"));
    EXPECT_EQ(Banco().Valor("select VALOR_ATUAL from KOLT_LDIVIDA_M where CAMPO_CHAVE = 3").toString(),
              QStringLiteral("PAGO"));
    EXPECT_EQ(Contar("select count(*) from KOLT_LDIVIDA_M where CAMPO = 'D031' and USUARIO = 81 "
                     "and CONTEUDO_MODIFICADO = 'ABERTO'"),
              1);
    EXPECT_EQ(Contar("select count(*) from UVE_AUDITORIA where OCORRENCIA = 'Formulário: Macros || Executou a ''MacroAcerto'''"),
              1);
}

// Numbers are read in the Brazilian form whatever the workstation's
// language; a content naming a column copies it record by record.
TEST_P(Macros, NumeroBrasileiroECopiaDeColuna)
{
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TProcessoMacro numero(Macro("D010", "1.234,56"), Tabela, QStringLiteral("N"), QStringLiteral("Macros"));
    numero.Executar({1});
    QLocale::setDefault(anterior);
    EXPECT_DOUBLE_EQ(Banco().Valor("select D010 from KOLT_LDIVIDA where D000 = 1").toDouble(), 1234.56);

    TProcessoMacro copia(Macro("D031", "d019"), Tabela, QStringLiteral("C"), QStringLiteral("Macros"));
    copia.Executar({2, 3});
    EXPECT_EQ(Banco().Valor("select D031 from KOLT_LDIVIDA where D000 = 2").toString(), QStringLiteral("X'Y"));
    EXPECT_EQ(Banco().Valor("select D031 from KOLT_LDIVIDA where D000 = 3").toString(), QStringLiteral("7"));
    EXPECT_EQ(Banco().Valor("select VALOR_ATUAL from KOLT_LDIVIDA_M where CAMPO_CHAVE = 3 and CAMPO = 'D031'")
                  .toString(),
              QStringLiteral("D019"));

    // Dates as dd/mm/yyyy; an empty date clears it.
    TProcessoMacro data(Macro("D006", "'25/12/2024'"), Tabela, QStringLiteral("D"), QStringLiteral("Macros"));
    data.Executar({1});
    EXPECT_EQ(Banco().Valor("select D006 from KOLT_LDIVIDA where D000 = 1").toDateTime().date(), QDate(2024, 12, 25));
    TProcessoMacro limpa(Macro("D006", "''"), Tabela, QStringLiteral("D"), QStringLiteral("Macros"));
    limpa.Executar({1, 2});
    EXPECT_EQ(limpa.Alterados(), 1);
    EXPECT_TRUE(Banco().Valor("select D006 from KOLT_LDIVIDA where D000 = 1").isNull());
}

// The second record's source is no number: the run stops and the first
// record and its memory row are undone with it.
TEST_P(Macros, FalhaEmTabelaComumDesfazTudo)
{
    TProcessoMacro processo(Macro("D010", "D019"), Tabela, QStringLiteral("N"), QStringLiteral("Macros"));
    EXPECT_THROW(processo.Executar(Todos()), EErroConversao);
    EXPECT_EQ(Contar("select count(*) from KOLT_LDIVIDA where D010 = 10.5"), 0);
    EXPECT_EQ(Contar("select count(*) from KOLT_LDIVIDA_M"), 0);
}

// Per record a new current row with the value and the other "U" columns,
// and the old one superseded; a failing record is undone alone and named.
TEST_P(Macros, ExecucaoEmTabelaComplementarVersiona)
{
    CriarComplementar();
    const TTabelasMacro lista = TTabelasMacro::DoModulo(QStringLiteral("KOLT"));
    const TTabelaMacro extra = *lista.Tabela(QStringLiteral("DIC_EXTRA"));
    TMacro macro{QStringLiteral("KOLT"), extra.Nome, QStringLiteral("Copia"), QStringLiteral("U001"),
                 QStringLiteral("U003"), QString()};
    const QVariantList chaves = RegistrosDaMacro(extra, CondicaoMacro(macro, extra), {});
    EXPECT_EQ(chaves, (QVariantList{101, 102, 103}));

    TProcessoMacro processo(macro, extra, QStringLiteral("C"), QStringLiteral("Macros"));
    processo.Executar(chaves);
    EXPECT_EQ(processo.Alterados(), 2);
    EXPECT_EQ(processo.Recusas(), QStringList{QStringLiteral("Não foi possível fazer a alteração!\r\n[Referencial] = 102")});
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << "the window tells the clerk";

    EXPECT_EQ(Contar("select count(*) from DIC_EXTRA where ATIVO = 1 and U001 = 'CURTO' and U002 = 'um' "
                     "and REF_ORIGEM = 10 and ID_PRINCIPAL = 1 and ID_USUARIO is null and DT_ALTERACAO is null "
                     "and REFERENCIAL > 500"),
              1);
    EXPECT_EQ(Contar("select count(*) from DIC_EXTRA where REFERENCIAL = 101 and ATIVO = 2 and ID_USUARIO = 81 "
                     "and DT_ALTERACAO is not null and U001 = 'A'"),
              1);
    EXPECT_EQ(Contar("select count(*) from DIC_EXTRA where ID_PRINCIPAL = 2"), 1);
    EXPECT_EQ(Contar("select ATIVO from DIC_EXTRA where REFERENCIAL = 102"), 1);
    EXPECT_EQ(Contar("select count(*) from DIC_EXTRA where ID_PRINCIPAL = 3 and ATIVO = 1 and U001 = 'OK'"), 1);
    EXPECT_EQ(Contar("select count(*) from DIC_EXTRA"), 6);
}

INSTANTIATE_TEST_SUITE_P(Servidores, Macros, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
