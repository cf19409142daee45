/*
 * Generates sets of debts from a seed on each test server and checks them with SQL: totals that
 * agree, keys that point to existing rows, and sequences that stand past the keys written.
 * GerarDividas fills the database behind a connection name and returns a summary, which the tests
 * compare with the counts in the tables. Further options add executions, court data and a lot
 * waiting for kits. Repeatability is checked by turning the rows of two databases into text and
 * comparing them. The last test covers the template file that ModeloGeradoFirebird builds from the
 * same options.
 */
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

// Serves both counts and max() queries. A null, as max() gives over an empty table, converts to 0.
qint64 gd_Contar(TBancoTeste &banco, const QString &sql)
{
    return banco.Valor(sql).toLongLong();
}

// The rows of each query, in its order, as one text per query.
QStringList gd_Tabelas(const QString &conexao, const QStringList &consultas)
{
    // One entry is added for each query, even one that returns no rows, so a text keeps the
    // position of its query and callers can pick it by index.
    QStringList tabelas;
    for (const QString &sql : consultas) {
        // The false keeps Qt from opening the connection here, so the caller must pass the name of
        // one that is already open.
        QSqlQuery consulta(QSqlDatabase::database(conexao, false));
        EXPECT_TRUE(consulta.exec(sql)) << sql.toStdString();
        QStringList linhas;
        while (consulta.next()) {
            QStringList valores;
            // Trimming removes the padding of fixed-width character columns, so it takes no part
            // in the comparison.
            for (int i = 0; i < consulta.record().count(); ++i)
                valores << consulta.value(i).toString().trimmed();
            linhas << valores.join(QLatin1Char('|'));
        }
        tabelas << linhas.join(QLatin1Char('\n'));
    }
    return tabelas;
}

// Every row the generator writes, in key order, as one text per table.
QStringList gd_Linhas(const QString &conexao)
{
    // Each query orders by key because SQL promises no row order without it, and the texts are
    // compared whole. KOLT_LDIVIDA has to stay first: the template test counts the debts in the
    // first text.
    return gd_Tabelas(
        conexao,
        {
            QStringLiteral("select D000, D001, D004, D006, D009, D010, D012, D016, D019, D029, ID_EXECUCAO "
                           "from KOLT_LDIVIDA order by D000"),
            QStringLiteral("select REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, VALOR_IMPOSTO, VALOR_TAXA, STATUS "
                           "from KOLT_DETALHE order by REF_LDIVIDA, REF_PARCELA"),
            QStringLiteral("select REFERENCIAL, REFERENCIAL_DADOS, COMPETENCIA, STATUS, TOTAL from IPTU_CARNES "
                           "order by REFERENCIAL"),
            QStringLiteral("select REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, STATUS "
                           "from PONF_PARCELAS order by REFERENCIAL"),
            QStringLiteral("select REFERENCIAL, REFERENCIAL_DADOS, TOTAL, VENCIMENTO from KOLT_CARNES "
                           "order by REFERENCIAL"),
            QStringLiteral("select REFERENCIAL, REFERENCIAL_CARNE, VENCIMENTO, VALOR, STATUS from KOLT_PARCELAS "
                           "order by REFERENCIAL"),
            QStringLiteral("select REFERENCIAL_CARNE, CONTA, VALOR from KOLT_MOVIMENTOS "
                           "order by REFERENCIAL_CARNE, CONTA"),
            QStringLiteral("select ID_EXECUCAO, PR_EXECUCAO, DT_ENVIO_FORUM from KOLT_EXECUCAO order by ID_EXECUCAO"),
        });
}

