/*
 * Turns the contents of a grid into the bytes of a file and writes it, with the format chosen by
 * the file's extension. DadosDoModelo copies the model into a TDadosGrade, which holds each cell
 * both as the text shown and as the raw value, and the Conteudo functions work from that copy
 * without touching the model. The csv, txt, rtf and html writers use the shown texts; the XML
 * spreadsheet types its numbers and dates from the raw values. Number patterns are read through
 * LerFormatoNumero, which keeps the results per thread. ExportarDadosGrade joins the last steps:
 * choose the format, build the content in memory, then write it.
 */
#include "ExportaGrade.h"

#include "ConjuntoDados.h"
#include "FuncoesArquivos.h"
#include "FuncoesMatematicas.h"
#include "PlanilhaXLSX.h"
#include "Win1252.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace {

// Extensao has no dot and is plain ASCII; Descricao holds accented letters and must be read as
// UTF-8.
struct expg_TipoArquivo
{
    const char *Extensao;
    const char *Descricao;
};

// The dialog's filter, in order, for each kind of grid.
const QList<expg_TipoArquivo> &expg_TiposAntiga()
{
    // The order matters: IndiceFiltroExportacao answers with a position in this list, and the
    // filter texts are built in the same order.
    static const QList<expg_TipoArquivo> tipos = {
        {"xls", "Arquivos do Excel"},
        {"rtf", "Arquivos RichText"},
        {"html", "Arquivos HTML"},
        {"txt", "Arquivo Texto"},
        {"csv", "Arquivo CSV"},
    };
    return tipos;
}

const QList<expg_TipoArquivo> &expg_TiposNova()
{
    static const QList<expg_TipoArquivo> tipos = {
        {"xls", "Arquivos do Excel (até 65635 linhas)"},
        {"xlsx", "Arquivos do Excel (até 1048576 linhas)"},
        {"rtf", "Arquivos RichText"},
        {"html", "Arquivos HTML"},
        {"txt", "Arquivo Texto"},
        {"csv", "Arquivo CSV"},
    };
    return tipos;
}

// The old grid's list has no xlsx, in step with FormatoPorExtensao, which accepts that extension
// for the new grid alone.
const QList<expg_TipoArquivo> &expg_Tipos(TTipoGrade tipo)
{
    return tipo == TTipoGrade::Antiga ? expg_TiposAntiga() : expg_TiposNova();
}

// Characters XML 1.0 cannot hold (control characters other than tab and
// line breaks) are dropped, so that a stray byte in a record cannot make the
// whole file unreadable.
QString expg_TextoXML(const QString &texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            continue;
        // These two code points lie outside the XML character range as well.
        if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            continue;
        resultado.append(c);
    }
    return resultado;
}

// One field of a csv line: quoted (quotes doubled) when it holds the
// separator, a quote or a line break.
QString expg_CampoCSV(const QString &texto, QChar separador)
{
    // Quoting depends on the separator in use: "1.058,30" is quoted in a file separated by commas
    // and left bare in one separated by semicolons.
    const bool aspas = texto.contains(separador) || texto.contains(u'"') || texto.contains(u'\n')
                       || texto.contains(u'\r');
    if (!aspas)
        return texto;
    QString dobrado = texto;
    dobrado.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + dobrado + u'"';
}

// A field of a tab-separated line: tabs and line breaks inside it would
// split it, so they become blanks.
QString expg_CampoTabulado(const QString &texto)
{
    QString resultado = texto;
    for (QChar &c : resultado) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return resultado;
}

// The titles become row 0; ConteudoRTF relies on that to print them bold.
QList<QStringList> expg_TodasAsLinhas(const TDadosGrade &dados)
{
    QList<QStringList> linhas;
    linhas.reserve(dados.Linhas.size() + 1);
    linhas.append(dados.Titulos);
    linhas.append(dados.Linhas);
    return linhas;
}

