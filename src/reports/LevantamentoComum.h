#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// What the debt surveys of one inscription share: the clerk's options, the
// header (inscription, taxpayer, address), the seven amounts every line
// carries, the valuation of an instalment on the server date and the sum of
// payments and discounts of a debt's origin instalment.

struct TOpcoesLevantamento
{
    QString Modulo;           // IPTU, PONF, ZOC, WEXL, BLQ, DAV
    QString Inscricao;        // as typed
    int TipoRel = 0;          // 0 synthetic, 1 analytic, anything else neither
    bool BuscaOrigem = false; // consult the origin modules
    QDate DataServidor;       // empty: the server's date
};

struct TCabecalhoLevantamento
{
    bool Encontrado = false;  // the module's register holds the inscription
    QString Inscricao;
    QString Nome;
    QString Endereco;
};

struct TValoresLevantamento
{
    double Inicial = 0;
    double Aditamento = 0;
    double Correcao = 0;
    double Multa = 0;
    double Juros = 0;
    double Atual = 0;
    double Abatimentos = 0;   // payments and discounts

    double Devido() const { return Atual - Abatimentos; }
    TValoresLevantamento &operator+=(const TValoresLevantamento &outro);
    TValoresLevantamento operator+(const TValoresLevantamento &outro) const;
};

// What an instalment owes on the date beyond its value.
struct TAcrescimos
{
    double Multa = 0;
    double Juros = 0;
    double Correcao = 0;
    bool Vencida = false;
};

// The inscription as the module's statements bind it: a whole number for
// ZOC (refused otherwise with a clear message), the text as typed for the
// others. An unknown module is refused.
QVariant InscricaoVinculada(const QString &modulo, const QString &inscricao);

// The header of the inscription from the module's register: the taxpayer
// and the address (the person's main address for the modules without a
// street register, the register's street otherwise).
TCabecalhoLevantamento LerCabecalhoLevantamento(const QString &modulo, const QString &inscricao);

// An instalment due on the date or later owes nothing more; an overdue one
// is valued by CalculaValores (sistema: the module whose instalment it is).
TAcrescimos Acrescimos(const QString &sistema, int parcela, const QDate &vencimento, const QDate &data);

// The payments and discounts of an origin instalment: T its whole value
// (tax, fees, balances, correction, fine, interest), F the debt's paid
// fraction, the sums of its discount rows' percentages and values.
double AbatimentosPagamentos(double total, double fracaoPaga, double porcentagens, double valores);

class TConsulta;

// The amounts of an open debt's origin instalment from the columns
// VALORINICIAL, ADITAMENTO, CORRECAO, MULTA, JUROS (the current value is
// their sum) and FRACAO, PORCENTAGENS, VALORES (see AbatimentosPagamentos).
TValoresLevantamento ValoresAbertoLevantamento(const TConsulta &consulta);

// The amounts of an agreement's instalment of value `inicial` with what it
// owes on the date beyond it.
TValoresLevantamento ValoresAcordoLevantamento(double inicial, const TAcrescimos &acrescimos);

// The server's date when the options give none.
QDate DataDoLevantamento(const TOpcoesLevantamento &opcoes);

// An unpaid instalment still in the origin module, not yet inscribed.
struct TParcelaOrigemLevantamento
{
    QString Carne;
    QString Ano;
    QString Tributo;
    QString Aviso;
    int Parcela = 0;
    QDate Vencimento;
    TValoresLevantamento Valores;
    bool Vencida = false;
};

// The unpaid instalments of the inscription's printed carnês still in the
// module (status 0, 3 or 7; carnês from 1 to 5; no voluntary payment; no
// data rows of future years for the modules kept per year), by carnê,
// year and instalment, valued on the survey's date.
QList<TParcelaOrigemLevantamento> LerOrigemLevantamento(const TOpcoesLevantamento &opcoes);

// A date column as a date (a date-time loses its time).
QDate DataLevantamento(const QVariant &valor);
