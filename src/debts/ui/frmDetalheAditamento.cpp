/*
 * Runs the window for the amendments of one instalment: it lists them with their totals, takes a
 * new increase or decrease, and reverses existing ones. Recarregar fills FLinhas and the dataset
 * behind the grid in the same order, and the row colour, the buttons and the reversal all rely on
 * that match. A new amendment is typed through FCiclo, whose steps LigarCiclo supplies and whose
 * state DesenharEdicao turns into visible buttons and enabled fields. The caller gets back only
 * whether something was written, kept in FAlterou.
 */
#include "frmDetalheAditamento.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ItensGrade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace frmdetadit {

// Tab positions, which must match the order of the addTab calls in the constructor.
constexpr int AbaLista = 0;
constexpr int AbaDetalhes = 1;

} // namespace frmdetadit

// Reminder text for the calculation form chosen. The argument is the index of cbForma, and any
// value other than Imposto or Taxa, including -1 for no choice, gets the apportioning text.
QString LembreteFormaAditamento(int forma)
{
    switch (forma) {
    case aditamento::Imposto:
        return QStringLiteral("A opção selecionada irá Acrescer ou Deduzir o Valor de Aditamento no Imposto.");
    case aditamento::Taxa:
        return QStringLiteral("A opção selecionada irá Acrescer ou Deduzir o Valor de Aditamento na Taxa.");
    default:
        return QStringLiteral("A opção selecionada irá Replicar o Valor de Aditamento para a(s) parcela(s), "
                              "rateando entre Imposto e Taxa proporcionalmente.");
    }
}