// The execution rows of the option, in key order.
QStringList gd_LinhasExecucao(const QString &conexao)
{
    // Covers the columns and tables that the execution option fills and gd_Linhas leaves out, such
    // as parties, court steps, discounts, deposits, seizures and petitions. Petitions are read
    // joined to their lot, so a change in either shows in the same line.
    return gd_Tabelas(
        conexao,
        {
            QStringLiteral("select ID_EXECUCAO, STATUS, PR_EXECUCAO, PR_EXECUCAO_ANO, ID_MESTRE, PROCESSO_CNJ, "
                           "ID_VARA, ID_PROCURADOR, VL_AJUIZADO, HONORARIO_PAGO, FRACAO_HONO, FRACAO_GARE, "
                           "ELETRONICO from KOLT_EXECUCAO order by ID_EXECUCAO"),
            QStringLiteral("select D000, ID_EXECUCAO, D011, D016, D029, D041, D070 from KOLT_LDIVIDA "
                           "order by D000"),
            QStringLiteral("select ID_EXECUCAO, ID_PARTE, ID_PESSOA, TP_PESSOA, DS_LOGRADOURO "
                           "from KOLT_PARTES_PROCESSO order by ID_EXECUCAO, ID_PARTE"),
            QStringLiteral("select ID_TRAMITACAO, ID_EXECUCAO, ID_MOTIVO_TRAMITACAO, VALOR, FRACAO_PAGA "
                           "from KOLT_EXECUCAO_TRAMITACAO order by ID_TRAMITACAO"),
            QStringLiteral("select ID_DESCONTO, REF_LDIVIDA, REF_PARCELA, VALOR, PORCENTAGEM "
                           "from KOLT_DETALHE_DESCONTO order by ID_DESCONTO"),
            QStringLiteral("select ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL "
                           "from KOLT_DEPOSITOS_JUDICIAIS order by ID_DEPOSITO_JUDICIAL"),
            QStringLiteral("select ID_PENHORA, ID_DIVIDA from KOLT_PENHORA_DETALHE order by ID_PENHORA, ID_DIVIDA"),
            QStringLiteral("select L.ID_PETICAO_LOTE, L.ST_PETICAO_LOTE, P.ID_PETICAO, P.ID_EXECUCAO, "
                           "P.ID_PETICAO_MODELO from KOLT_PETICAO P join KOLT_PETICAO_LOTE L "
                           "on L.ID_PETICAO_LOTE = P.ID_PETICAO_LOTE order by P.ID_PETICAO"),
        });
}

// A CI-sized run keeps the invariants every debt set must keep, and the bare
// baseline reads and writes it whole.
TEST_P(GeradorDividas, MilDividasGuardamAsInvariantes)
{
    // A thousand debts from seed 7. The ranges below are wide because they check proportions,
    // while the counts that must match exactly are compared with the summary.
    const TResumoGerador resumo = GerarDividas(AliasPadrao, {1000, 7, true});

    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_LDIVIDA")), 1000);
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_DETALHE")), resumo.Detalhes);
    // If the four sizes were equally likely, the average would be 2.5 details, or about 2500 rows,
    // halfway between the two limits.
    EXPECT_GE(resumo.Detalhes, 1000 * 2);   // 1 to 4 details each
    EXPECT_LE(resumo.Detalhes, 1000 * 3);
    // A fifth of 1000 is 200, with 50 allowed on either side.
    EXPECT_GT(resumo.Acordos, 150);         // about a fifth
    EXPECT_LT(resumo.Acordos, 250);
    EXPECT_GT(resumo.Execucoes, 20);

    struct TInvariante {
        const char *nome;
        const char *sql;   // counts the rows that break it
    };
    // Sums are compared with a tolerance of 0.005, half a cent, which absorbs rounding but not a
    // real difference: details of 10 + 5 and 12 + 3 fit a D009 of 30.00, while 30.01 is counted as
    // broken. The coalesce makes a debt with no active detail compare with 0. Source instalments
    // are looked up in the table of the module named by D001, since IPTU and PONF keep theirs
    // apart and the same key may occur in both.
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
    // EXPECT_EQ does not stop the loop, so one run reports every broken rule, each by its name.
    for (const TInvariante &i : invariantes)
        EXPECT_EQ(gd_Contar(Banco(), QString::fromLatin1(i.sql)), 0) << i.nome;

    // The carnês to inscribe: open, overdue, held by no debt.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from IPTU_CARNES where STATUS = 1"))
                  + gd_Contar(Banco(), QStringLiteral("select count(*) from PONF_CARNES where STATUS = 1")),
              1000);
    // Open instalments alone are not enough to inscribe: some must also have fallen due before
    // 2024.
    EXPECT_GT(gd_Contar(Banco(), QStringLiteral("select count(*) from PONF_PARCELAS where STATUS = 0 "
                                                "and VENCIMENTO < '2024-01-01'")),
              0);

    // The counters hand out keys past the generated ones.
    EXPECT_GT(getGeneratorValor(QStringLiteral("KOLT_CARNES_1"), 1),
              gd_Contar(Banco(), QStringLiteral("select max(REFERENCIAL) from KOLT_CARNES")));
    // The generator writes its own keys. Were the sequence to lag behind them, the next carnê
    // saved by the program would take a key already in use.
    EXPECT_GT(getGeneratorValor(QStringLiteral("IPTU_CARNES_1"), 1),
              gd_Contar(Banco(), QStringLiteral("select max(REFERENCIAL) from IPTU_CARNES")));

    // The plain read must find the same debts and details that the summary reports, so neither
    // side drops rows.
    const TLeituraNua leitura = LerDividasNuas(AliasPadrao);
    EXPECT_EQ(leitura.Dividas, 1000);
    EXPECT_EQ(leitura.Detalhes, resumo.Detalhes);
    // The two totals are added up over the whole set, so they are compared to within a cent rather
    // than exactly.
    EXPECT_NEAR(leitura.Total, leitura.TotalDetalhes, 0.01);

    // The update works from what PrepararAtualizacaoNua returns for the same connection, so the
    // preparation has to come first.
    AtualizarDividasNuas(AliasPadrao, PrepararAtualizacaoNua(AliasPadrao));
    // After the update D010 is D009 plus D034, D035 and D036: 100 + 10 + 5 + 1 gives 116. The
    // nulls need their own tests, because a null D034 makes the whole sum null, and SQL then does
    // not select the row through the comparison.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_LDIVIDA where D025 is null or "
                                                "abs(D010 - (D009 + D034 + D035 + D036)) > 0.005 or D034 is null")),
              0);
}

