/*
 * Drives the work on petition lots: lots are listed, created, switched on or off and deleted, the
 * petitions of an open lot are added, removed, given a model, checked and closed, and a closed lot
 * is printed. Three data sets feed four grids; the petition list is shared by the pages of the
 * open and the closed lot. The current row of the lot list decides what the petition methods act
 * on, through LoteAtual, so lots must be read before petitions. Lots and models each have their
 * own record cycle, and the steps list is held in place while either one is editing.
 */
#include "frmPeticaoLote.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "BancoSQL.h"
#include "ControleProgresso.h"
#include "ControleProgressoJanela.h"
#include "Dialogos.h"
#include "DialogosEntrada.h"
#include "Excecoes.h"
#include "F_Imprime_Dic.h"
#include "F_Imprime_Rel_Gerado.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "PeticoesLote.h"
#include "ProcessoExecucao.h"
#include "SeletorColunas.h"
#include "SincronizaGrade.h"
#include "frmPeticaoAdicionar.h"

#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString fpetl_Atencao = QStringLiteral("Atenção");
const QString fpetl_Atencao3 = QStringLiteral("Atenção!!!");

// The stop question of the runs: No lets the run go on.
const TPerguntaParada fpetl_PerguntaParada{QStringLiteral("Aviso"), QStringLiteral("Deseja Cancelar o Processo?")};

// Creates a read-only grid that selects whole rows, one at a time. The window's methods read
// current values from the data set rather than from the grid, so the last call ties the two
// together; without it a button could act on another row than the highlighted one.
TGradeKolt *fpetl_Grade(QWidget *pai, const char *nome, TConjuntoDados &dados)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(&dados);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SincronizarGradeConjunto(grade, &dados);
    return grade;
}

// A row's value read without moving the data set's cursor (a colour rule
// runs while the grid paints).
QVariant fpetl_ValorDaLinha(const TConjuntoDados &dados, int linha, const QString &campo)
{
    return dados.data(dados.index(linha, dados.IndiceCampo(campo)), Qt::EditRole);
}

// The default image of -1 means a button without a picture, since index 0 is accepted as an image.
QPushButton *fpetl_Botao(QWidget *pai, const QString &texto, const char *nome, int imagem = -1)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

// The list is read-only but for the selection mark and the model (and the
// critique the window writes).
void fpetl_CamposPeticoes(TConjuntoDados &dados, bool encerrado)
{
    // Fields declared through this helper are read-only. SELECIONADO, ID_PETICAO_MODELO and
    // CRITICA are added without it, because the user or the window writes to them.
    auto campo = [&](const char *nome, QMetaType::Type tipo, const QString &rotulo, bool visivel = true, int largura = 12) {
        TCampo c = NovoCampo(QString::fromLatin1(nome), tipo, rotulo, visivel, 0, largura);
        c.SomenteLeitura = true;
        dados.AdicionarCampo(c);
    };
    TCampo selecionado = NovoCampo(QStringLiteral("SELECIONADO"), QMetaType::Int, QStringLiteral("Selecionado"),
                                   !encerrado, 0, 6);
    dados.AdicionarCampo(selecionado);
    TCampo situacao = NovoCampo(QStringLiteral("STATUS"), QMetaType::Int,
                                encerrado ? QStringLiteral("Situação Execução") : QStringLiteral("Situação"), true, 0, 14);
    situacao.SomenteLeitura = true;
    // A null status shows as blank. Without the test, toInt would turn null into 0 and the row
    // would show the text of status 0.
    situacao.TextoExibicao = [](const QVariant &v) { return v.isNull() ? QString() : TextoStatusProcesso(v.toInt()); };
    dados.AdicionarCampo(situacao);
    campo("ID_PETICAO", QMetaType::Int, QStringLiteral("Petição"), !encerrado, 8);
    campo("ID_PETICAO_LOTE", QMetaType::Int, QStringLiteral("Lote"), true, 6);
    // The model shows its description, and is chosen from the pick list of
    // the active models (ModelosDaLinha).
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_PETICAO_MODELO"), QMetaType::Int, QStringLiteral("Modelo"), true, 0, 24));
    TCampo statusModelo = NovoCampo(QStringLiteral("ID_STATUS_EXECUCAO"), QMetaType::Int,
                                    QStringLiteral("St. Execução Modelo"), !encerrado, 0, 14);
    statusModelo.TextoExibicao = [](const QVariant &v) { return v.isNull() ? QString() : TextoStatusProcesso(v.toInt()); };
    statusModelo.SomenteLeitura = true;
    dados.AdicionarCampo(statusModelo);
    campo("PROTOCOLO", QMetaType::QString, QStringLiteral("Protocolo"));
    campo("PROCESSO", QMetaType::QString, QStringLiteral("Processo"));
    campo("NUMSEQUENCIA", QMetaType::QString, encerrado ? QStringLiteral("N° Sequência") : QStringLiteral("Sequência"));
    campo("PROCESSO_MESTRE", QMetaType::QString, QStringLiteral("Processo Mestre"));
    campo("VL_DEP_JUDICIAIS", QMetaType::Double,
          encerrado ? QStringLiteral("Valor Judicial") : QStringLiteral("Despesas Judiciais"));
    campo("VL_ATUALIZADO", QMetaType::Double, QStringLiteral("Valor Atualizado"));
    campo("TIPO_CARNE", QMetaType::QString, QStringLiteral("Tipo Carne"), !encerrado);
    campo("QTD_ACORDOS", QMetaType::Int, QStringLiteral("Qtd. Acordos"), !encerrado, 6);
    TCampo apensamento = NovoCampo(QStringLiteral("TIPOAPENSAMENTO"), QMetaType::Int, QStringLiteral("Tipo Apensamento"),
                                   true, 0, 10);
    // Unlike the status fields, null is not singled out here: it converts to 0 and shows the text
    // for 0.
    apensamento.TextoExibicao = [](const QVariant &v) { return TextoApensamento(v.toInt()); };
    apensamento.SomenteLeitura = true;
    dados.AdicionarCampo(apensamento);
    campo("PROCESSO_CNJ", QMetaType::QString, QStringLiteral("Processo C.N.J."), true, 20);
    campo("DEVEDOR", QMetaType::QString, QStringLiteral("Devedor"), !encerrado, 30);
    campo("DS_MODELO", QMetaType::QString, QStringLiteral("Descrição do Modelo"), false);
    campo("ID_EXECUCAO", QMetaType::Int, QStringLiteral("Execução"), false);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CRITICA"), QMetaType::Int, QStringLiteral("Crítica"), false));
}

// A colour legend under a grid: each colour with its text and "[x]", which
// hides it. Hidden until its "Legenda" shows it.
QFrame *fpetl_Legenda(QWidget *pai, const char *nome, const QList<std::pair<QColor, QString>> &cores)
{
    auto *painel = new QFrame(pai);
    painel->setObjectName(QString::fromLatin1(nome));
    painel->setFrameShape(QFrame::StyledPanel);
    auto *linha = new QHBoxLayout(painel);
    linha->setContentsMargins(4, 2, 4, 2);
    for (const auto &[cor, texto] : cores) {
        auto *rotulo = new QLabel(texto, painel);
        // The text is fixed to black because the background is set by hand, so the label stays
        // readable whatever text colour the desktop theme uses.
        rotulo->setStyleSheet(QStringLiteral("background: %1; color: black; padding: 2px 6px;").arg(cor.name()));
        linha->addWidget(rotulo);
    }
    auto *fechar = new QPushButton(QStringLiteral("[x]"), painel);
    fechar->setObjectName(QStringLiteral("btnFecharLegenda"));
    fechar->setFlat(true);
    fechar->setToolTip(QStringLiteral("Fechar a legenda"));
    linha->addWidget(fechar);
    linha->addStretch();
    // The button only hides the panel, which stays alive under its page, so the "Legenda" commands
    // can show the same object again.
    QObject::connect(fechar, &QPushButton::clicked, painel, &QWidget::hide);
    painel->hide();
    return painel;
}

// The row colours and the legends take these same constants, so a colour changed here changes in
// both places. The exception is ColorirCritica, which spells out the values of fpetl_CorAnterior
// and fpetl_CorDivergente again and must be changed with them.
const QColor fpetl_CorInativo(0xF7, 0xE1, 0xCE);
const QColor fpetl_CorAtivo(0xD8, 0xE9, 0xD8);
const QColor fpetl_CorFinalizado(0xD9, 0xD9, 0xFD);
const QColor fpetl_CorAnterior(0xD6, 0xD6, 0xFC);
const QColor fpetl_CorDivergente(0xF7, 0xE1, 0xCE);

} // namespace