// RTF text: the three control characters escaped, Windows-1252 letters as
// "\'hh" and any other character as "\uN?".
QByteArray expg_TextoRTF(const QString &texto)
{
    QByteArray resultado;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // The escape test must come before the plain ASCII branch, which would otherwise let these
        // three through and break the group structure of the file.
        if (u == u'\\' || u == u'{' || u == u'}') {
            resultado += '\\';
            resultado += char(u);
        } else if (u >= 0x20 && u < 0x80) {
            resultado += char(u);
        } else if (u < 0x20) {
            resultado += ' ';
        } else if (CabeEmWin1252(QString(c))) {
            // For example "é" is byte E9 in Windows-1252 and is written as \'e9.
            resultado += "\\'" + ParaWin1252(QString(c)).toHex();
        } else {
            resultado += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return resultado;
}


// The decimals a number shows without a display format: up to 15
// significant digits, what a double holds without the noise of binary
// fractions (10987.050000000001 shows as 10.987,05).
int expg_DecimaisSemFormato(double numero)
{
    const double absoluto = std::fabs(numero);
    // 10987.05 has a base-10 logarithm of about 4.04, so 5 integer digits and 10 decimals. Numbers
    // below 1 count one integer digit, and so do infinities and NaN, whose logarithm could not be
    // converted to int.
    const int inteiros = absoluto >= 1 && std::isfinite(absoluto) ? int(std::floor(std::log10(absoluto))) + 1 : 1;
    return std::clamp(15 - inteiros, 0, 15);
}

// A number in the Brazilian form with between minimo and maximo decimals
// (trailing zeros beyond the minimum dropped), grouped by thousands or not.
// The digits are those of the number rounded by RoundDec, not of its binary
// value.
QString expg_Numero(double numero, int minimo, int maximo, bool agrupar)
{
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    if (!agrupar)
        brasil.setNumberOptions(QLocale::OmitGroupSeparator);
    QString texto = brasil.toString(RoundDec(numero, maximo), 'f', maximo);
    int decimais = maximo;
    // With 2 to 11 decimals, 1058.3 is first written "1.058,30000000000" and then cut back to
    // "1.058,30". The loop stops at the minimum, so it cannot reach the zeros of the integer part.
    while (decimais > minimo && texto.endsWith(u'0')) {
        texto.chop(1);
        --decimais;
    }
    // When all decimals were dropped the decimal comma is left at the end: "5," becomes "5".
    if (decimais == 0 && maximo > 0 && texto.endsWith(brasil.decimalPoint()))
        texto.chop(brasil.decimalPoint().size());
    return texto;
}

// A fraction without a display format is nearly always an amount: it shows
// two decimals at least ("1.058,30"), more only when it has them (a rate of
// 1,2345 keeps its digits).
QString expg_NumeroSemFormato(double numero)
{
    const int maximo = expg_DecimaisSemFormato(numero);
    // The minimum is lowered along with the maximum: a number of 14 integer digits has room for
    // one decimal only, and asking for two would put the minimum above the maximum.
    return expg_Numero(numero, std::min(2, maximo), maximo, true);
}

// A date-time whose time is midnight is a date held in a timestamp column
// (a dialect 1 database has no date type): it shows the date alone.
QString expg_DataHoraSemFormato(const QDateTime &dataHora)
{
    if (dataHora.time() == QTime(0, 0))
        return dataHora.toString(QStringLiteral("dd/MM/yyyy"));
    return dataHora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// A number by a display format such as "#,##0.00" or "R$ 0.###".
QString expg_NumeroFormatado(double numero, const QString &formato)
{
    const std::optional<TFormatoNumero> f = LerFormatoNumero(formato);
    // A pattern without "#" or "0" describes no number, so the value shows as if it had no format.
    if (!f)
        return expg_NumeroSemFormato(numero);
    // The pattern "R$ #,##0.00" shows 1234.5 as "R$ 1.234,50": the pattern is written with a
    // decimal point, the result follows the Brazilian form.
    return f->Antes + expg_Numero(numero, f->MinimoDecimais, f->MaximoDecimais, f->Agrupar) + f->Depois;
}

std::optional<TFormatoNumero> expg_LerFormatoNumero(const QString &formato)
{
    // Made once: a report formats every row's amounts.
    static const QRegularExpression digitos(QStringLiteral("[#0]"));
    // Only the first section, the one for positive numbers.
    const QString secao = formato.section(u';', 0, 0);
    // In "R$ #,##0.00" the first digit mark is at 3 and the last at 10: "R$ " becomes the text
    // before, "#,##0.00" the mask, and nothing is left for the text after.
    qsizetype inicio = secao.indexOf(digitos);
    if (inicio < 0)
        return std::nullopt;
    // ",0.00": the comma in front asks for thousands separators.
    if (inicio > 0 && secao.at(inicio - 1) == u',')
        --inicio;
    const qsizetype fim = secao.lastIndexOf(digitos);
    const QString mascara = secao.mid(inicio, fim - inicio + 1);
    // Everything after the first point; empty when the mask has none, which gives no decimals.
    const QString decimais = mascara.section(u'.', 1);
    TFormatoNumero f;
    f.Antes = secao.left(inicio);
    f.Depois = secao.mid(fim + 1);
    // Each "0" is a decimal always shown and each "#" one shown when needed: "0.0##" gives a
    // minimum of 1 and a maximum of 3.
    f.MinimoDecimais = int(decimais.count(u'0'));
    f.MaximoDecimais = std::min(f.MinimoDecimais + int(decimais.count(u'#')), 15);
    // The cap of 15 applies to the maximum first, so a mask with 20 zeros after the point must
    // have its minimum brought down to 15 as well.
    f.MinimoDecimais = std::min(f.MinimoDecimais, f.MaximoDecimais);
    f.Agrupar = mascara.contains(u',');
    return f;
}

// The formats read so far in this thread; a printout seldom uses more than
// a few, and a run that names many starts the list again.
constexpr qsizetype expg_MaximoFormatosLidos = 256;

} // namespace

// Answers empty when the format holds no digit mark. The table belongs to the thread, so no lock
// is needed.
std::optional<TFormatoNumero> LerFormatoNumero(const QString &formato)
{
    // A report formats the amounts of every row with the same few formats:
    // each is read once, not once a row.
    thread_local QHash<QString, std::optional<TFormatoNumero>> lidos;
    // An entry may hold an empty result; it counts as found, so a format that is no number pattern
    // is not parsed again either.
    if (const auto lido = lidos.constFind(formato); lido != lidos.cend())
        return *lido;
    // The whole table is emptied at the limit, which bounds its memory. Results are returned by
    // value, so those already given out stay valid.
    if (lidos.size() >= expg_MaximoFormatosLidos)
        lidos.clear();
    return *lidos.insert(formato, expg_LerFormatoNumero(formato));
}

// Rounds to the decimals TextoCelula would show at most, so calculations can agree with the
// printed figures: 10.1267 with "0.00" gives 10.13. Without a usable format the limit is 15
// significant digits.
double NumeroExibido(double numero, const QString &formato)
{
    const std::optional<TFormatoNumero> f = LerFormatoNumero(formato);
    return RoundDec(numero, f ? f->MaximoDecimais : expg_DecimaisSemFormato(numero));
}

QString TextoCelula(const QVariant &valor, const QString &formato)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    // A date column may name its own pattern ("dd/MM/yyyy" for a timestamp
    // whose time means nothing); a number pattern never applies to a date.
    const bool formatoDeData = formato.contains(QLatin1String("dd")) || formato.contains(QLatin1String("yy"));
    // The type of the value decides, not the format: a number pattern on a date column is ignored
    // and the date shows in its default form.
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(formatoDeData ? formato : QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return formatoDeData ? valor.toDateTime().toString(formato) : expg_DataHoraSemFormato(valor.toDateTime());
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case QMetaType::Double:
    case QMetaType::Float:
        return formato.isEmpty() ? expg_NumeroSemFormato(valor.toDouble()) : expg_NumeroFormatado(valor.toDouble(), formato);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // An integer without a format keeps its bare digits: the integer 1500 shows as "1500",
        // while a floating-point 1500 shows as "1.500,00". With a format it passes through double,
        // which is exact up to 2 to the 53rd power.
        return formato.isEmpty() ? valor.toString() : expg_NumeroFormatado(valor.toDouble(), formato);
    default:
        // Texts and the remaining types show as they convert, with the format ignored.
        return valor.toString();
    }
}

