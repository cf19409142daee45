#include "PacoteDados.h"

#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"

#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

QString pac_FormatoNaoSuportado()
{
    return QStringLiteral("Pacote de dados em formato não suportado.");
}

void pac_EscreverCampo(QXmlStreamWriter &xml, const TCampoPacote &campo)
{
    xml.writeEmptyElement(QStringLiteral("FIELD"));
    xml.writeAttribute(QStringLiteral("attrname"), campo.Nome);
    switch (campo.Tipo) {
    case TCampoPacote::TTipo::Texto:
        xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("string"));
        xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(campo.Largura));
        break;
    case TCampoPacote::TTipo::Inteiro:
        xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("i4"));
        break;
    case TCampoPacote::TTipo::Memo:
        xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("bin.hex"));
        xml.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Text"));
        xml.writeAttribute(QStringLiteral("WIDTH"), QStringLiteral("1"));
        break;
    }
    if (campo.SomenteLeitura)
        xml.writeAttribute(QStringLiteral("readonly"), QStringLiteral("true"));
}

TCampoPacote pac_LerCampo(const QXmlStreamAttributes &atributos)
{
    TCampoPacote campo;
    campo.Nome = atributos.value(QStringLiteral("attrname")).toString();
    const QString tipo = atributos.value(QStringLiteral("fieldtype")).toString().toLower();
    if (tipo.startsWith(QStringLiteral("i")) || tipo == QStringLiteral("r8") || tipo == QStringLiteral("fixed"))
        campo.Tipo = TCampoPacote::TTipo::Inteiro;
    else if (tipo == QStringLiteral("bin.hex"))
        campo.Tipo = TCampoPacote::TTipo::Memo;
    campo.Largura = atributos.value(QStringLiteral("WIDTH")).toInt();
    campo.SomenteLeitura = atributos.value(QStringLiteral("readonly")).compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    return campo;
}

} // namespace

QString TPacoteDados::Escrever() const
{
    QString texto;
    QXmlStreamWriter xml(&texto);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const TCampoPacote &campo : Campos)
        pac_EscreverCampo(xml, campo);
    xml.writeEndElement();   // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement();   // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const QHash<QString, QString> &linha : Linhas) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        for (const TCampoPacote &campo : Campos) {
            const auto valor = linha.constFind(campo.Nome);
            if (valor != linha.cend() && !valor->isNull())
                xml.writeAttribute(campo.Nome, *valor);
        }
    }
    xml.writeEndElement();   // ROWDATA
    xml.writeEndElement();   // DATAPACKET
    xml.writeEndDocument();
    // The writer already refers to "<", ">", "&", the double quote and the
    // line breaks and tabs of attribute values; the apostrophe and the
    // backslash can only stand in a value (names and markup never hold
    // them), so they are referred to here.
    texto.replace(u'\'', QStringLiteral("&#39;"));
    texto.replace(u'\\', QStringLiteral("&#92;"));
    return texto;
}

namespace {

// A packet nests four deep (DATAPACKET, METADATA, FIELDS, FIELD); deeper
// markup is no packet, and the reader's memory grows with the depth.
constexpr int pac_ProfundidadeMaxima = 16;

// Once read, a row takes some kilobytes and a value some hundred bytes,
// many times what they take in the text: a file is refused past this many
// rows, or this many fields and values together (some tens of megabytes
// read). A file of saved filters holds one row of eight values a filter.
constexpr qsizetype pac_LinhasMaximasArquivo = 10000;
constexpr qsizetype pac_ValoresMaximosArquivo = 50000;

// What a packet from outside may hold; the program's own are unbounded.
struct TLimitePacote
{
    bool Limitado = false;
    QString Sujeito;   // "O arquivo x.xml", for the message
};

void pac_Contar(qsizetype &contados, qsizetype mais, qsizetype maximo, const QString &oQue,
                const TLimitePacote &limite)
{
    contados += mais;
    if (limite.Limitado && contados > maximo)
        throw EArquivoRecusado(QStringLiteral("%1 tem mais de %2 %3, acima do limite para pacotes de dados.")
                                   .arg(limite.Sujeito)
                                   .arg(maximo)
                                   .arg(oQue));
}

TPacoteDados pac_Ler(QXmlStreamReader &xml, const TLimitePacote &limite)
{
    TPacoteDados pacote;
    bool pacoteVisto = false;
    int profundidade = 0;
    qsizetype linhas = 0;
    qsizetype valores = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            --profundidade;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++profundidade > pac_ProfundidadeMaxima)
            throw EErroConversao(pac_FormatoNaoSuportado());
        const QStringView nome = xml.name();
        if (nome == QStringLiteral("DATAPACKET")) {
            pacoteVisto = true;
        } else if (nome == QStringLiteral("FIELD") && pacoteVisto) {
            pac_Contar(valores, 1, pac_ValoresMaximosArquivo, QStringLiteral("valores"), limite);
            pacote.Campos.append(pac_LerCampo(xml.attributes()));
        } else if (nome == QStringLiteral("ROW") && pacoteVisto) {
            const QXmlStreamAttributes atributos = xml.attributes();
            pac_Contar(linhas, 1, pac_LinhasMaximasArquivo, QStringLiteral("linhas"), limite);
            pac_Contar(valores, atributos.size(), pac_ValoresMaximosArquivo, QStringLiteral("valores"), limite);
            QHash<QString, QString> linha;
            for (const QXmlStreamAttribute &atributo : atributos) {
                // RowState is the change log's mark, not a column.
                if (atributo.name() != QStringLiteral("RowState"))
                    linha.insert(atributo.name().toString(), atributo.value().toString());
            }
            pacote.Linhas.append(linha);
        }
    }
    if (xml.hasError() || !pacoteVisto)
        throw EErroConversao(pac_FormatoNaoSuportado());
    return pacote;
}

} // namespace

