#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <span>

// The statuses of carnês and instalments of any module, and the routines
// that derive a carnê's status from its instalments. The status texts and
// colours are the core's tables (vt_Status_Carne, vt_Status_Parcela,
// vt_Cores_Status_Carnes, Constantes.h).
//
// Every routine works on AliasPadrao inside the caller's unit of work: it
// opens a nested TTransacao (a savepoint when the caller holds one), so a
// failure undoes only what it wrote and the caller's rollback undoes it all.
// A routine that rewrites a carnê locks the carnê row first.

// The named sets of statuses other rules test against, as code texts.
inline constexpr QStringView vt_ParcPaga[] = {u"4", u"5", u"6", u"12"};                      // instalment paid
inline constexpr QStringView vt_ParcDeve[] = {u"0", u"3", u"7"};                             // instalment owing
inline constexpr QStringView vt_ParcPagaFIS[] = {u"4", u"5", u"6", u"9", u"10", u"12"};      // paid, also through the single payment or by instalments
inline constexpr QStringView vt_CarneInvalido[] = {u"0", u"1", u"6", u"7", u"8", u"9", u"11", u"12"}; // carnê not open for payment

// Whether the code is one of the set's.
bool StatusNoConjunto(std::span<const QStringView> conjunto, int status);

// The codes the rules write and test, by meaning. The module MURV numbers
// them its own way; every other module uses the common codes. Meanings MURV
// does not renumber keep the common code there.
struct TCodigosStatus
{
    // Instalments
    int ParcelaAutomatica;              // posted automatically
    QList<int> ParcelaPaga;             // paid by hand or automatically
    int ParcelaPelaUnica;               // regular instalment settled by the single payment
    int UnicaPorParcelas;               // single payment of a carnê paid by instalments
    int ParcelaOrigemDivida;            // restored to a reversed instalment that is a debt's origin
    QList<int> ParcelaDivida;           // in the debt register
    QList<int> ParcelaAberta;           // open, as the reconciliation counts it
    QList<int> ParcelaAbertaPostagem;   // open, as the posting counts it
    QList<int> UnicaInvalida;           // single payment that can no longer be paid
    QList<int> UnicaPaga;               // single payment paid
    QList<int> ParcelaComPagamento;     // highest instalment status that makes a carnê "with payment"
    QList<int> ParcelaQuitada;          // regular instalment that counts towards a settled carnê
    // Carnês
    int CarneQuitado;                   // paid
    int CarneComPagamento;              // with payment
    int CarneEmDivida;                  // in the debt register
    int CarneAberto;                    // derived when nothing is paid
    int CarneAbertoEstorno;             // written by the reconciliation when nothing is paid
    QList<int> CarneMantido;            // statuses the reconciliation keeps
};

// The codes of the module (empty: Info.Modulo).
const TCodigosStatus &CodigosStatus(const QString &modulo = QString());

// Writes the status of the carnê xRef of module AModulo (empty: the current
// module) and PAGTO = the server's date. xAtivo keeps or makes it active
// (the status derived from its instalments; 10 for a no-movement carnê),
// otherwise it is cancelled (6) or, with xSuspender, suspended (12). With
// xUpdatePar the instalments follow: suspending turns open ones (0) into 13,
// reactivating (xAtivo and xSuspender) turns 13 back into 0 (2 for a
// no-movement carnê), cancelling clears PARCELA_ORIGEM_DIFERENCA on the
// instalments of the carnê it replaced. A missing carnê changes nothing.
void UpdateCarne(int xRef, bool xAtivo, bool xUpdatePar, const QString &AModulo, bool xSuspender);

// The status a carnê's instalments give it (UpdateCarne on an active carnê).
int StatusDerivadoCarne(int refCarne, const QString &modulo = QString());

// Reconciles a carnê after one of its payments was reversed: the regular
// instalments against the single payment, the single payment against the
// regular ones, the carnê's status and, for this program's agreement
// carnês, the status of the agreement's debts and executions. For the
// module ZEQ the reference is a payment guide, which goes back to status 3
// with nothing paid.
void AtualizaCarne(const QString &Modulo, int Ref_Carne);

// The debts and executions of an agreement carnê of KOLT follow its status.
void AtualizaCadDivida(int refCarne);

// The carnê still has a single payment that can be paid and none of its
// regular instalments is paid.
bool RestTotal(int RefCarne, const QString &AModulo = QString());

// The text shown for an instalment's status: "Sem Movimento" for an
// annulled instalment of a no-movement carnê, the debt's state and stage for
// an instalment in the debt register (and, in the fines module WEXL, for a
// paid one), otherwise the table's text. Reads the current module's tables.
QString DescStatusParc(int RefParc, int Status);

// The next notice number of a new carnê of the module in the competence
// (empty: the current ones), as six digits: the highest AVISO plus 1 among
// the module's carnês of that competence (of every competence for BLQ).
// Draw it inside the unit of work that writes the carnê (EKoltErro
// outside one): a second workstation drawing for the same table waits until
// that unit ends.
QString ProximoAviso(const QString &AModulo = QString(), const QString &ACompetencia = QString());
