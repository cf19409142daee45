/*
 * Builds a printed list of agreements grouped by carnê type, from the options given to the
 * constructor. Gerar drives the work: it checks the options, has SQL prepare and bind one query,
 * turns the result into rows marked as header, agreement or subtotal, and then calls Montar to lay
 * them out. The query's ordering by type lets Gerar find the groups by comparing each row with the
 * one before. Totals gathered during that reading are printed by Montar as fixed text, so Montar
 * has to come after the loop. Relatorio and Linhas have something to return once Gerar has run.
 */
#include "Q_TipoCarne.h"

#include "ArquivoIni.h"
#include "BandasLayout.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "LinhasRelatorio.h"
#include "RelatorioLayout.h"

#include <QDateTime>
#include <QTime>

namespace {

using namespace BandasLayout;

// The layout's fields find their data by this name: Campo and Moeda receive it in Montar, and the
// rows are registered under it with AdicionarDados. These uses must carry the same text.
const QString tpcar_Linhas = QStringLiteral("quAcordos");

// Gerar stores these numbers in the TIPO column and Montar ties one band to each, so a new kind of
// row needs both a value here and a band there.
enum tpcar_Tipo { tpcar_Cabecalho = 1, tpcar_Acordo = 2, tpcar_Subtotal = 3 };

// Titulo indexes this list directly with Filtro, so the order must follow the filter numbers 0 to
// 3.
const QStringList tpcar_Selecoes{QStringLiteral("Acordos Quitados"), QStringLiteral("Todos os Carnês"),
                                 QStringLiteral("Parcelas Vencidas (Período)"),
                                 QStringLiteral("Parcelas Vencidas em Atraso")};

// A count or a sum over the agreement's instalments.
QString tpcar_Parcelas(const QString &agregado, const QString &condicao = QString())
{
    // The subquery is correlated through the alias d, so it fits only inside a query that calls
    // KOLT_LDIVIDA "d"; conditions must name the instalments "p". With count(1) and p.STATUS = 0
    // it gives (select count(1) ... where p.REFERENCIAL_CARNE = d.D012 and p.STATUS = 0).
    return QStringLiteral("(select %1 from KOLT_PARCELAS p where p.REFERENCIAL_CARNE = d.D012%2)")
        .arg(agregado, condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao);
}

// The statuses counted as paid by the "no payment" filter. SQL holds the same list again for its
// PAGAS, ULTPAGA and PAGO columns, so both must change together.
const QString tpcar_Pagas = QStringLiteral("p.STATUS in (4, 5, 12)");

QDateTime tpcar_Momento(const QDate &data)
{
    // Midnight at the start of the day. A limit that must include a whole day is therefore written
    // as "before midnight of the next day".
    return QDateTime(data, QTime(0, 0));
}

} // namespace

TQ_TipoCarne::TQ_TipoCarne(const TOpcoesTipoCarne &opcoes)
    : FOpcoes(opcoes)
{
}

// Defined here because the header only declares TRelatorioLayout, and unique_ptr needs the
// complete type to delete it.
TQ_TipoCarne::~TQ_TipoCarne() = default;

TRelatorioLayout &TQ_TipoCarne::Relatorio()
{
    // Gerar must have finished first: FRelatorio is null until Montar creates it.
    return *FRelatorio;
}

QString TQ_TipoCarne::DescricaoFixa(int tipo)
{
    // These names win over the table's description in Gerar; an empty result is the signal to use
    // the table's text.
    switch (tipo) {
    case 1: return QStringLiteral("Inicial");
    case 6: return QStringLiteral("Honorários");
    case 7: return QStringLiteral("Tramitações");
    case 8: return QStringLiteral("Gare");
    case 11: return QStringLiteral("GRU");
    default: return {};
    }
}

QList<TTipoCarneLista> TQ_TipoCarne::TiposDaLista()
{
    // The table's rows arrive sorted by description, and the fixed kinds are then appended in the
    // order written. They share their wording with DescricaoFixa, so the list and the printed
    // headers agree.
    QList<TTipoCarneLista> tipos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO from KOLT_TIPO_CARNE order by DESCRICAO"));
    consulta.Executar();
    while (consulta.Proximo())
        tipos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed()});
    for (int fixo : {11, 8, 7, 6, 1})
        tipos.append({fixo, fixo == 8 ? QStringLiteral("Gare") : DescricaoFixa(fixo)});
    return tipos;
}

