/*
 * Drives the screen for tax enforcement lawsuits: a filter bar sits above a tab control whose
 * first tab lists the processes and whose other tabs show the selected one. A filter produces a
 * sub-selection of process ids, kept in FSubSelecao beside the row limit in FLimite, and
 * AbrirLista turns both into the list's SQL. The dataset's current record then decides which
 * process the pages open. Tab changes pass through PaginaMudou, which asks the page being left
 * before opening the next one; FPaginaAtual holds the last page accepted, so a refused change can
 * be undone. Details are edited against FOriginal, the snapshot taken when they were last
 * displayed.
 */
#include "frmProcessosExecucao.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "AtualizacaoProcessos.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "CampoData.h"
#include "ControleProgressoJanela.h"
#include "DM_Geral.h"
#include "Dialeto.h"
#include "DicionarioDados.h"
#include "DialogosEntrada.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "LayoutGrade.h"
#include "MenuGrade.h"
#include "MenusProcessosExecucao.h"
#include "FuncoesTexto.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "LimitesLeilao.h"
#include "PaginaAcordosProcesso.h"
#include "PaginaDividasProcesso.h"
#include "ProcessoExecucao.h"
#include "RodapeGrade.h"
#include "SincronizaGrade.h"
#include "frmCadPessoaContribuinte.h"
#include "PaginaDespesasProcesso.h"
#include "PaginaDocumentosProcesso.h"
#include "PaginaGuiasProcesso.h"
#include "PaginaHistoricoProcesso.h"
#include "PaginaPartesProcesso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Points at the form whose Construir ran last, and is null again once that form is destroyed.
TfrmProcessosExecucao *frmProcessosExecucao = nullptr;

namespace frm_processos {

const QString Titulo = QStringLiteral("Processos de Execução Fiscal");
// Both layout names are joined to the folder of the grid layout file. FormShow reads the two of
// them, while FormClose writes just this first one.
const QString ArquivoLista = QStringLiteral("ProcExec.ini");
const QString ArquivoDividas = QStringLiteral("Cadastro.ini");
// These are tab positions, used directly as indexes into pcExecucao, so they must follow the order
// in which Construir adds the tabs.
enum TPagina { pgProcessos = 0, pgDetalhes = 1, pgDividas = 2 };
// Continues the numbering of TPagina in the same tab control. Two real pages plus seven
// placeholder titles give positions 0 to 8, and the titles in Construir have to stay in this
// order.
enum TPaginaDoProcesso { pgHistorico = 3, pgDespesas = 4, pgPartes = 5, pgAcordos = 6, pgGuias = 7, pgDocumentos = 8 };

QPushButton *Botao(const QString &texto, const char *nome, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, imagem);
    return botao;
}

// Builds a read-only box: a framed label with a minimum width, so that a field without a value
// still shows as an empty frame.
QLabel *Valor(QWidget *pai, const char *nome)
{
    auto *rotulo = new QLabel(pai);
    rotulo->setObjectName(QString::fromLatin1(nome));
    rotulo->setMinimumWidth(120);
    rotulo->setFrameShape(QFrame::StyledPanel);
    return rotulo;
}

