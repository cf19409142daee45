#include "Criptografia.h"

#include "ConjuntoDados.h"
#include "FuncoesArquivos.h"
#include "Win1252.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTime>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <unistd.h>

#include <cstdint>
#include <memory>

namespace {

// ---- Constants of the integrity values and of the old hash.
//
// One set, used by every writer and every checker: changing any of them
// invalidates every stored value. A value is salt + H * salt * multiplier,
// with H masked to 17 bits and the salt in [13, 113): the largest value,
// 112 + 131071 * 112 * 113 = 1 658 834 688, stays below 2^31, so values are
// never negative and value % multiplier gives the salt back.
constexpr std::uint32_t cripto_Multiplicador = 113;
constexpr std::uint32_t cripto_Mascara = 0x1FFFF;
constexpr int cripto_SaltMinimo = 13;
constexpr int cripto_SaltLimite = 113;   // exclusive; equals the multiplier
// Start of the row accumulator (not masked for an empty list).
constexpr std::uint32_t cripto_AcumuladorInicial = 7919;

// Characters as the database stores them.
QByteArray cripto_Bytes(const QString &texto)
{
    return ParaWin1252(texto);
}

// The salt asked for, or a random one when it is outside the range.
int cripto_Salt(int dig)
{
    if (dig >= cripto_SaltMinimo && dig < cripto_SaltLimite)
        return dig;
    return int(QRandomGenerator::system()->bounded(cripto_SaltMinimo, cripto_SaltLimite));
}

// The salt held in a stored value; 0 when it holds none.
int cripto_SaltGuardado(int guardado)
{
    if (guardado < 0)
        return 0;
    const int salt = guardado % int(cripto_Multiplicador);
    return salt >= cripto_SaltMinimo ? salt : 0;
}

int cripto_Salgar(std::uint32_t h, int salt)
{
    // 32-bit arithmetic, as the suite computes it; the bounds above keep it
    // from wrapping for masked values.
    const std::uint32_t s = std::uint32_t(salt);
    return int(s + h * s * cripto_Multiplicador);
}

// Sum over the characters of position (from 1) times code, in 32 bits.
std::uint32_t cripto_SomaPonderada(const QByteArray &bytes)
{
    std::uint32_t soma = 0;
    for (int i = 0; i < bytes.size(); ++i)
        soma += std::uint32_t(i + 1) * std::uint32_t(std::uint8_t(bytes.at(i)));
    return soma;
}

// ---- Data-set rendering

bool cripto_CampoContado(QMetaType::Type tipo)
{
    switch (tipo) {
    case QMetaType::QString:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// A field's text as the clerk's regional settings show it: decimal comma,
// dates "dd/MM/yyyy", times "hh:mm:ss", a date and time without its time
// when that is midnight, Booleans "True"/"False".
QString cripto_TextoDoCampo(QMetaType::Type tipo, const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (tipo) {
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float:
    case QMetaType::Double:
        return QString::number(valor.toDouble(), 'g', 15).replace(u'.', u',');
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        if (momento.time() == QTime(0, 0))
            return momento.toString(QStringLiteral("dd/MM/yyyy"));
        return momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        return valor.toString();
    }
}

QStringList cripto_ValoresDaLinha(const TConjuntoDados &tabela)
{
    QStringList valores;
    const QList<TCampo> &campos = tabela.Campos();
    for (int i = 0; i < campos.size(); ++i) {
        const TCampo &campo = campos.at(i);
        if (campo.Nome.compare(QLatin1String("CRC"), Qt::CaseInsensitive) == 0)
            continue;
        if (!cripto_CampoContado(campo.Tipo))
            continue;
        valores.append(cripto_TextoDoCampo(campo.Tipo, tabela.Valor(i)));
    }
    return valores;
}

// ---- Password hashes

const QString cripto_PrefixoPbkdf2 = QStringLiteral("pbkdf2-sha256");
constexpr int cripto_TamanhoSaltSenha = 16;
constexpr int cripto_TamanhoHashSenha = 32;
// A kept value asking for more rounds than this is not ours.
constexpr int cripto_IteracoesMaximas = 10000000;

QByteArray cripto_Pbkdf2(const QString &senha, const QByteArray &salt, int iteracoes)
{
    const QByteArray texto = senha.toUtf8();
    QByteArray hash(cripto_TamanhoHashSenha, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(texto.constData(), texto.size(),
                                     reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(),
                                     iteracoes, EVP_sha256(), hash.size(),
                                     reinterpret_cast<unsigned char *>(hash.data()));
    if (ok != 1)
        throw EKoltErro(QStringLiteral("Falha ao calcular o resumo da senha."));
    return hash;
}

QByteArray cripto_BytesAleatorios(int quantos)
{
    QByteArray bytes(quantos, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), quantos) != 1)
        throw EKoltErro(QStringLiteral("Falha ao gerar números aleatórios."));
    return bytes;
}

// Base64 that must decode completely.
bool cripto_DeBase64(const QString &texto, QByteArray &bytes)
{
    const auto resultado = QByteArray::fromBase64Encoding(texto.toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
    if (!resultado)
        return false;
    bytes = *resultado;
    return true;
}

bool cripto_ChecarPbkdf2(const QString &senha, const QString &armazenada)
{
    const QStringList partes = armazenada.split(u'$');
    if (partes.size() != 4 || partes.at(0) != cripto_PrefixoPbkdf2)
        return false;
    bool ok = false;
    const int iteracoes = partes.at(1).toInt(&ok);
    if (!ok || iteracoes < 1 || iteracoes > cripto_IteracoesMaximas)
        return false;
    QByteArray salt;
    QByteArray esperado;
    if (!cripto_DeBase64(partes.at(2), salt) || !cripto_DeBase64(partes.at(3), esperado))
        return false;
    if (salt.isEmpty() || esperado.size() != cripto_TamanhoHashSenha)
        return false;
    const QByteArray calculado = cripto_Pbkdf2(senha, salt, iteracoes);
    return CRYPTO_memcmp(calculado.constData(), esperado.constData(), size_t(esperado.size())) == 0;
}

// ---- Secrets

const QString cripto_PrefixoSegredo = QStringLiteral("aesgcm1:");
constexpr int cripto_TamanhoChave = 32;
constexpr int cripto_TamanhoNonce = 12;
constexpr int cripto_TamanhoTag = 16;

struct cripto_LiberaContexto
{
    void operator()(EVP_CIPHER_CTX *contexto) const { EVP_CIPHER_CTX_free(contexto); }
};
using cripto_Contexto = std::unique_ptr<EVP_CIPHER_CTX, cripto_LiberaContexto>;

// Writes a fresh key where none is yet. The key goes first into a file of
// our own, made readable only by its owner, and is then linked under the
// final name, which fails when another program made the key meanwhile; so
// no program ever reads a half-written key, and none replaces another's.
void cripto_CriarChave(const QString &caminho)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    const QString temporario = caminho + QStringLiteral(".%1.tmp").arg(qint64(::getpid()));
    QFile arquivo(temporario);
    QFile::remove(temporario);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ESegredo(QStringLiteral("Não foi possível criar o arquivo de chave %1.").arg(caminho));
    const QByteArray texto = cripto_BytesAleatorios(cripto_TamanhoChave).toBase64() + '\n';
    const bool gravou = arquivo.write(texto) == texto.size() && arquivo.flush();
    arquivo.close();
    const bool ligou = gravou
        && ::link(QFile::encodeName(temporario).constData(), QFile::encodeName(caminho).constData()) == 0;
    QFile::remove(temporario);
    if (!gravou || (!ligou && !QFileInfo::exists(caminho)))
        throw ESegredo(QStringLiteral("Não foi possível criar o arquivo de chave %1.").arg(caminho));
}

QByteArray cripto_Chave()
{
    const QString caminho = ArquivoChaveSegredos();
    if (!QFileInfo::exists(caminho))
        cripto_CriarChave(caminho);
    // A key the group or others may read or write is no secret any more.
    if (const QString problema = ProblemaArquivoChave(caminho); !problema.isEmpty())
        throw ESegredo(problema);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ESegredo(QStringLiteral("Não foi possível ler o arquivo de chave %1.").arg(caminho));
    QByteArray chave;
    if (!cripto_DeBase64(QString::fromLatin1(arquivo.readAll().trimmed()), chave)
        || chave.size() != cripto_TamanhoChave)
        throw ESegredo(QStringLiteral("O arquivo de chave %1 não contém uma chave válida.").arg(caminho));
    return chave;
}

const unsigned char *cripto_U(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

unsigned char *cripto_U(QByteArray &bytes)
{
    return reinterpret_cast<unsigned char *>(bytes.data());
}

QString cripto_Cifrar(const QByteArray &claro, const QByteArray &chave)
{
    const QByteArray nonce = cripto_BytesAleatorios(cripto_TamanhoNonce);
    QByteArray cifrado(claro.size(), '\0');
    QByteArray tag(cripto_TamanhoTag, '\0');
    cripto_Contexto contexto(EVP_CIPHER_CTX_new());
    int escritos = 0;
    int finais = 0;
    const bool ok = contexto
        && EVP_EncryptInit_ex(contexto.get(), EVP_aes_256_gcm(), nullptr, cripto_U(chave), cripto_U(nonce)) == 1
        && EVP_EncryptUpdate(contexto.get(), cripto_U(cifrado), &escritos, cripto_U(claro), claro.size()) == 1
        && EVP_EncryptFinal_ex(contexto.get(), cripto_U(cifrado) + escritos, &finais) == 1
        && EVP_CIPHER_CTX_ctrl(contexto.get(), EVP_CTRL_GCM_GET_TAG, cripto_TamanhoTag, tag.data()) == 1;
    if (!ok)
        throw ESegredo(QStringLiteral("Falha ao cifrar a senha."));
    cifrado.resize(escritos + finais);
    return cripto_PrefixoSegredo + QString::fromLatin1((nonce + cifrado + tag).toBase64());
}

QString cripto_Decifrar(const QString &texto, const QByteArray &chave)
{
    const QString falha = QStringLiteral(
        "Não foi possível decifrar a senha guardada: ela foi gravada com outra chave ou foi alterada.");
    QByteArray dados;
    if (!cripto_DeBase64(texto.mid(cripto_PrefixoSegredo.size()), dados)
        || dados.size() < cripto_TamanhoNonce + cripto_TamanhoTag)
        throw ESegredo(falha);
    const QByteArray nonce = dados.left(cripto_TamanhoNonce);
    QByteArray tag = dados.right(cripto_TamanhoTag);
    const QByteArray cifrado = dados.mid(cripto_TamanhoNonce, dados.size() - cripto_TamanhoNonce - cripto_TamanhoTag);
    QByteArray claro(cifrado.size(), '\0');
    cripto_Contexto contexto(EVP_CIPHER_CTX_new());
    int escritos = 0;
    int finais = 0;
    const bool ok = contexto
        && EVP_DecryptInit_ex(contexto.get(), EVP_aes_256_gcm(), nullptr, cripto_U(chave), cripto_U(nonce)) == 1
        && EVP_DecryptUpdate(contexto.get(), cripto_U(claro), &escritos, cripto_U(cifrado), cifrado.size()) == 1
        && EVP_CIPHER_CTX_ctrl(contexto.get(), EVP_CTRL_GCM_SET_TAG, cripto_TamanhoTag, tag.data()) == 1
        && EVP_DecryptFinal_ex(contexto.get(), cripto_U(claro) + escritos, &finais) == 1;
    if (!ok)
        throw ESegredo(falha);
    claro.resize(escritos + finais);
    return QString::fromUtf8(claro);
}

// The older programs' scrambling: every byte moved up by a small key k,
// and k appended as the last character. The scrambled bytes may be any of
// the 256; the five that Windows-1252 leaves undefined reach us as the
// Latin-1 control characters of the same code, so characters and bytes are
// converted one by one.
QByteArray cripto_BytesEmbaralhados(const QString &texto)
{
    QByteArray bytes;
    for (const QChar c : texto) {
        const QByteArray convertido = ParaWin1252(QString(c));
        const bool convertiu = convertido.size() == 1 && (convertido != "?" || c == u'?');
        bytes.append(convertiu ? convertido.at(0) : char(c.unicode() & 0xFF));
    }
    return bytes;
}

QString cripto_DesembaralharAntigo(const QString &texto)
{
    const QByteArray bytes = cripto_BytesEmbaralhados(texto);
    const std::uint8_t chave = std::uint8_t(bytes.back());
    QString claro;
    for (int i = 0; i + 1 < bytes.size(); ++i) {
        const char original = char(std::uint8_t(std::uint8_t(bytes.at(i)) - chave));
        claro += DeWin1252(QByteArray(1, original));
    }
    return claro;
}

} // namespace

// ---- Row integrity values

int GerarCRC(const QStringList &pCampos, int Dig)
{
    std::uint32_t acumulador = cripto_AcumuladorInicial;
    for (int j = 0; j < pCampos.size(); ++j) {
        const std::uint32_t peso = cripto_SomaPonderada(cripto_Bytes(pCampos.at(j)));
        acumulador = (acumulador + std::uint32_t(j) * peso) & cripto_Mascara;
    }
    return cripto_Salgar(acumulador, cripto_Salt(Dig));
}

int GerarCRC(const TConjuntoDados &Tabela, int Dig)
{
    return GerarCRC(cripto_ValoresDaLinha(Tabela), Dig);
}

bool ChecarCRC(const QStringList &pCampos, int CRC)
{
    const int salt = cripto_SaltGuardado(CRC);
    return salt != 0 && GerarCRC(pCampos, salt) == CRC;
}

bool ChecarCRC(const TConjuntoDados &Tabela, int CRC)
{
    return ChecarCRC(cripto_ValoresDaLinha(Tabela), CRC);
}

// ---- The suite's old numeric password hash

int Criptografar(const QString &Texto, int Dig)
{
    const QByteArray bytes = cripto_Bytes(Texto);
    std::uint32_t soma = 0;
    for (const char c : bytes)
        soma += std::uint8_t(c);
    const std::uint32_t hash = (soma * cripto_SomaPonderada(bytes)) & cripto_Mascara;
    return cripto_Salgar(hash, cripto_Salt(Dig));
}

bool ChecarCriptografia(const QString &Texto, int CRC)
{
    const int salt = cripto_SaltGuardado(CRC);
    return salt != 0 && Criptografar(Texto, salt) == CRC;
}

// ---- Passwords of the program's users

void ExigirSenhaPreenchida(const QString &senha)
{
    if (senha.trimmed().isEmpty())
        throw ESenhaVazia(QStringLiteral("A senha não pode ficar em branco."));
}

QString GerarSenhaArmazenada(const QString &senha)
{
    ExigirSenhaPreenchida(senha);
    const QByteArray salt = cripto_BytesAleatorios(cripto_TamanhoSaltSenha);
    const QByteArray hash = cripto_Pbkdf2(senha, salt, IteracoesSenha);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(cripto_PrefixoPbkdf2)
        .arg(IteracoesSenha)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool SenhaFormatoAntigo(const QString &armazenada)
{
    if (armazenada.isEmpty())
        return false;
    for (const QChar c : armazenada) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool ChecarSenhaArmazenada(const QString &senha, const QString &armazenada)
{
    if (senha.trimmed().isEmpty() || armazenada.isEmpty())
        return false;
    if (SenhaFormatoAntigo(armazenada)) {
        bool ok = false;
        const int hash = armazenada.toInt(&ok);
        return ok && ChecarCriptografia(senha, hash);
    }
    return cripto_ChecarPbkdf2(senha, armazenada);
}

// ---- Secrets of outside services

QString ArquivoChaveSegredos()
{
    const QString doAmbiente = qEnvironmentVariable("KOLT_CHAVE_SEGREDOS");
    if (!doAmbiente.isEmpty())
        return doAmbiente;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/chave-segredos");
}

QString CriptografarSenha(const QString &ASenha)
{
    if (ASenha.isEmpty())
        return QString();
    return cripto_Cifrar(ASenha.toUtf8(), cripto_Chave());
}

QString DescriptografarSenha(const QString &AChave)
{
    if (AChave.isEmpty())
        return QString();
    if (AChave.startsWith(cripto_PrefixoSegredo))
        return cripto_Decifrar(AChave, cripto_Chave());
    return cripto_DesembaralharAntigo(AChave);
}

QByteArray ChaveSegredos()
{
    return cripto_Chave();
}
