/*
 * Takes a fiscal execution batch through four steps, each a radio button with its own page: choose
 * an open batch, change its items, criticise them, pre-file them. Checking a button shows and
 * loads its page, so code that wants another step usually just checks its button. The current row
 * of FLotes is the batch being worked on, and FItens holds the items last read for a batch and is
 * shared with the pre-filing page. Rights, the batch's opener and its CDA numbering decide which
 * buttons are enabled; the critique page releases pre-filing, and adding, importing or removing
 * items withdraws it.
 */
#include "frmExecucao.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Auditoria.h"
#include "Info.h"
#include "ImprimirGrade.h"
#include "NumeracaoCDA.h"
#include "ResumoGrade.h"
#include "SincronizaGrade.h"
#include "frmExecucaoAdicionar.h"
#include "frmExecucaoAdicionarNotificacao.h"
#include "frmExecucaoCritica.h"
#include "frmExecucaoLote.h"
#include "frmExecucaoPreAjuizamento.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace frm_execucao {

// Only open batches of this module, the newest number first. The left join keeps a batch in the
// list when its opening user is not found.
const QString SQLLotes = QStringLiteral(
    "select Z.TIPO_EXECUCAO, Z.ID_LOTE, Z.DT_ABERTURA, U.NOME, Z.DESCRICAO, Z.TIPO_LOTE, Z.TP_AGRUPAMENTO, "
    "Z.USUARIO_ABERTURA from ZEQ_LOTE Z left join UVE_USUARIOS U on (U.CODIGO_USUARIO = Z.USUARIO_ABERTURA) "
    "where Z.MODULO = 'KOLT' and Z.STATUS = 0 order by Z.ID_LOTE desc");

// IDA joins number and year, so D017 123 and D028 2020 show as 123/2020. VENCIMENTO is the
// earliest due date among the instalments and stays null when there are none. An item needs its
// debt row to appear, but not a person row. Sorting by ID_AGRUPA_CONTRIBUINTE first keeps the
// items of one group together.
const QString SQLItens = QStringLiteral(
    "select I.ID_LOTE_ITENS, L.D000, L.D019, cast(L.D017 || '/' || L.D028 as varchar(16)) as IDA, L.D020, L.D004, "
    "L.D010, L.D001, L.D011, L.D029, P.NOME_RAZAO, L.D045, I.SEQUENCIA, I.SEQUENCIA_ANO, "
    "(select min(PA.VENCIMENTO) from KOLT_PARCELAS PA where PA.REFERENCIAL_CARNE = L.D012) as VENCIMENTO, "
    "I.ID_AGRUPA_CONTRIBUINTE, I.CRIT_FRACAO, I.CRIT_END_ENT, I.CRIT_END_IMO, I.CRIT_CPF, I.CRIT_CONT, I.CRIT_SIT, "
    "I.CRIT_PARTES from ZEQ_LOTE_INSCRICOES I join KOLT_LDIVIDA L on (L.D000 = I.ID_DIVIDA) "
    "left join ROJ_PESSOA P on (P.ID_PESSOA = L.D011) where I.ID_LOTE = :LOTE "
    "order by I.ID_AGRUPA_CONTRIBUINTE, L.D019 desc, L.D011 desc, L.D045, L.D010 desc, L.D004 desc, L.D000 desc");

QPushButton *Botao(const QString &texto, const char *nome, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, imagem);
    return botao;
}

// The grid does not own the data set; both data sets used here are members of the window.
// Synchronising comes after setModel, because in Qt a view has no selection model until a model is
// set.
TGradeKolt *Grade(QWidget *pai, const char *nome, TConjuntoDados &dados)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(&dados);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SincronizarGradeConjunto(grade, &dados);
    return grade;
}

} // namespace frm_execucao

TfrmExecucao::TfrmExecucao(QWidget *dono) : TF_Padrao(QStringLiteral("Execução Fiscal"), dono)
{
    Construir();
}

// Embeds the window in pai instead of opening it on its own.
TfrmExecucao::TfrmExecucao(QWidget *dono, QWidget *pai) : TF_Padrao(QStringLiteral("Execução Fiscal"), dono)
{
    Construir();
    // Changing the parent hides the widget and resets its window flags, so the flags are set after
    // it and show comes at the end.
    setParent(pai);
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    if (pai) {
        // A widget can have only one layout, so an existing one is reused and a new one is created
        // only when pai has none.
        auto *layout = pai->layout() ? pai->layout() : new QVBoxLayout(pai);
        layout->addWidget(this);
    }
    show();
}

