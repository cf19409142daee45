#pragma once

#include <QList>
#include <QString>

// A pair of delimiters found in an RTF source ("[[" … "]]", "<<" … ">>"):
// where the opening begins, where the closing ends (one past it) and what
// stands between them. Inteira is false when that content holds control
// words or groups: the tag was typed with a change of format inside it, and
// a merge on the source cannot see it whole.
struct TDelimitadorRTF
{
    qsizetype Inicio = 0;
    qsizetype Fim = 0;
    QString Conteudo;
    bool Inteira = true;
};

// Every pair in the source, left to right; an opening with no closing after
// it ends the search. Pairs do not nest: the first closing after an opening
// closes it.
QList<TDelimitadorRTF> LocalizarDelimitadores(const QString &fonte, const QString &abertura,
                                              const QString &fechamento);
