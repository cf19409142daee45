/*
 * Checks agreement upkeep against a real database: the quick filter that lists carnês, refund and
 * annulment of an instalment, recalculation of the carnê's status, and the manual write-off. The
 * fixture builds one debt, its carnê and three instalments, and the tests call free functions on
 * their numbers, then read the tables back with plain SQL. Refusals arrive as EKoltErro and are
 * compared by their exact text. The global Info and the rows written in SetUp are shared state, so
 * the base SetUp has to run first.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "ManutAcordos.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace {

// A debt with an agreement carnê of three instalments of 100.00: the first
// paid 100.00 by hand, the others open.
class ManutAcordos : public TesteBancoDividas
{
protected:
    // The base class prepares the database, so it goes first. Info is a global: it is copied
    // before the user code is changed, and TearDown puts the copy back.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        // Deleting first leaves one PROCESSO row whatever the database already held.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'PROCESSO'"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                        "values ('KOLT', 'PROCESSO', '', 'C', 1, 0, '1')"));
        TDadosTeste dados(AliasPadrao);
        // Debt, carnê and instalments are written in one transaction and confirmed before the
        // plain updates below refer to their numbers.
        TTransacao transacao(AliasPadrao);
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("KOLT");
        divida.Ano = QStringLiteral("2021");
        FDivida = dados.Divida(divida, 300.00);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Dados = FDivida;
        carne.Status = 4;
        FCarne = dados.Carne(carne);
        FPaga = dados.Parcela(QStringLiteral("KOLT"), FCarne, 1, QDate(2024, 5, 10), 100.00, 4);
        FAberta = dados.Parcela(QStringLiteral("KOLT"), FCarne, 2, QDate(2024, 6, 10), 100.00, 0);
        FUltima = dados.Parcela(QStringLiteral("KOLT"), FCarne, 3, QDate(2024, 7, 10), 100.00, 0);
        transacao.Confirmar();
        // Only the instalment gets its paid amount here. The carnê's VLR_PAGO is left alone, so
        // the totals the tests read from it come from the function under test.
        Banco().Executar(QStringLiteral("update KOLT_PARCELAS set VLR_PAGO = 100, DATA_PAGTO = '2024-05-10' where REFERENCIAL = %1").arg(FPaga));
        // D012 ties the debt to the carnê as its agreement.
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D012 = %1, D029 = 1 where D000 = %2").arg(FCarne).arg(FDivida));
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    QVariant Parcela(int ref, const QString &coluna)
    {
        // A column name cannot be a bound value, so it goes into the text. The chained arg calls
        // fill %1 first and %2 second.
        return Banco().Valor(QStringLiteral("select %1 from KOLT_PARCELAS where REFERENCIAL = %2").arg(coluna).arg(ref));
    }
    QVariant Carne(const QString &coluna)
    {
        return Banco().Valor(QStringLiteral("select %1 from KOLT_CARNES where REFERENCIAL = %2").arg(coluna).arg(FCarne));
    }
    // Runs the filter the way a caller would and returns the carnê numbers in query order.
    // CondicaoFiltroRapido fills valores while it writes the condition, so it must run before the
    // binding loop. A refused filter leaves here as an exception.
    QList<int> Lista(const TFiltroRapidoAcordos &filtro)
    {
        TValoresSQL valores;
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(SQLListaAcordos(CondicaoFiltroRapido(filtro, valores)));
        for (const auto &[nome, valor] : valores)
            consulta.Vincular(nome, valor);
        consulta.Executar();
        QList<int> carnes;
        while (consulta.Proximo())
            carnes << consulta.Valor(QStringLiteral("CARNE")).toInt();
        return carnes;
    }
    // Fails the test when the action ends without an exception as well as when the message
    // differs. An exception of another type is not caught here and fails the test through the
    // framework.
    void Espera(const std::function<void()> &acao, const QString &mensagem)
    {
        try {
            acao();
            ADD_FAILURE() << "expected: " << mensagem.toStdString();
        } catch (const EKoltErro &erro) {
            EXPECT_EQ(erro.Mensagem(), mensagem);
        }
    }

    // FPaga, FAberta and FUltima are instalments 1, 2 and 3 of FCarne.
    int FDivida = 0, FCarne = 0, FPaga = 0, FAberta = 0, FUltima = 0;
    TInfo FInfo;
};

// The first search leaves the status boxes at their defaults and finds the carnê of status 4.
// Turning ComPagto off later makes it vanish, so that box starts out on.
TEST_P(ManutAcordos, FiltroRapido)
{
    TFiltroRapidoAcordos filtro;
    filtro.Acordo = QString::number(FCarne);
    EXPECT_EQ(Lista(filtro), QList<int>{FCarne});

    // no status box: nothing at all
    TFiltroRapidoAcordos nenhum;
    nenhum.Aberto = nenhum.ComPagto = nenhum.Cancelado = nenhum.Quitado = false;
    EXPECT_TRUE(Lista(nenhum).isEmpty());

    // the carnê "com pagamento" is not among the open ones
    filtro.ComPagto = false;
    EXPECT_TRUE(Lista(filtro).isEmpty());

    // the inscription is bound: a quote in it finds nothing and breaks nothing
    TFiltroRapidoAcordos hostil;
    hostil.Inscricao = QStringLiteral("x') or (1=1");
    EXPECT_TRUE(Lista(hostil).isEmpty());

    TFiltroRapidoAcordos letras;
    letras.Devedor = QStringLiteral("1 or 1=1");
    Espera([&] { Lista(letras); }, QStringLiteral("O código do devedor e o número do acordo aceitam somente dígitos."));
}

// Refunding 30.00 of 100.00 leaves 70.00 paid and status 6. The carnê is totalled again in the
// same call: 70.00 paid, and 300.00 - 70.00 = 230.00 still missing.
TEST_P(ManutAcordos, RestituicaoParcialETotal)
{
    ASSERT_TRUE(AlterarStatusParcelaAcordo(FPaga, TAlteracaoStatusAcordo::Restituicao, 30.00, QDate(), QStringLiteral("Manutenção")));
    EXPECT_DOUBLE_EQ(Parcela(FPaga, QStringLiteral("VLR_PAGO")).toDouble(), 70.00);
    EXPECT_EQ(Parcela(FPaga, QStringLiteral("STATUS")).toInt(), 6);
    EXPECT_DOUBLE_EQ(Carne(QStringLiteral("VLR_PAGO")).toDouble(), 70.00);
    EXPECT_DOUBLE_EQ(Carne(QStringLiteral("DIF_PAGAMENTO")).toDouble(), 230.00);

    // 70.00 is no more than what remains paid, so the amount is not the obstacle: status 6 by
    // itself bars a second refund.
    Espera([&] { AlterarStatusParcelaAcordo(FPaga, TAlteracaoStatusAcordo::Restituicao, 70.00, QDate(), QString()); },
           QStringLiteral("Não é possível alterar o status da parcela.\rA Parcela está Restituida Parcial."));
}

TEST_P(ManutAcordos, RestituicaoTotalEAcimaDoPago)
{
    // The limit is the paid amount itself: one cent above is refused and leaves status 4, while
    // exactly 100.00 passes and gives status 7 instead of the partial 6.
    Espera([&] { AlterarStatusParcelaAcordo(FPaga, TAlteracaoStatusAcordo::Restituicao, 100.01, QDate(), QString()); },
           QStringLiteral("Valor para restituição deve ser menor ou igual ao valor pago."));
    EXPECT_EQ(Parcela(FPaga, QStringLiteral("STATUS")).toInt(), 4);

    ASSERT_TRUE(AlterarStatusParcelaAcordo(FPaga, TAlteracaoStatusAcordo::Restituicao, 100.00, QDate(), QString()));
    EXPECT_DOUBLE_EQ(Parcela(FPaga, QStringLiteral("VLR_PAGO")).toDouble(), 0.00);
    EXPECT_EQ(Parcela(FPaga, QStringLiteral("STATUS")).toInt(), 7);
}

TEST_P(ManutAcordos, NadaEscolhidoEAnulacao)
{
    Espera([&] { AlterarStatusParcelaAcordo(FAberta, TAlteracaoStatusAcordo::Nenhuma, 0, QDate(), QString()); },
           QStringLiteral("Deve-se selecionar o status a ser alterado."));

    // annulling the open ones with a due-date change: the lowest status left is the paid one
    ASSERT_TRUE(AlterarStatusParcelaAcordo(FAberta, TAlteracaoStatusAcordo::Anulada, 100, QDate(2024, 6, 20), QStringLiteral("Tela")));
    EXPECT_EQ(Parcela(FAberta, QStringLiteral("STATUS")).toInt(), 2);
    EXPECT_EQ(Parcela(FAberta, QStringLiteral("DATA_PAGTO")).toDateTime().date(), QDate::currentDate()) << "the server's date";
    EXPECT_EQ(Parcela(FAberta, QStringLiteral("VENCIMENTO")).toDateTime().date(), QDate(2024, 6, 20));
    // With the last open instalment annulled the statuses are 4, 2 and 2, and the carnê moves to
    // 10.
    ASSERT_TRUE(AlterarStatusParcelaAcordo(FUltima, TAlteracaoStatusAcordo::Anulada, 100, QDate(), QString()));
    EXPECT_EQ(Carne(QStringLiteral("STATUS")).toInt(), 10) << "paid with annulled instalments";
}

// With the three instalments at status 2 there is no other status to derive from. The 5 is written
// by hand beforehand, so a recalculation that overwrote it would show.
TEST_P(ManutAcordos, CarneTodoAnuladoNaoMuda)
{
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 2 where REFERENCIAL_CARNE = %1").arg(FCarne));
    Banco().Executar(QStringLiteral("update KOLT_CARNES set STATUS = 5 where REFERENCIAL = %1").arg(FCarne));
    RecalcularStatusCarneAcordo(FCarne);
    EXPECT_EQ(Carne(QStringLiteral("STATUS")).toInt(), 5);
}

TEST_P(ManutAcordos, BaixaManual)
{
    Espera([&] { BaixaManualAcordo(FAberta, 0, QDate(2024, 6, 10)); }, QStringLiteral("Valor pago deve ser maior do que 0."));
    Espera([&] { BaixaManualAcordo(FAberta, 10, QDate()); }, QStringLiteral("Data de Pagamento inválida!"));
    // The paid instalment already has status 4, which the message names.
    Espera([&] { VerificarBaixaAcordo(FPaga); }, QStringLiteral("Operação cancelada, status da parcela: Baixa Manual !"));

    ASSERT_TRUE(BaixaManualAcordo(FAberta, 100.00, QDate(2024, 6, 10)));
    EXPECT_EQ(Parcela(FAberta, QStringLiteral("STATUS")).toInt(), 4);
    // 100.00 from the fixture plus the 100.00 just written off.
    EXPECT_DOUBLE_EQ(Carne(QStringLiteral("VLR_PAGO")).toDouble(), 200.00);
    // The comma after the number keeps debt 12 from matching the entry of debt 123. The last
    // percent sign is the LIKE wildcard, which arg leaves untouched.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like 'Baixa Manual Insc. Divida %1,%'").arg(FDivida)).toInt(), 1);

    // FUltima is still open, so the refusal can only come from the carnê's own status. The
    // instalment must then stay at 0.
    Banco().Executar(QStringLiteral("update KOLT_CARNES set STATUS = 6 where REFERENCIAL = %1").arg(FCarne));
    Espera([&] { BaixaManualAcordo(FUltima, 100.00, QDate(2024, 7, 10)); },
           QStringLiteral("Operação cancelada, status do carnê: Cancelado !"));
    EXPECT_EQ(Parcela(FUltima, QStringLiteral("STATUS")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ManutAcordos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
