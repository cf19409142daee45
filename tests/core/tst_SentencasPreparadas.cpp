#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"
#include "SentencasPreparadas.h"

#include <gtest/gtest.h>

#include <functional>

#include <QSqlQuery>
#include <QStringList>
#include <QtGlobal>

// Statements kept per connection and lent again: a batch runs the same
// small statements thousands of times, so each must be prepared once, and
// lending one must never let two users see each other's values or rows.

namespace {

const QString sentprep_Leitura = QStringLiteral("select NOME from TS_ITEM where ID = :ID");

QString sentprep_Nome(int id)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sentprep_Leitura);
    consulta.Vincular(QStringLiteral("ID"), id);
    return consulta.ValorUnico().toString();
}

} // namespace

class SentencasPreparadas : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("create table TS_ITEM (ID integer not null primary key, NOME varchar(20))"));
        for (int id = 1; id <= 3; ++id)
            Banco().Executar(QStringLiteral("insert into TS_ITEM (ID, NOME) values (%1, 'item %1')").arg(id));
        TSentencasPreparadas::Esvaziar(AliasPadrao);
    }

    static int Guardadas() { return TSentencasPreparadas::Quantidade(AliasPadrao); }
};

TEST_P(SentencasPreparadas, MesmaSentencaEPreparadaUmaVezEServeCadaUsuarioComSeusValores)
{
    EXPECT_EQ(sentprep_Nome(1), QStringLiteral("item 1"));
    EXPECT_EQ(Guardadas(), 1);
    EXPECT_EQ(sentprep_Nome(2), QStringLiteral("item 2"));
    EXPECT_EQ(Guardadas(), 1);

    // A value left unbound is null, not the one the last user bound.
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sentprep_Leitura);
        EXPECT_EQ(Guardadas(), 0);   // lent out
        EXPECT_FALSE(consulta.ValorUnico().isValid());
    }
    EXPECT_EQ(Guardadas(), 1);
}

// The loop over a query that, for each row, runs the same query again: the
// inner user gets a copy of its own, and the outer rows go on undisturbed.
TEST_P(SentencasPreparadas, UsuariosAoMesmoTempoTemCadaUmSuaCopia)
{
    TConsulta externa(AliasPadrao);
    externa.Preparar(QStringLiteral("select ID from TS_ITEM where ID >= :ID order by ID"));
    externa.Vincular(QStringLiteral("ID"), 1);
    externa.Executar();
    QStringList vistos;
    while (externa.Proximo()) {
        TConsulta interna(AliasPadrao);
        interna.Preparar(QStringLiteral("select ID from TS_ITEM where ID >= :ID order by ID"));
        interna.Vincular(QStringLiteral("ID"), 3);
        interna.Executar();
        ASSERT_TRUE(interna.Proximo());
        vistos << QStringLiteral("%1/%2").arg(externa.Valor(0).toInt()).arg(interna.Valor(0).toInt());
    }
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}));
}

// A kept statement must neither hold on to a table that is being changed
// nor run its old plan over the new one.
TEST_P(SentencasPreparadas, MudancaDasTabelasEsvaziaAsGuardadas)
{
    EXPECT_EQ(sentprep_Nome(1), QStringLiteral("item 1"));
    ASSERT_EQ(Guardadas(), 1);

    ExecutarTexto(Banco().Conexao(), QStringLiteral("drop table TS_ITEM"));
    EXPECT_EQ(Guardadas(), 0);
    {
        TConsulta consulta(AliasPadrao);
        consulta.ExecutarDireto(QStringLiteral("create table TS_ITEM (NOME varchar(20), ID integer not null)"));
    }
    Banco().Executar(QStringLiteral("insert into TS_ITEM (NOME, ID) values ('novo', 1)"));
    EXPECT_EQ(sentprep_Nome(1), QStringLiteral("novo"));
}

