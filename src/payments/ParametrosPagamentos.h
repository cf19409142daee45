#pragma once

#include <QString>

// The module parameters of "KOLT" that the payment core and the subsystems
// above it (debts, agreements, execution processes) read, declared once:
// each field says its code and default, and Ler() reads them all. Read it
// once per action and pass the fields on (see Parametros.h).
struct TParametrosPagamentos
{
    // PROCESSO, default "0": the process of a posting and of the actions
    // that take this parameter: "0" compulsory, "1" not asked, "2" optional.
    QString Processo = QStringLiteral("0");
    // ATUADIVI, default "1": debts brought to date before they are used:
    // "0" always (compulsory), "1" never, "2" optional.
    QString AtualizacaoDividas = QStringLiteral("1");
    // RESPGUIA, default "N": a payoff guide is given a responsible person.
    bool ResponsavelGuia = false;

    static TParametrosPagamentos Ler();
};
