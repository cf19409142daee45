/*
 * Carries out the court's SOAP operations: logon by signed challenge, filing of petitions, and
 * reading and acknowledging of notices. A request usually passes through EnvelopeAssinado, which
 * signs the message body, then ChamarServico, which posts it and extracts the result, and then
 * ProcessarRetorno for a text reply or LerRetornoZip for a base64 archive. The outcome stays in
 * shared members (FLastCodigo, FLastDescricao, FResposta, FLastXML, FLastZip, FRetornoZip) that
 * the next request overwrites, so callers must read them before asking again. SolicitaLogon hands
 * the certificate to the message signer and therefore comes before the signed requests. The
 * reference queries at the end skip signing and return the raw text.
 */
#include "TJSPWebService.h"

#include "AssinaturaPDF.h"
#include "Excecoes.h"
#include "ProcessoPDF.h"
#include "LogPeticionamento.h"
#include "TJSPIntimacao.h"
#include "TJSPPetInter.h"
#include "TJSPProcesso.h"
#include "FuncoesArquivos.h"
#include "Win1252.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <openssl/evp.h>

#include <memory>

namespace tjspWebService {

const QString NamespaceEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString NamespaceServico = QStringLiteral("ServicoPJ");

// TemSaida is kept apart from Saida so that an empty result element can be told from a reply that
// has none.
struct TRespostaSoap
{
    bool TemSaida = false;
    QString Saida;
    bool Falha = false;
    QString TextoFalha;
};

// Elements are matched by local name, so the prefixes the server chooses do not matter. The same
// profundidade must go to both helpers, since they share the reader's position.
TRespostaSoap LerRespostaSoap(const QByteArray &corpo)
{
    TRespostaSoap resposta;
    QXmlStreamReader leitor(corpo);
    int profundidade = 0;
    while (tjWebService::ProximoElementoResposta(leitor, profundidade)) {
        const QStringView nome = leitor.name();
        // Only the flag is set here and the reading goes on, because the description comes in a
        // child element further down.
        if (nome == QLatin1String("Fault")) {
            resposta.Falha = true;
        } else if (nome == QLatin1String("faultstring")) {
            // An empty description is possible; ChamarServico then puts a fixed text in its place.
            resposta.TextoFalha = tjWebService::TextoElementoResposta(leitor, profundidade).trimmed();
        } else if (nome == QLatin1String("out") && !resposta.TemSaida) {
            // The first result element wins; later ones of the same name are ignored.
            resposta.TemSaida = true;
            resposta.Saida = tjWebService::TextoElementoResposta(leitor, profundidade);
        }
    }
    // A body that breaks off after a result or a fault keeps what was read. With neither, the
    // reply is reset to empty and ChamarServico reports it by its HTTP status or as a missing
    // result.
    if (leitor.hasError() && !resposta.TemSaida && !resposta.Falha)
        resposta = TRespostaSoap();
    return resposta;
}

// A reply message of an archive, in UTF-8 when its declaration says so
// and in Latin-1 otherwise.
QString TextoRetorno(const QByteArray &bytes)
{
    // The XML declaration stands at the start, so 100 bytes are enough, and a mention of UTF-8
    // deeper in the message cannot change the choice. Only the two spellings tested count.
    const QByteArray inicio = bytes.left(100);
    return inicio.contains("UTF-8") || inicio.contains("utf-8") ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QString Tag(const QString &texto, const char *tag)
{
    return TTJWebService::FindTag(texto, QLatin1String(tag));
}

// An act code as the court writes it; anything but a decimal integer stops
// the reading.
int InteiroDoTribunal(const QString &texto, const char *elemento)
{
    // Blanks around the number are accepted: " 42 " gives 42, while an empty text or "4a" throws.
    // The error quotes at most 40 characters of the value.
    bool numero = false;
    const int valor = texto.trimmed().toInt(&numero);
    if (!numero)
        throw EKoltErro(QStringLiteral("O tribunal devolveu em \"%1\" o valor \"%2\", que não é um número inteiro.")
                            .arg(QLatin1String(elemento), texto.left(40)));
    return valor;
}

// The fields every act carries: its place, class, subject and movement.
void LerLocalDoAto(const QString &ato, TTJSPIntimacao &intimacao)
{
    // Codes and names are looked up inside their own block (ForoVara, Classe, Assunto) rather than
    // in the whole act, so an equal tag elsewhere in the act is not picked up by mistake.
    intimacao.nuProcesso = Tag(ato, "nuProcesso");
    intimacao.dtDisponibilizacao = Tag(ato, "dtDisponibilizacao");
    const QString foroVara = Tag(ato, "ForoVara");
    intimacao.setcdForo(Tag(foroVara, "cdForo"));
    intimacao.nmForo = Tag(foroVara, "nmForo");
    intimacao.setcdVara(Tag(foroVara, "cdVara"));
    intimacao.nmVara = Tag(foroVara, "nmVara");
    const QString classe = Tag(ato, "Classe");
    intimacao.setcdClasse(Tag(classe, "cdClasse"));
    intimacao.deClasse = Tag(classe, "deClasse");
    const QString assunto = Tag(ato, "Assunto");
    intimacao.setcdAssunto(Tag(assunto, "cdAssunto"));
    intimacao.deAssunto = Tag(assunto, "deAssunto");
    intimacao.setcdMovimentacao(Tag(ato, "cdMovimentacao"));
    intimacao.deMovimentacao = Tag(ato, "deMovimentacao");
}

// An act of a list: its code (read before, so that a code that is no
// number leaves the record alone), the code's text as its type, its place.
void LerAtoDaLista(const QString &ato, int codigo, TTJSPIntimacao &intimacao)
{
    intimacao.cdAto = codigo;
    intimacao.setcdTipoAto(Tag(ato, "cdAto"));
    LerLocalDoAto(ato, intimacao);
}

// The deadline fields of a subpoena.
void LerPrazoDoAto(const QString &ato, TTJSPIntimacao &intimacao)
{
    // Read only for replies that describe a single act; the list readers do not call this.
    intimacao.nuDiasPrazo = Tag(ato, "nuDiasPrazo");
    intimacao.dtIntimacao = Tag(ato, "dtIntimacao");
    intimacao.dtMovimentacao = Tag(ato, "dtMovimentacao");
    intimacao.deComplemento = Tag(ato, "deComplemento");
}

QString CorpoAto(int cdAto)
{
    // The code is an int, so the body needs no escaping.
    return QStringLiteral("<MessageBody><cdAto>%1</cdAto></MessageBody>").arg(cdAto);
}

// With code 123 and suffix "Envio" the label ends in ": ato [123] - Envio", which lets the log
// entries of one act be matched.
QString RotuloAto(const QString &descricao, int cdAto, const char *sufixo)
{
    return QStringLiteral("%1: ato [%2] - %3").arg(descricao).arg(cdAto).arg(QString::fromUtf8(sufixo));
}

const QString ServicoDocCiencia = QStringLiteral("SolicitacaoDocCienciaAto");
const QString DescricaoDocCiencia = QStringLiteral("Solicitação de documento de ciência para um ato específico");
// Used both to find the document in the court's archive and to name the signed copy sent back, so
// the two sides must keep the same text.
const QString NomeCiencia = QStringLiteral("Ciencia.pdf");

} // namespace tjspWebService

TTJSPWebService::TTJSPWebService(const QString &url, TConfiguracaoLocalTribunal configuracao)
    : TTJWebService(url, std::move(configuracao))
{
    // Version and sender stay the same for every message of this object; the fields that vary are
    // set on each call by EnvelopeAssinado.
    FTJSPXML.setVersao(QStringLiteral("1.0"));
    FTJSPXML.setRemetente(QStringLiteral("PGM"));
}

TTJSPWebService::~TTJSPWebService() = default;

// Replaces the caller's bytes in place and uses the certificate chosen for CDAs, not the one
// AssinarEntradas uses for petitions.
bool TTJSPWebService::AssinarCDA(QByteArray &pdf)
{
    TAssinaturaPDF assinatura(GetSignatureCDACert(), &LeitorPDF());
    return assinatura.AssinarPDF(pdf);
}

// Here in0 carries the service namespace and in1 carries none, whereas the list overload writes
// its parameters without a namespace. ChamarServico relies on this difference when it chooses
// between the two.
QByteArray TTJSPWebService::EnvelopeSoap(const QString &operacao, const QString &in0, const QString &in1)
{
    using namespace tjspWebService;
    QByteArray envelope;
    QXmlStreamWriter escritor(&envelope);
    escritor.writeStartDocument();
    // Declared before the element opens, so the writer puts the prefix on Envelope itself and uses
    // it in the name instead of inventing one.
    escritor.writeNamespace(NamespaceEnvelope, QStringLiteral("SOAP-ENV"));
    escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Envelope"));
    escritor.writeNamespace(NamespaceServico, QStringLiteral("ser"));
    escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Body"));
    escritor.writeStartElement(NamespaceServico, operacao);
    escritor.writeTextElement(NamespaceServico, QStringLiteral("in0"), in0);
    // Null means that the operation has no second parameter; an empty but non-null text is still
    // written as an empty element.
    if (!in1.isNull())
        escritor.writeTextElement(QStringLiteral("in1"), in1);
    escritor.writeEndElement();
    escritor.writeEndElement();
    escritor.writeEndElement();
    escritor.writeEndDocument();
    return envelope;
}

QByteArray TTJSPWebService::EnvelopeSoap(const QString &operacao, const QStringList &parametros)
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
    // The position in the list gives the element name, so two values become in0 and in1. An empty
    // list leaves the operation element without children.
    for (qsizetype i = 0; i < parametros.size(); ++i)
        escritor.writeTextElement(QStringLiteral("in%1").arg(i), parametros.at(i));
    // Closes the operation, Body and Envelope elements, which are still open here.
    escritor.writeEndDocument();
    return envelope;
}

