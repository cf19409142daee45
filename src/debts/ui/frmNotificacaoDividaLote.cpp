/*
 * Takes a batch of debt notices from its settings through its items to generation and printing, on
 * the pages of one stacked widget. FLote is the batch at hand, and its step and status decide
 * which pages open. IrPara settles unsaved work and then calls MostrarPagina, which loads a page
 * before showing it; code that calls MostrarPagina directly skips those questions. Item changes
 * gather in FEditor and FRemovidos until saved. Generation runs inside its button's handler,
 * sharing FGerando, FParar and FFecharAoTerminar with the close event.
 */
#include "frmNotificacaoDividaLote.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "GradeKolt.h"
#include "ItensGrade.h"
#include "JanelasImpressao.h"
#include "ImagensPadrao.h"
#include "ParadaComPergunta.h"
#include "ServicosDicionario.h"
#include "cxProgressControl.h"
#include "frmNotificacaoDividaLoteAddItem.h"
#include "frmVisualizarPDF.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace frmnotiflote {

const QString Titulo = QStringLiteral("Geração de Lotes para Notificação de Dívidas");

// A negative image number, the default, leaves the button without an icon. The object name is
// taken as Latin-1, so it should stay plain ASCII.
QPushButton *Botao(QWidget *pai, const QString &texto, const char *nome, int imagem = -1)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

// The window's bar, stopped by "&Interromper" without a question of its
// own: the run's question comes from TParadaComPergunta.
class TProgressoGeracao : public IControleProgresso
{
public:
    // Both arguments are kept as references. The stop flag is therefore read live, so a click made
    // during the run is seen at the next check, and the bar and the flag must outlive this object.
    TProgressoGeracao(TcxProgressControl &barra, bool &parar) : FBarra(barra), FParar(parar) {}
    void InitProgress(int maximo, const QString &texto, bool tempos) override { FBarra.InitProgress(maximo, texto, tempos); }
    void UpdateProgress(const QString &texto) override { FBarra.UpdateProgress(texto); }
    void EndProgress() override { FBarra.EndProgress(); }
    // Reports the raw flag and asks nothing. The flag stays set until someone clears it, which is
    // why btnGerarClick gives TParadaComPergunta a callback that resets it.
    bool ParadaSolicitada() const override { return FParar; }

private:
    TcxProgressControl &FBarra;
    bool &FParar;
};

} // namespace frmnotiflote

TfrmNotificacaoDividaLote::TfrmNotificacaoDividaLote(QWidget *pai)
    : TfrmCicloCadastro(frmnotiflote::Titulo, pai)
{
    setObjectName(QStringLiteral("frmNotificacaoDividaLote"));
    setWindowTitle(frmnotiflote::Titulo);
    // The widgets must exist before the lines below: the progress controls take the three bars,
    // LigarBotao takes the buttons, and the loading fills the template combo and the batch list.
    MontarJanela();
    FProgresso = std::make_unique<TcxProgressControl>(pbGeracao);
    FProgressoImpressao = std::make_unique<TcxProgressControl>(pbImpressao);
    FProgressoSegmento = std::make_unique<TcxProgressControl>(pbSegmento);
    FConstrutorGrupos = std::make_unique<TConstrutorDeFiltro>();
    // Takes the object name set at the top of this constructor, so that call has to stay ahead of
    // this one.
    FConstrutorGrupos->NomeTela = objectName();
    FConstrutorGrupos->ExibirLimite();
    // The viewers are held as function objects and btnImprimirClick passes them on, so what
    // happens to a finished PDF or to prepared pages can be changed without touching the printing
    // code.
    MostrarPDF = [](const QByteArray &pdf) { TfrmVisualizarPDF::Visualizar(pdf); };
    MostrarPaginas = [](const TPaginasPreparadas &paginas) { JanelasImpressao()->Visualizar(paginas); };
    resize(1000, 620);
    TituloAcoes = frmnotiflote::Titulo;
    Ciclo().DefinirGerencia(true);
    LigarBotao(btnNovo, TAcaoCadastro::Novo);
    LigarBotao(btnEditar, TAcaoCadastro::Editar);
    // The first reads of the database run inside ExecutarAcao, like the button actions. The
    // templates and the batches share one action, so a failure in the first skips the second,
    // while the list page is still shown afterwards.
    ExecutarAcao(this, [this] {
        CarregarModelos();
        CarregarLotes();
    }, frmnotiflote::Titulo);
    MostrarPagina(pgLista);
}

// Defined in this file, where the header of the progress control is included, because a
// std::unique_ptr needs the complete type at the point where it deletes its object.
TfrmNotificacaoDividaLote::~TfrmNotificacaoDividaLote() = default;

void TfrmNotificacaoDividaLote::MontarJanela()
{
    rbLotes = new QRadioButton(QStringLiteral("Selecionar Lote"), this);
    rbItens = new QRadioButton(QStringLiteral("Adição/Remoção"), this);
    rbGeracao = new QRadioButton(QStringLiteral("Geração"), this);
    rbImpressao = new QRadioButton(QStringLiteral("Impressão"), this);
    auto *grupo = new QButtonGroup(this);
    auto *etapas = new QHBoxLayout;
    etapas->addWidget(new QLabel(QStringLiteral("Etapas:"), this));
    int indice = 0;
    // The ids follow the order of this list: 0 for the batch list, 1 for the items, 2 for
    // generation and 3 for printing. The handler of the group turns them into page numbers, so a
    // new step must be placed with that conversion in mind.
    for (QRadioButton *botao : {rbLotes, rbItens, rbGeracao, rbImpressao}) {
        grupo->addButton(botao, indice++);
        etapas->addWidget(botao);
    }
    etapas->addStretch();
    pcPaginas = new QStackedWidget(this);
    // The order of these calls fixes each page's index, and MostrarPagina passes a TPagina value
    // straight to setCurrentIndex. The two orders must stay the same, or a step would open the
    // wrong page.
    pcPaginas->addWidget(PaginaLista());
    pcPaginas->addWidget(PaginaConfiguracao());
    pcPaginas->addWidget(PaginaItens());
    pcPaginas->addWidget(PaginaGeracao());
    pcPaginas->addWidget(PaginaImpressao());
    btnVoltarEtapa = frmnotiflote::Botao(this, QStringLiteral("&Voltar Etapa"), "btnVoltarEtapa");
    btnPassarEtapa = frmnotiflote::Botao(this, QStringLiteral("&Passar Etapa"), "btnPassarEtapa", 11);
    btnFechar = frmnotiflote::Botao(this, QStringLiteral("&Fechar"), "btnFechar", 24);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(btnVoltarEtapa);
    rodape->addStretch();
    rodape->addWidget(btnPassarEtapa);
    rodape->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(etapas);
    layout->addWidget(pcPaginas, 1);
    layout->addLayout(rodape);

    // The settings page has no radio button, so the ids past 0 are shifted by one: id 1 gives page
    // 2, the items, and id 3 gives page 4, printing. The click has already moved the mark, so
    // Etapas runs whatever the outcome and puts it back on the page really shown when the clerk
    // refuses to leave.
    connect(grupo, &QButtonGroup::idClicked, this, [this](int id) {
        ExecutarAcao(this, [this, id] { IrPara(id == 0 ? pgLista : static_cast<TPagina>(id + 1)); }, frmnotiflote::Titulo);
        Etapas();
    });
    connect(btnPassarEtapa, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnPassarEtapaClick(); }, frmnotiflote::Titulo); });
    connect(btnVoltarEtapa, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnVoltarEtapaClick(); }, frmnotiflote::Titulo); });
    // Closing goes through closeEvent, so this button meets the same checks as the window's own
    // close box.
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

