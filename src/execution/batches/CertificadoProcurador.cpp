#include "CertificadoProcurador.h"

#include "Excecoes.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

QString AssuntoCertificadoPkcs12(const QString &arquivo, const QString &senha)
{
    const QString titulo = QStringLiteral("Certificado");
    QFile pkcs12(arquivo);
    if (!pkcs12.open(QIODevice::ReadOnly))
        throw ERecusa(titulo, QStringLiteral("Não foi possível abrir o arquivo do certificado."));
    QSslKey chave;
    QSslCertificate certificado;
    QList<QSslCertificate> cadeia;
    if (!QSslCertificate::importPkcs12(&pkcs12, &chave, &certificado, &cadeia, senha.toUtf8())
        || certificado.isNull())
        throw ERecusa(titulo, QStringLiteral("Não foi possível ler o certificado: confira o arquivo e a senha."));
    const QString assunto = certificado.subjectDisplayName().trimmed();
    if (assunto.isEmpty())
        throw ERecusa(titulo, QStringLiteral("O certificado escolhido não tem nome de titular."));
    return assunto;
}
