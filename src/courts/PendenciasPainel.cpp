/*
 * Fills the list of court processes that have something pending for one dashboard row, 28 to 34,
 * and the list of debts behind it. Filtrar runs one of two selections that share the column layout
 * of Saidas(), reads every row into memory, sorts them, then reads debts and agreements for the
 * processes found and writes it all to the data set. CriarCampos has to run on that data set
 * first, since Filtrar writes to fields by name. FiltrarDividas builds its own fields and fills
 * debts for rows 30 and 31 only. Desconsiderar takes the event lists of chosen rows and changes
 * those events' status.
 */
#include "PendenciasPainel.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "EventosPeticionamento.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "ListaChaves.h"
#include "PainelSituacional.h"

#include <QDateTime>
#include <QHash>
#include <QMetaType>

#include <algorithm>
#include <limits>

namespace pendenciaspainel {

// The columns both procedures return, in order, with their SQL types.
const QList<TEntradaProcedimento> &Saidas()
{
    // Filtrar pairs entry i with column i of the result, so this order has to match both selects:
    // the first 13 come from each select's own text and the other 17, from STATUS on, from
    // colunasProcesso. TIPOAPENSAMENTO is 0 when the process points to another as its master, 1
    // when more than one process names it as master, and 2 otherwise.
    static const QList<TEntradaProcedimento> saidas = {
        {QStringLiteral("ID_EXECUCAO"), QStringLiteral("integer")},
        {QStringLiteral("PROCESSO"), QStringLiteral("varchar(35)")},
        {QStringLiteral("PROCESSO_CNJ"), QStringLiteral("varchar(25)")},
        {QStringLiteral("DT_RESPOSTA"), QStringLiteral("timestamp")},
        {QStringLiteral("ID_PROCURADOR"), QStringLiteral("integer")},
        {QStringLiteral("PROCURADOR"), QStringLiteral("varchar(60)")},
        {QStringLiteral("ID_PENDENCIA"), QStringLiteral("integer")},
        {QStringLiteral("TP_EVENTO"), QStringLiteral("integer")},
        {QStringLiteral("IDS_EVENTO"), QStringLiteral("varchar(5000)")},
        {QStringLiteral("DS_EVENTOS_USER"), QStringLiteral("varchar(100)")},
        {QStringLiteral("ID_INTIMACAO"), QStringLiteral("integer")},
        {QStringLiteral("ID_PETICIONAMENTO"), QStringLiteral("integer")},
        {QStringLiteral("ST_ENVIO"), QStringLiteral("integer")},
        {QStringLiteral("STATUS"), QStringLiteral("integer")},
        {QStringLiteral("ST_EMBARGOS"), QStringLiteral("integer")},
        {QStringLiteral("DT_DESPACHO"), QStringLiteral("timestamp")},
        {QStringLiteral("VL_AJUIZADO"), QStringLiteral("double precision")},
        {QStringLiteral("VL_AJUIZADO_MULTA"), QStringLiteral("double precision")},
        {QStringLiteral("VL_AJUIZADO_JUROS"), QStringLiteral("double precision")},
        {QStringLiteral("VL_AJUIZADO_CORRECAO"), QStringLiteral("double precision")},
        {QStringLiteral("DT_ENVIO_FORUM"), QStringLiteral("timestamp")},
        {QStringLiteral("ID_LOTE"), QStringLiteral("integer")},
        {QStringLiteral("DT_ATUALIZACAO_CALCULO"), QStringLiteral("timestamp")},
        {QStringLiteral("ID_CARNE"), QStringLiteral("integer")},
        {QStringLiteral("PR_SUBEXECUCAO"), QStringLiteral("integer")},
        {QStringLiteral("ID_VARA"), QStringLiteral("integer")},
        {QStringLiteral("ID_CARTORIO"), QStringLiteral("integer")},
        {QStringLiteral("DT_QUITACAO"), QStringLiteral("timestamp")},
        {QStringLiteral("PROCESSO_MESTRE"), QStringLiteral("varchar(40)")},
        {QStringLiteral("TIPOAPENSAMENTO"), QStringLiteral("integer")},
    };
    return saidas;
}

// The columns of the process E, from STATUS on.
const char *const colunasProcesso =
    "cast(E.STATUS as integer), cast(E.ST_EMBARGOS as integer), E.DT_DESPACHO, "
    "cast(E.VL_AJUIZADO as double precision), cast(E.VL_AJUIZADO_MULTA as double precision), "
    "cast(E.VL_AJUIZADO_JUROS as double precision), cast(E.VL_AJUIZADO_CORRECAO as double precision), "
    "E.DT_ENVIO_FORUM, cast(E.ID_LOTE as integer), E.DT_ATUALIZACAO_CALCULO, cast(E.ID_CARNE as integer), "
    "cast(E.PR_SUBEXECUCAO as integer), cast(E.ID_VARA as integer), cast(E.ID_CARTORIO as integer), E.DT_QUITACAO, "
    "cast((select trim(M.PR_EXECUCAO) || '/' || coalesce(cast(M.PR_EXECUCAO_ANO as varchar(6)), '') "
    "  from KOLT_EXECUCAO M where M.ID_EXECUCAO = E.ID_MESTRE) as varchar(40)), "
    "cast(case when E.ID_MESTRE is not null and E.ID_MESTRE <> E.ID_EXECUCAO then 0 "
    "  when (select count(*) from KOLT_EXECUCAO A where A.ID_MESTRE = E.ID_EXECUCAO) > 1 then 1 else 2 end as integer) ";

// A missing year becomes an empty text, so number 123 without a year gives "123/" where a plain
// concatenation with null would lose the number too.
const char *const numeroProcesso =
    "cast(trim(E.PR_EXECUCAO) || '/' || coalesce(cast(E.PR_EXECUCAO_ANO as varchar(6)), '') as varchar(35))";

// Row 28: the sent initial filings whose open process waits for an answer.
QString SelecaoEmAberto()
{
    // G is the initial filing and L the petition that the UltimaIntermediaria() join may or may
    // not find. Without L the pending kind is 0 and the subpoena is the process's lowest numbered
    // one whose status is not 2; with L.RASCUNHO = 2 the kind is 1 and the subpoena is sought
    // among those tied to L; any other L gives 2 and no subpoena. This row has no events, so the
    // type is a fixed 0 and the event columns are typed nulls that keep the shape of Saidas(). A
    // PROCURADOR of zero or less selects every prosecutor.
    return QStringLiteral(
               "select cast(E.ID_EXECUCAO as integer), %1, cast(E.PROCESSO_CNJ as varchar(25)), L.DT_HR_PROTOCOLO, "
               " cast(coalesce(L.ID_PROCURADOR, G.ID_PROCURADOR) as integer), cast(PR.NOME as varchar(60)), "
               " cast(case when L.ID_PETICIONAMENTO is null then 0 when L.RASCUNHO = 2 then 1 else 2 end as integer), "
               " cast(0 as integer), cast(null as varchar(5000)), cast(null as varchar(100)), "
               " cast(case when L.ID_PETICIONAMENTO is null then (select min(I.ID_INTIMACAO) from KOLT_INTIMACAO I "
               "     where I.ID_EXECUCAO = G.ID_EXECUCAO and coalesce(I.ST_INTIMACAO, 0) <> 2) "
               "   when L.RASCUNHO = 2 then (select min(I.ID_INTIMACAO) from KOLT_INTIMACAO I "
               "     where I.ID_PETICIONAMENTO = L.ID_PETICIONAMENTO and coalesce(I.ST_INTIMACAO, 0) <> 2) end as integer), "
               " cast(L.ID_PETICIONAMENTO as integer), cast(L.ST_ENVIO as integer), %2"
               "from KOLT_PETICIONAMENTO G join KOLT_EXECUCAO E on E.ID_EXECUCAO = G.ID_EXECUCAO %3"
               "left join KOLT_PROCURADORES PR on PR.ID_PROCURADOR = coalesce(L.ID_PROCURADOR, G.ID_PROCURADOR) "
               "where G.ID_PETICIONAMENTO > 0 and G.ST_PETICIONAMENTO = 0 and G.ST_ENVIO = 1 and %4 "
               "and ({PROCURADOR} <= 0 or coalesce(L.ID_PROCURADOR, G.ID_PROCURADOR) = {PROCURADOR})")
        .arg(QLatin1String(numeroProcesso), QLatin1String(colunasProcesso), SQLPainel::UltimaIntermediaria(),
             SQLPainel::SemResposta());
}

// Rows 29 to 34: the pending events of the types, grouped by process and
// linked petition R. FI is the process's first subpoena, RI the first one
// answered by R.
QString SelecaoEventos()
{
    // X has one row per process and petition, so a process can appear several times. The type is
    // kept only if the group has a single one: types 2 and 6 together give 0. Type 9 becomes -1
    // when its events number as many as the process's debts, or the process has none: 3 events and
    // 3 debts give -1, 3 events and 5 debts stay 9. Without a petition the pending kind is 4 for
    // no subpoena, 5 for one with status 2, else 0. A petition already sent leaves the kind null.
    return QStringLiteral(
               "select cast(E.ID_EXECUCAO as integer), %1, cast(E.PROCESSO_CNJ as varchar(25)), R.DT_HR_PROTOCOLO, "
               " cast(coalesce(R.ID_PROCURADOR, E.ID_PROCURADOR) as integer), cast(PR.NOME as varchar(60)), "
               " cast(case when X.ID_PETICIONAMENTO is null then "
               "     case when FI.ID_INTIMACAO is null then 4 when coalesce(FI.ST_INTIMACAO, 0) = 2 then 5 else 0 end "
               "   when R.RASCUNHO = 2 and coalesce(R.ST_ENVIO, 0) <> 1 then "
               "     case when coalesce(RI.ST_INTIMACAO, 0) = 2 then 5 else 1 end "
               "   when coalesce(R.ST_ENVIO, 0) <> 1 then 2 end as integer), "
               " cast(case when X.TMIN <> X.TMAX then 0 "
               "   when X.TMIN = 9 and (X.QT = (select count(*) from KOLT_LDIVIDA D where D.ID_EXECUCAO = X.ID_EXECUCAO) "
               "     or not exists (select 1 from KOLT_LDIVIDA D where D.ID_EXECUCAO = X.ID_EXECUCAO)) then -1 "
               "   else X.TMIN end as integer), "
               " cast(X.IDS as varchar(5000)), "
               " cast(case when X.TMIN = X.TMAX and X.TMIN >= 100 then (select T.DS_EVENTO from KOLT_EVENTOS_TIPOS T "
               "   where T.ID_EVENTO_TIPO = X.TMIN) end as varchar(100)), "
               " cast(case when X.ID_PETICIONAMENTO is null then FI.ID_INTIMACAO else RI.ID_INTIMACAO end as integer), "
               " cast(X.ID_PETICIONAMENTO as integer), cast(R.ST_ENVIO as integer), %2"
               "from (select V.ID_EXECUCAO, V.ID_PETICIONAMENTO, count(*) as QT, min(V.TP_EVENTO) as TMIN, "
               "   max(V.TP_EVENTO) as TMAX, $$list(cast(V.ID_EVENTO as varchar(12)), ',')$$ as IDS "
               "   from KOLT_EVENTOS V where V.ST_EVENTO = 1 and V.TP_EVENTO between {TIPO_INICIAL} and {TIPO_FINAL} "
               "   group by V.ID_EXECUCAO, V.ID_PETICIONAMENTO) X "
               "join KOLT_EXECUCAO E on E.ID_EXECUCAO = X.ID_EXECUCAO "
               "left join KOLT_PETICIONAMENTO R on R.ID_PETICIONAMENTO = X.ID_PETICIONAMENTO "
               "left join KOLT_INTIMACAO FI on FI.ID_INTIMACAO = (select min(I.ID_INTIMACAO) from KOLT_INTIMACAO I "
               "  where I.ID_EXECUCAO = X.ID_EXECUCAO) "
               "left join KOLT_INTIMACAO RI on RI.ID_INTIMACAO = (select min(I.ID_INTIMACAO) from KOLT_INTIMACAO I "
               "  where I.ID_PETICIONAMENTO = X.ID_PETICIONAMENTO) "
               "left join KOLT_PROCURADORES PR on PR.ID_PROCURADOR = coalesce(R.ID_PROCURADOR, E.ID_PROCURADOR) "
               "where ({PROCURADOR} <= 0 or coalesce(R.ID_PROCURADOR, E.ID_PROCURADOR) = {PROCURADOR})")
        .arg(QLatin1String(numeroProcesso), QLatin1String(colunasProcesso));
}

// What the list adds to the procedures' columns: the tick, the texts, and
// what the processes' debts give.
struct TCampoLista
{
    // Filtrar matches query columns to fields by this name, so it has to be spelled as in Saidas()
    // for the value to arrive.
    const char *Nome;
    QMetaType::Type Tipo;
    // An empty label marks a field that rows carry for later use; CriarCampos passes false as the
    // last argument of NovoCampo for it.
    const char *Rotulo;
};

const QList<TCampoLista> &CamposLista()
{
    // This is the order in which fields are added to the list. It is independent of Saidas(),
    // because values are written by name, so entries can be moved here without touching the SQL.
    static const QList<TCampoLista> campos = {
        {"ID_EXECUCAO", QMetaType::Int, "ID Execução"},
        {"PROCESSO", QMetaType::QString, "Número Processo"},
        {"PROCESSO_CNJ", QMetaType::QString, "Processo CNJ"},
        {"DT_RESPOSTA", QMetaType::QDateTime, "Data Resposta"},
        {"PROCURADOR", QMetaType::QString, "Procurador"},
        {"ID_PROCURADOR", QMetaType::Int, "ID Procurador"},
        {"PENDENCIA", QMetaType::QString, "Pendência"},
        {"ID_PENDENCIA", QMetaType::Int, ""},
        {"TP_EVENTO", QMetaType::Int, "Sugestão de ação"},
        {"STATUS", QMetaType::Int, "Situação"},
        {"AC_HOMOLOGADO", QMetaType::Int, "Acordo Homologado"},
        {"DT_ACORDO", QMetaType::QDateTime, "Data Acordo"},
        {"QT_PARC_ACORDO", QMetaType::Int, "Parcelas Acordo"},
        {"QT_PARC_PAGA", QMetaType::Int, "Parcelas Pagas"},
        {"DT_ULTIMO_PGTO", QMetaType::QDateTime, "Último Pagamento"},
        {"ST_EMBARGOS", QMetaType::Int, "Embargos / Exceção"},
        {"DT_DESPACHO", QMetaType::QDateTime, "Data Despacho Citatório"},
        {"VL_AJUIZADO", QMetaType::Double, "Valor Ajuizado"},
        {"VL_AJUIZADO_MULTA", QMetaType::Double, "Valor Multa"},
        {"VL_AJUIZADO_JUROS", QMetaType::Double, "Valor Juros"},
        {"VL_AJUIZADO_CORRECAO", QMetaType::Double, "Valor Correção"},
        {"VL_ATUALIZADO", QMetaType::Double, "Valor Atualizado"},
        {"VALOR_DEVIDO", QMetaType::Double, "Valor Devido"},
        {"REFDIVIDA", QMetaType::Int, "Ref. Dívida"},
        {"DEVEDOR", QMetaType::Int, "ID Devedor"},
        {"CONTRIBUINTE", QMetaType::QString, "Devedor"},
        {"ID_DEVAJUIZADO", QMetaType::Int, "ID Dev. Ajuizado"},
        {"DEVAJUIZADO", QMetaType::QString, "Devedor Ajuizado"},
        {"INSCRICAO", QMetaType::QString, "Inscrição"},
        {"MODULO", QMetaType::QString, "Módulo"},
        {"DT_ENVIO_FORUM", QMetaType::QDateTime, "Dt. Envio TJ"},
        {"ID_LOTE", QMetaType::Int, "ID Lote"},
        {"DT_ATUALIZACAO_CALCULO", QMetaType::QDateTime, "Data Atualização"},
        {"ID_CARNE", QMetaType::Int, "ID Carnê"},
        {"PR_SUBEXECUCAO", QMetaType::Int, "Sub Execução"},
        {"ID_VARA", QMetaType::Int, "ID Vara"},
        {"ID_CARTORIO", QMetaType::Int, "ID Cartório"},
        {"DT_QUITACAO", QMetaType::QDateTime, "Data Quitação"},
        {"ID_INTIMACAO", QMetaType::Int, ""},
        {"ID_PETICIONAMENTO", QMetaType::Int, ""},
        {"ST_ENVIO", QMetaType::Int, ""},
        {"IDS_EVENTO", QMetaType::QString, ""},
        {"DS_EVENTOS_USER", QMetaType::QString, ""},
        {"TIPOAPENSAMENTO", QMetaType::Int, "Tipo de Apensamento"},
        {"PROCESSO_MESTRE", QMetaType::QString, "Número Processo Mestre"},
    };
    return campos;
}

// What a process's debts give to its rows.
struct TDividasProcesso
{
    // Sum of the values of the debts whose status is below 3.
    double Atualizado = 0;
    // Sum of what ValorDevidoDivida gives for each debt.
    double Devido = 0;
    // Lowest debt number of the process; 0 means that no debt was read, and Filtrar then leaves
    // the debtor fields blank.
    int Primeira = 0;
    // These all come from the debt in Primeira, so they describe one and the same debt even when
    // the process has several.
    QVariant Devedor, Contribuinte, DevedorAjuizado, NomeAjuizado, Inscricao, Modulo;
};

QHash<int, TDividasProcesso> LerDividas(const QList<int> &processos)
{
    // The query returns one row per debt, and the callback adds each to its process's entry. The
    // %1 stays in the text for LerPorFatias, which gets the column and the list of processes to
    // restrict by.
    QHash<int, TDividasProcesso> dividas;
    const QString sql = QStringLiteral(
        "select D.ID_EXECUCAO, D.D000, D.D010, D.D029, D.D012, "
        " (select count(*) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = D.D012), "
        " (select count(*) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = D.D012 and coalesce(P.VLR_PAGO, 0) = 0), "
        " D.D011, C.NOME_RAZAO, D.D067, A.NOME_RAZAO, D.D019, D.D001 "
        "from KOLT_LDIVIDA D left join ROJ_PESSOA C on C.ID_PESSOA = D.D011 "
        "left join ROJ_PESSOA A on A.ID_PESSOA = D.D067 where %1");
    LerPorFatias(AliasPadrao, sql, QStringLiteral("D.ID_EXECUCAO"), processos, [&](const TConsulta &c) {
        // The first debt of a process creates its entry with zeros. A process without debts gets
        // no entry, and Filtrar then works with a default one.
        TDividasProcesso &p = dividas[InteiroOuZero(c.Valor(0))];
        const int divida = InteiroOuZero(c.Valor(1));
        const double valor = NumeroOuZero(c.Valor(2));
        const int situacao = InteiroOuZero(c.Valor(3));
        // The two totals follow different rules: a debt of 100 with status 2 adds 100 to the
        // updated value but nothing to the amount due.
        if (situacao < 3)
            p.Atualizado += valor;
        p.Devido += TPendenciasPainel::ValorDevidoDivida(valor, situacao, InteiroOuZero(c.Valor(4)),
                                                         InteiroOuZero(c.Valor(5)), InteiroOuZero(c.Valor(6)));
        // Keeping the lowest number makes the result independent of the order of rows, which the
        // query does not fix: debts 57, 12 and 30 end with the data of 12.
        if (p.Primeira == 0 || divida < p.Primeira) {
            p.Primeira = divida;
            p.Devedor = c.Valor(7);
            p.Contribuinte = c.Valor(8);
            p.DevedorAjuizado = c.Valor(9);
            p.NomeAjuizado = c.Valor(10);
            p.Inscricao = c.Valor(11);
            p.Modulo = c.Valor(12);
        }
    });
    // Rounding waits until all debts are summed, so that cent differences do not build up from one
    // debt to the next. The loop variable is a reference because the entries are changed in place.
    for (TDividasProcesso &p : dividas) {
        p.Atualizado = RoundDec(p.Atualizado, 2);
        p.Devido = RoundDec(p.Devido, 2);
    }
    return dividas;
}

// The agreement of a process: its most recent carnê's creation, its
// instalments and those paid, and the latest payment.
struct TAcordoProcesso
{
    // Stays 0 when the process has no agreement, which is what Filtrar tests before it writes the
    // agreement's fields.
    int Carne = 0;
    QDateTime Data;
    int Parcelas = 0;
    // Counts the instalments with status 4, 5 or 12, the same set from which the latest payment is
    // taken.
    int Pagas = 0;
    // A QVariant, because the maximum over no paid instalment is null.
    QVariant UltimoPagamento;
};

QHash<int, TAcordoProcesso> LerAcordos(const QList<int> &processos)
{
    // Every debt tied to a carnê brings a row, so one process may bring several carnês and the
    // same carnê several times. The hash keeps one agreement per process.
    QHash<int, TAcordoProcesso> acordos;
    const QString sql = QStringLiteral(
        "select D.ID_EXECUCAO, C.REFERENCIAL, C.DATA_CRIACAO, "
        " (select count(*) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL), "
        " (select count(*) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL and P.STATUS in (4, 5, 12)), "
        " (select max(P.DATA_PAGTO) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL "
        "   and P.STATUS in (4, 5, 12)) "
        "from KOLT_LDIVIDA D join KOLT_CARNES C on C.REFERENCIAL = D.D012 where D.D012 > 0 and %1");
    LerPorFatias(AliasPadrao, sql, QStringLiteral("D.ID_EXECUCAO"), processos, [&](const TConsulta &c) {
        const int processo = InteiroOuZero(c.Valor(0));
        const QDateTime data = c.Valor(2).toDateTime();
        const int carne = InteiroOuZero(c.Valor(1));
        auto it = acordos.find(processo);
        // The later creation date wins and, on equal dates, the higher carnê number: 40 and 45
        // created at the same moment leave 45, whichever is read first. The >= also drops repeats
        // of the carnê already held.
        if (it != acordos.end() && (it->Data > data || (it->Data == data && it->Carne >= carne)))
            return;
        // The braces fill TAcordoProcesso by position, so they follow the order of its fields.
        // insert replaces the older agreement stored under the same process.
        acordos.insert(processo, {carne, data, InteiroOuZero(c.Valor(3)), InteiroOuZero(c.Valor(4)), c.Valor(5)});
    });
    return acordos;
}

// The order of the list: suggested action, then pending kind (none last),
// then process.
bool AntesNaLista(const QVariantMap &a, const QVariantMap &b)
{
    // Tuples compare from left to right, so each value matters only when those before it are
    // equal. Type -1 therefore comes ahead of 0, and a null pending kind is turned into the
    // largest int to fall behind the real ones. The petition number settles rows of the same
    // process; a null one counts as 0 and comes first.
    const auto chave = [](const QVariantMap &l) {
        const QVariant p = l.value(QStringLiteral("ID_PENDENCIA"));
        return std::tuple(l.value(QStringLiteral("TP_EVENTO")).toInt(),
                          ValorNulo(p) ? std::numeric_limits<int>::max() : p.toInt(),
                          l.value(QStringLiteral("ID_EXECUCAO")).toInt(),
                          l.value(QStringLiteral("ID_PETICIONAMENTO")).toInt());
    };
    return chave(a) < chave(b);
}

} // namespace pendenciaspainel

