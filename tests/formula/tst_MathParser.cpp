/*
 * Checks the formula parser from the text of a formula to its value: tables pair a formula with
 * the description of the value or of the exception it must end in, and other tests compare
 * compiled code byte by byte. A test prepares a parser with variables, functions or data sets,
 * then either evaluates text in one step or compiles first and runs the kept code later. The
 * second way matters where variables or records change between compiling and evaluating. The one
 * piece of state shared by the file is the list of recorded call arguments, which its test clears
 * before use.
 */
#include "AuxiliarFormula.h"

#include "ConjuntoDados.h"
#include "MathParser.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

namespace {

// Takes ints because a byte such as 0xF0 or 0x84 does not fit a signed char and would be refused
// as a narrowing inside braces; the cast happens here instead. Character literals such as 'x'
// widen to int and may be mixed in.
QByteArray Bytes(std::initializer_list<int> valores)
{
    QByteArray bytes;
    for (const int v : valores)
        bytes += char(v);
    return bytes;
}

// The code of the double 1.0, as the byte code keeps it.
const QByteArray CodigoUm = Bytes({0x02, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});

struct TCaso {
    const char *texto;
    const char *esperado;
};

// The rows run in order on the caller's parser, so variables set before the table are seen by its
// formulas. A failed row does not stop the following ones, since EXPECT_EQ records the failure and
// goes on.
void VerificarCasos(TMathParser &parser, std::initializer_list<TCaso> casos)
{
    for (const TCaso &c : casos) {
        // Puts the formula in the failure message; without it a mismatch would show two results
        // and not the row they came from.
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(AvaliarTexto(parser, QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado));
    }
}

// Records the arguments of its calls.
QStringList ArgumentosRecebidos;
// Returns the number of arguments as an integer, so a formula's value tells how many arrived while
// the list tells what they were. A call without arguments still adds an entry, an empty string,
// because the join runs after the loop.
void RegistrarArgumentos(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    QStringList descricao;
    // Alto() is the last index, not the count, hence the inclusive bound.
    for (int i = 0; i <= argumentos.Alto(); ++i)
        descricao.append(DescreverValor(argumentos[i]));
    ArgumentosRecebidos.append(descricao.join(QLatin1Char(',')));
    resultado = TValor::Inteiro(argumentos.Quantidade());
}

} // namespace

TEST(MathParser, CodigoCompiladoDeVariavelMaisUmEDoIF)
{
    TMathParser parser;
    parser.SetVar(QStringLiteral("A"), TValor::Numero(5));

    // Operands come before their operator: three bytes for the variable, nine for the constant and
    // two for the operator, which make the 14 bytes checked below.
    const QByteArray somaEsperada = Bytes({0x84, 0x00, 0x00}) + CodigoUm + Bytes({0x7F, 0x00});
    EXPECT_EQ(parser.Compile(QStringLiteral("A+1")), somaEsperada);
    EXPECT_EQ(parser.CompiledStr(), somaEsperada);
    EXPECT_EQ(somaEsperada.size(), 14);

    const QByteArray condicao = Bytes({0x84, 0x00, 0x00}) + CodigoUm + Bytes({0x7F, 0x07});
    // Each part of the IF is preceded by its size, low byte first. 0x0E, 0x00 is 14, the size of
    // the condition (3 + 9 + 2), and 0x03, 0x00 is 3, the size of a one-letter text with its two
    // leading bytes. A change in the code of an operand therefore changes these sizes as well.
    const QByteArray seEsperado = Bytes({0x85, 0x00, 0x0E, 0x00}) + condicao
                                  + Bytes({0x03, 0x00, 0x01, 0x01, 'x'}) + Bytes({0x03, 0x00, 0x01, 0x01, 'y'});
    EXPECT_EQ(parser.Compile(QStringLiteral("IF(A>1;'x';'y')")), seEsperado);

    // Blanks and case outside quoted texts do not matter; inside they do.
    EXPECT_EQ(parser.Compile(QStringLiteral("if ( a>1 ; 'Sim' ; 'Não' )")),
              parser.Compile(QStringLiteral("IF(A>1;'Sim';'Não')")));
    // The quoted text is kept as code page bytes: "ã" is one byte.
    EXPECT_TRUE(parser.Compile(QStringLiteral("'Não'")) == Bytes({0x01, 0x03, 'N', 0xE3, 'o'}));

    // A name no variable holds is bound by name; an argument left empty is
    // the global NULL.
    EXPECT_EQ(parser.Compile(QStringLiteral("B")), Bytes({0x82, 0x01, 'B'}));
    EXPECT_EQ(parser.Compile(QStringLiteral("MAX(;A)")).left(3), Bytes({0x83, 0x00, 0x00}));
    // This text compiles to no code at all, and running empty code gives null instead of throwing.
    EXPECT_TRUE(parser.Compile(QStringLiteral(":rótulo")).isEmpty());
    EXPECT_EQ(DescreverValor(parser.ExecComp(QByteArray())), QStringLiteral("Nulo"));
}

