/*
 * Checks how paying a loose services-tax guide gives a business credit, and how reversing the
 * payment takes it back. GuiaAvulsa builds the annual data, carnê, instalment and guide rows; the
 * tests then call TSolicitacaoCredito with the guide's key and read back the requests
 * (PONF_EXTRATO_SOLICITACAO) and the balance movements (PONF_EXTRATO_MOVIMENTO) with plain SQL.
 * Several counts run over a whole table, so each test needs those two tables empty when it starts.
 * GuiaAvulsa also stores the instalment's key in FParcela, so it has to run before any query that
 * uses that field.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "SolicitacaoCredito.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

namespace {

class SolicitacaoCredito : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Info is a global, so the whole of it is copied before the user code changes; 31 is the
        // value later looked for in ID_USUARIO.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
    }
    void TearDown() override
    {
        // Without this the user code 31 would stay in the global for the tests that run next.
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // A loose services-tax guide of business 90 paying one instalment of
    // a carnê with notice number 4321.
    int GuiaAvulsa(double valor)
    {
        TDadosTeste dados(AliasPadrao);
        // The key is chosen by hand: the highest one plus 1, or 1 on an empty table, where max
        // gives null and coalesce turns it into 0.
        const int anuais = Banco().Valor(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from PONF_DADOS_ANUAIS")).toInt();
        dados.Executar(QStringLiteral("insert into PONF_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_MOBILIARIO, COMPETENCIA) "
                                      "values (%1, 90, '2024')")
                           .arg(anuais));
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("PONF");
        // The carnê holds only the key of the annual row; business 90 is written nowhere but in
        // that row, and the credit is expected to reach it.
        carne.Dados = anuais;
        carne.Competencia = QStringLiteral("2024");
        carne.Aviso = 4321;
        // Kept in the fixture because the method returns only the guide's key; a second call would
        // overwrite it.
        FParcela = dados.Parcela(QStringLiteral("PONF"), dados.Carne(carne), 1, QDate(2024, 5, 10), valor, 0);
        const int guia = dados.Guia(QStringLiteral("PONF"), QDate(2024, 5, 10), valor, 1);
        // The detail row is what ties the guide to its PONF instalment.
        dados.DetalheGuia(guia, 3, FParcela, QStringLiteral("PONF"), valor);
        return guia;
    }

    // A null result converts to 0, so a max over an empty table reads as 0 here.
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    double Numero(const QString &sql) { return Banco().Valor(sql).toDouble(); }

    int FParcela = 0;
    TInfo FInfo;
};

// The credit of a paid loose guide: a request of type 6 approved at once,
// a movement from the balance before to the balance after; a second
// payment credits nothing while the approved credits hold a value, the
// reversal takes it back, and a payment after the reversal credits again.
TEST_P(SolicitacaoCredito, CreditoDaGuiaEstornoENovoCredito)
{
    const int guia = GuiaAvulsa(120.00);

    auto primeira = TSolicitacaoCredito::SolicitacaoGuiaAvulsa(guia, 120.00, true);
    ASSERT_NE(primeira, nullptr);
    EXPECT_EQ(primeira->FIDMobiliario, 90);
    EXPECT_EQ(primeira->FStatusSolicitacao, TStatusSolicitacao::Aprovada);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from PONF_EXTRATO_SOLICITACAO where TP_LANCAMENTO = 6 "
                                     "and ST_SOLICITACAO = 1 and ID_MOBILIARIO = 90 and ID_PARCELA = %1 and VALOR = 120 "
                                     "and REF_ORIGEM is null")
                          .arg(FParcela)),
              1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select OBS from PONF_EXTRATO_SOLICITACAO")).toString(),
              QStringLiteral("Crédito Gerado Automaticamente com o Pagamento da Guia Avulsa 4321"));
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from PONF_EXTRATO_MOVIMENTO where VL_SALDO_INICIO = 0 "
                                     "and VL_SALDO_FINAL = 120 and VL_LANCAMENTO = 120 and TP_OPERACAO = 0 "
                                     "and ID_USUARIO = 31 and ID_PARCELA = %1")
                          .arg(FParcela)),
              1);

    // The approved requests sum to 120 at this point, so paying the same guide again must leave
    // the single request alone.
    TSolicitacaoCredito::SolicitacaoGuiaAvulsa(guia, 120.00, true);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from PONF_EXTRATO_SOLICITACAO")), 1);

    // The reversal adds rows and deletes none: a second request of -120 and a movement from 120
    // back to 0. The % in the pattern below spans the accented letter of the text.
    auto estorno = TSolicitacaoCredito::CancelarGuiaAvulsa(guia, true);
    ASSERT_NE(estorno, nullptr);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from PONF_EXTRATO_SOLICITACAO where VALOR = -120 and ST_SOLICITACAO = 1 "
                                     "and OBS like 'Estorno de Cr%Guia Avulsa 4321'")),
              1);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from PONF_EXTRATO_MOVIMENTO where VL_SALDO_INICIO = 120 "
                                     "and VL_SALDO_FINAL = 0 and VL_LANCAMENTO = -120")),
              1);

    // The approved values now sum to 120 - 120 = 0, so this payment is credited. It makes the
    // third request, and the newest movement ends at 0 + 80 = 80.
    TSolicitacaoCredito::SolicitacaoGuiaAvulsa(guia, 80.00, true);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from PONF_EXTRATO_SOLICITACAO")), 3);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VL_SALDO_FINAL from PONF_EXTRATO_MOVIMENTO where ID_EXTRATO_MOVIMENTO = "
                                           "(select max(ID_EXTRATO_MOVIMENTO) from PONF_EXTRATO_MOVIMENTO)")),
                     80.00);
}

// What writes nothing: a reversal when the business never got the credit,
// a guide that pays no services-tax instalment, a credit of no value
// (refused with its text, the request undone with the approval).
TEST_P(SolicitacaoCredito, CasosSemEscrita)
{
    const int guia = GuiaAvulsa(50.00);
    // Nothing was credited for this guide, yet the call still returns an object; only the counts
    // at the end show that it wrote nothing.
    EXPECT_NE(TSolicitacaoCredito::CancelarGuiaAvulsa(guia, true), nullptr);

    TDadosTeste dados(AliasPadrao);
    // No detail row is added to this guide, so it leads to no PONF instalment and the result is
    // null.
    const int semIss = dados.Guia(QStringLiteral("IPTU"), QDate(2024, 5, 10), 10.00, 1);
    EXPECT_EQ(TSolicitacaoCredito::SolicitacaoGuiaAvulsa(semIss, 10.00, true), nullptr);

    try {
        TSolicitacaoCredito::SolicitacaoGuiaAvulsa(guia, 0.0, true);
        // Reached only if the call returns normally; it marks the test as failed but lets the
        // counts below still run.
        ADD_FAILURE() << "um crédito zerado foi aprovado";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Titulo(), QStringLiteral("Aprovar Solicitação"));
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("Valor do Crédito zerado."))) << e.what();
    }
    // Counted last, so that the two zeros cover all the calls above.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from PONF_EXTRATO_SOLICITACAO")), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from PONF_EXTRATO_MOVIMENTO")), 0);
}

// The approval starts from the business's last balance, read under a lock:
// another station's approval for the same business waits for this one.
TEST_P(SolicitacaoCredito, AprovacaoTravaOUltimoMovimento)
{
    const int guia = GuiaAvulsa(30.00);
    // Credit and reversal leave the balance at 0 and, above all, leave a movement row that the
    // next approval can lock.
    TSolicitacaoCredito::SolicitacaoGuiaAvulsa(guia, 30.00, true);
    TSolicitacaoCredito::CancelarGuiaAvulsa(guia, true);
    const int ultimo = Inteiro(QStringLiteral("select max(ID_EXTRATO_MOVIMENTO) from PONF_EXTRATO_MOVIMENTO"));

    // The outer unit keeps the lock held after the approval returns; it ends only when the lambda
    // below confirms the unit.
    TTransacao unidade(AliasPadrao);
    TSolicitacaoCredito::SolicitacaoGuiaAvulsa(guia, 45.00, true);
    EXPECT_TRUE(OutraConexaoEspera(Banco().Parametros(),
                                   QStringLiteral("update PONF_EXTRATO_MOVIMENTO set ID_USUARIO = 7 "
                                                  "where ID_EXTRATO_MOVIMENTO = %1")
                                       .arg(ultimo),
                                   [&] { unidade.Confirmar(); }));
    // The approval's movement is expected under the next key, ultimo + 1, going from 0 to 45. The
    // other connection only updates the older row, so it adds no movement of its own.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VL_SALDO_INICIO from PONF_EXTRATO_MOVIMENTO where ID_EXTRATO_MOVIMENTO = %1")
                                .arg(ultimo + 1)),
                     0.0);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VL_SALDO_FINAL from PONF_EXTRATO_MOVIMENTO where ID_EXTRATO_MOVIMENTO = %1")
                                .arg(ultimo + 1)),
                     45.0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, SolicitacaoCredito, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
