/*
 * Reads and changes two things held in a KOLT_EXECUCAO row: the master it belongs to (ID_MESTRE)
 * and its court number. The candidate queries return bare ids, and Linhas turns a list of ids into
 * the rows to show. Apensar and Desapensar share apens_Mover and differ in the master they write,
 * while AlterarNumero moves a number between two locked rows. Each write opens a transaction and
 * confirms it as its last step, so an exception on the way leaves before the confirmation.
 */
#include "ApensamentoProcessos.h"

#include "AjudaExecucao.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"

#include <QVariant>

namespace {

// The query must arrive prepared and with its parameters bound; the id is read from the first
// column. No rows give an empty list, and the order is that of the query's "order by".
QList<int> apens_Ids(TConsulta &consulta)
{
    consulta.Executar();
    QList<int> ids;
    while (consulta.Proximo())
        ids.append(consulta.Valor(0).toInt());
    return ids;
}

// Open and standalone, with nothing attached to it (alias E).
const QString apens_Livre = QStringLiteral(
    "E.STATUS = 0 and not exists (select 1 from KOLT_EXECUCAO F where F.ID_MESTRE = E.ID_EXECUCAO and "
    "F.ID_EXECUCAO <> E.ID_EXECUCAO)");

// Does both directions in one transaction: each process gets its history row and its update, then
// one audit line covers the whole call. The ids of the processes are in the history rows; the
// audit text names just the master.
void apens_Mover(int idMestre, const QString &numeroMestre, const QList<int> &processos, bool apensar)
{
    TTransacao transacao(AliasPadrao);
    for (const int processo : processos) {
        // The old master is read before the update, since the history row needs the value that is
        // about to be overwritten.
        const QVariant anterior = ValorUnicoSQL(
            AliasPadrao, QStringLiteral("select ID_MESTRE from KOLT_EXECUCAO where ID_EXECUCAO = :ID"),
            {{QStringLiteral("ID"), processo}});
        // A standalone process is its own master, so detaching writes the process's own id rather
        // than null. With process 12 and master 7, attaching stores 7 in ID_MESTRE and detaching
        // stores 12 again; the "ID_MESTRE = ID_EXECUCAO" test in Candidatos relies on this.
        const int novo = apensar ? idMestre : processo;
        CriaHistorico(processo, QStringLiteral("ID_MESTRE"),
                      apensar ? QStringLiteral("Apensar Processo") : QStringLiteral("Desapensar Processo"),
                      anterior.toString(), QString::number(novo));
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = :MESTRE where ID_EXECUCAO = :ID"),
                    {{QStringLiteral("MESTRE"), novo}, {QStringLiteral("ID"), processo}});
    }
    const QString texto = (apensar ? QStringLiteral("Apensou o Processo nº ") : QStringLiteral("Desapensou o Processo nº "))
                          + numeroMestre + QStringLiteral(" |ID_Execucao: ") + QString::number(idMestre)
                          + QStringLiteral(" (Processo de Execução)");
    AuditarAcessoNoPrograma(apensar ? QString() : QStringLiteral("KOLT_GERE_PROEX"), texto);
    transacao.Confirmar();
}

} // namespace

