#pragma once

#include <QMap>
#include <QString>

// Debt books: a debt placed in a book takes one record slot on one page of
// it (D002 the book, D005 the page). A book (KOLT_LIVROS) follows its model
// (KOLT_MODELO_LIVROS: lines per page, lines per record, pages per book) and
// takes the debts of the modules of its uses (KOLT_LIVROS_USO). A full book
// is closed ("F") and the next book of the same year opens with the same
// model, description, composition and uses.
//
// Both routines work on the main connection inside the caller's unit of
// work, which must be open: they hold the book's named lock (NomeTravaLivro)
// until it ends, so two workstations placing debts in one book at once get
// different slots. A station that waited on the lock of a full book that
// the other station closed and replaced goes on in the book the other one
// opened. The first page of a new or unused book is the KOLT
// parameter FOLHAINI unless the caller gives one.

// The name of the lock held over a book's counters.
QString NomeTravaLivro(int livro);

// The name of the lock held over the book numbers of a year.
QString NomeTravaAnoLivro(const QVariant &ano);

// The next book number of the year (the highest + 1, 1 for a new year),
// read under the year's lock inside the caller's unit of work, so that two
// workstations opening a book of one year at once get different numbers.
int ProximoNumeroLivroTravado(const QVariant &ano);

// The answer to the full-book question (IDialogos::TResultado).
namespace RespostaLivroCheio {
constexpr int SemPergunta = 0;
constexpr int Fechada = 2;
constexpr int Sim = 6;
constexpr int Nao = 7;
constexpr int SimParaTodos = 10;
} // namespace RespostaLivroCheio

// Places one debt in book Ref_Livro: ReferencialLivro and ReferencialPagina
// receive the book and page it goes to (a full book is replaced by a new
// one). With Msg a full book asks the clerk whether to open the next one
// (through IDialogos); No or a closed dialog writes nothing and is returned
// so that the caller stops. NumFolhaLivro > 0 is the first page of a book.
// An unknown book with Msg is refused ("Livro não Encontrado."); without
// Msg the debt is given the book asked and the first page, and nothing is
// written. A book without model is refused (ERecusa).
int Inscrever_No_Livro(int &ReferencialLivro, int &ReferencialPagina, int Ref_Livro, bool Msg, int NumFolhaLivro);

// The books a batch places debts in, each read under its lock in the
// transaction open on the main connection: while that transaction lasts
// the slots are handed out in memory, and each book's counters are written
// once, by GravarContadores just before the commit. A value: a batch keeps
// it with the state it carries from debt to debt and goes back to an
// earlier copy when debts are undone. Transacao tells the batch's
// transactions apart (a count of its commits): a book read in another one
// is read again.
class TLivrosDoLote
{
public:
    // Whether the next debt of Ref_Livro takes a slot in memory, without
    // reading the book or opening a new one.
    bool TemVaga(int Ref_Livro, int transacao) const;
    // As Inscrever_No_Livro; a book read in this transaction gives its
    // slots in memory until it is full.
    int Inscrever(int &ReferencialLivro, int &ReferencialPagina, int Ref_Livro, bool Msg, int NumFolhaLivro,
                  int transacao);
    // Writes the counters of the books given slots in memory in this
    // transaction.
    void GravarContadores(int transacao) const;

private:
    struct TLivroLido
    {
        int UltimaPagina = 0;
        int NumRegistros = 0;
        int RegistrosPorPagina = 0;
        int Paginas = 0;
        int Transacao = -1;
        bool Alterado = false;   // counters not written yet
    };

    QMap<int, TLivroLido> FLivros;
};

// The next slot of book Ref_Livro for a new debt: Pagina and Sequencia (the
// record on the page); Ref_Livro becomes the new book when the book was
// full. Ref_Livro 0 reads nothing and writes nothing. An unknown book or a
// book without model is refused (ERecusa).
void BuscaLivro(int &Ref_Livro, int &Pagina, int &Sequencia);