QString TTJSPWebService::ChamarServico(const QString &operacao, const QString &in0, const QString &in1)
{
    // A null in1 must shorten the list rather than become an empty item, so that the envelope
    // leaves the element out.
    return ChamarServico(operacao, in1.isNull() ? QStringList{in0} : QStringList{in0, in1});
}

QString TTJSPWebService::ChamarServico(const QString &operacao, const QStringList &parametros)
{
    using namespace tjspWebService;
    // One or two parameters take the form with the namespaced in0; none, or three and more, take
    // the list form. For a single parameter, value(1, QString()) supplies the null that drops in1.
    const QByteArray envelope = parametros.size() <= 2 && !parametros.isEmpty()
                                    ? EnvelopeSoap(operacao, parametros.at(0), parametros.value(1, QString()))
                                    : EnvelopeSoap(operacao, parametros);
    const TRespostaTribunal resposta =
        Postar(envelope, QByteArrayLiteral("text/xml; charset=utf-8"), QByteArrayLiteral("\"\""));
    const TRespostaSoap soap = LerRespostaSoap(resposta.Corpo);
    // Tested before the HTTP status, because a SOAP 1.1 fault normally arrives with status 500 and
    // the court's own explanation would be lost behind the bare number.
    if (soap.Falha)
        throw EComunicacaoTribunal(QStringLiteral("O serviço do tribunal recusou a chamada %1: %2")
                                       .arg(operacao, soap.TextoFalha.isEmpty() ? QStringLiteral("falha sem descrição.")
                                                                                : soap.TextoFalha));
    // From here on a result counts only with status 200, even if the body held one.
    if (resposta.Status != 200)
        throw EComunicacaoTribunal(
            QStringLiteral("O serviço do tribunal respondeu à chamada %1 com o erro HTTP %2.").arg(operacao).arg(resposta.Status));
    // An empty result element passes this test and returns an empty text; only its absence is an
    // error.
    if (!soap.TemSaida)
        throw EComunicacaoTribunal(
            QStringLiteral("O serviço do tribunal não devolveu o resultado da chamada %1.").arg(operacao));
    return soap.Saida;
}

