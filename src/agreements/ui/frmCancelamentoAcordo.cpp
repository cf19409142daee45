/*
 * Builds the three modal dialogs of the agreement cancellation wizard and offers them to
 * TctrCancelamentoAcordo through TTelasCancelamentoAcordoQt. Each dialog is made for one showing,
 * runs in Mostrar and reports -1, 0 or 1. The forward button asks the virtual Avancar first, so a
 * screen can check its input or do its work before it closes. Choices, typed numbers and the
 * outcome text go back by reference, which lets the caller hand them in again on a later showing.
 * AbrirCancelamentoAcordos ties screens and controller together and shows the final outcome.
 */
#include "frmCancelamentoAcordo.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The position of a text in textos becomes the id of its button, so checkedId() answers 0 for the
// first option, 1 for the second and -1 while none is checked. The callers depend on that order.
// The radio buttons belong to the group box, the button group to pai.
QButtonGroup *fcancac_Opcoes(QWidget *pai, const QString &titulo, const QStringList &textos, QLayout *layout)
{
    auto *grupo = new QGroupBox(titulo, pai);
    auto *linhas = new QVBoxLayout(grupo);
    auto *botoes = new QButtonGroup(pai);
    for (int i = 0; i < textos.size(); ++i) {
        auto *opcao = new QRadioButton(textos.at(i), grupo);
        botoes->addButton(opcao, i);
        linhas->addWidget(opcao);
    }
    layout->addWidget(grupo);
    return botoes;
}

QLabel *fcancac_Valor(QWidget *pai)
{
    auto *rotulo = new QLabel(pai);
    rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return rotulo;
}

} // namespace

// ---- The common screen

TfrmBaseCancelametoAcordos::TfrmBaseCancelametoAcordos(const QString &titulo, const QString &avancar, QWidget *pai)
    : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Cancelamento de Acordo"));
    // CustomizeWindowHint drops the default title bar buttons, so the dialog shows a title without
    // a close button. Escape still rejects it, and aResult then keeps the 0 that Mostrar set.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    lblTitulo = new QLabel(titulo, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = lblTitulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 2);
    lblTitulo->setFont(fonte);
    FCorpo = new QWidget(this);
    btnAnterior = new QPushButton(QStringLiteral("&Anterior"), this);
    btnSair = new QPushButton(QStringLiteral("&Sair"), this);
    btnProximo = new QPushButton(avancar, this);
    btnAnterior->setObjectName(QStringLiteral("btnAnterior"));
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnProximo->setObjectName(QStringLiteral("btnProximo"));
    ImgBotao(btnSair, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAnterior);
    botoes->addWidget(btnSair);
    botoes->addWidget(btnProximo);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(FCorpo, 1);
    layout->addLayout(botoes);
    // Going back and leaving answer at once, without Avancar: a half-typed number never holds the
    // clerk on the screen.
    connect(btnAnterior, &QPushButton::clicked, this, [this] { Responder(-1); });
    connect(btnSair, &QPushButton::clicked, this, [this] { Responder(0); });
    connect(btnProximo, &QPushButton::clicked, this, [this] {
        if (Avancar())
            Responder(1);
    });
}

// Every button ends in accept(), leaving included, so QDialog's own result code can't tell the
// answers apart; read aResult instead.
void TfrmBaseCancelametoAcordos::Responder(int resultado)
{
    aResult = resultado;
    accept();
}

// Resets the answer before showing, so a dialog closed without a button gives 0. The size is fixed
// at the larger of the layout's hint and the minimum set by the screen: a hint 300 wide with a
// minimum of 360 gives 360.
int TfrmBaseCancelametoAcordos::Mostrar()
{
    aResult = 0;
    setFixedSize(sizeHint().expandedTo(minimumSize()));
    exec();
    return aResult;
}

// ---- Screen 1

TfrmCancelamentoAcordoTela01::TfrmCancelamentoAcordoTela01(QWidget *pai)
    : TfrmBaseCancelametoAcordos(QStringLiteral("Você gostaria de Cancelar ?"), QStringLiteral("&Proximo"), pai)
{
    setObjectName(QStringLiteral("frmCancelamentoAcordoTela01"));
    auto *layout = new QVBoxLayout(Corpo());
    rgOpcoes = fcancac_Opcoes(Corpo(), QString(), {QStringLiteral("Acordo expecifico"), QStringLiteral("Um grupo a ser definido")},
                              layout);
    // With one option checked from the start, the exclusive group always has a choice, so this
    // screen needs no check in Avancar.
    rgOpcoes->button(0)->setChecked(true);
    // The first screen has nothing to go back to.
    btnAnterior->setVisible(false);
    setMinimumWidth(360);
}

// ---- Screen 2

