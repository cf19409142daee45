#pragma once

#include "CadastroPadrao.h"
#include "Fabricas.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The debt books (KOLT_LIVROS) as their register keeps them: saving and
// deleting a book, the modules whose debts it takes (KOLT_LIVROS_USO), the
// checks before a book is printed and the renumbering of its pages. Placing
// a debt in a book belongs to the debt register's book routines
// (LivroDivida.h), which this register shares its locks with. No widgets.

// A book as the register edits it. Status "A" open, "F" finished, "B"
// blocked, "I" printed; type "D" debt register, "E" executions;
// composition "U" one fiscal year, "V" several.
struct TLivroDivida
{
    int Referencial = 0;
    int Livro = 0;
    int Ano = 0;
    QString Status = QStringLiteral("A");
    QString Descricao;
    QString TipoLivro = QStringLiteral("D");
    QString Composicao = QStringLiteral("U");
    int Modelo = 0;   // the model's REFERENCIAL; 0: none
};

// The codes behind the register's combos, in the combos' order.
inline const QStringList StatusLivro = {QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("B"), QStringLiteral("I")};
inline const QStringList TextosStatusLivro = {QStringLiteral("Aberto"), QStringLiteral("Finalizado"),
                                              QStringLiteral("Bloqueado"), QStringLiteral("Impresso")};
inline const QStringList TiposLivro = {QStringLiteral("D"), QStringLiteral("E")};
inline const QStringList TextosTiposLivro = {QStringLiteral("Divida"), QStringLiteral("Execução")};
inline const QStringList ComposicoesLivro = {QStringLiteral("U"), QStringLiteral("V")};
inline const QStringList TextosComposicoesLivro = {QStringLiteral("Unico Exercício"), QStringLiteral("Vários Exercícios")};

// The modules a book may take debts of, sorted.
inline const QStringList ModulosDeLivro = {QStringLiteral("BLQ"),  QStringLiteral("DAV"),  QStringLiteral("IPTU"),
                                           QStringLiteral("PONF"), QStringLiteral("WEXL"), QStringLiteral("ZOC")};

// The books of the register's list, with the model's number.
inline const QString SQLListaLivros = QStringLiteral(
    "select L.REFERENCIAL, L.LIVRO, L.ANO, L.STATUS, M.MODELO, L.ULTIMA_PAGINA, L.NUM_REGISTROS, L.DESCRICAO,\n"
    "       L.TIPO_LIVRO, L.COMPOSICAO, L.MODLIVRO\n"
    "from KOLT_LIVROS L\n"
    "left join KOLT_MODELO_LIVROS M on M.REFERENCIAL = L.MODLIVRO\n"
    "where %pesquisa\n"
    "order by L.ANO desc, L.LIVRO");

// The open books of a type (:TIPO "D" or "E") that the book picker offers:
// book, year, model, last page, records on it, description.
inline const QString SQLLivrosAbertosDoTipo = QStringLiteral(
    "select L.REFERENCIAL, L.LIVRO, L.ANO, M.MODELO, L.ULTIMA_PAGINA, L.NUM_REGISTROS, L.DESCRICAO\n"
    "from KOLT_LIVROS L\n"
    "left join KOLT_MODELO_LIVROS M on M.REFERENCIAL = L.MODLIVRO\n"
    "where L.TIPO_LIVRO = :TIPO and L.STATUS = 'A'\n"
    "order by L.ANO desc, L.LIVRO");

// The book number proposed for a year: the highest of that year + 1 (1
// for a new year). A proposal only: the save checks it again under the
// year's lock.
int NumeroLivroProposto(int ano);

// Saves the book and its audit line in one unit of work, locking the
// book's row (an edit) or the year's numbers (a new book) first. Refusals
// (ERecusa, nothing written): an empty description ("Defina a
// descrição."), a year out of 1..9999, a code outside the combos, a
// missing model; for a new book a number its year already has ("Já existe
// o livro para o ano selecionado"), after which livro.Livro holds the next
// free number of that year. A new book takes the next REFERENCIAL, drawn
// under its lock; an edit changes neither number nor year. Returns the
// book's REFERENCIAL.
int GravarLivro(TLivroDivida &livro, TOperacao operacao);

// Deletes the book with its module rows and its audit line, in one unit
// of work. A book debts point to (as debt book or execution book) is
// refused (ERecusa), and so is a book that is gone.
void ExcluirLivro(int referencial);

// The modules linked to the book, sorted, and those that may still be.
QStringList ModulosDoLivro(int livro);
QStringList ModulosLivresDoLivro(int livro);
// Links a module to the book. Refusals (ERecusa): no module ("Selecione um
// módulo para inserir."), a module not in ModulosDeLivro, one already
// linked ("Módulo já cadastrado para esse livro."), a book that is gone.
void IncluirModuloLivro(int livro, const QString &modulo);
void ExcluirModuloLivro(int livro, const QString &modulo);

// What the printout of a finished book is handed.
struct TImpressaoLivro
{
    int Referencial = 0;
    int Livro = 0;
    int Ano = 0;
    QString Descricao;
    int Paginas = 0;            // ULTIMA_PAGINA + 1: the closing term's page
    QString Modulos;            // "(IPTU, PONF)"
    int Layout = 0;             // the model's LAYOUT_FIXO: 1, 2 or 3
    bool ValorAtualizado = true;
    QString Cliente;            // the client's full name, as read at login
};

// The checks before a book is printed and what its printout needs.
// Refusals (ERecusa): a book not finished ("Só é possível imprimir o livro
// que estiver finalizado!"), a model without a fixed layout 1, 2 or 3 ("O
// modelo deste livro está sem layout fixo do sistema!").
TImpressaoLivro PrepararImpressaoLivro(int referencial);

// The book printouts, which the certificates' library provides; the
// register says the printout is not available while none is registered.
class IImprimirLivroDivida : public IChamada<void(const TImpressaoLivro &livro)>
{
};

// What a renumbering left in the book.
struct TRenumeracaoLivro
{
    int Dividas = 0;
    int UltimaPagina = 0;
    int Registros = 0;
};

// Renumbers the pages of an open book: its debts, in ascending D000, fill
// the pages from the KOLT parameter FOLHAINI on, as many a page as its
// model gives records (LINHAS_PAG div LINHAS_REG); the book keeps the last
// page and the records on it. A book without debts is left as it is. One
// unit of work, with the book's row and its slot lock held, so no debt is
// placed in the book meanwhile. Refusals (ERecusa): a book not open ("Só é
// possível renumerar o livro que estiver aberto!"), a book that is gone, a
// model without records per page.
TRenumeracaoLivro RenumerarLivro(int referencial);
