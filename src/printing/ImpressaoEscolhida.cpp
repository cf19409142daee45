/*
 * Hands a print request to the registered chooser, created anew for each call.
 */
#include "ImpressaoEscolhida.h"

int ImprimirComEscolha(int tipo, TConjuntoDados &dados, const QString &mensagem)
{
    if (!TFabrica<IImprimirComEscolha>::Registrada())
        return -1;
    return TFabrica<IImprimirComEscolha>::Criar()->Executar(tipo, dados, mensagem);
}
