/*
 * Builds the posting reports in three forms: an analytic listing with one block per payment, a
 * table of sums by month, and a row set for export. Each run sets the titles, creates a fresh row
 * set, binds the period and carnê types to one SQL text and fills the rows; the two printed forms
 * then build a layout over those rows. The titles, rows, totals and report are members that later
 * calls read, so the audit methods and Relatorio() belong after the run they describe. Both
 * printed forms share FBase and FLayout, so each build sets them again.
 */
#include "Rel_Baixas.h"

#include "ArquivoIni.h"
#include "Auditoria.h"
#include "BandasLayout.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "LinhasRelatorio.h"
#include "ListaChaves.h"
#include "RelatorioLayout.h"
#include "ValoresParcela.h"

#include <QDateTime>
#include <QTime>

#include <cmath>

namespace {

using namespace BandasLayout;

// The fields and money cells of the bands look up their row set by this name, and AdicionarDados
// registers the rows under it. Both sides have to use the same constant, or the cells would refer
// to a set the report does not have.
const QString relbx_Linhas = QStringLiteral("TB_Relatorio");
const QString relbx_Exportar = QStringLiteral("qryExportar");

// The kinds of printed line of the analytic report.
enum relbx_Tipo {
    // These values go into the TIPO column of the printed rows, and each band of the analytic
    // layout prints only for its own value. They are unrelated to TLinhaBaixa::Tipo, which tells a
    // guide (1) from an instalment (0).
    relbx_Baixa = 1,
    relbx_Banco = 2,
    relbx_CabOcorrencias = 3,
    relbx_Ocorrencia = 4,
    relbx_CabDividas = 5,
    relbx_Divida = 6,
    relbx_CabComposicao = 7,
    relbx_Conta = 8,
    relbx_Sintetico = 10,
};

// The position gives the month (index 0 is month 1), and the names serve both as SQL aliases and
// as field names of the monthly rows. They stay without accents for that reason; the printed
// spelling comes from the parallel list below, which must keep the same order.
const QStringList relbx_Meses{QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARCO"),
                              QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
                              QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
                              QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
const QStringList relbx_RotulosMeses{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                     QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                     QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                     QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};

// The user of the newest manual posting occurrence ("KOPA", of a type of
// system code 100 when porTipo) of the record named by origem.
QString relbx_Baixador(const QString &origem, bool porTipo)
{
    // The join stands inside the subquery that picks the occurrence, so the type limits which
    // occurrence counts as newest. If it stood outside, a newer occurrence of another type would
    // be picked first and the name would come back null. Newest means the highest REFERENCIAL, not
    // the latest date.
    const QString tipo = porTipo ? QStringLiteral(" join ZEQ_TP_OCORRENCIA tp on (tp.ID_TP_OCORRENCIA = o2.ID_TP_OCORRENCIA"
                                                  " and tp.CODSIS = 100)")
                                 : QString();
    return QStringLiteral("(select u.NOME from UVE_OCORRENCIAS o left join UVE_USUARIOS u on (u.CODIGO_USUARIO = o.REF_USUARIO)"
                          " where o.REFERENCIAL = (select max(o2.REFERENCIAL) from UVE_OCORRENCIAS o2%1"
                          " where o2.REF_ORIGEM = %2 and o2.TIPO = 'KOPA'))")
        .arg(tipo, origem);
}

// The bank-file columns of a payment's movement m, or nulls.
QString relbx_ColunasBanco(bool detalhes)
{
    // The nulls keep the column count and types the same with and without details. Both halves of
    // the analytic union therefore match, and its reader can take positions 15 to 20 without
    // asking whether details were chosen.
    if (!detalhes)
        return QStringLiteral(", cast(null as varchar(40)) as BANCO, cast(null as timestamp) as DT_MOVIMENTO,"
                              " cast(null as timestamp) as DT_IMPORTACAO, cast(null as varchar(60)) as DS_DISCREPANCIA,"
                              " cast(null as timestamp) as DT_BAIXA, cast(null as varchar(40)) as USUARIO_BAIXA");
    return QStringLiteral(", cast(mb.NOME_BANCO as varchar(40)) as BANCO, ma.DATA_MOVIMENTO as DT_MOVIMENTO,"
                          " ma.DATA_IMPORTACAO as DT_IMPORTACAO, cast(md.DESCRICAO as varchar(60)) as DS_DISCREPANCIA,"
                          " m.DT_HR_BAIXA as DT_BAIXA, cast(mu.NOME_COMPLETO as varchar(40)) as USUARIO_BAIXA");
}

// These joins start from the alias m but do not join FYQ_MOVIMENTOS themselves, so the caller must
// have joined it as m earlier in the same statement. They are left joins: a payment with no bank
// file behind it stays in the list with empty bank columns.
QString relbx_JuncoesBanco(bool detalhes)
{
    if (!detalhes)
        return {};
    return QStringLiteral(" left join FYQ_DISCREPANCIA md on (md.REFERENCIAL = m.DISCREPANCIA)"
                          " left join FYQ_ARQUIVOS ma on (ma.REFERENCIAL = m.REF_ARQUIVO)"
                          " left join FYQ_CONVENIOS mv on (mv.REFERENCIAL = ma.REF_CONVENIO)"
                          " left join UVE_BANCOS mb on (mb.REFERENCIAL = mv.REF_BANCO)"
                          " left join UVE_USUARIOS mu on (mu.CODIGO_USUARIO = m.USER_BAIXA)");
}

// The status condition of the instalments by option; option 5 has none.
QString relbx_Status(int listar)
{
    // The number is the position in CaptionsListarBaixas. Option 3 returns a bare "or", so callers
    // must wrap the result in parentheses; without them the period and type conditions that follow
    // would bind only to its second part.
    switch (listar) {
    case 0: return QStringLiteral("(b.STATUS > 1) and (p.STATUS in (4, 5, 12))");
    case 1: return QStringLiteral("(b.STATUS > 1) and (p.STATUS = 5)");
    case 2:
    case 4: return QStringLiteral("(b.STATUS > 1) and (p.STATUS in (4, 12))");
    case 3: return QStringLiteral("(b.STATUS = 6) or (p.STATUS in (3, 8))");
    default: return QStringLiteral("0=0");
    }
}

// The guide part's condition on its bank movement by option.
QString relbx_MovimentoGuia(int listar)
{
    // The text leaves one parenthesis open, which the comparison added below closes. A guide with
    // at least one bank movement counts as automatic (option 1) and one with none as manual
    // (options 2 and 4). Options 0 and 5 take guides of both kinds, and option 3 does not query
    // guides.
    const QString contagem = QStringLiteral(
        " and ((select count(1) from FYQ_MOVIMENTOS mz where mz.MODULO = 'ZEQ' and mz.REF_PARCELA = tlp.REFERENCIAL)");
    if (listar == 1)
        return contagem + QStringLiteral(" > 0)");
    if (listar == 2 || listar == 4)
        return contagem + QStringLiteral(" = 0)");
    return {};
}

QString relbx_Data(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QString relbx_Cortado(const QString &texto)
{
    return texto.left(255);
}

// The text is built as "dd/MM/yyyy hh:mm:ss" and cut to the wanted length: 10 characters leave the
// date alone, 16 would add hours and minutes. A null gives an empty text, so the cell prints
// blank.
QString relbx_TextoData(const QVariant &valor, int tamanho = 10)
{
    if (valor.isNull())
        return {};
    return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")).left(tamanho);
}

} // namespace

// A payment as the analytic statement gives it.
struct TRelBaixas::TLinhaBaixa
{
    QString Nome, Inscricao, Usuario, Parcela, Modulo;
    // Pago is what was paid and Principal the amount before correction, interest and fine. The
    // difference between the two, less those three, becomes the excess in LinhaAnalitica.
    double Pago = 0, Principal = 0;
    QDateTime DataPagto;
    // 1 for a guide and 0 for an instalment, as the constants in the two halves of SQLAnalitico
    // give it. SubLinhas passes it on to find the debts and uses it to leave guides out of the
    // composition block.
    int Tipo = 0;
    // For an instalment this holds the reference of its carnê, and for a guide the guide's own
    // reference. Which of the two it is can only be told together with Tipo.
    int NumeroAcordo = 0;
    int Referencial = 0;
    QString Banco, Discrepancia, UsuarioBaixa;
    // Kept as QVariant rather than QDateTime so that a null from the query reaches relbx_TextoData
    // as a null and prints as blank.
    QVariant DtMovimento, DtImportacao, DtBaixa;
};

// The position of each caption is the value of Listar that the SQL conditions test, so a caption
// may be reworded but not moved: position 3 must stay the cancellations and position 4 the
// detailed manual postings.
const QStringList &CaptionsListarBaixas()
{
    static const QStringList captions{QStringLiteral("Automática + Manual"), QStringLiteral("Baixa Automática"),
                                      QStringLiteral("Baixa Manual"),        QStringLiteral("Cancelamentos"),
                                      QStringLiteral("Bx. Manual Detalhada"), QStringLiteral("Baixa por Guia de Quitação")};
    return captions;
}

// The position is the value of Ordem and also indexes the "ordens" lists in SQLAnalitico and
// SQLExportacao. All three have to keep the same order, or the footer would name a sort that the
// rows do not follow.
const QStringList &CaptionsOrdemBaixas()
{
    static const QStringList captions{QStringLiteral("Data do Pagamento"), QStringLiteral("Inscrição"),
                                      QStringLiteral("Nome")};
    return captions;
}

TRelBaixas::TRelBaixas(const TOpcoesBaixas &opcoes)
    : FOpcoes(opcoes)
{
}

// Defined here, where RelatorioLayout.h is included, so that the report held by FRelatorio is
// destroyed with its complete type known.
TRelBaixas::~TRelBaixas() = default;

// Option 1, for example, gives "Relação de Pagamento (Baixa Automática)". An option outside the
// captions leaves the parentheses empty, because value() returns an empty text where at() would
// fail.
QString TRelBaixas::NomeRelatorio(int listar)
{
    if (listar == 3)
        return QStringLiteral("Relação de Cancelamentos");
    return QStringLiteral("Relação de Pagamento (") + CaptionsListarBaixas().value(listar) + u')';
}

// Valid only after Analitico or Sintetico has run, since those two create the report. Exportar
// fills rows but builds no report, so calling this after an export alone would dereference an
// empty pointer.
TRelatorioLayout &TRelBaixas::Relatorio()
{
    return *FRelatorio;
}

// Refuses by throwing ERecusa with the caller's own title and message. Equal dates pass and mean a
// single day. The callers run it before touching any member, so a refused period leaves the result
// of the previous run in place.
void TRelBaixas::ValidarPeriodo(const QString &titulo, const QString &mensagem) const
{
    if (FOpcoes.Inicial > FOpcoes.Final)
        throw ERecusa(titulo, mensagem);
}

// The period binds as its first moment and the first moment of the day
// after its last: a payment at any hour of the final date is inside. The
// carnê types chosen bind as CondicaoTipos lists them.
void TRelBaixas::VincularFiltros(TConsulta &consulta) const
{
    // For a period of 01/01 to 31/01 the bounds are 01/01 00:00 and 01/02 00:00. The statements
    // compare with ">=" on the first and "<" on the second, so a payment on 31/01 at 23:59:59 is
    // in and one on 01/02 at 00:00 is out.
    consulta.Vincular(QStringLiteral("XDATAINI"), QDateTime(FOpcoes.Inicial, QTime(0, 0)));
    consulta.Vincular(QStringLiteral("XDATAFIM"), QDateTime(FOpcoes.Final.addDays(1), QTime(0, 0)));
    // The markers exist in the statement only when CondicaoTipos wrote them, and that depends on
    // this same test and the same list size. The two methods must change together, or values and
    // markers would no longer match.
    if (FOpcoes.RestringeTipos())
        VincularFatia(consulta, FOpcoes.TiposCarne, int(FOpcoes.TiposCarne.size()));
}

// Gives an empty text when the choice does not restrict the types, so callers can append it
// unconditionally. It names the alias b, which must stand for KOLT_CARNES in the statement that
// receives it.
QString TRelBaixas::CondicaoTipos() const
{
    if (!FOpcoes.RestringeTipos())
        return {};
    return QStringLiteral(" and (%1)").arg(CondicaoFatia(QStringLiteral("b.TIPO_CARNE"), int(FOpcoes.TiposCarne.size())));
}

QString TRelBaixas::CondicaoPeriodoParcela(bool exportacao) const
{
    const QString periodo = QStringLiteral("(p.DATA_PAGTO >= :XDATAINI and p.DATA_PAGTO < :XDATAFIM)");
    // With this choice the period applies to the date of the posting occurrence instead of the
    // payment date. Using "exists" rather than a join keeps an instalment with several occurrences
    // in the period on a single row.
    if (FOpcoes.ComLancamento())
        return QStringLiteral(" and exists (select 1 from UVE_OCORRENCIAS o where o.REF_ORIGEM = p.REFERENCIAL"
                              " and o.TIPO = 'KOPA' and o.DATA >= :XDATAINI and o.DATA < :XDATAFIM)");
    // The export must not receive the condition on m, because SQLExportacao joins the bank
    // movements only when details are chosen and the alias would otherwise be unknown.
    // Cancellations are selected by status and period alone.
    if (FOpcoes.Listar == 3 || exportacao)
        return QStringLiteral(" and ") + periodo;
    return QStringLiteral(" and ") + periodo + QStringLiteral(" and (coalesce(m.STATUS, 0) <> 5)");
}

// Joins two selects with "union all": first the guides, then the carnê instalments. Both give the
// same 15 columns plus the six bank columns, and Analitico reads them by position, so a column
// added or moved in one half must change in the other and in the reader. Option 3 leaves out the
// guides; the instalment half then stands alone without column aliases, which reading by position
// allows.
QString TRelBaixas::SQLAnalitico() const
{
    const bool detalhes = FOpcoes.Detalhes;
    // The filter is joined with "+" after the arg() calls of the statement are done. Were it part
    // of a text still waiting for arg(), a "%" followed by a digit inside a LIKE pattern would be
    // taken for a marker. The same text goes into both halves, so the names it uses must exist in
    // each.
    const QString filtro =
        FOpcoes.Filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(FOpcoes.Filtro);
    QString sql;
    if (FOpcoes.Listar != 3) {
        // A guide may have many detail lines, so only the one with the lowest REFERENCIAL is
        // joined; joining them all would repeat the guide and its amount once per line. That
        // single line supplies the inscription, the person and the tribute. The later test
        // "tlpd.TIPO = 1" also drops guides with no detail line, although the join is a left one.
        sql += QStringLiteral(
                   "select cast(pe.NOME_RAZAO as varchar(100)) as NOME, cast(d.D019 as varchar(20)) as INSCRICAO,"
                   " cast(case when exists (select 1 from FYQ_MOVIMENTOS mz where mz.MODULO = 'ZEQ'"
                   " and mz.REF_PARCELA = tlp.REFERENCIAL) then 'Baixa Automática' else %1 end as varchar(20)) as USUARIO,"
                   " cast(t.DESCRICAO as varchar(35)) as DESCRICAO, cast(d.D020 as varchar(2)) as TRIBUTO,"
                   " cast(tlp.REFERENCIAL as varchar(12)) as AVISO, coalesce(tlp.VALOR_PAGO, 0) as VLR_PAGO,"
                   " tlp.DTPAGTO as DATA_PAGTO, cast('GUIA' as varchar(4)) as PARCELA,"
                   " cast(tlp.MODULO as varchar(4)) as MODULO, cast(tlp.STATUS as integer) as STATUS,"
                   " cast(1 as integer) as TIPO, tlp.REFERENCIAL as NUMEROACORDO,"
                   " coalesce(tlp.VALOR, 0) as VALOR_PRINCIPAL, tlp.REFERENCIAL as REFERENCIAL%2"
                   " from ZEQ_LOTE_PARCELAS tlp"
                   " left join ZEQ_LOTE_PARCELAS_DET tlpd on (tlpd.REFERENCIAL = (select min(pd.REFERENCIAL)"
                   " from ZEQ_LOTE_PARCELAS_DET pd where pd.REF_LOTE = tlp.REFERENCIAL))"
                   " left join KOLT_LDIVIDA d on (d.D000 = tlpd.REF_ORIGEM)"
                   " left join ZEQ_TRIBUTOS t on (t.TRIBUTO = d.D020)"
                   " left join ROJ_PESSOA pe on (pe.ID_PESSOA = d.D011)")
                   .arg(relbx_Baixador(QStringLiteral("tlpd.REF_ORIGEM"), true), relbx_ColunasBanco(detalhes));
        // Guides need the bank movement only for the detail columns, so it is joined only then.
        // The instalment half always joins it, because the amounts and the period condition there
        // use m.
        if (detalhes)
            sql += QStringLiteral(" left join FYQ_MOVIMENTOS m on (m.REF_PARCELA = tlp.REFERENCIAL and m.MODULO = 'ZEQ')") +
                   relbx_JuncoesBanco(true);
        // A guide is matched by its creation date when the choice is by posting, where an
        // instalment is matched by its occurrence date instead. Without that choice both go by the
        // payment date.
        const QString data = FOpcoes.ComLancamento() ? QStringLiteral("tlp.DATA_CRIACAO") : QStringLiteral("tlp.DTPAGTO");
        sql += QStringLiteral(" where tlpd.TIPO = 1 and (%1 >= :XDATAINI and %1 < :XDATAFIM)").arg(data) +
               relbx_MovimentoGuia(FOpcoes.Listar) + filtro + QStringLiteral(" union all ");
    }
    // Paid amount and principal come from the bank movement when it has them, and from the
    // instalment otherwise. nullif turns a movement's zero into null so that it does not win: a
    // movement of 0 with an instalment of 50.00 gives 50.00, and if both are missing the result is
    // 0. Movements of status 5 are left out in the join itself, so the instalment stays listed
    // without them.
    sql += QStringLiteral(
               "select cast(pe.NOME_RAZAO as varchar(100)), cast(a.D019 as varchar(20)),"
               " cast(case when p.STATUS = 5 then 'Baixa Automatica' else %1 end as varchar(20)),"
               " cast(d.DESCRICAO as varchar(35)), cast(b.TRIBUTO as varchar(2)), cast(b.AVISO as varchar(12)),"
               " coalesce(nullif(m.VALOR_PAGO, 0), p.VLR_PAGO, 0), p.DATA_PAGTO, cast(p.PARCELA as varchar(4)),"
               " cast('KOLT' as varchar(4)), cast(p.STATUS as integer), cast(0 as integer), p.REFERENCIAL_CARNE,"
               " coalesce(nullif(m.VALOR_ORIGEM, 0), p.VALOR, 0), p.REFERENCIAL%2"
               " from KOLT_PARCELAS p"
               " left join KOLT_CARNES b on (b.REFERENCIAL = p.REFERENCIAL_CARNE)"
               " left join KOLT_LDIVIDA a on (a.D000 = b.REFERENCIAL_DADOS)"
               " left join ZEQ_TRIBUTOS d on (d.TRIBUTO = b.TRIBUTO)"
               " left join FYQ_MOVIMENTOS m on (p.REFERENCIAL = m.REF_PARCELA and m.MODULO = 'KOLT'"
               " and m.STATUS <> 5 and m.TRIBUTO = d.TRIBUTO)")
               .arg(relbx_Baixador(QStringLiteral("p.REFERENCIAL"), true), relbx_ColunasBanco(detalhes));
    sql += relbx_JuncoesBanco(detalhes);
    sql += QStringLiteral(" left join ROJ_PESSOA pe on (pe.ID_PESSOA = b.DEVEDOR)");
    sql += QStringLiteral(" where (%1)").arg(relbx_Status(FOpcoes.Listar)) + CondicaoTipos() +
           CondicaoPeriodoParcela(false);
    // An instalment that stands in several guide lines is listed once.
    if (FOpcoes.Listar == 5)
        sql += QStringLiteral(" and exists (select 1 from ZEQ_LOTE_PARCELAS_DET det where det.REF_ORIGEM = p.REFERENCIAL)");
    sql += filtro;
    // The numbers are column positions, as a sort over a union needs: 1 name, 2 inscription, 5
    // tribute, 8 payment date, 9 instalment. Position 15, the reference, is added last so that
    // rows equal in all the others still come out in a steady order. An unknown Ordem falls back
    // to the payment date.
    static const QStringList ordens{QStringLiteral("8, 2, 5, 9"), QStringLiteral("2, 5, 9"), QStringLiteral("1, 2, 5, 9")};
    sql += QStringLiteral(" order by ") + ordens.value(FOpcoes.Ordem, ordens.first()) + QStringLiteral(", 15");
    return sql;
}

// The period always appears, but its place depends on the type choice. With types chosen, the
// title reads "name de 01/01/2024 à 31/01/2024" and the subtitle lists the types; otherwise the
// title is the name alone and the subtitle gives the period. The layouts and the audit texts read
// these members, so this must run before them.
void TRelBaixas::DefinirTitulos(bool analitico)
{
    FNome = NomeRelatorio(FOpcoes.Listar);
    const QString inicial = relbx_Data(FOpcoes.Inicial);
    const QString final_ = relbx_Data(FOpcoes.Final);
    if (FOpcoes.RestringeTipos()) {
        FSubtitulo = QStringLiteral("Somente carnês do(s) tipo(s): ") + FOpcoes.TextoTipos;
        FTitulo = QStringLiteral("%1 de %2 à %3").arg(FNome, inicial, final_);
    } else {
        FTitulo = FNome;
        FSubtitulo = QStringLiteral("Período: %1 à %2").arg(inicial, final_);
    }
    FRodape = analitico ? QStringLiteral("'Ordenado por %1'").arg(CaptionsOrdemBaixas().value(FOpcoes.Ordem))
                        : QString();
}

// Runs in two passes. The first reads all payments into a list; the second writes the lines of
// each, running further queries per payment. The printed rows go into one set where TIPO tells the
// kinds apart, so a payment is directly followed by its bank line and blocks.
void TRelBaixas::Analitico()
{
    ValidarPeriodo(QStringLiteral("Imprimir Recebimentos"), QStringLiteral("Data inicial maior que a data final!"));
    DefinirTitulos(true);
    // The totals and the row set start anew on each run, so running the same object twice does not
    // add the second run to the first.
    FTotais = {};
    FLinhas = NovasLinhas(
        relbx_Linhas,
        {{QStringLiteral("TIPO"), QMetaType::Int},         {QStringLiteral("LINHA"), QMetaType::Bool},
         {QStringLiteral("INSCRICAO"), QMetaType::QString}, {QStringLiteral("NOME"), QMetaType::QString},
         {QStringLiteral("PARCELA"), QMetaType::QString},   {QStringLiteral("VALOR_PRINCIPAL"), QMetaType::Double},
         {QStringLiteral("CORRECAO"), QMetaType::Double},   {QStringLiteral("MULTA"), QMetaType::Double},
         {QStringLiteral("JUROS"), QMetaType::Double},      {QStringLiteral("EXCEDENTE"), QMetaType::Double},
         {QStringLiteral("LADO"), QMetaType::QString},      {QStringLiteral("VLR_PAGO"), QMetaType::Double},
         {QStringLiteral("DATA_PAGTO"), QMetaType::QDate},  {QStringLiteral("USUARIO"), QMetaType::QString},
         {QStringLiteral("T1"), QMetaType::QString},        {QStringLiteral("T2"), QMetaType::QString},
         {QStringLiteral("T3"), QMetaType::QString},        {QStringLiteral("T4"), QMetaType::QString},
         {QStringLiteral("T5"), QMetaType::QString},        {QStringLiteral("T6"), QMetaType::QString},
         {QStringLiteral("VALOR"), QMetaType::Double}});

    // The query lives only in the inner block and is closed before the second pass, in which
    // LinhaAnalitica and SubLinhas do their own reading for each payment.
    QList<TLinhaBaixa> baixas;
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(SQLAnalitico());
        VincularFiltros(consulta);
        consulta.Executar();
        while (consulta.Proximo()) {
            TLinhaBaixa b;
            b.Nome = consulta.Valor(0).toString().trimmed();
            b.Inscricao = consulta.Valor(1).toString().trimmed();
            b.Usuario = consulta.Valor(2).toString().trimmed();
            b.Pago = ValorLido(consulta.Valor(6));
            b.DataPagto = consulta.Valor(7).toDateTime();
            b.Parcela = consulta.Valor(8).toString().trimmed();
            b.Modulo = consulta.Valor(9).toString().trimmed();
            b.Tipo = consulta.Valor(11).toInt();
            b.NumeroAcordo = consulta.Valor(12).toInt();
            b.Principal = ValorLido(consulta.Valor(13));
            b.Referencial = consulta.Valor(14).toInt();
            b.Banco = consulta.Valor(15).toString().trimmed();
            b.DtMovimento = consulta.Valor(16);
            b.DtImportacao = consulta.Valor(17);
            b.Discrepancia = consulta.Valor(18).toString().trimmed();
            b.DtBaixa = consulta.Valor(19);
            b.UsuarioBaixa = consulta.Valor(20).toString().trimmed();
            baixas.append(b);
        }
    }
    // Counted here because FLinhas will also hold bank lines, headings and blocks; its row count
    // would be higher than the number of payments the summary states.
    FBaixas = int(baixas.size());
    QString inscricaoAnterior;
    for (int i = 0; i < baixas.size(); ++i) {
        const TLinhaBaixa &b = baixas.at(i);
        // The flag asks for a rule wherever the inscription differs from that of the payment just
        // before, except above the first. It depends on the sort: inscriptions A, A, B, A get a
        // rule before B and another before the last A.
        LinhaAnalitica(b, FOpcoes.Listar == 4 && i > 0 && b.Inscricao != inscricaoAnterior);
        inscricaoAnterior = b.Inscricao;
        SubLinhas(b);
    }
    FLinhas->Primeiro();
    MontarAnalitico();
}

// One payment: fine, interest and correction valued again for its payment
// date by its own update rule (a guide's or an agreement instalment's), and
// the excess paid above or below principal plus those three.
void TRelBaixas::LinhaAnalitica(const TLinhaBaixa &b, bool novaInscricao)
{
    // The instalment half carries the instalment number in this column and the guide half the
    // constant "GUIA", so the text decides which system's rule values the payment. The reference
    // passed along is the guide's or the instalment's accordingly.
    const QString sistema = b.Parcela == QLatin1String("GUIA") ? QStringLiteral("ZEQ") : QStringLiteral("KOLT");
    const TValoresParcela valores = CalculaValores(sistema, b.DataPagto.date(), b.Referencial);
    // The parts are rounded before the excess is worked out, so that the printed figures of a line
    // add up to the cent. With principal 100.00, correction 2.00, interest 1.00 and fine 2.00, a
    // payment of 110.00 leaves 5.00 "A maior", and one of 103.00 leaves -2.00, printed as 2.00 "A
    // menor".
    const double multa = RoundDec(valores.Multa, 2);
    const double juros = RoundDec(valores.Juros, 2);
    const double correcao = RoundDec(valores.Correcao, 2);
    const double excedente = RoundDec(b.Pago - (b.Principal + correcao + juros + multa), 2);
    // Each sum is rounded at every step, which keeps the small binary errors of double from
    // building up over a long list.
    FTotais.Pago = RoundDec(FTotais.Pago + b.Pago, 2);
    FTotais.Principal = RoundDec(FTotais.Principal + b.Principal, 2);
    FTotais.Multa = RoundDec(FTotais.Multa + multa, 2);
    FTotais.Juros = RoundDec(FTotais.Juros + juros, 2);
    FTotais.Correcao = RoundDec(FTotais.Correcao + correcao, 2);
    // Payments above and below the amount due go into separate totals and do not cancel each
    // other. The shortfall is kept positive: subtracting an excess of -2.00 raises ExcedenteMenor
    // by 2.00. An excess of exactly zero touches neither total and leaves LADO empty.
    if (excedente > 0)
        FTotais.ExcedenteMaior = RoundDec(FTotais.ExcedenteMaior + excedente, 2);
    else if (excedente < 0)
        FTotais.ExcedenteMenor = RoundDec(FTotais.ExcedenteMenor - excedente, 2);
    const QString lado = excedente > 0 ? QStringLiteral("A maior") : excedente < 0 ? QStringLiteral("A menor") : QString();
    GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relbx_Baixa},
                           {QStringLiteral("LINHA"), novaInscricao},
                           {QStringLiteral("INSCRICAO"), b.Inscricao},
                           {QStringLiteral("NOME"), b.Nome},
                           {QStringLiteral("PARCELA"), b.Parcela},
                           {QStringLiteral("VALOR_PRINCIPAL"), b.Principal},
                           {QStringLiteral("CORRECAO"), correcao},
                           {QStringLiteral("MULTA"), multa},
                           {QStringLiteral("JUROS"), juros},
                           {QStringLiteral("EXCEDENTE"), std::fabs(excedente)},
                           {QStringLiteral("LADO"), lado},
                           {QStringLiteral("VLR_PAGO"), b.Pago},
                           {QStringLiteral("DATA_PAGTO"), b.DataPagto.date()},
                           {QStringLiteral("USUARIO"), b.Usuario}});
    // The bank line goes in straight after its payment, since the report prints rows in the order
    // they were written. It is written even when the payment has no bank movement; its cells are
    // then blank.
    if (FOpcoes.Detalhes)
        GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relbx_Banco},
                               {QStringLiteral("T1"), b.Banco},
                               {QStringLiteral("T2"), relbx_TextoData(b.DtMovimento)},
                               {QStringLiteral("T3"), relbx_TextoData(b.DtImportacao)},
                               {QStringLiteral("T4"), relbx_TextoData(b.DtBaixa)},
                               {QStringLiteral("T5"), b.Discrepancia},
                               {QStringLiteral("T6"), b.UsuarioBaixa}});
}

