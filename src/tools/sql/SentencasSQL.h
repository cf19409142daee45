#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include "Excecoes.h"
#include "UsuariosPermitidos.h"

class TConjuntoDados;
class QSqlField;

// Stored SQL statements: SELECT texts kept in UVE_SENTENCAS_SQL with a
// description, the module they are offered in, the users who see them and
// the column that identifies a row, and one settings row per result column
// in UVE_SQL_CAMPOS (caption, owner, preview indent, chart role, mask). The
// register window (TF_SQL) keeps them; the query monitor lists and runs them.
//
// Anyone with the explorer key may write a new statement; only its author
// (AUTOR, the user who wrote it first) or a suite supervisor may change it
// afterwards: its text, its allowed users or its column settings. A
// statement kept before authors were recorded has none: only a supervisor
// changes it. Whoever opens a statement, it runs read-only
// (ExecucaoSentenca.h).
//
// A statement's markers ":COMPETENCIA", ":ANTERIOR", ":SUPLEMENTAR" and, in
// the monitor, ":USUARIO" are bound as values (any letter case), never
// pasted into the text.

struct TSentencaSQL
{
    int Referencial = 0;
    QString Modulo;
    QString Descricao;
    QString Aplicacao;
    QString Relatorio;     // the SQL text
    int Usuario = 0;       // the one user who sees it; 0: general use
    QString CampoChave;
    QString XmlUsuarios;   // further users who see it (PacoteUsuarios)
    int Autor = 0;         // the user who wrote it; 0: not recorded
};

// A change to a stored statement by a user who is neither its author nor a
// suite supervisor. Nothing is written.
class EAlteracaoSentencaNegada : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// Whether the session's user may change the statement: its author or a
// suite supervisor (Info.SysAdmin).
bool PodeAlterarSentenca(const TSentencaSQL &sentenca);

class TConsulta;

// The statement of the current row of a query over UVE_SENTENCAS_SQL (its
// author when the query reads AUTOR).
TSentencaSQL SentencaDaConsulta(const TConsulta &c);

// The settings of one result column.
struct TConfigCampo
{
    int ReferencialSentenca = 0;
    QString Campo;
    QString Caption;
    int Preview = 0;       // > 0: the preview line under each row, indented so many pixels
    int CodUsuario = 0;    // not 0: only this user sees the column
    QString Grafico;       // "X" labels, "Y" values, blank: not in the chart
    QString Mascara;
};

// The kind of a result column, as the settings and the export see it.
enum class TClasseColuna { Texto, Memo, Inteiro, Flutuante, Decimal, Data, DataHora, Logico, Binario, Outro };

struct TColunaResultado
{
    QString Nome;
    TClasseColuna Classe = TClasseColuna::Outro;
};

TClasseColuna ClasseDaColuna(const QSqlField &campo);
// Small-integer, integer or float: may be a chart's values.
bool ColunaNumericaGrafico(TClasseColuna classe);

// ---- Allowed users (XML_USUARIOS): the packet of the layouts'
// (UsuariosPermitidos.h), read and written the same way.

// ---- Markers and running

// Gives the markers of the statement their values from Info: the
// competences as texts, the supplementary number, and with comUsuario the
// user's code. Markers the text does not hold are left alone.
void VincularMarcadores(TConjuntoDados &consulta, bool comUsuario);
// The placeholders of the data set's SQL that have no value yet.
QStringList ParametrosSemValor(const TConjuntoDados &consulta);

// Runs the text with its markers bound and the other parameters empty and
// gives its result columns, in result order. Throws EBancoDados (or
// EKoltErro) when it does not run.
QList<TColunaResultado> ColunasDaSentenca(const QString &conexao, const QString &sql);

// ---- The register

// Adds XML_USUARIOS and AUTOR to an older UVE_SENTENCAS_SQL that lacks
// them, each in a transaction of its own; nothing when the table is missing
// or has them.
void AtualizarEsquemaSentencas(const QString &conexao);

// Every statement, ordered by module and description.
QList<TSentencaSQL> LerSentencas(const QString &conexao);
TSentencaSQL LerSentenca(const QString &conexao, int referencial);
// Inserts (Referencial 0: takes the highest number + 1 and writes it back,
// with the session's user as its author) or updates the statement (its
// author stays). The functions below that change a statement or its
// settings throw EAlteracaoSentencaNegada when the session's user may not
// change it (by the author stored in the database), and EKoltErro when the
// statement is gone.
void GravarSentenca(const QString &conexao, TSentencaSQL &sentenca);
// Writes only XML_USUARIOS of the statement.
void GravarUsuariosSentenca(const QString &conexao, int referencial, const QString &pacote);

// The settings rows of a statement, in the database's order.
QList<TConfigCampo> LerConfigCampos(const QString &conexao, int referencial);
// Brings the settings in step with the statement's result: a row for each
// new column (caption = its name, mask ",0.00" for plain float columns),
// and no row for a column the result no longer has (compared without regard
// to case). All or nothing; errors reach the caller.
void SincronizarConfigCampos(const QString &conexao, int referencial, const QString &sql);
// Updates a settings row. A "Y" column must be numeric (ColunaNumericaGrafico):
// otherwise "Campo não pode ser definido como eixo Y" is shown and EAbortado
// thrown, nothing written.
void GravarConfigCampo(const QString &conexao, const TConfigCampo &campo, const QString &sql);
void ExcluirConfigCampo(const QString &conexao, int referencial, const QString &campo);

// The user choices: the users of UVE_USUARIOS and the pseudo-user 0
// "Uso  Geral" (ordered by name).
QList<TUsuarioPermitido> UsuariosParaEscolha(const QString &conexao);
// The modules (code and name) ordered by name.
QList<QPair<QString, QString>> ModulosParaEscolha(const QString &conexao);