// The mask is translated to Qt's syntax before it is set. A box read back through SemMascara must
// be given the same mask string it was built with here.
QLineEdit *Caixa(QWidget *pai, const char *nome, const QString &mascara)
{
    auto *caixa = new QLineEdit(pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setInputMask(ConverterMascara(mascara).MascaraQt);
    return caixa;
}

// Takes the mask's own characters back out of the box's text and trims what is left, so an
// untouched box yields an empty string.
QString SemMascara(const QLineEdit *caixa, const QString &mascara)
{
    return TextoDaMascara(ConverterMascara(mascara), caixa->text()).trimmed();
}

// Each mask is a shared constant because PaginaDetalhes builds the boxes with it and
// DetalhesDigitados reads most of them back with it; two diverging copies would misread the
// number.
const QString MascaraProtocolo = QStringLiteral("999999999;0; ");
const QString MascaraAno = QStringLiteral("9999;0; ");
const QString MascaraCnj = QStringLiteral("99999999999999999999;0; ");
// Its width matches the 26 characters to which DetalhesDigitados pads the federal number. This box
// is read straight from its text, not through SemMascara.
const QString MascaraFederal = QStringLiteral("cccccccccccccccccccccccccc;1; ");

// Refills a combo box from a query whose column order is a contract: column 0 is the id, stored as
// the item's data, and column 1 is the text shown.
void Preencher(QComboBox *lista, const QString &sql)
{
    lista->clear();
    // Position 0 is a blank entry with a null id. It stands for no choice: Escolher falls back to
    // it, and DetalhesDigitados reads it back as a null field.
    lista->addItem(QString(), QVariant());
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Executar();
    while (consulta.Proximo())
        lista->addItem(consulta.Valor(1).toString().trimmed(), consulta.Valor(0));
}

void Escolher(QComboBox *lista, const QVariant &id)
{
    // A null id goes straight to the blank entry, because toInt would turn it into 0 and search
    // for a record with id 0. An id that is not in the list makes findData return -1, which the
    // next line raises to 0, the blank entry again.
    const int i = id.isNull() ? 0 : lista->findData(id.toInt());
    lista->setCurrentIndex(qMax(i, 0));
}

// Null gives empty text. So does an empty string in the variant, as the v helper of
// MostrarDetalhes passes for null fields: it converts to an invalid date, and Qt formats an
// invalid date as an empty string.
QString Data(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace frm_processos

using namespace frm_processos;

TfrmProcessosExecucao::TfrmProcessosExecucao(QWidget *dono) : TfrmCicloCadastro(Titulo, dono)
{
    Construir();
}

TfrmProcessosExecucao::~TfrmProcessosExecucao()
{
    // The tabs go after the members: their removal must not enter a page.
    disconnect(pcExecucao, nullptr, this, nullptr);
    // Another instance may have taken the global pointer since; destroying this one must not clear
    // the other's entry.
    if (frmProcessosExecucao == this)
        frmProcessosExecucao = nullptr;
}

// Builds the form in an order that matters: rights and parameters first, because the pages read
// them while being built; then the widgets; then the signals, once the tabs are in place; and last
// the first opening of the list.
void TfrmProcessosExecucao::Construir()
{
    setObjectName(QStringLiteral("frmProcessosExecucao"));
    frmProcessosExecucao = this;
    // The rights are read once and kept for the life of the form, so a right granted later shows
    // up only in a new instance. AtualizarDividasDoAcordo is the exception and asks again on each
    // call.
    FGerencia = Acessos().Conferir(QStringLiteral("KOLT_GERE_PROEX"));
    FGereProcesso = Acessos().Conferir(QStringLiteral("KOLT_GERE_ALPRO"));
    FGereArrematacao = Acessos().Conferir(QStringLiteral("KOLT_GERE_ARREM"));
    FPodeNumeroZero = Acessos().Conferir(QStringLiteral("KOLT_GERE_EDPROC"));
    FAlteraVara = Acessos().Conferir(QStringLiteral("KOLT_GERE_VPPEQ;KOLT_GERE_PROEX"));
    FGereAcordo = Acessos().Conferir(QStringLiteral("KOLT_GERE_ADDACEX"));
    // Must precede PaginaDetalhes, which decides from these parameters whether to show the C.N.J.
    // number, and PrepararFiltroRapido, which builds the filter types from them.
    FParametros = TParametrosProcessos::Ler();

    // Connection and fields are set before PaginaProcessos hands the dataset to the grid, whose
    // column rules refer to fields by name.
    FProcessos.DefinirConexao(AliasPadrao);
    DefinirCampos();
    FProcessos.DefinirLinhasPorPagina(LinhasPorPaginaGrandes());

    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Filtro Rápido:"), this));
    cbFiltro = new QComboBox(this);
    cbFiltro->setObjectName(QStringLiteral("cbFiltro"));
    cbModulo = new QComboBox(this);
    cbModulo->setObjectName(QStringLiteral("cbModulo"));
    // FiltroRapido passes on the position chosen here, not the text, so the order of this list is
    // part of the filter's meaning.
    cbModulo->addItems(ModulosFiltroRapido());
    lbIgual = new QLabel(QStringLiteral("="), this);
    edValor = new QLineEdit(this);
    edValor->setObjectName(QStringLiteral("edValor"));
    // Qt applies this limit to text set from code too, such as the stored last filter or an
    // inscription coming from a succession link.
    edValor->setMaxLength(25);
    edPessoa = new QLineEdit(this);
    edPessoa->setObjectName(QStringLiteral("edPessoa"));
    // The filter needs the person's id, which only EscolherPessoa supplies; typed text would
    // change the name without changing FPessoa.
    edPessoa->setReadOnly(true);
    btPessoa = new QToolButton(this);
    btPessoa->setObjectName(QStringLiteral("btPessoa"));
    btPessoa->setText(QStringLiteral("..."));
    cbProcurador = new QComboBox(this);
    cbProcurador->setObjectName(QStringLiteral("cbProcurador"));
    btOk = Botao(QStringLiteral("OK"), "btOk", 1, this);
    btFiltrar = Botao(QStringLiteral("Filtra&r"), "btFiltrar", 8, this);
    ckPendentes = new QCheckBox(QStringLiteral("Apenas Pendentes"), this);
    ckPendentes->setObjectName(QStringLiteral("ckPendentes"));
    // Checked before its signal is connected further down, so that setting the default does not
    // open the list on a half-built form.
    ckPendentes->setChecked(true);
    btImprimir = Botao(QStringLiteral("&Imprimir"), "btImprimir", 18, this);
    // Stays off until FiltroRapido or Filtrar has run, the two places that enable it.
    btImprimir->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{cbFiltro, cbModulo, lbIgual, edValor, edPessoa, btPessoa,
                                                        cbProcurador, btOk, btFiltrar, ckPendentes})
        filtro->addWidget(w);
    filtro->addStretch();
    filtro->addWidget(btImprimir);

    pcExecucao = new QTabWidget(this);
    pcExecucao->setObjectName(QStringLiteral("pcExecucao"));
    pcExecucao->addTab(PaginaProcessos(), QStringLiteral("&Processos"));
    pcExecucao->addTab(PaginaDetalhes(), QStringLiteral("&Detalhes"));
    // Empty placeholders that reserve positions 2 to 8 and carry the titles. The real pages
    // replace them below without moving their neighbours.
    for (const char *pagina : {"Dí&vidas do Processo", "&Histórico", "Despesas &Judiciais", "Partes e Arquiv&os",
                               "&Acordos", "&Guias de Quitação", "Docu&mentos Digitalizados"})
        pcExecucao->addTab(new QWidget(pcExecucao), QString::fromUtf8(pagina));
    // Comes after the placeholders because it takes the tab titles from them.
    MontarPaginasDoProcesso();
    paginaDividas = new TPaginaDividasProcesso(pcExecucao);
    // Deleting a page also removes its tab in Qt, so the title has to be given again on insertion.
    // Without this deletion the placeholder would stay and push the later pages one position past
    // their constants.
    delete pcExecucao->widget(pgDividas);
    pcExecucao->insertTab(pgDividas, paginaDividas, QStringLiteral("Dí&vidas do Processo"));
    // A change made on the debts page can alter the process's own row, so the list is queried
    // again and put back on the same process.
    connect(paginaDividas, &TPaginaDividasProcesso::ProcessoAlterado, this, [this] { RefreshDataSetExecucao(); });

    btEditar = Botao(QStringLiteral("&Editar"), "btEditar", 20, this);
    btSalvar = Botao(QStringLiteral("&Salvar"), "btSalvar", 21, this);
    btCancelar = Botao(QStringLiteral("&Cancelar"), "btCancelar", 23, this);
    btMemoria = Botao(QStringLiteral("&Memória"), "btMemoria", 30, this);
    btIncluirAcordo = Botao(QStringLiteral("Incluir acordo"), "btIncluirAcordo", 2, this);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btEditar, btSalvar, btCancelar, btMemoria, btIncluirAcordo})
        botoes->addWidget(b);
    botoes->addStretch();
    // The menus receive the form itself and supply the two action buttons as well as the menu
    // behind btImprimir, so they must exist before the bottom row is completed.
    FMenus = new TMenusProcessosExecucao(*this);
    botoes->addWidget(FMenus->btAcoesIndividuais);
    botoes->addWidget(FMenus->btAcoesLote);
    btImprimir->setMenu(FMenus->mnImprimir);

    lbSucessao = new QLabel(this);
    lbSucessao->setObjectName(QStringLiteral("lbSucessao"));
    // Rich text is what makes the links written by ProcessoMudou clickable; the inscription
    // travels in the link's target.
    lbSucessao->setTextFormat(Qt::RichText);
    lbSucessao->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filtro);
    layout->addWidget(lbSucessao);
    layout->addWidget(pcExecucao, 1);
    layout->addLayout(botoes);
    resize(1100, 640);

    // The details are edited on the page only; the rule reads the process.
    Ciclo().DefinirGerencia(FGerencia);
    Ciclo().DefinirAcao(TAcaoCadastro::Editar, [this](const TSituacaoCadastro &s) {
        // The cheap conditions come first, so that the process is not read when the screen state
        // alone already forbids editing.
        if (!s.Navegando() || s.ListaVazia || !s.Gerencia || pcExecucao->currentIndex() != pgDetalhes)
            return false;
        // Reads the process anew instead of using FOriginal, which may still hold the process
        // displayed before the current record changed.
        const TDetalhesProcesso d = LerDetalhesProcesso(ProcessoAtual());
        // Cancelled and without a debt reference counts as removed here. PodeIncluirAcordo applies
        // the same test to the list's record.
        const bool removido = d.Status == int(TStatusProcesso::Cancelado) && FProcessos.Valor(QStringLiteral("REFDIVIDA")).isNull();
        const bool quaisquer = FParametros.AlterarNumeros && FAlteraVara;
        // Compares text, so an empty number does not count as zero. The process's year is not part
        // of the test.
        const bool semNumero = FPodeNumeroZero && d.Processo == QStringLiteral("0") && d.Protocolo == QStringLiteral("0")
                               && d.ProtocoloAno == QStringLiteral("0");
        // Three independent ways to be allowed to edit. A removed process fails the first, yet
        // with process 0 and protocol 0/0 the second still admits a clerk who holds
        // FPodeNumeroZero. The third opens a process with status 0 to those with FGereProcesso.
        return (quaisquer && !removido) || semNumero || (FGereProcesso && d.Status == 0);
    });
    LigarBotao(btEditar, TAcaoCadastro::Editar, TVisivel::Navegando);
    LigarBotao(btSalvar, TAcaoCadastro::Salvar, TVisivel::EmEdicao);
    LigarBotao(btCancelar, TAcaoCadastro::Cancelar, TVisivel::EmEdicao);
    connect(btMemoria, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Memoria(); }); });
    // Called without ExecutarAcao around it because IncluirAcordo wraps its own body in one.
    connect(btIncluirAcordo, &QPushButton::clicked, this, [this] { IncluirAcordo(); });
    connect(btOk, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { FiltroRapido(); }, QStringLiteral("Filtro Rápido")); });
    connect(btFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Filtrar(); }); });
    connect(btPessoa, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { EscolherPessoa(); }); });
    connect(cbFiltro, &QComboBox::currentIndexChanged, this, [this] { TipoFiltroMudou(); });
    // Each change of this box reopens the list. Code that changes it and opens the list itself
    // must block the signal, as FiltroRapido does.
    connect(ckPendentes, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { AbrirLista(); }); });
    // Connected only now, with the pages in their final positions: adding and removing tabs can
    // change the current one, and PaginaMudou would then open pages for a list that has not been
    // loaded.
    connect(pcExecucao, &QTabWidget::currentChanged, this, [this](int i) { ExecutarAcao(this, [this, i] { PaginaMudou(i); }); });
    // A new current record refreshes the agreement button and the succession notice, not only a
    // new list.
    connect(&FProcessos, &TConjuntoDados::RegistroMudou, this, [this] { ProcessoMudou(); });
    connect(lbSucessao, &QLabel::linkActivated, this,
            [this](const QString &inscricao) { ExecutarAcao(this, [this, inscricao] { IrParaInscricao(inscricao); }); });

    PrepararFiltroRapido();
    // In SQL a null description would make the whole concatenation null and leave the entry
    // without text, hence the coalesce. Court 3 without a description gives "3 - ", which
    // Preencher trims to "3 -".
    Preencher(cbVara, QStringLiteral("select ID_VARA, cast(NR_VARA as varchar(10)) || ' - ' || coalesce(DS_VARA, '') "
                                     "from KOLT_VARAS order by NR_VARA"));
    // Unlike the filter's list, this one is not restricted to active prosecutors, so a process
    // assigned to someone now inactive still shows the name.
    Preencher(cbProcuradorDetalhe, QStringLiteral("select ID_PROCURADOR, NOME from KOLT_PROCURADORES order by NOME"));
    Preencher(cbSituacaoJuridica, QStringLiteral("select ID_STATUS, DS_STATUS from KOLT_EXECUCAO_STATUS order by ID_STATUS"));
    // The list opens empty on "Inscrição de Origem" (FILEXFIS), or on every
    // process narrowed by "Apenas Pendentes".
    FSubSelecao = FParametros.FiltroInicial ? SubSelecaoVazia() : SubSelecaoTotal();
    if (FParametros.FiltroInicial)
        cbFiltro->setCurrentIndex(cbFiltro->findData(int(TTipoFiltroRapido::InscricaoOrigem)));
    // Restores the last quick filter into the boxes without running it: the list opened below uses
    // FSubSelecao, and the restored value takes effect when the clerk presses OK.
    QString item;
    QString valor;
    if (DM_Geral)
        DM_Geral->GetUltimoFiltro(item, valor);
    if (!valor.isEmpty()) {
        const int i = cbFiltro->findText(item);
        // Leaves out both -1, a filter type no longer offered, and position 0, the first type.
        if (i > 0) {
            cbFiltro->setCurrentIndex(i);
            edValor->setText(valor);
            edValor->selectAll();
        }
    }
    AbrirLista();
    // Created after the first opening, which therefore recalculates no debts; AtualizarDividas
    // tests the pointer for that reason.
    FAtualizacao = std::make_unique<TAtualizacaoDividasProcessos>(FParametros);
    PrepararConstrutorProcessos(FConstrutor, TDialeto::DaConexao(AliasPadrao));
    // FiltroRapido copies this screen name to the debt composer, so both composers work under the
    // same one.
    FConstrutor.NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(QStringLiteral("TfrmProcessosExecucao"));
    // Called by hand so that the boxes fit the selected type even when no index change was
    // signalled.
    TipoFiltroMudou();
    AtualizarBotoes();
}

