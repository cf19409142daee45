/*
 * Builds the report of what was received in a period from carnê instalments and payment guides,
 * grouped by filing stage and, inside it, by debt status. Gerar checks the options, reads the
 * payments through SQL and turns them into one flat table of lines. The grouping has no query of
 * its own: it compares neighbouring rows, so it depends on the sort order of the statement. Sums
 * climb from status to stage to FTotais, which must be complete before Montar runs, because the
 * summary band receives its amounts as finished text. Montar then lays out the bands in a simple
 * portrait or a detailed landscape form.
 */
#include "Rel_Recebimentos.h"

#include "ArquivoIni.h"
#include "BandasLayout.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "LinhasRelatorio.h"
#include "RelatorioLayout.h"

#include <QDateTime>
#include <QTime>

#include <tuple>

namespace {

using namespace BandasLayout;

// Bands find their data by this name, so the data set, its fields in the layout and the
// AdicionarDados call must all use the same constant.
const QString relrec_Linhas = QStringLiteral("quParcelas");

// Kinds of line in field TIPO. Gerar writes the value and the layout makes a band for it with
// BandaDoTipo, so a new kind needs both a written line and a band in each of the two layouts.
enum relrec_Tipo {
    relrec_Etapa = 1,
    relrec_Status = 2,
    relrec_Rotulos = 3,
    relrec_Pagamento = 4,
    relrec_CabDividas = 5,
    relrec_Divida = 6,
    relrec_RodapeStatus = 7,
    relrec_RodapeEtapa = 8,
};

// One part of an instalment's payment: the whole payment on a carnê of the
// part's own type, else by the carnê's flag the carnê's total on the
// part's account on instalment 1 (2) or shared equally (3), else nothing.
QString relrec_Parte(int tipo, const char *flag, int conta, const char *nome)
{
    // A sum over no movements is NULL in SQL; coalesce makes it 0 so that the CASE below still
    // yields a number.
    const QString total = QStringLiteral("coalesce((select sum(mov.VALOR) from KOLT_MOVIMENTOS mov"
                                         " where mov.REFERENCIAL_CARNE = c.REFERENCIAL and mov.CONTA = %1), 0)")
                              .arg(conta);
    // The carnê's type is tested first, so the flag counts only on carnês of other types. With an
    // account total of 30.00 and three instalments, flag 2 gives 30.00 to instalment 1 and 0 to
    // the others, while flag 3 gives 10.00 to each. The divisor counts paid and unpaid instalments
    // alike and includes the current one, so it cannot be zero.
    return QStringLiteral("case when c.TIPO_CARNE = %1 then coalesce(p.VLR_PAGO, 0)"
                          " when coalesce(c.%2, 0) = 2 then (case when p.PARCELA = 1 then %3 else 0 end)"
                          " when coalesce(c.%2, 0) = 3 then %3 / (select count(*) from KOLT_PARCELAS pp"
                          " where pp.REFERENCIAL_CARNE = c.REFERENCIAL)"
                          " else 0 end as %4")
        .arg(tipo)
        .arg(QString::fromLatin1(flag), total, QString::fromLatin1(nome));
}

// Sums a guide's movements on the accounts that the condition selects. Unlike relrec_Parte it has
// no coalesce, so a guide without such movements yields NULL, which Gerar passes through
// ValorLido.
QString relrec_ContaGuia(const QString &contas)
{
    // The parentheses around the condition matter: one caller passes two tests joined by "or", and
    // without them the second test would escape the REF_LOTE filter and add movements of other
    // guides.
    return QStringLiteral("(select sum(mv.VALOR) from ZEQ_LOTE_PARCELAS_MOV mv where mv.REF_LOTE = tlp.REFERENCIAL and (%1))")
        .arg(contas);
}

// The stage text of a debt's filing letter; other letters as given
// (headers of the detailed report) or empty (footers).
QString relrec_TextoEtapa(const QString &letra, bool manterOutras)
{
    const QString l = letra.trimmed();
    if (l == QLatin1String("N") || l == QLatin1String("P") || l == QLatin1String("S"))
        return TextoStatusExecucao(l);
    return manterOutras ? l : QString();
}

// The range test comes before the lookup because the code is read from the database; a value
// outside the table gives an empty text, and the heading or footer is still printed.
QString relrec_StatusDivida(int status)
{
    return status >= 0 && status < vt_Status_DividaAtiva.Count() ? vt_Status_DividaAtiva.Texto(status) : QString();
}

} // namespace

