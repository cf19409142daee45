// The court send file of a batch against a hand-written file, its
// formatters, the return file's parser and its import in both layouts, and
// the moving of paid debts out of a batch before it is sent.

#include "ArquivoForum.h"
#include "ArquivoForumRJ.h"
#include "MoveDividasLote.h"
#include "NumeroCNJ.h"
#include "RetornoForum.h"

#include "AcessosTeste.h"
#include "ArquivosHostis.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "Info.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Checks the text exchanged with the court at three levels. The first tests call the formatters,
// the line parser and the number check directly, with no database. The database tests then build
// one small batch through Cenario, run the real send, import or move on it, and read the tables
// back with SQL. Cenario has to run before the other row helpers are of use, because it sets the
// batch number that Execucao and Debito write into their rows. Refusals are checked twice over: by
// the text of the message and by the tables still holding what they held before. The move tests
// inherit these helpers and add a third execution that has to be split.
QString Dados(const QString &arquivo)
{
    // The macro is joined to "/" at compile time, so the build has to define it as a quoted string
    // literal holding the folder, without a slash at its end.
    return QStringLiteral(KOLT_DADOS_ARQUIVO_FORUM "/") + arquivo;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a caller has to
// check the size before comparing two results. The file is opened without text mode, which keeps
// CR and LF bytes as they are on disk.
QByteArray Ler(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QByteArray();
    return arquivo.readAll();
}

// Pins the exact text of each formatter, brackets included, since the width inside the brackets is
// what keeps a record's columns in place.
TEST(ArquivoForum, Formatadores)
{
    struct TCaso
    {
        QString obtido;
        QString esperado;
    };
    using F = TFormatoForum;
    // The zeros go to the left of the sign, so -1 in 8 places is 000000-1. Amounts are written in
    // cents without sign: 1234.50 and -1234.50 both give 123450. The double 2.675 lies slightly
    // below its decimal value, so plain truncation of the cents would give 267 and not 268. T
    // trims, raises only unaccented letters and pads: "São josé" has 8 characters and gets two
    // blanks. A CEP with a hyphen gives the same text as the number -1. NomeDevedor turns é into a
    // small e, and each of the signs ' ( ) and / into a blank.
    const QList<TCaso> casos = {
        {F::Num(-1, 8), QStringLiteral("[000000-1]")},
        {F::Num(35, 4), QStringLiteral("[0035]")},
        {F::Num(1234567, 4), QStringLiteral("[1234567]")},
        {F::Valor(1234.50, 15), QStringLiteral("[000000000123450]")},
        {F::Valor(-1234.50, 15), QStringLiteral("[000000000123450]")},
        {F::Valor(2.675, 15), QStringLiteral("[000000000000268]")},
        {F::Valor(0, 5), QStringLiteral("[00000]")},
        {F::T(QStringLiteral("  São josé\t"), 10), QStringLiteral("[SãO JOSé  ]")},
        {F::Z(QStringLiteral("12342015"), 12), QStringLiteral("[000012342015]")},
        {F::T(QString(101, QLatin1Char('a')), 100), QLatin1Char('[') + QString(100, QLatin1Char('A')) + QLatin1Char(']')},
        {F::Branco(3), QStringLiteral("[   ]")},
        {F::CEP(QStringLiteral("12345-678")), QStringLiteral("[000000-1]")},
        {F::CEP(QStringLiteral("01234567")), QStringLiteral("[01234567]")},
        {F::NomeDevedor(QStringLiteral("José D'Ávila & Cia")).left(20), QStringLiteral("[JOSe D AVILA E CIA ")},
        {F::NomeDevedor(QStringLiteral("Nª Sª (Filial)/1º")).left(20), QStringLiteral("[NA SA  FILIAL  1O  ")},
    };
    for (const TCaso &caso : casos)
        EXPECT_EQ(caso.obtido, caso.esperado);

    // The number is made of the digits of the whole address: "RUA 7 DE SETEMBRO, 100" gives 7 and
    // 100 joined as 7100, and the street then keeps both numbers and loses only the comma. With a
    // single number at the end the street loses it, together with a separate N before it. An
    // address without digits gives an empty number.
    const QList<std::tuple<QString, QString, QString>> enderecos = {
        {QStringLiteral("RUA X, 123"), QStringLiteral("RUA X"), QStringLiteral("123")},
        {QStringLiteral("RUA 7 DE SETEMBRO, 100"), QStringLiteral("RUA 7 DE SETEMBRO 100"), QStringLiteral("7100")},
        {QStringLiteral("AV BRASIL N 55"), QStringLiteral("AV BRASIL"), QStringLiteral("55")},
        {QStringLiteral("PRACA CENTRAL"), QStringLiteral("PRACA CENTRAL"), QString()},
    };
    for (const auto &[endereco, rua, numero] : enderecos) {
        QString r, n;
        // The two results come back through the reference arguments, so r and n are declared anew
        // for each address and cannot carry a value over from the one before.
        F::RuaENumero(endereco, r, n);
        EXPECT_EQ(r, rua) << endereco.toStdString();
        EXPECT_EQ(n, numero) << endereco.toStdString();
    }
}

// Follows a line from its raw fields to the filled structure: first the splitter, then the two
// number readers, then Interpretar, which yields the values of those steps for both layouts.
TEST(ArquivoForum, LinhaDeRetorno)
{
    // Text before the first bracket is dropped, an empty pair of brackets still counts as a field,
    // and blanks inside a field are kept. Keeping the empty field matters because the later fields
    // are found by their position. A doubled opening bracket yields one field, B, and not an extra
    // empty one.
    const struct
    {
        QString Linha;
        QStringList Campos;
    } casos[] = {
        {QStringLiteral("x[A][][ B ]"), {"A", "", " B "}},
        {QStringLiteral("[A][[B]"), {"A", "B"}},
        // Quoted text keeps its "[" and its quotes.
        {QStringLiteral("[1][VARA \"A[2]\" CIVEL][X]"), {"1", "VARA \"A[2]\" CIVEL", "X"}},
        {QStringLiteral("[1]['[x]'][Y]"), {"1", "'[x]'", "Y"}},
        // A lone apostrophe is a letter of the name, not a quote.
        {QStringLiteral("[VARA DE SANT'ANA][10/04/2015][14:30]"), {"VARA DE SANT'ANA", "10/04/2015", "14:30"}},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(TRetornoForum::Campos(caso.Linha), caso.Campos) << caso.Linha.toStdString();
    // The zero padding is removed by value and not by text, so a field of zeros alone gives 0 and
    // not an empty result.
    EXPECT_EQ(TRetornoForum::RemoveZero(QStringLiteral("000120")), 120);
    EXPECT_EQ(TRetornoForum::RemoveZero(QStringLiteral("000")), 0);

    // The last group, 0100, becomes the number 100, while the process number stays text and keeps
    // its leading zeros. The check digits 56 do not match this number, for which 86 would be
    // right, so the call only splits the text; the check itself is expected of Interpretar.
    const TNumeroProcessoRetorno cnj = TRetornoForum::RetornaNumeroProcesso(QStringLiteral("0001234-56.2015.8.26.0100"));
    EXPECT_EQ(cnj.CodigoCidade, 100);
    EXPECT_EQ(cnj.CodigoForum, QStringLiteral("8"));
    EXPECT_EQ(cnj.AnoProcesso, 2015);
    EXPECT_EQ(cnj.NrProcesso, QStringLiteral("0001234"));
    EXPECT_EQ(cnj.DigitoControle, 56);
    // The state form has its groups in another order: 068 is the city, 01 the forum, 2005 the
    // year, and the single digit after the hyphen the control digit. The same call has to tell the
    // two forms apart from the text alone.
    const TNumeroProcessoRetorno estadual = TRetornoForum::RetornaNumeroProcesso(QStringLiteral("068.01.2005.012345-6"));
    EXPECT_EQ(estadual.CodigoCidade, 68);
    EXPECT_EQ(estadual.CodigoForum, QStringLiteral("01"));
    EXPECT_EQ(estadual.AnoProcesso, 2005);
    EXPECT_EQ(estadual.NrProcesso, QStringLiteral("012345"));
    EXPECT_EQ(estadual.DigitoControle, 6);

    // In the first field the part from the slash on is left out, so 00000000000012342015/2015 is
    // read as 12342015. The seventh field is empty and has to come back as an empty date, not
    // shift the time into its place.
    const QString linha = QStringLiteral("[00000000000012342015/2015][500001][2015][068.01.2005.012345-6]"
                                         "[01.02.2015.000123][VARA][][14:30][]");
    // With false the order field is read as four groups divided by dots: 01.02.2015.000123 gives
    // competence 01, court 2 and order number 000123, which stays text so that its zeros survive.
    const TInfoArquivoRetorno info = TRetornoForum::Interpretar(linha, false);
    EXPECT_EQ(info.DividaAtivaReferencia, 12342015);
    EXPECT_EQ(info.NrProtocoloForum, 500001);
    EXPECT_EQ(info.NrOrdem.CodigoCompetencia, QStringLiteral("01"));
    EXPECT_EQ(info.NrOrdem.NrVara, 2);
    EXPECT_EQ(info.NrOrdem.NrOrdem, QStringLiteral("000123"));
    EXPECT_TRUE(info.DataDistribuicao.isEmpty());
    // With true the order field is a number and a year divided by a slash. The blanks that pad the
    // field must not spoil the year, and a line of six fields is enough.
    const TInfoArquivoRetorno saj = TRetornoForum::Interpretar(
        QStringLiteral("[1][500001][2015][068.01.2005.012345-6][000123/2015      ][VARA]"), true);
    EXPECT_EQ(saj.NrOrdem.NrOrdem, QStringLiteral("000123"));
    EXPECT_EQ(saj.NrOrdem.AnoProcesso, 2015);
    // A quoted court name keeps its "[" and the fields after it stay in place.
    const TInfoArquivoRetorno aspas = TRetornoForum::Interpretar(
        QStringLiteral("[1][500001][2015][068.01.2005.012345-6][000123/2015][\"VARA [A]\"][10/04/2015][14:30][]"), true);
    EXPECT_EQ(aspas.NomeVara, QStringLiteral("\"VARA [A]\""));
    EXPECT_EQ(aspas.DataDistribuicao, QStringLiteral("10/04/2015"));
    EXPECT_EQ(aspas.HoraDistribuicao, QStringLiteral("14:30"));

    // The first line fails on its protocol, X, and the second on a process number of two groups,
    // 068.01. Both have the same order field, so that field is not what sets them apart.
    EXPECT_THROW(TRetornoForum::Interpretar(QStringLiteral("[1][X][2015][068.01.2005.012345-6][01.02.2015.1]"), false),
                 EErroConversao);
    EXPECT_THROW(TRetornoForum::Interpretar(QStringLiteral("[1][5][2015][068.01][01.02.2015.1]"), false),
                 EErroConversao);
}

// The check digits come from a remainder by 97. For 0001234, 2015, 8, 26, 0100 followed by 00 the
// remainder is 12, and 98 - 12 gives the 86 of the first case. Raising the process number by one
// to 0001235 leaves 27, which asks for 71, so the same 86 no longer fits.
TEST(ArquivoForum, NumeroCNJ)
{
    // The separators have to be either complete or absent: 20 bare digits pass, and so does the
    // full punctuation, but one missing dot is refused. Blanks around the number are tolerated. A
    // missing or an extra digit is refused whether or not the rest would fit.
    const struct
    {
        const char *Nome;
        QString Numero;
        bool Valido;
    } casos[] = {
        {"escrito", QStringLiteral("0001234-86.2015.8.26.0100"), true},
        {"só os algarismos", QStringLiteral("00012348620158260100"), true},
        {"entre brancos", QStringLiteral(" 0012345-92.2020.8.19.0001 "), true},
        {"dígitos trocados", QStringLiteral("0001234-56.2015.8.26.0100"), false},
        {"um algarismo trocado", QStringLiteral("0001235-86.2015.8.26.0100"), false},
        {"letra", QStringLiteral("0001A34-86.2015.8.26.0100"), false},
        {"algarismo a menos", QStringLiteral("001234-86.2015.8.26.0100"), false},
        {"algarismo a mais", QStringLiteral("000012348620158260100"), false},
        {"separadores pela metade", QStringLiteral("0001234-862015.8.26.0100"), false},
        {"vazio", QString(), false},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(NumeroCNJValido(caso.Numero), caso.Valido) << caso.Nome;
}

// A line of the layout of 185 characters.
QString Linha185(const QString &protocolo, const QString &processo = QStringLiteral("0001234-86.2015.8.26.0100"),
                 const QString &ordem = QStringLiteral("01.02.2015.000123"))
{
    // With a protocol of 6 digits the fields, brackets included, take 22 + 8 + 6 + 27 + 19 + 62 +
    // 12 + 7 + 22 = 185 characters. A longer protocol, process or order number makes the line
    // longer, because these three are not cut. The values are passed to one arg call, which
    // replaces the marks in a single pass, so a percent sign in a value would not be taken for
    // another mark.
    return QStringLiteral("[00000000000012342015][%1][2015][%2][%3][%4][10/04/2015][14:30][%5]")
        .arg(protocolo, processo, ordem, QStringLiteral("VARA DAS EXECUCOES FISCAIS").leftJustified(60),
             QString(20, QLatin1Char(' ')));
}

// Lines that do not hold their layout's fields whole, or hold numbers that
// do not fit: each refused, saying which field and why.
TEST(ArquivoForum, LinhasQueNaoSeLeem)
{
    // The cases below cut the line at counted places, so the test stops here if the helper's width
    // has changed. Cutting 5 characters opens field 9, which is 20 blanks wide, and the first 75
    // characters end inside field 5, which runs from character 64 to 82.
    ASSERT_EQ(Linha185(QStringLiteral("500001")).size(), 185);
    // The protocol 4295467298 is 2^32 + 500002: cut to 32 bits it would turn into 500002, a
    // protocol that looks quite normal, so the range has to be checked before the value is
    // narrowed. The year 20150 is refused by its own limit of 9999. The long process number has 26
    // characters, one more than the 25 allowed. The layout with dots needs 5 fields and the SAJ
    // one needs 6.
    const struct
    {
        const char *Nome;
        QString Linha;
        bool Saj;
        // Only a part of the message is compared, so a case can name the field and the reason
        // without repeating the whole sentence.
        QString Motivo;
    } casos[] = {
        {"cortada no último campo", Linha185(QStringLiteral("500001")).chopped(5), false,
         QStringLiteral("O campo 9 está incompleto")},
        {"cortada no número de ordem", Linha185(QStringLiteral("500001")).left(75), false,
         QStringLiteral("O campo 5 está incompleto")},
        {"sem o número de ordem", QStringLiteral("[1][500001][2015][068.01.2005.012345-6]"), false,
         QStringLiteral("A linha tem 4 campo(s) entre colchetes; este leiaute lê 5.")},
        {"SAJ sem a vara", QStringLiteral("[1][500001][2015][068.01.2005.012345-6][000123/2015]"), true,
         QStringLiteral("este leiaute lê 6")},
        {"protocolo de 10 algarismos", Linha185(QStringLiteral("4295467298")), false,
         QStringLiteral("O protocolo do fórum está fora da faixa de 1 a 2147483647: 4295467298.")},
        {"protocolo negativo", Linha185(QStringLiteral("-500001")), false,
         QStringLiteral("O protocolo do fórum está fora da faixa")},
        {"ano do protocolo de 5 algarismos",
         QStringLiteral("[1][500001][20150][068.01.2005.012345-6][01.02.2015.000123]"), false,
         QStringLiteral("O ano do protocolo está fora da faixa de 1 a 9999: 20150.")},
        {"CNJ com dígitos que não conferem",
         Linha185(QStringLiteral("500001"), QStringLiteral("0001234-56.2015.8.26.0100")), false,
         QStringLiteral("O número de processo CNJ \"0001234-56.2015.8.26.0100\" não é válido")},
        {"CNJ com letra", Linha185(QStringLiteral("500001"), QStringLiteral("0001A34-86.2015.8.26.0100")), false,
         QStringLiteral("O número de processo CNJ \"0001A34-86.2015.8.26.0100\" não é válido")},
        {"processo de mais de 25 caracteres",
         QStringLiteral("[1][500001][2015][0001234-86.2015.8.26.01009][01.02.2015.000123]"), false,
         QStringLiteral("tem mais de 25 caracteres")},
        {"vara negativa", Linha185(QStringLiteral("500001"), QStringLiteral("0001234-86.2015.8.26.0100"),
                                   QStringLiteral("01.-5.2015.000123")),
         false, QStringLiteral("O número da vara está fora da faixa")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        try {
            // A line that is accepted reaches the failure below, which does not stop the loop, so
            // the remaining cases still run. An exception of a type unrelated to EKoltErro would
            // leave the loop and fail the test.
            TRetornoForum::Interpretar(caso.Linha, caso.Saj);
            ADD_FAILURE() << "accepted";
        } catch (const EKoltErro &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(caso.Motivo)) << erro.Mensagem().toStdString();
        }
    }
}

// The two-block batch of the hand-written send file, pre-filed.
class ArquivoForumBanco : public TesteBanco
{
protected:
    // The base set-up runs before Parametro sends its first statement. PRRETFOR 0 makes the import
    // read the layout with dots, and RetornoSAJ changes it to 1; COMVALER 1 is changed to 2 by the
    // test of the comparison log. Info is shared by the whole program, so its date is set again
    // for each test; the move tests take the year of the new protocols from it.
    void SetUp() override
    {
        TesteBanco::SetUp();
        Info.Data = QDate::currentDate();
        Info.Cliente.ClienteExtenso = QStringLiteral("Prefeitura de Teste");
        Parametro(QStringLiteral("NMCLIENT"), QStringLiteral("Município de São José"));
        Parametro(QStringLiteral("COMVALER"), QStringLiteral("1"));
        Parametro(QStringLiteral("PRRETFOR"), QStringLiteral("0"));
    }

    void Parametro(const QString &codigo, const QString &valor)
    {
        // The old row is deleted first, so a second call with the same code replaces the value and
        // leaves one row. Tests rely on this to change a parameter that SetUp has already written.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                   "TAMANHO, VALOR) values ('KOLT', :P, '', :P, 'C', 200, :V)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    // Each column name also serves as the name of its bound value: a column D000 gives "insert
    // into T (D000) values (:D000)". The values are bound, but the table and column names go into
    // the statement as text, so they have to be plain identifiers written in the test.
    void Inserir(const QString &tabela, const QList<std::pair<QString, QVariant>> &colunas)
    {
        QStringList nomes, marcas;
        TValoresSQL valores;
        // Names, marks and values are filled in the same pass, which keeps the three lists in
        // step; a column repeated in the list would repeat its mark as well.
        for (const auto &[nome, valor] : colunas) {
            nomes << nome;
            marcas << QLatin1Char(':') + nome;
            valores.append({nome, valor});
        }
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, nomes.join(QLatin1Char(',')),
                                                                         marcas.join(QLatin1Char(','))),
                    valores);
    }

    // Writes the debt and its item in the batch under the same id, so a test can find either row
    // from one number. The batch comes from FLote, which Cenario must have set. Status 0 is an
    // open debt and 3 a paid one. D016 starts as P, and the import tests look for its change to S.
    // The amount goes into both D010 and D068.
    int Debito(int id, const QString &modulo, const QString &inscricao, int cda, double valor, const QDate &inscrita,
               int execucao, int devedor, int status = 0, const QString &anoBase = QStringLiteral("2014"))
    {
        Inserir(QStringLiteral("KOLT_LDIVIDA"),
                {{"D000", id}, {"D001", modulo}, {"D004", QStringLiteral("2015")}, {"D010", valor},
                 {"D014", QDateTime(inscrita, QTime(0, 0))}, {"D016", QStringLiteral("P")}, {"D017", cda},
                 {"D019", inscricao}, {"D020", QStringLiteral("00")}, {"D028", QStringLiteral("2015")}, {"D029", status},
                 {"D045", anoBase}, {"D067", devedor}, {"D068", valor}, {"ID_EXECUCAO", execucao}});
        Inserir(QStringLiteral("ZEQ_LOTE_INSCRICOES"),
                {{"ID_LOTE_ITENS", id}, {"ID_LOTE", FLote}, {"MODULO", modulo}, {"ID_DIVIDA", id}});
        return id;
    }

    // The execution starts in status 2, with a protocol of 2015 and itself as master. Fine,
    // interest and correction start at 0; the move is expected to leave a filed amount of 0 alone,
    // so a test that needs one has to set it afterwards.
    int Execucao(int id, int protocolo, double valor)
    {
        Inserir(QStringLiteral("KOLT_EXECUCAO"),
                {{"ID_EXECUCAO", id}, {"STATUS", 2}, {"ID_LOTE", FLote}, {"PT_FORUM", protocolo}, {"PT_FORUM_ANO", 2015},
                 {"ID_PROCURADOR", 7}, {"ID_MESTRE", id}, {"VL_AJUIZADO", valor}, {"VL_AJUIZADO_MULTA", 0},
                 {"VL_AJUIZADO_JUROS", 0}, {"VL_AJUIZADO_CORRECAO", 0},
                 {"DT_ATUALIZACAO_CALCULO", QDateTime(QDate(2015, 6, 1), QTime(0, 0))}});
        return id;
    }

    // Builds batch 900 with two executions and three debts: 801 holds debt 1001 of 1234.50, and
    // 802 holds 1002 and 1003, 100 + 2000 = 2100. The type of the batch decides the status an
    // import gives: with 1 the execution goes to status 0, with 0 it goes to 5.
    void Cenario(int tipoLote = 1)
    {
        // Has to come first, because the rows below, and those added by Execucao and Debito, take
        // their batch from this field.
        FLote = 900;
        Inserir(QStringLiteral("ZEQ_LOTE"), {{"ID_LOTE", FLote}, {"MODULO", QStringLiteral("KOLT")},
                                             {"TIPO_LOTE", tipoLote}, {"STATUS", 1}, {"DESCRICAO", QStringLiteral("Lote")},
                                             {"TIPO_EXECUCAO", QStringLiteral("1")}});
        Inserir(QStringLiteral("UVE_MUNICIPIOS"), {{"CODIGO_MUNICIPIO", 9999001}, {"NOME_MUNICIPIO",
                                                   QStringLiteral("São José")}, {"UF", QStringLiteral("SP")},
                                                   {"CODIGO_TJRJ", 35}});
        // Leaves the row inserted next as the only client, so the data of the sender in the file
        // cannot come from a row that was there before.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_CLIENTES"), {});
        Inserir(QStringLiteral("UVE_CLIENTES"), {{"NOME", QStringLiteral("Município de São José")},
                                                 {"CODIGO_MUNICIPIO", 9999001}, {"ENDERECO", QStringLiteral("RUA X, 123")},
                                                 {"BAIRRO", QStringLiteral("CENTRO")}, {"CEP", QStringLiteral("12345678")}});
        Inserir(QStringLiteral("DRYX_LOGRA"), {{"REFERENCIAL", 77}, {"L004", QStringLiteral("Rua Um")}});
        Inserir(QStringLiteral("KOLT_PROCURADORES"), {{"ID_PROCURADOR", 7}, {"NOME", QStringLiteral("Ana Souza")},
                                                      {"NR_OAB", QStringLiteral("123456")}, {"UF_OAB", QStringLiteral("SP")}});
        // Person 501 has type 0 and a row with a CPF, person 502 type 1 and a row with a CNPJ, so
        // that the file carries one debtor of each kind. The apostrophe, the accents and the & in
        // the first name pass through the name formatter.
        Inserir(QStringLiteral("ROJ_PESSOA"), {{"ID_PESSOA", 501}, {"ID_TP_ENTIDADE", 0},
                                               {"NOME_RAZAO", QStringLiteral("José D'Ávila & Cia")}});
        Inserir(QStringLiteral("ROJ_PESSOA_FISICA"), {{"ID_PESSOA_FISICA", 501}, {"CPF", QStringLiteral("12345678909")},
                                                      {"RG_NUMERO", QStringLiteral("12.345.678-9")}});
        Inserir(QStringLiteral("ROJ_PESSOA"), {{"ID_PESSOA", 502}, {"ID_TP_ENTIDADE", 1},
                                               {"NOME_RAZAO", QStringLiteral("Comércio Ltda")}});
        Inserir(QStringLiteral("ROJ_PESSOA_JURIDICA"), {{"ID_PESSOA_JURIDICA", 502},
                                                        {"CNPJ", QStringLiteral("12345678000195")}});
        // The property points to person 501 and to street 77. I030 holds words and no digits, and
        // the send file is still expected to be written with it; only the CEP of the client,
        // changed in a later test, stops the send.
        Inserir(QStringLiteral("DRYX_IMOVEIS"), {{"REFERENCIAL", 601}, {"I000", QStringLiteral("IM-1")}, {"I001", 501},
                                                 {"I002", 77}, {"I024", QStringLiteral("Rua das Acácias")},
                                                 {"I025", QStringLiteral("45")}, {"I026", QStringLiteral("AP 12")},
                                                 {"I027", QStringLiteral("JARDIM")}, {"I030", QStringLiteral("SEM CEP")}});
        Inserir(QStringLiteral("DRYX_MOBILIARIO"), {{"REFERENCIAL", 602}, {"M000", QStringLiteral("MB-1")}, {"M001", 502},
                                                    {"M015", 77}, {"M028", QStringLiteral("Av Brasil")},
                                                    {"M029", QStringLiteral("1000")}, {"M031", QStringLiteral("CENTRO")},
                                                    {"M033", QStringLiteral("87654321")}});
        // The executions go in before the debts that refer to them. In execution 802 the numbers
        // 1241 and 1240 fall while the ids 1002 and 1003 rise, so sorting by one or by the other
        // gives a different file.
        Execucao(801, 500001, 1234.50);
        Execucao(802, 500002, 2100);
        Debito(1001, QStringLiteral("IPTU"), QStringLiteral("IM-1"), 1234, 1234.50, QDate(2015, 3, 10), 801, 501);
        Debito(1002, QStringLiteral("PONF"), QStringLiteral("MB-1"), 1241, 100, QDate(2015, 4, 1), 802, 502);
        Debito(1003, QStringLiteral("PONF"), QStringLiteral("MB-1"), 1240, 2000, QDate(2015, 4, 1), 802, 502);
    }

    // Callers convert the result with toInt or toString, and a null value converts to 0 or to an
    // empty text. Where null and 0 must be told apart, count the rows in SQL with "is null", or
    // test isNull as the import test does.
    QVariant Valor(const QString &sql, const TValoresSQL &valores = {})
    {
        return ValorUnicoSQL(AliasPadrao, sql, valores);
    }

    // Every call writes over the same file in the folder of the fixture, so a path returned
    // earlier then shows the new bytes. The local QFile is closed when the function returns, which
    // puts the data on disk before the caller imports it. EXPECT is used because ASSERT needs a
    // function that returns nothing.
    QString Gravar(const QByteArray &bytes)
    {
        const QString caminho = FPasta.filePath(QStringLiteral("retorno.txt"));
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(bytes);
        return caminho;
    }

    // Stays 0 until Cenario runs; rows inserted before that would belong to no batch of the test.
    int FLote = 0;
    // The clerk may import court files.
    TAcessosTeste FAcessos{QStringList{TArquivoForumRJ::Direito}};
    QTemporaryDir FPasta;
};

// Compares the generated file with the stored one, then sends again to see that neither the bytes
// nor the record of the send change.
TEST_P(ArquivoForumBanco, GeraOArquivoDoLoteByteAByte)
{
    Cenario();
    QTemporaryDir pasta;
    TOpcoesArquivoForum opcoes;
    opcoes.Lote = FLote;
    opcoes.Pasta = pasta.path();
    opcoes.Usuario = 3;
    const TResultadoArquivoForum resultado = TArquivoForum::GeraArquivo(opcoes, nullptr);
    EXPECT_EQ(resultado.Blocos, 2);
    EXPECT_EQ(resultado.Arquivo, QDir(pasta.path()).filePath(QStringLiteral("EXPREF.txt")));
    const QByteArray esperado = Ler(Dados(QStringLiteral("expref_two_blocks.txt")));
    const QByteArray obtido = Ler(resultado.Arquivo);
    // Stops the test if the stored file is missing or was altered, for instance by a conversion of
    // its line ends. Without this, two unreadable files would both be empty and compare as equal.
    ASSERT_EQ(esperado.size(), 5473);
    EXPECT_EQ(obtido.size(), esperado.size());
    const QList<QByteArray> linhasEsperadas = esperado.split('\n');
    const QList<QByteArray> linhasObtidas = obtido.split('\n');
    // The loop ends at the shorter file, so extra or missing records do not show here but in the
    // size check above. Comparing record by record makes a failure name the record that differs.
    for (int i = 0; i < linhasEsperadas.size() && i < linhasObtidas.size(); ++i)
        EXPECT_EQ(linhasObtidas.at(i).toStdString(), linhasEsperadas.at(i).toStdString()) << "record " << i + 1;
    // The folder has to hold the one named file and nothing else, so a temporary file left behind
    // by the send also fails the test.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("EXPREF.txt")});
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_ARQUIVO_FORUM where ID_LOTE = :L and USUARIO = 3 "
                                   "and NR_ARQUIVO_DISQUETE = 1"),
                    {{QStringLiteral("L"), FLote}})
                  .toInt(),
              1);

    // A re-send writes the file again and no second row.
    opcoes.Reenvio = true;
    // The folder and the file name are the same as before, so this run has to replace the first
    // file; comparing the bytes again shows that nothing was appended.
    TArquivoForum::GeraArquivo(opcoes, nullptr);
    EXPECT_EQ(Ler(resultado.Arquivo), esperado);
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_ARQUIVO_FORUM")).toInt(), 1);
}

