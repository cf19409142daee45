/*
 * Counts lots, filings, subpoenas and reminders for a status panel, sums the values behind its
 * four charts and lays the charts out for printing. The counters come from a table of sources with
 * their conditions, which is turned into one SELECT and then into a procedure; LerContadores binds
 * the attorney and the day and stores column n as counter n. The charts go the same way, with a
 * class number in each row that is the index of a series. The counter numbers tie the parts
 * together: LinhasMenu, SubLinhas, SomaNoGrupo and Abertura use the same ids, so a number changed
 * in one place must change in the others.
 */
#include "PainelSituacional.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "ExportaGrade.h"
#include "FuncoesMatematicas.h"
#include "Info.h"

#include <QDateTime>
#include <QTime>

namespace painelsituacional {

// A counter of one source: its number and the condition a row of the
// source meets to count in it.
struct TContador
{
    // Becomes the column name C<number>, so it must be unique across the sources, not just within
    // its own.
    int Numero;
    // An SQL condition over the aliases of the source. It passes through QString::arg, so it must
    // hold no percent sign followed by a digit.
    QString Condicao;
};

// One source of rows (a table with its joins and the rows it keeps) and
// the counters summed over it.
struct TFonte
{
    // Starts at "from" and already contains its "where". The sources that take the attorney filter
    // name the table holding ID_PROCURADOR as G, because the filter is written for that alias.
    QString Origem;
    QList<TContador> Contadores;
    // When set, a counter counts the distinct values of this column among
    // its rows instead of the rows.
    QString Distinto = QString();
};

// The attorney input: a negative value keeps every row.
const char *const filtroProcurador = "({PROCURADOR} < 0 or G.ID_PROCURADOR = {PROCURADOR})";

// A pending event of an active type for the process of the filing G.
QString EventoPendente(const QString &tipos)
{
    // The argument is the end of the comparison with its operator, such as "= 10" or "between 1
    // and 8". Because this is an "exists", a process with several matching events still counts
    // once in a counter, and it may count in several counters when its events are of different
    // types.
    return QStringLiteral("exists (select 1 from KOLT_EVENTOS V join KOLT_EVENTOS_TIPOS T on T.ID_EVENTO_TIPO = "
                          "V.TP_EVENTO where V.ID_EXECUCAO = G.ID_EXECUCAO and V.ST_EVENTO = 1 "
                          "and T.ST_EVENTO_TIPO = 1 and V.TP_EVENTO %1)")
        .arg(tipos);
}

// A process waits for an answer to the court: no event pending or
// disregarded of an active type, and its latest intermediate petition L
// (among all of its petitions) is missing while a subpoena is not archived,
// or is an answer not sent whose subpoena is not archived, or is another
// petition not sent.
const char *const semResposta =
    "E.STATUS = 0 "
    "and not exists (select 1 from KOLT_EVENTOS V join KOLT_EVENTOS_TIPOS T on T.ID_EVENTO_TIPO = V.TP_EVENTO "
    "  where V.ID_EXECUCAO = G.ID_EXECUCAO and V.ST_EVENTO in (1, 2) and T.ST_EVENTO_TIPO = 1) "
    "and ((L.ID_PETICIONAMENTO is null and exists (select 1 from KOLT_INTIMACAO I "
    "       where I.ID_EXECUCAO = G.ID_EXECUCAO and coalesce(I.ST_INTIMACAO, 0) <> 2)) "
    "  or (L.RASCUNHO = 2 and coalesce(L.ST_ENVIO, 0) <> 1 and exists (select 1 from KOLT_INTIMACAO I "
    "       where I.ID_PETICIONAMENTO = L.ID_PETICIONAMENTO and coalesce(I.ST_INTIMACAO, 0) <> 2)) "
    "  or (L.ID_PETICIONAMENTO is not null and coalesce(L.RASCUNHO, 0) <> 2 and coalesce(L.ST_ENVIO, 0) <> 1))";

// The latest intermediate petition L of the process of the filing G: the
// greatest protocol date among all of the process's petitions, then the
// greatest id.
const char *const ultimaIntermediaria =
    "left join KOLT_PETICIONAMENTO L on L.ID_PETICIONAMENTO = (select X.ID_PETICIONAMENTO "
    "  from KOLT_PETICIONAMENTO X where X.ID_EXECUCAO = G.ID_EXECUCAO and X.ST_PETICIONAMENTO in (1, 2) "
    "  order by X.DT_HR_PROTOCOLO desc nulls last, X.ID_PETICIONAMENTO desc $$rows(1)$$) ";

// The subpoena's deadline, against the day: in time (more than 3 days
// left), due soon (0 to 3) or overdue.
const char *const prazoIntimacao = "$$dateadd(day, coalesce(G.DIAS_PRAZO, 0), G.DT_INTIMACAO)$$";

// The three classes do not overlap. With the day 10/06, class 0 is due from 14/06 on, class 1 from
// 10/06 to the end of 13/06, and class 2 before 10/06. The limit is written as "before the fourth
// day" rather than "up to the third", so a due date with a time of day on 13/06 still falls in
// class 1. A subpoena without an acknowledgment date meets none of the three, since comparing with
// null is not true.
QString CondicaoPrazo(int classe)
{
    const QString prazo = QLatin1String(prazoIntimacao);
    const QString ciente = QStringLiteral("G.ST_INTIMACAO in (1, 3) and ");
    switch (classe) {
    case 0: return ciente + QStringLiteral("%1 >= $$dateadd(day, 4, {HOJE})$$").arg(prazo);
    case 1: return ciente + QStringLiteral("%1 >= {HOJE} and %1 < $$dateadd(day, 4, {HOJE})$$").arg(prazo);
    default: return ciente + QStringLiteral("%1 < {HOJE}").arg(prazo);
    }
}

// Together the sources must supply every column from C1 to UltimoContador, each once: a missing
// number leaves the outer select with an unknown column, and a repeated one makes it ambiguous.
// Their order inside a source is free, because the outer select picks them by name.
QList<TFonte> Fontes()
{
    // The alias R is the subpoena's answer and is null when there is none. Counter 11 stops
    // counting ten days after the subpoena was made available: one of 01/06 counts up to and
    // including 11/06, and after that it is in none of the counters while its status stays 0.
    TFonte intimacoes{
        QStringLiteral("from KOLT_INTIMACAO G left join KOLT_PETICIONAMENTO R on R.ID_PETICIONAMENTO = G.ID_PETICIONAMENTO "
                       "where G.ID_INTIMACAO > 0 and ") + QLatin1String(filtroProcurador),
        {{27, QStringLiteral("G.ST_INTIMACAO = 2")},
         {11, QStringLiteral("G.ST_INTIMACAO = 0 and $$dateadd(day, 10, G.DT_DISPONIBILIZACAO)$$ >= {HOJE}")}}};
    // 12, 17 and 22 by the deadline; each with its four parts by the send
    // status of the subpoena's answer.
    const QStringList respostas = {QStringLiteral("R.ID_PETICIONAMENTO is null"), QStringLiteral("R.ST_ENVIO = 0"),
                                   QStringLiteral("R.ST_ENVIO = 3"), QStringLiteral("R.ST_ENVIO = 1")};
    // The first number of each block of five, in the class order of CondicaoPrazo. The four
    // numbers after it belong to the answers, so the blocks are 12 to 16, 17 to 21 and 22 to 26.
    const int classes[] = {12, 17, 22};
    for (int c = 0; c < 3; ++c) {
        intimacoes.Contadores.append({classes[c], CondicaoPrazo(c)});
        // For c = 1 and r = 2 this is 17 + 1 + 2 = 20: due soon with an answer of send status 3.
        // An answer with another status, such as 4, counts in 17 alone, so the four parts can add
        // up to less than their class.
        for (int r = 0; r < respostas.size(); ++r)
            intimacoes.Contadores.append({classes[c] + 1 + r, CondicaoPrazo(c) + QStringLiteral(" and ") + respostas.at(r)});
    }

    // The reminder limits, for a reminder dated 01/06 with a term of 10 days and an alarm interval
    // of 3: it is due on 11/06, so it counts in 35 before 08/06, in 36 from 08/06 to 11/06 and in
    // 37 from 12/06. A missing interval counts as 0, which leaves the due day itself as the whole
    // of group 36.
    return {
        {QStringLiteral("from ZEQ_LOTE G where G.ID_LOTE > 0 and G.MODULO = 'KOLT' and G.TIPO_EXECUCAO = '2'"),
         {{1, QStringLiteral("G.STATUS = 0")}, {2, QStringLiteral("G.STATUS = 1")},
          {3, QStringLiteral("G.STATUS = 2")}, {4, QStringLiteral("G.STATUS = 3")}}},
        {QStringLiteral("from KOLT_PETICIONAMENTO G where G.ID_PETICIONAMENTO > 0 and G.ST_PETICIONAMENTO <= 2 and ")
             + QLatin1String(filtroProcurador),
         {{5, QStringLiteral("G.ST_ENVIO = 0 and G.ST_PETICIONAMENTO = 0")},
          {8, QStringLiteral("G.ST_ENVIO = 0 and G.ST_PETICIONAMENTO <> 0")},
          {6, QStringLiteral("G.ST_ENVIO = 1 and G.ST_PETICIONAMENTO = 0")},
          {10, QStringLiteral("G.ST_ENVIO = 1 and G.ST_PETICIONAMENTO <> 0")},
          {7, QStringLiteral("G.ST_ENVIO = 2 and G.ST_PETICIONAMENTO = 0")},
          {38, QStringLiteral("G.ST_ENVIO = 4 and G.ST_PETICIONAMENTO <> 0")},
          {9, QStringLiteral("G.ST_PETICIONAMENTO in (1, 2) and G.ST_ENVIO = 3")}}},
        // The sent initial filings, with their process and its latest
        // intermediate petition.
        {QStringLiteral("from KOLT_PETICIONAMENTO G join KOLT_EXECUCAO E on E.ID_EXECUCAO = G.ID_EXECUCAO ")
             + QLatin1String(ultimaIntermediaria)
             + QStringLiteral("where G.ID_PETICIONAMENTO > 0 and G.ST_PETICIONAMENTO = 0 and G.ST_ENVIO = 1 and ")
             + QLatin1String(filtroProcurador),
         {{28, QLatin1String(semResposta)},
          {29, EventoPendente(QStringLiteral("= 10"))},
          {30, EventoPendente(QStringLiteral("between 1 and 8"))},
          {31, EventoPendente(QStringLiteral("= 9"))},
          {32, EventoPendente(QStringLiteral("= 11"))},
          {33, EventoPendente(QStringLiteral("= 12"))},
          {34, EventoPendente(QStringLiteral(">= 100"))}}},
        intimacoes,
        // The processes with an active reminder, each once in each group its
        // reminders fall into; the attorney is the process's.
        {QStringLiteral("from KOLT_INTIMACAO_PRAZO_DETALHE D join KOLT_INTIMACAO_PRAZO P "
                        "on P.ID_INTIMACAO_PRAZO = D.ID_INTIMACAO_PRAZO join KOLT_EXECUCAO G on G.ID_EXECUCAO = D.ID_EXECUCAO "
                        "where P.ST_ALARME = 1 and ") + QLatin1String(filtroProcurador),
         {{37, QStringLiteral("{HOJE} > $$dateadd(day, P.QT_PRAZO, D.DT_PRAZO)$$")},
          {36, QStringLiteral("{HOJE} <= $$dateadd(day, P.QT_PRAZO, D.DT_PRAZO)$$ and {HOJE} >= "
                              "$$dateadd(day, P.QT_PRAZO - coalesce(P.INTERVALO_ALARME, 0), D.DT_PRAZO)$$")},
          {35, QStringLiteral("{HOJE} < $$dateadd(day, P.QT_PRAZO - coalesce(P.INTERVALO_ALARME, 0), D.DT_PRAZO)$$")}},
         QStringLiteral("G.ID_EXECUCAO")},
    };
}

QString Contagem(const QString &condicao)
{
    // The sum over a source without rows is null, hence the coalesce to 0; the cast gives the
    // column the integer type the procedure declares for its outputs.
    return QStringLiteral("cast(coalesce(sum(case when %1 then 1 else 0 end), 0) as integer)").arg(condicao);
}

// One select of one row: each source summed in a derived table of its own.
QString SelecaoContadores()
{
    // Each derived table is an aggregate without "group by" and so gives exactly one row even when
    // its source is empty. That is what makes the cross join below a single row; a source that
    // could return no row would wipe out the counters of the others.
    QStringList tabelas;
    QStringList colunas;
    int n = 0;
    for (const TFonte &fonte : Fontes()) {
        const QString apelido = QStringLiteral("F%1").arg(++n);
        QStringList somas;
        for (const TContador &c : fonte.Contadores) {
            // With a distinct column, the case without "else" gives null for rows that miss the
            // condition, and count passes over nulls. A process with two overdue reminders thus
            // adds 1 to counter 37, not 2. Count gives 0 for no rows, so it needs no coalesce.
            const QString contagem =
                fonte.Distinto.isEmpty()
                    ? Contagem(c.Condicao)
                    : QStringLiteral("cast(count(distinct case when %1 then %2 end) as integer)").arg(c.Condicao, fonte.Distinto);
            somas << QStringLiteral("%1 as C%2").arg(contagem).arg(c.Numero);
        }
        tabelas << QStringLiteral("(select %1 %2) %3").arg(somas.join(QStringLiteral(", ")), fonte.Origem, apelido);
    }
    // Lists the columns in number order whatever order the sources have, because
    // ProcedimentoContadores declares its outputs and LerContadores reads them in that order.
    for (int i = 1; i <= UltimoContador; ++i)
        colunas << QStringLiteral("C%1").arg(i);
    return QStringLiteral("select %1 from %2").arg(colunas.join(QStringLiteral(", ")),
                                                   tabelas.join(QStringLiteral(" cross join ")));
}

// The day is passed as a timestamp at midnight, so the deadline comparisons turn on whole days and
// give the same result at any hour.
QDateTime Dia(const QDate &hoje)
{
    return QDateTime(hoje, QTime(0, 0));
}

QList<TEntradaProcedimento> Inteiros(const QStringList &nomes)
{
    QList<TEntradaProcedimento> campos;
    for (const QString &nome : nomes)
        campos.append({nome, QStringLiteral("integer")});
    return campos;
}

// A chart's procedure: per class its count and its summed value.
QList<TEntradaProcedimento> SaidasGrafico()
{
    // The order is that of the three columns in each chart's select, which LerGrafico reads by
    // position.
    return {{QStringLiteral("CLASSE"), QStringLiteral("integer")},
            {QStringLiteral("QUANTIDADE"), QStringLiteral("integer")},
            {QStringLiteral("VALOR"), QStringLiteral("double precision")}};
}

// The four charts' procedures: 0 lots, 1 initial filings, 2 intermediate
// petitions, 3 subpoenas; each gives per class its count and summed value.
struct TDefinicaoGrafico
{
    // The name under which the procedure is prepared; each chart has its own.
    QString Nome;
    // These names are what the select writes in braces and what the LerGrafico callers bind, so
    // the three must agree.
    QList<TEntradaProcedimento> Entradas;
    // Gives class, count and value, in that order, grouped by class.
    QString Selecao;
};

// The class a select returns is the position of a series in the matching LerGrafico method.
// Changing the numbers here without reordering the series there would put the figures under the
// wrong titles.
TDefinicaoGrafico DefinicaoGrafico(int grafico)
{
    const TEntradaProcedimento procurador{QStringLiteral("PROCURADOR"), QStringLiteral("integer")};
    switch (grafico) {
    case 0: {
        // The lots counted once each; their debts' values summed apart.
        const QString selecao = QStringLiteral(
            "select G.STATUS, cast(count(*) as integer), "
            " cast(coalesce(sum((select sum(D.D010) from ZEQ_LOTE_INSCRICOES I join KOLT_LDIVIDA D on D.D000 = I.ID_DIVIDA "
            "   where I.ID_LOTE = G.ID_LOTE)), 0) as double precision) "
            "from ZEQ_LOTE G where G.ID_LOTE > 0 and G.MODULO = 'KOLT' and G.TIPO_EXECUCAO = '2' "
            "and G.STATUS between 0 and 3 group by G.STATUS");
        return {QStringLiteral("ufrmPainelSituacional_qryLotes"), {}, selecao};
    }
    case 1: {
        // The send status serves directly as the class: 0 not sent, 1 sent, 2 error. The left join
        // keeps a filing whose process is missing: it is counted, with a value of 0.
        const QString selecao = QStringLiteral(
            "select G.ST_ENVIO, cast(count(*) as integer), cast(coalesce(sum(E.VL_AJUIZADO), 0) as double precision) "
            "from KOLT_PETICIONAMENTO G left join KOLT_EXECUCAO E on E.ID_EXECUCAO = G.ID_EXECUCAO "
            "where G.ID_PETICIONAMENTO > 0 and G.ST_PETICIONAMENTO = 0 and G.ST_ENVIO between 0 and 2 and %1 "
            "group by G.ST_ENVIO").arg(QLatin1String(filtroProcurador));
        return {QStringLiteral("ufrmPainelSituacional_qryProcessos"), {procurador}, selecao};
    }
    case 2: {
        // Send statuses 0, 3 and 1 become classes 0, 1 and 2 to follow the order open, finished,
        // sent. The "where" must list the same three statuses: the "else" would otherwise take
        // another one, such as 4, for sent. The case is repeated in "group by" because the rows
        // are grouped by its result.
        const QString selecao = QStringLiteral(
            "select case G.ST_ENVIO when 0 then 0 when 3 then 1 else 2 end, cast(count(*) as integer), "
            " cast(coalesce(sum(E.VL_AJUIZADO), 0) as double precision) "
            "from KOLT_PETICIONAMENTO G left join KOLT_EXECUCAO E on E.ID_EXECUCAO = G.ID_EXECUCAO "
            "where G.ID_PETICIONAMENTO > 0 and G.ST_PETICIONAMENTO in (1, 2) and G.ST_ENVIO in (0, 1, 3) and %1 "
            "group by case G.ST_ENVIO when 0 then 0 when 3 then 1 else 2 end").arg(QLatin1String(filtroProcurador));
        return {QStringLiteral("ufrmPainelSituacional_qryPeticionamentoIntermediario"), {procurador}, selecao};
    }
    default: {
        // The classes of the counters 11, 12, 17, 22 and 27; -1: none.
        const QString prazo = QLatin1String(prazoIntimacao);
        // The branches are tried in order, so the one for class 2 needs no upper limit: what is
        // due in four days or more was already taken by class 1. A subpoena still awaiting after
        // its ten days, or acknowledged without a date, gets -1 and the outer select drops it.
        const QString classe = QStringLiteral(
            "case when G.ST_INTIMACAO = 2 then 4 "
            " when G.ST_INTIMACAO = 0 and $$dateadd(day, 10, G.DT_DISPONIBILIZACAO)$$ >= {HOJE} then 0 "
            " when G.ST_INTIMACAO in (1, 3) and %1 >= $$dateadd(day, 4, {HOJE})$$ then 1 "
            " when G.ST_INTIMACAO in (1, 3) and %1 >= {HOJE} then 2 "
            " when G.ST_INTIMACAO in (1, 3) and %1 < {HOJE} then 3 else -1 end").arg(prazo);
        // The class is worked out in an inner select so that the outer one can filter and group by
        // it by name, without repeating the long case.
        const QString selecao = QStringLiteral(
            "select X.CLASSE, cast(count(*) as integer), cast(coalesce(sum(X.VALOR), 0) as double precision) from "
            "(select %1 as CLASSE, coalesce(E.VL_AJUIZADO, 0) as VALOR "
            " from KOLT_INTIMACAO G left join KOLT_EXECUCAO E on E.ID_EXECUCAO = G.ID_EXECUCAO "
            " where G.ID_INTIMACAO > 0 and %2) X where X.CLASSE >= 0 group by X.CLASSE")
            .arg(classe, QLatin1String(filtroProcurador));
        return {QStringLiteral("ufrmPainelSituacional_qryIntimacoes"),
                {procurador, {QStringLiteral("HOJE"), QStringLiteral("timestamp")}}, selecao};
    }
    }
}

// Receives the chart with its titled series still at zero and returns it filled. A class without
// rows has no line in the result, so its series stays at zero and still appears in the chart.
TPainelSituacional::TGrafico LerGrafico(int numero, const TValoresSQL &valores, TPainelSituacional::TGrafico grafico)
{
    TConsulta consulta(AliasPadrao);
    PrepararProcedimento(consulta, TPainelSituacional::ProcedimentoGrafico(AliasPadrao, numero));
    for (const auto &[campo, valor] : valores)
        consulta.Vincular(campo, valor);
    consulta.Executar();
    while (consulta.Proximo()) {
        const int classe = InteiroOuZero(consulta.Valor(0));
        // A class outside the series is passed over, since it would index past the end of the
        // list.
        if (classe < 0 || classe >= grafico.Series.size())
            continue;
        TPainelSituacional::TSerie &serie = grafico.Series[classe];
        serie.Quantidade += InteiroOuZero(consulta.Valor(1));
        // Rounded to two decimals after each addition, which keeps the error of the double sums
        // from building up.
        serie.Valor = RoundDec(serie.Valor + NumeroOuZero(consulta.Valor(2)), 2);
    }
    // The fees are a tenth of the summed value, worked out after the last row has been added:
    // 1234.50 gives 123.45.
    for (TPainelSituacional::TSerie &serie : grafico.Series)
        serie.Honorarios = RoundDec(serie.Valor / 10, 2);
    return grafico;
}

} // namespace painelsituacional

