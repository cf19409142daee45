/*
 * Builds and drives the register window of active debts: a grid with its quick filter,
 * dictionary-made edit pages and tabs loaded around the current debt. FCad holds the data and
 * rules, and the window turns clicks into calls on it, mostly run through ExecutarAcao. Widgets,
 * menus and button rules are created before Abrir activates the data; FAtivo then tells whether
 * the opening worked. Filters and cursor moves end in AfterScroll_DIV, which refreshes the header
 * and, through Botoes, the button states. PaginaMudou guards tab changes against open edits, with
 * UltimaGuia as the tab to return to.
 */
#include "F_CadastroDA.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "AtualizadorDivida.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Impressao_Carne_Escolha.h"
#include "F_Imprime_Dic.h"
#include "F_PegarLograPorNome.h"
#include "FrameAcordosDivida.h"
#include "FrameCoResponsaveis.h"
#include "FrameDetalhesDivida.h"
#include "FrameDocumentosDivida.h"
#include "Frame_GuiasQuitacao.h"
#include "FrameHistoricoDivida.h"
#include "FrameNotificacoesDivida.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "JanelasAcoesDivida.h"
#include "MenuAcoesDivida.h"
#include "PaginasDicionario.h"
#include "PegarLivro.h"
#include "PegarPessoa.h"
#include "PegarPessoa1.h"
#include "ServicosDicionario.h"
#include "SincronizaGrade.h"
#include "frmCadPessoaContribuinte.h"
#include "frmPadraoSelecao.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TF_CadastroDA> F_CadastroDA;