// One seed gives the same rows on another database; another seed does not.
TEST_P(GeradorDividas, UmaSementeDaAsMesmasLinhas)
{
    GerarDividas(AliasPadrao, {200, 3, true});
    // Each further database has its own connection name, through which the generator and gd_Linhas
    // reach it. All three stay in place until the test ends, so their rows can be compared side by
    // side.
    TBancoTeste mesma(GetParam(), QStringLiteral("kolt_gerador_mesma"));
    GerarDividas(QStringLiteral("kolt_gerador_mesma"), {200, 3, true});
    TBancoTeste outra(GetParam(), QStringLiteral("kolt_gerador_outra"));
    GerarDividas(QStringLiteral("kolt_gerador_outra"), {200, 4, true});

    const QStringList linhas = gd_Linhas(AliasPadrao);
    EXPECT_EQ(gd_Linhas(QStringLiteral("kolt_gerador_mesma")), linhas);
    // Without this check the equality above would also hold for a generator that ignored its seed.
    EXPECT_NE(gd_Linhas(QStringLiteral("kolt_gerador_outra")), linhas);
}

// A refused batch leaves nothing of the run: here the first detail meets a
// row already holding its key.
TEST_P(GeradorDividas, LoteRecusadoNaoDeixaNada)
{
    // The key (1, 1) is that of the first detail of the first debt, as the generator numbers both
    // from 1 in an empty database.
    Banco().Executar(QStringLiteral("insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, STATUS) values (1, 1, 1)"));

    // The failure must reach the caller as EBancoDados and not be swallowed by the generator.
    EXPECT_THROW(GerarDividas(AliasPadrao, {50, 1, false}), EBancoDados);

    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_LDIVIDA")), 0);
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from IPTU_CARNES")), 0);
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from PONF_PARCELAS")), 0);
    // The one row left is the one inserted above. It was written before the run, so undoing the
    // run does not touch it.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_DETALHE")), 1);
}

