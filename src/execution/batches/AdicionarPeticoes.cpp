/*
 * Turns a dialog's choices into one SELECT over executions and writes a petition row for each
 * process selected. The condition helpers return pieces of SQL that begin with " and " and hand
 * the typed values to a shared TCondicaoPeticao; Selecionar joins the pieces, prepares the
 * statement and only then binds the collected values by name. Parameter names must therefore stay
 * distinct within the statement. The resulting list goes to Inserir, which checks the lot and then
 * inserts through TExecucaoLote.
 */
#include "AdicionarPeticoes.h"

#include "Banco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDB.h"

#include <QDateTime>
#include <QVariant>

namespace adicionar_peticoes {

// A text column compared with a typed text; integer columns are compared
// as their text, so a typed text that is no number simply matches nothing.
QString CondicaoNumero(TCondicaoPeticao &c, const QString &coluna, const QString &nome, const QString &texto,
                       TCondicaoNumeroPeticao condicao)
{
    // With ComecaCom a typed 12 becomes the pattern 12%; the escape clause goes with EscaparLike,
    // so that a typed % is matched as a character. By SQL's rules a null column meets none of the
    // four conditions.
    switch (condicao) {
    case TCondicaoNumeroPeticao::Igual:
        return QStringLiteral(" and (%1 = %2)").arg(coluna, c.Valor(nome, texto));
    case TCondicaoNumeroPeticao::Diferente:
        return QStringLiteral(" and (%1 <> %2)").arg(coluna, c.Valor(nome, texto));
    case TCondicaoNumeroPeticao::ComecaCom:
        return QStringLiteral(" and (%1 like %2 escape '\\')").arg(coluna, c.Valor(nome, EscaparLike(texto) + u'%'));
    case TCondicaoNumeroPeticao::NaoComecaCom:
        break;
    }
    return QStringLiteral(" and (%1 not like %2 escape '\\')").arg(coluna, c.Valor(nome, EscaparLike(texto) + u'%'));
}

// Twelve characters hold a 32-bit integer with its sign (at most 11).
QString ComoTexto(const QString &coluna)
{
    return QStringLiteral("cast(%1 as varchar(12))").arg(coluna);
}

// Both halves take the same condition: 12/20 with ComecaCom asks for a number like 12% and a year
// like 20%. An empty half adds nothing. The prefix keeps the parameter names apart, since process
// and protocol meet in the same statement.
QString CondicoesNumeroAno(TCondicaoPeticao &c, const QString &prefixo, const QString &numero, const QString &ano,
                           const QString &texto, TCondicaoNumeroPeticao condicao)
{
    const TNumeroAno partes = TNumeroAno::Separar(texto);
    QString sql;
    if (!partes.Numero.isEmpty())
        sql += CondicaoNumero(c, numero, prefixo + QStringLiteral("_NUMERO"), partes.Numero, condicao);
    if (!partes.Ano.isEmpty())
        sql += CondicaoNumero(c, ComoTexto(ano), prefixo + QStringLiteral("_ANO"), partes.Ano, condicao);
    return sql;
}

QString CondicaoData(TCondicaoPeticao &c, const QDate &data, TCondicaoDataPeticao condicao)
{
    const QString coluna = QStringLiteral("E.DT_ENVIO_FORUM");
    const QString dia = c.Valor(QStringLiteral("DATA"), QDateTime(data, QTime(0, 0)));
    switch (condicao) {
    case TCondicaoDataPeticao::Igual:
    case TCondicaoDataPeticao::Diferente: {
        // A day is the half-open range from its midnight to the next, so 10 March is >= 10 March
        // 00:00 and < 11 March 00:00. Equality with midnight would miss rows that carry a time of
        // day.
        const QString dentro = QStringLiteral("%1 >= %2 and %1 < %3")
                                   .arg(coluna, dia,
                                        c.Valor(QStringLiteral("DATA_SEGUINTE"), QDateTime(data.addDays(1), QTime(0, 0))));
        return condicao == TCondicaoDataPeticao::Igual ? QStringLiteral(" and (%1)").arg(dentro)
                                                       : QStringLiteral(" and (not (%1))").arg(dentro);
    }
    case TCondicaoDataPeticao::Maior:
        return QStringLiteral(" and (%1 > %2)").arg(coluna, dia);
    case TCondicaoDataPeticao::MaiorIgual:
        return QStringLiteral(" and (%1 >= %2)").arg(coluna, dia);
    case TCondicaoDataPeticao::Menor:
        return QStringLiteral(" and (%1 < %2)").arg(coluna, dia);
    case TCondicaoDataPeticao::MenorIgual:
        break;
    }
    return QStringLiteral(" and (%1 <= %2)").arg(coluna, dia);
}

} // namespace adicionar_peticoes

