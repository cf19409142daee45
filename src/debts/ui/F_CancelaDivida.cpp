/*
 * Runs the window where a clerk gathers active debts into a list, cancels them together and
 * consults past lots. Debts found through the dictionary grid go by key into FCancela, which holds
 * the real list; FLista is only its picture in the second tab, redrawn by MostrarLista after a
 * change. Cancelling gives a lot number, and the third tab's data set reads that lot back for
 * printing or export. FFiltro and FFiltroEstagio together make the search condition, so a handler
 * changes one of them and then calls AplicarCondicao. Button and combo handlers run inside
 * ExecutarAcao.
 */
#include "F_CancelaDivida.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "Parametros.h"
#include "ServicosDicionario.h"
#include "DadosPessoa.h"
#include "PesquisaContribuinte.h"
#include "cxProgressControl.h"
#include "frmCadPessoaContribuinte.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fcancdiv {

// Serves both as the window title and as the title handed to ExecutarAcao, so it is kept in one
// place.
const QString Titulo = QStringLiteral("Cancelamento de Dívida Ativa");

// The parent owns the button, so callers never delete it. The object name is what findChild looks
// up, and it is independent of the caption, whose "&" marks the shortcut key.
QPushButton *Botao(QWidget *pai, const QString &texto, const char *nome)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    return botao;
}

// The keys of the rows the clerk selected in a grid over a data set
// (through the grid's grouping and any proxy in between).
QList<int> ChavesSelecionadas(TGradeKolt &grade, const QString &campo)
{
    // Keys come back in the order their rows are first met in the selection, once each. A grid
    // without a selection model, or with nothing selected, gives an empty list, which the callers
    // turn into a refusal.
    QList<int> chaves;
    if (!grade.selectionModel())
        return chaves;
    QSet<int> vistas;
    // The selection model reports one index per selected cell, not per row. With 2 rows of 9
    // columns selected the loop runs 18 times, and vistas lets only the first cell of each row
    // through, so 2 keys result.
    for (const QModelIndex &indice : grade.selectionModel()->selectedIndexes()) {
        QModelIndex origem = grade.IndiceOrigem(indice);
        // Each turn peels off one proxy and asks the index for its model again, until the model is
        // no longer a proxy. Row numbers are only comparable at that bottom level, since sorting
        // or grouping above it can renumber them.
        while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(origem.model()))
            origem = proxy->mapToSource(origem);
        const auto *dados = qobject_cast<const TConjuntoDados *>(origem.model());
        // Skips an index that does not end in a TConjuntoDados, such as one with no source row, as
        // well as a row already taken.
        if (!dados || !origem.isValid() || vistas.contains(origem.row()))
            continue;
        vistas.insert(origem.row());
        // The key is read from the key column of the same row, whichever cell was selected, and
        // through EditRole, so that the raw value is taken and not its display text.
        chaves.append(dados->index(origem.row(), dados->IndiceCampo(campo)).data(Qt::EditRole).toInt());
    }
    return chaves;
}

} // namespace fcancdiv

