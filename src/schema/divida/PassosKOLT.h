#pragma once

#include "BancoSQL.h"
#include "PassosAlteracao.h"

#include <QString>
#include <QVariantMap>

class TConsulta;

// What the steps of this program's module (KOLT) share: the statements they
// run on AliasPadrao and their guarded creations. A creation whose object
// exists is left alone and noted (RegistrarAlteracaoIgnorada), so that a
// step run again after its work was committed goes through, and a test can
// tell a repeat from a base that holds what a step creates.

// True when the main connection talks to PostgreSQL.
bool PostgresKOLT();

// Runs a statement with the dialect macros and the named values bound, in
// the transaction the caller holds (or on its own).
void ComandoKOLT(const QString &sql, const QVariantMap &valores = {});
// The first column of the first row of a query; null without a row.
QVariant ValorKOLT(const QString &sql, const QVariantMap &valores = {});

// Each DDL statement below runs and commits in a unit of its own: Firebird
// wants a new object committed before the next statement uses it.

// Runs one DDL text as it stands (the form for the server: postgres empty
// means the same text on both).
void DefinicaoKOLT(const QString &firebird, const QString &postgres = QString());
// Creates the table with that statement when it does not exist. True when
// it created it.
bool CriarTabelaKOLT(const QString &tabela, const QString &sql);
// Creates a plain index when no index of that name exists.
bool CriarIndiceKOLT(const QString &indice, const QString &tabela, const QString &campos);
void CriarGeneratorKOLT(const QString &generator);
// Adds the column when the table has none of that name.
void CriarCampoKOLT(const QString &tabela, const QString &campo, const QString &tipo);
// A key, unique or primary constraint added when none of that name exists.
void CriarConstraintKOLT(const QString &tabela, const QString &nome, const QString &tipo,
                         const QString &definicao);
// The before-insert trigger that fills the column from the generator.
void CriarTriggerChaveKOLT(const QString &trigger, const QString &tabela, const QString &campo,
                           const QString &generator);
// A foreign key, in a unit of its own.
void CriarForeignKeyKOLT(const QString &tabela, const QString &campos, const QString &nome,
                         const QString &tabelaReferida, const QString &camposReferidos,
                         const QString &acao = QString());

// Column types as each server names them.
QString TipoTextoKOLT();     // text blob / text
QString TipoBinarioKOLT();   // binary blob / bytea

// The routines the steps share.
// A parameter of the module joins a group of the parameters window.
void Tags(const QString &parametro, const QString &tag);
// A filing setting: its description rewritten, or a new row.
void GravarConfig(int id, const QString &descricao);

// The occurrence types' sequence restarted after the largest type, and
// an occurrence type of the module added unless one of that code and
// subject exists (9.108, 9.119).
void ReiniciarTiposOcorrencia();
void TipoOcorrenciaKOLT(int codigo, const QString &descricao, int assunto);

// The step chains, by tens of versions, each in its own file.
void PassosKOLT100(TCadeiaAlteracoes &cadeia);
void PassosKOLT110(TCadeiaAlteracoes &cadeia);
void PassosKOLT120(TCadeiaAlteracoes &cadeia);
void PassosKOLT130(TCadeiaAlteracoes &cadeia);
void PassosKOLT140(TCadeiaAlteracoes &cadeia);
void PassosKOLT150(TCadeiaAlteracoes &cadeia);
void PassosKOLT160(TCadeiaAlteracoes &cadeia);
void PassosKOLT170(TCadeiaAlteracoes &cadeia);

// Step 9.107's work on the execution events (EventosExecucao.cpp).
void AdicionarTipoEvento(int id, const QString &evento, const QString &campoOrigem,
                         const QString &descricaoOrigem, const QString &tabelaOrigem);
void CriarEventosExecucao();
void PreencherEventosExecucao();
// Step 9.120's protest tables and codes (Protesto.cpp).
// One code of a protest list through the prepared update-or-insert
// statement (ID and DS).
void InserirDadosAcessorios(TConsulta &consulta, const QVariant &codigo, const QString &descricao);
void CriarTabelasProtesto();
// Step 9.176's tables of the bank's judicial-deposit statement (DJO184.cpp).
void CriarTabelasDJO184();
// Step 9.115's tables of the bank's judicial-deposit files of layouts 190,
// 191 and 192, with their generators (Passos110.cpp).
void CriarTabelasDJO();
