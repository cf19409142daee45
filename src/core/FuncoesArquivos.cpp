#include "FuncoesArquivos.h"

#include "Banco.h"
#include "FuncoesMatematicas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Folders

// The folder with one trailing "/" (a trailing "\" counts as one). An empty
// text stays empty: the current folder.
QString arq_PastaComBarra(const QString &pasta)
{
    if (pasta.isEmpty())
        return pasta;
    QString resultado = pasta;
    if (resultado.endsWith(u'/') || resultado.endsWith(u'\\'))
        resultado.chop(1);
    return resultado + u'/';
}

QString arq_PastaSemBarra(const QString &pasta)
{
    QString resultado = pasta;
    if (resultado.size() > 1 && (resultado.endsWith(u'/') || resultado.endsWith(u'\\')))
        resultado.chop(1);
    return resultado;
}

// ---- Sizes

// A number as the float format "#.##" shows it: up to two decimals, no
// trailing zeros, the locale's decimal separator, no thousands separator.
QString arq_NumeroAteDuasCasas(double valor)
{
    QString texto = QString::number(RoundDec(valor, 2), 'f', 2);
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto.replace(u'.', QLocale().decimalPoint());
}

// ---- Desktop application lists

// The value of chave in [secao] of a desktop list or application file
// (UTF-8, case-sensitive names); a null text when missing.
QString arq_LerEntradaXdg(const QString &arquivo, const QString &secao, const QString &chave)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool naSecao = false;
    while (!f.atEnd()) {
        const QString linha = QString::fromUtf8(f.readLine()).trimmed();
        if (linha.startsWith(u'[')) {
            naSecao = (linha == u'[' + secao + u']');
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        if (naSecao && igual > 0 && linha.left(igual).trimmed() == chave)
            return linha.mid(igual + 1).trimmed();
    }
    return QString();
}

// The name shown for an installed application, in the locale's language
// when its file has it; empty when no application folder holds it.
QString arq_NomeAplicativo(const QString &idAplicativo, const QStringList &pastasAplicativos)
{
    const QString secao = QStringLiteral("Desktop Entry");
    const QString idioma = QLocale().name();                 // pt_BR
    const QString idiomaCurto = idioma.section(u'_', 0, 0);  // pt
    for (const QString &pasta : pastasAplicativos) {
        const QString arquivo = QDir(pasta).filePath(idAplicativo);
        if (!QFileInfo::exists(arquivo))
            continue;
        for (const QString &chave : {QStringLiteral("Name[%1]").arg(idioma),
                                     QStringLiteral("Name[%1]").arg(idiomaCurto),
                                     QStringLiteral("Name")}) {
            const QString nome = arq_LerEntradaXdg(arquivo, secao, chave);
            if (!nome.isEmpty())
                return nome;
        }
    }
    return QString();
}

struct TListaAssociacoes
{
    QString arquivo;
    QString secao;
};

// The desktop's lists of default applications, most preferred first: the
// user's and the system's mimeapps.list, then the older defaults.list, then
// the cache of what the installed applications open.
QList<TListaAssociacoes> arq_ListasAssociacoes(const QStringList &pastasAplicativos)
{
    const QString padroes = QStringLiteral("Default Applications");
    QList<TListaAssociacoes> listas;
    for (const QString &pasta : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        listas.append({QDir(pasta).filePath(QStringLiteral("mimeapps.list")), padroes});
    for (const QString &pasta : pastasAplicativos)
        listas.append({QDir(pasta).filePath(QStringLiteral("mimeapps.list")), padroes});
    for (const QString &pasta : pastasAplicativos)
        listas.append({QDir(pasta).filePath(QStringLiteral("defaults.list")), padroes});
    for (const QString &pasta : pastasAplicativos)
        listas.append({QDir(pasta).filePath(QStringLiteral("mimeinfo.cache")), QStringLiteral("MIME Cache")});
    return listas;
}

// ---- Files from outside read whole

// Closes a descriptor when it goes out of scope.
class TArqDescritor
{
public:
    explicit TArqDescritor(int descritor)
        : FDescritor(descritor)
    {
    }
    ~TArqDescritor()
    {
        if (FDescritor >= 0)
            ::close(FDescritor);
    }
    TArqDescritor(const TArqDescritor &) = delete;
    TArqDescritor &operator=(const TArqDescritor &) = delete;

    int Valor() const { return FDescritor; }

private:
    int FDescritor;
};

[[noreturn]] void arq_NaoComum(const QString &caminho)
{
    throw EArquivoRecusado(QStringLiteral("O arquivo %1 não é um arquivo comum.").arg(caminho));
}

[[noreturn]] void arq_NaoLido(const QString &caminho)
{
    throw EArquivoRecusado(QStringLiteral("Não foi possível ler o arquivo %1.").arg(caminho));
}

// "tem 70 MB, acima do limite de 64 MB": sizes that round alike are given
// in bytes, so the clerk sees which is larger.
[[noreturn]] void arq_AcimaDoLimite(const QString &caminho, qint64 tamanho, qint64 limite, const QString &tipo)
{
    QString textoTamanho = TamanhoArquivo(tamanho);
    QString textoLimite = TamanhoArquivo(limite);
    if (textoTamanho == textoLimite) {
        textoTamanho = QString::number(tamanho) + QStringLiteral(" bytes");
        textoLimite = QString::number(limite) + QStringLiteral(" bytes");
    }
    throw EArquivoRecusado(QStringLiteral("O arquivo %1 tem %2, acima do limite de %3 para %4.")
                               .arg(caminho, textoTamanho, textoLimite, tipo));
}

// One read(2), again when a signal cut it short.
ssize_t arq_Ler(int descritor, char *destino, size_t quantidade)
{
    ssize_t lidos;
    do {
        lidos = ::read(descritor, destino, quantidade);
    } while (lidos < 0 && errno == EINTR);
    return lidos;
}

} // namespace

