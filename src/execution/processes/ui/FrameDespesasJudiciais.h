#pragma once

#include "DespesasProcesso.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class TFrameTramitacoes;

// The court expenses of one process: its number and debtor, four boxes of
// due, paid and total (the process's value, the GARE, the fees, the
// occurrences' court costs) and the list of its occurrences
// (TFrameTramitacoes), whose changes rewrite the last box.
class TFrameDespesasJudiciais : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameDespesasJudiciais(QWidget *pai = nullptr);

    // Shows the process; the three arguments go to the list's FrameOn.
    void FrameOn(int AReferencial, bool AGerencia, bool ABotoes);
    // Writes "Devido: ", "Pago: " and "Total: " lines into a box.
    static void PreencherValores(QPlainTextEdit *caixa, const TQuadroValores &valores);

    QLabel *lblProcesso = nullptr;        // "Processo Nº:"
    QLabel *lblContribuinte = nullptr;    // "Contribuinte:"
    QPlainTextEdit *mmValorAtual = nullptr;
    QPlainTextEdit *mmGare = nullptr;
    QPlainTextEdit *mmHonorarios = nullptr;
    QPlainTextEdit *mmTramitacoes = nullptr;
    TFrameTramitacoes *FrameTramitacoes = nullptr;

private:
    void Montar();
    void TramitacoesMudaram(bool mudou);
};
