/*
 * Keeps a check box floating over one column title of a table and uses it to tick or clear that
 * column in the source model. TCheckColuna handles the placing, driven by header and scroll
 * signals; TCaixaSelecaoGrade handles the ticking and looks the column up by name again whenever
 * the model's rows change. Guarded pointers let the box, view or model disappear first.
 */
#include "CheckColuna.h"

#include "GradeKolt.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QSignalBlocker>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

TCheckColuna::TCheckColuna(QCheckBox *ACheck, int ACheckColumn, QTableView *AView)
    : QObject(AView), FCheck(ACheck), FView(AView), FCheckColumn(ACheckColumn)
{
    QHeaderView *cabecalho = AView->horizontalHeader();
    // The box becomes a child of the header's viewport, so its coordinates are those of the
    // titles. setParent also hides it until Reposicionar calls setVisible.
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
    // FCheckColumn is a logical index, so the position stays right after the user moves columns.
    // With a 24-pixel header and a 16-pixel box, y is 4 - 2 = 2; with an 18-pixel header it would
    // be -1 and is held at 0.
    const int x = cabecalho->sectionViewportPosition(FCheckColumn) + 3;
    const int y = (cabecalho->height() - tamanho.height()) / 2 - 2;
    FCheck->setGeometry(x, std::max(0, y), tamanho.width() + 5, tamanho.height());
    FCheck->raise();
}

void ReposicionarCheckColuna(QCheckBox *ACheck, QTableView *AView, int ACheckColumn)
{
    if (!ACheck || !AView)
        return;
    // An existing watcher of the same box is reused with the new column; a second one would answer
    // the same signals twice.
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

TCaixaSelecaoGrade::TCaixaSelecaoGrade(TGradeKolt *grade, const QString &coluna, TParticipa participa)
    : QObject(grade)
    , FGrade(grade)
    , FModelo(grade->ModeloOrigem())
    , FCaixa(new QCheckBox(grade))
    , FColuna(coluna)
    , FParticipa(std::move(participa))
{
    FCaixa->setObjectName(QStringLiteral("chkSelecao"));
    // clicked comes from the user and not from setChecked, so clearing the box in Limpar does not
    // untick the rows.
    connect(FCaixa, &QCheckBox::clicked, this, &TCaixaSelecaoGrade::MarcarTodas);
    // The source model is taken once, at construction: a grid given another model later needs
    // DefinirCaixaSelecao again.
    if (FModelo) {
        connect(FModelo, &QAbstractItemModel::modelReset, this, &TCaixaSelecaoGrade::Limpar);
        connect(FModelo, &QAbstractItemModel::rowsInserted, this, &TCaixaSelecaoGrade::Limpar);
        connect(FModelo, &QAbstractItemModel::rowsRemoved, this, &TCaixaSelecaoGrade::Limpar);
    }
    Limpar();
}

QCheckBox *TCaixaSelecaoGrade::Caixa() const
{
    return FCaixa;
}

void TCaixaSelecaoGrade::Limpar()
{
    if (!FCaixa)
        return;
    {
        const QSignalBlocker bloqueio(FCaixa);
        FCaixa->setChecked(false);
    }
    // The column's place may change with the model's fields.
    ReposicionarCheckColuna(FCaixa, FGrade, FGrade->IndiceColuna(FColuna));
}

void TCaixaSelecaoGrade::MarcarTodas(bool marcar)
{
    // A direct call brings the box into line with the rows; after a click it already agrees.
    if (FCaixa && FCaixa->isChecked() != marcar) {
        const QSignalBlocker bloqueio(FCaixa);
        FCaixa->setChecked(marcar);
    }
    const int coluna = FGrade->IndiceColuna(FColuna);
    if (!FModelo || coluna < 0)
        return;
    const int estado = marcar ? Qt::Checked : Qt::Unchecked;
    // Runs over source model rows, so rows filtered out of the grid's view are included unless the
    // rule leaves them out.
    for (int linha = 0; linha < FModelo->rowCount(); ++linha) {
        if (FParticipa && !FParticipa(linha))
            continue;
        const QModelIndex celula = FModelo->index(linha, coluna);
        const QVariant marcacao = celula.data(Qt::CheckStateRole);
        if (marcacao.isValid()) {
            // Writes just the cells that differ, which spares the model needless changes.
            if (marcacao.toInt() != estado)
                FModelo->setData(celula, estado, Qt::CheckStateRole);
        } else if (celula.data(Qt::EditRole).toBool() != marcar) {
            FModelo->setData(celula, marcar, Qt::EditRole);
        }
    }
}

QCheckBox *CaixaSelecao(const TGradeKolt *grade)
{
    if (!grade)
        return nullptr;
    const auto *caixa = grade->findChild<TCaixaSelecaoGrade *>(QString(), Qt::FindDirectChildrenOnly);
    return caixa ? caixa->Caixa() : nullptr;
}

QCheckBox *DefinirCaixaSelecao(TGradeKolt *grade, const QString &coluna, TCaixaSelecaoGrade::TParticipa participa)
{
    if (!grade)
        return nullptr;
    if (TCaixaSelecaoGrade *antiga = grade->findChild<TCaixaSelecaoGrade *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The box belongs to the header's viewport by now, so deleting its owner alone would leave
        // it on screen.
        delete antiga->Caixa();
        delete antiga;
    }
    return (new TCaixaSelecaoGrade(grade, coluna, std::move(participa)))->Caixa();
}

#include "moc_CheckColuna.cpp"
