/*
 * Checks text helpers: picking fields, cleaning and padding text, masks, e-mail plausibility, SQL
 * fragments, splitting, tags and Brazilian number formats, along with the message boxes shown for
 * errors and failed conditions. Most tests call a function and compare the whole result, blanks
 * and line breaks included, so a change in spacing counts as a change in behaviour. The box tests
 * run on a fixture that installs a recording IDialogos before the test and removes it afterwards;
 * the code under test then calls the recorder, and the test reads what was stored.
 */
#include <gtest/gtest.h>

#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"

#include <stdexcept>

namespace {

// Accented literals are decoded here explicitly as UTF-8, so that one accented letter becomes one
// QChar and positions and reversals count characters, not bytes.
QString funcoesTexto_utf8(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Test fixtures live outside the anonymous namespace: the TEST_F classes
// derive from them, also in a unity batch.

// Records every message box instead of showing it.
class FuncoesTextoDialogosGravados : public IDialogos
{
public:
    struct TMensagem {
        QString titulo;
        QString texto;
        TIcone icone;
    };
    // Kept in call order, so a test can check both how many boxes appeared and what each one said.
    QList<TMensagem> mensagens;

    void Mensagem(const QString &titulo, const QString &texto, TIcone icone) override
    {
        mensagens.append({titulo, texto, icone});
    }
    // Questions are answered at once and leave no record: no for Pergunta and EntrarTexto, -1 for
    // Escolher. Only calls to Mensagem show up in mensagens.
    bool Pergunta(const QString &, const QString &) override { return false; }
    bool EntrarTexto(const QString &, const QString &, QString &) override { return false; }
    int Escolher(const QString &, const QString &, const QStringList &) override { return -1; }
};

// GoogleTest builds a new fixture for each test, so the list of messages starts empty. TearDown
// withdraws the recorder before the fixture is destroyed, and dialogos with it, so the installed
// pointer does not outlive the object.
class FuncoesTextoDialogos : public ::testing::Test
{
protected:
    void SetUp() override { InstalarDialogos(&dialogos); }
    void TearDown() override { InstalarDialogos(nullptr); }

    FuncoesTextoDialogosGravados dialogos;
};

// ---- Field picking

TEST(FuncoesTextoPegarTexto, Campos)
{
    // The separador and remover columns are passed on as they stand; remover picks the side to
    // trim by letter: E left, D right, A both. Tabs are trimmed like blanks, and another letter
    // leaves the field as it is.
    struct Caso {
        const char *nome;
        QString texto;
        int elemento;
        QChar separador;
        QChar remover;
        QString esperado;
    };
    const QChar autom = SeparadorAutomatico;
    // The zero character is appended as a QChar because a string built from a plain C literal
    // would end at it.
    const QString comZero = QStringLiteral("a;b") + QChar(0) + QStringLiteral("c");
    // Fields count from 0, and an index outside the text gives an empty string, as an empty field
    // does. With the automatic separator a zero character anywhere in the text takes precedence,
    // so in comZero the semicolon is ordinary text and field 0 is "a;b".
    const Caso casos[] = {
        {"first field", "A;B;C", 0, autom, u' ', "A"},
        {"last field", "A;B;C", 2, autom, u' ', "C"},
        {"beyond the last", "A;B;C", 3, autom, u' ', ""},
        {"negative", "A;B;C", -1, autom, u' ', ""},
        {"empty field counts", "A;;C", 2, autom, u' ', "C"},
        {"empty text", "", 0, autom, u' ', ""},
        {"own separator", "x|y", 1, u'|', u' ', "y"},
        {"#0 wins over ; when chosen", comZero, 0, autom, u' ', "a;b"},
        {"#0 text, second field", comZero, 1, autom, u' ', "c"},
        {"E trims the left", "a; \tb \t;c", 1, autom, u'E', "b \t"},
        {"D trims the right", "a; \tb \t;c", 1, autom, u'D', " \tb"},
        {"A trims both", "a; \tb \t;c", 1, autom, u'A', "b"},
        {"other letters trim nothing", "a; b ;c", 1, autom, u'X', " b "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(PegarTexto(c.texto, c.elemento, c.separador, c.remover), c.esperado);
    }
}

TEST(FuncoesTextoPegarTexto, Contagem)
{
    // The count is the number of separators plus one, so empty text has one field and a trailing
    // separator opens an empty one. The automatic choice follows the same precedence as
    // PegarTexto: with a zero character present the semicolon does not divide.
    EXPECT_EQ(PegarTextoCount(QString()), 1);
    EXPECT_EQ(PegarTextoCount(QStringLiteral("a;b;")), 3);
    EXPECT_EQ(PegarTextoCount(QStringLiteral("a;b") + QChar(0) + QStringLiteral("c")), 2);
    EXPECT_EQ(PegarTextoCount(QStringLiteral("a|b;c"), u'|'), 2);
}

// ---- Variants and conditions

TEST(FuncoesTextoDynamicCase, UltimaCondicaoIgualVence)
{
    // Value 2 matches the second and third conditions and takes "c", the result of the later one.
    const QVariantList condicoes{1, 2, 2};
    EXPECT_EQ(DynamicCase(2, condicoes, {"a", "b", "c"}, false), QVariant("c"));
    EXPECT_EQ(DynamicCase(1, condicoes, {"a", "b", "c"}, false), QVariant("a"));

    const QVariant semResultado = DynamicCase(9, condicoes, {"a", "b", "c"}, false);
    EXPECT_FALSE(semResultado.isValid());

    // The last argument says that the result list has one more entry than the conditions, used
    // when nothing matches. Without it a miss returns an invalid QVariant, which a caller can tell
    // from a real result with isValid().
    EXPECT_EQ(DynamicCase(9, condicoes, {"a", "b", "c", "padrao"}, true), QVariant("padrao"));
    EXPECT_EQ(DynamicCase(1, condicoes, {"a", "b", "c", "padrao"}, true), QVariant("a"));
}

TEST_F(FuncoesTextoDialogos, ValidarCondicoesMostraAsVerdadeiras)
{
    // A condition that is true is a fault to report, and the function returns true only when there
    // is none. Messages pair with conditions by position, and those of the true ones are joined
    // with line feeds in a single warning box.
    const bool valido = ValidarCondicoes({true, false, true},
                                         {QStringLiteral("Informe o nome"),
                                          QStringLiteral("Informe o CPF"),
                                          QStringLiteral("Informe a data")},
                                         QStringLiteral("Cadastro"));
    EXPECT_FALSE(valido);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Cadastro"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Informe o nome\nInforme a data"));
    EXPECT_EQ(dialogos.mensagens[0].icone, IDialogos::TIcone::Aviso);
}

TEST_F(FuncoesTextoDialogos, ValidarCondicoesSemNenhumaVerdadeira)
{
    EXPECT_TRUE(ValidarCondicoes({false, false}, {QStringLiteral("a"), QStringLiteral("b")},
                                 QStringLiteral("Cadastro")));
    // With nothing to report no box may appear, not even an empty one.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// ---- Error display

TEST_F(FuncoesTextoDialogos, TraduzirErroTraduzMensagemDaGrade)
{
    EErroConversao erro(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
    TraduzirErro(erro);

    const QString traduzida =
        funcoesTexto_utf8("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações");
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, funcoesTexto_utf8("Erro não Esperado"));
    // The frame around the message is part of the expectation: the class name in brackets, a blank
    // after the closing one, and carriage returns instead of line feeds.
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Classe [ EErroConversao ] \r\rMensagem:\r\r") + traduzida);
    EXPECT_EQ(dialogos.mensagens[0].icone, IDialogos::TIcone::Erro);
}

TEST_F(FuncoesTextoDialogos, TraduzirErroDeOutraClasse)
{
    // A message with no translation is shown as it came, and an exception from the standard
    // library is named with its namespace.
    std::runtime_error erro("disco cheio");
    TraduzirErro(erro);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Classe [ std::runtime_error ] \r\rMensagem:\r\rdisco cheio"));
}

// ---- Cleaning and shaping text

TEST(FuncoesTextoLimpeza, DigitosLetrasECaracteresValidos)
{
    // Digitos keeps nothing but digits, and the ordinal sign is not one. SomenteLetras, despite
    // its name, only takes the digits out: comma, blanks and "º" remain.
    EXPECT_EQ(Digitos(funcoesTexto_utf8("CPF 123.456-7ª")), QStringLiteral("1234567"));
    EXPECT_EQ(SomenteLetras(funcoesTexto_utf8("Rua 7, nº 12")), funcoesTexto_utf8("Rua , nº "));
    // Accented letters lose the accent; blank and hyphen are each replaced by the given text. That
    // text may be empty, which deletes the character, or longer than one character, and it is not
    // filtered itself.
    EXPECT_EQ(SomenteCaracteresValidos(funcoesTexto_utf8("São João-1"), QStringLiteral("_")),
              QStringLiteral("Sao_Joao_1"));
    EXPECT_EQ(SomenteCaracteresValidos(funcoesTexto_utf8("a b"), QString()), QStringLiteral("ab"));
    EXPECT_EQ(SomenteCaracteresValidos(funcoesTexto_utf8("a.b"), QStringLiteral("--")),
              QStringLiteral("a--b"));
}

TEST(FuncoesTextoAcentos, NoAccentsANSITabelaCompleta)
{
    const QString acentuadas = funcoesTexto_utf8("áéíóúâêîôûàèìòùäëïöüãõçñÁÉÍÓÚÂÊÎÔÛÀÈÌÒÙÄËÏÖÜÃÕÇÑ");
    EXPECT_EQ(NoAccentsANSI(acentuadas),
              QStringLiteral("aeiouaeiouaeiouaeiouaocnAEIOUAEIOUAEIOUAEIOUAOCN"));
    // These characters have no entry in the table and must come back unchanged, including the
    // accented y.
    const QString intocadas = funcoesTexto_utf8("ªºýÿÝ€ 1a;");
    EXPECT_EQ(NoAccentsANSI(intocadas), intocadas);
}

TEST(FuncoesTextoAcentos, TiraAcentoMaiusculasSoAscii)
{
    // Only ASCII letters are raised, so the accents must go first: "ação" becomes "acao" and then
    // "ACAO". In the other order ç and ã would stay small and give "AcaO". The ý keeps both its
    // accent and its case.
    EXPECT_EQ(tiraAcento(funcoesTexto_utf8("ação ý"), true), funcoesTexto_utf8("ACAO ý"));
    EXPECT_EQ(tiraAcento(funcoesTexto_utf8("Ação"), false), QStringLiteral("Acao"));
}

TEST(FuncoesTextoAcentos, NoAccentsOEMTrocaOs46BytesPorBranco)
{
    const QByteArray acentuados = QByteArray::fromHex(
        "A082A1A2A383888C9396858A959784898B94C6E487A4B5D6E0E9B6D2D7E2EAB7D4DEE3EB8ED8999AC7E580A5AABA");
    // fromHex skips characters that are not hexadecimal, so a typing slip would quietly shorten
    // the list; the size check catches that before the loop uses it.
    ASSERT_EQ(acentuados.size(), 46);

    // Every byte value is tried, so the test also proves that a byte outside the list is returned
    // unchanged, zero included.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const QByteArray entrada(1, char(byte));
        const QByteArray esperado = acentuados.contains(char(byte)) ? QByteArray(" ") : entrada;
        EXPECT_EQ(NoAccentsOEM(entrada), esperado);
    }
}

TEST(FuncoesTextoForma, EspacosInversaoERepeticao)
{
    // A run of blanks shrinks to one, at the start too, but blanks at the end vanish completely.
    EXPECT_EQ(DelEspacoExcedente(QStringLiteral("  Rua   das  Flores   ")),
              QStringLiteral(" Rua das Flores"));
    EXPECT_EQ(InverterString(funcoesTexto_utf8("ação")), funcoesTexto_utf8("oãça"));
    EXPECT_EQ(ReplicarString(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(ReplicarString(QStringLiteral("ab"), 0), QString());
}

TEST(FuncoesTextoForma, Preenchimento)
{
    struct Caso {
        const char *nome;
        QString resultado;
        QString esperado;
    };
    // PadR and PadL force the exact length and cut at the right when the text is longer, whichever
    // side is filled. PadL therefore can lose the text itself: "5" filled with "xy" to 4 gives
    // "xyxy". PadLConcat only adds, so its result may exceed the length asked for.
    const Caso casos[] = {
        {"PadR pads", PadR("12", "*", 5), "12***"},
        {"PadR cuts a longer text", PadR("123456", "*", 4), "1234"},
        {"PadR with a long filler cuts it", PadR("ab", "xy", 5), "abxyx"},
        {"PadL pads", PadL("12", "0", 5), "00012"},
        {"PadL cuts a longer text at the right", PadL("123456", "0", 4), "1234"},
        {"PadL keeps the first characters of the padded text", PadL("5", "xy", 4), "xyxy"},
        {"PadLConcat pads", PadLConcat("12", u'0', 5), "00012"},
        {"PadLConcat never cuts", PadLConcat("123456", u'0', 4), "123456"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.resultado, c.esperado);
    }
}

TEST(FuncoesTextoForma, SubstStrBuscaDeNovoDoInicio)
{
    // One pass would turn four blanks into two; searching again from the start brings them down to
    // one. In the same way "aaab" goes through "aab" and "ab" to "b". An empty search text leaves
    // the input alone.
    EXPECT_EQ(SubstStr(QStringLiteral("a    b  c"), QStringLiteral("  "), QStringLiteral(" ")),
              QStringLiteral("a b c"));
    // A replacement that forms a new occurrence is replaced as well.
    EXPECT_EQ(SubstStr(QStringLiteral("aaab"), QStringLiteral("ab"), QStringLiteral("b")),
              QStringLiteral("b"));
    EXPECT_EQ(SubstStr(QStringLiteral("abc"), QString(), QStringLiteral("x")),
              QStringLiteral("abc"));
}

TEST(FuncoesTextoForma, CountSubstring)
{
    // The counts are those of taking an occurrence out and searching again. In "aabb" removing the
    // inner "ab" leaves another "ab", so the answer is 2, while "aaa" without "aa" leaves a single
    // "a" and gives 1.
    EXPECT_EQ(CountSubstring(QStringLiteral("aabb"), QStringLiteral("ab")), 2);
    EXPECT_EQ(CountSubstring(QStringLiteral("abab"), QStringLiteral("ab")), 2);
    EXPECT_EQ(CountSubstring(QStringLiteral("aaa"), QStringLiteral("aa")), 1);
    EXPECT_EQ(CountSubstring(QStringLiteral("abc"), QStringLiteral("x")), 0);
    EXPECT_EQ(CountSubstring(QStringLiteral("abc"), QString()), 0);
}

TEST(FuncoesTextoPalavraInteira, Palavras)
{
    struct Caso {
        const char *nome;
        const char *frase;
        const char *palavra;
        bool caseSensitive;
        bool achou;
        int posicao;
    };
    // A match must be bounded on both sides by an edge of the text or by a separator such as a
    // blank, tab, dot, comma or bracket. In "VALORES,VALOR" the first hit runs on into "ES", so
    // the search goes on to index 8. Ignoring case covers accented letters too.
    const Caso casos[] = {
        {"first word", "CODIGO = 1", "CODIGO", true, true, 0},
        {"part of a longer word", "CODIGOS = 1", "CODIGO", true, false, -7},
        {"after a bracket", "SUM(VALOR)", "VALOR", true, true, 4},
        {"after a dot", "T.VALOR,X", "VALOR", true, true, 2},
        {"after a tab", "A\tVALOR", "VALOR", true, true, 2},
        {"the whole word, not an earlier part", "VALORES,VALOR", "VALOR", true, true, 8},
        {"case differs", "where valor = 1", "VALOR", true, false, -7},
        {"case ignored", "where valor = 1", "VALOR", false, true, 6},
        {"case ignored with accents", "situação = 1", "SITUAÇÃO", false, true, 0},
        {"empty text", "", "VALOR", true, false, -7},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The value -7 is no possible index, so finding it unchanged proves that posicao is
        // written only on success.
        int posicao = -7;
        EXPECT_EQ(PalavraInteira(funcoesTexto_utf8(c.frase), funcoesTexto_utf8(c.palavra), c.caseSensitive, posicao),
                  c.achou);
        EXPECT_EQ(posicao, c.posicao);
    }
}

// ---- Masks and plausibility

TEST(FuncoesTextoMascaras, FormatStr)
{
    // Each 9 in the mask takes the next character of the text, and other mask characters are
    // inserted as they are. Places left over are filled with blanks, so "12" gives "12-  ", and
    // text beyond the mask is dropped.
    EXPECT_EQ(FormatStr(QStringLiteral("507"), QStringLiteral("9.99")), QStringLiteral("5.07"));
    EXPECT_EQ(FormatStr(QStringLiteral("12345678901"), QStringLiteral("999.999.999-99")),
              QStringLiteral("123.456.789-01"));
    EXPECT_EQ(FormatStr(QStringLiteral("12"), QStringLiteral("99-99")), QStringLiteral("12-  "));
    EXPECT_EQ(FormatStr(QStringLiteral("123456"), QStringLiteral("99-99")), QStringLiteral("12-34"));
}

TEST(FuncoesTextoMascaras, ValidarMascara)
{
    struct Caso {
        const char *nome;
        const char *mascara;
        const char *texto;
        bool valido;
    };
    // A text shorter than the mask is judged as if filled with blanks. "1 /3" therefore passes
    // "00/00", where 0 allows a blank, and "b" passes "aa"; 9 and A insist on a character. Only
    // the length of the mask is examined, so "12xyz" passes "99".
    const Caso casos[] = {
        {"9 refuses a letter", "99/99", "1a/34", false},
        {"9 accepts digits", "99/99", "12/34", true},
        {"9 refuses a blank", "99/99", "1 /34", false},
        {"0 accepts blanks and pads a short text", "00/00", "1 /3", true},
        {"literal must be equal", "99/99", "12-34", false},
        {"A accepts letters and digits", "AA", "b7", true},
        {"A refuses a blank", "AA", "b ", false},
        {"A refuses an accented letter", "AA", "bé", false},
        {"a accepts a blank", "aa", "b", true},
        {"a refuses a sign", "aa", "b-", false},
        {"beyond the mask is not examined", "99", "12xyz", true},
        {"empty mask accepts anything", "", "qualquer", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ValidarMascara(funcoesTexto_utf8(c.mascara), funcoesTexto_utf8(c.texto)), c.valido);
    }
}

TEST(FuncoesTextoMascaras, ValidarEmail)
{
    struct Caso {
        const char *nome;
        QString email;
        bool valido;
    };
    // The address is split at the first @, and what follows may hold one more but not two. The
    // domain needs a dot after its first character with at least two characters behind it, and the
    // dot must lie within the first 80 characters. The last two rows mark the length limit: 247 +
    // 8 characters is 255 and passes, 248 + 8 does not.
    const Caso casos[] = {
        {"plain", "fulano@prefeitura.gov.br", true},
        {"two @ when the rest holds", "a@b@c.com", true},
        {"three @", "a@b@c@d.com", false},
        {"no @", "fulano.prefeitura.br", false},
        {"nothing before the @", "@prefeitura.br", false},
        {"domain begins with a dot", "a@.prefeitura.br", false},
        {"domain without a dot", "a@prefeitura", false},
        {"one character after the dot", "a@prefeitura.b", false},
        {"two characters after the dot", "a@p.br", true},
        {"dot beyond the 80 examined characters",
         QStringLiteral("a@") + QString(80, u'x') + QStringLiteral(".br"), false},
        {"255 characters", QString(247, u'a') + QStringLiteral("@pref.br"), true},
        {"256 characters", QString(248, u'a') + QStringLiteral("@pref.br"), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ValidarEmail(c.email), c.valido);
    }
}

TEST(FuncoesTextoArquivos, ExtractFileNameWOExt)
{
    // Both slash and backslash end the directory part, whatever the platform. Only the last dot of
    // the name itself starts the extension, so a dot in a directory does not count, and a name
    // that begins with its only dot leaves nothing.
    EXPECT_EQ(ExtractFileNameWOExt(QStringLiteral("/dados/remessa.2024.txt")),
              QStringLiteral("remessa.2024"));
    EXPECT_EQ(ExtractFileNameWOExt(QStringLiteral("C:\\Kolt\\Relatorio.pdf")),
              QStringLiteral("Relatorio"));
    EXPECT_EQ(ExtractFileNameWOExt(QStringLiteral("/dados.d/LEIAME")), QStringLiteral("LEIAME"));
    EXPECT_EQ(ExtractFileNameWOExt(QStringLiteral("/home/.config")), QString());
}

// ---- SQL fragments

TEST(FuncoesTextoSQL, LikeStrDobraApostrofos)
{
    // A single apostrophe would close the SQL literal early, so it is doubled. The flag drops the
    // leading %, which limits the match to the beginning of the column.
    EXPECT_EQ(LikeStr(QStringLiteral("d'agua"), false), QStringLiteral("'%d''agua%'"));
    EXPECT_EQ(LikeStr(QStringLiteral("d'agua"), true), QStringLiteral("'d''agua%'"));
}

TEST(FuncoesTextoSQL, MontaPesquisa)
{
    const QStringList campos{QStringLiteral("F1"), QStringLiteral("F2")};
    EXPECT_EQ(MontaPesquisa(QStringLiteral("x"), campos),
              QStringLiteral("( (F1 like '%x%') OR  (F2 like '%x%'))"));
    // With nothing to search for, the condition is one that is true for every row, so it can stand
    // in a WHERE clause. A search text with no fields gives an empty string instead, and the
    // caller has to allow for that.
    EXPECT_EQ(MontaPesquisa(QString(), campos), QStringLiteral("0=0"));
    EXPECT_EQ(MontaPesquisa(QString(), {}), QStringLiteral("0=0"));
    EXPECT_EQ(MontaPesquisa(QStringLiteral("x"), {}), QString());
}

TEST(FuncoesTextoSQL, AgruparListaComORPoucosValores)
{
    const QString campo = QStringLiteral("ID");
    EXPECT_EQ(AgruparListaComOR({}, campo), QString());
    // Values go into the SQL as they are given, so text values must arrive already quoted. A
    // single value becomes an equality in brackets, several become an IN list.
    EXPECT_EQ(AgruparListaComOR({QStringLiteral("7")}, campo), QStringLiteral("(ID = 7)"));
    EXPECT_EQ(AgruparListaComOR({QStringLiteral("'A'"), QStringLiteral("'B'")}, campo),
              QStringLiteral("ID IN ('A','B')"));
}

TEST(FuncoesTextoSQL, AgruparListaComORNoMaximo100PorGrupo)
{
    struct Caso {
        const char *nome;
        int valores;
        QList<int> tamanhosDosGrupos;
    };
    // The sizes on both sides of the limit: 101 values must open a second group with one value,
    // and 100 must not leave an empty group behind.
    const Caso casos[] = {
        {"exactly 100", 100, {100}},
        {"101", 101, {100, 1}},
        {"250", 250, {100, 100, 50}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList lista;
        for (int i = 0; i < c.valores; ++i)
            lista.append(QString::number(i));

        const QString sql = AgruparListaComOR(lista, QStringLiteral("ID"));
        // Splitting consumes the closing bracket of each group except the last, which is why only
        // the last one is shortened below.
        const QStringList grupos = sql.split(QStringLiteral(") OR \r\n "));
        // This must stop the test on a mismatch, because the loop indexes tamanhosDosGrupos by
        // group.
        ASSERT_EQ(grupos.size(), c.tamanhosDosGrupos.size());

        int proximo = 0;
        for (int g = 0; g < grupos.size(); ++g) {
            QString grupo = grupos[g];
            ASSERT_TRUE(grupo.startsWith(QStringLiteral("ID IN ("))) << grupo.toStdString();
            // Seven is the length of "ID IN (", checked on the line above.
            grupo.remove(0, 7);
            if (g == grupos.size() - 1)
                grupo.chop(1); // the closing ")"
            const QStringList valores = grupo.split(u',');
            ASSERT_EQ(valores.size(), c.tamanhosDosGrupos[g]);
            // The list holds 0, 1, 2 and so on, so for 250 values the groups must begin with 0,
            // 100 and 200. A value lost or repeated at a boundary would shift the next start.
            EXPECT_EQ(valores.first(), QString::number(proximo));
            proximo += valores.size();
        }
    }
}

TEST(FuncoesTextoSQL, CommaTextNomesEValores)
{
    // Only the first equals sign divides, so "B=2=3" has the name B and the value "2=3". An entry
    // without one adds no text to either list, and both results end with the separator.
    const QStringList lista{QStringLiteral("A=1"), QStringLiteral("B=2=3"), QStringLiteral("C")};
    EXPECT_EQ(CommaTextNames(lista, QStringLiteral(",")), QStringLiteral("A,B,"));
    EXPECT_EQ(CommaTextValues(lista, QStringLiteral(", ")), QStringLiteral("1, 2=3, "));
}

// ---- Splitting and markup

TEST(FuncoesTextoDivisao, Tokenizer)
{
    struct Caso {
        const char *nome;
        const char *texto;
        QStringList esperado;
    };
    // Quotes protect separators and line breaks and stay in the piece. Inside one kind of quote
    // the other is ordinary text, so the apostrophe in "it's,ok" opens nothing. Empty pieces are
    // dropped, unlike in TSepStrings below.
    const Caso casos[] = {
        {"empty pieces skipped", ",a,,b,", {"a", "b"}},
        {"line breaks split", "a,b\r\nc\nd", {"a", "b", "c", "d"}},
        {"single quotes keep the separator", "x='a,b',y", {"x='a,b'", "y"}},
        {"double quotes keep line breaks", "\"a\nb\",c", {"\"a\nb\"", "c"}},
        {"other quote inside quotes", "\"it's,ok\",c", {"\"it's,ok\"", "c"}},
        {"unclosed quote runs to the end", "a,'b,c", {"a", "'b,c"}},
        {"empty text", "", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Tokenizer(funcoesTexto_utf8(c.texto), u','), c.esperado);
    }
}

TEST(FuncoesTextoDivisao, TSepStringsGuardaPedacosVazios)
{
    TSepStrings lista(QStringLiteral(";"));
    // Pieces are appended to those of earlier calls, and an empty piece is kept, also after a
    // trailing separator.
    lista.AddOneSingleString(QStringLiteral("a;;b"));
    lista.AddOneSingleString(QStringLiteral("c;"));
    EXPECT_EQ(lista.Lista(), QStringList({"a", "", "b", "c", ""}));

    lista.SetSeparator(QStringLiteral("||"));
    EXPECT_EQ(lista.separator(), QStringLiteral("||"));
    // Lista() gives access to the object's own list, so clearing it here empties lista itself. The
    // separator "||" counts only as a whole, and the single bar in "y|z" stays.
    lista.Lista().clear();
    lista.AddOneSingleString(QStringLiteral("x||y|z"));
    EXPECT_EQ(lista.Lista(), QStringList({"x", "y|z"}));
}

TEST(FuncoesTextoTags, FindTag)
{
    // The first matching tag wins, and the name is case-sensitive. An empty result can mean an
    // absent tag, a missing end or empty content; the return value alone does not tell them apart.
    const QString xml = QStringLiteral("<a>1</a><a>2</a>");
    EXPECT_EQ(FindTag(xml, QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(FindTag(xml, QStringLiteral("A")), QString());
    EXPECT_EQ(FindTag(QStringLiteral("<a>sem fim"), QStringLiteral("a")), QString());
    EXPECT_EQ(FindTag(QStringLiteral("<b><a></a></b>"), QStringLiteral("a")), QString());
    EXPECT_EQ(FindTag(QStringLiteral("[n]42[/n]"), QStringLiteral("n"), QStringLiteral("["),
                      QStringLiteral("]")),
              QStringLiteral("42"));
    // The last argument replaces the whole closing mark, so the end need not repeat the tag's
    // name.
    EXPECT_EQ(FindTag(QStringLiteral("<ok>sim<fim>"), QStringLiteral("ok"), QStringLiteral("<"),
                      QStringLiteral(">"), QStringLiteral("/"), QStringLiteral("<fim>")),
              QStringLiteral("sim"));
}

TEST(FuncoesTextoTags, FindTagExContinuaAposCadaTag)
{
    const QString xml = QStringLiteral("<a>1</a><a>2</a>");
    int offset = 0;
    EXPECT_EQ(FindTagEx(offset, xml, QStringLiteral("a")), QStringLiteral("1"));
    // The offset is both input and output: it is left on the last character of the closing tag,
    // and the next call searches on from there to find the second tag.
    EXPECT_EQ(offset, 7); // the ">" of the first "</a>"
    EXPECT_EQ(FindTagEx(offset, xml, QStringLiteral("a")), QStringLiteral("2"));
    EXPECT_EQ(offset, 15);
    EXPECT_EQ(FindTagEx(offset, xml, QStringLiteral("a")), QString());
    // A search that finds nothing sets the offset back to 0, so a loop has to stop here; calling
    // again would return the first tag once more.
    EXPECT_EQ(offset, 0);
}

TEST(FuncoesTextoTags, FindTagExSemFechamento)
{
    // As if the content were empty: "<a>" then "</a>" would end at index 6.
    int offset = 0;
    EXPECT_EQ(FindTagEx(offset, QStringLiteral("<a>123"), QStringLiteral("a")), QString());
    // The offset moves on although the result is empty. An empty result therefore does not end a
    // loop by itself; an offset of 0 does.
    EXPECT_EQ(offset, 6);
}

// Money reads as the clerk writes it, whatever the machine's own locale.
TEST(FuncoesTextoDinheiro, DuasCasasNaFormaBrasileira)
{
    // Whole amounts also get their two decimals, and TextoDinheiro puts "R$" and an ordinary blank
    // in front.
    EXPECT_EQ(ValorEmTexto(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(ValorEmTexto(1000000), QStringLiteral("1.000.000,00"));
    EXPECT_EQ(TextoDinheiro(918.2), QStringLiteral("R$ 918,20"));
}


TEST(FuncoesTextoNumeros, NaFormaBrasileira)
{
    // The second argument fixes the number of decimals: missing ones are filled with zeros and
    // surplus ones rounded, so 1234.5678 to three places reads 1.234,568.
    EXPECT_EQ(NumeroEmTexto(2.5, 2), QStringLiteral("2,50"));
    EXPECT_EQ(NumeroEmTexto(1234.5678, 3), QStringLiteral("1.234,568"));
}
