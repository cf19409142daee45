/*
 * Lays one text box over each column of the grid and keeps the filter texts in FTextos, keyed by
 * column name. Typing in a box goes through DefinirTexto, which stores the text, realigns the
 * boxes and emits Mudou; Passa and Legenda read FTextos, not the boxes. Posicionar copies the
 * stored texts back into the boxes, so a text follows its column's name when the columns change.
 */
#include "LinhaFiltroGrade.h"

#include "GradeKolt.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>

TLinhaFiltroGrade::TLinhaFiltroGrade(TGradeKolt *grade)
    : QWidget(grade)
    , FGrade(grade)
{
    setObjectName(QStringLiteral("LinhaFiltro"));
    const QHeaderView *titulos = grade->horizontalHeader();
    connect(titulos, &QHeaderView::sectionResized, this, [this] { Posicionar(); });
    connect(titulos, &QHeaderView::sectionMoved, this, [this] { Posicionar(); });
    connect(titulos, &QHeaderView::sectionCountChanged, this, [this] { Posicionar(); });
    connect(grade->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Posicionar(); });
}

QSize TLinhaFiltroGrade::sizeHint() const
{
    return QSize(100, QLineEdit().sizeHint().height());
}

void TLinhaFiltroGrade::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    Posicionar();
}

QLineEdit *TLinhaFiltroGrade::Caixa(int coluna)
{
    // Boxes are made in column order up to the one asked for and reused afterwards. The handler
    // holds the index and looks up the name when the user types, so a box serves whatever column
    // has that index at the time.
    while (FCaixas.size() <= coluna) {
        auto *caixa = new QLineEdit(this);
        const int indice = int(FCaixas.size());
        caixa->setObjectName(QStringLiteral("Filtro%1").arg(indice));
        caixa->setPlaceholderText(QStringLiteral("Filtrar"));
        connect(caixa, &QLineEdit::textEdited, this, [this, indice](const QString &texto) {
            DefinirTexto(FGrade->NomeColuna(indice), texto);
        });
        FCaixas.append(caixa);
    }
    return FCaixas.at(coluna);
}

void TLinhaFiltroGrade::Posicionar()
{
    const QHeaderView *titulos = FGrade->horizontalHeader();
    const int colunas = FGrade->model() ? FGrade->model()->columnCount() : 0;
    for (int c = 0; c < colunas; ++c) {
        QLineEdit *caixa = Caixa(c);
        const QString texto = FTextos.value(FGrade->NomeColuna(c));
        // setText does not emit textEdited, so this does not lead back into DefinirTexto; skipping
        // equal texts leaves the cursor where it is.
        if (caixa->text() != texto)
            caixa->setText(texto);
        caixa->setVisible(!FGrade->isColumnHidden(c));
        caixa->setGeometry(titulos->sectionViewportPosition(c), 0, titulos->sectionSize(c), height());
    }
    // Boxes left over from a wider model are hidden, not deleted, ready for reuse.
    for (int c = colunas; c < FCaixas.size(); ++c)
        FCaixas.at(c)->hide();
}

void TLinhaFiltroGrade::DefinirTexto(const QString &coluna, const QString &texto)
{
    // Kept under the column's name as the grid spells it (a server may give
    // the names in lower case).
    const int indice = FGrade->IndiceColuna(coluna);
    const QString nome = indice >= 0 ? FGrade->NomeColuna(indice) : coluna;
    if (texto.trimmed().isEmpty())
        FTextos.remove(nome);
    else
        FTextos.insert(nome, texto.trimmed());
    Posicionar();
    emit Mudou();
}

QString TLinhaFiltroGrade::Texto(const QString &coluna) const
{
    return FTextos.value(coluna);
}

bool TLinhaFiltroGrade::Passa(int linhaOrigem) const
{
    for (auto i = FTextos.cbegin(); i != FTextos.cend(); ++i) {
        const int coluna = FGrade->IndiceColuna(i.key());
        // A text for a column the grid does not have at present rejects no row.
        if (coluna < 0)
            continue;
        if (!FGrade->TextoExibidoOrigem(linhaOrigem, coluna).contains(i.value(), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

QString TLinhaFiltroGrade::Legenda() const
{
    QStringList partes;
    const QAbstractItemModel *modelo = FGrade->model();
    // Walks the model's columns because the hash has no fixed order.
    for (int c = 0; modelo && c < modelo->columnCount(); ++c) {
        const QString texto = FTextos.value(FGrade->NomeColuna(c));
        if (!texto.isEmpty())
            partes.append(u'[' + modelo->headerData(c, Qt::Horizontal).toString() + QStringLiteral("] contém '") +
                          FGrade->ValorFiltro(c, texto) + u'\'');
    }
    return partes.join(QStringLiteral(" e "));
}
