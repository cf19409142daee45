/*
 * Puts a question between the wrapped control's stop request and the running work, which polls
 * ParadaSolicitada.
 */
#include "ParadaComPergunta.h"

#include "Dialogos.h"

#include <utility>

TParadaComPergunta::TParadaComPergunta(IControleProgresso *interno, QString titulo, QString pergunta,
                                       std::function<void()> retomar)
    : FInterno(interno)
    , FTitulo(std::move(titulo))
    , FPergunta(std::move(pergunta))
    , FRetomar(std::move(retomar))
{
}

void TParadaComPergunta::InitProgress(int maximo, const QString &texto, bool mostrarTempos)
{
    // A yes given in an earlier run must not stop this one.
    FParar = false;
    if (FInterno)
        FInterno->InitProgress(maximo, texto, mostrarTempos);
}

void TParadaComPergunta::UpdateProgress(const QString &textoComplementar)
{
    if (FInterno)
        FInterno->UpdateProgress(textoComplementar);
}

void TParadaComPergunta::EndProgress()
{
    if (FInterno)
        FInterno->EndProgress();
}

bool TParadaComPergunta::ParadaSolicitada() const
{
    // After a yes, later polls answer at once without asking again.
    if (FParar)
        return true;
    if (!FInterno || !FInterno->ParadaSolicitada())
        return false;
    if (Dialogos().Pergunta(FTitulo, FPergunta)) {
        FParar = true;
        return true;
    }
    // Lets the wrapped control drop its request; if it stayed set, the next poll would ask again.
    if (FRetomar)
        FRetomar();
    return false;
}