// Builds the widgets first, then reads the parameters that decide which of them show, and last
// opens the dictionary. The order matters: the progress control, the visibility calls and the
// dictionary grid all use widgets that MontarJanela creates.
TF_CancelaDivida::TF_CancelaDivida(QWidget *pai)
    : TF_Padrao(fcancdiv::Titulo, pai)
{
    setObjectName(QStringLiteral("F_CancelaDivida"));
    setWindowTitle(fcancdiv::Titulo);
    MontarJanela();
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso);

    const bool filtroRapido = ParametroValor(QStringLiteral("FICADDIV"), Info.Modulo, QStringLiteral("S")).toString()
                              == QLatin1String("S");
    const bool filtroDicionario = ParametroValor(QStringLiteral("FIDICDIV"), Info.Modulo, QStringLiteral("N")).toString()
                                  == QLatin1String("S");
    // The clerk may choose the stage only when the parameter is "S" and the access right is
    // granted as well; with either one missing, the stage label and combo stay hidden.
    FEscolheEstagio = ParametroValor(QStringLiteral("PREXECDA"), Info.Modulo, QStringLiteral("N")).toString()
                          == QLatin1String("S")
                      && Acessos().Conferir(QStringLiteral("KOLT_GERE_CANPE"));
    pnlFiltroRapido->setVisible(filtroRapido);
    // Starts on "Inscrição de origem", a typed filter. The direct call below sets the fields for
    // that type; the dictionary does not exist yet, which is why cbTipoFiltroChange tests
    // FDicionario before using it.
    cbTipoFiltro->setCurrentIndex(2);
    cbTipoFiltroChange();
    lblCancelarDebitos->setVisible(FEscolheEstagio);
    cbCancelarDebitos->setVisible(FEscolheEstagio);
    // Without the choice of stage, the search is held to debts in amicable collection from the
    // start. With it, the stage filter begins empty, which goes with the combo's starting item
    // "Ambos".
    FFiltroEstagio = FEscolheEstagio ? QString() : TCancelaDivida::FiltroEstagio(TEstagioCancela::CobrancaAmigavel);

    // The dictionary must be alive and have its table and key set before the grid binding is built
    // over it, as the binding keeps working on this same object.
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *grdDividas, objectName());
    ExecutarAcao(this, [&] {
        // The dictionary's own filter opens at the start only when its parameter is on and the
        // quick filter is off. With both on, abreFiltro is false: the window opens with the
        // impossible key in the condition and waits for the quick filter.
        const bool abreFiltro = filtroDicionario && !filtroRapido;
        // Nothing is listed until the clerk filters.
        FDicionario->SetExternalFilter(abreFiltro ? TCancelaDivida::CondicaoInicial(FFiltro, FFiltroEstagio)
                                                  : QStringLiteral("(D000 = ") + Dicionario::ChaveImpossivel
                                                        + QStringLiteral(") and ")
                                                        + TCancelaDivida::CondicaoInicial(FFiltro, FFiltroEstagio));
        // A failed or abandoned activation leaves only this lambda. The grid columns are not
        // built, but the constructor still goes on to draw the empty list and size the window.
        if (!FDicionario->Activate(abreFiltro))
            return;
        FGradeDicionario->Montar();
    }, fcancdiv::Titulo);
    // Nothing has been added yet, so this call mainly serves to disable the remove and cancel
    // buttons through Botoes.
    MostrarLista();
    resize(1000, 620);
}

TF_CancelaDivida::~TF_CancelaDivida()
{
    // Done here while the grids still exist: child widgets are destroyed later, by the QWidget
    // destructor, after this body has ended.
    FDicionario->Deactivate();
}

void TF_CancelaDivida::MontarJanela()
{
    pcPaginas = new QTabWidget(this);
    pcPaginas->setObjectName(QStringLiteral("pcPaginas"));
    // The order of these calls fixes the page numbers. The handler below recognises the lot page
    // by index 2, so a tab inserted before it would need that number changed too.
    pcPaginas->addTab(PaginaPrincipal(), QStringLiteral("&Principal"));
    pcPaginas->addTab(PaginaLista(), QStringLiteral("&Débito(s) à ser(em) Cancelado(s)"));
    pcPaginas->addTab(PaginaLote(), QStringLiteral("Lote"));
    pbProgresso = new QProgressBar(this);
    pbProgresso->setVisible(false);
    btnFechar = fcancdiv::Botao(this, QStringLiteral("&Fechar"), "btnFechar");
    ImgBotao(btnFechar, 24);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(pbProgresso, 1);
    rodape->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPaginas, 1);
    layout->addLayout(rodape);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // The lots are read each time the third tab is opened, not when the window is built, so a lot
    // created by a cancellation in this window shows up on the next visit.
    connect(pcPaginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 2)
            ExecutarAcao(this, [this] { CarregarLotes(); }, fcancdiv::Titulo);
    });
}

