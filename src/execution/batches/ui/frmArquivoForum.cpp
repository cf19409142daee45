/*
 * Runs the exchange of batch files with the court: sending, sending again and reading the return.
 * Three radio buttons choose the work, and MostrarPagina turns the choice into a page of the stack
 * and reloads its data. On the batch page the combo's batch and the flags in Estado feed the debts
 * query, and Gerar writes the file from the same values. On the return page AbrirRetorno must
 * succeed before Importar can run, and the import's log goes to a third page. Estado.ClienteRJ
 * sends both generating and importing through TArquivoForumRJ instead of the general classes.
 */
#include "frmArquivoForum.h"

#include "AcaoJanela.h"
#include "ArquivoForum.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Configuracao.h"
#include "Constantes.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "ResumoGrade.h"
#include "RetornoForum.h"
#include "cxProgressControl.h"
#include "frmVarasArquivo.h"
#include "relLogArquivoForum.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Heads the window and is also handed to ExecutarAcao with each action.
const QString Titulo = QStringLiteral("Lotes de Envio ao Fórum");

// The module's folder inside the data folder when it can be written to, else
// the user's desktop.
QString arqforum_PastaInicial()
{
    const QString pasta = PastaConfiguracoesModulo();
    // The result is not looked at, because the test below covers a folder that could not be
    // created as well as one that is read-only.
    QDir().mkpath(pasta);
    const QFileInfo info(pasta);
    if (info.isDir() && info.isWritable())
        return pasta;
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QPushButton *arqforum_Botao(const QString &texto, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    ImgBotao(botao, imagem);
    return botao;
}

} // namespace

