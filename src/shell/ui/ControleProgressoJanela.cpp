/*
 * Turns a batch's progress calls into a window that lives from InitProgress to EndProgress, with
 * the stop request read back from whether the window is still running.
 */
#include "ControleProgressoJanela.h"

#include "Progresso.h"

#include <QPushButton>
#include <QString>

#include <utility>

TControleProgressoJanela::TControleProgressoJanela(QWidget *dono, QString titulo, TPerguntaParada pergunta)
    : FDono(dono)
    , FTitulo(std::move(titulo))
    , FPergunta(std::move(pergunta))
{
}

TControleProgressoJanela::~TControleProgressoJanela()
{
    EndProgress();
}

void TControleProgressoJanela::InitProgress(int maximo, const QString &texto, bool)
{
    // A second InitProgress before EndProgress keeps the window and just sets new text and
    // maximum.
    if (!FJanela) {
        FJanela = new TProgresso(FDono);
        if (!FPergunta.Texto.isEmpty())
            FJanela->DefinirPergunta(FPergunta.Titulo, FPergunta.Texto);
        if (FSemCancelar)
            FJanela->Cancelar->hide();
    }
    FJanela->Texto(FTitulo, texto);
    FJanela->Maximo(maximo);
}

void TControleProgressoJanela::UpdateProgress(const QString &)
{
    if (FJanela)
        FJanela->Atualiza(1);
}

void TControleProgressoJanela::EndProgress()
{
    if (!FJanela)
        return;
    FJanela->Finaliza();
    // Deletion waits for the event loop, as the window may still be handling an event. Clearing
    // the pointer makes a repeated EndProgress, such as the destructor's, do nothing.
    FJanela->deleteLater();
    FJanela = nullptr;
}

bool TControleProgressoJanela::ParadaSolicitada() const
{
    return FJanela && !FJanela->Rodando();
}

TProgresso *TControleProgressoJanela::Janela() const
{
    return FJanela;
}
