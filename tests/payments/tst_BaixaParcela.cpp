/*
 * Checks how paying or reversing an instalment, a guide, an agreement or a judicial deposit moves
 * the stored states around it. Tests create rows through TDadosTeste, call BaixarParcela or
 * ReverterBaixaMovimento, and read the tables back with SQL. Module ZEQ as target means a guide,
 * whose details lead on to instalments, debts or deposits; an instalment leads to its siblings and
 * its carnê, and through an agreement to debts and executions. The helper that builds a carnê
 * leaves its key in FCarne, so a test with several carnês has to copy the key before building the
 * next.
 */
#include "BaixaParcela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DepositoJudicial.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// An instalment of a case: its number (0 the single payment) and status.
using baixat_Parcela = QPair<int, int>;

// The name of the column in the instalments table that points to the carnê; MURV's differs from
// the other modules used here.
QString baixat_Ligacao(const QString &modulo)
{
    return modulo == QLatin1String("MURV") ? QStringLiteral("REF_CARNE") : QStringLiteral("REFERENCIAL_CARNE");
}

class BaixaParcela : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        // Fills the IDepositoJudicial factory, which TearDown empties again so that the
        // registration does not outlive the test.
        RegistrarDepositoJudicial();
    }
    void TearDown() override
    {
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // A carnê of the module with its instalments; their keys in order.
    QList<int> Carne(const QString &modulo, int status, const QList<baixat_Parcela> &parcelas, int dados = 0)
    {
        TDadosTeste dados_(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = modulo;
        carne.Dados = dados;
        carne.Competencia = QStringLiteral("2024");
        carne.Status = status;
        FCarne = dados_.Carne(carne);
        QList<int> refs;
        // Each instalment is worth 10.00 and falls due as many months after 10 March as its
        // number: number 0 in March, number 2 on 10 May.
        for (const auto &[numero, st] : parcelas)
            refs << dados_.Parcela(modulo, FCarne, numero, QDate(2024, 3, 10).addMonths(numero), 10.0, st);
        return refs;
    }

    QList<int> StatusParcelas(const QString &modulo, int carne)
    {
        TConsulta consulta(AliasPadrao);
        // Names of tables and columns cannot be bound as parameters, so they are put into the
        // text, while the key is bound. Ordering by PARCELA lets expected lists follow the
        // instalment numbers whatever keys the rows got.
        consulta.Preparar(QStringLiteral("select STATUS from %1_PARCELAS where %2 = :CARNE order by PARCELA")
                              .arg(modulo, baixat_Ligacao(modulo)));
        consulta.Vincular(QStringLiteral("CARNE"), carne);
        consulta.Executar();
        QList<int> status;
        while (consulta.Proximo())
            status << consulta.Valor(0).toInt();
        return status;
    }

    // A null read this way becomes 0, so where null and 0 must be told apart the tests use isNull
    // or count rows with "is null" in the SQL.
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    double Numero(const QString &sql) { return Banco().Valor(sql).toDouble(); }
    int StatusCarne(const QString &modulo, int carne)
    {
        return Inteiro(QStringLiteral("select STATUS from %1_CARNES where REFERENCIAL = %2").arg(modulo).arg(carne));
    }
    int StatusParcela(const QString &modulo, int parcela)
    {
        return Inteiro(QStringLiteral("select STATUS from %1_PARCELAS where REFERENCIAL = %2").arg(modulo).arg(parcela));
    }
    // State of a debt, as the tests use it: 0 open, 1 in an agreement, 3 settled, 4 cancelled.
    int D029(int divida) { return Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)); }

    // Inserts without looking for an existing row, so a test that changes the parameter deletes
    // the old one first.
    void CancDiv(const QString &valor)
    {
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, VALOR) "
                                        "values ('KOLT', 'CANCDIV', '', 'C', 1, '%1')")
                             .arg(valor));
    }

    // A bank movement already posted (STATUS 1) of the target.
    int MovimentoPostado(const QString &modulo, int parcela, const QDate &data, double valor)
    {
        // Only the movement is marked as posted; the instalment or guide stays as it was until the
        // test calls BaixarParcela. Reversal depends on such posted movements to decide whether
        // the target is paid again or reopened.
        TDadosTeste dados(AliasPadrao);
        const int movimento = dados.MovimentoBancario(modulo, parcela, data, valor);
        Banco().Executar(QStringLiteral("update FYQ_MOVIMENTOS set STATUS = 1 where REF_MOVIMENTO = %1").arg(movimento));
        return movimento;
    }

    // A debt of its own, open, without agreement.
    int DividaAberta(int execucao = 0)
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2020");
        divida.Execucao = execucao;
        return dados.Divida(divida, 100.00);
    }

    int FCarne = 0;
    TInfo FInfo;
};

