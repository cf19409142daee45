#pragma once

#include "Banco.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class IControleProgresso;
class TConjuntoDados;
class TConstrutorDeFiltro;

// The batch inscription of the overdue carnês of an origin module: which
// carnês (or single instalments) qualify, and the run that makes each one a
// debt of the register through the per-debt routines (Inscricao.h).

// How the instalments of a carnê count.
namespace ModoInscricaoLote {
constexpr int TodasParcelas = 0;
constexpr int ParcelasVencidas = 1;   // the carnê's open instalments due up to the date
constexpr int CarneVencido = 2;       // carnês without an open instalment due from the date on
} // namespace ModoInscricaoLote

// What the selection dialog chose.
struct TFiltroCarnesLote
{
    QString Modulo;
    int Modo = ModoInscricaoLote::CarneVencido;
    bool PorDataLancamento = false;   // by the carnê's issue date, not by competence
    QDate DataVencimento;             // "Vencidas até"
    bool IntervaloVencimento = false; // "Vencidas entre" InicioVencimento and DataVencimento
    QDate InicioVencimento;
    QDate DataInicial;                // issue dates, both days included
    QDate DataFinal;
    QString Competencia;              // the carnê's competence ("201900"); empty: any
    QString CompetenciaBase;          // the base year ("201800"); empty: any
    QStringList Tributos;             // two-letter codes; empty: every tribute
    QString Condicao;                 // the filter composer's condition; empty: none
    QString FiltroCadastro;           // the register filter's condition over A and B; empty: none
};

// A statement with the values it binds.
struct TSentencaLote
{
    QString Sql;
    TValoresSQL Valores;
};

// The statement listing the carnês of the filter, in the order the run
// takes them (always ending in a unique key). A row of TIPO 2 is a carnê,
// of TIPO 1 one open instalment of a services-tax carnê whose tribute is
// billed by invoice (the PONF parameter FATURA of the competence); those
// are inscribed in groups of the same registration, tribute and base year.
// Refuses (EKoltErro) a tribute code that is not two letters or digits and
// a module without carnê tables.
TSentencaLote SentencaCarnesLote(const TFiltroCarnesLote &filtro);

// The tributes of services-tax carnês billed by invoice in the competence
// (the general row when the competence is empty).
QStringList TributosFatura(const QString &competencia);

// The register filter as the list applies it: its references to the carnê
// (cr.referencial, any case) taken as the data table's link column, and
// inactive register rows counted too.
QString FiltroCadastroCarnes(const QString &condicao, const QString &campoDadosLink);

// The columns of a listed row that the run needs.
struct TLinhaCarneLote
{
    int Tipo = 2;
    int Referencial = 0;
    QString Inscricao;
    QString Tributo;
    QString CompetenciaBase;
};

// Reads the rows of the statement.
QList<TLinhaCarneLote> LerCarnesLote(const QString &conexao, const TSentencaLote &sentenca);

// The fields of the carnê list, in the grid's order: money as
// "R$ #,##0.00", the carnê kind shown by its name (DESC_TIPOCARNE).
void DefinirCamposCarnesLote(TConjuntoDados &dados);

// The fields the clerk may filter the carnê list of the module by, each
// an expression of the list's statement (the instalment sums as the list
// computes them; the guides' "Ativo" and "Histórico" only for ZOC).
void DeclararFiltroCarnesLote(TConstrutorDeFiltro &filtro, const QString &modulo);

// The KOLT parameters of a carnê run.
struct TParametrosInscricaoLote
{
    // INSDEVCC: 0 or 1 the clerk chooses the debtor (the carnê's or the
    // register's offered first); 2 always the carnê's, 3 always the register's.
    int Devedor = 0;
    bool ProcessoPorLinha = false;   // OCINDINS "S": the process asked before each debt

    bool DevedorEscolhido() const { return Devedor < 2; }
    // The debtor of the run (OrigemDevedorInscricao): the clerk's choice
    // (0 the carnê's, 1 the register's) when it is offered.
    int OrigemDevedor(int escolha) const { return DevedorEscolhido() ? escolha : Devedor; }

    static TParametrosInscricaoLote Ler();
};

// The choices of a run.
struct TOpcoesInscricaoLote
{
    QString Modulo;
    int Modo = ModoInscricaoLote::CarneVencido;
    QDate DataVencimento;
    bool IntervaloVencimento = false;
    QDate InicioVencimento;
    QDate DataInscricao;
    int Livro = -1;                   // the debt book; -1: friendly collection (no book)
    int OrigemDevedor = 0;            // OrigemDevedorInscricao
    bool ProcessoPorLinha = false;    // KOLT OCINDINS "S": the process asked before each debt
};

// A line of the run's log: the carnê (or the first instalment of a group),
// the new debt or the refusal code, and its text.
struct TLogInscricaoLote
{
    int Carne = 0;
    int Resultado = 0;
    QString Inscricao;
    QString Texto;
};

struct TResultadoInscricaoLote
{
    int Processados = 0;   // carnês and groups of instalments tried
    int Falhas = 0;        // of them, not inscribed
    int Livro = -1;        // the book the last debt went to (a full book is replaced)
    QList<TLogInscricaoLote> Log;
    QString Erro;          // not empty: the run was undone whole, for this reason
    bool Cancelado = false;   // the process dialog was cancelled: nothing was written
    qint64 Segundos = 0;   // server time the run took

    int Inscritos() const { return Processados - Falhas; }
    // The closing message of the run ("Inscrição em lote").
    QString Mensagem() const;
};

// The log text of a per-debt result.
QString TextoResultadoInscricao(int resultado);

// The fields of the run's log ("L&og"), and the log of a run in them.
void DefinirCamposLogLote(TConjuntoDados &dados);
void PreencherLogLote(TConjuntoDados &dados, const QList<TLogInscricaoLote> &log);

// Runs the listed rows in one transaction of the main connection: each
// carnê, or each group of single instalments, one nested unit, so that a
// debt refused or failed leaves nothing of itself and the others stay. An
// error outside the per-debt routine undoes the whole run (Erro); the
// mandatory process dialog cancelled ends it with nothing written
// (Cancelado).
// progresso counts the rows ("Inscrevendo em Dìvida", with times);
// parcelas, when given, counts the overdue instalments gathered for each
// carnê in mode ParcelasVencidas ("Agrupando parcelas"). Either may be null.
TResultadoInscricaoLote InscreverCarnesLote(const QList<TLinhaCarneLote> &linhas, const TOpcoesInscricaoLote &opcoes,
                                            IControleProgresso *progresso, IControleProgresso *parcelas = nullptr);
