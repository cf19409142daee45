#include "CalculoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "ParcelasDivida.h"
#include "ProcessamentoDivida.h"

#include <gtest/gtest.h>

#include <QThread>

#include <cmath>

namespace {

// The split of the amended balance, in both modes. The shares of the
// Parts' own examples: 150.37 over 60/40 and 10.00 over 30/10.
TEST(ParcelasDivida, DivisaoDoSaldoAditadoNosDoisModos)
{
    constexpr TDivisaoSaldoAditado inteira = TDivisaoSaldoAditado::UnidadeInteira;
    constexpr TDivisaoSaldoAditado centavos = TDivisaoSaldoAditado::Centavos;
    struct TCaso {
        const char *nome;
        TDivisaoSaldoAditado modo;
        double imposto, taxa, saldoImposto, saldoTaxa, aditado;
        double principalImposto, principalTaxa;
    };
    const TCaso casos[] = {
        {"parte 6,6667 vira 6", inteira, 100, 50, 0, 0, 10, 106, 54},
        {"meio centavo arredonda para cima", inteira, 199, 1, 0, 0, 1, 200, 1},
        {"só imposto", inteira, 100, 0, 0, 0, 10, 110, 0},
        {"só taxa", inteira, 0, 30, 0, 0, 10, 0, 40},
        {"saldos somados", inteira, 100, 50, 2, 3, 0, 102, 53},
        {"sem imposto nem taxa o aditado não vai a nenhum", inteira, 0, 0, 5, 5, 10, 5, 5},
        {"150,37 sobre 60/40 em unidades", inteira, 60, 40, 0, 0, 150.37, 60 + 90, 40 + 60.37},
        {"10,00 sobre 30/10 em unidades", inteira, 30, 10, 0, 0, 10, 30 + 7, 10 + 3},
        {"10,00 sobre 30/10 em centavos", centavos, 30, 10, 0, 0, 10, 30 + 7.5, 10 + 2.5},
        {"150,37 sobre 60/40 em centavos", centavos, 60, 40, 0, 0, 150.37, 60 + 90.22, 40 + 60.15},
        {"parte 6,6667 vira 6,67", centavos, 100, 50, 0, 0, 10, 106.67, 53.33},
        {"meio centavo em centavos arredonda para cima", centavos, 1, 1, 0, 0, 0.01, 1.01, 1},
        {"sem imposto nem taxa em centavos", centavos, 0, 0, 5, 5, 10, 5, 5},
        {"saldos somados em centavos", centavos, 100, 50, 2, 3, 0, 102, 53},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TPrincipalParcela principal = DividirSaldoAditado(c.imposto, c.taxa, c.saldoImposto, c.saldoTaxa,
                                                                c.aditado, c.modo);
        EXPECT_NEAR(principal.Imposto, c.principalImposto, 1e-9);
        EXPECT_NEAR(principal.Taxa, c.principalTaxa, 1e-9);
    }
    for (const TDivisaoSaldoAditado modo : {inteira, centavos})
        EXPECT_THROW(DividirSaldoAditado(10, -10, 0, 0, 5, modo), EKoltErro);
}

// The run screen's side of a run: every evaluation through its interpreter,
// the progress kept, the clerk's cancel after a given evaluation, and a
// lost connection in a given evaluation.
class TAcompanhamentoTeste : public IControleProgresso
{
public:
    void InitProgress(int maximo, const QString &, bool) override
    {
        Posicao = 0;
        Maximo = maximo;
    }
    void UpdateProgress(const QString &texto) override
    {
        ++Posicao;
        const QString chave = texto.mid(3);  // after " - "
        if (!chave.isEmpty() && (Chaves.isEmpty() || Chaves.last() != chave))
            Chaves.append(chave);
    }
    void EndProgress() override {}
    bool ParadaSolicitada() const override { return FCancelado; }
    void Avaliar(TFormulaRec &formula, TErroExecucao &erro)
    {
        if (Avaliacoes + 1 == PerderConexaoNaAvaliacao)
            throw EBancoDados(EBancoDados::TTipo::ConexaoPerdida, QStringLiteral("A conexão caiu."), QString(),
                              QString());
        CalcularFormulaTela(formula, erro);
        if (++Avaliacoes == CancelarNaAvaliacao)
            FCancelado = true;
    }

