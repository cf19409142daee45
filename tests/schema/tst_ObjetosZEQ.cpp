/*
 * Calls the stored procedures, views and triggers of the ZEQ module through plain SQL and compares
 * their answers with values worked out by hand. The fixture prepares the base and runs
 * Atualiza_ZEQ before a test body starts; the body then inserts the rows its case needs, selects
 * from the object and checks one column at a time. Reads go through Banco().Valor, while a
 * procedure that writes rows goes through Gravando, which commits. Rows pile up within a test, so
 * later expectations depend on earlier inserts and the order of the steps matters. The suite runs
 * once per server from ServidoresDeTeste, and SQL that differs between servers branches on
 * Postgres().
 */
#include "AlteracoesDB.h"
#include "AtualizaZEQ.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ProcedimentosZEQ.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>

namespace {

// What the common tax module's objects compute, on a bare base brought to
// the version the program asks for.
class ObjetosZEQ : public TesteBancoBase
{
protected:
    // googletest calls this before each test. Atualiza_ZEQ comes last because it works on the base
    // that the two calls before it have prepared; the test bodies then find the module's objects
    // already installed.
    void SetUp() override
    {
        TesteBancoBase::SetUp();
        CreateHistTable();
        Atualiza_ZEQ(9, 45);
    }

    // Sets a parameter by deleting it and inserting it again, so a test can call this twice for
    // one key, as the certificate test does with S and then N. The delete ignores COMPETENCIA and
    // takes the rows of all competences; the new row has an empty one. The arguments go into the
    // SQL text unchanged, so they must not contain an apostrophe.
    void Parametro(const QString &modulo, const QString &codigo, const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = '%1' and PARAMETRO = '%2'").arg(modulo, codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, VALOR) "
                                        "values ('%1', '%2', '', '%3')").arg(modulo, codigo, valor));
    }

    // Drops the time of day, so the expectations compare calendar days only. A null result becomes
    // an invalid QDate, which equals none of the dates expected.
    QDate Data(const QString &sql) { return Banco().Valor(sql).toDateTime().date(); }

    // A procedure that records rows, in a transaction of its own.
    QString Gravando(const QString &sql)
    {
        // The value is copied into a QString before Confirmar, so nothing is read from the query
        // after its transaction has ended. Only the first column of the first row is returned, and
        // no row gives an empty string. The commit is what lets the later reads through Banco()
        // rely on the recorded row.
        TTransacao transacao(AliasPadrao);
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        consulta.Executar();
        const QString valor = consulta.Proximo() ? consulta.Valor(0).toString() : QString();
        transacao.Confirmar();
        return valor;
    }
};

// The due date factor counts days from 07/10/1997, which is therefore 0. 03/07/2000 is 1000 days
// later, and its 18:30 must not add a day or change the result.
TEST_P(ObjetosZEQ, FatorDeVencimentoEDigitoModulo10)
{
    EXPECT_EQ(Banco().Valor(QStringLiteral("select FV from FATOR_VENC(cast('1997-10-07 00:00:00' as timestamp))")).toInt(), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select FV from FATOR_VENC(cast('2000-07-03 18:30:00' as timestamp))")).toInt(), 1000);
    // Today, with the field's restart at 1000 after 9999 (22/02/2025).
    const qint64 dias = QDate(1997, 10, 7).daysTo(QDate::currentDate());
    // A null date stands for today, so the expected value is computed at run time. Up to 9999 the
    // factor is the plain day count; after that it cycles through 1000 to 9999. Day 10000 gives
    // (10000 - 1000) % 9000 + 1000 = 1000, and day 18999 gives 9999, with 1000 again the day
    // after.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select FV from FATOR_VENC(null)")).toInt(),
              dias > 9999 ? (dias - 1000) % 9000 + 1000 : dias);

    // Cases at the edges of the rule: for "0" the sum is 0 and 10 - 0 has to come out as the
    // single digit 0. For "12345", from the right, 5x2=10 adds 1, then 4, 3x2=6, 2 and 1x2=2 make
    // 15, so 10 - 5 = 5. "26.15-33" must give the same digit as "261533", since punctuation is
    // skipped and does not shift the alternating weights.
    struct TCaso
    {
        const char *sequencia;
        const char *digito;
    };
    // 261533: from the right 3x2=6, 3, 5x2=10, 1, 6x2=12, 2; digits add to
    // 16, so 10 - 6 = 4.
    for (const TCaso caso : {TCaso{"0", "0"}, TCaso{"261533", "4"}, TCaso{"12345", "5"}, TCaso{"26.15-33", "4"}}) {
        SCOPED_TRACE(caso.sequencia);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select DIGITO from DIGITO_B10('%1')").arg(QLatin1String(caso.sequencia)))
                      .toString(),
                  QLatin1String(caso.digito));
    }
}