// The execution option over two runs on one database: about one process
// per ten debts, each complete and consistent with its debts, the second
// run's keys after the first's.
TEST_P(GeradorDividas, ExecucoesGuardamAsInvariantes)
{
    // The fourth value turns the executions on. The second run uses another seed and adds to the
    // rows of the first, with no clearing in between.
    const TResumoGerador primeira = GerarDividas(AliasPadrao, {1500, 5, false, true});
    const TResumoGerador segunda = GerarDividas(AliasPadrao, {1500, 6, false, true});

    const TResumoExecucoes &e = primeira.DadosExecucao;
    // Processos counts the executions that the option adds, and ProcessosCompletados those the
    // debt generator had already made and the option filled in. Their sum is the number of
    // processes of the run.
    EXPECT_EQ(e.ProcessosCompletados, primeira.Execucoes);   // the debt generator's processes, each completed
    // One process for every ten of 1500 debts would be 150, which lies inside the limits of 110
    // and 200.
    EXPECT_GT(e.Processos + e.ProcessosCompletados, 110);  // about one per ten debts
    EXPECT_LT(e.Processos + e.ProcessosCompletados, 200);
    // On average a process must gather more than two debts.
    EXPECT_GT(e.DividasAjuizadas, 2 * (e.Processos + e.ProcessosCompletados));
    EXPECT_GT(e.Tramitacoes, 0);
    EXPECT_GT(e.Descontos, 0);
    EXPECT_GT(e.Depositos, 0);
    EXPECT_GT(e.DividasPenhoradas, 0);
    EXPECT_GT(e.Peticoes, 0);

    const TResumoExecucoes &f = segunda.DadosExecucao;
    struct TContagem {
        const char *tabela;
        qint64 linhas;
    };
    // Every table must hold the rows of both runs together. For KOLT_EXECUCAO the sum takes
    // Execucoes and Processos but leaves ProcessosCompletados out, because those are the same rows
    // as Execucoes and would be counted twice.
    const TContagem contagens[] = {
        {"KOLT_EXECUCAO", primeira.Execucoes + e.Processos + segunda.Execucoes + f.Processos},
        {"KOLT_PARTES_PROCESSO", e.Partes + f.Partes},
        {"ROJ_PESSOA", e.Pessoas + f.Pessoas},
        {"KOLT_VARAS", e.Varas + f.Varas},
        {"KOLT_PROCURADORES", e.Procuradores + f.Procuradores},
        {"KOLT_MOTIVO_TRAMITACOES", e.Motivos + f.Motivos},
        {"KOLT_EXECUCAO_TRAMITACAO", e.Tramitacoes + f.Tramitacoes},
        {"KOLT_DETALHE_DESCONTO", e.Descontos + f.Descontos},
        {"KOLT_DEPOSITOS_JUDICIAIS", e.Depositos + f.Depositos},
        {"KOLT_PENHORA", e.Penhoras + f.Penhoras},
        {"KOLT_PENHORA_DETALHE", e.DividasPenhoradas + f.DividasPenhoradas},
        {"KOLT_PETICAO_MODELO", e.ModelosPeticao + f.ModelosPeticao},
        {"KOLT_PETICAO_LOTE", e.LotesPeticao + f.LotesPeticao},
        {"KOLT_PETICAO", e.Peticoes + f.Peticoes},
    };
    for (const TContagem &c : contagens)
        EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(c.tabela))),
                  c.linhas)
            << c.tabela;
    // The debts of completed processes count here as well as those of added ones, since both carry
    // an ID_EXECUCAO.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO is not null")),
              e.DividasAjuizadas + f.DividasAjuizadas);

    // These rules are checked over the rows of both runs at once, so a second run that reused keys
    // or tied its rows to the wrong process of the first could break them.
    struct TInvariante {
        const char *nome;
        const char *sql;   // counts the rows that break it
    };
    // Parties are numbered from 1 without gaps when the highest ID_PARTE equals their count: 1, 2,
    // 4 has a maximum of 4 over 3 rows and is counted as broken. The master rule allows one level
    // only, as the process named by ID_MESTRE must name itself. In the rule for closed lots, the
    // left join keeps petitions whose template is not found, and their null ID_STATUS_EXECUCAO
    // then counts as a break. A debt seized twice is counted once for each of its rows.
    const TInvariante invariantes[] = {
        {"processo sem dívida",
         "select count(*) from KOLT_EXECUCAO E where not exists (select 1 from KOLT_LDIVIDA D "
         "where D.ID_EXECUCAO = E.ID_EXECUCAO)"},
        {"processo incompleto",
         "select count(*) from KOLT_EXECUCAO where PROCESSO_CNJ is null or ID_VARA is null or ID_PROCURADOR is null "
         "or PR_EXECUCAO is null or ID_MESTRE is null or FORMA_INSCRICAO <> 'A'"},
        {"vara e procurador cadastrados",
         "select count(*) from KOLT_EXECUCAO E where not exists (select 1 from KOLT_VARAS V "
         "where V.ID_VARA = E.ID_VARA) or not exists (select 1 from KOLT_PROCURADORES P "
         "where P.ID_PROCURADOR = E.ID_PROCURADOR)"},
        {"mestre é mestre de si mesmo",
         "select count(*) from KOLT_EXECUCAO E join KOLT_EXECUCAO M on M.ID_EXECUCAO = E.ID_MESTRE "
         "where M.ID_MESTRE <> M.ID_EXECUCAO"},
        {"dívida ajuizada em execução, devedor a parte principal",
         "select count(*) from KOLT_LDIVIDA D where D.ID_EXECUCAO is not null and (D.D016 <> 'S' "
         "or D.D029 <> 2 or D.D011 is null or D.D067 <> D.D011 or not exists (select 1 from KOLT_PARTES_PROCESSO P "
         "where P.ID_EXECUCAO = D.ID_EXECUCAO and P.ID_PESSOA = D.D011 and P.TP_PESSOA = 0 and P.ID_PARTE = 1))"},
        {"partes sem lacunas, uma principal",
         "select count(*) from KOLT_EXECUCAO E where (select count(*) from KOLT_PARTES_PROCESSO P "
         "where P.ID_EXECUCAO = E.ID_EXECUCAO and P.TP_PESSOA = 0) <> 1 or (select max(P.ID_PARTE) "
         "from KOLT_PARTES_PROCESSO P where P.ID_EXECUCAO = E.ID_EXECUCAO) <> (select count(*) "
         "from KOLT_PARTES_PROCESSO P where P.ID_EXECUCAO = E.ID_EXECUCAO)"},
        {"parte é uma pessoa",
         "select count(*) from KOLT_PARTES_PROCESSO P where not exists (select 1 from ROJ_PESSOA R "
         "where R.ID_PESSOA = P.ID_PESSOA)"},
        {"valor ajuizado = D010 das dívidas",
         "select count(*) from KOLT_EXECUCAO E where abs(E.VL_AJUIZADO - (select sum(D.D010) from KOLT_LDIVIDA D "
         "where D.ID_EXECUCAO = E.ID_EXECUCAO)) > 0.005"},
        {"tramitação de um motivo e processo existentes",
         "select count(*) from KOLT_EXECUCAO_TRAMITACAO T where not exists (select 1 from KOLT_MOTIVO_TRAMITACOES M "
         "where M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO) or not exists (select 1 from KOLT_EXECUCAO E "
         "where E.ID_EXECUCAO = T.ID_EXECUCAO)"},
        {"desconto sobre parcela ativa de dívida ajuizada",
         "select count(*) from KOLT_DETALHE_DESCONTO K where not exists (select 1 from KOLT_DETALHE T "
         "join KOLT_LDIVIDA D on D.D000 = T.REF_LDIVIDA where T.REF_LDIVIDA = K.REF_LDIVIDA "
         "and T.REF_PARCELA = K.REF_PARCELA and T.STATUS = 0 and D.ID_EXECUCAO is not null)"},
        {"petição de um processo e lote existentes",
         "select count(*) from KOLT_PETICAO P where not exists (select 1 from KOLT_EXECUCAO E "
         "where E.ID_EXECUCAO = P.ID_EXECUCAO) or not exists (select 1 from KOLT_PETICAO_LOTE L "
         "where L.ID_PETICAO_LOTE = P.ID_PETICAO_LOTE)"},
        {"lote encerrado com o modelo da situação do processo",
         "select count(*) from KOLT_PETICAO P join KOLT_PETICAO_LOTE L on L.ID_PETICAO_LOTE = P.ID_PETICAO_LOTE "
         "join KOLT_EXECUCAO E on E.ID_EXECUCAO = P.ID_EXECUCAO left join KOLT_PETICAO_MODELO M "
         "on M.ID_PETICAO_MODELO = P.ID_PETICAO_MODELO where L.ST_PETICAO_LOTE = 2 "
         "and (M.ID_STATUS_EXECUCAO is null or M.ID_STATUS_EXECUCAO <> E.STATUS or M.STATUS <> 1)"},
        {"dívida penhorada uma vez, ajuizada",
         "select count(*) from KOLT_PENHORA_DETALHE P join KOLT_LDIVIDA D on D.D000 = P.ID_DIVIDA "
         "where D.ID_EXECUCAO is null or (select count(*) from KOLT_PENHORA_DETALHE Q "
         "where Q.ID_DIVIDA = P.ID_DIVIDA) > 1"},
    };
    for (const TInvariante &i : invariantes)
        EXPECT_EQ(gd_Contar(Banco(), QString::fromUtf8(i.sql)), 0) << i.nome;

    // Every value kind of the court costs is met.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(distinct M.POSSUI_VALOR) from KOLT_EXECUCAO_TRAMITACAO T "
                                                "join KOLT_MOTIVO_TRAMITACOES M on "
                                                "M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO")),
              5);

    // The CNJ numbers: twenty digits whose check digits hold (mod 97 = 1
    // with the check digits moved to the end).
    const QStringList numeros =
        gd_Tabelas(AliasPadrao, {QStringLiteral("select PROCESSO_CNJ from KOLT_EXECUCAO order by ID_EXECUCAO")})
            .first()
            .split(QLatin1Char('\n'));
    // gd_Tabelas returns one text for the single query, with a number on each line, so splitting
    // it gives one entry per process.
    for (const QString &cnj : numeros) {
        // The cuts below go by position and hold only for twenty digits, so a wrong length ends
        // the test.
        ASSERT_EQ(cnj.size(), 20) << cnj.toStdString();
        // The check digits are the eighth and ninth. The seven before them and the eleven after
        // them are joined, and the two go last.
        const QString reordenado = cnj.left(7) + cnj.mid(9) + cnj.mid(7, 2);
        // Twenty digits can exceed a 64-bit integer, so the remainder is carried digit by digit
        // and the value never passes 96 * 10 + 9 = 969. For the digits 1, 2, 3 it goes 1, 12 and
        // then 123 % 97 = 26, the same as dividing the whole number.
        int resto = 0;
        for (const QChar c : reordenado)
            resto = (resto * 10 + c.digitValue()) % 97;
        EXPECT_EQ(resto, 1) << cnj.toStdString();
    }

    // The sequences hand out keys past the generated ones.
    EXPECT_GT(getGeneratorValor(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_G01"), 1),
              gd_Contar(Banco(), QStringLiteral("select max(ID_DEPOSITO_JUDICIAL) from KOLT_DEPOSITOS_JUDICIAIS")));
    // Seizures have a sequence of their own, which two runs on the same database must also have
    // left past the last key.
    EXPECT_GT(getGeneratorValor(QStringLiteral("KOLT_PENHORA_G01"), 1),
              gd_Contar(Banco(), QStringLiteral("select max(ID_PENHORA) from KOLT_PENHORA")));
}

