/*
 * Lists the credit deductions of one debt and lets the clerk add or deactivate them, on a list
 * page and an entry page. A new deduction goes through a fixed order: choose a date, calculate the
 * debt's value on it, type an amount up to that value, then save with a process. Zerar locks the
 * amount and the save button, and btnCalcularClick unlocks them. FCiclo runs the entry through the
 * steps set in LigarCiclo, while FLinhas holds the records behind the grid rows in the same order.
 * AdicionarDeducao returns FAlterou, which tells the caller whether anything was written.
 */
#include "frmDeducaoDivida.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ItensGrade.h"
#include "ProcessoOcorrencia.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace frmdeducaodiv {

// The values are the positions of the pages in the stacked widget, so they depend on the order of
// the two addWidget calls in the constructor.
constexpr int PaginaLista = 0;
constexpr int PaginaEntrada = 1;

} // namespace frmdeducaodiv

TfrmDeducaoDivida::TfrmDeducaoDivida(int divida, QWidget *pai)
    : QDialog(pai)
    , FDivida(divida)
    , FLista(std::make_unique<TConjuntoDados>(QStringLiteral("qryDeducoes")))
{
    setObjectName(QStringLiteral("frmDeducaoDivida"));
    setWindowTitle(QStringLiteral("Dedução por Uso de Crédito"));
    resize(520, 380);

    paginas = new QStackedWidget(this);
    auto *lista = new QWidget;
    grdDeducoes = new TGradeKolt(lista);
    grdDeducoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    chkInativas = new QCheckBox(QStringLiteral("Exibir Inativas"), lista);
    btnNovo = new QPushButton(QStringLiteral("&Novo"), lista);
    btnInativar = new QPushButton(QStringLiteral("&Inativar"), lista);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), lista);
    ImgBotao(btnNovo, 1);
    ImgBotao(btnInativar, 41);
    ImgBotao(btnFechar, 24);
    auto *botoesLista = new QHBoxLayout;
    botoesLista->addWidget(chkInativas);
    botoesLista->addStretch();
    for (QPushButton *b : {btnNovo, btnInativar, btnFechar})
        botoesLista->addWidget(b);
    auto *lLista = new QVBoxLayout(lista);
    lLista->addWidget(grdDeducoes);
    lLista->addLayout(botoesLista);
    paginas->addWidget(lista);

    auto *entrada = new QWidget;
    edData = new QDateTimeEdit(entrada);
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PrepararCampoDataVazia(edData);
    btnCalcular = new QPushButton(QStringLiteral("C&alcular"), entrada);
    ImgBotao(btnCalcular, 9);
    auto *lData = new QHBoxLayout;
    lData->addWidget(new QLabel(QStringLiteral("Data:"), entrada));
    lData->addWidget(edData);
    lData->addWidget(btnCalcular);
    lData->addStretch();
    auto *valores = new QGroupBox(QStringLiteral("Valores"), entrada);
    lbValorDivida = new QLabel(QStringLiteral("Valor da dívida em:"), valores);
    lbMaximo = new QLabel(valores);
    edValor = CampoDinheiro(valores, 0);
    auto *lValores = new QFormLayout(valores);
    lValores->addRow(lbValorDivida, lbMaximo);
    lValores->addRow(QStringLiteral("Valor da dedução"), edValor);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), entrada);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), entrada);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);
    auto *botoesEntrada = new QHBoxLayout;
    botoesEntrada->addStretch();
    botoesEntrada->addWidget(btnSalvar);
    botoesEntrada->addWidget(btnCancelar);
    auto *lEntrada = new QVBoxLayout(entrada);
    lEntrada->addLayout(lData);
    lEntrada->addWidget(valores);
    lEntrada->addStretch();
    lEntrada->addLayout(botoesEntrada);
    paginas->addWidget(entrada);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paginas);

    // Four fields in the order Recarregar supplies them: number, date, value and active flag.
    TConjuntoDados &l = *FLista;
    CampoLista(l, QStringLiteral("ID_DEDUCAO"), QMetaType::Int, QStringLiteral("Nº"));
    CampoLista(l, QStringLiteral("DT_DEDUCAO"), QMetaType::QDate, QStringLiteral("Data"));
    CampoDinheiroLista(l, QStringLiteral("VL_DEDUCAO"), QStringLiteral("Valor"));
    CampoLista(l, QStringLiteral("ST_DEDUCAO"), QMetaType::QString, QStringLiteral("Ativo"));
    l.CriarDados();
    grdDeducoes->setModel(&l);

    LigarCiclo();
    connect(btnNovo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnNovoClick(); }); });
    connect(btnCalcular, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnCalcularClick(); }, QStringLiteral("Calcular")); });
    // btnSalvarClick wraps itself in ExecutarAcao, because reject calls it too and needs its
    // result.
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { FCiclo.Cancelar(); });
    connect(btnInativar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnInativarClick(); }, QStringLiteral("Inativar Dedução")); });
    connect(btnFechar, &QPushButton::clicked, this, &TfrmDeducaoDivida::reject);
    connect(chkInativas, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { Recarregar(); }); });
    // The limit calculated belongs to one date. Any change of date locks the amount again, so a
    // value worked out for another day can't be saved.
    connect(edData, &QDateTimeEdit::dateTimeChanged, this, [this] { Zerar(); });
    // Connected after setModel, which gives the grid the selection model used here. Only an active
    // deduction can be deactivated, so the button follows the current row.
    connect(grdDeducoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int linha = FLista->Linha();
        btnInativar->setEnabled(linha >= 0 && linha < FLinhas.size() && FLinhas[linha].Ativa);
    });

    ExecutarAcao(this, [this] {
        MostrarDataNoCampo(edData, ServerToday());
        Recarregar();
    });
    // Called outright, since the date signal may not have fired; the labels and the amount need
    // their locked state from the start.
    Zerar();
}

