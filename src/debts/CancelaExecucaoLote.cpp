/*
 * Cancels execution processes in batch, and supplies the filter fields and SQL from which they are
 * listed. Processar asks for the occurrence data once, fixes the moment and occurrence type shared
 * by the run, and hands each id to CancelarExecucao through TExecucaoLote. That method claims the
 * process row first, then either cancels its debts in place or releases them, and last records the
 * occurrence and the audit line before it confirms. The shared moment and type live in fields set
 * only while a run goes, so CancelarExecucao can also be called alone and then looks them up
 * itself.
 */
#include "CancelaExecucaoLote.h"

#include "Auditoria.h"
#include "Banco.h"
#include "CadastroPadrao.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ProcessoOcorrencia.h"
#include "ServicosDicionario.h"

#include <QDateTime>
#include <QScopeGuard>

namespace cancexec {

const QString Memoria = QStringLiteral("KOLT_LDIVIDA_M");
constexpr int ExecucaoCancelada = 4;
// Sets how much work one failure repeats: a larger chunk waits on the disk less often, but when
// one process fails, up to 500 have to run again one by one.
constexpr int ProcessosPorConfirmacao = 500;

// The debts of the process, in order, with what the run changes.
struct TDividaExecucao
{
    int Divida = 0;
    QString Ajuizamento;
    QDateTime Cancelamento;
};

// The process as the release of its debts reads it, in one read: its
// numbers (for its audit line), its inscription batch and its debts.
struct TProcessoExecucao
{
    QString Numero;
    QString Ano;
    QVariant Lote;   // null: none
    QList<TDividaExecucao> Dividas;
};

// The left join tells two cases apart: an unknown id gives no row and throws, while a process
// without debts gives one row with a null D000 and returns an empty list. Call it before the debts
// lose their ID_EXECUCAO, since that link is how they are found.
TProcessoExecucao LerProcesso(int execucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.ID_LOTE, D.D000, D.D016, D.D039 "
                                     "from KOLT_EXECUCAO E left join KOLT_LDIVIDA D on D.ID_EXECUCAO = E.ID_EXECUCAO "
                                     "where E.ID_EXECUCAO = :ID order by D.D000"));
    consulta.Vincular(QStringLiteral("ID"), execucao);
    consulta.Executar();
    if (!consulta.Proximo())
        throw EKoltErro(QStringLiteral("Processo de execução %1 não encontrado.").arg(execucao));
    TProcessoExecucao processo{consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString(),
                               consulta.Valor(2), {}};
    // Proximo has already moved to the first row in the check above, so the body must run before
    // the next move or the first debt would be lost.
    do {
        if (!consulta.Valor(3).isNull())
            processo.Dividas.append({consulta.Valor(3).toInt(), consulta.Valor(4).toString().trimmed(),
                                     consulta.Valor(5).toDateTime()});
    } while (consulta.Proximo());
    return processo;
}

} // namespace cancexec

QString TCancelaExecucaoLote::ChaveAuditoria() const
{
    return FForma == TForma::Debitos ? QStringLiteral("KOLT_GERE_CANDE") : QStringLiteral("KOLT_GERA_CPEX");
}

QString TCancelaExecucaoLote::PerguntaParada() const
{
    return FForma == TForma::Debitos ? QStringLiteral("Deseja Cancelar o Débito?")
                                     : QStringLiteral("Deseja Cancelar o Processo de Execução?");
}

