#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "GeradorRelatorios.h"
#include "LevantamentoComum.h"
#include "Q_Rel_ExtratoPagamento.h"
#include "Q_Rel_LevantamentoDebitos.h"
#include "relLevantamentoDebitosPorExecucao.h"

#include <gtest/gtest.h>

// The generator's inscriptions for the debt surveys: each module's
// inscription has its taxpayer and 40 debts, and the surveys read them:
// the agreements' instalments due in 2030 are not yet due, the discounts
// count, and both report kinds give the same totals; three open debts of
// each have a stored notice, and where the protest tables stand three more
// are in a protest.

namespace tstGeradorRelatorios {

class GeradorRelatorios : public TesteBancoDividas
{
protected:
    static int Contar(const QString &sql, const QString &modulo, const QString &inscricao)
    {
        return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("I"), inscricao}, {QStringLiteral("M"), modulo}}).toInt();
    }

    // The next key of the sequence is past every key the table holds.
    static void SequenciaAdiante(const char *sequencia, const char *tabela, const char *chave)
    {
        SCOPED_TRACE(sequencia);
        const qint64 maximo =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(%1) from %2").arg(QLatin1String(chave), QLatin1String(tabela)),
                          {})
                .toLongLong();
        EXPECT_GT(getGeneratorValor(QString::fromLatin1(sequencia), 1), maximo);
    }
};