// Display formats are known only to TConjuntoDados. For another model, including a proxy placed
// over one, the cast gives null and the column counts as having no format.
QString FormatoExibicaoColuna(const QAbstractItemModel &modelo, int coluna)
{
    const auto *dados = qobject_cast<const TConjuntoDados *>(&modelo);
    if (!dados || coluna < 0 || coluna >= dados->Campos().size())
        return QString();
    return dados->Campos().at(coluna).FormatoExibicao;
}

TDadosGrade DadosDoModelo(const QAbstractItemModel &modelo, const QList<int> &colunas)
{
    // An empty list means all columns. A given list also sets their order in the export.
    QList<int> usadas = colunas;
    if (usadas.isEmpty()) {
        for (int c = 0; c < modelo.columnCount(); ++c)
            usadas.append(c);
    }
    TDadosGrade dados;
    // Titles, formats, texts and values are all indexed by the position in the chosen list, not by
    // the model's column number. With columns 4 and 1 chosen, index 0 is model column 4
    // throughout.
    for (const int c : usadas) {
        dados.Titulos.append(modelo.headerData(c, Qt::Horizontal).toString());
        dados.Formatos.append(FormatoExibicaoColuna(modelo, c));
    }
    for (int l = 0; l < modelo.rowCount(); ++l) {
        QStringList linha;
        QVariantList valores;
        for (qsizetype i = 0; i < usadas.size(); ++i) {
            // Text and raw value come from a single read of the cell, so both describe the same
            // content.
            const QVariant valor = modelo.index(l, usadas.at(i)).data(Qt::DisplayRole);
            linha.append(TextoCelula(valor, dados.Formatos.at(i)));
            valores.append(valor);
        }
        dados.Linhas.append(linha);
        dados.Valores.append(valores);
    }
    return dados;
}

