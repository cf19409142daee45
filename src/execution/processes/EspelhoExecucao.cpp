/*
 * Works out the amounts of one process's mirror from its debts and from what the list's row gives.
 * The original value is read for the whole process, the costs come from one of two queries chosen
 * by the status, and the debt and total values come from the row. The amounts are gathered
 * unrounded and brought to cents only at the end, so both branches share the same closing steps.
 */
#include "EspelhoExecucao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesMatematicas.h"

#include <QVariant>

namespace {

double esp_Valor(const QString &sql, const TValoresSQL &valores)
{
    return ValorUnicoSQL(AliasPadrao, sql, valores).toDouble();
}

} // namespace

TValoresEspelho ValoresEspelho(const TProcessoEspelho &processo)
{
    TValoresEspelho v;
    const TValoresSQL chave{{QStringLiteral("ID"), processo.IdExecucao}};
    v.ValorOrigem = esp_Valor(QStringLiteral("select coalesce(sum(D009), 0) from KOLT_LDIVIDA where ID_EXECUCAO = :ID"),
                              chave);
    if (processo.Status == 1) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral(
            "select M.CONTA, coalesce(sum(M.VALOR), 0) from KOLT_MOVIMENTOS M\n"
            "  join KOLT_CARNES C on C.REFERENCIAL = M.REFERENCIAL_CARNE\n"
            "  join KOLT_LDIVIDA D on D.D000 = C.REFERENCIAL_DADOS\n"
            "where D.D000 = :DIVIDA and D.D016 = 'S' and coalesce(D.D009, 0) <> 0 and coalesce(C.STATUS, 0) <> 6\n"
            "  and M.CONTA in (21, 22, 23, 24)\n"
            "group by M.CONTA"));
        // Only the current debt's movements count here, while ValorOrigem above sums the whole
        // process.
        consulta.Vincular(QStringLiteral("DIVIDA"), processo.DividaAtual);
        consulta.Executar();
        while (consulta.Proximo()) {
            const double valor = consulta.Valor(1).toDouble();
            switch (consulta.Valor(0).toInt()) {
            case 21: v.Honorarios += valor; break;
            case 22: v.Tramitacoes += valor; break;
            // The query lets through accounts 21 to 24 only, so this is 23 or 24, and both add up
            // in one field.
            default: v.GruGare += valor; break;
            }
        }
    } else {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select coalesce(sum(coalesce(D041, 0) + coalesce(D070, 0)), 0),\n"
                                         "  coalesce(sum(D042), 0) from KOLT_LDIVIDA where ID_EXECUCAO = :ID"));
        consulta.Vincular(QStringLiteral("ID"), processo.IdExecucao);
        consulta.Executar();
        if (consulta.Proximo()) {
            v.GruGare = consulta.Valor(0).toDouble();
            v.Honorarios = consulta.Valor(1).toDouble();
        }
        v.Tramitacoes = processo.CustasJudiciais;
    }
    v.ValorOrigem = RoundDec(v.ValorOrigem, 2);
    v.GruGare = RoundDec(v.GruGare, 2);
    v.Honorarios = RoundDec(v.Honorarios, 2);
    v.Tramitacoes = RoundDec(v.Tramitacoes, 2);
    // Adds parts already in cents, so it agrees with the three amounts shown: 10.004 + 10.004 + 0
    // gives 20.00, not 20.01.
    v.Custas = RoundDec(v.GruGare + v.Honorarios + v.Tramitacoes, 2);
    v.ValorDebito = RoundDec(processo.ValorAtualizado, 2);
    // Adds the row's raw amounts and rounds once.
    v.ValorTotal = RoundDec(processo.ValorAtualizado + processo.CustasJudiciais, 2);
    return v;
}
