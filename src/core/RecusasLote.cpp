/*
 * Turns a list of refusals into a two-column dataset and hands it to the alert grid.
 */
#include "RecusasLote.h"

#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "ExecucaoLote.h"

void MostrarRecusasComAviso(const QList<TRecusaLote> &recusas, const QString &titulo, const QString &aviso)
{
    if (recusas.isEmpty())
        return;
    TConjuntoDados dados(QStringLiteral("Recusas"));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ITEM"), QMetaType::QString, QStringLiteral("Item"), true, 0, 30));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("MOTIVO"), QMetaType::QString, QStringLiteral("Motivo"), true, 0, 60));
    dados.CriarDados();
    // Each refusal gets its own Adicionar and Gravar, in list order; repeated items are not merged
    // here.
    for (const TRecusaLote &recusa : recusas) {
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("ITEM"), recusa.Item);
        dados.DefinirValor(QStringLiteral("MOTIVO"), recusa.Motivo);
        dados.Gravar();
    }
    // The loop ends on the record added last, so the cursor goes back to the first before the grid
    // is shown.
    dados.Primeiro();
    Dialogos().FormAlertaGrid(dados, titulo, aviso.isEmpty() ? AvisoRecusas(recusas.size()) : aviso,
                              QStringLiteral("ITEM"), {}, QString(), 50);
}