// Builds the window in an order that matters: the fields of the data sets come first, because the
// pages create grids over them and look columns up by name; the pages come next, because they
// create the buttons; the signals and the two record cycles come last, because their handlers use
// those buttons.
TfrmPeticaoLote::TfrmPeticaoLote(QWidget *pai) : TfrmCicloCadastro(QStringLiteral("Petição em Lote"), pai)
{
    setObjectName(QStringLiteral("frmPeticaoLote"));
    FLotes.DefinirConexao(AliasPadrao);
    auto campo = [](TConjuntoDados &d, const char *nome, QMetaType::Type tipo, const QString &rotulo, bool visivel,
                    int largura) { d.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, rotulo, visivel, 0, largura)); };
    campo(FLotes, "DT_ABERTURA", QMetaType::QDateTime, QStringLiteral("Data Abertura"), true, 14);
    campo(FLotes, "NOME_COMPLETO", QMetaType::QString, QStringLiteral("Usuário"), true, 24);
    campo(FLotes, "ID_PETICAO_LOTE", QMetaType::Int, QStringLiteral("Lote"), true, 6);
    campo(FLotes, "DS_PETICAO_LOTE", QMetaType::QString, QStringLiteral("Descrição"), true, 40);
    TCampo situacao = NovoCampo(QStringLiteral("ST_PETICAO_LOTE"), QMetaType::Int, QStringLiteral("Situação"), true, 0, 10);
    situacao.TextoExibicao = [](const QVariant &v) { return TextoStatusLotePeticao(v.toInt()); };
    FLotes.AdicionarCampo(situacao);

    FPeticoes.DefinirConexao(AliasPadrao);
    // The statement has a LOTE parameter that AbrirPeticoes fills before each opening, so the list
    // is not opened here.
    FPeticoes.DefinirSQL(SqlListaPeticoes());
    fpetl_CamposPeticoes(FPeticoes, false);

    FModelos.DefinirConexao(AliasPadrao);
    TCampo stModelo = NovoCampo(QStringLiteral("ID_STATUS_EXECUCAO"), QMetaType::Int, QStringLiteral("Situação Execução"),
                                true, 0, 14);
    // The status is stored as a number and only its display is translated, so code that reads the
    // field, such as IniciarEdicao, still gets the number.
    stModelo.TextoExibicao = [](const QVariant &v) { return TextoStatusProcesso(v.toInt()); };
    FModelos.AdicionarCampo(stModelo);
    campo(FModelos, "DESCRICAO", QMetaType::QString, QStringLiteral("Relatório"), true, 30);
    campo(FModelos, "DS_MODELO", QMetaType::QString, QStringLiteral("Modelo"), true, 30);
    TCampo stAtivo = NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Situação"), true, 0, 8);
    stAtivo.TextoExibicao = [](const QVariant &v) { return v.toInt() == 1 ? QStringLiteral("Ativo") : QStringLiteral("Inativo"); };
    FModelos.AdicionarCampo(stAtivo);
    campo(FModelos, "ID_PETICAO_MODELO", QMetaType::Int, QStringLiteral("Código"), false, 6);
    campo(FModelos, "ID_RELATORIO", QMetaType::Int, QStringLiteral("Layout"), false, 6);

    lstEtapas = new QListWidget(this);
    lstEtapas->setObjectName(QStringLiteral("lstEtapas"));
    // The position of each entry is its step number: EtapaEscolhida maps 0 to 3 to pages, and
    // LoteMudou enables entries 1 and 2 by position.
    lstEtapas->addItems({QStringLiteral("Cadastrar/Selecionar Lote"), QStringLiteral("Adicionar/Remover"),
                         QStringLiteral("Consultar Lote"), QStringLiteral("Cadastro de Modelo")});
    lstEtapas->setMaximumWidth(190);
    auto *rotuloEtapas = new QLabel(QStringLiteral("Etapas:"), this);

    lblCabecalho = new QLabel(this);
    lblCabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    pgcPaginas = new QStackedWidget(this);
    pgcPaginas->setObjectName(QStringLiteral("pgcPaginas"));
    // The pages must be added in the order of the TPagina values, because those values are used
    // directly as indexes of the stack. A page put in between shifts every page after it.
    pgcPaginas->addWidget(CriarPaginaLotes());
    pgcPaginas->addWidget(CriarPaginaNovoLote());
    pgcPaginas->addWidget(CriarPaginaPeticoes());
    pgcPaginas->addWidget(CriarPaginaEncerrado());
    pgcPaginas->addWidget(CriarPaginaModelos());
    pgcPaginas->addWidget(CriarPaginaCadastroModelo());

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(rotuloEtapas);
    esquerda->addWidget(lstEtapas, 1);
    auto *direita = new QVBoxLayout;
    direita->addWidget(lblCabecalho);
    direita->addWidget(pgcPaginas, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(esquerda);
    layout->addLayout(direita, 1);

    connect(lstEtapas, &QListWidget::currentRowChanged, this, &TfrmPeticaoLote::EtapaEscolhida);
    // Connected after the pages exist, since LoteMudou writes to the header, the lot buttons and
    // the steps list at each change of row.
    connect(&FLotes, &TConjuntoDados::RegistroMudou, this, &TfrmPeticaoLote::LoteMudou);
    PrepararCicloLote();
    PrepararCicloModelo();
    resize(1000, 600);
}

TfrmPeticaoLote::~TfrmPeticaoLote() = default;

// Builds the lot list with its quick filter, its colour legend and the lot buttons. Reading the
// lots is left to FormShow, so nothing is queried while the page is being built.
QWidget *TfrmPeticaoLote::CriarPaginaLotes()
{
    auto *pagina = new QWidget;
    grdLotes = fpetl_Grade(pagina, "grdLotes", FLotes);
    // The colour follows the row's own status, read by row number: 0 is inactive, 1 is active and
    // any other value counts as finished. The current row must not be used here, because the grid
    // paints many rows while the cursor stands on one.
    grdLotes->DefinirCorLinha([this](int linha) {
        switch (fpetl_ValorDaLinha(FLotes, linha, QStringLiteral("ST_PETICAO_LOTE")).toInt()) {
        case 0:
            return fpetl_CorInativo;
        case 1:
            return fpetl_CorAtivo;
        default:
            return fpetl_CorFinalizado;
        }
    });
    acLegendaLotes = new QAction(QStringLiteral("Legenda"), grdLotes);
    acLegendaLotes->setObjectName(QStringLiteral("acLegendaLotes"));
    grdLotes->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdLotes->addAction(acLegendaLotes);
    pnLegendaLotes = fpetl_Legenda(pagina, "pnLegendaLotes",
                                   {{fpetl_CorInativo, QStringLiteral("Lote Inativo")},
                                    {fpetl_CorFinalizado, QStringLiteral("Lote Finalizado")},
                                    {fpetl_CorAtivo, QStringLiteral("Lote Ativo")}});
    connect(acLegendaLotes, &QAction::triggered, pnLegendaLotes, &QWidget::show);
    btnAtivar = fpetl_Botao(pagina, QStringLiteral("&Inativar"), "btnAtivar", 41);
    btnNovo = fpetl_Botao(pagina, QStringLiteral("&Novo"), "btnNovo");
    btnExcluir = fpetl_Botao(pagina, QStringLiteral("&Excluir"), "btnExcluir");
    auto *btnFechar = fpetl_Botao(pagina, QStringLiteral("&Fechar"), "btnFechar", 24);
    chkInativos = new QCheckBox(QStringLiteral("Exibir Inativos"), pagina);
    cbFiltro = new QComboBox(pagina);
    cbFiltro->addItems({QStringLiteral("[Todos]"), QStringLiteral("Nº do Lote"), QStringLiteral("Descricao Lote"),
                        QStringLiteral("Data de Abertura")});
    auto *igual = new QLabel(QStringLiteral("="), pagina);
    edFiltro = new QLineEdit(pagina);
    edFiltro->setObjectName(QStringLiteral("edFiltro"));
    btnFiltrar = fpetl_Botao(pagina, QStringLiteral("OK"), "btnFiltrar");
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Filtro Rápido"), pagina));
    filtro->addWidget(cbFiltro);
    filtro->addWidget(igual);
    filtro->addWidget(edFiltro, 1);
    filtro->addWidget(btnFiltrar);
    filtro->addWidget(chkInativos);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnAtivar, btnNovo, btnExcluir})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(filtro);
    layout->addWidget(grdLotes, 1);
    layout->addWidget(pnLegendaLotes);
    layout->addLayout(botoes);

    auto tipoMudou = [this, igual](int tipo) {
        igual->setVisible(tipo > 0);
        edFiltro->setVisible(tipo > 0);
        edFiltro->clear();
        const TMascaraEdicao mascara = ConverterMascara(tipo == 3 ? QStringLiteral("99/99/9999") : QString());
        edFiltro->setInputMask(mascara.MascaraQt);
        if (tipo > 0)
            edFiltro->setFocus();
    };
    // Run once by hand, because the signal is connected only below and would not report the
    // initial index anyway.
    tipoMudou(0);
    connect(cbFiltro, &QComboBox::currentIndexChanged, this, tipoMudou);
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AplicarFiltro(); }); });
    // Reads the lots again on the lot that was current, so ticking the box does not lose the
    // user's place when that lot is still listed.
    connect(chkInativos, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { AbrirLotes(LoteAtual()); }); });
    connect(btnAtivar, &QPushButton::clicked, this, &TfrmPeticaoLote::AlternarLote);
    connect(btnNovo, &QPushButton::clicked, this, &TfrmPeticaoLote::NovoLote);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmPeticaoLote::ExcluirLote);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    return pagina;
}

