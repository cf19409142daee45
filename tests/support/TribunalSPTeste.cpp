/*
 * Plays a court's SOAP service for tests: it logs a client on by challenge and signature, takes
 * petitions as ZIP archives and serves notices, documents and reference tables. FPedidos passes a
 * finished request to Atender, which records it, applies the next scripted failure and handles the
 * two logon steps itself. Other operations go to Saida, whose text RespostaOperacao wraps in an
 * envelope and Responder sends. The logon works only in order, since confirmaLogon is checked
 * against the text in Desafio that SolicitaLogon hands out. Signatures are verified with xmlsec
 * and OpenSSL, and the results stay in members or in the recorded call for the test to inspect.
 */
#include "TribunalSPTeste.h"

#include "TJSPXML.h"
#include "TJWebService.h"

#include "FuncoesArquivos.h"
#include "ZipArquivo.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <libxml/parser.h>
#include <xmlsec/crypto.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <optional>

namespace tribunalSPTeste {

const QString NamespaceEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// The description is escaped here, but resto is inserted as it stands and must already be
// well-formed XML. The last two values go in through one arg call, so a percent sign in the
// description is not taken for a marker.
QString Resposta(int codigo, const QString &descricao, const QString &resto)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Message><MessageId><ServiceId>Resposta"
                          "</ServiceId></MessageId><MessageBody><Resposta><Mensagem><Codigo>%1</Codigo><Descricao>%2"
                          "</Descricao></Mensagem>%3</Resposta></MessageBody></Message>")
        .arg(codigo)
        .arg(EscaparXML(descricao), resto);
}

// The value is escaped and the name is not, so nome must be a plain element name. An empty value
// still yields the element, with nothing inside.
QString Elemento(const char *nome, const QString &valor)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), EscaparXML(valor));
}

// These operations answer with a Base64 ZIP instead of plain XML. Atender and Saida both ask here,
// so that a scripted refusal takes the form the client expects. The match is case-sensitive, and
// the names do differ in their first letter.
bool OperacaoComZip(const QString &operacao)
{
    static const QStringList operacoes{QStringLiteral("ajuizar"),
                                       QStringLiteral("peticionarIntermediaria"),
                                       QStringLiteral("peticionarIntermediariaDiversa"),
                                       QStringLiteral("SolicitacaoIntimacaoAutoConfirmada"),
                                       QStringLiteral("solicitacaoDocCienciaAto"),
                                       QStringLiteral("obterDocumentoAnexoAoAto"),
                                       QStringLiteral("SolicitacaoIntimacaoAto")};
    return operacoes.contains(operacao);
}

// An archive declaring one entry more than the limits allow.
const QString &ZipAlemDosLimites()
{
    // Built on the first call and kept for the life of the program, which also keeps the returned
    // reference valid.
    static const QString base64 = [] {
        TZipArquivo arquivo;
        // The inclusive bound produces the extra entry: with a limit of 10, i runs from 0 to 10
        // and adds 11 entries.
        for (qint64 i = 0; i <= TLimitesZip().EntradasMaximas; ++i)
            arquivo.Adicionar(QStringLiteral("e%1.txt").arg(i));
        return ZipToBase64(arquivo);
    }();
    return base64;
}

} // namespace tribunalSPTeste

// Derives a distinct process number from the act's code, so acts in one list can be told apart: 7
// gives 1500007-12.2023.8.26.0100. The remaining fields keep their defaults.
TTribunalSPTeste::TAto TTribunalSPTeste::TAto::Numero(int cdAto)
{
    TAto ato;
    ato.cdAto = QString::number(cdAto);
    ato.nuProcesso = QStringLiteral("%1-12.2023.8.26.0100").arg(1500000 + cdAto);
    return ato;
}

