/*
 * Makes the encrypted token that tells the support site who the user is, and opens such tokens.
 * IdentificacaoChatDoUsuario gathers the data, TextoIdentificacaoChat writes it as address
 * parameters, and MontarHash adds the expiry, seals the text with chat_Selar and encodes it.
 * AbrirHash takes the same steps backwards and checks the expiry last. ChaveChat supplies the key
 * from a local file; sealing and opening both hash it with chat_Chave256, so they need the same
 * key text.
 */
#include "IdentificacaoSuporte.h"

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesArquivos.h"
#include "FuncoesDatas.h"
#include "Info.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

// The prefix, the context and the two sizes are part of the token's format: changing one here
// makes tokens from the other side fail to open.
const QByteArray chat_Prefixo = QByteArrayLiteral("v1.");
// Authenticated along with the text but not carried in the token, so both sides must supply the
// same bytes.
const QByteArray chat_Contexto = QByteArrayLiteral("kolt-chat-v1");
constexpr int chat_TamanhoNonce = 12;
constexpr int chat_TamanhoTag = 16;
constexpr int chat_TamanhoMinimoChave = 32;

// The URL alphabet without "=" lets the token stand in an address without further escaping.
const auto chat_Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

using TContextoCifra = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Hashing gives the 32 bytes AES-256 needs from a key of any accepted length. The length is
// checked first, because the hash of a short key would look just as long.
QByteArray chat_Chave256(const QByteArray &chave)
{
    if (chave.size() < chat_TamanhoMinimoChave)
        throw ETokenChat(QStringLiteral("A chave do chat deve ter ao menos %1 caracteres.").arg(chat_TamanhoMinimoChave));
    return QCryptographicHash::hash(chave, QCryptographicHash::Sha256);
}

const unsigned char *chat_Bytes(const QByteArray &dados)
{
    return reinterpret_cast<const unsigned char *>(dados.constData());
}

// The non-const data() detaches a shared buffer, so OpenSSL writes into this array's own bytes.
unsigned char *chat_Bytes(QByteArray &dados)
{
    return reinterpret_cast<unsigned char *>(dados.data());
}

QByteArray chat_Selar(const QByteArray &claro, const QByteArray &chave)
{
    // A fresh random nonce for each token: GCM loses its protection when a nonce is used twice
    // under the same key.
    QByteArray nonce(chat_TamanhoNonce, '\0');
    if (RAND_bytes(chat_Bytes(nonce), chat_TamanhoNonce) != 1)
        throw ETokenChat(QStringLiteral("Não foi possível gerar o token do chat."));
    TContextoCifra ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // GCM adds no padding, so the ciphertext is exactly as long as the plaintext.
    QByteArray cifrado(claro.size(), '\0');
    QByteArray tag(chat_TamanhoTag, '\0');
    int tamanho = 0;
    int fim = 0;
    // The order is fixed: cipher, nonce length, key and nonce, then the context (a null output
    // marks it as authenticated only), then the text. The tag can be fetched only after the final
    // step. The chain stops at the first call that fails.
    const bool ok = ctx
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, chat_TamanhoNonce, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, chat_Bytes(chave), chat_Bytes(nonce)) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &tamanho, chat_Bytes(chat_Contexto), int(chat_Contexto.size())) == 1
        && EVP_EncryptUpdate(ctx.get(), chat_Bytes(cifrado), &tamanho, chat_Bytes(claro), int(claro.size())) == 1
        && EVP_EncryptFinal_ex(ctx.get(), chat_Bytes(cifrado) + tamanho, &fim) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, chat_TamanhoTag, tag.data()) == 1;
    if (!ok)
        throw ETokenChat(QStringLiteral("Não foi possível gerar o token do chat."));
    // Layout: 12 bytes of nonce, the ciphertext, 16 bytes of tag. A text of 100 bytes gives 128.
    return nonce + cifrado + tag;
}

QByteArray chat_Abrir(const QByteArray &selado, const QByteArray &chave)
{
    // Below 28 bytes the nonce and tag would overlap and the ciphertext length would be negative.
    // Exactly 28 means an empty text.
    if (selado.size() < chat_TamanhoNonce + chat_TamanhoTag)
        throw ETokenChat(QStringLiteral("Token do chat inválido."));
    const QByteArray nonce = selado.left(chat_TamanhoNonce);
    QByteArray tag = selado.right(chat_TamanhoTag);
    const QByteArray cifrado = selado.mid(chat_TamanhoNonce, selado.size() - chat_TamanhoNonce - chat_TamanhoTag);
    TContextoCifra ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray claro(cifrado.size(), '\0');
    int tamanho = 0;
    int fim = 0;
    // Mirrors chat_Selar, except that the tag is set before the final step, which compares it.
    // Until that step succeeds the decrypted bytes are unverified, so they are returned only after
    // the check of ok.
    const bool ok = ctx
        && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, chat_TamanhoNonce, nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, chat_Bytes(chave), chat_Bytes(nonce)) == 1
        && EVP_DecryptUpdate(ctx.get(), nullptr, &tamanho, chat_Bytes(chat_Contexto), int(chat_Contexto.size())) == 1
        && EVP_DecryptUpdate(ctx.get(), chat_Bytes(claro), &tamanho, chat_Bytes(cifrado), int(cifrado.size())) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, chat_TamanhoTag, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx.get(), chat_Bytes(claro) + tamanho, &fim) == 1;
    if (!ok)
        throw ETokenChat(QStringLiteral("Token do chat inválido."));
    return claro;
}