QString TPendenciasPainel::TextoSugestao(int codigo, const QString &tipoUsuario)
{
    // Types from 100 on have no fixed text here, so the caller supplies the description, which
    // SelecaoEventos returns in DS_EVENTOS_USER. Codes that match no case, such as 13, give an
    // empty text.
    if (codigo >= 100)
        return tipoUsuario;
    switch (codigo) {
    // Not a stored event type: SelecaoEventos produces -1 when removal events cover all of a
    // process's debts.
    case -1: return QStringLiteral("Extinguir o processo de execução");
    case 0: return QStringLiteral("Aguardando ação apropriada");
    case 1: return QStringLiteral("Quitado por acordo: extinguir processo de execução");
    case 2: return QStringLiteral("Quitado por guia: extinguir processo de execução");
    case 3: return QStringLiteral("Quitado por processo administrativo: extinguir processo de execução");
    case 4: return QStringLiteral("Quitado por depósito judicial: extinguir processo de execução");
    case 5: return QStringLiteral("Parcialmente quitado por acordo: atualizar processo de execução");
    case 6: return QStringLiteral("Parcialmente quitado por guia: atualizar processo de execução");
    case 7: return QStringLiteral("Parcialmente quitado por processo administrativo: atualizar processo de execução");
    case 8: return QStringLiteral("Parcialmente quitado por depósito judicial: atualizar processo de execução");
    case 9: return QStringLiteral("Remover CDA(s) do processo de execução");
    case 10:
    case 11: return QStringLiteral("Realizar sobrestamento do processo de execução");
    case 12: return QStringLiteral("Atualizar processo de execução");
    }
    return QString();
}

