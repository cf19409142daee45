#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TConstrutorDeFiltro;

// The quick reports a clerk keeps under a name: the report row, its chosen
// fields (items) and its chosen filter values (tributes and accounts), in
// UVE_RELATORIO_RAPIDO and its three companion tables; and the field lists
// the report windows offer beside the register's dictionary fields.

// ---- Field lists

// One row of a field list: a column of the carnê, instalment or execution
// process table with its caption. DadosAssociados, CampoAssociado and
// JoinAdicional belong to the additional fields: with DadosAssociados the
// select item is CampoAssociado, read through the join JoinAdicional.
struct TCampoRelatorio
{
    QString Campo;
    QString Descricao;
    bool Selecionar = false;
    int Posicao = -1;
    bool DadosAssociados = false;
    QString CampoAssociado;
    QString JoinAdicional;
};
using TListaCampos = QList<TCampoRelatorio>;

// The fields of an agreement carnê (22), of an instalment (11) and of an
// execution process (33), in the order the windows offer them, none chosen.
TListaCampos CriarCamposCarne();
TListaCampos CriarCamposParcela();
TListaCampos CriarCamposExecucao();
// The row of the list named campo (the whole name); nullptr when none.
const TCampoRelatorio *CampoDaLista(const TListaCampos &lista, const QString &campo);

// Select items and join lines of the chosen additional fields.
struct TSQLAdicional
{
    QString Campos;
    QString Joins;
};
// Appends to sql the select items and joins of the chosen rows of the
// additional-field list (the execution fields, read through the alias
// "ad"), without emptying it first. A field name not in the execution list
// is refused (ENomeSQLInvalido), so nothing but a known column reaches the
// statement.
void GetSQLAdicional(const TListaCampos &lista, TSQLAdicional &sql);

// The select item of an execution field: its status and auction texts for
// DESCSTATUSPREXEC and ARREMATADO, else "ad." + the field.
QString ItemCampoExecucao(const QString &campo);

// ---- Stored reports

// What a field of the calling window becomes when a report is stored.
enum class TTipoCampoLista {
    Cadastro = 1,    // a field of the register: an item of TIPO 0
    Conta = 2,       // an account number: a filter row (advanced reports only)
    Tributo = 3,     // a tribute code: a filter row
    Carne = 4,       // a carnê field: an item of TIPO 1
    Adicional = 5,   // an additional field: an item of TIPO 2
    Parcela = 6,     // an instalment field: an item of TIPO 3
};

// One row the calling window hands over (its Lista_Campos).
struct TCampoEscolhido
{
    QString Campos;            // field name, tribute code or account number
    int Posicao = 0;
    bool Associado = false;    // show the associated description
    TTipoCampoLista TipoCampo = TTipoCampoLista::Cadastro;
};

// A report as it is stored: TipoRelatorio 'S' from the simple window, 'A'
// from the advanced one. Filtro and TextoFiltro are the composer's SQL
// condition and readable text, which the suite's other modules read;
// XMLFiltro its condition rows, from which the condition is made again when
// the report is loaded.
struct TNovoRelatorioRapido
{
    QString Nome;
    QString Tipo;
    QChar TipoRelatorio = u'S';
    QString Filtro;
    QString TextoFiltro;
    QString XMLFiltro;
    QList<TCampoEscolhido> Campos;
};

// One stored item (a row of UVE_RELATORIO_RAPIDO_ITENS).
struct TItemRelatorioRapido
{
    int Referencial = 0;
    QString Campo;
    bool Associado = false;
    int Posicao = 0;
    QString CampoExtra;
    int Tipo = 0;   // 0 register, 1 carnê, 2 additional, 3 instalment
};

// A report row as the list shows it.
struct TRelatorioRapido
{
    int Referencial = 0;
    QString Nome;
    QString Tipo;
    bool Ativo = true;
    QString Filtro;
    QString TextoFiltro;
    QString XMLFiltro;
    QChar TipoRelatorio = u'S';
    QDateTime Data;   // when it was stored
};

// A loaded report: its row, its items in the order of their positions and
// its tribute codes and account numbers.
struct TRelatorioCarregado
{
    TRelatorioRapido Relatorio;
    QList<TItemRelatorioRapido> Itens;
    QStringList Tributos;
    QStringList Contas;
};

// A report type: an active row of descriptive table 99.
struct TTipoRelatorioRapido
{
    QString Chave;
    QString Descricao;
};

// A stored tribute code or account number with its description.
struct TValorFiltroRelatorio
{
    QString Valor;
    QString Descricao;
};

// The module's stored quick reports on one connection.
class TArquivoRelatorioRapido
{
public:
    TArquivoRelatorioRapido(const QString &conexao, const QString &modulo);

    // The reports of one kind ('S' or 'A') of the module, by number.
    QList<TRelatorioRapido> Listar(QChar tipoRelatorio) const;
    // Stores a new report, its items and its filter rows in one unit of
    // work, with the report's and the items' numbers drawn under a lock, and
    // audits it with the access key; returns the report's number. A carnê,
    // additional or instalment field not in its list is not stored, as an
    // account is not in a simple report. A failure stores nothing.
    int Gravar(const TNovoRelatorioRapido &novo, const QString &chaveAuditoria);
    // Renames the report, changes its kind and whether it is active; its
    // items and filter rows stay.
    void Alterar(int referencial, const QString &nome, const QString &tipo, bool ativo);
    // Deletes the report with its items and filter rows in one unit, and
    // audits it.
    void Excluir(int referencial, const QString &auditStr, const QString &chaveAuditoria);
    // Moves the item one place earlier (-1) or later (+1), swapping places
    // with the item that holds the new position, both locked first. Moving
    // the first item earlier or the last one later is refused (ERecusa).
    void MoverItem(int referencialItem, int sentido);
    // The report's items by position, then name; its tributes and accounts.
    QList<TItemRelatorioRapido> Itens(int referencial) const;
    QStringList ValoresFiltro(int referencial, const QString &tipoFiltro) const;
    // The report's tribute codes with their descriptions (ZEQ_TRIBUTOS),
    // and its account numbers with their names (ZEQ_PLANO_CONTAS).
    QList<TValorFiltroRelatorio> TributosDescritos(int referencial) const;
    QList<TValorFiltroRelatorio> ContasDescritas(int referencial) const;
    // The report types the clerk may choose, by key.
    QList<TTipoRelatorioRapido> Tipos() const;
    // The report for the window to load, audited; nothing when it is
    // inactive (or gone).
    std::optional<TRelatorioCarregado> Carregar(int referencial, const QString &auditStr,
                                                const QString &chaveAuditoria) const;

private:
    std::optional<TRelatorioRapido> Ler(int referencial) const;
    int TipoFiltro(const QString &descricao) const;

    QString FConexao;
    QString FModulo;
};

// The SQL condition of a loaded report, made again from its condition rows
// against the composer's declared fields (values written as literals by the
// one function of core). A report kept with its text only is taken as it
// stands for an administrator (Info.SysAdmin) and refused (ERecusa) for
// anyone else. Empty when the report has no filter.
QString CondicaoDoRelatorio(const TRelatorioRapido &relatorio, const TConstrutorDeFiltro &construtor);

// The schema check the maintenance window runs when it opens: the item
// table's TIPO and CAMPO of 30 characters, and the report's XMLFILTRO, each
// change in a transaction of its own. Refused (ERecusa), with nothing
// changed, while a transaction is open on the connection.
void AtualizacaoRelatorioRapido(const QString &conexao);
