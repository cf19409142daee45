/*
 * Tests the window that recalculates instalment values, TfrmAtualizacaoMonetariaParcelas, over a
 * single instalment of 100. The window works in steps: btnOK loads the instalments, btnCalcular
 * computes the new values in memory, and btnAplicar writes them to the database with a history
 * entry. A finished calculation blocks another one until it is applied. The first test covers
 * rounding and that block, the second the value limits and the writing.
 */
#include "frmAtualizacaoMonetariaParcelas.h"

#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Info.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class AtualizacaoMonetariaJanela : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (!TemQApplication())
            GTEST_SKIP() << "needs a QApplication";
        FInfo = Info;
        Info.Codigo_Usuario = 1;   // the history refers to a user of the register
        // The records are built from the top down, since each needs the one before: the debt's key
        // goes into the carnet, and the carnet's key into the instalment.
        TDadosTeste dados(AliasPadrao);
        dados.Tributo(QStringLiteral("77"), QStringLiteral("KOLT"), QStringLiteral("ACORDO TESTE"), 0);
        TDividaTeste divida;
        divida.Inscricao = QStringLiteral("INSC-JAN");
        const int debito = dados.Divida(divida, 100);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Dados = debito;
        carne.Tributo = QStringLiteral("77");
        carne.Competencia = QStringLiteral("2021");
        carne.Status = 1;
        const int c = dados.Carne(carne);
        Parcela = dados.Parcela(QStringLiteral("KOLT"), c, 1, QDate(2024, 2, 1), 100, 0);
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }

    TInfo FInfo;
    // Key of the instalment made in SetUp, used to read its value and its history straight from
    // the database.
    int Parcela = 0;
};

// Values whose binary product lies a hair off the decimal one are rounded
// on the decimal value, through the window's own controls; a second
// "&Calcular" is refused; the preview shows the result.
TEST_P(AtualizacaoMonetariaJanela, ArredondamentoPelaJanela)
{
    struct Caso
    {
        const char *nome;
        double indice;
        bool aMaior;
        double esperado;
    };
    // Both cases start from 100. In binary, 100 x 1.1 gives 110.00000000000001, which rounding up
    // to cents would turn into 110.01; 100 x 1.15 gives 114.99999999999999, which cutting to cents
    // would turn into 114.99.
    const Caso casos[] = {{"indice 1,1 a maior", 1.1, true, 110.00}, {"indice 1,15 nenhum", 1.15, false, 115.00}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets a fresh window because a window that has calculated refuses to do so
        // again. Nothing is applied here, so the second case also finds the instalment at 100.
        TDialogosTeste dialogos;
        TfrmAtualizacaoMonetariaParcelas janela;
        janela.show();
        janela.btnOK->click();
        ASSERT_EQ(janela.Atualizacao().Parcelas().rowCount(), 1);
        if (c.aMaior) {
            // Brings the adjustment page to the front so that the picture shows it; the controls
            // below are set without it in the other case.
            janela.pgcPrincipal->setCurrentIndex(1);
            janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("atualizacao_monetaria_reajuste_pg.png")
                                                                             : QStringLiteral("atualizacao_monetaria_reajuste_fb.png")));
        }
        janela.edtIndiceMultiplicador->setValue(c.indice);
        (c.aMaior ? janela.rdbAMaior : janela.rdbNenhum)->setChecked(true);
        janela.btnCalcular->click();
        // A successful calculation moves the window to its result page by itself.
        EXPECT_EQ(janela.pgcPrincipal->currentIndex(), 2);
        EXPECT_DOUBLE_EQ(janela.Atualizacao().Parcelas().Valor(QStringLiteral("Valor_Atualizado")).toDouble(), c.esperado);
        janela.btnCalcular->click();
        // A fatal assertion, because last() in the next check must not be called on an empty list.
        ASSERT_FALSE(dialogos.mensagens.isEmpty());
        EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Processamento de cálculo já executado"));
        if (c.aMaior)
            janela.grab().save(QDir(PastaImagensTeste())
                                   .filePath(Postgres() ? QStringLiteral("atualizacao_monetaria_pg.png")
                                                        : QStringLiteral("atualizacao_monetaria_fb.png")));
    }
}

// Limits refused together with the other checks; applying writes the value
// and clears the calculation.
TEST_P(AtualizacaoMonetariaJanela, LimitesEAplicar)
{
    TDialogosTeste dialogos;
    TfrmAtualizacaoMonetariaParcelas janela;
    janela.show();
    janela.btnOK->click();
    // The maximum keeps its opening value, which is below 50, so the two limits contradict each
    // other and the calculation is refused.
    janela.edtValorMinimo->setValue(50);
    janela.btnCalcular->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("O valor mínimo não pode ser superior ao valor máximo"));
    EXPECT_FALSE(janela.Atualizacao().Calculado());

    // The limits are now 50 to 80. The multiplier was left at 1, so the result would be 100, and
    // the maximum brings it down to 80.
    janela.edtValorMaximo->setValue(80);
    janela.btnCalcular->click();
    ASSERT_TRUE(janela.Atualizacao().Calculado());
    EXPECT_DOUBLE_EQ(janela.Atualizacao().Parcelas().Valor(QStringLiteral("Valor_Atualizado")).toDouble(), 80);
    janela.btnAplicar->click();
    // The earlier refusal is still in the list, so the last message is the one to look at.
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Processamento de atualização dos valores terminado com êxito!"));
    // Read from the table itself, since the window's own list already showed 80 before anything
    // was written.
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VALOR from KOLT_PARCELAS where REFERENCIAL = %1").arg(Parcela)).toDouble(), 80);
    // Only the start of the expression is compared. It records the multiplier with four decimals
    // and a decimal comma.
    EXPECT_TRUE(Banco()
                    .Valor(QStringLiteral("select EXPRESSAO from ZEQ_CORRECAO_PARCELA_HIST where IDPARCELA = %1").arg(Parcela))
                    .toString()
                    .startsWith(QStringLiteral("Calculado = Sobre a parcela atual; Valor utilizado = Atual; Índice Multiplicador = 1,0000")));
    // Applying ends the calculated state and gives the button its caption back, so the window can
    // calculate again.
    EXPECT_FALSE(janela.Atualizacao().Calculado());
    EXPECT_EQ(janela.btnCalcular->text(), QStringLiteral("&Calcular"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, AtualizacaoMonetariaJanela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
