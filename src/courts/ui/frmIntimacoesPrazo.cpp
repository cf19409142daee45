/*
 * Keeps a list of deadline reminders and shows the execution processes that carry them. One
 * stacked widget holds three pages: the reminder list, the form for one reminder, and the
 * processes sorted into on time, falling due and overdue. The window is entered either through
 * SelecionarPrazo, which waits in its own event loop for a reminder to be picked, or through
 * Create, which embeds the process page in a panel. Two datasets feed the grids, and the methods
 * act on their current record, so code that walks the rows moves that record first. Changes to
 * reminders and removals go through FDM, after which the list concerned is read again.
 */
#include "frmIntimacoesPrazo.h"

#include "AberturaProcessosExecucao.h"
#include "AcaoJanela.h"
#include "Acessos.h"
#include "CamposLista.h"
#include "CheckColuna.h"
#include "CicloCadastro.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "DM_Geral.h"
#include "Despachante.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "MenuGrade.h"
#include "PartesProcesso.h"
#include "PortalTribunal.h"
#include "PeticionamentoIntermediario.h"
#include "ProcessoExecucao.h"
#include "SincronizaGrade.h"
#include "frmConsultaProcessoESAJ.h"
#include "frmNovoPeticionamentoIntermediario.h"
#include "frmProcessosExecucao.h"
#include "frmTimelineExecucao.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
namespace frmintimacoesprazo {

const QString Titulo = QStringLiteral("Lembretes");
// Checked once, in the constructor; the answer becomes the Gerencia condition that "Inativar"
// depends on.
const QString ChaveGerencia = QStringLiteral("KOLT_GERE_LEMBPEXE");
const QString ChavesProcesso = QStringLiteral("KOLT_GERE_PROEX;KOLT_PESQ_PROEX;KOLT_GERE_SUBPR");
// The execution process window's menu entry.
constexpr int TagProcessosExecucao = 38;

// The values are the page indexes of pcPaginas, so they must follow the order of the addWidget
// calls in the constructor. A page put in between there needs its number here too.
enum TPagina { pgLembretes = 0, pgDetalhes = 1, pgPrazos = 2 };

// The button belongs to the page passed as pai, and Qt deletes it together with that page.
QPushButton *Botao(QWidget *pai, const QString &texto, const QString &nome, int imagem)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    ImgBotao(botao, imagem);
    return botao;
}

// A class outside the three gives an empty string, which leaves the cell blank.
QString TextoClasse(int classe)
{
    switch (classe) {
    case TdmExecucaoPrazo::tpNoPrazo: return QStringLiteral("No Prazo");
    case TdmExecucaoPrazo::tpVencendo: return QStringLiteral("Vencendo");
    case TdmExecucaoPrazo::tpVencido: return QStringLiteral("Vencido");
    }
    return QString();
}

QString TextoStatus(int status)
{
    // Both ends are checked before the table is indexed. Were Count() 5, statuses 0 to 4 would
    // have a text, while -1 and 5 would give an empty one.
    if (status < 0 || status >= vt_Status_Processo_Execucao.Count())
        return QString();
    return vt_Status_Processo_Execucao.Texto(status);
}

// Opens the execution process window filtered by the execution, by its
// menu entry.
void AbrirProcessoExecucao(int execucao)
{
    // The refusal comes before the last filter is touched, so a user without access leaves no
    // trace in it.
    if (!Acessos().Conferir(ChavesProcesso))
        throw ERecusa(QStringLiteral("Consultar Processo"),
                      QStringLiteral("Usuário não tem acesso para consultar processo de execução!"));
    // Stored before the module opens, so that the execution's number is already in place when
    // AtualizarFiltro and FiltroRapido run below.
    if (DM_Geral)
        DM_Geral->SetUltimoFiltro(QStringLiteral("ID Execução"), QString::number(execucao));
    if (TDespachante *despachante = Despachante())
        despachante->AbreModulo(TagProcessosExecucao);
    // AbreModulo hands back nothing that is used here, so the window is looked up by its class
    // among the application's widgets. The first one found is filtered and brought to the front;
    // if there is none, the function ends without a message.
    for (QWidget *janela : QApplication::allWidgets()) {
        if (auto *processos = qobject_cast<TfrmProcessosExecucao *>(janela)) {
            processos->AtualizarFiltro();
            processos->FiltroRapido();
            processos->show();
            processos->raise();
            return;
        }
    }
}

} // namespace frmintimacoesprazo
} // namespace