// Builds the page that asks for the description of a new lot. Its two buttons only pass through
// the lot cycle; what they do is set in PrepararCicloLote.
QWidget *TfrmPeticaoLote::CriarPaginaNovoLote()
{
    auto *pagina = new QWidget;
    edDescricao = new QLineEdit(pagina);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(150);
    auto *salvar = fpetl_Botao(pagina, QStringLiteral("&Salvar"), "btnSalvarLote");
    auto *cancelar = fpetl_Botao(pagina, QStringLiteral("&Cancelar"), "btnCancelarLote");
    auto *layout = new QGridLayout(pagina);
    layout->addWidget(new QLabel(QStringLiteral("Descrição"), pagina), 0, 0);
    layout->addWidget(edDescricao, 0, 1, 1, 3);
    layout->addWidget(salvar, 1, 2);
    layout->addWidget(cancelar, 1, 3);
    layout->setRowStretch(2, 1);
    connect(salvar, &QPushButton::clicked, this, &TfrmPeticaoLote::SalvarLote);
    connect(cancelar, &QPushButton::clicked, this, &TfrmPeticaoLote::CancelarLote);
    return pagina;
}

QWidget *TfrmPeticaoLote::CriarPaginaPeticoes()
{
    auto *pagina = new QWidget;
    grdPeticoes = fpetl_Grade(pagina, "grdPeticoes", FPeticoes);
    grdPeticoes->DefinirPainelAgrupamento(true);
    // The mark is the column meant for ticking. The wide edit triggers below replace the read-only
    // setting of fpetl_Grade for the whole grid, so what keeps the other cells from being edited
    // is the SomenteLeitura flag of their fields.
    grdPeticoes->DefinirEstiloColuna(QStringLiteral("SELECIONADO"), TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    grdPeticoes->setEditTriggers(QAbstractItemView::AllEditTriggers);
    btnExpandir = new QToolButton(pagina);
    btnExpandir->setText(QStringLiteral("+"));
    btnExpandir->setToolTip(QStringLiteral("Expandir"));
    btnRetrair = new QToolButton(pagina);
    btnRetrair->setText(QStringLiteral("-"));
    btnRetrair->setToolTip(QStringLiteral("Retrair"));
    btnColunas = new QToolButton(pagina);
    btnColunas->setObjectName(QStringLiteral("btnColunas"));
    btnColunas->setText(QStringLiteral("Colunas"));
    btnColunas->setToolTip(QStringLiteral("Escolher as colunas exibidas"));
    connect(btnColunas, &QToolButton::clicked, this,
            [this] { grdPeticoes->MostrarSeletorColunas(btnColunas->mapToGlobal(QPoint(0, btnColunas->height()))); });
    // The model column chooses among the active models; a choice is
    // written at once (ModeloDaLinhaMudou).
    EditoresDaGrade(*grdPeticoes)->DefinirListaPorLinha(QStringLiteral("ID_PETICAO_MODELO"),
                                                       [this](int linha) { return ModelosDaLinha(linha); });
    // Connected to the data set and not to the grid, so it also reports values written by code,
    // such as the marks set by SelecionarTodos. ModeloDaLinhaMudou has to filter out what is not a
    // choice of the user.
    connect(&FPeticoes, &QAbstractItemModel::dataChanged, this, &TfrmPeticaoLote::ModeloDaLinhaMudou);
    chkTodos = new QCheckBox(QStringLiteral("Selecionar Todos"), pagina);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    btnAtribuir = fpetl_Botao(pagina, QStringLiteral("Atribuir &Modelo"), "btnAtribuir");
    cbModelo = new QComboBox(pagina);
    cbModelo->setObjectName(QStringLiteral("cbModelo"));
    cbModelo->setMinimumWidth(200);
    btnImprimirLista = fpetl_Botao(pagina, QStringLiteral("&Imprimir"), "btnImprimirLista", 32);
    btnAdicionar = fpetl_Botao(pagina, QStringLiteral("&Adicionar"), "btnAdicionar");
    btnRemover = fpetl_Botao(pagina, QStringLiteral("&Remover"), "btnRemover");
    btnCriticar = fpetl_Botao(pagina, QStringLiteral("&Criticar"), "btnCriticar", 65);
    auto *btnFechar = fpetl_Botao(pagina, QStringLiteral("&Fechar"), "btnFecharPeticoes", 24);
    lblTotal = new QLabel(pagina);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    btnLegenda = fpetl_Botao(pagina, QStringLiteral("Legenda"), "btnLegenda");
    pnLegendaPeticoes = fpetl_Legenda(pagina, "pnLegendaPeticoes",
                                      {{fpetl_CorDivergente, QStringLiteral("Petição com situação divergente do modelo")},
                                       {fpetl_CorAnterior, QStringLiteral("Petição anterior para o mesmo modelo")}});
    connect(btnLegenda, &QPushButton::clicked, pnLegendaPeticoes, &QWidget::show);

    auto *topo = new QHBoxLayout;
    topo->addWidget(chkTodos);
    topo->addWidget(btnAtribuir);
    topo->addWidget(cbModelo);
    topo->addStretch();
    topo->addWidget(btnExpandir);
    topo->addWidget(btnRetrair);
    topo->addWidget(btnColunas);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnImprimirLista, btnAdicionar, btnRemover, btnCriticar, btnLegenda})
        botoes->addWidget(b);
    botoes->addWidget(lblTotal);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(topo);
    layout->addWidget(grdPeticoes, 1);
    layout->addWidget(pnLegendaPeticoes);
    layout->addLayout(botoes);

    connect(btnExpandir, &QToolButton::clicked, this, [this] { grdPeticoes->ExpandirTudo(); });
    connect(btnRetrair, &QToolButton::clicked, this, [this] { grdPeticoes->RetrairTudo(); });
    connect(grdPeticoes, &TGradeKolt::AgrupamentoMudou, this, &TfrmPeticaoLote::AtualizarAgrupamento);
    // Uses clicked, which Qt emits for the user's click but not for setChecked. The code can
    // therefore correct the box without starting a run over all the rows.
    connect(chkTodos, &QCheckBox::clicked, this, &TfrmPeticaoLote::SelecionarTodos);
    connect(btnAtribuir, &QPushButton::clicked, this, &TfrmPeticaoLote::AtribuirModelo);
    connect(btnImprimirLista, &QPushButton::clicked, this, &TfrmPeticaoLote::ImprimirLista);
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmPeticaoLote::Adicionar);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmPeticaoLote::Remover);
    connect(btnCriticar, &QPushButton::clicked, this, &TfrmPeticaoLote::CriticarOuEncerrar);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    return pagina;
}

// Builds the page of a closed lot: the petition list again, a choice of printer and copies, and a
// menu with the kinds of print. The grid keeps the settings of fpetl_Grade without edit triggers,
// so nothing in a closed lot is edited here.
QWidget *TfrmPeticaoLote::CriarPaginaEncerrado()
{
    auto *pagina = new QWidget;
    grdEncerrado = fpetl_Grade(pagina, "grdEncerrado", FPeticoes);
    // The closed lot shows its own columns of the same list.
    for (const char *campo : {"SELECIONADO", "ID_PETICAO", "ID_STATUS_EXECUCAO", "TIPO_CARNE", "QTD_ACORDOS", "DEVEDOR"})
        grdEncerrado->setColumnHidden(FPeticoes.IndiceCampo(QString::fromLatin1(campo)), true);
    // Needed here too although the grid does not edit: the model column holds a number, and the
    // list for the row supplies the description to show for it.
    EditoresDaGrade(*grdEncerrado)->DefinirListaPorLinha(QStringLiteral("ID_PETICAO_MODELO"),
                                                        [this](int linha) { return ModelosDaLinha(linha); });
    cbImpressora = new QComboBox(pagina);
    cbImpressora->setObjectName(QStringLiteral("cbImpressora"));
    const QList<QPrinterInfo> impressoras = QPrinterInfo::availablePrinters();
    const QString padrao = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo &impressora : impressoras)
        cbImpressora->addItem(impressora.printerName());
    // findText gives -1 when the default printer is not among the entries, and qMax turns that
    // into the first one. With no printers at all the box stays empty and its index stays -1.
    cbImpressora->setCurrentIndex(qMax(0, cbImpressora->findText(padrao)));
    edCopias = new QSpinBox(pagina);
    edCopias->setObjectName(QStringLiteral("edCopias"));
    edCopias->setRange(1, 99);
    edCopias->setValue(1);
    lblTotalEncerrado = new QLabel(pagina);
    btnImprimirEncerrado = fpetl_Botao(pagina, QStringLiteral("&Imprimir"), "btnImprimirEncerrado", 32);
    auto *menu = new QMenu(btnImprimirEncerrado);
    QAction *consulta = menu->addAction(QStringLiteral("Consulta"));
    QAction *visualizar = menu->addAction(QStringLiteral("Modelo - Visualizar impressão"));
    QAction *imprimir = menu->addAction(QStringLiteral("Modelo - Imprimir"));
    QAction *espelho = menu->addAction(QStringLiteral("Espelho do cadastro - Individual"));
    QAction *espelhoTodos = menu->addAction(QStringLiteral("Espelho do cadastro - Todos"));
    btnImprimirEncerrado->setMenu(menu);
    auto *btnFechar = fpetl_Botao(pagina, QStringLiteral("&Fechar"), "btnFecharEncerrado", 24);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Impressora"), pagina));
    botoes->addWidget(cbImpressora, 1);
    botoes->addWidget(new QLabel(QStringLiteral("Cópias"), pagina));
    botoes->addWidget(edCopias);
    botoes->addWidget(lblTotalEncerrado);
    botoes->addStretch();
    botoes->addWidget(btnImprimirEncerrado);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdEncerrado, 1);
    layout->addLayout(botoes);
    connect(consulta, &QAction::triggered, this, [this] {
        ExecutarAcao(this, [this] {
            PrintGrid(*grdEncerrado,
                      QStringLiteral("Lote de Petições ") + FLotes.Valor(QStringLiteral("DS_PETICAO_LOTE")).toString(),
                      QString(), true, 30000);
        });
    });
    connect(visualizar, &QAction::triggered, this, [this] { ImprimirModelos(true); });
    connect(imprimir, &QAction::triggered, this, [this] { ImprimirModelos(false); });
    connect(espelho, &QAction::triggered, this, [this] { ImprimirEspelho(false); });
    connect(espelhoTodos, &QAction::triggered, this, [this] { ImprimirEspelho(true); });
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    return pagina;
}