// Each expression is SQL text on the alias E, which SqlListagem gives to KOLT_EXECUCAO, so
// renaming the alias there would break these fields. Clearing first keeps a second call from
// adding the fields twice.
void TCancelaExecucaoLote::PrepararFiltro(TConstrutorDeFiltro &construtor) const
{
    construtor.LimpaCampos();
    construtor.SetMode(TConstrutorDeFiltro::moSQL);
    const QString nil = QStringLiteral("nil");
    const QString normal = QStringLiteral("ECNORMAL");
    auto campo = [&](const QString &expressao, const QString &titulo, QChar tipo, int tamanho, int decimais) {
        construtor.AddCampos(expressao, titulo, tipo, tamanho, decimais, nil, normal);
    };
    campo(QStringLiteral("E.ID_EXECUCAO"), QStringLiteral("Referencial"), u'N', 10, 0);
    campo(QStringLiteral("E.PR_EXECUCAO_ANO"), QStringLiteral("Ano do Processo"), u'N', 4, 0);
    campo(QStringLiteral("E.DT_ATUALIZACAO_CALCULO"), QStringLiteral("Data de Atualização do Calculo"), u'D', 10, 0);
    campo(QStringLiteral("E.DT_ENVIO_FORUM"), QStringLiteral("Data de Envio"), u'D', 10, 0);
    campo(QStringLiteral("E.DT_RETORNO_FORUM"), QStringLiteral("Data de Retorno"), u'D', 10, 0);
    campo(QStringLiteral("E.ID_MESTRE"), QStringLiteral("ID Mestre"), u'N', 10, 0);
    campo(QStringLiteral("E.ID_PROCURADOR"), QStringLiteral("ID Procurador"), u'N', 10, 0);
    campo(QStringLiteral("E.FORMA_INSCRICAO"), QStringLiteral("Forma Inscrição"), u'C', 1, 0);
    campo(QStringLiteral("E.GARE_PAGO"), QStringLiteral("Gare Pago"), u'C', 1, 0);
    campo(QStringLiteral("E.HONORARIO_PAGO"), QStringLiteral("Honorario Pago"), u'C', 1, 0);
    campo(QStringLiteral("E.ID_LOTE"), QStringLiteral("Lote"), u'N', 10, 0);
    campo(QStringLiteral("E.ID_CARNE"), QStringLiteral("Número do Acordo"), u'N', 10, 0);
    campo(QStringLiteral("E.PT_FORUM"), QStringLiteral("Protocolo Fórum"), u'N', 10, 0);
    campo(QStringLiteral("E.SEQUENCIA"), QStringLiteral("Processo Admin."), u'N', 10, 0);
    campo(QStringLiteral("E.SEQUENCIA_ANO"), QStringLiteral("Processo Admin. Ano"), u'N', 4, 0);
    campo(QStringLiteral("E.PR_EXECUCAO"), QStringLiteral("Processo de Execução"), u'C', 20, 0);
    if (FForma == TForma::Processos)
        campo(QStringLiteral("E.PROCESSO_CNJ"), QStringLiteral("Processo C.N.J."), u'C', 25, 0);
    campo(QStringLiteral("E.PT_FORUM_ANO"), QStringLiteral("Pt. Fórum Ano"), u'N', 4, 0);
    campo(QStringLiteral("E.STATUS"), QStringLiteral("Situação"), u'N', 2, 0);
    campo(QStringLiteral("E.PR_SUBEXECUCAO"), QStringLiteral("Sub Execução"), u'N', 10, 0);
    campo(QStringLiteral("E.VL_AJUIZADO"), QStringLiteral("Valor Ajuizado"), u'N', 15, 2);
    campo(QStringLiteral("E.ID_VARA"), QStringLiteral("Vara"), u'N', 10, 0);
    campo(QStringLiteral("E.VL_AJUIZADO_CORRECAO"), QStringLiteral("Vlr. Ajuizado Correção"), u'N', 15, 2);
    campo(QStringLiteral("E.VL_AJUIZADO_JUROS"), QStringLiteral("Vlr. Ajuizado Juros"), u'N', 15, 2);
    campo(QStringLiteral("E.VL_AJUIZADO_MULTA"), QStringLiteral("Vlr. Ajuizado Multa"), u'N', 15, 2);
    campo(QStringLiteral("(select count(1) from KOLT_PARCELAS PV where PV.REFERENCIAL_CARNE = E.ID_EXECUCAO and "
                         "PV.VENCIMENTO < current_date and PV.DATA_PAGTO is null)"),
          QStringLiteral("Num. de Parcelas Vencidas"), u'N', 10, 0);
    campo(QStringLiteral("(select sum(SV.D010) from KOLT_LDIVIDA SV where SV.ID_EXECUCAO = E.ID_EXECUCAO)"),
          QStringLiteral("Valor Atualizado"), u'N', 15, 2);
}

// Fits filtroIndevidos of SqlListagem: it refers to that query's process as e, which unquoted SQL
// names make the same as E. One debt with D029 above 0 is enough; a null D029 doesn't count.
QString TCancelaExecucaoLote::CondicaoIndevidos()
{
    return QStringLiteral("(select count(1) from kolt_ldivida x where x.id_execucao = e.id_execucao and x.d029 > 0) > 0");
}

