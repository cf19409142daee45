#pragma once

#include "ControleProgresso.h"

#include <QPointer>
#include <QString>

class TProgresso;
class QWidget;

// The progress window (TProgresso, "Processando...") as the progress of a
// batch: made at InitProgress, advanced per item, closed at EndProgress.
// Its "&Cancelar" is the stop request; Retomar lets the run go on after
// the clerk said no to the window's own question.
class TControleProgressoJanela : public IControleProgresso
{
public:
    explicit TControleProgressoJanela(QWidget *dono, QString titulo);
    ~TControleProgressoJanela() override;

    void InitProgress(int maximo, const QString &texto, bool mostrarTempos) override;
    void UpdateProgress(const QString &textoComplementar = QString()) override;
    void EndProgress() override;
    bool ParadaSolicitada() const override;
    void Retomar();

private:
    QWidget *FDono;
    QString FTitulo;
    QPointer<TProgresso> FJanela;
};
