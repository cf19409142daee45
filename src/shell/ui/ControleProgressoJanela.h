#pragma once

#include "ControleProgresso.h"

#include <QPointer>
#include <QString>

class TProgresso;
class QWidget;

// The question that confirms a stop request of a batch, asked once.
struct TPerguntaParada
{
    QString Titulo;
    QString Texto;
};

// The progress window (TProgresso, "Processando...") as the progress of a
// batch: made at InitProgress, advanced per item, closed at EndProgress.
// Its "&Cancelar" asks the batch's stop question, once: Yes is the stop
// request, No lets the run go on. Without a question of its own the window
// asks "Deseja Encerrar o Processamento?".
class TControleProgressoJanela : public IControleProgresso
{
public:
    TControleProgressoJanela(QWidget *dono, QString titulo, TPerguntaParada pergunta = {});
    ~TControleProgressoJanela() override;

    void InitProgress(int maximo, const QString &texto, bool mostrarTempos) override;
    void UpdateProgress(const QString &textoComplementar = QString()) override;
    void EndProgress() override;
    bool ParadaSolicitada() const override;

    // A run that cannot stop between items (one that writes nothing and
    // ends at its first failure) shows the window without "&Cancelar".
    void OcultarCancelar() { FSemCancelar = true; }

    // The window while the batch runs; null before and after.
    TProgresso *Janela() const;

private:
    QWidget *FDono;
    QString FTitulo;
    TPerguntaParada FPergunta;
    QPointer<TProgresso> FJanela;
    bool FSemCancelar = false;
};