namespace {

// Keys of the actions this window adds to the cycle. DefinirAcao and LigarBotao must be given the
// same key, or a button is not governed by the rule written for it.
const QString fcda_Anterior = QStringLiteral("Anterior");
const QString fcda_Proximo = QStringLiteral("Proximo");
const QString fcda_Filtrar = QStringLiteral("Filtrar");
const QString fcda_Memoria = QStringLiteral("Memoria");
const QString fcda_DescontoPerc = QStringLiteral("DescontoPerc");
const QString fcda_Deducao = QStringLiteral("Deducao");
// Section of the layout file; FormShow loads it and SalvarLayout writes it, so both must name the
// same one.
const QString fcda_SecaoLayout = QStringLiteral("Cadastro");

QPushButton *fcda_Botao(const QString &texto, int imagem, const char *nome, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

int fcda_PessoaPadrao(QWidget *, int atual, QString &nome)
{
    TPegarPessoa &pegar = PegarPessoa1();
    // The picker starts from the current person. Cancelling, or a code of 0 or less, gives -1 and
    // leaves nome untouched, so the name changes only together with a valid code.
    pegar.SetCodigo(atual);
    if (!pegar.Executar() || pegar.Codigo() <= 0)
        return -1;
    nome = pegar.Nome();
    return pegar.Codigo();
}

bool fcda_LogradouroPadrao(QWidget *pai, TFiltroLogra &logra)
{
    // logra is overwritten even when the clerk cancels; an empty LograFiltro marks the
    // cancellation, so callers must look at the returned value before using it.
    logra = TF_PegarLograPorNome::SelecionaLogradouro(QStringLiteral("CAMPO"), pai);
    return !logra.LograFiltro.isEmpty();
}

} // namespace

TF_CadastroDA::TEscolherPessoa &TF_CadastroDA::EscolherPessoa()
{
    // One picker shared by all the windows, created on the first call. It is handed out by
    // reference, so assigning to it replaces the picker for each of them; the callers test it for
    // empty first.
    static TEscolherPessoa escolher = &fcda_PessoaPadrao;
    return escolher;
}

TF_CadastroDA::TEscolherLogradouro &TF_CadastroDA::EscolherLogradouro()
{
    static TEscolherLogradouro escolher = &fcda_LogradouroPadrao;
    return escolher;
}

int PegarLivroAberto(int atual, const QString &tipo, const QString &ano)
{
    const QVariant livro = TfrmPadraoSelecao::Selecionar(QStringLiteral("Livros"), QStringLiteral("REFERENCIAL"),
                                                         SQLLivrosAbertos(tipo, ano));
    // A null choice keeps the current book when there is one: with atual 12 a cancel returns 12,
    // with atual 0 it returns -1.
    if (livro.isNull())
        return atual > 0 ? atual : -1;
    return livro.toInt();
}

TF_CadastroDA::TF_CadastroDA(TVarianteCadastroDivida variante, QWidget *pai)
    : TfrmCicloCadastro(TCadastroDividas::TituloCadastro, pai)
    , FCad(variante)
{
    setObjectName(QStringLiteral("F_CadastroDA"));
    setMinimumSize(1000, 500);
    // The order matters: the menus hang on buttons made by CriarComponentes, DefinirAcoes ties
    // rules to those buttons, and Abrir needs all of them to show its data.
    CriarComponentes();
    CriarMenus();
    DefinirAcoes();
    resize(1100, 620);
    F_CadastroDA = this;
    Abrir();
}

TF_CadastroDA::~TF_CadastroDA()
{
    // A newer window may have taken the global pointer, so it is cleared only while it still
    // points here.
    if (F_CadastroDA == this)
        F_CadastroDA = nullptr;
    // Child widgets are destroyed by the base class, after FCad and the other members are gone.
    // The page builder is therefore released while FCad and PageControl1 still exist, and the grid
    // lets go of its model, which comes from FCad's dictionary, before that model disappears.
    FPaginas.reset();
    if (dxDBGrid)
        dxDBGrid->setModel(nullptr);
}

void TF_CadastroDA::CriarComponentes()
{
    auto *disposicao = new QVBoxLayout(this);
    disposicao->setContentsMargins(4, 4, 4, 4);

    pnlIdentidade = new QLabel(this);
    pnlIdentidade->setObjectName(QStringLiteral("pnlIdentidade"));
    pnlIdentidade->setFrameShape(QFrame::StyledPanel);
    QFont negrito = pnlIdentidade->font();
    negrito.setBold(true);
    pnlIdentidade->setFont(negrito);
    pnlIdentidade->setMinimumHeight(24);
    disposicao->addWidget(pnlIdentidade);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabPrincipal = new QWidget();
    TabPrincipal->setObjectName(QStringLiteral("TabPrincipal"));
    auto *principal = new QVBoxLayout(TabPrincipal);
    principal->setContentsMargins(2, 2, 2, 2);

    pnlFiltroRapido = new QWidget(TabPrincipal);
    pnlFiltroRapido->setObjectName(QStringLiteral("pnlFiltroRapido"));
    auto *filtro = new QHBoxLayout(pnlFiltroRapido);
    filtro->setContentsMargins(0, 0, 0, 0);
    filtro->addWidget(new QLabel(QStringLiteral("Filtro Rápido:"), pnlFiltroRapido));
    cbFiltro = new QComboBox(pnlFiltroRapido);
    cbFiltro->setObjectName(QStringLiteral("cbFiltro"));
    // The entries are read back by position: the index is cast to TItemFiltroRapido, so their
    // order must match that enum.
    cbFiltro->addItems(TCadastroDividas::ItensFiltroRapido());
    filtro->addWidget(cbFiltro);
    edtFiltro = new QLineEdit(pnlFiltroRapido);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    edtFiltro->setMinimumWidth(220);
    filtro->addWidget(edtFiltro);
    edtDataIni = new QDateEdit(pnlFiltroRapido);
    edtDataIni->setObjectName(QStringLiteral("edtDataIni"));
    edtDataIni->setCalendarPopup(true);
    edtDataIni->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataFim = new QDateEdit(pnlFiltroRapido);
    edtDataFim->setObjectName(QStringLiteral("edtDataFim"));
    edtDataFim->setCalendarPopup(true);
    edtDataFim->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    filtro->addWidget(edtDataIni);
    filtro->addWidget(edtDataFim);
    cbModulo = new QComboBox(pnlFiltroRapido);
    cbModulo->setObjectName(QStringLiteral("cbModulo"));
    for (const TModuloFiltro &m : TCadastroDividas::ModulosFiltro())
        cbModulo->addItem(m.Legenda);
    filtro->addWidget(cbModulo);
    Btn_ConfFiltro = fcda_Botao(QStringLiteral("OK"), 26, "Btn_ConfFiltro", pnlFiltroRapido);
    filtro->addWidget(Btn_ConfFiltro);
    filtro->addStretch(1);
    principal->addWidget(pnlFiltroRapido);

    auto *barraGrade = new QHBoxLayout();
    btnStatus = fcda_Botao(QStringLiteral("Status"), -1, "btnStatus", TabPrincipal);
    barraGrade->addWidget(btnStatus);
    btnExpandir = fcda_Botao(QStringLiteral("Expandir"), -1, "btnExpandir", TabPrincipal);
    btnRetrair = fcda_Botao(QStringLiteral("Retrair"), -1, "btnRetrair", TabPrincipal);
    barraGrade->addWidget(btnExpandir);
    barraGrade->addWidget(btnRetrair);
    lblSucessao = new QLabel(TabPrincipal);
    lblSucessao->setObjectName(QStringLiteral("lblSucessao"));
    lblSucessao->setTextFormat(Qt::RichText);
    lblSucessao->hide();
    barraGrade->addWidget(lblSucessao);
    barraGrade->addStretch(1);
    chkLegenda = new QCheckBox(QStringLiteral("Exibir Legenda"), TabPrincipal);
    chkLegenda->setObjectName(QStringLiteral("chkLegenda"));
    barraGrade->addWidget(chkLegenda);
    principal->addLayout(barraGrade);

    dxDBGrid = new TGradeKolt(TabPrincipal);
    dxDBGrid->setObjectName(QStringLiteral("dxDBGrid"));
    dxDBGrid->horizontalHeader()->setStretchLastSection(true);
    principal->addWidget(dxDBGrid, 1);

    // A child of the grid outside any layout, so it floats over the rows; PosicionarLegenda has to
    // place it, on showing and again when the grid is resized.
    pnlLegenda = new QFrame(dxDBGrid);
    pnlLegenda->setObjectName(QStringLiteral("pnlLegenda"));
    pnlLegenda->setFrameShape(QFrame::Box);
    pnlLegenda->setAutoFillBackground(true);
    auto *legenda = new QVBoxLayout(pnlLegenda);
    legenda->setContentsMargins(6, 4, 6, 4);
    auto *fechar = new QLabel(QStringLiteral("<a href=\"x\">[x]</a>"), pnlLegenda);
    fechar->setToolTip(QStringLiteral("Clique aqui para fechar a legenda"));
    fechar->setAlignment(Qt::AlignRight);
    legenda->addWidget(fechar);
    const auto item = [&](const QString &texto, const QString &estilo) {
        auto *linha = new QLabel(texto, pnlLegenda);
        linha->setStyleSheet(estilo);
        legenda->addWidget(linha);
    };
    item(QStringLiteral("Dívida Ativa"), QStringLiteral("background: palette(base); padding: 2px"));
    item(QStringLiteral("Cobrança Amigável"),
         QStringLiteral("background: %1; padding: 2px").arg(TCadastroDividas::CorCobrancaAmigavel.name()));
    item(QStringLiteral("Dívida em penhora"),
         QStringLiteral("background: %1; padding: 2px").arg(TCadastroDividas::CorPenhora.name()));
    item(QStringLiteral("Dívida prescrita"), QStringLiteral("color: gray; padding: 2px"));
    pnlLegenda->adjustSize();
    pnlLegenda->hide();
    dxDBGrid->installEventFilter(this);
    // The close link only unticks the checkbox, whose signal hides the panel, so both stay in
    // step. The panel is made visible before it is placed, as PosicionarLegenda ignores a hidden
    // one.
    connect(fechar, &QLabel::linkActivated, this, [this] { chkLegenda->setChecked(false); });
    connect(chkLegenda, &QCheckBox::toggled, this, [this](bool mostrar) {
        pnlLegenda->setVisible(mostrar);
        PosicionarLegenda();
    });

    PageControl1->addTab(TabPrincipal, QStringLiteral("Informações &Principais"));
    disposicao->addWidget(PageControl1, 1);

    auto *painel = new QWidget(this);
    Panel1 = painel;
    painel->setObjectName(QStringLiteral("Panel1"));
    auto *barra = new QHBoxLayout(painel);
    barra->setContentsMargins(0, 4, 0, 0);
    btnAnterior = fcda_Botao(QString(), 12, "btnAnterior", painel);
    btnAnterior->setToolTip(QStringLiteral("Atividade anterior"));
    btnProximo = fcda_Botao(QString(), 16, "btnProximo", painel);
    btnProximo->setToolTip(QStringLiteral("Atividade posterior"));
    Btn_Incluir = fcda_Botao(QStringLiteral("&Novo"), 35, "Btn_Incluir", painel);
    Btn_Alterar = fcda_Botao(QStringLiteral("&Editar"), 20, "Btn_Alterar", painel);
    Btn_Filtrar = fcda_Botao(QStringLiteral("Filtra&r"), 25, "Btn_Filtrar", painel);
    Btn_Gravar = fcda_Botao(QStringLiteral("&Salvar"), 42, "Btn_Gravar", painel);
    Btn_Cancelar = fcda_Botao(QStringLiteral("&Cancelar"), 10, "Btn_Cancelar", painel);
    Btn_Memoria = fcda_Botao(QStringLiteral("&Memória"), 34, "Btn_Memoria", painel);
    btnImprimir = fcda_Botao(QStringLiteral("Imprimir"), 32, "btnImprimir", painel);
    btnDescontoPerc = fcda_Botao(QStringLiteral("Desconto %"), 40, "btnDescontoPerc", painel);
    btnDeducao = new QToolButton(painel);
    btnDeducao->setObjectName(QStringLiteral("btnDeducao"));
    btnDeducao->setText(QStringLiteral("Dedução"));
    btnDeducao->setPopupMode(QToolButton::InstantPopup);
    btnDeducao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ImgBotao(btnDeducao, 41);
    auto *deducao = new QMenu(btnDeducao);
    mniDeducaoSimples = deducao->addAction(QStringLiteral("Simples"));
    mniDeducaoCredito = deducao->addAction(QStringLiteral("Crédito"));
    btnDeducao->setMenu(deducao);
    Btn_Fechar = fcda_Botao(QStringLiteral("&Fechar"), 24, "Btn_Fechar", painel);
    // This list gives the order on the bar. btnDeducao is added after it because a QToolButton
    // cannot go into a list of QPushButton pointers.
    for (QPushButton *botao : {btnAnterior, btnProximo, Btn_Incluir, Btn_Alterar, Btn_Filtrar, Btn_Gravar,
                               Btn_Cancelar, Btn_Memoria, btnImprimir, btnDescontoPerc})
        barra->addWidget(botao);
    barra->addWidget(btnDeducao);
    barra->addStretch(1);
    barra->addWidget(Btn_Fechar);
    disposicao->addWidget(painel);

    connect(btnAnterior, &QPushButton::clicked, this, [this] {
        if (TConjuntoDados *grade = FCad.Dic().GridDataSet())
            dxDBGrid->IrParaLinhaOrigem(grade->Linha() - 1);
    });
    connect(btnProximo, &QPushButton::clicked, this, [this] {
        TConjuntoDados *grade = FCad.Dic().GridDataSet();
        if (!grade)
            return;
        // The next row may be on a page the grid has not read yet.
        const int proxima = grade->Linha() + 1;
        // With 50 rows read and the cursor on row 49, proxima is 50, not below rowCount, so more
        // rows are fetched before the grid is sent there.
        if (proxima >= grade->rowCount() && grade->canFetchMore(QModelIndex()))
            grade->fetchMore(QModelIndex());
        dxDBGrid->IrParaLinhaOrigem(proxima);
    });
    connect(Btn_ConfFiltro, &QPushButton::clicked, this, &TF_CadastroDA::Btn_ConfFiltroClick);
    connect(edtFiltro, &QLineEdit::returnPressed, this, &TF_CadastroDA::Btn_ConfFiltroClick);
    // A typed value prints only once it is confirmed.
    connect(edtFiltro, &QLineEdit::textEdited, this, [this] { btnImprimir->setEnabled(false); });
    // currentIndexChanged also fires for changes made in code and just adjusts the fields shown;
    // activated fires for the clerk's own choice, so only that one may open the person picker.
    connect(cbFiltro, &QComboBox::currentIndexChanged, this, &TF_CadastroDA::cbFiltroChange);
    connect(cbFiltro, &QComboBox::activated, this, &TF_CadastroDA::cbFiltroEscolhido);
    connect(Btn_Filtrar, &QPushButton::clicked, this, &TF_CadastroDA::Btn_FiltrarClick);
    connect(Btn_Memoria, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            TF_Mem::Executa(TCadastroDividas::TabelaMemoria, QStringLiteral("D000"), FCad.DividaAtual(), 0,
                            QString(), objectName(), QString(), QString());
        });
    });
    connect(Btn_Fechar, &QPushButton::clicked, this, &TF_CadastroDA::FecharJanela);
    connect(btnExpandir, &QPushButton::clicked, dxDBGrid, &TGradeKolt::ExpandirTudo);
    connect(btnRetrair, &QPushButton::clicked, dxDBGrid, &TGradeKolt::RetrairTudo);
    connect(dxDBGrid, &TGradeKolt::AgrupamentoMudou, this, [this] {
        dxDBGrid->ExpandirTudo();
        AtualizarExpansao();
    });
    connect(lblSucessao, &QLabel::linkActivated, this, &TF_CadastroDA::IrParaInscricao);
    connect(btnDescontoPerc, &QPushButton::clicked, this, &TF_CadastroDA::btnDescontoPercClick);
    connect(mniDeducaoSimples, &QAction::triggered, this, [this] { DeducaoClick(false); });
    connect(mniDeducaoCredito, &QAction::triggered, this, [this] { DeducaoClick(true); });
    // Connected last: adding the first tab above already changes the current page, and PaginaMudou
    // would then run on a window whose data is not open.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_CadastroDA::PaginaMudou);
}

