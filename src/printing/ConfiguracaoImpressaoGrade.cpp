/*
 * Stores the print choices of all grids as rows of one XML file and brings them back into the
 * print window's options. Each action reads the whole file into a list, picks or builds one row
 * and, when it changes something, writes the whole list back, so the rows of other grids travel
 * along with it. Rows belong to a grid by their Grid text, while positions are always those of the
 * full list. Column choices are packed into a single text by TextoColunas and unpacked by
 * AplicarTextoColunas.
 */
#include "ConfiguracaoImpressaoGrade.h"

#include "Dialogos.h"
#include "Info.h"
#include "TextoFonte.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

const QString cimp_NomeArquivo = QStringLiteral("PrintGrid.xml");
// Lengths in characters. They are declared as WIDTH in the metadata and also applied when the
// texts are made, so the two uses must stay equal.
constexpr int cimp_TamanhoTexto = 255;
constexpr int cimp_TamanhoColunas = 10000;
const QString cimp_Marcado = QStringLiteral("-1");
const QString cimp_Desmarcado = QStringLiteral("0");

// Describes one FIELD of the METADATA block. Names must match the attributes that
// cimp_EscreverLinha writes and cimp_LerLinha reads, since nothing ties the three together.
// Reading takes only the ROW elements and does not consult this description.
struct cimp_Campo
{
    const char *Nome;
    const char *Tipo;
    int Largura;   // text fields only
};

// The fields of the file, in their order.
const QList<cimp_Campo> &cimp_Campos()
{
    static const QList<cimp_Campo> campos = {
        {"ID", "i4", 0},
        {"GRID", "string", cimp_TamanhoTexto},
        {"NOME", "string", cimp_TamanhoTexto},
        {"COLUNAS", "string", cimp_TamanhoColunas},
        {"EXPANDIR", "boolean", 0},
        {"AJUSTELINHA", "boolean", 0},
        {"LARGURA", "i2", 0},
        {"FONTE", "string", cimp_TamanhoTexto},
        {"ORIENTACAO", "i2", 0},
    };
    return campos;
}

QString cimp_Booleano(bool valor)
{
    return valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Accepts TRUE and FALSE in either case, and also 1 and 0. A missing attribute arrives here as an
// empty text and gives the default.
bool cimp_LerBooleano(const QString &texto, bool padrao)
{
    if (texto.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || texto == QLatin1String("1"))
        return true;
    if (texto.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 || texto == QLatin1String("0"))
        return false;
    return padrao;
}

[[noreturn]] void cimp_ArquivoDanificado(const QString &arquivo, const QString &motivo)
{
    throw EConfiguracaoImpressao(
        QStringLiteral("O arquivo de configurações de impressão \"%1\" não pôde ser lido: %2.").arg(arquivo, motivo));
}

// Never refuses a row: each missing or unusable value falls back to a default, so that one odd
// attribute does not make the whole file unreadable.
TConfiguracaoImpressao cimp_LerLinha(const QXmlStreamAttributes &a)
{
    TConfiguracaoImpressao c;
    c.ID = a.value(QLatin1String("ID")).toInt();
    c.Grid = a.value(QLatin1String("GRID")).toString();
    c.Nome = a.value(QLatin1String("NOME")).toString();
    c.Colunas = a.value(QLatin1String("COLUNAS")).toString();
    c.Expandir = cimp_LerBooleano(a.value(QLatin1String("EXPANDIR")).toString(), true);
    c.AjusteLinha = cimp_LerBooleano(a.value(QLatin1String("AJUSTELINHA")).toString(), true);
    bool ok = false;
    const int largura = a.value(QLatin1String("LARGURA")).toInt(&ok);
    // A missing or non-numeric width, or one outside 0 to 2, becomes 2. Carregar depends on this
    // range when it casts the number to TLarguraColunas.
    c.Largura = ok && largura >= 0 && largura <= 2 ? largura : 2;
    c.Fonte = a.value(QLatin1String("FONTE")).toString();
    c.Orientacao = a.value(QLatin1String("ORIENTACAO")).toInt() == 1 ? 1 : 0;
    return c;
}

void cimp_EscreverMetadados(QXmlStreamWriter &xml)
{
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const cimp_Campo &campo : cimp_Campos()) {
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), QString::fromLatin1(campo.Nome));
        xml.writeAttribute(QStringLiteral("fieldtype"), QString::fromLatin1(campo.Tipo));
        if (campo.Largura > 0)
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(campo.Largura));
    }
    xml.writeEndElement();   // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement();   // METADATA
}