// The order of the steps matters: the datasets come first because the pages take them as models,
// then the pages because they create the buttons and fields, and only then the binding of those
// controls to the cycle of TfrmCicloCadastro.
TfrmIntimacoesPrazo::TfrmIntimacoesPrazo(QWidget *pai)
    : TfrmCicloCadastro(frmintimacoesprazo::Titulo, pai)
{
    setObjectName(QStringLiteral("frmIntimacoesPrazo"));
    setWindowTitle(frmintimacoesprazo::Titulo);
    TituloAcoes = frmintimacoesprazo::Titulo;
    FLembretes = new TConjuntoDados(QStringLiteral("qryPrazos"), this);
    DefinirCamposLista(*FLembretes, {{"ID_INTIMACAO_PRAZO", QMetaType::Int, "ID"},
                                     {"NOME_COMPLETO", QMetaType::QString, "Usuário"},
                                     {"DT_CADASTRO", QMetaType::QDateTime, "Cadastro"},
                                     {"DS_PRAZO", QMetaType::QString, "Nome"},
                                     {"QT_PRAZO", QMetaType::Int, "Prazo"},
                                     {"ST_ALARME", QMetaType::Int, "Ativo"},
                                     {"INTERVALO_ALARME", QMetaType::Int, "Intervalo"},
                                     {"OBS_PRAZO", QMetaType::QString, "Observação"},
                                     {"TP_DATA", QMetaType::Int, "TP_DATA", false},
                                     {"VENCENDO", QMetaType::Int, "Vencendo"},
                                     {"VENCIDAS", QMetaType::Int, "Vencidas"}});
    FProcessos = new TConjuntoDados(QStringLiteral("qryProcessosPrazo"), this);
    // The clerk's ticks, kept only while the list stands: every reading
    // starts with none.
    TCampo selecao = NovoCampo(QStringLiteral("SELECAO"), QMetaType::Bool, QStringLiteral("Selecionar"));
    selecao.Calculo = [](const TConjuntoDados &) { return QVariant(false); };
    // Added ahead of the fields of the query. The code finds it by name through IndiceCampo, so
    // its position carries no meaning for LinhasMarcadas.
    FProcessos->AdicionarCampo(selecao);
    DefinirCamposLista(*FProcessos, {{"ID_DETALHE", QMetaType::Int, "ID_DETALHE", false},
                                     {"ID_EXECUCAO", QMetaType::Int, "ID Execução"},
                                     {"PROCESSO_CNJ", QMetaType::QString, "Processo CNJ"},
                                     {"STATUS", QMetaType::Int, "Status"},
                                     {"ST_JURIDICO", QMetaType::Int, "ST_JURIDICO", false},
                                     {"DS_ST_JURIDICO", QMetaType::QString, "Status Jurídico"},
                                     {"ID_PROCURADOR", QMetaType::Int, "ID_PROCURADOR", false},
                                     {"DS_PROCURADOR", QMetaType::QString, "Procurador"},
                                     {"DS_PRAZO", QMetaType::QString, "Lembrete"},
                                     {"OBS_PRAZO", QMetaType::QString, "Observação"},
                                     {"DT_PRAZO", QMetaType::QDateTime, "Lançamento"},
                                     {"DT_VENCIMENTO", QMetaType::QDateTime, "Vencimento"},
                                     {"TP_PRAZO", QMetaType::Int, "Situação"},
                                     {"PROCESSO", QMetaType::QString, "Processo"},
                                     {"PROCESSO_MESTRE", QMetaType::QString, "Processo Mestre"},
                                     {"TIPOAPENSAMENTO", QMetaType::Int, "Tipo"}});

    pcPaginas = new QStackedWidget(this);
    pcPaginas->setObjectName(QStringLiteral("pcPaginas"));
    // Creates grdLembretes and the buttons bound below, apart from "Salvar" and "Cancelar", which
    // come from MontarDetalhes. Binding them before these calls would pass pointers not yet set.
    pcPaginas->addWidget(MontarLembretes());
    pcPaginas->addWidget(MontarDetalhes());
    pcPaginas->addWidget(MontarPrazos());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPaginas);

    // "Selecionar" does not ask for a filled list: with no reminders the button still answers, and
    // Selecionar() tells the user why nothing can be picked. "Inativar" needs a current record and
    // the management right, so it has the stricter condition.
    Ciclo().DefinirAcao(QStringLiteral("Selecionar"), [](const TSituacaoCadastro &s) { return s.Navegando(); });
    Ciclo().DefinirAcao(QStringLiteral("Inativar"),
                        [](const TSituacaoCadastro &s) { return s.Navegando() && s.Gerencia && !s.ListaVazia; });
    LigarBotoesPadrao(btnNovo, btnEditar, btnExcluir, btnSalvar, btnCancelar, btnFechar);
    LigarBotao(btnSelecionar, QStringLiteral("Selecionar"));
    LigarBotao(btnInativar, QStringLiteral("Inativar"));
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Selecionar(); }); });
    connect(btnInativar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AtivarInativar(); }); });
    // The four fields that IniciarInsercao and IniciarEdicao fill and GravarRegistro reads back. A
    // new field in the form belongs in this list as well as in those three methods.
    LigarCamposEdicao({edtNome, edtPrazo, edtIntervalo, edtObservacao});
    TituloExclusao = QStringLiteral("Excluir Prazo");
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir o lembrete selecionado?");
    Ciclo().DefinirGerencia(Acessos().Conferir(frmintimacoesprazo::ChaveGerencia));
    // The caption chosen in EstadoMudou depends on the ST_ALARME of the current reminder, so a
    // move to another record has to refresh the buttons.
    connect(FLembretes, &TConjuntoDados::RegistroMudou, this, [this] { AtualizarBotoes(); });
    resize(820, 480);
}

// ---------------------------------------------------------------- Pages

