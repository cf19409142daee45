#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// A certification authority for the tests, made once per test process in
// the tests' work folder, with the certificates the outside services'
// doubles and the signing tests need:
//
//   PastaCertificados(): the holders' PKCS#12 files (mode 0600, password
//   Senha()), in this file-name order:
//     01-instituicao.p12   "Instituicao Teste", a 1024-bit key
//     02-procurador.p12    "Procurador Teste"
//     03-responsavel.p12   "Responsavel DA Teste"
//     04-expirado.p12      "Expirado Teste", expired
//     05-nao-confiavel.p12 "Nao Confiavel Teste", issued by an authority
//                          nobody trusts
//     06-sem-chave.p12     "Sem Chave Teste", the certificate without key
//     07-duplicado.p12     "Duplicado Teste", expired
//     08-duplicado.p12     "Duplicado Teste", valid
//   PastaAutoridades(): the trusted authority alone ("autoridade.pem").
//
// and a server certificate for 127.0.0.1 issued by the trusted authority,
// and another issued by the untrusted one.
class TAutoridadeTeste
{
public:
    static const TAutoridadeTeste &Instancia();

    static QString Senha() { return QStringLiteral("senha-teste"); }
    static QString Instituicao() { return QStringLiteral("Instituicao Teste"); }
    static QString Procurador() { return QStringLiteral("Procurador Teste"); }
    static QString Responsavel() { return QStringLiteral("Responsavel DA Teste"); }
    static QString Expirado() { return QStringLiteral("Expirado Teste"); }
    static QString NaoConfiavel() { return QStringLiteral("Nao Confiavel Teste"); }
    static QString SemChave() { return QStringLiteral("Sem Chave Teste"); }
    static QString Duplicado() { return QStringLiteral("Duplicado Teste"); }

    const QString &PastaCertificados() const { return FPastaCertificados; }
    const QString &PastaAutoridades() const { return FPastaAutoridades; }
    // The trusted authority's certificate, PEM.
    const QByteArray &AutoridadePem() const { return FAutoridadePem; }
    QSslCertificate Autoridade() const;

    // The server's certificate and key for 127.0.0.1: trusted, or issued by
    // the authority nobody trusts.
    QSslCertificate CertificadoServidor(bool confiavel = true) const;
    QSslKey ChaveServidor(bool confiavel = true) const;

private:
    TAutoridadeTeste();

    QString FPasta;
    QString FPastaCertificados;
    QString FPastaAutoridades;
    QByteArray FAutoridadePem;
    QByteArray FServidorPem[2];
    QByteArray FChaveServidorPem[2];
};
