#pragma once

#include "FollowUp.h"
#include "frmCicloCadastro.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
class TGradeKolt;

// "Follow-Up": the user's personal notes, grouped by group. A holder of
// UVE_GERI_FOLLOW also sees the list of users and keeps their notes. Runs on
// the record cycle; its edit and delete buttons are extras that say first,
// in their own words, when there is no note to edit or delete.
class TF_Follow_Up : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Follow_Up(QWidget *pai = nullptr);

    TFollowUp *Dados = nullptr;

    TGradeKolt *grdUsuarios = nullptr;
    QTreeWidget *arvNotas = nullptr;
    QLabel *lblDescricao = nullptr;
    QPlainTextEdit *memDescricao = nullptr;
    QWidget *pnlEdicao = nullptr;
    QComboBox *cbGrupo = nullptr;
    QComboBox *cbAssunto = nullptr;
    QCheckBox *chkAlarme = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The edit in progress is a new note.
    bool novo = false;

    void btnNovoClick() { CicloNovo(); }
    void btnEditarClick();
    void btnSalvarClick() { CicloSalvar(); }
    void btnCancelarClick() { CicloCancelar(); }
    void btnExcluirClick();

    bool Navegando() const { return Ciclo().Navegando(); }
    // Rebuilds the grouped notes from the data set, all expanded.
    void MontarNotas();

protected:
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    // A refused save has told the clerk why: the note stays in edit.
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void EstadoMudou() override;

private:
    void CarregarEscolhas();
    // Marks the selected user's row in the users' grid.
    void MarcarUsuarioNaGrade();
    void UsuarioMudou();
    void NotaEscolhida();
    void MostrarDescricao();
    void LimparEditores();
};
