// The São Paulo court client, two measures:
//  - signed messages: 1,000 logon envelopes built and signed by the
//    client's builder against the signature engine alone signing the same
//    document with a key already loaded;
//  - a filing: Ajuizamento of a kit of a petition and KOLT_BENCH_CDAS CDAs
//    (500) against the court's double over TLS on 127.0.0.1, every PDF
//    signed, against the bare same work: PoDoFo and OpenSSL signing the
//    PDFs in this process, libzip packing them, xmlsec1 signing the
//    message and one POST of the same request with QNetworkAccessManager,
//    the reply's archive read. The program's CPU leaves out its PDF
//    reader's.
// Program and bare runs alternate (KOLT_BENCH_PARES pairs, at least
// three); the lines starting "== " give the median ratios of wall and CPU
// time.
//   cmake --build build/bench --target kolt_bench_tribunal && QT_QPA_PLATFORM=offscreen build/bench/bench/kolt_bench_tribunal

#include "AssinaturaNuaBench.h"
#include "AssinaturaPDF.h"
#include "ConfiguracaoLocalTribunal.h"
#include "Info.h"
#include "PdfUmaPagina.h"
#include "ServidorTlsBench.h"
#include "RepositorioCertificados.h"
#include "TJSPProcesso.h"
#include "TJSPWebService.h"
#include "TJSPXML.h"
#include "TribunalBench.h"
#include "TribunalSPTeste.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPdfWriter>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>

#include <podofo/podofo.h>
#include <zip.h>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include <libxml/parser.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Both sides run this many messages inside one measured run, so a pair's ratio compares equal work
// and the byte totals grow by the same number of documents on each side.
constexpr int Mensagens = 1000;

// The bare engine: the document parsed, signed with the loaded key and
// written back, as the builder's signing step does.
xmlSecKeyPtr ChaveNua(const TCertificado &certificado)
{
    // The adopt call below takes over one reference to the private key. The extra one leaves the
    // certificate object's own reference intact when xmlSecKeyDestroy releases this key.
    EVP_PKEY_up_ref(certificado.Chave());
    xmlSecKeyPtr chave = xmlSecKeyCreate();
    xmlSecKeySetValue(chave, xmlSecOpenSSLEvpKeyAdopt(certificado.Chave()));
    xmlSecKeyDataPtr x509 = xmlSecKeyDataCreate(xmlSecOpenSSLKeyDataX509Id);
    // Adopting transfers ownership, so the key receives a duplicate and the original stays with
    // the certificate object.
    xmlSecOpenSSLKeyDataX509AdoptCert(x509, X509_dup(certificado.Certificado()));
    // From here chave owns the X.509 data as well, and the caller frees everything with one
    // xmlSecKeyDestroy.
    xmlSecKeyAdoptData(chave, x509);
    return chave;
}

// Follows the same steps as AssinarNu but keeps the signed bytes, because the filing has to post
// them.
QByteArray AssinarMensagemNua(xmlSecKeyPtr chave, const QByteArray &documento)
{
    xmlDocPtr doc = xmlReadMemory(documento.constData(), int(documento.size()), nullptr, nullptr, XML_PARSE_NONET);
    // The Signature element is already in the document that GerarXML wrote; signing fills it in
    // place rather than creating it.
    xmlNodePtr no = xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs);
    xmlSecDSigCtxPtr contexto = xmlSecDSigCtxCreate(nullptr);
    // Destroying the context also destroys its signKey. It is given a duplicate so that the loaded
    // key survives for the next message.
    contexto->signKey = xmlSecKeyDuplicate(chave);
    xmlSecDSigCtxSign(contexto, no);
    xmlSecDSigCtxDestroy(contexto);
    xmlChar *saida = nullptr;
    int tamanho = 0;
    // Written in Latin-1, which is how the filing reads the bytes back with QString::fromLatin1
    // before putting them in the SOAP envelope.
    xmlDocDumpMemoryEnc(doc, &saida, &tamanho, "ISO-8859-1");
    // The constructor copies the bytes, so libxml2's buffer can be freed right after.
    QByteArray assinado(reinterpret_cast<const char *>(saida), tamanho);
    xmlFree(saida);
    xmlFreeDoc(doc);
    return assinado;
}

