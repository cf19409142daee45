#pragma once

#include "FactoryUsuario.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Pesquisar Usuário": other windows let the clerk choose a user of the
// suite here. The list starts with every user; "&Pesquisar" (or Enter in
// the search box) keeps the users whose full name contains the text typed.
class TF_PesquisaUsuario : public QDialog
{
    Q_OBJECT

public:
    // Shows the dialog with the name in the search box (the list is not
    // searched yet) and gives the chosen user; code -1 and empty texts when
    // the clerk cancels.
    static TInfoUsuario retornaUsuario(const QString &nome);

    explicit TF_PesquisaUsuario(QWidget *pai = nullptr);

    TInfoUsuario Usuario() const { return aUsuario; }

    QLabel *lblNome = nullptr;
    QLineEdit *edtPesquisar = nullptr;
    QPushButton *btnPesquisar = nullptr;
    TGradeKolt *dxDBGrid1 = nullptr;
    TConjuntoDados *UsuariosQuery = nullptr;
    QPushButton *btSeleciona = nullptr;
    QPushButton *btCancelar = nullptr;

    void btnPesquisarClick();
    // Takes the grid's current user and closes; with no row it does nothing.
    void btSelecionaClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    // The list's first row becomes the grid's current one.
    void PrimeiraLinha();

    TInfoUsuario aUsuario;
};
