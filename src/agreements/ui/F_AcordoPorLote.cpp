/*
 * Runs the window that creates agreements in bulk, from debts or from tax executions listed
 * through one shared data dictionary. Two radio buttons pick the mode: each sets that mode's
 * filter, loads its formulas and the carnê types, and shows its page. The clerk's own filter is
 * joined to the mode's, and the resulting list is what Executar processes. Debts are validated
 * first and then take their options from the instalment dialog, while executions take theirs from
 * the settings panel. The batch classes do the creating, and their outcome goes to the log tabs
 * and a final message.
 */
#include "F_AcordoPorLote.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Parametros.h"
#include "ServicosDicionario.h"
#include "cxProgressControl.h"
#include "TravaFechamento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace fAcordoPorLote {

const QString Titulo = QStringLiteral("Acordos");
const QString Fim = QStringLiteral("Fim de processamento");
const QString Modulo = QStringLiteral("KOLT");

QString Parametro(const QString &codigo, const QString &padrao)
{
    return ParametroValor(codigo, Modulo, padrao).toString().trimmed();
}

// The clerk's condition joined to the mode's own.
QString Juntar(const QString &modo, const QString &usuario)
{
    // The parentheses keep an "or" in either condition from escaping the join: mode A with filter
    // "B or C" gives "(A) and (B or C)". The two-argument arg() replaces both places in one pass,
    // so a "%1" inside a condition is left as it is.
    return usuario.trimmed().isEmpty() ? modo : QStringLiteral("(%1) and (%2)").arg(modo, usuario);
}

// The formulas of the batch agreements: of debts (kind 1) and of
// executions (kind 4).
constexpr int FormulaDivida = 1;
constexpr int FormulaExecucao = 4;
// Where a formula item keeps its carnê type.
constexpr int PapelTipoCarne = Qt::UserRole + 1;

// The carnê types, after an empty choice (none).
void PreencherTipos(QComboBox *tipos, const QList<TEscolhaAcordoLote> &lista)
{
    tipos->clear();
    // The empty choice carries code 0, which later reads as no type chosen, and it must stay at
    // index 0 because FormulaMudou falls back to that index.
    tipos->addItem(QString(), 0);
    for (const TEscolhaAcordoLote &tipo : lista)
        tipos->addItem(tipo.Nome, tipo.Codigo);
}

// The chosen formula's carnê type among the types; none when it is not there.
void FormulaMudou(QComboBox *formula, QComboBox *tipos)
{
    // The index is -1 while the formula box is empty, and the type the clerk chose is then kept.
    if (formula->currentIndex() < 0)
        return;
    // findData returns -1 for a type that is not in the list, and both -1 and 0 end on the empty
    // choice. A formula whose type sits at index 3 selects index 3.
    const int indice = tipos->findData(formula->currentData(PapelTipoCarne).toInt());
    tipos->setCurrentIndex(indice > 0 ? indice : 0);
}

// "Usar Fórmula:" ticked offers the formulas, the first chosen; unticked
// the box is cleared and disabled.
void UsarFormulaMudou(QCheckBox *usar, QComboBox *formula, QComboBox *tipos, const QList<TEscolhaAcordoLote> &lista)
{
    // The first addItem on an empty box makes that item current and would signal before its carnê
    // type is stored, so FormulaMudou would read type 0. Signals therefore stay blocked during the
    // refill, and the type is set by the direct call at the end.
    const QSignalBlocker bloqueio(formula);
    formula->clear();
    formula->setEnabled(usar->isChecked());
    // Unticking leaves the carnê type as the last formula set it; the clerk can still change it.
    if (!usar->isChecked())
        return;
    for (const TEscolhaAcordoLote &f : lista) {
        formula->addItem(f.Nome, f.Codigo);
        // addItem already stores the formula code under Qt::UserRole, so the carnê type needs a
        // role of its own on the same item.
        formula->setItemData(formula->count() - 1, f.TipoCarne, PapelTipoCarne);
    }
    formula->setCurrentIndex(formula->count() > 0 ? 0 : -1);
    FormulaMudou(formula, tipos);
}

// Wires the three controls together. The list is passed by address because the window reloads its
// formulas after the wiring, and the tick must read the list of that moment; the list therefore
// has to outlive the controls.
void LigarFormula(QCheckBox *usar, QComboBox *formula, QComboBox *tipos, const QList<TEscolhaAcordoLote> *lista)
{
    formula->setEnabled(false);
    QObject::connect(usar, &QCheckBox::toggled, formula, [=] { UsarFormulaMudou(usar, formula, tipos, *lista); });
    QObject::connect(formula, &QComboBox::currentIndexChanged, formula, [=] { FormulaMudou(formula, tipos); });
}

