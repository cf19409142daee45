#pragma once

#include "ExecucaoLote.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The origin instalments of a debt (KOLT_DETALHE) as the details tab of the
// debt register shows and changes them: the list with its computed values,
// a detail added or corrected by hand, details deactivated or reactivated
// with the debt's values recomputed and, when none is left active, the debt
// cancelled. Each change is one unit of work.

// A detail with its computed values.
struct TDetalheDivida
{
    int Divida = 0;
    int RefParcela = 0;
    int Parcela = 0;
    QDate Vencimento;
    double Imposto = 0;
    double Taxa = 0;
    double Multa = 0;
    double Juros = 0;
    double Correcao = 0;
    double DescontoGravado = 0;   // DESCONTO as stored
    int Status = 0;               // 0 active, 1 inactive, 2 excluded
    double SaldoAditado = 0;
    double SaldoImposto = 0;
    double SaldoTaxa = 0;
    QDateTime DataInativacao;
    int CancelamentoManual = 0;
    // Computed.
    double Principal = 0;
    double Desconto = 0;
    double Pago = 0;
    double Total = 0;
    QString StatusOrigem;
    double Base = 0;
};

// What the clerk types for a new or corrected detail.
struct TEdicaoDetalhe
{
    int Divida = 0;
    int RefParcela = 0;
    int Parcela = 0;
    QDate Vencimento;
    double Imposto = 0;
    double Taxa = 0;
    double Multa = 0;
    double Juros = 0;
    double Correcao = 0;
    double Desconto = 0;
};

// The debt as the details tab needs it.
struct TDividaDetalhes
{
    int Divida = 0;
    QString Modulo;        // D001
    QString Ano;           // D004
    QString Inscricao;     // D017
    QString AnoInscricao;  // D028
    QString InscOrigem;    // D019
    int Status = 0;        // D029
    QString Ajuizamento;   // D016
    QDateTime Atualizacao; // D025
};

// The module parameters the tab reads once per debt shown.
struct TParametrosDetalhes
{
    bool AlteraDividaEmExecucao = false;   // ACOREXDA
    bool UsarPercentual = false;           // DESPERAT
    int FormulaDeducao = 0;                // FORMDED
};

// What a (de)activation did to the debt.
enum class TEfeitoStatusDetalhe { Nenhum, DividaReativada, DividaCancelada };

class TDetalhesDivida
{
public:
    // The details of the debt, only the active ones unless inativos.
    static QList<TDetalheDivida> Listar(int divida, bool inativos);
    // Throws ERecusa when the debt does not exist.
    static TDividaDetalhes LerDivida(int divida);
    static TParametrosDetalhes LerParametros();
    // Returning instalments to the public-prices module needs its schema at
    // 9.7 or later.
    static bool ModuloPermiteRetorno(const QString &modulo);
    // The band caption: when the debt was last brought up to date.
    static QString LegendaAtualizacao(const QDateTime &d025);
    // The debt waits for protest: a protest row without return.
    static bool AguardandoProtesto(int divida);
    // Refuses (ERecusa) a discount above tax plus fee.
    static void ConferirDesconto(double desconto, double imposto, double taxa);
    // Marks an origin instalment of status 0, 1, 3 or 7 as inscribed (11).
    // Joins the caller's unit.
    static void AtualizaParcela(const QString &modulo, int refParcela);
    // Saves a new (novo) or corrected detail: the process as PROC_DAT asks
    // (motive 124 new, 125 edit), then the audit line, the row and the origin
    // instalment marked inscribed. Refuses a detail without instalment, a
    // discount above tax plus fee, a debt waiting for protest, and a process
    // not given; nothing is written then.
    static void Salvar(const TEdicaoDetalhe &detalhe, bool novo);
    // Deactivates (desativar) or reactivates the debt's listed instalments,
    // after the process (motive 127 or 126) the clerk gives. Recomputes D009
    // and D010 from the active details and brings the debt up to date as
    // ATUADIVI says. An open debt left without active details is cancelled
    // (motive 120, its process asked for); a cancelled debt that regains one
    // is reactivated. False when the clerk gave no process.
    // The debts the update refused are added to recusas, when given.
    static bool AlterarStatus(int divida, const QList<int> &parcelas, bool desativar, bool alteraEmExecucao,
                              TEfeitoStatusDetalhe *efeito = nullptr, QList<TRecusaLote> *recusas = nullptr);
    // After amendments: the debt brought up to date as ATUADIVI says, then
    // once more by the amendment formula (FORMADIT) when one is set.
    // Answers the debts the updates refused.
    static QList<TRecusaLote> AtualizarAposAditamento(int divida);
};
