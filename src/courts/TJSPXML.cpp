/*
 * Builds the XML message sent to the court and signs it with xmlsec, on top of libxml2 and
 * OpenSSL. The setters store the header values, body and certificate and drop the generated flag.
 * GerarXML assembles the text with an empty signature template at its end; Assinar parses that
 * text, fills the template and writes the signed text back. Both work on FXML, so GerarXML has to
 * run before Assinar. FChave keeps the prepared key between signatures.
 */
#include "TJSPXML.h"

#include "Excecoes.h"
#include "Win1252.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <xmlsec/crypto.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <mutex>

namespace tjspXml {

const QString QuebraLinha = QStringLiteral("\r\n");

// The enveloped signature the engine fills in.
const QString ModeloAssinatura = QStringLiteral(
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">\r\n"
    "<SignedInfo>\r\n"
    "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\r\n"
    "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>\r\n"
    "<Reference URI=\"\">\r\n"
    "<Transforms>\r\n"
    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>\r\n"
    "</Transforms>\r\n"
    "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>\r\n"
    "<DigestValue></DigestValue>\r\n"
    "</Reference>\r\n"
    "</SignedInfo>\r\n"
    "<SignatureValue></SignatureValue>\r\n"
    "<KeyInfo>\r\n"
    "<X509Data></X509Data>\r\n"
    "</KeyInfo>\r\n"
    "</Signature>\r\n");

} // namespace tjspXml

void IniciarAssinaturaXML()
{
    static std::once_flag iniciado;
    // libxml2 has to be up before xmlsec, and the core of xmlsec before its OpenSSL layer. If the
    // lambda throws, call_once leaves the flag unset, so the next call tries again from the start.
    std::call_once(iniciado, [] {
        xmlInitParser();
        // xmlSecCheckVersion gives 1 only when the loaded library matches the headers compiled in;
        // the other calls report failure with a negative value.
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecOpenSSLAppInit(nullptr) < 0
            || xmlSecOpenSSLInit() < 0)
            throw EKoltErro(QStringLiteral("O componente de assinatura XML não pôde ser iniciado."));
    });
}

// Works in a single pass over the input, so the "&" of an entity just written is not escaped
// again: "A&B <1>" becomes "A&amp;B &lt;1&gt;".
QString EscaparXML(const QString &valor)
{
    QString escapado;
    escapado.reserve(valor.size());
    for (const QChar c : valor) {
        switch (c.unicode()) {
        case '&':
            escapado += QLatin1String("&amp;");
            break;
        case '<':
            escapado += QLatin1String("&lt;");
            break;
        case '>':
            escapado += QLatin1String("&gt;");
            break;
        case '"':
            escapado += QLatin1String("&quot;");
            break;
        case '\'':
            escapado += QLatin1String("&apos;");
            break;
        default:
            escapado += c;
        }
    }
    return escapado;
}

// Ties the engine's key to the certificate it was made from, so that Assinar can tell when the
// certificate has changed. It owns the key; destroying it also frees the key data the key has
// adopted.
struct TTJSPXML::TChaveAssinatura
{
    TCertificadoPtr Certificado;
    xmlSecKeyPtr Chave = nullptr;
    ~TChaveAssinatura()
    {
        if (Chave)
            xmlSecKeyDestroy(Chave);
    }
};

TTJSPXML::TTJSPXML()
    : FRelogio([] { return QDateTime::currentDateTime(); })
{
}

// Defined here because the unique_ptr can only destroy TChaveAssinatura where that type is
// complete.
TTJSPXML::~TTJSPXML() = default;

void TTJSPXML::setServico(const QString &valor)
{
    FServico = valor;
    Alterado();
}

void TTJSPXML::setRemetente(const QString &valor)
{
    FRemetente = valor;
    Alterado();
}

void TTJSPXML::setDescricaoServico(const QString &valor)
{
    FDescricaoServico = valor;
    Alterado();
}

void TTJSPXML::setVersao(const QString &valor)
{
    FVersao = valor;
    Alterado();
}

void TTJSPXML::setCorpo(const QString &valor)
{
    FCorpo = valor;
    Alterado();
}

void TTJSPXML::setCertificate(TCertificadoPtr certificado)
{
    FCertificate = std::move(certificado);
    Alterado();
}

// GerarXML calls the function without testing it, so it must not be empty.
void TTJSPXML::setRelogio(std::function<QDateTime()> relogio)
{
    FRelogio = std::move(relogio);
    Alterado();
}

qint64 TTJSPXML::CodigoMensagem(const QDateTime &momento)
{
    // 2014-09-18 is day 41900 counted from 1899-12-30.
    const qint64 dias = QDate(1899, 12, 30).daysTo(momento.date()) - 41900;
    // Noon on 2014-09-19 is 1 day and 43,200,000 ms, or 129,600,000 ms, which gives code
    // 15,000,000. Multiplying before dividing keeps the precision.
    const qint64 milissegundos = dias * 86400000 + momento.time().msecsSinceStartOfDay();
    // 10,000,000 units a day: 1000 / 8640 of a millisecond count.
    return milissegundos * 1000 / 8640;
}

