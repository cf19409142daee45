#pragma once

#include "Procedimentos.h"
#include "frmCicloCadastro.h"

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
// UVE_GERI_PROCED or UVE_EDIT_PROCED edit the documents. Runs on the record
// cycle over the list of its page (groups, or the procedures of the
// current group); "D&ocumento" and "Exibir Todos" are its extras.
class TF_Procedimentos : public TfrmCicloCadastro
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

    void btnDocumentoClick();
    void btnImprimirClick();

protected:
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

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
    void DefinirAcoes();
    void ListaMudou();
    void ComecarEdicao(bool novo);
    void TerminarEdicao();
    int GrupoSelecionado() const;

    TConjuntoDados *FGrupos = nullptr;
    TConjuntoDados *FProcedimentos = nullptr;
    bool FEdicao = false;     // UVE_EDIT_PROCED: the documents only
    int FCodigoAntigo = 0;
    int FGravado = 0;         // code of the row just saved
};