void TTJSPWebService::ProcessarRetorno(const QString &retorno)
{
    FResposta = FindTag(retorno, QStringLiteral("Resposta"));
    // The message is looked up in the whole reply, so it is found inside or beside Resposta. It is
    // then cut out of FResposta so that later lookups there see only the data.
    const QString mensagem = FindTag(retorno, QStringLiteral("Mensagem"));
    FResposta = DeleteTag(FResposta, QStringLiteral("Mensagem"));
    bool numero = false;
    const int codigo = FindTag(mensagem, QStringLiteral("Codigo")).trimmed().toInt(&numero);
    // A missing or unreadable code becomes -1, which cannot be taken for the 0 that callers test
    // as success.
    FLastCodigo = numero ? codigo : -1;
    FLastDescricao = FindTag(mensagem, QStringLiteral("Descricao"));
}

void TTJSPWebService::ProcessarRetornoZip(const QString &base64)
{
    using namespace tjspWebService;
    // Null, as opposed to empty, tells the callers that the archive had no Resposta.xml; they test
    // it with isNull.
    FRetornoZip = QString();
    Base64ToZip(base64, *FLastZip);
    // The old outcome is wiped before the early return below, so an archive without a reply
    // message does not appear to carry the code of the previous request.
    FLastCodigo = -1;
    FLastDescricao.clear();
    FResposta.clear();
    QByteArray resposta;
    if (!ExisteArquivoNoZIP(*FLastZip, QStringLiteral("Resposta.xml"), resposta))
        return;
    FRetornoZip = TextoRetorno(resposta);
    ProcessarRetorno(FRetornoZip);
}

QString TTJSPWebService::WriteLog(const QString &texto, const QString &rotulo)
{
    TLogPeticionamento::Gravar(rotulo, texto);
    // Returning the text lets callers log a value in the same expression that uses it.
    return texto;
}

QString TTJSPWebService::EnvelopeAssinado(const QString &servico, const QString &descricao, const QString &corpo)
{
    return EnvelopeAssinado(servico, descricao, corpo, descricao + QStringLiteral(" - Envio"));
}

QString TTJSPWebService::EnvelopeAssinado(const QString &servico, const QString &descricao, const QString &corpo,
                                          const QString &rotulo)
{
    // FTJSPXML is reused between requests, so all three fields are set each time. The order is
    // fixed: fields, generation, signature, reading. A field changed after GerarXML would not be
    // in the signed text.
    FTJSPXML.setServico(servico);
    FTJSPXML.setDescricaoServico(descricao);
    FTJSPXML.setCorpo(corpo);
    FTJSPXML.GerarXML();
    FTJSPXML.Assinar();
    return WriteLog(FTJSPXML.GetXml(), rotulo);
}

