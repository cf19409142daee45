#include "frmNotificacaoDividaLote.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ParadaComPergunta.h"
#include "ServicosDicionario.h"
#include "cxProgressControl.h"
#include "frmVisualizarPDF.h"

#include <QButtonGroup>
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
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace frmnotiflote {

const QString Titulo = QStringLiteral("Geração de Lotes para Notificação de Dívidas");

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
    TProgressoGeracao(TcxProgressControl &barra, bool &parar) : FBarra(barra), FParar(parar) {}
    void InitProgress(int maximo, const QString &texto, bool tempos) override { FBarra.InitProgress(maximo, texto, tempos); }
    void UpdateProgress(const QString &texto) override { FBarra.UpdateProgress(texto); }
    void EndProgress() override { FBarra.EndProgress(); }
    bool ParadaSolicitada() const override { return FParar; }

private:
    TcxProgressControl &FBarra;
    bool &FParar;
};

} // namespace frmnotiflote

TfrmNotificacaoDividaLote::TfrmNotificacaoDividaLote(QWidget *pai)
    : TF_Padrao(frmnotiflote::Titulo, pai)
{
    setObjectName(QStringLiteral("frmNotificacaoDividaLote"));
    setWindowTitle(frmnotiflote::Titulo);
    MontarJanela();
    FProgresso = std::make_unique<TcxProgressControl>(pbGeracao);
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    MostrarPDF = [](const QByteArray &pdf) { TfrmVisualizarPDF::Visualizar(pdf); };
    resize(1000, 620);
    ExecutarAcao(this, [this] {
        CarregarModelos();
        CarregarLotes();
    }, frmnotiflote::Titulo);
    MostrarPagina(pgLista);
}

TfrmNotificacaoDividaLote::~TfrmNotificacaoDividaLote()
{
    if (FDicionario->Active())
        FDicionario->Deactivate();
}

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
    for (QRadioButton *botao : {rbLotes, rbItens, rbGeracao, rbImpressao}) {
        grupo->addButton(botao, indice++);
        etapas->addWidget(botao);
    }
    etapas->addStretch();
    pcPaginas = new QStackedWidget(this);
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

    connect(grupo, &QButtonGroup::idClicked, this, [this](int id) {
        ExecutarAcao(this, [this, id] {
            if (id == 0) {
                CarregarLotes();
                MostrarPagina(pgLista);
            } else {
                MostrarPagina(static_cast<TPagina>(id + 1));
            }
        }, frmnotiflote::Titulo);
    });
    connect(btnPassarEtapa, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnPassarEtapaClick(); }, frmnotiflote::Titulo); });
    connect(btnVoltarEtapa, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnVoltarEtapaClick(); }, frmnotiflote::Titulo); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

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
    connect(btnNovo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnNovoClick(); }, frmnotiflote::Titulo); });
    connect(btnEditar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnEditarClick(); }, frmnotiflote::Titulo); });
    connect(abrir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AbrirLote(); }, frmnotiflote::Titulo); });
    connect(grdLotes, &QAbstractItemView::doubleClicked, this,
            [this] { ExecutarAcao(this, [this] { AbrirLote(); }, frmnotiflote::Titulo); });
    return pagina;
}

QWidget *TfrmNotificacaoDividaLote::PaginaConfiguracao()
{
    auto *pagina = new QWidget(this);
    edDescricao = new QLineEdit(pagina);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(200);
    cbGrupo = new QComboBox(pagina);
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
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
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        if (Dialogos().Pergunta(TNotificacaoDividaLote::TituloLote,
                                QStringLiteral("Deseja descartar as alterações efetuadas no lote?!")))
            MostrarPagina(pgLista);
    });
    return pagina;
}

