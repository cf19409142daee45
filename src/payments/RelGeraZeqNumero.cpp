/*
 * Builds and previews a printed list of carnês grouped by inscription, with the instalments
 * numbered in one sequence under each. The constructor does the work in a fixed order: it composes
 * the carnê query from the running module's tables and opens it, opens the instalment query as its
 * detail, and then calls Montar. Montar lays out the bands and hands both datasets to the report
 * object. Bands and datasets find each other only by name, so the names used in the layout and in
 * AdicionarDados must agree. Imprimir wraps the whole path for callers that only want the preview.
 */
#include "RelGeraZeqNumero.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"
#include "TabelasCarne.h"
#include "TabelasModulo.h"

namespace {

// These names tie three things together: the datasets, the bands' Dados and fields, and the
// AdicionarDados calls at the end of Montar.
const QString relzeq_Carnes = QStringLiteral("qryCarnes");
const QString relzeq_Parcelas = QStringLiteral("qryParcelas");

// %1 carnê table, %2 instalment table, %3 its link to the carnê, %4 the
// inscription, %5 the joins to the data and main tables, %6 the filter.
// Each carnê once: the instalments are only asked to exist.
const QString relzeq_SQLCarnes = QStringLiteral(
    "select tb.REFERENCIAL, cast(tb.AVISO as varchar(8)) as AVISO, %4 as INSCRICAO,\n"
    "  p.NOME_RAZAO, t.DESCRICAO as DS_TRIBUTO\n"
    "from %1 tb\n"
    "%5"
    "  left join ROJ_PESSOA p on (p.ID_PESSOA = tb.DEVEDOR)\n"
    "  left join ZEQ_TRIBUTOS t on (t.TRIBUTO = tb.TRIBUTO)\n"
    "where tb.STATUS = 1 and exists (select 1 from %2 pa where pa.%3 = tb.REFERENCIAL)%6\n"
    "order by 3, tb.REFERENCIAL");

// %1 instalment table, %2 its link to the carnê.
const QString relzeq_SQLParcelas = QStringLiteral(
    "select pa.PARCELA, pa.VENCIMENTO, pa.VALOR, z.NUMERO\n"
    "from %1 pa\n"
    "  join ZEQ_NUMERO z on (z.REF_PARCELA = pa.REFERENCIAL)\n"
    "where z.SEQUENCIA = :SEQUENCIA and z.MODULO = :MODULO and pa.%2 = :REFERENCIAL\n"
    "order by pa.PARCELA, pa.REFERENCIAL");

// Sizes in millimetres.
constexpr double relzeq_Linha = 4.5;
// Type size of the labels and fields, not a length like its neighbours.
constexpr double relzeq_Pontos = 8;
constexpr double relzeq_Recuo = 12;   // the instalments under their carnê

// The text doubles as the component's name, so two labels with the same text would share one name.
TComponenteLayout relzeq_Texto(const QString &texto, const QRectF &caixa, bool negrito = true)
{
    TComponenteLayout c = TComponenteLayout::Rotulo(texto, caixa, relzeq_Pontos, negrito);
    c.Nome = texto;
    return c;
}

TComponenteLayout relzeq_Campo(const QString &dados, const QString &campo, const QRectF &caixa,
                               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter,
                               const QString &mascara = QString())
{
    return TComponenteLayout::CampoDe(dados, campo, caixa, relzeq_Pontos, alinhamento, mascara);
}

// The inscription and the joins that reach it: the module's data table by
// the carnê's REFERENCIAL_DADOS and its main table by their link columns.
// Left joins, so that a carnê whose rows are missing is still listed; a
// module the dictionary does not link shows no inscription.
QString relzeq_Juncoes(QString &inscricao)
{
    const TDicInfo dic = DicCamposLink(Info.Modulo);
    // Both exits must set the inscription, because the query always selects it. The typed null
    // keeps the column, and with it the ordering and the group field, valid when there are no
    // joins.
    if (dic.Tabela_Dados.isEmpty() || dic.Tabela_Principal.isEmpty() || dic.Campo_Ident.isEmpty()) {
        inscricao = QStringLiteral("cast(null as varchar(20))");
        return QString();
    }
    inscricao = QStringLiteral("cast(pr.%1 as varchar(20))").arg(NomeSQL(dic.Campo_Ident));
    return QStringLiteral("  left join %1 d on (d.%2 = tb.REFERENCIAL_DADOS)\n"
                          "  left join %3 pr on (pr.%4 = d.%5)\n")
        .arg(NomeSQL(dic.Tabela_Dados), NomeSQL(dic.Campo_Dados_Ref), NomeSQL(dic.Tabela_Principal),
             NomeSQL(dic.Campo_Principal_Link), NomeSQL(dic.Campo_Dados_Link));
}

} // namespace

