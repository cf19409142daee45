/*
 * Checks the reference lists a new database starts with, on each test server: states,
 * municipalities, banks, street types, marital statuses, the data dictionary and the table
 * catalogue. Most tests read the seeded tables and compare them with fixed counts, known rows or
 * the real schema. The dictionary is checked on the database the program builds, the rest on the
 * bare base. The last test runs the loader itself on damaged copies of its data folder, inside a
 * transaction it always means to undo.
 */
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ListasReferencia.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

namespace {

// The lists as a new database has them, on each server.
class ListasReferencia : public TesteBancoBase
{
};

TEST_P(ListasReferencia, UnidadesEMunicipiosComOsCodigosDoIBGE)
{
    // The 26 states and the Federal District.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ROJ_ESTADO")).toInt(), 27);
    // The join below must reach this same total: a municipality whose code, name or state differs
    // between the two lists drops out of the count and fails the test.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ROJ_MUNICIPIO")).toInt(), 5570);
    // The administration module's list holds the same municipalities, in use.
    EXPECT_EQ(Banco().Valor(QStringLiteral(
                                "select count(*) from UVE_MUNICIPIOS U "
                                "join ROJ_MUNICIPIO M on (M.ID_MUNICIPIO = U.ID_MUNICIPIO) "
                                "join ROJ_ESTADO E on (E.ID_ESTADO = M.ID_ESTADO) "
                                "where U.CODIGO_MUNICIPIO = U.ID_MUNICIPIO and U.NOME_MUNICIPIO = M.DS_MUNICIPIO "
                                "and U.UF = E.UF and U.ATIVO = 'S'"))
                  .toInt(),
              5570);

    struct TCaso
    {
        int codigo;
        const char *nome;
        const char *uf;
    };
    // The first two digits of a municipality code are its state's code, as 35 in 3550308 for SP.
    // The names also exercise accents and an apostrophe, which the load has to carry through
    // unchanged.
    const TCaso casos[] = {
        {3550308, "São Paulo", "SP"},
        {5300108, "Brasília", "DF"},
        {1100015, "Alta Floresta D'Oeste", "RO"},
        {4220000, "Balneário Rincão", "SC"},
        {2410306, "Serra Caiada", "RN"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select M.DS_MUNICIPIO || '/' || E.UF from ROJ_MUNICIPIO M "
                                               "join ROJ_ESTADO E on (E.ID_ESTADO = M.ID_ESTADO) "
                                               "where M.ID_MUNICIPIO = %1")
                                    .arg(caso.codigo)),
                  QString::fromUtf8(caso.nome) + u'/' + QLatin1String(caso.uf));
    }
}

TEST_P(ListasReferencia, BancosPeloCodigoDeCompensacao)
{
    EXPECT_GT(Banco().Valor(QStringLiteral("select count(*) from UVE_TABELAS_INTERNAS where TIPO = 'BANCOS'")).toInt(),
              400);
    // Codes are text with their leading zeros: Banco do Brasil is '001', and a load that treated
    // it as the number 1 would leave a key of length 1 and be counted here.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_TABELAS_INTERNAS "
                                           "where TIPO = 'BANCOS' and char_length(CHAVE) <> 3")).toInt(),
              0);
    EXPECT_EQ(Banco().Valor(QStringLiteral(
                  "select DESCRICAO from UVE_TABELAS_INTERNAS where TIPO = 'BANCOS' and CHAVE = '001'")),
              QStringLiteral("Banco do Brasil S.A."));
    EXPECT_EQ(Banco().Valor(QStringLiteral(
                  "select DESCRICAO from UVE_TABELAS_INTERNAS where TIPO = 'BANCOS' and CHAVE = '104'")),
              QStringLiteral("Caixa Econômica Federal"));
}

// The address of a new person needs a street type, and the postal-code
// lookup picks the first type whose name starts with the one the service
// gives: each name once, whatever its case. The person model takes marital
// statuses 0 to 5 only.
TEST_P(ListasReferencia, TiposDeLogradouroEEstadosCivisDoCadastroDePessoas)
{
    EXPECT_GT(Banco().Valor(QStringLiteral("select count(*) from ROJ_TP_LOGRADOURO")).toInt(), 40);
    // The grouped query returns a row only for a name that repeats, so no duplicates means no row
    // and Valor gives a null QVariant. Upper case makes "Rua" and "RUA" count as the same name.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ROJ_TP_LOGRADOURO "
                                           "group by upper(DS_TP_LOGRADOURO) having count(*) > 1")),
              QVariant());
    for (const char *nome : {"Rua", "Avenida", "Travessa", "Praça", "Rodovia", "Estrada", "Servidão", "Anel Viário"}) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(Banco()
                      .Valor(QStringLiteral("select count(*) from ROJ_TP_LOGRADOURO where DS_TP_LOGRADOURO = '%1'")
                                 .arg(QString::fromUtf8(nome)))
                      .toInt(),
                  1);
    }

    // Code and name are read in code order and compared as one whole list, so an extra status, a
    // gap or a swapped name fails as surely as a wrong text.
    TConsulta estados(AliasPadrao);
    estados.Preparar(QStringLiteral("select ID_TP_ESTADO_CIVIL, DS_TP_ESTADO_CIVIL from ROJ_TP_ESTADO_CIVIL "
                                    "order by ID_TP_ESTADO_CIVIL"));
    estados.Executar();
    QStringList lidos;
    while (estados.Proximo())
        lidos.append(estados.Valor(0).toString() + u' ' + estados.Valor(1).toString());
    EXPECT_EQ(lidos, (QStringList{QStringLiteral("0 Solteiro(a)"), QStringLiteral("1 Casado(a)"),
                                  QStringLiteral("2 Divorciado(a)"), QStringLiteral("3 Viúvo(a)"),
                                  QStringLiteral("4 Separado(a) judicialmente"), QStringLiteral("5 União estável")}));
}