// The formula chosen, 0 when none.
int FormulaEscolhida(const QCheckBox *usar, const QComboBox *formula)
{
    // currentData() is the formula code. The index test covers a ticked box for which no formula
    // was available.
    return usar->isChecked() && formula->currentIndex() >= 0 ? formula->currentData().toInt() : 0;
}

// A payment form picker of the settings and its number of instalments,
// which counts only for a carnê of its own.
QComboBox *PickerPagamento(QSpinBox *parcelas, QWidget *pai)
{
    auto *picker = new QComboBox(pai);
    // The position of these items is their meaning: ConfigExecucao casts the index to
    // TFormaPagamento and PadraoPagamento computes it from the setting. Reordering them would
    // change the payment form that is sent.
    picker->addItems({QStringLiteral("Criar um carnê à parte"), QStringLiteral("Incluir valor na primeira parcela do acordo"),
                      QStringLiteral("Ratear o valor nas parcelas do acordo")});
    QObject::connect(picker, &QComboBox::currentIndexChanged, parcelas, [=](int item) { parcelas->setEnabled(item == 0); });
    return picker;
}

// The module's form: above 0 the form n - 1 is fixed; otherwise the clerk chooses.
void PadraoPagamento(QComboBox *picker, QSpinBox *parcelas, int parametro)
{
    // A setting of 2 selects index 1 and locks the picker, a setting of 5 is capped at index 2,
    // and 0 or less selects index 0 and leaves the picker open.
    picker->setCurrentIndex(parametro > 0 ? std::min(parametro - 1, 2) : 0);
    picker->setEnabled(parametro <= 0);
    // Set here as well as in the picker's handler, because currentIndexChanged is not emitted when
    // the index was already the one wanted.
    parcelas->setEnabled(picker->currentIndex() == 0);
}

QSpinBox *CampoParcelas(QWidget *pai)
{
    auto *campo = new QSpinBox(pai);
    // The range comes before any value is set, since a QSpinBox starts with a maximum of 99 and
    // would clamp larger numbers.
    campo->setRange(0, 999);
    return campo;
}

} // namespace fAcordoPorLote

// ---- The instalment dialog

TF_Acordo_InfoParcelas::TF_Acordo_InfoParcelas(const TOpcoesAcordoLote &opcoes, const QList<TEscolhaAcordoLote> &formulas,
                                               const QList<TEscolhaAcordoLote> &tipos, QWidget *pai)
    : QDialog(pai)
    , FFormulas(formulas)
{
    setWindowTitle(QStringLiteral("Parcelas"));
    setObjectName(QStringLiteral("F_Acordo_InfoParcelas"));
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    edtNumParcelas = new QSpinBox(this);
    edtNumParcelas->setRange(1, 99);
    // A setting of 0 or unreadable text still opens with 1 instalment, and anything above 99 is
    // clamped by the range just set.
    edtNumParcelas->setValue(std::max(1, opcoes.MaxParcelas));
    edtValorMinimo = new QDoubleSpinBox(this);
    // Must precede setValue: the default maximum of a QDoubleSpinBox is 99.99, so a minimum value
    // of 150 would otherwise be cut to 99.99.
    edtValorMinimo->setRange(0, 1e9);
    edtValorMinimo->setDecimals(2);
    edtValorMinimo->setValue(opcoes.ValorMinimo);
    // Without a valid starting date the server's current date is used, not the workstation's.
    edtVencimento = new QDateEdit(opcoes.DataInicial.isValid() ? opcoes.DataInicial : ServerToday(), this);
    edtVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnGerar->setDefault(true);
    auto *numero = new QHBoxLayout;
    numero->addWidget(edtNumParcelas);
    numero->addWidget(btnGerar);
    campos->addRow(QStringLiteral("Nº Maximo de Parcelas"), numero);
    campos->addRow(QStringLiteral("Valor Mínimo"), edtValorMinimo);
    campos->addRow(QStringLiteral("Vencimento Inicial"), edtVencimento);
    cbTipoCarne = new QComboBox(this);
    fAcordoPorLote::PreencherTipos(cbTipoCarne, tipos);
    campos->addRow(QStringLiteral("Tipo do carnê:"), cbTipoCarne);
    cbx_Formulas = new QCheckBox(QStringLiteral("Usar Fórmula:"), this);
    cbFormula = new QComboBox(this);
    // Passes the dialog's own FFormulas, which lives as long as the controls that read it.
    fAcordoPorLote::LigarFormula(cbx_Formulas, cbFormula, cbTipoCarne, &FFormulas);
    campos->addRow(cbx_Formulas, cbFormula);
    layout->addLayout(campos);
    grdVencimentos = new QTableWidget(0, 3, this);
    grdVencimentos->setHorizontalHeaderLabels({QStringLiteral("Parcela"), QStringLiteral("Data"), QStringLiteral("Dia da Semana")});
    grdVencimentos->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(new QLabel(QStringLiteral("Vencimentos"), this));
    layout->addWidget(grdVencimentos, 1);
    auto *botoes = new QDialogButtonBox(this);
    btnOk = botoes->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    auto *cancelar = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    ImgBotao(btnOk, 1);
    ImgBotao(cancelar, 2);
    // Ok stays disabled until due dates have been generated, because Opcoes builds the list of due
    // dates from the grid's rows.
    btnOk->setEnabled(false);
    layout->addWidget(botoes);
    connect(btnGerar, &QPushButton::clicked, this, &TF_Acordo_InfoParcelas::GerarVencimentos);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(420, 420);
}

