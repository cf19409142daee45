#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class IControleProgresso;
class TConjuntoDados;

// Simple field-list exports: a fixed-width text line per row of a data
// source, the concatenation of a stored list of fields, each an expression
// of the formula language with its width, alignment and kind. The program
// reads the layouts (UVE_REMESSA_SIMPLES, UVE_REMESSA_SIMPLES_ITENS) and
// never writes them.

// The kind of a field: its conversion and its fill.
enum TTipoCampoSimples { tcsTexto = 0, tcsNumero = 1, tcsData = 2, tcsValor = 3 };

// One field's text of exactly tamanho characters (formataValor). The value
// is trimmed of blanks and control characters; kind 0 is upper-cased,
// kind 2 read as a date ("dd/mm/yyyy", with or without a time) and written
// "ddmmyyyy", kind 3 read as a Brazilian amount ("2.345,67"), rounded to
// cents and written in cents; odd kinds lose every "," and "."; the text is
// cut to tamanho and filled ("0" for kind 1, blanks otherwise) at the
// right when alinhamento is 1, at the left otherwise. Throws EKoltErro for
// a kind-2 value that is no date and a kind-3 value that is no number.
QString formataValor(const QString &valor, int tipoCampo, int alinhamento, int tamanho);

struct TLayoutRemessaSimples
{
    int Id = 0;
    QString Nome;
    QString Modulo;
    int FonteDados = 0;            // 0: TabelaDicionario; otherwise SQLDados
    QString SQLDados;
    QString TabelaDicionario;
};

struct TCampoRemessaSimples
{
    int Posicao = 0;
    QString Descricao;
    int Tamanho = 0;
    QString Expressao;
    int Alinhamento = 0;           // 1: value at the left
    int TipoCampo = tcsTexto;
};

// How a generation ended.
struct TResultadoRemessaSimples
{
    int Linhas = 0;                // lines written
    QString Erro;                  // the failure that stopped it at its row; empty: complete
    bool Concluida() const { return Erro.isEmpty(); }
};

class TRemessaSimples
{
public:
    // The layouts of the module, by name.
    static QList<TLayoutRemessaSimples> Layouts(const QString &modulo);
    static TLayoutRemessaSimples Layout(int id);
    // The fields by position.
    static QList<TCampoRemessaSimples> Campos(int id);

    // The data source's statement: SQL_DADOS as one statement, or "select *
    // from " and a table of the data dictionary (else refused: ERecusa).
    static QString SQLFonte(const TLayoutRemessaSimples &layout);
    // The named parameters of the statement, in order, each once.
    static QStringList Parametros(const TLayoutRemessaSimples &layout);
    // Opens the data source in dados for a grid: a plain query only
    // (anything else is refused and changes nothing), the parameters bound
    // as texts, its rows read a page at a time as the grid asks for them,
    // the first field the key of the pages.
    static void AbrirFonte(TConjuntoDados &dados, const TLayoutRemessaSimples &layout,
                           const QHash<QString, QVariant> &parametros);
    // Reads every row of the data source into dados for a generation: one
    // consistent read as a read-only statement, always rolled back
    // (anything else is refused and changes nothing), the parameters bound
    // as texts.
    static void LerFonte(TConjuntoDados &dados, const TLayoutRemessaSimples &layout,
                         const QHash<QString, QVariant> &parametros);
};

// The generation: each row of the open data source is an item of a
// TExecucaoLote that writes its line; the first failing row stops the run
// with its message, the lines before it kept. The expressions see the data
// source as "tb" (and a "tb" + field variable per field of a simple type),
// the module's formula functions of kind 1 and letter "C", and are each
// compiled once per run.
class TGeracaoRemessaSimples
{
public:
    explicit TGeracaoRemessaSimples(IControleProgresso *progresso);

    // Writes the file (replacing it). Throws EKoltErro when the file cannot
    // be created or an expression does not compile (nothing written).
    TResultadoRemessaSimples Gerar(const TLayoutRemessaSimples &layout, TConjuntoDados &dados, const QString &arquivo);

private:
    IControleProgresso *FProgresso;
};