// The three conditions go in as SQL text, each inside its own parentheses, so that an "or" in one
// can't get past the status test: "E.ID_LOTE = 7 or E.ID_VARA = 2" still lists only status 0 and
// 2. They are joined with + and not with arg(), so a pattern such as '%1%' in a filter stays as
// written.
QString TCancelaExecucaoLote::SqlListagem(const QString &filtroExecucao, const QString &filtroDivida,
                                          const QString &filtroIndevidos)
{
    // An empty or blank filter would leave "and ()", which isn't valid SQL, so it becomes a
    // condition that holds for every row.
    auto condicao = [](const QString &filtro) { return filtro.trimmed().isEmpty() ? QStringLiteral("0=0") : filtro; };
    // Totals and the debtor come from subqueries, not joins, so several debts don't repeat the
    // process's row. TIPO_APENSAMENTO by example: if process 11 has ID_MESTRE 10 and process 10
    // has ID_MESTRE 10 or null, 11 gives 0 and 10 gives 1, because a process that names itself
    // isn't attached to another. Without process 11, 10 gives 2.
    return QStringLiteral(
               "select E.ID_EXECUCAO, E.STATUS, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.PT_FORUM, E.PT_FORUM_ANO, "
               "E.SEQUENCIA, E.SEQUENCIA_ANO, E.ID_MESTRE, E.ID_VARA, E.ID_LOTE, E.VL_AJUIZADO, PR.NOME as PROCURADOR, "
               "(select P.NOME_RAZAO from KOLT_LDIVIDA DD left join ROJ_PESSOA P on P.ID_PESSOA = DD.D011 "
               // "+ 0": the first row is found by the filter's index, not by a walk of the primary key.
               " where DD.ID_EXECUCAO = E.ID_EXECUCAO order by DD.D000 + 0 $$rows(1)$$) as DEVEDOR, "
               "(select sum(DJ.VL_DEPOSITO_JUDICIAL) from KOLT_DEPOSITOS_JUDICIAIS DJ "
               " where DJ.ID_EXECUCAO = E.ID_EXECUCAO and DJ.ST_DEPOSITO_JUDICIAL = 1) as DESPESAS_JUDICIAIS, "
               "(select sum(SV.D010) from KOLT_LDIVIDA SV where SV.ID_EXECUCAO = E.ID_EXECUCAO) as VALOR_ATUALIZADO, "
               // Agreements ever made on its debts, of the kinds that count
               // (types 0, 1, above 20, or a carnê without type).
               "(select count(distinct AH.REF_ACORDO) from KOLT_ACORDOS_HISTORICO AH "
               " join KOLT_LDIVIDA AD on AD.D000 = AH.REF_DIVIDA left join KOLT_CARNES AC on AC.REFERENCIAL = AH.REF_ACORDO "
               " where AD.ID_EXECUCAO = E.ID_EXECUCAO and (AC.TIPO_CARNE is null or AC.TIPO_CARNE in (0, 1) "
               " or AC.TIPO_CARNE > 20)) as QTD_ACORDOS, "
               // 0 attached to another process, 1 main process of others, 2 neither.
               "case when coalesce(E.ID_MESTRE, 0) > 0 and E.ID_MESTRE <> E.ID_EXECUCAO then 0 "
               " when exists (select 1 from KOLT_EXECUCAO AP where AP.ID_MESTRE = E.ID_EXECUCAO "
               " and AP.ID_EXECUCAO <> E.ID_EXECUCAO) then 1 else 2 end as TIPO_APENSAMENTO "
               "from KOLT_EXECUCAO E "
               "left join KOLT_PROCURADORES PR on PR.ID_PROCURADOR = E.ID_PROCURADOR "
               "where E.STATUS in (0, 2) and (")
           + condicao(filtroExecucao) + QStringLiteral(") and (") + condicao(filtroIndevidos)
           + QStringLiteral(") and exists (select 1 from KOLT_LDIVIDA a where a.ID_EXECUCAO = E.ID_EXECUCAO and (")
           + condicao(filtroDivida) + QStringLiteral(")) order by E.ID_EXECUCAO");
}

QString TCancelaExecucaoLote::SqlDividasProcesso()
{
    return QStringLiteral("select D001 as MODULO, D019 as INSCRICAO, D017, D028, D000, D029 from KOLT_LDIVIDA "
                          "where ID_EXECUCAO = :ID_EXECUCAO order by D000");
}

