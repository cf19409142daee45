#include "F_AtualizarAcordo.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "AtualizarAcordo.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "ConjuntoDados.h"
#include "ControlesCadastroFormula.h"
#include "Dialogos.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "F_DebugEvaluate.h"
#include "F_Impressao_Carne_Escolha.h"
#include "F_Processo.h"
#include "Frame_Layout.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ServicosDicionario.h"
#include "TravaFechamento.h"
#include "Valor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStringList>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace fAtualizarAcordo {

const QString Titulo = QStringLiteral("Atualizar Acordo");
// The debts in agreement.
const QString FiltroAcordo = QStringLiteral("D029 = 1");
// The layouts of the agreement update print over the debts.
constexpr int DocumentoAtualizacao = 4;

// The value a stepped line shows: an array is "[VETOR]".
QString TextoPasso(const TValor &valor)
{
    return valor.EhVetor() ? QStringLiteral("[VETOR]") : TF_DebugEvaluate::TextoValor(valor);
}

QPushButton *Botao(const QString &texto, const char *nome, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, imagem);
    return botao;
}

// The formula prepared for a run and released whatever way it ends.
class TFormulaPreparada
{
public:
    explicit TFormulaPreparada(int codigo)
    {
        CalculoInicia();
        try {
            Rec = IniciaFormula(codigo, nullptr);
        } catch (...) {
            CalculoFinaliza();
            throw;
        }
    }
    ~TFormulaPreparada()
    {
        FinalizaFormula(Rec);
        CalculoFinaliza();
    }
    TFormulaPreparada(const TFormulaPreparada &) = delete;
    TFormulaPreparada &operator=(const TFormulaPreparada &) = delete;

    TFormulaRec Rec;
};

} // namespace fAtualizarAcordo

TF_AtualizarAcordo::TF_AtualizarAcordo(QWidget *pai)
    : TF_Padrao(fAtualizarAcordo::Titulo, pai)
{
    using namespace fAtualizarAcordo;
    setObjectName(QStringLiteral("F_AtualizarAcordo"));
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->SetCamposAdicionais(QStringLiteral("D019"));
    FDicionario->SetOrder(QStringLiteral("D019"));
    FDicionario->SetExternalFilter(FiltroAcordo);
    FOcorrencias = std::make_unique<TConjuntoDados>(QStringLiteral("Qu_Erros"));
    MontarJanela();
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *grdDados, objectName());
    if (FDicionario->Activate())
        FGradeDicionario->Montar();

    FFormula = TAtualizarAcordo::FormulaAtual();
    if (FFormula > 0) {
        FNomeFormula = ValorUnicoSQL(AliasPadrao, QStringLiteral("select NOME from UVE_FORMULAS_DE_CALCULO where CODIGO = :C"),
                                     {{QStringLiteral("C"), FFormula}})
                           .toString()
                           .trimmed();
        cbFormula->addItem(FNomeFormula, FFormula);
    }
    AbrirOcorrencias();
}

TF_AtualizarAcordo::~TF_AtualizarAcordo()
{
    FDicionario->Deactivate();
}

TConjuntoDados *TF_AtualizarAcordo::Dividas() const
{
    return FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
}

