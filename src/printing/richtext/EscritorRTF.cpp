/*
 * Turns a rich document into RTF bytes in two passes. The first walks the five texts and gathers
 * fonts, colours and lists, because RTF refers to them by their place in a table. The second
 * writes those tables, the page, the margins and the body, going down from frame to table,
 * paragraph and fragment. Output goes through Literal, Controle and Texto, which share a flag that
 * says whether a control word still needs a blank after it. FAtual remembers the character format
 * last written and is reset where a text starts. EscaparRTF can also be used alone.
 */
#include "EscritorRTF.h"

#include "Win1252.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace {

// Windows-1252 bytes of the characters above ASCII.
const QHash<QChar, uchar> &ertf_BytesWin1252()
{
    // Built on the first call and then shared, since EscaparRTF asks for it each time it runs.
    static const QHash<QChar, uchar> tabela = [] {
        QHash<QChar, uchar> t;
        for (int i = 0x80; i < 256; ++i) {
            const QByteArray byte(1, char(i));
            const QString c = DeWin1252(byte);
            // A byte enters the table when it survives the round trip, so a byte with no character
            // of its own stays out. For example 0xE9 gives é and é gives 0xE9 back, so é maps to
            // 0xE9.
            if (c.size() == 1 && ParaWin1252(c) == byte && c.at(0) != QChar(0xFFFD))
                t.insert(c.at(0), uchar(i));
        }
        return t;
    }();
    return tabela;
}

// What the writer says of a character's format, to know when it changes.
struct ertf_Caractere
{
    QString Familia;
    // In half points, the unit of \fs: 24 is 12 pt.
    int MeiosPontos = 24;
    bool Negrito = false;
    bool Italico = false;
    bool Sublinhado = false;
    bool Riscado = false;
    // This colour and the next stay invalid when the format sets no brush, and then neither \cf
    // nor \highlight is written.
    QColor Cor;
    QColor Fundo;
    // A QTextCharFormat::VerticalAlignment as a number; FormatoCaractere writes a word for
    // superscript and subscript and nothing for the rest.
    int Vertical = 0;
    bool Protegido = false;

    // Compares field by field. A field added to this struct takes part by itself in deciding when
    // the format is written again.
    bool operator==(const ertf_Caractere &) const = default;
};

// Reduces a Qt format to what the writer can say in RTF. ColetarTabelas and the writing pass both
// call it, so the family and colours looked up later are the same values that were gathered.
ertf_Caractere ertf_DescreverCaractere(const QTextCharFormat &formato, const QFont &padrao)
{
    ertf_Caractere c;
    // What the format leaves unset comes from the document's default font, so an inherited font
    // and the same font set by hand compare equal.
    const QFont fonte = formato.font().resolve(padrao);
    c.Familia = fonte.family();
    // A font sized in pixels reports a point size of -1 and is taken as 12 pt. The half points are
    // rounded: 10.5 pt gives 21.
    c.MeiosPontos = qRound((fonte.pointSizeF() > 0 ? fonte.pointSizeF() : 12) * 2);
    // \b is on or off, so weights from DemiBold up become bold and lighter ones normal.
    c.Negrito = fonte.weight() >= QFont::DemiBold;
    c.Italico = fonte.italic();
    c.Sublinhado = fonte.underline();
    c.Riscado = fonte.strikeOut();
    // An unset brush still answers with a colour; without this test plain text would be written as
    // explicitly coloured.
    if (formato.foreground().style() != Qt::NoBrush)
        c.Cor = formato.foreground().color();
    if (formato.background().style() != Qt::NoBrush)
        c.Fundo = formato.background().color();
    c.Vertical = int(formato.verticalAlignment());
    c.Protegido = formato.property(PropriedadeProtegido).toBool();
    return c;
}

