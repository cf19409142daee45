/*
 * Carries out the register's actions on debts: cancel, suspend, reactivate, return to the origin
 * module, settle by process, reverse that settlement and recalculate the paid fraction. An action
 * checks the clerk's permission first, refuses with ERecusa what may not go ahead, obtains the
 * administrative process where one is needed, and only then writes. Actions over a list run
 * through TExecucaoLote with one function per debt, gathering what stayed behind in FLog;
 * settlement and its reversal handle the first debt in one transaction. The debts come in as
 * copies read earlier, so the writing steps compare status or agreement with the database again
 * before changing a row.
 */
#include "AcoesDivida.h"

#include "Acessos.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "DepositoJudicial.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDatas.h"
#include "FuncoesDivida.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ProcessoOcorrencia.h"
#include "RegrasAcoesDivida.h"
#include "ServicosDicionario.h"
#include "StatusCarne.h"
#include "StatusDivida.h"
#include "TabelasCarne.h"
#include "VoltaOrigemLote.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace {

// Debts of a batch cancellation confirmed together.
constexpr int acoesdiv_DividasPorConfirmacao = 200;
// Debts of a batch return confirmed together: each confirmation writes to
// disk again the last pages of every table the return adds rows to (the
// history, the change memory, the occurrences, the audit lines and their
// indexes) and the transaction inventory, so that at 200 debts a chunk a
// return wrote twice the pages its rows take.
constexpr int acoesdiv_RetornosPorConfirmacao = 2000;

// Passed to each AdicionarMemoria call in this module, so the status and date changes of all the
// actions are kept under one name.
const QString acoesdiv_Memoria = QStringLiteral("KOLT_LDIVIDA_M");

// Occurrence motives.
constexpr int acoesdiv_MotivoCancelamento = 120;
constexpr int acoesdiv_MotivoReativacao = 121;
constexpr int acoesdiv_MotivoSuspensao = 122;
constexpr int acoesdiv_MotivoQuitacao = 215;
constexpr int acoesdiv_MotivoReversao = 216;
// These two motives go on occurrences whose origin is an execution id, while the ones above are
// written with a debt id.
constexpr int acoesdiv_MotivoQuitacaoExecucao = 139;
constexpr int acoesdiv_MotivoReversaoExecucao = 140;

// Debt statuses (D029).
constexpr int acoesdiv_Aberta = 0;
constexpr int acoesdiv_EmAcordo = 1;
constexpr int acoesdiv_Quitada = 3;
// The return to the origin writes this 4 as a literal in its SQL, and the suspension does the same
// with 6, so a change here has to be made there too.
constexpr int acoesdiv_Cancelada = 4;
constexpr int acoesdiv_Suspensa = 6;

using TValores = QList<std::pair<QString, QVariant>>;

int acoesdiv_Inteiro(const QString &sql, const TValores &valores)
{
    // Values are bound by name and stay out of the SQL text. InteiroOuZero lets callers compare
    // the result as a plain number.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    const QVariant valor = consulta.ValorUnico();
    return InteiroOuZero(valor);
}

QString acoesdiv_TextoStatus(int status)
{
    // A status outside the description table is shown as its number, so -1 gives "-1" instead of
    // reading past the table.
    if (status < 0 || status >= vt_Status_DividaAtiva.Count())
        return QString::number(status);
    return vt_Status_DividaAtiva[status];
}

bool acoesdiv_Ajuizada(const TDividaAcao &divida)
{
    // Not the exact opposite of the tests for "N" further down: an empty code is neither filed nor
    // "N".
    return divida.Ajuizamento == u"P" || divida.Ajuizamento == u"S";
}

QString acoesdiv_Tela(bool lote)
{
    return lote ? QStringLiteral("Dívida-Lote") : QStringLiteral("Dívida");
}

QString acoesdiv_Modulo()
{
    return Info.Modulo;
}

// The process as InformaProcesso gives it (PROCESSO decides whether it is
// asked); nullopt-like Confirmado false when a compulsory one was refused.
TInfoOcorrencia acoesdiv_InformaProcesso(int assunto)
{
    TInfoOcorrencia info;
    info.CodSis = assunto;
    info.Confirmado = InformaProcesso(info.TipoOcorrencia, info.IdOcorrencia, info.Historico, assunto, info.Data,
                                      info.Processo);
    return info;
}

// Writes the occurrence of a debt (or an execution); a process the
// protocol refuses fails the unit it belongs to.
void acoesdiv_Ocorrencia(int origem, int motivo, const TInfoOcorrencia &info, bool assunto, bool verificar)
{
    // A type already in the process data wins; 0 means none was given, and the motive then decides
    // it.
    const int tipo = info.TipoOcorrencia != 0 ? info.TipoOcorrencia : RetornaTPOcorrencia(motivo);
    if (!GravaProc(acoesdiv_Modulo(), origem, motivo, info.Processo, info.Data, info.Historico, assunto, tipo,
                   info.IdOcorrencia, verificar, nullptr))
        throw EKoltErro(QStringLiteral("O processo %1 foi recusado.").arg(info.Processo));
}

int acoesdiv_StatusExecucao(int execucao)
{
    // -1 sets a debt without an execution apart from an execution whose status is 0, the value the
    // settlement acts on.
    if (execucao <= 0)
        return -1;
    return acoesdiv_Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = :EXECUCAO"),
                            {{QStringLiteral("EXECUCAO"), execucao}});
}

// D029 moved from one status to the other, with its change memory; a debt
// no longer at the first status is an error (another clerk changed it).
void acoesdiv_MudarStatus(int divida, int de, int para)
{
    TConsulta consulta(AliasPadrao);
    // The old status is part of the condition, so the update itself is the check: when the debt
    // has moved on, no row matches and ExecutarUmaLinha raises the error before any memory is
    // written.
    consulta.Preparar(QStringLiteral("update KOLT_LDIVIDA set D029 = :PARA where D000 = :DIVIDA and D029 = :DE"));
    consulta.Vincular(QStringLiteral("PARA"), para);
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Vincular(QStringLiteral("DE"), de);
    consulta.ExecutarUmaLinha();
    // The new value comes before the old one in this call: a settlement passes "3" and then "0".
    TF_Mem::AdicionarMemoria(acoesdiv_Memoria, divida, QString(), QString::number(para), QString::number(de),
                             QStringLiteral("D029"));
}

// Why a debt of the register's list may no longer take the action: under
// its lock it must still be as the list read it (status and agreement), for
// another clerk may have paid, cancelled or agreed it since. Empty while it
// is.
QString acoesdiv_MotivoAcordo(const TDividaAcao &divida, int acordo)
{
    // Three outcomes: the same agreement is no change; another one, say 0 in the list and 57 now,
    // means the debt was agreed since; 57 in the list and 0 now means it left its agreement.
    if (acordo == divida.Acordo)
        return QString();
    if (acordo > 0)
        return MotivoDividaAlterada(divida.Divida, 1, acordo);
    return QStringLiteral("A dívida %1 não está mais no acordo %2.").arg(divida.Divida).arg(divida.Acordo);
}

QString acoesdiv_Alterada(const TDividaAcao &divida)
{
    // Only the status the list read is accepted. Calling this inside the debt's unit matters,
    // because the lock has to last until the writes that follow are done.
    const TDividaTravada travada = TravarDivida(divida.Divida, {divida.Status});
    if (!travada.Motivo.isEmpty())
        return travada.Motivo;
    return acoesdiv_MotivoAcordo(divida, travada.Acordo);
}