// The first argument is the starting date and the second says whether Saturday is a working day: 0
// moves Saturday 01/06/2024 on to Monday, 1 leaves it where it is. A date that is already a
// working day is returned unchanged, not pushed to the next one.
TEST_P(ObjetosZEQ, DiaUtilPulaFimDeSemanaEFeriados)
{
    const QString consulta =
        QStringLiteral("select PROX_DIA_UTIL from DIAUTIL(cast('%1 00:00:00' as timestamp), %2)");
    EXPECT_EQ(Data(consulta.arg(QStringLiteral("2024-06-02")).arg(0)), QDate(2024, 6, 3));   // Sunday
    EXPECT_EQ(Data(consulta.arg(QStringLiteral("2024-06-01")).arg(0)), QDate(2024, 6, 3));   // Saturday
    EXPECT_EQ(Data(consulta.arg(QStringLiteral("2024-06-01")).arg(1)), QDate(2024, 6, 1));   // Saturday, working
    // An annual holiday (kept with another year) on that Monday.
    Banco().Executar(QStringLiteral("insert into UVE_CALENDARIO (DATA, ANUAL, ORIGEM) values ('2019-06-03 00:00:00', 'S', 0)"));
    // Sunday moves to Monday the 3rd, which the annual row from 2019 blocks by day and month
    // alone, so the search goes on to Tuesday the 4th. This shows that weekend and holiday are
    // checked again after each step forward.
    EXPECT_EQ(Data(consulta.arg(QStringLiteral("2024-06-02")).arg(0)), QDate(2024, 6, 4));
    // A holiday of another module's calendar does not count.
    Banco().Executar(QStringLiteral("insert into UVE_CALENDARIO (DATA, ANUAL, ORIGEM) values ('2024-06-04 00:00:00', 'N', 2)"));
    // The row for the 4th has ORIGEM 2 where the earlier holiday had 0, so the answer stays the
    // same. If the procedure ignored ORIGEM, it would move on to the 5th.
    EXPECT_EQ(Data(consulta.arg(QStringLiteral("2024-06-02")).arg(0)), QDate(2024, 6, 4));
}