// The failure comes from a value read while the file is being built, and it has to undo both
// sides: no row in the table of sent files and no file in the folder, not even a partial one.
TEST_P(ArquivoForumBanco, CEPDoClienteQueNaoENumeroDesfazOEnvio)
{
    Cenario();
    // The hyphen is what matters here: 1234-567 has 8 characters, as many as the valid 12345678,
    // so a check of the length alone would let it pass.
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_CLIENTES set CEP = '1234-567'"), {});
    QTemporaryDir pasta;
    TOpcoesArquivoForum opcoes;
    opcoes.Lote = FLote;
    opcoes.Pasta = pasta.path();
    try {
        TArquivoForum::GeraArquivo(opcoes, nullptr);
        ADD_FAILURE() << "not refused";
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Titulo(), QStringLiteral("Atenção!!!"));
        EXPECT_TRUE(recusa.Mensagem().startsWith(QStringLiteral("Erro na geração do arquivo remessa!")))
            << recusa.Mensagem().toStdString();
    }
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_ARQUIVO_FORUM")).toInt(), 0);
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

// Imports the same court line from two files, one of them in UTF-8, and expects equal rows from
// both. One database serves both rounds, so each round first clears what the previous one left.
TEST_P(ArquivoForumBanco, RetornoEstadualNasDuasCodificacoes)
{
    for (const QString &arquivo : {QStringLiteral("retorno_estadual_185.txt"), QStringLiteral("retorno_estadual_185_utf8.txt")}) {
        SCOPED_TRACE(arquivo.toStdString());
        // Items and debts go first, then the tables they point to, and the persons after the rows
        // that extend them. The tables of persons and municipalities are cleared only by the ids
        // of the scenario, because they may hold rows the test did not insert; the lowest
        // municipality code is read further down.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from ZEQ_LOTE_INSCRICOES"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_LDIVIDA where D000 in (1001, 1002, 1003)"), {});
        for (const char *tabela : {"ZEQ_LOTE", "UVE_CLIENTES", "DRYX_LOGRA", "KOLT_PROCURADORES", "ROJ_PESSOA_FISICA",
                                      "ROJ_PESSOA_JURIDICA", "DRYX_IMOVEIS", "DRYX_MOBILIARIO", "KOLT_EXECUCAO",
                                      "KOLT_VARAS", "KOLT_PROCURADORES_VARAS"})
            ExecutarSQL(AliasPadrao, QStringLiteral("delete from %1").arg(QLatin1String(tabela)), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from ROJ_PESSOA where ID_PESSOA in (501, 502)"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_MUNICIPIOS where CODIGO_MUNICIPIO = 9999001"), {});
        // The audit has to be empty here, because the check below expects exactly one entry for
        // execution 801 in each round.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_AUDITORIA"), {});
        Cenario();

        // The total of the batch is 2 although the batch has three debts, so it counts executions.
        // The file has a single line, for execution 801, which leaves 802 as the witness that
        // nothing else is touched.
        const TResultadoRetorno resultado = TRetornoForum::Importar(Dados(arquivo), nullptr);
        EXPECT_EQ(resultado.TotalArquivo, 1);
        EXPECT_EQ(resultado.Processadas, 1);
        EXPECT_EQ(resultado.Gravadas, 1);
        EXPECT_EQ(resultado.Lote, FLote);
        EXPECT_EQ(resultado.TotalLote, 2);
        EXPECT_EQ(resultado.Mensagem, QStringLiteral("Arquivo processado com sucesso!\n\nTotal de inscrições do lote: 2\n"
                                                     "Total de inscrições do arquivo: 1\nTotal de inscrições do arquivo "
                                                     "processadas: 1"));
        // The columns are read by their position in this select, so the order of the list has to
        // match the indexes below. The process number is stored as its 20 digits without
        // separators, and the order number keeps its leading zeros.
        TConsulta execucao(AliasPadrao);
        execucao.Preparar(QStringLiteral("select PR_EXECUCAO, PR_EXECUCAO_ANO, STATUS, PROCESSO_CNJ, ID_VARA, "
                                         "DT_RETORNO_FORUM from KOLT_EXECUCAO where ID_EXECUCAO = 801"));
        execucao.Executar();
        ASSERT_TRUE(execucao.Proximo());
        EXPECT_EQ(execucao.Valor(0).toString(), QStringLiteral("000123"));
        EXPECT_EQ(execucao.Valor(1).toInt(), 2015);
        EXPECT_EQ(execucao.Valor(2).toInt(), 0);
        EXPECT_EQ(execucao.Valor(3).toString(), QStringLiteral("00012348620158260100"));
        EXPECT_FALSE(execucao.Valor(5).isNull());
        // The id of the court is created by the import, so it is read from the execution and used
        // to find the court and its link to the lawyer.
        const int vara = execucao.Valor(4).toInt();
        EXPECT_EQ(Valor(QStringLiteral("select NR_VARA from KOLT_VARAS where ID_VARA = :V"), {{QStringLiteral("V"), vara}})
                      .toInt(),
                  2);
        // The new court takes the lowest municipality code in the table, which need not be the
        // 9999001 of the scenario. Both sides are compared as text, and trimmed removes the blanks
        // of a padded column.
        EXPECT_EQ(Valor(QStringLiteral("select ID_MUNICIPIO from KOLT_VARAS where ID_VARA = :V"),
                        {{QStringLiteral("V"), vara}})
                      .toString()
                      .trimmed(),
                  Valor(QStringLiteral("select min(CODIGO_MUNICIPIO) from UVE_MUNICIPIOS")).toString());
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_LDIVIDA where ID_EXECUCAO = 801 and D016 = 'S'")).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_LDIVIDA where ID_EXECUCAO = 802 and D016 = 'S'")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_PROCURADORES_VARAS where ID_PROCURADOR = 7 "
                                       "and ID_VARA = :V and ST_PROCURADOR_VARA = 1"),
                        {{QStringLiteral("V"), vara}})
                      .toInt(),
                  1);
        EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = 802")).toInt(), 2);
        // The blank after 801 in the pattern keeps an id such as 8011 from matching. The count is
        // taken before the second import, which might add entries of its own.
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from UVE_AUDITORIA where OCORRENCIA like '%|ID_Execucao: 801 %'"))
                      .toInt(),
                  1);

        // Again: the same numbers are written, the status and the court stay.
        TRetornoForum::Importar(Dados(arquivo), nullptr);
        // An execution that already has its numbers accepts the same numbers again. Court 2 is
        // found and not created twice, and the same holds for its link to the lawyer.
        EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_VARAS")).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_PROCURADORES_VARAS")).toInt(), 1);
    }
}

