/*
 * Checks how a carnê's amount is split into instalments, first as plain arithmetic through
 * RatearValor and then in the database through Parcelar and TParcelamentoCarneNovo. The
 * Parcelamento fixture writes carnês and due-date schedules, moves the KOLT key counter past the
 * keys in use and fixes the session date; a test then runs a split and reads the rows back as text
 * to compare them with the expected list. Refusals and failed writes are checked the same way, by
 * comparing the state before and after. The tests share the global Info, so one that checks the
 * recorded user sets Codigo_Usuario before splitting. Calls that must be atomic sit inside a
 * TTransacao, which keeps its writes only after Confirmar.
 */
#include "Parcelamento.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Info.h"
#include "TabelasCarne.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>

namespace {

TEST(RatearValor, DivideComMinimoESobra)
{
    struct TCaso
    {
        const char *nome;
        double valor;
        double minimo;
        int quantidade;
        // Expected result in the order regular value, odd value, count: {33.33, 33.34, 3} stands
        // for two instalments of 33.33 and one of 33.34, which add up to 100.00.
        TRateio esperado;
    };
    // The odd instalment takes what rounding leaves, so it can also be the smaller one: 100.00 in
    // seven gives six of 14.29, or 85.74, and one of 14.26. The count falls when a share would
    // drop below the minimum or below one cent, but never under 1. The 0.30 by 0.10 row needs the
    // division done in cents, because in doubles 0.30 / 0.10 comes out just under 3 and would
    // truncate to 2.
    const TCaso casos[] = {
        {"sobra na parcela que fecha o total", 100.00, 0, 3, {33.33, 33.34, 3}},
        {"mínimo reduz a quantidade", 100.00, 30.00, 10, {33.33, 33.34, 3}},
        {"mínimo igual ao total", 100.00, 100.00, 5, {100.00, 100.00, 1}},
        {"mínimo acima do total", 100.00, 150.00, 5, {100.00, 100.00, 1}},
        {"divisão exata pelo mínimo em centavos", 0.30, 0.10, 5, {0.10, 0.10, 3}},
        {"total zero", 0, 0, 3, {0, 0, 1}},
        {"um centavo em três: nenhuma parcela de nada", 0.01, 0, 3, {0.01, 0.01, 1}},
        {"dois centavos em três", 0.02, 0, 3, {0.01, 0.01, 2}},
        {"mínimo de um centésimo de centavo: até o pedido", 100.00, 0.0001, 7, {14.29, 14.26, 7}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TRateio rateio = RatearValor(caso.valor, caso.minimo, caso.quantidade);
        EXPECT_EQ(rateio.QuantidadeParcelas, caso.esperado.QuantidadeParcelas);
        // EXPECT_DOUBLE_EQ tolerates only 4 units in the last place, so the values must come back
        // already rounded to cents; a raw 33.333... would fail.
        EXPECT_DOUBLE_EQ(rateio.ValorParcela, caso.esperado.ValorParcela);
        EXPECT_DOUBLE_EQ(rateio.ValorSobra, caso.esperado.ValorSobra);
    }
    // A count of zero is refused, while a total of zero is accepted and gives one instalment of 0.
    EXPECT_THROW(RatearValor(100.00, 0, 0), EErroFaixa);
    // Beyond what a carnê holds, or not a number: refused, never one
    // instalment of it.
    for (const double valor : {1e15, -1e15, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(valor);
        EXPECT_THROW(RatearValor(valor, 0, 7), EErroFaixa);
    }
}

// The canonical set with carnês of its own: to split, to refuse, and
// due-date schedules.
class Parcelamento : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        TDadosTeste dados(AliasPadrao);
        TTransacao transacao(AliasPadrao);
        // FKolt is the carnê most tests split. It starts at status 0 with two open instalments,
        // 60.00 and 40.00, so a split has old rows to replace and a refusal has rows that must
        // survive.
        FKolt = Carne(dados, QStringLiteral("KOLT"), 0);
        dados.Parcela(QStringLiteral("KOLT"), FKolt, 1, QDate(2020, 1, 10), 60.00, 0);
        dados.Parcela(QStringLiteral("KOLT"), FKolt, 2, QDate(2020, 2, 10), 40.00, 0);
        FIptu = Carne(dados, QStringLiteral("IPTU"), 1);
        FMurv = Carne(dados, QStringLiteral("MURV"), 0);

        // Three carnês that must be refused: FComNumero has an instalment tied to a number record,
        // and FComPaga and FMurvPaga each hold an instalment with a non-zero status, 12 and 2,
        // which the split reports as paid. In FComPaga only the second of two is paid, so one is
        // enough to block the whole carnê.
        FComNumero = Carne(dados, QStringLiteral("IPTU"), 1);
        const int comNumero = dados.Parcela(QStringLiteral("IPTU"), FComNumero, 1, QDate(2020, 1, 10), 10.00, 0);
        dados.Numero(dados.Sequencia(QStringLiteral("Sequência de teste")), 1, QStringLiteral("IPTU"), comNumero);
        FComPaga = Carne(dados, QStringLiteral("KOLT"), 4);
        dados.Parcela(QStringLiteral("KOLT"), FComPaga, 1, QDate(2020, 1, 10), 10.00, 0);
        dados.Parcela(QStringLiteral("KOLT"), FComPaga, 2, QDate(2020, 2, 10), 10.00, 12);
        FMurvPaga = Carne(dados, QStringLiteral("MURV"), 4);
        dados.Parcela(QStringLiteral("MURV"), FMurvPaga, 1, QDate(2020, 1, 10), 10.00, 2);

        // Against the session date of 01/01/2025, "Plano 2030" has one past instalment date and a
        // future single payment, while "Plano vencido" has a past single payment and one future
        // instalment date. PlanoIgnoraVencidas depends on this mix, so changing these dates or
        // Info.Data changes what it proves.
        Plano(1, QStringLiteral("Plano 2030"), QDate(2030, 1, 5),
              {QDate(2020, 2, 10), QDate(2030, 3, 10), QDate(2030, 4, 10)});
        Plano(2, QStringLiteral("Plano vencido"), QDate(2020, 1, 5), {QDate(2030, 3, 10)});
        // Confirmed before the counter is moved, so that MaiorParcelaKolt reads a table that
        // already holds the instalments written above.
        transacao.Confirmar();
        // The test data wrote its keys itself: the counter of this module's
        // instalment keys goes past them, as the program keeps it.
        ReiniciarContador(MaiorParcelaKolt() + 1);
        // The session's date, against which past schedule dates are told.
        Info.Data = QDate(2025, 1, 1);
    }

    // Inserts a carnê with just the module and status set, leaving the other fields of TCarneTeste
    // at their defaults, and returns its key. It writes through the caller's TDadosTeste, so it
    // belongs to whatever unit the caller has open.
    static int Carne(TDadosTeste &dados, const QString &modulo, int status)
    {
        TCarneTeste carne;
        carne.Modulo = modulo;
        carne.Status = status;
        return dados.Carne(carne);
    }

    int MaiorParcelaKolt() { return Banco().Valor(QStringLiteral("select max(REFERENCIAL) from KOLT_PARCELAS")).toInt(); }

    // Makes proximo the next key the KOLT instalment counter hands out. The number put in the
    // statement comes from the dialect of the current connection, so callers pass the key they
    // want and need not care which server runs the test. Tests that need a key clash pass a value
    // that leads the counter onto a key already taken.
    void ReiniciarContador(int proximo)
    {
        const TDialeto dialeto = TDialeto::DaConexao(Banco().Conexao());
        Banco().Executar(
            QStringLiteral("alter sequence KOLT_PARCELAS_1 restart with %1").arg(dialeto.ReinicioDeSequencia(proximo)));
    }

    // A schedule of the module with a single payment on inicio and the
    // instalment dates 1, 2, ...
    static void Plano(int referencial, const QString &nome, const QDate &inicio, const QList<QDate> &datas,
                      const QString &modulo = QStringLiteral("KOLT"))
    {
        TConsulta plano(AliasPadrao);
        plano.Preparar(QStringLiteral("insert into UVE_VENCIMENTOS (REFERENCIAL, MODULO, NOME, PARCELAS, INICIO, UNICA) "
                                      "values (:REFERENCIAL, :MODULO, :NOME, :PARCELAS, :INICIO, 'S')"));
        plano.Vincular(QStringLiteral("REFERENCIAL"), referencial);
        plano.Vincular(QStringLiteral("MODULO"), modulo);
        plano.Vincular(QStringLiteral("NOME"), nome);
        // In the header PARCELAS is the number of dates; in UVE_VENCIMENTOS_DATAS the column of
        // the same name is the position of one date, counted from 1. The two must agree, so the
        // count is taken from the list itself.
        plano.Vincular(QStringLiteral("PARCELAS"), int(datas.size()));
        plano.Vincular(QStringLiteral("INICIO"), inicio.startOfDay());
        plano.Executar();
        for (int i = 0; i < datas.size(); ++i) {
            TConsulta data(AliasPadrao);
            data.Preparar(QStringLiteral("insert into UVE_VENCIMENTOS_DATAS (REFERENCIAL, PARCELAS, VENCIMENTO) "
                                         "values (:REFERENCIAL, :PARCELA, :VENCIMENTO)"));
            data.Vincular(QStringLiteral("REFERENCIAL"), referencial);
            data.Vincular(QStringLiteral("PARCELA"), i + 1);
            data.Vincular(QStringLiteral("VENCIMENTO"), datas[i].startOfDay());
            data.Executar();
        }
    }

    // The carnê's instalments as "number date value status", by number.
    static QStringList Parcelas(const QString &modulo, int carne)
    {
        // Table names and the column linking an instalment to its carnê differ between modules, so
        // they come from TabelasCarne and are placed in the text; names cannot be bound as
        // parameters, only the carnê key can.
        const TTabelasCarne tabelas = TabelasCarne(modulo);
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select PARCELA, VENCIMENTO, VALOR, STATUS from %1 where %2 = :CARNE "
                                         "order by PARCELA")
                              .arg(tabelas.Parcelas, tabelas.LigacaoCarne));
        consulta.Vincular(QStringLiteral("CARNE"), carne);
        consulta.Executar();
        QStringList linhas;
        // A row reads like "3 10/03/2024 33.34 0". The single payment is stored as instalment 0,
        // so with the ordering by PARCELA it comes first whenever it exists. Two fixed decimals
        // keep the comparison independent of how a server returns the value.
        while (consulta.Proximo())
            linhas.append(QStringLiteral("%1 %2 %3 %4")
                              .arg(consulta.Valor(0).toInt())
                              .arg(consulta.Valor(1).toDate().toString(QStringLiteral("dd/MM/yyyy")))
                              .arg(consulta.Valor(2).toDouble(), 0, 'f', 2)
                              .arg(consulta.Valor(3).toInt()));
        return linhas;
    }

    // Reads one column of the carnê's own row. A null converts to 0 with toInt, which is why a
    // carnê without a debtor can be compared with 0.
    QVariant ColunaCarne(const QString &modulo, int carne, const QString &coluna)
    {
        return Banco().Valor(QStringLiteral("select %1 from %2 where REFERENCIAL = %3")
                                 .arg(coluna, TabelasCarne(modulo).Carnes)
                                 .arg(carne));
    }

    // Keys of the carnês SetUp creates. GoogleTest builds a new fixture object for each test, so
    // they are filled again every time and must not be read before SetUp has run.
    int FKolt = 0;
    int FIptu = 0;
    int FMurv = 0;
    int FComNumero = 0;
    int FComPaga = 0;
    int FMurvPaga = 0;
};

