/*
 * Builds a data set field from each table entry in order, reading names as Latin-1 and captions as
 * UTF-8.
 */
#include "CamposLista.h"

#include "ConjuntoDados.h"

#include <QMetaType>
#include <QString>

void DefinirCamposLista(TConjuntoDados &dados, std::initializer_list<TCampoLista> campos)
{
    for (const TCampoLista &c : campos)
        dados.AdicionarCampo(NovoCampo(QString::fromLatin1(c.Nome), static_cast<QMetaType::Type>(c.Tipo),
                                       QString::fromUtf8(c.Rotulo), c.Visivel));
}