// ---- Folders and files

void PesquisaDir(const QString &wDirectory, const QString &wExtensao, bool IncluirSubSir,
                 QStringList &wRetorno)
{
    const QString pasta = arq_PastaComBarra(wDirectory);
    const QDir dir(pasta.isEmpty() ? QStringLiteral(".") : pasta);
    const QFileInfoList itens =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &item : itens) {
        if (item.isDir()) {
            if (IncluirSubSir && !item.isSymLink())
                PesquisaDir(pasta + item.fileName() + u'/', wExtensao, true, wRetorno);
            continue;
        }
        const QString nome = item.fileName();
        const qsizetype ponto = nome.indexOf(u'.');
        const QString parteNome = ponto < 0 ? nome : nome.left(ponto);
        const QString extensao = ponto < 0 ? QString() : nome.mid(ponto + 1);
        if (wExtensao == u"*" || extensao.compare(wExtensao, Qt::CaseInsensitive) == 0)
            wRetorno.append(parteNome + u';' + extensao + u';' + pasta);
    }
}

bool CriarDiretorio(const QString &NomeDoDiretorio)
{
    if (NomeDoDiretorio.isEmpty())
        return false;
    return QDir().mkdir(arq_PastaSemBarra(NomeDoDiretorio));
}

bool VerificarCaminho(const QString &XPath)
{
    if (XPath.isEmpty())
        return false;
    return QDir::setCurrent(arq_PastaSemBarra(XPath));
}

bool RemoverArquivosDir(const QString &ADir, const QString &AExtensao, bool ARemoverDir)
{
    const QString pasta = arq_PastaSemBarra(ADir);
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        return false;
    // "*.*" is every file, also those without a dot in their name.
    const QString mascara = AExtensao == u"*.*" ? QStringLiteral("*") : AExtensao;
    if (!mascara.isEmpty()) {
        const QDir dir(pasta, mascara, QDir::NoSort, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &arquivo : dir.entryList())
            QFile::remove(dir.filePath(arquivo));
    }
    if (ARemoverDir)
        QDir().rmdir(pasta);
    return true;
}

QString GetTempFolder()
{
    return QDir::tempPath() + u'/';
}

QString GetDesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString GetDosVar(const QString &DosVar)
{
    if (DosVar.isEmpty() || !qEnvironmentVariableIsSet(DosVar.toLocal8Bit().constData()))
        return u'%' + DosVar + u'%';
    return qEnvironmentVariable(DosVar.toLocal8Bit().constData());
}

QString ArqTemp()
{
    // The decimals of a random number between 0 and 1, without trailing zeros.
    QString decimais = QString::number(QRandomGenerator::global()->generateDouble(), 'f', 15).mid(2);
    while (decimais.endsWith(u'0'))
        decimais.chop(1);
    return u'~' + decimais.left(7) + QStringLiteral(".TMP");
}

bool Dir_VerificaAcesso(const QString &Caminho)
{
    static const QByteArray conteudo("No delete rights\r\n");
    QFile arquivo(arq_PastaComBarra(Caminho) + QStringLiteral("accesscheck.tmp"));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool gravou = arquivo.write(conteudo) == conteudo.size();
    arquivo.close();
    return gravou && arquivo.error() == QFileDevice::NoError;
}

