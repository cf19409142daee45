#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Amendments of origin instalments of inscribed debts: an increase or a
// decrease backed by an administrative process, kept in
// KOLT_DETALHE_ADITAMENTOS and never deleted (a reversal flags it). The
// net of the rows in force of each calculation form is kept on the
// instalment: SALDO_ADITADO (spread over tax and fee), SALDO_IMPOSTO (tax)
// and SALDO_TAXA (fee).

// Kinds and calculation forms as stored.
namespace aditamento {
inline constexpr int Acrescimo = 0;
inline constexpr int Decrescimo = 1;
inline constexpr int Rateio = 0;
inline constexpr int Imposto = 1;
inline constexpr int Taxa = 2;
} // namespace aditamento

// A row of the listing.
struct TAditamento
{
    int Id = 0;
    int Divida = 0;
    int RefParcela = 0;
    QDateTime Lancamento;
    int Usuario = 0;
    bool Estornado = false;
    int Tipo = aditamento::Acrescimo;
    QString ProcessoNumero;
    QString ProcessoAno;
    double Valor = 0;
    QString Obs;
    int Forma = aditamento::Rateio;
    int Conta = 0;   // 0: none
};

// What the clerk gives for a new amendment: a value or a percentage (the
// other 0).
struct TNovoAditamento
{
    int Tipo = aditamento::Acrescimo;
    int Forma = aditamento::Rateio;
    int Conta = 0;   // only with the form Taxa; 0: none
    QString ProcessoNumero;
    QString ProcessoAno;
    double Valor = 0;
    double Porcentagem = 0;
    QString Obs;
};

// The totals of the rows in force of one instalment.
struct TTotaisAditamento
{
    double Acrescimo = 0;
    double Decrescimo = 0;
    double Liquido[3] = {0, 0, 0};   // net per form
    double Saldo = 0;                // principal plus the three nets
};

// One instalment of the several-instalment amendment.
struct TParcelaAditamento
{
    int RefParcela = 0;
    double Principal = 0;   // tax + fee
    int Parcela = 0;
};

class TAditamentos
{
public:
    // The rows of the instalment, reversed ones too when estornados, in
    // the order they were written.
    static QList<TAditamento> Listar(int divida, int parcela, bool estornados);
    static TTotaisAditamento Totais(int divida, int parcela, double principal);
    // The accounts of fee (type 1) of the origin module for the instalment:
    // those its carnê's movements use, then every active one of its
    // competence; each (account, description) once.
    static QList<QPair<int, QString>> Contas(const QString &modulo, int parcela);
    // The debt's origin module (D001).
    static QString ModuloDivida(int divida);

    // One amendment of one instalment, in one unit of work: the occurrence
    // (motive 206), the row, its audit line and the instalment's nets. A
    // percentage is taken on the instalment's current balance. Refuses
    // (ERecusa) a missing process, year or value, and a decrease beyond the
    // balance ("Valor inválido do lançamento."). Returns the key.
    static int Aditar(int divida, int parcela, double principal, const TNovoAditamento &novo);
    // Reverses one row in force (motive 207) and recomputes the nets. A row
    // already reversed is refused.
    static void Estornar(int idAditamento);
    // The same amendment for each instalment, in one unit of work: the
    // value given, or the percentage of the principal; an instalment whose
    // principal is below the amount is left out. Returns the refused ones,
    // "Parcela nº " + number each.
    static QStringList AditarVarias(int divida, const QList<TParcelaAditamento> &parcelas,
                                    const TNovoAditamento &novo);
    // The register's list, "reference;principal;number" per line, the
    // principal with "." grouping and a decimal comma.
    static QList<TParcelaAditamento> LerParcelas(const QStringList &linhas);
    // Writes the instalment's three nets from its rows in force. Runs in the
    // caller's unit.
    static void GravarSaldos(int divida, int parcela);
};
