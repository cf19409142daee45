/*
 * Shows a clerk the intermediate petitions of one execution, or of one attorney and status, and
 * lets them draft, finalize, reopen, delete, send and look into them. A Filtrar overload stores
 * the filter and calls Atualizar, which reads the rows into FLinhas and has Preencher build the
 * grid from them. Row n of the model stands for entry n of FLinhas, and the actions find their
 * petitions by that match. Each action works on the ticked rows or the current one, hands the
 * change to TListaPeticoes and reads the list again. A derived window narrows the same list to
 * petitions left in sending.
 */
#include "frmPeticionamentoIntermediario.h"

#include "AberturaProcessosExecucao.h"
#include "AcaoJanela.h"
#include "AcoesIntimacoes.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "DocumentosIntimacao.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesTexto.h"
#include "ConjuntoDados.h"
#include "ControleProgressoJanela.h"
#include "CoresLegenda.h"
#include "CheckColuna.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "JanelaEmbutida.h"
#include "LayoutGrade.h"
#include "ProcessoExecucao.h"
#include "PartesProcesso.h"
#include "PeticionamentoIntermediario.h"
#include "PortalTribunal.h"
#include "ServicosPeticionamento.h"
#include "dmExecucaoPrazo.h"
#include "frmConsultaProcessoESAJ.h"
#include "frmIntimacoesPrazo.h"
#include "frmNovoPeticionamentoIntermediario.h"
#include "frmTimelineExecucao.h"
#include "frmVisualizarPDF.h"

#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace frmpeticionamentointermediario {

// Open, sent and finalized have their own text; any other status falls to the default and reads as
// still in sending. CaixaEnvio below splits the values the same way, so a new status needs a case
// in both or its text and colour will disagree.
QString TextoEnvio(int status)
{
    switch (status) {
    case StatusPeticao::Aberto:
        return QStringLiteral("Aberto");
    case StatusPeticao::Enviado:
        return QStringLiteral("Enviado");
    case StatusPeticao::Finalizado:
        return QStringLiteral("Finalizado");
    default:
        return QStringLiteral("Em envio - verificar no TJ");
    }
}

// The legend's square of a send status.
QString CaixaEnvio(int status)
{
    switch (status) {
    case StatusPeticao::Aberto:
        return QStringLiteral("shpEmAberto");
    case StatusPeticao::Enviado:
        return QStringLiteral("shpEnviado");
    case StatusPeticao::Finalizado:
        return QStringLiteral("shpFinalizado");
    default:
        return QStringLiteral("shpEmEnvio");
    }
}

// The legend squares and Preencher both read the colours under this one section; with two
// different names a colour changed in the legend would not reach the rows.
const QString secaoCores = QStringLiteral("CORESPETINTER");

// EnvioDireto has no case here and so reads "Não", which agrees with Editar, where that origin is
// refused as not being a draft.
QString TextoRascunho(int rascunho)
{
    switch (rascunho) {
    case OrigemPeticao::Rascunho:
        return QStringLiteral("Sim");
    case OrigemPeticao::RascunhoIntimacao:
        return QStringLiteral("Sim (Intimação)");
    case OrigemPeticao::Avulsa:
        return QStringLiteral("Petição Avulsa");
    default:
        return QStringLiteral("Não");
    }
}

// 1 gives "Sobrestamento", 2 gives "Extinção", and any other number leaves the cell blank.
QString TextoPedido(int pedido)
{
    return pedido == 1 ? QStringLiteral("Sobrestamento") : pedido == 2 ? QStringLiteral("Extinção") : QString();
}

// The refused petitions in the alert window (cdsLog).
void MostrarErros(const QList<TErroPeticao> &erros)
{
    // A sending without refusals opens no window, so the caller can pass its result on without
    // testing it.
    if (erros.isEmpty())
        return;
    // The dataset lives only for this call: its fields are declared first, CriarDados then makes
    // it ready for rows, and each refusal becomes one Adicionar and Gravar pair.
    TConjuntoDados cdsLog(QStringLiteral("cdsLog"));
    cdsLog.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID Peticionamento")));
    cdsLog.AdicionarCampo(
        NovoCampo(QStringLiteral("PR_EXECUCAO"), QMetaType::QString, QStringLiteral("Número de Processo"), true, 30));
    cdsLog.AdicionarCampo(NovoCampo(QStringLiteral("LOG"), QMetaType::QString, QStringLiteral("Motivo"), true, 255));
    cdsLog.CriarDados();
    for (const TErroPeticao &erro : erros) {
        cdsLog.Adicionar();
        cdsLog.DefinirValor(QStringLiteral("ID"), erro.Id);
        // Both texts are cut to the widths declared above, 30 and 255. A reason of 300 characters
        // therefore keeps its first 255; a wider field needs its cut changed along with it.
        cdsLog.DefinirValor(QStringLiteral("PR_EXECUCAO"), PortalTribunal::CNJFormatado(erro.Processo).left(30));
        cdsLog.DefinirValor(QStringLiteral("LOG"), erro.Motivo.left(255));
        cdsLog.Gravar();
    }
    Dialogos().FormAlertaGrid(cdsLog, QStringLiteral("Petições com erro de envio"), QString(), QStringLiteral("ID"), {},
                              QString(), 50);
}

// The list's columns, in their order; those after "Rascunho" but the
// request start hidden, for the clerk to show.
const QStringList colunas = {QStringLiteral("Selecionar"),
                             QStringLiteral("ID do Peticionamento"),
                             QStringLiteral("Situação de Envio"),
                             QStringLiteral("Petição"),
                             QStringLiteral("Tipo de Apensamento"),
                             QStringLiteral("Número Processo"),
                             QStringLiteral("Número Processo Mestre"),
                             QStringLiteral("Processo CNJ"),
                             QStringLiteral("Data"),
                             QStringLiteral("Rascunho"),
                             QStringLiteral("Número do Protocolo"),
                             QStringLiteral("Procurador"),
                             QStringLiteral("Usuário"),
                             QStringLiteral("Intimação atribuída à"),
                             QStringLiteral("Tipo de Petição"),
                             QStringLiteral("Valor Ajuizado"),
                             QStringLiteral("Contribuinte"),
                             QStringLiteral("St. Dívidas"),
                             QStringLiteral("Tipo de Pedido")};
