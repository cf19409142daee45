#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "DialogosTeste.h"
#include "ExecucaoLote.h"
#include "Excecoes.h"
#include "FuncoesDataSet.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>
#include <memory>
#include <string>

// A batch writes one row per item; the tests check which rows were stored,
// what the refusal log says and what the progress bar was told.

namespace {

// A bar whose clerk presses the stop button once `pararApos` items are done.
class TProgressoLoteTeste : public IControleProgresso
{
public:
    int pararApos = -1;
    int maximo = -1;
    bool tempos = false;
    QStringList textos;
    int inicios = 0;
    int finais = 0;

    void InitProgress(int m, const QString &, bool mostrarTempos) override
    {
        ++inicios;
        maximo = m;
        tempos = mostrarTempos;
        textos.clear();
    }
    void UpdateProgress(const QString &texto) override { textos << texto; }
    void EndProgress() override { ++finais; }
    bool ParadaSolicitada() const override { return pararApos >= 0 && textos.size() >= pararApos; }
};

QString loteNome(int indice)
{
    return QStringLiteral("Parcela %1").arg(indice + 1);
}

} // namespace

class ExecucaoLote : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("create table TX_LOTE (ID integer not null primary key)"));
        Banco().Executar(QStringLiteral("insert into TX_LOTE (ID) values (100)"));
    }

    static void Gravar(int id)
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into TX_LOTE (ID) values (:ID)"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Executar();
    }

    // The ids the batch wrote (the fixture's row 100 left out).
    QList<int> Gravados()
    {
        QSqlQuery query(Banco().Conexao());
        EXPECT_TRUE(query.exec(QStringLiteral("select ID from TX_LOTE where ID <> 100 order by ID")));
        QList<int> ids;
        while (query.next())
            ids << query.value(0).toInt();
        return ids;
    }

    // Item i writes the row i + 1; item 1 hits the fixture's key (the server
    // refuses it) and item 3 writes, then is refused by the program.
    static void TrabalhoComRecusas(int indice)
    {
        Gravar(indice == 1 ? 100 : indice + 1);
        if (indice == 3)
            throw EKoltErro(QStringLiteral("Parcela já paga."));
    }
};

