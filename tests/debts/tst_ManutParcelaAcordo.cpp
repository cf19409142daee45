/*
 * Checks the due-date and settlement rules of agreement instalments at two levels: plain functions
 * for the month arithmetic and the result messages, and database functions run against a carnê
 * that SetUp builds for each test. The test bodies call the function under test and, where dates
 * may move, read the whole series back from the database to see which instalments changed. Info is
 * global state, so the fixture saves it before changing the user code and puts it back in
 * TearDown. The TEST_P cases run once for each entry of ServidoresDeTeste().
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "ManutParcelaAcordo.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace {

// The pure month arithmetic of the due-date shift.
TEST(VencimentoDeslocado, MesesEDiaLimitado)
{
    // One shift: vencimento is the date to move, inicial and novo are the old and new dates of the
    // instalment that was edited. The number of months comes from inicial to novo, while the day
    // comes from novo alone, so 30 September becomes 31 October, not 30 October.
    struct TCaso
    {
        QDate vencimento, inicial, novo, esperado;
    };
    const QList<TCaso> casos = {
        // instalment 3 moves from 31 July to 31 August: later ones one month on, day 31 clamped
        {QDate(2024, 8, 31), QDate(2024, 7, 31), QDate(2024, 8, 31), QDate(2024, 9, 30)},
        {QDate(2024, 9, 30), QDate(2024, 7, 31), QDate(2024, 8, 31), QDate(2024, 10, 31)},
        {QDate(2025, 1, 31), QDate(2024, 7, 31), QDate(2024, 8, 31), QDate(2025, 2, 28)},
        // a move inside the month keeps the month and changes the day
        {QDate(2024, 9, 10), QDate(2024, 7, 10), QDate(2024, 7, 20), QDate(2024, 9, 20)},
        // backwards across a year
        {QDate(2025, 1, 15), QDate(2024, 12, 15), QDate(2024, 11, 5), QDate(2024, 12, 5)},
    };
    // The due date streamed into the failure text tells which row failed, since EXPECT_EQ lets the
    // loop go on.
    for (const TCaso &caso : casos)
        EXPECT_EQ(VencimentoDeslocado(caso.vencimento, caso.inicial, caso.novo), caso.esperado)
            << caso.vencimento.toString(Qt::ISODate).toStdString();
}

TEST(MensagemGrupo, SucessoEFalhas)
{
    // The first argument is the total and the second the failures; the text gives the difference,
    // so 5 and 2 read as 3 changed. The flag switches the wording from change to settlement.
    EXPECT_EQ(MensagemGrupo(4, 0, false), QStringLiteral("Alteração efetuada com sucesso"));
    EXPECT_EQ(MensagemGrupo(5, 2, false), QStringLiteral("Alteração efetuada para 3\rErro na alteração de 2 parcelas"));
    EXPECT_EQ(MensagemGrupo(3, 0, true), QStringLiteral("Baixa efetuada com sucesso"));
    EXPECT_EQ(MensagemGrupo(3, 1, true), QStringLiteral("Baixa efetuada para 2\rErro na baixa de 1 parcelas"));
}

// An agreement carnê of five monthly instalments of 100.00, the fourth one
// 80.00, and a paid one at the end that never moves.
class ManutParcelaAcordo : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Copied before the user code changes, so TearDown can restore the earlier state.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        TDadosTeste dados(AliasPadrao);
        TTransacao transacao(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Status = 2;
        FCarne = dados.Carne(carne);
        const QList<QDate> vencimentos = {QDate(2024, 5, 31), QDate(2024, 6, 30), QDate(2024, 7, 31), QDate(2024, 8, 31),
                                          QDate(2024, 9, 30)};
        // The index gives the instalment number less one, so i == 3 is instalment 4, the one of
        // 80.00.
        for (int i = 0; i < vencimentos.size(); ++i)
            FParcelas << dados.Parcela(QStringLiteral("KOLT"), FCarne, i + 1, vencimentos[i], i == 3 ? 80.00 : 100.00, 0);
        FPaga = dados.Parcela(QStringLiteral("KOLT"), FCarne, 6, QDate(2024, 10, 31), 100.00, 4);

        // The rule of this module's instalments: 2 % fine and 1 % interest once late.
        const int regra = dados.Regra(QDate(2020, 1, 1));
        // On a value of 100.00 the two expressions give 2.00 and 1.00, the 103.00 expected in
        // ValorInicialDaBaixa.
        dados.ExpressaoRegra(regra, 1, QStringLiteral("02"), 0, 1, 99999, QStringLiteral("VALOR * 0.02"));
        dados.ExpressaoRegra(regra, 2, QStringLiteral("03"), 0, 1, 99999, QStringLiteral("VALOR * 0.01"));
        transacao.Confirmar();
        Banco().Executar(QStringLiteral("update ZEQ_TRIBUTOS set REF_REGRA = %1 where TRIBUTO = '00'").arg(regra));
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // The time part is dropped so that the result compares directly with a QDate.
    QDate Vencimento(int parcela)
    {
        return Banco().Valor(QStringLiteral("select vencimento from kolt_parcelas where referencial = %1").arg(parcela)).toDateTime().date();
    }
    // Follows the order of FParcelas, so position 0 is instalment 1; the paid instalment is not in
    // the list.
    QList<QDate> Vencimentos()
    {
        QList<QDate> datas;
        for (int p : FParcelas)
            datas << Vencimento(p);
        return datas;
    }

    int FCarne = 0;
    QList<int> FParcelas;
    int FPaga = 0;
    TInfo FInfo;
};

TEST_P(ManutParcelaAcordo, ReplicarMoveAsPosterioresEmAbertoPeloMes)
{
    // July to August is one month: instalment 4 goes from 31 August to 30 September and instalment
    // 5 from 30 September to 31 October. Instalments 1 and 2 come earlier and stay.
    AlterarVencimentos(FCarne, 3, QDate(2024, 7, 31), QDate(2024, 8, 31), true);
    EXPECT_EQ(Vencimentos(), (QList<QDate>{QDate(2024, 5, 31), QDate(2024, 6, 30), QDate(2024, 8, 31), QDate(2024, 9, 30),
                                           QDate(2024, 10, 31)}));
    EXPECT_EQ(Vencimento(FPaga), QDate(2024, 10, 31)) << "a paid instalment keeps its due date";
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%outras parcelas%'")).toInt(), 1);
}

TEST_P(ManutParcelaAcordo, SemReplicarSoAParcelaEAntesDaPosterior)
{
    // on the next instalment's date: refused, nothing moves
    const QList<QDate> antes = Vencimentos();
    try {
        // 31 August equals the date of instalment 4, so this pins the boundary: equal is already
        // too late when nothing is replicated.
        AlterarVencimentos(FCarne, 3, QDate(2024, 7, 31), QDate(2024, 8, 31), false);
        FAIL() << "a date on the next instalment's must be refused";
    } catch (const EKoltErro &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("A Data do Vencimento não pode ser maior ou igual ao da Parcela posterior")));
    }
    EXPECT_EQ(Vencimentos(), antes);

    // 15 August lies before instalment 4, so the change is accepted and only instalment 3 moves.
    AlterarVencimentos(FCarne, 3, QDate(2024, 7, 31), QDate(2024, 8, 15), false);
    EXPECT_EQ(Vencimentos(), (QList<QDate>{QDate(2024, 5, 31), QDate(2024, 6, 30), QDate(2024, 8, 15), QDate(2024, 8, 31),
                                           QDate(2024, 9, 30)}));
}

TEST_P(ManutParcelaAcordo, VencimentoAceitoAposAnterior)
{
    // The arguments are the carnê, the instalment number, its present date and the proposed one.
    // The last check uses 1 July, one day after instalment 2, the earliest date that can pass.
    EXPECT_TRUE(VencimentoAceito(FCarne, 1, QDate(2024, 5, 31), QDate(2024, 4, 1))) << "the first may go anywhere";
    EXPECT_FALSE(VencimentoAceito(FCarne, 3, QDate(2024, 7, 31), QDate(2024, 7, 31))) << "unchanged";
    EXPECT_FALSE(VencimentoAceito(FCarne, 3, QDate(2024, 7, 31), QDate(2024, 6, 30))) << "on the previous one";
    EXPECT_TRUE(VencimentoAceito(FCarne, 3, QDate(2024, 7, 31), QDate(2024, 7, 1)));
}

TEST_P(ManutParcelaAcordo, ValorInicialDaBaixa)
{
    // late: value + fine + interest at the date; on time: the value
    EXPECT_DOUBLE_EQ(ValorInicialBaixa(FParcelas[0], QDate(2024, 6, 10)), 103.00);
    // Payment on the due date itself still counts as on time.
    EXPECT_DOUBLE_EQ(ValorInicialBaixa(FParcelas[0], QDate(2024, 5, 31)), 100.00);
    // FParcelas[3] is the instalment of 80.00; the other two are worth 100.00.
    EXPECT_DOUBLE_EQ(MenorValorParcelas({FParcelas[0], FParcelas[3], FParcelas[4]}), 80.00);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ManutParcelaAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
