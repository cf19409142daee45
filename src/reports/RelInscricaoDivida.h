#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class TRelatorioLayout;

// The inscription summary ("Resumo de Inscrição em Dívida"): the debts of
// the register inscribed for a base year and an inscription year within a
// range of inscription dates, with their origin and current values and the
// totals of both.

// The window's choice: base year (D045), inscription year (D028) and the
// inscription dates (D014) as the date fields show them.
struct TFiltroInscricaoDivida
{
    QString AnoBase;
    QString AnoInscricao;
    QDate De;
    QDate Ate;
};

// The distinct base years and inscription years of the register, latest
// first.
QStringList AnosBaseDividas(const QString &conexao);
QStringList AnosInscricaoDividas(const QString &conexao);

// The date moved into the inscription year, keeping its day and month (the
// 29th of February of a year without it becomes the 28th). An invalid date
// or a year that is not a number leaves it as it was.
QDate DataNoAno(const QDate &data, const QString &ano);

// The condition of the choice: "(D045 = '<base>') and (D028 = '<year>')
// and (D014 Between '<from>' and '<to> 23:59:59')", the dates written month
// first; every value is written from the typed choice by TextoLiteralSQL,
// and the last day counts whole.
QString CondicaoInscricaoDivida(const TFiltroInscricaoDivida &filtro);

// The report's title: the years and the composer's readable condition.
QString TituloInscricaoDivida(const TFiltroInscricaoDivida &filtro, const QString &linhaApres);

// A total as the report prints it: "R$ " and the amount with thousands
// separators and two decimals.
QString TextoTotalInscricao(double valor);

// The report: reads the debts of the window's condition and of the
// composer's condition (both: the report lists the rows its title
// describes), keeps the totals rounded to cents, and lays them out on the
// portrait base.
class TRelInscricaoDivida
{
public:
    TRelInscricaoDivida();
    ~TRelInscricaoDivida();

    TRelInscricaoDivida(const TRelInscricaoDivida &) = delete;
    TRelInscricaoDivida &operator=(const TRelInscricaoDivida &) = delete;

    // condicaoFiltro: the composer's SQL condition, empty for none.
    void Gerar(const QString &conexao, const QString &condicao, const QString &condicaoFiltro, const QString &titulo);

    const TConjuntoDados &Linhas() const { return FLinhas; }
    double TotalOrigem() const { return FTotalOrigem; }
    double TotalAtual() const { return FTotalAtual; }
    TRelatorioLayout &Relatorio();

private:
    void Montar(const QString &titulo);

    TQ_Padrao FBase;
    TConjuntoDados FLinhas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
    double FTotalOrigem = 0;
    double FTotalAtual = 0;
};
