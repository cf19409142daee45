/*
 * Creates a user, edits one or changes a password, all in the same dialog. A static method builds
 * the window and calls the matching Preparar method, which sets FAcao, loads the user when there
 * is one and enables the fields that mode needs. Confirming checks the passwords first and then
 * lets Gravar write the user, the employee link and the password as FAcao demands. The employee
 * field fills in the name and document when its number changes, either on leaving the field or
 * through the picker.
 */
#include "F_Cad_User.h"

#include "AcaoJanela.h"
#include "AssociaPessoa.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Criptografia.h"
#include "Dialogos.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "Parametros.h"
#include "VinculoFuncionario.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fills the password fields while a user is edited; Gravar compares against it to tell whether a
// new password was typed.
const QString caduser_Mascara = QStringLiteral("******");
const QString caduser_TituloSalvar = QStringLiteral("Salvar Usuário");
// Longest staff number typed: a number that fits the column.
constexpr int caduser_DigitosChapa = 9;
// The same limit as the document field's validator. setText is not held back by a validator, so a
// document read from the personnel register is cut to this length.
constexpr int caduser_TamanhoDocumento = 14;
constexpr int caduser_Largura = 420;

// A user who is blocked ("S", "R") or inactive ("I", "B") stays so when
// edited: only the access manager's actions change that.
bool caduser_Ativo(const QString &estado)
{
    // An empty status counts as active, like "N"; "F" is an active user who must still change the
    // password.
    return estado.isEmpty() || estado == QLatin1String("N") || estado == QLatin1String("F");
}

} // namespace

// ---- Opening

bool TF_Cad_User::NovoUsuario()
{
    TF_Cad_User janela(QApplication::activeWindow());
    // Preparar comes before exec because it sets FAcao, on which the checks and Gravar depend.
    janela.PrepararNovoUsuario();
    return janela.exec() == QDialog::Accepted;
}

bool TF_Cad_User::EditarUsuario(int codigoUsuario)
{
    TF_Cad_User janela(QApplication::activeWindow());
    janela.PrepararEdicao(codigoUsuario);
    return janela.exec() == QDialog::Accepted;
}

bool TF_Cad_User::TrocarSenha(int codigoUsuario)
{
    TF_Cad_User janela(QApplication::activeWindow());
    janela.PrepararTrocaSenha(codigoUsuario);
    return janela.exec() == QDialog::Accepted;
}