// Fills the grid with one row per due date computed by TAcordoPorLote from the first date and the
// number of instalments. Running it again replaces the rows, including dates the clerk had typed
// over.
void TF_Acordo_InfoParcelas::GerarVencimentos()
{
    const QList<QDate> datas = TAcordoPorLote::VencimentosParcelas(edtVencimento->date(), edtNumParcelas->value());
    // The locale is fixed to Brazilian Portuguese so weekday names do not follow the workstation's
    // settings; day 1 is Monday, "segunda-feira".
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    grdVencimentos->setRowCount(int(datas.size()));
    for (int i = 0; i < datas.size(); ++i) {
        grdVencimentos->setItem(i, 0, new QTableWidgetItem(QStringLiteral("%1ª").arg(i + 1)));
        grdVencimentos->setItem(i, 1, new QTableWidgetItem(datas.at(i).toString(QStringLiteral("dd/MM/yyyy"))));
        auto *dia = new QTableWidgetItem(local.dayName(datas.at(i).dayOfWeek()));
        // The weekday is derived from the date, so its cell is closed to editing, while the date
        // cell stays editable and is read back by Opcoes.
        dia->setFlags(dia->flags() & ~Qt::ItemIsEditable);
        grdVencimentos->setItem(i, 2, dia);
    }
    btnOk->setEnabled(true);
}

// Starts from the caller's options and overwrites what the dialog asks, so the remaining settings
// pass through unchanged. It must run after the dates were generated and throws ERecusa when one
// of them cannot be read.
TOpcoesAcordoLote TF_Acordo_InfoParcelas::Opcoes(const TOpcoesAcordoLote &base) const
{
    TOpcoesAcordoLote o = base;
    o.MaxParcelas = edtNumParcelas->value();
    o.ValorMinimo = edtValorMinimo->value();
    o.DataInicial = edtVencimento->date();
    o.Formula = fAcordoPorLote::FormulaEscolhida(cbx_Formulas, cbFormula);
    o.TipoCarne = cbTipoCarne->currentData().toInt();
    // The base may carry due dates from an earlier run, which would otherwise be added to the new
    // ones.
    o.Vencimentos.clear();
    for (int i = 0; i < grdVencimentos->rowCount(); ++i) {
        // The format must match the one GerarVencimentos writes. A cleared cell or an impossible
        // date such as 31/02/2025 parses as invalid and is refused.
        const QDate data = QDate::fromString(grdVencimentos->item(i, 1)->text(), QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
            throw ERecusa(QStringLiteral("Erro"), QStringLiteral("Data de vencimento não pode ser nula!"));
        o.Vencimentos.append(data);
    }
    // Dates can be edited row by row, so they may no longer be in order; sorting makes the first
    // entry the earliest due date.
    std::sort(o.Vencimentos.begin(), o.Vencimentos.end());
    return o;
}

// ---- The window

TF_AcordoPorLote::TF_AcordoPorLote(QWidget *pai)
    : TF_Padrao(fAcordoPorLote::Titulo, pai)
{
    using namespace fAcordoPorLote;
    // The name is set before the grid binding is created further down, which receives objectName()
    // as an argument.
    setObjectName(QStringLiteral("F_AcordoPorLote"));
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->SetCamposAdicionais(QStringLiteral("D001"));
    FDicionario->SetOrder(QStringLiteral("D019"));
    // A placeholder condition until a mode is chosen: the constructor does not activate the
    // dictionary, and both radio buttons replace this filter before activating it.
    FDicionario->SetExternalFilter(QStringLiteral("D000 = -1"));
    // The controls must exist from here on: the grid binding, the progress control and
    // btnConfigClick all use pointers that MontarJanela fills.
    MontarJanela();
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *dxDBGrid1, objectName());

    OpcoesDivida.MaxParcelas = Parametro(QStringLiteral("MaxParc"), QStringLiteral("1")).toInt();
    OpcoesDivida.ValorMinimo = Parametro(QStringLiteral("MinParc"), QStringLiteral("0")).toDouble();
    OpcoesDivida.DataInicial = ServerToday();
    FLimites = TLimitesAcordoExecucao::Ler();
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso, btParar);
    // Fills the settings panel with its starting values, so FLimites and the initial date have to
    // be loaded before this call.
    btnConfigClick();
    // GerarAcordoDivida asks for its options through this callable, not through the dialog
    // directly. Returning false means the clerk cancelled, and the options are then left
    // untouched.
    PerguntarParcelas = [this](TOpcoesAcordoLote &opcoes) {
        TF_Acordo_InfoParcelas dialogo(opcoes, FFormulasDivida, FTiposCarne, this);
        if (dialogo.exec() != QDialog::Accepted)
            return false;
        opcoes = dialogo.Opcoes(opcoes);
        return true;
    };
    Botoes();
}