QWidget *TfrmIntimacoesPrazo::MontarLembretes()
{
    auto *pagina = new QWidget(this);
    grdLembretes = new TGradeKolt(pagina);
    grdLembretes->setObjectName(QStringLiteral("grdLembretes"));
    grdLembretes->setModel(FLembretes);
    // Only the text shown changes: 30 appears as "30 dias", while the dataset keeps the number
    // that IniciarEdicao puts in the spin box.
    grdLembretes->DefinirTextoCelula(QStringLiteral("QT_PRAZO"),
                                     [](int, const QString &texto) { return texto + QStringLiteral(" dias"); });
    grdLembretes->DefinirTextoCelula(QStringLiteral("INTERVALO_ALARME"),
                                     [](int, const QString &texto) { return texto + QStringLiteral(" dias"); });
    // Only "1" counts as active; another value, or an empty one, reads "Não". Selecionar and
    // AtivarInativar test the same field against 1.
    grdLembretes->DefinirTextoCelula(QStringLiteral("ST_ALARME"), [](int, const QString &texto) {
        return texto == QLatin1String("1") ? QStringLiteral("Sim") : QStringLiteral("Não");
    });
    // Editing, selecting, inactivating and deleting work on the current record of FLembretes, so
    // the row the user sees as current and that record have to move together.
    SincronizarGradeConjunto(grdLembretes, FLembretes);
    chkInativos = new QCheckBox(QStringLiteral("Exibir Inativos"), pagina);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    // LerLembretes reads the state of this box itself, so the handler has no need of the signal's
    // argument.
    connect(chkInativos, &QCheckBox::toggled, this, [this] { LerLembretes(); });

    btnSelecionar = frmintimacoesprazo::Botao(pagina, QStringLiteral("&Selecionar"), QStringLiteral("btnSelecionar"), 11);
    btnNovo = frmintimacoesprazo::Botao(pagina, QStringLiteral("&Novo"), QStringLiteral("btnNovo"), 35);
    btnEditar = frmintimacoesprazo::Botao(pagina, QStringLiteral("&Editar"), QStringLiteral("btnEditar"), 20);
    btnInativar = frmintimacoesprazo::Botao(pagina, QStringLiteral("&Inativar"), QStringLiteral("btnInativar"), 23);
    btnExcluir = frmintimacoesprazo::Botao(pagina, QStringLiteral("E&xcluir"), QStringLiteral("btnExcluir"), 22);
    btnFechar = frmintimacoesprazo::Botao(pagina, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"), 24);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(chkInativos);
    botoes->addStretch();
    for (QPushButton *botao : {btnSelecionar, btnNovo, btnEditar, btnInativar, btnExcluir, btnFechar})
        botoes->addWidget(botao);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdLembretes);
    layout->addLayout(botoes);
    return pagina;
}