TF_Cad_User::TF_Cad_User(QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Cad_User"));
    setWindowTitle(QStringLiteral("Cadastramento de Usuários"));

    // The login: upper case, as long as the users table keeps it.
    edtNome = new QLineEdit(this);
    edtNome->setMaxLength(MaximoNomeUsuario);
    // textEdited comes only from typing, so the setText inside does not call this again. setText
    // sends the cursor to the end, hence the saved position: an "x" typed in the middle of "ABCD"
    // gives "ABXCD" with the cursor still after the X, at 3 and not at 5.
    connect(edtNome, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const int cursor = edtNome->cursorPosition();
        edtNome->setText(texto.toUpper());
        edtNome->setCursorPosition(cursor);
    });

    edtChapa = new QLineEdit(this);
    edtChapa->setMaxLength(caduser_DigitosChapa);
    // QLineEdit has no signal for gaining focus, so eventFilter watches both focus events.
    edtChapa->installEventFilter(this);
    connect(edtChapa, &QLineEdit::textChanged, this, &TF_Cad_User::edtChapaPropertiesChange);
    btnChapa = new QToolButton(this);
    btnChapa->setText(QStringLiteral("..."));
    // Pressing the button does not itself take the focus from the number field.
    btnChapa->setFocusPolicy(Qt::NoFocus);
    connect(btnChapa, &QToolButton::clicked, this, &TF_Cad_User::edtChapaPropertiesButtonClick);

    edtNomeCompleto = new QLineEdit(this);
    edtNomeCompleto->setMaxLength(MaximoNomeCompletoUsuario);
    edtDocumento = new QLineEdit(this);
    edtDocumento->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,14}")), edtDocumento));

    edtSenhaAntiga = new QLineEdit(this);
    edtNovaSenha = new QLineEdit(this);
    edtConfirmacaoSenha = new QLineEdit(this);
    for (QLineEdit *senha : {edtSenhaAntiga, edtNovaSenha, edtConfirmacaoSenha})
        senha->setEchoMode(QLineEdit::Password);

    chkTrocarSenha = new QCheckBox(QStringLiteral("Solicitar troca de senha ao logar pela primeira vez"), this);
    lblPrimeiroAcesso = new QLabel(QStringLiteral("Primeiro acesso: defina uma nova senha."), this);
    lblPrimeiroAcesso->setObjectName(QStringLiteral("lblPrimeiroAcesso"));
    QFont destaque = lblPrimeiroAcesso->font();
    destaque.setBold(true);
    lblPrimeiroAcesso->setFont(destaque);
    // Only PrepararTrocaSenha shows it, for a user whose status is "F".
    lblPrimeiroAcesso->setVisible(false);

    btnConfirmar = new QPushButton(QStringLiteral("C&onfirmar"), this);
    btnConfirmar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ImgBotao(btnConfirmar, 11);
    ImgBotao(btnCancelar, 10);
    connect(btnConfirmar, &QPushButton::clicked, this, &TF_Cad_User::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    aspChapa = new TAssociaPessoa(this);
    aspChapa->SetCodigo(-1);
    aspChapa->SetTitulo(QStringLiteral("Selecione o funcionário"));

    auto *chapa = new QHBoxLayout;
    chapa->setSpacing(0);
    chapa->addWidget(edtChapa);
    chapa->addWidget(btnChapa);
    auto *campos = new QGridLayout;
    campos->addWidget(Rotulo(QStringLiteral("Nome do Usuário"), edtNome), 0, 0);
    campos->addWidget(edtNome, 1, 0);
    campos->addWidget(Rotulo(QStringLiteral("Chapa"), edtChapa), 0, 1);
    campos->addLayout(chapa, 1, 1);
    campos->addWidget(Rotulo(QStringLiteral("Nome Completo"), edtNomeCompleto), 2, 0, 1, 2);
    campos->addWidget(edtNomeCompleto, 3, 0, 1, 2);
    campos->addWidget(Rotulo(QStringLiteral("Documento"), edtDocumento), 4, 0, 1, 2);
    campos->addWidget(edtDocumento, 5, 0, 1, 2);
    campos->addWidget(Rotulo(QStringLiteral("Senha Antiga"), edtSenhaAntiga), 6, 0, 1, 2);
    campos->addWidget(edtSenhaAntiga, 7, 0, 1, 2);
    campos->addWidget(Rotulo(QStringLiteral("Nova Senha"), edtNovaSenha), 8, 0);
    campos->addWidget(edtNovaSenha, 9, 0);
    campos->addWidget(Rotulo(QStringLiteral("Confirmação da Senha"), edtConfirmacaoSenha), 8, 1);
    campos->addWidget(edtConfirmacaoSenha, 9, 1);
    campos->addWidget(chkTrocarSenha, 10, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPrimeiroAcesso);
    layout->addLayout(campos);
    layout->addSpacing(8);
    layout->addLayout(botoes);

    // Fixed from the layout with the check box in it; PrepararTrocaSenha measures again once the
    // box is hidden.
    setFixedSize(caduser_Largura, sizeHint().height());
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
}

QLabel *TF_Cad_User::Rotulo(const QString &texto, QWidget *campo)
{
    auto *rotulo = new QLabel(texto, this);
    rotulo->setBuddy(campo);
    return rotulo;
}