TEST_P(GeradorRelatorios, InscricoesDosLevantamentos)
{
    TOpcoesGerador opcoes;
    opcoes.Dividas = 20;
    opcoes.Relatorios = true;
    GerarDividas(AliasPadrao, opcoes);

    for (const QString &modulo : RelatoriosModulos) {
        SCOPED_TRACE(modulo.toStdString());
        const QString inscricao = InscricaoRelatorioGerada(AliasPadrao, modulo);
        ASSERT_FALSE(inscricao.isEmpty());
        EXPECT_EQ(ValorUnicoSQL(AliasPadrao,
                                QStringLiteral("select count(*) from KOLT_LDIVIDA where D019 = :I and D001 = :M "
                                               "and D011 is not null"),
                                {{QStringLiteral("I"), inscricao}, {QStringLiteral("M"), modulo}})
                      .toInt(),
                  RelatoriosDividasPorInscricao);

        TOpcoesLevantamento levantamento;
        levantamento.Modulo = modulo;
        levantamento.Inscricao = inscricao;
        levantamento.TipoRel = 1;
        levantamento.DataServidor = QDate(2025, 6, 10);
        TQ_Rel_LevantamentoDebitos analitico(levantamento);
        analitico.Abrir();
        // The ZOC header looks the inscription up in the taxpayer column,
        // and the generated inscription is the register's reference.
        if (modulo != QLatin1String("ZOC"))
            EXPECT_EQ(analitico.Cabecalho().Nome, QStringLiteral("Contribuinte REL-") + modulo);
        EXPECT_TRUE(analitico.SecaoImpressa(2));
        EXPECT_TRUE(analitico.SecaoImpressa(3));
        // Two agreements, each with two instalments of 200 due in 2030.
        EXPECT_DOUBLE_EQ(analitico.TotalAVencer().Atual, 800);
        // Four open debts with 10 % and 5.00 off.
        EXPECT_GT(analitico.TotalDebito().Abatimentos, 4 * 5.0);

        levantamento.TipoRel = 0;
        TQ_Rel_LevantamentoDebitos sintetico(levantamento);
        sintetico.Abrir();
        EXPECT_DOUBLE_EQ(sintetico.TotalDebito().Devido(), analitico.TotalDebito().Devido());

        TrelLevantamentoDebitosPorExecucao porExecucao(levantamento);
        porExecucao.Abrir();
        EXPECT_DOUBLE_EQ(porExecucao.TotalAVencer().Atual, 800);

        // The history of postings: the paid instalments, one on time and
        // one late per agreement, and no settlement by process (both were
        // reverted).
        TOpcoesExtrato extrato;
        extrato.Modulo = modulo;
        extrato.Inscricao = inscricao;
        extrato.TipoRel = 1;
        extrato.DataServidor = levantamento.DataServidor;
        TQ_Rel_ExtratoPagamento historico(extrato);
        historico.Abrir();
        int noPrazo = 0, comAtraso = 0, quitacoes = 0, manuais = 0, canceladas = 0, noBanco = 0, porGuia = 0;
        TConjuntoDados &linhas = const_cast<TConjuntoDados &>(historico.Linhas());
        const auto v = [&linhas](const char *campo) { return linhas.Valor(QString::fromLatin1(campo)); };
        for (int i = 0; i < linhas.Quantidade(); ++i) {
            linhas.IrPara(i);
            const int secao = v("SECAO").toInt();
            quitacoes += secao == TQ_Rel_ExtratoPagamento::QuitacaoProcesso ? 1 : 0;
            if (secao == TQ_Rel_ExtratoPagamento::Divida && v("PAGO").toDouble() > 0)
                ++(v("VENCIDA").toBool() ? comAtraso : noPrazo);
            manuais += v("SITUACAO").toString().startsWith(QLatin1String("Baixa Manual / ")) ? 1 : 0;
            canceladas += v("SITUACAO").toString() == QLatin1String("Pagamento Cancelado") ? 1 : 0;
            if (secao == TQ_Rel_ExtratoPagamento::Divida && !v("PARCELA").isNull())
                EXPECT_EQ(v("CONTA").toString(), QStringLiteral("Valor Principal Taxas, Valor Principal Tributo - IPTU"));
            noBanco += !v("NSA").isNull() && v("CONVENIO").toString().startsWith(QLatin1Char('C')) ? 1 : 0;
            porGuia += secao == TQ_Rel_ExtratoPagamento::QuitacaoGuia ? 1 : 0;
        }
        EXPECT_EQ(noPrazo, 2);
        EXPECT_EQ(comAtraso, 2);
        EXPECT_EQ(quitacoes, 0);
        EXPECT_EQ(manuais, 1);
        EXPECT_EQ(canceladas, 1);
        // The payments through the bank (the manual one shows its history)
        // and the guide's two debts.
        EXPECT_EQ(noBanco, 3 + 2);
        EXPECT_EQ(porGuia, 2);

        // One stored notice of three open debts, in a printed batch, as a
        // debt's list of notices reads it.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_NOTIFICACOES_DETALHE ND "
                                        "join KOLT_NOTIFICACOES_GERADAS NG on NG.IDNOTIFICACAOGERADA = ND.ID_NOTIFICACAO "
                                        "join KOLT_NOTIFICACAO_LOTE L on L.ID_NOTIFICACAO_LOTE = NG.LOTE "
                                        "join KOLT_LDIVIDA D on D.D000 = ND.ID_DIVIDA and D.D001 = ND.MODULO "
                                        "join KOLT_NOTIFICACAO_LOTE_ITEM I on I.ID_NOTIFICACAO_GERADA = NG.IDNOTIFICACAOGERADA "
                                        "and I.ID_DIVIDA = D.D000 "
                                        "where D.D019 = :I and D.D001 = :M and D.D029 = 0 and L.ST_ETAPA = 3 "
                                        "and ND.DEVEDOR = D.D011 and NG.DOCUMENTO is not null"),
                         modulo, inscricao),
                  3);
        EXPECT_EQ(Contar(QStringLiteral("select count(distinct NG.IDNOTIFICACAOGERADA) from KOLT_NOTIFICACOES_GERADAS NG "
                                        "join KOLT_NOTIFICACOES_DETALHE ND on ND.ID_NOTIFICACAO = NG.IDNOTIFICACAOGERADA "
                                        "where ND.INSCRICAO_ORIGEM = :I and ND.MODULO = :M"),
                         modulo, inscricao),
                  1);

        // The program's database has the protest tables (an upgrade step
        // makes them): three open debts are in the run's remittance, one
        // protested, one paid at the notary, one awaiting the answer, each
        // for the debt's value.
        const QString protestos = QStringLiteral(
            "select count(*) from KOLT_PROTESTO_DIVIDA P join KOLT_PROTESTO R on R.ID_PROTESTO = P.ID_PROTESTO "
            "join KOLT_LDIVIDA D on D.D000 = P.ID_DIVIDA "
            "where D.D019 = :I and D.D001 = :M and D.D029 = 0 and P.ID_PESSOA = D.D011 and P.VL_TITULO = D.D009 ");
        EXPECT_EQ(Contar(protestos, modulo, inscricao), 3);
        EXPECT_EQ(Contar(protestos + QStringLiteral("and P.TP_OCORRENCIA = '2' and P.DT_PROTESTO is not null"), modulo,
                         inscricao),
                  1);
        EXPECT_EQ(Contar(protestos + QStringLiteral("and P.TP_OCORRENCIA = '1'"), modulo, inscricao), 1);
        EXPECT_EQ(Contar(protestos + QStringLiteral("and P.DT_RETORNO is null"), modulo, inscricao), 1);
    }
    SequenciaAdiante("KOLT_PROTESTO_G01", "KOLT_PROTESTO", "ID_PROTESTO");
    SequenciaAdiante("KOLT_PROTESTO_DIVIDA_G01", "KOLT_PROTESTO_DIVIDA", "ID_PROTESTO_DIVIDA");
    SequenciaAdiante("KOLT_NOTIFICACOES_GERADAS_G01", "KOLT_NOTIFICACOES_GERADAS", "IDNOTIFICACAOGERADA");
    SequenciaAdiante("KOLT_NOTIFICACAO_LOTE_G01", "KOLT_NOTIFICACAO_LOTE", "ID_NOTIFICACAO_LOTE");
    SequenciaAdiante("KOLT_NOTIFICACAO_LOTE_ITEM_G01", "KOLT_NOTIFICACAO_LOTE_ITEM", "ID_NOTIFICACAO_LOTE_ITEM");
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeradorRelatorios, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// The generated sets hold the base alone, without the protest tables: the
// inscriptions come all the same, with their notices and no protest.
class GeradorRelatoriosBase : public TesteBancoBase
{
};

TEST_P(GeradorRelatoriosBase, SemTabelasDeProtesto)
{
    ASSERT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROTESTO")));
    TOpcoesGerador opcoes;
    opcoes.Dividas = 20;
    opcoes.Relatorios = true;
    GerarDividas(AliasPadrao, opcoes);

    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_NOTIFICACOES_DETALHE"), {}).toInt(),
              3 * RelatoriosModulos.size());
    EXPECT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROTESTO")));
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeradorRelatoriosBase, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstGeradorRelatorios
