/*
 * Prints the structure of one layout: a block with its settings, then its parameters and steps
 * grouped by section. The constructor opens both queries and sets up the page, while the bands are
 * built by Montar on the first call to Relatorio. FLayout feeds the block and FItens the detail
 * rows, both partly through calculated fields. Which column titles appear is decided while
 * printing, by three flags that the bands' conditions set and read in print order.
 */
#include "QReport1_Remessa.h"

#include "ArquivoIni.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BandasLayout.h"
#include "FontesRemessa.h"
#include "Info.h"
#include "LayoutsRemessa.h"
#include "RelatorioLayout.h"
#include "frmVisualizarRelatorio.h"

namespace {

using namespace BandasLayout;

const QString qrrem_Titulo = QStringLiteral("Estrutura do Arquivo Remessa");
// These two names link the fields in the bands to their data sets: the constructor, the components
// and AdicionarDados must all use the same ones.
const QString qrrem_Layout = QStringLiteral("TB_Layout");
const QString qrrem_Itens = QStringLiteral("TB_Remessa_Itens_Todos");
// The position is the code stored in TIPO, from 0 for "Data" to 3 for "Caracter".
const QStringList qrrem_TiposVariavel = {QStringLiteral("Data"), QStringLiteral("Lógica"), QStringLiteral("Numérica"),
                                         QStringLiteral("Caracter")};

// A value in the settings block, set in italics to stand apart from its label.
TComponenteLayout qrrem_Valor(const QString &campo, const QRectF &caixa, const QString &mascara = QString())
{
    TComponenteLayout c = Campo(qrrem_Layout, campo, caixa, Qt::AlignLeft | Qt::AlignVCenter, mascara);
    c.Italico = true;
    return c;
}

} // namespace

TQReport1_Remessa::TQReport1_Remessa(int layout)
    : FLayout(qrrem_Layout)
    , FItens(qrrem_Itens)
{
    AbrirConsultas(layout);
    FBase.ReportTitle = qrrem_Titulo;
    FBase.Pagina.setMargins(QMarginsF(10, 10, 10, 10));
    // Applied after the title and margins, so the locally stored options act on a base that is
    // already filled in.
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
}

TQReport1_Remessa::~TQReport1_Remessa() = default;

// Builds the bands once; later calls return the same report. Montar must not run twice, since it
// appends to FDocumento.
TRelatorioLayout &TQReport1_Remessa::Relatorio()
{
    if (!FRelatorio)
        Montar();
    return *FRelatorio;
}

void TQReport1_Remessa::Imprimir(int layout, const QString &legenda, const QString &chavePesquisa)
{
    TQReport1_Remessa relatorio(layout);
    // The lambda refers to the local report, so it may be called only while CreatePreview is
    // running.
    CreatePreview(
        relatorio.Base(), [&relatorio](TRelatorioPadrao &) -> TRelatorioBandas & { return relatorio.Relatorio(); },
        qrrem_Titulo);
    // Written after CreatePreview has returned; an exception before that leaves no audit line.
    AuditarAcessoNoPrograma(chavePesquisa, QStringLiteral("Formulário: ") + legenda
                                               + QStringLiteral(" || Imprimiu a Estrutura do Arquivo Remessa."));
}