QString TPendenciasPainel::TextoPendencia(const QVariant &pendencia)
{
    // Null has to be caught before the switch, because toInt() would turn it into 0, which both
    // selects use as a real pending kind.
    if (ValorNulo(pendencia))
        return QString();
    switch (pendencia.toInt()) {
    case PendenciaPainel::IntimacaoNaoRespondida: return QStringLiteral("Intimação não respondida");
    case PendenciaPainel::RespostaNaoEnviada: return QStringLiteral("Resposta de intimação não enviada");
    case PendenciaPainel::IntermediariaNaoEnviada: return QStringLiteral("Peticionamento intermediário não enviado");
    case PendenciaPainel::ProcessoSemResposta: return QStringLiteral("Processo sem resposta");
    case PendenciaPainel::IntimacaoArquivada: return QStringLiteral("Intimação arquivada");
    }
    return QString();
}

QString TPendenciasPainel::Descricao(int linha)
{
    // Each text is a fragment that TituloBanda sets in the middle of its sentence, hence the lower
    // case. Other rows give an empty text, not an error.
    switch (linha) {
    case 28: return QStringLiteral("em aberto");
    case 29: return QStringLiteral("em acordo");
    case 30: return QStringLiteral("quitados total ou parcialmente");
    case 31: return QStringLiteral("cancelados total ou parcialmente");
    case 32: return QStringLiteral("em penhora");
    case 33: return QStringLiteral("com aditamento / remissão");
    case 34: return QStringLiteral("com pendências customizadas");
    }
    return QString();
}