// A total over one first due date, in each module's tables and keys
// (KOLT's counter, IPTU's highest key, MURV's own carnê column): dates a
// month apart, the remainder last or first, the single payment on the
// first date; old instalments gone, the carnê calculated for the debtor.
TEST_P(Parcelamento, TotalEmParcelasMensais)
{
    struct TCaso
    {
        const char *nome;
        QString modulo;
        int carne;
        bool primeira;
        QStringList esperado;
    };
    // 100.00 in three gives 33.33 twice and 33.34 once; the flag primeira moves the 33.34 from the
    // last instalment to the first. The 95.00 of the single payment is independent of the
    // instalments and is not taken off their total.
    const TCaso casos[] = {
        {"KOLT, sobra na última", QStringLiteral("KOLT"), FKolt, false,
         {"0 10/01/2024 95.00 0", "1 10/01/2024 33.33 0", "2 10/02/2024 33.33 0", "3 10/03/2024 33.34 0"}},
        {"IPTU, sobra na primeira", QStringLiteral("IPTU"), FIptu, true,
         {"0 10/01/2024 95.00 0", "1 10/01/2024 33.34 0", "2 10/02/2024 33.33 0", "3 10/03/2024 33.33 0"}},
        {"MURV", QStringLiteral("MURV"), FMurv, false,
         {"0 10/01/2024 95.00 0", "1 10/01/2024 33.33 0", "2 10/02/2024 33.33 0", "3 10/03/2024 33.34 0"}},
    };
    Info.Codigo_Usuario = 7;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // In order: module, carnê, count 3, debtor 42, total, first due date, single payment
        // 95.00, minimum 0, remainder first or last, and whether past schedule dates are dropped.
        // The checks below look for 42 in DEVEDOR and for the user 7 set above in RESPONSAVEL.
        Parcelar(caso.modulo, caso.carne, 3, 42, 100.00, QDate(2024, 1, 10), 95.00, 0, caso.primeira, false);
        EXPECT_EQ(Parcelas(caso.modulo, caso.carne), caso.esperado);
        EXPECT_EQ(ColunaCarne(caso.modulo, caso.carne, QStringLiteral("STATUS")).toInt(), 1);
        EXPECT_EQ(ColunaCarne(caso.modulo, caso.carne, QStringLiteral("DEVEDOR")).toInt(), 42);
        EXPECT_EQ(ColunaCarne(caso.modulo, caso.carne, QStringLiteral("RESPONSAVEL")).toInt(), 7);
        EXPECT_FALSE(ColunaCarne(caso.modulo, caso.carne, QStringLiteral("DATA_CRIACAO")).isNull());
    }
    // Keys from the counter, past every key the table held.
    EXPECT_GT(Banco().Valor(QStringLiteral("select min(REFERENCIAL) from KOLT_PARCELAS where REFERENCIAL_CARNE = %1")
                                .arg(FKolt))
                  .toInt(),
              Banco().Valor(QStringLiteral("select max(REFERENCIAL) from KOLT_PARCELAS where REFERENCIAL_CARNE <> %1")
                                .arg(FKolt))
                  .toInt());
}

