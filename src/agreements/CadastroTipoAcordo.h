#pragma once

#include "CadastroPadrao.h"

#include <QString>

class TConjuntoDados;

// The rules of the agreement-types window (TF_CadTipoAcordo) over
// KOLT_TIPO_CARNE: the statements of its list and edited row, the code of
// a new type, the save with its audit line. Codes 0 to 20 are the built-in
// carnê types (vt_Tipo_Carne); types the users define start at 21. No
// widgets here; everything runs on AliasPadrao.

// Every type, ordered by its description; and the edited type by its key.
inline const QString SQLListaTiposAcordo =
    QStringLiteral("select REFERENCIAL, DESCRICAO, DATA_VALIDADE from KOLT_TIPO_CARNE order by DESCRICAO");
inline const QString SQLEdicaoTipoAcordo = QStringLiteral(
    "select REFERENCIAL, DESCRICAO, DATA_VALIDADE, USAR_PARAMETROS, MAX_PARC, VALOR_MIN_ACORDO, VALOR_MIN_PARC "
    "from KOLT_TIPO_CARNE where REFERENCIAL = :id");

// The lowest code of a user-defined type.
inline constexpr int PrimeiroCodigoTipoAcordo = 21;
// The type the window never edits.
inline constexpr int TipoAcordoNaoEditavel = 20;

inline const QString MensagemValidadeTipoAcordo = QStringLiteral("Data de validade é de preenchimento obrigatório");

// The code of a new type: the highest code plus 1, at least 21.
int ProximoCodigoTipoAcordo();

// What a save wrote.
struct TTipoAcordoGravado
{
    int Codigo = 0;
    // A type with the new type's code was saved meanwhile (by another
    // workstation): the type went in under the next free code, Codigo.
    bool Renumerado = false;
};

// The message after a renumbered save: "Houve uma gravação simultânea",
// a carriage return, "Referencial foi gravado como " and the code.
QString MensagemGravacaoSimultanea(int codigo);

// The audit line of a save: "Incluiu" or "Alterou", " Tipo de Carnê ",
// the code, " | ", the description, " (", the window's audit text, ")";
// at most 255 characters.
QString LinhaAuditoriaTipoAcordo(TOperacao operacao, int codigo, const QString &descricao, const QString &textoJanela);

// Saves the type being inserted or edited in edicao (the fields of
// SQLEdicaoTipoAcordo) with its audit line, in one unit of work, and
// leaves the row saved in edicao. USAR_PARAMETROS is written "S" or "N"
// (anything but "S" is "N"). A type without validity date is refused with
// MensagemValidadeTipoAcordo (EKoltErro) and nothing is written. When the
// new type's code was taken meanwhile, the type takes the highest code
// plus 1 and is saved again, as often as codes keep being taken; any other
// refusal of the server reaches the caller with nothing saved and the row
// still in edit. An edit locks the row and is refused
// (ERegistroDesatualizado) when someone else changed it meanwhile.
TTipoAcordoGravado GravarTipoAcordo(TConjuntoDados &edicao, TOperacao operacao, const QString &textoJanela);