void TF_AtualizarAcordo::MontarJanela()
{
    using namespace fAtualizarAcordo;
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    cbFormula = new QComboBox(this);
    cbFormula->setMinimumWidth(260);
    auto *lbFormula = new QLabel(QStringLiteral("Fórmula:"), this);
    lbFormula->setBuddy(cbFormula);
    ckIndividual = new QCheckBox(QStringLiteral("Individual"), this);
    ckAcompanhamento = new QCheckBox(QStringLiteral("Acompanhamento"), this);
    topo->addWidget(lbFormula);
    topo->addWidget(cbFormula);
    topo->addStretch();
    topo->addWidget(ckIndividual);
    topo->addWidget(ckAcompanhamento);
    layout->addLayout(topo);

    pcPaginas = new QTabWidget(this);
    grdDados = new TGradeKolt(pcPaginas);
    grdDados->setObjectName(QStringLiteral("grdDados"));
    grdDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    tsCadastro = grdDados;
    pcPaginas->addTab(grdDados, QStringLiteral("&Cadastro"));
    grdOcorrencias = new TGradeKolt(pcPaginas);
    grdOcorrencias->setObjectName(QStringLiteral("grdOcorrencias"));
    grdOcorrencias->setModel(FOcorrencias.get());
    tsOcorrencias = grdOcorrencias;
    pcPaginas->addTab(grdOcorrencias, QStringLiteral("&Ocorrências"));
    Frame_Layout1 = new TFrame_Layout(pcPaginas);
    Frame_Layout1->setObjectName(QStringLiteral("Frame_Layout1"));
    tsModelos = Frame_Layout1;
    pcPaginas->addTab(Frame_Layout1, QStringLiteral("&Modelos"));
    tsDebug = MontarDebug();
    tsDebug->hide();
    layout->addWidget(pcPaginas, 1);

    auto *acoes = new QHBoxLayout;
    btAnterior = Botao(QString(), "btAnterior", 12, this);
    btProximo = Botao(QString(), "btProximo", 16, this);
    btRecarregar = Botao(QString(), "btRecarregar", 6, this);
    btRecarregar->setToolTip(QStringLiteral("Recarrega os Dados do Servidor"));
    btFiltrar = Botao(QStringLiteral("Filtra&r"), "btFiltrar", 25, this);
    btImprimir = Botao(QStringLiteral("&Imprimir"), "btImprimir", 32, this);
    btProcessar = Botao(QStringLiteral("&Processar"), "btProcessar", 36, this);
    btFechar = Botao(QStringLiteral("&Fechar"), "btFechar", 24, this);
    for (QPushButton *b : {btAnterior, btProximo, btRecarregar})
        acoes->addWidget(b);
    acoes->addStretch();
    for (QPushButton *b : {btFiltrar, btImprimir, btProcessar, btFechar})
        acoes->addWidget(b);
    layout->addLayout(acoes);

    connect(btAnterior, &QPushButton::clicked, this, [this] {
        if (TConjuntoDados *d = Dividas())
            d->Anterior();
    });
    connect(btProximo, &QPushButton::clicked, this, [this] {
        if (TConjuntoDados *d = Dividas())
            d->Proximo();
    });
    connect(btRecarregar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FDicionario->Refresh(); }, Titulo); });
    connect(btFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btFiltrarClick(); }, Titulo); });
    connect(btImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btImprimirClick(); }, Titulo); });
    connect(btProcessar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btProcessarClick(); }, Titulo); });
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(pcPaginas, &QTabWidget::currentChanged, this, [this] { ExecutarAcao(this, [this] { PaginaMudou(); }, Titulo); });
}