// Builds the search page: quick filter, stage choice and dictionary grid. Signals are connected at
// the end, once every widget the handlers touch on this page has been created.
QWidget *TF_CancelaDivida::PaginaPrincipal()
{
    auto *pagina = new QWidget(pcPaginas);
    pnlFiltroRapido = new QWidget(pagina);
    cbTipoFiltro = new QComboBox(pnlFiltroRapido);
    cbTipoFiltro->setObjectName(QStringLiteral("cbTipoFiltro"));
    // btnOKClick casts the combo index straight to TFiltroRapidoCancela, and cbTipoFiltroChange
    // tests for 0 and 3, so the order of these items must stay in step with both.
    cbTipoFiltro->addItems({QStringLiteral("Devedor"), QStringLiteral("Inscrição da dívida"),
                            QStringLiteral("Inscrição de origem"), QStringLiteral("Pesquisa total")});
    edFiltro = new QLineEdit(pnlFiltroRapido);
    edFiltro->setObjectName(QStringLiteral("edFiltro"));
    btnDevedor = fcancdiv::Botao(pnlFiltroRapido, QStringLiteral("..."), "btnDevedor");
    btnOK = fcancdiv::Botao(pnlFiltroRapido, QStringLiteral("OK"), "btnOK");
    ImgBotao(btnOK, 11);
    auto *barra = new QHBoxLayout(pnlFiltroRapido);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addWidget(new QLabel(QStringLiteral("Filtro Rápido:"), pnlFiltroRapido));
    barra->addWidget(cbTipoFiltro);
    barra->addWidget(edFiltro, 1);
    barra->addWidget(btnDevedor);
    barra->addWidget(btnOK);

    lblCancelarDebitos = new QLabel(QStringLiteral("Cancelar Débitos"), pagina);
    cbCancelarDebitos = new QComboBox(pagina);
    cbCancelarDebitos->setObjectName(QStringLiteral("cbCancelarDebitos"));
    // Estagio() casts the index to TEstagioCancela, so the items must keep the order of that
    // enumeration.
    cbCancelarDebitos->addItems({QStringLiteral("Em Cobrança Amigável"), QStringLiteral("Em Execução"), QStringLiteral("Ambos")});
    // Set before the signal is connected, so choosing "Ambos" here does not start
    // cbCancelarDebitosChange while the dictionary is still null.
    cbCancelarDebitos->setCurrentIndex(2);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(pnlFiltroRapido, 1);
    opcoes->addWidget(lblCancelarDebitos);
    opcoes->addWidget(cbCancelarDebitos);

    grdDividas = new TGradeKolt(pagina);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    grdDividas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection lets the clerk pick several rows with Ctrl or Shift and add them in one
    // go.
    grdDividas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnFiltrar = fcancdiv::Botao(pagina, QStringLiteral("Filtra&r"), "btnFiltrar");
    btnFiltrar->setIcon(IconeFiltro(0));
    btnAdicionar = fcancdiv::Botao(pagina, QStringLiteral("&Adicionar"), "btnAdicionar");
    ImgBotao(btnAdicionar, 11);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnFiltrar);
    botoes->addStretch();
    botoes->addWidget(btnAdicionar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(opcoes);
    layout->addWidget(grdDividas, 1);
    layout->addLayout(botoes);

    // Turns a member function into a slot that runs under ExecutarAcao with the window's title.
    // The method pointer is captured by value, because the slot outlives this function; the
    // signal's own arguments, such as the new combo index, are dropped.
    auto acao = [this](void (TF_CancelaDivida::*metodo)()) {
        return [this, metodo] { ExecutarAcao(this, [this, metodo] { (this->*metodo)(); }, fcancdiv::Titulo); };
    };
    connect(btnOK, &QPushButton::clicked, this, acao(&TF_CancelaDivida::btnOKClick));
    connect(edFiltro, &QLineEdit::returnPressed, this, acao(&TF_CancelaDivida::btnOKClick));
    connect(btnDevedor, &QPushButton::clicked, this, acao(&TF_CancelaDivida::btnDevedorClick));
    connect(cbTipoFiltro, &QComboBox::currentIndexChanged, this, acao(&TF_CancelaDivida::cbTipoFiltroChange));
    connect(cbCancelarDebitos, &QComboBox::currentIndexChanged, this, acao(&TF_CancelaDivida::cbCancelarDebitosChange));
    connect(btnFiltrar, &QPushButton::clicked, this, acao(&TF_CancelaDivida::btnFiltrarClick));
    connect(btnAdicionar, &QPushButton::clicked, this, acao(&TF_CancelaDivida::btnAdicionarClick));
    return pagina;
}