TfrmCancelamentoAcordoTela02::TfrmCancelamentoAcordoTela02(QWidget *pai)
    : TfrmBaseCancelametoAcordos(QStringLiteral("Informar"), QStringLiteral("&Proximo"), pai)
{
    setObjectName(QStringLiteral("frmCancelamentoAcordoTela02"));
    auto *layout = new QVBoxLayout(Corpo());
    rgOpcoes = fcancac_Opcoes(Corpo(), QString(), {QStringLiteral("&Número do Acordo"), QStringLiteral("&Inscrição Cadastral")},
                              layout);
    edtInscricao = new QLineEdit(Corpo());
    edtInscricao->setObjectName(QStringLiteral("edtInscricao"));
    layout->addWidget(edtInscricao);
    LimitarDigitos();
    // idClicked comes from the clerk's clicks and not from setChecked, so DefinirOpcao can restore
    // an option without losing the number. A click does clear the field, as the old number belongs
    // to the other kind.
    connect(rgOpcoes, &QButtonGroup::idClicked, this, [this] {
        edtInscricao->clear();
        LimitarDigitos();
    });
    setMinimumWidth(360);
}

// An id without a button, such as -1, leaves the options as they are. The limit is set again here
// because setChecked doesn't raise idClicked.
void TfrmCancelamentoAcordoTela02::DefinirOpcao(int opcao)
{
    if (QAbstractButton *botao = rgOpcoes->button(opcao))
        botao->setChecked(true);
    LimitarDigitos();
}

// Digits only, as many as the chosen kind of number takes.
void TfrmCancelamentoAcordoTela02::LimitarDigitos()
{
    // Id 1 is the registration; both 0 and -1 (nothing chosen yet) take the limit of the agreement
    // number.
    const int digitos = rgOpcoes->checkedId() == 1 ? TctrCancelamentoAcordo::DigitosInscricao
                                                   : TctrCancelamentoAcordo::DigitosAcordo;
    // A limit of 10 gives the pattern \d{0,10}, which also accepts an empty field. The edit owns
    // the validator. setMaxLength below cuts a longer text already in the field.
    edtInscricao->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digitos)), edtInscricao));
    edtInscricao->setMaxLength(digitos);
}

// The screen stays open, with the refusal shown, until its number leads
// somewhere.
bool TfrmCancelamentoAcordoTela02::Avancar()
{
    // Turns true only as the last step of the action, so a refusal thrown on the way leaves it
    // false and the dialog open.
    bool conferido = false;
    ExecutarAcao(this, [this, &conferido] {
        if (rgOpcoes->checkedId() < 0)
            throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Você tem que selecionar uma opção para continuar"));
        TctrCancelamentoAcordo::ConferirSelecao(rgOpcoes->checkedId(), edtInscricao->text());
        conferido = true;
    }, TctrCancelamentoAcordo::TituloCancelamento);
    return conferido;
}

// ---- Screen 3

TfrmCancelamentoAcordoTela03::TfrmCancelamentoAcordoTela03(int acordo, QWidget *pai)
    : TfrmBaseCancelametoAcordos(QStringLiteral("Informação do Acordo"), QStringLiteral("&Cancelar Acordo"), pai)
    , FAcordo(acordo)
    , FDemonstrativo(TctrCancelamentoAcordo::Demonstrativo(acordo))
{
    setObjectName(QStringLiteral("frmCancelamentoAcordoTela03"));
    QWidget *corpo = Corpo();
    lblAcordo = fcancac_Valor(corpo);
    lblAviso = fcancac_Valor(corpo);
    lblCriadoEm = fcancac_Valor(corpo);
    lblCriadoPor = fcancac_Valor(corpo);
    lblDevedor = fcancac_Valor(corpo);
    lblResponsavel = fcancac_Valor(corpo);
    lblTipoCarne = fcancac_Valor(corpo);
    lblTipoAcordo = fcancac_Valor(corpo);
    lblSituacao = fcancac_Valor(corpo);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    lblTotalParcelas = fcancac_Valor(corpo);
    auto *esquerda = new QFormLayout;
    esquerda->addRow(QStringLiteral("Acordo Nº:"), lblAcordo);
    esquerda->addRow(QStringLiteral("Aviso Nº:"), lblAviso);
    esquerda->addRow(QStringLiteral("Criado em :"), lblCriadoEm);
    esquerda->addRow(QStringLiteral("Criado por :"), lblCriadoPor);
    esquerda->addRow(QStringLiteral("Situação :"), lblSituacao);
    auto *direita = new QFormLayout;
    direita->addRow(QStringLiteral("Devedor :"), lblDevedor);
    direita->addRow(QStringLiteral("Responsavel :"), lblResponsavel);
    direita->addRow(QStringLiteral("Tipo de Carnê :"), lblTipoCarne);
    direita->addRow(QStringLiteral("Tipo do Acordo :"), lblTipoAcordo);
    direita->addRow(QStringLiteral("Total de Parcelas:"), lblTotalParcelas);
    auto *cabecalho = new QHBoxLayout;
    cabecalho->addLayout(esquerda, 1);
    cabecalho->addLayout(direita, 1);
    pcAcordo = new QTabWidget(corpo);
    grdParcelas = new TGradeKolt(pcAcordo);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid gets a plain pointer; FDemonstrativo, a member of the dialog, keeps the instalments
    // while the grid shows them.
    grdParcelas->setModel(FDemonstrativo.Parcelas.get());
    pcAcordo->addTab(grdParcelas, QStringLiteral("&Parcelas"));
    pcAcordo->addTab(new QWidget(pcAcordo), QStringLiteral("&Origem do Acordo"));
    auto *layout = new QVBoxLayout(corpo);
    layout->addLayout(cabecalho);
    layout->addWidget(pcAcordo, 1);

    // The labels show what was read once, when the dialog was constructed; nothing here reads the
    // agreement again while it is open.
    const TDemonstrativoAcordo &d = FDemonstrativo;
    lblAcordo->setText(QString::number(acordo));
    lblAviso->setText(d.Aviso);
    lblCriadoEm->setText(d.CriadoEm);
    lblCriadoPor->setText(d.CriadoPor);
    lblDevedor->setText(d.Devedor);
    lblResponsavel->setText(d.Responsavel);
    lblTipoCarne->setText(d.TipoCarne);
    lblTipoAcordo->setText(d.TipoAcordo);
    lblSituacao->setText(d.Situacao);
    // PodeCancelar decides both the colour and the forward button: blue with the button enabled,
    // red with it disabled, so that a refused agreement can be viewed but not cancelled from here.
    lblSituacao->setStyleSheet(d.PodeCancelar ? QStringLiteral("color: blue;") : QStringLiteral("color: red;"));
    lblTotalParcelas->setText(QString::number(d.TotalParcelas));
    btnProximo->setEnabled(d.PodeCancelar);
    ImgBotao(btnProximo, 22);
    setMinimumSize(860, 460);
}

