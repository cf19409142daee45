#pragma once

#include "F_Padrao.h"
#include "FollowUp.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
class TGradeKolt;

// "Follow-Up": the user's personal notes, grouped by group. A holder of
// UVE_GERI_FOLLOW also sees the list of users and keeps their notes.
class TF_Follow_Up : public TF_Padrao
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

    void btnNovoClick();
    void btnEditarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();

    void Estado(bool navegando);
    bool Navegando() const { return FNavegando; }
    // Rebuilds the grouped notes from the data set, all expanded.
    void MontarNotas();

protected:
    // A row in edit is saved or dropped before the window closes.
    bool AlteracoesPendentes() const override { return !FNavegando; }
    void SalvarAlteracoes() override { btnSalvarClick(); }
    void DescartarAlteracoes() override { btnCancelarClick(); }

private:
    // Marks the selected user's row in the users' grid.
    void MarcarUsuarioNaGrade();
    void UsuarioMudou();
    void NotaEscolhida();
    void MostrarDescricao();
    void LimparEditores();

    bool FNavegando = true;
};