// Shared by both constructors. The rights and parameters are read once, here, and stay fixed while
// the window lives; they come first because the columns below depend on them.
void TfrmExecucao::Construir()
{
    using namespace frm_execucao;
    setObjectName(QStringLiteral("frmExecucao"));
    FGerencia = Acessos().Conferir(QStringLiteral("KOLT_GERE_EXCAO"));
    FAdicionar = Acessos().Conferir(QStringLiteral("KOLT_GERE_ADLOT"));
    FCritica = Acessos().Conferir(QStringLiteral("KOLT_GERE_EXCAO;KOLT_GERE_AJUPE"));
    FParametros = TParametrosLoteExecucao::Ler();

    FLotes.DefinirConexao(AliasPadrao);
    FLotes.DefinirSQL(SQLLotes);
    TCampo modo = NovoCampo(QStringLiteral("TIPO_EXECUCAO"), QMetaType::QString, QStringLiteral("Modo"), true, 1, 14);
    // Changes only the text shown in the grid; Atual reads the field's value and trims it in the
    // same way.
    modo.TextoExibicao = [](const QVariant &v) { return TextoModoExecucao(v.toString().trimmed()); };
    FLotes.AdicionarCampo(modo);
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("ID_LOTE"), QMetaType::Int, QStringLiteral("Lote"), true, 0, 8));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("DT_ABERTURA"), QMetaType::QDateTime, QStringLiteral("Data Abertura"), true, 0, 18));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Usuário Abertura"), true, 15, 16));
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição do Lote"), true, 80, 40));
    TCampo tipo = NovoCampo(QStringLiteral("TIPO_LOTE"), QMetaType::Int, QStringLiteral("Tipo de Lote"), true, 0, 18);
    tipo.TextoExibicao = [](const QVariant &v) { return TextoTipoLote(v.toInt()); };
    FLotes.AdicionarCampo(tipo);
    TCampo agrupamento = NovoCampo(QStringLiteral("TP_AGRUPAMENTO"), QMetaType::Int, QStringLiteral("Tipo Agrupamento"), true, 0, 22);
    agrupamento.TextoExibicao = [](const QVariant &v) { return TextoAgrupamentoLote(v.toInt()); };
    FLotes.AdicionarCampo(agrupamento);
    // Hidden from the clerk but needed by Atual, which passes the opener to the Abridor checks.
    FLotes.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO_ABERTURA"), QMetaType::Int, QStringLiteral("Usuário"), false));

    FItens.DefinirConexao(AliasPadrao);
    FItens.DefinirSQL(SQLItens);
    // Each entry is field, type, caption, visible, width. ID_LOTE_ITENS is hidden, yet Remover
    // needs it to name the items to delete. The two CDA columns show only when numbering is done
    // on this screen.
    const QList<std::tuple<const char *, QMetaType::Type, const char *, bool, int>> colunas{
        {"ID_LOTE_ITENS", QMetaType::Int, "Item", false, 8},
        {"D000", QMetaType::Int, "Ref. Dívida", true, 9},
        {"D019", QMetaType::QString, "Inscrição", true, 16},
        {"IDA", QMetaType::QString, "I.D.A.", true, 12},
        {"D020", QMetaType::QString, "Tributo", true, 6},
        {"D004", QMetaType::QString, "Ano", true, 6},
        {"D010", QMetaType::Double, "Valor", true, 12},
        {"D001", QMetaType::QString, "Módulo", true, 6},
        {"D011", QMetaType::Int, "Devedor", true, 9},
        {"D029", QMetaType::Int, "Status", true, 6},
        {"NOME_RAZAO", QMetaType::QString, "Contribuinte", true, 30},
        {"D045", QMetaType::QString, "Ano Base", true, 8},
        {"SEQUENCIA", QMetaType::Int, "Nº da CDA", FParametros.NumerarCDA, 8},
        {"SEQUENCIA_ANO", QMetaType::Int, "CDA Ano", FParametros.NumerarCDA, 6},
        {"VENCIMENTO", QMetaType::QDateTime, "Vencimento", true, 12},
        {"ID_AGRUPA_CONTRIBUINTE", QMetaType::Int, "Agrupamento", true, 8},
        {"CRIT_FRACAO", QMetaType::QString, "Fração", true, 5},
        {"CRIT_END_ENT", QMetaType::QString, "End. Entrega", true, 5},
        {"CRIT_END_IMO", QMetaType::QString, "End. Imóvel", true, 5},
        {"CRIT_CPF", QMetaType::QString, "CPF/CNPJ", true, 5},
        {"CRIT_CONT", QMetaType::QString, "Contribuinte", true, 5},
        {"CRIT_SIT", QMetaType::QString, "Situação", true, 5},
        {"CRIT_PARTES", QMetaType::QString, "Partes", true, 5},
    };
    for (const auto &[nome, tipoCampo, rotulo, visivel, largura] : colunas)
        FItens.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipoCampo, QString::fromUtf8(rotulo), visivel, 0, largura));

    // The steps in a panel of their own, disabled whole while a run is
    // under way.
    FPassos = new QWidget(this);
    rbSelecionarLote = new QRadioButton(QStringLiteral("Selecionar Lote"), FPassos);
    rbSelecionarLote->setObjectName(QStringLiteral("rbSelecionarLote"));
    rbAdicionarRemover = new QRadioButton(QStringLiteral("Adicionar/Remover"), FPassos);
    rbAdicionarRemover->setObjectName(QStringLiteral("rbAdicionarRemover"));
    rbCriticar = new QRadioButton(QStringLiteral("Criticar Inscrições"), FPassos);
    rbCriticar->setObjectName(QStringLiteral("rbCriticar"));
    rbPreAjuizar = new QRadioButton(QStringLiteral("Pré-ajuizar Inscrições"), FPassos);
    rbPreAjuizar->setObjectName(QStringLiteral("rbPreAjuizar"));
    auto *passos = new QVBoxLayout(FPassos);
    passos->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton *passo : {rbSelecionarLote, rbAdicionarRemover, rbCriticar, rbPreAjuizar})
        passos->addWidget(passo);
    passos->addStretch();

    pgPaginas = new QStackedWidget(this);
    pgPaginas->setObjectName(QStringLiteral("pgPaginas"));
    // The order of these calls gives the page indexes 0 to 3 that the Mostrar methods use, so a
    // page inserted in between shifts them. FPassos must already exist, as the last two pages
    // connect their signals to it.
    pgPaginas->addWidget(PaginaLotes());
    pgPaginas->addWidget(PaginaItens());
    pgPaginas->addWidget(PaginaCritica());
    pgPaginas->addWidget(PaginaPreAjuizamento());

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(FPassos);
    layout->addWidget(pgPaginas, 1);
    resize(980, 560);

    // Checked before its signal is connected, so no query runs during construction; FormShow opens
    // the list.
    rbSelecionarLote->setChecked(true);
    rbAdicionarRemover->setEnabled(false);
    rbCriticar->setEnabled(false);
    rbPreAjuizar->setEnabled(false);
    // A change of step emits toggled twice, once for the button left and once for the one entered.
    // The test on marcado lets only the entered step load its page.
    connect(rbSelecionarLote, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            ExecutarAcao(this, [this] { MostrarLotes(); });
    });
    connect(rbAdicionarRemover, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            ExecutarAcao(this, [this] { MostrarItens(); });
    });
    connect(rbCriticar, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            ExecutarAcao(this, [this] { MostrarCritica(); });
    });
    connect(rbPreAjuizar, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            ExecutarAcao(this, [this] { MostrarPreAjuizamento(); });
    });
    // Connected once the pages exist, because LoteMudou sets buttons that PaginaLotes creates.
    connect(&FLotes, &TConjuntoDados::RegistroMudou, this, [this] { LoteMudou(); });
}

