#pragma once

#include "CodigosAcordo.h"
#include "ConjuntoDados.h"
#include "ExecucaoLote.h"
#include "ProcessarDadosVencimentos.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <memory>

class TProcessaAcordo;
class TTransacao;

// What an execution agreement covers.
enum class TAcordo { acExecucao = 0, acDespesas = 1, acExecDespesas = 2 };

// How the execution agreement window was opened: a new agreement, a
// simulation (its whole life in one transaction rolled back at the end) or
// the redo of an agreement the caller cancelled in its own open
// transaction.
enum class TModoAcordoExecucao { Novo, Simulacao, Refazer };

// Which processes are offered: those of the inscription, of the debtor or
// of the attachment group of the caller's process.
enum class TAgrupamentoExecucao { PorInscricao, PorDevedor, PorApensamento };

// The module parameters of the execution agreement, read once when the
// window is made.
struct TParametrosAcordoExecucao
{
    bool AgruparVisivel = false;      // AGRACEXE "S"
    bool DescontoHabilitado = true;   // DESC_ACO "S"
    bool TotalSomenteLeitura = true;  // PTOTEXEC "N"
    double ValorParMin = 0;           // MinParc
    double ValorAcordMin = 1;         // MinAcord
    bool TodasDividas = false;        // PRACOIND "N"
    int BloquearRespTermo = 0;        // BLACREPR
    bool ObrigaAcordo = false;        // ACORAPEN "S": attached processes go together
    bool SomenteAjuizadas = true;     // ACPREAJU "N"
    int AtualizarNaData = 1;          // ATUA_DAT
    int FormulaExecucao = 0;          // FORMEXEC: the updater's default formula
    int FormInfo = 1;                 // FORMINFO: 0 formula required, 2 asked
    int TipoAlteracaoParcela = 0;     // ALTVPEXE: 0 none, 1 replicate, 2 spread
    double MinimoEdicao = 0;          // MIVAL_EE: the least instalment at save when values are edited
    int MaxParcela = 1;               // NPARC_EE
    QString HonoForm;                 // HONOFORM: "S|PARCMAX1|PCRMIN1P"
    int FormaGare = 0, FormaGRU = 0, FormaTramitacoes = 0, FormaHonorarios = 0; // *PGTO

    static TParametrosAcordoExecucao Ler();
};

// The fee instalments when the first one is differentiated: with the
// percentage shown, more than one instalment and no more than parcMax1, the
// first takes percentual % of the total (to cents) and the others share the
// rest; otherwise the calculator's values. The last instalment absorbs what
// the cents leave over.
QList<double> HonorariosDiferenciados(double total, int parcelas, bool diferenciar, double percentual, int parcMax1,
                                      const QList<double> &calculadora);

// One expense scheme (fees, GARE, GRU, court costs) as the expense page
// shows it: its total, how it is paid and, for a carnê of its own, its
// forecast and schedule. The parameter's form fixes the choice.
struct TEsquemaDespesa
{
    QString Nome;
    double Total = 0;
    TFormaPagamento Forma = TFormaPagamento::fpCarne;
    bool FormaFixa = false;
    bool Habilitado = false;              // a total to pay and a choice left
    QString TextoForma() const;
    // The grids show rows only for a carnê of its own with something to pay.
    bool GradesVisiveis() const { return Forma == TFormaPagamento::fpCarne && Total > 0; }
    QList<QPair<int, double>> Previa;     // (instalments, instalment value)
    QList<TParcelaVencimento> Vencimentos;
};

// The execution agreement without its window: the processes offered, the
// choice and its checks, the agreement's forecast and schedule over the
// calculator, the four expense schemes, and the save. Questions asked in
// the middle of an action go through Dialogos(); refusals are thrown
// (ERecusa, with the caption the clerk knows them by) and leave everything
// as it was.
class TAcordoExecucao
{
public:
    struct TAbertura
    {
        TModoAcordoExecucao Modo = TModoAcordoExecucao::Novo;
        TAcordo Acordo = TAcordo::acExecDespesas;
        QString Inscricao;
        int Devedor = 0;
        QString Modulo;
        int IdExecucao = 0;
        QList<int> ConcExecucoes;   // the redo's processes
        int AtuaRefaz = 0;
        QDateTime DataAcordo;       // invalid: the server's now
    };