// Differs from the normal import only in the batch type, 0 in place of 1, and the same file then
// leaves execution 801 in status 5.
TEST_P(ArquivoForumBanco, RetornoDeLoteEmAcordoSuspende)
{
    Cenario(0);
    TRetornoForum::Importar(Dados(QStringLiteral("retorno_estadual_185.txt")), nullptr);
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toInt(), 5);
}

// Other numbers for an execution that is already filed are no reason to refuse the file. The line
// is skipped with an entry in the log, the old number 999 stays, and no court is created for it.
TEST_P(ArquivoForumBanco, RetornoComOutrosNumerosParaExecucaoJaAjuizada)
{
    Cenario();
    // Status 0 and the number 999/2014 stand for an earlier return. The file brings 000123/2015,
    // so the two differ in number and in year.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = 0, PR_EXECUCAO = '999', "
                                            "PR_EXECUCAO_ANO = 2014 where ID_EXECUCAO = 801"), {});
    const TResultadoRetorno resultado = TRetornoForum::Importar(Dados(QStringLiteral("retorno_estadual_185.txt")), nullptr);
    EXPECT_EQ(resultado.Gravadas, 0);
    ASSERT_EQ(resultado.Log.size(), 1);
    EXPECT_TRUE(resultado.Log.first().contains(QStringLiteral("não gravada"))) << resultado.Log.first().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toString(),
              QStringLiteral("999"));
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_VARAS")).toInt(), 0);
}