void TF_CadastroDA::CriarMenus()
{
    ppmStatus = new QMenu(this);
    ppmStatus->setObjectName(QStringLiteral("ppmStatus"));
    const QStringList textos = TCadastroDividas::TextosStatus();
    // The position in TextosStatus is kept as the item's data; it is the number compared with
    // StatusMarcados in Abrir and handed to DefinirStatus in StatusFechado.
    for (int s = 0; s < textos.size(); ++s) {
        QAction *acao = ppmStatus->addAction(textos.at(s));
        acao->setCheckable(true);
        acao->setData(s);
    }
    // A click ticks the item and keeps the menu open.
    ppmStatus->installEventFilter(this);
    // aboutToHide comes while the menu is still on screen. The zero timer lets it close first,
    // since StatusFechado may show a message or pop the same menu up again.
    connect(ppmStatus, &QMenu::aboutToHide, this, [this] { QTimer::singleShot(0, this, &TF_CadastroDA::StatusFechado); });
    btnStatus->setMenu(ppmStatus);

    auto *imprimir = new QMenu(this);
    imprimir->setObjectName(QStringLiteral("ppmImprimir"));
    mniConsulta = imprimir->addAction(QStringLiteral("Consulta"));
    mniEspelho = imprimir->addAction(QStringLiteral("Espelho do Cadastro"));
    mniEspelhoIndividual = imprimir->addAction(QStringLiteral("Espelho do Cadastro Individual"));
    mniLevantamento = imprimir->addAction(QStringLiteral("Levantamento de Débitos"));
    mniRelatorios = imprimir->addAction(QStringLiteral("Relatórios"));
    mniHistoricoLancamentos = imprimir->addAction(QStringLiteral("Histórico de Lançamentos"));
    mniConsulta->setObjectName(QStringLiteral("mniConsulta"));
    mniEspelho->setObjectName(QStringLiteral("mniEspelho"));
    mniEspelhoIndividual->setObjectName(QStringLiteral("mniEspelhoIndividual"));
    mniLevantamento->setObjectName(QStringLiteral("mniLevantamento"));
    mniRelatorios->setObjectName(QStringLiteral("mniRelatorios"));
    mniHistoricoLancamentos->setObjectName(QStringLiteral("mniHistoricoLancamentos"));
    connect(mniConsulta, &QAction::triggered, this, &TF_CadastroDA::mniConsultaClick);
    connect(mniEspelho, &QAction::triggered, this, [this] { mniEspelhoClick(false); });
    connect(mniEspelhoIndividual, &QAction::triggered, this, [this] { mniEspelhoClick(true); });
    connect(mniRelatorios, &QAction::triggered, this, &TF_CadastroDA::mniRelatoriosClick);
    connect(mniLevantamento, &QAction::triggered, this,
            [this] { AbrirRelatorioInscricao(TRelatorioInscricao::LevantamentoDebitos); });
    connect(mniHistoricoLancamentos, &QAction::triggered, this,
            [this] { AbrirRelatorioInscricao(TRelatorioInscricao::HistoricoLancamentos); });
    btnImprimir->setMenu(imprimir);
}

// A filed debt locks the register's edits unless ACOREXDA allows them.
bool TF_CadastroDA::Arquivado() const
{
    // Trimmed, so a padded "P " locks like "P"; an empty or null D016 does not lock. With
    // AlteraDividaEmExecucao on, no value locks.
    const QString d016 = FCad.Valor(QStringLiteral("D016")).toString().trimmed();
    return (d016 == QStringLiteral("P") || d016 == QStringLiteral("S")) && !FCad.Parametros.AlteraDividaEmExecucao;
}

