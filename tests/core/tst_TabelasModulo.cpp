/*
 * Checks the module lookups in two groups. The first needs no database fixture and compares fixed
 * answers for known, unknown and empty codes. The second runs once for each server that
 * ServidoresDeTeste lists: each test first puts its own rows in the base through Banco(), then
 * asks the lookup about them. Two helpers flatten a record or a dataset into a string list, so
 * that one comparison covers the whole answer.
 */
#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "Info.h"
#include "TabelasModulo.h"

#include <gtest/gtest.h>

namespace {

// The order here is the order of the expected list in DicCamposLinkPorCodigoExato, so a field
// added or moved must change in both. A field left out of this list is not compared by it.
QStringList tabmodTeste_Campos(const TDicInfo &d)
{
    return {d.Tabela_Principal, d.Tabela_Dados, d.Campo_Ident, d.Campo_Dados_Ref, d.Campo_Dados_Link,
            d.Campo_Principal_Link, d.Campo_Acordo, d.Generator_Acordo, d.Tabela_Carnes, d.Tabela_Parcelas,
            d.Tabela_Movimentos, d.Pessoa, d.DescNome, d.Ref_Logra, d.Numero, d.Complemento, d.Ativo};
}


// Rewinds the dataset before reading and leaves it at its end. Codes keep the order of the rows,
// so comparing the result also checks the sorting.
QStringList tabmodTeste_Codigos(TConjuntoDados &conjunto)
{
    QStringList codigos;
    for (conjunto.Primeiro(); !conjunto.Fim(); conjunto.Proximo())
        codigos.append(conjunto.Valor(QStringLiteral("MODULO")).toString());
    return codigos;
}

} // namespace

// Runs with Info.Modulo set to the program's own module.
class TabelasModuloKolt : public testing::Test
{
};

TEST_F(TabelasModuloKolt, DicCamposLinkPorCodigoExato)
{
    const QStringList kolt = {"KOLT_LDivida", "KOLT_LDivida", "D019", "D000", "D000", "D000", "D012",
                              "KOLT_CARNES_1", "KOLT_Carnes", "KOLT_Parcelas", "KOLT_Movimentos", "D011",
                              "D011L", "FALTA", "FALTA", "FALTA", "D029"};
    EXPECT_EQ(tabmodTeste_Campos(DicCamposLink(QString())), kolt);
    EXPECT_EQ(tabmodTeste_Campos(DicCamposLink(QStringLiteral("KOLT"))), kolt);
    // The match is case sensitive: "kolt" gets the same default record as the unknown "XPTO",
    // while the empty code above gets the record of "KOLT".
    EXPECT_EQ(tabmodTeste_Campos(DicCamposLink(QStringLiteral("kolt"))), tabmodTeste_Campos(TDicInfo()));
    EXPECT_EQ(tabmodTeste_Campos(DicCamposLink(QStringLiteral("XPTO"))), tabmodTeste_Campos(TDicInfo()));

    const TDicInfo iptu = DicCamposLink(QStringLiteral("IPTU"));
    EXPECT_EQ(iptu.Campo_Dados_Ref, "Referencial");
    EXPECT_EQ(iptu.Campo_Dados_Link, "Referencial_Imoveis");
    EXPECT_EQ(iptu.Complemento, "I008");
    const TDicInfo vur = DicCamposLink(QStringLiteral("VUR"));
    EXPECT_EQ(vur.Tabela_Carnes, "");
    EXPECT_EQ(vur.Ativo, "NTEM");
}

TEST_F(TabelasModuloKolt, IsTributarioProcuraNoTextoDosModulos)
{
    struct TCaso {
        const char *modulo;
        bool tributario;
    };
    // Part of a code is enough: "OLT" is true because it lies inside "KOLT". The empty text, which
    // a plain substring search would find anywhere, must still give false, and lower case does not
    // match.
    const TCaso casos[] = {
        {"KOLT", true}, {"IPTU", true}, {"WEXL", true}, {"OLT", true},
        {"", false},    {"VUR", false}, {"RAKZ", false}, {"kolt", false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.modulo);
        EXPECT_EQ(isTributario(QString::fromLatin1(caso.modulo)), caso.tributario);
    }
    // Leaving the argument out differs from passing an empty code, which gives false in the table
    // above.
    EXPECT_TRUE(isTributario());
}

