#pragma once

#include "Excecoes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TConjuntoDados;

// Macros ("Macro Substituição"): named, stored bulk updates of one field of
// a register table of the running module. A macro writes its content (a
// constant, or the value of another column of the same record) into the
// destination column of every record its stored condition and the clerk's
// filter select, leaving a change-memory trace for each record it changes.
// The macros live in UVE_MACROS; UVE_MACROS_USUARIOS, when the database has
// it, lists the users a macro is restricted to. No widgets here: TF_Macro
// drives these functions.

// A refused macro: a save check, a statement that does not prepare, a run
// that may not start. Titulo is the caption of the clerk's message.
class EMacroInvalida : public EKoltErro
{
public:
    EMacroInvalida(QString titulo, QString mensagem)
        : EKoltErro(std::move(mensagem)), FTitulo(std::move(titulo))
    {
    }
    const QString &Titulo() const { return FTitulo; }

private:
    QString FTitulo;
};

// The access keys of the macros.
inline const QString ChaveGerenciarMacro = QStringLiteral("KOLT_GERE_MACRO");
inline const QString ChavePesquisarMacro = QStringLiteral("KOLT_PESQ_MACRO");

// One row of UVE_MACROS.
struct TMacro
{
    QString Modulo;
    QString Tabela;
    QString Nome;
    QString CampoDestino;
    QString Conteudo;   // a constant, or the name of a column of the table
    QString Where;      // condition over the table's alias "a", may hold ":name" parameters
};

// A table a macro may update, with its key column and the columns outside
// the "U" range it may write (none listed: entry "('')").
struct TTabelaMacro
{
    QString Nome;
    QString CampoChave;
    QStringList CamposFixos;
    // A complementary table of the module's main register ("DIC_" + name):
    // versioned, so a change is a new current row and the old one is
    // superseded (ATIVO 2).
    bool Complementar = false;
};

// A column a macro may write: a dictionary row of the table.
struct TCampoDestino
{
    QString Nome;
    QString Descricao;
    QString Tipo;       // the dictionary's type letter: C, N, D, S...
    int Tamanho = 0;
    int Decimais = 0;
};

// The tables a macro of a module may update: the module's own tables, then
// the complementary tables of its main register (UVE_DICIONARIO_CADASTROS).
class TTabelasMacro
{
public:
    // Reads the lists for a module; a module without tables of its own gets
    // an empty list.
    static TTabelasMacro DoModulo(const QString &modulo);

    const QList<TTabelaMacro> &Tabelas() const { return FTabelas; }
    QStringList Nomes() const;
    // The table of that name (letter case ignored); nullptr when the list
    // has none.
    const TTabelaMacro *Tabela(const QString &nome) const;

    // The columns offered as destination of a table, by name: the plain,
    // descriptive and external fields named "U000" to "U999" and the
    // table's fixed columns. A list made of a single table without fixed
    // columns offers every such field of it, whatever its name.
    QList<TCampoDestino> CamposDestino(const QString &tabela) const;

private:
    QList<TTabelaMacro> FTabelas;
};

// ---- The stored macros

// The macros of a module, by destination column. A user who does not
// manage macros sees, once the users table exists, the open macros (no
// user rows) and those that list him.
QList<TMacro> LerMacros(const QString &modulo, int usuario, bool gerencia, bool comUsuarios);
// One macro by module and name; a macro with an empty Nome when there is
// none.
TMacro LerMacro(const QString &modulo, const QString &nome);

// The save checks, in the order the clerk meets them. campo is the column
// chosen in the grid (nullptr: none). May change the content: a text
// holding a "," into a C column is quoted; a content refused for holding a
// quote is cleared. Throws EMacroInvalida.
void ConferirMacro(TMacro &macro, const TCampoDestino *campo);
// Prepares, without running, the macro's update and its read of the
// destination column, so that a condition or a column the server refuses
// is caught before the macro is stored. Throws EMacroInvalida.
void ConferirSentencasMacro(const TMacro &macro, const TTabelaMacro &tabela);
// Stores a macro (a new one, or the one known by nomeAnterior) and writes
// the audit line "Formulário: <legenda> || Incluiu/Alterou a Macro '...'".
// A renamed macro keeps its users.
void SalvarMacro(const TMacro &macro, bool nova, const QString &nomeAnterior, const QString &legenda);
// Deletes a macro with its user rows and writes the audit line.
void ExcluirMacro(const TMacro &macro, const QString &legenda);

