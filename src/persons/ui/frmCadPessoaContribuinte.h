#pragma once

#include "DadosPessoa.h"
#include "F_Padrao.h"
#include "PesquisaContribuinte.h"
#include "ServicosDicionario.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TGradeKolt;

// The taxpayer register of the shared person base and the program's person
// picker. Opened from the menu it browses the taxpayers ("Cadastro de
// Contribuintes"); through Selecionar it is a modal picker that answers the
// chosen person. This window holds the list page: the search box, the
// filter composer, the link filter, the grid and the selection.
class TfrmCadPessoaContribuinte : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmCadPessoaContribuinte(QWidget *pai = nullptr);
    ~TfrmCadPessoaContribuinte() override;

    // The picker: the person chosen, or the empty record (IDPessoa 0) when
    // the clerk closed it. ATermoPesquisa goes into the search box; AFiltro
    // (a condition over P, C, TE, F, J) fills the list at once; with
    // AAutomatico a search finding exactly one row chooses it unseen.
    static TDadosPessoa Selecionar(const QString &ATermoPesquisa, TPesqPessoa APesquisa, const QString &AFiltro,
                                   bool ASelMigracao, bool ASelInativo, bool AAutomatico, QWidget *pai = nullptr);

    // What "&Novo" does: the editing pages answer it; until they are
    // installed nothing happens. They read TipoDoc and vDocNovo, the
    // document a search did not find.
    using TAcaoNovo = std::function<void(TfrmCadPessoaContribuinte &janela)>;
    static void InstalarAcaoNovo(TAcaoNovo acao);

    void Pesquisar(const QString &AFiltro, const QString &AFiltroConstrutor, const QString &Documento);
    void btnPesquisarClick();
    void btnFiltrarClick();
    void btnSelecionarClick();
    void btnNovoClick();
    void LimparFiltro();
    void LimparFiltroRapido();

    TPesquisaContribuinte &Pesquisa() { return *FPesquisa; }
    TConstrutorDeFiltro &CDFiltro() { return FCDFiltro; }

    // State of the list page.
    TPesqPessoa PesqPessoa = aPesqTodos;
    bool SelInativo = false;
    bool SelMigracao = false;
    int idPessoa = -1;
    QString Acao = QStringLiteral("Consultar");
    int TipoDoc = -1;
    QString vDocNovo;
    bool Seletor = false;

    // Controls (named as the clerk knows them).
    QLineEdit *edtPesquisa = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QCheckBox *chkVinculo = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    TGradeKolt *dxgContribuinte = nullptr;
    QLabel *pnlBaixa = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    void CriarControles();
    void PrepFiltroCadContrib();
    void dxgContribuinteDblClick();
    // Opens the list and, when it is empty, tells the clerk and offers to
    // register a CPF or CNPJ that was not found.
    void ExecutarPesquisa(const std::function<void()> &abrir, const QString &Documento);
    void Proteger(const std::function<void()> &acao);

    std::unique_ptr<TPesquisaContribuinte> FPesquisa;
    TConstrutorDeFiltro FCDFiltro;
    bool FiltroPrepCadContrib = false;
    std::unique_ptr<TConjuntoDados> FMunicipios;
    std::unique_ptr<TConjuntoDados> FTiposLogradouro;
};