// Returns a run of sibling elements without a common root. The caller supplies the parent, either
// the Resposta element or an Intimacao or Citacao item.
QString TTribunalSPTeste::TAto::Xml() const
{
    using tribunalSPTeste::Elemento;
    return Elemento("cdAto", cdAto) + Elemento("nuProcesso", nuProcesso) + Elemento("dtDisponibilizacao", dtDisponibilizacao)
           + QStringLiteral("<ForoVara>") + Elemento("cdForo", cdForo) + Elemento("nmForo", nmForo)
           + Elemento("cdVara", cdVara) + Elemento("nmVara", nmVara) + QStringLiteral("</ForoVara><Classe>")
           + Elemento("cdClasse", cdClasse) + Elemento("deClasse", deClasse) + QStringLiteral("</Classe><Assunto>")
           + Elemento("cdAssunto", cdAssunto) + Elemento("deAssunto", deAssunto) + QStringLiteral("</Assunto>")
           + Elemento("cdMovimentacao", cdMovimentacao) + Elemento("deMovimentacao", deMovimentacao)
           + Elemento("nuDiasPrazo", nuDiasPrazo) + Elemento("dtIntimacao", dtIntimacao)
           + Elemento("dtMovimentacao", dtMovimentacao) + Elemento("deComplemento", deComplemento);
}

// An operation that is not in the table yields a null string, not just an empty one. Atender
// relies on that difference to report an unknown operation.
QString TTribunalSPTeste::TextoReferencia(const QString &operacao)
{
    static const QHash<QString, QString> textos{
        {QStringLiteral("getForosEVaras"),
         QStringLiteral("<Foros><Foro Codigo=\"100\" Descricao=\"Foro Central\" CodigoComarca=\"1\" Comarca=\"São Paulo\" "
                        "CodigoMunicipio=\"3550308\" Municipio=\"São Paulo\"><Vara Codigo=\"5\" "
                        "Descricao=\"1ª Vara das Execuções Fiscais\" Competencia=\"Execução Fiscal\" "
                        "CodigoCompetencia=\"12\"></Vara></Foro></Foros>")},
        {QStringLiteral("getTiposDocDigital"),
         QStringLiteral("<Documentos><Documento Descricao=\"Petição\" Codigo=\"9500\"/></Documentos>")},
        {QStringLiteral("getTiposDiversas"),
         QStringLiteral("<Tipos><Tipo Descricao=\"Pedido de penhora\" Codigo=\"8\"/></Tipos>")},
        {QStringLiteral("getClasseTpParte"),
         QStringLiteral("<Classes><Classe Descricao=\"Execução Fiscal\" Codigo=\"1116\"><Parte Descricao=\"Exequente\"/>"
                        "<Parte Descricao=\"Executado\"/></Classe></Classes>")},
        {QStringLiteral("getCategoriasEClasses"),
         QStringLiteral("<Categorias><Categoria Descricao=\"Execução\" Codigo=\"3\"><Classe Descricao=\"Execução Fiscal\" "
                        "Codigo=\"1116\"/></Categoria></Categorias>")},
        {QStringLiteral("getAreasCompetenciasEClasses"),
         QStringLiteral("<Competencias><Competencia Codigo=\"12\"><Classe Codigo=\"1116\" Descricao=\"Execução Fiscal\"/>"
                        "</Competencia></Competencias>")},
        {QStringLiteral("getAssuntos"),
         QStringLiteral("<Assuntos><Assunto codigo=\"5952\" codigoPai=\"5951\" Descricao=\"IPTU\"/></Assuntos>")},
    };
    return textos.value(operacao);
}

QString TTribunalSPTeste::ZipBase64(const QList<QPair<QString, QByteArray>> &entradas)
{
    TZipArquivo arquivo;
    for (const auto &entrada : entradas)
        arquivo.Adicionar(entrada.first, entrada.second);
    return ZipToBase64(arquivo);
}

// Resposta.xml goes in first, ahead of any documents. The list is taken by value, so prepending
// leaves the caller's list alone. The Latin-1 bytes match the encoding that Resposta declares in
// its XML header.
QString TTribunalSPTeste::RespostaZip(const QString &mensagem, QList<QPair<QString, QByteArray>> outras) const
{
    outras.prepend({QStringLiteral("Resposta.xml"), mensagem.toLatin1()});
    return ZipBase64(outras);
}

