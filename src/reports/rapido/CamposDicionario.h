#pragma once

#include <QList>
#include <QString>

class TConjuntoDados;
class TDialeto;

// What the user reports read of the data dictionary: one row per field a
// clerk may choose, with the rule that turns it into a select item.

// A field of a register as its dictionary row describes it, with the
// clerk's choice.
struct TCampoDicionario
{
    QString Nome;             // NOME_CAMPO, or the execution column
    QString Descricao;        // DESCRICAO_CAMPO: the column's caption
    QString TipoCampo;        // TIPO: the field kind letter
    int Tamanho = 0;
    int Decimais = 0;
    int TipoDado = 0;         // TIPO_DADO; its low four bits give the kind of value
    QString Validacao;
    QString Parametros;       // TE_PARAMETROS, ";"-separated
    QString TabelaExterna;    // another table, or "SQL" for an expression
    QString CampoChave;
    QString CampoRelacao;
    int AssociaTabela = 0;    // number of a descriptive table
    QString Mascara;
    bool PossuiVal = false;        // a plain value (TIPO_DADO 0 or 16)
    bool DadosRelativos = false;   // show the associated description
    int Tipo = 0;             // 0 a dictionary field, 2 an execution field
    bool Selecionar = false;
    int Posicao = -1;

    int Especie() const { return TipoDado & 15; }
};

// The dictionary fields of a table that the dictionary offers (APRESENTACAO
// not null), in ascending order of name, none chosen; a field with a
// description elsewhere has its "Dados Associados" on. The table's name is
// compared in any case: the dictionary keeps the debt register as
// "KOLT_LDivida", the windows name it in capitals.
QList<TCampoDicionario> CamposDoDicionario(const QString &conexao, const QString &tabela);

// A complementary table of a register (UVE_DICIONARIO_CADASTROS) with its
// dictionary fields. Its current rows point to the register's row through
// REF_ORIGEM.
struct TInfoSubDicionario
{
    int Referencial = 0;
    QString Tabela;           // "DIC_" + the registered name
    QString Descricao;
    QString Alias;            // "DIC" + Referencial
    QString CampoLigacao;     // the register's column REF_ORIGEM holds
    QString LeftJoin;
    QList<TCampoDicionario> Campos;

    // Sets the link column and makes the join of the table's current rows.
    void SetCampoLigacao(const QString &campo);
};

// The complementary tables of a register, by number, with their fields.
QList<TInfoSubDicionario> SubDicionarios(const QString &conexao, const QString &tabelaPai);

// A dictionary name that goes into a statement: the name as NomeSQL takes
// it (letters, digits, "_"), else ENomeSQLInvalido naming the field.
QString NomeDoDicionario(const QString &nome, const QString &campo);

// The competence as an SQL literal, for the ":Competencia" of a dictionary
// condition.
QString CompetenciaLiteral(const QString &competencia);

// Opens a built report statement in the data set: the statement must be a
// plain query (TExecutorSQL::ConferirConsulta); one the server cannot
// prepare is refused with ERecusa ("Seleção de Campos", "Erro na seleção dos
// campos.") and leaves the data set closed; one that reads a table not
// granted to the user (ConferirTabelasLiberadas) with ESQLNaoPermitido
// naming the table. The rows are read in a read-only transaction; with
// linhasPorPagina above 0 they come on demand.
void AbrirRelatorio(TConjuntoDados &dados, const QString &conexao, const QString &sql, int linhasPorPagina);

// The quick report's result as its grid shows, prints and exports it: a
// text holds at most TamanhoTextoRapido characters, a fractional number
// shows ",0.00". Applied after each opening (the fields come from the
// result).
inline constexpr int TamanhoTextoRapido = 250;
void FormatarResultadoRapido(TConjuntoDados &dados);