    int CancelarNaAvaliacao = -1;
    int PerderConexaoNaAvaliacao = -1;
    int Avaliacoes = 0;
    int Posicao = -1;
    int Maximo = -1;
    QStringList Chaves;

private:
    bool FCancelado = false;
};

class ProcessamentoDivida : public TesteCalculo
{
protected:
    struct TParcela {
        int refParcela;
        int parcela;
        double imposto = 0;
        double taxa = 0;
        double aditado = 0;
        double desconto = 0;
        int status = 0;
    };

    static void CriarDivida(int d000, const char *d016, const QVariant &d038, std::initializer_list<TParcela> parcelas)
    {
        TConsulta divida(AliasPadrao);
        divida.Preparar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D016, D038, D010, D029) "
                                       "values (:D000, 'KOLT', :D016, :D038, 555, 0)"));
        divida.Vincular(QStringLiteral("D000"), d000);
        divida.Vincular(QStringLiteral("D016"), QString::fromLatin1(d016));
        divida.Vincular(QStringLiteral("D038"), d038);
        divida.Executar();
        for (const TParcela &p : parcelas) {
            TConsulta parcela(AliasPadrao);
            parcela.Preparar(QStringLiteral(
                "insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, VALOR_IMPOSTO, VALOR_TAXA, "
                "SALDO_ADITADO, DESCONTO, STATUS, MULTA) values (:REF, :REF_PARCELA, :PARCELA, "
                "'2024-03-10 00:00:00', :IMPOSTO, :TAXA, :ADITADO, :DESCONTO, :STATUS, 1)"));
            parcela.Vincular(QStringLiteral("REF"), d000);
            parcela.Vincular(QStringLiteral("REF_PARCELA"), p.refParcela);
            parcela.Vincular(QStringLiteral("PARCELA"), p.parcela);
            parcela.Vincular(QStringLiteral("IMPOSTO"), p.imposto);
            parcela.Vincular(QStringLiteral("TAXA"), p.taxa);
            parcela.Vincular(QStringLiteral("ADITADO"), p.aditado);
            parcela.Vincular(QStringLiteral("DESCONTO"), p.desconto);
            parcela.Vincular(QStringLiteral("STATUS"), p.status);
            parcela.Executar();
        }
    }

    // The debts, by key, as the run screen hands them.
    void AbrirDividas()
    {
        FDividas.Fechar();
        FDividas.DefinirSQL(QStringLiteral("select * from KOLT_LDIVIDA order by D000"));
        FDividas.Abrir();
    }

    // Runs the formula over the debts from the current one.
    int Processar(int codigo, bool individual = false,
                  int porConfirmacao = TProcessamentoDivida::DividasPorConfirmacao)
    {
        TFormulaRec formula = IniciaFormula(codigo, &FDividas);
        const TFormulaFinalizada finalizada{formula};
        TProcessamentoDivida processamento(formula, &FAcompanhamento, QStringLiteral("Inscrição"), Avaliacao());
        processamento.ConfirmarACada(porConfirmacao);
        return processamento.Processar(FDividas, individual, FLog);
    }

    TProcessamentoDivida::TAvaliacao Avaliacao()
    {
        return [this](TFormulaRec &formula, TErroExecucao &erro) { FAcompanhamento.Avaliar(formula, erro); };
    }

    // Ends the formula also when the run throws.
    struct TFormulaFinalizada {
        TFormulaRec &Formula;
        ~TFormulaFinalizada() { FinalizaFormula(Formula); }
    };

    // A column of a debt, or of one of its instalments.
    QVariant Divida(int d000, const char *coluna)
    {
        return Banco().Valor(QStringLiteral("select %1 from KOLT_LDIVIDA where D000 = %2").arg(QLatin1String(coluna)).arg(d000));
    }
    QVariant Parcela(int refParcela, const char *coluna)
    {
        return Banco().Valor(
            QStringLiteral("select %1 from KOLT_DETALHE where REF_PARCELA = %2").arg(QLatin1String(coluna)).arg(refParcela));
    }
    // The amounts of a debt that the run writes, as "D010 D034 ...".
    QString Totais(int d000)
    {
        QStringList valores;
        for (const char *coluna : {"D010", "D034", "D035", "D036", "D041", "D070", "D042", "D047", "D048"})
            valores.append(QString::number(Divida(d000, coluna).toDouble(), 'f', 2));
        return valores.join(QLatin1Char(' '));
    }

    TConjuntoDados FDividas;
    TAcompanhamentoTeste FAcompanhamento;
    QStringList FLog;
};