QWidget *TfrmIntimacoesPrazo::MontarDetalhes()
{
    auto *pagina = new QWidget(this);
    edtNome = new QLineEdit(pagina);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    // Applies to setText as well as to typing, so the name that GravarRegistro reads back never
    // exceeds 60 characters.
    edtNome->setMaxLength(60);
    edtPrazo = new QSpinBox(pagina);
    edtPrazo->setObjectName(QStringLiteral("edtPrazo"));
    // The spin box brings a value outside the range to the nearest end. A reminder whose QT_PRAZO
    // is empty reads as 0 and is therefore shown as 1.
    edtPrazo->setRange(1, 32767);
    edtIntervalo = new QSpinBox(pagina);
    edtIntervalo->setObjectName(QStringLiteral("edtIntervalo"));
    // The minimum of 1 is also the starting value of a new reminder, since IniciarInsercao asks
    // the control for it.
    edtIntervalo->setRange(1, 32767);
    edtObservacao = new QPlainTextEdit(pagina);
    edtObservacao->setObjectName(QStringLiteral("edtObservacao"));
    btnSalvar = frmintimacoesprazo::Botao(pagina, QStringLiteral("&Salvar"), QStringLiteral("btnSalvar"), 42);
    btnCancelar = frmintimacoesprazo::Botao(pagina, QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"), 10);

    auto *formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Nome:"), edtNome);
    formulario->addRow(QStringLiteral("Prazo (em dias):"), edtPrazo);
    formulario->addRow(QStringLiteral("Dias antes do prazo para iniciar o alerta (em dias):"), edtIntervalo);
    formulario->addRow(QStringLiteral("Observações:"), edtObservacao);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(formulario);
    layout->addLayout(botoes);
    return pagina;
}

QWidget *TfrmIntimacoesPrazo::MontarPrazos()
{
    auto *pagina = new QWidget(this);
    chkNoPrazo = new QCheckBox(QStringLiteral("No Prazo"), pagina);
    chkNoPrazo->setObjectName(QStringLiteral("chkNoPrazo"));
    chkVencendo = new QCheckBox(QStringLiteral("Vencendo"), pagina);
    chkVencendo->setObjectName(QStringLiteral("chkVencendo"));
    chkVencido = new QCheckBox(QStringLiteral("Vencido"), pagina);
    chkVencido->setObjectName(QStringLiteral("chkVencido"));
    // The legend's squares: the rows' colours.
    const QPair<QCheckBox *, QString> legendas[] = {{chkNoPrazo, QStringLiteral("#FFFFFF")},
                                                    {chkVencendo, QColor(QRgb(0xFDFEE2)).name()},
                                                    {chkVencido, QColor(QRgb(0xFFE7E9)).name()}};
    // Each box is both a filter and the legend of the rows' colours; a change of colour has to be
    // made here and in DefinirCoresProcessos.
    for (const auto &[caixa, cor] : legendas) {
        caixa->setChecked(true);
        caixa->setStyleSheet(QStringLiteral("QCheckBox { background: %1; padding: 2px 6px; border: 1px solid #B0B0B0; }")
                                 .arg(cor));
        // Bound to clicked, not to toggled, because setChecked does not emit clicked. Filtrar can
        // thus set the three boxes and ClasseMudou can tick one back without starting a reading
        // for each change. The pointer is copied into the lambda, which outlives this loop and its
        // array.
        connect(caixa, &QCheckBox::clicked, this, [this, c = caixa] { ClasseMudou(c); });
    }
    lblSelecionados = new QLabel(QStringLiteral(" Nenhum lembrete selecionado"), pagina);
    lblSelecionados->setObjectName(QStringLiteral("lblSelecionados"));

    pcProcessos = new QTabWidget(pagina);
    pcProcessos->setObjectName(QStringLiteral("pcProcessos"));
    grdProcessos = new TGradeKolt(pcProcessos);
    grdProcessos->setObjectName(QStringLiteral("grdProcessos"));
    grdProcessos->setModel(FProcessos);
    grdProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only the tick box changes, by its own click.
    grdProcessos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProcessos->DefinirEstiloColuna(QStringLiteral("SELECAO"), TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    DefinirCaixaSelecao(grdProcessos, QStringLiteral("SELECAO"));
    DefinirCoresProcessos();
    tsArquivos = new QWidget(pcProcessos);
    tsArquivos->setObjectName(QStringLiteral("tsArquivos"));
    // The layout installs itself on tsArquivos and belongs to it, so no variable is kept.
    // MostrarArquivos places the timeline in this widget.
    new QVBoxLayout(tsArquivos);
    pcProcessos->addTab(grdProcessos, QStringLiteral("&Processos"));
    pcProcessos->addTab(tsArquivos, QStringLiteral("Arq&uivos do Processo"));
    // The files are loaded only when their tab is opened, and again at each opening, so that they
    // follow the rows chosen at that moment.
    connect(pcProcessos, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba != 1)
            return;
        if (FProcessos->Quantidade() == 0) {
            // Without processes there is nothing to show and the tab steps back to the list. The
            // blocker keeps that step from emitting currentChanged a second time.
            QSignalBlocker bloqueio(pcProcessos);
            pcProcessos->setCurrentIndex(0);
            return;
        }
        ExecutarAcao(this, [this] { MostrarArquivos(); });
    });
    // A tick changes the data of the model, which is how the counter hears of it. A whole new
    // reading does not rely on this signal: LerProcessos refreshes the counter itself.
    connect(FProcessos, &QAbstractItemModel::dataChanged, this, [this] { AtualizarSelecionados(); });

    btnRemover = frmintimacoesprazo::Botao(pagina, QStringLiteral("&Remover"), QStringLiteral("btnRemover"), 22);
    btnGerarIntermediaria = frmintimacoesprazo::Botao(pagina, QStringLiteral("&Gerar Intermediária"), QStringLiteral("btnGerarIntermediaria"), 35);
    btnImprimir = frmintimacoesprazo::Botao(pagina, QStringLiteral("I&mprimir"), QStringLiteral("btnImprimir"), 28);
    btnConsultar = new QToolButton(pagina);
    btnConsultar->setObjectName(QStringLiteral("btnConsultar"));
    btnConsultar->setText(QStringLiteral("&Consultar Processo"));
    btnConsultar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button has no action of its own; a click opens the menu at once, with the choice between
    // the process window and the e-SAJ search.
    btnConsultar->setPopupMode(QToolButton::InstantPopup);
    ImgBotao(btnConsultar, 8);
    btnConsultar->setMenu(MenuConsultarProcesso(btnConsultar, this, [this] { ConsultarProcesso(); },
                                                [this] { ConsultarESAJ(); }, QString()));
    btnFecharPrazos = frmintimacoesprazo::Botao(pagina, QStringLiteral("&Fechar"), QStringLiteral("btnFecharPrazos"), 24);
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { RemoverProcessos(); }, QStringLiteral("Remover lembretes")); });
    connect(btnGerarIntermediaria, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { GerarIntermediaria(); }, QStringLiteral("Gerar Intermediária")); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            PrintCxGrid(*grdProcessos, QStringLiteral("Processos de execução com lembretes"), QString(), true, 0, 1);
        });
    });
    connect(btnFecharPrazos, &QPushButton::clicked, this, [this] { FecharJanela(); });

    auto *classes = new QHBoxLayout;
    for (QCheckBox *caixa : {chkNoPrazo, chkVencendo, chkVencido})
        classes->addWidget(caixa);
    classes->addStretch();
    classes->addWidget(lblSelecionados);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    // The element type is spelled out because btnConsultar is a QToolButton and the others are
    // QPushButton, from which a braced list cannot deduce a common type.
    for (QWidget *botao : std::initializer_list<QWidget *>{btnRemover, btnGerarIntermediaria, btnImprimir, btnConsultar,
                                                           btnFecharPrazos})
        botoes->addWidget(botao);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(classes);
    layout->addWidget(pcProcessos);
    layout->addLayout(botoes);
    return pagina;
}

