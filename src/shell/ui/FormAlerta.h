#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAbstractItemView;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTreeView;
class QWidget;
class TConjuntoDados;
class TGradeKolt;

// The alert window: the rows of a data set (typically those a batch refused,
// and why) under a bold notice, to read, print or export. Without grouping
// the rows stand in the program's grid over the data set itself; grouped,
// they stand in a tree under one node per value of each grouping column, in
// the order the values first appear, with every group expanded.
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

    // The grid shown: Grade without grouping, Arvore with it.
    QAbstractItemView *GradeAtual() const;
    QString TituloRelAlerta() const { return FTituloRelAlerta; }
    QList<int> Agrupamento() const { return FAgrupamento; }

    QPlainTextEdit *Aviso = nullptr;
    TGradeKolt *Grade = nullptr;
    QTreeView *Arvore = nullptr;
    QWidget *PainelGrupo = nullptr;     // the grouped columns' titles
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
    void MontarArvore(TConjuntoDados &dados);
    QWidget *MontarPainelGrupo(TConjuntoDados &dados);

    QString FTituloRelAlerta;
    QList<int> FAgrupamento;
    QStandardItemModel *FModeloGrupos = nullptr;
};