// Writes one document. It keeps a reference to it, so the document must outlive the writer, and
// FSaida grows from the first brace to the last without being cleared, so one object serves one
// Gravar.
class ertf_Escritor
{
public:
    explicit ertf_Escritor(const TDocumentoRico &documento) : FDocumento(documento) {}
    QByteArray Gravar();

private:
    void ColetarTabelas(const QTextDocument &documento);
    void Controle(const char *palavra, std::optional<int> valor = std::nullopt);
    void Literal(const QByteArray &bytes);
    void Texto(const QString &texto);
    void Quadro(const QTextDocument &documento, QTextFrame *quadro, bool emTabela);
    void Tabela(const QTextDocument &documento, QTextTable *tabela);
    void Paragrafo(const QTextDocument &documento, const QTextBlock &bloco, bool emTabela);
    void FormatoCaractere(const ertf_Caractere &c);
    void Fragmento(const QTextDocument &documento, const QTextFragment &fragmento);
    void Imagem(const QTextDocument &documento, const QTextImageFormat &formato);
    int IndiceCor(const QColor &cor) const;
    void TabelaListas();
    void Margem(const char *destino, const QTextDocument &documento);

    const TDocumentoRico &FDocumento;
    QByteArray FSaida;
    // True after a control word that nothing has delimited yet; Texto then decides whether a blank
    // is needed.
    bool FPrecisaEspaco = false;
    // A family's place here is its number in \f.
    QStringList FFontes;
    // A colour's place here plus one is its number in \cf and \highlight.
    QList<QColor> FCores;
    // Empty means that nothing is known of the format in force, so the next one is written in
    // full.
    std::optional<ertf_Caractere> FAtual;
    // The lists of the three texts in order; a list's \ls is its place + 1.
    QList<QTextList *> FListas;
};

// A list style's numbering in RTF (\levelnfc).
int ertf_FormatoNumeracao(QTextListFormat::Style estilo)
{
    // 23 is the bullet: disc, circle, square and styles with no number form here share it.
    switch (estilo) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

// The bytes go out as they are, so the caller passes valid RTF with its own delimiter. "{\\fldrslt
// " ends in a blank because the cleared flag keeps Texto from adding one.
void ertf_Escritor::Literal(const QByteArray &bytes)
{
    FSaida.append(bytes);
    FPrecisaEspaco = false;
}

// The blank is put off, because a following control word or brace delimits by itself: \b then \i
// gives "\b\i", while \b then the text "abc" gives "\b abc".
void ertf_Escritor::Controle(const char *palavra, std::optional<int> valor)
{
    FSaida.append('\\');
    FSaida.append(palavra);
    // Zero is a value like the others: "\f0" is written with its digit, and a missing value leaves
    // the bare word.
    if (valor)
        FSaida.append(QByteArray::number(*valor));
    FPrecisaEspaco = true;
}

void ertf_Escritor::Texto(const QString &texto)
{
    if (texto.isEmpty())
        return;
    // EscaparRTF answers in ASCII alone, so the conversion to Latin-1 loses nothing.
    const QByteArray escapado = EscaparRTF(texto).toLatin1();
    // A control word needs a blank before text that could continue it.
    if (FPrecisaEspaco && !escapado.startsWith('\\') && !escapado.startsWith('{') && !escapado.startsWith('}'))
        FSaida.append(' ');
    FSaida.append(escapado);
    // Every escape ends in a blank, a '?' or two hex digits: nothing to delimit.
    FPrecisaEspaco = false;
}

// Appends what is new in the order it is met. The place in each list becomes the number written in
// the text, so after this pass the lists must not be sorted or shortened.
void ertf_Escritor::ColetarTabelas(const QTextDocument &documento)
{
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat formato = it.fragment().charFormat();
            const ertf_Caractere c = ertf_DescreverCaractere(formato, documento.defaultFont());
            if (!FFontes.contains(c.Familia))
                FFontes.append(c.Familia);
            if (bloco.textList() && !FListas.contains(bloco.textList()))
                FListas.append(bloco.textList());
            for (const QColor &cor : {c.Cor, c.Fundo}) {
                if (cor.isValid() && !FCores.contains(cor))
                    FCores.append(cor);
            }
        }
    }
}

