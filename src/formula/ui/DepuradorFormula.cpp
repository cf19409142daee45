/*
 * Lets the user step through one formula evaluation at a time, inside a nested event loop. Avaliar
 * opens a TDepuracaoFormula and handles events until FRodando falls or the run is stopped;
 * meanwhile the buttons and the animation timer step lines or clear that flag. Stepped lines are
 * appended to FResultados, while the selection in FLinhas follows the execution position. The
 * window running the formula is reached through the callbacks in FLigacoes, where Acompanhando,
 * Parada, Cancelar and Continuar must be set, as they are called without a test.
 */
#include "DepuradorFormula.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "ControlesCadastroFormula.h"
#include "Dialogos.h"
#include "F_DebugEvaluate.h"
#include "F_Processo.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "Valor.h"
#include "VetorFormulas.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// The value a stepped line shows: an array is "[VETOR]", a null "Null".
QString depurador_TextoPasso(const TValor &valor)
{
    // Tested before TextoValor, which would write an array as "[Array]" instead.
    if (valor.EhVetor())
        return QStringLiteral("[VETOR]");
    return TF_DebugEvaluate::TextoValor(valor);
}

QPushButton *depurador_Botao(const QString &texto, const char *nome, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter in the
    // interval box could then press it.
    botao->setAutoDefault(false);
    return botao;
}

} // namespace

// The lambdas hold processo by reference, so the caller's QPointer has to outlive the returned
// links; in exchange they see a progress window created or destroyed later. A null pointer counts
// as a stopped run. The check box is held as a plain pointer and must outlive them too.
TDepuradorFormula::TLigacoes TDepuradorFormula::LigacoesDoProcesso(const QString &titulo, QCheckBox *acompanhamento,
                                                                   const QPointer<TF_Processo> &processo,
                                                                   std::function<void()> mostrar)
{
    TLigacoes ligacoes;
    ligacoes.Titulo = titulo;
    ligacoes.Acompanhando = [acompanhamento] { return acompanhamento->isChecked(); };
    ligacoes.Parada = [&processo] { return !processo || processo->terminou; };
    ligacoes.Cancelar = [&processo] {
        if (processo)
            processo->terminou = true;
    };
    ligacoes.Continuar = [acompanhamento, &processo] {
        acompanhamento->setChecked(false);
        if (processo)
            processo->raise();
    };
    ligacoes.Mostrar = std::move(mostrar);
    return ligacoes;
}

TDepuradorFormula::TDepuradorFormula(TLigacoes ligacoes, QWidget *pai)
    : QWidget(pai)
    , FLigacoes(std::move(ligacoes))
{
    setObjectName(QStringLiteral("tsDebug"));
    Montar();
}

// The QPointer is null if the dialog was already destroyed, and deleting null does nothing.
TDepuradorFormula::~TDepuradorFormula()
{
    delete FAvaliador;
}