// The first column of the client row; empty when it fails or is missing.
QString chat_ValorCliente(const QString &sql)
{
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        consulta.Executar();
        if (consulta.Proximo())
            return consulta.Valor(0).toString().trimmed();
    } catch (const EKoltErro &) {
        // An older client row without the column: no value.
    }
    return QString();
}

} // namespace

QString TextoIdentificacaoChat(const TIdentificacaoChat &dados)
{
    // Encoding keeps a "&" or "=" inside a value from splitting the text: "A&B" becomes "A%26B".
    auto codificado = [](const QString &valor) { return QString::fromLatin1(QUrl::toPercentEncoding(valor)); };
    // The values go in through one arg call, which replaces the markers in a single pass. Chained
    // calls would take the "%26" of an encoded value for another marker.
    return QStringLiteral("uve_usuario=%1&uve_usuario_nome=%2&uve_nome=%3&uve_nome_reduzido=%4&modulo=%5"
                          "&versao=%6&supervisor_uve=%7&data_login=%8")
        .arg(codificado(dados.Usuario), codificado(dados.NomeUsuario), codificado(dados.Cliente),
             codificado(dados.NomeReduzido), codificado(dados.Modulo), codificado(dados.Versao),
             QString::number(dados.Supervisor ? 1 : 0),
             codificado(dados.DataLogin.toString(QStringLiteral("dd/MM/yyyy"))));
}

QString MontarHash(const TIdentificacaoChat &dados, const QByteArray &chave, const QDateTime &agora)
{
    const QByteArray chave256 = chat_Chave256(chave);
    // Sealed at second 1000, the token carries exp=1300.
    const qint64 expira = agora.toSecsSinceEpoch() + ValidadeTokenChatSegundos;
    const QByteArray claro = (TextoIdentificacaoChat(dados) + QStringLiteral("&exp=") + QString::number(expira)).toUtf8();
    return QString::fromLatin1(chat_Prefixo + chat_Selar(claro, chave256).toBase64(chat_Base64Url));
}

QString AbrirHash(const QString &token, const QByteArray &chave, const QDateTime &agora)
{
    const QByteArray chave256 = chat_Chave256(chave);
    const QByteArray bytes = token.toLatin1();
    if (!bytes.startsWith(chat_Prefixo))
        throw ETokenChat(QStringLiteral("Token do chat inválido."));
    // Strict decoding: without the abort flag, characters outside the alphabet would be skipped
    // instead of refused.
    const auto decodificado = QByteArray::fromBase64Encoding(bytes.mid(chat_Prefixo.size()),
                                                             chat_Base64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado)
        throw ETokenChat(QStringLiteral("Token do chat inválido."));
    const QString claro = QString::fromUtf8(chat_Abrir(*decodificado, chave256));
    // The expiry is appended last, so the last mark is the right one; 5 is the length of "&exp=".
    const qsizetype marca = claro.lastIndexOf(QStringLiteral("&exp="));
    bool ok = false;
    const qint64 expira = marca < 0 ? 0 : claro.mid(marca + 5).toLongLong(&ok);
    // A missing or unreadable expiry leaves ok false and is refused as well. With exp=1300 the
    // token still opens at second 1300 and no longer at 1301.
    if (!ok || agora.toSecsSinceEpoch() > expira)
        throw ETokenChat(QStringLiteral("Token do chat expirado."));
    return claro.left(marca);
}

QString ArquivoChaveChat()
{
    // A variable set to an empty text counts as not set.
    const QString doAmbiente = qEnvironmentVariable("KOLT_CHAVE_CHAT");
    if (!doAmbiente.isEmpty())
        return doAmbiente;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/chave-chat");
}

QByteArray ChaveChat()
{
    const QString caminho = ArquivoChaveChat();
    if (!QFileInfo::exists(caminho))
        return QByteArray();
    // A key others may read could already be theirs; one others may write
    // could be theirs too: refused, saying which file and why.
    if (const QString problema = ProblemaArquivoChave(caminho); !problema.isEmpty())
        throw ETokenChat(problema);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QByteArray();
    // Trimming drops the line end an editor may leave, which would otherwise change the hash and
    // so the key.
    const QByteArray chave = arquivo.read(4096).trimmed();
    // A short key is reported as none here, whereas chat_Chave256 throws for one handed to it
    // directly.
    return chave.size() < chat_TamanhoMinimoChave ? QByteArray() : chave;
}

QString LerUrlSuporte()
{
    // Each column has its own query, so a client table lacking one of them loses only that value.
    return chat_ValorCliente(QStringLiteral("select url_suporte from uve_clientes"));
}

QString LerNomeReduzido()
{
    return chat_ValorCliente(QStringLiteral("select nome_reduzido from uve_clientes"));
}

TIdentificacaoChat IdentificacaoChatDoUsuario()
{
    TIdentificacaoChat dados;
    dados.Usuario = Info.Usuario;
    dados.NomeUsuario = Info.NomeUsuario;
    dados.Cliente = Info.Cliente.ClienteExtenso;
    // When the short name can't be read the field stays empty and the identification is still
    // made.
    dados.NomeReduzido = LerNomeReduzido();
    dados.Modulo = Info.Modulo;
    dados.Versao = Info.VersaoExe;
    // Either right is enough; the second is checked only when the first is not held.
    dados.Supervisor = Acessos().Conferir(QStringLiteral("UVE_USERS_SUPER"))
                       || Acessos().Conferir(QStringLiteral("UVE_USERS_SUPMD"));
    dados.DataLogin = ServerToday();
    return dados;
}
