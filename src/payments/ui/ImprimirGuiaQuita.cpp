/*
 * Prints a payment guide and records the print. The guide is opened first, then the layout is
 * chosen, and only then is the status checked, so a refusal or the second copy question comes
 * after the chooser. Leaving at any of these points prints and records nothing.
 */
#include "ImprimirGuiaQuita.h"

#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "F_Impressao_Carne_Escolha.h"
#include "F_Imprime_Rel_Gerado.h"
#include "GuiaQuitacao.h"

#include <QApplication>

namespace {

// The layout the clerk chose, or -1 when the chooser was closed.
int imprimirguia_Escolher(int tipoRel)
{
    TF_Impressao_Carne_Escolha escolha(QApplication::activeWindow());
    escolha.xTipoRel = {tipoRel};
    if (escolha.exec() != QDialog::Accepted)
        return -1;
    const QVariant chave = escolha.Chave();
    return chave.isNull() ? -1 : chave.toInt();
}

} // namespace

void ImprimirGuiaQuita(int RefLote, int ATipoRel, const QString &Refs)
{
    const QList<int> refs = GuiasDaLista(Refs);
    TDadosGuia guia = AbrirDadosGuia(RefLote);
    const int layout = imprimirguia_Escolher(ATipoRel);
    if (layout < 0)
        return;

    const int status = guia.Status();
    if (status == 0) {
        Dialogos().Mensagem(QStringLiteral("Aviso"),
                            QStringLiteral("A Guia de Quitação não possui calculo e não poderá ser impressa"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // Status 1 prints without a question; 2 or more counts as a second copy, and the flag is also
    // passed on to the record.
    const bool segundaVia = status >= 2;
    if (segundaVia && !Dialogos().Pergunta(QStringLiteral("Aviso"),
                                           QStringLiteral("A Guia de Quitação já foi impressa, deseja imprimr a 2ª via?")))
        return;

    // The guide is recorded only when ImprimeRel returns true.
    if (ImprimeRel(layout, guia.Lista(), mdVisualizar, 0, -1, 1, QString(), 0, 2))
        RegistrarImpressaoGuia(RefLote, TImpressaoGuia::Escolhida, segundaVia, refs);
}
