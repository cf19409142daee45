/*
 * Works out an agreement preview by running a formula once for each possible number of
 * instalments. The debts' active instalments are summed into parts, the limits are settled, and
 * each run receives those parts as variables and leaves its total in P_TOTAL. Totals that pass the
 * minimum, before and after the discount, become rows of the preview, and an array result is also
 * kept as a list of instalment values. The runs share one parser, so variables are set again
 * before each run, and the account values are read after the last.
 */
#include "CarneComFormulaDivida.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "ConjuntoDados.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "MathParser.h"
#include "Parametros.h"
#include "Valor.h"

#include <QStringList>

#include <cmath>

namespace carneFormulaDivida {

// What one debt's active origin instalments add up to, by part.
struct TSomasDivida
{
    double Imposto = 0, Taxa = 0, Multa = 0, Juros = 0, Correcao = 0;
    double Desconto = 0;   // the discounts, the paid fraction taken off all but the value discount
};

// The tax and fee parts of a detail row: the amended balance is split in
// whole units between them, in the proportion of the two values.
const QString SQLSomas = QStringLiteral(
    "select sum(%1), sum(%2), sum(coalesce(b.MULTA, 0)), sum(coalesce(b.JUROS, 0)), sum(coalesce(b.CORRECAO, 0)), "
    "sum(%1 * coalesce(b.PORCENTAGEM, 0) / 100), sum(%2 * coalesce(b.PORCENTAGEM, 0) / 100), "
    "sum(coalesce(b.DESCONTO, 0)), sum(coalesce(b.CORRECAO, 0) * coalesce(b.PORCENTAGEM, 0) / 100), "
    "sum(coalesce(b.MULTA, 0) * coalesce(b.PORCENTAGEM, 0) / 100), "
    "sum(coalesce(b.JUROS, 0) * coalesce(b.PORCENTAGEM, 0) / 100), coalesce(a.D038, 0) "
    "from KOLT_DETALHE b join KOLT_LDIVIDA a on (a.D000 = b.REF_LDIVIDA) "
    "where b.REF_LDIVIDA = :DIVIDA and b.STATUS = 0 group by a.D038");

// With tax 60, fee 40 and amended balance 10.01, the tax share is floor((6.006 * 100 + 0.5) / 100)
// = 6. The case keeps the division from meeting 0 when both values are 0 or null; the amended
// balance then counts in neither part.
const QString Imposto = QStringLiteral(
    "(coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.SALDO_IMPOSTO, 0) + case when coalesce(b.VALOR_IMPOSTO, 0) > 0 "
    "or coalesce(b.VALOR_TAXA, 0) > 0 then floor((coalesce(b.SALDO_ADITADO, 0) * coalesce(b.VALOR_IMPOSTO, 0) "
    "/ (coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.VALOR_TAXA, 0)) * 100 + 0.5) / 100) else 0 end)");
// The fee takes what the tax left, 4.01 in that example, so the two shares add up to the amended
// balance. The floor must stay the same as in Imposto for that to hold.
const QString Taxa = QStringLiteral(
    "(coalesce(b.VALOR_TAXA, 0) + coalesce(b.SALDO_TAXA, 0) + case when coalesce(b.VALOR_IMPOSTO, 0) > 0 "
    "or coalesce(b.VALOR_TAXA, 0) > 0 then coalesce(b.SALDO_ADITADO, 0) - floor((coalesce(b.SALDO_ADITADO, 0) "
    "* coalesce(b.VALOR_IMPOSTO, 0) / (coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.VALOR_TAXA, 0)) * 100 + 0.5) "
    "/ 100) else 0 end)");

double Moeda(double valor)
{
    return RoundDec(valor, 4);
}

// The query is prepared once and bound per debt. A debt without active details gives no row and
// adds nothing, and one listed twice is added twice.
TSomasDivida Somar(const QList<int> &dividas)
{
    TSomasDivida total;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLSomas.arg(Imposto, Taxa));
    for (const int divida : dividas) {
        consulta.Vincular(QStringLiteral("DIVIDA"), divida);
        consulta.Executar();
        while (consulta.Proximo()) {
            auto v = [&](int coluna) { return consulta.Valor(coluna).toDouble(); };
            // D038 is used as a fraction, not a percentage: 0.25 leaves 0.75 of each part.
            const double f = 1 - v(11);
            total.Imposto = Moeda(total.Imposto + v(0) * f);
            total.Taxa = Moeda(total.Taxa + v(1) * f);
            total.Multa = Moeda(total.Multa + v(2) * f);
            total.Juros = Moeda(total.Juros + v(3) * f);
            total.Correcao = Moeda(total.Correcao + v(4) * f);
            // Column 7 is the value discount and the only one not multiplied by f; the others are
            // PORCENTAGEM applied to each part. With DESCONTO 5, 10 percent on a tax of 100 and f
            // 0.75, the debt adds 5 + 7.5 = 12.5.
            total.Desconto = Moeda(total.Desconto + v(5) * f + v(7) + v(6) * f + v(9) * f + v(10) * f + v(8) * f);
        }
    }
    return total;
}