// Builds the model list. Apart from "Inativar", its buttons get their behaviour in
// PrepararCicloModelo, where they are tied to the model cycle.
QWidget *TfrmPeticaoLote::CriarPaginaModelos()
{
    auto *pagina = new QWidget;
    grdModelos = fpetl_Grade(pagina, "grdModelos", FModelos);
    chkModelosInativos = new QCheckBox(QStringLiteral("Exibir Inativos"), pagina);
    chkModelosInativos->setObjectName(QStringLiteral("chkModelosInativos"));
    btnAtivarModelo = fpetl_Botao(pagina, QStringLiteral("&Inativar"), "btnAtivarModelo", 41);
    btnNovoModelo = fpetl_Botao(pagina, QStringLiteral("&Novo"), "btnNovoModelo");
    btnEditarModelo = fpetl_Botao(pagina, QStringLiteral("&Editar"), "btnEditarModelo");
    btnExcluirModelo = fpetl_Botao(pagina, QStringLiteral("&Excluir"), "btnExcluirModelo");
    btnFecharModelos = fpetl_Botao(pagina, QStringLiteral("&Fechar"), "btnFecharModelos", 24);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(chkModelosInativos);
    for (QPushButton *b : {btnAtivarModelo, btnNovoModelo, btnEditarModelo, btnExcluirModelo})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFecharModelos);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdModelos, 1);
    layout->addLayout(botoes);
    connect(chkModelosInativos, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { AbrirModelos(); }); });
    connect(btnAtivarModelo, &QPushButton::clicked, this, &TfrmPeticaoLote::AlternarModelo);
    connect(btnFecharModelos, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    // The caption of btnAtivarModelo depends on the current model, so the buttons must be
    // refreshed when the row changes and not only when the list is read.
    connect(&FModelos, &TConjuntoDados::RegistroMudou, this, &TfrmPeticaoLote::AtualizarBotoes);
    return pagina;
}

// The model's register: its description, its petition layout and the
// process status it is meant for.
QWidget *TfrmPeticaoLote::CriarPaginaCadastroModelo()
{
    auto *pagina = new QWidget;
    edDescricaoModelo = new QLineEdit(pagina);
    edDescricaoModelo->setObjectName(QStringLiteral("edDescricaoModelo"));
    edDescricaoModelo->setMaxLength(150);
    cbRelatorio = new QComboBox(pagina);
    cbRelatorio->setObjectName(QStringLiteral("cbRelatorio"));
    cbSituacaoModelo = new QComboBox(pagina);
    cbSituacaoModelo->setObjectName(QStringLiteral("cbSituacaoModelo"));
    // The status is stored as the entry's data, and both loading and saving go through that data,
    // so this list could be reordered without changing what is stored.
    for (int situacao = 0; situacao <= 6; ++situacao)
        cbSituacaoModelo->addItem(TextoStatusProcesso(situacao), situacao);
    btnSalvarModelo = fpetl_Botao(pagina, QStringLiteral("&Salvar"), "btnSalvarModelo");
    btnCancelarModelo = fpetl_Botao(pagina, QStringLiteral("&Cancelar"), "btnCancelarModelo");
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Descrição"), edDescricaoModelo);
    campos->addRow(QStringLiteral("Relatório"), cbRelatorio);
    campos->addRow(QStringLiteral("Situação da Processo"), cbSituacaoModelo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvarModelo);
    botoes->addWidget(btnCancelarModelo);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(campos);
    layout->addStretch();
    layout->addLayout(botoes);
    return pagina;
}

// ---- The record cycles

void TfrmPeticaoLote::PrepararCicloLote()
{
    // Whoever opens the window manages its lots.
    FCicloLote.DefinirGerencia(true);
    // The lot cycle calls these steps as the user moves through it. They hold what differs for
    // lots, while NovoLote, SalvarLote and CancelarLote only start the cycle.
    TCicloCadastro::TPassos &passos = FCicloLote.Passos;
    passos.Inserir = [this] {
        edDescricao->clear();
        pgcPaginas->setCurrentIndex(pgNovoLote);
        edDescricao->setFocus();
    };
    // The number returned is kept in FLoteCriado, because the step that follows the saving needs
    // it for the message and for the filter.
    passos.Gravar = [this](TOperacao) { FLoteCriado = TLotesPeticao::Criar(edDescricao->text()); };
    passos.Gravado = [this] {
        Dialogos().Mensagem(fpetl_Atencao, QStringLiteral("Lote de número %1 adicionado!").arg(FLoteCriado),
                            IDialogos::TIcone::Informacao);
        pgcPaginas->setCurrentIndex(pgLotes);
        {
            // With signals blocked, the handler that prepares the filter field does not run for
            // this change, so the lines below must remove the mask and show the field themselves.
            const QSignalBlocker quieto(cbFiltro);
            cbFiltro->setCurrentIndex(int(TFiltroRapidoLote::Numero));
        }
        // The mask goes before the number is written: under a leftover date mask, a lot number
        // such as 57 would be forced into the shape of a date.
        edFiltro->setInputMask(QString());
        edFiltro->setVisible(true);
        edFiltro->setText(QString::number(FLoteCriado));
        // The filter must run before the petitions are opened: it brings the new lot into the
        // list, and AbrirPeticoes asks LoteAtual which lot to read.
        AplicarFiltro();
        MostrarPagina(pgPeticoes);
        AbrirPeticoes();
    };
    passos.Cancelar = [this] {
        edDescricao->clear();
        MostrarPagina(pgLotes);
    };
    passos.Mudou = [this] { btnNovo->setEnabled(FCicloLote.Habilitada(TAcaoCadastro::Novo)); };
}

// Sets up the model cycle: its deletion question, its rights and the rule of each button. Buttons
// bound as Navegando belong to the list and those bound as EmEdicao to the register, so "Salvar"
// and "Cancelar" do not stand beside "Novo" and "Excluir".
void TfrmPeticaoLote::PrepararCicloModelo()
{
    using S = TSituacaoCadastro;
    TituloExclusao = fpetl_Atencao3;
    PerguntaExclusao = QStringLiteral("Deseja Excluir o Modelo Selecionado?");
    Ciclo().DefinirGerencia(true);
    // "Ativar" is not one of the standard actions, so its rule is given here: browsing, with
    // management rights and at least one model listed. The empty-list part relies on AbrirModelos
    // reporting the count after each reading.
    Ciclo().DefinirAcao(QStringLiteral("Ativar"),
                        [](const S &s) { return s.Navegando() && s.Gerencia && !s.ListaVazia; });
    LigarBotao(btnAtivarModelo, QStringLiteral("Ativar"), TVisivel::Navegando);
    LigarBotao(btnNovoModelo, TAcaoCadastro::Novo, TVisivel::Navegando);
    LigarBotao(btnEditarModelo, TAcaoCadastro::Editar, TVisivel::Navegando);
    LigarBotao(btnExcluirModelo, TAcaoCadastro::Excluir, TVisivel::Navegando);
    LigarBotao(btnFecharModelos, TAcaoCadastro::Fechar, TVisivel::Navegando);
    LigarBotao(btnSalvarModelo, TAcaoCadastro::Salvar, TVisivel::EmEdicao);
    LigarBotao(btnCancelarModelo, TAcaoCadastro::Cancelar, TVisivel::EmEdicao);
    AtualizarBotoes();
}

