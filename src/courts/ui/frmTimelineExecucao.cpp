/*
 * Lists the petitions and subpoenas of one execution process and shows the documents of the
 * current row, with a subpoena's history in a second tab. Incorporar creates the widget inside its
 * host and calls Iniciar, which loads the list through LerLista; that selects the first row and
 * calls MostrarDocumentos. The cursor of FLista is the shared state: MostrarDocumentos moves it to
 * the grid's current row, and LerHistorico later reads the subpoena's id from it. FIDExecucao must
 * be set before the list is read, as both halves of the query are bound to it.
 */
#include "frmTimelineExecucao.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CamposLista.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "DocumentosIntimacao.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "MenuGrade.h"
#include "PartesProcesso.h"
#include "ZipArquivo.h"
#include "frmNovoPeticionamentoIntermediario.h"
#include "frmVisualizarPDF.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
namespace frmtimeline {

const QString Titulo = QStringLiteral("Linha do Tempo do Processo de Execução");
const QString TituloPeticao = QStringLiteral("Peticionamento Intermediário");

// The petitions (the initial filing only once sent) and the subpoenas of
// the process, newest first.
const QString SQLLista = QStringLiteral(
    "SELECT P.ID_PETICIONAMENTO AS ID, P.ST_PETICIONAMENTO AS ID_TIPO, "
    " CASE P.ST_PETICIONAMENTO WHEN 0 THEN 'Peticionamento Inicial' WHEN 1 THEN 'Peticionamento Intermediário' "
    "  ELSE 'Peticionamento Intermediário de petições diversas' END AS TIPO, "
    " CASE WHEN P.ST_PETICIONAMENTO = 0 THEN 'Ajuizamento' WHEN P.RASCUNHO = 1 THEN 'Rascunho' "
    "  WHEN P.RASCUNHO = 2 THEN 'Rascunho de Intimação' WHEN P.RASCUNHO = 3 THEN 'Petição Avulsa' ELSE '' END AS STATUS, "
    " CASE P.ST_ENVIO WHEN 0 THEN 'Não enviado' WHEN 1 THEN 'Enviado' WHEN 2 THEN 'Erro ao enviar' "
    "  WHEN 3 THEN 'Finalizado' WHEN 4 THEN 'Pendente - Verificar no TJ' ELSE '' END AS ST_ENVIO, "
    " P.DT_HR_PROTOCOLO AS DATA, U.NOME_COMPLETO AS USUARIO, "
    " CASE WHEN P.ST_PETICIONAMENTO = 0 THEN 'Pedido de Ajuizamento' "
    "  ELSE COALESCE(T.DS_TP_PETICIONAMENTO, '<Sem pedido definido>') END AS DS_PEDIDO, "
    " PR.NOME AS DS_PROCURADOR, "
    " CASE WHEN P.ST_PETICIONAMENTO > 0 AND P.ST_ENVIO = 1 THEN P.NR_PROTOCOLO ELSE '' END AS NR_PROTOCOLO, "
    " 'P' AS TP, P.ID_EXECUCAO "
    "FROM KOLT_PETICIONAMENTO P "
    "LEFT JOIN UVE_USUARIOS U ON (U.CODIGO_USUARIO = P.ID_USUARIO) "
    "LEFT JOIN KOLT_PETICIONAMENTO_TP T ON (T.ID_TP_PETICIONAMENTO = P.TP_PETICIONAMENTO) "
    "LEFT JOIN KOLT_PROCURADORES PR ON (PR.ID_PROCURADOR = P.ID_PROCURADOR) "
    "WHERE P.ID_EXECUCAO = :EXECUCAO AND (P.ST_PETICIONAMENTO <> 0 OR P.ST_ENVIO = 1) "
    "UNION ALL "
    "SELECT I.ID_INTIMACAO, 4, 'Intimação', "
    " CASE I.ST_INTIMACAO WHEN 0 THEN 'Aguardando Ciência' WHEN 1 THEN 'Ciente' WHEN 2 THEN 'Arquivada' "
    "  WHEN 3 THEN 'Autoconfirmada' ELSE '' END, "
    " CASE R.ST_ENVIO WHEN 0 THEN 'Resposta não enviada' WHEN 1 THEN 'Resposta enviada' "
    "  WHEN 3 THEN 'Resposta finalizada' ELSE 'Sem resposta' END, "
    " CASE WHEN I.ST_INTIMACAO = 0 THEN I.DT_DISPONIBILIZACAO ELSE COALESCE(I.DT_INTIMACAO, I.DT_DISPONIBILIZACAO) END, "
    " (SELECT MAX(UH.NOME_COMPLETO) FROM KOLT_INTIMACAO_HISTORICO H "
    "   JOIN UVE_USUARIOS UH ON (UH.CODIGO_USUARIO = H.ID_USUARIO) "
    "   WHERE H.ID_INTIMACAO = I.ID_INTIMACAO AND H.ST_HISTORICO = 0), "
    " COALESCE(I.DS_MOVIMENTACAO, '<Aguardando ciência>'), PR.NOME, '', 'I', I.ID_EXECUCAO "
    "FROM KOLT_INTIMACAO I "
    "LEFT JOIN KOLT_PETICIONAMENTO R ON (R.ID_PETICIONAMENTO = I.ID_PETICIONAMENTO) "
    "LEFT JOIN KOLT_PROCURADORES PR ON (PR.ID_PROCURADOR = I.ID_PROCURADOR) "
    "WHERE I.ID_EXECUCAO = :EXECUCAO_INTIMACAO "
    "ORDER BY 6 DESC, 2, 1");

// The same 4 is written as ID_TIPO in the subpoena half of SQLLista, where petitions carry their
// ST_PETICIONAMENTO instead. The two must change together, or subpoenas would be read as
// petitions.
constexpr int TipoIntimacao = 4;

} // namespace frmtimeline
} // namespace


