/*
 * Runs the login dialog from the first automatic attempt to the final answer. Executar tries a
 * logon that needs no typing and opens the window only when none ran. Typed logons start in
 * btOkClick and automatic ones in LogonAutomatico; both put the service's call behind
 * login_Encerrou and end in Terminar, which shows the pending messages before it closes the
 * dialog, warns of a wrong password or leaves the window open. The caller's answer is Retorno of
 * the TConfAcessos it passed in, not the dialog's result code. TPainelRolante draws the warning
 * line by itself, driven by its own timer.
 */
#include "F_Login.h"

#include "AcaoJanela.h"
#include "ConfAcessos.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "Info.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QValidator>

// One line of text that scrolls from right to left while it is shown: it
// starts at the left margin and, once gone, comes back from the right.
class TPainelRolante : public QLabel
{
public:
    explicit TPainelRolante(QWidget *pai)
        : QLabel(pai)
        , FTimer(this)
    {
        FTimer.setInterval(30);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] {
            // Runs from 0 (text just beyond the right edge) to width plus text width (text just
            // gone on the left), then wraps. With a 270-pixel panel and a 500-pixel text, 770
            // draws at x = -500; the next step gives 772 % 771 = 1, so the text comes back at x =
            // 269. The + 1 also keeps the divisor above zero.
            FDeslocamento = (FDeslocamento + 2) % (width() + fontMetrics().horizontalAdvance(text()) + 1);
            update();
        });
    }

    void Rolar(const QString &texto, const QColor &cor)
    {
        setText(texto);
        // Changes a copy of the current palette, so the panel keeps the background colour it was
        // given when it was created.
        QPalette paleta = palette();
        paleta.setColor(QPalette::WindowText, cor);
        setPalette(paleta);
        // A 270-pixel panel starts at 266, which paintEvent turns into x = 4: the start of the
        // warning can be read at once. A call while the line already scrolls starts it over from
        // there.
        FDeslocamento = width() - MargemEsquerda;
        show();
        FTimer.start();
    }

    void Parar()
    {
        FTimer.stop();
        hide();
    }

    // Rolar and Parar change the timer and the visibility together, so the timer alone tells
    // whether the line is scrolling.
    bool Rolando() const { return FTimer.isActive(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter pintor(this);
        // QLabel's own painting is replaced entirely, so the background has to be filled here;
        // otherwise the text would be drawn straight over whatever lies behind the panel.
        pintor.fillRect(rect(), palette().color(QPalette::Window));
        pintor.setPen(palette().color(QPalette::WindowText));
        pintor.setFont(font());
        // Baseline that centres the text vertically: with height 24, ascent 12 and descent 4 it is
        // 16, and the text spans 4 to 20.
        const int y = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
        pintor.drawText(width() - FDeslocamento, y, text());
    }

private:
    static constexpr int MargemEsquerda = 4;

    QTimer FTimer;
    int FDeslocamento = 0;   // how far the text has moved in from the right edge
};

namespace {

constexpr int login_Largura = 270;
constexpr int login_Altura = 478;

// Login names are kept in upper case: the field shows what is typed so.
class login_ValidadorMaiusculas : public QValidator
{
public:
    using QValidator::QValidator;

    // Rewrites the text in place and accepts it whatever it holds, so no keystroke is refused;
    // only the letter case changes.
    State validate(QString &texto, int &) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

QLabel *login_Rotulo(QWidget *pai, const char *nome, const QString &texto, const QRect &posicao)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(QLatin1String(nome));
    rotulo->setGeometry(posicao);
    return rotulo;
}

// Runs a step of the login inside the window's error boundary, under
// "Login" (a database that cannot be opened or read: another try may do).
// A request to end the program is no error: it shows its own notice, when
// it has one, and the answer is true.
bool login_Encerrou(const QWidget *janela, const std::function<void()> &passo)
{
    // Stays false after an ordinary error too. The caller can't tell that case from success by
    // this answer, so it must give its own result variable a start value that suits a failure.
    bool encerrou = false;
    ExecutarAcao(
        janela,
        [&] {
            // Caught inside the action, so that the request to end never reaches ExecutarAcao as
            // an error to report.
            try {
                passo();
            } catch (const EEncerrarPrograma &erro) {
                encerrou = true;
                if (erro.Avisar())
                    Dialogos().Mensagem(erro.Titulo(), erro.Mensagem(), erro.Icone());
            }
        },
        QStringLiteral("Login"));
    return encerrou;
}

} // namespace

const QString TF_Login::TextoDica =
    QStringLiteral("ATENÇÃO: Verifique as Teclas [ Caps Lock ] e [ Num Lock ] antes de digitar a senha ...");
const QString TF_Login::TextoUltimaTentativa =
    QStringLiteral("ÚLTIMA TENTATIVA, se você errar novamente, o usuário será bloqueado.");

TF_Login::TF_Login(TConfAcessos &confAcessos, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::FramelessWindowHint)
    , FServico(confAcessos)
{
    setObjectName(QStringLiteral("F_Login"));
    setWindowTitle(QStringLiteral("Login"));
    setFixedSize(login_Largura, login_Altura);
    // The widgets must exist before PreencherCampos, which writes to them and may hide the title
    // and the database list.
    CriarComponentes();
    PreencherCampos();
}