// The option's rows follow the seed, as the debts do.
TEST_P(GeradorDividas, ExecucoesDeUmaSementeSaoAsMesmas)
{
    // The carnês to inscribe are left off here, and gd_LinhasExecucao reads the rows of the
    // option.
    GerarDividas(AliasPadrao, {300, 3, false, true});
    TBancoTeste mesma(GetParam(), QStringLiteral("kolt_gerador_exec_mesma"));
    GerarDividas(QStringLiteral("kolt_gerador_exec_mesma"), {300, 3, false, true});
    TBancoTeste outra(GetParam(), QStringLiteral("kolt_gerador_exec_outra"));
    GerarDividas(QStringLiteral("kolt_gerador_exec_outra"), {300, 4, false, true});

    const QStringList linhas = gd_LinhasExecucao(AliasPadrao);
    EXPECT_EQ(gd_LinhasExecucao(QStringLiteral("kolt_gerador_exec_mesma")), linhas);
    // Only the seed differs from the first run, so any difference in the rows comes from it.
    EXPECT_NE(gd_LinhasExecucao(QStringLiteral("kolt_gerador_exec_outra")), linhas);
}

// The court data: filings only for the run's electronic processes, the sent
// ones dated, intermediate petitions only where the filing was sent.
TEST_P(GeradorDividas, DadosTribunalDasExecucoesEletronicas)
{
    // The court data hangs on processes, so the execution option is on as well.
    TOpcoesGerador opcoes{1500, 5, false, true};
    opcoes.DadosTribunal = true;
    const TResumoTribunal t = GerarDividas(AliasPadrao, opcoes).DadosTribunal;
    EXPECT_GT(t.AjuizamentosEnviados, 20);
    // Both outcomes must occur in the run, otherwise the checks on sent and unsent filings would
    // have nothing to tell apart.
    EXPECT_GT(t.AjuizamentosNaoEnviados, 0);
    EXPECT_GT(t.PeticoesIntermediarias, 0);
    // ST_PETICIONAMENTO 0 marks the filing that opens the process. A sent one without a protocol
    // time would be missing from this count and break the equality.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ST_PETICIONAMENTO = 0 "
                                                "and ST_ENVIO = 1 and DT_HR_PROTOCOLO is not null")),
              t.AjuizamentosEnviados);
    // Sent and unsent filings together must account for all the opening filings, so none is left
    // out of the summary.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ST_PETICIONAMENTO = 0")),
              t.AjuizamentosEnviados + t.AjuizamentosNaoEnviados);
    // The coalesce makes a null ELETRONICO count as not electronic, so a filing on such a process
    // is caught too.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_PETICIONAMENTO P join KOLT_EXECUCAO E "
                                                "on E.ID_EXECUCAO = P.ID_EXECUCAO where coalesce(E.ELETRONICO, 0) <> 1")),
              0);
    // Values above 0 are intermediate petitions. Each needs an opening filing of the same process
    // that was sent; one that exists but was not sent is not enough.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_PETICIONAMENTO P where P.ST_PETICIONAMENTO > 0 "
                                                "and not exists (select 1 from KOLT_PETICIONAMENTO A where "
                                                "A.ID_EXECUCAO = P.ID_EXECUCAO and A.ST_PETICIONAMENTO = 0 "
                                                "and A.ST_ENVIO = 1)")),
              0);
}