// The same reason for a debt whose row, read now without its lock, is no
// longer as the list has it.
QString acoesdiv_MotivoLido(const TDividaAcao &divida)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D029, D012 from KOLT_LDIVIDA where D000 = :DIVIDA"));
    consulta.Vincular(QStringLiteral("DIVIDA"), divida.Divida);
    consulta.Executar();
    // The row is gone, so there is neither a status nor an agreement to report and both are passed
    // as null values.
    if (!consulta.Proximo())
        return MotivoDividaAlterada(divida.Divida, QVariant(), QVariant());
    const int status = InteiroOuZero(consulta.Valor(0));
    const int acordo = InteiroOuZero(consulta.Valor(1));
    // Status is compared before agreement; when both changed, the status gives the reason.
    if (status != divida.Status)
        return MotivoDividaAlterada(divida.Divida, status, acordo);
    return acoesdiv_MotivoAcordo(divida, acordo);
}

// What the return writes once the debt's row is back with its origin
// (status 4): the history row, the change memory of the status it had,
// its details excluded and the origin instalments (or the traffic fine)
// open again.
void acoesdiv_ReabrirOrigem(int divida, const QString &inscricao, const QString &modulo, int status,
                            const QDateTime &momento)
{
    // The caller has already set D029 to 4, so the earlier status can no longer be read from the
    // row and must be passed in.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_LDIVIDA_HISTORICO (ID_DIVIDA, ID_ORIGEM, MODULO, ID_USUARIO, "
                               "DATA_HISTORICO) values (:DIVIDA, :ORIGEM, :MODULO, :USUARIO, :MOMENTO)"),
                {{QStringLiteral("DIVIDA"), divida},
                 {QStringLiteral("ORIGEM"), inscricao},
                 {QStringLiteral("MODULO"), modulo},
                 {QStringLiteral("USUARIO"), Info.Codigo_Usuario},
                 {QStringLiteral("MOMENTO"), momento}});
    // Uses the same moment as the history row and the debt's D039, which lets the records of one
    // return be matched.
    TF_Mem::AdicionarMemoria(acoesdiv_Memoria, divida, QString(), QString::number(acoesdiv_Cancelada),
                             QString::number(status), QStringLiteral("D029"), momento);
    // These excluded details mark a returned debt for later: ConferirReativacao refuses a debt
    // with details at status 2, and MotivosRetorno one with details at 1 or 2.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_DETALHE set STATUS = 2 where REF_LDIVIDA = :DIVIDA"),
                {{QStringLiteral("DIVIDA"), divida}});

    if (modulo == u"WEXL") {
        // A traffic fine: the fine is open again; no carnê.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update WEXL_MULTAS set ST_MULTA = 0 where ID_MULTA = "
                                   "(select min(REF_PARCELA) from KOLT_DETALHE where REF_LDIVIDA = :DIVIDA)"),
                    {{QStringLiteral("DIVIDA"), divida}});
        // For this module REF_PARCELA holds the key of a fine, so the instalment and carnê steps
        // below do not apply.
        return;
    }

    // Table and link column depend on the module. They are put into the SQL as text because
    // identifiers cannot be bound; the keys still are.
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    // The origin instalments are opened by their keys: an "in (select ...)"
    // made Firebird walk the whole instalment table for every debt.
    const QList<int> parcelas =
        InteirosSQL(AliasPadrao,
                    QStringLiteral("select REF_PARCELA from KOLT_DETALHE where REF_LDIVIDA = :DIVIDA and "
                                   "REF_PARCELA is not null"),
                    {{QStringLiteral("DIVIDA"), divida}});
    // Their carnês are read by the same keys: a join of the instalment
    // table with the details made Firebird walk the whole instalment table.
    TConsulta reabrir(AliasPadrao);
    // Both statements are prepared once and only bound again for each instalment, which spares a
    // preparation per row.
    reabrir.Preparar(QStringLiteral("update %1 set STATUS = 0 where REFERENCIAL = :PARCELA").arg(tabelas.Parcelas));
    TConsulta carneDaParcela(AliasPadrao);
    carneDaParcela.Preparar(
        QStringLiteral("select %1 from %2 where REFERENCIAL = :PARCELA").arg(tabelas.LigacaoCarne, tabelas.Parcelas));
    QList<int> carnes;
    for (int parcela : parcelas) {
        reabrir.Vincular(QStringLiteral("PARCELA"), parcela);
        reabrir.Executar();
        carneDaParcela.Vincular(QStringLiteral("PARCELA"), parcela);
        carneDaParcela.Executar();
        while (carneDaParcela.Proximo()) {
            const QVariant carne = carneDaParcela.Valor(0);
            // An instalment without a carnê, with a null or zero link, is still reopened but adds
            // nothing to the list.
            if (!ValorNulo(carne) && carne.toInt() > 0)
                carnes.append(carne.toInt());
        }
    }
    // Each carnê once, in the order of their keys.
    std::sort(carnes.begin(), carnes.end());
    // std::unique removes only neighbouring repeats, hence the sort before it: 8, 5, 8 becomes 5,
    // 8, 8 and then 5, 8. Several instalments of one carnê thus lead to a single update.
    carnes.erase(std::unique(carnes.begin(), carnes.end()), carnes.end());
    // Runs after the loop, when all the instalments of the debt are open again, so no carnê is
    // updated while some of its instalments still wait.
    for (int carne : std::as_const(carnes))
        UpdateCarne(carne, true, false, modulo, false);
}

// The return of a debt of the register's list, read without its lock: its
// row changes only while it still has the status and agreement the list
// read (the update then holds the row's lock to the end of the unit). A
// debt another clerk changed since is left as it is, nothing written, and
// the reason is returned; empty once the debt is back with its origin.
// (Locking the row first and then changing it made Firebird write pages
// to disk for every debt.)
QString acoesdiv_RetornarListada(const TDividaAcao &divida)
{
    // The status change, history, memory and reopened instalments share this unit; an exception on
    // the way leaves it unconfirmed.
    TTransacao unidade(AliasPadrao);
    const QDateTime momento = ServerNow();
    TConsulta marca(AliasPadrao);
    // The coalesce calls match how DividaDaLinha reads a null, as 0. Without them a debt with a
    // null D012 would never equal the bound 0 and would be reported as changed.
    marca.Preparar(QStringLiteral("update KOLT_LDIVIDA set D029 = 4, CANCELAMENTO_MANUAL = 1, D039 = :MOMENTO "
                                  "where D000 = :DIVIDA and coalesce(D029, 0) = :STATUS and coalesce(D012, 0) = :ACORDO"));
    marca.Vincular(QStringLiteral("MOMENTO"), momento);
    marca.Vincular(QStringLiteral("DIVIDA"), divida.Divida);
    marca.Vincular(QStringLiteral("STATUS"), divida.Status);
    marca.Vincular(QStringLiteral("ACORDO"), divida.Acordo);
    marca.Executar();
    // No row matched, so nothing was written. This is a normal outcome and not a failure, which is
    // why the unit is confirmed before the reason is looked up.
    if (marca.LinhasAfetadas() == 0) {
        unidade.Confirmar();
        return acoesdiv_MotivoLido(divida);
    }
    acoesdiv_ReabrirOrigem(divida.Divida, divida.Inscricao, divida.Modulo, divida.Status, momento);
    unidade.Confirmar();
    return QString();
}

} // namespace

// ---- Rows of the register

