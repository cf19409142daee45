// The values of processes on both servers, each figure from a small set of
// processes written for it: discounts, paid and filed fractions, fees, GARE
// and GRU, the court costs by the one expense rule, and the composition by
// account with the amended balance split as the one split function does.

#include "dmValoresExecucao.h"

#include "Banco.h"
#include "Calculo.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesMatematicas.h"
#include "ParcelasDivida.h"
#include "ProcessaAcordo.h"
#include "SentencasPreparadas.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const QDate diaValores(2021, 5, 10);

class ValoresExecucaoProcessos : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
    }

    int Processo()
    {
        return dados->Execucao(0, QStringLiteral("900"), 2021);
    }
    void Definir(const QString &tabela, const QString &chave, int id, const QString &coluna, const QVariant &valor)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("update %1 set %2 = :V where %3 = :ID").arg(tabela, coluna, chave),
                    {{QStringLiteral("V"), valor}, {QStringLiteral("ID"), id}});
    }
    void DefinirProcesso(int processo, const QString &coluna, const QVariant &valor)
    {
        Definir(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"), processo, coluna, valor);
    }
    // A debt of the process with one active origin instalment (key 1).
    int Divida(int processo, double imposto, double taxa, double saldoAditado = 0,
               const QString &modulo = QStringLiteral("IPTU"))
    {
        TDividaTeste divida;
        divida.Modulo = modulo;
        divida.Ano = QStringLiteral("2019");
        divida.Ajuizamento = QStringLiteral("S");
        divida.Execucao = processo;
        const int id = dados->Divida(divida, imposto + taxa);
        dados->Detalhe(id, 1, 1, {imposto, taxa, diaValores}, 0, saldoAditado);
        return id;
    }
    std::unique_ptr<TdmValoresExecucao> Carregar(const QList<int> &processos)
    {
        QStringList lista;
        for (const int processo : processos)
            lista.append(QString::number(processo));
        auto valores = std::make_unique<TdmValoresExecucao>();
        valores->Carregar(QLatin1Char(','), lista.join(QLatin1Char(',')));
        return valores;
    }
    static std::map<int, double> Composicao(const TdmValoresExecucao &valores, int processo)
    {
        std::map<int, double> contas;
        for (const auto &item : valores.ComposicaoPorExecucao(processo))
            contas[item.Conta] = item.Valor;
        return contas;
    }

    std::unique_ptr<TDadosTeste> dados;
};

TEST_P(ValoresExecucaoProcessos, DescontosFracoesEHonorarios)
{
    // 110 less a discount of 10 plus 50 % of the rest leaves 50; half paid.
    const int processo = Processo();
    const int divida = Divida(processo, 100, 10);
    dados->Desconto(divida, 1, 50, 10, diaValores);
    dados->AlterarDivida(divida, QStringLiteral("D038"), 0.5);
    // Fees marked paid count nothing, whatever the fraction.
    const int pagos = Processo();
    Divida(pagos, 200, 0);
    DefinirProcesso(pagos, QStringLiteral("HONORARIO_PAGO"), QStringLiteral("S"));
    DefinirProcesso(pagos, QStringLiteral("FRACAO_HONO"), 0.2);
    // A filed fraction leaves its share out of the amount in execution.
    const int ajuizado = Processo();
    const int parcial = Divida(ajuizado, 1234.56, 0);
    const int outra = Divida(ajuizado, 100, 0);
    dados->AlterarDivida(outra, QStringLiteral("D052"), 1.0);
    DefinirProcesso(ajuizado, QStringLiteral("FRACAO_HONO"), 0.5);
    Q_UNUSED(parcial);

    const auto valores = Carregar({processo, pagos, ajuizado});
    ASSERT_EQ(valores->Execucoes().size(), 3);
    const auto &a = valores->Execucoes().at(0);
    EXPECT_DOUBLE_EQ(a.Bruto, 110);
    EXPECT_DOUBLE_EQ(a.Descontado, 50);
    EXPECT_DOUBLE_EQ(a.Atual, 25);
    EXPECT_DOUBLE_EQ(a.EmExecucao, 50);
    EXPECT_DOUBLE_EQ(a.Hono, 5);
    EXPECT_DOUBLE_EQ(a.Total, 30);
    EXPECT_DOUBLE_EQ(valores->Execucoes().at(1).Hono, 0);
    const auto &c = valores->Execucoes().at(2);
    EXPECT_DOUBLE_EQ(c.EmExecucao, 1234.56);
    EXPECT_DOUBLE_EQ(c.Hono, 61.73);   // a tenth, half of it paid
    EXPECT_DOUBLE_EQ(RoundDec(c.EmExecucao / 10, 2), 123.46);

    EXPECT_DOUBLE_EQ(valores->ValorHonorarios(processo), 5);
    EXPECT_DOUBLE_EQ(valores->ValorHonorarios(IValoresExecucao::TodasAsExecucoes), 66.73);
    EXPECT_DOUBLE_EQ(valores->ValorTotalEmExecucao(), 50 + 200 + 1234.56);
    EXPECT_DOUBLE_EQ(valores->ValorHonorarios(123456), 0);
    EXPECT_DOUBLE_EQ(valores->ValorPorExecucao(123456), 0);
}

