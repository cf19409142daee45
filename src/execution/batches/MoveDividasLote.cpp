/*
 * Moves the debts of a batch that are in chosen statuses to a new batch, inside one transaction.
 * MoveDividaQuitadaCancelada selects the items grouped by execution, creates the batch and handles
 * the executions one by one: an execution whose debts all go changes batch whole, while one that
 * loses only some is cloned and both halves are recomputed. Afterwards the forum protocols are
 * renumbered, with a negative PT_FORUM marking an execution that waits for a new number. The
 * helpers open no TTransacao of their own and rely on the caller's.
 */
#include "MoveDividasLote.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDB.h"
#include "GeradorProtocoloForum.h"
#include "Info.h"
#include "StatusDivida.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// Gives the D029 codes as text that goes straight into an SQL "in (...)" list, and that
// mover_Execucao splits again into numbers. Quitado and EmAcordo together give "3, 1". With
// nothing chosen the text is empty and the SQL would be invalid, hence the early return in the
// caller.
QString TSelecaoMover::Status() const
{
    QStringList status;
    if (Quitado)
        status << QStringLiteral("3");
    if (Cancelado)
        status << QStringLiteral("4");
    if (EmAcordo)
        status << QStringLiteral("1");
    return status.join(QStringLiteral(", "));
}

QString TSelecaoMover::Texto() const
{
    QString texto;
    if (Quitado)
        texto = QStringLiteral(" 'Quitado' ");
    // The first status found opens the text and later ones are joined with " e ", so the wording
    // works whichever boxes are chosen.
    if (Cancelado)
        texto += texto.isEmpty() ? QStringLiteral(" 'Cancelado' ") : QStringLiteral(" e 'Cancelado'");
    if (EmAcordo)
        texto += texto.isEmpty() ? QStringLiteral(" 'Em Acordo' ") : QStringLiteral(" e 'Em Acordo'");
    return texto;
}

namespace {

// The selected items of one execution.
struct TExecucaoMovida
{
    int Execucao = 0;
    QList<std::pair<int, int>> Itens;   // ID_LOTE_ITENS, ID_DIVIDA
};

// The batch's items whose debts are in the statuses, grouped by execution.
// The statuses are the program's own list ("3, 4, 1").
QList<TExecucaoMovida> mover_Selecionar(int lote, const QString &status)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select a.ID_LOTE_ITENS, a.ID_DIVIDA, coalesce(b.ID_EXECUCAO, 0) "
                                     "from ZEQ_LOTE_INSCRICOES a join KOLT_LDIVIDA b on (b.D000 = a.ID_DIVIDA) "
                                     "where a.ID_LOTE = :LOTE and b.D029 in (%1) "
                                     "order by coalesce(b.ID_EXECUCAO, 0), a.ID_LOTE_ITENS")
                          .arg(status));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    QList<TExecucaoMovida> execucoes;
    while (consulta.Proximo()) {
        // Grouping compares with the last group only, so it depends on the query being ordered by
        // execution. Debts without an execution come as 0 and form one group of their own.
        const int execucao = consulta.Valor(2).toInt();
        if (execucoes.isEmpty() || execucoes.last().Execucao != execucao)
            execucoes.append(TExecucaoMovida{execucao, {}});
        execucoes.last().Itens.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt()});
    }
    return execucoes;
}