// Every road by which the program changes a table drops the statements
// kept for the connection: a statement kept from before reads the table as
// it is now (on PostgreSQL a kept plan whose columns changed would fail, on
// Firebird it would read the old columns or hold the table).
TEST_P(SentencasPreparadas, CadaCaminhoDeMudancaDasTabelasEsvaziaAsGuardadas)
{
    const QString todas = QStringLiteral("select * from TS_ITEM where ID = :ID");
    const auto colunas = [&] {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(todas);
        consulta.Vincular(QStringLiteral("ID"), 1);
        consulta.Executar();
        EXPECT_TRUE(consulta.Proximo());
        return consulta.Registro().count();
    };
    const QSqlDatabase conexao = Banco().Conexao();
    const struct
    {
        const char *caminho;
        std::function<void(const QString &)> executar;
    } caminhos[] = {
        {"TConsulta::ExecutarDireto", [](const QString &sql) { TConsulta(AliasPadrao).ExecutarDireto(sql); }},
        {"ExecutarTexto", [&](const QString &sql) { ExecutarTexto(conexao, sql); }},
        {"console", [](const QString &sql) { TExecutorSQL(AliasPadrao, TModoSQL::Alteracao).Executar(sql); }},
        {"bloco", [&](const QString &sql) {
             // A block that changes the table from inside, as a schema
             // step may.
             ExecutarTexto(conexao, Postgres() ? QStringLiteral("do $$ begin execute '%1'; end $$").arg(sql)
                                               : QStringLiteral("execute block as begin execute statement '%1'; end")
                                                     .arg(sql));
         }},
        {"consulta sem TConsulta", [&](const QString &sql) {
             // Qt's own query, as a tool or a test may run one; on Firebird
             // the program's driver sees the change whatever runs it.
             if (Postgres())
                 return;
             QSqlQuery query(conexao);
             ASSERT_TRUE(query.exec(sql));
         }},
    };
    ASSERT_EQ(colunas(), 2);
    int coluna = 0;
    for (const auto &c : caminhos) {
        ++coluna;
        ASSERT_GE(Guardadas(), 1) << c.caminho;
        {
            // Lent out while the table changes, and given back after.
            TConsulta emUso(AliasPadrao);
            emUso.Preparar(todas);
            ASSERT_NO_THROW(c.executar(QStringLiteral("alter table TS_ITEM add EXTRA%1 integer").arg(coluna)))
                << c.caminho;
        }
        TConsulta nova(AliasPadrao);   // run once, never kept
        nova.ExecutarDireto(QStringLiteral("select * from TS_ITEM where 1 = 0"));
        EXPECT_EQ(colunas(), nova.Registro().count()) << c.caminho;
    }
}

// Closed and opened again under the same name, the connection is a new
// session: the statements of the old one are never lent.
TEST_P(SentencasPreparadas, ConexaoReabertaNaoUsaAsDaSessaoAnterior)
{
    EXPECT_EQ(sentprep_Nome(2), QStringLiteral("item 2"));
    ASSERT_EQ(Guardadas(), 1);
    const TParametrosConexao parametros = Banco().Parametros();
    for (int vez = 0; vez < 3; ++vez) {
        RemoverConexao(AliasPadrao);
        AbrirConexao(AliasPadrao, parametros);
        EXPECT_EQ(Guardadas(), 0);
        EXPECT_EQ(sentprep_Nome(2), QStringLiteral("item 2"));
        EXPECT_EQ(Guardadas(), 1);
    }
}

// A statement kept from a transaction that was undone still runs in the
// next one, and after a failed run in the same transaction.
TEST_P(SentencasPreparadas, GuardadaSobreviveAoFimDasTransacoes)
{
    {
        TTransacao desfeita(AliasPadrao);
        EXPECT_EQ(sentprep_Nome(1), QStringLiteral("item 1"));
    }
    EXPECT_EQ(sentprep_Nome(3), QStringLiteral("item 3"));
    {
        TTransacao transacao(AliasPadrao);
        try {
            TTransacao interna(AliasPadrao);
            TConsulta duplicada(AliasPadrao);
            duplicada.Preparar(QStringLiteral("insert into TS_ITEM (ID, NOME) values (:ID, 'x')"));
            duplicada.Vincular(QStringLiteral("ID"), 1);
            duplicada.Executar();
            ADD_FAILURE() << "chave duplicada aceita";
        } catch (const EBancoDados &) {
        }
        EXPECT_EQ(sentprep_Nome(2), QStringLiteral("item 2"));
        transacao.Confirmar();
    }
    EXPECT_EQ(sentprep_Nome(1), QStringLiteral("item 1"));
}