// For operations that answer with plain XML. If the call throws, none of the assignments after it
// run.
void TTJSPWebService::Solicitar(const QString &servico, const QString &descricao, const QString &corpo,
                                const QString &operacao)
{
    const QString enviada = EnvelopeAssinado(servico, descricao, corpo);
    const QString resposta = ChamarServico(operacao, enviada);
    FLastXML = WriteLog(resposta, descricao + QStringLiteral(" - Retorno"));
    ProcessarRetorno(FLastXML);
}

// For operations that answer with a base64 archive: FLastXML then holds that base64 text, and the
// readable message is in FRetornoZip. A null in1 sends the signed message alone.
void TTJSPWebService::SolicitarZip(const QString &servico, const QString &descricao, const QString &corpo,
                                   const QString &operacao, const QString &in1)
{
    const QString enviada = EnvelopeAssinado(servico, descricao, corpo);
    const QString resposta = ChamarServico(operacao, enviada, in1);
    FLastXML = WriteLog(resposta, descricao + QStringLiteral(" - Retorno"));
    LerRetornoZip(FLastXML);
}

// Puts the members into a state without any reply before passing the error on, so a caller that
// handles it cannot read a mix of old and new data. The argument may be FLastXML itself, so that
// member is cleared only after the decoding has ended.
void TTJSPWebService::LerRetornoZip(const QString &base64)
{
    try {
        ProcessarRetornoZip(base64);
    } catch (...) {
        FLastZip = std::make_unique<TZipArquivo>();
        FLastXML.clear();
        FRetornoZip = QString();
        FResposta.clear();
        FLastCodigo = -1;
        FLastDescricao.clear();
        throw;
    }
}

// Signs the Latin-1 bytes of the text with the certificate's private key over a SHA-1 digest and
// returns the signature as base64. A certificate without a key is refused before OpenSSL is
// called.
QString TTJSPWebService::AssinaString(const QString &texto)
{
    const TCertificadoPtr certificado = GetCert();
    if (!certificado->TemChave())
        throw ERecusa(QStringLiteral("Erro ao selecionar certificado"),
                      QStringLiteral("Certificado \"%1\" sem chave privada detectada!").arg(certificado->Assunto()));
    const QByteArray bytes = texto.toLatin1();
    // The smart pointer frees the context on the error path too.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contexto(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    size_t tamanho = 0;
    QByteArray assinatura;
    // The first EVP_DigestSign gets no buffer and only reports the largest size; the second,
    // below, fills the buffer. The && chain stops at the first failure, including a context that
    // could not be allocated.
    bool assinado = contexto
                    && EVP_DigestSignInit(contexto.get(), nullptr, EVP_sha1(), nullptr, certificado->Chave()) == 1
                    && EVP_DigestSign(contexto.get(), nullptr, &tamanho,
                                      reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size())) == 1;
    if (assinado) {
        assinatura.resize(qsizetype(tamanho));
        assinado = EVP_DigestSign(contexto.get(), reinterpret_cast<unsigned char *>(assinatura.data()), &tamanho,
                                  reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size())) == 1;
        // The second call may report fewer bytes than were reserved, and the surplus must not
        // reach the base64 text. With a 2048-bit RSA key the 256 bytes give 344 characters.
        assinatura.resize(qsizetype(tamanho));
    }
    if (!assinado)
        throw EKoltErro(QStringLiteral("O desafio do tribunal não pôde ser assinado com o certificado \"%1\".")
                            .arg(certificado->Assunto()));
    return QString::fromLatin1(assinatura.toBase64());
}

bool TTJSPWebService::SolicitaLogon(const QString &ACertInstituicao)
{
    // With a certificate already set, ACertInstituicao is not used and the logon goes on with the
    // one held.
    if (!CertSet()) {
        LiberarCertificadoInstituicao();
        setCertificadoInstituicao(ACertInstituicao);
        GetCert();
    }
    // Must precede the first Solicitar, whose message FTJSPXML signs.
    FTJSPXML.setCertificate(Certificate());
    // From here on the institution is known by the subject of the certificate actually held, not
    // by the text the caller passed.
    setCertificadoInstituicao(Certificate()->Assunto());

    Solicitar(QStringLiteral("SolicitaLogon"), QStringLiteral("Solicitação do Desafio de Logon"),
              QStringLiteral("<MessageBody/>"), QStringLiteral("SolicitaLogon"));
    // The code and description of the refused first step stay in the members for the caller to
    // show.
    if (FLastCodigo != 0)
        return false;
    // Taken out of FResposta now, because the second Solicitar overwrites it.
    const QString desafio = FindTag(FResposta, QStringLiteral("Desafio"));
    const QString assinado = AssinaString(desafio);
    // The service name inside the signed message and the SOAP operation are separate texts, and
    // here they differ in the case of the first letter; both must stay as written.
    Solicitar(QStringLiteral("ConfirmaLogon"), QStringLiteral("Confirmação do Desafio de Login"),
              QStringLiteral("<MessageBody><DesafioAssinado>") + EscaparXML(assinado)
                  + QStringLiteral("</DesafioAssinado></MessageBody>"),
              QStringLiteral("confirmaLogon"));
    return FLastCodigo == 0;
}