TEST_P(ValoresExecucaoProcessos, HonorariosSomadosDeDoisProcessos)
{
    const int a = Processo();
    Divida(a, 300, 0);
    const int b = Processo();
    Divida(b, 125, 0);
    const auto valores = Carregar({a, b});
    EXPECT_DOUBLE_EQ(valores->ValorHonorarios(IValoresExecucao::TodasAsExecucoes), 42.5);
    EXPECT_DOUBLE_EQ(valores->ValorTotalHono(), 42.5);
}

TEST_P(ValoresExecucaoProcessos, CustasGareEGru)
{
    const int processo = Processo();
    const int divida = Divida(processo, 100, 0);
    dados->AlterarDivida(divida, QStringLiteral("D041"), 40.0);
    dados->AlterarDivida(divida, QStringLiteral("D070"), 20.0);
    DefinirProcesso(processo, QStringLiteral("FRACAO_GARE"), 0.25);
    DefinirProcesso(processo, QStringLiteral("GRU_PAGO"), QStringLiteral("S"));
    dados->Tramitacao(processo, dados->MotivoTramitacao(QStringLiteral("Diligência"), QStringLiteral("Q"), 12.5, 30), 3, diaValores);
    const int atual = dados->Tramitacao(processo, dados->MotivoTramitacao(QStringLiteral("Taxa"), QStringLiteral("A"), 20, 30), 0, diaValores);
    Definir(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"), QStringLiteral("ID_TRAMITACAO"), atual, QStringLiteral("FRACAO_PAGA"), 0.5);
    dados->Tramitacao(processo, dados->MotivoTramitacao(QStringLiteral("Citação"), QStringLiteral("S"), 99, 30), 7, diaValores);
    const int semFracao = dados->Tramitacao(processo, dados->MotivoTramitacao(QStringLiteral("Porte"), QStringLiteral("V"), 0, 31), 8, diaValores);
    Definir(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"), QStringLiteral("ID_TRAMITACAO"), semFracao, QStringLiteral("FRACAO_PAGA"), QVariant());

    const auto valores = Carregar({processo});
    // Account 30: 37.50 open, the current 20 half paid; GARE 30 open, 10
    // paid; GRU all paid, so no row; an event without paid fraction adds
    // to neither.
    EXPECT_DOUBLE_EQ(valores->ValorDespesaConta(processo, 30, false), 47.5);
    EXPECT_DOUBLE_EQ(valores->ValorDespesaConta(processo, 30, true), 10);
    EXPECT_DOUBLE_EQ(valores->ValorDespesaConta(processo, 23, false), 30);
    EXPECT_DOUBLE_EQ(valores->ValorDespesaConta(processo, 23, true), 10);
    EXPECT_DOUBLE_EQ(valores->ValorDespesaConta(processo, 24, false), 0);
    EXPECT_DOUBLE_EQ(valores->ValorDespesaConta(processo, 31, false), 0);
    EXPECT_DOUBLE_EQ(valores->ValorDespesaConta(processo, IValoresExecucao::TodasAsContas, false), 47.5);
    EXPECT_DOUBLE_EQ(valores->ValorDespesaConta(IValoresExecucao::TodasAsExecucoes, 0, false), 77.5);
    EXPECT_DOUBLE_EQ(valores->ValorDespesas(processo), 77.5);
    EXPECT_DOUBLE_EQ(valores->ValorPorExecucao(processo), 100 + 10 + 77.5);
    EXPECT_EQ(valores->DespesasPorExecucao(processo).size(), 2);
    ASSERT_EQ(valores->DespesasPorConta(23).size(), 1);
    EXPECT_DOUBLE_EQ(valores->DespesasPorConta(23).at(0).Pago, 10);

    // The A event follows a later change of its motive's value.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set VALOR = 40 where ID_MOTIVO_TRAMITACAO = "
                               "(select ID_MOTIVO_TRAMITACAO from KOLT_EXECUCAO_TRAMITACAO where ID_TRAMITACAO = :T)"),
                {{QStringLiteral("T"), atual}});
    EXPECT_DOUBLE_EQ(Carregar({processo})->ValorDespesaConta(processo, 30, false), 57.5);
}

