/*
 * Places a window inside another widget's layout.
 */
#include "JanelaEmbutida.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

void EmbutirJanela(QWidget *janela, QWidget *pai)
{
    if (!pai)
        return;
    // Changing the parent hides the window, so the caller must show it afterwards.
    janela->setParent(pai);
    janela->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    QLayout *layout = pai->layout() ? pai->layout() : new QVBoxLayout(pai);
    layout->addWidget(janela);
}
