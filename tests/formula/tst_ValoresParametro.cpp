/*
 * Checks how parameter values pass between their stored text, the text shown and the editors, how
 * an expression or a module's rules accept or refuse them, and how tags group parameters. The
 * conversion and expression tests call plain functions; the rules, the general parameters and the
 * tags run on a database, once for each test server. The tag editor keeps a pending list in
 * memory: Carregar fills it, the changes act on the list alone, and Confirmar writes them in one
 * transaction. So the tag tests store their rows before Carregar and count the table's rows after
 * Confirmar.
 */
#include "BancoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "EdicaoTags.h"
#include "Excecoes.h"
#include "Info.h"
#include "MathParser.h"
#include "Parametros.h"
#include "RegrasParametro.h"
#include "ValoresParametro.h"

#include <gtest/gtest.h>

namespace {

// Sixteen items, one per line, "Item 0" to "Item 15".
QString valtst_DezesseisItens()
{
    // Sixteen items reach the indexes of two digits, so that "11" can be told from two choices of
    // "1".
    QStringList itens;
    for (int i = 0; i < 16; ++i)
        itens.append(QStringLiteral("Item %1").arg(i));
    return itens.join(u'\n');
}

} // namespace

TEST(ValoresParametro, TextoExibidoPorTipo)
{
    struct Caso {
        const char *nome;
        const char *tipo;
        QVariant valor;
        QString itens;
        const char *esperado;
    };
    // Stored choices are indexes from 0: "11,1" gives Item 1 and Item 11, in the order of the list
    // and not of the stored text. For kind B, "1" gives "Dois" without the CR of its line end, and
    // "-1" gives an empty text.
    const Caso casos[] = {
        {"I picks items in list order", "I", QStringLiteral("11,1"), valtst_DezesseisItens(), "Item 1, Item 11"},
        {"I empty", "I", QStringLiteral(""), valtst_DezesseisItens(), "<Nenhum item selecionado>"},
        {"I null", "I", QVariant(), valtst_DezesseisItens(), "<Nenhum item selecionado>"},
        {"B chosen item", "B", QStringLiteral("1"), QStringLiteral("Um\r\nDois\r\nTrês"), "Dois"},
        {"B none chosen", "B", QStringLiteral("-1"), QStringLiteral("Um\nDois"), ""},
        {"L S", "L", QStringLiteral("S"), QString(), "Sim"},
        {"L 0", "L", QStringLiteral("0"), QString(), "Não"},
        {"N null", "N", QVariant(), QString(), "0"},
        {"N empty", "N", QStringLiteral(""), QString(), "0"},
        {"N value", "N", QStringLiteral("12,5"), QString(), "12,5"},
        {"V as stored", "V", QStringLiteral("True|5"), QStringLiteral("A|a|L\nB|b|I"), "True|5"},
        {"unknown kind as stored", "Z", QStringLiteral("xyz"), QString(), "xyz"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TextoExibicaoParametro(QString::fromUtf8(c.tipo), c.valor, c.itens), QString::fromUtf8(c.esperado));
    }
    // An index that is not a number is an error for kind B, not the same as having nothing chosen.
    EXPECT_THROW(TextoExibicaoParametro(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("Um")), EKoltErro);
}

TEST(ValoresParametro, TextoDosEditores)
{
    // No choice is stored as "-1", which the display test above reads back as an empty text.
    EXPECT_EQ(ValorDeEscolha(-1), QStringLiteral("-1"));
    EXPECT_EQ(ValorDeEscolha(3), QStringLiteral("3"));
    // The indexes are written in ascending order, whatever the order they come in.
    EXPECT_EQ(ValorDeMarcados({2, 0}), QStringLiteral("0,2"));
    EXPECT_EQ(ValorDeMarcados({}), QString());
    // A blank number is stored as "0", the same text shown for an empty one.
    EXPECT_EQ(ValorDeNumero(QStringLiteral("  ")), QStringLiteral("0"));
    // This is the date mask with nothing typed; its slashes alone must not be stored as a date.
    EXPECT_EQ(ValorDeData(QStringLiteral("  /  /    ")), QString());
    EXPECT_EQ(ValorDeData(QStringLiteral("01/02/2026")), QStringLiteral("01/02/2026"));
    EXPECT_EQ(PrimeiraLinhaMemo(QStringLiteral("primeira\nsegunda\n")), QStringLiteral("primeira"));
}

