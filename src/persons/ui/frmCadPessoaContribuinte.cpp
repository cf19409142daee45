/*
 * Builds the taxpayer window and runs its list page: searching, filtering and picking a person.
 * Typed text is classified in btnPesquisarClick, the composer's condition comes through
 * btnFiltrarClick, and both end in ExecutarPesquisa, which opens the list held by FPesquisa and
 * may go on to register a document that was not found. The same window serves as a picker through
 * Selecionar, which waits in a local event loop and reads idPessoa when the window closes. TipoDoc
 * and vDocNovo carry the missing document from a search to the new registration and are reset
 * afterwards.
 */
#include "frmCadPessoaContribuinte.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Contribuinte.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

// The colour of a closed business or a deceased person.
const QColor cadpescontrib_CorBaixa(128, 128, 128);

// The name goes through fromLatin1, so it must stay within Latin-1; the caption may hold accents
// and an ampersand for the shortcut.
QPushButton *cadpescontrib_Botao(QWidget *pai, const QString &texto, const char *nome)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    return botao;
}

// A lookup of the composer: a read-only list of the connection.
std::unique_ptr<TConjuntoDados> cadpescontrib_Lookup(const QString &sql)
{
    // Only the connection and the statement are set here; the list is not opened. The caller owns
    // the result and must keep it for as long as the composer holds the raw pointer to it.
    auto dados = std::make_unique<TConjuntoDados>();
    dados->DefinirConexao(AliasPadrao);
    dados->DefinirSQL(sql);
    return dados;
}

} // namespace

// FPesquisa is created in the initializer list because CriarControles hands its list to the grid
// as a model. CriarControles must also run before CriarPaginasEdicao, so that the list becomes tab
// 0, and Botoes comes last, when the rights and the controls it works on exist.
TfrmCadPessoaContribuinte::TfrmCadPessoaContribuinte(QWidget *pai)
    : TfrmCicloCadastro(QStringLiteral("Cadastro de Contribuintes"), pai),
      FPesquisa(std::make_unique<TPesquisaContribuinte>(aPesqTodos))
{
    setObjectName(QStringLiteral("frmCadPessoaContribuinte"));
    setWindowTitle(QStringLiteral("Cadastro de Contribuintes"));
    FDireitos = TDireitosContribuinte::Ler();
    CriarControles();
    DefinirAcoes();
    CriarPaginasEdicao();
    Botoes();
    // Fits the main window of a 1366 × 768 screen with its title and its
    // buttons in view; the taller pages scroll inside.
    resize(900, 520);
}

// Defined here and not in the header, where TContribuinte is only forward declared: the unique_ptr
// holding it needs the complete type to delete it.
TfrmCadPessoaContribuinte::~TfrmCadPessoaContribuinte() = default;

