/*
 * Prints one book of the debt register as a paged report in one of three layouts.
 * CriarRelLivroDivida picks the class for the layout; its base constructor loads the book's debts
 * into FDividas and gives FTotais a single row, and Montar then builds the bands in FLayout.
 * livrodiv_Relatorio runs that layout: it finds the book's bands by name, wraps their drawing, and
 * adds up each debt as it is printed. Sums, counts and the page mark reach the paper through the
 * row of FTotais, so they must be written there before the band that shows them is drawn. Bands
 * and datasets are tied together by the name constants below.
 */
#include "LivroDividaAtiva.h"

#include "ArquivoIni.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "Q_Padrao.h"
#include "RelatorioLayout.h"
#include "ValorExtenso.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

const QString livrodiv_Titulo = QStringLiteral("Livro de Inscrição em Dívida Ativa");
// Components refer to their dataset by these names, and Montar registers FDividas and FTotais in
// the run under the same ones, so layout and run must keep using the constants.
const QString livrodiv_Dividas = QStringLiteral("qryLivro");
const QString livrodiv_Totais = QStringLiteral("qryTotais");

// The band names the run finds its bands by.
const QString livrodiv_Abertura = QStringLiteral("TermoAbertura");
const QString livrodiv_Colunas = QStringLiteral("Colunas");
const QString livrodiv_Divida = QStringLiteral("Divida");
const QString livrodiv_Somas = QStringLiteral("Totais");
const QString livrodiv_Encerramento = QStringLiteral("TermoEncerramento");
// The book's own layouts do not create these two bands. Montar looks them up after
// AdicionarMolduraPadrao, to add the page mark to the first and to remove the second.
const QString livrodiv_Rodape = QStringLiteral("RodapePadrao");
const QString livrodiv_SumarioPadrao = QStringLiteral("SumarioPadrao");

// The book's debts by page, with the book's own columns. The tax and fees
// are the sums of the debt's origin instalments; the agreement columns
// come from the agreement carnê's instalments.
const QString livrodiv_SQL = QStringLiteral(
    "select L.D000 as REF_DIVIDA, L.D017, L.D028, L.D006 as DATAINSCR, L.D005 as FOLHA, L.D001 as MODULO,\n"
    "  L.D045 as ANO_BASE, L.D014 as DATA_INSCR, L.D019 as INSCRICAO, L.D004 as ANOORIGEM, L.D007 as AVISOORIGEM,\n"
    "  T.DESCRICAO as TRIBUTO, L.D037 as TIPOLANC, L.D011 as CODIGODEVEDOR, P.NOME_RAZAO as NOME,\n"
    "  coalesce(L.D009, 0) as VALOR, coalesce(L.D034, 0) as MULTA, coalesce(L.D035, 0) as JUROS,\n"
    "  coalesce(L.D036, 0) as CORRECAO, coalesce(L.D010, 0) as VALOR_ATUAL, L.D029 as STATUS_DIVIDA,\n"
    "  L.D012 as NUMEROACORDO, L.D022 as DATAACORDO, P1.VENCIMENTO as VENCIMENTO1, P1.VALOR as VALOR1PARCELA,\n"
    "  (select max(PU.VENCIMENTO) from KOLT_PARCELAS PU where PU.REFERENCIAL_CARNE = L.D012) as VENCIMENTOULTIMO,\n"
    "  (select max(PU.PARCELA) from KOLT_PARCELAS PU where PU.REFERENCIAL_CARNE = L.D012) as NRPARCELAS,\n"
    "  coalesce((select sum(DT.VALOR_TAXA) from KOLT_DETALHE DT where DT.REF_LDIVIDA = L.D000), 0) as TAXA,\n"
    "  coalesce((select sum(DT.VALOR_IMPOSTO) from KOLT_DETALHE DT where DT.REF_LDIVIDA = L.D000), 0) as IMPOSTO\n"
    "from KOLT_LDIVIDA L\n"
    "  left join ZEQ_TRIBUTOS T on (T.TRIBUTO = L.D020)\n"
    "  left join ROJ_PESSOA P on (P.ID_PESSOA = L.D011)\n"
    "  left join KOLT_PARCELAS P1 on (P1.REFERENCIAL_CARNE = L.D012 and P1.PARCELA = 1)\n"
    "where L.D002 = :LIVRO\n"
    "order by L.D005, L.D000");

// The situations of a debt (D029) in words.
const QStringList livrodiv_Situacoes = {QStringLiteral("Em Aberto"), QStringLiteral("Em Acordo"),
                                        QStringLiteral("Em Execução"), QStringLiteral("Quitado"),
                                        QStringLiteral("Cancelado"), QStringLiteral("Anistiada"),
                                        QStringLiteral("Suspenso")};
// The order the counts of layout 3 list them in.
const QList<int> livrodiv_OrdemSituacoes = {0, 1, 2, 4, 6, 3, 5};
// The order in which the counts of layout 3 list the modules. Each text is compared exactly with
// the trimmed MODULO of the debts, so a module has to be listed here to have its count printed.
const QStringList livrodiv_Modulos = {QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("ZOC"),
                                      QStringLiteral("DAV"),  QStringLiteral("BLQ"),  QStringLiteral("WEXL")};

const QString livrodiv_Moeda = QStringLiteral(",0.00");
const QString livrodiv_MoedaTotal = QStringLiteral("R$ ,0.00");
const Qt::Alignment livrodiv_Esquerda = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment livrodiv_Direita = Qt::AlignRight | Qt::AlignVCenter;
constexpr double livrodiv_Pena = 0.3;

// ---- Components

TComponenteLayout livrodiv_Texto(const QString &texto, const QRectF &caixa, double pontos, bool negrito = false,
                                 Qt::Alignment alinhamento = livrodiv_Esquerda)
{
    TComponenteLayout c = TComponenteLayout::Rotulo(texto, caixa, pontos, negrito, alinhamento);
    c.Nome = texto;
    return c;
}

TComponenteLayout livrodiv_Campo(const QString &dados, const QString &campo, const QRectF &caixa, double pontos,
                                 const QString &mascara = QString(), Qt::Alignment alinhamento = livrodiv_Esquerda,
                                 bool negrito = false)
{
    TComponenteLayout c = TComponenteLayout::CampoDe(dados, campo, caixa, pontos, alinhamento, mascara);
    c.Negrito = negrito;
    return c;
}