// Builds the batch list. The data set gets its fields and its query here but is not opened;
// CarregarLotes does that, and does it again whenever the list must show new data.
QWidget *TfrmNotificacaoDividaLote::PaginaLista()
{
    auto *pagina = new QWidget(this);
    FLotes = new TConjuntoDados(QStringLiteral("qryLotes"), this);
    FLotes->DefinirConexao(AliasPadrao);
    FLotes->AdicionarCampo(NovoCampo(QStringLiteral("ID_NOTIFICACAO_LOTE"), QMetaType::Int, QStringLiteral("Referencial")));
    FLotes->AdicionarCampo(NovoCampo(QStringLiteral("ANO_LOTE"), QMetaType::Int, QStringLiteral("Ano")));
    FLotes->AdicionarCampo(NovoCampo(QStringLiteral("NR_LOTE"), QMetaType::Int, QStringLiteral("Lote")));
    FLotes->AdicionarCampo(NovoCampo(QStringLiteral("DS_LOTE"), QMetaType::QString, QStringLiteral("Descrição")));
    TCampo status = NovoCampo(QStringLiteral("ST_LOTE"), QMetaType::Int, QStringLiteral("Situação"));
    // The stored code is the position in the list: 0 reads "Aberto" and 3 reads "Individual".
    // QStringList::value returns an empty text for a code out of range, and a null converts to 0,
    // which agrees with the coalesce in the query below.
    status.TextoExibicao = [](const QVariant &valor) {
        return QStringList{QStringLiteral("Aberto"), QStringLiteral("Concluído"), QStringLiteral("Cancelado"),
                           QStringLiteral("Individual")}
            .value(valor.toInt());
    };
    FLotes->AdicionarCampo(status);
    FLotes->AdicionarCampo(NovoCampo(QStringLiteral("ST_ETAPA"), QMetaType::Int, QStringLiteral("Etapa")));
    TCampo grupo = NovoCampo(QStringLiteral("TP_GRUPO"), QMetaType::Int, QStringLiteral("Agrupamento"));
    grupo.TextoExibicao = [](const QVariant &valor) {
        return QStringList{QStringLiteral("Dívida"), QStringLiteral("Pessoa"), QStringLiteral("Inscrição")}.value(valor.toInt());
    };
    FLotes->AdicionarCampo(grupo);
    FLotes->AdicionarCampo(NovoCampo(QStringLiteral("QTD_ITENS"), QMetaType::Int, QStringLiteral("Dívidas")));
    // Cancelled batches, status 2, are left out, and a null status counts as 0 so that the
    // comparison does not drop the row. QTD_ITENS is counted along with the list because
    // IniciarEdicao uses it to refuse a batch that already has debts.
    FLotes->DefinirSQL(QStringLiteral(
        "select L.ID_NOTIFICACAO_LOTE, L.ANO_LOTE, L.NR_LOTE, L.DS_LOTE, L.ST_LOTE, L.ST_ETAPA, L.TP_GRUPO, "
        "(select count(*) from KOLT_NOTIFICACAO_LOTE_ITEM I where I.ID_LOTE = L.ID_NOTIFICACAO_LOTE) as QTD_ITENS "
        "from KOLT_NOTIFICACAO_LOTE L where coalesce(L.ST_LOTE, 0) <> 2 order by L.ANO_LOTE, L.NR_LOTE"));
    grdLotes = new TGradeKolt(pagina);
    grdLotes->setObjectName(QStringLiteral("grdLotes"));
    grdLotes->setModel(FLotes);
    btnNovo = frmnotiflote::Botao(pagina, QStringLiteral("&Novo"), "btnNovo", 11);
    btnEditar = frmnotiflote::Botao(pagina, QStringLiteral("&Editar"), "btnEditar");
    auto *abrir = frmnotiflote::Botao(pagina, QStringLiteral("&Abrir Lote"), "btnAbrir");
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnNovo);
    botoes->addWidget(btnEditar);
    botoes->addStretch();
    botoes->addWidget(abrir);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdLotes, 1);
    layout->addLayout(botoes);
    connect(abrir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AbrirLote(); }, frmnotiflote::Titulo); });
    connect(grdLotes, &QAbstractItemView::doubleClicked, this,
            [this] { ExecutarAcao(this, [this] { AbrirLote(); }, frmnotiflote::Titulo); });
    return pagina;
}

// Builds the settings page. Its controls are filled by IniciarInsercao or IniciarEdicao and read
// back by GravarRegistro; nothing typed here reaches FLote before the save.
QWidget *TfrmNotificacaoDividaLote::PaginaConfiguracao()
{
    auto *pagina = new QWidget(this);
    edDescricao = new QLineEdit(pagina);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(200);
    cbGrupo = new QComboBox(pagina);
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
    // The position is the stored grouping code: 0 per debt, 1 per person, 2 per inscription.
    // GravarRegistro saves currentIndex, and the other pages compare FLote.Grupo with these
    // numbers, so the entries cannot be reordered or sorted.
    cbGrupo->addItems({QStringLiteral("Dívida"), QStringLiteral("Pessoa"), QStringLiteral("Inscrição")});
    cbModelo = new QComboBox(pagina);
    cbModelo->setObjectName(QStringLiteral("cbModelo"));
    spSeqNum = new QSpinBox(pagina);
    spSeqNum->setObjectName(QStringLiteral("spSeqNum"));
    spSeqNum->setRange(0, 999999999);
    chkIndividual = new QCheckBox(QStringLiteral("Lote para geração de Notificação Individual"), pagina);
    chkIndividual->setObjectName(QStringLiteral("chkIndividual"));
    btnSalvar = frmnotiflote::Botao(pagina, QStringLiteral("&Salvar"), "btnSalvar", 42);
    btnCancelar = frmnotiflote::Botao(pagina, QStringLiteral("&Cancelar"), "btnCancelar", 10);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Descrição:"), edDescricao);
    campos->addRow(QStringLiteral("Agrupamento:"), cbGrupo);
    campos->addRow(QStringLiteral("Modelo de Notificação:"), cbModelo);
    campos->addRow(QStringLiteral("Numeração inicial:"), spSeqNum);
    campos->addRow(QString(), chkIndividual);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(campos);
    layout->addStretch();
    layout->addLayout(botoes);
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnSalvarClick(); }, frmnotiflote::Titulo); });
    // IrPara finds the edit still open and asks the discard question before it cancels the edit,
    // so this button needs no question of its own.
    connect(btnCancelar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { IrPara(pgLista); }, frmnotiflote::Titulo); });
    return pagina;
}