QWidget *TF_AtualizarAcordo::MontarDebug()
{
    using namespace fAtualizarAcordo;
    auto *pagina = new QWidget(pcPaginas);
    pagina->setObjectName(QStringLiteral("tsDebug"));
    auto *layout = new QVBoxLayout(pagina);

    FLinhasDebug = std::make_unique<TConjuntoDados>(QStringLiteral("RxMemoryData2"));
    FLinhasDebug->AdicionarCampo(NovoCampo(QStringLiteral("Linha"), QMetaType::Int, QStringLiteral("Linha")));
    FLinhasDebug->AdicionarCampo(NovoCampo(QStringLiteral("Resultado"), QMetaType::QString, QStringLiteral("Resultado"), true, 15));
    FLinhasDebug->AdicionarCampo(NovoCampo(QStringLiteral("Expressao"), QMetaType::QString, QStringLiteral("Expressão"), true, 255));
    FLinhasDebug->CriarDados();
    FResultadosDebug = std::make_unique<TConjuntoDados>(QStringLiteral("RxMemoryData1"));
    FResultadosDebug->AdicionarCampo(NovoCampo(QStringLiteral("Resultado"), QMetaType::QString, QStringLiteral("Resultado"), true, 15));
    FResultadosDebug->AdicionarCampo(NovoCampo(QStringLiteral("Expressao"), QMetaType::QString, QStringLiteral("Expressão"), true, 255));
    FResultadosDebug->AdicionarCampo(NovoCampo(QStringLiteral("Valor"), QMetaType::QString, QStringLiteral("Valor"), true, 50));
    FResultadosDebug->CriarDados();

    auto *divisao = new QSplitter(Qt::Horizontal, pagina);
    auto *painelFormula = new QWidget(divisao);
    auto *colunaFormula = new QVBoxLayout(painelFormula);
    colunaFormula->setContentsMargins(0, 0, 0, 0);
    colunaFormula->addWidget(new QLabel(QStringLiteral("Fórmula"), painelFormula));
    grdLinhas = GradeCadastroFormula("grdLinhas", FLinhasDebug.get(), painelFormula);
    colunaFormula->addWidget(grdLinhas, 1);
    auto *resultado = new QWidget(divisao);
    auto *colunaResultado = new QVBoxLayout(resultado);
    colunaResultado->setContentsMargins(0, 0, 0, 0);
    colunaResultado->addWidget(new QLabel(QStringLiteral("Resultado"), resultado));
    grdResultados = GradeCadastroFormula("grdResultados", FResultadosDebug.get(), resultado);
    colunaResultado->addWidget(grdResultados, 1);
    divisao->addWidget(painelFormula);
    divisao->addWidget(resultado);
    for (TGradeKolt *grade : {grdLinhas, grdResultados})
        grade->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(divisao, 1);

    auto *controles = new QHBoxLayout;
    auto *lbIntervalo = new QLabel(QStringLiteral("Intervalo da animação"), pagina);
    edIntervalo = new QSpinBox(pagina);
    edIntervalo->setRange(1, 3600000);
    edIntervalo->setValue(200);
    edIntervalo->setGroupSeparatorShown(true);
    lbIntervalo->setBuddy(edIntervalo);
    btAvaliar = new QPushButton(QStringLiteral("Avaliar"), pagina);
    btMonitorar = new QPushButton(QStringLiteral("&Monitorar"), pagina);
    btRegistro = new QPushButton(QStringLiteral("&Registro"), pagina);
    btLinha = new QPushButton(QStringLiteral("&Linha"), pagina);
    btContinuar = new QPushButton(QStringLiteral("C&ontinuar"), pagina);
    btCancelarDebug = new QPushButton(QStringLiteral("&Cancelar"), pagina);
    controles->addWidget(lbIntervalo);
    controles->addWidget(edIntervalo);
    controles->addStretch();
    btAvaliar->setObjectName(QStringLiteral("btAvaliar"));
    btMonitorar->setObjectName(QStringLiteral("btMonitorar"));
    btRegistro->setObjectName(QStringLiteral("btRegistro"));
    btLinha->setObjectName(QStringLiteral("btLinha"));
    btContinuar->setObjectName(QStringLiteral("btContinuar"));
    btCancelarDebug->setObjectName(QStringLiteral("btCancelarDebug"));
    for (QPushButton *botao : {btAvaliar, btMonitorar, btRegistro, btLinha, btContinuar, btCancelarDebug}) {
        botao->setAutoDefault(false);
        controles->addWidget(botao);
    }
    layout->addLayout(controles);

    FAnimacao = new QTimer(this);
    connect(FAnimacao, &QTimer::timeout, this, [this] {
        // The animation runs on across instalments until the clerk stops
        // following the run or cancels it.
        if (!ckAcompanhamento->isChecked() || ParadaSolicitada()) {
            FAnimacao->stop();
            return;
        }
        if (DebugRunning)
            ExecutarAcao(this, [this] { Linha(); }, Titulo);
    });
    connect(btAvaliar, &QPushButton::clicked, this, &TF_AtualizarAcordo::btAvaliarClick);
    connect(btMonitorar, &QPushButton::clicked, this, &TF_AtualizarAcordo::btMonitorarClick);
    connect(btLinha, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btLinhaClick(); }, Titulo); });
    connect(btRegistro, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btRegistroClick(); }, Titulo); });
    connect(btContinuar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btContinuarClick(); }, Titulo); });
    connect(btCancelarDebug, &QPushButton::clicked, this, &TF_AtualizarAcordo::btCancelarDebugClick);
    return pagina;
}

