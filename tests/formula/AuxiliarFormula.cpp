/*
 * Turns parser values, and the failures met while compiling or running a formula, into short texts
 * that test cases can compare. AvaliarTexto compiles the text once and runs the code through
 * TCodigoRapido. When that run was a fast one, it runs the same code again on the evaluator and
 * compares the two descriptions. Both go through DescreverValor, so a difference in type fails as
 * well as a difference in value.
 */
#include "AuxiliarFormula.h"

#include "CodigoRapido.h"

#include <gtest/gtest.h>

QString DescreverValor(const TValor &valor)
{
    switch (valor.Tipo()) {
    case TTipoValor::Vazio: return QStringLiteral("Vazio");
    case TTipoValor::Nulo: return QStringLiteral("Nulo");
    case TTipoValor::Booleano: return valor.ValorBooleano() ? QStringLiteral("Booleano:true") : QStringLiteral("Booleano:false");
    case TTipoValor::Inteiro: return QStringLiteral("Inteiro:%1").arg(valor.ValorInteiro());
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads "Numero:0.3", not
    // 0.30000000000000004.
    case TTipoValor::Numero: return QStringLiteral("Numero:%1").arg(QString::number(valor.ValorDouble(), 'g', 15));
    case TTipoValor::Moeda: return QStringLiteral("Moeda:%1").arg(QString::number(valor.ParaNumero(), 'g', 15));
    case TTipoValor::Data: return QStringLiteral("Data:%1").arg(TextoDaDataHora(valor.ValorDouble()));
    case TTipoValor::Texto: return QStringLiteral("Texto:%1").arg(valor.ValorTexto());
    case TTipoValor::Vetor: {
        QStringList itens;
        // Recursion describes nested vectors too; an empty one gives "Vetor:[]".
        for (const TValor &item : valor.ValorVetor())
            itens.append(DescreverValor(item));
        return QStringLiteral("Vetor:[%1]").arg(itens.join(QLatin1Char(',')));
    }
    }
    return QString();
}

QString AvaliarTexto(TMathParser &parser, const QString &texto)
{
    try {
        const QByteArray codigo = parser.Compile(texto);
        // Every case also checks the faster way: when it ran on its own, the
        // evaluator must give the same value (neither way has side effects
        // then); otherwise its value is the evaluator's, run once.
        TCodigoRapido rapido(parser, codigo);
        const QString valor = DescreverValor(rapido.Avaliar());
        if (rapido.UltimaFoiRapida()) {
            EXPECT_EQ(valor, DescreverValor(parser.ExecComp(codigo))) << qPrintable(texto);
        }
        return valor;
    } catch (const EParserError &e) {
        // Only parser errors carry their message; the failures below are told apart by name alone.
        return QStringLiteral("EParserError:") + e.Mensagem();
    } catch (const EErroConversao &) {
        return QStringLiteral("EErroConversao");
    } catch (const EErroCalculo &) {
        return QStringLiteral("EErroCalculo");
    } catch (const EErroFaixa &) {
        return QStringLiteral("EErroFaixa");
    }
}
