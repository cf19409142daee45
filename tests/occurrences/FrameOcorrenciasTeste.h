/*
 * Gives each test a filled database and a known logged-in user, then puts the previous user back.
 * SetUp inserts the people, debts, carnês, instalments and occurrence types, but no occurrences: a
 * test adds those through Ocorrencia, whose defaults fit the inserted rows. Valor and
 * UltimaAuditoria read back what the tested code wrote. The user code lives in the global Info, so
 * SetUp and TearDown must stay paired.
 */
#pragma once

#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// The fixture of the occurrence frame's tests, on both servers:
//   - users 7 (the clerk logged in, "ANA PAULA") and 8 ("BRUNO");
//   - execution 50 with debts 101 (inscription 345/2023, taxpayer 1),
//     102 (346/2023) and 104 (no occurrences); execution 60 without
//     debts; debt 103 outside any execution;
//   - carnê 500 of debt 101 with instalments 5000 (number 0) and 5003
//     (number 3); carnê 501 with instalment 5011;
//   - occurrence types 9001 (debts), 9002 (instalments), 9003 (executions),
//     occurrence 9101 "PAGA EM DIA" of type 9001.
// The clerk holds the include and alter keys unless a test changes them.
class TesteFrameOcorrencias : public TesteBanco
{
protected:
    // The base SetUp comes first because the inserts below go through Banco().
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Info outlives the test, so the old code is kept for TearDown; without that, later tests
        // in the same process would run as user 7.
        FUsuario = Info.Codigo_Usuario;
        Info.Codigo_Usuario = 7;
        // Adjacent literals join into one statement and the comma ends it, so a lost comma would
        // merge two inserts. Carnê 501 belongs to debt 103, which leaves instalment 5011 outside
        // execution 50, unlike 5000 and 5003. The doubled quotes in the taxpayer's name store a
        // single one.
        for (const char *sql : {
                 "insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO) values (7, 'ANA', 'ANA PAULA')",
                 "insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO) values (8, 'BRUNO', 'BRUNO')",
                 "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO) values (1, 'JOSÉ D''ÁVILA')",
                 "insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, PR_EXECUCAO, PT_FORUM, PT_FORUM_ANO) "
                 "values (50, 1, '0001234-55.2023', '777', 2023)",
                 "insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS) values (60, 1)",
                 "insert into KOLT_LDIVIDA (D000, D011, D019, D029, D017, D028, D045, ID_EXECUCAO) "
                 "values (101, 1, '01.02.003', 2, 345, 2023, 2021, 50)",
                 "insert into KOLT_LDIVIDA (D000, D011, D019, D029, D017, D028, D045, ID_EXECUCAO) "
                 "values (102, 1, '01.02.004', 2, 346, 2023, 2022, 50)",
                 "insert into KOLT_LDIVIDA (D000, D011, D019, D029, D017, D028, ID_EXECUCAO) "
                 "values (104, 1, '01.02.005', 2, 347, 2023, 50)",
                 "insert into KOLT_LDIVIDA (D000, D011, D019, D029) values (103, 1, '09.09.009', 0)",
                 "insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, TRIBUTO) values (500, 101, 'DA')",
                 "insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, TRIBUTO) values (501, 103, 'DA')",
                 "insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO) "
                 "values (5000, 500, 0, '2024-01-10 00:00:00')",
                 "insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO) "
                 "values (5003, 500, 3, '2024-04-10 00:00:00')",
                 "insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO) "
                 "values (5011, 501, 1, '2024-02-10 00:00:00')",
                 "insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, ST_TP_OCORRENCIA, "
                 "CODSIS, OBRIGATORIO) values (9001, 'BAIXA', 2, 1, 0, 'N')",
                 "insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, ST_TP_OCORRENCIA, "
                 "CODSIS, OBRIGATORIO) values (9002, 'VENCIMENTO', 0, 1, 0, 'N')",
                 "insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, ST_TP_OCORRENCIA, "
                 "CODSIS, OBRIGATORIO) values (9003, 'AJUIZAMENTO', 3, 1, 0, 'N')",
                 "insert into ZEQ_OCORRENCIA (ID_OCORRENCIA, ID_TP_OCORRENCIA, DS_OCORRENCIA, ST_OCORRENCIA) "
                 "values (9101, 9001, 'PAGA EM DIA', 1)"})
            Banco().Executar(QString::fromUtf8(sql));
    }
    void TearDown() override
    {
        Info.Codigo_Usuario = FUsuario;
        TesteBanco::TearDown();
    }

    // Describes one row for Ocorrencia. Key, kind and origin have no default, so {1, "KOCD", 101}
    // is enough for an active row of user 7, dated 2024-03-01, of type 9001. Callers may fill it
    // by position, so moving a field changes what their values mean.
    struct TNovaOcorrencia
    {
        int Referencial;
        const char *Tipo;
        int Origem;
        int Usuario = 7;
        const char *Data = "2024-03-01";
        // Any value other than 0 also makes Ocorrencia store EDITAVEL as 1.
        int Motivo = 0;
        int Ativo = 1;
        const char *Processo = "12/2024";
        const char *Historico = "histórico";
        int Principal = 0;
        // 9001 is the type for debts; rows about instalments or executions need 9002 or 9003 to
        // match the types above.
        int IdTipo = 9001;
        int IdOcorrencia = 0;
    };
    // Values are bound, so a history or process may hold quotes without escaping. The marker :D
    // appears twice in the statement, which gives DATA and ULT_ALTERACAO the same moment.
    void Ocorrencia(const TNovaOcorrencia &o)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral(
            "insert into UVE_OCORRENCIAS (REFERENCIAL, ID_PRINCIPAL, REF_ORIGEM, TIPO, REF_USUARIO, DATA, ULT_ALTERACAO, "
            "HISTORICO, PROCESSO, EDITAVEL, MOTIVO, ID_TP_OCORRENCIA, ID_OCORRENCIA, ATIVO) values (:R, :P, :O, :T, "
            ":U, :D, :D, :H, :PR, :E, :M, :IT, :IO, :A)"));
        c.Vincular(QStringLiteral("R"), o.Referencial);
        c.Vincular(QStringLiteral("P"), o.Principal);
        c.Vincular(QStringLiteral("O"), o.Origem);
        c.Vincular(QStringLiteral("T"), QString::fromLatin1(o.Tipo));
        c.Vincular(QStringLiteral("U"), o.Usuario);
        // Data is a date alone in yyyy-MM-dd form and is stored at midnight: "2024-03-01" becomes
        // 2024-03-01 00:00.
        c.Vincular(QStringLiteral("D"), QDateTime(QDate::fromString(QString::fromLatin1(o.Data), Qt::ISODate), QTime(0, 0)));
        c.Vincular(QStringLiteral("H"), QString::fromUtf8(o.Historico));
        c.Vincular(QStringLiteral("PR"), QString::fromLatin1(o.Processo));
        c.Vincular(QStringLiteral("E"), o.Motivo != 0 ? 1 : 0);
        c.Vincular(QStringLiteral("M"), o.Motivo);
        c.Vincular(QStringLiteral("IT"), o.IdTipo);
        c.Vincular(QStringLiteral("IO"), o.IdOcorrencia);
        c.Vincular(QStringLiteral("A"), o.Ativo);
        c.Executar();
    }
    // The protocol module's switch of the process check.
    void Protocolo(const QString &valor)
    {
        // This inserts and never updates, so a second call in one test does not change the value
        // already set.
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                  "DECIMAIS, VALOR) values ('VASK', 'ZEQEPROT', '', 'S', 1, 0, :V)"));
        c.Vincular(QStringLiteral("V"), valor);
        c.Executar();
    }
    // Everything comes back as text, and a null reads as an empty string, so the two cannot be
    // told apart here.
    QString Valor(const QString &sql) { return Banco().Valor(sql).toString(); }
    QString UltimaAuditoria()
    {
        // The highest key stands for the newest line. With an empty table max gives null and the
        // equality matches no row.
        return Valor(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where REFERENCIAL = "
                                    "(select max(REFERENCIAL) from UVE_AUDITORIA)"));
    }

    // Being a member, it is built anew for each test before SetUp runs, so keys changed by one
    // test start again in the next.
    TAcessosTeste FAcessos{{QStringLiteral("KOLT_GERE_INOCO"), QStringLiteral("KOLT_GERE_ALOCO")}};

private:
    int FUsuario = 0;
};
