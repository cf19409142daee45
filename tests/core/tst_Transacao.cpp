#include "AntesDeConfirmar.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "InternasSemPontoSalvamento.h"
#include "SentencasPreparadas.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

// Units of work nested on one connection, as the batch writers nest them:
// each test writes rows with known ids and checks which ones were stored.

class Transacao : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("create table TX_UNIDADE (ID integer not null primary key)"));
        Banco().Executar(QStringLiteral("insert into TX_UNIDADE (ID) values (100)"));
    }

    static void Gravar(int id)
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into TX_UNIDADE (ID) values (:ID)"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Executar();
    }

    // The ids written by the test (the row 100 of the fixture left out).
    QList<int> Gravados()
    {
        QSqlQuery query(Banco().Conexao());
        EXPECT_TRUE(query.exec(QStringLiteral("select ID from TX_UNIDADE where ID <> 100 order by ID")));
        QList<int> ids;
        while (query.next())
            ids << query.value(0).toInt();
        return ids;
    }
};

// The two ways an inner unit fails after it wrote: the server refuses a
// statement (on PostgreSQL that spoils the transaction up to the savepoint)
// or the program itself gives up.
TEST_P(Transacao, InternaQueFalhaDesfazSoASiMesma)
{
    struct Caso
    {
        const char *nome;
        std::function<void()> falhar;
    };
    const Caso casos[] = {
        {"sentença recusada pelo servidor", [] { Gravar(100); }},
        {"erro do programa", [] { throw EKoltErro(QStringLiteral("Parcela inválida.")); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from TX_UNIDADE where ID <> 100"));
        {
            TTransacao externa(AliasPadrao);
            Gravar(1);
            try {
                TTransacao interna(AliasPadrao);
                EXPECT_FALSE(interna.Propria());
                Gravar(2);
                c.falhar();
                interna.Confirmar();
            } catch (const EKoltErro &) {
                // Skip this one and go on with the others.
            }
            Gravar(3);
            externa.Confirmar();
        }
        EXPECT_EQ(Gravados(), (QList<int>{1, 3}));
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    }
}

TEST_P(Transacao, InternaConfirmadaSegueODestinoDaExterna)
{
    struct Caso
    {
        const char *nome;
        bool externaConfirma;
        QList<int> gravados;
    };
    const Caso casos[] = {
        {"externa confirma", true, {1, 2}},
        {"externa desfaz", false, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from TX_UNIDADE where ID <> 100"));
        {
            TTransacao externa(AliasPadrao);
            Gravar(1);
            {
                TTransacao interna(AliasPadrao);
                Gravar(2);
                interna.Confirmar();
            }
            if (c.externaConfirma)
                externa.Confirmar();
        }
        EXPECT_EQ(Gravados(), c.gravados);
    }
}

// A unit without savepoint that is abandoned cannot undo itself: the
// transaction must not keep what it left half done, even when the caller
// caught the error and went on.
TEST_P(Transacao, InternaSemPontoSalvamentoAbandonadaCondenaATransacao)
{
    {
        TTransacao externa(AliasPadrao);
        Gravar(1);
        try {
            TTransacao interna(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
            Gravar(2);
            throw EKoltErro(QStringLiteral("Parcela inválida."));
        } catch (const EKoltErro &) {
        }
        Gravar(3);
        try {
            externa.Confirmar();
            ADD_FAILURE() << "a transação condenada foi confirmada";
        } catch (const ETransacaoIncompleta &erro) {
            EXPECT_EQ(erro.Mensagem(), QStringLiteral("A operação foi desfeita: uma etapa interna não foi concluída."));
        }
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    }
    EXPECT_EQ(Gravados(), QList<int>{});

    // The next transaction on the connection starts sound.
    TTransacao seguinte(AliasPadrao);
    Gravar(4);
    seguinte.Confirmar();
    EXPECT_EQ(Gravados(), QList<int>{4});
}

// Outer unit, a middle one with a savepoint, an inner one inside it.
TEST_P(Transacao, TresNiveisAMediaFalha)
{
    {
        TTransacao externa(AliasPadrao);
        Gravar(1);
        try {
            TTransacao media(AliasPadrao);
            Gravar(2);
            {
                TTransacao interna(AliasPadrao);
                Gravar(3);
                interna.Confirmar();
            }
            Gravar(100);   // refused: duplicate key
            media.Confirmar();
        } catch (const EBancoDados &) {
        }
        Gravar(4);
        externa.Confirmar();
    }
    EXPECT_EQ(Gravados(), (QList<int>{1, 4}));
}

// An inner unit without savepoint dooms only the nearest unit that can undo
// itself: the middle one's Confirmar undoes it and says so, and the outer
// one goes on.
TEST_P(Transacao, TresNiveisSemPontoSalvamentoCondenaSoAMedia)
{
    {
        TTransacao externa(AliasPadrao);
        Gravar(1);
        try {
            TTransacao media(AliasPadrao);
            Gravar(2);
            try {
                TTransacao interna(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
                Gravar(3);
                throw EKoltErro(QStringLiteral("Parcela inválida."));
            } catch (const EKoltErro &) {
            }
            EXPECT_THROW(media.Confirmar(), ETransacaoIncompleta);
        } catch (const EKoltErro &) {
        }
        Gravar(4);
        externa.Confirmar();
    }
    EXPECT_EQ(Gravados(), (QList<int>{1, 4}));
}

// A guard that ends before an inner one still open abandons it: the inner
// unit's work is undone, and the inner guard ends later without effect.
TEST_P(Transacao, ExternaQueTerminaAntesAbandonaAsInternas)
{
    std::unique_ptr<TTransacao> interna;
    {
        TTransacao externa(AliasPadrao);
        Gravar(1);
        interna = std::make_unique<TTransacao>(AliasPadrao);
        Gravar(2);
        externa.Confirmar();
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    }
    interna.reset();
    EXPECT_EQ(Gravados(), QList<int>{1});
}

// Effects outside the database wait for the outermost commit, in the order
// registered, and are dropped with the unit that registered them or any
// unit around it. Each effect notes the rows it sees stored, from another
// connection: the commit is behind it.
TEST_P(Transacao, AposConfirmarSoDepoisDoCommitExterno)
{
    struct Caso
    {
        const char *nome;
        bool internaConfirma;
        bool mediaConfirma;
        bool externaConfirma;
        TTransacao::TAninhamento aninhamento;
        QStringList efeitos;
    };
    using A = TTransacao::TAninhamento;
    const Caso casos[] = {
        {"tudo confirmado", true, true, true, A::PontoSalvamento, {"externa 3", "interna 3", "media 3", "fim 3"}},
        {"interna desfeita", false, true, true, A::PontoSalvamento, {"externa 2", "media 2", "fim 2"}},
        {"media desfeita depois da interna confirmada", true, false, true, A::PontoSalvamento, {"externa 1", "fim 1"}},
        {"externa desfeita", true, true, false, A::PontoSalvamento, {}},
        {"interna sem ponto de salvamento confirmada", true, true, true, A::SemPontoSalvamento,
         {"externa 3", "interna 3", "media 3", "fim 3"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from TX_UNIDADE where ID <> 100"));
        QStringList efeitos;
        auto efeito = [&](const char *nome) {
            return [&efeitos, this, nome] {
                const int gravados =
                    Banco().Valor(QStringLiteral("select count(*) from TX_UNIDADE where ID <> 100")).toInt();
                efeitos << QStringLiteral("%1 %2").arg(QLatin1String(nome)).arg(gravados);
            };
        };
        {
            TTransacao externa(AliasPadrao);
            Gravar(1);
            externa.AposConfirmar(efeito("externa"));
            {
                TTransacao media(AliasPadrao);
                Gravar(2);
                {
                    TTransacao interna(AliasPadrao, c.aninhamento);
                    Gravar(3);
                    interna.AposConfirmar(efeito("interna"));
                    if (c.internaConfirma)
                        interna.Confirmar();
                }
                media.AposConfirmar(efeito("media"));
                if (c.mediaConfirma)
                    media.Confirmar();
            }
            externa.AposConfirmar(efeito("fim"));
            EXPECT_TRUE(efeitos.isEmpty()) << "nada antes do commit";
            if (c.externaConfirma)
                externa.Confirmar();
        }
        EXPECT_EQ(efeitos, c.efeitos);
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    }
}

// A commit the server refuses drops the effects; a guard that ended takes
// no more.
TEST_P(Transacao, AposConfirmarSemCommitNaoRoda)
{
    bool rodou = false;
    TTransacao externa(AliasPadrao);
    externa.AposConfirmar([&] { rodou = true; });
    {
        TTransacao interna(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
        interna.AposConfirmar([&] { rodou = true; });
    }
    EXPECT_THROW(externa.Confirmar(), ETransacaoIncompleta);
    EXPECT_FALSE(rodou);
    EXPECT_THROW(externa.AposConfirmar([] {}), EKoltErro);
}

// The last writes of a unit run in the transaction just before it commits,
// after everything else the units wrote and before the effects; an undone
// unit's are dropped, and one that fails undoes the whole transaction.
TEST_P(Transacao, AntesDeConfirmarEscreveNoFimDaTransacao)
{
    struct Caso
    {
        const char *nome;
        bool internaConfirma;
        bool falha;
        QList<int> gravados;
    };
    const Caso casos[] = {
        {"interna confirmada", true, false, {1, 2, 3, 4, 5}},
        {"interna desfeita", false, false, {1, 3, 5}},
        {"escrita que falha", true, true, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from TX_UNIDADE where ID <> 100"));
        QStringList ordem;
        {
            TTransacao externa(AliasPadrao);
            Gravar(1);
            {
                TTransacao interna(AliasPadrao);
                Gravar(2);
                AntesDeConfirmar(interna, [&] {
                    ordem << QStringLiteral("interna");
                    Gravar(4);
                    if (c.falha)
                        Gravar(100);
                });
                if (c.internaConfirma)
                    interna.Confirmar();
            }
            AntesDeConfirmar(externa, [&] {
                ordem << QStringLiteral("externa");
                Gravar(5);
            });
            externa.AposConfirmar([&] { ordem << QStringLiteral("efeito"); });
            Gravar(3);
            EXPECT_TRUE(ordem.isEmpty());
            if (c.falha) {
                EXPECT_THROW(externa.Confirmar(), EBancoDados);
            } else {
                externa.Confirmar();
            }
        }
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        EXPECT_EQ(Gravados(), c.gravados);
        if (!c.falha)
            EXPECT_EQ(ordem.last(), QStringLiteral("efeito"));
    }
}

// A statement that meets a row another session holds waits as long as the
// connection's lock timeout says, not a second less nor for ever (Firebird
// counts its own timeout in whole seconds of the clock: left to it, 1 s
// could end at once and 2 s after about 1.5 s).
TEST_P(Transacao, EsperaPorLinhaTravadaDuraOTempoDado)
{
    const QString escritas[] = {
        QStringLiteral("update TX_UNIDADE set ID = 100 where ID = 100"),
        QStringLiteral("select ID from TX_UNIDADE where ID = 100") + TDialeto::DaConexao(Banco().Conexao()).TravaLinha(),
    };
    for (const int segundos : {1, 2})
    for (const QString &escrita : escritas) {
        SCOPED_TRACE(QStringLiteral("%1 s: %2").arg(segundos).arg(escrita).toStdString());
        TTransacao transacao(AliasPadrao);
        TConsulta(AliasPadrao).ExecutarDireto(QStringLiteral("update TX_UNIDADE set ID = 100 where ID = 100"));

        const TParametrosConexao parametros = Banco().Parametros();
        const bool postgres = Postgres();
        std::atomic<bool> gravou{true};
        std::atomic<qint64> esperou{-1};
        std::promise<void> fim;
        std::future<void> terminou = fim.get_future();
        std::thread outra([&] {
            const QString nome = QStringLiteral("kolt_teste_espera_trava");
            {
                QSqlDatabase db = AbrirConexao(nome, parametros);
                QSqlQuery query(db);
                if (postgres) {
                    query.exec(QStringLiteral("set lock_timeout = '%1s'").arg(segundos));
                } else {
                    db.close();
                    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8;ISC_TPB_LOCK_TIMEOUT=%1").arg(segundos));
                    db.open();
                }
                db.transaction();
                QElapsedTimer relogio;
                relogio.start();
                gravou = query.exec(escrita) && (query.isSelect() ? query.next() : true);
                esperou = relogio.elapsed();
                query.finish();
                db.rollback();
            }
            QSqlDatabase::removeDatabase(nome);
            fim.set_value();
        });
        // A generous watchdog: the wait must end by itself, while the row is
        // still held.
        const bool acabou = terminou.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        transacao.Desfazer();
        outra.join();
        ASSERT_TRUE(acabou);
        EXPECT_FALSE(gravou);
        EXPECT_GE(esperou, segundos * 900) << "esperou " << esperou << " ms";
    }
}

// Inside a unit whose inner units join it without savepoints, an inner
// unit that asked for a savepoint cannot undo itself alone: abandoned, it
// dooms the nearest unit around that can (here the middle one, which the
// batch item's own unit stands for), and the outer one goes on. Once that
// unit ends, inner units get their savepoints again.
TEST_P(Transacao, InternasSemPontoSalvamentoJuntamSeAUnidadeMarcada)
{
    {
        TTransacao externa(AliasPadrao);
        Gravar(1);
        try {
            TTransacao media(AliasPadrao);
            Gravar(2);
            InternasSemPontoSalvamento(media);
            try {
                TTransacao interna(AliasPadrao);
                TTransacao maisInterna(AliasPadrao);
                Gravar(3);
                maisInterna.Confirmar();
                throw EKoltErro(QStringLiteral("Parcela inválida."));
            } catch (const EKoltErro &) {
            }
            EXPECT_THROW(media.Confirmar(), ETransacaoIncompleta);
        } catch (const EKoltErro &) {
        }
        try {
            TTransacao interna(AliasPadrao);
            Gravar(4);
            throw EKoltErro(QStringLiteral("Parcela inválida."));
        } catch (const EKoltErro &) {
        }
        Gravar(5);
        externa.Confirmar();
    }
    EXPECT_EQ(Gravados(), (QList<int>{1, 5}));

    TTransacao encerrada(AliasPadrao);
    encerrada.Confirmar();
    EXPECT_THROW(InternasSemPontoSalvamento(encerrada), EKoltErro);
}

// A batch opens thousands of units: their savepoint statements, kept by
// the connection, must serve every later transaction, at every depth, after
// a rollback to them and after the tables changed, and never pile up.
TEST_P(Transacao, PontosDeSalvamentoServemAsTransacoesSeguintes)
{
    QList<int> esperados;
    int guardadas = -1;
    for (int rodada = 0; rodada < 3; ++rodada) {
        SCOPED_TRACE(rodada);
        if (rodada == 2)
            Banco().Executar(QStringLiteral("create table TX_OUTRA (ID integer)"));
        const int base = 10 * (rodada + 1);
        {
            TTransacao externa(AliasPadrao);
            Gravar(base + 1);
            {
                TTransacao media(AliasPadrao);
                Gravar(base + 2);
                try {
                    TTransacao interna(AliasPadrao);
                    Gravar(base + 3);
                    throw EKoltErro(QStringLiteral("Parcela inválida."));
                } catch (const EKoltErro &) {
                }
                media.Confirmar();
            }
            try {
                TTransacao outra(AliasPadrao);
                Gravar(base + 4);
                Gravar(100);
                outra.Confirmar();
            } catch (const EKoltErro &) {
            }
            Gravar(base + 5);
            externa.Confirmar();
        }
        esperados << base + 1 << base + 2 << base + 5;
        EXPECT_EQ(Gravados(), esperados);
        const int agora = TSentencasPreparadas::Quantidade(AliasPadrao);
        if (guardadas >= 0)
            EXPECT_EQ(agora, guardadas);
        guardadas = agora;
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, Transacao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
