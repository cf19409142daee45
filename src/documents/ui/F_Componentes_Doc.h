#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

// The template editor's picker ("Selecionando Componentes em Documentos"):
// the lines in a sorted list; "&OK" or a double click takes the chosen line
// between the delimiters (EscolhaDoSeletor), "&Cancelar" takes nothing.
class TF_Componentes_Doc : public QDialog
{
    Q_OBJECT
public:
    TF_Componentes_Doc(const QStringList &campos, const QString &delimitadoresIni, const QString &delimitadoresFin,
                       QWidget *pai = nullptr);

    QString retorno;

    QListWidget *lstCampos = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

    // Shows the picker; the text to insert, empty when cancelled.
    static QString Escolher(QWidget *pai, const QStringList &campos, const QString &delimitadoresIni,
                            const QString &delimitadoresFin);

private:
    void Confirmar();

    QString FDelimitadoresIni;
    QString FDelimitadoresFin;
};

// The page-range dialog ("Print Selection"): the pages to print as
// "1,3,5,8-13", proposing "1-99".
class TPrintRangeForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPrintRangeForm(QWidget *pai = nullptr);

    QLineEdit *edtPaginas = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};