// Operators of one level group from the left, powers included: 2^3^2 is (2^3)^2 = 64, not 2^9 =
// 512. TRUE counts as -1 in arithmetic, so TRUE+1 is 0. Between numbers & and | work on bits: 6&3
// is 110 & 011 = 2, and 5|2.4 takes 2.4 as 2, giving 101 | 010 = 7. An integer result needs
// integer operands, and a plain literal is a Numero, which is why the rows use LENGTH to obtain
// integers.
TEST(MathParser, OperadoresPrecedenciaEValores)
{
    // A named local, so that it lives to the end of the test; a temporary would be destroyed at
    // the end of its own statement.
    TLocalidadeBrasil brasil;
    TMathParser parser;
    // Zero on purpose: in IF(X<>0;10/X;0) the division would end in EErroCalculo, so the row's
    // result of 0 shows that the branch not chosen is not evaluated.
    parser.SetVar(QStringLiteral("X"), TValor::Numero(0));
    // Texts compare by their code page bytes: '€' is 0x80 and sorts below 'ÿ', 0xFF, though its
    // Unicode number is higher. Null passes through a sum but compares as a value below 5 and
    // equal to itself; with & and | it gives way when the other side settles the answer, as in
    // NULL&FALSE. Hexadecimal literals wrap to 32 signed bits, so $FFFFFFFF is -1, and a ninth
    // digit is left over as a missing operator. A quoted text without its closing quote loses its
    // last character.
    VerificarCasos(parser, {
        {"2+3*4", "Numero:14"},
        {"(2+3)*4", "Numero:20"},
        {"2^3^2", "Numero:64"},
        {"10-4-3", "Numero:3"},
        {"8/2/2", "Numero:2"},
        {"-3*2", "Numero:-6"},
        {"2*-3", "Numero:-6"},
        {"5--1", "Numero:6"},
        {"'abc'+'def'", "Texto:abcdef"},
        {"'10'+5", "Numero:15"},
        {"'x'+5", "EErroConversao"},
        {"'10'=10", "Booleano:true"},
        {"'a'='A'", "Booleano:false"},
        {"'é'>'z'", "Booleano:true"},
        {"'€'<'ÿ'", "Booleano:true"},
        {"NULL+1", "Nulo"},
        {"NULL=NULL", "Booleano:true"},
        {"NULL<5", "Booleano:true"},
        {"NULL>=NULL", "Booleano:true"},
        {"NULL<>0", "Booleano:true"},
        {"NULL=0", "Booleano:false"},
        {"NULL&FALSE", "Booleano:false"},
        {"NULL&TRUE", "Nulo"},
        {"NULL|TRUE", "Booleano:true"},
        {"NULL^2", "EErroConversao"},
        {"TRUE&FALSE", "Booleano:false"},
        {"TRUE|FALSE", "Booleano:true"},
        {"TRUE+1", "Numero:0"},
        {"TRUE+LENGTH('a')", "Inteiro:0"},
        {"6&3", "Inteiro:2"},
        {"5|2.4", "Inteiro:7"},
        {"LENGTH('abc')*LENGTH('ab')", "Inteiro:6"},
        {"LENGTH('abc')*2", "Numero:6"},
        {"LENGTH('ab')/4", "Numero:0.5"},
        {"CTOD('28/02/2021')+1", "Data:01/03/2021"},
        {"CTOD('10/03/2021')-CTOD('28/02/2021')", "Numero:10"},
        {"CTOD('10/03/2021')-'01/03/2021'", "Numero:9"},
        {"CTOD('10/03/2021')>'01/03/2021'", "Booleano:true"},
        {"IF(X<>0;10/X;0)", "Numero:0"},
        {"IF(NULL;1;2)", "EErroConversao"},
        {"IF('true';1;2)", "Numero:1"},
        {"10/0", "EErroCalculo"},
        {"0/0", "EErroCalculo"},
        {"$FF", "Numero:255"},
        {"$FFFFFFFF", "Numero:-1"},
        {"$123456789", "EParserError:Operador esperado"},
        {"1;2", "Numero:1"},
        {"1.5", "Numero:1.5"},
        {"1,5", "Numero:1.5"},
        {".5", "Numero:0.5"},
        {"5.", "Numero:5"},
        {"1E3", "Numero:1000"},
        {"2.E2", "Numero:200"},
        {"1.2.3", "EParserError:Operador esperado"},
        {"2A", "EParserError:Operador esperado"},
        {"(1+2", "EParserError:Numero incorreto de parenteses"},
        {"1+2)", "EParserError:Numero incorreto de parenteses"},
        {"'it''s'", "Texto:it's"},
        {"''''", "Texto:'"},
        {"'abc", "Texto:ab"},
        {"-A", "EParserError:Variavel não existe []"},
        {"(1+2])", "EParserError:Esperado \")\""},
        {"IF(1,2)", "EParserError:Esperado \";\""},
        {"IF(1;2;3;4)", "EParserError:Esperado \")\""},
        {"1+", "EParserError:Variavel não existe []"},
    });
    // Here the kind of exception is checked and its message left free, unlike the table's rows.
    EXPECT_TRUE(AvaliarTexto(parser, QStringLiteral(")1+2(")).startsWith(QLatin1String("EParserError:")));
    EXPECT_TRUE(AvaliarTexto(parser, QString()).startsWith(QLatin1String("EParserError:")));
}

