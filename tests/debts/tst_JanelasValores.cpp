// The value windows of the debt register offscreen, over the canonical set
// with a debt of this test: each one is drawn to the test pictures folder
// and its main path driven through its widgets.

#include "AmbienteTeste.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "F_PegarParcelas.h"
#include "FrameDetalhesDivida.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "ValoresDividaTeste.h"
#include "frmAditamentos.h"
#include "F_Historico_Padrao.h"
#include "frmDeducao.h"
#include "frmDeducaoDivida.h"
#include "frmDescontos.h"
#include "frmDetalheAditamento.h"
#include "frmLocalizarCarne.h"
#include "frmRetornaParcelaOrigem.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Works on windows built inside the tests, whose handlers are called directly or reached by
// clicking their buttons. Questions take their answers from the queues of Dialogo(), so a test
// puts the answer there before the call that asks, and reads the notices afterwards from its
// mensagens list.
class JanelasValores : public TesteValoresDivida
{
protected:
    void SetUp() override
    {
        TesteValoresDivida::SetUp();
        // Set after the base set-up, so this value is the one in force when the test body starts.
        Dialogo().Estrito = false;   // the windows show their notices
    }
    // Shows the window before grabbing it, and leaves it shown: the visibility check at the end of
    // the Descontos test relies on that. The result of save is not looked at, so a picture that
    // cannot be written does not fail a test.
    void Foto(QWidget &janela, const QString &nome)
    {
        janela.show();
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
    }
    int Linhas(const QString &sql) { return Inteiro(sql); }
};