void TF_CadastroDA::DefinirAcoes()
{
    // The rules capture this and read the grid and the debt when they are asked, not when they are
    // registered, so they can be defined here before Abrir has opened any data.
    TCicloCadastro &ciclo = Ciclo();
    const auto linha = [this] {
        const TConjuntoDados *grade = FCad.Dic().GridDataSet();
        return grade ? grade->Linha() : -1;
    };
    // Without asking the server to count the list.
    const auto haProxima = [this, linha] {
        const TConjuntoDados *grade = FCad.Dic().GridDataSet();
        return grade && grade->HaLinhaDepois(linha());
    };
    // Novo does not ask for a filled list, so the first debt can be entered; Editar does, since it
    // needs a record under the cursor.
    ciclo.DefinirAcao(TAcaoCadastro::Novo,
                      [this](const TSituacaoCadastro &s) { return s.Navegando() && s.Gerencia && !Arquivado(); });
    ciclo.DefinirAcao(TAcaoCadastro::Editar, [this](const TSituacaoCadastro &s) {
        return s.Navegando() && s.Gerencia && !s.ListaVazia && !Arquivado();
    });
    // Previous needs a row above 0; with no grid dataset linha() is -1 and the action stays off.
    ciclo.DefinirAcao(fcda_Anterior, [this, linha](const TSituacaoCadastro &s) {
        return s.Navegando() && !s.ListaVazia && linha() > 0 && !Arquivado();
    });
    ciclo.DefinirAcao(fcda_Proximo, [this, haProxima](const TSituacaoCadastro &s) {
        return s.Navegando() && !s.ListaVazia && haProxima() && !Arquivado();
    });
    ciclo.DefinirAcao(fcda_Filtrar, [](const TSituacaoCadastro &s) { return s.Navegando(); });
    ciclo.DefinirAcao(fcda_Memoria, [](const TSituacaoCadastro &s) { return !s.ListaVazia; });
    ciclo.DefinirAcao(TAcaoCadastro::Imprimir, [](const TSituacaoCadastro &s) { return s.Navegando(); });
    ciclo.DefinirAcao(fcda_DescontoPerc, [this](const TSituacaoCadastro &s) {
        return s.Navegando() && s.Gerencia && FCad.Parametros.DESPERAT && !Arquivado();
    });
    ciclo.DefinirAcao(fcda_Deducao, [this](const TSituacaoCadastro &s) {
        return s.Navegando() && !s.ListaVazia && !Arquivado();
    });

    LigarBotao(btnAnterior, fcda_Anterior);
    LigarBotao(btnProximo, fcda_Proximo);
    LigarBotao(Btn_Incluir, TAcaoCadastro::Novo);
    LigarBotao(Btn_Alterar, TAcaoCadastro::Editar);
    LigarBotao(Btn_Filtrar, fcda_Filtrar);
    // Salvar and Cancelar get a button but no rule here; their visibility is tied to editing,
    // while that of Imprimir and Fechar is tied to browsing.
    LigarBotao(Btn_Gravar, TAcaoCadastro::Salvar, TVisivel::EmEdicao);
    LigarBotao(Btn_Cancelar, TAcaoCadastro::Cancelar, TVisivel::EmEdicao);
    LigarBotao(Btn_Memoria, fcda_Memoria);
    LigarBotao(btnImprimir, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarBotao(btnDescontoPerc, fcda_DescontoPerc);
    LigarBotao(btnDeducao, fcda_Deducao);
    LigarBotao(Btn_Fechar, TAcaoCadastro::Fechar, TVisivel::Navegando);

    // "Ações": while browsing, with a debt under the cursor.
    MenuAcoes = new TMenuAcoesDivida(*this);
    ciclo.DefinirAcao(QStringLiteral("Acoes"), [](const TSituacaoCadastro &s) { return s.Navegando() && !s.ListaVazia; });
    LigarBotao(MenuAcoes->Botao(), QStringLiteral("Acoes"));
}

void TF_CadastroDA::Abrir()
{
    Gerencia = Acessos().Conferir(TCadastroDividas::ChaveGerencia);
    FPaginas = std::make_unique<TPaginasDicionario>(FCad.Dic(), *PageControl1);
    // FAtivo stays false when Ativar refuses, and is put back to false when a later step such as
    // Montar fails, because by then it is already true. The grid and the pages are built on the
    // dictionary, so they come after Ativar.
    if (!ExecutarAcao(this, [this] {
            FAtivo = FCad.Ativar();
            if (!FAtivo)
                return;
            FGrade = new TGradeDicionario(FCad.Dic(), *dxDBGrid, objectName());
            FGrade->Montar();
            SincronizarGradeConjunto(dxDBGrid, FCad.Dic().GridDataSet());
            FPaginas->GerenciarSubDicionarios = Gerencia;
            FAtivo = FPaginas->Gerar();
        }))
        FAtivo = false;
    if (!FAtivo)
        return;
    // After Gerar, so that the generated edit pages take the tabs from index 1 on and the debt
    // tabs follow them; IniciarInsercao and IniciarEdicao count on index 1.
    CriarAbas();
    const TParametrosCadastroDivida &p = FCad.Parametros;
    dxDBGrid->DefinirPainelAgrupamento(p.GradeAvancada);
    DefinirCores();
    DecorarCampos();
    pnlFiltroRapido->setVisible(p.FiltroRapido);
    // Three sources decide the starting entry, the later winning: 2 or 0 by FiltroRapido, then
    // FiltroPadrao when it is a valid index, then the search remembered in DM_Geral. With
    // FiltroRapido on, FiltroPadrao 4 and nothing remembered, the window opens on entry 4; a
    // FiltroPadrao of -1 leaves entry 2.
    cbFiltro->setCurrentIndex(p.FiltroRapido ? 2 : 0);
    if (p.FiltroPadrao >= 0 && p.FiltroPadrao < cbFiltro->count())
        cbFiltro->setCurrentIndex(p.FiltroPadrao);
    if (DM_Geral) {
        QString valor;
        QString pesquisa;
        DM_Geral->GetUltimoFiltro(valor, pesquisa);
        // The remembered search is found by its caption, the text Btn_ConfFiltroClick stored; a
        // caption not in the combo gives -1 and is ignored. The filter is prepared here, not run.
        const int indice = cbFiltro->findText(pesquisa);
        if (!valor.isEmpty() && indice >= 0) {
            cbFiltro->setCurrentIndex(indice);
            if (indice > 0)
                edtFiltro->setText(valor);
        }
    }
    // The period defaults to the whole month of the working date: 15/02/2024 gives 01/02/2024 to
    // 29/02/2024. An invalid Info.Data falls back to the computer's date.
    const QDate hoje = Info.Data.isValid() ? Info.Data : QDate::currentDate();
    edtDataIni->setDate(QDate(hoje.year(), hoje.month(), 1));
    edtDataFim->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    cbModulo->setCurrentIndex(0);
    const QList<int> marcados = FCad.StatusMarcados();
    for (QAction *acao : ppmStatus->actions())
        acao->setChecked(marcados.contains(acao->data().toInt()));
    if (FCad.Variante() == TVarianteCadastroDivida::Compacto) {
        setWindowTitle(QStringLiteral("Parcelamento de débito não inscrito"));
        chkLegenda->hide();
        mniHistoricoLancamentos->setVisible(false);
        mniLevantamento->setVisible(false);
    }
    mniLevantamento->setEnabled(Acessos().Conferir(QStringLiteral("KOLT_GERE_LEVDEB")));
    mniHistoricoLancamentos->setEnabled(mniLevantamento->isEnabled());
    mniRelatorios->setEnabled(Acessos().Conferir(QStringLiteral("KOLT_GERE_RELESP")));
    // Connected only after the grid, filter and tabs are ready, so the follow-up does not run for
    // records moved while opening. The explicit calls below do the first round; cbFiltroChange is
    // needed because setCurrentIndex sends no signal when the index stays the same.
    connect(FCad.Dic().DataSet(), &TConjuntoDados::RegistroMudou, this, &TF_CadastroDA::AfterScroll_DIV);
    cbFiltroChange();
    PageControl1->setCurrentWidget(TabPrincipal);
    AtualizarExpansao();
    AfterScroll_DIV();
}

// The tabs around the current debt, after the edit pages.
void TF_CadastroDA::CriarAbas()
{
    FrameDetalhes = new TFrameDetalhesDivida(PageControl1);
    FrameDetalhes->setObjectName(QStringLiteral("TabDetalhes"));
    PageControl1->addTab(FrameDetalhes, QStringLiteral("&Detalhes da Dívida"));
    // A change made inside a tab comes back here, so the register's own record is read again and
    // shows the new values.
    connect(FrameDetalhes, &TFrameDetalhesDivida::DividaAlterada, this, &TF_CadastroDA::RecarregarDivida);
    FrameAcordos = new TFrameAcordosDivida(PageControl1);
    FrameAcordos->setObjectName(QStringLiteral("TabAcordos"));
    PageControl1->addTab(FrameAcordos, QStringLiteral("&Acordos"));
    connect(FrameAcordos, &TFrameAcordosDivida::DividaAlterada, this, &TF_CadastroDA::RecarregarDivida);
    connect(FrameAcordos, &TFrameAcordosDivida::AcordosEsvaziados, this,
            [this] { PageControl1->setCurrentWidget(TabPrincipal); });
    FrameGuias = new TFrame_GuiasQuitacao(PageControl1);
    FrameGuias->setObjectName(QStringLiteral("TabGuias"));
    PageControl1->addTab(FrameGuias, QStringLiteral("Guias de &Quitação"));
    FrameHistorico = new TFrameHistoricoDivida(PageControl1);
    FrameHistorico->setObjectName(QStringLiteral("TabHistorico"));
    PageControl1->addTab(FrameHistorico, QStringLiteral("&Histórico"));
    FrameCoResponsaveis = new TFrameCoResponsaveis(PageControl1);
    FrameCoResponsaveis->setObjectName(QStringLiteral("TabCoResponsaveis"));
    PageControl1->addTab(FrameCoResponsaveis, QStringLiteral("&Co-Responsáveis"));
    FrameNotificacoes = new TFrameNotificacoesDivida(PageControl1);
    FrameNotificacoes->setObjectName(QStringLiteral("TabNotificacoes"));
    PageControl1->addTab(FrameNotificacoes, QStringLiteral("N&otificações"));
    FrameDocumentos = new TFrameDocumentosDivida(PageControl1);
    FrameDocumentos->setObjectName(QStringLiteral("TabDocumentos"));
    PageControl1->addTab(FrameDocumentos, QStringLiteral("Documentos Digitalizados"));
    // click() does nothing on a disabled button, so the tab's arrows obey the same rules as the
    // main ones, even while Panel1 is hidden. The current page does not change, so PaginaMudou
    // does not run and the tab has to be loaded again here.
    connect(FrameDocumentos, &TFrameDocumentosDivida::RegistroAnterior, this, [this] {
        btnAnterior->click();
        MostrarAba(FrameDocumentos);
    });
    connect(FrameDocumentos, &TFrameDocumentosDivida::RegistroPosterior, this, [this] {
        btnProximo->click();
        MostrarAba(FrameDocumentos);
    });
}

// A tab around the debt shows the debt current now.
void TF_CadastroDA::MostrarAba(QWidget *aba)
{
    // Only the tab asked for is loaded; the others keep what they last showed until PaginaMudou
    // opens them.
    const int divida = FCad.DividaAtual();
    ExecutarAcao(this, [&] {
        if (aba == FrameHistorico)
            FrameHistorico->MostrarDivida(QString(), divida);
        else if (aba == FrameCoResponsaveis)
            FrameCoResponsaveis->MostrarDivida(QString(), divida);
        else if (aba == FrameNotificacoes)
            FrameNotificacoes->MostrarDivida(QString(), divida);
        else if (aba == FrameDocumentos)
            FrameDocumentos->MostrarDivida(QString(), divida);
        else if (aba == FrameDetalhes)
            FrameDetalhes->MostrarDivida(divida);
        else if (aba == FrameAcordos)
            FrameAcordos->MostrarDivida(divida, FCad.Valor(QStringLiteral("D012")).toInt());
        else if (aba == FrameGuias)
            FrameGuias->FrameOnDivida(divida, Acessos().Conferir(QStringLiteral("KOLT_GERE_GUQTDV")));
    });
}

// Status and filing cells by their codes, the protest cell by its text,
// a prescribed debt in grey; friendly collection and seizure as the row's
// background.
void TF_CadastroDA::DefinirCores()
{
    // Without the advanced grid just the D029 columns get a style rule; filing, protest,
    // prescription grey and row colours are left out, though the texts of D029 and D016 are still
    // replaced.
    const bool avancada = FCad.Parametros.GradeAvancada;
    // A list read again reads the debts' status texts again.
    connect(FCad.Dic().GridDataSet(), &QAbstractItemModel::modelReset, this, [this] { FCad.EsquecerTextosStatus(); });
    const auto prescrita = [this](int linha) { return !FCad.ValorLinha(linha, QStringLiteral("D069")).isNull(); };
    const QColor cinza(0x80, 0x80, 0x80);
    const TConjuntoDados *grade = FCad.Dic().GridDataSet();
    for (const TCampo &campo : grade->Campos()) {
        const QString nome = campo.Nome.toUpper();
        TGradeKolt::TRegraCelula regra;
        // The text rules come before the colour branches because the continue further down ends
        // the pass for D016 when the grid is not advanced.
        if (nome == QStringLiteral("D029") || nome == QStringLiteral("D029L"))
            dxDBGrid->DefinirTextoCelula(campo.Nome, [this](int linha, const QString &texto) {
                return FCad.TextoStatusLinha(linha, texto);
            });
        if (nome == QStringLiteral("D016") || nome == QStringLiteral("D016L"))
            dxDBGrid->DefinirTextoCelula(campo.Nome, [this](int linha, const QString &) {
                return TCadastroDividas::TextoAjuizamento(FCad.ValorLinha(linha, QStringLiteral("D016")).toString());
            });
        if (nome == QStringLiteral("D029") || nome == QStringLiteral("D029L")) {
            // Both columns take their colour from the code in D029, even D029L. A null code
            // returns the default style, as toInt would turn it into status 0.
            regra = [this](int linha) {
                TEstiloCelula e;
                const QVariant s = FCad.ValorLinha(linha, QStringLiteral("D029"));
                if (!s.isNull()) {
                    e.Texto = TCadastroDividas::CorStatus(s.toInt());
                    e.Negrito = true;
                }
                return e;
            };
        } else if (!avancada) {
            continue;
        } else if (nome == QStringLiteral("D016") || nome == QStringLiteral("D016L")) {
            regra = [this](int linha) {
                TEstiloCelula e;
                e.Texto = TCadastroDividas::CorAjuizamento(FCad.ValorLinha(linha, QStringLiteral("D016")).toString());
                e.Negrito = true;
                return e;
            };
        } else if (nome == QStringLiteral("D077L")) {
            regra = [this](int linha) {
                TEstiloCelula e;
                e.Texto = TCadastroDividas::CorProtesto(FCad.ValorLinha(linha, QStringLiteral("D077L")).toString());
                e.Negrito = e.Texto.isValid();
                return e;
            };
        } else {
            // The remaining columns carry the grey, so a prescribed debt still shows its status
            // and filing in their own colours.
            regra = [prescrita, cinza](int linha) {
                TEstiloCelula e;
                if (prescrita(linha))
                    e.Texto = cinza;
                return e;
            };
        }
        dxDBGrid->DefinirRegraCelula(campo.Nome, regra);
    }
    if (!avancada)
        return;
    // Seizure is tested first and wins: a row with D073 "S" and D002 0 gets CorPenhora, not
    // CorCobrancaAmigavel. An invalid QColor stands for no special row colour.
    dxDBGrid->DefinirCorLinha([this](int linha) {
        if (FCad.ValorLinha(linha, QStringLiteral("D073")).toString().trimmed().toUpper() == QStringLiteral("S"))
            return TCadastroDividas::CorPenhora;
        const QVariant livro = FCad.ValorLinha(linha, QStringLiteral("D002"));
        // A list without the D002 column must not count as having no book, so the column's
        // presence is tested along with the null or below-1 value.
        if (FCad.Dic().GridDataSet()->IndiceCampo(QStringLiteral("D002")) >= 0 && (livro.isNull() || livro.toInt() < 1))
            return TCadastroDividas::CorCobrancaAmigavel;
        return QColor();
    });
}

// The execution book and the debtor of the edit page get their pickers.
void TF_CadastroDA::DecorarCampos()
{
    const auto decorar = [this](const QString &campo, void (TF_CadastroDA::*acao)()) {
        // Fields are found by object name among the generated pages, so this has to run after
        // Gerar; a dictionary without the field simply gets no button.
        QWidget *controle = PageControl1->findChild<QWidget *>(campo);
        if (!controle || !controle->parentWidget())
            return;
        auto *botao = new QToolButton(controle->parentWidget());
        botao->setObjectName(QStringLiteral("btnPegar") + campo);
        botao->setText(QStringLiteral("..."));
        // Placed by hand beside the field. A field at x 100 with width 80 has right() 179, so the
        // button starts at 181 and ends at 204, and the box below is widened to at least 214.
        botao->setGeometry(controle->geometry().right() + 2, controle->geometry().top(), 24,
                           controle->geometry().height());
        // The page's box was sized to its fields: it makes room for the button.
        QWidget *caixa = controle->parentWidget();
        caixa->resize(qMax(caixa->width(), botao->geometry().right() + 10), caixa->height());
        connect(botao, &QToolButton::clicked, this, acao);
        LigarCamposEdicao({botao}, false);
    };
    decorar(QStringLiteral("D026"), &TF_CadastroDA::PegarLivroExecucao);
    decorar(QStringLiteral("D011"), &TF_CadastroDA::PegarDevedor);
}

void TF_CadastroDA::FormShow()
{
    TF_Padrao::FormShow();
    // A window that could not open closes itself, but on a later turn of the event loop, after
    // this show handling has returned.
    if (!FAtivo) {
        QTimer::singleShot(0, this, &TF_CadastroDA::FecharJanela);
        return;
    }
    PageControl1->setCurrentWidget(TabPrincipal);
    if (FCad.Parametros.SeletorColunas)
        dxDBGrid->CarregarLayout(TCadastroDividas::ArquivoLayout(), fcda_SecaoLayout);
    if (pnlFiltroRapido->isVisible())
        edtFiltro->setFocus();
    else
        dxDBGrid->setFocus();
}

void TF_CadastroDA::SalvarLayout()
{
    if (!FAtivo || !FCad.Parametros.SeletorColunas)
        return;
    // mkpath also succeeds when the folder already exists, so the warning appears just when it
    // cannot be made; the layout is then left unsaved and closing goes on.
    const QString pasta = QFileInfo(TCadastroDividas::ArquivoLayout()).absolutePath();
    if (!QDir().mkpath(pasta)) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("O Programa não pode criar o Diretório:\r") + pasta,
                            IDialogos::TIcone::Aviso);
        return;
    }
    ExecutarAcao(this, [this] { dxDBGrid->SalvarLayout(TCadastroDividas::ArquivoLayout(), fcda_SecaoLayout); });
}

