/*
 * Tests the file functions of the program against real files: listing and clearing folders,
 * desktop file types, Base64, names and files that come from outside, zip archives, and writing a
 * file whole. Most tests build their files in a temporary folder that disappears with its
 * QTemporaryDir, call one function, and compare the result or the exception and its message.
 * Locale, environment and file size limit belong to the whole process, so small guard objects
 * change them and put them back when their scope ends, even if an assertion leaves the test early.
 * The zip tests build their archives in memory, and damage, nest or falsify them to reach the
 * refusals.
 */
#include "ArquivosHostis.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "ZipArquivo.h"

#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Helpers

QString tfa_ModeloPasta()
{
    // KOLT_TEST_TMP moves the test folders elsewhere; unset or empty, the system's temporary
    // folder is used.
    QString base = qEnvironmentVariable("KOLT_TEST_TMP");
    if (base.isEmpty())
        base = QDir::tempPath();
    // QTemporaryDir does not create missing parents, so the base has to exist first. It replaces
    // the XXXXXX of the returned template with characters that make the name unique.
    QDir().mkpath(base);
    return base + QStringLiteral("/arquivos-XXXXXX");
}

// Creates the parent folders too, so a name such as "sub/c.Ret" can be given directly. ASSERT_TRUE
// needs a void function and leaves only this one: the calling test goes on after a failed open.
void tfa_Gravar(const QString &arquivo, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << arquivo.toStdString();
    f.write(conteudo);
}

// A file that cannot be opened reads as empty, so this tells a missing file from a written one
// only when the expected content is not empty.
QByteArray tfa_Ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The default locale for one test.
class TLocaleDoTeste
{
public:
    // FAnterior is built before this body runs, and a default-built QLocale is the default locale
    // of that moment; that is how the old one is saved. Guards may be nested, as they are undone
    // in reverse order.
    explicit TLocaleDoTeste(const QLocale &locale) { QLocale::setDefault(locale); }
    ~TLocaleDoTeste() { QLocale::setDefault(FAnterior); }

private:
    QLocale FAnterior;
};

// Environment variables changed for one test and put back afterwards.
class TAmbienteDoTeste
{
public:
    // Puts back what Definir and Remover recorded. A variable that did not exist is removed again,
    // not left behind as an empty one.
    ~TAmbienteDoTeste()
    {
        for (const TVariavel &v : FAnteriores) {
            if (v.definida)
                qputenv(v.nome.constData(), v.valor);
            else
                qunsetenv(v.nome.constData());
        }
    }
    void Definir(const char *nome, const QString &valor)
    {
        // The old state must be recorded before the change, or the destructor would put the test's
        // own value back.
        FAnteriores.append({nome, qEnvironmentVariableIsSet(nome), qgetenv(nome)});
        qputenv(nome, valor.toLocal8Bit());
    }
    void Remover(const char *nome)
    {
        FAnteriores.append({nome, qEnvironmentVariableIsSet(nome), qgetenv(nome)});
        qunsetenv(nome);
    }

private:
    struct TVariavel
    {
        QByteArray nome;
        // Needed beside valor because qgetenv gives an empty array both for a variable that is
        // unset and for one that is set but empty.
        bool definida;
        QByteArray valor;
    };
    QList<TVariavel> FAnteriores;
};

// Builds an archive in memory with the entries in the order given, which the tests on order and
// index depend on.
QByteArray tfa_Zip(const QList<TArquivoZip> &entradas)
{
    TZipArquivo zip;
    for (const TArquivoZip &e : entradas)
        zip.Adicionar(e.Nome, e.Conteudo);
    return zip.Salvar();
}

QStringList tfa_Nomes(const QList<TArquivoZip> &arquivos)
{
    QStringList nomes;
    for (const TArquivoZip &a : arquivos)
        nomes.append(a.Nome);
    return nomes;
}

// ---- Folders and files

TEST(FuncoesArquivosPastas, PesquisaDirPelaExtensaoAposOPrimeiroPonto)
{
    QTemporaryDir pasta(tfa_ModeloPasta());
    ASSERT_TRUE(pasta.isValid());
    for (const char *nome : {"a.ret", "B.RET", "a.b.ret", "leiame", "x.txt", "sub/c.Ret", "sub/d.txt"})
        tfa_Gravar(pasta.filePath(QString::fromLatin1(nome)), "x");
    // Expected lines end with the folder and its final slash, whichever way the folder was passed
    // in.
    const QString p = pasta.path() + u'/';

    struct Caso
    {
        const char *nome;
        QString pasta;
        const char *extensao;
        bool subpastas;
        QStringList linhas;
    };
    // A line is name;extension;folder, split at the first dot: "a.b.ret" becomes "a;b.ret", so a
    // search for "ret" does not find it, and "leiame" has an empty extension. Case is ignored when
    // matching but kept in the result. With subfolders the lines are sorted as a whole, not folder
    // by folder: d from sub/ comes before x.
    const Caso casos[] = {
        {"RET sem subpastas", p, "RET", false, {"a;ret;" + p, "B;RET;" + p}},
        {"ret com subpastas", p, "ret", true, {"a;ret;" + p, "B;RET;" + p, "c;Ret;" + p + "sub/"}},
        {"todas, pasta com barra invertida", pasta.path() + u'\\', "*", false,
         {"a;b.ret;" + p, "a;ret;" + p, "B;RET;" + p, "leiame;;" + p, "x;txt;" + p}},
        {"pasta sem barra", pasta.path(), "txt", true, {"d;txt;" + p + "sub/", "x;txt;" + p}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList linhas;
        PesquisaDir(c.pasta, QString::fromLatin1(c.extensao), c.subpastas, linhas);
        EXPECT_EQ(linhas, c.linhas);
    }
}

TEST(FuncoesArquivosPastas, RemoverArquivosDirApagaSoOsArquivosDaMascara)
{
    QTemporaryDir pasta(tfa_ModeloPasta());
    ASSERT_TRUE(pasta.isValid());
    const QString alvo = pasta.filePath(QStringLiteral("alvo"));
    for (const char *nome : {"x.txt", "Y.TXT", "z.log", "semponto", "sub/w.txt"})
        tfa_Gravar(alvo + u'/' + QString::fromLatin1(nome), "x");

    // The mask ignores case, so Y.TXT goes along with x.txt.
    EXPECT_TRUE(RemoverArquivosDir(alvo, QStringLiteral("*.txt"), false));
    EXPECT_EQ(QDir(alvo).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"semponto", "sub", "z.log"}));
    EXPECT_TRUE(QFile::exists(alvo + QStringLiteral("/sub/w.txt")));

    // "*.*" takes every file, also one without a dot; a folder that is not
    // empty stays.
    EXPECT_TRUE(RemoverArquivosDir(alvo + u'\\', QStringLiteral("*.*"), true));
    // The true argument asks for the folder itself to go as well; with sub still inside it stays,
    // and the call still answers true.
    EXPECT_EQ(QDir(alvo).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"sub"}));

    // With sub gone nothing keeps the folder, so the same call now removes it, and the next one,
    // on a missing folder, answers false.
    ASSERT_TRUE(QDir(alvo + QStringLiteral("/sub")).removeRecursively());
    EXPECT_TRUE(RemoverArquivosDir(alvo, QStringLiteral("*.*"), true));
    EXPECT_FALSE(QFileInfo::exists(alvo));
    EXPECT_FALSE(RemoverArquivosDir(alvo, QStringLiteral("*.*"), false));
}

