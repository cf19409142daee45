/*
 * Generates an RSA key and a certificate signed with it through OpenSSL, all in memory, and
 * returns both as PEM text, certificate first. The PEM helpers only borrow their object;
 * ServidorBench frees both after the texts are copied.
 */
#pragma once

// A server certificate for the doubles of outside services over TLS on
// 127.0.0.1, made in the benchmark's own run.

#include <QByteArray>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <utility>

inline QByteArray Pem(X509 *certificado)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificado);
    char *dados = nullptr;
    const long tamanho = BIO_get_mem_data(bio, &dados);
    // dados points into the BIO's own buffer, so the bytes are copied before BIO_free releases it.
    QByteArray pem(dados, int(tamanho));
    BIO_free(bio);
    return pem;
}

inline QByteArray PemChave(EVP_PKEY *chave)
{
    BIO *bio = BIO_new(BIO_s_mem());
    // With no cipher or passphrase given, the key is written unencrypted.
    PEM_write_bio_PrivateKey(bio, chave, nullptr, nullptr, 0, nullptr, nullptr);
    char *dados = nullptr;
    const long tamanho = BIO_get_mem_data(bio, &dados);
    QByteArray pem(dados, int(tamanho));
    BIO_free(bio);
    return pem;
}

// A self-signed server certificate for 127.0.0.1, and its key.
inline std::pair<QByteArray, QByteArray> ServidorBench()
{
    EVP_PKEY *chave = EVP_RSA_gen(2048);
    X509 *certificado = X509_new();
    // The field counts from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(certificado, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificado), 2);
    X509_gmtime_adj(X509_getm_notBefore(certificado), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificado), 3600 * 24);
    X509_set_pubkey(certificado, chave);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificado), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificado, X509_get_subject_name(certificado));
    X509V3_CTX contexto;
    X509V3_set_ctx(&contexto, certificado, certificado, nullptr, nullptr, 0);
    X509_EXTENSION *san = X509V3_EXT_conf_nid(nullptr, &contexto, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(certificado, san, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(san);
    // The signature covers the fields and extension set above, so it comes after them.
    X509_sign(certificado, chave, EVP_sha256());
    std::pair<QByteArray, QByteArray> par{Pem(certificado), PemChave(chave)};
    X509_free(certificado);
    EVP_PKEY_free(chave);
    return par;
}