// The windows build their selects from the dictionary: every field it
// describes on a new database, besides the SQL details, is a column of its
// table there, and so is the key of each described table.
class DicionarioBancoNovo : public TesteBanco
{
};

TEST_P(DicionarioBancoNovo, CamposEChavesSaoColunasDasTabelas)
{
    TConsulta campos(AliasPadrao);
    // Fields and table keys come through one union so that a single loop checks both. The coalesce
    // matters: a null TIPO_DADO compared with 4 is neither true nor false, and the row would
    // silently escape the check.
    campos.Preparar(QStringLiteral("select TABELA, NOME_CAMPO from UVE_DICIONARIO_DADOS "
                                   "where coalesce(TIPO_DADO, 0) <> 4 "
                                   "union all select TABELA, CAMPO_CHAVE from UVE_DICIONARIO_TABELAS"));
    campos.Executar();
    int lidos = 0;
    while (campos.Proximo()) {
        ++lidos;
        // Trimmed because a fixed-width column comes back padded with blanks, which would not
        // match a name in the schema.
        const QString tabela = campos.Valor(0).toString().trimmed();
        const QString campo = campos.Valor(1).toString().trimmed();
        EXPECT_TRUE(ExisteCampo(AliasPadrao, tabela, campo)) << tabela.toStdString() << "." << campo.toStdString();
    }
    // An empty dictionary would pass the loop without checking anything; this floor makes that a
    // failure.
    EXPECT_GT(lidos, 20);
}

INSTANTIATE_TEST_SUITE_P(Servidores, DicionarioBancoNovo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// Every table of the base is in the explorer's catalogue, with a
// description, and the catalogue names no table the base lacks.
TEST_P(ListasReferencia, CatalogoComTodasAsTabelasDaBase)
{
    QStringList tabelas;
    // The empty prefix asks for the tables of every module.
    dbTableList(AliasPadrao, tabelas, QString());
    tabelas.removeIf([](const QString &nome) { return nome.contains(u'$'); });   // Firebird's own
    QStringList catalogo;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select TABELA, DESCRICAO from UVE_DESCRICAO_TABELAS order by TABELA"));
    consulta.Executar();
    while (consulta.Proximo()) {
        catalogo.append(consulta.Valor(0).toString());
        EXPECT_FALSE(consulta.Valor(1).toString().trimmed().isEmpty()) << consulta.Valor(0).toString().toStdString();
    }
    // List equality goes position by position, so both sides must be in name order: the query
    // orders the catalogue and this sorts the schema's list. One comparison then catches a table
    // without an entry, an entry without a table and a repeated entry.
    tabelas.sort();
    EXPECT_EQ(catalogo, tabelas);
}

// A broken data file stops the load with the file and the line, before
// its row reaches the database.
TEST_P(ListasReferencia, ArquivoComDefeitoDizOndeEsta)
{
    struct TCaso
    {
        const char *nome;
        const char *municipios;
        const char *mensagem;
    };
    const TCaso casos[] = {
        {"campo a mais", "ID_MUNICIPIO;NOME;ID_ESTADO;UF\n9999901;Vila Nova;35;SP\n9999902;Vila;Velha;35;SP\n",
         "Lista de referência municipios.csv, linha 3: 5 campos onde o cabeçalho tem 4."},
        {"campo que falta", "ID_MUNICIPIO;ID_ESTADO;UF\n9999901;35;SP\n",
         "Lista de referência municipios.csv sem o campo NOME."},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case works on its own copy of the real data folder, so the other lists stay valid
        // and the defect under test is the one that stops the load.
        QTemporaryDir pasta;
        const QDir dados(TListasReferencia::Pasta());
        for (const QString &arquivo : dados.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(dados.filePath(arquivo), pasta.filePath(arquivo)));
        QFile estados(pasta.filePath(QStringLiteral("estados.csv")));
        QFile municipios(pasta.filePath(QStringLiteral("municipios.csv")));
        // A copied file keeps the permissions of its source, which may be read-only; without write
        // permission the two opens below would fail.
        for (QFile *arquivo : {&estados, &municipios})
            arquivo->setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(estados.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A header with no rows: the base already holds the states, and loading them again would
        // collide with those rows.
        estados.write("ID_ESTADO;UF;NOME\n");
        estados.close();
        ASSERT_TRUE(municipios.open(QIODevice::WriteOnly | QIODevice::Truncate));
        municipios.write(caso.municipios);
        // Closing flushes the text to disk before the loader opens the file.
        municipios.close();

        // This handle shares the connection Banco() uses, so the transaction covers all that the
        // loader writes and the count at the end reads through the same connection.
        QSqlDatabase db = Banco().Conexao();
        ASSERT_TRUE(db.transaction());
        try {
            TListasReferencia::Carregar(db, pasta.path());
            // Reached only when the load accepts the broken file.
            ADD_FAILURE() << "sem erro";
        } catch (const EKoltErro &erro) {
            EXPECT_EQ(erro.Mensagem(), QString::fromUtf8(caso.mensagem));
        }
        // Undoes whatever was loaded before the defect, so the next case starts from the same
        // base.
        db.rollback();
    }
    // The test rows use codes from 9999901 up, above the real ones, so any row found here was left
    // behind by a load that failed.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ROJ_MUNICIPIO where ID_MUNICIPIO > 9999900")).toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ListasReferencia, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