// Builds the items page over a data set held in memory. The rows are a copy of FEditor made by
// MostrarEditor; adding and removing work on FEditor and then rebuild the rows.
QWidget *TfrmNotificacaoDividaLote::PaginaItens()
{
    auto *pagina = new QWidget(this);
    FItens = new TConjuntoDados(QStringLiteral("mdsLoteItem"), this);
    // MostrarEditor supplies the values of a row by position, in the order of these fields. A
    // field added or moved here needs the same change in that list, or values land in the wrong
    // columns.
    CampoLista(*FItens, QStringLiteral("ID_NOTIFICACAO_LOTE_ITEM"), QMetaType::Int, QStringLiteral("Item"));
    CampoLista(*FItens, QStringLiteral("ID_DIVIDA"), QMetaType::Int, QStringLiteral("Dívida"));
    CampoLista(*FItens, QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"));
    CampoLista(*FItens, QStringLiteral("ID_DEVEDOR"), QMetaType::Int, QStringLiteral("Código Devedor"));
    CampoLista(*FItens, QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Devedor"));
    CampoLista(*FItens, QStringLiteral("INSCRICAO_ORIGEM"), QMetaType::QString, QStringLiteral("Inscrição Origem"));
    CampoLista(*FItens, QStringLiteral("ST_LOTE_ITEM"), QMetaType::Int, QStringLiteral("Situação"));
    CampoLista(*FItens, QStringLiteral("DT_ADICAO"), QMetaType::QDateTime, QStringLiteral("Adição"));
    CampoDinheiroLista(*FItens, QStringLiteral("D010"), QStringLiteral("Valor Atualizado"));
    FItens->CriarDados();
    grdItens = new TGradeKolt(pagina);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setModel(FItens);
    // Several whole rows can be selected at once, and btnRemoverClick removes the debts of the
    // whole selection in one go.
    grdItens->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    btnAdicionar = frmnotiflote::Botao(pagina, QStringLiteral("&Adicionar Dívidas"), "btnAdicionar", 11);
    btnRemover = frmnotiflote::Botao(pagina, QStringLiteral("&Remover"), "btnRemover", 10);
    btnSalvarItens = frmnotiflote::Botao(pagina, QStringLiteral("&Salvar"), "btnSalvarItens", 42);
    btnCancelarItens = frmnotiflote::Botao(pagina, QStringLiteral("&Cancelar"), "btnCancelarItens", 10);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnRemover);
    botoes->addStretch();
    botoes->addWidget(btnSalvarItens);
    botoes->addWidget(btnCancelarItens);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdItens, 1);
    layout->addLayout(botoes);
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnAdicionarClick(); }, frmnotiflote::Titulo); });
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnRemoverClick(); }, frmnotiflote::Titulo); });
    connect(btnSalvarItens, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnSalvarItensClick(); }, frmnotiflote::Titulo); });
    connect(btnCancelarItens, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnCancelarItensClick(); }, frmnotiflote::Titulo); });
    return pagina;
}

// Builds the generation page. The groups data set gets no fields here, as its columns depend on
// the grouping of the batch; CarregarGrupos creates them and attaches the model to the grid.
QWidget *TfrmNotificacaoDividaLote::PaginaGeracao()
{
    auto *pagina = new QWidget(this);
    lblTotal = new QLabel(pagina);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblProcessadas = new QLabel(pagina);
    lblProcessadas->setObjectName(QStringLiteral("lblProcessadas"));
    chkReprocessar = new QCheckBox(QStringLiteral("Reprocessar Notificações"), pagina);
    chkReprocessar->setObjectName(QStringLiteral("chkReprocessar"));
    pbGeracao = new QProgressBar(pagina);
    btnGerar = frmnotiflote::Botao(pagina, QStringLiteral("&Gerar"), "btnGerar", 11);
    btnInterromper = frmnotiflote::Botao(pagina, QStringLiteral("&Interromper"), "btnInterromper", 10);
    // Enabled by btnGerarClick for the length of a run, which is also the time in which its click
    // is connected to the stop flag.
    btnInterromper->setEnabled(false);
    btnFiltrarGrupos = frmnotiflote::Botao(pagina, QStringLiteral("&Filtrar"), "btnFiltrarGrupos");
    btnFiltrarGrupos->setIcon(IconeFiltro(0));
    FGrupos = new TConjuntoDados(QStringLiteral("qryGrupos"), this);
    grdGrupos = new TGradeKolt(pagina);
    grdGrupos->setObjectName(QStringLiteral("grdGrupos"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnFiltrarGrupos);
    botoes->addWidget(chkReprocessar);
    botoes->addStretch();
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnInterromper);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(lblTotal);
    layout->addWidget(lblProcessadas);
    layout->addWidget(pbGeracao);
    layout->addWidget(grdGrupos, 1);
    layout->addLayout(botoes);
    connect(btnGerar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnGerarClick(); }, frmnotiflote::Titulo); });
    connect(btnFiltrarGrupos, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnFiltrarGruposClick(); }, frmnotiflote::Titulo); });
    // The box changes which groups TNotificacaoDividaLote::Grupos returns, so the list is read
    // again at each change to keep showing what a run would take.
    connect(chkReprocessar, &QCheckBox::toggled, this,
            [this] { ExecutarAcao(this, [this] { CarregarGrupos(); }, frmnotiflote::Titulo); });
    return pagina;
}

// Builds the printing page: the notices of the batch and, beside them, the debts of the current
// notice. Both data sets live in memory and are refilled by CarregarNotificacoes and
// NotificacaoMudou.
QWidget *TfrmNotificacaoDividaLote::PaginaImpressao()
{
    auto *pagina = new QWidget(this);
    FNotificacoes = new TConjuntoDados(QStringLiteral("qryNotificacoes"), this);
    // The tick comes first and has no column in the query. CarregarNotificacoes puts a false in
    // front of the eight values it selects, which makes nine, the number of fields declared here.
    CampoLista(*FNotificacoes, QStringLiteral("SELECAO"), QMetaType::Bool, QStringLiteral("Imprimir"));
    CampoLista(*FNotificacoes, QStringLiteral("IDNOTIFICACAOGERADA"), QMetaType::Int, QStringLiteral("Notificação"));
    CampoLista(*FNotificacoes, QStringLiteral("DTGERACAO"), QMetaType::QDateTime, QStringLiteral("Data Geração"));
    CampoLista(*FNotificacoes, QStringLiteral("DOCUMENTO_GERADO"), QMetaType::QString, QStringLiteral("Documento"));
    CampoLista(*FNotificacoes, QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Devedor"));
    CampoLista(*FNotificacoes, QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"));
    CampoLista(*FNotificacoes, QStringLiteral("D019"), QMetaType::QString, QStringLiteral("Inscrição"));
    CampoLista(*FNotificacoes, QStringLiteral("DIVIDA"), QMetaType::Int, QStringLiteral("Dívida"));
    CampoLista(*FNotificacoes, QStringLiteral("SEQ_NUM"), QMetaType::Int, QStringLiteral("Número"));
    FNotificacoes->CriarDados();
    grdNotificacoes = new TGradeKolt(pagina);
    grdNotificacoes->setObjectName(QStringLiteral("grdNotificacoes"));
    grdNotificacoes->setModel(FNotificacoes);
    grdNotificacoes->DefinirEstiloColuna(QStringLiteral("SELECAO"), TGradeKolt::TEstiloColuna::MarcacaoEditavel);

    FDividasNotificacao = new TConjuntoDados(QStringLiteral("qryDividasNotificacao"), this);
    CampoLista(*FDividasNotificacao, QStringLiteral("ID_DIVIDA"), QMetaType::Int, QStringLiteral("Dívida"));
    CampoLista(*FDividasNotificacao, QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"));
    CampoLista(*FDividasNotificacao, QStringLiteral("DT_ADICAO"), QMetaType::QDateTime, QStringLiteral("Adição"));
    CampoLista(*FDividasNotificacao, QStringLiteral("DT_GERACAO"), QMetaType::QDateTime, QStringLiteral("Geração"));
    CampoLista(*FDividasNotificacao, QStringLiteral("INSCRICAO_ORIGEM"), QMetaType::QString,
               QStringLiteral("Inscrição Origem"));
    FDividasNotificacao->CriarDados();
    grdDividasNotificacao = new TGradeKolt(pagina);
    grdDividasNotificacao->setObjectName(QStringLiteral("grdDividasNotificacao"));
    grdDividasNotificacao->setModel(FDividasNotificacao);
    auto *grades = new QSplitter(pagina);
    grades->addWidget(grdNotificacoes);
    grades->addWidget(grdDividasNotificacao);
    grades->setStretchFactor(0, 3);
    grades->setStretchFactor(1, 2);

    chkImprimirTodos = new QCheckBox(QStringLiteral("Imprimir Todos"), pagina);
    chkImprimirTodos->setObjectName(QStringLiteral("chkImprimirTodos"));
    // Set before the toggled handler is connected, so the handler does not run for it.
    // CarregarNotificacoes hides the check column and the mark-all box to match when the page is
    // shown.
    chkImprimirTodos->setChecked(true);
    chkMarcarTodas = new QCheckBox(pagina);
    chkMarcarTodas->setObjectName(QStringLiteral("chkMarcarTodas"));
    chkMarcarTodas->setToolTip(QStringLiteral("Imprimir"));
    pbImpressao = new QProgressBar(pagina);
    pbImpressao->setObjectName(QStringLiteral("pbImpressao"));
    pbSegmento = new QProgressBar(pagina);
    pbSegmento->setObjectName(QStringLiteral("pbSegmento"));
    btnImprimir = frmnotiflote::Botao(pagina, QStringLiteral("&Imprimir"), "btnImprimir", 32);
    auto *topo = new QHBoxLayout;
    topo->addWidget(chkMarcarTodas);
    topo->addStretch();
    topo->addWidget(chkImprimirTodos);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(pbImpressao, 1);
    botoes->addWidget(pbSegmento, 1);
    botoes->addWidget(btnImprimir);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(topo);
    layout->addWidget(grades, 1);
    layout->addLayout(botoes);
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, frmnotiflote::Titulo); });
    // Unticked, the clerk picks the notices in the check column.
    connect(chkImprimirTodos, &QCheckBox::toggled, this, [this](bool todos) {
        grdNotificacoes->setColumnHidden(FNotificacoes->IndiceCampo(QStringLiteral("SELECAO")), todos);
        chkMarcarTodas->setVisible(!todos);
    });
    // Goes through the data set row by row, since the edit works on its current record: move,
    // edit, set the tick, save. With no notices the loop does nothing. Afterwards the data set
    // stands on the last row.
    connect(chkMarcarTodas, &QCheckBox::toggled, this, [this](bool marcar) {
        for (int linha = 0; linha < FNotificacoes->Quantidade(); ++linha) {
            FNotificacoes->IrPara(linha);
            FNotificacoes->Editar();
            FNotificacoes->DefinirValor(QStringLiteral("SELECAO"), marcar);
            FNotificacoes->Gravar();
        }
    });
    // A Qt item view gets a new selection model from setModel, so this connection must come after
    // the setModel call above. Setting another model on this grid later would leave
    // NotificacaoMudou without its signal.
    connect(grdNotificacoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ExecutarAcao(this, [this] { NotificacaoMudou(); }, frmnotiflote::Titulo); });
    return pagina;
}

