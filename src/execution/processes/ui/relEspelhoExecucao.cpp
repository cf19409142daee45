/*
 * Prints one row of the process list as a one-page mirror. The constructor copies the row,
 * together with the amounts and payments computed for it, into a dataset of a single record, and
 * then lays out one detail band whose fields read that record by name. The report object is made
 * last, from the finished layout, and keeps a pointer to the dataset. A new item therefore needs
 * three things under the same name: a declared field, a value in Carregar and a component in
 * Montar.
 */
#include "relEspelhoExecucao.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "DetalhesProcesso.h"
#include "EspelhoExecucao.h"
#include "FuncoesDatas.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelatorioAcordo.h"

#include <QDateTime>
#include <QVariant>

namespace {

using namespace RelAcordo;

// Dataset, band, fields and the registration in the report are matched by this name, so all of
// them must use this constant.
const QString relesp_Dados = QStringLiteral("qryEspelho");
const QString relesp_Moeda = QStringLiteral("R$ ,0.00");

// A column of the list's row as text; empty when the list lacks it.
QString relesp_Texto(const TConjuntoDados &linha, const QString &campo)
{
    // The column is looked up before it is read, so a list without it leaves the item blank
    // instead of stopping the report.
    if (linha.IndiceCampo(campo) < 0)
        return QString();
    const QVariant valor = linha.Valor(campo);
    if (valor.isNull())
        return QString();
    // A date with time loses its time: 5 March 2024 14:30 prints as 05/03/2024. Without this
    // branch it would fall through to toString() below and show in another format.
    if (valor.metaType().id() == QMetaType::QDateTime)
        return valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (valor.metaType().id() == QMetaType::QDate)
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return valor.toString().trimmed();
}

// Unlike relesp_Texto, a missing or null column ends as 0, so the report cannot tell it from a
// real zero.
double relesp_Numero(const TConjuntoDados &linha, const QString &campo)
{
    return linha.IndiceCampo(campo) < 0 ? 0 : linha.Valor(campo).toDouble();
}

// A payment text without the name it starts with.
QString relesp_SemPrefixo(const QString &texto, const QString &prefixo)
{
    // The caption beside the field already names the payment: "GARE 123" becomes "123". The
    // prefixes passed end in a space, so no blank is left in front, and a text that starts
    // otherwise is kept whole.
    return texto.startsWith(prefixo) ? texto.mid(prefixo.size()) : texto;
}

// These are the report's own names, not always those of the list: SEQUENCIA is filled from
// NUMSEQUENCIA, CNJ from PROCESSO_CNJ. Each needs its pair in the text list of Carregar.
const QStringList relesp_CamposTexto{
    QStringLiteral("SEQUENCIA"), QStringLiteral("MODULO"), QStringLiteral("PROCESSO"), QStringLiteral("CONTRIBUINTE"),
    QStringLiteral("PROTOCOLO"), QStringLiteral("SITUACAO"), QStringLiteral("LOTE"), QStringLiteral("ENVIO"),
    QStringLiteral("RETORNO"), QStringLiteral("INSCRICAO"), QStringLiteral("CNJ"), QStringLiteral("VARA"),
    QStringLiteral("PROCURADOR"), QStringLiteral("GARE"), QStringLiteral("HONORARIO"), QStringLiteral("AJUIZAMENTO"),
    QStringLiteral("DATA_VALORES")};
// Kept as numbers, not text, because the money format is applied by the layout's fields.
const QStringList relesp_CamposValor{
    QStringLiteral("VALOR_ORIGEM"), QStringLiteral("VL_AJUIZADO"), QStringLiteral("VL_AJUIZADO_CORRECAO"),
    QStringLiteral("VL_AJUIZADO_MULTA"), QStringLiteral("VL_AJUIZADO_JUROS"), QStringLiteral("VALOR_DEBITO"),
    QStringLiteral("GRU_GARE"), QStringLiteral("HONORARIOS"), QStringLiteral("TRAMITACOES"), QStringLiteral("CUSTAS"),
    QStringLiteral("VALOR_TOTAL")};

} // namespace

TRelEspelhoExecucao::TRelEspelhoExecucao(const TConjuntoDados &linha, int dividaAtual) : FDados(relesp_Dados)
{
    Carregar(linha, dividaAtual);
    Montar();
}

// Defined here, where TRelatorioAcordo is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TRelEspelhoExecucao::~TRelEspelhoExecucao() = default;

