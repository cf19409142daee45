/*
 * Shows the stored documents of one layout in a modal window that holds nothing but the documents
 * frame. Abrir builds the window, whose constructor loads the frame, and returns once it is
 * closed.
 */
#include "frmMarcaDagua.h"

#include "FrameDocumentos.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

TfrmMarcaDagua::TfrmMarcaDagua(int AIdRelatorio, bool AGerencia, QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmMarcaDagua"));
    // The documents frame names its window in its audit lines: the caption
    // comes first.
    setWindowTitle(QStringLiteral("Marca d´água (somente o 1º .bmp será considerado)"));
    resize(600, 500);
    // The size must be set before this: rect() is half of the sum. On an available area of
    // 1920x1040 at the origin, the 600x500 window moves to (660, 270).
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    FrameDocumentos = new TFrameDocumentos(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FrameDocumentos);
    FrameDocumentos->FrameOn(QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), AIdRelatorio, AGerencia, true, QString(),
                             true);
}

void TfrmMarcaDagua::Abrir(int AIdRelatorio, bool AGerencia, QWidget *pai)
{
    TfrmMarcaDagua janela(AIdRelatorio, AGerencia, pai);
    janela.exec();
}
