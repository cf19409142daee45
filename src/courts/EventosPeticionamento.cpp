/*
 * Adds pending petition events to processes, changes their status, links them to a petition,
 * maintains the users' own event types and starts the generation of the fixed events in the
 * background. Status and link changes go through AtualizarEventos and match pending events only,
 * so the link must be made before StatusEvento closes an event: afterwards it finds no row and
 * still answers true. Inserting and editing a type share one update-or-insert statement. The
 * methods that edit types open their own unit, while SalvarEvento opens none and
 * InserirTipoUsuario relies on its caller's.
 */
#include "EventosPeticionamento.h"

#include "Auditoria.h"
#include "Banco.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GeracaoEventos.h"
#include "ThreadQuery.h"

#include <QDebug>
#include <QtGlobal>

namespace {
namespace eventos_peticionamento {

constexpr int TamanhoNome = 100;
constexpr int ProcessoEmAjuizamento = 2;
// The batch of AdicionarEventos is confirmed after this many processes, so an interruption loses
// at most the chunk in progress.
constexpr int ProcessosPorConfirmacao = 500;

// The events of the list (bound one by one) that are still pending.
const QString SQLVincularEvento = QStringLiteral(
    "update KOLT_EVENTOS set ID_PETICIONAMENTO = :ID_PETICIONAMENTO, DT_PETICIONAMENTO = :DT_PETICIONAMENTO "
    "where ST_EVENTO = 1 and %1");
// The new status and the condition meet on the same column: an event already sent or disregarded
// no longer matches, so this statement cannot make it pending again.
const QString SQLStatusEvento = QStringLiteral("update KOLT_EVENTOS set ST_EVENTO = :ST_EVENTO where ST_EVENTO = 1 and %1");
// Matching on the id makes this one statement serve new and existing types. It writes the name and
// the status together, so whoever changes one must supply the present value of the other.
const QString SQLTipoEvento = QStringLiteral(
    "$$update_or_insert(into KOLT_EVENTOS_TIPOS (ID_EVENTO_TIPO, DS_EVENTO, DS_CAMPO_ORIGEM, DS_TABELA_ORIGEM, "
    "DS_ORIGEM, ST_EVENTO_TIPO) values (:ID_TIPO, :DS_TIPO, 'ID_EXECUCAO', 'KOLT_EXECUCAO', 'Referencial da Execução', "
    ":ST_TIPO) matching (ID_EVENTO_TIPO))$$");
const QString SQLAdicionarEvento = QStringLiteral(
    "insert into KOLT_EVENTOS (TP_EVENTO, ID_ORIGEM, ID_EXECUCAO, DT_EVENTO, ST_EVENTO) "
    "values (:TP_EVENTO, :ID_ORIGEM, :ID_EXECUCAO, current_timestamp, 1)");
const QString SQLProcessoEletronico =
    QStringLiteral("select ELETRONICO, STATUS from KOLT_EXECUCAO where ID_EXECUCAO = :ID_EXECUCAO");

// The statement's update of the listed events, in a unit of its own; false
// when it failed (the unit is undone).
bool AtualizarEventos(const QString &conexao, const QString &sql, const QList<int> &eventos, TValoresSQL valores)
{
    QVariantList ids;
    for (int id : eventos)
        ids << id;
    try {
        // Without Confirmar the unit is undone when transacao goes out of scope, which is what the
        // false below relies on.
        TTransacao transacao(conexao);
        ExecutarSQL(conexao, sql.arg(CondicaoEmLista(QStringLiteral("ID_EVENTO"), ids, QStringLiteral("ID_EVENTO"), valores)),
                    valores);
        transacao.Confirmar();
        return true;
    } catch (const EKoltErro &) {
        // Only the program's own errors become false; another exception goes on to the caller.
        // True does not mean that rows changed, as a list with no pending event also succeeds.
        return false;
    }
}

void GerarEventosFixos(const QString &conexao)
{
    // The stop request of the worker thread is handed on as a function, which the generation asks
    // before each process.
    TGeracaoEventos geracao(conexao, &TThreadQuery::ParadaSolicitada);
    const TResultadoLote resultado = geracao.Executar();
    // There is no window on this thread to show refusals, so their number and the first reason go
    // to the log.
    if (resultado.Recusados > 0)
        qWarning().noquote() << QStringLiteral("Geração de eventos de peticionamento: %1 processo(s) recusado(s); "
                                               "o primeiro, %2: %3")
                                    .arg(resultado.Recusados)
                                    .arg(geracao.Recusas().first().Item, geracao.Recusas().first().Motivo);
}

} // namespace eventos_peticionamento
} // namespace

TdmEventosPeticionamento::TdmEventosPeticionamento(const QString &conexao)
    : FConexao(conexao)
{
}

QString TdmEventosPeticionamento::SQLTiposUsuario()
{
    // The lower limit keeps the system's types, 1 to 12, out of the selection.
    return QStringLiteral("select ID_EVENTO_TIPO, DS_EVENTO from KOLT_EVENTOS_TIPOS where ID_EVENTO_TIPO >= %1 "
                          "order by ID_EVENTO_TIPO")
        .arg(PrimeiroTipoUsuario);
}

bool TdmEventosPeticionamento::SalvarEvento(int idExecucao, int tipo)
{
    // The origin is the process itself, as the users' types refer to it. No search for an equal
    // event is made, so a second call adds a second one. A failed statement leaves as an
    // exception, never as false.
    ExecutarSQL(FConexao, eventos_peticionamento::SQLAdicionarEvento,
                {{QStringLiteral("TP_EVENTO"), tipo},
                 {QStringLiteral("ID_ORIGEM"), idExecucao},
                 {QStringLiteral("ID_EXECUCAO"), idExecucao}});
    return true;
}