// A property revision's carnê is split in its own tables on the schedules
// of the property module: a schedule of another module, even of the same
// name, is not theirs.
TEST_P(Parcelamento, RevisaoUsaPlanosDoIptu)
{
    {
        TTransacao transacao(AliasPadrao);
        // Same name, different modules: schedule 3 falls to KOLT by the default argument and has
        // one date in 2031, schedule 4 is IPTU's and has two in 2030. The resulting dates
        // therefore show which one was used.
        Plano(3, QStringLiteral("Plano IPTU"), QDate(2031, 1, 5), {QDate(2031, 2, 10)});
        Plano(4, QStringLiteral("Plano IPTU"), QDate(2030, 1, 5), {QDate(2030, 2, 10), QDate(2030, 3, 10)},
              QStringLiteral("IPTU"));
        Banco().Executar(QStringLiteral("insert into IPTU_REVISOES_CARNES (REFERENCIAL, TRIBUTO, STATUS) "
                                        "values (50, '01', 0)"));
        Banco().Executar(QStringLiteral("insert into IPTU_REVISOES_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, "
                                        "VENCIMENTO, VALOR, STATUS) values (900, 50, 1, '2020-01-10', 80.00, 0)"));
        transacao.Confirmar();
    }
    Info.Codigo_Usuario = 7;
    const QString revisoes = QStringLiteral("IPTU_REVISOES");
    // A count of 0 is valid here because the schedule supplies it: two dates, so 60.00 becomes 2 x
    // 30.00. Row 0 is written with 0.00 because the schedule carries a single payment, even though
    // no value was given for it.
    Parcelar(revisoes, 50, 0, 42, 60.00, QStringLiteral("Plano IPTU"), 0, 0, false, false);
    EXPECT_EQ(Parcelas(revisoes, 50),
              QStringList({"0 05/01/2030 0.00 0", "1 10/02/2030 30.00 0", "2 10/03/2030 30.00 0"}));
    EXPECT_EQ(ColunaCarne(revisoes, 50, QStringLiteral("STATUS")).toInt(), 1);
    EXPECT_EQ(ColunaCarne(revisoes, 50, QStringLiteral("DEVEDOR")).toInt(), 42);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from IPTU_REVISOES_PARCELAS where REFERENCIAL = 900")).toInt(),
              0);

    try {
        // "Plano 2030" exists, but under KOLT, so for the revision it counts as missing. The three
        // rows checked afterwards are the single payment and two instalments of the split above,
        // which the refusal must leave in place.
        Parcelar(revisoes, 50, 0, 42, 60.00, QStringLiteral("Plano 2030"), 0, 0, false, false);
        ADD_FAILURE() << "um plano de outro módulo foi aceito";
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("O Plano \"Plano 2030\" não existe ou não retornou nenhuma data de "
                                                  "vencimento, favor verificá-lo."));
    }
    EXPECT_EQ(Parcelas(revisoes, 50).size(), 3);
}

