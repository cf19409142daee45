#pragma once

#include "ModelosLivro.h"
#include "frmPadraoCadastro.h"

#include <QPointer>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

// "Modelos de Livros": the models of the debt books, with the printout a
// book of each prints with. Holders of KOLT_GERE_MODLI add, edit and
// delete models; a model a book uses is neither edited nor deleted. The
// rules are in ModelosLivro.h.
class TfrmLivrosModelo : public TfrmPadraoCadastro
{
    Q_OBJECT

public:
    explicit TfrmLivrosModelo(QWidget *pai = nullptr);

    QPushButton *btExcluir = nullptr;        // "E&xcluir"
    QLineEdit *edModelo = nullptr;           // MODELO, 1..32767
    QLineEdit *edLinhasPagina = nullptr;     // LINHAS_PAG
    QLineEdit *edLinhasRegistro = nullptr;   // LINHAS_REG
    QLineEdit *edPaginas = nullptr;          // PAGINAS
    QComboBox *cbSituacao = nullptr;         // STATUS
    QComboBox *cbLayout = nullptr;           // LAYOUT_FIXO
    QComboBox *cbValorAtualizado = nullptr;  // VALOR_ATUALIZADO
    QWidget *pnlLayoutUsuario = nullptr;     // the user layout, for layout 4
    QLineEdit *edLayoutUsuario = nullptr;
    QToolButton *btLayoutUsuario = nullptr;
    QStackedWidget *pgLayouts = nullptr;     // a page explaining each layout

    // The layout chooser: the chosen layout's id, 0 when none. Tests
    // replace it.
    std::function<int()> EscolherLayout;

    void NovoRegistro() override;
    void EditaRegistro() override;
    void GeraCabecalho() override;

    // Choosing a layout applies its fixed settings.
    void cbLayoutChange();
    void btLayoutUsuarioClick();
    // The checks made when the number edits are left.
    void edLinhasExit(QLineEdit *editor);
    void edPaginasExit();

protected:
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void ExcluirRegistro() override;

private:
    void DeclararCampos();
    void MontarDetalhes();
    void MostrarCampos(bool forcar = false);
    void MostrarLayoutUsuario();
    int ModeloAtual() const;
    TModeloLivro LerCampos() const;

    QPointer<QWidget> FRotuloLayoutUsuario;
    int FIdLayout = 0;
    int FProposto = 0;
    int FGravado = 0;
    bool FMostrando = false;
};