TEST(FuncoesArquivosPastas, CriarVerificarEConferirAcesso)
{
    QTemporaryDir pasta(tfa_ModeloPasta());
    ASSERT_TRUE(pasta.isValid());
    const QString nova = pasta.filePath(QStringLiteral("nova"));

    // A final backslash is accepted as a path separator and does not become part of the name.
    EXPECT_TRUE(CriarDiretorio(nova + u'\\'));
    EXPECT_TRUE(QFileInfo(nova).isDir());
    EXPECT_FALSE(CriarDiretorio(nova));                                           // already there
    EXPECT_FALSE(CriarDiretorio(pasta.filePath(QStringLiteral("falta/filha"))));  // no parent

    // VerificarCaminho changes the current folder of the whole process on success, so the old one
    // is kept and put back; otherwise later tests would run inside a folder that is deleted.
    const QString anterior = QDir::currentPath();
    EXPECT_TRUE(VerificarCaminho(nova + u'/'));
    // Compared by canonical path because the system reports the current folder with links
    // resolved, and the temporary folder may be reached through one.
    EXPECT_EQ(QDir::currentPath(), QDir(nova).canonicalPath());
    EXPECT_FALSE(VerificarCaminho(pasta.filePath(QStringLiteral("falta"))));
    // A refused path must leave the current folder where the last success put it.
    EXPECT_EQ(QDir::currentPath(), QDir(nova).canonicalPath());
    QDir::setCurrent(anterior);

    EXPECT_TRUE(Dir_VerificaAcesso(nova));
    // The access check works by writing a file, and that file stays in the folder with this text.
    EXPECT_EQ(tfa_Ler(nova + QStringLiteral("/accesscheck.tmp")), QByteArray("No delete rights\r\n"));
    EXPECT_FALSE(Dir_VerificaAcesso(pasta.filePath(QStringLiteral("falta"))));
}

TEST(FuncoesArquivosPastas, AmbienteENomeTemporario)
{
    TAmbienteDoTeste ambiente;
    ambiente.Definir("KOLT_VAR_TESTE", QStringLiteral("C:\\Dados ção"));
    ambiente.Remover("KOLT_VAR_AUSENTE");
    // Backslash and accents must survive the trip through the local encoding. An unset variable
    // comes back as its own name between percent signs, not as an empty string.
    EXPECT_EQ(GetDosVar(QStringLiteral("KOLT_VAR_TESTE")), QStringLiteral("C:\\Dados ção"));
    EXPECT_EQ(GetDosVar(QStringLiteral("KOLT_VAR_AUSENTE")), QStringLiteral("%KOLT_VAR_AUSENTE%"));

    const QRegularExpression forma(QStringLiteral("^~[0-9]{0,7}\\.TMP$"));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(forma.match(ArqTemp()).hasMatch()) << ArqTemp().toStdString();
}