// The count the values and dates give, and the single payment only when
// asked for.
TEST_P(Parcelamento, QuantidadePorMinimoEListas)
{
    struct TCaso
    {
        const char *nome;
        int quantidade;
        // The amount may be one total to divide or a list with a value per instalment; the due
        // date may be a first date repeated monthly, a list of dates, or the name of a stored
        // schedule.
        TValoresParcelamento valor;
        TVencimentosParcelamento vencimento;
        double unica;
        double minimo;
        QStringList esperado;
    };
    const QDate janeiro(2024, 1, 10);
    // With a list of values the surplus collapses into the last instalment, 30 + 40 + 50 = 120.00,
    // and the single payment becomes the sum of the list, 150.00, not the 1.00 passed in. A list
    // of dates or a schedule overrides the count: 5 asked with 3 dates gives 3 x 30.00, and 1
    // asked with "Plano 2030" also gives 3. That schedule keeps its 2020 date because past dates
    // are not being dropped.
    const TCaso casos[] = {
        {"mínimo de 30,00 em 10 parcelas", 10, 100.00, janeiro, 0, 30.00,
         {"1 10/01/2024 33.33 0", "2 10/02/2024 33.33 0", "3 10/03/2024 33.34 0"}},
        {"mínimo acima do total", 10, 100.00, janeiro, 0, 100.00, {"1 10/01/2024 100.00 0"}},
        {"cinco valores para três: os últimos na terceira, a única soma todos", 3,
         QList<double>{10.00, 20.00, 30.00, 40.00, 50.00}, janeiro, 1.00, 0,
         {"0 10/01/2024 150.00 0", "1 10/01/2024 10.00 0", "2 10/02/2024 20.00 0", "3 10/03/2024 120.00 0"}},
        {"lista de datas menor que a quantidade", 5, 90.00,
         QList<QDate>{QDate(2024, 5, 2), QDate(2024, 5, 20), QDate(2024, 7, 1)}, 10.00, 0,
         {"0 02/05/2024 10.00 0", "1 02/05/2024 30.00 0", "2 20/05/2024 30.00 0", "3 01/07/2024 30.00 0"}},
        {"plano com única", 1, 90.00, QStringLiteral("Plano 2030"), 0, 0,
         {"0 05/01/2030 0.00 0", "1 10/02/2020 30.00 0", "2 10/03/2030 30.00 0", "3 10/04/2030 30.00 0"}},
    };
    // The cases run on the same carnê one after another, so each also shows that a split replaces
    // the rows of the one before instead of adding to them.
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Parcelar(QStringLiteral("KOLT"), FKolt, caso.quantidade, 1, caso.valor, caso.vencimento, caso.unica,
                 caso.minimo, false, false);
        EXPECT_EQ(Parcelas(QStringLiteral("KOLT"), FKolt), caso.esperado);
    }
}