// A line that does not have 185 characters is read in the older layout, where year and court come
// from fixed columns. Its two lines also show that a protocol without an execution counts in the
// total of the file but not among the processed lines.
TEST_P(ArquivoForumBanco, RetornoDeOutroTamanhoEProtocoloDesconhecido)
{
    Cenario();
    // Court 7 exists beforehand under id 40, so the import has to find it by its number; the count
    // of 1 at the end shows that no second one was added.
    Inserir(QStringLiteral("KOLT_VARAS"), {{"ID_VARA", 40}, {"NR_VARA", 7}, {"ID_ENDERECO", 0}});
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("retorno.txt"));
    // Characters 46-49 hold the year and 52-53 the court of the older layout.
    const QString primeira = QStringLiteral("[1][500002][2015][068.01.2005.012345-6][01.0.2013.0077][X]");
    // mid counts from 0, so position 45 is character 46. The two checks guard the hand-made line:
    // if an earlier field changed its width, the import would read other characters and fail for
    // the wrong reason.
    ASSERT_EQ(primeira.mid(45, 4), QStringLiteral("2013"));
    ASSERT_EQ(primeira.mid(51, 2), QStringLiteral("07"));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write((primeira + QStringLiteral("\r\n[1][499999][2015][068.01.2005.012345-6][01.0.2013.0078][X]\r\n"))
                      .toLatin1());
    // Closes the file so that the buffered lines are on disk before the import opens it under the
    // same path.
    arquivo.close();
    const TResultadoRetorno resultado = TRetornoForum::Importar(caminho, nullptr);
    EXPECT_EQ(resultado.TotalArquivo, 2);
    EXPECT_EQ(resultado.Processadas, 1);
    EXPECT_EQ(Valor(QStringLiteral("select PR_EXECUCAO_ANO from KOLT_EXECUCAO where ID_EXECUCAO = 802")).toInt(), 2013);
    EXPECT_EQ(Valor(QStringLiteral("select ID_VARA from KOLT_EXECUCAO where ID_EXECUCAO = 802")).toInt(), 40);
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_VARAS")).toInt(), 1);
}

