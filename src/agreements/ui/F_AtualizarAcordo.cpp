/*
 * Runs the formula that updates debt agreements over the debts listed in a grid, then shows what
 * the run recorded as errors. One data dictionary feeds the grid, the filter, the print and the
 * run, so a run covers just the debts the filter leaves listed. A run prepares the formula,
 * collects the inscriptions and hands them to TAtualizarAcordo, which reports progress back to
 * this window and calls it for each formula evaluation. That evaluation goes straight through, or
 * to the debugger page when the run is followed. The progress methods depend on Processo, which
 * points to the progress window only while Executar is running.
 */
#include "F_AtualizarAcordo.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "AtualizarAcordo.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "DepuradorFormula.h"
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
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

#include <utility>

namespace fAtualizarAcordo {

const QString Titulo = QStringLiteral("Atualizar Acordo");
// The debts in agreement.
const QString FiltroAcordo = QStringLiteral("D029 = 1");
// The layouts of the agreement update print over the debts.
constexpr int DocumentoAtualizacao = 4;

// An empty text gives a button that shows its picture alone, as the navigation buttons do.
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
            // The destructor does not run for an object whose constructor throws, so CalculoInicia
            // has to be matched here before the error goes on.
            CalculoFinaliza();
            throw;
        }
    }
    ~TFormulaPreparada()
    {
        // Released in the reverse order of the constructor: the formula first, then the
        // calculation it was started under.
        FinalizaFormula(Rec);
        CalculoFinaliza();
    }
    // A copy would finalise the same record a second time, so the object stays with the scope that
    // made it.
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
    // The table, key, order and filter are all set before Activate below. D019 is asked for as an
    // additional field because Processar reads it from the rows to know which inscriptions to
    // update.
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->SetCamposAdicionais(QStringLiteral("D019"));
    FDicionario->SetOrder(QStringLiteral("D019"));
    FDicionario->SetExternalFilter(FiltroAcordo);
    // Has to exist before MontarJanela, which gives it to the occurrences grid as its model.
    FOcorrencias = std::make_unique<TConjuntoDados>(QStringLiteral("Qu_Erros"));
    MontarJanela();
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *grdDados, objectName());
    if (FDicionario->Activate())
        FGradeDicionario->Montar();

    // Zero or less means there is no update formula: the list stays empty and Processar refuses to
    // run. The run uses FFormula itself, not the entry chosen in the list, which holds this one
    // formula at most.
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
    // The body runs before the members are destroyed, so the dictionary is still whole when it is
    // deactivated.
    FDicionario->Deactivate();
}

// Null while the dictionary is not active, so callers test the result before using it.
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
    Depurador = MontarDebug();
    tsDebug = Depurador;
    // The debugger is a child of the tab widget but not yet one of its pages. Left visible, it
    // would be drawn over the other pages until MostrarPagina adds it.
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
    // Connected last, because adding the first page already changes the current one and
    // PaginaMudou should not run while the window is being built.
    connect(pcPaginas, &QTabWidget::currentChanged, this, [this] { ExecutarAcao(this, [this] { PaginaMudou(); }, Titulo); });
}

// The run screen's debugger; a line that fails while stepped ends the run.
TDepuradorFormula *TF_AtualizarAcordo::MontarDebug()
{
    TDepuradorFormula::TLigacoes ligacoes = TDepuradorFormula::LigacoesDoProcesso(
        fAtualizarAcordo::Titulo, ckAcompanhamento, Processo, [this] { MostrarPagina(tsDebug); });
    ligacoes.FalhaEncerra = true;
    return new TDepuradorFormula(std::move(ligacoes), pcPaginas);
}

