#pragma once

#include "BancoSQL.h"
#include "ExecucaoLote.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The petition events of electronic execution processes: facts that call
// for an intermediate petition (a payoff, a debt paid, cancelled or
// amended, an agreement, a seizure, or a type of the municipality's own).
// Events wait (ST_EVENTO 1) until the petition that answers them is sent
// (0) or a clerk disregards them (2); status changes and petition links
// touch pending events only.
//
// Types 1 to 12 are the system's (made by the upgrade); 100 and above are
// the users' own, whose events refer to the execution process itself.
class TdmEventosPeticionamento
{
public:
    static constexpr int PrimeiroTipoUsuario = 100;
    static constexpr int Pendente = 1;

    // What the windows ask before these operations.
    static inline const QString TituloSelecao = QStringLiteral("Selecione o tipo de evento");
    static inline const QString TituloNovo = QStringLiteral("Novo Evento");
    static inline const QString RotuloNovo = QStringLiteral("Informe o nome do evento");
    static inline const QString TituloEditar = QStringLiteral("Editar Evento");
    static inline const QString RotuloEditar = QStringLiteral("Informe o novo nome do evento");

    explicit TdmEventosPeticionamento(const QString &conexao = AliasPadrao);

    // The users' types, active and inactive: ID_EVENTO_TIPO ("ID Tipo") and
    // DS_EVENTO ("Tipo"), for the row selection keyed on ID_EVENTO_TIPO.
    static QString SQLTiposUsuario();

    // One pending event of the type for the process, dated now; true.
    bool SalvarEvento(int idExecucao, int tipo);
    // One pending event of the type for each listed process that is
    // electronic and not still being filed (status 2), in chunks; each
    // process refused alone; returns the refusals, which the caller's
    // window shows.
    QList<TRecusaLote> AdicionarEventos(const QList<int> &processos, int tipo);

    // The new status of the listed events that are still pending; false
    // when the statement failed (nothing changed then).
    bool StatusEvento(const QList<int> &eventos, int status);
    // The petition that answers the listed events that are still pending;
    // false when the statement failed (nothing changed then).
    bool VincularPeticionamento(const QList<int> &eventos, int peticao, const QDateTime &data);

    // A user type with the name the window asked (its first 100
    // characters), active; false for a blank name. The audit line carries
    // the name as typed. novoId, when given, receives the id.
    bool NovoTipoEvento(const QString &nome, int *novoId = nullptr);
    // The type's new name, its status kept; false when the current name is
    // blank (no row chosen) or the new one is.
    bool EditarTipoEvento(int id, const QString &nomeAtual, bool ativo, const QString &novoNome);
    // The type inactivated when it is active now, reactivated otherwise.
    bool AtivarInativarTipoEvento(int id, const QString &nome, bool ativo);

    // Inserts a user type inside the unit open on the connection, its id
    // the greater of 100 and the column's next number, drawn under the
    // column's lock; returns the id.
    static int InserirTipoUsuario(const QString &conexao, const QString &nome);

    // Starts the generation of the fixed events (GeracaoEventos.h) on a
    // worker thread of its own and returns at once.
    static void GerarEventos();

private:
    void GravarTipo(int id, const QString &nome, bool ativo);

    QString FConexao;
};
