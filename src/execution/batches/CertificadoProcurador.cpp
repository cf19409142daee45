/*
 * Turns a PKCS#12 file and its password into the holder's display name, working on the bytes in
 * memory; a refused file, a failed import and a blank name each end in ERecusa.
 */
#include "CertificadoProcurador.h"

#include "Excecoes.h"
#include "FuncoesArquivos.h"

#include <QBuffer>
#include <QSslCertificate>
#include <QSslKey>

QString AssuntoCertificadoPkcs12(const QString &arquivo, const QString &senha)
{
    const QString titulo = QStringLiteral("Certificado");
    QByteArray conteudo;
    try {
        conteudo = LerArquivoExterno(arquivo, TamanhoMaximoCertificado, QStringLiteral("certificados digitais"));
    } catch (const EArquivoRecusado &erro) {
        throw ERecusa(titulo, erro.Mensagem());
    }
    QBuffer pkcs12(&conteudo);
    pkcs12.open(QIODevice::ReadOnly);
    QSslKey chave;
    QSslCertificate certificado;
    QList<QSslCertificate> cadeia;
    // The import also fills the key and the chain, which go unused here; isNull covers an import
    // that succeeds without yielding a certificate.
    if (!QSslCertificate::importPkcs12(&pkcs12, &chave, &certificado, &cadeia, senha.toUtf8())
        || certificado.isNull())
        throw ERecusa(titulo, QStringLiteral("Não foi possível ler o certificado: confira o arquivo e a senha."));
    const QString assunto = certificado.subjectDisplayName().trimmed();
    if (assunto.isEmpty())
        throw ERecusa(titulo, QStringLiteral("O certificado escolhido não tem nome de titular."));
    return assunto;
}