// The active instalments as the debt computations read them, split in
// either mode; a null amount counts as 0, and with neither tax nor fee the
// amended balance goes to neither part.
TEST_P(ProcessamentoDivida, ParcelasLidasComNulosEmCadaModo)
{
    const char *linhas[] = {
        "(5, 51, 1, 30, null, null, null, 10, 0)",
        "(5, 52, 2, null, null, 2, null, 10, 0)",
        "(5, 53, 3, 30, 10, null, null, 10, 0)",
        "(5, 54, 4, 30, 10, 1, 1, null, 0)",
        "(5, 55, 5, 30, 10, 0, 0, 10, 1)",
    };
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D029) values (5, 'IPTU', 0)"));
    for (const char *linha : linhas)
        Banco().Executar(QStringLiteral("insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, VALOR_IMPOSTO, "
                                        "VALOR_TAXA, SALDO_IMPOSTO, SALDO_TAXA, SALDO_ADITADO, STATUS) values %1")
                             .arg(QLatin1String(linha)));

    struct TCaso {
        TDivisaoSaldoAditado modo;
        double imposto[4];
        double taxa[4];
    };
    const TCaso casos[] = {
        {TDivisaoSaldoAditado::UnidadeInteira, {40, 2, 37, 31}, {0, 0, 13, 11}},
        {TDivisaoSaldoAditado::Centavos, {40, 2, 37.5, 31}, {0, 0, 12.5, 11}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.modo));
        TParcelasDivida leitor(AliasPadrao, caso.modo);
        const QList<TParcelaDivida> parcelas = leitor.Ler(5);
        ASSERT_EQ(parcelas.size(), 4);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(parcelas.at(i).RefParcela);
            EXPECT_EQ(parcelas.at(i).RefParcela, 51 + i);
            EXPECT_NEAR(parcelas.at(i).ValorImposto, caso.imposto[i], 1e-9);
            EXPECT_NEAR(parcelas.at(i).ValorTaxa, caso.taxa[i], 1e-9);
        }
    }
}

// Outside execution the guides and fees are 0 and the formula goes to
// D054; in execution they are summed and it goes to D055. The total due
// comes after the paid fraction; the instalments get their amounts.
TEST_P(ProcessamentoDivida, TotaisDentroEForaDaExecucao)
{
    CriarFormula(7, 2, {
        {"P_MULTA", "10"},
        {"P_JUROS", "5"},
        {"P_CORRECAO", "5.004"},
        {"P_GARE", "1"},
        {"P_GRU", "2"},
        {"P_HONORARIOS", "3"},
        {"P_CORRIGIDO", "I_Valor_Imposto"},
        {"P_JUROS_CONT", "I_Valor_Taxa"},
    });
    CriarDivida(1, "N", 0.25, {{11, 1, 100}});
    CriarDivida(2, "S", QVariant(), {{21, 1, 100, 50, 10}, {22, 2, 40, 0, 0, 4}});
    CriarDivida(3, "N", QVariant(), {{31, 1, 100, 0, 0, 0, 1}});
    AbrirDividas();

    EXPECT_EQ(Processar(7), 3);
    EXPECT_TRUE(FLog.isEmpty()) << FLog.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FAcompanhamento.Maximo, 3);
    EXPECT_EQ(FAcompanhamento.Posicao, 3);
    EXPECT_EQ(FAcompanhamento.Chaves, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

    // (100 + 10 + 5 + 5) x 0.75
    EXPECT_EQ(Totais(1), QStringLiteral("90.00 10.00 5.00 5.00 0.00 0.00 0.00 100.00 0.00"));
    EXPECT_EQ(Divida(1, "D054").toInt(), 7);
    EXPECT_TRUE(Divida(1, "D055").isNull());
    // 106 + 40 taxes, 54 fee, 20 + 10 + 10 of the formula, 4 discount.
    EXPECT_EQ(Totais(2), QStringLiteral("236.00 20.00 10.00 10.00 2.00 4.00 6.00 146.00 54.00"));
    EXPECT_EQ(Divida(2, "D055").toInt(), 7);
    EXPECT_TRUE(Divida(2, "D054").isNull());
    EXPECT_DOUBLE_EQ(Parcela(21, "VALOR_CORRIGIDO").toDouble(), 106);
    EXPECT_DOUBLE_EQ(Parcela(21, "VALOR_JUROS_CONT").toDouble(), 54);
    EXPECT_DOUBLE_EQ(Parcela(22, "CORRECAO").toDouble(), 5);
    // No active instalment: totals of 0; the inactive one is not touched.
    EXPECT_EQ(Totais(3), QStringLiteral("0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"));
    EXPECT_EQ(Divida(3, "D054").toInt(), 7);
    EXPECT_DOUBLE_EQ(Parcela(31, "MULTA").toDouble(), 1);
    EXPECT_TRUE(Parcela(31, "VALOR_CORRIGIDO").isNull());
    for (int d000 : {1, 2, 3})
        EXPECT_FALSE(Divida(d000, "D025").isNull()) << d000;
}