TfrmDeducaoDivida::~TfrmDeducaoDivida() = default;

// A deduction being typed holds a value: the entry page with nothing typed
// closes without a question.
bool TfrmDeducaoDivida::EmEdicao() const
{
    // The amount can't rise above 0 before Calcular sets a maximum, so an entry page just opened,
    // or one whose date has just changed, doesn't count as being edited.
    return FCiclo.EmEdicao() && edValor->value() > 0;
}

// The entry page is the cycle's insert: Novo opens it, Salvar writes the
// deduction and goes back to the list, Cancelar goes back without it.
void TfrmDeducaoDivida::LigarCiclo()
{
    FCiclo.DefinirGerencia(true);
    FCiclo.Passos.Inserir = [this] {
        // Setting the date it already has emits no signal, so Zerar is called as well to clear the
        // amount of a previous entry.
        MostrarDataNoCampo(edData, ServerToday());
        Zerar();
        paginas->setCurrentIndex(frmdeducaodiv::PaginaEntrada);
    };
    FCiclo.Passos.Gravar = [this](TOperacao) {
        // The button may be enabled with the amount still at 0, as Calcular unlocks it before
        // anything is typed, so the value is tested here.
        if (edValor->value() <= 0)
            throw ERecusa(QStringLiteral("Salvar Dedução"), QStringLiteral("Valor da dedução deve estar preenchido!"));
        // The process is mandatory: without confirmation the exception ends the save before
        // anything is written, and the page isn't turned.
        const TInfoOcorrencia processo = PegarProcesso(true, TDeducoes::Motivo, QString(), nullptr);
        if (!processo.Confirmado)
            throw ERecusa(QStringLiteral("Salvar Dedução"), QStringLiteral("Preenchimento do processo é obrigatório!"));
        // The date passed is the one the limit was calculated for, because changing it would have
        // locked the save. FAlterou is set only once the call returns.
        TDeducoes::DeduzirCredito(FDivida, DataDoCampo(edData), edValor->value(), processo);
        FAlterou = true;
    };
    // Runs after a successful save; the reload brings the new deduction into the list.
    FCiclo.Passos.Gravado = [this] {
        paginas->setCurrentIndex(frmdeducaodiv::PaginaLista);
        Recarregar();
    };
    // The typed values stay in the hidden page; the next Inserir clears them.
    FCiclo.Passos.Cancelar = [this] { paginas->setCurrentIndex(frmdeducaodiv::PaginaLista); };
}

