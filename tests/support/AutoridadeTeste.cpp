/*
 * Builds a small certificate authority with OpenSSL for tests of signing and TLS. The first call
 * of Instancia runs the constructor, which issues two roots and, from them, the holders' PKCS#12
 * files and two server certificates, all through Emitir. The trusted root is written to the
 * authorities folder; the other stays out of it, which is what makes its certificates untrusted.
 * Keys and certificates live in TEmitido while being built, and what outlasts the constructor is
 * files and PEM text. A failed step checked by Exigir throws and abandons the construction.
 */
#include "AutoridadeTeste.h"

#include "AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace autoridadeTeste {

// In seconds, the unit X509_gmtime_adj takes: 86400, so 365 * Dia is 31536000.
constexpr long Dia = 24 * 60 * 60;

// Owns both pointers, so it is passed by reference and must not be copied, or they would be freed
// twice. The free functions accept null, so one left half filled by an exception is still released
// properly.
struct TEmitido
{
    EVP_PKEY *Chave = nullptr;
    X509 *Certificado = nullptr;
    ~TEmitido()
    {
        EVP_PKEY_free(Chave);
        X509_free(Certificado);
    }
};

void Exigir(bool ok, const char *passo)
{
    if (!ok)
        throw std::runtime_error(std::string("autoridade de teste: ") + passo);
}

// Adds one extension from its text form. The "hash" value is computed from the certificate's
// public key, so the key must be set before this is called. X509_add_ext stores a copy, which is
// why the extension is freed here.
void Extensao(X509 *certificado, X509 *emissor, int nid, const char *valor)
{
    X509V3_CTX contexto;
    X509V3_set_ctx_nodb(&contexto);
    X509V3_set_ctx(&contexto, emissor, certificado, nullptr, nullptr, 0);
    X509_EXTENSION *extensao = X509V3_EXT_conf_nid(nullptr, &contexto, nid, valor);
    Exigir(extensao != nullptr, "extensão");
    X509_add_ext(certificado, extensao, -1);
    X509_EXTENSION_free(extensao);
}

// A certificate for the name, issued by emissor (itself when null), valid
// from inicio to fim seconds from now.
void Emitir(TEmitido &emitido, const char *nome, int bits, const TEmitido *emissor, long inicio, long fim,
            bool autoridade, bool servidor)
{
    // Shared by all calls, so no two certificates of a run carry the same number, as issuer and
    // serial together identify a certificate. The trusted root gets 1, the other root 2 and the
    // first holder 3.
    static long serie = 1;
    emitido.Chave = EVP_RSA_gen(unsigned(bits));
    Exigir(emitido.Chave != nullptr, "chave");
    X509 *certificado = X509_new();
    emitido.Certificado = certificado;
    // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(certificado, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificado), serie++);
    X509_gmtime_adj(X509_getm_notBefore(certificado), inicio);
    X509_gmtime_adj(X509_getm_notAfter(certificado), fim);
    X509_set_pubkey(certificado, emitido.Chave);
    X509_NAME *nomeSujeito = X509_get_subject_name(certificado);
    X509_NAME_add_entry_by_txt(nomeSujeito, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("KOLT Testes"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(nomeSujeito, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(nome), -1, -1, 0);
    // With no issuer the certificate names itself, so its subject must be complete before it is
    // copied as the issuer name.
    X509 *certificadoEmissor = emissor ? emissor->Certificado : certificado;
    X509_set_issuer_name(certificado, X509_get_subject_name(certificadoEmissor));
    if (autoridade) {
        Extensao(certificado, certificadoEmissor, NID_basic_constraints, "critical,CA:TRUE");
        Extensao(certificado, certificadoEmissor, NID_key_usage, "critical,keyCertSign,cRLSign");
        Extensao(certificado, certificadoEmissor, NID_subject_key_identifier, "hash");
    } else {
        Extensao(certificado, certificadoEmissor, NID_basic_constraints, "critical,CA:FALSE");
        Extensao(certificado, certificadoEmissor, NID_key_usage,
                 servidor ? "critical,digitalSignature,keyEncipherment" : "critical,digitalSignature,nonRepudiation");
        if (servidor) {
            Extensao(certificado, certificadoEmissor, NID_ext_key_usage, "serverAuth");
            // A client that connects by address compares it with the IP entries here, not with the
            // common name.
            Extensao(certificado, certificadoEmissor, NID_subject_alt_name, "IP:127.0.0.1");
        }
    }
    // Signing comes last because the signature covers every field and extension set above. A root
    // signs with its own key. X509_sign returns the signature's size, and zero on failure.
    Exigir(X509_sign(certificado, emissor ? emissor->Chave : emitido.Chave, EVP_sha256()) > 0, "assinatura");
}

QByteArray Pem(X509 *certificado)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificado);
    char *dados = nullptr;
    // dados points into the BIO's own memory, so the bytes are copied before the BIO is freed.
    const long tamanho = BIO_get_mem_data(bio, &dados);
    const QByteArray pem(dados, int(tamanho));
    BIO_free(bio);
    return pem;
}

QByteArray PemChave(EVP_PKEY *chave)
{
    BIO *bio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted and ChaveServidor can read it without
    // a password.
    PEM_write_bio_PrivateKey(bio, chave, nullptr, nullptr, 0, nullptr, nullptr);
    char *dados = nullptr;
    const long tamanho = BIO_get_mem_data(bio, &dados);
    const QByteArray pem(dados, int(tamanho));
    BIO_free(bio);
    return pem;
}

