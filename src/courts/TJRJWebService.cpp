/*
 * Files a process at the court with one SOAP request and keeps the reply for later questions.
 * Ajuizamento signs the first document of the archive, puts it into the process XML as Base64, has
 * Requisicao wrap that XML in the envelope, posts it and reads the outcome with LerResposta. The
 * raw reply stays in FResposta, from which GetResposta cuts single values by text search, so it
 * has something to give only after a filing. The manifestant's id and password must be set before
 * filing, as Criar does.
 */
#include "TJRJWebService.h"

#include "AssinaturaPDF.h"
#include "FuncoesArquivos.h"
#include "ProcessoPDF.h"
#include "TJSPProcesso.h"
#include "TJSPXML.h"

#include <QXmlStreamReader>

const QString TTJRJWebService::NamespaceEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString TTJRJWebService::NamespaceServico = QStringLiteral("http://www.cnj.jus.br/servico-intercomunicacao-2.2.2/");
const QString TTJRJWebService::NamespaceTipos = QStringLiteral("http://www.cnj.jus.br/tipos-servico-intercomunicacao-2.2.2");
const QString TTJRJWebService::NamespaceIntercomunicacao = QStringLiteral("http://www.cnj.jus.br/intercomunicacao-2.2.2");

namespace tjrjWebService {

// Used for the action sent along with the request; Requisicao writes the element name out itself,
// so a change of operation has to be made in both places.
const QString Operacao = QStringLiteral("entregarManifestacaoProcessual");

// The endpoint the client calls: the court's own when it names "tjrj",
// the homologation one of the local settings otherwise.
QString Endereco(const QString &url, const TConfiguracaoLocalTribunal &configuracao)
{
    return url.contains(QLatin1String("tjrj"), Qt::CaseSensitive) ? url : configuracao.EnderecoHomologacaoMNI;
}

// What the reply says: the success flag and message of the filing's reply
// element, or the text of a SOAP fault.
struct TRespostaMNI
{
    bool Falha = false;
    QString TextoFalha;
    bool Sucesso = false;
    QString Mensagem;
};

// Elements are matched by local name, whatever their prefix. The depth counter is shared with the
// helpers and has to go through each call. A reply with none of these elements reads as a refusal
// with an empty message, since both flags start false.
TRespostaMNI LerResposta(const QByteArray &corpo)
{
    TRespostaMNI resposta;
    QXmlStreamReader leitor(corpo);
    int profundidade = 0;
    while (tjWebService::ProximoElementoResposta(leitor, profundidade)) {
        const QStringView nome = leitor.name();
        if (nome == QLatin1String("Fault"))
            resposta.Falha = true;
        else if (nome == QLatin1String("faultstring"))
            resposta.TextoFalha = tjWebService::TextoElementoResposta(leitor, profundidade).trimmed();
        else if (nome == QLatin1String("sucesso"))
            resposta.Sucesso = tjWebService::TextoElementoResposta(leitor, profundidade).trimmed() == QLatin1String("true");
        else if (nome == QLatin1String("mensagem"))
            resposta.Mensagem = tjWebService::TextoElementoResposta(leitor, profundidade);
    }
    return resposta;
}

// The characters after the first "<parametro nome="NOME" valor="".
qsizetype InicioParametro(const QString &resposta, const QString &nome)
{
    // Matched as plain text, so the attributes must come in this order. For ORGAO_DESTINO the mark
    // is 39 characters long: found at 100, the value starts at 139.
    const QString marca = QStringLiteral("<parametro nome=\"%1\" valor=\"").arg(nome);
    const qsizetype posicao = resposta.indexOf(marca);
    return posicao < 0 ? -1 : posicao + marca.size();
}

} // namespace tjrjWebService

// A missing endpoint is only noted here and reported by Ajuizamento, so the client can still be
// created and asked to log on without one.
TTJRJWebService::TTJRJWebService(const QString &url, const TConfiguracaoLocalTribunal &configuracao)
    : TTJWebService(tjrjWebService::Endereco(url, configuracao), configuracao)
    , FSemHomologacao(tjrjWebService::Endereco(url, configuracao).trimmed().isEmpty()
                      && !url.contains(QLatin1String("tjrj"), Qt::CaseSensitive))
{
}

// Defined here, where TProcessoPDF is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
TTJRJWebService::~TTJRJWebService() = default;