TRelatorioLayout &TRelEspelhoExecucao::Relatorio()
{
    // The reference is good only while this object lives.
    return *FRelatorio;
}

void TRelEspelhoExecucao::Imprimir(const TConjuntoDados &linha, int dividaAtual)
{
    // The local object keeps the dataset and the layout alive until the preview call returns.
    TRelEspelhoExecucao espelho(linha, dividaAtual);
    JanelasImpressao()->Visualizar(espelho.Relatorio().PrepararPaginas());
}

void TRelEspelhoExecucao::Carregar(const TConjuntoDados &linha, int dividaAtual)
{
    // The order matters: fields are declared first, then the storage is created from them, then
    // the one record is started for the values below.
    for (const QString &campo : relesp_CamposTexto)
        FDados.AdicionarCampo(NovoCampo(campo, QMetaType::QString, QString()));
    for (const QString &campo : relesp_CamposValor)
        FDados.AdicionarCampo(NovoCampo(campo, QMetaType::Double, QString()));
    FDados.CriarDados();
    FDados.Adicionar();

    TProcessoEspelho processo;
    // The key and the status are read without the column check of the helpers, so the row must
    // have both columns.
    processo.IdExecucao = linha.Valor(QStringLiteral("ID_EXECUCAO")).toInt();
    processo.Status = linha.Valor(QStringLiteral("STATUS")).toInt();
    processo.ValorAtualizado = relesp_Numero(linha, QStringLiteral("VL_ATUALIZADO"));
    processo.CustasJudiciais = relesp_Numero(linha, QStringLiteral("VL_CUSTAS_JUDICIAIS"));
    processo.DividaAtual = dividaAtual;
    // Supplies the original value and the whole updated block; the filed amounts come straight
    // from the row further down.
    const TValoresEspelho valores = ValoresEspelho(processo);
    const TPagamentosProcesso pagamentos = PagamentosProcesso(processo.IdExecucao);

    // Two sources are easy to miss: AJUIZAMENTO takes DT_ATUALIZACAO_CALCULO, and DATA_VALORES is
    // the current date from ServerNow(), not a column of the row.
    const QList<std::pair<QString, QString>> textos{
        {QStringLiteral("SEQUENCIA"), relesp_Texto(linha, QStringLiteral("NUMSEQUENCIA"))},
        {QStringLiteral("MODULO"), relesp_Texto(linha, QStringLiteral("MODULO"))},
        {QStringLiteral("PROCESSO"), relesp_Texto(linha, QStringLiteral("PROCESSO"))},
        {QStringLiteral("CONTRIBUINTE"), relesp_Texto(linha, QStringLiteral("CONTRIBUINTE"))},
        {QStringLiteral("PROTOCOLO"), relesp_Texto(linha, QStringLiteral("PROTOCOLO"))},
        {QStringLiteral("SITUACAO"), relesp_Texto(linha, QStringLiteral("SITUACAO"))},
        {QStringLiteral("LOTE"), relesp_Texto(linha, QStringLiteral("ID_LOTE"))},
        {QStringLiteral("ENVIO"), relesp_Texto(linha, QStringLiteral("DT_ENVIO_FORUM"))},
        {QStringLiteral("RETORNO"), relesp_Texto(linha, QStringLiteral("DT_RETORNO_FORUM"))},
        {QStringLiteral("INSCRICAO"), relesp_Texto(linha, QStringLiteral("INSCRICAO"))},
        {QStringLiteral("CNJ"), relesp_Texto(linha, QStringLiteral("PROCESSO_CNJ"))},
        {QStringLiteral("VARA"), relesp_Texto(linha, QStringLiteral("NR_VARA"))},
        {QStringLiteral("PROCURADOR"), relesp_Texto(linha, QStringLiteral("PROCURADOR"))},
        {QStringLiteral("GARE"), relesp_SemPrefixo(pagamentos.Gare, QStringLiteral("GARE "))},
        {QStringLiteral("HONORARIO"), relesp_SemPrefixo(pagamentos.Honorario, QStringLiteral("Honorário "))},
        {QStringLiteral("AJUIZAMENTO"), relesp_Texto(linha, QStringLiteral("DT_ATUALIZACAO_CALCULO"))},
        {QStringLiteral("DATA_VALORES"), ServerNow().date().toString(QStringLiteral("dd/MM/yyyy"))},
    };
    for (const auto &[campo, texto] : textos)
        FDados.DefinirValor(campo, texto);
    const QList<std::pair<QString, double>> numeros{
        {QStringLiteral("VALOR_ORIGEM"), valores.ValorOrigem},
        {QStringLiteral("VL_AJUIZADO"), relesp_Numero(linha, QStringLiteral("VL_AJUIZADO"))},
        {QStringLiteral("VL_AJUIZADO_CORRECAO"), relesp_Numero(linha, QStringLiteral("VL_AJUIZADO_CORRECAO"))},
        {QStringLiteral("VL_AJUIZADO_MULTA"), relesp_Numero(linha, QStringLiteral("VL_AJUIZADO_MULTA"))},
        {QStringLiteral("VL_AJUIZADO_JUROS"), relesp_Numero(linha, QStringLiteral("VL_AJUIZADO_JUROS"))},
        {QStringLiteral("VALOR_DEBITO"), valores.ValorDebito},
        {QStringLiteral("GRU_GARE"), valores.GruGare},
        {QStringLiteral("HONORARIOS"), valores.Honorarios},
        {QStringLiteral("TRAMITACOES"), valores.Tramitacoes},
        {QStringLiteral("CUSTAS"), valores.Custas},
        {QStringLiteral("VALOR_TOTAL"), valores.ValorTotal},
    };
    for (const auto &[campo, valor] : numeros)
        FDados.DefinirValor(campo, valor);
    // The record is posted before the cursor goes back to it, so the report starts on complete
    // data.
    FDados.Gravar();
    FDados.Primeiro();
}

