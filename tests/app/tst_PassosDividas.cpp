/*
 * Runs the routine registered for IFinalizarProcessoRevisao on each test server and checks both of
 * its outcomes. The fixture registers the program's factories, the test obtains the routine
 * through TFabrica and runs it over rows it inserts itself, and the teardown removes the factories
 * again. Both runs share one database and one list of dialog messages, so the second half builds
 * on what the first left.
 */
#include "AlteracoesPrograma.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "F_Principal.h"
#include "Fabricas.h"
#include "Info.h"
#include "RegistroFabricas.h"

#include <gtest/gtest.h>

#include <QDateTime>

// The debt register's step of the main window's first paint, as the
// program installs it.

namespace {

class PassosDividas : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Info outlives the test, so its module is kept here before being replaced and put back in
        // TearDown.
        FModulo = Info.Modulo;
        Info.Modulo = QStringLiteral("KOLT");
        RegistrarFabricas(VersaoDoPrograma(QStringLiteral(KOLT_VERSAO)));
    }
    void TearDown() override
    {
        for (const TFabricaNecessaria &fabrica : FabricasDoPrograma())
            fabrica.Remover();
        Info.Modulo = FModulo;
        TesteBanco::TearDown();
    }

    QString FModulo;
};

// The installed step ends a revision whose time is up; when the routine
// fails, the clerk is shown why and the start goes on instead of ending.
TEST_P(PassosDividas, OPrimeiroDesenhoFinalizaAsRevisoesEMostraAFalha)
{
    TDialogosTeste dialogos;
    ASSERT_TRUE(TFabrica<IFinalizarProcessoRevisao>::Registrada());
    const auto finalizar = [] { TFabrica<IFinalizarProcessoRevisao>::Criar()->Executar(); };
    Banco().Executar(QStringLiteral("insert into IPTU_REVISOES (ID_REVISAO, ST_REVISAO, NR_PROCESSO, ANO_PROCESSO) "
                                    "values (1, 0, '000007', 2023)"));
    const auto notificacao = [](int revisao) {
        TConsulta c(AliasPadrao);
        // One bound value fills both :ID places, so notification 1 belongs to revision 1 and
        // notification 2 to revision 2.
        c.Preparar(QStringLiteral("insert into IPTU_REVISAO_NOTIFICACAO (ID_NOTIFICACAO, ID_REVISAO, ST_NOTIFICACAO, "
                                  "DT_CONCLUSAO) values (:ID, :ID, 1, :DT)"));
        c.Vincular(QStringLiteral("ID"), revisao);
        c.Vincular(QStringLiteral("DT"), QDateTime::currentDateTime().addDays(-60));
        c.Executar();
    };
    notificacao(1);

    finalizar();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ST_REVISAO from IPTU_REVISOES where ID_REVISAO = 1")).toInt(), 1);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // The second revision cannot be ended.
    Banco().Executar(QStringLiteral("insert into IPTU_REVISOES (ID_REVISAO, ST_REVISAO, NR_PROCESSO, ANO_PROCESSO) "
                                    "values (2, 0, '000008', 2023)"));
    notificacao(2);
    // Only revision 2 moving to status 1 breaks this check: 2 <> 2 and 1 <> 1 are both false.
    // Revision 1, already at 1, and revision 2, still at 0, both satisfy it, so the constraint can
    // be added over the existing rows.
    Banco().Executar(QStringLiteral("alter table IPTU_REVISOES add constraint CK_TESTE_REVISAO "
                                    "check (ID_REVISAO <> 2 or ST_REVISAO <> 1)"));
    EXPECT_NO_THROW(finalizar());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ST_REVISAO from IPTU_REVISOES where ID_REVISAO = 2")).toInt(), 0);
    // Fatal, because first() below needs a list that is not empty.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens.first().texto.contains(QStringLiteral("Erro: Kolt_Funcoes->FinalizarProcessoRevisao")))
        << dialogos.mensagens.first().texto.toStdString();
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, PassosDividas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
