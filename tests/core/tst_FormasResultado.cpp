// The shapes of result a statement is run for, on both servers: an update
// of exactly one row, a lookup of at most one value, and a row read under a
// lock, seen from a second connection.

#include "BancoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConexaoThread.h"
#include "Excecoes.h"

#include <QThread>

#include <atomic>
#include <optional>
#include <thread>

namespace {

class FormasResultado : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        // GRUPO 20 has two rows: a key that is not one.
        Banco().Executar(QStringLiteral("create table T_FORMA (ID integer not null, GRUPO integer, NOME varchar(20))"));
        Banco().Executar(QStringLiteral("insert into T_FORMA values (1, 10, 'A')"));
        Banco().Executar(QStringLiteral("insert into T_FORMA values (2, 20, 'B')"));
        Banco().Executar(QStringLiteral("insert into T_FORMA values (3, 20, 'C')"));
    }

    // The names in the order of the rows, separated by ",".
    QString Nomes() const
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select NOME from T_FORMA order by ID"));
        consulta.Executar();
        QStringList nomes;
        while (consulta.Proximo())
            nomes.append(consulta.Valor(0).toString());
        return nomes.join(u',');
    }
};

// One row changed is the good shape; none or two throw naming the
// statement, and the unit that ran it keeps nothing of it.
TEST_P(FormasResultado, ExecutarUmaLinha)
{
    struct Caso
    {
        const char *nome;
        const char *condicao;
        bool aceita;
        QString nomes;   // the names afterwards
    };
    const Caso casos[] = {
        {"uma linha", "ID = 1", true, QStringLiteral("X,B,C")},
        {"nenhuma linha", "ID = 99", false, QStringLiteral("X,B,C")},
        {"duas linhas", "GRUPO = 20", false, QStringLiteral("X,B,C")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString sql = QStringLiteral("update T_FORMA set NOME = 'X' where %1").arg(QLatin1String(c.condicao));
        try {
            TTransacao transacao(AliasPadrao);
            TConsulta consulta(AliasPadrao);
            consulta.Preparar(sql);
            consulta.ExecutarUmaLinha();
            transacao.Confirmar();
            EXPECT_TRUE(c.aceita);
        } catch (const EFormaResultado &erro) {
            EXPECT_FALSE(c.aceita) << erro.what();
            EXPECT_TRUE(erro.Mensagem().contains(sql)) << erro.what();
            EXPECT_EQ(erro.SQL(), sql);
        }
        EXPECT_EQ(Nomes(), c.nomes);
    }
}

// The first column of the only row; no row is a null; two rows throw.
TEST_P(FormasResultado, ValorUnico)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select NOME, ID from T_FORMA where ID = :ID"));
    consulta.Vincular(QStringLiteral("ID"), 3);
    EXPECT_EQ(consulta.ValorUnico(), QVariant(QStringLiteral("C")));
    consulta.Vincular(QStringLiteral("ID"), 99);
    const QVariant nenhum = consulta.ValorUnico();
    EXPECT_TRUE(nenhum.isNull());

    const QString duas = QStringLiteral("select NOME from T_FORMA where GRUPO = 20");
    consulta.Preparar(duas);
    try {
        consulta.ValorUnico();
        ADD_FAILURE() << "duas linhas aceitas";
    } catch (const EFormaResultado &erro) {
        EXPECT_TRUE(erro.Mensagem().contains(duas)) << erro.what();
    }
}

