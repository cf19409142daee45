/*
 * Tests the building of bank-slip and collection barcodes, their typed lines and their check
 * digits against fixed expected values. Tables of cases drive most tests, and a trace names the
 * case that failed. Two conversions tie the results together: VoltaLinha turns a barcode into its
 * line, and VoltaBarra turns the line back into the barcode. Input that cannot fill its fields
 * exactly must raise EErroConversao for bad characters or EErroFaixa for bad lengths and ranges.
 * The last test repeats the round trip over many dates and amounts.
 */
#include "Bancos.h"
#include "CodigoBarras.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <functional>

// The codes below were worked out by hand from the banks' and the
// collection network's rules, by a computation separate from this code.

namespace {

// Shared due date, 287 days before 21/02/2025, whose factor is 9999. Its own factor is therefore
// 9712, the digits seen after the check digit in the bank codes below.
const QDate codbar_Dia(2024, 5, 10);

std::string codbar_Texto(const QString &texto)
{
    return texto.toStdString();
}

} // namespace

TEST(CodigoBarras, FatorDeVencimentoRecomecaEm1000Apos9999)
{
    struct Caso {
        QDate vencimento;
        const char *fator;
    };
    // The factor counts days from 07/10/1997 and has four digits. After 9999 it returns to 1000,
    // not 0000, so one turn lasts 9000 days: 10/03/2025 is 16 days after the restart and gives
    // 1016.
    const Caso casos[] = {
        {QDate(1997, 10, 7), "0000"},  {QDate(2000, 7, 3), "1000"}, {QDate(2018, 11, 4), "7698"},
        {QDate(2025, 2, 21), "9999"},  {QDate(2025, 2, 22), "1000"}, {QDate(2025, 3, 10), "1016"},
        // The second turn ends 9000 days later.
        {QDate(2025, 2, 22).addDays(8999), "9999"}, {QDate(2025, 2, 22).addDays(9000), "1000"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(codbar_Texto(c.vencimento.toString(Qt::ISODate)));
        EXPECT_EQ(FatorVencimento(c.vencimento), QLatin1String(c.fator));
    }
    // The day before the base date would need a negative factor, and a null date has none, so both
    // are refused.
    EXPECT_THROW(FatorVencimento(QDate(1997, 10, 6)), EErroFaixa);
    EXPECT_THROW(FatorVencimento(QDate()), EErroFaixa);
}

// Every bank's barcode and line; the line turns back into the same barcode.
TEST(CodigoBarras, BarrasELinhasDosBancos)
{
    struct Caso {
        const char *nome;
        // Kept as calls, not results, so that each code is built inside the loop, where the trace
        // already names the case.
        std::function<QString()> barra;
        std::function<QString()> linha;
        const char *codigo;
        const char *linhaEsperada;
    };
    // A barcode has 44 digits: bank 3, currency 1, general digit 1, factor 4, amount in cents 10
    // and the bank's free field 25. In the first case these are 104, 9, 6, 1000, 0000010000 and
    // 1123456900000000000000001. The line splits the free field into 5, 10 and 10 digits, each
    // part closed by a modulo 10 digit, and puts the general digit, factor and amount last.
    const Caso casos[] = {
        {"104", [] { return Barra104(QString(), QStringLiteral("123456"), 100.00, QDate(2000, 7, 3), 1); },
         [] { return Linha104(QString(), QStringLiteral("123456"), 100.00, QDate(2000, 7, 3), 1); },
         "10496100000000100001123456900000000000000001", "10491.12343 56900.000003 00000.000018 6 10000000010000"},
        // The factor started again: 22/02/2025 prints as 03/07/2000 did.
        {"104 recomeço", [] { return Barra104(QString(), QStringLiteral("123456"), 100.00, QDate(2025, 2, 22), 1); },
         [] { return Linha104(QString(), QStringLiteral("123456"), 100.00, QDate(2025, 2, 22), 1); },
         "10496100000000100001123456900000000000000001", "10491.12343 56900.000003 00000.000018 6 10000000010000"},
        {"104 após o recomeço",
         [] { return Barra104(QStringLiteral("0001"), QStringLiteral("123456"), 1234.56, QDate(2025, 3, 10), 42); },
         [] { return Linha104(QStringLiteral("0001"), QStringLiteral("123456"), 1234.56, QDate(2025, 3, 10), 42); },
         "10498101600001234561123456900000000000000042", "10491.12343 56900.000003 00000.000422 8 10160000123456"},
        // 2,675 is 268 cents, the amount the layout prints.
        {"001", [] { return Barra001(QStringLiteral("123456"), 2.675, codbar_Dia, QStringLiteral("12345678901234567")); },
         [] { return Linha001(QStringLiteral("123456"), 2.675, codbar_Dia, QStringLiteral("12345678901234567")); },
         "00196971200000002681234561234567890123456721", "00191.23454 61234.567891 01234.567210 6 97120000000268"},
        // The first remainder of the double digit is 1: D1 goes from 4 to 5.
        {"033", [] { return Barra033(QStringLiteral("12345678901"), 10.0, codbar_Dia, 10); },
         [] { return Linha033(QStringLiteral("12345678901"), 10.0, codbar_Dia, 10); },
         "03398971200000010001234567890100000100003358", "03391.23457 67890.100000 01000.033587 8 97120000001000"},
        {"033 carteira", [] { return Barra033Carteira(QStringLiteral("1234567"), 55.5, codbar_Dia, 987, 101); },
         [] { return Linha033Carteira(QStringLiteral("1234567"), 55.5, codbar_Dia, 987, 101); },
         "03399971200000055509123456700000000098730101", nullptr},
        {"104 SIGCB",
         [] { return Barra104_SIGCB(QString(), QStringLiteral("123456"), 250.0, codbar_Dia, 123456789); },
         [] { return Linha104_SIGCB(QString(), QStringLiteral("123456"), 250.0, codbar_Dia, 123456789); },
         "10493971200000250001234560000200041234567895", "10491.23456 60000.200042 12345.678952 3 97120000025000"},
        {"237",
         [] { return Barra237(QStringLiteral("1234"), QStringLiteral("09"), QStringLiteral("0012345"), 99.99, codbar_Dia, 42); },
         [] { return Linha237(QStringLiteral("1234"), QStringLiteral("09"), QStringLiteral("0012345"), 99.99, codbar_Dia, 42); },
         "23797971200000099991234090000000004200123450", "23791.23405 90000.000001 42001.234501 7 97120000009999"},
        {"341",
         [] { return Barra341(QStringLiteral("0057"), QStringLiteral("12345"), QStringLiteral("7"), 150.0, codbar_Dia, 12345678, QStringLiteral("109")); },
         [] { return Linha341(QStringLiteral("0057"), QStringLiteral("12345"), QStringLiteral("7"), 150.0, codbar_Dia, 12345678, QStringLiteral("109")); },
         "34191971200000150001091234567800057123457000", "34191.09123 34567.800056 71234.570001 1 97120000015000"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString barra = c.barra();
        EXPECT_EQ(barra, QLatin1String(c.codigo));
        const QString linha = c.linha();
        // A case with a null line has no hand-computed value; its line is still compared with the
        // one derived from the barcode.
        if (c.linhaEsperada) {
            EXPECT_EQ(linha, QLatin1String(c.linhaEsperada));
        }
        // Two independent paths must agree: the bank's own line function and the conversion of its
        // barcode. The way back then shows that the line lost no digit.
        EXPECT_EQ(linha, VoltaLinha(barra));
        EXPECT_EQ(VoltaBarra(linha), barra);
    }
}

TEST(CodigoBarras, DigitosVerificadoresNasBordas)
{
    struct Caso {
        const char *nome;
        QString obtido;
        const char *esperado;
    };
    // An all-zero code gives remainder 0. Replacing the last digit with 6, which has weight 2,
    // gives 12, and 12 mod 11 is 1.
    const QString zeros43(43, u'0');
    // Remainders here come from weighted sums. For Digito11_001 a lone digit has weight 2, so "1"
    // leaves 2 and gives 11 - 2 = 9, while "5" leaves 10 and gives 1. In modulo 10, two-digit
    // products have their digits added: "261533" sums to 16, and 4 more reach 20. For bank 237,
    // remainder 1 prints P and remainder 0 prints 0.
    const Caso casos[] = {
        // The general digit is never 0: remainders 0 and 1 give 1.
        {"geral resto 0", Modulo11_2_9(zeros43), "1"},
        {"geral resto 1", Modulo11_2_9(zeros43.left(42) + u'6'), "1"},
        {"001 resto 0", Digito11_001(QStringLiteral("0")), "1"},
        {"001 resto 1", Digito11_001(QStringLiteral("6")), "1"},
        {"001 resto 2", Digito11_001(QStringLiteral("1")), "9"},
        {"001 resto 10", Digito11_001(QStringLiteral("5")), "1"},
        {"módulo 10", Digito10_001(QStringLiteral("261533")), "4"},
        {"módulo 10 múltiplo de 10", DigitB10(QStringLiteral("0")), "0"},
        {"237 resto 1", Numero237(QStringLiteral("09"), 2), "09/00000000002-P"},
        {"237 resto 0", Numero237(QStringLiteral("09"), 7), "09/00000000007-0"},
        {"033 sem agência", Numero033(QString(), 123), "000000000123 6"},
        {"033 com agência", Numero033(QStringLiteral("123"), 4567), "123 0004567 2"},
        {"104", Numero104(1), "900000000000000001-4"},
        {"104 SIGCB", Numero104_SIGCB(123456789), "24000000123456789-0"},
        {"001 número", Numero001(QStringLiteral("1234567"), 89), "123456700000000890"},
        // 126 weighs the portfolio and number alone, 109 also the account.
        {"341 carteira 109", Numero341(QStringLiteral("0057"), QStringLiteral("12345"), 12345678, QStringLiteral("109")),
         "109/12345678-0"},
        {"341 carteira 126", Numero341(QStringLiteral("0057"), QStringLiteral("12345"), 12345678, QStringLiteral("126")),
         "126/12345678-5"},
        // First remainder 1: the first digit moves on before the second.
        {"033 dígito duplo", Calc_D2(QStringLiteral("12345678901000001000033"), QStringLiteral("4")), "58"},
    };
    // The digits were already computed when the table was built, so this loop only compares them.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.obtido, QLatin1String(c.esperado));
    }
}

// Covers the four value identifiers and checks that the barcode, the line built from the fields
// and the line built from the barcode agree.
TEST(CodigoBarras, CodigoDeArrecadacao)
{
    const QDate vencimento(2024, 12, 31);
    struct Caso {
        const char *identificador;
        const char *codigo;
        const char *linha;
    };
    // 6 and 7 by modulo 10; 8 and 9 by modulo 11, the general digit as the
    // four block digits.
    const Caso casos[] = {
        {"6", "81620000001234500422024123100000000123456789", "81620000001 5 23450042202 2 41231000000 2 00123456789 7"},
        {"7", "81700000001234500422024123100000000123456789", "81700000001 5 23450042202 2 41231000000 2 00123456789 7"},
        {"8", "81870000001234500422024123100000000123456789", "81870000001 5 23450042202 5 41231000000 8 00123456789 7"},
        {"9", "81950000001234500422024123100000000123456789", "81950000001 0 23450042202 5 41231000000 8 00123456789 7"},
        {"817", "81700000001234500422024123100000000123456789", "81700000001 5 23450042202 2 41231000000 2 00123456789 7"},
    };
    // After 816 and the general digit 2, the first code holds 00000012345 cents, client 0042, date
    // 20241231 and the number padded to 17 digits. In block 81950000001 the modulo 11 sum is 100,
    // which leaves 1 and prints 0, whereas the general digit of a bank code would be 1.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.identificador);
        // Both "7" and "817" are accepted and must give the same code.
        const QString identificador = QLatin1String(c.identificador);
        EXPECT_EQ(BarraFebraban(42, vencimento, 123.45, 123456789, identificador), QLatin1String(c.codigo));
        EXPECT_EQ(LinhaFebraban(42, vencimento, 123.45, QStringLiteral("123456789"), identificador),
                  QLatin1String(c.linha));
        // LinhaDigitavel receives the barcode alone, so it has to choose between modulo 10 and
        // modulo 11 from the digits themselves.
        EXPECT_EQ(LinhaDigitavel(QLatin1String(c.codigo)), QLatin1String(c.linha));
    }
    // Ident 815 is built as 816, and multiplier 0 multiplies by 100.
    const QString montado = MontarCodBarras(QStringLiteral("815"), 0, 123.45, QStringLiteral("42"), vencimento,
                                            QStringLiteral("12"), 654321, 3, 12345678, QStringLiteral("5"));
    // The date appears here as 311224, not in the eight-digit form used above. Client "42" is
    // padded to 0042, so the second call, with every value written out in full, must give the same
    // code.
    EXPECT_EQ(montado, QStringLiteral("81630000001234500423112242654321031234567851"));
    EXPECT_EQ(MontarCodBarras(QStringLiteral("816"), 100, 123.45, QStringLiteral("0042"), vencimento,
                              QStringLiteral("12"), 654321, 3, 12345678, QStringLiteral("5")),
              montado);
}