struct TLimites
{
    int Maximo = 0;
    double Minimo = 0;
};

// The type's own limits replace both arguments, and the module parameters serve only when both
// arguments are null. With just one argument given and no limits from the type, both limits stay 0
// and no number of instalments is offered.
TLimites Limites(int tipoCarne, const QVariant &maximoParcelas, const QVariant &minimoValor)
{
    TLimites limites;
    const bool dados = !ValorNulo(maximoParcelas) && !ValorNulo(minimoValor);
    if (dados) {
        limites.Maximo = maximoParcelas.toInt();
        limites.Minimo = minimoValor.toDouble();
    }
    TConsulta tipo(AliasPadrao);
    tipo.Preparar(QStringLiteral("select USAR_PARAMETROS, MAX_PARC, VALOR_MIN_PARC from KOLT_TIPO_CARNE "
                                 "where REFERENCIAL = :TIPO"));
    tipo.Vincular(QStringLiteral("TIPO"), tipoCarne);
    tipo.Executar();
    if (tipoCarne >= 1 && tipo.Proximo() && tipo.Valor(0).toString().trimmed() == u"S") {
        limites.Maximo = tipo.Valor(1).toInt();
        limites.Minimo = tipo.Valor(2).toDouble();
    } else if (ValorNulo(maximoParcelas) && ValorNulo(minimoValor)) {
        limites.Maximo = ParametroValor(QStringLiteral("MaxParc"), QStringLiteral("KOLT"), QStringLiteral("1")).toInt();
        limites.Minimo = ParametroValor(QStringLiteral("MinParc"), QStringLiteral("KOLT"), QStringLiteral("0")).toDouble();
    }
    return limites;
}

// An element of P_TOTAL as a number; one that cannot be read counts 0.
double Elemento(const TValor &valor)
{
    try {
        const double numero = valor.ParaNumero();
        return std::isfinite(numero) ? numero : 0;
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace carneFormulaDivida

void CriarPreviaAcordo(TConjuntoDados &previa)
{
    previa.Fechar();
    previa.RemoverCampos();
    previa.AdicionarCampo(NovoCampo(QStringLiteral("Referencial"), QMetaType::Int, QStringLiteral("Referencial"), false));
    previa.AdicionarCampo(NovoCampo(QStringLiteral("Parcelas"), QMetaType::Int, QStringLiteral("Parcelas")));
    TCampo valor = NovoCampo(QStringLiteral("Valor"), QMetaType::Double, QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral(",0.00");
    previa.AdicionarCampo(valor);
    TCampo total = NovoCampo(QStringLiteral("Total"), QMetaType::Double, QStringLiteral("Total"));
    total.FormatoExibicao = QStringLiteral(",0.00");
    previa.AdicionarCampo(total);
    previa.CriarDados();
}

TResultadoFormulaDivida CarneComFormulaDivida(int formula, int tipoCarne, const QString &modulo,
                                              const QVariant &maximoParcelas, const QVariant &minimoValor,
                                              const QList<int> &dividas, double desconto, TConjuntoDados &previa)
{
    using namespace carneFormulaDivida;
    const TLimites limites = Limites(tipoCarne, maximoParcelas, minimoValor);

    struct TConta { QString Variavel; QString Conta; };
    QList<TConta> contas;
    {
        TConsulta plano(AliasPadrao);
        plano.Preparar(QStringLiteral("select VARIAVEL, CONTA from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' "
                                      "order by CONTA"));
        plano.Executar();
        while (plano.Proximo())
            contas.append({plano.Valor(0).toString().trimmed(), plano.Valor(1).toString().trimmed()});
    }

    const TSomasDivida somas = Somar(dividas);
    QStringList textoDividas;
    for (const int divida : dividas)
        textoDividas.append(QString::number(divida));

    TResultadoFormulaDivida resultado;
    CriarPreviaAcordo(previa);
    previa.DesabilitarControles();
    // Runs on return and on exceptions alike. Being declared before execucao, it is destroyed
    // after it, so the formula is closed before the controls come back.
    struct TReabilitar {
        TConjuntoDados &Dados;
        ~TReabilitar()
        {
            Dados.Primeiro();
            Dados.HabilitarControles();
        }
    } reabilitar{previa};

    CalculoInicia();
    // Iniciada tells whether IniciaFormula succeeded: if it throws, only CalculoFinaliza runs,
    // which balances the CalculoInicia above.
    struct TFinalizar {
        TFormulaRec Formula;
        bool Iniciada = false;
        ~TFinalizar()
        {
            if (Iniciada)
                FinalizaFormula(Formula);
            CalculoFinaliza();
        }
    } execucao;
    execucao.Formula = IniciaFormula(formula, nullptr);
    execucao.Iniciada = true;
    TMathParser &parser = *execucao.Formula.Parser;
    // All slots are made up front so that position n - 1 fits n even when smaller numbers were
    // passed over; those slots stay empty.
    for (int i = 0; i < limites.Maximo; ++i)
        resultado.ListaValor.append(QList<double>());
    parser.SetVar(QStringLiteral("I_Hoje"), TValor::Data(DataParaNumero(ServerToday())));

    for (int n = 1; n <= limites.Maximo; ++n) {
        parser.SetVar(QStringLiteral("I_NParcela"), TValor::Inteiro(n));
        parser.SetVar(QStringLiteral("I_Valor_Imposto"), TValor::Numero(somas.Imposto));
        parser.SetVar(QStringLiteral("I_Valor_Taxa"), TValor::Numero(somas.Taxa));
        parser.SetVar(QStringLiteral("I_Multa"), TValor::Numero(somas.Multa));
        parser.SetVar(QStringLiteral("I_Juros"), TValor::Numero(somas.Juros));
        parser.SetVar(QStringLiteral("I_Correcao"), TValor::Numero(somas.Correcao));
        parser.SetVar(QStringLiteral("_Modulo"), TValor::Texto(modulo));
        parser.SetVar(QStringLiteral("I_Dividas"), TValor::Texto(textoDividas.join(QLatin1Char(','))));
        parser.SetVar(QStringLiteral("I_Desconto"), TValor::Numero(somas.Desconto));
        // Set back to 0 so that an account the formula doesn't set this time can't keep the value
        // of the run before.
        for (const TConta &conta : contas)
            if (!conta.Variavel.isEmpty())
                parser.SetVar(conta.Variavel, TValor::Numero(0));
        CalcularFormula(execucao.Formula);

        const TValor pTotal = parser.GetVar(QStringLiteral("P_TOTAL"));
        double total = 0;
        if (pTotal.EhVetor()) {
            const TListaValores &itens = pTotal.ValorVetor();
            for (int i = 0; i < n && i < int(itens.size()); ++i)
                total += RoundDec(Elemento(itens.at(size_t(i))), 2);
            total = RoundDec(total, 2);
        } else if (!pTotal.EhNulo() && !pTotal.EhVazio()) {
            total = RoundDec(Elemento(pTotal), 2);
        }
        // With a total of 300 and a minimum of 50, 6 instalments give exactly 50 and pass, while 7
        // give 42.86 and end the list.
        if (total / n < limites.Minimo)
            break;
        // Set before the test on the discounted total, so a number passed over below also leaves
        // its total here.
        resultado.TotalAcordo = total;
        total = Moeda(total - desconto);
        // With 300, a discount of 30 and a minimum of 50, 6 instalments give 45 and are passed
        // over without ending the list. A single instalment gets its row below the minimum as long
        // as the total isn't 0.
        if (total / n < limites.Minimo && !(n == 1 && total != 0))
            continue;
        previa.Adicionar();
        previa.DefinirValor(QStringLiteral("Referencial"), 0);
        previa.DefinirValor(QStringLiteral("Total"), total);
        previa.DefinirValor(QStringLiteral("Valor"), Moeda(total / n));
        previa.DefinirValor(QStringLiteral("Parcelas"), n);
        previa.Gravar();

        if (pTotal.EhVetor()) {
            const TListaValores &itens = pTotal.ValorVetor();
            QList<double> valores;
            double resto = total;
            // The elements before the array's last one are taken as they
            // are; from its last one on, each instalment is what is left of
            // the total, so that the instalments add up to it.
            for (int j = 1; j <= n; ++j) {
                // With elements 100, 100, 100 and a total of 270 after a discount of 30, the first
                // two are taken as 100 and the last is the rest, 70. An array of 2 for n = 4 puts
                // the whole rest in the second instalment and 0 in the last two.
                const bool doVetor = int(itens.size()) - 1 >= j;
                const double valor = RoundDec(doVetor ? Elemento(itens.at(size_t(j - 1))) : resto, 2);
                valores.append(valor);
                resto = Moeda(resto - valor);
            }
            resultado.ListaValor[n - 1] = valores;
        }
    }

    // From here on the values are those of the last run, which may be the number that ended the
    // list and got no row.
    const TValor contaComp = parser.GetVar(QStringLiteral("I_CONTA_COMP"));
    if (!contaComp.EhNulo() && !contaComp.EhVazio())
        resultado.TemContaComplementar = true;
    // Every account gets its entry, in CONTA order; one without a variable, or whose variable is
    // empty, is given as 0.
    for (const TConta &conta : contas) {
        QString valor = QStringLiteral("0");
        if (!conta.Variavel.isEmpty()) {
            const TValor v = parser.GetVar(conta.Variavel);
            if (!v.EhVazio())
                valor = v.ParaTexto();
        }
        resultado.Contas.append(QStringLiteral("%1=%2").arg(conta.Conta, valor));
    }
    return resultado;
}