// The layouts are read again each time the register shows.
void TfrmPeticaoLote::CarregarLayouts()
{
    cbRelatorio->clear();
    // The blank first entry carries 0, which stands for no layout. GravarRegistro reads the
    // entry's data, so leaving it chosen saves 0 as the layout.
    cbRelatorio->addItem(QString(), 0);
    for (const auto &[layout, descricao] : TModelosPeticao::Layouts())
        cbRelatorio->addItem(descricao, layout);
}

// Opens the register for a new model. The layouts must be loaded before an entry is chosen, since
// loading clears the box.
void TfrmPeticaoLote::IniciarInsercao()
{
    CarregarLayouts();
    edDescricaoModelo->clear();
    cbRelatorio->setCurrentIndex(0);
    pgcPaginas->setCurrentIndex(pgCadastroModelo);
    edDescricaoModelo->setFocus();
}

// An edit shows the model as stored, its status included, so that saving
// another field keeps the status the model has.
void TfrmPeticaoLote::IniciarEdicao()
{
    CarregarLayouts();
    edDescricaoModelo->setText(FModelos.Valor(QStringLiteral("DS_MODELO")).toString());
    // findData gives -1 when the stored layout is no longer offered; qMax then falls back to entry
    // 0, the blank one. A stored layout 0 finds that same entry.
    cbRelatorio->setCurrentIndex(qMax(0, cbRelatorio->findData(FModelos.Valor(QStringLiteral("ID_RELATORIO")).toInt())));
    cbSituacaoModelo->setCurrentIndex(
        qMax(0, cbSituacaoModelo->findData(FModelos.Valor(QStringLiteral("ID_STATUS_EXECUCAO")).toInt())));
    pgcPaginas->setCurrentIndex(pgCadastroModelo);
    edDescricaoModelo->setFocus();
}

// Gathers the register into one model and saves it. An insertion sends 0 as the key, while an edit
// takes the key from the current row of FModelos, so the list must stay on the edited model while
// the register is open. The returned key is kept for RegistroGravado.
void TfrmPeticaoLote::GravarRegistro(TOperacao operacao)
{
    TModeloPeticao modelo;
    modelo.Modelo = operacao == opInserir ? 0 : FModelos.Valor(QStringLiteral("ID_PETICAO_MODELO")).toInt();
    modelo.Descricao = edDescricaoModelo->text().trimmed();
    modelo.Relatorio = cbRelatorio->currentData().toInt();
    modelo.StatusExecucao = cbSituacaoModelo->currentData().toInt();
    FModeloGravado = TModelosPeticao::Salvar(modelo);
}

// Returns to the list and reads it again before looking for the saved key, because a new model is
// not in the old list. The active models are reloaded as well, since the petition page offers them
// by description.
void TfrmPeticaoLote::RegistroGravado()
{
    pgcPaginas->setCurrentIndex(pgModelos);
    AbrirModelos();
    FModelos.Localizar(QStringLiteral("ID_PETICAO_MODELO"), FModeloGravado);
    CarregarModelosAtivos();
}

// Only the page changes: nothing was written, so the list is still valid and stays on the same
// model. The fields keep their text until the next opening of the register sets them.
void TfrmPeticaoLote::EdicaoCancelada()
{
    pgcPaginas->setCurrentIndex(pgModelos);
}

// The key is read from the current row before the list is reloaded. CarregarModelosAtivos follows
// so that the petition page stops offering the deleted model.
void TfrmPeticaoLote::ExcluirRegistro()
{
    TModelosPeticao::Excluir(FModelos.Valor(QStringLiteral("ID_PETICAO_MODELO")).toInt());
    AbrirModelos();
    CarregarModelosAtivos();
}

// What the cycle's rules do not draw: the inactive filter while browsing
// and the text of "Inativar" / "Ativar" for the current model.
void TfrmPeticaoLote::EstadoMudou()
{
    chkModelosInativos->setVisible(Ciclo().Navegando());
    // The open state and the count are tested before the value is read, because this can run
    // before the first reading of the models. An empty list shows "&Inativar", the same caption an
    // active model gives.
    const bool ativo = FModelos.Ativo() && FModelos.Quantidade() > 0 && FModelos.Valor(QStringLiteral("STATUS")).toInt() == 1;
    btnAtivarModelo->setText(ativo || FModelos.Quantidade() == 0 ? QStringLiteral("&Inativar") : QStringLiteral("&Ativar"));
    ImgBotao(btnAtivarModelo, ativo || FModelos.Quantidade() == 0 ? 41 : 4);
}

void TfrmPeticaoLote::NovoModelo()
{
    CicloNovo();
}

void TfrmPeticaoLote::EditarModelo()
{
    CicloEditar();
}

void TfrmPeticaoLote::SalvarModelo()
{
    CicloSalvar();
}

void TfrmPeticaoLote::CancelarModelo()
{
    CicloCancelar();
}

// Saves whichever record is being edited. The lot cycle is asked first, and with neither cycle in
// edit nothing happens.
void TfrmPeticaoLote::SalvarAlteracoes()
{
    if (FCicloLote.EmEdicao())
        SalvarLote();
    else if (Ciclo().EmEdicao())
        SalvarModelo();
}

// Counterpart of SalvarAlteracoes, with the same choice between the two cycles. Each cancel path
// also returns to its own list page.
void TfrmPeticaoLote::DescartarAlteracoes()
{
    if (FCicloLote.EmEdicao())
        CancelarLote();
    else if (Ciclo().EmEdicao())
        CancelarModelo();
}

// Reads lots and models when the window shows and then goes to the lot page. The base class runs
// first, and MostrarPagina stands outside the action, after both lists have been requested.
void TfrmPeticaoLote::FormShow()
{
    TfrmCicloCadastro::FormShow();
    ExecutarAcao(this, [this] {
        AbrirLotes();
        AbrirModelos();
    });
    MostrarPagina(pgLotes);
}

// True while either cycle edits. A new operation that leaves the page should ask this and not only
// Ciclo(), which knows about models but not about lots.
bool TfrmPeticaoLote::Editando() const
{
    return FCicloLote.EmEdicao() || Ciclo().EmEdicao();
}

// Gives the key of the current lot, or 0 when the list is closed, empty or without a current row.
// Callers test for a value above 0, so 0 must not be taken for a lot.
int TfrmPeticaoLote::LoteAtual() const
{
    if (!FLotes.Ativo() || FLotes.Quantidade() == 0 || FLotes.Linha() < 0)
        return 0;
    return FLotes.Valor(QStringLiteral("ID_PETICAO_LOTE")).toInt();
}

void TfrmPeticaoLote::MostrarPagina(TPagina pagina)
{
    pgcPaginas->setCurrentIndex(pagina);
    // Setting the row would otherwise call EtapaEscolhida, which calls this method again and may
    // open the petitions a second time.
    const QSignalBlocker quieto(lstEtapas);
    lstEtapas->setCurrentRow(EtapaDaPagina(pagina));
    ColorirCritica(false);
    const QSignalBlocker quietoTodos(chkTodos);
    chkTodos->setChecked(false);
}

// Maps a page to its step. Several pages share one: the model list and its register are both step
// 3, and the page for a new lot falls under the default, step 0, with the lot list.
int TfrmPeticaoLote::EtapaDaPagina(int pagina) const
{
    switch (pagina) {
    case pgPeticoes:
        return 1;
    case pgEncerrado:
        return 2;
    case pgModelos:
    case pgCadastroModelo:
        return 3;
    default:
        return 0;
    }
}

void TfrmPeticaoLote::EtapaEscolhida(int etapa)
{
    // Without a current lot the status is -1, which matches neither 1 nor 2, so both petition
    // steps are refused below.
    const int status = LoteAtual() > 0 ? FLotes.Valor(QStringLiteral("ST_PETICAO_LOTE")).toInt() : -1;
    // While a record is edited, and for a step the lot does not allow, the
    // current step stays.
    if (Editando() || (etapa == 1 && status != 1) || (etapa == 2 && status != 2)) {
        // Moves the highlight back to the step of the page still showing. For example, choosing
        // step 1 for a lot with status 2 while the lots are displayed returns the highlight to
        // step 0. The blocker keeps this correction from arriving as another choice.
        const QSignalBlocker quieto(lstEtapas);
        lstEtapas->setCurrentRow(EtapaDaPagina(pgcPaginas->currentIndex()));
        return;
    }
    // Indexed by step number, so the order must match the entries of lstEtapas. The range test
    // also catches -1, which the list sends when it has no current row.
    static const TPagina paginas[] = {pgLotes, pgPeticoes, pgEncerrado, pgModelos};
    if (etapa < 0 || etapa > 3)
        return;
    MostrarPagina(paginas[etapa]);
    if (etapa == 1 || etapa == 2)
        ExecutarAcao(this, [this] { AbrirPeticoes(); });
}

