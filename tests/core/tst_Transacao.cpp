#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

INSTANTIATE_TEST_SUITE_P(Servidores, Transacao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
