#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Livros": the modal picker of an open book of one type ("D" the debt
// register's books, "E" the execution books). It starts on the current
// book, if listed; "&Ok" is enabled once the clerk clicks a row.
class TF_MostraLivro : public QDialog
{
    Q_OBJECT

public:
    TF_MostraLivro(int livro, const QString &tipoLivro, QWidget *pai = nullptr);

    TGradeKolt *grLivros = nullptr;
    QPushButton *btOk = nullptr;        // "&Ok"
    QPushButton *btCancelar = nullptr;  // "&Cancelar"
    TConjuntoDados *quLivros = nullptr;

    // The chosen book's REFERENCIAL once accepted, else -1.
    int Escolhido() const;

    // The picker as the debt register calls it: the current book (-1 for
    // none), the type and the year (not used). The chosen book's
    // REFERENCIAL, or -1 when cancelled or closed.
    static int PegaLivro(int Livro, const QString &TipoLivro, const QString &Ano);

private:
    void Posicionar(int livro);
};