struct TCasoPostagem
{
    const char *nome;
    QString modulo;
    int statusCarne;
    QList<baixat_Parcela> parcelas;
    int postada;              // index into parcelas
    QList<int> parcelasDepois; // in instalment-number order
    int carneDepois;
};

// The automatic posting of one instalment: the siblings and the carnê move
// by the codes of the module (MURV its own, linked by REF_CARNE), and the
// posted instalment keeps the date and value.
TEST_P(BaixaParcela, PostagemDeUmaParcela)
{
    const QString iptu = QStringLiteral("IPTU");
    // Codes of MURV, read from its cases: the posted instalment gets 2, the open single payment 8
    // when a regular one is paid, the open regular ones 7 when the single is paid. Its carnê goes
    // to 1 while something is open, to 2 when paid, and stays at 6 when in debt.
    const QString murv = QStringLiteral("MURV");
    // In the IPTU cases the posted instalment gets 5. Paying a regular one turns the open single
    // payment to 10; paying the single turns the open regular ones to 9. The carnê goes to 4 while
    // a regular instalment is open, to 8 when one at 11 remains and to 10 when nothing does. First
    // row: paying number 1 of 0, 1, 2 gives 10, 5, 0 and, with number 2 open, carnê 4. Siblings at
    // 2, 4 and 11 are left alone, as is a carnê at 6.
    const QList<TCasoPostagem> casos{
        {"regular marca a unica em aberto", iptu, 2, {{0, 0}, {1, 0}, {2, 0}}, 1, {10, 5, 0}, 4},
        {"unica marca as regulares em aberto", iptu, 2, {{0, 0}, {1, 0}, {2, 0}}, 0, {5, 9, 9}, 10},
        {"unica anulada fica", iptu, 4, {{0, 2}, {1, 4}, {2, 0}}, 2, {2, 4, 5}, 10},
        {"parcela em divida deixa o carne em divida", iptu, 4, {{1, 11}, {2, 0}}, 1, {11, 5}, 8},
        {"carne cancelado fica", iptu, 6, {{1, 0}, {2, 0}}, 0, {5, 0}, 6},
        {"MURV regular", murv, 0, {{0, 0}, {1, 0}, {2, 0}}, 1, {8, 2, 0}, 1},
        {"MURV unica", murv, 0, {{0, 0}, {1, 0}, {2, 0}}, 0, {2, 7, 7}, 2},
        {"MURV em divida fica", murv, 6, {{1, 0}}, 0, {2}, 6},
    };
    for (const TCasoPostagem &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QList<int> refs = Carne(caso.modulo, caso.statusCarne, caso.parcelas);
        const int postada = refs[caso.postada];
        // The third decimal of 12.345 shows the rounding to cents: the stored paid value must be
        // 12.35.
        BaixarParcela(caso.modulo, postada, QDate(2024, 4, 2), 12.345, QStringLiteral("9/2024"), 3, 4);
        EXPECT_EQ(StatusParcelas(caso.modulo, FCarne), caso.parcelasDepois);
        EXPECT_EQ(StatusCarne(caso.modulo, FCarne), caso.carneDepois);
        const QString valor = caso.modulo == murv ? QStringLiteral("VALOR_PAGTO") : QStringLiteral("VLR_PAGO");
        EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select %1 from %2_PARCELAS where REFERENCIAL = %3")
                                    .arg(valor, caso.modulo)
                                    .arg(postada)),
                         12.35);
        EXPECT_EQ(Banco()
                      .Valor(QStringLiteral("select DATA_PAGTO from %1_PARCELAS where REFERENCIAL = %2").arg(caso.modulo).arg(postada))
                      .toDateTime()
                      .date(),
                  QDate(2024, 4, 2));
    }
}

