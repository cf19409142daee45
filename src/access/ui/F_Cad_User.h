#pragma once

#include "FactoryUsuario.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TAssociaPessoa;

// "Cadastramento de Usuários": a new user, an edited user (login, full name,
// employee link, document, password, forced password change) or a password
// change. Nothing is written before "C&onfirmar"; then everything the
// confirmation writes (the user row, its employee link, its password) goes
// in one transaction, so a refusal of the database leaves nothing behind.
//
// Passwords are kept only in the salted form of Criptografia.h, and an
// empty password is never accepted. In the edit mode the password fields
// show "******", which means "keep the password": that text is never
// stored as one.
class TF_Cad_User : public QDialog
{
    Q_OBJECT

public:
    enum TAcao { acNovoUsuario = 0, acEditarUsuario = 1, acTrocarSenha = 2 };

    // Each opens the dialog modally; true when it was confirmed.
    static bool NovoUsuario();
    static bool EditarUsuario(int codigoUsuario);
    // Also the forced password change of the login.
    static bool TrocarSenha(int codigoUsuario);

    explicit TF_Cad_User(QWidget *pai = nullptr);

    // The set-up of each mode (the static operations call them before
    // showing the dialog).
    void PrepararNovoUsuario();
    void PrepararEdicao(int codigoUsuario);
    void PrepararTrocaSenha(int codigoUsuario);

    TAcao Acao() const { return FAcao; }
    int IDUsuario() const { return FIDUsuario; }

    QLineEdit *edtNome = nullptr;
    QLineEdit *edtChapa = nullptr;
    QToolButton *btnChapa = nullptr;         // the ellipsis of "Chapa"
    QLineEdit *edtNomeCompleto = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtSenhaAntiga = nullptr;
    QLineEdit *edtNovaSenha = nullptr;
    QLineEdit *edtConfirmacaoSenha = nullptr;
    QCheckBox *chkTrocarSenha = nullptr;
    // Shown only when the login forces the change: says why the dialog came.
    QLabel *lblPrimeiroAcesso = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
    TAssociaPessoa *aspChapa = nullptr;

    // The window's events.
    void btnConfirmarClick();
    void edtChapaPropertiesButtonClick();
    void edtChapaPropertiesChange();
    void edtChapaEnter();
    void edtChapaExit();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    QLabel *Rotulo(const QString &texto, QWidget *campo);
    void LerUsuario(int codigoUsuario);
    // The number in "Chapa"; -1 when it is empty.
    int ChapaDigitada() const;
    // The status letter the confirmation writes.
    QString Estado() const;
    bool Recusar(const QString &mensagem, QLineEdit *foco, bool informacao = false);
    void Gravar();
    void EditTovo();
    void voToEdit();
    void AddChapa();

    TvoUVE_Usuario FvoUsuario;
    TFactoryUsuario FFactory;
    TAcao FAcao = acNovoUsuario;
    int FIDUsuario = 0;
    int FChapa = -1;          // the staff number stored for the user
    int ChapaAntiga = -1;     // the staff number when "Chapa" was entered or last taken
    QString FEstadoGravado;   // the user's status letter as read
};