TfrmTimelineExecucao::TfrmTimelineExecucao(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("frmTimelineExecucao"));
    setWindowTitle(frmtimeline::Titulo);
    FLista = new TConjuntoDados(QStringLiteral("qryTimeline"), this);
    FLista->DefinirSQL(frmtimeline::SQLLista);
    // ID and ID_TIPO are read by name in MostrarDocumentos and LerHistorico, DATA by the cell text
    // below and TIPO by LerLista, so renaming one here or in the query breaks those lookups.
    DefinirCamposLista(*FLista, {{"ID", QMetaType::Int, "ID", false},
                                 {"ID_TIPO", QMetaType::Int, "ID_TIPO", false},
                                 {"TIPO", QMetaType::QString, "Tipo"},
                                 {"STATUS", QMetaType::QString, "Status"},
                                 {"ST_ENVIO", QMetaType::QString, "Situação de Envio"},
                                 {"DATA", QMetaType::QDateTime, "Data"},
                                 {"USUARIO", QMetaType::QString, "Usuário"},
                                 {"DS_PEDIDO", QMetaType::QString, "Tipo de Movimentação"},
                                 {"DS_PROCURADOR", QMetaType::QString, "Procurador"},
                                 {"NR_PROTOCOLO", QMetaType::QString, "Nº Protocolo"},
                                 {"TP", QMetaType::QString, "TP", false},
                                 {"ID_EXECUCAO", QMetaType::Int, "ID_EXECUCAO", false}});
    FHistorico = new TConjuntoDados(QStringLiteral("qryHistorico"), this);
    FHistorico->DefinirSQL(SQLHistoricoIntimacao);
    DefinirCamposLista(*FHistorico, {{"ID_HISTORICO", QMetaType::Int, "ID_HISTORICO", false},
                                     {"DS_USUARIO", QMetaType::QString, "Usuário"},
                                     {"DS_HISTORICO", QMetaType::QString, "Descrição"},
                                     {"DT_HISTORICO", QMetaType::QDateTime, "Data"},
                                     {"ST_HISTORICO", QMetaType::Int, "Tipo"},
                                     {"OBSERVACAO", QMetaType::QString, "Observação"}});

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("QLabel { background: #1F4E79; color: white; font-weight: bold; padding: 4px; }"));
    pcTimeline = new QTabWidget(this);
    pcTimeline->setObjectName(QStringLiteral("pcTimeline"));
    grdLista = new TGradeKolt(pcTimeline);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setModel(FLista);
    grdLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The text is built from the raw date and time in the data set, not from the text handed in,
    // so that the hour and minute show in a fixed format.
    grdLista->DefinirTextoCelula(QStringLiteral("DATA"), [this](int linha, const QString &) {
        return FLista->data(FLista->index(linha, FLista->IndiceCampo(QStringLiteral("DATA"))), Qt::EditRole)
            .toDateTime()
            .toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    });
    grdHistorico = new TGradeKolt(pcTimeline);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    grdHistorico->setModel(FHistorico);
    // The column holds a numeric code; the grid shows its description while the data set keeps the
    // number.
    grdHistorico->DefinirTextoCelula(QStringLiteral("ST_HISTORICO"), [](int, const QString &texto) {
        return TextoTipoHistorico(texto.toInt());
    });
    // Unlike the list's date, the history shows the day only.
    grdHistorico->DefinirTextoCelula(QStringLiteral("DT_HISTORICO"), [this](int linha, const QString &) {
        return FHistorico->data(FHistorico->index(linha, FHistorico->IndiceCampo(QStringLiteral("DT_HISTORICO"))), Qt::EditRole)
            .toDate()
            .toString(QStringLiteral("dd/MM/yyyy"));
    });
    pcTimeline->addTab(grdLista, QStringLiteral("Lista"));
    pcTimeline->addTab(grdHistorico, QStringLiteral("Histórico de Intimação"));
    // The history tab stays hidden until a subpoena is the current row; MostrarDocumentos turns it
    // on and off.
    pcTimeline->setTabVisible(1, false);
    pnlDocumentos = new QWidget(this);
    pnlDocumentos->setObjectName(QStringLiteral("pnlDocumentos"));
    (new QVBoxLayout(pnlDocumentos))->setContentsMargins(0, 0, 0, 0);
    pnlDocumentos->setMinimumHeight(200);
    btnAdicionarPeticao = new QPushButton(QStringLiteral("Adicionar &Petição"), this);
    btnAdicionarPeticao->setObjectName(QStringLiteral("btnAdicionarPeticao"));
    ImgBotao(btnAdicionarPeticao, 35);
    connect(btnAdicionarPeticao, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { AdicionarPeticao(); }, frmtimeline::TituloPeticao); });
    // Connected after both tabs are added: adding the first tab already changes the current index,
    // which would read the list while FIDExecucao is still 0. Returning to the list reads it again
    // and goes to its first row. The history gets a lower minimum for the document panel, 40
    // instead of 200, which leaves more room for its rows.
    connect(pcTimeline, &QTabWidget::currentChanged, this, [this](int aba) {
        ExecutarAcao(this, [this, aba] {
            if (aba == 0) {
                pnlDocumentos->setMinimumHeight(200);
                LerLista();
            } else {
                pnlDocumentos->setMinimumHeight(40);
                LerHistorico();
            }
        });
    });
    connect(grdLista->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // While LerLista refills the data set the current row may change on its own; FAbrindo
        // keeps those changes from loading documents of a half-read list.
        if (!FAbrindo)
            ExecutarAcao(this, [this] { MostrarDocumentos(); });
    });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAdicionarPeticao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(pcTimeline, 1);
    layout->addWidget(pnlDocumentos, 1);
    layout->addLayout(botoes);
}

