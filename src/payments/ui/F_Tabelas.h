#pragma once

#include "frmCicloCadastro.h"
#include "ServicosDicionario.h"
#include "TabelasDescritivas.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TGradeKolt;

// "Tabelas Descritivas": the entries of the descriptive tables of the
// administration module and of this one, with their value where the table
// keeps one, edited on the base window's record cycle. The rules and writes
// are TTabelasDescritivas'.
class TF_Tabelas : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Tabelas(QWidget *pai = nullptr);
    ~TF_Tabelas() override;

    TTabelasDescritivas &Tabelas() { return FTabelas; }
    bool Editando() const { return Ciclo().EmEdicao(); }
    TConstrutorDeFiltro Filtro;

    QComboBox *cmbTabela = nullptr;
    TGradeKolt *grdEntradas = nullptr;
    QWidget *pnlEdicao = nullptr;
    QLineEdit *edtChave = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QRadioButton *rdbAtivaSim = nullptr;
    QRadioButton *rdbAtivaNao = nullptr;
    QDoubleSpinBox *edtValor = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnFechar = nullptr;

    void btnNovoClick();
    void btnEditarClick();
    bool btnSalvarClick();
    void btnCancelarClick();
    void btnFiltrarClick();

protected:
    void FormShow() override;
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EstadoMudou() override;

private:
    const TTabelaDescritiva *TabelaAtual() const;
    void TabelaMudou();
    bool ValorHabilitado() const;
    void LigarCiclo();
    // The list was read again: its rows given to the cycle, the buttons drawn.
    void ListaMudou();

    TTabelasDescritivas FTabelas;
    QList<TTabelaDescritiva> FCatalogo;
    QString FChaveAnterior;   // empty for a new entry
    QString FChaveSalva;      // the entry the list goes to after a save
    bool FPodeEditar = false;
    bool FPodeValor = false;
};