// GRID, NOME and FONTE are cut to their declared width. COLUNAS is written whole because
// TextoColunas already stops at its limit between entries, where a cut here could split one.
void cimp_EscreverLinha(QXmlStreamWriter &xml, const TConfiguracaoImpressao &c)
{
    xml.writeEmptyElement(QStringLiteral("ROW"));
    xml.writeAttribute(QStringLiteral("ID"), QString::number(c.ID));
    xml.writeAttribute(QStringLiteral("GRID"), c.Grid.left(cimp_TamanhoTexto));
    xml.writeAttribute(QStringLiteral("NOME"), c.Nome.left(cimp_TamanhoTexto));
    xml.writeAttribute(QStringLiteral("COLUNAS"), c.Colunas);
    xml.writeAttribute(QStringLiteral("EXPANDIR"), cimp_Booleano(c.Expandir));
    xml.writeAttribute(QStringLiteral("AJUSTELINHA"), cimp_Booleano(c.AjusteLinha));
    xml.writeAttribute(QStringLiteral("LARGURA"), QString::number(c.Largura));
    xml.writeAttribute(QStringLiteral("FONTE"), c.Fonte.left(cimp_TamanhoTexto));
    xml.writeAttribute(QStringLiteral("ORIENTACAO"), QString::number(c.Orientacao));
}

// Works on a copy, as replace changes the string it is called on.
QString cimp_TextoItem(const QString &texto)
{
    return QString(texto).replace(u' ', QStringLiteral("##"));
}

} // namespace

// Stops at the first entry that would pass the limit and drops the later ones too, even if a
// shorter one would still fit. The comma counts towards the size, so the text always ends with a
// complete entry.
QString TextoColunas(const QList<TItemColuna> &itens)
{
    QString texto;
    for (const TItemColuna &item : itens) {
        const QString entrada =
            cimp_TextoItem(item.Texto) + u'=' + (item.Marcado ? cimp_Marcado : cimp_Desmarcado);
        const QString proximo = texto.isEmpty() ? entrada : texto + u',' + entrada;
        if (proximo.size() > cimp_TamanhoColunas)
            break;
        texto = proximo;
    }
    return texto;
}

// Entries are matched by title and not by position, so a saved text still applies after columns
// are moved, added or removed. With "Data##Base=0", the item "Data Base" is unchecked and an item
// not named in the text keeps its state.
void AplicarTextoColunas(const QString &texto, QList<TItemColuna> &itens)
{
    for (const QString &entrada : texto.split(u',', Qt::SkipEmptyParts)) {
        // The last "=" is the separator, so a title may contain one: "A=B=-1" gives the title
        // "A=B" and the state "-1".
        const qsizetype igual = entrada.lastIndexOf(u'=');
        if (igual < 0)
            continue;
        const QString estado = entrada.mid(igual + 1);
        if (estado != cimp_Marcado && estado != cimp_Desmarcado)
            continue;
        const QString nome = entrada.left(igual).replace(QStringLiteral("##"), QStringLiteral(" "));
        // No break after a match: columns that share a title all receive the state.
        for (TItemColuna &item : itens) {
            if (item.Texto == nome)
                item.Marcado = estado == cimp_Marcado;
        }
    }
}

QString ArquivoConfiguracoesImpressao()
{
    const QString pasta = Info.CaminhoModulo.isEmpty() ? Info.Caminho : Info.CaminhoModulo;
    return QDir(pasta).filePath(cimp_NomeArquivo);
}