// The blocks under a payment: its posting occurrences (option 4), the
// debts behind it ("Tributo") and its carnê's accounts ("Composição
// Parcelas", instalments only).
void TRelBaixas::SubLinhas(const TLinhaBaixa &b)
{
    if (FOpcoes.Listar == 4) {
        // The heading is a row of its own, written before the query runs, so it prints even when
        // no occurrence follows. The debts and composition blocks below work the same way.
        GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relbx_CabOcorrencias}});
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral(
            "select e.DATA, e.PROCESSO, e.HISTORICO, f.NOME from UVE_OCORRENCIAS e"
            " left join UVE_USUARIOS f on (f.CODIGO_USUARIO = e.REF_USUARIO)"
            " where e.TIPO = 'KOPA' and e.REF_ORIGEM = :REFERENCIAL order by e.REFERENCIAL"));
        consulta.Vincular(QStringLiteral("REFERENCIAL"), b.Referencial);
        consulta.Executar();
        // simplified() turns line breaks and runs of spaces in the history into single spaces, so
        // the text suits a cell that is one line high.
        while (consulta.Proximo())
            GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relbx_Ocorrencia},
                                   {QStringLiteral("T1"), consulta.Valor(3).toString().trimmed()},
                                   {QStringLiteral("T2"), relbx_TextoData(consulta.Valor(0))},
                                   {QStringLiteral("T3"), consulta.Valor(1).toString().trimmed()},
                                   {QStringLiteral("T4"), consulta.Valor(2).toString().simplified()}});
    }
    if (FOpcoes.Tributo) {
        GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relbx_CabDividas}});
        // NumeroAcordo and Tipo go together: a guide is looked up by its own reference and an
        // instalment by that of its carnê. Each debt must have at least four texts, in the order
        // of the CabDividas captions: inscription, module, tribute and year.
        for (const QStringList &divida : DividasDoPagamento(b.NumeroAcordo, b.Tipo))
            GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relbx_Divida},
                                   {QStringLiteral("T1"), divida.at(0)},
                                   {QStringLiteral("T2"), divida.at(1)},
                                   {QStringLiteral("T3"), divida.at(2)},
                                   {QStringLiteral("T4"), divida.at(3)}});
    }
    // Only instalments pass this test, because the query needs a carnê reference and NumeroAcordo
    // holds one only when Tipo is 0. The accounts are those of the whole carnê, so two instalments
    // of the same carnê show the same composition.
    if (FOpcoes.Composicao && b.Tipo == 0) {
        GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relbx_CabComposicao}});
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral(
            "select cast(pc.DESCRICAO as varchar(40)), mv.VALOR from KOLT_MOVIMENTOS mv"
            " left join ZEQ_PLANO_CONTAS pc on (pc.MODULO = 'KOLT' and pc.CONTA = mv.CONTA)"
            " where mv.REFERENCIAL_CARNE = :CARNE order by mv.CONTA"));
        consulta.Vincular(QStringLiteral("CARNE"), b.NumeroAcordo);
        consulta.Executar();
        while (consulta.Proximo())
            GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relbx_Conta},
                                   {QStringLiteral("T1"), consulta.Valor(0).toString().trimmed()},
                                   {QStringLiteral("VALOR"), ValorLido(consulta.Valor(1))}});
    }
}