// A rule from (x1, y1) to (x2, y2): flat boxes are horizontal rules,
// boxes without width vertical ones.
TComponenteLayout livrodiv_Regua(double x1, double y1, double x2, double y2)
{
    TComponenteLayout c = TComponenteLayout::Linha(QPointF(x1, y1), QPointF(x2, y2));
    c.Nome = QStringLiteral("Regua");
    c.Espessura = livrodiv_Pena;
    return c;
}

TComponenteLayout livrodiv_Caixa(const QRectF &caixa)
{
    TComponenteLayout c;
    c.Tipo = TTipoComponente::Forma;
    c.Nome = QStringLiteral("Caixa");
    c.Forma = TPaginaRelatorio::TForma::Retangulo;
    c.Caixa = caixa;
    c.Espessura = livrodiv_Pena;
    return c;
}

// ---- Fields

TCampo livrodiv_CampoDados(const char *nome, QMetaType::Type tipo)
{
    return NovoCampo(QString::fromLatin1(nome), tipo, QString());
}

// Makes a field that no column of the SQL fills: its value comes from calculo, which receives the
// dataset and reads the other fields of the current row.
TCampo livrodiv_Calculado(const char *nome, QMetaType::Type tipo, std::function<QVariant(const TConjuntoDados &)> calculo)
{
    TCampo campo = livrodiv_CampoDados(nome, tipo);
    campo.Calculo = std::move(calculo);
    return campo;
}

// A null value reads as 0 here, so it adds nothing to a sum.
double livrodiv_Numero(const TConjuntoDados &dados, const char *campo)
{
    return dados.Valor(QString::fromLatin1(campo)).toDouble();
}

// ---- The run

// What the run keeps while it prints: the page of the book printed last,
// the running totals (in the 4 decimal places of money) and the counts.
struct livrodiv_Estado
{
    // The -1 means that no page of the book has been printed yet. It differs from the first debt's
    // FOLHA, even a null one, which reads as 0, and that difference sends the first debt to a new
    // page.
    int UltimaFolha = -1;
    int Impressas = 0;
    // Set once the totals are drawn; from then on the column headers are held back.
    bool Encerrando = false;
    double Imposto = 0;
    double Taxa = 0;
    double Multa = 0;
    double Juros = 0;
    double Correcao = 0;
    double Atual = 0;
    double Linhas = 0;
    QHash<QString, int> PorModulo;
    QHash<int, int> PorSituacao;
};

double livrodiv_Somar(double total, double valor)
{
    return RoundDec(total + valor, 4);
}

// The layout's run with the book's page rules: the opening term alone on
// the first page, every page of the book on a page of its own marked in the
// footer, the totals, and the closing term on a page of its own without
// column headers; the terms' pages carry no mark.
class livrodiv_Relatorio : public TRelatorioLayout
{
public:
    // Both datasets are held by reference and belong to the TRelLivroDivida that creates this run,
    // so they must outlive it.
    livrodiv_Relatorio(const TLayoutDocumento &layout, TConjuntoDados &dividas, TConjuntoDados &totais)
        : TRelatorioLayout(layout), FDividas(dividas), FTotais(totais)
    {
    }

protected:
    void QuickRepBeforePrint() override
    {
        // A run starts from zero. Without this, preparing the same report again would add the
        // debts to the sums and counts of the run before.
        FEstado = livrodiv_Estado();
        Marcar(QString());
    }

    QList<TBanda> Bandas() override
    {
        // Takes the bands the base class made from the layout and changes the book's own ones by
        // name; bands with other names, such as the footer, pass through as they are.
        QList<TBanda> bandas = TRelatorioLayout::Bandas();
        for (TBanda &banda : bandas) {
            // The original drawing function is copied before banda.Desenhar is replaced. Each
            // wrapper captures this copy; calling banda.Desenhar from inside it would call the
            // wrapper itself.
            auto desenhar = banda.Desenhar;
            if (banda.Nome == livrodiv_Abertura) {
                banda.Desenhar = [this, desenhar](TPaginaRelatorio &pagina, const QRectF &area) {
                    FEstado.UltimaFolha = -1;
                    Marcar(QString());
                    desenhar(pagina, area);
                };
            } else if (banda.Nome == livrodiv_Colunas) {
                // Page 1 holds the opening term, so headers start on page 2. The condition is
                // evaluated while printing, which is why it reads the current state instead of a
                // captured value.
                banda.Condicao = [this] { return PaginaCorrente() > 1 && !FEstado.Encerrando; };
            } else if (banda.Nome == livrodiv_Divida) {
                // Compares the debt about to print with the page printed last. With debts on pages
                // 1, 1 and 2 the first breaks (1 against -1), the second stays and the third
                // breaks. This relies on the SQL ordering by D005, which keeps the debts of a page
                // together.
                banda.NovaPagina = [this] { return Folha() != FEstado.UltimaFolha; };
                banda.Desenhar = [this, desenhar](TPaginaRelatorio &pagina, const QRectF &area) {
                    // The mark changes here and not in NovaPagina, so a footer drawn at the break
                    // still shows the page it closes. When the debts of one book page overflow the
                    // sheet, the number is unchanged and the next sheet carries the same mark.
                    if (Folha() != FEstado.UltimaFolha) {
                        FEstado.UltimaFolha = Folha();
                        Marcar(QStringLiteral("Folha: ") + QString::number(FEstado.UltimaFolha));
                    }
                    desenhar(pagina, area);
                    // Adds the debt just drawn, while the dataset still stands on its row.
                    Acumular();
                };
            } else if (banda.Nome == livrodiv_Somas) {
                // Without debts the totals still leave the opening term alone.
                banda.NovaPagina = [this] { return FEstado.Impressas == 0; };
                banda.Desenhar = [this, desenhar](TPaginaRelatorio &pagina, const QRectF &area) {
                    // Must come before desenhar: the band's fields read the row of FTotais, which
                    // holds no sums until this call.
                    EscreverTotais();
                    desenhar(pagina, area);
                    // Has to be set here, not just in the closing term's own drawing. The closing
                    // term asks for a new page, and the column headers of that page are decided
                    // before the term is drawn.
                    FEstado.Encerrando = true;
                };
            } else if (banda.Nome == livrodiv_Encerramento) {
                banda.NovaPagina = [] { return true; };
                banda.Desenhar = [this, desenhar](TPaginaRelatorio &pagina, const QRectF &area) {
                    FEstado.Encerrando = true;
                    // Clears the mark before the term is drawn, so that its page does not carry
                    // the number of the last book page.
                    Marcar(QString());
                    desenhar(pagina, area);
                };
            }
        }
        return bandas;
    }

private:
    int Folha() const { return FDividas.Valor(QStringLiteral("FOLHA")).toInt(); }

