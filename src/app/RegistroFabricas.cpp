#include "RegistroFabricas.h"

#include "Excecoes.h"
#include "F_Filtro.h"
#include "F_MemVisualizador.h"
#include "F_Padrao.h"
#include "FerramentasSQL.h"
#include "PaginaWeb.h"
#include "PaginaWebEngine.h"
#include "ServicosDicionario.h"

void RegistrarFabricas()
{
    // Every window's filter button opens the filter dialog.
    TFabrica<IDialogoFiltro>::RegistrarChamada(&TF_Filtro::Compor);
    // Every register's memory button shows its history here.
    TFabrica<IVisualizadorMemoria>::RegistrarChamada(&TF_MemVisualizador::Exibir);
    // Pages inside windows are embedded browsers.
    TFabrica<ICriadorPaginaWeb>::RegistrarChamada(&CriarPaginaWebEngine);
    // "Exibir SQL Script" of a module window opens the SQL console.
    TFabrica<IConsoleSQL>::RegistrarChamada(&AbrirConsoleSQL);
}

std::vector<TFabricaNecessaria> FabricasDoPrograma()
{
    return {
        FabricaNecessaria<IDialogoFiltro>(),
        FabricaNecessaria<IVisualizadorMemoria>(),
        FabricaNecessaria<ICriadorPaginaWeb>(),
        FabricaNecessaria<IConsoleSQL>(),
    };
}

void ConferirFabricas()
{
    const QStringList ausentes = FabricasAusentes(FabricasDoPrograma());
    if (!ausentes.isEmpty())
        throw EFabricaAusente(QStringLiteral("O programa não pode iniciar: faltam as implementações de %1. "
                                             "Avise o suporte.")
                                  .arg(ausentes.join(QStringLiteral(", "))));
}