    explicit TAcordoExecucao(const TAbertura &abertura);
    ~TAcordoExecucao();
    TAcordoExecucao(const TAcordoExecucao &) = delete;
    TAcordoExecucao &operator=(const TAcordoExecucao &) = delete;

    // The simulation's start: with comAcordosAtivos the inscription's
    // active agreements are cancelled inside the simulation's transaction
    // (CancelarAcordosDaSimulacao). A refused cancellation undoes the whole
    // simulation and is thrown (ERecusa "Simular Acordo") naming the carnê;
    // a lost connection undoes it too and is thrown as it came.
    void IniciarSimulacao(bool comAcordosAtivos);

    const TAbertura &Abertura() const { return FAbertura; }
    const TParametrosAcordoExecucao &Parametros() const { return FParametros; }
    bool Simulacao() const { return FAbertura.Modo == TModoAcordoExecucao::Simulacao; }
    bool Refazer() const { return FAbertura.Modo == TModoAcordoExecucao::Refazer; }
    QDateTime DataAcordo() const { return FDataAcordo; }

    // ---- The selection page.
    // The attachment grouping may be chosen: the module asks for it and the
    // caller's process shares its master with another one.
    bool ApensamentoDisponivel() const;
    // Brings the offered debts up to date (not in a redo) and lists the
    // processes.
    void ListarProcessos(TAgrupamentoExecucao agrupamento);
    // What the debt updater refused while the listed debts were brought up
    // to date (the list is shown all the same, with the values it had); the
    // window shows it once. Empty when the update went through.
    QString TomarAviso();
    TAgrupamentoExecucao Agrupamento() const { return FAgrupamento; }
    TConjuntoDados &Processos() { return FProcessos; }
    // Every listed process goes in (the red heading).
    bool TodasDividas() const { return FTodasDividas; }
    bool GradeBloqueada() const { return Refazer(); }
    QString Cabecalho() const;
    // The debts of a process, for the lower grid.
    void AbrirDividasProcesso(int idExecucao);
    TConjuntoDados &DividasProcesso() { return FDividasProcesso; }

    void Selecionar(const QList<int> &execucoes) { FSelecionadas = execucoes; }
    QList<int> Selecionadas() const { return FSelecionadas; }
    // The processes that kept the last Confirmar from going on, and why.
    const QList<TRecusaLote> &Impedimentos() const { return FImpedimentos; }

    TConjuntoDados &Formulas() { return FFormulas; }
    bool UsarFormula() const { return FUsarFormula; }
    // Ticking the formula box, or choosing another formula, takes the
    // carnê type the formula names (none when that type is not valid).
    void DefinirUsarFormula(bool usar);
    int Formula() const { return FUsarFormula ? FFormula : 0; }
    void DefinirFormula(int codigo);
    // The valid carnê types; 0: none chosen.
    TConjuntoDados &TiposCarne() { return FTiposCarne; }
    int TipoCarne() const { return FTipoCarne; }
    void DefinirTipoCarne(int tipo) { FTipoCarne = tipo; }

    // The checks of "OK" on the selection page and the calculator's
    // set-up: true when the next page may be shown. A refusal is thrown;
    // false when processes keep the agreement from going on (Impedimentos,
    // for the window to show), or the clerk chose to pick a formula first.
    bool Confirmar();
    const QList<int> &Dividas() const { return FDividas; }
    const QList<int> &Execucoes() const { return FExecucoes; }
    TProcessaAcordo &Calculadora() { return *FCalculadora; }