TQ_TipoCarne::TCampo TQ_TipoCarne::CampoInvalido(const TOpcoesTipoCarne &o)
{
    // Tells which field blocks the report without raising anything, so a caller can ask before
    // Validar throws. The numbers are tested with < 0: the default -1 counts as missing, while 0
    // days or 0 instalments is accepted. Where a date and a number are both needed, DataBase is
    // returned whichever of the two is missing.
    switch (o.Filtro) {
    // The date is needed here as the lower limit for payments; Quitados removes that limit, and
    // the need for a date with it.
    case 0: return !o.Quitados && o.DataBase.isNull() ? TCampo::DataBase : TCampo::Nenhum;
    case 2: return o.DataBase.isNull() || o.Dias < 0 ? TCampo::DataBase : TCampo::Nenhum;
    case 3:
        // Intercalado counts unpaid instalments whatever their due date, so the date isn't
        // checked.
        if (o.Intercalado)
            return o.Parcelas < 0 ? TCampo::Parcelas : TCampo::Nenhum;
        return o.DataBase.isNull() || o.Parcelas < 0 ? TCampo::DataBase : TCampo::Nenhum;
    default: return TCampo::Nenhum;
    }
}

void TQ_TipoCarne::Validar(const TOpcoesTipoCarne &o)
{
    if (CampoInvalido(o) == TCampo::Nenhum)
        return;
    const QString titulo = QStringLiteral("Atenção!!!");
    switch (o.Filtro) {
    case 0: throw ERecusa(titulo, QStringLiteral("Por Favor, informe a Data Base."));
    case 2: throw ERecusa(titulo, QStringLiteral("Por Favor, informe a Data Base e/ou o número de Dias."));
    // Reached for filter 3 alone, since CampoInvalido accepts filter 1 and unknown numbers.
    default:
        throw ERecusa(titulo, o.Intercalado ? QStringLiteral("Por Favor, informe o número de Parcelas.")
                                            : QStringLiteral("Por Favor, informe a Data Base e/ou o número de Parcelas."));
    }
}

QString TQ_TipoCarne::Titulo(const TOpcoesTipoCarne &o)
{
    // value() yields an empty string for a filter outside the list, where at() would fail.
    QString titulo = QStringLiteral("Filtro: ") + tpcar_Selecoes.value(o.Filtro);
    // At most one of these notes is added: the first flag that is set wins.
    if (o.SemPagamento)
        titulo += QStringLiteral(" - Sem Pagamento");
    else if (o.Intercalado)
        titulo += QStringLiteral(" - Intercalado");
    else if (o.Quitados)
        titulo += QStringLiteral(" - Todos");
    if (o.Filtro == 2)
        titulo += QStringLiteral(" - %1 Dia(s)").arg(o.Dias);
    // Matches the cases in which SQL filters by the date, so the title doesn't show a date that
    // had no effect.
    const bool comData = (o.Filtro == 0 && !o.Quitados) || o.Filtro == 2 || (o.Filtro == 3 && !o.Intercalado);
    if (comData)
        titulo += QStringLiteral(" / Data Base: ") + o.DataBase.toString(QStringLiteral("dd/MM/yyyy"));
    return titulo;
}

