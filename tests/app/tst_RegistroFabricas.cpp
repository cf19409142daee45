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

// Each factory of the list, missing alone, stops the start with its name:
// among them the main window's work area and menu wizards, the carnê
// printer, the register's notices and its book picker.
TEST(RegistroFabricas, AConferenciaNomeiaAFabricaQueNinguemRegistrou)
{
    regfabt_TRemoverAoFim remover;
    QStringList nomeadas;
    for (const TFabricaNecessaria &fabrica : FabricasDoPrograma()) {
        RegistrarFabricas(VersaoDoPrograma(QStringLiteral(KOLT_VERSAO)));
        fabrica.Remover();
        const QString nome = NomeDaInterface(*fabrica.Interface);
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(FabricasAusentes(FabricasDoPrograma()), QStringList{nome});
        try {
            ConferirFabricas();
            ADD_FAILURE() << "the check let a missing factory pass";
        } catch (const EFabricaAusente &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(nome)) << erro.what();
            EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("O programa não pode iniciar"))) << erro.what();
        }
        nomeadas.append(nome);
    }
    for (const char *nome : {"IVisualizadorMemoria", "ICriarAreaTrabalho", "IFinalizarProcessoRevisao",
                             "ICancelamentoAcordos", "IInscricaoIndividual", "ICriarImprimirCarne",
                             "INotificarDividasLote", "IPegarLivro"})
        EXPECT_TRUE(nomeadas.contains(QLatin1String(nome))) << nome;
}
