/*
 * Works out the due, paid and total figures of one execution process and reads the texts and the
 * stored occurrence shown beside them. The list query and the totals query build on the same two
 * SQL fragments, SqlValorDespesa and SqlMotivoComDespesa, so a change of the cost rule reaches the
 * rows and the sums together. DespesasProcesso loads the process through TdmValoresExecucao,
 * derives three figures from it and takes the fourth from TotaisTramitacoes, which can also be
 * called alone.
 */
#include "DespesasProcesso.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "ValoresExecucao.h"
#include "dmValoresExecucao.h"

namespace despesasProcesso {

// The parts are rounded one by one, so the total is not the sum of the rounded parts: 1.004 due,
// 1.004 paid and 2.008 in total give 1.00, 1.00 and 2.01.
TQuadroValores Quadro(double devido, double pago, double total)
{
    return {RoundDec(devido, 2), RoundDec(pago, 2), RoundDec(total, 2)};
}

} // namespace despesasProcesso

QString SQLTramitacoesProcesso()
{
    const QString despesa = SqlValorDespesa();
    // The caller binds :EXECUCAO. A cost of 200 with a fraction of 0.25 gives VALOR_PAGO 50 and
    // PAGO 'N'; a null fraction counts as 0 and also gives 'N'. The brackets around the second
    // cost fragment keep it whole in the product.
    return QStringLiteral("select T.ID_TRAMITACAO, T.DT_LANCAMENTO, M.DESCRICAO, M.POSSUI_VALOR, T.VALOR, "
                          "M.VALOR as VALOR_MOTIVO, %1 as VALOR_DESPESA, T.COMPLEMENTO, T.OBS, "
                          "coalesce(T.FRACAO_PAGA, 0) as FRACAO_PAGA, "
                          "case when T.FRACAO_PAGA = 1 then 'S' else 'N' end as PAGO, "
                          "case when %2 then (%1) * coalesce(T.FRACAO_PAGA, 0) else 0 end as VALOR_PAGO "
                          "from KOLT_EXECUCAO_TRAMITACAO T "
                          "join KOLT_MOTIVO_TRAMITACOES M on (M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO) "
                          "where T.ID_EXECUCAO = :EXECUCAO order by T.DT_LANCAMENTO, T.ID_TRAMITACAO")
        .arg(despesa, SqlMotivoComDespesa());
}

TQuadroValores TotaisTramitacoes(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    // The inner select turns a null cost or fraction into 0 before the sums. Costs of 100 fully
    // paid and 50 half paid give 25 due, 125 paid and 150 in total.
    consulta.Preparar(QStringLiteral("select coalesce(sum(D.VALOR * (1 - D.FRACAO)), 0), "
                                     "coalesce(sum(D.VALOR * D.FRACAO), 0), coalesce(sum(D.VALOR), 0) "
                                     "from (select coalesce(%1, 0) as VALOR, coalesce(T.FRACAO_PAGA, 0) as FRACAO "
                                     "from KOLT_EXECUCAO_TRAMITACAO T "
                                     "join KOLT_MOTIVO_TRAMITACOES M on (M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO) "
                                     "where T.ID_EXECUCAO = :EXECUCAO and %2) D")
                          .arg(SqlValorDespesa(), SqlMotivoComDespesa()));
    consulta.Vincular(QStringLiteral("EXECUCAO"), idExecucao);
    consulta.Executar();
    // A sum without "group by" returns one row even for a process without occurrences, and the
    // outer coalesce makes its nulls 0, so the result of Proximo is not tested.
    consulta.Proximo();
    return despesasProcesso::Quadro(consulta.Valor(0).toDouble(), consulta.Valor(1).toDouble(),
                                    consulta.Valor(2).toDouble());
}

