#pragma once

#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ServidorSmtpTeste.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// What the sending tests stand on: the persons table ENV_PESSOAS (ID,
// NOME, EMAIL) of three persons with addresses and one without, the source
// 1 over it with its marks, the layout 1 (a greeting with the row's name,
// the parameter DATA, two pictures, a copy and a blind copy, the stored
// attachment relatorio.pdf), the module KOLT and the client body's name,
// and a key file of the workstation's own.
class TesteEnvioEmail : public TesteBanco
{
protected:
    void SetUp() override;
    void TearDown() override;

    static QString Senha() { return QStringLiteral("s3nh@-Ção"); }
    static QString Usuario() { return QStringLiteral("remetente@kolt.test"); }
    static QString Assunto() { return QStringLiteral("Cobrança de débitos – ação nº 1"); }
    static QString NomeCliente() { return QStringLiteral("Prefeitura de São Tomé"); }

    // The layout's RTF body: the text before the pictures, two pictures.
    static QString CorpoLayout(const QString &texto);
    // Writes a mail server row (ativo, SMTP) for the double's port.
    void Servidor(int id, int porta, int criptografia = 0, int usarTls = 0, const QString &senhaGuardada = QString());
    // Writes a layout of source 1.
    void Layout(int id, const QString &nome, const QString &corpo);

    // The double's settings for this user, with a server certificate of
    // the test authority, trusted or not.
    TServidorSmtpTeste::TConfiguracao ConfiguracaoDupla(TServidorSmtpTeste::TModo modo, bool confiavel = true) const;

private:
    std::unique_ptr<QTemporaryDir> FPasta;
    std::unique_ptr<TVariavelAmbiente> FChave;
    QString FModulo;
    QString FCliente;
};
