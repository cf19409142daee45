/*
 * Reads the active instalments of a debt and works out the principal of tax and fee in them. Ler
 * runs the statement prepared by the constructor for one debt, passes the raw amounts of a row to
 * DividirSaldoAditado and copies the other amounts unchanged. The split mode is fixed when the
 * reader is built, so the instalments one object returns are split alike.
 */
#include "ParcelasDivida.h"

#include "Banco.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"

#include <cmath>

namespace {

double parcelas_Numero(const TConsulta &consulta, const QString &campo)
{
    // A null column converts to 0 here, which is what DividirSaldoAditado expects of its callers.
    return consulta.Valor(campo).toDouble();
}

// The tax's share of the amended balance, rounded as the mode says.
double parcelas_ParteImposto(double valorImposto, double valorTaxa, double saldoAditado, TDivisaoSaldoAditado modo)
{
    // The caller has made sure the sum is not 0. With a tax of 30, a fee of 10 and an amended
    // balance of 9.99 the proportion is 0.75 and the share 7.4925: UnidadeInteira gives 7 and
    // Centavos 7.49.
    const double proporcao = valorImposto / (valorImposto + valorTaxa);
    switch (modo) {
    case TDivisaoSaldoAditado::UnidadeInteira:
        // Written as the suite's SQL writes it, so that the same doubles
        // give the same result: floor((x * 100 + .5) / 100).
        return std::floor(((saldoAditado * proporcao * 100) + .5) / 100);
    case TDivisaoSaldoAditado::Centavos:
        return RoundDec(saldoAditado * proporcao, 2);
    }
    return 0;
}

} // namespace

TPrincipalParcela DividirSaldoAditado(double valorImposto, double valorTaxa, double saldoImposto, double saldoTaxa,
                                      double saldoAditado, TDivisaoSaldoAditado modo)
{
    TPrincipalParcela principal;
    principal.Imposto = valorImposto + saldoImposto;
    principal.Taxa = valorTaxa + saldoTaxa;
    // With neither amount above 0 there is no proportion to split by, so the amended balance stays
    // out of both results.
    if (valorImposto > 0 || valorTaxa > 0) {
        // Reached when the amounts cancel out, such as a tax of 5 and a fee of -5; the proportion
        // would divide by zero.
        if (valorImposto + valorTaxa == 0)
            throw EKoltErro(QStringLiteral("Imposto e taxa da parcela somam zero: o saldo aditado não pode ser dividido."));
        const double parteImposto = parcelas_ParteImposto(valorImposto, valorTaxa, saldoAditado, modo);
        principal.Imposto += parteImposto;
        // The fee takes the remainder instead of a rounded share of its own, so no cent is lost or
        // added: 9.99 with 7.49 for the tax leaves 2.50.
        principal.Taxa += saldoAditado - parteImposto;
    }
    return principal;
}

TParcelasDivida::TParcelasDivida(const QString &conexao, TDivisaoSaldoAditado modo)
    : FConsulta(std::make_unique<TConsulta>(conexao))
    , FModo(modo)
{
    // Only the debt's key varies between runs, so it is the one parameter. The columns are read by
    // name in Ler, and a name changed here must change there too.
    FConsulta->Preparar(QStringLiteral(
        "SELECT REF_PARCELA, PARCELA, VENCIMENTO, VALOR_IMPOSTO, VALOR_TAXA, SALDO_IMPOSTO, SALDO_TAXA, "
        "SALDO_ADITADO, MULTA, JUROS, CORRECAO, DESCONTO "
        "FROM KOLT_DETALHE WHERE (REF_LDIVIDA = :XREF_LDIVIDA) AND (STATUS = 0) ORDER BY REF_PARCELA"));
}

// Defined here because the header only declares TConsulta, and unique_ptr needs the complete type
// to destroy it.
TParcelasDivida::~TParcelasDivida() = default;

QList<TParcelaDivida> TParcelasDivida::Ler(int refDivida)
{
    TConsulta &consulta = *FConsulta;
    // Replaces the key of the previous run; the statement itself is not prepared again.
    consulta.Vincular(QStringLiteral("XREF_LDIVIDA"), refDivida);
    consulta.Executar();
    QList<TParcelaDivida> parcelas;
    while (consulta.Proximo()) {
        TParcelaDivida parcela;
        parcela.RefParcela = consulta.Valor(QStringLiteral("REF_PARCELA")).toInt();
        parcela.Parcela = consulta.Valor(QStringLiteral("PARCELA")).toInt();
        parcela.Vencimento = consulta.Valor(QStringLiteral("VENCIMENTO")).toDateTime();
        const TPrincipalParcela principal = DividirSaldoAditado(
            parcelas_Numero(consulta, QStringLiteral("VALOR_IMPOSTO")),
            parcelas_Numero(consulta, QStringLiteral("VALOR_TAXA")),
            parcelas_Numero(consulta, QStringLiteral("SALDO_IMPOSTO")),
            parcelas_Numero(consulta, QStringLiteral("SALDO_TAXA")),
            parcelas_Numero(consulta, QStringLiteral("SALDO_ADITADO")), FModo);
        parcela.ValorImposto = principal.Imposto;
        parcela.ValorTaxa = principal.Taxa;
        parcela.Multa = parcelas_Numero(consulta, QStringLiteral("MULTA"));
        parcela.Juros = parcelas_Numero(consulta, QStringLiteral("JUROS"));
        parcela.Correcao = parcelas_Numero(consulta, QStringLiteral("CORRECAO"));
        parcela.Desconto = parcelas_Numero(consulta, QStringLiteral("DESCONTO"));
        parcelas.append(parcela);
    }
    // Releases the result set but keeps the statement prepared for the next debt.
    consulta.Query().finish();
    return parcelas;
}
