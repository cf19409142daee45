#pragma once

#include "Excecoes.h"
#include "ExecucaoLote.h"

#include <QList>
#include <QString>

#include <functional>

class IControleProgresso;

// The row steps of the desk and of the petition list: the rows that take
// part run on TExecucaoLote, one unit each; the first error ends the run
// (the rows before it kept) and reaches the window. Answers how many rows
// were done.
template <class TLinha>
int ExecutarPorLinha(const QString &conexao, const QList<TLinha> &linhas, const QString &texto,
                     const std::function<bool(const TLinha &)> &participa,
                     const std::function<QString(const TLinha &)> &nome,
                     const std::function<void(const TLinha &)> &trabalho, IControleProgresso *progresso)
{
    QList<TLinha> escolhidas;
    for (const TLinha &linha : linhas)
        if (participa(linha))
            escolhidas.append(linha);
    TExecucaoLote lote(conexao, progresso);
    lote.PararNaPrimeiraRecusa(true);
    const TResultadoLote resultado = lote.Executar(
        int(escolhidas.size()), texto, [&](int indice) { return nome(escolhidas.at(indice)); },
        [&](int indice) { trabalho(escolhidas.at(indice)); });
    if (!lote.Recusas().isEmpty())
        throw EKoltErro(lote.Recusas().first().Motivo);
    return resultado.Concluidos;
}
