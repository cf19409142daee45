#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAbstractItemView;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TConjuntoDados;
class TGradeKolt;

// The alert window: the rows of a data set (typically those a batch refused,
// and why) under a bold notice, to read, print or export, in the program's
// grid over the data set itself. Grouped, the grid shows its group panel and
// the rows under one group row per value of each grouping column, every
// group expanded; the expand and collapse buttons stand on the panel's
// right while the clerk keeps some column grouped.
class TFormAlert : public QDialog
{
    Q_OBJECT

public:
    // The print title is ATituloRel, or ATitulo when that is empty. The
    // notice shows only when AAviso is not empty, AAlturaAviso pixels high.
    // Agrupamento: indexes of the data set's columns, in grouping order
    // (indexes outside the data set are left out).
    TFormAlert(TConjuntoDados &ADataSet, const QString &ATitulo, const QString &AAviso, const QList<int> &Agrupamento,
               const QString &ATituloRel, int AAlturaAviso, QWidget *pai = nullptr);

    // The grid shown.
    QAbstractItemView *GradeAtual() const;
    QString TituloRelAlerta() const { return FTituloRelAlerta; }
    QList<int> Agrupamento() const { return FAgrupamento; }

    QPlainTextEdit *Aviso = nullptr;
    TGradeKolt *Grade = nullptr;
    QWidget *PainelGrupo = nullptr;     // the grid's group panel
    QPushButton *btnExpandir = nullptr;
    QPushButton *btnRetrair = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnExportar = nullptr;

    void ImprimirGrid();
    void ExportarGrid();
    void ExpandirGrid();
    void RetrairGrid();
    // Shows the group panel and the expand and collapse buttons only while
    // the rows are grouped.
    void MudaAgrupamentoGrid();

private:
    void MontarGrade(TConjuntoDados &dados);
    void MontarBotoesGrupo();

    QString FTituloRelAlerta;
    QList<int> FAgrupamento;
};