// The lock reads what another connection committed before it, reports a
// row that is gone, finds a row by a key of two columns and refuses a key
// that finds two rows or a name that is not one.
TEST_P(FormasResultado, TravarLinhaLeOQueOutraConexaoGravou)
{
    const QString tabela = QStringLiteral("T_FORMA");
    const QStringList colunas{QStringLiteral("NOME"), QStringLiteral("GRUPO")};
    {
        TConexaoThread outra(QStringLiteral("kolt_teste_formas_outra"));
        ExecutarTexto(outra.Conexao(), QStringLiteral("update T_FORMA set NOME = 'OUTRO' where ID = 1"));
        ExecutarTexto(outra.Conexao(), QStringLiteral("delete from T_FORMA where ID = 2"));
        ExecutarTexto(outra.Conexao(), QStringLiteral("insert into T_FORMA values (4, 20, 'D')"));
    }
    TTransacao transacao(AliasPadrao);
    const std::optional<QVariantList> linha = TravarLinha(AliasPadrao, tabela, colunas, {{QStringLiteral("ID"), 1}});
    ASSERT_TRUE(linha.has_value());
    EXPECT_EQ(linha->at(0).toString(), QStringLiteral("OUTRO"));
    EXPECT_EQ(linha->at(1).toInt(), 10);

    EXPECT_FALSE(TravarLinha(AliasPadrao, tabela, colunas, {{QStringLiteral("ID"), 2}}).has_value());

    const std::optional<QVariantList> composta = TravarLinha(
        AliasPadrao, tabela, {QStringLiteral("ID")}, {{QStringLiteral("GRUPO"), 20}, {QStringLiteral("NOME"), QStringLiteral("D")}});
    ASSERT_TRUE(composta.has_value());
    EXPECT_EQ(composta->at(0).toInt(), 4);

    EXPECT_THROW(TravarLinha(AliasPadrao, tabela, colunas, {{QStringLiteral("GRUPO"), 20}}), EFormaResultado);
    EXPECT_THROW(TravarLinha(AliasPadrao, tabela, {QStringLiteral("NOME from T_FORMA; --")}, {{QStringLiteral("ID"), 1}}),
                 ENomeSQLInvalido);
}

// While the transaction that locked a row is open, another connection's
// change of it waits; it goes on only once the lock is released, and then
// applies to the row as the lock holder left it, on both servers.
TEST_P(FormasResultado, TravarLinhaSeguraAteOFimDaTransacao)
{
    std::atomic<bool> conectada{false};
    std::atomic<bool> terminou{false};
    bool gravou = false;
    std::optional<EBancoDados::TTipo> falha;
    std::thread outra;
    {
        TTransacao transacao(AliasPadrao);
        ASSERT_TRUE(TravarLinha(AliasPadrao, QStringLiteral("T_FORMA"), {QStringLiteral("NOME")},
                                {{QStringLiteral("ID"), 1}})
                        .has_value());
        outra = std::thread([&] {
            try {
                TConexaoThread conexao(QStringLiteral("kolt_teste_formas_trava"));
                conectada = true;
                ExecutarTexto(conexao.Conexao(), QStringLiteral("update T_FORMA set NOME = 'DEPOIS' where ID = 1"));
                gravou = true;
            } catch (const EBancoDados &erro) {
                falha = erro.Tipo();
            }
            terminou = true;
        });
        while (!conectada && !terminou)
            QThread::msleep(10);
        QThread::msleep(300);
        EXPECT_FALSE(terminou) << "a outra conexão não esperou a trava";
        transacao.Confirmar();
    }
    outra.join();
    EXPECT_FALSE(falha.has_value());
    EXPECT_TRUE(gravou);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from T_FORMA where ID = 1")).toString(), QStringLiteral("DEPOIS"));
}

// A row the server cannot compute is an error, on the server that finds it
// while fetching (Firebird) as on the one that finds it at once: the rows
// before it never pass for the whole result.
TEST_P(FormasResultado, LinhaQueFalhaNaoEncurtaOResultado)
{
    Banco().Executar(QStringLiteral("insert into T_FORMA values (4, 0, 'D')"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select 100 / GRUPO from T_FORMA order by ID"));
    int linhas = 0;
    EXPECT_THROW(
        {
            consulta.Executar();
            while (consulta.Proximo())
                ++linhas;
        },
        EBancoDados);
    EXPECT_LE(linhas, 3);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, FormasResultado, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