// Unpacks the archive sent as the second parameter and notes for each entry its name, content and
// verified signer. It does nothing when ConferirArquivos is off.
void TTribunalSPTeste::ReceberArquivo(TChamada &chamada) const
{
    if (!ConferirArquivos)
        return;
    try {
        TZipArquivo arquivo(DecodeBase64(chamada.Parametro2.toLatin1()));
        for (int i = 0; i < arquivo.Count(); ++i) {
            const QByteArray conteudo = arquivo.Conteudo(i);
            chamada.Entradas.append({arquivo.Nome(i), conteudo, AssinantePDF(conteudo, FAutoridadePem)});
        }
    } catch (const EKoltErro &) {
        // An archive that fails halfway leaves no entries at all, so a test never sees a partial
        // list. The petition is still answered with success.
        chamada.Entradas.clear();
    }
}

// Takes the call by reference because ReceberArquivo adds the unpacked entries to it. A null
// result means that neither the branches here nor the reference tables know the operation.
QString TTribunalSPTeste::Saida(TChamada &chamada, std::optional<TFalha> falha)
{
    using namespace tribunalSPTeste;
    const QString &operacao = chamada.Operacao;
    // ZipGrande and SemResposta only make sense for archive answers. Scripted for another
    // operation, they are used up and the normal answer goes out.
    if (OperacaoComZip(operacao)) {
        if (falha == TFalha::ZipGrande)
            return ZipAlemDosLimites();
        if (falha == TFalha::SemResposta)
            return ZipBase64({{QStringLiteral("Aviso.txt"), QByteArrayLiteral("sem resposta")}});
        if (falha == TFalha::Recusa)
            return RespostaZip(Resposta(CodigoRecusa, DescricaoRecusa, QString()));
    } else if (falha == TFalha::Recusa) {
        return Resposta(CodigoRecusa, DescricaoRecusa, QString());
    }
    const QString corpo = TTJWebService::FindTag(chamada.Mensagem, QStringLiteral("MessageBody"));
    // A missing or non-numeric cdAto becomes 0.
    const int cdAto = TTJWebService::FindTag(corpo, QStringLiteral("cdAto")).toInt();

    // The prefix test also covers peticionarIntermediariaDiversa.
    if (operacao.startsWith(QLatin1String("peticionarIntermediaria")) || operacao == QLatin1String("ajuizar")) {
        ReceberArquivo(chamada);
        return RespostaZip(Resposta(0, QString(), Elemento("Protocolo", Protocolo) + Elemento("DataHora", DataHora)));
    }
    const bool intimacoes = operacao == QLatin1String("SolicitaListaIntimacoesAguardandoCiencia");
    if (intimacoes || operacao == QLatin1String("SolicitaListaCitacoesAguardandoCiencia")) {
        const QList<TAto> &atos = intimacoes ? Intimacoes : Citacoes;
        const QString elemento = intimacoes ? QStringLiteral("Intimacao") : QStringLiteral("Citacao");
        QString itens;
        for (const TAto &ato : atos)
            itens += QStringLiteral("<%1>%2</%1>").arg(elemento, ato.Xml());
        // QuantidadeLista lets a test announce a count that differs from the number of items
        // actually sent.
        const QString quantidade = QuantidadeLista.isEmpty() ? QString::number(atos.size()) : QuantidadeLista;
        // The plural names are assembled from a stem: Intimacoe turns qt%1s into qtIntimacoes and
        // %1s into Intimacoes. All three values go in at once, so percent signs inside the items
        // stay untouched.
        return Resposta(0, DescricaoLista,
                        QStringLiteral("<qt%1s>%2</qt%1s><%1s>%3</%1s>")
                            .arg(intimacoes ? QStringLiteral("Intimacoe") : QStringLiteral("Citacoe"), quantidade, itens));
    }
    if (operacao == QLatin1String("SolicitacaoIntimacaoAutoConfirmada")) {
        const QString confirmacao = TTJWebService::FindTag(corpo, QStringLiteral("ConfirmacaoLeitura"));
        // A confirmation removes the act before the next one is chosen. With acts 1 and 2 waiting,
        // a plain request returns 1 each time, confirming 1 returns 2, and confirming 2 returns
        // the message that none is left. The code is logged in LeiturasConfirmadas even if no
        // waiting act carries it.
        if (!confirmacao.isEmpty()) {
            LeiturasConfirmadas.append(cdAto);
            AutoConfirmadas.removeIf([cdAto](const TAto &ato) { return ato.cdAto == QString::number(cdAto); });
        }
        // This check must come before first(), which requires a non-empty list.
        if (AutoConfirmadas.isEmpty())
            return RespostaZip(Resposta(0, QStringLiteral("Não há intimações com prazo iniciado"), QString()));
        return RespostaZip(Resposta(0, QString(), AutoConfirmadas.first().Xml()));
    }
    if (operacao == QLatin1String("solicitacaoDocCienciaAto")) {
        QList<QPair<QString, QByteArray>> entradas;
        // Two settings give four shapes of archive: the PDF alone, the PDF with a refusal, the
        // refusal alone, or just a notice file, so that the archive is not empty.
        if (!Ciencia.isEmpty())
            entradas.append({QStringLiteral("Ciencia.pdf"), Ciencia});
        if (CienciaComResposta)
            entradas.append({QStringLiteral("Resposta.xml"), Resposta(CodigoRecusa, DescricaoRecusa, QString()).toLatin1()});
        if (entradas.isEmpty())
            entradas.append({QStringLiteral("Aviso.txt"), QByteArrayLiteral("sem documento")});
        return ZipBase64(entradas);
    }
    if (operacao == QLatin1String("obterDocumentoAnexoAoAto")) {
        const int documento = TTJWebService::FindTag(corpo, QStringLiteral("nuDocumento")).toInt();
        // Past the last document the answer is still a success, but holds only Resposta.xml. With
        // DocumentosDoAto at 2, requests 1 and 2 bring a PDF and request 3 brings none.
        if (documento > DocumentosDoAto)
            return RespostaZip(Resposta(0, QString(), QString()));
        return RespostaZip(Resposta(0, QString(), QString()),
                           {{QStringLiteral("Documento%1.pdf").arg(documento),
                             QByteArrayLiteral("%PDF-1.4 documento ") + QByteArray::number(documento)}});
    }
    if (operacao == QLatin1String("SolicitacaoIntimacaoAto")) {
        ReceberArquivo(chamada);
        QList<QPair<QString, QByteArray>> outras;
        // An empty CienciaConfirmada leaves the PDF out, while the act's data is still returned
        // under the code that was asked for.
        if (!CienciaConfirmada.isEmpty())
            outras.append({QStringLiteral("Ciencia.pdf"), CienciaConfirmada});
        return RespostaZip(Resposta(0, QString(), TAto::Numero(cdAto).Xml()), outras);
    }
    // A text set in Referencias takes precedence over the built-in table.
    return Referencias.value(operacao, TextoReferencia(operacao));
}