// Hands out the same text the counters use, so that a list built from it agrees with the counter.
// The query must name the filing G, and the text still carries a dialect marker for the row limit.
QString SQLPainel::UltimaIntermediaria()
{
    return QLatin1String(painelsituacional::ultimaIntermediaria);
}

// Needs the aliases G for the filing, E for its process and L for the latest intermediate
// petition, so the join from UltimaIntermediaria has to be in the same query.
QString SQLPainel::SemResposta()
{
    return QLatin1String(painelsituacional::semResposta);
}

// When a user has several active attorneys, the one with the lowest id is taken. A user without
// one gets the default TProcuradorPainel.
TProcuradorPainel TPainelSituacional::ProcuradorDoUsuario(int usuario)
{
    TProcuradorPainel procurador;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_PROCURADOR, NOME, ADM_PAINEL from KOLT_PROCURADORES "
                                     "where ATIVO = 'S' and ID_PROCURADOR > 0 and ID_USUARIO = :USUARIO "
                                     "order by ID_PROCURADOR"));
    consulta.Vincular(QStringLiteral("USUARIO"), usuario);
    consulta.Executar();
    if (consulta.Proximo()) {
        procurador.Id = InteiroOuZero(consulta.Valor(0));
        procurador.Nome = TextoDoCampo(consulta.Valor(1));
        // Only the value 1 makes an administrator; a null is read as 0 and does not.
        procurador.Administra = InteiroOuZero(consulta.Valor(2)) == 1;
    }
    return procurador;
}