TDividaAcao DividaDaLinha(const TConjuntoDados &dados)
{
    // A column the data set lacks reads as empty.
    auto valor = [&](const char *campo) {
        const QString nome = QString::fromLatin1(campo);
        return dados.IndiceCampo(nome) < 0 ? QVariant() : dados.Valor(nome);
    };
    // Null numbers become 0, so a null D029 counts as an open debt and a null D012 as no
    // agreement. The comparisons made later against the database depend on this same reading.
    auto inteiro = [&](const char *campo) {
        const QVariant v = valor(campo);
        return InteiroOuZero(v);
    };
    // Trimming drops the blanks that pad fixed-length columns; with them, comparisons with codes
    // such as "N" or "WEXL" would fail.
    auto texto = [&](const char *campo) { return valor(campo).toString().trimmed(); };
    TDividaAcao divida;
    divida.Divida = inteiro("D000");
    divida.Modulo = texto("D001");
    divida.Acordo = inteiro("D012");
    divida.Ajuizamento = texto("D016");
    divida.Inscricao = texto("D019");
    divida.Status = inteiro("D029");
    divida.FracaoPaga = valor("D038").toDouble();
    divida.Execucao = inteiro("ID_EXECUCAO");
    // This is the text the register displays, not a code. When the data set has no such column it
    // stays empty and EmProtesto is false.
    divida.SituacaoExibida = texto("D077L");
    return divida;
}

QList<TDividaAcao> DividasDoConjunto(TConjuntoDados &dados)
{
    QList<TDividaAcao> dividas;
    // The rows are read in full before the walk, so the list covers the whole filter. The cursor
    // ends past the last row, and a caller that needs its position has to restore it.
    dados.LerTodas();
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
        dividas.append(DividaDaLinha(dados));
    return dividas;
}

// ---- The data module

TdmAcoesDivida::TdmAcoesDivida(IControleProgresso *progresso)
    : FProgresso(progresso)
{
}

void TdmAcoesDivida::IniciarLog()
{
    // Clears what the previous run left. The log, its title and the notice are members that
    // outlive a call, so an action that logs has to start here or it would add to old lines.
    FLog.clear();
    FTituloLog.clear();
    FTituloAviso.clear();
    FAviso.clear();
}

void TdmAcoesDivida::Registrar(int divida, const QString &motivo)
{
    // A debt may get several lines, as a suspension records each failed check separately.
    FLog.append({divida, motivo});
}

void TdmAcoesDivida::Avisar(const QString &titulo, const QString &texto)
{
    FTituloAviso = titulo;
    FAviso = texto;
}

bool TdmAcoesDivida::FecharLog(const QString &titulo, int quantidade)
{
    // An empty log means true. Otherwise the lines are compared with the number of debts: 2 lines
    // for 5 debts give true, 5 lines for 5 debts give false. The title is set only when there is
    // something to show.
    if (FLog.isEmpty())
        return true;
    FTituloLog = titulo;
    return FLog.size() != quantidade;
}

QList<TRecusaLote> RecusasDoLog(const QList<TLinhaLogAcao> &log)
{
    QList<TRecusaLote> recusas;
    // A log line keeps no position in the batch, so the index is -1 and the debt number serves as
    // the identification.
    for (const TLinhaLogAcao &linha : log)
        recusas.append({-1, QString::number(linha.Divida), linha.Motivo});
    return recusas;
}

// ---- Checks

bool TdmAcoesDivida::EmProtesto(const TDividaAcao &ADivida)
{
    // The match is on the exact displayed wording; changing that text in the register's query
    // without changing it here would switch this check off in all the actions.
    return ADivida.SituacaoExibida == u"Aguardando Protesto";
}

bool TdmAcoesDivida::PodeCancelarDivida(const TDividaAcao &ADivida, bool ACancelarDividaEmExecucao,
                                        bool aCancelaAcordo, bool aCancelaSuspensa)
{
    // An open debt qualifies by itself; status 1 needs aCancelaAcordo and status 6 needs
    // aCancelaSuspensa. A debt at status 1 with "N" is therefore refused with the first flag off
    // and accepted with it on. ACancelarDividaEmExecucao lifts only the "N" condition, and waiting
    // for protest blocks in every case.
    const bool permitido = ADivida.Status == acoesdiv_Aberta || (aCancelaAcordo && ADivida.Status == acoesdiv_EmAcordo)
                           || (aCancelaSuspensa && ADivida.Status == acoesdiv_Suspensa);
    return (ADivida.Ajuizamento == u"N" || ACancelarDividaEmExecucao) && permitido && !EmProtesto(ADivida);
}

bool TdmAcoesDivida::PodeCancelarAcordo(const TDividaAcao &ADivida)
{
    // Permission to cancel filed debts does not reach the agreement: "N" is required here whatever
    // the caller allows for the debt itself.
    return ADivida.Acordo >= 1 && ADivida.Status == acoesdiv_EmAcordo && ADivida.Ajuizamento == u"N";
}

int TdmAcoesDivida::ConferirAcordo(int AIDDivida)
{
    // Counts the agreement history, so an agreement the debt has already left is found even when
    // D012 is 0.
    return acoesdiv_Inteiro(QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO where REF_DIVIDA = :DIVIDA"),
                            {{QStringLiteral("DIVIDA"), AIDDivida}});
}

int TdmAcoesDivida::ConferirDetalhe(const QList<int> &AStatus, int AIDDivida)
{
    // An empty list would make an empty "in" condition; no status asked for means nothing counted.
    if (AStatus.isEmpty())
        return 0;
    // The statuses are bound one by one: the list never becomes SQL text.
    TValores valores{{QStringLiteral("DIVIDA"), AIDDivida}};
    // Adds its own parameters to valores while building the condition, so it has to run before the
    // list is passed on with the query.
    const QString status = CondicaoEmLista(QStringLiteral("STATUS"), QVariantList(AStatus.cbegin(), AStatus.cend()),
                                           QStringLiteral("S"), valores);
    return acoesdiv_Inteiro(
        QStringLiteral("select count(*) from KOLT_DETALHE where REF_LDIVIDA = :DIVIDA and %1").arg(status), valores);
}

bool TdmAcoesDivida::ExistemParcelasPagas(int RefCarne)
{
    // The callers pass the debt's agreement number, which is also the key of the agreement's
    // carnê.
    return acoesdiv_Inteiro(QStringLiteral("select count(*) from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE "
                                           "and STATUS in (4, 5, 6, 12)"),
                            {{QStringLiteral("CARNE"), RefCarne}})
           > 0;
}

// ---- Cancel

QString TdmAcoesDivida::AvisoCancelamento(bool ALote)
{
    return QStringLiteral("Dívidas com status %1%2ou %3 ou já canceladas não %4 canceladas.")
        .arg(TextoStatusExecucao(u"P"), QStringLiteral("\n"), TextoStatusExecucao(u"S"),
             ALote ? QStringLiteral("serão") : QStringLiteral("podem ser"));
}

void TdmAcoesDivida::ConferirCancelamento(const TDividaAcao &ADivida, bool ACancelarDividaEmExecucao)
{
    // Both optional permissions are off, so a debt cancelled by itself must be at status 0; the
    // answers about agreements and suspended debts cannot widen this.
    if (!PodeCancelarDivida(ADivida, ACancelarDividaEmExecucao, false, false))
        throw ERecusa(QStringLiteral("Cancelar Dívidas"), AvisoCancelamento(false));
}

