/*
 * Obtains the process behind an agreement cancellation and carries the cancellation out together
 * with its occurrence. The record from PedirProcessoCancelamento goes through Preparar, which
 * settles what stays the same for a whole run, and the last function then does the work for one
 * carnê. The overload that takes the bare process prepares again at every call, so a loop should
 * call Preparar once and pass its result.
 */
#include "CancelaAcordoProcesso.h"

#include "AjudaAcordo.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DepositoJudicial.h"
#include "Excecoes.h"
#include "Info.h"
#include "OrigensOcorrencia.h"
#include "Parametros.h"
#include "ParametrosDividas.h"

#include <memory>

namespace {

enum canproc_Modo { canproc_Sempre = 0, canproc_Nunca = 1 };

} // namespace

TInfoOcorrencia PedirProcessoCancelamento(const QString &titulo, const QString &mensagem)
{
    // A module without the parameter gets "0", and text that is not a number also converts to 0,
    // so both make the process mandatory.
    const int modo = ParametroValor(QStringLiteral("PROC_ACO"), Info.Modulo, QStringLiteral("0")).toInt();
    if (modo == canproc_Nunca)
        return TInfoOcorrencia();
    const bool obrigatorio = modo == canproc_Sempre;
    TInfoOcorrencia processo = PegarProcesso(obrigatorio, AssuntoCarneAcordo, QString(), nullptr);
    if (processo.Confirmado)
        return processo;
    if (obrigatorio)
        throw ERecusa(titulo, mensagem);
    // An optional process cancelled: the clerk gave up the cancellation.
    throw EAbortado(mensagem);
}

void CancelarAcordoComProcesso(int carne, const QString &tela, bool comPagamento, int lote,
                               const TInfoOcorrencia &processo)
{
    CancelarAcordoComProcesso(carne, tela, comPagamento, lote, TCancelamentoComProcesso::Preparar(processo));
}

TCancelamentoComProcesso TCancelamentoComProcesso::Preparar(const TInfoOcorrencia &processo)
{
    TCancelamentoComProcesso execucao;
    execucao.Processo = processo;
    // An occurrence type already present in the record is kept; only 0 is looked up from the
    // record's CodSis.
    if (execucao.Processo.TipoOcorrencia == 0)
        execucao.Processo.TipoOcorrencia = RetornaTPOcorrencia(processo.CodSis);
    execucao.Formula = FormulaCancelamentoAcordo();
    return execucao;
}

void CancelarAcordoComProcesso(int carne, const QString &tela, bool comPagamento, int lote,
                               const TCancelamentoComProcesso &execucao, const TColunasDivida &colunas)
{
    const TInfoOcorrencia &processo = execucao.Processo;
    // Without the savepoint a failure in here cannot be undone on its own: the caller's unit has
    // to be undone whole.
    TTransacao unidade(AliasPadrao, execucao.UnidadeDoLote ? TTransacao::TAninhamento::SemPontoSalvamento
                                                           : TTransacao::TAninhamento::PontoSalvamento);
    CancelaAcordo(carne, tela, comPagamento, lote, colunas);
    // Without a dialog the occurrence carries no process, date or kind,
    // only its origin: the carnê.
    const QString origem = OrigemOcorrencia(AssuntoCarneAcordo, TLeituraOrigem::GravarProcesso, Info.Modulo).Tipo;
    GravarProcesso(Info.Modulo, carne, processo, processo.Confirmado ? QString() : origem, false);
    // The carnê is captured by value because the formula may run after this function has returned,
    // when the caller's transaction commits.
    if (execucao.Formula)
        unidade.AposConfirmar([carne] { DepositoJudicial()->CalculoFracaoFormula(carne); });
    unidade.Confirmar();
}
