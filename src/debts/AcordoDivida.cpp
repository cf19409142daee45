/*
 * Changes an agreement, which is a carnê in KOLT_CARNES that debts point to through D012, together
 * with the debts and executions tied to it. The writing functions open a transaction unit on the
 * default connection, do their steps and commit with Confirmar last, so an early return or an
 * exception drops what the unit wrote. Cancellation, reactivation and redo set the carnê number on
 * the caller's TManutCarne before asking it to act, and its false answer ends the work. The order
 * of steps matters, because the SQL around those calls reads links and statuses as they stand at
 * that moment.
 */
#include "AcordoDivida.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DepositoJudicial.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "ManutCarne.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "StatusDivida.h"

#include <QDateTime>
#include <QVariant>

namespace acordo_divida {

const QString Tela = QStringLiteral("Dívida");
// Keeps the refusal message short: with eight-digit debt numbers, 25 of them joined by a comma and
// a space take 248 characters, within the 250 that ReativarAcordoDivida keeps.
constexpr int LimiteInvalidas = 25;

// A null column becomes an invalid QDateTime, so callers must test isValid before comparing.
QDateTime Momento(const QVariant &valor) { return valor.isNull() ? QDateTime() : valor.toDateTime(); }

// Trimmed because the caller compares the result with exactly "N"; a null D016 gives an empty
// text, which counts as not "N".
QString Ajuizamento(int divida)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select D016 from KOLT_LDIVIDA where D000 = :DIVIDA"),
                         {{QStringLiteral("DIVIDA"), divida}})
        .toString()
        .trimmed();
}

// An execution in agreement goes back open when none of its debts is open
// and one is in agreement.
void ReabrirExecucoes(int acordo)
{
    const QList<int> execucoes = InteirosSQL(
        AliasPadrao,
        QStringLiteral("select distinct ID_EXECUCAO from KOLT_LDIVIDA where D012 = :ACORDO and ID_EXECUCAO > 0"),
        {{QStringLiteral("ACORDO"), acordo}});
    for (const int execucao : execucoes)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO c set STATUS = 0 "
                                   "where (c.STATUS = 1) and (c.ID_EXECUCAO = :ID_EXECUCAO) "
                                   "and ((select count(1) from KOLT_LDIVIDA b where b.ID_EXECUCAO = :ID_EXECUCAO and b.D029 = 0) = 0) "
                                   "and ((select count(1) from KOLT_LDIVIDA b where b.ID_EXECUCAO = :ID_EXECUCAO and b.D029 = 1) > 0)"),
                    {{QStringLiteral("ID_EXECUCAO"), execucao}});
}

// The counterpart of ReabrirExecucoes: the same two counts, but moving STATUS from 0 to 1. An
// execution with debts at D029 1 and 1 moves; one with debts at 1 and 0 stays, since a debt is
// still open.
void ExecucoesEmAcordo(int acordo)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO c set STATUS = 1 where c.STATUS = 0 "
                               "and c.ID_EXECUCAO in (select a.ID_EXECUCAO from KOLT_LDIVIDA a where a.D012 = :ACORDO) "
                               "and ((select count(1) from KOLT_LDIVIDA b where b.ID_EXECUCAO = c.ID_EXECUCAO and b.D029 = 0) = 0) "
                               "and ((select count(1) from KOLT_LDIVIDA b where b.ID_EXECUCAO = c.ID_EXECUCAO and b.D029 = 1) > 0)"),
                {{QStringLiteral("ACORDO"), acordo}});
}

} // namespace acordo_divida

using namespace acordo_divida;

