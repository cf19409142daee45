#include "BancoSQL.h"
#include "BancoTeste.h"
#include "BaseSchema.h"
#include "Dialeto.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

namespace {

class BaseSchema : public TesteBancoBase
{
};

TEST_P(BaseSchema, TabelasQueOFrameworkLe)
{
    for (const char *tabela : {"UVE_CLIENTES", "UVE_MUNICIPIOS", "UVE_CALENDARIO", "UVE_SUPLEMENTAR"}) {
        SCOPED_TRACE(tabela);
        EXPECT_TRUE(dbTableExist(AliasPadrao, QString::fromLatin1(tabela)));
    }
}

// A version row gets its key from the database when it arrives with none
// (0 or -1), keeps a key it brings, and holds lines far longer than a
// varchar would.
TEST_P(BaseSchema, VersaoDeFormulaRecebeChaveEGuardaTextoLongo)
{
    const QString longo = QString(5000, u'x') + QStringLiteral("fim");
    for (int chave : {-1, 0, 500}) {
        Banco().Executar(QStringLiteral("insert into UVE_FORMULA_HISTORICO (REF_FORMULA_HISTORICO, REF_FORMULA_CALCULO, "
                                        "VERSAO, FORMULA) values (%1, 7, 1, '%2')")
                             .arg(chave)
                             .arg(longo));
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(distinct REF_FORMULA_HISTORICO) from UVE_FORMULA_HISTORICO "
                                           "where REF_FORMULA_HISTORICO > 0")).toInt(),
              3);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULA_HISTORICO "
                                           "where REF_FORMULA_HISTORICO = 500")).toInt(),
              1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select FORMULA from UVE_FORMULA_HISTORICO "
                                           "where REF_FORMULA_HISTORICO = 500")).toString(),
              longo);
}

// The parties of a process are numbered within it: each process has its
// own party 1, a person is a party of a process once, and two parties of
// one process never share a number.
TEST_P(BaseSchema, PartesNumeradasDentroDoProcesso)
{
    const auto parte = [this](int processo, int pessoa, int numero) {
        Banco().Executar(QStringLiteral("insert into KOLT_PARTES_PROCESSO (ID_EXECUCAO, ID_PESSOA, ID_PARTE) "
                                        "values (%1, %2, %3)")
                             .arg(processo)
                             .arg(pessoa)
                             .arg(numero));
    };
    const auto recusada = [&](int processo, int pessoa, int numero) {
        try {
            parte(processo, pessoa, numero);
        } catch (const EBancoDados &erro) {
            return erro.Tipo() == EBancoDados::TTipo::Duplicado;
        }
        return false;
    };
    parte(1, 7, 1);
    parte(1, 8, 2);
    EXPECT_NO_THROW(parte(2, 9, 1));
    EXPECT_NO_THROW(parte(2, 7, 2));

    EXPECT_TRUE(recusada(1, 7, 3)) << "a mesma pessoa duas vezes no processo";
    EXPECT_TRUE(recusada(1, 9, 2)) << "duas partes com o mesmo número";
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PARTES_PROCESSO")).toInt(), 4);
}

// The keys the writers count on to refuse a second row: a bank reference
// number is given once per sequence (the number allocator retries on the
// refusal) and a module is linked to a book once; the same number in
// another sequence and another module on the same book are accepted.
TEST_P(BaseSchema, ChavesQueRecusamASegundaLinha)
{
    struct TCaso
    {
        const char *primeira;
        const char *aceita;
        const char *recusada;
    };
    const TCaso casos[] = {
        {"insert into ZEQ_NUMERO (SEQUENCIA, NUMERO, MODULO, REF_PARCELA) values (1, 500, 'IPTU', 10)",
         "insert into ZEQ_NUMERO (SEQUENCIA, NUMERO, MODULO, REF_PARCELA) values (2, 500, 'IPTU', 10)",
         "insert into ZEQ_NUMERO (SEQUENCIA, NUMERO, MODULO, REF_PARCELA) values (1, 500, 'ZEQ', 11)"},
        {"insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (3, 'IPTU')",
         "insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (3, 'PONF')",
         "insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (3, 'IPTU')"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.recusada);
        Banco().Executar(QString::fromUtf8(caso.primeira));
        EXPECT_NO_THROW(Banco().Executar(QString::fromUtf8(caso.aceita)));
        bool duplicada = false;
        try {
            Banco().Executar(QString::fromUtf8(caso.recusada));
        } catch (const EBancoDados &erro) {
            duplicada = erro.Tipo() == EBancoDados::TTipo::Duplicado;
        }
        EXPECT_TRUE(duplicada);
    }
}

// The Firebird and PostgreSQL forms describe the same tables and columns.
TEST(BaseSchemaFormas, MesmasTabelasEColunasNosDoisServidores)
{
    if (ServidoresDeTeste().size() < 2)
        GTEST_SKIP() << "KOLT_TEST_PG não definido: só o Firebird está disponível";
    const TBancoTeste firebird(TServidorTeste::Firebird, QStringLiteral("forma_firebird"));
    const TBancoTeste postgres(TServidorTeste::Postgres, QStringLiteral("forma_postgres"));

    QStringList tabelasFirebird, tabelasPostgres;
    for (const QString &prefixo : {QStringLiteral("UVE_"), QStringLiteral("ROJ_"), QStringLiteral("ZEQ_"),
                                   QStringLiteral("KOLT_"), QStringLiteral("DRYX_"), QStringLiteral("IPTU_"),
                                   QStringLiteral("PONF_"), QStringLiteral("BLQ_"), QStringLiteral("ZOC_"),
                                   QStringLiteral("CAJ_"), QStringLiteral("FYQ_"), QStringLiteral("MURV_"),
                                   QStringLiteral("WEXL_"), QStringLiteral("DAV_")}) {
        QStringList achadas;
        dbTableList(QStringLiteral("forma_firebird"), achadas, prefixo);
        tabelasFirebird += achadas;
        dbTableList(QStringLiteral("forma_postgres"), achadas, prefixo);
        tabelasPostgres += achadas;
    }
    ASSERT_FALSE(tabelasFirebird.isEmpty());
    EXPECT_EQ(tabelasFirebird, tabelasPostgres);
    for (const QString &tabela : std::as_const(tabelasFirebird)) {
        SCOPED_TRACE(tabela.toStdString());
        QStringList colunasFirebird, colunasPostgres;
        dbFieldList(QStringLiteral("forma_firebird"), tabela, colunasFirebird);
        dbFieldList(QStringLiteral("forma_postgres"), tabela, colunasPostgres);
        EXPECT_EQ(colunasFirebird, colunasPostgres);
    }
}

TEST(BaseSchemaFormas, ImpressaoMudaComOServidor)
{
    EXPECT_NE(TBaseSchema::Impressao(TBaseSchema::TServidor::Firebird),
              TBaseSchema::Impressao(TBaseSchema::TServidor::Postgres));
    EXPECT_FALSE(TBaseSchema::Comandos(TBaseSchema::TServidor::Firebird).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, BaseSchema, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