void TF_AtualizarAcordo::MostrarPagina(QWidget *pagina)
{
    if (pagina == tsDebug && pcPaginas->indexOf(tsDebug) < 0)
        pcPaginas->addTab(tsDebug, QStringLiteral("Debug"));
    pcPaginas->setCurrentWidget(pagina);
}

// The layouts of the agreement update are bound to the debts as listed
// when their page is shown.
void TF_AtualizarAcordo::PaginaMudou()
{
    if (pcPaginas->currentWidget() == tsModelos && Dividas())
        Frame_Layout1->FrameOn(fAtualizarAcordo::DocumentoAtualizacao, Dividas(), false);
}

void TF_AtualizarAcordo::AbrirOcorrencias()
{
    FOcorrencias->Fechar();
    FOcorrencias->DefinirSQL(QStringLiteral(
        "select e.IDENTIFICACAO, e.ERRO, td.DESCRICAO, e.COMPLEMENTO from UVE_ERROS_FORMULAS e "
        "left join UVE_TABELAS_DESCRITIVAS td on (td.ID = 76 and td.CHAVE = cast(e.ERRO as varchar(8))) "
        "where e.CODIGO_FORMULA = :FORMULA and e.MODULO = 'KOLT' order by e.IDENTIFICACAO"));
    FOcorrencias->DefinirParametro(QStringLiteral("FORMULA"), FFormula);
    FOcorrencias->Abrir();
}

void TF_AtualizarAcordo::btFiltrarClick()
{
    if (!FDicionario->Active() || !FDicionario->FilterExecute())
        return;
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    FDicionario->SetExternalFilter(filtro.trimmed().isEmpty()
                                       ? fAtualizarAcordo::FiltroAcordo
                                       : QStringLiteral("(%1) and (%2)").arg(fAtualizarAcordo::FiltroAcordo, filtro));
    ImgBotao(btFiltrar, filtro.trimmed().isEmpty() ? 25 : 26);
    FDicionario->Refresh();
}

void TF_AtualizarAcordo::btImprimirClick()
{
    TConjuntoDados *dividas = Dividas();
    if (!dividas)
        return;
    ImprimirRelatorio(fAtualizarAcordo::DocumentoAtualizacao, *dividas, QString());
}

void TF_AtualizarAcordo::btProcessarClick()
{
    FLoteUnico.Executar([this] { Processar(); });
}