std::unique_ptr<TTJWebService> TTJRJWebService::Criar(const QString &url, const QString &usuario, const QString &senha)
{
    auto cliente = std::make_unique<TTJRJWebService>(url);
    cliente->SetidManifestante(usuario);
    cliente->SetsenhaManifestante(senha);
    return cliente;
}

bool TTJRJWebService::SolicitaLogon(const QString &)
{
    // Callers such as TestarLogon read the code after the logon, and one left by an earlier filing
    // would look like a refusal.
    FLastCodigo = 0;
    return true;
}

TProcessoPDF &TTJRJWebService::LeitorPDF()
{
    // Made at the first signing and kept for later ones; the signature object gets a pointer to
    // it.
    if (!FLeitorPDF)
        FLeitorPDF = std::make_unique<TProcessoPDF>();
    return *FLeitorPDF;
}

// The id and password are escaped here, but corpo goes in as it is and must already be well-formed
// UTF-8 XML.
QByteArray TTJRJWebService::Requisicao(const QString &idManifestante, const QString &senhaManifestante,
                                       const QByteArray &corpo, const QDateTime &envio)
{
    const QByteArray fim = QByteArrayLiteral("\r\n");
    QByteArray texto;
    texto += R"(<?xml version="1.0" encoding="UTF-8"?>)" + fim;
    texto += "<soap:Envelope xmlns:soap=\"" + NamespaceEnvelope.toUtf8() + "\" xmlns:mni=\"" + NamespaceServico.toUtf8()
             + "\" xmlns:dados=\"" + NamespaceTipos.toUtf8() + "\" " + fim;
    texto += "xmlns=\"" + NamespaceIntercomunicacao.toUtf8() + "\">" + fim;
    texto += "<soap:Header/>" + fim;
    texto += "\t<soap:Body>" + fim;
    texto += "\t\t<mni:entregarManifestacaoProcessual>" + fim;
    texto += "<dados:idManifestante>" + EscaparXML(idManifestante).toUtf8() + "</dados:idManifestante>" + fim;
    texto += "<dados:senhaManifestante>" + EscaparXML(senhaManifestante).toUtf8() + "</dados:senhaManifestante>" + fim;
    // The moment of sending goes after the documents, before the parameters.
    const QByteArray dataEnvio =
        "<dados:dataEnvio>" + envio.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "</dados:dataEnvio>";
    // The search text leaves the tag open, so it matches with or without attributes. When the body
    // has no parameters, the moment of sending goes at its end.
    const qsizetype parametros = corpo.indexOf("<dados:parametros");
    if (parametros < 0)
        texto += corpo + fim + dataEnvio + fim;
    else
        texto += corpo.left(parametros) + dataEnvio + fim + corpo.mid(parametros) + fim;
    texto += "</mni:entregarManifestacaoProcessual>" + fim;
    texto += "</soap:Body>" + fim;
    texto += "</soap:Envelope>" + fim;
    return texto;
}