void TF_CadastroDA::FormClose(TCloseAction &acao)
{
    // The base decides first, and caNone means the window stays open, so nothing is saved. Each
    // save has its own ExecutarAcao, so a failure in one does not keep the others from running.
    TfrmCicloCadastro::FormClose(acao);
    if (acao == caNone)
        return;
    SalvarLayout();
    if (FrameAcordos)
        ExecutarAcao(this, [this] { FrameAcordos->SalvarLayout(); });
    ExecutarAcao(this, [this] { FCad.SalvarStatus(); });
}

// ---- Quick filter

void TF_CadastroDA::cbFiltroChange()
{
    const auto item = static_cast<TItemFiltroRapido>(cbFiltro->currentIndex());
    const bool texto = item != TItemFiltroRapido::PesquisaTotal && item != TItemFiltroRapido::PeriodoPrescricao;
    const bool modulo = item == TItemFiltroRapido::InscricaoOrigem || item == TItemFiltroRapido::InscricaoMestre
                        || item == TItemFiltroRapido::Endereco;
    const bool pessoa = item == TItemFiltroRapido::Devedor || item == TItemFiltroRapido::CoResponsavel;
    edtFiltro->setVisible(texto);
    // Person and address items keep the text read-only: it just names something picked, and the
    // request carries the person's code or the chosen street separately.
    edtFiltro->setReadOnly(pessoa || item == TItemFiltroRapido::Endereco);
    cbModulo->setVisible(modulo);
    edtDataIni->setVisible(item == TItemFiltroRapido::PeriodoPrescricao);
    edtDataFim->setVisible(item == TItemFiltroRapido::PeriodoPrescricao);
}