// Turns months into columns: each of the twelve sums adds a payment only if its month matches, and
// grouping is by year, description and tribute. A payment of 80.00 in March 2024 adds 80.00 to the
// third sum of the 2024 row and 0 to the others. The halves are grouped separately and joined with
// "union all", so a tribute with both guides and instalments in a year gets two rows.
QString TRelBaixas::SQLSintetico() const
{
    QStringList somasGuia, somasParcela;
    for (int mes = 1; mes <= 12; ++mes) {
        somasGuia << QStringLiteral("sum(case when extract(month from tlp.DTPAGTO) = %1 then coalesce(tlp.VALOR_PAGO, 0)"
                                    " else 0 end) as %2")
                         .arg(mes)
                         .arg(relbx_Meses.at(mes - 1));
        somasParcela << QStringLiteral("sum(case when extract(month from p.DATA_PAGTO) = %1 then coalesce(p.VLR_PAGO, 0)"
                                       " else 0 end)")
                            .arg(mes);
    }
    QString sql;
    if (FOpcoes.Listar != 3) {
        // This date only selects the guides. The year and the month columns still come from the
        // payment date, so with the choice by posting a row may show months outside the chosen
        // period.
        const QString data = FOpcoes.ComLancamento() ? QStringLiteral("tlp.DATA_CRIACAO") : QStringLiteral("tlp.DTPAGTO");
        sql += QStringLiteral("select cast(extract(year from tlp.DTPAGTO) as integer) as ANO,"
                              " cast(t.DESCRICAO as varchar(35)) as DESCRICAO, cast(d.D020 as varchar(2)) as TRIBUTO, ") +
               somasGuia.join(QStringLiteral(", ")) +
               QStringLiteral(" from ZEQ_LOTE_PARCELAS tlp"
                              " left join ZEQ_LOTE_PARCELAS_DET tlpd on (tlpd.REFERENCIAL = (select min(pd.REFERENCIAL)"
                              " from ZEQ_LOTE_PARCELAS_DET pd where pd.REF_LOTE = tlp.REFERENCIAL))"
                              " left join KOLT_LDIVIDA d on (d.D000 = tlpd.REF_ORIGEM)"
                              " left join ZEQ_TRIBUTOS t on (t.TRIBUTO = d.D020)"
                              " where tlpd.TIPO = 1 and (%1 >= :XDATAINI and %1 < :XDATAFIM) and (tlp.REFERENCIAL > 0)")
                   .arg(data) +
               relbx_MovimentoGuia(FOpcoes.Listar) + QStringLiteral(" group by 1, 2, 3 union all ");
    }
    sql += QStringLiteral("select cast(extract(year from p.DATA_PAGTO) as integer), cast(d.DESCRICAO as varchar(35)),"
                          " cast(b.TRIBUTO as varchar(2)), ") +
           somasParcela.join(QStringLiteral(", ")) +
           QStringLiteral(" from KOLT_PARCELAS p left join KOLT_CARNES b on (b.REFERENCIAL = p.REFERENCIAL_CARNE)"
                          " left join KOLT_LDIVIDA a on (a.D000 = b.REFERENCIAL_DADOS)"
                          " left join ZEQ_TRIBUTOS d on (d.TRIBUTO = b.TRIBUTO)"
                          " left join FYQ_MOVIMENTOS m on (p.REFERENCIAL = m.REF_PARCELA and m.MODULO = 'KOLT'"
                          " and m.TRIBUTO = b.TRIBUTO and m.STATUS <> 5)");
    // The status text is wrapped in parentheses because option 3 contains an "or".
    // CondicaoPeriodoParcela(false) names the alias m, which is why the movements are joined above
    // even though the sums take p.VLR_PAGO.
    sql += QStringLiteral(" where (%1)").arg(relbx_Status(FOpcoes.Listar)) + CondicaoTipos() +
           CondicaoPeriodoParcela(false) + QStringLiteral(" and (p.REFERENCIAL > 0)");
    if (FOpcoes.Listar == 5)
        sql += QStringLiteral(" and exists (select 1 from ZEQ_LOTE_PARCELAS_DET det where det.REF_ORIGEM = p.REFERENCIAL)");
    if (!FOpcoes.Filtro.trimmed().isEmpty())
        sql += QStringLiteral(" and (%1)").arg(FOpcoes.Filtro);
    sql += QStringLiteral(" group by 1, 2, 3 order by 2, 1, 3");
    return sql;
}