    void Definir(const QList<std::pair<QString, QVariant>> &valores)
    {
        // Edits the one row that CriarTotais added. Fields not named in valores keep what they
        // hold, so marking a page does not disturb the totals, and writing the totals does not
        // disturb the mark.
        FTotais.Editar();
        for (const auto &[campo, valor] : valores)
            FTotais.DefinirValor(campo, valor);
        FTotais.Gravar();
    }

    // The footer prints this FOLHA of FTotais, a text with its caption, and not the numeric FOLHA
    // of the debts. An empty text leaves the footer without a mark.
    void Marcar(const QString &marca) { Definir({{QStringLiteral("FOLHA"), marca}}); }

    void Acumular()
    {
        livrodiv_Estado &e = FEstado;
        e.Imposto = livrodiv_Somar(e.Imposto, livrodiv_Numero(FDividas, "IMPOSTO"));
        e.Taxa = livrodiv_Somar(e.Taxa, livrodiv_Numero(FDividas, "TAXA"));
        e.Multa = livrodiv_Somar(e.Multa, livrodiv_Numero(FDividas, "MULTA"));
        e.Juros = livrodiv_Somar(e.Juros, livrodiv_Numero(FDividas, "JUROS"));
        e.Correcao = livrodiv_Somar(e.Correcao, livrodiv_Numero(FDividas, "CORRECAO"));
        e.Atual = livrodiv_Somar(e.Atual, livrodiv_Numero(FDividas, "VALOR_ATUAL"));
        // TOTAL_LINHA is the calculated sum of the debt's five parts, kept apart from VALOR_ATUAL,
        // which comes from the register. Layout 2 prints the former as its total, layouts 1 and 3
        // the latter.
        e.Linhas = livrodiv_Somar(e.Linhas, livrodiv_Numero(FDividas, "TOTAL_LINHA"));
        // Indexing a QHash with a new key inserts a 0, so the first debt of a module counts as 1.
        // The code is trimmed to match livrodiv_Modulos, since a padded column would otherwise
        // give keys that are not found there.
        ++e.PorModulo[FDividas.Valor(QStringLiteral("MODULO")).toString().trimmed()];
        ++e.PorSituacao[FDividas.Valor(QStringLiteral("STATUS_DIVIDA")).toInt()];
        ++e.Impressas;
    }

    void EscreverTotais()
    {
        const livrodiv_Estado &e = FEstado;
        QString modulos;
        for (const QString &modulo : livrodiv_Modulos) {
            // Modules without debts are left out: three IPTU debts and one ZOC debt give the two
            // lines "IPTU: 3" and "ZOC: 1".
            if (const int quantidade = e.PorModulo.value(modulo); quantidade > 0)
                modulos += modulo + QStringLiteral(": ") + QString::number(quantidade) + u'\n';
        }
        QString situacoes;
        // Unlike the modules, situations without debts are listed too, with 0, so the text has
        // seven lines. Each number in the order list is an index into livrodiv_Situacoes and must
        // exist there, because at() does not check for a missing one in a release build.
        for (const int situacao : livrodiv_OrdemSituacoes)
            situacoes += livrodiv_Situacoes.at(situacao) + QStringLiteral(": ")
                         + QString::number(e.PorSituacao.value(situacao)) + u'\n';
        // The sums drop to 2 places only here. Three amounts of 0.0033 add up to 0.0099 and print
        // as 0.01, while rounding each one first would have given 0.00.
        Definir({{QStringLiteral("IMPOSTO"), RoundDec(e.Imposto, 2)},
                 {QStringLiteral("TAXA"), RoundDec(e.Taxa, 2)},
                 {QStringLiteral("MULTA"), RoundDec(e.Multa, 2)},
                 {QStringLiteral("JUROS"), RoundDec(e.Juros, 2)},
                 {QStringLiteral("CORRECAO"), RoundDec(e.Correcao, 2)},
                 {QStringLiteral("VALOR_ATUAL"), RoundDec(e.Atual, 2)},
                 {QStringLiteral("TOTAL_LINHA"), RoundDec(e.Linhas, 2)},
                 {QStringLiteral("MODULOS"), modulos},
                 {QStringLiteral("SITUACOES"), situacoes}});
    }

    TConjuntoDados &FDividas;
    TConjuntoDados &FTotais;
    livrodiv_Estado FEstado;
};

// ---- Layouts 1 and 2: one line per debt

struct livrodiv_Coluna
{
    // One column of layouts 1 and 2, with position and width in millimetres. Valor marks an
    // amount, which is set to the right, heading included, and gets the money mask.
    QString Titulo;
    QString Campo;
    double X = 0;
    double Largura = 0;
    bool Valor = false;
};