// What would not give a whole code is refused with a message, never
// printed malformed.
TEST(CodigoBarras, RecusaOQueNaoDariaUmCodigoInteiro)
{
    // Each call is deferred so that its exception is raised inside the try block below and not
    // while the table is being built.
    struct Caso {
        const char *nome;
        std::function<QString()> chamada;
        bool conversao;   // EErroConversao, else EErroFaixa
    };
    const QString cedente = QStringLiteral("123456");
    // Limits follow the field widths: 100 million is 10000000000 cents, 11 digits for a field of
    // 10, and one billion needs 12 where collection codes have 11. A negative amount is a range
    // error, but a negative number counts as a conversion error, like a letter. The text of 43
    // ones plus A has the right length, so only its character can be at fault.
    const Caso casos[] = {
        {"valor de 100 milhões", [&] { return Barra104(QString(), cedente, 100000000.00, codbar_Dia, 1); }, false},
        {"valor negativo", [&] { return Barra104(QString(), cedente, -0.01, codbar_Dia, 1); }, false},
        {"cedente curto", [&] { return Barra104(QString(), QStringLiteral("12345"), 1, codbar_Dia, 1); }, false},
        {"cedente com letra", [&] { return Barra104(QString(), QStringLiteral("12345X"), 1, codbar_Dia, 1); }, true},
        {"número negativo", [&] { return Barra104(QString(), cedente, 1, codbar_Dia, -5); }, true},
        {"antes de 07/10/1997", [&] { return Barra104(QString(), cedente, 1, QDate(1997, 1, 1), 1); }, false},
        {"arrecadação de 1 bilhão", [] { return BarraFebraban(42, codbar_Dia, 1e9, 1); }, false},
        {"arrecadação com número longo",
         [] { return BarraFebraban(42, codbar_Dia, 1, QStringLiteral("123456789012345678")); }, false},
        {"arrecadação com cliente de 5 dígitos", [] { return BarraFebraban(12345, codbar_Dia, 1, 1); }, false},
        {"tributo de um dígito",
         [] { return MontarCodBarras(QStringLiteral("816"), 100, 1, QStringLiteral("1"), codbar_Dia, QStringLiteral("1"), 1, 1, 1, QStringLiteral("1")); },
         false},
        {"linha de arrecadação curta", [] { return LinhaDigitavel(QString(43, u'1')); }, false},
        {"linha de arrecadação com letra", [] { return LinhaDigitavel(QString(43, u'1') + u'A'); }, true},
        {"linha bancária curta", [] { return VoltaBarra(QStringLiteral("10491.12343")); }, false},
        {"barra com letra", [] { return VoltaLinha(QString(43, u'1') + u'A'); }, true},
        {"agência 033 curta", [] { return Numero033(QStringLiteral("12"), 1); }, false},
        {"dígito de letras", [] { return Digito10_001(QStringLiteral("12A")); }, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            const QString codigo = c.chamada();
            // Reaching this line means a code was produced from bad input, so the test fails and
            // shows it.
            ADD_FAILURE() << "deu " << codbar_Texto(codigo);
        } catch (const EErroConversao &e) {
            // The flag must match the type caught: a refusal of the wrong kind fails too, as does
            // one with an empty message.
            EXPECT_TRUE(c.conversao) << codbar_Texto(e.Mensagem());
            EXPECT_FALSE(e.Mensagem().isEmpty());
        } catch (const EErroFaixa &e) {
            EXPECT_FALSE(c.conversao) << codbar_Texto(e.Mensagem());
            EXPECT_FALSE(e.Mensagem().isEmpty());
        }
    }
    // Up to the field's last cent is still a code.
    EXPECT_EQ(Barra104(QString(), cedente, 99999999.99, codbar_Dia, 1).mid(9, 10), QStringLiteral("9999999999"));
}

// Over codes of every bank, every factor turn and many values, the line
// goes back to the barcode it came from.
TEST(CodigoBarras, VoltaBarraDesfazVoltaLinha)
{
    for (int i = 0; i < 500; ++i) {
        // Steps of 37 days reach 18463 days after 03/07/2000. That is more than two turns of 9000,
        // so the factor restarts twice within the loop.
        const QDate vencimento = QDate(2000, 7, 3).addDays(i * 37);
        // Starts at zero, so a code with an empty amount is covered, and rises to 616050.43.
        const double valor = i * 1234.57;
        // The growing values keep their required width: the first stays at six digits, up to
        // 103493, and the one for bank 033 at eleven.
        const QString barras[] = {
            Barra104(QString(), QStringLiteral("%1").arg(100000 + i * 7), valor, vencimento, i * 101),
            Barra237(QStringLiteral("1234"), QStringLiteral("09"), QStringLiteral("0012345"), valor, vencimento, i),
            Barra033(QStringLiteral("%1").arg(10000000000LL + i * 13), valor, vencimento, i),
        };
        for (const QString &barra : barras) {
            SCOPED_TRACE(codbar_Texto(barra));
            EXPECT_EQ(VoltaBarra(VoltaLinha(barra)), barra);
        }
    }
}