// Every option on: the tables whose rows the run writes with keys of its
// own hand the program a free key next (the first agreement saved on such
// a set wrote an occurrence, a person and an address).
TEST_P(GeradorDividas, SequenciasDepoisDasLinhas)
{
    // The values are matched by position, so a change in the order of the options would silently
    // change what this test turns on.
    TOpcoesGerador opcoes{400, 9, true, true, 5, true, true, true};
    GerarDividas(AliasPadrao, opcoes);
    struct TSequencia { const char *sequencia, *tabela, *chave; };
    // Each sequence stands beside the table and key column it must stay ahead of. A table that the
    // generator comes to fill with its own keys belongs in this list.
    const TSequencia sequencias[] = {
        {"UVE_OCORRENCIAS_G01", "UVE_OCORRENCIAS", "REFERENCIAL"},
        {"KOLT_PETICIONAMENTO_G01", "KOLT_PETICIONAMENTO", "ID_PETICIONAMENTO"},
        {"ROJ_PESSOA_G01", "ROJ_PESSOA", "ID_PESSOA"},
        {"ROJ_ENDERECO_G01", "ROJ_ENDERECO", "ID_ENDERECO"},
    };
    for (const TSequencia &s : sequencias) {
        SCOPED_TRACE(s.sequencia);
        const qint64 maximo =
            gd_Contar(Banco(), QStringLiteral("select coalesce(max(%1), 0) from %2").arg(QLatin1String(s.chave),
                                                                                     QLatin1String(s.tabela)));
        // An empty table gives 0, and a sequence at 1 would then pass the next check without
        // proving anything, so the run must have written rows here.
        EXPECT_GT(maximo, 0);
        EXPECT_GT(getGeneratorValor(QLatin1String(s.sequencia), 1), maximo);
    }
}

