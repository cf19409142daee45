#pragma once

#include "F_Padrao.h"
#include "Procedimentos.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class TConjuntoDados;
class TGradeKolt;

// "Normas e Procedimentos": the groups and the procedures of the office's
// manual, each procedure with its document. Readers browse and print;
// holders of UVE_GERI_PROCED keep groups and procedures; holders of
// UVE_GERI_PROCED or UVE_EDIT_PROCED edit the documents.
class TF_Procedimentos : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Procedimentos(QWidget *pai = nullptr);

    QTabWidget *pgcPrincipal = nullptr;   // "&Grupos", "&Procedimentos", "&Visualização"
    QStackedWidget *pgcGrupos = nullptr;  // grid, editors
    QStackedWidget *pgcProcedimentos = nullptr;
    TGradeKolt *grdGrupos = nullptr;
    TGradeKolt *grdProcedimentos = nullptr;
    QLineEdit *edtCodigoGrupo = nullptr;
    QLineEdit *edtDescricaoGrupo = nullptr;
    QLineEdit *edtCodigoProcedimento = nullptr;
    QLineEdit *edtTitulo = nullptr;
    QLineEdit *edtAtualizacao = nullptr;
    QLineEdit *edtResponsavel = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QTextEdit *memProcedimento = nullptr;   // the document, read-only
    QTextEdit *memVisualizacao = nullptr;
    QCheckBox *chkExibirTodos = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnDocumento = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    TConjuntoDados *Grupos() const { return FGrupos; }
    TConjuntoDados *Procedimentos() const { return FProcedimentos; }
    bool Editando() const { return FEditando; }

    void btnNovoClick();
    void btnEditarClick();
    void btnExcluirClick();
    void btnDocumentoClick();
    void btnImprimirClick();
    void btnSalvarClick();
    void btnCancelarClick();

protected:
    // A row in edit is saved or dropped before the window closes.
    bool AlteracoesPendentes() const override { return FEditando; }
    void SalvarAlteracoes() override { btnSalvarClick(); }
    void DescartarAlteracoes() override { btnCancelarClick(); }

private:
    void CriarControles();
    QWidget *CriarPaginaGrupos();
    QWidget *CriarPaginaProcedimentos();
    TAbaProcedimentos Aba() const;
    TConjuntoDados *TabelaSel() const;
    void AbaMudou();
    void GrupoMudou();
    void ProcedimentoMudou();
    void RecarregarGrupos(std::optional<int> codigo = std::nullopt);
    void RecarregarProcedimentos(std::optional<int> codigo = std::nullopt);
    void ComecarEdicao(bool novo);
    void TerminarEdicao();
    void EstadoBotoes();
    int GrupoSelecionado() const;
    void MostrarErro(const QString &texto);

    TConjuntoDados *FGrupos = nullptr;
    TConjuntoDados *FProcedimentos = nullptr;
    bool FGerencia = false;
    bool FEdicao = false;
    bool FEditando = false;
    bool FNovo = false;
    int FCodigoAntigo = 0;
};