TEST(FuncoesArquivosTamanho, TamanhoArquivo)
{
    TLocaleDoTeste locale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso
    {
        qint64 tamanho;
        const char *texto;
    };
    // The unit changes only above 1024 of the smaller one: 1024 stays in bytes and 1025 becomes "1
    // KB". KB is rounded to a whole number, 1536 / 1024 = 1.5 giving 2, while MB and GB keep
    // decimals without trailing zeros: 1342177280 / 1073741824 = 1.25. GB is the last unit, and
    // thousands get no separator.
    const Caso casos[] = {
        {0, "0 bytes"},
        {1024, "1024 bytes"},
        {1025, "1 KB"},
        {1536, "2 KB"},
        {1048576, "1024 KB"},
        {1048577, "1 MB"},
        {1572864, "1,5 MB"},
        {1073741824, "1024 MB"},
        {1073741825, "1 GB"},
        {1342177280, "1,25 GB"},
        {5000LL * 1073741824, "5000 GB"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tamanho);
        EXPECT_EQ(TamanhoArquivo(c.tamanho), QString::fromUtf8(c.texto));
    }
    // Replaces the Brazilian locale set above for the rest of the test, to show that the decimal
    // sign follows the default locale.
    TLocaleDoTeste ingles(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(TamanhoArquivo(1572864), QStringLiteral("1.5 MB"));
}

// ---- File types of the desktop

TEST(FuncoesArquivosTipos, DescricaoDoTipo)
{
    TLocaleDoTeste locale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(getFileDescription(QStringLiteral(".pdf")), QStringLiteral("Documento PDF"));
    // The extension is matched without regard to case, and one with no known type gives an empty
    // text.
    EXPECT_EQ(getFileDescription(QStringLiteral(".PDF")), QStringLiteral("Documento PDF"));
    EXPECT_EQ(getFileDescription(QStringLiteral(".semtipo")), QString());
}

TEST(FuncoesArquivosTipos, AplicativoPadraoDasListasDoDesktop)
{
    QTemporaryDir pasta(tfa_ModeloPasta());
    ASSERT_TRUE(pasta.isValid());
    const QString p = pasta.path();
    // The user's choice names a missing application first, then an installed one.
    tfa_Gravar(p + QStringLiteral("/config/mimeapps.list"),
               "[Added Associations]\napplication/pdf=outro.desktop;\n"
               "[Default Applications]\napplication/pdf=ausente.desktop;leitor.desktop;\n");
    // The translated name is what getFileOpenWith should return under the Brazilian locale; the
    // plain Name serves the others.
    tfa_Gravar(p + QStringLiteral("/dados/applications/leitor.desktop"),
               "[Desktop Entry]\nType=Application\nName=PDF Reader\nName[pt_BR]=Leitor de PDF\n");
    // This application exists and is listed for PDF, but only as an added association, so the
    // default that is installed must win over it.
    tfa_Gravar(p + QStringLiteral("/dados/applications/outro.desktop"),
               "[Desktop Entry]\nName=Outro\n");
    // Only the cache of installed applications knows this type.
    tfa_Gravar(p + QStringLiteral("/sistema/applications/mimeinfo.cache"),
               "[MIME Cache]\napplication/x-fictionbook+xml=livros.desktop;\n");
    tfa_Gravar(p + QStringLiteral("/sistema/applications/livros.desktop"),
               "[Desktop Entry]\nName=Livros\n");

    // Points the desktop lookup at the tree built above. The folder etc-xdg is never created, so
    // no system-wide configuration takes part, while the usual share folders stay in the list
    // because the types of .pdf and .fb2 are described there.
    TAmbienteDoTeste ambiente;
    ambiente.Definir("XDG_CONFIG_HOME", p + QStringLiteral("/config"));
    ambiente.Definir("XDG_CONFIG_DIRS", p + QStringLiteral("/etc-xdg"));
    ambiente.Definir("XDG_DATA_HOME", p + QStringLiteral("/dados"));
    ambiente.Definir("XDG_DATA_DIRS", p + QStringLiteral("/sistema:/usr/local/share:/usr/share"));

    {
        TLocaleDoTeste locale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        EXPECT_EQ(getFileOpenWith(QStringLiteral(".pdf")), QStringLiteral("Leitor de PDF"));
    }
    TLocaleDoTeste locale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(getFileOpenWith(QStringLiteral(".pdf")), QStringLiteral("PDF Reader"));
    // No mimeapps.list names the type of .fb2, so the answer has to come from mimeinfo.cache and
    // then from the entry it points to.
    EXPECT_EQ(getFileOpenWith(QStringLiteral(".fb2")), QStringLiteral("Livros"));
    EXPECT_EQ(getFileOpenWith(QStringLiteral(".semtipo")), QString());
}

// ---- Base64

TEST(FuncoesArquivosBase64, IdaEVolta)
{
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(char(i));
    // Lengths 0, 1, 2 and 256 leave 0, 1, 2 and 1 bytes after the groups of three, which covers
    // each form of padding; the last one also carries every byte value, zero included.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("a"), QByteArray("ab"), todos}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes);
    }
    // Bytes are encoded as they stand, with no conversion to UTF-8: the first three give "Yefj"
    // and the fourth, alone in its group, gives "bw==".
    EXPECT_EQ(EncodeBase64("a\xe7\xe3o"), QByteArray("Yefjbw=="));
    // Texts wrapped into lines, as mail and web services send them.
    EXPECT_EQ(DecodeBase64("QUJD\r\nREVG\n R0g="), QByteArray("ABCDEFGH"));
}

TEST(FuncoesArquivosBase64, TextoInvalidoLevantaErro)
{
    // In order: a character outside the alphabet, padding after a complete group, a group with a
    // single character (6 bits, less than one byte), one character left over after a group, and
    // data after padding.
    for (const char *texto : {"QUJ$", "QUJD=", "Q===", "QUJDR", "QU=I"}) {
        SCOPED_TRACE(texto);
        EXPECT_THROW(DecodeBase64(texto), EBase64Invalido);
    }
}

// ---- Names from outside that become files