TEST(TabelasModulo, NomesDeTiposDeCarneEDeConta)
{
    struct TCaso {
        int codigo;
        const char *nome;
    };
    // From 15 on, the names carry a suffix: 15 is the name of 0 plus " Retroativo". Code 36 has no
    // name to put before it, so the suffix stands alone with its leading space. A negative code
    // gives an empty text.
    const TCaso carnes[] = {
        {0, "Indefinido"},
        {13, "Não utilizado"},
        {14, "Não utilizado"},
        {15, "Indefinido Retroativo"},
        {16, "Inicial Retroativo"},
        {20, "Avulso Retroativo"},
        {36, " Retroativo"},
        {-1, ""},
    };
    for (const TCaso &caso : carnes) {
        SCOPED_TRACE(caso.codigo);
        EXPECT_EQ(BuscarDesTipoCarne(caso.codigo), QString::fromUtf8(caso.nome));
    }

    const TCaso contas[] = {{0, "Impostos"}, {1, "Taxas"}, {2, "Auxiliares"}, {3, ""}, {-1, ""}};
    for (const TCaso &caso : contas) {
        SCOPED_TRACE(caso.codigo);
        EXPECT_EQ(BuscarDesTipoConta(QStringLiteral("KOLT"), caso.codigo), QString::fromUtf8(caso.nome));
    }
    // Code 0 has a name under KOLT, but an unknown module gives an empty text.
    EXPECT_EQ(BuscarDesTipoConta(QStringLiteral("XPTO"), 0), "");
}

TEST(TabelasModulo, ElementosDeVetores)
{
    // The number before the first semicolon is compared by value, so "01" equals 1 and "01;A" wins
    // over the later "1;B". Everything after that semicolon is the answer, further semicolons
    // included: 2 gives "C;D".
    const QStringList vetor = {"01;A", "1;B", "2;C;D"};
    EXPECT_EQ(TrazerElementoVetor(vetor, 1), "A");
    EXPECT_EQ(TrazerElementoVetor(vetor, 2), "C;D");
    EXPECT_EQ(TrazerElementoVetor(vetor, 3), "N/D");
    EXPECT_EQ(TrazerElementoVetor({}, 0), "N/D");
    // Elements are converted in turn, so the unreadable "x" throws before the matching "1;B" is
    // reached.
    EXPECT_THROW(TrazerElementoVetor({"x;A", "1;B"}, 1), EErroConversao);

    const QStringList textos = {"a", "b", "a"};
    // With "a" at 0 and 2, the first position is the answer.
    EXPECT_EQ(pos_vetor(QStringLiteral("a"), textos), 0);
    EXPECT_EQ(pos_vetor(QStringLiteral("b"), textos), 1);
    EXPECT_EQ(pos_vetor(QStringLiteral("A"), textos), -1);
    EXPECT_EQ(pos_vetor(QString(), textos), -1);
}

// On the bare base: these tests count and reshape what the base holds
// before the upgrade steps add their own.
class TabelasModuloBanco : public TesteBancoBase
{
protected:
    // UVE_MODULOS holds exactly these codes.
    void InserirModulos(const QStringList &codigos)
    {
        Banco().Executar(QStringLiteral("delete from UVE_MODULOS"));
        // Quotes are doubled for the SQL literal, so O'B is sent as 'O''B' and stored as O'B. The
        // replacement works on a copy because replace changes its string in place.
        for (const QString &codigo : codigos)
            Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, NOME_MODULO) values ('%1', 'x')")
                                 .arg(QString(codigo).replace(QStringLiteral("'"), QStringLiteral("''"))));
    }
};