// The critique page reports back by signals only. A run locks the step panel until it ends, a
// release enables pre-filing, and changed items come back with the number left, which
// ItensCriticados acts on.
QWidget *TfrmExecucao::PaginaCritica()
{
    pgCritica = new TfrmExecucaoCritica(pgPaginas);
    connect(pgCritica, &TfrmExecucaoCritica::EmExecucao, FPassos, [this](bool executando) { FPassos->setEnabled(!executando); });
    connect(pgCritica, &TfrmExecucaoCritica::PreAjuizamentoLiberado, this, [this] { rbPreAjuizar->setEnabled(true); });
    connect(pgCritica, &TfrmExecucaoCritica::ItensAlterados, this,
            [this](int restantes) { ExecutarAcao(this, [this, restantes] { ItensCriticados(restantes); }); });
    connect(pgCritica, &TfrmExecucaoCritica::FecharPedido, this, &QWidget::close);
    return pgCritica;
}

// The page receives FItens by reference, so it works on the very rows AbrirItens loaded. Closing
// or rereading FItens here therefore affects that page too.
QWidget *TfrmExecucao::PaginaPreAjuizamento()
{
    pgPreAjuizamento = new TfrmExecucaoPreAjuizamento(FItens, pgPaginas);
    connect(pgPreAjuizamento, &TfrmExecucaoPreAjuizamento::EmExecucao, FPassos,
            [this](bool executando) { FPassos->setEnabled(!executando); });
    connect(pgPreAjuizamento, &TfrmExecucaoPreAjuizamento::Terminado, this,
            [this] { ExecutarAcao(this, [this] { VoltarAosLotes(); }); });
    connect(pgPreAjuizamento, &TfrmExecucaoPreAjuizamento::FecharPedido, this, &QWidget::close);
    return pgPreAjuizamento;
}

