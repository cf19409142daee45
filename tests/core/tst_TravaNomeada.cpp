#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "SentencasPreparadas.h"
#include "TravaNomeada.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// Named locks and the numbering that draws under them, on two connections
// to one database, as two workstations.

namespace {

// Runs acao in a thread of its own, on a connection of its own to the
// database (connections belong to the thread that opens them). A program
// exception in the thread becomes the returned text; empty when it ran
// through.
std::string travan_EmOutraConexao(const TParametrosConexao &parametros, const QString &nome,
                                  const std::function<void(const QString &)> &acao)
{
    std::string falha;
    try {
        AbrirConexao(nome, parametros);
        acao(nome);
    } catch (const EKoltErro &erro) {
        falha = erro.what();
    }
    RemoverConexao(nome);
    return falha;
}

} // namespace

class TravaNomeada : public TesteBanco
{
};

// Two connections draw 1,000 numbers each from one column, each number
// written in the unit that drew it: no number comes out twice and none is
// skipped. Without the lock both read the same highest number whenever
// their draws overlap.
TEST_P(TravaNomeada, DuasConexoesNuncaSorteiamOMesmoNumero)
{
    constexpr int sorteiosPorConexao = 1000;
    Banco().Executar(QStringLiteral("create table T_NUMERACAO (NUMERO integer not null, CONEXAO integer not null)"));

    const TParametrosConexao parametros = Banco().Parametros();
    auto sortear = [&](int conexao) {
        return travan_EmOutraConexao(parametros, QStringLiteral("kolt_teste_sorteio_%1").arg(conexao),
                                     [conexao](const QString &nome) {
            for (int i = 0; i < sorteiosPorConexao; ++i) {
                TTransacao transacao(nome);
                const int numero = ProximoNumeroTravado(nome, QStringLiteral("T_NUMERACAO"),
                                                        QStringLiteral("NUMERO"), false, QString());
                TConsulta insere(nome);
                insere.Preparar(QStringLiteral("insert into T_NUMERACAO (NUMERO, CONEXAO) values (:NUMERO, :CONEXAO)"));
                insere.Vincular(QStringLiteral("NUMERO"), numero);
                insere.Vincular(QStringLiteral("CONEXAO"), conexao);
                insere.Executar();
                transacao.Confirmar();
            }
        });
    };
    std::string falhaA;
    std::string falhaB;
    std::thread a([&] { falhaA = sortear(1); });
    std::thread b([&] { falhaB = sortear(2); });
    a.join();
    b.join();
    EXPECT_EQ(falhaA, "");
    EXPECT_EQ(falhaB, "");

    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(distinct NUMERO) from T_NUMERACAO")).toInt(),
              2 * sorteiosPorConexao);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from T_NUMERACAO")).toInt(), 2 * sorteiosPorConexao);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select max(NUMERO) from T_NUMERACAO")).toInt(), 2 * sorteiosPorConexao);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from T_NUMERACAO where CONEXAO = 2")).toInt(),
              sorteiosPorConexao);
}