// The columns of a list layout. Without the updated values the fine,
// interest, correction and total give their room to the others: the module
// where the fees were (the name widened up to it), the base year where the
// fine was, the tax ending where `fimImposto` says and the fees where the
// total was.
QList<livrodiv_Coluna> livrodiv_ColunasLista(double nome, double modulo, double anoBase, double primeiroValor,
                                             double passo, double largura, const QString &campoTotal,
                                             bool valorAtualizado, int colunaFimImposto)
{
    // Left edge of value place i, counted from 0. In layout 1 places start at 157 and are 20
    // apart, so place 5, the last, starts at 257.
    const auto xValor = [&](int i) { return primeiroValor + i * passo; };
    // The inscription ends 1 mm before the name: with nome at 46 it starts at 12, is 33 wide and
    // ends at 45.
    QList<livrodiv_Coluna> colunas{
        {QStringLiteral("Ref."), QStringLiteral("REF_DIVIDA"), 0, 11, false},
        {QStringLiteral("Inscrição"), QStringLiteral("INSCRICAO"), 12, nome - 13, false},
    };
    if (valorAtualizado) {
        // Name, module and base year each run up to 1 mm before the next column. In layout 1 the
        // name goes from 46 to 124 and the module starts at 125.
        colunas.append({QStringLiteral("Nome"), QStringLiteral("NOME"), nome, modulo - nome - 1, false});
        colunas.append({QStringLiteral("Módulo"), QStringLiteral("MODULO"), modulo, anoBase - modulo - 1, false});
        colunas.append({QStringLiteral("Ano Base"), QStringLiteral("ANO_BASE"), anoBase, primeiroValor - anoBase - 1, false});
        const QList<std::pair<QString, QString>> valores{
            {QStringLiteral("Imposto"), QStringLiteral("IMPOSTO")}, {QStringLiteral("Taxas"), QStringLiteral("TAXA")},
            {QStringLiteral("Multa"), QStringLiteral("MULTA")},     {QStringLiteral("Juros"), QStringLiteral("JUROS")},
            {QStringLiteral("Correção"), QStringLiteral("CORRECAO")}, {QStringLiteral("Total"), campoTotal}};
        // The six amounts take places 0 to 5 in this order. The last one shows campoTotal, so each
        // layout decides which total it prints.
        for (int i = 0; i < valores.size(); ++i)
            colunas.append({valores.at(i).first, valores.at(i).second, xValor(i), largura, true});
        return colunas;
    }
    // The former places of fees (1), fine (2) and total (5).
    colunas.append({QStringLiteral("Nome"), QStringLiteral("NOME"), nome, xValor(1) - nome - 1, false});
    // Module and base year take whole value places here, so modulo and anoBase are not used in
    // this form. In layout 1 they start at 177 and 197, and the name widens to 130, ending at 176.
    colunas.append({QStringLiteral("Módulo"), QStringLiteral("MODULO"), xValor(1), largura, false});
    colunas.append({QStringLiteral("Ano Base"), QStringLiteral("ANO_BASE"), xValor(2), largura, false});
    // The tax starts halfway into the place before the one it ends in, which makes it wider than a
    // single place. In layout 1, with colunaFimImposto 4, it starts at 217 + 10 = 227 and ends at
    // 237 + 19 = 256, just before the fees at 257.
    const double inicioImposto = xValor(colunaFimImposto - 1) + passo / 2;
    colunas.append({QStringLiteral("Imposto"), QStringLiteral("IMPOSTO"), inicioImposto,
                    xValor(colunaFimImposto) + largura - inicioImposto, true});
    colunas.append({QStringLiteral("Taxas"), QStringLiteral("TAXA"), xValor(5), largura, true});
    return colunas;
}

void livrodiv_MontarLista(TLayoutDocumento &layout, const QList<livrodiv_Coluna> &colunas, double largura,
                          double pontos, double alturaLinha)
{
    // Headings and values are built from the same column list with the same X, width and
    // alignment, so a change to a column moves both together.
    TBandaLayout titulos;
    titulos.Banda.Tipo = TTipoBanda::CabecalhoColuna;
    titulos.Banda.Nome = livrodiv_Colunas;
    titulos.Banda.Altura = 6;
    TBandaLayout divida;
    divida.Banda.Tipo = TTipoBanda::Detalhe;
    divida.Banda.Nome = livrodiv_Divida;
    divida.Banda.Altura = alturaLinha;
    // Ties the band to the debts, so that it prints once for each of their rows.
    divida.Banda.Dados = livrodiv_Dividas;
    for (const livrodiv_Coluna &coluna : colunas) {
        const Qt::Alignment alinhamento = coluna.Valor ? livrodiv_Direita : livrodiv_Esquerda;
        titulos.Componentes.append(
            livrodiv_Texto(coluna.Titulo, QRectF(coluna.X, 0.5, coluna.Largura, 5), pontos, true, alinhamento));
        divida.Componentes.append(livrodiv_Campo(livrodiv_Dividas, coluna.Campo,
                                                 QRectF(coluna.X, 0, coluna.Largura, alturaLinha), pontos,
                                                 coluna.Valor ? livrodiv_Moeda : QString(), alinhamento));
    }
    titulos.Componentes.append(livrodiv_Regua(0, 5.8, largura, 5.8));
    layout.Bandas.append(titulos);
    layout.Bandas.append(divida);
}

// "Total------------>" and the totals in rows of `porLinha` captions and
// values.
void livrodiv_MontarTotaisLista(TLayoutDocumento &layout, double largura, const QString &campoTotal,
                                bool valorAtualizado)
{
    // Without the updated values only tax and fees are totalled, matching the columns that
    // livrodiv_ColunasLista leaves in that case.
    QList<std::pair<QString, QString>> totais{{QStringLiteral("Imposto:"), QStringLiteral("IMPOSTO")},
                                              {QStringLiteral("Taxas:"), QStringLiteral("TAXA")}};
    if (valorAtualizado)
        totais += {{QStringLiteral("Multa:"), QStringLiteral("MULTA")},
                   {QStringLiteral("Juros:"), QStringLiteral("JUROS")},
                   {QStringLiteral("Correção:"), QStringLiteral("CORRECAO")},
                   {QStringLiteral("Total:"), campoTotal}};
    constexpr int porLinha = 3;
    constexpr double linha = 5;
    const double rotulo = 38;
    const double celula = (largura - rotulo) / porLinha;
    // Integer division rounded up: 2 totals take (2 + 2) / 3 = 1 row and 6 take 8 / 3 = 2 rows.
    // The band is then 10 or 15 mm high.
    const int linhas = int((totais.size() + porLinha - 1) / porLinha);
    TBandaLayout &banda = layout.AdicionarBanda(TTipoBanda::Sumario, livrodiv_Somas, 3 + linhas * linha + 2);
    banda.Componentes.append(livrodiv_Regua(0, 1, largura, 1));
    banda.Componentes.append(livrodiv_Texto(QStringLiteral("Total------------>"), QRectF(0, 2, rotulo, linha), 9, true));
    for (int i = 0; i < totais.size(); ++i) {
        // The remainder gives the cell within the row and the quotient gives the row. The fifth
        // total (i = 4) falls in the second cell of the second row, at y = 7.
        const double x = rotulo + (i % porLinha) * celula;
        const double y = 2 + (i / porLinha) * linha;
        banda.Componentes.append(livrodiv_Texto(totais.at(i).first, QRectF(x, y, 18, linha), 9, true));
        // The value takes what the 18 mm caption leaves in the cell, less a 4 mm gap before the
        // next one, and is at most 35 mm wide so that it stays near its caption on wide paper.
        banda.Componentes.append(livrodiv_Campo(livrodiv_Totais, totais.at(i).second,
                                                QRectF(x + 18, y, std::min(35.0, celula - 22), linha), 9,
                                                livrodiv_MoedaTotal, livrodiv_Direita));
    }
}