// Builds the list and entry tabs, loads the accounts and amendments, then wires the cycle.
// FGerencia needs both the caller's flag and the user's access right; with the flag false the
// right is not even consulted.
TfrmDetalheAditamento::TfrmDetalheAditamento(int refDivida, int refParcela, int parcela, double principal,
                                             bool gerencia, const QString &moduloOrigem, QWidget *pai)
    : QDialog(pai)
    , FDivida(refDivida)
    , FRefParcela(refParcela)
    , FParcela(parcela)
    , FPrincipal(principal)
    , FGerencia(gerencia && Acessos().Conferir(QStringLiteral("KOLT_GERE_BADIT")))
    , FModulo(moduloOrigem)
    , FLista(std::make_unique<TConjuntoDados>(QStringLiteral("qryAditamentos")))
{
    setObjectName(QStringLiteral("frmDetalheAditamento"));
    setWindowTitle(QStringLiteral("Aditamentos da Dívida"));
    resize(700, 460);

    pcAditamentos = new QTabWidget(this);
    auto *abaLista = new QWidget;
    chkOcultarEstornados = new QCheckBox(QStringLiteral("Não exibir lançamento(s) estornado(s)"), abaLista);
    // Set before the toggled signal is connected, so it does not start a reload while the dataset
    // is still without fields.
    chkOcultarEstornados->setChecked(true);
    grdAditamentos = new TGradeKolt(abaLista);
    grdAditamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lbParcela = new QLabel(QString::number(parcela), abaLista);
    lbPrincipal = new QLabel(TextoDinheiro(principal), abaLista);
    lbAcrescimo = new QLabel(abaLista);
    lbDecrescimo = new QLabel(abaLista);
    lbSaldo = new QLabel(abaLista);
    auto *cabecalho = new QFormLayout;
    cabecalho->addRow(QStringLiteral("Número da Parcela:"), lbParcela);
    cabecalho->addRow(QStringLiteral("Imp/Taxa:"), lbPrincipal);
    auto *totais = new QFormLayout;
    totais->addRow(QStringLiteral("Acréscimo:"), lbAcrescimo);
    totais->addRow(QStringLiteral("Decréscimo:"), lbDecrescimo);
    totais->addRow(QStringLiteral("Saldo:"), lbSaldo);
    auto *topo = new QHBoxLayout;
    topo->addLayout(cabecalho);
    topo->addStretch();
    topo->addLayout(totais);
    auto *lLista = new QVBoxLayout(abaLista);
    lLista->addLayout(topo);
    lLista->addWidget(chkOcultarEstornados);
    lLista->addWidget(grdAditamentos);
    pcAditamentos->addTab(abaLista, QStringLiteral("&Aditamentos"));

    auto *abaDetalhes = new QWidget;
    cbTipo = new QComboBox(abaDetalhes);
    // The item order must follow the constants of aditamento: Inserir selects items by those
    // constants, and Gravar stores the index itself as the type. The same holds for the
    // calculation forms below.
    cbTipo->addItems({QStringLiteral("Acréscimo"), QStringLiteral("Decréscimo")});
    cbForma = new QComboBox(abaDetalhes);
    cbForma->addItems({QStringLiteral("Rateio (Imposto + Taxa)"), QStringLiteral("Imposto"), QStringLiteral("Taxa")});
    cbConta = new QComboBox(abaDetalhes);
    rbValor = new QRadioButton(QStringLiteral("Valor"), abaDetalhes);
    rbPorcentagem = new QRadioButton(QStringLiteral("Porcentagem (%)"), abaDetalhes);
    edValor = CampoDinheiro(abaDetalhes);
    // The percentage stops at 99.99, so an amendment of 100% or more has to be typed as a value.
    edPorcentagem = CampoPorcentagem(abaDetalhes, 0, 99.99);
    edProcesso = CampoDigitos(abaDetalhes, 6);
    edAno = CampoDigitos(abaDetalhes, 4);
    mmObs = new QPlainTextEdit(abaDetalhes);
    auto *lDetalhes = new QGridLayout(abaDetalhes);
    lDetalhes->addWidget(new QLabel(QStringLiteral("Nº do Processo:"), abaDetalhes), 0, 0);
    auto *lProcesso = new QHBoxLayout;
    lProcesso->addWidget(edProcesso);
    lProcesso->addWidget(new QLabel(QStringLiteral("Ano:"), abaDetalhes));
    lProcesso->addWidget(edAno);
    lDetalhes->addLayout(lProcesso, 0, 1);
    lDetalhes->addWidget(new QLabel(QStringLiteral("Tipo de Lançamento"), abaDetalhes), 1, 0);
    lDetalhes->addWidget(cbTipo, 1, 1);
    lDetalhes->addWidget(new QLabel(QStringLiteral("Forma de Cálculo"), abaDetalhes), 2, 0);
    lDetalhes->addWidget(cbForma, 2, 1);
    lbConta = new QLabel(QStringLiteral("Conta:"), abaDetalhes);
    lDetalhes->addWidget(lbConta, 3, 0);
    lDetalhes->addWidget(cbConta, 3, 1);
    lDetalhes->addWidget(rbValor, 4, 0);
    lDetalhes->addWidget(edValor, 4, 1);
    lDetalhes->addWidget(rbPorcentagem, 5, 0);
    lDetalhes->addWidget(edPorcentagem, 5, 1);
    lDetalhes->addWidget(new QLabel(QStringLiteral("Observação:"), abaDetalhes), 6, 0, Qt::AlignTop);
    lDetalhes->addWidget(mmObs, 6, 1);
    pcAditamentos->addTab(abaDetalhes, QStringLiteral("Detalhes"));

    lbLembrete = new QLabel(this);
    lbLembrete->setWordWrap(true);
    btnNovo = new QPushButton(QStringLiteral("Novo"), this);
    btnEstorno = new QPushButton(QStringLiteral("E&storno"), this);
    btnImprimir = new QPushButton(QStringLiteral("I&mprimir"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ImgBotao(btnNovo, 1);
    ImgBotao(btnEstorno, 94);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lbLembrete, 1);
    for (QPushButton *b : {btnNovo, btnEstorno, btnImprimir, btnSalvar, btnCancelar, btnFechar})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcAditamentos);
    layout->addLayout(botoes);

    TConjuntoDados &l = *FLista;
    CampoLista(l, QStringLiteral("DT_LANCAMENTO"), QMetaType::QDateTime, QStringLiteral("Data"));
    CampoLista(l, QStringLiteral("TIPO"), QMetaType::QString, QStringLiteral("Tipo"));
    CampoLista(l, QStringLiteral("FORMA"), QMetaType::QString, QStringLiteral("Forma de Cálculo"));
    CampoLista(l, QStringLiteral("PROCESSO_NUMERO"), QMetaType::QString, QStringLiteral("Nº Processo"));
    CampoLista(l, QStringLiteral("PROCESSO_ANO"), QMetaType::QString, QStringLiteral("Ano"));
    CampoDinheiroLista(l, QStringLiteral("VALOR"), QStringLiteral("Valor"));
    // Holds the record's position in FLinhas, filled in by Recarregar.
    CampoLista(l, QStringLiteral("INDICE"), QMetaType::Int, QStringLiteral("Índice"), false);
    l.CriarDados();
    grdAditamentos->setModel(&l);
    // Reversed rows on the reversal colour.
    grdAditamentos->DefinirCorLinha([this](int linha) {
        return linha >= 0 && linha < FLinhas.size() && FLinhas[linha].Estornado ? QColor(220, 215, 186) : QColor();
    });

    connect(btnNovo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnNovoClick(); }); });
    // Called directly because btnSalvarClick wraps the save in ExecutarAcao itself.
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { FCiclo.Cancelar(); });
    connect(btnEstorno, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnEstornoClick(); }, QStringLiteral("Estornar Aditamento")); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            PrintGrid(*grdAditamentos, QStringLiteral("Aditamentos da dívida de referencial %1").arg(FDivida), QString(),
                      true, 0);
        });
    });
    connect(btnFechar, &QPushButton::clicked, this, &TfrmDetalheAditamento::reject);
    connect(chkOcultarEstornados, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { Recarregar(); }); });
    // Connected after the items were added, since filling an empty combo box already changes its
    // index. DesenharEdicao makes the first call to TrocarForma.
    connect(cbForma, &QComboBox::currentIndexChanged, this, [this] { TrocarForma(); });
    connect(rbValor, &QRadioButton::toggled, this, [this] { TrocarTipoValor(); });
    // Must come after setModel, because Qt gives the view a new selection model at that point and
    // a connection to an earlier one would miss the row changes.
    connect(grdAditamentos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { AtualizarBotoes(); });
    // The list tab stays enabled during an edit, so this handler holds the user on the entry. It
    // tests EmEdicao, so the Gravado and Cancelar steps can stay on the list only if the cycle has
    // already left the edit when they switch tabs.
    connect(pcAditamentos, &QTabWidget::currentChanged, this, [this](int aba) {
        // Leaving the entry while a row is typed is refused.
        if (FCiclo.EmEdicao() && aba != frmdetadit::AbaDetalhes) {
            // This fires the handler a second time, but now with the details tab as its argument,
            // so the test fails and there is no loop.
            pcAditamentos->setCurrentIndex(frmdetadit::AbaDetalhes);
            Dialogos().Mensagem(QStringLiteral("Salvar Aditamento"),
                                QStringLiteral("Deve-se gravar as alterações antes de continuar."), IDialogos::TIcone::Aviso);
        }
    });

    ExecutarAcao(this, [this] {
        // A blank first entry with account 0 means that no account is chosen; TrocarForma goes
        // back to it by index 0.
        cbConta->addItem(QString(), 0);
        // The account number is stored as item data, which Gravar reads. An account 12 described
        // as "Taxa " appears as "12 - Taxa".
        for (const auto &[conta, descricao] : TAditamentos::Contas(FModulo, FRefParcela))
            cbConta->addItem(QStringLiteral("%1 - %2").arg(conta).arg(descricao.trimmed()), conta);
        Recarregar();
    });
    LigarCiclo();
    DesenharEdicao();
}

