/*
 * One transaction stores a header row and its ordered items, so a formula never stands with only
 * some of its lines. Each line is written as result=expression and split into its two columns on
 * insertion.
 */
#pragma once

#include "Banco.h"
#include "BancoSQL.h"

#include <QString>
#include <QStringList>

// An update formula of the module under that code: interest and a fine by
// months late, and the outputs the debt updater requires.
inline void CriarFormulaAtualizacaoBench(int codigo)
{
    // A line uses only T_ results set above it, so the order matters and is kept in ORDEM. With a
    // base of 100 and 30 days late, the correction is 0.40, the fine 2 and the interest 1;
    // P_CORRIGIDO is 100.40, without fine or interest.
    const QStringList linhas = {
        QStringLiteral("T_DIAS=IF(I_Hoje > I_DVencimento; I_Hoje - I_DVencimento; 0)"),
        QStringLiteral("T_BASE=I_Valor_Imposto + I_Valor_Taxa"),
        QStringLiteral("P_CORRECAO=T_BASE * 0.004 * T_DIAS / 30"),
        QStringLiteral("P_MULTA=IF(T_DIAS > 0; T_BASE * 0.02; 0)"),
        QStringLiteral("P_JUROS=T_BASE * 0.01 * T_DIAS / 30"),
        QStringLiteral("P_CORRIGIDO=T_BASE + P_CORRECAO"),
        QStringLiteral("P_JUROS_CONT=0"),
        QStringLiteral("P_GARE=0"),
        QStringLiteral("P_GRU=0"),
        QStringLiteral("P_HONORARIOS=0"),
    };
    TTransacao transacao(AliasPadrao);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA) "
                               "values (:C, 'KOLT', 'Execução', 2, '', 'KOLT_LDivida')"),
                {{QStringLiteral("C"), codigo}});
    int ordem = 0;
    // The braced list is evaluated left to right, so the first item gets 900000 and ORDEM 1. The
    // split is at the first '='; any later one stays in the expression.
    for (const QString &linha : linhas)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                   "values (:R, :C, :O, :RES, :E)"),
                    {{QStringLiteral("R"), 900000 + ordem},
                     {QStringLiteral("C"), codigo},
                     {QStringLiteral("O"), ++ordem},
                     {QStringLiteral("RES"), linha.section(QLatin1Char('='), 0, 0)},
                     {QStringLiteral("E"), linha.section(QLatin1Char('='), 1)}});
    transacao.Confirmar();
}
