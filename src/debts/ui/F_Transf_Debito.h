#pragma once

#include "F_Padrao.h"
#include "TransferenciaDebito.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// "Transferir débitos": the wizard that moves a debt, or every debt of an
// execution, to another inscription of its module or to another taxpayer.
// Step 1 the choice, step 2 the destination, step 3 the confirmation with
// the texts of TTransferenciaDebito; nothing is written before "&Sim".
class TF_Transf_Debito : public TfrmBase
{
    Q_OBJECT

public:
    TF_Transf_Debito(const QString &modulo, const QString &inscricao, int divida, int execucao,
                     QWidget *pai = nullptr);

    // One debt; true when it was moved.
    static bool TranfereDebito(const QString &aModulo, const QString &aInscricao, int aIDA, QWidget *pai = nullptr);
    // Every debt of the execution; true when they were moved.
    static bool TranfereDebitoExe(const QString &aModulo, const QString &aInscricao, int aIDExe,
                                  QWidget *pai = nullptr);

    // The person picker of "&Pessoas": the id chosen (0 or less: none).
    using TEscolherPessoa = std::function<int(QWidget *pai, const QString &termo)>;
    static TEscolherPessoa &EscolherPessoa();

    // Shows the window modally until it closes; true when it moved the debts.
    bool Executar();
    bool Transferido() const { return FTransferido; }

    QStackedWidget *Paginas = nullptr;
    QRadioButton *rbInscricao = nullptr;
    QRadioButton *rbContribuinte = nullptr;
    QPushButton *btnAvancar1 = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *lblEntrada = nullptr;
    QLineEdit *edEntrada = nullptr;
    QLabel *lblNome = nullptr;
    QPushButton *btnPessoas = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *btnAvancar2 = nullptr;
    QLabel *lblConfirmacao = nullptr;
    QPushButton *btnSim = nullptr;
    QPushButton *btnNao = nullptr;
    QPushButton *btnCancelar = nullptr;

    void Avancar1();
    void Pessoas();
    void Avancar2();
    void Sim();

signals:
    void Fechada();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    TTipoTransferencia Tipo() const;

    TTransferenciaDebito FTransferencia;
    TInfoDevedor FAtual;
    TInfoDevedor FNovo;
    bool FTransferido = false;
};
