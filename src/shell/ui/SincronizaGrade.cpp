#include "SincronizaGrade.h"

#include "ConjuntoDados.h"
#include "GradeKolt.h"

#include <QAbstractProxyModel>
#include <QItemSelectionModel>

namespace {

void sincg_MostrarLinha(TGradeKolt *grade, TConjuntoDados *dados)
{
    const auto *ordenador = qobject_cast<const QAbstractProxyModel *>(grade->model());
    const QModelIndex origem = dados->index(dados->Linha(), 0);
    if (ordenador == nullptr || !origem.isValid())
        return;
    const QModelIndex naGrade = ordenador->mapFromSource(origem);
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
                         const int linha = grade->IndiceOrigem(atual).row();
                         if (linha != dados->Linha())
                             dados->IrPara(linha);
                     });
    QObject::connect(dados, &TConjuntoDados::RegistroMudou, grade, [grade, dados] { sincg_MostrarLinha(grade, dados); });
}