bool TdmAcoesDivida::CancelarDividas(const QList<TDividaAcao> &ADividas, bool ALote, bool ACancelarDividaEmExecucao,
                                     const TRespostasCancelamento &ARespostas)
{
    // The permission key differs between one debt and the filtered list, and it is checked before
    // anything else, even for an empty list.
    ExigirChaveAcaoDivida(ALote ? TAcaoDivida::CancelarFiltradas : TAcaoDivida::Cancelar);
    IniciarLog();
    if (ADividas.isEmpty())
        return false;
    const QString titulo = QStringLiteral("Cancelar Dívida");
    const TDividaAcao &atual = ADividas.first();
    if (!ALote)
        ConferirCancelamento(atual, ACancelarDividaEmExecucao);
    // The answers were collected by the window beforehand; this method asks no confirmation itself
    // and refuses when it was not given.
    if (!ARespostas.Confirmado)
        throw ERecusa(titulo, QStringLiteral("Cancelamento abortado pelo usuário!"));

    // The process number is compulsory when the ProcessoCadastro parameter is 0. It is obtained
    // once and applied to every debt of the run, before any of them is touched.
    const bool obrigatorio = TParametrosDividas::Ler().ProcessoCadastro == 0;
    const TInfoOcorrencia processo = PegarProcesso(obrigatorio, acoesdiv_MotivoCancelamento, QString(), nullptr);
    if (!processo.Confirmado)
        throw ERecusa(titulo, (ALote ? QStringLiteral("Dívidas não podem ser canceladas!")
                                     : QStringLiteral("Dívida não pode ser cancelada!"))
                                  + QStringLiteral("\nPreenchimento do processo é obrigatório!"));

    // The agreement and suspension questions, as the window asked them.
    const bool perguntouAcordo = ALote || atual.Acordo >= 1;
    const bool perguntouSuspensa = ALote || atual.Status == acoesdiv_Suspensa;
    // An answer counts only if its question was asked. For a single debt without an agreement the
    // agreement answer is ignored, whatever value it holds.
    const bool cancelaAcordo = perguntouAcordo && ARespostas.Acordo == IDialogos::mrSim;
    const bool cancelaSuspensa = perguntouSuspensa && ARespostas.Suspensa == IDialogos::mrSim;
    // Only the last question asked can stop the run here. In a batch both are asked, so the
    // suspension answer decides; the agreement answer is looked at when the suspension question
    // was not asked. Stopping returns before any debt is changed.
    const int ultima = perguntouSuspensa ? ARespostas.Suspensa : perguntouAcordo ? ARespostas.Acordo : 0;
    if (ultima == IDialogos::mrCancelar)
        return true;

    // In single mode only the first debt is taken, even when the caller passes a longer list.
    const QList<TDividaAcao> dividas = ALote ? ADividas : ADividas.mid(0, 1);
    const QString tela = acoesdiv_Tela(ALote);
    const TInfoOcorrencia processoDaDivida = ProcessoComTipo(processo, acoesdiv_MotivoCancelamento);
    // Holds positions in the list, not debt numbers. Being a set, it counts a debt once even when
    // an undone chunk makes its function run again.
    QSet<int> canceladas;
    // The debts changed since the list was read, by position: kept apart
    // from the log until the run ends, since the debts of an undone chunk
    // run again.
    QMap<int, QString> alteradas;
    TExecucaoLote execucao(AliasPadrao, FProgresso);
    // Each debt stands or falls alone; a batch confirms them in chunks, so
    // that the disk is not waited on once per debt. The units of the
    // cancellation and the occurrence join their debt's.
    execucao.ConfirmarACada(acoesdiv_DividasPorConfirmacao);
    execucao.JuntarUnidadesDosItens(true);
    execucao.Executar(
        dividas.size(), QStringLiteral("Cancelando Dívidas"),
        [&](int i) { return QString::number(dividas.at(i).Divida); },
        [&](int i) {
            // This function may run more than once for the same position, so it records results
            // only in containers keyed by that position and leaves FLog alone.
            const TDividaAcao &divida = dividas.at(i);
            // Debts the rules exclude are passed over without a log line; in a batch they appear
            // only in the total of ignored debts.
            if (!PodeCancelarDivida(divida, ACancelarDividaEmExecucao, cancelaAcordo, cancelaSuspensa))
                return;
            const QString alterada = acoesdiv_Alterada(divida);
            if (!alterada.isEmpty()) {
                alteradas.insert(i, alterada);
                return;
            }
            // The agreement, the debt and its occurrence stand or fall together.
            if (!CancelarDivida(divida.Divida, tela, true, cancelaAcordo && PodeCancelarAcordo(divida), cancelaAcordo,
                                ACancelarDividaEmExecucao))
                return;
            // Written in the same unit as the cancellation: a refused process raises an error,
            // which makes the debt itself a refusal.
            acoesdiv_Ocorrencia(divida.Divida, acoesdiv_MotivoCancelamento, processoDaDivida, false, true);
            canceladas.insert(i);
        });
    for (const TRecusaLote &recusa : execucao.Recusas()) {
        // A debt may have been marked before its unit failed, so refused positions are taken out
        // before the totals are made.
        canceladas.remove(recusa.Indice);
        Registrar(dividas.at(recusa.Indice).Divida, QStringLiteral("Acordo inválido"));
    }
    // Added only after the run, when each position has its final outcome. The map yields them in
    // list order.
    for (auto alterada = alteradas.cbegin(); alterada != alteradas.cend(); ++alterada)
        Registrar(dividas.at(alterada.key()).Divida, alterada.value());

    if (ALote) {
        // The ignored total is whatever was not cancelled: with 10 debts and 7 cancelled it says
        // 3, covering debts excluded by the rules, changed since the list was read or refused.
        Avisar(titulo,
               QStringLiteral("Processo concluído com sucesso!\rTotal de dívidas canceladas: %1\rTotal de dívidas "
                              "ignoradas: %2\r\rDívidas com stauts \"Em Ajuizamento\", \"Em Execução\" ou já "
                              "\"Canceladas\" não foram canceladas neste processo!")
                   .arg(canceladas.size())
                   .arg(dividas.size() - canceladas.size()));
    } else if (!canceladas.isEmpty()) {
        Avisar(titulo, QStringLiteral("Divida cancelada com sucesso!"));
    }
    return FecharLog(QStringLiteral("Dívidas não canceladas"), dividas.size());
}

// ---- Suspend

void TdmAcoesDivida::ConferirSuspensao(const TDividaAcao &ADivida, bool ASuspenderDividaEmExecucao)
{
    // Failures are gathered instead of stopping at the first, so the clerk sees every reason in
    // one message.
    QStringList falhas;
    // Statuses 0 and 1 can be suspended; anything above is refused.
    if (ADivida.Status > acoesdiv_EmAcordo)
        falhas.append(QStringLiteral("A dívida não pode ser suspensa com o status ")
                      + acoesdiv_TextoStatus(ADivida.Status));
    if (acoesdiv_Ajuizada(ADivida) && !ASuspenderDividaEmExecucao)
        falhas.append(QStringLiteral("A dívida não pode ser suspensa Em Ajuizamento ou Em Execução"));
    if (EmProtesto(ADivida))
        falhas.append(QStringLiteral("A dívida não pode ser suspensa aguardando protesto"));
    if (!falhas.isEmpty())
        throw ERecusa(QStringLiteral("Suspender Dívida"), falhas.join(QStringLiteral("\n")));
}