// Declares the list's fields as name, type, title, initial visibility and width. A hidden field is
// still readable, and several are essential: STATUS colours the rows, ID_EXECUCAO identifies the
// process and MODULO decides on the succession lookup.
void TfrmProcessosExecucao::DefinirCampos()
{
    const QList<std::tuple<const char *, QMetaType::Type, const char *, bool, int>> colunas{
        {"TIPOAPENSAMENTO", QMetaType::Int, "Tipo Apensamento", true, 10},
        {"PROTOCOLO", QMetaType::QString, "Protocolo", true, 10},
        {"PROCESSO", QMetaType::QString, "Processo", true, 18},
        {"ID_LOTE", QMetaType::Int, "Lote", true, 6},
        {"SITUACAO", QMetaType::QString, "Situação", true, 14},
        {"ISELETRONICA", QMetaType::Int, "Eletrônico?", true, 6},
        {"VL_ATUALIZADO", QMetaType::Double, "Valor Atualizado", true, 12},
        {"VALOR_DEVIDO", QMetaType::Double, "Valor Devido Atual", true, 12},
        {"VL_DEP_JUDICIAIS", QMetaType::Double, "Vl. Dep. Judiciais", true, 12},
        {"VL_AJUIZADO", QMetaType::Double, "Valor Ajuizado", true, 12},
        {"CONTRIBUINTE", QMetaType::QString, "Devedor", true, 30},
        {"DEVAJUIZADO", QMetaType::QString, "Devedor Ajuizado", true, 30},
        {"DT_ENVIO_FORUM", QMetaType::QDateTime, "Envio ao Forum", true, 10},
        {"DT_RETORNO_FORUM", QMetaType::QDateTime, "Retorno do Forum", true, 10},
        {"VL_AJUIZADO_CORRECAO", QMetaType::Double, "Vlr. Ajuizado Correção", true, 12},
        {"VL_AJUIZADO_JUROS", QMetaType::Double, "Vlr. Ajuizado Juros", true, 12},
        {"VL_AJUIZADO_MULTA", QMetaType::Double, "Vlr. Ajuizado Multa", true, 12},
        {"NUMSEQUENCIA", QMetaType::QString, "Sequência/Ano", true, 10},
        {"INSCRICAO", QMetaType::QString, "Inscrição Origem", true, 14},
        {"PR_SUBEXECUCAO", QMetaType::Int, "Sub Execução", true, 6},
        {"ID_MESTRE", QMetaType::Int, "ID Mestre", true, 8},
        {"PROCESSO_MESTRE", QMetaType::QString, "Processo Mestre", true, 16},
        {"REFDIVIDA", QMetaType::Int, "Ref. Divida", true, 8},
        {"TIPO_CARNE", QMetaType::QString, "Tipo Carnê", true, 8},
        {"QTD_ACORDOS", QMetaType::Int, "Qtd. de Acordos", true, 6},
        {"DT_LEILAO", QMetaType::QDateTime, "Dt. Leilão", true, 10},
        {"DT_QUITACAO", QMetaType::QDateTime, "Dt. de Quitação", true, 10},
        {"PROCESSO_CNJ", QMetaType::QString, "Processo C.N.J.", true, 22},
        {"ID_EXECUCAO", QMetaType::Int, "ID Execução", false, 8},
        {"STATUS", QMetaType::Int, "Status", false, 4},
        {"PT_FORUM", QMetaType::Int, "Protocolo Fórum", false, 8},
        {"PT_FORUM_ANO", QMetaType::Int, "Ano Protocolo", false, 6},
        {"PR_EXECUCAO", QMetaType::QString, "Processo de Execução", false, 16},
        {"PR_EXECUCAO_ANO", QMetaType::Int, "Ano do Processo", false, 6},
        {"FORMA_INSCRICAO", QMetaType::QString, "Forma Inscrição", false, 4},
        {"SEQUENCIA", QMetaType::Int, "Processo Admin.", false, 8},
        {"SEQUENCIA_ANO", QMetaType::Int, "Processo Admin. Ano", false, 6},
        {"NR_VARA", QMetaType::Int, "Vara", false, 6},
        {"ID_CARNE", QMetaType::Int, "Carnê do Acordo", false, 8},
        {"INSCRICAO_MESTRE", QMetaType::QString, "Inscrição Mestre", false, 14},
        {"EXECUCAO_FEDERAL", QMetaType::QString, "Processo Federal", false, 16},
        {"ST_JURIDICO", QMetaType::Int, "Cód. Situação Jurídica", false, 4},
        {"DS_ST_JURIDICO", QMetaType::QString, "Situação Jurídica", false, 14},
        {"DT_DESPACHO", QMetaType::QDateTime, "Data Despacho Citatório", false, 10},
        {"ST_EMBARGOS", QMetaType::Int, "Embargos / Exceção", false, 4},
        {"PROCURADOR", QMetaType::QString, "Procurador", false, 20},
        {"MODULO", QMetaType::QString, "Módulo", false, 4},
        {"IDA", QMetaType::QString, "I.D.A.", false, 8},
        {"DT_ATUALIZACAO_CALCULO", QMetaType::QDateTime, "Data de Atualização", false, 10},
        {"GARE_PAGO", QMetaType::QString, "Gare Pago", false, 2},
        {"HONORARIO_PAGO", QMetaType::QString, "Honorário Pago", false, 2},
        {"ARREMATADO", QMetaType::Int, "Arrematado", false, 2},
        {"ID_VARA", QMetaType::Int, "ID Vara", false, 4},
        {"ID_PROCURADOR", QMetaType::Int, "ID Procurador", false, 4},
        {"VL_CUSTAS_JUDICIAIS", QMetaType::Double, "Valor das Despesas Judiciais", false, 12},
        {"AC_HOMOLOGADO", QMetaType::Int, "Acordo Homologado", false, 4},
        {"PROCURADOR_INTIMACAO", QMetaType::QString, "Procurador da Última Intimação", false, 20},
        {"DATA_ULTIMA_PETICAO", QMetaType::QDateTime, "Data da Última Petição", false, 12},
    };
    for (const auto &[nome, tipo, rotulo, visivel, largura] : colunas) {
        TCampo campo = NovoCampo(QString::fromLatin1(nome), tipo, QString::fromUtf8(rotulo), visivel, 0, largura);
        // The Double fields in this table are amounts of money, so the type alone is enough to
        // pick the format. A Double of another kind would need its own case.
        if (tipo == QMetaType::Double)
            campo.FormatoExibicao = QStringLiteral(",0.00");
        // Null must be caught first: toInt would make it 0 and it would be worded as if it were
        // type 0.
        if (campo.Nome == QStringLiteral("TIPOAPENSAMENTO"))
            campo.TextoExibicao = [](const QVariant &v) { return v.isNull() ? QString() : TextoApensamento(v.toInt()); };
        // Only the text shown changes; the stored value stays a number. Anything other than 1,
        // null included, reads as "Não".
        if (campo.Nome == QStringLiteral("ISELETRONICA") || campo.Nome == QStringLiteral("ST_EMBARGOS")
            || campo.Nome == QStringLiteral("AC_HOMOLOGADO"))
            campo.TextoExibicao = [](const QVariant &v) { return v.toInt() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"); };
        FProcessos.AdicionarCampo(campo);
    }
}

QWidget *TfrmProcessosExecucao::PaginaProcessos()
{
    auto *pagina = new QWidget(pcExecucao);
    grdProcessos = new TGradeKolt(pagina);
    grdProcessos->setObjectName(QStringLiteral("grdProcessos"));
    grdProcessos->setModel(&FProcessos);
    grdProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProcessos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The other pages work on the dataset's current record, so the row the clerk selects in the
    // grid and that record have to move together.
    SincronizarGradeConjunto(grdProcessos, &FProcessos);
    grdProcessos->DefinirEstiloColuna(QStringLiteral("PROCESSO"), TGradeKolt::TEstiloColuna::Negrito);
    // The rule is asked about the row being painted, so it reads the model at that row;
    // FProcessos.Valor would give the current record's status to the whole column. The colour
    // comes from the hidden STATUS field, not from the text in SITUACAO.
    grdProcessos->DefinirRegraCelula(QStringLiteral("SITUACAO"), [this](int linha) {
        TEstiloCelula estilo;
        estilo.Negrito = true;
        estilo.Texto = CorStatusProcesso(FProcessos.data(FProcessos.index(linha, FProcessos.IndiceCampo(QStringLiteral("STATUS"))), Qt::EditRole).toInt());
        return estilo;
    });
    grdProcessos->DefinirRegraCelula(QStringLiteral("TIPOAPENSAMENTO"), [this](int linha) {
        TEstiloCelula estilo;
        estilo.Negrito = true;
        // EditRole returns the stored number. The displayed text is words produced by
        // TextoApensamento, which toInt could not turn back into the type.
        const int tipo = FProcessos.data(FProcessos.index(linha, FProcessos.IndiceCampo(QStringLiteral("TIPOAPENSAMENTO"))), Qt::EditRole).toInt();
        if (tipo == int(TApensamento::Apensado))
            estilo.Texto = Qt::red;
        else if (tipo == int(TApensamento::Mestre))
            estilo.Texto = Qt::darkGreen;
        return estilo;
    });
    // Repeats the colours of TIPOAPENSAMENTO on the process number: red for a joined process, dark
    // green for the master, the default colour otherwise. A change to one rule needs the same
    // change in the other.
    grdProcessos->DefinirRegraCelula(QStringLiteral("PROCESSO"), [this](int linha) {
        TEstiloCelula estilo;
        estilo.Negrito = true;
        const int tipo = FProcessos.data(FProcessos.index(linha, FProcessos.IndiceCampo(QStringLiteral("TIPOAPENSAMENTO"))), Qt::EditRole).toInt();
        if (tipo == int(TApensamento::Apensado))
            estilo.Texto = Qt::red;
        else if (tipo == int(TApensamento::Mestre))
            estilo.Texto = Qt::darkGreen;
        return estilo;
    });
    // A right click on the rows opens the list's menu; on the titles (the
    // grid's own) and on the footer, the column chooser.
    PadronizaCxGridDBTableView(grdProcessos);
    QWidget *rodape = grdProcessos->Rodape();
    rodape->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built for the column under the pointer on each click and freed when exec
    // returns, so it never outlives the click.
    connect(rodape, &QWidget::customContextMenuRequested, this, [this, rodape](const QPoint &ponto) {
        std::unique_ptr<QMenu> menu(MenuRodape(ponto.x()));
        menu->exec(rodape->mapToGlobal(ponto));
    });
    btExpandir = new QToolButton(pagina);
    btExpandir->setObjectName(QStringLiteral("btExpandir"));
    btExpandir->setText(QStringLiteral("+"));
    btExpandir->setToolTip(QStringLiteral("Expandir todos"));
    btRetrair = new QToolButton(pagina);
    btRetrair->setObjectName(QStringLiteral("btRetrair"));
    btRetrair->setText(QStringLiteral("-"));
    btRetrair->setToolTip(QStringLiteral("Retrair todos"));
    auto *cabecalho = new QHBoxLayout;
    cabecalho->addStretch();
    cabecalho->addWidget(btExpandir);
    cabecalho->addWidget(btRetrair);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(cabecalho);
    layout->addWidget(grdProcessos, 1);
    connect(btExpandir, &QToolButton::clicked, grdProcessos, &TGradeKolt::ExpandirTudo);
    connect(btRetrair, &QToolButton::clicked, grdProcessos, &TGradeKolt::RetrairTudo);
    // Expanding and collapsing make sense only with grouped rows. The signal fires on changes
    // alone, which is why both buttons are also hidden explicitly below.
    auto agrupamento = [this] {
        btExpandir->setVisible(grdProcessos->Agrupada());
        btRetrair->setVisible(grdProcessos->Agrupada());
    };
    connect(grdProcessos, &TGradeKolt::AgrupamentoMudou, this, agrupamento);
    btExpandir->setVisible(false);
    btRetrair->setVisible(false);
    return pagina;
}

QMenu *TfrmProcessosExecucao::MenuRodape(int x)
{
    // Takes the footer's horizontal position as the header's, so the two must stay aligned. The
    // logical index remains right after columns are dragged to a new order, and Qt returns -1 when
    // the point lies past the last column.
    return MenuTitulosGrade(*grdProcessos, grdProcessos->horizontalHeader()->logicalIndexAt(x), this);
}

// Builds the details page. Protocol and process number exist twice, as a label for reading and as
// boxes for editing, and EstadoMudou decides which of them is visible.
QWidget *TfrmProcessosExecucao::PaginaDetalhes()
{
    auto *pagina = new QWidget(pcExecucao);
    lbProtocolo = Valor(pagina, "lbProtocolo");
    lbProcesso = Valor(pagina, "lbProcesso");
    lbSequencia = Valor(pagina, "lbSequencia");
    lbLote = Valor(pagina, "lbLote");
    lbDevedor = Valor(pagina, "lbDevedor");
    lbInscricao = Valor(pagina, "lbInscricao");
    lbModulo = Valor(pagina, "lbModulo");
    lbEnvio = Valor(pagina, "lbEnvio");
    lbRetorno = Valor(pagina, "lbRetorno");
    lbSituacao = Valor(pagina, "lbSituacao");
    edProcesso = new QLineEdit(pagina);
    edProcesso->setObjectName(QStringLiteral("edProcesso"));
    // The process number is free text of up to 30 characters, so unlike the numbers below it has
    // no input mask.
    edProcesso->setMaxLength(30);
    edProcessoAno = Caixa(pagina, "edProcessoAno", MascaraAno);
    edProtocolo = Caixa(pagina, "edProtocolo", MascaraProtocolo);
    edProtocoloAno = Caixa(pagina, "edProtocoloAno", MascaraAno);
    edCnj = Caixa(pagina, "edCnj", MascaraCnj);
    edFederal = Caixa(pagina, "edFederal", MascaraFederal);
    cbSituacaoJuridica = new QComboBox(pagina);
    cbSituacaoJuridica->setObjectName(QStringLiteral("cbSituacaoJuridica"));
    edDespacho = NovoCampoDataVazia(pagina, QStringLiteral("edDespacho"));
    ckEmbargos = new QCheckBox(QStringLiteral("Embargos / Exceção"), pagina);
    ckEmbargos->setObjectName(QStringLiteral("ckEmbargos"));

    auto *principal = new QGridLayout;
    // Places a title and its field as one pair, two grid columns wide: pair (0, 1) puts the title
    // in column 2 and the field in column 3. The optional second widget shares the field's cell,
    // either as its editing counterpart or, like ckEmbargos, as a companion beside it.
    auto par = [&](int linha, int coluna, const QString &rotulo, QWidget *campo, QWidget *edicao = nullptr) {
        principal->addWidget(new QLabel(rotulo, pagina), linha, coluna * 2);
        auto *caixa = new QHBoxLayout;
        caixa->addWidget(campo);
        if (edicao)
            caixa->addWidget(edicao);
        principal->addLayout(caixa, linha, coluna * 2 + 1);
    };
    // The layout makes this container the parent of both boxes and the slash between them.
    // EstadoMudou hides edProcesso's parent to hide the trio at once; with the boxes placed
    // directly on the page, the same call would hide the whole page.
    auto *processoAno = new QWidget(pagina);
    auto *pa = new QHBoxLayout(processoAno);
    pa->setContentsMargins(0, 0, 0, 0);
    pa->addWidget(edProcesso, 3);
    pa->addWidget(new QLabel(QStringLiteral("/"), processoAno));
    pa->addWidget(edProcessoAno, 1);
    // Same arrangement as for the process number, and EstadoMudou relies on it in the same way.
    auto *protocoloAno = new QWidget(pagina);
    auto *pt = new QHBoxLayout(protocoloAno);
    pt->setContentsMargins(0, 0, 0, 0);
    pt->addWidget(edProtocolo, 3);
    pt->addWidget(new QLabel(QStringLiteral("/"), protocoloAno));
    pt->addWidget(edProtocoloAno, 1);
    par(0, 0, QStringLiteral("Protocolo/Ano:"), lbProtocolo, protocoloAno);
    par(0, 1, QStringLiteral("Processo Execução/Ano:"), lbProcesso, processoAno);
    par(1, 0, QStringLiteral("Sequência/Ano:"), lbSequencia);
    par(1, 1, QStringLiteral("Lote:"), lbLote);
    par(2, 0, QStringLiteral("Devedor Atual:"), lbDevedor);
    par(2, 1, QStringLiteral("Inscrição:"), lbInscricao);
    par(3, 0, QStringLiteral("Módulo:"), lbModulo);
    par(3, 1, QStringLiteral("Situação do Processo:"), lbSituacao);
    par(4, 0, QStringLiteral("Envio ao Fórum:"), lbEnvio);
    par(4, 1, QStringLiteral("Retorno do Fórum:"), lbRetorno);
    par(5, 0, QStringLiteral("Processo C.N.J:"), edCnj);
    par(5, 1, QStringLiteral("Execução Federal/Ano:"), edFederal);
    par(6, 0, QStringLiteral("Situação Jurídica:"), cbSituacaoJuridica);
    par(6, 1, QStringLiteral("Data Despacho Citatório:"), edDespacho, ckEmbargos);
    // The title is found by its grid position, row 5 and column 0, so moving the C.N.J. pair means
    // changing this too. Although hidden, the box is still filled by MostrarDetalhes and read by
    // DetalhesDigitados, which carries the stored number through a save.
    if (!FParametros.NumeroCnj) {
        edCnj->setVisible(false);
        principal->itemAtPosition(5, 0)->widget()->setVisible(false);
    }

    auto *valores = new QGroupBox(QStringLiteral("Valores do Processo"), pagina);
    lbValores = Valor(valores, "lbValores");
    lbValores->setWordWrap(true);
    (new QVBoxLayout(valores))->addWidget(lbValores);

    auto *judiciais = new QGroupBox(QStringLiteral("Informações Judiciais"), pagina);
    cbProcuradorDetalhe = new QComboBox(judiciais);
    cbProcuradorDetalhe->setObjectName(QStringLiteral("cbProcuradorDetalhe"));
    cbVara = new QComboBox(judiciais);
    cbVara->setObjectName(QStringLiteral("cbVara"));
    auto *fj = new QFormLayout(judiciais);
    fj->addRow(QStringLiteral("Procurador:"), cbProcuradorDetalhe);
    fj->addRow(QStringLiteral("Vara:"), cbVara);

    // Kept as a member because EstadoMudou enables or disables the two check boxes through their
    // group.
    gbPagamentos = new QGroupBox(QStringLiteral("Pagamentos avulsos:"), pagina);
    gbPagamentos->setObjectName(QStringLiteral("gbPagamentos"));
    ckGarePago = new QCheckBox(QStringLiteral("GARE Pago"), gbPagamentos);
    ckGarePago->setObjectName(QStringLiteral("ckGarePago"));
    ckHonorarioPago = new QCheckBox(QStringLiteral("Honorário Pago"), gbPagamentos);
    ckHonorarioPago->setObjectName(QStringLiteral("ckHonorarioPago"));
    auto *fp = new QVBoxLayout(gbPagamentos);
    fp->addWidget(ckGarePago);
    fp->addWidget(ckHonorarioPago);

    // These payments come from PagamentosProcesso and are labels, never edited here, in contrast
    // to the loose payments the clerk ticks.
    auto *sistema = new QGroupBox(QStringLiteral("Pagamentos do Sistema:"), pagina);
    lbPagamentoGare = Valor(sistema, "lbPagamentoGare");
    lbPagamentoHonorario = Valor(sistema, "lbPagamentoHonorario");
    auto *fs = new QVBoxLayout(sistema);
    fs->addWidget(lbPagamentoGare);
    fs->addWidget(lbPagamentoHonorario);

    auto *leilao = new QGroupBox(QStringLiteral("Leilão / Arrematação"), pagina);
    lbLeilao = Valor(leilao, "lbLeilao");
    ckArrematado = new QCheckBox(QStringLiteral("Arrematado"), leilao);
    ckArrematado->setObjectName(QStringLiteral("ckArrematado"));
    // For display only: EstadoMudou never enables it, and DetalhesDigitados leaves the original
    // value in place.
    ckArrematado->setEnabled(false);
    auto *fl = new QFormLayout(leilao);
    fl->addRow(QStringLiteral("Data do Leilão:"), lbLeilao);
    fl->addRow(ckArrematado);

    auto *grupos = new QGridLayout;
    grupos->addWidget(valores, 0, 0);
    grupos->addWidget(judiciais, 0, 1);
    grupos->addWidget(gbPagamentos, 1, 0);
    grupos->addWidget(sistema, 1, 1);
    grupos->addWidget(leilao, 2, 0);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(principal);
    layout->addLayout(grupos);
    layout->addStretch();
    return pagina;
}

void TfrmProcessosExecucao::PrepararFiltroRapido()
{
    cbFiltro->clear();
    // The type is kept as the item's data, while the text is what gets stored as the last filter
    // and is searched for by findText later. Rewording an item therefore makes a stored filter of
    // that type impossible to find.
    for (const TItemFiltroProcessos &item : ItensFiltroRapido(FParametros))
        cbFiltro->addItem(item.Texto, int(item.Tipo));
    Preencher(cbProcurador, QStringLiteral("select ID_PROCURADOR, NOME from KOLT_PROCURADORES where ATIVO = 'S' order by NOME"));
}

// Shows the input that fits the filter type. The two inscription types need the module and the
// typed value together, the person and prosecutor types replace the typed value, and FiltroDivida
// and PesquisaTotal take no input in this bar.
void TfrmProcessosExecucao::TipoFiltroMudou()
{
    using T = TTipoFiltroRapido;
    const auto tipo = T(cbFiltro->currentData().toInt());
    const bool modulo = tipo == T::InscricaoOrigem || tipo == T::InscricaoMestre;
    const bool pessoa = tipo == T::Devedor || tipo == T::CoResponsavel;
    const bool procurador = tipo == T::Procurador;
    const bool nenhum = tipo == T::FiltroDivida || tipo == T::PesquisaTotal;
    cbModulo->setVisible(modulo);
    edPessoa->setVisible(pessoa);
    btPessoa->setVisible(pessoa);
    cbProcurador->setVisible(procurador);
    // FiltroRapido also checks this visibility to decide whether the typed value is worth
    // remembering as the last filter.
    edValor->setVisible(!pessoa && !procurador && !nenhum);
    lbIgual->setVisible(tipo != T::Processo && !nenhum);
}

void TfrmProcessosExecucao::EscolherPessoa()
{
    const TDadosPessoa pessoa = TfrmCadPessoaContribuinte::Selecionar(QString(), aPesqTodos, QString(), false, false, false, this);
    // Id 0 means that nobody was chosen; the person picked earlier stays in force.
    if (pessoa.IDPessoa == 0)
        return;
    FPessoa = pessoa.IDPessoa;
    FNomePessoa = pessoa.Nome;
    edPessoa->setText(pessoa.Nome);
}

void TfrmProcessosExecucao::ProcessoMudou()
{
    // Done even while the display is disabled, because the editing rules depend on whether the
    // list is empty.
    Ciclo().DefinirListaVazia(FProcessos.Vazio());
    btIncluirAcordo->setEnabled(PodeIncluirAcordo());
    // Skips the succession lookup while AbrirLista is reloading, when the current record may pass
    // through several states. AbrirLista calls this method again once the display is enabled.
    if (FProcessos.ControlesDesabilitados())
        return;
    // A business's tax succession: the process's inscription, or the value
    // searched when nothing was found.
    QString inscricao;
    if (FProcessos.Vazio())
        inscricao = edValor->text().trimmed();
    else if (FProcessos.Valor(QStringLiteral("MODULO")).toString().trimmed() == QStringLiteral("PONF"))
        inscricao = FProcessos.Valor(QStringLiteral("INSCRICAO")).toString().trimmed();
    const TSucessaoTributaria sucessao = TCadastroDividas::SucessaoTributaria(inscricao);
    lbSucessao->setVisible(sucessao.Existe());
    if (!sucessao.Existe())
        return;
    // In each link %1 fills both the target and the caption: predecessor 123 gives a link to "123"
    // that reads "< Ir Para antecessora: 123". Clicking it passes the target to IrParaInscricao.
    // The escaping keeps characters such as & or < from being taken as markup.
    QString texto = QStringLiteral("<b>A empresa possui sucessão tributária.</b>");
    if (!sucessao.Antecessora.isEmpty())
        texto += QStringLiteral("&nbsp;&nbsp;<a href=\"%1\">&lt; Ir Para antecessora: %1</a>")
                     .arg(sucessao.Antecessora.toHtmlEscaped());
    if (!sucessao.Sucessora.isEmpty())
        texto += QStringLiteral("&nbsp;&nbsp;<a href=\"%1\">Ir para sucessora: %1 &gt;</a>")
                     .arg(sucessao.Sucessora.toHtmlEscaped());
    lbSucessao->setText(texto);
}

// Does what the clerk would do by hand, because FiltroRapido reads its input from the widgets: the
// type first, which also makes edValor visible, then the value, then the search. The module stays
// as selected.
void TfrmProcessosExecucao::IrParaInscricao(const QString &inscricao)
{
    cbFiltro->setCurrentIndex(cbFiltro->findData(int(TTipoFiltroRapido::InscricaoOrigem)));
    edValor->setText(inscricao);
    FiltroRapido();
}

// Reopens the list from FSubSelecao, ckPendentes and FLimite. Callers set these first; an
// exception from the database passes through to them.
void TfrmProcessosExecucao::AbrirLista()
{
    {
        // The display waits until the list is open.
        FProcessos.DesabilitarControles();
        // Its destructor enables the display again on leaving the block, also when Abrir throws;
        // otherwise a refused query would leave the grid frozen.
        struct TReabilitar {
            TConjuntoDados &d;
            ~TReabilitar() { d.HabilitarControles(); }
        } reabilitar{FProcessos};
        // The order is fixed: close, replace the SQL, fill in the parameters that this SQL names,
        // open.
        FProcessos.Fechar();
        FProcessos.DefinirSQL(
            SqlListaProcessos(FSubSelecao, ckPendentes->isChecked(), FLimite, TDialeto::DaConexao(AliasPadrao)));
        for (const auto &p : FSubSelecao.Parametros)
            FProcessos.DefinirParametro(p.first, p.second);
        FProcessos.Abrir();
    }
    // Placed after the block on purpose: inside it the controls are still disabled and
    // ProcessoMudou would stop before updating the succession notice.
    ProcessoMudou();
}

// Recalculates the debts of the listed processes behind a progress window the clerk can cancel,
// then reloads the list to show the new amounts.
void TfrmProcessosExecucao::AtualizarDividas()
{
    if (!FAtualizacao || !FAtualizacao->Ativa())
        return;
    // Uses the same three inputs as AbrirLista, so the processes recalculated correspond to those
    // on screen. After changing a filter, open the list with the same values before coming here.
    const QList<TProcessoListado> processos = ProcessosListados(FSubSelecao, ckPendentes->isChecked(), FLimite);
    if (processos.isEmpty())
        return;
    {
        // The inner block ends the progress window before the list is reloaded.
        TControleProgressoJanela progresso(this, Titulo,
                                           {QStringLiteral("Aviso"), QStringLiteral("Deseja Cancelar a Atualização?")});
        FAtualizacao->AtualizarDivida(processos, &progresso);
    }
    RefreshDataSetExecucao();
}

// Collects the state of the bar into one request, turns it into a sub-selection and opens the
// list. The request carries the inputs of all filter types, and Tipo says which one counts.
void TfrmProcessosExecucao::FiltroRapido()
{
    TPedidoFiltroProcessos pedido;
    pedido.Tipo = TTipoFiltroRapido(cbFiltro->currentData().toInt());
    pedido.Valor = edValor->text();
    pedido.Modulo = cbModulo->currentIndex();
    pedido.Pessoa = FPessoa;
    pedido.NomePessoa = FNomePessoa;
    pedido.Procurador = cbProcurador->currentData().toInt();
    pedido.NomeProcurador = cbProcurador->currentText();
    if (pedido.Tipo == TTipoFiltroRapido::FiltroDivida) {
        // The composer over the debts; nothing more when the clerk closes it.
        if (!FConstrutorDividas.TemCampos()) {
            dicEncherFiltro(QStringLiteral("KOLT_LDivida"), FConstrutorDividas, this, QString(), false);
            FConstrutorDividas.SetMode(TConstrutorDeFiltro::moSQL);
            FConstrutorDividas.NomeTela = FConstrutor.NomeTela;
        }
        // Closing the composer returns before any filter field has changed, so the current list
        // and its selection stay as they were.
        if (!FConstrutorDividas.Executar())
            return;
        pedido.CondicaoDivida = FConstrutorDividas.LinhaRetornoSQL;
    }
    // Runs before the fields below are touched: if the request is refused with an exception, the
    // previous filter remains whole.
    const TFiltroProcessos filtro = MontarFiltroRapido(pedido, FParametros);
    // The row limit set in the full composer applies to quick filters as well.
    FLimite = FConstrutor.Limite;
    FConstrutor.LinhaApres.clear();
    FFiltroRapido.clear();
    FBuscaLote = false;
    btImprimir->setEnabled(true);
    // Remembers only a value the clerk could see and typed. A search by prosecutor, for example,
    // hides edValor, so text left in it from before is not stored under that type.
    if (filtro.GuardarUltimoFiltro && edValor->isVisible() && !pedido.Valor.trimmed().isEmpty() && DM_Geral)
        DM_Geral->SetUltimoFiltro(cbFiltro->currentText(), pedido.Valor.trimmed());
    FSubSelecao = filtro.SubSelecao;
    FFiltroRapido = filtro.Texto;
    FBuscaLote = filtro.BuscaLote;
    FLoteBusca = filtro.Lote;
    // Some filters must look at processes of any status. The signal is blocked because unticking
    // the box would open the list once here and again right below.
    if (filtro.TodosStatus) {
        QSignalBlocker bloqueio(ckPendentes);
        ckPendentes->setChecked(false);
    }
    AbrirLista();
    if (filtro.AtualizarDividas)
        AtualizarDividas();
    // Tested last, since AtualizarDividas may have reloaded the list in between.
    if (FProcessos.Vazio())
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Não existe Débito Pendente para a pesquisa efetuada"),
                            IDialogos::TIcone::Aviso);
}