TTribunalSPTeste::TTribunalSPTeste(const QSslCertificate &certificado, const QSslKey &chave, QByteArray autoridadePem)
    : FServidor(certificado, chave)
    , FAutoridadePem(std::move(autoridadePem))
{
    FPedidos.AoCompletar = [this](QSslSocket *socket, const QByteArray &corpo, const QByteArray &soapAction) {
        Atender(socket, corpo, soapAction);
    };
    FServidor.AoReceber = [this](QSslSocket *socket) { FPedidos.Receber(socket); };
}

void TTribunalSPTeste::Atender(QSslSocket *socket, const QByteArray &corpo, const QByteArray &soapAction)
{
    using namespace tribunalSPTeste;
    TChamada chamada;
    chamada.Corpo = corpo;
    chamada.SoapAction = soapAction;
    QXmlStreamReader leitor(corpo);
    // The operation is the first element found after Body starts. name() leaves out the namespace
    // prefix, so the prefix a client picks does not matter.
    bool noCorpo = false;
    while (!leitor.atEnd()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (leitor.name() == QLatin1String("Body")) {
            noCorpo = true;
        } else if (noCorpo && chamada.Operacao.isEmpty()) {
            chamada.Operacao = leitor.name().toString();
        } else if (leitor.name() == QLatin1String("in0")) {
            // The message is an XML document carried as escaped text; readElementText gives it
            // back unescaped, ready to be searched or verified.
            chamada.Mensagem = leitor.readElementText();
        } else if (leitor.name() == QLatin1String("in1")) {
            chamada.Parametro2 = leitor.readElementText();
        }
    }
    // Recorded before any failure is applied, so dropped and unanswered requests, retries
    // included, count as calls too.
    Chamadas.append(chamada);
    // The callback runs before the failure is taken from the queue and before the answer is built,
    // so what it changes can still affect this request. The call's Entradas are not filled in yet.
    if (AoReceber)
        AoReceber(chamada);

    std::optional<TFalha> falha = FFalhas.isEmpty() ? std::nullopt : std::optional<TFalha>(FFalhas.dequeue());
    // A court that dropped a connection is gone: the client's own retries
    // of the request are dropped too.
    if (falha == TFalha::Queda)
        FCaido = true;
    if (FCaido)
        falha = TFalha::Queda;
    // The socket is left open without a reply, which exercises the client's timeout.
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
        // A namespace written before the start element is declared on that element, here Envelope,
        // and its prefix is used for the children.
        escritor.writeNamespace(NamespaceEnvelope, QStringLiteral("soapenv"));
        escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Envelope"));
        escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Body"));
        escritor.writeStartElement(NamespaceEnvelope, QStringLiteral("Fault"));
        escritor.writeTextElement(QStringLiteral("faultcode"), QStringLiteral("soapenv:Server"));
        escritor.writeTextElement(QStringLiteral("faultstring"), QStringLiteral("Erro interno do serviço"));
        // writeEndDocument also closes the elements that are still open.
        escritor.writeEndDocument();
        Responder(socket, 500, "text/xml; charset=utf-8", envelope);
        return;
    }

    QString saida;
    if (falha == TFalha::SemMensagem) {
        // The reply has no Mensagem element, hence no result code, whatever operation was called.
        saida = QStringLiteral("<Message><MessageBody><Resposta><Desafio>%1</Desafio></Resposta></MessageBody></Message>")
                    .arg(Desafio);
    } else if (falha == TFalha::Recusa && !OperacaoComZip(chamada.Operacao)) {
        // Archive operations are excluded here because Saida has to pack their refusal into a ZIP.
        saida = Resposta(CodigoRecusa, DescricaoRecusa, QString());
    } else if (chamada.Operacao == QLatin1String("SolicitaLogon")) {
        saida = Resposta(0, QString(), QStringLiteral("<Desafio>%1</Desafio>").arg(EscaparXML(Desafio)));
    } else if (chamada.Operacao == QLatin1String("confirmaLogon")) {
        QByteArray certificado;
        // The certificate comes out of the message signature and then serves to check the signed
        // challenge. If the signature fails, the second check is skipped and DesafioValido becomes
        // false. Both members keep the outcome of the latest confirmaLogon.
        AssinaturaValida = VerificarAssinatura(chamada.Mensagem, FAutoridadePem, &certificado);
        DesafioValido = AssinaturaValida
                        && VerificarDesafio(Desafio, TTJWebService::FindTag(chamada.Mensagem, QStringLiteral("DesafioAssinado")),
                                            certificado);
        saida = AssinaturaValida && DesafioValido ? Resposta(0, QStringLiteral("Logon efetuado"), QString())
                                                  : Resposta(3, QStringLiteral("Assinatura inválida"), QString());
    } else {
        // Passes the stored record, not the local copy, so that the entries Saida unpacks are
        // visible in Chamadas.
        saida = Saida(Chamadas.last(), falha);
        // Tests for null on purpose: an empty text registered in Referencias is sent as it is.
        if (saida.isNull())
            saida = Resposta(99, QStringLiteral("Operação desconhecida"), QString());
    }
    Responder(socket, 200, "text/xml; charset=utf-8", RespostaOperacao(chamada.Operacao, saida));
}

