#pragma once

#include "CarneComFormulaDivida.h"
#include "ConjuntoDados.h"
#include "ExecucaoLote.h"
#include "ProcessarDadosVencimentos.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class IAtualizaDivida;
class TTransacao;

// How a simulation starts, asked by the window before the wizard is made:
// the date it runs on, and whether the debts of the agreements in force go
// back into it (their agreements cancelled inside the simulation).
struct TAberturaSimulacao
{
    QDate Data;
    bool ComAcordosAtivos = false;
};

// The new-agreement wizard without its window: the debts of the reference
// debt's inscription (or debtor) that may go into one agreement, their
// values brought up to date, the checks of the chosen ones, the preview of
// every number of instalments (the plain sum or the agreement formula), the
// schedule of the chosen number, the save and the simulation.
//
// Three ways in: a new agreement; a redo, where the caller holds the open
// transaction in which it cancelled the old agreement (the save is then a
// nested unit inside it and neither commits nor rolls it back); and a
// simulation, whose whole life runs in a transaction rolled back when it
// ends, so that nothing it does (cancelled agreements, updated values)
// stays. Questions asked in the middle of an action go through
// Dialogos(); refusals are thrown, and nothing is written before the save.
class TProcessarDados
{
public:
    // dividaReferencia: D000 of the register's current debt. atuaRefaz:
    // the update mode (3 for a new agreement and a simulation). With
    // simulacao, a simulation on that date; a refused cancellation of an
    // agreement in force is thrown (CancelarAcordosDaSimulacao).
    TProcessarDados(int dividaReferencia, bool refazer, int atuaRefaz,
                    const std::optional<TAberturaSimulacao> &simulacao = std::nullopt);
    ~TProcessarDados();
    TProcessarDados(const TProcessarDados &) = delete;
    TProcessarDados &operator=(const TProcessarDados &) = delete;

    bool Simulacao() const { return FSimulacao; }
    bool Refazer() const { return FRefazer; }
    QString Titulo() const;
    QDateTime DataCalculo() const { return FDtHj; }

    // ---- The reference debt.
    int DividaReferencia() const { return FRef.D000; }
    QString InscricaoReferencia() const { return FRef.D019; }
    QString ModuloReferencia() const { return FRef.D001; }
    int Devedor() const { return FRef.D011; }
    QString NomeDevedor() const { return FNomeDevedor; }
    // The status strip of the reference debt's filing state and its colour
    // name ("white", "yellow", "red").
    QString SituacaoAjuizamento() const;
    QString CorSituacao() const;

    // ---- The debt page.
    // The candidates, after the value update of the open debts of the
    // filter: same debtor, or same inscription (IPTU and BLQ together; a
    // PONF business with its predecessors and successors).
    void FiltrarDividas(bool porDevedor);
    // What the debt updater refused while the debts were brought up to
    // date (the list is shown all the same, with the values it had); the
    // window shows it once. Empty when the update went through.
    QString TomarAviso();
    bool PorDevedor() const { return FPorDevedor; }
    bool AgruparPorDevedorVisivel() const { return FAgruparVisivel; }
    TConjuntoDados &Dividas() { return FDividas; }
    // The data dictionary's caption of a debt field (empty: none).
    QString RotuloCampo(const QString &campo) const { return FRotulos.value(campo.toUpper()); }
    // The chosen debts (D000) in the clerk's order; every debt when all
    // must go in.
    void Selecionar(const QList<int> &dividas);
    QList<int> Selecionadas() const { return FSelecionadas; }
    bool TodasDividas() const { return FTodasDividas; }
    // The grid's band caption when every debt goes in (empty otherwise).
    QString AvisoTodasDividas() const;

    // Checks the chosen debts and computes the preview; true when the
    // instalment page may be shown. A missing choice (no debt, no formula)
    // is refused with ERecusa; debts that block the agreement are listed
    // (Impedimentos, for the window to show) and give false.
    bool ProximoPasso();
    // The debts that kept the last ProximoPasso from going on, and why.
    const QList<TRecusaLote> &Impedimentos() const { return FImpedimentos; }
    QStringList ListadeDividas() const { return FListadeDividas; }
    QString ImprimeDividas() const { return FListadeDividas.join(QLatin1Char(',')); }

    // ---- The instalment page.
    TConjuntoDados &Formulas() { return FFormulas; }
    TConjuntoDados &TiposCarne() { return FTiposCarne; }
    bool FormulasDisponiveis() const { return FFormulas.Quantidade() > 0; }
    bool UsarFormula() const { return FUsarFormula; }
    void DefinirUsarFormula(bool usar);
    int Formula() const { return FFormula; }
    void DefinirFormula(int codigo);
    int TipoCarne() const { return FTipoCarne; }
    void DefinirTipoCarne(int tipo) { FTipoCarne = tipo; }
    bool DescontoHabilitado() const { return FDescontoHabilitado; }
    double Desconto() const { return FDesconto; }
    // Leaving the discount field: a discount not below the agreement's
    // total is refused (ERecusa); a valid one recomputes the preview.
    void DefinirDesconto(double desconto);
    double TotalAcordo() const { return FTotalAcordo; }
    bool TemContaComplementar() const { return FTemContaComplementar; }
    QDate VencimentoComplementar() const { return FVencimentoComplementar; }
    void DefinirVencimentoComplementar(const QDate &data) { FVencimentoComplementar = data; }

