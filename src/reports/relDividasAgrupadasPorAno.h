#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QString>
#include <QStringList>

#include <memory>

class TRelatorioLayout;

// The origin modules offered for the roll, in their order.
const QStringList &ModulosDividasAjuizar();

// What the clerk chose for the debts to be filed.
struct TOpcoesDividasAjuizar
{
    QString Modulo;
    int AnoIni = 0;      // year of collection
    int AnoFim = 0;      // accumulate up to this year
    double ValMin = 0;   // 0: no lower bound
    double ValMax = 0;   // 0: no upper bound
};

// "Rol de Dívidas a serem Ajuizadas": the open debts not yet filed of one
// origin module and year of collection, each with what its origin
// inscription accumulates for the same tribute from that year up to a later
// one, kept only where that value lies between the bounds.
class TrelDividasAgrupadasPorAno
{
public:
    explicit TrelDividasAgrupadasPorAno(const TOpcoesDividasAjuizar &opcoes);
    ~TrelDividasAgrupadasPorAno();

    TrelDividasAgrupadasPorAno(const TrelDividasAgrupadasPorAno &) = delete;
    TrelDividasAgrupadasPorAno &operator=(const TrelDividasAgrupadasPorAno &) = delete;

    // The refusals of the options, in the window's order; the window puts
    // the focus on the field each names.
    enum class TCampo { Nenhum, AnoFim, ValMax };
    static TCampo CampoInvalido(const TOpcoesDividasAjuizar &opcoes);
    // ERecusa ("Atenção!!!") for the first refusal.
    static void Validar(const TOpcoesDividasAjuizar &opcoes);

    void Gerar();

    // D000, D019, P001 (the debtor), D017, VALOR_ACUMULADO.
    TConjuntoDados &Linhas() { return *FLinhas; }
    TRelatorioLayout &Relatorio();

private:
    void Montar();

    TOpcoesDividasAjuizar FOpcoes;
    TQ_Padrao FBase;
    std::unique_ptr<TConjuntoDados> FLinhas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
