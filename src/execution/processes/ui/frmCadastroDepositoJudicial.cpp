/*
 * A modal form registers a judicial deposit for a set of processes. FCadastro holds the date, the
 * amounts and the marks, and the widgets only mirror it: each handler passes one change to
 * FCadastro and then MostrarValores redraws every field from it. The form has two states. Until
 * Calcular succeeds for a date, only the date can be worked on; after that the amounts, the
 * composition and Salvar are open. Changing the date, or an unexpected failure while saving, drops
 * the calculation and returns to the first state.
 */
#include "frmCadastroDepositoJudicial.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "Info.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {


QString cdjf_Moeda(double valor)
{
    return ValorEmTexto(valor);
}

// Creates one amount field. The read-only ones display results of FCadastro; the editable ones are
// the payment and the yield.
QLineEdit *cdjf_Valor(QWidget *pai, const QString &nome, bool somenteLeitura)
{
    auto *campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    campo->setAlignment(Qt::AlignRight);
    campo->setReadOnly(somenteLeitura);
    campo->setMinimumWidth(110);
    campo->setMaximumWidth(150);
    return campo;
}

} // namespace

// True only when the deposit was saved, since Salvar is the one place here that accepts the
// dialog.
bool TfrmCadastroDepositoJudicial::Novo(const QList<TProcessoDepositoJudicial> &processos, QWidget *pai)
{
    TfrmCadastroDepositoJudicial janela(processos, pai);
    return janela.exec() == QDialog::Accepted;
}

TfrmCadastroDepositoJudicial::TfrmCadastroDepositoJudicial(const QList<TProcessoDepositoJudicial> &processos,
                                                           QWidget *pai)
    : QDialog(pai)
    , FCadastro(processos)
{
    setObjectName(QStringLiteral("frmCadastroDepositoJudicial"));
    setWindowTitle(QStringLiteral("Cadastro de Depósitos Judiciais"));
    setModal(true);
    Montar();
    // Set before the signals are connected, so filling in the initial date does not run the
    // handler that clears the calculation. The date in Info is used when valid, otherwise the
    // current day from ServerNow.
    MostrarDataNoCampo(dtpData, Info.Data.isValid() ? Info.Data : ServerNow().date());
    connect(btnCalcular, &QPushButton::clicked, this, [this] { Calcular(); });
    // editingFinished comes on Enter or when the field loses focus, so a half-typed amount is not
    // recalculated and overwritten at each key.
    connect(edtValor, &QLineEdit::editingFinished, this, [this] { ValorDigitado(); });
    connect(edtValorRendimento, &QLineEdit::editingFinished, this, [this] { RendimentoDigitado(); });
    // The "<" button copies the maximum on its right into the payment field, by way of FCadastro
    // so that the dependent amounts follow.
    connect(btnValorMaximo, &QPushButton::clicked, this, [this] {
        FCadastro.DefinirValor(FCadastro.ValorMaximo());
        MostrarValores();
    });
    connect(chkHonorarios, &QCheckBox::toggled, this, [this](bool marcado) {
        FCadastro.DefinirHonorarios(marcado);
        MostrarValores();
    });
    connect(chkDespesas, &QCheckBox::toggled, this, [this](bool marcado) {
        FCadastro.DefinirDespesas(marcado);
        MostrarValores();
    });
    // The amounts are valid only for the date they were calculated for. Any change of date
    // discards them and locks the form until Calcular is pressed again.
    connect(dtpData, &QDateTimeEdit::dateTimeChanged, this, [this] {
        FCadastro.Limpar();
        Habilitar(false);
        MostrarValores();
    });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Habilitar(false);
    MostrarValores();
}

