#pragma once

#include "CicloCadastro.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Históricos Padrão": the ready-made history texts of the session's module
// and those shared by all modules. The clerk adds, edits and deletes them
// and hands one back with "&Transferir".
class TF_Historico_Padrao : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Historico_Padrao(QWidget *pai = nullptr);

    // The clerk chose "&Transferir" (false after "&Fechar").
    bool Transfere = false;
    // The text of the current row.
    QString Texto() const;
    const TCicloCadastro &Ciclo() const { return FCiclo; }

    void btNovoClick();
    void btEditarClick();
    void btSalvarClick();
    void btCancelarClick();
    void btExcluirClick();
    void btTransferirClick();
    void btFecharClick();

    QListWidget *lstResumos;
    QPlainTextEdit *mmHistorico;
    QLineEdit *edtResumo;
    QPushButton *btNovo;
    QPushButton *btEditar;
    QPushButton *btExcluir;
    QPushButton *btFechar;
    QPushButton *btSalvar;
    QPushButton *btCancelar;
    QPushButton *btTransferir;

private:
    void MontarCiclo();
    void Abrir(int referencial);
    void Botoes();
    void MostrarAtual();
    int ChaveAtual() const;
    void Gravar(TOperacao operacao);
    void Excluir();

    QLabel *lbResumo;
    TCicloCadastro FCiclo;
    int FGravado = 0;   // the key of the row last saved
};