bool ValidaAcordoDivida(int divida, int acordo)
{
    TConsulta consulta(AliasPadrao);
    // A debt outside execution is reached through its execution history, and only if it is tied to
    // the agreement by history or by D012. The newest history row comes first and is the only one
    // read.
    if (Ajuizamento(divida) == QLatin1String("N")) {
        consulta.Preparar(QStringLiteral(
            "select c.DATA_CRIACAO, e.DT_ENVIO_FORUM, h.DATA_HISTORICO from KOLT_CARNES c "
            "join KOLT_EXECUCAO_HISTORICO h on h.ID_DIVIDA = :DIVIDA "
            "join KOLT_EXECUCAO e on e.ID_EXECUCAO = h.ID_EXECUCAO "
            "where c.REFERENCIAL = :ACORDO "
            "and (exists (select 1 from KOLT_ACORDOS_HISTORICO a where a.REF_ACORDO = c.REFERENCIAL and a.REF_DIVIDA = :DIVIDA) "
            "  or exists (select 1 from KOLT_LDIVIDA d where d.D000 = :DIVIDA and d.D012 = c.REFERENCIAL)) "
            "order by h.DATA_HISTORICO desc"));
    } else {
        // The debt's current execution is used here. The null third column keeps the column
        // positions equal in both queries, so the history test below cannot succeed on this path.
        consulta.Preparar(QStringLiteral("select c.DATA_CRIACAO, e.DT_ENVIO_FORUM, cast(null as timestamp) from KOLT_LDIVIDA d "
                                         "join KOLT_EXECUCAO e on e.ID_EXECUCAO = d.ID_EXECUCAO "
                                         "join KOLT_CARNES c on c.REFERENCIAL = :ACORDO "
                                         "where d.D000 = :DIVIDA"));
    }
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Vincular(QStringLiteral("ACORDO"), acordo);
    consulta.Executar();
    if (!consulta.Proximo())
        return true;
    const QDateTime criacao = Momento(consulta.Valor(0));
    const QDateTime ajuizamento = Momento(consulta.Valor(1));
    const QDateTime historico = Momento(consulta.Valor(2));
    // With a carnê created on 10 March, a filing on 15 March allows the change. A filing on 1
    // March allows it only if the history row is older than the carnê, say 5 March; 12 March
    // refuses. Equal moments refuse too, as both comparisons are strict.
    if (ajuizamento.isValid() && criacao.isValid() && ajuizamento > criacao)
        return true;
    return historico.isValid() && criacao.isValid() && historico < criacao;
}

QList<TDividaDoAcordo> DividasComDetalhes(int acordo)
{
    QList<TDividaDoAcordo> dividas;
    TConsulta consulta(AliasPadrao);
    // The join leaves out debts without details, and distinct gives one row per debt. The order
    // makes the lowest debt number first, which PerguntaCancelamentoAcordo relies on.
    consulta.Preparar(QStringLiteral("select distinct t.REF_LDIVIDA, coalesce(d.D002, -1) from KOLT_DETALHE t "
                                     "join KOLT_LDIVIDA d on d.D000 = t.REF_LDIVIDA where d.D012 = :ACORDO "
                                     "order by 1"));
    consulta.Vincular(QStringLiteral("ACORDO"), acordo);
    consulta.Executar();
    while (consulta.Proximo())
        dividas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt()});
    return dividas;
}

QString PerguntaCancelamentoAcordo(const QList<TDividaDoAcordo> &dividas)
{
    // An empty list, a missing book (-1) and book 0 all lead to the friendly collection wording.
    const bool ativa = !dividas.isEmpty() && dividas.first().Livro > 0;
    return QStringLiteral("Deseja realmente cancelar esse acordo de ")
           + (ativa ? QStringLiteral("Divida Ativa") + QStringLiteral("?")
                    : QStringLiteral("Cobrança Amigavel")
                          + QStringLiteral("? Se sim, deve ser inscrito em dívida ativa após o cancelamento."));
}

bool CancelarAcordoDivida(int acordo, TManutCarne &manut)
{
    TTransacao unidade(AliasPadrao);
    for (const TDividaDoAcordo &divida : DividasComDetalhes(acordo)) {
        const int ativos = ValorUnicoSQL(AliasPadrao,
                                         QStringLiteral("select count(*) from KOLT_DETALHE where REF_LDIVIDA = :DIVIDA and STATUS = 0"),
                                         {{QStringLiteral("DIVIDA"), divida.Divida}})
                               .toInt();
        if (ativos == 0)
            CancelarDivida(divida.Divida, QString(), true, false, false, true);
    }
    // Runs before the carnê is cancelled because it finds the executions through D012 and needs a
    // debt still at D029 1.
    ReabrirExecucoes(acordo);
    manut.Referencial = acordo;
    if (!manut.Cancelar())
        return false;   // the unit is undone: the debts and executions stay as they were
    // The formula is only registered here and runs after the commit; a cancellation that is undone
    // never reaches it.
    if (FormulaCancelamentoAcordo())
        unidade.AposConfirmar([acordo] { DepositoJudicial()->CalculoFracaoFormula(acordo); });
    unidade.Confirmar();
    return true;
}

