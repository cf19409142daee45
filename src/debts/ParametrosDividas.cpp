/*
 * Reads the debt parameters and answers what an agreement's cancellation must run. Ler asks for
 * every parameter anew at each call, while the three functions below go through LidoNoLote, which
 * keeps an answer under its text key for the batch.
 */
#include "ParametrosDividas.h"

#include "CatalogoBanco.h"
#include "BancoSQL.h"
#include "ExecucaoLote.h"
#include "Parametros.h"

#include <QVariant>

TParametrosDividas TParametrosDividas::Ler()
{
    const QString kolt = QStringLiteral("KOLT");
    TParametrosDividas p;
    // FORMCANA is also read by CodigoFormulaCancelamento; code, module and default must stay alike
    // in both places.
    p.FormulaCancelamento = ParametroValor(QStringLiteral("FORMCANA"), kolt, QStringLiteral("0")).toInt();
    p.ProcessoCadastro = ParametroValor(QStringLiteral("PROC_DAT"), kolt, QStringLiteral("0")).toInt();
    p.QuitacaoLeilao = ParametroValor(QStringLiteral("QUITLEIL"), kolt, QStringLiteral("-1")).toInt();
    p.FormulaExecucao = ParametroValor(QStringLiteral("FORMEXEC"), kolt, QStringLiteral("0")).toInt();
    p.FormulaDeducao = ParametroValor(QStringLiteral("FORMDED"), kolt, QStringLiteral("0")).toInt();
    p.FolhaInicial = ParametroValor(QStringLiteral("FOLHAINI"), kolt, QStringLiteral("2")).toInt();
    p.NumeroLivroInscricao = ParametroValor(QStringLiteral("NUMLIVOB"), kolt, QStringLiteral("0")).toString().trimmed().toInt();
    p.DevedorInscricao = ParametroValor(QStringLiteral("INSDEVCC"), kolt, QStringLiteral("0")).toString().trimmed().toInt();
    // The default is the field's own initial value, "0", so it is written only in the struct.
    p.TipoDevedor = ParametroValor(QStringLiteral("TIPODEV"), QStringLiteral("IPTU"), p.TipoDevedor).toString().trimmed();
    return p;
}

bool ExisteProcedimentoFracaoPaga()
{
    // Each key must belong to one question only, since a shared key would hand one reader the
    // other's stored answer.
    return LidoNoLote(QStringLiteral("catalogo:procedure:PROC_FRACAOPAGA"), [] {
               return ExisteProcedure(AliasPadrao, QStringLiteral("PROC_FRACAOPAGA"));
           }).toBool();
}

int CodigoFormulaCancelamento()
{
    return LidoNoLote(QStringLiteral("parametro:KOLT:FORMCANA:numero"), [] {
               return ParametroValor(QStringLiteral("FORMCANA"), QStringLiteral("KOLT"), QStringLiteral("0")).toInt();
           }).toInt();
}

bool FormulaCancelamentoAcordo()
{
    // The catalogue is asked only when a formula is set: with FORMCANA 0 the result is false at
    // once; with 5 it depends on the procedure being absent.
    return CodigoFormulaCancelamento() > 0 && !ExisteProcedimentoFracaoPaga();
}