void TF_Cad_User::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The mode decides the field: the login for a new or edited user, the old password when the
    // login is disabled. A user without a password has both disabled, and Qt's own choice stands.
    if (edtNome->isEnabled())
        edtNome->setFocus();
    else if (edtSenhaAntiga->isEnabled())
        edtSenhaAntiga->setFocus();
}

// ---- The three modes

void TF_Cad_User::PrepararNovoUsuario()
{
    FAcao = acNovoUsuario;
    // No code exists yet; Gravar fills it in after the insert.
    FIDUsuario = 0;
    setWindowTitle(QStringLiteral("Novo Usuário"));
    chkTrocarSenha->setChecked(true);
    chkTrocarSenha->setVisible(true);
    edtSenhaAntiga->clear();
    // Disabling the field also turns off the old-password checks in btnConfirmarClick, which test
    // isEnabled.
    edtSenhaAntiga->setEnabled(false);
}

void TF_Cad_User::PrepararEdicao(int codigoUsuario)
{
    FAcao = acEditarUsuario;
    setWindowTitle(QStringLiteral("Editar Usuário"));
    // Must run before the box is set, since it fills FEstadoGravado.
    LerUsuario(codigoUsuario);
    chkTrocarSenha->setChecked(FEstadoGravado == QLatin1String("F"));
    chkTrocarSenha->setVisible(true);
    // The same mask in the new password and its confirmation lets an untouched pair pass the blank
    // and equality checks.
    for (QLineEdit *senha : {edtSenhaAntiga, edtNovaSenha, edtConfirmacaoSenha})
        senha->setText(caduser_Mascara);
    edtSenhaAntiga->setEnabled(false);
}

// The current password is asked for whenever the user has one; a user still
// without any (the first administrator) sets it without.
void TF_Cad_User::PrepararTrocaSenha(int codigoUsuario)
{
    FAcao = acTrocarSenha;
    setWindowTitle(QStringLiteral("Editar Senha"));
    LerUsuario(codigoUsuario);
    // Unchecked, the box makes Estado return "N" for an active user: a saved "F" becomes "N" when
    // the new password is written, which ends the first access. A blocked or inactive status is
    // kept.
    chkTrocarSenha->setChecked(false);
    chkTrocarSenha->setVisible(false);
    for (QWidget *campo : {static_cast<QWidget *>(edtNome), static_cast<QWidget *>(edtNomeCompleto),
                           static_cast<QWidget *>(edtChapa), static_cast<QWidget *>(btnChapa),
                           static_cast<QWidget *>(edtDocumento)})
        campo->setEnabled(false);
    edtSenhaAntiga->clear();
    // Relies on the user read by LerUsuario above.
    edtSenhaAntiga->setEnabled(!FvoUsuario.Senha().isEmpty());
    lblPrimeiroAcesso->setVisible(FEstadoGravado == QLatin1String("F"));
    // Without the box the dialog is shorter.
    setFixedSize(width(), sizeHint().height());
}

// Login, full name, status, employee link and document of the user.
void TF_Cad_User::LerUsuario(int codigoUsuario)
{
    FIDUsuario = codigoUsuario;
    FFactory.FindUsuarioByCodigo(FIDUsuario, FvoUsuario);
    // Kept apart because EditTovo overwrites the status in FvoUsuario. A second confirmation after
    // a failed write thus still judges by the status that was read.
    FEstadoGravado = FvoUsuario.Intruso();
    voToEdit();
    FChapa = FFactory.GetChapa(FIDUsuario);
    // -1 means no employee and shows as an empty field. Setting the text runs only the digit
    // clean-up; name and document are looked up on leaving the field.
    edtChapa->setText(FChapa == -1 ? QString() : QString::number(FChapa));
    edtDocumento->setText(FFactory.GetDocumento(FIDUsuario));
}

void TF_Cad_User::voToEdit()
{
    edtNome->setText(FvoUsuario.Nome());
    edtNomeCompleto->setText(FvoUsuario.Nome_Completo());
}