QString TTJSPXML::GerarXML()
{
    using namespace tjspXml;
    // The clock is read once, so that Code and Date describe the same moment even around midnight.
    const QDateTime agora = FRelogio();
    FLastCode = QString::number(CodigoMensagem(agora));
    QString xml;
    xml.reserve(FCorpo.size() + ModeloAssinatura.size() + 512);
    xml += QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + QuebraLinha;
    xml += QStringLiteral("<Message>") + QuebraLinha;
    xml += QStringLiteral("   <MessageId>") + QuebraLinha;
    const auto campo = [&xml](const char *nome, const QString &valor) {
        const QString elemento = QString::fromLatin1(nome);
        xml += QStringLiteral("       <") + elemento + u'>' + EscaparXML(valor) + QStringLiteral("</") + elemento + u'>'
               + QuebraLinha;
    };
    campo("ServiceId", FServico);
    campo("Version", FVersao);
    campo("MsgDesc", FDescricaoServico);
    campo("Code", FLastCode);
    campo("FromAddress", FRemetente);
    campo("ToAddress", QStringLiteral("TJ"));
    campo("Date", agora.date().toString(QStringLiteral("yyyy-MM-dd")));
    xml += QStringLiteral("   </MessageId>") + QuebraLinha;
    // The body goes in unescaped, so it has to be well-formed XML already. The template's empty
    // Reference URI covers the whole document, and its enveloped-signature transform leaves the
    // Signature element out of the digest.
    xml += FCorpo + ModeloAssinatura + QStringLiteral("</Message>");
    FXML = xml;
    // A later setter clears this flag but leaves the old text in FXML until the next GerarXML.
    FXMLGerado = true;
    return FXML;
}

bool TTJSPXML::Assinar()
{
    using namespace tjspXml;
    const QString titulo = QStringLiteral("Erro ao selecionar certificado");
    if (!FCertificate)
        throw ERecusa(titulo, QStringLiteral("Nenhum certificado foi escolhido para assinar a mensagem ao tribunal."));
    if (!FCertificate->TemChave())
        throw ERecusa(titulo, QStringLiteral("Certificado \"%1\" sem chave privada detectada!").arg(FCertificate->Assunto()));
    IniciarAssinaturaXML();

    // Building the engine's key is skipped while the certificate stays the same, so several
    // messages can be signed with one preparation.
    if (!FChave || FChave->Certificado != FCertificate) {
        auto chave = std::make_unique<TChaveAssinatura>();
        chave->Certificado = FCertificate;
        // The adopt call takes over one reference to the key. This extra one keeps the
        // certificate's own key alive when the engine releases its share.
        EVP_PKEY_up_ref(FCertificate->Chave());
        xmlSecKeyDataPtr dadosChave = xmlSecOpenSSLEvpKeyAdopt(FCertificate->Chave());
        // The certificate travels with the key as X509 data; that is where the engine finds what
        // it writes into the template's empty X509Data.
        xmlSecKeyDataPtr dadosX509 = xmlSecKeyDataCreate(xmlSecOpenSSLKeyDataX509Id);
        chave->Chave = xmlSecKeyCreate();
        // AdoptCert takes ownership as well, so it gets a copy and not the certificate that
        // FCertificate holds.
        X509 *copia = X509_dup(FCertificate->Certificado());
        const bool pronta = dadosChave && dadosX509 && chave->Chave && copia
                            && xmlSecKeySetValue(chave->Chave, dadosChave) == 0
                            && xmlSecOpenSSLKeyDataX509AdoptCert(dadosX509, copia) == 0
                            && xmlSecKeyAdoptData(chave->Chave, dadosX509) == 0;
        if (!pronta)
            throw EKoltErro(QStringLiteral("A chave do certificado \"%1\" não pôde ser usada para assinar.")
                                .arg(FCertificate->Assunto()));
        FChave = std::move(chave);
    }

    // The bytes must agree with the ISO-8859-1 declaration at the head of the text, by which the
    // parser decodes them. Parsing also turns CRLF line ends into LF, so the signed text differs
    // from GerarXML's in that respect.
    const QByteArray texto = XmlEmLatin1(FXML);
    xmlDocPtr documento = xmlReadMemory(texto.constData(), int(texto.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!documento)
        throw EKoltErro(QStringLiteral("A mensagem ao tribunal não é um XML válido e não pôde ser assinada."));
    xmlNodePtr assinatura = xmlSecFindNode(xmlDocGetRootElement(documento), xmlSecNodeSignature, xmlSecDSigNs);
    bool assinado = false;
    if (assinatura) {
        xmlSecDSigCtxPtr contexto = xmlSecDSigCtxCreate(nullptr);
        // Destroying the context destroys its signKey, hence a duplicate: the key in FChave must
        // survive for the next message.
        contexto->signKey = xmlSecKeyDuplicate(FChave->Chave);
        assinado = contexto->signKey && xmlSecDSigCtxSign(contexto, assinatura) == 0;
        xmlSecDSigCtxDestroy(contexto);
        if (!assinado) {
            xmlFreeDoc(documento);
            throw EKoltErro(QStringLiteral("A mensagem ao tribunal não pôde ser assinada com o certificado \"%1\".")
                                .arg(FCertificate->Assunto()));
        }
        xmlChar *saida = nullptr;
        int tamanho = 0;
        // The output keeps the declared encoding, one byte per character, so fromLatin1 reads it
        // back without loss; the buffer belongs to libxml2 and goes back through xmlFree.
        xmlDocDumpMemoryEnc(documento, &saida, &tamanho, "ISO-8859-1");
        FXML = QString::fromLatin1(reinterpret_cast<const char *>(saida), tamanho);
        xmlFree(saida);
    }
    xmlFreeDoc(documento);
    return true;
}