namespace ApensamentoProcessos {

// Runs the query once per id, so the rows come in the order of the list received. An id that is
// not found is skipped, which can make the result shorter than the list: match rows by IdExecucao,
// not by position.
QList<TLinhaApensamento> Linhas(const QList<int> &processos)
{
    QList<TLinhaApensamento> linhas;
    // The left joins keep a process that has no court or attorney. Each min() is taken by itself
    // over the process's debts: with debts ("A", 9) and ("B", 1) in D019 and D001, the row shows
    // "A" and 1. The subqueries also keep one row per process however many debts it has.
    const QString sql = QStringLiteral(
        "select E.ID_EXECUCAO, E.ID_MESTRE, V.NR_VARA, E.PT_FORUM, E.PT_FORUM_ANO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, "
        "E.PR_SUBEXECUCAO, E.SEQUENCIA, E.SEQUENCIA_ANO, PR.NOME, "
        "(select min(D.D019) from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO), "
        "(select min(D.D001) from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO), "
        "(select min(P.NOME_RAZAO) from KOLT_LDIVIDA D join ROJ_PESSOA P on P.ID_PESSOA = D.D011 "
        " where D.ID_EXECUCAO = E.ID_EXECUCAO), "
        "(select sum(D.D010) from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO) "
        "from KOLT_EXECUCAO E left join KOLT_VARAS V on V.ID_VARA = E.ID_VARA "
        "left join KOLT_PROCURADORES PR on PR.ID_PROCURADOR = E.ID_PROCURADOR where E.ID_EXECUCAO = :ID");
    // Only a null first part empties the text; a null year still leaves the slash. 123 and 2020
    // give "123/2020", 123 and null give "123/".
    auto par = [](const QVariant &a, const QVariant &b) {
        return a.isNull() ? QString() : a.toString().trimmed() + QLatin1Char('/') + b.toString().trimmed();
    };
    for (const int processo : processos) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        consulta.Vincular(QStringLiteral("ID"), processo);
        consulta.Executar();
        if (!consulta.Proximo())
            continue;
        TLinhaApensamento l;
        l.IdExecucao = consulta.Valor(0).toInt();
        l.IdMestre = consulta.Valor(1).toInt();
        auto texto = [&consulta](int i) { return consulta.Valor(i).isNull() ? QString() : consulta.Valor(i).toString(); };
        l.Vara = texto(2);
        l.Protocolo = par(consulta.Valor(3), consulta.Valor(4));
        l.Processo = par(consulta.Valor(5), consulta.Valor(6));
        l.SubExecucao = texto(7);
        l.Sequencia = par(consulta.Valor(8), consulta.Valor(9));
        l.Procurador = consulta.Valor(10).toString().trimmed();
        l.Inscricao = consulta.Valor(11).toString().trimmed();
        l.Modulo = consulta.Valor(12).toString().trimmed();
        l.Contribuinte = consulta.Valor(13).toString().trimmed();
        // A process without debts has a null sum, which becomes 0 here.
        l.ValorAtualizado = consulta.Valor(14).toDouble();
        linhas.append(l);
    }
    return linhas;
}

// The key is either the debtor or the inscription, and the argument not chosen by porContribuinte
// is ignored. The debts are tested with "exists", so a process with three matching debts is still
// listed once.
QList<int> Candidatos(int idMestre, const QString &inscricao, int devedor, bool porContribuinte)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select E.ID_EXECUCAO from KOLT_EXECUCAO E where E.ID_MESTRE = E.ID_EXECUCAO and "
                                     "E.ID_EXECUCAO <> :MESTRE and ")
                      + apens_Livre
                      + (porContribuinte ? QStringLiteral(" and exists (select 1 from KOLT_LDIVIDA D where "
                                                          "D.ID_EXECUCAO = E.ID_EXECUCAO and D.D011 = :CHAVE)")
                                         : QStringLiteral(" and exists (select 1 from KOLT_LDIVIDA D where "
                                                          "D.ID_EXECUCAO = E.ID_EXECUCAO and D.D019 = :CHAVE)"))
                      + QStringLiteral(" order by E.ID_EXECUCAO"));
    consulta.Vincular(QStringLiteral("MESTRE"), idMestre);
    consulta.Vincular(QStringLiteral("CHAVE"), porContribuinte ? QVariant(devedor) : QVariant(inscricao));
    return apens_Ids(consulta);
}

// Shares apens_Livre with Candidatos, so an attached process whose STATUS is not 0 does not appear
// here. The test against ID_MESTRE leaves out the master itself, whose row also carries its own id
// there.
QList<int> Apensados(int idMestre)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select E.ID_EXECUCAO from KOLT_EXECUCAO E where E.ID_MESTRE = :MESTRE and "
                                     "E.ID_EXECUCAO <> E.ID_MESTRE and ")
                      + apens_Livre + QStringLiteral(" order by E.ID_EXECUCAO"));
    consulta.Vincular(QStringLiteral("MESTRE"), idMestre);
    return apens_Ids(consulta);
}

// The empty choice is refused before apens_Mover runs, as it would otherwise write an audit line
// for a change of no process.
void Apensar(int idMestre, const QString &numeroMestre, const QList<int> &processos)
{
    if (processos.isEmpty())
        throw ERecusa(QStringLiteral("Apensar Processos"), QStringLiteral("Selecione ao menos um processo!"));
    apens_Mover(idMestre, numeroMestre, processos, true);
}

