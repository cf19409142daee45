#include "frmIntimacoes.h"

#include "AcaoJanela.h"
#include "ConfiguracaoAjuizamento.h"
#include "ConjuntoDados.h"
#include "CoresLegenda.h"
#include "Despachante.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "PortalTribunal.h"
#include "TJSPWebService.h"
#include "dmIntimacao.h"
#include "frmPenhora.h"
#include "frmNovoPeticionamentoIntermediario.h"
#include "PeticionamentoIntermediario.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QStringList>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace frmintimacoes {

const QString tituloSincronizar = QStringLiteral("Sincronizar Intimações");
constexpr int segundosAtualizacao = 5 * 60;

// A colour as the legend's design gives it (blue, green, red in one number).
QColor CorDesenho(int valor)
{
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}

// The legend's square of a deadline class: the clerk's colour, else the
// design's.
QColor CorLegenda(const TCoresLegenda &cores, const QString &quadro, int padrao)
{
    const QColor cor = cores.Cor(quadro);
    return cor.isValid() ? cor : CorDesenho(padrao);
}

// The subpoenas that failed, in the alert window (cdsLog).
void MostrarErros(const QString &titulo, const QString &aviso, const QList<TErroIntimacao> &erros)
{
    if (erros.isEmpty())
        return;
    TConjuntoDados cdsLog(QStringLiteral("cdsLog"));
    cdsLog.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID Intimação")));
    cdsLog.AdicionarCampo(
        NovoCampo(QStringLiteral("PR_EXECUCAO"), QMetaType::QString, QStringLiteral("Processo de Execução"), true, 30));
    cdsLog.AdicionarCampo(NovoCampo(QStringLiteral("LOG"), QMetaType::QString, QStringLiteral("Motivo"), true, 255));
    cdsLog.CriarDados();
    for (const TErroIntimacao &erro : erros) {
        cdsLog.Adicionar();
        cdsLog.DefinirValor(QStringLiteral("ID"), erro.Id);
        cdsLog.DefinirValor(QStringLiteral("PR_EXECUCAO"), erro.Processo.left(30));
        cdsLog.DefinirValor(QStringLiteral("LOG"), erro.Motivo.left(255));
        cdsLog.Gravar();
    }
    Dialogos().FormAlertaGrid(cdsLog, titulo, aviso, QStringLiteral("ID"), {}, QString(), 50);
}

} // namespace frmintimacoes

TfrmIntimacoes::TfrmIntimacoes(QWidget *pai)
    : TF_Padrao(QStringLiteral("Intimações"), pai)
    , FMesa(std::make_unique<TMesaIntimacoes>())
    , FHoje(QDate::currentDate())
{
    MontarTela();
    PreencherProcuradores();
    FRelogio = new QTimer(this);
    FRelogio->setInterval(1000);
    connect(FRelogio, &QTimer::timeout, this, &TfrmIntimacoes::Tique);
    AtualizarMenu();
}

TfrmIntimacoes::~TfrmIntimacoes() = default;

TfrmIntimacoes *TfrmIntimacoes::Create(QWidget *dono, QWidget *painel)
{
    auto *janela = new TfrmIntimacoes(painel);
    janela->setParent(painel, Qt::Widget);
    Q_UNUSED(dono);
    if (painel->layout())
        painel->layout()->addWidget(janela);
    janela->show();
    return janela;
}