using namespace adicionar_peticoes;

// "/2020" gives an empty number and the year 2020; "15" gives the number 15 and an empty year.
TNumeroAno TNumeroAno::Separar(const QString &texto)
{
    const QString t = texto.trimmed();
    const qsizetype barra = t.indexOf(u'/');
    if (barra < 0)
        return {t, QString()};
    return {t.left(barra), t.mid(barra + 1, 4)};
}

// The dots must go before the comma becomes one, or the decimal point would be removed too:
// 1.234,56 turns into 1234,56 and then 1234.56. A typed dot is never decimal, so 10.50 reads as
// 1050.
double ValorDigitadoPeticao(const QString &texto)
{
    QString t = texto.trimmed();
    t.remove(u'.');
    t.replace(u',', u'.');
    bool ok = false;
    const double valor = t.toDouble(&ok);
    return ok ? valor : 0;
}

QStringList TAdicionarPeticoes::Modulos()
{
    return {QStringLiteral("TODOS"), QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("BLQ"),
            QStringLiteral("DAV"),   QStringLiteral("ZOC"),  QStringLiteral("WEXL")};
}

// Same order as the enumerators of TCondicaoNumeroPeticao; a new condition needs the same place in
// both.
QStringList TAdicionarPeticoes::CondicoesNumero()
{
    return {QStringLiteral("IGUAL"), QStringLiteral("DIFERENTE"), QStringLiteral("COMEÇA COM"),
            QStringLiteral("NÃO COMEÇA COM")};
}

QStringList TAdicionarPeticoes::CondicoesData()
{
    return {QStringLiteral("IGUAL"), QStringLiteral("DIFERENTE"), QStringLiteral("MAIOR"),
            QStringLiteral("MAIOR IGUAL"), QStringLiteral("MENOR"), QStringLiteral("MENOR IGUAL")};
}

// Tied to the outer alias A, so it fits only a statement that names KOLT_LDIVIDA A. The descending
// order with the one-row limit picks the highest Ref_Acordo. Agreements without a carnê drop out
// despite the left join, because null < 5 is not true.
QString TAdicionarPeticoes::ExpressaoLoteCancelamento(const TDialeto &dialeto)
{
    return QStringLiteral("(Select C.ID_Lote_Cancelamento from KOLT_Acordos_Historico H Left Join KOLT_Carnes C on "
                          "(C.Referencial = H.Ref_Acordo) Where H.Ref_Divida = A.D000 and C.Tipo_Carne < 5 "
                          "Order By Ref_Acordo Desc%1)")
        .arg(dialeto.LimitaLinhas(1));
}

