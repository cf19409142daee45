#pragma once

#include <QList>

#include <algorithm>

// The selection positions of the fields a clerk ticks in the user reports.
// One counter serves one or more lists (the advanced report's register,
// carnê and instalment fields share it): a tick takes the next position;
// an untick gives its position back and every later position moves one
// place earlier, so the ticked fields always hold the positions 0 to n - 1
// in the order they were ticked, without gaps or repeats. A list is any
// QList of rows with the members Selecionar and Posicao.

// Gives the row the next position, unless it holds one already.
template <class TLinha>
void TomarPosicao(TLinha &linha, int &maxPosicao)
{
    if (linha.Posicao < 0)
        linha.Posicao = ++maxPosicao;
}

template <class TLista>
void RecuarPosicoesDepois(TLista &lista, int posicao)
{
    for (auto &linha : lista)
        if (linha.Posicao > posicao)
            --linha.Posicao;
}

// Gives the row's position back: the later positions of every list move
// one place earlier and the counter goes down by one.
template <class TLinha, class... TListas>
void DevolverPosicao(TLinha &linha, int &maxPosicao, TListas &...listas)
{
    const int posicao = linha.Posicao;
    linha.Posicao = -1;
    if (posicao < 0)
        return;
    (RecuarPosicoesDepois(listas, posicao), ...);
    --maxPosicao;
}

template <class TLista>
void ColetarPosicoes(TLista &lista, QList<int *> &posicoes)
{
    for (auto &linha : lista)
        if (linha.Selecionar)
            posicoes.append(&linha.Posicao);
}

// Numbers the ticked rows 0 to n - 1 in the order of the positions they
// hold (a row without one goes last, ties in list order), and gives the
// highest; used after a stored report's positions were applied.
template <class... TListas>
int CompactarPosicoes(TListas &...listas)
{
    QList<int *> posicoes;
    (ColetarPosicoes(listas, posicoes), ...);
    std::stable_sort(posicoes.begin(), posicoes.end(), [](const int *a, const int *b) {
        const unsigned ua = unsigned(*a);   // -1 sorts after every position
        const unsigned ub = unsigned(*b);
        return ua < ub;
    });
    for (int i = 0; i < posicoes.size(); ++i)
        *posicoes[i] = i;
    return int(posicoes.size()) - 1;
}