void TfrmIntimacoes::MontarTela()
{
    auto *principal = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    btvMenu = new QTableWidget(0, 2, this);
    btvMenu->setHorizontalHeaderLabels({QStringLiteral("Procurador"), QString()});
    btvMenu->verticalHeader()->hide();
    btvMenu->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    btvMenu->setSelectionBehavior(QAbstractItemView::SelectRows);
    btvMenu->setSelectionMode(QAbstractItemView::SingleSelection);
    btvMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btvMenu->setMinimumWidth(260);
    connect(btvMenu, &QTableWidget::cellClicked, this, [this](int linha, int) {
        ExecutarAcao(this, [this, linha] { AbrirProcurador(linha); });
    });
    esquerda->addWidget(btvMenu);
    auto *tempo = new QHBoxLayout;
    tempo->addWidget(new QLabel(QStringLiteral("Atualização em"), this));
    lblTempo = new QLabel(QStringLiteral("05:00"), this);
    tempo->addWidget(lblTempo);
    tempo->addStretch();
    esquerda->addLayout(tempo);
    btnSincronizar = new QPushButton(QStringLiteral("&Sincronizar Intimações"), this);
    connect(btnSincronizar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Sincronizar(); }, frmintimacoes::tituloSincronizar); });
    esquerda->addWidget(btnSincronizar);
    principal->addLayout(esquerda);

    pcPrincipal = new QStackedWidget(this);
    pcPrincipal->addWidget(new QWidget(this));   // Vazio
    auto *sincronizar = new QWidget(this);
    auto *layoutSincronizar = new QVBoxLayout(sincronizar);
    lblSincronizar = new QLabel(sincronizar);
    layoutSincronizar->addStretch();
    layoutSincronizar->addWidget(lblSincronizar, 0, Qt::AlignCenter);
    layoutSincronizar->addStretch();
    pcPrincipal->addWidget(sincronizar);

    auto *intimacoes = new QWidget(this);
    auto *layoutIntimacoes = new QVBoxLayout(intimacoes);
    auto *filtros = new QHBoxLayout;
    rbAguardando = new QRadioButton(QStringLiteral("Aguardando Ciência"), intimacoes);
    rbCiente = new QRadioButton(QStringLiteral("Ciente"), intimacoes);
    rbArquivada = new QRadioButton(QStringLiteral("Arquivada"), intimacoes);
    for (QRadioButton *filtro : {rbAguardando, rbCiente, rbArquivada}) {
        filtros->addWidget(filtro);
        connect(filtro, &QRadioButton::clicked, this, [this] { ExecutarAcao(this, [this] { AtualizarIntimacao(); }); });
    }
    filtros->addStretch();
    layoutIntimacoes->addLayout(filtros);
    grdIntimacoes = new TGradeKolt(intimacoes);
    FModelo = new QStandardItemModel(this);
    grdIntimacoes->setModel(FModelo);
    connect(FModelo, &QStandardItemModel::itemChanged, this, [this] { AtualizarSelecao(); });
    layoutIntimacoes->addWidget(grdIntimacoes);
    lblSelecionadas = new QLabel(QStringLiteral(" Nenhuma intimação selecionada"), intimacoes);
    layoutIntimacoes->addWidget(lblSelecionadas);
    auto *botoes = new QHBoxLayout;
    btnAtribuir = new QPushButton(QStringLiteral("&Atribuir Procurador"), intimacoes);
    btnTomarCiencia = new QPushButton(QStringLiteral("&Tomar Ciência"), intimacoes);
    btnArquivar = new QPushButton(QStringLiteral("Arquivar"), intimacoes);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), intimacoes);
    botoes->addWidget(btnAtribuir);
    botoes->addWidget(btnTomarCiencia);
    botoes->addWidget(btnArquivar);
    btnOpcoes = new QPushButton(QStringLiteral("&Opções"), intimacoes);
    auto *opcoes = new QMenu(btnOpcoes);
    btnOpcoes->setMenu(opcoes);
    botoes->addWidget(btnOpcoes);
    btnResposta = new QPushButton(QStringLiteral("&Resposta"), intimacoes);
    auto *resposta = new QMenu(btnResposta);
    btnResposta->setMenu(resposta);
    botoes->addWidget(btnResposta);
    const auto acao = [this](void (TfrmIntimacoes::*passo)()) {
        return [this, passo] { ExecutarAcao(this, [this, passo] { FLote.Executar([this, passo] { (this->*passo)(); }); }); };
    };
    opcoes->addAction(QStringLiteral("Editar prazo"), this, acao(&TfrmIntimacoes::EditarPrazo));
    opcoes->addAction(QStringLiteral("Adicionar Penhora / Arresto"), this, acao(&TfrmIntimacoes::AdicionarPenhora));
    resposta->addAction(QStringLiteral("Gerar Resposta"), this, acao(&TfrmIntimacoes::GerarResposta));
    resposta->addAction(QStringLiteral("Finalizar Resposta Em Aberto"), this, acao(&TfrmIntimacoes::FinalizarResposta));
    resposta->addAction(QStringLiteral("Reabrir Resposta Finalizada"), this, acao(&TfrmIntimacoes::ReabrirResposta));
    resposta->addAction(QStringLiteral("Excluir Resposta"), this, acao(&TfrmIntimacoes::ExcluirResposta));
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    layoutIntimacoes->addLayout(botoes);
    connect(btnTomarCiencia, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { FLote.Executar([this] { TomarCiencia(); }); }, QStringLiteral("Validar Ciência"));
    });
    connect(btnAtribuir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { FLote.Executar([this] { AtribuirOuDevolver(); }); },
                     QStringLiteral("Atribuir Procurador"));
    });
    connect(btnArquivar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FLote.Executar([this] { Arquivar(); }); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    pcPrincipal->addWidget(intimacoes);
    principal->addWidget(pcPrincipal, 1);
    resize(1100, 560);
}

