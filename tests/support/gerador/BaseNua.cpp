/*
 * Reads and updates the debts with plain QSqlQuery calls, as a yardstick for the program's own
 * batches. The read walks a join of debts and details and totals it in memory. The update is split
 * in two: one function computes the new values by column, and the other only binds and writes
 * them, so that the writing can be timed alone. Failures surface as EBancoDados carrying the SQL
 * and the driver's text.
 */
#include "BaseNua.h"

#include "Excecoes.h"
#include "FuncoesMatematicas.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

[[noreturn]] void bn_Falhar(const QSqlQuery &consulta, const QString &sql)
{
    throw EBancoDados(EBancoDados::TTipo::Outro, QStringLiteral("A consulta de referência falhou."), sql,
                      consulta.lastError().text());
}

void bn_Executar(QSqlQuery &consulta, const QString &sql)
{
    // Qt takes the forward-only mode into account when the query runs, so it has to be set before
    // exec.
    consulta.setForwardOnly(true);
    if (!consulta.prepare(sql) || !consulta.exec())
        bn_Falhar(consulta, sql);
}

} // namespace

TLeituraNua LerDividasNuas(const QString &conexao)
{
    const QString sql = QStringLiteral(
        "select D.D000, D.D001, D.D004, D.D009, D.D010, D.D011, D.D012, D.D016, D.D019, D.D020, D.D025, D.D029, "
        "D.D034, D.D035, D.D036, D.D038, D.ID_EXECUCAO, T.REF_PARCELA, T.PARCELA, T.VENCIMENTO, T.VALOR_IMPOSTO, "
        "T.VALOR_TAXA, T.SALDO_ADITADO, T.STATUS "
        "from KOLT_LDIVIDA D join KOLT_DETALHE T on T.REF_LDIVIDA = D.D000 "
        "order by D.D000, T.REF_PARCELA");
    QSqlQuery consulta(QSqlDatabase::database(conexao, false));
    bn_Executar(consulta, sql);
    TLeituraNua leitura;
    // The join repeats a debt on each of its detail rows, so the debt's own figures are taken only
    // when D000 changes. This relies on the order by: a debt with three details adds 3 to
    // Detalhes, 1 to Dividas and its D009 once. A debt without details does not appear in the
    // join.
    qint64 anterior = -1;
    while (consulta.next()) {
        ++leitura.Detalhes;
        const qint64 divida = consulta.value(0).toLongLong();
        if (divida != anterior) {
            ++leitura.Dividas;
            leitura.Total += consulta.value(3).toDouble();
            anterior = divida;
        }
        if (consulta.value(23).toInt() == 0)
            leitura.TotalDetalhes += consulta.value(20).toDouble() + consulta.value(21).toDouble();
    }
    // next() returns false both at the end of the rows and on a fetch error; only lastError tells
    // them apart.
    if (consulta.lastError().isValid())
        bn_Falhar(consulta, sql);
    return leitura;
}

TAtualizacaoNua PrepararAtualizacaoNua(const QString &conexao)
{
    const QString sql = QStringLiteral("select D000, D009 from KOLT_LDIVIDA order by D000");
    QSqlQuery consulta(QSqlDatabase::database(conexao, false));
    bn_Executar(consulta, sql);
    TAtualizacaoNua atualizacao;
    atualizacao.Colunas = QList<QVariantList>(6);
    const QDateTime agora = QDateTime::currentDateTime();
    while (consulta.next()) {
        const double valor = consulta.value(1).toDouble();
        // Each part is rounded to cents before the sum, so the total equals its stored parts:
        // 33.33 gives 0.67, 1.67 and 1.00, hence 36.67.
        const double multa = RoundDec(valor * 0.02, 2);
        const double juros = RoundDec(valor * 0.05, 2);
        const double correcao = RoundDec(valor * 0.03, 2);
        // The order must match the placeholders of the update in AtualizarDividasNuas, with the
        // key last.
        const QVariantList linha{RoundDec(valor + multa + juros + correcao, 2), agora, multa, juros, correcao,
                                 consulta.value(0)};
        for (int i = 0; i < linha.size(); ++i)
            atualizacao.Colunas[i].append(linha.at(i));
    }
    return atualizacao;
}

void AtualizarDividasNuas(const QString &conexao, const TAtualizacaoNua &atualizacao)
{
    const QString sql =
        QStringLiteral("update KOLT_LDIVIDA set D010 = ?, D025 = ?, D034 = ?, D035 = ?, D036 = ? where D000 = ?");
    QSqlDatabase db = QSqlDatabase::database(conexao, false);
    if (!db.transaction())
        throw EBancoDados(EBancoDados::TTipo::Outro, QStringLiteral("Não foi possível abrir a transação."), sql,
                          db.lastError().text());
    QSqlQuery consulta(db);
    if (!consulta.prepare(sql)) {
        db.rollback();
        bn_Falhar(consulta, sql);
    }
    // Each placeholder receives a whole column; execBatch then runs the update once per position
    // in the lists, which must be equally long.
    for (int i = 0; i < atualizacao.Colunas.size(); ++i)
        consulta.bindValue(i, atualizacao.Colunas.at(i));
    if (!consulta.execBatch()) {
        // The text is copied before the rollback, so that nothing done to the connection
        // afterwards can replace it.
        const QString texto = consulta.lastError().text();
        db.rollback();
        throw EBancoDados(EBancoDados::TTipo::Outro, QStringLiteral("A atualização de referência falhou."), sql,
                          texto);
    }
    consulta.finish();
    if (!db.commit())
        throw EBancoDados(EBancoDados::TTipo::Outro, QStringLiteral("Não foi possível confirmar a transação."), sql,
                          db.lastError().text());
}