void TF_AtualizarAcordo::MostrarPagina(QWidget *pagina)
{
    // The debug page gets its tab the first time it is asked for. Later calls find its index and
    // only switch to it, so the tab is not added twice.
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
    // Closed and opened again on each call, so the same method serves the first display and the
    // reload after a run. The left join keeps an occurrence whose error code has no description;
    // it is listed with that column null.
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
    // Leaving the filter dialog without a result keeps the current filter and list.
    if (!FDicionario->Active() || !FDicionario->FilterExecute())
        return;
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    // The restriction to agreements stays whatever the clerk filters. The parentheses matter: "A
    // or B" becomes "(D029 = 1) and (A or B)", while without them B alone would let in debts that
    // are not in agreement. Both texts go into one arg call, so a "%1" inside the clerk's filter
    // is not taken for a placeholder.
    FDicionario->SetExternalFilter(filtro.trimmed().isEmpty()
                                       ? fAtualizarAcordo::FiltroAcordo
                                       : QStringLiteral("(%1) and (%2)").arg(fAtualizarAcordo::FiltroAcordo, filtro));
    // The picture tells whether a filter of the clerk's is in force (26) or only the fixed one
    // (25).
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
    // A followed run handles window events while it waits, so another click can arrive before the
    // first call returns. The run therefore goes through FLoteUnico instead of calling Processar
    // directly.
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
    // Clears what earlier runs of this formula recorded, so the occurrences page shows this run
    // alone. Other formulas and modules keep theirs.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_ERROS_FORMULAS where MODULO = 'KOLT' and CODIGO_FORMULA = :F"),
                {{QStringLiteral("F"), FFormula}});

    // Lives until Processar returns, so each exit below, by return or by exception, also releases
    // the formula.
    TFormulaPreparada formula(FFormula);
    // The outputs of the formula are checked before any debt is touched. If the check fails,
    // nothing is processed.
    if (!ExecutarAcao(
            this, [&] { TAtualizarAcordo::ConferirSaidas(formula.Rec); }, QStringLiteral("Atenção!!!"),
            IDialogos::TIcone::Aviso))
        return;
    QStringList inscricoes;
    if (ckIndividual->isChecked()) {
        // "Individual" takes the inscription of the row the cursor is on.
        inscricoes.append(dividas->Valor(QStringLiteral("D019")).toString().trimmed());
    } else {
        // Walks the whole list and leaves the cursor at its end. An inscription with several debts
        // listed is added once per debt: two rows of inscription 10 give 10, 10.
        for (dividas->Primeiro(); !dividas->Fim(); dividas->Proximo())
            inscricoes.append(dividas->Valor(QStringLiteral("D019")).toString().trimmed());
    }
    // The grid is not repainted during the run. The catch turns painting on again before passing
    // the error on, otherwise the grid would stay frozen after a failure.
    grdDados->setUpdatesEnabled(false);
    int processos = 0;
    try {
        processos = Executar(formula.Rec, inscricoes);
    } catch (...) {
        grdDados->setUpdatesEnabled(true);
        throw;
    }
    // Reloaded while painting is still off, so the clerk sees the new values in one repaint.
    FDicionario->Refresh();
    grdDados->setUpdatesEnabled(true);
    AbrirOcorrencias();
    // Reached only when Executar returns normally; a run that throws leaves no audit entry here.
    // The text is cut to 255 characters.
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
    TF_Processo processo(this);
    // Points to a local object, so it is set back to null below before this method returns.
    Processo = &processo;
    TAtualizarAcordo atualizar(formula, this, [this](TFormulaRec &f, TErroExecucao &erro) { Avaliar(f, erro); });
    if (ckAcompanhamento->isChecked())
        atualizar.ConfirmarACada(1);
    int processos = 0;
    // The work is only stored here; the window runs it once it is shown. The count comes back
    // through the captured variable.
    processo.Proc = [&] { processos = atualizar.Processar(inscricoes); };
    if (ckAcompanhamento->isChecked()) {
        MostrarPagina(tsDebug);
        processo.setModal(false);
        processo.show();
        // Stands in for exec, which would block the debug page. It waits until the window is
        // closed and the work has ended, since a window hidden early would otherwise let the
        // locals be destroyed under a running process. WaitForMoreEvents sleeps between events
        // instead of spinning.
        while (processo.isVisible() || !processo.terminou)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } else {
        processo.exec();
    }
    Processo = nullptr;
    Depurador->Encerrar();
    MostrarPagina(tsCadastro);
    // The failure is kept by the window and thrown again only after the debugger is ended and the
    // first page is back, so the screen is restored in either case. The refusals are then not
    // shown.
    if (processo.Falha)
        std::rethrow_exception(processo.Falha);
    // The inscriptions another station changed during the run.
    Dialogos().MostrarRecusas(atualizar.Recusas(), fAtualizarAcordo::Titulo);
    return processos;
}

// ---- The progress

bool TF_AtualizarAcordo::ParadaSolicitada() const
{
    // With no progress window, or with one whose work has ended, the answer is to stop.
    return !Processo || Processo->terminou;
}

void TF_AtualizarAcordo::InitProgress(int maximo, const QString &, bool)
{
    // The position restarts with each call, and the maximum is kept because UpdateProgress is not
    // given it.
    FPosicao = 0;
    FMaximo = maximo;
    if (Processo)
        Processo->Progresso(0, maximo, QString());
}

void TF_AtualizarAcordo::UpdateProgress(const QString &textoComplementar)
{
    ++FPosicao;
    // The leading separator is dropped, as the text stands alone in the window: " - 123" is shown
    // as "123".
    if (Processo)
        Processo->Progresso(FPosicao, FMaximo, textoComplementar.startsWith(QLatin1String(" - "))
                                                   ? textoComplementar.mid(3)
                                                   : textoComplementar);
}

// ---- The stepping pass

void TF_AtualizarAcordo::Avaliar(TFormulaRec &formula, TErroExecucao &erro)
{
    // The box is read at each evaluation, so unticking it during a run makes the following
    // evaluations go straight through.
    if (!ckAcompanhamento->isChecked()) {
        CalcularFormulaTela(formula, erro);
        return;
    }
    Depurador->Avaliar(formula, erro);
}