// Created at the first signature and shared by the later ones. The reference, and the pointer the
// signers take from it, hold for as long as this object lives.
TProcessoPDF &TTJSPWebService::LeitorPDF()
{
    if (!FLeitorPDF)
        FLeitorPDF = std::make_unique<TProcessoPDF>();
    return *FLeitorPDF;
}

// Picks the entries by name, signs them as one batch and writes the results back. The two lists
// run in parallel: if entries 0 and 2 are chosen, document 1 of the batch belongs to entry 2.
void TTJSPWebService::AssinarEntradas(TZipArquivo &arquivo, const std::function<bool(const QString &)> &assinar)
{
    QList<int> indices;
    QList<QByteArray> documentos;
    for (int i = 0; i < arquivo.Count(); ++i) {
        if (!assinar(arquivo.Nome(i)))
            continue;
        indices << i;
        documentos << arquivo.Conteudo(i);
    }
    // Returns before the signature certificate is requested, so an archive with nothing to sign
    // does not need one.
    if (documentos.isEmpty())
        return;
    TAssinaturaPDF assinatura(GetSignatureCert(), &LeitorPDF());
    const QList<bool> assinados = assinatura.AssinarPDFs(documentos);
    // An entry whose flag is false keeps the bytes it had.
    for (qsizetype i = 0; i < indices.size(); ++i)
        if (assinados.at(i))
            arquivo.DefinirConteudo(indices.at(i), documentos.at(i));
}

bool TTJSPWebService::EnviarComArquivo(const QString &servico, const QString &descricao, const QByteArray &corpo,
                                       TZipArquivo &arquivo, const QString &rotuloArquivo, const QString &operacao)
{
    // The body is written in Windows-1252: read as such, so that a character
    // beyond Latin-1 (“ ” – ’ €) reaches the signed message as itself.
    const QString enviada = EnvelopeAssinado(servico, descricao, DeWin1252(corpo));
    // Encoded after the caller has signed the entries, so what is logged and sent is the signed
    // archive.
    const QString arquivoBase64 = WriteLog(ZipToBase64(arquivo), descricao + rotuloArquivo);
    const QString resposta = ChamarServico(operacao, enviada, arquivoBase64);
    WriteLog(resposta, descricao + QStringLiteral(" - Retorno"));
    FLastXML = enviada;
    LerRetornoZip(resposta);
    // Keeps the sent message followed by the court's reply as the record of the filing. Without a
    // Resposta.xml nothing is appended and the code stays -1, so the result is false.
    FLastXML = enviada + FRetornoZip;
    return FLastCodigo == 0;
}

// Expects a process already written by GerarXML or filled by Load, since its XML and archive are
// sent as they stand.
bool TTJSPWebService::Ajuizamento(TTJSPProcesso &processo, bool ACDAsAssinadas, const QString &ACertProcurador)
{
    setCertificadoProcurador(ACertProcurador);
    // Works on a copy built from the saved bytes, so the signatures do not change the archive held
    // by the process.
    TZipArquivo arquivo(processo.Zip() ? processo.Zip()->Salvar() : QByteArray());
    // When the CDAs come signed, only entries with "Pet" in their name are signed, and case
    // counts: "Pet.pdf" matches, "peticao.pdf" does not. Otherwise every entry is signed.
    AssinarEntradas(arquivo, [ACDAsAssinadas](const QString &nome) {
        return !ACDAsAssinadas || nome.contains(QLatin1String("Pet"), Qt::CaseSensitive);
    });
    return EnviarComArquivo(QStringLiteral("Ajuizamento"), QStringLiteral("Ajuizamento"), processo.XML(), arquivo,
                            QStringLiteral(" - Arquivos de Envio"), QStringLiteral("ajuizar"));
}