void TQReport1_Remessa::AbrirConsultas(int numero)
{
    const TLayoutRemessa layout = TCadastroRemessa::Layout(numero);
    FLayout.DefinirConexao(AliasPadrao);
    FLayout.DefinirSQL(QStringLiteral("select NUM_CONVENIO, NOME_CONVENIO, NOME_ARQUIVO, COLUNAS, FAIXA_CLASSIFICACAO_COLUNA, "
                                      "FAIXA_CLASSIFICACAO_TAMANHO, CABECALHOS, DETALHES, RODAPES, ORDEM_CLASSIFICACAO "
                                      "from UVE_ARQUIVO_REMESSA where NUM_CONVENIO = :NUM"));
    FLayout.DefinirParametro(QStringLiteral("NUM"), numero);
    const QList<TFonteRemessa> fontes = FontesRemessa(Info.Modulo);
    // TipoArquivo is a position in the module's list of sources. Outside the list an empty source
    // is used, which keeps at() within its bounds.
    const TFonteRemessa fonte = layout.TipoArquivo >= 0 && layout.TipoArquivo < fontes.size() ? fontes.at(layout.TipoArquivo)
                                                                                              : TFonteRemessa();
    const QString tipo = fonte.Legenda;
    TCampo cTipo = NovoCampo(QStringLiteral("C_Tipo"), QMetaType::QString, QString());
    // The calculations run after this method has ended, so they capture their texts by value.
    cTipo.Calculo = [tipo](const TConjuntoDados &) { return QVariant(tipo); };
    TCampo cClassificacao = NovoCampo(QStringLiteral("C_Tipo_Classificacao"), QMetaType::QString, QString());
    // Only 1 means descending; every other value prints as ascending.
    const QString classificacao = layout.TipoClassificacao == 1 ? QStringLiteral("Decrescente") : QStringLiteral("Crescente");
    cClassificacao.Calculo = [classificacao](const TConjuntoDados &) { return QVariant(classificacao); };
    // The sort field's description as the window's sort list gives it.
    const QString descricaoOrdem = DescricaoOrdemRemessa(fonte, layout.OrdemClassificacao);
    TCampo cOrdem = NovoCampo(QStringLiteral("C_Ordem"), QMetaType::QString, QString());
    cOrdem.Calculo = [descricaoOrdem](const TConjuntoDados &) { return QVariant(descricaoOrdem); };
    for (const char *campo : {"NUM_CONVENIO", "NOME_CONVENIO", "NOME_ARQUIVO", "COLUNAS", "FAIXA_CLASSIFICACAO_COLUNA",
                              "FAIXA_CLASSIFICACAO_TAMANHO", "CABECALHOS", "DETALHES", "RODAPES", "ORDEM_CLASSIFICACAO"})
        FLayout.AdicionarCampo(NovoCampo(QLatin1String(campo), QMetaType::UnknownType, QString()));
    // The counts in three digits.
    for (const char *campo : {"COLUNAS", "FAIXA_CLASSIFICACAO_COLUNA", "FAIXA_CLASSIFICACAO_TAMANHO", "CABECALHOS",
                              "DETALHES", "RODAPES"}) {
        const QString nome = QLatin1String(campo);
        TCampo tres = NovoCampo(QStringLiteral("C_") + nome, QMetaType::QString, QString());
        // A count of 7 prints as "007" and an empty one as "000"; 1234 keeps its four digits,
        // since the width is only a minimum.
        tres.Calculo = [nome](const TConjuntoDados &d) {
            return QVariant(QStringLiteral("%1").arg(d.Valor(nome).toInt(), 3, 10, QLatin1Char('0')));
        };
        FLayout.AdicionarCampo(tres);
    }
    FLayout.AdicionarCampo(cTipo);
    FLayout.AdicionarCampo(cClassificacao);
    FLayout.AdicionarCampo(cOrdem);
    FLayout.Abrir();

    FItens.DefinirConexao(AliasPadrao);
    // The C_Secao field and the section group both compare a row with its neighbour, so they
    // depend on this order keeping the rows of one code together.
    FItens.DefinirSQL(QStringLiteral("select CODIGO_ITEM, PASSO, RESULTA, EXPRESSAO, PARAMETRO, DESCRICAO, DECIMAIS, TIPO "
                                     "from UVE_ARQUIVO_REMESSA_ITENS where (CODIGO_ARQUIVO = :ARQUIVO) "
                                     "order by ORDEM, CODIGO_ITEM, PASSO"));
    FItens.DefinirParametro(QStringLiteral("ARQUIVO"), numero);
    for (const char *campo : {"CODIGO_ITEM", "PASSO", "RESULTA", "EXPRESSAO", "PARAMETRO", "DESCRICAO", "DECIMAIS", "TIPO"})
        FItens.AdicionarCampo(NovoCampo(QLatin1String(campo), QMetaType::UnknownType, QString()));
    // A line's caption on its first row only.
    TCampo secao = NovoCampo(QStringLiteral("C_Secao"), QMetaType::QString, QString());
    secao.Calculo = [](const TConjuntoDados &d) {
        // The previous row is read through the model interface, which takes a row and a column,
        // because Valor gives only the current row. Three rows with the same code show the caption
        // once and then two blanks.
        const int coluna = d.IndiceCampo(QStringLiteral("CODIGO_ITEM"));
        const QString codigo = d.Valor(QStringLiteral("CODIGO_ITEM")).toString();
        if (d.Linha() > 0 && d.data(d.index(d.Linha() - 1, coluna)).toString() == codigo)
            return QVariant(QString());
        return QVariant(LegendaSecaoRemessa(codigo));
    };
    FItens.AdicionarCampo(secao);
    TCampo tipoParametro = NovoCampo(QStringLiteral("C_Tipo_Param"), QMetaType::QString, QString());
    tipoParametro.Calculo = [](const TConjuntoDados &d) {
        // A code outside the list gives an empty text, because value() checks the range.
        return QVariant(qrrem_TiposVariavel.value(d.Valor(QStringLiteral("TIPO")).toInt()));
    };
    FItens.AdicionarCampo(tipoParametro);
    FItens.Abrir();
    // Reads the rest of the rows before the report starts to walk through them.
    FItens.LerTodas();
}

