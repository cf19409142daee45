#pragma once

#include "LayoutDocumento.h"
#include "LevantamentoComum.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class TConjuntoDados;

// What the debt surveys share in their printed lines and bands: the amount
// columns, the overdue and not yet due blocks of a group being read, and
// the bands that print the inscription header, the column captions, an
// instalment, a block, a group's total with the running total, the summary.

// An amount column: its field in the lines, its caption, where it prints
// and whether only the long bands (of the debts) carry it.
struct TColunaLevantamento
{
    const char *Campo;
    const char *Rotulo;
    double X;
    bool SoLonga;
};

// The instalments of a group as they are read: the group's sum and the
// numbers and sums of its overdue and not yet due ones.
struct TBlocosLevantamento
{
    TValoresLevantamento Grupo;
    TValoresLevantamento Vencidas;
    TValoresLevantamento AVencer;
    QStringList ListaVencidas;
    QStringList ListaAVencer;

    void Somar(int parcela, bool vencida, const TValoresLevantamento &valores);
    // Starts the overdue and not yet due blocks over (the group goes on).
    void LimparBlocos();
};

// Sets the current line's amounts: the list of instalments, the seven
// amounts (a negative amendment in a field of its own, to print in red)
// and what is owed.
void DefinirValoresLevantamento(TConjuntoDados &linhas, const QString &lista, const TValoresLevantamento &v);

// Appends the shared bands to a survey's layout, reading the lines from the
// data set `conjunto`. Each report gives its columns, how far right-aligned
// captions reach to the left of their column, and the band conditions.
class TBandasLevantamento
{
public:
    using TCondicao = std::function<bool()>;

    TBandasLevantamento(TLayoutDocumento &layout, const QString &conjunto, const QList<TColunaLevantamento> &colunas,
                        double recuoRotulos, double largura);

    // The inscription, the taxpayer and the address under the page header.
    void Cabecalho(const TCabecalhoLevantamento &cabecalho, const QString &inscricao);
    // The column captions under a group header, with the instalment's
    // captions when `parcela`.
    void Rotulos(const TCondicao &condicao, bool longa, bool parcela);
    void Parcela(const TCondicao &condicao, bool longa);
    // The overdue or not yet due block: its caption, its instalments, its sums.
    void Bloco(const TCondicao &condicao, bool longa);
    // A group's totals and the running total ("Acumulado: ").
    void TotalGrupo(const TCondicao &condicao, bool longa);
    // The summary's three lines in the order given, a negative amendment in red.
    void Resumo(const QList<std::pair<QString, TValoresLevantamento>> &linhas);

private:
    void Valores(TBandaLayout &banda, bool longa, double y, bool negrito) const;
    void RotulosColunas(TBandaLayout &banda, bool longa, double y, bool parcela) const;

    TLayoutDocumento &FLayout;
    QString FConjunto;
    QList<TColunaLevantamento> FColunas;
    double FRecuoRotulos;
    double FLargura;
};