// A missing file is the normal state before the first save and gives an empty list, while a file
// that exists but does not open is an error. Treating the second as empty would let the next save
// replace everybody's configurations.
QList<TConfiguracaoImpressao> LerConfiguracoesImpressao(const QString &arquivo)
{
    QList<TConfiguracaoImpressao> configuracoes;
    QFile f(arquivo);
    if (!f.exists())
        return configuracoes;
    if (!f.open(QIODevice::ReadOnly))
        cimp_ArquivoDanificado(arquivo, f.errorString());

    QXmlStreamReader xml(&f);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("DATAPACKET"))
        cimp_ArquivoDanificado(arquivo, xml.hasError() ? xml.errorString()
                                                       : QStringLiteral("não é uma lista de configurações"));
    // Visits every element below the root, so METADATA is passed over and rows are found without
    // following the nesting.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("ROW"))
            configuracoes.append(cimp_LerLinha(xml.attributes()));
    }
    // The loop also ends on a syntax error, with the rows read so far in the list. Without this
    // check a truncated file would look like a shorter one, and the next save would make the loss
    // permanent.
    if (xml.hasError())
        cimp_ArquivoDanificado(arquivo, QStringLiteral("%1 (linha %2)").arg(xml.errorString()).arg(xml.lineNumber()));
    return configuracoes;
}

// The document is built in memory first, so the file is touched only once the XML is complete.
void GravarConfiguracoesImpressao(const QString &arquivo, const QList<TConfiguracaoImpressao> &configuracoes)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    cimp_EscreverMetadados(xml);
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const TConfiguracaoImpressao &c : configuracoes)
        cimp_EscreverLinha(xml, c);
    xml.writeEndElement();   // ROWDATA
    xml.writeEndElement();   // DATAPACKET
    xml.writeEndDocument();

    // QSaveFile writes to a temporary file and replaces the target in commit. If the opening or
    // the write fails, commit is not reached and the old file remains.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EConfiguracaoImpressao(
            QStringLiteral("Não foi possível gravar o arquivo de configurações de impressão \"%1\": %2.")
                .arg(arquivo, f.errorString()));
}

// The identity is cut exactly as cimp_EscreverLinha cuts GRID. Otherwise a longer one would never
// equal its own saved rows.
TConfiguracoesImpressaoGrade::TConfiguracoesImpressaoGrade(const QString &grade, const QString &arquivo)
    : FGrade(grade.left(cimp_TamanhoTexto)), FArquivo(arquivo)
{
}

QList<TConfiguracaoImpressao> TConfiguracoesImpressaoGrade::DaGrade() const
{
    QList<TConfiguracaoImpressao> daGrade;
    for (const TConfiguracaoImpressao &c : LerConfiguracoesImpressao(FArquivo)) {
        if (c.Grid == FGrade)
            daGrade.append(c);
    }
    return daGrade;
}

// The clerk sees only this grid's rows, so indices translates the position in that list to the
// position in todas. With rows of grids A, B, A and FGrade equal to A, indices is 0, 2 and picking
// the second item returns 2.
int TConfiguracoesImpressaoGrade::Escolher(const QList<TConfiguracaoImpressao> &todas, const QString &titulo) const
{
    QList<int> indices;
    QStringList itens;
    for (qsizetype i = 0; i < todas.size(); ++i) {
        if (todas.at(i).Grid != FGrade)
            continue;
        indices.append(int(i));
        itens.append(QStringLiteral("%1 - %2").arg(todas.at(i).ID).arg(todas.at(i).Nome));
    }
    if (itens.isEmpty())
        return -1;
    const int escolhido = Dialogos().Escolher(titulo, QStringLiteral("Configuração"), itens);
    return escolhido >= 0 && escolhido < indices.size() ? indices.at(escolhido) : -1;
}

// Turns the window's choices into a row of this grid. The number and the name come from the
// caller, because a new row and an overwritten one obtain them differently.
TConfiguracaoImpressao TConfiguracoesImpressaoGrade::Registro(const TOpcoesImpressaoGrade &opcoes, int id,
                                                              const QString &nome) const
{
    TConfiguracaoImpressao c;
    c.ID = id;
    c.Grid = FGrade;
    c.Nome = nome;
    c.Colunas = TextoColunas(opcoes.Colunas);
    c.Expandir = opcoes.ExpandirGrade;
    c.AjusteLinha = opcoes.AjustarLinhas;
    c.Largura = int(opcoes.Largura);
    c.Fonte = FontToStr(opcoes.Fonte, opcoes.CorFonte);
    c.Orientacao = opcoes.Paisagem ? 1 : 0;
    return c;
}