// An instalment without status is neither open nor in debt, and is left
// so; an instalment whose carnê row is gone is posted with its siblings,
// and no carnê is written.
TEST_P(BaixaParcela, SemStatusOuSemCarne)
{
    const QString iptu = QStringLiteral("IPTU");
    QList<int> refs = Carne(iptu, 2, {{0, 0}, {1, 0}, {2, 0}});
    Banco().Executar(QStringLiteral("update IPTU_PARCELAS set STATUS = null where REFERENCIAL = %1").arg(refs[2]));
    // Number 2 has a null status and is the sole instalment not settled. It does not count as
    // open, so the carnê goes to 10; with status 0 there it would have stopped at 4.
    BaixarParcela(iptu, refs[1], QDate(2024, 4, 2), 10.0, QString(), -1, -1);
    EXPECT_EQ(StatusParcela(iptu, refs[0]), 10);
    EXPECT_EQ(StatusParcela(iptu, refs[1]), 5);
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL = %1").arg(refs[2])).isNull());
    EXPECT_EQ(StatusCarne(iptu, FCarne), 10);

    refs = Carne(iptu, 2, {{0, 0}, {1, 0}, {2, 0}});
    Banco().Executar(QStringLiteral("delete from IPTU_CARNES where REFERENCIAL = %1").arg(FCarne));
    // The siblings are found through their own REFERENCIAL_CARNE, which still holds the key of the
    // deleted row, so 9 and 9 are expected; the count of 0 shows that no carnê row was made anew.
    BaixarParcela(iptu, refs[0], QDate(2024, 4, 2), 10.0, QString(), -1, -1);
    EXPECT_EQ(StatusParcelas(iptu, FCarne), (QList<int>{5, 9, 9}));
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from IPTU_CARNES where REFERENCIAL = %1").arg(FCarne)), 0);
}

// A guide's paid value spreads over its details by the ratio to the
// guide's value (1 when the guide's value is 0), each detail rounded; two
// instalments of one carnê in one guide see each other as posted, and the
// carnê is paid only when nothing else is open.
TEST_P(BaixaParcela, GuiaPorRazaoEParcelasDoMesmoCarne)
{
    const QString iptu = QStringLiteral("IPTU");
    const QList<int> inteiro = Carne(iptu, 2, {{1, 0}, {2, 0}});
    const int carneInteiro = FCarne;
    const QList<int> parcial = Carne(iptu, 2, {{1, 0}, {2, 0}, {3, 0}});
    const int carneParcial = FCarne;

    TDadosTeste dados(AliasPadrao);
    // A guide worth 0.00 has no ratio to divide by, so 1 is used: each of the four details is paid
    // its own 10.00, 40.00 in total, although 7.00 came in. The guide itself keeps the 7.00 as
    // VALOR_PAGO.
    const int semValor = dados.Guia(iptu, QDate(2024, 4, 30), 0.0, 1);
    for (int ref : {inteiro[0], inteiro[1], parcial[0], parcial[1]})
        dados.DetalheGuia(semValor, 0, ref, iptu, 10.00);
    BaixarParcela(QStringLiteral("ZEQ"), semValor, QDate(2024, 4, 5), 7.00, QString(), -1, -1);
    EXPECT_EQ(StatusParcelas(iptu, carneInteiro), (QList<int>{5, 5}));
    EXPECT_EQ(StatusCarne(iptu, carneInteiro), 10);
    EXPECT_EQ(StatusParcelas(iptu, carneParcial), (QList<int>{5, 5, 0}));
    EXPECT_EQ(StatusCarne(iptu, carneParcial), 4);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select sum(VLR_PAGO) from IPTU_PARCELAS where REFERENCIAL_CARNE in (%1, %2)")
                                .arg(carneInteiro)
                                .arg(carneParcial)),
                     40.00);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(semValor)), 10);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR_PAGO from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(semValor)), 7.00);

    const QList<int> terco = Carne(iptu, 2, {{1, 0}, {2, 0}, {3, 0}});
    // Paying 10.00 of 30.00 is a ratio of one third: 10.00 x 1/3 rounds to 3.33 on each detail.
    // The three add up to 9.99, and no detail takes the missing cent.
    const int guiaParcial = dados.Guia(iptu, QDate(2024, 4, 30), 30.00, 1);
    for (int ref : terco)
        dados.DetalheGuia(guiaParcial, 0, ref, iptu, 10.00);
    BaixarParcela(QStringLiteral("ZEQ"), guiaParcial, QDate(2024, 4, 5), 10.00, QString(), -1, -1);
    for (int ref : terco)
        EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VLR_PAGO from IPTU_PARCELAS where REFERENCIAL = %1").arg(ref)), 3.33);
}