void TfrmIntimacoes::PreencherProcuradores()
{
    const QList<TProcuradorIntimacao> visiveis = FMesa->ListaVisivel();
    btvMenu->setRowCount(int(visiveis.size()));
    for (int linha = 0; linha < visiveis.size(); ++linha) {
        auto *nome = new QTableWidgetItem(visiveis.at(linha).Nome);
        nome->setData(Qt::UserRole, visiveis.at(linha).Id);
        btvMenu->setItem(linha, 0, nome);
        btvMenu->setItem(linha, 1, new QTableWidgetItem(visiveis.at(linha).Contador()));
    }
    btnSincronizar->setVisible(FMesa->PodeSincronizar());
}

void TfrmIntimacoes::Tique()
{
    --FSegundos;
    lblTempo->setText(QStringLiteral("%1:%2").arg(FSegundos / 60, 2, 10, QLatin1Char('0'))
                          .arg(FSegundos % 60, 2, 10, QLatin1Char('0')));
    if (FSegundos <= 0)
        AtualizarMenu();
}

void TfrmIntimacoes::AtualizarMenu()
{
    FMesa->AtualizarProcuradores();
    for (int linha = 0; linha < btvMenu->rowCount(); ++linha) {
        const int id = btvMenu->item(linha, 0)->data(Qt::UserRole).toInt();
        const TProcuradorIntimacao *procurador = FMesa->Procurador(id);
        btvMenu->item(linha, 1)->setText(procurador ? procurador->Contador() : QString());
    }
    FSegundos = frmintimacoes::segundosAtualizacao;
    lblTempo->setText(QStringLiteral("05:00"));
    FRelogio->start();
}

int TfrmIntimacoes::ProcuradorFocado() const
{
    const int linha = btvMenu->currentRow();
    return linha < 0 ? -1 : btvMenu->item(linha, 0)->data(Qt::UserRole).toInt();
}

void TfrmIntimacoes::AbrirProcurador(int linha)
{
    btvMenu->setCurrentCell(linha, 0);
    FProcuradorFiltro = ProcuradorFocado();
    const bool atribui = FMesa->Adm() || FMesa->ModoOperacao() != TMesaIntimacoes::moSomenteProprias;
    btnAtribuir->setText(atribui ? QStringLiteral("&Atribuir Procurador") : QStringLiteral("De&volver"));
    rbCiente->setText(FProcuradorFiltro == 0 ? QStringLiteral("Autoconfirmada") : QStringLiteral("Ciente"));
    rbAguardando->setChecked(true);
    pcPrincipal->setCurrentIndex(2);
    AtualizarIntimacao();
}

