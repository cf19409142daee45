// The program's Firebird driver, seen through QtSql as the program uses it:
// true nulls, reads that see other connections' commits at once, one
// statement run in and out of a transaction, writes outside a transaction
// committed or undone whole, the wait for a locked row, numbers rounded to
// their column, texts and bytes in blobs, and going back in a result.

#include "BancoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "firebird/DriverFirebird.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

const QString dfbt_Outra = QStringLiteral("kolt_teste_driver_outra");

class DriverFirebird : public testing::Test
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<TBancoTeste>(TServidorTeste::Firebird, AliasPadrao);
        banco->Executar(QStringLiteral("create table T_DRV (ID integer not null primary key, "
                                       "OBRIGATORIO varchar(10) not null, OPCIONAL integer)"));
        banco->Executar(QStringLiteral("insert into T_DRV values (1, 'A', null)"));
    }

    void TearDown() override
    {
        if (QSqlDatabase::contains(dfbt_Outra)) {
            QSqlDatabase::database(dfbt_Outra, false).close();
            QSqlDatabase::removeDatabase(dfbt_Outra);
        }
        banco.reset();
    }

    QSqlDatabase Conexao() const { return banco->Conexao(); }

    // A second connection to the same file.
    QSqlDatabase Outra() const
    {
        if (QSqlDatabase::contains(dfbt_Outra))
            return QSqlDatabase::database(dfbt_Outra, false);
        return AbrirConexao(dfbt_Outra, banco->Parametros());
    }

    static QVariant Primeiro(const QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery query(db);
        if (!query.exec(sql))
            throw ErroDoBanco(query.lastError(), sql, db);
        return query.next() ? query.value(0) : QVariant();
    }

    std::unique_ptr<TBancoTeste> banco;
};

TEST_F(DriverFirebird, EstaRegistradoEAbreAsConexoesDoPrograma)
{
    EXPECT_EQ(Conexao().driverName(), QLatin1String(NomeDriverFirebird));
    EXPECT_EQ(TDialeto::DaConexao(Conexao()).NomeDoServidor(), QStringLiteral("Firebird"));
}

// A null goes as a null even where the server describes the parameter as
// "not null" (a not-null column, a comparison with one).
TEST_F(DriverFirebird, NuloChegaComoNulo)
{
    QSqlQuery insercao(Conexao());
    ASSERT_TRUE(insercao.prepare(QStringLiteral("insert into T_DRV (ID, OBRIGATORIO) values (:ID, :OBRIGATORIO)")));
    insercao.bindValue(QStringLiteral(":ID"), 2);
    insercao.bindValue(QStringLiteral(":OBRIGATORIO"), QVariant(QMetaType(QMetaType::QString)));
    EXPECT_FALSE(insercao.exec());
    EXPECT_EQ(Primeiro(Conexao(), QStringLiteral("select count(*) from T_DRV")).toInt(), 1);

    QSqlQuery comparacao(Conexao());
    ASSERT_TRUE(comparacao.prepare(QStringLiteral("select count(*) from T_DRV where OBRIGATORIO = :P or ID = :ID")));
    comparacao.bindValue(QStringLiteral(":P"), QString());
    comparacao.bindValue(QStringLiteral(":ID"), QVariant());
    ASSERT_TRUE(comparacao.exec()) << comparacao.lastError().text().toStdString();
    ASSERT_TRUE(comparacao.next());
    EXPECT_EQ(comparacao.value(0).toInt(), 0);

    QSqlQuery alteracao(Conexao());
    ASSERT_TRUE(alteracao.prepare(QStringLiteral("update T_DRV set OPCIONAL = coalesce(:P, 7) where ID = 1")));
    alteracao.bindValue(QStringLiteral(":P"), QVariant(QMetaType(QMetaType::Int)));
    ASSERT_TRUE(alteracao.exec()) << alteracao.lastError().text().toStdString();
    EXPECT_EQ(alteracao.numRowsAffected(), 1);
    EXPECT_EQ(Primeiro(Conexao(), QStringLiteral("select OPCIONAL from T_DRV where ID = 1")).toInt(), 7);
}