// Needs GerarXML to have run on the petition. Every entry is signed, documents included, in a copy
// of the archive.
bool TTJSPWebService::Intermediaria(TTJSPPetInter &peticao, const QString &ACertProcurador)
{
    setCertificadoProcurador(ACertProcurador);
    TZipArquivo arquivo(peticao.Zip() ? peticao.Zip()->Salvar() : QByteArray());
    AssinarEntradas(arquivo, [](const QString &) { return true; });
    // Service, description and operation must all follow the same choice, so the flag is read
    // once.
    const bool diversa = peticao.Diversa();
    return EnviarComArquivo(diversa ? QStringLiteral("PetDiversa") : QStringLiteral("PetIntermediario"),
                            diversa ? QStringLiteral("Peticionamento de Intermediárias Diversas")
                                    : QStringLiteral("Peticionamento Intermediario"),
                            peticao.XML(), arquivo, QStringLiteral(" - Arquivos do Envio"),
                            diversa ? QStringLiteral("peticionarIntermediariaDiversa")
                                    : QStringLiteral("peticionarIntermediaria"));
}

bool TTJSPWebService::LerLista(const QString &quantidade, const QString &lista, const QString &elemento,
                               TTJSPIntimacoes &intimacoes)
{
    using namespace tjspWebService;
    // Success is judged by an empty description here, not by the code. On refusal the list is left
    // untouched.
    if (!FLastDescricao.isEmpty())
        return false;
    const int total = InteiroDoTribunal(FindTag(FResposta, quantidade), quantidade.toLatin1().constData());
    QString resto = FindTag(FResposta, lista);
    for (int i = 0; i < total; ++i) {
        const QString ato = FindTag(resto, elemento);
        // Removing the act just read makes the next lookup find the following one: with a total of
        // 2, the second round sees a text that begins at the second act.
        resto = DeleteTag(resto, elemento);
        // Read before Adicionar is called, so an act with a bad code adds no record; the acts read
        // before it stay in the list.
        const int codigo = InteiroDoTribunal(Tag(ato, "cdAto"), "cdAto");
        LerAtoDaLista(ato, codigo, intimacoes.Adicionar());
    }
    return true;
}

bool TTJSPWebService::PegarListaIntimacoes(TTJSPIntimacoes &intimacoes)
{
    Solicitar(QStringLiteral("SolicitaListaIntimacoesAguardandoCiencia"),
              QStringLiteral("Solicitação da quantidade e relação de processos com intimações aguardando ciência"),
              QStringLiteral("<MessageBody/>"), QStringLiteral("SolicitaListaIntimacoesAguardandoCiencia"));
    return LerLista(QStringLiteral("qtIntimacoes"), QStringLiteral("Intimacoes"), QStringLiteral("Intimacao"), intimacoes);
}

// Reads a stored list reply without any request and without touching the members of the last
// reply, so it can run between other calls. A count that is not a number gives no acts, where
// LerLista throws.
void TTJSPWebService::LerListaIntimacoesSalva(const QString &texto, TTJSPIntimacoes &intimacoes)
{
    using namespace tjspWebService;
    const QString resposta = DeleteTag(FindTag(texto, QStringLiteral("Resposta")), QStringLiteral("Mensagem"));
    bool numero = false;
    const int total = FindTag(resposta, QStringLiteral("qtIntimacoes")).trimmed().toInt(&numero);
    QString resto = FindTag(resposta, QStringLiteral("Intimacoes"));
    for (int i = 0; numero && i < total; ++i) {
        const QString ato = FindTag(resto, QStringLiteral("Intimacao"));
        resto = DeleteTag(resto, QStringLiteral("Intimacao"));
        LerAtoDaLista(ato, InteiroDoTribunal(Tag(ato, "cdAto"), "cdAto"), intimacoes.Adicionar());
    }
}

bool TTJSPWebService::PegarListaCitacoes(TTJSPIntimacoes &intimacoes)
{
    Solicitar(QStringLiteral("SolicitaListaCitacoesAguardandoCiencia"),
              QStringLiteral("Solicitação da quantidade e relação de processos com intimações aguardando ciência"),
              QStringLiteral("<MessageBody/>"), QStringLiteral("SolicitaListaCitacoesAguardandoCiencia"));
    return LerLista(QStringLiteral("qtCitacoes"), QStringLiteral("Citacoes"), QStringLiteral("Citacao"), intimacoes);
}

bool TTJSPWebService::PegarIntimacaoAutoConfirmada(TTJSPIntimacao &intimacao, int cdAto)
{
    using namespace tjspWebService;
    const QString descricao = QStringLiteral("Solicitação intimações com prazo iniciado automaticamente");
    // -1 asks without naming an act; any other value is sent as a reading confirmation for that
    // act.
    const QString corpo =
        cdAto == -1 ? QStringLiteral("<MessageBody/>")
                    : QStringLiteral("<MessageBody><ConfirmacaoLeitura><cdAto>%1</cdAto></ConfirmacaoLeitura></MessageBody>")
                          .arg(cdAto);
    const QString enviada = EnvelopeAssinado(QStringLiteral("SolicitacaoIntimacaoAutoConfirmada"), descricao, corpo,
                                             RotuloAto(descricao, cdAto, "Envio"));
    FLastXML = WriteLog(ChamarServico(QStringLiteral("SolicitacaoIntimacaoAutoConfirmada"), enviada),
                        RotuloAto(descricao, cdAto, "Retorno"));
    LerRetornoZip(FLastXML);
    // Without a Resposta.xml there is nothing to read, and FLastXML keeps the base64 text.
    // Otherwise the next step replaces it with the readable message.
    if (FRetornoZip.isNull())
        return false;
    FLastXML = FRetornoZip;
    if (!FLastDescricao.isEmpty())
        return false;
    // Parsed before the record is filled, so a bad code throws with intimacao unchanged.
    const int codigo = InteiroDoTribunal(Tag(FResposta, "cdAto"), "cdAto");
    LerAtoDaLista(FResposta, codigo, intimacao);
    LerPrazoDoAto(FResposta, intimacao);
    return true;
}

