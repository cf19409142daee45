// The signed messages of the São Paulo court client: 1,000 logon envelopes
// built and signed by the client's builder against the signature engine
// alone signing the same document with a key already loaded. Program and
// bare runs alternate (KOLT_BENCH_PARES pairs, at least three); the lines
// starting "== " give the median ratios of wall and CPU time.
//   cmake --build build/bench --target kolt_bench_tribunal && build/bench/bench/kolt_bench_tribunal

#include "RepositorioCertificados.h"
#include "TJSPXML.h"
#include "TribunalBench.h"

#include <QCoreApplication>
#include <QDateTime>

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

constexpr int Mensagens = 1000;

// The bare engine: the document parsed, signed with the loaded key and
// written back, as the builder's signing step does.
xmlSecKeyPtr ChaveNua(const TCertificado &certificado)
{
    EVP_PKEY_up_ref(certificado.Chave());
    xmlSecKeyPtr chave = xmlSecKeyCreate();
    xmlSecKeySetValue(chave, xmlSecOpenSSLEvpKeyAdopt(certificado.Chave()));
    xmlSecKeyDataPtr x509 = xmlSecKeyDataCreate(xmlSecOpenSSLKeyDataX509Id);
    xmlSecOpenSSLKeyDataX509AdoptCert(x509, X509_dup(certificado.Certificado()));
    xmlSecKeyAdoptData(chave, x509);
    return chave;
}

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacao(argc, argv);
    IniciarAssinaturaXML();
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
    const QByteArray documento = construtor.GerarXML().toLatin1();
    xmlSecKeyPtr chave = ChaveNua(*certificado);

    std::vector<double> paredes;
    std::vector<double> cpus;
    size_t bytesPrograma = 0;
    size_t bytesNu = 0;
    for (int par = 0; par < pares; ++par) {
        const TTempoBench programa = MedirBench([&] {
            for (int i = 0; i < Mensagens; ++i) {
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
    std::printf("== mensagens assinadas: %d por lado, %d pares; bytes programa %zu, xmlsec1 %zu\n", Mensagens, pares,
                bytesPrograma / size_t(pares), bytesNu / size_t(pares));
    std::printf("== razão programa/xmlsec1: parede %.2fx, CPU %.2fx\n", MedianaBench(paredes), MedianaBench(cpus));
    return 0;
}
