/*
 * Builds the filing text and its matching archive for two court layouts, starting from party, debt
 * and petition data held in memory. Small helpers turn amounts, dates and texts into bytes, and
 * each layout keeps to one encoding: the São Paulo writers use the Windows-1252 helpers, the Rio
 * de Janeiro writers the UTF-8 ones. The party setters refuse bad values early, so the writers do
 * not check them again. GerarXML picks the layout from TJ and asks each party for its own block.
 * XML and archive are built in locals and moved into the members as the last step, so an exception
 * leaves the previous pair in place.
 */
#include "TJSPProcesso.h"

#include "FuncoesArquivos.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "TJSPXML.h"
#include "Win1252.h"

#include <algorithm>
#include <cstdio>

// Read at writing time by TTJSPPessoa::GerarXMLRJ, so a change affects the next writing and not a
// text already built. While it is empty, a party without a postal code gets no cep attribute.
QString cepDefault;

namespace tjspProcesso {

const char QuebraLinha[] = "\r\n";

// Text fits in Windows-1252 byte for byte when it is plain ASCII, the
// common case; the rest goes through the converter.
QByteArray EmWin1252(const QString &texto)
{
    // One character from 0x80 up sends the whole text to the converter. Below that, Latin-1 and
    // Windows-1252 share the same bytes, so toLatin1 is exact.
    for (const QChar c : texto)
        if (c.unicode() >= 0x80)
            return ParaWin1252(texto);
    return texto.toLatin1();
}

// Counts bytes after conversion, the unit the layout's limits use: "São" counts 3 here, where its
// UTF-8 form would count 4.
int TamanhoWin1252(const QString &texto)
{
    return int(EmWin1252(texto).size());
}

// Called by the setters before they assign, so a refused value leaves the field as it was. The
// limit is inclusive (with 120, a text of 120 passes and 121 throws) and applies to the raw value:
// "&" counts as 1 although it is written as "&amp;".
void ConferirTamanho(const QString &valor, int maximo, const char *campo)
{
    if (TamanhoWin1252(valor) > maximo)
        throw ETJSPCDAError(QStringLiteral("%1 \"%2\" com mais que %3 caracteres.")
                                .arg(QString::fromUtf8(campo), valor)
                                .arg(maximo));
}

// An amount in whole centavos, rounded half away from zero on its decimal
// value: 7.125 gives "713", 2.675 gives "268".
QByteArray Centavos(double reais)
{
    // Multiplying by 100 can land just under the whole number: 0.29 * 100.0 is 28.999999999999996.
    // Rounding again gives 29, where a plain cast would give 28.
    return QByteArray::number(qRound64(RoundDec(reais, 2) * 100.0));
}

// An invalid date gives an empty text, so its attribute is written with an empty value.
QByteArray DataISO(const QDate &data)
{
    return data.toString(u"yyyy-MM-dd").toLatin1();
}

// The updated value of a CDA as the Rio de Janeiro court reads it: two
// decimals after a comma, without grouping, whatever the locale.
QByteArray ValorDadosCDA(double reais)
{
    // QByteArray::number ignores the locale, so the point is certain to be there for the
    // replacement: 1234.5 gives "1234.50", then "1234,50".
    QByteArray texto = QByteArray::number(RoundDec(reais, 2), 'f', 2);
    texto.replace('.', ',');
    return texto;
}

// The value as XML text: the five characters of XML as entities, line
// breaks as character references (so that every element keeps its one
// line) and the other control characters, which XML cannot hold, left out.
QString ValorXML(const QString &valor)
{
    // Escaping comes before the line breaks are replaced. The other way round, the "&" of "&#13;"
    // would itself be escaped and the reference would turn into plain text.
    const QString escapado = EscaparXML(valor);
    // Most values hold no control character and return here without a second copy. The tab is
    // excluded from the test because it is kept as it is.
    const bool temControle = std::any_of(escapado.cbegin(), escapado.cend(),
                                         [](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
    if (!temControle)
        return escapado;
    QString texto;
    // A reference is four characters longer than the break it replaces, so 8 more covers one CR LF
    // pair; with further breaks the string grows by itself.
    texto.reserve(escapado.size() + 8);
    // "A", CR, LF, "B" becomes "A&#13;&#10;B". A control character that matches none of the
    // branches, such as U+0001, is dropped by not being appended.
    for (const QChar c : escapado) {
        if (c == u'\r')
            texto += QLatin1String("&#13;");
        else if (c == u'\n')
            texto += QLatin1String("&#10;");
        else if (c.unicode() >= 0x20 || c == u'\t')
            texto += c;
    }
    return texto;
}

// One line: Recuo blanks, the text and CR LF.
void Linha(QByteArray &xml, int recuo, const QByteArray &texto)
{
    // With recuo 0 it only adds the line break, which is how the writers append a party block that
    // already carries its own blanks.
    xml.append(recuo, ' ').append(texto).append(QuebraLinha);
}

// <elemento>valor</elemento>, the value escaped in UTF-8.
QByteArray ElementoUTF8(const char *elemento, const QString &valor)
{
    // The element name goes in as given, so it must be a valid XML name; only the value is
    // escaped. An empty value still gives an opening and a closing tag.
    return QByteArray("<").append(elemento).append('>').append(EscaparXMLUTF8(valor))
        .append("</").append(elemento).append('>');
}

} // namespace tjspProcesso

QByteArray MS(int n)
{
    // A negative count is raised to 0 and gives an empty text.
    return QByteArray(qMax(n, 0), ' ');
}

QByteArray TresDigitos(int valor)
{
    // A 32-bit int needs at most 11 characters and the terminator, so 16 bytes hold any value. The
    // precision counts digits without the sign: -7 gives "-007".
    char texto[16];
    std::snprintf(texto, sizeof texto, "%.3d", valor);
    return QByteArray(texto);
}

QByteArray EscaparXMLWin1252(const QString &valor)
{
    using namespace tjspProcesso;
    // The text is escaped while still Unicode and converted last. The entities are ASCII, so the
    // conversion leaves them intact.
    return EmWin1252(ValorXML(valor));
}

QByteArray EscaparXMLUTF8(const QString &valor)
{
    using namespace tjspProcesso;
    return ValorXML(valor).toUtf8();
}

// The result starts with its own blank, so calls can be joined straight after an element name.
// Emptiness is judged after escaping: an optional value made up only of dropped control characters
// counts as empty and leaves no attribute.
QByteArray XMLAttribute(const char *Attribute, const QString &Value, bool Required)
{
    const QByteArray valor = EscaparXMLWin1252(Value);
    if (valor.isEmpty() && !Required)
        return QByteArray();
    return QByteArray(" ").append(Attribute).append("=\"").append(valor).append('"');
}

// For the Rio de Janeiro text only; joined to Windows-1252 pieces it would put two encodings into
// one text.
QByteArray XMLAttributeUTF8(const char *Attribute, const QString &Value, bool Required)
{
    const QByteArray valor = EscaparXMLUTF8(Value);
    if (valor.isEmpty() && !Required)
        return QByteArray();
    return QByteArray(" ").append(Attribute).append("=\"").append(valor).append('"');
}

QString NomeSemPasta(const QString &NomeArquivo)
{
    // lastIndexOf gives -1 for a separator that is absent, so a name without any keeps its whole
    // text (mid(0)). "C:\kit\Pet.pdf" gives "Pet.pdf", and a name ending in a separator gives an
    // empty text.
    const qsizetype barra = qMax(qMax(NomeArquivo.lastIndexOf(u'/'), NomeArquivo.lastIndexOf(u'\\')),
                                 NomeArquivo.lastIndexOf(u':'));
    return NomeArquivo.mid(barra + 1);
}

QString NomeEntradaTJSP(const QString &NomeArquivo)
{
    return NomeArquivoSeguro(NomeSemPasta(NomeArquivo));
}

// ---- TTJSPPessoa

TTJSPPessoa::TTJSPPessoa(const QString &Nome, const QString &Genero, const QString &TipoPessoa,
                         const QString &Logradouro, const QString &Numero, const QString &Complemento,
                         const QString &Bairro, const QString &Municipio, const QString &UF,
                         const QString &Cep, const QString &CNPJ, const QString &CPF)
{
    // The kind must come before CNPJ and CPF, because setTipoPessoa clears the document that does
    // not belong to the kind. An empty name throws at the first step.
    setNome(Nome);
    setGenero(Genero);
    setTipoPessoa(TipoPessoa);
    setLogradouro(Logradouro);
    setNumero(Numero);
    setComplemento(Complemento);
    setBairro(Bairro);
    setMunicipio(Municipio);
    setUF(UF);
    setCep(Cep);
    setCNPJ(CNPJ);
    setCPF(CPF);
}

void TTJSPPessoa::setNome(const QString &valor)
{
    using namespace tjspProcesso;
    ConferirTamanho(valor, 120, "Nome");
    if (valor.isEmpty())
        throw ETJSPCDAError(QStringLiteral("Nome não pode ser vazio."));
    FNome = valor;
}

// The comparison is exact, so "fisica" is refused. "Outros" clears both documents, and switching
// from "Fisica" to "Juridica" and back does not bring the CPF back.
void TTJSPPessoa::setTipoPessoa(const QString &valor)
{
    if (valor != u"Fisica" && valor != u"Juridica" && valor != u"Outros")
        throw ETJSPCDAError(
            QStringLiteral("Pessoa \"%1\" não esta dentro da lista [Fisica, Juridica, Outros].").arg(valor));
    FTipoPessoa = valor;
    if (valor != u"Fisica")
        FCPF.clear();
    if (valor != u"Juridica")
        FCNPJ.clear();
}

// An empty street is accepted, and it decides the address in GerarXMLRJ, which then leaves the
// whole block out; GerarXML writes the attribute empty.
void TTJSPPessoa::setLogradouro(const QString &valor)
{
    using namespace tjspProcesso;
    ConferirTamanho(valor, 100, "Logradouro");
    FLogradouro = valor;
}

void TTJSPPessoa::setNumero(const QString &valor)
{
    using namespace tjspProcesso;
    ConferirTamanho(valor, 12, "Numero");
    FNumero = valor;
}

void TTJSPPessoa::setComplemento(const QString &valor)
{
    using namespace tjspProcesso;
    ConferirTamanho(valor, 50, "Complemento");
    FComplemento = valor;
}

void TTJSPPessoa::setBairro(const QString &valor)
{
    using namespace tjspProcesso;
    ConferirTamanho(valor, 60, "Bairro");
    FBairro = valor;
}

void TTJSPPessoa::setMunicipio(const QString &valor)
{
    using namespace tjspProcesso;
    ConferirTamanho(valor, 40, "Município");
    FMunicipio = valor;
}

void TTJSPPessoa::setUF(const QString &valor)
{
    using namespace tjspProcesso;
    ConferirTamanho(valor, 2, "UF");
    FUF = valor;
}

// "01310-100" already fails on its 9 characters, and "1310-100" passes the length and fails on the
// hyphen. The range test takes only ASCII digits, and an empty code passes both checks.
void TTJSPPessoa::setCep(const QString &valor)
{
    using namespace tjspProcesso;
    ConferirTamanho(valor, 8, "CEP");
    for (const QChar c : valor)
        if (c < u'0' || c > u'9')
            throw ETJSPCDAError(QStringLiteral("CEP \"%1\" somente pode conter numeros.").arg(valor));
    FCep = valor;
}

// Street and number are written even when empty, while the other address attributes disappear. The
// document line depends on the kind and on a filled number, which goes out as stored, punctuation
// included.
QByteArray TTJSPPessoa::GerarXML(int Recuo) const
{
    using namespace tjspProcesso;
    QByteArray xml;
    Linha(xml, Recuo, QByteArray("<Pessoa") + XMLAttribute("Nome", FNome, true)
                          + XMLAttribute("Genero", FGenero, false)
                          + XMLAttribute("TipoPessoa", FTipoPessoa, true)
                          + XMLAttribute("Email", FEmail, false) + '>');
    Linha(xml, Recuo + 2, QByteArray("<Endereco") + XMLAttribute("Logradouro", FLogradouro, true)
                              + XMLAttribute("Numero", FNumero, true)
                              + XMLAttribute("Complemento", FComplemento, false)
                              + XMLAttribute("Bairro", FBairro, false)
                              + XMLAttribute("Municipio", FMunicipio, false)
                              + XMLAttribute("UF", FUF, false) + XMLAttribute("CEP", FCep, false) + "/>");
    if (FTipoPessoa == u"Fisica" && !FCPF.isEmpty())
        Linha(xml, Recuo + 2, "<Documento Tipo=\"CPF\"" + XMLAttribute("Numero", FCPF, true) + "/>");
    else if (FTipoPessoa == u"Juridica" && !FCNPJ.isEmpty())
        Linha(xml, Recuo + 2, "<Documento Tipo=\"CNPJ\"" + XMLAttribute("Numero", FCNPJ, true) + "/>");
    xml.append(Recuo, ' ').append("</Pessoa>");
    return xml;
}

QByteArray TTJSPPessoa::GerarXMLRJ(int Recuo) const
{
    using namespace tjspProcesso;
    // The national model wants a sex and a kind on every person: "D"
    // (unknown) where the gender is neither M nor F and for a legal person;
    // a party of kind "Outros" goes as a natural person without document.
    const bool juridica = FTipoPessoa == u"Juridica";
    // at(0) needs a non-empty string, hence the guard. Only the first letter counts: "feminino"
    // gives F.
    const QChar genero = FGenero.isEmpty() ? QChar() : FGenero.at(0).toUpper();
    const QByteArray sexo =
        !juridica && (genero == u'M' || genero == u'F') ? QByteArray(1, char(genero.unicode())) : QByteArray("D");
    QByteArray abertura = "<pessoa" + XMLAttributeUTF8("nome", FNome, true);
    // The number passes through Digitos here, unlike in GerarXML, and a party without one gets no
    // attribute at all.
    if (FTipoPessoa == u"Fisica" && !FCPF.isEmpty())
        abertura += XMLAttributeUTF8("numeroDocumentoPrincipal", Digitos(FCPF), true);
    else if (juridica && !FCNPJ.isEmpty())
        abertura += XMLAttributeUTF8("numeroDocumentoPrincipal", Digitos(FCNPJ), true);
    abertura += " sexo=\"" + sexo + "\" tipoPessoa=\"" + QByteArray(juridica ? "juridica" : "fisica") + "\">";
    QByteArray xml;
    Linha(xml, Recuo, abertura);
    // The street alone decides whether the address is written. Once it is, the child elements
    // appear even when their values are empty.
    if (!FLogradouro.isEmpty()) {
        // In the order of the model's address.
        Linha(xml, Recuo + 2,
              "<endereco" + XMLAttributeUTF8("cep", FCep.isEmpty() ? cepDefault : FCep, false) + '>');
        Linha(xml, Recuo + 4, ElementoUTF8("logradouro", FLogradouro));
        Linha(xml, Recuo + 4, ElementoUTF8("numero", FNumero));
        Linha(xml, Recuo + 4, ElementoUTF8("complemento", FComplemento));
        Linha(xml, Recuo + 4, ElementoUTF8("bairro", FBairro));
        Linha(xml, Recuo + 4, ElementoUTF8("cidade", FMunicipio));
        Linha(xml, Recuo + 4, ElementoUTF8("estado", FUF));
        Linha(xml, Recuo + 4, "<pais>BR</pais>");
        Linha(xml, Recuo + 2, "</endereco>");
    }
    xml.append(Recuo, ' ').append("</pessoa>");
    return xml;
}

// ---- TTJSPCDA

TTJSPCDA::TTJSPCDA(const QString &Numero, const QDate &Data, double Valor, const QDate &DataAtualizacao,
                   double ValorAtualizado, qint16 AnoBaseCDA)
    : Numero(Numero)
    , Data(Data)
    , Valor(Valor)
    , DataAtualizacao(DataAtualizacao)
    , ValorAtualizado(ValorAtualizado)
    , AnoBaseCDA(AnoBaseCDA)
{
}

TTJSPCDA::TTJSPCDA(const QString &Numero, const QDate &Data, double Valor, const QDate &DataAtualizacao,
                   double ValorAtualizado, qint16 AnoBaseCDA, const QString &NomeArquivo,
                   const QByteArray &PDF)
    : TTJSPCDA(Numero, Data, Valor, DataAtualizacao, ValorAtualizado, AnoBaseCDA)
{
    // Only the folders are dropped here; the safe form of the name is made when the archive is
    // written, so NomePDF keeps the text as given.
    NomePDF = NomeSemPasta(NomeArquivo);
    ArquivoPDF = PDF;
}

// ---- TTJSPProcesso

void TTJSPProcesso::AdicionaPeticao(const QString &NomeArquivo, const QByteArray &PDF)
{
    ArquivoPDF = PDF;
    NomePDF = NomeSemPasta(NomeArquivo);
}

bool TTJSPProcesso::GerarXML()
{
    using namespace tjspProcesso;
    // Any value of TJ other than tjRJ goes on with the São Paulo layout below.
    if (TJ == tjRJ)
        return GerarXMLRJ();

    auto zip = std::make_unique<TZipArquivo>();
    // Computed once and used for both the entry and NomePeticaoInicial, which must agree for the
    // petition to be found.
    const QString nomePeticao = NomeEntradaTJSP(NomePDF);
    zip->Adicionar(nomePeticao, ArquivoPDF, false);   // a PDF: stored as it is

    QByteArray xml;
    // A size guess that saves reallocations and sets no limit: 10 CDAs reserve 7168 bytes.
    xml.reserve(2048 + CDAS.Count() * 512);
    Linha(xml, 0, "<MessageBody>");
    // Foro 53 and an amount of 1500.5 reais are written as "053" and "150050".
    Linha(xml, 2, "<Processo Foro=\"" + TresDigitos(Foro) + "\" ValorCausa=\"" + Centavos(ValorCausa)
                      + "\" NomePeticaoInicial=\"" + EscaparXMLWin1252(nomePeticao) + "\" Competencia=\""
                      + QByteArray::number(Competencia) + "\">");
    Linha(xml, 4, "<Classe>" + QByteArray::number(Classe) + "</Classe>");
    Linha(xml, 4, "<AssuntoPrincipal>" + EscaparXMLWin1252(AssuntoPrincipal) + "</AssuntoPrincipal>");
    if (!OutrosAssuntos.isEmpty()) {
        Linha(xml, 4, "<OutrosAssuntos>");
        for (const QString &assunto : OutrosAssuntos)
            Linha(xml, 6, "<Assunto>" + EscaparXMLWin1252(assunto) + "</Assunto>");
        Linha(xml, 4, "</OutrosAssuntos>");
    }
    Linha(xml, 4, "<Partes>");
    Linha(xml, 6, "<PartesAtivas>");
    Linha(xml, 8, "<Parte ParteID=\"1\">");
    Linha(xml, 0, Orgao.GerarXML(10));
    Linha(xml, 8, "</Parte>");
    Linha(xml, 6, "</PartesAtivas>");
    Linha(xml, 6, "<PartesPassivas>");
    for (int i = 0; i < Executados.Count(); ++i) {
        // ParteID 1 belongs to Orgao, so the first sued party gets 2 and the numbers stay unique
        // across both sides.
        Linha(xml, 8, "<Parte ParteID=\"" + QByteArray::number(i + 2) + "\">");
        Linha(xml, 0, Executados.Pessoa(i).GerarXML(10));
        Linha(xml, 8, "</Parte>");
    }
    Linha(xml, 6, "</PartesPassivas>");
    Linha(xml, 4, "</Partes>");
    Linha(xml, 4, "<CDAs>");
    for (int i = 0; i < CDAS.Count(); ++i) {
        const TTJSPCDA &cda = CDAS.CDA(i);
        const QString nomeCDA = NomeEntradaTJSP(cda.NomePDF);
        Linha(xml, 6, "<CDA Numero=\"" + EscaparXMLWin1252(cda.Numero) + "\" Data=\"" + DataISO(cda.Data)
                          + "\" Valor=\"" + Centavos(cda.Valor) + "\" DataAtualizacao=\""
                          + DataISO(cda.DataAtualizacao) + "\" ValorAtualizado=\""
                          + Centavos(cda.ValorAtualizado) + "\" NomeDocumento=\""
                          + EscaparXMLWin1252(nomeCDA) + "\">");
        Linha(xml, 8, "<TermosInscricao>");
        for (int t = 0; t < cda.Termos.Count(); ++t) {
            const TTJSPTermo &termo = cda.Termos.Termo(t);
            // The QByteArray around the first literal is needed: a bare literal plus a char would
            // be pointer arithmetic, not concatenation.
            Linha(xml, 10, QByteArray("<TermoInscricao CredTributario=\"") + (termo.CredTributario ? 'S' : 'N')
                               + "\" Numero=\"" + EscaparXMLWin1252(termo.Numero) + "\" Data=\""
                               + DataISO(termo.Data) + "\" Valor=\"" + Centavos(termo.Valor) + "\"/>");
        }
        Linha(xml, 8, "</TermosInscricao>");
        Linha(xml, 6, "</CDA>");
        zip->Adicionar(nomeCDA, cda.ArquivoPDF, false);
    }
    Linha(xml, 4, "</CDAs>");
    Linha(xml, 2, "</Processo>");
    Linha(xml, 0, "</MessageBody>");

    zip->Salvar(); // written whole, so that its entries read back
    FXML = std::move(xml);
    FZip = std::move(zip);
    return true;
}

// The archive gets only the petition here, which also travels inside the text as base64. Each CDA
// is reduced to one parameter line, and its terms, dates and PDF are not written.
bool TTJSPProcesso::GerarXMLRJ()
{
    using namespace tjspProcesso;
    auto zip = std::make_unique<TZipArquivo>();
    const QString nomePeticao = NomeEntradaTJSP(NomePDF);
    zip->Adicionar(nomePeticao, ArquivoPDF, false);   // a PDF: stored as it is

    QByteArray xml;
    // Base64 turns 3 bytes into 4, so a petition of 3,000,000 bytes reserves 4,000,000 for its
    // content.
    xml.reserve(2048 + ArquivoPDF.size() * 4 / 3 + CDAS.Count() * 96);
    Linha(xml, 0, "<dados:dadosBasicos competencia=\"" + QByteArray::number(Competencia)
                      + "\" classeProcessual=\"" + QByteArray::number(Classe)
                      + "\" numero=\"00000000000000000000\" codigoLocalidade=\"" + QByteArray::number(Foro)
                      + "\" nivelSigilo=\"0\">");
    Linha(xml, 2, "<polo polo=\"AT\">");
    Linha(xml, 4, "<parte>");
    Linha(xml, 0, Orgao.GerarXMLRJ(6));
    Linha(xml, 4, "</parte>");
    Linha(xml, 2, "</polo>");
    Linha(xml, 2, "<polo polo=\"PA\">");
    for (int i = 0; i < Executados.Count(); ++i) {
        Linha(xml, 4, "<parte>");
        Linha(xml, 0, Executados.Pessoa(i).GerarXMLRJ(6));
        Linha(xml, 4, "</parte>");
    }
    Linha(xml, 2, "</polo>");
    Linha(xml, 2, "<assunto principal=\"true\">");
    Linha(xml, 4, ElementoUTF8("codigoNacional", AssuntoPrincipal));
    Linha(xml, 2, "</assunto>");
    for (int i = 0; i < CDAS.Count(); ++i) {
        const TTJSPCDA &cda = CDAS.CDA(i);
        // Number 123, base year 2020 and 1500.5 reais give "123_2020_R$_1500,50_1,00"; the last
        // field is fixed.
        Linha(xml, 2, "<outroParametro nome=\"DADOS_CDA\" valor=\"" + EscaparXMLUTF8(cda.Numero) + '_'
                          + QByteArray::number(cda.AnoBaseCDA) + "_R$_" + ValorDadosCDA(cda.ValorAtualizado)
                          + "_1,00\"/>");
    }
    Linha(xml, 2, "<outroParametro nome=\"BASE_LEGAL\" valor=\"" + EscaparXMLUTF8(BaseLegal) + "\"/>");
    // In reais with a decimal point and no trailing zeros, unlike the centavos of the other
    // layout: 1500.5 stays "1500.5".
    Linha(xml, 2, "<valorCausa>" + QByteArray::number(ValorCausa, 'g', 15) + "</valorCausa>");
    Linha(xml, 0, "</dados:dadosBasicos>");
    Linha(xml, 0, "<dados:documento descricao=\"" + EscaparXMLUTF8(nomePeticao)
                      + "\" mimetype=\"application/pdf\" nivelSigilo=\"0\" tipoDocumentoLocal=\"14\" "
                        "tipoDocumento=\"58\">");
    // toBase64 adds no line breaks and its alphabet has no character that XML reserves, so the
    // content stays on one line without escaping.
    Linha(xml, 2, "<conteudo>" + ArquivoPDF.toBase64() + "</conteudo>");
    Linha(xml, 0, "</dados:documento>");
    Linha(xml, 0, "<dados:parametros nome=\"MOTIVO_GRERJ_AUSENTE\" valor=\"9\"/>");

    zip->Salvar(); // written whole, so that its entries read back
    FXML = std::move(xml);
    FZip = std::move(zip);
    return true;
}

void TTJSPProcesso::Load(const QByteArray &XML, TZipArquivo &Zip)
{
    // The archive is turned into bytes before anything is replaced. This matters when Zip is the
    // model's own, which the other overload destroys on replacing FZip.
    Load(XML, Zip.Salvar());
}

void TTJSPProcesso::Load(const QByteArray &XML, const QByteArray &BytesZip)
{
    // Opened before any member changes, so bytes that cannot be read throw with the old XML and
    // archive still paired.
    auto zip = std::make_unique<TZipArquivo>(BytesZip);
    FXML = XML;
    FZip = std::move(zip);
}