void TfrmDeducaoDivida::Recarregar()
{
    // FLinhas and the grid are filled from the same list, so the current row can be used as an
    // index into the records.
    FLinhas = TDeducoes::ListarCredito(FDivida, chkInativas->isChecked());
    TConjuntoDados &l = *FLista;
    l.Esvaziar();
    for (const TDeducaoCredito &d : FLinhas)
        AdicionarLinha(l, {d.Id, d.Data, d.Valor, d.Ativa ? QStringLiteral("Sim") : QStringLiteral("Não")});
    // Worked out again here, because the reload may put another record, or none, under the current
    // row.
    const int linha = l.Linha();
    btnInativar->setEnabled(linha >= 0 && linha < FLinhas.size() && FLinhas[linha].Ativa);
}

void TfrmDeducaoDivida::Zerar()
{
    lbValorDivida->setEnabled(false);
    lbMaximo->setText(TextoDinheiro(0));
    // With the maximum at 0 no amount can be entered, whatever was calculated before. The label is
    // only greyed and keeps the last date calculated.
    edValor->setMaximum(0);
    edValor->setValue(0);
    edValor->setEnabled(false);
    btnSalvar->setEnabled(false);
}

void TfrmDeducaoDivida::btnNovoClick()
{
    FCiclo.Novo();
}

void TfrmDeducaoDivida::btnCalcularClick()
{
    // A typed date that isn't confirmed ends the calculation, leaving the amount as it was.
    if (!ConfirmarDataDigitada(edData))
        return;
    const QDate data = DataDoCampo(edData);
    const double valor = TDeducoes::ValorEm(FDivida, data);
    lbValorDivida->setText(QStringLiteral("Valor da dívida em ") + data.toString(QStringLiteral("dd/MM/yyyy")));
    lbValorDivida->setEnabled(true);
    lbMaximo->setText(TextoDinheiro(valor));
    // The debt's value on the date is the ceiling: with 150.00 calculated, 150.00 can be typed but
    // 150.01 can't. If the value is 0 the field opens but stays at 0, and Gravar refuses it.
    edValor->setMaximum(valor);
    edValor->setEnabled(true);
    btnSalvar->setEnabled(true);
    edValor->setFocus();
}

bool TfrmDeducaoDivida::btnSalvarClick()
{
    // Remains false when the save is refused, which keeps reject from closing the window.
    bool salvo = false;
    ExecutarAcao(this, [this, &salvo] { salvo = FCiclo.Salvar(); }, QStringLiteral("Salvar Dedução"));
    return salvo;
}

void TfrmDeducaoDivida::btnInativarClick()
{
    // Tests again what the button state already implies, since the handler is public and can be
    // called directly.
    const int linha = FLista->Linha();
    if (linha < 0 || linha >= FLinhas.size() || !FLinhas[linha].Ativa)
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Inativar Dedução"),
                             QStringLiteral("Deseja realmente inativar a dedução selecionada?")))
        return;
    // Unlike in the save, giving up on the process here simply returns; there is no entry under
    // way to stop.
    const TInfoOcorrencia processo = PegarProcesso(true, TDeducoes::Motivo, QString(), nullptr);
    if (!processo.Confirmado)
        return;
    // The deduction is identified by its Id together with the debt. The reload afterwards drops it
    // from the list unless chkInativas is checked.
    TDeducoes::InativarCredito(FDivida, FLinhas[linha].Id, processo);
    FAlterou = true;
    Recarregar();
}

void TfrmDeducaoDivida::reject()
{
    // The question appears only when an amount has been typed. Cancel stays, Yes closes only after
    // a successful save, and any other answer closes without saving.
    if (EmEdicao()) {
        const int resposta = PerguntarAlteracoesNaoSalvas(windowTitle());
        if (resposta == IDialogos::mrCancelar)
            return;
        if (resposta == IDialogos::mrSim && !btnSalvarClick())
            return;
    }
    QDialog::reject();
}

bool TfrmDeducaoDivida::AdicionarDeducao(int AIDDivida, QWidget *pai)
{
    TfrmDeducaoDivida janela(AIDDivida, pai);
    janela.exec();
    // True if at least one deduction was added or deactivated while the window was open.
    return janela.Alterou();
}
