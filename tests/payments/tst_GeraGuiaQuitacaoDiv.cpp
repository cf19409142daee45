/*
 * Builds settlement guides straight from debts and checks which debts are offered, which are
 * refused or blocked, and how the amounts are spread over accounts. Abrir loads the list for one
 * current debt, and Gerar then works on that list with the keys selected. Bad input and a guide
 * without movements end in ERecusa, while blocked debts make Gerar return -1 and leave the reasons
 * in Bloqueios. The tests share the fixture's parameters and formulas, and run once per test
 * server.
 */
#include "GuiaDividaTeste.h"

#include "FuncoesDatas.h"
#include "GeraGuiaQuitacaoDiv.h"

#include <gtest/gtest.h>

namespace {

class GeraGuiaQuitacaoDiv : public TesteGuiaDivida
{
protected:
    // Keeps the order of the list, so the comparisons below check the order of the debts as well
    // as their presence.
    static QList<int> Listadas(const TGeraGuiaQuitacaoDiv &geracao)
    {
        QList<int> dividas;
        for (const TDividaGuiaDiv &divida : geracao.Dividas())
            dividas.append(divida.RefDivida);
        return dividas;
    }
    // The refusal's message, empty when nothing was refused.
    static QString Recusa(const std::function<void()> &acao)
    {
        // Catches refusals only; an exception of another type goes on to the test framework and
        // fails the test instead of passing for a message.
        try {
            acao();
        } catch (const ERecusa &erro) {
            return erro.Mensagem();
        }
        return QString();
    }
};

// The list: the current debt's inscription, IPTU and BLQ together, its
// filing state only, unless the clerk may join debts in execution and
// DIVIEXEC allows; the inscription is bound (a quote in it is no SQL).
TEST_P(GeraGuiaQuitacaoDiv, DividasDaMesmaInscricao)
{
    const QString inscricao = QStringLiteral("94'1");
    const int iptu = Divida(inscricao, {{10, 0}});
    const int blq = Divida(inscricao, {{20, 0}}, QStringLiteral("BLQ"));
    const int executada = Divida(inscricao, {{30, 0}}, QStringLiteral("IPTU"), QStringLiteral("S"));
    // Another inscription, which must stay out of each list below.
    Divida(QStringLiteral("94.2"), {{40, 0}});
    const int zoc = Divida(inscricao, {{50, 0}}, QStringLiteral("ZOC"));

    TGeraGuiaQuitacaoDiv geracao;
    // The clerk's permission is given but DIVIEXEC is not yet S, so the debt in execution stays
    // out. Opening by the BLQ debt still lists the IPTU one first.
    geracao.Abrir(blq, true);
    EXPECT_EQ(Listadas(geracao), QList<int>({iptu, blq}));
    // A ZOC debt is not joined with the IPTU and BLQ debts, although the inscription is the same.
    geracao.Abrir(zoc, false);
    EXPECT_EQ(Listadas(geracao), QList<int>({zoc}));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("DIVIEXEC"), QStringLiteral("S"));
    // Now DIVIEXEC allows it but the clerk does not have the permission; the debt in execution
    // appears only when both hold, as in the next call.
    geracao.Abrir(iptu, false);
    EXPECT_EQ(Listadas(geracao), QList<int>({iptu, blq}));
    geracao.Abrir(iptu, true);
    EXPECT_EQ(Listadas(geracao), QList<int>({iptu, blq, executada}));
}

