/*
 * Hands out rights checks through one shared pointer, with a deny-all object answering while it is
 * null.
 */
#include "Acessos.h"

namespace {

class TAcessosNegados : public IAcessos
{
public:
    bool Conferir(const QString &) const override { return false; }
    bool ConferirAcessoOutroModulo(const QString &, const QString &, const QString &) override { return false; }
};

TAcessosNegados AcessosNegados;
IAcessos *AcessosInstalados = nullptr;

} // namespace

IAcessos &Acessos()
{
    // Chosen at each call, so a reference kept across InstalarAcessos still names the earlier
    // object.
    return AcessosInstalados ? *AcessosInstalados : AcessosNegados;
}

void InstalarAcessos(IAcessos *acessos)
{
    AcessosInstalados = acessos;
}