QWidget *TfrmExecucao::PaginaLotes()
{
    using namespace frm_execucao;
    auto *pagina = new QWidget(pgPaginas);
    grdLotes = Grade(pagina, "grdLotes", FLotes);
    grdLotes->setSelectionMode(QAbstractItemView::SingleSelection);
    btNovo = Botao(QStringLiteral("Novo"), "btNovo", 35, pagina);
    btNovo->setToolTip(QStringLiteral("Novo Lote"));
    btEditar = Botao(QStringLiteral("Editar"), "btEditar", 20, pagina);
    btEditar->setToolTip(QStringLiteral("Editar Descrição"));
    btExcluir = Botao(QStringLiteral("Excluir"), "btExcluir", 22, pagina);
    btExcluir->setToolTip(QStringLiteral("Exclui Lote"));
    btFecharLotes = Botao(QStringLiteral("Fechar"), "btFecharLotes", 24, pagina);
    auto *legenda = new QLabel(QStringLiteral("Modos: Manual, Arquivo Remessa, Eletrônico, Protesto"), pagina);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao : {btNovo, btEditar, btExcluir})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btFecharLotes);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(new QLabel(QStringLiteral("Lotes abertos:"), pagina));
    layout->addWidget(grdLotes, 1);
    layout->addWidget(legenda);
    layout->addLayout(botoes);
    connect(btNovo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Novo(); }); });
    connect(btEditar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Editar(); }); });
    connect(btExcluir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Excluir(); }); });
    connect(btFecharLotes, &QPushButton::clicked, this, &QWidget::close);
    return pagina;
}