// An agreement carnê of KOLT: every payment restarts the prescription
// count of its debts; the last one settles them (1 → 3), unless another
// carnê of the same agreement is still open (2 to 5).
TEST_P(BaixaParcela, AcordoQuitado)
{
    // 0 means no other carnê; 3 adds one at status 3, which counts as still open.
    for (const int irmao : {0, 3}) {
        SCOPED_TRACE(irmao);
        TDadosTeste dados(AliasPadrao);
        const int divida = DividaAberta();
        const TAcordoTeste acordo = dados.Acordo({divida}, {50.00, 50.00}, 2, 1, QDate(2024, 1, 10), 0);
        if (irmao > 0) {
            TCarneTeste outro;
            outro.Modulo = QStringLiteral("KOLT");
            outro.Dados = divida;
            outro.Competencia = QStringLiteral("2024");
            outro.Status = irmao;
            dados.Carne(outro);
        }
        // First of two payments of 50.00: the carnê goes to 4, the debt stays in the agreement,
        // and D074 takes the day of the payment.
        BaixarParcela(QStringLiteral("KOLT"), acordo.Parcelas[0], QDate(2024, 2, 9), 50.00, QString(), -1, -1);
        EXPECT_EQ(StatusCarne(QStringLiteral("KOLT"), acordo.Carne), 4);
        EXPECT_EQ(D029(divida), 1);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select D074 from KOLT_LDIVIDA where D000 = %1").arg(divida)).toDateTime().date(),
                  QDate(2024, 2, 9));
        BaixarParcela(QStringLiteral("KOLT"), acordo.Parcelas[1], QDate(2024, 3, 9), 50.00, QString(), -1, -1);
        EXPECT_EQ(StatusCarne(QStringLiteral("KOLT"), acordo.Carne), 10);
        EXPECT_EQ(D029(divida), irmao > 0 ? 1 : 3);
    }
}

// Settling an agreement of debts filed in court: the debts' own execution
// closes (4), the execution opened on the agreement is settled (3), and
// the court costs paid on settlement are those of the execution opened on
// the agreement, not of the last execution of its debts.
TEST_P(BaixaParcela, AcordoAjuizadoQuitaExecucaoECustas)
{
    TDadosTeste dados(AliasPadrao);
    // Two executions exist side by side: one belongs to the debt, the other is linked to the
    // agreement's carnê through ID_CARNE below.
    const int daDivida = dados.Execucao(1, QStringLiteral("5/2020"), 2020);
    const int doAcordo = dados.Execucao(1, QStringLiteral("6/2024"), 2024);
    TDividaTeste ajuizada;
    ajuizada.Ano = QStringLiteral("2019");
    ajuizada.Ajuizamento = QStringLiteral("S");
    ajuizada.Execucao = daDivida;
    const int divida = dados.Divida(ajuizada, 80.00);
    const TAcordoTeste acordo = dados.Acordo({divida}, {80.00}, 2, 1, QDate(2024, 1, 10), 0);
    Banco().Executar(QStringLiteral("update KOLT_CARNES set TRAM = 3, DATA_CRIACAO = '2024-01-10 00:00:00' where REFERENCIAL = %1")
                         .arg(acordo.Carne));
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = %1 where ID_EXECUCAO = %2").arg(acordo.Carne).arg(doAcordo));
    const int motivo = dados.MotivoTramitacao(QStringLiteral("Custas"), QStringLiteral("S"), 30.00, 0);
    // The two costs have the same reason, value and date, so the execution is what tells them
    // apart when the payment picks one.
    const int custasDivida = dados.Tramitacao(daDivida, motivo, 30.00, QDate(2023, 5, 2));
    const int custasAcordo = dados.Tramitacao(doAcordo, motivo, 30.00, QDate(2023, 5, 2));

    BaixarParcela(QStringLiteral("KOLT"), acordo.Parcelas[0], QDate(2024, 2, 9), 80.00, QString(), -1, -1);
    EXPECT_EQ(D029(divida), 3);
    const QString status = QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1");
    EXPECT_EQ(Inteiro(status.arg(daDivida)), 4);
    EXPECT_EQ(Inteiro(status.arg(doAcordo)), 3);
    const QString fracao = QStringLiteral("select FRACAO_PAGA from KOLT_EXECUCAO_TRAMITACAO where ID_TRAMITACAO = %1");
    EXPECT_DOUBLE_EQ(Numero(fracao.arg(custasAcordo)), 1.0);
    EXPECT_DOUBLE_EQ(Numero(fracao.arg(custasDivida)), 0.0);
}

