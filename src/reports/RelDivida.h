#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class IControleProgresso;
class TRelatorioLayout;

// The annual summary of the agreement instalments ("Resumo de Dívida
// Parcelada"): for one year and the chosen origin modules, month by month,
// what fell due, what of it was paid in its month, before or after, what is
// still open and what was received in the month whatever the due date,
// each with its running total from January. The twelve month rows live in
// memory (RxRelatorio); the report prints them and the chart draws four of
// their columns.
//
// The pass writes nothing: the clerk may stop it between months, and the
// months already done keep their figures.
class TRelDivida
{
public:
    // The origin modules offered, in the window's order.
    static const QStringList OrigensDisponiveis;
    // The name the layout and the chart know the month rows by.
    static const QString NomeMeses;

    TRelDivida();
    ~TRelDivida();

    TRelDivida(const TRelDivida &) = delete;
    TRelDivida &operator=(const TRelDivida &) = delete;

    // Refuses a missing year ("Por Favor, informe o Ano.") or no origin
    // ("Por Favor, informe a Origem."), both under "Atenção!!!".
    static void Validar(const QString &ano, const QStringList &origens);

    // Empties the months, appends the twelve and fills them in order: two
    // statements per month, 25 steps of progress in all. False when the
    // clerk stopped it: the months done so far keep their rows.
    bool Processar(int ano, const QStringList &origens, IControleProgresso &progresso);

    // The twelve rows: id_mes, Mes and the money fields of the report.
    TConjuntoDados &Meses() { return FMeses; }
    // The value of a field in a month (1 to 12).
    double Valor(int mes, const QString &campo);

    // "Resumo Anual da Dívida Ativa - Ano: 2024 - Tributo(s): IPTU, PONF".
    static QString Titulo(const QString &ano, const QStringList &origens);
    // The report over the months, its note stamped with the server's time.
    TRelatorioLayout &Relatorio(const QString &titulo, const QDateTime &processado);

private:
    void EncheMeses();
    // Fill a month's row from its statement's row.
    void MontaParcelas(int mes, const QVariantList &linha);
    void MontaRecebimentos(int mes, const QVariantList &linha);
    void Montar(const QString &titulo, const QDateTime &processado);

    TConjuntoDados FMeses;
    double FAnterior = 0;
    double FAnteriorAberto = 0;
    double FAnteriorBaixado = 0;
    double FAnteriorRecebimentos = 0;
    TQ_Padrao_L FBase;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
