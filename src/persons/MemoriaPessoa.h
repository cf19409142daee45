#pragma once

#include <QString>
#include <QStringList>

class TConjuntoDados;

// The change memory of one person (ROJ_PESSOA_MEM) as the memory viewer
// lists it: ID_PESSOA_MEM, ID_PESSOA, ID_USUARIO, DS_CAMPO, USUARIO (the
// user's name), VALOR_ANTERIOR, VALOR_ATUAL, DT_HR_ALTERACAO. Rows of a
// user missing from UVE_USUARIOS are not listed. The rows of one save come
// together: ordered by time, then by key. filtro: a condition of the
// filter composer (empty: none).
void DefinirMemoriaPessoa(TConjuntoDados &dados, int idPessoa, const QString &filtro);

// The field names the person model writes into the memory.
QStringList CamposMemoriaPessoa();
