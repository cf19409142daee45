/*
 * Asks for a variable name and closes only once the engine has accepted it. Confirmar passes the
 * typed text with the current name to VerificarNovaVariavel and stores what comes back in
 * FVariavel, which the caller reads after the dialog was accepted.
 */
#include "F_Remessa_Variavel.h"

#include "AcaoJanela.h"
#include "MotorRemessa.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The engine is held by reference and must outlive the dialog.
TF_Remessa_Variavel::TF_Remessa_Variavel(TMotorRemessa &motor, QString resultaAtual, const QString &inicial,
                                         QWidget *pai)
    : QDialog(pai)
    , FMotor(motor)
    , FResultaAtual(std::move(resultaAtual))
{
    setObjectName(QStringLiteral("F_Remessa_Variavel"));
    setWindowTitle(QStringLiteral("Nova Variável"));
    auto *caixa = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edVariavel = new QLineEdit(inicial, this);
    edVariavel->setObjectName(QStringLiteral("edVariavel"));
    // Also cuts a longer starting text to 20 characters.
    edVariavel->setMaxLength(20);
    form->addRow(QStringLiteral("Variável"), edVariavel);
    caixa->addLayout(form);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    caixa->addLayout(botoes);
    connect(btnOk, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TF_Remessa_Variavel::Confirmar()
{
    // FVariavel is assigned only if the check does not throw. ExecutarAcao then returns false, and
    // the dialog stays open for another try.
    const bool aceito = ExecutarAcao(
        this, [&] { FVariavel = FMotor.VerificarNovaVariavel(edVariavel->text(), FResultaAtual); },
        QStringLiteral("Atenção!!!"), IDialogos::TIcone::Aviso);
    if (!aceito) {
        edVariavel->setFocus();
        return false;
    }
    accept();
    return true;
}
