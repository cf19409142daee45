#pragma once

#include "AjudaAcordo.h"
#include "Calculo.h"
#include "CodigosAcordo.h"
#include "Valor.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

class TParcelamentoCarneNovo;

// The module parameters the calculator and its writer read. A batch that
// makes one calculator per agreement reads them once (Ler) and hands them
// to each calculator; a calculator given none reads each one when it needs
// it, so an open window sees a parameter changed meanwhile.
struct TParametrosAcordo
{
    bool DataPrimeiraParcela = false;        // DTPRIPAR of KOLT, default "N"
    bool SalvarInterrupcaoPrescricao = true; // INTPREAC of KOLT, default "S"
    QString InterrompePrescricao = QStringLiteral("S"); // INTPREAC of KOLT, as stored
    bool RestoNaPrimeira = false;            // PARC_RAT of KOLT is 1
    int RegraProcesso = 2;                   // ACORDO of KOLT: 0 required, 1 free, 2 asked
    bool Apensa = false;                     // APENSA of KOLT is "S"
    QVariant PrimeiraHonorariosAte;          // PARCMAX1 of HONOFORM of KOLT, null when unset
    TParametrosVencimentoAcordo Vencimento;  // the first due date's

    static TParametrosAcordo Ler();
};

// The agreement calculator of execution processes: it loads what the debts
// owe by part, lists the totals of every number of instalments from 1 while
// the instalment stays at or above the minimum, fixes the values and due
// dates of the chosen number, keeps the schemes of the four expenses (fees,
// GARE, GRU, court costs) and writes the agreement (GravaAcordo).
//
// Calling order: the constructor; SetDividas and SetExecucoes; the limits,
// SetFormula, the payment forms and the scheme limits; PreviaAcordo (again
// after SetDescontoLanc, which does it itself); the options; SetParcelas;
// the schemes; optionally SetValor/SetVencimento with
// SetParcelasModificadas; SetProcesso, term, debtor, responsible, type;
// GravaAcordo.
//
// Money is a double: formula results rounded to cents when read, shares
// truncated to cents with the remainder on one instalment. The formula is
// prepared once per calculator and run for each option.
class TProcessaAcordo
{
public:
    // The formula code of an agreement without formula.
    static constexpr int SemFormula = -1;

    // hoje: the reference date of the formula (invalid: the server's now).
    // parametros: the module parameters read once by a batch; without
    // them each is read where it is used.
    TProcessaAcordo(const QString &telaAuditoria, const QDateTime &hoje, TTipoCarne tipoCarne,
                    const std::optional<TParametrosAcordo> &parametros = std::nullopt);
    ~TProcessaAcordo();
    TProcessaAcordo(const TProcessaAcordo &) = delete;
    TProcessaAcordo &operator=(const TProcessaAcordo &) = delete;

    void SetDividas(const QList<int> &dividas) { FDividas = dividas; }
    void SetExecucoes(const QList<int> &execucoes) { FExecucoes = execucoes; }

    int MaxParcela = 0;
    double MinValor = 0;
    int Formula = 0;     // SemFormula: the plain sum of the debts
    QVariant TotParc;    // given to the formula as I_TotParc
    QString Termo;
    int Devedor = 0;
    int Responsavel = 0;
    double Desconto = 0; // discounts already granted on the debts
    int TipoCarne = -1;  // -1: the default type 1
    QString ParcelasModificadas;
    bool DataPrimeiraParcela = false;
    QString TelaAuditoria;

    // The schemes' limits and payment forms.
    double MinValorHonorarios = 0;
    int MaxParcelaHonorarios = 0;
    QString DifParcelaHonorarios;
    double MinValorGare = 0;
    int MaxParcelaGare = 0;
    double MinValorGRU = 0;
    int MaxParcelaGRU = 0;
    double MinValorTramitacoes = 0;
    int MaxParcelaTramitacoes = 0;
    TFormaPagamento HonorariosPagamento = TFormaPagamento::fpCarne;
    TFormaPagamento GarePagamento = TFormaPagamento::fpCarne;
    TFormaPagamento GRUPagamento = TFormaPagamento::fpCarne;
    TFormaPagamento TramitacoesPagamento = TFormaPagamento::fpCarne;

    // The launch discount, then PreviaAcordo.
    void SetDescontoLanc(double valor);
    double DescontoLanc() const { return FDescontoLanc; }

    // Loads the debts and fills the options. Refuses (EKoltErro) an empty
    // debt list, and an empty execution list where the executions are read.
    void PreviaAcordo();
    int PreviaParcelas() const { return int(FAcordoTotal.size()); }
    double PreviaValores(int n) const;