bool TdmAcoesDivida::SuspenderDividas(const QList<TDividaAcao> &ADividas, bool ALote, const QString &AChaveAuditoria,
                                      bool ASuspenderDividaEmExecucao, const TRespostasSuspensao &ARespostas)
{
    ExigirChaveAcaoDivida(ALote ? TAcaoDivida::SuspenderFiltradas : TAcaoDivida::Suspender);
    IniciarLog();
    if (ADividas.isEmpty())
        return false;
    const QString titulo = QStringLiteral("Suspender Dívidas");
    const TDividaAcao &atual = ADividas.first();
    if (!ALote)
        ConferirSuspensao(atual, ASuspenderDividaEmExecucao);
    if (!ARespostas.Confirmado)
        throw ERecusa(titulo, QStringLiteral("Suspensão abortada pelo usuário!"));
    // Cancelling at the agreement question ends quietly with false, unlike a missing confirmation,
    // which is a refusal. In a batch the same answer does not stop the run; it only means the
    // agreements are left alone.
    if (!ALote && atual.Status == acoesdiv_EmAcordo && ARespostas.Acordo == IDialogos::mrCancelar)
        return false;
    // For a batch this is one answer for all the debts, so the loop still tests each debt's status
    // and agreement before touching a carnê.
    const bool suspendeAcordo = (ALote || atual.Status == acoesdiv_EmAcordo) && ARespostas.Acordo == IDialogos::mrSim;

    const TInfoOcorrencia processo = acoesdiv_InformaProcesso(acoesdiv_MotivoSuspensao);
    if (!processo.Confirmado)
        throw ERecusa(titulo, QStringLiteral("Suspensão não pode ser realizada!\nPreenchimento do processo é obrigatório"));

    const QList<TDividaAcao> dividas = ALote ? ADividas : ADividas.mid(0, 1);
    TExecucaoLote execucao(AliasPadrao, FProgresso);
    execucao.Executar(
        dividas.size(), QStringLiteral("Suspendendo Dívidas"),
        [&](int i) { return QString::number(dividas.at(i).Divida); },
        [&](int i) {
            const TDividaAcao &divida = dividas.at(i);
            if (ALote) {
                // The log size before the checks shows afterwards whether this debt added a line.
                // This run asks for no confirmation in chunks, so the function can write to the
                // log directly.
                const int antes = FLog.size();
                if (divida.Status > acoesdiv_EmAcordo)
                    Registrar(divida.Divida, QStringLiteral("Dívida com status ") + acoesdiv_TextoStatus(divida.Status));
                if (acoesdiv_Ajuizada(divida) && !ASuspenderDividaEmExecucao)
                    Registrar(divida.Divida, QStringLiteral("Dívida Em Ajuizamento ou Em Execução"));
                if (EmProtesto(divida))
                    Registrar(divida.Divida, QStringLiteral("Dívida aguardando protesto"));
                if (FLog.size() != antes)
                    return;
            }
            // From here on the row is locked and known to match the list, which is why the update
            // further down needs no condition on the old status.
            const QString alterada = acoesdiv_Alterada(divida);
            if (!alterada.isEmpty()) {
                Registrar(divida.Divida, alterada);
                return;
            }
            const QDateTime momento = ServerNow();
            // The earlier D039 has to be read before the update overwrites it, as the change
            // memory keeps old and new values.
            const QVariant cancelamento = [&] {
                TConsulta consulta(AliasPadrao);
                consulta.Preparar(QStringLiteral("select D039 from KOLT_LDIVIDA where D000 = :DIVIDA"));
                consulta.Vincular(QStringLiteral("DIVIDA"), divida.Divida);
                return consulta.ValorUnico();
            }();
            // Both memory lines and the D039 column get the same moment, so the two changes can be
            // seen as one suspension.
            TF_Mem::AdicionarMemoria(acoesdiv_Memoria, divida.Divida, QString(), QString::number(acoesdiv_Suspensa),
                                     QString::number(divida.Status), QStringLiteral("D029"), momento);
            TF_Mem::AdicionarMemoria(acoesdiv_Memoria, divida.Divida, QString(), TextoMemoria(momento),
                                     TextoMemoria(cancelamento), QStringLiteral("D039"), momento);
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_LDIVIDA set D029 = 6, D039 = :MOMENTO where D000 = :DIVIDA"),
                        {{QStringLiteral("MOMENTO"), momento}, {QStringLiteral("DIVIDA"), divida.Divida}});
            // The agreement carnê and its complementary carnês.
            if (suspendeAcordo && divida.Status == acoesdiv_EmAcordo && divida.Acordo > 0)
                ExecutarSQL(AliasPadrao,
                            QStringLiteral("update KOLT_CARNES set STATUS = 12 "
                                           "where REFERENCIAL = :CARNE or CARNE_ANTERIOR = :ANTERIOR"),
                            {{QStringLiteral("CARNE"), divida.Acordo}, {QStringLiteral("ANTERIOR"), divida.Acordo}});
            AuditarAcessoNoPrograma(AChaveAuditoria,
                                    QStringLiteral("Suspendeu registro de n.º %1 |Inscr. Origem %2 (Cadastro de Dívida Ativa)")
                                        .arg(divida.Divida)
                                        .arg(divida.Inscricao));
            acoesdiv_Ocorrencia(divida.Divida, acoesdiv_MotivoSuspensao, processo, true, false);
        });
    // Here the log carries the reason the batch caught, where the cancellation writes a fixed
    // text.
    for (const TRecusaLote &recusa : execucao.Recusas())
        Registrar(dividas.at(recusa.Indice).Divida, recusa.Motivo);
    return FecharLog(QStringLiteral("Dívidas não suspensas"), dividas.size());
}

// ---- Reactivate

bool TdmAcoesDivida::EscolheTipoReativacao()
{
    // The parameter defaults to "N", so an installation that has not set it gets false.
    return ParametroValor(QStringLiteral("REATCONF"), Info.Modulo, QStringLiteral("N")).toString() == u"S";
}

void TdmAcoesDivida::ConferirReativacao(const TDividaAcao &ADivida, bool AReativarDividaEmExecucao)
{
    QStringList falhas;
    if (ADivida.Status != acoesdiv_Cancelada && ADivida.Status != acoesdiv_Suspensa)
        falhas.append(QStringLiteral("A dívida não pode ser reativada com o status ")
                      + acoesdiv_TextoStatus(ADivida.Status));
    // A debt returned to its origin has status 4 as well; its excluded details tell it from a
    // plain cancellation and keep it from being reactivated here while the origin's instalments
    // are open again.
    if (ConferirDetalhe({2}, ADivida.Divida) > 0)
        falhas.append(QStringLiteral("A dívida não pode ser reativada com o status Excluída"));
    if (acoesdiv_Ajuizada(ADivida) && !AReativarDividaEmExecucao)
        falhas.append(QStringLiteral("A dívida não pode ser reativada Em Ajuizamento ou Em Execução"));
    if (EmProtesto(ADivida))
        falhas.append(QStringLiteral("A dívida não pode ser reativada aguardando protesto"));
    if (!falhas.isEmpty())
        throw ERecusa(QStringLiteral("Reativar Dívida"), falhas.join(QStringLiteral("\n")));
}