TfrmTimelineExecucao *TfrmTimelineExecucao::Incorporar(QWidget *dono, QWidget *pai, int idExecucao,
                                                       const QString &processo, int idPeticionamento)
{
    auto *janela = new TfrmTimelineExecucao(pai);
    // The parent frees the widget through Qt's ownership; the extra connection is needed only when
    // the owner is another object that may go first. deleteLater puts the deletion off until the
    // event loop runs.
    if (dono && dono != pai)
        connect(dono, &QObject::destroyed, janela, &QObject::deleteLater);
    janela->setWindowTitle(frmtimeline::Titulo + QStringLiteral(" [") + processo + QLatin1Char(']'));
    // Set before Iniciar, which replaces this label with a message when the process has no
    // entries.
    janela->lblTitulo->setText(janela->windowTitle());
    if (pai) {
        // The host's tab may come without a layout; one is made so that the widget fills it and
        // follows its size.
        if (!pai->layout())
            new QVBoxLayout(pai);
        pai->layout()->setContentsMargins(0, 0, 0, 0);
        pai->layout()->addWidget(janela);
    }
    janela->FIDExecucao = idExecucao;
    janela->Iniciar(idExecucao, idPeticionamento);
    janela->show();
    return janela;
}

void TfrmTimelineExecucao::Iniciar(int idExecucao, int)
{
    FIDExecucao = idExecucao;
    PadronizaCxGridDBTableView(grdLista);
    PadronizaCxGridDBTableView(grdHistorico);
    LerLista();
    // With nothing to show, the tabs and the document panel are hidden and the title bar carries
    // the explanation.
    if (FLista->Quantidade() == 0) {
        pcTimeline->hide();
        pnlDocumentos->hide();
        lblTitulo->setText(QStringLiteral("Não há peticionamentos ou intimações para formação da linha do tempo"));
    }
}

