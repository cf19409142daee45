#include "AlteracoesDB.h"
#include "AtualizadorBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "CatalogoTeste.h"
#include "Dialeto.h"
#include "DialogosTeste.h"
#include "IndicesDesempenho.h"

#include <gtest/gtest.h>

// The performance indexes reach every database at the gate, whatever its
// version: a customer database that came by the upgrade road (the bare
// base schema stands for one) and a new database alike.

namespace {

// The indexes of the list this server needs that are missing, of the
// tables this database has.
QStringList indd_Faltando()
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    QStringList faltando;
    for (const TIndiceDesempenho &indice : IndicesDesempenho())
        if (IndiceNecessario(indice, dialeto) && ExisteTabela(AliasPadrao, indice.Tabela)
            && !ExisteIndice(AliasPadrao, indice.Nome))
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
    EXPECT_FALSE(ExisteIndice(AliasPadrao, QStringLiteral("PONF_DADOS_ANUAIS_IX01")));
    EXPECT_TRUE(ExisteIndice(AliasPadrao, QStringLiteral("IPTU_DADOS_ANUAIS_IX01")));
    EXPECT_EQ(indd_Faltando(), QStringList());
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

// The debts of the protest lots are looked up by the debt, through one
// index on each server. A PostgreSQL database whose foreign key came under
// another name, without the index, gets it at the gate; Firebird, which
// indexes every foreign key, never gets a second one.
TEST_P(IndicesDesempenhoNovo, ChaveEstrangeiraIndexadaUmaVez)
{
    const QString tabela = QStringLiteral("KOLT_PROTESTO_DIVIDA");
    const QStringList colunas{QStringLiteral("ID_DIVIDA")};
    EXPECT_EQ(IndicesSobreColunas(AliasPadrao, GetParam(), tabela, colunas), 1);

    Banco().Executar(QStringLiteral("alter table KOLT_PROTESTO_DIVIDA drop constraint KOLT_PROTESTO_DIVIDA_FK02"));
    if (Postgres())
        Banco().Executar(QStringLiteral("drop index KOLT_PROTESTO_DIVIDA_FK02"));
    Banco().Executar(QStringLiteral("alter table KOLT_PROTESTO_DIVIDA add constraint KOLT_PROTESTO_DIVIDA_DIVIDA "
                                    "foreign key (ID_DIVIDA) references KOLT_LDIVIDA (D000)"));
    CriarIndicesDesempenho(AliasPadrao);
    EXPECT_EQ(IndicesSobreColunas(AliasPadrao, GetParam(), tabela, colunas), 1);
    CriarIndicesDesempenho(AliasPadrao);
    EXPECT_EQ(IndicesSobreColunas(AliasPadrao, GetParam(), tabela, colunas), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, IndicesDesempenhoNovo, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);