// Reads the grouped rows straight into the row set, adding a total across each row and totals down
// each column on the way. Nothing is queried per row, so the list in memory that Analitico needs
// is not used here.
void TRelBaixas::Sintetico()
{
    DefinirTitulos(false);
    // Thirteen sums: positions 0 to 11 hold the months and position 12 the grand total.
    // MontarSintetico walks them with the same index as its columns.
    FMeses = QList<double>(13, 0.0);
    QList<TCampoLinha> campos{{QStringLiteral("TIPO"), QMetaType::Int},
                              {QStringLiteral("DESCRICAO"), QMetaType::QString},
                              {QStringLiteral("ANO"), QMetaType::Int},
                              {QStringLiteral("TRIBUTO"), QMetaType::QString}};
    for (const QString &mes : relbx_Meses)
        campos.append({mes, QMetaType::Double});
    campos.append({QStringLiteral("TOTAL"), QMetaType::Double});
    FLinhas = NovasLinhas(relbx_Linhas, campos);

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLSintetico());
    VincularFiltros(consulta);
    consulta.Executar();
    while (consulta.Proximo()) {
        FLinhas->Adicionar();
        FLinhas->DefinirValor(QStringLiteral("TIPO"), relbx_Sintetico);
        FLinhas->DefinirValor(QStringLiteral("ANO"), consulta.Valor(0));
        FLinhas->DefinirValor(QStringLiteral("DESCRICAO"), consulta.Valor(1).toString().trimmed());
        FLinhas->DefinirValor(QStringLiteral("TRIBUTO"), consulta.Valor(2).toString().trimmed());
        double total = 0;
        for (int mes = 0; mes < 12; ++mes) {
            // Columns 0 to 2 are year, description and tribute, so January is column 3 and
            // December column 14. A column put before the sums in SQLSintetico would shift every
            // month.
            const double valor = ValorLido(consulta.Valor(3 + mes));
            FLinhas->DefinirValor(relbx_Meses.at(mes), valor);
            FMeses[mes] = RoundDec(FMeses[mes] + valor, 2);
            total = RoundDec(total + valor, 2);
        }
        FLinhas->DefinirValor(QStringLiteral("TOTAL"), total);
        FMeses[12] = RoundDec(FMeses[12] + total, 2);
        FLinhas->Gravar();
    }
    FLinhas->Primeiro();
    MontarSintetico();
}