void TRelEspelhoExecucao::Montar()
{
    // This title stands only while the print options are applied; it is replaced before the
    // standard frame is added, so the two calls see different titles.
    FBase.ReportTitle = QStringLiteral("Espelho da Execução Fiscal");
    FBase.Pagina.setMargins(QMarginsF(10, 10, 10, 10));
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // Measured after the margins and options are set, because every position below derives from
    // it. A sheet 210 mm wide with margins of 10 gives a width of 190 and halves of 95.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    const double meio = largura / 2;

    // The height is provisional; the real one is set once the last row is placed.
    TBandaLayout &banda = FLayout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Espelho"), 30 * Linha);
    banda.Banda.Dados = relesp_Dados;
    QList<TComponenteLayout> &c = banda.Componentes;
    // The running vertical position, shared by reference with the three helpers. The pair helpers
    // draw at y without moving it, so two can share a row and the caller then adds Linha; secao
    // moves it by itself.
    double y = 1;
    // A caption and its text at x, the caption's width given.
    auto par = [&](const QString &rotulo, const QString &campo, double x, double larguraRotulo, double larguraCampo) {
        c.append(Texto(rotulo, QRectF(x, y, larguraRotulo, Linha), true));
        c.append(Campo(relesp_Dados, campo, QRectF(x + larguraRotulo, y, larguraCampo, Linha)));
    };
    // Caption and amount take 52 + 38 = 90 mm, which fits a half of 95. The right alignment lines
    // the amounts up under each other.
    auto valor = [&](const QString &rotulo, const QString &campo, double x) {
        c.append(Texto(rotulo, QRectF(x, y, 52, Linha), true));
        c.append(Campo(relesp_Dados, campo, QRectF(x + 52, y, 38, Linha), Qt::AlignRight | Qt::AlignVCenter,
                       relesp_Moeda));
    };
    // Advances y by one and a half lines plus 1 mm in total, and expects the row before it to have
    // been closed already.
    auto secao = [&](const QString &titulo) {
        y += Linha / 2;
        c.append(Texto(titulo, QRectF(0, y, largura, Linha), true));
        y += Linha;
        c.append(Regua(y, largura));
        y += 1;
    };

    // Caption and field widths add up to half the page, 30 + 65 with a half of 95, so the left
    // pair ends where the right one begins.
    par(QStringLiteral("Sequência/Ano:"), QStringLiteral("SEQUENCIA"), 0, 30, meio - 30);
    par(QStringLiteral("Módulo:"), QStringLiteral("MODULO"), meio, 30, meio - 30);
    y += Linha;
    par(QStringLiteral("Processo Execução/Ano:"), QStringLiteral("PROCESSO"), 0, 40, meio - 40);
    par(QStringLiteral("Protocolo/Ano:"), QStringLiteral("PROTOCOLO"), meio, 30, meio - 30);
    y += Linha;
    // The name takes the full width, so nothing else can stand on this row.
    par(QStringLiteral("Contribuinte:"), QStringLiteral("CONTRIBUINTE"), 0, 30, largura - 30);
    y += Linha;
    par(QStringLiteral("Situação:"), QStringLiteral("SITUACAO"), 0, 30, meio - 30);
    par(QStringLiteral("Lote:"), QStringLiteral("LOTE"), meio, 30, meio - 30);
    y += Linha;
    par(QStringLiteral("Envio ao Fórum:"), QStringLiteral("ENVIO"), 0, 30, meio - 30);
    par(QStringLiteral("Retorno do Fórum:"), QStringLiteral("RETORNO"), meio, 30, meio - 30);
    y += Linha;
    par(QStringLiteral("Inscrição:"), QStringLiteral("INSCRICAO"), 0, 30, meio - 30);
    par(QStringLiteral("Processo C.N.J.:"), QStringLiteral("CNJ"), meio, 30, meio - 30);
    y += Linha;

    secao(QStringLiteral("Informações Judiciais"));
    par(QStringLiteral("Vara:"), QStringLiteral("VARA"), 0, 30, meio - 30);
    par(QStringLiteral("Procurador:"), QStringLiteral("PROCURADOR"), meio, 30, meio - 30);
    y += Linha;

    secao(QStringLiteral("Pagamentos"));
    par(QStringLiteral("GARE:"), QStringLiteral("GARE"), 0, 30, meio - 30);
    par(QStringLiteral("Honorário:"), QStringLiteral("HONORARIO"), meio, 30, meio - 30);
    y += Linha;

    secao(QStringLiteral("Valores Iniciais do Processo"));
    valor(QStringLiteral("Valor Origem:"), QStringLiteral("VALOR_ORIGEM"), 0);
    // The caption is 52 wide like those of the amounts, so the date starts at the same x as the
    // amount fields below it.
    par(QStringLiteral("Data de Envio / Ajuizamento:"), QStringLiteral("AJUIZAMENTO"), meio, 52, meio - 52);
    y += Linha;
    valor(QStringLiteral("Valor Ajuizado:"), QStringLiteral("VL_AJUIZADO"), 0);
    valor(QStringLiteral("Valor Ajuizado Correção:"), QStringLiteral("VL_AJUIZADO_CORRECAO"), meio);
    y += Linha;
    valor(QStringLiteral("Valor Ajuizado Multa:"), QStringLiteral("VL_AJUIZADO_MULTA"), 0);
    valor(QStringLiteral("Valor Ajuizado Juros:"), QStringLiteral("VL_AJUIZADO_JUROS"), meio);
    y += Linha;

    // Laid out by hand with the spacing of secao, because this heading joins a fixed text and a
    // date field, which secao cannot place. The date starts at 42, where the text ends.
    y += Linha / 2;
    c.append(Texto(QStringLiteral("Valores Atualizados - "), QRectF(0, y, 42, Linha), true));
    c.append(Campo(relesp_Dados, QStringLiteral("DATA_VALORES"), QRectF(42, y, 30, Linha)));
    y += Linha;
    c.append(Regua(y, largura));
    y += 1;
    valor(QStringLiteral("Valor do Débito:"), QStringLiteral("VALOR_DEBITO"), 0);
    valor(QStringLiteral("GRU / GARE:"), QStringLiteral("GRU_GARE"), meio);
    y += Linha;
    valor(QStringLiteral("Honorários:"), QStringLiteral("HONORARIOS"), 0);
    valor(QStringLiteral("Tramitações:"), QStringLiteral("TRAMITACOES"), meio);
    y += Linha;
    valor(QStringLiteral("Valor das Custas Processuais:"), QStringLiteral("CUSTAS"), 0);
    valor(QStringLiteral("Valor Total:"), QStringLiteral("VALOR_TOTAL"), meio);
    y += Linha;
    // Fits the band to the rows placed, with 2 mm below the last; rows added above are counted as
    // long as they advance y.
    banda.Banda.Altura = y + 2;

    // The report is the mirror; its printed heading names the register.
    FBase.ReportTitle = QStringLiteral("Cadastro de Execução Fiscal");
    AdicionarMolduraPadrao(FLayout, FBase);
    // Made only when the band and the frame are both in the layout. The dataset is handed over by
    // address; FRelatorio is the last member declared, so it is destroyed before FDados.
    FRelatorio = std::make_unique<TRelatorioAcordo>(FLayout);
    FRelatorio->AdicionarDados(relesp_Dados, &FDados);
}