// The first computation records the inscription and book values; later
// ones keep them. Each group of three follows the rule by itself.
TEST_P(ProcessamentoDivida, ValoresDeInscricaoEDeLivro)
{
    CriarFormula(8, 2, {{"P_MULTA", "10"}, {"P_JUROS", "5"}, {"P_CORRECAO", "I_NParcela"}});
    CriarFormula(9, 2, {{"P_MULTA", "20"}, {"P_JUROS", "6"}, {"P_CORRECAO", "7"}});
    CriarDivida(1, "N", QVariant(), {{11, 1, 100}, {12, 2, 100}});
    Banco().Executar(QStringLiteral("update KOLT_DETALHE set VALOR_JUROS_INSC = 3 where REF_PARCELA = 12"));
    AbrirDividas();

    ASSERT_EQ(Processar(8), 1);
    // Read again, as the run screen reads its debts for every run: the
    // first run changed the total.
    AbrirDividas();
    ASSERT_EQ(Processar(9), 1);
    ASSERT_TRUE(FLog.isEmpty()) << FLog.join(QLatin1Char('\n')).toStdString();

    struct TCaso {
        int parcela;
        const char *coluna;
        double valor;
    };
    const TCaso casos[] = {
        {11, "MULTA", 20}, {11, "VALOR_MULTA_INSC", 10}, {11, "VALOR_JUROS_INSC", 5}, {11, "CORRECAO_INSC", 1},
        {11, "VALOR_MULTA_LIVRO", 10}, {11, "VALOR_JUROS_LIVRO", 5}, {11, "CORRECAO_LIVRO", 1},
        // One inscription value was there: the group keeps it, its nulls
        // become 0; the book values are still taken.
        {12, "VALOR_MULTA_INSC", 0}, {12, "VALOR_JUROS_INSC", 3}, {12, "CORRECAO_INSC", 0},
        {12, "VALOR_MULTA_LIVRO", 10}, {12, "VALOR_JUROS_LIVRO", 5}, {12, "CORRECAO_LIVRO", 2},
    };
    for (const TCaso &c : casos)
        EXPECT_DOUBLE_EQ(Parcela(c.parcela, c.coluna).toDouble(), c.valor) << c.parcela << " " << c.coluna;
}

// Outputs and temporaries start from their defaults at every instalment: an
// output the formula leaves unassigned on an instalment's path is 0 there.
TEST_P(ProcessamentoDivida, SaidasETemporariasZeradasACadaParcela)
{
    CriarFormula(10, 2, {
        {"T_CONTA", "T_CONTA + 1"},
        {"P_JUROS", "T_CONTA"},
        {"X", "IF(I_NParcela = 1; 0; '::GOTO=FIM')"},
        {"P_MULTA", "10"},
        {":FIM", ""},
    });
    CriarDivida(1, "N", QVariant(), {{11, 1, 100}, {12, 2, 100}});
    AbrirDividas();
    ASSERT_EQ(Processar(10), 1);
    EXPECT_DOUBLE_EQ(Parcela(11, "MULTA").toDouble(), 10);
    EXPECT_DOUBLE_EQ(Parcela(12, "MULTA").toDouble(), 0);
    EXPECT_DOUBLE_EQ(Parcela(12, "JUROS").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Divida(1, "D034").toDouble(), 10);
}

