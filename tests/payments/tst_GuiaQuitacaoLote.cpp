#include "GuiaDividaTeste.h"

#include "ControleProgresso.h"
#include "FormulaGuia.h"
#include "FuncoesDatas.h"
#include "GuiaQuitacaoLote.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

class GuiaQuitacaoLote : public TesteGuiaDivida
{
protected:
    // A debt of the batch's scenario: every one carries the mark the
    // register's condition looks for.
    int DividaLote(const QString &origem, const QString &inscricao, double valor, const QString &ajuizamento = "N")
    {
        const int divida = Divida(inscricao, {{valor, 0}}, origem, ajuizamento);
        FDados->AlterarDivida(divida, QStringLiteral("D045"), QStringLiteral("L90"));
        FDados->AlterarDivida(divida, QStringLiteral("D025"), QDateTime(QDate(2024, 1, 10), QTime(9, 0)));
        return divida;
    }
    std::unique_ptr<TGuiaQuitacaoLote> Lote()
    {
        auto lote = std::make_unique<TGuiaQuitacaoLote>(QStringLiteral("a.D045 = :MARCA"),
                                                        TValoresSQL{{QStringLiteral("MARCA"), QStringLiteral("L90")}});
        lote->Ler();
        return lote;
    }
    static QList<int> Grupos(const TGuiaQuitacaoLote &lote)
    {
        QList<int> grupos;
        for (const TDividaGuiaLote &divida : lote.Dividas())
            grupos.append(divida.Grupo);
        return grupos;
    }
    static QList<int> Referencias(const TGuiaQuitacaoLote &lote)
    {
        QList<int> referencias;
        for (const TDividaGuiaLote &divida : lote.Dividas())
            referencias.append(divida.RefDivida);
        return referencias;
    }
    int GuiaDaDivida(int divida)
    {
        return Inteiro(QStringLiteral("select coalesce(max(REF_LOTE), 0) from ZEQ_LOTE_PARCELAS_DET where REF_ORIGEM = %1 "
                                      "and TIPO = 1 and MODULO = 'KOLT'")
                           .arg(divida));
    }
    double Movimento(int guia, int conta)
    {
        return Numero(QStringLiteral("select coalesce(sum(VALOR), 0) from ZEQ_LOTE_PARCELAS_MOV where REF_LOTE = %1 and "
                                     "CONTA = %2")
                          .arg(guia)
                          .arg(conta));
    }
};

// Debts follow in origin-then-inscription order; a run of one inscription
// is one group, so an inscription under two origins is two groups unless
// nothing lies between them. A debt without inscription is a group of its
// own, after a filter too.
TEST_P(GuiaQuitacaoLote, GruposPorInscricao)
{
    const int blq1 = DividaLote(QStringLiteral("BLQ"), QStringLiteral("90.1"), 10);
    const int blq3 = DividaLote(QStringLiteral("BLQ"), QStringLiteral("90.3"), 10);
    const int iptu1 = DividaLote(QStringLiteral("IPTU"), QStringLiteral("90.1"), 10);
    const int iptu1b = DividaLote(QStringLiteral("IPTU"), QStringLiteral("90.1"), 20);
    const int zoc3 = DividaLote(QStringLiteral("ZOC"), QStringLiteral("90.3"), 10);
    const int semInscricao1 = DividaLote(QStringLiteral("ZOC"), QString(), 10);
    const int semInscricao2 = DividaLote(QStringLiteral("ZOC"), QString(), 10);
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D019 = '' where D000 in (%1, %2)")
                         .arg(semInscricao1)
                         .arg(semInscricao2));
    const int fora = DividaLote(QStringLiteral("IPTU"), QStringLiteral("90.9"), 10);
    FDados->AlterarDivida(fora, QStringLiteral("D029"), 1);   // not open: not listed

    auto lote = Lote();
    ASSERT_EQ(lote->Dividas().size(), 7);
    // BLQ 90.1 | BLQ 90.3 | IPTU 90.1 twice | ZOC without inscription, each
    // alone | ZOC 90.3.
    const QList<int> referencias = Referencias(*lote);
    EXPECT_EQ(referencias.mid(0, 4), QList<int>({blq1, blq3, iptu1, iptu1b}));
    EXPECT_EQ(Grupos(*lote), QList<int>({0, 1, 2, 2, 3, 4, 5}));
    EXPECT_TRUE(referencias.contains(zoc3) && referencias.contains(semInscricao2));

    // Filtered down to the two without inscription: still a group each.
    lote->Filtrar([](const TDividaGuiaLote &divida) { return divida.Inscricao.isEmpty(); });
    EXPECT_EQ(Grupos(*lote), QList<int>({0, 1}));
    lote->Filtrar({});
    EXPECT_EQ(lote->Dividas().size(), 7);
}