QStringList ExtensoesExportacao(TTipoGrade tipo)
{
    QStringList extensoes;
    for (const expg_TipoArquivo &t : expg_Tipos(tipo))
        extensoes.append(QString::fromLatin1(t.Extensao));
    return extensoes;
}

// Gives description and pattern in pairs joined by bars, as in "Arquivo Texto|*.txt|Arquivo
// CSV|*.csv".
QString FiltroExportacao(TTipoGrade tipo)
{
    QStringList partes;
    for (const expg_TipoArquivo &t : expg_Tipos(tipo))
        partes << QString::fromUtf8(t.Descricao) << QStringLiteral("*.") + QString::fromLatin1(t.Extensao);
    return partes.join(u'|');
}

// The same entries as in FiltroExportacao, one string each in the form a Qt file dialog takes:
// "Arquivo CSV (*.csv)".
QStringList FiltrosDialogoExportacao(TTipoGrade tipo)
{
    QStringList filtros;
    for (const expg_TipoArquivo &t : expg_Tipos(tipo))
        filtros.append(QStringLiteral("%1 (*.%2)").arg(QString::fromUtf8(t.Descricao), QString::fromLatin1(t.Extensao)));
    return filtros;
}

// The extension is expected without its dot, in either case. An unknown one selects the first
// filter, xls.
int IndiceFiltroExportacao(TTipoGrade tipo, const QString &extensao)
{
    const int indice = int(ExtensoesExportacao(tipo).indexOf(extensao.toLower()));
    return indice < 0 ? 0 : indice;
}