TEST_P(ObjetosZEQ, PessoaBloqueadaPelaUltimaLinha)
{
    // Person 5: the latest row is inactive although an older one blocks all.
    Banco().Executar(QStringLiteral("insert into KOLT_LISTA_BLOQUEIO (ID_LISTA_BLOQUEIO, ID_PESSOA, ST_BLOQUEIO, TP_BLOQUEIO) "
                                    "values (1, 5, 0, 7)"));
    // The higher ID_LISTA_BLOQUEIO makes this the latest row of person 5. Its ST_BLOQUEIO is 1,
    // the inactive state, while 0 marks a block in force.
    Banco().Executar(QStringLiteral("insert into KOLT_LISTA_BLOQUEIO (ID_LISTA_BLOQUEIO, ID_PESSOA, ST_BLOQUEIO, TP_BLOQUEIO) "
                                    "values (2, 5, 1, 7)"));
    Banco().Executar(QStringLiteral("insert into KOLT_LISTA_BLOQUEIO (ID_LISTA_BLOQUEIO, ID_PESSOA, ST_BLOQUEIO, TP_BLOQUEIO) "
                                    "values (3, 6, 0, 7)"));
    Banco().Executar(QStringLiteral("insert into KOLT_LISTA_BLOQUEIO (ID_LISTA_BLOQUEIO, ID_PESSOA, ST_BLOQUEIO, TP_BLOQUEIO) "
                                    "values (4, 8, 0, 5)"));
    struct TCaso
    {
        int pessoa, tipo, bloqueio;
    };
    // Each entry is person, type asked for and expected answer. TP_BLOQUEIO is read as a sum of 1,
    // 2 and 4 for types 1, 2 and 3: person 6 has 7 = 1 + 2 + 4 and is blocked for all three,
    // person 8 has 5 = 1 + 4 and is free for type 2 only. Person 5 is free because of the latest
    // row, and person 9 because there is no row at all.
    const TCaso casos[] = {{5, 1, 0}, {6, 1, 1}, {6, 2, 1}, {6, 3, 1}, {8, 1, 1}, {8, 2, 0}, {8, 3, 1}, {9, 1, 0}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(QStringLiteral("pessoa %1 tipo %2").arg(caso.pessoa).arg(caso.tipo).toStdString());
        EXPECT_EQ(Banco().Valor(QStringLiteral("select O_BLOQUEIO from PROC_PESSOA_BLOQUEADA(%1, %2)")
                                    .arg(caso.pessoa)
                                    .arg(caso.tipo))
                      .toInt(),
                  caso.bloqueio);
    }
}

TEST_P(ObjetosZEQ, ClassificacaoDeReceitaDasContasNovas)
{
    Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values ('01', 'IPTU', 'IPTU')"));
    Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, COMPETENCIA, TIPO) values ('IPTU', 100, '', 1)"));
    Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, COMPETENCIA, TIPO) values ('IPTU', 200, '', 2)"));
    // The procedure returns no rows to select from, so the servers need different calls:
    // PostgreSQL runs it as a function inside a select, the other one through execute procedure.
    const auto definir = [&](int conta, int ano) {
        const QString chamada = QStringLiteral("ZEQ_DEFINE_CLASSIFICACAO(%1, '01', %2)").arg(conta).arg(ano);
        Banco().Executar(Postgres() ? QStringLiteral("select ") + chamada : QStringLiteral("execute procedure ") + chamada);
    };
    // Gives the number of rows, the lowest and the highest MAIOR_ANO as one text. Equal years at
    // both ends prove that all the rows carry the same year, so "5/2023/2023" means five rows, all
    // at 2023.
    const QString resumo = QStringLiteral("select count(*) || '/' || min(MAIOR_ANO) || '/' || max(MAIOR_ANO) "
                                          "from ZEQ_CLASSIFICACAO_RECEITA where CONTA = %1");
    definir(100, 2020);
    EXPECT_EQ(Banco().Valor(resumo.arg(100)).toString(), QStringLiteral("5/2020/2020"));
    // Repeating the call must not add rows: the count stays at 5 instead of growing to 10.
    definir(100, 2020);
    EXPECT_EQ(Banco().Valor(resumo.arg(100)).toString(), QStringLiteral("5/2020/2020"));
    definir(100, 2023);
    EXPECT_EQ(Banco().Valor(resumo.arg(100)).toString(), QStringLiteral("5/2023/2023"));
    // MAIOR_ANO only moves forward. After 2023, a call with 2021 leaves the rows at 2023 and
    // creates none for the earlier year.
    definir(100, 2021);
    EXPECT_EQ(Banco().Valor(resumo.arg(100)).toString(), QStringLiteral("5/2023/2023"));
    // An account of type 2 is not classified.
    definir(200, 2020);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ZEQ_CLASSIFICACAO_RECEITA where CONTA = 200")).toInt(), 0);

    // A movement of this program classifies its account by the carnê's
    // tribute and competence year.
    Banco().Executar(QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, TRIBUTO, COMPETENCIA, STATUS) values (1, '01', '202205', 2)"));
    Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, COMPETENCIA, TIPO) values ('IPTU', 300, '', 1)"));
    // No call to definir here: the insert itself must cause the classification. The carnê and the
    // account have to exist first, because the tribute '01' comes from the carnê and the year 2022
    // from the first four digits of its competence '202205'.
    Banco().Executar(QStringLiteral("insert into KOLT_MOVIMENTOS (REFERENCIAL_CARNE, CONTA, VALOR) values (1, 300, 10)"));
    EXPECT_EQ(Banco().Valor(resumo.arg(300)).toString(), QStringLiteral("5/2022/2022"));
    // The view shows them with their account.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from API_CLASSIFICACAO_RECEITA where CONTA = 300 and MODULO = 'IPTU'"))
                  .toInt(),
              5);
}

