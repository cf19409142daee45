#include "PlanilhaXLSX.h"

#include "ZipArquivo.h"

#include <QAbstractItemModel>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

const QString xlsx_NsPlanilha = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString xlsx_NsRelacoes = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString xlsx_NomePlanilha = QStringLiteral("Planilha1");
constexpr int xlsx_UltimaColuna = 16384;   // column XFD
// Cell formats of styles.xml: 1 text, 2 text in bold (the title row).
constexpr int xlsx_FormatoTexto = 1;
constexpr int xlsx_FormatoTitulo = 2;

// The letters of a column counted from 1: 1 → "A", 27 → "AA".
QString xlsx_LetrasColuna(int coluna)
{
    QString letras;
    while (coluna > 0) {
        const int resto = (coluna - 1) % 26;
        letras.prepend(QChar(u'A' + resto));
        coluna = (coluna - 1) / 26;
    }
    return letras;
}

// Text without the control characters XML 1.0 cannot hold.
QString xlsx_TextoValido(const QString &texto)
{
    QString resultado;
    for (const QChar c : texto) {
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() >= 0xFFFE)
            continue;
        resultado.append(c);
    }
    return resultado;
}

QByteArray xlsx_TiposConteudo()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "</Types>");
}

QByteArray xlsx_RelacoesPacote()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/>"
        "</Relationships>");
}

QByteArray xlsx_RelacoesPasta()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "</Relationships>");
}

QByteArray xlsx_PastaDeTrabalho()
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeDefaultNamespace(xlsx_NsPlanilha);
    xml.writeNamespace(xlsx_NsRelacoes, QStringLiteral("r"));
    xml.writeStartElement(xlsx_NsPlanilha, QStringLiteral("workbook"));
    xml.writeStartElement(xlsx_NsPlanilha, QStringLiteral("sheets"));
    xml.writeEmptyElement(xlsx_NsPlanilha, QStringLiteral("sheet"));
    xml.writeAttribute(QStringLiteral("name"), xlsx_NomePlanilha);
    xml.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
    xml.writeAttribute(xlsx_NsRelacoes, QStringLiteral("id"), QStringLiteral("rId1"));
    xml.writeEndElement();   // sheets
    xml.writeEndElement();   // workbook
    xml.writeEndDocument();
    return bytes;
}

// Format 49 is the built-in text format ("@").
QByteArray xlsx_Estilos()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"2\">"
        "<font><sz val=\"10\"/><name val=\"Arial\"/><family val=\"2\"/></font>"
        "<font><b/><sz val=\"10\"/><name val=\"Arial\"/><family val=\"2\"/></font>"
        "</fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"3\">"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"49\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" "
        "applyFont=\"1\"/>"
        "</cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>");
}

// Width of each column in characters: its longest text and a little room.
QList<int> xlsx_Larguras(const TDadosGrade &dados)
{
    QList<int> larguras;
    const auto medir = [&larguras](const QStringList &linha) {
        for (qsizetype c = 0; c < linha.size(); ++c) {
            if (larguras.size() <= c)
                larguras.append(0);
            larguras[c] = std::max(larguras.at(c), int(linha.at(c).size()));
        }
    };
    medir(dados.Titulos);
    for (const QStringList &linha : dados.Linhas)
        medir(linha);
    for (int &largura : larguras)
        largura = std::clamp(largura + 2, 8, 255);
    return larguras;
}

void xlsx_EscreverLinha(QXmlStreamWriter &xml, int numero, const QStringList &textos, int formato)
{
    xml.writeStartElement(xlsx_NsPlanilha, QStringLiteral("row"));
    xml.writeAttribute(QStringLiteral("r"), QString::number(numero));
    for (qsizetype c = 0; c < textos.size(); ++c) {
        const QString texto = xlsx_TextoValido(textos.at(c));
        if (texto.isEmpty())
            continue;   // the column's format already makes the empty cell text
        xml.writeStartElement(xlsx_NsPlanilha, QStringLiteral("c"));
        xml.writeAttribute(QStringLiteral("r"), xlsx_LetrasColuna(int(c) + 1) + QString::number(numero));
        xml.writeAttribute(QStringLiteral("s"), QString::number(formato));
        xml.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        xml.writeStartElement(xlsx_NsPlanilha, QStringLiteral("is"));
        xml.writeStartElement(xlsx_NsPlanilha, QStringLiteral("t"));
        if (texto.front().isSpace() || texto.back().isSpace())
            xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        xml.writeCharacters(texto);
        xml.writeEndElement();   // t
        xml.writeEndElement();   // is
        xml.writeEndElement();   // c
    }
    xml.writeEndElement();       // row
}