// The batch: stale debts updated and marked with the formula used, a
// protested debt keeping its group without a guide, the traffic fund's
// share, a group whose formula gives nothing refused alone, the next group
// written; the printing finds the newest guide of each inscription.
TEST_P(GuiaQuitacaoLote, GerarGuiasEmLote)
{
    Parametro(QStringLiteral("KOLT"), QStringLiteral("ATUA_DAT"), QStringLiteral("0"));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"),
              QString::number(Formula(1, {{QStringLiteral("I_CONTAS"), QStringLiteral("Array(101; 102; 103; 104)")},
                                          {QStringLiteral("I_CONTAS_VALOR"),
                                           QStringLiteral("Array(I_Valor_Imposto + I_Valor_Taxa; I_Juros; I_Correcao; "
                                                          "I_Multa)")}})));
    // In execution: a formula that gives no account.
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMEXEA"),
              QString::number(Formula(4, {{QStringLiteral("P_NADA"), QStringLiteral("0")}})));
    TAtualizadorGuiaTeste::Estado().FormulaUsada = 55;

    const int blq = DividaLote(QStringLiteral("BLQ"), QStringLiteral("91.1"), 40);
    const int protestada = DividaLote(QStringLiteral("IPTU"), QStringLiteral("91.2"), 10);
    const int irma = DividaLote(QStringLiteral("IPTU"), QStringLiteral("91.2"), 15);
    const int executada = DividaLote(QStringLiteral("IPTU"), QStringLiteral("91.3"), 10, QStringLiteral("S"));
    const int multa = DividaLote(QStringLiteral("WEXL"), QStringLiteral("91.4"), 100);
    FDados->AlterarDivida(blq, QStringLiteral("D025"), QDateTime(ServerToday(), QTime(8, 30)));
    Protestar(protestada);

    auto lote = Lote();
    ASSERT_EQ(lote->Dividas().size(), 5);
    ASSERT_TRUE(lote->Gerar(nullptr));
    for (const auto &mensagem : FDialogos.mensagens)
        ADD_FAILURE() << mensagem.titulo.toStdString() << ": " << mensagem.texto.toStdString();

    // The debt updated today was left alone; the others updated in one run
    // and marked with the formula.
    ASSERT_EQ(TAtualizadorGuiaTeste::Estado().Listas.size(), 1);
    const QStringList atualizadas = TAtualizadorGuiaTeste::Estado().Listas.first().split(u',');
    EXPECT_FALSE(atualizadas.contains(QString::number(blq)));
    EXPECT_EQ(atualizadas.size(), 4);
    EXPECT_TRUE(TAtualizadorGuiaTeste::Estado().Obrigatorio);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where D054 = 55")), 4);

    // Protest: its group has no guide, and is listed.
    ASSERT_EQ(lote->Bloqueios().size(), 1);
    EXPECT_EQ(lote->Bloqueios().first().RefDivida, protestada);
    EXPECT_EQ(lote->Bloqueios().first().Log, QStringLiteral("Dívida em protesto"));
    EXPECT_EQ(GuiaDaDivida(protestada), 0);
    EXPECT_EQ(GuiaDaDivida(irma), 0);
    // No account for the filed debt: refused alone, nothing of it written.
    ASSERT_EQ(lote->Erros().size(), 1);
    EXPECT_EQ(lote->Erros().first().RefDivida, executada);
    EXPECT_EQ(lote->Erros().first().Log, QStringLiteral("Erro ao Gerar a GUIA - SEM MOVIMENTO!"));
    EXPECT_EQ(GuiaDaDivida(executada), 0);
    // The others have their guide.
    const int guiaBlq = GuiaDaDivida(blq);
    const int guiaMulta = GuiaDaDivida(multa);
    ASSERT_GT(guiaBlq, 0);
    ASSERT_GT(guiaMulta, 0);
    EXPECT_EQ(lote->Guias(), QList<int>({guiaBlq, guiaMulta}));
    EXPECT_DOUBLE_EQ(Movimento(guiaBlq, 101), 40.0);
    EXPECT_DOUBLE_EQ(Movimento(guiaBlq, contaFunset), 0.0);
    // Traffic fine of 100,00: detail 95,00, the fund 5,00 on its account,
    // the first account 5,00 less.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1").arg(guiaMulta)),
                     95.0);
    EXPECT_DOUBLE_EQ(Movimento(guiaMulta, 101), 95.0);
    EXPECT_DOUBLE_EQ(Movimento(guiaMulta, contaFunset), 5.0);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guiaMulta)),
                     100.0);

    // Printing: one guide per inscription and origin that has one.
    EXPECT_EQ(lote->GuiasParaImpressao(), QList<int>({guiaBlq, guiaMulta}));
}