// ---- Layout 3: one block per debt

struct livrodiv_Item
{
    // One line of a framed group in layout 3: caption, field, and the display mask, which is empty
    // when the value is shown plainly.
    QString Rotulo;
    QString Campo;
    QString Mascara;
};

constexpr double livrodiv_Linha3 = 3.6;
constexpr double livrodiv_Pontos3 = 7;

// A framed group: its title, then captions and values one under another.
// The values stand right in a group of amounts, else left.
void livrodiv_Grupo(TBandaLayout &banda, const QString &dados, const QString &titulo, const QList<livrodiv_Item> &itens,
                    double x, double y, double largura, double rotulo, int linhas, bool valores = false)
{
    // The height follows linhas, not the number of items, so that groups standing side by side get
    // equal frames. With 7 lines it is 4.5 + 25.2 + 1 = 30.7 mm, whether the group has 4 items or
    // 7. More items than linhas would run out of the frame.
    const double altura = 4.5 + linhas * livrodiv_Linha3 + 1;
    banda.Componentes.append(livrodiv_Caixa(QRectF(x, y, largura, altura)));
    banda.Componentes.append(livrodiv_Texto(titulo, QRectF(x + 1.5, y + 0.5, largura - 3, 4), 8, true));
    banda.Componentes.append(livrodiv_Regua(x, y + 4.5, x + largura, y + 4.5));
    for (int i = 0; i < itens.size(); ++i) {
        const double yi = y + 5 + i * livrodiv_Linha3;
        const livrodiv_Item &item = itens.at(i);
        banda.Componentes.append(
            livrodiv_Texto(item.Rotulo, QRectF(x + 1.5, yi, rotulo, livrodiv_Linha3), livrodiv_Pontos3, true));
        // The value fills the rest of the line after the caption, leaving 1.5 mm free at each side
        // of the frame.
        banda.Componentes.append(livrodiv_Campo(dados, item.Campo,
                                                QRectF(x + 1.5 + rotulo, yi, largura - rotulo - 3, livrodiv_Linha3),
                                                livrodiv_Pontos3, item.Mascara,
                                                valores ? livrodiv_Direita : livrodiv_Esquerda));
    }
}

// ---- The terms

QString livrodiv_Paragrafo(const QString &texto, const QString &estilo = QString())
{
    // texto goes in as HTML, so callers escape plain text first. Passing both strings to one arg()
    // call replaces them in a single pass, and a "%1" inside the text is therefore not taken for a
    // placeholder.
    return QStringLiteral("<p style=\"margin:0; line-height:150%; white-space:pre-wrap;%1\">%2</p>").arg(estilo, texto);
}

} // namespace

// ---- The printout

TRelLivroDivida::TRelLivroDivida(const TImpressaoLivro &livro, std::unique_ptr<TRelatorioPadrao> base)
    : FLivro(livro), FBase(std::move(base)), FDividas(livrodiv_Dividas), FTotais(livrodiv_Totais)
{
    // Montar is not called here: it needs MontarDividas and MontarTotais of the concrete layout,
    // which cannot be reached while the base is under construction. Each derived constructor calls
    // it instead.
    FBase->ReportTitle = livrodiv_Titulo;
    AbrirDividas();
    CriarTotais();
}

TRelLivroDivida::~TRelLivroDivida() = default;

QString TRelLivroDivida::Termo(const TImpressaoLivro &livro, bool abertura)
{
    const QString n = QString::number(livro.Paginas);
    // Stands for the number in words until the sentence has been escaped. For 200 pages the
    // sentence first holds "[[200]]" inside the parentheses, and the words take its place
    // afterwards.
    const QString marcador = QStringLiteral("[[") + n + QStringLiteral("]]");
    QString contem = QStringLiteral("Contém o presente livro ") + n + (abertura ? QStringLiteral(" ([[") : QStringLiteral("([["))
                     + n + QStringLiteral("]])") + QStringLiteral(" folhas numeradas de 1 a ") + n
                     + QStringLiteral(", compondo o livro de Dívida Ativa do Exercício de ") + QString::number(livro.Ano)
                     + QStringLiteral(" dos seguintes módulos: ") + livro.Modulos + QStringLiteral(" da ") + livro.Cliente
                     + QStringLiteral(".");
    // Modules and client are free text and may hold characters such as "&", so the sentence is
    // escaped whole. Brackets are not changed by that, so the marker is still found on the next
    // line.
    contem = contem.toHtmlEscaped();
    contem.replace(marcador, ValorExtenso(livro.Paginas, 4, 1));

    const QString titulo = abertura ? QStringLiteral("Termo de Abertura") : QStringLiteral("Termo de Encerramento");
    // The non-breaking space gives the paragraph a line of text, and so the height of an empty
    // line.
    const QString vazia = livrodiv_Paragrafo(QStringLiteral("&nbsp;"));
    QString html = QStringLiteral("<html><body>");
    html += livrodiv_Paragrafo(QStringLiteral("<b>") + titulo + QStringLiteral("</b>"),
                               QStringLiteral(" text-align:center; font-size:14pt;"));
    html += vazia + vazia;
    html += livrodiv_Paragrafo(
        (QStringLiteral("Livro: ") + QString::number(livro.Livro) + u'/' + QString::number(livro.Ano)).toHtmlEscaped());
    html += livrodiv_Paragrafo((QStringLiteral("Denominado: ") + livro.Descricao).toHtmlEscaped());
    html += vazia;
    // contem was escaped above; escaping it again would print the entities themselves, such as
    // "&amp;".
    html += livrodiv_Paragrafo(contem, QStringLiteral(" text-align:justify;"));
    // Room to sign above the line.
    html += vazia + vazia + vazia;
    html += livrodiv_Paragrafo(QString(36, u'_'));
    html += livrodiv_Paragrafo(QStringLiteral("Assinatura do responsável"));
    html += livrodiv_Paragrafo(QStringLiteral("Nome:"));
    html += livrodiv_Paragrafo(QStringLiteral("CPF:"));
    html += QStringLiteral("</body></html>");
    return html;
}