QString TamanhoArquivo(qint64 AFileSize)
{
    constexpr qint64 umKB = 1024;
    constexpr qint64 umMB = 1024 * umKB;
    constexpr qint64 umGB = 1024 * umMB;
    const double tamanho = double(AFileSize);
    if (AFileSize > umGB)
        return arq_NumeroAteDuasCasas(tamanho / umGB) + QStringLiteral(" GB");
    if (AFileSize > umMB)
        return arq_NumeroAteDuasCasas(tamanho / umMB) + QStringLiteral(" MB");
    if (AFileSize > umKB)
        return QString::number(RoundDec(tamanho / umKB, 0), 'g', 15) + QStringLiteral(" KB");
    return QString::number(AFileSize) + QStringLiteral(" bytes");
}

// ---- Files from outside read whole

QByteArray LerArquivoExterno(const QString &caminho, qint64 limite, const QString &tipo)
{
    const QByteArray nome = QFile::encodeName(caminho);
    // Without O_NONBLOCK opening a pipe would wait for a writer; the checks
    // below are made on what was opened, not on the name, which may lead
    // elsewhere by then.
    TArqDescritor arquivo(::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (arquivo.Valor() < 0) {
        struct stat porNome{};
        if (errno == ENXIO || (::stat(nome.constData(), &porNome) == 0 && !S_ISREG(porNome.st_mode)))
            arq_NaoComum(caminho);   // a socket, say
        throw EArquivoRecusado(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(caminho));
    }
    struct stat dados{};
    if (::fstat(arquivo.Valor(), &dados) != 0)
        arq_NaoLido(caminho);
    if (!S_ISREG(dados.st_mode))
        arq_NaoComum(caminho);
    if (dados.st_size > limite)
        arq_AcimaDoLimite(caminho, dados.st_size, limite, tipo);

    QByteArray bytes(qsizetype(dados.st_size), Qt::Uninitialized);
    qsizetype lidos = 0;
    while (lidos < bytes.size()) {
        const ssize_t parte = arq_Ler(arquivo.Valor(), bytes.data() + lidos, size_t(bytes.size() - lidos));
        if (parte < 0)
            arq_NaoLido(caminho);
        if (parte == 0)
            break;   // it shrank: what it holds now
        lidos += parte;
    }
    bytes.truncate(lidos);
    // A byte past the size it had when opened: someone is still writing it.
    char depois;
    const ssize_t alem = arq_Ler(arquivo.Valor(), &depois, 1);
    if (alem < 0)
        arq_NaoLido(caminho);
    if (alem > 0)
        throw EArquivoRecusado(QStringLiteral("O arquivo %1 mudou enquanto era lido; tente de novo quando ele "
                                              "estiver completo.")
                                   .arg(caminho));
    return bytes;
}

QStringList LinhasTexto(const QString &texto)
{
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype tamanho = texto.size();
    for (qsizetype i = 0; i < tamanho; ++i) {
        const QChar c = texto.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        linhas.append(texto.mid(inicio, i - inicio));
        if (c == QLatin1Char('\r') && i + 1 < tamanho && texto.at(i + 1) == QLatin1Char('\n'))
            ++i;
        inicio = i + 1;
    }
    if (inicio < tamanho)
        linhas.append(texto.mid(inicio));
    while (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    return linhas;
}

// ---- File types of the desktop

QString getFileDescription(const QString &AExtension)
{
    const QList<QMimeType> tipos = QMimeDatabase().mimeTypesForFileName(QStringLiteral("arquivo") + AExtension);
    if (tipos.isEmpty())
        return QString();
    return tipos.first().comment().left(80);
}

QString getFileOpenWith(const QString &AExtension)
{
    const QList<QMimeType> tipos = QMimeDatabase().mimeTypesForFileName(QStringLiteral("arquivo") + AExtension);
    if (tipos.isEmpty())
        return QString();
    QStringList nomesTipo = tipos.first().aliases();
    nomesTipo.prepend(tipos.first().name());

    const QStringList pastasAplicativos =
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const TListaAssociacoes &lista : arq_ListasAssociacoes(pastasAplicativos)) {
        for (const QString &nomeTipo : nomesTipo) {
            const QString aplicativos = arq_LerEntradaXdg(lista.arquivo, lista.secao, nomeTipo);
            for (const QString &id : aplicativos.split(u';', Qt::SkipEmptyParts)) {
                const QString nome = arq_NomeAplicativo(id.trimmed(), pastasAplicativos);
                if (!nome.isEmpty())
                    return nome;
            }
        }
    }
    return QString();
}

// ---- Base64

QByteArray EncodeBase64(const QByteArray &AEncodeStr)
{
    return AEncodeStr.toBase64();
}

QByteArray DecodeBase64(const QByteArray &ADecodeStr)
{
    QByteArray texto;
    texto.reserve(ADecodeStr.size());
    for (char c : ADecodeStr) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            texto.append(c);
    }
    // A single character left over after the last group of four encodes no byte.
    const qsizetype semPreenchimento = texto.size() - texto.count('=');
    auto resultado = QByteArray::fromBase64Encoding(texto, QByteArray::AbortOnBase64DecodingErrors);
    if (!resultado || semPreenchimento % 4 == 1)
        throw EBase64Invalido(QStringLiteral("Texto Base64 inválido."));
    return resultado.decoded;
}

