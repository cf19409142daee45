#include "CheckColuna.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

TCheckColuna::TCheckColuna(QCheckBox *ACheck, int ACheckColumn, QTableView *AView)
    : QObject(AView), FCheck(ACheck), FView(AView), FCheckColumn(ACheckColumn)
{
    QHeaderView *cabecalho = AView->horizontalHeader();
    ACheck->setParent(cabecalho->viewport());
    connect(cabecalho, &QHeaderView::sectionMoved, this, &TCheckColuna::Reposicionar);
    connect(cabecalho, &QHeaderView::sectionResized, this, &TCheckColuna::Reposicionar);
    connect(cabecalho, &QHeaderView::sectionCountChanged, this, &TCheckColuna::Reposicionar);
    connect(cabecalho, &QHeaderView::geometriesChanged, this, &TCheckColuna::Reposicionar);
    connect(AView->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TCheckColuna::Reposicionar);
}

void TCheckColuna::Reposicionar()
{
    if (!FCheck || !FView)
        return;
    const QHeaderView *cabecalho = FView->horizontalHeader();
    const bool visivel = FCheckColumn >= 0 && FCheckColumn < cabecalho->count()
                         && !cabecalho->isSectionHidden(FCheckColumn);
    FCheck->setVisible(visivel);
    if (!visivel)
        return;
    // At the start of the title, 2 pixels above the middle, 5 pixels wider
    // than the box itself so that it is easy to hit.
    const QSize tamanho = FCheck->sizeHint();
    const int x = cabecalho->sectionViewportPosition(FCheckColumn) + 3;
    const int y = (cabecalho->height() - tamanho.height()) / 2 - 2;
    FCheck->setGeometry(x, std::max(0, y), tamanho.width() + 5, tamanho.height());
    FCheck->raise();
}

void ReposicionarCheckColuna(QCheckBox *ACheck, QTableView *AView, int ACheckColumn)
{
    if (!ACheck || !AView)
        return;
    TCheckColuna *vigia = nullptr;
    for (TCheckColuna *existente : AView->findChildren<TCheckColuna *>(Qt::FindDirectChildrenOnly)) {
        if (existente->FCheck == ACheck)
            vigia = existente;
    }
    if (!vigia)
        vigia = new TCheckColuna(ACheck, ACheckColumn, AView);
    vigia->FCheckColumn = ACheckColumn;
    vigia->Reposicionar();
}

#include "moc_CheckColuna.cpp"
