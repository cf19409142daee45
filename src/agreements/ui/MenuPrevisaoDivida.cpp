/*
 * Fills the print menu of the new-agreement wizard and passes each choice to the forecast printer.
 * The constructor creates the printer, adds the five entries and then sets which of them are
 * enabled. A triggered entry goes through Imprimir, which first lets the window fill in the
 * printer by the AntesDeImprimir hook, then prints a fixed model or offers the users' layouts.
 * Permissions are read once, at construction.
 */
#include "MenuPrevisaoDivida.h"

#include "AcaoJanela.h"
#include "F_Impressao_Carne_Escolha.h"
#include "ProcessarDados.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// The users' layouts of agreement forecasts of debts.
constexpr int menuprev_TipoLayout = 22;

} // namespace

TMenuPrevisaoDivida::TMenuPrevisaoDivida(QWidget *janela, TProcessarDados &assistente)
    : QObject(janela), FJanela(janela), FAssistente(assistente),
      FPrevisao(std::make_unique<TPrevisaoAcordoDivida>(assistente))
{
    ppmImprimir = new QMenu(janela);
    mniPrevisaoFixa = Entrada(QStringLiteral("Previsão Fixa"), TPrevisaoAcordoDivida::PrevisaoFixa);
    mniLayout = Entrada(QStringLiteral("Layout de Previsão"), TPrevisaoAcordoDivida::Layout);
    mniModelo1 = Entrada(QStringLiteral("Modelo 1 (Todas as Opções)"), TPrevisaoAcordoDivida::Modelo1);
    mniModelo2 = Entrada(QStringLiteral("Modelo 2 (Pré-Selecionado)"), TPrevisaoAcordoDivida::Modelo2);
    mniModelo2Pre = Entrada(QStringLiteral("Modelo 2 (Pré-Selecionado / Calculado)"), TPrevisaoAcordoDivida::Modelo2Calculado);
    // Comes last because it dereferences all five actions, which stay null until Entrada has
    // returned them.
    MenusImpressao();
}

TMenuPrevisaoDivida::~TMenuPrevisaoDivida() = default;

QAction *TMenuPrevisaoDivida::Entrada(const QString &titulo, TPrevisaoAcordoDivida::TEntrada entrada)
{
    QAction *acao = ppmImprimir->addAction(titulo);
    // The entry is captured by value, since the slot runs long after this call has ended. Having
    // this object as context drops the connection when it is destroyed.
    connect(acao, &QAction::triggered, this, [this, entrada] { Imprimir(entrada); });
    return acao;
}

void TMenuPrevisaoDivida::MenusImpressao()
{
    mniPrevisaoFixa->setEnabled(FPrevisao->Permitida(TPrevisaoAcordoDivida::PrevisaoFixa));
    mniLayout->setEnabled(FPrevisao->Permitida(TPrevisaoAcordoDivida::Layout));
    mniModelo1->setEnabled(FPrevisao->Permitida(TPrevisaoAcordoDivida::Modelo1));
    mniModelo2->setEnabled(FPrevisao->Permitida(TPrevisaoAcordoDivida::Modelo2));
    mniModelo2Pre->setEnabled(FPrevisao->Permitida(TPrevisaoAcordoDivida::Modelo2Calculado));
}

void TMenuPrevisaoDivida::Imprimir(TPrevisaoAcordoDivida::TEntrada entrada)
{
    // Hook and print share one action, so an exception in the hook means that nothing is printed.
    ExecutarAcao(FJanela, [this, entrada] {
        if (AntesDeImprimir)
            AntesDeImprimir(*FPrevisao);
        if (entrada == TPrevisaoAcordoDivida::Layout)
            ImprimirLayout();
        else
            FPrevisao->Imprimir(entrada);
    });
}

// The debts, the chosen scheme's instalments and every scheme, in that
// order, for the layout the clerk chooses.
void TMenuPrevisaoDivida::ImprimirLayout()
{
    // The printer's own data set must be prepared before it is handed to the layout below.
    FPrevisao->PrepararImpressao();
    ImprimirRelatorio(QList<int>{menuprev_TipoLayout},
                      QList<TConjuntoDados *>{&FPrevisao->MD_Impressao(), &FAssistente.TabelaVencimentos(),
                                              &FAssistente.Previa()});
}
