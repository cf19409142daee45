#pragma once

#include "LivrosDivida.h"
#include "frmPadraoCadastro.h"

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

// "Livros": the debt books, grouped by year (newest first), with their
// details and the modules whose debts each takes. Holders of
// KOLT_GERE_LIVRO add, edit and delete books and link modules. "&Imprimir"
// prints the list, a finished book, or renumbers an open book's pages.
// The rules are in LivrosDivida.h.
class TfrmLivros : public TfrmPadraoCadastro
{
    Q_OBJECT

public:
    explicit TfrmLivros(QWidget *pai = nullptr);

    QPushButton *btExcluir = nullptr;      // "E&xcluir"
    QWidget *tsModulo = nullptr;           // "&Módulo"
    QLineEdit *edLivro = nullptr;          // LIVRO
    QLineEdit *edAno = nullptr;            // ANO
    QComboBox *cbSituacao = nullptr;       // STATUS
    QLineEdit *edDescricao = nullptr;      // DESCRICAO
    QComboBox *cbModelo = nullptr;         // MODLIVRO, shown by MODELO
    QComboBox *cbTipoLivro = nullptr;      // TIPO_LIVRO
    QComboBox *cbComposicao = nullptr;     // COMPOSICAO
    QListWidget *lbModulos = nullptr;      // modules that may still be linked
    QListWidget *lbSelecionados = nullptr; // "Módulos Selecionados"
    QPushButton *btIncluirModulo = nullptr;
    QPushButton *btExcluirModulo = nullptr;
    QMenu *mnImprimir = nullptr;
    QAction *mnRelatorio = nullptr;        // "Relatório"
    QAction *mnLivro = nullptr;            // "Livro"
    QAction *mnRenumerar = nullptr;        // "Renumerar"

    // Opens a modal window inserting a book of that year and number (each
    // locked when given), open and of the debt register; the clerk
    // completes and saves it or cancels. The new book's REFERENCIAL, or 0.
    static int CriarLivro(const QString &ano, const QString &livro);
    // The insertion CriarLivro starts, on this window.
    void IniciarCriacao(const QString &ano, const QString &livro);
    int LivroGravado() const { return FGravado; }

    // The current book's REFERENCIAL; 0 for none.
    int LivroAtual() const;

    void NovoRegistro() override;
    void EditaRegistro() override;
    void BotoesPesquisa() override;
    void EntradaForm() override;
    void GeraCabecalho() override;

    // The actions of the print menu and of the module page.
    void mnRelatorioClick();
    void mnLivroClick();
    void mnRenumerarClick();
    void btIncluirModuloClick();
    void btExcluirModuloClick();
    // Leaving the year of a new book proposes its number.
    void edAnoExit();

protected:
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void ExcluirRegistro() override;

private:
    void DeclararCampos();
    void MontarDetalhes();
    void MontarModulos();
    void MontarImpressao();
    void CarregarModelos();
    void MostrarCampos(bool forcar = false);
    void MostrarModulos();
    void ReabrirExpandida(int livro);
    void PaginaMudou(int pagina);
    TLivroDivida LerCampos() const;

    bool FCriacao = false;
    bool FMostrando = false;
    int FGravado = 0;
};