    // Chooses n instalments (1 .. PreviaParcelas, else EErroFaixa): runs
    // the formula for n, fixes the values, due dates and expense slots.
    void SetParcelas(int n);
    int Parcelas() const { return FParcelas; }
    double Total() const { return FTotalEditado ? *FTotalEditado : NaOpcao(FAcordoTotal); }
    // The clerk's edits changed the instalments' sum by diferenca, where
    // the edit may change the total: the agreement's total moves with it
    // (0: the option's own again), until the next SetParcelas.
    void DefinirDiferencaTotal(double diferenca);
    // Refuses (ERecusa) instalments the writer must not write: a value
    // that is not a finite amount of at least a cent, a missing due date,
    // dates out of order, a sum other than the agreement's.
    void ConferirParcelas() const;
    double Gare() const { return NaOpcao(FTotalGare); }
    double GRU() const { return NaOpcao(FTotalGRU); }
    double Honorarios() const { return NaOpcao(FTotalHonorarios); }
    double Tramitacoes() const { return NaOpcao(FTotalTramitacoes); }
    // Instalment i (1-based) of the chosen option; 0 outside.
    double Valor(int i) const;
    QDate Vencimento(int i) const;
    void SetValor(int i, double valor);
    void SetVencimento(int i, const QDate &data);

    double GetParcelaUnica();
    // The expenses of the chosen option paid 1 in own carnês, 2 in the
    // first instalment, 3 spread.
    double GetTotalDespesas(int tipo) const;

    // Stores the process and builds the confirmation question; refuses a
    // blank process when the module's ACORDO is 0.
    void SetProcesso(const QString &processo);
    QString Processo() const { return FProcesso; }
    QString Mensagem() const { return FMensagem; }

    // The next notice number, 8 digits. Drawn under the notice column's
    // lock in the unit of work open on the main connection (a unit of its
    // own when none is).
    QString GetAviso();

    // What the agreement covers, after the launch discount.
    double TotalImposto() const { return FTotalImposto; }
    double TotalTaxa() const { return FTotalTaxa; }
    double TotalMulta() const { return FTotalMulta; }
    double TotalJuros() const { return FTotalJuros; }
    double TotalCorrecao() const { return FTotalCorrecao; }

    // The agreement's accounts and the expense slots (0: fees 21, 1: GARE
    // 23, 2: GRU 24, 3 on: court costs).
    struct TConta {
        int Numero = 0;
        QString Variavel;
        double Valor = 0;
    };
    const QList<TConta> &Contas() const { return FContas; }
    const QList<TConta> &Despesas() const { return FDespesas; }

    // ---- The schemes of the four expenses.
    void PreviaHonorarios();
    void PreviaGare();
    void PreviaGRU();
    void PreviaTramitacoes();
    int PreviaHonorariosParcelas() const { return int(FHonorarios.Acordo.size()); }
    int PreviaGareParcelas() const { return int(FGare.Acordo.size()); }
    int PreviaGRUParcelas() const { return int(FGRU.Acordo.size()); }
    int PreviaTramitacoesParcelas() const { return int(FTramitacoes.Acordo.size()); }
    double PreviaHonorariosValores(int j) const { return Opcao(FHonorarios, j); }
    double PreviaGareValores(int j) const { return Opcao(FGare, j); }
    double PreviaGRUValores(int j) const { return Opcao(FGRU, j); }
    double PreviaTramitacoesValores(int j) const { return Opcao(FTramitacoes, j); }
    // Choose k instalments (1 .. the scheme's options, else EErroFaixa).
    void SetHonorariosParcelas(int k);
    void SetGareParcelas(int k);
    void SetGRUParcelas(int k);
    void SetTramitacoesParcelas(int k);
    int HonorariosParcelas() const { return FHonorarios.Parcelas; }
    int GareParcelas() const { return FGare.Parcelas; }
    int GRUParcelas() const { return FGRU.Parcelas; }
    int TramitacoesParcelas() const { return FTramitacoes.Parcelas; }
    double HonorariosValor(int i) const { return Item(FHonorarios.Valor, i); }
    double GareValor(int i) const { return Item(FGare.Valor, i); }
    double GRUValor(int i) const { return Item(FGRU.Valor, i); }
    double TramitacoesValor(int i) const { return Item(FTramitacoes.Valor, i); }
    QDate HonorariosVencimento(int i) const { return Item(FHonorarios.Vencimento, i); }
    QDate GareVencimento(int i) const { return Item(FGare.Vencimento, i); }
    QDate GRUVencimento(int i) const { return Item(FGRU.Vencimento, i); }
    QDate TramitacoesVencimento(int i) const { return Item(FTramitacoes.Vencimento, i); }
    void SetHonorariosValor(int i, double valor) { Trocar(FHonorarios.Valor, i, valor); }
    void SetHonorariosVencimento(int i, const QDate &data) { Trocar(FHonorarios.Vencimento, i, data); }
    void SetGareVencimento(int i, const QDate &data) { Trocar(FGare.Vencimento, i, data); }
    void SetGRUVencimento(int i, const QDate &data) { Trocar(FGRU.Vencimento, i, data); }
    void SetTramitacoesVencimento(int i, const QDate &data) { Trocar(FTramitacoes.Vencimento, i, data); }

