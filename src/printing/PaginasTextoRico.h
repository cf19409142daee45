#pragma once

#include "PaginadorRico.h"
#include "PaginasPreparadas.h"

// A rich document's pages as the engine's prepared pages, so that preview,
// printing and PDF take the one road every report takes. The pictures cover
// the whole sheet: the page layout has no margins of its own.
TPaginasPreparadas PaginasPreparadasDoTextoRico(const TPaginasRicas &paginas, const QString &titulo = QString());
TPaginasPreparadas PaginasPreparadasDoTextoRico(const TDocumentoRico &documento, const QString &titulo = QString());