// Background by class; the status in bold in its colour; the kind and the
// number in bold, red for an attached process, green for a master one.
void TfrmIntimacoesPrazo::DefinirCoresProcessos()
{
    // The row received is used as a row of FProcessos, not as a position on the grouped screen.
    // The two tints repeat those of the legend boxes, and white serves tpNoPrazo as well as a
    // class that is not known.
    grdProcessos->DefinirCorLinha([this](int linha) {
        switch (FProcessos->data(FProcessos->index(linha, FProcessos->IndiceCampo(QStringLiteral("TP_PRAZO")))).toInt()) {
        case TdmExecucaoPrazo::tpVencendo: return QColor(QRgb(0xFDFEE2));
        case TdmExecucaoPrazo::tpVencido: return QColor(QRgb(0xFFE7E9));
        default: return QColor(Qt::white);
        }
    });
    // Reads a field by name with EditRole, that is, the value and not a text for display. The
    // rules below take their own copy of this lambda, since they go on being called after this
    // method has returned.
    const auto valor = [this](int linha, const char *campo) {
        return FProcessos->data(FProcessos->index(linha, FProcessos->IndiceCampo(QLatin1String(campo))), Qt::EditRole);
    };
    // The text passed in is ignored and rebuilt from the status number, so a number outside the
    // table leaves the cell empty.
    grdProcessos->DefinirTextoCelula(QStringLiteral("STATUS"),
                                     [valor](int linha, const QString &) { return frmintimacoesprazo::TextoStatus(valor(linha, "STATUS").toInt()); });
    grdProcessos->DefinirTextoCelula(QStringLiteral("TP_PRAZO"), [valor](int linha, const QString &) {
        return frmintimacoesprazo::TextoClasse(valor(linha, "TP_PRAZO").toInt());
    });
    grdProcessos->DefinirTextoCelula(QStringLiteral("TIPOAPENSAMENTO"), [valor](int linha, const QString &) {
        return TextoApensamento(valor(linha, "TIPOAPENSAMENTO").toInt());
    });
    // Formatted for display only. The consultations and the petition take the number from the
    // dataset and pass it through Digitos.
    grdProcessos->DefinirTextoCelula(QStringLiteral("PROCESSO_CNJ"),
                                     [](int, const QString &texto) { return PortalTribunal::CNJFormatado(texto); });
    grdProcessos->DefinirRegraCelula(QStringLiteral("STATUS"), [valor](int linha) {
        TEstiloCelula estilo;
        estilo.Negrito = true;
        const QColor cor = CorStatusProcesso(valor(linha, "STATUS").toInt());
        // A status without a valid colour of its own falls back to black, still in bold.
        estilo.Texto = cor.isValid() ? cor : QColor(Qt::black);
        return estilo;
    });
    // One rule for two columns: the number in PROCESSO is coloured by TIPOAPENSAMENTO, so number
    // and kind cannot disagree. Type 0 gives bold red, 1 bold dark green, and other values plain
    // black.
    const auto apensamento = [valor](int linha) {
        TEstiloCelula estilo;
        switch (valor(linha, "TIPOAPENSAMENTO").toInt()) {
        case 0: estilo.Negrito = true; estilo.Texto = QColor(Qt::red); break;
        case 1: estilo.Negrito = true; estilo.Texto = QColor(Qt::darkGreen); break;
        default: estilo.Texto = QColor(Qt::black); break;
        }
        return estilo;
    };
    grdProcessos->DefinirRegraCelula(QStringLiteral("TIPOAPENSAMENTO"), apensamento);
    grdProcessos->DefinirRegraCelula(QStringLiteral("PROCESSO"), apensamento);
}

// ---------------------------------------------------------------- Opening

int TfrmIntimacoesPrazo::SelecionarPrazo(QString &nome, QWidget *pai)
{
    // The call returns only after the window has closed. nome is written at that moment from
    // FDescricaoPrazo, and the identifier returned is FIDPrazo, both set by Selecionar().
    auto *janela = new TfrmIntimacoesPrazo(pai);
    janela->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
    // Must come before show(): Qt does not apply a change of modality to a window already visible.
    janela->setWindowModality(Qt::ApplicationModal);
    janela->pcPaginas->setCurrentIndex(frmintimacoesprazo::pgLembretes);
    janela->LerLembretes();
    // Centred on the primary screen, whichever screen the parent is on. With a free area of 1920
    // by 1040 from the origin and a window of 820 by 480, the centres are (959, 519) and (409,
    // 239), which puts the corner at (550, 280).
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela->move(tela->availableGeometry().center() - janela->rect().center());
    int escolhido = -1;
    QEventLoop laco;
    // The loop is the context of the connection, so the connection ends with it when the method
    // returns. The lambda holds references to local variables and must not run after that.
    connect(janela, &TF_Padrao::JanelaFechada, &laco, [&] {
        escolhido = janela->FIDPrazo;
        nome = janela->FDescricaoPrazo;
        laco.quit();
    });
    janela->show();
    laco.exec();
    return escolhido;
}

int TfrmIntimacoesPrazo::SelecionarPrazo(QWidget *pai)
{
    QString nome;
    return SelecionarPrazo(nome, pai);
}