// Notifies a given list of debts at once, without the batch window. It finds the individual batch
// to use, asks before repeating notices already generated, and then runs the generation with the
// PDF viewer. False means an empty list or a clerk who declined; otherwise the result is that of
// the generation.
bool TfrmNotificacaoDividaLote::NotificarDividas(const QList<int> &dividas, QWidget *pai)
{
    Q_UNUSED(pai);
    if (dividas.isEmpty())
        return false;
    const QString titulo = TNotificacaoDividaLote::TituloIndividual;
    const QList<TLoteNotificacao> lotes = TNotificacaoDividaLote::LotesParaNotificacaoIndividual();
    int escolhido = 0;
    // The question is put when there is more than one batch to choose from; a single batch is
    // taken at index 0 without asking. A negative answer means nothing was chosen and ends in a
    // refusal, not in a return of false.
    if (lotes.size() > 1) {
        QStringList nomes;
        for (const TLoteNotificacao &lote : lotes)
            nomes.append(QStringLiteral("%1/%2 - %3").arg(lote.Ano).arg(lote.Numero).arg(lote.Descricao));
        escolhido = Dialogos().Escolher(titulo, QStringLiteral("Selecione o lote de notificação desejado"), nomes);
        if (escolhido < 0)
            throw ERecusa(titulo, QStringLiteral("Lote de notificação individual não selecionado!"));
    }
    // A reference into the list above, which must therefore stay alive and unchanged until the
    // generation at the end has returned.
    const TLoteNotificacao &lote = lotes.at(escolhido);
    // An empty text means there is nothing to ask, so the loop is skipped. The text is fetched
    // once and does not change inside the loop, which ends through an answer: yes breaks out, and
    // anything but the request to see the debts returns false.
    const QString pergunta = TNotificacaoDividaLote::PerguntaRegerar(lote.Id, dividas);
    // "&Visualizar Dívidas" lists the debts notified before and asks again.
    while (!pergunta.isEmpty()) {
        // The third caption replaces the text of the "all" button, so mrTodos here means that the
        // clerk wants to see the debts, not yes to all.
        const int resposta = Dialogos().CustomMessage(
            pergunta, QStringLiteral("Regerar Notificação"), IDialogos::TTipoMensagem::Confirmacao,
            IDialogos::btnSim | IDialogos::btnNao | IDialogos::btnTodos,
            {QStringLiteral("&Sim"), QStringLiteral("Não"), QStringLiteral("&Visualizar Dívidas")});
        if (resposta == IDialogos::mrSim)
            break;
        if (resposta != IDialogos::mrTodos)
            return false;
        TConjuntoDados notificadas(QStringLiteral("DividasNotificadas"));
        TNotificacaoDividaLote::AbrirDividas(notificadas, TNotificacaoDividaLote::DividasNotificadas(lote.Id, dividas));
        Dialogos().FormAlertaGrid(notificadas, QStringLiteral("Dívidas do filtro com notificação gerada"), QString(),
                                  QStringLiteral("D000"), {}, QString(), 50);
    }
    // No progress control is given, as this static method has no window with a bar to show it in.
    TNotificacaoDividaLote notificacao;
    return notificacao.NotificarDividas(
        dividas, lote, [](const QByteArray &pdf) { TfrmVisualizarPDF::Visualizar(pdf); }, nullptr);
}

// The text shown is the description, and the template's REFERENCIAL goes along as item data.
// GravarRegistro reads it with currentData and IniciarEdicao finds it with findData, so the order
// of the combo does not matter.
void TfrmNotificacaoDividaLote::CarregarModelos()
{
    cbModelo->clear();
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO from UVE_RELATORIOS_ESPECIFICOS where MODULO = 'KOLT' and "
                              "TIPO = :TIPO and ST_RELATORIO = 1 order by DESCRICAO"));
    c.Vincular(QStringLiteral("TIPO"), TNotificacaoDividaLote::TipoLayout);
    c.Executar();
    while (c.Proximo())
        cbModelo->addItem(c.Valor(1).toString(), c.Valor(0));
}

// Closing and opening runs the query again, which brings in new batches and changed steps. The
// cycle is then told whether the list is empty, and that has to follow the reading to match the
// rows now shown.
void TfrmNotificacaoDividaLote::CarregarLotes()
{
    FLotes->Fechar();
    FLotes->Abrir();
    FLotes->LerTodas();
    Ciclo().DefinirListaVazia(FLotes->Quantidade() == 0);
}

// Loads the data of the page and shows it without asking anything. The loading comes first, so a
// failed read throws while the previous page is still up. CarregarItens replaces the editor's
// lists, so changes not yet saved must be settled before the items page is shown through here.
void TfrmNotificacaoDividaLote::MostrarPagina(TPagina pagina)
{
    if (pagina == pgItens) {
        CarregarItens();
    } else if (pagina == pgGeracao) {
        PrepararGeracao();
    } else if (pagina == pgImpressao) {
        CarregarNotificacoes();
    }
    pcPaginas->setCurrentIndex(pagina);
    // Moving a batch one step on or back is offered while its items or its generation are shown;
    // the list, the settings and the printing pages hide both buttons.
    const bool emLote = pagina == pgItens || pagina == pgGeracao;
    btnPassarEtapa->setVisible(emLote);
    btnVoltarEtapa->setVisible(emLote);
    Etapas();
}

// Leaves the current page with its questions and shows another. Asking for the page already shown
// returns true and reloads nothing, so pending items survive a click on their own radio button.
// False means that the window stayed where it was.
bool TfrmNotificacaoDividaLote::IrPara(TPagina pagina)
{
    if (pagina == pcPaginas->currentIndex())
        return true;
    if (!SairDaPagina(pagina))
        return false;
    // MostrarPagina loads the other pages but not the list, so the list is read here.
    if (pagina == pgLista)
        CarregarLotes();
    MostrarPagina(pagina);
    // A batch without debts asks for them as soon as its items show.
    if (pagina == pgItens && FEditor.isEmpty())
        btnAdicionarClick();
    return true;
}