// Reads the lots again with the applied filter, standing on the lot asked
// for (or the current one) when it is listed.
void TfrmPeticaoLote::AbrirLotes(int posicionar)
{
    // Taken before the data set closes, because LoteAtual gives 0 for a closed list and the
    // position would be lost.
    const int lote = posicionar > 0 ? posicionar : LoteAtual();
    FLotes.Fechar();
    // Filter text and status condition go in through one call of arg with two values, which
    // replaces both places in a single pass; a percent sign inside the filter text is then not
    // taken for a placeholder. The box unticked leaves out status 0, the inactive lots.
    FLotes.DefinirSQL(QStringLiteral("select P.ID_PETICAO_LOTE, P.DT_ABERTURA, P.ST_PETICAO_LOTE, P.ID_USUARIO, "
                                     "P.DS_PETICAO_LOTE, U.NOME_COMPLETO from KOLT_PETICAO_LOTE P "
                                     "left join UVE_USUARIOS U on (U.CODIGO_USUARIO = P.ID_USUARIO) "
                                     "where (%1) and (%2) order by P.ID_PETICAO_LOTE")
                          .arg(FFiltro.Texto, chkInativos->isChecked() ? QStringLiteral("0=0")
                                                                       : QStringLiteral("P.ST_PETICAO_LOTE > 0")));
    // The values typed by the user travel as parameters and not inside the statement. They are set
    // after DefinirSQL, since they belong to the statement just given.
    for (const auto &valor : FFiltro.Valores)
        FLotes.DefinirParametro(valor.first, valor.second);
    FLotes.Abrir();
    // A lot that the filter or the status condition now leaves out is simply not found, as happens
    // after inactivating a lot while "Exibir Inativos" is unticked.
    if (lote > 0)
        FLotes.Localizar(QStringLiteral("ID_PETICAO_LOTE"), lote);
    // Called directly so that header, buttons and steps match the new list even when it is empty
    // and there is no row to move to.
    LoteMudou();
}

void TfrmPeticaoLote::AplicarFiltro()
{
    try {
        // FFiltro changes only if the text is accepted. A refusal leaves by the exception before
        // the assignment, so later readings of the lots go on with the last valid filter.
        FFiltro = FiltroRapidoLotes(TFiltroRapidoLote(cbFiltro->currentIndex()), edFiltro->text());
    } catch (const ERecusa &) {
        // Worded and told here, back on the field: the callers (the button,
        // the display of a new lot) go on with the lots they have.
        Dialogos().Mensagem(QStringLiteral("Filtro Inválido"), QStringLiteral("Filtro Inválido"), IDialogos::TIcone::Aviso);
        edFiltro->setFocus();
        return;
    }
    AbrirLotes();
}