// Lists carnê instalments only; guides have no part in the export. The sort mixes positions and
// names, which works because this is a single select and not a union. The user comes from the
// newest posting occurrence of any type, where the analytic listing asks for one of system code
// 100.
QString TRelBaixas::SQLExportacao() const
{
    const bool detalhes = FOpcoes.Detalhes;
    QString sql = QStringLiteral(
                      "select cast(pe.NOME_RAZAO as varchar(100)) as NOME, cast(a.D019 as varchar(20)) as INSCRICAO,"
                      " cast(case when p.STATUS = 5 then 'Baixa Automática' else %1 end as varchar(20)) as USUARIO,"
                      " p.PARCELA, p.VLR_PAGO, p.REFERENCIAL_CARNE, p.VENCIMENTO, p.VALOR, p.DATA_PAGTO,"
                      " p.REFERENCIAL, b.AVISO, b.TRIBUTO%2"
                      " from KOLT_PARCELAS p"
                      " left join KOLT_CARNES b on (b.REFERENCIAL = p.REFERENCIAL_CARNE)"
                      " left join KOLT_LDIVIDA a on (a.D000 = b.REFERENCIAL_DADOS)"
                      " left join ROJ_PESSOA pe on (pe.ID_PESSOA = b.DEVEDOR)")
                      .arg(relbx_Baixador(QStringLiteral("p.REFERENCIAL"), false), relbx_ColunasBanco(detalhes));
    // Without details the movements are not joined, so nothing else in this statement may name m.
    // That is why the period condition is requested with its export flag set.
    if (detalhes)
        sql += QStringLiteral(" left join FYQ_MOVIMENTOS m on (p.REFERENCIAL = m.REF_PARCELA and m.MODULO = 'KOLT')") +
               relbx_JuncoesBanco(true);
    sql += QStringLiteral(" where (%1)").arg(relbx_Status(FOpcoes.Listar)) + CondicaoTipos() +
           CondicaoPeriodoParcela(true);
    if (!FOpcoes.Filtro.trimmed().isEmpty())
        sql += QStringLiteral(" and (%1)").arg(FOpcoes.Filtro);
    static const QStringList ordens{QStringLiteral("p.DATA_PAGTO, 2, b.AVISO, p.PARCELA"),
                                    QStringLiteral("2, b.AVISO, p.PARCELA"), QStringLiteral("1, 2, b.AVISO, p.PARCELA")};
    sql += QStringLiteral(" order by ") + ordens.value(FOpcoes.Ordem, ordens.first()) + QStringLiteral(", p.REFERENCIAL");
    return sql;
}