// Only the last suffix counts, in either case: "a.b.CSV" is csv. A missing or unknown extension,
// and xlsx for the old grid, ends in HTML.
TFormatoExportacao FormatoPorExtensao(const QString &arquivo, TTipoGrade tipo)
{
    const QString extensao = QFileInfo(arquivo).suffix().toLower();
    if (extensao == QLatin1String("xls"))
        return TFormatoExportacao::XLS;
    if (extensao == QLatin1String("xlsx") && tipo == TTipoGrade::Nova)
        return TFormatoExportacao::XLSX;
    if (extensao == QLatin1String("rtf"))
        return TFormatoExportacao::RTF;
    if (extensao == QLatin1String("txt"))
        return TFormatoExportacao::TXT;
    if (extensao == QLatin1String("csv"))
        return TFormatoExportacao::CSV;
    return TFormatoExportacao::HTML;
}

QByteArray ConteudoCSV(const TDadosGrade &dados, QChar separador)
{
    QString texto;
    for (const QStringList &linha : expg_TodasAsLinhas(dados)) {
        QStringList campos;
        for (const QString &campo : linha)
            campos.append(expg_CampoCSV(campo, separador));
        // Rows are joined after their fields were quoted, so separators inside a field are already
        // protected. The last row gets its line break too.
        texto += campos.join(separador) + QStringLiteral("\r\n");
    }
    // The text is built in Unicode and converted once at the end, so the file is in Windows-1252,
    // not UTF-8.
    return ParaWin1252(texto);
}

QByteArray ConteudoTXT(const TDadosGrade &dados)
{
    QString texto;
    for (const QStringList &linha : expg_TodasAsLinhas(dados)) {
        QStringList campos;
        for (const QString &campo : linha)
            campos.append(expg_CampoTabulado(campo));
        // The blank before the line break is part of the output: a reader that splits at tabs gets
        // it at the end of the last field.
        texto += campos.join(u'\t') + QStringLiteral(" \r\n");
    }
    return ParaWin1252(texto);
}

QByteArray ConteudoRTF(const TDadosGrade &dados)
{
    // The declared code page 1252 must match the bytes expg_TextoRTF writes as \'hh. Font sizes
    // count half points, so \fs18 is 9 points.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\f0\\fs18\r\n";
    const QList<QStringList> linhas = expg_TodasAsLinhas(dados);
    for (qsizetype l = 0; l < linhas.size(); ++l) {
        QList<QByteArray> campos;
        // Each field is escaped before the joining: escaping the joined line would also turn the
        // backslash of "\tab" into text.
        for (const QString &campo : linhas.at(l))
            campos.append(expg_TextoRTF(expg_CampoTabulado(campo)));
        const QByteArray linha = campos.isEmpty() ? QByteArray() : campos.join("\\tab ");
        // Row 0 holds the titles; its own braces end the bold there, so the data rows need no
        // command to switch it off.
        rtf += (l == 0 ? "{\\b " + linha + "}" : linha) + "\\par\r\n";
    }
    // Closes the group opened by the first characters of the header.
    rtf += "}\r\n";
    return rtf;
}

QByteArray ConteudoHTML(const TDadosGrade &dados, const QString &titulo)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
        "<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
        "th,td{border:1px solid #a0a0a0;padding:2px 6px;text-align:left}th{background:#e8e8e8}</style>\n"
        "</head>\n<body>\n<table>\n<thead>\n<tr>")
                       .arg(expg_TextoXML(titulo).toHtmlEscaped());
    // Characters are dropped first and markup is escaped after, so a title or cell holding "<b>"
    // shows as those characters instead of changing the table.
    for (const QString &t : dados.Titulos)
        html += QStringLiteral("<th>") + expg_TextoXML(t).toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    for (const QStringList &linha : dados.Linhas) {
        html += QStringLiteral("<tr>");
        for (const QString &campo : linha)
            html += QStringLiteral("<td>") + expg_TextoXML(campo).toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    // The encoding must agree with the charset named in the page's head.
    return html.toUtf8();
}