int ertf_Escritor::IndiceCor(const QColor &cor) const
{
    // Entry 0 of the colour table is the automatic colour, so the first gathered colour is 1. An
    // invalid colour, or one not in the table, gives 0.
    return cor.isValid() ? int(FCores.indexOf(cor)) + 1 : 0;
}

QByteArray ertf_Escritor::Gravar()
{
    // Goes in before the scan so that it becomes \f0, the font \deff0 names and the one
    // FormatoCaractere falls back on.
    FFontes.append(FDocumento.Corpo().defaultFont().family());
    // The five texts are scanned before the first byte goes out, because the tables stand ahead of
    // the text that uses their numbers.
    for (const QTextDocument *documento : {&FDocumento.Corpo(), &FDocumento.Cabecalho(), &FDocumento.Rodape(),
                                           &FDocumento.CabecalhoPrimeira(), &FDocumento.RodapePrimeira()})
        ColetarTabelas(*documento);

    Literal("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < FFontes.size(); ++i) {
        Literal("{");
        Controle("f", i);
        Controle("fnil");
        // The name passes through Texto, so a brace or an accent in it is escaped; the ';' ends
        // the entry.
        Texto(FFontes.at(i) + QLatin1Char(';'));
        Literal("}");
    }
    // The lone ';' is the empty entry 0. A first colour of pure red follows as
    // "\red255\green0\blue0;" and is number 1.
    Literal("}\n{\\colortbl;");
    for (const QColor &cor : FCores)
        Literal(QStringLiteral("\\red%1\\green%2\\blue%3;").arg(cor.red()).arg(cor.green()).arg(cor.blue()).toLatin1());
    Literal("}\n");
    TabelaListas();
    const TPaginaRica &pagina = FDocumento.Pagina;
    Controle("paperw", pagina.Largura);
    Controle("paperh", pagina.Altura);
    Controle("margl", pagina.MargemEsquerda);
    Controle("margr", pagina.MargemDireita);
    Controle("margt", pagina.MargemSuperior);
    Controle("margb", pagina.MargemInferior);
    Controle("headery", pagina.DistanciaCabecalho);
    Controle("footery", pagina.DistanciaRodape);
    // \titlepg is what gives the first page its own header and footer, so \headerf and \footerf
    // are written under the same condition.
    if (FDocumento.PrimeiraPaginaPropria)
        Controle("titlepg");
    Literal("\n");
    Margem("header", FDocumento.Cabecalho());
    Margem("footer", FDocumento.Rodape());
    if (FDocumento.PrimeiraPaginaPropria) {
        Margem("headerf", FDocumento.CabecalhoPrimeira());
        Margem("footerf", FDocumento.RodapePrimeira());
    }
    // The margins stood in groups of their own, and their formats ended with the closing brace.
    // The body therefore has to state its first format again.
    FAtual.reset();
    Quadro(FDocumento.Corpo(), FDocumento.Corpo().rootFrame(), false);
    Literal("}\n");
    return FSaida;
}