TF_AcordoPorLote::~TF_AcordoPorLote()
{
    // Done in the destructor's body, while the grid, its binding and the other members still
    // exist.
    FDicionario->Deactivate();
}

// Creates the controls and connects them. Neither radio button is checked at first, so the Botoes
// call that ends the constructor leaves Filtrar disabled until a mode is chosen.
void TF_AcordoPorLote::MontarJanela()
{
    resize(960, 640);
    auto *layout = new QHBoxLayout(this);
    auto *lateral = new QVBoxLayout;
    rbDivida = new QRadioButton(QStringLiteral("Dívida Ativa"), this);
    rbExecucao = new QRadioButton(QStringLiteral("Execução Fiscal"), this);
    ckAgrupar = new QCheckBox(QStringLiteral("  Agrupar por   Inscrição"), this);
    BT_Filtrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    BT_Acordo = new QPushButton(QStringLiteral("Executar"), this);
    btnConfig = new QPushButton(QStringLiteral("Config. Acordo"), this);
    btnConfig->setToolTip(QStringLiteral("Configurar opções do acordo em lote para Execução Fiscal"));
    BT_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(BT_Filtrar, 25);
    ImgBotao(BT_Acordo, 36);
    ImgBotao(BT_Fechar, 24);
    for (QWidget *w : std::initializer_list<QWidget *>{rbDivida, rbExecucao, ckAgrupar, BT_Filtrar, BT_Acordo, btnConfig})
        lateral->addWidget(w);
    lateral->addStretch();
    pbProgresso = new QProgressBar(this);
    pbProgresso->setTextVisible(true);
    pbProgresso->hide();
    btParar = new QPushButton(QStringLiteral("&Parar"), this);
    btParar->setEnabled(false);
    ImgBotao(btParar, 10);
    lateral->addWidget(pbProgresso);
    lateral->addWidget(btParar);
    lateral->addWidget(BT_Fechar);
    layout->addLayout(lateral);

    auto *centro = new QVBoxLayout;
    dxPgAcordo = new QTabWidget(this);
    // With the tab bar hidden, the pages change through the radio buttons alone, which keeps the
    // visible page in step with the mode.
    dxPgAcordo->tabBar()->hide();
    dxDBGrid1 = new TGradeKolt(dxPgAcordo);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dxPgAcordo->addTab(dxDBGrid1, QStringLiteral("Acordo de Dívida Ativa"));

    auto *execucao = new QWidget(dxPgAcordo);
    auto *colunas = new QVBoxLayout(execucao);
    grdExecucoes = new QTableWidget(0, 4, execucao);
    grdExecucoes->setHorizontalHeaderLabels(
        {QStringLiteral("ID Execução"), QStringLiteral("Inscrição"), QStringLiteral("Módulo"), QStringLiteral("Processo")});
    grdExecucoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdExecucoes->horizontalHeader()->setStretchLastSection(true);
    colunas->addWidget(grdExecucoes, 1);
    colunas->addWidget(MontarConfiguracao(execucao));
    dxPgAcordo->addTab(execucao, QStringLiteral("Acordo de Execução Fiscal"));
    centro->addWidget(dxPgAcordo, 3);

    pcLog = new QTabWidget(this);
    mmOcorrencias = new QPlainTextEdit(pcLog);
    mmOcorrencias->setReadOnly(true);
    mmErros = new QPlainTextEdit(pcLog);
    mmErros->setReadOnly(true);
    pcLog->addTab(mmOcorrencias, QStringLiteral("Ocorrências"));
    pcLog->addTab(mmErros, QStringLiteral("Erros"));
    // Shown by BT_AcordoClick when a run starts.
    pcLog->hide();
    centro->addWidget(pcLog, 1);
    layout->addLayout(centro, 1);

    using namespace fAcordoPorLote;
    // Connected to clicked, not toggled, so the lists are loaded by the clerk's action and not
    // when code changes the button or when the other one is unchecked.
    connect(rbDivida, &QRadioButton::clicked, this, [this] { ExecutarAcao(this, [this] { rbDividaClick(); }, Titulo); });
    connect(rbExecucao, &QRadioButton::clicked, this, [this] { ExecutarAcao(this, [this] { rbExecucaoClick(); }, Titulo); });
    connect(BT_Filtrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { BT_FiltrarClick(); }, Titulo); });
    connect(BT_Acordo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { BT_AcordoClick(); }, Titulo); });
    connect(btnConfig, &QPushButton::clicked, this, [this] { btnConfigClick(); });
    connect(BT_Fechar, &QPushButton::clicked, this, &QWidget::close);
}