QString TPendenciasPainel::TituloBanda(int linha)
{
    // Row 29, for example, gives "Processos de execução eletrônica em acordo pendentes".
    return QStringLiteral("Processos de execução eletrônica %1 pendentes").arg(Descricao(linha));
}

QString TPendenciasPainel::TextoSelecao(int quantidade)
{
    if (quantidade <= 0)
        return QStringLiteral(" Nenhum processo selecionado");
    if (quantidade == 1)
        return QStringLiteral(" 1 processo selecionado");
    return QStringLiteral(" %1 processos selecionados").arg(quantidade);
}

std::pair<int, int> TPendenciasPainel::TiposDaLinha(int linha)
{
    // Both ends are included, as the SQL uses them in a BETWEEN. Row 28 is refused here because
    // its selection does not go by event type. Row 34 is open at the top, so new user types enter
    // it by themselves; SelecaoEventos and TextoSugestao recognise such types by the literal 100,
    // which has to stay in step with PrimeiroTipoUsuario.
    switch (linha) {
    case 29: return {10, 10};
    case 30: return {1, 8};
    case 31: return {9, 9};
    case 32: return {11, 11};
    case 33: return {12, 12};
    case 34: return {TdmEventosPeticionamento::PrimeiroTipoUsuario, std::numeric_limits<int>::max()};
    }
    throw EKoltErro(QStringLiteral("Linha de pendências inválida: %1.").arg(linha));
}

