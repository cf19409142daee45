/*
 * Builds buttons and read-only, row-selecting grids for the formula register windows in one way;
 * pai becomes the Qt parent and so the owner, while the grid's model stays with the caller, since
 * setModel takes no ownership.
 */
#include "ControlesCadastroFormula.h"

#include "GradeKolt.h"
#include "ImagensPadrao.h"

#include <QPushButton>

QPushButton *BotaoCadastroFormula(const QString &texto, const char *nome, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, imagem);
    return botao;
}

TGradeKolt *GradeCadastroFormula(const char *nome, QAbstractItemModel *modelo, QWidget *pai)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grade;
}