// A posting with status 12 of an inscribed instalment (CANCDIV "S")
// inactivates only its detail, recomputes D009 and cancels the debt when
// nothing is left, with an occurrence on the debt each time; with "N" no
// detail, debt or occurrence is touched.
TEST_P(BaixaParcela, PostagemAposInscricaoPorCancDiv)
{
    for (const QString cancDiv : {QStringLiteral("S"), QStringLiteral("N")}) {
        SCOPED_TRACE(cancDiv.toStdString());
        // Removes the row of the round before, which CancDiv would otherwise duplicate.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where PARAMETRO = 'CANCDIV'"));
        CancDiv(cancDiv);
        TDadosTeste dados(AliasPadrao);
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2018");
        // The two instalments come to 60 + 40 = 100 and 30 + 20 = 50, so the debt starts with D009
        // at 150.
        const TInscricaoTeste inscrita = dados.Inscrever(divida, {{60.00, 40.00, QDate(2018, 3, 10)}, {30.00, 20.00, QDate(2018, 4, 10)}});
        const QString ocorrencias = QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = 125 "
                                                   "and TIPO = 'KOCD' and PROCESSO = '12/2024'")
                                        .arg(inscrita.Divida);
        // An active detail has status 0 and an inactivated one 1, so a sum of 0 means both are
        // untouched.
        const QString detalhes = QStringLiteral("select sum(STATUS) from KOLT_DETALHE where REF_LDIVIDA = %1").arg(inscrita.Divida);

        // This overload takes the status to store after the value, here 12 in place of the usual
        // 5. The instalment gets it whatever CANCDIV says, and the carnê is at 8 in both rounds;
        // the parameter governs the debt side.
        BaixarParcela(QStringLiteral("IPTU"), inscrita.Parcelas[0], QDate(2024, 5, 2), 100.00, 12, QStringLiteral("12/2024"), -1, -1);
        EXPECT_EQ(StatusParcela(QStringLiteral("IPTU"), inscrita.Parcelas[0]), 12);
        EXPECT_EQ(StatusCarne(QStringLiteral("IPTU"), inscrita.Carne), 8);
        if (cancDiv == QLatin1String("S")) {
            EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_DETALHE where REF_PARCELA = %1").arg(inscrita.Parcelas[0])), 1);
            EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DETALHE where REF_PARCELA = %1 and DATA_INATIVACAO is not null")
                                  .arg(inscrita.Parcelas[0])),
                      1);
            EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select D009 from KOLT_LDIVIDA where D000 = %1").arg(inscrita.Divida)), 50.00);
            EXPECT_EQ(D029(inscrita.Divida), 0);
            EXPECT_EQ(Inteiro(ocorrencias), 1);
        } else {
            EXPECT_EQ(Inteiro(detalhes), 0);
            EXPECT_EQ(Inteiro(ocorrencias), 0);
        }

        // The other 50 goes as well: with "S" nothing is left, so the debt goes to 4 and D039 is
        // filled.
        BaixarParcela(QStringLiteral("IPTU"), inscrita.Parcelas[1], QDate(2024, 5, 3), 50.00, 12, QStringLiteral("12/2024"), -1, -1);
        if (cancDiv == QLatin1String("S")) {
            EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select D009 from KOLT_LDIVIDA where D000 = %1").arg(inscrita.Divida)), 0.0);
            EXPECT_EQ(D029(inscrita.Divida), 4);
            EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = %1 and D039 is not null")
                                  .arg(inscrita.Divida)),
                      1);
            EXPECT_EQ(Inteiro(ocorrencias), 2);
            EXPECT_EQ(Banco()
                          .Valor(QStringLiteral("select HISTORICO from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = 125")
                                     .arg(inscrita.Divida))
                          .toString(),
                      QStringLiteral("Cancelado o detalhe da Dívida por motivo de baixa no módulo de Origem"));
        } else {
            EXPECT_EQ(Inteiro(detalhes), 0);
            EXPECT_EQ(D029(inscrita.Divida), 0);
            EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select D009 from KOLT_LDIVIDA where D000 = %1").arg(inscrita.Divida)), 150.00);
            EXPECT_EQ(Inteiro(ocorrencias), 0);
        }
    }
}