void TRelLivroDivida::AbrirDividas()
{
    // The names must match the columns and aliases of livrodiv_SQL. DATAINSCR (D006) and
    // DATA_INSCR (D014) are two different columns despite their likeness; layout 3 prints the
    // first. D017 and D028 keep their own names because IDA_NUM_ANO is made from them.
    for (const auto &[nome, tipo] : QList<std::pair<const char *, QMetaType::Type>>{
             {"REF_DIVIDA", QMetaType::Int},      {"D017", QMetaType::Int},          {"D028", QMetaType::QString},
             {"DATAINSCR", QMetaType::QDate},     {"FOLHA", QMetaType::Int},         {"MODULO", QMetaType::QString},
             {"ANO_BASE", QMetaType::QString},    {"DATA_INSCR", QMetaType::QDate},  {"INSCRICAO", QMetaType::QString},
             {"ANOORIGEM", QMetaType::QString},   {"AVISOORIGEM", QMetaType::QString}, {"TRIBUTO", QMetaType::QString},
             {"TIPOLANC", QMetaType::QString},    {"CODIGODEVEDOR", QMetaType::Int}, {"NOME", QMetaType::QString},
             {"VALOR", QMetaType::Double},        {"MULTA", QMetaType::Double},      {"JUROS", QMetaType::Double},
             {"CORRECAO", QMetaType::Double},     {"VALOR_ATUAL", QMetaType::Double}, {"STATUS_DIVIDA", QMetaType::Int},
             {"NUMEROACORDO", QMetaType::Int},    {"DATAACORDO", QMetaType::QDate},  {"VENCIMENTO1", QMetaType::QDate},
             {"VALOR1PARCELA", QMetaType::Double}, {"VENCIMENTOULTIMO", QMetaType::QDate},
             {"NRPARCELAS", QMetaType::Int},      {"TAXA", QMetaType::Double},       {"IMPOSTO", QMetaType::Double}})
        FDividas.AdicionarCampo(livrodiv_CampoDados(nome, tipo));

    // The inscription's number and year, as the book writes them.
    FDividas.AdicionarCampo(livrodiv_Calculado("IDA_NUM_ANO", QMetaType::QString, [](const TConjuntoDados &d) {
        const QString numero = d.Valor(QStringLiteral("D017")).toString();
        const QString ano = d.Valor(QStringLiteral("D028")).toString().trimmed();
        // With neither part there is nothing to show, and a lone "/" is avoided. Otherwise number
        // 123 and year 2019 give "123/2019", cut at 16 characters.
        if (numero.isEmpty() && ano.isEmpty())
            return QVariant(QString());
        return QVariant((numero + u'/' + ano).left(16));
    }));
    // The number printed on the debts is FLivro.Livro, while the query below selects by
    // FLivro.Referencial. The two are not interchangeable.
    const int numeroLivro = FLivro.Livro;
    FDividas.AdicionarCampo(livrodiv_Calculado("LIVRO", QMetaType::Int, [numeroLivro](const TConjuntoDados &) {
        return QVariant(numeroLivro);
    }));
    FDividas.AdicionarCampo(livrodiv_Calculado("SITUACAO", QMetaType::QString, [](const TConjuntoDados &d) {
        const QVariant situacao = d.Valor(QStringLiteral("STATUS_DIVIDA"));
        // A null situation prints as blank instead of falling to index 0, and value() gives an
        // empty text for a number beyond the list.
        return QVariant(situacao.isNull() ? QString() : livrodiv_Situacoes.value(situacao.toInt()));
    }));
    FDividas.AdicionarCampo(livrodiv_Calculado("TOTAL_LINHA", QMetaType::Double, [](const TConjuntoDados &d) {
        // Adds the five parts with 2 places at each step: 100.00 + 20.00 + 2.40 + 1.20 + 0.50
        // gives 124.10. VALOR_ATUAL plays no part in it.
        double total = 0;
        for (const char *campo : {"IMPOSTO", "TAXA", "MULTA", "JUROS", "CORRECAO"})
            total = RoundDec(total + livrodiv_Numero(d, campo), 2);
        return QVariant(total);
    }));

    FDividas.DefinirConexao(AliasPadrao);
    FDividas.DefinirSQL(livrodiv_SQL);
    FDividas.DefinirParametro(QStringLiteral("LIVRO"), FLivro.Referencial);
    FDividas.Abrir();
    FDividas.LerTodas();
}

void TRelLivroDivida::CriarTotais()
{
    // The sums carry the same field names as the debts, so a layout uses one name for a column and
    // for its total and only the dataset differs.
    for (const char *nome : {"IMPOSTO", "TAXA", "MULTA", "JUROS", "CORRECAO", "VALOR_ATUAL", "TOTAL_LINHA"})
        FTotais.AdicionarCampo(livrodiv_CampoDados(nome, QMetaType::Double));
    for (const char *nome : {"FOLHA", "MODULOS", "SITUACOES"})
        FTotais.AdicionarCampo(livrodiv_CampoDados(nome, QMetaType::QString));
    FTotais.CriarDados();
    // Adds the single row that Definir edits later. Definir does not add one itself, so this has
    // to happen before the run first marks a page.
    FTotais.Adicionar();
    FTotais.Gravar();
}

