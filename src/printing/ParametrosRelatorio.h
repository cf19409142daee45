#pragma once

// The running module's report parameters that more than one place reads,
// declared once: each field says its code and default (the same the
// parameters window declares for every module), and Ler() reads them all.
// Read it once per report and pass the fields on; a new reader adds its
// field here (see Parametros.h).
struct TParametrosRelatorio
{
    // HABTHUMB, default "S": the preview shows page thumbnails and its
    // search panel.
    bool ExibirMiniaturas = true;
    // HABETTPG, default "N": page numbers show the total, as 3/10.
    bool ExibirTotalPaginas = false;
    // URELCOMP of "MIRZ", default "NULL": "S" adds the current competence
    // in words under the computer's name in a quick report's print header.
    bool CompetenciaNoCabecalho = false;

    static TParametrosRelatorio Ler();
};
