// The rules every SQL text of the program relies on, checked on each server:
// the database format, client dialect 3 on a dialect-1 file, the macros run
// for real, texts in Windows-1252, plain-text procedure blocks and the
// classification of failures.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ListaChaves.h"

#include <QSet>
#include <QSqlDriver>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ibase.h>

namespace {

class Servidores : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        Banco().Executar(QStringLiteral(
            "create table T_DIALETO (ID integer not null primary key, TEXTO varchar(40),"
            " VALOR double precision, MOMENTO timestamp)"));
    }

    void Inserir(int id, const QString &texto)
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into T_DIALETO (ID, TEXTO) values (:ID, :TEXTO)"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Vincular(QStringLiteral("TEXTO"), texto);
        consulta.Executar();
    }

    QStringList Coluna(const QString &sql)
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        consulta.Executar();
        QStringList valores;
        while (consulta.Proximo())
            valores.append(consulta.Valor(0).toString());
        return valores;
    }

    // The text with its macros rewritten for this test's server.
    QString Padronizado(const QString &sql)
    {
        return PadronizaSQLFirebirdPostgres(sql, TDialeto::DaConexao(Banco().Conexao()));
    }

    // The FROM clause of a one-row select.
    QString UmaLinha() const
    {
        return Postgres() ? QString() : QStringLiteral(" from RDB$DATABASE");
    }
};

TEST_P(Servidores, BancoEmWin1252ComDialetoDeArquivoUm)
{
    if (Postgres()) {
        EXPECT_EQ(Banco().Valor(QStringLiteral(
                      "select pg_encoding_to_char(encoding) from pg_database where datname = current_database()"))
                      .toString(),
                  QStringLiteral("WIN1252"));
        const QString cliente = Banco().Valor(QStringLiteral("show client_encoding")).toString();
        EXPECT_TRUE(cliente == QLatin1String("UTF8") || cliente == QLatin1String("UNICODE")) << cliente.toStdString();
    } else {
        EXPECT_EQ(Banco().Valor(QStringLiteral("select MON$SQL_DIALECT from MON$DATABASE")).toInt(), 1);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select trim(RDB$CHARACTER_SET_NAME) from RDB$DATABASE")).toString(),
                  QStringLiteral("WIN1252"));
    }
}

