#pragma once

#include "ctrCancelamentoAcordo.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TGradeKolt;

// The common screen of the agreement cancellation wizard: a fixed dialog
// with a bold title and three buttons, "&Anterior" (-1), "&Sair" (0) and
// the forward one (1); closed any other way it answers 0.
class TfrmBaseCancelametoAcordos : public QDialog
{
    Q_OBJECT

public:
    TfrmBaseCancelametoAcordos(const QString &titulo, const QString &avancar, QWidget *pai = nullptr);

    QLabel *lblTitulo = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnProximo = nullptr;
    // The answer of the screen.
    int aResult = 0;

    // Shows the screen modally; its answer.
    int Mostrar();

protected:
    // Where each screen puts its own controls.
    QWidget *Corpo() const { return FCorpo; }
    // The forward button: a screen may refuse to go on (and stay open).
    virtual bool Avancar() { return true; }
    void Responder(int resultado);

private:
    QWidget *FCorpo = nullptr;
};

// "Você gostaria de Cancelar ?": one agreement or a group (the same path).
class TfrmCancelamentoAcordoTela01 : public TfrmBaseCancelametoAcordos
{
    Q_OBJECT

public:
    explicit TfrmCancelamentoAcordoTela01(QWidget *pai = nullptr);
    QButtonGroup *rgOpcoes = nullptr;
};

// "Informar": the agreement number (up to 10 digits) or the registration
// (up to 26).
class TfrmCancelamentoAcordoTela02 : public TfrmBaseCancelametoAcordos
{
    Q_OBJECT

public:
    explicit TfrmCancelamentoAcordoTela02(QWidget *pai = nullptr);
    QButtonGroup *rgOpcoes = nullptr;
    QLineEdit *edtInscricao = nullptr;

    void DefinirOpcao(int opcao);

protected:
    bool Avancar() override;

private:
    void LimitarDigitos();
};

// "Informação do Acordo": the agreement, its instalments, and the
// cancellation, offered while the agreement is printed, delivered or paid
// in part.
class TfrmCancelamentoAcordoTela03 : public TfrmBaseCancelametoAcordos
{
    Q_OBJECT

public:
    TfrmCancelamentoAcordoTela03(int acordo, QWidget *pai = nullptr);

    QLabel *lblAcordo = nullptr;
    QLabel *lblAviso = nullptr;
    QLabel *lblCriadoEm = nullptr;
    QLabel *lblCriadoPor = nullptr;
    QLabel *lblDevedor = nullptr;
    QLabel *lblResponsavel = nullptr;
    QLabel *lblTipoCarne = nullptr;
    QLabel *lblTipoAcordo = nullptr;
    QLabel *lblSituacao = nullptr;
    QLabel *lblTotalParcelas = nullptr;
    QTabWidget *pcAcordo = nullptr;
    TGradeKolt *grdParcelas = nullptr;
    // What the cancellation did; empty while nothing changed.
    QString Desfecho;

protected:
    bool Avancar() override;

private:
    int FAcordo;
    TDemonstrativoAcordo FDemonstrativo;
};

// The wizard's screens as Qt dialogs.
class TTelasCancelamentoAcordoQt : public ITelasCancelamentoAcordo
{
public:
    explicit TTelasCancelamentoAcordoQt(QWidget *pai = nullptr) : FPai(pai) {}
    int Tela01(QString &retorno) override;
    int Tela02(int &opcao, QString &numero) override;
    int Tela03(int acordo, QString &desfecho) override;
    void Bipe() override;

private:
    QWidget *FPai;
};

// The main menu's "Cancelamento de Acordos": the wizard over the Qt screens.
void AbrirCancelamentoAcordos();