QWidget *TF_AcordoPorLote::MontarConfiguracao(QWidget *pai)
{
    using namespace fAcordoPorLote;
    auto *config = new QGroupBox(QStringLiteral("Configuração de Acordo para Execução Fiscal"), pai);
    auto *grade = new QHBoxLayout(config);
    auto *campos = new QFormLayout;
    cbTipoCarne = new QComboBox(config);
    cbx_Formulas = new QCheckBox(QStringLiteral("Usar Fórmula:"), config);
    cbFormula = new QComboBox(config);
    // FFormulasExecucao is still to be loaded at this point; rbExecucaoClick fills it later, and
    // the tick's handler sees the new content through the address.
    LigarFormula(cbx_Formulas, cbFormula, cbTipoCarne, &FFormulasExecucao);
    edProcesso = new QLineEdit(config);
    edTermo = new QLineEdit(config);
    edValorMinimo = new QDoubleSpinBox(config);
    edValorMinimo->setRange(0, 1e9);
    edMinParcelas = new QSpinBox(config);
    edMinParcelas->setRange(0, 999);
    edMaxParcelas = new QSpinBox(config);
    edMaxParcelas->setRange(0, 999);
    edVencimento = new QLineEdit(config);
    // The mask takes digits in day/month/year places but does not check that they form a date;
    // that is tested before the run.
    edVencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    ckCancelarGuias = new QCheckBox(QStringLiteral("Cancelar Guias de Quitação"), config);
    campos->addRow(QStringLiteral("Tipo do carnê:"), cbTipoCarne);
    campos->addRow(cbx_Formulas, cbFormula);
    campos->addRow(QStringLiteral("Processo:"), edProcesso);
    campos->addRow(QStringLiteral("Termo:"), edTermo);
    campos->addRow(QStringLiteral("Valor Mínimo"), edValorMinimo);
    campos->addRow(QStringLiteral("Mín. de parcelas"), edMinParcelas);
    campos->addRow(QStringLiteral("Max. de parcelas"), edMaxParcelas);
    campos->addRow(QStringLiteral("Vencimento inicial"), edVencimento);
    campos->addRow(ckCancelarGuias);
    grade->addLayout(campos, 1);

    auto *formas = new QVBoxLayout;
    // Takes the pointers by reference so that each call fills the window's own members. The number
    // field is created first because the picker's handler captures its pointer by value.
    const auto grupo = [&](const QString &titulo, QComboBox *&picker, QSpinBox *&parcelas) {
        auto *caixa = new QGroupBox(titulo, config);
        auto *linhas = new QFormLayout(caixa);
        parcelas = CampoParcelas(caixa);
        picker = PickerPagamento(parcelas, caixa);
        linhas->addRow(QStringLiteral("Forma de Pagamento:"), picker);
        linhas->addRow(QStringLiteral("Nº Parcelas"), parcelas);
        formas->addWidget(caixa);
    };
    grupo(QStringLiteral("GARE:"), cbGarePagamento, edParcelasGare);
    grupo(QStringLiteral("Tramitações:"), cbTramitacoesPagamento, edParcelasTramitacoes);
    grupo(QStringLiteral("Honorarios"), cbHonorariosPagamento, edParcelasHonorarios);
    formas->addStretch();
    grade->addLayout(formas, 1);
    connect(ckCancelarGuias, &QCheckBox::clicked, this, [this] { ckCancelarGuiasClick(); });
    return config;
}

