#pragma once

#include <QString>

// Brings the parameter tables of an older database to the form the
// parameters register reads: the columns DESCRICAO_COMPLETA and IMAGEM of
// UVE_PARAMETROS with the insert trigger that fills the first, the tag
// table UVE_PARAMETROS_TAG, and the history table UVE_PARAMETROS_M with its
// sequence and the update trigger that writes it. Each object is created
// only when the catalogue lacks it, with the text the base schema creates
// it with, so a patched database and a new one are alike.
//
// Steps that were committed stay committed when a later one fails; the
// next run does only what is still missing. False when a step failed (the
// register then refuses to open); a failure to create the sequence is
// thrown (EBancoDados).
bool ParametrosDB(const QString &conexao);
