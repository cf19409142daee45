#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

// "Parâmetros da Macro": the values of the ":name" parameters of a macro's
// stored condition, typed by the clerk before the records are chosen. The
// values are bound as parameters of the condition, never written into it.
class TfrmParametrosMacro : public QDialog
{
    Q_OBJECT

public:
    // parametros holds "name=value" entries (QStringList as a list of
    // name-value pairs); the dialog shows one row per entry, its value
    // empty. On "&Confirmar" each entry's value becomes the typed one and
    // the answer is true; on "C&ancelar" the list stays as it was.
    static bool RetornaParametro(QStringList &parametros);

    explicit TfrmParametrosMacro(const QStringList &parametros, QWidget *pai = nullptr);

    // The entries with the values typed so far.
    QStringList Valores() const;

    QLabel *lblTexto = nullptr;
    QTableWidget *grdParametros = nullptr;
    QPushButton *btConfirmar = nullptr;
    QPushButton *btCancelar = nullptr;

private:
    void Confirmar();
};