// The titles must repeat those in the list above letter for letter, because the constructor finds
// each column by its title. "Tipo de Pedido" is left out on purpose of the rule above and starts
// visible.
const QStringList colunasOcultas = {QStringLiteral("Número do Protocolo"), QStringLiteral("Procurador"),
                                    QStringLiteral("Usuário"),             QStringLiteral("Intimação atribuída à"),
                                    QStringLiteral("Tipo de Petição"),     QStringLiteral("Valor Ajuizado"),
                                    QStringLiteral("Contribuinte"),        QStringLiteral("St. Dívidas")};

// The grid's layout, kept per user beside the program's other layouts.
QString ArquivoLayout()
{
    return QFileInfo(ArquivoLayoutGrades()).dir().filePath(QStringLiteral("petinterg.ini"));
}
const QString secaoLayout = QStringLiteral("grdPeticoes");

} // namespace frmpeticionamentointermediario

// Builds and connects the window but reads no petitions: the list stays empty until one of the
// Filtrar overloads runs, which is why Peticionar and the Create methods call one before showing
// anything.
TfrmPeticionamentoIntermediario::TfrmPeticionamentoIntermediario(QWidget *pai)
    : TF_Padrao(QStringLiteral("Peticionamentos Intermediários"), pai)
    , FIDProcurador(IDProcuradorLogado())
{
    // The right to delete other attorneys' petitions is looked up once, and only with an attorney
    // logged in. Only the value 1 grants it; a null column converts to 0 and does not.
    if (FIDProcurador > 0)
        FAcessoExclusao = ValorUnicoSQL(AliasPadrao,
                                        QStringLiteral("select ADM_PET_EXCLUSAO from KOLT_PROCURADORES "
                                                       "where ID_PROCURADOR = :ID"),
                                        {{QStringLiteral("ID"), FIDProcurador}})
                              .toInt()
                          == 1;
    auto *layout = new QVBoxLayout(this);
    grdPeticoes = new TGradeKolt(this);
    grdPeticoes->setObjectName(QStringLiteral("grdPeticoes"));
    FModelo = new QStandardItemModel(0, int(frmpeticionamentointermediario::colunas.size()), this);
    FModelo->setHorizontalHeaderLabels(frmpeticionamentointermediario::colunas);
    grdPeticoes->setModel(FModelo);
    // The default hidden columns are set before CarregarLayout is called further down, so the
    // stored layout is applied over them and not the other way round.
    for (const QString &coluna : frmpeticionamentointermediario::colunasOcultas)
        grdPeticoes->setColumnHidden(grdPeticoes->IndiceColuna(coluna), true);
    // The kind of attachment and the number in bold, red for a process
    // attached to a master, green for a master.
    const TGradeKolt::TRegraCelula apensamento = [this](int linha) {
        TEstiloCelula estilo;
        // The row is used as an index into FLinhas, so it is checked first. A row outside the list
        // counts as type 2, which gets the plain style, as does any type other than 0 and 1.
        const int tipo = linha >= 0 && linha < FLinhas.size() ? FLinhas.at(linha).TipoApensamento : 2;
        if (tipo == 0 || tipo == 1) {
            estilo.Negrito = true;
            estilo.Texto = tipo == 0 ? QColor(Qt::red) : QColor(Qt::darkGreen);
        }
        return estilo;
    };
    grdPeticoes->DefinirRegraCelula(QStringLiteral("Tipo de Apensamento"), apensamento);
    grdPeticoes->DefinirRegraCelula(QStringLiteral("Número Processo"), apensamento);
    DefinirCaixaSelecao(grdPeticoes, QStringLiteral("Selecionar"));
    grdPeticoes->CarregarLayout(frmpeticionamentointermediario::ArquivoLayout(),
                                frmpeticionamentointermediario::secaoLayout);
    // Follows the ticks the user sets. Cells filled before they join the model raise no
    // itemChanged, so Preencher has to refresh the count itself after a rebuild.
    connect(FModelo, &QStandardItemModel::itemChanged, this, [this] { AtualizarSelecao(); });
    pcPaginas = new QTabWidget(this);
    pcPaginas->addTab(grdPeticoes, QStringLiteral("Peticionamentos"));
    auto *arquivos = new QWidget(pcPaginas);
    auto *layoutArquivos = new QVBoxLayout(arquivos);
    lblArquivos = new QLabel(arquivos);
    lblArquivos->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding: 4px; }"));
    layoutArquivos->addWidget(lblArquivos);
    // The panel keeps this layout for the window's whole life. MudarPagina empties the panel of
    // widgets only and then adds the new viewer to the same layout.
    pnlArquivos = new QWidget(arquivos);
    (new QVBoxLayout(pnlArquivos))->setContentsMargins(0, 0, 0, 0);
    layoutArquivos->addWidget(pnlArquivos, 1);
    pcPaginas->addTab(arquivos, QStringLiteral("Arquivos do Peticionamento"));
    pcPaginas->addTab(new QWidget(pcPaginas), QStringLiteral("Arquivos do Processo"));
    // Connected once all the pages are in place, because adding the first page to an empty
    // QTabWidget already makes it current and would call the handler during construction. The
    // second and third pages start without content and are filled when they are opened.
    connect(pcPaginas, &QTabWidget::currentChanged, this,
            [this](int pagina) { ExecutarAcao(this, [this, pagina] { MudarPagina(pagina); }); });
    layout->addWidget(pcPaginas);
    auto *legenda = new QHBoxLayout;
    chkAberto = new QCheckBox(QStringLiteral("Aberto"), this);
    chkFinalizado = new QCheckBox(QStringLiteral("Finalizado"), this);
    chkEnviado = new QCheckBox(QStringLiteral("Enviado"), this);
    chkErro = new QCheckBox(QStringLiteral("Erro ao enviar"), this);
    // The order matters beyond the screen: FQuadros receives the squares in this sequence, and the
    // window for sending errors hides entries 0 to 2 by position, counting on the one for EmEnvio
    // being last.
    const QList<QPair<QCheckBox *, int>> caixas = {{chkAberto, StatusPeticao::Aberto},
                                                   {chkFinalizado, StatusPeticao::Finalizado},
                                                   {chkEnviado, StatusPeticao::Enviado},
                                                   {chkErro, StatusPeticao::EmEnvio}};
    for (const auto &[caixa, status] : caixas) {
        caixa->setChecked(true);
        // A changed colour only needs the rows painted again, so the callback is Preencher and not
        // Atualizar. The rebuild makes new cells, so ticks already set are lost.
        QWidget *quadro = LegendaCores(this, frmpeticionamentointermediario::secaoCores,
                                       {{frmpeticionamentointermediario::CaixaEnvio(status), QString()}},
                                       [this] { Preencher(); });
        FQuadros.append(quadro);
        legenda->addWidget(quadro);
        legenda->addWidget(caixa);
        // The clicked signal comes from the user alone, not from setChecked. Filtrar can thus set
        // four boxes in a row and still query once, through its own call to Atualizar; with
        // toggled, each changed box would start a query.
        connect(caixa, &QCheckBox::clicked, this, [this] { ExecutarAcao(this, [this] { Atualizar(); }); });
    }
    lblSelecionadas = new QLabel(QStringLiteral(" Nenhuma petição selecionada"), this);
    legenda->addStretch();
    legenda->addWidget(lblSelecionadas);
    layout->addLayout(legenda);
    auto *botoes = new QHBoxLayout;
    btnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btnEditar = new QPushButton(QStringLiteral("&Editar"), this);
    btnFinalizar = new QPushButton(QStringLiteral("Fina&lizar"), this);
    btnReabrir = new QPushButton(QStringLiteral("Re&abrir"), this);
    btnExcluir = new QPushButton(QStringLiteral("E&xcluir"), this);
    btnEnviar = new QPushButton(QStringLiteral("&Peticionar Eletronicamente"), this);
    btnLembretes = new QPushButton(QStringLiteral("Le&mbretes"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnConsultar = new QPushButton(QStringLiteral("&Consultar"), this);
    btnConsultar->setMenu(
        MenuConsultarProcesso(btnConsultar, this, [this] { ConsultarExecucao(); }, [this] { ConsultarESAJ(); }));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *botao :
         {btnNovo, btnEditar, btnFinalizar, btnReabrir, btnEnviar, btnExcluir, btnLembretes, btnImprimir, btnConsultar})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    // Makes the click handler for the seven buttons that act on petitions, so that they all run
    // through ExecutarAcao and FLote. The method pointer is captured by value because the click
    // comes long after this constructor has returned. Printing and the two consultations do not
    // pass through FLote.
    const auto acao = [this](void (TfrmPeticionamentoIntermediario::*passo)()) {
        return [this, passo] { ExecutarAcao(this, [this, passo] { FLote.Executar([this, passo] { (this->*passo)(); }); }); };
    };
    connect(btnNovo, &QPushButton::clicked, this, acao(&TfrmPeticionamentoIntermediario::Novo));
    connect(btnEditar, &QPushButton::clicked, this, acao(&TfrmPeticionamentoIntermediario::Editar));
    connect(btnFinalizar, &QPushButton::clicked, this, acao(&TfrmPeticionamentoIntermediario::Finalizar));
    connect(btnReabrir, &QPushButton::clicked, this, acao(&TfrmPeticionamentoIntermediario::Reabrir));
    connect(btnExcluir, &QPushButton::clicked, this, acao(&TfrmPeticionamentoIntermediario::Excluir));
    connect(btnEnviar, &QPushButton::clicked, this, acao(&TfrmPeticionamentoIntermediario::Enviar));
    connect(btnLembretes, &QPushButton::clicked, this, acao(&TfrmPeticionamentoIntermediario::Lembretes));
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            if (!FLinhas.isEmpty())
                PrintCxGrid(*grdPeticoes,
                            QStringLiteral("Petições intermediárias do processo de execução ") + FNumeroProcesso,
                            QString(), true, 0, 1);
        });
    });
    // Has to come after setModel, which gives the view a new selection model; a connection made
    // earlier would stay on the old one and the send button would no longer follow the current
    // row.
    connect(grdPeticoes->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { AtualizarBotaoEnvio(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 480);
}

// The layout goes to the same file and section the constructor loads from, and it is written
// before the base class carries on with the close.
void TfrmPeticionamentoIntermediario::FormClose(TCloseAction &acao)
{
    ExecutarAcao(this, [this] {
        grdPeticoes->SalvarLayout(frmpeticionamentointermediario::ArquivoLayout(),
                                  frmpeticionamentointermediario::secaoLayout);
    });
    TF_Padrao::FormClose(acao);
}

// Shows the list of one execution as a modal dialog and returns when it closes. The dialog lives
// on the stack and owns the list, so both are gone on return and no pointer to the list may be
// kept.
void TfrmPeticionamentoIntermediario::Peticionar(int AIDExecucao, const QString &ANumProcesso, QWidget *pai)
{
    QDialog dialogo(pai);
    dialogo.setWindowTitle(QStringLiteral("Peticionamentos Intermediários"));
    auto *layout = new QVBoxLayout(&dialogo);
    auto *lista = new TfrmPeticionamentoIntermediario(&dialogo);
    layout->addWidget(lista);
    // The button is already connected to the list's own close, which would shut the embedded
    // widget and leave the dialog open around it; this second connection ends the dialog as well.
    connect(lista->btnFechar, &QPushButton::clicked, &dialogo, &QDialog::accept);
    lista->btnConsultar->hide();
    lista->btnConsultar->setEnabled(false);
    lista->Filtrar(AIDExecucao, ANumProcesso);
    dialogo.exec();
}

// Embeds the list by status and attorney. The other Create differs only in its last parameter: a
// number selects this one, a process number as text selects the one for an execution.
TfrmPeticionamentoIntermediario *TfrmPeticionamentoIntermediario::Create(QWidget *painel, int AStatus,
                                                                         int AIDProcurador)
{
    auto *janela = new TfrmPeticionamentoIntermediario(painel);
    EmbutirJanela(janela, painel);
    janela->Filtrar(AStatus, AIDProcurador);
    janela->show();
    return janela;
}

// The list of one execution inside another window's panel. It has no close button and no tabs, so
// just the page of petitions is offered there. The caller gets the window already filtered and
// shown.
TfrmPeticionamentoIntermediario *TfrmPeticionamentoIntermediario::Create(QWidget *painel, int AIDExecucao,
                                                                         const QString &ANumProcesso)
{
    auto *janela = new TfrmPeticionamentoIntermediario(painel);
    EmbutirJanela(janela, painel);
    janela->btnFechar->hide();
    janela->pcPaginas->tabBar()->hide();
    janela->Filtrar(AIDExecucao, ANumProcesso);
    janela->show();
    return janela;
}

// Ticks the box of the given status and clears the others: with Finalizado, only chkFinalizado
// stays on and Atualizar asks for that status alone. The box for sending errors is locked, so the
// user cannot change that part of the filter. Clearing FIDExecucao also makes Preencher disable
// btnNovo, since there is no single process to petition for.
void TfrmPeticionamentoIntermediario::Filtrar(int AStatus, int AIDProcurador)
{
    const QList<QPair<QCheckBox *, int>> caixas = {{chkAberto, StatusPeticao::Aberto},
                                                   {chkFinalizado, StatusPeticao::Finalizado},
                                                   {chkEnviado, StatusPeticao::Enviado},
                                                   {chkErro, StatusPeticao::EmEnvio}};
    for (const auto &[caixa, status] : caixas)
        caixa->setChecked(status == AStatus);
    chkErro->setEnabled(false);
    FIDExecucao = 0;
    FProcuradorFiltro = AIDProcurador;
    Atualizar();
}

// Lists one execution for whichever attorney, with the attorney filter back at 0. The status boxes
// are left as they stand, which on a new window means all four ticked. The number is kept for the
// printed title and for Novo.
void TfrmPeticionamentoIntermediario::Filtrar(int AIDExecucao, const QString &ANumProcesso)
{
    FIDExecucao = AIDExecucao;
    FNumeroProcesso = ANumProcesso;
    FProcuradorFiltro = 0;
    Atualizar();
}

void TfrmPeticionamentoIntermediario::Atualizar()
{
    QList<int> status;
    if (chkAberto->isChecked())
        status << StatusPeticao::Aberto;
    if (chkFinalizado->isChecked())
        status << StatusPeticao::Finalizado;
    if (chkEnviado->isChecked())
        status << StatusPeticao::Enviado;
    if (chkErro->isChecked())
        status << StatusPeticao::EmEnvio;
    // This replaces what the boxes gave instead of adding to it, so the window for sending errors
    // reads EmEnvio alone whatever state its boxes are in.
    if (SomenteErroEnvio())
        status = {StatusPeticao::EmEnvio};
    // Replaces the whole list, so a pointer obtained from LinhaAtual before this line must not be
    // used after it. Callers that still need something of the old row copy it first, as
    // AtualizarMantendoLinha does with the petition's number.
    FLinhas = LerPeticoes(FIDExecucao, FProcuradorFiltro, status);
    Preencher();
}

// Rebuilds the grid from FLinhas without querying. Rows are appended in the order of FLinhas and
// must stay so, because Marcadas, LinhaAtual and the colour rule use a model row as an index into
// it. Sorting the model itself would make actions hit the wrong petition.
void TfrmPeticionamentoIntermediario::Preencher()
{
    using namespace frmpeticionamentointermediario;
    // Only the rows are removed: clear() on the model would also drop the column headers. The
    // current cell may move meanwhile, with FLinhas already new, so AtualizarBotaoEnvio checks its
    // range and runs once more at the end.
    FModelo->removeRows(0, FModelo->rowCount());
    const TCoresLegenda cores(secaoCores);
    for (const TLinhaPeticao &linha : FLinhas) {
        QList<QStandardItem *> celulas;
        auto *selecao = new QStandardItem;
        selecao->setCheckable(true);
        selecao->setCheckState(Qt::Unchecked);
        // In the ordinary list a petition in sending cannot be ticked, which keeps it out of the
        // batch actions; it can still be acted on as the current row. Where SomenteErroEnvio is
        // true, every row can be ticked.
        selecao->setEnabled(SomenteErroEnvio() || linha.StEnvio != StatusPeticao::EmEnvio);
        auto *status = new QStandardItem(TextoStatusDividas(linha.StExecucao));
        status->setToolTip(status->text());
        // The cells must follow the order of the titles in colunas, 19 of each. Columns 0 and 1
        // are also used by number elsewhere, for the tick and for restoring the current row. A
        // missing amount leaves its cell blank, while an amount of zero is still written.
        celulas << selecao << new QStandardItem(QString::number(linha.IdPeticionamento))
                << new QStandardItem(TextoEnvio(linha.StEnvio))
                << new QStandardItem(linha.Peticao == 2 ? QStringLiteral("Intermediária de pedidos diversos")
                                                        : QStringLiteral("Intermediária"))
                << new QStandardItem(TextoApensamento(linha.TipoApensamento)) << new QStandardItem(linha.Processo)
                << new QStandardItem(linha.ProcessoMestre)
                << new QStandardItem(linha.ProcessoCNJ.isEmpty() ? QString()
                                                                 : PortalTribunal::CNJFormatado(linha.ProcessoCNJ))
                << new QStandardItem(LocaleBrasil().toString(linha.Data, QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                << new QStandardItem(TextoRascunho(linha.Rascunho)) << new QStandardItem(linha.NrProtocolo)
                << new QStandardItem(linha.Procurador) << new QStandardItem(linha.Usuario)
                << new QStandardItem(linha.ProcuradorAtribuido) << new QStandardItem(linha.TipoDiversa)
                << new QStandardItem(linha.VlAjuizado ? NumeroEmTexto(*linha.VlAjuizado, 2) : QString())
                << new QStandardItem(linha.Contribuinte) << status << new QStandardItem(TextoPedido(linha.Pedido));
        for (QStandardItem *celula : celulas) {
            celula->setBackground(cores.Cor(CaixaEnvio(linha.StEnvio)));
            // Being editable and being checkable are separate flags in Qt, so the text is locked
            // while the tick in the first column goes on working.
            celula->setEditable(false);
        }
        FModelo->appendRow(celulas);
    }
    grdPeticoes->resizeColumnsToContents();
    // Deleting needs only a logged attorney, since the row's owner is examined later. A new
    // petition also needs the list to belong to one execution, so it is disabled in a list
    // filtered by status.
    btnExcluir->setEnabled(FIDProcurador > 0);
    btnNovo->setEnabled(FIDProcurador > 0 && FIDExecucao > 0);
    AtualizarSelecao();
    AtualizarBotaoEnvio();
}

// Returns copies in the order of FLinhas, not in the order the grid may show. Being copies, they
// remain usable after the list is read again.
QList<TLinhaPeticao> TfrmPeticionamentoIntermediario::Marcadas() const
{
    QList<TLinhaPeticao> linhas;
    for (int linha = 0; linha < FModelo->rowCount() && linha < FLinhas.size(); ++linha)
        if (FModelo->item(linha, 0)->checkState() == Qt::Checked)
            linhas.append(FLinhas.at(linha));
    return linhas;
}

// Ticks win over the current row: with three rows ticked and the cursor on a fourth, only the
// three are returned. The result is empty only when the list itself is. The methods that change a
// status call Marcadas instead, because they ask a different question for ticked rows.
QList<TLinhaPeticao> TfrmPeticionamentoIntermediario::Escolhidas() const
{
    QList<TLinhaPeticao> linhas = Marcadas();
    if (linhas.isEmpty() && LinhaAtual())
        linhas.append(*LinhaAtual());
    return linhas;
}

void TfrmPeticionamentoIntermediario::AtualizarSelecao()
{
    const qsizetype quantidade = Marcadas().size();
    lblSelecionadas->setText(quantidade == 0   ? QStringLiteral(" Nenhuma petição selecionada")
                             : quantidade == 1 ? QStringLiteral(" 1 petição selecionada")
                                               : QStringLiteral(" %1 petições selecionadas").arg(quantidade));
}

// With ticked rows, those that qualify after one question; otherwise the
// current row, refused with its own message when it does not qualify.
void TfrmPeticionamentoIntermediario::Finalizar()
{
    TListaPeticoes lista(FIDProcurador, FAcessoExclusao);
    const QList<TLinhaPeticao> marcadas = Marcadas();
    if (!marcadas.isEmpty()) {
        if (!Dialogos().Pergunta(QStringLiteral("Finalizar Petição"),
                                 QStringLiteral("Somente as petições selecionadas e abertas serão finalizadas!\r\n\r\n"
                                                "Deseja realmente continuar?")))
            return;
        TControleProgressoJanela progresso(this, windowTitle());
        // The ticked rows are handed over as they are, without sorting out the open ones here. The
        // batch has a progress window; the single petition below passes none.
        lista.MudarStatus(marcadas, StatusPeticao::Finalizado, &progresso);
    } else {
        const TLinhaPeticao *linha = LinhaAtual();
        if (!linha || linha->StEnvio != StatusPeticao::Aberto)
            throw ERecusa(QStringLiteral("Finalizar petição"),
                          QStringLiteral("Não há petição aberta selecionada para finalizar!"));
        if (!Dialogos().Pergunta(QStringLiteral("Finalizar Petição"),
                                 QStringLiteral("Deseja realmente finalizar a petição selecionada?")))
            return;
        lista.MudarStatus({*linha}, StatusPeticao::Finalizado, nullptr);
    }
    AtualizarMantendoLinha();
}

// Takes petitions back to open, in the same two ways as Finalizar: a batch after one question, or
// the current row checked here first.
void TfrmPeticionamentoIntermediario::Reabrir()
{
    TListaPeticoes lista(FIDProcurador, FAcessoExclusao);
    const QList<TLinhaPeticao> marcadas = Marcadas();
    if (!marcadas.isEmpty()) {
        if (!Dialogos().Pergunta(QStringLiteral("Reabrir Petição"),
                                 QStringLiteral("Somente as petições finalizadas selecionadas serão reabertas!\r\n\r\n"
                                                "Deseja realmente continuar?")))
            return;
        TControleProgressoJanela progresso(this, windowTitle());
        lista.MudarStatus(marcadas, StatusPeticao::Aberto, &progresso);
    } else {
        const TLinhaPeticao *linha = LinhaAtual();
        // A current row in sending is accepted as well as a finalized one, which gives a petition
        // whose sending did not complete a way back to open. An open or sent petition is refused.
        if (!linha || (linha->StEnvio != StatusPeticao::Finalizado && linha->StEnvio != StatusPeticao::EmEnvio))
            throw ERecusa(QStringLiteral("Reabrir Petição"),
                          QStringLiteral("Não há petição finalizada ou com erro de envio selecionada para reabrir!"));
        if (!Dialogos().Pergunta(QStringLiteral("Reabrir Petição"),
                                 QStringLiteral("Deseja realmente reabrir a petição selecionada?")))
            return;
        lista.MudarStatus({*linha}, StatusPeticao::Aberto, nullptr);
    }
    AtualizarMantendoLinha();
}

// The confirmations wait TEMPPERG seconds before "Sim" can be pressed. A
// current row left in sending is confirmed and then stays.
void TfrmPeticionamentoIntermediario::Excluir()
{
    TListaPeticoes lista(FIDProcurador, FAcessoExclusao);
    const int segundos = TParametrosPeticionamento::Ler().TempoPergunta;
    const auto confirmar = [segundos](const QString &texto) {
        return Dialogos().MessageTimer(texto, QStringLiteral("Excluir Petição"), IDialogos::TTipoMensagem::Confirmacao,
                                       IDialogos::btnSim | IDialogos::btnNao, segundos)
               == IDialogos::mrSim;
    };
    const QList<TLinhaPeticao> marcadas = Marcadas();
    if (!marcadas.isEmpty()) {
        if (!confirmar(lista.ConfirmacaoExclusao()))
            return;
        TControleProgressoJanela progresso(this, windowTitle());
        lista.Excluir(marcadas, &progresso);
    } else {
        const TLinhaPeticao *linha = LinhaAtual();
        // Leaves out only sent petitions among the known statuses; an empty list, where LinhaAtual
        // gives null, gets the same refusal.
        if (!linha
            || (linha->StEnvio != StatusPeticao::Aberto && linha->StEnvio != StatusPeticao::Finalizado
                && linha->StEnvio != StatusPeticao::EmEnvio))
            throw ERecusa(QStringLiteral("Excluir Petição"),
                          QStringLiteral("Não há petição aberta selecionada para excluir!"));
        // Checked before the timed question, so nobody waits for a confirmation that would then be
        // refused. Without the right, attorney 7 may delete a petition of attorney 7 but not one
        // of attorney 9. For ticked rows the attorney and the right go to TListaPeticoes through
        // its constructor.
        if (!FAcessoExclusao && linha->IdProcurador != FIDProcurador)
            throw ERecusa(QStringLiteral("Excluir Petição"),
                          QStringLiteral("Procurador logado não tem acesso para excluir petições de outros "
                                         "procuradores!"));
        if (!confirmar(QStringLiteral("Deseja realmente excluir a petição selecionada?")))
            return;
        lista.Excluir({*linha}, nullptr);
    }
    AtualizarMantendoLinha();
}

// The list again, on the petition that was current when it is still there.
void TfrmPeticionamentoIntermediario::AtualizarMantendoLinha()
{
    // The number is copied out because Atualizar replaces the list this pointer looks into. If the
    // petition has left the list, for example finalized while that status is unticked, no row
    // matches and the current cell is not set here.
    const TLinhaPeticao *atual = LinhaAtual();
    const int id = atual ? atual->IdPeticionamento : 0;
    Atualizar();
    // On the petition's number: the tick of a row left in sending cannot
    // be the current cell.
    for (int linha = 0; linha < FLinhas.size(); ++linha)
        if (FLinhas.at(linha).IdPeticionamento == id) {
            grdPeticoes->setCurrentIndex(grdPeticoes->IndiceNaGrade(FModelo->index(linha, 1)));
            break;
        }
}

// Either adds a protocol number or opens the petition in its editor. The protocol is offered only
// for exactly one chosen petition; answering no goes on to the checks for editing, while answering
// yes ends here even if the number is then not entered.
void TfrmPeticionamentoIntermediario::Editar()
{
    const QList<TLinhaPeticao> linhas = Escolhidas();
    if (linhas.size() == 1 && TListaPeticoes::OferecerProtocolo(linhas.first())
        && Dialogos().Pergunta(QStringLiteral("Adicionar Protocolo"),
                               QStringLiteral("Deseja adicionar um número de protocolo para o peticionamento "
                                              "selecionado?"))) {
        QString numero;
        if (Dialogos().EntrarTexto(QStringLiteral("Protocolo"), QStringLiteral("Número do Protocolo:"), numero))
            TListaPeticoes::AdicionarProtocolo(linhas.first().IdPeticionamento, numero);
        Atualizar();
        return;
    }
    // The reasons are gathered so that one refusal can show them all: a finalized petition of
    // origin EnvioDireto gives two lines. With several rows ticked, only the first in list order
    // is examined and edited.
    QStringList motivos;
    if (linhas.isEmpty())
        motivos.append(QStringLiteral("Não há peticionamento selecionado para editar!"));
    else if (linhas.first().StEnvio == StatusPeticao::Enviado || linhas.first().StEnvio == StatusPeticao::Finalizado)
        motivos.append(QStringLiteral("Peticionamento selecionado já foi finalizado ou enviado!"));
    if (!linhas.isEmpty() && linhas.first().Rascunho == OrigemPeticao::EnvioDireto)
        motivos.append(QStringLiteral("Peticionamento não é um rascunho, portanto não pode ser editado!"));
    if (!motivos.isEmpty())
        throw ERecusa(QStringLiteral("Editar Peticionamento"), motivos.join(QStringLiteral("\r\n")));
    // Refers to the local copy and not to FLinhas, so it stays valid while the editor is open and
    // through the refresh that follows.
    const TLinhaPeticao &linha = linhas.first();
    TfrmNovoPeticionamentoIntermediario::EditarPeticao(linha.IdPeticionamento, linha.IdExecucao, linha.IdProcurador,
                                                       linha.ProcessoCNJ, linha.Rascunho, this);
    Atualizar();
}

// The grid's index is translated to the model's row before it is used on FLinhas. With no current
// cell the first petition is taken, so null means an empty list. The pointer looks into FLinhas
// and lasts only until the next Atualizar.
const TLinhaPeticao *TfrmPeticionamentoIntermediario::LinhaAtual() const
{
    const int atual = grdPeticoes->IndiceOrigem(grdPeticoes->currentIndex()).row();
    if (atual < 0 || atual >= FLinhas.size())
        return FLinhas.isEmpty() ? nullptr : &FLinhas.first();
    return &FLinhas.at(atual);
}

// The other pages only for a petition of an execution.
void TfrmPeticionamentoIntermediario::MudarPagina(int pagina)
{
    const TLinhaPeticao *linha = LinhaAtual();
    if (pagina == 0)
        return;
    if (!linha || linha->IdExecucao < 1 || linha->IdPeticionamento <= 0) {
        // Going back to the first page would emit currentChanged and run this method again. Only
        // the tab widget's own signals are held back, so the page itself still turns.
        QSignalBlocker bloqueio(pcPaginas);
        pcPaginas->setCurrentIndex(0);
        return;
    }
    QWidget *painel = pagina == 1 ? pnlArquivos : pcPaginas->widget(2);
    // The page is rebuilt at every visit, since the current petition may have changed. Only direct
    // children are deleted, as each takes its own children along; a layout is not a widget and so
    // stays on the panel. findChildren returns a separate list, which the deletions do not alter.
    for (QWidget *antigo : painel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete antigo;
    if (pagina == 2) {
        TfrmTimelineExecucao::Incorporar(this, painel, linha->IdExecucao, linha->ProcessoCNJ, linha->IdPeticionamento);
        return;
    }
    lblArquivos->setText(QStringLiteral("ID Peticionamento [%1] - Processo CNJ [%2]")
                             .arg(linha->IdPeticionamento)
                             .arg(PortalTribunal::CNJFormatado(linha->ProcessoCNJ)));
    // The second argument is the state Preencher gave btnNovo, that is, an attorney logged in and
    // a list of one execution. Changing when that button is enabled also changes what the viewer
    // receives.
    TfrmVisualizarPDF *visualizador = TfrmVisualizarPDF::Incorporar(painel, btnNovo->isEnabled());
    painel->layout()->addWidget(visualizador);
    const QList<TDocumentoIntimacao> documentos = DocumentosResposta(linha->IdPeticionamento);
    // Documents are numbered from 1 in the viewer, so the one at index 0 gets number 1.
    for (int indice = 0; indice < documentos.size(); ++indice)
        visualizador->AdicionarPDF(indice + 1, documentos.at(indice).Nome, documentos.at(indice).Conteudo);
}

// A reminder of the subpoenas' deadlines for the chosen petitions'
// executions, each with the petition's attorney.
void TfrmPeticionamentoIntermediario::Lembretes()
{
    const QList<TLinhaPeticao> linhas = Escolhidas();
    if (linhas.isEmpty())
        throw ERecusa(QStringLiteral("Lembretes de execução"),
                      QStringLiteral("Selecione ao menos uma petição para gerar lembrete do processo de execução!"));
    const int prazo = TfrmIntimacoesPrazo::SelecionarPrazo(this);
    // Zero or less counts as no deadline chosen, and the method ends before any reminder is
    // created.
    if (prazo <= 0)
        return;
    TdmExecucaoPrazo dm;
    TControleProgressoJanela progresso(this, windowTitle());
    // The loop below never looks for a cancellation, so the button is hidden and does not promise
    // a stop that would not come.
    progresso.OcultarCancelar();
    progresso.InitProgress(int(linhas.size()), QStringLiteral("Criando lembretes"), false);
    // One call per petition, not per execution: two chosen petitions of the same execution lead to
    // two calls with the same deadline, each with its own petition's attorney.
    for (const TLinhaPeticao &linha : linhas) {
        dm.AdicionarExecucaoPrazo(prazo, linha.IdExecucao, linha.IdProcurador);
        progresso.UpdateProgress();
    }
    progresso.EndProgress();
}

void TfrmPeticionamentoIntermediario::ConsultarExecucao()
{
    const QString titulo = QStringLiteral("Consultar Processo");
    const QString semAcesso = QStringLiteral("Usuário não tem acesso para consultar processo de execução!");
    // Access is checked before the row, so a user without it is told so even when the list is
    // empty. The same texts go along to the opening call at the end.
    ConferirAcessoProcessosExecucao(titulo, semAcesso);
    const TLinhaPeticao *linha = LinhaAtual();
    if (!linha || linha->IdExecucao <= 0)
        throw ERecusa(QStringLiteral("Consultar Processos"),
                      QStringLiteral("Selecione uma petição para consultar o processo de execução!"));
    AbrirProcessosExecucaoFiltrados(QStringLiteral("ID Execução"), QString::number(linha->IdExecucao), titulo, semAcesso);
}

void TfrmPeticionamentoIntermediario::ConsultarESAJ()
{
    const TLinhaPeticao *linha = LinhaAtual();
    // This consultation goes by the court's number, so an empty one is refused, whereas
    // ConsultarExecucao needs the execution's ID. The number is passed as stored, without the
    // formatting used on screen.
    if (!linha || linha->ProcessoCNJ.isEmpty())
        throw ERecusa(QStringLiteral("Consultar Processos"),
                      QStringLiteral("Selecione uma petição para consultar o processo no e-SAJ!"));
    TfrmConsultaProcessoESAJ::AbrirConsulta(linha->ProcessoCNJ, QString(), linha->IdExecucao, this);
}

// A new petition for the list's execution and the logged attorney.
void TfrmPeticionamentoIntermediario::Novo()
{
    // Without an attorney the button is already disabled by Preencher, so this returns without a
    // message.
    if (FIDProcurador <= 0)
        return;
    // A petition is drafted for a process: without its number the court
    // would get a petition for no process.
    if (FIDExecucao <= 0 || FNumeroProcesso.trimmed().isEmpty())
        throw ERecusa(QStringLiteral("Novo Peticionamento"),
                      QStringLiteral("Não há processo de execução com número de processo CNJ para peticionar!"));
    TfrmNovoPeticionamentoIntermediario::NovaPeticao(
        {{FNumeroProcesso, TDadosExecucao(FIDExecucao, FIDProcurador, 0)}}, this);
    Atualizar();
}

// One button serves two actions, chosen by the current row: a petition in sending turns it into
// "Marcar como Enviado". Unlike LinhaAtual, no current row does not mean the first one here; the
// button then keeps its normal action.
void TfrmPeticionamentoIntermediario::AtualizarBotaoEnvio()
{
    const int atual = grdPeticoes->IndiceOrigem(grdPeticoes->currentIndex()).row();
    const bool emEnvio = atual >= 0 && atual < FLinhas.size() && FLinhas.at(atual).StEnvio == StatusPeticao::EmEnvio;
    btnEnviar->setText(emEnvio ? QStringLiteral("&Marcar como Enviado") : QStringLiteral("&Peticionar Eletronicamente"));
    btnEnviar->setProperty("Tag", emEnvio ? 1 : 0);
}

void TfrmPeticionamentoIntermediario::Enviar()
{
    // The decision comes from the property stored together with the caption, so a click does what
    // the button says. It goes before the ticks: with the current row in sending and three
    // finalized rows ticked, the current one is offered for marking and the three are not sent.
    if (btnEnviar->property("Tag").toInt() == 1)
        MarcarComoEnviado();
    else
        EnviarSelecionadas();
}

void TfrmPeticionamentoIntermediario::EnviarSelecionadas()
{
    TListaPeticoes lista(FIDProcurador, FAcessoExclusao);
    const QList<TLinhaPeticao> marcadas = Marcadas();
    if (!marcadas.isEmpty()) {
        if (!Dialogos().Pergunta(QStringLiteral("Enviar Petições"),
                                 QStringLiteral("Somente as petições selecionadas e finalizadas serão enviadas!\r\n\r\n"
                                                "Deseja realmente continuar?")))
            return;
        TControleProgressoJanela progresso(this, windowTitle());
        const QList<TErroPeticao> erros = lista.Enviar(marcadas, &progresso, FEnviar);
        // The list is read again before the refusals are shown, so the grid behind the alert
        // window already has the new statuses.
        AtualizarMantendoLinha();
        frmpeticionamentointermediario::MostrarErros(erros);
        return;
    }
    const TLinhaPeticao *linha = LinhaAtual();
    if (!linha || linha->StEnvio != StatusPeticao::Finalizado)
        throw ERecusa(QStringLiteral("Enviar Resposta"),
                      QStringLiteral("Não há intimação com resposta finalizada selecionada para enviar!"));
    if (!Dialogos().Pergunta(QStringLiteral("Enviar Petição"),
                             QStringLiteral("Deseja realmente enviar a petição selecionada?")))
        return;
    // A single petition is sent, so the first error is the one to show. The message is built from
    // the returned errors and not from linha, which no longer points to a valid row once the list
    // has been refreshed.
    const QList<TErroPeticao> erros = lista.Enviar({*linha}, nullptr, FEnviar);
    AtualizarMantendoLinha();
    if (!erros.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Enviar Resposta"),
                            QStringLiteral("Petição não enviada! Erro encontrado: \r\n") + erros.first().Motivo,
                            IDialogos::TIcone::Aviso);
}

void TfrmPeticionamentoIntermediario::MarcarComoEnviado()
{
    // LinhaAtual is not used because it falls back to the first row, and a petition nobody had
    // picked could then be marked as sent.
    const int atual = grdPeticoes->IndiceOrigem(grdPeticoes->currentIndex()).row();
    if (atual < 0 || atual >= FLinhas.size())
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Marcar petição como enviada"),
                             QStringLiteral("Deseja realmente marcar a petição selecionada como enviada?")))
        return;
    TListaPeticoes(FIDProcurador, FAcessoExclusao).MarcarComoEnviado(FLinhas.at(atual));
    Atualizar();
}

// Narrows the inherited window instead of building another: what does not apply to petitions in
// sending is hidden and disabled, leaving Reabrir, the send button, Imprimir and Consultar. The
// base constructor has already created all these widgets by the time this body runs.
TfrmPeticionamentoIntermediarioErroEnvio::TfrmPeticionamentoIntermediarioErroEnvio(QWidget *pai)
    : TfrmPeticionamentoIntermediario(pai)
{
    setWindowTitle(QStringLiteral("Peticionamentos Intermediários com erro de envio"));
    for (QPushButton *botao : {btnNovo, btnEditar, btnFinalizar, btnExcluir, btnLembretes}) {
        botao->hide();
        botao->setEnabled(false);
    }
    for (QCheckBox *caixa : {chkAberto, chkFinalizado, chkEnviado}) {
        caixa->hide();
        caixa->setEnabled(false);
    }
    // Squares 0, 1 and 2 belong to open, finalized and sent, in the order the base constructor
    // appended them; square 3, for petitions in sending, stays as the legend.
    for (int quadro = 0; quadro < 3; ++quadro)
        FQuadros.at(quadro)->hide();
    chkErro->setChecked(true);
    chkErro->setEnabled(false);
}

TfrmPeticionamentoIntermediarioErroEnvio *TfrmPeticionamentoIntermediarioErroEnvio::Create(QWidget *painel,
                                                                                         int AIDProcurador)
{
    auto *janela = new TfrmPeticionamentoIntermediarioErroEnvio(painel);
    EmbutirJanela(janela, painel);
    janela->Filtrar(StatusPeticao::EmEnvio, AIDProcurador);
    janela->show();
    return janela;
}

// Lets other windows open the list of an execution through the factory, knowing only its ID. It
// has to run before the first such request, since the call is registered nowhere else here.
void RegistrarJanelaPeticionamentoIntermediario()
{
    TFabrica<IPeticionamentosProcesso>::RegistrarChamada(
        [](QWidget *pai, int idExecucao) {
            // The caller gives no process number, so it is looked up by the execution's ID. A null
            // or blank column becomes an empty text: the list still opens, but Novo then refuses
            // to start a petition.
            const QString processo =
                ValorUnicoSQL(AliasPadrao,
                              QStringLiteral("select PROCESSO_CNJ from KOLT_EXECUCAO where ID_EXECUCAO = :ID"),
                              {{QStringLiteral("ID"), idExecucao}})
                    .toString()
                    .trimmed();
            TfrmPeticionamentoIntermediario::Peticionar(idExecucao, processo, pai);
        });
}
