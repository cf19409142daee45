/*
 * Reads an instalment's stored amounts and its discount rows in one query, then folds the rows
 * into a single running discount. Total fetches and hands over to Acumular, which does the
 * arithmetic without the database; CalculaDesconto wraps both for a single figure in cents.
 */
#include "CalculoDesconto.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesMatematicas.h"

#include <QString>

TCalculoDesconto::TCalculoDesconto() = default;
// Defined here because unique_ptr needs the complete TConsulta to destroy it, and the header only
// declares that class.
TCalculoDesconto::~TCalculoDesconto() = default;

double TCalculoDesconto::Total(int refDivida, int refParcela)
{
    if (!FConsulta) {
        FConsulta = std::make_unique<TConsulta>(AliasPadrao);
        FConsulta->Preparar(QStringLiteral(
            "select coalesce(d.SALDO_ADITADO, 0) + coalesce(d.SALDO_IMPOSTO, 0) + coalesce(d.SALDO_TAXA, 0) "
            "+ coalesce(d.VALOR_IMPOSTO, 0) + coalesce(d.VALOR_TAXA, 0) + coalesce(d.MULTA, 0) "
            "+ coalesce(d.JUROS, 0) + coalesce(d.CORRECAO, 0) as BASE, "
            "x.ID_DESCONTO, coalesce(x.VALOR, 0) as VALOR, coalesce(x.PORCENTAGEM, 0) as PORCENTAGEM "
            "from KOLT_DETALHE d left join KOLT_DETALHE_DESCONTO x on (x.REF_LDIVIDA = d.REF_LDIVIDA) "
            "and (x.REF_PARCELA = d.REF_PARCELA) and (x.ESTORNO = 'N') "
            "where (d.REF_LDIVIDA = :REF_LDIVIDA) and (d.REF_PARCELA = :REF_PARCELA) "
            "order by x.ID_DESCONTO"));
    }
    TConsulta &consulta = *FConsulta;
    consulta.Vincular(QStringLiteral("REF_LDIVIDA"), refDivida);
    consulta.Vincular(QStringLiteral("REF_PARCELA"), refParcela);
    consulta.Executar();
    double base = 0;
    QList<QPair<double, double>> linhas;
    while (consulta.Proximo()) {
        // The left join repeats the same base on each row, so overwriting it is harmless.
        base = consulta.Valor(0).toDouble();
        // A null ID_DESCONTO marks an instalment without discount rows.
        if (!ValorNulo(consulta.Valor(1)))
            linhas.append({consulta.Valor(2).toDouble(), consulta.Valor(3).toDouble()});
    }
    consulta.Query().finish();
    return Acumular(base, linhas);
}

double TCalculoDesconto::Acumular(double base, const QList<QPair<double, double>> &linhas)
{
    double restante = base;
    double total = 0;
    // With base 1000 and rows (50, 10) and (0, 10): 50 + 100 = 150, leaving 850, then 85; the
    // total is 235.
    for (const auto &[valor, porcentagem] : linhas) {
        // Each percentage applies to what the earlier rows left.
        const double desconto = RoundDec(valor + porcentagem / 100 * restante, 4);
        total += desconto;
        restante -= desconto;
    }
    return total;
}

double CalculaDesconto(int refDivida, int refParcela)
{
    TCalculoDesconto calculo;
    return RoundDec(calculo.Total(refDivida, refParcela), 2);
}
