#pragma once

#include "CadastroPadrao.h"

#include <QString>
#include <QStringList>

// The models of the debt books (KOLT_MODELO_LIVROS): lines a page, lines a
// record, pages a book and the printout a book of the model prints with. A
// model a book uses is neither edited nor deleted. No widgets.

// The printouts, in the order of the model's layout combo (LAYOUT_FIXO).
inline const QStringList TextosLayoutLivro = {QStringLiteral("Sem Layout"), QStringLiteral("Modelo 1 (Paisagem)"),
                                              QStringLiteral("Modelo 2 (Retrato)"), QStringLiteral("Modelo 3 (Retrato)"),
                                              QStringLiteral("Modelo 4 (Usuário)")};
inline constexpr int LayoutLivroUsuario = 4;

// What choosing a printout imposes on a model: fixed lines (Travado, with
// their values), whether "Valor Atualizado" may be chosen, whether a user
// layout is chosen.
struct TRegraLayoutLivro
{
    bool Travado = false;
    int LinhasPagina = 0;
    int LinhasRegistro = 0;
    bool ValorAtualizado = false;
    bool LayoutUsuario = false;
};
TRegraLayoutLivro RegraLayoutLivro(int layout);

// A model as the register edits it. Zero stands for an empty number.
struct TModeloLivro
{
    int Referencial = 0;
    int Modelo = 0;
    int LinhasPagina = 0;
    int LinhasRegistro = 0;
    int Paginas = 0;                  // 0: not given
    bool Ativo = true;
    int Layout = 0;                   // LAYOUT_FIXO
    bool ValorAtualizado = true;
    int IdLayout = 0;                 // the user layout of layout 4; 0: none
};

// The model of a model row (for the edit page).
TModeloLivro LerModeloLivro(int referencial);

// The model number proposed for a new model: the highest + 1.
int NumeroModeloProposto();

// The first page of a book (KOLT parameter FOLHAINI): the fewest pages a
// model may have.
int PaginasMinimasLivro();

// The lines checked when their edit is left: refuses 0 or less ("Valor
// Inválido, o valor deverá ser maior que 0", title "Atenção...").
void ConferirLinhasModelo(int linhas);
// The pages checked when their edit is left: empty (0) passes, fewer than
// the first page is refused.
void ConferirPaginasModelo(int paginas);

// Whether a book uses the model; the edit refused when one does ("Não será
// permitido alterar esse modelo pois existe livro cadastrado para ele.").
bool ModeloLivroEmUso(int referencial);
void ConferirEdicaoModeloLivro(int referencial);

// Saves the model and its audit line in one unit of work, locking the row
// of an edit first (and refusing it when a book came to use the model).
// The layout's rule is applied first (fixed lines, no "Valor Atualizado"
// where it cannot be chosen, no user layout outside layout 4). Refusals
// (ERecusa, nothing written): a model number outside 1..32767, lines of 0
// or less, fewer records than one a page, pages below the first page, a
// layout outside the combo, layout 4 without its user layout. A new model
// takes the next REFERENCIAL under its lock; with proposto, the model
// number is the proposal redrawn under its lock too. Returns REFERENCIAL.
int GravarModeloLivro(TModeloLivro &modelo, TOperacao operacao, bool proposto);

// Deletes a model no book uses, with its audit line ("Não será permitido
// excluir esse modelo pois existe livro cadastrado para ele." otherwise).
void ExcluirModeloLivro(int referencial);