// Cancelling the processes' guides is audited: the tick stays only when
// the clerk confirms.
void TF_AcordoPorLote::ckCancelarGuiasClick()
{
    if (!ckCancelarGuias->isChecked())
        return;
    const bool sim = Dialogos().Pergunta(
        QStringLiteral("Aviso"),
        QStringLiteral("Confirma o cancelamento de guias de quitação caso exista uma para as Execuções selecionadas?\r"
                       "Este procedimento será auditado pelo sistema utilizando as informações do usuário logado."));
    // Setting the tick from code does not emit clicked, so refusing does not ask the question
    // again.
    ckCancelarGuias->setChecked(sim);
}

// Recomputes the buttons from the current mode and list: Executar needs at least one listed
// execution, or one debt in the grid, and the settings button belongs to the execution mode. It is
// called after the list or the mode changes.
void TF_AcordoPorLote::Botoes()
{
    const bool execucao = rbExecucao->isChecked();
    // The grid's data set is asked for while the dictionary is active, so a null here stands for
    // nothing listed.
    const TConjuntoDados *grade = FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
    BT_Acordo->setEnabled(execucao ? !FExecucoes.isEmpty() : (grade && grade->Quantidade() > 0));
    BT_Filtrar->setEnabled(rbDivida->isChecked() || execucao);
    btnConfig->setVisible(execucao);
}

void TF_AcordoPorLote::rbDividaClick()
{
    FFiltroModo = TAcordoPorLote::FiltroDividas;
    // The clerk's filter does not carry over from one mode to the other, which is why the button's
    // picture also goes back to the one for no filter.
    FFiltroUsuario.clear();
    FFormulasDivida = TAcordoPorLote::Formulas(fAcordoPorLote::FormulaDivida, ServerToday());
    FTiposCarne = TAcordoPorLote::TiposCarne(OpcoesDivida.DataInicial);
    dxPgAcordo->setCurrentIndex(0);
    FDicionario->SetExternalFilter(FFiltroModo);
    // The dictionary is opened and its grid built on the first use; later visits just reread with
    // the new filter.
    if (!FDicionario->Active()) {
        if (!FDicionario->Activate())
            return;
        FGradeDicionario->Montar();
    } else {
        FDicionario->Refresh();
    }
    ImgBotao(BT_Filtrar, 25);
    Botoes();
}

void TF_AcordoPorLote::rbExecucaoClick()
{
    using namespace fAcordoPorLote;
    FFiltroModo = TAcordoPorLoteExecucao::FiltroExecucoes;
    FFiltroUsuario.clear();
    FFormulasExecucao = TAcordoPorLote::Formulas(FormulaExecucao, ServerToday());
    FTiposCarne = TAcordoPorLote::TiposCarne(OpcoesDivida.DataInicial);
    // The types come before the formulas, because UsarFormulaMudou looks up the first formula's
    // type in this box.
    PreencherTipos(cbTipoCarne, FTiposCarne);
    UsarFormulaMudou(cbx_Formulas, cbFormula, cbTipoCarne, FFormulasExecucao);
    PadraoPagamento(cbGarePagamento, edParcelasGare, FLimites.GarePgto);
    PadraoPagamento(cbTramitacoesPagamento, edParcelasTramitacoes, FLimites.TramPgto);
    PadraoPagamento(cbHonorariosPagamento, edParcelasHonorarios, FLimites.HonoPgto);
    dxPgAcordo->setCurrentIndex(1);
    FDicionario->SetExternalFilter(FFiltroModo);
    // The executions have a table of their own, but the dictionary still has to be active here for
    // BT_FiltrarClick to work.
    if (!FDicionario->Active()) {
        if (!FDicionario->Activate())
            return;
        FGradeDicionario->Montar();
    }
    ImgBotao(BT_Filtrar, 25);
    AbrirExecucoes();
    Botoes();
}

void TF_AcordoPorLote::AbrirExecucoes()
{
    // Lists by the dictionary's current filter, so SetExternalFilter must come first. FExecucoes
    // is also what the run receives, which keeps the processed executions the same as the rows
    // shown.
    FExecucoes = TAcordoPorLoteExecucao::ListarExecucoes(FDicionario->GetExternalFilter());
    grdExecucoes->setRowCount(int(FExecucoes.size()));
    for (int i = 0; i < FExecucoes.size(); ++i) {
        const TExecucaoListada &e = FExecucoes.at(i);
        grdExecucoes->setItem(i, 0, new QTableWidgetItem(QString::number(e.Execucao)));
        grdExecucoes->setItem(i, 1, new QTableWidgetItem(e.Inscricao));
        grdExecucoes->setItem(i, 2, new QTableWidgetItem(e.Modulo));
    }
}

