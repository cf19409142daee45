#include "AjudaAcordo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "DepositoJudicial.h"

void CancelaAcordo(int RefCarne, const QString &ATelaAuditoria, bool CancelaComPagto, int idLote)
{
    TTransacao unidade(AliasPadrao);
    DepositoJudicial()->CancelarAcordo(RefCarne, CancelaComPagto, idLote, ATelaAuditoria);
    unidade.Confirmar();
}