TEST(FuncoesArquivosNomes, NomeArquivoSeguroFicaNaPasta)
{
    struct Caso
    {
        const char *nome;
        QString entrada;
        QString esperado;
    };
    // Separators, control characters and those Windows forbids each become one "_", so
    // "../../etc/x" turns into ".._.._etc_x", where the dots no longer climb. Dots are replaced
    // only when the name has nothing else, since "." and ".." are folders, and an empty name
    // becomes "_" so that there is always a file name.
    const Caso casos[] = {
        {"nome comum fica como está", QStringLiteral("JOAO.SILVA"), QStringLiteral("JOAO.SILVA")},
        {"acentos ficam", QStringLiteral("CONCEIÇÃO"), QStringLiteral("CONCEIÇÃO")},
        {"subir de pasta", QStringLiteral("../../etc/x"), QStringLiteral(".._.._etc_x")},
        {"caminho absoluto", QStringLiteral("/tmp/x"), QStringLiteral("_tmp_x")},
        {"barra invertida", QStringLiteral("..\\x"), QStringLiteral(".._x")},
        {"só pontos", QStringLiteral(".."), QStringLiteral("__")},
        {"um ponto", QStringLiteral("."), QStringLiteral("_")},
        {"vazio", QString(), QStringLiteral("_")},
        {"controle", QStringLiteral("A\nB\tC") + QChar(0x7f), QStringLiteral("A_B_C_")},
        {"proibidos no Windows", QStringLiteral("a:b*c?d\"e<f>g|h"), QStringLiteral("a_b_c_d_e_f_g_h")},
    };
    // This folder need not exist: cleanPath and absolutePath work on the text of the path alone.
    const QDir pasta(QStringLiteral("/pasta/dados"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString seguro = NomeArquivoSeguro(c.entrada);
        EXPECT_EQ(seguro, c.esperado);
        // Always one file right inside the folder.
        const QString caminho = QDir::cleanPath(pasta.filePath(seguro));
        // cleanPath resolves any ".." left in the name, so a name that climbed out would show a
        // different parent here.
        EXPECT_EQ(QFileInfo(caminho).absolutePath(), pasta.path()) << caminho.toStdString();
    }
}

TEST(FuncoesArquivosNomes, ArquivoDeChaveSoDoDonoSemDireitosDosOutros)
{
    QTemporaryDir pasta(tfa_ModeloPasta());
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("chave"));
    tfa_Gravar(arquivo, "segredo");
    // The C calls below need the path in the encoding of the file system, not as a QString.
    const QByteArray local = QFile::encodeName(arquivo);

    struct Caso
    {
        const char *nome;
        mode_t modo;
        bool aceito;
    };
    // One permission bit for the group or for others is enough for a refusal, even execute alone
    // (0601); the owner's own bits may vary.
    const Caso casos[] = {
        {"só o dono lê e grava", 0600, true},
        {"só o dono lê", 0400, true},
        {"grupo lê", 0640, false},
        {"grupo grava", 0620, false},
        {"outros leem", 0604, false},
        {"todos leem e gravam", 0666, false},
        {"outros só executam", 0601, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(::chmod(local.constData(), c.modo), 0);
        const QString problema = ProblemaArquivoChave(arquivo);
        // ProblemaArquivoChave returns the reason for refusing, so an empty text means the file is
        // accepted.
        EXPECT_EQ(problema.isEmpty(), c.aceito) << problema.toStdString();
        if (!c.aceito) {
            EXPECT_TRUE(problema.contains(arquivo));
            EXPECT_TRUE(problema.contains(QStringLiteral("permissões")));
        }
    }

    // A link is judged by the file it leads to.
    ASSERT_EQ(::chmod(local.constData(), 0600), 0);
    // On Linux a link's own mode reads as open to everybody, so judging the link itself would
    // refuse this one.
    const QString atalho = pasta.filePath(QStringLiteral("atalho"));
    ASSERT_TRUE(QFile::link(arquivo, atalho));
    EXPECT_EQ(ProblemaArquivoChave(atalho), QString());

    // A folder, and a missing file, are refused naming the path.
    EXPECT_TRUE(ProblemaArquivoChave(pasta.path()).contains(pasta.path()));
    EXPECT_TRUE(ProblemaArquivoChave(pasta.filePath(QStringLiteral("nada"))).contains(QStringLiteral("nada")));

    // Someone else's file, even at 0600 (only root can hand a file over).
    if (::geteuid() == 0) {
        // The mode is still 0600 here, so the owner is the only thing left to object to.
        ASSERT_EQ(::chown(local.constData(), 65534, 65534), 0);
        const QString problema = ProblemaArquivoChave(arquivo);
        EXPECT_TRUE(problema.contains(QStringLiteral("outro usuário"))) << problema.toStdString();
    }
}

// ---- Files from outside read whole

TEST(FuncoesArquivosExternos, PipesDispositivosPastasEArquivosGrandesRecusados)
{
    QTemporaryDir pasta(tfa_ModeloPasta());
    ASSERT_TRUE(pasta.isValid());
    constexpr qint64 limite = 2 * 1024 * 1024;
    // ArquivosHostis creates the files in the test folder and gives, for each, the path and the
    // text its refusal must contain.
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta.path(), limite)) {
        SCOPED_TRACE(hostil.Nome);
        // An ordinary open of a pipe for reading blocks until a writer appears, so the watch is
        // set up before the read and lives through it.
        const TVigia vigia(QStringLiteral("A leitura de %1").arg(hostil.Caminho));
        try {
            LerArquivoExterno(hostil.Caminho, limite, QStringLiteral("testes"));
            ADD_FAILURE() << "accepted";
        } catch (const EArquivoRecusado &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Caminho)) << erro.Mensagem().toStdString();
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Mensagem)) << erro.Mensagem().toStdString();
        }
    }
    // Sizes that round alike are told in bytes.
    try {
        // ArquivosHostis left this file behind, so the block must come after the loop. It is one
        // byte over 2 * 1024 * 1024 = 2097152, and both sizes would read as 2 MB.
        LerArquivoExterno(pasta.filePath(QStringLiteral("grande.xml")), limite, QStringLiteral("testes"));
        ADD_FAILURE() << "accepted";
    } catch (const EArquivoRecusado &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("O arquivo %1 tem 2097153 bytes, acima do limite de 2097152 "
                                                  "bytes para testes.")
                                       .arg(pasta.filePath(QStringLiteral("grande.xml"))));
    }
    const QString faltando = pasta.filePath(QStringLiteral("nada"));
    // A file that is missing raises the same exception type as one refused for its kind or size,
    // so callers need a single handler.
    try {
        LerArquivoExterno(faltando, limite, QStringLiteral("testes"));
        ADD_FAILURE() << "accepted";
    } catch (const EArquivoRecusado &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Não foi possível abrir o arquivo %1.").arg(faltando));
    }
}

