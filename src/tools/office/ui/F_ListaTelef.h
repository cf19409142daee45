#pragma once

#include "ListaTelefonica.h"
#include "ServicosDicionario.h"
#include "frmCicloCadastro.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QTabWidget;
class TGradeKolt;

// "Lista Telefônica": the internal phone list. Everyone who opens it may
// browse, filter, copy and print; holders of UVE_GERI_RAMAIS also add, edit
// and delete entries. Runs on the record cycle; "Filtra&r" is its extra
// (browsing).
class TF_ListaTelef : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_ListaTelef(QWidget *pai = nullptr);

    TListaTelefonica *Dados = nullptr;
    TConstrutorDeFiltro Filtro;

    QTabWidget *pcPaginas = nullptr;
    TGradeKolt *grdLista = nullptr;
    QLineEdit *edtTelefone = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtLocal = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtRamal = nullptr;
    QLineEdit *edtCelular = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The buttons' actions (the cycle's, inside the error boundary).
    void btnNovoClick() { CicloNovo(); }
    void btnEditarClick() { CicloEditar(); }
    void btnSalvarClick() { CicloSalvar(); }
    void btnCancelarClick() { CicloCancelar(); }
    void btnExcluirClick() { CicloExcluir(); }
    void btnFiltrarClick();
    void btnImprimirClick();
    // Puts the focused cell's text on the clipboard.
    void CopiarClick();

    bool Navegando() const { return Ciclo().Navegando(); }

protected:
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    // A check that fails has told the clerk why: the entry stays in edit.
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    bool ConfirmarExclusao() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    void MostrarAtual();
    void MostrarRegistro();
    void ListaMudou();
    TTelefone Digitado() const;

    std::optional<TTelefone> FOriginal;   // the entry being edited; none for a new one
};
