#pragma once

#include "ConjuntoDados.h"
#include "Dialogos.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class IControleProgresso;
class QObject;

// The data sets of a window and the in-memory data sets: opening and
// closing a window's data sets by tag, refreshing, copying rows and field
// definitions, and the standard loop over the rows with a progress bar.

// A new data set on AliasPadrao with that SQL, already open.
std::unique_ptr<TConjuntoDados> AutoDataSet(const QString &ASQL);

// Closes and opens the data set; the first row becomes current.
void RefreshDataSet(TConjuntoDados &DataSet);
// Closes and opens the data set and goes back to the row that was current
// when it still exists (by its bookmark); otherwise the first row stays
// current.
void RefreshDataSetBookmark(TConjuntoDados &DataSet);
// Closes and opens the data set and moves to the first row whose key fields
// (Campo, names separated by ";") hold Chave (a QVariantList for several
// fields); the first row when none does.
void Atualizar_Dados(TConjuntoDados &Tabela, const QString &Campo, const QVariant &Chave);

// A note for the clerk from opening or closing a window's data sets; the
// window shows them in order.
struct TAvisoTabela {
    QString Titulo;
    QString Texto;
    IDialogos::TIcone Icone;
};

// Opens the closed data sets with SQL among Formulario's children whose tag
// is vTag, on the connection Banco: first those without a master, then the
// details, each in creation order. With MostrarTempo "S" notes how long each
// took. A data set that fails is noted and skipped; the result is false
// when any failed.
bool LigarTabelas(QObject *Formulario, const QString &Banco, int vTag, const QString &MostrarTempo,
                  QList<TAvisoTabela> &Avisos);
// Opens the data set after opening, up the chain, its masters. Nothing for
// no data set or one in edit or insert; open ones stay open.
void LigarTabelasDependentes(TConjuntoDados *Tabela);
// Closes the open data sets among Formulario's children whose tag is vTag.
// A close that fails is noted; the result is then false. Banco is not
// used.
bool DesligarTabelas(QObject *Formulario, const QString &Banco, int vTag, QList<TAvisoTabela> &Avisos);

// In edit or insert.
bool inEdit(const TConjuntoDados &DataSet);
bool inState(const TConjuntoDados &DataSet, TEstadoDados State);

// Empties the data set when open; otherwise creates it empty from its field
// definitions.
void CreateOrEmptyClient(TConjuntoDados &AClientDataSet);
// Appends to Destino one row per row of Origem, from its first row to its
// end, field i into field i. Origem is left at its end. Throws EErroFaixa,
// before any row, when Destino has fewer fields than Origem.
void CopiarDados(TConjuntoDados &Origem, TConjuntoDados &Destino);
// Appends to ADestino the current row of AOrigem, field i into field i;
// nothing when AOrigem has no current row.
void CopiarRegistro(TConjuntoDados &AOrigem, TConjuntoDados &ADestino);
// Gives the closed ADestino a copy of every field definition of AOrigem
// whose name it lacks; with ALimparCampos, its own fields are removed first.
void CopiarCampos(const TConjuntoDados &AOrigem, TConjuntoDados &ADestino, bool ALimparCampos);

// Calls AProcedure(AProcParam) once per row, from the first row to the end,
// with the data set's controls disabled. With a progress control: counted
// up to AOverMax (the number of rows when 0), one step for each row whose
// call returned true; a stop asked on the bar ends the loop before the next
// row. Always, also when a call throws, the progress ends, the first row
// becomes current again and the controls are enabled.
void DefaultWhile(TConjuntoDados &ADataSet, const QVariant &AProcParam, IControleProgresso *AProgressBar,
                  const std::function<bool(const QVariant &)> &AProcedure, const QString &AProgressText,
                  int AOverMax, bool AProgressTime);
