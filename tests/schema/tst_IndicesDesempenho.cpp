#include "AlteracoesDB.h"
#include "AtualizadorBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DialogosTeste.h"
#include "IndicesDesempenho.h"

#include <gtest/gtest.h>

// The performance indexes reach every database at the gate, whatever its
// version: a customer database that came by the upgrade road (the bare
// base schema stands for one) and a new database alike.

namespace {

QStringList indd_Faltando()
{
    QStringList faltando;
    for (const TIndiceDesempenho &indice : IndicesDesempenho())
        if (!ExisteIndice(AliasPadrao, indice.Nome))
            faltando << indice.Nome;
    return faltando;
}

} // namespace

// A database at the program's own version: the gate runs no step and still
// creates what is missing, and running it again changes nothing.
class IndicesDesempenhoCliente : public TesteBancoBase
{
protected:
    void Portao()
    {
        TRegistroAlteracoes registro;
        registro.Registrar(QStringLiteral("KOLT"), [](int, int) {}, {9, 99});
        TAtualizadorBanco({9, 99}, registro).Executar();
    }
};

TEST_P(IndicesDesempenhoCliente, PortaoCriaOQueFaltaUmaVez)
{
    TDialogosTeste dialogos;
    ASSERT_FALSE(indd_Faltando().isEmpty()) << "the bare base already has every index: the test shows nothing";
    Portao();
    EXPECT_EQ(indd_Faltando(), QStringList());
    EXPECT_TRUE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")));

    // Again: every index is there, nothing is asked, nothing fails.
    Portao();
    EXPECT_EQ(indd_Faltando(), QStringList());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
}

// An index whose table this database lacks (a module not installed) is
// skipped; the others are created.
TEST_P(IndicesDesempenhoCliente, TabelaAusenteFicaDeFora)
{
    Banco().Executar(QStringLiteral("drop table PONF_DADOS_ANUAIS"));
    CriarIndicesDesempenho(AliasPadrao);
    EXPECT_EQ(indd_Faltando(), QStringList{QStringLiteral("PONF_DADOS_ANUAIS_IX01")});
}

INSTANTIATE_TEST_SUITE_P(Servidores, IndicesDesempenhoCliente, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

// The new-database road ends at the same gate.
class IndicesDesempenhoNovo : public TesteBanco
{
};

TEST_P(IndicesDesempenhoNovo, BancoNovoTemTodos)
{
    EXPECT_EQ(indd_Faltando(), QStringList());
    EXPECT_TRUE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")));
}

INSTANTIATE_TEST_SUITE_P(Servidores, IndicesDesempenhoNovo, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);