// A read outside a transaction sees at once what another connection
// committed, and what this one wrote outside a transaction, through one
// statement prepared once.
TEST_F(DriverFirebird, LeituraForaDeTransacaoVeOQueFoiConfirmado)
{
    QSqlQuery contagem(Conexao());
    ASSERT_TRUE(contagem.prepare(QStringLiteral("select count(*) from T_DRV")));
    const auto linhas = [&contagem] {
        EXPECT_TRUE(contagem.exec()) << contagem.lastError().text().toStdString();
        return contagem.next() ? contagem.value(0).toInt() : -1;
    };
    EXPECT_EQ(linhas(), 1);
    ExecutarTexto(Outra(), QStringLiteral("insert into T_DRV values (2, 'B', null)"));
    EXPECT_EQ(linhas(), 2);
    ExecutarTexto(Conexao(), QStringLiteral("insert into T_DRV values (3, 'C', null)"));
    EXPECT_EQ(linhas(), 3);
    EXPECT_EQ(Primeiro(Outra(), QStringLiteral("select count(*) from T_DRV")).toInt(), 3);
}

// The statement is not tied to the transaction of its first run.
TEST_F(DriverFirebird, SentencaPreparadaUmaVezRodaEmQualquerTransacao)
{
    QSqlQuery insercao(Conexao());
    ASSERT_TRUE(insercao.prepare(QStringLiteral("insert into T_DRV (ID, OBRIGATORIO) values (?, 'X')")));
    const auto inserir = [&insercao](int id) {
        insercao.addBindValue(id);
        EXPECT_TRUE(insercao.exec()) << insercao.lastError().text().toStdString();
    };
    ASSERT_TRUE(Conexao().transaction());
    inserir(2);
    ASSERT_TRUE(Conexao().rollback());
    inserir(3);
    ASSERT_TRUE(Conexao().transaction());
    inserir(4);
    EXPECT_EQ(Primeiro(Outra(), QStringLiteral("select list(ID) from T_DRV")).toString(), QStringLiteral("1,3"));
    ASSERT_TRUE(Conexao().commit());
    EXPECT_EQ(Primeiro(Outra(), QStringLiteral("select list(ID) from T_DRV")).toString(), QStringLiteral("1,3,4"));
}

// A write that fails outside a transaction leaves nothing behind, and no
// transaction open: the connection goes on.
TEST_F(DriverFirebird, EscritaQueFalhaForaDeTransacaoNaoDeixaNada)
{
    // The second row copied has no value for the not-null column.
    QSqlQuery copia(Conexao());
    ExecutarTexto(Conexao(), QStringLiteral("insert into T_DRV values (2, 'B', null)"));
    EXPECT_FALSE(copia.exec(QStringLiteral("insert into T_DRV (ID, OBRIGATORIO) select ID + 10, "
                                           "case when ID = 2 then null else 'Y' end from T_DRV")));
    EXPECT_EQ(Primeiro(Outra(), QStringLiteral("select list(ID) from T_DRV")).toString(), QStringLiteral("1,2"));
    ASSERT_TRUE(Conexao().transaction());
    ASSERT_TRUE(Conexao().commit());
}

