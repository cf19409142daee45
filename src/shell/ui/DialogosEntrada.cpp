/*
 * Builds small modal prompts for masked text, a date, a number, a user name with password, or a
 * pick from a list, and hands back what was entered. A static Criar function makes the dialog,
 * fills in the editor for its kind, adds the buttons and fixes the layout; the caller receives it
 * ready to run and owns it through the unique_ptr. The Resposta functions then read the editor
 * that exists and give a neutral value when the dialog is of another kind. Sizes are kept in
 * dialog units and turned into pixels from the dialog's font, so the layout follows the font.
 */
#include "DialogosEntrada.h"

#include "CampoData.h"
#include "MascaraEdicao.h"
#include "FuncoesTexto.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace {

// Cap for the free text, user name and password fields, in characters.
constexpr int entrada_TamanhoMaximo = 255;
// Limits of a number box whose caller gave none.
constexpr double entrada_MaiorReal = 1e12;
constexpr int entrada_CasasDecimais = 2;

const QString entrada_TituloCalendario = QStringLiteral("Selecione uma Data");

} // namespace

// ---- Dialog units

int TUnidadesDialogo::Horizontal(int unidades) const
{
    // Four horizontal units make one average character width: with X = 6, 50 units give 50 * 6 / 4
    // = 75 pixels.
    return qRound(unidades * X / 4.0);
}

int TUnidadesDialogo::Vertical(int unidades) const
{
    // Eight vertical units make one character height: with Y = 16, 14 units give 28 pixels.
    return qRound(unidades * Y / 8.0);
}

// X is the mean advance of the 52 upper and lower case letters and stays fractional, so rounding
// happens once, in Horizontal and Vertical, and does not grow with the number of units.
TUnidadesDialogo UnidadesDialogo(const QFont &fonte)
{
    const QFontMetrics metricas(fonte);
    const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    TUnidadesDialogo unidades;
    unidades.X = metricas.horizontalAdvance(letras) / 52.0;
    unidades.Y = metricas.height();
    return unidades;
}

// ---- The dialogs

TDialogoEntrada::TDialogoEntrada(const QString &ACaption)
    : QDialog(QApplication::activeWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // The parent is whichever window is active at construction, and null when there is none.
    // CustomizeWindowHint turns off the default title bar hints, so just the title and the close
    // button that are asked for remain.
    setWindowTitle(ACaption);
}

TUnidadesDialogo TDialogoEntrada::Unidades() const
{
    return UnidadesDialogo(font());
}