// The order of the steps matters. The fields are added before MontarJanela gives FDividas to the
// grid, the progress control needs the bar that MontarJanela creates, and Estado has to be read
// before MostrarPagina, which loads debts with a query taken from it.
TfrmArquivoForum::TfrmArquivoForum(QWidget *pai)
    : TF_Padrao(Titulo, pai), FDividas(std::make_unique<TConjuntoDados>(QStringLiteral("qryDividas")))
{
    setObjectName(QStringLiteral("frmArquivoForum"));
    setWindowTitle(Titulo);
    // The keys stay in the list for the actions and the row colours; the
    // clerk sees the debt's own columns.
    const QList<std::tuple<QString, QMetaType::Type, QString, bool>> campos = {
        {QStringLiteral("ID_DIVIDA"), QMetaType::Int, QStringLiteral("Ref. da Dívida"), false},
        {QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("Execução Fiscal"), false},
        {QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição"), true},
        {QStringLiteral("D001"), QMetaType::QString, QStringLiteral("Origem"), true},
        {QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"), true},
        {QStringLiteral("ANO"), QMetaType::QString, QStringLiteral("Ano"), true},
        {QStringLiteral("DEVEDOR"), QMetaType::QString, QStringLiteral("Devedor Ajuizado"), true},
        {QStringLiteral("ID_PESSOA"), QMetaType::Int, QStringLiteral("Cód. do Devedor"), false},
        {QStringLiteral("ID_LOTE"), QMetaType::Int, QStringLiteral("Lote"), false},
        {QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Situação"), false}};
    for (const auto &[nome, tipo, rotulo, visivel] : campos) {
        TCampo campo = NovoCampo(nome, tipo, rotulo, visivel);
        // Gives the amounts the same two-decimal format as the grid's sum.
        if (nome == QStringLiteral("VALOR")) {
            campo.FormatoExibicao = QStringLiteral(",0.00");
            campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        }
        FDividas->AdicionarCampo(campo);
    }
    MontarJanela();
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso);
    ExecutarAcao(this, [this] {
        Estado = TEstadoArquivoForum::Ler();
        MostrarPagina();
    }, Titulo);
    resize(900, 600);
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
TfrmArquivoForum::~TfrmArquivoForum() = default;

void TfrmArquivoForum::MontarJanela()
{
    auto *raiz = new QHBoxLayout(this);
    auto *grupoArquivo = new QGroupBox(QStringLiteral("Arquivo:"), this);
    auto *radios = new QVBoxLayout(grupoArquivo);
    rbEnvio = new QRadioButton(QStringLiteral("Envio ao Fórum"), grupoArquivo);
    rbRetorno = new QRadioButton(QStringLiteral("Retorno do Fórum"), grupoArquivo);
    rbReenvio = new QRadioButton(QStringLiteral("Reenvio de Lote"), grupoArquivo);
    // Set before the signals are connected: the handler would otherwise run while the pages and
    // the combo do not exist yet.
    rbEnvio->setChecked(true);
    for (QRadioButton *radio : {rbEnvio, rbRetorno, rbReenvio}) {
        radios->addWidget(radio);
        connect(radio, &QRadioButton::toggled, this, [this](bool marcado) {
            // A change of choice fires toggled twice, for the button going off and for the one
            // going on. Acting on the second alone loads the page once.
            if (marcado)
                ExecutarAcao(this, [this] { MostrarPagina(); }, Titulo);
        });
    }
    radios->addStretch();
    raiz->addWidget(grupoArquivo);

    pgPaginas = new QStackedWidget(this);
    // The order gives the page numbers used elsewhere: 0 for the batch, 1 for the return, 2 for
    // the log.
    pgPaginas->addWidget(PaginaLote());
    pgPaginas->addWidget(PaginaRetorno());
    pgPaginas->addWidget(PaginaLog());
    raiz->addWidget(pgPaginas, 1);
}

QWidget *TfrmArquivoForum::PaginaLote()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Lote"), pagina));
    cbLote = new QComboBox(pagina);
    cbLote->setMinimumWidth(220);
    topo->addWidget(cbLote);
    topo->addWidget(new QLabel(QStringLiteral("Gerar remessa em:"), pagina));
    // The folder typed here receives the generated file and is also where the return page's file
    // dialog opens.
    edPasta = new QLineEdit(arqforum_PastaInicial(), pagina);
    topo->addWidget(edPasta, 1);
    layout->addLayout(topo);
    // Fires when the clerk picks another batch; CarregarLotes blocks it while it refills the
    // combo.
    connect(cbLote, &QComboBox::currentIndexChanged, this,
            [this] { ExecutarAcao(this, [this] { CarregarDividas(); }, Titulo); });

    grDividas = new TGradeKolt(pagina);
    grDividas->setModel(FDividas.get());
    grDividas->DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
    // Uses the row's STATUS as an index into VT_Cores_Status and lightens the colour so that the
    // text stays readable. A missing column or a number outside the table gives an invalid QColor,
    // meaning no colour of its own.
    grDividas->DefinirCorLinha([this](int linha) {
        const int coluna = FDividas->IndiceCampo(QStringLiteral("STATUS"));
        if (coluna < 0)
            return QColor();
        // Reads the edit role to get the stored number rather than a text formatted for display.
        const int status = FDividas->data(FDividas->index(linha, coluna), Qt::EditRole).toInt();
        return status >= 0 && status < VT_Cores_Status.Count() ? QColor(QRgb(VT_Cores_Status[status])).lighter(185)
                                                                   : QColor();
    });
    grDividas->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *legenda = new QAction(QStringLiteral("Legenda"), grDividas);
    grDividas->addAction(legenda);
    layout->addWidget(grDividas, 1);

    pnLegenda = new QFrame(pagina);
    pnLegenda->setFrameShape(QFrame::StyledPanel);
    auto *cores = new QHBoxLayout(pnLegenda);
    // The position of a text is its status number: "Em Aberto" is 0 and takes the colour of rows
    // whose STATUS is 0. The loop does not check the range, so VT_Cores_Status needs at least as
    // many entries as there are texts here.
    const QStringList textos = {QStringLiteral("Em Aberto"), QStringLiteral("Em Acordo"), QStringLiteral("Em Execução"),
                                QStringLiteral("Quitado"),   QStringLiteral("Cancelado"), QStringLiteral("Anistiado"),
                                QStringLiteral("Suspenso")};
    for (int i = 0; i < textos.size(); ++i) {
        auto *rotulo = new QLabel(textos.at(i), pnLegenda);
        rotulo->setStyleSheet(QStringLiteral("background: %1; padding: 2px 6px;")
                                  .arg(QColor(QRgb(VT_Cores_Status[i])).lighter(185).name()));
        cores->addWidget(rotulo);
    }
    auto *fechar = new QPushButton(QStringLiteral("[x]"), pnLegenda);
    fechar->setToolTip(QStringLiteral("Clique aqui para fechar a legenda"));
    fechar->setFlat(true);
    cores->addWidget(fechar);
    cores->addStretch();
    // Starts hidden; the grid's context menu shows it or hides it again.
    pnLegenda->setVisible(false);
    layout->addWidget(pnLegenda);
    connect(legenda, &QAction::triggered, this, [this] { pnLegenda->setVisible(!pnLegenda->isVisible()); });
    connect(fechar, &QPushButton::clicked, this, [this] { pnLegenda->setVisible(!pnLegenda->isVisible()); });

    lbTotal = new QLabel(pagina);
    layout->addWidget(lbTotal);

    auto *baixo = new QHBoxLayout;
    auto *remover = new QGroupBox(QStringLiteral("Remover do Lote Dívidas:"), pagina);
    auto *caixas = new QHBoxLayout(remover);
    ckQuitado = new QCheckBox(QStringLiteral("Quitado"), remover);
    ckCancelado = new QCheckBox(QStringLiteral("Cancelado"), remover);
    ckAcordo = new QCheckBox(QStringLiteral("Em Acordo"), remover);
    for (QCheckBox *caixa : {ckQuitado, ckCancelado, ckAcordo}) {
        caixas->addWidget(caixa);
        // Uses clicked, which a setChecked in code does not fire. All three flags are copied
        // whichever box changed, and the debts are then read again with the query Estado gives.
        connect(caixa, &QCheckBox::clicked, this, [this] {
            Estado.Quitado = ckQuitado->isChecked();
            Estado.Cancelado = ckCancelado->isChecked();
            Estado.EmAcordo = ckAcordo->isChecked();
            ExecutarAcao(this, [this] { CarregarDividas(); }, Titulo);
        });
    }
    baixo->addWidget(remover);
    baixo->addStretch();
    btGerar = arqforum_Botao(QStringLiteral("&Gerar"), 42, pagina);
    btGerar->setToolTip(QStringLiteral("Gera Remessa"));
    btImprimir = arqforum_Botao(QStringLiteral("Imprimir"), 32, pagina);
    auto *btFechar = arqforum_Botao(QStringLiteral("&Fechar"), 24, pagina);
    for (QPushButton *botao : {btGerar, btImprimir, btFechar})
        baixo->addWidget(botao);
    layout->addLayout(baixo);
    connect(btGerar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Gerar(); }, Titulo); });
    connect(btImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            // For batch 15 being sent the title is "Lote Nº 15 de Envio ao Forum"; the second word
            // follows the radio button at the moment of printing.
            const QString titulo = QStringLiteral("Lote Nº %1 de %2 ao Forum")
                                       .arg(LoteEscolhido())
                                       .arg(rbReenvio->isChecked() ? QStringLiteral("Reenvio") : QStringLiteral("Envio"));
            // The grid keeps no filter of its own: no subtitle.
            PrintCxGrid(*grDividas, titulo, QString(), true, 30000, 1);
        }, Titulo);
    });
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    return pagina;
}

