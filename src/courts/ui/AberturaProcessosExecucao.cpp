/*
 * Opens a module window already set to a filter, in steps that share state. The access check comes
 * first, the filter is stored in DM_Geral, the dispatcher opens the window, and the window then
 * takes that filter and runs it. Failures leave as exceptions; the menu built here hands its
 * callbacks to ExecutarAcao.
 */
#include "AberturaProcessosExecucao.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "DM_Geral.h"
#include "Despachante.h"
#include "Excecoes.h"
#include "frmProcessosExecucao.h"

#include <QMenu>

namespace abertura_processos {

// The menu row of "Processos de Execução".
constexpr int TagProcessosExecucao = 38;

} // namespace abertura_processos

void ConferirAcessoProcessosExecucao(const QString &titulo, const QString &mensagemSemAcesso)
{
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_PROEX;KOLT_PESQ_PROEX;KOLT_GERE_SUBPR")))
        throw ERecusa(titulo, mensagemSemAcesso);
}

void AbrirProcessosExecucaoFiltrados(const QString &pesquisa, const QString &valor, const QString &titulo,
                                     const QString &mensagemSemAcesso)
{
    ConferirAcessoProcessosExecucao(titulo, mensagemSemAcesso);
    // Must precede AbreModulo and AtualizarFiltro, which would otherwise work with the previous
    // filter. Without DM_Geral the window still opens.
    if (DM_Geral)
        DM_Geral->SetUltimoFiltro(pesquisa, valor);
    if (!Despachante())
        throw EKoltErro(QStringLiteral("A janela de processos de execução não está disponível."));
    Despachante()->AbreModulo(abertura_processos::TagProcessosExecucao);
    if (!frmProcessosExecucao)
        return;
    frmProcessosExecucao->AtualizarFiltro();
    frmProcessosExecucao->FiltroRapido();
    frmProcessosExecucao->MostraModulo();
}

QMenu *MenuConsultarProcesso(QWidget *botao, QWidget *janela, const std::function<void()> &execucao,
                           const std::function<void()> &esaj, const QString &tituloESAJ)
{
    auto *menu = new QMenu(botao);
    // The callbacks are captured by copy because the menu outlives this call, with botao as its
    // owner.
    menu->addAction(QStringLiteral("Processo de Execução"), janela,
                    [janela, execucao] { ExecutarAcao(janela, execucao, QStringLiteral("Consultar Processo")); });
    menu->addAction(QStringLiteral("e-SAJ"), janela,
                    [janela, esaj, tituloESAJ] { ExecutarAcao(janela, esaj, tituloESAJ); });
    return menu;
}