// Each list as a definition of nine levels of its one numbering (its
// indent picks the level its paragraphs name), and the override its \ls
// stands for. The level texts and indents are for other readers.
void ertf_Escritor::TabelaListas()
{
    if (FListas.isEmpty())
        return;
    Literal("{\\*\\listtable\n");
    for (int i = 0; i < FListas.size(); ++i) {
        const QTextListFormat formato = FListas.at(i)->format();
        // One number for the whole list: a QTextList has a single style, so the nine levels below
        // differ in indent and in the level their text names.
        const int numeracao = ertf_FormatoNumeracao(formato.style());
        Literal("{");
        Controle("list");
        Controle("listtemplateid", i + 1);
        for (int nivel = 0; nivel < 9; ++nivel) {
            Literal("{");
            Controle("listlevel");
            Controle("levelnfc", numeracao);
            Controle("levelnfcn", numeracao);
            Controle("leveljc", 0);
            Controle("levelfollow", 0);
            Controle("levelstartat", 1);
            // The first byte of \leveltext is its length: \'01 and a bullet, or \'02, the level's
            // placeholder and a dot. For nivel 2 that is "\'02\'02.", and \levelnumbers\'01 says
            // that the placeholder is the first character.
            if (numeracao == 23)
                Literal("{\\leveltext\\'01\\'95;}{\\levelnumbers;}");
            else
                Literal(QStringLiteral("{\\leveltext\\'02\\'%1.;}{\\levelnumbers\\'01;}")
                            .arg(nivel, 2, 16, QLatin1Char('0'))
                            .toLatin1());
            Controle("fi", -360);
            // The same sum as in Paragrafo, which counts levels from 1: nivel 1 here is indent 2
            // there, and both give 1440.
            Controle("li", 720 * (nivel + 1));
            Literal("}");
        }
        Literal("{\\listname ;}");
        // Stands after the levels, because LeitorRTF files the levels read so far when it meets
        // \listid.
        Controle("listid", i + 1);
        Literal("}\n");
    }
    Literal("}\n{\\*\\listoverridetable");
    // Here \listid comes before \ls for the same reason: the reader joins the two when it reaches
    // \ls.
    for (int i = 0; i < FListas.size(); ++i) {
        Literal("{");
        Controle("listoverride");
        Controle("listid", i + 1);
        Controle("listoverridecount", 0);
        Controle("ls", i + 1);
        Literal("}");
    }
    Literal("}\n");
}

// A header or footer, when it has anything.
void ertf_Escritor::Margem(const char *destino, const QTextDocument &documento)
{
    if (documento.isEmpty())
        return;
    Literal("{");
    Controle(destino);
    Literal(" ");
    // The group begins with a format this writer has not stated, so the first fragment must write
    // its own.
    FAtual.reset();
    Quadro(documento, documento.rootFrame(), false);
    Literal("}\n");
}

// The blocks and tables of a frame in order; a paragraph followed by
// anything ends with \par.
void ertf_Escritor::Quadro(const QTextDocument &documento, QTextFrame *quadro, bool emTabela)
{
    for (auto it = quadro->begin(); !it.atEnd(); ++it) {
        // A copy that looks one step ahead: the last paragraph of a frame gets no \par, which
        // would otherwise open one more paragraph.
        auto proximo = it;
        ++proximo;
        // Asked first because a QTextTable is also a QTextFrame; the branch below would write its
        // cells as loose paragraphs.
        if (auto *tabela = qobject_cast<QTextTable *>(it.currentFrame())) {
            Tabela(documento, tabela);
        } else if (it.currentFrame()) {
            Quadro(documento, it.currentFrame(), emTabela);
        } else {
            Paragrafo(documento, it.currentBlock(), emTabela);
            if (!proximo.atEnd()) {
                Controle("par");
                Literal("\n");
            }
        }
    }
}