// With ignoraVencidas a schedule loses its past dates, and its single
// payment when that is past too.
TEST_P(Parcelamento, PlanoIgnoraVencidas)
{
    // Dropping 10/02/2020 happens before the total is divided: 60.00 goes over the two dates left,
    // and they are numbered from 1 again. The module is left as a null QString, and the split
    // still lands in KOLT's tables.
    Parcelar(QString(), FKolt, 0, 1, 60.00, QStringLiteral("Plano 2030"), 20.00, 0, false, true);
    EXPECT_EQ(Parcelas(QStringLiteral("KOLT"), FKolt),
              QStringList({"0 05/01/2030 20.00 0", "1 10/03/2030 30.00 0", "2 10/04/2030 30.00 0"}));

    // The single payment date, 05/01/2020, is past, so the 20.00 is not written at all and the
    // only remaining date takes the full 60.00.
    Parcelar(QString(), FKolt, 0, 1, 60.00, QStringLiteral("Plano vencido"), 20.00, 0, false, true);
    EXPECT_EQ(Parcelas(QStringLiteral("KOLT"), FKolt), QStringList({"1 10/03/2030 60.00 0"}));
}

// The split raises a carnê below 2 to 1 and keeps any other status.
TEST_P(Parcelamento, StatusDoCarne)
{
    // Pairs of status before and status expected after the split.
    const int casos[][2] = {{0, 1}, {1, 1}, {2, 2}, {8, 8}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso[0]);
        Banco().Executar(QStringLiteral("update KOLT_CARNES set STATUS = %1 where REFERENCIAL = %2").arg(caso[0]).arg(FKolt));
        Parcelar(QStringLiteral("KOLT"), FKolt, 1, 1, 10.00, QDate(2024, 1, 10), 0, 0, false, false);
        EXPECT_EQ(ColunaCarne(QStringLiteral("KOLT"), FKolt, QStringLiteral("STATUS")).toInt(), caso[1]);
    }
}

