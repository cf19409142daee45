#include "Fabricas.h"

#include <QString>

#include <cstdlib>
#include <cxxabi.h>

namespace {

// The interface's name as written in the code ("IAssistenteAcordo"), for
// the log and the support: the compiler keeps it encoded.
QString fabricas_NomeDoTipo(const std::type_info &tipo)
{
    int estado = 0;
    char *nome = abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &estado);
    const QString texto = QString::fromLatin1(estado == 0 && nome ? nome : tipo.name());
    std::free(nome);
    return texto;
}

} // namespace

QString NomeDaInterface(const std::type_info &interface)
{
    return fabricas_NomeDoTipo(interface);
}

QStringList FabricasAusentes(const std::vector<TFabricaNecessaria> &necessarias)
{
    QStringList ausentes;
    for (const TFabricaNecessaria &fabrica : necessarias)
        if (!fabrica.Registrada())
            ausentes << fabricas_NomeDoTipo(*fabrica.Interface);
    return ausentes;
}

void LancarFabricaAusente(const std::type_info &interface)
{
    throw EFabricaAusente(QStringLiteral("Nenhuma implementação de %1 foi registrada na inicialização do programa.")
                              .arg(fabricas_NomeDoTipo(interface)));
}
