#pragma once

#include "ConfiguracaoLocalTribunal.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;
struct stack_st_X509;

// A certificate of the store: the end-entity certificate of one PKCS#12
// file, the certificates that came with it, and its private key when the
// file holds one. Shared and never changed once read.
class TCertificado
{
public:
    TCertificado(const QString &arquivo, X509 *certificado, EVP_PKEY *chave, stack_st_X509 *cadeia);
    ~TCertificado();

    TCertificado(const TCertificado &) = delete;
    TCertificado &operator=(const TCertificado &) = delete;

    // The file it was read from (folder included).
    const QString &Arquivo() const { return FArquivo; }
    // The subject's common name (CN), as the certificate holds it.
    const QString &Assunto() const { return FAssunto; }
    X509 *Certificado() const { return FCertificado; }
    // Null when the file holds no key.
    EVP_PKEY *Chave() const { return FChave; }
    bool TemChave() const { return FChave != nullptr; }
    // The other certificates of the file (may be null).
    stack_st_X509 *Cadeia() const { return FCadeia; }
    // The size of the public key in bits.
    int BitsChave() const;
    QDateTime ValidoDe() const;
    QDateTime ValidoAte() const;

private:
    QString FArquivo;
    QString FAssunto;
    X509 *FCertificado;
    EVP_PKEY *FChave;
    stack_st_X509 *FCadeia;
};

using TCertificadoPtr = std::shared_ptr<const TCertificado>;

// The workstation's signing certificates in place of an operating system's
// certificate store: the PKCS#12 files of the folder the local settings
// name (TConfiguracaoLocalTribunal::PastaCertificados), in file-name order
// ("store order").
//
// A file is read only when ProblemaArquivoChave finds nothing wrong with it
// (owned by the user the program runs as, no rights for others), through
// the reader of outside files. Its password is the one kept in the local
// settings, or else asked once per run of the program and file, in a masked
// question. Each file is read once per store; the keys stay in memory with
// it.
//
// Revocation is checked against the revocation lists of the trusted
// authorities' folder only: nothing is asked online.
class TRepositorioCertificados
{
public:
    explicit TRepositorioCertificados(TConfiguracaoLocalTribunal configuracao = TConfiguracaoLocalTribunal::Ler());

    const TConfiguracaoLocalTribunal &Configuracao() const { return FConfiguracao; }

    // The certificate files in store order. An empty list when no folder is
    // set or it holds none.
    QStringList Arquivos() const;
    // The certificate of a file of the store. Throws ERecusa naming the file
    // when it may not be used (ProblemaArquivoChave), cannot be read or the
    // password does not open it, and EAbortado when the clerk does not give
    // the password.
    TCertificadoPtr Abrir(const QString &arquivo);
    // The first certificate in store order whose subject is exactly assunto
    // (case and blanks count); null when none is.
    TCertificadoPtr Procurar(const QString &assunto);
    // The subjects of every certificate, in store order.
    QStringList Assuntos();

    // The moment lies within the certificate's validity.
    static bool DentroDaValidade(const TCertificado &certificado, const QDateTime &momento);
    // The certificate chains up to a trusted authority (the system's and
    // those of the trusted folder), checking signatures, validity periods,
    // constraints and, where the trusted folder holds revocation lists,
    // revocation.
    bool CadeiaValida(const TCertificado &certificado) const;

    // Forgets the passwords typed in this run (the clerk is asked again).
    static void EsquecerSenhasDigitadas();

private:
    QString Senha(const QString &arquivo);

    TConfiguracaoLocalTribunal FConfiguracao;
    QHash<QString, TCertificadoPtr> FAbertos;
};