// A write that meets a row another transaction holds waits up to the lock
// timeout, then fails as the program's lock conflict.
TEST_F(DriverFirebird, EsperaPorTravaTerminaEmBloqueio)
{
    const QString nome = QStringLiteral("kolt_teste_driver_espera");
    {
        const TParametrosConexao p = banco->Parametros();
        QSqlDatabase espera = QSqlDatabase::addDatabase(QLatin1String(NomeDriverFirebird), nome);
        espera.setDatabaseName(p.Banco);
        espera.setUserName(p.Usuario);
        espera.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8;ISC_TPB_LOCK_TIMEOUT=2"));
        ASSERT_TRUE(espera.open()) << espera.lastError().text().toStdString();

        QSqlDatabase outra = Outra();
        ASSERT_TRUE(outra.transaction());
        ExecutarTexto(outra, QStringLiteral("update T_DRV set OBRIGATORIO = 'OUTRA' where ID = 1"));

        QElapsedTimer relogio;
        relogio.start();
        try {
            ExecutarTexto(espera, QStringLiteral("update T_DRV set OBRIGATORIO = 'ESPERA' where ID = 1"));
            ADD_FAILURE() << "a alteração não esperou a trava";
        } catch (const EBancoDados &erro) {
            EXPECT_EQ(erro.Tipo(), EBancoDados::TTipo::Bloqueio) << erro.what();
        }
        // The server counts the wait in whole seconds, loosely.
        EXPECT_GE(relogio.elapsed(), 900);
        EXPECT_LT(relogio.elapsed(), 6000);
        outra.rollback();
        espera.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// A number meets a column with decimals rounded half away from zero, as
// its decimal text reads; a text must hold a number.
TEST_F(DriverFirebird, NumerosArredondadosAsCasasDaColuna)
{
    banco->Executar(QStringLiteral("create table T_NUM (ID integer, CURTO numeric(9,2), DUPLO double precision, INTEIRO integer)"));
    struct Caso
    {
        const char *nome;
        const char *coluna;
        QVariant valor;
        QVariant esperado;   // invalid: refused
    };
    const Caso casos[] = {
        {"meio para cima", "CURTO", 1.005, 1.01},
        {"meio negativo", "CURTO", -1.005, -1.01},
        {"abaixo do meio", "CURTO", 2.344, 2.34},
        {"texto com decimais", "CURTO", QStringLiteral("2.675"), 2.68},
        {"texto com expoente", "CURTO", QStringLiteral("1.5e3"), 1500.0},
        {"double sem casas", "DUPLO", 1234567.125, 1234567.125},
        {"inteiro de um double", "INTEIRO", 2.5, 3},
        {"inteiro de um texto", "INTEIRO", QStringLiteral(" 42 "), 42},
        {"texto que não é número", "CURTO", QStringLiteral("abc"), QVariant()},
        {"texto com decimais num inteiro", "INTEIRO", QStringLiteral("12.5"), QVariant()},
        {"texto vazio", "INTEIRO", QStringLiteral(""), QVariant()},
    };
    int id = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QSqlQuery query(Conexao());
        ASSERT_TRUE(query.prepare(QStringLiteral("insert into T_NUM (ID, %1) values (:ID, :V)").arg(QLatin1String(c.coluna))));
        query.bindValue(QStringLiteral(":ID"), ++id);
        query.bindValue(QStringLiteral(":V"), c.valor);
        const bool gravou = query.exec();
        EXPECT_EQ(gravou, c.esperado.isValid()) << query.lastError().text().toStdString();
        if (!gravou) {
            EXPECT_TRUE(query.lastError().text().contains(QStringLiteral("não é um número válido")));
            continue;
        }
        const QVariant lido = Primeiro(Conexao(), QStringLiteral("select %1 from T_NUM where ID = %2").arg(QLatin1String(c.coluna)).arg(id));
        EXPECT_DOUBLE_EQ(lido.toDouble(), c.esperado.toDouble());
    }
}

// Text blobs keep what the clerk wrote, accents and all; binary blobs keep
// every byte.
TEST_F(DriverFirebird, BlobsIdaEVolta)
{
    banco->Executar(QStringLiteral("create table T_BLOB (ID integer, TEXTO blob sub_type 1, BYTES blob sub_type 0)"));
    QByteArray bytes;
    for (int i = 0; i < 256 * 300; ++i)
        bytes.append(static_cast<char>(i % 256));
    const QString texto = QStringLiteral("Ação, coração e pão: ç ã é € ") + QString(40000, u'x');
    QSqlQuery insercao(Conexao());
    ASSERT_TRUE(insercao.prepare(QStringLiteral("insert into T_BLOB values (1, :TEXTO, :BYTES)")));
    insercao.bindValue(QStringLiteral(":TEXTO"), texto);
    insercao.bindValue(QStringLiteral(":BYTES"), bytes);
    ASSERT_TRUE(insercao.exec()) << insercao.lastError().text().toStdString();

    QSqlQuery leitura(Conexao());
    ASSERT_TRUE(leitura.exec(QStringLiteral("select TEXTO, BYTES, char_length(TEXTO) from T_BLOB")));
    ASSERT_TRUE(leitura.next());
    EXPECT_EQ(QString::fromUtf8(leitura.value(0).toByteArray()), texto);
    EXPECT_EQ(leitura.value(1).toByteArray(), bytes);
    EXPECT_EQ(leitura.value(2).toInt(), texto.size());
}

// A scrollable result goes back to rows it read; a forward-only one does
// not.
TEST_F(DriverFirebird, ResultadoRolavelVoltaAsLinhasLidas)
{
    for (int id = 2; id <= 5; ++id)
        banco->Executar(QStringLiteral("insert into T_DRV values (%1, 'N%1', %1)").arg(id));
    const QString sql = QStringLiteral("select ID from T_DRV order by ID");
    QSqlQuery rolavel(Conexao());
    ASSERT_TRUE(rolavel.exec(sql));
    ASSERT_TRUE(rolavel.last());
    EXPECT_EQ(rolavel.value(0).toInt(), 5);
    EXPECT_EQ(rolavel.at(), 4);
    ASSERT_TRUE(rolavel.seek(1));
    EXPECT_EQ(rolavel.value(0).toInt(), 2);
    ASSERT_TRUE(rolavel.previous());
    EXPECT_EQ(rolavel.value(0).toInt(), 1);
    EXPECT_FALSE(rolavel.seek(5));

    QSqlQuery adiante(Conexao());
    adiante.setForwardOnly(true);
    ASSERT_TRUE(adiante.exec(sql));
    ASSERT_TRUE(adiante.seek(2));
    EXPECT_EQ(adiante.value(0).toInt(), 3);
    ASSERT_TRUE(adiante.next());
    EXPECT_EQ(adiante.value(0).toInt(), 4);
}

// DDL outside a transaction while a read is still going on: the read goes
// on to its end.
TEST_F(DriverFirebird, DDLNaoInterrompeUmaLeituraEmCurso)
{
    banco->Executar(QStringLiteral("insert into T_DRV values (2, 'B', null)"));
    banco->Executar(QStringLiteral("insert into T_DRV values (3, 'C', null)"));
    QSqlQuery leitura(Conexao());
    leitura.setForwardOnly(true);
    ASSERT_TRUE(leitura.exec(QStringLiteral("select ID from T_DRV order by ID")));
    ASSERT_TRUE(leitura.next());
    banco->Executar(QStringLiteral("create table T_NOVA (ID integer)"));
    QStringList resto;
    while (leitura.next())
        resto << leitura.value(0).toString();
    EXPECT_FALSE(leitura.lastError().isValid()) << leitura.lastError().text().toStdString();
    EXPECT_EQ(resto, QStringList({QStringLiteral("2"), QStringLiteral("3")}));
}

// What the driver tells of a table and of a result, for the windows that
// build themselves from it.
TEST_F(DriverFirebird, DescreveTabelasEColunas)
{
    EXPECT_TRUE(Conexao().tables().contains(QStringLiteral("T_DRV")));
    const QSqlRecord colunas = Conexao().record(QStringLiteral("t_drv"));
    ASSERT_EQ(colunas.count(), 3);
    EXPECT_EQ(colunas.field(1).name(), QStringLiteral("OBRIGATORIO"));
    EXPECT_EQ(colunas.field(1).metaType().id(), QMetaType::QString);
    EXPECT_EQ(colunas.field(1).length(), 10);
    EXPECT_EQ(colunas.field(1).requiredStatus(), QSqlField::Required);
    EXPECT_EQ(colunas.field(2).requiredStatus(), QSqlField::Optional);
    const QSqlIndex chave = Conexao().primaryIndex(QStringLiteral("T_DRV"));
    ASSERT_EQ(chave.count(), 1);
    EXPECT_EQ(chave.fieldName(0), QStringLiteral("ID"));

    // Dropping a table read a moment ago: the connection's read transaction
    // does not hold it.
    EXPECT_EQ(Primeiro(Conexao(), QStringLiteral("select count(*) from T_DRV")).toInt(), 1);
    EXPECT_NO_THROW(banco->Executar(QStringLiteral("drop table T_DRV")));
    EXPECT_FALSE(Conexao().tables().contains(QStringLiteral("T_DRV")));
}

} // namespace