// Each guide is built from what the list read: a debt another station
// changed after the list was read, while the run went on (its updated
// value, a payment of a fraction, its status), is refused with the reason
// and listed among the failures, its group without a guide and the debt
// as the other station left it; the other groups have theirs.
TEST_P(GuiaQuitacaoLote, DividaAlteradaDuranteARodadaRecusada)
{
    Parametro(QStringLiteral("KOLT"), QStringLiteral("ATUA_DAT"), QStringLiteral("1"));
    FormulasPadrao();
    struct Caso {
        const char *Nome;
        const char *Mudanca;
        const char *Motivo;
    };
    const Caso casos[] = {
        {"valor atualizado", "D010 = D010 + 1", "valores atualizados"},
        {"fração paga", "D038 = 0.5", "fração paga"},
        {"situação", "D029 = 4", "situação Cancelado"},
    };
    // Another station's change once the first guide is done.
    struct TProgressoOutraEstacao : IControleProgresso {
        std::function<void()> AoPrimeiro;
        bool Gerando = false;
        void InitProgress(int, const QString &texto, bool) override
        {
            Gerando = texto.startsWith(QStringLiteral("Gerando Guias"));
        }
        void UpdateProgress(const QString &) override
        {
            if (Gerando && AoPrimeiro)
                std::exchange(AoPrimeiro, nullptr)();
        }
        void EndProgress() override {}
    };
    int inscricao = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D045 = null"));
        const int primeira = DividaLote(QStringLiteral("IPTU"), QStringLiteral("93.%1").arg(++inscricao), 10);
        const int segunda = DividaLote(QStringLiteral("IPTU"), QStringLiteral("93.%1").arg(++inscricao), 20);
        auto lote = Lote();
        ASSERT_EQ(Referencias(*lote), QList<int>({primeira, segunda}));
        TProgressoOutraEstacao progresso;
        progresso.AoPrimeiro = [&] {
            ExecutarEmOutraConexao(Banco().Parametros(), {QStringLiteral("update KOLT_LDIVIDA set %1 where D000 = %2")
                                                              .arg(QString::fromLatin1(c.Mudanca))
                                                              .arg(segunda)});
        };
        ASSERT_TRUE(lote->Gerar(&progresso));
        EXPECT_GT(GuiaDaDivida(primeira), 0);
        EXPECT_EQ(GuiaDaDivida(segunda), 0);
        ASSERT_EQ(lote->Erros().size(), 1);
        EXPECT_EQ(lote->Erros().first().RefDivida, segunda);
        EXPECT_EQ(lote->Erros().first().Log,
                  QStringLiteral("Dívida alterada por outra estação desde a leitura da lista (%1).")
                      .arg(QString::fromUtf8(c.Motivo)));
        EXPECT_EQ(lote->Guias(), QList<int>({GuiaDaDivida(primeira)}));
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = %1 and %2")
                              .arg(segunda)
                              .arg(QString::fromLatin1(c.Mudanca).replace(QStringLiteral("D010 = D010 + 1"),
                                                                          QStringLiteral("D010 > 20")))),
                  1);
    }
}