// A guide with a detail of each type is posted and reversed, each detail
// by its own type: the instalment, the debt, the judicial deposit and the
// loose services-tax guide with its credit.
TEST_P(BaixaParcela, GuiaMistaPostadaERevertida)
{
    const QString iptu = QStringLiteral("IPTU");
    const QString ponf = QStringLiteral("PONF");
    TDadosTeste dados(AliasPadrao);
    const int parcelaIptu = Carne(iptu, 2, {{1, 0}})[0];
    const int carneIptu = FCarne;
    const int divida = DividaAberta();
    const int execucao = dados.Execucao(1, QStringLiteral("1/2024"), 2024);
    DividaAberta(execucao);   // the process's own debt, which the deposit pays
    const int deposito = Inteiro(QStringLiteral("select coalesce(max(ID_DEPOSITO_JUDICIAL), 0) + 1 from KOLT_DEPOSITOS_JUDICIAIS"));
    // Status 2 is the deposit before payment; posting takes it to 1 and the reversal back to 2.
    dados.Executar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, VL_DEPOSITO_JUDICIAL, "
                                  "ST_DEPOSITO_JUDICIAL, DT_DEPOSITO_JUDICIAL) values (%1, %2, 25, 2, '2024-06-01')")
                       .arg(deposito)
                       .arg(execucao));
    const int anuais = Inteiro(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from PONF_DADOS_ANUAIS"));
    dados.Executar(QStringLiteral("insert into PONF_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_MOBILIARIO, COMPETENCIA) "
                                  "values (%1, 90, '2024')")
                       .arg(anuais));
    const int parcelaIss = Carne(ponf, 2, {{1, 0}}, anuais)[0];
    const int carneIss = FCarne;

    // With the guide's value at 0.00 the ratio is 1, so each detail is paid its own value; 10 +
    // 100 + 25 + 10 is the 145.00 posted.
    const int guia = dados.Guia(QStringLiteral("KOLT"), QDate(2024, 6, 28), 0.0, 1);
    // The second argument is the detail's type, and it decides what the key means: 0 an
    // instalment, 1 a debt, 2 a judicial deposit, 3 a loose services-tax guide. Debt and deposit
    // share the module KOLT, so the module alone would not tell them apart.
    dados.DetalheGuia(guia, 0, parcelaIptu, iptu, 10.00);
    dados.DetalheGuia(guia, 1, divida, QStringLiteral("KOLT"), 100.00);
    dados.DetalheGuia(guia, 2, deposito, QStringLiteral("KOLT"), 25.00);
    dados.DetalheGuia(guia, 3, parcelaIss, ponf, 10.00);

    BaixarParcela(QStringLiteral("ZEQ"), guia, QDate(2024, 6, 20), 145.00, QString(), -1, -1);
    EXPECT_EQ(StatusParcela(iptu, parcelaIptu), 5);
    EXPECT_EQ(StatusCarne(iptu, carneIptu), 10);
    EXPECT_EQ(D029(divida), 3);
    EXPECT_EQ(Inteiro(QStringLiteral("select ST_DEPOSITO_JUDICIAL from KOLT_DEPOSITOS_JUDICIAIS where ID_DEPOSITO_JUDICIAL = %1").arg(deposito)), 1);
    EXPECT_EQ(StatusParcela(ponf, parcelaIss), 5);
    EXPECT_EQ(StatusCarne(ponf, carneIss), 10);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from PONF_EXTRATO_SOLICITACAO where VALOR = 10 and ST_SOLICITACAO = 1 "
                                     "and ID_PARCELA = %1")
                          .arg(parcelaIss)),
              1);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)), 10);

    // No bank movement is given and the test created none for this guide, so nothing can pay it
    // again and each detail is reopened.
    ReverterBaixaMovimento(0, guia, QStringLiteral("ZEQ"), 0);
    EXPECT_EQ(StatusParcela(iptu, parcelaIptu), 0);
    EXPECT_NE(StatusCarne(iptu, carneIptu), 10);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from IPTU_PARCELAS where REFERENCIAL = %1 and VLR_PAGO is null "
                                     "and DATA_PAGTO is null")
                          .arg(parcelaIptu)),
              1);
    EXPECT_EQ(D029(divida), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select ST_DEPOSITO_JUDICIAL from KOLT_DEPOSITOS_JUDICIAIS where ID_DEPOSITO_JUDICIAL = %1").arg(deposito)), 2);
    EXPECT_EQ(StatusParcela(ponf, parcelaIss), 0);
    // The reversal writes an opposite row of -10 to balance the credit of 10.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from PONF_EXTRATO_SOLICITACAO where VALOR = -10 and ST_SOLICITACAO = 1")), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)), 3);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1 "
                                     "and coalesce(VALOR_PAGO, 0) = 0 and DTPAGTO is null").arg(guia)), 1);
}

