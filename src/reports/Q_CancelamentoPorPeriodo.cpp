/*
 * Lists the debts cancelled in a period with the unpaid share of their amounts, and prints them
 * with their cancellation occurrences and totals. Abrir reads the debts into FPrincipal, then
 * LerOcorrencias fills FOcorrencias and writes the number found back into each debt. Relatorio
 * builds the layout from those rows, so it is called after Abrir. The two datasets are linked by
 * REF_DIVIDA, and the report works on them by address, sharing their cursors with this class.
 * Totals are summed while the layout is built, not while it prints.
 */
#include "Q_CancelamentoPorPeriodo.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BandasLayout.h"
#include "FuncoesMatematicas.h"
#include "ListaChaves.h"
#include "RelatorioLayout.h"
#include "RelatoriosPeriodo.h"

#include <QHash>

namespace {

using namespace BandasLayout;
using namespace RelatoriosPeriodo;

// The cancelled debts of the period and tributes, each once whatever the
// number of its chosen occurrences (%2), with the sum of its origin
// instalments' tax and fees.
const QString canper_SQL = QStringLiteral(
    "select d.D000, d.D019, d.D004, d.D039, d.D038, d.D034, d.D035, d.D036,\n"
    "  (select sum(coalesce(k.VALOR_IMPOSTO, 0)) + sum(coalesce(k.VALOR_TAXA, 0))\n"
    "     from KOLT_DETALHE k where k.REF_LDIVIDA = d.D000) as VALOR,\n"
    "  p.NOME_RAZAO, t.DESCRICAO\n"
    "from KOLT_LDIVIDA d\n"
    "  left join ROJ_PESSOA p on (p.ID_PESSOA = d.D011)\n"
    "  join ZEQ_TRIBUTOS t on (t.TRIBUTO = d.D020)\n"
    "where d.D029 = 4 and d.D039 >= :INICIO and d.D039 < :FIM\n"
    "  and t.TRIBUTO in %1%2\n"
    "order by d.D039, d.D019, d.D004, t.DESCRICAO");

// Here %1 is the list of occurrence types and %2 an optional further condition on single
// occurrences. Using exists instead of a join keeps a debt with three matching occurrences from
// being listed, and summed, three times.
const QString canper_SQLFiltroOcorrencia = QStringLiteral(
    "\n  and exists (select 1 from UVE_OCORRENCIAS ao where ao.REF_ORIGEM = d.D000 and ao.TIPO = 'KOCD'\n"
    "              and ao.ID_TP_OCORRENCIA in %1%2)");

// The cancellation occurrences of a slice of debts.
const QString canper_SQLOcorrencias = QStringLiteral(
    "select o.REF_ORIGEM, o.PROCESSO, o.DATA, u.NOME_COMPLETO, o.HISTORICO\n"
    "from UVE_OCORRENCIAS o\n"
    "  left join UVE_USUARIOS u on (u.CODIGO_USUARIO = o.REF_USUARIO)\n"
    "where o.TIPO = 'KOCD' and %1 and o.MOTIVO in (120, 125) and o.ATIVO = 1\n"
    "order by o.REF_ORIGEM, o.DATA, o.REFERENCIAL");

} // namespace

// These names serve both as dataset names and as the keys by which the report's bands find their
// data, so the layout and AdicionarDados must use the same ones.
const QString TQ_CancelamentoPorPeriodo::NomePrincipal = QStringLiteral("Principal");
const QString TQ_CancelamentoPorPeriodo::NomeOcorrencias = QStringLiteral("qryOcorrencia");