// Each refusal says why and leaves the carnê and its instalments as they
// were.
TEST_P(Parcelamento, RecusasNaoGravamNada)
{
    struct TCaso
    {
        const char *nome;
        QString modulo;
        int carne;
        int quantidade;
        TValoresParcelamento valor;
        TVencimentosParcelamento vencimento;
        QString mensagem;
    };
    const QString cabecalho = QStringLiteral("Erro: uZeqFuncoes->Pacelar\n\n");
    const QDate janeiro(2024, 1, 10);
    // The full message is compared, so wording and the reference number are part of what callers
    // can rely on. The missing schedule is the one refusal without the common heading. A count of
    // 0 is refused with a plain first date, since nothing else there tells how many instalments to
    // create.
    const TCaso casos[] = {
        {"nosso número gerado", QStringLiteral("IPTU"), FComNumero, 3, 30.00, janeiro,
         cabecalho + QStringLiteral("Ref° Carnê: %1 - Não foi possível utilizar este Aviso, existe Nosso Número gerado "
                                    "para a(s) parcela(s) desse carnê. Favor contatar o Suporte.")
                         .arg(FComNumero)},
        {"parcela paga", QStringLiteral("KOLT"), FComPaga, 3, 30.00, janeiro,
         cabecalho + QStringLiteral("Ref° Carnê: %1 - Não foi possível utilizar este Aviso, existe(m) parcela(s) "
                                    "paga(s) nesse carnê.")
                         .arg(FComPaga)},
        {"parcela paga no MURV", QStringLiteral("MURV"), FMurvPaga, 3, 30.00, janeiro,
         cabecalho + QStringLiteral("Ref° Carnê: %1 - Não foi possível utilizar este Aviso, existe(m) parcela(s) "
                                    "paga(s) nesse carnê.")
                         .arg(FMurvPaga)},
        {"dois valores para três parcelas", QStringLiteral("KOLT"), FKolt, 3, QList<double>{10.00, 20.00}, janeiro,
         cabecalho + QStringLiteral("Foram informados 2 valor(es) para 3 parcela(s); informe o valor de cada parcela.")},
        {"plano inexistente", QStringLiteral("KOLT"), FKolt, 3, 30.00, QStringLiteral("X"),
         QStringLiteral("O Plano \"X\" não existe ou não retornou nenhuma data de vencimento, favor verificá-lo.")},
        {"nenhuma parcela", QStringLiteral("KOLT"), FKolt, 0, 30.00, janeiro,
         cabecalho + QStringLiteral("Ref° Carnê: %1 - Nenhuma parcela a gerar.").arg(FKolt)},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QStringList antes = Parcelas(caso.modulo, caso.carne);
        const QVariant status = ColunaCarne(caso.modulo, caso.carne, QStringLiteral("STATUS"));
        try {
            // Debtor 99 is a marker: finding it on the carnê afterwards would mean the header was
            // updated although the split was refused.
            Parcelar(caso.modulo, caso.carne, caso.quantidade, 99, caso.valor, caso.vencimento, 5.00, 0, false, false);
            ADD_FAILURE() << "não recusou";
        } catch (const EKoltErro &erro) {
            EXPECT_EQ(erro.Mensagem(), caso.mensagem);
        }
        EXPECT_EQ(Parcelas(caso.modulo, caso.carne), antes);
        EXPECT_EQ(ColunaCarne(caso.modulo, caso.carne, QStringLiteral("STATUS")), status);
        EXPECT_NE(ColunaCarne(caso.modulo, caso.carne, QStringLiteral("DEVEDOR")).toInt(), 99);
    }
}