// The structured kind: ATINTPRE's lines read back, a B sub-parameter with
// its "£" items, and a typed "|" that would shift every later sub-value.
TEST(ValoresParametro, Estruturado)
{
    // Each line reads name, label, kind and an optional fourth field. That field depends on the
    // kind: the items of a B split at "£", or the greatest length of a C, here 10.
    const QList<TSubParametro> subs = SubParametros(QStringLiteral(
        "ATDEBITO|Atualizar todas as dívidas independente de prazo|L\nATDPRAZO|Prazo de atualização (em anos)|I\n"
        "LADO|Lado|B|Esquerda£Direita\nNOME|Nome|C|10"));
    ASSERT_EQ(subs.size(), 4);
    EXPECT_EQ(subs[0].Tipo, u'L');
    EXPECT_EQ(subs[1].Rotulo, QStringLiteral("Prazo de atualização (em anos)"));
    EXPECT_EQ(subs[2].ItensLista(), QStringList({QStringLiteral("Esquerda"), QStringLiteral("Direita")}));
    EXPECT_EQ(subs[3].TamanhoMaximo(), 10);

    // The stored text has two values for four sub-parameters. The rest is filled with empty texts,
    // so each sub-parameter finds a value at its own index even if it was added after the value
    // was stored.
    const QStringList valores = SubValores(QStringLiteral("True|5"), subs.size());
    EXPECT_EQ(valores, QStringList({QStringLiteral("True"), QStringLiteral("5"), QString(), QString()}));
    EXPECT_TRUE(SubValorMarcado(valores[0]));
    EXPECT_FALSE(SubValorMarcado(QString()));
    EXPECT_EQ(SubValorInteiro(valores[1]), 5);
    // Text that is no number gives -1, the same number that stands for no choice in a list.
    EXPECT_EQ(SubValorInteiro(QStringLiteral("x")), -1);
    EXPECT_EQ(ValorEstruturado({SubValorDeMarcacao(true), QStringLiteral("5")}), QStringLiteral("True|5"));
    // The typed "|" is dropped. If it stayed, "a|b|c" would read back as three values and "c"
    // would land on the third sub-parameter.
    EXPECT_EQ(ValorEstruturado({QStringLiteral("a|b"), QStringLiteral("c")}), QStringLiteral("ab|c"));
}

TEST(ValoresParametro, ExpressaoDeValidacao)
{
    // One parser serves all the calls, so each must give Variavel its new value: 2,5 passes
    // "Variavel > 2", and the 1 after it has to fail.
    TMathParser parser;
    // Without an expression, any value is accepted.
    EXPECT_TRUE(ValidarParametro(parser, QString(), QStringLiteral("qualquer"), QStringLiteral("C")));
    // The value is written with a decimal comma and must compare as a number, two and a half.
    EXPECT_TRUE(ValidarParametro(parser, QStringLiteral("Variavel > 2"), QStringLiteral("2,5"), QStringLiteral("N")));
    EXPECT_FALSE(ValidarParametro(parser, QStringLiteral("Variavel > 2"), QStringLiteral("1"), QStringLiteral("N")));
    // A value of kind C is compared as text, so the expression puts its constant in quotes.
    EXPECT_TRUE(ValidarParametro(parser, QStringLiteral("Variavel = 'ABC'"), QStringLiteral("ABC"), QStringLiteral("C")));
    // The parenthesis is left open. A malformed expression throws instead of giving false, so the
    // caller can tell it from a value that was refused.
    EXPECT_THROW(ValidarParametro(parser, QStringLiteral("(Variavel > 2"), QStringLiteral("1"), QStringLiteral("N")),
                 EKoltErro);
}