void GravarPkcs12(const QString &arquivo, const TEmitido &emitido, bool comChave)
{
    const QByteArray senha = TAutoridadeTeste::Senha().toUtf8();
    // A null key gives a file that holds the certificate alone, for the holder without a private
    // key. The zeros leave algorithms and iteration counts to the library's defaults.
    PKCS12 *pkcs12 = PKCS12_create(senha.constData(), nullptr, comChave ? emitido.Chave : nullptr,
                                   emitido.Certificado, nullptr, 0, 0, 0, 0, 0);
    Exigir(pkcs12 != nullptr, "PKCS#12");
    unsigned char *der = nullptr;
    // With der null, i2d_PKCS12 allocates the buffer itself, to be released with OPENSSL_free.
    const int tamanho = i2d_PKCS12(pkcs12, &der);
    PKCS12_free(pkcs12);
    Exigir(tamanho > 0, "PKCS#12 DER");
    QFile saida(arquivo);
    Exigir(saida.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner), "arquivo PKCS#12");
    saida.write(reinterpret_cast<const char *>(der), tamanho);
    OPENSSL_free(der);
    saida.close();
    // The mode passed to open counts just when the file is created; this sets it on a file that
    // already existed too.
    saida.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace autoridadeTeste

const TAutoridadeTeste &TAutoridadeTeste::Instancia()
{
    static const TAutoridadeTeste autoridade;
    return autoridade;
}

TAutoridadeTeste::TAutoridadeTeste()
{
    using namespace autoridadeTeste;
    // Static, so the folder and the files in it last until the program ends instead of going when
    // the constructor returns.
    static std::unique_ptr<QTemporaryDir> pasta = PastaTemporariaTeste(QStringLiteral("autoridade"));
    FPasta = pasta->path();
    QDir(FPasta).mkpath(QStringLiteral("certificados"));
    QDir(FPasta).mkpath(QStringLiteral("autoridades"));
    FPastaCertificados = QDir(FPasta).filePath(QStringLiteral("certificados"));
    FPastaAutoridades = QDir(FPasta).filePath(QStringLiteral("autoridades"));

    TEmitido raiz;
    Emitir(raiz, "Autoridade Teste", 2048, nullptr, -30 * Dia, 3650 * Dia, true, false);
    TEmitido estranha;
    Emitir(estranha, "Autoridade Estranha", 2048, nullptr, -30 * Dia, 3650 * Dia, true, false);
    FAutoridadePem = Pem(raiz.Certificado);
    QFile arquivoRaiz(QDir(FPastaAutoridades).filePath(QStringLiteral("autoridade.pem")));
    Exigir(arquivoRaiz.open(QIODevice::WriteOnly), "autoridade.pem");
    arquivoRaiz.write(FAutoridadePem);
    arquivoRaiz.close();

    struct TTitular
    {
        const char *Arquivo;
        QString Nome;
        int Bits;
        bool Confiavel;
        bool Expirado;
        bool ComChave;
    };
    // The last two share one name, the first of them expired and the second in date, so a search
    // by name meets both.
    const TTitular titulares[] = {
        {"01-instituicao.p12", Instituicao(), 1024, true, false, true},
        {"02-procurador.p12", Procurador(), 1024, true, false, true},
        {"03-responsavel.p12", Responsavel(), 1024, true, false, true},
        {"04-expirado.p12", Expirado(), 1024, true, true, true},
        {"05-nao-confiavel.p12", NaoConfiavel(), 1024, false, false, true},
        {"06-sem-chave.p12", SemChave(), 1024, true, false, false},
        {"07-duplicado.p12", Duplicado(), 1024, true, true, true},
        {"08-duplicado.p12", Duplicado(), 1024, true, false, true},
    };
    for (const TTitular &titular : titulares) {
        TEmitido emitido;
        const QByteArray nome = titular.Nome.toUtf8();
        // An expired certificate ran from 400 days ago to 10 days ago; the others run from
        // yesterday to 365 days ahead.
        Emitir(emitido, nome.constData(), titular.Bits, titular.Confiavel ? &raiz : &estranha,
               titular.Expirado ? -400 * Dia : -Dia, titular.Expirado ? -10 * Dia : 365 * Dia, false, false);
        GravarPkcs12(QDir(FPastaCertificados).filePath(QString::fromLatin1(titular.Arquivo)), emitido, titular.ComChave);
    }
    // Index 0 is signed by the trusted root and index 1 by the other, the order in which
    // CertificadoServidor and ChaveServidor look them up.
    for (int i = 0; i < 2; ++i) {
        TEmitido servidor;
        Emitir(servidor, "127.0.0.1", 2048, i == 0 ? &raiz : &estranha, -Dia, 365 * Dia, false, true);
        FServidorPem[i] = Pem(servidor.Certificado);
        FChaveServidorPem[i] = PemChave(servidor.Chave);
    }
}

QSslCertificate TAutoridadeTeste::Autoridade() const
{
    return QSslCertificate(FAutoridadePem, QSsl::Pem);
}

QSslCertificate TAutoridadeTeste::CertificadoServidor(bool confiavel) const
{
    return QSslCertificate(FServidorPem[confiavel ? 0 : 1], QSsl::Pem);
}

QSslKey TAutoridadeTeste::ChaveServidor(bool confiavel) const
{
    // The algorithm must match the RSA key that Emitir generates, and confiavel must be the same
    // as for the certificate, or the two do not pair.
    return QSslKey(FChaveServidorPem[confiavel ? 0 : 1], QSsl::Rsa, QSsl::Pem);
}