TF_Login::~TF_Login() = default;

void TF_Login::CriarComponentes()
{
    QLinearGradient fundo(0, 0, 0, login_Altura);
    fundo.setColorAt(0.0, QColor(24, 62, 110));
    fundo.setColorAt(1.0, QColor(8, 24, 48));
    QPalette paleta = palette();
    paleta.setBrush(QPalette::Window, fundo);
    paleta.setColor(QPalette::WindowText, Qt::white);
    setPalette(paleta);
    setAutoFillBackground(true);

    // Created first because later siblings are stacked above earlier ones: the picture covers the
    // whole window and must stay behind the fields.
    imgSplash = login_Rotulo(this, "imgSplash", QString(), rect());
    imgSplash->setScaledContents(true);

    lblTitulo = login_Rotulo(this, "lblTitulo", QStringLiteral("Tessaly"), QRect(0, 70, login_Largura, 60));
    QFont fonteTitulo = lblTitulo->font();
    fonteTitulo.setPointSize(26);
    fonteTitulo.setBold(true);
    lblTitulo->setFont(fonteTitulo);
    lblTitulo->setAlignment(Qt::AlignCenter);

    lblVersao = login_Rotulo(this, "lblVersao", QString(), QRect(10, 212, 250, 16));
    lblVersao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lblUsuario = login_Rotulo(this, "lblUsuario", QStringLiteral("Usuário:"), QRect(25, 236, 220, 18));
    edtUsuario = new QLineEdit(this);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    edtUsuario->setGeometry(25, 254, 220, 26);
    edtUsuario->setValidator(new login_ValidadorMaiusculas(edtUsuario));

    lblSenha = login_Rotulo(this, "lblSenha", QStringLiteral("Senha:"), QRect(25, 288, 220, 18));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setGeometry(25, 306, 220, 26);
    edtSenha->setEchoMode(QLineEdit::Password);

    lblDominio = login_Rotulo(this, "lblDominio", QStringLiteral("Base de Dados:"), QRect(25, 340, 220, 18));
    cmbDominio = new QComboBox(this);
    cmbDominio->setObjectName(QStringLiteral("cmbDominio"));
    cmbDominio->setGeometry(25, 358, 220, 26);

    SpbOk = new QPushButton(QStringLiteral("OK"), this);
    SpbOk->setObjectName(QStringLiteral("SpbOk"));
    SpbOk->setGeometry(25, 400, 105, 30);
    SpbOk->setDefault(true);
    connect(SpbOk, &QPushButton::clicked, this, &TF_Login::btOkClick);

    SpbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    SpbCancelar->setObjectName(QStringLiteral("SpbCancelar"));
    SpbCancelar->setGeometry(140, 400, 105, 30);
    // Without auto-default this button does not become the default when it gets the focus, so
    // Enter still goes to "OK".
    SpbCancelar->setAutoDefault(false);
    connect(SpbCancelar, &QPushButton::clicked, this, &QDialog::reject);

    SecretPanel1 = new TPainelRolante(this);
    SecretPanel1->setObjectName(QStringLiteral("SecretPanel1"));
    // Lies in the free strip below the buttons, which end at y = 430, so showing or hiding the
    // warning moves nothing else.
    SecretPanel1->setGeometry(0, 446, login_Largura, 24);
    QPalette paletaPainel = SecretPanel1->palette();
    paletaPainel.setColor(QPalette::Window, QColor(255, 255, 225));
    SecretPanel1->setPalette(paletaPainel);
    QFont fontePainel = SecretPanel1->font();
    fontePainel.setBold(true);
    SecretPanel1->setFont(fontePainel);
    SecretPanel1->hide();

    setTabOrder(edtUsuario, edtSenha);
    setTabOrder(edtSenha, cmbDominio);
    setTabOrder(cmbDominio, SpbOk);
    setTabOrder(SpbOk, SpbCancelar);
}

void TF_Login::PreencherCampos()
{
    // An empty application version leaves Info.VersaoExe as it was; the label is then simply
    // blank.
    const QString versao = QCoreApplication::applicationVersion();
    lblVersao->setText(versao);
    if (!versao.isEmpty())
        Info.VersaoExe = versao;

    cmbDominio->addItems(FServico.BasesDeDados());
    // Works only after addItems: a list that can't be edited selects a matching entry and ignores
    // a text it doesn't hold.
    cmbDominio->setCurrentText(FServico.BaseInicial());
    const bool variasBases = !FServico.BasesDeDados().isEmpty();
    lblDominio->setVisible(variasBases);
    cmbDominio->setVisible(variasBases);

    edtUsuario->setText(TServicoLogin::UsuarioDoSistema());
    const TServicoLogin::TPreenchimento desenvolvimento = FServico.PreenchimentoDesenvolvimento();
    // Comes after the ordinary defaults so that it overrides both the system's user name and the
    // initial database.
    if (desenvolvimento.Ativo) {
        edtUsuario->setText(desenvolvimento.Usuario.toUpper());
        cmbDominio->setCurrentText(desenvolvimento.Base);
    }
    CopiarSplash();
}