// Decides whether the current page may be left. Going to the list means giving up the changes, so
// the question is about discarding; going anywhere else means keeping them, so the question is
// about saving. Refusing either one returns false and stays. An open edit of the settings is
// looked at before pending items.
bool TfrmNotificacaoDividaLote::SairDaPagina(TPagina destino)
{
    const int atual = pcPaginas->currentIndex();
    if (Ciclo().EmEdicao()) {
        if (destino == pgLista) {
            const TPerguntaDescarte pergunta = PerguntaDescarte();
            if (!Dialogos().Pergunta(pergunta.Titulo, pergunta.Texto))
                return false;
            Ciclo().Cancelar();
            return true;
        }
        if (!Dialogos().Pergunta(QStringLiteral("Salvar Lote"), QStringLiteral("Deseja salvar o lote com essa configuração?")))
            return false;
        // The save can itself fail to go through, and its result then keeps the window on the
        // settings page.
        return Ciclo().Salvar();
    }
    if (atual == pgItens && ItensPendentes()) {
        if (destino == pgLista) {
            if (!Dialogos().Pergunta(QStringLiteral("Adicionar / Remover Itens"),
                                     QStringLiteral("Deseja realmente cancelar a adição/remoção de itens do lote?")))
                return false;
            DescartarItens();
            return true;
        }
        if (!Dialogos().Pergunta(QStringLiteral("Salvar Itens"),
                                 QStringLiteral("Deseja salvar a adição/remoção de itens ao lote de notificações?")))
            return false;
        // If saving throws, the exception leaves this method before it can return true. The page
        // does not change, and the lists keep the changes.
        btnSalvarItensClick();
    }
    return true;
}

// Asked before the base's close handling, which closes the window's data
// sets: a window that stays keeps them.
void TfrmNotificacaoDividaLote::closeEvent(QCloseEvent *evento)
{
    // Closing during a run would pull the window from under btnGerarClick, which is still on the
    // stack. So the event is ignored and two flags are left for the run: one to stop, one to close
    // afterwards. If the clerk then declines to cancel, the callback in btnGerarClick clears both,
    // and the window stays open.
    if (FGerando) {
        // The run is interrupted (with its question) and the window closes
        // once it has ended.
        FParar = true;
        FFecharAoTerminar = true;
        evento->ignore();
        return;
    }
    TfrmCicloCadastro::closeEvent(evento);
}

// Pending items count while the items page is shown. The lists may still hold entries after the
// batch went back a step, and those are replaced the next time the page loads.
bool TfrmNotificacaoDividaLote::AlteracoesPendentes() const
{
    return Ciclo().AlteracoesPendentes() || (pcPaginas->currentIndex() == pgItens && ItensPendentes());
}

// The questions are the batch's own: they drop what was typed, or keep it.
TF_Padrao::TPerguntaDescarte TfrmNotificacaoDividaLote::PerguntaDescarte() const
{
    if (Ciclo().EmEdicao())
        return {TNotificacaoDividaLote::TituloLote, QStringLiteral("Deseja descartar as alterações efetuadas no lote?!")};
    return {TNotificacaoDividaLote::TituloLote, QStringLiteral("Deseja descartar as adições/remoções efetuadas no lote?!")};
}

// The base's question about pending changes can refer to either of two edits: the settings, saved
// through the cycle, or the items, saved by their own button's method. An open cycle takes
// precedence, in the same order as in PerguntaDescarte.
void TfrmNotificacaoDividaLote::SalvarAlteracoes()
{
    if (Ciclo().EmEdicao())
        CicloSalvar();
    else
        ExecutarAcao(this, [this] { btnSalvarItensClick(); }, frmnotiflote::Titulo);
}

// The item lists are cleared in both cases, so ItensPendentes gives false afterwards.
void TfrmNotificacaoDividaLote::DescartarAlteracoes()
{
    if (Ciclo().EmEdicao())
        CicloCancelar();
    DescartarItens();
}

// Enables the steps that FLote allows and marks the page shown. It reads FLote as it stands in
// memory, so code that changes the step in the database must read the batch again first.
void TfrmNotificacaoDividaLote::Etapas()
{
    const bool temLote = FLote.Id > 0;
    // Adding and removing belongs to step 1. Generation opens in step 2, and still in step 3 while
    // the status is 0. So a batch in step 3 with status 0 has both generation and printing
    // enabled; with status 1 it has printing alone. An individual batch, status 3, has neither
    // items nor printing here.
    rbItens->setEnabled(temLote && FLote.Etapa == 1 && FLote.Status != 3);
    rbGeracao->setEnabled(temLote && (FLote.Etapa == 2 || (FLote.Etapa == 3 && FLote.Status == 0)));
    rbImpressao->setEnabled(temLote && FLote.Etapa == 3 && FLote.Status != 3);
    const QSignalBlocker bloqueio(rbLotes);
    switch (pcPaginas->currentIndex()) {
    case pgItens:
        rbItens->setChecked(true);
        break;
    case pgGeracao:
        rbGeracao->setChecked(true);
        break;
    case pgImpressao:
        rbImpressao->setChecked(true);
        break;
    default:
        // The settings page has no button of its own, so it falls here together with the list.
        rbLotes->setChecked(true);
        break;
    }
}

// Puts a new batch in FLote and its defaults in the controls. With no templates the combo index is
// -1. The individual box is enabled here because an earlier edit may have left it disabled.
void TfrmNotificacaoDividaLote::IniciarInsercao()
{
    FLote = TNotificacaoDividaLote::NovoLote();
    edDescricao->clear();
    cbGrupo->setCurrentIndex(FLote.Grupo);
    cbModelo->setCurrentIndex(cbModelo->count() > 0 ? 0 : -1);
    spSeqNum->setValue(FLote.SeqNum);
    chkIndividual->setEnabled(true);
    chkIndividual->setChecked(false);
    MostrarPagina(pgConfiguracao);
}

// A batch already with items or past its first step keeps its settings.
void TfrmNotificacaoDividaLote::IniciarEdicao()
{
    // The batch is read again from the database, so its step and status are current, while
    // QTD_ITENS comes from the list and is as old as the last CarregarLotes.
    FLote = TNotificacaoDividaLote::LerLote(FLotes->Valor(QStringLiteral("ID_NOTIFICACAO_LOTE")).toInt());
    if (FLote.Status == 3 || FLote.Etapa >= 2 || FLotes->Valor(QStringLiteral("QTD_ITENS")).toInt() > 0)
        throw ERecusa(QStringLiteral("Editar Lote"), QStringLiteral("O lote não pode mais ser editado."));
    edDescricao->setText(FLote.Descricao);
    cbGrupo->setCurrentIndex(FLote.Grupo);
    // findData gives -1 when the saved template is not among the active ones in the combo, and the
    // combo then shows no choice.
    cbModelo->setCurrentIndex(cbModelo->findData(FLote.Modelo));
    spSeqNum->setValue(FLote.SeqNum);
    chkIndividual->setChecked(FLote.Status == 3);
    chkIndividual->setEnabled(false);
    MostrarPagina(pgConfiguracao);
}

// A save that does not go through returns before the message, leaving the settings page and what
// was typed in it. After a good one the list is read before it is shown, since MostrarPagina does
// not read it.
void TfrmNotificacaoDividaLote::btnSalvarClick()
{
    if (!Ciclo().Salvar())
        return;
    Dialogos().Mensagem(QStringLiteral("Salvar Lote"), QStringLiteral("Lote de notificação salvo com sucesso."),
                        IDialogos::TIcone::Informacao);
    CarregarLotes();
    MostrarPagina(pgLista);
}