// The details tab: the list with its footers; an active and an inactive
// detail selected together clear the selection with the warning.
TEST_P(JanelasValores, AbaDetalhes)
{
    // Qt widgets cannot be built without a QApplication, so the test has to end here, before the
    // first window, when there is none.
    ASSERT_TRUE(TemQApplication());
    // Each pair is one instalment, and its two parts add up to its total: 100.00, 50.00 and 30.00
    // here.
    const TInscricaoTeste d = Divida({{80.00, 20.00}, {40.00, 10.00}, {30.00, 0}});
    // Makes the third instalment's detail the inactive one, which is why the list first shows 2
    // rows and then 3 once the inactive ones are ticked.
    Banco().Executar(QStringLiteral("update KOLT_DETALHE set STATUS = 1 where REF_PARCELA = %1").arg(d.Parcelas[2]));
    TFrameDetalhesDivida aba;
    aba.resize(1100, 360);
    aba.MostrarDivida(d.Divida);
    EXPECT_EQ(aba.grdDetalhes->model()->rowCount(), 2);
    EXPECT_FALSE(aba.grdDetalhes->TextoRodape(QStringLiteral("VALOR_IMPOSTO")).isEmpty());
    EXPECT_TRUE(aba.btnNovo->isEnabled());
    Foto(aba, QStringLiteral("FrameDetalhesDivida"));

    aba.chkInativos->setChecked(true);
    ASSERT_EQ(aba.grdDetalhes->model()->rowCount(), 3);
    auto *selecao = aba.grdDetalhes->selectionModel();
    // Select adds to the selection without clearing it, so row 0 (active) and row 2 (inactive) end
    // up selected together. That mix is what sets off the warning.
    selecao->select(aba.grdDetalhes->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selecao->select(aba.grdDetalhes->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(aba.ParcelasSelecionadas().isEmpty());
    ASSERT_FALSE(Dialogo().mensagens.isEmpty());
    EXPECT_EQ(Dialogo().mensagens.last().texto, QStringLiteral("Selecione detalhes de status igual"));

    // An entry left open asks before the register closes; Cancelar keeps it.
    aba.btnNovoClick();
    EXPECT_TRUE(aba.EmEdicao());
    EXPECT_FALSE(aba.btnSalvar->isEnabled());   // no instalment picked yet
    // The same open entry is asked about twice. Cancelar makes the method answer false, and the
    // entry stays for the second question; Não makes it answer true and drops the entry.
    Dialogo().botoes.enqueue(IDialogos::mrCancelar);
    EXPECT_FALSE(aba.ConfirmarAlteracoesPendentes());
    Dialogo().botoes.enqueue(IDialogos::mrNao);
    EXPECT_TRUE(aba.ConfirmarAlteracoesPendentes());
    EXPECT_FALSE(aba.EmEdicao());
}

// A discount of 10.00 given through the window to two instalments; closing
// with an entry open asks first.
TEST_P(JanelasValores, Descontos)
{
    ASSERT_TRUE(TemQApplication());
    const TInscricaoTeste d = Divida({{80.00, 20.00}, {40.00, 10.00}});
    TfrmDescontos janela(false, true, d.Parcelas, {d.Divida});
    // The limit is the smaller of the two instalment totals: 80 + 20 = 100 and 40 + 10 = 50, so
    // 50.00.
    EXPECT_DOUBLE_EQ(janela.VlMaximo(), 50.00);
    // This yes answers the question asked when a new entry starts. The entry must be open before
    // the fields below are filled, hence the ASSERT after the click.
    Dialogo().respostas.enqueue(true);
    janela.btnNovoClick();
    ASSERT_TRUE(janela.EmEdicao());
    janela.edValor->setValue(10);
    janela.edProcesso->setText(QStringLiteral("15"));
    janela.edAno->setText(QStringLiteral("2024"));
    // "Modelo" puts the chosen standard history text in the note.
    Banco().Executar(QStringLiteral("insert into ZEQ_HISTORICO_PADRAO (RESUMO, HISTORICO_PADRAO, MODULO) "
                                    "values ('Desconto legal', 'Desconto concedido pela lei 10/2024', 'KOLT')"));
    // Earlier text is put in the note so that the check after the click can tell replacing from
    // appending: only the model's text may be left.
    janela.mmObs->setPlainText(QStringLiteral("texto anterior"));
    // The handler is registered before the click that opens the window, because the note is
    // checked as soon as that click returns. The ASSERT inside it leaves the handler alone, not
    // the whole test.
    QuandoAbrir<TF_Historico_Padrao>([](TF_Historico_Padrao *modelos) {
        ASSERT_EQ(modelos->lstResumos->count(), 1);
        modelos->lstResumos->setCurrentRow(0);
        modelos->btTransferirClick();
    });
    janela.btnModelo->click();
    EXPECT_EQ(janela.mmObs->toPlainText(), QStringLiteral("Desconto concedido pela lei 10/2024"));
    Foto(janela, QStringLiteral("frmDescontos"));
    janela.btnSalvarClick();
    EXPECT_FALSE(janela.EmEdicao());
    EXPECT_FALSE(janela.btnModelo->isEnabled());
    // The value is given in full to each instalment and not shared out: 10.00 over two instalments
    // makes two rows of 10.
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from KOLT_DETALHE_DESCONTO where REF_LDIVIDA = %1 and VALOR = 10").arg(d.Divida)), 2);
    janela.pcDescontos->setCurrentIndex(1);
    Foto(janela, QStringLiteral("frmDescontos_lista"));

    Dialogo().respostas.enqueue(true);
    janela.btnNovoClick();
    // Cancelar answers the question asked on closing, so the window must still be visible with its
    // entry open.
    Dialogo().botoes.enqueue(IDialogos::mrCancelar);
    janela.btnFechar->click();   // hidden while editing: Esc closes instead
    janela.close();
    EXPECT_TRUE(janela.EmEdicao());
    EXPECT_TRUE(janela.isVisible());
}

// One amendment through the single window; the several window keeps only
// digits in the process and spreads a value over the instalments.
TEST_P(JanelasValores, Aditamentos)
{
    ASSERT_TRUE(TemQApplication());
    const TInscricaoTeste d = Divida({{80.00, 20.00}, {40.00, 10.00}, {30.00, 0}, {30.00, 0}});
    {
        // The window is given 100 as the instalment's value, which is 80 + 20. After an amendment
        // of 20 is saved, the balance label must read 120,00. The braces destroy this window
        // before the next one opens.
        TfrmDetalheAditamento janela(d.Divida, d.Parcelas[0], 1, 100, true, QStringLiteral("IPTU"));
        janela.btnNovoClick();
        janela.edProcesso->setText(QStringLiteral("77"));
        janela.edAno->setText(QStringLiteral("2024"));
        janela.edValor->setValue(20);
        Foto(janela, QStringLiteral("frmDetalheAditamento"));
        EXPECT_TRUE(janela.btnSalvarClick());
        EXPECT_TRUE(janela.Alterou());
        EXPECT_EQ(janela.lbSaldo->text(), QStringLiteral("R$ 120,00"));
    }
    {
        // Each text holds an instalment key, its value with a decimal comma and its number, parted
        // by semicolons. The values are again the sums of the pairs above, such as 40 + 10 = 50,00
        // for the second.
        TfrmAditamentos janela(d.Divida, TAditamentos::LerParcelas({QStringLiteral("%1;100,00;1").arg(d.Parcelas[0]),
                                                                    QStringLiteral("%1;50,00;2").arg(d.Parcelas[1]),
                                                                    QStringLiteral("%1;30,00;3").arg(d.Parcelas[2]),
                                                                    QStringLiteral("%1;30,00;4").arg(d.Parcelas[3])}));
        Foto(janela, QStringLiteral("frmAditamentos"));
        janela.edProcesso->setFocus();
        // Entered through Digitar and not setText, since the field's reaction to typing is what is
        // tested here: the letter in 12a3 is dropped and 123 remains.
        Digitar(janela.edProcesso, QStringLiteral("12a3"));
        EXPECT_EQ(janela.edProcesso->text(), QStringLiteral("123"));
        janela.edValorDividir->setValue(100);
        // The value is divided evenly over the four instalments: 100 / 4 = 25.00.
        janela.Dividir();
        EXPECT_DOUBLE_EQ(janela.edValorParcela->value(), 25.00);
        // No year: the window refuses and stays.
        EXPECT_FALSE(janela.btnOKClick());
        EXPECT_EQ(Dialogo().mensagens.last().texto, QStringLiteral("Favor preencher Nº do Processo, Ano e Valor / Porcentagem."));
    }
}

// The deduction windows draw their lists; a simple deduction typed by hand
// is written after the process.
TEST_P(JanelasValores, Deducoes)
{
    ASSERT_TRUE(TemQApplication());
    const TInscricaoTeste d = Divida({{80.00, 20.00}});
    {
        TfrmDeducao janela(QStringLiteral("55.001"), 1, d.Divida, true);
        janela.btnNovaClick();
        janela.edParcela->setValue(1);
        MostrarDataNoCampo(janela.edVencimento, QDate(2020, 3, 10));
        janela.edValor->setValue(40);
        janela.edProcesso->setText(QStringLiteral("9/2024"));
        Foto(janela, QStringLiteral("frmDeducao"));
        // The process has to be set to accept before the confirmation, because the deduction is
        // written after it.
        Processo().Aceitar();
        EXPECT_TRUE(janela.btnConfirmarClick());
        // This entry was typed by hand and no instalment was located, so the row carries a null
        // ID_PARCELA. The next test covers the case where the key is filled.
        EXPECT_EQ(Linhas(QStringLiteral("select count(*) from KOLT_DEDUCOES where ID_DIVIDA = %1 and ID_PARCELA is null").arg(d.Divida)), 1);
        EXPECT_FALSE(janela.EmEdicao());
    }
    // The register refuses the simple deduction without a deduction formula.
    Parametro(QStringLiteral("FORMDED"), QStringLiteral("0"));
    // With the formula parameter at 0 the call returns false and leaves its reason as the last
    // message. It is static, so no frame has to exist.
    EXPECT_FALSE(TFrameDetalhesDivida::DeducaoSimples(nullptr, d.Divida));
    ASSERT_FALSE(Dialogo().mensagens.isEmpty());
    EXPECT_EQ(Dialogo().mensagens.last().texto,
              QStringLiteral("Para usar esta opção, é necessário cadastrar\r\no código da fórmula, em Parâmetros!"));
    {
        TfrmDeducaoDivida janela(d.Divida);
        janela.btnNovoClick();
        EXPECT_FALSE(janela.btnSalvar->isEnabled());
        Foto(janela, QStringLiteral("frmDeducaoDivida"));
    }
}

// The "Ref. Parcela:" button finds a paid instalment through the carnês of
// the property and fills the entry with it; the deduction keeps its key.
TEST_P(JanelasValores, DeducaoPelaParcelaLocalizada)
{
    ASSERT_TRUE(TemQApplication());
    const TInscricaoTeste d = Divida({{80.00, 20.00}});
    TDadosTeste dados(AliasPadrao);
    const int imovel = Inteiro(QStringLiteral("select REFERENCIAL from DRYX_IMOVEIS where I000 = '01.001.0001'"));
    // The key goes into the insert below, so a property that is not found has to stop the test
    // here.
    ASSERT_GT(imovel, 0);
    // The yearly row stores the year as 202300, while the carnê and the search screen use 2023.
    // The row is needed because the carnê hangs on it through Dados = 700.
    Banco().Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, COMPETENCIA, STATUS) "
                                    "values (700, %1, '202300', 1)")
                         .arg(imovel));
    TCarneTeste carne;
    carne.Dados = 700;
    carne.Competencia = QStringLiteral("2023");
    carne.Status = 4;
    carne.TipoCarne = 1;
    const int referencial = dados.Carne(carne);
    const int paga = dados.Parcela(QStringLiteral("IPTU"), referencial, 1, QDate(2023, 3, 10), 120.50, 4);
    // The amount paid is made to differ from the instalment's value, 121.00 against 120.50, so
    // that the check on edValor shows which of the two is copied into the entry.
    Banco().Executar(QStringLiteral("update IPTU_PARCELAS set VLR_PAGO = 121.00 where REFERENCIAL = %1").arg(paga));
    // A second instalment left open, there to prove that the search leaves it out.
    dados.Parcela(QStringLiteral("IPTU"), referencial, 2, QDate(2023, 4, 10), 120.50, 0);

    TfrmDeducao janela(QStringLiteral("55.001"), 1, d.Divida, true);
    janela.btnNovaClick();
    janela.cbModulo->setCurrentText(QStringLiteral("IPTU"));
    QString titulo;
    // Starts at -1 so that a handler that did not run cannot be mistaken for a list with no
    // instalments.
    int parcelasOferecidas = -1;
    // The three windows open one from another, so each handler registers the next one just before
    // it clicks Próximo. Registered later, the handler would miss the window the click opens.
    QuandoAbrir<TfrmLocalizarModulo>([&](TfrmLocalizarModulo *tela) {
        titulo = tela->windowTitle();
        tela->edtCompetencia->setText(QStringLiteral("2023"));
        tela->edtInscricao->setText(QStringLiteral("01.001.0001"));
        QuandoAbrir<TfrmLocalizarCarnes>([&](TfrmLocalizarCarnes *carnes) {
            QuandoAbrir<TfrmLocalizarParcelas>([&](TfrmLocalizarParcelas *parcelas) {
                parcelasOferecidas = parcelas->Parcelas()->Quantidade();
                parcelas->btnProximo->click();
            });
            carnes->btnProximo->click();
        });
        tela->btnProximo->click();
    });
    // Starts the whole chain; by the time the click returns, the windows have been passed through
    // and the entry can be checked.
    janela.btnLocalizarParcela->click();
    EXPECT_EQ(titulo, QStringLiteral("Localizar parcela referente a dedução a ser realizada"));
    EXPECT_EQ(parcelasOferecidas, 1);   // the open instalment is not offered
    EXPECT_EQ(janela.cbModulo->currentText(), QStringLiteral("IPTU"));
    EXPECT_EQ(janela.edRefParcela->text(), QString::number(paga));
    EXPECT_EQ(janela.edInscricao->text(), QStringLiteral("01.001.0001"));
    EXPECT_EQ(janela.edParcela->value(), 1);
    EXPECT_EQ(DataDoCampo(janela.edVencimento), QDate(2023, 3, 10));
    EXPECT_DOUBLE_EQ(janela.edValor->value(), 121.00);
    janela.edProcesso->setText(QStringLiteral("9/2024"));
    Foto(janela, QStringLiteral("frmDeducao_parcela"));
    Processo().Aceitar();
    // On failure the last notice is printed too, since it usually says why the confirmation was
    // refused.
    EXPECT_TRUE(janela.btnConfirmarClick()) << (Dialogo().mensagens.isEmpty() ? std::string() : Dialogo().mensagens.last().texto.toStdString());
    EXPECT_EQ(Inteiro(QStringLiteral("select ID_PARCELA from KOLT_DEDUCOES where ID_DIVIDA = %1").arg(d.Divida)), paga);
}

