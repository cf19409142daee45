#include "frmPeticionamentoIntermediario.h"

#include "AberturaProcessosExecucao.h"
#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "DocumentosIntimacao.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesTexto.h"
#include "ConjuntoDados.h"
#include "CoresLegenda.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "JanelaEmbutida.h"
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

const QString secaoCores = QStringLiteral("CORESPETINTER");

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

QString TextoPedido(int pedido)
{
    return pedido == 1 ? QStringLiteral("Sobrestamento") : pedido == 2 ? QStringLiteral("Extinção") : QString();
}

// The refused petitions in the alert window (cdsLog).
void MostrarErros(const QList<TErroPeticao> &erros)
{
    if (erros.isEmpty())
        return;
    TConjuntoDados cdsLog(QStringLiteral("cdsLog"));
    cdsLog.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID Peticionamento")));
    cdsLog.AdicionarCampo(
        NovoCampo(QStringLiteral("PR_EXECUCAO"), QMetaType::QString, QStringLiteral("Número de Processo"), true, 30));
    cdsLog.AdicionarCampo(NovoCampo(QStringLiteral("LOG"), QMetaType::QString, QStringLiteral("Motivo"), true, 255));
    cdsLog.CriarDados();
    for (const TErroPeticao &erro : erros) {
        cdsLog.Adicionar();
        cdsLog.DefinirValor(QStringLiteral("ID"), erro.Id);
        cdsLog.DefinirValor(QStringLiteral("PR_EXECUCAO"), PortalTribunal::CNJFormatado(erro.Processo).left(30));
        cdsLog.DefinirValor(QStringLiteral("LOG"), erro.Motivo.left(255));
        cdsLog.Gravar();
    }
    Dialogos().FormAlertaGrid(cdsLog, QStringLiteral("Petições com erro de envio"), QString(), QStringLiteral("ID"), {},
                              QString(), 50);
}

} // namespace frmpeticionamentointermediario

TfrmPeticionamentoIntermediario::TfrmPeticionamentoIntermediario(QWidget *pai)
    : TF_Padrao(QStringLiteral("Peticionamentos Intermediários"), pai)
    , FIDProcurador(IDProcuradorLogado())
{
    if (FIDProcurador > 0)
        FAcessoExclusao = ValorUnicoSQL(AliasPadrao,
                                        QStringLiteral("select ADM_PET_EXCLUSAO from KOLT_PROCURADORES "
                                                       "where ID_PROCURADOR = :ID"),
                                        {{QStringLiteral("ID"), FIDProcurador}})
                              .toInt()
                          == 1;
    auto *layout = new QVBoxLayout(this);
    grdPeticoes = new TGradeKolt(this);
    FModelo = new QStandardItemModel(this);
    grdPeticoes->setModel(FModelo);
    connect(FModelo, &QStandardItemModel::itemChanged, this, [this] { AtualizarSelecao(); });
    pcPaginas = new QTabWidget(this);
    pcPaginas->addTab(grdPeticoes, QStringLiteral("Peticionamentos"));
    auto *arquivos = new QWidget(pcPaginas);
    auto *layoutArquivos = new QVBoxLayout(arquivos);
    lblArquivos = new QLabel(arquivos);
    lblArquivos->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding: 4px; }"));
    layoutArquivos->addWidget(lblArquivos);
    pnlArquivos = new QWidget(arquivos);
    (new QVBoxLayout(pnlArquivos))->setContentsMargins(0, 0, 0, 0);
    layoutArquivos->addWidget(pnlArquivos, 1);
    pcPaginas->addTab(arquivos, QStringLiteral("Arquivos do Peticionamento"));
    pcPaginas->addTab(new QWidget(pcPaginas), QStringLiteral("Arquivos do Processo"));
    connect(pcPaginas, &QTabWidget::currentChanged, this,
            [this](int pagina) { ExecutarAcao(this, [this, pagina] { MudarPagina(pagina); }); });
    layout->addWidget(pcPaginas);
    auto *legenda = new QHBoxLayout;
    chkAberto = new QCheckBox(QStringLiteral("Aberto"), this);
    chkFinalizado = new QCheckBox(QStringLiteral("Finalizado"), this);
    chkEnviado = new QCheckBox(QStringLiteral("Enviado"), this);
    chkErro = new QCheckBox(QStringLiteral("Erro ao enviar"), this);
    const QList<QPair<QCheckBox *, int>> caixas = {{chkAberto, StatusPeticao::Aberto},
                                                   {chkFinalizado, StatusPeticao::Finalizado},
                                                   {chkEnviado, StatusPeticao::Enviado},
                                                   {chkErro, StatusPeticao::EmEnvio}};
    for (const auto &[caixa, status] : caixas) {
        caixa->setChecked(true);
        QWidget *quadro = LegendaCores(this, frmpeticionamentointermediario::secaoCores,
                                       {{frmpeticionamentointermediario::CaixaEnvio(status), QString()}},
                                       [this] { Preencher(); });
        FQuadros.append(quadro);
        legenda->addWidget(quadro);
        legenda->addWidget(caixa);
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
    connect(grdPeticoes->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { AtualizarBotaoEnvio(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 480);
}

void TfrmPeticionamentoIntermediario::Peticionar(int AIDExecucao, const QString &ANumProcesso, QWidget *pai)
{
    QDialog dialogo(pai);
    dialogo.setWindowTitle(QStringLiteral("Peticionamentos Intermediários"));
    auto *layout = new QVBoxLayout(&dialogo);
    auto *lista = new TfrmPeticionamentoIntermediario(&dialogo);
    layout->addWidget(lista);
    connect(lista->btnFechar, &QPushButton::clicked, &dialogo, &QDialog::accept);
    lista->btnConsultar->hide();
    lista->btnConsultar->setEnabled(false);
    lista->Filtrar(AIDExecucao, ANumProcesso);
    dialogo.exec();
}

TfrmPeticionamentoIntermediario *TfrmPeticionamentoIntermediario::Create(QWidget *painel, int AStatus,
                                                                         int AIDProcurador)
{
    auto *janela = new TfrmPeticionamentoIntermediario(painel);
    EmbutirJanela(janela, painel);
    janela->Filtrar(AStatus, AIDProcurador);
    janela->show();
    return janela;
}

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
    if (SomenteErroEnvio())
        status = {StatusPeticao::EmEnvio};
    FLinhas = LerPeticoes(FIDExecucao, FProcuradorFiltro, status);
    Preencher();
}

void TfrmPeticionamentoIntermediario::Preencher()
{
    using namespace frmpeticionamentointermediario;
    FModelo->clear();
    FModelo->setHorizontalHeaderLabels(
        {QStringLiteral("Selecionar"), QStringLiteral("ID do Peticionamento"), QStringLiteral("Situação de Envio"),
         QStringLiteral("Petição"), QStringLiteral("Número Processo"), QStringLiteral("Processo CNJ"),
         QStringLiteral("Data"), QStringLiteral("Rascunho"), QStringLiteral("Número do Protocolo"),
         QStringLiteral("Procurador"), QStringLiteral("Valor Ajuizado"), QStringLiteral("Tipo de Pedido")});
    const TCoresLegenda cores(secaoCores);
    for (const TLinhaPeticao &linha : FLinhas) {
        QList<QStandardItem *> celulas;
        auto *selecao = new QStandardItem;
        selecao->setCheckable(true);
        selecao->setCheckState(Qt::Unchecked);
        selecao->setEnabled(SomenteErroEnvio() || linha.StEnvio != StatusPeticao::EmEnvio);
        celulas << selecao << new QStandardItem(QString::number(linha.IdPeticionamento))
                << new QStandardItem(TextoEnvio(linha.StEnvio))
                << new QStandardItem(linha.Peticao == 2 ? QStringLiteral("Intermediária de pedidos diversos")
                                                        : QStringLiteral("Intermediária"))
                << new QStandardItem(linha.Processo)
                << new QStandardItem(linha.ProcessoCNJ.isEmpty() ? QString()
                                                                 : PortalTribunal::CNJFormatado(linha.ProcessoCNJ))
                << new QStandardItem(LocaleBrasil().toString(linha.Data, QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                << new QStandardItem(TextoRascunho(linha.Rascunho)) << new QStandardItem(linha.NrProtocolo)
                << new QStandardItem(linha.Procurador)
                << new QStandardItem(linha.VlAjuizado ? NumeroEmTexto(*linha.VlAjuizado, 2) : QString())
                << new QStandardItem(TextoPedido(linha.Pedido));
        for (QStandardItem *celula : celulas) {
            celula->setBackground(cores.Cor(CaixaEnvio(linha.StEnvio)));
            celula->setEditable(false);
        }
        FModelo->appendRow(celulas);
    }
    grdPeticoes->resizeColumnsToContents();
    btnExcluir->setEnabled(FIDProcurador > 0);
    btnNovo->setEnabled(FIDProcurador > 0 && FIDExecucao > 0);
    AtualizarSelecao();
    AtualizarBotaoEnvio();
}

QList<TLinhaPeticao> TfrmPeticionamentoIntermediario::Escolhidas() const
{
    QList<TLinhaPeticao> linhas;
    for (int linha = 0; linha < FModelo->rowCount() && linha < FLinhas.size(); ++linha)
        if (FModelo->item(linha, 0)->checkState() == Qt::Checked)
            linhas.append(FLinhas.at(linha));
    if (linhas.isEmpty()) {
        const int atual = grdPeticoes->IndiceOrigem(grdPeticoes->currentIndex()).row();
        if (atual >= 0 && atual < FLinhas.size())
            linhas.append(FLinhas.at(atual));
    }
    return linhas;
}

void TfrmPeticionamentoIntermediario::AtualizarSelecao()
{
    int quantidade = 0;
    for (int linha = 0; linha < FModelo->rowCount(); ++linha)
        if (FModelo->item(linha, 0)->checkState() == Qt::Checked)
            ++quantidade;
    lblSelecionadas->setText(quantidade == 0   ? QStringLiteral(" Nenhuma petição selecionada")
                             : quantidade == 1 ? QStringLiteral(" 1 petição selecionada")
                                               : QStringLiteral(" %1 petições selecionadas").arg(quantidade));
}

void TfrmPeticionamentoIntermediario::Finalizar()
{
    if (!Dialogos().Pergunta(QStringLiteral("Finalizar Petição"),
                             QStringLiteral("Somente as petições selecionadas e abertas serão finalizadas!\r\n\r\n"
                                            "Deseja realmente continuar?")))
        return;
    TListaPeticoes(FIDProcurador, FAcessoExclusao).MudarStatus(Escolhidas(), StatusPeticao::Finalizado, nullptr);
    Atualizar();
}

void TfrmPeticionamentoIntermediario::Reabrir()
{
    if (!Dialogos().Pergunta(QStringLiteral("Reabrir Petição"),
                             QStringLiteral("Somente as petições finalizadas selecionadas serão reabertas!\r\n\r\n"
                                            "Deseja realmente continuar?")))
        return;
    TListaPeticoes(FIDProcurador, FAcessoExclusao).MudarStatus(Escolhidas(), StatusPeticao::Aberto, nullptr);
    Atualizar();
}

void TfrmPeticionamentoIntermediario::Excluir()
{
    TListaPeticoes lista(FIDProcurador, FAcessoExclusao);
    const int segundos = TParametrosPeticionamento::Ler().TempoPergunta;
    if (Dialogos().MessageTimer(lista.ConfirmacaoExclusao(), QStringLiteral("Excluir Petição"),
                                IDialogos::TTipoMensagem::Confirmacao, IDialogos::btnSim | IDialogos::btnNao, segundos)
        != IDialogos::mrSim)
        return;
    lista.Excluir(Escolhidas(), nullptr);
    Atualizar();
}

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
    QStringList motivos;
    if (linhas.isEmpty())
        motivos.append(QStringLiteral("Não há peticionamento selecionado para editar!"));
    else if (linhas.first().StEnvio == StatusPeticao::Enviado || linhas.first().StEnvio == StatusPeticao::Finalizado)
        motivos.append(QStringLiteral("Peticionamento selecionado já foi finalizado ou enviado!"));
    if (!linhas.isEmpty() && linhas.first().Rascunho == OrigemPeticao::EnvioDireto)
        motivos.append(QStringLiteral("Peticionamento não é um rascunho, portanto não pode ser editado!"));
    if (!motivos.isEmpty())
        throw ERecusa(QStringLiteral("Editar Peticionamento"), motivos.join(QStringLiteral("\r\n")));
    const TLinhaPeticao &linha = linhas.first();
    TfrmNovoPeticionamentoIntermediario::EditarPeticao(linha.IdPeticionamento, linha.IdExecucao, linha.IdProcurador,
                                                       linha.ProcessoCNJ, linha.Rascunho, this);
    Atualizar();
}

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
        QSignalBlocker bloqueio(pcPaginas);
        pcPaginas->setCurrentIndex(0);
        return;
    }
    QWidget *painel = pagina == 1 ? pnlArquivos : pcPaginas->widget(2);
    for (QWidget *antigo : painel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete antigo;
    if (pagina == 2) {
        TfrmTimelineExecucao::Incorporar(this, painel, linha->IdExecucao, linha->ProcessoCNJ, linha->IdPeticionamento);
        return;
    }
    lblArquivos->setText(QStringLiteral("ID Peticionamento [%1] - Processo CNJ [%2]")
                             .arg(linha->IdPeticionamento)
                             .arg(PortalTribunal::CNJFormatado(linha->ProcessoCNJ)));
    TfrmVisualizarPDF *visualizador = TfrmVisualizarPDF::Incorporar(painel, btnNovo->isEnabled());
    painel->layout()->addWidget(visualizador);
    const QList<TDocumentoIntimacao> documentos = DocumentosResposta(linha->IdPeticionamento);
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
    if (prazo <= 0)
        return;
    TdmExecucaoPrazo dm;
    for (const TLinhaPeticao &linha : linhas)
        dm.AdicionarExecucaoPrazo(prazo, linha.IdExecucao, linha.IdProcurador);
}

void TfrmPeticionamentoIntermediario::ConsultarExecucao()
{
    const QString titulo = QStringLiteral("Consultar Processo");
    const QString semAcesso = QStringLiteral("Usuário não tem acesso para consultar processo de execução!");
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
    if (!linha || linha->ProcessoCNJ.isEmpty())
        throw ERecusa(QStringLiteral("Consultar Processos"),
                      QStringLiteral("Selecione uma petição para consultar o processo no e-SAJ!"));
    TfrmConsultaProcessoESAJ::AbrirConsulta(linha->ProcessoCNJ, QString(), linha->IdExecucao, this);
}

// A new petition for the list's execution and the logged attorney.
void TfrmPeticionamentoIntermediario::Novo()
{
    if (FIDExecucao <= 0 || FIDProcurador <= 0)
        return;
    TfrmNovoPeticionamentoIntermediario::NovaPeticao(
        {{FNumeroProcesso, TDadosExecucao(FIDExecucao, FIDProcurador, 0)}}, this);
    Atualizar();
}

void TfrmPeticionamentoIntermediario::AtualizarBotaoEnvio()
{
    const int atual = grdPeticoes->IndiceOrigem(grdPeticoes->currentIndex()).row();
    const bool emEnvio = atual >= 0 && atual < FLinhas.size() && FLinhas.at(atual).StEnvio == StatusPeticao::EmEnvio;
    btnEnviar->setText(emEnvio ? QStringLiteral("&Marcar como Enviado") : QStringLiteral("&Peticionar Eletronicamente"));
    btnEnviar->setProperty("Tag", emEnvio ? 1 : 0);
}

void TfrmPeticionamentoIntermediario::Enviar()
{
    if (btnEnviar->property("Tag").toInt() == 1)
        MarcarComoEnviado();
    else
        EnviarSelecionadas();
}

void TfrmPeticionamentoIntermediario::EnviarSelecionadas()
{
    const QList<TLinhaPeticao> linhas = Escolhidas();
    if (TListaPeticoes::ParaEnvio(linhas).isEmpty())
        throw ERecusa(QStringLiteral("Enviar Resposta"),
                      QStringLiteral("Não há intimação com resposta finalizada selecionada para enviar!"));
    if (!Dialogos().Pergunta(QStringLiteral("Enviar Petições"),
                             QStringLiteral("Somente as petições selecionadas e finalizadas serão enviadas!\r\n\r\n"
                                            "Deseja realmente continuar?")))
        return;
    const QList<TErroPeticao> erros = TListaPeticoes(FIDProcurador, FAcessoExclusao).Enviar(linhas, nullptr);
    Atualizar();
    frmpeticionamentointermediario::MostrarErros(erros);
}

void TfrmPeticionamentoIntermediario::MarcarComoEnviado()
{
    const int atual = grdPeticoes->IndiceOrigem(grdPeticoes->currentIndex()).row();
    if (atual < 0 || atual >= FLinhas.size())
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Marcar petição como enviada"),
                             QStringLiteral("Deseja realmente marcar a petição selecionada como enviada?")))
        return;
    TListaPeticoes(FIDProcurador, FAcessoExclusao).MarcarComoEnviado(FLinhas.at(atual));
    Atualizar();
}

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

void RegistrarJanelaPeticionamentoIntermediario()
{
    TFabrica<IPeticionamentosProcesso>::RegistrarChamada(
        [](QWidget *pai, int idExecucao) { TfrmPeticionamentoIntermediario::Peticionar(idExecucao, QString(), pai); });
}