QList<int> TfrmIntimacoes::StatusDoFiltro() const
{
    if (rbAguardando->isChecked())
        return {TdmIntimacao::stAguardandoCiencia};
    if (rbCiente->isChecked())
        return {TdmIntimacao::stCiente, TdmIntimacao::stAutoconfirmada};
    return {TdmIntimacao::stArquivada};
}

void TfrmIntimacoes::AtualizarIntimacao()
{
    if (FProcuradorFiltro < 0)
        return;
    FLinhas = LerIntimacoes(FProcuradorFiltro, StatusDoFiltro(), FHoje);
    PreencherGrade();
}

void TfrmIntimacoes::PreencherGrade()
{
    using namespace frmintimacoes;
    const TCoresLegenda cores(QStringLiteral("CORESINTIMACAO"));
    const QColor corClasse[] = {CorLegenda(cores, QStringLiteral("shpNoPrazo"), 16776940),
                                CorLegenda(cores, QStringLiteral("shpVencendo"), 14876413),
                                CorLegenda(cores, QStringLiteral("shpVencida"), 15329535)};
    const QColor corArquivada = CorLegenda(cores, QStringLiteral("shpArquivada"), 15263976);
    FModelo->clear();
    FModelo->setHorizontalHeaderLabels({QString(), QStringLiteral("Dias Restantes"), QStringLiteral("Processo CNJ"),
                                        QStringLiteral("Disponibilização"), QStringLiteral("Ciência"),
                                        QStringLiteral("Prazo"), QStringLiteral("Status"),
                                        QStringLiteral("Procurador Anterior")});
    for (const TLinhaIntimacao &linha : FLinhas) {
        QList<QStandardItem *> celulas;
        auto *selecao = new QStandardItem;
        selecao->setCheckable(true);
        selecao->setCheckState(Qt::Unchecked);
        celulas << selecao
                << new QStandardItem(linha.Prazo.DiasRestantes ? QString::number(*linha.Prazo.DiasRestantes) : QString())
                << new QStandardItem(PortalTribunal::CNJFormatado(linha.Processo))
                << new QStandardItem(linha.Disponibilizacao.toString(QStringLiteral("dd/MM/yyyy")))
                << new QStandardItem(linha.Intimacao.toString(QStringLiteral("dd/MM/yyyy")))
                << new QStandardItem(QString::number(linha.DiasPrazo))
                << new QStandardItem(TextoStatusIntimacao(linha.Status, linha.Prazo.Classe))
                << new QStandardItem(linha.DsProcuradorAnterior);
        QColor fundo = linha.Prazo.Classe == cpRespondida ? QColor(Qt::white) : corClasse[linha.Prazo.Classe];
        if (linha.Status == TdmIntimacao::stArquivada)
            fundo = corArquivada;
        const bool recente = AtribuicaoRecente(linha.Atribuicao, FHoje);
        for (int coluna = 0; coluna < celulas.size(); ++coluna) {
            celulas.at(coluna)->setBackground(fundo);
            celulas.at(coluna)->setEditable(false);
            if (coluna == 7 && recente)
                celulas.at(coluna)->setForeground(CorDesenho(32768));
        }
        FModelo->appendRow(celulas);
    }
    grdIntimacoes->resizeColumnsToContents();
    btnTomarCiencia->setVisible(rbAguardando->isChecked());
    btnResposta->setVisible(!rbAguardando->isChecked());
    btnResposta->setEnabled(FProcuradorFiltro > 0);
    AtualizarSelecao();
}

QList<TLinhaIntimacao> TfrmIntimacoes::Selecionadas() const
{
    QList<TLinhaIntimacao> linhas;
    for (int linha = 0; linha < FModelo->rowCount() && linha < FLinhas.size(); ++linha)
        if (FModelo->item(linha, 0)->checkState() == Qt::Checked)
            linhas.append(FLinhas.at(linha));
    return linhas;
}

