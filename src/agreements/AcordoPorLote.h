#pragma once

#include "ExecucaoLote.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class IControleProgresso;

// A listed debt that may not get an agreement, and why.
struct TRecusaAcordoLote
{
    int Divida = 0;   // D000
    QString Motivo;
};

// The choices of a batch of debt agreements (the instalment dialog).
struct TOpcoesAcordoLote
{
    int MaxParcelas = 1;
    double ValorMinimo = 0;
    QDate DataInicial;          // the carnês' due date and the debts' agreement date
    QList<QDate> Vencimentos;   // the instalments' due dates, ascending
    int Formula = 0;            // the agreement formula; 0: the fixed accounts 1 to 20
    int TipoCarne = 0;          // the carnê type handed to the formula; 0: none
    bool Agrupar = false;       // one carnê per inscription and module
};

// A formula or a carnê type the batch offers.
struct TEscolhaAcordoLote
{
    int Codigo = 0;          // the formula's code, the type's key
    QString Nome;
    int TipoCarne = 0;       // a formula's carnê type; 0: none
};

// How a batch of debt agreements ended.
struct TResultadoAcordoLote
{
    QList<int> Carnes;           // the carnês written
    int Ignoradas = 0;           // debts without inscription: updated, no agreement
    // Carnês refused, each left nothing of itself, and debts refused because
    // they changed since the list was read (in an agreement, paid,
    // cancelled...), each named with its reason; in the run's order.
    QList<TRecusaLote> Falhas;
    bool Interrompido = false;   // stopped between carnês
};

// The batch agreements of debts in the register (not filed in court): every
// listed debt is checked first, and one refused debt blocks the whole run;
// then the debts are brought up to date and each carnê (one per debt, or
// one per inscription and module) is written in one unit of work: the
// carnê, its debts' link, its account movements, its instalments and the
// audit lines. A carnê that fails leaves nothing of itself and the run goes
// on with the next. Each debt is locked before its carnê is written and
// must still meet the list's condition: one that another clerk put in an
// agreement, paid or cancelled since is refused with its reason, and its
// carnê is written with the group's other debts, or not at all.
class TAcordoPorLote
{
public:
    // The debts the batch lists: no agreement, not filed in court, a
    // positive initial value and a status below 3.
    static const QString FiltroDividas;

    // The instalments' due dates: the first business day on or after the
    // first date plus i calendar months, i from 1.
    static QList<QDate> VencimentosParcelas(const QDate &inicial, int quantidade);

    // Every reason each debt may not get an agreement now (a debt may give
    // two), in the debts' order. agora: the moment after which a deposit
    // blocks.
    static QList<TRecusaAcordoLote> Validar(const QList<int> &dividas, const QDateTime &agora);

    // The module's formulas of that kind (1 for debt agreements, 4 for
    // execution agreements) still valid on that day, by name.
    static QList<TEscolhaAcordoLote> Formulas(int tipo, const QDate &hoje);
    // The carnê types valid on or after that day, or without a validity.
    static QList<TEscolhaAcordoLote> TiposCarne(const QDate &inicial);

    // Brings the debts up to date with the module's execution formula
    // (FORMEXEC). A failure is raised as "Erro na atualização da(s)
    // divida(s) " with the list and the updater's message.
    static void AtualizarDividas(const QList<int> &dividas);

    // progresso may be null.
    explicit TAcordoPorLote(IControleProgresso *progresso);

    // Brings the debts up to date (a failure there ends the run before any
    // carnê) and writes the agreements. Does not check the debts: the
    // caller runs Validar first.
    TResultadoAcordoLote GerarAcordoDivida(const QList<int> &dividas, const TOpcoesAcordoLote &opcoes);

    // The closing message of a run.
    static QString MensagemFinal(const TResultadoAcordoLote &resultado);

private:
    IControleProgresso *FProgresso;
};
