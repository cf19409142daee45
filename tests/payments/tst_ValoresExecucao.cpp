/*
 * Checks on each test server that an identifier list containing SQL text instead of plain integers
 * raises EKoltErro.
 */
#include "dmValoresExecucao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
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
        RegistrarValoresExecucao();
    }
    void TearDown() override
    {
        // The factory registration is undone before the base teardown, so it does not outlast the
        // test that made it.
        TFabrica<IValoresExecucao>::Remover();
        TesteBancoDividas::TearDown();
    }
};

} // namespace

TEST_P(ValoresDeExecucao, RecusaIdentificadorQueNaoEInteiro)
{
    EXPECT_THROW(ValoresExecucao(QLatin1Char(','), QStringLiteral("1,2) or (1=1")), EKoltErro);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ValoresDeExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