// Brings the header, the lot buttons and the petition steps into line with the current lot. It
// runs at each change of row and after each reading of the lots, and copes with having no lot,
// which shows as an empty header and disabled buttons.
void TfrmPeticaoLote::LoteMudou()
{
    const int lote = LoteAtual();
    const int status = lote > 0 ? FLotes.Valor(QStringLiteral("ST_PETICAO_LOTE")).toInt() : -1;
    // The description and the status text are given in one call on purpose. In separate calls, a
    // description containing "%3" would have that part replaced by the status text.
    lblCabecalho->setText(lote > 0 ? QStringLiteral("Nº Lote: %1 - Descrição: %2 - Situação: %3")
                                         .arg(lote)
                                         .arg(FLotes.Valor(QStringLiteral("DS_PETICAO_LOTE")).toString(),
                                              TextoStatusLotePeticao(status))
                                   : QString());
    // Only status 0 and 1 can be switched or deleted; from 2 on the lot is finished. The test on
    // lote is also needed, because the -1 used for no lot is below 2 as well.
    btnAtivar->setEnabled(lote > 0 && status < 2);
    btnAtivar->setText(status == 0 ? QStringLiteral("&Ativar") : QStringLiteral("&Inativar"));
    ImgBotao(btnAtivar, status == 0 ? 4 : 41);
    btnExcluir->setEnabled(lote > 0 && status < 2);
    // Step 1 is open for an active lot and step 2 for a finished one, so at most one of them is
    // enabled. Only the enabled bit is changed and the item's other flags are kept. EtapaEscolhida
    // applies the same rule to any choice that still arrives.
    if (QListWidgetItem *item = lstEtapas->item(1))
        item->setFlags(status == 1 ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    if (QListWidgetItem *item = lstEtapas->item(2))
        item->setFlags(status == 2 ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
}

void TfrmPeticaoLote::NovoLote()
{
    ExecutarAcao(this, [this] { FCicloLote.Novo(); });
}

void TfrmPeticaoLote::SalvarLote()
{
    ExecutarAcao(this, [this] { FCicloLote.Salvar(); });
}

void TfrmPeticaoLote::CancelarLote()
{
    ExecutarAcao(this, [this] { FCicloLote.Cancelar(); });
}

// Asks with the verb that fits the current status, then switches the lot and reads the list again
// on it. The key is captured by value, so the reading does not depend on where the cursor is
// afterwards.
void TfrmPeticaoLote::AlternarLote()
{
    const int lote = LoteAtual();
    if (lote <= 0)
        return;
    const bool ativo = FLotes.Valor(QStringLiteral("ST_PETICAO_LOTE")).toInt() == 1;
    if (!Dialogos().Pergunta(fpetl_Atencao, QStringLiteral("Deseja %1 o Lote selecionado?")
                                                .arg(ativo ? QStringLiteral("Inativar") : QStringLiteral("Ativar"))))
        return;
    ExecutarAcao(this, [this, lote] {
        TLotesPeticao::AlternarAtivacao(lote);
        AbrirLotes(lote);
    });
}

// Deletes the current lot only if it has no petitions. The count comes before the question, so the
// user is not asked to confirm something that will be refused.
void TfrmPeticaoLote::ExcluirLote()
{
    const int lote = LoteAtual();
    if (lote <= 0)
        return;
    ExecutarAcao(this, [this, lote] {
        if (TPeticoesLote::Quantidade(lote) > 0) {
            Dialogos().Mensagem(fpetl_Atencao3, TLotesPeticao::MensagemComPeticoes, IDialogos::TIcone::Erro);
            return;
        }
        if (!Dialogos().Pergunta(fpetl_Atencao3, QStringLiteral("Deseja Excluir o Lote Selecionado?")))
            return;
        // The row number is remembered because the lot's key will no longer be found. After
        // deleting the last of 5 rows, row 4, there are 4 left and qMin(4, 3) stands on row 3;
        // deleting row 1 stays on row 1, where the next lot has moved up.
        const int linha = FLotes.Linha();
        TLotesPeticao::Excluir(lote);
        AbrirLotes();
        if (FLotes.Quantidade() > 0)
            FLotes.IrPara(qMin(linha, FLotes.Quantidade() - 1));
    });
}

// Fills the two places that offer active models: the box beside "Atribuir Modelo" and the list
// used by the grid's model column. They are filled in the same loop so that both offer the same
// models; the box adds the layout's description, the grid shows only the model's.
void TfrmPeticaoLote::CarregarModelosAtivos()
{
    cbModelo->clear();
    FModelosAtivos.clear();
    for (const TModeloPeticao &modelo : TModelosPeticao::Ativos()) {
        cbModelo->addItem(modelo.DescricaoRelatorio.isEmpty()
                              ? modelo.Descricao
                              : QStringLiteral("%1 - %2").arg(modelo.Descricao, modelo.DescricaoRelatorio),
                          modelo.Modelo);
        FModelosAtivos.append({modelo.Modelo, modelo.Descricao});
    }
}

// Gives the models a row may show: the active ones and, if it is not among them, the row's own.
// Without that extra entry, a petition whose model was inactivated would have no description for
// its number. The list is a copy, so the added entry does not reach other rows.
QList<TItemLista> TfrmPeticaoLote::ModelosDaLinha(int linha) const
{
    QList<TItemLista> itens = FModelosAtivos;
    const QVariant proprio = fpetl_ValorDaLinha(FPeticoes, linha, QStringLiteral("ID_PETICAO_MODELO"));
    if (proprio.isNull())
        return itens;
    for (const TItemLista &item : itens)
        if (item.Codigo.toInt() == proprio.toInt())
            return itens;
    // The description comes from the row's hidden DS_MODELO column, since the list of active
    // models does not have it.
    itens.append({proprio.toInt(), fpetl_ValorDaLinha(FPeticoes, linha, QStringLiteral("DS_MODELO")).toString()});
    return itens;
}

// A model chosen in a row's cell is written at once and the list read
// again; a selection mark taken off unticks "Selecionar Todos" without
// running it. Only a change of that one cell counts (a row written whole
// reports all of its cells). The writing waits for the grid to close its
// editor.
void TfrmPeticaoLote::ModeloDaLinhaMudou(const QModelIndex &inicio, const QModelIndex &fim)
{
    // The two ends are equal only when a single cell changed; a row or a block reported at once
    // ends here.
    if (inicio != fim)
        return;
    if (inicio.column() == FPeticoes.IndiceCampo(QStringLiteral("SELECIONADO")) &&
        inicio.data(Qt::EditRole).toInt() == 0) {
        const QSignalBlocker quieto(chkTodos);
        chkTodos->setChecked(false);
    }
    if (inicio.column() != FPeticoes.IndiceCampo(QStringLiteral("ID_PETICAO_MODELO")))
        return;
    // Both numbers are read now and captured by value. By the time the timer fires the list may
    // have been read again, and a model index or row number kept until then could point to another
    // petition.
    const int peticao = fpetl_ValorDaLinha(FPeticoes, inicio.row(), QStringLiteral("ID_PETICAO")).toInt();
    const int modelo = fpetl_ValorDaLinha(FPeticoes, inicio.row(), QStringLiteral("ID_PETICAO_MODELO")).toInt();
    // A zero timer runs once control is back in the event loop, after the editor that caused the
    // change has finished. AbrirPeticoes closes the data set, which must not happen under an open
    // editor. The reading is an action of its own, so the grid ends up showing the models as
    // stored.
    QTimer::singleShot(0, this, [this, peticao, modelo] {
        ColorirCritica(false);
        ExecutarAcao(this, [this, peticao, modelo] { TPeticoesLote::AtribuirModelo(LoteAtual(), {peticao}, modelo); });
        ExecutarAcao(this, [this] { AbrirPeticoes(); });
    });
}

// Reads the petitions of the current lot and resets all that depends on them: the active models,
// the enabled buttons, the critique, the totals and the group buttons. Both petition pages use it,
// as they share the data set. Marks and critique results not stored with the petitions are lost,
// so marks must be collected before calling it.
void TfrmPeticaoLote::AbrirPeticoes()
{
    FPeticoes.Fechar();
    FPeticoes.DefinirParametro(QStringLiteral("LOTE"), LoteAtual());
    FPeticoes.Abrir();
    CarregarModelosAtivos();
    const bool tem = FPeticoes.Quantidade() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{btnAtribuir, btnRemover, btnCriticar, chkTodos, cbModelo})
        w->setEnabled(tem);
    // Narrows what the loop has just set: the model box also needs a model to offer.
    // AtribuirModelo tests this same state before it writes.
    cbModelo->setEnabled(tem && cbModelo->count() > 0);
    // The caption doubles as state: "&Encerrar" lets CriticarOuEncerrar close the lot. Putting
    // "&Criticar" back at each reading means that a petition added, removed or given another model
    // demands a new critique before closing.
    btnCriticar->setText(QStringLiteral("&Criticar"));
    ImgBotao(btnCriticar, 65);
    ColorirCritica(false);
    const QString total = QStringLiteral("Total de Petições Adicionadas: %1").arg(FPeticoes.Quantidade());
    lblTotal->setText(total);
    lblTotalEncerrado->setText(total);
    AtualizarAgrupamento();
}

// Expanding and collapsing make sense only with groups on screen, so the buttons show while the
// grid is grouped and has rows. It is called when the grouping changes and after each reading,
// because either can alter the answer.
void TfrmPeticaoLote::AtualizarAgrupamento()
{
    const bool ver = grdPeticoes->Agrupada() && FPeticoes.Quantidade() > 0;
    btnExpandir->setVisible(ver);
    btnRetrair->setVisible(ver);
}

// Only rows at the detail level take the critique's colours: the grid
// leaves group rows alone.
void TfrmPeticaoLote::ColorirCritica(bool colorir)
{
    FCriticaVisivel = colorir;
    // Removing the rule does not repaint by itself, so the viewport is updated by hand; without it
    // the old colours could remain until the next repaint.
    if (!colorir) {
        grdPeticoes->DefinirCorLinha(nullptr);
        grdPeticoes->viewport()->update();
        return;
    }
    grdPeticoes->DefinirCorLinha([this](int linha) {
        // Value 1 takes the legend's colour for an earlier petition of the same model and 2 the
        // one for a status that differs from the model's. Any other value gives an invalid QColor,
        // which leaves the row without a colour.
        switch (fpetl_ValorDaLinha(FPeticoes, linha, QStringLiteral("CRITICA")).toInt()) {
        case 1:
            return QColor(0xD6, 0xD6, 0xFC);
        case 2:
            return QColor(0xF7, 0xE1, 0xCE);
        default:
            return QColor();
        }
    });
    grdPeticoes->viewport()->update();
}

// Collects the keys of the marked petitions by walking the data set from top to bottom, and then
// returns the cursor to the row it was on. With nothing marked the list is empty, and the callers
// decide what that means.
QList<int> TfrmPeticaoLote::Marcadas()
{
    QList<int> peticoes;
    const int atual = FPeticoes.Linha();
    for (int linha = 0; linha < FPeticoes.Quantidade(); ++linha) {
        FPeticoes.IrPara(linha);
        if (FPeticoes.Valor(QStringLiteral("SELECIONADO")).toInt() != 0)
            peticoes.append(FPeticoes.Valor(QStringLiteral("ID_PETICAO")).toInt());
    }
    if (atual >= 0 && atual < FPeticoes.Quantidade())
        FPeticoes.IrPara(atual);
    return peticoes;
}

void TfrmPeticaoLote::SelecionarTodos(bool marcar)
{
    ExecutarAcao(this, [this, marcar] {
        TControleProgressoJanela progresso(this, QStringLiteral("Petição em Lote"), fpetl_PerguntaParada);
        const int total = FPeticoes.Quantidade();
        progresso.InitProgress(total, marcar ? QStringLiteral("Selecionando") : QStringLiteral("Deselecionando"), false);
        for (int linha = 0; linha < total; ++linha) {
            // Tested before each row is written. The progress window is closed first, as the way
            // back below runs to the end and cannot be stopped.
            if (progresso.ParadaSolicitada()) {
                progresso.EndProgress();
                const QSignalBlocker quieto(chkTodos);
                chkTodos->setChecked(!marcar);
                for (int l = 0; l < total; ++l) {
                    FPeticoes.IrPara(l);
                    FPeticoes.Editar();
                    FPeticoes.DefinirValor(QStringLiteral("SELECIONADO"), marcar ? 0 : 1);
                    FPeticoes.Gravar();
                }
                return;
            }
            FPeticoes.IrPara(linha);
            // Each value is written between Editar and Gravar, row by row, and the cursor has to
            // stand on the row beforehand because DefinirValor acts on the current one.
            FPeticoes.Editar();
            FPeticoes.DefinirValor(QStringLiteral("SELECIONADO"), marcar ? 1 : 0);
            FPeticoes.Gravar();
            progresso.UpdateProgress(QStringLiteral(" o Processo %1\n(%2/%3)")
                                         .arg(FPeticoes.Valor(QStringLiteral("PROCESSO")).toString())
                                         .arg(linha + 1)
                                         .arg(total));
        }
        progresso.EndProgress();
    });
}

// Gives the model chosen in the box to the marked petitions, or to all of them if the user agrees
// when none is marked. Old critique colours go first, since a new model makes them out of date.
void TfrmPeticaoLote::AtribuirModelo()
{
    ColorirCritica(false);
    ExecutarAcao(this, [this] {
        if (!cbModelo->isEnabled() || cbModelo->count() == 0) {
            Dialogos().Mensagem(fpetl_Atencao, QStringLiteral("Não existe nenhum modelo para ser atribuído"),
                                IDialogos::TIcone::Aviso);
            return;
        }
        QList<int> peticoes = Marcadas();
        if (peticoes.isEmpty()) {
            if (!Dialogos().Pergunta(QStringLiteral("Aviso"),
                                     QStringLiteral("Para atribuir um modelo de Petição é necessário selecionar ao menos "
                                                    "um registro.\rDeseja selecionar todos os registro agora?")))
                return;
            SelecionarTodos(true);
            // The marks are collected again, because the first list was taken before
            // SelecionarTodos set them, and a stopped run takes them back.
            peticoes = Marcadas();
        }
        TPeticoesLote::AtribuirModelo(LoteAtual(), peticoes, cbModelo->currentData().toInt());
        AbrirPeticoes();
        // The reloaded list starts a new selection, so the box is unticked to match it.
        const QSignalBlocker quieto(chkTodos);
        chkTodos->setChecked(false);
    });
}

// Removes the marked petitions from the current lot after a confirmation; a refusal is
// acknowledged and changes nothing. The outcome is told by the number of petitions removed, so the
// request to select at least one appears after the run and not before it.
void TfrmPeticaoLote::Remover()
{
    ColorirCritica(false);
    if (!Dialogos().Pergunta(fpetl_Atencao3, QStringLiteral("Deseja remover todas as Inscrições Selecionadas do Lote?"))) {
        Dialogos().Mensagem(fpetl_Atencao3, QStringLiteral("Processo Cancelado pelo Usuário"), IDialogos::TIcone::Informacao);
        return;
    }
    ExecutarAcao(this, [this] {
        // The marks exist in the grid's data set, while Remover wants complete TPeticao records.
        // The petitions are therefore listed afresh and only those whose key is marked are kept.
        QList<TPeticao> peticoes;
        for (const TPeticao &p : TPeticoesLote::Listar(LoteAtual()))
            if (Marcadas().contains(p.Peticao))
                peticoes.append(p);
        TControleProgressoJanela progresso(this, QStringLiteral("Petição em Lote"), fpetl_PerguntaParada);
        const TResultadoLote resultado = TPeticoesLote::Remover(LoteAtual(), peticoes, &progresso);
        // Comes before the test for an interruption, so petitions already removed when the user
        // stopped also leave the grid. Marcadas has to be used before this point, as the reading
        // replaces the marked rows.
        AbrirPeticoes();
        if (resultado.Interrompido)
            return;
        if (resultado.Concluidos > 0)
            Dialogos().Mensagem(fpetl_Atencao3, QStringLiteral("Processo Concluido com sucesso"), IDialogos::TIcone::Informacao);
        else
            Dialogos().Mensagem(fpetl_Atencao3, QStringLiteral("Selecione ao menos uma Inscrição para ser removida"),
                                IDialogos::TIcone::Erro);
    });
}

// One button with two roles. First it critiques the lot and colours the rows; if the critique
// approves, its caption becomes "&Encerrar" and the next click closes the lot. The caption is the
// only record of the approval, so changing it elsewhere also changes what the button does.
void TfrmPeticaoLote::CriticarOuEncerrar()
{
    ExecutarAcao(this, [this] {
        const int lote = LoteAtual();
        if (btnCriticar->text() == QStringLiteral("&Encerrar")) {
            TLotesPeticao::Encerrar(lote);
            Dialogos().Mensagem(fpetl_Atencao3, QStringLiteral("Lote de Petições Encerrada"), IDialogos::TIcone::Informacao);
            // The lot is read again so that its new status reaches the header and the steps: with
            // status 2, step 1 is disabled and step 2 opens. The lot page is shown since the page
            // of the open lot no longer applies.
            AbrirLotes(lote);
            MostrarPagina(pgLotes);
            return;
        }
        // The result maps a petition's key to its critique. A key missing from it gives 0 through
        // QHash::value, so a petition without remarks gets 0 and no colour.
        const QHash<int, int> critica = TPeticoesLote::Criticar(lote);
        for (int linha = 0; linha < FPeticoes.Quantidade(); ++linha) {
            FPeticoes.IrPara(linha);
            FPeticoes.Editar();
            FPeticoes.DefinirValor(QStringLiteral("CRITICA"),
                                   critica.value(FPeticoes.Valor(QStringLiteral("ID_PETICAO")).toInt()));
            FPeticoes.Gravar();
        }
        // The colours are switched on only after all rows have their value, because the colour
        // rule reads CRITICA from the rows.
        ColorirCritica(true);
        // An empty critique does not count as approval here, so "&Encerrar" is not offered on the
        // strength of a critique that covered no petition.
        if (TPeticoesLote::Aprovada(critica) && !critica.isEmpty()) {
            btnCriticar->setText(QStringLiteral("&Encerrar"));
            ImgBotao(btnCriticar, 34);
        }
    });
}

void TfrmPeticaoLote::ImprimirLista()
{
    ExecutarAcao(this, [this] {
        if (FPeticoes.Quantidade() == 0) {
            Dialogos().Mensagem(fpetl_Atencao, QStringLiteral("Não há petições adicionadas para impressão!"),
                                IDialogos::TIcone::Aviso);
            return;
        }
        const QString descricao = FLotes.Valor(QStringLiteral("DS_PETICAO_LOTE")).toString().trimmed();
        // Lot 12 with the description "Julho" gives "12 - Julho"; a blank description gives just
        // "12", without a loose dash. The same text goes into the print title and the audit entry,
        // so the two can be matched.
        const QString sufixo =
            QString::number(LoteAtual()) + (descricao.isEmpty() ? QString() : QStringLiteral(" - ") + descricao);
        PrintGrid(*grdPeticoes, QStringLiteral("Listagem de Petições adicionadas ao lote ") + sufixo, QString(), true,
                  30000);
        AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERA_PETLO"),
                                QStringLiteral("Imprimiu a listagem de petições adicionadas ao lote ") + sufixo);
    });
}

