/*
 * Shows a progress window that a loop on the main thread feeds item by item. Atualiza moves the
 * bar and then handles pending events, so a press on the cancel button or a close is dealt with
 * inside that call. Both reach the loop only through Flag, which it reads with Rodando before
 * going on.
 */
#include "Progresso.h"

#include "Dialogos.h"
#include "ImagensPadrao.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TProgresso> Progresso;

TProgresso::TProgresso(QWidget *dono)
    : QDialog(dono, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Processando..."));

    Mensagem = new QLabel(this);
    Mensagem->setAlignment(Qt::AlignCenter);
    Mensagem->setWordWrap(true);

    barra = new QProgressBar(this);
    barra->setRange(0, 100);
    barra->setValue(0);
    barra->setTextVisible(true);
    barra->setOrientation(Qt::Horizontal);
    barra->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid gray; text-align: center; background: white; }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 navy, stop:1 white); }"));

    Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ImgBotao(Cancelar, 10);
    // A push button in a QDialog is auto-default: without this, Enter could press it and bring up
    // the stop question.
    Cancelar->setAutoDefault(false);
    connect(Cancelar, &QPushButton::clicked, this, &TProgresso::CancelarClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Mensagem);
    layout->addWidget(barra);
    layout->addWidget(Cancelar, 0, Qt::AlignCenter);
    setFixedSize(380, 130);
    show();
}

void TProgresso::Texto(const QString &Tit, const QString &Msg)
{
    setWindowTitle(Tit);
    Mensagem->setText(Msg);
}

void TProgresso::Maximo(int i)
{
    barra->setMaximum(i);
    barra->setValue(0);
}

void TProgresso::Atualiza(int i)
{
    if (!Flag)
        return;
    // QProgressBar ignores a value above its maximum: at 9 of 10, Atualiza(2) leaves the bar at 9.
    barra->setValue(barra->value() + i);
    QCoreApplication::processEvents();
}

void TProgresso::Finaliza()
{
    // The close goes through closeEvent, so Flag decides: after a full run the window is only
    // hidden, after a cancelled one it is freed.
    close();
}

void TProgresso::DefinirPergunta(const QString &titulo, const QString &texto)
{
    FTituloPergunta = titulo;
    FPergunta = texto;
}

void TProgresso::CancelarClick()
{
    if (Dialogos().Pergunta(FTituloPergunta, FPergunta))
        Flag = false;
}

// A close while running stops the run and only hides the window; the
// next close frees it.
void TProgresso::closeEvent(QCloseEvent *evento)
{
    if (Flag) {
        Flag = false;
        evento->ignore();
        hide();
        return;
    }
    evento->accept();
    // Qt is still delivering this event to the window, so the freeing waits for the event loop.
    deleteLater();
}

// Escape closes like the window's close.
void TProgresso::reject()
{
    close();
}

// A running shared progress window takes the focus back when it loses it,
// so that it stays in front of the program's other windows.
bool TProgresso::event(QEvent *evento)
{
    const bool resultado = QDialog::event(evento);
    if (evento->type() == QEvent::WindowDeactivate && Progresso && Progresso->Flag && Progresso->isVisible())
        Progresso->activateWindow();
    return resultado;
}

#include "moc_Progresso.cpp"
