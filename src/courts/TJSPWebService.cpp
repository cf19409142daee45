#include "TJSPWebService.h"

#include "AssinaturaPDF.h"
#include "Excecoes.h"
#include "ProcessoPDF.h"
#include "LogPeticionamento.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <openssl/evp.h>

#include <memory>

namespace tjspWebService {

const QString NamespaceEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString NamespaceServico = QStringLiteral("ServicoPJ");

struct TRespostaSoap
{
    bool TemSaida = false;
    QString Saida;
    bool Falha = false;
    QString TextoFalha;
};

TRespostaSoap LerRespostaSoap(const QByteArray &corpo)
{
    TRespostaSoap resposta;
    QXmlStreamReader leitor(corpo);
    while (!leitor.atEnd()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView nome = leitor.name();
        if (nome == QLatin1String("Fault")) {
            resposta.Falha = true;
        } else if (nome == QLatin1String("faultstring")) {
            resposta.TextoFalha = leitor.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (nome == QLatin1String("out") && !resposta.TemSaida) {
            resposta.TemSaida = true;
            resposta.Saida = leitor.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (leitor.hasError() && !resposta.TemSaida && !resposta.Falha)
        resposta = TRespostaSoap();
    return resposta;
}

} // namespace tjspWebService

TTJSPWebService::TTJSPWebService(const QString &url, TConfiguracaoLocalTribunal configuracao)
    : TTJWebService(url, std::move(configuracao))
{
    FTJSPXML.setVersao(QStringLiteral("1.0"));
    FTJSPXML.setRemetente(QStringLiteral("PGM"));
}

TTJSPWebService::~TTJSPWebService() = default;

bool TTJSPWebService::AssinarCDA(QByteArray &pdf)
{
    TCertificadoPtr certificado = GetSignatureCDACert();
    if (!FLeitorPDF)
        FLeitorPDF = std::make_unique<TProcessoPDF>();
    TAssinaturaPDF assinatura(std::move(certificado), FLeitorPDF.get());
    return assinatura.AssinarPDF(pdf);
}

QByteArray TTJSPWebService::EnvelopeSoap(const QString &operacao, const QString &in0, const QString &in1)
{
    using namespace tjspWebService;
    QByteArray envelope;
    QXmlStreamWriter escritor(&envelope);
    escritor.writeStartDocument();
    escritor.writeNamespace(NamespaceEnvelope, QStringLiteral("SOAP-ENV"));
    escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Envelope"));
    escritor.writeNamespace(NamespaceServico, QStringLiteral("ser"));
    escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Body"));
    escritor.writeStartElement(NamespaceServico, operacao);
    escritor.writeTextElement(NamespaceServico, QStringLiteral("in0"), in0);
    if (!in1.isNull())
        escritor.writeTextElement(QStringLiteral("in1"), in1);
    escritor.writeEndElement();
    escritor.writeEndElement();
    escritor.writeEndElement();
    escritor.writeEndDocument();
    return envelope;
}

QString TTJSPWebService::ChamarServico(const QString &operacao, const QString &in0, const QString &in1)
{
    using namespace tjspWebService;
    const TRespostaTribunal resposta =
        Postar(EnvelopeSoap(operacao, in0, in1), QByteArrayLiteral("text/xml; charset=utf-8"), QByteArrayLiteral("\"\""));
    const TRespostaSoap soap = LerRespostaSoap(resposta.Corpo);
    if (soap.Falha)
        throw EComunicacaoTribunal(QStringLiteral("O serviço do tribunal recusou a chamada %1: %2")
                                       .arg(operacao, soap.TextoFalha.isEmpty() ? QStringLiteral("falha sem descrição.")
                                                                                : soap.TextoFalha));
    if (resposta.Status != 200)
        throw EComunicacaoTribunal(
            QStringLiteral("O serviço do tribunal respondeu à chamada %1 com o erro HTTP %2.").arg(operacao).arg(resposta.Status));
    if (!soap.TemSaida)
        throw EComunicacaoTribunal(
            QStringLiteral("O serviço do tribunal não devolveu o resultado da chamada %1.").arg(operacao));
    return soap.Saida;
}

void TTJSPWebService::ProcessarRetorno(const QString &retorno)
{
    FResposta = FindTag(retorno, QStringLiteral("Resposta"));
    const QString mensagem = FindTag(retorno, QStringLiteral("Mensagem"));
    FResposta = DeleteTag(FResposta, QStringLiteral("Mensagem"));
    bool numero = false;
    const int codigo = FindTag(mensagem, QStringLiteral("Codigo")).trimmed().toInt(&numero);
    FLastCodigo = numero ? codigo : -1;
    FLastDescricao = FindTag(mensagem, QStringLiteral("Descricao"));
}

void TTJSPWebService::ProcessarRetornoZip(const QString &base64)
{
    Base64ToZip(base64, *FLastZip);
    FLastCodigo = -1;
    FLastDescricao.clear();
    FResposta.clear();
    QByteArray resposta;
    if (!ExisteArquivoNoZIP(*FLastZip, QStringLiteral("Resposta.xml"), resposta))
        return;
    const bool utf8 = resposta.left(100).contains("UTF-8") || resposta.left(100).contains("utf-8");
    ProcessarRetorno(utf8 ? QString::fromUtf8(resposta) : QString::fromLatin1(resposta));
}

QString TTJSPWebService::WriteLog(const QString &texto, const QString &rotulo)
{
    TLogPeticionamento::Gravar(rotulo, texto);
    return texto;
}

QString TTJSPWebService::EnvelopeAssinado(const QString &servico, const QString &descricao, const QString &corpo)
{
    FTJSPXML.setServico(servico);
    FTJSPXML.setDescricaoServico(descricao);
    FTJSPXML.setCorpo(corpo);
    FTJSPXML.GerarXML();
    FTJSPXML.Assinar();
    return WriteLog(FTJSPXML.GetXml(), descricao + QStringLiteral(" - Envio"));
}

void TTJSPWebService::Solicitar(const QString &servico, const QString &descricao, const QString &corpo,
                                const QString &operacao)
{
    const QString enviada = EnvelopeAssinado(servico, descricao, corpo);
    const QString resposta = ChamarServico(operacao, enviada);
    FLastXML = WriteLog(resposta, descricao + QStringLiteral(" - Retorno"));
    ProcessarRetorno(FLastXML);
}

void TTJSPWebService::SolicitarZip(const QString &servico, const QString &descricao, const QString &corpo,
                                   const QString &operacao, const QString &in1)
{
    const QString enviada = EnvelopeAssinado(servico, descricao, corpo);
    const QString resposta = ChamarServico(operacao, enviada, in1);
    FLastXML = WriteLog(resposta, descricao + QStringLiteral(" - Retorno"));
    ProcessarRetornoZip(FLastXML);
}

QString TTJSPWebService::AssinaString(const QString &texto)
{
    const TCertificadoPtr certificado = GetCert();
    if (!certificado->TemChave())
        throw ERecusa(QStringLiteral("Erro ao selecionar certificado"),
                      QStringLiteral("Certificado \"%1\" sem chave privada detectada!").arg(certificado->Assunto()));
    const QByteArray bytes = texto.toLatin1();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contexto(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    size_t tamanho = 0;
    QByteArray assinatura;
    bool assinado = contexto
                    && EVP_DigestSignInit(contexto.get(), nullptr, EVP_sha1(), nullptr, certificado->Chave()) == 1
                    && EVP_DigestSign(contexto.get(), nullptr, &tamanho,
                                      reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size())) == 1;
    if (assinado) {
        assinatura.resize(qsizetype(tamanho));
        assinado = EVP_DigestSign(contexto.get(), reinterpret_cast<unsigned char *>(assinatura.data()), &tamanho,
                                  reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size())) == 1;
        assinatura.resize(qsizetype(tamanho));
    }
    if (!assinado)
        throw EKoltErro(QStringLiteral("O desafio do tribunal não pôde ser assinado com o certificado \"%1\".")
                            .arg(certificado->Assunto()));
    return QString::fromLatin1(assinatura.toBase64());
}

bool TTJSPWebService::SolicitaLogon(const QString &ACertInstituicao)
{
    if (!CertSet()) {
        LiberarCertificadoInstituicao();
        setCertificadoInstituicao(ACertInstituicao);
        GetCert();
    }
    FTJSPXML.setCertificate(Certificate());
    setCertificadoInstituicao(Certificate()->Assunto());

    Solicitar(QStringLiteral("SolicitaLogon"), QStringLiteral("Solicitação do Desafio de Logon"),
              QStringLiteral("<MessageBody/>"), QStringLiteral("SolicitaLogon"));
    if (FLastCodigo != 0)
        return false;
    const QString desafio = FindTag(FResposta, QStringLiteral("Desafio"));
    const QString assinado = AssinaString(desafio);
    Solicitar(QStringLiteral("ConfirmaLogon"), QStringLiteral("Confirmação do Desafio de Login"),
              QStringLiteral("<MessageBody><DesafioAssinado>") + EscaparXML(assinado)
                  + QStringLiteral("</DesafioAssinado></MessageBody>"),
              QStringLiteral("confirmaLogon"));
    return FLastCodigo == 0;
}
