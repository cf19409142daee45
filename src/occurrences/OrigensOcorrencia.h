#pragma once

#include <QString>

// The kind of record an occurrence belongs to (TIPO), from the system code
// of the action that wrote it. Two recorders read the ranges a little
// differently: GravaProc also knows the business-register codes 251-259 and
// the persons (260-270); GravarProcesso stops at 250.
enum class TLeituraOrigem { GravaProc, GravarProcesso };

struct TOrigemOcorrencia
{
    QString Tipo;       // "KOCD"; empty for a code outside every range
    QString Palavra;    // the origin as the audit line names it
};

// Two letters of the session's module code and the range's kind; persons
// take the person kind of the module named (WUXE for ROJ).
TOrigemOcorrencia OrigemOcorrencia(int codigoSistema, TLeituraOrigem leitura, const QString &modulo);
