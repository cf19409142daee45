#include "DialogosDesigner.h"

#include "EdicaoLayout.h"

namespace DialogosDesigner {

bool ConfigurarPagina(TEdicaoLayout &, QWidget *)
{
    return false;
}

bool EditarVariaveis(TEdicaoLayout &, QWidget *)
{
    return false;
}

bool EditarConsultas(TEdicaoLayout &, QWidget *)
{
    return false;
}

} // namespace DialogosDesigner