TfrmIntimacoesPrazo *TfrmIntimacoesPrazo::Create(QWidget *dono, QWidget *painel, QChar classe, int procurador,
                                                 int procuradorLogado)
{
    auto *janela = new TfrmIntimacoesPrazo(painel);
    // The window is a child of painel and goes with it. When the owner is another object, its end
    // also removes the window, whichever of the two comes first.
    if (dono && dono != painel)
        connect(dono, &QObject::destroyed, janela, &QObject::deleteLater);
    // Takes away the flags of a top-level window, so that it is drawn as an ordinary child inside
    // the panel.
    janela->setWindowFlags(Qt::Widget);
    janela->pcPaginas->setCurrentIndex(frmintimacoesprazo::pgPrazos);
    janela->layout()->setContentsMargins(0, 0, 0, 0);
    // A panel without a layout gets a vertical one; an existing layout is reused and loses its
    // margins. Without a panel these steps are skipped and the window is shown on its own.
    if (painel) {
        if (!painel->layout())
            new QVBoxLayout(painel);
        painel->layout()->setContentsMargins(0, 0, 0, 0);
        painel->layout()->addWidget(janela);
    }
    PadronizaCxGridDBTableView(janela->grdProcessos);
    janela->show();
    // This is the call that loads the list: until then the process page has its columns but no
    // reading.
    janela->Filtrar(classe, procurador, procuradorLogado);
    return janela;
}

// The class arrives as one character: '#' for on time, '$' for falling due, '%' for overdue. With
// '$' only chkVencendo stays ticked. Setting the boxes by code does not call ClasseMudou, so the
// list is read once, after the three are in place.
void TfrmIntimacoesPrazo::Filtrar(QChar classe, int procurador, int procuradorLogado)
{
    chkNoPrazo->setChecked(classe == QLatin1Char('#'));
    chkVencendo->setChecked(classe == QLatin1Char('$'));
    chkVencido->setChecked(classe == QLatin1Char('%'));
    FProcurador = procurador;
    FProcuradorLogado = procuradorLogado;
    ExecutarAcao(this, [this] { LerProcessos(); });
}

QDate TfrmIntimacoesPrazo::Hoje()
{
    // Both lists take their date from here, so a valid FHoje moves the reminders and the classes
    // of the processes together; otherwise FDM supplies the day.
    return FHoje.isValid() ? FHoje : FDM.Hoje();
}

// ---------------------------------------------------------------- Reminders

int TfrmIntimacoesPrazo::IdLembreteAtual() const
{
    // 0 stands for "no current reminder", which covers both a dataset not yet open and an empty
    // one. LerLembretes tests for it before looking a reminder up again.
    return FLembretes->Ativo() && FLembretes->Quantidade() > 0
               ? FLembretes->Valor(QStringLiteral("ID_INTIMACAO_PRAZO")).toInt()
               : 0;
}

void TfrmIntimacoesPrazo::LerLembretes()
{
    // Taken before the dataset closes, since the current record is lost with the reading;
    // Localizar uses it to return to the same reminder.
    const int atual = IdLembreteAtual();
    ExecutarAcao(this, [&] {
        FLembretes->Fechar();
        FLembretes->DefinirSQL(TdmExecucaoPrazo::SQLLembretes(chkInativos->isChecked()));
        // Set after the SQL that contains the parameter and before opening. The day goes as a date
        // and time at midnight.
        FLembretes->DefinirParametro(QStringLiteral("HOJE"), QDateTime(Hoje(), QTime(0, 0)));
        FLembretes->Abrir();
        if (atual > 0)
            FLembretes->Localizar(QStringLiteral("ID_INTIMACAO_PRAZO"), atual);
        grdLembretes->resizeColumnsToContents();
    });
    // The condition of "Inativar" looks at this flag, so it has to be right before the buttons are
    // refreshed.
    Ciclo().DefinirListaVazia(FLembretes->Quantidade() == 0);
    AtualizarBotoes();
}

void TfrmIntimacoesPrazo::Selecionar()
{
    const bool vazia = FLembretes->Quantidade() == 0;
    // Reads the field only when there is a record. The order of the two conditions matches that of
    // the two messages, and an empty list therefore raises only the first.
    const bool inativo = !vazia && FLembretes->Valor(QStringLiteral("ST_ALARME")).toInt() != 1;
    if (!ValidarCondicoes({vazia, inativo},
                          {QStringLiteral("Não há lembrete ativo cadastrado para selecionar!"),
                           QStringLiteral("Somente lembretes ativos podem ser selecionados!")},
                          QStringLiteral("Selecionar lembrete")))
        return;
    // Identifier and name are stored before the window closes, because the handler in
    // SelecionarPrazo copies them as soon as JanelaFechada is emitted.
    FIDPrazo = IdLembreteAtual();
    FDescricaoPrazo = FLembretes->Valor(QStringLiteral("DS_PRAZO")).toString();
    FecharJanela();
}

void TfrmIntimacoesPrazo::AtivarInativar()
{
    // The new state is the opposite of the one in the list: with ST_ALARME at 1 the call passes
    // false. The list is read again only if FDM reports that the change was made.
    const bool ativo = FLembretes->Valor(QStringLiteral("ST_ALARME")).toInt() == 1;
    if (FDM.AtivaInativaPrazo(IdLembreteAtual(), !ativo))
        LerLembretes();
}

void TfrmIntimacoesPrazo::IniciarInsercao()
{
    // The same controls serve insertion and editing, so whatever the last use left in them is
    // cleared first.
    edtNome->clear();
    edtPrazo->setValue(edtPrazo->minimum());
    edtIntervalo->setValue(edtIntervalo->minimum());
    edtObservacao->clear();
    pcPaginas->setCurrentIndex(frmintimacoesprazo::pgDetalhes);
    edtNome->setFocus();
}

