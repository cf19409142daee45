/*
 * Shows a small modal form with an auction date and a checkbox, and saves what the clerk leaves in
 * them. The constructor seeds both the widgets and FLeilao from the same arguments, so FLeilao
 * holds the opening values when SalvarClick hands it the edited ones. The save also receives a
 * callback that asks for the occurrence and records it. Either outcome of the save closes the
 * dialog, and GereLeilaoArrematacao turns the dialog result into its return code.
 */
#include "frmLeilaoArrematacao.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "Dialogos.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "ProcessoOcorrencia.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Just the value 1 counts as adjudicated, for the box and for FLeilao alike; 0, 2 or another
// number opens the box unchecked.
TfrmLeilaoArrematacao::TfrmLeilaoArrematacao(int idExecucao, int arrematado, const QDateTime &dataLeilao, QWidget *pai)
    : QDialog(pai), FIdExecucao(idExecucao), FLeilao(idExecucao, arrematado == 1, dataLeilao)
{
    setWindowTitle(QStringLiteral("Leilão / Arrematação"));
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Leilão / Arrematação"), this);
    auto *form = new QFormLayout(grupo);
    edtData = NovoCampoDataVazia(grupo, QStringLiteral("edtDataLeilao"));
    MostrarDataNoCampo(edtData, dataLeilao.date());
    form->addRow(QStringLiteral("Data do Leilão"), edtData);
    chkArrematado = new QCheckBox(QStringLiteral("Arrematado"), grupo);
    chkArrematado->setChecked(arrematado == 1);
    form->addRow(QString(), chkArrematado);
    layout->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 24);
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { SalvarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmLeilaoArrematacao::SalvarClick()
{
    const QDate data = DataDoCampo(edtData);
    const int processo = FIdExecucao;
    // The occurrence of the change, on the process, through the process
    // dialog (not mandatory).
    auto gravar = [processo](int motivo) {
        // A dialog left unconfirmed gives false before GravarProcesso is reached. A confirmed one
        // still fails unless recording returns a number above zero.
        const TInfoOcorrencia info = PegarProcesso(false, motivo, QString(), nullptr);
        return info.Confirmado && GravarProcesso(Info.Modulo, processo, info, QString(), true) > 0;
    };
    if (!FLeilao.Salvar(chkArrematado->isChecked(), data.isValid() ? QDateTime(data, QTime(0, 0)) : QDateTime(),
                        gravar)) {
        // A refusal ends the dialog as well, so the caller gets 2 and the typed values are
        // dropped.
        Dialogos().Mensagem(QStringLiteral("Atenção!"), FLeilao.Recusa(), IDialogos::TIcone::Erro);
        reject();
        return;
    }
    accept();
}

int TfrmLeilaoArrematacao::GereLeilaoArrematacao(int idExecucao, int arrematado, const QDateTime &dataLeilao,
                                                 QWidget *pai)
{
    TfrmLeilaoArrematacao janela(idExecucao, arrematado, dataLeilao, pai);
    return janela.exec() == QDialog::Accepted ? 1 : 2;
}