void TfrmTimelineExecucao::LerLista()
{
    FAbrindo = true;
    FLista->Fechar();
    // The union has one parameter for petitions and one for subpoenas; both take the same
    // execution id.
    FLista->DefinirParametro(QStringLiteral("EXECUCAO"), FIDExecucao);
    FLista->DefinirParametro(QStringLiteral("EXECUCAO_INTIMACAO"), FIDExecucao);
    FLista->Abrir();
    FLista->LerTodas();
    grdLista->resizeColumnsToContents();
    FAbrindo = false;
    if (FLista->Quantidade() > 0) {
        // The grid's current cell and the data set's cursor are set separately, because moving one
        // does not by itself move the other here. An empty list skips this, leaving no current
        // row.
        grdLista->setCurrentIndex(grdLista->model()->index(0, grdLista->IndiceColuna(QStringLiteral("TIPO"))));
        FLista->Primeiro();
        MostrarDocumentos();
    }
}

void TfrmTimelineExecucao::MostrarDocumentos()
{
    const QModelIndex atual = grdLista->IndiceOrigem(grdLista->currentIndex());
    // The grid position is mapped to its source row, so the right record is read even if the
    // grid's order differs from the data set's. An invalid index leaves the cursor where LerLista
    // put it.
    if (atual.isValid())
        FLista->IrPara(atual.row());
    FDocumentos.clear();
    // The old viewer is deleted at once rather than emptied, so no document of the previous row
    // can remain. The QPointer is then null, and deleting a null pointer does nothing, which
    // covers the first call.
    delete FVisualizarPDF.data();
    FVisualizarPDF = TfrmVisualizarPDF::Incorporar(pnlDocumentos, true);
    if (FVisualizarPDF && pnlDocumentos->layout()->indexOf(FVisualizarPDF) < 0)
        pnlDocumentos->layout()->addWidget(FVisualizarPDF);
    // An empty list ends here with an empty viewer in the panel.
    if (FLista->Quantidade() == 0)
        return;
    // The id belongs to a petition or to a subpoena depending on ID_TIPO; the same number can
    // exist in both tables, so it must not be used without checking the type.
    const int id = FLista->Valor(QStringLiteral("ID")).toInt();
    const bool intimacao = FLista->Valor(QStringLiteral("ID_TIPO")).toInt() == frmtimeline::TipoIntimacao;
    pcTimeline->setTabVisible(1, intimacao);
    if (intimacao)
        pcTimeline->setTabText(1, QStringLiteral("Histórico da intimação %1").arg(id));
    QByteArray zip;
    // Numbers run on across both sources. With a "Ciência.pdf" it takes 1 and the first file from
    // the ZIP takes 2; without it the ZIP starts at 1. FDocumentos grows in step, so document n is
    // at index n - 1.
    int numero = 0;
    if (intimacao) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("SELECT DOC_CIENCIA, ZIP_DOCUMENTOS FROM KOLT_INTIMACAO WHERE ID_INTIMACAO = :ID"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Executar();
        if (consulta.Proximo()) {
            const QByteArray ciencia = consulta.Valor(0).toByteArray();
            // A subpoena not yet acknowledged may have no such document; it is then left out
            // instead of being listed empty.
            if (!ciencia.isEmpty()) {
                FDocumentos << QStringLiteral("Ciência.pdf");
                FVisualizarPDF->AdicionarPDF(++numero, FDocumentos.last(), ciencia);
            }
            zip = consulta.Valor(1).toByteArray();
        }
    } else {
        // A petition has a single ZIP column, so one value is read directly; a null becomes an
        // empty byte array.
        zip = ValorUnicoSQL(AliasPadrao,
                            QStringLiteral("SELECT ZIP_ENVIO FROM KOLT_PETICIONAMENTO WHERE ID_PETICIONAMENTO = :ID"),
                            {{QStringLiteral("ID"), id}})
                  .toByteArray();
    }
    // No ZIP is a normal case, such as a draft; at most the acknowledgement document is shown.
    if (zip.isEmpty())
        return;
    QList<TArquivoZip> arquivos;
    ExtrairZIP(zip, QStringLiteral(".pdf"), true, arquivos);
    for (const TArquivoZip &arquivo : std::as_const(arquivos)) {
        FDocumentos << arquivo.Nome;
        FVisualizarPDF->AdicionarPDF(++numero, arquivo.Nome, arquivo.Conteudo);
    }
}