// Returns only the length, which spares the timed loop a copy of each document and still gives a
// size to set against the program's.
size_t AssinarNu(xmlSecKeyPtr chave, const QByteArray &documento)
{
    xmlDocPtr doc = xmlReadMemory(documento.constData(), int(documento.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlNodePtr no = xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs);
    xmlSecDSigCtxPtr contexto = xmlSecDSigCtxCreate(nullptr);
    contexto->signKey = xmlSecKeyDuplicate(chave);
    xmlSecDSigCtxSign(contexto, no);
    xmlSecDSigCtxDestroy(contexto);
    xmlChar *saida = nullptr;
    int tamanho = 0;
    xmlDocDumpMemoryEnc(doc, &saida, &tamanho, "ISO-8859-1");
    xmlFree(saida);
    xmlFreeDoc(doc);
    return size_t(tamanho);
}

// ---- The filing

void GravarArquivo(const QString &caminho, const QByteArray &bytes)
{
    // The file is flushed and closed when the QFile goes out of scope, so callers find it complete
    // on disk once this returns.
    QFile arquivo(caminho);
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(bytes);
}

// The attorney's PKCS#12 file, its password kept in the local settings.
void GravarP12(const TCertificado &certificado, const QString &caminho, const char *senha)
{
    // The zeros leave the encryption algorithms and the iteration counts to OpenSSL's defaults; no
    // chain certificates go in.
    PKCS12 *p12 = PKCS12_create(senha, "procurador", certificado.Chave(), certificado.Certificado(), nullptr, 0, 0, 0, 0, 0);
    unsigned char *der = nullptr;
    // With der null, OpenSSL allocates the buffer itself and returns its length, hence the
    // OPENSSL_free below.
    const int tamanho = i2d_PKCS12(p12, &der);
    GravarArquivo(caminho, QByteArray(reinterpret_cast<const char *>(der), tamanho));
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    OPENSSL_free(der);
    PKCS12_free(p12);
}

// libzip packing the entries in memory.
QByteArray ZipNu(const QList<QPair<QString, QByteArray>> &entradas)
{
    zip_error_t erro;
    zip_error_init(&erro);
    zip_source_t *fonte = zip_source_buffer_create(nullptr, 0, 0, &erro);
    // zip_close gives up the archive's reference to the source. This second one keeps the packed
    // bytes readable afterwards and is dropped by zip_source_free at the end.
    zip_source_keep(fonte);
    zip_t *arquivo = zip_open_from_source(fonte, ZIP_TRUNCATE, &erro);
    for (const auto &entrada : entradas) {
        // The last argument, 0, means libzip neither copies nor frees the data. It reads the
        // buffers only at zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t *dados = zip_source_buffer(arquivo, entrada.second.constData(), zip_uint64_t(entrada.second.size()), 0);
        zip_file_add(arquivo, entrada.first.toUtf8().constData(), dados, ZIP_FL_ENC_UTF_8);
    }
    // Compression and writing happen here, not in zip_file_add, so the source has the finished
    // archive only after this call.
    zip_close(arquivo);
    zip_source_open(fonte);
    // Seeking to the end and asking for the position gives the archive's size; the source is then
    // rewound to be read in one go.
    zip_source_seek(fonte, 0, SEEK_END);
    const zip_int64_t tamanho = zip_source_tell(fonte);
    zip_source_seek(fonte, 0, SEEK_SET);
    QByteArray bytes(qsizetype(tamanho), Qt::Uninitialized);
    zip_source_read(fonte, bytes.data(), zip_uint64_t(tamanho));
    zip_source_close(fonte);
    zip_source_free(fonte);
    zip_error_fini(&erro);
    return bytes;
}

// The reply's archive opened and its "Resposta.xml" read.
QByteArray RespostaNua(const QByteArray &corpo)
{
    const qsizetype inicio = corpo.indexOf("<ns1:out>");
    const qsizetype fim = corpo.indexOf("</ns1:out>");
    // The 9 is the length of "<ns1:out>". With the opening tag at 100 and the closing one at 150,
    // mid takes 41 bytes from 109, up to the byte before the closing tag. The decoded bytes need
    // their own variable because the zip source below only points at them.
    const QByteArray zipBytes = QByteArray::fromBase64(corpo.mid(inicio + 9, fim - inicio - 9));
    zip_error_t erro;
    zip_error_init(&erro);
    zip_source_t *fonte = zip_source_buffer_create(zipBytes.constData(), zip_uint64_t(zipBytes.size()), 0, &erro);
    zip_t *arquivo = zip_open_from_source(fonte, ZIP_RDONLY, &erro);
    QByteArray resposta;
    // If the archive has no such entry the result stays empty, and the caller does not count the
    // filing as accepted.
    if (zip_file_t *entrada = zip_fopen(arquivo, "Resposta.xml", ZIP_FL_NOCASE)) {
        char bloco[4096];
        // zip_fread returns 0 at the end and -1 on an error; both stop the loop.
        for (zip_int64_t lidos; (lidos = zip_fread(entrada, bloco, sizeof bloco)) > 0;)
            resposta.append(bloco, qsizetype(lidos));
        zip_fclose(entrada);
    }
    // Nothing was changed, so the archive is discarded rather than closed. That also releases the
    // source, which was not kept here as it was in ZipNu.
    zip_discard(arquivo);
    zip_error_fini(&erro);
    return resposta;
}

// Sets up keys, settings and the court's double in a temporary folder, prepares the same kit and
// message for both sides, and only then times the pairs.
void BenchAjuizamento(int pares)
{
    // Unset, zero, negative or non-numeric values all fall back to 500; a value of 20 gives 20
    // CDAs plus the petition.
    const int cdas = std::max(1, qEnvironmentVariableIntValue("KOLT_BENCH_CDAS") > 0
                                     ? qEnvironmentVariableIntValue("KOLT_BENCH_CDAS")
                                     : 500);
    QTemporaryDir pasta;
    const QDir dir(pasta.path());
    dir.mkpath(QStringLiteral("certificados"));
    dir.mkpath(QStringLiteral("autoridades"));
    // The environment variable and Info.Caminho point into the temporary folder before the
    // password is stored and the client is built.
    qputenv("KOLT_CHAVE_SEGREDOS", dir.filePath(QStringLiteral("chave")).toLocal8Bit());
    Info.Caminho = pasta.path();

    const auto procurador = CertificadoBench("Procurador Bench");
    const auto instituicao = CertificadoBench("Instituicao Bench");
    GravarP12(*procurador, dir.filePath(QStringLiteral("certificados/procurador.p12")), "bench");
    // The file name and the password must match the ones given to GravarP12 just above.
    TConfiguracaoLocalTribunal::GuardarSenha(QStringLiteral("procurador.p12"), QStringLiteral("bench"));
    GravarArquivo(dir.filePath(QStringLiteral("autoridades/procurador.pem")), Pem(procurador->Certificado()));
    const auto [servidorPem, chavePem] = ServidorBench();
    GravarArquivo(dir.filePath(QStringLiteral("autoridades/servidor.pem")), servidorPem);
    TConfiguracaoLocalTribunal configuracao;
    configuracao.PastaCertificados = dir.filePath(QStringLiteral("certificados"));
    configuracao.PastaAutoridades = dir.filePath(QStringLiteral("autoridades"));

    TTribunalSPTeste tribunal(QSslCertificate(servidorPem), QSslKey(chavePem, QSsl::Rsa), Pem(procurador->Certificado()));
    tribunal.ConferirArquivos = false;

    QList<QPair<QString, QByteArray>> entradas{{QStringLiteral("PetInicial.pdf"), PdfUmaPagina(QStringLiteral("Petição"))}};
    qint64 bytesKit = entradas.first().second.size();
    for (int i = 1; i <= cdas; ++i) {
        // The number is padded to four digits, so the seventh is CDA0007.pdf.
        entradas.append({QStringLiteral("CDA%1.pdf").arg(i, 4, 10, QLatin1Char('0')),
                         PdfUmaPagina(QStringLiteral("Certidão de Dívida Ativa %1").arg(i))});
        bytesKit += entradas.last().second.size();
    }
    const QByteArray corpo = QByteArrayLiteral("<MessageBody><Processo Foro=\"100\" Classe=\"1116\"/></MessageBody>");
    TTJSPProcesso processo;
    // Packed and loaded once, outside the clock; each pair files this same processo.
    processo.Load(corpo, ZipNu(entradas));

    TTJSPWebService cliente(tribunal.Url(), configuracao);
    cliente.setCertificate(instituicao);
    // Logging on is also left out of the measured time.
    if (!cliente.SolicitaLogon(instituicao->Assunto()))
        std::printf("logon recusado: %s\n", qPrintable(cliente.GetDescricao()));
    // The reader started before the clock, as in a run that files many.
    QByteArray aquecimento = entradas.first().second;
    cliente.setCertificadoResponsavelDA(procurador->Assunto());
    // Signs a copy, so the petition in entradas remains unsigned for the bare side.
    cliente.AssinarCDA(aquecimento);

    // The bare side: the same message document, the same key.
    TTJSPXML construtor;
    construtor.setVersao(QStringLiteral("1.0"));
    construtor.setRemetente(QStringLiteral("PGM"));
    construtor.setServico(QStringLiteral("Ajuizamento"));
    construtor.setDescricaoServico(QStringLiteral("Ajuizamento"));
    construtor.setCertificate(instituicao);
    construtor.setCorpo(QString::fromLatin1(corpo));
    // Generated once and left unsigned: AssinarMensagemNua parses it afresh for each pair and
    // never alters these bytes.
    const QByteArray documento = construtor.GerarXML().toLatin1();
    xmlSecKeyPtr chave = ChaveNua(*instituicao);
    // One manager serves all the pairs, so a later POST can reuse the TLS connection if the server
    // keeps it open.
    QNetworkAccessManager rede;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the default authorities with the double's own certificate, so that the handshake
    // with it can be verified.
    tls.setCaCertificates({QSslCertificate(servidorPem)});
    // The room the program's signatures take, so that both sides send the
    // same bytes.
    const size_t tamanhoAssinatura = size_t(TAssinaturaPDF(procurador).TamanhoAssinatura());

    std::vector<double> paredes;
    std::vector<double> cpus;
    qint64 pedidoPrograma = 0;
    qint64 pedidoNu = 0;
    int aceitosPrograma = 0;
    int aceitosNu = 0;
    for (int par = 0; par < pares; ++par) {
        const TTempoBench programa = MedirBench([&] {
            if (cliente.Ajuizamento(processo, false, procurador->Assunto()))
                ++aceitosPrograma;
        });
        // Read before the bare run, whose POST then becomes the last call recorded.
        pedidoPrograma += tribunal.Chamadas.last().Corpo.size();
        const TTempoBench nu = MedirBench([&] {
            QList<QPair<QString, QByteArray>> assinadas;
            for (const auto &entrada : std::as_const(entradas))
                assinadas.append({entrada.first, AssinarPdfNu(*procurador, entrada.second, tamanhoAssinatura)});
            // Base64 turns every 3 bytes into 4, so this text is about a third larger than the
            // archive.
            const QByteArray arquivo = ZipNu(assinadas).toBase64();
            const QByteArray mensagem = AssinarMensagemNua(chave, documento);
            QNetworkRequest pedido(QUrl(tribunal.Url()));
            pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
            pedido.setRawHeader("SOAPAction", "\"\"");
            pedido.setSslConfiguration(tls);
            QNetworkReply *resposta = rede.post(
                pedido, TTJSPWebService::EnvelopeSoap(QStringLiteral("ajuizar"), QString::fromLatin1(mensagem),
                                                      QString::fromLatin1(arquivo)));
            // post returns at once; the loop holds the measured function until the reply has
            // finished, so the clock includes the server's answer.
            QEventLoop laco;
            QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
            laco.exec();
            if (RespostaNua(resposta->readAll()).contains("<Codigo>0</Codigo>"))
                ++aceitosNu;
            resposta->deleteLater();
        });
        pedidoNu += tribunal.Chamadas.last().Corpo.size();
        // Each pair gives its own ratio, so 3.0 s against 2.0 s counts as 1.50, and the median
        // keeps one disturbed pair from deciding the result.
        paredes.push_back(programa.Parede / nu.Parede);
        cpus.push_back(programa.Cpu / nu.Cpu);
        std::printf("par %d: programa %.3f s (CPU sem o leitor %.3f s), PoDoFo+OpenSSL+xmlsec1+POST %.3f s (CPU %.3f s)\n",
                    par + 1, programa.Parede, programa.Cpu, nu.Parede, nu.Cpu);
    }
    xmlSecKeyDestroy(chave);
    std::printf("== ajuizamento: petição e %d CDAs (%lld bytes), %d pares; aceitos programa %d, nu %d; bytes do pedido "
                "programa %lld, nu %lld\n",
                cdas, static_cast<long long>(bytesKit), pares, aceitosPrograma, aceitosNu,
                static_cast<long long>(pedidoPrograma / pares), static_cast<long long>(pedidoNu / pares));
    std::printf("== razão ajuizamento programa/nu: parede %.2fx, CPU (sem o leitor) %.2fx\n", MedianaBench(paredes),
                MedianaBench(cpus));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication aplicacao(argc, argv);
    PoDoFo::PdfError::EnableLogging(false);
    PoDoFo::PdfError::EnableDebug(false);
    // Comes before ChaveNua and the signing calls, since xmlsec has to be initialised before its
    // functions are used.
    IniciarAssinaturaXML();
    // Unset or any value below 3 gives three pairs; 7 gives seven.
    const int pares = std::max(3, qEnvironmentVariableIntValue("KOLT_BENCH_PARES"));
    const auto certificado = CertificadoBench("Instituicao Bench");

    TTJSPXML construtor;
    construtor.setVersao(QStringLiteral("1.0"));
    construtor.setRemetente(QStringLiteral("PGM"));
    construtor.setServico(QStringLiteral("ConfirmaLogon"));
    construtor.setDescricaoServico(QStringLiteral("Confirmação do Desafio de Login"));
    construtor.setCertificate(certificado);
    const QString corpo = QStringLiteral("<MessageBody><DesafioAssinado>%1</DesafioAssinado></MessageBody>")
                              .arg(QString(256, QLatin1Char('A')));
    construtor.setCorpo(corpo);
    // The bare side signs this one prebuilt document, while the program builds its own again for
    // each message.
    const QByteArray documento = construtor.GerarXML().toLatin1();
    xmlSecKeyPtr chave = ChaveNua(*certificado);

    std::vector<double> paredes;
    std::vector<double> cpus;
    size_t bytesPrograma = 0;
    size_t bytesNu = 0;
    for (int par = 0; par < pares; ++par) {
        const TTempoBench programa = MedirBench([&] {
            for (int i = 0; i < Mensagens; ++i) {
                // The whole cycle is repeated for each message: body set, document generated, then
                // signed, and only then read.
                construtor.setCorpo(corpo);
                construtor.GerarXML();
                construtor.Assinar();
                bytesPrograma += size_t(construtor.GetXml().size());
            }
        });
        const TTempoBench nu = MedirBench([&] {
            for (int i = 0; i < Mensagens; ++i)
                bytesNu += AssinarNu(chave, documento);
        });
        paredes.push_back(programa.Parede / nu.Parede);
        cpus.push_back(programa.Cpu / nu.Cpu);
        std::printf("par %d: programa %.3f s (CPU %.3f s), xmlsec1 %.3f s (CPU %.3f s)\n", par + 1, programa.Parede,
                    programa.Cpu, nu.Parede, nu.Cpu);
    }
    xmlSecKeyDestroy(chave);
    // The totals cover all the pairs, so dividing by their number gives the bytes of one run of
    // Mensagens messages.
    std::printf("== mensagens assinadas: %d por lado, %d pares; bytes programa %zu, xmlsec1 %zu\n", Mensagens, pares,
                bytesPrograma / size_t(pares), bytesNu / size_t(pares));
    std::printf("== razão programa/xmlsec1: parede %.2fx, CPU %.2fx\n", MedianaBench(paredes), MedianaBench(cpus));
    BenchAjuizamento(pares);
    return 0;
}