TEST_P(ArquivoForumBanco, FalhaNaImportacaoDesfazTudo)
{
    Cenario();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("retorno.txt"));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The second line's year (characters 46-49) is no number.
    arquivo.write("[1][500002][2015][068.01.2005.012345-6][01.0.2013.0077][X]\r\n"
                  "[1][500001][2015][068.01.2005.012345-6][01.0.20X3.0078][X]\r\n");
    arquivo.close();
    try {
        TRetornoForum::Importar(caminho, nullptr);
        ADD_FAILURE() << "not refused";
    } catch (const ERecusa &recusa) {
        EXPECT_TRUE(recusa.Mensagem().startsWith(QStringLiteral("Erro ao processar o arquivo de retorno!")))
            << recusa.Mensagem().toStdString();
    }
    // Both executions have to be in their starting state, which covers the good line as well as
    // the bad one.
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_EXECUCAO where STATUS = 2 and PR_EXECUCAO is null")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_VARAS")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_LDIVIDA where D016 = 'S'")).toInt(), 0);
}

// In this layout the court is identified by its name and not by a number. An unknown name refuses
// the file and lists the missing courts, whereas the layout with dots creates the court by itself.
TEST_P(ArquivoForumBanco, RetornoSAJ)
{
    Cenario();
    // Replaces the 0 written by SetUp and so selects the layout of the stored file; it has to be
    // set before the import reads the parameter.
    Parametro(QStringLiteral("PRRETFOR"), QStringLiteral("1"));
    try {
        TRetornoForum::Importar(Dados(QStringLiteral("retorno_saj.txt")), nullptr);
        ADD_FAILURE() << "not refused";
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Mensagem(), QStringLiteral("Existe(m) vara(s) no arquivos não cadastrada(s) no sistema: \r\n"
                                                    "VARA DAS EXECUÇÕES FISCAIS\r\nPara importar o arquivo será "
                                                    "necessário efetuar o cadastro das mesmas"));
    }
    // The refusal left execution 801 in status 2, so the same scenario can serve for the second
    // try, after the court is registered.
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toInt(), 2);

    // The name is written as in the file, accents included, because the import matches on it. Id
    // 41 differs from the court number 3, so the check below shows that the id is what gets
    // stored.
    Inserir(QStringLiteral("KOLT_VARAS"), {{"ID_VARA", 41}, {"NR_VARA", 3}, {"DS_VARA", QStringLiteral("VARA DAS EXECUÇÕES FISCAIS")}});
    TRetornoForum::Importar(Dados(QStringLiteral("retorno_saj.txt")), nullptr);
    EXPECT_EQ(Valor(QStringLiteral("select ID_VARA from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toInt(), 41);
    EXPECT_EQ(Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toString(),
              QStringLiteral("000123"));
}

// With COMVALER at 2 the import also compares the batch with the file. Execution 801 is in both
// and is reported as OK; 802 is missing from the file, so it is listed with protocol 0.
TEST_P(ArquivoForumBanco, LogDeComparacao)
{
    Cenario();
    Parametro(QStringLiteral("COMVALER"), QStringLiteral("2"));
    const TResultadoRetorno resultado = TRetornoForum::Importar(Dados(QStringLiteral("retorno_estadual_185.txt")), nullptr);
    // The entries are joined with line breaks because the expected pieces run over two lines, and
    // so the test does not depend on how the text is split into entries.
    const QString log = resultado.Log.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("Situação : Situação: OK\nID_Execução : 801 Protocolo : 500001 "
                                            "Ano do Protocolo : 2015")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Situação : Situação: ID. Execução do lote de envio(900) não encontrado no "
                                            "Arquivo de Retorno do Fórum\nID_Execução : 802 Protocolo : 0")))
        << log.toStdString();
    // An execution missing from the file is followed by its debts: 1240 is the number of debt
    // 1003, and the debtor is person 502.
    EXPECT_TRUE(log.contains(QStringLiteral("  Inscrição : 1240 Devedor : Comércio Ltda"))) << log.toStdString();
}