// A write that fails half way (a key another instalment holds) undoes the
// whole split, inside the caller's unit as well as in its own; the caller
// goes on with what it wrote itself.
TEST_P(Parcelamento, FalhaNaGravacaoDesfazTudo)
{
    const QStringList antes = Parcelas(QStringLiteral("KOLT"), FKolt);
    // The counter is set to the highest key in use rather than the one after it, so the first key
    // the split draws repeats an existing one and the insert fails.
    ReiniciarContador(MaiorParcelaKolt());
    const auto parcelar = [this] {
        Parcelar(QStringLiteral("KOLT"), FKolt, 3, 99, 100.00, QDate(2024, 1, 10), 0, 0, false, false);
    };
    try {
        parcelar();
        ADD_FAILURE() << "a chave repetida não falhou";
    } catch (const EKoltErro &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("Erro: uZeqFuncoes->Pacelar\n\n"))) << erro.Mensagem().toStdString();
    }
    EXPECT_EQ(Parcelas(QStringLiteral("KOLT"), FKolt), antes);
    EXPECT_EQ(ColunaCarne(QStringLiteral("KOLT"), FKolt, QStringLiteral("STATUS")).toInt(), 0);

    // Set again because the failed attempt already drew from the counter, and sequence values are
    // not given back on rollback; without this the second attempt might find free keys and
    // succeed.
    ReiniciarContador(MaiorParcelaKolt());
    {
        TTransacao chamador(AliasPadrao);
        TConsulta propria(AliasPadrao);
        propria.ExecutarDireto(QStringLiteral("update KOLT_CARNES set TOTAL = 123 where REFERENCIAL = %1").arg(FComPaga));
        // The split fails inside the caller's open unit and must undo just its own writes. The
        // unit stays usable: Confirmar below still keeps the TOTAL of 123 written before the call,
        // while FKolt shows neither new instalments nor debtor 99.
        EXPECT_THROW(parcelar(), EKoltErro);
        chamador.Confirmar();
    }
    EXPECT_EQ(Parcelas(QStringLiteral("KOLT"), FKolt), antes);
    EXPECT_EQ(ColunaCarne(QStringLiteral("KOLT"), FKolt, QStringLiteral("DEVEDOR")).toInt(), 0);
    EXPECT_EQ(ColunaCarne(QStringLiteral("KOLT"), FComPaga, QStringLiteral("TOTAL")).toDouble(), 123.0);
}

