#pragma once

#include <QDate>
#include <QList>
#include <QString>

class TConjuntoDados;

// The instalment schedule of a new agreement: the due dates and values of
// the chosen number of instalments, kept in the in-memory table the wizard
// shows (Parcela, Vencimento, Dia_Semana, Valor, ValorOriginal,
// Cod_Formula). The clerk moves due dates and, with the right and the
// module's parameter, changes values; the rules here keep the dates in
// order and within their limits and rebalance the values. Refusals are
// thrown and put the old value back. Money to cents.

// The limits a schedule keeps, read once by the wizard.
struct TRegrasVencimento
{
    QDate Hoje;                          // the agreement's date
    bool Retroativo = false;             // the clerk may date the first instalment in the past
    QDate LimiteVencimento;              // latest first due date; invalid: none (TOL_VENC)
    bool ObrigaUltimoDia = false;        // the first due date stays in the current month (PRVMMSSE "N")
    bool IgualDataAcordo = false;        // the first instalment falls due on the agreement's date (DTPRIPAR)
    bool RestoNaPrimeira = false;        // the first instalment takes the rounding rest (PARC_RAT 1)
    bool AlteraValor = false;            // values may be edited (right and ALTVPDIV above 0)
    int TipoAlteracaoParcela = 0;        // 1: later ones follow; 2: later ones share the rest
    double ValorParMin = 0;              // the least instalment (MinParc)
};

// The checks of an agreement's save, made before the clerk confirms it:
// the window shows the notice, asks the question and, on Yes, hands this
// to the save.
struct TConferenciaAcordo
{
    // False: the clerk declined a question of the checks (or there is
    // nothing to save); nothing to confirm.
    bool Pronta = false;
    QString Aviso;       // a notice on the way (the edited total differs); empty: none
    QString Pergunta;    // the confirmation ("Confirma parcelamento em ...")
    int Parcelas = 0;
    QString Modificadas;          // the note of the edited instalments
    double DiferencaTotal = 0;    // what the edited instalments add to the total
};

struct TParcelaVencimento
{
    int Parcela = 0;
    QDate Vencimento;
    double Valor = 0;
    double ValorOriginal = 0;
};

class TVencimentosAcordo
{
public:
    // The table is the caller's; its fields are made here.
    TVencimentosAcordo(TConjuntoDados &tabela, const TRegrasVencimento &regras);

    const TRegrasVencimento &Regras() const { return FRegras; }
    void DefinirRegras(const TRegrasVencimento &regras) { FRegras = regras; }

    // A fresh schedule of n instalments of total (the first due on
    // primeiro, each later one a month after the one before): the values
    // the formula gave, else total / n to cents with the rest on the first
    // or the last instalment. Edits are forgotten.
    void Montar(int parcelas, double total, const QDate &primeiro, const QList<double> &valoresFormula,
                int codFormula);
    void Limpar();
    // Shows the schedule again in the table (after the clerk typed a
    // change the rules did not take).
    void Mostrar();

    // The due date of instalment parcela moved to data: the later
    // instalments then move to monthly dates after it (or the minimum-based
    // split runs again after one). A refusal (ERecusa) says why and leaves
    // the schedule, and the table, as they were. A first due date before
    // the agreement's date needs the clerk's right and his confirmation
    // (retroativoConfirmado, asked by the window when PedeRetroativo).
    void AlterarVencimento(int parcela, const QDate &data, bool retroativoConfirmado = false);
    // Moving the first due date there asks the clerk, who holds the right,
    // to confirm a retroactive agreement.
    bool PedeRetroativo(int parcela, const QDate &data) const;
    // The value of instalment parcela changed (only when values may be
    // edited, never the last one in mode 2; false otherwise). A value
    // below the least instalment is raised to it, with a notice for the
    // window (TomarAviso).
    bool AlterarValor(int parcela, double valor);
    // The notice of the last change, once; empty when none.
    QString TomarAviso();
    // The rest of the agreement (totalAcordo less the instalments up to the
    // last edited one, which stay) split in instalments of at least the
    // least value after the last edited one, no more than the schedule has
    // there; later instalments are dropped. The schedule never grows.
    void RegenerarPeloMinimo(double totalAcordo);
    // The first due date set by the save's own limits, without the
    // clerk's checks; the later dates stay.
    void CorrigirPrimeiroVencimento(const QDate &data);

    bool MinimoNaoCalc() const { return FMinimoNaoCalc; }
    bool AlterouValor() const { return FAlterouValor; }
    int MaiorParcAlterada() const { return FMaiorParcAlterada; }
    double Total() const { return FTotal; }

    const QList<TParcelaVencimento> &Parcelas() const { return FParcelas; }
    int Quantidade() const { return int(FParcelas.size()); }
    double SomaValores() const;
    double SomaOriginais() const;
    // What the instalments added up to, in cents, when the schedule was
    // built: the agreement's total as its instalments carry it.
    double SomaMontada() const { return FSomaMontada; }

    // The name of the weekday of a date, as the schedule shows it.
    static QString DiaSemana(const QDate &data);

private:
    void MoverSeguintes(int parcela);
    void Publicar(int parcelaAtual);
    [[noreturn]] void Recusar(const QString &texto, int parcelaAtual);
    double FTotalRegeneracao() const { return FTotalAcordoRegeneracao; }

    TConjuntoDados &FTabela;
    TRegrasVencimento FRegras;
    QList<TParcelaVencimento> FParcelas;
    double FTotal = 0;
    double FSomaMontada = 0;
    int FCodFormula = 0;
    bool FMinimoNaoCalc = true;
    bool FAlterouValor = false;
    int FMaiorParcAlterada = 0;
    double FTotalAcordoRegeneracao = 0;  // the total the minimum-based split last used
    QString FAviso;
};
