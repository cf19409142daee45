#pragma once

class QWidget;
class TEdicaoLayout;

// The designer's dialogs over the whole layout; each change the clerk
// confirms becomes one undoable step of edicao. Each answers true when the
// layout was changed.
namespace DialogosDesigner {

// Page size, orientation and margins.
bool ConfigurarPagina(TEdicaoLayout &edicao, QWidget *parent);
// The calculated variables (the "BARRA=" rule in the tool tip).
bool EditarVariaveis(TEdicaoLayout &edicao, QWidget *parent);
// The layout's queries, each tested as one read-only SELECT.
bool EditarConsultas(TEdicaoLayout &edicao, QWidget *parent);

} // namespace DialogosDesigner