void TF_AcordoPorLote::BT_FiltrarClick()
{
    // Leaves the current filter and list as they are when no mode has opened the dictionary or
    // FilterExecute returns false.
    if (!FDicionario->Active() || !FDicionario->FilterExecute())
        return;
    FFiltroUsuario = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    // Joined to the mode's condition and not to the previous filter, so a new filter replaces the
    // last one and an empty one returns to the mode's full list.
    FDicionario->SetExternalFilter(fAcordoPorLote::Juntar(FFiltroModo, FFiltroUsuario));
    ImgBotao(BT_Filtrar, FFiltroUsuario.trimmed().isEmpty() ? 25 : 26);
    FDicionario->Refresh();
    if (rbExecucao->isChecked())
        AbrirExecucoes();
    Botoes();
}

// Collects the key of each row in the grid's data set, selected or not. It walks the data set
// itself, so its cursor ends past the last row.
QList<int> TF_AcordoPorLote::DividasListadas() const
{
    QList<int> dividas;
    TConjuntoDados *grade = FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
    if (!grade)
        return dividas;
    for (grade->Primeiro(); !grade->Fim(); grade->Proximo())
        dividas.append(grade->Valor(QStringLiteral("D000")).toInt());
    return dividas;
}

void TF_AcordoPorLote::BT_AcordoClick()
{
    // Checked before the logs are cleared, so a refused clerk still sees the results of the
    // previous run.
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_ACOLT;UVE_USERS_SUPER")))
        throw ERecusa(fAcordoPorLote::Titulo, QStringLiteral("Usuário sem permissão para gerar acordos em lote."));
    mmOcorrencias->clear();
    mmErros->clear();
    pcLog->show();
    if (rbExecucao->isChecked())
        GerarAcordoExecucao();
    else
        GerarAcordoDivida();
}

void TF_AcordoPorLote::GerarAcordoDivida()
{
    using namespace fAcordoPorLote;
    const QList<int> dividas = DividasListadas();
    // One refused debt stops the whole batch: the reasons are shown in a grid and nothing is asked
    // or created.
    const QList<TRecusaAcordoLote> recusas = TAcordoPorLote::Validar(dividas, ServerNow());
    if (!recusas.isEmpty()) {
        TConjuntoDados log;
        log.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID")));
        log.AdicionarCampo(NovoCampo(QStringLiteral("MOTIVO"), QMetaType::QString, QStringLiteral("Motivo"), true, 100));
        log.CriarDados();
        for (const TRecusaAcordoLote &r : recusas) {
            log.Adicionar();
            log.DefinirValor(QStringLiteral("ID"), r.Divida);
            log.DefinirValor(QStringLiteral("MOTIVO"), r.Motivo);
            log.Gravar();
        }
        log.Primeiro();
        Dialogos().FormAlertaGrid(log, QStringLiteral("Validação de Dívidas para realização de acordo"),
                                  QStringLiteral("Acordo não pode ser criado com as seguintes dívidas"), QStringLiteral("ID"),
                                  {}, QString(), 0);
        return;
    }
    TOpcoesAcordoLote opcoes = OpcoesDivida;
    if (!PerguntarParcelas(opcoes))
        return;
    // Kept for the next run, so the dialog opens with the last number, minimum and date. Grouping
    // is set afterwards on the local copy, since the checkbox is read anew each time. The stored
    // date also serves the execution mode.
    OpcoesDivida = opcoes;
    opcoes.Agrupar = ckAgrupar->isChecked();
    // A local object, so it lasts until the method ends, through the final message and also when
    // the run throws.
    TTravaFechamento trava(this);
    TAcordoPorLote lote(FProgresso.get());
    TResultadoAcordoLote resultado;
    // The error is copied to the Erros tab and then rethrown with its original type, so the caller
    // still learns that the run failed.
    try {
        resultado = lote.GerarAcordoDivida(dividas, opcoes);
    } catch (const EKoltErro &erro) {
        mmErros->appendPlainText(erro.Mensagem());
        mmErros->appendPlainText(QString());
        throw;
    }
    for (const TRecusaLote &falha : resultado.Falhas)
        mmErros->appendPlainText(falha.Item + QStringLiteral(": ") + falha.Motivo);
    // Keeps the same list from being run twice in a row; choosing a mode or filtering again brings
    // the button back through Botoes.
    BT_Acordo->setEnabled(false);
    Dialogos().Mensagem(Fim, TAcordoPorLote::MensagemFinal(resultado), IDialogos::TIcone::Informacao);
}