// The lot waiting for kits: processes with parties and debts, in status 2
// in a lot of status 1 of electronic execution, their debts open; its
// template named apart.
TEST_P(GeradorDividas, LoteAEsperaDeKits)
{
    TOpcoesGerador opcoes{1500, 5, false, true};
    opcoes.DadosTribunal = true;
    // The lot is asked for by the number of processes it should hold.
    opcoes.ProcessosLoteKits = 30;
    const int lote = GerarDividas(AliasPadrao, opcoes).LoteKits;
    // The queries below all filter by this key, so the test ends here if no lot was made.
    ASSERT_GT(lote, 0);
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from ZEQ_LOTE where ID_LOTE = %1 and STATUS = 1 "
                                                "and TIPO_EXECUCAO = '2' and MODULO = 'KOLT'").arg(lote)),
              1);
    // This counts the processes that are complete, with status 2, a party and a debt. The plain
    // count after it also gives 30, so the lot holds no process that lacks one of these.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_EXECUCAO E where E.ID_LOTE = %1 and E.STATUS = 2 "
                                                "and exists (select 1 from KOLT_PARTES_PROCESSO P where P.ID_EXECUCAO = E.ID_EXECUCAO) "
                                                "and exists (select 1 from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO)")
                                     .arg(lote)),
              30);
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_LOTE = %1").arg(lote)), 30);
    // The debts of the lot have an ID_EXECUCAO and still keep D029 at 0, unlike the filed debts of
    // a run without a lot, which carry 2.
    EXPECT_EQ(gd_Contar(Banco(), QStringLiteral("select count(*) from KOLT_LDIVIDA D join KOLT_EXECUCAO E on "
                                                "E.ID_EXECUCAO = D.ID_EXECUCAO where E.ID_LOTE = %1 and D.D029 <> 0")
                                     .arg(lote)),
              0);
    // Only the size of the lot differs between the two sets of options. Were the names equal, a
    // template without the lot could be handed back to a caller who asked for one.
    TOpcoesGerador semLote = opcoes;
    semLote.ProcessosLoteKits = 0;
    EXPECT_NE(NomeModeloGerado(opcoes), NomeModeloGerado(semLote));
}