// Runs the full composer. A condition replaces the selection, a limit alone lists processes
// without a condition, and with neither the current selection is simply opened again.
void TfrmProcessosExecucao::Filtrar()
{
    if (!FConstrutor.Executar())
        return;
    // With an empty list ProcessoMudou looks up the succession of the value typed here, so a
    // leftover from an earlier quick filter would bring up a notice unrelated to this one.
    edValor->clear();
    btImprimir->setEnabled(true);
    FBuscaLote = false;
    FLimite = FConstrutor.Limite;
    const QString condicao = FConstrutor.LinhaRetornoSQL.trimmed();
    // With a limit of 50 and no condition, the sub-selection admits any process with a positive id
    // and FLimite cuts the list to 50.
    if (FLimite > 0 && condicao.isEmpty()) {
        FSubSelecao = {QStringLiteral("SELECT E.ID_EXECUCAO FROM KOLT_EXECUCAO E WHERE (E.ID_EXECUCAO > 0)"), {}};
        AbrirLista();
        AtualizarDividas();
        return;
    }
    // Copied before the change, since AbrirLista reads the field itself and the condition can only
    // be tested by opening the list with it.
    const TSubSelecao anterior = FSubSelecao;
    if (!condicao.isEmpty()) {
        FSubSelecao = SubSelecaoComposta(condicao);
        // The inner ExecutarAcao reports the refusal and returns false. Left to the outer one, the
        // exception would leave Filtrar before the earlier selection could be restored.
        const bool aberta = ExecutarAcao(this, [this] {
            try {
                AbrirLista();
            } catch (const EBancoDados &) {
                // A condition the server refuses is the composed filter's.
                throw ERecusa(QStringLiteral("Filtro de Execuções"), QStringLiteral("Construção de Filtro Inválido."));
            }
        });
        if (!aberta) {
            // The list comes back with the selection that held before.
            FSubSelecao = anterior;
            AbrirLista();
            return;
        }
    } else {
        AbrirLista();
    }
    AtualizarDividas();
    if (FProcessos.Vazio())
        Dialogos().Mensagem(QStringLiteral("Processos de Execução"),
                            QStringLiteral("Não existe Débito Pendente para a pesquisa efetuada"), IDialogos::TIcone::Aviso);
}