// What the drivers log while it lives.
class TAvisosDriver
{
public:
    TAvisosDriver() { FAnterior = qInstallMessageHandler(&TAvisosDriver::Receber); }
    ~TAvisosDriver()
    {
        qInstallMessageHandler(FAnterior);
        FAvisos.clear();
    }
    TAvisosDriver(const TAvisosDriver &) = delete;
    TAvisosDriver &operator=(const TAvisosDriver &) = delete;

    static const QStringList &Avisos() { return FAvisos; }

private:
    static void Receber(QtMsgType, const QMessageLogContext &, const QString &texto) { FAvisos.append(texto); }

    static inline QtMessageHandler FAnterior = nullptr;
    static inline QStringList FAvisos;
};

// A statement that fails inside a nested unit is freed once the server takes
// commands again (on PostgreSQL the failed transaction refuses to free it
// until the unit is undone): nothing is logged, and the unit around goes on.
TEST_P(SentencasPreparadas, FalhaEmUnidadeInternaNaoDeixaSentencaSemLiberar)
{
    TAvisosDriver avisos;
    {
        TTransacao transacao(AliasPadrao);
        for (int vez = 0; vez < 2; ++vez) {
            try {
                TTransacao interna(AliasPadrao);
                TConsulta duplicada(AliasPadrao);
                duplicada.Preparar(QStringLiteral("insert into TS_ITEM (ID, NOME) values (:ID, 'x')"));
                duplicada.Vincular(QStringLiteral("ID"), 1);
                duplicada.Executar();
                ADD_FAILURE() << "chave duplicada aceita";
            } catch (const EBancoDados &) {
            }
            TConsulta consulta(AliasPadrao);
            consulta.Preparar(QStringLiteral("select NOME from TS_ITEM where ID = :ID and 1000 = 1000"));
            consulta.Vincular(QStringLiteral("ID"), 2);
            EXPECT_EQ(consulta.ValorUnico().toString(), QStringLiteral("item 2"));
        }
        transacao.Confirmar();
    }
    EXPECT_EQ(sentprep_Nome(3), QStringLiteral("item 3"));
    EXPECT_TRUE(avisos.Avisos().isEmpty()) << avisos.Avisos().join(u'\n').toStdString();
}

TEST_P(SentencasPreparadas, ConexaoGuardaNoMaximoACapacidade)
{
    for (int k = 0; k < TSentencasPreparadas::Capacidade + 10; ++k) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select NOME from TS_ITEM where ID = :ID and %1 = %1").arg(k));
        consulta.Vincular(QStringLiteral("ID"), 1);
        EXPECT_EQ(consulta.ValorUnico().toString(), QStringLiteral("item 1"));
    }
    EXPECT_EQ(Guardadas(), TSentencasPreparadas::Capacidade);
    // The most recent are the ones kept.
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select NOME from TS_ITEM where ID = :ID and %1 = %1")
                              .arg(TSentencasPreparadas::Capacidade + 9));
        EXPECT_EQ(Guardadas(), TSentencasPreparadas::Capacidade - 1);
    }
}

// A block that only reads and writes rows leaves the kept statements kept:
// a batch that runs one per item still finds its other statements ready.
TEST_P(SentencasPreparadas, BlocoSemDefinicaoMantemAsGuardadas)
{
    if (Postgres())
        GTEST_SKIP() << "blocks are Firebird's";
    EXPECT_EQ(sentprep_Nome(1), QStringLiteral("item 1"));
    ASSERT_EQ(Guardadas(), 1);
    TConsulta bloco(AliasPadrao);
    bloco.ExecutarDireto(QStringLiteral("execute block returns (N integer) as begin "
                                        "select count(*) from TS_ITEM into :N; suspend; end"));
    ASSERT_TRUE(bloco.Proximo());
    EXPECT_EQ(bloco.Valor(0).toInt(), 3);
    EXPECT_EQ(Guardadas(), 1);
}

