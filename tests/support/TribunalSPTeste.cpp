#include "TribunalSPTeste.h"

#include "AutoridadeTeste.h"
#include "TJSPXML.h"
#include "TJWebService.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <libxml/parser.h>
#include <xmlsec/crypto.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <optional>

namespace tribunalSPTeste {

const QString NamespaceEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

QString Resposta(int codigo, const QString &descricao, const QString &resto)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Message><MessageId><ServiceId>Resposta"
                          "</ServiceId></MessageId><MessageBody><Resposta><Mensagem><Codigo>%1</Codigo><Descricao>%2"
                          "</Descricao></Mensagem>%3</Resposta></MessageBody></Message>")
        .arg(codigo)
        .arg(EscaparXML(descricao), resto);
}

} // namespace tribunalSPTeste

TTribunalSPTeste::TTribunalSPTeste(bool certificadoConfiavel)
    : FServidor(TAutoridadeTeste::Instancia().CertificadoServidor(certificadoConfiavel),
                TAutoridadeTeste::Instancia().ChaveServidor(certificadoConfiavel))
{
    FServidor.AoReceber = [this](QSslSocket *socket) { Receber(socket); };
}

void TTribunalSPTeste::Receber(QSslSocket *socket)
{
    QByteArray recebido = socket->property("recebido").toByteArray() + socket->readAll();
    socket->setProperty("recebido", recebido);
    const qsizetype fimCabecalhos = recebido.indexOf("\r\n\r\n");
    if (fimCabecalhos < 0)
        return;
    qsizetype tamanho = 0;
    QByteArray soapAction;
    const QList<QByteArray> linhas = recebido.left(fimCabecalhos).split('\n');
    for (const QByteArray &linha : linhas) {
        const qsizetype doisPontos = linha.indexOf(':');
        if (doisPontos <= 0)
            continue;
        const QByteArray nome = linha.left(doisPontos).trimmed().toLower();
        if (nome == "content-length")
            tamanho = linha.mid(doisPontos + 1).trimmed().toLongLong();
        else if (nome == "soapaction")
            soapAction = linha.mid(doisPontos + 1).trimmed();
    }
    const QByteArray corpo = recebido.mid(fimCabecalhos + 4);
    if (corpo.size() < tamanho)
        return;
    socket->setProperty("recebido", QByteArray());
    Atender(socket, corpo.left(tamanho), soapAction);
}

void TTribunalSPTeste::Atender(QSslSocket *socket, const QByteArray &corpo, const QByteArray &soapAction)
{
    using namespace tribunalSPTeste;
    TChamada chamada;
    chamada.Corpo = corpo;
    chamada.SoapAction = soapAction;
    QXmlStreamReader leitor(corpo);
    bool noCorpo = false;
    while (!leitor.atEnd()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (leitor.name() == QLatin1String("Body")) {
            noCorpo = true;
        } else if (noCorpo && chamada.Operacao.isEmpty()) {
            chamada.Operacao = leitor.name().toString();
        } else if (leitor.name() == QLatin1String("in0")) {
            chamada.Mensagem = leitor.readElementText();
        }
    }
    Chamadas.append(chamada);

    std::optional<TFalha> falha = FFalhas.isEmpty() ? std::nullopt : std::optional<TFalha>(FFalhas.dequeue());
    // A court that dropped a connection is gone: the client's own retries
    // of the request are dropped too.
    if (falha == TFalha::Queda)
        FCaido = true;
    if (FCaido)
        falha = TFalha::Queda;
    if (falha == TFalha::Silencio)
        return;
    if (falha == TFalha::Queda) {
        socket->abort();
        return;
    }
    if (falha == TFalha::Http500) {
        Responder(socket, 500, "text/plain", "Internal Server Error");
        return;
    }
    if (falha == TFalha::FalhaSoap) {
        QByteArray envelope;
        QXmlStreamWriter escritor(&envelope);
        escritor.writeStartDocument();
        escritor.writeNamespace(NamespaceEnvelope, QStringLiteral("soapenv"));
        escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Envelope"));
        escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Body"));
        escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Fault"));
        escritor.writeTextElement(QStringLiteral("faultcode"), QStringLiteral("soapenv:Server"));
        escritor.writeTextElement(QStringLiteral("faultstring"), QStringLiteral("Erro interno do serviço"));
        escritor.writeEndDocument();
        Responder(socket, 500, "text/xml; charset=utf-8", envelope);
        return;
    }

    QString saida;
    if (falha == TFalha::SemMensagem) {
        saida = QStringLiteral("<Message><MessageBody><Resposta><Desafio>%1</Desafio></Resposta></MessageBody></Message>")
                    .arg(Desafio);
    } else if (falha == TFalha::Recusa) {
        saida = Resposta(CodigoRecusa, DescricaoRecusa, QString());
    } else if (chamada.Operacao == QLatin1String("SolicitaLogon")) {
        saida = Resposta(0, QString(), QStringLiteral("<Desafio>%1</Desafio>").arg(EscaparXML(Desafio)));
    } else if (chamada.Operacao == QLatin1String("confirmaLogon")) {
        QByteArray certificado;
        AssinaturaValida = VerificarAssinatura(chamada.Mensagem, &certificado);
        DesafioValido = AssinaturaValida
                        && VerificarDesafio(Desafio, TTJWebService::FindTag(chamada.Mensagem, QStringLiteral("DesafioAssinado")),
                                            certificado);
        saida = AssinaturaValida && DesafioValido ? Resposta(0, QStringLiteral("Logon efetuado"), QString())
                                                  : Resposta(3, QStringLiteral("Assinatura inválida"), QString());
    } else {
        saida = Resposta(99, QStringLiteral("Operação desconhecida"), QString());
    }
    Responder(socket, 200, "text/xml; charset=utf-8", RespostaOperacao(chamada.Operacao, saida));
}

