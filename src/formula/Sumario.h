#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The account summary of a module: the movements of the carnês of one
// competence totalled per account of the chart that takes part in
// summaries, optionally restricted by carnê status, tribute, chosen
// accounts and a condition from the dictionary's filter composer.

namespace Sumario {

// The carnê statuses, the index being the status code.
QStringList Situacoes();

// " and car.status in (...)" for the ticked statuses and
// " and car.tributo in ('..', ...)" for the ticked tributes (each by its
// first two characters); nothing for an empty list.
QString GetFiltro(const QList<int> &situacoes, const QStringList &tributos);

// The chosen accounts: the condition " AND (mov.conta = n or ...)" and the
// numbers joined by ", " for the audit line; both empty when none.
struct TContasEscolhidas
{
    QString Texto;
    QString Condicao;
};
TContasEscolhidas GetContas(const QList<int> &contas);

// What the printed summary says of its filters.
struct TFiltrosImpressao
{
    QString Modulo;
    QString Competencia;          // as chosen ("2024")
    QList<int> Contas;            // chosen accounts
    int TotalContas = 0;          // accounts offered
    QStringList Situacoes;        // ticked status texts
    QStringList Tributos;         // ticked tribute items ("01 IPTU")
    int TotalTributos = 0;
    QString FiltroDicionario;     // the readable text of the dictionary filter
};
// The description lines, at most 70 characters each.
QStringList GetFiltroImpressao(const TFiltrosImpressao &filtros);

// One account of the chart offered for the summary.
struct TContaSumario
{
    int Codigo = 0;
    QString Descricao;
    int Tipo = 0;
};
QList<TContaSumario> ContasDoSumario(const QString &modulo, const QString &competencia);
// The module's tributes as "code description".
QStringList Tributos(const QString &modulo);
// The first four characters of the module's competences, in order.
QStringList Competencias(const QString &modulo);

// One row of the result.
struct TLinhaSumario
{
    int Conta = 0;
    QString Descricao;
    int Ocorrencias = 0;
    double Resumo = 0;
    double Media = 0;
    double Maximo = 0;
    double Minimo = 0;
};
// Runs the summary for the competence (its four characters) with the
// conditions built above; the dictionary condition is " and (...)" or
// empty.
QList<TLinhaSumario> Sumarizar(const QString &modulo, const QString &competencia, const QString &filtroDicionario,
                               const QString &condicaoContas, const QString &filtroInterno);
// The audit line of a summary.
QString TextoAuditoria(const QString &contas, const QString &legendaAuditoria);

} // namespace Sumario
