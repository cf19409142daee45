/*
 * Connects the status actions of TdmAcoesExecucao to the process window. ExecutarAcaoExecucao
 * builds the question callbacks, picks the processes from the window's list and hands both to the
 * action object, which does the work and returns a success text. Refusals collected during a batch
 * stay in that object's log, and acoesjan_MostrarLog turns them into rows for the alert grid. The
 * log is therefore read after the run and before the success message. Everything runs inside one
 * ExecutarAcao call, so an exception raised while running skips both the grid and the message.
 */
#include "AcoesExecucaoJanela.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "ControleProgressoJanela.h"
#include "Dialogos.h"
#include "ProcessoOcorrencia.h"
#include "TravaFechamento.h"
#include "frmEscolherTPReativacao.h"

#include <QWidget>

namespace {

// Copies the action's log into a temporary dataset, because the alert grid takes a dataset and not
// a list. An action without a log title, or a run that logged nothing, shows no grid.
void acoesjan_MostrarLog(const TdmAcoesExecucao &acoes, TTipoAcaoExecucao acao)
{
    const QString titulo = TdmAcoesExecucao::TituloLog(acao);
    if (titulo.isEmpty() || acoes.Log().isEmpty())
        return;
    TConjuntoDados log(QStringLiteral("cdsLog"));
    log.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução")));
    log.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo")));
    log.AdicionarCampo(NovoCampo(QStringLiteral("STATUS"), QMetaType::QString, QStringLiteral("Status")));
    log.CriarDados();
    for (const TLinhaLogAcaoExecucao &linha : acoes.Log()) {
        log.Adicionar();
        log.DefinirValor(QStringLiteral("ID_EXECUCAO"), linha.IdExecucao);
        log.DefinirValor(QStringLiteral("PROCESSO"), linha.Processo);
        log.DefinirValor(QStringLiteral("STATUS"), linha.Status);
        log.Gravar();
    }
    log.Primeiro();
    Dialogos().FormAlertaGrid(log, titulo, TdmAcoesExecucao::AvisoLog(acao), QStringLiteral("ID_EXECUCAO"), {},
                              QString(), 50);
}

} // namespace

void ExecutarAcaoExecucao(QWidget *janela, TdmAcoesExecucao &acoes, TConjuntoDados &dados, TTipoAcaoExecucao acao,
                          bool lote)
{
    ExecutarAcao(janela, [&] {
        TPerguntasAcaoExecucao perguntas;
        perguntas.Confirmar = [](const QString &texto, int segundos) {
            return Dialogos().MessageTimer(texto, QStringLiteral("Confirmação"), IDialogos::TTipoMensagem::Confirmacao,
                                           IDialogos::btnSim | IDialogos::btnNao, segundos)
                   == IDialogos::mrSim;
        };
        perguntas.Perguntar = [](const QString &titulo, const QString &texto) {
            return Dialogos().Pergunta(titulo, texto);
        };
        perguntas.EscolherReativacao = [janela] { return TfrmEscolherTPReativacao::Escolher(janela); };
        // An empty list gives no processes at all, so ProcessoDaLinha is never asked for a row
        // that does not exist. Otherwise a batch takes every row and a single action takes the
        // current one.
        const QList<TProcessoAcao> processos =
            dados.Vazio() ? QList<TProcessoAcao>() : lote ? ProcessosDoConjunto(dados)
                                                          : QList<TProcessoAcao>{ProcessoDaLinha(dados)};
        const QString titulo = acoes.RetornarMensagem(tmaCaption, acao, lote);
        // Declared outside the block so that the text outlives the lock and the progress window.
        // Both end at the closing brace, the progress window first, before any result dialog
        // opens.
        QString sucesso;
        {
            TTravaFechamento trava(janela);
            TControleProgressoJanela progresso(janela, titulo);
            // A single action gets a null progress pointer; the batch alone reports its advance.
            sucesso = acoes.ExecutarAcao(processos, acao, lote, perguntas, lote ? &progresso : nullptr);
        }
        if (lote)
            acoesjan_MostrarLog(acoes, acao);
        if (!sucesso.isEmpty())
            Dialogos().Mensagem(QStringLiteral("Sucesso"), sucesso, IDialogos::TIcone::Informacao);
    });
}