double TPendenciasPainel::ValorDevidoDivida(double valor, int situacao, int carne, int parcelas, int naoPagas)
{
    // Status 0 owes the full value, status 1 the share of its unpaid instalments, and any other
    // status nothing.
    if (situacao == 0)
        return valor;
    if (situacao != 1)
        return 0;
    // Without a carnê or instalments there is no share to work out, so the whole value is due;
    // this also keeps the division below from having a zero divisor. Otherwise 100.00 in 3
    // instalments with 2 unpaid is 200 / 3 = 66.666..., rounded up to 66.67, and with none unpaid
    // it is 0.
    if (carne <= 0 || parcelas <= 0)
        return valor;
    // Rounded up to the cent, the binary noise of the product (0.07 x 100
    // is 7.000000000000001) left out first.
    return arredondamento(valor * naoPagas / parcelas, 2, TA_maior);
}

void TPendenciasPainel::CriarCampos(TConjuntoDados &lista)
{
    // Closing and clearing the fields first lets the method run again on the same data set without
    // adding each field twice.
    lista.Fechar();
    lista.RemoverCampos();
    lista.AdicionarCampo(NovoCampo(QStringLiteral("SELECAO"), QMetaType::Bool, QStringLiteral("Selecionar")));
    for (const pendenciaspainel::TCampoLista &c : pendenciaspainel::CamposLista()) {
        // The labels have accents and are read as UTF-8, while the field names are plain ASCII,
        // for which Latin-1 is enough.
        const QString rotulo = QString::fromUtf8(c.Rotulo);
        TCampo campo = NovoCampo(QLatin1String(c.Nome), c.Tipo, rotulo, !rotulo.isEmpty());
        if (c.Tipo == QMetaType::Double) {
            campo.FormatoExibicao = QStringLiteral("R$ ,0.00");
            campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        }
        lista.AdicionarCampo(campo);
    }
    // Comes last, once the full set of fields is known.
    lista.CriarDados();
}