// A person item opens the person picker at once, and a chosen person
// filters.
void TF_CadastroDA::cbFiltroEscolhido()
{
    // Choosing the same entry again sends activated but no index change, so the fields are
    // adjusted here too, and the clerk can pick another person without leaving the item.
    cbFiltroChange();
    const auto item = static_cast<TItemFiltroRapido>(cbFiltro->currentIndex());
    const bool pessoa = item == TItemFiltroRapido::Devedor || item == TItemFiltroRapido::CoResponsavel;
    if (pessoa && isVisible()) {
        QString nome;
        const int escolhida = EscolherPessoa() ? EscolherPessoa()(this, FPessoa, nome) : -1;
        // A cancel leaves the former person and text in place and runs no filter. The name is for
        // reading; FPessoa carries the person.
        if (escolhida > 0) {
            FPessoa = escolhida;
            FNomePessoa = nome;
            edtFiltro->setText(nome);
            Btn_ConfFiltroClick();
        }
    }
}

void TF_CadastroDA::Btn_ConfFiltroClick()
{
    TPedidoFiltroRapido pedido;
    pedido.Item = static_cast<TItemFiltroRapido>(cbFiltro->currentIndex());
    pedido.Valor = edtFiltro->text();
    pedido.Modulo = cbModulo->currentIndex();
    pedido.Pessoa = FPessoa;
    pedido.NomePessoa = FNomePessoa;
    pedido.De = edtDataIni->date();
    pedido.Ate = edtDataFim->date();
    ExecutarAcao(this, [this, &pedido] {
        if (pedido.Item == TItemFiltroRapido::Endereco) {
            // Checked before the picker opens, so an unsuited module can be refused before the
            // clerk searches for a street.
            TCadastroDividas::VerificarModuloEndereco(pedido.Modulo);
            TFiltroLogra logra;
            if (!EscolherLogradouro() || !EscolherLogradouro()(this, logra))
                return;
            FFiltroLogra = logra;
            edtFiltro->setText(logra.LograApresentacao);
            pedido.Logra = logra;
        }
        const TFiltroRapidoMontado filtro = FCad.MontarFiltroRapido(pedido);
        // An empty condition means there is nothing to apply; the list, the remembered search and
        // the print button stay as they were.
        if (filtro.Condicao.isEmpty())
            return;
        const int item = int(pedido.Item);
        // Four items are remembered, each with the caption that Abrir later looks up in the combo.
        if (DM_Geral && (item == 1 || item == 2 || item == 4 || item == 5))
            DM_Geral->SetUltimoFiltro(pedido.Valor.trimmed(), cbFiltro->currentText());
        btnImprimir->setEnabled(true);
        FCad.AplicarFiltroRapido(filtro);
        ImgBotao(Btn_Filtrar, 25);
        dxDBGrid->ExpandirTudo();
        // For the total search the update of the listed debts and the not-found message are both
        // skipped.
        if (pedido.Item == TItemFiltroRapido::PesquisaTotal)
            return;
        // A nested ExecutarAcao, so a failed update is shown as a warning of its own and the
        // refusals and the not-found message below still appear.
        ExecutarAcao(this, [&] { FCad.AtualizarAposFiltro(); }, QStringLiteral("Atenção!!!"), IDialogos::TIcone::Aviso);
        Dialogos().MostrarRecusas(FCad.RecusasAtualizacao(), IAtualizaDivida::TituloRecusas());
        const QString naoEncontrado = FCad.MensagemNaoEncontrado();
        if (!naoEncontrado.isEmpty())
            Dialogos().Mensagem(QStringLiteral("Aviso"), naoEncontrado, IDialogos::TIcone::Informacao);
    });
    // Outside the action, so the buttons and the header follow the list even after an error or an
    // early return.
    AtualizarExpansao();
    AfterScroll_DIV();
}

void TF_CadastroDA::Btn_FiltrarClick()
{
    ExecutarAcao(this, [this] {
        // If Filtrar returns false the combo keeps its item. Otherwise it moves to the total
        // search, so the quick filter does not show a condition that this filter has replaced.
        if (!FCad.Filtrar())
            return;
        cbFiltro->setCurrentIndex(int(TItemFiltroRapido::PesquisaTotal));
        cbFiltroChange();
        dxDBGrid->ExpandirTudo();
    });
    AtualizarExpansao();
    AfterScroll_DIV();
}

