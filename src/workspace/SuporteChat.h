#pragma once

#include "IdentificacaoSuporte.h"
#include "ProxySuporte.h"

#include <QString>
#include <QUrl>

#include <optional>

// The online support chat: the address of the chat page for the logged-in
// user and the check that the support site answers, through the suite's
// proxy when there is one. The page carries the sealed identification of
// the user (IdentificacaoSuporte.h).

inline constexpr int TempoProvaConexaoMs = 4000;

// Status texts of the chat panel.
inline const QString TextoChatConectado = QStringLiteral("Conectado");
inline const QString TextoChatSemInternet = QStringLiteral("Não há conexão com a internet para acessar o chat");
inline const QString TextoChatSemProxy = QStringLiteral("O proxy não foi configurado no UVE para acessar o chat");

// The chat page: urlSuporte + "chat/?hash=" + the URL-encoded token.
QUrl EnderecoChat(const QString &urlSuporte, const QString &token);

// Asks the page (no cache, through the proxy when given, giving up after
// tempoMs without an answer) and answers whether it came back with status
// 200. Blocks the caller, user input aside, while it waits.
bool ProvarConexao(const QUrl &pagina, const std::optional<TProxySuporte> &proxy, int tempoMs = TempoProvaConexaoMs);