// Nothing listed: nothing to generate. Updates off (ATUA_DAT 1) run no
// updater. A database without the protest tables (a module not installed)
// has no debt under protest.
TEST_P(GuiaQuitacaoLote, SemDividasOuSemAtualizacao)
{
    {
        auto lote = Lote();
        EXPECT_FALSE(lote->Gerar(nullptr));
    }
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"), QString::number(FormulaContas(1, 100)));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMEXEA"), QString::number(FormulaContas(4, 200)));
    const int divida = DividaLote(QStringLiteral("IPTU"), QStringLiteral("92.1"), 10);
    Banco().Executar(QStringLiteral("drop table KOLT_PROTESTO_LOG"));
    Banco().Executar(QStringLiteral("drop table KOLT_PROTESTO_DIVIDA"));
    auto lote = Lote();
    ASSERT_TRUE(lote->Gerar(nullptr));
    EXPECT_TRUE(TAtualizadorGuiaTeste::Estado().Listas.isEmpty());
    EXPECT_GT(GuiaDaDivida(divida), 0);
    EXPECT_TRUE(lote->Erros().isEmpty());
}

// The updates run a slice at a time on the batch unit: a slice the updater
// refuses is listed (no dialog) and the guides are made with the stored
// values; a connection lost in the middle of a slice's update ends the run
// with the error, the slice's writes undone and no guide made.
TEST_P(GuiaQuitacaoLote, AtualizacaoRecusadaOuConexaoPerdida)
{
    Parametro(QStringLiteral("KOLT"), QStringLiteral("ATUA_DAT"), QStringLiteral("0"));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"), QString::number(FormulaContas(1, 100)));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMEXEA"), QString::number(FormulaContas(4, 200)));
    const int primeira = DividaLote(QStringLiteral("IPTU"), QStringLiteral("93.1"), 10);
    const int segunda = DividaLote(QStringLiteral("IPTU"), QStringLiteral("93.2"), 20);

    TAtualizadorGuiaTeste::Estado().Falha = QStringLiteral("Fórmula de atualização sem resultado.");
    {
        auto lote = Lote();
        ASSERT_TRUE(lote->Gerar(nullptr));
        ASSERT_EQ(lote->RecusasAtualizacao().size(), 1);
        EXPECT_EQ(lote->RecusasAtualizacao().first().Motivo, QStringLiteral("Fórmula de atualização sem resultado."));
        EXPECT_GT(GuiaDaDivida(primeira), 0);
        EXPECT_GT(GuiaDaDivida(segunda), 0);
    }
    Banco().Executar(QStringLiteral("delete from ZEQ_LOTE_PARCELAS_MOV"));
    Banco().Executar(QStringLiteral("delete from ZEQ_LOTE_PARCELAS_DET"));
    Banco().Executar(QStringLiteral("delete from ZEQ_LOTE_PARCELAS"));

    TAtualizadorGuiaTeste::Estado().Falha.clear();
    TAtualizadorGuiaTeste::Estado().Trabalho = [this](const QString &lista) {
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D010 = 999 where D000 in (%1)").arg(lista));
        throw EBancoDados(EBancoDados::TTipo::ConexaoPerdida, QStringLiteral("A conexão caiu."), QString(), QString());
    };
    auto lote = Lote();
    const auto erro = Lancado<EBancoDados>([&] { lote->Gerar(nullptr); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_EQ(erro->Tipo(), EBancoDados::TTipo::ConexaoPerdida);
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where D010 = 999")), 0);
    EXPECT_EQ(GuiaDaDivida(primeira), 0);
    EXPECT_EQ(GuiaDaDivida(segunda), 0);
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, GuiaQuitacaoLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
