#include "Excecoes.h"
#include "OrdemGrade.h"

#include <gtest/gtest.h>

// Three clicks on one title: a plain column goes ascending, descending and
// ascending again; a column with an exception alternates between its two
// orders and comes back to the first.
TEST(OrdemGrade, CliquesSeguidosNoMesmoTitulo)
{
    const QString excecoes = QStringLiteral("CODIGO=a.codigo/a.codigo desc;NOME=upper(nome)/upper(nome) desc");
    struct Caso {
        const char *nome;
        QString campo;
        QString origem;
        QString inicial;
        QStringList esperadas;
    };
    const QList<Caso> casos = {
        {"coluna comum", QStringLiteral("VALOR"), QString(), QStringLiteral("CODIGO"),
         {QStringLiteral("VALOR"), QStringLiteral("VALOR DESC"), QStringLiteral("VALOR")}},
        {"coluna com origem", QStringLiteral("VALOR"), QStringLiteral("a.VALOR"), QString(),
         {QStringLiteral("a.VALOR"), QStringLiteral("a.VALOR DESC"), QStringLiteral("a.VALOR")}},
        {"coluna com exceção", QStringLiteral("nome"), QString(), QStringLiteral("VALOR DESC"),
         {QStringLiteral("upper(nome)"), QStringLiteral("upper(nome) desc"), QStringLiteral("upper(nome)")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QString ordem = c.inicial;
        for (const QString &esperada : c.esperadas) {
            ordem = GridClick(c.campo, c.origem, ordem, excecoes);
            EXPECT_EQ(ordem, esperada);
        }
    }
    // A column without a field leaves the order alone.
    EXPECT_EQ(GridClick(QString(), QString(), QStringLiteral("NOME DESC"), excecoes), QStringLiteral("NOME DESC"));
}

// The arrow of each column: none when the list is not ordered by it, up
// ascending, down descending; an exception column shows up on its first
// order and down on its second, like every other column.
TEST(OrdemGrade, MarcaDoTitulo)
{
    const QString excecoes = QStringLiteral("NOME=upper(nome)/upper(nome) desc");
    struct Caso {
        const char *nome;
        QString campo;
        QString ordem;
        TMarcaOrdem esperada;
    };
    const QList<Caso> casos = {
        {"outra coluna", QStringLiteral("VALOR"), QStringLiteral("CODIGO"), TMarcaOrdem::smNone},
        {"ascendente", QStringLiteral("valor"), QStringLiteral("a.VALOR"), TMarcaOrdem::smUp},
        {"descendente", QStringLiteral("VALOR"), QStringLiteral("a.valor desc"), TMarcaOrdem::smDown},
        {"exceção, primeira ordem", QStringLiteral("NOME"), QStringLiteral("upper(nome)"), TMarcaOrdem::smUp},
        {"exceção, segunda ordem", QStringLiteral("NOME"), QStringLiteral("UPPER(NOME) DESC"), TMarcaOrdem::smDown},
        {"exceção de outra coluna", QStringLiteral("VALOR"), QStringLiteral("upper(nome)"), TMarcaOrdem::smNone},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(GridMark(c.campo, c.ordem, excecoes), c.esperada);
    }
}

TEST(OrdemGrade, ExcecoesPorChaveEPorValor)
{
    const QString mapa = QStringLiteral("NOME=upper(nome)/upper(nome) desc;DATA=a.data/a.data desc");
    EXPECT_EQ(FindExceptionByKey(QStringLiteral("nome"), mapa), QStringLiteral("upper(nome);upper(nome) desc"));
    EXPECT_EQ(FindExceptionByKey(QStringLiteral("VALOR"), mapa), QString());
    EXPECT_EQ(FindExceptionByValue(QStringLiteral("A.DATA DESC"), mapa), QStringLiteral("DATA=a.data/a.data desc_"));
    EXPECT_EQ(FindExceptionByValue(QStringLiteral("a.valor"), mapa), QString());
    // A map holding #0 is separated by it, so its orders may hold ";".
    const QString comZero = QStringLiteral("NOME=a;b/c") + QChar(0) + QStringLiteral("DATA=d/e");
    EXPECT_EQ(FindExceptionByKey(QStringLiteral("DATA"), comZero), QStringLiteral("d;e"));
}

TEST(OrdemGrade, CamposOrdenadosFormamOrderBy)
{
    const QList<TColunaOrdenada> colunas = {{QStringLiteral("D001_NOME"), false}, {QStringLiteral("D029"), true}};
    EXPECT_EQ(CamposOrdenadosDxGrid(colunas, true, true), QStringLiteral("a.D001,a.D029 DESC "));
    EXPECT_EQ(CamposOrdenadosDxGrid(colunas, false, false), QStringLiteral("D001_NOME,D029 DESC "));
    EXPECT_EQ(CamposOrdenadosDxGrid({}, true, true), QString());
    // A name that is not a plain identifier never reaches the statement.
    EXPECT_THROW(CamposOrdenadosDxGrid({{QStringLiteral("X;DROP"), false}}, false, false), ENomeSQLInvalido);
}