// The id is written into the text as a number, so the caller can run the query without binding
// anything.
QString TPainelSituacional::SQLOutrosProcuradores(int procurador)
{
    return QStringLiteral("select ID_PROCURADOR, NOME from KOLT_PROCURADORES where ATIVO = 'S' and ID_PROCURADOR > 0 "
                          "and ID_PROCURADOR <> %1 order by NOME")
        .arg(procurador);
}

QList<TLinhaMenuPainel> TPainelSituacional::LinhasMenu(bool comIntimacoes)
{
    // Each row carries the number of the counter it shows. The list order, not the number, places
    // a row within its group: 38 stands between 9 and 10, and group 5 with 35 to 37 comes before
    // group 6 with 28 to 34.
    const QString sem = QStringLiteral("   Sem Resposta");
    const QString aberto = QStringLiteral("   Em Aberto");
    const QString finalizada = QStringLiteral("   Finalizada");
    const QString enviada = QStringLiteral("   Enviada");
    QList<TLinhaMenuPainel> linhas = {
        {1, 1, QStringLiteral("Lotes abertos (não ajuizados)"), 0, CorCinza},
        {2, 1, QStringLiteral("Lotes pendentes sem arquivos"), 1, CorAmarela},
        {3, 1, QStringLiteral("Lotes pendentes com arquivos"), 2, CorAzulClaro},
        {4, 1, QStringLiteral("Lotes enviados"), 3, CorVerde},
        {5, 2, QStringLiteral("Processos não enviados"), 2, CorAzulClaro},
        {6, 2, QStringLiteral("Processos enviados"), 3, CorVerde},
        {7, 2, QStringLiteral("Processos com erro de envio"), 4, CorVermelha},
        {8, 3, QStringLiteral("Rascunhos em aberto"), 0, CorAzulClaro},
        {9, 3, QStringLiteral("Rascunhos finalizados"), 0, CorAmarela},
        {38, 3, QStringLiteral("Rascunhos com erro de envio"), 0, CorVermelha},
        {10, 3, QStringLiteral("Enviados"), 0, CorVerde},
    };
    // Without subpoenas the whole of group 4 is left out, while the numbers of the other rows stay
    // the same.
    if (comIntimacoes) {
        linhas.append({11, 4, QStringLiteral("Aguardando ciência"), 0, CorAzulClaro});
        const QList<std::pair<int, QString>> expansores = {{12, QStringLiteral("Cientes No Prazo")},
                                                           {17, QStringLiteral("Cientes Vencendo")},
                                                           {22, QStringLiteral("Cientes Vencidas")}};
        for (const auto &[id, texto] : expansores) {
            linhas.append({id, 4, texto, 0, 0});
            // The offsets 1 to 4 repeat the order of the answers in Fontes: no answer, send status
            // 0, 3 and 1. A change there has to be made here too, or the rows show each other's
            // counts.
            linhas.append({id + 1, 4, sem, 0, CorVermelha});
            linhas.append({id + 2, 4, aberto, 0, CorCinza});
            linhas.append({id + 3, 4, finalizada, 0, CorAzulClaro});
            linhas.append({id + 4, 4, enviada, 0, CorVerde});
        }
        linhas.append({27, 4, QStringLiteral("Arquivadas"), 0, CorCinza});
    }
    linhas += QList<TLinhaMenuPainel>{
        {35, 5, QStringLiteral("No Prazo"), 0, CorVerde},
        {36, 5, QStringLiteral("Vencendo"), 0, CorAmarela},
        {37, 5, QStringLiteral("Vencidos"), 0, CorVermelha},
        {28, 6, QStringLiteral("Em Aberto"), 0, CorAzulClaro},
        {29, 6, QStringLiteral("Em Acordo"), 0, CorAmarela},
        {30, 6, QStringLiteral("Quitados"), 0, CorVerde},
        {31, 6, QStringLiteral("Cancelados"), 0, CorVermelha},
        {32, 6, QStringLiteral("Em Penhora"), 0, CorCinza},
        {33, 6, QStringLiteral("Aditados"), 0, CorAzulClaro},
        {34, 6, QStringLiteral("De Usuário"), 0, CorAmarela},
    };
    return linhas;
}

