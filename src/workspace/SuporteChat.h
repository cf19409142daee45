#pragma once

#include "Excecoes.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// The online support chat: the address of the chat page for the logged-in
// user, the suite's proxy and the check that the support site answers.
//
// The page is the client's support address + "chat/?hash=" + a token that
// tells the chat site who is asking. The token is sealed: the
// identification text (user, client, module, version, supervisor flag,
// login date) and its expiry are encrypted and authenticated with
// AES-256-GCM under a key shared with the chat site, so the address shows
// nothing of the user and cannot be made up or replayed after a few
// minutes. The key is a local setting (ArquivoChaveChat); there is no
// built-in key, and without one the chat is not loaded.

inline constexpr int ValidadeTokenChatSegundos = 300;
inline constexpr int TempoProvaConexaoMs = 4000;

// Status texts of the chat panel.
inline const QString TextoChatConectado = QStringLiteral("Conectado");
inline const QString TextoChatSemInternet = QStringLiteral("Não há conexão com a internet para acessar o chat");
inline const QString TextoChatSemProxy = QStringLiteral("O proxy não foi configurado no UVE para acessar o chat");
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
// The identification text of a token (what the chat site does on its
// side). Throws ETokenChat when it does not open or has expired.
QString AbrirHash(const QString &token, const QByteArray &chave, const QDateTime &agora);

// The chat page: urlSuporte + "chat/?hash=" + the URL-encoded token.
QUrl EnderecoChat(const QString &urlSuporte, const QString &token);

// The key file: $KOLT_CHAVE_CHAT when set, otherwise "chave-chat" in the
// program's configuration folder. Never made by the program: the chat
// site's administrator hands it out.
QString ArquivoChaveChat();
// The key (the file's content without surrounding blanks); empty when the
// file is missing or holds fewer than 32 characters.
QByteArray ChaveChat();

// The client row's support address and short name; empty when missing.
QString LerUrlSuporte();
QString LerNomeReduzido();

// The suite's proxy: the newest active mail-server row of kind 2.
struct TProxySuporte
{
    QString Host;
    int Porta = 0;
    QString Login;
    QString Senha;   // as stored (the caller turns it into the clear one)
};
// The proxy row; none when there is no such row or no such table.
std::optional<TProxySuporte> LerProxySuporte();

// Asks the page (no cache, through the proxy when given, giving up after
// tempoMs without an answer) and answers whether it came back with status
// 200. Blocks the caller, user input aside, while it waits.
bool ProvarConexao(const QUrl &pagina, const std::optional<TProxySuporte> &proxy, int tempoMs = TempoProvaConexaoMs);