void TfrmIntimacoesPrazo::IniciarEdicao()
{
    // Trimmed before it enters the field, so that blanks around the stored name do not use up its
    // 60 characters.
    edtNome->setText(FLembretes->Valor(QStringLiteral("DS_PRAZO")).toString().trimmed());
    edtPrazo->setValue(FLembretes->Valor(QStringLiteral("QT_PRAZO")).toInt());
    edtIntervalo->setValue(FLembretes->Valor(QStringLiteral("INTERVALO_ALARME")).toInt());
    edtObservacao->setPlainText(FLembretes->Valor(QStringLiteral("OBS_PRAZO")).toString());
    pcPaginas->setCurrentIndex(frmintimacoesprazo::pgDetalhes);
    edtNome->setFocus();
}

void TfrmIntimacoesPrazo::GravarRegistro(TOperacao operacao)
{
    // A name made only of blanks counts as empty. The exception leaves the method before anything
    // is sent to FDM.
    if (edtNome->text().trimmed().isEmpty())
        throw ERecusa(QStringLiteral("Validar Campos"), QStringLiteral("É obrigatório o preenchimento do nome do lembrete."));
    // Identifier 0 asks for a new reminder. When editing, the identifier comes from the current
    // record, so FLembretes must still stand on the reminder the form was filled from.
    FDM.CadastrarPrazo(operacao == opInserir ? 0 : IdLembreteAtual(), edtPrazo->value(), edtIntervalo->value(),
                       edtNome->text(), edtObservacao->toPlainText());
    // Kept for RegistroGravado, which has to find the reminder after the list is read again.
    FGravado = FDM.IDCadastrado();
}

void TfrmIntimacoesPrazo::RegistroGravado()
{
    pcPaginas->setCurrentIndex(frmintimacoesprazo::pgLembretes);
    // LerLembretes goes back to the record that was current before, so the search for the saved
    // one must follow it. With 7 current and 12 just inserted, the list returns to 7 and then
    // moves to 12.
    LerLembretes();
    FLembretes->Localizar(QStringLiteral("ID_INTIMACAO_PRAZO"), FGravado);
}

void TfrmIntimacoesPrazo::EdicaoCancelada()
{
    // Nothing is read again, as nothing was stored; the values left in the form are replaced at
    // the next insertion or edit.
    pcPaginas->setCurrentIndex(frmintimacoesprazo::pgLembretes);
}

bool TfrmIntimacoesPrazo::ConfirmarExclusao()
{
    return TfrmCicloCadastro::ConfirmarExclusao();
}

void TfrmIntimacoesPrazo::ExcluirRegistro()
{
    // The list is read again only when ExcluirPrazo returns true.
    if (FDM.ExcluirPrazo(IdLembreteAtual()))
        LerLembretes();
}

void TfrmIntimacoesPrazo::EstadoMudou()
{
    const bool ativo = FLembretes->Quantidade() > 0 && FLembretes->Valor(QStringLiteral("ST_ALARME")).toInt() == 1;
    // The caption names what AtivarInativar will do to the current reminder. An empty list shows
    // "Inativar", since there is no state to read.
    btnInativar->setText(ativo || FLembretes->Quantidade() == 0 ? QStringLiteral("&Inativar") : QStringLiteral("At&ivar"));
}

// ---------------------------------------------------------------- Processes

void TfrmIntimacoesPrazo::ClasseMudou(QCheckBox *caixa)
{
    // The last class checked stays checked.
    if (!chkNoPrazo->isChecked() && !chkVencendo->isChecked() && !chkVencido->isChecked())
        caixa->setChecked(true);
    // Runs even when the tick was put back: with only "Vencido" checked, a click on it leaves it
    // checked and the same class is read again.
    ExecutarAcao(this, [this] { LerProcessos(); });
}

void TfrmIntimacoesPrazo::LerProcessos()
{
    QList<int> classes;
    if (chkNoPrazo->isChecked())
        classes << TdmExecucaoPrazo::tpNoPrazo;
    if (chkVencendo->isChecked())
        classes << TdmExecucaoPrazo::tpVencendo;
    if (chkVencido->isChecked())
        classes << TdmExecucaoPrazo::tpVencido;
    // The static method of the same name in TdmExecucaoPrazo fills the dataset; this one only
    // gathers the classes ticked and prepares the grid afterwards.
    TdmExecucaoPrazo::LerProcessos(*FProcessos, classes, Hoje());
    // Grouped by reminder only if no grouping stands, so a grouping by another column survives the
    // new reading.
    if (!grdProcessos->Agrupada())
        grdProcessos->AgruparPorColuna(QStringLiteral("DS_PRAZO"));
    grdProcessos->ExpandirTudo();
    grdProcessos->resizeColumnsToContents();
    grdProcessos->clearSelection();
    // The new reading starts without ticks, and the label still shows the count from before until
    // this call.
    AtualizarSelecionados();
}

QList<int> TfrmIntimacoesPrazo::LinhasMarcadas() const
{
    QList<int> linhas;
    const int selecao = FProcessos->IndiceCampo(QStringLiteral("SELECAO"));
    // The test on selecao keeps the loop from starting if the field does not exist, which gives an
    // empty list. The rows come in ascending order and hold only until the next reading.
    for (int linha = 0; selecao >= 0 && linha < FProcessos->rowCount(); ++linha)
        if (FProcessos->data(FProcessos->index(linha, selecao), Qt::EditRole).toBool())
            linhas.append(linha);
    return linhas;
}

