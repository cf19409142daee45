#pragma once

#include "DadosCNPJ.h"
#include "DadosPessoa.h"
#include "DireitosContribuinte.h"
#include "Fabricas.h"
#include "PesquisaContribuinte.h"
#include "ServicosDicionario.h"
#include "VinculosContribuinte.h"
#include "frmCicloCadastro.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QAction;
class TContribuinte;
class TFrame_Ocorrencias;
class TGradeKolt;
class TfraDetalhesContribuinte;
class TfraEnderecosContribuinte;
class TfrmCadPessoaContribuinte;

// What tests register in place of the window's own steps (without one, the
// window's own runs):
// what "&Novo" does (the type dialog, then the new person's pages); either
// reads TipoDoc and vDocNovo, the document a search did not find;
class IAcaoNovoContribuinte : public IChamada<void(TfrmCadPessoaContribuinte &janela)>
{
};
// the taxpayer-type dialog (TfrmTpPessoaContribuinte::selTpContribuinte):
// current kind, action (1 new, 2 change of kind), the person changing kind
// (-1 none), and a document a search did not find with its kind item;
class IEscolhaTipoContribuinte
    : public IChamada<TSelTPContribuinte(int tpAtual, int acao, int idPessoaMigracao, int tipoDoc,
                                         const QString &docNovo)>
{
};
// the printing of the registration sheets of the list's persons
// (TrelFichaCadastralPessoa::Imprimir).
class IImpressaoFichaContribuinte
    : public IChamada<bool(const QString &titulo, const QString &sentencaPessoa,
                           const QHash<QString, QVariant> &valores, bool contribuinte)>
{
};

// The taxpayer register of the shared person base and the program's person
// picker. Opened from the menu it browses the taxpayers ("Cadastro de
// Contribuintes"); through Selecionar it is a modal picker that answers the
// chosen person. The list page holds the search box, the filter composer,
// the link filter, the grid and the selection; the detail and address
// pages edit a person (frmCadPessoaContribuinteEdicao.cpp) on the record
// cycle: "&Novo" and "&Editar" enter it through the kind dialog or the
// checks of the person, "Alterar Tipo Pessoa" enters an edit of its own.
class TfrmCadPessoaContribuinte : public TfrmCicloCadastro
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

    // The rights and switches read at creation; tests set other
    // combinations (the buttons follow at once).
    const TDireitosContribuinte &Direitos() const { return FDireitos; }
    void DefinirDireitos(const TDireitosContribuinte &direitos);

    void Pesquisar(const QString &AFiltro, const QString &AFiltroConstrutor, const QString &Documento);
    void btnPesquisarClick();
    void btnFiltrarClick();
    // The row's person, or -1 with the refusal told to the clerk.
    int SelecaoValidada();
    void btnSelecionarClick();
    void btnNovoClick();
    void btnEditarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    // "&Cancelar" while editing: on the address page the save asked for,
    // back to the record with everything typed; otherwise the record's
    // edit is dropped (the cycle's Cancelar).
    void btnCancelarEdicaoClick();
    // Whether a save sent the clerk to the address page and waits for it.
    bool EtapaEndereco() const { return FEtapaEndereco; }
    void AlterarTipoPessoaClick();
    // 0 inactivates, 1 reactivates the current row's taxpayer.
    void setAtivoInativo(int ativo);
    void btnNovoCodigoClick();
    void ConsultarMemoriaClick();
    // The rights and the list given to the record cycle, the buttons and
    // pages drawn from it.
    void Botoes();
    // The cycle's state as the person checks name it: "Consultar",
    // "Inserir" or "Editar".
    QString Acao() const;
    // The taxpayer being inserted or edited; null while browsing.
    TContribuinte *Contribuinte() const { return FContribuinte.get(); }
    void LimparFiltro();
    void LimparFiltroRapido();

    // The links page and the print menu (frmCadPessoaContribuinteVinculos.cpp).
    // Entering the page while browsing: the current person, every kind
    // ticked, no links until "&Pesquisar".
    void PrepararVinculo();
    void btnPesquisarVinculosClick();
    // On the links page prints its grid; elsewhere drops the print menu.
    void btnImprimirClick();
    void mniListagemClick();
    void mniFichaClick();
    void Expostar1Click();
    TVinculosContribuinte &Vinculos() { return *FVinculos; }

    TPesquisaContribuinte &Pesquisa() { return *FPesquisa; }
    TConstrutorDeFiltro &CDFiltro() { return FCDFiltro; }

    // State of the list page.
    TPesqPessoa PesqPessoa = aPesqTodos;
    bool SelInativo = false;
    bool SelMigracao = false;
    int idPessoa = -1;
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
    QPushButton *btnEditar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnFechar = nullptr;
    QToolButton *btnOpcoes = nullptr;
    QAction *actInativar = nullptr;
    QAction *actReativar = nullptr;
    QAction *actConsultarMemoria = nullptr;
    QAction *actAlterarTipo = nullptr;
    TfraDetalhesContribuinte *fraDetalhes = nullptr;
    TfraEnderecosContribuinte *fraEnderecos = nullptr;
    QWidget *tsOcorrencias = nullptr;
    QWidget *tsVinculos = nullptr;
    QLabel *pnlPessoaVinculo = nullptr;
    QList<QCheckBox *> chkVinculos;   // one per kind, the kind in the property "tipo"
    QPushButton *btnPesquisarVinculos = nullptr;
    TGradeKolt *grdVinculos = nullptr;
    QMenu *mnuImprimir = nullptr;
    QAction *mniListagem = nullptr;
    QAction *mniFicha = nullptr;
    QAction *mniExportar = nullptr;
    // The ticked kinds of the last links search ("group - item=kind").
    QStringList listaVinculos;

