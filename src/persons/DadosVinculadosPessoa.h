#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class TConjuntoDados;

// What the suite's other modules hold for a person of the technical
// register (DRYX_PESSOAS, by its code P000): properties, businesses and
// partners, supplier credits of the finance module, property-tax
// instalments, inscribed debts of this module and school enrolments. Each
// list opens read-only into a data set, with its fields and column titles;
// the person's code and every other value go as bound values. The tables
// belong to other modules; a list over a table the database lacks fails
// with the server's error (EBancoDados).

// The lists of the older person register's tabs, in tab order.
enum class TDadoVinculado { Imoveis, Comercio, Creditos, Tributos, Divida, Educacao };

// A tab: its list, its caption and the parameter of module DRYX that shows
// it ("S"; any other value, or none, hides it).
struct TAbaVinculada
{
    TDadoVinculado Dado;
    QString Titulo;
    QString Parametro;
};

// Every tab, in order.
const QList<TAbaVinculada> &AbasVinculadas();
// The tabs whose parameter is "S", in order.
QList<TAbaVinculada> AbasVinculadasVisiveis();

// Properties the person owns (TIPO "Proprietario") or has promised to buy
// ("Compromissario"): SIGLA, PREFIXO, TITULO, ENDERECO, NUMERO, COMPLEMTO,
// BAIRRO.
void AbrirImoveisPessoa(TConjuntoDados &dados, const QVariant &pessoa);
// Businesses of which the person is a partner: INCRICAO, FANTASIA, CNPJ, CPF.
void AbrirComercioPessoa(TConjuntoDados &dados, const QVariant &pessoa);
// Partners of the businesses the person owns: CODIGO, NOME, CPF, RG.
void AbrirSociosPessoa(TConjuntoDados &dados, const QVariant &pessoa);
// Commitments and remaining payables of the competence to the person as a
// supplier, with what was cancelled, paid and reverted of each; only those
// whose balance (SALDO) is not zero. An in-memory data set.
void AbrirCreditosPessoa(TConjuntoDados &dados, const QVariant &pessoa, const QString &competencia);
// Instalments of the carnês whose debtor is the person, with the
// difference paid over (DIFERENCA) and the amount still to pay (APAGAR).
void AbrirTributosPessoa(TConjuntoDados &dados, const QVariant &pessoa);
// Inscribed debts whose debtor is the person; apenasPendentes keeps those
// open or in agreement (status 0 or 1).
void AbrirDividaPessoa(TConjuntoDados &dados, const QVariant &pessoa, bool apenasPendentes);
// School enrolments of the person: A001 (name), DOCMATRICULA, CURSO, T005
// (class), P001 (school).
void AbrirEducacaoPessoa(TConjuntoDados &dados, const QVariant &pessoa);

// A credit's balance: its value less what was cancelled and paid, plus
// what was reverted, rounded to cents.
double SaldoCredito(double valor, double cancelamento, double pago, double revertido);

// Of an instalment's value and the amount paid (null counts as 0): what was
// paid over the value, and what is still to pay; 0 when there is none.
double DiferencaPaga(const QVariant &valor, const QVariant &pago);
double ValorAPagar(const QVariant &valor, const QVariant &pago);

// The texts of the debt list's codes: the debt's status (D029) and its
// execution stage (D016: "P" being filed, "S" in execution, anything else
// not filed).
QString TextoSituacaoDivida(const QVariant &status);
QString TextoExecucaoDivida(const QVariant &estagio);