// One row per agreement: an agreement whose debts come from several origin
// inscriptions is listed once, under the first of them.
QString TQ_TipoCarne::SQL(TConsulta &consulta) const
{
    TValoresSQL valores;
    // The limit date for filter 2, going back from the base date. qMax keeps the "not given" value
    // -1 from moving it one day forward.
    const QDate periodo = FOpcoes.DataBase.addDays(-qMax(FOpcoes.Dias, 0));
    // What NVENC counts: under filter 2 the unpaid instalments due within the limit, under the
    // other filters all those with status 0. Filter 2 also selects by it, so an agreement it lists
    // has NVENC of at least 1.
    const QString vencidas = FOpcoes.Filtro == 2 ? QStringLiteral("p.STATUS = 0 and p.VENCIMENTO < :PERIODO")
                                                 : QStringLiteral("p.STATUS = 0");
    // The agreements chosen, then their instalments counted and summed in
    // one pass.
    QString sql = QStringLiteral("select d.D012, min(d.D019) as D019 from KOLT_LDIVIDA d"
                                 " left join KOLT_CARNES c on (c.REFERENCIAL = d.D012)");
    sql += FOpcoes.Filtro == 0 ? QStringLiteral(" where d.D029 = 3") : QStringLiteral(" where d.D029 = 1");
    // With no type ticked the condition is left out, which also keeps agreements without a row in
    // KOLT_CARNES. Once types are ticked, those rows have a null TIPO_CARNE and drop out.
    if (!FOpcoes.Tipos.isEmpty()) {
        QVariantList tipos;
        for (int tipo : FOpcoes.Tipos)
            tipos << tipo;
        // CondicaoEmLista leaves the values in valores; they are bound further down, after
        // Preparar.
        sql += QStringLiteral(" and ") + CondicaoEmLista(QStringLiteral("c.TIPO_CARNE"), tipos, QStringLiteral("TIPO"), valores);
    }
    if (FOpcoes.Filtro == 0 && !FOpcoes.Quitados)
        sql += QStringLiteral(" and ") + tpcar_Parcelas(QStringLiteral("count(1)"), QStringLiteral("p.DATA_PAGTO >= :DATABASE")) +
               QStringLiteral(" > 0");
    if (FOpcoes.Filtro == 1 && FOpcoes.SemPagamento)
        sql += QStringLiteral(" and ") + tpcar_Parcelas(QStringLiteral("count(1)"), tpcar_Pagas) + QStringLiteral(" = 0");
    if (FOpcoes.Filtro == 2)
        sql += QStringLiteral(" and ") + tpcar_Parcelas(QStringLiteral("count(1)"), vencidas) + QStringLiteral(" > 0");
    // With Parcelas = 3, an agreement with two matching instalments is left out and one with three
    // is kept. Without Intercalado an instalment must also be due by the base date, that day
    // included.
    if (FOpcoes.Filtro == 3)
        sql += QStringLiteral(" and ") +
               tpcar_Parcelas(QStringLiteral("count(1)"), FOpcoes.Intercalado
                                                              ? QStringLiteral("p.STATUS = 0")
                                                              : QStringLiteral("p.STATUS = 0 and p.VENCIMENTO < :DATAFIM")) +
               QStringLiteral(" >= :NUMPARC");
    // Debts of the agreement outside an execution of the agreement, and
    // executions that name it.
    const QString fora = QStringLiteral("(select count(1) from KOLT_LDIVIDA za left join KOLT_EXECUCAO zb on"
                                        " (zb.ID_EXECUCAO = za.ID_EXECUCAO) where za.D012 = d.D012 and"
                                        " (zb.ID_CARNE is null or zb.ID_CARNE <> za.D012))");
    const QString nomeiam = QStringLiteral("(select count(1) from KOLT_EXECUCAO zb where zb.ID_CARNE = coalesce(d.D012, -1))");
    // "fora = 0" means that each debt of the agreement belongs to an execution naming it; "nomeiam
    // = 0" means that no execution names it. Choice 2 wants both counts above zero, a mixed
    // agreement. Choice 3 adds no condition.
    if (FOpcoes.Execucao == 0)
        sql += QStringLiteral(" and ") + fora + QStringLiteral(" = 0");
    else if (FOpcoes.Execucao == 1)
        sql += QStringLiteral(" and ") + nomeiam + QStringLiteral(" = 0");
    else if (FOpcoes.Execucao == 2)
        sql += QStringLiteral(" and ") + fora + QStringLiteral(" > 0 and ") + nomeiam + QStringLiteral(" > 0");
    // Collapses the agreement's debts to one row before the instalments are joined. Joining them
    // to ungrouped debts would count and sum each instalment once per debt.
    sql += QStringLiteral(" group by d.D012");
    const QString pagas = QStringLiteral("p.STATUS in (4, 5, 12)");
    // Gerar reads these columns by position, 0 for D012 up to 10 for DESCRICAO, so a column added
    // in the middle shifts its indexes. The left joins keep an agreement without instalments:
    // count(p.REFERENCIAL) skips nulls and gives 0. ULTPAGA and PAGO have no "else", so they are
    // null when nothing was paid. Type comes first in the ordering because the grouping depends on
    // it.
    sql = QStringLiteral("select a.D012, a.D019, count(p.REFERENCIAL) as QTDPARC,"
                         " sum(case when %1 then 1 else 0 end) as PAGAS, min(p.VENCIMENTO) as PRIVENC,"
                         " max(case when %1 then p.VENCIMENTO end) as ULTPAGA,"
                         " sum(case when %2 then 1 else 0 end) as NVENC, sum(p.VALOR) as ACORDO,"
                         " sum(case when %1 then p.VLR_PAGO end) as PAGO, c.TIPO_CARNE,"
                         " cast(t.DESCRICAO as varchar(30)) as DESCRICAO from (%3) a"
                         " left join KOLT_CARNES c on (c.REFERENCIAL = a.D012)"
                         " left join KOLT_TIPO_CARNE t on (t.REFERENCIAL = c.TIPO_CARNE)"
                         " left join KOLT_PARCELAS p on (p.REFERENCIAL_CARNE = a.D012)"
                         " group by a.D012, a.D019, c.TIPO_CARNE, t.DESCRICAO order by c.TIPO_CARNE, a.D012")
              .arg(pagas, vencidas, sql);

    consulta.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    // Which markers exist depends on the options, so the finished text is searched and just the
    // values it uses are bound.
    if (sql.contains(QLatin1String(":DATABASE")))
        consulta.Vincular(QStringLiteral("DATABASE"), tpcar_Momento(FOpcoes.DataBase));
    if (sql.contains(QLatin1String(":DATAFIM")))
        consulta.Vincular(QStringLiteral("DATAFIM"), tpcar_Momento(FOpcoes.DataBase.addDays(1)));
    // One day is added because the comparison is "<". Base date 31 March and 30 days give 1 March;
    // the bound value is 2 March at midnight, so instalments due on 1 March still count.
    if (sql.contains(QLatin1String(":PERIODO")))
        consulta.Vincular(QStringLiteral("PERIODO"), tpcar_Momento(periodo.addDays(1)));
    if (sql.contains(QLatin1String(":NUMPARC")))
        consulta.Vincular(QStringLiteral("NUMPARC"), FOpcoes.Parcelas);
    return sql;
}

