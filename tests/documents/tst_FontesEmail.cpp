/*
 * Checks how TFontesEmail::ValidaSQL accepts the select text of an e-mail source and records its
 * columns in ROJ_ARQUIVO_EMAIL_CAMPO. The fixture creates a small table with one person, a test
 * hands ValidaSQL a column list and from clause under a source number, and fte_Campos reads the
 * stored rows back as text to compare. The tests cover the default marks, the merge with rows
 * stored earlier and the refusal of unfit text, and they run once per server given by
 * ServidoresDeTeste.
 */
#include "BancoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "FontesEmail.h"

#include <QString>
#include <QStringList>

namespace {

// A source's column rows as "NAME key email title type", in ID_CAMPO order,
// names in upper case (PostgreSQL reports them in lower case).
QStringList fte_Campos(int idArquivo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select SQL_CAMPO, CAMPO_CHAVE, CAMPO_EMAIL, DESC_CAMPO, TIPO_CAMPO "
                                     "from ROJ_ARQUIVO_EMAIL_CAMPO where ID_ARQUIVO = :A order by ID_CAMPO"));
    consulta.Vincular(QStringLiteral("A"), idArquivo);
    consulta.Executar();
    QStringList campos;
    // An empty title leaves two spaces in a row, so an untitled key column of type 1 reads "ID 1 0
    // 1".
    while (consulta.Proximo())
        campos.append(QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(consulta.Valor(0).toString().trimmed().toUpper())
                          .arg(InteiroOuZero(consulta.Valor(1)))
                          .arg(InteiroOuZero(consulta.Valor(2)))
                          .arg(consulta.Valor(3).toString().trimmed())
                          .arg(InteiroOuZero(consulta.Valor(4))));
    return campos;
}

class FontesEmail : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base set-up must come first, because the statements below already use Banco().
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("create table FTE_PESSOAS (ID integer not null primary key, NOME varchar(60), "
                                        "EMAIL varchar(100), CONTATO varchar(100), NASCIMENTO timestamp)"));
        Banco().Executar(QStringLiteral("insert into FTE_PESSOAS (ID, NOME, EMAIL) values (1, 'Ana', 'ana@kolt.test')"));
    }
};

TEST_P(FontesEmail, MarcasPadraoSeguemOsNomesDasColunas)
{
    struct Caso
    {
        const char *select;
        QStringList esperado;
    };
    // A column with EMAIL in its name takes the e-mail mark, even when that name is an alias of
    // NOME. With no such column the mark falls on ID, as in the second case.
    const Caso casos[] = {
        {"a.ID, a.NOME, a.EMAIL from FTE_PESSOAS a", {"ID 1 0  1", "NOME 0 0  0", "EMAIL 0 1  0"}},
        {"a.ID, a.NOME, a.CONTATO from FTE_PESSOAS a", {"ID 1 1  1", "NOME 0 0  0", "CONTATO 0 0  0"}},
        {"a.ID, a.NASCIMENTO, a.NOME as EMAIL_PESSOA from FTE_PESSOAS a",
         {"ID 1 0  1", "NASCIMENTO 0 0  2", "EMAIL_PESSOA 0 1  0"}},
    };
    int id = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.select);
        // A fresh source number per case, since a reused one would merge with the rows of the case
        // before.
        ++id;
        EXPECT_TRUE(TFontesEmail::ValidaSQL(id, QString::fromUtf8(caso.select), QString(), true));
        EXPECT_EQ(fte_Campos(id), caso.esperado);
    }
}

TEST_P(FontesEmail, NovoSelectRefazOsCamposEGuardaOsQueFicam)
{
    ASSERT_TRUE(TFontesEmail::ValidaSQL(7, QStringLiteral("a.ID, a.NOME, a.EMAIL from FTE_PESSOAS a"),
                                        QStringLiteral("a.ID > 0"), true));
    // The clerk titles NOME and moves the e-mail mark to it.
    Banco().Executar(QStringLiteral("update ROJ_ARQUIVO_EMAIL_CAMPO set DESC_CAMPO = 'Nome', CAMPO_EMAIL = 1, "
                                    "TIPO_CAMPO = 4 where upper(SQL_CAMPO) = 'NOME'"));
    Banco().Executar(QStringLiteral("update ROJ_ARQUIVO_EMAIL_CAMPO set CAMPO_EMAIL = 0 where upper(SQL_CAMPO) = 'EMAIL'"));

    ASSERT_TRUE(TFontesEmail::ValidaSQL(7, QStringLiteral("a.ID, a.NOME, a.CONTATO from FTE_PESSOAS a"), QString(), true));
    // NOME keeps its title, mark and type 4, EMAIL is gone and CONTATO enters with defaults. On a
    // new source the same columns give "ID 1 1  1"; here ID stays without the e-mail mark because
    // NOME already holds it.
    EXPECT_EQ(fte_Campos(7), (QStringList{"ID 1 0  1", "NOME 0 1 Nome 4", "CONTATO 0 0  0"}));
    // No row fetched, no row changed elsewhere.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from FTE_PESSOAS")).toInt(), 1);
}

TEST_P(FontesEmail, TextoQueEscreveOuTemDuasSentencasERecusadoSemMudarNada)
{
    ASSERT_TRUE(TFontesEmail::ValidaSQL(3, QStringLiteral("a.ID, a.EMAIL from FTE_PESSOAS a"), QString(), true));
    // Taken after a valid save, so that a refusal which cleared or rewrote the rows would show.
    const QStringList antes = fte_Campos(3);
    const QString casos[] = {
        QStringLiteral("a.ID from FTE_PESSOAS a; update FTE_PESSOAS set NOME = 'x'"),
        QStringLiteral("a.ID from FTE_PESSOAS a; delete from FTE_PESSOAS"),
        QStringLiteral("a.ID, a.NOMEX from FTE_PESSOAS a"),
        QStringLiteral("a.ID from FTE_PESSOAS a for update"),
    };
    for (const QString &texto : casos) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_FALSE(TFontesEmail::ValidaSQL(3, texto, QString(), true));
        // The select is good here and the second sentence sits in the condition, so that argument
        // must be checked too.
        EXPECT_FALSE(TFontesEmail::ValidaSQL(3, QStringLiteral("a.ID from FTE_PESSOAS a"),
                                             QStringLiteral("1 = 1; update FTE_PESSOAS set NOME = 'x'"), true));
    }
    EXPECT_EQ(fte_Campos(3), antes);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from FTE_PESSOAS")).toString(), QStringLiteral("Ana"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from FTE_PESSOAS")).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, FontesEmail, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
