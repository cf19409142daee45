/*
 * Works on the process list of a window in three ways: it records a movement on each process,
 * gathers the debts for a discount, or picks the processes that can be filed. Only the first
 * writes, in one transaction whose keys come from a single number drawn under a lock; the audit
 * line and the commit are reached only when no process was refused and the run was not
 * interrupted. The other two collect ids and throw ERecusa when there is nothing to work on.
 */
#include "TramitacaoLote.h"

#include "AcoesExecucao.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "Parametros.h"

#include <QSet>
#include <QVariant>

int TramitarProcessos(const QList<TProcessoAcao> &processos, const TTramitacaoLote &tramitacao, int processoAtual,
                      IControleProgresso *progresso)
{
    // Without the parameter the default "S" allows repeated reasons. Trimming and upper case make
    // " s " count as "S" too.
    const bool duplicar =
        ParametroValor(QStringLiteral("DUPLTRAM"), Info.Modulo, QStringLiteral("S")).toString().trimmed().toUpper()
        == QStringLiteral("S");
    int escritas = 0;
    TTransacao transacao(AliasPadrao);
    // The keys are drawn once under the table's lock, held to the commit.
    int proximo = ProximoNumeroTravado(AliasPadrao, QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"),
                                       QStringLiteral("ID_TRAMITACAO"), false, QString());
    // The processes that already hold the reason, read once.
    QSet<int> comMotivo;
    // When repeats are allowed the set stays empty, so the test inside the run skips no process.
    if (!duplicar)
        for (const int id : InteirosSQL(AliasPadrao,
                                        QStringLiteral("select distinct ID_EXECUCAO from KOLT_EXECUCAO_TRAMITACAO "
                                                       "where ID_MOTIVO_TRAMITACAO = :MOTIVO"),
                                        {{QStringLiteral("MOTIVO"), tramitacao.Motivo}}))
            comMotivo.insert(id);
    TExecucaoLote execucao(AliasPadrao, progresso);
    execucao.PararNaPrimeiraRecusa(true);
    execucao.JuntarUnidadesDosItens(true);
    // Chunks without a savepoint per process: a failure undoes the whole
    // run anyway, so a chunk run again item by item only finds the culprit
    // (the keys it drew are not reused, and the count is not reported).
    execucao.ConfirmarACada(500);
    const TResultadoLote fim = execucao.Executar(
        int(processos.size()), QStringLiteral("Tramitar Processos do Filtro"),
        [&](int i) { return processos.at(i).Processo; },
        [&](int i) {
            const TProcessoAcao &processo = processos.at(i);
            // Skipped without a refusal: the process gets no row and does not add to the count
            // returned.
            if (comMotivo.contains(processo.IdExecucao))
                return;
            int linhas = 1;
            // An electronic process recorded by party gets one row for each of its parties, and
            // none if it has no party; any other process gets exactly one.
            if (processo.Eletronico && tramitacao.PorParte)
                linhas = ValorUnicoSQL(AliasPadrao,
                                       QStringLiteral("select count(*) from KOLT_PARTES_PROCESSO where ID_EXECUCAO = :ID"),
                                       {{QStringLiteral("ID"), processo.IdExecucao}})
                             .toInt();
            // Each row takes the next key. With proximo at 50, a process with three parties uses
            // 50, 51 and 52, and the next process starts at 53.
            for (int l = 0; l < linhas; ++l) {
                ExecutarSQL(AliasPadrao,
                            QStringLiteral("insert into KOLT_EXECUCAO_TRAMITACAO (ID_TRAMITACAO, ID_EXECUCAO, "
                                           "ID_MOTIVO_TRAMITACAO, ID_USUARIO, DT_LANCAMENTO, VALOR, COMPLEMENTO, OBS, "
                                           "FRACAO_PAGA)\n"
                                           "values (:ID, :EXECUCAO, :MOTIVO, :USUARIO, :DATA, :VALOR, :COMPLEMENTO, "
                                           ":OBS, 0)"),
                            {{QStringLiteral("ID"), proximo++},
                             {QStringLiteral("EXECUCAO"), processo.IdExecucao},
                             {QStringLiteral("MOTIVO"), tramitacao.Motivo},
                             {QStringLiteral("USUARIO"), Info.Codigo_Usuario},
                             {QStringLiteral("DATA"), tramitacao.Data},
                             {QStringLiteral("VALOR"), tramitacao.Valor},
                             {QStringLiteral("COMPLEMENTO"), TextoOuNulo(tramitacao.Complemento)},
                             {QStringLiteral("OBS"), TextoOuNulo(tramitacao.Obs)}});
                ++escritas;
            }
        });
    // Leaves before the commit with the reason of the first refusal, and ahead of the interruption
    // test so that the cause is what gets told.
    if (fim.Recusados > 0)
        throw EKoltErro(execucao.Recusas().first().Motivo);
    if (fim.Interrompido)
        throw EAbortado(QStringLiteral("Tramitação dos processos interrompida pelo usuário."));
    // One line for the whole run, naming the process passed as processoAtual and not the ones that
    // received rows.
    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_PROEX"),
                            QStringLiteral("Tramitou Registro do grid |ID_Execucao: %1 (Processo de Execução)")
                                .arg(processoAtual));
    transacao.Confirmar();
    return escritas;
}

QList<int> DividasParaDesconto(const QList<int> &processos)
{
    if (processos.isEmpty())
        throw ERecusa(QStringLiteral("Desconto"), QStringLiteral("Não existem processos à receber desconto"));
    QList<int> dividas;
    // Debts follow the order of the processes given, then D000 within each, whatever their status.
    // A process without debts adds nothing, so the result can be empty even though an empty input
    // is refused.
    for (const int processo : processos)
        dividas += InteirosSQL(AliasPadrao,
                               QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :ID order by D000"),
                               {{QStringLiteral("ID"), processo}});
    return dividas;
}

QList<int> ProcessosParaAjuizar(const QList<TProcessoAcao> &processos)
{
    QList<int> ids;
    // Status 2 qualifies with or without a number, status 0 only while it has none. From a list
    // with 2, 0 without number, 0 with number and 3, the first two are returned and the rest
    // dropped without notice.
    for (const TProcessoAcao &processo : processos)
        if (processo.Status == 2 || (processo.Status == 0 && processo.SemNumero))
            ids.append(processo.IdExecucao);
    // Refused only when no process at all qualifies, so the caller never receives an empty list.
    if (ids.isEmpty())
        throw ERecusa(QStringLiteral("Aviso!"),
                      QStringLiteral("Nenhum Processo com Status Em Ajuizamento ou com dívidas sem penhora ou arresto "
                                     "para Ajuizar!"));
    return ids;
}
