#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "LivrosDivida.h"

#include <QString>

#include <memory>

class TRelatorioLayout;
class TRelatorioPadrao;

// The printouts of a finished debt book, titled "Livro de Inscrição em
// Dívida Ativa": the opening term alone on the first page, the book's debts
// page by page as the book numbered them (each book page starts a printed
// page whose footer reads "Folha: " and its number), the totals, and the
// closing term on a page of its own. The term pages carry no page number;
// the footer names the client. Layouts built in code on the report bases:
//   - TQ_RelLivroDividaAtiva, landscape, one line per debt;
//   - TQ_relLivroDividaAtiva2, portrait, the same columns, each line's total
//     the sum of its tax, fees, fine, interest and correction;
//   - TQ_relLivroDividaAtiva3, portrait, one block per debt, with the
//     counts of debts per origin module and per situation.
// A model with ValorAtualizado off prints layouts 1 and 2 without fine,
// interest, correction and total.
//
// The debts are read when the printout is made (a failure reaches its
// creator); the totals and the page marks start again with every run, so
// printing again from the preview gives the same pages.
class TRelLivroDivida
{
public:
    virtual ~TRelLivroDivida();

    TRelLivroDivida(const TRelLivroDivida &) = delete;
    TRelLivroDivida &operator=(const TRelLivroDivida &) = delete;

    // The report to preview, print or save.
    TRelatorioLayout &Relatorio() { return *FRelatorio; }
    const TLayoutDocumento &Layout() const { return FLayout; }
    const TConjuntoDados &Dividas() const { return FDividas; }

    // The rich text of the opening (abertura) or closing term, the number
    // of pages already written in words.
    static QString Termo(const TImpressaoLivro &livro, bool abertura);

protected:
    TRelLivroDivida(const TImpressaoLivro &livro, std::unique_ptr<TRelatorioPadrao> base);

    // The bands of the layout between the terms.
    virtual void MontarDividas(double largura) = 0;
    virtual void MontarTotais(double largura) = 0;
    // Builds the whole layout and its run; the derived constructors call it.
    void Montar();

    TImpressaoLivro FLivro;
    std::unique_ptr<TRelatorioPadrao> FBase;
    TConjuntoDados FDividas;
    // One row: the running totals, the footer's page mark and the counts,
    // written by the run as it goes.
    TConjuntoDados FTotais;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;

private:
    void AbrirDividas();
    void CriarTotais();
};

// Layout 1, landscape.
class TQ_RelLivroDividaAtiva : public TRelLivroDivida
{
public:
    explicit TQ_RelLivroDividaAtiva(const TImpressaoLivro &livro);

protected:
    void MontarDividas(double largura) override;
    void MontarTotais(double largura) override;
};

// Layout 2, portrait.
class TQ_relLivroDividaAtiva2 : public TRelLivroDivida
{
public:
    explicit TQ_relLivroDividaAtiva2(const TImpressaoLivro &livro);

protected:
    void MontarDividas(double largura) override;
    void MontarTotais(double largura) override;
};

// Layout 3, portrait, one block per debt.
class TQ_relLivroDividaAtiva3 : public TRelLivroDivida
{
public:
    explicit TQ_relLivroDividaAtiva3(const TImpressaoLivro &livro);

protected:
    void MontarDividas(double largura) override;
    void MontarTotais(double largura) override;
};

// The printout of the book's layout (1, 2 or 3; another is refused with
// ERecusa).
std::unique_ptr<TRelLivroDivida> CriarRelLivroDivida(const TImpressaoLivro &livro);

// Shows the book's printout in the preview.
void ImprimirLivroDividaAtiva(const TImpressaoLivro &livro);