TPacoteDados TPacoteDados::Ler(const QString &texto, TOrigem origem)
{
    if (!texto.trimmed().startsWith(u'<'))
        throw EErroConversao(pac_FormatoNaoSuportado());
    QXmlStreamReader xml(texto);
    return pac_Ler(xml, {origem == TOrigem::Fora, QStringLiteral("O pacote de dados")});
}

TPacoteDados TPacoteDados::LerArquivo(const QString &caminho)
{
    QByteArray bytes = LerArquivoExterno(caminho, TamanhoMaximoArquivo, QStringLiteral("pacotes de dados"));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // The binary packet form starts with its own signature, never with "<".
    if (!bytes.trimmed().startsWith('<'))
        throw EErroConversao(pac_FormatoNaoSuportado());
    // The reader decodes by the XML declaration (UTF-8 without one).
    QXmlStreamReader xml(bytes);
    return pac_Ler(xml, {true, QStringLiteral("O arquivo %1").arg(caminho)});
}

void TPacoteDados::GravarArquivo(const QString &caminho) const
{
    GravarArquivoInteiro(caminho, Escrever().toUtf8());
}

TCampoPacote CampoDoPacote(const TCampo &campo)
{
    TCampoPacote coluna;
    coluna.Nome = campo.Nome;
    coluna.SomenteLeitura = campo.SomenteLeitura;
    switch (campo.Tipo) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        coluna.Tipo = TCampoPacote::TTipo::Inteiro;
        break;
    default:
        coluna.Tipo = campo.Tamanho > 0 ? TCampoPacote::TTipo::Texto : TCampoPacote::TTipo::Memo;
        coluna.Largura = campo.Tamanho;
        break;
    }
    return coluna;
}

TPacoteDados PacoteDoConjunto(const TConjuntoDados &dados)
{
    TPacoteDados pacote;
    for (const TCampo &campo : dados.Campos())
        pacote.Campos.append(CampoDoPacote(campo));
    for (int linha = 0; linha < dados.rowCount(); ++linha) {
        QHash<QString, QString> valores;
        for (int coluna = 0; coluna < dados.columnCount(); ++coluna) {
            const QVariant valor = dados.data(dados.index(linha, coluna), Qt::EditRole);
            if (!valor.isNull())
                valores.insert(dados.Campos().at(coluna).Nome, valor.toString());
        }
        pacote.Linhas.append(valores);
    }
    return pacote;
}

void CarregarPacote(const TPacoteDados &pacote, TConjuntoDados &dados)
{
    const TControlesDesabilitados desabilitados(dados);
    dados.CriarDados();
    for (const QHash<QString, QString> &valores : pacote.Linhas) {
        dados.Adicionar();
        for (const TCampo &campo : dados.Campos()) {
            const auto valor = valores.constFind(campo.Nome);
            if (valor != valores.cend())
                dados.DefinirValor(campo.Nome, *valor);
        }
        dados.Gravar();
    }
    dados.Primeiro();
}