// Defined here because deleting FLista needs the complete TConjuntoDados, which the header may
// only declare.
TfrmDetalheAditamento::~TfrmDetalheAditamento() = default;

// Reads the amendments again, with the reversed ones only when the box is unticked, and rebuilds
// the grid, totals and buttons. FLinhas is replaced, so references into the old list end here.
void TfrmDetalheAditamento::Recarregar()
{
    FLinhas = TAditamentos::Listar(FDivida, FRefParcela, !chkOcultarEstornados->isChecked());
    TConjuntoDados &l = *FLista;
    l.Esvaziar();
    // Indexed by the form's code, so the order must be that of the aditamento constants. A code
    // outside 0 to 2 gives an empty text through QStringList::value.
    const QStringList formas{QStringLiteral("Rateio (Imposto + Taxa)"), QStringLiteral("Imposto"), QStringLiteral("Taxa")};
    for (int i = 0; i < FLinhas.size(); ++i) {
        const TAditamento &a = FLinhas[i];
        // Any type other than Decrescimo is shown as an increase.
        AdicionarLinha(l, {a.Lancamento,
                           a.Tipo == aditamento::Decrescimo ? QStringLiteral("Decréscimo") : QStringLiteral("Acréscimo"),
                           formas.value(a.Forma), a.ProcessoNumero.trimmed(), a.ProcessoAno.trimmed(), a.Valor, i});
    }
    // The totals come from their own call and not from the listed rows, and that call is not told
    // about the filter, so hiding reversed rows does not alter what is asked for.
    const TTotaisAditamento t = TAditamentos::Totais(FDivida, FRefParcela, FPrincipal);
    lbAcrescimo->setText(TextoDinheiro(t.Acrescimo));
    lbDecrescimo->setText(TextoDinheiro(t.Decrescimo));
    lbSaldo->setText(TextoDinheiro(t.Saldo));
    AtualizarBotoes();
}

