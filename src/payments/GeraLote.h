#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// Building a payment guide ("Guia de Quitação"): one guide of ZEQ_LOTE_PARCELAS,
// one detail per thing it pays (ZEQ_LOTE_PARCELAS_DET) and one movement per
// revenue account (ZEQ_LOTE_PARCELAS_MOV). The builder holds everything in
// memory and writes it in one unit of work at Save; each builder is its
// own, so several guides may be built at once.
//
//     TGeraLote guia(QStringLiteral("KOLT"), vencimento, carne, 0, responsavel, QDate());
//     guia.LoteDet().RefOrigem = parcela;
//     guia.LoteDet().Modulo = QStringLiteral("IPTU");
//     guia.LoteDet().DefinirValor(100.0);
//     guia.LoteDet().Save();
//     guia.LoteMov().Conta = conta;
//     guia.LoteMov().DefinirValor(100.0);
//     guia.LoteMov().Save();
//     guia.Save();
//     const int numero = guia.Lote().Referencial();
//
// Amounts are rounded to whole cents with ties to even on their decimal
// value (RoundDecPar): 0.125 is 0.12, 0.375 is 0.38. Numbers are drawn from
// the generators ZEQ_LOTE_PARCELAS_T01 and ZEQ_LOTE_PARCELAS_DET_T01 as the
// guide and each detail are made; a number of a guide that is never saved
// is not used again.

class TGeraLote;

// The guide header.
class TLote
{
public:
    int Referencial() const { return FReferencial; }
    int RefCarne = -1;          // the carnê the guide was made for; -1 when none
    QDate Vencimento;
    QString Modulo;             // module of what the guide pays
    int Responsavel = 0;        // person responsible for the guide; 0: none
    QDate Calculo;              // date the values were calculated for
    double Valor() const { return FValor; }

private:
    friend class TGeraLote;
    int FReferencial = 0;
    double FValor = 0;
    QDateTime FCriacao;
    int FUsuario = 0;
};

// The detail being appended; set its fields and Save, once per origin.
class TLoteDetalhes
{
public:
    int Referencial() const { return FReferencial; }
    int RefLote() const { return FRefLote; }
    int RefOrigem = 0;          // instalment, debt or deposit
    int Tipo = 0;               // 0 agreement, 1 debt, 2 judicial deposit, 3 loose services-tax guide
    QString Modulo;             // module of the origin

    double Valor() const { return FValor; }
    double Correcao() const { return FCorrecao; }
    double Multa() const { return FMulta; }
    double Juros() const { return FJuros; }
    void DefinirValor(double valor);
    void DefinirCorrecao(double valor);
    void DefinirMulta(double valor);
    void DefinirJuros(double valor);

    // Appends the detail under a new number; unless it is of type 1 (debt),
    // its amounts add to the guide's running total.
    void Save();

private:
    friend class TGeraLote;
    explicit TLoteDetalhes(TGeraLote &dono);

    TGeraLote &FDono;
    int FReferencial = 0;
    int FRefLote = 0;
    double FValor = 0;
    double FCorrecao = 0;
    double FMulta = 0;
    double FJuros = 0;
};

// The movement being appended; set its fields and Save, once per account.
class TLoteMovimentos
{
public:
    int RefLote() const { return FRefLote; }
    int Conta = 0;              // revenue account
    double Valor() const { return FValor; }
    void DefinirValor(double valor);

    // Appends the movement when its value is above 0; otherwise drops it.
    void Save();
    // The sum of the movements appended so far.
    double TotalMovimentos() const;

private:
    friend class TGeraLote;
    explicit TLoteMovimentos(TGeraLote &dono);

    TGeraLote &FDono;
    int FRefLote = 0;
    double FValor = 0;
};

class TGeraLote
{
public:
    // Draws the guide's number and starts the guide: status 1, value 0,
    // the current user, the server's time; ADataCalculo null: the due date.
    // ATipoLoteDet is the type of every detail unless LoteDet().Tipo is
    // changed.
    TGeraLote(const QString &AModulo, const QDate &AVencimento, int ARefCarne, int ATipoLoteDet, int AResponsavelGuia,
              const QDate &ADataCalculo);
    ~TGeraLote();

    TGeraLote(const TGeraLote &) = delete;
    TGeraLote &operator=(const TGeraLote &) = delete;

    TLote &Lote() { return FLote; }
    TLoteDetalhes &LoteDet() { return FLoteDet; }
    TLoteMovimentos &LoteMov() { return FLoteMov; }

    // Values the guide (type 0: the sum of its details; other types: the
    // sum of its movements) and writes guide, details and movements in one
    // unit of work. A guide without value is refused with EAbortado ("Não é
    // possível gerar uma Guia com valor zerado ou sem movimentos.") and
    // nothing is written; a database error undoes it all. Afterwards the
    // builder takes nothing more.
    void Save();
    // Drops everything pending; the numbers drawn stay used.
    void Abort();

private:
    friend class TLoteDetalhes;
    friend class TLoteMovimentos;

    struct TDetalhe
    {
        int Referencial;
        int Tipo;
        int RefOrigem;
        QString Modulo;
        double Valor, Correcao, Multa, Juros;
    };
    struct TMovimento
    {
        int Conta;
        double Valor;
    };

    void ExigirAberto() const;
    void GravarGuia();

    TLote FLote;
    TLoteDetalhes FLoteDet;
    TLoteMovimentos FLoteMov;
    QList<TDetalhe> FDetalhes;
    QList<TMovimento> FMovimentos;
    double FTotal = 0;          // running total of the details
    bool FAberto = true;
};
