#include "AlteracoesPrograma.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "JanelasImpressao.h"
#include "JanelasImpressaoQt.h"
#include "RegistroFabricas.h"
#include "ServicosDicionario.h"

#include <gtest/gtest.h>

// The program's registration of every factory, and the check at start-up
// that names one nobody registered. This program links the real libraries,
// as the program does, so the registration is the one the libraries see.

namespace {

// Leaves no factory of the program behind for the next test.
struct regfabt_TRemoverAoFim
{
    ~regfabt_TRemoverAoFim()
    {
        for (const TFabricaNecessaria &fabrica : FabricasDoPrograma())
            fabrica.Remover();
    }
};

} // namespace

TEST(RegistroFabricas, OProgramaRegistraTodasAsInterfacesDeQuePrecisa)
{
    regfabt_TRemoverAoFim remover;
    RegistrarFabricas(VersaoDoPrograma(QStringLiteral(KOLT_VERSAO)));
    EXPECT_EQ(FabricasAusentes(FabricasDoPrograma()), QStringList());
    EXPECT_NO_THROW(ConferirFabricas());
    // A lower library, asking through its own code, gets what the program
    // registered: the printing engine's windows are the Qt ones.
    EXPECT_NE(dynamic_cast<TJanelasImpressaoQt *>(JanelasImpressao().get()), nullptr);
}

TEST(RegistroFabricas, AConferenciaNomeiaAFabricaQueNinguemRegistrou)
{
    regfabt_TRemoverAoFim remover;
    RegistrarFabricas(VersaoDoPrograma(QStringLiteral(KOLT_VERSAO)));
    TFabrica<IVisualizadorMemoria>::Remover();
    EXPECT_EQ(FabricasAusentes(FabricasDoPrograma()), QStringList{QStringLiteral("IVisualizadorMemoria")});
    try {
        ConferirFabricas();
        ADD_FAILURE() << "the check let a missing factory pass";
    } catch (const EFabricaAusente &erro) {
        EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("IVisualizadorMemoria"))) << erro.what();
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("O programa não pode iniciar"))) << erro.what();
    }
}