TEST(FuncoesArquivosExternos, ArquivoNoLimiteEPorAtalhoLidoInteiro)
{
    QTemporaryDir pasta(tfa_ModeloPasta());
    ASSERT_TRUE(pasta.isValid());
    // The limit itself is allowed. The extra 7 bytes keep the size off any round block, so a read
    // in pieces has to handle a short last one.
    constexpr qint64 limite = 3 * 1024 * 1024 + 7;
    const QString arquivo = pasta.filePath(QStringLiteral("no limite"));
    QByteArray conteudo(limite, Qt::Uninitialized);
    // The pattern repeats every 251 bytes, a prime, so it does not line up with blocks of a power
    // of two: a block lost, doubled or swapped shows in the comparison. The loop also fills every
    // byte of the uninitialized array.
    for (qint64 i = 0; i < limite; ++i)
        conteudo[i] = char(i * 31 % 251);
    tfa_Gravar(arquivo, conteudo);
    EXPECT_EQ(LerArquivoExterno(arquivo, limite, QStringLiteral("testes")), conteudo);

    // A link leads to the file; an empty file is read as empty.
    const QString atalho = pasta.filePath(QStringLiteral("atalho"));
    ASSERT_TRUE(QFile::link(arquivo, atalho));
    EXPECT_EQ(LerArquivoExterno(atalho, limite, QStringLiteral("testes")), conteudo);
    const QString vazio = pasta.filePath(QStringLiteral("vazio"));
    tfa_Gravar(vazio, QByteArray());
    EXPECT_EQ(LerArquivoExterno(vazio, limite, QStringLiteral("testes")), QByteArray());

    // A link to a pipe is judged by the pipe.
    const QString fifo = pasta.filePath(QStringLiteral("fila"));
    // The pipe has no writer, so a reader that opened it in the ordinary way would wait for ever
    // instead of refusing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString atalhoFifo = pasta.filePath(QStringLiteral("atalho da fila"));
    ASSERT_TRUE(QFile::link(fifo, atalhoFifo));
    const TVigia vigia(QStringLiteral("A leitura de %1").arg(atalhoFifo));
    EXPECT_THROW(LerArquivoExterno(atalhoFifo, limite, QStringLiteral("testes")), EArquivoRecusado);
}

// ---- Zip archives

// Made by another zip writer: "Resposta.XML" and "pasta/Recibo.txt", deflated.
const char *const tfa_ZipDeFora =
    "UEsDBBQAAAAIAJRMjV3VN3f1KQAAADUAAAAMAAAAUmVzcG9zdGEuWE1MsylKLS7ILy5JtLMpziwpTUxOzLcLKMov"
    "yU/Oz0lMybfRh4va6MOVAgBQSwMEFAAAAAgAlEyNXVCn+F8MAAAAjAAAABAAAABwYXN0YS9SZWNpYm8udHh0K0pN"
    "zkzKVygaDBQAUEsBAhQDFAAAAAgAlEyNXdU3d/UpAAAANQAAAAwAAAAAAAAAAAAAAIABAAAAAFJlc3Bvc3RhLlhN"
    "TFBLAQIUAxQAAAAIAJRMjV1Qp/hfDAAAAIwAAAAQAAAAAAAAAAAAAACAAVMAAABwYXN0YS9SZWNpYm8udHh0UEsF"
    "BgAAAAACAAIAeAAAAI0AAAAAAA==";

TEST(ZipArquivo, ArquivoDeOutroProgramaPeloNomeSemDiferencaDeCaixa)
{
    TZipArquivo zip;
    Base64ToZip(QString::fromLatin1(tfa_ZipDeFora), zip);
    ASSERT_EQ(zip.Count(), 2);
    EXPECT_EQ(zip.Nome(1), QStringLiteral("pasta/Recibo.txt"));

    const QByteArray resposta("<resposta><situacao>Protocolado</situacao></resposta>");
    // Entry names are compared without regard to case, but over the whole path inside the archive.
    EXPECT_EQ(ExtrairArquivoDoZIP(zip, QStringLiteral("resposta.xml")), resposta);
    EXPECT_EQ(ExtrairArquivoDoZIP(zip, QStringLiteral("PASTA/recibo.TXT")), QByteArray("recibo ").repeated(20));
    EXPECT_EQ(ExtrairArquivoDoZIP(zip, QStringLiteral("Recibo.txt")), QByteArray());   // its folder is part of the name

    // The same search also accepts the raw bytes of an archive, without a TZipArquivo built by the
    // caller.
    const QByteArray blob = DecodeBase64(tfa_ZipDeFora);
    EXPECT_EQ(ExtrairArquivoDoZIP(blob, QStringLiteral("RESPOSTA.xml")), resposta);
    QByteArray achado;
    EXPECT_TRUE(ExisteArquivoNoZIP(zip, QStringLiteral("Resposta.XML"), achado));
    EXPECT_EQ(achado, resposta);
    // achado still holds the previous answer here; a miss must empty it, so that old content is
    // not taken for the new entry's.
    EXPECT_FALSE(ExisteArquivoNoZIP(zip, QStringLiteral("outro.xml"), achado));
    EXPECT_TRUE(achado.isEmpty());
}