// No process is changed until the dialog is confirmed. The batch object is replaced before the
// dialog opens, so the refusals of the previous run are gone even when this one is given up.
TResultadoCancelaExecucao TCancelaExecucaoLote::Processar(const QList<int> &execucoes, IControleProgresso *progresso)
{
    FExecucao = std::make_unique<TExecucaoLote>(AliasPadrao, progresso);
    const bool obrigatorio = TParametrosDividas::Ler().ProcessoCadastro == 0;
    const TInfoOcorrencia processo = PegarProcesso(obrigatorio, Motivo(), QString(), nullptr);
    if (!processo.Confirmado)
        throw ERecusa(QStringLiteral("Aviso"),
                      FForma == TForma::Debitos
                          ? QStringLiteral("Débitos não podem ser Cancelados!\rPreenchimento do processo é obrigatório")
                          : QStringLiteral("Processos de Execução não podem ser Cancelados!\rPreenchimento do "
                                           "processo é obrigatório"));
    TExecucaoLote &execucao = *FExecucao;
    // Processes are confirmed in chunks: a confirmation per process made a
    // run wait on the disk for each one. A process that fails is still
    // undone alone (its chunk runs again process by process).
    execucao.ConfirmarACada(cancexec::ProcessosPorConfirmacao);
    // What every process of the run shares is read once: the moment of the
    // run and the occurrence's type.
    FMomento = ServerNow();
    FTipoOcorrencia = processo.TipoOcorrencia != 0 ? processo.TipoOcorrencia : RetornaTPOcorrencia(Motivo());
    // The flag is needed because 0 is also a valid outcome of the lookup; without it each process
    // would look the type up again.
    FTipoLido = true;
    // The guard clears the shared values on a normal return and on an exception alike, so that a
    // later direct call of CancelarExecucao doesn't reuse an old moment or type.
    const auto fimDaCorrida = qScopeGuard([this] {
        FMomento = QDateTime();
        FTipoOcorrencia = 0;
        FTipoLido = false;
    });
    // The audit line of each process joins its unit.
    const TAuditoriaSemPontoSalvamento auditoria;
    const TResultadoLote fim = execucao.Executar(
        execucoes.size(), QStringLiteral("Processando..."), [&](int i) { return QString::number(execucoes.at(i)); },
        [&](int i) { CancelarExecucao(execucoes.at(i), processo); });
    return {fim.Concluidos, fim.Recusados, fim.Interrompido};
}

// Each failure here throws and so never reaches Confirmar, which is what keeps a process from
// being left half cancelled.
void TCancelaExecucaoLote::CancelarExecucao(int execucao, const TInfoOcorrencia &processo)
{
    // Inside a run the process's unit joins the chunk without a savepoint:
    // a failure undoes the chunk, which then runs process by process, each
    // with its savepoint.
    TTransacao unidade(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
    const QDateTime momento = FMomento.isValid() ? FMomento : ServerNow();
    // The process is cancelled first, by one update that holds only while
    // it is open or being filed: that update takes the row's lock, and
    // Firebird writes pages out in the middle of a run when a transaction
    // changes a row it has already locked.
    TConsulta cancelar(AliasPadrao);
    // coalesce makes a null STATUS count as 0, open. Because the condition is part of the update,
    // an id that appears twice in the list is cancelled once: the second time STATUS is already 4,
    // no row matches and the process is refused.
    cancelar.Preparar(QStringLiteral("update KOLT_EXECUCAO set STATUS = 4, CANCELAMENTO_MANUAL = 1 "
                                     "where ID_EXECUCAO = :ID and coalesce(STATUS, 0) in (0, 2)"));
    cancelar.Vincular(QStringLiteral("ID"), execucao);
    cancelar.Executar();
    // No row changed has two causes, so a second query, run only on this failing path, picks the
    // message: no such id, or a process in another status such as 4.
    if (cancelar.LinhasAfetadas() == 0) {
        if (ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_EXECUCAO = :ID"),
                          {{QStringLiteral("ID"), execucao}})
                .toInt()
            == 0)
            throw EKoltErro(QStringLiteral("Processo de execução %1 não encontrado.").arg(execucao));
        throw EKoltErro(QStringLiteral("Processo de execução %1 não está em aberto nem em ajuizamento.").arg(execucao));
    }

    QString auditoria;
    if (FForma == TForma::Debitos) {
        CancelarDebitos(execucao, momento);
        auditoria = QStringLiteral("Cancelou o Débito da Execução de nº ") + QString::number(execucao);
    } else {
        auditoria = CancelarProcesso(execucao, momento);
    }

    // A type the run looked up is kept even when there is none (0).
    const int tipo = FTipoLido                      ? FTipoOcorrencia
                     : processo.TipoOcorrencia != 0 ? processo.TipoOcorrencia
                                                    : RetornaTPOcorrencia(Motivo());
    // A false result has to become an exception, or the process would be confirmed as cancelled
    // without its occurrence.
    if (!GravaProc(QStringLiteral("KOLT"), execucao, Motivo(), processo.Processo, processo.Data, processo.Historico,
                   false, tipo, processo.IdOcorrencia, true, nullptr))
        throw EKoltErro(QStringLiteral("O processo %1 foi recusado.").arg(processo.Processo));
    // Comes before Confirmar so that the line belongs to the same unit as the changes it reports.
    AuditarAcessoNoPrograma(ChaveAuditoria(), auditoria);
    unidade.Confirmar();
}

