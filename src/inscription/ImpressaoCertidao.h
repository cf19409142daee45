#pragma once

#include "Fabricas.h"

#include <QString>

// The certificate of an inscription printed and stored without the
// certificate window (the petitions attach it): the search runs headless,
// the layout chooser is the only window shown, and the layout is printed
// straight to a stored PDF. Gives the id (REFERENCIAL of
// UVE_DOCUMENTOS_EMISSAO) of the emitted certificate, whose DOCUMENTO holds
// the PDF, or -1 when none was emitted. An empty module is the running one.
// The certificate window registers it at start.
class IImprimirCertidao : public IChamada<int(const QString &AInscricao, const QString &AModulo)>
{
};
