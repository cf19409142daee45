// The account summary over a fixture of debts, carnês and movements on a
// real database: what its conditions let through, and how its printed
// description reads.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Info.h"
#include "Sumario.h"

#include <gtest/gtest.h>

// These checks need no database: the conditions are compared as literal text, so even a leading
// blank or the case of "and" counts. They sit in a suite apart from SumarioBanco because
// GoogleTest does not let TEST and fixture tests share one suite name.
TEST(Sumario, CondicoesDasListas)
{
    // Nothing marked means no condition at all, since "in ()" would not be valid SQL.
    EXPECT_EQ(Sumario::GetFiltro({}, {}), QString());
    EXPECT_EQ(Sumario::GetFiltro({1, 4}, {}), QStringLiteral("and car.status in (1, 4)"));
    // A tax arrives as the list shows it, code and name; just the part before the blank is
    // compared, so "01 IPTU" becomes '01'.
    EXPECT_EQ(Sumario::GetFiltro({}, {QStringLiteral("01 IPTU"), QStringLiteral("02 ISS")}),
              QStringLiteral(" and car.tributo in ('01', '02')"));
    const Sumario::TContasEscolhidas contas = Sumario::GetContas({3, 7});
    EXPECT_EQ(contas.Texto, QStringLiteral("3, 7"));
    // The parentheses keep the "or" inside the "and". Without them, "and conta = 3 or conta = 7"
    // would let account 7 through whatever the rest of the statement asks.
    EXPECT_EQ(contas.Condicao, QStringLiteral(" AND (mov.conta = 3 or mov.conta = 7)"));
    EXPECT_TRUE(Sumario::GetContas({}).Condicao.isEmpty());
    EXPECT_EQ(Sumario::TextoAuditoria(QString(), QStringLiteral("Sumário")),
              QStringLiteral("Verificou o sumário com todas as contas"));
    EXPECT_EQ(Sumario::TextoAuditoria(QStringLiteral("3, 7"), QStringLiteral("Sumário de Contas")),
              QStringLiteral("Verificou o sumário para as contas 3, 7 (Sumário de Contas)"));
}

// All statuses read as none; lists and the user's filter keep to 70
// characters a line.
TEST(Sumario, DescricaoImpressa)
{
    Sumario::TFiltrosImpressao filtros;
    filtros.Modulo = QStringLiteral("KOLT");
    filtros.Competencia = QStringLiteral("2024");
    filtros.TotalContas = 3;
    filtros.TotalTributos = 2;
    // With no account, status or tax chosen, this result is the baseline for the comparison two
    // lines below.
    const QStringList nenhuma = Sumario::GetFiltroImpressao(filtros);
    filtros.Situacoes = Sumario::Situacoes();
    EXPECT_EQ(Sumario::GetFiltroImpressao(filtros), nenhuma);
    EXPECT_EQ(nenhuma, QStringList({QStringLiteral("Sumário de Todas as Contas(Registradas para Sumário)"),
                                    QStringLiteral(" do Módulo KOLT na Competência 2024"),
                                    QStringLiteral("Considerando Todas as Situações dos Carnês"),
                                    QStringLiteral("Considerando Todos os Tributos")}));

    filtros.Contas = {3, 7};
    // Two of three accounts, six of the statuses and one of two taxes: each choice is partial, so
    // each is spelled out. The status text breaks after "Com Pagamento,": that line has 58
    // characters, and the next name, 29 long, would take it to 88.
    filtros.Situacoes = Sumario::Situacoes().mid(0, 6);
    filtros.Tributos = {QStringLiteral("01 IPTU")};
    // The words of 50 and 30 characters cannot share a line, as 50 + 1 + 30 = 81. The expected
    // lines have 51 and 37 characters and carry a blank on both sides of the break.
    filtros.FiltroDicionario = QString(50, u'a') + u' ' + QString(30, u'b') + u' ' + QString(5, u'c');
    const QStringList linhas = Sumario::GetFiltroImpressao(filtros);
    EXPECT_EQ(linhas, QStringList({QStringLiteral("Sumário da(s) Seguinte(s) Conta(s)(Registradas para Sumário)"),
                                   QStringLiteral(" do Módulo KOLT na Competência 2024"), QStringLiteral("3, 7"),
                                   QStringLiteral("Considerando apenas Carnês com a(s) seguinte(s) situação(ões)"),
                                   QStringLiteral("Sem Calculo, Calculado, Impresso, Entregue, Com Pagamento,"),
                                   QStringLiteral("Com Pagamento(s) Cancelado(s)"),
                                   QStringLiteral("Considerando apenas débitos referentes ao(s) tributo(s)"),
                                   QStringLiteral("01"), QStringLiteral("Filtros Adicionais do Usuário"),
                                   QString(50, u'a') + u' ', u' ' + QString(30, u'b') + u' ' + QString(5, u'c')}));
    // The limit is checked on the fixed headings too. size() counts UTF-16 units, not bytes, so an
    // accented letter counts once.
    for (const QString &linha : linhas)
        EXPECT_LE(linha.size(), 70) << linha.toStdString();
}

