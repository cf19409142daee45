#pragma once

#include "LotesAcordosCancel.h"
#include "frmCicloCadastro.h"

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;

// "Cadastro de Lotes de Acordos Cancelados": the batches of cancelled
// agreements of every module, with the agreements each one gathered. Only a
// holder of the keys of the windows that open it creates, edits or deletes
// a batch, and only of this module; a batch that names a carnê is kept.
// As a picker (Selecionar) it shows "Selecionar" and hands back the batch.
class TfrmLotesAcordosCancel : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TfrmLotesAcordosCancel(QWidget *pai = nullptr);

    // The register as a modal picker: the batch chosen with "Selecionar",
    // Id 0 when closed without choosing.
    static TLoteCancelamento Selecionar(QWidget *pai = nullptr);

    QTabWidget *pcLotesCancel = nullptr;   // "Informações Principais", "Detalhes"
    TGradeKolt *grdLotes = nullptr;
    TGradeKolt *grdAcordos = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QSpinBox *edtSequencia = nullptr;
    QSpinBox *edtAno = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QDateTimeEdit *dteGeracao = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnFechar = nullptr;

    TConjuntoDados &Lotes() const { return *FLotes; }
    TConjuntoDados &Acordos() const { return *FAcordos; }

protected:
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    bool ConfirmarExclusao() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    void MontarJanela();
    QWidget *MontarDetalhes();
    void Recarregar(int id = 0);
    void MostrarAtual();
    void Mostrar(const TLoteCancelamento &lote);
    int IdAtual() const;

    TConjuntoDados *FLotes = nullptr;
    TConjuntoDados *FAcordos = nullptr;
    TLoteCancelamento FEditado;
    int FGravado = 0;
    TLoteCancelamento FEscolhido;
};
