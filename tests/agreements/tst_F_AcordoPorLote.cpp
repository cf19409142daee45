// The batch agreement window offscreen on both servers: the debt mode over
// the canonical set and a debt of its own, pictured to the test pictures
// folder; a user without the right is refused before anything is written.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "DialogosEstritos.h"
#include "F_AcordoPorLote.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace {

// Drives the batch agreement window through its own widgets and then compares the messages shown
// and the database rows with what the run should leave. The fixture seeds a formula whose results
// are all zero, names it in a parameter and inscribes one debt, whose key the tests use to find it
// again. A helper puts the window in debt mode and answers the instalment question, so a click on
// the agreement button runs to its end unattended. The execution and instalment-dialog tests seed
// or pass in their own formulas and look at the settings handed on. Session date, environment
// variable and calculation users outlive a test, so teardown puts them back.
class JanelaAcordoPorLote : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // Info is shared by the whole process, so its date is kept here for TearDown to restore
        // before the next test.
        FData = Info.Data;
        Info.Data = ServerNow().date();
        // The folder is removed when this pointer is destroyed, so it has to be a member:
        // KOLT_DATA names it for as long as the test runs.
        FPasta = std::make_unique<QTemporaryDir>();
        qputenv("KOLT_DATA", FPasta->path().toUtf8());
        AtualizaGenerator(QStringLiteral("KOLT_CARNES_1"), QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("KOLT_PARCELAS_1"), QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        // The debts are updated by a formula that adds nothing.
        const int formula =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO"), {}).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, "
                                   "ATIVO) values (:C, 'KOLT', 'Zero', 2, '', 'KOLT_LDivida', 1)"),
                    {{QStringLiteral("C"), formula}});
        // Incremented before use, so the eight results are stored with ORDEM 1 to 8.
        int ordem = 0;
        for (const char *saida : {"P_MULTA", "P_JUROS", "P_CORRECAO", "P_CORRIGIDO", "P_JUROS_CONT", "P_GARE", "P_GRU",
                                  "P_HONORARIOS"}) {
            // Read again on each pass because the previous insert raised the maximum; coalesce
            // makes an empty table start at 1.
            const int item =
                ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA"), {}).toInt();
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                       "values (:I, :C, :O, :R, '0')"),
                        {{QStringLiteral("I"), item}, {QStringLiteral("C"), formula}, {QStringLiteral("O"), ++ordem},
                         {QStringLiteral("R"), QString::fromLatin1(saida)}});
        }
        // Removing the row first leaves FORMEXEC with a single value, the code of the formula just
        // inserted.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'FORMEXEC'"), {});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                                   "values ('KOLT', 'FORMEXEC', '', 'C', :V, 255)"),
                    {{QStringLiteral("V"), QString::number(formula)}});
        TDadosTeste dados(AliasPadrao);
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2019");
        divida.Inscricao = QStringLiteral("9300");
        divida.Devedor = dados.Pessoa(QStringLiteral("Contribuinte do Lote"));
        // The key is kept because the tests look for this debt in the window's list and read its
        // D012 after the click.
        FDivida = dados.Inscrever(divida, {{240, 0, QDate(2019, 3, 10)}}).Divida;
    }
    void TearDown() override
    {
        // A test may leave more than one user of the calculation behind, so it is released until
        // the count reaches zero.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        Info.Data = FData;
        qunsetenv("KOLT_DATA");
        TesteBancoDividas::TearDown();
    }

    // Lists only the debt of this test.
    void SoADivida(TF_AcordoPorLote &janela)
    {
        janela.rbDivida->click();
        janela.OpcoesDivida.DataInicial = QDate(2026, 3, 2);
        // Stands in for the clerk's answer: three instalments, no minimum value, and true to go
        // ahead. The due dates are worked out from DataInicial when the question is asked, so the
        // date set above is the one they start from.
        janela.PerguntarParcelas = [](TOpcoesAcordoLote &opcoes) {
            opcoes.MaxParcelas = 3;
            opcoes.ValorMinimo = 0;
            opcoes.Vencimentos = TAcordoPorLote::VencimentosParcelas(opcoes.DataInicial, 3);
            return true;
        };
    }

    // Queries the table on every call, so it shows what the run has written and not what the
    // window holds.
    QVariant D012() { return ValorUnicoSQL(AliasPadrao, QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), FDivida}}); }

    QDate FData;
    std::unique_ptr<QTemporaryDir> FPasta;
    int FDivida = 0;
    // Belongs to the fixture so that it is in place before a test creates its window and outlives
    // that window.
    TDialogosEstritos FDialogos{false};
};