// Moves one execution's selected items: the whole execution when all its
// debts go, else a copy of it in the new batch that receives the debts.
void mover_Execucao(int lote, int novoLote, const QString &status, const TExecucaoMovida &execucao)
{
    // Each debt is locked and moved only while still in a status chosen:
    // another clerk may have reopened or changed it since the list was read.
    QList<int> aceitos;
    for (const QString &s : status.split(QLatin1Char(','), Qt::SkipEmptyParts))
        aceitos.append(s.trimmed().toInt());
    // Every debt of the group is locked before the first row changes. A refusal here ends up as
    // the EKoltErro thrown by MoveDividaQuitadaCancelada, so the whole move stays unconfirmed, not
    // just this execution.
    for (const auto &item : execucao.Itens) {
        const TDividaTravada travada = TravarDivida(item.second, aceitos);
        if (!travada.Motivo.isEmpty())
            throw ERecusa(QStringLiteral("Atenção"), travada.Motivo);
    }
    // Must be decided before the loop below: the check counts the items still in the old batch,
    // and the loop takes them out of it. Group 0 has no execution to split, so only its items
    // move.
    const bool dividir = execucao.Execucao > 0
                         && TMoveDividasLote::ChecaTransfereExecucao(lote, execucao.Execucao, status);
    int copia = 0;
    if (dividir) {
        // The clone still carries the old batch's ID_LOTE, so it is pointed at the new batch
        // straight away; the later renumbering finds executions by that column.
        copia = TMoveDividasLote::ClonarExecucao(execucao.Execucao);
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_LOTE = :LOTE where ID_EXECUCAO = :E"),
                    {{QStringLiteral("LOTE"), novoLote}, {QStringLiteral("E"), copia}});
    }
    for (const auto &[item, divida] : execucao.Itens) {
        // Matching batch and debt as well as the item id means that an item which has since left
        // this batch or changed debt is not touched.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update ZEQ_LOTE_INSCRICOES set ID_LOTE = :NOVO where ID_LOTE_ITENS = :ITEM "
                                   "and ID_LOTE = :LOTE and ID_DIVIDA = :D"),
                    {{QStringLiteral("NOVO"), novoLote},
                     {QStringLiteral("ITEM"), item},
                     {QStringLiteral("LOTE"), lote},
                     {QStringLiteral("D"), divida}});
        // In a split, each debt is re-pointed to the clone and the original execution stays in the
        // old batch. Otherwise the execution itself changes batch; the update repeats for each
        // item with the same values, which does no harm.
        if (copia > 0)
            TMoveDividasLote::TransfereDividaExecucao(divida, copia);
        else if (execucao.Execucao > 0)
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_EXECUCAO set ID_LOTE = :LOTE where ID_EXECUCAO = :E"),
                        {{QStringLiteral("LOTE"), novoLote}, {QStringLiteral("E"), execucao.Execucao}});
    }
    // Both halves are recomputed only after the loop, because RecalculaExecucao sums the debts
    // that point to an execution at that moment. Earlier, the clone would have none or only some
    // of its debts.
    if (copia > 0) {
        TMoveDividasLote::RecalculaExecucao(copia);
        TMoveDividasLote::RecalculaExecucao(execucao.Execucao);
    }
}

// A filed value after the recomputation: 0 stays 0, a sum of 0 keeps the
// value, otherwise the sum.
double mover_Novo(const QVariant &atual, double soma)
{
    // Null counts as 0 here. For example, a current 120 with a sum of 80 becomes 80, 120 with a
    // sum of 0 stays 120, and 0 with a sum of 80 stays 0.
    if (atual.isNull() || atual.toDouble() == 0)
        return 0;
    return soma == 0 ? atual.toDouble() : soma;
}

} // namespace

// Gives an untouched result when no status is chosen or no debt matches. On success it gives the
// new batch's number and the message for the clerk; a refused debt leaves as EKoltErro with the
// reason of the refusal.
TResultadoMover TMoveDividasLote::MoveDividaQuitadaCancelada(int lote, const TSelecaoMover &selecao, bool reenvio,
                                                             IControleProgresso *progresso)
{
    TResultadoMover resultado;
    if (!selecao.Alguma())
        return resultado;
    const QString status = selecao.Status();
    TTransacao unidade(AliasPadrao);
    const QList<TExecucaoMovida> execucoes = mover_Selecionar(lote, status);
    // Checked before CriaNovoLote, so that a selection without debts leaves no empty batch behind.
    if (execucoes.isEmpty())
        return resultado;
    const int novoLote = CriaNovoLote(lote);

    TExecucaoLote execucao(AliasPadrao, progresso);
    // One refusal is enough to abandon the move, so the remaining executions are not tried and the
    // first entry of Recusas is the reason to show.
    execucao.PararNaPrimeiraRecusa(true);
    execucao.Executar(
        int(execucoes.size()), QStringLiteral("Removendo dívidas do lote"),
        [&](int i) { return QStringLiteral("Execução %1").arg(execucoes.at(i).Execucao); },
        [&](int i) { mover_Execucao(lote, novoLote, status, execucoes.at(i)); });
    if (!execucao.Recusas().isEmpty())
        throw EKoltErro(execucao.Recusas().first().Motivo);

    // Without reenvio, both batches give up their protocols and get new ones. With it, the old
    // batch keeps its numbers, and in the new batch only executions already negative, such as
    // fresh clones, are renumbered; those moved whole keep theirs.
    if (!reenvio) {
        NegativaProtocoloForum(lote);
        NegativaProtocoloForum(novoLote);
        RenumeraProtocoloForum(lote);
    }
    RenumeraProtocoloForum(novoLote);
    unidade.Confirmar();
    resultado.NovoLote = novoLote;
    resultado.Mensagem = QStringLiteral("Dividas com status de ") + selecao.Texto()
                         + QStringLiteral(" foram movidas para o lote nº ") + QString::number(novoLote);
    return resultado;
}