// One payment as the statement returns it. Tipo is 0 for a carnê instalment and 1 for a guide, and
// it decides what NumeroAcordo refers to: the carnê in the first case, the guide itself in the
// second. DividasDoPagamento therefore needs both values.
struct TRelRecebimentos::TPagamento
{
    int Tipo = 0;
    int NumeroAcordo = 0;
    QString Execucao;
    int Status = 0;
    QString Inscricao, Nome, Parcela;
    QDateTime DataPagto;
    TPartes Partes;
};

const QStringList &OrigensRecebimentos()
{
    // Static, so that the reference handed out stays valid after the call.
    static const QStringList origens{QStringLiteral("BLQ"), QStringLiteral("IPTU"), QStringLiteral("PONF"),
                                     QStringLiteral("ZOC")};
    return origens;
}

// Rounds after each addition, not just at the end, so that binary fractions do not pile up over
// many payments: 0.1 + 0.2 is kept as 0.30 and not as 0.30000000000000004.
void TRelRecebimentos::TPartes::Somar(const TPartes &outro)
{
    Valor = RoundDec(Valor + outro.Valor, 2);
    Prefeitura = RoundDec(Prefeitura + outro.Prefeitura, 2);
    Gare = RoundDec(Gare + outro.Gare, 2);
    Hono = RoundDec(Hono + outro.Hono, 2);
    Tram = RoundDec(Tram + outro.Tram, 2);
    Gru = RoundDec(Gru + outro.Gru, 2);
}

TRelRecebimentos::TRelRecebimentos(const TOpcoesRecebimentos &opcoes)
    : FOpcoes(opcoes)
{
}

// Defined here because RelatorioLayout.h is included here: the smart pointer in FRelatorio needs
// the complete type to delete it.
TRelRecebimentos::~TRelRecebimentos() = default;

// Call only after Gerar has finished. FRelatorio is created at the end of Montar, and before that
// there is no object to dereference.
TRelatorioLayout &TRelRecebimentos::Relatorio()
{
    return *FRelatorio;
}

