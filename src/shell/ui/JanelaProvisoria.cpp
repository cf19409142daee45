/*
 * Builds a window whose content is a single centred, word-wrapped label with a fixed notice; the
 * label and its layout belong to the window and are destroyed with it.
 */
#include "JanelaProvisoria.h"

#include <QLabel>
#include <QVBoxLayout>

TJanelaProvisoria::TJanelaProvisoria(const QString &caption, QWidget *dono)
    : TF_Padrao(caption, dono)
{
    FAviso = new QLabel(TextoIndisponivel(), this);
    FAviso->setObjectName(QStringLiteral("lblIndisponivel"));
    FAviso->setAlignment(Qt::AlignCenter);
    FAviso->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FAviso);
}

QString TJanelaProvisoria::TextoIndisponivel()
{
    return QStringLiteral("Esta janela ainda não está disponível nesta versão.");
}