// Prints the petitions of the closed lot with the layouts of their models. A preview passes the
// current petition's key, while printing passes 0 in its place. The callback receives each layout
// with its data and sends it to the screen or to the printer.
void TfrmPeticaoLote::ImprimirModelos(bool visualizar)
{
    ExecutarAcao(this, [this, visualizar] {
        const int peticao = visualizar ? FPeticoes.Valor(QStringLiteral("ID_PETICAO")).toInt() : 0;
        // The printer is passed as its position in the box, which was filled in the order of
        // QPrinterInfo::availablePrinters, so sorting the box would choose another device. The
        // preview ignores both choices and uses -1 and one copy.
        const int impressora = cbImpressora->currentIndex();
        const int copias = edCopias->value();
        TPeticoesLote::Imprimir(LoteAtual(), peticao, [&](int layout, TConjuntoDados &linha) {
            if (visualizar)
                ImprimeRel(layout, linha, mdVisualizar, 0, -1, 1);
            else
                ImprimeRel(layout, linha, mdImprimir, 0, impressora, copias);
        });
    });
}

// The record sheets of the debts of the current row's process, or of every
// listed petition's process.
void TfrmPeticaoLote::ImprimirEspelho(bool todos)
{
    if (FPeticoes.Quantidade() == 0)
        return;
    ExecutarAcao(this, [this, todos] {
        QStringList condicoes;
        // The same loop serves both cases: for all petitions it runs from row 0 to the last, and
        // for one its start and end are the current row. Two listed processes 5 and 9 give
        // "(ID_EXECUCAO = 5) or (ID_EXECUCAO = 9)". Reading by row number keeps the cursor still.
        for (int linha = todos ? 0 : FPeticoes.Linha(); linha <= (todos ? FPeticoes.Quantidade() - 1 : FPeticoes.Linha());
             ++linha)
            condicoes.append(QStringLiteral("(ID_EXECUCAO = %1)")
                                 .arg(fpetl_ValorDaLinha(FPeticoes, linha, QStringLiteral("ID_EXECUCAO")).toInt()));
        auto ficha = TF_Imprime_Dic::CriaDaTabela(this, QStringLiteral("KOLT_LDivida"),
                                                  QStringLiteral("Cadastro de Divida Ativa"), QString(),
                                                  condicoes.join(QStringLiteral(" or ")), QString());
        // CriaDaTabela can hand back nothing, so the sheet is opened only if it exists.
        if (ficha)
            ficha->exec();
    });
}

// Reads the models again, with the inactive ones only if the box is ticked. The left join keeps a
// model whose layout does not exist, such as one saved with layout 0; its report description is
// then null.
void TfrmPeticaoLote::AbrirModelos()
{
    FModelos.Fechar();
    FModelos.DefinirSQL(QStringLiteral("select M.ID_PETICAO_MODELO, M.ID_STATUS_EXECUCAO, M.ID_RELATORIO, M.DS_MODELO, "
                                       "R.DESCRICAO, M.STATUS from KOLT_PETICAO_MODELO M left join "
                                       "UVE_RELATORIOS_ESPECIFICOS R on (R.REFERENCIAL = M.ID_RELATORIO) where %1 "
                                       "order by M.ID_PETICAO_MODELO")
                            .arg(chkModelosInativos->isChecked() ? QStringLiteral("0=0") : QStringLiteral("M.STATUS = 1")));
    FModelos.Abrir();
    // The cycle does not look at the data set itself, so it is told whether there are models
    // before the buttons are refreshed; the rule for "Ativar" depends on it.
    Ciclo().DefinirListaVazia(FModelos.Quantidade() == 0);
    AtualizarBotoes();
}

// Switches the current model between active and inactive after a confirmation worded for its
// status. The active models are loaded again afterwards, because the petition page must start or
// stop offering this one.
void TfrmPeticaoLote::AlternarModelo()
{
    if (FModelos.Quantidade() == 0)
        return;
    const bool ativo = FModelos.Valor(QStringLiteral("STATUS")).toInt() == 1;
    if (!Dialogos().Pergunta(fpetl_Atencao3, QStringLiteral("Deseja %1 o Modelo Selecionado?")
                                                 .arg(ativo ? QStringLiteral("Inativar") : QStringLiteral("Ativar"))))
        return;
    ExecutarAcao(this, [this] {
        const int modelo = FModelos.Valor(QStringLiteral("ID_PETICAO_MODELO")).toInt();
        TModelosPeticao::AlternarStatus(modelo);
        AbrirModelos();
        // While only active models are listed, a model just inactivated is no longer there and the
        // search finds nothing.
        FModelos.Localizar(QStringLiteral("ID_PETICAO_MODELO"), modelo);
        CarregarModelosAtivos();
    });
}

void TfrmPeticaoLote::ExcluirModelo()
{
    CicloExcluir();
}

void TfrmPeticaoLote::Adicionar()
{
    ColorirCritica(false);
    ExecutarAcao(this, [this] {
        // The list is read again only if at least one petition was written. Closing the dialog
        // without adding leaves the current rows and their marks untouched.
        if (TfrmPeticaoAdicionar::AdicionarInscricoes(this, LoteAtual()))
            AbrirPeticoes();
    });
}
