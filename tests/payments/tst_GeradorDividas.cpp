#include "BaseNua.h"
#include "GeradorDividas.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

namespace {

using GeradorDividas = TesteBanco;

qint64 gd_Contar(TBancoTeste &banco, const QString &sql)
{
    return banco.Valor(sql).toLongLong();
}

// Every row the generator writes, in key order, as one text per table.
QStringList gd_Linhas(const QString &conexao)
{
    const QStringList consultas{
        QStringLiteral("select D000, D001, D004, D006, D009, D010, D012, D016, D019, D029, ID_EXECUCAO "
                       "from KOLT_LDIVIDA order by D000"),
        QStringLiteral("select REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, VALOR_IMPOSTO, VALOR_TAXA, STATUS "
                       "from KOLT_DETALHE order by REF_LDIVIDA, REF_PARCELA"),
        QStringLiteral("select REFERENCIAL, REFERENCIAL_DADOS, COMPETENCIA, STATUS, TOTAL from IPTU_CARNES "
                       "order by REFERENCIAL"),
        QStringLiteral("select REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, STATUS from PONF_PARCELAS "
                       "order by REFERENCIAL"),
        QStringLiteral("select REFERENCIAL, REFERENCIAL_DADOS, TOTAL, VENCIMENTO from KOLT_CARNES order by REFERENCIAL"),
        QStringLiteral("select REFERENCIAL, REFERENCIAL_CARNE, VENCIMENTO, VALOR, STATUS from KOLT_PARCELAS "
                       "order by REFERENCIAL"),
        QStringLiteral("select REFERENCIAL_CARNE, CONTA, VALOR from KOLT_MOVIMENTOS order by REFERENCIAL_CARNE, CONTA"),
        QStringLiteral("select ID_EXECUCAO, PR_EXECUCAO, DT_ENVIO_FORUM from KOLT_EXECUCAO order by ID_EXECUCAO"),
    };
    QStringList tabelas;
    for (const QString &sql : consultas) {
        QSqlQuery consulta(QSqlDatabase::database(conexao, false));
        EXPECT_TRUE(consulta.exec(sql)) << sql.toStdString();
        QStringList linhas;
        while (consulta.next()) {
            QStringList valores;
            for (int i = 0; i < consulta.record().count(); ++i)
                valores << consulta.value(i).toString().trimmed();
            linhas << valores.join(QLatin1Char('|'));
        }
        tabelas << linhas.join(QLatin1Char('\n'));
    }
    return tabelas;
}

// A CI-sized run keeps the invariants every debt set must keep, and the bare
// baseline reads and writes it whole.
TEST_P(GeradorDividas, MilDividasGuardamAsInvariantes)
{
    const TResumoGerador resumo = GerarDividas(AliasPadrao, {1000, 7, true});

    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_LDIVIDA")), 1000);
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_DETALHE")), resumo.Detalhes);
    EXPECT_GE(resumo.Detalhes, 1000 * 2);   // 1 to 4 details each
    EXPECT_LE(resumo.Detalhes, 1000 * 3);
    EXPECT_GT(resumo.Acordos, 150);         // about a fifth
    EXPECT_LT(resumo.Acordos, 250);
    EXPECT_GT(resumo.Execucoes, 20);

    struct TInvariante {
        const char *nome;
        const char *sql;   // counts the rows that break it
    };
    const TInvariante invariantes[] = {
        {"D009 = imposto + taxa dos detalhes ativos",
         "select count(*) from KOLT_LDIVIDA D where abs(D.D009 - coalesce((select sum(T.VALOR_IMPOSTO + "
         "T.VALOR_TAXA) from KOLT_DETALHE T where T.REF_LDIVIDA = D.D000 and T.STATUS = 0), 0)) > 0.005"},
        {"D012 nomeia um carnê",
         "select count(*) from KOLT_LDIVIDA D where D.D012 is not null and D.D012 <> 0 "
         "and not exists (select 1 from KOLT_CARNES C where C.REFERENCIAL = D.D012)"},
        {"em acordo exatamente quando há D012",
         "select count(*) from KOLT_LDIVIDA D where (D.D029 = 1 and coalesce(D.D012, 0) = 0) "
         "or (D.D029 <> 1 and coalesce(D.D012, 0) <> 0)"},
        {"parcela de origem do detalhe ativo em 11",
         "select count(*) from KOLT_DETALHE T join KOLT_LDIVIDA D on D.D000 = T.REF_LDIVIDA where T.STATUS = 0 "
         "and not exists (select 1 from IPTU_PARCELAS P where D.D001 = 'IPTU' and P.REFERENCIAL = T.REF_PARCELA "
         "and P.STATUS = 11) "
         "and not exists (select 1 from PONF_PARCELAS P where D.D001 = 'PONF' and P.REFERENCIAL = T.REF_PARCELA "
         "and P.STATUS = 11)"},
        {"ID_EXECUCAO nomeia uma execução",
         "select count(*) from KOLT_LDIVIDA D where D.ID_EXECUCAO is not null "
         "and not exists (select 1 from KOLT_EXECUCAO E where E.ID_EXECUCAO = D.ID_EXECUCAO)"},
        {"parcelas do acordo somam o total",
         "select count(*) from KOLT_CARNES C where abs(C.TOTAL - (select sum(P.VALOR) from KOLT_PARCELAS P "
         "where P.REFERENCIAL_CARNE = C.REFERENCIAL)) > 0.005"},
        {"movimentos do acordo somam o total",
         "select count(*) from KOLT_CARNES C where abs(C.TOTAL - (select sum(M.VALOR) from KOLT_MOVIMENTOS M "
         "where M.REFERENCIAL_CARNE = C.REFERENCIAL)) > 0.005"},
        {"parcela a inscrever nomeada por um detalhe (IPTU)",
         "select count(*) from IPTU_PARCELAS P join KOLT_DETALHE T on T.REF_PARCELA = P.REFERENCIAL "
         "join KOLT_LDIVIDA D on D.D000 = T.REF_LDIVIDA and D.D001 = 'IPTU' where P.STATUS = 0"},
        {"parcela a inscrever nomeada por um detalhe (PONF)",
         "select count(*) from PONF_PARCELAS P join KOLT_DETALHE T on T.REF_PARCELA = P.REFERENCIAL "
         "join KOLT_LDIVIDA D on D.D000 = T.REF_LDIVIDA and D.D001 = 'PONF' where P.STATUS = 0"},
    };
    for (const TInvariante &i : invariantes)
        EXPECT_EQ(gd_Contar(Banco(), QString::fromLatin1(i.sql)), 0) << i.nome;

    // The carnês to inscribe: open, overdue, held by no debt.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from IPTU_CARNES where STATUS = 1"))
                  + gd_Contar(Banco(), QStringLiteral("select count(*) from PONF_CARNES where STATUS = 1")),
              1000);
    EXPECT_GT(gd_Contar(Banco(), QStringLiteral("select count(*) from PONF_PARCELAS where STATUS = 0 "
                                                "and VENCIMENTO < '2024-01-01'")),
              0);

