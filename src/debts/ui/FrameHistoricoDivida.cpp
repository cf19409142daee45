/*
 * Fills the tab with an occurrences frame and points it at a debt by emptying its entry fields and
 * then calling FrameOn with the debt's code.
 */
#include "FrameHistoricoDivida.h"

#include "Frame_Ocorrencias.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFrameHistoricoDivida::TFrameHistoricoDivida(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("FrameHistoricoDivida"));
    FrameOcorrencias = new TFrame_Ocorrencias(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FrameOcorrencias);
}

void TFrameHistoricoDivida::MostrarDivida(const QString &conexao, int codigoDivida)
{
    // The occurrences are read on the main connection, as every window
    // records them.
    Q_UNUSED(conexao);
    // Without these clears, text left from the previous debt could stay beside the new debt's
    // occurrences.
    FrameOcorrencias->edtProcesso->clear();
    FrameOcorrencias->edtAno->clear();
    FrameOcorrencias->mmHistorico->clear();
    FrameOcorrencias->FrameOn(QStringLiteral("KOCD"), codigoDivida, true);
}