void TQ_TipoCarne::Gerar()
{
    // Comes first, so a refusal leaves the results of an earlier run untouched.
    Validar(FOpcoes);
    FLinhas = NovasLinhas(tpcar_Linhas, {{QStringLiteral("TIPO"), QMetaType::Int},
                                         {QStringLiteral("TIPOCARNE"), QMetaType::Int},
                                         {QStringLiteral("DESCTPCARNE"), QMetaType::QString},
                                         {QStringLiteral("D012"), QMetaType::Int},
                                         {QStringLiteral("D019"), QMetaType::QString},
                                         {QStringLiteral("QTDPARC"), QMetaType::Int},
                                         {QStringLiteral("PAGAS"), QMetaType::Int},
                                         {QStringLiteral("PRIVENC"), QMetaType::QDate},
                                         {QStringLiteral("ULTPAGA"), QMetaType::QDate},
                                         {QStringLiteral("NVENC"), QMetaType::Int},
                                         {QStringLiteral("ACORDO"), QMetaType::Double},
                                         {QStringLiteral("PAGO"), QMetaType::Double}});
    // Cleared here because Gerar may run again on the same object.
    FAcordos = 0;
    FTotalAcordo = FTotalPago = 0;
    TConsulta consulta(AliasPadrao);
    SQL(consulta);
    consulta.Executar();
    bool primeira = true;
    QVariant tipoAnterior;
    QString descricaoAnterior;
    double subAcordo = 0, subPago = 0;
    // Closes the current group using the captured variables, so it must be called before
    // tipoAnterior and descricaoAnterior take the next group's values. It also resets the two
    // sums.
    const auto subtotal = [&] {
        GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), tpcar_Subtotal},
                               {QStringLiteral("TIPOCARNE"), tipoAnterior},
                               {QStringLiteral("DESCTPCARNE"), descricaoAnterior},
                               {QStringLiteral("ACORDO"), subAcordo},
                               {QStringLiteral("PAGO"), subPago}});
        subAcordo = subPago = 0;
    };
    while (consulta.Proximo()) {
        const QVariant tipo = consulta.Valor(9);
        // A null type becomes 0 here, which has no fixed name, so the description falls back on
        // the table's column.
        QString descricao = DescricaoFixa(tipo.toInt());
        if (descricao.isEmpty())
            descricao = consulta.Valor(10).toString().trimmed();
        // The flag marks the first row rather than the value of tipoAnterior, so a first agreement
        // with a null type still gets its header.
        if (primeira || tipo != tipoAnterior) {
            if (!primeira)
                subtotal();
            GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), tpcar_Cabecalho},
                                   {QStringLiteral("TIPOCARNE"), tipo},
                                   {QStringLiteral("DESCTPCARNE"), descricao}});
            tipoAnterior = tipo;
            descricaoAnterior = descricao;
            primeira = false;
        }
        const double acordo = ValorLido(consulta.Valor(7));
        const double pago = ValorLido(consulta.Valor(8));
        GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), tpcar_Acordo},
                               {QStringLiteral("TIPOCARNE"), tipo},
                               {QStringLiteral("DESCTPCARNE"), descricao},
                               {QStringLiteral("D012"), consulta.Valor(0)},
                               {QStringLiteral("D019"), consulta.Valor(1).toString().trimmed()},
                               {QStringLiteral("QTDPARC"), consulta.Valor(2).toInt()},
                               {QStringLiteral("PAGAS"), consulta.Valor(3).toInt()},
                               {QStringLiteral("PRIVENC"), consulta.Valor(4).toDate()},
                               {QStringLiteral("ULTPAGA"), consulta.Valor(5).toDate()},
                               {QStringLiteral("NVENC"), consulta.Valor(6).toInt()},
                               {QStringLiteral("ACORDO"), acordo},
                               {QStringLiteral("PAGO"), pago}});
        // Rounded to two places after each addition, so binary fractions don't pile up: 0.1 + 0.2
        // is stored as 0.3, not 0.30000000000000004.
        subAcordo = RoundDec(subAcordo + acordo, 2);
        subPago = RoundDec(subPago + pago, 2);
        FTotalAcordo = RoundDec(FTotalAcordo + acordo, 2);
        FTotalPago = RoundDec(FTotalPago + pago, 2);
        ++FAcordos;
    }
    // The loop closes a group when the next one begins, so the last group is closed here. With no
    // agreements nothing is written.
    if (!primeira)
        subtotal();
    FLinhas->Primeiro();
    Montar();
}