// An empty legendaCancelar ends the function before Cancelar is created, so code that runs
// afterwards must not touch that button. PosicionarPadrao does use it and therefore needs a dialog
// made with both captions.
void TDialogoEntrada::CriarBotoes(const QString &legendaOK, const QString &legendaCancelar)
{
    OK = new QPushButton(legendaOK, this);
    // Enter presses this button when no other push button takes it.
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    if (legendaCancelar.isEmpty())
        return;
    Cancelar = new QPushButton(legendaCancelar, this);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Prompt at (8, 8), the editor at (8, 19) 164 wide, the buttons 50 x 14 at
// the given top, OK at left 38 and Cancelar at 92; 180 wide. A prompt longer
// than the editor widens the dialog and the editor, the buttons staying
// centred, so that it is read whole.
void TDialogoEntrada::PosicionarPadrao(QWidget *editor, int topoBotoes, int alturaCliente)
{
    const TUnidadesDialogo u = Unidades();
    Prompt->move(u.Horizontal(8), u.Vertical(8));
    Prompt->adjustSize();
    // Measured after adjustSize, since the label has its text width just from then on. With X = 6
    // the editor is 246 pixels wide; a prompt of 300 gives an excess of 54, which widens editor
    // and dialog by 54 and moves both buttons right by 27. A shorter prompt gives 0.
    const int excesso = qMax(0, Prompt->width() - u.Horizontal(164));
    editor->setGeometry(u.Horizontal(8), u.Vertical(19), u.Horizontal(164) + excesso, editor->sizeHint().height());
    OK->setGeometry(u.Horizontal(38) + excesso / 2, u.Vertical(topoBotoes), u.Horizontal(50), u.Vertical(14));
    Cancelar->setGeometry(u.Horizontal(92) + excesso / 2, u.Vertical(topoBotoes), u.Horizontal(50),
                          u.Vertical(14));
    // The size must be fixed before centring, because CentrarNaTela works from the current rect().
    setFixedSize(u.Horizontal(180) + excesso, u.Vertical(alturaCliente));
    CentrarNaTela();
}

void TDialogoEntrada::CentrarNaTela()
{
    // Falls back to the primary screen; with no screen at all the dialog stays where it is. The
    // available geometry leaves out areas such as the task bar.
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    QRect area = rect();
    area.moveCenter(tela->availableGeometry().center());
    move(area.topLeft());
}

std::unique_ptr<TDialogoEntrada> TDialogoEntrada::CriarMascara(const QString &ACaption, const QString &APrompt,
                                                               const QString &Mask, const QString &Value)
{
    std::unique_ptr<TDialogoEntrada> dialogo(new TDialogoEntrada(ACaption));
    dialogo->Prompt = new QLabel(APrompt, dialogo.get());
    dialogo->FMascara = ConverterMascara(Mask);
    dialogo->Texto = new QLineEdit(dialogo.get());
    // The mask goes in before the text, so that Value is fitted to it. With a mask set, QLineEdit
    // takes its length from the mask, and the maximum set next matters for an empty mask.
    dialogo->Texto->setInputMask(dialogo->FMascara.MascaraQt);
    dialogo->Texto->setMaxLength(entrada_TamanhoMaximo);
    dialogo->Texto->setText(Value);
    // Typing at once replaces the proposed value.
    dialogo->Texto->selectAll();
    dialogo->Prompt->setBuddy(dialogo->Texto);
    dialogo->CriarBotoes(QStringLiteral("&OK"), QStringLiteral("&Cancelar"));
    dialogo->PosicionarPadrao(dialogo->Texto, 41, 63);
    return dialogo;
}

std::unique_ptr<TDialogoEntrada> TDialogoEntrada::CriarData(const QString &ACaption, const QString &APrompt,
                                                            const QDate &AValue,
                                                            IDialogos::TCalendarStyle ACalendarStyle)
{
    std::unique_ptr<TDialogoEntrada> dialogo(new TDialogoEntrada(ACaption));
    dialogo->Prompt = new QLabel(APrompt, dialogo.get());
    dialogo->Data = new QDateEdit(dialogo.get());
    dialogo->Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Typed as every date field of the program takes it.
    PrepararCampoDataVazia(dialogo->Data);
    // An invalid AValue proposes today's date.
    MostrarDataNoCampo(dialogo->Data, AValue.isValid() ? AValue : QDate::currentDate());
    dialogo->Prompt->setBuddy(dialogo->Data);
    if (ACalendarStyle == IDialogos::csPopup) {
        // Must come before calendarWidget(), which gives a widget just while the popup is enabled.
        dialogo->Data->setCalendarPopup(true);
        dialogo->Data->calendarWidget()->setWindowTitle(entrada_TituloCalendario);
    } else {
        dialogo->BotaoCalendario = new QToolButton(dialogo.get());
        dialogo->BotaoCalendario->setText(QStringLiteral("..."));
        connect(dialogo->BotaoCalendario, &QToolButton::clicked, dialogo.get(), &TDialogoEntrada::AbrirCalendario);
    }
    dialogo->CriarBotoes(QStringLiteral("&OK"), QStringLiteral("&Cancelar"));
    // OK takes the date still being typed; an impossible one keeps the dialog open.
    disconnect(dialogo->OK, &QPushButton::clicked, dialogo.get(), &QDialog::accept);
    TDialogoEntrada *janela = dialogo.get();
    connect(dialogo->OK, &QPushButton::clicked, janela, [janela] {
        if (ConfirmarDataDigitada(janela->Data))
            janela->accept();
    });
    // Gives the date field the full editor width first; the block below reads that geometry and
    // splits it.
    dialogo->PosicionarPadrao(dialogo->Data, 41, 63);
    if (dialogo->BotaoCalendario) {
        // The calendar button takes the right end of the editor's width.
        const QRect editor = dialogo->Data->geometry();
        const int lado = editor.height();
        dialogo->Data->resize(editor.width() - lado, editor.height());
        // QRect::right() is left + width - 1, hence the + 1. A field at left 12, 246 wide and 22
        // high ends at 257: it shrinks to 224 and ends at 235, and the button covers 236 to 257.
        dialogo->BotaoCalendario->setGeometry(editor.right() - lado + 1, editor.top(), lado, lado);
    }
    return dialogo;
}

// Runs a nested modal calendar starting at the field's date. One click on a day, or Enter on it,
// accepts; closing the calendar otherwise leaves the field unchanged.
void TDialogoEntrada::AbrirCalendario()
{
    QDialog janela(this);
    janela.setWindowTitle(entrada_TituloCalendario);
    auto *calendario = new QCalendarWidget(&janela);
    calendario->setSelectedDate(Data->date());
    auto *layout = new QVBoxLayout(&janela);
    layout->addWidget(calendario);
    connect(calendario, &QCalendarWidget::clicked, &janela, &QDialog::accept);
    connect(calendario, &QCalendarWidget::activated, &janela, &QDialog::accept);
    if (janela.exec() == QDialog::Accepted)
        Data->setDate(calendario->selectedDate());
}

std::unique_ptr<TDialogoEntrada> TDialogoEntrada::CriarNumero(const QString &ACaption, const QString &APrompt,
                                                              double AValue, int AIncrement, int AMaxValue,
                                                              int AMinValue, IDialogos::TValueType AValueType)
{
    std::unique_ptr<TDialogoEntrada> dialogo(new TDialogoEntrada(ACaption));
    dialogo->Prompt = new QLabel(APrompt, dialogo.get());
    // Equal (or crossed) limits mean none, as in the suite's number boxes.
    const bool limitado = AMinValue < AMaxValue;
    // A zero or negative increment becomes 1, so the arrows always move the value upwards or
    // downwards as drawn.
    const int passo = AIncrement > 0 ? AIncrement : 1;
    QAbstractSpinBox *editor = nullptr;
    if (AValueType == IDialogos::vtInt) {
        dialogo->Inteiro = new QSpinBox(dialogo.get());
        // The range precedes setValue because a spin box clamps to its current range, 0 to 99 by
        // default. With limits 1 and 100, an AValue of 150 shows as 100.
        dialogo->Inteiro->setRange(limitado ? AMinValue : INT_MIN, limitado ? AMaxValue : INT_MAX);
        dialogo->Inteiro->setSingleStep(passo);
        // An integer box rounds a fractional start value: 2.6 becomes 3.
        dialogo->Inteiro->setValue(qRound(AValue));
        editor = dialogo->Inteiro;
    } else {
        dialogo->Real = new QDoubleSpinBox(dialogo.get());
        dialogo->Real->setLocale(LocaleBrasil());
        // Set before range and value, as both are rounded to the current number of decimals.
        dialogo->Real->setDecimals(entrada_CasasDecimais);
        dialogo->Real->setRange(limitado ? AMinValue : -entrada_MaiorReal, limitado ? AMaxValue : entrada_MaiorReal);
        dialogo->Real->setSingleStep(passo);
        dialogo->Real->setValue(AValue);
        editor = dialogo->Real;
    }
    editor->setAlignment(Qt::AlignCenter);
    editor->selectAll();
    dialogo->Prompt->setBuddy(editor);
    dialogo->CriarBotoes(QStringLiteral("&OK"), QStringLiteral("&Cancelar"));
    dialogo->PosicionarPadrao(editor, 41, 63);
    return dialogo;
}

std::unique_ptr<TDialogoEntrada> TDialogoEntrada::CriarUsuarioSenha(const QString &ACaption)
{
    std::unique_ptr<TDialogoEntrada> dialogo(new TDialogoEntrada(ACaption));
    dialogo->Prompt = new QLabel(QStringLiteral("Usuário"), dialogo.get());
    dialogo->Texto = new QLineEdit(dialogo.get());
    dialogo->Texto->setMaxLength(entrada_TamanhoMaximo);
    dialogo->Prompt->setBuddy(dialogo->Texto);
    dialogo->RotuloSenha = new QLabel(QStringLiteral("Senha"), dialogo.get());
    dialogo->Senha = new QLineEdit(dialogo.get());
    dialogo->Senha->setMaxLength(entrada_TamanhoMaximo);
    dialogo->Senha->setEchoMode(QLineEdit::Password);
    dialogo->Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // "*"
    dialogo->RotuloSenha->setBuddy(dialogo->Senha);
    dialogo->CriarBotoes(QStringLiteral("&OK"), QStringLiteral("&Cancelar"));
    // The standard layout places just the user name pair; buttons at 70 and a height of 100 leave
    // room for the password pair, placed below at 41 and 50.
    dialogo->PosicionarPadrao(dialogo->Texto, 70, 100);

    const TUnidadesDialogo u = dialogo->Unidades();
    dialogo->RotuloSenha->move(u.Horizontal(8), u.Vertical(41));
    dialogo->RotuloSenha->adjustSize();
    dialogo->Senha->setGeometry(u.Horizontal(8), u.Vertical(50), u.Horizontal(164),
                                dialogo->Senha->sizeHint().height());
    return dialogo;
}

// The prompt wraps within the list's width; the list 5 pixels below it,
// the buttons 15 below the list, the bottom edge 13 below the buttons.
std::unique_ptr<TDialogoEntrada> TDialogoEntrada::CriarCombo(const QString &ACaption, const QString &APrompt,
                                                             const QStringList &AList)
{
    return CriarLista(ACaption, APrompt, AList, false);
}

std::unique_ptr<TDialogoEntrada> TDialogoEntrada::CriarEscolhaObrigatoria(const QString &ACaption,
                                                                          const QString &APrompt,
                                                                          const QStringList &AList)
{
    return CriarLista(ACaption, APrompt, AList, true);
}

// Shared by the optional and the compulsory list. It lays itself out instead of using
// PosicionarPadrao, because the prompt wraps to several lines and Cancelar may not exist.
std::unique_ptr<TDialogoEntrada> TDialogoEntrada::CriarLista(const QString &ACaption, const QString &APrompt,
                                                             const QStringList &AList, bool obrigatoria)
{
    std::unique_ptr<TDialogoEntrada> dialogo(new TDialogoEntrada(ACaption));
    dialogo->FObrigatoria = obrigatoria;
    const TUnidadesDialogo u = dialogo->Unidades();
    const int largura = u.Horizontal(164);

    dialogo->Prompt = new QLabel(APrompt, dialogo.get());
    dialogo->Prompt->setWordWrap(true);
    dialogo->Prompt->setGeometry(u.Horizontal(8), u.Vertical(8), largura, dialogo->Prompt->heightForWidth(largura));

    dialogo->Lista = new QComboBox(dialogo.get());
    dialogo->Lista->setEditable(false);
    dialogo->Lista->addItems(AList);
    // An empty list has no selection, so RespostaIndice gives -1 and RespostaTexto an empty
    // string.
    dialogo->Lista->setCurrentIndex(AList.isEmpty() ? -1 : 0);
    dialogo->Prompt->setBuddy(dialogo->Lista);
    // QRect::bottom() is the last row inside the label, so + 1 reaches the first free row: top 13
    // and height 32 give bottom 44, and the list starts at 50.
    const int topoLista = dialogo->Prompt->geometry().bottom() + 1 + 5;
    dialogo->Lista->setGeometry(u.Horizontal(8), topoLista, largura, dialogo->Lista->sizeHint().height());

    // A compulsory choice has no way out but OK: no Cancelar and no close
    // button.
    dialogo->CriarBotoes(QStringLiteral("OK"), obrigatoria ? QString() : QStringLiteral("Cancelar"));
    const int topoBotoes = dialogo->Lista->geometry().bottom() + 1 + 15;
    if (obrigatoria) {
        dialogo->setWindowFlag(Qt::WindowCloseButtonHint, false);
        // Alone, the button is centred: 65 + 50 + 65 = 180 units.
        dialogo->OK->setGeometry(u.Horizontal(65), topoBotoes, u.Horizontal(50), u.Vertical(14));
    } else {
        dialogo->OK->setGeometry(u.Horizontal(38), topoBotoes, u.Horizontal(50), u.Vertical(14));
        dialogo->Cancelar->setGeometry(u.Horizontal(92), topoBotoes, u.Horizontal(50), u.Vertical(14));
    }
    dialogo->setFixedSize(u.Horizontal(180), dialogo->OK->geometry().bottom() + 1 + 13);
    dialogo->CentrarNaTela();
    return dialogo;
}

int TDialogoEntrada::RespostaIndice() const
{
    return Lista ? Lista->currentIndex() : -1;
}

// Escape and closing the window both arrive here in QDialog, so ignoring the call keeps a
// compulsory dialog open until OK accepts it.
void TDialogoEntrada::reject()
{
    if (!FObrigatoria)
        QDialog::reject();
}

QString TDialogoEntrada::RespostaTexto() const
{
    if (Lista)
        return Lista->currentIndex() >= 0 ? Lista->currentText() : QString();
    if (!Texto)
        return QString();
    // Under a mask displayText() is used because it keeps blank positions in place, while text()
    // drops them; TextoDaMascara then works on the whole masked line.
    return TextoDaMascara(FMascara, FMascara.MascaraQt.isEmpty() ? Texto->text() : Texto->displayText());
}

QDate TDialogoEntrada::RespostaData() const
{
    // Without a date field the result is a null QDate, which isValid() reports as false.
    return Data ? DataDoCampo(Data) : QDate();
}

double TDialogoEntrada::RespostaNumero() const
{
    if (Inteiro)
        return Inteiro->value();
    return Real ? Real->value() : 0.0;
}

QString TDialogoEntrada::RespostaUsuario() const
{
    // Reads the field directly, without the mask conversion of RespostaTexto.
    return Texto ? Texto->text() : QString();
}

QString TDialogoEntrada::RespostaSenha() const
{
    // text() returns the characters typed, not the asterisks shown.
    return Senha ? Senha->text() : QString();
}

#include "moc_DialogosEntrada.cpp"