// Debts, carnês, movements and the account plan are built anew by SetUp, and the expected totals
// in the tests below are sums over these rows. Changing one row means working those totals out
// again.
class SumarioBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A yearly competence is stored as the year followed by "00"; Sumarizar is given just the
        // year, "2024", and has to find these rows.
        Info.Competencia = QStringLiteral("202400");
        // The debt register lacks the reference and competence the
        // statement joins on; the fixture gives them to it.
        Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add REFERENCIAL integer"));
        Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add COMPETENCIA varchar(8)"));
        // The text before the comma serves as D000 as well, so "1, '202400'" becomes values (1, 1,
        // '202400'). Debt 3 is of 2023 and must stay out of the summary.
        for (const char *divida : {"1, '202400'", "2, '202400'", "3, '202300'"})
            Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, REFERENCIAL, COMPETENCIA) values (%1, %2)")
                                 .arg(QString::fromLatin1(divida).section(u',', 0, 0), QLatin1String(divida)));
        // Carnê, debt, tax and status: carnê 11 is the one with tax 02 and status 4, and carnê 12
        // hangs on the 2023 debt.
        for (const char *carne : {"10, 1, '01', 1", "11, 2, '02', 4", "12, 3, '01', 1"})
            Banco().Executar(QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, TRIBUTO, STATUS) "
                                            "values (%1)")
                                 .arg(QLatin1String(carne)));
        // Carnê, account and value. Account 3 gets 100 and 300 from carnês 10 and 11; the 1000 of
        // carnê 12 is there to show up in the total if the competence were ignored.
        for (const char *movimento : {"10, 3, 100", "10, 7, 50", "10, 5, 10", "10, 10, 99", "11, 3, 300", "11, 8, 20",
                                      "11, 9, 5", "12, 3, 1000"})
            Banco().Executar(QStringLiteral("insert into KOLT_MOVIMENTOS (REFERENCIAL_CARNE, CONTA, VALOR) values (%1)")
                                 .arg(QLatin1String(movimento)));
        // Of the competence's accounts: 8 inactive, 9 outside summaries;
        // 10 belongs to another competence.
        for (const char *conta : {"3, 'S', 'S', '202400'", "5, 'S', 'S', '202400'", "7, 'S', 'S', '202400'",
                                  "8, 'N', 'S', '202400'", "9, 'S', 'N', '202400'", "10, 'S', 'S', '202300'"})
            Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, ATIVA, RESUMO, COMPETENCIA, "
                                            "DESCRICAO, TIPO) values ('KOLT', %1, 'Conta', 1)")
                                 .arg(QLatin1String(conta)));
    }

    // Account: occurrences and total of each result row.
    QStringList Resultado(const QList<int> &situacoes, const QStringList &tributos, const QList<int> &contas)
    {
        // The conditions come from the same builders the first test checks as text, so here they
        // also have to run as SQL. The row order is kept, which makes it part of what the tests
        // expect.
        QStringList linhas;
        for (const Sumario::TLinhaSumario &l :
             Sumario::Sumarizar(QStringLiteral("KOLT"), QStringLiteral("2024"), QString(),
                                Sumario::GetContas(contas).Condicao, Sumario::GetFiltro(situacoes, tributos)))
            linhas.append(QStringLiteral("%1:%2:%3").arg(l.Conta).arg(l.Ocorrencias).arg(l.Resumo));
        return linhas;
    }
};

