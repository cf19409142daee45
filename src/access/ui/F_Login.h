#pragma once

#include "ServicoLogin.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TConfAcessos;
class TPainelRolante;

// The login window: a borderless 270 × 478 window over the program's splash
// picture with the login name (shown in upper case), the password, the
// database list (hidden when there is only one database), "OK" and
// "Cancelar", and a scrolling line that warns after wrong passwords. The
// work is TServicoLogin's; the window passes it what was typed and shows
// what came back. Enter is "OK", Esc is "Cancelar".
//
// The program installs it as the rights component's login window:
//   TFabrica<IJanelaLogin>::RegistrarChamada(&TF_Login::Executar);
class TF_Login : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Login(TConfAcessos &confAcessos, QWidget *pai = nullptr);
    ~TF_Login() override;

    // The logon that needs no typing (the operating-system account, or a
    // handed-over session), run before the window is shown; true when one
    // ran, and then the window's outcome is decided.
    bool LogonAutomatico();

    // Runs the automatic logon or else the window, modally; the rights
    // component's Retorno: true when a logon succeeded.
    static bool Executar(TConfAcessos &confAcessos);

    // Texts of the warning line.
    static const QString TextoDica;
    static const QString TextoUltimaTentativa;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void CriarComponentes();
    void PreencherCampos();
    void CopiarSplash();
    void btOkClick();
    void Terminar(TServicoLogin::TResultado resultado);
    void MostrarAviso(TServicoLogin::TAviso aviso);

    TServicoLogin FServico;
    bool FPrimeiraExibicao = true;

    QLabel *imgSplash = nullptr;
    QLabel *lblTitulo = nullptr;
    QLabel *lblVersao = nullptr;
    QLabel *lblUsuario = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QLabel *lblSenha = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLabel *lblDominio = nullptr;
    QComboBox *cmbDominio = nullptr;
    QPushButton *SpbOk = nullptr;
    QPushButton *SpbCancelar = nullptr;
    TPainelRolante *SecretPanel1 = nullptr;
};