// A file with a bad line is refused whole, naming the line, before its good
// lines are written.
TEST_P(ArquivoForumBanco, LinhaRuimRecusaOArquivoInteiro)
{
    Cenario();
    // This line is valid and stands first in three of the cases, so any write made before the
    // whole file was checked would show on execution 801. The next line plays the same part for
    // the older layout.
    const QString boa = Linha185(QStringLiteral("500001"));
    const QString antiga = QStringLiteral("[1][500001][2015][068.01.2005.012345-6][01.0.2013.0077][X]");
    const struct
    {
        const char *Nome;
        QString Texto;
        QString Motivo;
    } casos[] = {
        {"cortado no último campo", boa + QStringLiteral("\r\n") + Linha185(QStringLiteral("500002")).chopped(5),
         QStringLiteral("Linha 2: O campo 9 está incompleto: falta o \"]\" que o fecha.")},
        {"protocolo de 10 algarismos", boa + QStringLiteral("\r\n") + Linha185(QStringLiteral("4295467298")),
         QStringLiteral("Linha 2: O protocolo do fórum está fora da faixa de 1 a 2147483647: 4295467298.")},
        {"CNJ que não confere, depois de uma linha em branco",
         boa + QStringLiteral("\r\n\r\n")
             + Linha185(QStringLiteral("500002"), QStringLiteral("0001234-56.2015.8.26.0100")),
         QStringLiteral("Linha 3: O número de processo CNJ")},
        {"vara -5 no leiaute antigo",
         antiga + QStringLiteral("\r\n") + QString(antiga).replace(QStringLiteral("0077"), QStringLiteral("0-57")),
         QStringLiteral("Linha 2: O número da vara está fora da faixa de 1 a 2147483647: -5.")},
        {"linha curta no leiaute antigo",
         antiga + QStringLiteral("\n[1][500002][2015][068.01.2005.012345-6][01.0.2013.7]"),
         QStringLiteral("Linha 2: A linha tem 52 caracteres")},
    };
    QTemporaryDir pasta;
    // The rows are not reset between the cases: each refusal has to leave the scenario as it was,
    // so a write that slipped through would also show in the cases after it.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const QString caminho = pasta.filePath(QStringLiteral("retorno.txt"));
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(caso.Texto.toLatin1());
        arquivo.close();
        try {
            TRetornoForum::Importar(caminho, nullptr);
            ADD_FAILURE() << "accepted";
        } catch (const ERecusa &recusa) {
            EXPECT_TRUE(recusa.Mensagem().startsWith(TRetornoForum::Falha)) << recusa.Mensagem().toStdString();
            EXPECT_TRUE(recusa.Mensagem().contains(caso.Motivo)) << recusa.Mensagem().toStdString();
        }
        // The court is checked along with the number and the status, so even a partly written
        // execution is noticed.
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_EXECUCAO where STATUS = 2 and PR_EXECUCAO is null "
                                       "and ID_VARA is null")).toInt(),
                  2);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_VARAS")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_LDIVIDA where D016 = 'S'")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_PROCURADORES_VARAS")).toInt(), 0);
    }
}

// A byte-order mark before a file in either encoding is skipped: the first
// line keeps its 185 characters and is read in that layout.
TEST_P(ArquivoForumBanco, MarcaDeOrdemDeBytesIgnorada)
{
    Cenario();
    QTemporaryDir pasta;
    for (const QString &dados :
         {QStringLiteral("retorno_estadual_185.txt"), QStringLiteral("retorno_estadual_185_utf8.txt")}) {
        SCOPED_TRACE(dados.toStdString());
        const QString caminho = pasta.filePath(QStringLiteral("bom.txt"));
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write("\xEF\xBB\xBF" + Ler(Dados(dados)));
        arquivo.close();
        // Puts the executions back to status 2 without numbers, so that the second file has
        // something to write and is not just a repeat of the first.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = 2, PR_EXECUCAO = null, "
                                                "PR_EXECUCAO_ANO = null, ID_VARA = null"), {});
        const TResultadoRetorno resultado = TRetornoForum::Importar(caminho, nullptr);
        EXPECT_EQ(resultado.Gravadas, 1);
        EXPECT_TRUE(resultado.Mensagem.startsWith(TRetornoForum::Sucesso)) << resultado.Mensagem.toStdString();
        EXPECT_EQ(Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toString(),
                  QStringLiteral("000123"));
        // The court is reached through the execution, which shows that the stored id belongs to
        // court 2, whatever id the import gave it.
        EXPECT_EQ(Valor(QStringLiteral("select v.NR_VARA from KOLT_EXECUCAO e join KOLT_VARAS v "
                                       "on (v.ID_VARA = e.ID_VARA) where e.ID_EXECUCAO = 801")).toInt(),
                  2);
    }
}

// A file of which no line was written never says it was processed with
// success: empty, only blanks and a byte-order mark, or lines of protocols
// that match no execution.
TEST_P(ArquivoForumBanco, ArquivoSemLinhaAplicadaDizQueNada)
{
    Cenario();
    QTemporaryDir pasta;
    // Linhas is the expected total of the file: lines of blanks do not count, but a line whose
    // protocol matches no execution does. None of the three files is refused; the import returns
    // normally and only its message differs.
    const struct
    {
        const char *Nome;
        QByteArray Bytes;
        int Linhas;
    } casos[] = {
        {"vazio", QByteArray(), 0},
        {"brancos", QByteArray("\xEF\xBB\xBF\r\n   \r\n\r\n"), 0},
        {"de outro lote", (Linha185(QStringLiteral("700001")) + QStringLiteral("\r\n")).toLatin1(), 1},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const QString caminho = pasta.filePath(QStringLiteral("retorno.txt"));
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(caso.Bytes);
        arquivo.close();
        const TResultadoRetorno resultado = TRetornoForum::Importar(caminho, nullptr);
        EXPECT_EQ(resultado.Gravadas, 0);
        EXPECT_EQ(resultado.TotalArquivo, caso.Linhas);
        EXPECT_TRUE(resultado.Mensagem.startsWith(QStringLiteral("Nenhuma linha do arquivo foi aplicada!")))
            << resultado.Mensagem.toStdString();
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_EXECUCAO where STATUS = 2 and PR_EXECUCAO is null"))
                      .toInt(),
                  2);
    }
}

// A pipe, /dev/zero, a socket, a folder or a file above the limit given to
// either return reader is refused at once, and nothing is written.
TEST_P(ArquivoForumBanco, ArquivosHostisRecusadosDeImediato)
{
    Cenario();
    TAcessosTeste acessos({TArquivoForumRJ::Direito});
    QTemporaryDir pasta;
    // The limit is passed in so that the file that is too large is built from the reader's own
    // constant; if the limit changes, the case follows it.
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta.path(), TRetornoForum::TamanhoMaximoArquivo)) {
        SCOPED_TRACE(hostil.Nome);
        // Lives until the end of the loop body, so it covers both importers and the direct read
        // below. Opening a pipe that nobody writes to can block for good, and /dev/zero has no
        // end.
        const TVigia vigia(QStringLiteral("A leitura de %1").arg(hostil.Caminho));
        // The lambdas hold hostil by reference, so they have to be built and called inside the
        // same turn of the loop.
        const std::function<void()> leitores[] = {
            [&] { TRetornoForum::Importar(hostil.Caminho, nullptr); },
            [&] { TArquivoForumRJ::ImportaArquivoRJ(hostil.Caminho, nullptr); },
        };
        for (const auto &ler : leitores) {
            try {
                ler();
                ADD_FAILURE() << "accepted";
            } catch (const ERecusa &recusa) {
                EXPECT_TRUE(recusa.Mensagem().contains(hostil.Mensagem)) << recusa.Mensagem().toStdString();
            }
        }
        // The shared reader is also called directly, and there the type of the exception is
        // checked, whereas the importers above are checked by the message shown to the user.
        EXPECT_THROW(TRetornoForum::LerArquivo(hostil.Caminho), EArquivoRecusado);
    }
    EXPECT_EQ(
        Valor(QStringLiteral("select count(1) from KOLT_EXECUCAO where STATUS = 2 and PR_EXECUCAO is null")).toInt(), 2);
}