void ertf_Escritor::Tabela(const QTextDocument &documento, QTextTable *tabela)
{
    const QTextTableFormat formato = tabela->format();
    const QList<QTextLength> larguras = formato.columnWidthConstraints();
    const TPaginaRica &pagina = FDocumento.Pagina;
    // The space between the margins, shared out among the columns that have no fixed width.
    const int larguraTexto = pagina.Largura - pagina.MargemEsquerda - pagina.MargemDireita;
    for (int linha = 0; linha < tabela->rows(); ++linha) {
        // RTF has no table as such, just rows, so the definition of the cells is repeated for each
        // one.
        Controle("trowd");
        Controle("trgaph", 60);
        int borda = 0;
        for (int coluna = 0; coluna < tabela->columns(); ++coluna) {
            const bool fixa = coluna < larguras.size() && larguras.at(coluna).type() == QTextLength::FixedLength;
            // \cellx takes the cell's right edge, not its width, so the widths are added up. With
            // 9000 twips of text width and three free columns the edges are 3000, 6000 and 9000.
            borda += fixa ? PixelsParaTwips(larguras.at(coluna).rawValue()) : larguraTexto / tabela->columns();
            for (const char *lado : {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"}) {
                Controle(lado);
                Controle("brdrs");
            }
            Controle("cellx", borda);
        }
        Literal("\n");
        for (int coluna = 0; coluna < tabela->columns(); ++coluna) {
            const QTextTableCell celula = tabela->cellAt(linha, coluna);
            // cellAt answers with the merged cell itself, whose row and column are those of its
            // first corner. A difference means that this place is covered.
            if (celula.row() != linha || celula.column() != coluna) {
                // covered by a merged cell: an empty cell keeps the columns
                Controle("pard");
                Controle("intbl");
                Controle("cell");
                continue;
            }
            for (auto it = celula.begin(); !it.atEnd(); ++it) {
                auto proximo = it;
                ++proximo;
                if (it.currentFrame())
                    continue;   // tables inside cells are not kept
                Paragrafo(documento, it.currentBlock(), true);
                // \par stands between paragraphs of the cell; the last one is ended by \cell.
                if (!proximo.atEnd())
                    Controle("par");
            }
            Controle("cell");
            Literal("\n");
        }
        Controle("row");
        Literal("\n");
    }
}

void ertf_Escritor::Paragrafo(const QTextDocument &documento, const QTextBlock &bloco, bool emTabela)
{
    const QTextBlockFormat formato = bloco.blockFormat();
    // Goes out before \pard and the text, so the break falls ahead of this paragraph. LeitorRTF
    // holds a \page until the next paragraph begins.
    if (formato.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        Controle("page");
    // \pard returns the paragraph to its defaults, so what follows names just the differences;
    // left alignment and zero margins are not written.
    Controle("pard");
    if (emTabela)
        Controle("intbl");
    const Qt::Alignment alinhamento = formato.alignment() & Qt::AlignHorizontal_Mask;
    if (alinhamento & Qt::AlignHCenter)
        Controle("qc");
    else if (alinhamento & Qt::AlignJustify)
        Controle("qj");
    else if (alinhamento & (Qt::AlignRight | Qt::AlignTrailing) && !(alinhamento & Qt::AlignLeft))
        Controle("qr");
    // A list's item is placed by its list's indent, which its level says.
    QTextList *lista = bloco.textList();
    const int nivel = lista ? std::clamp(lista->format().indent(), 1, 9) : 0;
    // Hanging indent: the marker stands 360 twips left of the text. Indent 2 gives \li1440, as
    // level 1 of the list table says. The block's own left margin and text indent are passed over.
    if (lista) {
        Controle("fi", -360);
        Controle("li", 720 * nivel);
    } else if (formato.leftMargin() != 0) {
        Controle("li", PixelsParaTwips(formato.leftMargin()));
    }
    if (formato.rightMargin() != 0)
        Controle("ri", PixelsParaTwips(formato.rightMargin()));
    if (!lista && formato.textIndent() != 0)
        Controle("fi", PixelsParaTwips(formato.textIndent()));
    if (formato.topMargin() != 0)
        Controle("sb", PixelsParaTwips(formato.topMargin()));
    if (formato.bottomMargin() != 0)
        Controle("sa", PixelsParaTwips(formato.bottomMargin()));
    // The kind goes before its \tx and holds for that one stop. A left tab has no word.
    for (const QTextOption::Tab &tab : formato.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            Controle("tqr");
        else if (tab.type == QTextOption::CenterTab)
            Controle("tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            Controle("tqdec");
        Controle("tx", PixelsParaTwips(tab.position));
    }
    if (lista) {
        // \ls counts from 1 and \ilvl from 0, so indent 2 in the first list gives \ls1\ilvl1.
        Controle("ls", int(FListas.indexOf(lista)) + 1);
        Controle("ilvl", nivel - 1);
        // The item's number or bullet as text, for readers without lists.
        const bool marca = ertf_FormatoNumeracao(lista->format().style()) == 23;
        Literal("{\\listtext\\pard\\plain ");
        // itemText gives the number as Qt shows it, such as "3.". LeitorRTF skips \listtext, since
        // its QTextList does the counting.
        Texto((marca ? QString(QChar(0x2022)) : lista->itemText(bloco)) + QLatin1Char('\t'));
        Literal("}");
        // The marker was written under \plain, so the item's text states its format in full.
        FAtual.reset();
    }
    // \pard keeps the character format; a paragraph with no text still
    // says its font, so an empty line keeps its height.
    if (bloco.begin().atEnd())
        FormatoCaractere(ertf_DescreverCaractere(bloco.charFormat(), documento.defaultFont()));
    for (auto it = bloco.begin(); !it.atEnd(); ++it)
        Fragmento(documento, it.fragment());
}

void ertf_Escritor::FormatoCaractere(const ertf_Caractere &c)
{
    // Equal formats write nothing, so neighbouring fragments that differ in a property not
    // described here still run on without a control word between them.
    if (FAtual && *FAtual == c)
        return;
    FAtual = c;
    // \plain switches the previous format off, so attributes are switched on and not off: bold 12
    // pt in the first font is "\plain\f0\fs24\b".
    Controle("plain");
    // indexOf answers -1 for a family outside the table; it is then written as font 0.
    Controle("f", int(std::max<qsizetype>(0, FFontes.indexOf(c.Familia))));
    Controle("fs", c.MeiosPontos);
    if (c.Negrito)
        Controle("b");
    if (c.Italico)
        Controle("i");
    if (c.Sublinhado)
        Controle("ul");
    if (c.Riscado)
        Controle("strike");
    if (c.Cor.isValid())
        Controle("cf", IndiceCor(c.Cor));
    if (c.Fundo.isValid())
        Controle("highlight", IndiceCor(c.Fundo));
    if (c.Vertical == QTextCharFormat::AlignSuperScript)
        Controle("super");
    else if (c.Vertical == QTextCharFormat::AlignSubScript)
        Controle("sub");
    if (c.Protegido)
        Controle("protect");
}

void ertf_Escritor::Fragmento(const QTextDocument &documento, const QTextFragment &fragmento)
{
    const QTextCharFormat formato = fragmento.charFormat();
    // Written before the groups below open, so that it holds inside them and still holds after
    // they close, as FAtual assumes.
    FormatoCaractere(ertf_DescreverCaractere(formato, documento.defaultFont()));
    // Start and end stand together ahead of the text, marking a point and not a stretch. LeitorRTF
    // gives the name to the next text it writes.
    for (const QString &marcador : formato.anchorNames()) {
        Literal("{\\*\\bkmkstart ");
        Texto(marcador);
        Literal("}{\\*\\bkmkend ");
        Texto(marcador);
        Literal("}");
    }
    if (formato.isImageFormat()) {
        // Neighbouring pictures of equal format share a fragment, with one character for each
        // picture.
        for (int i = 0; i < fragmento.length(); ++i)
            Imagem(documento, formato.toImageFormat());
        return;
    }
    const auto campo = TCampoPagina(formato.property(PropriedadeCampoPagina).toInt());
    QString instrucao;
    switch (campo) {
    case TCampoPagina::Pagina:
        instrucao = QStringLiteral("PAGE");
        break;
    case TCampoPagina::TotalPaginas:
        instrucao = QStringLiteral("NUMPAGES");
        break;
    case TCampoPagina::ProximaPagina:
        instrucao = QStringLiteral("NEXTPAGE");
        break;
    case TCampoPagina::PaginaAnterior:
        instrucao = QStringLiteral("PREVPAGE");
        break;
    case TCampoPagina::Nenhum:
        break;
    }
    // A page field wins over a link when the text carries both.
    if (instrucao.isEmpty() && formato.isAnchor() && !formato.anchorHref().isEmpty()) {
        QString endereco = formato.anchorHref();
        // The address stands between quotes in the instruction, and a quote of its own would end
        // it early.
        endereco.replace(QLatin1Char('"'), QLatin1String("%22"));
        // "#cap1" becomes HYPERLINK \l "cap1", with \l marking a place inside the document; other
        // addresses go whole between the quotes. Texto then doubles the backslash.
        instrucao = endereco.startsWith(QLatin1Char('#')) ? QStringLiteral("HYPERLINK \\l \"%1\"").arg(endereco.mid(1))
                                                          : QStringLiteral("HYPERLINK \"%1\"").arg(endereco);
    }
    if (instrucao.isEmpty()) {
        Texto(fragmento.text());
        return;
    }
    Literal("{\\field{\\*\\fldinst ");
    Texto(instrucao);
    Literal("}{\\fldrslt ");
    // The text shown is kept as the field's result, for display until the field is worked out
    // again.
    Texto(fragmento.text());
    Literal("}}");
}

void ertf_Escritor::Imagem(const QTextDocument &documento, const QTextImageFormat &formato)
{
    const QVariant recurso = documento.resource(QTextDocument::ImageResource, QUrl(formato.name()));
    QImage imagem = recurso.value<QImage>();
    // The resource may be a decoded image or the bytes of an image file. When neither gives a
    // picture, nothing is written.
    if (imagem.isNull() && recurso.canConvert<QByteArray>())
        imagem = QImage::fromData(recurso.toByteArray());
    if (imagem.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    // A format with no size of its own answers 0, and the picture's natural size is used.
    const double largura = formato.width() > 0 ? formato.width() : imagem.width();
    const double altura = formato.height() > 0 ? formato.height() : imagem.height();
    Literal("{\\pict");
    Controle("pngblip");
    Controle("picw", imagem.width());
    Controle("pich", imagem.height());
    Controle("picwgoal", PixelsParaTwips(largura));
    Controle("pichgoal", PixelsParaTwips(altura));
    Literal("\n");
    const QByteArray hex = png.toHex();
    // Lines of 128 digits, 64 bytes each. The breaks are harmless because line ends are not data
    // among the digits.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        FSaida.append(hex.mid(i, 128));
        FSaida.append('\n');
    }
    Literal("}");
}

} // namespace

QByteArray TEscritorRTF::Gravar(const TDocumentoRico &documento)
{
    ertf_Escritor escritor(documento);
    return escritor.Gravar();
}

// The order of the tests matters: tab, line break and the no-break space have words of their own
// and must be caught before the branches that drop control characters or look up the byte.
QString EscaparRTF(const QString &texto)
{
    QString saida;
    saida.reserve(texto.size() + 16);
    const QHash<QChar, uchar> &win1252 = ertf_BytesWin1252();
    for (const QChar c : texto) {
        const ushort codigo = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            saida.append(QLatin1Char('\\'));
            saida.append(c);
        } else if (c == QLatin1Char('\t')) {
            saida.append(QLatin1String("\\tab "));
        } else if (c == QChar::LineSeparator || c == QLatin1Char('\n')) {
            // The blank ends the control word and is eaten by the reader, so it adds no space to
            // the text.
            saida.append(QLatin1String("\\line "));
        } else if (c == QChar(0x00A0)) {
            saida.append(QLatin1String("\\~"));
        } else if (codigo < 0x20 || c == QChar::ObjectReplacementCharacter || c == QChar::ParagraphSeparator) {
            // Dropped: paragraphs and pictures are written by their own control words, and other
            // control characters have no place in the text.
            continue;
        } else if (codigo < 0x80) {
            saida.append(c);
        } else if (win1252.contains(c)) {
            // Two digits with a leading zero if needed: é gives \'e9.
            saida.append(QStringLiteral("\\'%1").arg(win1252.value(c), 2, 16, QLatin1Char('0')));
        } else {
            saida.append(QStringLiteral("\\u%1?").arg(int(qint16(codigo))));
        }
    }
    return saida;
}