    TConjuntoDados &Previa() { return FPrevia; }
    // Chooses a preview row (0-based) and builds its schedule.
    void EscolherPrevia(int linha);
    TConjuntoDados &TabelaVencimentos() { return FTabelaVencimentos; }
    TVencimentosAcordo &Vencimentos() { return *FVencimentos; }
    // The instalment values the agreement formula gave, one slot per
    // number of instalments (empty where it gave none).
    const TListaValoresAcordo &ListaValor() const { return FListaValor; }
    bool ProcessoHabilitado() const { return FProcessoObrigatorio != 1; }
    bool ResponsavelHabilitado() const { return !FSimulacao; }
    bool SalvarHabilitado() const { return !FSimulacao; }

    QString Processo;
    QString Termo;
    int Responsavel = 0;
    QString NomeResponsavel;
    // The responsible person chosen in the picker; false when there is no
    // such person. When a natural person with a complete address is
    // required and this one lacks something, ERecusa tells what is missing.
    bool DefinirResponsavel(int pessoa);
    // Only natural persons with a complete address may answer for the term.
    bool ResponsavelPessoaFisica() const { return FBloqueioRespTermo == 2; }
    // What the process field accepts of a typed character at the caret.
    static bool AceitaCaractereProcesso(const QString &texto, int cursor, QChar caractere);
    bool Alterado() const { return FAlterado; }
    void MarcarAlterado() { FAlterado = true; }

    // ---- The save, in two steps. First its checks, before the clerk
    // confirms it (the window shows the notice and asks the question): not
    // ready when the clerk declined a question of the checks (below-minimum
    // instalments), or in a simulation.
    // A check that fails throws ERecusa with the text to show.
    TConferenciaAcordo ConferirGravacao();
    // The process typed has no number before its "/" where the module lets
    // it be left empty: the window asks whether to go on without it (and
    // clears it) before the checks, which refuse it otherwise.
    bool ProcessoOpcionalMalPreenchido() const;
    // Then the save of the checked agreement the clerk confirmed: true when
    // it was written (and, outside a redo, committed); CarneGravado is then
    // its carnê. False when he declined to cancel the open payoff guides.
    // A writing that failed and was undone throws ERecusa.
    bool Salvar(const TConferenciaAcordo &conferencia);
    int CarneGravado() const { return FCarneGravado; }

private:
    QString FAviso;
    struct TDividaReferencia
    {
        int D000 = 0;
        QString D001;
        int D011 = 0;
        QString D016;
        QString D019;
        QString D020;
    };
    struct TSelecionada
    {
        int Divida = 0;
        int Execucao = 0;     // 0: none
        int FormulaAtualizacao = -1;   // D054; -1: none
        double Valor = 0;     // D010
        QString Modulo;
        QVariant StatusPenhora;
    };

    void LerParametros();
    void LerReferencia(int divida);
    void AbrirSimulacao(bool comAcordosAtivos);
    QString Filtro(QVariantMap &parametros) const;
    void AtualizaDividas(const QString &lista);
    void AbrirDividas(const QString &filtro, const QVariantMap &parametros);
    QList<TSelecionada> LinhasSelecionadas();
    QString Recusa(const TSelecionada &divida, const QString &moduloPrimeira) const;
    bool CalcularPrevia();
    bool CarneSemFormula();
    void CarneComFormula();
    void LimparFormula();

    // The save's steps.
    bool ConferirAntesDeGravar(TConferenciaAcordo &conferencia);
    // The instalments as they will be written: refused with the fault of
    // the first bad one; where the clerk's edits may change the total, the
    // carnê's total becomes their sum (TotalDoCarne).
    void ConferirParcelas();
    QVariant TotalDoCarne() const;
    void Gravar(int parcelas, const QString &modificadas);
    void GravarContasFixas(int carne, const QList<TSelecionada> &selecionadas);
    void GravarContasFormula(int carne, int parcelas, const QList<TSelecionada> &selecionadas,
                             const QList<QDate> &datas, QList<int> &carnes);

    bool FRefazer = false;
    int FAtuaRefaz = 3;
    bool FSimulacao = false;
    QDateTime FDtHj;
    TDividaReferencia FRef;
    QString FNomeDevedor;
    std::unique_ptr<TTransacao> FTransacaoSimulacao;
    std::unique_ptr<IAtualizaDivida> FAtualizaDivida;

    // Module parameters read at creation.
    QString FDiviExec = QStringLiteral("N");
    double FValorParMin = 0;
    double FValorAcordMin = 1;
    bool FTodasDividas = false;
    int FBloqueioRespTermo = 0;
    int FProcessoObrigatorio = 2;
    bool FAgruparVisivel = false;
    bool FDescontoHabilitado = true;
    TRegrasVencimento FRegras;

    bool FPorDevedor = false;
    TConjuntoDados FDividas;
    QList<TRecusaLote> FImpedimentos;
    TConjuntoDados FFormulas;
    TConjuntoDados FTiposCarne;
    TConjuntoDados FPrevia;
    TConjuntoDados FTabelaVencimentos;
    std::unique_ptr<TVencimentosAcordo> FVencimentos;
    QHash<QString, QString> FRotulos;
    QList<int> FSelecionadas;
    QStringList FListadeDividas;

    bool FUsarFormula = false;
    int FFormula = 0;
    int FTipoCarne = 1;
    double FDesconto = 0;
    double FTotalAcordo = 0;
    double FTotalCarne = 0;      // the carnê's TOTAL without a formula
    double FDescontoCarne = 0;   // and its DESCONTO
    std::optional<double> FTotalEditado; // the instalments' sum, when the clerk's edits changed the total
    QVariant FMinAcordo;         // the least agreement; null: none (a carnê type's limits)
    TListaValoresAcordo FListaValor;
    bool FTemContaComplementar = false;
    QDate FVencimentoComplementar;
    bool FAlterado = false;
    bool FCancelarGuias = false;
    int FCarneGravado = 0;
};