QWidget *TfrmNotificacaoDividaLote::PaginaItens()
{
    auto *pagina = new QWidget(this);
    FItens = new TConjuntoDados(QStringLiteral("mdsLoteItem"), this);
    FItens->DefinirConexao(AliasPadrao);
    FItens->DefinirSQL(TNotificacaoDividaLote::SqlItens());
    const struct {
        const char *nome;
        QMetaType::Type tipo;
        const char *rotulo;
    } campos[] = {
        {"ID_NOTIFICACAO_LOTE_ITEM", QMetaType::Int, "Item"},  {"ID_DIVIDA", QMetaType::Int, "Dívida"},
        {"MODULO", QMetaType::QString, "Módulo"},               {"ID_DEVEDOR", QMetaType::Int, "Código Devedor"},
        {"NOME_RAZAO", QMetaType::QString, "Devedor"},          {"INSCRICAO_ORIGEM", QMetaType::QString, "Inscrição Origem"},
        {"ST_LOTE_ITEM", QMetaType::Int, "Situação"},           {"DT_ADICAO", QMetaType::QDateTime, "Adição"},
        {"D010", QMetaType::Double, "Valor Atualizado"},
    };
    for (const auto &campo : campos)
        FItens->AdicionarCampo(NovoCampo(QString::fromLatin1(campo.nome), campo.tipo, QString::fromUtf8(campo.rotulo)));
    grdItens = new TGradeKolt(pagina);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setModel(FItens);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnAdicionar = frmnotiflote::Botao(pagina, QStringLiteral("&Adicionar Dívidas"), "btnAdicionar", 11);
    btnRemover = frmnotiflote::Botao(pagina, QStringLiteral("&Remover"), "btnRemover", 10);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnRemover);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdItens, 1);
    layout->addLayout(botoes);
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnAdicionarClick(); }, frmnotiflote::Titulo); });
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnRemoverClick(); }, frmnotiflote::Titulo); });
    return pagina;
}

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
    btnInterromper->setEnabled(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(chkReprocessar);
    botoes->addStretch();
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnInterromper);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(lblTotal);
    layout->addWidget(lblProcessadas);
    layout->addWidget(pbGeracao);
    layout->addStretch();
    layout->addLayout(botoes);
    connect(btnGerar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnGerarClick(); }, frmnotiflote::Titulo); });
    return pagina;
}

QWidget *TfrmNotificacaoDividaLote::PaginaImpressao()
{
    auto *pagina = new QWidget(this);
    FNotificacoes = new TConjuntoDados(QStringLiteral("qryNotificacoes"), this);
    FNotificacoes->DefinirConexao(AliasPadrao);
    FNotificacoes->AdicionarCampo(NovoCampo(QStringLiteral("IDNOTIFICACAOGERADA"), QMetaType::Int, QStringLiteral("Notificação")));
    FNotificacoes->AdicionarCampo(NovoCampo(QStringLiteral("DTGERACAO"), QMetaType::QDateTime, QStringLiteral("Data Geração")));
    FNotificacoes->AdicionarCampo(NovoCampo(QStringLiteral("DOCUMENTO_GERADO"), QMetaType::QString, QStringLiteral("Documento")));
    FNotificacoes->AdicionarCampo(NovoCampo(QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Devedor")));
    FNotificacoes->AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo")));
    FNotificacoes->AdicionarCampo(NovoCampo(QStringLiteral("D019"), QMetaType::QString, QStringLiteral("Inscrição")));
    FNotificacoes->AdicionarCampo(NovoCampo(QStringLiteral("DIVIDA"), QMetaType::Int, QStringLiteral("Dívida")));
    FNotificacoes->AdicionarCampo(NovoCampo(QStringLiteral("SEQ_NUM"), QMetaType::Int, QStringLiteral("Número")));
    FNotificacoes->DefinirSQL(QStringLiteral(
        "select N.IDNOTIFICACAOGERADA, N.DTGERACAO, case when N.DOCUMENTO is null then 'Não' else 'Sim' end as "
        "DOCUMENTO_GERADO, P.NOME_RAZAO, N.MODULO, D.D019, N.DIVIDA, N.SEQ_NUM from KOLT_NOTIFICACOES_GERADAS N "
        "left join KOLT_LDIVIDA D on D.D000 = N.DIVIDA left join ROJ_PESSOA P on P.ID_PESSOA = D.D011 "
        "where N.LOTE = :LOTE order by N.DTGERACAO, N.IDNOTIFICACAOGERADA"));
    grdNotificacoes = new TGradeKolt(pagina);
    grdNotificacoes->setObjectName(QStringLiteral("grdNotificacoes"));
    grdNotificacoes->setModel(FNotificacoes);
    btnImprimir = frmnotiflote::Botao(pagina, QStringLiteral("&Imprimir"), "btnImprimir", 32);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdNotificacoes, 1);
    layout->addLayout(botoes);
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, frmnotiflote::Titulo); });
    return pagina;
}

bool TfrmNotificacaoDividaLote::NotificarDividas(const QList<int> &dividas, QWidget *pai)
{
    Q_UNUSED(pai);
    TNotificacaoDividaLote notificacao;
    return notificacao.NotificarDividas(
        dividas, [](const QByteArray &pdf) { TfrmVisualizarPDF::Visualizar(pdf); }, nullptr);
}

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

void TfrmNotificacaoDividaLote::CarregarLotes()
{
    FLotes->Fechar();
    FLotes->Abrir();
    FLotes->LerTodas();
}