// Names the reply element after the operation, so ajuizar is answered by ajuizarResponse. The
// writer escapes saida, which therefore arrives as text inside out and not as nested elements.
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
    // The close waits until the written bytes are sent, in keeping with the Connection: close
    // header.
    socket->disconnectFromHost();
}

bool TTribunalSPTeste::VerificarAssinatura(const QString &mensagem, const QByteArray &autoridade, QByteArray *certificado)
{
    // xmlsec has to be initialised before any of its calls below.
    IniciarAssinaturaXML();
    // The parser gets Latin-1 bytes, so a message with accented letters must declare that
    // encoding. Without a declaration libxml2 assumes UTF-8, where such single bytes are invalid.
    const QByteArray bytes = mensagem.toLatin1();
    xmlDocPtr documento = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!documento)
        return false;
    bool valida = false;
    xmlNodePtr no = xmlSecFindNode(xmlDocGetRootElement(documento), xmlSecNodeSignature, xmlSecDSigNs);
    xmlSecKeysMngrPtr chaves = xmlSecKeysMngrCreate();
    if (no && chaves && xmlSecCryptoAppDefaultKeysMngrInit(chaves) == 0
        && xmlSecCryptoAppKeysMngrCertLoadMemory(chaves, reinterpret_cast<const xmlSecByte *>(autoridade.constData()),
                                                 static_cast<xmlSecSize>(autoridade.size()), xmlSecKeyDataFormatPem,
                                                 xmlSecKeyDataTypeTrusted)
               == 0) {
        xmlSecDSigCtxPtr contexto = xmlSecDSigCtxCreate(chaves);
        contexto->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
        // xmlSecDSigCtxVerify also returns 0 when the check ran but the signature did not match,
        // so the status must be tested as well.
        valida = xmlSecDSigCtxVerify(contexto, no) == 0 && contexto->status == xmlSecDSigStatusSucceeded;
        if (valida && certificado && contexto->signKey) {
            xmlSecKeyDataPtr dados = xmlSecKeyGetData(contexto->signKey, xmlSecOpenSSLKeyDataX509Id);
            X509 *x509 = dados ? xmlSecOpenSSLKeyDataX509GetKeyCert(dados) : nullptr;
            // If no certificate is marked as the key's own, the first one carried in the signature
            // is used.
            if (!x509 && dados && xmlSecOpenSSLKeyDataX509GetCertsSize(dados) > 0)
                x509 = xmlSecOpenSSLKeyDataX509GetCert(dados, 0);
            if (x509) {
                unsigned char *der = nullptr;
                // With a null pointer i2d_X509 allocates the buffer itself, so it is copied and
                // then released with OPENSSL_free. The certificate belongs to the context's key,
                // which is why the copy is made before the context is destroyed.
                const int tamanho = i2d_X509(x509, &der);
                *certificado = QByteArray(reinterpret_cast<const char *>(der), tamanho);
                OPENSSL_free(der);
            }
        }
        xmlSecDSigCtxDestroy(contexto);
    }
    if (chaves)
        xmlSecKeysMngrDestroy(chaves);
    // The document goes last because the signature context worked on nodes inside it.
    xmlFreeDoc(documento);
    return valida;
}