TEST_P(Servidores, RegrasDoDialetoTres)
{
    // Integer division stays integer; a cast gives the fraction.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select 7/2") + UmaLinha()).toDouble(), 3.0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select cast(7 as double precision)/2") + UmaLinha()).toDouble(), 3.5);
    // Single quotes are strings.
    Inserir(1, QStringLiteral("um"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select TEXTO from T_DIALETO where TEXTO = 'um'")).toString(),
              QStringLiteral("um"));
    // Timestamps come back as date and time.
    Banco().Executar(QStringLiteral("update T_DIALETO set MOMENTO = '2024-02-29 13:45:10'"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select MOMENTO from T_DIALETO")).toDateTime(),
              QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
}

TEST_P(Servidores, TextoComAcentosEEuroIdaEVolta)
{
    const QString texto = QStringLiteral("ção € ã 'aspas' %_\\;--");
    Inserir(1, texto);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select TEXTO, octet_length(TEXTO) from T_DIALETO where TEXTO = :T"));
    consulta.Vincular(QStringLiteral("T"), texto);
    consulta.Executar();
    ASSERT_TRUE(consulta.Proximo());
    EXPECT_EQ(consulta.Valor(0).toString(), texto);
    // Stored as Windows-1252: one byte per character, "€" included.
    EXPECT_EQ(consulta.Valor(1).toInt(), texto.size());
}

TEST_P(Servidores, CaractereForaDoWin1252ERecusado)
{
    EXPECT_THROW(Inserir(1, QStringLiteral("Ω")), EBancoDados);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from T_DIALETO")).toInt(), 0);
}

TEST_P(Servidores, MacrosDeLinhasELista)
{
    for (int i = 1; i <= 5; ++i)
        Inserir(i, QStringLiteral("t%1").arg(i));
    EXPECT_EQ(Coluna(QStringLiteral("select ID from T_DIALETO order by ID $$rows(2,1)$$")),
              QStringList({QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(Coluna(QStringLiteral("select ID from T_DIALETO order by ID desc $$ROWS(1)$$")),
              QStringList({QStringLiteral("5")}));

    const QStringList lista =
        Coluna(QStringLiteral("select $$list(TEXTO)$$ from T_DIALETO")).value(0).split(QLatin1Char(','));
    EXPECT_EQ(QSet<QString>(lista.begin(), lista.end()),
              QSet<QString>({QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3"),
                             QStringLiteral("t4"), QStringLiteral("t5")}));
    const QString comSeparador =
        Coluna(QStringLiteral("select $$list(TEXTO,';')$$ from T_DIALETO where ID < 3")).value(0);
    EXPECT_TRUE(comSeparador == QLatin1String("t1;t2") || comSeparador == QLatin1String("t2;t1")) << comSeparador.toStdString();
}

TEST_P(Servidores, MacroLikeDiferenciaCaixaSoNoFirebird)
{
    Inserir(1, QStringLiteral("ABC"));
    const QStringList achados = Coluna(QStringLiteral("select ID from T_DIALETO where TEXTO $$like$$ 'ab%'"));
    EXPECT_EQ(achados.size(), Postgres() ? 1 : 0);
}

TEST_P(Servidores, MacrosDeGeradorEDatas)
{
    if (Postgres())
        Banco().Executar(QStringLiteral("create sequence G_DIALETO start with 1 minvalue 0"));
    else
        Banco().Executar(QStringLiteral("create generator G_DIALETO"));
    const QString de = UmaLinha();
    EXPECT_EQ(Banco().Valor(Padronizado(QStringLiteral("select $$gen_id(G_DIALETO,0)$$") + de)).toInt(), 0);
    EXPECT_EQ(Banco().Valor(Padronizado(QStringLiteral("select $$gen_id(G_DIALETO,1)$$") + de)).toInt(), 1);
    EXPECT_EQ(Banco().Valor(Padronizado(QStringLiteral("select $$GEN_ID( g_dialeto ,5)$$") + de)).toInt(), 6);
    EXPECT_EQ(Banco().Valor(Padronizado(QStringLiteral("select $$gen_id(G_DIALETO,1)$$") + de)).toInt(), 7);

    Inserir(1, QStringLiteral("x"));
    Banco().Executar(QStringLiteral("update T_DIALETO set MOMENTO = '2024-01-31 10:00:00'"));
    EXPECT_EQ(Banco().Valor(Padronizado(
                  QStringLiteral("select $$dateadd(month, 1, MOMENTO)$$ from T_DIALETO"))).toDateTime(),
              QDateTime(QDate(2024, 2, 29), QTime(10, 0)));
    EXPECT_EQ(Banco().Valor(Padronizado(
                  QStringLiteral("select $$dateadd(day, -31, MOMENTO)$$ from T_DIALETO"))).toDateTime(),
              QDateTime(QDate(2023, 12, 31), QTime(10, 0)));
    EXPECT_EQ(Banco().Valor(Padronizado(QStringLiteral(
                  "select $$datediff(day, MOMENTO, cast('2024-03-01 09:00:00' as timestamp))$$ from T_DIALETO"))).toInt(),
              30);
    EXPECT_EQ(Banco().Valor(Padronizado(QStringLiteral(
                  "select $$datediff(year, MOMENTO, cast('2024-12-31 23:00:00' as timestamp))$$ from T_DIALETO"))).toInt(),
              0);
    EXPECT_EQ(Banco().Valor(Padronizado(QStringLiteral(
                  "select $$datediff(month, MOMENTO, cast('2025-02-01 00:00:00' as timestamp))$$ from T_DIALETO"))).toInt(),
              13);
}

TEST_P(Servidores, MacroUpdateOrInsert)
{
    const QString sql = QStringLiteral(
        "$$update_or_insert(into T_DIALETO (ID, TEXTO, VALOR) values (:ID, :TEXTO, :VALOR) matching (ID))$$");
    auto gravar = [&](int id, const QString &texto, double valor) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Vincular(QStringLiteral("TEXTO"), texto);
        consulta.Vincular(QStringLiteral("VALOR"), valor);
        consulta.Executar();
    };
    gravar(1, QStringLiteral("novo"), 1.5);
    gravar(1, QStringLiteral("trocado"), 2.5);
    gravar(2, QStringLiteral("outro"), 3.0);
    EXPECT_EQ(Coluna(QStringLiteral("select TEXTO || '=' || cast(VALOR as varchar(20)) from T_DIALETO order by ID")).size(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select TEXTO from T_DIALETO where ID = 1")).toString(),
              QStringLiteral("trocado"));
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VALOR from T_DIALETO where ID = 1")).toDouble(), 2.5);

    // Every column a key: nothing to update, the row is left as it is.
    const QString soChaves = QStringLiteral(
        "$$update_or_insert(into T_DIALETO (ID) values (:ID) matching (ID))$$");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(soChaves);
    consulta.Vincular(QStringLiteral("ID"), 1);
    consulta.Executar();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select TEXTO from T_DIALETO where ID = 1")).toString(),
              QStringLiteral("trocado"));
}

TEST_P(Servidores, BlocoDeProcedimentoComoTextoPuro)
{
    // ":I" inside the body belongs to the server: the text is run as it
    // stands, never through placeholder binding.
    if (Postgres()) {
        Banco().Executar(QStringLiteral(
            "create function pg_temp.kolt_inserir_tres() returns void as $$\n"
            "declare i integer := 0;\n"
            "begin\n"
            "  while i < 3 loop insert into T_DIALETO (ID) values (i); i := i + 1; end loop;\n"
            "end $$ language plpgsql"));
        Banco().Executar(QStringLiteral("select pg_temp.kolt_inserir_tres()"));
    } else {
        Banco().Executar(QStringLiteral(
            "execute block as\n"
            "declare variable I integer = 0;\n"
            "begin\n"
            "  while (:I < 3) do begin insert into T_DIALETO (ID) values (:I); I = :I + 1; end\n"
            "end"));
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from T_DIALETO")).toInt(), 3);
}

TEST_P(Servidores, FalhasClassificadas)
{
    Inserir(1, QStringLiteral("um"));
    try {
        Inserir(1, QStringLiteral("de novo"));
        FAIL() << "chave duplicada aceita";
    } catch (const EBancoDados &erro) {
        EXPECT_EQ(erro.Tipo(), EBancoDados::TTipo::Duplicado) << erro.TextoServidor().toStdString();
        EXPECT_FALSE(erro.Mensagem().contains(QLatin1String("insert"), Qt::CaseInsensitive));
        EXPECT_TRUE(erro.SQL().contains(QLatin1String("insert into T_DIALETO")));
    }

    Banco().Executar(QStringLiteral(
        "create table T_FILHO (ID integer not null primary key, PAI integer references T_DIALETO (ID))"));
    Banco().Executar(QStringLiteral("insert into T_FILHO (ID, PAI) values (1, 1)"));
    try {
        Banco().Executar(QStringLiteral("delete from T_DIALETO where ID = 1"));
        FAIL() << "registro referenciado excluído";
    } catch (const EBancoDados &erro) {
        EXPECT_EQ(erro.Tipo(), EBancoDados::TTipo::Referenciado) << erro.TextoServidor().toStdString();
    }
}

// A bound null is a null on both servers: a column that cannot be null
// refuses it, a comparison with it finds nothing, and a column that can be
// null keeps it. (Firebird describes some parameters as "not null" and the
// Qt driver then sends 0 or an empty text in their place.)
TEST_P(Servidores, NuloVinculadoEhNulo)
{
    Banco().Executar(QStringLiteral("create table T_OBRIGATORIO (ID integer not null, NOME varchar(10) not null)"));
    Inserir(0, QStringLiteral("zero"));
    Inserir(1, QStringLiteral("um"));

    struct Caso {
        const char *sql;
    };
    const Caso recusados[] = {
        {"insert into T_OBRIGATORIO (ID, NOME) values (:A, 'x')"},
        {"insert into T_OBRIGATORIO (ID, NOME) values (1, :A)"},
    };
    for (const Caso &caso : recusados) {
        for (const QVariant &nulo : {QVariant(), QVariant(QString())}) {
            TConsulta consulta(AliasPadrao);
            consulta.Preparar(QString::fromLatin1(caso.sql));
            consulta.Vincular(QStringLiteral("A"), nulo);
            EXPECT_THROW(consulta.Executar(), EBancoDados) << caso.sql << " " << nulo.typeName();
        }
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from T_OBRIGATORIO")).toInt(), 0);

    TConsulta busca(AliasPadrao);
    busca.Preparar(QStringLiteral("select count(*) from T_DIALETO where ID = :ID"));
    busca.Vincular(QStringLiteral("ID"), QVariant());
    busca.Executar();
    ASSERT_TRUE(busca.Proximo());
    EXPECT_EQ(busca.Valor(0).toInt(), 0) << "null não é zero";
    busca.Vincular(QStringLiteral("ID"), 1);
    busca.Executar();
    ASSERT_TRUE(busca.Proximo());
    EXPECT_EQ(busca.Valor(0).toInt(), 1) << "a mesma consulta volta a aceitar valores";

    TConsulta alteracao(AliasPadrao);
    alteracao.Preparar(QStringLiteral("update T_DIALETO set TEXTO = :TEXTO, VALOR = :VALOR where ID = :ID"));
    alteracao.Vincular(QStringLiteral("TEXTO"), QVariant());
    alteracao.Vincular(QStringLiteral("VALOR"), QVariant(QMetaType::fromType<double>()));
    alteracao.Vincular(QStringLiteral("ID"), 1);
    alteracao.Executar();
    EXPECT_EQ(alteracao.LinhasAfetadas(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from T_DIALETO where ID = 1 and TEXTO is null and VALOR is null")).toInt(), 1);

    TConsulta atualizacaoPorNulo(AliasPadrao);
    atualizacaoPorNulo.Preparar(QStringLiteral("update T_DIALETO set TEXTO = 'x' where ID = :ID"));
    atualizacaoPorNulo.Vincular(QStringLiteral("ID"), QVariant());
    atualizacaoPorNulo.Executar();
    EXPECT_EQ(atualizacaoPorNulo.LinhasAfetadas(), 0) << "a linha de ID 0 fica como estava";
}

// Firebird: runs DDL in SQL dialect 1 on the connection's database, as the
// suite's older databases were built. There a numeric of more than 9 digits
// is a double that keeps its decimals in the catalogue; client dialect 3
// refuses to create one.
void ExecutarEmDialetoUm(const QSqlDatabase &conexao, const char *ddl)
{
    isc_db_handle banco = *static_cast<const isc_db_handle *>(conexao.driver()->handle().constData());
    ISC_STATUS_ARRAY status{};
    isc_tr_handle transacao = 0;
    ASSERT_EQ(isc_start_transaction(status, &transacao, 1, &banco, 0, nullptr), 0);
    const ISC_STATUS falha = isc_dsql_execute_immediate(status, &banco, &transacao, 0, ddl, 1, nullptr);
    if (falha)
        isc_rollback_transaction(status, &transacao);
    else
        isc_commit_transaction(status, &transacao);
    ASSERT_EQ(falha, 0) << ddl;
}

std::string DescreveValor(const QVariant &valor)
{
    QString texto = valor.toString();
    if (valor.typeId() == QMetaType::Double)
        texto = QString::number(valor.toDouble(), 'g', 17);
    else if (valor.typeId() == QMetaType::QByteArray)
        texto = QString::fromLatin1(valor.toByteArray().left(16).toHex()) + QStringLiteral("...");
    return std::string(valor.typeName() ? valor.typeName() : "inválido") + " " + texto.left(40).toStdString();
}

// The process's time zone, set for a scope and then put back.
class TFusoHorario
{
public:
    explicit TFusoHorario(const char *fuso)
        : FAnterior(qgetenv("TZ"))
        , FTinha(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", fuso);
        tzset();
    }
    ~TFusoHorario()
    {
        if (FTinha)
            qputenv("TZ", FAnterior);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray FAnterior;
    bool FTinha;
};

// Same type and same value (doubles to the last bit).
testing::AssertionResult MesmoValor(const QVariant &lido, const QVariant &esperado)
{
    if (lido.typeId() == esperado.typeId() && lido.isNull() == esperado.isNull() && lido == esperado)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "lido " << DescreveValor(lido) << ", esperado " << DescreveValor(esperado);
}

// A value bound, written and read back comes back the same, in the same type,
// on both servers, through TConsulta and through a data set; and a comparison
// with the same bound value finds its row.
// A ":NOME" inside a comment is text of the comment, not a value to bind;
// one inside a string stays as typed.
TEST_P(Servidores, MarcadorEmComentarioNaoEhParametro)
{
    Inserir(1, QStringLiteral("um -- :X"));
    Inserir(2, QStringLiteral("dois /* :X */"));
    struct Caso {
        const char *nome;
        const char *sql;
    };
    const Caso casos[] = {
        {"linha", "select TEXTO from T_DIALETO -- quando :NADA\n where ID = :ID"},
        {"bloco", "select TEXTO from T_DIALETO /* :NADA, :OUTRO\n */ where ID = :ID"},
        {"no fim", "select TEXTO from T_DIALETO where ID = :ID -- :NADA"},
        {"aspas", "select TEXTO from T_DIALETO where ID = :ID and TEXTO <> '-- :NADA' /* ' :NADA */"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString sql = QString::fromUtf8(caso.sql);
        EXPECT_EQ(NomesParametrosSQL(sql), QStringList{QStringLiteral("ID")});
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        consulta.Vincular(QStringLiteral("ID"), 2);
        consulta.Executar();
        ASSERT_TRUE(consulta.Proximo());
        EXPECT_EQ(consulta.Valor(0).toString(), QStringLiteral("dois /* :X */"));
    }
    EXPECT_EQ(NomesParametrosSQL(QStringLiteral("select '/* :A' || :B from T -- ' :C")), QStringList{QStringLiteral("B")});
    // A value list with no value gives no row, on every server.
    for (const QVariantList &lista : {QVariantList(), QVariantList{1, 2}}) {
        TValoresSQL valores;
        const QString condicao = CondicaoEmLista(QStringLiteral("ID"), lista, QStringLiteral("ID"), valores);
        EXPECT_EQ(InteirosSQL(AliasPadrao, QStringLiteral("select ID from T_DIALETO where ") + condicao
                                               + QStringLiteral(" order by ID"), valores),
                  lista.isEmpty() ? QList<int>() : QList<int>({1, 2}));
    }
}

// A list of keys longer than Firebird takes in one "in (...)" goes in
// slices of at most ChavesPorLista, each key found once, on every server;
// the other values are bound to every slice.
TEST_P(Servidores, ListaDeChavesEmFatiasNoLimite)
{
    const int quantidade = 2 * ChavesPorLista + 1;
    {
        TTransacao unidade(AliasPadrao);
        TConsulta insere(AliasPadrao);
        insere.Preparar(QStringLiteral("insert into T_DIALETO (ID, VALOR) values (:ID, :VALOR)"));
        for (int id = 1; id <= quantidade; ++id) {
            insere.Vincular(QStringLiteral("ID"), id);
            insere.Vincular(QStringLiteral("VALOR"), id % 2 == 0 ? QVariant() : QVariant(id));
            insere.Executar();
        }
        unidade.Confirmar();
    }
    QList<int> chaves;
    for (int id = quantidade + 5; id >= 1; --id)   // five keys no row has
        chaves.append(id);
    EXPECT_EQ(FatiasDeChaves(chaves, 10 * ChavesPorLista).size(), 3);

    QList<int> lidos;
    double soma = 0;
    LerPorFatias(AliasPadrao, QStringLiteral("select ID, VALOR from T_DIALETO where %1 and ID > :MINIMO"),
                 QStringLiteral("ID"), chaves,
                 [&](const TConsulta &c) {
                     lidos.append(c.Valor(0).toInt());
                     soma += NumeroOuZero(c.Valor(1));
                 },
                 {{QStringLiteral("MINIMO"), 0}}, 10 * ChavesPorLista);
    std::sort(lidos.begin(), lidos.end());
    ASSERT_EQ(lidos.size(), quantidade);
    EXPECT_EQ(lidos.front(), 1);
    EXPECT_EQ(lidos.back(), quantidade);
    EXPECT_EQ(std::adjacent_find(lidos.begin(), lidos.end()), lidos.end());
    EXPECT_DOUBLE_EQ(soma, double(ChavesPorLista + 1) * double(ChavesPorLista + 1));   // the odd ids

    ExecutarPorFatias(AliasPadrao, QStringLiteral("update T_DIALETO set TEXTO = :TEXTO where %1"), QStringLiteral("ID"),
                      chaves.mid(0, ChavesPorLista + 7), {{QStringLiteral("TEXTO"), QStringLiteral("fatia")}},
                      ChavesPorLista);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from T_DIALETO where TEXTO = 'fatia'")).toInt(),
              ChavesPorLista + 2);
    // An empty list runs nothing (an empty "in ()" would be refused).
    LerPorFatias(AliasPadrao, QStringLiteral("select ID from T_DIALETO where %1"), QStringLiteral("ID"), {},
                 [&](const TConsulta &) { ADD_FAILURE() << "linha de uma lista vazia"; });
}

// A list of texts is bound value by value: a quote or a percent sign is
// part of the value, and a slice shorter than its statement repeats its
// last text.
TEST_P(Servidores, ListaDeTextosVinculada)
{
    const QStringList textos{QStringLiteral("a'b"), QStringLiteral("ção %_"), QStringLiteral("x) or (1=1")};
    for (int id = 1; id <= textos.size(); ++id)
        Inserir(id, textos.at(id - 1));
    Inserir(9, QStringLiteral("outro"));
    const auto ids = [](const QStringList &fatia, int quantidade) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select ID from T_DIALETO where %1 order by ID")
                              .arg(CondicaoFatia(QStringLiteral("TEXTO"), quantidade)));
        VincularFatia(consulta, fatia, quantidade);
        consulta.Executar();
        QList<int> lidos;
        while (consulta.Proximo())
            lidos.append(consulta.Valor(0).toInt());
        return lidos;
    };
    EXPECT_EQ(ids(textos, 3), (QList<int>{1, 2, 3}));
    EXPECT_EQ(ids({QStringLiteral("ção %_")}, 3), (QList<int>{2}));
    EXPECT_EQ(ids({QStringLiteral("ção")}, 1), QList<int>{});
}

TEST_P(Servidores, ValoresIdaEVolta)
{
    // A clerk three hours behind UTC: a date-time must not move.
    const TFusoHorario fuso("America/Sao_Paulo");
    // No bigint: a dialect 1 database refuses it. No time of day: no TIME
    // columns (a timestamp holds it).
    const bool pg = Postgres();
    Banco().Executar(QStringLiteral(
        "create table T_VALORES (ID integer not null primary key, INTEIRO integer, PEQUENO smallint,"
        " CURTO numeric(9,2), DUPLO double precision, TEXTO varchar(40), FIXO char(4), MOMENTO timestamp, MEMO %1,"
        " BINARIO %2, LOGICO smallint)")
        .arg(pg ? QStringLiteral("text") : QStringLiteral("blob sub_type 1 segment size 80"),
             pg ? QStringLiteral("bytea") : QStringLiteral("blob sub_type 0")));
    const char *dinheiro = "alter table T_VALORES add DINHEIRO numeric(15,2), add QUATRO numeric(18,4)";
    if (pg) {
        Banco().Executar(QString::fromLatin1(dinheiro));
    } else {
        ExecutarEmDialetoUm(QSqlDatabase::database(AliasPadrao), dinheiro);
        ASSERT_FALSE(HasFatalFailure());
    }

    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    const QString longo = QString(70000, u'ç') + QStringLiteral("€’");

    struct Caso {
        const char *coluna;
        QVariant vinculado;
        QVariant lido;          // invalid: the value bound
        bool comparavel = true;
    };
    const Caso casos[] = {
        {"INTEIRO", 2147483647, {}},
        {"INTEIRO", -2147483647 - 1, {}},
        {"PEQUENO", -32768, {}},
        {"DINHEIRO", 1.15, {}},
        {"DINHEIRO", -1234.56, {}},
        {"DINHEIRO", 99999999999.99, {}},
        // More decimals than the column: rounded half away from zero. Not
        // compared: PostgreSQL compares the value as it stands, Firebird
        // first fits it to the column.
        {"DINHEIRO", 1.005, 1.01, false},
        {"DINHEIRO", 0.125, 0.13, false},
        {"DINHEIRO", -0.125, -0.13, false},
        {"DINHEIRO", -0.005, -0.01, false},
        {"DINHEIRO", QStringLiteral("1234.56"), 1234.56},
        {"DINHEIRO", qint64(-1234), -1234.0},
        {"CURTO", 1.15, {}},
        {"CURTO", -1234.56, {}},
        {"CURTO", 2.675, 2.68, false},
        {"QUATRO", 1.2345, {}},
        {"QUATRO", 12345678901.2345, {}},
        {"QUATRO", -0.00005, -0.0001, false},
        {"QUATRO", QStringLiteral("0.00015"), 0.0002, false},
        {"DUPLO", 0.1, {}},
        {"DUPLO", 1.0 / 3.0, {}},
        {"DUPLO", -1e-300, {}},
        {"TEXTO", QStringLiteral("Ação çã € ’ “x” – Üß"), {}},
        {"TEXTO", QStringLiteral("dois  "), {}},
        {"TEXTO", QStringLiteral(""), {}},
        {"FIXO", QStringLiteral("ab"), {}},
        {"FIXO", QStringLiteral("ç€’ã"), {}},
        {"MOMENTO", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 123)), {}},
        {"MOMENTO", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 999)), {}},
        {"MOMENTO", QDate(2024, 1, 31), QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
        {"MEMO", QStringLiteral("linha ç €\r\nlinha ’ 2"), {}},
        {"MEMO", longo, {}},
        {"BINARIO", bytes, {}},
        {"LOGICO", true, 1},
        {"LOGICO", false, 0},
    };

    int id = 0;
    for (const Caso &caso : casos) {
        ++id;
        const QString coluna = QString::fromLatin1(caso.coluna);
        const QVariant esperado = caso.lido.isValid() ? caso.lido : caso.vinculado;
        SCOPED_TRACE(std::string(caso.coluna) + " <- " + DescreveValor(caso.vinculado));

        try {
            TConsulta insercao(AliasPadrao);
            insercao.Preparar(QStringLiteral("insert into T_VALORES (ID, %1) values (:ID, :VALOR)").arg(coluna));
            insercao.Vincular(QStringLiteral("ID"), id);
            insercao.Vincular(QStringLiteral("VALOR"), caso.vinculado);
            insercao.Executar();

            TConsulta leitura(AliasPadrao);
            leitura.Preparar(QStringLiteral("select %1 from T_VALORES where ID = :ID").arg(coluna));
            leitura.Vincular(QStringLiteral("ID"), id);
            leitura.Executar();
            EXPECT_TRUE(leitura.Proximo() && MesmoValor(leitura.Valor(0), esperado));

            // The data set binds its parameters through TConsulta too: the
            // comparison with the bound value must find the row.
            TConjuntoDados dados;
            dados.DefinirSQL(QStringLiteral("select %1 from T_VALORES where ID = :ID and %1 = :VALOR").arg(coluna));
            dados.DefinirParametro(QStringLiteral("ID"), id);
            dados.DefinirParametro(QStringLiteral("VALOR"), caso.comparavel ? caso.vinculado : esperado);
            dados.Abrir();
            EXPECT_EQ(dados.Quantidade(), 1) << "a comparação não achou a linha";
            EXPECT_TRUE(MesmoValor(dados.Valor(0), esperado));
            EXPECT_EQ(dados.Campos().at(0).Tipo, esperado.typeId()) << "tipo do campo";
        } catch (const EKoltErro &erro) {
            ADD_FAILURE() << erro.Mensagem().toStdString();
        }
    }

    // A date field over a timestamp column holds the date alone.
    TConjuntoDados datas;
    datas.AdicionarCampo(NovoCampo(QStringLiteral("MOMENTO"), QMetaType::QDate, QString()));
    datas.DefinirSQL(QStringLiteral("select MOMENTO from T_VALORES where MOMENTO = :DIA"));
    datas.DefinirParametro(QStringLiteral("DIA"), QDate(2024, 1, 31));
    datas.Abrir();
    ASSERT_EQ(datas.Quantidade(), 1);
    EXPECT_TRUE(MesmoValor(datas.Valor(0), QDate(2024, 1, 31)));

    // Whole counts come back as qlonglong on both servers.
    TConsulta contagem(AliasPadrao);
    contagem.Preparar(QStringLiteral("select count(*) from T_VALORES"));
    contagem.Executar();
    ASSERT_TRUE(contagem.Proximo());
    EXPECT_TRUE(MesmoValor(contagem.Valor(0), qint64(id)));
}

// A text bound to a number must hold one: both servers refuse the rest
// (Firebird's driver would have written 0) and nothing is written.
TEST_P(Servidores, TextoQueNaoEhNumeroERecusado)
{
    struct Caso {
        const char *coluna;
        const char *texto;
        bool aceito;
    };
    const Caso casos[] = {
        {"ID", "", false},         {"ID", "abc", false},     {"ID", "12.5", false},
        {"ID", " 7 ", true},       {"VALOR", "1234,56", false}, {"VALOR", "", false},
        {"VALOR", "1234.56", true},
    };
    int id = 100;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.coluna) + " = '" + caso.texto + "'");
        const bool chave = QString::fromLatin1(caso.coluna) == QLatin1String("ID");
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(chave ? QStringLiteral("insert into T_DIALETO (ID) values (:V)")
                                : QStringLiteral("insert into T_DIALETO (ID, VALOR) values (%1, :V)").arg(++id));
        consulta.Vincular(QStringLiteral("V"), QString::fromUtf8(caso.texto));
        if (caso.aceito)
            EXPECT_NO_THROW(consulta.Executar());
        else
            EXPECT_THROW(consulta.Executar(), EBancoDados);
    }
    EXPECT_EQ(Coluna(QStringLiteral("select ID from T_DIALETO order by ID")), QStringList({QStringLiteral("7"), QStringLiteral("103")}));
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VALOR from T_DIALETO where ID = 103")).toDouble(), 1234.56);
}

// A number that is not finite is never written: PostgreSQL would keep a
// NaN or an infinity in a double column. Refused where it is bound, on
// both servers, and the row is not written.
TEST_P(Servidores, NumeroNaoFinitoERecusado)
{
    for (const double valor : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(valor);
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into T_DIALETO (ID, VALOR) values (1, :V)"));
        EXPECT_THROW(consulta.Vincular(QStringLiteral("V"), valor), EErroConversao);
        EXPECT_THROW(consulta.Vincular(QStringLiteral("V"), QVariant(float(valor))), EErroConversao);
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from T_DIALETO")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, Servidores, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// A PostgreSQL "server" that lets the connection in and never says a word:
// a listening socket nobody accepts from (the system completes the
// connection on its own). Closing it resets the waiting connection, which
// frees a client that would otherwise wait for ever.
class TServidorMudo
{
public:
    TServidorMudo()
    {
        FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<sockaddr *>(&endereco), tamanho) != 0
            || ::listen(FSocket, 4) != 0
            || ::getsockname(FSocket, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0)
            throw std::runtime_error("socket de escuta");
        FPorta = ntohs(endereco.sin_port);
    }
    ~TServidorMudo() { Fechar(); }

    int Porta() const { return FPorta; }
    void Fechar()
    {
        if (FSocket >= 0)
            ::close(std::exchange(FSocket, -1));
    }

private:
    int FSocket = -1;
    int FPorta = 0;
};

TEST(ConexaoPostgres, ServidorQueNuncaRespondeDesisteEmDezSegundos)
{
    TServidorMudo servidor;
    // Should the client wait for ever, the listener is closed after a while
    // so that the test ends and reports it.
    std::mutex trava;
    std::condition_variable fim;
    bool terminou = false;
    std::thread vigia([&] {
        std::unique_lock<std::mutex> lock(trava);
        if (!fim.wait_for(lock, std::chrono::seconds(40), [&] { return terminou; }))
            servidor.Fechar();
    });

    TParametrosConexao parametros;
    parametros.Servidor = TParametrosConexao::TServidor::Postgres;
    parametros.Host = QStringLiteral("127.0.0.1");
    parametros.Porta = servidor.Porta();
    parametros.Banco = QStringLiteral("kolt_mudo");
    parametros.Usuario = QStringLiteral("kolt");
    parametros.Senha = QStringLiteral("x");
    const auto inicio = std::chrono::steady_clock::now();
    try {
        AbrirConexao(QStringLiteral("servidor_mudo"), parametros);
        ADD_FAILURE() << "conectou a um servidor que não responde";
    } catch (const EBancoDados &e) {
        EXPECT_EQ(e.Tipo(), EBancoDados::TTipo::ConexaoPerdida);
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("kolt_mudo"))) << e.Mensagem().toStdString();
    }
    const auto segundos =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio).count();
    {
        std::lock_guard<std::mutex> lock(trava);
        terminou = true;
    }
    fim.notify_one();
    vigia.join();
    EXPECT_GE(segundos, 9);
    EXPECT_LE(segundos, 20);
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("servidor_mudo")));
}