// Builds the page of debts chosen for cancellation. FLista has no connection or SQL: its rows come
// only from MostrarLista, which fills the fields by the names declared here, so a renamed field
// must change in both places.
QWidget *TF_CancelaDivida::PaginaLista()
{
    auto *pagina = new QWidget(pcPaginas);
    FLista = new TConjuntoDados(QStringLiteral("mdLista"), this);
    FLista->AdicionarCampo(NovoCampo(QStringLiteral("D000"), QMetaType::Int, QStringLiteral("Ref.da Divida")));
    FLista->AdicionarCampo(NovoCampo(QStringLiteral("D004"), QMetaType::QString, QStringLiteral("Ano"), true, 6));
    FLista->AdicionarCampo(NovoCampo(QStringLiteral("D009"), QMetaType::Double, QStringLiteral("Valor Origem")));
    FLista->AdicionarCampo(NovoCampo(QStringLiteral("D010"), QMetaType::Double, QStringLiteral("Valor Atualizado")));
    FLista->AdicionarCampo(NovoCampo(QStringLiteral("D019"), QMetaType::QString, QStringLiteral("Inscrição"), true, 20));
    TCampo estagio = NovoCampo(QStringLiteral("D016"), QMetaType::QString, QStringLiteral("Ajuizamento"), true, 1);
    // Changes only the text shown; the stored letter stays as it was. Padding is trimmed first, so
    // "S " reads "Em Execução", while an empty value or an unknown letter falls through to "Não
    // Ajuizado".
    estagio.TextoExibicao = [](const QVariant &valor) {
        const QString letra = valor.toString().trimmed();
        return letra == QLatin1String("P") ? QStringLiteral("Em Ajuizamento")
               : letra == QLatin1String("S") ? QStringLiteral("Em Execução")
                                              : QStringLiteral("Não Ajuizado");
    };
    FLista->AdicionarCampo(estagio);
    FLista->AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("Execução")));
    TCampo status = NovoCampo(QStringLiteral("D029"), QMetaType::Int, QStringLiteral("Situação"));
    status.TextoExibicao = [](const QVariant &valor) { return TCadastroDividas::TextoStatus(valor.toInt()); };
    FLista->AdicionarCampo(status);
    FLista->AdicionarCampo(NovoCampo(QStringLiteral("D013"), QMetaType::QString, QStringLiteral("Devedor"), true, 100));
    // Comes after the last AdicionarCampo, since the in-memory rows are laid out from the fields
    // declared so far.
    FLista->CriarDados();

    grdLista = new TGradeKolt(pagina);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setModel(FLista);
    grdLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnRetirar = fcancdiv::Botao(pagina, QStringLiteral("&Retirar da Lista"), "btnRetirar");
    ImgBotao(btnRetirar, 10);
    btnAcoes = fcancdiv::Botao(pagina, QStringLiteral("Ações"), "btnAcoes");
    auto *menu = new QMenu(btnAcoes);
    menu->addAction(QStringLiteral("Imprimir"), this, [this] {
        ExecutarAcao(this, [this] { PrintGrid(*grdLista, QStringLiteral("Débito(s) à ser(em) Cancelado(s)"), QString(), true, 30000); },
                     fcancdiv::Titulo);
    });
    menu->addAction(QStringLiteral("Exportar para XLS"), this, [this] {
        ExecutarAcao(this, [this] { ExportaGride(*grdLista, true, QStringLiteral("XLS")); }, fcancdiv::Titulo);
    });
    btnAcoes->setMenu(menu);
    ImgBotao(btnAcoes, 32);
    btnCancelarDivida = fcancdiv::Botao(pagina, QStringLiteral("Cancelar Dí&vida"), "btnCancelarDivida");
    ImgBotao(btnCancelarDivida, 10);
    auto *expandir = fcancdiv::Botao(pagina, QStringLiteral("Expandir"), "btnExpandir");
    auto *retrair = fcancdiv::Botao(pagina, QStringLiteral("Retrair"), "btnRetrair");
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnRetirar);
    botoes->addWidget(expandir);
    botoes->addWidget(retrair);
    botoes->addWidget(btnAcoes);
    botoes->addStretch();
    botoes->addWidget(btnCancelarDivida);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdLista, 1);
    layout->addLayout(botoes);

    connect(expandir, &QPushButton::clicked, grdLista, &TGradeKolt::ExpandirTudo);
    connect(retrair, &QPushButton::clicked, grdLista, &TGradeKolt::RetrairTudo);
    connect(btnRetirar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnRetirarClick(); }, fcancdiv::Titulo); });
    connect(btnCancelarDivida, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnCancelarDividaClick(); }, fcancdiv::Titulo); });
    return pagina;
}