// The helpers write and count rows with their own statements, so the tests do not rely on the code
// they check to prepare or inspect the tables.
class RegrasParametro : public TesteBancoBase
{
protected:
    // Just the code, the kind and the module vary, as these are what decide whether FORMACOR
    // accepts a formula.
    void CriarFormula(int codigo, int tipo, const QString &modulo = QStringLiteral("KOLT"))
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA) "
                                  "values (:CODIGO, :MODULO, 'F', :TIPO, '')"));
        c.Vincular(QStringLiteral("CODIGO"), codigo);
        c.Vincular(QStringLiteral("MODULO"), modulo);
        c.Vincular(QStringLiteral("TIPO"), tipo);
        c.Executar();
    }

    // Counts what is stored, not what the editor holds: one row for each parameter of the tag,
    // within KOLT.
    static int LinhasTag(const QString &tag)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select count(*) from UVE_PARAMETROS_TAG where MODULO = 'KOLT' and TAG = :TAG"));
        c.Vincular(QStringLiteral("TAG"), tag);
        return c.ValorUnico().toInt();
    }

    // The tag comes first here, but the statement takes the parameter first; hence the swapped
    // order in arg.
    void Associar(const QString &tag, const QString &parametro)
    {
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS_TAG (MODULO, PARAMETRO, TAG) values ('KOLT', '%1', '%2')")
                             .arg(parametro, tag));
    }
};

TEST_P(RegrasParametro, RegrasDoModulo)
{
    // Formula 7 is the one that fits, kind 1 in KOLT; 8 has the right module with another kind,
    // and 9 the right kind in another module.
    CriarFormula(7, 1);
    CriarFormula(8, 2);
    CriarFormula(9, 1, QStringLiteral("ZEQ"));
    const QString invalido = QStringLiteral("Código Inválido para uma Fórmula de Acordo de Execução");
    struct Caso {
        const char *parametro;
        const char *valor;
        QString erro;
    };
    // An empty message means accepted. Zero passes for FORMACOR although no formula has that code,
    // is refused for DIASCERT, which must be above 0, and passes for OUTROPAR, which has no rule
    // here.
    const Caso casos[] = {
        {"FORMACOR", "0", QString()},
        {"FORMACOR", "7", QString()},
        {"FORMACOR", "8", invalido},      // another kind
        {"FORMACOR", "9", invalido},      // another module's
        {"FORMACOR", "99", invalido},     // no formula
        {"DIASCERT", "0", QStringLiteral("O Valor do parâmetro deve ser maior que 0!")},
        {"DIASCERT", "30", QString()},
        {"OUTROPAR", "0", QString()},
    };
    for (const Caso &c : casos) {
        // FORMACOR comes up several times, so the trace carries the value as well.
        SCOPED_TRACE(std::string(c.parametro) + " " + c.valor);
        EXPECT_EQ(CheckValParametro(QString::fromUtf8(c.parametro), QString::fromUtf8(c.valor)), c.erro);
    }
}