TProcedimentoLinhas TPendenciasPainel::ProcedimentoEmAberto(const QString &conexao)
{
    // Only describes the procedure; Filtrar prepares and runs it. The parameter name has to be the
    // same here, in the {PROCURADOR} marks of the select and in the Vincular call.
    return ProcedimentoDeSelecao(TDialeto::DaConexao(conexao), QStringLiteral("ufrmPendenciasPainel_qryProcessosEmAberto"),
                                 {{QStringLiteral("PROCURADOR"), QStringLiteral("integer")}}, pendenciaspainel::Saidas(),
                                 pendenciaspainel::SelecaoEmAberto());
}

TProcedimentoLinhas TPendenciasPainel::ProcedimentoEventos(const QString &conexao)
{
    // Takes the two ends of the type range besides the prosecutor, so this one procedure serves
    // rows 29 to 34.
    return ProcedimentoDeSelecao(TDialeto::DaConexao(conexao), QStringLiteral("ufrmPendenciasPainel_qryProcessosOutros"),
                                 {{QStringLiteral("PROCURADOR"), QStringLiteral("integer")},
                                  {QStringLiteral("TIPO_INICIAL"), QStringLiteral("integer")},
                                  {QStringLiteral("TIPO_FINAL"), QStringLiteral("integer")}},
                                 pendenciaspainel::Saidas(), pendenciaspainel::SelecaoEventos());
}