QString TPainelSituacional::TituloGrupo(int grupo)
{
    switch (grupo) {
    case 1: return QStringLiteral("Lotes de Execução Eletrônica");
    case 2: return QStringLiteral("Peticionamento Inicial (Ajuizamento)");
    case 3: return QStringLiteral("Peticionamento Intermediário");
    case 4: return QStringLiteral("Intimações");
    case 5: return QStringLiteral("Processos de Execução com lembretes");
    case 6: return QStringLiteral("Processos de Execução Pendentes");
    }
    // An unknown group gives an empty title.
    return QString();
}

// The rows an expander opens are the four numbers after it: 17 gives 18, 19, 20 and 21. A row that
// is no expander gives an empty list.
QList<int> TPainelSituacional::SubLinhas(int expansor)
{
    if (!Expansor(expansor))
        return {};
    return {expansor + 1, expansor + 2, expansor + 3, expansor + 4};
}

// The rows below an expander are already contained in its own count. If 12 shows 5 and its parts
// are 2, 1, 1 and 1, adding them to the group would give 10 instead of 5.
bool TPainelSituacional::SomaNoGrupo(int id)
{
    return !((id >= 13 && id <= 16) || (id >= 18 && id <= 21) || (id >= 23 && id <= 26));
}

// Says which window a menu row opens and, for some, the access key, the refusal text and the title
// that go with it. The expanders 12, 17 and 22 and unknown ids match no branch and return the
// default value.
TAberturaLinhaPainel TPainelSituacional::Abertura(int id)
{
    TAberturaLinhaPainel a;
    const QString recusaIntermediario =
        QStringLiteral("Usuário não tem acesso para gerenciar peticionamento intermediário!");
    if (id == 1) {
        a = {TJanelaPainel::Lotes, QStringLiteral("KOLT_GERE_EXCAO"),
             QStringLiteral("Usuário não tem acesso para preparar lotes!"), QStringLiteral("Preparar Lotes")};
    } else if (id >= 2 && id <= 7) {
        a.Janela = TJanelaPainel::Ajuizamento;
    } else if (id == 8 || id == 9 || id == 10) {
        // The last value is the send status the row counts: 0 for row 8, 3 for row 9 and 1 for row
        // 10, as in the conditions of Fontes. Row 38 below passes 4 in the same way.
        a = {TJanelaPainel::Intermediarias, QStringLiteral("KOLT_GERE_ENARQAE"), recusaIntermediario,
             QStringLiteral("Peticionamento Intermediário"), id == 8 ? 0 : (id == 9 ? 3 : 1)};
    } else if (id == 38) {
        a = {TJanelaPainel::IntermediariasErroEnvio, QStringLiteral("KOLT_GERE_ENARQAE"), recusaIntermediario,
             QStringLiteral("Peticionamento Intermediário"), 4};
    } else if (id >= 11 && id <= 27 && !Expansor(id)) {
        a = {TJanelaPainel::Intimacoes, QStringLiteral("KOLT_GERE_GRINELE"),
             QStringLiteral("Usuário não tem acesso para gerenciar intimação!"), QStringLiteral("Intimações")};
    } else if (id >= 28 && id <= 34) {
        a.Janela = TJanelaPainel::Pendencias;
    } else if (id >= 35 && id <= 37) {
        a.Janela = TJanelaPainel::Prazos;
    }
    return a;
}