// A template is built once and then handed back as it stands, with the rows
// of its options; every option that changes the rows names another one.
TEST(ModeloGerado, UmModeloPorOpcoesFeitoUmaVez)
{
    // A fresh folder, removed when the test ends, makes the first call build the template instead
    // of finding one from an earlier run.
    QTemporaryDir pasta;
    const QString arquivo = ModeloGeradoFirebird(pasta.path(), {30, 1, false});
    const QDateTime feito = QFileInfo(arquivo).lastModified();
    EXPECT_EQ(ModeloGeradoFirebird(pasta.path(), {30, 1, false}), arquivo);
    // The same path alone would not show reuse, as a rebuilt file could have the same name. An
    // unchanged modification time shows that the second call left the file alone.
    EXPECT_EQ(QFileInfo(arquivo).lastModified(), feito);

    const QString nome = QStringLiteral("kolt_modelo_gerado_lido");
    TParametrosConexao parametros;
    parametros.Banco = arquivo;
    parametros.Usuario = QStringLiteral("SYSDBA");
    // This test has no TesteBanco fixture, so it opens the template file under a connection name
    // of its own.
    AbrirConexao(nome, parametros);
    const QStringList lidas = gd_Linhas(nome);
    // The queries made in gd_Linhas are gone by the time it returns, so no query still uses the
    // connection when it is removed.
    RemoverConexao(nome);
    // The first text holds the debts, one to a line. Thirty lines have 29 line breaks between
    // them, hence the + 1.
    EXPECT_EQ(lidas.first().count(QLatin1Char('\n')) + 1, 30);

    const QString base = NomeModeloGerado({30, 1, false});
    // Each of these differs from the base in one option only: the number of debts, the seed, the
    // third option or the executions. A name that left one of them out would equal the base.
    for (const TOpcoesGerador &outras : {TOpcoesGerador{31, 1, false}, TOpcoesGerador{30, 2, false},
                                         TOpcoesGerador{30, 1, true}, TOpcoesGerador{30, 1, false, true}})
        EXPECT_NE(NomeModeloGerado(outras), base);
}

// Only the TEST_P cases run once per server. The template test is a plain TEST and runs once, as
// its template is a Firebird file.
INSTANTIATE_TEST_SUITE_P(Servidores, GeradorDividas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