void TF_AtualizarAcordo::Processar()
{
    using namespace fAtualizarAcordo;
    // Rewriting instalment values is the manager's right, not the consultant's.
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_ATUAL")))
        throw ERecusa(Titulo, QStringLiteral("Usuário sem permissão para processar a atualização de acordos."));
    if (FFormula <= 0)
        throw ERecusa(Titulo, QStringLiteral("Não existe fórmula de Atualização de Acordos."));
    TConjuntoDados *dividas = Dividas();
    if (!dividas || dividas->Quantidade() == 0)
        return;
    QElapsedTimer relogio;
    relogio.start();
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_ERROS_FORMULAS where MODULO = 'KOLT' and CODIGO_FORMULA = :F"),
                {{QStringLiteral("F"), FFormula}});

    TFormulaPreparada formula(FFormula);
    if (!ExecutarAcao(
            this, [&] { TAtualizarAcordo::ConferirSaidas(formula.Rec); }, QStringLiteral("Atenção!!!"),
            IDialogos::TIcone::Aviso))
        return;
    QStringList inscricoes;
    if (ckIndividual->isChecked()) {
        inscricoes.append(dividas->Valor(QStringLiteral("D019")).toString().trimmed());
    } else {
        for (dividas->Primeiro(); !dividas->Fim(); dividas->Proximo())
            inscricoes.append(dividas->Valor(QStringLiteral("D019")).toString().trimmed());
    }
    grdDados->setUpdatesEnabled(false);
    int processos = 0;
    try {
        processos = Executar(formula.Rec, inscricoes);
    } catch (...) {
        grdDados->setUpdatesEnabled(true);
        throw;
    }
    FDicionario->Refresh();
    grdDados->setUpdatesEnabled(true);
    AbrirOcorrencias();
    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_ATUAL"),
                            QStringLiteral("Processou a Fórmula '%1', Tipo 'Atualização de Acordos' e Código : %2")
                                .arg(FNomeFormula)
                                .arg(FFormula)
                                .left(255));
    Dialogos().Mensagem(QStringLiteral("Atenção"),
                        QStringLiteral("Processo concluído para %1 registros - %2")
                            .arg(processos)
                            .arg(QTime(0, 0).addMSecs(int(relogio.elapsed())).toString(QStringLiteral("hh:mm:ss"))),
                        IDialogos::TIcone::Aviso);
}

// The run in the progress window; followed, the window does not block the
// "Debug" page the clerk steps on.
int TF_AtualizarAcordo::Executar(TFormulaRec &formula, const QStringList &inscricoes)
{
    TTravaFechamento trava(this);
    DebugRunning = false;
    TF_Processo processo(this);
    Processo = &processo;
    TAtualizarAcordo atualizar(formula, this, [this](TFormulaRec &f, TErroExecucao &erro) { Avaliar(f, erro); });
    if (ckAcompanhamento->isChecked())
        atualizar.ConfirmarACada(1);
    int processos = 0;
    processo.Proc = [&] { processos = atualizar.Processar(inscricoes); };
    if (ckAcompanhamento->isChecked()) {
        MostrarPagina(tsDebug);
        processo.setModal(false);
        processo.show();
        while (processo.isVisible() || !processo.terminou)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } else {
        processo.exec();
    }
    Processo = nullptr;
    FAnimacao->stop();
    CloseDebug();
    MostrarPagina(tsCadastro);
    if (processo.Falha)
        std::rethrow_exception(processo.Falha);
    return processos;
}

// ---- The progress

bool TF_AtualizarAcordo::ParadaSolicitada() const
{
    return !Processo || Processo->terminou;
}

void TF_AtualizarAcordo::InitProgress(int maximo, const QString &, bool)
{
    FPosicao = 0;
    FMaximo = maximo;
    if (Processo)
        Processo->Progresso(0, maximo, QString());
}

void TF_AtualizarAcordo::UpdateProgress(const QString &textoComplementar)
{
    ++FPosicao;
    if (Processo)
        Processo->Progresso(FPosicao, FMaximo, textoComplementar.startsWith(QLatin1String(" - "))
                                                   ? textoComplementar.mid(3)
                                                   : textoComplementar);
}

// ---- The stepping pass

void TF_AtualizarAcordo::Avaliar(TFormulaRec &formula, TErroExecucao &erro)
{
    if (!ckAcompanhamento->isChecked()) {
        CalcularFormulaTela(formula, erro);
        return;
    }
    erro.Limpar();
    Controle = 0;
    CreateDebug(formula);
    while (DebugRunning && !ParadaSolicitada())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!FErroDebug.Vazio())
        erro = FErroDebug;
    else if (FDepuracao)
        erro = FDepuracao->Erro();
    CloseDebug();
}