// Prepares the statement on the given query and binds its values, leaving the execution to the
// caller; the text is also returned. The origin list must not be empty, which Gerar checks
// beforehand.
QString TRelRecebimentos::SQL(TConsulta &consulta) const
{
    TValoresSQL valores;
    QVariantList origens;
    for (const QString &o : FOpcoes.Origens)
        origens << o;
    // The same origins are tested in both halves of the union, on different aliases. Each half has
    // its own parameter prefix so that the names do not clash within the single statement.
    const QString origemParcela = CondicaoEmLista(QStringLiteral("d.D001"), origens, QStringLiteral("ORIGP"), valores);
    const QString origemGuia = CondicaoEmLista(QStringLiteral("ld.D001"), origens, QStringLiteral("ORIGG"), valores);
    // Both halves must keep the same column order, since Gerar reads columns 0 to 12 by position;
    // the last, REFERENCIAL, serves only the sort. A guide may cover several debts: the join takes
    // just its lowest detail, giving one row per guide with that debt's name, stage and status,
    // while the exists accepts the guide if one of its debts has a chosen origin. EXECUCAO and
    // STATUS must lead the order, or groups would split.
    const QString sql =
        QStringLiteral(
            "select * from ("
            "select cast(0 as integer) as TIPO, p.REFERENCIAL_CARNE as NUMEROACORDO,"
            " cast(coalesce(d.D016, 'N') as varchar(1)) as EXECUCAO, d.D029 as STATUS,"
            " cast(d.D019 as varchar(20)) as INSCRICAO, cast(pe.NOME_RAZAO as varchar(100)) as NOME,"
            " cast(p.PARCELA as varchar(4)) as PARCELA, p.DATA_PAGTO as DATA_PAGTO, p.VLR_PAGO as VALOR, %1, %2, %3, %4,"
            " p.REFERENCIAL as REFERENCIAL"
            " from KOLT_PARCELAS p"
            " left join KOLT_CARNES c on (c.REFERENCIAL = p.REFERENCIAL_CARNE)"
            " left join KOLT_LDIVIDA d on (d.D000 = c.REFERENCIAL_DADOS)"
            " left join ROJ_PESSOA pe on (pe.ID_PESSOA = d.D011)"
            " where p.STATUS in (4, 5, 12) and (p.DATA_PAGTO >= :DATAINI and p.DATA_PAGTO < :DATAFIM)"
            " and %5 and c.STATUS > 1"
            " union all "
            "select cast(1 as integer), tlp.REFERENCIAL, cast(coalesce(d.D016, 'N') as varchar(1)), d.D029,"
            " cast(d.D019 as varchar(20)), cast(pe.NOME_RAZAO as varchar(100)), cast('GUIA' as varchar(4)),"
            " tlp.DTPAGTO, tlp.VALOR_PAGO, %6, %7, %8, %9, tlp.REFERENCIAL"
            " from ZEQ_LOTE_PARCELAS tlp"
            " left join ZEQ_LOTE_PARCELAS_DET tlpd on (tlpd.REFERENCIAL = (select min(pd.REFERENCIAL)"
            " from ZEQ_LOTE_PARCELAS_DET pd where pd.REF_LOTE = tlp.REFERENCIAL))"
            " left join KOLT_LDIVIDA d on (d.D000 = tlpd.REF_ORIGEM)"
            " left join ROJ_PESSOA pe on (pe.ID_PESSOA = d.D011)"
            " where tlpd.TIPO = 1 and (tlp.DTPAGTO >= :DATAINI and tlp.DTPAGTO < :DATAFIM)"
            " and exists (select 1 from ZEQ_LOTE_PARCELAS_DET dt left join KOLT_LDIVIDA ld on (ld.D000 = dt.REF_ORIGEM)"
            " where dt.REF_LOTE = tlp.REFERENCIAL and %10)"
            ") a order by EXECUCAO, STATUS, DATA_PAGTO, TIPO, REFERENCIAL")
            .arg(relrec_Parte(8, "GARE", 23, "VALOR_GARE"), relrec_Parte(6, "HONO", 21, "VALOR_HONO"),
                 relrec_Parte(7, "TRAM", 22, "VALOR_TRAM"), relrec_Parte(11, "GRU", 24, "VALOR_GRU"), origemParcela,
                 relrec_ContaGuia(QStringLiteral("mv.CONTA = 23")), relrec_ContaGuia(QStringLiteral("mv.CONTA = 21")),
                 relrec_ContaGuia(QStringLiteral("mv.CONTA = 22 or mv.CONTA > 1000")),
                 relrec_ContaGuia(QStringLiteral("mv.CONTA = 24")))
            .arg(origemGuia);
    consulta.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    // The period is half open, from midnight of the first day up to, but not including, midnight
    // after the last. For 1 to 31 January the upper bound is 1 February 00:00, so a payment made
    // at 15:30 on the 31st is still counted.
    consulta.Vincular(QStringLiteral("DATAINI"), QDateTime(FOpcoes.Inicial, QTime(0, 0)));
    consulta.Vincular(QStringLiteral("DATAFIM"), QDateTime(FOpcoes.Final.addDays(1), QTime(0, 0)));
    return sql;
}