TEST_P(ValoresExecucaoProcessos, ComposicaoPorConta)
{
    EXPECT_EQ(TdmValoresExecucao::ContaBaseComposicao(QStringLiteral("IPTU")), 1);
    EXPECT_EQ(TdmValoresExecucao::ContaBaseComposicao(QStringLiteral("PONF")), 5);
    EXPECT_EQ(TdmValoresExecucao::ContaBaseComposicao(QStringLiteral("BLQ")), 9);
    EXPECT_EQ(TdmValoresExecucao::ContaBaseComposicao(QStringLiteral("ISS")), 13);

    // A PONF debt, half paid, with correction: tax and fee by their ratio.
    const int processo = Processo();
    const int divida = Divida(processo, 80, 20, 0, QStringLiteral("PONF"));
    dados->AlterarDivida(divida, QStringLiteral("D038"), 0.5);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_DETALHE set CORRECAO = 10 where REF_LDIVIDA = :D"),
                {{QStringLiteral("D"), divida}});
    // Raw sums of 0.004 and 0.005: the first left out, the second kept as 0.01.
    const int pequeno = Processo();
    const int d1 = Divida(pequeno, 10, 0);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_DETALHE set CORRECAO = 0.004, MULTA = 0.005 where REF_LDIVIDA = :D"),
                {{QStringLiteral("D"), d1}});

    const auto valores = Carregar({processo, pequeno});
    const std::map<int, double> esperada{{5, 40}, {6, 4}, {17, 10}, {18, 1}};
    EXPECT_EQ(Composicao(*valores, processo), esperada);
    const std::map<int, double> arredondada{{1, 10}, {3, 0.01}};
    EXPECT_EQ(Composicao(*valores, pequeno), arredondada);
}

TEST_P(ValoresExecucaoProcessos, SaldoAditadoComoAFuncaoDeDivisao)
{
    struct TCaso {
        double Imposto, Taxa, Saldo;
    };
    const QList<TCaso> casos{{70, 30, 10.5}, {100, 0, 5.55}, {0, 50, 3.3}, {33.33, 66.67, 1}, {1, 2, 10}, {45, 55, 0.01}};
    QList<int> processos;
    for (const TCaso &caso : casos) {
        processos.append(Processo());
        Divida(processos.last(), caso.Imposto, caso.Taxa, caso.Saldo);
    }
    const auto valores = Carregar(processos);
    for (int i = 0; i < casos.size(); ++i) {
        const TCaso &caso = casos.at(i);
        SCOPED_TRACE(QStringLiteral("%1 / %2 / %3").arg(caso.Imposto).arg(caso.Taxa).arg(caso.Saldo).toStdString());
        const TPrincipalParcela dividido =
            DividirSaldoAditado(caso.Imposto, caso.Taxa, 0, 0, caso.Saldo, TDivisaoSaldoAditado::UnidadeInteira);
        auto contas = Composicao(*valores, processos.at(i));
        EXPECT_DOUBLE_EQ(contas[1], RoundDec(dividido.Imposto, 2));
        EXPECT_DOUBLE_EQ(contas[17], RoundDec(dividido.Taxa, 2));
    }
    // 10.50 on tax 70 and fee 30: 7 to the tax, 3.50 to the fee.
    auto primeira = Composicao(*valores, processos.at(0));
    EXPECT_DOUBLE_EQ(primeira[1], 77);
    EXPECT_DOUBLE_EQ(primeira[17], 33.5);
}

