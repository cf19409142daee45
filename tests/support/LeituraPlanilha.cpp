/*
 * Turns a spreadsheet's bytes into a map from cell reference to text, format and boldness.
 * LerPlanilha looks at the first bytes: an XML declaration sends the file to leiturapl_XML,
 * anything else is opened as a zip. In the zip, shared strings and styles are read before the
 * sheet, because its cells refer to them by index. Malformed XML is reported through EXPECT_FALSE
 * and not in the result, so what was read up to the error is still returned.
 */
#include "LeituraPlanilha.h"

#include "ZipArquivo.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// "A", "B", ..., "Z", "AA": the column of a reference.
QString leiturapl_Coluna(int coluna)
{
    QString letras;
    // These digits run from 1 to 26 with no zero, hence the c - 1 in both places. Column 25 gives
    // "Z"; column 26 starts at c = 27, gives "A", goes on with c = 1 and gives "A" again: "AA".
    for (int c = coluna + 1; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras;
}

// The 2003 XML spreadsheet: a style per ID with its number format and font;
// each cell's Data typed (a number or a date-time counts as a number, its
// text as written).
QMap<QString, TCelulaLida> leiturapl_XML(const QByteArray &arquivo)
{
    QMap<QString, QPair<QString, bool>> estilos;
    QMap<QString, TCelulaLida> celulas;
    QXmlStreamReader xml(arquivo);
    // The style last opened; the NumberFormat and Font elements nested in it carry no ID, so they
    // are filed under this one.
    QString estilo;
    int linha = 0;
    int coluna = 0;
    TCelulaLida celula;
    QString referencia;
    while (!xml.atEnd()) {
        xml.readNext();
        // The attributes are looked up by namespace, as the file writes them with a prefix that a
        // plain name would not match.
        const auto atributo = [&xml](const char *nome) {
            return xml.attributes()
                .value(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"), QLatin1String(nome))
                .toString();
        };
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("Style")) {
                estilo = atributo("ID");
                estilos.insert(estilo, {QStringLiteral("General"), false});
            } else if (xml.name() == QLatin1String("NumberFormat")) {
                estilos[estilo].first = atributo("Format");
            } else if (xml.name() == QLatin1String("Font")) {
                estilos[estilo].second = atributo("Bold") == QLatin1String("1");
            } else if (xml.name() == QLatin1String("Row")) {
                // Positions are counted, not read: the first Cell of the second Row is "A2".
                ++linha;
                coluna = 0;
            } else if (xml.name() == QLatin1String("Cell")) {
                const auto e = estilos.value(atributo("StyleID"), {QStringLiteral("General"), false});
                celula = TCelulaLida{};
                celula.Formato = e.first;
                celula.Negrito = e.second;
                // The column advances for a cell without Data too, so that the cells after it keep
                // their place.
                referencia = leiturapl_Coluna(coluna++) + QString::number(linha);
            } else if (xml.name() == QLatin1String("Data")) {
                const QString tipo = atributo("Type");
                celula.Numero = tipo == QLatin1String("Number") || tipo == QLatin1String("DateTime");
                celula.Conteudo = xml.readElementText();
                // Only a cell with Data enters the map; an empty one, even if styled, is absent.
                celulas.insert(referencia, celula);
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return celulas;
}

} // namespace

QMap<QString, TCelulaLida> LerPlanilha(const QByteArray &arquivo)
{
    if (arquivo.startsWith("<?xml"))
        return leiturapl_XML(arquivo);
    TZipArquivo zip(arquivo);
    // A workbook without texts has no shared strings.
    const auto parte = [&zip](const QString &nome) {
        for (int i = 0; i < zip.Count(); ++i) {
            if (zip.Nome(i) == nome)
                return ExtrairArquivoDoZIP(zip, nome);
        }
        return QByteArray();
    };
    // Kept in file order, since a cell names its text by position: 0 is the first.
    QStringList compartilhados;
    if (const QByteArray textos = parte(QStringLiteral("xl/sharedStrings.xml")); !textos.isEmpty()) {
        QXmlStreamReader xml(textos);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
                compartilhados.append(xml.readElementText());
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }
    // Styles: the number format and the boldness of each cell format.
    QMap<int, QString> formatosNumero = {{0, QStringLiteral("General")}, {14, QStringLiteral("m/d/yyyy")}};
    // In the order of the xf entries in cellXfs, which is what a cell's "s" attribute counts. A
    // format number neither listed above nor declared by a numFmt gives an empty format.
    QList<QPair<QString, bool>> estilos;
    {
        QList<bool> fontesNegrito;
        QXmlStreamReader xml(parte(QStringLiteral("xl/styles.xml")));
        // The section being read. Elements named xf and font also occur elsewhere in the styles,
        // such as xf in cellStyleXfs; counting those would shift the indexes that cells and
        // formats rely on.
        QString secao;
        while (!xml.atEnd()) {
            xml.readNext();
            // Leaving a section stops the counting until the next one opens. The fonts and number
            // formats come before cellXfs, so each xf finds its own already read.
            if (xml.isEndElement() && (xml.name() == QLatin1String("cellXfs") || xml.name() == QLatin1String("fonts")))
                secao.clear();
            if (!xml.isStartElement())
                continue;
            const auto atributo = [&xml](const char *nome) { return xml.attributes().value(QLatin1String(nome)).toString(); };
            if (xml.name() == QLatin1String("cellXfs") || xml.name() == QLatin1String("fonts"))
                secao = xml.name().toString();
            else if (xml.name() == QLatin1String("numFmt"))
                formatosNumero.insert(atributo("numFmtId").toInt(), atributo("formatCode"));
            else if (secao == QLatin1String("fonts") && xml.name() == QLatin1String("font"))
                fontesNegrito.append(false);
            else if (secao == QLatin1String("fonts") && xml.name() == QLatin1String("b"))
                fontesNegrito.last() = true;
            else if (secao == QLatin1String("cellXfs") && xml.name() == QLatin1String("xf"))
                estilos.append({formatosNumero.value(atributo("numFmtId").toInt()),
                                fontesNegrito.value(atributo("fontId").toInt())});
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }
    QMap<QString, TCelulaLida> celulas;
    QXmlStreamReader xml(parte(QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("c"))
            continue;
        const QString referencia = xml.attributes().value(QLatin1String("r")).toString();
        const QString tipo = xml.attributes().value(QLatin1String("t")).toString();
        // A cell without "s" reads as 0 and takes the first format; an index past the list gets
        // "General", not bold.
        const auto estilo = estilos.value(xml.attributes().value(QLatin1String("s")).toInt(),
                                          {QStringLiteral("General"), false});
        TCelulaLida celula;
        celula.Formato = estilo.first;
        celula.Negrito = estilo.second;
        // Stops at the cell's own end tag, so the outer loop goes on with the next cell.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                const QString v = xml.readElementText();
                celula.Numero = tipo.isEmpty() || tipo == QLatin1String("n");
                // With type "s" the value is an index: 3 means the fourth shared string. Other
                // types keep the value as written.
                celula.Conteudo = tipo == QLatin1String("s") ? compartilhados.value(v.toInt()) : v;
            } else if (xml.name() == QLatin1String("is")) {
                // A text kept in its cell: the runs of its "t" elements.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("t"))
                        celula.Conteudo += xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
            } else {
                // An unread child, such as a formula, must be passed over whole; otherwise its end
                // tag would end this loop before the value after it is reached.
                xml.skipCurrentElement();
            }
        }
        // Unlike in the 2003 format, a cell with a style and no value is also in the map, with
        // empty text.
        celulas.insert(referencia, celula);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return celulas;
}