void TRelRecebimentos::Gerar()
{
    // Both refusals come before the query and before a member changes, so the lines and layout of
    // an earlier run stay as they were. A period of a single day is accepted.
    if (FOpcoes.Final < FOpcoes.Inicial)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Data inicial maior que a data final!"));
    if (FOpcoes.Origens.isEmpty())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Nenhuma origem selecionada."));

    // The rows are read into memory first because the grouping looks at the row before and the row
    // after each payment. The inner block also ends this query before the debts are looked up.
    QList<TPagamento> pagamentos;
    {
        TConsulta consulta(AliasPadrao);
        SQL(consulta);
        consulta.Executar();
        while (consulta.Proximo()) {
            // The indexes follow the select list of SQL; a column moved there has to be moved here
            // as well.
            TPagamento p;
            p.Tipo = consulta.Valor(0).toInt();
            p.NumeroAcordo = consulta.Valor(1).toInt();
            p.Execucao = consulta.Valor(2).toString().trimmed();
            p.Status = consulta.Valor(3).toInt();
            p.Inscricao = consulta.Valor(4).toString().trimmed();
            p.Nome = consulta.Valor(5).toString().trimmed();
            p.Parcela = consulta.Valor(6).toString().trimmed();
            p.DataPagto = consulta.Valor(7).toDateTime();
            p.Partes.Valor = ValorLido(consulta.Valor(8));
            p.Partes.Gare = ValorLido(consulta.Valor(9));
            p.Partes.Hono = ValorLido(consulta.Valor(10));
            p.Partes.Tram = ValorLido(consulta.Valor(11));
            p.Partes.Gru = ValorLido(consulta.Valor(12));
            // The statement does not return this share: it is what remains of the payment after
            // the other four. A payment of 100.00 with 10.00 in Gare and 5.00 in Hono leaves
            // 85.00. On a carnê of one part's own type that part takes the full amount, so with no
            // other shares the rest is 0.
            p.Partes.Prefeitura =
                RoundDec(p.Partes.Valor - p.Partes.Gare - p.Partes.Hono - p.Partes.Tram - p.Partes.Gru, 2);
            pagamentos.append(p);
        }
    }

    // One table serves all kinds of line, so each line fills only the fields its band shows. T1 to
    // T4 belong to the debt lines.
    FLinhas = NovasLinhas(relrec_Linhas, {{QStringLiteral("TIPO"), QMetaType::Int},
                                          {QStringLiteral("TEXTO"), QMetaType::QString},
                                          {QStringLiteral("INSCRICAO"), QMetaType::QString},
                                          {QStringLiteral("NOME"), QMetaType::QString},
                                          {QStringLiteral("PARCELA"), QMetaType::QString},
                                          {QStringLiteral("DATA_PAGTO"), QMetaType::QDate},
                                          {QStringLiteral("VALOR"), QMetaType::Double},
                                          {QStringLiteral("PREFEITURA"), QMetaType::Double},
                                          {QStringLiteral("VALOR_GARE"), QMetaType::Double},
                                          {QStringLiteral("VALOR_HONO"), QMetaType::Double},
                                          {QStringLiteral("VALOR_TRAM"), QMetaType::Double},
                                          {QStringLiteral("VALOR_GRU"), QMetaType::Double},
                                          {QStringLiteral("T1"), QMetaType::QString},
                                          {QStringLiteral("T2"), QMetaType::QString},
                                          {QStringLiteral("T3"), QMetaType::QString},
                                          {QStringLiteral("T4"), QMetaType::QString}});
    // Shared by payment lines and footers, so that group sums land in the same fields as single
    // payments and the detailed layout can print both under the same columns.
    const auto partes = [](int tipo, const QString &texto, const TPartes &v) {
        return QList<std::pair<QString, QVariant>>{
            {QStringLiteral("TIPO"), tipo},          {QStringLiteral("TEXTO"), texto},
            {QStringLiteral("VALOR"), v.Valor},      {QStringLiteral("PREFEITURA"), v.Prefeitura},
            {QStringLiteral("VALOR_GARE"), v.Gare},  {QStringLiteral("VALOR_HONO"), v.Hono},
            {QStringLiteral("VALOR_TRAM"), v.Tram},  {QStringLiteral("VALOR_GRU"), v.Gru}};
    };
    // A group that ends: its footer line, its sums carried into the group
    // around it, and it starts again empty.
    const auto fecharGrupo = [&](int tipo, const QString &nome, const QString &textoSimples, TPartes &grupo,
                                 TPartes &acima) {
        // The detailed footer has its amounts in columns, so its text holds only the name; the
        // simple one has no columns and carries the amount inside the text. The line has to be
        // written before the group is cleared below.
        GravarLinha(*FLinhas, partes(tipo,
                                     FOpcoes.Detalhado ? QStringLiteral("Total Recebido por Débitos ") + nome
                                                       : textoSimples.arg(nome, TextoMoeda(grupo.Valor)),
                                     grupo));
        acima.Somar(grupo);
        grupo = {};
    };
    // Cleared here so that calling Gerar again does not add to the totals of the previous run.
    FTotais = {};
    FPagamentos = int(pagamentos.size());
    // Payments are added to grupoStatus alone; the other levels receive sums only when a group
    // closes. Two statuses of 100.00 and 50.00 in one stage thus give a stage footer of 150.00.
    TPartes grupoStatus, grupoEtapa;
    for (int i = 0; i < pagamentos.size(); ++i) {
        const TPagamento &p = pagamentos.at(i);
        const bool novaEtapa = i == 0 || p.Execucao != pagamentos.at(i - 1).Execucao;
        // A new stage also starts a new status, even when the code is equal. Otherwise a stage
        // that begins with the status that ended the one before would have no status heading or
        // column labels.
        const bool novoStatus = novaEtapa || p.Status != pagamentos.at(i - 1).Status;
        if (novaEtapa) {
            // The detailed form shows an unknown letter as it is, whereas the simple form puts
            // everything except P and S under "Não Ajuizado".
            const QString etapa = FOpcoes.Detalhado ? relrec_TextoEtapa(p.Execucao, true)
                                  : p.Execucao == QLatin1String("P") ? QStringLiteral("Em Ajuizamento")
                                  : p.Execucao == QLatin1String("S") ? QStringLiteral("Em Execução")
                                                                     : QStringLiteral("Não Ajuizado");
            GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relrec_Etapa}, {QStringLiteral("TEXTO"), etapa}});
        }
        if (novoStatus) {
            GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relrec_Status},
                                   {QStringLiteral("TEXTO"), relrec_StatusDivida(p.Status)}});
            GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relrec_Rotulos}});
        }
        QList<std::pair<QString, QVariant>> linha = partes(relrec_Pagamento, QString(), p.Partes);
        linha << std::pair{QStringLiteral("INSCRICAO"), QVariant(p.Inscricao)}
              << std::pair{QStringLiteral("NOME"), QVariant(p.Nome)}
              << std::pair{QStringLiteral("PARCELA"), QVariant(p.Parcela)}
              << std::pair{QStringLiteral("DATA_PAGTO"), QVariant(p.DataPagto.date())};
        GravarLinha(*FLinhas, linha);
        grupoStatus.Somar(p.Partes);
        if (FOpcoes.Tributo) {
            GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relrec_CabDividas}});
            // Each entry must hold at least four texts, in the order of the columns in
            // relrec_Dividas, because at() does not tolerate a missing index.
            for (const QStringList &divida : DividasDoPagamento(p.NumeroAcordo, p.Tipo))
                GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), relrec_Divida},
                                       {QStringLiteral("T1"), divida.at(0)},
                                       {QStringLiteral("T2"), divida.at(1)},
                                       {QStringLiteral("T3"), divida.at(2)},
                                       {QStringLiteral("T4"), divida.at(3)}});
        }
        // Tested first in the next condition so that its short circuit keeps at(i + 1) from
        // reading past the last payment. fimEtapa then protects fimStatus in the same way.
        const bool ultima = i + 1 == pagamentos.size();
        const bool fimEtapa = ultima || pagamentos.at(i + 1).Execucao != p.Execucao;
        const bool fimStatus = fimEtapa || pagamentos.at(i + 1).Status != p.Status;
        // The status has to close before the stage, since closing it is what adds its sums to
        // grupoEtapa. In the opposite order the stage footer would lack its last status, and that
        // amount would slip into the next stage.
        if (fimStatus)
            fecharGrupo(relrec_RodapeStatus, relrec_StatusDivida(p.Status),
                        QStringLiteral("Total Recebido por Dívidas %1: R$ %2"), grupoStatus, grupoEtapa);
        if (fimEtapa)
            fecharGrupo(relrec_RodapeEtapa, relrec_TextoEtapa(p.Execucao, false),
                        QStringLiteral("Total Recebido por Débitos %1: R$ %2"), grupoEtapa, FTotais);
    }
    // Writing leaves the data set at its end, so it goes back to the first line for printing. With
    // no payments the table is empty and the report is still built, with zero totals.
    FLinhas->Primeiro();
    Montar();
}

