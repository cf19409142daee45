#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;
class TGradeKolt;

// The filter row of the program's grid: under the column titles, a box per
// column lined up with it. A data row shows only when, in every column
// whose box holds a text, the cell's shown text contains it (letter case
// ignored). The grid places the row and asks it whether a row passes.
class TLinhaFiltroGrade : public QWidget
{
    Q_OBJECT

public:
    explicit TLinhaFiltroGrade(TGradeKolt *grade);

    // The text of a column's box (by the column's name).
    void DefinirTexto(const QString &coluna, const QString &texto);
    QString Texto(const QString &coluna) const;
    // Whether a row of the grid's ModeloOrigem passes every box.
    bool Passa(int linhaOrigem) const;
    // The condition as the clerk reads it: "[Módulo] contém 'IPTU'", the
    // columns joined by " e "; empty when no box holds anything.
    QString Legenda() const;
    bool Vazia() const { return FTextos.isEmpty(); }

    QSize sizeHint() const override;

signals:
    void Mudou();

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    // Makes the boxes of the columns and puts them over their columns.
    void Posicionar();
    QLineEdit *Caixa(int coluna);

    TGradeKolt *FGrade;
    QHash<QString, QString> FTextos;
    QList<QLineEdit *> FCaixas;
};