bool TTJRJWebService::Ajuizamento(TTJSPProcesso &processo, bool, const QString &ACertProcurador)
{
    using namespace tjrjWebService;
    // Checked first, so that nothing is signed, changed in the process or sent without an
    // endpoint.
    if (FSemHomologacao)
        throw EComunicacaoTribunal(
            QStringLiteral("O endereço do tribunal não é o do Tribunal de Justiça do Rio de Janeiro e o endereço de "
                           "homologação não está configurado (EnderecoHomologacaoMNI da seção [Tribunal] do arquivo de "
                           "configuração da estação)."));
    // Has to come before GetSignatureCert is asked for the signing certificate below.
    setCertificadoProcurador(ACertProcurador);

    QString nomePeticao;
    if (processo.Zip() && processo.Zip()->Count() > 0) {
        nomePeticao = processo.Zip()->Nome(0);
        QByteArray peticao = processo.Zip()->Conteudo(0);
        TAssinaturaPDF assinatura(GetSignatureCert(), &LeitorPDF());
        if (assinatura.AssinarPDF(peticao))
            processo.ArquivoPDF = peticao;
    }

    QByteArray assinado;
    const QByteArray abre = QByteArrayLiteral("<conteudo>");
    const qsizetype inicio = processo.XML().indexOf(abre);
    if (inicio >= 0) {
        QByteArray xml = processo.XML();
        const qsizetype fim = xml.indexOf(QByteArrayLiteral("</conteudo>"), inicio);
        const qsizetype depois = inicio + abre.size();
        // Replaces whatever stands between the tags, so filing the same process again does not
        // pile up documents. With the opening tag at 50, the content starts at 60; if the closing
        // tag is also at 60, nothing is removed and the Base64 is just inserted.
        xml.replace(depois, fim < 0 ? 0 : fim - depois, processo.ArquivoPDF.toBase64());
        assinado = processo.ArquivoPDF;
        // The request below takes its body from processo.XML(), so the model must hold the changed
        // XML by then; its archive is passed along with it.
        processo.Load(xml, processo.Zip() ? processo.Zip()->Salvar() : QByteArray());
    }

    const TRespostaTribunal resposta =
        Postar(Requisicao(FidManifestante, FsenhaManifestante, processo.XML(), Agora().toLocalTime()),
               QByteArrayLiteral("text/xml; charset=utf-8"), "\"" + (NamespaceServico + Operacao).toUtf8() + "\"");
    FLastXML = QString::fromUtf8(resposta.Corpo);
    // Emptied so that a fault or an HTTP error does not leave values of the previous filing for
    // GetResposta.
    FResposta.clear();
    FLastZip = std::make_unique<TZipArquivo>();
    const TRespostaMNI mni = LerResposta(resposta.Corpo);
    // Looked at before the HTTP status, because SOAP 1.1 sends faults with status 500 and the
    // fault's own text would be lost behind the general error.
    if (mni.Falha) {
        FLastCodigo = 2;
        FLastDescricao = mni.TextoFalha;
        return false;
    }
    if (resposta.Status != 200)
        throw EComunicacaoTribunal(
            QStringLiteral("O serviço do tribunal respondeu com o erro HTTP %1.").arg(resposta.Status));

    FLastCodigo = mni.Sucesso ? 0 : 1;
    FLastDescricao = mni.Mensagem;
    // Set on a refusal too, and before the receipt is looked up below, since RespostaSemNamespace
    // reads this field.
    FResposta = FLastXML;
    if (!mni.Sucesso)
        return false;
    FLastZip->Adicionar(QStringLiteral("Resposta.xml"), FLastXML.toUtf8());
    FLastZip->Adicionar(nomePeticao, assinado);
    FLastZip->Adicionar(QStringLiteral("recibo.pdf"),
                        DecodeBase64(FindTag(RespostaSemNamespace(), QStringLiteral("recibo")).toLatin1()));
    FLastZip->Salvar();   // written, so that its entries read back
    return true;
}

// Works on a copy and leaves FResposta as received. Without the attribute an element opens with
// its bare name, which the plain searches for tags such as "<dataOperacao>" need.
QString TTJRJWebService::RespostaSemNamespace() const
{
    QString resposta = FResposta;
    return resposta.remove(QStringLiteral(" xmlns=\"%1\"").arg(NamespaceTipos));
}

QString TTJRJWebService::GetResposta(const QString &tag)
{
    using namespace tjrjWebService;
    const QString resposta = RespostaSemNamespace();
    if (tag == QLatin1String("DataHora")) {
        const QString marca = QStringLiteral("<dataOperacao>");
        const qsizetype posicao = resposta.indexOf(marca);
        if (posicao < 0)
            return QString();
        // The reply gives yyyyMMddHHmmss; the pieces are cut by position and the last two digits,
        // the seconds, are dropped.
        const QString data = resposta.mid(posicao + marca.size(), 14);
        return QStringLiteral("%1-%2-%3 %4:%5")
            .arg(data.mid(0, 4), data.mid(4, 2), data.mid(6, 2), data.mid(8, 2), data.mid(10, 2));
    }
    if (tag == QLatin1String("Protocolo")) {
        const qsizetype inicio = InicioParametro(resposta, QStringLiteral("NUMERO_PROCESSO"));
        // The unified process number has 20 digits when written without punctuation.
        return inicio < 0 ? QString() : resposta.mid(inicio, 20);
    }
    if (tag.compare(QLatin1String("ORGAO_DESTINO"), Qt::CaseInsensitive) == 0) {
        const qsizetype inicio = InicioParametro(resposta, QStringLiteral("ORGAO_DESTINO"));
        if (inicio < 0)
            return QString();
        // The value ends at the next quote; without one, -1 makes mid take the rest of the reply.
        const qsizetype aspas = resposta.indexOf(u'"', inicio);
        return resposta.mid(inicio, aspas < 0 ? -1 : aspas - inicio);
    }
    return QString();
}