// The outputs are declared as C1 to UltimoContador, in the order in which SelecaoContadores lists
// its columns. The connection decides the dialect, so the same select serves the different
// databases.
TProcedimentoLinhas TPainelSituacional::ProcedimentoContadores(const QString &conexao)
{
    using namespace painelsituacional;
    QStringList saidas;
    for (int i = 1; i <= UltimoContador; ++i)
        saidas << QStringLiteral("C%1").arg(i);
    return ProcedimentoDeSelecao(TDialeto::DaConexao(conexao), QStringLiteral("ufrmPainelSituacional_qryMenu"),
                                 {{QStringLiteral("PROCURADOR"), QStringLiteral("integer")},
                                  {QStringLiteral("HOJE"), QStringLiteral("timestamp")}},
                                 Inteiros(saidas), SelecaoContadores());
}

// A negative attorney counts the rows of everyone. The lots have no attorney filter, so counters 1
// to 4 are the same whoever is asked for.
TContadoresPainel TPainelSituacional::LerContadores(int procurador, const QDate &hoje)
{
    using namespace painelsituacional;
    TConsulta consulta(AliasPadrao);
    PrepararProcedimento(consulta, ProcedimentoContadores(AliasPadrao));
    consulta.Vincular(QStringLiteral("PROCURADOR"), procurador);
    consulta.Vincular(QStringLiteral("HOJE"), Dia(hoje));
    consulta.Executar();
    TContadoresPainel contadores;
    if (consulta.Proximo()) {
        // Columns start at 0 and counters at 1, hence the i - 1: counter 38 is read from column
        // 37.
        for (int i = 1; i <= UltimoContador; ++i)
            contadores.Definir(i, InteiroOuZero(consulta.Valor(i - 1)));
    }
    return contadores;
}