// Puts the stored last filter back into the bar without running it.
void TfrmProcessosExecucao::AtualizarFiltro()
{
    QString item;
    QString valor;
    if (DM_Geral)
        DM_Geral->GetUltimoFiltro(item, valor);
    if (valor.isEmpty())
        return;
    // The signal is not blocked here, so unticking a ticked box reopens the list at once, still
    // with the current sub-selection.
    ckPendentes->setChecked(false);
    const int i = cbFiltro->findText(item);
    if (i < 0)
        return;
    cbFiltro->setCurrentIndex(i);
    // At position 0 only the type is selected and the stored value is not filled in.
    if (i > 0) {
        edValor->setText(valor);
        edValor->selectAll();
    }
}

int TfrmProcessosExecucao::ProcessoAtual() const
{
    // The dataset's current record is the single source for the selected process; the pages
    // receive this id when they are opened.
    return FProcessos.Valor(QStringLiteral("ID_EXECUCAO")).toInt();
}

void TfrmProcessosExecucao::RefreshDataSetExecucao()
{
    // Read before the list is reopened, because afterwards the current record may be a different
    // process.
    const int id = ProcessoAtual();
    AbrirLista();
    // The process can drop out of its own list, for instance when a change means it no longer
    // meets the filter. The pages would then have nothing to show, so the clerk is taken back to
    // the list.
    if (FProcessos.Vazio() || !FProcessos.Localizar(QStringLiteral("ID_EXECUCAO"), id)) {
        // Without the block PaginaMudou would run for the list page and call this method a second
        // time.
        QSignalBlocker bloqueio(pcExecucao);
        pcExecucao->setCurrentIndex(pgProcessos);
        FPaginaAtual = pgProcessos;
        return;
    }
    // Details and agreements are reloaded because they show what may just have changed; the other
    // pages keep their present content.
    if (FPaginaAtual == pgDetalhes)
        MostrarDetalhes();
    else if (FPaginaAtual == pgAcordos)
        EntrarNaPaginaDoProcesso(pgAcordos);
}

