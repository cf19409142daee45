#include "ImpressaoEscolhida.h"

#include <utility>

namespace {

TImprimirComEscolha &impesc_Instalado()
{
    static TImprimirComEscolha instalado;
    return instalado;
}

} // namespace

void InstalarImprimirComEscolha(TImprimirComEscolha imprimir)
{
    impesc_Instalado() = std::move(imprimir);
}

int ImprimirComEscolha(int tipo, TConjuntoDados &dados, const QString &mensagem)
{
    const TImprimirComEscolha &imprimir = impesc_Instalado();
    return imprimir ? imprimir(tipo, dados, mensagem) : -1;
}