// Since & ranks with the comparisons, A = 1 & B = 2 is read from the left as ((A = 1) & B) = 2.
// With A = 1 and B = 2 that is -1 & 2 = 2, and 2 = 2 is true. Giving & a lower level would change
// the meaning of formulas written without parentheses.
TEST(MathParser, ELogicoTemONivelDasComparacoes)
{
    TMathParser parser;
    parser.SetVar(QStringLiteral("A"), TValor::Numero(1));
    parser.SetVar(QStringLiteral("B"), TValor::Numero(2));
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("A = 1 & B = 2")), QStringLiteral("Booleano:true"));
    // The first pair of values gives true under either reading; this one tells them apart. A = 1
    // is false, 0 & 0 is 0, and 0 = 0 is true, whereas the parenthesised form joins false with
    // true and gives false.
    parser.SetVar(QStringLiteral("A"), TValor::Numero(5));
    parser.SetVar(QStringLiteral("B"), TValor::Numero(0));
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("A = 1 & B = 0")), QStringLiteral("Booleano:true"));
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("(A = 1) & (B = 0)")), QStringLiteral("Booleano:false"));
    // Subtracting from zero negates a variable; a minus directly before a name is a parser error,
    // as the operators' table shows.
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("0-A")), QStringLiteral("Numero:-5"));
}

// A left operand waits on the stack while the parenthesis to its right is evaluated, so nesting,
// not the length of the formula, uses up the room.
TEST(MathParser, PilhaDeCemValores)
{
    TMathParser parser;
    // n nested sums hold the bottom null, n ones and the innermost one.
    auto aninhado = [](int n) { return QStringLiteral("1+(").repeated(n) + QStringLiteral("1") + QStringLiteral(")").repeated(n); };
    // 98 levels need 98 + 2 = 100 values, exactly the limit, and sum to 99. One more level needs
    // 101 and ends in EErroFaixa instead of writing past the stack.
    EXPECT_EQ(AvaliarTexto(parser, aninhado(98)), QStringLiteral("Numero:99"));
    EXPECT_EQ(AvaliarTexto(parser, aninhado(99)), QStringLiteral("EErroFaixa"));
    // The stack starts empty again at the next evaluation.
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("1+1")), QStringLiteral("Numero:2"));
}

