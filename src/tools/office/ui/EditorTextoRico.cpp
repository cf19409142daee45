/*
 * Asks the factory for the editor and returns its answer unchanged.
 */
#include "EditorTextoRico.h"

bool EditarTextoRico(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto)
{
    return TFabrica<IEditorTextoRico>::Criar()->Executar(dono, tipo, nomeArquivo, texto);
}