TPainelSituacional::TGrafico TPainelSituacional::LerGraficoLotes()
{
    using namespace painelsituacional;
    // The position of a series is the lot status it shows, from 0 to 3. This chart takes no
    // attorney, and so no values are bound.
    TGrafico grafico{QStringLiteral("Lotes de Execução Eletrônica"),
                     {{QStringLiteral("EM_PREPARACAO"), QStringLiteral("Em Preparação")},
                      {QStringLiteral("PRE_AJUIZADOS"), QStringLiteral("Pré-Ajuizados")},
                      {QStringLiteral("EM_ENVIO"), QStringLiteral("Prontos para Envio")},
                      {QStringLiteral("ENVIADOS"), QStringLiteral("Enviados")}}};
    return LerGrafico(0, {}, grafico);
}

TPainelSituacional::TGrafico TPainelSituacional::LerGraficoAjuizamento(int procurador)
{
    using namespace painelsituacional;
    // The series stand in the order of the send status: 0, 1 and 2.
    TGrafico grafico{QStringLiteral("Peticionamento Inicial - Processos de Execução"),
                     {{QStringLiteral("NAO_ENVIADOS"), QStringLiteral("Não Enviados")},
                      {QStringLiteral("ENVIADOS"), QStringLiteral("Enviados")},
                      {QStringLiteral("ERRO_ENVIO"), QStringLiteral("Com Erro no Envio")}}};
    return LerGrafico(1, {{QStringLiteral("PROCURADOR"), procurador}}, grafico);
}