    // ---- The expense page.
    void CalcularDespesas();
    // 0 fees, 1 GARE, 2 GRU, 3 court costs.
    TEsquemaDespesa &Despesa(int i) { return FDespesas[i]; }
    void DefinirFormaDespesa(int i, TFormaPagamento forma);
    void EscolherPreviaDespesa(int i, int parcelas);
    bool PrimeiraHonorariosDiferenciada() const { return FDiferenciarHonorarios; }
    double PercentualMinimoHonorarios() const { return FPercentualMinimo; }
    // PARCMAX1 of HONOFORM: the largest fee count whose first instalment is
    // set apart by the percentage.
    int ParcMax1() const { return FParcMax1; }
    void DefinirPercentualHonorarios(double percentual);
    double PercentualHonorarios() const { return FPercentualHonorarios; }
    // The percentage applies to the fee schedule shown: more than one
    // instalment and no more than the module's limit.
    bool PercentualHonorariosAplicavel() const;
    // The due date of an expense instalment moved (i as in Despesa); the
    // later ones follow a month apart. A date out of the schedule's limits
    // is refused (ERecusa) and the schedule stays.
    void AlterarVencimentoDespesa(int i, int parcela, const QDate &data);
    // Hands the expense choices to the calculator.
    void ConfirmarDespesas();

    // ---- The agreement page.
    void CalcularAcordo();
    // (instalments, instalment value); empty below the least agreement.
    const QList<QPair<int, double>> &Previa() const { return FPrevia; }
    void EscolherPrevia(int parcelas);
    TVencimentosAcordo &Vencimentos() { return *FVencimentos; }
    TConjuntoDados &TabelaVencimentos() { return FTabelaVencimentos; }
    // False for a surcharge where the total is read-only; a discount that
    // reaches the debt is refused (ERecusa).
    bool DefinirDesconto(double desconto);
    double ValorDebito() const { return FValorDebito; }

    QString Processo;
    QString Termo;
    int Responsavel = 0;
    QString NomeResponsavel;
    // The person chosen for the term (false: no such person). With
    // BLACREPR 2 one without a complete address is refused (ERecusa naming
    // the missing parts).
    bool DefinirResponsavel(int pessoa);

    // The save's checks, before the clerk confirms it (the window shows
    // the notice and asks the question). Refusals are thrown; not ready
    // when the clerk declined a question of the checks (below-minimum
    // instalments), or in a simulation.
    TConferenciaAcordo ConferirGravacao();
    // The save of the checked agreement the clerk confirmed: true when it
    // was written; false when he declined to cancel the open payoff
    // guides. Refusals and failures are thrown; nothing is written then.
    bool Salvar(const TConferenciaAcordo &conferencia);
    int CarneGravado() const { return FCarneGravado; }

private:
    QString FAviso;
    QString FiltroDividas(QVariantMap &parametros) const;
    void AtualizaDividas(const QString &filtro, const QVariantMap &parametros);
    QString Recusa(int execucao, int &divida) const;
    bool ChecaFormInfo();
    void ConferirApensados();
    void TipoCarneDaFormula();
    void PrepararCalculadora();
    void MontarDespesa(int i);
    void CalcularPrevia();
    bool ConferirAntesDeGravar(TConferenciaAcordo &conferencia);
    void GravaFormAcordo(int divida, int carne);

    TAbertura FAbertura;
    TParametrosAcordoExecucao FParametros;
    QDateTime FDataAcordo;
    std::unique_ptr<TTransacao> FTransacaoSimulacao;
    std::unique_ptr<TProcessaAcordo> FCalculadora;
    TAgrupamentoExecucao FAgrupamento = TAgrupamentoExecucao::PorInscricao;
    bool FTodasDividas = false;
    TConjuntoDados FProcessos;
    TConjuntoDados FDividasProcesso;
    QList<TRecusaLote> FImpedimentos;
    TConjuntoDados FFormulas;
    TConjuntoDados FTiposCarne;
    int FTipoCarne = 0;
    TConjuntoDados FTabelaVencimentos;
    std::unique_ptr<TVencimentosAcordo> FVencimentos;
    TRegrasVencimento FRegras;
    QList<int> FSelecionadas;
    QList<int> FDividas;
    QList<int> FExecucoes;
    bool FUsarFormula = false;
    int FFormula = 0;
    QList<TEsquemaDespesa> FDespesas;
    bool FDiferenciarHonorarios = false;
    double FPercentualMinimo = 0;
    double FPercentualHonorarios = 0;
    int FParcMax1 = 0;
    QList<QPair<int, double>> FPrevia;
    double FValorDebito = 0;
    int FCarneGravado = 0;
};
