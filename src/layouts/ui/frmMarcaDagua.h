#pragma once

#include <QDialog>

class TFrameDocumentos;

// The watermark pictures of a designed layout: its stored documents in the
// documents frame. The printing engine takes the ".bmp" with the lowest
// document id as the layout's watermark, hence the caption's warning.
class TfrmMarcaDagua : public QDialog
{
    Q_OBJECT

public:
    // Shows, modally, the documents of the layout; gerencia lets the clerk
    // add, change and remove them.
    static void Abrir(int AIdRelatorio, bool AGerencia, QWidget *pai = nullptr);

    TfrmMarcaDagua(int AIdRelatorio, bool AGerencia, QWidget *pai = nullptr);

    TFrameDocumentos *FrameDocumentos = nullptr;
};