void TPendenciasPainel::Filtrar(TConjuntoDados &lista, int linha, int procurador)
{
    using namespace pendenciaspainel;
    // Checked before anything is read, so a wrong row raises the error with the list still as it
    // was.
    if (linha < 28 || linha > 34)
        throw EKoltErro(QStringLiteral("Linha de pendências inválida: %1.").arg(linha));
    TConsulta consulta(AliasPadrao);
    if (linha == 28) {
        PrepararProcedimento(consulta, ProcedimentoEmAberto(AliasPadrao));
    } else {
        PrepararProcedimento(consulta, ProcedimentoEventos(AliasPadrao));
        // The type range is bound only in this branch, as the procedure for row 28 declares no
        // such parameters.
        const auto [inicial, final] = TiposDaLinha(linha);
        consulta.Vincular(QStringLiteral("TIPO_INICIAL"), inicial);
        consulta.Vincular(QStringLiteral("TIPO_FINAL"), final);
    }
    // Common to both procedures; zero or less brings the processes of all prosecutors.
    consulta.Vincular(QStringLiteral("PROCURADOR"), procurador);
    consulta.Executar();

    // Read whole: the processes' debts are read for them after.
    QList<QVariantMap> linhas;
    // Each process once, in the order of first appearance, though several rows may share it.
    QList<int> processos;
    // Only the processes with STATUS 1 have their agreement read; the rest show none.
    QList<int> emAcordo;
    while (consulta.Proximo()) {
        QVariantMap l;
        for (int i = 0; i < Saidas().size(); ++i)
            l.insert(Saidas().at(i).Nome, consulta.Valor(i));
        const int processo = l.value(QStringLiteral("ID_EXECUCAO")).toInt();
        // The status belongs to the process and not to the petition, so looking at its first row
        // is enough to decide on the agreement.
        if (!processos.contains(processo)) {
            processos << processo;
            if (l.value(QStringLiteral("STATUS")).toInt() == 1)
                emAcordo << processo;
        }
        linhas << l;
    }
    // Sorting precedes the writing because the list receives its rows in this order. Rows with
    // equal keys keep the order of the query.
    std::stable_sort(linhas.begin(), linhas.end(), AntesNaLista);
    const QHash<int, TDividasProcesso> dividas = LerDividas(processos);
    const QHash<int, TAcordoProcesso> acordos = LerAcordos(emAcordo);

    // The old rows go only now, after all the queries have succeeded, so an error while reading
    // leaves the previous list in place.
    lista.Esvaziar();
    for (const QVariantMap &l : std::as_const(linhas)) {
        lista.Adicionar();
        lista.DefinirValor(QStringLiteral("SELECAO"), false);
        for (auto it = l.constBegin(); it != l.constEnd(); ++it) {
            // Nulls are skipped so that the field stays unset in the new record, and a column
            // without a field in the list is passed over.
            if (lista.IndiceCampo(it.key()) >= 0 && !ValorNulo(it.value()))
                lista.DefinirValor(it.key(), it.value());
        }
        lista.DefinirValor(QStringLiteral("PENDENCIA"), TextoPendencia(l.value(QStringLiteral("ID_PENDENCIA"))));
        const int processo = l.value(QStringLiteral("ID_EXECUCAO")).toInt();
        // value() gives a default agreement, with Carne 0, for a process that is not in the hash,
        // so no separate search is needed.
        const TAcordoProcesso acordo = acordos.value(processo);
        // Set as soon as one instalment is paid. The field is written for every row, so a process
        // without an agreement shows 0 and not a blank.
        lista.DefinirValor(QStringLiteral("AC_HOMOLOGADO"), acordo.Pagas > 0 ? 1 : 0);
        if (acordo.Carne > 0) {
            lista.DefinirValor(QStringLiteral("DT_ACORDO"), acordo.Data);
            lista.DefinirValor(QStringLiteral("QT_PARC_ACORDO"), acordo.Parcelas);
            lista.DefinirValor(QStringLiteral("QT_PARC_PAGA"), acordo.Pagas);
            if (!ValorNulo(acordo.UltimoPagamento))
                lista.DefinirValor(QStringLiteral("DT_ULTIMO_PGTO"), acordo.UltimoPagamento);
        }
        // A process without debts gets totals of 0 from the default entry, while its debtor fields
        // stay blank.
        const TDividasProcesso d = dividas.value(processo);
        lista.DefinirValor(QStringLiteral("VL_ATUALIZADO"), d.Atualizado);
        lista.DefinirValor(QStringLiteral("VALOR_DEVIDO"), d.Devido);
        if (d.Primeira > 0) {
            lista.DefinirValor(QStringLiteral("REFDIVIDA"), d.Primeira);
            lista.DefinirValor(QStringLiteral("DEVEDOR"), d.Devedor);
            lista.DefinirValor(QStringLiteral("CONTRIBUINTE"), d.Contribuinte);
            lista.DefinirValor(QStringLiteral("ID_DEVAJUIZADO"), d.DevedorAjuizado);
            lista.DefinirValor(QStringLiteral("DEVAJUIZADO"), d.NomeAjuizado);
            lista.DefinirValor(QStringLiteral("INSCRICAO"), d.Inscricao);
            lista.DefinirValor(QStringLiteral("MODULO"), d.Modulo);
        }
        lista.Gravar();
    }
    // Adding rows leaves the data set on the last one, so it is taken back to the top.
    lista.Primeiro();
}

QList<int> TPendenciasPainel::Eventos(const QString &ids)
{
    // Reads a comma-separated list as IDS_EVENTO holds it, dropping empty pieces, pieces that are
    // not numbers and repeats: "12, 7,,12,x" gives 12 and 7.
    QList<int> eventos;
    for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int evento = id.trimmed().toInt(&ok);
        if (ok && !eventos.contains(evento))
            eventos << evento;
    }
    return eventos;
}

void TPendenciasPainel::Desconsiderar(const QStringList &idsPorLinha)
{
    QList<int> eventos;
    for (const QString &ids : idsPorLinha)
        eventos += Eventos(ids);
    // With no valid event in the chosen rows there is nothing to change, so no transaction is
    // opened.
    if (eventos.isEmpty())
        return;
    // All events of the selection change together: Confirmar is reached only if StatusEvento
    // reports success. The selections here take events with ST_EVENTO = 1, so those set to 2 no
    // longer appear the next time the list is read.
    TTransacao unidade(AliasPadrao);
    if (!TdmEventosPeticionamento(AliasPadrao).StatusEvento(eventos, 2))
        throw EKoltErro(QStringLiteral("Não foi possível desconsiderar as pendências selecionadas."));
    unidade.Confirmar();
}

QString TPendenciasPainel::TextoSituacaoGeradora(int situacao)
{
    // The codes are those that SQLDividas computes as ST_EVENTO; its 0, for a debt without a
    // matching event, gives an empty text.
    switch (situacao) {
    case 1: return QStringLiteral("CDA Cancelada");
    case 2: return QStringLiteral("CDA Quitada");
    case 3: return QStringLiteral("CDA Excluída");
    }
    return QString();
}

