/*
 * Builds the print button, the detail check box and the forecast menu of an execution agreement,
 * and runs the chosen print. The printer is created first, because each entry asks it for
 * permission while being added. Fixed models go through Imprimir and the users' layouts through
 * ImprimirLayout; both copy the check box into the printer, call the window's hook and only then
 * print.
 */
#include "MenuPrevisaoExecucao.h"

#include "AcaoJanela.h"
#include "F_Impressao_Carne_Escolha.h"
#include "ImagensPadrao.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

namespace {

// The users' layouts of execution agreement forecasts.
constexpr int menuexe_TipoLayout = 13;

} // namespace

TMenuPrevisaoExecucao::TMenuPrevisaoExecucao(QWidget *janela, TAcordoExecucao &acordo)
    : QObject(janela), FJanela(janela), FImpressao(std::make_unique<TImpressaoPrevisaoExecucao>(acordo))
{
    using M = TModeloPrevisaoExecucao;
    // The widgets belong to the given window, not to this object, so that window places them in
    // its layout and destroys them.
    RSB_Imprimir = new QPushButton(QStringLiteral("&Imprimir"), janela);
    ImgBotao(RSB_Imprimir, 32);
    chkImpressao = new QCheckBox(QStringLiteral("Imprimir Correção, Multa e Juros"), janela);
    chkImpressao->setChecked(true);
    pmImprimir = new QMenu(janela);
    Modelo1 = Entrada(QStringLiteral("Modelo 1 (Todas as Opções)"), M::Modelo1);
    Modelo2 = Entrada(QStringLiteral("Modelo 2 (Pré-Selecionado)"), M::Modelo2);
    Modelo2PreSelecionado = Entrada(QStringLiteral("Modelo 2 (Pré-Selecionado / Via Cliente) "), M::Modelo2ViaCliente);
    Modelo2PrSelecionadoCalculado1 = Entrada(QStringLiteral("Modelo 2 (Pré-Selecionado / Calculado)"), M::Modelo2Calculado);
    Modelo3 = Entrada(QStringLiteral("Modelo 3 (Separado)"), M::Modelo3);
    Modelo4 = Entrada(QStringLiteral("Modelo 4 (Débito + Custas)"), M::Modelo4);
    Modelo6 = Entrada(QStringLiteral("Modelo 6 (Todas as Opções + Honorários)"), M::Modelo6);
    // Not made by Entrada, because it has no model value: its permission comes from
    // LayoutPermitido and its click goes to ImprimirLayout.
    Modelo5 = pmImprimir->addAction(QStringLiteral("Modelo (Layout de Usuário)"));
    Modelo5->setEnabled(FImpressao->LayoutPermitido());
    connect(Modelo5, &QAction::triggered, this, &TMenuPrevisaoExecucao::ImprimirLayout);
    RSB_Imprimir->setMenu(pmImprimir);
}

TMenuPrevisaoExecucao::~TMenuPrevisaoExecucao() = default;

QAction *TMenuPrevisaoExecucao::Entrada(const QString &titulo, TModeloPrevisaoExecucao modelo)
{
    QAction *acao = pmImprimir->addAction(titulo);
    acao->setEnabled(FImpressao->Permitida(modelo));
    connect(acao, &QAction::triggered, this, [this, modelo] { Imprimir(modelo); });
    return acao;
}

void TMenuPrevisaoExecucao::Imprimir(TModeloPrevisaoExecucao modelo)
{
    ExecutarAcao(FJanela, [this, modelo] {
        // Set before the hook, so the hook sees the choice and may still change it.
        FImpressao->Detalhada = chkImpressao->isChecked();
        if (AntesDeImprimir)
            AntesDeImprimir(*FImpressao);
        FImpressao->Imprimir(modelo);
    });
}

// The chooser of the users' layouts over the print's data sets; a layout
// printed is audited.
void TMenuPrevisaoExecucao::ImprimirLayout()
{
    ExecutarAcao(FJanela, [this] {
        FImpressao->Detalhada = chkImpressao->isChecked();
        if (AntesDeImprimir)
            AntesDeImprimir(*FImpressao);
        // The layout's id is known only once the chooser returns, so the audit has to follow the
        // print; an exception while printing skips it.
        const int id = ImprimirRelatorio(QList<int>{menuexe_TipoLayout}, FImpressao->DadosLayout(),
                                         QStringLiteral("Seleção de Layout de Previsão de Acordo"));
        FImpressao->AuditarLayout(id);
    });
}
