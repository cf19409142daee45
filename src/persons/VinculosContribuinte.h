#pragma once

#include "ConjuntoDados.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a person is tied to in the suite's other modules: attendance
// protocols, cemetery perpetuities, improvement contributions, debts and
// executions of this module, traffic fines, administrative processes,
// properties, businesses and public-price guides. Seventeen kinds, offered
// in five groups; the taxpayer register lists the kinds the clerk ticks.

// One kind: its number, the group it stands in and its caption there.
struct TItemVinculo
{
    int Tipo = 0;
    QString Item;
};

struct TGrupoVinculo
{
    QString Titulo;
    QList<TItemVinculo> Itens;
};

// The five groups as the page shows them: "Dívida Ativa", "IPTU", "ISS",
// "Preços públicos", "Diversos".
const QList<TGrupoVinculo> &GruposVinculo();

// The lines of the ticked kinds, "group - item=kind", in the group order
// IPTU, ISS, Preços públicos, Dívida Ativa, Diversos. Empty when none is
// ticked.
QStringList MontarListaVinculos(const QSet<int> &marcados);

// The links of one person: the fields ID_VINCULO (the kind), MODULO,
// DS_VINCULO, VL_VINCULO, DS_PESSOA and DOCUMENTO, ordered by kind, module,
// description and value. Only the kinds whose module tables and columns
// are in this database take part; the others give no rows.
class TVinculosContribuinte
{
public:
    TVinculosContribuinte();

    TVinculosContribuinte(const TVinculosContribuinte &) = delete;
    TVinculosContribuinte &operator=(const TVinculosContribuinte &) = delete;

    TConjuntoDados &Dados() { return FDados; }

    // Reopens the links of the person for the kinds of the lines of
    // MontarListaVinculos.
    void Pesquisar(int idPessoa, const QStringList &listaVinculos);
    void Fechar() { FDados.Fechar(); }

    // The statement for those kinds, one union member per kind present in
    // the database, each with its own placeholders ID_n (and TXT_n where
    // the person column holds text), the person's row by ID_PESSOA. Empty
    // when no kind is present.
    static QString SQLVinculos(const QList<int> &tipos);

private:
    TConjuntoDados FDados;
};

// The values a data set's statement was opened with, only those its
// placeholders name (a data set keeps the values of earlier statements
// too). The registration sheet of a list runs the list's statement with
// them.
QHash<QString, QVariant> ValoresDaSentenca(const TConjuntoDados &dados);