void TfrmTimelineExecucao::LerHistorico()
{
    // Closed before the check, so that moving from a subpoena to a petition cannot leave the
    // earlier history in the grid.
    FHistorico->Fechar();
    if (FLista->Quantidade() == 0 || FLista->Valor(QStringLiteral("ID_TIPO")).toInt() != frmtimeline::TipoIntimacao)
        return;
    // The id comes from the list's cursor, which stays on the chosen row while the history tab is
    // open.
    FHistorico->DefinirParametro(QStringLiteral("ID_INTIMACAO"), FLista->Valor(QStringLiteral("ID")).toInt());
    FHistorico->Abrir();
    grdHistorico->resizeColumnsToContents();
}

void TfrmTimelineExecucao::AdicionarPeticao()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT PROCESSO_CNJ, ELETRONICO FROM KOLT_EXECUCAO WHERE ID_EXECUCAO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), FIDExecucao);
    consulta.Executar();
    const bool existe = consulta.Proximo();
    // A process that does not exist and one not flagged as electronic get the same refusal; a null
    // flag converts to 0 and is refused too. The exception reaches the clerk through the
    // ExecutarAcao around the button's call.
    if (!existe || consulta.Valor(1).toInt() != 1)
        throw ERecusa(frmtimeline::TituloPeticao, QStringLiteral("Somente processos eletrônicos podem ter petição adicionada!"));
    const QString cnj = Digitos(consulta.Valor(0).toString());
    const int procurador = IDProcuradorLogado();
    // The petition is filed in the name of the logged-in attorney, so a user without a positive
    // attorney id is stopped before the petition window opens.
    if (procurador <= 0)
        throw ERecusa(frmtimeline::TituloPeticao, QStringLiteral("Usuário atual não tem vínculo com um funcionário da procuradoria ativo!"));
    TfrmNovoPeticionamentoIntermediario::PeticaoAvulsa(FIDExecucao, procurador, cnj, this);
    // The list is read again whatever came of the petition window, which puts the view back on its
    // first row.
    LerLista();
}

void TfrmTimelineExecucao::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    // On the list tab the documents get half the height, rounded up: a height of 601 gives (601 +
    // 1) / 2 = 301, and 600 gives 300. On the history tab the lower minimum set at the tab change
    // is kept.
    if (pcTimeline->currentIndex() == 0)
        pnlDocumentos->setMinimumHeight((height() + 1) / 2);
}

#include "moc_frmTimelineExecucao.cpp"
