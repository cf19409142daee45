#pragma once

#include "ControleProgresso.h"

#include <QString>

#include <functional>

// A progress control whose stop request is confirmed by the clerk: when the
// control it wraps reports a stop, the question is asked (through
// Dialogos()) before the run is told to stop. "Não" lets the run go on, the
// wrapped control told to forget the request (Retomar); "Sim" stops it.
// The rest is passed through.
class TParadaComPergunta : public IControleProgresso
{
public:
    TParadaComPergunta(IControleProgresso *interno, QString titulo, QString pergunta,
                       std::function<void()> retomar);

    void InitProgress(int maximo, const QString &texto, bool mostrarTempos) override;
    void UpdateProgress(const QString &textoComplementar = QString()) override;
    void EndProgress() override;
    bool ParadaSolicitada() const override;

private:
    IControleProgresso *FInterno;
    QString FTitulo;
    QString FPergunta;
    std::function<void()> FRetomar;
    mutable bool FParar = false;   // the clerk said yes: the answer holds
};
