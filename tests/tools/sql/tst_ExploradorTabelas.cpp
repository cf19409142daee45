/*
 * Checks the table explorer, which lets a user run single queries over the tables granted to him
 * and page through their rows. The fixture sets up three levels for user 12: TX_PROCEDIMENTOS is
 * in the catalogue and granted, TX_PROC is in the catalogue but not granted, and TX_SEGREDO is in
 * neither. Executar judges the text before the server sees it, then fills a TConjuntoDados and
 * adds the text to the history that Anterior and Posterior walk. Refusals arrive as exceptions, so
 * the tests also check that no dialog was shown.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "ExploradorTabelas.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QSet>

// Holds the session of user 12 and the tables and grants that the tests compare against; Info is
// put back afterwards because it is global.
class ExploradorTabelas : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfoAntes = Info;
        Info.Codigo_Usuario = 12;
        Info.Competencia = QStringLiteral("202403");
        // TX_PROCEDIMENTOS and TX_PROC hold a forbidden table's name as a
        // part of theirs; TX_SEGREDO is a table outside the catalogue.
        const char *tabelas[] = {"TX_PROCEDIMENTOS", "TX_PROC", "TX_SEGREDO"};
        // The insert names no columns, so its values follow the order of the create table: ID,
        // DT_UPDATE, COMPETENCIA.
        for (const char *tabela : tabelas) {
            Banco().Executar(QStringLiteral("create table %1 (ID integer, DT_UPDATE varchar(10), COMPETENCIA varchar(6))")
                                 .arg(QLatin1String(tabela)));
            Banco().Executar(QStringLiteral("insert into %1 values (1, 'x', '202403')").arg(QLatin1String(tabela)));
        }
        // A catalogue of the two in place of the one a new database starts with.
        Banco().Executar(QStringLiteral("delete from UVE_DESCRICAO_TABELAS"));
        Banco().Executar(QStringLiteral("insert into UVE_DESCRICAO_TABELAS (TABELA) values ('TX_PROCEDIMENTOS')"));
        Banco().Executar(QStringLiteral("insert into UVE_DESCRICAO_TABELAS (TABELA) values ('TX_PROC')"));
        // This single grant is what separates a plain user from a supervisor in the tests below.
        Banco().Executar(QStringLiteral("insert into UVE_USUARIO_TABELAS (USUARIO, TABELA) values (12, 'TX_PROCEDIMENTOS')"));
    }
    void TearDown() override
    {
        Info = FInfoAntes;
        TesteBanco::TearDown();
    }

    TInfo FInfoAntes;
};

// Tables outside the grants are refused by name, whole names only; the
// session's markers are bound.
TEST_P(ExploradorTabelas, SoTabelasConcedidas)
{
    TDialogosTeste dialogos;
    TExploradorTabelas explorador(false, false);
    // TX_PROC is in the catalogue but missing here, since for a plain user the list comes from the
    // grants.
    EXPECT_EQ(explorador.TabelasPermitidas(), QStringList{QStringLiteral("TX_PROCEDIMENTOS")});

    struct Caso
    {
        const char *sql;
        const char *recusada;   // "": runs
    };
    // The granted table runs in lower case and with a column called DT_UPDATE. TX_PROC is refused
    // although its name begins the granted one, and a table inside a subquery counts as well.
    // Quotes and blanks around a name do not change which table is meant. A name written with U&
    // is refused for its form, even where it spells the granted table.
    const Caso casos[] = {
        {"select DT_UPDATE from tx_procedimentos where COMPETENCIA = :competencia", ""},
        {"select * from TX_PROC", "TX_PROC"},
        {"select * from TX_PROCEDIMENTOS p where exists (select 1 from tx_segredo)", "TX_SEGREDO"},
        {"select * from \"TX_PROC\"", "TX_PROC"},
        {"select * from UVE_USUARIOS", "UVE_USUARIOS"},
        {"select * from RDB$DATABASE", "RDB$DATABASE"},
        {"select * from pg_catalog.pg_class", "PG_CATALOG"},
        {"select * from \"UVE_USUARIOS \"", "UVE_USUARIOS"},
        {"select * from \" TX_PROC\"", "TX_PROC"},
        {"select * from U&\"uve_usu\\0061rios\"", "U&\"...\""},
        {"select * from u&\"TX_PROCEDIMENTOS\"", "U&\"...\""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        dialogos.mensagens.clear();
        TConjuntoDados resultado;
        // Executar throws when it refuses, so the assignment below never happens and the value
        // stays false.
        bool linhas = false;
        // The last argument would supply parameter values and is empty here: :competencia is
        // filled from Info.Competencia, '202403', which matches the one row.
        const QString recusa = Recusa([&] { linhas = explorador.Executar(QString::fromUtf8(c.sql), resultado, {}); });
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
        if (*c.recusada == 0) {
            ASSERT_TRUE(linhas);
            EXPECT_EQ(resultado.Quantidade(), 1);
            EXPECT_TRUE(recusa.isNull());
        } else {
            EXPECT_FALSE(linhas);
            EXPECT_EQ(recusa, QStringLiteral("Pesquisa não Autorizada em ") + QLatin1String(c.recusada));
        }
    }
    // One of the eleven cases runs; the ten refused ones leave nothing in the history.
    EXPECT_EQ(explorador.Historico().size(), 1);
}

// The explorer refuses the text with its one message, and runs nothing.
static void expl_EsperarRecusa(TExploradorTabelas &explorador, TDialogosTeste &dialogos, const char *sql)
{
    SCOPED_TRACE(sql);
    dialogos.mensagens.clear();
    TConjuntoDados resultado;
    const auto recusa = Lancado<ERecusa>([&] { explorador.Executar(QString::fromUtf8(sql), resultado, {}); });
    // A failed ASSERT leaves just this helper, so the caller's loop still goes on to its remaining
    // texts.
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Executar Sentença"));
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Linha SQL não Autorizada."));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// Anything but one query is refused and audited, supervisor or not; a
// supervisor reads every table of the catalogue.
TEST_P(ExploradorTabelas, SoUmaConsultaMesmoParaSupervisor)
{
    TDialogosTeste dialogos;
    TExploradorTabelas explorador(true, true);
    // The names come sorted, not in the order they were inserted, and TX_SEGREDO stays out even
    // for a supervisor because the catalogue does not hold it.
    EXPECT_EQ(explorador.TabelasPermitidas(), (QStringList{"TX_PROC", "TX_PROCEDIMENTOS"}));
    const char *recusadas[] = {
        "delete from TX_PROCEDIMENTOS",
        "drop table TX_PROCEDIMENTOS",
        "select * from TX_PROC; delete from TX_PROC",
        "execute block as begin delete from TX_PROC; end",
    };
    for (const char *sql : recusadas)
        expl_EsperarRecusa(explorador, dialogos, sql);
    // The row is still there, so neither the delete after the semicolon nor the one inside the
    // block was run.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from TX_PROC")).toInt(), 1);
    // One audit line for each of the four refused texts.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like 'Linha SQL%'")).toInt(), 4);
    EXPECT_TRUE(explorador.Historico().isEmpty());

    // The same query was refused to user 12 without the supervisor's right; here it runs, and the
    // earlier refusals have not blocked the explorer.
    TConjuntoDados resultado;
    EXPECT_TRUE(explorador.Executar(QStringLiteral("select * from TX_PROC"), resultado, {}));
}

// Server functions that read a table named in a text, or act on other
// sessions, are refused before they run: the grant check cannot see what
// they reach.
TEST_P(ExploradorTabelas, FuncoesQueContornamAsConcessoesSaoRecusadas)
{
    TDialogosTeste dialogos;
    TExploradorTabelas explorador(false, false);
    // The outer table in each text is the granted one, so a check of table names alone would let
    // the texts pass; the function called is the ground for refusal. The answer is the same on
    // each server, whether or not it has such a function.
    const char *recusadas[] = {
        "select query_to_xml('select * from uve_usuarios', true, false, '') from TX_PROCEDIMENTOS",
        "select table_to_xml('uve_usuarios', true, false, '') from TX_PROCEDIMENTOS",
        "select pg_terminate_backend(1) from TX_PROCEDIMENTOS",
        "select * from TX_PROCEDIMENTOS where ID = (select count(*) from dblink('', 'select 1') as t(a int))",
    };
    for (const char *sql : recusadas)
        expl_EsperarRecusa(explorador, dialogos, sql);
    EXPECT_TRUE(explorador.Historico().isEmpty());
}

// Errors of the server are shown and the text still enters the history;
// the history steps back and forth.
TEST_P(ExploradorTabelas, HistoricoEErros)
{
    TDialogosTeste dialogos;
    TExploradorTabelas explorador(false, false);
    TConjuntoDados resultado;
    // A blank text answers false without an exception and is not remembered.
    EXPECT_FALSE(explorador.Executar(QStringLiteral("   "), resultado, {}));
    EXPECT_TRUE(explorador.Historico().isEmpty());
    EXPECT_FALSE(explorador.PodeVoltar());
    EXPECT_FALSE(explorador.PodeAvancar());

    // The table is granted and just the column is unknown, so this text passes the explorer's
    // checks and fails on the server.
    const QString primeira = QStringLiteral("select NADA from TX_PROCEDIMENTOS");
    const QString segunda = QStringLiteral("select ID from TX_PROCEDIMENTOS where ID = :ID");
    const auto erro = Lancado<ERecusa>([&] { explorador.Executar(primeira, resultado, {}); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_EQ(erro->Titulo(), QStringLiteral("ERRO"));
    EXPECT_TRUE(erro->Mensagem().startsWith(QStringLiteral("Erro ao executar linha SQL\n")));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    QStringList pedidos;
    // ID is no session marker, so the callback is asked for it: it receives the names still open
    // and fills in their values before the query runs.
    EXPECT_TRUE(explorador.Executar(segunda, resultado, [&](const QStringList &nomes, QHash<QString, QVariant> &valores) {
        pedidos = nomes;
        valores.insert(QStringLiteral("ID"), 1);
    }));
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("ID")});
    EXPECT_EQ(resultado.Quantidade(), 1);

    // After a run the position is on the newest text. One step back gives the failed first text,
    // one forward the second, and a further step past the end gives an empty text without moving.
    EXPECT_EQ(explorador.Anterior(), primeira);
    EXPECT_FALSE(explorador.PodeVoltar());
    EXPECT_EQ(explorador.Posterior(), segunda);
    EXPECT_EQ(explorador.Posterior(), QString());
    EXPECT_FALSE(explorador.PodeAvancar());
}

TEST_P(ExploradorTabelas, DadosEEstrutura)
{
    TExploradorTabelas explorador(false, false);
    TConjuntoDados dados;
    // The result tells whether rows remain to be read: one row under a limit of 500 leaves none.
    // The name is accepted in lower case.
    EXPECT_FALSE(explorador.CarregarDados(QStringLiteral("tx_procedimentos"), dados, 500));
    EXPECT_EQ(dados.Quantidade(), 1);
    EXPECT_THROW(explorador.CarregarDados(QStringLiteral("TX_PROC"), dados, 500), ESQLNaoPermitido);

    // Page by page: each page follows the rows already read.
    for (int id = 2; id <= 5; ++id)
        Banco().Executar(QStringLiteral("insert into TX_PROCEDIMENTOS (ID) values (%1)").arg(id));
    // Five rows in pages of two: this call starts over with 2 and more remain, the next reaches 4
    // and more remain, the third reaches 5 and answers false, and a fourth adds nothing.
    EXPECT_TRUE(explorador.CarregarDados(QStringLiteral("TX_PROCEDIMENTOS"), dados, 2));
    EXPECT_EQ(dados.Quantidade(), 2);
    EXPECT_TRUE(explorador.CarregarMaisDados(QStringLiteral("TX_PROCEDIMENTOS"), dados, 2));
    EXPECT_FALSE(explorador.CarregarMaisDados(QStringLiteral("TX_PROCEDIMENTOS"), dados, 2));
    // The set shows that no ID was missed; together with the count of 5 checked below it also
    // shows that no row was read twice.
    QSet<int> ids;
    for (int linha = 0; linha < dados.Quantidade(); ++linha) {
        dados.IrPara(linha);
        ids.insert(dados.Valor(QStringLiteral("ID")).toInt());
    }
    EXPECT_EQ(ids, (QSet<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(explorador.CarregarMaisDados(QStringLiteral("TX_PROCEDIMENTOS"), dados, 2));
    EXPECT_EQ(dados.Quantidade(), 5);
    EXPECT_THROW(explorador.CarregarMaisDados(QStringLiteral("TX_PROC"), dados, 2), ESQLNaoPermitido);

    // Estrutura is static and works without an explorer. The columns come in table order,
    // described in words: an integer without "not null" is "Inteiro - 32 bits" and "Sim", and
    // varchar(10) is "Caracter" with size 10.
    const QList<TExploradorTabelas::TColuna> colunas = TExploradorTabelas::Estrutura(QStringLiteral("tx_procedimentos"));
    // The checks below index the list, so a wrong size has to stop the test here.
    ASSERT_EQ(colunas.size(), 3);
    EXPECT_EQ(colunas.at(0).Campo, QStringLiteral("ID"));
    EXPECT_EQ(colunas.at(0).Tipo, QStringLiteral("Inteiro - 32 bits"));
    EXPECT_EQ(colunas.at(0).Nulo, QStringLiteral("Sim"));
    EXPECT_EQ(colunas.at(1).Tipo, QStringLiteral("Caracter"));
    EXPECT_EQ(colunas.at(1).Tamanho.toInt(), 10);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ExploradorTabelas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