TPainelSituacional::TGrafico TPainelSituacional::LerGraficoIntermediarias(int procurador)
{
    using namespace painelsituacional;
    // The positions are the classes the select makes out of the send status, not the status
    // itself: sent petitions have status 1 but stand at position 2.
    TGrafico grafico{QStringLiteral("Peticionamentos Intermediários"),
                     {{QStringLiteral("EM_ABERTO"), QStringLiteral("Rascunhos em Aberto")},
                      {QStringLiteral("FINALIZADOS"), QStringLiteral("Rascunhos Finalizados")},
                      {QStringLiteral("ENVIADOS"), QStringLiteral("Peticionamentos Enviados")}}};
    return LerGrafico(2, {{QStringLiteral("PROCURADOR"), procurador}}, grafico);
}

TPainelSituacional::TGrafico TPainelSituacional::LerGraficoIntimacoes(int procurador, const QDate &hoje)
{
    using namespace painelsituacional;
    // The order follows the classes 0 to 4 of the select. This is the one chart that also needs
    // the day, because its classes depend on deadlines.
    TGrafico grafico{QStringLiteral("Intimações"),
                     {{QStringLiteral("AGUARDANDO_CIENCIA"), QStringLiteral("Aguardando Ciência")},
                      {QStringLiteral("NO_PRAZO"), QStringLiteral("Cientes No Prazo")},
                      {QStringLiteral("VENCENDO"), QStringLiteral("Cientes Vencendo")},
                      {QStringLiteral("VENCIDAS"), QStringLiteral("Cientes Vencidas")},
                      {QStringLiteral("ARQUIVADAS"), QStringLiteral("Arquivadas")}}};
    return LerGrafico(3, {{QStringLiteral("PROCURADOR"), procurador}, {QStringLiteral("HOJE"), Dia(hoje)}}, grafico);
}

// A chart number other than 0, 1 or 2 falls to the default branch of DefinicaoGrafico and gives
// the subpoenas.
TProcedimentoLinhas TPainelSituacional::ProcedimentoGrafico(const QString &conexao, int grafico)
{
    const painelsituacional::TDefinicaoGrafico d = painelsituacional::DefinicaoGrafico(grafico);
    return ProcedimentoDeSelecao(TDialeto::DaConexao(conexao), d.Nome, d.Entradas, painelsituacional::SaidasGrafico(),
                                 d.Selecao);
}

// The three views of one chart, matching the Quantidade, Valor and Honorarios of each series.
QStringList TPainelSituacional::TitulosVisoes(const QString &titulo)
{
    return {titulo + QStringLiteral(" (Contagem)"), titulo + QStringLiteral(" (Valores)"),
            titulo + QStringLiteral(" (Honorários)")};
}

QString TPainelSituacional::TextoInformacoes()
{
    return QStringList{
        QStringLiteral("Lotes de Execução Eletrônica: Contagem dos lotes de execução eletrônica criados, classificados "
                       "por situação."),
        QStringLiteral("Peticionamento Inicial (Ajuizamento): Contagem dos processos contidos em lotes de execução "
                       "eletrônica, classificado por situação de envio."),
        QStringLiteral("Peticionamento Intermediário: Contagem de todas as intermediárias realizadas, classificadas "
                       "por situação."),
        QStringLiteral("Intimações: Contagem das intimações classificadas por situação de ciência e resposta, sendo "
                       "que a resposta de intimação é uma intermediária específica."),
        QStringLiteral("Processos de execução com lembretes: Contagem dos processos de execução com lembrete ativo, "
                       "classificados pelo prazo de vencimento."),
        QStringLiteral("Processos de execução pendentes: Contagem dos processos de execução eletrônica nas situações "
                       "\"Em Aberto\", \"Em Acordo\", \"Quitado\", \"Cancelado\", \"Em Penhora\" e \"Aditado\" com "
                       "algum tipo de necessidade de resposta")}
        .join(QStringLiteral("\n\n"));
}

// ---- The charts' printout

namespace {
namespace impressaograficospainel {

// Millimetres on an A4 page with 10 mm margins.
constexpr double LarguraUtil = 190;
constexpr double AlturaLinhaCabecalho = 5;
constexpr double AlturaRodape = 10;
// A part takes 8 + 100 + 4 = 112 mm. Of the 277 mm inside the margins, a full header of five lines
// takes 28 and the footer 10, which leaves 239: room for two parts (224 mm) on a page. A chart
// higher than 107.5 mm would leave room for one.
constexpr double AlturaTituloParte = 8;
constexpr double AlturaGrafico = 100;

TComponenteLayout Texto(const QString &texto, const QRectF &caixa, double pontos, bool negrito,
                        Qt::Alignment alinhamento)
{
    TComponenteLayout c = TComponenteLayout::Rotulo(texto, caixa, pontos, negrito, alinhamento);
    // Wrapping is switched on just for texts that bring their own line break, such as the left
    // side of the footer; the others stay on one line.
    c.QuebrarLinhas = texto.contains(u'\n');
    return c;
}

TComponenteLayout Regua(double y)
{
    return TComponenteLayout::Linha(QPointF(0, y), QPointF(LarguraUtil, y));
}

// A page number is a system component: Texto holds the kind of value ("pagina" or "paginas") and
// Mascara the wording, where %1 stands for the number. It starts as an ordinary label to share its
// font and alignment, so the text has to be replaced after that.
TComponenteLayout Pagina(const QString &tipo, const QString &mascara, const QRectF &caixa, Qt::Alignment alinhamento)
{
    TComponenteLayout c = Texto(QString(), caixa, 8, false, alinhamento);
    c.Tipo = TTipoComponente::Sistema;
    c.Texto = tipo;
    c.Mascara = mascara;
    return c;
}

} // namespace impressaograficospainel
} // namespace

