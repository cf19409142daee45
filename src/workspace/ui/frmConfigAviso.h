#pragma once

#include "Avisos.h"
#include "CicloCadastro.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

// "Configurar avisos": the module's notices (number, active tick, title)
// and, for the notice shown, the active users with a tick for those it is
// meant for (no tick at all: for everyone). A notice is edited on the page
// "Detalhes"; saving checks that its query is a single read-only statement
// that runs. Each tick is written as it changes.
class TfrmConfigAviso : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmConfigAviso(QWidget *pai = nullptr);

    QTabWidget *Paginas = nullptr;
    QTableWidget *gradeAvisos = nullptr;
    QTableWidget *gradeUsuarios = nullptr;
    QRadioButton *rbInativo = nullptr;
    QRadioButton *rbAtivo = nullptr;
    QLineEdit *edTitulo = nullptr;
    QPlainTextEdit *mmSQL = nullptr;
    QPushButton *BT_Novo = nullptr;
    QPushButton *BT_Alterar = nullptr;
    QPushButton *BT_Gravar = nullptr;
    QPushButton *BT_Cancelar = nullptr;
    QPushButton *BT_Excluir = nullptr;
    QPushButton *Bt_Fechar = nullptr;

    void BT_NovoClick();
    void BT_AlterarClick();
    void BT_GravarClick();
    void BT_CancelarClick();
    void BT_ExcluirClick();

    bool Editando() const { return FCiclo.EmEdicao(); }
    // The notice selected; nullptr with none.
    const TAviso *Atual() const;
    // Selects the notice with that number.
    void Selecionar(int id);

private:
    void MontarCiclo();
    void Botoes();
    void Gravar();
    void Excluir();
    void CarregarAvisos(int manterId);
    void quDataAfterScroll();
    void CarregarUsuarios();
    void AcessoAlterado(int linha);

    QList<TAviso> FAvisos;
    TCicloCadastro FCiclo;
    int FGravado = 0;   // the notice last saved
    bool FCarregando = false;
};