void TF_Cad_User::EditTovo()
{
    // The password, staff number and document are not carried by this object here; Gravar and
    // AddChapa write them separately.
    FvoUsuario.SetNome(edtNome->text());
    FvoUsuario.SetNome_Completo(edtNomeCompleto->text());
    FvoUsuario.SetIntruso(Estado());
}

QString TF_Cad_User::Estado() const
{
    // With "F" saved and the box cleared the result is "N"; with "R" saved it stays "R" whatever
    // the box says.
    const QString pedido = chkTrocarSenha->isChecked() ? QStringLiteral("F") : QStringLiteral("N");
    if (FAcao == acNovoUsuario || caduser_Ativo(FEstadoGravado))
        return pedido;
    return FEstadoGravado;
}

// ---- The employee field

int TF_Cad_User::ChapaDigitada() const
{
    // An empty field fails the conversion and gives -1. Nine digits at most, up to 999999999, fit
    // an int.
    bool numero = false;
    const int chapa = edtChapa->text().toInt(&numero);
    return numero ? chapa : -1;
}

void TF_Cad_User::edtChapaPropertiesChange()
{
    const QString digitos = Digitos(edtChapa->text());
    // This setText fires textChanged again; the second pass finds nothing to strip and stops. A
    // pasted "12a3" becomes "123".
    if (digitos != edtChapa->text())
        edtChapa->setText(digitos);
}

void TF_Cad_User::edtChapaEnter()
{
    // The number on entry is what edtChapaExit compares with to see whether it changed.
    ChapaAntiga = ChapaDigitada();
}

// A new staff number brings the employee's name and document; an unknown
// one empties them.
void TF_Cad_User::edtChapaExit()
{
    const int chapa = ChapaDigitada();
    // An empty or unchanged number leaves the name and document alone, so text corrected by hand
    // survives a mere pass through the field.
    if (chapa == -1 || chapa == ChapaAntiga)
        return;
    // Two separate attempts, so that a failed document lookup does not also clear a name that was
    // found.
    try {
        edtNomeCompleto->setText(FFactory.GetNome(chapa));
    } catch (const EKoltErro &) {
        edtNomeCompleto->clear();
    }
    try {
        edtDocumento->setText(FFactory.GetRHDocumento(chapa).left(caduser_TamanhoDocumento));
    } catch (const EKoltErro &) {
        edtDocumento->clear();
    }
}

void TF_Cad_User::edtChapaPropertiesButtonClick()
{
    const int digitada = ChapaDigitada();
    // With the field empty the picker keeps the code it had from its last use, as it lives as long
    // as this dialog.
    if (digitada != -1)
        aspChapa->SetCodigo(digitada);
    // Failures in opening the list or reading the document are raised inside the action, so
    // ExecutarAcao deals with them.
    ExecutarAcao(this, [&] {
        aspChapa->Executar();
        const int escolhida = aspChapa->Codigo();
        if (escolhida == -1 || escolhida == ChapaAntiga)
            return;
        edtChapa->setText(QString::number(escolhida));
        // The chosen number becomes the reference for edtChapaExit, which returns early while the
        // field still holds it.
        ChapaAntiga = escolhida;
        edtNomeCompleto->setText(aspChapa->Nome());
        edtDocumento->setText(FFactory.GetRHDocumento(escolhida).left(caduser_TamanhoDocumento));
    });
}

bool TF_Cad_User::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtChapa && evento->type() == QEvent::FocusIn)
        edtChapaEnter();
    else if (objeto == edtChapa && evento->type() == QEvent::FocusOut)
        edtChapaExit();
    // The events are only observed: passing them on lets the line edit handle its focus as usual.
    return QDialog::eventFilter(objeto, evento);
}

// ---- Confirmation