// Builds the page of past lots. The query is only prepared here; it is opened by btnCarregarClick
// for the lot picked, or by btnCancelarDividaClick for the lot just made, each setting the LOTE
// parameter first.
QWidget *TF_CancelaDivida::PaginaLote()
{
    auto *pagina = new QWidget(pcPaginas);
    cbLote = new QComboBox(pagina);
    cbLote->setObjectName(QStringLiteral("cbLote"));
    cbLote->setMinimumWidth(220);
    btnCarregar = fcancdiv::Botao(pagina, QStringLiteral("Carregar Dívidas"), "btnCarregar");
    ImgBotao(btnCarregar, 11);
    FDividasLote = new TConjuntoDados(QStringLiteral("qryDividasLote"), this);
    FDividasLote->DefinirConexao(AliasPadrao);
    FDividasLote->DefinirSQL(TCancelaDivida::SqlDividasDoLote());
    FDividasLote->AdicionarCampo(NovoCampo(QStringLiteral("D000"), QMetaType::Int, QStringLiteral("Ref.da Divida")));
    FDividasLote->AdicionarCampo(NovoCampo(QStringLiteral("D019"), QMetaType::QString, QStringLiteral("Inscrição")));
    FDividasLote->AdicionarCampo(NovoCampo(QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Nome do Devedor")));
    FDividasLote->AdicionarCampo(NovoCampo(QStringLiteral("D004"), QMetaType::QString, QStringLiteral("Ano")));
    FDividasLote->AdicionarCampo(NovoCampo(QStringLiteral("D009"), QMetaType::Double, QStringLiteral("Valor Origem")));
    FDividasLote->AdicionarCampo(NovoCampo(QStringLiteral("D010"), QMetaType::Double, QStringLiteral("Valor Atualizado")));
    TCampo situacao = NovoCampo(QStringLiteral("D029"), QMetaType::Int, QStringLiteral("Situação"));
    situacao.TextoExibicao = [](const QVariant &valor) { return TCadastroDividas::TextoStatus(valor.toInt()); };
    FDividasLote->AdicionarCampo(situacao);
    FDividasLote->AdicionarCampo(NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Situação da Execução")));
    grdLote = new TGradeKolt(pagina);
    grdLote->setObjectName(QStringLiteral("grdLote"));
    grdLote->setModel(FDividasLote);
    btnImprimirLote = fcancdiv::Botao(pagina, QStringLiteral("&Imprimir"), "btnImprimirLote");
    btnExportarLote = fcancdiv::Botao(pagina, QStringLiteral("&Exportar"), "btnExportarLote");
    ImgBotao(btnImprimirLote, 32);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Lote.:"), pagina));
    topo->addWidget(cbLote);
    topo->addWidget(btnCarregar);
    topo->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimirLote);
    botoes->addWidget(btnExportarLote);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(topo);
    layout->addWidget(grdLote, 1);
    layout->addLayout(botoes);

    connect(btnCarregar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnCarregarClick(); }, fcancdiv::Titulo); });
    connect(btnImprimirLote, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { PrintGrid(*grdLote, QStringLiteral("Lista de Débitos Cancelados"), cbLote->currentText(), true, 30000); },
                     fcancdiv::Titulo);
    });
    connect(btnExportarLote, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { ExportaGride(*grdLote, true, QStringLiteral("XLS")); }, fcancdiv::Titulo); });
    return pagina;
}

// When the stage choice is hidden, the combo still stands on "Ambos", so this returns Ambos
// although the search is limited to amicable collection. Code that depends on the clerk's choice
// must therefore also test FEscolheEstagio, as btnCancelarDividaClick does.
TEstagioCancela TF_CancelaDivida::Estagio() const
{
    return static_cast<TEstagioCancela>(cbCancelarDebitos->currentIndex());
}

// The single way the quick filter and the stage reach the grid: it joins the two current pieces,
// replaces the dictionary's external filter and reads the rows again. Callers must update FFiltro
// or FFiltroEstagio beforehand.
void TF_CancelaDivida::AplicarCondicao()
{
    FDicionario->SetExternalFilter(TCancelaDivida::CondicaoPesquisa(FFiltro, FFiltroEstagio));
    FDicionario->Refresh();
    FPesquisou = true;
}

