// The rules of the formula variables and the batch update of the numeric
// ones, over a real database.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "EntreguesTeste.h"
#include "Info.h"
#include "Variaveis.h"

#include <gtest/gtest.h>

TEST(Variaveis, NomesETiposDasVariaveis)
{
    // The flag picks the prefix, S_ for true and E_ for false, and the name comes out in upper
    // case: "taxa" with true becomes S_TAXA.
    EXPECT_EQ(Variaveis::NomeCompleto(QStringLiteral("taxa"), true), QStringLiteral("S_TAXA"));
    EXPECT_EQ(Variaveis::NomeCompleto(QStringLiteral("TAXA"), false), QStringLiteral("E_TAXA"));
    EXPECT_TRUE(Variaveis::Constante(QStringLiteral("S_TAXA")));
    EXPECT_FALSE(Variaveis::Constante(QStringLiteral("E_TAXA")));
    EXPECT_EQ(Variaveis::NomeSemPrefixo(QStringLiteral("E_TAXA")), QStringLiteral("TAXA"));
    struct Caso {
        const char *nome;
        QString erro;
    };
    // An empty error text means the name is accepted. A name of blanks alone must be reported as
    // not given, so that test has to win over the one for spaces.
    const Caso nomes[] = {{"TAXA", QString()},
                          {"TA XA", QStringLiteral("O Nome da Variável não deve conter espaços!")},
                          {"  ", QStringLiteral("O Nome da Variável deve ser informado!")}};
    for (const Caso &c : nomes) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Variaveis::ErroNome(QString::fromLatin1(c.nome)), c.erro);
    }
    struct Tipo {
        char tipo;
        const char *nome, *inicial;
    };
    // The date given to ValorInicial shows in the D case alone, day first: QDate(2024, 2, 5)
    // becomes 05/02/2024. Monetário starts with two decimals, Decimal with a plain 0.
    const Tipo tipos[] = {{'I', "Inteiro", "0"},   {'F', "Decimal", "0"},   {'M', "Monetário", "0,00"},
                          {'D', "Data", "05/02/2024"}, {'C', "Caracter", ""}, {'L', "Lógica", "N"}};
    for (const Tipo &t : tipos) {
        SCOPED_TRACE(t.tipo);
        EXPECT_EQ(Variaveis::NomeTipo(QChar::fromLatin1(t.tipo)), QString::fromUtf8(t.nome));
        EXPECT_EQ(Variaveis::ValorInicial(QChar::fromLatin1(t.tipo), QDate(2024, 2, 5)), QString::fromUtf8(t.inicial));
    }
}

// The index always multiplies the stored value; a typed index out of
// range is 1; a fixed value replaces it.
TEST(Variaveis, CalculoDoLote)
{
    // In binary floating point 100 * 1.1 comes to slightly more than 110, so the excess has to be
    // dropped on the way back to text.
    EXPECT_EQ(Variaveis::ValorPorIndice(QStringLiteral("100"), 1.1), QStringLiteral("110"));
    EXPECT_EQ(Variaveis::ValorPorIndice(QStringLiteral("2,5"), 1.1), QStringLiteral("2,75"));
    EXPECT_EQ(Variaveis::ValorPorIndice(QStringLiteral("abc"), 3), QStringLiteral("0"));
    // 0.5 is refused too, so an index meant to lower the values falls back to 1 and leaves them
    // unchanged. 19999 still passes.
    for (const double indice : {0.0, 0.5, 20000.0})
        EXPECT_EQ(Variaveis::IndiceValido(indice), 1.0) << indice;
    EXPECT_EQ(Variaveis::IndiceValido(19999), 19999.0);
    EXPECT_EQ(Variaveis::ValorFixo(QString()), QStringLiteral("0"));
    EXPECT_EQ(Variaveis::ValorFixo(QStringLiteral("3,5")), QStringLiteral("3,5"));
}

class VariaveisBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The formulas a new database ships would take the codes and the
        // lists the tests give their own formulas.
        SemFormulasEntregues(AliasPadrao);
        Info.Codigo_Usuario = 1;
        int id = 100;
        // Each text holds three quoted SQL values, for VARIAVEL, TIPO and CONTEUDO, so %2 fills
        // three columns at once. The set covers six types, with Monetário twice, and the ids run
        // from 101 to 107 because id is raised before use.
        for (const char *linha : {"'S_PERC', 'F', '100'", "'S_UFM', 'M', '2,5'", "'S_FIXO', 'M', '7'",
                                  "'S_QTD', 'I', '3'", "'S_DIA', 'D', '01/01/2024'", "'S_TXT', 'C', 'A'",
                                  "'S_SIM', 'L', 'S'"})
            Banco().Executar(QStringLiteral("insert into UVE_VARIAVEIS (ID_VARIAVEL, MODULO, VARIAVEL, TIPO, CONTEUDO, "
                                            "DESCRICAO, COMPETENCIA) values (%1, 'KOLT', %2, 'D', '')")
                                 .arg(++id)
                                 .arg(QLatin1String(linha)));
    }

    // Reads the stored text straight from the table, so a test sees what was written and not what
    // Variaveis reports.
    QString Conteudo(const char *variavel)
    {
        return Banco().Valor(QStringLiteral("select CONTEUDO from UVE_VARIAVEIS where VARIAVEL = '%1'")
                                 .arg(QLatin1String(variavel)))
            .toString();
    }
};

// Only Decimal and Monetário variables are listed; the save writes the
// changed rows with one audit line each.
TEST_P(VariaveisBanco, LoteListaNumericasEGravaAsAlteradas)
{
    QList<Variaveis::TLinhaLote> lote = Variaveis::ListarLote(QStringLiteral("KOLT"));
    QStringList nomes;
    for (const Variaveis::TLinhaLote &linha : lote)
        nomes.append(linha.Variavel);
    // The order is by name; the rows were inserted as S_PERC, S_UFM, S_FIXO. S_QTD is left out
    // although it holds a number, because its type is Inteiro.
    EXPECT_EQ(nomes, QStringList({QStringLiteral("S_FIXO"), QStringLiteral("S_PERC"), QStringLiteral("S_UFM")}));
    for (Variaveis::TLinhaLote &linha : lote) {
        // S_FIXO keeps the NovoValor it was listed with, which makes it the row the save must pass
        // over.
        if (linha.Variavel != QStringLiteral("S_FIXO"))
            linha.NovoValor = Variaveis::ValorPorIndice(linha.Valor, 1.1);
    }
    EXPECT_EQ(Variaveis::GravarLote(lote), 2);
    EXPECT_EQ(Conteudo("S_PERC"), QStringLiteral("110"));
    EXPECT_EQ(Conteudo("S_UFM"), QStringLiteral("2,75"));
    EXPECT_EQ(Conteudo("S_FIXO"), QStringLiteral("7"));
    TConsulta auditoria(AliasPadrao);
    auditoria.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like 'Formul%' "
                                     "order by REFERENCIAL"));
    auditoria.Executar();
    QStringList linhas;
    while (auditoria.Proximo())
        linhas.append(auditoria.Valor(0).toString());
    // Comparing the whole list also proves that S_FIXO left no audit line.
    EXPECT_EQ(linhas, QStringList({QStringLiteral("Formulário: Atualização de Variáveis em Lote || Atualizou o valor "
                                                  "da variável 'S_PERC' de 100 para 110"),
                                   QStringLiteral("Formulário: Atualização de Variáveis em Lote || Atualizou o valor "
                                                  "da variável 'S_UFM' de 2,5 para 2,75")}));
}

// A formula of any module mentioning the name, in an expression or as a
// result, uses it; "_" and "%" in a name match only themselves.
TEST_P(VariaveisBanco, FormulasQueUsamAVariavel)
{
    Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME) values (1, 'IPTU', 'Calculo IPTU')"));
    Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME) values (2, 'KOLT', 'Juros')"));
    // The expression has the name in lower case and the search in upper case, so the match must
    // ignore case.
    Banco().Executar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                    "values (1, 1, 1, 'X', 'valor * s_perc')"));
    // E_TOTAL has no row in UVE_VARIAVEIS: the search goes by the text of the formulas.
    Banco().Executar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                    "values (2, 2, 1, 'E_TOTAL', '1')"));
    EXPECT_EQ(Variaveis::FormulasQueUsam(QStringLiteral("S_PERC")), QStringList{QStringLiteral("Calculo IPTU")});
    EXPECT_EQ(Variaveis::FormulasQueUsam(QStringLiteral("E_TOTAL")), QStringList{QStringLiteral("Juros")});
    // Taken as LIKE wildcards, "S%" would match any text with an s and "S_PER_" would match
    // s_perc, so both would wrongly find Calculo IPTU.
    EXPECT_TRUE(Variaveis::FormulasQueUsam(QStringLiteral("S%")).isEmpty());
    EXPECT_TRUE(Variaveis::FormulasQueUsam(QStringLiteral("S_PER_")).isEmpty());
}

// Runs the database tests once for each server in the list; the plain tests above run once.
INSTANTIATE_TEST_SUITE_P(Servidores, VariaveisBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