TEST(ZipArquivo, MontarGravarELerDeVolta)
{
    // 22 bytes in UTF-8 repeated 5000 times, 110,000 bytes: long enough for the compression check
    // further down to mean something.
    const QByteArray grande = QByteArray("linha de texto ção\r\n").repeated(5000);
    TZipArquivo zip;
    EXPECT_TRUE(AdicionarArquivoNoZip(zip, QStringLiteral("lote/ação.txt"), grande));
    EXPECT_TRUE(AdicionarArquivoNoZip(zip, QStringLiteral("vazio.xml"), QByteArray()));
    EXPECT_TRUE(AdicionarArquivoNoZip(zip, QStringLiteral("troca.bin"), QByteArray("antes")));
    // A name already in the archive is refused and its entry kept; replacing content is done by
    // index through DefinirConteudo.
    EXPECT_FALSE(AdicionarArquivoNoZip(zip, QStringLiteral("vazio.xml"), QByteArray("de novo")));
    zip.DefinirConteudo(2, QByteArray("depois"));

    // Holds the archive as it is now, with three entries; the fourth, added next, must not appear
    // when this text is read back.
    const QString base64 = ZipToBase64(zip);
    // Still usable after saving, and saved again with later changes.
    EXPECT_TRUE(AdicionarArquivoNoZip(zip, QStringLiteral("mais.txt"), QByteArray("x")));
    EXPECT_EQ(TZipArquivo(zip.Salvar()).Count(), 4);

    TZipArquivo lido;
    Base64ToZip(base64, lido);
    ASSERT_EQ(lido.Count(), 3);
    EXPECT_EQ(lido.Nome(0), QStringLiteral("lote/ação.txt"));
    EXPECT_EQ(lido.Conteudo(0), grande);
    // Base64 adds a third to the size, and the text must still come out below a tenth of the
    // 110,000 bytes.
    EXPECT_LT(base64.size(), grande.size() / 10);   // compressed
    EXPECT_EQ(lido.Conteudo(1), QByteArray());
    EXPECT_EQ(lido.Conteudo(2), QByteArray("depois"));
    // Starts filled so that the check below proves it was cleared.
    QByteArray conteudo("resto");
    EXPECT_FALSE(ExisteArquivoNoZIP(lido, QStringLiteral("VAZIO.XML"), conteudo));   // empty counts as missing
    EXPECT_TRUE(conteudo.isEmpty());
    // Valid indexes run from 0 to Count() - 1, so 3 is the first one outside.
    EXPECT_THROW(lido.Conteudo(3), EErroFaixa);

    // An entry stored as it is reads back the same, its bytes whole in the archive.
    TZipArquivo guardado;
    guardado.Adicionar(QStringLiteral("Peticao.pdf"), grande, false);
    const QByteArray bytesGuardado = guardado.Salvar();
    // Without compression the archive holds all the content plus its headers, so it has to be
    // larger than the content.
    EXPECT_GT(bytesGuardado.size(), grande.size());
    EXPECT_EQ(TZipArquivo(bytesGuardado).Conteudo(0), grande);

    // An archive without entries is still a zip file.
    TZipArquivo vazio;
    const QByteArray bytesVazio = vazio.Salvar();
    // With no entries only the end record remains, which takes 22 bytes when it has no comment.
    EXPECT_EQ(bytesVazio.size(), 22);
    EXPECT_EQ(TZipArquivo(bytesVazio).Count(), 0);
}

// An archive read from bytes, changed and saved: the saved bytes hold the
// change, and the archive is still whole afterwards, to change again and
// to be let go.
TEST(ZipArquivo, LidoAlteradoEGravado)
{
    TZipArquivo origem;
    origem.Adicionar(QStringLiteral("peticao.pdf"), QByteArray("peticao"));
    origem.Adicionar(QStringLiteral("CDA_1.pdf"), QByteArray("cda sem assinatura"));
    const QByteArray bytes = origem.Salvar();

    // Held by pointer so that it can be destroyed before the saved bytes are read; those must not
    // depend on the archive that made them.
    auto zip = std::make_unique<TZipArquivo>(bytes);
    zip->DefinirConteudo(1, QByteArray("cda assinada"));
    // Saved between the two changes: it must contain the signed entry but still the first
    // "peticao", while deNovo has both changes.
    const QByteArray gravado = zip->Salvar();
    EXPECT_EQ(zip->Conteudo(1), QByteArray("cda assinada"));
    zip->DefinirConteudo(0, QByteArray("peticao 2"));
    const QByteArray deNovo = zip->Salvar();
    zip.reset();

    const TZipArquivo lido(gravado);
    ASSERT_EQ(lido.Count(), 2);
    EXPECT_EQ(lido.Conteudo(0), QByteArray("peticao"));
    EXPECT_EQ(lido.Conteudo(1), QByteArray("cda assinada"));
    EXPECT_EQ(TZipArquivo(deNovo).Conteudo(0), QByteArray("peticao 2"));
    // The bytes the archive was loaded from belong to the caller and keep the old content.
    EXPECT_EQ(TZipArquivo(bytes).Conteudo(1), QByteArray("cda sem assinatura"));
}

TEST(ZipArquivo, ExtrairZIPComArquivoDentroDeArquivo)
{
    const QByteArray lote = tfa_Zip({{QStringLiteral("peticao.PDF"), "%PDF-1.4 peticao"},
                                     {QStringLiteral("dados.xml"), "<dados/>"}});
    // lote sits inside under an upper-case extension, so nested archives must be recognised
    // without regard to case. "pasta.v2/" is a folder entry whose dot must not make it look like a
    // file.
    const QByteArray externo = tfa_Zip({{QStringLiteral("capa.txt"), "capa"},
                                        {QStringLiteral("interno/lote.ZIP"), lote},
                                        {QStringLiteral("leiame"), "sem extensão"},
                                        {QStringLiteral("pasta.v2/"), QByteArray()},
                                        // Pieces of the wanted extensions, never taken for them.
                                        {QStringLiteral("curto.p"), "p"},
                                        {QStringLiteral("meio.XM"), "xm"},
                                        {QStringLiteral("quase.pd"), "pd"},
                                        {QStringLiteral("longo.pdfx"), "pdfx"}});
    struct Caso
    {
        const char *extensoes;
        bool recursivo;
        QStringList nomes;
    };
    // Extensions may come with or without dot and stars, separated by ";" or ",", and must match
    // whole: ".pdf" takes neither "pd" nor "pdfx". With recursion an inner zip is opened in its
    // place and not returned itself, even when ".zip" is asked for; without it, it is an ordinary
    // file. A lone "." asks for nothing, not for names without extension.
    const Caso casos[] = {
        {".pdf", true, {"peticao.PDF"}},
        {".pdf", false, {}},
        {"*.pdf;.xml*", true, {"peticao.PDF", "dados.xml"}},
        {"*.TXT;.zip", false, {"capa.txt", "interno/lote.ZIP"}},
        {".txt;.zip;.pdf", true, {"capa.txt", "peticao.PDF"}},
        {".", true, {}},
        {"PDF, XML", true, {"peticao.PDF", "dados.xml"}},
        {"*.Pd;*.xm", false, {"meio.XM", "quase.pd"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.extensoes) + (c.recursivo ? " recursivo" : ""));
        QList<TArquivoZip> arquivos;
        // The result tells whether anything was taken, so a list that matches nothing gives false
        // and no exception.
        EXPECT_EQ(ExtrairZIP(externo, QString::fromLatin1(c.extensoes), c.recursivo, arquivos),
                  !c.nomes.isEmpty());
        EXPECT_EQ(tfa_Nomes(arquivos), c.nomes);
    }
    QList<TArquivoZip> arquivos;
    TZipArquivo zip(externo);
    ASSERT_TRUE(ExtrairZIP(zip, QStringLiteral(".pdf"), true, arquivos));
    EXPECT_EQ(arquivos.value(0).Conteudo, QByteArray("%PDF-1.4 peticao"));
}

