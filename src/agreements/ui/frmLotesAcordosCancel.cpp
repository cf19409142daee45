/*
 * Keeps the register of cancellation batches: a list with the agreements of the current batch
 * below it, and a details page for typing. The base class drives the cycle through the overrides:
 * starting an insertion or edit loads FEditado, GravarRegistro merges the typed fields into it and
 * stores the resulting id in FGravado, and RegistroGravado reloads the list at that id. Outside
 * editing, the details follow the current row. Selecionar runs the same window as a picker and
 * hands back FEscolhido.
 */
#include "frmLotesAcordosCancel.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "CamposLista.h"
#include "CicloCadastro.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "SincronizaGrade.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEventLoop>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString flotes_Titulo = QStringLiteral("Cadastro de Lotes de Acordos Cancelados");

QPushButton *flotes_Botao(QWidget *pai, const QString &texto, const QString &nome, int imagem)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    ImgBotao(botao, imagem);
    return botao;
}

} // namespace

TfrmLotesAcordosCancel::TfrmLotesAcordosCancel(QWidget *pai)
    : TfrmCicloCadastro(flotes_Titulo, pai)
{
    setObjectName(QStringLiteral("frmLotesAcordosCancel"));
    setWindowTitle(flotes_Titulo);
    TituloAcoes = QStringLiteral("Atenção");
    FLotes = new TConjuntoDados(QStringLiteral("qryLotesAc"), this);
    FLotes->DefinirSQL(LotesAcordosCancel::SQLRegistro());
    FLotes->DefinirCamposChave(QStringLiteral("ID_LOTE"));
    DefinirCamposLista(*FLotes, {{"ID_LOTE", QMetaType::Int, "Código", false},
                                 {"DS_LOTE", QMetaType::QString, "Descrição do Lote"},
                                 {"SEQUENCIA", QMetaType::Int, "Sequência"},
                                 {"SEQUENCIA_ANO", QMetaType::Int, "Ano"},
                                 {"MODULO", QMetaType::QString, "Módulo"},
                                 {"ATIVO", QMetaType::QString, "Ativo"},
                                 {"DT_CADASTRO_LOTE", QMetaType::QDateTime, "Dt. Lote"}});
    FAcordos = new TConjuntoDados(QStringLiteral("qryAcordos"), this);
    FAcordos->DefinirSQL(LotesAcordosCancel::SQLAcordosDoLote());
    DefinirCamposLista(*FAcordos, {{"REFERENCIAL", QMetaType::Int, "Ref. do Acordo"},
                                   {"VENCIMENTO", QMetaType::QDateTime, "Dt. de Vencimento"},
                                   {"TOTAL", QMetaType::Double, "Valor Total"},
                                   {"AVISO", QMetaType::Int, "Aviso"},
                                   {"DEVEDOR", QMetaType::QString, "Devedor"},
                                   {"INSCRICAO", QMetaType::QString, "Inscrição"},
                                   {"DATA_CRIACAO", QMetaType::QDateTime, "Dt. do Acordo"}});
    // Both data sets have their fields by now, as the grids receive them here. Recarregar follows
    // because it writes to the widgets, and the signal is connected last, so the first load shows
    // the record through Recarregar alone.
    MontarJanela();
    Recarregar();
    // A change of row is ignored while a batch is being typed, since MostrarAtual would overwrite
    // the clerk's text with the stored record.
    connect(FLotes, &TConjuntoDados::RegistroMudou, this, [this] {
        if (Ciclo().Navegando())
            MostrarAtual();
    });
    pcLotesCancel->setCurrentIndex(0);
    resize(820, 520);
}

// Blocks the caller in a local event loop until the window reports that it was closed. The answer
// starts as a default batch and is replaced by the window's FEscolhido, which stays at its default
// unless "Selecionar" was pressed.
TLoteCancelamento TfrmLotesAcordosCancel::Selecionar(QWidget *pai)
{
    auto *janela = new TfrmLotesAcordosCancel(pai);
    // CustomizeWindowHint drops the default title bar buttons, leaving the title, the system menu
    // and the close button asked for here, with no minimise or maximise.
    janela->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
    janela->setWindowModality(Qt::ApplicationModal);
    // MontarJanela binds this button as never visible; the picker alone makes it appear, and just
    // while navigating.
    janela->DefinirVisibilidade(janela->btnSelecionar, TVisivel::Navegando);
    // Puts the centre of the window on the centre of the usable screen area. For an area of 1920
    // by 1040 at the origin and a window of 820 by 520, (959, 519) minus (409, 259) gives (550,
    // 260).
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela->move(tela->availableGeometry().center() - janela->rect().center());
    TLoteCancelamento escolhido;
    QEventLoop laco;
    // The loop is the context object of the connection, so the connection ends with it and the
    // captured locals can't be touched after this method returns. The choice is copied before the
    // loop quits.
    connect(janela, &TF_Padrao::JanelaFechada, &laco, [&escolhido, &laco, janela] {
        escolhido = janela->FEscolhido;
        laco.quit();
    });
    janela->show();
    laco.exec();
    return escolhido;
}