namespace {
namespace pendenciasdividas {

// The debts of the processes with pending events of the row's types and the
// debts that left such a process under a removal event; with umProcesso,
// those of the process :ID_EXECUCAO alone (a level of the list's grid).
QString SQLDividas(bool umProcesso)
{
    // Missing parts become empty texts so that the slash and the other part survive. The piece
    // ends with a comma because it is set between two columns of both halves of the union.
    const QString cda = QStringLiteral("trim(coalesce(cast(D.D017 as varchar(20)), '')) || '/' || "
                                       "  trim(coalesce(cast(D.D028 as varchar(10)), '')) as NR_CDA, ");
    // The first half reads debts still in a process, the second those with no process, found
    // through the event's ID_ORIGEM and shown under the event's process; no debt fits both, so
    // union all repeats none between them. For row 30, with types 1 to 8, type 9 is out of range:
    // ST_EVENTO is 2 or 0 and the second half is empty. For row 31, with 9 to 9, it is 1 or 0 in
    // the first half and 3 in the second.
    return QStringLiteral(
               "select D.ID_EXECUCAO, D.D000 as ID_DIVIDA, %1D.D019 as INSCRICAO, D.D029 as ST_DIVIDA, "
               " D.D001 as MODULO, D.D045 as EXERCICIO, "
               " case when D.D029 = 4 and exists (select 1 from KOLT_EVENTOS V where V.ID_EXECUCAO = D.ID_EXECUCAO "
               "     and V.ST_EVENTO = 1 and V.TP_EVENTO = 9 and V.TP_EVENTO between :INICIAL and :FINAL) then 1 "
               "   when D.D029 = 3 and exists (select 1 from KOLT_EVENTOS V where V.ID_EXECUCAO = D.ID_EXECUCAO "
               "     and V.ST_EVENTO = 1 and V.TP_EVENTO <> 9 and V.TP_EVENTO between :INICIAL and :FINAL) then 2 "
               "   else 0 end as ST_EVENTO "
               "from KOLT_LDIVIDA D where %2D.ID_EXECUCAO in (select V.ID_EXECUCAO from KOLT_EVENTOS V "
               "  where V.ST_EVENTO = 1 and V.TP_EVENTO between :INICIAL and :FINAL) "
               "union all "
               "select V.ID_EXECUCAO, D.D000, %1D.D019, D.D029, D.D001, D.D045, 3 "
               "from KOLT_EVENTOS V join KOLT_LDIVIDA D on D.D000 = V.ID_ORIGEM "
               "where %3V.ST_EVENTO = 1 and V.TP_EVENTO = 9 and V.TP_EVENTO between :INICIAL and :FINAL "
               "and D.ID_EXECUCAO is null "
               "order by 1, 2")
        .arg(cda, umProcesso ? QStringLiteral("D.ID_EXECUCAO = :ID_EXECUCAO and ") : QString(),
             umProcesso ? QStringLiteral("V.ID_EXECUCAO = :ID_EXECUCAO and ") : QString());
}

// The debt's status as the register names it.
QString TextoSituacaoDivida(const QVariant &status)
{
    bool numero = false;
    const int codigo = status.toInt(&numero);
    // The code is checked against the table's size before the lookup. A value outside it, or not a
    // number, is shown as it came, and null as an empty text.
    if (ValorNulo(status) || !numero || codigo < 0 || codigo >= vt_Status_DividaAtiva.Count())
        return ValorNulo(status) ? QString() : status.toString();
    return vt_Status_DividaAtiva.Texto(codigo);
}

} // namespace pendenciasdividas
} // namespace

void TPendenciasPainel::FiltrarDividas(TConjuntoDados &detalhe, int linha)
{
    // These follow the column order of SQLDividas, because the values are copied below by
    // position.
    const QList<std::pair<const char *, QMetaType::Type>> campos = {
        {"ID_EXECUCAO", QMetaType::Int}, {"ID_DIVIDA", QMetaType::Int},  {"NR_CDA", QMetaType::QString},
        {"INSCRICAO", QMetaType::QString}, {"ST_DIVIDA", QMetaType::Int}, {"MODULO", QMetaType::QString},
        {"EXERCICIO", QMetaType::QString}, {"ST_EVENTO", QMetaType::Int}};
    // Parallel to campos, one label for each field; the first is empty because ID_EXECUCAO only
    // links a debt to its process.
    const QStringList rotulos = {QString(), QStringLiteral("Ref. da Dívida"), QStringLiteral("Número da CDA"),
                                 QStringLiteral("Inscrição"), QStringLiteral("Situação"), QStringLiteral("Módulo"),
                                 QStringLiteral("Exercício"), QStringLiteral("Situação Geradora")};
    detalhe.Fechar();
    detalhe.RemoverCampos();
    for (int i = 0; i < campos.size(); ++i) {
        TCampo campo = NovoCampo(QLatin1String(campos.at(i).first), campos.at(i).second, rotulos.at(i), i > 0);
        // The field keeps the numeric code and only its display becomes text.
        if (campo.Nome == QLatin1String("ST_EVENTO"))
            campo.TextoExibicao = [](const QVariant &v) { return TextoSituacaoGeradora(v.toInt()); };
        if (campo.Nome == QLatin1String("ST_DIVIDA"))
            campo.TextoExibicao = &pendenciasdividas::TextoSituacaoDivida;
        detalhe.AdicionarCampo(campo);
    }
    detalhe.CriarDados();
    // The other rows have no debt list. They return with the fields already created, so a grid
    // bound to the data set finds its columns and no rows.
    if (linha != 30 && linha != 31)
        return;
    const auto [inicial, final] = TiposDaLinha(linha);
    // Reopened by a grid, the data set reads one process's debts.
    detalhe.DefinirSQL(pendenciasdividas::SQLDividas(true));
    // ID_EXECUCAO, the third parameter of this SQL, is not set here: it has to be given by whoever
    // reopens the data set for a process.
    detalhe.DefinirParametro(QStringLiteral("INICIAL"), inicial);
    detalhe.DefinirParametro(QStringLiteral("FINAL"), final);
    TConsulta consulta(AliasPadrao);
    // This first load uses the form without the process filter and brings the debts of all
    // processes of the row at once, so it needs only the type range.
    consulta.Preparar(pendenciasdividas::SQLDividas(false));
    consulta.Vincular(QStringLiteral("INICIAL"), inicial);
    consulta.Vincular(QStringLiteral("FINAL"), final);
    consulta.Executar();
    while (consulta.Proximo()) {
        detalhe.Adicionar();
        for (int i = 0; i < campos.size(); ++i) {
            if (!ValorNulo(consulta.Valor(i)))
                detalhe.DefinirValor(i, consulta.Valor(i));
        }
        detalhe.Gravar();
    }
    detalhe.Primeiro();
}