// A text of the session runs once per session, keeps the kept statements,
// and, made inside a unit that was undone, runs again after it.
// (Run twice, each text here would fail: the function exists, the key is
// taken.)
TEST_P(SentencasPreparadas, TextoDaSessaoRodaUmaVez)
{
    const QSqlDatabase conexao = Banco().Conexao();
    const auto texto = [this](const QString &nome, int id) {
        return Postgres() ? QStringLiteral("create function pg_temp.%1() returns integer language sql as 'select %2'").arg(nome).arg(id)
                          : QStringLiteral("insert into TS_ITEM (ID, NOME) values (%1, '%2')").arg(id).arg(nome);
    };
    EXPECT_EQ(sentprep_Nome(1), QStringLiteral("item 1"));
    ASSERT_EQ(Guardadas(), 1);
    const QString uma = texto(QStringLiteral("ts_uma"), 10);
    ExecutarUmaVezNaSessao(conexao, uma);
    EXPECT_NO_THROW(ExecutarUmaVezNaSessao(conexao, uma));
    EXPECT_EQ(Guardadas(), 1);

    const QString desfeita = texto(QStringLiteral("ts_desfeita"), 11);
    {
        TTransacao transacao(AliasPadrao);
        ExecutarUmaVezNaSessao(conexao, desfeita);
    }
    ExecutarUmaVezNaSessao(conexao, desfeita);
    EXPECT_NO_THROW(ExecutarUmaVezNaSessao(conexao, desfeita));
    const QString prova = Postgres() ? QStringLiteral("select pg_temp.ts_desfeita()")
                                     : QStringLiteral("select ID from TS_ITEM where ID = 11");
    EXPECT_EQ(Banco().Valor(prova).toInt(), 11);

    // Run inside a unit that commits, it stands for the rest of the session.
    const QString confirmada = texto(QStringLiteral("ts_confirmada"), 12);
    {
        TTransacao transacao(AliasPadrao);
        ExecutarUmaVezNaSessao(conexao, confirmada);
        transacao.Confirmar();
    }
    EXPECT_NO_THROW(ExecutarUmaVezNaSessao(conexao, confirmada));

    // Before the commit the transaction runs it once too (a batch's first
    // chunk); a nested unit undone takes it away, and it runs again.
    const QString dupla = texto(QStringLiteral("ts_dupla"), 13);
    const QString interna = texto(QStringLiteral("ts_interna"), 14);
    {
        TTransacao transacao(AliasPadrao);
        ExecutarUmaVezNaSessao(conexao, dupla);
        EXPECT_NO_THROW(ExecutarUmaVezNaSessao(conexao, dupla));
        {
            TTransacao desfeitaDentro(AliasPadrao);
            ExecutarUmaVezNaSessao(conexao, interna);
        }
        ExecutarUmaVezNaSessao(conexao, interna);
        transacao.Confirmar();
    }
    EXPECT_NO_THROW(ExecutarUmaVezNaSessao(conexao, interna));
    const QString provaInterna = Postgres() ? QStringLiteral("select pg_temp.ts_interna()")
                                            : QStringLiteral("select ID from TS_ITEM where ID = 14");
    EXPECT_EQ(Banco().Valor(provaInterna).toInt(), 14);
}

TEST(SentencaDeDefinicao, ReconheceAPrimeiraPalavra)
{
    const struct
    {
        const char *sql;
        bool definicao;
    } casos[] = {
        {"create table T (A integer)", true},
        {"  -- comentário\n ALTER TABLE T ADD B integer", true},
        {"/* x */ drop index I", true},
        {"recreate view V as select 1 from T", true},
        {"execute block as begin execute statement 'drop table T'; end", true},
        {"execute block returns (N integer) as begin select count(*) from T into :N; suspend; end", false},
        {"do $$ begin execute 'drop table T'; end $$", true},
        {"execute procedure P", false},
        {"comment on table T is 'x'", true},
        {"select * from CREATE_LOG", false},
        {"update T set DROP_ = 1", false},
        {"insert into T values (1)", false},
        {"", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(SentencaDeDefinicao(QString::fromUtf8(c.sql)), c.definicao) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(Servidores, SentencasPreparadas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