// Fills a copy of FLote from the controls and stores the copy in FLote after SalvarLote has
// returned. If the save throws, FLote still holds the values from before, and the controls keep
// what was typed.
void TfrmNotificacaoDividaLote::GravarRegistro(TOperacao)
{
    TLoteNotificacao lote = FLote;
    lote.Descricao = edDescricao->text();
    lote.Grupo = cbGrupo->currentIndex();
    lote.Modelo = cbModelo->currentData().toInt();
    lote.SeqNum = spSeqNum->value();
    lote.Individual = chkIndividual->isChecked();
    TNotificacaoDividaLote::SalvarLote(lote);
    FLote = lote;
}

// Opens the selected batch at the page of its step; an empty list does nothing. Step 1 goes to the
// items, step 2 to generation and step 3 to printing. An individual batch still in step 1 skips
// the items and also goes to printing.
void TfrmNotificacaoDividaLote::AbrirLote()
{
    if (FLotes->Quantidade() == 0)
        return;
    FLote = TNotificacaoDividaLote::LerLote(FLotes->Valor(QStringLiteral("ID_NOTIFICACAO_LOTE")).toInt());
    // Uses IrPara and not MostrarPagina, because IrPara offers the selection of debts when the
    // batch has none yet.
    if (FLote.Etapa <= 1 && FLote.Status != 3)
        IrPara(pgItens);
    else if (FLote.Etapa == 2 || (FLote.Etapa == 3 && FLote.Status == 0))
        MostrarPagina(FLote.Etapa == 2 ? pgGeracao : pgImpressao);
    else
        MostrarPagina(pgImpressao);
}

// The sign of Item tells the two kinds of entry apart: a negative one was added in this window and
// has no saved row, a positive one is the id of a saved item. Work is pending when there is an
// added entry or a saved id waiting to be removed.
bool TfrmNotificacaoDividaLote::ItensPendentes() const
{
    if (!FRemovidos.isEmpty())
        return true;
    return std::any_of(FEditor.cbegin(), FEditor.cend(), [](const TItemNotificacao &item) { return item.Item < 0; });
}

// Reads the saved items afresh and forgets the removals, so changes not yet saved are lost. It
// also serves after a save, when the added debts come back with the ids of their new rows.
void TfrmNotificacaoDividaLote::CarregarItens()
{
    FEditor = TNotificacaoDividaLote::ItensAguardando(FLote.Id);
    FRemovidos.clear();
    MostrarEditor();
}

// Empties the two lists but leaves the grid as it is; the callers go on to leave the page or close
// the window.
void TfrmNotificacaoDividaLote::DescartarItens()
{
    FEditor.clear();
    FRemovidos.clear();
}

// Rebuilds the rows of the grid from FEditor. The controls are disabled around the refill, which
// keeps the grid from following each row, and must be enabled again before the grouping is set.
void TfrmNotificacaoDividaLote::MostrarEditor()
{
    FItens->DesabilitarControles();
    FItens->Esvaziar();
    for (const TItemNotificacao &item : FEditor)
        AdicionarLinha(*FItens, {item.Item, item.Divida, item.Modulo, item.Devedor, item.Nome, item.Inscricao, item.Status,
                                 item.Adicao, item.Valor});
    FItens->HabilitarControles();
    FItens->Primeiro();
    // The items grouped as the batch groups its notices.
    const QString campo = FLote.Grupo == 0   ? QStringLiteral("ID_DIVIDA")
                          : FLote.Grupo == 1 ? QStringLiteral("ID_DEVEDOR")
                                             : QStringLiteral("INSCRICAO_ORIGEM");
    // Set at each rebuild, since another batch may group by another field. Expanding comes after
    // it, so that the new groups open with their debts in sight.
    grdItens->DefinirAgrupamento({TColunaOrdenada{campo, false}});
    grdItens->ExpandirTudo();
}

// Adds the debts picked in the selection window to the editor, without saving them. Cancelling
// that window leaves the editor as it was.
void TfrmNotificacaoDividaLote::btnAdicionarClick()
{
    TfrmNotificacaoDividaLoteAddItem seletor(this);
    if (seletor.exec() != QDialog::Accepted)
        return;
    // Debts are compared by their own number, not by the item id, because added entries have no
    // real id yet. With 10 and 11 in the editor, a result of 11, 12 and 12 adds a single 12: the
    // set also takes in each debt as it is appended.
    QSet<int> noEditor;
    for (const TItemNotificacao &item : FEditor)
        noEditor.insert(item.Divida);
    // The limit goes with the query and the debts already in the editor are dropped afterwards, so
    // the number of rows added can be lower than the limit.
    for (const TItemNotificacao &divida :
         TNotificacaoDividaLote::DividasParaAdicionar(FLote.Id, seletor.Filtro(), {}, seletor.Limite()))
        if (!noEditor.contains(divida.Divida)) {
            noEditor.insert(divida.Divida);
            FEditor.append(divida);
        }
    MostrarEditor();
}

void TfrmNotificacaoDividaLote::btnRemoverClick()
{
    // The grid is grouped and may be sorted, so its visible rows do not match the data set. These
    // are row numbers of the data set, which the index call below needs.
    const QList<int> linhas = grdItens->LinhasSelecionadasOrigem();
    if (linhas.isEmpty())
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Remover Dívidas"), QStringLiteral("Deseja realmente remover as dívidas selecionadas?")))
        return;
    // The rows are first turned into debt numbers, since the removal works on FEditor and not on
    // grid rows. EditRole gives the raw value instead of the display text.
    QSet<int> dividas;
    const int coluna = FItens->IndiceCampo(QStringLiteral("ID_DIVIDA"));
    for (int linha : linhas)
        dividas.insert(FItens->index(linha, coluna).data(Qt::EditRole).toInt());
    // Runs from the end, so that removeAt does not shift the entries still to be visited. A saved
    // item leaves its id in FRemovidos for the save to delete; an added one simply goes. Removing
    // entries with Item 7 and Item -1 takes both from the editor and records just 7.
    for (int i = FEditor.size() - 1; i >= 0; --i)
        if (dividas.contains(FEditor.at(i).Divida)) {
            if (FEditor.at(i).Item > 0)
                FRemovidos.append(FEditor.at(i).Item);
            FEditor.removeAt(i);
        }
    MostrarEditor();
}

// Sends both changes in one call: the debts of the added entries by debt number, and the removed
// items by item id. The reload comes after a good save; if SalvarItens throws, both lists stay as
// they were and the save can be tried again.
void TfrmNotificacaoDividaLote::btnSalvarItensClick()
{
    QList<int> adicionadas;
    for (const TItemNotificacao &item : FEditor)
        if (item.Item < 0)
            adicionadas.append(item.Divida);
    TNotificacaoDividaLote::SalvarItens(FLote.Id, adicionadas, FRemovidos);
    CarregarItens();
}

void TfrmNotificacaoDividaLote::btnCancelarItensClick()
{
    // Without pending changes there is no question, and the button just goes back to the list.
    if (ItensPendentes()
        && !Dialogos().Pergunta(TNotificacaoDividaLote::TituloLote,
                                QStringLiteral("Deseja descartar as adições/remoções efetuadas no lote?!")))
        return;
    // The lists are emptied before the page changes, and MostrarPagina is used directly because
    // the question has already been answered; IrPara could ask it again.
    DescartarItens();
    CarregarLotes();
    MostrarPagina(pgLista);
}

