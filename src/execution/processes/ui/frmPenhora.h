#pragma once

#include "ConjuntoDados.h"
#include "F_Padrao.h"
#include "LotesPenhora.h"

class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class TGradeKolt;

// "Penhora / Arresto": the seizure lots, and the composition of a new lot
// from processes added by number and year or by CNJ number. What is listed,
// checked and written is LotesPenhora's.
class TfrmPenhora : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmPenhora(QWidget *dono = nullptr);

    TConjuntoDados Lotes;
    TConjuntoDados Processos;
    TComposicaoPenhora Composicao;

    TGradeKolt *grdLotes = nullptr;
    TGradeKolt *grdProcessos = nullptr;
    QLineEdit *edtProcesso = nullptr;
    QLineEdit *edtCnj = nullptr;
    QComboBox *cbxTipo = nullptr;
    QDateTimeEdit *edtData = nullptr;
    QDoubleSpinBox *edtValor = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnOpcoes = nullptr;
    QPushButton *btnFechar = nullptr;

    void AbrirLotes();
    void Adicionar();
    void Salvar();
    void Cancelar();
    void MudarStatus(TStatusPenhora status);

protected:
    bool AlteracoesPendentes() const override { return !Composicao.Vazia(); }
    void SalvarAlteracoes() override { Salvar(); }
    void DescartarAlteracoes() override { Cancelar(); }

private:
    void Montar();
    void MostrarComposicao();
};

void RegistrarJanelaPenhora();