TEST_P(TabelasModuloBanco, ModulosInstalados)
{
    // Inserted out of alphabetical order, so the sorted lists expected below cannot come from
    // insertion order.
    InserirModulos({"PONF", "KOLT", "IPTU", "O'B"});

    EXPECT_TRUE(ExisteModulo(QStringLiteral("KOLT")));
    EXPECT_TRUE(ExisteModulo(QStringLiteral("O'B")));
    EXPECT_FALSE(ExisteModulo(QStringLiteral("ZOC")));
    // Quotes in the code belong to the value sought; taken as SQL, the condition would hold for
    // every row.
    EXPECT_FALSE(ExisteModulo(QStringLiteral("X' or '1'='1")));
    EXPECT_FALSE(ExisteModulo(QStringLiteral("KOLTX")));

    struct TCaso {
        const char *lista;
        QStringList esperados;
    };
    // An empty list means no filter. Spaces, a trailing comma and codes not installed are
    // tolerated, and a malformed list gives an empty dataset, not a null one.
    const TCaso casos[] = {
        {"", {"IPTU", "KOLT", "O'B", "PONF"}},
        {"'PONF','KOLT'", {"KOLT", "PONF"}},
        {" 'PONF' , 'ZOC', ", {"PONF"}},
        {"'O''B'", {"O'B"}},
        {"'KOLT') or (1=1", {}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.lista);
        const std::unique_ptr<TConjuntoDados> modulos = modulosDisponiveis(QString::fromLatin1(caso.lista));
        ASSERT_TRUE(modulos);
        EXPECT_EQ(tabmodTeste_Codigos(*modulos), caso.esperados);
    }
}

TEST_P(TabelasModuloBanco, DescricaoDeTabelas)
{
    // The base's catalogue describes the debt register already; this test
    // writes its own description.
    Banco().Executar(QStringLiteral("delete from UVE_DESCRICAO_TABELAS where TABELA = 'KOLT_LDIVIDA'"));
    Banco().Executar(QStringLiteral(
        "insert into UVE_DESCRICAO_TABELAS (TABELA, DESCRICAO) values ('KOLT_LDIVIDA', 'Dívidas ativas')"));
    // The dictionary's description of another table (the debt register has
    // the base's own).
    Banco().Executar(QStringLiteral(
        "insert into UVE_DICIONARIO_TABELAS (TABELA, DESCRICAO) values ('KOLT_Execucao', 'Cadastro da execução')"));

    EXPECT_EQ(BuscarDescricaoTabela(QStringLiteral("kolt_ldivida"), QStringLiteral("t")), "Dívidas ativas");
    EXPECT_EQ(BuscarDescricaoTabela(QStringLiteral("KOLT_LDivida"), QStringLiteral("T")), "Dívidas ativas");
    EXPECT_EQ(BuscarDescricaoTabela(QStringLiteral("KOLT_Execucao"), QStringLiteral("D")), "Cadastro da execução");
    EXPECT_EQ(BuscarDescricaoTabela(QStringLiteral("kolt_ldivida"), QString()), "");
    EXPECT_EQ(BuscarDescricaoTabela(QStringLiteral("X' or '1'='1"), QStringLiteral("T")), "");

    Banco().Executar(QStringLiteral("drop table UVE_DICIONARIO_TABELAS"));
    // Without the dictionary table the answer is an empty text, not an exception, although the
    // same call found a description before the drop.
    EXPECT_EQ(BuscarDescricaoTabela(QStringLiteral("KOLT_Execucao"), QStringLiteral("D")), "");
}

TEST_P(TabelasModuloBanco, PessoaSancionada)
{
    // The sanctions come from a view that a schema upgrade step creates; a
    // table of the same shape stands in for it here.
    Banco().Executar(QStringLiteral("create table API_PESSOA_SANCAO (IDPESSOA integer not null)"));
    Banco().Executar(QStringLiteral("insert into API_PESSOA_SANCAO (IDPESSOA) values (7)"));
    // The person is listed twice on purpose: repeated rows must still give a plain true.
    Banco().Executar(QStringLiteral("insert into API_PESSOA_SANCAO (IDPESSOA) values (7)"));
    TDialogosTeste dialogos;

    EXPECT_FALSE(POSSUI_SANCAO(8));
    EXPECT_TRUE(POSSUI_SANCAO(7));
    // The logic only answers; the window warns.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// Only the database fixture is repeated for each server; the other tests take no parameter and run
// once.
INSTANTIATE_TEST_SUITE_P(Servidores, TabelasModuloBanco, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);