QByteArray xlsx_Planilha(const TDadosGrade &dados)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeDefaultNamespace(xlsx_NsPlanilha);
    xml.writeStartElement(xlsx_NsPlanilha, QStringLiteral("worksheet"));

    // Every column of the sheet in the text format; those with data fitted.
    xml.writeStartElement(xlsx_NsPlanilha, QStringLiteral("cols"));
    const QList<int> larguras = xlsx_Larguras(dados);
    for (qsizetype c = 0; c < larguras.size(); ++c) {
        xml.writeEmptyElement(xlsx_NsPlanilha, QStringLiteral("col"));
        xml.writeAttribute(QStringLiteral("min"), QString::number(c + 1));
        xml.writeAttribute(QStringLiteral("max"), QString::number(c + 1));
        xml.writeAttribute(QStringLiteral("width"), QString::number(larguras.at(c)));
        xml.writeAttribute(QStringLiteral("style"), QString::number(xlsx_FormatoTexto));
        xml.writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
    }
    xml.writeEmptyElement(xlsx_NsPlanilha, QStringLiteral("col"));
    xml.writeAttribute(QStringLiteral("min"), QString::number(larguras.size() + 1));
    xml.writeAttribute(QStringLiteral("max"), QString::number(xlsx_UltimaColuna));
    xml.writeAttribute(QStringLiteral("width"), QStringLiteral("9.140625"));
    xml.writeAttribute(QStringLiteral("style"), QString::number(xlsx_FormatoTexto));
    xml.writeEndElement();   // cols

    xml.writeStartElement(xlsx_NsPlanilha, QStringLiteral("sheetData"));
    xlsx_EscreverLinha(xml, 1, dados.Titulos, xlsx_FormatoTitulo);
    for (qsizetype l = 0; l < dados.Linhas.size(); ++l)
        xlsx_EscreverLinha(xml, int(l) + 2, dados.Linhas.at(l), xlsx_FormatoTexto);
    xml.writeEndElement();   // sheetData
    xml.writeEndElement();   // worksheet
    xml.writeEndDocument();
    return bytes;
}

} // namespace

QByteArray ConteudoXLSX(const TDadosGrade &dados)
{
    if (dados.Linhas.size() > MaximoRegistrosXLSX)
        throw EExportacaoGrade(QStringLiteral("A planilha comporta no máximo %1 registros; a grade tem %2.")
                                   .arg(MaximoRegistrosXLSX)
                                   .arg(dados.Linhas.size()));
    TZipArquivo zip;
    zip.Adicionar(QStringLiteral("[Content_Types].xml"), xlsx_TiposConteudo());
    zip.Adicionar(QStringLiteral("_rels/.rels"), xlsx_RelacoesPacote());
    zip.Adicionar(QStringLiteral("xl/workbook.xml"), xlsx_PastaDeTrabalho());
    zip.Adicionar(QStringLiteral("xl/_rels/workbook.xml.rels"), xlsx_RelacoesPasta());
    zip.Adicionar(QStringLiteral("xl/styles.xml"), xlsx_Estilos());
    zip.Adicionar(QStringLiteral("xl/worksheets/sheet1.xml"), xlsx_Planilha(dados));
    return zip.Salvar();
}

void ExpXLSX(const QAbstractItemModel &DataSet, const QString &Arq)
{
    GravarArquivoExportado(Arq, ConteudoXLSX(DadosDoModelo(DataSet)));
}