// Suspended register debts alone: a positive certificate with negative
// effect when the parameter allows it, otherwise a negative one.
TEST_P(ObjetosZEQ, CertidaoComDividasSuspensas)
{
    Banco().Executar(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000) values (1, '001')"));
    // D010 holds the amount, D019 the inscription the certificate is asked for, and D029 the
    // state, with 6 for a suspended debt and 0 for an open one. The two rows add up to 100 + 50.5
    // = 150.5.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D010, D011, D019, D029) values (1, 'IPTU', 100, 7, '001', 6)"));
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D010, D011, D019, D029) values (2, 'IPTU', 50.5, 7, '001', 6)"));
    const QString certidao = QStringLiteral("select %1 from WEB_CERTIDAO_DEB('IPTU', '001', 0, cast('2024-06-01 00:00:00' as timestamp))");
    Parametro(QStringLiteral("KOLT"), QStringLiteral("POSEFNEG"), QStringLiteral("S"));
    EXPECT_EQ(Banco().Valor(certidao.arg(QStringLiteral("TIPOCERT"))).toInt(), 2);
    EXPECT_DOUBLE_EQ(Banco().Valor(certidao.arg(QStringLiteral("VALOR"))).toDouble(), 150.5);
    EXPECT_DOUBLE_EQ(Banco().Valor(certidao.arg(QStringLiteral("DEB_KOLT_SUSPENSA"))).toDouble(), 150.5);
    // With N the same two debts no longer count: the type falls from 2 to 0 and VALOR to 0,
    // although the rows are unchanged.
    Parametro(QStringLiteral("KOLT"), QStringLiteral("POSEFNEG"), QStringLiteral("N"));
    EXPECT_EQ(Banco().Valor(certidao.arg(QStringLiteral("TIPOCERT"))).toInt(), 0);
    EXPECT_DOUBLE_EQ(Banco().Valor(certidao.arg(QStringLiteral("VALOR"))).toDouble(), 0.0);

    // An open debt and an overdue property tax instalment: positive.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D010, D011, D019, D029) values (3, 'IPTU', 20, 7, '001', 0)"));
    Banco().Executar(QStringLiteral("insert into IPTU_CARNES (REFERENCIAL, REFERENCIAL_DADOS, TRIBUTO, STATUS) values (1, 1, '01', 2)"));
    Banco().Executar(QStringLiteral("insert into IPTU_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, STATUS) "
                                    "values (1, 1, 1, '2024-03-10 00:00:00', 30, 0)"));
    // Due on 10/07/2024, after the certificate's date of 01/06/2024, so this instalment is not
    // overdue and must stay out of the sum. The one before it, due in March, counts.
    Banco().Executar(QStringLiteral("insert into IPTU_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, STATUS) "
                                    "values (2, 1, 2, '2024-07-10 00:00:00', 30, 0)"));
    EXPECT_EQ(Banco().Valor(certidao.arg(QStringLiteral("TIPOCERT"))).toInt(), 1);
    EXPECT_DOUBLE_EQ(Banco().Valor(certidao.arg(QStringLiteral("DEB_IPTU"))).toDouble(), 30.0);
    // The open debt of 20 plus the overdue instalment of 30. The suspended 150.5 is left out,
    // since the parameter is still N from the step above.
    EXPECT_DOUBLE_EQ(Banco().Valor(certidao.arg(QStringLiteral("VALOR"))).toDouble(), 50.0);
}

