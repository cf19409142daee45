#pragma once

#include <QDialog>

class QPushButton;
class QTableView;
class TConjuntoDados;

// "Parâmetros": a list of parameter names with a value column in which the
// clerk types the values. Each typed value is kept as soon as its cell is
// left.
class TfrmEditorParametros : public QDialog
{
    Q_OBJECT

public:
    // Edits the caller's list (fields NOME and VALOR) directly; true when
    // confirmed.
    static bool Parametros(TConjuntoDados &ADataSet);
    // Asks for the parameters of the query's SQL (each name once, letter
    // case ignored) and, when confirmed, gives each parameter its typed
    // value converted by its look (EditorParametros.h). False without
    // showing anything when the query has no parameters.
    static bool DataSetParametros(TConjuntoDados &ADataSet);

    QTableView *grdParams = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    explicit TfrmEditorParametros(TConjuntoDados &lista);

    void accept() override;

    TConjuntoDados &FLista;
};