// Follows one parser through the three binding modes. The steps depend on each other: later
// formulas use the Y and Z created earlier, and slot numbers depend on the order in which
// variables are set and deleted.
TEST(MathParser, VariaveisSlotsEModosDeLigacao)
{
    TMathParser parser;
    parser.SetVar(QStringLiteral("x"), TValor::Numero(1));
    // Compiled while X exists, so the code holds the variable's slot and not its name. The
    // variable was set as "x": names ignore case.
    const QByteArray codigo = parser.Compile(QStringLiteral("X*10"));
    EXPECT_EQ(DescreverValor(parser.ExecComp(codigo)), QStringLiteral("Numero:10"));
    // Deleting X frees its slot; the next new variable takes it, and code
    // compiled while X existed now reads Y.
    parser.SetVar(QStringLiteral("X"), TValor());
    // Setting an empty value is how a variable is deleted, and reading a name that is gone gives
    // an empty value, not an exception.
    EXPECT_TRUE(parser.GetVar(QStringLiteral("X")).EhVazio());
    parser.SetVar(QStringLiteral("Y"), TValor::Numero(2));
    EXPECT_EQ(parser.SlotVariavel(QStringLiteral("y")), 0);
    EXPECT_EQ(DescreverValor(parser.ExecComp(codigo)), QStringLiteral("Numero:20"));

    // vcSome: an unknown name compiles and is looked up when evaluated.
    const QByteArray porNome = parser.Compile(QStringLiteral("Z+1"));
    // The same bytes fail now and succeed once Z exists, with no new compilation: 4 + 1 = 5.
    EXPECT_THROW(parser.ExecComp(porNome), EParserError);
    parser.SetVar(QStringLiteral("Z"), 4);
    EXPECT_EQ(DescreverValor(parser.ExecComp(porNome)), QStringLiteral("Numero:5"));

    // vcAlways: the unknown name is a compile error naming it.
    parser.SetVarCompile(vcAlways);
    // A try block instead of EXPECT_THROW, because the number and the message are checked too.
    // FAIL leaves the test if nothing is thrown.
    try {
        parser.Compile(QStringLiteral("W+1"));
        FAIL() << "compilou um nome desconhecido";
    } catch (const EParserError &e) {
        EXPECT_EQ(e.Numero(), 0);
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Variavel não existe [W]"));
    }
    // A failed compilation keeps nothing and the parser goes on.
    EXPECT_EQ(parser.CompiledStr(), porNome);
    // Y and Z both exist by now, so they compile even under vcAlways: 2 + 4 = 6.
    EXPECT_EQ(DescreverValor(parser.Exec(QStringLiteral("Y+Z"))), QStringLiteral("Numero:6"));

    // vcNever: even known variables are looked up by name.
    parser.SetVarCompile(vcNever);
    EXPECT_EQ(parser.Compile(QStringLiteral("Y")), Bytes({0x82, 0x01, 'Y'}));

    // TRUE is not one of the variables that are cleared, so it still evaluates afterwards.
    parser.ClearVars();
    EXPECT_TRUE(parser.NomesVariaveis().isEmpty());
    EXPECT_EQ(DescreverValor(parser.Exec(QStringLiteral("TRUE"))), QStringLiteral("Booleano:true"));
}

// A loop that sets the same few variables by name finds each among the
// names it met last, wherever the names' texts lie in memory (here 128
// bytes apart, as a build may happen to place them).
TEST(MathParser, SetVarPorNomeLembraOsNomesOndeQuerQueEstejam)
{
    // Static, so that the characters outlive the strings below, which point into this memory
    // instead of copying it. Text i starts at character 64 * i, and the longest name has five
    // characters, so they do not overlap.
    static char16_t area[3 * 64] = {};   // 64 characters: 128 bytes
    const char16_t *nomes[] = {u"MESES", u"IMP", u"TAX"};
    QString textos[3];
    for (int i = 0; i < 3; ++i) {
        std::char_traits<char16_t>::copy(area + 64 * i, nomes[i], std::char_traits<char16_t>::length(nomes[i]));
        textos[i] = QString::fromRawData(reinterpret_cast<const QChar *>(area + 64 * i),
                                         qsizetype(std::char_traits<char16_t>::length(nomes[i])));
    }
    TMathParser parser;
    // This first round creates the variables and makes their names known; the counter is read
    // after it, so these searches do not count.
    for (const QString &texto : textos)
        parser.SetVar(texto, TValor::Numero(0));
    const qint64 buscas = parser.BuscasDeNomes();
    for (int vez = 1; vez <= 100; ++vez) {
        // In the last round the values are 1000, 1001 and 1002, whose sum is the 3003 expected
        // below. The 300 assignments must leave the search counter where it was.
        for (int i = 0; i < 3; ++i)
            parser.SetVar(textos[i], TValor::Numero(vez * 10 + i));
    }
    EXPECT_EQ(parser.BuscasDeNomes(), buscas);
    EXPECT_EQ(DescreverValor(parser.Exec(QStringLiteral("MESES+IMP+TAX"))), QStringLiteral("Numero:3003"));
}

// Indexes start at zero and a semicolon goes one level deeper: V[1;1] takes the inner vector and
// then its second element, "b". An index past the end is a range error, while indexing into a
// number, as V[0;0] does, is a conversion error.
TEST(MathParser, VetoresPorIndice)
{
    TMathParser parser;
    parser.SetVar(QStringLiteral("V"), TValor::Vetor({TValor::Numero(1), TValor::Vetor({TValor::Texto(QStringLiteral("a")), TValor::Texto(QStringLiteral("b"))})}));
    VerificarCasos(parser, {
        {"V[0]", "Numero:1"},
        {"V[1;1]", "Texto:b"},
        {"V[2]", "EErroFaixa"},
        {"V[0;0]", "EErroConversao"},
        {"V[0", "EParserError:Esperado \"]\""},
    });
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("ARRAY(1;'x';NULL)")), QStringLiteral("Vetor:[Numero:1,Texto:x,Nulo]"));
}