// A debt is computed whole or not at all: a failing second instalment
// leaves the debt and both instalments as they were, gives one log line,
// and the next debt is computed.
TEST_P(ProcessamentoDivida, FalhaDeixaADividaComoEstava)
{
    CriarFormula(11, 2, {{"P_MULTA", "IF(I_NParcela = 2; 1 / 0; 10)"}, {"P_JUROS", "'::goto=Fim'"}});
    CriarFormula(12, 2, {{"P_MULTA", "IF(I_NParcela = 2; 1 / 0; 10)"}});
    CriarDivida(1, "N", QVariant(), {{11, 1, 100}, {12, 2, 100}});
    CriarDivida(2, "N", QVariant(), {{21, 1, 100}});
    AbrirDividas();

    EXPECT_EQ(Processar(12), 2);
    EXPECT_EQ(FLog, QStringList{QStringLiteral("Inscrição : 1 Erro: Divisão por zero")});
    EXPECT_DOUBLE_EQ(Parcela(11, "MULTA").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Parcela(12, "MULTA").toDouble(), 1);
    EXPECT_TRUE(Parcela(11, "VALOR_MULTA_INSC").isNull());
    EXPECT_DOUBLE_EQ(Divida(1, "D010").toDouble(), 555);
    EXPECT_TRUE(Divida(1, "D054").isNull());
    EXPECT_TRUE(Divida(1, "D025").isNull());
    EXPECT_DOUBLE_EQ(Divida(2, "D010").toDouble(), 110);
    EXPECT_EQ(Divida(2, "D054").toInt(), 12);

    // A jump to a missing label fails the first instalment already.
    FLog.clear();
    FDividas.Primeiro();
    EXPECT_EQ(Processar(11), 2);
    EXPECT_EQ(FLog, QStringList({QStringLiteral("Inscrição : 1 Erro: Goto para local indefinido"),
                                 QStringLiteral("Inscrição : 2 Erro: Goto para local indefinido")}));
}

// The totals are computed with the paid fraction and state of execution
// read with the debts: a debt another clerk changed since (from another
// connection: its paid fraction, its total, its status) is not written and
// keeps that clerk's values.
TEST_P(ProcessamentoDivida, DividaAlteradaDepoisDeLidaNaoEGravada)
{
    struct TCaso {
        const char *nome;
        const char *alteracao;
        const char *coluna;
        double valor;
    };
    const TCaso casos[] = {
        {"fração paga", "D038 = 0.75", "D010", 555},
        {"outro total", "D010 = 321.09", "D010", 321.09},
        {"dívida paga", "D029 = 3", "D029", 3},
    };
    CriarFormula(15, 2, {{"P_MULTA", "10"}});
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from KOLT_DETALHE"));
        Banco().Executar(QStringLiteral("delete from KOLT_LDIVIDA"));
        FLog.clear();
        CriarDivida(1, "N", 0.5, {{11, 1, 100}});
        CriarDivida(2, "N", 0.5, {{21, 1, 100}});
        AbrirDividas();
        ASSERT_NO_THROW(ExecutarEmOutraConexao(Banco().Parametros(),
                                               {QStringLiteral("update KOLT_LDIVIDA set %1 where D000 = 1")
                                                    .arg(QLatin1String(c.alteracao))}));

        EXPECT_EQ(Processar(15), 2);
        EXPECT_EQ(FLog, QStringList{QStringLiteral("Inscrição : 1 Erro: A dívida foi alterada ou excluída por outro "
                                                   "usuário durante o processamento.")});
        EXPECT_DOUBLE_EQ(Divida(1, c.coluna).toDouble(), c.valor);
        EXPECT_TRUE(Divida(1, "D025").isNull());
        EXPECT_DOUBLE_EQ(Parcela(11, "MULTA").toDouble(), 1);
        EXPECT_DOUBLE_EQ(Divida(2, "D010").toDouble(), 55);
    }
}

// "Individual" computes the current debt only; a cancel stops before the
// next instalment and leaves the debt being computed as it was.
TEST_P(ProcessamentoDivida, IndividualECancelamento)
{
    CriarFormula(13, 2, {{"P_MULTA", "10"}});
    CriarDivida(1, "N", QVariant(), {{11, 1, 100}});
    CriarDivida(2, "N", QVariant(), {{21, 1, 100}, {22, 2, 100}});
    CriarDivida(3, "N", QVariant(), {{31, 1, 100}});
    AbrirDividas();

    FDividas.IrPara(1);
    EXPECT_EQ(Processar(13, true), 1);
    EXPECT_EQ(FAcompanhamento.Maximo, 1);
    EXPECT_EQ(FAcompanhamento.Posicao, 1);
    EXPECT_DOUBLE_EQ(Divida(2, "D010").toDouble(), 220);
    EXPECT_DOUBLE_EQ(Divida(1, "D010").toDouble(), 555);
    EXPECT_DOUBLE_EQ(Divida(3, "D010").toDouble(), 555);

    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D010 = 555"));
    Banco().Executar(QStringLiteral("update KOLT_DETALHE set MULTA = 1"));
    FDividas.Primeiro();
    FAcompanhamento = TAcompanhamentoTeste();
    FAcompanhamento.CancelarNaAvaliacao = 2;  // during debt 2's first instalment
    EXPECT_EQ(Processar(13), 1);
    EXPECT_DOUBLE_EQ(Divida(1, "D010").toDouble(), 110);
    EXPECT_DOUBLE_EQ(Divida(2, "D010").toDouble(), 555);
    EXPECT_DOUBLE_EQ(Parcela(21, "MULTA").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Divida(3, "D010").toDouble(), 555);
    EXPECT_TRUE(FLog.isEmpty());
}