// A guide is posted whole or not at all: when the third detail is refused
// (here by a trigger) the guide and the first two details stay unposted; a
// guide without details is refused before anything is written.
TEST_P(BaixaParcela, GuiaInteiraOuNada)
{
    const QString iptu = QStringLiteral("IPTU");
    const QList<int> refs = Carne(iptu, 2, {{1, 0}, {2, 0}, {3, 0}});
    TDadosTeste dados(AliasPadrao);
    const int guia = dados.Guia(iptu, QDate(2024, 6, 28), 30.00, 1);
    for (int ref : refs)
        dados.DetalheGuia(guia, 0, ref, iptu, 10.00);
    // The refusal has to come from the database in the middle of the posting. PostgreSQL needs a
    // trigger function, and its "return new" lets the other rows through; the other branch needs a
    // named exception created before the trigger that raises it.
    if (Postgres()) {
        Banco().Executar(QStringLiteral("create function kolt_teste_recusa() returns trigger as $$ begin "
                                        "if new.referencial = %1 then raise exception 'Parcela recusada pelo teste'; end if; "
                                        "return new; end $$ language plpgsql")
                             .arg(refs[2]));
        Banco().Executar(QStringLiteral("create trigger kolt_teste_recusa before update on IPTU_PARCELAS "
                                        "for each row execute function kolt_teste_recusa()"));
    } else {
        Banco().Executar(QStringLiteral("create exception KOLT_TESTE_RECUSA 'Parcela recusada pelo teste'"));
        Banco().Executar(QStringLiteral("create trigger KOLT_TESTE_RECUSA for IPTU_PARCELAS before update as begin "
                                        "if (new.REFERENCIAL = %1) then exception KOLT_TESTE_RECUSA; end")
                             .arg(refs[2]));
    }

    // The database error must reach the caller as EBancoDados. The checks after it would find
    // instalments at 5 and a carnê at 4 if the work done before the refusal had been kept.
    EXPECT_THROW(BaixarParcela(QStringLiteral("ZEQ"), guia, QDate(2024, 6, 20), 30.00, QString(), -1, -1), EBancoDados);
    EXPECT_EQ(StatusParcelas(iptu, FCarne), (QList<int>{0, 0, 0}));
    EXPECT_EQ(StatusCarne(iptu, FCarne), 2);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1 and STATUS = 1 "
                                     "and VALOR_PAGO is null and DTPAGTO is null")
                          .arg(guia)),
              1);

    // With no details there is nothing to spread the payment over; the message must name the
    // guide, and its status has to stay at 1.
    const int vazia = dados.Guia(iptu, QDate(2024, 6, 28), 30.00, 1);
    try {
        BaixarParcela(QStringLiteral("ZEQ"), vazia, QDate(2024, 6, 20), 30.00, QString(), -1, -1);
        ADD_FAILURE() << "uma guia sem detalhes foi baixada";
    } catch (const EKoltErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("A guia %1 não possui detalhes a baixar.").arg(vazia));
    }
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(vazia)), 1);
}

