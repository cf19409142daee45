#include "F_Processo.h"

#include "Dialogos.h"
#include "Excecoes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TF_Processo::TF_Processo(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("F_Processo"));
    setWindowTitle(QStringLiteral("Processando Fórmula"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Aguarde o término do processamento"), this);
    Label1->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(true);
    ProgressBar1->setFormat(QStringLiteral("%p%"));
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancelar->setAutoDefault(false);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(btCancelar, 0, Qt::AlignHCenter);
    resize(360, 120);
    connect(btCancelar, &QPushButton::clicked, this, &TF_Processo::Cancelar);
}

void TF_Processo::Cancelar()
{
    if (terminou)
        return;
    if (Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Confirma o cancelamento do processo ?")))
        terminou = true;
}

void TF_Processo::Progresso(int posicao, int maximo, const QString &texto)
{
    ProgressBar1->setMaximum(qMax(maximo, 1));
    ProgressBar1->setValue(qBound(0, posicao, qMax(maximo, 1)));
    if (!texto.isNull())
        Label1->setText(texto);
    QApplication::processEvents();
}

void TF_Processo::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!Flag) {
        Flag = true;
        terminou = false;
        // After the window has been painted once.
        QTimer::singleShot(0, this, &TF_Processo::Executar);
    }
}

void TF_Processo::Executar()
{
    // Nothing may leave through the event loop: a failure of the work ends
    // the run, closes the window and waits in Falha for the caller.
    try {
        if (Proc)
            Proc();
    } catch (...) {
        Falha = std::current_exception();
    }
    terminou = true;
    done(QDialog::Accepted);
}

void TF_Processo::closeEvent(QCloseEvent *evento)
{
    if (!terminou) {
        evento->ignore();
        Cancelar();
        return;
    }
    QDialog::closeEvent(evento);
}

void TF_Processo::reject()
{
    // Esc while the work runs asks as "Cancelar" does; the window closes
    // itself when the work sees terminou.
    if (!terminou) {
        Cancelar();
        return;
    }
    QDialog::reject();
}
