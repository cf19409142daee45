#pragma once

#include "BancoSQL.h"

#include <QString>

// The forum protocol numbers of one pre-filing run (or of one renumbering
// of a court file): made for N numbers of a year, it reads the greatest
// protocol of that year once and hands out G + N, G + N - 1, ... G + 1, so
// the first group of a run receives the highest number. A year without
// protocols starts above 500000. One generator serves one run.
//
// It is made inside the unit of work that writes its first number: the
// year's named lock is taken there, so a second run waits until that unit
// ends and then reads above the numbers this one reserved (the first one
// handed out is the greatest).
class TGeradorProtocoloForum
{
public:
    TGeradorProtocoloForum(const QString &conexao, int quantidade, int ano);

    // The next protocol number, going down.
    int PegarProtocolo();

    // The greatest PT_FORUM of the year's processes, 500000 when none.
    static int GetMaiorProtocolo(const QString &conexao, int ano);

    int Ano() const { return FAno; }
    int MaiorProtocolo() const { return FMaior; }

private:
    int FAno;
    int FMaior;
    int FProximo;
};
