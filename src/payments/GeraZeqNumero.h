#pragma once

#include "ConjuntoDados.h"

#include <QList>
#include <QString>

#include <functional>

class IControleProgresso;
class TConstrutorDeFiltro;

// A bank covenant that gives reference numbers: FYQ_CONVENIOS with its
// number sequence and the sequence's description.
struct TConvenioZeq
{
    int Referencial = 0;
    QString Descricao;
    int Sequencia = 0;
    QString DescricaoSequencia;
};

// What the window that allocates reference numbers in advance works on:
// the calculated carnês (STATUS 1) of a module, held in memory in order of
// reference and narrowed there by the filter composer's condition, and the
// allocation of a number in a covenant's sequence for every instalment of
// the listed carnês.
class TGeraZeqNumero
{
public:
    // modulo empty: Info.Modulo. Throws EKoltErro for a module without
    // carnês.
    explicit TGeraZeqNumero(const QString &modulo = QString());

    // The covenants whose SEQUENCIA is not null, by reference.
    static QList<TConvenioZeq> Convenios();

    // Reads the module's calculated carnês (REFERENCIAL, TOTAL, TRIBUTO,
    // DS_TRIBUTO, AVISO, DEVEDOR, NOME_RAZAO, COMPETENCIA) and lists them
    // all.
    void Carregar();
    // The carnês listed: every carnê read, or those the filter leaves.
    TConjuntoDados &Carnes() { return FCarnes; }

    // Offers the composer the list's fields, written with the carnê
    // table's alias of the report ("tb."), and its lookups of tributes and
    // persons (read when the dialog first needs them).
    void DeclararCampos(TConstrutorDeFiltro &construtor);
    // Lists the carnês read that satisfy the composer's applied condition
    // (all of them when it has none), without reading them again. Throws
    // EKoltErro for a condition kept only as text, which cannot be checked
    // row by row.
    void Filtrar(const TConstrutorDeFiltro &construtor);

    // A number in the sequence for every instalment of every listed carnê,
    // in order of reference, one unit of work per carnê; the progress bar
    // counts carnês. The first error stops the run, with the carnês done
    // before it kept, and is thrown (EKoltErro with its message). Then the
    // audit line naming the covenant. Returns the carnês done.
    int Processar(const TConvenioZeq &convenio, IControleProgresso *progresso);

private:
    void Listar(const std::function<bool()> &aceita);

    QString FModulo;
    QString FSQLParcelas;
    QString FLigacaoCarne;
    TConjuntoDados FTodos;     // as read
    TConjuntoDados FCarnes;    // as listed
    TConjuntoDados FTributos;
    TConjuntoDados FPessoas;
};
