#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The auction date and the adjudication flag of an execution process. A
// change of either is justified by an occurrence on the process (motive 136
// for the flag, 135 for the date) when the module parameter PROCESSO is 1;
// the occurrences and the new values are one unit of work, so an occurrence
// the clerk does not give leaves nothing saved.
class TLeilaoArrematacao
{
public:
    // Records the occurrence of the motive on the process; false when it
    // was not accepted (the window asks for it through the process dialog).
    using TGravarOcorrencia = std::function<bool(int motivo)>;

    TLeilaoArrematacao(int idExecucao, bool arrematado, const QDateTime &dataLeilao)
        : FIdExecucao(idExecucao), FArrematado(arrematado), FDataLeilao(dataLeilao)
    {
    }

    // Refuses (ERecusa "Atenção!!") an empty date and an adjudication before
    // the auction. Saves; false, with nothing written, when an occurrence
    // was not accepted (Recusa() says which).
    bool Salvar(bool arrematado, const QDateTime &dataLeilao, const TGravarOcorrencia &gravar);
    const QString &Recusa() const { return FRecusa; }

private:
    int FIdExecucao;
    bool FArrematado;
    QDateTime FDataLeilao;
    QString FRecusa;
};