QWidget *TfrmExecucao::PaginaItens()
{
    using namespace frm_execucao;
    auto *pagina = new QWidget(pgPaginas);
    lbLote = new QLabel(pagina);
    lbLote->setObjectName(QStringLiteral("lbLote"));
    lbInscricoes = new QLabel(pagina);
    lbInscricoes->setObjectName(QStringLiteral("lbInscricoes"));
    lbSelecionadas = new QLabel(QStringLiteral("Inscrições Selecionadas: 0"), pagina);
    lbSelecionadas->setObjectName(QStringLiteral("lbSelecionadas"));
    btExpandir = new QToolButton(pagina);
    btExpandir->setObjectName(QStringLiteral("btExpandir"));
    btExpandir->setText(QStringLiteral("+"));
    btExpandir->setToolTip(QStringLiteral("Expandir todos"));
    btRetrair = new QToolButton(pagina);
    btRetrair->setObjectName(QStringLiteral("btRetrair"));
    btRetrair->setText(QStringLiteral("-"));
    btRetrair->setToolTip(QStringLiteral("Retrair todos"));

    grdItens = Grade(pagina, "grdItens", FItens);
    grdItens->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdItens->DefinirPainelAgrupamento(true);
    // The footer counts the debts and adds up their values: items of 100, 200 and 50 give a count
    // of 3 and a sum of 350.
    grdItens->DefinirResumos({TResumoGrade{QStringLiteral("D000"), TTipoResumo::Contagem, QStringLiteral("0")},
                              TResumoGrade{QStringLiteral("D010"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00")}});

    btMarcarTodos = Botao(QStringLiteral("Marcar Todos"), "btMarcarTodos", 99, pagina);
    btAdicionar = Botao(QStringLiteral("Adicionar"), "btAdicionar", 103, pagina);
    btImportar = Botao(QStringLiteral("Importar das Notificações"), "btImportar", 31, pagina);
    btRemover = Botao(QStringLiteral("Remover"), "btRemover", 104, pagina);
    btNumerarCDA = Botao(QStringLiteral("Numerar CDA"), "btNumerarCDA", 38, pagina);
    btExportar = Botao(QStringLiteral("Exportar"), "btExportar", 23, pagina);
    btExportar->setToolTip(QStringLiteral("Exporta o Lote"));
    btFecharItens = Botao(QStringLiteral("Fechar"), "btFecharItens", 24, pagina);

    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(lbLote);
    cabecalho->addSpacing(20);
    cabecalho->addWidget(lbInscricoes);
    cabecalho->addSpacing(20);
    cabecalho->addWidget(lbSelecionadas);
    cabecalho->addStretch();
    cabecalho->addWidget(btExpandir);
    cabecalho->addWidget(btRetrair);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao : {btMarcarTodos, btAdicionar, btImportar, btRemover, btNumerarCDA, btExportar})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btFecharItens);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(cabecalho);
    layout->addWidget(grdItens, 1);
    layout->addLayout(botoes);

    connect(btExpandir, &QToolButton::clicked, grdItens, &TGradeKolt::ExpandirTudo);
    connect(btRetrair, &QToolButton::clicked, grdItens, &TGradeKolt::RetrairTudo);
    connect(grdItens, &TGradeKolt::AgrupamentoMudou, this, [this] { AtualizarAgrupamento(); });
    connect(btMarcarTodos, &QPushButton::clicked, grdItens, &QAbstractItemView::selectAll);
    // Must follow Grade, which sets the model: a view without a model has no selection model to
    // connect to. The number shown comes from the same list of rows that Remover works through.
    connect(grdItens->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        lbSelecionadas->setText(QStringLiteral("Inscrições Selecionadas: %1").arg(grdItens->LinhasSelecionadasOrigem().size()));
    });
    connect(btAdicionar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Adicionar(); }); });
    connect(btImportar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Importar(); }); });
    connect(btRemover, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Remover(); }); });
    connect(btNumerarCDA, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { NumerarCDA(); }); });
    connect(btExportar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Exportar(); }); });
    connect(btFecharItens, &QPushButton::clicked, this, &QWidget::close);
    return pagina;
}

// Opens the list on the first show only. A later show finds FLotes active and keeps the current
// row and step.
void TfrmExecucao::FormShow()
{
    TF_Padrao::FormShow();
    ExecutarAcao(this, [this] {
        if (!FLotes.Ativo())
            AbrirLotes();
    });
}

// Closes and opens FLotes so that the query runs again. A positive localizar moves to that batch,
// otherwise the first row is taken. LoteMudou is then called outright, so the buttons are right
// whatever the positioning did, also for an empty list.
void TfrmExecucao::AbrirLotes(int localizar)
{
    FLotes.Fechar();
    FLotes.Abrir();
    if (localizar > 0)
        FLotes.Localizar(QStringLiteral("ID_LOTE"), localizar);
    else
        FLotes.Primeiro();
    LoteMudou();
}

// Gives 0 when the list is closed or empty; the rest of the class reads 0 as "no batch".
int TfrmExecucao::LoteAtual() const
{
    return FLotes.Ativo() && FLotes.Quantidade() > 0 ? FLotes.Valor(QStringLiteral("ID_LOTE")).toInt() : 0;
}

// Without a current batch only Lote is set, to 0, and the other fields keep their defaults.
// Callers must test Lote before relying on them.
TLoteExecucao TfrmExecucao::Atual() const
{
    TLoteExecucao lote;
    lote.Lote = LoteAtual();
    if (lote.Lote > 0) {
        lote.UsuarioAbertura = FLotes.Valor(QStringLiteral("USUARIO_ABERTURA")).toInt();
        lote.Tipo = FLotes.Valor(QStringLiteral("TIPO_LOTE")).toInt();
        lote.Modo = FLotes.Valor(QStringLiteral("TIPO_EXECUCAO")).toString().trimmed();
        lote.Agrupamento = FLotes.Valor(QStringLiteral("TP_AGRUPAMENTO")).toInt();
    }
    return lote;
}

