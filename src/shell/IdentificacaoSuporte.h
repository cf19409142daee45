#pragma once

#include "Excecoes.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

// Who is asking for support, sealed: the support chat and the demand
// system both send the identification of the user in their addresses.
//
// The token is sealed: the identification text (user, client, module,
// version, supervisor flag, login date) and its expiry are encrypted and
// authenticated with AES-256-GCM under a key shared with the support site,
// so the address shows nothing of the user and cannot be made up or
// replayed after a few minutes. The key is a local setting
// (ArquivoChaveChat); there is no built-in key, and without one neither the
// chat nor the demand system is opened.

inline constexpr int ValidadeTokenChatSegundos = 300;

inline const QString TextoChatSemChave = QStringLiteral("A chave de acesso ao chat não foi configurada nesta estação");

// A token that does not open: another key, changed, or expired.
class ETokenChat : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

struct TIdentificacaoChat
{
    QString Usuario;        // login
    QString NomeUsuario;    // full name
    QString Cliente;        // client's name
    QString NomeReduzido;   // client's short name
    QString Modulo;
    QString Versao;
    bool Supervisor = false;
    QDate DataLogin;        // the server's date
};

// "uve_usuario=...&uve_usuario_nome=...&uve_nome=...&uve_nome_reduzido=...
// &modulo=...&versao=...&supervisor_uve=0|1&data_login=dd/mm/yyyy", each
// value URL-encoded.
QString TextoIdentificacaoChat(const TIdentificacaoChat &dados);

// The sealed token: "v1." + Base64url of nonce, ciphertext and tag; the
// plaintext is the identification text + "&exp=" + the expiry in seconds
// since 1970 (agora + ValidadeTokenChatSegundos). Throws ETokenChat when
// the key is shorter than 32 bytes.
QString MontarHash(const TIdentificacaoChat &dados, const QByteArray &chave, const QDateTime &agora);
// The identification text of a token (what the support site does on its
// side). Throws ETokenChat when it does not open or has expired.
QString AbrirHash(const QString &token, const QByteArray &chave, const QDateTime &agora);

// The key file: $KOLT_CHAVE_CHAT when set, otherwise "chave-chat" in the
// program's configuration folder. Never made by the program: the support
// site's administrator hands it out.
QString ArquivoChaveChat();
// The key (the file's content without surrounding blanks); empty when the
// file is missing or holds fewer than 32 characters. Throws ETokenChat,
// naming the file and the cause, when the file is not the user's own or
// the group or others have rights on it (ProblemaArquivoChave).
QByteArray ChaveChat();

// The client row's support address and short name; empty when missing.
QString LerUrlSuporte();
QString LerNomeReduzido();

// The logged-in user, the client, the module and version, the supervisor
// flag (the suite's or the module's supervisor key) and the server's date.
TIdentificacaoChat IdentificacaoChatDoUsuario();