void TfrmIntimacoes::AtualizarSelecao()
{
    const qsizetype quantidade = Selecionadas().size();
    lblSelecionadas->setText(quantidade == 0   ? QStringLiteral(" Nenhuma intimação selecionada")
                             : quantidade == 1 ? QStringLiteral(" 1 intimação selecionada")
                                               : QStringLiteral(" %1 intimações selecionadas").arg(quantidade));
    btnAtribuir->setEnabled(quantidade > 0);
    btnArquivar->setEnabled(quantidade > 0);
    btnOpcoes->setEnabled(quantidade > 0);
    btnTomarCiencia->setEnabled(quantidade > 0 && btnAtribuir->text() == QStringLiteral("&Atribuir Procurador"));
}

void TfrmIntimacoes::DefinirCliente(std::unique_ptr<TTJSPWebService> cliente)
{
    FCliente = std::move(cliente);
}

// Each action logs on anew; a client a test gave is already logged on.
bool TfrmIntimacoes::Logon()
{
    if (FCliente)
        return true;
    FCliente = std::make_unique<TTJSPWebService>(GetURLTJ());
    if (!GetProxyUsuario(*FCliente)) {
        Dialogos().Mensagem(QStringLiteral("Conectar ao serviço"),
                            QStringLiteral("Conexão ao serviço abortada pelo usuário!"), IDialogos::TIcone::Aviso);
        FCliente.reset();
        return false;
    }
    if (!FCliente->SolicitaLogon(CertificadoInstituicao())) {
        const QString texto = QStringLiteral("Erro ao conectar no serviço do tribunal!\r\n%1: %2")
                                  .arg(FCliente->GetCodigo())
                                  .arg(FCliente->GetDescricao());
        TTJProxy::Liberar();
        FCliente.reset();
        throw ERecusa(QStringLiteral("Conectar no serviço"), texto);
    }
    return true;
}

void TfrmIntimacoes::Sincronizar()
{
    if (!Dialogos().Pergunta(frmintimacoes::tituloSincronizar,
                             QStringLiteral("A sincronização pode demorar dependendo da\r\nquantidade de intimações "
                                            "geradas pelo Tribunal de Justiça.\r\n\r\nDeseja sincronizar agora?")))
        return;
    if (!Logon())
        return;
    struct TFim
    {
        TfrmIntimacoes *Janela;
        ~TFim()
        {
            Janela->pcPrincipal->setCurrentIndex(0);
            Janela->btvMenu->setEnabled(true);
            Janela->AtualizarMenu();
        }
    } fim{this};
    btvMenu->setEnabled(false);
    lblSincronizar->setText(
        QStringLiteral("Baixando intimações aguardando ciência através do serviço do Tribunal de Justiça"));
    pcPrincipal->setCurrentIndex(1);
    FMesa->setAposCadaIntimacao([] { QCoreApplication::processEvents(); });
    TResultadoSincronizacao resultado;
    FLote.Executar([&] { resultado = FMesa->Sincronizar(*FCliente, nullptr, nullptr); });
    frmintimacoes::MostrarErros(QStringLiteral("Intimações não confirmadas por erro"),
                                QStringLiteral("As intimações a seguir não puderam ser autoconfirmadas"),
                                resultado.Erros);
    Dialogos().Mensagem(frmintimacoes::tituloSincronizar, resultado.Mensagem(), IDialogos::TIcone::Aviso);
}

void TfrmIntimacoes::TomarCiencia()
{
    if (!Logon())
        return;
    TAcoesIntimacoes acoes(FMesa->IDProcurador(), FMesa->AcessoExclusao());
    const QList<TErroIntimacao> erros =
        acoes.TomarCiencia(*FCliente, CertificadoProcuradorLogado(), ProcuradorFocado(), Selecionadas(), nullptr);
    AtualizarMenu();
    AtualizarIntimacao();
    frmintimacoes::MostrarErros(QStringLiteral("Intimações que não tiveram ciência tomada"), QString(), erros);
}