TEST(ZipArquivo, ArquivoDanificadoLevantaErro)
{
    QByteArray valido = tfa_Zip({{QStringLiteral("dados.txt"), QByteArray("dado variado 123 ").repeated(400)}});
    struct Caso
    {
        const char *nome;
        QByteArray bytes;
    };
    // A byte inside the compressed data, after the local header, its name and extra field.
    const auto doisBytes = [&](int posicao) {
        // The zip format stores the low byte first. The cast to uchar is needed because char may
        // be signed, and a byte above 127 would then turn negative.
        return int(uchar(valido[posicao])) | (int(uchar(valido[posicao + 1])) << 8);
    };
    // A local header has 30 fixed bytes, with the length of the name at 26 and of the extra field
    // at 28. For "dados.txt" with no extra field the data would start at 30 + 9 = 39.
    const int inicioDados = 30 + doisBytes(26) + doisBytes(28);
    QByteArray conteudoAlterado = valido;
    // XOR with a mask other than zero always changes the byte, whatever it held, so the data is
    // certain to differ.
    conteudoAlterado[inicioDados + 20] = char(conteudoAlterado[inicioDados + 20] ^ 0x55);
    // The three cases break different things: no zip structure at all, an end record (22 bytes)
    // that lost its last 10, and intact headers around altered data, which shows only when the
    // entry is unpacked.
    const Caso casos[] = {
        {"não é zip", QByteArray("isto não é um arquivo compactado").repeated(3)},
        {"cortado", valido.left(valido.size() - 10)},
        {"dados alterados", conteudoAlterado},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QList<TArquivoZip> arquivos;
        EXPECT_THROW(ExtrairZIP(c.bytes, QStringLiteral(".txt"), true, arquivos), EArquivoZipInvalido);
        EXPECT_THROW(ExtrairArquivoDoZIP(c.bytes, QStringLiteral("dados.txt")), EArquivoZipInvalido);
    }

    // A failed load keeps the archive held before.
    TZipArquivo zip(valido);
    EXPECT_THROW(zip.Carregar("PK\x03\x04 lixo"), EArquivoZipInvalido);
    // The "*" fails in the decoding, so the error is the Base64 one and the archive in zip must be
    // left alone just as after the failed Carregar.
    EXPECT_THROW(Base64ToZip(QStringLiteral("UEsDB*lixo"), zip), EBase64Invalido);
    EXPECT_EQ(zip.Count(), 1);
    EXPECT_EQ(zip.Nome(0), QStringLiteral("dados.txt"));
}

// The zip with its entries' uncompressed sizes changed to tamanho in the
// local headers and the central directory, as a crafted archive would lie.
QByteArray tfa_ComTamanhoDeclarado(QByteArray zip, quint32 tamanho)
{
    // Writes the four bytes lowest first: 100 becomes 100, 0, 0, 0. The archive keeps its length,
    // so every offset stored in it stays right.
    const auto gravar = [&](qsizetype posicao) {
        for (int i = 0; i < 4; ++i)
            zip[posicao + i] = char((tamanho >> (8 * i)) & 0xFF);
    };
    // The uncompressed size is 22 bytes into a local header and 24 into a central directory one.
    // Both are changed so that they agree with each other, and each search resumes after the
    // signature just found.
    for (qsizetype i = zip.indexOf("PK\x03\x04"); i >= 0; i = zip.indexOf("PK\x03\x04", i + 4))
        gravar(i + 22);
    for (qsizetype i = zip.indexOf("PK\x01\x02"); i >= 0; i = zip.indexOf("PK\x01\x02", i + 4))
        gravar(i + 24);
    return zip;
}

// n archives, each inside the next; the innermost holds "fundo.pdf".
QByteArray tfa_Aninhados(int n)
{
    // n counts the archives, so 1 gives a single one with the PDF in it. For 3, nivel2.zip holds
    // nivel1.zip, which holds the innermost.
    QByteArray zip = tfa_Zip({{QStringLiteral("fundo.pdf"), "%PDF"}});
    for (int i = 1; i < n; ++i)
        zip = tfa_Zip({{QStringLiteral("nivel%1.zip").arg(i), zip}});
    return zip;
}