void TF_CadastroDA::StatusFechado()
{
    QList<int> marcados;
    for (QAction *acao : ppmStatus->actions())
        if (acao->isChecked())
            marcados.append(acao->data().toInt());
    // An empty choice is not applied: the menu pops up again, and closing it brings control back
    // here until at least one status is ticked. With the window hidden it stays closed and the
    // former selection remains in force.
    if (marcados.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Filtro por Status"),
                            QStringLiteral("Ao menos um status deve estar selecionado!"), IDialogos::TIcone::Erro);
        if (isVisible())
            ppmStatus->popup(btnStatus->mapToGlobal(QPoint(0, btnStatus->height())));
        return;
    }
    ExecutarAcao(this, [this, &marcados] { FCad.DefinirStatus(marcados); });
    AfterScroll_DIV();
}

void TF_CadastroDA::IrParaInscricao(const QString &inscricao)
{
    // Fills the quick filter as the clerk would and confirms it. setText sends no textEdited and
    // setCurrentIndex no activated, so neither the print button nor the person picker reacts.
    edtFiltro->setText(inscricao);
    cbFiltro->setCurrentIndex(int(TItemFiltroRapido::InscricaoOrigem));
    cbFiltroChange();
    Btn_ConfFiltroClick();
}

// ---- Selection follow-up

void TF_CadastroDA::AfterScroll_DIV()
{
    if (!FAtivo)
        return;
    const QString origem = FCad.Valor(QStringLiteral("D019")).toString().trimmed();
    pnlIdentidade->setText(origem);
    // While editing, the succession label keeps its last content, with no new lookup. On an empty
    // list the typed text is looked up instead, so a search without results can still lead to the
    // predecessor or successor.
    if (!FCad.Editando()) {
        const TSucessaoTributaria sucessao =
            TCadastroDividas::SucessaoTributaria(FCad.Vazio() ? edtFiltro->text() : origem);
        lblSucessao->setVisible(sucessao.Existe());
        if (sucessao.Existe()) {
            QString texto = QStringLiteral("A empresa possui sucessão tributária.");
            // One arg fills both %1: an Antecessora of "123" gives a link with target 123 and the
            // same number in its text, and the click passes 123 to IrParaInscricao. Escaping keeps
            // characters such as < from breaking the markup.
            if (!sucessao.Antecessora.isEmpty())
                texto += QStringLiteral(" <a href=\"%1\"> &lt; Ir Para antecessora: %1</a>").arg(sucessao.Antecessora.toHtmlEscaped());
            if (!sucessao.Sucessora.isEmpty())
                texto += QStringLiteral(" <a href=\"%1\">Ir para sucessora: %1 &gt; </a>").arg(sucessao.Sucessora.toHtmlEscaped());
            lblSucessao->setText(texto);
        }
    }
    Botoes();
}

void TF_CadastroDA::Botoes()
{
    // The permission is asked again each time, so a change reported by Acessos takes effect at the
    // next cursor move. Both facts must reach the cycle before AtualizarBotoes.
    Gerencia = Acessos().Conferir(TCadastroDividas::ChaveGerencia);
    Ciclo().DefinirGerencia(Gerencia);
    Ciclo().DefinirListaVazia(FCad.Vazio());
    AtualizarBotoes();
}

void TF_CadastroDA::EstadoMudou()
{
    // Filtering is shut while a record is open, since it would change the list and the current
    // record under the edit.
    const bool navegando = Ciclo().Navegando();
    pnlFiltroRapido->setEnabled(navegando);
    btnStatus->setEnabled(navegando);
}

void TF_CadastroDA::AtualizarExpansao()
{
    const bool mostrar = FCad.Parametros.GradeAvancada && dxDBGrid->Agrupada() && !FCad.Vazio();
    btnExpandir->setVisible(mostrar);
    btnRetrair->setVisible(mostrar);
}

void TF_CadastroDA::PosicionarLegenda()
{
    if (!pnlLegenda->isVisible())
        return;
    pnlLegenda->adjustSize();
    // Bottom right corner with a margin: in a grid of 1000 by 400 a legend of 150 by 120 goes to
    // 825, 240.
    pnlLegenda->move(dxDBGrid->width() - pnlLegenda->width() - 25, dxDBGrid->height() - pnlLegenda->height() - 40);
    pnlLegenda->raise();
}

// ---- Editing

void TF_CadastroDA::IniciarInsercao()
{
    // Novo comes before the page change: PaginaMudou sends a browsing window with an empty list
    // back to the main tab, so the record must already be in edit. With no generated page, index 1
    // would be the details tab, hence the count is checked.
    FCad.Novo();
    // The first edit page, when the dictionary gives the register any.
    if (FPaginas && FPaginas->PaginasGeradas() > 0)
        PageControl1->setCurrentIndex(1);
}

void TF_CadastroDA::IniciarEdicao()
{
    FCad.Editar();
    // A clerk already on another page stays there; only from the main tab does the window move to
    // the first edit page.
    if (FPaginas && FPaginas->PaginasGeradas() > 0 && PageControl1->currentWidget() == TabPrincipal)
        PageControl1->setCurrentIndex(1);
}

void TF_CadastroDA::GravarRegistro(TOperacao)
{
    // A false from Salvar becomes an exception, so that the caller does not take a normal return
    // for a finished save.
    if (!FCad.Salvar())
        throw EAbortado(QStringLiteral("Processo não informado"));
}

void TF_CadastroDA::RegistroGravado()
{
    // When the main tab was already current no page signal is sent, so the follow-up is called
    // here as well.
    PageControl1->setCurrentWidget(TabPrincipal);
    AfterScroll_DIV();
}

void TF_CadastroDA::EdicaoCancelada()
{
    // Cancelar must come first: with the edit still open, PaginaMudou would refuse the main tab
    // with its warning and go back.
    FCad.Cancelar();
    PageControl1->setCurrentWidget(TabPrincipal);
    AfterScroll_DIV();
}

void TF_CadastroDA::PegarLivroExecucao()
{
    ExecutarAcao(this, [this] {
        const QVariant atual = FCad.Valor(QStringLiteral("D026"));
        const int livro = TFabrica<IPegarLivro>::Criar()->Executar(atual.isNull() ? -1 : atual.toInt(),
                                                                   QStringLiteral("E"),
                                                                   FCad.Valor(QStringLiteral("D004")).toString());
        FCad.DefinirLivroExecucao(livro);
    });
}

void TF_CadastroDA::PegarDevedor()
{
    ExecutarAcao(this, [this] {
        QString nome;
        // An empty picker gives -1, and so does a cancel in the default one; DefinirDevedor
        // receives that value too.
        const int pessoa = EscolherPessoa() ? EscolherPessoa()(this, FCad.Valor(QStringLiteral("D011")).toInt(), nome) : -1;
        FCad.DefinirDevedor(pessoa);
    });
}

// ---- Value operations of the main panel

void TF_CadastroDA::btnDescontoPercClick()
{
    QList<int> dividas;
    ExecutarAcao(this, [this, &dividas] {
        TConjuntoDados *grade = FCad.Dic().GridDataSet();
        const int linha = grade->Linha();
        // The discount is offered every debt of the list, not just the rows read so far, so all
        // are read first. EditRole asks for the value instead of the display text, and the cursor
        // is put back on the row it had.
        grade->LerTodas();
        const int coluna = grade->IndiceCampo(QStringLiteral("D000"));
        for (int i = 0; i < grade->Quantidade(); ++i)
            dividas.append(grade->index(i, coluna).data(Qt::EditRole).toInt());
        dxDBGrid->IrParaLinhaOrigem(linha);
    });
    // A discount can change values across the list, so the quick filter is run again rather than
    // one record refreshed.
    if (TFrameDetalhesDivida::DescontoPercentual(this, dividas, FCad.DividaAtual()))
        Btn_ConfFiltroClick();
}

void TF_CadastroDA::DeducaoClick(bool credito)
{
    const int divida = FCad.DividaAtual();
    const bool alterou = credito ? TFrameDetalhesDivida::DeducaoCredito(this, divida)
                                 : TFrameDetalhesDivida::DeducaoSimples(this, divida);
    if (alterou)
        RecarregarDivida();
}