// Sets the buttons for the batch under the cursor. Editing needs a right only, while deleting also
// needs the opener. Pre-filing goes off at each change of row, because a release by the critique
// holds for the batch it was given for.
void TfrmExecucao::LoteMudou()
{
    const TLoteExecucao lote = Atual();
    const bool existe = lote.Lote > 0;
    rbAdicionarRemover->setEnabled(existe);
    btNovo->setEnabled(FGerencia || FAdicionar);
    btEditar->setEnabled(existe && (FGerencia || FAdicionar));
    btExcluir->setEnabled(existe && TLotesExecucao::Abridor(lote) && (FGerencia || FAdicionar));
    rbCriticar->setEnabled(PodeCriticar(lote, false));
    rbPreAjuizar->setEnabled(false);
}

// Critique needs items, the opener (a system administrator counts unless
// apenasOProprio), management or the critique right and, with CDA
// numbering on this screen, a numbered batch.
bool TfrmExecucao::PodeCriticar(const TLoteExecucao &lote, bool apenasOProprio) const
{
    // With no batch or no critique right the answer is no before either query below is run, which
    // matters because LoteMudou asks at each change of row.
    if (lote.Lote <= 0 || !FCritica || !TLotesExecucao::Abridor(lote, apenasOProprio))
        return false;
    const bool comItens = ValorUnicoSQL(AliasPadrao,
                                        QStringLiteral("select count(*) from ZEQ_LOTE_INSCRICOES where ID_LOTE = :LOTE"),
                                        {{QStringLiteral("LOTE"), lote.Lote}})
                              .toInt()
                          > 0;
    // Numbering is looked up only when the batch has items and the parameter is on; with the
    // parameter off an unnumbered batch can be criticised.
    return comItens && (!FParametros.NumerarCDA || TNumeracaoCDA::Numerado(lote.Lote));
}

// The list is not read again here, only the buttons are set. Going back to this step also
// withdraws pre-filing, so the critique has to release it anew.
void TfrmExecucao::MostrarLotes()
{
    pgPaginas->setCurrentIndex(0);
    LoteMudou();
}

void TfrmExecucao::MostrarItens()
{
    pgPaginas->setCurrentIndex(1);
    AbrirItens();
}

// Reads the items of the current batch and refreshes all that depends on them: labels, selection,
// buttons and the expand controls. The methods that change items end up here, so that the page
// does not keep old rows or button states.
void TfrmExecucao::AbrirItens()
{
    const int lote = LoteAtual();
    FItens.Fechar();
    // The parameter is set while the data set is closed, so the Abrir that follows runs with the
    // new batch. MostrarCritica later compares this value to see whose items are loaded.
    FItens.DefinirParametro(QStringLiteral("LOTE"), lote);
    FItens.Abrir();
    FItens.LerTodas();
    // Counts distinct D019 values, not rows: three debts with A, A and B make 2. The walk leaves
    // the cursor at the end, hence the return to the first row.
    QSet<QString> inscricoes;
    for (FItens.Primeiro(); !FItens.Fim(); FItens.Proximo())
        inscricoes.insert(FItens.Valor(QStringLiteral("D019")).toString());
    FItens.Primeiro();
    lbLote->setText(QStringLiteral("Lote: %1").arg(lote));
    lbInscricoes->setText(QStringLiteral("Inscrições em Lote: %1").arg(inscricoes.size()));
    grdItens->clearSelection();
    AtualizarBotoesItens();
    AtualizarAgrupamento();
}