// The refused items are undone alone, whether each item is a transaction
// of its own or a nested unit of the caller's transaction, and the others
// are kept (or not) with the caller's transaction.
TEST_P(ExecucaoLote, RecusadosDesfeitosSozinhosEOsOutrosSeguem)
{
    struct Caso
    {
        const char *nome;
        bool transacaoExterna;
        bool externaConfirma;
        QList<int> gravados;
    };
    const Caso casos[] = {
        {"uma transação por item", false, false, {1, 3, 5}},
        {"unidades aninhadas, externa confirmada", true, true, {1, 3, 5}},
        {"unidades aninhadas, externa desfeita", true, false, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from TX_LOTE where ID <> 100"));
        TProgressoLoteTeste progresso;
        TExecucaoLote lote(AliasPadrao, &progresso);
        TResultadoLote resultado;
        {
            std::unique_ptr<TTransacao> externa;
            if (c.transacaoExterna)
                externa = std::make_unique<TTransacao>(AliasPadrao);
            resultado = lote.Executar(5, QStringLiteral("Atualizando Parcelas"), loteNome, TrabalhoComRecusas);
            if (c.externaConfirma)
                externa->Confirmar();
        }
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        EXPECT_EQ(Gravados(), c.gravados);
        EXPECT_EQ(resultado.Concluidos, 3);
        EXPECT_EQ(resultado.Recusados, 2);
        EXPECT_FALSE(resultado.Interrompido);
        ASSERT_EQ(lote.Recusas().size(), 2);
        EXPECT_EQ(lote.Recusas()[0].Item, QStringLiteral("Parcela 2"));
        EXPECT_FALSE(lote.Recusas()[0].Motivo.isEmpty());
        EXPECT_EQ(lote.Recusas()[1].Item, QStringLiteral("Parcela 4"));
        EXPECT_EQ(lote.Recusas()[1].Motivo, QStringLiteral("Parcela já paga."));

        // Every item counted, refused ones too, with the times shown.
        EXPECT_EQ(progresso.maximo, 5);
        EXPECT_TRUE(progresso.tempos);
        EXPECT_EQ(progresso.textos.size(), 5);
        EXPECT_EQ(progresso.textos.last(), QStringLiteral(" - Parcela 5"));
        EXPECT_EQ(progresso.finais, 1);
    }
}

// The run stops between items, on the clerk's stop or on an item that
// gives up on purpose (also when it sees the stop request in the middle);
// what was done stays done, the item that gave up is undone, and no
// further item starts. The same with the items in chunks: the items of the
// chunk before the stop are kept; run again after an item gave up, they do
// not see the stop request that came after them.
TEST_P(ExecucaoLote, ParaEntreItensEGuardaOQueFez)
{
    struct Caso
    {
        const char *nome;
        int pararApos;       // items done before the stop button; -1: never
        int abandonaNo;      // the item that throws EAbortado; -1: none
        int paradaNoItem;    // the item in whose middle the clerk asks to stop; -1: none
        QList<int> gravados;
        int concluidos;
    };
    const Caso casos[] = {
        {"parada pedida na barra", 2, -1, -1, {1, 2}, 2},
        {"item abandonado pelo atendente", -1, 2, -1, {1, 2}, 2},
        {"parada antes do primeiro item", 0, -1, -1, {}, 0},
        {"parada pedida no meio de um item", -1, -1, 2, {1, 2}, 2},
    };
    for (const int porConfirmacao : {1, 4}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.nome) + ", confirmando a cada " + std::to_string(porConfirmacao));
            Banco().Executar(QStringLiteral("delete from TX_LOTE where ID <> 100"));
            TProgressoLoteTeste progresso;
            progresso.pararApos = c.pararApos;
            TExecucaoLote lote(AliasPadrao, &progresso);
            lote.ConfirmarACada(porConfirmacao);
            int ultimoIniciado = -1;
            const TResultadoLote resultado =
                lote.Executar(6, QStringLiteral("Emitindo"), loteNome, [&](int indice) {
                    ultimoIniciado = qMax(ultimoIniciado, indice);
                    Gravar(indice + 1);
                    if (indice == c.paradaNoItem)
                        progresso.pararApos = 0;
                    if (indice == c.abandonaNo || lote.ParadaSolicitada())
                        throw EAbortado(QStringLiteral("O atendente cancelou."));
                });
            EXPECT_TRUE(resultado.Interrompido);
            EXPECT_EQ(resultado.Concluidos, c.concluidos);
            EXPECT_EQ(resultado.Recusados, 0);
            EXPECT_EQ(Gravados(), c.gravados);
            EXPECT_EQ(ultimoIniciado, c.pararApos >= 0 ? c.pararApos - 1 : qMax(c.abandonaNo, c.paradaNoItem));
            EXPECT_EQ(progresso.textos.size(), c.concluidos);
            EXPECT_EQ(progresso.finais, 1);
            EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        }
    }
}