bool TdmAcoesDivida::ReativarDividas(const QList<TDividaAcao> &ADividas, bool ALote, bool AReativarDividaEmExecucao,
                                     bool AConfirmado, int ATipo)
{
    ExigirChaveAcaoDivida(ALote ? TAcaoDivida::ReativarFiltradas : TAcaoDivida::Reativar);
    IniciarLog();
    if (ADividas.isEmpty())
        return false;
    if (!ALote)
        ConferirReativacao(ADividas.first(), AReativarDividaEmExecucao);
    if (!AConfirmado)
        throw ERecusa(QStringLiteral("Reativar Dívida"), QStringLiteral("Reativação abortada pelo usuário!"));
    const TInfoOcorrencia processo = acoesdiv_InformaProcesso(acoesdiv_MotivoReativacao);
    if (!processo.Confirmado)
        throw ERecusa(QStringLiteral("Reativar Dívidas"),
                      QStringLiteral("Reativação não pode ser realizada!\nPreenchimento do processo é obrigatório"));

    const QList<TDividaAcao> dividas = ALote ? ADividas : ADividas.mid(0, 1);
    const QString tela = acoesdiv_Tela(ALote);
    TExecucaoLote execucao(AliasPadrao, FProgresso);
    // The run ends at the first refusal, so at most one has to be reported after it.
    execucao.PararNaPrimeiraRecusa(true);
    execucao.Executar(
        dividas.size(), QStringLiteral("Reativando Dívidas"),
        [&](int i) { return QString::number(dividas.at(i).Divida); },
        [&](int i) {
            const TDividaAcao &divida = dividas.at(i);
            // The last failing check gives the reason.
            QString motivo;
            // A single debt has already passed ConferirReativacao, so its reason stays empty and
            // it counts as accepted.
            if (ALote) {
                if (divida.Status != acoesdiv_Cancelada && divida.Status != acoesdiv_Suspensa)
                    motivo = QStringLiteral("Dívida com status ") + acoesdiv_TextoStatus(divida.Status);
                if (acoesdiv_Ajuizada(divida) && !AReativarDividaEmExecucao)
                    motivo = QStringLiteral("Dívida Em Ajuizamento ou Em Execução");
                if (ConferirDetalhe({2}, divida.Divida) > 0)
                    motivo = QStringLiteral("Dívida com status Excluído");
                if (EmProtesto(divida))
                    motivo = QStringLiteral("Dívida aguardando protesto");
            }
            const bool aceita = motivo.isEmpty();
            bool reativar = aceita;
            // Type 1 takes only cancelled debts and type 2 only suspended ones; -1 takes both.
            // With type 2 a debt at status 4 passes the checks and is still left out.
            if (ATipo == 1)
                reativar = aceita && divida.Status == acoesdiv_Cancelada;
            else if (ATipo == 2)
                reativar = aceita && divida.Status == acoesdiv_Suspensa;
            // Rejected debts are logged only when no type was chosen. With type 1 or 2 the clerk
            // has narrowed the list, and those debts are passed over silently.
            if (ATipo == -1 && !aceita)
                Registrar(divida.Divida, motivo);
            if (!reativar)
                return;
            const QString alterada = acoesdiv_Alterada(divida);
            if (!alterada.isEmpty()) {
                Registrar(divida.Divida, alterada);
                return;
            }
            ReativarDivida(divida.Divida, tela);
            acoesdiv_Ocorrencia(divida.Divida, acoesdiv_MotivoReativacao, processo, true, false);
        });
    // A single debt reports the failure as a refusal; a batch logs it under a general text and
    // still returns its result.
    if (!execucao.Recusas().isEmpty()) {
        if (!ALote)
            throw ERecusa(QStringLiteral("Reativar Dívida"), QStringLiteral("Dívida não pode ser reativada!"));
        Registrar(dividas.at(execucao.Recusas().first().Indice).Divida,
                  QStringLiteral("Erro desconhecido ao reativar dívida"));
    }
    return FecharLog(QStringLiteral("Dívidas não reativadas"), dividas.size());
}

// ---- Return to the origin module

bool TdmAcoesDivida::RetornoPermiteAcordo()
{
    // Defaults to "N", under which any agreement, current or past, keeps a debt from returning.
    return ParametroValor(QStringLiteral("VOLTMODO"), Info.Modulo, QStringLiteral("N")).toString() == u"S";
}

QStringList TdmAcoesDivida::MotivosRetorno(const TDividaAcao &divida, bool lote, bool permiteAcordo)
{
    // Paid instalments are looked up only for a debt with an agreement under the permissive rule,
    // the one case where they matter. That rule objects only to an agreement with paid
    // instalments; the strict one objects to any current agreement and, through ConferirAcordo, to
    // a past one.
    const bool acordoPago = divida.Acordo > 0 && permiteAcordo && ExistemParcelasPagas(divida.Acordo);
    QStringList motivos;
    // Each condition carries a short text for the batch log and a full sentence for a single debt.
    // All conditions are tried, so the list holds every reason and an empty one means the debt may
    // return.
    auto falha = [&](bool condicao, const QString &emLote, const QString &sozinha) {
        if (condicao)
            motivos.append(lote ? emLote : sozinha);
    };
    const QString prefixo = QStringLiteral("A dívida não pode voltar ao módulo de origem ");
    falha(divida.Status > acoesdiv_Aberta, QStringLiteral("Dívida com status ") + acoesdiv_TextoStatus(divida.Status),
          prefixo + QStringLiteral("com o status ") + acoesdiv_TextoStatus(divida.Status));
    falha(divida.FracaoPaga > 0, QStringLiteral("Dívida com fração de pagamento"),
          prefixo + QStringLiteral("com fração de pagamento"));
    falha(acordoPago, QStringLiteral("Dívida com acordo e com parcela(s) paga(s)"),
          prefixo + QStringLiteral("com acordo e com parcela(s) paga(s) "));
    falha(divida.Acordo > 0 && !permiteAcordo, QStringLiteral("Dívida com acordo"),
          prefixo + QStringLiteral("com acordo"));
    falha(acoesdiv_Ajuizada(divida), QStringLiteral("Dívida em execução"),
          prefixo + QStringLiteral("estando em execução"));
    falha(!permiteAcordo && ConferirAcordo(divida.Divida) > 0, QStringLiteral("Dívida com acordo inativo"),
          prefixo + QStringLiteral("com acordo inativo"));
    // Stricter than the reactivation, which looks for status 2 only: details at status 1 also keep
    // the debt here.
    falha(ConferirDetalhe({1, 2}, divida.Divida) > 0, QStringLiteral("Dívida com parcelas inativas"),
          prefixo + QStringLiteral("com parcelas inativadas"));
    falha(EmProtesto(divida), QStringLiteral("Dívida aguardando protesto"),
          prefixo + QStringLiteral("aguardando protesto"));
    return motivos;
}

void TdmAcoesDivida::ConferirRetorno(const TDividaAcao &ADivida)
{
    const QStringList falhas = MotivosRetorno(ADivida, false, RetornoPermiteAcordo());
    if (!falhas.isEmpty())
        throw ERecusa(QStringLiteral("Voltar Dívida à Origem"), falhas.join(QStringLiteral("\n")));
}

bool TdmAcoesDivida::VoltarAoModuloOrigem(const QList<TDividaAcao> &ADividas, bool ALote, bool AConfirmado)
{
    ExigirChaveAcaoDivida(ALote ? TAcaoDivida::VoltarOrigemFiltradas : TAcaoDivida::VoltarOrigem);
    return RetornarAoModuloOrigem(ADividas, ALote, AConfirmado);
}

bool TdmAcoesDivida::VoltarAoModuloOrigemEmLote(const QList<TDividaAcao> &ADividas)
{
    // This entry has a permission of its own instead of the register's action keys, which is why
    // the work itself sits in RetornarAoModuloOrigem without any key check.
    if (!Acessos().Conferir(TVoltaOrigemLote::Chaves()))
        throw ERecusa(QStringLiteral("Voltar ao Módulo de Origem em Lote"),
                      QStringLiteral("Usuário sem permissão para esta operação."));
    // Runs as a confirmed batch, so an unsuitable debt is logged with its reasons instead of
    // stopping the call.
    return RetornarAoModuloOrigem(ADividas, true, true);
}