void TRelRecebimentos::Montar()
{
    // Starts from an empty layout, as the bands below are appended and a second run would
    // otherwise print them twice.
    FLayout = TLayoutDocumento();
    // The headers, blocks and footers are lines too: the summary counts the
    // payments itself.
    for (TRelatorioPadrao *base : {static_cast<TRelatorioPadrao *>(&FBaseRetrato), static_cast<TRelatorioPadrao *>(&FBasePaisagem)}) {
        base->lblqreg.Enabled = false;
        base->ContagemRegistros().Enabled = false;
    }
    if (FOpcoes.Detalhado)
        MontarDetalhado();
    else
        MontarSimples();
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // Only a raw pointer is passed and FLinhas keeps the ownership, so the data set has to live as
    // long as the report is in use. A later Gerar replaces it.
    FRelatorio->AdicionarDados(relrec_Linhas, FLinhas.get());
}

namespace {

// The line's TEXTO in bold.
TComponenteLayout relrec_TextoNegrito(const QRectF &caixa, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    TComponenteLayout texto = Campo(relrec_Linhas, QStringLiteral("TEXTO"), caixa, alinhamento);
    texto.Negrito = true;
    return texto;
}

// The heading of a stage or a status: its text in bold, kept with what
// follows it.
void relrec_Titulo(TLayoutDocumento &layout, TConjuntoDados *linhas, int tipo, const char *nome, double altura,
                   const QRectF &caixa)
{
    TBandaLayout banda = BandaDoTipo(linhas, tipo, QString::fromLatin1(nome), altura);
    banda.Componentes.append(relrec_TextoNegrito(caixa));
    banda.Banda.ManterComProxima = true;
    layout.Bandas.append(banda);
}

// A column of the payments: its caption in the labels' band and its field
// in the detail (money right-aligned).
struct relrec_Coluna
{
    // Must be one of the field names that Gerar gives to NovasLinhas. Rotulo holds accented text
    // and is therefore decoded as UTF-8 where it is used, while field names are plain ASCII.
    const char *Campo;
    const char *Rotulo;
    double X;
    double Largura;
    bool Dinheiro;
};

void relrec_AdicionarColuna(TBandaLayout &rotulos, TBandaLayout &detalhe, const relrec_Coluna &c)
{
    // Caption and field share one box, so they stay aligned when a column is moved or resized.
    const QRectF caixa(c.X, 0, c.Largura, Linha);
    rotulos.Componentes.append(Texto(QString::fromUtf8(c.Rotulo), caixa, true,
                                     c.Dinheiro ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    detalhe.Componentes.append(c.Dinheiro ? Moeda(relrec_Linhas, QString::fromLatin1(c.Campo), caixa)
                                          : Campo(relrec_Linhas, QString::fromLatin1(c.Campo), caixa));
}

// Adds the caption band and the row band for the debts under a payment. Both layouts call it
// regardless of the Tributo option; without that option Gerar writes no lines of these two kinds.
void relrec_Dividas(TLayoutDocumento &layout, TConjuntoDados *linhas, double x)
{
    TBandaLayout cab = BandaDoTipo(linhas, relrec_CabDividas, QStringLiteral("CabDividas"), Linha);
    TBandaLayout div = BandaDoTipo(linhas, relrec_Divida, QStringLiteral("Divida"), Linha);
    const QList<std::pair<const char *, double>> colunas{
        {"Inscrição da Dívida", 36}, {"Módulo", 16}, {"Tributo", 60}, {"Ano", 16}};
    for (int i = 0; i < colunas.size(); ++i) {
        // Each box is 1 narrower than its column to leave a gap, while x advances by the full
        // width. Starting at 12, the boxes begin at 12, 48, 64 and 124, and the last one ends at
        // 139.
        const QRectF caixa(x, 0, colunas.at(i).second - 1, Linha);
        cab.Componentes.append(Texto(QString::fromUtf8(colunas.at(i).first), caixa, true));
        div.Componentes.append(Campo(relrec_Linhas, QStringLiteral("T%1").arg(i + 1), caixa));
        x += colunas.at(i).second;
    }
    layout.Bandas.append(cab);
    layout.Bandas.append(div);
}

} // namespace

// Portrait form, with the amount paid as the only money column. The shares are in the lines but
// are not shown here.
void TRelRecebimentos::MontarSimples()
{
    TQ_Padrao &base = FBaseRetrato;
    base.ReportTitle = QStringLiteral("Relatório de Recebimentos por Período");
    AplicarOpcoesImpressao(base, TArquivoIni(ArquivoConfiguracaoLocal()));
    TConjuntoDados *linhas = FLinhas.get();
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;

    relrec_Titulo(FLayout, linhas, relrec_Etapa, "Etapa", Linha + 2, QRectF(0, 1, 120, Linha));
    relrec_Titulo(FLayout, linhas, relrec_Status, "Status", Linha + 1, QRectF(4, 0.5, 120, Linha));

    const QList<relrec_Coluna> colunas{
        {"INSCRICAO", "Inscrição", 4, 32, false}, {"NOME", "Nome", 37, 80, false},
        {"PARCELA", "Parcela", 118, 14, false},   {"VALOR", "Valor", 133, 24, true},
        {"DATA_PAGTO", "Data de Pagamento", 160, 30, false}};
    TBandaLayout rotulos = BandaDoTipo(linhas, relrec_Rotulos, QStringLiteral("Rotulos"), Linha + 1);
    rotulos.Banda.ManterComProxima = true;
    TBandaLayout detalhe = BandaDoTipo(linhas, relrec_Pagamento, QStringLiteral("Detalhe"), Linha);
    for (const relrec_Coluna &c : colunas)
        relrec_AdicionarColuna(rotulos, detalhe, c);
    rotulos.Componentes.append(Regua(Linha + 0.5, 190));
    FLayout.Bandas.append(rotulos);
    FLayout.Bandas.append(detalhe);
    relrec_Dividas(FLayout, linhas, 12);

    // These footers need just one right-aligned text, because fecharGrupo has already put the
    // amount into TEXTO.
    for (const auto &[tipo, nome] : {std::pair{relrec_RodapeStatus, "RodapeStatus"}, std::pair{relrec_RodapeEtapa, "RodapeEtapa"}}) {
        TBandaLayout rodape = BandaDoTipo(linhas, tipo, QString::fromLatin1(nome), Linha + 2);
        rodape.Componentes.append(relrec_TextoNegrito(QRectF(0, 1, 190, Linha), direita));
        FLayout.Bandas.append(rodape);
    }
    // This is a reference to a band inside FLayout, so it should be filled before further bands
    // are added, which could move the stored bands in memory.
    TBandaLayout &resumo = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Total"), Linha + 2);
    resumo.Componentes.append(Regua(0.5, 190));
    resumo.Componentes.append(Texto(QStringLiteral("Total Recebido no Período: R$ ") + TextoMoeda(FTotais.Valor),
                                    QRectF(0, 1, 190, Linha), true, direita));
    // Shares its row with the total: this text is aligned left and the total right, so the two
    // overlapping boxes do not collide on paper.
    resumo.Componentes.append(Texto(QStringLiteral("%1 Registro(s)").arg(FPagamentos), QRectF(0, 1, 60, Linha), true));
    AdicionarMolduraPadrao(FLayout, base);
}

// Landscape form with the shares in columns. Footers and summary are filled in the same loop as
// the columns, so each sum stands exactly below the amounts it adds up.
void TRelRecebimentos::MontarDetalhado()
{
    TQ_Padrao_L &base = FBasePaisagem;
    base.ReportTitle = QStringLiteral("Recebimentos por Tributo Detalhado");
    AplicarOpcoesImpressao(base, TArquivoIni(ArquivoConfiguracaoLocal()));
    TConjuntoDados *linhas = FLinhas.get();
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;

    relrec_Titulo(FLayout, linhas, relrec_Etapa, "Etapa", Linha + 2, QRectF(0, 1, 150, Linha));
    relrec_Titulo(FLayout, linhas, relrec_Status, "Status", Linha + 2, QRectF(4, 1, 150, Linha));
    const QList<relrec_Coluna> colunas{
        {"INSCRICAO", "Inscrição", 4, 28, false},    {"NOME", "Nome", 33, 62, false},
        {"PARCELA", "Parcela", 96, 12, false},       {"VALOR", "Valor Pago", 109, 22, true},
        {"PREFEITURA", "Prefeitura", 132, 22, true}, {"VALOR_GARE", "GARE", 155, 20, true},
        {"VALOR_HONO", "Honorários", 176, 20, true}, {"VALOR_TRAM", "Tramitações", 197, 22, true},
        {"VALOR_GRU", "GRU", 220, 20, true},         {"DATA_PAGTO", "Pago Em:", 243, 32, false}};
    TBandaLayout rotulos = BandaDoTipo(linhas, relrec_Rotulos, QStringLiteral("Rotulos"), Linha + 1);
    rotulos.Banda.ManterComProxima = true;
    TBandaLayout detalhe = BandaDoTipo(linhas, relrec_Pagamento, QStringLiteral("Detalhe"), Linha);
    TBandaLayout rodapeStatus = BandaDoTipo(linhas, relrec_RodapeStatus, QStringLiteral("RodapeStatus"), Linha + 2);
    TBandaLayout rodapeEtapa = BandaDoTipo(linhas, relrec_RodapeEtapa, QStringLiteral("RodapeEtapa"), Linha + 2);
    TBandaLayout resumo = NovaBanda(TTipoBanda::Sumario, QStringLiteral("Totais"), 2 * Linha + 2);
    resumo.Componentes.append(Regua(0.5, 277));
    resumo.Componentes.append(Texto(QStringLiteral("Total Recebido no Período "), QRectF(4, 1, 100, Linha), true));
    resumo.Componentes.append(
        Texto(QStringLiteral("%1 Registro(s)").arg(FPagamentos), QRectF(4, 1 + Linha, 60, Linha), true));
    // Must follow the order of the money columns in colunas. The index advances only on those, so
    // VALOR_GARE, the third money column, takes totais.at(2). A new money column needs its total
    // here too, or the index runs past the end of the list.
    const QList<double> totais{FTotais.Valor, FTotais.Prefeitura, FTotais.Gare, FTotais.Hono, FTotais.Tram, FTotais.Gru};
    int total = 0;
    for (const relrec_Coluna &c : colunas) {
        relrec_AdicionarColuna(rotulos, detalhe, c);
        if (!c.Dinheiro)
            continue;
        const QRectF caixa(c.X, 0, c.Largura, Linha);
        for (TBandaLayout *rodape : {&rodapeStatus, &rodapeEtapa}) {
            // Reads the same field as the payment column, since fecharGrupo stored the group's sum
            // under that name. Moving the box down by 1 uses the extra height of the footer band
            // as space above the figures.
            TComponenteLayout valor = Moeda(relrec_Linhas, QString::fromLatin1(c.Campo), caixa.translated(0, 1));
            valor.Negrito = true;
            rodape->Componentes.append(valor);
        }
        resumo.Componentes.append(Texto(TextoMoeda(totais.at(total++)), caixa.translated(0, 1), true, direita));
    }
    // The text ends at 104, just before the first money column at 109, so a long stage or status
    // name has to fit in that width.
    for (TBandaLayout *rodape : {&rodapeStatus, &rodapeEtapa})
        rodape->Componentes.append(relrec_TextoNegrito(QRectF(4, 1, 100, Linha)));
    rotulos.Componentes.append(Regua(Linha + 0.5, 277));
    // Appending stores a copy of each band, so it waits until the components are complete; changes
    // made to the local bands after this would not reach the layout.
    FLayout.Bandas.append(rotulos);
    FLayout.Bandas.append(detalhe);
    relrec_Dividas(FLayout, linhas, 12);
    FLayout.Bandas.append(rodapeStatus);
    FLayout.Bandas.append(rodapeEtapa);
    FLayout.Bandas.append(resumo);
    AdicionarMolduraPadrao(FLayout, base);
}