void TF_CadastroDA::RecarregarDivida()
{
    ExecutarAcao(this, [this] { FCad.Dic().Refresh(); });
    AfterScroll_DIV();
}

// ---- Unsaved edits: the debt's record and the detail being typed

bool TF_CadastroDA::AlteracoesPendentes() const
{
    // Three places can hold unsaved work: the debt's own record, the details tab and the
    // agreements tab. Another tab with edits would have to be added here and in both methods
    // below.
    return TfrmCicloCadastro::AlteracoesPendentes() || (FrameDetalhes && FrameDetalhes->EmEdicao())
           || (FrameAcordos && FrameAcordos->Manutenindo());
}

void TF_CadastroDA::SalvarAlteracoes()
{
    if (FrameDetalhes && FrameDetalhes->EmEdicao())
        FrameDetalhes->btnSalvarClick();
    if (FrameAcordos && FrameAcordos->Manutenindo())
        FrameAcordos->btnSalvar->click();
    // The qualified call asks about the debt's record alone; the override would also count a tab
    // still in edit and then request a save of a record with no changes.
    if (TfrmCicloCadastro::AlteracoesPendentes())
        TfrmCicloCadastro::SalvarAlteracoes();
}

void TF_CadastroDA::DescartarAlteracoes()
{
    // Same order as in SalvarAlteracoes, with each part asked separately, so only what is really
    // in edit gets cancelled.
    if (FrameDetalhes && FrameDetalhes->EmEdicao())
        FrameDetalhes->btnCancelarClick();
    if (FrameAcordos && FrameAcordos->Manutenindo())
        FrameAcordos->CancelarManutencao();
    if (TfrmCicloCadastro::AlteracoesPendentes())
        TfrmCicloCadastro::DescartarAlteracoes();
}

// ---- Printing

void TF_CadastroDA::mniConsultaClick()
{
    ExecutarAcao(this, [this] {
        const TTituloConsulta t =
            TCadastroDividas::TituloConsulta(FCad.FiltroRapido, FCad.TextoComposto(), !FCad.Vazio());
        PrintGrid(*dxDBGrid, t.Titulo, FCad.TextoComposto(), true, t.Margem);
    });
}

void TF_CadastroDA::mniEspelhoClick(bool individual)
{
    if (FCad.Vazio()) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Não há registros à serem impressos"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    ExecutarAcao(this, [this, individual] {
        // The individual sheet prints one debt, for instance with D000 = 152; the other takes the
        // dictionary's present filter, and both keep the list's order.
        const QString filtro = individual ? QStringLiteral("D000 = %1").arg(FCad.DividaAtual()) : FCad.Dic().GetFilter();
        auto ficha = TF_Imprime_Dic::CriaDaTabela(this, TCadastroDividas::Tabela,
                                                  QStringLiteral("Cadastro de Divida Ativa"), FCad.Dic().GetOrder(),
                                                  filtro, QStringLiteral("KOCD"));
        // Audited only after the dialog is accepted; a cancelled dialog leaves no entry.
        if (ficha && ficha->exec() == QDialog::Accepted)
            FCad.AuditarFicha(individual);
    });
}

// The report's window, preset with the current debt's inscription and
// origin module.
void TF_CadastroDA::AbrirRelatorioInscricao(TRelatorioInscricao relatorio)
{
    ExecutarAcao(this, [this, relatorio] {
        TFabrica<IRelatorioInscricao>::Criar()->Executar(relatorio, FCad.Valor(QStringLiteral("D019")).toString().trimmed(),
                                                         FCad.Valor(QStringLiteral("D001")).toString().trimmed());
    });
}

void TF_CadastroDA::mniRelatoriosClick()
{
    ExecutarAcao(this, [this] {
        TConjuntoDados *grade = FCad.Dic().GridDataSet();
        // The report is handed the grid's dataset and may move its cursor, so the row is noted
        // first and restored after.
        const int linha = grade->Linha();
        ImprimirRelatorio(QList<int>{5}, QList<TConjuntoDados *>{FCad.Dic().DataSet(), grade});
        dxDBGrid->IrParaLinhaOrigem(linha);
    });
}

// ---- Pages

void TF_CadastroDA::PaginaMudou(int indice)
{
    // Set while this method itself changes the page, so the signal of the return does not start a
    // second check.
    if (FVoltando)
        return;
    const int principal = PageControl1->indexOf(TabPrincipal);
    int destino = indice;
    QWidget *aba = PageControl1->widget(indice);
    const bool abaDaDivida = aba && (aba == FrameHistorico || aba == FrameCoResponsaveis || aba == FrameNotificacoes
                                     || aba == FrameDocumentos || aba == FrameDetalhes || aba == FrameGuias
                                     || aba == FrameAcordos);
    const bool detalheEmEdicao = (FrameDetalhes && FrameDetalhes->EmEdicao() && aba != FrameDetalhes)
                                 || (FrameAcordos && FrameAcordos->Manutenindo() && aba != FrameAcordos);
    // Blocks leaving an open edit: the debt's record may move among edit pages but not to the main
    // or debt tabs, and a tab in edit may not be left at all. From edit page 1 a click on tab 0
    // warns, sets destino to 1 and goes back. Landing on UltimaGuia again raises no warning.
    if ((((indice == principal || abaDaDivida) && FCad.Editando()) || detalheEmEdicao) && UltimaGuia != indice) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("Salve ou Cancele as Alterações."),
                            IDialogos::TIcone::Aviso);
        destino = UltimaGuia;
    } else if (indice != principal && !FCad.Editando() && FCad.Vazio()) {
        // With no debt listed the other tabs have nothing to show; a new record is exempt, being
        // in edit.
        destino = principal;
    }
    if (destino != indice) {
        FVoltando = true;
        PageControl1->setCurrentIndex(destino);
        FVoltando = false;
    }
    UltimaGuia = destino;
    // The tabs with a button panel of their own hide the main one.
    QWidget *atual = PageControl1->widget(destino);
    Panel1->setVisible(atual != FrameDetalhes && atual != FrameGuias && atual != FrameDocumentos && atual != FrameAcordos);
    if (destino == principal && !FCad.Editando()) {
        // Read again only on a real arrival at the main tab. When an empty list sends the clerk
        // back there, indice differs from destino and just the follow-up runs.
        if (indice == destino && FAtivo)
            ExecutarAcao(this, [this] { FCad.Dic().Refresh(); });
        AfterScroll_DIV();
    } else if (destino == indice && abaDaDivida) {
        MostrarAba(aba);
    }
}

// The status menu stays open while the clerk ticks its items; the legend
// follows the grid's corner.
bool TF_CadastroDA::eventFilter(QObject *objeto, QEvent *evento)
{
    // Consuming the release keeps QMenu from triggering the item and closing. setChecked flips the
    // tick, and StatusFechado reads all the ticks once the menu closes. A release outside the
    // items goes on to the base.
    if (objeto == ppmStatus && evento->type() == QEvent::MouseButtonRelease) {
        if (QAction *acao = ppmStatus->actionAt(static_cast<QMouseEvent *>(evento)->position().toPoint())) {
            acao->setChecked(!acao->isChecked());
            return true;
        }
    }
    if (objeto == dxDBGrid && evento->type() == QEvent::Resize)
        PosicionarLegenda();
    return TfrmCicloCadastro::eventFilter(objeto, evento);
}

// Fixes the variant to Completo; the behaviour is that of the base window.
TF_CadastroDA_full::TF_CadastroDA_full(QWidget *pai)
    : TF_CadastroDA(TVarianteCadastroDivida::Completo, pai)
{
}

// The same window with the variant Compacto, for which Abrir changes the title and hides the
// legend and two reports.
TF_CadastroDA_compact::TF_CadastroDA_compact(QWidget *pai)
    : TF_CadastroDA(TVarianteCadastroDivida::Compacto, pai)
{
}