// A Firebird server alias that lets the connection in and never answers:
// the client gives up on its own, with the program's message, long before
// the watchdog closes the listener (the client's own wait is three
// minutes).
TEST(ConexaoFirebird, ServidorQueNuncaRespondeDesiste)
{
    TServidorMudo servidor;
    std::mutex trava;
    std::condition_variable fim;
    bool terminou = false;
    bool vigiaFechou = false;
    std::thread vigia([&] {
        std::unique_lock<std::mutex> lock(trava);
        if (!fim.wait_for(lock, std::chrono::seconds(90), [&] { return terminou; })) {
            vigiaFechou = true;
            servidor.Fechar();
        }
    });

    TParametrosConexao parametros;
    parametros.Host = QStringLiteral("127.0.0.1");
    parametros.Porta = servidor.Porta();
    parametros.Banco = QStringLiteral("/x.fdb");
    parametros.Usuario = QStringLiteral("SYSDBA");
    parametros.Senha = QStringLiteral("x");
    try {
        AbrirConexao(QStringLiteral("servidor_mudo_fb"), parametros);
        ADD_FAILURE() << "conectou a um servidor que não responde";
    } catch (const EBancoDados &e) {
        EXPECT_EQ(e.Tipo(), EBancoDados::TTipo::ConexaoPerdida);
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Não foi possível conectar ao banco de dados /x.fdb.")))
            << e.Mensagem().toStdString();
    }
    {
        std::lock_guard<std::mutex> lock(trava);
        terminou = true;
    }
    fim.notify_one();
    vigia.join();
    EXPECT_FALSE(vigiaFechou) << "a conexão só terminou quando o vigia fechou o servidor";
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("servidor_mudo_fb")));
}

} // namespace