// The refusals before anything is written, and the blocks.
TEST_P(GeraGuiaQuitacaoDiv, RecusasEBloqueios)
{
    const QDate hoje = ServerToday();
    const int a = Divida(QStringLiteral("95.1"), {{10, 0}});
    const int b = Divida(QStringLiteral("95.1"), {{20, 0}});
    TGeraGuiaQuitacaoDiv geracao;
    geracao.Abrir(a, false);

    EXPECT_EQ(Recusa([&] { geracao.Gerar({a}, hoje.addDays(-1), 0); }),
              QStringLiteral("A Data não pode ser menor que ") + hoje.toString(QStringLiteral("dd/MM/yyyy")) + ".");
    EXPECT_EQ(Recusa([&] { geracao.Gerar({}, hoje, 0); }), QStringLiteral("Por favor, selecione ao menos uma dívida."));
    // No formula in the parameters and the choice cancelled: no movement.
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"), QStringLiteral("-1"));
    FormulaContas(1, 100);
    // Queued before the call, because the dialog is answered from this queue while Gerar is
    // running.
    FDialogos.escolhas.enqueue(-1);   // the clerk cancels the formula choice
    EXPECT_EQ(Recusa([&] { geracao.Gerar({a}, hoje, 0); }),
              QStringLiteral("Erro ao gerar guia, não foi encontrado nenhum movimento para a guia de quitação!"));

    FormulasPadrao();
    Penhorar(b, 12, 2024);
    Protestar(a);
    // Counted beforehand because the database may already hold guides; only the difference
    // matters.
    const int guiasAntes = Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS"));
    // Blocks are not an exception: the call returns -1, and Bloqueios gets one entry per blocked
    // debt in the order a, b. One reason differs from the other, protest for a and seizure for b.
    EXPECT_EQ(geracao.Gerar({a, b}, hoje, 0), -1);
    // Must end the test on another size, since the entries are read by index below.
    ASSERT_EQ(geracao.Bloqueios().size(), 2);
    EXPECT_EQ(geracao.Bloqueios().at(0).RefDivida, a);
    EXPECT_EQ(geracao.Bloqueios().at(0).Log, QStringLiteral("Dívida em protesto"));
    EXPECT_EQ(geracao.Bloqueios().at(1).Log,
              QStringLiteral("Dívida em penhora e bloqueada para geração de guia. Lote de Penhora: 12/2024"));
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS")), guiasAntes);
    // The list marks the seized debt.
    geracao.Abrir(a, false);
    // Index 1 is b, as the list gives the debts of the inscription in the order a, b. Abrir has to
    // be called again because the list was loaded before the seizure.
    EXPECT_TRUE(geracao.Dividas().at(1).BloqueadaPenhora);
    EXPECT_EQ(geracao.Dividas().at(1).LotePenhora, QStringLiteral("12/2024"));
}

// PRACOIND "N": every listed debt goes in; a traffic fine gives 5 % of its
// value to the fund's account, taken from the formula's value account.
TEST_P(GeraGuiaQuitacaoDiv, TodasAsDividasEFundoDeTransito)
{
    Parametro(QStringLiteral("KOLT"), QStringLiteral("PRACOIND"), QStringLiteral("N"));
    // The two arrays are paired by position: account 101 takes tax and fee, 102 interest, 103
    // correction and 104 the fine. The fund's share is therefore taken from 101.
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"),
              QString::number(Formula(1, {{QStringLiteral("I_CONTAS"), QStringLiteral("Array(101; 102; 103; 104)")},
                                          {QStringLiteral("I_CONTAS_VALOR"),
                                           QStringLiteral("Array(I_Valor_Imposto + I_Valor_Taxa; I_Juros; I_Correcao; "
                                                          "I_Multa)")}})));
    const int multa = Divida(QStringLiteral("96.1"), {{100, 0}}, QStringLiteral("WEXL"));
    Divida(QStringLiteral("96.1"), {{60, 0}}, QStringLiteral("WEXL"));
    const int responsavel = FDados->Pessoa(QStringLiteral("Responsável"));
    TGeraGuiaQuitacaoDiv geracao;
    geracao.Abrir(multa, false);
    // The empty selection, refused in RecusasEBloqueios, is accepted here because PRACOIND is N.
    const int guia = geracao.Gerar({}, ServerToday(), responsavel);
    ASSERT_GT(guia, 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1").arg(guia)), 2);
    // The detail of the debt of 100 keeps 95, that is, 100 less the 5 that go to the fund.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1 and "
                                           "REF_ORIGEM = %2")
                                .arg(guia)
                                .arg(multa)),
                     95.0);
    // Account 30 gets the shares of both debts in one sum: 5 from 100 and 3 from 60.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS_MOV where REF_LOTE = %1 and CONTA = 30")
                                .arg(guia)),
                     8.0);
    // What is left of 160 after the 8 of the fund, or 95 and 57 for the two debts.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS_MOV where REF_LOTE = %1 and CONTA = 101")
                                .arg(guia)),
                     152.0);
    EXPECT_EQ(Inteiro(QStringLiteral("select RESPONSAVEL_GUIA from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)),
              responsavel);
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeraGuiaQuitacaoDiv, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
