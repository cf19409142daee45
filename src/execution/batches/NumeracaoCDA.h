#pragma once

#include "BancoSQL.h"

#include <QString>

// The CDA numbers of an execution batch's items (SEQUENCIA and
// SEQUENCIA_ANO), given on the items page when NCDALOTE is "S": all items
// of one inscription share one number, the numbers go on from the greatest
// already given, and a numbered batch no longer takes or loses items.
class TNumeracaoCDA
{
public:
    // Whether some item of the batch has a CDA number.
    static bool Numerado(int lote, const QString &conexao = AliasPadrao);

    // Numbers the batch's items by inscription in one unit of work and gives
    // how many items were numbered. The next number is the greater of the
    // greatest process number of the server's year and the greatest item
    // number of the batch's opening year, plus one; the numbering lock is
    // held to the end of the unit, so two batches numbered at once never
    // share a number. Refuses a batch without items ("Não há registros para
    // serem numerados!").
    static int Numerar(int lote, const QString &conexao = AliasPadrao);
};
