#include "ValoresExecucaoMinimo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"

#include <gtest/gtest.h>

#include <QDate>

#include <memory>

namespace {

class ValoresDeExecucao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        RegistrarValoresExecucaoMinimo();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
    }
    void TearDown() override
    {
        TFabrica<IValoresExecucao>::Remover();
        TesteBancoDividas::TearDown();
    }

    // A process with one debt of that principal, GARE and GRU.
    int Execucao(double principal, double gare, double gru)
    {
        const int execucao = FDados->Execucao(0, QStringLiteral("15"), 2019);
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2018");
        divida.Inscricao = QStringLiteral("0001");
        divida.Execucao = execucao;
        const int d000 = FDados->Inscrever(divida, {{principal, 0, QDate(2018, 3, 10)}}).Divida;
        FDados->AlterarDivida(d000, QStringLiteral("D041"), gare);
        FDados->AlterarDivida(d000, QStringLiteral("D070"), gru);
        return execucao;
    }

    std::unique_ptr<TDadosTeste> FDados;
};

} // namespace

// Fees a tenth of the amount in execution; GARE, GRU and court costs by
// account, whole or paid; the paid fractions of the process; every account
// but the fixed ones; one process or all.
TEST_P(ValoresDeExecucao, ValoresPorContaEProcesso)
{
    const int a = Execucao(200, 30, 12);
    const int b = Execucao(100, 0, 0);
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set FRACAO_HONO = 0.25, FRACAO_GARE = 0.5, GRU_PAGO = 'S' "
                                    "where ID_EXECUCAO = %1").arg(a));
    const int motivo = FDados->MotivoTramitacao(QStringLiteral("Fixo"), QStringLiteral("A"), 27, 31);
    const int custa = FDados->Tramitacao(b, motivo, 1, QDate(2020, 1, 1));
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = 0.5 where ID_TRAMITACAO = %1").arg(custa));

    const auto valores = ValoresExecucao(QLatin1Char(';'), QStringLiteral("%1;%2").arg(a).arg(b));
    EXPECT_DOUBLE_EQ(valores->ValorTotalEmExecucao(), 300);
    EXPECT_DOUBLE_EQ(valores->ValorHonorarios(a), 15);   // 20 less a quarter paid
    EXPECT_DOUBLE_EQ(valores->ValorTotalHono(), 25);
    EXPECT_DOUBLE_EQ(valores->ValorHonorarios(999999), 0);

    struct TCaso {
        int execucao, conta;
        bool paga;
        double esperado;
    };
    for (const TCaso &caso : {TCaso{a, 23, false, 30}, TCaso{a, 23, true, 15}, TCaso{a, 24, true, 12},
                              TCaso{b, 31, false, 27}, TCaso{b, 31, true, 13.5},
                              TCaso{IValoresExecucao::TodasAsExecucoes, IValoresExecucao::TodasAsContas, false, 27},
                              TCaso{a, IValoresExecucao::TodasAsContas, false, 0}})
        EXPECT_DOUBLE_EQ(valores->ValorDespesaConta(caso.execucao, caso.conta, caso.paga), caso.esperado)
            << caso.execucao << " conta " << caso.conta;
}

TEST_P(ValoresDeExecucao, RecusaIdentificadorQueNaoEInteiro)
{
    EXPECT_THROW(ValoresExecucao(QLatin1Char(','), QStringLiteral("1,2) or (1=1")), EKoltErro);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ValoresDeExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