TEST(ZipArquivo, ArquivoAlemDosLimitesERecusado)
{
    // 1 MiB for an entry and 1.5 MiB in total, so that small test data can pass either limit
    // separately.
    TLimitesZip pequenos;
    pequenos.TamanhoEntradaMaximo = 1024 * 1024;
    pequenos.TamanhoTotalMaximo = 1536 * 1024;
    const QByteArray zeros(2 * 1024 * 1024, '\0');
    const QByteArray bomba = tfa_Zip({{QStringLiteral("zeros.txt"), zeros}});
    ASSERT_LT(bomba.size(), 10 * 1024);   // small on disk

    // Declared sizes over the limits.
    EXPECT_THROW((TZipArquivo{bomba, pequenos}), EArquivoZipLimites);
    // Sizes that lie pass the check when loading; the bytes are counted
    // while unpacking and the entry is refused.
    TZipArquivo mentiroso(tfa_ComTamanhoDeclarado(bomba, 100), pequenos);
    // The entry declares 100 bytes and unpacks to 2 MiB. That is a damaged archive, not one over
    // the limits, hence the other exception type.
    EXPECT_THROW(mentiroso.Conteudo(0), EArquivoZipInvalido);
    QList<TArquivoZip> arquivos;
    EXPECT_THROW(ExtrairZIP(mentiroso, QStringLiteral(".txt"), true, arquivos), EArquivoZipInvalido);

    // Within each entry's limit, over the total of an extraction that
    // opens nested archives.
    const QByteArray meio(700 * 1024, '\0');
    const QByteArray interno = tfa_Zip({{QStringLiteral("a.txt"), meio}});
    // Each inner archive unpacks to 700 KiB: two make 1400, below the total of 1536, and the third
    // brings it to 2100. The count must therefore be shared by all nested archives, not begun
    // again in each.
    TZipArquivo dois(tfa_Zip({{QStringLiteral("um.zip"), interno}, {QStringLiteral("dois.zip"), interno},
                              {QStringLiteral("tres.zip"), interno}}),
                     pequenos);
    // The list already has an entry, to show that a failed extraction neither clears it nor adds
    // the files unpacked before the limit was hit.
    arquivos = {{QStringLiteral("anterior.txt"), "x"}};
    EXPECT_THROW(ExtrairZIP(dois, QStringLiteral(".txt"), true, arquivos), EArquivoZipLimites);
    EXPECT_EQ(tfa_Nomes(arquivos), QStringList({"anterior.txt"}));   // nothing half-taken

    // Default limits: 10,000 entries and 5 levels of nesting.
    QList<TArquivoZip> muitas;
    // The loop includes 10000 itself, making 10,001 entries, one more than allowed.
    for (int i = 0; i <= 10000; ++i)
        muitas.append({QStringLiteral("e%1.txt").arg(i), QByteArray()});
    EXPECT_THROW(TZipArquivo{tfa_Zip(muitas)}, EArquivoZipLimites);

    arquivos.clear();
    // Six archives are the outer one and five nested in it, exactly at the limit; the seventh
    // makes a sixth level.
    EXPECT_TRUE(ExtrairZIP(tfa_Aninhados(6), QStringLiteral(".pdf"), true, arquivos));
    EXPECT_EQ(tfa_Nomes(arquivos), QStringList({"fundo.pdf"}));
    EXPECT_THROW(ExtrairZIP(tfa_Aninhados(7), QStringLiteral(".pdf"), true, arquivos), EArquivoZipLimites);
    // No failure is needed after the call, as the check above already shows that it throws; this
    // block looks only at the message.
    try {
        ExtrairZIP(tfa_Aninhados(7), QStringLiteral(".pdf"), true, arquivos);
    } catch (const EArquivoZipLimites &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Arquivo compactado excede os limites permitidos."));
    }
}

} // namespace

namespace {

// The process may write files of at most this many bytes while it lives;
// a write past it fails (SIGXFSZ ignored) as a full disk would.
class TLimiteTamanhoArquivo
{
public:
    explicit TLimiteTamanhoArquivo(rlim_t bytes)
    {
        // Ignored before the limit is lowered, because the default action of SIGXFSZ ends the
        // process; ignored, the write returns an error instead.
        FSinal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FAnterior);
        // Copied so that only the soft limit changes. Lowering the hard one could not be undone by
        // a process without privileges.
        rlimit limite = FAnterior;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~TLimiteTamanhoArquivo()
    {
        // The limit is raised again before the signal gets its old handler back, so no moment is
        // left with the low limit and the default action. Both hold for the whole process, so the
        // guard should live only around the write under test.
        setrlimit(RLIMIT_FSIZE, &FAnterior);
        std::signal(SIGXFSZ, FSinal);
    }

private:
    rlimit FAnterior{};
    void (*FSinal)(int) = nullptr;
};

} // namespace

// A file is written whole or not at all: a write that fails half-way (the
// disk full) leaves the file as it was and no stray file beside it; a
// folder that does not exist is refused the same way.
TEST(FuncoesArquivosGravacao, GravarArquivoInteiroOuNada)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath(QStringLiteral("remessa.txt"));
    // The earlier content that the cut write must leave untouched.
    GravarArquivoInteiro(caminho, QByteArrayLiteral("versão anterior\r\n"));
    {
        // 64 KiB against a limit of 4096 bytes makes the write fail part of the way. The block
        // closes before the checks, so they run under the normal limit.
        TLimiteTamanhoArquivo limite(4096);
        try {
            GravarArquivoInteiro(caminho, QByteArray(64 * 1024, 'x'));
            ADD_FAILURE() << "a gravação cortada foi aceita";
        } catch (const EArquivoNaoGravado &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(caminho)))
                << e.what();
        }
    }
    QFile lido(caminho);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), QByteArrayLiteral("versão anterior\r\n"));
    // Hidden files are listed as well, so a temporary file left behind under a name with a leading
    // dot would be noticed.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("remessa.txt")});

    EXPECT_THROW(GravarArquivoInteiro(pasta.filePath(QStringLiteral("nao/existe.txt")), "x"), EArquivoNaoGravado);
    // What is there and is not a plain file (a pipe, a folder, a link to a
    // device) stays what it is.
    const QString fifo = pasta.filePath(QStringLiteral("fifo"));
    // Nobody reads this pipe, and opening one for writing would wait for a reader, so its kind has
    // to be found out before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("pasta")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), pasta.filePath(QStringLiteral("nulo"))));
    for (const char *nome : {"fifo", "pasta", "nulo"}) {
        SCOPED_TRACE(nome);
        const QString alvo = pasta.filePath(QLatin1String(nome));
        try {
            GravarArquivoInteiro(alvo, "x");
            ADD_FAILURE() << "accepted";
        } catch (const EArquivoNaoGravado &e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": não é um arquivo comum.")
                                        .arg(alvo));
        }
        // isFile follows links, so it would turn true if any of the three had been replaced by a
        // plain file.
        EXPECT_FALSE(QFileInfo(alvo).isFile());
    }
    // After all the refusals, replacing an existing plain file still works, and the shorter
    // content leaves nothing of the old one.
    GravarArquivoInteiro(caminho, QByteArrayLiteral("nova"));
    QFile novo(caminho);
    ASSERT_TRUE(novo.open(QIODevice::ReadOnly));
    EXPECT_EQ(novo.readAll(), QByteArrayLiteral("nova"));
}
