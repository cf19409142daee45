/*
 * Prints the seizure lots picked by a filter, each followed by its debts. The constructor opens
 * the lots, ties the debts to them as a detail dataset and then builds the layout, where a detail
 * band reads the lots and a subdetail band the debts. Values that need wording or a condition are
 * calculated text fields, so the bands only place them. Fields must be declared before their
 * dataset is opened, and the lots must stand on a row before the debts open.
 */
#include "relPenhora.h"

#include "ArquivoIni.h"
#include "DadosVinculadosPessoa.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "JanelasImpressao.h"
#include "LotesPenhora.h"
#include "PaginasPreparadas.h"
#include "RelatorioAcordo.h"

namespace {

using namespace RelAcordo;

const QString relpen_Lotes = QStringLiteral("qryPenhoras");
const QString relpen_Dividas = QStringLiteral("qryDividasPenhora");

// A null value prints blank, so it stays distinct from an amount of zero.
QString relpen_Moeda(const QVariant &valor)
{
    return valor.isNull() ? QString() : QStringLiteral("R$ ") + TextoMoeda(valor.toDouble());
}

// A text field of the report computed from the row.
void relpen_Calculado(TConjuntoDados &dados, const QString &nome, std::function<QVariant(const TConjuntoDados &)> calculo)
{
    // The function receives the dataset itself and reads the other columns from it, so the columns
    // it names must exist there.
    TCampo campo = NovoCampo(nome, QMetaType::QString, QString());
    campo.Calculo = std::move(calculo);
    dados.AdicionarCampo(campo);
}

} // namespace

TrelPenhora::TrelPenhora(const TFiltroLotesPenhora &filtro, const QString &titulo)
    : FLotes(relpen_Lotes), FDividas(relpen_Dividas)
{
    CamposLotesPenhora(FLotes);
    relpen_Calculado(FLotes, QStringLiteral("NUMERO_ANO"), [](const TConjuntoDados &d) {
        // Number 12 of year 2024 gives "12/2024".
        return QVariant(d.Valor(QStringLiteral("NR_PENHORA")).toString() + QLatin1Char('/')
                        + d.Valor(QStringLiteral("ANO_PENHORA")).toString());
    });
    relpen_Calculado(FLotes, QStringLiteral("SITUACAO"), [](const TConjuntoDados &d) {
        return QVariant(DescricaoStatusPenhora(d.Valor(QStringLiteral("ST_PENHORA")).toInt()));
    });
    relpen_Calculado(FLotes, QStringLiteral("TIPO"), [](const TConjuntoDados &d) {
        // Only 1 means "Arresto"; any other value, null included, prints as "Penhora".
        return QVariant(d.Valor(QStringLiteral("TP_PENHORA")).toInt() == 1 ? QStringLiteral("Arresto") : QStringLiteral("Penhora"));
    });
    relpen_Calculado(FLotes, QStringLiteral("SOLICITADO"), [](const TConjuntoDados &d) {
        return QVariant(relpen_Moeda(d.Valor(QStringLiteral("VL_SOLICITADO"))));
    });
    // The seized value exists only once the lot is closed.
    relpen_Calculado(FLotes, QStringLiteral("ORIGEM"), [](const TConjuntoDados &d) {
        return QVariant(d.Valor(QStringLiteral("ST_PENHORA")).toInt() == penhoraEncerrada
                            ? relpen_Moeda(d.Valor(QStringLiteral("VL_PENHORA")))
                            : QString());
    });
    FLotes.DefinirConexao(AliasPadrao);
    AbrirLotesPenhora(FLotes, filtro);
    FLotes.LerTodas();

    CamposDividasPenhora(FDividas);
    relpen_Calculado(FDividas, QStringLiteral("STATUS"), [](const TConjuntoDados &d) {
        return QVariant(TextoSituacaoDivida(d.Valor(QStringLiteral("SITUACAO"))));
    });
    relpen_Calculado(FDividas, QStringLiteral("VALOR"), [](const TConjuntoDados &d) {
        return QVariant(relpen_Moeda(d.Valor(QStringLiteral("VL_PENHORA"))));
    });
    FDividas.DefinirConexao(AliasPadrao);
    FDividas.DefinirSQL(SqlDividasPenhora());
    // With the lots as master, the debts follow the current lot. The cursor is put on the first
    // lot before the debts open; with no lots the move is skipped and the report is still built.
    FDividas.DefinirMestre(&FLotes);
    if (FLotes.rowCount() > 0)
        FLotes.IrPara(0);
    FDividas.Abrir();
    Montar(titulo);
}

