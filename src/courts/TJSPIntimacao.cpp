/*
 * Keeps the acts in a list that owns them, each allocated separately, so references stay valid
 * while the list grows, until Clear.
 */
#include "TJSPIntimacao.h"

#include "Excecoes.h"

TTJSPIntimacao &TTJSPIntimacoes::Adicionar()
{
    FItens.push_back(std::make_unique<TTJSPIntimacao>());
    return *FItens.back();
}

TTJSPIntimacao &TTJSPIntimacoes::Intimacao(int posicao) const
{
    if (posicao < 0 || posicao >= Count())
        throw EErroFaixa(QStringLiteral("Intimação fora da lista: %1 (de %2).").arg(posicao).arg(Count()));
    return *FItens[size_t(posicao)];
}