TEST_P(ObjetosZEQ, CertidaoDeUmaPessoa)
{
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO) values (7, 1, 'Maria')"));
    Banco().Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, DS_LOGRADOURO) "
                                    "values (3, 7, 1, 'DAS FLORES')"));
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D010, D011, D019, D029) values (1, 'PONF', 20, 7, '555', 0)"));
    // Same module and inscription as the row before, but D011 names person 8. A certificate for
    // person 7 must therefore report 20 and not 60, which shows that debts are matched by person
    // here and not by inscription.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D010, D011, D019, D029) values (2, 'PONF', 40, 8, '555', 0)"));
    // For 'PESSOA' the inscription is left empty and the third argument carries the person's
    // number, the reverse of the property certificate, which passes '001' and 0.
    const QString certidao = QStringLiteral("select %1 from WEB_CERTIDAO_DEB('PESSOA', '', 7, cast('2024-06-01 00:00:00' as timestamp))");
    EXPECT_EQ(Banco().Valor(certidao.arg(QStringLiteral("TIPOCERT"))).toInt(), 1);
    EXPECT_DOUBLE_EQ(Banco().Valor(certidao.arg(QStringLiteral("VALOR"))).toDouble(), 20.0);
    EXPECT_EQ(Banco().Valor(certidao.arg(QStringLiteral("trim(PROP) || '/' || trim(LOGRA)"))).toString(),
              QStringLiteral("Maria/DAS FLORES"));
}