bool TdmAcoesDivida::RetornarAoModuloOrigem(const QList<TDividaAcao> &ADividas, bool ALote, bool AConfirmado)
{
    IniciarLog();
    if (ADividas.isEmpty())
        return false;
    const QString titulo = QStringLiteral("Voltar Dívidas à Origem");
    if (!ALote)
        ConferirRetorno(ADividas.first());
    if (!AConfirmado)
        throw ERecusa(titulo, QStringLiteral("Retorno abortado pelo usuário!"));
    // A return leaves the debt at status 4, and its occurrence is recorded under the cancellation
    // motive.
    const TInfoOcorrencia processo = acoesdiv_InformaProcesso(acoesdiv_MotivoCancelamento);
    if (!processo.Confirmado)
        throw ERecusa(titulo, QStringLiteral("Retorno não pode ser realizado!\nPreenchimento do processo é obrigatório"));

    const QList<TDividaAcao> dividas = ALote ? ADividas : ADividas.mid(0, 1);
    const TInfoOcorrencia processoDaDivida = ProcessoComTipo(processo, acoesdiv_MotivoCancelamento);
    // The module's rule on debts with agreements, read once for the run.
    const bool permiteAcordo = RetornoPermiteAcordo();
    // Why each debt stays, by its position: kept apart from the log until
    // the run ends, since the debts of an undone chunk run again.
    QMap<int, QStringList> ficam;
    TExecucaoLote execucao(AliasPadrao, FProgresso);
    // A batch confirms its debts in chunks, so that the disk is not waited
    // on once per debt; the units of the return, the audit lines and the
    // occurrence join their debt's.
    execucao.ConfirmarACada(acoesdiv_RetornosPorConfirmacao);
    execucao.JuntarUnidadesDosItens(true);
    execucao.Executar(
        dividas.size(), QStringLiteral("Voltando Dívidas à Origem"),
        [&](int i) { return QString::number(dividas.at(i).Divida); },
        [&](int i) {
            const TDividaAcao &divida = dividas.at(i);
            if (ALote) {
                const QStringList motivos = MotivosRetorno(divida, true, permiteAcordo);
                if (!motivos.isEmpty()) {
                    // Stored by position, so a debt that runs again replaces its reasons instead
                    // of repeating them.
                    ficam.insert(i, motivos);
                    return;
                }
            }
            // No lock is taken beforehand: the conditional update inside does the comparison, and
            // a returned reason means nothing was written for this debt.
            const QString alterada = acoesdiv_RetornarListada(divida);
            if (!alterada.isEmpty()) {
                ficam.insert(i, {alterada});
                return;
            }
            AuditarNoPrograma(QStringLiteral("Voltou ao Módulo de Origem o registro nº: %1 |Inscr. Origem: %2 "
                                             "(Cadastro de Dívida Ativa - Volta ao Módulo de Origem%3)")
                                  .arg(divida.Divida)
                                  .arg(divida.Inscricao, ALote ? QStringLiteral(" as Dívidas do Filtro") : QString()));
            acoesdiv_Ocorrencia(divida.Divida, acoesdiv_MotivoCancelamento, processoDaDivida, false, false);
        });
    // Each reason becomes a line of its own, so one debt can appear several times in the log.
    for (auto motivos = ficam.cbegin(); motivos != ficam.cend(); ++motivos)
        for (const QString &motivo : motivos.value())
            Registrar(dividas.at(motivos.key()).Divida, motivo);
    for (const TRecusaLote &recusa : execucao.Recusas())
        Registrar(dividas.at(recusa.Indice).Divida, QStringLiteral("Erro ao voltar dívida ao módulo de origem"));
    return FecharLog(QStringLiteral("Dívidas não retornadas"), dividas.size());
}

bool TdmAcoesDivida::ExcluirDivida(int AIDDivida, const QString &AInscricao, const QString &AModulo)
{
    // Unlike the listed return, this one takes the debt at whatever status it has and makes none
    // of the return checks; the caller must have decided that beforehand. Failures come as
    // exceptions, and a normal end gives true.
    TTransacao unidade(AliasPadrao);
    const QDateTime momento = ServerNow();
    // Read before the update, since the change memory needs the status the debt had before it
    // became 4.
    const int status = acoesdiv_Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :DIVIDA"),
                                        {{QStringLiteral("DIVIDA"), AIDDivida}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D029 = 4, CANCELAMENTO_MANUAL = 1, D039 = :MOMENTO "
                               "where D000 = :DIVIDA"),
                {{QStringLiteral("MOMENTO"), momento}, {QStringLiteral("DIVIDA"), AIDDivida}});
    acoesdiv_ReabrirOrigem(AIDDivida, AInscricao, AModulo, status, momento);
    unidade.Confirmar();
    return true;
}

// ---- Settlement by process

void TdmAcoesDivida::ConferirQuitacao(const QList<TDividaAcao> &ADividas, const QDate &ADataLeilao)
{
    const QString titulo = QStringLiteral("Quitação por Processo");
    if (ADividas.isEmpty())
        throw ERecusa(titulo, QStringLiteral("Não há dívida selecionada!"));
    const int dias = TParametrosDividas::Ler().QuitacaoLeilao;
    // The limit applies only with a valid auction date, and a parameter of -1 turns it off.
    if (ADataLeilao.isValid() && dias != -1) {
        // With an auction on the 20th and 5 days, the limit is the 15th: settling on the 15th
        // passes, on the 16th it is refused. The date comes from the server, so a wrong
        // workstation clock has no effect.
        const QDate limite = ADataLeilao.addDays(-dias);
        if (ServerNow().date() > limite) {
            const QString formato = QStringLiteral("dd/MM/yyyy hh:mm:ss");
            throw ERecusa(titulo, QStringLiteral("A Quitação não pode ser realizada, pois a data limite era %1, %2 "
                                                 "dias antes da data do Leilão: %3.")
                                      .arg(QDateTime(limite, QTime(0, 0)).toString(formato))
                                      .arg(dias)
                                      .arg(QDateTime(ADataLeilao, QTime(0, 0)).toString(formato)));
        }
    }
    // Only the first debt of the list is checked, the same one QuitarPorProcesso settles.
    const TDividaAcao &divida = ADividas.first();
    if (divida.Status != acoesdiv_Aberta)
        throw ERecusa(titulo, QStringLiteral("Apenas dividas em aberto podem ser quitadas por processo!"));
    if (EmProtesto(divida))
        throw ERecusa(titulo, QStringLiteral("Dívidas aguardando protesto não podem ser quitadas por processo!"));
}

bool TdmAcoesDivida::QuitarPorProcesso(const QList<TDividaAcao> &ADividas, const QDate &ADataLeilao, bool AConfirmado)
{
    ExigirChaveAcaoDivida(TAcaoDivida::QuitarPorProcesso);
    const QString titulo = QStringLiteral("Quitação por Processo");
    ConferirQuitacao(ADividas, ADataLeilao);
    // Without confirmation the method ends with false and no message, but only after the checks,
    // so an unsuitable debt is reported either way.
    if (!AConfirmado)
        return false;
    const TInfoOcorrencia processo =
        PegarProcesso(true, acoesdiv_MotivoQuitacao,
                      QStringLiteral("Quitou essa divida de forma manual mediante processo.\r\r"), nullptr);
    if (!processo.Confirmado)
        throw ERecusa(titulo, QStringLiteral("Impossível prosseguir sem a confirmação do número do processo!"));

    const TDividaAcao &divida = ADividas.first();
    try {
        // The occurrence, the debt's status and the execution's update succeed together; leaving
        // the block by an exception skips Confirmar.
        TTransacao transacao(AliasPadrao);
        acoesdiv_Ocorrencia(divida.Divida, acoesdiv_MotivoQuitacao, processo, false, false);
        // Read before the debt changes. Only an execution at status 0 is brought up to date below;
        // a debt without one gives -1 and skips that part.
        const int statusExecucao = acoesdiv_StatusExecucao(divida.Execucao);
        acoesdiv_MudarStatus(divida.Divida, acoesdiv_Aberta, acoesdiv_Quitada);
        if (statusExecucao == 0) {
            // Has to follow the change of the debt, so that the execution is brought up to date
            // with the debt already settled.
            AtualizarSTProcessoExecucao(divida.Execucao, QStringLiteral("Cadastro da Divida - Quitação por Processo"),
                                        false);
            // The status is read again because the update may or may not have moved it. Only an
            // execution now at 3 gets an occurrence; with other debts still holding it back, none
            // is written.
            if (acoesdiv_StatusExecucao(divida.Execucao) == 3) {
                // A copy, so the debt's own process data stay as they were. Its type must be
                // replaced, because acoesdiv_Ocorrencia prefers a type already present to the one
                // the motive gives, and the occurrence id is cleared for the new record.
                TInfoOcorrencia execucao = processo;
                execucao.TipoOcorrencia = RetornaTPOcorrencia(acoesdiv_MotivoQuitacaoExecucao);
                execucao.IdOcorrencia = 0;
                acoesdiv_Ocorrencia(divida.Execucao, acoesdiv_MotivoQuitacaoExecucao, execucao, false, false);
            }
        }
        transacao.Confirmar();
    } catch (const EKoltErro &) {
        // The detailed cause is replaced by a general refusal; exceptions of other types pass
        // through unchanged.
        throw ERecusa(titulo, QStringLiteral("Falha na quitação da divida!"));
    }
    return true;
}

