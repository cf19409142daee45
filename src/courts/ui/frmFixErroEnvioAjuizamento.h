#pragma once

#include "ConjuntoDados.h"
#include "F_Padrao.h"

#include <functional>

class QPushButton;
class TGradeKolt;

// "Correção de Erro de Envio": the filing kits whose sending ended without
// a known outcome (send status 4), grouped by lot; for the chosen one the
// e-SAJ process query, where the clerk finds whether the court filed it and
// corrects its situation. Embedded in the filing hub.
class TfrmFixErroEnvioAjuizamento : public TF_Padrao
{
    Q_OBJECT

public:
    TfrmFixErroEnvioAjuizamento(QWidget *dono, QWidget *pai);
    ~TfrmFixErroEnvioAjuizamento() override;

    // Reads the list again keeping the current execution.
    void Atualizar();
    // "&Corrigir Situação" on the current execution.
    void CorrigirSituacao();
    TConjuntoDados &Execucoes() { return FExecucoes; }

    TGradeKolt *grdExecucoes = nullptr;
    QPushButton *btCorrigir = nullptr;
    QPushButton *btFechar = nullptr;

private:
    void Construir();

    TConjuntoDados FExecucoes;
};