// ---- Names from outside that become files

QString NomeArquivoSeguro(const QString &nome)
{
    static const QString proibidos = QStringLiteral("/\\:*?\"<>|");
    QString resultado;
    resultado.reserve(nome.size());
    for (const QChar c : nome) {
        const bool controle = c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
        resultado.append(controle || proibidos.contains(c) ? QChar(u'_') : c);
    }
    if (resultado.count(u'.') == resultado.size())
        resultado = QString(std::max<qsizetype>(resultado.size(), 1), u'_');
    return resultado;
}

// ---- Key files

QString ProblemaArquivoChave(const QString &caminho)
{
    struct stat dados{};
    if (::stat(QFile::encodeName(caminho).constData(), &dados) != 0)
        return QStringLiteral("O arquivo de chave %1 não pode ser lido.").arg(caminho);
    if (!S_ISREG(dados.st_mode))
        return QStringLiteral("O arquivo de chave %1 não é um arquivo comum.")
            .arg(caminho);
    if (dados.st_uid != ::geteuid())
        return QStringLiteral("O arquivo de chave %1 pertence a outro usuário do sistema; ele deve ser do "
                              "usuário que executa o programa.")
            .arg(caminho);
    if ((dados.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("O arquivo de chave %1 pode ser lido ou alterado por outros usuários (permissões "
                              "%2); ele deve ser acessível só pelo seu dono (chmod 600).")
            .arg(caminho, QString::number(dados.st_mode & 0777, 8));
    return QString();
}

// ---- Files written whole

namespace {

// Throws when caminho exists and is not a plain file (a link is judged by
// what it leads to): writing there would replace a device, a pipe or a
// folder by a file.
void arq_SoArquivoComum(const QString &caminho)
{
    struct stat dados{};
    if (::stat(QFile::encodeName(caminho).constData(), &dados) == 0 && !S_ISREG(dados.st_mode))
        throw EArquivoNaoGravado(QStringLiteral("Não foi possível gravar o arquivo \"%1\": não é um arquivo comum.")
                                     .arg(QDir::toNativeSeparators(caminho)));
}

[[noreturn]] void arq_NaoGravado(const QString &caminho, const QString &motivo)
{
    throw EArquivoNaoGravado(
        QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(QDir::toNativeSeparators(caminho), motivo));
}

// The temporary file of GravarArquivoComUnidade: removed when it did not
// take its place by the time the last holder lets it go (the unit undone,
// its effects dropped).
struct arq_Temporario
{
    QString Caminho;     // the temporary file
    QString Destino;     // the file it becomes
    bool Colocado = false;
    ~arq_Temporario()
    {
        if (!Colocado)
            QFile::remove(Caminho);
    }
};

} // namespace

void GravarArquivoComUnidade(TTransacao &unidade, const QString &caminho, const QByteArray &conteudo)
{
    arq_SoArquivoComum(caminho);
    // A link keeps leading to the file: the file it leads to is replaced.
    const QFileInfo info(caminho);
    const QString destino = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    QTemporaryFile arquivo(destino + QStringLiteral(".XXXXXX"));
    arquivo.setAutoRemove(false);
    if (!arquivo.open())
        arq_NaoGravado(caminho, arquivo.errorString());
    auto temporario = std::make_shared<arq_Temporario>();
    temporario->Caminho = arquivo.fileName();
    temporario->Destino = destino;
    // The rights a file of the program gets, or those the file had.
    const QFileDevice::Permissions direitos = QFile::exists(destino)
        ? QFile::permissions(destino)
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (arquivo.write(conteudo) != conteudo.size() || !arquivo.flush() || ::fsync(arquivo.handle()) != 0
        || !arquivo.setPermissions(direitos))
        arq_NaoGravado(caminho, arquivo.errorString());
    arquivo.close();
    unidade.AposConfirmar([temporario, caminho] {
        arq_SoArquivoComum(temporario->Destino);
        if (::rename(QFile::encodeName(temporario->Caminho).constData(),
                     QFile::encodeName(temporario->Destino).constData())
            != 0)
            arq_NaoGravado(caminho, QString::fromLocal8Bit(std::strerror(errno)));
        temporario->Colocado = true;
    });
}

void GravarArquivoInteiro(const QString &caminho, const QByteArray &conteudo)
{
    arq_SoArquivoComum(caminho);
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
        throw EArquivoNaoGravado(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                                     .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
}
