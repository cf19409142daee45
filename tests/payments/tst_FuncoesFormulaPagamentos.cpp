/*
 * Checks the payment formulas from both ends of their use: as text given to a formula parser, and
 * as bars on a printed page. RegistrarFuncoesPagamentos publishes the functions, ParserAddFunction
 * then hands one to a parser by its name, and the parser's answer is compared with a literal code
 * or with the C++ function called directly, so publishing has to come before a parser is filled.
 * The database suite runs once per test server for what needs stored data or the printing engine.
 * Its last test renders a page, measures runs of pixels and decodes them back into digits.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Bancos.h"
#include "CodigoBarras.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "F_Imprime_Rel_Gerado.h"
#include "JanelaModalTeste.h"
#include "FuncoesFormulaPagamentos.h"
#include "LayoutDocumento.h"
#include "MathParser.h"
#include "PaginasPreparadas.h"
#include "ParserRegFunc.h"
#include "RelatorioLayout.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <numeric>

namespace {

// The order is part of the test: PublicadasNaOrdem looks for each name after the place of the one
// before it. A new function goes in at its place of registration, not simply at the end. A
// function that is published but not listed here goes unnoticed.
const char *const funcpag_Nomes[] = {
    "UNIDADE_FISCAL", "UNIDADE_FISCAL_AC", "Pegar_Numero_Sequencia", "Pegar_Numero_Sequencia_Convenio",
    "LinhaDigitavel", "MontarCodBarras", "AnosAcordo",      "PEGARENDERECO",   "Digito11_001",  "Digito10_001",
    "Linha001",       "Barra001",        "Numero001",       "Linha033",        "Barra033",      "Numero033",
    "Linha104",       "Barra104",        "Numero104",       "Linha104_SIGCB",  "Barra104_SIGCB", "Numero104_SIGCB",
    "Linha237",       "Barra237",        "Numero237",       "Linha341",        "Barra341",      "Numero341",
    "BarraFebraban",  "LinhaFebraban",   "VOLTABARRA",      "VOLTALINHA",
};

// A parser holding every payment function, as the layouts' parsers do.
class FuncoesFormulaPagamentos : public testing::Test
{
protected:
    // Runs once, before the first SetUp: ParserAddFunction gets only a parser and a name, so the
    // function behind the name has to be published by then.
    static void SetUpTestSuite() { RegistrarFuncoesPagamentos(); }
    void SetUp() override
    {
        for (const char *nome : funcpag_Nomes)
            ParserAddFunction(FParser, QLatin1String(nome));
    }
    // Comparing as text keeps the leading zeros of a code and its 44 digits, more than a double
    // can hold exactly.
    QString Texto(const QString &formula) { return FParser.Exec(formula).ParaTexto(); }

    TMathParser FParser;
};

// The zone of the test process for a while: the formula's dates are
// calendar dates, whatever the workstation's zone.
class funcpag_Fuso
{
public:
    // qgetenv gives an empty array both for an unset TZ and for an empty one, so FTinha keeps the
    // difference. Both members are read in the initialiser list, before the body overwrites the
    // variable.
    explicit funcpag_Fuso(const char *fuso) : FAntes(qgetenv("TZ")), FTinha(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", fuso);
        // The C library works with the zone it last read; tzset makes it read TZ again, here and
        // after the restore.
        tzset();
    }
    // An unset variable has to be unset again, because an empty TZ is a setting of its own and the
    // tests that run later in this process would inherit it.
    ~funcpag_Fuso()
    {
        if (FTinha)
            qputenv("TZ", FAntes);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray FAntes;
    bool FTinha;
};

} // namespace

// Published once, in this order, and found by the names layouts use.
TEST_F(FuncoesFormulaPagamentos, PublicadasNaOrdem)
{
    // SetUpTestSuite has already published the functions, so this is a second call; the counts of
    // 1 below show that it adds no duplicates.
    RegistrarFuncoesPagamentos();
    const QStringList publicadas = NomesFuncoesRegistradas();
    // Starts at -1 so that the first search begins at position 0.
    qsizetype anterior = -1;
    for (const char *nome : funcpag_Nomes) {
        SCOPED_TRACE(nome);
        // The published list holds the names in upper case, whatever case the layouts write.
        const QString maiusculo = QString::fromLatin1(nome).toUpper();
        const qsizetype posicao = publicadas.indexOf(maiusculo, anterior + 1);
        // indexOf gives -1 for a name that is absent or stands only before the previous one, and
        // -1 is never greater than anterior. The assert ends the test there, since the next search
        // would start from a meaningless place.
        ASSERT_GT(posicao, anterior);
        // PEGARENDERECO is also the layouts' own, which the program
        // publishes before.
        if (maiusculo != QLatin1String("PEGARENDERECO")) {
            EXPECT_EQ(publicadas.count(maiusculo), 1);
        }
        anterior = posicao;
    }
}

TEST_F(FuncoesFormulaPagamentos, ArgumentosPorPosicao)
{
    struct Caso {
        const char *formula;
        QString esperado;
    };
    // The same day as '10/05/2024' in the formulas, which are read day first; the expected values
    // built by direct calls depend on the two agreeing.
    const QDate dia(2024, 5, 10);
    // In the first case 104 is the bank, 1000 the factor of 03/07/2000 and 0000010000 the value
    // 100 in cents. 10/03/2025 gives 1016, being 16 days after the factor restarted at 1000. The
    // value 2.675 becomes 268 cents although its double lies just below the half. The two Barra001
    // cases cut the same 25 last digits differently, 17 digits and type 21 against 15 digits and
    // 6721, so the bars are equal. In BarraFebraban a fifth argument '8' turns 816 into 818, while
    // '817' in LinhaFebraban gives the first three digits.
    const Caso casos[] = {
        {"Barra104('0001'; '123456'; 100; '03/07/2000'; 1)", QStringLiteral("10496100000000100001123456900000000000000001")},
        // A time of day changes nothing.
        {"Barra104('0001'; '123456'; 100; '03/07/2000 18:30'; 1)", QStringLiteral("10496100000000100001123456900000000000000001")},
        {"Linha104('0001'; '123456'; 1234.56; '10/03/2025'; 42)", QStringLiteral("10491.12343 56900.000003 00000.000422 8 10160000123456")},
        {"Numero104(1)", QStringLiteral("900000000000000001-4")},
        // Tipo "21" when only four arguments are given.
        {"Barra001('123456'; 2.675; '10/05/2024'; '12345678901234567')", QStringLiteral("00196971200000002681234561234567890123456721")},
        {"Barra001('123456'; 2.675; '10/05/2024'; '123456789012345'; '6721')", QStringLiteral("00196971200000002681234561234567890123456721")},
        // The portfolio layout only with a fifth argument that is not null.
        {"Barra033('12345678901'; 10; '10/05/2024'; 10; NULL)", Barra033(QStringLiteral("12345678901"), 10, dia, 10)},
        {"Barra033('1234567'; 55.5; '10/05/2024'; 987; 101)", Barra033Carteira(QStringLiteral("1234567"), 55.5, dia, 987, 101)},
        {"Linha033('1234567'; 55.5; '10/05/2024'; 987; 101)", Linha033Carteira(QStringLiteral("1234567"), 55.5, dia, 987, 101)},
        {"Numero033(''; 123)", QStringLiteral("000000000123 6")},
        {"Barra104_SIGCB(''; '123456'; 250; '10/05/2024'; 123456789; NULL)", Barra104_SIGCB(QString(), QStringLiteral("123456"), 250, dia, 123456789)},
        {"Barra104_SIGCB(''; '123456'; 250; '10/05/2024'; 123456789; '14')", Barra104_SIGCB(QString(), QStringLiteral("123456"), 250, dia, 123456789, QStringLiteral("14"))},
        {"Numero104_SIGCB(123456789)", QStringLiteral("24000000123456789-0")},
        {"Numero104_SIGCB(123456789; '14')", Numero104_SIGCB(123456789, QStringLiteral("14"))},
        {"Linha237('1234'; '09'; '0012345'; 99.99; '10/05/2024'; 42)", QStringLiteral("23791.23405 90000.000001 42001.234501 7 97120000009999")},
        {"Numero237('09'; 2)", QStringLiteral("09/00000000002-P")},
        {"Barra341('0057'; '12345'; '7'; 150; '10/05/2024'; 12345678; '109')", QStringLiteral("34191971200000150001091234567800057123457000")},
        {"Numero341('0057'; '12345'; 12345678; '126')", QStringLiteral("126/12345678-5")},
        // Numero as an integer or as a text gives the same 17 digits.
        {"BarraFebraban(42; '31/12/2024'; 123.45; 123456789)", QStringLiteral("81620000001234500422024123100000000123456789")},
        {"BarraFebraban(42; '31/12/2024'; 123.45; '123456789'; '8')", QStringLiteral("81870000001234500422024123100000000123456789")},
        {"LinhaFebraban(42; '31/12/2024'; 123.45; 123456789; '817')", QStringLiteral("81700000001 5 23450042202 2 41231000000 2 00123456789 7")},
        {"MontarCodBarras('815'; 0; 123.45; '42'; '31/12/2024'; '12'; 654321; 3; 12345678; '5')", QStringLiteral("81630000001234500423112242654321031234567851")},
        {"LinhaDigitavel('81620000001234500422024123100000000123456789')", QStringLiteral("81620000001 5 23450042202 2 41231000000 2 00123456789 7")},
        {"Digito11_001('6') + Digito10_001('261533')", QStringLiteral("14")},
        {"VOLTABARRA(VOLTALINHA('10496100000000100001123456900000000000000001'))", QStringLiteral("10496100000000100001123456900000000000000001")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Texto(QLatin1String(c.formula)), c.esperado);
    }
}

// 04/11/2018 had no midnight in São Paulo; the factor is the calendar's.
TEST_F(FuncoesFormulaPagamentos, DataSemMeiaNoiteNoFuso)
{
    // The object needs a name: an unnamed temporary would be destroyed at the end of this line and
    // put the old zone back before the formula runs.
    funcpag_Fuso fuso("America/Sao_Paulo");
    // The first five digits are bank, currency and check digit, so the factor is the four digits
    // from index 5. 04/11/2018 is 7698 days after 07/10/1997, the day the factor counts from; a
    // day lost to the zone would give 7697.
    EXPECT_EQ(Texto(QStringLiteral("Barra104('0001'; '123456'; 1; '04/11/2018'; 1)")).mid(5, 4), QStringLiteral("7698"));
}

TEST_F(FuncoesFormulaPagamentos, ErrosDaFormula)
{
    struct Caso {
        const char *formula;
        const char *trecho;
    };
    // 100000000 is 10000000000 in cents, eleven digits for a field of ten. An account of five
    // digits instead of six leaves the code at 43 digits, hence the 44 in the message. A missing
    // argument is reported by its position counted from 1.
    const Caso casos[] = {
        {"Barra104('0001'; '123456'; 100000000; '10/05/2024'; 1)", "não cabe"},
        {"Barra104('0001'; '123456'; -1; '10/05/2024'; 1)", "negativo"},
        {"Barra104('0001'; '12A456'; 1; '10/05/2024'; 1)", "dígitos"},
        {"Barra104('0001'; '12345'; 1; '10/05/2024'; 1)", "44"},
        {"Barra104('0001'; '123456'; 1; '10/05/2024')", "Argumento 5"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.formula);
        try {
            const QString codigo = Texto(QLatin1String(c.formula));
            // Reached only when the formula gave a code instead of an error; the code is shown to
            // help find out why.
            ADD_FAILURE() << "deu " << codigo.toStdString();
        } catch (const EKoltErro &e) {
            // Only a fragment is compared, so the rest of the wording may change. fromUtf8 is
            // needed because the fragments hold accented letters.
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.trecho))) << e.Mensagem().toStdString();
        }
    }
}

// A layout reaches every function of the lines and the bars: the digitable
// line of a barcode, the bars built from their parts, the check digits and
// the way back from a line to its bars.
TEST(FuncoesPagamentos, LayoutChamaAsFuncoesDeLinhasEDigitos)
{
    // This test has no fixture to publish the functions, so it does it itself and also passes when
    // run alone.
    RegistrarFuncoesPagamentos();
    TMathParser parser;
    TF_Imprime_Rel_Gerado::RegistrarFunc(parser);
    for (const char *nome : {"LinhaDigitavel", "MontarCodBarras", "Digito10_001", "Digito11_001", "VOLTABARRA",
                             "VOLTALINHA"})
        EXPECT_TRUE(parser.ExisteFuncao(QLatin1String(nome))) << nome;
    const QString barras = QStringLiteral("10496100000000100001123456900000000000000001");
    // The quotes around %1 make the 44 digits a text argument; as a number they would lose digits.
    // Going to the digitable line and back drops the line's own check digits and has to restore
    // the same bars.
    EXPECT_EQ(parser.Exec(QStringLiteral("VOLTABARRA(VOLTALINHA('%1'))").arg(barras)).ParaTexto(), barras);
}

// ---- On the database

class FuncoesPagamentosBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Repeated before each test of the suite, which is harmless because publishing twice
        // leaves one entry per name.
        RegistrarFuncoesPagamentos();
    }
};

TEST_P(FuncoesPagamentosBanco, AnosAcordoDistintosEmOrdem)
{
    TDadosTeste dados(AliasPadrao);
    // Gives debts that differ only in their year, so that the result can depend on nothing else.
    const auto divida = [&](const char *ano) {
        TDividaTeste d;
        d.Ano = QLatin1String(ano);
        return dados.Divida(d, 100);
    };
    const QDate dia(2024, 3, 1);
    // 2019 comes twice and after 2021, so the expected text shows both the sorting and the removal
    // of duplicates.
    const TAcordoTeste acordo = dados.Acordo({divida("2021"), divida("2019"), divida("2019")}, {100}, 0, 4, dia);
    const TAcordoTeste outro = dados.Acordo({divida("2020")}, {100}, 0, 4, dia);
    EXPECT_EQ(AnosAcordo(acordo.Carne), QStringLiteral("2019, 2021"));
    EXPECT_EQ(AnosAcordo(outro.Carne), QStringLiteral("2020"));
    // The sum lies above both carnês, so it names neither of them; a carnê without debts gives an
    // empty text and no error.
    EXPECT_EQ(AnosAcordo(outro.Carne + acordo.Carne + 1000), QString());

    TMathParser parser;
    ParserAddFunction(parser, QStringLiteral("AnosAcordo"));
    EXPECT_EQ(parser.Exec(QStringLiteral("AnosAcordo(%1)").arg(acordo.Carne)).ParaTexto(), QStringLiteral("2019, 2021"));
}

// The factor the database procedure gives is the barcode's, past the
// restart too.
TEST_P(FuncoesPagamentosBanco, FatorDoBancoIgualAoDoCodigo)
{
    // 21/02/2025 has the last factor, 9999, and 22/02/2025 starts again at 1000. The range 1000 to
    // 9999 lasts 9000 days, so the last date here lies just past a second full range.
    for (const QDate &dia : {QDate(2000, 7, 3), QDate(2018, 11, 4), QDate(2025, 2, 21), QDate(2025, 2, 22),
                             QDate(2025, 3, 10), QDate(2025, 2, 22).addDays(9000)}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        // The time of 13:45 is there so that a procedure counting fractions of a day, or rounding
        // them up, would give another factor.
        const QVariant fator = Banco().Valor(
            QStringLiteral("select FV from FATOR_VENC(cast('%1 13:45:00' as timestamp))").arg(dia.toString(Qt::ISODate)));
        // The procedure answers with a number and the code holds text, so the number is padded to
        // the four digits of the field.
        EXPECT_EQ(NumeroZero(fator.toInt(), 4), FatorVencimento(dia));
    }
}

namespace {

// The runs of dark and light pixels along one row of a picture, from the
// first dark pixel to the last.
QList<int> funcpag_Corridas(const QImage &imagem, int y)
{
    QList<int> corridas;
    bool escuro = false;
    for (int x = 0; x < imagem.width(); ++x) {
        // Smoothed edges come out grey; the middle of the scale gives each such pixel to the
        // nearer colour.
        const bool agora = qGray(imagem.pixel(x, y)) < 128;
        // The light margin before the first bar is not a run, so the list begins with a dark one.
        if (corridas.isEmpty() && !agora)
            continue;
        // A run opens at the first dark pixel and at each change of colour. Light, dark, dark,
        // light, dark, light gives 2, 1, 1, 1 here, and the last 1 is removed below.
        if (corridas.isEmpty() || agora != escuro) {
            corridas.append(0);
            escuro = agora;
        }
        ++corridas.last();
    }
    // A light run at the end is the right margin. Without it the list starts and ends with a bar,
    // so even indexes are bars and odd ones are spaces, which the decoder relies on.
    if (!corridas.isEmpty() && !escuro)
        corridas.removeLast();
    return corridas;
}

// The digits of interleaved 2 of 5 runs: start (4 narrow), pairs of digits
// (five bars for one, the five spaces between for the next), stop (wide,
// narrow, narrow).
QString funcpag_DigitosITF(const QList<int> &corridas, double limite)
{
    // The index is the digit; n is narrow and w is wide, with two wide elements in each pattern.
    static const char *const padroes[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                            "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    const auto digito = [&](const QString &padrao) {
        for (int d = 0; d < 10; ++d) {
            if (padrao == QLatin1String(padroes[d]))
                return QChar(u'0' + d);
        }
        // A pattern that matches no digit becomes a question mark, so a misread bar shows at its
        // own place in the compared text instead of shortening it.
        return QChar(u'?');
    };
    QString digitos;
    // Skips the 4 runs of the start and leaves out the 3 of the stop. A code of 44 digits has 22
    // pairs of 10 runs, 227 runs in all, and the last pair starts at index 214.
    for (qsizetype i = 4; i + 10 <= corridas.size() - 3; i += 10) {
        QString barras;
        QString espacos;
        for (int k = 0; k < 5; ++k) {
            // Bars are at even offsets and spaces at odd ones. The pair 10 has bars wnnnw and
            // spaces nnwwn, so its runs come as w n n n n w n w w n.
            barras.append(corridas.at(i + 2 * k) > limite ? u'w' : u'n');
            espacos.append(corridas.at(i + 2 * k + 1) > limite ? u'w' : u'n');
        }
        digitos.append(digito(barras));
        digitos.append(digito(espacos));
    }
    return digitos;
}

} // namespace

// A layout calling Barra001 prints through the printing engine, and the
// bars read back from the page are the code, with the narrow bar and the
// wide one of a bank's reader.
TEST_P(FuncoesPagamentosBanco, LayoutImprimeBarra001)
{
    ASSERT_TRUE(TemQApplication());
    const QString formula = QStringLiteral("Barra001('123456'; 2.675; '10/05/2024'; '12345678901234567')");
    const QString codigo = Barra001(QStringLiteral("123456"), 2.675, QDate(2024, 5, 10), QStringLiteral("12345678901234567"));

    TLayoutDocumento layout;
    layout.Largura = 160;
    layout.Altura = 40;
    layout.Margens = QMarginsF(5, 5, 5, 5);
    TComponenteLayout barras;
    barras.Tipo = TTipoComponente::CodigoBarras;
    barras.Texto = formula;
    barras.Caixa = QRectF(2, 2, 145, 13);   // the component's own bar widths
    layout.AdicionarBanda(TTipoBanda::Titulo, QStringLiteral("Guia"), 20).Componentes.append(barras);

    TF_Imprime_Rel_Gerado motor;
    auto relatorio = motor.CriarRelatorio(layout, false);
    const TPaginasPreparadas paginas = relatorio->PrepararPaginas();
    ASSERT_EQ(paginas.Quantidade(), 1);

    // At this resolution a pixel is about 0.021 mm, so a narrow bar of 0.25 mm is nearly 12 pixels
    // wide and one pixel of rounding cannot turn it into a wide one.
    const double dpi = 1200;
    const double mmPorPixel = 25.4 / dpi;
    const QImage imagem = paginas.Imagem(0, dpi);
    // The row through the middle of the bars: 5 of margin, 2 to the top of the box and half of its
    // height of 13 make 13.5 mm, which is pixel row 638.
    const QList<int> corridas = funcpag_Corridas(imagem, qRound((5 + 2 + 6.5) / mmPorPixel));
    // Has to end the test on an empty list, since the next line reads through min_element's
    // result.
    ASSERT_FALSE(corridas.isEmpty());
    // Wide bars are expected at 2.5 to 3 times the narrow one, so twice the narrowest run
    // separates them: with 12 pixels the limit is 24 and a wide bar has 30 or more.
    const double limite = 2 * *std::min_element(corridas.begin(), corridas.end());
    EXPECT_EQ(funcpag_DigitosITF(corridas, limite), codigo);

    // Mean widths over the whole code, so a pixel of rounding weighs little.
    QList<int> finas;
    QList<int> largas;
    for (const int corrida : corridas)
        (corrida > limite ? largas : finas).append(corrida);
    const auto media = [](const QList<int> &v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); };
    const double fina = media(finas) * mmPorPixel;
    const double razao = media(largas) / media(finas);
    const double meioPixel = mmPorPixel / 2;
    EXPECT_GE(fina, 0.25 - meioPixel);
    EXPECT_LE(fina, 0.33 + meioPixel);
    EXPECT_GE(razao, 2.5);
    // The allowance is half a pixel as a share of the thinnest accepted bar: about 0.0106 / 0.25,
    // or 0.04 on the ratio.
    EXPECT_LE(razao, 3.0 + meioPixel / 0.25);
}

INSTANTIATE_TEST_SUITE_P(Servidores, FuncoesPagamentosBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
