#include "AtualizacaoBanco.h"

#include "FuncoesDB.h"

namespace {

TProcedimentoAlteraDB &ProcedimentoAlteraDB()
{
    static TProcedimentoAlteraDB procedimento;
    return procedimento;
}

} // namespace

void RegistrarAlteraDB(TProcedimentoAlteraDB procedimento)
{
    ProcedimentoAlteraDB() = std::move(procedimento);
}

void AlteraDB()
{
    if (ProcedimentoAlteraDB())
        ProcedimentoAlteraDB()();
}

int VersaoBanco(const QString &Modulo, int BaseV)
{
    return PegaVersaoModulo(Modulo, BaseV != 0).Versao;
}

int SubVersaoBanco(const QString &Modulo, int BaseV)
{
    return PegaVersaoModulo(Modulo, BaseV != 0).SubVersao;
}