void TDepuradorFormula::Montar()
{
    auto *layout = new QVBoxLayout(this);

    FLinhas = std::make_unique<TConjuntoDados>(QStringLiteral("RxMemoryData2"));
    FLinhas->AdicionarCampo(NovoCampo(QStringLiteral("Linha"), QMetaType::Int, QStringLiteral("Linha")));
    FLinhas->AdicionarCampo(NovoCampo(QStringLiteral("Resultado"), QMetaType::QString, QStringLiteral("Resultado"), true, 15));
    FLinhas->AdicionarCampo(NovoCampo(QStringLiteral("Expressao"), QMetaType::QString, QStringLiteral("Expressão"), true, 255));
    FLinhas->CriarDados();
    FResultados = std::make_unique<TConjuntoDados>(QStringLiteral("RxMemoryData1"));
    FResultados->AdicionarCampo(NovoCampo(QStringLiteral("Resultado"), QMetaType::QString, QStringLiteral("Resultado"), true, 15));
    FResultados->AdicionarCampo(NovoCampo(QStringLiteral("Expressao"), QMetaType::QString, QStringLiteral("Expressão"), true, 255));
    FResultados->AdicionarCampo(NovoCampo(QStringLiteral("Valor"), QMetaType::QString, QStringLiteral("Valor"), true, 50));
    FResultados->CriarDados();

    auto *divisao = new QSplitter(Qt::Horizontal, this);
    grdLinhas = GradeCadastroFormula("grdLinhas", FLinhas.get(), divisao);
    grdResultados = GradeCadastroFormula("grdResultados", FResultados.get(), divisao);
    divisao->addWidget(grdLinhas);
    divisao->addWidget(grdResultados);
    for (TGradeKolt *grade : {grdLinhas, grdResultados})
        grade->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(divisao, 1);

    auto *controles = new QHBoxLayout;
    auto *lbIntervalo = new QLabel(QStringLiteral("Intervalo da animação"), this);
    edIntervalo = new QSpinBox(this);
    edIntervalo->setRange(100, 60000);
    edIntervalo->setValue(200);
    edIntervalo->setSuffix(QStringLiteral(" ms"));
    lbIntervalo->setBuddy(edIntervalo);
    btAnimar = depurador_Botao(QStringLiteral("&Animar"), "btAnimar", this);
    btRegistro = depurador_Botao(QStringLiteral("&Registro"), "btRegistro", this);
    btLinha = depurador_Botao(QStringLiteral("&Linha"), "btLinha", this);
    btContinuar = depurador_Botao(QStringLiteral("C&ontinuar"), "btContinuar", this);
    btCancelarDebug = depurador_Botao(QStringLiteral("&Cancelar"), "btCancelarDebug", this);
    btOpcoes = depurador_Botao(QStringLiteral("Opções"), "btOpcoes", this);
    auto *menu = new QMenu(btOpcoes);
    const QString titulo = FLigacoes.Titulo;
    connect(menu->addAction(QStringLiteral("Avaliar")), &QAction::triggered, this, &TDepuradorFormula::MostrarAvaliador);
    connect(menu->addAction(QStringLiteral("Imprimir")), &QAction::triggered, this,
            [this, titulo] { ExecutarAcao(this, [this] { Imprimir(); }, titulo); });
    connect(menu->addAction(QStringLiteral("Exportar")), &QAction::triggered, this,
            [this, titulo] { ExecutarAcao(this, [this] { Exportar(); }, titulo); });
    btOpcoes->setMenu(menu);
    controles->addWidget(lbIntervalo);
    controles->addWidget(edIntervalo);
    controles->addStretch();
    for (QPushButton *botao : {btAnimar, btRegistro, btLinha, btContinuar, btCancelarDebug, btOpcoes})
        controles->addWidget(botao);
    layout->addLayout(controles);

    FAnimacao = new QTimer(this);
    connect(FAnimacao, &QTimer::timeout, this, [this, titulo] {
        // The animation runs on across evaluations until the clerk stops
        // following the run or stops it.
        if (!FLigacoes.Acompanhando() || FLigacoes.Parada()) {
            FAnimacao->stop();
            return;
        }
        // Between two evaluations FRodando is false: the tick is skipped but the timer keeps
        // running, so the next evaluation is animated without another click.
        if (FRodando)
            ExecutarAcao(this, [this] { Linha(); }, titulo);
    });
    // The interval is read on the click; a change made during an animation takes effect at the
    // next click, which restarts the timer.
    connect(btAnimar, &QPushButton::clicked, this, [this] { FAnimacao->start(edIntervalo->value()); });
    connect(btLinha, &QPushButton::clicked, this, [this, titulo] {
        ExecutarAcao(this, [this] {
            FAnimacao->stop();
            Linha();
        }, titulo);
    });
    connect(btRegistro, &QPushButton::clicked, this, [this, titulo] { ExecutarAcao(this, [this] { Registro(); }, titulo); });
    connect(btContinuar, &QPushButton::clicked, this, [this, titulo] { ExecutarAcao(this, [this] { Continuar(); }, titulo); });
    connect(btCancelarDebug, &QPushButton::clicked, this, &TDepuradorFormula::Cancelar);
}

// Blocks its caller while the user's clicks are still handled. The error handed back is the line
// that ended the run in Linha if there is one, otherwise what the debug state recorded.
void TDepuradorFormula::Avaliar(TFormulaRec &formula, TErroExecucao &erro)
{
    erro.Limpar();
    FControle = 0;
    Abrir(formula);
    // WaitForMoreEvents sleeps until something arrives, so waiting does not spin; both conditions
    // are tested again after each batch of events.
    while (FRodando && !FLigacoes.Parada())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Must be read before Fechar, which destroys FDepuracao.
    if (!FErro.Vazio())
        erro = FErro;
    else if (FDepuracao)
        erro = FDepuracao->Erro();
    Fechar();
}

void TDepuradorFormula::Encerrar()
{
    FAnimacao->stop();
    Fechar();
}

// The rows of the previous evaluation stay readable until this point, where both lists are emptied
// and the left one is refilled with one row per entry of Lista_Re.
void TDepuradorFormula::Abrir(TFormulaRec &formula)
{
    FRodando = true;
    FErro.Limpar();
    if (FLigacoes.Mostrar)
        FLigacoes.Mostrar();
    FDepuracao = std::make_unique<TDepuracaoFormula>(formula);
    {
        TControlesDesabilitados parados(*FLinhas);
        FLinhas->Esvaziar();
        FResultados->Esvaziar();
        for (int j = 0; j < formula.Lista_Re.size(); ++j) {
            FLinhas->Adicionar();
            FLinhas->DefinirValor(QStringLiteral("Linha"), j);
            FLinhas->DefinirValor(QStringLiteral("Resultado"), formula.Lista_Re.at(j));
            // value(j) gives an empty text when Lista_St is shorter than Lista_Re, where at(j)
            // would be out of range.
            FLinhas->DefinirValor(QStringLiteral("Expressao"), formula.Lista_St.value(j));
            FLinhas->Gravar();
        }
        FLinhas->Primeiro();
    }
    grdLinhas->selectRow(0);
    // The evaluator holds a reference to the parser it was built with, so one left from an earlier
    // evaluation cannot serve this formula.
    delete FAvaliador;
    FAvaliador = new TF_DebugEvaluate(*formula.Parser, this);
}

