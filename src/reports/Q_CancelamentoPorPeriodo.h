#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TRelatorioLayout;

// What the clerk chose for the cancelled debts: the period (both days
// whole), the tributes' codes and, when the extra filter is on, the
// occurrence kinds and occurrences a debt must carry.
struct TFiltroCancelamento
{
    QDate Inicio;
    QDate Fim;
    QStringList Tributos;
    QList<int> TiposOcorrencia;
    QList<int> Ocorrencias;
};

// The debts cancelled within a period ("Relatório de Cancelamento por
// Periodo"): one line per debt with its values scaled by the fraction not
// paid, and under it the cancellation occurrences (reasons 120 and 125)
// recorded on it. Nothing is changed.
class TQ_CancelamentoPorPeriodo
{
public:
    static const QString NomePrincipal;
    static const QString NomeOcorrencias;

    TQ_CancelamentoPorPeriodo();
    ~TQ_CancelamentoPorPeriodo();

    TQ_CancelamentoPorPeriodo(const TQ_CancelamentoPorPeriodo &) = delete;
    TQ_CancelamentoPorPeriodo &operator=(const TQ_CancelamentoPorPeriodo &) = delete;

    // Reads the debts and their occurrences. No tribute: no line.
    void Abrir(const TFiltroCancelamento &filtro);

    // The debts: TRIBUTO, REF_DIVIDA, INSCRICAO, DEVEDOR, VL_INICIAL,
    // VL_MULTA, VL_JUROS, VL_CORRECAO, VL_ATUALIZADO, ANO_COBRANCA,
    // DT_CANCELAMENTO, FRACAO and QT_OCORRENCIAS.
    TConjuntoDados &Principal() { return FPrincipal; }
    // The occurrences of every listed debt: REF_DIVIDA, PROCESSO_ANO, DATA,
    // USUARIO, HISTORICO.
    TConjuntoDados &Ocorrencias() { return FOcorrencias; }

    // "Relatório de Cancelamento por Periodo (01/01/2024 a 31/01/2024)".
    static QString Titulo(const QDate &inicio, const QDate &fim);
    TRelatorioLayout &Relatorio(const QString &titulo);

private:
    void LerOcorrencias(const QList<int> &dividas);
    void Montar(const QString &titulo);

    TConjuntoDados FPrincipal;
    TConjuntoDados FOcorrencias;
    TQ_Padrao_L FBase;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