TEST(MathParser, ChamadasComArgumentosOmitidos)
{
    TMathParser parser;
    // Registered in lower case and called as F, then removed as F: function names ignore case too.
    parser.RegisterUserFunction(QStringLiteral("f"), RegistrarArgumentos);
    ArgumentosRecebidos.clear();
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("F(1;;3)")), QStringLiteral("Inteiro:3"));
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("F()")), QStringLiteral("Inteiro:0"));
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("F(1;)")), QStringLiteral("EParserError:Variavel não existe []"));
    // Two entries for three formulas: F(1;) fails before the function is called. An argument left
    // empty in the middle arrives as null, but one left empty after the last semicolon is a parser
    // error.
    EXPECT_EQ(ArgumentosRecebidos, QStringList({QStringLiteral("Numero:1,Nulo,Numero:3"), QString()}));
    // A name followed by "(" that is no function.
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("G(1)")), QStringLiteral("EParserError:Operador esperado"));
    parser.UnregisterUserFunction(QStringLiteral("F"));
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("F(1)")), QStringLiteral("EParserError:Operador esperado"));

    // A name is refused when it is empty, starts with a digit or has a letter outside plain ASCII;
    // the message repeats it as given.
    for (const QString &ilegal : {QString(), QStringLiteral("1F"), QStringLiteral("Ç")}) {
        try {
            parser.RegisterUserFunction(ilegal, RegistrarArgumentos);
            FAIL() << "aceitou o nome " << ilegal.toStdString();
        } catch (const EParserError &e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Nome Illegal [%1]").arg(ilegal));
        }
    }
    // The registration for the whole class, called without a parser object, applies the same rule
    // to names.
    EXPECT_THROW(TMathParser::RegisterClassFunction(QStringLiteral("9X"), RegistrarArgumentos), EParserError);
}

TEST(MathParser, CamposDeDatasetsRegistrados)
{
    // Declared before the parser, which is given its address, and so destroyed after it.
    TConjuntoDados dados;
    TCampo campo;
    campo.Nome = QStringLiteral("D000");
    campo.Tipo = QMetaType::Int;
    dados.AdicionarCampo(campo);
    campo.Nome = QStringLiteral("D010");
    campo.Tipo = QMetaType::Double;
    dados.AdicionarCampo(campo);
    // The fields are declared before the data is created and the records added after it.
    dados.CriarDados();
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("D000"), 7);
    dados.DefinirValor(QStringLiteral("D010"), 100.5);
    dados.Gravar();
    // D010 is left unset in this second record, which supplies the null read further down.
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("D000"), 8);
    dados.Gravar();

    TMathParser parser;
    parser.RegisterUserDataSet(QStringLiteral("DA"), &dados);
    const QByteArray codigo = parser.Compile(QStringLiteral("da->d010*2"));
    // Compares the field reference alone; the code of the multiplication follows it.
    EXPECT_EQ(codigo.left(4), Bytes({0x86, 0x00, 0x01, 0x00}));
    dados.Primeiro();
    EXPECT_EQ(DescreverValor(parser.ExecComp(codigo)), QStringLiteral("Numero:201"));
    // The field is read at each evaluation: the next record, whose D010 is null.
    dados.Proximo();
    EXPECT_EQ(DescreverValor(parser.ExecComp(codigo)), QStringLiteral("Nulo"));
    // Fields of the first data set may be named alone; variables hide them.
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("D000")), QStringLiteral("Inteiro:8"));
    parser.SetVar(QStringLiteral("D000"), TValor::Texto(QStringLiteral("variável")));
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("D000")), QStringLiteral("Texto:variável"));

    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("DA->XYZ")), QStringLiteral("EParserError:Campo não encontrado [XYZ]"));
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("XX->D000")), QStringLiteral("EParserError:Dataset não existe [XX]"));
    // The name is checked even when the pointer is null, so a bad name throws instead of passing
    // as a removal.
    EXPECT_THROW(parser.RegisterUserDataSet(QStringLiteral("1A"), nullptr), EParserError);
    EXPECT_THROW(parser.RegisterUserDataSet(QString(), &dados), EParserError);
    // A null pointer under a valid name removes the data set, after which its fields can no longer
    // be reached through it.
    parser.RegisterUserDataSet(QStringLiteral("DA"), nullptr);
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("DA->D000")), QStringLiteral("EParserError:Dataset não existe [DA]"));
}
