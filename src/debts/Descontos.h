#pragma once

#include "ExecucaoLote.h"

#include <QDateTime>
#include <QList>
#include <QString>

class IControleProgresso;
struct TInfoOcorrencia;

// Discounts of inscribed debts: a value or a percentage given to origin
// instalments, one row of KOLT_DETALHE_DESCONTO per instalment, never
// deleted (a reversal flags it). The instalment keeps the totals of its
// rows in force (KOLT_DETALHE.DESCONTO and PORCENTAGEM), where the debt
// update formula finds them.
//
// Two modes, fixed by the caller: instalment mode (some instalments of one
// debt, each given the value or the percentage) and debt mode (every
// instalment of the debts, a value spread in proportion to their balances
// or a percentage given to each).

// A debt of the window's list.
struct TDividaDesconto
{
    int Divida = 0;
    QString Origem;        // D001
    QString Ida;           // D017/D028
    QString InscOrigem;    // D019
    QString Devedor;
    double VlAtual = 0;    // D010
    int Situacao = 0;      // D029
    QString EmExecucao;    // D016
    QString AnoBase;       // D045
    QString PrExecucao;    // process number/year
};

// A discount row as the listing shows it.
struct TLinhaDesconto
{
    int Id = 0;
    int Divida = 0;
    int RefParcela = 0;
    int Parcela = 0;
    QDateTime Lancamento;
    int Usuario = 0;
    bool Estornado = false;
    QString ProcessoNumero;
    QString ProcessoAno;
    double ValorGravado = 0;   // VALOR as stored (0 for a percentage)
    double Porcentagem = 0;
    double Valor = 0;          // the money the row gives, in cents
    QString Obs;
    QString PrExecucao;
};

// The balance of one origin instalment: its stored amounts less its
// discount, in cents, less the debt's paid fraction.
struct TSaldoParcela
{
    int Divida = 0;
    int RefParcela = 0;
    double Saldo = 0;
};

// What the clerk gives for a new discount: a value or a percentage (the
// other 0), the process and the note.
struct TNovoDesconto
{
    QString ProcessoNumero;
    QString ProcessoAno;
    QDateTime Lancamento;
    double Valor = 0;
    double Porcentagem = 0;
    QString Obs;
};

class TDescontos
{
public:
    // The debts of the list, in the order of their references.
    static QList<TDividaDesconto> Dividas(const QList<int> &dividas);
    // The discount rows of the debts (of the instalments only, when given),
    // reversed ones too when estornados, ordered by debt, instalment and
    // key, each with the money it gives: per instalment a running base
    // starts at the stored amounts and every row in force lowers it.
    static QList<TLinhaDesconto> Listar(const QList<int> &dividas, const QList<int> &parcelas, bool estornados);
    // The balances of the instalments of the debts (of the listed ones only,
    // when given), every detail whatever its status.
    static QList<TSaldoParcela> Saldos(const QList<int> &dividas, const QList<int> &parcelas = {});
    // The sum of the balances of every instalment of the debts, in cents.
    static double Saldo(const QList<int> &dividas);
    // The largest value one discount may take: in instalment mode the
    // smallest balance of the listed instalments, in debt mode the balance.
    static double Maximo(const QList<int> &dividas, const QList<int> &parcelas);

    // Gives the discount, all in one unit of work: one occurrence (motive
    // 208) per debt, one row per instalment, the instalment's totals and an
    // audit line per row. Instalment mode when parcelas is not empty (one
    // debt). Refuses (ERecusa) a discount without value nor percentage, a
    // percentage above 100, a value above the maximum, and a value where no
    // balance remains.
    static void Aplicar(const QList<int> &dividas, const QList<int> &parcelas, const TNovoDesconto &novo,
                        IControleProgresso *progresso = nullptr);
    // Reverses the rows, in one unit of work: the process (motive 209, as the
    // clerk gave it) once on each debt, in the order the rows come, then
    // each row flagged, its instalment's totals and an audit line. A row
    // already reversed is refused and nothing is kept.
    static void Estornar(const QList<TLinhaDesconto> &linhas, const TInfoOcorrencia &processo,
                         IControleProgresso *progresso = nullptr);
    // DESCONTO (the sum of the value rows in force, null when none) and
    // PORCENTAGEM (the compound percentage of the percentage rows in force)
    // of one instalment, from its rows. Runs in the caller's unit.
    static void AtualizarTotais(int divida, int parcela);

    // Brings the debts up to date as the module's ATUADIVI says (0 always,
    // 1 never, 2 optional): false when it says never. Errors reach the
    // caller. The debts the updater refused are added to recusas, when
    // given, for the window to show.
    static bool AtualizarDividas(const QList<int> &dividas, QList<TRecusaLote> *recusas = nullptr);
    // The debts of the list that are open and worth nothing.
    static QList<int> DividasZeradas(const QList<int> &dividas);
    // The question the window asks before it offers the cancellation of
    // the zeroed debts.
    static inline const QString TituloCancelarZeradas = QStringLiteral("Cancelar Dívidas Zeradas");
    static inline const QString PerguntaCancelarZeradas =
        QStringLiteral("Após o processo de desconto, algumas dívidas tiveram seu valor zerado\r\n"
                       "Deseja cancelar as dívidas com valor zerado?");
    // Cancels the zeroed debts the clerk agreed to cancel: asks the process
    // (motive 120, mandatory when PROC_DAT is 0) and cancels them all in one
    // unit. False when there is none.
    static bool CancelarZeradas(const QList<int> &zeradas);
};