void TRelLivroDivida::Montar()
{
    TRelatorioPadrao &base = *FBase;
    AplicarOpcoesImpressao(base, TArquivoIni(ArquivoConfiguracaoLocal()));
    // The book's pages are numbered by the book ("Folha:"), the terms' not
    // at all; the footer names the client, and no row count closes it.
    base.QRSysData_Pagina.Enabled = false;
    base.NomeRelatorio.Caption = FLivro.Cliente;
    base.NomeRelatorio.Enabled = !FLivro.Cliente.isEmpty();
    base.QRShape2.Enabled = true;
    base.ContagemRegistros().Enabled = false;
    base.lblqreg.Enabled = false;
    // Measured after the print options are applied, so that whatever they change in the page is
    // reflected. The layouts place their bands within this width, in millimetres.
    const double largura = base.Pagina.paintRect(QPageLayout::Millimeter).width();

    const auto termo = [&](bool abertura) {
        // One builder serves both terms; the band's kind and name differ, and Termo writes the
        // matching text. The reference points into FLayout, so it must not be used after another
        // band is added.
        TBandaLayout &termo = FLayout.AdicionarBanda(abertura ? TTipoBanda::Titulo : TTipoBanda::Sumario,
                                                     abertura ? livrodiv_Abertura : livrodiv_Encerramento, 60);
        // Band and memo both expand, so 60 and 40 are starting heights and a long list of modules
        // can still print in full. Rico makes the memo read the text as HTML.
        termo.Banda.Expandir = true;
        TComponenteLayout texto;
        texto.Tipo = TTipoComponente::Memo;
        texto.Nome = termo.Banda.Nome;
        texto.Texto = Termo(FLivro, abertura);
        texto.Rico = true;
        texto.Expandir = true;
        texto.Tamanho = 11;
        texto.Caixa = QRectF(20, 20, largura - 40, 40);
        termo.Componentes.append(texto);
    };
    // The calls follow the order of the book. Totals and closing term are both of kind Sumario, so
    // the order in which they are added is what puts the totals first, and the run counts on that
    // to hold back the headers.
    termo(true);
    MontarDividas(largura);
    MontarTotais(largura);
    termo(false);

    AdicionarMolduraPadrao(FLayout, base);
    // Has to follow AdicionarMolduraPadrao, which completes the layout with the standard bands.
    // The standard summary is taken out so that it does not print along with the closing term.
    FLayout.Bandas.removeIf([](const TBandaLayout &banda) { return banda.Banda.Nome == livrodiv_SumarioPadrao; });
    // The book's page in the footer's centre, where the page number stood.
    if (TBandaLayout *rodape = FLayout.Banda(livrodiv_Rodape))
        rodape->Componentes.append(
            livrodiv_Campo(livrodiv_Totais, QStringLiteral("FOLHA"), QRectF(0, 1.5, largura, 4), 8, QString(),
                           Qt::AlignCenter, true));

    // Created last, when the layout has its final bands. Both datasets are then registered under
    // the names the components use.
    FRelatorio = std::make_unique<livrodiv_Relatorio>(FLayout, FDividas, FTotais);
    FRelatorio->AdicionarDados(livrodiv_Dividas, &FDividas);
    FRelatorio->AdicionarDados(livrodiv_Totais, &FTotais);
}

// ---- Layout 1

TQ_RelLivroDividaAtiva::TQ_RelLivroDividaAtiva(const TImpressaoLivro &livro)
    : TRelLivroDivida(livro, std::make_unique<TQ_Padrao_L>())
{
    Montar();
}

void TQ_RelLivroDividaAtiva::MontarDividas(double largura)
{
    // Positions and widths in millimetres: name at 46, module at 125, base year at 140, then six
    // value places 20 apart and 19 wide, the last ending at 276. The final 4 is the place where
    // the tax ends when the updated values are left out.
    livrodiv_MontarLista(FLayout,
                         livrodiv_ColunasLista(46, 125, 140, 157, 20, 19, QStringLiteral("VALOR_ATUAL"),
                                               FLivro.ValorAtualizado, 4),
                         largura, 8, 4.5);
}

void TQ_RelLivroDividaAtiva::MontarTotais(double largura)
{
    // Names the same total field as the columns above; the two must agree for the printed total to
    // be the sum of its column.
    livrodiv_MontarTotaisLista(FLayout, largura, QStringLiteral("VALOR_ATUAL"), FLivro.ValorAtualizado);
}

// ---- Layout 2

TQ_relLivroDividaAtiva2::TQ_relLivroDividaAtiva2(const TImpressaoLivro &livro)
    : TRelLivroDivida(livro, std::make_unique<TQ_Padrao>())
{
    Montar();
}

void TQ_relLivroDividaAtiva2::MontarDividas(double largura)
{
    // A narrower set of places: values start at 101, 14.8 apart and 14.3 wide, so the last ends at
    // 189.3. The total column is the sum of the debt's parts, TOTAL_LINHA, instead of the
    // register's VALOR_ATUAL.
    livrodiv_MontarLista(FLayout,
                         livrodiv_ColunasLista(37, 78, 89, 101, 14.8, 14.3, QStringLiteral("TOTAL_LINHA"),
                                               FLivro.ValorAtualizado, 3),
                         largura, 7, 4);
}

void TQ_relLivroDividaAtiva2::MontarTotais(double largura)
{
    livrodiv_MontarTotaisLista(FLayout, largura, QStringLiteral("TOTAL_LINHA"), FLivro.ValorAtualizado);
}

// ---- Layout 3

TQ_relLivroDividaAtiva3::TQ_relLivroDividaAtiva3(const TImpressaoLivro &livro)
    : TRelLivroDivida(livro, std::make_unique<TQ_Padrao>())
{
    Montar();
}