TrelGeraZeqNumero::TrelGeraZeqNumero(const QString &filtro, int sequencia)
    : FCarnes(relzeq_Carnes), FParcelas(relzeq_Parcelas)
{
    const TTabelasCarne tabelas = TabelasCarne();
    QString inscricao;
    const QString juncoes = relzeq_Juncoes(inscricao);
    // The parentheses keep the filter whole: with "tb.A = 1 or tb.B = 2" left bare, the "or" would
    // let in carnês that fail the STATUS and instalment conditions. A blank filter adds nothing.
    const QString condicao = filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(filtro);
    FCarnes.DefinirConexao(AliasPadrao);
    // One arg() call with all six texts fills the markers in a single pass. Chained calls would
    // also replace a marker found inside an inserted text, such as a filter with like '%1'.
    FCarnes.DefinirSQL(relzeq_SQLCarnes.arg(tabelas.Carnes, tabelas.Parcelas, tabelas.LigacaoCarne, inscricao,
                                            juncoes, condicao));
    FCarnes.Abrir();

    FParcelas.AdicionarCampo(NovoCampo(QStringLiteral("PARCELA"), QMetaType::Int, QString()));
    // The single payment is instalment 0.
    TCampo parcela = NovoCampo(QStringLiteral("PARCELA_TEXTO"), QMetaType::QString, QString());
    // PARCELA_TEXTO is no column of the query; it is worked out from PARCELA, so 0 prints as
    // "Única" and 3 as "3".
    parcela.Calculo = [](const TConjuntoDados &dados) {
        const int numero = dados.Valor(QStringLiteral("PARCELA")).toInt();
        return QVariant(numero == 0 ? QStringLiteral("Única") : QString::number(numero));
    };
    FParcelas.AdicionarCampo(parcela);
    FParcelas.AdicionarCampo(NovoCampo(QStringLiteral("VENCIMENTO"), QMetaType::QDate, QString()));
    FParcelas.AdicionarCampo(NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QString()));
    FParcelas.AdicionarCampo(NovoCampo(QStringLiteral("NUMERO"), QMetaType::Int, QString()));
    FParcelas.DefinirConexao(AliasPadrao);
    FParcelas.DefinirSQL(relzeq_SQLParcelas.arg(tabelas.Parcelas, tabelas.LigacaoCarne));
    FParcelas.DefinirParametro(QStringLiteral("SEQUENCIA"), sequencia);
    FParcelas.DefinirParametro(QStringLiteral("MODULO"), tabelas.Modulo);
    // SEQUENCIA and MODULO are fixed for the whole report. REFERENCIAL is not set here: it has the
    // name of the master's column and follows the current carnê, which is why FCarnes is opened
    // first.
    FParcelas.DefinirMestre(&FCarnes);
    FParcelas.Abrir();

    Montar(sequencia);
}

// Defined here and not in the header, where TRelatorioLayout is only declared: unique_ptr needs
// the complete type to delete it.
TrelGeraZeqNumero::~TrelGeraZeqNumero() = default;

void TrelGeraZeqNumero::Imprimir(const QString &filtro, int sequencia)
{
    TrelGeraZeqNumero relatorio(filtro, sequencia);
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}