// Only builds and arranges the widgets; the constructor connects them afterwards, so the initial
// setChecked calls below trigger no handler.
void TfrmCadastroDepositoJudicial::Montar()
{
    dtpData = NovoCampoDataVazia(this, QStringLiteral("dtpData"));
    btnCalcular = new QPushButton(QStringLiteral("C&alcular"), this);
    btnCalcular->setObjectName(QStringLiteral("btnCalcular"));
    ImgBotao(btnCalcular, 9);
    auto *linhaData = new QHBoxLayout;
    linhaData->addWidget(new QLabel(QStringLiteral("Data:"), this));
    linhaData->addWidget(dtpData);
    linhaData->addWidget(btnCalcular);
    linhaData->addStretch();

    grpValor = new QGroupBox(QStringLiteral("Valor do Depósito"), this);
    edtValor = cdjf_Valor(grpValor, QStringLiteral("edtValor"), false);
    btnValorMaximo = new QPushButton(QStringLiteral("<"), grpValor);
    btnValorMaximo->setObjectName(QStringLiteral("btnValorMaximo"));
    btnValorMaximo->setMaximumWidth(30);
    edtValorMaximo = cdjf_Valor(grpValor, QStringLiteral("edtValorMaximo"), true);
    lblValorMaximo = new QLabel(QStringLiteral("Valor da dívida em: "), grpValor);
    // Reserves the width of the caption with a full date, so the fields beside it do not shift
    // when Habilitar adds the date.
    lblValorMaximo->setMinimumWidth(lblValorMaximo->fontMetrics().horizontalAdvance(QStringLiteral("Valor da dívida em 00/00/0000 ")));
    edtValorRendimento = cdjf_Valor(grpValor, QStringLiteral("edtValorRendimento"), false);
    edtValorTotal = cdjf_Valor(grpValor, QStringLiteral("edtValorTotal"), true);
    auto *gradeValor = new QGridLayout(grpValor);
    gradeValor->addWidget(new QLabel(QStringLiteral("Valor de pagamento do processo:"), grpValor), 0, 0);
    gradeValor->addWidget(edtValor, 0, 1);
    gradeValor->addWidget(btnValorMaximo, 0, 2);
    gradeValor->addWidget(lblValorMaximo, 0, 3);
    gradeValor->addWidget(edtValorMaximo, 0, 4);
    gradeValor->addWidget(new QLabel(QStringLiteral("Valor do rendimento:"), grpValor), 1, 0);
    gradeValor->addWidget(edtValorRendimento, 1, 1);
    gradeValor->addWidget(new QLabel(QStringLiteral("Total do depósito"), grpValor), 1, 3);
    gradeValor->addWidget(edtValorTotal, 1, 4);

    grpComposicao = new QGroupBox(QStringLiteral("Composição do pagamento"), this);
    edtValorDivida = cdjf_Valor(grpComposicao, QStringLiteral("edtValorDivida"), true);
    chkHonorarios = new QCheckBox(QStringLiteral("Honorários:"), grpComposicao);
    chkHonorarios->setObjectName(QStringLiteral("chkHonorarios"));
    chkHonorarios->setChecked(true);
    edtHonorarios = cdjf_Valor(grpComposicao, QStringLiteral("edtHonorarios"), true);
    chkDespesas = new QCheckBox(QStringLiteral("Despesas Judiciais:"), grpComposicao);
    chkDespesas->setObjectName(QStringLiteral("chkDespesas"));
    chkDespesas->setChecked(true);
    edtDespesas = cdjf_Valor(grpComposicao, QStringLiteral("edtDespesas"), true);
    edtValorRendimentoP = cdjf_Valor(grpComposicao, QStringLiteral("edtValorRendimentoP"), true);
    auto *formComposicao = new QFormLayout(grpComposicao);
    formComposicao->addRow(QStringLiteral("Valor da Dívida:"), edtValorDivida);
    formComposicao->addRow(chkHonorarios, edtHonorarios);
    formComposicao->addRow(chkDespesas, edtDespesas);
    formComposicao->addRow(QStringLiteral("Valor do Rendimento:"), edtValorRendimentoP);

    memObservacoes = new QPlainTextEdit(this);
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    memObservacoes->setFixedHeight(70);
    chkGuia = new QCheckBox(QStringLiteral("Gerar Guia para recebimento do depósito?"), this);
    chkGuia->setObjectName(QStringLiteral("chkGuia"));

    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    ImgBotao(btnSalvar, 42);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    ImgBotao(btnCancelar, 10);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(chkGuia);
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(linhaData);
    layout->addWidget(grpValor);
    layout->addWidget(grpComposicao);
    layout->addWidget(new QLabel(QStringLiteral("Observações:"), this));
    layout->addWidget(memObservacoes);
    layout->addLayout(botoes);
}

// Switches between the two states. When opening, FCadastro must already be calculated, because the
// caption shows its date.
void TfrmCadastroDepositoJudicial::Habilitar(bool calculado)
{
    grpValor->setEnabled(calculado);
    grpComposicao->setEnabled(calculado);
    memObservacoes->setEnabled(calculado);
    chkGuia->setEnabled(calculado);
    btnSalvar->setEnabled(calculado);
    // A child disabled explicitly stays disabled inside an enabled group, so the costs box can
    // remain locked while the rest opens. DespesasHabilitadas is asked only when there is a
    // calculation.
    chkDespesas->setEnabled(calculado && FCadastro.DespesasHabilitadas());
    lblValorMaximo->setText(calculado ? QStringLiteral("Valor da dívida em ") + FCadastro.Data().toString(QStringLiteral("dd/MM/yyyy"))
                                      : QStringLiteral("Valor da dívida em: "));
}

