/*
 * Exercises the INI functions on a real file in a temporary folder. A test writes raw bytes, calls
 * LerIni, GravarIni, ApagarChave or TArquivoIni, and then compares the values returned or the
 * exact bytes left on disk. The byte comparison catches what a value check would miss: a changed
 * encoding, line end, comment or line order. GoogleTest builds the fixture anew for each test, so
 * Teste.ini does not exist until the test writes it or GravarIni makes it.
 */
#include "AmbienteTeste.h"
#include "ArquivoIni.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

class ArquivoIni : public testing::Test
{
protected:
    void SetUp() override
    {
        FPasta = PastaTemporariaTeste(QStringLiteral("ini"));
        ASSERT_TRUE(FPasta->isValid());
        FArquivo = FPasta->filePath(QStringLiteral("Teste.ini"));
    }

    void Gravar(const QByteArray &bytes) const
    {
        // The QFile is closed when it leaves this scope, which flushes the bytes before the
        // functions under test open the same path.
        QFile f(FArquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray Ler() const
    {
        QFile f(FArquivo);
        // A file that cannot be opened reads as empty, so a missing file and an empty one look
        // alike here; a test that must tell them apart asks QFile::exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Owns the folder, which QTemporaryDir removes with its contents when the fixture is
    // destroyed.
    std::unique_ptr<QTemporaryDir> FPasta;
    QString FArquivo;
};

// Windows-1252 bytes: "ç" is E7, "ã" E3.
const QByteArray tini_Original = "; configura\xe7\xe3o local\r\n"
                                "[Geral]\r\n"
                                "Nome = a\xe7\xe3o \r\n"
                                "B=2\r\n"
                                "\r\n"
                                "[Outra]\r\n"
                                "Aspas=\"  entre aspas  \"\r\n"
                                ";Comentada=1\r\n";

TEST_F(ArquivoIni, LeComoAsFuncoesDePerfil)
{
    Gravar(tini_Original);
    struct Caso
    {
        const char *secao;
        const char *chave;
        QString esperado;
    };
    // A key belongs to its section, so Nome is not found in Outra, and a line that starts with a
    // semicolon is no key. In these cases, as for a missing section, the caller's default comes
    // back.
    const Caso casos[] = {
        {"geral", "NOME", QStringLiteral("ação")},   // any case; blanks around trimmed
        {" Geral ", "b", QStringLiteral("2")},
        {"Outra", "Aspas", QStringLiteral("  entre aspas  ")},   // the quotes go, what they hold stays
        {"Outra", "Comentada", QStringLiteral("padrão")},
        {"Outra", "Nome", QStringLiteral("padrão")},
        {"Falta", "Nome", QStringLiteral("padrão")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.secao) + "/" + c.chave);
        EXPECT_EQ(LerIni(FArquivo, QString::fromUtf8(c.secao), QString::fromUtf8(c.chave),
                         QStringLiteral("padrão")),
                  c.esperado);
    }
    // Names are listed in file order with the spelling of the file, though the lookup ignores
    // case; the commented line adds no key.
    const TArquivoIni ini(FArquivo);
    EXPECT_EQ(ini.Secoes(), QStringList({"Geral", "Outra"}));
    EXPECT_EQ(ini.Chaves(QStringLiteral("GERAL")), QStringList({"Nome", "B"}));
    EXPECT_TRUE(ini.ExisteSecao(QStringLiteral("outra")));
    EXPECT_FALSE(ini.ExisteSecao(QStringLiteral("Falta")));

    EXPECT_EQ(LerIni(FPasta->filePath(QStringLiteral("falta.ini")), QStringLiteral("Geral"),
                     QStringLiteral("Nome"), QStringLiteral("padrão")),
              QStringLiteral("padrão"));
}

TEST_F(ArquivoIni, GravaEApagaMantendoOrdemComentariosEBytes)
{
    Gravar(tini_Original);
    // The key is found in spite of its case, and the line keeps the spelling B already in the
    // file; ê is stored as the single byte EA.
    GravarIni(FArquivo, QStringLiteral("GERAL"), QStringLiteral("b"), QStringLiteral("três"));
    // A new key goes after the last filled line of its section, before the blank line that parts
    // it from [Outra]. The euro sign is 80 in Windows-1252.
    GravarIni(FArquivo, QStringLiteral("Geral"), QStringLiteral("Novo"), QStringLiteral("€ 1"));
    // A section not yet in the file is added at its end, with no blank line before it.
    GravarIni(FArquivo, QStringLiteral("Nova Seção"), QStringLiteral("X"), QStringLiteral("y"));
    ApagarChave(FArquivo, QStringLiteral("outra"), QStringLiteral("ASPAS"));

    EXPECT_EQ(Ler(), QByteArray("; configura\xe7\xe3o local\r\n"
                                "[Geral]\r\n"
                                "Nome = a\xe7\xe3o \r\n"
                                "B=tr\xeas\r\n"
                                "Novo=\x80 1\r\n"
                                "\r\n"
                                "[Outra]\r\n"
                                ";Comentada=1\r\n"
                                "[Nova Se\xe7\xe3o]\r\n"
                                "X=y\r\n"));
    EXPECT_EQ(LerIni(FArquivo, QStringLiteral("nova seção"), QStringLiteral("x"), QString()),
              QStringLiteral("y"));
}

TEST_F(ArquivoIni, ArquivoNovoLinhasSoComLFEApagarSemMudanca)
{
    ApagarChave(FArquivo, QStringLiteral("Geral"), QStringLiteral("Nome"));
    EXPECT_FALSE(QFile::exists(FArquivo));   // nothing to delete: no file made

    GravarIni(FArquivo, QStringLiteral("Geral"), QStringLiteral("Nome"), QStringLiteral("ação"));
    EXPECT_EQ(Ler(), QByteArray("[Geral]\r\nNome=a\xe7\xe3o\r\n"));

    // Lines ending in LF alone are read as they are, but a write gives CRLF to the whole file, the
    // untouched section B included.
    Gravar("[A]\nx=1\n[B]\ny=2\n");
    EXPECT_EQ(LerIni(FArquivo, QStringLiteral("b"), QStringLiteral("Y"), QString()), QStringLiteral("2"));
    GravarIni(FArquivo, QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"));
    EXPECT_EQ(Ler(), QByteArray("[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n"));
}

TEST_F(ArquivoIni, GravacaoQueFalhaLevantaErro)
{
    // The folder falta does not exist, so the file cannot be created.
    const QString semPasta = FPasta->filePath(QStringLiteral("falta/Teste.ini"));
    EXPECT_THROW(GravarIni(semPasta, QStringLiteral("Geral"), QStringLiteral("Nome"), QStringLiteral("x")),
                 EKoltErro);

    // What would not read back as written is refused, and the file stays.
    Gravar(tini_Original);
    struct Caso
    {
        const char *nome;
        QString secao, chave, valor;
    };
    // The first value would add a section Admin with a key of its own if its line breaks were
    // written. The blank key and the one with a blank before the semicolon show that trimming is
    // taken into account.
    const Caso casos[] = {
        {"quebra no valor", QStringLiteral("Geral"), QStringLiteral("Nome"), QStringLiteral("x\r\n[Admin]\r\nSenha=1")},
        {"quebra na chave", QStringLiteral("Geral"), QStringLiteral("a\nb"), QStringLiteral("x")},
        {"igual na chave", QStringLiteral("Geral"), QStringLiteral("a=b"), QStringLiteral("x")},
        {"chave vazia", QStringLiteral("Geral"), QStringLiteral(" "), QStringLiteral("x")},
        {"chave que abre seção", QStringLiteral("Geral"), QStringLiteral("[Admin]"), QStringLiteral("x")},
        {"chave que é comentário", QStringLiteral("Geral"), QStringLiteral(" ;Nome"), QStringLiteral("x")},
        {"colchete na seção", QStringLiteral("A]B"), QStringLiteral("Nome"), QStringLiteral("x")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_THROW(GravarIni(FArquivo, c.secao, c.chave, c.valor), EKoltErro);
    }
    // One comparison after the loop is enough: a write let through by any of the cases would have
    // changed the bytes.
    EXPECT_EQ(Ler(), tini_Original);
}

} // namespace