// A run's carnês, each inserted just before in the caller's unit: keys from
// the counter (KOLT) or after the highest key (IPTU), one after another and
// never repeated, the due dates and values as given.
TEST_P(Parcelamento, CarnesNovosDeUmaExecucao)
{
    for (const QString modulo : {QStringLiteral("KOLT"), QStringLiteral("IPTU")}) {
        SCOPED_TRACE(modulo.toStdString());
        const TTabelasCarne tabelas = TabelasCarne(modulo);
        // Read before the new carnês are written, as the mark that the new keys must exceed.
        const int maior = Banco().Valor(QStringLiteral("select max(REFERENCIAL) from %1").arg(tabelas.Parcelas)).toInt();
        // One object serves both carnês of the run, so the second call must continue after the
        // keys used by the first. This matters for IPTU, where keys follow the highest one in the
        // table instead of a counter.
        TParcelamentoCarneNovo parcelamento(modulo);
        TTransacao unidade(AliasPadrao);
        TDadosTeste dados(AliasPadrao);
        const int primeiro = Carne(dados, modulo, 1);
        const int segundo = Carne(dados, modulo, 1);
        parcelamento.GravarParcelas(primeiro, 3, 100.00, {QDate(2024, 1, 10), QDate(2024, 2, 10), QDate(2024, 3, 10)}, 0);
        // The dates are stored as given, without monthly arithmetic: 31/05 is followed by 30/06.
        // Together the two calls write 3 + 2 rows, hence the 5 distinct keys expected below.
        parcelamento.GravarParcelas(segundo, 2, QList<double>{10.00, 20.00}, {QDate(2024, 5, 31), QDate(2024, 6, 30)}, 0);
        unidade.Confirmar();
        EXPECT_EQ(Parcelas(modulo, primeiro),
                  QStringList({"1 10/01/2024 33.33 0", "2 10/02/2024 33.33 0", "3 10/03/2024 33.34 0"}));
        EXPECT_EQ(Parcelas(modulo, segundo), QStringList({"1 31/05/2024 10.00 0", "2 30/06/2024 20.00 0"}));
        const QString chaves = QStringLiteral("select count(distinct REFERENCIAL), min(REFERENCIAL) from %1 "
                                              "where %2 in (%3, %4)")
                                   .arg(tabelas.Parcelas, tabelas.LigacaoCarne)
                                   .arg(primeiro)
                                   .arg(segundo);
        EXPECT_EQ(Banco().Valor(chaves).toInt(), 5);
        EXPECT_GT(Banco().Valor(QStringLiteral("select min(REFERENCIAL) from %1 where %2 in (%3, %4)")
                                    .arg(tabelas.Parcelas, tabelas.LigacaoCarne)
                                    .arg(primeiro)
                                    .arg(segundo))
                      .toInt(),
                  maior);
    }
}

// An instalment refused in the middle of a carnê (its key another holds)
// names its row and undoes the caller's whole unit: the carnê inserted
// before it and the instalments written before it.
TEST_P(Parcelamento, CarneNovoRecusadoDesfazAUnidade)
{
    // The counter's second key is taken.
    const int livre = MaiorParcelaKolt() + 1;
    {
        TTransacao transacao(AliasPadrao);
        TConsulta ocupada(AliasPadrao);
        ocupada.Preparar(QStringLiteral("insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, "
                                        "VALOR, STATUS) values (:REFERENCIAL, :CARNE, 9, :VENCIMENTO, 1, 0)"));
        ocupada.Vincular(QStringLiteral("REFERENCIAL"), livre + 1);
        ocupada.Vincular(QStringLiteral("CARNE"), FKolt);
        ocupada.Vincular(QStringLiteral("VENCIMENTO"), QDate(2024, 1, 1).startOfDay());
        ocupada.Executar();
        transacao.Confirmar();
    }
    ReiniciarContador(livre);
    // Counted after the blocking row is confirmed, so the totals at the end must match exactly if
    // nothing of the failed unit remains.
    const int carnes = Banco().Valor(QStringLiteral("select count(*) from KOLT_CARNES")).toInt();
    const int parcelas = Banco().Valor(QStringLiteral("select count(*) from KOLT_PARCELAS")).toInt();
    TParcelamentoCarneNovo parcelamento(QStringLiteral("KOLT"));
    try {
        // The unit is opened inside the try block so that the exception leaves its scope before
        // Confirmar is reached; the counts below are then read with the unit already ended.
        TTransacao unidade(AliasPadrao);
        TDadosTeste dados(AliasPadrao);
        const int carne = Carne(dados, QStringLiteral("KOLT"), 1);
        parcelamento.GravarParcelas(carne, 3, 30.00, {QDate(2024, 1, 10), QDate(2024, 2, 10), QDate(2024, 3, 10)}, 0);
        unidade.Confirmar();
        ADD_FAILURE() << "a chave repetida não falhou";
    } catch (const EKoltErro &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("Erro: uZeqFuncoes->Pacelar\n\nLinha 2 do lote: ")))
            << erro.Mensagem().toStdString();
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_CARNES")).toInt(), carnes);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PARCELAS")).toInt(), parcelas);
}

// Runs each Parcelamento test once per server listed by ServidoresDeTeste, with the server's name
// in the test name. RatearValor is a plain TEST outside this suite, so it runs once and uses no
// database.
INSTANTIATE_TEST_SUITE_P(Servidores, Parcelamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