// Court files a clerk may be given: a field with a NUL byte, an order number
// longer than its column, a UTF-8 file with one stray Windows-1252 byte,
// or a clerk without the import's right: each refused in Portuguese,
// naming the field or the fault, and nothing written. A file whose lines
// end with a bare CR is read line by line.
TEST_P(ArquivoForumBanco, RetornosHostisRecusadosSemGravar)
{
    Cenario();
    const QString um = Linha185(QStringLiteral("500001"));
    const QString dois = Linha185(QStringLiteral("500002"));
    const QString vara = QStringLiteral("VARA DAS EXECUCOES FISCAIS");
    // The accented name is padded to the width of the plain one, so exchanging them keeps the line
    // at 185 characters and the case fails on its encoding, not on its layout.
    const QString varaAcentuada = QStringLiteral("VARA DAS EXECUÇÕES FISCAIS").leftJustified(vara.size());
    const struct
    {
        const char *Nome;
        QByteArray Bytes;
        QString Motivo;   // empty: both lines written
        // The cases that leave this out have the right; only the one about missing access sets it
        // to false.
        bool Direito = true;
    } casos[] = {
        {"NUL no número de ordem",
         Linha185(QStringLiteral("500001"), QStringLiteral("0001234-86.2015.8.26.0100"),
                  QStringLiteral("01.02.2015.000") + QChar(0) + QStringLiteral("23"))
             .toLatin1(),
         QStringLiteral("Linha 1: O número de ordem tem um caractere de controle (código 0)")},
        {"número de ordem de 311 caracteres",
         (um + QStringLiteral("\r\n")
          + Linha185(QStringLiteral("500002"), QStringLiteral("0001234-86.2015.8.26.0100"),
                     QStringLiteral("01.02.2015.") + QString(311, QLatin1Char('7'))))
             .toLatin1(),
         QStringLiteral("Linha 2: O número de ordem \"777777777777777777777777777777...\" tem mais de 30 caracteres.")},
        {"UTF-8 com um byte de Windows-1252",
         QString(um).replace(vara, varaAcentuada).toUtf8() + "\r\n"
             + QString(dois).replace(vara, QStringLiteral("VARA DE SÃO JOSÉ").leftJustified(vara.size())).toLatin1(),
         QStringLiteral("O arquivo mistura codificações: tem caracteres em UTF-8 e, na linha 2, o byte 0xC3")},
        {"sem o direito de importar", um.toLatin1(), QStringLiteral("Você não tem acesso"), false},
        {"linhas que terminam num CR", (um + QStringLiteral("\r") + dois + QStringLiteral("\r")).toLatin1(), QString()},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // Resets every column the import may write, so the order of the cases does not matter and
        // the case that succeeds can stand anywhere in the list.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = 2, PR_EXECUCAO = null, "
                                                "PR_EXECUCAO_ANO = null, ID_VARA = null, PROCESSO_CNJ = null"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D016 = 'P'"), {});
        // The links to the lawyers go before the courts, since a link refers to a court by its id.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PROCURADORES_VARAS"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_VARAS"), {});
        // The right is set before each import, since the case without it would otherwise leave the
        // following one refused for the wrong reason.
        FAcessos.chaves = caso.Direito ? QStringList{TArquivoForumRJ::Direito} : QStringList();
        const QString caminho = Gravar(caso.Bytes);
        // An empty reason marks the case that has to succeed. Both lines carry the default order
        // number, so two executions end up with 000123; the import does not demand that it be
        // unique.
        if (caso.Motivo.isEmpty()) {
            const TResultadoRetorno resultado = TRetornoForum::Importar(caminho, nullptr);
            EXPECT_EQ(resultado.TotalArquivo, 2);
            EXPECT_EQ(resultado.Gravadas, 2);
            EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_EXECUCAO where PR_EXECUCAO = '000123'")).toInt(), 2);
            continue;
        }
        try {
            TRetornoForum::Importar(caminho, nullptr);
            ADD_FAILURE() << "accepted";
        } catch (const ERecusa &recusa) {
            EXPECT_TRUE(recusa.Mensagem().contains(caso.Motivo)) << recusa.Mensagem().toStdString();
        }
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_EXECUCAO where STATUS = 2 and PR_EXECUCAO is null "
                                       "and ID_VARA is null")).toInt(),
                  2);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_VARAS")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_LDIVIDA where D016 = 'S'")).toInt(), 0);
    }
}

// Another station changes an execution after the file's lines were matched
// and before the import writes it: that execution keeps the other
// station's values and is listed refused with what changed; the other line
// is written.
TEST_P(ArquivoForumBanco, ExecucaoAlteradaPorOutraEstacaoRecusada)
{
    Cenario();
    // The progress object is the only point where the test gets control while the import runs, so
    // the change by the other station is made from inside one of its calls.
    class TProgressoOutraEstacao : public IControleProgresso
    {
    public:
        explicit TProgressoOutraEstacao(TParametrosConexao parametros)
            : FParametros(std::move(parametros))
        {
        }
        // Runs once the lines are matched and before the first write. The update goes through a
        // separate connection, so it is not part of the import's own transaction, and it changes
        // status, number and year together.
        void InitProgress(int, const QString &, bool) override
        {
            ExecutarEmOutraConexao(FParametros, {QStringLiteral("update KOLT_EXECUCAO set STATUS = 4, "
                                                                "PR_EXECUCAO = '777', PR_EXECUCAO_ANO = 2016 "
                                                                "where ID_EXECUCAO = 801")});
        }
        void UpdateProgress(const QString &) override {}
        void EndProgress() override {}

    private:
        TParametrosConexao FParametros;
    } progresso(Banco().Parametros());
    const QString caminho = Gravar((Linha185(QStringLiteral("500001")) + QStringLiteral("\r\n")
                                    + Linha185(QStringLiteral("500002")) + QStringLiteral("\r\n"))
                                       .toLatin1());
    const TResultadoRetorno resultado = TRetornoForum::Importar(caminho, &progresso);
    EXPECT_EQ(resultado.Gravadas, 1);
    ASSERT_EQ(resultado.Recusas.size(), 1);
    EXPECT_EQ(resultado.Recusas.first().Item, QStringLiteral("Linha 1"));
    // The reason names what changed: the status it had when the line was matched and the new one,
    // 2 to 4, and the process number now stored.
    EXPECT_EQ(resultado.Recusas.first().Motivo,
              QStringLiteral("A execução 801 foi alterada por outra estação durante a importação (a situação (2 para 4), "
                             "o processo (agora 777/2016)) e não foi gravada."));
    EXPECT_TRUE(resultado.Mensagem.endsWith(QStringLiteral("1 item não foi processado."))) << resultado.Mensagem.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toString().trimmed(),
              QStringLiteral("777"));
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toInt(), 4);
    EXPECT_EQ(Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = 802")).toString().trimmed(),
              QStringLiteral("000123"));
    // The debts follow their execution, so those of the refused one must not be marked either.
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_LDIVIDA where ID_EXECUCAO = 801 and D016 = 'S'")).toInt(), 0);
}

// Moving paid debts: an execution of three debts of which one is paid,
// and one whose debts are all paid.
class MoveDividasBanco : public ArquivoForumBanco
{
protected:
    // Adds execution 803 with debts 1004 to 1006 of 100 each, of which 1004 is paid. With 801 paid
    // whole and 802 untouched, the move meets its three possible situations: an execution that
    // moves, one that is split and one that stays.
    void CenarioMover()
    {
        Cenario();
        Execucao(803, 500003, 300);
        Debito(1004, QStringLiteral("IPTU"), QStringLiteral("IM-1"), 1250, 100, QDate(2015, 3, 10), 803, 501, 3);
        Debito(1005, QStringLiteral("IPTU"), QStringLiteral("IM-1"), 1251, 100, QDate(2015, 3, 10), 803, 501);
        Debito(1006, QStringLiteral("IPTU"), QStringLiteral("IM-1"), 1252, 100, QDate(2015, 3, 10), 803, 501);
        // Each new debt gets 10 in D049, and the next statement sets the fine of execution 803 to
        // 30, the sum of the three. The condition leaves the debts of Cenario without a fine.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D049 = 10 where D000 >= 1004"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set VL_AJUIZADO_MULTA = 30 where ID_EXECUCAO = 803"),
                    {});
        // Execution 801 (one debt) is paid whole.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 3 where D000 = 1001"), {});
    }

    int Protocolo(int execucao)
    {
        return Valor(QStringLiteral("select PT_FORUM from KOLT_EXECUCAO where ID_EXECUCAO = :E"),
                     {{QStringLiteral("E"), execucao}})
            .toInt();
    }
};