// The reply goes to CarregarZip and not to LerRetornoZip, so no reply message is interpreted here;
// callers must look into FLastZip themselves.
void TTJSPWebService::SolicitarDocCiencia(int cdAto)
{
    using namespace tjspWebService;
    const QString enviada = EnvelopeAssinado(ServicoDocCiencia, DescricaoDocCiencia, CorpoAto(cdAto),
                                             RotuloAto(DescricaoDocCiencia, cdAto, "Envio"));
    FLastXML = WriteLog(ChamarServico(QStringLiteral("solicitacaoDocCienciaAto"), enviada),
                        RotuloAto(DescricaoDocCiencia, cdAto, "Retorno"));
    CarregarZip(DecodeBase64(FLastXML.toLatin1()));
}

// The code ends as -1 even on success, because no message of the court was read; a caller that
// succeeds sets its own. When the bytes cannot be read, an empty archive replaces the old one
// before the error goes on.
void TTJSPWebService::CarregarZip(const QByteArray &bytes)
{
    FRetornoZip = QString();
    try {
        FLastZip->Carregar(bytes);
    } catch (...) {
        FLastZip = std::make_unique<TZipArquivo>();
        FLastXML.clear();
        FLastCodigo = -1;
        throw;
    }
    FLastCodigo = -1;
}

bool TTJSPWebService::IntimacaoCompleta(TTJSPIntimacao &intimacao, int cdAto)
{
    using namespace tjspWebService;
    // -1 stands for the act already recorded in intimacao.
    if (cdAto == -1)
        cdAto = intimacao.cdAto;
    if (!intimacao.CienciaPDF)
        intimacao.CienciaPDF = std::make_unique<QByteArray>();
    SolicitarDocCiencia(cdAto);
    QByteArray ciencia;
    // The document is copied out now because the loop below reloads FLastZip on each round.
    // DocumentosZIP is replaced only once this document has been found.
    if (!ExisteArquivoNoZIP(*FLastZip, NomeCiencia, ciencia))
        return false;
    *intimacao.CienciaPDF = ciencia;
    intimacao.DocumentosZIP = std::make_unique<TZipArquivo>();

    const QString descricao = QStringLiteral("Solicitação de Documentos Anexos do Ato");
    // The number of attachments is not known beforehand, so they are requested as 1, 2, 3 and so
    // on until an archive with at most one entry arrives. Replies with 3, 2 and 1 entries give
    // Doc1.zip and Doc2.zip.
    for (int documento = 1;; ++documento) {
        const QString enviada = EnvelopeAssinado(
            QStringLiteral("SolicitacaoDocumentosAnexosAto"), descricao,
            QStringLiteral("<MessageBody><cdAto>%1</cdAto><nuDocumento>%2</nuDocumento></MessageBody>").arg(cdAto).arg(documento));
        const QString resposta = ChamarServico(QStringLiteral("obterDocumentoAnexoAoAto"), enviada);
        WriteLog(resposta, descricao + QStringLiteral(" - Retorno"));
        const QByteArray bytes = DecodeBase64(resposta.toLatin1());
        CarregarZip(bytes);
        if (FLastZip->Count() <= 1)
            break;
        // The reply's archive is stored whole, as a zip inside the zip.
        intimacao.DocumentosZIP->Adicionar(QStringLiteral("Doc%1.zip").arg(documento), bytes);
    }
    intimacao.DocumentosZIP->Salvar();   // written, so that its entries read back
    // CarregarZip left -1 after the last round, so success has to be marked here.
    FLastCodigo = 0;
    return true;
}