void TQ_TipoCarne::Montar()
{
    // Starts from an empty layout; otherwise a second run would append its bands to the earlier
    // ones.
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = Titulo(FOpcoes);
    FBase.NomeRelatorio.Caption = QStringLiteral("Relatório de Acordos por Tipo de Carnê");
    // The type headers and subtotals are lines too: the summary counts the
    // agreements itself.
    FBase.lblqreg.Enabled = false;
    FBase.QRSysData1.Enabled = false;
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    TConjuntoDados *linhas = FLinhas.get();
    const auto banda = [linhas](int tipo, const QString &nome, double altura) {
        return BandaDoTipo(linhas, tipo, nome, altura);
    };
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // Each entry feeds both the title in the header band and the field in the detail band, which
    // keeps them aligned. The last column ends at 163 + 27 = 190, the length of the rules.
    struct TColuna { const char *Campo; const char *Rotulo; double X; double Largura; bool Dinheiro; bool Direita; };
    const QList<TColuna> colunas{{"D012", "Acordo", 0, 18, false, true},      {"D019", "Inscrição", 20, 34, false, false},
                                 {"QTDPARC", "Qtd. Parc.", 55, 15, false, true}, {"PAGAS", "Pagas", 71, 11, false, true},
                                 {"PRIVENC", "1º Venc.", 84, 18, false, false},  {"ULTPAGA", "Ult.Paga", 103, 18, false, false},
                                 {"NVENC", "N. Venc.", 122, 13, false, true},    {"ACORDO", "Valor", 136, 26, true, true},
                                 {"PAGO", "Pago", 163, 27, true, true}};
    TBandaLayout cabecalho = banda(tpcar_Cabecalho, QStringLiteral("Tipo"), 2 * Linha + 3);
    // Keeps a type's header from being parted from the agreement that follows it.
    cabecalho.Banda.ManterComProxima = true;
    cabecalho.Componentes.append(Texto(QStringLiteral("Tipo de Carnê:"), QRectF(0, 1, 24, Linha), true));
    TComponenteLayout descricao = Campo(tpcar_Linhas, QStringLiteral("DESCTPCARNE"), QRectF(25, 1, 80, Linha));
    descricao.Negrito = true;
    cabecalho.Componentes.append(descricao);
    TBandaLayout detalhe = banda(tpcar_Acordo, QStringLiteral("Acordo"), Linha);
    for (const TColuna &c : colunas) {
        const QRectF caixa(c.X, 0, c.Largura, Linha);
        const Qt::Alignment alinhamento = c.Direita ? direita : Qt::AlignLeft | Qt::AlignVCenter;
        // The titles sit below the type's name, in the same band, so they are repeated for each
        // type.
        cabecalho.Componentes.append(Texto(QString::fromUtf8(c.Rotulo), caixa.translated(0, Linha + 2), true, alinhamento));
        detalhe.Componentes.append(c.Dinheiro ? Moeda(tpcar_Linhas, QString::fromLatin1(c.Campo), caixa)
                                              : Campo(tpcar_Linhas, QString::fromLatin1(c.Campo), caixa, alinhamento));
    }
    cabecalho.Componentes.append(Regua(2 * Linha + 2.5, 190));
    TBandaLayout subtotal = banda(tpcar_Subtotal, QStringLiteral("Subtotal"), Linha + 2);
    subtotal.Componentes.append(Regua(0.5, 190));
    subtotal.Componentes.append(Texto(QStringLiteral("SUBTOTAL"), QRectF(84, 1, 40, Linha), true));
    for (const char *campo : {"ACORDO", "PAGO"}) {
        // 7 and 8 are the positions of ACORDO and PAGO in colunas; inserting a column before them
        // means changing these numbers.
        const TColuna &c = colunas.at(QLatin1String(campo) == QLatin1String("ACORDO") ? 7 : 8);
        TComponenteLayout valor = Moeda(tpcar_Linhas, QString::fromLatin1(campo), QRectF(c.X, 1, c.Largura, Linha));
        valor.Negrito = true;
        subtotal.Componentes.append(valor);
    }
    FLayout.Bandas.append(cabecalho);
    FLayout.Bandas.append(detalhe);
    FLayout.Bandas.append(subtotal);
    TBandaLayout resumo = NovaBanda(TTipoBanda::Sumario, QStringLiteral("Total"), 2 * Linha + 2);
    resumo.Componentes.append(Regua(0.5, 190));
    resumo.Componentes.append(Texto(QStringLiteral("TOTAL"), QRectF(84, 1, 40, Linha), true));
    // The positions repeat those of the ACORDO and PAGO columns, so the totals stand under the
    // amounts. The text is fixed at this point, so later changes to the rows don't reach it.
    resumo.Componentes.append(Texto(TextoMoeda(FTotalAcordo), QRectF(136, 1, 26, Linha), true, direita));
    resumo.Componentes.append(Texto(TextoMoeda(FTotalPago), QRectF(163, 1, 27, Linha), true, direita));
    resumo.Componentes.append(
        Texto(QStringLiteral("Acordos: %1").arg(FAcordos), QRectF(0, 1 + Linha, 60, Linha), false));
    FLayout.Bandas.append(resumo);
    // Takes the title and the settings from FBase, so they have to be in place before this call.
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // The report gets a plain pointer; the rows stay owned by FLinhas.
    FRelatorio->AdicionarDados(tpcar_Linhas, FLinhas.get());
}
