// The new-database road: the base schema, then the running module's
// upgrade steps, with nobody to ask and nothing shown.

#include "AlteracoesDB.h"
#include "AlteracoesPrograma.h"
#include "AtualizacaoBanco.h"
#include "AtualizadorBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "PassosAlteracao.h"

#include <gtest/gtest.h>

namespace {

TEST(VersaoDoPrograma, DuasPrimeirasPartes)
{
    EXPECT_EQ(VersaoDoPrograma(QStringLiteral("9.182.750.991")).SubVersao, 182);
    EXPECT_EQ(VersaoDoPrograma(QStringLiteral("9.99.0.0")).Versao, 9);
    EXPECT_EQ(VersaoDoPrograma(QStringLiteral("9.99")).SubVersao, 99);
    EXPECT_THROW(VersaoDoPrograma(QStringLiteral("9")), EErroConversao);
    EXPECT_THROW(VersaoDoPrograma(QString()), EErroConversao);
}

class BancoNovo : public TesteBancoBase
{
protected:
    QString Versao()
    {
        return Banco().Valor(QStringLiteral("select VERSAO from UVE_VERSOES where MODULO = 'KOLT'")).toString();
    }
};

// The program's own chains at the base's version: the database stays as
// the base left it.
TEST_P(BancoNovo, ProgramaNaVersaoDaBaseNaoMudaNada)
{
    TDialogosTeste dialogos;
    TRegistroAlteracoes registro;
    RegistrarAlteracoesPrograma(registro);
    TAtualizadorBanco(VersaoMinimaPrograma, registro).ConstruirBancoNovo();
    EXPECT_EQ(Versao(), QStringLiteral("9.000099"));
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// A step that asks is answered Yes without a question on screen; its
// version is recorded with a history row of no session.
TEST_P(BancoNovo, PassoQuePerguntaRespondidoSemMostrarNada)
{
    TDialogosTeste dialogos;
    bool resposta = false;
    TRegistroAlteracoes registro;
    registro.Registrar(
        QStringLiteral("KOLT"),
        [&](int, int) {
            TCadeiaAlteracoes cadeia(QStringLiteral("KOLT"));
            cadeia.Passo({9, 99}, {9, 100}, [&] {
                resposta = cadeia.Perguntar(QStringLiteral("Atenção"), QStringLiteral("Continuar?"));
            });
        },
        VersaoMinimaPrograma);
    TAtualizadorBanco({9, 100}, registro).ConstruirBancoNovo();

    EXPECT_TRUE(resposta);
    EXPECT_FALSE(ConstruindoBancoNovo());
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(Versao(), QStringLiteral("9.000100"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_VERSOES_HISTORICO")).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_SESSAO from UVE_VERSOES_HISTORICO")).toInt(), -1);
}

// On the road a failure is no message: it reaches the caller, which
// throws the database away.
TEST_P(BancoNovo, FalhaChegaAQuemConstroi)
{
    TDialogosTeste dialogos;
    TRegistroAlteracoes vazio;
    EXPECT_THROW(TAtualizadorBanco({9, 100}, vazio).ConstruirBancoNovo(), EKoltErro);

    TRegistroAlteracoes registro;
    registro.Registrar(QStringLiteral("KOLT"), [](int, int) {
        TCadeiaAlteracoes cadeia(QStringLiteral("KOLT"));
        cadeia.Passo({9, 99}, {9, 100}, [] {
            TransacaoPasso([] { ExecutarPasso(QStringLiteral("insert into TABELA_QUE_NAO_EXISTE values (1)")); });
        });
    });
    EXPECT_THROW(TAtualizadorBanco({9, 100}, registro).ConstruirBancoNovo(), EBancoDados);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(Versao(), QStringLiteral("9.000099"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, BancoNovo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// The database the program builds.
class VersoesBancoNovo : public TesteBanco
{
};

// The administration module, whose objects the base holds, is recorded at a
// version that passes every check the program's windows make of it
// (descriptive tables 9.87, report generator 9.74, person unification 9.23,
// e-mail layouts 9.2, ...), read from either table.
TEST_P(VersoesBancoNovo, AdministracaoPassaNasVerificacoesDasJanelas)
{
    struct TCaso {
        int versao;
        int subVersao;
    };
    for (const TCaso caso : {TCaso{9, 87}, TCaso{9, 74}, TCaso{9, 23}, TCaso{9, 22}, TCaso{9, 4}, TCaso{9, 2}, TCaso{6, 21}}) {
        SCOPED_TRACE(testing::Message() << caso.versao << "." << caso.subVersao);
        EXPECT_TRUE(ValidaVersaoModulo(QStringLiteral("UVEZ"), caso.versao, caso.subVersao, false));
    }
    // The unification reads the larger of the two tables.
    EXPECT_GE(NumeroVersaoBanco(PegaVersaoModulo(QStringLiteral("UVEZ"), false)), 9023);
}

// The first debt book can be opened on a new database: one active model
// prints the landscape printout, with the lines that printout fixes.
TEST_P(VersoesBancoNovo, TrazModeloDeLivroComLayoutFixo)
{
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_MODELO_LIVROS")).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select MODELO || '/' || LINHAS_PAG || '/' || LINHAS_REG || '/' || STATUS || '/' || "
                                           "LAYOUT_FIXO || '/' || VALOR_ATUALIZADO from KOLT_MODELO_LIVROS"))
                  .toString(),
              QStringLiteral("1/50/1/A/1/S"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, VersoesBancoNovo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