// The main window's splash picture, when it has one, is the background.
void TF_Login::CopiarSplash()
{
    for (QWidget *janela : QApplication::topLevelWidgets()) {
        if (janela->objectName() != QLatin1String("F_Principal"))
            continue;
        // A main window without the label, or with no picture in it yet, is passed over; if none
        // qualifies, the gradient and the title stay visible.
        const auto *splash = janela->findChild<QLabel *>(QStringLiteral("imgSplash"));
        if (!splash || splash->pixmap().isNull())
            continue;
        imgSplash->setPixmap(splash->pixmap());
        lblTitulo->hide();
        return;
    }
}

void TF_Login::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Position and focus are set on the first show only, so showing the window again leaves it
    // where the user moved it.
    if (!FPrimeiraExibicao)
        return;
    FPrimeiraExibicao = false;
    // For a free area of 1920 × 1040 at the origin the centres are (959, 519) and (134, 238),
    // which puts the window at (825, 281).
    if (const QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    // isVisible is true only once the window itself is being shown, so this choice can't be made
    // in the constructor. With the name already filled in, the database is the first thing to
    // choose.
    if (FServico.PreenchimentoDesenvolvimento().Ativo && cmbDominio->isVisible())
        cmbDominio->setFocus();
    else
        edtUsuario->setFocus();
}

bool TF_Login::LogonAutomatico()
{
    TServicoLogin::TLogonAutomatico tipo = TServicoLogin::TLogonAutomatico::Nenhum;
    // An error while finding out the kind of logon counts as no automatic logon, so the user still
    // gets the window.
    if (!ExecutarAcao(this, [&] { tipo = FServico.LogonAutomatico(); }, QStringLiteral("Login")))
        return false;
    if (tipo == TServicoLogin::TLogonAutomatico::Nenhum)
        return false;

    // Encerrar is the start value because a failed or ended step leaves it unchanged. That is why
    // the answer of login_Encerrou isn't needed here: in both cases the dialog is rejected and the
    // window is not opened.
    TServicoLogin::TResultado resultado = TServicoLogin::TResultado::Encerrar;
    login_Encerrou(this, [&] {
        resultado = tipo == TServicoLogin::TLogonAutomatico::Dominio ? FServico.AutoLogon_Dominio()
                                                                      : FServico.AutoLogon();
    });
    Terminar(resultado);
    return true;
}

bool TF_Login::Executar(TConfAcessos &confAcessos)
{
    // When an automatic logon ran, exec is skipped even if that logon failed; Retorno then tells
    // the caller how it went.
    TF_Login janela(confAcessos);
    if (!janela.LogonAutomatico())
        janela.exec();
    return confAcessos.Retorno;
}

void TF_Login::btOkClick()
{
    // The opposite start value from LogonAutomatico: after an ordinary error the window stays open
    // with what was typed, and only a request to end the program turns the result into Encerrar.
    TServicoLogin::TResultado resultado = TServicoLogin::TResultado::Permanecer;
    if (login_Encerrou(this, [&] {
            resultado = FServico.Entrar(cmbDominio->currentText(), edtUsuario->text(), edtSenha->text());
        }))
        resultado = TServicoLogin::TResultado::Encerrar;
    Terminar(resultado);
}

void TF_Login::Terminar(TServicoLogin::TResultado resultado)
{
    // The messages come before the switch, so the user has read them by the time accept or reject
    // closes the window.
    const TServicoLogin::TMensagem &mensagem = FServico.Mensagem();
    if (!mensagem.Texto.isEmpty())
        Dialogos().Mensagem(mensagem.Titulo, mensagem.Texto, mensagem.Icone);
    // Opening the chosen database may have put it back as it stood before
    // an upgrade cut short.
    if (DM_Geral) {
        const QString aviso = DM_Geral->TomarAvisoRestauracao();
        if (!aviso.isEmpty())
            Dialogos().Mensagem(QStringLiteral("Login"), aviso, IDialogos::TIcone::Aviso);
    }
    switch (resultado) {
    case TServicoLogin::TResultado::Entrou:
        accept();
        return;
    case TServicoLogin::TResultado::Encerrar:
        reject();
        return;
    case TServicoLogin::TResultado::SenhaErrada:
        // The only result that touches the warning line. The password is selected so that the next
        // typing replaces it.
        MostrarAviso(FServico.Aviso());
        edtSenha->setFocus();
        edtSenha->selectAll();
        return;
    case TServicoLogin::TResultado::Permanecer:
        return;
    }
}

void TF_Login::MostrarAviso(TServicoLogin::TAviso aviso)
{
    switch (aviso) {
    case TServicoLogin::TAviso::Nenhum:
        SecretPanel1->Parar();
        return;
    case TServicoLogin::TAviso::Dica:
        SecretPanel1->Rolar(TextoDica, Qt::black);
        return;
    case TServicoLogin::TAviso::UltimaTentativa:
        SecretPanel1->Rolar(TextoUltimaTentativa, Qt::red);
        return;
    }
}

#include "moc_F_Login.cpp"