// A failing debt in the middle of a chunk: the chunk is undone and runs
// again debt by debt, so that the others are written and only it is left
// as it was.
TEST_P(ProcessamentoDivida, FalhaNoMeioDoBlocoSoDeixaADivida)
{
    CriarFormula(16, 2, {{"P_MULTA", "IF(I_RefDivida = 2; 1 / 0; 10 + I_RefDivida)"}});
    for (int d000 = 1; d000 <= 5; ++d000)
        CriarDivida(d000, "N", QVariant(), {{d000 * 10 + 1, 1, 100}});
    AbrirDividas();

    EXPECT_EQ(Processar(16, false, 3), 5);
    EXPECT_EQ(FLog, QStringList{QStringLiteral("Inscrição : 2 Erro: Divisão por zero")});
    EXPECT_DOUBLE_EQ(Divida(2, "D010").toDouble(), 555);
    EXPECT_DOUBLE_EQ(Parcela(21, "MULTA").toDouble(), 1);
    for (int d000 : {1, 3, 4, 5}) {
        SCOPED_TRACE(d000);
        EXPECT_DOUBLE_EQ(Divida(d000, "D010").toDouble(), 110 + d000);
        EXPECT_DOUBLE_EQ(Parcela(d000 * 10 + 1, "VALOR_MULTA_INSC").toDouble(), 10 + d000);
    }
    EXPECT_EQ(FAcompanhamento.Posicao, 5);
}

// A lost connection is no failure of one debt: the run ends there and the
// caller hears of it; the debts confirmed before stay, none after starts.
TEST_P(ProcessamentoDivida, ConexaoPerdidaEncerraOProcessamento)
{
    CriarFormula(17, 2, {{"P_MULTA", "10"}});
    CriarDivida(1, "N", QVariant(), {{11, 1, 100}});
    CriarDivida(2, "N", QVariant(), {{21, 1, 100}});
    CriarDivida(3, "N", QVariant(), {{31, 1, 100}});
    AbrirDividas();

    FAcompanhamento.PerderConexaoNaAvaliacao = 2;
    EXPECT_THROW(Processar(17, false, 1), EBancoDados);
    EXPECT_EQ(FAcompanhamento.Avaliacoes, 1);
    EXPECT_DOUBLE_EQ(Divida(1, "D010").toDouble(), 110);
    EXPECT_DOUBLE_EQ(Divida(2, "D010").toDouble(), 555);
    EXPECT_DOUBLE_EQ(Divida(3, "D010").toDouble(), 555);
    EXPECT_TRUE(FLog.isEmpty());
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
}

// D025 is the server's clock at each run, also with the statement reused.
TEST_P(ProcessamentoDivida, DataDoCalculoAcompanhaORelogio)
{
    CriarFormula(14, 2, {{"P_MULTA", "10"}});
    CriarDivida(1, "N", QVariant(), {{11, 1, 100}});
    CriarDivida(2, "N", QVariant(), {{21, 1, 100}});
    AbrirDividas();
    TFormulaRec formula = IniciaFormula(14, &FDividas);
    TProcessamentoDivida processamento(formula, &FAcompanhamento, QStringLiteral("Inscrição"), Avaliacao());
    ASSERT_EQ(processamento.Processar(FDividas, true, FLog), 1);
    const QDateTime primeira = Divida(1, "D025").toDateTime();
    QThread::msleep(1100);
    FDividas.Fechar();
    FDividas.Abrir();
    ASSERT_EQ(processamento.Processar(FDividas, true, FLog), 1);
    const QDateTime segunda = Divida(1, "D025").toDateTime();
    ASSERT_TRUE(primeira.isValid());
    EXPECT_GE(primeira.msecsTo(segunda), 1000);
    FinalizaFormula(formula);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ProcessamentoDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
