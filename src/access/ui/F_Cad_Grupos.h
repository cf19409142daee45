#pragma once

#include "FactoryGrupo.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Cadastramento de Grupo": the name (1 to 15 letters or digits, no accent)
// and the description (up to 45 characters) of a new or existing group.
// Nothing is written before "&Confirmar".
class TF_Cad_Grupos : public QDialog
{
    Q_OBJECT

public:
    // The dialog for that group (0: a new one), modally; true when confirmed.
    static bool CadastroGrupo(int codigoGrupo);

    explicit TF_Cad_Grupos(QWidget *pai = nullptr);

    // "Editar Grupo" with the group's name and description, or "Novo
    // Grupo" for the code 0.
    void Preparar(int codigoGrupo);
    int IDGrupo() const { return FIDGrupo; }

    QLineEdit *edtNomeGrupo = nullptr;
    QLineEdit *edtDescricaoGrupo = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // Writes the group and closes; a refusal of the data access is shown
    // and the dialog stays open with what was typed.
    void btnConfirmarClick();

private:
    int FIDGrupo = 0;
    TvoUVE_Grupo_Usuarios FvoGrupo;
    TFactoryGrupoUsuario FFactory;
};