TEST_P(ObjetosZEQ, DebitoDoAntecessorSoComSucessoes)
{
    // The carnê below has tribute '05', the same as this parameter, so its instalment is one the
    // procedure takes into account.
    Parametro(QStringLiteral("PONF"), QStringLiteral("SUCTRIB"), QStringLiteral("05"));
    Banco().Executar(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000) values (1, '100')"));
    Banco().Executar(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000) values (2, '200')"));
    Banco().Executar(QStringLiteral("insert into PONF_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_MOBILIARIO) values (1, 1)"));
    Banco().Executar(QStringLiteral("insert into PONF_CARNES (REFERENCIAL, REFERENCIAL_DADOS, TRIBUTO, STATUS) values (1, 1, '05', 2)"));
    Banco().Executar(QStringLiteral("insert into PONF_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, STATUS) "
                                    "values (1, 1, 1, '2020-01-10 00:00:00', 80, 0)"));
    Banco().Executar(QStringLiteral("create table NAQ_SUCESSAO (ID_SUCESSAO integer not null, REF_MOB_SUCESSOR integer, "
                                    "REF_MOB_ANTECESSOR integer, ST_SUCESSAO smallint)"));
    // Values follow the column order of the table above: succession 1, successor 2, predecessor 1,
    // state 1. So inscription '200' succeeds '100', whose unpaid instalment of 80 is the debt to
    // be found.
    Banco().Executar(QStringLiteral("insert into NAQ_SUCESSAO values (1, 2, 1, 1)"));
    const QString debito = QStringLiteral("select R_DEB_PONF from GET_DEBITO_ANTECESSOR('200')");
    EXPECT_DOUBLE_EQ(Banco().Valor(debito).toDouble(), 0.0);   // installed without the table
    // The procedure's body depends on whether NAQ_SUCESSAO exists when it is installed. The
    // fixture installed it without the table, so it answers 0 even once the table and its row are
    // there; only installing it again makes it read the succession. ASSERT stops the test here
    // because the checks below mean nothing without that step.
    ASSERT_TRUE(ProcedimentosZEQ::GET_DEBITO_ANTECESSOR());
    EXPECT_DOUBLE_EQ(Banco().Valor(debito).toDouble(), 80.0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select R_PARCDEB_FAT from GET_DEBITO_ANTECESSOR('200')")).toInt(), 1);
}

// Validation codes: random, kept with the row, found again only with the
// inscription they were issued for.
TEST_P(ObjetosZEQ, CodigosDeValidacao)
{
    Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_TIPO (REFERENCIAL, TABELA, DESCRICAO) values (1, 0, 'CER - Certidão')"));
    // Joins the code and the REFERENCIAL of the issued row with a bar, so one call returns both.
    // The call writes a row and has to go through Gravando; section 0 of the text is the code and
    // section 1 the reference.
    const QString emitir = QStringLiteral("select R_RESULT || '|' || R_REFCERTIDAO from CRYPTOSTR('001', 'CER', 1, 'IPTU', 10, 5)");
    const QString primeira = Gravando(emitir);
    const QString codigo = primeira.section(u'|', 0, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{4}\\.[0-9A-F]{4}\\.[0-9A-F]{5}$")).match(codigo).hasMatch())
        << codigo.toStdString();
    // The same document the same day: the same row and code.
    EXPECT_EQ(Gravando(emitir), primeira);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTOS_EMISSAO")).toInt(), 1);
    // First number, 30 days of validity although the type's insert gave none, and the reference of
    // the type row.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NUMERO || '/' || DIAS_VALIDADE || '/' || REF_DOCUMENTO_TIPO "
                                           "from UVE_DOCUMENTOS_EMISSAO")).toString(),
              QStringLiteral("1/30/1"));

    const QString achar = QStringLiteral("select ID_DOCUMENTO from ADE_DECRYPT('%1', '%2')");
    EXPECT_EQ(Banco().Valor(achar.arg(codigo, QStringLiteral("001"))).toString(), primeira.section(u'|', 1, 1));
    // Lower case must find the same document, so a code typed by hand need not match the stored
    // capitals.
    EXPECT_EQ(Banco().Valor(achar.arg(codigo.toLower(), QStringLiteral("001"))).toString(), primeira.section(u'|', 1, 1));
    QString outro = codigo;
    // Replaces the first digit with 0, or with 1 if it already was 0. The result always differs
    // from the issued code yet keeps its form, so the lookup fails for lack of a match and not
    // because of a malformed code.
    outro[0] = codigo.at(0) == u'0' ? u'1' : u'0';
    EXPECT_FALSE(Banco().Valor(achar.arg(outro, QStringLiteral("001"))).isValid());
    EXPECT_FALSE(Banco().Valor(achar.arg(codigo, QStringLiteral("002"))).isValid());
    // Only the start is compared, because the validity date that follows depends on the day the
    // test runs.
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select R_RESULT from DESCRYPTOSTR('%1', '001')").arg(codigo))
                    .toString()
                    .startsWith(QStringLiteral("DOCUMENTO VÁLIDO ATÉ ")));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select R_RESULT from DESCRYPTOSTR('%1', '002')").arg(codigo)).toString(),
              QStringLiteral("DOCUMENTO NÃO ENCONTRADO"));

    // A type that asks for a new document every time.
    Banco().Executar(QStringLiteral("update UVE_DOCUMENTOS_TIPO set REEMISSAO = 1, DIAS_VALIDADE = 10"));
    const QString segunda = Gravando(emitir);
    // With REEMISSAO set, the same call no longer returns the existing row: it gets a new code and
    // number 2. The new row also takes the 10 days now set in the type.
    EXPECT_NE(segunda.section(u'|', 0, 0), codigo);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTOS_EMISSAO")).toInt(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NUMERO || '/' || DIAS_VALIDADE from UVE_DOCUMENTOS_EMISSAO "
                                           "where REFERENCIAL = %1").arg(segunda.section(u'|', 1, 1))).toString(),
              QStringLiteral("2/10"));
}

