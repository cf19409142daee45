#pragma once

#include <QDialog>
#include <QStringList>

class QFileDialog;
class QListWidget;
class QPushButton;

// "Visualização de Relatório Texto": a report made of plain text lines,
// shown in a fixed-pitch font, printed raw to a print queue (a matrix
// printer prints them in its own font) and saved as a text file.
class TF_Relatorio_Texto_Visualizar : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Relatorio_Texto_Visualizar(QWidget *pai = nullptr);

    // Shows the lines under the title, modally; returns when the clerk
    // closes the window. The caller's list is copied, never changed.
    static void Visualizar(const QString &titulo, const QStringList &linhas);

    void DefinirLinhas(const QStringList &linhas);
    QStringList Linhas() const;

    QListWidget *TextListBox1 = nullptr;
    QPushButton *BT_Imprimir = nullptr;
    QPushButton *BT_Salvar = nullptr;
    QPushButton *BT_Fechar = nullptr;

private:
    void BT_ImprimirClick();
    void BT_SalvarClick();
};
