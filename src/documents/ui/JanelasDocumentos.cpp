#include "JanelasDocumentos.h"

#include "Despachante.h"
#include "F_Gerador_Documentos.h"
#include "frmGeradorEmail.h"

void RegistrarJanelasDocumentos()
{
    // The e-mail generator: data sources and layouts.
    RegistrarJanela(QStringLiteral("TfrmGeradorEmail"), [](QWidget *dono) { return new TfrmGeradorEmail(dono); });
    // The document generator (the tools' "Editor de Texto").
    RegistrarJanela(QStringLiteral("TF_Gerador_Documentos"),
                    [](QWidget *dono) { return new TF_Gerador_Documentos(dono); });
}