TQ_CancelamentoPorPeriodo::TQ_CancelamentoPorPeriodo()
    : FPrincipal(NomePrincipal)
    , FOcorrencias(NomeOcorrencias)
{
    // QT_OCORRENCIAS is not printed; it decides whether the occurrence headings appear under a
    // debt.
    CriarLinhas(FPrincipal, {{QStringLiteral("TRIBUTO"), QMetaType::QString},
                             {QStringLiteral("REF_DIVIDA"), QMetaType::Int},
                             {QStringLiteral("INSCRICAO"), QMetaType::QString},
                             {QStringLiteral("DEVEDOR"), QMetaType::QString},
                             {QStringLiteral("VL_INICIAL"), QMetaType::Double},
                             {QStringLiteral("VL_MULTA"), QMetaType::Double},
                             {QStringLiteral("VL_JUROS"), QMetaType::Double},
                             {QStringLiteral("VL_CORRECAO"), QMetaType::Double},
                             {QStringLiteral("VL_ATUALIZADO"), QMetaType::Double},
                             {QStringLiteral("ANO_COBRANCA"), QMetaType::QString},
                             {QStringLiteral("DT_CANCELAMENTO"), QMetaType::QDate},
                             {QStringLiteral("FRACAO"), QMetaType::Double},
                             {QStringLiteral("QT_OCORRENCIAS"), QMetaType::Int}});
    // REF_DIVIDA repeats the debt's number under the same name as in FPrincipal, which is what the
    // occurrence band matches on.
    CriarLinhas(FOcorrencias, {{QStringLiteral("REF_DIVIDA"), QMetaType::Int},
                               {QStringLiteral("PROCESSO_ANO"), QMetaType::QString},
                               {QStringLiteral("DATA"), QMetaType::QDate},
                               {QStringLiteral("USUARIO"), QMetaType::QString},
                               {QStringLiteral("HISTORICO"), QMetaType::QString}});
}

TQ_CancelamentoPorPeriodo::~TQ_CancelamentoPorPeriodo() = default;

QString TQ_CancelamentoPorPeriodo::Titulo(const QDate &inicio, const QDate &fim)
{
    return QStringLiteral("Relatório de Cancelamento por Periodo (") + inicio.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" a ") + fim.toString(QStringLiteral("dd/MM/yyyy")) + u')';
}

void TQ_CancelamentoPorPeriodo::Abrir(const TFiltroCancelamento &filtro)
{
    // The previous report points at the two datasets emptied next, so it is dropped first.
    // References obtained from Relatorio end here.
    FRelatorio.reset();
    FPrincipal.Esvaziar();
    FOcorrencias.Esvaziar();
    // With no tribute chosen the result is an empty listing, not every tribute; an empty list
    // could not form a valid "in" condition either.
    if (filtro.Tributos.isEmpty())
        return;
    QString ocorrencias;
    // Single occurrences narrow the chosen types and have no effect by themselves: with no type
    // chosen, filtro.Ocorrencias is ignored.
    if (!filtro.TiposOcorrencia.isEmpty())
        ocorrencias = canper_SQLFiltroOcorrencia.arg(
            ListaVinculada(QStringLiteral("K"), int(filtro.TiposOcorrencia.size())),
            filtro.Ocorrencias.isEmpty()
                ? QString()
                : QStringLiteral(" and ao.ID_OCORRENCIA in ") +
                      ListaVinculada(QStringLiteral("C"), int(filtro.Ocorrencias.size())));
    TConsulta consulta(AliasPadrao);
    // The prefixes T, K and C keep the three parameter lists apart within one statement. Each list
    // must be bound below with the same prefix and the same number of values as used to write it.
    consulta.Preparar(canper_SQL.arg(ListaVinculada(QStringLiteral("T"), int(filtro.Tributos.size())), ocorrencias));
    consulta.Vincular(QStringLiteral("INICIO"), Inicio(filtro.Inicio));
    // The statement compares with "less than" FIM, so the bound value must lie just past the
    // period for cancellations during its last day to count.
    consulta.Vincular(QStringLiteral("FIM"), FimExclusivo(filtro.Fim));
    VincularLista(consulta, QStringLiteral("T"), Valores(filtro.Tributos));
    // K and C appear in the statement only when types were chosen, so they are bound under the
    // same test.
    if (!filtro.TiposOcorrencia.isEmpty()) {
        VincularLista(consulta, QStringLiteral("K"), Valores(filtro.TiposOcorrencia));
        VincularLista(consulta, QStringLiteral("C"), Valores(filtro.Ocorrencias));
    }
    consulta.Executar();
    QList<int> dividas;
    while (consulta.Proximo()) {
        // The fraction not paid: a debt with no paid fraction is whole.
        const double fracao = 1 - consulta.Valor(4).toDouble();
        // Each amount is reduced to its unpaid share and rounded to cents by itself. With 0.25 in
        // D038 the fraction is 0.75, and a fine of 10.00 becomes 7.50.
        const auto parte = [fracao](const QVariant &valor) { return RoundDec(Dinheiro(valor) * fracao, 2); };
        // The positions follow the select list: 8 is the subquery's sum of tax and fees, and 5, 6
        // and 7 are D034, D035 and D036.
        const double inicial = parte(consulta.Valor(8));
        const double multa = parte(consulta.Valor(5));
        const double juros = parte(consulta.Valor(6));
        const double correcao = parte(consulta.Valor(7));
        FPrincipal.Adicionar();
        FPrincipal.DefinirValor(QStringLiteral("REF_DIVIDA"), consulta.Valor(0).toInt());
        FPrincipal.DefinirValor(QStringLiteral("INSCRICAO"), consulta.Valor(1).toString().trimmed());
        FPrincipal.DefinirValor(QStringLiteral("ANO_COBRANCA"), consulta.Valor(2).toString().trimmed());
        FPrincipal.DefinirValor(QStringLiteral("DT_CANCELAMENTO"), consulta.Valor(3).toDateTime().date());
        FPrincipal.DefinirValor(QStringLiteral("FRACAO"), fracao);
        FPrincipal.DefinirValor(QStringLiteral("VL_INICIAL"), inicial);
        FPrincipal.DefinirValor(QStringLiteral("VL_MULTA"), multa);
        FPrincipal.DefinirValor(QStringLiteral("VL_JUROS"), juros);
        FPrincipal.DefinirValor(QStringLiteral("VL_CORRECAO"), correcao);
        // Adding the rounded parts makes the printed columns agree with their total. With fraction
        // 0.6 and four amounts of 0.33, each part is 0.20 and the total 0.80, whereas rounding
        // 1.32 * 0.6 once would print 0.79.
        FPrincipal.DefinirValor(QStringLiteral("VL_ATUALIZADO"), RoundDec(inicial + multa + juros + correcao, 2));
        FPrincipal.DefinirValor(QStringLiteral("DEVEDOR"), consulta.Valor(9).toString().trimmed());
        FPrincipal.DefinirValor(QStringLiteral("TRIBUTO"), consulta.Valor(10).toString().trimmed());
        // A placeholder until LerOcorrencias has counted; the occurrences are read only after all
        // debts are known.
        FPrincipal.DefinirValor(QStringLiteral("QT_OCORRENCIAS"), 0);
        FPrincipal.Gravar();
        // Gathers the debt numbers in listing order as the keys for the occurrence query.
        dividas.append(consulta.Valor(0).toInt());
    }
    LerOcorrencias(dividas);
    FPrincipal.Primeiro();
}