void TfrmLotesAcordosCancel::MontarJanela()
{
    pcLotesCancel = new QTabWidget(this);
    pcLotesCancel->setObjectName(QStringLiteral("pcLotesCancel"));
    auto *principal = new QSplitter(Qt::Vertical, pcLotesCancel);
    grdLotes = new TGradeKolt(principal);
    grdLotes->setObjectName(QStringLiteral("grdLotes"));
    grdLotes->setModel(FLotes);
    grdAcordos = new TGradeKolt(principal);
    grdAcordos->setObjectName(QStringLiteral("grdAcordos"));
    grdAcordos->setModel(FAcordos);
    pcLotesCancel->addTab(principal, QStringLiteral("Informações Principais"));
    pcLotesCancel->addTab(MontarDetalhes(), QStringLiteral("Detalhes"));

    btnNovo = flotes_Botao(this, QStringLiteral("&Novo"), QStringLiteral("btnNovo"), 35);
    btnEditar = flotes_Botao(this, QStringLiteral("E&ditar"), QStringLiteral("btnEditar"), 20);
    btnExcluir = flotes_Botao(this, QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"), 22);
    btnSalvar = flotes_Botao(this, QStringLiteral("&Salvar"), QStringLiteral("btnSalvar"), 42);
    btnCancelar = flotes_Botao(this, QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"), 10);
    btnSelecionar = flotes_Botao(this, QStringLiteral("Se&lecionar"), QStringLiteral("btnSelecionar"), 11);
    btnFechar = flotes_Botao(this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"), 24);
    // Requiring navigation and at least one row means that the click handler below has a current
    // batch to read.
    Ciclo().DefinirAcao(QStringLiteral("Selecionar"),
                        [this](const TSituacaoCadastro &s) { return s.Navegando() && FLotes->Quantidade() > 0; });
    LigarBotoesPadrao(btnNovo, btnEditar, btnExcluir, btnSalvar, btnCancelar, btnFechar, TVisivel::Navegando);
    LigarBotao(btnSelecionar, QStringLiteral("Selecionar"), TVisivel::Nunca);
    connect(btnSelecionar, &QPushButton::clicked, this, [this] {
        // FEscolhido must be set before the window closes, because Selecionar copies it when
        // JanelaFechada arrives.
        FEscolhido = LotesAcordosCancel::Ler(IdAtual());
        FecharJanela();
    });
    TituloExclusao = QStringLiteral("Atenção");
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir este lote?");
    SincronizarGradeConjunto(grdLotes, FLotes);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *botao : {btnSelecionar, btnNovo, btnEditar, btnExcluir, btnSalvar, btnCancelar, btnFechar})
        botoes->addWidget(botao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcLotesCancel);
    layout->addLayout(botoes);
}

// Just the description and the active mark are handed to LigarCamposEdicao, and they are the two
// fields GravarRegistro reads back. Sequence, year and date are read-only displays; a new editable
// field has to be added in both places and in Mostrar.
QWidget *TfrmLotesAcordosCancel::MontarDetalhes()
{
    auto *pagina = new QWidget(pcLotesCancel);
    edtDescricao = new QLineEdit(pagina);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(60);
    edtSequencia = new QSpinBox(pagina);
    edtSequencia->setObjectName(QStringLiteral("edtSequencia"));
    edtSequencia->setRange(0, 999999);
    edtSequencia->setReadOnly(true);
    edtAno = new QSpinBox(pagina);
    edtAno->setRange(0, 9999);
    edtAno->setReadOnly(true);
    chkAtivo = new QCheckBox(QStringLiteral("Ativo"), pagina);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    dteGeracao = new QDateTimeEdit(pagina);
    PrepararCampoDataVazia(dteGeracao);
    dteGeracao->setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
    dteGeracao->setReadOnly(true);
    auto *formulario = new QFormLayout(pagina);
    formulario->addRow(QStringLiteral("Descrição do Lote:"), edtDescricao);
    formulario->addRow(QStringLiteral("Sequência:"), edtSequencia);
    formulario->addRow(QStringLiteral("Ano:"), edtAno);
    formulario->addRow(QString(), chkAtivo);
    formulario->addRow(QStringLiteral("Data de Geração:"), dteGeracao);
    LigarCamposEdicao({edtDescricao, chkAtivo});
    return pagina;
}

// Returns 0 for an empty list, which the callers take as no batch.
int TfrmLotesAcordosCancel::IdAtual() const
{
    return FLotes->Quantidade() > 0 ? FLotes->Valor(QStringLiteral("ID_LOTE")).toInt() : 0;
}

// Reopens the list to pick up what was written and, given an id above 0, returns to that row. The
// default of 0 leaves the position to the reopened data set.
void TfrmLotesAcordosCancel::Recarregar(int id)
{
    ExecutarAcao(this, [&] {
        FLotes->Fechar();
        FLotes->Abrir();
        if (id > 0)
            FLotes->Localizar(QStringLiteral("ID_LOTE"), id);
    });
    // These steps run whether or not the reload succeeded. The buttons are refreshed last because
    // the editing right and the empty-list flag have to be in place first.
    MostrarAtual();
    Ciclo().DefinirGerencia(Acessos().Conferir(LotesAcordosCancel::ChavesEdicao));
    Ciclo().DefinirListaVazia(FLotes->Quantidade() == 0);
    AtualizarBotoes();
}

void TfrmLotesAcordosCancel::Mostrar(const TLoteCancelamento &lote)
{
    edtDescricao->setText(lote.Descricao.trimmed());
    edtSequencia->setValue(lote.Sequencia);
    edtAno->setValue(lote.Ano);
    chkAtivo->setChecked(lote.Ativo);
    MostrarDataNoCampo(dteGeracao, lote.Cadastro.date());
}

void TfrmLotesAcordosCancel::MostrarAtual()
{
    const int id = IdAtual();
    // With no current row a default batch blanks the fields instead of reading id 0. The
    // agreements query gets the same id, so the details and the lower grid stay in step.
    Mostrar(id > 0 ? LotesAcordosCancel::Ler(id) : TLoteCancelamento());
    ExecutarAcao(this, [&] {
        FAcordos->Fechar();
        FAcordos->DefinirParametro(QStringLiteral("ID_LOTE"), id);
        FAcordos->Abrir();
    });
}

void TfrmLotesAcordosCancel::IniciarInsercao()
{
    // The new batch is kept whole in FEditado, so values the clerk can't type, such as the
    // sequence and the year, reach GravarRegistro unchanged.
    FEditado = LotesAcordosCancel::Novo();
    Mostrar(FEditado);
    pcLotesCancel->setCurrentIndex(1);
    edtDescricao->setFocus();
}

void TfrmLotesAcordosCancel::IniciarEdicao()
{
    // Reads the stored batch again, so that saving starts from the full record and not from the
    // widgets. The fields are not refilled, as MostrarAtual has already shown the current batch.
    FEditado = LotesAcordosCancel::Ler(IdAtual());
    pcLotesCancel->setCurrentIndex(1);
    edtDescricao->setFocus();
}

void TfrmLotesAcordosCancel::GravarRegistro(TOperacao)
{
    // Works on a copy, so if Gravar throws, both FEditado and FGravado keep their former values.
    // Insertion and edit share this path: the operation is ignored, and what differs lies in the
    // record itself.
    TLoteCancelamento lote = FEditado;
    lote.Descricao = edtDescricao->text();
    lote.Ativo = chkAtivo->isChecked();
    FGravado = LotesAcordosCancel::Gravar(lote);
}

void TfrmLotesAcordosCancel::RegistroGravado()
{
    pcLotesCancel->setCurrentIndex(0);
    // Passing the saved id places the list on the batch just written, new or edited.
    Recarregar(FGravado);
}

void TfrmLotesAcordosCancel::EdicaoCancelada()
{
    pcLotesCancel->setCurrentIndex(0);
    // Reading the current row again discards what was typed, including the blank form of an
    // abandoned insertion.
    MostrarAtual();
}

bool TfrmLotesAcordosCancel::ConfirmarExclusao()
{
    // The refusal comes before the base class asks its question, so the clerk is never asked to
    // confirm a deletion that can't go ahead.
    if (LotesAcordosCancel::ExisteAcordCancelados(IdAtual())) {
        Dialogos().Mensagem(QStringLiteral("Atenção"),
                            QStringLiteral("Não é possível excluir o lote, pois o mesmo possui acordos cancelados "
                                           "viculado a ele!"),
                            IDialogos::TIcone::Aviso);
        return false;
    }
    return TfrmCicloCadastro::ConfirmarExclusao();
}

void TfrmLotesAcordosCancel::ExcluirRegistro()
{
    LotesAcordosCancel::Excluir(IdAtual());
    // No id is passed, since the row that was current no longer exists.
    Recarregar();
}

// While a batch is typed the list stays out of reach: save or cancel first.
void TfrmLotesAcordosCancel::EstadoMudou()
{
    pcLotesCancel->setTabEnabled(0, Ciclo().Navegando());
    // An empty list has no details to show, so the page is closed while navigating; EmEdicao opens
    // it for the first batch typed into an empty list.
    pcLotesCancel->setTabEnabled(1, Ciclo().EmEdicao() || FLotes->Quantidade() > 0);
}

#include "moc_frmLotesAcordosCancel.cpp"
