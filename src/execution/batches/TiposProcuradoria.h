#pragma once

#include "CadastroPadrao.h"

#include <QString>

class TConjuntoDados;

// The types of the attorneys' office staff (KOLT_PROCURADORES_TIPOS) and
// the electronic court actions each may take: initial filings,
// intermediate petitions, subpoenas. Type 1 is the attorney and is never
// edited here; rows are never deleted. No widgets here.

inline const QString SQLListaTiposProcuradoria = QStringLiteral(
    "select ID_TIPO, DS_TIPO, ST_TIPO from KOLT_PROCURADORES_TIPOS order by DS_TIPO");
inline const QString SQLEdicaoTipoProcuradoria = QStringLiteral(
    "select ID_TIPO, DS_TIPO, ST_TIPO, AC_PETICIONA_INICIAL, AC_PETICIONA_INTERMEDIARIO, AC_INTIMACAO "
    "from KOLT_PROCURADORES_TIPOS where ID_TIPO = :id");

// The attorney's type.
inline constexpr int TipoProcurador = 1;

// Refuses the edit of the attorney's type (ERecusa "Editar Tipo").
void ConferirEdicaoTipoProcuradoria(int tipo);

// Saves the type being inserted or edited in edicao (the fields of
// SQLEdicaoTipoProcuradoria) and its audit line in one unit of work. A
// name of blanks only is refused (ERecusa "Salvar Tipo") with nothing
// written; a new type takes the highest ID_TIPO plus 1, drawn under a lock
// inside the unit; each permission is written 1 or 0. Gives the type's id.
int GravarTipoProcuradoria(TConjuntoDados &edicao, TOperacao operacao);

// The audit line of a save.
QString LinhaAuditoriaTipoProcuradoria(TOperacao operacao, int tipo);