// A posting that waits for another station's posting of the same carnê
// reads the carnê's instalments as that one left them: with the other
// instalment paid meanwhile, the carnê is paid.
TEST_P(BaixaParcela, PostagemQueEsperaOutraDoMesmoCarne)
{
    const QString iptu = QStringLiteral("IPTU");
    const QList<int> refs = Carne(iptu, 2, {{1, 0}, {2, 0}});
    // Copied before the thread starts: a QSqlDatabase connection may be used only in the thread
    // that created it, so the other station opens its own from these parameters.
    const TParametrosConexao parametros = Banco().Parametros();
    std::atomic<bool> travou{false};
    QString erro;
    std::thread outra([&] {
        const QString nome = QStringLiteral("baixat_outra_estacao");
        {
            // The inner block ends the life of db and query before removeDatabase, which must not
            // be called while objects still use the connection.
            QSqlDatabase db = AbrirConexao(nome, parametros);
            db.transaction();
            QSqlQuery query(db);
            // The carnê row is written first and stays locked until the commit, so the posting in
            // the main thread has to wait for it.
            for (const QString &sql :
                 {QStringLiteral("update IPTU_CARNES set STATUS = 4 where REFERENCIAL = %1").arg(FCarne),
                  QStringLiteral("update IPTU_PARCELAS set STATUS = 5 where REFERENCIAL = %1").arg(refs[0])})
                if (!query.exec(sql))
                    erro = query.lastError().text();
            query.finish();
            // Set even if an update failed, so that the main thread does not wait forever; the
            // error is examined after the join.
            travou = true;
            // Holds the transaction open long enough for BaixarParcela to start and run into the
            // lock.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (!db.commit())
                erro = db.lastError().text();
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    while (!travou)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    BaixarParcela(iptu, refs[1], QDate(2024, 4, 2), 10.0, QString(), -1, -1);
    // The join comes before erro is read, because the other thread writes that string without a
    // lock.
    outra.join();
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(StatusParcelas(iptu, FCarne), (QList<int>{5, 5}));
    // Seen as it was before the other commit, number 1 would still be open and the carnê would
    // stop at 4.
    EXPECT_EQ(StatusCarne(iptu, FCarne), 10);
}

// Reversing one of two bank movements of an instalment posts it again with
// the other's value and date; reversing the last one reopens it.
TEST_P(BaixaParcela, ReversaoDeUmDeDoisMovimentos)
{
    const QString iptu = QStringLiteral("IPTU");
    const int parcela = Carne(iptu, 2, {{1, 0}, {2, 0}})[0];
    const int primeiro = MovimentoPostado(iptu, parcela, QDate(2024, 3, 8), 50.00);
    const int segundo = MovimentoPostado(iptu, parcela, QDate(2024, 3, 9), 70.00);
    // Posted with the data of the first movement, so a later 70.00 and 9 March can only come from
    // the second.
    BaixarParcela(iptu, parcela, QDate(2024, 3, 8), 50.00, QString(), -1, -1);

    ReverterBaixaMovimento(primeiro, parcela, iptu, 0);
    EXPECT_EQ(StatusParcela(iptu, parcela), 5);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VLR_PAGO from IPTU_PARCELAS where REFERENCIAL = %1").arg(parcela)), 70.00);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DATA_PAGTO from IPTU_PARCELAS where REFERENCIAL = %1").arg(parcela)).toDateTime().date(),
              QDate(2024, 3, 9));
    EXPECT_EQ(StatusCarne(iptu, FCarne), 4);

    // The reversal is for one movement, and the test itself marks the first one as no longer
    // posted; left at 1, it would pay the instalment again when the second is reversed.
    Banco().Executar(QStringLiteral("update FYQ_MOVIMENTOS set STATUS = 0 where REF_MOVIMENTO = %1").arg(primeiro));
    ReverterBaixaMovimento(segundo, parcela, iptu, 0);
    EXPECT_EQ(StatusParcelas(iptu, FCarne), (QList<int>{0, 0}));
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from IPTU_PARCELAS where REFERENCIAL = %1 and VLR_PAGO is null").arg(parcela)), 1);
    EXPECT_NE(StatusCarne(iptu, FCarne), 4);
}

// A debt guide whose debt has no agreement: reversing one of two bank
// movements posts the guide again and the debt stays settled; reversing the
// last one reopens the debt and the guide.
TEST_P(BaixaParcela, GuiaDeDividaSemAcordo)
{
    TDadosTeste dados(AliasPadrao);
    const int divida = DividaAberta();
    const int guia = dados.Guia(QStringLiteral("KOLT"), QDate(2024, 6, 28), 100.00, 1);
    dados.DetalheGuia(guia, 1, divida, QStringLiteral("KOLT"), 100.00);
    const int primeiro = MovimentoPostado(QStringLiteral("ZEQ"), guia, QDate(2024, 6, 10), 100.00);
    const int segundo = MovimentoPostado(QStringLiteral("ZEQ"), guia, QDate(2024, 6, 11), 100.00);
    BaixarParcela(QStringLiteral("ZEQ"), guia, QDate(2024, 6, 10), 100.00, QString(), -1, -1);
    EXPECT_EQ(D029(divida), 3);

    ReverterBaixaMovimento(primeiro, guia, QStringLiteral("ZEQ"), 0);
    EXPECT_EQ(D029(divida), 3);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)), 10);
    // The date of the second movement shows that the guide was posted anew and not just left
    // alone; both movements are worth 100.00, so the value would not show it.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DTPAGTO from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)).toDateTime().date(),
              QDate(2024, 6, 11));

    Banco().Executar(QStringLiteral("update FYQ_MOVIMENTOS set STATUS = 0 where REF_MOVIMENTO = %1").arg(primeiro));
    ReverterBaixaMovimento(segundo, guia, QStringLiteral("ZEQ"), 0);
    EXPECT_EQ(D029(divida), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)), 3);
}

// Each test above runs once per server, so the SQL in it has to be valid on every one of them, or
// branch as the trigger test does.
INSTANTIATE_TEST_SUITE_P(Servidores, BaixaParcela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