// Moves the batch to its next step. Leaving the items page settles pending changes first, as the
// next step works on saved items; a refusal there stops the move.
void TfrmNotificacaoDividaLote::btnPassarEtapaClick()
{
    if (pcPaginas->currentIndex() == pgItens && !SairDaPagina(pgGeracao))
        return;
    // The generated notices are counted in the database at this moment and not taken from the
    // labels. Declining to generate them leaves the batch in its step.
    if (pcPaginas->currentIndex() == pgGeracao && TNotificacaoDividaLote::Contar(FLote.Id).Geradas == 0) {
        if (!Dialogos().Pergunta(QStringLiteral("Passar Etapa"),
                                 QStringLiteral("As notificações não foram geradas! Deseja gerar agora para Passar Etapa?")))
            return;
        btnGerarClick();
    }
    TNotificacaoDividaLote::PassarEtapa(FLote.Id);
    // PassarEtapa receives just the id and does not touch FLote, so the batch is read again and
    // the page follows the step found there.
    FLote = TNotificacaoDividaLote::LerLote(FLote.Id);
    MostrarPagina(FLote.Etapa == 2 ? pgGeracao : pgImpressao);
}

// Sends the batch back one step. The question names what will be lost: the debts when on the items
// page, the generated notices otherwise.
void TfrmNotificacaoDividaLote::btnVoltarEtapaClick()
{
    const bool itens = pcPaginas->currentIndex() == pgItens;
    if (!Dialogos().Pergunta(QStringLiteral("Voltar Etapa"),
                             itens ? QStringLiteral("Voltar essa etapa irá excluir todas as dívidas adicionadas ao lote.\r\n"
                                                    "Deseja continuar?")
                                   : QStringLiteral("Voltar essa etapa irá excluir todas as notificações já geradas no "
                                                    "lote.\r\nDeseja continuar?")))
        return;
    TNotificacaoDividaLote::VoltarEtapa(FLote.Id);
    FLote = TNotificacaoDividaLote::LerLote(FLote.Id);
    CarregarLotes();
    // Goes to the list without IrPara, so pending items bring no second question. The editor's
    // lists are refilled the next time the items page is shown.
    MostrarPagina(pgLista);
}

// Brings the generation page up to date with the database: the batch, its counts, the bar and the
// groups. It runs when the page is shown and again after a run that left the batch open or was
// interrupted.
void TfrmNotificacaoDividaLote::PrepararGeracao()
{
    FLote = TNotificacaoDividaLote::LerLote(FLote.Id);
    const TContagemNotificacoes contagem = TNotificacaoDividaLote::Contar(FLote.Id);
    lblTotal->setText(QStringLiteral("Notificações do Lote: %1").arg(contagem.Total));
    lblProcessadas->setText(QStringLiteral("Notificações Processadas: %1").arg(contagem.Processadas()));
    // A QProgressBar with the range 0 to 0 shows a busy animation, so an empty batch gets the
    // range 0 to 1 with the value 0. With 40 notices the range is 0 to 40, and 15 processed ones
    // set the value to 15.
    pbGeracao->setRange(0, std::max(1, contagem.Total));
    pbGeracao->setValue(contagem.Processadas());
    pbGeracao->setFormat(QStringLiteral("Previamente processadas %1 de %2 notificações do lote.")
                             .arg(contagem.Processadas())
                             .arg(contagem.Total));
    CarregarGrupos();
}