QWidget *TfrmArquivoForum::PaginaRetorno()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Arquivo de retorno:"), pagina));
    lbArquivo = new QLabel(pagina);
    topo->addWidget(lbArquivo, 1);
    btAbrir = arqforum_Botao(QStringLiteral("&Abrir"), 11, pagina);
    btAbrir->setToolTip(QStringLiteral("Seleciona o arquivo \r\nde retorno"));
    btImportar = arqforum_Botao(QStringLiteral("&Importar"), 42, pagina);
    btImportar->setToolTip(QStringLiteral("Importa o arquivo previamente selecionado"));
    // Stays disabled until AbrirRetorno has read a file.
    btImportar->setEnabled(false);
    btLogSistema = new QPushButton(QStringLiteral("Log Sistema"), pagina);
    btLogSistema->setVisible(false);
    auto *btFechar = arqforum_Botao(QStringLiteral("&Fechar"), 24, pagina);
    for (QPushButton *botao : {btAbrir, btImportar, btLogSistema, btFechar})
        topo->addWidget(botao);
    layout->addLayout(topo);
    mmRetorno = new QPlainTextEdit(pagina);
    // Has to stay read-only: on the ClienteRJ path Importar takes its lines from this box, so
    // typing here would change what is imported.
    mmRetorno->setReadOnly(true);
    layout->addWidget(mmRetorno, 1);
    // The progress control made in the constructor wraps this bar, and both generating and
    // importing receive that control.
    pbProgresso = new QProgressBar(pagina);
    pbProgresso->setVisible(false);
    layout->addWidget(pbProgresso);
    connect(btAbrir, &QPushButton::clicked, this, [this] {
        const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Importar arquivo do fórum"),
                                                             edPasta->text(),
                                                             QStringLiteral("Arquivo retorno (Fórum) (*.TXT *.txt)"));
        // An empty name means the dialog was cancelled; a file opened earlier then remains in
        // place.
        if (!arquivo.isEmpty())
            ExecutarAcao(this, [this, arquivo] { AbrirRetorno(arquivo); }, Titulo);
    });
    connect(btImportar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Importar(); }, Titulo); });
    connect(btLogSistema, &QPushButton::clicked, this, [this] { pgPaginas->setCurrentIndex(2); });
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    return pagina;
}