// Copies the original's row, opening and closing data and status included, under a new number and
// the description "REMOVIDO DO LOTE n". A further column to carry over has to be added to both the
// insert list and the select list.
int TMoveDividasLote::CriaNovoLote(int loteOriginal)
{
    const int novo = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("ZEQ_LOTE"), QStringLiteral("ID_LOTE"),
                                               QString());
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, TIPO_LOTE, DT_ABERTURA, USUARIO_ABERTURA, "
                               "DT_ENCERRAMENTO, STATUS, DESCRICAO, OBS, TIPO_EXECUCAO) "
                               "select :NOVO, MODULO, TIPO_LOTE, DT_ABERTURA, USUARIO_ABERTURA, DT_ENCERRAMENTO, "
                               "STATUS, :DESCRICAO, OBS, TIPO_EXECUCAO from ZEQ_LOTE where ID_LOTE = :LOTE"),
                {{QStringLiteral("NOVO"), novo},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("REMOVIDO DO LOTE %1").arg(loteOriginal)},
                 {QStringLiteral("LOTE"), loteOriginal}});
    return novo;
}

// True only when some, but not all, of the execution's debts are to move. With 5 debts, 2 selected
// gives true, while 5 or 0 gives false. The total counts every debt of the execution whatever its
// batch or status, so one lying outside this batch also forces a split.
bool TMoveDividasLote::ChecaTransfereExecucao(int lote, int execucao, const QString &status)
{
    const int selecionadas = ValorUnicoSQL(AliasPadrao,
                                           QStringLiteral("select count(1) from ZEQ_LOTE_INSCRICOES a "
                                                          "join KOLT_LDIVIDA b on (b.D000 = a.ID_DIVIDA) "
                                                          "where a.ID_LOTE = :LOTE and b.ID_EXECUCAO = :E "
                                                          "and b.D029 in (%1)")
                                               .arg(status),
                                           {{QStringLiteral("LOTE"), lote}, {QStringLiteral("E"), execucao}})
                                 .toInt();
    if (selecionadas == 0)
        return false;
    const int todas = ValorUnicoSQL(AliasPadrao,
                                    QStringLiteral("select count(1) from KOLT_LDIVIDA where ID_EXECUCAO = :E"),
                                    {{QStringLiteral("E"), execucao}})
                          .toInt();
    return selecionadas != todas;
}

