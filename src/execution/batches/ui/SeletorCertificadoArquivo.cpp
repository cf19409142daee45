/*
 * Asks for a PKCS#12 file and then its password, and passes both to AssuntoCertificadoPkcs12,
 * whose result it returns.
 */
#include "SeletorCertificadoArquivo.h"

#include "CertificadoProcurador.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

QString EscolherCertificadoPkcs12()
{
    QWidget *pai = QApplication::activeWindow();
    const QString arquivo = QFileDialog::getOpenFileName(pai, QStringLiteral("Certificado digital"), QString(),
                                                         QStringLiteral("Certificados PKCS#12 (*.p12 *.pfx)"));
    if (arquivo.isEmpty())
        return QString();
    bool ok = false;
    const QString senha = QInputDialog::getText(pai, QStringLiteral("Certificado digital"),
                                                QStringLiteral("Senha do certificado:"), QLineEdit::Password, QString(), &ok);
    // The flag, not the text, tells a cancelled dialog from an empty password, which goes on to be
    // tried.
    if (!ok)
        return QString();
    return AssuntoCertificadoPkcs12(arquivo, senha);
}
