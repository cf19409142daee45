#pragma once

#include "Excecoes.h"
#include "MensagemEmail.h"

#include <QString>

#include <memory>

// How the connection to the mail server is protected.
enum class TSegurancaSmtp {
    Nenhuma,        // plain SMTP
    TlsImplicito,   // TLS from the first byte (smtps://)
    TlsExplicito    // plain greeting, then STARTTLS, required before anything else
};

struct TConfiguracaoSmtp
{
    QString Servidor;
    int Porta = 25;
    QString Usuario;      // empty: no authentication
    QString Senha;        // in the clear, held only in memory
    TSegurancaSmtp Seguranca = TSegurancaSmtp::Nenhuma;
    // Trusted authorities beside the system's (PEM or DER files).
    QString PastaAutoridades;
    int PrazoConexaoSegundos = 20;
    int PrazoRespostaSegundos = 60;
};

// The mail server refused or could not be reached. Mensagem() is for the
// clerk and never holds the password.
class EEnvioSmtp : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// An SMTP client over libcurl. The first message connects (and
// authenticates); the next ones go over the same connection; Desconectar
// or the destructor ends it. TLS is 1.2 or later and verifies the server's
// certificate and name against the system's authorities and those of
// PastaAutoridades; explicit TLS is required, never dropped for a plain
// session. The message goes as "multipart/mixed": a "multipart/related"
// part (the HTML in UTF-8, quoted-printable, and its pictures, each with
// its Content-ID) and then the attachments with their own types, Base64.
// Blind copies go to the envelope alone.
class TClienteSmtp
{
public:
    explicit TClienteSmtp(TConfiguracaoSmtp configuracao);
    ~TClienteSmtp();

    TClienteSmtp(const TClienteSmtp &) = delete;
    TClienteSmtp &operator=(const TClienteSmtp &) = delete;

    // Sends one message; throws EEnvioSmtp when it was not accepted.
    void Enviar(const TMensagemEmail &mensagem);
    void Desconectar();

private:
    struct TCurl;

    TConfiguracaoSmtp FConfiguracao;
    std::unique_ptr<TCurl> FCurl;
};