protected:
    // ---- The record cycle's steps
    // "&Novo": the kind dialog (or the installed new-person action); no
    // pages opened, no insert.
    void IniciarInsercao() override;
    // "&Editar" with its checks, or the path EditarPor gave.
    void IniciarEdicao() override;
    // btnSalvarClick: the address and link checks, then the person.
    void GravarRegistro(TOperacao operacao) override;
    // The list read again on the saved person (the picker chooses it).
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    // The picker's button, the edit pages and the current page.
    void EstadoMudou() override;

private:
    void CriarControles();
    void DefinirAcoes();
    // Enters an edit through the record cycle by the given path (a plain
    // edit, or a change of kind).
    void EditarPor(std::function<void()> entrada);
    void PrepFiltroCadContrib();
    void dxgContribuinteDblClick();
    // Opens the list and, when it is empty, tells the clerk and offers to
    // register a CPF or CNPJ that was not found.
    void ExecutarPesquisa(const std::function<void()> &abrir, const QString &Documento);

    // Editing (frmCadPessoaContribuinteEdicao.cpp).
    void CriarPaginasEdicao();
    void NovoContribuinte();
    bool listaVazia() const;
    int tpEntidadeAtual() const;
    QString CredorAtual() const;
    QVariantMap LerDetalhe(int idPessoa) const;
    void CarregarPaginas();
    bool PodeEditar(int tpEntidade);
    bool isCredor(const QString &acao);
    // Opens the pages for "Editar" or "Inserir" of a kind and document;
    // idPessoa (1 or more) names the person explicitly (an edit or a
    // change of kind).
    void AbrirEdicao(const QString &acao, int tpEntidade, const QString &documento, int idPessoa);
    void MostrarTipo(int tpEntidade);
    void LimitarEdicaoAoNome();
    // The name box's button: a legal person's name as the federal revenue has it.
    void NomeDaReceita();
    bool GravarComVinculos(int idPessoa, const QString &nomeAntigo, const QString &nomeNovo);
    // The taxpayer's own check: its message and the end of the save.
    void ValidarContribuinte();
    void TerminarEdicao();
    void RecarregarLista(int idPessoa, bool insercao);
    void pcContribuinteChange(int pagina);
    void CriarPaginaVinculos();
    bool FMudandoPagina = false;
    bool FEtapaEndereco = false;
    int FPaginaAnterior = 0;
    // The path of the edit the cycle is entering; empty: "&Editar".
    std::function<void()> FEntradaEdicao;
    // The person just saved, for the list to go to.
    int FIdGravado = -1;
    bool FGravadoNovo = false;

    TDireitosContribuinte FDireitos;
    std::unique_ptr<TContribuinte> FContribuinte;
    int FTpEntidade = -1;
    bool TemXMLGerado = false;
    bool FNomeBloqueado = false;   // the audit-court notice disabled the name for this edit
    QString FNomeAnterior;
    TFrame_Ocorrencias *FOcorrencias = nullptr;

    std::unique_ptr<TPesquisaContribuinte> FPesquisa;
    std::unique_ptr<TVinculosContribuinte> FVinculos;
    TConstrutorDeFiltro FCDFiltro;
    bool FiltroPrepCadContrib = false;
    std::unique_ptr<TConjuntoDados> FMunicipios;
    std::unique_ptr<TConjuntoDados> FTiposLogradouro;
};
