#pragma once

#include <QString>

// The module parameters the occurrences read, declared once: each field
// says its code, module and default, and Ler() reads them all. Read it once
// per action (a check, a window's opening) and pass the fields on; a new
// reader of the occurrences adds its field here (see Parametros.h).
struct TParametrosOcorrencias
{
    // Module VASK's ZEQEPROT, default "2": how a process missing from the
    // protocol register is treated. "0" refuses the occurrence, "2" warns
    // and lets the clerk go on, "1" switches the check off.
    QString Protocolo = QStringLiteral("2");
    // The ZEQEPROT row exists: without it the process dialog shows no
    // legend and the list runs no protocol lookup.
    bool ProtocoloDeclarado = false;

    // The process check of the dialog and the list: declared and not "1".
    bool ConferenciaProtocolo() const;

    static TParametrosOcorrencias Ler();
};