void TfrmNotificacaoDividaLote::MostrarPagina(TPagina pagina)
{
    if (pagina == pgItens) {
        FItens->Fechar();
        FItens->DefinirParametro(QStringLiteral("LOTE"), FLote.Id);
        FItens->Abrir();
        // The items grouped as the batch groups its notices.
        const QString campo = FLote.Grupo == 0   ? QStringLiteral("ID_DIVIDA")
                              : FLote.Grupo == 1 ? QStringLiteral("ID_DEVEDOR")
                                                 : QStringLiteral("INSCRICAO_ORIGEM");
        grdItens->DefinirAgrupamento({TColunaOrdenada{campo, false}});
        grdItens->ExpandirTudo();
    } else if (pagina == pgGeracao) {
        PrepararGeracao();
    } else if (pagina == pgImpressao) {
        FNotificacoes->Fechar();
        FNotificacoes->DefinirParametro(QStringLiteral("LOTE"), FLote.Id);
        FNotificacoes->Abrir();
    }
    pcPaginas->setCurrentIndex(pagina);
    const bool emLote = pagina == pgItens || pagina == pgGeracao;
    btnPassarEtapa->setVisible(emLote);
    btnVoltarEtapa->setVisible(emLote);
    Etapas();
}

void TfrmNotificacaoDividaLote::Etapas()
{
    const bool temLote = FLote.Id > 0;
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
        rbLotes->setChecked(true);
        break;
    }
}

void TfrmNotificacaoDividaLote::btnNovoClick()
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

void TfrmNotificacaoDividaLote::btnEditarClick()
{
    if (FLotes->Quantidade() == 0)
        return;
    FLote = TNotificacaoDividaLote::LerLote(FLotes->Valor(QStringLiteral("ID_NOTIFICACAO_LOTE")).toInt());
    if (FLote.Status == 3 || FLote.Etapa >= 2 || FLotes->Valor(QStringLiteral("QTD_ITENS")).toInt() > 0)
        throw ERecusa(QStringLiteral("Editar Lote"), QStringLiteral("O lote não pode mais ser editado."));
    edDescricao->setText(FLote.Descricao);
    cbGrupo->setCurrentIndex(FLote.Grupo);
    cbModelo->setCurrentIndex(cbModelo->findData(FLote.Modelo));
    spSeqNum->setValue(FLote.SeqNum);
    chkIndividual->setChecked(FLote.Status == 3);
    chkIndividual->setEnabled(false);
    MostrarPagina(pgConfiguracao);
}

void TfrmNotificacaoDividaLote::btnSalvarClick()
{
    TLoteNotificacao lote = FLote;
    lote.Descricao = edDescricao->text();
    lote.Grupo = cbGrupo->currentIndex();
    lote.Modelo = cbModelo->currentData().toInt();
    lote.SeqNum = spSeqNum->value();
    lote.Individual = chkIndividual->isChecked();
    TNotificacaoDividaLote::SalvarLote(lote);
    FLote = lote;
    Dialogos().Mensagem(QStringLiteral("Salvar Lote"), QStringLiteral("Lote de notificação salvo com sucesso."),
                        IDialogos::TIcone::Informacao);
    CarregarLotes();
    MostrarPagina(pgLista);
}

void TfrmNotificacaoDividaLote::AbrirLote()
{
    if (FLotes->Quantidade() == 0)
        return;
    FLote = TNotificacaoDividaLote::LerLote(FLotes->Valor(QStringLiteral("ID_NOTIFICACAO_LOTE")).toInt());
    if (FLote.Etapa <= 1 && FLote.Status != 3)
        MostrarPagina(pgItens);
    else if (FLote.Etapa == 2 || (FLote.Etapa == 3 && FLote.Status == 0))
        MostrarPagina(FLote.Etapa == 2 ? pgGeracao : pgImpressao);
    else
        MostrarPagina(pgImpressao);
}

void TfrmNotificacaoDividaLote::btnAdicionarClick()
{
    if (!FDicionario->Active() && !FDicionario->Activate())
        return;
    if (!FDicionario->FilterExecute())
        return;
    TConstrutorDeFiltro *filtro = FDicionario->FilterObj();
    const QString condicao = filtro ? filtro->Resultado : QString();
    const int limite = filtro ? filtro->Limite : 0;
    TNotificacaoDividaLote::AdicionarDividas(FLote.Id, condicao, {}, limite);
    MostrarPagina(pgItens);
}