TEST_P(JanelaAcordoPorLote, ModoDividaAtiva)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ACOLT")});
    TF_AcordoPorLote janela;
    janela.show();
    EXPECT_FALSE(janela.BT_Acordo->isEnabled());
    SoADivida(janela);
    // Copied before the run, since its size is the number the closing message must give: with 5
    // debts listed, "Acordos feitos: 5.".
    const QList<int> listadas = janela.DividasListadas();
    EXPECT_TRUE(listadas.contains(FDivida));
    EXPECT_TRUE(janela.BT_Acordo->isEnabled());
    // Each server has its own file name, so the second run does not overwrite the first one's
    // picture.
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("F_AcordoPorLote_pg.png")
                                                                     : QStringLiteral("F_AcordoPorLote.png")));

    // The canonical set's open debts are listed with it; none is blocked,
    // so each gets its carnê.
    janela.BT_Acordo->click();
    EXPECT_TRUE(FDialogos.alertas.isEmpty());
    EXPECT_GT(D012().toInt(), 0);
    // An ASSERT and not an EXPECT, because last() must not be called on an empty list.
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Fim de processamento"));
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Acordos feitos: %1.").arg(listadas.size()));
    EXPECT_FALSE(janela.BT_Acordo->isEnabled());
    janela.pcLog->grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("F_AcordoPorLote_log_pg.png")
                                                                            : QStringLiteral("F_AcordoPorLote_log.png")));
}

TEST_P(JanelaAcordoPorLote, SemDireitoNadaGrava)
{
    // A right other than the one the successful run holds: the debts can be listed, and the
    // refusal comes with the click.
    TAcessosTeste acessos({QStringLiteral("KOLT_PESQ_CADIV")});
    TF_AcordoPorLote janela;
    janela.show();
    SoADivida(janela);
    janela.BT_Acordo->click();
    // Null and 0 both mean that no carnê was given to the debt.
    EXPECT_TRUE(D012().isNull() || D012().toInt() == 0);
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Usuário sem permissão para gerar acordos em lote."));
}