void TF_AtualizarAcordo::CreateDebug(TFormulaRec &formula)
{
    DebugRunning = true;
    FErroDebug.Limpar();
    MostrarPagina(tsDebug);
    FDepuracao = std::make_unique<TDepuracaoFormula>(formula);
    {
        TControlesDesabilitados parados(*FLinhasDebug);
        FLinhasDebug->Esvaziar();
        FResultadosDebug->Esvaziar();
        for (int j = 0; j < formula.Lista_Re.size(); ++j) {
            FLinhasDebug->Adicionar();
            FLinhasDebug->DefinirValor(QStringLiteral("Linha"), j);
            FLinhasDebug->DefinirValor(QStringLiteral("Resultado"), formula.Lista_Re.at(j));
            FLinhasDebug->DefinirValor(QStringLiteral("Expressao"), formula.Lista_St.value(j));
            FLinhasDebug->Gravar();
        }
        FLinhasDebug->Primeiro();
    }
    grdLinhas->selectRow(0);
    delete Avaliador;
    Avaliador = new TF_DebugEvaluate(*formula.Parser, this);
}

void TF_AtualizarAcordo::CloseDebug()
{
    delete Avaliador;
    DebugRunning = false;
    FDepuracao.reset();
}

bool TF_AtualizarAcordo::Animando() const
{
    return FAnimacao->isActive();
}

void TF_AtualizarAcordo::Linha()
{
    if (!DebugRunning || !FDepuracao || FLinhasDebug->Quantidade() == 0)
        return;
    if (FDepuracao->Terminou()) {
        Controle = 2;
        DebugRunning = false;
        return;
    }
    const TDepuracaoFormula::TPasso passo = FDepuracao->ProximaLinha();
    if (!passo.Excecao.isEmpty()) {
        // A failing line ends the run as "&Cancelar" does; the run reports
        // the line with its error.
        FAnimacao->stop();
        FErroDebug.Mensagem = passo.Excecao;
        FErroDebug.Linha = passo.Resultado + QStringLiteral(" = ") + passo.Expressao;
        if (Processo)
            Processo->terminou = true;
        DebugRunning = false;
        return;
    }
    FResultadosDebug->Adicionar();
    FResultadosDebug->DefinirValor(QStringLiteral("Resultado"), passo.Resultado);
    FResultadosDebug->DefinirValor(QStringLiteral("Expressao"), passo.Expressao.left(255));
    FResultadosDebug->DefinirValor(QStringLiteral("Valor"), fAtualizarAcordo::TextoPasso(passo.Valor).left(50));
    FResultadosDebug->Gravar();
    const int linha = qMin(FDepuracao->LinhaNo(), FLinhasDebug->Quantidade() - 1);
    if (linha >= 0) {
        FLinhasDebug->IrPara(linha);
        grdLinhas->selectRow(linha);
    }
}

void TF_AtualizarAcordo::btLinhaClick()
{
    FAnimacao->stop();
    Linha();
}

void TF_AtualizarAcordo::btMonitorarClick()
{
    if (!DebugRunning)
        return;
    FAnimacao->start(edIntervalo->value());
}

void TF_AtualizarAcordo::btRegistroClick()
{
    FAnimacao->stop();
    if (!DebugRunning || !FDepuracao)
        return;
    FDepuracao->ExecutarRestante();
    Controle = 1;
    DebugRunning = false;
}

void TF_AtualizarAcordo::btContinuarClick()
{
    FAnimacao->stop();
    if (!DebugRunning || !FDepuracao)
        return;
    FDepuracao->ExecutarRestante();
    ckAcompanhamento->setChecked(false);
    if (Processo)
        Processo->raise();
    DebugRunning = false;
}

void TF_AtualizarAcordo::btCancelarDebugClick()
{
    FAnimacao->stop();
    if (!DebugRunning)
        return;
    if (Processo)
        Processo->terminou = true;
    DebugRunning = false;
}

void TF_AtualizarAcordo::btAvaliarClick()
{
    if (!Avaliador)
        return;
    Avaliador->show();
    Avaliador->raise();
}