// The screen closes with the forward answer whatever the cancellation did.
bool TfrmCancelamentoAcordoTela03::Avancar()
{
    // Answering no also returns true, so the screen closes with 1 and an empty Desfecho. The
    // caller tells a cancellation by the text, not by the number.
    if (!Dialogos().Pergunta(TctrCancelamentoAcordo::TituloCancelamento,
                             QStringLiteral("Confirma o cancelamento do acordo ?")))
        return true;
    // If CancelarAcordo throws, the assignment never happens and Desfecho stays empty.
    ExecutarAcao(this, [this] { Desfecho = TctrCancelamentoAcordo::CancelarAcordo(FAcordo); },
                 TctrCancelamentoAcordo::TituloCancelamento);
    return true;
}

// ---- The screens of the wizard

int TTelasCancelamentoAcordoQt::Tela01(QString &retorno)
{
    // The choice is returned as text, "0" for one agreement and "1" for a group, whichever button
    // closed the screen. The dialog is only hidden after Mostrar, so its controls can still be
    // read.
    TfrmCancelamentoAcordoTela01 tela(FPai);
    const int resultado = tela.Mostrar();
    retorno = QString::number(tela.rgOpcoes->checkedId());
    return resultado;
}

int TTelasCancelamentoAcordoQt::Tela02(int &opcao, QString &numero)
{
    TfrmCancelamentoAcordoTela02 tela(FPai);
    // The option must come before the number: it sets the length limit, and a registration of 26
    // digits put in under the limit of 10 would be cut.
    tela.DefinirOpcao(opcao);
    tela.edtInscricao->setText(numero);
    const int resultado = tela.Mostrar();
    // Both values go back on every answer, -1 for no option included, so the caller can pass them
    // in again when the clerk returns to this screen.
    opcao = tela.rgOpcoes->checkedId();
    numero = tela.edtInscricao->text();
    return resultado;
}

int TTelasCancelamentoAcordoQt::Tela03(int acordo, QString &desfecho)
{
    // The agreement is read in the constructor, so a failure there leaves this method before any
    // dialog shows and desfecho keeps its old value.
    TfrmCancelamentoAcordoTela03 tela(acordo, FPai);
    const int resultado = tela.Mostrar();
    desfecho = tela.Desfecho;
    return resultado;
}

void TTelasCancelamentoAcordoQt::Bipe()
{
    QApplication::beep();
}

void AbrirCancelamentoAcordos()
{
    ExecutarAcao(QApplication::activeWindow(), [] {
        // Declared before the controller, which works on it, and so destroyed after it.
        TTelasCancelamentoAcordoQt telas(QApplication::activeWindow());
        TctrCancelamentoAcordo controlador(telas);
        const QString desfecho = controlador.CarregarTelas();
        // An empty outcome means no cancellation to report, and the wizard ends without a message.
        if (!desfecho.isEmpty())
            Dialogos().Mensagem(TctrCancelamentoAcordo::TituloCancelamento, desfecho, IDialogos::TIcone::Informacao);
    }, TctrCancelamentoAcordo::TituloCancelamento);
}

#include "moc_frmCancelamentoAcordo.cpp"