// Fits the quick filter to the chosen type: a debtor is picked through "..." and the field only
// shows the name, an inscription is typed, and the total search needs neither field nor OK.
void TF_CancelaDivida::cbTipoFiltroChange()
{
    const bool total = cbTipoFiltro->currentIndex() == 3;
    const bool devedor = cbTipoFiltro->currentIndex() == 0;
    edFiltro->setVisible(!total);
    edFiltro->setReadOnly(devedor);
    btnDevedor->setVisible(devedor);
    btnOK->setVisible(!total);
    // Text and person belong to the previous type, so both are dropped; otherwise a debtor picked
    // earlier would still be passed to the next filter.
    edFiltro->clear();
    Pessoa = 0;
    // With OK hidden, choosing the total search is itself the command to run it. While the
    // dictionary is missing or inactive, only the widgets change.
    if (total && FDicionario && FDicionario->Active()) {
        FFiltro = TCancelaDivida::FiltroRapido(TFiltroRapidoCancela::PesquisaTotal, QString(), 0);
        AplicarCondicao();
        grdDividas->ExpandirTudo();
    }
}

void TF_CancelaDivida::btnDevedorClick()
{
    const TDadosPessoa pessoa =
        TfrmCadPessoaContribuinte::Selecionar(QString(), aPesqTodos, QString(), false, false, false, this);
    // Leaving the picker without a person keeps the debtor chosen before, both the id and the name
    // shown.
    if (pessoa.IDPessoa <= 0)
        return;
    // Pessoa carries the id to btnOKClick; the text next to it is for the clerk to read.
    Pessoa = pessoa.IDPessoa;
    edFiltro->setText(pessoa.Nome);
}

void TF_CancelaDivida::btnOKClick()
{
    // Passes both the text and the person whatever the type, leaving FiltroRapido to use what the
    // type calls for.
    const auto tipo = static_cast<TFiltroRapidoCancela>(cbTipoFiltro->currentIndex());
    FFiltro = TCancelaDivida::FiltroRapido(tipo, edFiltro->text(), Pessoa);
    AplicarCondicao();
    grdDividas->ExpandirTudo();
}

// Opens the dictionary's filter composer. If it is not confirmed, the icon stays as it was.
void TF_CancelaDivida::btnFiltrarClick()
{
    if (!FDicionario->Active() || !FDicionario->FilterExecute())
        return;
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    // The icon tells the clerk whether a composed filter is in force: 1 when its result has text,
    // 0 when it is empty or only blanks.
    btnFiltrar->setIcon(IconeFiltro(filtro.trimmed().isEmpty() ? 0 : 1));
    FPesquisou = true;
}

// Changes the stage in three steps: warn about a slow search, clear the list of debts from the
// other stage, then filter again. A "no" at either question puts the combo back and leaves list
// and filter untouched.
void TF_CancelaDivida::cbCancelarDebitosChange()
{
    const int anterior = FEstagioAnterior;
    auto voltar = [&] {
        // Without the blocker, restoring the index would emit currentIndexChanged and run this
        // handler again, asking the clerk a second time.
        const QSignalBlocker bloqueio(cbCancelarDebitos);
        cbCancelarDebitos->setCurrentIndex(anterior);
    };
    const QString composto = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado.trimmed() : QString();
    // "0=0" holds for every row, so with no composed filter either, nothing but the stage would
    // narrow the search. The clerk is asked only when both are missing.
    if (FFiltro == QLatin1String("0=0") && composto.isEmpty()
        && !Dialogos().Pergunta(QStringLiteral("Filtro Lento"),
                                QStringLiteral("Não existe nenhum outro filtro selecionado\r\nIsso pode fazer com que a "
                                               "pesquisa demore\r\nDeseja continuar com a pesquisa mesmo assim?"))) {
        voltar();
        return;
    }
    const TEstagioCancela estagio = Estagio();
    // "Ambos" accepts either stage, so nothing in the list can conflict with it and the check is
    // skipped.
    if (estagio != TEstagioCancela::Ambos) {
        const bool amigavel = estagio == TEstagioCancela::CobrancaAmigavel;
        // Counts the listed debts of the stage not chosen. Picking "Em Execução" with 3 amicable
        // debts listed gives contra = 3; after a "yes", RemoverPorEstagio(false) drops those and
        // the list is redrawn.
        const int contra = amigavel ? FCancela.DebitosEmExecucao() : FCancela.DebitosCobrancaAmigavel();
        if (contra > 0) {
            const QString texto =
                QStringLiteral("Existe(m) ") + QString::number(contra)
                + (amigavel ? QStringLiteral(" Débito(s) Em Execução à ser(em) Cancelado(s)")
                            : QStringLiteral(" Débito(s) Em Cobrança Amigável à ser(em) Cancelado(s)"))
                + QStringLiteral("\r\nPara continuar será necessário remover esses débitos da lista à ser cancelada\r\n")
                + (amigavel ? QStringLiteral("Deseja remover todos os débitos em execução da lista à ser cancelada?")
                            : QStringLiteral("Deseja remover todos os débitos em cobrança amigável da lista à ser cancelada?"));
            if (!Dialogos().Pergunta(amigavel ? QStringLiteral("Remover Débitos Em Execução")
                                              : QStringLiteral("Remover Débitos Em Cobrança Amigável"),
                                     texto)) {
                voltar();
                return;
            }
            FCancela.RemoverPorEstagio(amigavel);
            MostrarLista();
        }
    }
    // Recorded only once the change has gone through, so a later refusal returns to the last
    // accepted stage and not to a rejected one.
    FEstagioAnterior = cbCancelarDebitos->currentIndex();
    FFiltroEstagio = TCancelaDivida::FiltroEstagio(estagio);
    AplicarCondicao();
}