TEST_P(SumarioBanco, CondicoesRestringemOsMovimentos)
{
    struct Caso {
        const char *nome;
        QList<int> situacoes;
        QStringList tributos;
        QList<int> contas;
        QStringList esperado;
    };
    // Account 3 adds 100 + 300 = 400 in two movements, 5 has its 10 and 7 its 50. Accounts 8, 9
    // and 10 have movements but must not appear.
    const QStringList todas{QStringLiteral("3:2:400"), QStringLiteral("5:1:10"), QStringLiteral("7:1:50")};
    // Tax 02 and status 4 each leave only carnê 11, whose accounts 8 and 9 are not summed, so what
    // remains is 3:1:300. Marking both taxes gives the same rows as marking none.
    const Caso casos[] = {
        {"nada marcado", {}, {}, {}, todas},
        {"contas 3 e 7", {}, {}, {3, 7}, {QStringLiteral("3:2:400"), QStringLiteral("7:1:50")}},
        {"dois tributos", {}, {QStringLiteral("01 IPTU"), QStringLiteral("02 ISS")}, {}, todas},
        {"um tributo", {}, {QStringLiteral("02 ISS")}, {}, {QStringLiteral("3:1:300")}},
        {"situação", {4}, {}, {}, {QStringLiteral("3:1:300")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Resultado(c.situacoes, c.tributos, c.contas), c.esperado);
    }
    // The accounts on offer follow the same rule as the summary: 3, 5 and 7 remain, so index 2
    // holds account 7.
    const QList<Sumario::TContaSumario> oferecidas = Sumario::ContasDoSumario(QStringLiteral("KOLT"), Info.Competencia);
    ASSERT_EQ(oferecidas.size(), 3);
    EXPECT_EQ(oferecidas.at(2).Codigo, 7);
}

// Another module's tables, joined by the links of the module dictionary:
// the services tax's yearly data hang on their business by
// REFERENCIAL_MOBILIARIO.
TEST_P(SumarioBanco, OutroModuloPelosVinculosDoDicionario)
{
    // The rows form one chain: movement to carnê 50, to yearly data 5, to business 1. Account 3
    // needs a plan row for PONF, although SetUp already made one for KOLT.
    for (const char *sql :
         {"insert into DRYX_MOBILIARIO (REFERENCIAL, M000) values (1, 'M-1')",
          "insert into PONF_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_MOBILIARIO, COMPETENCIA) values (5, 1, '202400')",
          "insert into PONF_CARNES (REFERENCIAL, REFERENCIAL_DADOS, TRIBUTO, COMPETENCIA, STATUS) "
          "values (50, 5, '02', '202400', 4)",
          "insert into PONF_MOVIMENTOS (REFERENCIAL_CARNE, CONTA, VALOR) values (50, 3, 70)",
          "insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, ATIVA, RESUMO, COMPETENCIA, DESCRICAO, TIPO) "
          "values ('PONF', 3, 'S', 'S', '202400', 'ISS', 1)"})
        Banco().Executar(QString::fromLatin1(sql));
    QStringList linhas;
    for (const Sumario::TLinhaSumario &l :
         Sumario::Sumarizar(QStringLiteral("PONF"), QStringLiteral("2024"), QString(), QString(), QString()))
        linhas.append(QStringLiteral("%1:%2:%3").arg(l.Conta).arg(l.Ocorrencias).arg(l.Resumo));
    // One occurrence, not two: the KOLT row for account 3 must not double the movement.
    EXPECT_EQ(linhas, QStringList{QStringLiteral("3:1:70")});
}

INSTANTIATE_TEST_SUITE_P(Servidores, SumarioBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