// The debts keep their ID_EXECUCAO and stay with the cancelled process. By example, D029 = 3 stays
// 3 and D016 becomes 'N'; D029 = 0 becomes 4 and D016 'S'. A null D029 takes the else branch too,
// so it also becomes 4. How many rows changed isn't checked here, so a process without debts
// passes.
void TCancelaExecucaoLote::CancelarDebitos(int execucao, const QDateTime &momento)
{
    // In agreement or paid: only the filing stage goes. The stage is set
    // before the status, from the status the debt had.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D016 = case when D029 in (1, 3) then 'N' else 'S' end, "
                               "D029 = case when D029 in (1, 3) then D029 else 4 end, D039 = :MOMENTO "
                               "where ID_EXECUCAO = :ID"),
                {{QStringLiteral("MOMENTO"), momento}, {QStringLiteral("ID"), execucao}});
}

// The order matters: read the old values, write the history, delete the batch rows, then cut the
// link. The first three find the debts through ID_EXECUCAO, which the last one sets to null. D029
// isn't touched, so a released debt keeps its status.
QString TCancelaExecucaoLote::CancelarProcesso(int execucao, const QDateTime &momento)
{
    const cancexec::TProcessoExecucao lido = cancexec::LerProcesso(execucao);
    // The inner join gives one history row per debt and none for a process without debts.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_EXECUCAO_HISTORICO (ID_EXECUCAO, ID_DIVIDA, ID_USUARIO, DATA_HISTORICO, "
                               "PR_EXECUCAO, PR_EXECUCAO_ANO) select E.ID_EXECUCAO, D.D000, :USUARIO, :MOMENTO, "
                               "E.PR_EXECUCAO, E.PR_EXECUCAO_ANO from KOLT_EXECUCAO E join KOLT_LDIVIDA D on "
                               "D.ID_EXECUCAO = E.ID_EXECUCAO where E.ID_EXECUCAO = :ID"),
                {{QStringLiteral("USUARIO"), Info.Codigo_Usuario},
                 {QStringLiteral("MOMENTO"), momento},
                 {QStringLiteral("ID"), execucao}});
    // Only this process's rows of its inscription batch: the batch may hold
    // the debts of other processes as well. A process outside any batch
    // has none.
    if (!lido.Lote.isNull())
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("delete from ZEQ_LOTE_INSCRICOES where ID_LOTE = :LOTE and ID_DIVIDA in "
                                   "(select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :ID)"),
                    {{QStringLiteral("LOTE"), lido.Lote}, {QStringLiteral("ID"), execucao}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = null, D016 = 'N', D039 = :MOMENTO "
                               "where ID_EXECUCAO = :ID"),
                {{QStringLiteral("MOMENTO"), momento}, {QStringLiteral("ID"), execucao}});
    // The new value comes before the old one in these calls, then the column's name. A debt gets
    // three lines, so a process with 2 debts writes 6. For ID_EXECUCAO the new value is empty,
    // because the debt now belongs to no process.
    for (const cancexec::TDividaExecucao &divida : lido.Dividas) {
        TF_Mem::AdicionarMemoria(cancexec::Memoria, divida.Divida, QString(), QString(), QString::number(execucao),
                                 QStringLiteral("ID_EXECUCAO"), momento);
        TF_Mem::AdicionarMemoria(cancexec::Memoria, divida.Divida, QString(), QStringLiteral("N"), divida.Ajuizamento,
                                 QStringLiteral("D016"), momento);
        TF_Mem::AdicionarMemoria(cancexec::Memoria, divida.Divida, QString(), TextoMemoria(momento),
                                 TextoMemoria(divida.Cancelamento), QStringLiteral("D039"), momento);
    }
    return QStringLiteral("Cancelou o Processo de Execução nº %1/%2[%3]").arg(lido.Numero, lido.Ano).arg(execucao);
}

// Before the first run there is no batch object, so a shared empty list is returned by reference.
// After a run the reference points into that object and must not be kept past the next Processar,
// which replaces it.
const QList<TRecusaLote> &TCancelaExecucaoLote::Recusas() const
{
    static const QList<TRecusaLote> nenhuma;
    return FExecucao ? FExecucao->Recusas() : nenhuma;
}
