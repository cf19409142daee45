/*
 * Checks the operations on the details of a debt: switching them on and off, saving one, and the
 * values computed for the list. Each test creates a debt with Divida, giving a pair of amounts per
 * detail, then calls the static methods of TDetalhesDivida and compares both their results and the
 * stored rows. Changes depend on an administrative process, so a test queues acceptances with
 * Processo().Aceitar before the call; with none left, the call is turned down. Refusals are
 * checked by reading the tables again to see that nothing was written.
 */
#include "DetalhesDivida.h"
#include "Excecoes.h"
#include "ValoresDividaTeste.h"

#include <gtest/gtest.h>

namespace {

class DetalhesDivida : public TesteValoresDivida
{
protected:
    // Reads the status from the table rather than from an object, so it shows what was really
    // stored.
    int Status(int divida) { return Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)); }
    // Counts audit lines by their beginning: the trailing % in the pattern accepts whatever
    // follows the given text.
    int Auditorias(const QString &inicio)
    {
        return Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%1%'").arg(inicio));
    }
    // The debt number also serves as the key of the protest and of its link row, so one debt can
    // be given only one protest here.
    void Protesto(int divida)
    {
        const int pessoa = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("Devedor Protestado"));
        Banco().Executar(QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA) values (%1, 1, '1')").arg(divida));
        Banco().Executar(QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, ID_PESSOA) "
                                        "values (%1, %1, %1, %2)")
                             .arg(divida)
                             .arg(pessoa));
    }
};

// Deactivating recomputes D009 and D010 from the active details (the
// correction of them all); deactivating the last one cancels the debt after
// the warning; reactivating one of the cancelled debt reactivates it.
TEST_P(DetalhesDivida, DesativarEReativar)
{
    const TInscricaoTeste d = Divida({{80.00, 20.00}, {40.00, 10.00}, {30.00, 0}});
    // Five on each of the three details, so the correction's share of the totals can be told apart
    // below.
    Banco().Executar(QStringLiteral("update KOLT_DETALHE set CORRECAO = 5 where REF_LDIVIDA = %1").arg(d.Divida));

    Processo().Aceitar();
    EXPECT_TRUE(TDetalhesDivida::AlterarStatus(d.Divida, {d.Parcelas[0]}, true, false));
    // With the first detail off, D009 is 40 + 10 + 30 + 0 = 80, and D010 adds the two remaining
    // corrections: 80 + 5 + 5 = 90.
    EXPECT_DOUBLE_EQ(Real(QStringLiteral("select D009 from KOLT_LDIVIDA where D000 = %1").arg(d.Divida)), 80);
    EXPECT_DOUBLE_EQ(Real(QStringLiteral("select D010 from KOLT_LDIVIDA where D000 = %1").arg(d.Divida)), 90);
    EXPECT_EQ(Inteiro(QStringLiteral("select CANCELAMENTO_MANUAL from KOLT_DETALHE where REF_PARCELA = %1").arg(d.Parcelas[0])), 1);
    // The flag includes inactive details: two are still active, and all three remain stored.
    EXPECT_EQ(TDetalhesDivida::Listar(d.Divida, false).size(), 2);
    EXPECT_EQ(TDetalhesDivida::Listar(d.Divida, true).size(), 3);

    // No process given: nothing changes.
    EXPECT_FALSE(TDetalhesDivida::AlterarStatus(d.Divida, {d.Parcelas[1]}, true, false));
    EXPECT_EQ(TDetalhesDivida::Listar(d.Divida, false).size(), 2);

    // The last ones: the debt is cancelled (motive 120).
    Processo().Aceitar(2);
    Dialogo().mensagensPermitidas = 1;   // why the cancellation's process is asked
    TEfeitoStatusDetalhe efeito = TEfeitoStatusDetalhe::Nenhum;
    EXPECT_TRUE(TDetalhesDivida::AlterarStatus(d.Divida, {d.Parcelas[1], d.Parcelas[2]}, true, false, &efeito));
    EXPECT_EQ(efeito, TEfeitoStatusDetalhe::DividaCancelada);
    EXPECT_EQ(Status(d.Divida), 4);
    ASSERT_FALSE(Dialogo().mensagens.isEmpty());
    EXPECT_EQ(Dialogo().mensagens.last().texto,
              QStringLiteral("Esta dívida será cancelada por não conter mais acordo ou detalhes ativos!"));
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = 120").arg(d.Divida)), 1);

    // Only the third detail comes back, so D010 is its 30 plus the correction of 5, which makes
    // 35.
    Processo().Aceitar();
    EXPECT_TRUE(TDetalhesDivida::AlterarStatus(d.Divida, {d.Parcelas[2]}, false, false, &efeito));
    EXPECT_EQ(efeito, TEfeitoStatusDetalhe::DividaReativada);
    EXPECT_EQ(Status(d.Divida), 0);
    EXPECT_DOUBLE_EQ(Real(QStringLiteral("select D010 from KOLT_LDIVIDA where D000 = %1").arg(d.Divida)), 35);
}