void TfrmIntimacoes::AtribuirOuDevolver()
{
    TAcoesIntimacoes acoes(FMesa->IDProcurador(), FMesa->AcessoExclusao());
    const TProcuradorIntimacao *focado = FMesa->Procurador(ProcuradorFocado());
    const QString nomeFocado = focado && focado->Id > 0 ? focado->Nome : QString();
    if (btnAtribuir->text() != QStringLiteral("&Atribuir Procurador")) {
        acoes.Devolver(Selecionadas(), nomeFocado, nullptr);
    } else {
        QStringList nomes;
        QList<const TProcuradorIntimacao *> candidatos;
        for (const TProcuradorIntimacao &procurador : FMesa->Procuradores()) {
            if (procurador.Id <= 0 || procurador.Id == ProcuradorFocado())
                continue;
            const bool somenteProprio = FMesa->ModoOperacao() == TMesaIntimacoes::moProprias
                                        && ProcuradorFocado() == 0 && !FMesa->Adm();
            const bool somenteAdm = FMesa->ModoOperacao() == TMesaIntimacoes::moSomenteProprias && ProcuradorFocado() == 0;
            if ((somenteProprio && procurador.Id != FMesa->IDProcurador()) || (somenteAdm && !procurador.AdmIntimacao))
                continue;
            candidatos.append(&procurador);
            nomes.append(QStringLiteral("%1 - %2").arg(procurador.Id).arg(procurador.Nome));
        }
        if (candidatos.isEmpty())
            throw ERecusa(QStringLiteral("Atribuir Procurador"),
                          QStringLiteral("Não há procuradores disponíveis para atribuir intimações!"));
        const int escolha = Dialogos().Escolher(QStringLiteral("Selecionar Procurador"), QStringLiteral("Procurador"), nomes);
        if (escolha < 0)
            return;
        QString observacao;
        Dialogos().EntrarTexto(QStringLiteral("Selecionar Procurador"), QStringLiteral("Observação"), observacao);
        acoes.Atribuir(Selecionadas(), candidatos.at(escolha)->Id, candidatos.at(escolha)->Nome, observacao,
                       nomeFocado, nullptr);
    }
    AtualizarMenu();
    AtualizarIntimacao();
}

void TfrmIntimacoes::Arquivar()
{
    QString motivo;
    if (!Dialogos().EntrarTexto(QStringLiteral("Selecione o motivo do arquivamento"), QStringLiteral("Motivo"), motivo))
        return;
    QString observacao;
    Dialogos().EntrarTexto(QStringLiteral("Selecione o motivo do arquivamento"), QStringLiteral("Observação do Motivo"),
                           observacao);
    TAcoesIntimacoes acoes(FMesa->IDProcurador(), FMesa->AcessoExclusao());
    acoes.Arquivar(Selecionadas(), motivo, QString(), observacao, nullptr);
    AtualizarMenu();
    AtualizarIntimacao();
}

void TfrmIntimacoes::EditarPrazo()
{
    double prazo = 30;
    if (!Dialogos().InputNumber(QStringLiteral("Editar Prazo"),
                                QStringLiteral("Defina o novo prazo para as intimações selecionadas:"), prazo, 1,
                                2147483647, 1, IDialogos::vtInt))
        return;
    TAcoesIntimacoes(FMesa->IDProcurador(), FMesa->AcessoExclusao()).EditarPrazo(Selecionadas(), int(prazo), nullptr);
    AtualizarIntimacao();
}

// The seizure lots of the selected subpoenas of a process found here and
// still without answer.
void TfrmIntimacoes::AdicionarPenhora()
{
    QList<TItemPenhoraLote> itens;
    for (const TLinhaIntimacao &linha : Selecionadas())
        if (!linha.TemResposta() && linha.IdExecucao > 0)
            itens.append({linha.Processo, linha.Id});
    if (itens.isEmpty())
        return;
    TfrmPenhora::PenhorarProcesso(itens, nullptr, this);
    AtualizarIntimacao();
}