QList<TRecusaLote> TdmEventosPeticionamento::AdicionarEventos(const QList<int> &processos, int tipo)
{
    TExecucaoLote lote(FConexao, nullptr);
    lote.ConfirmarACada(eventos_peticionamento::ProcessosPorConfirmacao);
    lote.Executar(
        static_cast<int>(processos.size()), QStringLiteral("Adicionando eventos"),
        [&](int i) { return QStringLiteral("Processo %1").arg(processos.at(i)); },
        [&](int i) {
            TConsulta consulta(FConexao);
            consulta.Preparar(eventos_peticionamento::SQLProcessoEletronico);
            consulta.Vincular(QStringLiteral("ID_EXECUCAO"), processos.at(i));
            consulta.Executar();
            // A process that is missing, not electronic or still being filed is passed over
            // without becoming a refusal. Nulls read as 0: a null ELETRONICO excludes the process,
            // whereas a null STATUS lets it through.
            if (!consulta.Proximo() || InteiroOuZero(consulta.Valor(0)) != 1
                || InteiroOuZero(consulta.Valor(1)) == eventos_peticionamento::ProcessoEmAjuizamento)
                return;
            SalvarEvento(processos.at(i), tipo);
        });
    return lote.Recusas();
}

bool TdmEventosPeticionamento::StatusEvento(const QList<int> &eventos, int status)
{
    return eventos_peticionamento::AtualizarEventos(FConexao, eventos_peticionamento::SQLStatusEvento, eventos,
                                                    {{QStringLiteral("ST_EVENTO"), status}});
}

bool TdmEventosPeticionamento::VincularPeticionamento(const QList<int> &eventos, int peticao, const QDateTime &data)
{
    return eventos_peticionamento::AtualizarEventos(
        FConexao, eventos_peticionamento::SQLVincularEvento, eventos,
        {{QStringLiteral("ID_PETICIONAMENTO"), peticao}, {QStringLiteral("DT_PETICIONAMENTO"), data}});
}

int TdmEventosPeticionamento::InserirTipoUsuario(const QString &conexao, const QString &nome)
{
    // While only the system's types exist the next number is 13 and the id becomes 100; with 100
    // taken, the next number is 101 and is used as it is. The caller's unit must be open, since
    // the number is drawn under a lock.
    const int id = qMax(PrimeiroTipoUsuario, ProximoNumeroTravado(conexao, QStringLiteral("KOLT_EVENTOS_TIPOS"),
                                                                  QStringLiteral("ID_EVENTO_TIPO"), false, QString()));
    ExecutarSQL(conexao, eventos_peticionamento::SQLTipoEvento,
                {{QStringLiteral("ID_TIPO"), id},
                 {QStringLiteral("DS_TIPO"), nome.left(eventos_peticionamento::TamanhoNome)},
                 {QStringLiteral("ST_TIPO"), 1}});
    return id;
}

bool TdmEventosPeticionamento::NovoTipoEvento(const QString &nome, int *novoId)
{
    if (nome.trimmed().isEmpty())
        return false;
    TTransacao transacao(FConexao);
    const int id = InserirTipoUsuario(FConexao, nome);
    AuditarNoPrograma(QStringLiteral("Incluiu evento de peticionamento de usuário [%1] - [%2]").arg(id).arg(nome));
    transacao.Confirmar();
    // Written only after the unit is confirmed, so the caller's variable stays untouched when the
    // name is blank or a step fails.
    if (novoId != nullptr)
        *novoId = id;
    return true;
}

bool TdmEventosPeticionamento::EditarTipoEvento(int id, const QString &nomeAtual, bool ativo, const QString &novoNome)
{
    if (nomeAtual.trimmed().isEmpty() || novoNome.trimmed().isEmpty())
        return false;
    TTransacao transacao(FConexao);
    // ativo must be the status the type has now, because the statement writes that column too.
    GravarTipo(id, novoNome, ativo);
    AuditarNoPrograma(QStringLiteral("Editou evento de peticionamento de usuário [%1] - [%2]").arg(id).arg(novoNome));
    transacao.Confirmar();
    return true;
}

bool TdmEventosPeticionamento::AtivarInativarTipoEvento(int id, const QString &nome, bool ativo)
{
    TTransacao transacao(FConexao);
    // ativo is the present status, so its opposite is stored: with true, ST_EVENTO_TIPO becomes 0
    // and the audit line begins with "Inativou"; with false, it becomes 1 and begins with
    // "Reativou". nome is rewritten as well and must be the current one.
    GravarTipo(id, nome, !ativo);
    AuditarNoPrograma(QStringLiteral("%1ativou evento de peticionamento de usuário [%2] - [%3]")
                          .arg(ativo ? QStringLiteral("In") : QStringLiteral("Re"))
                          .arg(id)
                          .arg(nome));
    transacao.Confirmar();
    return true;
}

void TdmEventosPeticionamento::GravarTipo(int id, const QString &nome, bool ativo)
{
    // Opens no unit of its own, so that the caller can confirm the type and its audit line
    // together. An id without a row would be inserted rather than refused.
    ExecutarSQL(FConexao, eventos_peticionamento::SQLTipoEvento,
                {{QStringLiteral("ID_TIPO"), id},
                 {QStringLiteral("DS_TIPO"), nome.left(eventos_peticionamento::TamanhoNome)},
                 {QStringLiteral("ST_TIPO"), ativo ? 1 : 0}});
}

void TdmEventosPeticionamento::GerarEventos()
{
    TThreadQuery::Iniciar(&eventos_peticionamento::GerarEventosFixos);
}