// ---- Users of a macro

struct TUsuarioMacro
{
    int Codigo = 0;
    QString Nome;
};
bool TabelaUsuariosMacro();
QList<TUsuarioMacro> UsuariosDaMacro(const TMacro &macro);
// The users of the module not yet listed for the macro, in a new data set
// with the columns ID and NOME (for the row picker).
std::unique_ptr<TConjuntoDados> UsuariosDisponiveisMacro(const TMacro &macro);
void AdicionarUsuarioMacro(const TMacro &macro, int usuario);
void RemoverUsuarioMacro(const TMacro &macro, int usuario);

// Whether the logged-in user may run the macro: he manages macros, or the
// macro lists him. An open macro (no user rows) is run only by managers, so
// that a query right never becomes a bulk update.
bool PodeExecutarMacro(const TMacro &macro);

// ---- Choosing the records

// The condition a macro's records meet, over the alias "a": the stored
// condition and the clerk's filter, and for a complementary table only the
// current rows. "(0=0)" when nothing restricts them.
QString CondicaoMacro(const TMacro &macro, const TTabelaMacro &tabela, const QString &filtro = QString());
// The ":name" parameters of a condition, each once, in order. Their values
// are bound when the condition runs: a typed value is data, never SQL.
QStringList ParametrosMacro(const QString &condicao);
// The keys of the records the condition selects, by key, with the values
// bound by parameter name. A condition the server refuses throws
// EMacroInvalida "Erro ao executar Sentença!..." (title "Parametro Inválido").
QVariantList RegistrosDaMacro(const TTabelaMacro &tabela, const QString &condicao,
                              const QHash<QString, QVariant> &parametros);

// ---- The run

// Runs a macro over the records of the given keys.
//
// An ordinary table is changed in one transaction with its change-memory
// rows ("<table>_M", created first when missing): a failure leaves every
// record as it was. A complementary table is changed record by record,
// each in its own transaction: a new current row with the new value and
// the old row superseded (ATIVO 2, the user and the server's time); a
// record that fails is undone alone, its key is noted for the window to
// tell the clerk (Recusas) and the run goes on.
//
// A record whose column already holds the new value is left alone. Numbers
// are read in the Brazilian form (1.234,56) and dates as dd/mm/yyyy,
// whatever the workstation's language.
class TProcessoMacro
{
public:
    // tipo is the destination's dictionary type letter; legenda names the
    // window in the audit line.
    TProcessoMacro(TMacro macro, TTabelaMacro tabela, QString tipo, QString legenda);

    // Throws EMacroInvalida when the user may not run it or a statement
    // does not prepare, EErroConversao for a content that is no number or
    // date of its column, EBancoDados for a failure of an ordinary table.
    void Executar(const QVariantList &chaves);

    // Records changed by the last run.
    int Alterados() const { return FAlterados; }
    // What the window tells the clerk (under "Atenção") of each record of
    // a complementary table the last run could not change, in order.
    const QStringList &Recusas() const { return FRecusas; }
    // The macro as it ran: the content without its quotes, for a text or a
    // date column. The window stores it back.
    const TMacro &Macro() const { return FMacro; }

private:
    enum class TTipoColuna { Texto, Numero, DataHora };

    void Preparar();
    QVariant NovoValor(const QVariant &fonte) const;
    bool Gravar(const QVariant &antigo, const QVariant &novo) const;
    void ExecutarComum(const QVariantList &chaves);
    void ExecutarComplementar(const QVariantList &chaves);
    void NovaVersao(const QVariant &chave, const QVariant &novo, const QStringList &colunasU);

    TMacro FMacro;
    TTabelaMacro FTabela;
    QString FTipo;
    QString FLegenda;
    TTipoColuna FTipoColuna = TTipoColuna::Texto;
    QString FFonte;   // the column the content names; empty for a constant
    int FAlterados = 0;
    QStringList FRecusas;
};

// The content as a run uses it for a text, date or choice column: without
// its single and double quotes, unless it is wrapped as the suite writes a
// quoted text (a single quote first and a double quote last but one).
QString ConteudoSemAspas(const QString &conteudo);
