// The signed messages of the São Paulo court client: 1,000 logon envelopes
// built and signed by the client's builder against the signature engine
// alone signing the same document with a key already loaded. Program and
// bare runs alternate (KOLT_BENCH_PARES pairs, at least three); the lines
// starting "== " give the median ratios of wall and CPU time.
//   cmake --build build/bench --target kolt_bench_tribunal && build/bench/bench/kolt_bench_tribunal

#include "RepositorioCertificados.h"
#include "TJSPXML.h"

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

struct TTempo
{
    double Parede = 0;
    double Cpu = 0;
};

double CpuAgora()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <class F>
TTempo Medir(F &&f)
{
    const auto inicio = std::chrono::steady_clock::now();
    const double cpu = CpuAgora();
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(), CpuAgora() - cpu};
}

double Mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores[valores.size() / 2];
}

// An institution certificate with a 2048-bit key, as the courts ask.
std::shared_ptr<const TCertificado> CertificadoBench()
{
    EVP_PKEY *chave = EVP_RSA_gen(2048);
    X509 *certificado = X509_new();
    X509_set_version(certificado, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificado), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificado), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificado), 3600 * 24 * 365);
    X509_set_pubkey(certificado, chave);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificado), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("Instituicao Bench"), -1, -1, 0);
    X509_set_issuer_name(certificado, X509_get_subject_name(certificado));
    X509_sign(certificado, chave, EVP_sha256());
    return std::make_shared<const TCertificado>(QStringLiteral("bench.p12"), certificado, chave, nullptr);
}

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
    const auto certificado = CertificadoBench();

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
        const TTempo programa = Medir([&] {
            for (int i = 0; i < Mensagens; ++i) {
                construtor.setCorpo(corpo);
                construtor.GerarXML();
                construtor.Assinar();
                bytesPrograma += size_t(construtor.GetXml().size());
            }
        });
        const TTempo nu = Medir([&] {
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
    std::printf("== razão programa/xmlsec1: parede %.2fx, CPU %.2fx\n", Mediana(paredes), Mediana(cpus));
    return 0;
}
