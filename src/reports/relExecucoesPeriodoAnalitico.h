#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class TRelatorioLayout;

// What the clerk chose: the kind of period (0 the agreement's creation,
// 1 the filing in court), its first and last month, and the thirteen
// summary switches by index.
struct TOpcoesExecucoesPeriodo
{
    int TipoFiltro = 0;
    int MesInicio = 1;
    int AnoInicio = 2000;
    int MesFim = 1;
    int AnoFim = 2000;
    std::array<bool, 13> Opcoes{false, false, false, false, true, true, true, true, true, true, true, true, true};
};

// The execution processes in agreement by period ("Processos de Execução
// por Período"): one block per process with its filing, debtor, attorney,
// agreement, payments and fees, then a summary page of counts, values and
// percentages by kind of filing, of the agreements' instalments and of the
// fees. Reads grouped statements and adds up the summary's per-debt and fee
// rules here; nothing is changed.
class TrelExecucoesPeriodoAnalitico
{
public:
    static const QString NomeProcessos;

    TrelExecucoesPeriodoAnalitico();
    ~TrelExecucoesPeriodoAnalitico();

    TrelExecucoesPeriodoAnalitico(const TrelExecucoesPeriodoAnalitico &) = delete;
    TrelExecucoesPeriodoAnalitico &operator=(const TrelExecucoesPeriodoAnalitico &) = delete;

    // Refuses a last month before the first ("Validar Período").
    static void ValidarPeriodo(int mesInicio, int anoInicio, int mesFim, int anoFim);
    static QString Titulo(const TOpcoesExecucoesPeriodo &opcoes);

    // Reads the processes and the summary; hoje divides the unpaid
    // instalments into overdue and to fall due.
    void Abrir(const TOpcoesExecucoesPeriodo &opcoes, const QDate &hoje);

    // One row per process: NR_PROCESSO, DT_AJUIZAMENTO, TP_AJUIZAMENTO,
    // PROCESSO_CNJ, MODULO, INSCRICAO, DS_DEVEDOR, DS_PROCURADOR,
    // VL_AJUIZADO, ID_ACORDO, DT_ACORDO, DS_USUARIO, VL_HONORARIOS,
    // VL_HONORARIOS_PAGO, VL_ACORDO, VL_PAGO, QT_PARCELAS,
    // QT_PARCELAS_PAGAS, DT_ULTIMO_VENCIMENTO, DT_ULTIMO_PAGAMENTO and the
    // printed texts LINHA_PAGO and SITUACAO_HONORARIO.
    TConjuntoDados &Processos() { return FProcessos; }
    // The summary's totals by name (QT_EXECUCOES, VL_TOTAL_MANUAL_A, ...).
    double Sumario(const QString &campo) const { return FSumario.value(campo); }

    // A field over its total as a whole percentage ("25%"); a total of 0
    // divides by 1.
    static QString CalcularPerc(double valor, double total, bool quantidade);

    TRelatorioLayout &Relatorio();

private:
    struct TCarnesPeriodo;
    QList<int> DividasSumario() const;
    void LerProcessos(TCarnesPeriodo &carnes, const QList<int> &dividasSumario, const QDate &hoje);
    void LerSumario(const TCarnesPeriodo &carnes, const QList<int> &dividas);
    void Montar();

    TOpcoesExecucoesPeriodo FOpcoes;
    QDate FInicio;
    QDate FFim;
    TConjuntoDados FProcessos;
    QHash<QString, double> FSumario;
    TQ_Padrao_L FBase;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
