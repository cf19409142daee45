/*
 * Builds, before each test, a small database that spans several modules around a handful of
 * persons, so that tests can ask what those modules hold for one of them. SetUp runs the base
 * fixture's setup, fixes the current competence and then calls one builder per module; a builder
 * adds the tables or columns its rows need before inserting them. The person number in
 * DRYX_PESSOAS.P000 ties the modules together, repeated in a differently named column in each.
 * Rows of other persons or competences sit beside the expected ones, so that a missing filter
 * changes a result.
 */
#pragma once

#include "BancoTeste.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Info.h"

#include <QString>

// The technical person register and what the suite's other modules hold for
// its persons, as a customer database has them (a new database has neither
// DRYX_PESSOAS nor the finance and education tables, and only part of the
// property-tax columns).
//
// Persons: 10 "ANA D'ÁVILA" and 11 "BRUNO" (natural), 12 "EMPRESA LTDA"
// (legal), 13 "CARLA" (natural), 14 "SEM NADA" (natural, nothing in any
// module).
// - Properties: 01.001 owned by 10 on "DAS FLORES" 12 "APTO 1", CENTRO
//   (title "SANTO", prefix "RUA"); 01.002 owned by 11, promised to 10;
//   02.001 owned by 11.
// - Businesses: 500 owned by 11, with 10 as partner; 600 owned by 12.
// - Credits of competence 202401 to supplier 10 (see CriarCreditos).
// - Instalments: carnê 1 of 10 (tribute 91 "TAXA DO TESTE", module IPTU):
//   instalment 1 of 100,00 paid 120,00, instalment 2 of 100,00 unpaid;
//   carnê 2 of 11.
// - Debts of 10: 1 open, 2 in agreement, 3 paid, 4 in execution ("S"),
//   5 being filed ("P") and cancelled; debt 6 of 11.
// - Enrolment of 10 ("ANA D'ÁVILA", enrolment "M-77", course "INFORMÁTICA",
//   class "T1", school "ESCOLA MUNICIPAL").
class TesteDadosVinculados : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base setup comes first because every builder below works through Banco() and partly
        // on tables that already exist.
        TesteBanco::SetUp();
        // A fatal GoogleTest assertion only leaves the function it is in, so control comes back
        // here even when the base setup failed. Without this check the builders would run without
        // a usable database and bury the first error under others.
        if (HasFatalFailure())
            return;
        // The rows in CriarCreditos spell out the same "202401" as literals instead of reading it
        // from here, so a new competence has to be changed in both places.
        Info.Competencia = QStringLiteral("202401");
        CriarPessoas();
        CriarImoveis();
        CriarComercio();
        CriarCreditos();
        CriarTributos();
        CriarDividas();
        CriarEducacao();
    }

    // The literals in this header hold accented names such as 'INFORMÁTICA', so they are decoded
    // as UTF-8; reading them as Latin-1 would store different characters. The text is passed on
    // whole, with no placeholders filled in.
    void Executar(const char *sql) { Banco().Executar(QString::fromUtf8(sql)); }

    // A column the base schema may lack.
    void Coluna(const char *tabela, const char *coluna, const char *tipo)
    {
        // Adding a column that exists is an SQL error, so the catalogue is asked first and an
        // existing column keeps the type it has. The three names are put into the statement
        // unquoted, which suits only plain ASCII identifiers and type names written in the code.
        if (!ExisteCampo(AliasPadrao, QLatin1String(tabela), QLatin1String(coluna)))
            Banco().Executar(QStringLiteral("alter table %1 add %2 %3")
                                 .arg(QLatin1String(tabela), QLatin1String(coluna), QLatin1String(tipo)));
    }

    void CriarPessoas()
    {
        // The table is created without an existence check, so it must not be there yet;
        // CriarPessoasDryx creates a table of the same name and cannot be used on the same
        // database. The inserts below give no column list and therefore depend on this column
        // order.
        Executar("create table DRYX_PESSOAS (P000 integer not null primary key, P001 varchar(60), "
                 "P002 varchar(3), P003 varchar(14), P004 varchar(16))");
        // P002 tells natural persons ('001') from legal ones ('002'). The nulls are spread on
        // purpose over P003 and P004: 10 has both, 11 only P003, 13 only P004, and 12 and 14
        // neither. The doubled quote in D''ÁVILA stores a single one, which gives tests a name
        // that needs escaping.
        for (const char *sql : {
                 "insert into DRYX_PESSOAS values (10, 'ANA D''ÁVILA', '001', '52998224725', '1234')",
                 "insert into DRYX_PESSOAS values (11, 'BRUNO', '001', '11144477735', null)",
                 "insert into DRYX_PESSOAS values (12, 'EMPRESA LTDA', '002', null, null)",
                 "insert into DRYX_PESSOAS values (13, 'CARLA', '001', null, '99')",
                 "insert into DRYX_PESSOAS values (14, 'SEM NADA', '001', null, null)",
             })
            Executar(sql);
    }

    void CriarImoveis()
    {
        // An address is put together by following keys: property 01.001 has I002 = 9500, the
        // street section with that REFERENCIAL, whose L002 '9003' leads to SANTO under ID 27, L003
        // '9007' to RUA under ID 26, and L005 9020 to CENTRO. Only 01.001 has I007 and I008, so
        // the other two show an address without number and complement. The promised buyer in I011
        // is written as the text '10', while the owner in I001 is a number.
        for (const char *sql : {
                 "insert into DRYX_BAIRROS (B000, B001) values (9020, 'CENTRO')",
                 "insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (27, '9003', 'SANTO')",
                 "insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (26, '9007', 'RUA')",
                 "insert into DRYX_LOGRA (REFERENCIAL, L000, L001, L002, L003, L004, L005) "
                 "values (9500, 95, 4, '9003', '9007', 'DAS FLORES', 9020)",
                 "insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001, I002, I007, I008) "
                 "values (1, '01.001', 10, 9500, '12', 'APTO 1')",
                 "insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001, I002, I011) values (2, '01.002', 11, 9500, '10')",
                 "insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001, I002) values (3, '02.001', 11, 9500)",
             })
            Executar(sql);
    }

    void CriarComercio()
    {
        // These columns must exist before the inserts, as the row of business 500 names M009.
        Coluna("DRYX_MOBILIARIO", "M009", "varchar(18)");
        Coluna("DRYX_MOBILIARIO", "M010", "varchar(14)");
        // Partners point at the business's REFERENCIAL, not at its number in M000: REFERENCIAL_MOB
        // 1 is business 500 and 2 is business 600. Person 13 is the partner of 600 and appears in
        // no other module here, so that link alone decides whether anything is found for 13.
        for (const char *sql : {
                 "insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001, M009) values (1, '500', 11, '11222333000181')",
                 "insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M001) values (2, '600', 12)",
                 "insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO) "
                 "values (1, 1, 10, '2020-01-01 00:00:00')",
                 "insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO) "
                 "values (2, 2, 13, '2020-01-01 00:00:00')",
             })
            Executar(sql);
    }

    // Supplier 10, competence 202401 (year 2024):
    // - commitment 7 of 100,00, paid 60,00 + 40,00: nothing left;
    // - commitment 8 of 50,00, cancelled 10,00, paid 20,00, reverted 5,00:
    //   25,00 left;
    // - commitment 9 of 0,30, paid 0,10 + 0,20: nothing left (not a
    //   rounding remainder);
    // - remaining payable 3/2023 of 30,00, cancelled 30,00: nothing left;
    // - remaining payable 4/2023 of 12,50: all of it left.
    // Commitment 8 of competence 202301 and commitment 20 of supplier 11
    // are not this list's.
    void CriarCreditos()
    {
        Executar("create table FIN_EXECUCAO_EMPENHOS (NUM_EMPENHO integer, COMPETENCIA varchar(8), "
                 "REF_LANCAMENTO integer, CODIGO_FORNECEDOR integer, VENCIMENTO timestamp)");
        Executar("create table FIN_EXECUCAO_LANCAMENTO (REFERENCIAL integer, COMPETENCIA varchar(8), "
                 "DATA_LANCAMENTO timestamp)");
        // VALOR is binary floating point, which gives commitment 9 its purpose: 0.3 - 0.1 - 0.2
        // comes to about -2.8e-17 rather than zero, so a plain comparison with zero would still
        // list it.
        Executar("create table FIN_EXECUCAO_LANCAMENTO_ITENS (REF_LANCAMENTO integer, COMPETENCIA varchar(8), "
                 "TIPO_LANCAMENTO varchar(2), VALOR double precision, NUM_EMPENHO integer, ANO_EMPENHO integer)");
        // Remaining payables carry their own amount and supplier, unlike commitments, whose amount
        // is an item row of type '31'.
        Executar("create table FIN_EXECUCAO_RESTO_PAGAR (NUM_DOCUMENTO integer, ANO_EMPENHO integer, "
                 "DATA_ORIGEM timestamp, VENCIMENTO timestamp, VALOR_RESTO_ATUAL double precision, "
                 "COMPETENCIA varchar(8), CODIGO_FORNECEDOR integer)");
        // The amount is kept as text so that it reaches the SQL exactly as written, with no number
        // formatting in between.
        struct TEmpenho { int numero; int lancamento; const char *competencia; int fornecedor; const char *valor; };
        // Commitment 8 occurs twice, with entry 80 in 202401 and entry 81 in 202301, so its number
        // alone does not identify it. The 999 amounts belong to rows that must stay out, and would
        // stand out in any total that let them in.
        for (const TEmpenho &e : {TEmpenho{7, 70, "202401", 10, "100"}, TEmpenho{8, 80, "202401", 10, "50"},
                                  TEmpenho{9, 90, "202401", 10, "0.3"}, TEmpenho{8, 81, "202301", 10, "999"},
                                  TEmpenho{20, 200, "202401", 11, "999"}}) {
            Banco().Executar(QStringLiteral("insert into FIN_EXECUCAO_EMPENHOS values (%1, '%2', %3, %4, "
                                            "'2024-03-10 00:00:00')")
                                 .arg(e.numero).arg(QLatin1String(e.competencia)).arg(e.lancamento).arg(e.fornecedor));
            Banco().Executar(QStringLiteral("insert into FIN_EXECUCAO_LANCAMENTO values (%1, '%2', "
                                            "'2024-02-01 00:00:00')")
                                 .arg(e.lancamento).arg(QLatin1String(e.competencia)));
            // The opening amount goes in as type '31'. The year is the first four characters of
            // the competence, so "202301" gives 2023 and keeps the two commitments numbered 8
            // apart by year as well.
            Banco().Executar(QStringLiteral("insert into FIN_EXECUCAO_LANCAMENTO_ITENS values (%1, '%2', '31', %3, "
                                            "%4, %5)")
                                 .arg(e.lancamento).arg(QLatin1String(e.competencia), QLatin1String(e.valor))
                                 .arg(e.numero).arg(QLatin1String(e.competencia).left(4)));
        }
        // Types '73' and '74' are payments, '51' a cancellation and '78' a reversal that gives the
        // amount back: commitment 8 comes to 50 - 10 - 20 + 5 = 25. The '85' row cancels remaining
        // payable 3/2023; its REF_LANCAMENTO 0 matches no entry, so it can be tied to the payable
        // only by number and year. Payable 4/2023 has no item rows at all, and must still be
        // listed with its full 12.5.
        for (const char *sql : {
                 "insert into FIN_EXECUCAO_LANCAMENTO_ITENS values (70, '202401', '73', 60, 7, 2024)",
                 "insert into FIN_EXECUCAO_LANCAMENTO_ITENS values (70, '202401', '74', 40, 7, 2024)",
                 "insert into FIN_EXECUCAO_LANCAMENTO_ITENS values (80, '202401', '51', 10, 8, 2024)",
                 "insert into FIN_EXECUCAO_LANCAMENTO_ITENS values (80, '202401', '73', 20, 8, 2024)",
                 "insert into FIN_EXECUCAO_LANCAMENTO_ITENS values (80, '202401', '78', 5, 8, 2024)",
                 "insert into FIN_EXECUCAO_LANCAMENTO_ITENS values (90, '202401', '73', 0.1, 9, 2024)",
                 "insert into FIN_EXECUCAO_LANCAMENTO_ITENS values (90, '202401', '74', 0.2, 9, 2024)",
                 "insert into FIN_EXECUCAO_RESTO_PAGAR values (3, 2023, '2023-05-01 00:00:00', "
                 "'2024-01-31 00:00:00', 30, '202401', 10)",
                 "insert into FIN_EXECUCAO_LANCAMENTO_ITENS values (0, '202401', '85', 30, 3, 2023)",
                 "insert into FIN_EXECUCAO_RESTO_PAGAR values (4, 2023, '2023-06-01 00:00:00', "
                 "'2024-01-31 00:00:00', 12.5, '202401', 10)",
             })
            Executar(sql);
    }

    void CriarTributos()
    {
        // The paid instalment below names DATA_PAGTO and VLR_PAGO, so they have to be in place
        // before the inserts.
        Coluna("IPTU_PARCELAS", "DATA_PAGTO", "timestamp");
        Coluna("IPTU_PARCELAS", "VLR_PAGO", "double precision");
        Coluna("IPTU_PARCELAS", "DATA_CONTABIL", "timestamp");
        // An instalment names no person; its debtor is found through REFERENCIAL_CARNE and the
        // carnê's DEVEDOR. PARCELA restarts in each carnê, so number 1 exists for both 10 and 11.
        // The paid amount, 120, differs from the value, 100, so that a test can tell which of the
        // two was read.
        for (const char *sql : {
                 "insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values ('91', 'IPTU', 'TAXA DO TESTE')",
                 "insert into IPTU_CARNES (REFERENCIAL, TRIBUTO, DEVEDOR) values (1, '91', 10)",
                 "insert into IPTU_CARNES (REFERENCIAL, TRIBUTO, DEVEDOR) values (2, '91', 11)",
                 "insert into IPTU_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, STATUS, "
                 "DATA_PAGTO, VLR_PAGO) values (1, 1, 1, '2024-01-10 00:00:00', 100, 4, '2024-01-09 00:00:00', 120)",
                 "insert into IPTU_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, STATUS) "
                 "values (2, 1, 2, '2024-02-10 00:00:00', 100, 0)",
                 "insert into IPTU_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, STATUS) "
                 "values (3, 2, 1, '2024-01-10 00:00:00', 70, 0)",
             })
            Executar(sql);
    }

    void CriarDividas()
    {
        Coluna("KOLT_LDIVIDA", "D005", "integer");
        // D011 is the debtor, and the situation is spread over two columns: D029 is 0 for open, 1
        // for agreement, 3 for paid and 4 for cancelled, while D016 holds the execution mark. That
        // mark is 'N' on debt 1 and null on debts 2 and 3, so both forms of "not in execution"
        // occur. The amounts of person 10 add up to 150.5; a total of 210.5 means debt 6 of person
        // 11 was counted too.
        for (const char *sql : {
                 "insert into KOLT_LDIVIDA (D000, D011, D029, D016, D010, D002, D005) values (1, 10, 0, 'N', 10.5, 3, 7)",
                 "insert into KOLT_LDIVIDA (D000, D011, D029, D016, D010) values (2, 10, 1, null, 20)",
                 "insert into KOLT_LDIVIDA (D000, D011, D029, D016, D010) values (3, 10, 3, null, 30)",
                 "insert into KOLT_LDIVIDA (D000, D011, D029, D016, D010) values (4, 10, 2, 'S', 40)",
                 "insert into KOLT_LDIVIDA (D000, D011, D029, D016, D010) values (5, 10, 4, 'P', 50)",
                 "insert into KOLT_LDIVIDA (D000, D011, D029, D016, D010) values (6, 11, 0, null, 60)",
             })
            Executar(sql);
    }

    void CriarEducacao()
    {
        Coluna("DRYX_PROPRIOS", "P001", "varchar(60)");
        // All five tables are created before any row goes in. Most of the inserts that follow give
        // no column list, so they rely on the column order set here.
        for (const char *sql : {
                 "create table MUVA_ALUNOS (REFERENCIAL integer not null primary key, A001 varchar(60), A004 integer)",
                 "create table MUVA_MATRICULA (REFERENCIAL integer not null primary key, M001 integer, M002 integer, "
                 "M003 varchar(20))",
                 "create table MUVA_TURMAS (REFERENCIAL integer not null primary key, T001 integer, T002 integer, "
                 "T005 varchar(20))",
                 "create table MUVA_CURSOS (REFERENCIAL integer not null primary key, NOME varchar(60))",
                 "create table MUVA_ESCOLA (REFERENCIAL integer not null primary key, E001 integer)",
             })
            Executar(sql);
        // The path from person to school runs through A004 = 10 on the student, then the enrolment
        // and the class. The school has no name of its own: E001 = 9001 points to the
        // DRYX_PROPRIOS row whose P001 holds it. Student 2, person 11, has no enrolment, which
        // covers a student record that leads to no class.
        for (const char *sql : {
                 "insert into DRYX_PROPRIOS (REFERENCIAL, P001) values (9001, 'ESCOLA MUNICIPAL')",
                 "insert into MUVA_ESCOLA values (1, 9001)",
                 "insert into MUVA_CURSOS values (1, 'INFORMÁTICA')",
                 "insert into MUVA_TURMAS values (1, 1, 1, 'T1')",
                 "insert into MUVA_ALUNOS values (1, 'ANA D''ÁVILA', 10)",
                 "insert into MUVA_ALUNOS values (2, 'BRUNO', 11)",
                 "insert into MUVA_MATRICULA values (1, 1, 1, 'M-77')",
             })
            Executar(sql);
    }
};
