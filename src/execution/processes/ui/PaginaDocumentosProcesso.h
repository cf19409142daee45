#pragma once

#include "PaginasProcesso.h"

#include <QList>
#include <QWidget>

class QTabWidget;
class TfrmDocumentosDigitalizados;

// "Docu&mentos Digitalizados" of the process window: the scanned documents
// of the process in "Documentos do Processo", and one tab per property or
// business its debts come from, whose documents are read (never managed)
// on first entry.
class TPaginaDocumentosProcesso : public QWidget
{
    Q_OBJECT

public:
    explicit TPaginaDocumentosProcesso(QWidget *pai = nullptr);

    void Abrir(int execucao);

    QTabWidget *pcDocumentos = nullptr;
    TfrmDocumentosDigitalizados *FrameProcesso = nullptr;   // made on the first Abrir

private:
    void AbaMudou(int indice);

    QList<TOrigemDocumentosProcesso> FOrigens;   // of the tabs after the first, in order
};