// Takes the selected keys, reads those debts from the database and hands them to FCancela, which
// reports how many were new. A count of 0 means all were listed already, and the message says so.
void TF_CancelaDivida::btnAdicionarClick()
{
    const QList<int> selecionadas = fcancdiv::ChavesSelecionadas(*grdDividas, QStringLiteral("D000"));
    if (selecionadas.isEmpty())
        throw ERecusa(QStringLiteral("Adicionar"),
                      QStringLiteral("Selecione ao menos um Débito para Adicionar a Lista de Dívidas à Cancelar"));
    int adicionadas = 0;
    {
        FProgresso->InitProgress(1, QStringLiteral("Adicionando dívidas selecionadas para cancelamento"), false);
        // Ends the progress on leaving the inner block, even by an exception. The block closes
        // before the message, so the progress is not left running while the clerk reads it.
        const auto fim = qScopeGuard([this] { FProgresso->EndProgress(); });
        adicionadas = FCancela.Adicionar(TCancelaDivida::LerDividas(selecionadas));
        MostrarLista();
    }
    Dialogos().Mensagem(QStringLiteral("Adicionar"),
                        adicionadas == 0
                            ? QStringLiteral("Todas os débitos selecionados já foram adicionados a lista de cancelamento")
                            : QString::number(adicionadas) + QStringLiteral(" Débitos(s) Adicionado(s) a Lista de Cancelamento"),
                        IDialogos::TIcone::Informacao);
}

// Takes the selected debts off the list by key; the debts themselves are not changed. The
// selection is read from grdLista before MostrarLista empties and refills the model under it.
void TF_CancelaDivida::btnRetirarClick()
{
    const QList<int> selecionadas = fcancdiv::ChavesSelecionadas(*grdLista, QStringLiteral("D000"));
    if (selecionadas.isEmpty())
        throw ERecusa(QStringLiteral("Retirar"),
                      QStringLiteral("Selecione ao menos um Débito para Remover da Lista de Dívidas à Cancelar"));
    FProgresso->InitProgress(1, QStringLiteral("Removendo dividas da lista"), false);
    const auto fim = qScopeGuard([this] { FProgresso->EndProgress(); });
    FCancela.Retirar(selecionadas);
    MostrarLista();
}