// Sets the viewing buttons from the current row and the user's right. A reversal needs an active
// row: with three records, rows 0 to 2 qualify unless reversed, and -1 for no row does not. It
// runs on each row change, after a reload and on leaving an edit.
void TfrmDetalheAditamento::AtualizarBotoes()
{
    const int linha = FLista->Linha();
    const bool ativa = linha >= 0 && linha < FLinhas.size() && !FLinhas[linha].Estornado;
    btnNovo->setEnabled(FGerencia);
    btnEstorno->setEnabled(FGerencia && ativa);
    btnImprimir->setEnabled(!FLinhas.isEmpty());
}

// "Novo" opens the cycle's insert on the entry tab, "Salvar" writes the
// amendment and goes back to the list, "Cancelar" drops it.
void TfrmDetalheAditamento::LigarCiclo()
{
    // The cycle is given management in every case; FGerencia takes effect through the Novo and
    // Estorno buttons that AtualizarBotoes enables.
    FCiclo.DefinirGerencia(true);
    // Starts each entry from the same values: an increase, apportioned, typed as a value, with
    // nothing carried over from the previous one.
    FCiclo.Passos.Inserir = [this] {
        pcAditamentos->setCurrentIndex(frmdetadit::AbaDetalhes);
        cbTipo->setCurrentIndex(aditamento::Acrescimo);
        cbForma->setCurrentIndex(aditamento::Rateio);
        rbValor->setChecked(true);
        edValor->setValue(0);
        edPorcentagem->setValue(0);
        edProcesso->clear();
        edAno->clear();
        mmObs->clear();
        edProcesso->setFocus();
    };
    // Passes the fields on as typed, without checking amounts here. Only one of Valor and
    // Porcentagem is filled in, and the other keeps the default of TNovoAditamento.
    FCiclo.Passos.Gravar = [this](TOperacao) {
        TNovoAditamento novo;
        novo.Tipo = cbTipo->currentIndex();
        novo.Forma = cbForma->currentIndex();
        // The account counts only for the Taxa form; with the others 0 is sent, whatever the
        // hidden combo box holds.
        novo.Conta = novo.Forma == aditamento::Taxa ? cbConta->currentData().toInt() : 0;
        novo.ProcessoNumero = edProcesso->text();
        novo.ProcessoAno = edAno->text();
        if (rbValor->isChecked())
            novo.Valor = edValor->value();
        else
            novo.Porcentagem = edPorcentagem->value();
        novo.Obs = mmObs->toPlainText();
        TAditamentos::Aditar(FDivida, FRefParcela, FPrincipal, novo);
        // Reached only if Aditar did not throw, so a refused amendment is not reported as a
        // change.
        FAlterou = true;
    };
    // The new amendment must appear in the list and totals, and nothing reloads on a tab change in
    // this window, so it is done here. Cancelling changes no data and only switches tabs.
    FCiclo.Passos.Gravado = [this] {
        pcAditamentos->setCurrentIndex(frmdetadit::AbaLista);
        Recarregar();
    };
    FCiclo.Passos.Cancelar = [this] { pcAditamentos->setCurrentIndex(frmdetadit::AbaLista); };
    FCiclo.Passos.Mudou = [this] { DesenharEdicao(); };
}