// Reads the occurrences of the given debts slice by slice, which keeps a long listing from needing
// one huge condition. The rows are not limited to the types or occurrences chosen in the filter:
// the filter picks debts, and each debt shows its active occurrences with the two reasons in the
// statement.
void TQ_CancelamentoPorPeriodo::LerOcorrencias(const QList<int> &dividas)
{
    QHash<int, int> quantidades;
    LerPorFatias(AliasPadrao, canper_SQLOcorrencias, QStringLiteral("o.REF_ORIGEM"), dividas,
                 [&](const TConsulta &c) {
                     FOcorrencias.Adicionar();
                     FOcorrencias.DefinirValor(QStringLiteral("REF_DIVIDA"), c.Valor(0).toInt());
                     FOcorrencias.DefinirValor(QStringLiteral("PROCESSO_ANO"), c.Valor(1).toString().trimmed());
                     FOcorrencias.DefinirValor(QStringLiteral("DATA"), c.Valor(2).toDateTime().date());
                     FOcorrencias.DefinirValor(QStringLiteral("USUARIO"), c.Valor(3).toString().trimmed());
                     FOcorrencias.DefinirValor(QStringLiteral("HISTORICO"), c.Valor(4).toString());
                     FOcorrencias.Gravar();
                     // Counted during the read, which saves a count query for each debt.
                     ++quantidades[c.Valor(0).toInt()];
                 });
    // A second pass stores the counts. A debt absent from the hash gets 0, the default of
    // QHash::value, and that hides its headings.
    for (int i = 0; i < FPrincipal.Quantidade(); ++i) {
        FPrincipal.IrPara(i);
        FPrincipal.Editar();
        FPrincipal.DefinirValor(QStringLiteral("QT_OCORRENCIAS"),
                                quantidades.value(FPrincipal.Valor(QStringLiteral("REF_DIVIDA")).toInt()));
        FPrincipal.Gravar();
    }
    FOcorrencias.Primeiro();
}

