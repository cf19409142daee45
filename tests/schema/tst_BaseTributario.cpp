/*
 * Runs the same SQL expressions, stored procedures and view on each server that ServidoresDeTeste
 * gives and holds the answers to fixed values. The scalar functions go through a table of
 * expression and expected text. The parameter and address lookups first insert their own rows and
 * then read them back through the server's routines. The fixture adds nothing to TesteBancoBase,
 * and the address test also counts on the municipality and street type the base already holds.
 */
#include "BancoTeste.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// The server functions and helpers of the common tax ground give the same
// answers on both servers.
class BaseTributario : public TesteBancoBase
{
};

TEST_P(BaseTributario, FuncoesDoServidor)
{
    struct TCaso
    {
        const char *expressao;
        const char *esperado;
    };
    // Some rows pin an edge. 2024 is a leap year, so February 28 plus two days is March 1.
    // udf_strzero pads but never cuts, so 123456 at width 3 stays whole. datetoint counts days
    // from 1899-12-30, which makes 1900-01-01 day 2, and the noon half day adds nothing.
    const TCaso casos[] = {
        {"udf_pos('CD', 'ABCDE')", "3"},
        {"udf_pos('X', 'ABCDE')", "0"},
        {"udf_len('ABC  ')", "5"},
        {"udf_copy('2024ABCD', 1, 4)", "2024"},
        {"udf_mod(17, 5)", "2"},
        {"udf_digits('12.345-6/ab')", "123456"},
        {"udf_trim('  a b  ')", "a b"},
        {"udf_replace('a.b.c', '.', '')", "abc"},
        {"udf_right('123456', 2)", "56"},
        {"udf_year(cast('2024-03-09 10:00:00' as timestamp))", "2024"},
        {"udf_month(cast('2024-03-09 10:00:00' as timestamp))", "3"},
        {"udf_day(cast('2024-03-09 10:00:00' as timestamp))", "9"},
        {"udf_year(udf_encdate(2024, 2, 29))", "2024"},
        {"udf_day(udf_incday(cast('2024-02-28 00:00:00' as timestamp), 2))", "1"},
        {"udf_daysbetween(cast('2024-03-01 23:00:00' as timestamp), cast('2024-02-28 01:00:00' as timestamp))", "2"},
        // Halves away from zero, as RoundDec: no binary error rounds 1.005 down.
        {"udf_rounddec(1.005, 2)", "1.01"},
        {"udf_rounddec(-2.345, 2)", "-2.35"},
        {"udf_rounddec(2.5, 0)", "3"},
        {"udf_strzero(42, 5)", "00042"},
        {"udf_strzero(123456, 3)", "123456"},
        {"udf_collatebr('Ação é')", "ACAO E"},
        {"datetoint(cast('1900-01-01 12:00:00' as timestamp))", "2"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.expressao);
        const QVariant valor =
            Banco().Valor(QStringLiteral("select %1 from rdb$database").arg(QString::fromUtf8(caso.expressao)));
        // The servers may return different types for one function, so the comparison is made on
        // text. A double goes through QString::number, whose six significant digits turn 3.0 into
        // "3" and keep binary noise out of 1.01.
        QString texto = valor.toString();
        if (valor.typeId() == QMetaType::Double)
            texto = QString::number(valor.toDouble());
        EXPECT_EQ(texto, QString::fromUtf8(caso.esperado));
    }
}

TEST_P(BaseTributario, ParametroValorPrefereACompetenciaDepoisOGeral)
{
    Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, VALOR) "
                                    "values ('KOLT', 'DIASCERT', '', '30')"));
    Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, VALOR) "
                                    "values ('KOLT', 'DIASCERT', '202401', '45')"));
    // The name is asked for in lower case although the rows hold it in upper case. Period 202401
    // has its own row and gives 45, 202402 has none and falls back to the general 30, and an
    // unknown name returns the last argument.
    const QString consulta = QStringLiteral("select R_VALOR from PARAMETROVALOR('diascert', 'KOLT', '%1', 'X')");
    EXPECT_EQ(Banco().Valor(consulta.arg(QStringLiteral("202401"))).toString(), QStringLiteral("45"));
    EXPECT_EQ(Banco().Valor(consulta.arg(QStringLiteral("202402"))).toString(), QStringLiteral("30"));
    EXPECT_EQ(Banco().Valor(consulta.arg(QString())).toString(), QStringLiteral("30"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select R_VALOR from PARAMETROVALOR('NADA', 'KOLT', '', 'X')")).toString(),
              QStringLiteral("X"));
}

TEST_P(BaseTributario, EnderecoDeUmaPessoaPeloCodigo)
{
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO) values (7, 'Maria')"));
    Banco().Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, ID_TP_LOGRADOURO, "
                                    "DS_LOGRADOURO, BAIRRO, ID_MUNICIPIO) values (12, 7, 1, 1, 'DAS FLORES', 'CENTRO', 3550308)"));
    // The procedure takes 90000000 plus the address key, so 90000012 is address 12. City and state
    // come from the municipality code. Code 90000013 matches no address and yields no row, hence
    // an invalid value.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select trim(NOME) || '/' || trim(BAIRRO) || '/' || trim(CIDADE) || '/' || ESTADO "
                                           "from PROC_DRYX_ENDERECOS(90000012)")).toString(),
              QStringLiteral("DAS FLORES/CENTRO/São Paulo/SP"));
    EXPECT_FALSE(Banco().Valor(QStringLiteral("select NOME from PROC_DRYX_ENDERECOS(90000013)")).isValid());
    // The view puts the street type before the name, while the procedure's NOME leaves it out.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select LOGRADOURO from ROJ_PESSOA_VIEW where ID_PESSOA = 7")).toString(),
              QStringLiteral("Rua DAS FLORES"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, BaseTributario, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