QList<int> TfrmIntimacoesPrazo::LinhasEscolhidas() const
{
    // Ticks have precedence: with rows 2 and 5 ticked the result is 2 and 5, wherever the cursor
    // is. Without ticks it is a single row, the grid's current one, or the dataset's own when the
    // grid has no valid index. It is empty only when there is neither a tick nor a record.
    QList<int> lista = LinhasMarcadas();
    if (lista.isEmpty() && FProcessos->Quantidade() > 0) {
        const QModelIndex origem = grdProcessos->IndiceOrigem(grdProcessos->currentIndex());
        lista << (origem.isValid() ? origem.row() : FProcessos->Linha());
    }
    return lista;
}

void TfrmIntimacoesPrazo::AtualizarSelecionados()
{
    // Counts ticks only. The label can read "Nenhum lembrete selecionado" while LinhasEscolhidas
    // still returns the current row for the actions.
    const qsizetype selecionados = LinhasMarcadas().size();
    if (selecionados == 0)
        lblSelecionados->setText(QStringLiteral(" Nenhum lembrete selecionado"));
    else if (selecionados == 1)
        lblSelecionados->setText(QStringLiteral(" 1 lembrete selecionado"));
    else
        lblSelecionados->setText(QStringLiteral(" %1 lembretes selecionados").arg(selecionados));
}

void TfrmIntimacoesPrazo::RemoverProcessos()
{
    if (FProcessos->Quantidade() == 0)
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Remover lembretes"),
                             QStringLiteral("Deseja realmente remover os lembretes selecionados?")))
        return;
    // The rows are worked out once, before the first removal, and the dataset is not read again
    // inside the loop. A reading there would renumber the rows and the remaining numbers would
    // point at other processes.
    for (int linha : LinhasEscolhidas()) {
        FProcessos->IrPara(linha);
        FDM.RemoverExecucaoPrazo(FProcessos->Valor(QStringLiteral("ID_DETALHE")).toInt());
    }
    LerProcessos();
}

void TfrmIntimacoesPrazo::GerarIntermediaria()
{
    // Refuses with a message, where RemoverProcessos simply returns on an empty list.
    if (FProcessos->Quantidade() == 0)
        throw ERecusa(QStringLiteral("Gerar Intermediária"),
                      QStringLiteral("Não há lembrete selecionado para geração de peticionamento intermediário!"));
    QList<TLotePeticionamento> execucoes;
    // Builds one entry for each chosen row before the petition window is called, moving the
    // dataset because Valor reads the current record.
    for (int linha : LinhasEscolhidas()) {
        FProcessos->IrPara(linha);
        execucoes << TLotePeticionamento{Digitos(FProcessos->Valor(QStringLiteral("PROCESSO_CNJ")).toString()),
                                         TDadosExecucao(FProcessos->Valor(QStringLiteral("ID_EXECUCAO")).toInt(),
                                                        IDProcuradorLogado(), 0)};
    }
    TfrmNovoPeticionamentoIntermediario::NovaPeticao(execucoes, this);
    // The loop left the dataset on the last chosen row: with 2 and 5 chosen, on 5. Its ID_DETALHE
    // is noted before the reading, because the row number may mean another record afterwards, and
    // is then used to return to it.
    const int detalhe = FProcessos->Valor(QStringLiteral("ID_DETALHE")).toInt();
    LerProcessos();
    FProcessos->Localizar(QStringLiteral("ID_DETALHE"), detalhe);
}

void TfrmIntimacoesPrazo::ConsultarProcesso()
{
    // Works on the current record of the dataset and pays no attention to the ticks.
    if (FProcessos->Quantidade() == 0)
        return;
    frmintimacoesprazo::AbrirProcessoExecucao(FProcessos->Valor(QStringLiteral("ID_EXECUCAO")).toInt());
}

void TfrmIntimacoesPrazo::ConsultarESAJ()
{
    if (FProcessos->Quantidade() == 0)
        return;
    TfrmConsultaProcessoESAJ::AbrirConsulta(Digitos(FProcessos->Valor(QStringLiteral("PROCESSO_CNJ")).toString()),
                                            QString(), FProcessos->Valor(QStringLiteral("ID_EXECUCAO")).toInt(), this);
}

void TfrmIntimacoesPrazo::MostrarArquivos()
{
    // The earlier timeline goes first, so that the tab does not gather one for each opening.
    // Deleting a null pointer does nothing, which covers the first time.
    delete FTimeline.data();
    // Shows one process only: with rows 3 and 8 ticked, that of row 3. The default of -1 stands
    // for an empty list and leaves the tab blank.
    const int linha = LinhasEscolhidas().value(0, -1);
    if (linha < 0)
        return;
    FProcessos->IrPara(linha);
    FTimeline = TfrmTimelineExecucao::Incorporar(this, tsArquivos, FProcessos->Valor(QStringLiteral("ID_EXECUCAO")).toInt(),
                                                 FProcessos->Valor(QStringLiteral("PROCESSO_CNJ")).toString(), 0);
}

#include "moc_frmIntimacoesPrazo.cpp"