TrelPenhora::~TrelPenhora() = default;

TRelatorioLayout &TrelPenhora::Relatorio()
{
    return *FRelatorio;
}

void TrelPenhora::Imprimir(const TFiltroLotesPenhora &filtro, const QString &titulo)
{
    // The local object must outlive the page preparation, since the report reads both datasets
    // through pointers to its members.
    TrelPenhora relatorio(filtro, titulo);
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}

void TrelPenhora::Montar(const QString &titulo)
{
    FBase.ReportTitle = QStringLiteral("Relatório de Penhoras / Arrestos");
    FBase.Pagina.setMargins(QMarginsF(10, 10, 10, 10));
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // The columns below have fixed positions in millimetres; only the rules, the title and the
    // debt's value adapt to this width.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();

    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::Titulo, QStringLiteral("Titulo"), Linha + 3);
    cabecalho.Componentes.append(Texto(titulo, QRectF(0, 1, largura, Linha + 1), true, Qt::AlignHCenter | Qt::AlignVCenter));

    // The lot's band opens with the space that keeps it apart from the
    // debts of the lot before it.
    const double y = Linha;
    // The height adds up from the rows: the gap of y, 1 mm, captions, values, the rule at y + 2 *
    // Linha + 3 and 1 mm under it. Moving a row means changing this sum too.
    TBandaLayout &lote = FLayout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Lote"), y + 2 * Linha + 4);
    lote.Banda.Dados = relpen_Lotes;
    struct TColuna
    {
        const char *titulo;
        const char *campo;
        double x, largura;
    };
    // Each column starts 1 mm after the one before ends (0 + 26, then 27) and the last ends at
    // 161. The captions hold accents and are read as UTF-8.
    const TColuna colunas[] = {{"Número / Ano", "NUMERO_ANO", 0, 26},   {"Data", "DT_PENHORA", 27, 20},
                               {"Situação", "SITUACAO", 48, 22},       {"Valor Solicitado", "SOLICITADO", 71, 34},
                               {"Valor Origem", "ORIGEM", 106, 34},    {"Tipo", "TIPO", 141, 20}};
    for (const TColuna &c : colunas) {
        lote.Componentes.append(Texto(QString::fromUtf8(c.titulo), QRectF(c.x, y + 1, c.largura, Linha), true));
        // DT_PENHORA is the one column here that is not calculated text, so it alone gets a
        // format. QByteArray makes the test compare characters; two plain char pointers would
        // compare addresses.
        lote.Componentes.append(Campo(relpen_Lotes, QString::fromLatin1(c.campo), QRectF(c.x, y + Linha + 1, c.largura, Linha),
                                      Qt::AlignLeft | Qt::AlignVCenter,
                                      QByteArray(c.campo) == "DT_PENHORA" ? QStringLiteral("dd/MM/yyyy") : QString()));
    }
    lote.Componentes.append(Regua(y + 2 * Linha + 3, largura));

    TBandaLayout &divida = FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Dividas"), Linha);
    divida.Banda.Dados = relpen_Dividas;
    // Indented by 4 mm under the lot, with the same 1 mm between columns. The last column takes
    // what is left after 153, which is 37 on a width of 190.
    divida.Componentes.append(Campo(relpen_Dividas, QStringLiteral("ID_DIVIDA"), QRectF(4, 0, 18, Linha)));
    divida.Componentes.append(Campo(relpen_Dividas, QStringLiteral("INSCRICAO"), QRectF(23, 0, 30, Linha)));
    divida.Componentes.append(Campo(relpen_Dividas, QStringLiteral("MODULO"), QRectF(54, 0, 12, Linha)));
    divida.Componentes.append(Campo(relpen_Dividas, QStringLiteral("DEVEDOR"), QRectF(67, 0, 60, Linha)));
    divida.Componentes.append(Campo(relpen_Dividas, QStringLiteral("STATUS"), QRectF(128, 0, 24, Linha)));
    divida.Componentes.append(Campo(relpen_Dividas, QStringLiteral("VALOR"), QRectF(153, 0, largura - 153, Linha),
                                    Qt::AlignRight | Qt::AlignVCenter));

    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioAcordo>(FLayout);
    // The names must equal those given to the bands and fields, or these would not find their
    // data.
    FRelatorio->AdicionarDados(relpen_Lotes, &FLotes);
    FRelatorio->AdicionarDados(relpen_Dividas, &FDividas);
}