    // ---- The writer.
    // Writes the agreement in one unit of work: its own transaction, or a
    // savepoint inside the caller's. The caller confirms it first
    // (PerguntaConfirmacao); an error is thrown, with nothing of this
    // agreement left.
    void GravaAcordo();
    // The question that confirms the agreement of the chosen instalments.
    QString PerguntaConfirmacao() const;
    int ReferencialAcordo() const { return FReferencialAcordo; }
    // The split of the carnês the writer inserts, for KOLT's tables: a
    // batch that makes one calculator per agreement hands each the same
    // one; null: the calculator makes its own.
    TParcelamentoCarneNovo *Parcelamento = nullptr;

private:
    struct TEsquema {
        QList<double> Acordo;       // per option j: one instalment's value
        int Parcelas = 0;
        QList<double> Valor;
        QList<QDate> Vencimento;
    };
    // What a formula run asks of one option.
    struct TComplementar {
        bool Cria = false;
        int Tipo = -1;
        QString Contas;
        TValor Valores;
    };

    template <class T>
    static T Item(const QList<T> &lista, int i)
    {
        return i >= 1 && i <= lista.size() ? lista.at(i - 1) : T();
    }
    template <class T>
    static void Trocar(QList<T> &lista, int i, const T &valor)
    {
        if (i >= 1 && i <= lista.size())
            lista[i - 1] = valor;
    }
    static double Opcao(const TEsquema &esquema, int j) { return Item(esquema.Acordo, j); }
    double NaOpcao(const QList<double> &lista) const { return Item(lista, FParcelas); }

    void CarregaContas();
    // The origin module (D001) of a debt; empty when there is no such debt.
    static QString ModuloDaDivida(int divida);
    void CarregaDespesas();
    void CarneSemFormula();
    void CarneComFormula();
    void PrepararFormula();
    void EntradasFormula(int n);
    double LerSaida(const QString &nome, int n) const;
    void ExigirDividas() const;
    void ExigirExecucoes() const;
    QString ListaDividas() const;
    QDate PrimeiroVencimento() const;
    bool RestoNaPrimeira() const;
    int RegraProcesso() const;
    QString InterrompePrescricao() const;
    bool Apensa() const;
    QVariant PrimeiraHonorariosAte() const;
    // The next notice number in the unit of work already open.
    QString ProximoAviso();
    void PreviaEsquema(TEsquema &esquema, const QList<double> &totais, double minimo, int maximo);
    void EsquemaParcelas(TEsquema &esquema, int k, double total);

    // The writer's steps.
    void GravarCarnePrincipal(const QString &aviso, const QDateTime &agora);
    void GravarHistorico(const QList<QVariantList> &valores);
    // Links the debts to the agreement; gives, per debt, the values its
    // history row keeps, as the debt stood when it was linked.
    QList<QVariantList> GravarDividas(const QDateTime &agora);
    void GravarExecucoes();
    QString GravarAuditoria();
    void GravarMovimentos(int carne, const QList<TConta> &movimentos, bool mesmoZero);
    int GravarComplementar(int tipo, const QString &aviso, int subaviso);
    void GravarComplementares(const QString &aviso);
    QList<TConta> ContasDaLista(const QString &contas, const TValor &valores) const;
    void ParcelarEsquema(int carne, const TEsquema &esquema, double minimo);
    void ParcelarNovo(int carne, int parcelas, const QList<double> &valores, const QList<QDate> &vencimentos,
                      double minimo);

    TTipoCarne FTpCarne;
    std::optional<TParametrosAcordo> FParametros;
    QDateTime FHoje;
    bool FSalvarInterrupcaoPrescricao = true;
    int FReferencialAcordo = 0;
    QList<int> FDividas;
    QList<int> FExecucoes;
    QString FMensagem;
    QString FProcesso;
    double FDescontoLanc = 0;
    QString FModulo;
    double FTotalImposto = 0, FTotalTaxa = 0, FTotalMulta = 0, FTotalJuros = 0, FTotalCorrecao = 0;
    double FParcelaUnica = 0;

    QList<double> FAcordoParcelas;
    QList<double> FAcordoTotal;
    QList<double> FTotalGare, FTotalGRU, FTotalHonorarios, FTotalTramitacoes;
    QList<TComplementar> FComplementar;
    QList<TComplementar> FComplementarPorTipo;

    int FParcelas = 0;
    std::optional<double> FTotalEditado;
    double FSomaParcelasOpcao = 0;   // the chosen option's instalments, in cents, as SetParcelas fixed them
    QList<double> FValorParcelas;
    QList<QDate> FVencimentoParcelas;
    QList<TConta> FContas;
    QList<TConta> FDespesas;
    double FTotalCustas = 0;

    QList<TConta> FContasValorNome;
    QList<double> FCarneTipoValorParc;
    bool FCriaCarneTipo = false;
    int FTpCriaCarne = 2;

    TFormulaRec FFormRec;
    int FFormulaPreparada = 0;
    bool FCalculoIniciado = false;
    double FGareExecucao = 0, FHonorariosExecucao = 0, FGRUExecucao = 0;

    TEsquema FHonorarios, FGare, FGRU, FTramitacoes;

    // The writer's moment and its own split when none was handed to it.
    QDateTime FAgora;
    std::unique_ptr<TParcelamentoCarneNovo> FParcelamentoProprio;
};