QWidget *TfrmArquivoForum::PaginaLog()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    auto *grupo = new QGroupBox(QStringLiteral("Log do Arquivo de Retorno do Forum "), pagina);
    auto *dentro = new QVBoxLayout(grupo);
    mmLog = new QPlainTextEdit(grupo);
    mmLog->setReadOnly(true);
    dentro->addWidget(mmLog);
    layout->addWidget(grupo, 1);
    auto *baixo = new QHBoxLayout;
    baixo->addStretch();
    auto *btImprimirLog = arqforum_Botao(QStringLiteral("Imprimir"), 32, pagina);
    auto *btReenvio = new QPushButton(QStringLiteral("Reenvio de Lote"), pagina);
    auto *btFechar = arqforum_Botao(QStringLiteral("Fechar"), 24, pagina);
    auto *btVoltar = new QPushButton(QStringLiteral("Voltar"), pagina);
    for (QPushButton *botao : {btImprimirLog, btReenvio, btFechar, btVoltar})
        baixo->addWidget(botao);
    layout->addLayout(baixo);
    connect(btImprimirLog, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            // Splits the text at the same line break Importar joined it with, so the report gets
            // back the log's lines.
            TRelLogArquivoForum relatorio(mmLog->toPlainText().split(QLatin1Char('\n')));
            JanelasImpressao()->Visualizar(relatorio.PrepararPaginas());
        }, Titulo);
    });
    // Marking the radio button is enough to change page, because its toggled handler calls
    // MostrarPagina. It does fire: this page is reached from the return page, where another button
    // is marked.
    connect(btReenvio, &QPushButton::clicked, this, [this] { rbReenvio->setChecked(true); });
    // The return button is still marked, so MostrarPagina leads back to that page with its text
    // cleared.
    connect(btVoltar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { MostrarPagina(); }, Titulo); });
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    return pagina;
}

// Brings the window in line with the marked radio button. The return page goes back to offering
// the import instead of the log; sending and sending again share page 0 and differ in the list
// CarregarLotes reads.
void TfrmArquivoForum::MostrarPagina()
{
    if (rbRetorno->isChecked()) {
        pgPaginas->setCurrentIndex(1);
        btImportar->setVisible(true);
        btLogSistema->setVisible(false);
        mmRetorno->clear();
        return;
    }
    pgPaginas->setCurrentIndex(0);
    CarregarLotes();
}

void TfrmArquivoForum::CarregarLotes()
{
    // Clearing the combo and adding its first item both change the current index, and each change
    // would load debts in the middle of the refill. With the signals blocked, the call at the end
    // loads them once, for the first batch listed.
    const QSignalBlocker bloqueio(cbLote);
    cbLote->clear();
    TConsulta lotes(AliasPadrao);
    lotes.Preparar(rbReenvio->isChecked() ? TEstadoArquivoForum::SQLListaReenvio() : TEstadoArquivoForum::SQLListaEnvio());
    lotes.Executar();
    while (lotes.Proximo()) {
        QString texto = QString::number(lotes.Valor(0).toInt());
        // A batch without a date shows its number alone.
        if (!lotes.Valor(1).isNull())
            texto += QStringLiteral(" - ") + lotes.Valor(1).toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
        // The number travels as the item's data, so LoteEscolhido has no need to take the text
        // apart.
        cbLote->addItem(texto, lotes.Valor(0).toInt());
    }
    CarregarDividas();
}

int TfrmArquivoForum::LoteEscolhido() const
{
    // An empty combo has no data, which toInt turns into 0. Gerar stops at that value, while
    // CarregarDividas still runs its query with it.
    return cbLote->currentData().toInt();
}

// Rebuilds the list from scratch, because a change of flags can change the query's text and not
// just its parameter.
void TfrmArquivoForum::CarregarDividas()
{
    FDividas->Fechar();
    FDividas->DefinirSQL(Estado.SQLDividasLote());
    FDividas->DefinirParametro(QStringLiteral("LOTE"), LoteEscolhido());
    FDividas->Abrir();
    // Applied after each opening. Hiding concerns the view alone: the row colours still read
    // STATUS from the model.
    grDividas->setColumnHidden(FDividas->IndiceCampo(QStringLiteral("STATUS")), true);
    lbTotal->setText(QStringLiteral("Total de registros -> %1").arg(FDividas->Quantidade()));
}