// The file is read before the name is asked, so a damaged file is reported before the clerk types
// anything.
bool TConfiguracoesImpressaoGrade::Salvar(const TOpcoesImpressaoGrade &opcoes)
{
    QList<TConfiguracaoImpressao> todas = LerConfiguracoesImpressao(FArquivo);
    QString nome;
    if (!Dialogos().EntrarTexto(QStringLiteral("Nome"), QStringLiteral("Insira um nome para a configuração"), nome))
        return false;
    // The next number after the highest of the file, so that numbers stay
    // unique across grids whatever was deleted before.
    int maior = 0;
    for (const TConfiguracaoImpressao &c : todas)
        maior = std::max(maior, c.ID);
    todas.append(Registro(opcoes, maior + 1, nome));
    GravarConfiguracoesImpressao(FArquivo, todas);
    return true;
}

bool TConfiguracoesImpressaoGrade::SalvarComo(const TOpcoesImpressaoGrade &opcoes)
{
    QList<TConfiguracaoImpressao> todas = LerConfiguracoesImpressao(FArquivo);
    // Checked before Escolher because that method returns -1 both for an empty list and for a
    // cancel, and only the first may lead to a new configuration.
    const bool temDaGrade = std::any_of(todas.cbegin(), todas.cend(),
                                        [this](const TConfiguracaoImpressao &c) { return c.Grid == FGrade; });
    if (!temDaGrade)
        return Salvar(opcoes);

    const int indice = Escolher(todas, QStringLiteral("Selecionar configuração"));
    if (indice < 0)
        return false;
    // The dialog starts from the current name, so accepting it unchanged keeps it.
    QString nome = todas.at(indice).Nome;
    if (!Dialogos().EntrarTexto(QStringLiteral("Nome"), QStringLiteral("Insira um nome para a configuração"), nome))
        return false;
    // The row keeps its number and its place in the file; everything else comes from the choices.
    todas[indice] = Registro(opcoes, todas.at(indice).ID, nome);
    GravarConfiguracoesImpressao(FArquivo, todas);
    return true;
}

bool TConfiguracoesImpressaoGrade::Apagar()
{
    QList<TConfiguracaoImpressao> todas = LerConfiguracoesImpressao(FArquivo);
    const int indice = Escolher(todas, QStringLiteral("Apagar configuração"));
    if (indice < 0)
        return false;
    todas.removeAt(indice);
    // Numbers follow the positions after the removal: deleting the second of 1, 2, 3 leaves 1, 2.
    // Rows of other grids may change number too, so an ID must not be kept as a lasting reference.
    for (qsizetype i = 0; i < todas.size(); ++i)
        todas[i].ID = int(i) + 1;
    GravarConfiguracoesImpressao(FArquivo, todas);
    return true;
}

// Reads everything and lets the clerk pick before the first change to opcoes, so a cancel or a
// reading error leaves the choices as they were.
bool TConfiguracoesImpressaoGrade::Carregar(TOpcoesImpressaoGrade &opcoes) const
{
    const QList<TConfiguracaoImpressao> todas = LerConfiguracoesImpressao(FArquivo);
    const int indice = Escolher(todas, QStringLiteral("Selecionar configuração"));
    if (indice < 0)
        return false;
    const TConfiguracaoImpressao &c = todas.at(indice);
    AplicarTextoColunas(c.Colunas, opcoes.Colunas);
    opcoes.ExpandirGrade = c.Expandir;
    opcoes.AjustarLinhas = c.AjusteLinha;
    opcoes.Largura = TLarguraColunas(c.Largura);
    // A row without a font keeps the font and colour already chosen.
    if (!c.Fonte.isEmpty())
        opcoes.Fonte = StrToFont(c.Fonte, opcoes.Fonte, &opcoes.CorFonte);
    opcoes.Paisagem = c.Orientacao == 1;
    return true;
}