void TfrmExecucao::AtualizarBotoesItens()
{
    const TLoteExecucao lote = Atual();
    // A batch whose CDAs are numbered no longer takes or loses items, but
    // for a system administrator.
    const bool numerado = FParametros.NumerarCDA && lote.Lote > 0 && TNumeracaoCDA::Numerado(lote.Lote);
    // For example, a clerk with the adding right can change an unnumbered batch, but once it is
    // numbered pode is false; for a system administrator it stays true.
    const bool pode = Info.SysAdmin || ((FGerencia || FAdicionar) && !numerado);
    const bool vazio = FItens.Quantidade() == 0;
    for (QPushButton *botao : {btAdicionar, btImportar, btRemover})
        botao->setEnabled(pode);
    // Narrows what the loop has just set: an empty batch can take items but has none to remove.
    btRemover->setEnabled(pode && !vazio);
    btMarcarTodos->setEnabled(!vazio);
    btExportar->setEnabled(!vazio);
    // Off altogether when numbering is not done on this screen. An administrator may number a
    // batch again; others need management or the numbering right and a batch not yet numbered.
    btNumerarCDA->setEnabled(FParametros.NumerarCDA
                             && (Info.SysAdmin
                                 || (!numerado && (FGerencia || Acessos().Conferir(QStringLiteral("KOLT_GERE_NUCDA"))))));
    // Stricter than in LoteMudou: with true, being a system administrator does not stand in for
    // being the opener.
    rbCriticar->setEnabled(PodeCriticar(lote, true));
    // Has to stay last, as it overrides what was enabled above. For someone who does not count as
    // the opener the page is read-only, and only closing and the expand controls remain.
    if (!TLotesExecucao::Abridor(lote)) {
        for (QPushButton *botao : {btMarcarTodos, btAdicionar, btImportar, btRemover, btNumerarCDA, btExportar})
            botao->setEnabled(false);
        rbCriticar->setEnabled(false);
    }
}

// The items are read again only when those loaded belong to another batch, say 12 while the list
// now stands on 15. This comes before Entrar, which is given their number.
void TfrmExecucao::MostrarCritica()
{
    if (!FItens.Ativo() || FItens.Parametro(QStringLiteral("LOTE")).toInt() != LoteAtual())
        AbrirItens();
    pgPaginas->setCurrentIndex(2);
    pgCritica->Entrar(Atual(), FItens.Quantidade(), FCritica);
}

// Uses the options as they stand on the critique page and the items already in FItens. Both are in
// place because this step is enabled only by the critique's release.
void TfrmExecucao::MostrarPreAjuizamento()
{
    pgPaginas->setCurrentIndex(3);
    pgPreAjuizamento->Entrar(Atual(), pgCritica->Opcoes());
}

// The critique changed the batch's items: the item list read again; none
// left sends the clerk back to adding.
void TfrmExecucao::ItensCriticados(int restantes)
{
    // This also works out rbCriticar again, which goes off once the batch has no items.
    AbrirItens();
    if (restantes > 0)
        return;
    rbPreAjuizar->setEnabled(false);
    Dialogos().Mensagem(QStringLiteral("Remover Inscrições do Lote"),
                        QStringLiteral("Não restaram inscrições no lote para pré-ajuizar!"), IDialogos::TIcone::Aviso);
    // Checking the button emits toggled, and that opens the items page through MostrarItens.
    rbAdicionarRemover->setChecked(true);
}

// The end of a pre-filing run, done or not: back to the open batches.
void TfrmExecucao::VoltarAosLotes()
{
    // With FItens closed, the next critique is sure to read its items again instead of using those
    // of the finished run.
    FItens.Fechar();
    rbSelecionarLote->setChecked(true);
    // The steps go off first, and AbrirLotes then enables again, through LoteMudou, those that
    // suit the row it lands on. With no open batch left they stay off.
    rbAdicionarRemover->setEnabled(false);
    rbCriticar->setEnabled(false);
    rbPreAjuizar->setEnabled(false);
    AbrirLotes();
    // Set directly as well, because checking a button that was already checked emits no signal and
    // would not change the page.
    pgPaginas->setCurrentIndex(0);
}

// Expanding and collapsing make sense only for grouped rows, so both controls hide when the grid
// is ungrouped or empty.
void TfrmExecucao::AtualizarAgrupamento()
{
    const bool agrupada = grdItens->Agrupada() && FItens.Quantidade() > 0;
    btExpandir->setVisible(agrupada);
    btRetrair->setVisible(agrupada);
}

// Moves to the given batch and opens its items, whichever step is showing.
void TfrmExecucao::AbrirLote(int lote)
{
    AbrirLotes(lote);
    // On the items page already, the step does not change: its list is
    // read again for the batch.
    if (rbAdicionarRemover->isChecked())
        MostrarItens();
    else
        rbAdicionarRemover->setChecked(true);
}

// A result of 0 or less means no batch was created, and the window stays as it was.
void TfrmExecucao::Novo()
{
    const int lote = TfrmExecucaoLote::Executar(this);
    if (lote <= 0)
        return;
    AbrirLote(lote);
}