// Lays out the bands in millimetres, with Linha as the height of a text line. Each band is filled
// before the next is added, so no reference is used after FDocumento has grown. The conditions
// capture this and read the current row of FItens while printing.
void TQReport1_Remessa::Montar()
{
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();

    // The layout's settings, on every page.
    TBandaLayout &bloco = FDocumento.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Layout"), 7 * Linha + 3);
    // X and the width are in millimetres, Y is a line number. "Colunas:" with 80, 2, 16 starts at
    // 80 on the third line and ends at 96, which is where its value below begins. Moving a label
    // therefore means moving its value too.
    const struct {
        const char *Rotulo;
        double X, Y, LarguraRotulo;
    } rotulos[] = {{"Arquivo:", 0, 0, 18},          {"Nº do Lay-Out:", 0, 1, 26},      {"Nome do Lay-Out:", 60, 1, 30},
                   {"Nome do Arquivo:", 0, 2, 30},  {"Colunas:", 80, 2, 16},           {"Faixa de Classificação:", 0, 3, 42},
                   {"Cabeçalho:", 0, 4, 20},        {"Detalhe:", 45, 4, 16},           {"Rodapé:", 90, 4, 15},
                   {"Ordem de Classificação:", 0, 5, 42}, {"Tipo de Classificação:", 0, 6, 40}};
    // The labels are plain char texts with accents, so they are decoded as UTF-8.
    for (const auto &r : rotulos)
        bloco.Componentes.append(Texto(QString::fromUtf8(r.Rotulo), QRectF(r.X, r.Y * Linha, r.LarguraRotulo, Linha), true));
    bloco.Componentes.append(qrrem_Valor(QStringLiteral("C_Tipo"), QRectF(18, 0, 100, Linha)));
    bloco.Componentes.append(qrrem_Valor(QStringLiteral("NUM_CONVENIO"), QRectF(26, Linha, 30, Linha), QStringLiteral(",0")));
    // Takes what is left of the line after its start at 90, so it follows the page width; the sort
    // description below does the same from 59.
    bloco.Componentes.append(qrrem_Valor(QStringLiteral("NOME_CONVENIO"), QRectF(90, Linha, largura - 90, Linha)));
    bloco.Componentes.append(qrrem_Valor(QStringLiteral("NOME_ARQUIVO"), QRectF(30, 2 * Linha, 45, Linha)));
    bloco.Componentes.append(qrrem_Valor(QStringLiteral("C_COLUNAS"), QRectF(96, 2 * Linha, 20, Linha)));
    bloco.Componentes.append(
        qrrem_Valor(QStringLiteral("C_FAIXA_CLASSIFICACAO_COLUNA"), QRectF(42, 3 * Linha, 10, Linha)));
    bloco.Componentes.append(Texto(QStringLiteral(" - "), QRectF(52, 3 * Linha, 5, Linha)));
    bloco.Componentes.append(
        qrrem_Valor(QStringLiteral("C_FAIXA_CLASSIFICACAO_TAMANHO"), QRectF(57, 3 * Linha, 10, Linha)));
    bloco.Componentes.append(qrrem_Valor(QStringLiteral("C_CABECALHOS"), QRectF(20, 4 * Linha, 15, Linha)));
    bloco.Componentes.append(qrrem_Valor(QStringLiteral("C_DETALHES"), QRectF(61, 4 * Linha, 15, Linha)));
    bloco.Componentes.append(qrrem_Valor(QStringLiteral("C_RODAPES"), QRectF(105, 4 * Linha, 15, Linha)));
    bloco.Componentes.append(qrrem_Valor(QStringLiteral("ORDEM_CLASSIFICACAO"), QRectF(42, 5 * Linha, 12, Linha)));
    bloco.Componentes.append(Texto(QStringLiteral(" - "), QRectF(54, 5 * Linha, 5, Linha)));
    bloco.Componentes.append(qrrem_Valor(QStringLiteral("C_Ordem"), QRectF(59, 5 * Linha, largura - 59, Linha)));
    bloco.Componentes.append(qrrem_Valor(QStringLiteral("C_Tipo_Classificacao"), QRectF(40, 6 * Linha, 40, Linha)));
    // Lies 1 mm under the seven lines, inside the 3 mm that the band's height adds to them.
    bloco.Componentes.append(Regua(7 * Linha + 1, largura));
    // A new page shows the parameter titles' switch on again.
    bloco.Banda.Condicao = [this] {
        FTitulosParametros = true;
        return true;
    };

    // The section group switches the column titles.
    TBandaLayout &grupo = FDocumento.AdicionarBanda(TTipoBanda::CabecalhoGrupo, QStringLiteral("Secao"), 0);
    // Groups by the first two characters, so codes that differ only after them share one section
    // and one closing rule.
    grupo.Banda.ChaveGrupo = [this] { return QVariant(FItens.Valor(QStringLiteral("CODIGO_ITEM")).toString().left(2)); };
    grupo.Banda.Condicao = [this] {
        // Runs when a section starts, before the title bands test the flags set here.
        FParametros = FItens.Valor(QStringLiteral("CODIGO_ITEM")).toString().startsWith(QLatin1String("PT"));
        if (FParametros) {
            FTitulosPassos = false;
            FTitulosParametros = true;
        } else if (FTitulosParametros) {
            // The first step section after the parameters or after a page start gets the titles
            // and uses up the switch. Traced over a parameter section and two step sections on one
            // page: parameter titles, step titles, then none. On a new page the settings block
            // sets the switch, so the next step section to begin shows the titles again.
            FTitulosPassos = true;
            FTitulosParametros = false;
        } else {
            FTitulosPassos = false;
        }
        return true;
    };

    TBandaLayout &titulosParametros =
        FDocumento.AdicionarBanda(TTipoBanda::Filha, QStringLiteral("TitulosParametros"), Linha + 1);
    // A child band prints after its parent; the section band has no height, so the titles are what
    // is seen of it.
    titulosParametros.Banda.Pai = QStringLiteral("Secao");
    titulosParametros.Banda.Condicao = [this] { return FParametros && FTitulosParametros; };
    const QList<std::pair<QString, double>> colunasParametros = {
        {QStringLiteral("Seção"), 0}, {QStringLiteral("Variável"), 30}, {QStringLiteral("Tipo"), 65},
        {QStringLiteral("Tamanho"), 85}, {QStringLiteral("Decimais"), 102}, {QStringLiteral("Descrição"), 120}};
    for (const auto &[titulo, x] : colunasParametros)
        titulosParametros.Componentes.append(Texto(titulo, QRectF(x, 0, 30, Linha), true));

    TBandaLayout &titulosPassos = FDocumento.AdicionarBanda(TTipoBanda::Filha, QStringLiteral("TitulosPassos"), Linha + 1);
    titulosPassos.Banda.Pai = QStringLiteral("Secao");
    // The opposite test on FParametros means a section never shows both kinds of titles.
    titulosPassos.Banda.Condicao = [this] { return !FParametros && FTitulosPassos; };
    const QList<std::pair<QString, double>> colunasPassos = {
        {QStringLiteral("Seção"), 0}, {QStringLiteral("Passo"), 30}, {QStringLiteral("Resultado"), 45},
        {QStringLiteral("Expressão"), 80}};
    for (const auto &[titulo, x] : colunasPassos)
        titulosPassos.Componentes.append(Texto(titulo, QRectF(x, 0, 30, Linha), true));

    // Has no height and no components; it only moves through the rows, and its two children do the
    // printing.
    TBandaLayout &detalhe = FDocumento.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Item"), 0);
    detalhe.Banda.Dados = qrrem_Itens;

    TBandaLayout &parametro = FDocumento.AdicionarBanda(TTipoBanda::Filha, QStringLiteral("ItemParametro"), Linha);
    parametro.Banda.Pai = QStringLiteral("Item");
    parametro.Banda.Expandir = true;
    // Exact opposite of the condition on ItemPasso, so each row prints through one child only. Any
    // value other than "S", an empty one included, prints as a step.
    parametro.Banda.Condicao = [this] { return FItens.Valor(QStringLiteral("PARAMETRO")).toString() == QLatin1String("S"); };
    parametro.Componentes.append(Campo(qrrem_Itens, QStringLiteral("C_Secao"), QRectF(0, 0, 30, Linha)));
    parametro.Componentes.append(Campo(qrrem_Itens, QStringLiteral("RESULTA"), QRectF(30, 0, 35, Linha)));
    parametro.Componentes.append(Campo(qrrem_Itens, QStringLiteral("C_Tipo_Param"), QRectF(65, 0, 20, Linha)));
    parametro.Componentes.append(Campo(qrrem_Itens, QStringLiteral("PASSO"), QRectF(85, 0, 15, Linha)));
    parametro.Componentes.append(Campo(qrrem_Itens, QStringLiteral("DECIMAIS"), QRectF(102, 0, 15, Linha)));
    TComponenteLayout descricao = Campo(qrrem_Itens, QStringLiteral("DESCRICAO"), QRectF(120, 0, largura - 120, Linha));
    // A long description wraps and makes the component grow; the band needs its own Expandir to
    // grow along with it.
    descricao.Tipo = TTipoComponente::Memo;
    descricao.QuebrarLinhas = true;
    descricao.Expandir = true;
    parametro.Componentes.append(descricao);

    TBandaLayout &passo = FDocumento.AdicionarBanda(TTipoBanda::Filha, QStringLiteral("ItemPasso"), Linha);
    passo.Banda.Pai = QStringLiteral("Item");
    passo.Banda.Expandir = true;
    passo.Banda.Condicao = [this] { return FItens.Valor(QStringLiteral("PARAMETRO")).toString() != QLatin1String("S"); };
    passo.Componentes.append(Campo(qrrem_Itens, QStringLiteral("C_Secao"), QRectF(0, 0, 30, Linha)));
    passo.Componentes.append(
        Campo(qrrem_Itens, QStringLiteral("PASSO"), QRectF(30, 0, 10, Linha), Qt::AlignRight | Qt::AlignVCenter));
    // These positions repeat those in colunasPassos (30, 45 and 80), so a column has to be moved
    // in both places.
    passo.Componentes.append(Campo(qrrem_Itens, QStringLiteral("RESULTA"), QRectF(45, 0, 35, Linha)));
    TComponenteLayout expressao = Campo(qrrem_Itens, QStringLiteral("EXPRESSAO"), QRectF(80, 0, largura - 80, Linha));
    expressao.Tipo = TTipoComponente::Memo;
    expressao.QuebrarLinhas = true;
    expressao.Expandir = true;
    passo.Componentes.append(expressao);

    // Closes each section with a rule 1 mm down in a band of 2 mm, whichever kind of rows it held.
    TBandaLayout &rodape = FDocumento.AdicionarBanda(TTipoBanda::RodapeGrupo, QStringLiteral("RodapeSecao"), 2);
    rodape.Banda.Pai = QStringLiteral("Secao");
    rodape.Componentes.append(Regua(1, largura));

    AdicionarMolduraPadrao(FDocumento, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FDocumento);
    // Registered under the names used by the components. The report gets pointers to members of
    // this object, which must therefore stay alive while it prints.
    FRelatorio->AdicionarDados(qrrem_Itens, &FItens);
    FRelatorio->AdicionarDados(qrrem_Layout, &FLayout);
}