// The six general parameters are declared once; a changed value stays.
TEST_P(RegrasParametro, ParametrosGerais)
{
    // Rows left from before would make the count of 6 below say nothing about what was created.
    Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'TSTM'"));
    CriarParametros_Geral(QStringLiteral("TSTM"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PARAMETROS where MODULO = 'TSTM'")).toInt(), 6);
    // The "x" is neither the expected value nor a likely one, so it cannot be mistaken for what
    // was stored.
    EXPECT_EQ(ParametroValor(QStringLiteral("POSMARCA"), QStringLiteral("TSTM"), QStringLiteral("x")).toString(),
              QStringLiteral("4"));
    // The stored "4" is an index from 0, so it must pick the fifth line of ITEMS. This ties the
    // default value to the order of the items: moving one changes what the default means.
    EXPECT_EQ(TextoExibicaoParametro(QStringLiteral("B"), QStringLiteral("4"),
                                     Banco().Valor(QStringLiteral("select ITEMS from UVE_PARAMETROS where MODULO = 'TSTM' "
                                                                  "and PARAMETRO = 'POSMARCA'")).toString()),
              QStringLiteral("Inferior Direita"));
    // This must succeed, or the second call below would have no changed value to preserve.
    ASSERT_TRUE(ParametroGrava(QStringLiteral("TSTM"), QStringLiteral("IMPTOTPG"), QStringLiteral("S")));
    CriarParametros_Geral(QStringLiteral("TSTM"));
    // Still six: the second call adds no row, and the value read next shows that it does not put
    // the default back either.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PARAMETROS where MODULO = 'TSTM'")).toInt(), 6);
    EXPECT_EQ(ParametroValor(QStringLiteral("IMPTOTPG"), QStringLiteral("TSTM"), QStringLiteral("x")).toString(),
              QStringLiteral("S"));
}

// The pending list of the tag editor and what confirming writes.
TEST_P(RegrasParametro, EdicaoDeTags)
{
    // _Velha will lose both its parameters, _Mantida loses one and gets it back, and Certidão,
    // without the underscore, must stay out of the editor and untouched.
    Associar(QStringLiteral("_Velha"), QStringLiteral("DIASCERT"));
    Associar(QStringLiteral("_Velha"), QStringLiteral("FORMACOR"));
    Associar(QStringLiteral("_Mantida"), QStringLiteral("DIASCERT"));
    Associar(QStringLiteral("Certidão"), QStringLiteral("DIASCERT"));

    TEdicaoTags edicao(QStringLiteral("KOLT"));
    // The list is read here, so the rows above have to be stored first.
    edicao.Carregar();
    QStringList tags;
    for (const auto &t : edicao.Tags())
        tags.append(t.Tag);
    EXPECT_EQ(tags, QStringList({QStringLiteral("_Mantida"), QStringLiteral("_Velha")}));   // no system tag

    using TNova = TEdicaoTags::TNovaTag;
    // NovaTag puts the underscore in front itself: "Velha" collides with the stored "_Velha".
    EXPECT_EQ(edicao.NovaTag(QStringLiteral("Velha")), TNova::JaExiste);
    EXPECT_EQ(edicao.NovaTag(QStringLiteral("A23456789012345678901")), TNova::NomeInvalido);   // over 19
    EXPECT_EQ(edicao.NovaTag(QStringLiteral("com espaco")), TNova::NomeInvalido);
    // The limit applies to the name as typed; with the underscore this tag is 20 characters long.
    EXPECT_EQ(edicao.NovaTag(QStringLiteral("A234567890123456789")), TNova::Criada);           // 19
    EXPECT_EQ(edicao.NovaTag(QStringLiteral("Vazia")), TNova::Criada);
    EXPECT_EQ(edicao.NovaTag(QStringLiteral("Vazia")), TNova::JaExiste);

    using TInc = TEdicaoTags::TInclusao;
    // This is the tag of 19 characters created above, now with its underscore; Adicionar and
    // Remover take the full name.
    const QString longa = QStringLiteral("_A234567890123456789");
    EXPECT_EQ(edicao.Adicionar(longa, QStringLiteral("DIASCERT")), TInc::Incluido);
    EXPECT_EQ(edicao.Adicionar(longa, QStringLiteral("DIASCERT")), TInc::JaTem);
    EXPECT_EQ(edicao.Adicionar(QStringLiteral("_Nenhuma"), QStringLiteral("DIASCERT")), TInc::SemTag);
    // Removed and taken back before confirming: stays.
    EXPECT_TRUE(edicao.Remover(QStringLiteral("_Mantida"), QStringLiteral("DIASCERT")));
    // A tag that loses its last parameter stays in the list, which is why the next Adicionar still
    // finds it and does not answer SemTag.
    EXPECT_TRUE(edicao.ParametrosDaTag(QStringLiteral("_Mantida")).isEmpty());
    EXPECT_EQ(edicao.Adicionar(QStringLiteral("_Mantida"), QStringLiteral("DIASCERT")), TInc::Incluido);
    // Every parameter of a stored tag removed.
    EXPECT_TRUE(edicao.Remover(QStringLiteral("_Velha"), QStringLiteral("DIASCERT")));
    EXPECT_TRUE(edicao.Remover(QStringLiteral("_Velha"), QStringLiteral("FORMACOR")));
    EXPECT_FALSE(edicao.Remover(QStringLiteral("_Velha"), QStringLiteral("FORMACOR")));

    QStringList vazias;
    for (const auto &t : edicao.TagsSemParametros())
        vazias.append(t.Tag);
    // Both an emptied stored tag and a new one never filled are reported, the stored one first.
    // _Mantida is absent because its parameter came back.
    EXPECT_EQ(vazias, QStringList({QStringLiteral("_Velha"), QStringLiteral("_Vazia")}));

    edicao.Confirmar();
    // The table holds pairs of tag and parameter, so a tag without parameters has no row: _Velha
    // disappears and _Vazia never gets in. _Mantida must have exactly one row, neither lost nor
    // inserted twice.
    EXPECT_EQ(LinhasTag(QStringLiteral("_Velha")), 0);
    EXPECT_EQ(LinhasTag(QStringLiteral("_Vazia")), 0);
    EXPECT_EQ(LinhasTag(QStringLiteral("_Mantida")), 1);
    EXPECT_EQ(LinhasTag(longa), 1);
    EXPECT_EQ(LinhasTag(QStringLiteral("Certidão")), 1);
}

// A clerk who keeps a stored tag that lost its parameters keeps its rows;
// a refused insert undoes the whole confirmation.
TEST_P(RegrasParametro, ConfirmacaoDeTagsNumaTransacao)
{
    Associar(QStringLiteral("_Velha"), QStringLiteral("DIASCERT"));
    {
        TEdicaoTags edicao(QStringLiteral("KOLT"));
        edicao.Carregar();
        ASSERT_TRUE(edicao.Remover(QStringLiteral("_Velha"), QStringLiteral("DIASCERT")));
        // A tag named here keeps its stored rows, although its parameter was removed from the
        // list.
        edicao.Confirmar({QStringLiteral("_Velha")});
        EXPECT_EQ(LinhasTag(QStringLiteral("_Velha")), 1);
    }
    // A new editor reads the stored state again, so nothing pending from the first half takes
    // part.
    TEdicaoTags edicao(QStringLiteral("KOLT"));
    edicao.Carregar();
    ASSERT_EQ(edicao.NovaTag(QStringLiteral("Nova")), TEdicaoTags::TNovaTag::Criada);
    // FORMACOR goes in before DIASCERT, so one insert can succeed before the other is refused;
    // that is what makes the undoing visible.
    ASSERT_EQ(edicao.Adicionar(QStringLiteral("_Nova"), QStringLiteral("FORMACOR")), TEdicaoTags::TInclusao::Incluido);
    ASSERT_EQ(edicao.Adicionar(QStringLiteral("_Nova"), QStringLiteral("DIASCERT")), TEdicaoTags::TInclusao::Incluido);
    // Someone else tags DIASCERT meanwhile: the second insert meets the key.
    Associar(QStringLiteral("_Nova"), QStringLiteral("DIASCERT"));
    EXPECT_THROW(edicao.Confirmar(), EBancoDados);
    // The count asks for FORMACOR alone because the DIASCERT row added from outside rightly
    // remains; LinhasTag would count it as well.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PARAMETROS_TAG where TAG = '_Nova' "
                                           "and PARAMETRO = 'FORMACOR'")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, RegrasParametro, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