// Lists the groups that a run would turn into notices. The fields are dropped and created again
// each time, because the grouping decides the columns: per debt shows debt and inscription, per
// inscription the inscription, per person neither of them.
void TfrmNotificacaoDividaLote::CarregarGrupos()
{
    FGrupos->Fechar();
    FGrupos->RemoverCampos();
    if (FLote.Grupo == 0)
        CampoLista(*FGrupos, QStringLiteral("DIVIDA"), QMetaType::Int, QStringLiteral("Dívida"));
    if (FLote.Grupo != 1)
        CampoLista(*FGrupos, QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição Origem"));
    CampoLista(*FGrupos, QStringLiteral("DEVEDOR"), QMetaType::Int, QStringLiteral("Código Devedor"));
    CampoLista(*FGrupos, QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Devedor"));
    CampoDinheiroLista(*FGrupos, QStringLiteral("VALOR"), QStringLiteral("Valor Total"));
    CampoLista(*FGrupos, QStringLiteral("FALHA"), QMetaType::Int, QStringLiteral("Falha"), false);
    FGrupos->CriarDados();
    // Takes the same batch, box, filter and limit that btnGerarClick passes to Gerar, so the grid
    // and the run work from the same choice. A change to one call belongs in the other too.
    const QList<TGrupoNotificacao> grupos = TNotificacaoDividaLote::Grupos(
        FLote.Id, chkReprocessar->isChecked(), FConstrutorGrupos->Resultado, FConstrutorGrupos->Limite);
    FGrupos->DesabilitarControles();
    for (const TGrupoNotificacao &grupo : grupos) {
        QVariantList valores;
        // These conditions repeat those used for the fields above, as the values go in by
        // position. Grouped per person, a row starts with the debtor; grouped per debt, it starts
        // with the debt and the inscription.
        if (FLote.Grupo == 0)
            valores << grupo.Divida;
        if (FLote.Grupo != 1)
            valores << grupo.Inscricao;
        valores << grupo.Devedor << grupo.Nome << grupo.Valor << int(grupo.Falha);
        AdicionarLinha(*FGrupos, valores);
    }
    FGrupos->HabilitarControles();
    FGrupos->Primeiro();
    // The model is set after the fields and rows are ready, and again at each load, since the
    // columns may have changed with the batch.
    grdGrupos->setModel(FGrupos);
}

void TfrmNotificacaoDividaLote::btnFiltrarGruposClick()
{
    // Prepared at each click because the fields open to filtering depend on the grouping, and the
    // window may have moved to another batch since the last time.
    TNotificacaoDividaLote::PrepararFiltroGrupos(*FConstrutorGrupos, FLote.Grupo);
    if (!FConstrutorGrupos->Executar())
        return;
    // The icon tells whether a filter is in force. A filter of nothing but spaces counts as none.
    btnFiltrarGrupos->setIcon(IconeFiltro(FConstrutorGrupos->Resultado.trimmed().isEmpty() ? 0 : 1));
    CarregarGrupos();
}

// Runs the generation inside this click and reports the result. While it runs, the stop button and
// closeEvent reach it through FParar, and FGerando tells closeEvent that it must not close the
// window yet.
void TfrmNotificacaoDividaLote::btnGerarClick()
{
    // Both flags are cleared first, since an interrupted earlier run leaves them set and would
    // otherwise stop this one at its first check.
    FParar = false;
    FFecharAoTerminar = false;
    frmnotiflote::TProgressoGeracao barra(*FProgresso, FParar);
    // Wraps the bar so that a stop request brings up the question. The function at the end clears
    // both flags when the run is to go on: without it the request would still stand, and a clerk
    // who tried to close the window and then thought better of it would see it close at the end.
    TParadaComPergunta progresso(&barra, QStringLiteral("Cancelar Processamento de Lote"),
                                 QStringLiteral("Realmente deseja cancelar o processamento do lote de notificações?"),
                                 [this] {
                                     FParar = false;
                                     FFecharAoTerminar = false;
                                 });
    // Connected for this run alone and cut again by restaurar; otherwise each run would leave
    // another connection behind.
    const QMetaObject::Connection interromper = connect(btnInterromper, &QPushButton::clicked, this, [this] { FParar = true; });
    btnGerar->setEnabled(false);
    btnInterromper->setEnabled(true);
    // The batch must not change its step while its notices are being written, so both step buttons
    // are off until the run ends.
    btnPassarEtapa->setEnabled(false);
    btnVoltarEtapa->setEnabled(false);
    FGerando = true;
    // Undoes the state of the run in one place, for the normal end and for an exception alike.
    // FGerando has to be false again before the window can be closed.
    const auto restaurar = [&] {
        FGerando = false;
        disconnect(interromper);
        btnGerar->setEnabled(true);
        btnInterromper->setEnabled(false);
        btnPassarEtapa->setEnabled(true);
        btnVoltarEtapa->setEnabled(true);
    };
    // Declared outside the try block because its list of failures is read after the run, for the
    // window that shows them.
    TNotificacaoDividaLote geracao;
    TResultadoGeracao resultado;
    try {
        resultado = geracao.Gerar(FLote.Id, chkReprocessar->isChecked(), FConstrutorGrupos->Resultado,
                                  FConstrutorGrupos->Limite, &progresso);
    } catch (...) {
        // The buttons come back before the exception goes on to the error boundary of the caller;
        // a window left with FGerando set would ignore each attempt to close it.
        restaurar();
        throw;
    }
    restaurar();
    if (resultado.Interrompido) {
        // The close is queued, so it runs after this handler has returned to the event loop and
        // not while its objects are still on the stack. closeEvent then finds FGerando false and
        // goes on to the base. Without a request to close, the page shows how far the run got.
        if (FFecharAoTerminar)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        else
            PrepararGeracao();
        return;
    }
    // Failures are offered first, and the closing message follows whatever the answer. That
    // message is one of three, tested in this order: nothing generated, batch concluded, or a
    // plain success.
    if (resultado.Falhas > 0
        && Dialogos().Pergunta(TNotificacaoDividaLote::TituloLote,
                               QStringLiteral("Há dívidas sem notificação gerada por erro.\rDeseja visualizar as dívidas "
                                              "cuja notificação\rnão foi gerada por motivo de erro?")))
        Dialogos().MostrarRecusas(geracao.Falhas(), QStringLiteral("Dívidas sem notificação gerada por erro"));
    if (resultado.NenhumaGerada)
        Dialogos().Mensagem(TNotificacaoDividaLote::TituloLote,
                            QStringLiteral("Nenhuma notificação de dívida foi \rgerada com a configuração selecionada!"),
                            IDialogos::TIcone::Aviso);
    else if (resultado.Encerrado)
        Dialogos().Mensagem(TNotificacaoDividaLote::TituloLote, QStringLiteral("Lote concluído e baixado com sucesso."),
                            IDialogos::TIcone::Informacao);
    else
        Dialogos().Mensagem(TNotificacaoDividaLote::TituloLote, QStringLiteral("Solicitação executada com sucesso."),
                            IDialogos::TIcone::Informacao);
    // A batch still open has its counts and groups read again for the next run. A concluded one
    // needs just its new step and status, from which Etapas then sets the radio buttons.
    if (!resultado.Encerrado)
        PrepararGeracao();
    else
        FLote = TNotificacaoDividaLote::LerLote(FLote.Id);
    Etapas();
}

// Fills the list of notices of the batch, with no row ticked, so ticks set earlier are lost at
// each load.
void TfrmNotificacaoDividaLote::CarregarNotificacoes()
{
    FNotificacoes->DesabilitarControles();
    FNotificacoes->Esvaziar();
    TConsulta c(AliasPadrao);
    // The left joins keep a notice in the list even when its debt or its person is not found;
    // those columns then come back null and show empty. The document itself is not fetched, just a
    // "Sim" or "Não" for its presence.
    c.Preparar(QStringLiteral(
        "select N.IDNOTIFICACAOGERADA, N.DTGERACAO, case when N.DOCUMENTO is null then 'Não' else 'Sim' end, "
        "P.NOME_RAZAO, N.MODULO, D.D019, N.DIVIDA, N.SEQ_NUM from KOLT_NOTIFICACOES_GERADAS N "
        "left join KOLT_LDIVIDA D on D.D000 = N.DIVIDA left join ROJ_PESSOA P on P.ID_PESSOA = D.D011 "
        "where N.LOTE = :LOTE order by N.DTGERACAO, N.IDNOTIFICACAOGERADA"));
    c.Vincular(QStringLiteral("LOTE"), FLote.Id);
    c.Executar();
    while (c.Proximo())
        AdicionarLinha(*FNotificacoes, {false, c.Valor(0), c.Valor(1), c.Valor(2), c.Valor(3).toString().trimmed(),
                                        c.Valor(4).toString().trimmed(), c.Valor(5).toString().trimmed(), c.Valor(6),
                                        c.Valor(7)});
    FNotificacoes->HabilitarControles();
    FNotificacoes->Primeiro();
    // The inscription shows unless the notices are per debtor, the debt
    // only when they are per debt; per debtor and per inscription the
    // debts of the notice show beside it.
    grdNotificacoes->setColumnHidden(FNotificacoes->IndiceCampo(QStringLiteral("D019")), FLote.Grupo == 1);
    grdNotificacoes->setColumnHidden(FNotificacoes->IndiceCampo(QStringLiteral("DIVIDA")), FLote.Grupo != 0);
    grdNotificacoes->setColumnHidden(FNotificacoes->IndiceCampo(QStringLiteral("SELECAO")), chkImprimirTodos->isChecked());
    chkMarcarTodas->setVisible(!chkImprimirTodos->isChecked());
    grdDividasNotificacao->setVisible(FLote.Grupo != 0);
    // Called directly because the signal of the grid comes with a change of current row, and a
    // reload need not bring one. It also empties the debts at the side when the batch has no
    // notices.
    NotificacaoMudou();
}

// Shows the debts of the current notice. The side list is emptied first, so it stays blank for a
// batch grouped per debt or when there is no current row.
void TfrmNotificacaoDividaLote::NotificacaoMudou()
{
    FDividasNotificacao->DesabilitarControles();
    FDividasNotificacao->Esvaziar();
    // The row is translated to the data set's own numbering. The range check matters during a
    // reload: emptying the notices can move the current row and call this method while the row and
    // the data no longer agree.
    const int linha = grdNotificacoes->LinhaAtualOrigem();
    if (FLote.Grupo != 0 && linha >= 0 && linha < FNotificacoes->Quantidade()) {
        const int notificacao =
            FNotificacoes->index(linha, FNotificacoes->IndiceCampo(QStringLiteral("IDNOTIFICACAOGERADA"))).data(Qt::EditRole).toInt();
        for (const TDividaNotificada &divida : TNotificacaoDividaLote::DividasDaNotificacao(notificacao))
            AdicionarLinha(*FDividasNotificacao, {divida.Divida, divida.Modulo, divida.Adicao, divida.Geracao, divida.Inscricao});
    }
    FDividasNotificacao->HabilitarControles();
    FDividasNotificacao->Primeiro();
}

QList<int> TfrmNotificacaoDividaLote::NotificacoesEscolhidas() const
{
    QList<int> notificacoes;
    const int id = FNotificacoes->IndiceCampo(QStringLiteral("IDNOTIFICACAOGERADA"));
    const int selecao = FNotificacoes->IndiceCampo(QStringLiteral("SELECAO"));
    for (int linha = 0; linha < FNotificacoes->rowCount(); ++linha)
        if (chkImprimirTodos->isChecked() || FNotificacoes->index(linha, selecao).data(Qt::EditRole).toBool())
            notificacoes.append(FNotificacoes->index(linha, id).data(Qt::EditRole).toInt());
    return notificacoes;
}

void TfrmNotificacaoDividaLote::btnImprimirClick()
{
    const QList<int> notificacoes = NotificacoesEscolhidas();
    // The batch decides the way of printing. ImprimirPDF works with the PDF viewer and one bar,
    // while ImprimirComposto also takes the page viewer and the second bar, so that bar stays
    // unused for a PDF batch.
    if (FLote.Pdf)
        TNotificacaoDividaLote::ImprimirPDF(notificacoes, MostrarPDF, FProgressoImpressao.get());
    else
        TNotificacaoDividaLote::ImprimirComposto(notificacoes, MostrarPaginas, MostrarPDF, FProgressoImpressao.get(),
                                                 FProgressoSegmento.get());
}

#include "moc_frmNotificacaoDividaLote.cpp"