// One draft per subpoena with an execution and no answer, linked to it.
void TfrmIntimacoes::GerarResposta()
{
    if (!Dialogos().Pergunta(QStringLiteral("Gerar Resposta à Intimação"),
                             QStringLiteral("Somente as intimações selecionadas e sem resposta terão resposta "
                                            "gerada!\r\n\r\nDeseja gerar resposta?")))
        return;
    const QList<TLinhaIntimacao> itens = TAcoesIntimacoes::ParaResposta(Selecionadas());
    QList<TLotePeticionamento> execucoes;
    for (const TLinhaIntimacao &linha : itens)
        execucoes.append({linha.Processo, TDadosExecucao(linha.IdExecucao, linha.IdProcurador, linha.Id)});
    QStringList respostas;
    TfrmNovoPeticionamentoIntermediario::RascunhoIntimacao(execucoes, respostas, this);
    TdmIntimacao dm;
    for (const QString &resposta : respostas)
        dm.VincularResposta(resposta.section(QLatin1Char('='), 1).toInt(), resposta.section(QLatin1Char('='), 0, 0).toInt());
    if (!respostas.isEmpty())
        AtualizarIntimacao();
}

void TfrmIntimacoes::FinalizarResposta()
{
    if (!Dialogos().Pergunta(QStringLiteral("Finalizar Resposta à Intimação"),
                             QStringLiteral("Somente as intimações selecionadas com resposta em aberto terão a "
                                            "resposta finalizada!\r\n\r\nDeseja realmente continuar?")))
        return;
    TAcoesIntimacoes(FMesa->IDProcurador(), FMesa->AcessoExclusao())
        .MudarEstadoResposta(Selecionadas(), StatusPeticao::Finalizado, nullptr);
    AtualizarIntimacao();
}

void TfrmIntimacoes::ReabrirResposta()
{
    if (!Dialogos().Pergunta(QStringLiteral("Reabrir Resposta à Intimação"),
                             QStringLiteral("Somente as intimações selecionadas com resposta finalizada terão a "
                                            "resposta reaberta!\r\n\r\nDeseja realmente continuar?")))
        return;
    TAcoesIntimacoes(FMesa->IDProcurador(), FMesa->AcessoExclusao())
        .MudarEstadoResposta(Selecionadas(), StatusPeticao::Aberto, nullptr);
    AtualizarIntimacao();
}

// "Sim" waits TEMPPERG seconds.
void TfrmIntimacoes::ExcluirResposta()
{
    TAcoesIntimacoes acoes(FMesa->IDProcurador(), FMesa->AcessoExclusao());
    if (Dialogos().MessageTimer(acoes.ConfirmacaoExclusao(), QStringLiteral("Excluir resposta à intimação"),
                                IDialogos::TTipoMensagem::Confirmacao, IDialogos::btnSim | IDialogos::btnNao,
                                TParametrosPeticionamento::Ler().TempoPergunta)
        != IDialogos::mrSim)
        return;
    acoes.ExcluirRespostas(Selecionadas(), nullptr);
    AtualizarIntimacao();
}

void TfrmIntimacoes::closeEvent(QCloseEvent *evento)
{
    if (FMesa->Sincronizando()) {
        evento->ignore();
        Dialogos().Mensagem(QStringLiteral("Fechar Formulário"),
                            QStringLiteral("Não é possível parar a sincronização no momento!"), IDialogos::TIcone::Aviso);
        return;
    }
    TF_Padrao::closeEvent(evento);
}

void TfrmIntimacoes::FormClose(TCloseAction &acao)
{
    FRelogio->stop();
    acao = caFree;
}

void RegistrarJanelaIntimacoes()
{
    RegistrarJanela(QStringLiteral("TfrmIntimacoes"), [](QWidget *dono) { return new TfrmIntimacoes(dono); });
}