// The execution settings: the payment forms the module fixes, the formula
// offered with its carnê type, the guide cancellation asked first, and the
// settings handed to the run as the clerk left them.
TEST_P(JanelaAcordoPorLote, ConfiguracaoExecucao)
{
    // Both parameters are stored before the window is created, as the widgets are expected to show
    // them as soon as execution mode is chosen.
    for (const auto &[parametro, valor] : {std::pair{"GAREPGTO", "2"}, std::pair{"NPARC_HO", "4"}}) {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), QString::fromLatin1(parametro)}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                                   "values ('KOLT', :P, '', 'C', :V, 255)"),
                    {{QStringLiteral("P"), QString::fromLatin1(parametro)}, {QStringLiteral("V"), QString::fromLatin1(valor)}});
    }
    // The formula inserted below refers to carnê type 93, which must exist to be offered in the
    // type list.
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_TIPO_CARNE (REFERENCIAL, DESCRICAO, USAR_PARAMETROS) "
                                            "values (93, 'Execução em lote', 'N')"), {});
    const int formula =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO"), {}).toInt();
    // With the other kind-4 formulas gone, the new one is the only candidate, so the current entry
    // of the list can be compared with its code.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_FORMULAS_DE_CALCULO where MODULO = 'KOLT' and TIPO = 4"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, "
                               "TIPO_CARNE, ATIVO) values (:C, 'KOLT', 'Acordo de execução', 4, '', 'KOLT_LDivida', 93, 1)"),
                {{QStringLiteral("C"), formula}});

    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ACOLT")});
    TF_AcordoPorLote janela;
    janela.show();
    janela.rbExecucao->click();
    EXPECT_TRUE(janela.btnConfig->isVisible());
    // GAREPGTO 2: the first instalment, fixed; its number does not count.
    EXPECT_EQ(janela.cbGarePagamento->currentText(), QStringLiteral("Incluir valor na primeira parcela do acordo"));
    EXPECT_FALSE(janela.cbGarePagamento->isEnabled());
    EXPECT_FALSE(janela.edParcelasGare->isEnabled());
    // No parameter fixes the form of payment for the fees, so both fields stay open; NPARC_HO only
    // supplies the 4.
    EXPECT_TRUE(janela.cbHonorariosPagamento->isEnabled());
    EXPECT_TRUE(janela.edParcelasHonorarios->isEnabled());
    EXPECT_EQ(janela.edParcelasHonorarios->value(), 4);
    // Index 2 is the apportioned form, read back below as fpRateio; it takes no number of
    // instalments, so that field goes off.
    janela.cbTramitacoesPagamento->setCurrentIndex(2);
    EXPECT_FALSE(janela.edParcelasTramitacoes->isEnabled());

    EXPECT_FALSE(janela.cbFormula->isEnabled());
    janela.cbx_Formulas->click();
    EXPECT_TRUE(janela.cbFormula->isEnabled());
    EXPECT_EQ(janela.cbFormula->currentData().toInt(), formula);
    // The 93 comes from the formula's TIPO_CARNE; the test never picks a type itself.
    EXPECT_EQ(janela.cbTipoCarne->currentData().toInt(), 93);
    janela.edProcesso->setText(QStringLiteral("123/2026"));
    janela.edValorMinimo->setValue(150);
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("F_AcordoPorLote_execucao_pg.png")
                                                                     : QStringLiteral("F_AcordoPorLote_execucao.png")));
    TConfigAcordoExecucao config = janela.ConfigExecucao();
    EXPECT_EQ(config.Formula, formula);
    EXPECT_EQ(config.TipoCarne, 93);
    EXPECT_EQ(config.GarePagamento, TFormaPagamento::fpParcela);
    EXPECT_EQ(config.TramitacoesPagamento, TFormaPagamento::fpRateio);
    // Never touched by the test, so this is the form the window starts with.
    EXPECT_EQ(config.HonorariosPagamento, TFormaPagamento::fpCarne);
    EXPECT_EQ(config.ParcelasHonorarios, 4);
    // Unticked, no formula goes to the run.
    janela.cbx_Formulas->click();
    EXPECT_FALSE(janela.cbFormula->isEnabled());
    EXPECT_EQ(janela.ConfigExecucao().Formula, -1);

    // The guides' cancellation is kept only when the clerk confirms.
    FDialogos.respostas.enqueue(false);
    // The question is asked during the click, so its answer has to be queued beforehand.
    janela.ckCancelarGuias->click();
    EXPECT_FALSE(janela.ckCancelarGuias->isChecked());
    // The refusal left the box unticked, so this click tries to tick it again and brings the
    // question back.
    FDialogos.respostas.enqueue(true);
    janela.ckCancelarGuias->click();
    EXPECT_TRUE(janela.ckCancelarGuias->isChecked());

    // A refused setting is told and nothing runs.
    janela.edMinParcelas->setValue(0);
    // Called directly, so the check on the settings is reached whether or not the button is
    // enabled.
    janela.BT_AcordoClick();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto,
              QStringLiteral("Mínimo de parcelas para o acordo deve ser maior ou igual a 1 (Um)."));
    // An empty log shows that the run stopped before any debt was handled.
    EXPECT_TRUE(janela.mmOcorrencias->toPlainText().isEmpty());
}

// The instalment dialog hands the chosen agreement formula and carnê type on.
TEST_P(JanelaAcordoPorLote, ParcelasComFormula)
{
    TOpcoesAcordoLote base;
    base.MaxParcelas = 2;
    base.DataInicial = QDate(2026, 3, 2);
    // Each formula carries its code, its name and its carnê type: 71 brings type 5, while 72
    // brings 0, meaning none of its own.
    TF_Acordo_InfoParcelas dialogo(base, {{71, QStringLiteral("Acordo"), 5}, {72, QStringLiteral("Outra"), 0}},
                                   {{5, QStringLiteral("Cinco"), 0}}, nullptr);
    dialogo.cbx_Formulas->click();
    EXPECT_EQ(dialogo.cbTipoCarne->currentData().toInt(), 5);
    dialogo.cbFormula->setCurrentIndex(1);
    EXPECT_EQ(dialogo.cbTipoCarne->currentData().toInt(), 0);
    // Going back to the first formula must bring type 5 back too, as the options read below expect
    // 71 with 5.
    dialogo.cbFormula->setCurrentIndex(0);
    dialogo.btnGerar->click();
    const TOpcoesAcordoLote opcoes = dialogo.Opcoes(base);
    EXPECT_EQ(opcoes.Formula, 71);
    EXPECT_EQ(opcoes.TipoCarne, 5);
    // Two due dates, one for each instalment of the MaxParcelas given in the base options.
    EXPECT_EQ(opcoes.Vencimentos.size(), 2);
}

// Runs every test of the fixture once per server in the list, with the server's name in the test
// name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaAcordoPorLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