// Without the cancellation's process the last deactivation is undone whole.
TEST_P(DetalhesDivida, UltimoSemProcessoDeCancelamento)
{
    const TInscricaoTeste d = Divida({{80.00, 20.00}});
    Processo().Aceitar();   // the deactivation's, not the cancellation's
    Dialogo().mensagensPermitidas = 1;   // why the cancellation's process is asked
    // A missing first process makes the call return false, but a missing second one throws,
    // because by then the deactivation has begun and must be undone.
    EXPECT_THROW(TDetalhesDivida::AlterarStatus(d.Divida, {d.Parcelas[0]}, true, false), ERecusa);
    EXPECT_EQ(Status(d.Divida), 0);
    EXPECT_EQ(TDetalhesDivida::Listar(d.Divida, false).size(), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1").arg(d.Divida)), 0);
}

// A new detail marks the origin instalment inscribed; the audit line comes
// only with the process; refusals write nothing.
TEST_P(DetalhesDivida, SalvarDetalhe)
{
    const TInscricaoTeste d = Divida({{80.00, 20.00}});
    TDadosTeste dados(AliasPadrao);
    TCarneTeste carne;
    carne.Competencia = QStringLiteral("2020");
    carne.Status = 2;
    const int refCarne = dados.Carne(carne);
    // An open instalment that belongs to no detail yet; its 30 equals the 20 of Imposto and 10 of
    // Taxa typed below.
    const int livre = dados.Parcela(QStringLiteral("IPTU"), refCarne, 2, QDate(2020, 4, 10), 30, 0);

    TEdicaoDetalhe novo;
    novo.Divida = d.Divida;
    novo.RefParcela = livre;
    novo.Parcela = 2;
    novo.Vencimento = QDate(2020, 4, 10);
    novo.Imposto = 20;
    novo.Taxa = 10;
    const QString auditoria = QStringLiteral("Incluiu o detalhe da divida. Referencial da Divida [%1]").arg(d.Divida);

    EXPECT_THROW(TDetalhesDivida::Salvar(novo, true), ERecusa);   // no process given
    EXPECT_EQ(Auditorias(auditoria), 0);
    TEdicaoDetalhe caro = novo;
    // One cent above the limit of 20 + 10 = 30. No process is accepted here either, so the message
    // expected below shows that the amounts are checked before the process is asked.
    caro.Desconto = 30.01;
    try {
        TDetalhesDivida::Salvar(caro, true);
        FAIL();
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Desconto não pode ser maior do que a soma do valor do Imposto com o valor da Taxa!"));
    }
    TEdicaoDetalhe semParcela = novo;
    // Zero means no origin instalment was chosen, which is refused too.
    semParcela.RefParcela = 0;
    EXPECT_THROW(TDetalhesDivida::Salvar(semParcela, true), ERecusa);
    // Inactive details are counted as well, so a half-saved row could not hide from this check.
    EXPECT_EQ(TDetalhesDivida::Listar(d.Divida, true).size(), 1);

    Processo().Aceitar();
    TDetalhesDivida::Salvar(novo, true);
    EXPECT_EQ(TDetalhesDivida::Listar(d.Divida, false).size(), 2);
    // Status 11 is how the origin instalment, created with 0, is marked as inscribed.
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL = %1").arg(livre)), 11);
    EXPECT_EQ(Auditorias(auditoria), 1);

    // From here the debt has a protest. The process is accepted first, so the refusals come from
    // the protest and not from a missing process.
    Protesto(d.Divida);
    Processo().Aceitar();
    try {
        TDetalhesDivida::Salvar(novo, false);
        FAIL();
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Dívida aguardando protesto, não pode ser modificada."));
    }
    EXPECT_THROW(TDetalhesDivida::AlterarStatus(d.Divida, {livre}, true, false), ERecusa);
}

// The list's computed values: two 10 % discounts on 100.00 give 19.00; the
// paid part follows D038.
TEST_P(DetalhesDivida, ValoresCalculados)
{
    const TInscricaoTeste d = Divida({{80.00, 20.00}});
    TDadosTeste dados(AliasPadrao);
    // The second discount applies to what the first leaves: 100 becomes 90, then 81, so the
    // discount is 19 and not 20.
    dados.Desconto(d.Divida, d.Parcelas[0], 10, 0, QDate(2024, 1, 1));
    dados.Desconto(d.Divida, d.Parcelas[0], 10, 0, QDate(2024, 1, 2));
    // D038 is the paid fraction: half of the 81 left after discounts is 40.5 paid, and the other
    // 40.5 is still due.
    dados.AlterarDivida(d.Divida, QStringLiteral("D038"), 0.5);
    const QList<TDetalheDivida> lista = TDetalhesDivida::Listar(d.Divida, false);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_DOUBLE_EQ(lista[0].Principal, 100);
    EXPECT_DOUBLE_EQ(lista[0].Desconto, 19);
    EXPECT_DOUBLE_EQ(lista[0].Pago, 40.5);
    EXPECT_DOUBLE_EQ(lista[0].Total, 40.5);
    EXPECT_EQ(lista[0].StatusOrigem.isEmpty(), false);

    // An invalid date means never updated. A time of exactly midnight is taken as no time, so only
    // the date is shown.
    EXPECT_EQ(TDetalhesDivida::LegendaAtualizacao(QDateTime()), QStringLiteral("Dívida não atualizada"));
    EXPECT_EQ(TDetalhesDivida::LegendaAtualizacao(QDateTime(QDate(2024, 5, 2), QTime(0, 0))),
              QStringLiteral("Dívida atualizada em 02/05/2024"));
    EXPECT_EQ(TDetalhesDivida::LegendaAtualizacao(QDateTime(QDate(2024, 5, 2), QTime(14, 3, 9))),
              QStringLiteral("Dívida atualizada em 02/05/2024 às 14:03:09"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, DetalhesDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