// Shows the viewing buttons or the entry buttons and enables the fields to match. During an edit
// it also blanks the account and both amounts, through the two calls further down, so it must not
// be called while the user is typing.
void TfrmDetalheAditamento::DesenharEdicao()
{
    const bool edicao = FCiclo.EmEdicao();
    for (QWidget *w : std::initializer_list<QWidget *>{btnNovo, btnEstorno, btnImprimir, btnFechar})
        w->setVisible(!edicao);
    btnSalvar->setVisible(edicao);
    btnCancelar->setVisible(edicao);
    lbLembrete->setVisible(edicao);
    // The two amount fields are left out on purpose of this list: TrocarTipoValor decides which
    // one is enabled.
    for (QWidget *w : std::initializer_list<QWidget *>{cbTipo, cbForma, cbConta, rbValor, rbPorcentagem, edProcesso,
                                                       edAno, mmObs})
        w->setEnabled(edicao);
    TrocarForma();
    TrocarTipoValor();
    // The viewing buttons are hidden during an edit, so their enabled state is worked out again
    // only when they return.
    if (!edicao)
        AtualizarBotoes();
}

// Shows the account only for the Taxa form and updates the reminder. In an edit each change of
// form clears the account, so going from Taxa to Imposto and back means choosing it again.
void TfrmDetalheAditamento::TrocarForma()
{
    const bool taxa = cbForma->currentIndex() == aditamento::Taxa;
    cbConta->setVisible(taxa);
    lbConta->setVisible(taxa);
    if (FCiclo.EmEdicao())
        cbConta->setCurrentIndex(0);
    lbLembrete->setText(LembreteFormaAditamento(cbForma->currentIndex()));
}

// Enables the amount field of the chosen type and, in an edit, zeroes both. After typing 150.00 as
// a value, switching to percentage and back leaves 0 in the value field, so an amount of the other
// type is never carried along.
void TfrmDetalheAditamento::TrocarTipoValor()
{
    const bool valor = rbValor->isChecked();
    edValor->setEnabled(FCiclo.EmEdicao() && valor);
    edPorcentagem->setEnabled(FCiclo.EmEdicao() && !valor);
    if (FCiclo.EmEdicao()) {
        edValor->setValue(0);
        edPorcentagem->setValue(0);
    }
}

void TfrmDetalheAditamento::btnNovoClick()
{
    FCiclo.Novo();
}

// Returns whether the amendment was written, which reject needs to decide on closing. The flag
// starts as false, so a save that ends in an exception does not count as done.
bool TfrmDetalheAditamento::btnSalvarClick()
{
    bool salvo = false;
    ExecutarAcao(this, [this, &salvo] { salvo = FCiclo.Salvar(); });
    return salvo;
}

// Reverses the current amendment after a confirmation. The row number is used directly as an index
// into FLinhas, so the dataset must keep the order in which Recarregar added the rows.
void TfrmDetalheAditamento::btnEstornoClick()
{
    const int linha = FLista->Linha();
    if (linha < 0 || linha >= FLinhas.size())
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Estornar Aditamento"),
                             QStringLiteral("Deseja realmente estornar o aditamento selecionado?")))
        return;
    // The Id is read before Recarregar replaces FLinhas, and FAlterou is set before the reload so
    // that the change is reported even if reading the list fails.
    TAditamentos::Estornar(FLinhas[linha].Id);
    FAlterou = true;
    Recarregar();
}

// The Fechar button, Esc and the window's close button all come through here. In an edit, cancel
// keeps the window open, and so does a yes whose save fails, which leaves the typed data on screen
// for correction.
void TfrmDetalheAditamento::reject()
{
    if (FCiclo.EmEdicao()) {
        const int resposta = PerguntarAlteracoesNaoSalvas(windowTitle());
        if (resposta == IDialogos::mrCancelar)
            return;
        if (resposta == IDialogos::mrSim && !btnSalvarClick())
            return;
    }
    QDialog::reject();
}

// Opens the window modally and returns FAlterou instead of the dialog's result, since closing goes
// through reject even when amendments were written or reversed.
bool TfrmDetalheAditamento::AditarValor(int ARef_Ldivida, int ARef_Parcela, int AParcela, double APrincipal,
                                        bool AGerencia, const QString &AModuloOrigem, QWidget *pai)
{
    TfrmDetalheAditamento janela(ARef_Ldivida, ARef_Parcela, AParcela, APrincipal, AGerencia, AModuloOrigem, pai);
    janela.exec();
    return janela.Alterou();
}