TEST_P(ValoresExecucaoProcessos, ListaInvalidaNaoCarregaNada)
{
    const int processo = Processo();
    Divida(processo, 100, 0);
    auto valores = Carregar({processo});
    EXPECT_THROW(valores->Carregar(QLatin1Char(','), QStringLiteral("%1,1 or 1=1").arg(processo)), EKoltErro);
    EXPECT_DOUBLE_EQ(valores->ValorTotalEmExecucao(), 100);
}

TEST_P(ValoresExecucaoProcessos, RegistradoNaFabrica)
{
    RegistrarValoresExecucao();
    const int processo = Processo();
    Divida(processo, 300, 0);
    const auto valores = ValoresExecucao(QLatin1Char(','), QString::number(processo));
    EXPECT_NE(dynamic_cast<TdmValoresExecucao *>(valores.get()), nullptr);
    EXPECT_DOUBLE_EQ(valores->ValorHonorarios(processo), 30);
}

// The agreement calculator reaches the values through the factory, so an
// execution agreement's fees follow the discounted amount in execution:
// a tenth of 50, where the debt's face value less its paid share would
// give 5.50.
TEST_P(ValoresExecucaoProcessos, CalculadoraDoAcordoUsaOsValores)
{
    RegistrarValoresExecucao();
    const int processo = Processo();
    const int divida = Divida(processo, 100, 10);
    dados->Desconto(divida, 1, 50, 10, diaValores);
    dados->AlterarDivida(divida, QStringLiteral("D038"), 0.5);
    {
        TProcessaAcordo calculadora(QStringLiteral("Teste"), QDateTime(diaValores, QTime(10, 0)),
                                    TTipoCarne::tcExecDespesas);
        calculadora.SetDividas({divida});
        calculadora.SetExecucoes({processo});
        calculadora.Formula = TProcessaAcordo::SemFormula;
        calculadora.MaxParcela = 10;
        calculadora.PreviaAcordo();
        calculadora.SetParcelas(2);
        EXPECT_NEAR(calculadora.Honorarios(), 5, 1e-9);
    }
    while (CalculoUsuarios() > 0)
        CalculoFinaliza();
}

// Loading a process's values leaves the statements the connection keeps
// kept: the Firebird block only reads, the PostgreSQL functions are made
// once per session. A statement prepared before the load is lent again
// after it, not prepared anew.
TEST_P(ValoresExecucaoProcessos, CargaMantemAsSentencasGuardadas)
{
    const int processo = Processo();
    Divida(processo, 100, 10);
    Carregar({processo});
    const QString leitura = QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_EXECUCAO = :ID");
    const auto ler = [&] {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(leitura);
        consulta.Vincular(QStringLiteral("ID"), processo);
        consulta.Executar();
    };
    ler();
    Carregar({processo});
    const int guardadas = TSentencasPreparadas::Quantidade(AliasPadrao);
    TConsulta emprestada(AliasPadrao);
    emprestada.Preparar(leitura);
    EXPECT_EQ(TSentencasPreparadas::Quantidade(AliasPadrao), guardadas - 1);
}

// Each statement of a load (the module, the two procedures, the court
// costs) is prepared once per connection and lent again for every further
// process: a batch of processes adds none.
TEST_P(ValoresExecucaoProcessos, SentencasPreparadasUmaVezPorConexao)
{
    const int processo = Processo();
    Divida(processo, 100, 10);
    const int outro = Processo();
    Divida(outro, 50, 0, 0, QStringLiteral("PONF"));
    TSentencasPreparadas::Esvaziar(AliasPadrao);
    Carregar({processo});
    EXPECT_EQ(TSentencasPreparadas::Quantidade(AliasPadrao), 4);
    Carregar({outro, processo, outro});
    EXPECT_EQ(TSentencasPreparadas::Quantidade(AliasPadrao), 4);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ValoresExecucaoProcessos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