void TdmAcoesDivida::ConferirReversao(const QList<TDividaAcao> &ADividas)
{
    if (ADividas.isEmpty())
        throw ERecusa(QStringLiteral("Reversão de Quitação"), QStringLiteral("Não há dívida selecionada!"));
    const TDividaAcao &divida = ADividas.first();
    const QString titulo = QStringLiteral("Validar Dívida");
    if (divida.Status != acoesdiv_Quitada)
        throw ERecusa(titulo, QStringLiteral("Somente dívidas quitadas podem ser revertidas!"));
    // A settlement by process newer than the last reversal of one.
    const int quitacoes = acoesdiv_Inteiro(
        QStringLiteral("select count(*) from UVE_OCORRENCIAS where MOTIVO = :QUITACAO and REF_ORIGEM = :DIVIDA "
                       "and ULT_ALTERACAO > coalesce((select max(R.ULT_ALTERACAO) from UVE_OCORRENCIAS R "
                       "where R.MOTIVO = :REVERSAO and R.REF_ORIGEM = :DIVIDA_REVERSAO), :INICIO)"),
        {{QStringLiteral("QUITACAO"), acoesdiv_MotivoQuitacao},
         {QStringLiteral("DIVIDA"), divida.Divida},
         {QStringLiteral("REVERSAO"), acoesdiv_MotivoReversao},
         {QStringLiteral("DIVIDA_REVERSAO"), divida.Divida},
         {QStringLiteral("INICIO"), QDateTime(QDate(1899, 12, 1), QTime(0, 0))}});
    // Being settled is not enough, as a debt may also have been paid. A settlement on 10 March
    // reversed on 12 March counts 0 and is refused; settled again on the 15th it counts 1. With no
    // reversal at all, the start date of 1899 stands in, so any later settlement counts.
    if (quitacoes == 0)
        throw ERecusa(titulo, QStringLiteral("Somente dívidas quitadas manualmente por processo podem ser revertidas!"));
}

bool TdmAcoesDivida::ReverterQuitacaoPorProcesso(const QList<TDividaAcao> &ADividas, bool AConfirmado)
{
    ExigirChaveAcaoDivida(TAcaoDivida::ReverterQuitacao);
    const QString titulo = QStringLiteral("Reverter Quitação de Dívida");
    ConferirReversao(ADividas);
    if (!AConfirmado)
        return false;
    const TInfoOcorrencia processo =
        PegarProcesso(true, acoesdiv_MotivoReversao,
                      QStringLiteral("Reversão de quitação de dívida quitada mediante processo."), nullptr);
    if (!processo.Confirmado)
        throw ERecusa(titulo, QStringLiteral("Impossível prosseguir sem a confirmação do número do processo!"));

    const TDividaAcao &divida = ADividas.first();
    try {
        TTransacao transacao(AliasPadrao);
        // Read before the debt is reopened, to know whether the execution had been closed at
        // status 3.
        const int statusExecucao = acoesdiv_StatusExecucao(divida.Execucao);
        acoesdiv_Ocorrencia(divida.Divida, acoesdiv_MotivoReversao, processo, false, false);
        // Requires the debt to be still at status 3; if another clerk changed it meanwhile, the
        // error undoes the occurrence just written.
        acoesdiv_MudarStatus(divida.Divida, acoesdiv_Quitada, acoesdiv_Aberta);
        // Follows the reopening of the debt, so the execution is updated with the debt open again.
        // In contrast to the settlement, the status is not read a second time before the
        // occurrence is written.
        if (divida.Execucao > 0 && statusExecucao == 3) {
            AtualizarSTProcessoExecucao(divida.Execucao,
                                        QStringLiteral("Cadastro da Divida - Reversão de Quitação por Processo"), false);
            TInfoOcorrencia execucao = processo;
            execucao.TipoOcorrencia = RetornaTPOcorrencia(acoesdiv_MotivoReversaoExecucao);
            execucao.IdOcorrencia = 0;
            acoesdiv_Ocorrencia(divida.Execucao, acoesdiv_MotivoReversaoExecucao, execucao, false, false);
        }
        transacao.Confirmar();
    } catch (const EKoltErro &) {
        throw ERecusa(titulo, QStringLiteral("Falha na reversão de quitação de dívida"));
    }
    return true;
}

// ---- Paid fraction

bool TdmAcoesDivida::RecalcularFracaoPaga(const QList<TDividaAcao> &ADividas, bool ALote)
{
    ExigirChaveAcaoDivida(ALote ? TAcaoDivida::RecalcularFracaoFiltradas : TAcaoDivida::RecalcularFracao);
    IniciarLog();
    // An empty list is a refusal here, while the other logged actions just return false.
    if (ADividas.isEmpty())
        throw ERecusa(QStringLiteral("Recálculo de Fração Paga"), QStringLiteral("Não há dívida selecionada!"));
    // The recalculation and its audit line share one unit, so no fraction changes without its
    // record. The action type is -1 for a single debt and 6 in a batch.
    auto recalcular = [](int divida, int tipoAcao) {
        TTransacao unidade(AliasPadrao);
        DepositoJudicial()->RecalcularFracao({divida}, tipoAcao, true);
        AuditarNoPrograma(QStringLiteral("Recalculou fração paga da dívida %1 manualmente").arg(divida));
        unidade.Confirmar();
    };
    // A single debt runs outside the batch, so an error goes straight to the caller instead of
    // into the log.
    if (!ALote) {
        recalcular(ADividas.first().Divida, -1);
        return true;
    }
    TExecucaoLote execucao(AliasPadrao, FProgresso);
    // The progress text counts from 1 while the index starts at 0: the third of 40 debts, index 2,
    // shows 3/40.
    const TResultadoLote resultado = execucao.Executar(
        ADividas.size(), QStringLiteral("Recálculo de fração paga em lote"),
        [&](int i) { return QStringLiteral("Total de dívidas processadas: %1/%2").arg(i + 1).arg(ADividas.size()); },
        [&](int i) { recalcular(ADividas.at(i).Divida, 6); });
    for (const TRecusaLote &recusa : execucao.Recusas())
        Registrar(ADividas.at(recusa.Indice).Divida, recusa.Motivo);
    // An interruption without any refusal is raised as an abort. If some debts were refused, the
    // method goes on, so that the log with their reasons is still shown.
    if (resultado.Interrompido && execucao.Recusas().isEmpty())
        throw EAbortado(QStringLiteral("Recálculo de fração paga interrompido."));
    // Called for the log title only: its result is not used, and a batch that gets this far
    // returns true even with refusals.
    FecharLog(QStringLiteral("Dívidas sem fração recalculada"), ADividas.size());
    Avisar(QStringLiteral("Recálculo de Fração Paga em Lote"), QStringLiteral("Processo concluído"));
    return true;
}