// The histories of an instalment's posting occurrences, joined in order and
// cut in the four parts of 250 characters the export shows.
void TRelBaixas::HistoricosExportacao(int parcela, QStringList &partes) const
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select o.HISTORICO from UVE_OCORRENCIAS o where o.REF_ORIGEM = :PARCELA"
                                     " and o.TIPO = 'KOPA' order by o.REFERENCIAL"));
    consulta.Vincular(QStringLiteral("PARCELA"), parcela);
    consulta.Executar();
    QStringList historicos;
    while (consulta.Proximo()) {
        // Blank histories are skipped so that they do not leave empty separators in the joined
        // text.
        const QString texto = consulta.Valor(0).toString().simplified();
        if (!texto.isEmpty())
            historicos << texto;
    }
    const QString junto = historicos.join(QStringLiteral(" | "));
    partes.clear();
    // Always gives four parts, since mid() past the end returns an empty text; Exportar relies on
    // this when it reads positions 0 to 3. A joined text of 600 characters gives 250, 250, 100 and
    // an empty part, and whatever lies beyond 1000 characters is dropped.
    for (int i = 0; i < 4; ++i)
        partes << junto.mid(i * 250, 250);
}

// Fills FExportacao and leaves FLinhas and the printed report untouched. The declared fields set
// the column order and headings, while the values are given by field name, so the pairs of a row
// may come in any order but each name must have been declared under the same option.
void TRelBaixas::Exportar()
{
    ValidarPeriodo(QStringLiteral("Exportar Recebimentos"),
                   QStringLiteral("Data inicial maior que a data final. Selecione o período novamente."));
    DefinirTitulos(true);
    const bool detalhada = FOpcoes.Listar == 4;
    QList<TCampoLinha> campos{{QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição")},
                              {QStringLiteral("NOME"), QMetaType::QString},
                              {QStringLiteral("PARCELA"), QMetaType::Int},
                              {QStringLiteral("VLR_PAGO"), QMetaType::Double, QStringLiteral("Valor Pago")}};
    // The first history part stands before the payment date and the other three after the user,
    // which is why HISTO1 is declared here and HISTO2 to HISTO4 in a later step.
    if (detalhada)
        campos << TCampoLinha{QStringLiteral("REFERENCIAL_CARNE"), QMetaType::Int, QStringLiteral("Referencia Carnê")}
               << TCampoLinha{QStringLiteral("VENCIMENTO"), QMetaType::QDate}
               << TCampoLinha{QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor da Parcela")}
               << TCampoLinha{QStringLiteral("HISTO1"), QMetaType::QString, QStringLiteral("Histórico - Parte 1")};
    campos << TCampoLinha{QStringLiteral("DATA_PAGTO"), QMetaType::QDate, QStringLiteral("Pago em")}
           << TCampoLinha{QStringLiteral("USUARIO"), QMetaType::QString, QStringLiteral("Usuário")};
    if (detalhada)
        for (int parte = 2; parte <= 4; ++parte)
            campos << TCampoLinha{QStringLiteral("HISTO%1").arg(parte), QMetaType::QString,
                                  QStringLiteral("Histórico - Parte %1").arg(parte)};
    if (FOpcoes.Detalhes)
        campos << TCampoLinha{QStringLiteral("BANCO"), QMetaType::QString, QStringLiteral("Banco")}
               << TCampoLinha{QStringLiteral("DT_MOVIMENTO"), QMetaType::QDate, QStringLiteral("Data Movimento Arq. Baixa")}
               << TCampoLinha{QStringLiteral("DT_IMPORTACAO"), QMetaType::QDate,
                              QStringLiteral("Data Importação Arq. Baixa")}
               << TCampoLinha{QStringLiteral("DS_DISCREPANCIA"), QMetaType::QString, QStringLiteral("Discrepância Baixa")}
               << TCampoLinha{QStringLiteral("DT_BAIXA"), QMetaType::QDateTime, QStringLiteral("Data Baixa")}
               << TCampoLinha{QStringLiteral("USUARIO_BAIXA"), QMetaType::QString, QStringLiteral("Usuário Baixa")};
    campos << TCampoLinha{QStringLiteral("VALOR_MULTAS"), QMetaType::Double, QStringLiteral("Valor Multas")}
           << TCampoLinha{QStringLiteral("VALOR_JUROS"), QMetaType::Double, QStringLiteral("Valor Juros")}
           << TCampoLinha{QStringLiteral("VALOR_CORRECAO"), QMetaType::Double, QStringLiteral("Valor Correção")};
    FExportacao = NovasLinhas(relbx_Exportar, campos);

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLExportacao());
    VincularFiltros(consulta);
    consulta.Executar();
    QStringList historicos;
    while (consulta.Proximo()) {
        const int referencial = consulta.Valor(9).toInt();
        const QDateTime pagamento = consulta.Valor(8).toDateTime();
        // The system is fixed because SQLExportacao reads only KOLT_PARCELAS. Fine, interest and
        // correction are worked out for the payment date, as in the printed listing, and are not
        // columns of the query.
        const TValoresParcela valores = CalculaValores(QStringLiteral("KOLT"), pagamento.date(), referencial);
        QList<std::pair<QString, QVariant>> linha{
            {QStringLiteral("INSCRICAO"), consulta.Valor(1).toString().trimmed().rightJustified(20, u' ')},
            {QStringLiteral("NOME"), consulta.Valor(0).toString().trimmed()},
            {QStringLiteral("PARCELA"), consulta.Valor(3)},
            {QStringLiteral("VLR_PAGO"), ValorLido(consulta.Valor(4))},
            {QStringLiteral("DATA_PAGTO"), pagamento.date()},
            {QStringLiteral("USUARIO"), consulta.Valor(2).toString().trimmed()},
            {QStringLiteral("VALOR_MULTAS"), RoundDec(valores.Multa, 2)},
            {QStringLiteral("VALOR_JUROS"), RoundDec(valores.Juros, 2)},
            {QStringLiteral("VALOR_CORRECAO"), RoundDec(valores.Correcao, 2)}};
        if (detalhada) {
            HistoricosExportacao(referencial, historicos);
            linha << std::pair{QStringLiteral("REFERENCIAL_CARNE"), consulta.Valor(5)}
                  << std::pair{QStringLiteral("VENCIMENTO"), QVariant(consulta.Valor(6).toDate())}
                  << std::pair{QStringLiteral("VALOR"), QVariant(ValorLido(consulta.Valor(7)))};
            for (int parte = 0; parte < 4; ++parte)
                linha << std::pair{QStringLiteral("HISTO%1").arg(parte + 1), QVariant(historicos.at(parte))};
        }
        // Positions 12 to 17 are the bank columns, read only when they were declared. The posting
        // moment keeps its time of day, while the movement and import dates are reduced to the
        // day.
        if (FOpcoes.Detalhes)
            linha << std::pair{QStringLiteral("BANCO"), QVariant(consulta.Valor(12).toString().trimmed())}
                  << std::pair{QStringLiteral("DT_MOVIMENTO"), QVariant(consulta.Valor(13).toDate())}
                  << std::pair{QStringLiteral("DT_IMPORTACAO"), QVariant(consulta.Valor(14).toDate())}
                  << std::pair{QStringLiteral("DS_DISCREPANCIA"), QVariant(consulta.Valor(15).toString().trimmed())}
                  << std::pair{QStringLiteral("DT_BAIXA"), consulta.Valor(16)}
                  << std::pair{QStringLiteral("USUARIO_BAIXA"), QVariant(consulta.Valor(17).toString().trimmed())};
        GravarLinha(*FExportacao, linha);
    }
    FExportacao->Primeiro();
}

// Uses the title and footer left by the last run, so it must be called after Analitico and before
// another run changes them. The finished text is cut to 255 characters.
void TRelBaixas::AuditarAnalitico() const
{
    AuditarNoPrograma(
        relbx_Cortado(QStringLiteral("Imprimiu relatório analítico de recebimentos - %1 | %2").arg(FTitulo, FRodape)));
}

void TRelBaixas::AuditarSintetico() const
{
    AuditarNoPrograma(
        relbx_Cortado(QStringLiteral("Imprimiu relatório sintético de recebimentos  - %1 | %2").arg(FTitulo, FRodape)));
}

// Builds its own text from the name and the dates, because FTitulo holds the period only when
// types are restricted. The filter and the type codes come last, so they are the first to be lost
// when the text passes 255 characters.
void TRelBaixas::AuditarExportacao() const
{
    QString texto = QStringLiteral("Imprimiu relatório - %1 de %2 à %3 | %4")
                        .arg(FNome, relbx_Data(FOpcoes.Inicial), relbx_Data(FOpcoes.Final),
                             QStringLiteral("'Ordenado por %1'").arg(CaptionsOrdemBaixas().value(FOpcoes.Ordem)));
    if (!FOpcoes.Filtro.trimmed().isEmpty())
        texto += QStringLiteral(" | Filtro: ") + FOpcoes.TextoFiltro;
    if (!FOpcoes.TiposCarne.isEmpty()) {
        QStringList codigos;
        for (int tipo : FOpcoes.TiposCarne)
            codigos << QString::number(tipo);
        texto += QStringLiteral(" | Tipos de Carnês: ") + codigos.join(u',');
    }
    AuditarNoPrograma(relbx_Cortado(texto));
}

// Lays out the rows as a set of detail bands, each with a condition on TIPO, so one pass over the
// rows prints payments, bank lines and blocks in the order they were written. It needs the rows,
// titles and totals ready. The conditions keep a plain pointer to the rows, so FLinhas must
// outlive the report and both are replaced together.
void TRelBaixas::MontarAnalitico()
{
    // Starts from an empty layout; otherwise the bands of an earlier build on the same object
    // would remain and print as well.
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = FTitulo;
    FBase.NomeRelatorio.Caption = FNome;
    FBase.QRExpr5.Caption = FRodape;
    // The blocks under the payments are lines too: the summary counts the
    // payments itself.
    FBase.lblqregcount.Enabled = false;
    FBase.lblqreg.Enabled = false;
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    TConjuntoDados *linhas = FLinhas.get();
    const auto tipo = [linhas](int t) { return linhas->Valor(QStringLiteral("TIPO")).toInt() == t; };
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;

    struct TColuna { const char *Campo; const char *Rotulo; double X; double Largura; bool Dinheiro; };
    // Columns are given as left edge and width, and the last one ends at 247 + 30 = 277, the
    // length of the rules. Widening one means moving those to its right. Money columns are aligned
    // right in the heading and filled through Moeda.
    const QList<TColuna> colunas{
        {"INSCRICAO", "Inscrição", 0, 26, false},     {"NOME", "Nome", 27, 58, false},
        {"PARCELA", "Parcela", 86, 11, false},        {"VALOR_PRINCIPAL", "Vl. Principal", 98, 20, true},
        {"CORRECAO", "Correção", 119, 18, true},      {"MULTA", "Multa", 138, 18, true},
        {"JUROS", "Juros", 157, 18, true},            {"EXCEDENTE", "Excedente", 176, 18, true},
        {"LADO", "", 195, 12, false},                 {"VLR_PAGO", "Vl. Pago", 208, 20, true},
        {"DATA_PAGTO", "Pago em", 230, 16, false},    {"USUARIO", "Usuário", 247, 30, false}};

    // The header is filled through a reference, so it is completed before other bands are appended
    // to FLayout.Bandas; a growing list may move its elements and leave the reference pointing
    // nowhere.
    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), 2 * Linha + 2);
    cabecalho.Componentes.append(Texto(FSubtitulo, QRectF(0, 0, 277, Linha), true));
    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), Linha + 0.6);
    detalhe.Banda.Condicao = [tipo] { return tipo(relbx_Baixa); };
    for (const TColuna &c : colunas) {
        const QRectF caixa(c.X, Linha + 0.5, c.Largura, Linha);
        cabecalho.Componentes.append(
            Texto(QString::fromUtf8(c.Rotulo), caixa, true, c.Dinheiro ? direita : Qt::AlignLeft | Qt::AlignVCenter));
        const QRectF celula(c.X, 0.6, c.Largura, Linha);
        detalhe.Componentes.append(c.Dinheiro ? Moeda(relbx_Linhas, QString::fromLatin1(c.Campo), celula)
                                              : Campo(relbx_Linhas, QString::fromLatin1(c.Campo), celula));
    }
    cabecalho.Componentes.append(Regua(2 * Linha + 1, 277));
    // Under option 4 a new inscription starts under a line.
    TComponenteLayout regua = Regua(0.2, 277);
    detalhe.Componentes.append(regua);
    // The copy drops its last component, which has to be the rule appended just above; a component
    // added after the rule would be removed in its place. The two bands test LINHA in opposite
    // ways, so a payment prints through exactly one of them.
    TBandaLayout detalheSemLinha = detalhe;
    detalheSemLinha.Componentes.removeLast();
    detalhe.Banda.Nome = QStringLiteral("DetalheNovaInscricao");
    detalhe.Banda.Condicao = [tipo, linhas] { return tipo(relbx_Baixa) && linhas->Valor(QStringLiteral("LINHA")).toBool(); };
    detalheSemLinha.Banda.Condicao = [tipo, linhas] {
        return tipo(relbx_Baixa) && !linhas->Valor(QStringLiteral("LINHA")).toBool();
    };
    FLayout.Bandas.append(detalhe);
    FLayout.Bandas.append(detalheSemLinha);

    // A block line: a fixed caption band, or fields T1.. at the given places.
    const auto bloco = [this, tipo](int t, const QString &nome, const QList<std::pair<QString, QRectF>> &partes,
                                    bool rotulos) {
        TBandaLayout banda = NovaBanda(TTipoBanda::Detalhe, nome, Linha);
        banda.Banda.Condicao = [tipo, t] { return tipo(t); };
        for (const auto &[texto, caixa] : partes) {
            if (rotulos)
                banda.Componentes.append(Texto(texto, caixa, true));
            else if (texto == QLatin1String("VALOR"))
                banda.Componentes.append(Moeda(relbx_Linhas, texto, caixa));
            else
                banda.Componentes.append(Campo(relbx_Linhas, texto, caixa));
        }
        FLayout.Bandas.append(banda);
    };
    TBandaLayout banco = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Banco"), 2 * Linha);
    banco.Banda.Condicao = [tipo] { return tipo(relbx_Banco); };
    const QList<std::pair<const char *, double>> rotulosBanco{{"> Banco", 10},        {"Data Movimento", 70},
                                                             {"Data Importação", 100}, {"Data Baixa", 130},
                                                             {"Discrepância", 160},    {"Usuário de Baixa", 220}};
    // Captions stand on the first line of the band and the fields T1 to T6 on the second, matched
    // by position with the order LinhaAnalitica writes them. The bank name and the discrepancy get
    // 58 of width; the others get 28.
    for (int i = 0; i < rotulosBanco.size(); ++i) {
        const double x = rotulosBanco.at(i).second;
        const double largura = i == 0 ? 58 : i == 4 ? 58 : 28;
        banco.Componentes.append(Texto(QString::fromUtf8(rotulosBanco.at(i).first), QRectF(x, 0, largura, Linha), true));
        banco.Componentes.append(Campo(relbx_Linhas, QStringLiteral("T%1").arg(i + 1), QRectF(x, Linha, largura, Linha)));
    }
    FLayout.Bandas.append(banco);
    bloco(relbx_CabOcorrencias, QStringLiteral("CabOcorrencias"),
          {{QStringLiteral("Usuário"), QRectF(10, 0, 30, Linha)},
           {QStringLiteral("Ocorrencia"), QRectF(41, 0, 20, Linha)},
           {QStringLiteral("Processo/Ano"), QRectF(62, 0, 25, Linha)},
           {QStringLiteral("Historico"), QRectF(88, 0, 189, Linha)}},
          true);
    bloco(relbx_Ocorrencia, QStringLiteral("Ocorrencia"),
          {{QStringLiteral("T1"), QRectF(10, 0, 30, Linha)},
           {QStringLiteral("T2"), QRectF(41, 0, 20, Linha)},
           {QStringLiteral("T3"), QRectF(62, 0, 25, Linha)},
           {QStringLiteral("T4"), QRectF(88, 0, 189, Linha)}},
          false);
    bloco(relbx_CabDividas, QStringLiteral("CabDividas"),
          {{QStringLiteral(">> Inscrição da Dívida"), QRectF(10, 0, 40, Linha)},
           {QStringLiteral("Módulo"), QRectF(51, 0, 16, Linha)},
           {QStringLiteral("Tributo"), QRectF(68, 0, 60, Linha)},
           {QStringLiteral("Ano"), QRectF(129, 0, 16, Linha)}},
          true);
    bloco(relbx_Divida, QStringLiteral("Divida"),
          {{QStringLiteral("T1"), QRectF(10, 0, 40, Linha)},
           {QStringLiteral("T2"), QRectF(51, 0, 16, Linha)},
           {QStringLiteral("T3"), QRectF(68, 0, 60, Linha)},
           {QStringLiteral("T4"), QRectF(129, 0, 16, Linha)}},
          false);
    bloco(relbx_CabComposicao, QStringLiteral("CabComposicao"),
          {{QStringLiteral("> Composição"), QRectF(10, 0, 60, Linha)}, {QStringLiteral("Valor"), QRectF(71, 0, 22, Linha)}},
          true);
    bloco(relbx_Conta, QStringLiteral("Conta"),
          {{QStringLiteral("T1"), QRectF(10, 0, 60, Linha)}, {QStringLiteral("VALOR"), QRectF(71, 0, 22, Linha)}}, false);

    // The seven totals, then the filter.
    TBandaLayout resumo = NovaBanda(TTipoBanda::Sumario, QStringLiteral("Totais"), 4 * Linha + 2);
    resumo.Componentes.append(Regua(0.5, 277));
    const QList<std::pair<const char *, double>> totais{
        {"Total Principal", FTotais.Principal},      {"Total Correção", FTotais.Correcao},
        {"Total Multa", FTotais.Multa},              {"Total Juros", FTotais.Juros},
        {"Excedente à Menor", FTotais.ExcedenteMenor}, {"Excedente à Maior", FTotais.ExcedenteMaior},
        {"Total Pago", FTotais.Pago}};
    // Seven boxes placed every 39 units and 38 wide end at 6 * 39 + 38 = 272, inside the 277 of
    // the page rule. An eighth would not fit in the row.
    for (int i = 0; i < totais.size(); ++i) {
        const QRectF rotulo(i * 39.0, 1, 38, Linha);
        resumo.Componentes.append(Texto(QString::fromUtf8(totais.at(i).first), rotulo, true, direita));
        resumo.Componentes.append(
            Texto(TextoMoeda(totais.at(i).second), rotulo.translated(0, Linha), false, direita));
    }
    if (!FOpcoes.Filtro.trimmed().isEmpty())
        resumo.Componentes.append(
            Texto(QStringLiteral("Filtro: ") + FOpcoes.TextoFiltro, QRectF(0, 2 * Linha + 2, 277, Linha)));
    // This line keeps its place below the filter line even when no filter is printed, and ends at
    // the band height of 4 * Linha + 2.
    resumo.Componentes.append(Texto(QStringLiteral("%1 Registro(s) Impresso(s)").arg(FBaixas),
                                    QRectF(0, 3 * Linha + 2, 120, Linha), true));
    FLayout.Bandas.append(resumo);

    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    FRelatorio->AdicionarDados(relbx_Linhas, FLinhas.get());
}