    // The counters hand out keys past the generated ones.
    EXPECT_GT(getGeneratorValor(QStringLiteral("KOLT_CARNES_1"), 1),
              gd_Contar(Banco(), QStringLiteral("select max(REFERENCIAL) from KOLT_CARNES")));
    EXPECT_GT(getGeneratorValor(QStringLiteral("IPTU_CARNES_1"), 1),
              gd_Contar(Banco(), QStringLiteral("select max(REFERENCIAL) from IPTU_CARNES")));

    const TLeituraNua leitura = LerDividasNuas(AliasPadrao);
    EXPECT_EQ(leitura.Dividas, 1000);
    EXPECT_EQ(leitura.Detalhes, resumo.Detalhes);
    EXPECT_NEAR(leitura.Total, leitura.TotalDetalhes, 0.01);

    AtualizarDividasNuas(AliasPadrao, PrepararAtualizacaoNua(AliasPadrao));
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_LDIVIDA where D025 is null or "
                                                "abs(D010 - (D009 + D034 + D035 + D036)) > 0.005 or D034 is null")),
              0);
}

// One seed gives the same rows on another database; another seed does not.
TEST_P(GeradorDividas, UmaSementeDaAsMesmasLinhas)
{
    GerarDividas(AliasPadrao, {200, 3, true});
    TBancoTeste mesma(GetParam(), QStringLiteral("kolt_gerador_mesma"));
    GerarDividas(QStringLiteral("kolt_gerador_mesma"), {200, 3, true});
    TBancoTeste outra(GetParam(), QStringLiteral("kolt_gerador_outra"));
    GerarDividas(QStringLiteral("kolt_gerador_outra"), {200, 4, true});

    const QStringList linhas = gd_Linhas(AliasPadrao);
    EXPECT_EQ(gd_Linhas(QStringLiteral("kolt_gerador_mesma")), linhas);
    EXPECT_NE(gd_Linhas(QStringLiteral("kolt_gerador_outra")), linhas);
}

// A refused batch leaves nothing of the run: here the first detail meets a
// row already holding its key.
TEST_P(GeradorDividas, LoteRecusadoNaoDeixaNada)
{
    Banco().Executar(QStringLiteral("insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, STATUS) values (1, 1, 1)"));

    EXPECT_THROW(GerarDividas(AliasPadrao, {50, 1, false}), EBancoDados);

    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_LDIVIDA")), 0);
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from IPTU_CARNES")), 0);
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from PONF_PARCELAS")), 0);
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_DETALHE")), 1);
}

// A template is built once and then handed back as it stands, with the rows
// of its options; every option that changes the rows names another one.
TEST(ModeloGerado, UmModeloPorOpcoesFeitoUmaVez)
{
    QTemporaryDir pasta;
    const QString arquivo = ModeloGeradoFirebird(pasta.path(), {30, 1, false});
    const QDateTime feito = QFileInfo(arquivo).lastModified();
    EXPECT_EQ(ModeloGeradoFirebird(pasta.path(), {30, 1, false}), arquivo);
    EXPECT_EQ(QFileInfo(arquivo).lastModified(), feito);

    const QString nome = QStringLiteral("kolt_modelo_gerado_lido");
    TParametrosConexao parametros;
    parametros.Banco = arquivo;
    parametros.Usuario = QStringLiteral("SYSDBA");
    AbrirConexao(nome, parametros);
    const QStringList lidas = gd_Linhas(nome);
    RemoverConexao(nome);
    EXPECT_EQ(lidas.first().count(QLatin1Char('\n')) + 1, 30);

    const QString base = NomeModeloGerado({30, 1, false});
    for (const TOpcoesGerador &outras : {TOpcoesGerador{31, 1, false}, TOpcoesGerador{30, 2, false},
                                         TOpcoesGerador{30, 1, true}})
        EXPECT_NE(NomeModeloGerado(outras), base);
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeradorDividas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
