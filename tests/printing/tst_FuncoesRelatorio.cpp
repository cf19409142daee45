/*
 * Checks the amounts in words and the report functions that read addresses and advance counters in
 * the database. The functions are reached through ChamarFuncao, which passes parser, arguments and
 * result just as an expression would. The plain tests need no database; those of the fixture
 * FuncoesRelatorioBanco run once for each server given by ServidoresDeTeste. That fixture changes
 * the global Info, on which the functions' results depend, and puts it back after the test.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Excecoes.h"
#include "Extenso.h"
#include "FuncoesRelatorio.h"
#include "Info.h"
#include "MathParser.h"
#include "ParserRegFunc.h"
#include "Valor.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <vector>

namespace {

// Calls a report function as the parser does.
TValor ChamarFuncao(TRotinaFuncao funcao, std::vector<TValor> argumentos)
{
    TMathParser parser;
    // TArgumentos receives a pointer and a count. The vector is a parameter taken by value, so it
    // lives until funcao has returned.
    TArgumentos args(argumentos.data(), int(argumentos.size()));
    TValor resultado;
    // The answer comes back through resultado. An exception is not caught here, which lets a test
    // expect an error from the function itself.
    funcao(parser, args, resultado);
    return resultado;
}

} // namespace

// ---- Amounts in words

TEST(Extenso, ValoresComNomesPadrao)
{
    struct Caso {
        long double numero;
        const char *palavras;
    };
    // The cases cover the joining rules. Groups are parted by commas in 1234567.89, but 1500 and
    // 1000001 take "e" before the last one. A round two million needs "de" before the currency,
    // while 1000001 does not. 100 is "Cem" but 111 starts with "Cento". 0.01 leaves out the
    // currency and its "e" altogether.
    const Caso casos[] = {
        {1, "Um Real"},
        {2.5L, "Dois Reais e Cinquenta Centavos"},
        {1500, "Um Mil e Quinhentos Reais"},
        {2000000, "Dois Milhões de Reais"},
        {1000001, "Um Milhão e Um Reais"},
        {111, "Cento e Onze Reais"},
        {21, "Vinte e Um Reais"},
        {100, "Cem Reais"},
        {0.01L, "Um Centavo"},
        {123.45L, "Cento e Vinte e Três Reais e Quarenta e Cinco Centavos"},
        {1234567.89L, "Um Milhão, Duzentos e Trinta e Quatro Mil, Quinhentos e Sessenta e Sete Reais e Oitenta e "
                      "Nove Centavos"},
    };
    // One object serves the whole list, so DefinirNumero must replace the previous amount
    // completely, cents included.
    TExtenso extenso;
    for (const Caso &c : casos) {
        extenso.DefinirNumero(c.numero);
        EXPECT_EQ(extenso.Extenso(), QString::fromUtf8(c.palavras)) << double(c.numero);
    }
}

// Follows one TExtenso through a series of settings, so the order of the steps matters: the
// emptied names and the gender stay in force until they are set again.
TEST(Extenso, GeneroNomesVaziosZeroEDecimais)
{
    TExtenso extenso;
    EXPECT_TRUE(extenso.Extenso().isEmpty()) << "0 gives the Zero text, empty unless set";
    extenso.DefinirZero(QStringLiteral("Zero"));
    EXPECT_EQ(extenso.Extenso(), QStringLiteral("Zero"));

    // Walks through the four setters by member pointer to empty singular and plural of both names.
    // The blanks around the names remain, which is why the texts below hold two blanks before the
    // "e" and one at the end.
    for (auto nome : {&TExtenso::DefinirMoeda, &TExtenso::DefinirPluralMoeda, &TExtenso::DefinirFracao,
                      &TExtenso::DefinirPluralFracao})
        (extenso.*nome)(QString());
    extenso.DefinirNumero(2.5L);
    EXPECT_EQ(extenso.Extenso(), QStringLiteral("Dois  e Cinquenta "));
    extenso.DefinirGenero(TGen::genFeminino);
    extenso.DefinirNumero(2);
    EXPECT_EQ(extenso.Extenso(), QStringLiteral("Duas "));
    extenso.DefinirNumero(200);
    EXPECT_EQ(extenso.Extenso(), QStringLiteral("Duzentas "));

    extenso.DefinirGenero(TGen::genMasculino);
    // Five decimals are not accepted and the count is 2 afterwards; three are. With three, the
    // fraction of 1.5 is read as 500 thousandths, hence "Quinhentos" where two decimals would give
    // "Cinquenta".
    extenso.DefinirDecimais(5);
    EXPECT_EQ(extenso.Decimais(), 2);
    extenso.DefinirDecimais(3);
    extenso.DefinirNumero(1.5L);
    EXPECT_EQ(extenso.Extenso(), QStringLiteral("Um  e Quinhentos "));
}

TEST(FuncoesRelatorio, ValorExtensoEPublicacao)
{
    // The report function gives "Zero" for 0, whereas a bare TExtenso gives an empty text until
    // DefinirZero is called. The optional second argument tells whether the currency is named;
    // without it the blank after the number stays.
    EXPECT_EQ(ChamarFuncao(_VALOR_EXTENSO, {TValor::Numero(0)}).ValorTexto(), QStringLiteral("Zero"));
    EXPECT_EQ(ChamarFuncao(_VALOR_EXTENSO, {TValor::Numero(1), TValor::Booleano(false)}).ValorTexto(),
              QStringLiteral("Um "));
    EXPECT_EQ(ChamarFuncao(_VALOR_EXTENSO, {TValor::Numero(1), TValor::Booleano(true)}).ValorTexto(),
              QStringLiteral("Um Real"));

    // Registering twice is deliberate: the names must still appear once each in the list.
    RegistrarFuncoesRelatorio();
    RegistrarFuncoesRelatorio();
    const QStringList nomes = NomesFuncoesRegistradas();
    for (const char *nome : {"PEGARENDERECO", "VALOR_EXTENSO", "PEGAR_CONTADOR_VARIAVEL"})
        EXPECT_EQ(nomes.count(QLatin1String(nome)), 1) << nome;
}

// ---- Functions that read the database

class FuncoesRelatorioBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The copy is taken before the fields below are changed, so TearDown can restore the
        // global for the tests that follow. Competencia 202601 is the month the counter uses when
        // the caller gives none.
        FInfo = Info;
        Info.Competencia = QStringLiteral("202601");
        Info.UsaRojPessoa = true;
        // A person's main address in São Paulo (SP), the street the
        // registers below point at (person addresses are 90000000 + id);
        // street type 1 is "Rua" of the new database's list.
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO) values (1, 'Maria')"));
        // The complement is three blanks rather than null, and the address is the main one but not
        // the delivery one. Both facts are used by the person cases. The registers point at it as
        // 90000005, that is 90000000 + 5.
        Banco().Executar(QStringLiteral(
            "insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, ENTREGA, ID_TP_LOGRADOURO, DS_LOGRADOURO, "
            "NR_ENDERECO, COMPLEMENTO, BAIRRO, CEP, ID_MUNICIPIO) "
            "values (5, 1, 1, 0, 1, 'das Flores', '123', '   ', 'Centro', '01001000', 3550308)"));
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // Asks for one part of an address and returns it as text. An address that is not found arrives
    // as an empty string, so the cases can compare it like a normal answer.
    QString Endereco(int tipo, int parte, int id)
    {
        return ChamarFuncao(_PEGARENDERECO, {TValor::Inteiro(tipo), TValor::Inteiro(parte), TValor::Inteiro(id)})
            .ParaTexto();
    }

    TInfo FInfo;
};

TEST_P(FuncoesRelatorioBanco, PegarEnderecoPorTipoEParte)
{
    // A property whose second street is null, with its own number and
    // postal code; a warehouse coded "007"; a debt of property tax.
    Banco().Executar(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I002, I007, I008, I010) "
                                    "values (10, '0001', 90000005, '55', 'Fundos', '99999000')"));
    Banco().Executar(QStringLiteral("insert into QOB_ALMOXARIFADO (REFERENCIAL, REF_ENDERECO, NUMERO_IMOVEL) "
                                    "values ('007', 90000005, '9')"));
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D019) values (3, 'IPTU', '0001')"));
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D019) values (4, 'ITBI', '0001')"));

    struct Caso {
        const char *nome;
        int tipo, parte, id;
        const char *esperado;
    };
    // Number, complement and postal code of the property win over those of the street: 55 Fundos
    // instead of 123. Types 2 and 3 differ only when the second street is null: type 2 then gives
    // nothing, type 3 falls back to the first. The person's text ends in four blanks, one
    // separator and the three stored. Debts 3 and 4 carry the same inscription, but only the one
    // from IPTU is led to the property.
    const Caso casos[] = {
        {"imóvel, endereço 2 ou 1", 3, 0, 10, "Rua das Flores, 55 Fundos"},
        {"imóvel, endereço 2 nulo", 2, 0, 10, ""},
        {"cep do cadastro, não da rua", 3, 4, 10, "99999000"},
        {"bairro da rua", 1, 1, 10, "Centro"},
        {"nome do estado", 1, 3, 10, "São Paulo"},
        {"sigla do estado", 1, 5, 10, "SP"},
        {"pessoa: complemento em branco fica", 4, 0, 1, "Rua das Flores, 123    "},
        {"pessoa sem endereço de entrega", 5, 0, 1, ""},
        {"pessoa: entrega ou principal", 6, 4, 1, "01001000"},
        {"almoxarifado 7 é 007", 13, 0, 7, "Rua das Flores, 9"},
        {"dívida do IPTU usa o imóvel", 15, 0, 3, "Rua das Flores, 55 Fundos"},
        {"dívida de outra origem", 15, 0, 4, ""},
        {"registro ausente", 1, 0, 99, ""},
        {"tipo sem endereço", 9, 0, 10, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Endereco(c.tipo, c.parte, c.id), QString::fromUtf8(c.esperado));
    }

    // Part -1 asks for all parts at once. The position in the array is the part number used above:
    // 0 is the street line, 1 the district, 4 the postal code and 5 the state's abbreviation.
    const TValor vetor =
        ChamarFuncao(_PEGARENDERECO, {TValor::Inteiro(4), TValor::Inteiro(-1), TValor::Inteiro(1)});
    ASSERT_TRUE(vetor.EhVetor());
    QStringList partes;
    for (const TValor &v : vetor.ValorVetor())
        partes.append(v.ParaTexto());
    EXPECT_EQ(partes, (QStringList{QStringLiteral("Rua das Flores, 123"), QStringLiteral("Centro"),
                                   QStringLiteral("São Paulo"), QStringLiteral("São Paulo"), QStringLiteral("01001000"),
                                   QStringLiteral("SP")}))
        << "the array leaves out a complement of blanks";

    // Without the suite's person base the state's name comes from UVE_ESTADOS.
    Info.UsaRojPessoa = false;
    EXPECT_EQ(Endereco(1, 3, 10), QStringLiteral("São Paulo"));
    // A warehouse has no city: asking for it is an error.
    EXPECT_THROW(Endereco(13, 2, 7), EKoltErro);
}

TEST_P(FuncoesRelatorioBanco, TextosDoCadastroNaoViramSQL)
{
    // Pasted into the statement, the inscription would find this property.
    Banco().Executar(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I002, I007) values (10, '0001', 90000005, '55')"));
    // The doubled quotes are SQL escapes; the stored inscription is x' or '1'='1. The property
    // inserted above gives a wrong match something to find, so the empty answer proves that the
    // text was compared as a plain value.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D019) values (8, 'IPTU', 'x'' or ''1''=''1')"));
    EXPECT_EQ(Endereco(15, 0, 8), QString());
}

TEST_P(FuncoesRelatorioBanco, ContadorEmVariavel)
{
    // Two rows share the variable's name and differ in month. The one for the current month is
    // empty, which must count as zero, so the first call gives 1.
    Banco().Executar(QStringLiteral("insert into UVE_VARIAVEIS (ID_VARIAVEL, MODULO, VARIAVEL, CONTEUDO, COMPETENCIA) "
                                    "values (1, 'KOLT', 'NUM_OFICIO', '', '202601')"));
    Banco().Executar(QStringLiteral("insert into UVE_VARIAVEIS (ID_VARIAVEL, MODULO, VARIAVEL, CONTEUDO, COMPETENCIA) "
                                    "values (2, 'KOLT', 'NUM_OFICIO', '41', '202512')"));
    const auto contar = [](std::vector<TValor> argumentos) {
        return ChamarFuncao(_PEGAR_CONTADOR_VARIAVEL, std::move(argumentos)).ParaInteiro();
    };
    EXPECT_EQ(contar({TValor::Texto(QStringLiteral("NUM_OFICIO"))}), 1);
    // The new number is also stored, as text, in the row it came from; the next call goes on from
    // it and gives 2.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CONTEUDO from UVE_VARIAVEIS where ID_VARIAVEL = 1")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(contar({TValor::Texto(QStringLiteral("NUM_OFICIO"))}), 2);
    // Naming the month reaches the other row, 41 + 1 = 42, without touching the current one.
    EXPECT_EQ(contar({TValor::Texto(QStringLiteral("NUM_OFICIO")), TValor::Texto(QStringLiteral("202512"))}), 42);

    EXPECT_EQ(contar({TValor::Texto(QStringLiteral("NAO_EXISTE"))}), -1);
    EXPECT_EQ(contar({TValor::Texto(QStringLiteral("x' or '1'='1"))}), -1);
    // An unknown variable gives -1 and must not be created on the way: the two rows inserted above
    // are still the only ones.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_VARIAVEIS")).toInt(), 2);
}

// The counter's row stays locked until the print's transaction ends: another
// workstation's change of it waits for that end.
TEST_P(FuncoesRelatorioBanco, ContadorTravaAVariavelAteOFimDaTransacao)
{
    Banco().Executar(QStringLiteral("insert into UVE_VARIAVEIS (ID_VARIAVEL, MODULO, VARIAVEL, CONTEUDO, COMPETENCIA) "
                                    "values (1, 'KOLT', 'NUM_OFICIO', '5', '202601')"));
    const TParametrosConexao parametros = Banco().Parametros();

    // The transaction is opened before the function is called, so the lock the function takes
    // belongs to it and lasts beyond the call. With a transaction that ended inside the call, the
    // other connection would have nothing to wait for.
    TTransacao transacao(AliasPadrao);
    EXPECT_EQ(ChamarFuncao(_PEGAR_CONTADOR_VARIAVEL, {TValor::Texto(QStringLiteral("NUM_OFICIO"))}).ParaInteiro(), 6);

    // The commit is handed over as a callback, so the helper decides when the lock is released and
    // can see the second connection wait before that.
    EXPECT_TRUE(OutraConexaoEspera(parametros, QStringLiteral("update UVE_VARIAVEIS set CONTEUDO = '100' where ID_VARIAVEL = 1"),
                                   [&] { transacao.Confirmar(); }));
}

// Runs the TEST_P bodies once per server, with the server in the test's name. The plain tests
// above are not repeated.
INSTANTIATE_TEST_SUITE_P(Servidores, FuncoesRelatorioBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