// Answers for the page being left, not the one being entered. PaginaMudou calls it while
// FPaginaAtual still holds the old page.
bool TfrmProcessosExecucao::PodeSairDaPagina(int pagina)
{
    // Without a process the other pages have nothing to open, so the clerk stays where he is.
    if (FProcessos.Vazio())
        return false;
    if (pagina == pgDividas && !paginaDividas->PodeSair())
        return false;
    if (pagina == pgAcordos && PaginaAcordos->EmManutencao())
        return false;
    if (pagina == pgDetalhes && Ciclo().EmEdicao()) {
        Dialogos().Mensagem(QStringLiteral("Atenção"),
                            QStringLiteral("Você está alterando Detalhes de um Processo!\rGrave ou Cancele a alteração "
                                           "antes de prosseguir!"),
                            IDialogos::TIcone::Aviso);
        return false;
    }
    if (pagina == pgHistorico && PaginaHistorico->EmEdicao()) {
        Dialogos().Mensagem(QStringLiteral("Atenção"),
                            QStringLiteral("Você está Incluindo ou Aterando um Histórico!\rGrave ou Cancele a alteração "
                                           "antes de prosseguir!"),
                            IDialogos::TIcone::Aviso);
        return false;
    }
    return true;
}

void TfrmProcessosExecucao::MontarPaginasDoProcesso()
{
    PaginaHistorico = new TPaginaHistoricoProcesso(pcExecucao);
    PaginaDespesas = new TPaginaDespesasProcesso(pcExecucao);
    PaginaPartes = new TPaginaPartesProcesso(pcExecucao);
    PaginaGuias = new TPaginaGuiasProcesso(pcExecucao);
    PaginaDocumentos = new TPaginaDocumentosProcesso(pcExecucao);
    // FGerencia is handed over by constructor, so the rights must have been read before this
    // method runs.
    PaginaAcordos = new TPaginaAcordosProcesso(FGerencia, pcExecucao);
    connect(PaginaAcordos, &TPaginaAcordosProcesso::ProcessoAlterado, this, [this] { RefreshDataSetExecucao(); });
    connect(PaginaAcordos, &TPaginaAcordosProcesso::DividasAlteradas, this,
            [this](const QString &dividas) { AtualizarDividasDoAcordo(dividas); });
    // Changes the tab with signals active, so the move goes through PaginaMudou, which also
    // reloads the list.
    connect(PaginaAcordos, &TPaginaAcordosProcesso::AcordoCancelado, this,
            [this] { pcExecucao->setCurrentIndex(pgProcessos); });
    SubstituirPagina(pgHistorico, PaginaHistorico);
    SubstituirPagina(pgDespesas, PaginaDespesas);
    SubstituirPagina(pgPartes, PaginaPartes);
    SubstituirPagina(pgAcordos, PaginaAcordos);
    SubstituirPagina(pgGuias, PaginaGuias);
    SubstituirPagina(pgDocumentos, PaginaDocumentos);
}

