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

    // The agreement's parameters, read by the agreement windows, the batch
    // agreements, the payoff helpers and the prescription count.
    // DTPRIPAR, default "N": the first instalment falls due on the
    // agreement's date.
    bool DataPrimeiraParcela = false;
    // INTPREAC, default "S": an agreement's creation interrupts the
    // prescription count (D074 moves to the agreement's date). Kept as the
    // stored letter, trimmed and in capitals, because the agreement's
    // statements bind it as it is.
    QString InterrompePrescricao = QStringLiteral("S");
    // PARC_RAT, default "0" ("Última;Primeira"): 1 puts the rounding rest
    // of a split on the first instalment, anything else on the last.
    bool RestoNaPrimeira = false;
    // LOTCANAC, default "N": cancelling agreements asks for a lot.
    bool LoteCancelamentoAcordos = false;

    bool InterrompePrescricaoNoAcordo() const { return InterrompePrescricao == QLatin1String("S"); }

    static TParametrosPagamentos Ler();
};
