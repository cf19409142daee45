#include "SincronizaGrade.h"

#include "ConjuntoDados.h"
#include "GradeKolt.h"

#include <QItemSelectionModel>

namespace {

// A row hidden in a collapsed group is shown: its groups expand.
void sincg_MostrarLinha(TGradeKolt *grade, TConjuntoDados *dados)
{
    const QModelIndex origem = dados->index(dados->Linha(), 0);
    if (!origem.isValid())
        return;
    // The grid's row already, at another number when rows the data set
    // counted late came above it: kept in view.
    if (grade->LinhaAtualOrigem() == origem.row()) {
        grade->scrollTo(grade->currentIndex());
        return;
    }
    const QModelIndex naGrade = grade->IndiceNaGrade(origem);
    if (naGrade.isValid() && naGrade.row() != grade->currentIndex().row())
        grade->setCurrentIndex(naGrade);
}

} // namespace

void SincronizarGradeConjunto(TGradeKolt *grade, TConjuntoDados *dados)
{
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade,
                     [grade, dados](const QModelIndex &atual) {
                         if (!atual.isValid() || dados->Estado() != TEstadoDados::Navegacao)
                             return;
                         // A group row is no row of the data set.
                         const int linha = grade->IndiceOrigem(atual).row();
                         if (linha >= 0 && linha != dados->Linha())
                             dados->IrPara(linha);
                     });
    QObject::connect(dados, &TConjuntoDados::RegistroMudou, grade, [grade, dados] { sincg_MostrarLinha(grade, dados); });
}
