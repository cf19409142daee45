#pragma once

#include <QDate>
#include <QList>
#include <QString>

struct TInfoOcorrencia;

// Deductions of inscribed debts: what the debtor already paid elsewhere.
// A simple deduction names a paid origin instalment (KOLT_DEDUCOES) and runs
// the module's deduction formula (FORMDED) over the debt; a deduction by use
// of credit books a judicial deposit of kind 1 on the debt, which turns it
// into paid fraction. Each operation is one unit of work: a formula that
// fails, or a refused booking, leaves nothing written.

// A simple deduction as listed.
struct TDeducao
{
    int Id = 0;
    int Divida = 0;
    QString Modulo;
    int RefParcela = 0;          // 0: typed by hand
    QString InscricaoOrigem;
    int Parcela = 0;
    QDate Vencimento;
    double Valor = 0;
    QString Processo;
    QDate Data;
    int Usuario = 0;
    QString NomeUsuario;
    bool Cancelada = false;
};

// What the clerk gives for a simple deduction.
struct TNovaDeducao
{
    QString Modulo;
    int RefParcela = 0;          // 0: typed by hand
    QString InscricaoOrigem;
    int Parcela = 0;
    QDate Vencimento;
    double Valor = 0;
    QString Processo;
    QDate Data;
};

// A deduction by use of credit as listed.
struct TDeducaoCredito
{
    int Id = 0;
    QDate Data;
    double Valor = 0;
    bool Ativa = false;
};

// A deduction written: its key, and whether the formula ran.
struct TDeducaoGravada
{
    int Id = 0;
    bool Calculada = false;
};

class TDeducoes
{
public:
    // Motive of the deductions' occurrences.
    static constexpr int Motivo = 217;

    static QList<TDeducao> Listar(int divida, bool canceladas);
    // The debt's inscription year (D028).
    static QString AnoInscricao(int divida);
    // Refuses (ERecusa, "Confirmar Dedução") a deduction without due date,
    // value or process, before the process dialog opens.
    static void Conferir(const TNovaDeducao &nova);
    // The text the process dialog starts with.
    static QString TextoProcesso(int divida, const TNovaDeducao &nova);
    // What the window tells the clerk when the formula did not run.
    static inline const QString TituloSemFormula = QStringLiteral("Processando Fórmula");
    static inline const QString AvisoSemFormula =
        QStringLiteral("Fórmula para processamento da dedução não cadastrada em Parâmetros!\rCálculo não efetuado.");

    // Writes the deduction, runs the formula, audits it and records the
    // process the clerk gave.
    static TDeducaoGravada Deduzir(int divida, const TNovaDeducao &nova, const TInfoOcorrencia &processo);
    // Cancels a deduction in force and runs the formula again; false when
    // the formula did not run.
    static bool Cancelar(int idDeducao);
    // The module's deduction formula over the debt: false, and nothing
    // runs, with FORMDED 0 or less. Joins the caller's unit; a failing
    // formula is raised as ERecusa under the title.
    static bool ExecutarFormula(int divida, const QString &titulo);

    static QList<TDeducaoCredito> ListarCredito(int divida, bool inativas);
    // The debt's value (D010) at the date, by the module's debt formula
    // (FORMDIVI), computed in a unit that is then undone: nothing stored
    // changes.
    static double ValorEm(int divida, const QDate &data);
    // Books the credit: the value at the date bounds it; the deposit, the
    // occurrence and the debt brought back to today, in one unit. Returns
    // the deposit's key.
    static int DeduzirCredito(int divida, const QDate &data, double valor, const TInfoOcorrencia &processo);
    // Inactivates a credit deduction with its occurrence, the debt brought
    // back to today.
    static void InativarCredito(int divida, int idDeposito, const TInfoOcorrencia &processo);
};