// Rebuilds the whole report at each call, so a reference from an earlier call is no longer valid.
// The object keeps ownership.
TRelatorioLayout &TQ_CancelamentoPorPeriodo::Relatorio(const QString &titulo)
{
    Montar(titulo);
    return *FRelatorio;
}

void TQ_CancelamentoPorPeriodo::Montar(const QString &titulo)
{
    // Starting from an empty layout keeps a second call from adding the same bands again.
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = titulo;
    // The title and the print options must be in FBase before the standard frame is added at the
    // end, since the frame is made from it.
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    const QString p = NomePrincipal;

    struct TColuna { const char *Titulo; const char *Campo; double X; double Largura; bool Dinheiro; };
    // One table drives both headings and values, so they cannot drift apart. The last column ends
    // at 253 + 24 = 277, the length of the rules; a changed width means shifting the columns after
    // it and the positions in the totals band.
    const QList<TColuna> colunas{
        {"Tributo", "TRIBUTO", 0, 34, false},         {"Ref. Dívida", "REF_DIVIDA", 35, 16, false},
        {"Inscrição", "INSCRICAO", 52, 26, false},    {"Devedor", "DEVEDOR", 79, 56, false},
        {"Valor Inicial", "VL_INICIAL", 136, 20, true}, {"Multa", "VL_MULTA", 157, 18, true},
        {"Juros", "VL_JUROS", 176, 18, true},         {"Correção", "VL_CORRECAO", 195, 18, true},
        {"Valor Atualizado", "VL_ATUALIZADO", 214, 24, true}, {"Ano", "ANO_COBRANCA", 240, 12, false},
        {"Cancelado em", "DT_CANCELAMENTO", 253, 24, false}};
    // This is a reference to a band held by the layout, and appending to the list of bands may
    // move its elements. The detail band is therefore built as a separate value and appended only
    // after the heading band is finished.
    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), Linha + 2);
    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), Linha);
    for (const TColuna &c : colunas) {
        const QRectF caixa(c.X, 0, c.Largura, Linha);
        const Qt::Alignment alinhamento = c.Dinheiro ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        // The titles are narrow literals with accented letters, hence fromUtf8; the field names
        // are plain ASCII.
        cabecalho.Componentes.append(Texto(QString::fromUtf8(c.Titulo), caixa, true, alinhamento));
        const QString campo = QString::fromLatin1(c.Campo);
        detalhe.Componentes.append(c.Dinheiro ? Moeda(p, campo, caixa) : Campo(p, campo, caixa, alinhamento));
    }
    cabecalho.Componentes.append(Regua(Linha + 1, 277));
    FLayout.Bandas.append(detalhe);

    // The occurrences' headings only under a debt that has some.
    TBandaLayout titulos = NovaBanda(TTipoBanda::Filha, QStringLiteral("TitulosOcorrencias"), Linha);
    titulos.Banda.Pai = QStringLiteral("Detalhe");
    // Evaluated during printing, against whichever debt is current in FPrincipal then. It captures
    // this, so the object must stay alive and in place while the report is used.
    titulos.Banda.Condicao = [this] { return FPrincipal.Valor(QStringLiteral("QT_OCORRENCIAS")).toInt() > 0; };
    const QList<std::pair<QString, QRectF>> cabecalhos{
        {QStringLiteral("Processo / Ano"), QRectF(10, 0, 30, Linha)},
        {QStringLiteral("Data"), QRectF(41, 0, 20, Linha)},
        {QStringLiteral("Usuário"), QRectF(62, 0, 50, Linha)},
        {QStringLiteral("Ocorrência"), QRectF(113, 0, 164, Linha)}};
    for (const auto &[texto, caixa] : cabecalhos)
        titulos.Componentes.append(Texto(texto, caixa, true));
    FLayout.Bandas.append(titulos);

    TBandaLayout ocorrencia = NovaBanda(TTipoBanda::SubDetalhe, QStringLiteral("Ocorrencias"), Linha);
    ocorrencia.Banda.Dados = NomeOcorrencias;
    ocorrencia.Banda.Pai = QStringLiteral("Detalhe");
    // Ties the occurrences to the debt being printed through the column both datasets have.
    ocorrencia.Banda.CamposMestre = QStringLiteral("REF_DIVIDA");
    ocorrencia.Banda.Expandir = true;
    const QString o = NomeOcorrencias;
    // The boxes repeat the positions of the headings above (10, 41, 62 and 113), so both sets have
    // to be changed together.
    ocorrencia.Componentes.append(Campo(o, QStringLiteral("PROCESSO_ANO"), QRectF(10, 0, 30, Linha)));
    ocorrencia.Componentes.append(Campo(o, QStringLiteral("DATA"), QRectF(41, 0, 20, Linha)));
    ocorrencia.Componentes.append(Campo(o, QStringLiteral("USUARIO"), QRectF(62, 0, 50, Linha)));
    // The history is free text of varying length, so it wraps and grows, and the band is set to
    // grow with it. Its box ends at 113 + 164 = 277, the right edge of the debt columns.
    TComponenteLayout historico = Campo(o, QStringLiteral("HISTORICO"), QRectF(113, 0, 164, Linha));
    historico.Tipo = TTipoComponente::Memo;
    historico.QuebrarLinhas = true;
    historico.Expandir = true;
    historico.Alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    ocorrencia.Componentes.append(historico);
    FLayout.Bandas.append(ocorrencia);

    // The count and the sums of the listed debts.
    double somas[5] = {0, 0, 0, 0, 0};
    const QStringList campos{QStringLiteral("VL_INICIAL"), QStringLiteral("VL_MULTA"), QStringLiteral("VL_JUROS"),
                             QStringLiteral("VL_CORRECAO"), QStringLiteral("VL_ATUALIZADO")};
    // Rounding after each addition stops binary residue from building up over many rows: 0.1 + 0.2
    // is stored as 0.30000000000000004 and returns to 0.30 here.
    for (int i = 0; i < FPrincipal.Quantidade(); ++i) {
        FPrincipal.IrPara(i);
        for (int c = 0; c < campos.size(); ++c)
            somas[c] = RoundDec(somas[c] + FPrincipal.Valor(campos.at(c)).toDouble(), 2);
    }
    // The summing loop left the shared cursor on the last debt, so it is moved back to the first.
    FPrincipal.Primeiro();
    TBandaLayout resumo = NovaBanda(TTipoBanda::Sumario, QStringLiteral("Totais"), 3 * Linha + 2);
    resumo.Componentes.append(Regua(0.5, 277));
    const QStringList rotulos{QStringLiteral("Valor Inicial"), QStringLiteral("Multa"), QStringLiteral("Juros"),
                              QStringLiteral("Correção"), QStringLiteral("Valor Atualizado")};
    // Left edges and widths of the five money columns, copied from the column table, so each total
    // stands under its column. The order must match campos and rotulos, because one index serves
    // all of them.
    const double xs[5] = {136, 157, 176, 195, 214};
    const double ls[5] = {20, 18, 18, 18, 24};
    // Labels stand at height 1 and sums one and a half lines lower. The sums end at 1 + 2.5 *
    // Linha, inside the band's 3 * Linha + 2.
    for (int c = 0; c < 5; ++c) {
        resumo.Componentes.append(Texto(rotulos.at(c), QRectF(xs[c], 1, ls[c], Linha), true, Qt::AlignRight | Qt::AlignVCenter));
        resumo.Componentes.append(
            Texto(TextoMoeda(somas[c]), QRectF(xs[c], 1 + 1.5 * Linha, ls[c], Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    }
    resumo.Componentes.append(Texto(QStringLiteral("QUANTIDADE DE CANCELAMENTOS: ") +
                                        QString::number(FPrincipal.Quantidade()),
                                    QRectF(0, 1, 100, Linha), true));
    resumo.Componentes.append(Texto(QStringLiteral("TOTAL DE CANCELAMENTOS: "), QRectF(0, 1 + 1.5 * Linha, 100, Linha), true));
    FLayout.Bandas.append(resumo);

    // The frame and then the report come after the last band, so both work from the complete
    // layout.
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // The report gets the addresses of the members, not of local copies, so later changes to the
    // rows or their cursors reach it. Abrir discards the report before emptying them for that
    // reason.
    FRelatorio->AdicionarDados(NomePrincipal, &FPrincipal);
    FRelatorio->AdicionarDados(NomeOcorrencias, &FOcorrencias);
}
