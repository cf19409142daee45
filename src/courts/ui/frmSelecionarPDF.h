#pragma once

#include "Banco.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class QPushButton;
class TConjuntoDados;
class TGradeKolt;
class TfrmVisualizarPDF;

// "Selecionar PDF": stored PDF documents listed by a query, the current
// one shown below the list; the clerk picks one or several.
class TfrmSelecionarPDF : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSelecionarPDF(QWidget *pai = nullptr);

    // The rows the clerk selected with "&Selecionar", in selection order:
    // the text of the id column and the bytes of the PDF column. Empty when
    // the query has no row ("Não há arquivo PDF para selecionar!") or the
    // clerk cancelled. The query's values are bound.
    static QList<QPair<QString, QByteArray>> Selecionar(const QString &campoID, const QString &campoPDF,
                                                        const QString &sql, const TValoresSQL &valores,
                                                        QWidget *pai = nullptr);

    // Opens the query; false when it has no row.
    bool Abrir(const QString &campoID, const QString &campoPDF, const QString &sql, const TValoresSQL &valores);
    // The selected rows, in selection order.
    QList<QPair<QString, QByteArray>> Selecionados() const;

    TGradeKolt *grdPDF = nullptr;
    QWidget *pnlVisualizar = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnCancelar = nullptr;
    TConjuntoDados &Dados() const { return *FDados; }

private:
    void MostrarAtual();

    TConjuntoDados *FDados = nullptr;
    QString FCampoID;
    QString FCampoPDF;
    QPointer<TfrmVisualizarPDF> FVisualizar;
};