// The picker and the return window over instalments of an IPTU carnê.
TEST_P(JanelasValores, PickerERetorno)
{
    ASSERT_TRUE(TemQApplication());
    const TInscricaoTeste d = Divida({{10.00, 0}, {10.00, 0}});
    {
        // No carnê was written for this inscription, so the picker has nothing to offer: OK gives
        // the notice and the result keeps -1 as its instalment.
        TF_PegarParcelas janela(QStringLiteral("IPTU"), QStringLiteral("55.001"), QStringLiteral("2020"));
        Foto(janela, QStringLiteral("F_PegarParcelas"));
        janela.btnOKClick();
        EXPECT_EQ(janela.Resultado().RefParcela, -1);
        EXPECT_EQ(Dialogo().mensagens.last().texto, QStringLiteral("Não existem parcelas para esta inscrição"));
    }
    {
        // The last argument holds the instalments already taken, which must come back as the
        // window's selection without a click.
        TfrmRetornaParcelaOrigem janela(d.Divida, QStringLiteral("IPTU"), {d.Parcelas[0]});
        EXPECT_EQ(janela.Selecionadas(), QList<int>{d.Parcelas[0]});
        Foto(janela, QStringLiteral("frmRetornaParcelaOrigem"));
    }
}

// Runs the whole suite once for each server in the list, with the server's name in the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasValores, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