// The images given to LayoutGraficos must come in this order, since title and image are paired by
// position.
QStringList TPainelSituacional::PartesImpressaoGraficos()
{
    return {QStringLiteral("Lotes de Execução Eletrônica"),
            QStringLiteral("Peticionamento Inicial - Processos de Execução"),
            QStringLiteral("Peticionamentos intermediários"), QStringLiteral("Intimações")};
}

TLayoutDocumento TPainelSituacional::LayoutGraficos(const QList<QImage> &graficos, const QDateTime &agora,
                                                    const QString &procurador)
{
    using namespace impressaograficospainel;
    const QString titulo = QStringLiteral("Gráficos - Processos de Execução Eletrônico");
    TLayoutDocumento layout;
    layout.Titulo = titulo;

    QStringList linhas;
    // Blank lines are dropped so that they leave no gap, and the header band is sized by what
    // remains: five lines give 5 × 5 + 3 = 28 mm, with the rule at 26.5. The title is never blank,
    // so the list has at least one line and the title is its last.
    for (const QString &linha : {Info.Cliente.ClienteExtenso, Info.ModuloExtenso, Info.Titulo2, Info.Titulo3, titulo})
        if (!linha.trimmed().isEmpty())
            linhas << linha;
    TBandaLayout &cabecalho = layout.AdicionarBanda(TTipoBanda::CabecalhoPagina, QStringLiteral("Cabecalho"),
                                                    linhas.size() * AlturaLinhaCabecalho + 3);
    // The client and the title stand out.
    for (int i = 0; i < linhas.size(); ++i) {
        const bool destaque = i == 0 || i == linhas.size() - 1;
        const QRectF caixa(0, i * AlturaLinhaCabecalho, LarguraUtil, AlturaLinhaCabecalho);
        cabecalho.Componentes << Texto(linhas.at(i), caixa, destaque ? 10 : 9, destaque, Qt::AlignCenter);
    }
    cabecalho.Componentes << Regua(linhas.size() * AlturaLinhaCabecalho + 1.5);

    const QStringList partes = PartesImpressaoGraficos();
    for (int i = 0; i < partes.size(); ++i) {
        // Each band is filled completely before the next is added, so no reference to a band is
        // used after the layout has grown.
        TBandaLayout &parte = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Parte%1").arg(i + 1),
                                                    AlturaTituloParte + AlturaGrafico + 4);
        parte.Componentes << Texto(partes.at(i), QRectF(0, 1, LarguraUtil, AlturaTituloParte - 2), 11, true,
                                   Qt::AlignLeft | Qt::AlignVCenter);
        TComponenteLayout figura;
        figura.Tipo = TTipoComponente::Imagem;
        figura.Nome = QStringLiteral("Grafico%1").arg(i + 1);
        figura.Caixa = QRectF(0, AlturaTituloParte, LarguraUtil, AlturaGrafico);
        // value(i) gives a null image when fewer than four were passed, so the part keeps its
        // title and its height instead of reading past the end of the list.
        figura.Png = TComponenteLayout::PngDe(graficos.value(i));
        parte.Componentes << figura;
    }

    TBandaLayout &rodape = layout.AdicionarBanda(TTipoBanda::RodapePagina, QStringLiteral("Rodape"), AlturaRodape);
    // The 10 mm band less 1 mm under the rule leaves two text lines of 4.5 mm. The left box is two
    // lines high because the attorney, when there is one, goes on a line below the date.
    const double linha = (AlturaRodape - 1) / 2;
    const Qt::Alignment esquerdaMeio = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment direitaMeio = Qt::AlignRight | Qt::AlignVCenter;
    QString esquerda = TextoCelula(agora);
    if (!procurador.isEmpty())
        esquerda += QStringLiteral("\n Procurador ") + procurador;
    // The two page texts meet in the middle of the page: the first ends at 63.3 + 35.7 = 99 mm and
    // is aligned right, the second starts at 100 mm and is aligned left, so they read as one
    // phrase such as "Página 1 de 2". The second ends at 126.7 mm, where the box with the user and
    // the computer begins.
    rodape.Componentes << Regua(0.5)
                       << Texto(esquerda, QRectF(0, 1, LarguraUtil / 3, 2 * linha), 8, false,
                                Qt::AlignLeft | Qt::AlignTop)
                       << Pagina(QStringLiteral("pagina"), QStringLiteral("Página %1"),
                                 QRectF(LarguraUtil / 3, 1, LarguraUtil / 6 + 4, linha), direitaMeio)
                       << Pagina(QStringLiteral("paginas"), QStringLiteral("de %1"),
                                 QRectF(LarguraUtil / 2 + 5, 1, LarguraUtil / 6 - 5, linha), esquerdaMeio)
                       << Texto(Info.Usuario + QStringLiteral(" / ") + Info.NomeComputador,
                                QRectF(2 * LarguraUtil / 3, 1, LarguraUtil / 3, linha), 8, false, direitaMeio);
    return layout;
}