void TfrmArquivoForum::Gerar()
{
    const int lote = LoteEscolhido();
    if (lote <= 0)
        return;
    // Taken from the radio button at this point, since both paths below read the flag from Estado.
    Estado.Reenvio = rbReenvio->isChecked();
    QString mensagem;
    if (Estado.ClienteRJ) {
        mensagem = TArquivoForumRJ::EnviarLote(lote, edPasta->text(), Estado, Info.Codigo_Usuario, FProgresso.get())
                       .Mensagem;
    } else {
        // Comes before the file is generated, so an exception thrown here stops the action with
        // nothing written by GeraArquivo.
        TArquivoForumRJ::ConferirDireito();
        TOpcoesArquivoForum opcoes;
        opcoes.Lote = lote;
        opcoes.Pasta = edPasta->text();
        opcoes.Reenvio = Estado.Reenvio;
        // Filled by position in the order paid, cancelled, in agreement. All three are bool, so
        // swapping two would still compile.
        opcoes.Mover = {Estado.Quitado, Estado.Cancelado, Estado.EmAcordo};
        opcoes.Usuario = Info.Codigo_Usuario;
        const TResultadoArquivoForum resultado = TArquivoForum::GeraArquivo(opcoes, FProgresso.get());
        // What was moved out of the batch, when there is such a message, comes before the success
        // text with a blank line between them.
        mensagem = resultado.Movidas.Mensagem.isEmpty() ? TArquivoForum::Sucesso
                                                        : resultado.Movidas.Mensagem + QStringLiteral("\n\n")
                                                              + TArquivoForum::Sucesso;
    }
    Dialogos().Mensagem(QStringLiteral("Aviso"), mensagem, IDialogos::TIcone::Informacao);
    // Reads the batches again after the generation; the choice returns to the first of the list.
    CarregarLotes();
}

void TfrmArquivoForum::AbrirRetorno(const QString &arquivo)
{
    // The file is shown as the import reads it.
    QString texto;
    // The read comes before any change to the window, so a failure leaves the previous file, its
    // name and its text as they were. The error is thrown again as ERecusa to give it its own
    // heading.
    try {
        texto = TRetornoForum::LerArquivo(arquivo);
    } catch (const EKoltErro &erro) {
        throw ERecusa(QStringLiteral("Atenção!!!"), erro.Mensagem());
    }
    // Shown already normalised, since the ClienteRJ import works on the text in the box.
    if (Estado.ClienteRJ)
        texto = TArquivoForumRJ::normaliza(texto);
    FArquivoRetorno = arquivo;
    lbArquivo->setText(QFileInfo(arquivo).fileName());
    mmRetorno->setPlainText(texto);
    btImportar->setEnabled(true);
}

void TfrmArquivoForum::Importar()
{
    // The path is set by a successful AbrirRetorno, so there is nothing to import before that.
    if (FArquivoRetorno.isEmpty())
        return;
    pbProgresso->setVisible(true);
    QStringList log;
    QString mensagem;
    int lote = 0;
    int gravadas = 0;
    QList<TRecusaLote> recusas;
    // The two paths read from different places: this one takes the lines shown in mmRetorno, the
    // other opens FArquivoRetorno again by its path. Refusals per batch come from the second path
    // only, so the list stays empty here.
    if (Estado.ClienteRJ) {
        const TResultadoRetornoRJ resultado =
            TArquivoForumRJ::ImportaArquivoRJ(mmRetorno->toPlainText().split(QLatin1Char('\n')), FProgresso.get());
        log = resultado.Log;
        mensagem = resultado.Mensagem;
        lote = resultado.Lote;
        gravadas = resultado.Gravadas;
    } else {
        const TResultadoRetorno resultado = TRetornoForum::Importar(FArquivoRetorno, FProgresso.get());
        log = resultado.Log;
        mensagem = resultado.Mensagem;
        lote = resultado.Lote;
        gravadas = resultado.Gravadas;
        recusas = resultado.Recusas;
    }
    pbProgresso->setVisible(false);
    mmLog->setPlainText(log.join(QLatin1Char('\n')));
    // With no record saved the message carries the warning icon, whatever its text says.
    Dialogos().Mensagem(QStringLiteral("Aviso"), mensagem,
                        gravadas > 0 ? IDialogos::TIcone::Informacao : IDialogos::TIcone::Aviso);
    if (!recusas.isEmpty())
        Dialogos().MostrarRecusas(recusas, QStringLiteral("Importação do retorno do fórum"));
    // The import gives way to the log button, so a second click cannot import the same file again.
    // MostrarPagina makes the button visible once more and AbrirRetorno enables it.
    btImportar->setEnabled(false);
    btImportar->setVisible(false);
    btLogSistema->setVisible(true);
    // The result's batch number decides this step: with 0 TfrmVarasArquivo is not opened. It comes
    // last, after the messages and the change of buttons.
    if (lote > 0)
        TfrmVarasArquivo::Executar(this, lote);
}
