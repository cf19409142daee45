/*
 * Asks which user statuses a report should cover and hands the answer back as a TOpcoesStatus.
 * SelecionarStatus() builds the dialog on the stack, runs it modally and reads the boxes through
 * Opcoes() once it is accepted. The same Opcoes() feeds the check in btnConfirmarClick(), so what
 * is validated is what the caller receives. An empty choice keeps the dialog open.
 */
#include "frmSelOpcaoUsu.h"

#include "Dialogos.h"
#include "ImagensPadrao.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSelOpcaoUsu::TfrmSelOpcaoUsu(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSelOpcaoUsu"));
    setWindowTitle(QStringLiteral("Opções"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    grpStatus = new QGroupBox(QStringLiteral("Status do Usuário"), this);
    chkAtivo = new QCheckBox(QStringLiteral("Ativo"), grpStatus);
    // Starting with one box ticked makes an immediate confirmation valid; with none ticked
    // btnConfirmarClick() would refuse it.
    chkAtivo->setChecked(true);
    chkInativo = new QCheckBox(QStringLiteral("Inativo"), grpStatus);
    chkBloqueado = new QCheckBox(QStringLiteral("Bloqueado"), grpStatus);
    chkBloqueadoRH = new QCheckBox(QStringLiteral("Bloqueado pelo RH"), grpStatus);
    chkPrimeiroAcesso = new QCheckBox(QStringLiteral("Sem Primeiro Acesso"), grpStatus);
    auto *caixas = new QVBoxLayout(grpStatus);
    for (QCheckBox *caixa : {chkAtivo, chkInativo, chkBloqueado, chkBloqueadoRH, chkPrimeiroAcesso})
        caixas->addWidget(caixa);

    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    ImgBotao(btnConfirmar, 11);
    ImgBotao(btnCancelar, 10);
    btnConfirmar->setDefault(true);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);   // a dialog border: not resized
    layout->addWidget(grpStatus);
    layout->addLayout(botoes);

    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmSelOpcaoUsu::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TOpcoesStatus TfrmSelOpcaoUsu::Opcoes() const
{
    TOpcoesStatus opcoes;
    opcoes.Status = StatusSelecionados(chkAtivo->isChecked(), chkInativo->isChecked(), chkBloqueado->isChecked(),
                                       chkBloqueadoRH->isChecked());
    opcoes.PrimeiroAcesso = chkPrimeiroAcesso->isChecked();
    return opcoes;
}

void TfrmSelOpcaoUsu::btnConfirmarClick()
{
    const TOpcoesStatus opcoes = Opcoes();
    // The first-access box counts as a choice by itself, so an empty Status is refused just when
    // that box is unticked too.
    if (opcoes.Status.isEmpty() && !opcoes.PrimeiroAcesso) {
        Dialogos().Mensagem(QStringLiteral("Selecionar"), QStringLiteral("Selecione ao menos uma opção"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    accept();
}

bool TfrmSelOpcaoUsu::SelecionarStatus(TOpcoesStatus &opcoes)
{
    TfrmSelOpcaoUsu dialogo(QApplication::activeWindow());
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // Written after acceptance, so on cancel the caller's options keep the values they had. The
    // boxes can still be read here because exec() hides the dialog without destroying it.
    opcoes = dialogo.Opcoes();
    return true;
}

#include "moc_frmSelOpcaoUsu.cpp"
