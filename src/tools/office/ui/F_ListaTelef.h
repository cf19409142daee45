#pragma once

#include "F_Padrao.h"
#include "ListaTelefonica.h"
#include "ServicosDicionario.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QTabWidget;
class TGradeKolt;

// "Lista Telefônica": the internal phone list. Everyone who opens it may
// browse, filter, copy and print; holders of UVE_GERI_RAMAIS also add, edit
// and delete entries.
class TF_ListaTelef : public TF_Padrao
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

    void btnNovoClick();
    void btnEditarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnFiltrarClick();
    void btnImprimirClick();
    // Puts the focused cell's text on the clipboard.
    void CopiarClick();

    // Browsing (true) or editing (false): buttons and edits follow.
    void Estado(bool navegando);
    bool Navegando() const { return FNavegando; }

protected:
    // A row in edit is saved or dropped before the window closes.
    bool AlteracoesPendentes() const override { return !FNavegando; }
    void SalvarAlteracoes() override { btnSalvarClick(); }
    void DescartarAlteracoes() override { btnCancelarClick(); }

private:
    void MostrarAtual();
    TTelefone Digitado() const;

    bool FNavegando = true;
    std::optional<TTelefone> FOriginal;   // the entry being edited; none for a new one
};