void TQ_relLivroDividaAtiva3::MontarDividas(double largura)
{
    const QString &d = livrodiv_Dividas;
    const QString data = QStringLiteral("dd/MM/yyyy");
    constexpr double topo = 6.5;
    // The debtor's line (6.5), a frame of 7 lines (30.7) and 3 mm of space before the next debt
    // make 40.2 mm.
    const double altura = topo + 4.5 + 7 * livrodiv_Linha3 + 1 + 3;
    TBandaLayout &divida = FLayout.AdicionarBanda(TTipoBanda::Detalhe, livrodiv_Divida, altura);
    divida.Banda.Dados = d;
    divida.Componentes.append(livrodiv_Texto(QStringLiteral("Devedor:"), QRectF(0, 1, 16, 5), 9, true));
    divida.Componentes.append(livrodiv_Campo(d, QStringLiteral("CODIGODEVEDOR"), QRectF(16, 1, 16, 5), 9));
    divida.Componentes.append(livrodiv_Campo(d, QStringLiteral("NOME"), QRectF(33, 1, largura - 33, 5), 9, QString(),
                                             livrodiv_Esquerda, true));

    const double origem = 50;
    const double inscricao = 42;
    const double acordo = 52;
    // The amounts take what the three fixed groups (144 mm together) leave: 46 mm on a width of
    // 190. Widening another group narrows this one.
    const double valores = largura - origem - inscricao - acordo;
    livrodiv_Grupo(divida, d, QStringLiteral("Origem"),
                   {{QStringLiteral("Inscrição:"), QStringLiteral("INSCRICAO"), QString()},
                    {QStringLiteral("Exercício:"), QStringLiteral("ANOORIGEM"), QString()},
                    {QStringLiteral("Nr Aviso:"), QStringLiteral("AVISOORIGEM"), QString()},
                    {QStringLiteral("Tributo:"), QStringLiteral("TRIBUTO"), QString()}},
                   0, topo, origem, 14, 7);
    livrodiv_Grupo(divida, d, QStringLiteral("Inscrição na Dívida"),
                   {{QStringLiteral("I.D.A.:"), QStringLiteral("IDA_NUM_ANO"), QString()},
                    {QStringLiteral("Inscrito em:"), QStringLiteral("DATAINSCR"), data},
                    {QStringLiteral("Livro:"), QStringLiteral("LIVRO"), QString()},
                    {QStringLiteral("Folha:"), QStringLiteral("FOLHA"), QString()}},
                   origem, topo, inscricao, 17, 7);
    // The longest group, whose 7 items set the line count for all four frames. The agreement's
    // instalments come from left joins and subqueries, so a debt without an agreement still
    // prints, with those fields null. NRPARCELAS is the highest instalment number, and
    // VALOR1PARCELA the amount of the first instalment.
    livrodiv_Grupo(divida, d, QStringLiteral("Acordo"),
                   {{QStringLiteral("Situação:"), QStringLiteral("SITUACAO"), QString()},
                    {QStringLiteral("Data do Acordo:"), QStringLiteral("DATAACORDO"), data},
                    {QStringLiteral("Nr Acordo:"), QStringLiteral("NUMEROACORDO"), QString()},
                    {QStringLiteral("Nr Parcelas:"), QStringLiteral("NRPARCELAS"), QString()},
                    {QStringLiteral("Cada Parcela:"), QStringLiteral("VALOR1PARCELA"), livrodiv_Moeda},
                    {QStringLiteral("1° Vencimento"), QStringLiteral("VENCIMENTO1"), data},
                    {QStringLiteral("Últ.Vencimento"), QStringLiteral("VENCIMENTOULTIMO"), data}},
                   origem + inscricao, topo, acordo, 22, 7);
    // These amounts print whatever FLivro.ValorAtualizado says, since this layout does not consult
    // it. The total is the register's VALOR_ATUAL and is not added up from the lines above it.
    livrodiv_Grupo(divida, d, QStringLiteral("Valores"),
                   {{QStringLiteral("Impostos:"), QStringLiteral("IMPOSTO"), livrodiv_Moeda},
                    {QStringLiteral("Taxas:"), QStringLiteral("TAXA"), livrodiv_Moeda},
                    {QStringLiteral("Multa:"), QStringLiteral("MULTA"), livrodiv_Moeda},
                    {QStringLiteral("Juros:"), QStringLiteral("JUROS"), livrodiv_Moeda},
                    {QStringLiteral("Correção:"), QStringLiteral("CORRECAO"), livrodiv_Moeda},
                    {QStringLiteral("Total:"), QStringLiteral("VALOR_ATUAL"), livrodiv_Moeda}},
                   origem + inscricao + acordo, topo, valores, 15, 7, true);
}

void TQ_relLivroDividaAtiva3::MontarTotais(double largura)
{
    const QString &t = livrodiv_Totais;
    // Seven lines fit the seven situations that EscreverTotais lists, one per line. Adding a
    // situation means raising this too, or its line falls outside the frame.
    constexpr int linhas = 7;
    const double altura = 3 + 4.5 + linhas * livrodiv_Linha3 + 1 + 2;
    TBandaLayout &banda = FLayout.AdicionarBanda(TTipoBanda::Sumario, livrodiv_Somas, altura);
    const double totais = 70;
    const double modulos = (largura - totais) / 2;
    livrodiv_Grupo(banda, t, QStringLiteral("Totalizações"),
                   {{QStringLiteral("Imposto:"), QStringLiteral("IMPOSTO"), livrodiv_MoedaTotal},
                    {QStringLiteral("Taxas:"), QStringLiteral("TAXA"), livrodiv_MoedaTotal},
                    {QStringLiteral("Multa:"), QStringLiteral("MULTA"), livrodiv_MoedaTotal},
                    {QStringLiteral("Juros:"), QStringLiteral("JUROS"), livrodiv_MoedaTotal},
                    {QStringLiteral("Correção:"), QStringLiteral("CORRECAO"), livrodiv_MoedaTotal},
                    {QStringLiteral("Total:"), QStringLiteral("VALOR_ATUAL"), livrodiv_MoedaTotal}},
                   0, 3, totais, 16, linhas, true);
    const auto contagem = [&](const QString &titulo, const QString &campo, double x) {
        // An empty item list draws just the frame and title. The memo placed inside then shows the
        // ready-made text of the field, whose line breaks come from EscreverTotais.
        livrodiv_Grupo(banda, t, titulo, {}, x, 3, modulos, 0, linhas);
        TComponenteLayout texto;
        texto.Tipo = TTipoComponente::Memo;
        texto.Nome = campo;
        texto.Dados = t;
        texto.Campo = campo;
        texto.Tamanho = livrodiv_Pontos3 + 0.5;
        texto.Caixa = QRectF(x + 1.5, 3 + 5, modulos - 3, linhas * livrodiv_Linha3);
        banda.Componentes.append(texto);
    };
    contagem(QStringLiteral("Imposto (Qtde)"), QStringLiteral("MODULOS"), totais);
    contagem(QStringLiteral("Situação (Qtde)"), QStringLiteral("SITUACOES"), totais + modulos);
}

// ---- Choosing and showing

std::unique_ptr<TRelLivroDivida> CriarRelLivroDivida(const TImpressaoLivro &livro)
{
    // The layout is checked before a report is constructed, so an unknown one is refused without
    // querying the debts.
    switch (livro.Layout) {
    case 1:
        return std::make_unique<TQ_RelLivroDividaAtiva>(livro);
    case 2:
        return std::make_unique<TQ_relLivroDividaAtiva2>(livro);
    case 3:
        return std::make_unique<TQ_relLivroDividaAtiva3>(livro);
    default:
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("O modelo deste livro está sem layout fixo do sistema!"));
    }
}

void ImprimirLivroDividaAtiva(const TImpressaoLivro &livro)
{
    // Constructing the report already reads the debts and builds the layout; PrepararPaginas then
    // does the run that fills the totals. A refused layout throws here, before the preview is
    // opened.
    const std::unique_ptr<TRelLivroDivida> relatorio = CriarRelLivroDivida(livro);
    JanelasImpressao()->Visualizar(relatorio->Relatorio().PrepararPaginas());
}