// Exchanges a placeholder for the real page at the same position. The title is read first because
// it disappears with the tab, and the old widget is deleted explicitly because removeTab takes it
// out without destroying it.
void TfrmProcessosExecucao::SubstituirPagina(int indice, QWidget *pagina)
{
    const QString texto = pcExecucao->tabText(indice);
    QWidget *anterior = pcExecucao->widget(indice);
    pcExecucao->removeTab(indice);
    delete anterior;
    pcExecucao->insertTab(indice, pagina, texto);
}

// Opens the page for the current process. False means that the parties or agreements page refused
// and the clerk is already back on the list; the caller has nothing left to do.
bool TfrmProcessosExecucao::EntrarNaPaginaDoProcesso(int indice)
{
    const int processo = ProcessoAtual();
    switch (indice) {
    case pgHistorico:
        PaginaHistorico->Abrir(processo, FGerencia);
        break;
    case pgDespesas:
        PaginaDespesas->Abrir(processo, FProcessos.Valor(QStringLiteral("STATUS")).toInt());
        break;
    case pgPartes:
        if (!PaginaPartes->Abrir(processo, FProcessos.Valor(QStringLiteral("PROCESSO")).toString()))
            return VoltarAosProcessos();
        break;
    case pgAcordos:
        if (!PaginaAcordos->Abrir(processo))
            return VoltarAosProcessos();
        break;
    case pgGuias:
        PaginaGuias->Abrir(processo);
        break;
    case pgDocumentos:
        PaginaDocumentos->Abrir(processo);
        break;
    // The list, details and debts pages are handled by PaginaMudou itself.
    default:
        break;
    }
    return true;
}

// A page that refuses to open sends the clerk back to the list. Always
// false, for the caller to return.
bool TfrmProcessosExecucao::VoltarAosProcessos()
{
    QSignalBlocker bloqueio(pcExecucao);
    pcExecucao->setCurrentIndex(pgProcessos);
    // Set before the refresh, which reopens the agreements page when FPaginaAtual still points to
    // it. A page that keeps refusing would otherwise lead back here without end.
    FPaginaAtual = pgProcessos;
    RefreshDataSetExecucao();
    AtualizarBotoes();
    return false;
}

void TfrmProcessosExecucao::PaginaMudou(int indice)
{
    // Nothing to do when the control reports the page already accepted.
    if (indice == FPaginaAtual)
        return;
    // The signal arrives after the tab has switched, so refusing a change means switching back,
    // with the signal blocked.
    if (!PodeSairDaPagina(FPaginaAtual)) {
        QSignalBlocker bloqueio(pcExecucao);
        pcExecucao->setCurrentIndex(FPaginaAtual);
        return;
    }
    // The debts page is told to close down only after leaving has been approved.
    if (FPaginaAtual == pgDividas)
        paginaDividas->Sair();
    // Updated before the new page opens, because RefreshDataSetExecucao reads it and
    // VoltarAosProcessos may change it again on a refusal.
    FPaginaAtual = indice;
    if (indice == pgDividas)
        paginaDividas->MostrarProcesso(ProcessoAtual());
    if (indice == pgDetalhes)
        MostrarDetalhes();
    else if (indice == pgProcessos)
        RefreshDataSetExecucao();
    else if (!EntrarNaPaginaDoProcesso(indice))
        return;
    AtualizarBotoes();
}

// Fills the page from two sources: the labels mostly from the list's current record, the editable
// fields from a fresh read of the process.
void TfrmProcessosExecucao::MostrarDetalhes()
{
    if (FProcessos.Vazio())
        return;
    auto v = [this](const char *campo) {
        const QVariant valor = FProcessos.Valor(QString::fromLatin1(campo));
        return valor.isNull() ? QVariant(QString()) : valor;
    };
    const TDetalhesProcesso d = LerDetalhesProcesso(ProcessoAtual());
    lbProtocolo->setText(v("PROTOCOLO").toString());
    lbProcesso->setText(v("PROCESSO").toString());
    lbSequencia->setText(v("NUMSEQUENCIA").toString());
    lbLote->setText(v("ID_LOTE").toString());
    lbDevedor->setText(v("CONTRIBUINTE").toString());
    lbInscricao->setText(v("INSCRICAO").toString());
    lbModulo->setText(v("MODULO").toString());
    lbEnvio->setText(Data(v("DT_ENVIO_FORUM")));
    lbRetorno->setText(Data(v("DT_RETORNO_FORUM")));
    lbSituacao->setText(v("SITUACAO").toString());
    // A status without a colour of its own yields an invalid QColor, and black is used instead.
    lbSituacao->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;")
                                  .arg(CorStatusProcesso(d.Status).isValid() ? CorStatusProcesso(d.Status).name()
                                                                             : QStringLiteral("black")));
    lbValores->setText(QStringLiteral("Vlr. Ajuizado: %1   Vlr. Ajuizado Correção: %2\nVlr. Ajuizado Juros: %3   "
                                      "Vlr. Ajuizado Multa: %4\nVlr. Atualizado: %5   Data de Atualização: %6")
                           .arg(ValorEmTexto(v("VL_AJUIZADO").toDouble()),
                                ValorEmTexto(v("VL_AJUIZADO_CORRECAO").toDouble()),
                                ValorEmTexto(v("VL_AJUIZADO_JUROS").toDouble()),
                                ValorEmTexto(v("VL_AJUIZADO_MULTA").toDouble()),
                                ValorEmTexto(v("VL_ATUALIZADO").toDouble()), Data(v("DT_ATUALIZACAO_CALCULO"))));
    edProcesso->setText(d.Processo);
    edProcessoAno->setText(d.ProcessoAno);
    edProtocolo->setText(d.Protocolo);
    edProtocoloAno->setText(d.ProtocoloAno);
    // The box's mask accepts digits only, so the punctuation of a stored C.N.J. number is removed
    // first.
    edCnj->setText(Digitos(d.Cnj));
    edFederal->setText(d.Federal);
    Escolher(cbVara, d.Vara);
    Escolher(cbProcuradorDetalhe, d.Procurador);
    Escolher(cbSituacaoJuridica, d.SituacaoJuridica);
    MostrarDataNoCampo(edDespacho, d.Despacho.isNull() ? QDate() : d.Despacho.toDateTime().date());
    ckEmbargos->setChecked(d.Embargos);
    ckGarePago->setChecked(d.GarePago == QStringLiteral("S"));
    ckHonorarioPago->setChecked(d.HonorarioPago == QStringLiteral("S"));
    lbLeilao->setText(Data(d.Leilao));
    ckArrematado->setChecked(d.Arrematado);
    const TPagamentosProcesso pagamentos = PagamentosProcesso(d.Id);
    lbPagamentoGare->setText(pagamentos.Gare);
    lbPagamentoHonorario->setText(pagamentos.Honorario);
    // Keeps what was displayed as the basis for saving. DetalhesDigitados starts from it,
    // GravarRegistro passes it along for comparison, and EstadoMudou uses it to see whether a
    // court is already assigned.
    FOriginal = d;
}

// What the cycle's rules do not draw: the numbers' boxes in place of their
// labels, the fields and the other buttons while the details are edited.
void TfrmProcessosExecucao::EstadoMudou()
{
    const bool editando = Ciclo().EmEdicao();
    btMemoria->setVisible(!editando);
    btMemoria->setEnabled(!FProcessos.Vazio());
    btIncluirAcordo->setEnabled(!editando && PodeIncluirAcordo());
    btFiltrar->setEnabled(!editando);
    // The boxes replace the read-only numbers while editing.
    for (QWidget *w : std::initializer_list<QWidget *>{edProcesso->parentWidget(), edProtocolo->parentWidget()})
        w->setVisible(editando);
    // The counterpart of the boxes above: at any time either the label or its boxes are visible,
    // not both.
    lbProcesso->setVisible(!editando);
    lbProtocolo->setVisible(!editando);
    btOk->setEnabled(!editando);
    for (QWidget *w : std::initializer_list<QWidget *>{edProcesso, edProcessoAno, edProtocolo, edProtocoloAno, edCnj,
                                                        edFederal, edDespacho, ckEmbargos, cbSituacaoJuridica})
        w->setEnabled(editando);
    // Court and prosecutor need FAlteraVara plus one of two conditions. With AlterarNumeros off, a
    // process without a court can still receive its first one; once that is saved, both lists stay
    // locked.
    const bool lookups = editando && (FParametros.AlterarNumeros || FOriginal.Vara.isNull()) && FAlteraVara;
    cbVara->setEnabled(lookups);
    cbProcuradorDetalhe->setEnabled(lookups);
    gbPagamentos->setEnabled(editando);
    // The menus are created late in Construir, so a change of state before that point finds none
    // to update.
    if (FMenus)
        FMenus->Atualizar();
}