// The 2003 XML spreadsheet: numbers and dates typed, each with a style of
// its number format (the same formats as the workbook's), texts as they
// show.
QByteArray ConteudoXLS(const TDadosGrade &dados)
{
    const QString ns = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    // The cells are typed in a pass of their own because the styles stand before the rows in the
    // file: all formats must be known before the first row is written.
    QList<QList<TCelulaPlanilha>> celulas;
    QList<QByteArray> formatos;
    celulas.reserve(dados.Linhas.size());
    for (qsizetype l = 0; l < dados.Linhas.size(); ++l) {
        // value() gives an empty list, value or format when these lists are shorter than the
        // texts, where at() would fail.
        const QVariantList valores = dados.Valores.value(l);
        QList<TCelulaPlanilha> linha;
        for (qsizetype c = 0; c < dados.Linhas.at(l).size(); ++c) {
            linha.append(CelulaPlanilha(valores.value(c), dados.Formatos.value(c)));
            // Each distinct format is kept once, in order of appearance. Text cells are written
            // without a style, so their format is not collected.
            if (linha.last().Tipo != TCelulaPlanilha::TTipo::Texto && !formatos.contains(linha.last().Formato))
                formatos.append(linha.last().Formato);
        }
        celulas.append(linha);
    }
    // Names a style by the format's place in the list: the first is "F1", the second "F2". The
    // list must not change after the styles are written, or the cells would point to other styles.
    const auto estilo = [&formatos](const QByteArray &formato) {
        return QStringLiteral("F%1").arg(formatos.indexOf(formato) + 1);
    };

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // This instruction is how Windows recognises the XML as an Excel document.
    xml.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    xml.writeDefaultNamespace(ns);
    xml.writeNamespace(ns, QStringLiteral("ss"));
    xml.writeStartElement(ns, QStringLiteral("Workbook"));
    xml.writeStartElement(ns, QStringLiteral("Styles"));
    xml.writeStartElement(ns, QStringLiteral("Style"));
    xml.writeAttribute(ns, QStringLiteral("ID"), QStringLiteral("Titulo"));
    // Attributes written after an empty element belong to it, and it needs no end call; the next
    // writeEndElement closes the Style.
    xml.writeEmptyElement(ns, QStringLiteral("Font"));
    xml.writeAttribute(ns, QStringLiteral("Bold"), QStringLiteral("1"));
    xml.writeEndElement();   // Style
    for (const QByteArray &formato : std::as_const(formatos)) {
        xml.writeStartElement(ns, QStringLiteral("Style"));
        xml.writeAttribute(ns, QStringLiteral("ID"), estilo(formato));
        xml.writeEmptyElement(ns, QStringLiteral("NumberFormat"));
        xml.writeAttribute(ns, QStringLiteral("Format"), QString::fromUtf8(formato));
        xml.writeEndElement();   // Style
    }
    xml.writeEndElement();   // Styles
    xml.writeStartElement(ns, QStringLiteral("Worksheet"));
    xml.writeAttribute(ns, QStringLiteral("Name"), QStringLiteral("Planilha1"));
    xml.writeStartElement(ns, QStringLiteral("Table"));
    // Writes one cell; an empty style name leaves the StyleID attribute out. writeCharacters
    // escapes markup itself, so texts arrive cleared of forbidden characters but not escaped,
    // otherwise "&" would show as "&amp;".
    const auto celula = [&](const QString &estiloCelula, const QString &tipo, const QString &conteudo) {
        xml.writeStartElement(ns, QStringLiteral("Cell"));
        if (!estiloCelula.isEmpty())
            xml.writeAttribute(ns, QStringLiteral("StyleID"), estiloCelula);
        xml.writeStartElement(ns, QStringLiteral("Data"));
        xml.writeAttribute(ns, QStringLiteral("Type"), tipo);
        xml.writeCharacters(conteudo);
        xml.writeEndElement();   // Data
        xml.writeEndElement();   // Cell
    };
    xml.writeStartElement(ns, QStringLiteral("Row"));
    for (const QString &titulo : dados.Titulos)
        celula(QStringLiteral("Titulo"), QStringLiteral("String"), expg_TextoXML(titulo));
    xml.writeEndElement();   // Row
    for (qsizetype l = 0; l < dados.Linhas.size(); ++l) {
        xml.writeStartElement(ns, QStringLiteral("Row"));
        for (qsizetype c = 0; c < dados.Linhas.at(l).size(); ++c) {
            // The typed cells were built with the same rows and columns as the texts, so the same
            // indexes are valid in both.
            const TCelulaPlanilha &tipada = celulas.at(l).at(c);
            switch (tipada.Tipo) {
            case TCelulaPlanilha::TTipo::Numero:
                // The file needs a decimal point whatever the locale, which QString::number gives;
                // 15 significant digits leave out the noise of binary fractions.
                celula(estilo(tipada.Formato), QStringLiteral("Number"), QString::number(tipada.Numero, 'g', 15));
                break;
            case TCelulaPlanilha::TTipo::DataHora:
                celula(estilo(tipada.Formato), QStringLiteral("DateTime"),
                       tipada.DataHora.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
                break;
            case TCelulaPlanilha::TTipo::Texto:
                // Takes the text as the grid shows it, not the raw value, so a Sim or Não looks
                // the same as on screen.
                celula(QString(), QStringLiteral("String"), expg_TextoXML(dados.Linhas.at(l).at(c)));
                break;
            }
        }
        xml.writeEndElement();       // Row
    }
    xml.writeEndElement();   // Table
    xml.writeEndElement();   // Worksheet
    xml.writeEndElement();   // Workbook
    xml.writeEndDocument();
    return bytes;
}

// Turns the file error into the export's own exception with the same message, so a caller of the
// export can catch one type for a failed write. Other exceptions pass unchanged.
void GravarArquivoExportado(const QString &arquivo, const QByteArray &conteudo)
{
    try {
        GravarArquivoInteiro(arquivo, conteudo);
    } catch (const EArquivoNaoGravado &e) {
        throw EExportacaoGrade(e.Mensagem());
    }
}

void ExportarDadosGrade(const TDadosGrade &dados, const QString &arquivo, TTipoGrade tipo)
{
    // In each case the content is complete before the writing starts, so an error while building
    // it leaves the target file untouched.
    switch (FormatoPorExtensao(arquivo, tipo)) {
    case TFormatoExportacao::XLS:
        GravarArquivoExportado(arquivo, ConteudoXLS(dados));
        return;
    case TFormatoExportacao::XLSX:
        GravarArquivoExportado(arquivo, ConteudoXLSX(dados));
        return;
    case TFormatoExportacao::RTF:
        GravarArquivoExportado(arquivo, ConteudoRTF(dados));
        return;
    case TFormatoExportacao::TXT:
        GravarArquivoExportado(arquivo, ConteudoTXT(dados));
        return;
    case TFormatoExportacao::CSV:
        // The separator depends on the grid: a comma for the old one, a semicolon for the new one,
        // where amounts such as "1,50" then need no quotes.
        GravarArquivoExportado(arquivo, ConteudoCSV(dados, tipo == TTipoGrade::Antiga ? u',' : u';'));
        return;
    case TFormatoExportacao::HTML:
        break;
    }
    // HTML, also the fallback for unknown extensions, is written after the switch. Its title is
    // the file name without the last suffix: "contas.maio.html" gives "contas.maio".
    GravarArquivoExportado(arquivo, ConteudoHTML(dados, QFileInfo(arquivo).completeBaseName()));
}