// Every row is of one kind here, so a single detail band without a condition prints them all. The
// rows, FMeses and the titles must be ready before it runs.
void TRelBaixas::MontarSintetico()
{
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = FTitulo;
    FBase.NomeRelatorio.Caption = FNome;
    FBase.QRExpr5.Caption = QString();
    // The count of the base is switched on again because MontarAnalitico switches it off on the
    // same FBase. Here each row is one record, so counting rows gives the right number.
    FBase.lblqregcount.Enabled = true;
    FBase.lblqreg.Enabled = true;
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const double xMeses = 48, largura = 17;

    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), 2 * Linha + 2);
    cabecalho.Componentes.append(Texto(FSubtitulo, QRectF(0, 0, 277, Linha), true));
    cabecalho.Componentes.append(Texto(QStringLiteral("Tributo"), QRectF(0, Linha + 0.5, 36, Linha), true));
    cabecalho.Componentes.append(Texto(QStringLiteral("Ano"), QRectF(37, Linha + 0.5, 10, Linha), true));
    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), Linha);
    detalhe.Componentes.append(Campo(relbx_Linhas, QStringLiteral("DESCRICAO"), QRectF(0, 0, 36, Linha)));
    detalhe.Componentes.append(Campo(relbx_Linhas, QStringLiteral("ANO"), QRectF(37, 0, 10, Linha)));
    TBandaLayout resumo = NovaBanda(TTipoBanda::Sumario, QStringLiteral("Totais"), 3 * Linha + 2);
    resumo.Componentes.append(Regua(0.5, 277));
    // Thirteen columns, twelve months and the total, are placed every 17 units from 48: the last
    // starts at 48 + 12 * 17 = 252 and ends at 268.5. The same box, moved down, serves the
    // heading, the row and the summary, which keeps the three aligned.
    for (int i = 0; i <= 12; ++i) {
        const QString campo = i < 12 ? relbx_Meses.at(i) : QStringLiteral("TOTAL");
        const QString rotulo = i < 12 ? relbx_RotulosMeses.at(i) : QStringLiteral("Total");
        const QRectF caixa(xMeses + i * largura, 0, largura - 0.5, Linha);
        cabecalho.Componentes.append(Texto(rotulo, caixa.translated(0, Linha + 0.5), true, direita));
        detalhe.Componentes.append(Moeda(relbx_Linhas, campo, caixa));
        resumo.Componentes.append(Texto(rotulo, caixa.translated(0, 1), true, direita));
        resumo.Componentes.append(Texto(TextoMoeda(FMeses.at(i)), caixa.translated(0, 1 + Linha), false, direita));
    }
    // The header is finished here, before the first append to FLayout.Bandas, for the same reason
    // as in MontarAnalitico.
    cabecalho.Componentes.append(Regua(2 * Linha + 1, 277));
    FLayout.Bandas.append(detalhe);
    if (!FOpcoes.Filtro.trimmed().isEmpty())
        resumo.Componentes.append(
            Texto(QStringLiteral("Filtro: ") + FOpcoes.TextoFiltro, QRectF(0, 2 * Linha + 2, 277, Linha)));
    FLayout.Bandas.append(resumo);

    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    FRelatorio->AdicionarDados(relbx_Linhas, FLinhas.get());
}