QList<TPeticao> TAdicionarPeticoes::Selecionar(int lote, const TFiltroPeticoes &filtro)
{
    TCondicaoPeticao c;
    // The multi-argument arg fills both places in one pass, so a "%2" inside the composed
    // condition is left alone. A blank condition becomes 0=-1 and selects nothing. The left join
    // keeps executions without debts as long as no condition on A excludes them.
    QString sql = QStringLiteral(
                      "select E.ID_EXECUCAO, trim(E.PR_EXECUCAO) || '/' || cast(E.PR_EXECUCAO_ANO as varchar(6)) "
                      "as PROCESSO\nfrom KOLT_EXECUCAO E\n"
                      "left join KOLT_LDIVIDA A on (A.ID_EXECUCAO = E.ID_EXECUCAO)\n"
                      "where (%1)\n"
                      " and not exists (select 1 from KOLT_PETICAO P where P.ID_EXECUCAO = E.ID_EXECUCAO"
                      " and P.ID_PETICAO_LOTE = %2)")
                      .arg(filtro.FiltroDivida.trimmed().isEmpty() ? QStringLiteral("0=-1") : filtro.FiltroDivida,
                           c.Valor(QStringLiteral("LOTE"), lote));
    if (filtro.Modulo != QStringLiteral("TODOS"))
        sql += QStringLiteral(" and (A.D001 = %1)").arg(c.Valor(QStringLiteral("MODULO"), filtro.Modulo));
    // The sum covers all debts of the execution, whichever of them pass the debt filter. Without
    // debts it is null, and either limit then excludes the process.
    const QString atualizado =
        QStringLiteral("(select sum(LD.D010) from KOLT_LDIVIDA LD where LD.ID_EXECUCAO = E.ID_EXECUCAO)");
    if (filtro.Minimo >= 1 && filtro.Maximo >= 1)
        sql += QStringLiteral(" and (%1 between %2 and %3)")
                   .arg(atualizado, c.Valor(QStringLiteral("MINIMO"), filtro.Minimo),
                        c.Valor(QStringLiteral("MAXIMO"), filtro.Maximo));
    else if (filtro.Minimo > 0)
        sql += QStringLiteral(" and (%1 >= %2)").arg(atualizado, c.Valor(QStringLiteral("MINIMO"), filtro.Minimo));
    else if (filtro.Maximo > 0)
        sql += QStringLiteral(" and (%1 <= %2)").arg(atualizado, c.Valor(QStringLiteral("MAXIMO"), filtro.Maximo));
    sql += QStringLiteral(" and (E.STATUS = %1)").arg(c.Valor(QStringLiteral("STATUS"), filtro.StatusProcesso));
    if (filtro.DataEnvio.isValid())
        sql += CondicaoData(c, filtro.DataEnvio, filtro.CondicaoData);
    sql += CondicoesNumeroAno(c, QStringLiteral("PROCESSO"), QStringLiteral("E.PR_EXECUCAO"),
                              QStringLiteral("E.PR_EXECUCAO_ANO"), filtro.Processo, filtro.CondicaoProcesso);
    sql += CondicoesNumeroAno(c, QStringLiteral("PROTOCOLO"), ComoTexto(QStringLiteral("E.PT_FORUM")),
                              QStringLiteral("E.PT_FORUM_ANO"), filtro.Protocolo, filtro.CondicaoProtocolo);
    // Finds the execution that is its own ID_MESTRE by exact number and takes the executions that
    // point to it, itself included. A year typed without a number is ignored.
    const TNumeroAno mestre = TNumeroAno::Separar(filtro.Mestre);
    if (!mestre.Numero.isEmpty()) {
        sql += QStringLiteral(" and (E.ID_MESTRE in (select GE.ID_EXECUCAO from KOLT_EXECUCAO GE "
                              "where GE.ID_MESTRE = GE.ID_EXECUCAO and GE.PR_EXECUCAO = %1")
                   .arg(c.Valor(QStringLiteral("MESTRE_NUMERO"), mestre.Numero));
        if (!mestre.Ano.isEmpty())
            sql += QStringLiteral(" and %1 = %2")
                       .arg(ComoTexto(QStringLiteral("GE.PR_EXECUCAO_ANO")),
                            c.Valor(QStringLiteral("MESTRE_ANO"), mestre.Ano));
        sql += QStringLiteral("))");
    }
    // An execution joined to three debts gives three rows; the grouping folds them into one, so
    // the limit counts processes. Ordering before the limit makes it keep the lowest keys.
    sql += QStringLiteral("\ngroup by E.ID_EXECUCAO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO\norder by E.ID_EXECUCAO");
    if (filtro.Limite > 0)
        sql += QStringLiteral(" $$rows(%1)$$").arg(filtro.Limite);

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (const auto &valor : c.Valores)
        consulta.Vincular(valor.first, valor.second);
    consulta.Executar();
    QList<TPeticao> processos;
    while (consulta.Proximo())
        processos.append({0, consulta.Valor(0).toInt(), 0, consulta.Valor(1).toString()});
    return processos;
}

TResultadoLote TAdicionarPeticoes::Inserir(int lote, const QList<TPeticao> &processos, IControleProgresso *progresso)
{
    // Tested before the first key is drawn, so a lot that is not active gets no petition at all.
    if (TLotesPeticao::Ler(lote).Status != int(TStatusLotePeticao::Ativo))
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("O lote %1 não está ativo.").arg(lote));
    TExecucaoLote execucao(AliasPadrao, progresso);
    // Each petition stays an item of its own (a refused one is undone
    // alone); they are confirmed in chunks, the key's lock taken once per
    // chunk.
    execucao.ConfirmarACada(TAdicionarPeticoes::ItensPorConfirmacao);
    execucao.JuntarUnidadesDosItens(true);
    return execucao.Executar(
        int(processos.size()), QStringLiteral("Adicionando Processos"),
        [&](int i) { return QStringLiteral("Adicionando o Processo %1").arg(processos[i].Processo); },
        [&](int i) {
            // The key is drawn inside the item, on the connection that inserts, so a stopped run
            // draws none for the processes it did not reach.
            const int peticao = ProximoNumeroTravado(AliasPadrao, QStringLiteral("KOLT_PETICAO"),
                                                     QStringLiteral("ID_PETICAO"), false, QString());
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_PETICAO (ID_PETICAO, ID_PETICAO_LOTE, ID_EXECUCAO) "
                                       "values (:PETICAO, :LOTE, :EXECUCAO)"),
                        {{QStringLiteral("PETICAO"), peticao},
                         {QStringLiteral("LOTE"), lote},
                         {QStringLiteral("EXECUCAO"), processos[i].Execucao}});
        });
}
