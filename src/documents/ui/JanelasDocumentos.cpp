#include "JanelasDocumentos.h"

#include "Despachante.h"
#include "F_Gerador_Documentos.h"

void RegistrarJanelasDocumentos()
{
    // The document generator (the tools' "Editor de Texto").
    RegistrarJanela(QStringLiteral("TF_Gerador_Documentos"),
                    [](QWidget *dono) { return new TF_Gerador_Documentos(dono); });
}