// The clone becomes its own ID_MESTRE with PR_SUBEXECUCAO 0. Its protocol is copied with the sign
// turned, so a positive number arrives already marked for RenumeraProtocoloForum. The filed values
// are copied whole, and RecalculaExecucao depends on that: a component starting at 0 would stay 0.
int TMoveDividasLote::ClonarExecucao(int execucao)
{
    const int copia = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"),
                                                QStringLiteral("ID_EXECUCAO"), QString());
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, ID_PROCURADOR, FORMA_INSCRICAO, ID_LOTE, "
                               "DT_ENVIO_FORUM, VL_AJUIZADO, VL_AJUIZADO_MULTA, VL_AJUIZADO_JUROS, "
                               "VL_AJUIZADO_CORRECAO, DT_ATUALIZACAO_CALCULO, SEQUENCIA, SEQUENCIA_ANO, STATUS, "
                               "GARE_PAGO, HONORARIO_PAGO, LC_AJUIZAMENTO, PT_FORUM, PT_FORUM_ANO, ID_MESTRE, "
                               "PR_SUBEXECUCAO) "
                               "select :COPIA, ID_PROCURADOR, FORMA_INSCRICAO, ID_LOTE, DT_ENVIO_FORUM, VL_AJUIZADO, "
                               "VL_AJUIZADO_MULTA, VL_AJUIZADO_JUROS, VL_AJUIZADO_CORRECAO, DT_ATUALIZACAO_CALCULO, "
                               "SEQUENCIA, SEQUENCIA_ANO, STATUS, GARE_PAGO, HONORARIO_PAGO, LC_AJUIZAMENTO, "
                               "PT_FORUM * -1, PT_FORUM_ANO * -1, :COPIA, 0 from KOLT_EXECUCAO "
                               "where ID_EXECUCAO = :E"),
                {{QStringLiteral("COPIA"), copia}, {QStringLiteral("E"), execucao}});
    return copia;
}

void TMoveDividasLote::TransfereDividaExecucao(int divida, int execucao)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = :E where D000 = :D"),
                {{QStringLiteral("E"), execucao}, {QStringLiteral("D"), divida}});
}

// Rebuilds the filed values of an execution from the debts that point to it now, so the debts must
// be transferred first. An execution that does not exist is passed over.
void TMoveDividasLote::RecalculaExecucao(int execucao)
{
    TConsulta atual(AliasPadrao);
    atual.Preparar(QStringLiteral("select VL_AJUIZADO, VL_AJUIZADO_MULTA, VL_AJUIZADO_JUROS, VL_AJUIZADO_CORRECAO, "
                                  "DT_ATUALIZACAO_CALCULO from KOLT_EXECUCAO where ID_EXECUCAO = :E"));
    atual.Vincular(QStringLiteral("E"), execucao);
    atual.Executar();
    if (!atual.Proximo())
        return;
    TConsulta dividas(AliasPadrao);
    // Additions and discounts are summed in subqueries, so a debt with several entries still gives
    // one row. Only entries with ESTORNO 'N', dated up to the execution's calculation date, count.
    // TIPO_LANCAMENTO 0 adds and any other kind subtracts.
    dividas.Preparar(QStringLiteral(
        "select coalesce(d.D049, 0), coalesce(d.D050, 0), coalesce(d.D051, 0), coalesce(d.D052, 0), "
        "coalesce(d.D068, 0), "
        "(select coalesce(sum(case when a.TIPO_LANCAMENTO = 0 then coalesce(a.VALOR, 0) "
        "else -coalesce(a.VALOR, 0) end), 0) from KOLT_DETALHE_ADITAMENTOS a where a.REF_LDIVIDA = d.D000 "
        "and a.DT_LANCAMENTO <= :C and a.ESTORNO = 'N'), "
        "(select coalesce(sum(coalesce(x.VALOR, 0)), 0) from KOLT_DETALHE_DESCONTO x where x.REF_LDIVIDA = d.D000 "
        "and x.DT_LANCAMENTO <= :C and x.ESTORNO = 'N'), "
        "(select coalesce(sum(coalesce(x.PORCENTAGEM, 0)), 0) from KOLT_DETALHE_DESCONTO x "
        "where x.REF_LDIVIDA = d.D000 and x.DT_LANCAMENTO <= :C and x.ESTORNO = 'N') "
        "from KOLT_LDIVIDA d where d.ID_EXECUCAO = :E"));
    dividas.Vincular(QStringLiteral("C"), atual.Valor(4));
    dividas.Vincular(QStringLiteral("E"), execucao);
    dividas.Executar();
    double valor = 0, multa = 0, juros = 0, correcao = 0;
    while (dividas.Proximo()) {
        // D052 is the share taken off every amount of the debt: 0.25 leaves 75% of the fine, the
        // interest and the rest.
        const double fracao = dividas.Valor(3).toDouble();
        const double m = dividas.Valor(0).toDouble();
        const double j = dividas.Valor(1).toDouble();
        const double c = dividas.Valor(2).toDouble();
        multa += m * (1 - fracao);
        juros += j * (1 - fracao);
        correcao += c * (1 - fracao);
        // For example, 100 + 10 + 5 + 5 with additions of 20 and discounts of 40 makes 100; a 10%
        // discount leaves 90 and a D052 of 0.5 leaves 45. Discounts lower this total only, so the
        // separate fine is still 10 * 0.5 = 5.
        valor += (dividas.Valor(4).toDouble() + m + j + c + dividas.Valor(5).toDouble() - dividas.Valor(6).toDouble())
                 * (1 - dividas.Valor(7).toDouble() / 100) * (1 - fracao);
    }
    const double novoValor = mover_Novo(atual.Valor(0), valor);
    const double novaMulta = mover_Novo(atual.Valor(1), multa);
    const double novosJuros = mover_Novo(atual.Valor(2), juros);
    const double novaCorrecao = mover_Novo(atual.Valor(3), correcao);
    // When nothing positive comes out, the row is left as it was instead of being overwritten with
    // zeros.
    if (novoValor + novaMulta + novosJuros + novaCorrecao <= 0)
        return;
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set VL_AJUIZADO = :V, VL_AJUIZADO_MULTA = :M, "
                               "VL_AJUIZADO_JUROS = :J, VL_AJUIZADO_CORRECAO = :C where ID_EXECUCAO = :E"),
                {{QStringLiteral("V"), novoValor},
                 {QStringLiteral("M"), novaMulta},
                 {QStringLiteral("J"), novosJuros},
                 {QStringLiteral("C"), novaCorrecao},
                 {QStringLiteral("E"), execucao}});
}