QByteArray TTribunalSPTeste::RespostaOperacao(const QString &operacao, const QString &saida) const
{
    using namespace tribunalSPTeste;
    QByteArray envelope;
    QXmlStreamWriter escritor(&envelope);
    escritor.writeStartDocument();
    escritor.writeNamespace(NamespaceEnvelope, QStringLiteral("soapenv"));
    escritor.writeNamespace(QStringLiteral("ServicoPJ"), QStringLiteral("ns1"));
    escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Envelope"));
    escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Body"));
    escritor.writeStartElement(QStringLiteral("ServicoPJ"), operacao + QStringLiteral("Response"));
    escritor.writeTextElement(QStringLiteral("ServicoPJ"), QStringLiteral("out"), saida);
    escritor.writeEndDocument();
    return envelope;
}

void TTribunalSPTeste::Responder(QSslSocket *socket, int status, const QByteArray &tipo, const QByteArray &corpo)
{
    QByteArray texto = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Erro") + "\r\n";
    texto += "Content-Type: " + tipo + "\r\nContent-Length: " + QByteArray::number(corpo.size())
             + "\r\nConnection: close\r\n\r\n" + corpo;
    socket->write(texto);
    socket->disconnectFromHost();
}

bool TTribunalSPTeste::VerificarAssinatura(const QString &mensagem, QByteArray *certificado)
{
    IniciarAssinaturaXML();
    const QByteArray bytes = mensagem.toLatin1();
    xmlDocPtr documento = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!documento)
        return false;
    bool valida = false;
    xmlNodePtr no = xmlSecFindNode(xmlDocGetRootElement(documento), xmlSecNodeSignature, xmlSecDSigNs);
    xmlSecKeysMngrPtr chaves = xmlSecKeysMngrCreate();
    const QByteArray autoridade = TAutoridadeTeste::Instancia().AutoridadePem();
    if (no && chaves && xmlSecCryptoAppDefaultKeysMngrInit(chaves) == 0
        && xmlSecCryptoAppKeysMngrCertLoadMemory(chaves, reinterpret_cast<const xmlSecByte *>(autoridade.constData()),
                                                 static_cast<xmlSecSize>(autoridade.size()), xmlSecKeyDataFormatPem,
                                                 xmlSecKeyDataTypeTrusted)
               == 0) {
        xmlSecDSigCtxPtr contexto = xmlSecDSigCtxCreate(chaves);
        contexto->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
        valida = xmlSecDSigCtxVerify(contexto, no) == 0 && contexto->status == xmlSecDSigStatusSucceeded;
        if (valida && certificado && contexto->signKey) {
            xmlSecKeyDataPtr dados = xmlSecKeyGetData(contexto->signKey, xmlSecOpenSSLKeyDataX509Id);
            X509 *x509 = dados ? xmlSecOpenSSLKeyDataX509GetKeyCert(dados) : nullptr;
            if (!x509 && dados && xmlSecOpenSSLKeyDataX509GetCertsSize(dados) > 0)
                x509 = xmlSecOpenSSLKeyDataX509GetCert(dados, 0);
            if (x509) {
                unsigned char *der = nullptr;
                const int tamanho = i2d_X509(x509, &der);
                *certificado = QByteArray(reinterpret_cast<const char *>(der), tamanho);
                OPENSSL_free(der);
            }
        }
        xmlSecDSigCtxDestroy(contexto);
    }
    if (chaves)
        xmlSecKeysMngrDestroy(chaves);
    xmlFreeDoc(documento);
    return valida;
}

bool TTribunalSPTeste::VerificarDesafio(const QString &texto, const QString &assinaturaBase64, const QByteArray &certificado)
{
    const unsigned char *der = reinterpret_cast<const unsigned char *>(certificado.constData());
    X509 *x509 = d2i_X509(nullptr, &der, long(certificado.size()));
    if (!x509)
        return false;
    const QByteArray assinatura = QByteArray::fromBase64(assinaturaBase64.toLatin1());
    const QByteArray bytes = texto.toLatin1();
    EVP_MD_CTX *contexto = EVP_MD_CTX_new();
    const bool valida =
        EVP_DigestVerifyInit(contexto, nullptr, EVP_sha1(), nullptr, X509_get0_pubkey(x509)) == 1
        && EVP_DigestVerify(contexto, reinterpret_cast<const unsigned char *>(assinatura.constData()),
                            size_t(assinatura.size()), reinterpret_cast<const unsigned char *>(bytes.constData()),
                            size_t(bytes.size()))
               == 1;
    EVP_MD_CTX_free(contexto);
    X509_free(x509);
    return valida;
}