void Desapensar(int idMestre, const QString &numeroMestre, const QList<int> &processos)
{
    if (processos.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Selecione ao menos um Processo."));
    apens_Mover(idMestre, numeroMestre, processos, false);
}

// Null and empty numbers count alike through coalesce. One debt with D029 = 4 is enough, whatever
// the state of the others.
QList<int> CandidatosNumero()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select E.ID_EXECUCAO from KOLT_EXECUCAO E where coalesce(E.PR_EXECUCAO, '') = '' "
                                     "and exists (select 1 from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO and "
                                     "D.D029 = 4) order by E.ID_EXECUCAO"));
    return apens_Ids(consulta);
}

QString PerguntaNumero(const QString &numero, int origem, int destino)
{
    return QStringLiteral("Deseja realmente Alterar o número do processo de execução de número \r\n") + numero
           + QStringLiteral(" do processo ") + QString::number(origem) + QStringLiteral(" para o processo ")
           + QString::number(destino) + QStringLiteral(" ?");
}

// Order matters here: lock and check origem, lock and check destino, and only then write, so each
// refusal comes before the first update. Passing the same process twice is refused too, because
// its own number is then found on the receiving side.
void AlterarNumero(int origem, int destino)
{
    // The transaction is opened before the first TravarLinha so that both locks belong to it and
    // last through the checks and the updates.
    TTransacao transacao(AliasPadrao);
    // Both processes are locked before they are read: another clerk may
    // have handed the number on, or given the receiving process one, since
    // the list was shown.
    const auto deOrigem = TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"),
                                      {QStringLiteral("PR_EXECUCAO"), QStringLiteral("PR_EXECUCAO_ANO")},
                                      {{QStringLiteral("ID_EXECUCAO"), origem}});
    if (!deOrigem)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Processo de execução %1 não encontrado.").arg(origem));
    const QString numero = deOrigem->at(0).toString().trimmed();
    // The year stays a QVariant so that a null year reaches destino as null instead of 0.
    const QVariant ano = deOrigem->at(1);
    bool inteiro = !numero.isEmpty();
    for (const QChar c : numero)
        inteiro = inteiro && c.isDigit() && c.unicode() < 128;
    // The conversion fails on an empty text, which refuses an origem without number. The upper
    // limit is that of a 32-bit int, the type in which PR_ANTIGO is bound below: 2147483647 passes
    // and 2147483648 is refused.
    const qlonglong antigo = numero.toLongLong(&inteiro);
    if (!inteiro || antigo > 2147483647)
        throw ERecusa(QStringLiteral("Atenção"),
                      QStringLiteral("O número do processo \"%1\" não é numérico e não pode ser transferido.").arg(numero));
    const auto paraDestino = TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), {QStringLiteral("PR_EXECUCAO")},
                                         {{QStringLiteral("ID_EXECUCAO"), destino}});
    if (!paraDestino)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Processo de execução %1 não encontrado.").arg(destino));
    const QString numeroDestino = paraDestino->at(0).toString().trimmed();
    if (!numeroDestino.isEmpty())
        throw ERecusa(QStringLiteral("Atenção"),
                      QStringLiteral("O processo %1 já tem o número %2, dado por outro usuário. Nada foi alterado.")
                          .arg(destino)
                          .arg(numeroDestino));

    // PR_ANTIGO receives the converted value and destino the text: "00123" leaves 123 here and
    // arrives there as "00123". Clearing origem first means the two rows do not hold the number
    // together, even between the statements.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = null, PR_EXECUCAO_ANO = null, PR_ANTIGO = :ANTIGO "
                               "where ID_EXECUCAO = :ID"),
                {{QStringLiteral("ANTIGO"), int(antigo)}, {QStringLiteral("ID"), origem}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = :NUMERO, PR_EXECUCAO_ANO = :ANO where ID_EXECUCAO = :ID"),
                {{QStringLiteral("NUMERO"), numero}, {QStringLiteral("ANO"), ano}, {QStringLiteral("ID"), destino}});
    // A paid or cancelled debt keeps its status: suspending it would put it
    // back among those still owed.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 6 where ID_EXECUCAO = :ID and D029 not in (3, 4)"),
                {{QStringLiteral("ID"), origem}});
    // Uses the copy of the number taken under lock, as origem's row no longer has it at this
    // point.
    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_SUBPR"),
                            QStringLiteral("Alterado o número do processo de Execução ") + numero
                                + QStringLiteral(" do processo ") + QString::number(origem) + QStringLiteral(" para ")
                                + QString::number(destino));
    transacao.Confirmar();
}

} // namespace ApensamentoProcessos