// Marks the batch's protocols for renumbering by turning them negative. The "> 0" condition
// matters: clones are already negative and would otherwise be turned back to positive and missed.
// Null and 0 stay as they are, so executions without a protocol do not gain one.
void TMoveDividasLote::NegativaProtocoloForum(int lote)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set PT_FORUM = PT_FORUM * -1 where ID_LOTE = :LOTE "
                               "and PT_FORUM > 0"),
                {{QStringLiteral("LOTE"), lote}});
}

// Gives new numbers to the executions marked negative and writes the year along with them, which
// also replaces the negated year of a clone. Ids come in descending order and numbers go down with
// them, so number order follows id order: with a highest protocol of 100 and three executions, the
// largest id gets 103 and the smallest 101.
void TMoveDividasLote::RenumeraProtocoloForum(int lote)
{
    const QList<int> execucoes = InteirosSQL(AliasPadrao,
                                             QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO where ID_LOTE = :LOTE "
                                                            "and PT_FORUM < 0 order by ID_EXECUCAO desc"),
                                             {{QStringLiteral("LOTE"), lote}});
    // With nothing marked, the generator is not even created.
    if (execucoes.isEmpty())
        return;
    const int quantidade = int(execucoes.size());
    const TGeradorProtocoloForum gerador(AliasPadrao, quantidade, Info.Data.year());
    TExecucaoLote renumeracao(AliasPadrao, nullptr);
    renumeracao.PararNaPrimeiraRecusa(true);
    renumeracao.ConfirmarACada(500);
    renumeracao.Executar(
        quantidade, QStringLiteral("Renumerando os protocolos do fórum"),
        [&](int i) { return QStringLiteral("Execução %1").arg(execucoes.at(i)); },
        [&](int i) {
            // The generator's i-th number, going down from the highest.
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_EXECUCAO set PT_FORUM = :PT, PT_FORUM_ANO = :ANO "
                                       "where ID_EXECUCAO = :E"),
                        {{QStringLiteral("PT"), gerador.MaiorProtocolo() + quantidade - i},
                         {QStringLiteral("ANO"), gerador.Ano()},
                         {QStringLiteral("E"), execucoes.at(i)}});
        });
    // Turns a refused update into an exception, so the caller does not reach Confirmar with only
    // part of the batch renumbered.
    if (!renumeracao.Recusas().isEmpty())
        throw EKoltErro(renumeracao.Recusas().first().Motivo);
}