// Cancelling or entering only blanks keeps the old description. Otherwise the text is stored
// trimmed, and the list is read again with the cursor back on the same batch.
void TfrmExecucao::Editar()
{
    const int lote = LoteAtual();
    QString descricao = FLotes.Valor(QStringLiteral("DESCRICAO")).toString();
    if (!Dialogos().EntrarTexto(QStringLiteral("Descrição do Lote"), QStringLiteral("Insira uma Descrição para o Lote:"),
                                descricao)
        || descricao.trimmed().isEmpty())
        return;
    TLotesExecucao::AlterarDescricao(lote, descricao.trimmed());
    AbrirLotes(lote);
}

// The deleted batch can no longer be located, so the list reopens on its first row.
void TfrmExecucao::Excluir()
{
    if (!Dialogos().Pergunta(QStringLiteral("Aviso"), QStringLiteral("Deseja excluir o lote selecionado?")))
        return;
    TLotesExecucao::Excluir(LoteAtual());
    AbrirLotes();
    rbSelecionarLote->setChecked(true);
}

// The batch is copied before the dialog opens, so all the arguments describe the same row.
void TfrmExecucao::Adicionar()
{
    const TLoteExecucao lote = Atual();
    // Blocks a second click while the dialog is open. AbrirItens enables the button again if the
    // rights allow, which is why it runs even when nothing was added.
    btAdicionar->setEnabled(false);
    const bool adicionou = TfrmExecucaoAdicionar::Adicionar(lote.Lote, lote.Tipo, QStringLiteral("KOLT_GERE_EXCAO"),
                                                            lote.Agrupamento, lote.Modo, this);
    // The new items have not been through the critique, so an earlier release no longer holds.
    if (adicionou)
        rbPreAjuizar->setEnabled(false);
    AbrirItens();
    if (adicionou)
        grdItens->ExpandirTudo();
}

// The list is read again and pre-filing withdrawn only if something was imported; a cancelled
// dialog changes nothing.
void TfrmExecucao::Importar()
{
    if (TfrmExecucaoAdicionarNotificacao::Importar(LoteAtual(), this)) {
        rbPreAjuizar->setEnabled(false);
        AbrirItens();
        grdItens->ExpandirTudo();
    }
}

void TfrmExecucao::Remover()
{
    const QList<int> linhas = grdItens->LinhasSelecionadasOrigem();
    if (linhas.isEmpty())
        return;
    const QString quais = FItens.Quantidade() > 1 ? QStringLiteral("as inscrições selecionadas")
                                                  : QStringLiteral("a inscrição selecionada");
    if (!Dialogos().Pergunta(QStringLiteral("Remover Inscrições"), QStringLiteral("Deseja remover %1?").arg(quais)))
        return;
    // The grid gives row positions, while the deletion needs item codes. IrPara moves FItens to
    // each row so that its code can be read, and all codes are collected before the first
    // deletion, while the positions still fit.
    QList<int> itens;
    for (const int linha : linhas) {
        FItens.IrPara(linha);
        itens.append(FItens.Valor(QStringLiteral("ID_LOTE_ITENS")).toInt());
    }
    TLotesExecucao::RemoverItens(LoteAtual(), itens);
    rbPreAjuizar->setEnabled(false);
    AbrirItens();
}

// Refuses an empty batch and asks first, since numbering closes the batch to further changes for
// ordinary users.
void TfrmExecucao::NumerarCDA()
{
    const QString titulo = QStringLiteral("Atenção!!!");
    if (FItens.Quantidade() == 0)
        throw ERecusa(titulo, QStringLiteral("Não há registros para serem numerados!"));
    if (!Dialogos().Pergunta(titulo, QStringLiteral("Após a numeração não será possível adicionar ou remover "
                                                    "inscrições ao Lote.\r\rDeseja continuar?")))
        return;
    TNumeracaoCDA::Numerar(LoteAtual());
    // Brings in the new numbers and sets the buttons again: adding and removing go off except for
    // an administrator, and the critique may now become available.
    AbrirItens();
}

void TfrmExecucao::Exportar()
{
    const QString arquivo = ExportaCxGrid(*grdItens, true, QStringLiteral("XLS"));
    // An empty name means no file was written, so there is nothing to audit.
    if (arquivo.isEmpty())
        return;
    // The record is cut to 255 characters. The batch number stands before the file name, so a long
    // path loses its end and the number stays.
    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_EXCAO"),
                            QStringLiteral("Exportação do Lote nº %1; Criou arquivo %2").arg(LoteAtual()).arg(arquivo).left(255));
}