// Redraws everything, since one change can affect several amounts. Without a calculation the
// fields are left blank instead of showing zeros, and the check boxes keep their marks.
void TfrmCadastroDepositoJudicial::MostrarValores()
{
    if (!FCadastro.Calculado()) {
        for (QLineEdit *campo : {edtValor, edtValorMaximo, edtValorRendimento, edtValorTotal, edtValorDivida, edtHonorarios,
                                 edtDespesas, edtValorRendimentoP})
            campo->clear();
        return;
    }
    edtValor->setText(cdjf_Moeda(FCadastro.Valor()));
    edtValorMaximo->setText(cdjf_Moeda(FCadastro.ValorMaximo()));
    edtValorRendimento->setText(cdjf_Moeda(FCadastro.Rendimento()));
    edtValorRendimentoP->setText(cdjf_Moeda(FCadastro.Rendimento()));
    edtValorTotal->setText(cdjf_Moeda(FCadastro.Total()));
    edtValorDivida->setText(cdjf_Moeda(FCadastro.ValorDivida()));
    edtHonorarios->setText(cdjf_Moeda(FCadastro.Honorarios()));
    edtDespesas->setText(cdjf_Moeda(FCadastro.Despesas()));
    // setChecked emits toggled when the mark changes, and that handler would write to FCadastro
    // and call this method again. The blockers hold until the end of the method.
    const QSignalBlocker bloqueioHono(chkHonorarios);
    const QSignalBlocker bloqueioDespesas(chkDespesas);
    chkHonorarios->setChecked(FCadastro.HonorariosMarcados());
    chkDespesas->setChecked(FCadastro.DespesasMarcadas());
}

// Declining the typed date ends the action with nothing changed, and a missing date is refused.
// Habilitar and MostrarValores come after the calculation, so an exception in it skips both.
void TfrmCadastroDepositoJudicial::Calcular()
{
    ExecutarAcao(this, [this] {
        if (!ConfirmarDataDigitada(dtpData))
            return;
        const QDate data = DataDoCampo(dtpData);
        if (!data.isValid())
            throw ERecusa(QStringLiteral("Calcular"), QStringLiteral("Informe a data do depósito."));
        FCadastro.Calcular(data);
        Habilitar(true);
        MostrarValores();
    });
}

// An amount that cannot be read gives the maximum back.
void TfrmCadastroDepositoJudicial::ValorDigitado()
{
    // The field can also finish editing while there is no calculation, for instance after a change
    // of date; its blank text must not be taken as an amount.
    if (!FCadastro.Calculado())
        return;
    const auto valor = NumeroBrasileiro(edtValor->text());
    // Tests whether a number was read, not its size: "abc" gives the maximum, while a typed zero
    // is passed on as zero. MostrarValores then replaces the typed text with what FCadastro holds.
    FCadastro.DefinirValor(valor ? *valor : FCadastro.ValorMaximo());
    MostrarValores();
}

// Unlike the payment, a yield that cannot be read falls back to 0, and so does a negative one:
// both "abc" and -5 give 0.
void TfrmCadastroDepositoJudicial::RendimentoDigitado()
{
    if (!FCadastro.Calculado())
        return;
    const auto valor = NumeroBrasileiro(edtValorRendimento->text());
    FCadastro.DefinirRendimento(valor && *valor > 0 ? *valor : 0);
    MostrarValores();
}

// Saves inside ExecutarAcao and closes the window only afterwards, when salvo was set. A refusal
// or a failure leaves it open.
void TfrmCadastroDepositoJudicial::Salvar()
{
    // The keyboard shortcut of the button does not take the focus from the field, so an amount
    // just typed may not have reached FCadastro yet.
    ValorDigitado();
    bool salvo = false;
    ExecutarAcao(
        this,
        [this, &salvo] {
            try {
                // A result above 0 counts as saved. The callback lets FCadastro ask for the due
                // date of the payment slip without depending on the dialogs itself; the date comes
                // back through the reference.
                salvo = FCadastro.Salvar(memObservacoes->toPlainText(), chkGuia->isChecked(), [](QDate &vencimento) {
                            return Dialogos().InputDate(QStringLiteral("Vencimento da Guia"), QStringLiteral("Informe a Data"),
                                                        vencimento, IDialogos::csPopup);
                        }) > 0;
            } catch (const ERecusa &) {
                // A refusal keeps the calculation and the typed values, so the user can correct
                // them and save again.
                throw;
            } catch (...) {
                // After any other error the amounts are dropped and the form is locked, so a new
                // attempt has to start from Calcular. The exception is thrown again for
                // ExecutarAcao to handle.
                FCadastro.Limpar();
                Habilitar(false);
                MostrarValores();
                throw;
            }
        },
        QStringLiteral("Salvar Depósito Judicial"), IDialogos::TIcone::Aviso);
    if (salvo)
        accept();
}