bool TF_Cad_User::Recusar(const QString &mensagem, QLineEdit *foco, bool informacao)
{
    // The message comes first and the focus after it, so the cursor is in the field to mend once
    // the box closes.
    Dialogos().Mensagem(caduser_TituloSalvar, mensagem,
                        informacao ? IDialogos::TIcone::Informacao : IDialogos::TIcone::Aviso);
    foco->setFocus();
    return false;
}

void TF_Cad_User::btnConfirmarClick()
{
    const QString nova = edtNovaSenha->text();
    try {
        ExigirSenhaPreenchida(nova);
    } catch (const ESenhaVazia &) {
        // Worded for this window, with the focus on the field to mend.
        Recusar(QStringLiteral("A senha não pode ficar em branco."), edtNovaSenha);
        return;
    }
    // The checks go from what the window alone can decide, through the reuse parameter, to the old
    // password, which needs the database.
    if (nova != edtConfirmacaoSenha->text()) {
        Recusar(QStringLiteral("Confirmação de senha diferente da senha informada."), edtNovaSenha);
        return;
    }
    // Only the exact value "N" forbids reuse; any other value allows it.
    const bool reusar = ParametroValor(QStringLiteral("REUSENHA"), QStringLiteral("UVE"), QStringLiteral("N"))
                            .toString() != QLatin1String("N");
    // Compares the two typed texts, so it applies only where an old password is asked for.
    if (!reusar && edtSenhaAntiga->isEnabled() && nova == edtSenhaAntiga->text()) {
        Recusar(QStringLiteral("A senha nova não pode ser a mesma senha antiga."), edtNovaSenha);
        return;
    }
    // Set only after Gravar returns. The action can also end early on a wrong password without an
    // exception, and accept must not follow then.
    bool gravado = false;
    ExecutarAcao(this, [&] {
        if (FAcao == acTrocarSenha && edtSenhaAntiga->isEnabled()
            && !FFactory.CheckPassword(FIDUsuario, edtSenhaAntiga->text())) {
            Recusar(QStringLiteral("Senha atual não confere."), edtSenhaAntiga, true);
            return;
        }
        Gravar();
        gravado = true;
    });
    if (gravado)
        accept();
}

// Everything in one transaction: a failure leaves the database as it was.
void TF_Cad_User::Gravar()
{
    const QString nova = edtNovaSenha->text();
    // Opened before the first write. GravarVinculoFuncionario opens a transaction of its own,
    // which joins this one, so the link is not kept if a later step fails.
    TTransacao transacao(AliasPadrao);
    EditTovo();
    switch (FAcao) {
    case acNovoUsuario:
        FFactory.AddUsuario(FvoUsuario);
        // The code is read back by login after the insert, because the link and the password below
        // are both written under it.
        FIDUsuario = FFactory.GetCodigoUsuario(FvoUsuario.Nome());
        AddChapa();
        FFactory.SetPassword(FIDUsuario, nova);
        break;
    case acEditarUsuario:
        FFactory.UpdateUsuario(FIDUsuario, FvoUsuario);
        // An untouched mask means the password stays as it is.
        if (nova != caduser_Mascara)
            FFactory.SetPassword(FIDUsuario, nova);
        AddChapa();
        break;
    case acTrocarSenha:
        // The mask is never shown here: what was typed is the new password.
        FFactory.UpdateUsuario(FIDUsuario, FvoUsuario);
        // The link is not written in this mode: the staff number and document fields are disabled.
        FFactory.SetPassword(FIDUsuario, nova);
        break;
    }
    // Reached only when every write of the chosen mode succeeded; an exception skips it.
    transacao.Confirmar();
}

void TF_Cad_User::AddChapa()
{
    // Taken from the fields, not from FChapa. An empty number goes as -1, so the row is still
    // written and keeps the document of a user without an employee.
    GravarVinculoFuncionario(FIDUsuario, ChapaDigitada(), edtDocumento->text());
}

#include "moc_F_Cad_User.cpp"