// Checks the normal move, which is not a re-send: the new batch, the execution that moves whole,
// the one that is split, the recomputed amounts and the new protocols.
TEST_P(MoveDividasBanco, QuitadasVaoParaUmLoteNovo)
{
    CenarioMover();
    TSelecaoMover selecao;
    selecao.Quitado = true;
    const TResultadoMover resultado = TMoveDividasLote::MoveDividaQuitadaCancelada(FLote, selecao, false, nullptr);
    const int novo = resultado.NovoLote;
    EXPECT_EQ(novo, FLote + 1);
    EXPECT_EQ(resultado.Mensagem, QStringLiteral("Dividas com status de  'Quitado'  foram movidas para o lote nº %1").arg(novo));
    EXPECT_EQ(Valor(QStringLiteral("select DESCRICAO from ZEQ_LOTE where ID_LOTE = :L"), {{QStringLiteral("L"), novo}})
                  .toString(),
              QStringLiteral("REMOVIDO DO LOTE 900"));
    // The new batch keeps the type of the one it came from, which later decides the status an
    // import gives.
    EXPECT_EQ(Valor(QStringLiteral("select TIPO_LOTE from ZEQ_LOTE where ID_LOTE = :L"), {{QStringLiteral("L"), novo}}).toInt(), 1);

    // The whole execution moves.
    EXPECT_EQ(Valor(QStringLiteral("select ID_LOTE from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toInt(), novo);
    // The split one: a copy takes the paid debt into the new batch.
    const int copia = Valor(QStringLiteral("select ID_EXECUCAO from KOLT_LDIVIDA where D000 = 1004")).toInt();
    // The paid debt must hang on a new execution, while 803 itself stays in the old batch with the
    // two open debts.
    EXPECT_NE(copia, 803);
    EXPECT_EQ(Valor(QStringLiteral("select ID_LOTE from KOLT_EXECUCAO where ID_EXECUCAO = :E"), {{QStringLiteral("E"), copia}})
                  .toInt(),
              novo);
    // The copy is its own master; had it kept the value copied from 803, it would still be tied to
    // the old execution.
    EXPECT_EQ(Valor(QStringLiteral("select ID_MESTRE from KOLT_EXECUCAO where ID_EXECUCAO = :E"), {{QStringLiteral("E"), copia}})
                  .toInt(),
              copia);
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_LDIVIDA where ID_EXECUCAO = 803")).toInt(), 2);
    // The item of the batch has to follow its debt, or the old batch would still list a debt whose
    // execution has left it. Debt 1005 shows that the items of the open debts stay.
    EXPECT_EQ(Valor(QStringLiteral("select ID_LOTE from ZEQ_LOTE_INSCRICOES where ID_DIVIDA = 1004")).toInt(), novo);
    EXPECT_EQ(Valor(QStringLiteral("select ID_LOTE from ZEQ_LOTE_INSCRICOES where ID_DIVIDA = 1005")).toInt(), FLote);
    // Recomputed: 110 per debt (100 plus a fine of 10).
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VL_AJUIZADO from KOLT_EXECUCAO where ID_EXECUCAO = 803")).toDouble(), 220);
    // Two debts of 10 remain, so the fine falls from 30 to 20, and the copy takes the other 10
    // within its total of 110.
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VL_AJUIZADO_MULTA from KOLT_EXECUCAO where ID_EXECUCAO = 803")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VL_AJUIZADO from KOLT_EXECUCAO where ID_EXECUCAO = :E"),
                           {{QStringLiteral("E"), copia}})
                         .toDouble(),
                     110);
    // Filed amounts of 0 stay 0 (correction, interest).
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VL_AJUIZADO_JUROS from KOLT_EXECUCAO where ID_EXECUCAO = 803")).toDouble(), 0);

    // New protocols for all: the year's, positive and distinct.
    const int ano = Info.Data.year();
    // The scenario's protocols are of 2015, so finding four of the current year means that 801,
    // 802, 803 and the copy were each renumbered. The next check shows that no two of them got the
    // same number.
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_EXECUCAO where PT_FORUM > 500000 and PT_FORUM_ANO = :A"),
                    {{QStringLiteral("A"), ano}})
                  .toInt(),
              4);
    EXPECT_EQ(Valor(QStringLiteral("select count(distinct PT_FORUM) from KOLT_EXECUCAO where PT_FORUM_ANO = :A"),
                    {{QStringLiteral("A"), ano}})
                  .toInt(),
              4);
}

// The third argument marks a re-send. Executions the court may already know keep their protocols,
// even 801, which changes batch; only the copy made by the split needs a number, and it gets one
// of the current year.
TEST_P(MoveDividasBanco, ReenvioRenumeraSoOLoteNovo)
{
    CenarioMover();
    TSelecaoMover selecao;
    selecao.Quitado = true;
    TMoveDividasLote::MoveDividaQuitadaCancelada(FLote, selecao, true, nullptr);
    EXPECT_EQ(Protocolo(802), 500002);
    EXPECT_EQ(Protocolo(803), 500003);
    EXPECT_EQ(Protocolo(801), 500001) << "moved whole, keeps its number";
    const int copia = Valor(QStringLiteral("select ID_EXECUCAO from KOLT_LDIVIDA where D000 = 1004")).toInt();
    EXPECT_GT(Protocolo(copia), 0);
    EXPECT_EQ(Valor(QStringLiteral("select PT_FORUM_ANO from KOLT_EXECUCAO where ID_EXECUCAO = :E"),
                    {{QStringLiteral("E"), copia}})
                  .toInt(),
              Info.Data.year());
}

TEST_P(MoveDividasBanco, FalhaNoMeioNaoDeixaNada)
{
    CenarioMover();
    // The second execution cannot move: the statement fails after the
    // first one moved.
    Banco().Executar(QStringLiteral("alter table KOLT_EXECUCAO add constraint CK_TESTE_MOVE "
                                    "check (ID_EXECUCAO <> 803 or ID_LOTE = 900)"));
    // With its three debts paid, 803 would move whole, and changing its batch is what the
    // constraint forbids. With one paid debt it would be split and stay in batch 900, and the
    // constraint would not be hit.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 3 where D000 in (1005, 1006)"), {});
    TSelecaoMover selecao;
    selecao.Quitado = true;
    EXPECT_THROW(TMoveDividasLote::MoveDividaQuitadaCancelada(FLote, selecao, false, nullptr), EKoltErro);
    // The new batch is created before anything can move into it, so its absence shows that the
    // undo reaches back to the first step. The protocol of 801 is checked too, as that execution
    // had already moved.
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from ZEQ_LOTE")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from ZEQ_LOTE_INSCRICOES where ID_LOTE <> 900")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_EXECUCAO where ID_LOTE <> 900")).toInt(), 0);
    EXPECT_EQ(Protocolo(801), 500001);
}

// A progress bar that lets another station write once the move has read
// its list: what another clerk does meanwhile.
class TProgressoOutraEstacaoMover : public IControleProgresso
{
public:
    // Takes the connection data and not the open connection, so that the statement runs outside
    // the transaction of the move.
    TProgressoOutraEstacaoMover(TParametrosConexao parametros, QString sql)
        : FParametros(std::move(parametros)), FSql(std::move(sql))
    {
    }
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override
    {
        // The exchange hands over the statement and leaves FSql empty before the call is made, so
        // the update runs at the first progress step and later steps do nothing.
        if (!FSql.isEmpty())
            ExecutarEmOutraConexao(FParametros, {std::exchange(FSql, QString())});
    }
    void EndProgress() override {}

private:
    TParametrosConexao FParametros;
    QString FSql;
};

// A debt another clerk reopened after the move read its list is not moved
// as paid: the move is refused with its reason and nothing is written.
TEST_P(MoveDividasBanco, DividaReabertaDepoisDaListaRecusa)
{
    CenarioMover();
    // Debt 1004 goes from 3 back to 0 after it was listed as paid, so the move has to look at the
    // status again when it writes.
    TProgressoOutraEstacaoMover outra(Banco().Parametros(),
                                      QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where D000 = 1004"));
    TSelecaoMover selecao;
    selecao.Quitado = true;
    try {
        TMoveDividasLote::MoveDividaQuitadaCancelada(FLote, selecao, false, &outra);
        ADD_FAILURE() << "not refused";
    } catch (const EKoltErro &e) {
        // Unlike the import, which skips the line in conflict, the move gives up as a whole; the
        // message names the debt and the status it has now.
        EXPECT_EQ(e.Mensagem(), QStringLiteral("A dívida 1004 mudou de situação (agora: Em Aberto)."));
    }
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from ZEQ_LOTE")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from ZEQ_LOTE_INSCRICOES where ID_LOTE <> 900")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select ID_EXECUCAO from KOLT_LDIVIDA where D000 = 1004")).toInt(), 803);
    // The value of the other station stays: undoing the move must not take back what was written
    // through another connection.
    EXPECT_EQ(Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = 1004")).toInt(), 0);
}

// The send itself runs the move here, and before it writes the file: what was moved has to be
// missing from the text as well as from the batch.
TEST_P(MoveDividasBanco, EnvioComQuitadasTiradasDoArquivo)
{
    CenarioMover();
    QTemporaryDir pasta;
    TOpcoesArquivoForum opcoes;
    opcoes.Lote = FLote;
    opcoes.Pasta = pasta.path();
    opcoes.Mover.Quitado = true;
    const TResultadoArquivoForum resultado = TArquivoForum::GeraArquivo(opcoes, nullptr);
    EXPECT_GT(resultado.Movidas.NovoLote, 0);
    // 802 and what is left of 803; 801 and the paid debt went away.
    EXPECT_EQ(resultado.Blocos, 2);
    const QByteArray arquivo = Ler(resultado.Arquivo);
    // The key of a debt is its number followed by 2015, padded to 20 digits: 1234 is paid debt
    // 1001, 1250 is paid debt 1004, and 1251 is debt 1005, which stayed open in execution 803.
    EXPECT_FALSE(arquivo.contains("[00000000000012342015]"));
    EXPECT_FALSE(arquivo.contains("[00000000000012502015]"));
    EXPECT_TRUE(arquivo.contains("[00000000000012512015]"));
}

// Runs each database test once for every server in the list. The derived fixture inherits the
// helpers but not the tests, so it needs a line of its own; without it, its tests would not run.
INSTANTIATE_TEST_SUITE_P(Servidores, ArquivoForumBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, MoveDividasBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