// Leaves FControle and the rows of both lists alone, so how the evaluation ended can still be
// asked, and its lines printed, afterwards.
void TDepuradorFormula::Fechar()
{
    delete FAvaliador;
    FRodando = false;
    FDepuracao.reset();
}

bool TDepuradorFormula::Animando() const
{
    return FAnimacao->isActive();
}

// Shared by the button, the timer and Imprimir. Outside an evaluation it returns at once, so a
// late tick has no effect.
void TDepuradorFormula::Linha()
{
    if (!FRodando || !FDepuracao)
        return;
    // The end is noticed on the call after the last line, so the last result stays on screen until
    // one more step is made.
    if (FDepuracao->Terminou()) {
        FControle = 2;
        FRodando = false;
        return;
    }
    const TDepuracaoFormula::TPasso passo = FDepuracao->ProximaLinha();
    if (!passo.Excecao.isEmpty()) {
        // Stopped before the message opens, because a timer goes on firing while a modal dialog
        // handles events and would step further lines behind it.
        FAnimacao->stop();
        if (FLigacoes.FalhaEncerra) {
            // Ends the run as "&Cancelar" does; the run reports the line
            // with its error.
            FErro.Mensagem = passo.Excecao;
            FErro.Linha = passo.Resultado + QStringLiteral(" = ") + passo.Expressao;
            FLigacoes.Cancelar();
            FRodando = false;
            return;
        }
        Dialogos().Mensagem(FLigacoes.Titulo, passo.Excecao, IDialogos::TIcone::Erro);
    }
    FResultados->Adicionar();
    FResultados->DefinirValor(QStringLiteral("Resultado"), passo.Resultado);
    // The cuts to 255 and 50 characters match the field sizes given in Montar. A line that failed
    // is listed with an empty value.
    FResultados->DefinirValor(QStringLiteral("Expressao"), passo.Expressao.left(255));
    FResultados->DefinirValor(QStringLiteral("Valor"),
                              passo.Excecao.isEmpty() ? depurador_TextoPasso(passo.Valor).left(50) : QString());
    FResultados->Gravar();
    // The position is capped at the last row: with 5 rows, position 5 selects row 4. With no rows
    // the result is -1 and the selection is left alone.
    const int linha = qMin(FDepuracao->LinhaNo(), FLinhas->Quantidade() - 1);
    if (linha >= 0) {
        FLinhas->IrPara(linha);
        grdLinhas->selectRow(linha);
    }
}

// Runs what is left of this evaluation without adding rows to FResultados; clearing FRodando is
// what lets the loop in Avaliar return.
void TDepuradorFormula::Registro()
{
    FAnimacao->stop();
    if (FDepuracao)
        FDepuracao->ExecutarRestante();
    FControle = 1;
    FRodando = false;
}

// Finishes this evaluation as Registro does, then tells the owner to go on without the debugger.
// FControle stays 0 here.
void TDepuradorFormula::Continuar()
{
    FAnimacao->stop();
    if (FDepuracao)
        FDepuracao->ExecutarRestante();
    FLigacoes.Continuar();
    FRodando = false;
}

void TDepuradorFormula::Cancelar()
{
    FAnimacao->stop();
    FLigacoes.Cancelar();
    FRodando = false;
}

TF_DebugEvaluate *TDepuradorFormula::Avaliador() const
{
    return FAvaliador;
}

void TDepuradorFormula::MostrarAvaliador()
{
    if (!FAvaliador)
        return;
    FAvaliador->show();
    FAvaliador->raise();
}

// Answering no prints the lines stepped so far. After a yes the loop ends as soon as Terminou is
// true, before the call to Linha that would close the evaluation, so it is still open after
// printing. A failing line under FalhaEncerra clears FRodando and ends the loop early.
void TDepuradorFormula::Imprimir()
{
    if (FRodando && FDepuracao
        && Dialogos().Pergunta(QStringLiteral("Aviso"),
                               QStringLiteral("Finalizar o cálculo do registro antes da Impressão?"))) {
        while (FRodando && FDepuracao && !FDepuracao->Terminou())
            Linha();
    }
    PrintGrid(*grdResultados, QStringLiteral("Consulta ") + Info.Modulo, QString(), true, 0);
}

void TDepuradorFormula::Exportar()
{
    ExportaGride(*grdResultados, false, QStringLiteral("XLS"));
}