// Checks that the Base64 signature is a SHA-1 signature of the challenge text, made with the
// private key that belongs to the DER certificate. Empty or unreadable certificate bytes give
// false.
bool TTribunalSPTeste::VerificarDesafio(const QString &texto, const QString &assinaturaBase64, const QByteArray &certificado)
{
    // d2i_X509 advances the pointer it is given, hence a separate variable.
    const unsigned char *der = reinterpret_cast<const unsigned char *>(certificado.constData());
    X509 *x509 = d2i_X509(nullptr, &der, long(certificado.size()));
    if (!x509)
        return false;
    const QByteArray assinatura = QByteArray::fromBase64(assinaturaBase64.toLatin1());
    const QByteArray bytes = texto.toLatin1();
    EVP_MD_CTX *contexto = EVP_MD_CTX_new();
    // Success is exactly 1; a mismatch gives 0 and some errors are negative, so a plain truth test
    // would accept them. The public key is borrowed from x509 and must not be freed separately.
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

// Returns the common name of the certificate that signed the PDF, or an empty string if there is
// no signature, it does not cover the file as required, or it does not verify up to the authority
// in pem.
QString TTribunalSPTeste::AssinantePDF(const QByteArray &pdf, const QByteArray &pem)
{
    static const QRegularExpression byteRange(QStringLiteral(R"(/ByteRange\s*\[\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*\])"));
    // Latin-1 maps each byte to one character, so binary content cannot upset the search. Only the
    // first ByteRange is considered.
    const QRegularExpressionMatch faixa = byteRange.match(QString::fromLatin1(pdf));
    if (!faixa.hasMatch())
        return QString();
    const qsizetype inicio = faixa.captured(2).toLongLong();
    const qsizetype fim = faixa.captured(3).toLongLong();
    // The two ranges must cover the whole file except the hex string. In a file of 250 bytes, [0
    // 100 200 50] fits: 200 + 50 is 250, with the opening bracket at 100 and the closing one at
    // 199. The bounds are tested before at() reads those positions.
    if (faixa.captured(1) != QLatin1String("0") || fim + faixa.captured(4).toLongLong() != pdf.size() || inicio < 0
        || fim - inicio < 2 || fim > pdf.size() || pdf.at(inicio) != '<' || pdf.at(fim - 1) != '>')
        return QString();
    // Drops the two brackets; in the example 98 hex digits give 49 bytes. Zeros padding the end do
    // no harm, since d2i_PKCS7 stops where the DER structure ends.
    const QByteArray der = QByteArray::fromHex(pdf.mid(inicio + 1, fim - inicio - 2));
    const auto *dados = reinterpret_cast<const unsigned char *>(der.constData());
    const std::unique_ptr<PKCS7, decltype(&PKCS7_free)> pkcs7(d2i_PKCS7(nullptr, &dados, long(der.size())), PKCS7_free);
    // The signed bytes are those on both sides of the gap, 100 + 50 in the example. The memory BIO
    // does not copy them, so coberto must outlive conteudo.
    const QByteArray coberto = pdf.left(inicio) + pdf.mid(fim);
    const std::unique_ptr<BIO, decltype(&BIO_free)> conteudo(BIO_new_mem_buf(coberto.constData(), int(coberto.size())),
                                                             BIO_free);
    const std::unique_ptr<BIO, decltype(&BIO_free)> bioPem(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    const std::unique_ptr<X509, decltype(&X509_free)> autoridade(PEM_read_bio_X509(bioPem.get(), nullptr, nullptr, nullptr),
                                                                 X509_free);
    const std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> confiaveis(X509_STORE_new(), X509_STORE_free);
    // The store takes its own reference to the certificate, so both smart pointers may free
    // theirs.
    X509_STORE_add_cert(confiaveis.get(), autoridade.get());
    // Otherwise PKCS7_verify would require the signer's certificate to be fit for S/MIME signing.
    X509_STORE_set_purpose(confiaveis.get(), X509_PURPOSE_ANY);
    // The null test must come first because the later calls read the structure. PKCS7_BINARY keeps
    // line endings as they are; translating them would change the digest.
    if (!pkcs7 || !PKCS7_type_is_signed(pkcs7.get()) || !PKCS7_is_detached(pkcs7.get())
        || PKCS7_verify(pkcs7.get(), nullptr, confiaveis.get(), conteudo.get(), nullptr, PKCS7_BINARY) != 1)
        return QString();
    // After a successful verification there is at least one signer, so index 0 exists. The stack
    // is ours to free but the certificates in it are not, hence sk_X509_free alone.
    STACK_OF(X509) *assinantes = PKCS7_get0_signers(pkcs7.get(), nullptr, 0);
    // Zero-filled, so a certificate without a common name gives an empty result; longer names are
    // cut to 255 bytes.
    char nome[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(sk_X509_value(assinantes, 0)), NID_commonName, nome, sizeof nome);
    sk_X509_free(assinantes);
    return QString::fromUtf8(nome);
}