TEST_P(ObjetosZEQ, EnderecosDasPartesDoProcesso)
{
    // The client's municipality, a street of the register and a property on
    // it with a delivery address of its own.
    Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO) values ('Prefeitura', 3550308)"));
    Banco().Executar(QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L004, L008) values (15, 'DAS PALMEIRAS', 1)"));
    Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (26, '1', 'RUA')"));
    // I002 points to street 15, whose L008 of 1 is looked up as key '1' in descriptive table 26.
    // That gives 'RUA', and the main address becomes 'RUA DAS PALMEIRAS'. I024, I028 and I030 hold
    // the separate delivery street, city and postal code.
    Banco().Executar(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I002, I007, I010, I024, I025, I028, I030) "
                                    "values (1, '001', 15, '10', '01000000', 'AV. CENTRAL', '99', 'SANTOS', '11010001')"));
    const QString imovel = QStringLiteral("select trim(%1) from PROC_KOLT_ENDERECOS('001', 'IPTU')");
    EXPECT_EQ(Banco().Valor(imovel.arg(QStringLiteral("ENDERECO_PRINCIPAL"))).toString(), QStringLiteral("RUA DAS PALMEIRAS"));
    EXPECT_EQ(Banco().Valor(imovel.arg(QStringLiteral("CIDADE_PRINCIPAL"))).toString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(Banco().Valor(imovel.arg(QStringLiteral("ENDERECO_ENTREGA"))).toString(), QStringLiteral("AV. CENTRAL"));
    EXPECT_EQ(Banco().Valor(imovel.arg(QStringLiteral("CIDADE_ENTREGA"))).toString(), QStringLiteral("SANTOS"));
    // The delivery address's own postal code; its state is the main one's.
    EXPECT_EQ(Banco().Valor(imovel.arg(QStringLiteral("CEP_ENTREGA"))).toString(), QStringLiteral("11010001"));
    EXPECT_EQ(Banco().Valor(imovel.arg(QStringLiteral("ESTADO_ENTREGA"))).toString(), QStringLiteral("SP"));

    // A person of another module: the main address, also for delivery.
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO) values (7, 1, 'Maria')"));
    // The municipality here differs from the client's, so 'Rio de Janeiro' below can only come
    // from the person's own address.
    Banco().Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, DS_LOGRADOURO, NR_ENDERECO, "
                                    "ID_MUNICIPIO) values (3, 7, 1, 'DAS FLORES', '5', 3304557)"));
    const QString pessoa = QStringLiteral("select trim(%1) from PROC_KOLT_ENDERECOS('7', 'ZOC')");
    EXPECT_EQ(Banco().Valor(pessoa.arg(QStringLiteral("INSCR_ORIGEM"))).toString(), QStringLiteral("7"));
    EXPECT_EQ(Banco().Valor(pessoa.arg(QStringLiteral("ENDERECO_PRINCIPAL"))).toString(), QStringLiteral("DAS FLORES"));
    EXPECT_EQ(Banco().Valor(pessoa.arg(QStringLiteral("NUMERO_ENTREGA"))).toString(), QStringLiteral("5"));
    EXPECT_EQ(Banco().Valor(pessoa.arg(QStringLiteral("CIDADE_ENTREGA"))).toString(), QStringLiteral("Rio de Janeiro"));
    // Person 8 does not exist, and the procedure must then return no row at all instead of one
    // with empty fields.
    EXPECT_FALSE(Banco().Valor(QStringLiteral("select INSCR_ORIGEM from PROC_KOLT_ENDERECOS('8', 'ZOC')")).isValid());
}

// Runs the whole suite once for each server in the list, with NomeServidorTeste supplying the
// suffix of the test names, so a failure shows which server it happened on.
INSTANTIATE_TEST_SUITE_P(Servidores, ObjetosZEQ, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