// The items in chunks of three, joined without savepoints: a failing item
// undoes its chunk, which runs again item by item, so that only it is
// refused and every other item is stored once; what an item does outside
// the database runs once, after the commit, and never for a refused item.
// Inside the caller's transaction each chunk is a nested unit of it.
TEST_P(ExecucaoLote, BlocoComItemRecusadoGuardaOsOutrosUmaVez)
{
    for (const bool transacaoExterna : {false, true}) {
        SCOPED_TRACE(transacaoExterna ? "dentro da transação do chamador" : "cada bloco uma transação");
        Banco().Executar(QStringLiteral("delete from TX_LOTE where ID <> 100"));
        TProgressoLoteTeste progresso;
        TExecucaoLote lote(AliasPadrao, &progresso);
        lote.ConfirmarACada(3);
        QList<int> chamadas;
        QList<int> efeitos;
        TResultadoLote resultado;
        {
            std::unique_ptr<TTransacao> externa;
            if (transacaoExterna)
                externa = std::make_unique<TTransacao>(AliasPadrao);
            resultado = lote.Executar(8, QStringLiteral("Atualizando"), loteNome, [&](int indice) {
                chamadas << indice;
                TTransacao item(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
                item.AposConfirmar([&efeitos, indice] { efeitos << indice; });
                TrabalhoComRecusas(indice);
                item.Confirmar();
            });
            EXPECT_EQ(efeitos.isEmpty(), transacaoExterna) << "depois do commit, e só dele";
            if (externa)
                externa->Confirmar();
        }
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        EXPECT_EQ(Gravados(), (QList<int>{1, 3, 5, 6, 7, 8}));
        EXPECT_EQ(efeitos, (QList<int>{0, 2, 4, 5, 6, 7}));
        // Chunk [0, 3) fails at 1 and runs again; chunk [3, 6) fails at 3
        // and runs again; chunk [6, 8) runs once.
        EXPECT_EQ(chamadas, (QList<int>{0, 1, 0, 1, 2, 3, 3, 4, 5, 6, 7}));
        EXPECT_EQ(resultado.Concluidos, 6);
        EXPECT_EQ(resultado.Recusados, 2);
        EXPECT_FALSE(resultado.Interrompido);
        ASSERT_EQ(lote.Recusas().size(), 2);
        EXPECT_EQ(lote.Recusas()[0].Indice, 1);
        EXPECT_FALSE(lote.Recusas()[0].Motivo.isEmpty());
        EXPECT_EQ(lote.Recusas()[1].Item, QStringLiteral("Parcela 4"));
        EXPECT_EQ(lote.Recusas()[1].Motivo, QStringLiteral("Parcela já paga."));
        // Each item told to the bar once, in order.
        EXPECT_EQ(progresso.textos.size(), 8);
        EXPECT_EQ(progresso.textos[3], QStringLiteral(" - Parcela 4"));
    }
}

// An item that refuses itself before writing anything does not undo its
// chunk: the chunk goes on and is not run again, and the item is logged and
// counted once, also when a later failure runs its chunk again.
TEST_P(ExecucaoLote, RecusaAntesDeEscreverNaoDesfazOBloco)
{
    TExecucaoLote lote(AliasPadrao, nullptr);
    lote.ConfirmarACada(3);
    QList<int> chamadas;
    const TResultadoLote resultado = lote.Executar(8, QString(), loteNome, [&](int indice) {
        chamadas << indice;
        if (indice == 1 || indice == 4 || indice == 7) {
            lote.RecusarAntesDeEscrever(QStringLiteral("Parcela já paga."));
            return;
        }
        Gravar(indice == 6 ? 100 : indice + 1);
    });
    EXPECT_EQ(chamadas, (QList<int>{0, 1, 2, 3, 4, 5, 6, 6, 7}));
    EXPECT_EQ(Gravados(), (QList<int>{1, 3, 4, 6}));
    EXPECT_EQ(resultado.Concluidos, 4);
    EXPECT_EQ(resultado.Recusados, 4);
    EXPECT_FALSE(resultado.Interrompido);
    QList<int> recusados;
    for (const TRecusaLote &recusa : lote.Recusas())
        recusados << recusa.Indice;
    EXPECT_EQ(recusados, (QList<int>{1, 4, 6, 7}));
    EXPECT_EQ(lote.Recusas()[0].Motivo, QStringLiteral("Parcela já paga."));
}

// Joined, the units an item's helpers open take no savepoint of their own:
// a helper that swallows a failure of its own unit then dooms the whole
// item, which is refused with nothing of itself kept; not joined, the
// helper's unit undoes only itself and the item is kept.
TEST_P(ExecucaoLote, UnidadesDosItensJuntas)
{
    for (const bool juntar : {false, true}) {
        SCOPED_TRACE(juntar ? "juntas" : "com ponto de salvamento");
        Banco().Executar(QStringLiteral("delete from TX_LOTE where ID <> 100"));
        TExecucaoLote lote(AliasPadrao, nullptr);
        lote.ConfirmarACada(2);
        lote.JuntarUnidadesDosItens(juntar);
        const TResultadoLote resultado = lote.Executar(3, QString(), loteNome, [&](int indice) {
            Gravar(indice + 1);
            if (indice != 1)
                return;
            try {
                TTransacao ajudante(AliasPadrao);
                Gravar(100);
                ajudante.Confirmar();
            } catch (const EBancoDados &) {
            }
        });
        EXPECT_EQ(Gravados(), juntar ? (QList<int>{1, 3}) : (QList<int>{1, 2, 3}));
        EXPECT_EQ(resultado.Concluidos, juntar ? 2 : 3);
        EXPECT_EQ(resultado.Recusados, juntar ? 1 : 0);
    }
}

// Asked to, the run stops at its first refused item: the items before it
// kept, none after it started.
TEST_P(ExecucaoLote, ParaNaPrimeiraRecusa)
{
    for (const int porConfirmacao : {1, 3}) {
        SCOPED_TRACE(porConfirmacao);
        Banco().Executar(QStringLiteral("delete from TX_LOTE where ID <> 100"));
        TExecucaoLote lote(AliasPadrao, nullptr);
        lote.ConfirmarACada(porConfirmacao);
        lote.PararNaPrimeiraRecusa(true);
        int ultimoIniciado = -1;
        const TResultadoLote resultado = lote.Executar(6, QString(), loteNome, [&](int indice) {
            ultimoIniciado = qMax(ultimoIniciado, indice);
            Gravar(indice == 1 ? 100 : indice + 1);
        });
        EXPECT_TRUE(resultado.Interrompido);
        EXPECT_EQ(resultado.Concluidos, 1);
        EXPECT_EQ(resultado.Recusados, 1);
        EXPECT_EQ(Gravados(), QList<int>{1});
        EXPECT_EQ(ultimoIniciado, 1);
        EXPECT_EQ(lote.Recusas().size(), 1);
    }
}

// A lost connection is no refusal of one item: the run ends there and the
// caller hears of it; the items of the units confirmed before stay, and
// the bar is hidden all the same.
TEST_P(ExecucaoLote, ConexaoPerdidaEncerraOLote)
{
    struct Caso
    {
        int porConfirmacao;
        int perdidaNo;
        QList<int> gravados;
    };
    const Caso casos[] = {
        {1, 1, {1}},
        {3, 4, {1, 2, 3}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porConfirmacao);
        Banco().Executar(QStringLiteral("delete from TX_LOTE where ID <> 100"));
        TProgressoLoteTeste progresso;
        TExecucaoLote lote(AliasPadrao, &progresso);
        lote.ConfirmarACada(c.porConfirmacao);
        int chamadas = 0;
        EXPECT_THROW(lote.Executar(7, QStringLiteral("Emitindo"), loteNome,
                                   [&](int indice) {
                                       ++chamadas;
                                       Gravar(indice + 1);
                                       if (indice == c.perdidaNo)
                                           throw EBancoDados(EBancoDados::TTipo::ConexaoPerdida,
                                                             QStringLiteral("A conexão caiu."), QString(), QString());
                                   }),
                     EBancoDados);
        EXPECT_EQ(chamadas, c.perdidaNo + 1);
        EXPECT_EQ(progresso.finais, 1);
        EXPECT_EQ(Gravados(), c.gravados);
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        EXPECT_FALSE(lote.EmExecucao());
    }
}

// The same with the connection really dropped by the server (each server
// and driver reports it its own way): between two items (the next item's
// unit cannot begin), in the middle of an item (its next statement fails)
// or at its end (its unit cannot be confirmed). The run ends with the lost
// connection's error, never a refusal of the item, and the items confirmed
// before stay.
TEST_P(ExecucaoLote, ConexaoDerrubadaPeloServidorEncerraOLote)
{
    enum class TQueda { EntreItens, NoMeioDoItem, NaConfirmacao };
    struct Caso
    {
        const char *nome;
        TQueda queda;
        int chamadas;
    };
    const Caso casos[] = {
        {"entre itens", TQueda::EntreItens, 2},
        {"no meio do item", TQueda::NoMeioDoItem, 3},
        {"na confirmação", TQueda::NaConfirmacao, 3},
    };
    // The server drops the connection once the second item is told done.
    struct TProgressoQueda : TProgressoLoteTeste
    {
        std::function<void()> Derrubar;
        void UpdateProgress(const QString &texto) override
        {
            TProgressoLoteTeste::UpdateProgress(texto);
            if (Derrubar && textos.size() == 2)
                Derrubar();
        }
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from TX_LOTE where ID <> 100"));
        TProgressoQueda progresso;
        if (c.queda == TQueda::EntreItens)
            progresso.Derrubar = [&] { Banco().DerrubarConexao(); };
        TExecucaoLote lote(AliasPadrao, &progresso);
        int chamadas = 0;
        const auto erro = Lancado<EBancoDados>([&] {
            lote.Executar(5, QStringLiteral("Emitindo"), loteNome, [&](int indice) {
                ++chamadas;
                Gravar(indice + 1);
                if (indice < 2 || c.queda == TQueda::EntreItens)
                    return;
                Banco().DerrubarConexao();
                if (c.queda == TQueda::NoMeioDoItem)
                    Gravar(50);
            });
        });
        ASSERT_TRUE(erro.has_value());
        EXPECT_EQ(erro->Tipo(), EBancoDados::TTipo::ConexaoPerdida) << erro->TextoServidor().toStdString();
        EXPECT_TRUE(lote.Recusas().isEmpty());
        EXPECT_EQ(chamadas, c.chamadas);
        EXPECT_EQ(progresso.finais, 1);
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        Banco().ReabrirConexao();
        EXPECT_EQ(Gravados(), (QList<int>{1, 2}));
    }
}

// A run cannot start while it is under way (the work of an item asking for
// it is refused), nor a window's second run while its first runs.
TEST_P(ExecucaoLote, UmaExecucaoDeCadaVez)
{
    TExecucaoLote lote(AliasPadrao, nullptr);
    lote.Executar(2, QString(), loteNome, [&](int indice) {
        EXPECT_TRUE(lote.EmExecucao());
        if (indice == 1)
            lote.Executar(1, QString(), loteNome, [](int) { Gravar(50); });
        Gravar(indice + 1);
    });
    EXPECT_FALSE(lote.EmExecucao());
    EXPECT_EQ(Gravados(), QList<int>{1});
    ASSERT_EQ(lote.Recusas().size(), 1);
    EXPECT_EQ(lote.Recusas()[0].Item, QStringLiteral("Parcela 2"));

    TLoteUnico janela;
    int execucoes = 0;
    janela.Executar([&] {
        ++execucoes;
        EXPECT_TRUE(janela.EmExecucao());
        try {
            janela.Executar([&] { ++execucoes; });
            ADD_FAILURE() << "a segunda execução começou";
        } catch (const EKoltErro &erro) {
            EXPECT_EQ(erro.Mensagem(), TLoteUnico::Aviso);
        }
    });
    EXPECT_EQ(execucoes, 1);
    EXPECT_THROW(janela.Executar([] { throw EKoltErro(QStringLiteral("falhou")); }), EKoltErro);
    EXPECT_FALSE(janela.EmExecucao()) << "livre depois de uma falha";
}

INSTANTIATE_TEST_SUITE_P(Servidores, ExecucaoLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// What does not change during a batch is read once while a run is under
// way, nested runs sharing the answer; outside a run, and in the next run,
// it is read again; a read that fails keeps nothing.
TEST_P(ExecucaoLote, LidoUmaVezPorLote)
{
    int leituras = 0;
    const auto ler = [&] { return QVariant(++leituras); };
    EXPECT_EQ(LidoNoLote(QStringLiteral("k"), ler).toInt(), 1);
    EXPECT_EQ(LidoNoLote(QStringLiteral("k"), ler).toInt(), 2);

    QList<int> vistos;
    TExecucaoLote lote(AliasPadrao, nullptr);
    lote.Executar(3, QString(), loteNome, [&](int) {
        const TLeiturasDoLote aninhado;
        vistos.append(LidoNoLote(QStringLiteral("k"), ler).toInt());
        vistos.append(LidoNoLote(QStringLiteral("outra"), [] { return QVariant(7); }).toInt());
    });
    EXPECT_EQ(vistos, (QList<int>{3, 7, 3, 7, 3, 7}));
    EXPECT_EQ(LidoNoLote(QStringLiteral("k"), ler).toInt(), 4);

    const TLeiturasDoLote proximo;
    EXPECT_THROW(LidoNoLote(QStringLiteral("k"), []() -> QVariant { throw EKoltErro(QStringLiteral("falhou")); }),
                 EKoltErro);
    EXPECT_EQ(LidoNoLote(QStringLiteral("k"), ler).toInt(), 5);
    EXPECT_EQ(LidoNoLote(QStringLiteral("k"), ler).toInt(), 5);
}

// The data set loop reads the same stop request between rows.
TEST(ExecucaoLoteDataSet, DefaultWhileParaQuandoPedido)
{
    TConjuntoDados conjunto(QStringLiteral("cdsParada"));
    conjunto.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("Id")));
    conjunto.CriarDados();
    for (int id = 1; id <= 10; ++id) {
        conjunto.Adicionar();
        conjunto.DefinirValor(QStringLiteral("ID"), id);
        conjunto.Gravar();
    }
    TProgressoLoteTeste progresso;
    progresso.pararApos = 3;
    int chamadas = 0;
    DefaultWhile(conjunto, QVariant(), &progresso, [&](const QVariant &) { return ++chamadas > 0; }, QString(), 0,
                 false);
    EXPECT_EQ(chamadas, 3);
    EXPECT_EQ(progresso.finais, 1);
    EXPECT_EQ(conjunto.Linha(), 0);
}