void TfrmNotificacaoDividaLote::btnRemoverClick()
{
    if (!grdItens->selectionModel() || !grdItens->selectionModel()->hasSelection())
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Remover Dívidas"), QStringLiteral("Deseja realmente remover as dívidas selecionadas?")))
        return;
    QList<int> dividas;
    QSet<int> linhas;
    for (const QModelIndex &indice : grdItens->selectionModel()->selectedIndexes()) {
        const QModelIndex origem = grdItens->IndiceOrigem(indice);
        if (origem.isValid() && origem.model() == FItens && !linhas.contains(origem.row())) {
            linhas.insert(origem.row());
            dividas.append(FItens->index(origem.row(), FItens->IndiceCampo(QStringLiteral("ID_DIVIDA"))).data(Qt::EditRole).toInt());
        }
    }
    TNotificacaoDividaLote::RemoverItens(FLote.Id, dividas);
    MostrarPagina(pgItens);
}

void TfrmNotificacaoDividaLote::btnPassarEtapaClick()
{
    if (pcPaginas->currentIndex() == pgGeracao && TNotificacaoDividaLote::Contar(FLote.Id).Geradas == 0) {
        if (!Dialogos().Pergunta(QStringLiteral("Passar Etapa"),
                                 QStringLiteral("As notificações não foram geradas! Deseja gerar agora para Passar Etapa?")))
            return;
        btnGerarClick();
    }
    TNotificacaoDividaLote::PassarEtapa(FLote.Id);
    FLote = TNotificacaoDividaLote::LerLote(FLote.Id);
    MostrarPagina(FLote.Etapa == 2 ? pgGeracao : pgImpressao);
}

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
    MostrarPagina(pgLista);
}

void TfrmNotificacaoDividaLote::PrepararGeracao()
{
    FLote = TNotificacaoDividaLote::LerLote(FLote.Id);
    const TContagemNotificacoes contagem = TNotificacaoDividaLote::Contar(FLote.Id);
    lblTotal->setText(QStringLiteral("Notificações do Lote: %1").arg(contagem.Total));
    lblProcessadas->setText(QStringLiteral("Notificações Processadas: %1").arg(contagem.Processadas()));
    pbGeracao->setRange(0, std::max(1, contagem.Total));
    pbGeracao->setValue(contagem.Processadas());
    pbGeracao->setFormat(QStringLiteral("Previamente processadas %1 de %2 notificações do lote.")
                             .arg(contagem.Processadas())
                             .arg(contagem.Total));
}

void TfrmNotificacaoDividaLote::btnGerarClick()
{
    bool parar = false;
    frmnotiflote::TProgressoGeracao barra(*FProgresso, parar);
    TParadaComPergunta progresso(&barra, QStringLiteral("Cancelar Processamento de Lote"),
                                 QStringLiteral("Realmente deseja cancelar o processamento do lote de notificações?"),
                                 [&parar] { parar = false; });
    const QMetaObject::Connection interromper = connect(btnInterromper, &QPushButton::clicked, this, [&parar] { parar = true; });
    btnGerar->setEnabled(false);
    btnInterromper->setEnabled(true);
    btnPassarEtapa->setEnabled(false);
    btnVoltarEtapa->setEnabled(false);
    const auto restaurar = [&] {
        disconnect(interromper);
        btnGerar->setEnabled(true);
        btnInterromper->setEnabled(false);
        btnPassarEtapa->setEnabled(true);
        btnVoltarEtapa->setEnabled(true);
    };
    TNotificacaoDividaLote geracao;
    TResultadoGeracao resultado;
    try {
        resultado = geracao.Gerar(FLote.Id, chkReprocessar->isChecked(), QString(), 0, &progresso);
    } catch (...) {
        restaurar();
        throw;
    }
    restaurar();
    if (resultado.Interrompido)
        return;
    if (resultado.Falhas > 0
        && Dialogos().Pergunta(TNotificacaoDividaLote::TituloLote,
                               QStringLiteral("Há dívidas sem notificação gerada por erro.\rDeseja visualizar as dívidas "
                                              "cuja notificação\rnão foi gerada por motivo de erro?")))
        geracao.MostrarFalhas();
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
    if (!resultado.Encerrado)
        PrepararGeracao();
    else
        FLote = TNotificacaoDividaLote::LerLote(FLote.Id);
    Etapas();
}

void TfrmNotificacaoDividaLote::btnImprimirClick()
{
    TNotificacaoDividaLote::ImprimirPDF(TNotificacaoDividaLote::Notificacoes(FLote.Id), MostrarPDF, FProgresso.get());
}

#include "moc_frmNotificacaoDividaLote.cpp"