// Rebuilds FLista from FCancela in full, so it must be called after anything that alters the list.
// Each row is opened by Adicionar and closed by Gravar, and the cursor goes back to the first one.
void TF_CancelaDivida::MostrarLista()
{
    FLista->Esvaziar();
    for (const TDividaCancelar &divida : FCancela.Lista()) {
        FLista->Adicionar();
        FLista->DefinirValor(QStringLiteral("D000"), divida.Divida);
        FLista->DefinirValor(QStringLiteral("D004"), divida.Ano);
        FLista->DefinirValor(QStringLiteral("D009"), divida.ValorOrigem);
        FLista->DefinirValor(QStringLiteral("D010"), divida.ValorAtualizado);
        FLista->DefinirValor(QStringLiteral("D019"), divida.Inscricao);
        FLista->DefinirValor(QStringLiteral("D016"), divida.Ajuizamento);
        FLista->DefinirValor(QStringLiteral("ID_EXECUCAO"), divida.Execucao);
        FLista->DefinirValor(QStringLiteral("D029"), divida.Status);
        FLista->DefinirValor(QStringLiteral("D013"), divida.Devedor);
        FLista->Gravar();
    }
    FLista->Primeiro();
    Botoes();
}

void TF_CancelaDivida::Botoes()
{
    // Looks at FCancela rather than the grid, since that is the list the two buttons act on.
    const bool temLista = !FCancela.Lista().isEmpty();
    btnRetirar->setEnabled(temLista);
    btnCancelarDivida->setEnabled(temLista);
}

// Confirms, cancels everything listed, shows the debts that were refused, offers to print the lot,
// and finally redraws the list and searches again so that both grids reflect the new state.
void TF_CancelaDivida::btnCancelarDividaClick()
{
    if (FCancela.Lista().isEmpty())
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Cancelar Dívidas"),
                             QStringLiteral("Confirmar o cancelamento de %1 débitos?").arg(FCancela.Lista().size())))
        return;
    // Debts of an execution go only where the clerk chose the stage
    // explicitly.
    const bool emExecucao = FEscolheEstagio && Estagio() != TEstagioCancela::CobrancaAmigavel;
    pbProgresso->setVisible(true);
    TResultadoCancelaDivida resultado;
    // The bar must disappear on failure too; the exception is then passed on so that the steps
    // below are skipped.
    try {
        resultado = FCancela.Cancelar(Estagio(), emExecucao, FProgresso.get());
    } catch (...) {
        pbProgresso->setVisible(false);
        throw;
    }
    pbProgresso->setVisible(false);
    Dialogos().MostrarRecusas(FCancela.Recusas(), QStringLiteral("Dívidas não canceladas"));
    if (Dialogos().Pergunta(QStringLiteral("Imprimir Cancelamentos"),
                            QStringLiteral("Cancelamento das dívidas concluído com sucesso!\r\nDeseja imprimir a lista "
                                           "de dívidas canceladas?"))) {
        // Printing works from grdLote, so the new lot is loaded into the third tab's data set
        // first. The query is closed before LOTE changes and opened after, so that it runs with
        // the new number; the combo of lots plays no part.
        FDividasLote->Fechar();
        FDividasLote->DefinirParametro(QStringLiteral("LOTE"), resultado.Lote);
        FDividasLote->Abrir();
        PrintGrid(*grdLote, QStringLiteral("Lista de Dívidas Cancelados"), QString(), true, 30000);
    }
    MostrarLista();
    FDicionario->Refresh();
}

void TF_CancelaDivida::CarregarLotes()
{
    // Remembers the lot chosen before the combo is emptied, to choose it again by number, as its
    // position may shift when new lots appear.
    const QVariant atual = cbLote->currentData();
    cbLote->clear();
    for (const TLoteCancelamentoDivida &lote : TCancelaDivida::Lotes())
        cbLote->addItem(lote.Texto(), lote.Lote);
    const int indice = cbLote->findData(atual);
    // QComboBox selects the first item by itself when an empty combo is filled. If the earlier lot
    // is not found, -1 undoes that, so btnCarregarClick refuses instead of loading a lot nobody
    // picked.
    cbLote->setCurrentIndex(indice >= 0 ? indice : -1);
}

// Loads the debts of the lot picked in the combo, using the lot number stored as item data, not
// the text shown.
void TF_CancelaDivida::btnCarregarClick()
{
    if (cbLote->currentIndex() < 0)
        throw ERecusa(QStringLiteral("Selecionar Lote"), QStringLiteral("Lote não selecionado"));
    FDividasLote->Fechar();
    FDividasLote->DefinirParametro(QStringLiteral("LOTE"), cbLote->currentData().toInt());
    FDividasLote->Abrir();
}

#include "moc_F_CancelaDivida.cpp"