QList<int> DividasImpedemReativacao(int acordo)
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    // For agreement 100, a debt now in agreement 200 blocks if its execution differs from the one
    // in the history, or if its D029 is not 0. A debt with no agreement blocks only when D029 is
    // not 0, and one still linked to 100 never does. The coalesce makes a null execution equal to
    // 0.
    return InteirosSQL(AliasPadrao,
                       QStringLiteral("select d.D000 from KOLT_ACORDOS_HISTORICO h join KOLT_LDIVIDA d on d.D000 = h.REF_DIVIDA "
                                      "where h.REF_ACORDO = :ACORDO "
                                      "and ((d.D012 is not null and d.D012 <> :ACORDO "
                                      "      and coalesce(d.ID_EXECUCAO, 0) <> coalesce(h.ID_EXECUCAO, 0)) "
                                      "  or (d.D029 <> 0 and (d.D012 is null or d.D012 <> :ACORDO))) "
                                      "order by d.D000 ")
                           + dialeto.LimitaLinhas(LimiteInvalidas),
                       {{QStringLiteral("ACORDO"), acordo}});
}

bool ReativarAcordoDivida(int acordo, TManutCarne &manut)
{
    TTransacao unidade(AliasPadrao);
    const QList<int> invalidas = DividasImpedemReativacao(acordo);
    if (!invalidas.isEmpty()) {
        QStringList lista;
        for (const int divida : invalidas)
            lista << QString::number(divida);
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      QStringLiteral("Não é Possível Reativar o Acordo, a(s) Dívida(s) do Acordo pode(m) estar: Cancelada(s), em outra "
                                     "Execução, em outro Acordo ou o Processo de Execução Cancelado.\r\nExemplo de Dívidas Inválidas: ")
                          + lista.join(QStringLiteral(", ")).left(250));
    }
    manut.Referencial = acordo;
    if (!manut.Reativar())
        return false;
    // Comes after the reactivation because it selects by D012 and counts debts at D029 1 as the
    // carnê maintenance left them.
    ExecucoesEmAcordo(acordo);
    unidade.Confirmar();
    return true;
}

int ModoAtualizacaoRefazer(int acordo)
{
    const int modo = ParametroValor(QStringLiteral("ATUAREFA"), QStringLiteral("KOLT"), QStringLiteral("3")).toInt();
    if (modo != 1)
        return modo;
    const QVariant primeira = ValorUnicoSQL(
        AliasPadrao, QStringLiteral("select min(VENCIMENTO) from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE and STATUS = 0"),
        {{QStringLiteral("CARNE"), acordo}});
    // Only a due date before today counts: with mode 1, an earliest open instalment due yesterday
    // gives 3, one due today keeps 1. No open instalment gives null and also keeps 1.
    if (!primeira.isNull() && primeira.toDateTime().date() < ServerNow().date())
        return 3;
    return modo;
}

bool RefazerAcordoDivida(int divida, int acordo, TManutCarne &manut, const std::function<bool(int modo)> &assistente)
{
    const QString modulo = ValorUnicoSQL(AliasPadrao, QStringLiteral("select D001 from KOLT_LDIVIDA where D000 = :DIVIDA"),
                                         {{QStringLiteral("DIVIDA"), divida}})
                               .toString()
                               .trimmed();
    if (modulo == QLatin1String("WEXL"))
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Não é possível realizar acordo para multas de trânsito!\r"
                                                                "Utilize a opção de Guia de quitação para emitir boleto de cobrança"));
    TTransacao unidade(AliasPadrao);
    // Read before the cancellation, since the mode depends on the instalments still open in the
    // old agreement.
    const int modo = ModoAtualizacaoRefazer(acordo);
    manut.Referencial = acordo;
    if (!manut.Cancelar())
        return false;
    if (!assistente(modo))
        return false;   // the unit is undone: the old agreement is back
    unidade.Confirmar();
    return true;
}

void TrocarResponsavelAcordo(int carne, int pessoa)
{
    TTransacao unidade(AliasPadrao);
    // Locks the carnê row and reads the former person in one step, so the audit line names the
    // value this change replaces.
    const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_CARNES"), {QStringLiteral("RESPONSAVEL_CARNE")},
                                   {{QStringLiteral("REFERENCIAL"), carne}});
    if (!linha)
        throw EKoltErro(QStringLiteral("Acordo não encontrado."));
    const int anterior = linha->at(0).toInt();
    // Carnês whose CARNE_ANTERIOR is this one get the same person, whoever they had before; the
    // audit line records only the former person of the locked carnê.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_CARNES set RESPONSAVEL_CARNE = :PESSOA where REFERENCIAL = :CARNE or CARNE_ANTERIOR = :CARNE"),
                {{QStringLiteral("PESSOA"), pessoa}, {QStringLiteral("CARNE"), carne}});
    TAuditoria auditor;
    // Written before the commit, so an exception here also undoes the change of person.
    auditor.Auditar(QStringLiteral("Editou o responsável pelo acordo [%1] de [%2] para [%3]").arg(carne).arg(anterior).arg(pessoa));
    unidade.Confirmar();
}