void TfrmCadPessoaContribuinte::CriarControles()
{
    auto *rotulo = new QLabel(
        QStringLiteral("Digite o Cód.Contribuinte, Cód.Pessoa, Nome ou Documento para pesquisa:"), this);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setMaxLength(100);
    rotulo->setBuddy(edtPesquisa);
    btnPesquisar = cadpescontrib_Botao(this, QStringLiteral("&Pesquisar"), "btnPesquisar");
    btnFiltrar = cadpescontrib_Botao(this, QStringLiteral("Filtra&r"), "btnFiltrar");
    btnFiltrar->setIcon(IconePadrao(25));
    chkVinculo = new QCheckBox(QStringLiteral("Somente exibir pessoas vinculadas aos tributos"), this);
    chkVinculo->setObjectName(QStringLiteral("chkVinculo"));

    auto *linhaPesquisa = new QHBoxLayout;
    linhaPesquisa->addWidget(edtPesquisa, 1);
    linhaPesquisa->addWidget(btnPesquisar);
    linhaPesquisa->addWidget(btnFiltrar);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    dxgContribuinte = new TGradeKolt(pgcPrincipal);
    dxgContribuinte->setObjectName(QStringLiteral("dxgContribuinte"));
    // The view does not take ownership of the model; the list stays with FPesquisa, and each
    // search reuses this same object, so the grid is never given another model.
    dxgContribuinte->setModel(&FPesquisa->Lista());
    dxgContribuinte->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is read on each call, so the colours follow the current rows. An invalid QColor()
    // means the row has no colour of its own.
    dxgContribuinte->DefinirCorLinha([this](int linha) {
        return LinhaBaixada(FPesquisa->Lista(), linha) ? cadpescontrib_CorBaixa : QColor();
    });
    // The first tab added gets index 0, and the legend below is tied to that index. A page placed
    // before this one would show the legend on the wrong page.
    pgcPrincipal->addTab(dxgContribuinte, QStringLiteral("Informações Principais"));

    pnlBaixa = new QLabel(QStringLiteral("Baixa / Óbito "), this);
    pnlBaixa->setObjectName(QStringLiteral("pnlBaixa"));
    pnlBaixa->setAutoFillBackground(true);
    QPalette paleta = pnlBaixa->palette();
    paleta.setColor(QPalette::Window, cadpescontrib_CorBaixa);
    paleta.setColor(QPalette::WindowText, Qt::white);
    pnlBaixa->setPalette(paleta);
    pnlBaixa->setContentsMargins(8, 2, 8, 2);
    // The label is the legend for the grey rows of the grid, so it is shown only while the list
    // page is current.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this](int pagina) { pnlBaixa->setVisible(pagina == 0); });

    btnNovo = cadpescontrib_Botao(this, QStringLiteral("&Novo"), "btnNovo");
    btnEditar = cadpescontrib_Botao(this, QStringLiteral("&Editar"), "btnEditar");
    btnImprimir = cadpescontrib_Botao(this, QStringLiteral("I&mprimir"), "btnImprimir");
    btnSalvar = cadpescontrib_Botao(this, QStringLiteral("&Salvar"), "btnSalvar");
    btnCancelar = cadpescontrib_Botao(this, QStringLiteral("&Cancelar"), "btnCancelar");
    btnSelecionar = cadpescontrib_Botao(this, QStringLiteral("&Selecionar"), "btnSelecionar");
    // Hidden for plain browsing; Selecionar shows it when the window is opened as a picker.
    btnSelecionar->setVisible(false);
    btnFechar = cadpescontrib_Botao(this, QStringLiteral("&Fechar"), "btnFechar");
    btnOpcoes = new QToolButton(this);
    btnOpcoes->setObjectName(QStringLiteral("btnOpcoes"));
    btnOpcoes->setText(QStringLiteral("Opções"));
    btnOpcoes->setPopupMode(QToolButton::InstantPopup);
    auto *menuOpcoes = new QMenu(btnOpcoes);
    actInativar = menuOpcoes->addAction(QStringLiteral("Inativar"));
    actReativar = menuOpcoes->addAction(QStringLiteral("Reativar"));
    actConsultarMemoria = menuOpcoes->addAction(QStringLiteral("Consultar Memória"));
    actAlterarTipo = menuOpcoes->addAction(QStringLiteral("Alterar Tipo Pessoa"));
    btnOpcoes->setMenu(menuOpcoes);
    btnOpcoes->setIcon(IconePadrao(36));
    btnOpcoes->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // btnOpcoes is a QToolButton and does not fit this array of QPushButton pointers, which is why
    // its icon is set separately above.
    const std::pair<QPushButton *, int> figuras[] = {{btnPesquisar, 37}, {btnNovo, 35},     {btnEditar, 20},
                                                     {btnImprimir, 32},  {btnSalvar, 42},   {btnCancelar, 10},
                                                     {btnSelecionar, 11}, {btnFechar, 24}};
    for (const auto &[botao, figura] : figuras)
        botao->setIcon(IconePadrao(figura));
    auto *linhaBotoes = new QHBoxLayout;
    linhaBotoes->addWidget(pnlBaixa);
    linhaBotoes->addStretch(1);
    // The list is typed as QWidget pointers because it mixes QPushButton with the QToolButton
    // btnOpcoes. Its order is the order on screen, from left to right.
    for (QWidget *botao : std::initializer_list<QWidget *>{btnNovo, btnEditar, btnImprimir, btnSalvar, btnCancelar,
                                                           btnOpcoes, btnSelecionar, btnFechar})
        linhaBotoes->addWidget(botao);

    auto *principal = new QVBoxLayout(this);
    principal->addWidget(rotulo);
    principal->addLayout(linhaPesquisa);
    principal->addWidget(chkVinculo);
    principal->addWidget(pgcPrincipal, 1);
    principal->addLayout(linhaBotoes);

    // Slots run inside ExecutarAcao, with the window as owner, so that a refusal thrown in a
    // handler is handled there and does not leave through Qt's signal delivery. New buttons of
    // this window should be connected the same way.
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnPesquisarClick(); }); });
    connect(edtPesquisa, &QLineEdit::returnPressed, this,
            [this] { ExecutarAcao(this, [this] { btnPesquisarClick(); }); });
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnFiltrarClick(); }); });
    connect(btnSelecionar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnSelecionarClick(); }); });
    connect(actInativar, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { setAtivoInativo(0); }); });
    connect(actReativar, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { setAtivoInativo(1); }); });
    connect(actConsultarMemoria, &QAction::triggered, this,
            [this] { ExecutarAcao(this, [this] { ConsultarMemoriaClick(); }); });
    // A change of kind is an edit, so it goes through EditarPor and the record cycle instead of
    // being run directly like the other menu items.
    connect(actAlterarTipo, &QAction::triggered, this, [this] { EditarPor([this] { AlterarTipoPessoaClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
    connect(dxgContribuinte, &QAbstractItemView::doubleClicked, this,
            [this] { ExecutarAcao(this, [this] { dxgContribuinteDblClick(); }); });
}

// Blocks the caller until the window closes, or returns without showing it when the automatic
// search settles the choice. The window's fields are set after construction, which is enough
// because ExecutarPesquisa passes PesqPessoa on before each search.
TDadosPessoa TfrmCadPessoaContribuinte::Selecionar(const QString &ATermoPesquisa, TPesqPessoa APesquisa,
                                                   const QString &AFiltro, bool ASelMigracao, bool ASelInativo,
                                                   bool AAutomatico, QWidget *pai)
{
    auto *janela = new TfrmCadPessoaContribuinte(pai);
    janela->Seletor = true;
    janela->PesqPessoa = APesquisa;
    janela->SelMigracao = ASelMigracao;
    // Stays -1 unless a row is chosen, so closing the window by any other way yields no person.
    janela->idPessoa = -1;
    QString titulo = QStringLiteral("Seleção de Pessoas");
    if (APesquisa == aPesqPessoaFisica)
        titulo += QStringLiteral(" Físicas");
    else if (APesquisa == aPesqPessoaJuridica)
        titulo += QStringLiteral(" Jurídicas");
    janela->setWindowTitle(titulo);
    // Qt::Window makes this a window of its own even when pai is given; otherwise it would be
    // drawn inside the parent. Flags and modality are set before show(), as changing the flags
    // hides a visible widget and modality takes effect only on showing.
    janela->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    janela->setWindowModality(Qt::ApplicationModal);
    janela->edtPesquisa->setText(ATermoPesquisa);
    janela->edtPesquisa->setCursorPosition(ATermoPesquisa.size());
    janela->btnSelecionar->setVisible(true);
    janela->SelInativo = ASelInativo;
    // Centres by subtracting half the window's size from the centre of the usable area: with a
    // 1366 × 728 area and a 900 × 520 window the corner lands near (233, 104). Without a primary
    // screen the position is left to the system.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela->move(tela->availableGeometry().center() - janela->rect().center());

    int escolhido = -1;
    bool fechada = false;
    QEventLoop laco;
    // The id is copied while the window still exists, so nothing needs to touch janela after it
    // closes. Using laco as the context object drops the connection when this function ends, and
    // with it the references to the local variables.
    connect(janela, &TF_Padrao::JanelaFechada, &laco, [&escolhido, &fechada, &laco, janela] {
        escolhido = janela->idPessoa;
        fechada = true;
        laco.quit();
    });

    ExecutarAcao(janela, [&] {
        // This search resets the composer but leaves the search box alone, so ATermoPesquisa is
        // still there for the automatic search that may follow.
        if (!AFiltro.isEmpty())
            janela->Pesquisar(AFiltro, QString(), QString());
        if (AAutomatico) {
            janela->btnPesquisarClick();
            TConjuntoDados &lista = janela->Pesquisa().Lista();
            // btnPesquisarClick may return without searching, for a short text or a declined total
            // search. The list then still holds the rows of AFiltro, or may not be open at all, so
            // Ativo is asked before the count.
            if (lista.Ativo() && lista.Quantidade() == 1) {
                janela->idPessoa = janela->SelecaoValidada();
                escolhido = janela->idPessoa;
                janela->FecharJanela();
            }
        }
    });
    // The window may already have closed in the automatic search. Its quit() then came before
    // exec() and had no effect, so entering the loop now would wait for a signal that has already
    // passed.
    if (!fechada) {
        janela->show();
        laco.exec();
    }
    return CarregarDadosPessoa(escolhido);
}

// Sorts the typed text into four cases. A declined total search and a short text return at once,
// leaving the list, TipoDoc and the buttons as they were; the other cases run a search and reach
// the code after the switch.
void TfrmCadPessoaContribuinte::btnPesquisarClick()
{
    const TClassePesquisa classe = ClassificarPesquisa(edtPesquisa->text());
    switch (classe.Tipo) {
    case TClassePesquisa::Total:
        if (!Dialogos().Pergunta(QStringLiteral("Informação"), QStringLiteral("Deseja efetuar pesquisa total?")))
            return;
        Pesquisar(QString(), QString(), QString());
        break;
    case TClassePesquisa::Curta:
        Dialogos().Mensagem(QStringLiteral("Atenção!"),
                            QStringLiteral("Digite pelo menos 3 caracteres para efetuar sua pesquisa!"),
                            IDialogos::TIcone::Aviso);
        return;
    case TClassePesquisa::Documento:
        Pesquisar(QString(), QString(), classe.Digitos);
        break;
    case TClassePesquisa::Nome:
        // The name is bound by the search, never written into the statement.
        LimparFiltro();
        // The lambda may hold classe by reference because ExecutarPesquisa calls it before
        // returning. The empty document tells the not-found step that no CPF or CNPJ was searched
        // for.
        ExecutarPesquisa([this, &classe] { FPesquisa->PesquisarNome(classe.Texto); }, QString());
        break;
    }
    // Any other value means a missing document was offered for registration; focus and buttons are
    // then left alone, since a new registration may have begun. The visibility test matters for
    // the automatic search, which runs before the picker is shown.
    if (TipoDoc == -1) {
        if (isVisible())
            dxgContribuinte->setFocus();
        Botoes();
    }
    // The value belongs to this search only; left in place, a later "&Novo" would read a stale
    // document kind.
    TipoDoc = -1;
}

// Keeps a single source of the search in force. AFiltro or Documento beats the composer's
// condition, which is dropped and the composer reset; a condition alone empties the search box;
// with nothing given both are cleared. For example, Pesquisar("", "TD.ATIVO = 1", "") empties the
// box and searches by the condition, while adding a Documento discards that condition.
void TfrmCadPessoaContribuinte::Pesquisar(const QString &AFiltro, const QString &AFiltroConstrutor,
                                         const QString &Documento)
{
    TipoDoc = -1;
    QString filtroConstrutor = AFiltroConstrutor;
    if (!AFiltro.isEmpty() || !Documento.isEmpty()) {
        filtroConstrutor.clear();
        LimparFiltro();
    } else if (!AFiltroConstrutor.isEmpty()) {
        LimparFiltroRapido();
    } else {
        LimparFiltro();
        LimparFiltroRapido();
    }

    ExecutarPesquisa([&] { FPesquisa->Pesquisar(AFiltro, filtroConstrutor, Documento); }, Documento);
}

void TfrmCadPessoaContribuinte::ExecutarPesquisa(const std::function<void()> &abrir, const QString &Documento)
{
    TipoDoc = -1;
    // Kind and link filter are sent again before every opening, so a change to PesqPessoa or to
    // the check box takes effect on the next search without further wiring.
    FPesquisa->SetPesqPessoa(PesqPessoa);
    FPesquisa->SetSomenteVinculados(chkVinculo->isChecked());
    abrir();

    if (FPesquisa->Lista().Quantidade() == 0) {
        TipoDoc = TPesquisaContribuinte::TipoDocNaoEncontrado(Documento);
        // The text as it stands in the box, not the Documento argument. After a composer search it
        // is empty, because Pesquisar has already cleared the box.
        const QString texto = edtPesquisa->text().trimmed();
        const QString mensagem =
            TPesquisaContribuinte::MensagemNaoEncontrado(PesqPessoa, texto, chkVinculo->isChecked(), TipoDoc);
        // Cancel is offered only when there is something to decline, that is, a document that can
        // be registered; otherwise the message just informs.
        const int botoes = TipoDoc >= 0 ? (IDialogos::btnOK | IDialogos::btnCancelar) : IDialogos::btnOK;
        const int resposta = Dialogos().MessageTimer(mensagem, QStringLiteral("Informação!"),
                                                     IDialogos::TTipoMensagem::Informacao, botoes, 0);
        if (TipoDoc >= 0 && resposta == IDialogos::mrOK) {
            // Must be set before CicloNovo, which leads to the new-person step that reads vDocNovo
            // together with TipoDoc.
            vDocNovo = texto;
            CicloNovo();
        }
    }
    // Cleared after the new-person step has used it, and also when the search found rows, so that
    // a "&Novo" pressed later does not start with an old document.
    vDocNovo.clear();
}

// The composer is prepared on first use, so its queries cost nothing to a clerk who never filters.
void TfrmCadPessoaContribuinte::btnFiltrarClick()
{
    if (!FiltroPrepCadContrib)
        PrepFiltroCadContrib();
    const bool aplicado = FCDFiltro.Executar();
    // The icon follows the composer's result even when the dialog was cancelled, so this comes
    // before the return: 25 for an empty condition, 26 for one in place.
    btnFiltrar->setIcon(IconePadrao(FCDFiltro.Resultado.trimmed().isEmpty() ? 25 : 26));
    if (!aplicado)
        return;
    LimparFiltroRapido();
    const QString condicao = FCDFiltro.Resultado;
    // An applied but empty condition means the filter was removed. The box has just been cleared
    // too, so the ordinary search runs on an empty text.
    if (condicao.trimmed().isEmpty()) {
        btnPesquisarClick();
        return;
    }
    ExecutarAcao(
        this,
        [&] {
            try {
                Pesquisar(QString(), condicao, QString());
            } catch (const std::exception &) {
                // Any failure of the filtered search is the filter's.
                throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Construção de Filtro Inválido! "));
            }
        },
        QString(), IDialogos::TIcone::Aviso);
}

// Value lists are registered under a table name first, and the fields below refer to them by that
// name. TD.ATIVO, for instance, names TABSimNao, where "Sim" stands for the value 1.
void TfrmCadPessoaContribuinte::PrepFiltroCadContrib()
{
    FCDFiltro.SetMode(TConstrutorDeFiltro::moSQL);
    FCDFiltro.NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(QStringLiteral("TfrmCadPessoaContribuinte"));
    FCDFiltro.AddTabela(QStringLiteral("TABSTATUS"), QStringLiteral("Inativo"), u'N', QStringLiteral("0"));
    FCDFiltro.AddTabela(QStringLiteral("TABSTATUS"), QStringLiteral("Ativo"), u'N', QStringLiteral("1"));
    FCDFiltro.AddTabela(QStringLiteral("TABSimNao"), QStringLiteral("Não"), u'N', QStringLiteral("0"));
    FCDFiltro.AddTabela(QStringLiteral("TABSimNao"), QStringLiteral("Sim"), u'N', QStringLiteral("1"));
    TConsulta tipos(AliasPadrao);
    tipos.Preparar(QStringLiteral("SELECT id_tp_entidade, ds_tp_entidade FROM roj_tp_entidade "
                                  "WHERE id_tp_entidade < 4 ORDER BY ds_tp_entidade"));
    tipos.Executar();
    while (tipos.Proximo())
        FCDFiltro.AddTabela(QStringLiteral("TABTPENTID"), tipos.Valor(1).toString(), u'N', tipos.Valor(0).toString());
    // Both lookups are kept as members because the composer receives bare pointers and goes on
    // using them after this method ends.
    FMunicipios = cadpescontrib_Lookup(
        QStringLiteral("SELECT id_municipio, ds_municipio FROM roj_municipio ORDER BY ds_municipio"));
    FTiposLogradouro = cadpescontrib_Lookup(
        QStringLiteral("SELECT id_tp_logradouro, ds_tp_logradouro FROM roj_tp_logradouro ORDER BY ds_tp_logradouro"));
    FCDFiltro.AddLookUp(QStringLiteral("TABMUNICI"), QStringLiteral("DS_MUNICIPIO"), QStringLiteral("ID_MUNICIPIO"),
                        u'N', FMunicipios.get());
    FCDFiltro.AddLookUp(QStringLiteral("TABTPLOGRA"), QStringLiteral("DS_TP_LOGRADOURO"),
                        QStringLiteral("ID_TP_LOGRADOURO"), u'N', FTiposLogradouro.get());

    // One filterable field: the column as written in the condition, its label, the type letter (N
    // number, C text, D date), the size, and the value list, empty when the clerk types the value
    // freely. The aliases in campo must match those of the search statement.
    struct TCampoComposer {
        const char *campo;
        const char *rotulo;
        char tipo;
        int tamanho;
        const char *tabela;
    };
    static const TCampoComposer campos[] = {
        {"TD.CD_CONTRIBUINTE", "Código do Contribuinte", 'N', 10, ""},
        {"TD.ID_PESSOA", "Código da Pessoa", 'N', 10, ""},
        {"TD.NOME_RAZAO", "Nome/Razão Social", 'C', 100, ""},
        {"TD.FONE1", "Telefone 1", 'C', 22, ""},
        {"TD.FONE2", "Telefone 2", 'C', 22, ""},
        {"TD.FAX", "Fax", 'C', 22, ""},
        {"TD.CELULAR", "Celular", 'C', 22, ""},
        {"TD.EMAIL", "E-mail", 'C', 100, ""},
        {"TD.EMAIL_ALTERNATIVO", "E-mail Alternativo", 'C', 100, ""},
        {"TD.SITE", "Site", 'C', 100, ""},
        {"TD.DOCUMENTO", "Documento", 'C', 20, ""},
        {"TD.DT_CADASTRO", "Cadastro válido a partir de", 'D', 8, ""},
        {"TD.DT_ULTIMA_ALTERACAO", "Última Alteração", 'D', 8, ""},
        {"TD.DT_BAIXA", "Data Baixa/Óbito", 'D', 8, ""},
        {"TD.NR_REGISTRO_BAIXA", "Núm. Registro da Baixa/Certidão de Órbito", 'C', 30, ""},
        {"TD.APELIDO", "Apelido", 'C', 80, ""},
        {"TD.PROFISSAO", "Profissão", 'C', 80, ""},
        {"TD.PAI", "Nome do Pai", 'C', 80, ""},
        {"TD.MAE", "Nome da Mãe", 'C', 80, ""},
        {"TD.DT_NASCIMENTO", "Data de Nascimento", 'D', 8, ""},
        {"TD.RG_NUMERO", "RG/Identidade", 'C', 11, ""},
        {"TD.PIS_PASEP_NIT", "PIS/PASEP/NIT", 'C', 14, ""},
        {"TD.IE", "Inscrição Estadual", 'C', 20, ""},
        {"TD.IM", "Inscrição Municipal", 'C', 20, ""},
        {"TD.FANTASIA", "Nome Fantasia", 'C', 80, ""},
        {"TD.DT_CRIACAO_CNPJ", "Data de Criação do CNPJ", 'D', 8, ""},
        {"EP.ID_TP_LOGRADOURO", "Tipo do Logradouro Principal", 'N', 10, "TABTPLOGRA"},
        {"EP.DS_LOGRADOURO", "Endereço Principal", 'C', 80, ""},
        {"EP.NR_ENDERECO", "Número do Endereço Principal", 'C', 15, ""},
        {"EP.COMPLEMENTO", "Complemento Principal", 'C', 30, ""},
        {"EP.ID_MUNICIPIO", "Nome do Município Principal", 'N', 10, "TABMUNICI"},
        {"EP.BAIRRO", "Bairro Principal", 'C', 60, ""},
        {"EP.CEP", "CEP Principal", 'C', 8, ""},
        {"EE.ID_TP_LOGRADOURO", "Tipo do Logradouro Entrega", 'N', 10, "TABTPLOGRA"},
        {"EE.DS_LOGRADOURO", "Endereço Entrega", 'C', 80, ""},
        {"EE.NR_ENDERECO", "Número do Endereço Entrega", 'C', 15, ""},
        {"EE.COMPLEMENTO", "Complemento Entrega", 'C', 30, ""},
        {"EE.ID_MUNICIPIO", "Nome do Município Entrega", 'N', 10, "TABMUNICI"},
        {"EE.BAIRRO", "Bairro Entrega", 'C', 60, ""},
        {"EE.CEP", "CEP Entrega", 'C', 8, ""},
        {"TD.ID_TP_ENTIDADE", "Tipo de Pessoa/Entidade", 'N', 10, "TABTPENTID"},
        {"TD.ATIVO", "Ativo", 'N', 1, "TABSimNao"},
        {"CREDOR", "Credor", 'N', 1, "TABSimNao"},
        {"PRESTADOR", "Prestador", 'N', 1, "TABSimNao"},
    };
    // Labels are read as UTF-8 because they carry accents; columns and table names are plain
    // ASCII, so Latin-1 does for them.
    for (const TCampoComposer &c : campos)
        FCDFiltro.AddCampos(QString::fromLatin1(c.campo), QString::fromUtf8(c.rotulo), QChar::fromLatin1(c.tipo),
                            c.tamanho, 0, QString::fromLatin1(c.tabela), QString());
    FiltroPrepCadContrib = true;
}

int TfrmCadPessoaContribuinte::SelecaoValidada()
{
    // The id is assigned only if the check returns. When it refuses by throwing, ExecutarAcao
    // tells the clerk and the -1 remains as the answer.
    int escolhido = -1;
    ExecutarAcao(this, [&] { escolhido = ValidarSelecaoContribuinte(Acao(), FPesquisa->Lista(), SelMigracao, SelInativo); },
                 QString(), IDialogos::TIcone::Aviso);
    return escolhido;
}

void TfrmCadPessoaContribuinte::btnSelecionarClick()
{
    const int escolhido = SelecaoValidada();
    if (escolhido < 0)
        return;
    // Has to be set before FecharJanela, since Selecionar reads idPessoa when the window announces
    // its closing.
    idPessoa = escolhido;
    FecharJanela();
}

void TfrmCadPessoaContribuinte::dxgContribuinteDblClick()
{
    // A double click chooses only in the picker; while browsing it does nothing. The count keeps
    // an empty list from reaching the selection check.
    if (Seletor && FPesquisa->Lista().Quantidade() > 0)
        btnSelecionarClick();
}

void TfrmCadPessoaContribuinte::btnNovoClick()
{
    if (TFabrica<IAcaoNovoContribuinte>::Registrada())
        TFabrica<IAcaoNovoContribuinte>::Criar()->Executar(*this);
    else
        NovoContribuinte();
}

void TfrmCadPessoaContribuinte::LimparFiltro()
{
    // Composer and icon are reset together, so the button does not go on showing a filter that is
    // no longer applied.
    FCDFiltro.LimpaFiltro();
    btnFiltrar->setIcon(IconePadrao(25));
}

void TfrmCadPessoaContribuinte::LimparFiltroRapido()
{
    // Clearing by code does not emit returnPressed, so no search is started from here.
    edtPesquisa->clear();
}