TConfigAcordoExecucao TF_AcordoPorLote::ConfigExecucao() const
{
    // Starts from the defaults for these limits and then takes what is on screen. An incomplete
    // due date becomes an invalid QDate, which GerarAcordoExecucao refuses.
    TConfigAcordoExecucao c = TConfigAcordoExecucao::Padrao(FLimites, OpcoesDivida.DataInicial);
    c.Processo = edProcesso->text();
    c.Termo = edTermo->text();
    c.ValorMinimo = edValorMinimo->value();
    c.MinParcelas = edMinParcelas->value();
    c.MaxParcelas = edMaxParcelas->value();
    c.Vencimento = QDate::fromString(edVencimento->text(), QStringLiteral("dd/MM/yyyy"));
    c.CancelarGuias = ckCancelarGuias->isChecked();
    c.Agrupar = ckAgrupar->isChecked();
    const int formula = fAcordoPorLote::FormulaEscolhida(cbx_Formulas, cbFormula);
    // The controls report 0 for no choice, but this configuration uses -1: formula 7 stays 7 and 0
    // becomes -1. The carnê type follows the same rule.
    c.Formula = formula > 0 ? formula : -1;
    const int tipo = cbTipoCarne->currentData().toInt();
    c.TipoCarne = tipo > 0 ? tipo : -1;
    // A plain cast of the item's position, so the order of PickerPagamento's items and that of the
    // enumeration must agree.
    c.GarePagamento = TFormaPagamento(cbGarePagamento->currentIndex());
    c.TramitacoesPagamento = TFormaPagamento(cbTramitacoesPagamento->currentIndex());
    c.HonorariosPagamento = TFormaPagamento(cbHonorariosPagamento->currentIndex());
    c.ParcelasGare = edParcelasGare->value();
    c.ParcelasTramitacoes = edParcelasTramitacoes->value();
    c.ParcelasHonorarios = edParcelasHonorarios->value();
    return c;
}

// Puts the panel's amounts, instalment numbers and due date back to the limits read at
// construction and the current initial date. The constructor calls it too; the process, term,
// formula and payment forms are not touched.
void TF_AcordoPorLote::btnConfigClick()
{
    edValorMinimo->setValue(FLimites.ValMinExec);
    edMaxParcelas->setValue(FLimites.MaxParExec);
    edMinParcelas->setValue(1);
    edParcelasHonorarios->setValue(FLimites.MaxParHono);
    edParcelasTramitacoes->setValue(FLimites.MaxParTram);
    edParcelasGare->setValue(FLimites.MaxParGARE);
    edVencimento->setText(OpcoesDivida.DataInicial.toString(QStringLiteral("dd/MM/yyyy")));
}

void TF_AcordoPorLote::GerarAcordoExecucao()
{
    const TConfigAcordoExecucao config = ConfigExecucao();
    // An empty message means the settings passed. Otherwise the message is shown first and the
    // focus then moves to the field at fault, with the maximum number of instalments as the
    // fallback.
    const TFalhaConfigExecucao falha = TAcordoPorLoteExecucao::Validar(config, FLimites);
    if (!falha.Mensagem.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Aviso"), falha.Mensagem, IDialogos::TIcone::Informacao);
        switch (falha.Campo) {
        case TCampoConfigExecucao::Processo: edProcesso->setFocus(); break;
        case TCampoConfigExecucao::ValorMinimo: edValorMinimo->setFocus(); break;
        case TCampoConfigExecucao::MinParcelas: edMinParcelas->setFocus(); break;
        case TCampoConfigExecucao::ParcelasHonorarios: edParcelasHonorarios->setFocus(); break;
        default: edMaxParcelas->setFocus(); break;
        }
        return;
    }
    // Tested apart from Validar, before the button is disabled, so the clerk can correct the date
    // and try again.
    if (!config.Vencimento.isValid())
        throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("Vencimento inicial inválido."));
    // Disabled before the run starts; Botoes decides again when the clerk next chooses a mode or
    // filters.
    BT_Acordo->setEnabled(false);
    TTravaFechamento trava(this);
    TAcordoPorLoteExecucao lote(FProgresso.get());
    const TResultadoAcordoExecucao r = lote.Gerar(FExecucoes, config, FLimites);
    for (const QString &linha : r.Ocorrencias)
        mmOcorrencias->appendPlainText(linha);
    for (const QString &linha : r.Erros)
        mmErros->appendPlainText(linha);
    Dialogos().Mensagem(fAcordoPorLote::Fim, QStringLiteral("Todos acordos selecionados foram feitos"),
                        IDialogos::TIcone::Informacao);
}