void TfrmProcessosExecucao::IniciarEdicao()
{
    // Reloads before editing begins, so that the boxes and FOriginal start from the stored values
    // and not from what an earlier display left.
    MostrarDetalhes();
    QSignalBlocker bloqueio(pcExecucao);
    // With the signal blocked PaginaMudou does not run, which avoids a second load; the page
    // number must then be set by hand.
    pcExecucao->setCurrentIndex(pgDetalhes);
    FPaginaAtual = pgDetalhes;
}

void TfrmProcessosExecucao::RegistroGravado()
{
    // Refreshes while still on the details page and only then moves to the list. Moving with
    // signals active would make PaginaMudou query the list a second time.
    RefreshDataSetExecucao();
    QSignalBlocker bloqueio(pcExecucao);
    pcExecucao->setCurrentIndex(pgProcessos);
    FPaginaAtual = pgProcessos;
}

void TfrmProcessosExecucao::EdicaoCancelada()
{
    // Overwrites what was typed with the stored values, so the next visit to the page does not
    // show abandoned input.
    MostrarDetalhes();
    QSignalBlocker bloqueio(pcExecucao);
    pcExecucao->setCurrentIndex(pgProcessos);
    FPaginaAtual = pgProcessos;
}

TDetalhesProcesso TfrmProcessosExecucao::DetalhesDigitados() const
{
    // Starts from the original, so fields without an input here, such as the id, the status and
    // the auction data, reach the save unchanged.
    TDetalhesProcesso d = FOriginal;
    d.Processo = edProcesso->text().trimmed();
    d.ProcessoAno = SemMascara(edProcessoAno, MascaraAno);
    d.Protocolo = SemMascara(edProtocolo, MascaraProtocolo);
    d.ProtocoloAno = SemMascara(edProtocoloAno, MascaraAno);
    d.Cnj = SemMascara(edCnj, MascaraCnj);
    // Pads to a fixed width of 26 and cuts anything longer: "ABC" becomes ABC followed by 23
    // spaces. An empty box is cleared just below, so that it is not stored as 26 spaces.
    d.Federal = edFederal->text().leftJustified(26, u' ', true);
    if (edFederal->text().trimmed().isEmpty())
        d.Federal.clear();
    // The blank entry returns a null variant, so choosing it removes the assignment.
    d.Vara = cbVara->currentData();
    d.Procurador = cbProcuradorDetalhe->currentData();
    d.SituacaoJuridica = cbSituacaoJuridica->currentData();
    const QDate despacho = DataDoCampo(edDespacho);
    // The date is stored at midnight; an empty date box becomes null.
    d.Despacho = despacho.isValid() ? QVariant(QDateTime(despacho, QTime(0, 0))) : QVariant();
    d.Embargos = ckEmbargos->isChecked();
    d.GarePago = ckGarePago->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    d.HonorarioPago = ckHonorarioPago->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    return d;
}

void TfrmProcessosExecucao::GravarRegistro(TOperacao)
{
    // New and original values go together so the save can tell what changed. The question is a
    // callback, so it appears only if the save finds the number and year already in use in that
    // court, and the clerk's answer goes back to it.
    SalvarDetalhesProcesso(DetalhesDigitados(), FOriginal, FPodeNumeroZero, [] {
        return Dialogos().Pergunta(QStringLiteral("Salvar Processo por Acesso Especial"),
                                   QStringLiteral("Existe(m) processo(s) de execução com o \rnúmero e ano informados na "
                                                  "vara selecionada.\rDeseja realmente salvar com esse número/ano?"));
    });
}

bool TfrmProcessosExecucao::AlteracoesPendentes() const
{
    // Three places hold unsaved work of their own: the details cycle, the debts page and the
    // agreements page.
    return Ciclo().AlteracoesPendentes() || paginaDividas->AlteracoesPendentes() || PaginaAcordos->AlteracoesPendentes();
}

void TfrmProcessosExecucao::SalvarAlteracoes()
{
    // Saves just the parts that have changes. An exception in one stops the ones after it, which
    // then remain pending.
    if (paginaDividas->AlteracoesPendentes())
        paginaDividas->SalvarAlteracoes();
    if (PaginaAcordos->AlteracoesPendentes())
        PaginaAcordos->SalvarAlteracoes();
    if (Ciclo().AlteracoesPendentes())
        CicloSalvar();
}

void TfrmProcessosExecucao::DescartarAlteracoes()
{
    paginaDividas->DescartarAlteracoes();
    PaginaAcordos->DescartarAlteracoes();
    CicloCancelar();
}

// ---- Agreements

bool TfrmProcessosExecucao::PodeIncluirAcordo() const
{
    // Either of the two rights is enough. IncluirAcordo checks the record and the rights again, so
    // it does not rely on the button's state.
    if (FProcessos.Vazio() || !(FGerencia || FGereAcordo))
        return false;
    const bool removido = FProcessos.Valor(QStringLiteral("STATUS")).toInt() == int(TStatusProcesso::Cancelado)
                          && FProcessos.Valor(QStringLiteral("REFDIVIDA")).isNull();
    return !removido;
}

bool TfrmProcessosExecucao::EntrarNosAcordos()
{
    // Setting the index runs PaginaMudou before the call returns, so FPaginaAtual already tells
    // whether the page was accepted. It stays on the old page when leaving was refused and on the
    // list when the agreements page would not open.
    if (FPaginaAtual != pgAcordos)
        pcExecucao->setCurrentIndex(pgAcordos);
    return FPaginaAtual == pgAcordos;
}

void TfrmProcessosExecucao::IncluirAcordo()
{
    ExecutarAcao(this, [this] {
        // The checks run from the most general to the most specific, and the page changes only
        // after they have passed, so a refusal leaves the clerk on the current tab.
        ValidarTransacao();
        if (FProcessos.Vazio())
            throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Selecione um registro para prosseguir"));
        if (!FGerencia && !FGereAcordo)
            throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("O Usuário atual não tem permissão para efetuar acordo !"));
        // Measured against the server's date, so a wrong clock on the workstation does not shift
        // the auction limit. No result is used here, so stopping has to come as an exception.
        VerificarDiasLeilao(LeilaoDoProcesso(ProcessoAtual()), ServerNow().date());
        if (EntrarNosAcordos())
            PaginaAcordos->NovoAcordo();
    });
}

void TfrmProcessosExecucao::SimularAcordo()
{
    const int anterior = FPaginaAtual;
    if (!EntrarNosAcordos())
        return;
    PaginaAcordos->Simular();
    // Goes back through PaginaMudou, so the agreements page can still hold the clerk while it is
    // in maintenance. If the clerk was already there, nothing changes.
    pcExecucao->setCurrentIndex(anterior);
}

// The agreements frame names the debts whose values changed.
void TfrmProcessosExecucao::AtualizarDividasDoAcordo(const QString &dividas)
{
    // Without the updater or the right the recalculation is skipped silently, since the change to
    // the agreement itself is already done.
    if (!FAtualizacao || !Acessos().Conferir(QStringLiteral("KOLT_GERE_PFORM")))
        return;
    ExecutarAcao(this, [this, &dividas] { FAtualizacao->AtualizaDividas(dividas); }, QStringLiteral("Atenção!!!"));
}

void TfrmProcessosExecucao::Memoria()
{
    if (FProcessos.Vazio())
        return;
    const QString processo = FProcessos.Valor(QStringLiteral("PROCESSO")).toString();
    TF_Mem::Executa(QStringLiteral("KOLT_EXECUCAO_M"), QStringLiteral("ID_EXECUCAO"), ProcessoAtual(), 0,
                    QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("Execucao"), processo,
                    FProcessos.Valor(QStringLiteral("INSCRICAO")).toString());
    // Recorded after the viewer call, so an attempt that fails with an exception leaves no entry
    // for a consultation that did not take place.
    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_PROEX"),
                            QStringLiteral("Consultou Memória do Processo nº %1 |ID_Execucao: %2 (Processo de Execução)")
                                .arg(processo)
                                .arg(ProcessoAtual()));
}

void TfrmProcessosExecucao::FormShow()
{
    // The layouts live in the same folder as the general grid layout file, whatever that path is
    // on the machine.
    const QString pasta = QFileInfo(ArquivoLayoutGrades()).absolutePath();
    LoadGridSettings(grdProcessos, QDir(pasta).filePath(ArquivoLista));
    paginaDividas->CarregarLayoutGrade(QDir(pasta).filePath(ArquivoDividas));
}

void TfrmProcessosExecucao::FormClose(TCloseAction &acao)
{
    // The close action is left as received: failing to store the layout must not keep the form
    // open.
    Q_UNUSED(acao);
    const QString pasta = QFileInfo(ArquivoLayoutGrades()).absolutePath();
    // mkpath also succeeds when the folder already exists, so the message appears only when it
    // really cannot be created; the column layout of this session is then not stored.
    if (!QDir().mkpath(pasta)) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("O Programa não pode criar o Diretório:\r") + pasta,
                            IDialogos::TIcone::Erro);
        return;
    }
    SaveGridSettings(grdProcessos, QDir(pasta).filePath(ArquivoLista));
}
