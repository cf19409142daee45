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
// gives up on purpose; what was done stays done, the item that gave up is
// undone, and no further item starts.
TEST_P(ExecucaoLote, ParaEntreItensEGuardaOQueFez)
{
    struct Caso
    {
        const char *nome;
        int pararApos;       // items done before the stop button; -1: never
        int abandonaNo;      // the item that throws EAbortado; -1: none
        QList<int> gravados;
        int concluidos;
    };
    const Caso casos[] = {
        {"parada pedida na barra", 2, -1, {1, 2}, 2},
        {"item abandonado pelo atendente", -1, 2, {1, 2}, 2},
        {"parada antes do primeiro item", 0, -1, {}, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from TX_LOTE where ID <> 100"));
        TProgressoLoteTeste progresso;
        progresso.pararApos = c.pararApos;
        TExecucaoLote lote(AliasPadrao, &progresso);
        QList<int> iniciados;
        const TResultadoLote resultado =
            lote.Executar(6, QStringLiteral("Emitindo"), loteNome, [&](int indice) {
                iniciados << indice;
                Gravar(indice + 1);
                if (indice == c.abandonaNo)
                    throw EAbortado(QStringLiteral("O atendente cancelou."));
            });
        EXPECT_TRUE(resultado.Interrompido);
        EXPECT_EQ(resultado.Concluidos, c.concluidos);
        EXPECT_EQ(resultado.Recusados, 0);
        EXPECT_EQ(Gravados(), c.gravados);
        EXPECT_EQ(iniciados.size(), c.abandonaNo >= 0 ? c.abandonaNo + 1 : c.pararApos);
        EXPECT_EQ(progresso.finais, 1);
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    }
}

// A lost connection is no refusal of one item: the run ends there and the
// caller hears of it; the bar is hidden all the same.
TEST_P(ExecucaoLote, ConexaoPerdidaEncerraOLote)
{
    TProgressoLoteTeste progresso;
    TExecucaoLote lote(AliasPadrao, &progresso);
    int chamadas = 0;
    EXPECT_THROW(lote.Executar(4, QStringLiteral("Emitindo"), loteNome,
                               [&](int indice) {
                                   ++chamadas;
                                   Gravar(indice + 1);
                                   if (indice == 1)
                                       throw EBancoDados(EBancoDados::TTipo::ConexaoPerdida,
                                                         QStringLiteral("A conexão caiu."), QString(), QString());
                               }),
                 EBancoDados);
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(progresso.finais, 1);
    EXPECT_EQ(Gravados(), QList<int>{1});
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
}

// The log reaches the clerk in the alert window, one row per refused item;
// a run without refusals shows nothing.
TEST_P(ExecucaoLote, RecusasNaJanelaDeAlerta)
{
    TDialogosTeste dialogos;
    TExecucaoLote lote(AliasPadrao, nullptr);
    lote.Executar(2, QString(), loteNome, [](int indice) { Gravar(indice + 1); });
    lote.MostrarRecusas(QStringLiteral("Atualização de Parcelas"));
    EXPECT_TRUE(dialogos.alertas.isEmpty());

    Banco().Executar(QStringLiteral("delete from TX_LOTE where ID <> 100"));
    lote.Executar(5, QString(), loteNome, TrabalhoComRecusas);
    lote.MostrarRecusas(QStringLiteral("Atualização de Parcelas"));
    ASSERT_EQ(dialogos.alertas.size(), 1);
    const TDialogosTeste::TAlerta &alerta = dialogos.alertas.first();
    EXPECT_EQ(alerta.titulo, QStringLiteral("Atualização de Parcelas"));
    EXPECT_EQ(alerta.aviso, QStringLiteral("2 itens não foram processados."));
    ASSERT_EQ(alerta.linhas.size(), 2);
    EXPECT_EQ(alerta.linhas[1], (QVariantList{QStringLiteral("Parcela 4"), QStringLiteral("Parcela já paga.")}));
}

INSTANTIATE_TEST_SUITE_P(Servidores, ExecucaoLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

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