TDespesasProcesso DespesasProcesso(int idExecucao)
{
    using despesasProcesso::Quadro;
    TdmValoresExecucao valores;
    valores.Carregar(QLatin1Char(';'), QString::number(idExecucao));
    // Both stay 0 when the loaded list does not hold the process; its value and the fee total are
    // then 0.
    double atual = 0;
    double emExecucao = 0;
    for (const TdmValoresExecucao::TExecucao &execucao : valores.Execucoes())
        if (execucao.Id == idExecucao) {
            atual = execucao.Atual;
            emExecucao = execucao.EmExecucao;
        }
    TDespesasProcesso despesas;
    // The paid part is the difference: 700 current out of 1000 in execution gives 300.
    despesas.Atual = Quadro(atual, emExecucao - atual, emExecucao);
    const double gareDevida = valores.ValorDespesaConta(idExecucao, 23, false);
    const double garePaga = valores.ValorDespesaConta(idExecucao, 23, true);
    despesas.Gare = Quadro(gareDevida, garePaga, gareDevida + garePaga);
    // The tenth is rounded before the due part is taken from it: 1234.56 gives 123.46, and 100 due
    // leaves 23.46 paid.
    const double honorarios = RoundDec(emExecucao / 10, 2);
    const double honorariosDevidos = valores.ValorHonorarios(idExecucao);
    despesas.Honorarios = Quadro(honorariosDevidos, honorarios - honorariosDevidos, honorarios);
    despesas.Tramitacoes = TotaisTramitacoes(idExecucao);
    return despesas;
}

TIdentificacaoProcesso IdentificacaoProcesso(int idExecucao)
{
    TIdentificacaoProcesso identificacao;
    TConsulta processo(AliasPadrao);
    processo.Preparar(QStringLiteral("select PR_EXECUCAO, PR_EXECUCAO_ANO from KOLT_EXECUCAO where ID_EXECUCAO = :ID"));
    processo.Vincular(QStringLiteral("ID"), idExecucao);
    processo.Executar();
    if (processo.Proximo()) {
        // The null test comes first because toInt would turn a null year into 0 and show "/0".
        const QString ano = ValorNulo(processo.Valor(1)) ? QString() : QString::number(processo.Valor(1).toInt());
        identificacao.Numero = (processo.Valor(0).toString().trimmed() + QLatin1Char('/') + ano).left(25);
    }
    TConsulta devedor(AliasPadrao);
    // Only the first row is read, so the order by D000 decides the name. The inner join passes
    // over a debt whose D011 matches no person; the next debt then gives it.
    devedor.Preparar(QStringLiteral("select P.NOME_RAZAO from KOLT_LDIVIDA D "
                                    "join ROJ_PESSOA P on (P.ID_PESSOA = D.D011) "
                                    "where D.ID_EXECUCAO = :ID order by D.D000"));
    devedor.Vincular(QStringLiteral("ID"), idExecucao);
    devedor.Executar();
    if (devedor.Proximo())
        identificacao.Contribuinte = devedor.Valor(0).toString().trimmed();
    return identificacao;
}

TOcorrenciaProcesso LerOcorrencia(int idTramitacao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_MOTIVO_TRAMITACAO, DT_LANCAMENTO, VALOR, COMPLEMENTO, OBS "
                                     "from KOLT_EXECUCAO_TRAMITACAO where ID_TRAMITACAO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idTramitacao);
    consulta.Executar();
    if (!consulta.Proximo())
        throw ERecusa(QStringLiteral("Editar Tramitação"), QStringLiteral("Tramitação não encontrada."));
    TOcorrenciaProcesso ocorrencia;
    ocorrencia.Motivo = consulta.Valor(0).toInt();
    ocorrencia.Data = consulta.Valor(1).toDateTime().date();
    ocorrencia.Valor = consulta.Valor(2).toDouble();
    ocorrencia.Complemento = consulta.Valor(3).toString().trimmed();
    // Kept untrimmed, unlike the complement, so the editor gets the text as stored.
    ocorrencia.Observacao = consulta.Valor(4).toString();
    return ocorrencia;
}
