/*
 * Cancels the given carnês in order through one TExecucaoLote and turns its outcome into an
 * exception, so a normal return means that no refusal or interruption was reported.
 */
#include "SimulacaoAcordo.h"

#include "AjudaAcordo.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"

#include <QString>

void CancelarAcordosDaSimulacao(const QList<int> &carnes)
{
    TExecucaoLote lote(AliasPadrao, nullptr);
    lote.PararNaPrimeiraRecusa(true);
    const TResultadoLote resultado = lote.Executar(
        int(carnes.size()), QStringLiteral("Simulação de Acordo"),
        [&](int i) { return QString::number(carnes.at(i)); },
        [&](int i) { CancelaAcordo(carnes.at(i), QStringLiteral("Simulação de Acordo"), true, -1); });
    // Refusals are looked at before the interruption, so a refused carnê is named with its reason
    // even if the run also counts as interrupted.
    if (!lote.Recusas().isEmpty()) {
        const TRecusaLote &recusa = lote.Recusas().first();
        throw ERecusa(QStringLiteral("Simular Acordo"),
                      QStringLiteral("Não foi possível realizar a simulação por problemas no acordo de "
                                     "referencial [%1]: \r\n\r\n%2")
                          .arg(recusa.Item, recusa.Motivo));
    }
    if (resultado.Interrompido)
        throw EAbortado(QStringLiteral("Simulação cancelada."));
}