void TrelGeraZeqNumero::Montar(int sequencia)
{
    FBase.ReportTitle = QStringLiteral("Geração do Nosso Número para sequência %1").arg(sequencia);
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // Read after the print options are applied to FBase, so that a change they make to the page
    // counts in the column widths.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();

    // Column titles: the carnê's, and under them the instalments'.
    TBandaLayout &colunas = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"),
                                                   2 * relzeq_Linha + 1);
    // The x positions and widths of these titles are repeated in the Carne and Parcela bands
    // below; move a column in both places. Tributo takes what is left of the page: with 190 mm
    // printable it gets 190 - 136 = 54 mm.
    colunas.Componentes.append(relzeq_Texto(QStringLiteral("Carnê"), QRectF(0, 0, 22, relzeq_Linha)));
    colunas.Componentes.append(relzeq_Texto(QStringLiteral("Aviso"), QRectF(24, 0, 18, relzeq_Linha)));
    colunas.Componentes.append(relzeq_Texto(QStringLiteral("Devedor"), QRectF(44, 0, 90, relzeq_Linha)));
    colunas.Componentes.append(relzeq_Texto(QStringLiteral("Tributo"), QRectF(136, 0, largura - 136, relzeq_Linha)));
    const double y2 = relzeq_Linha;
    colunas.Componentes.append(relzeq_Texto(QStringLiteral("Parcela"), QRectF(relzeq_Recuo, y2, 20, relzeq_Linha)));
    colunas.Componentes.append(relzeq_Texto(QStringLiteral("Vencimento"), QRectF(relzeq_Recuo + 22, y2, 25, relzeq_Linha)));
    // Right-aligned like the amounts below it. The box runs from 12 + 49 = 61 to 89 mm, and the
    // number column starts at 93.
    TComponenteLayout valor = relzeq_Texto(QStringLiteral("Valor"), QRectF(relzeq_Recuo + 49, y2, 28, relzeq_Linha));
    valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    colunas.Componentes.append(valor);
    TComponenteLayout numero =
        relzeq_Texto(QStringLiteral("ZEQ Número"), QRectF(relzeq_Recuo + 81, y2, 30, relzeq_Linha));
    numero.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    colunas.Componentes.append(numero);
    TComponenteLayout regua;
    regua.Tipo = TTipoComponente::Forma;
    regua.Nome = QStringLiteral("Regua");
    regua.Forma = TPaginaRelatorio::TForma::Linha;
    // The two title lines end at 9 mm and the band is 10 mm high, so the rule at 9.5 falls in the
    // spare millimetre.
    regua.Caixa = QRectF(QPointF(0, 2 * relzeq_Linha + 0.5), QPointF(largura, 2 * relzeq_Linha + 0.5));
    colunas.Componentes.append(regua);

    // One group per inscription, kept on one page.
    TBandaLayout &grupo = FLayout.AdicionarBanda(TTipoBanda::CabecalhoGrupo, QStringLiteral("Inscricao"), 7);
    // The group relies on the carnê query being ordered by its third column, INSCRICAO; in another
    // order the carnês of one inscription would not come together.
    grupo.Banda.Grupo = QStringLiteral("INSCRICAO");
    grupo.Banda.ManterJunto = true;
    grupo.Componentes.append(relzeq_Texto(QStringLiteral("Inscrição: "), QRectF(0, 2, 20, relzeq_Linha)));
    grupo.Componentes.append(relzeq_Campo(relzeq_Carnes, QStringLiteral("INSCRICAO"), QRectF(20, 2, 60, relzeq_Linha)));

    TBandaLayout &carne = FLayout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Carne"), relzeq_Linha);
    carne.Banda.Dados = relzeq_Carnes;
    carne.Banda.ManterJunto = true;
    carne.Componentes.append(relzeq_Campo(relzeq_Carnes, QStringLiteral("REFERENCIAL"), QRectF(0, 0, 22, relzeq_Linha)));
    carne.Componentes.append(relzeq_Campo(relzeq_Carnes, QStringLiteral("AVISO"), QRectF(24, 0, 18, relzeq_Linha)));
    carne.Componentes.append(relzeq_Campo(relzeq_Carnes, QStringLiteral("NOME_RAZAO"), QRectF(44, 0, 90, relzeq_Linha)));
    carne.Componentes.append(
        relzeq_Campo(relzeq_Carnes, QStringLiteral("DS_TRIBUTO"), QRectF(136, 0, largura - 136, relzeq_Linha)));

    TBandaLayout &parcela = FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Parcela"), relzeq_Linha);
    parcela.Banda.Dados = relzeq_Parcelas;
    // Must equal the name given to the detail band above, "Carne"; it places the instalments under
    // their carnê.
    parcela.Banda.Pai = QStringLiteral("Carne");
    parcela.Componentes.append(
        relzeq_Campo(relzeq_Parcelas, QStringLiteral("PARCELA_TEXTO"), QRectF(relzeq_Recuo, 0, 20, relzeq_Linha)));
    parcela.Componentes.append(relzeq_Campo(relzeq_Parcelas, QStringLiteral("VENCIMENTO"),
                                            QRectF(relzeq_Recuo + 22, 0, 25, relzeq_Linha)));
    parcela.Componentes.append(relzeq_Campo(relzeq_Parcelas, QStringLiteral("VALOR"),
                                            QRectF(relzeq_Recuo + 49, 0, 28, relzeq_Linha),
                                            Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00")));
    parcela.Componentes.append(relzeq_Campo(relzeq_Parcelas, QStringLiteral("NUMERO"),
                                            QRectF(relzeq_Recuo + 81, 0, 30, relzeq_Linha),
                                            Qt::AlignRight | Qt::AlignVCenter));

    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // The report receives pointers to the members, so they must outlive it. FRelatorio is declared
    // last in the class and is therefore destroyed first; copying is deleted, as a copy would
    // point into another object.
    FRelatorio->AdicionarDados(relzeq_Carnes, &FCarnes);
    FRelatorio->AdicionarDados(relzeq_Parcelas, &FParcelas);
}