// The lock lasts as long as the transaction that took it, even when a
// nested unit took it: a second connection asking for the same name waits
// for the commit or the rollback; another name never waits. A name taken
// in a nested unit that was undone, asked for again, is held again.
TEST_P(TravaNomeada, OutraConexaoEsperaOFimDaUnidade)
{
    struct Caso
    {
        const char *nome;
        QString travaDaOutra;
        bool aninhada;   // taken in a nested unit, confirmed before the transaction ends
        std::function<void(TTransacao &)> fim;
        bool espera;
        bool retomada = false;   // first taken in a nested unit that was undone
    };
    const Caso casos[] = {
        {"confirmada", QStringLiteral("NR_LOTE"), false, [](TTransacao &t) { t.Confirmar(); }, true},
        {"desfeita", QStringLiteral("NR_LOTE"), false, [](TTransacao &t) { t.Desfazer(); }, true},
        {"tomada numa unidade interna", QStringLiteral("NR_LOTE"), true, [](TTransacao &t) { t.Confirmar(); }, true},
        {"outro nome não espera", QStringLiteral("SEQ_NUM"), false, [](TTransacao &t) { t.Confirmar(); }, false},
        {"retomada após unidade desfeita", QStringLiteral("NR_LOTE"), false, [](TTransacao &t) { t.Confirmar(); }, true,
         true},
    };
    const TParametrosConexao parametros = Banco().Parametros();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TTransacao externa(AliasPadrao);
        if (c.retomada) {
            TTransacao desfeita(AliasPadrao);
            TravarNome(AliasPadrao, QStringLiteral("NR_LOTE"));
            desfeita.Desfazer();
        }
        if (c.aninhada) {
            TTransacao interna(AliasPadrao);
            TravarNome(AliasPadrao, QStringLiteral("NR_LOTE"));
            interna.Confirmar();
        } else {
            TravarNome(AliasPadrao, QStringLiteral("NR_LOTE"));
        }

        std::atomic<bool> pronta{false};
        std::atomic<bool> obteve{false};
        std::string falha;
        std::thread outra([&] {
            auto travar = [&](const QString &nome) {
                TTransacao transacao(nome);
                pronta = true;
                TravarNome(nome, c.travaDaOutra);
                obteve = true;
                transacao.Confirmar();
            };
            falha = travan_EmOutraConexao(parametros, QStringLiteral("kolt_teste_trava_outra"), travar);
            pronta = true;
        });
        while (!pronta)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const bool obteveAntes = obteve;
        c.fim(externa);
        outra.join();
        EXPECT_EQ(falha, "");
        EXPECT_TRUE(obteve);
        EXPECT_EQ(!obteveAntes, c.espera);
    }
}

// Outside a transaction a lock would end with the statement that took it.
TEST_P(TravaNomeada, ForaDeTransacaoRecusa)
{
    EXPECT_THROW(TravarNome(AliasPadrao, QStringLiteral("NR_LOTE")), EKoltErro);
    EXPECT_THROW(ProximoNumeroTravado(AliasPadrao, QStringLiteral("UVE_AVISOS"), QStringLiteral("ID_AVISO"), false,
                                      QString()),
                 EKoltErro);
}

// A lock tried without waiting: refused at once while another connection
// holds it, taken once that one ended, and held for the rest of the unit;
// a new name is taken at once.
TEST_P(TravaNomeada, TentarSemEsperar)
{
    const TParametrosConexao parametros = Banco().Parametros();
    std::atomic<bool> travado = false;
    std::atomic<bool> liberar = false;
    std::string falha;
    std::thread outra([&] {
        falha = travan_EmOutraConexao(parametros, QStringLiteral("kolt_teste_tentativa"), [&](const QString &nome) {
            TTransacao transacao(nome);
            TravarNome(nome, QStringLiteral("GERACAO:1"));
            travado = true;
            while (!liberar)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        travado = true;
    });
    while (!travado)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        TTransacao transacao(AliasPadrao);
        EXPECT_FALSE(TentarTravarNome(AliasPadrao, QStringLiteral("GERACAO:1")));
        EXPECT_TRUE(TentarTravarNome(AliasPadrao, QStringLiteral("GERACAO:2")));
        transacao.Confirmar();
    }
    liberar = true;
    outra.join();
    EXPECT_EQ(falha, "");
    TTransacao transacao(AliasPadrao);
    EXPECT_TRUE(TentarTravarNome(AliasPadrao, QStringLiteral("GERACAO:1")));
    EXPECT_TRUE(TentarTravarNome(AliasPadrao, QStringLiteral("GERACAO:1")));
    EXPECT_THROW(TentarTravarNome(QStringLiteral("sem_transacao"), QStringLiteral("X")), EKoltErro);
    transacao.Confirmar();
}

INSTANTIATE_TEST_SUITE_P(Servidores, TravaNomeada, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