// Works in two exchanges: it fetches the acknowledgement document, then sends it back signed to
// receive the content of the act. The record is changed only after the second reply is accepted.
bool TTJSPWebService::IntimacaoCiencia(TTJSPIntimacao &intimacao, const QString &ACertProcurador, int cdAto)
{
    using namespace tjspWebService;
    setCertificadoProcurador(ACertProcurador);
    if (cdAto == -1)
        cdAto = intimacao.cdAto;
    SolicitarDocCiencia(cdAto);
    // Set beforehand for an archive with neither the document nor a reply message. When
    // Resposta.xml is there, ProcessarRetorno replaces both values with the court's own, and the
    // method still returns false.
    FLastCodigo = -1;
    FLastDescricao = QStringLiteral("Documento Ciencia Não Encontrado");
    QByteArray ciencia;
    if (!ExisteArquivoNoZIP(*FLastZip, NomeCiencia, ciencia)) {
        QByteArray retorno;
        if (ExisteArquivoNoZIP(*FLastZip, QStringLiteral("Resposta.xml"), retorno)) {
            FLastXML = TextoRetorno(retorno);
            ProcessarRetorno(FLastXML);
        }
        return false;
    }

    TAssinaturaPDF assinatura(GetSignatureCert(), &LeitorPDF());
    const bool assinado = assinatura.AssinarPDF(ciencia);
    auto arquivo = std::make_unique<TZipArquivo>();
    arquivo->Adicionar(NomeCiencia, assinado ? ciencia : QByteArray());
    // FLastZip now holds the archive to be sent, until LerRetornoZip loads the court's answer into
    // it.
    FLastZip = std::move(arquivo);

    const QString descricao = QStringLiteral("Solicitação de intimação para um ato específico");
    const QString arquivoBase64 = WriteLog(ZipToBase64(*FLastZip), RotuloAto(descricao, cdAto, "Arquivo de Ciência"));
    const QString enviada = EnvelopeAssinado(QStringLiteral("SolicitacaoIntimacaoAto"), descricao, CorpoAto(cdAto),
                                             RotuloAto(descricao, cdAto, "Envio"));
    FLastXML = WriteLog(ChamarServico(QStringLiteral("SolicitacaoIntimacaoAto"), enviada, arquivoBase64),
                        RotuloAto(descricao, cdAto, "Retorno"));
    LerRetornoZip(FLastXML);
    if (FRetornoZip.isNull())
        return false;
    FLastXML = FRetornoZip;
    // Here the code decides, unlike in PegarIntimacaoAutoConfirmada, which looks at the
    // description.
    if (FLastCodigo != 0)
        return false;
    // The conversion throws before anything is assigned, so a bad code leaves the record as it
    // was.
    intimacao.cdAto = InteiroDoTribunal(Tag(FResposta, "cdAto"), "cdAto");
    LerLocalDoAto(FResposta, intimacao);
    LerPrazoDoAto(FResposta, intimacao);
    QByteArray confirmada;
    // The earlier document is dropped even if the reply brings none; a null CienciaPDF then means
    // that no confirmed copy came.
    intimacao.CienciaPDF.reset();
    if (ExisteArquivoNoZIP(*FLastZip, NomeCiencia, confirmada))
        intimacao.CienciaPDF = std::make_unique<QByteArray>(confirmada);
    return true;
}

// The reference queries send bare parameters without a signed message, and they leave the members
// of the last reply as they were. The caller gets the court's text unparsed.
QString TTJSPWebService::Referencia(const QString &operacao, const QStringList &parametros, const QString &rotulo)
{
    return WriteLog(ChamarServico(operacao, parametros), rotulo);
}

QString TTJSPWebService::getForoseVaras()
{
    return Referencia(QStringLiteral("getForosEVaras"), {}, QStringLiteral("Sincronização de Foros e Varas"));
}

QString TTJSPWebService::getTiposDocDigital()
{
    return Referencia(QStringLiteral("getTiposDocDigital"), {QStringLiteral("0")},
                      QStringLiteral("Sincronização de Tipos de Documentos Digitais"));
}

QString TTJSPWebService::getTiposDiversas()
{
    return Referencia(QStringLiteral("getTiposDiversas"), {}, QStringLiteral("Sincronização de Tipos de Diversas"));
}

QString TTJSPWebService::getClasseTpParte()
{
    return Referencia(QStringLiteral("getClasseTpParte"), {}, QStringLiteral("Sincronização de Tipos de Partes"));
}

QString TTJSPWebService::getCategoriasEClasses()
{
    return Referencia(QStringLiteral("getCategoriasEClasses"), {}, QStringLiteral("Sincronização de Categorias"));
}

QString TTJSPWebService::getAreasCompetenciasEClasses(int foro)
{
    // The number goes as in0, without the zero padding of the filing text.
    return Referencia(QStringLiteral("getAreasCompetenciasEClasses"), {QString::number(foro)},
                      QStringLiteral("Sincronização de Competências (Foro: %1)").arg(foro));
}

QString TTJSPWebService::getAssuntos(int competencia, int classe)
{
    // The order matters, since the position names the parameter: competencia goes as in0 and
    // classe as in1.
    return Referencia(QStringLiteral("getAssuntos"), {QString::number(competencia), QString::number(classe)},
                      QStringLiteral("Sincronização de Assunto (Competência: %1 e Classe %2)").arg(competencia).arg(classe));
}
