/*
 * Ties the instalment rules in FRegras to a grid. Configuar subscribes to clicks and selection
 * changes; each event gathers the selected rows afresh through Selecionadas and hands them to the
 * rules. A text coming back from a selection change is a refusal: the selection is cleared and the
 * text shown. FLimpando keeps that clearing from being handled as another selection.
 */
#include "ControlaGridCarnesGrade.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "GradeKolt.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QItemSelectionModel>

namespace {

// Reads one cell of the source model by field name; with no model or no such column the QVariant
// is invalid, which the callers' conversions turn into 0 or an empty text.
QVariant controlagridg_Valor(const TGradeKolt &grade, int linhaOrigem, const QString &campo)
{
    const QAbstractItemModel *modelo = grade.ModeloOrigem();
    const int coluna = grade.IndiceColuna(campo);
    if (!modelo || coluna < 0)
        return QVariant();
    return modelo->index(linhaOrigem, coluna).data(Qt::DisplayRole);
}

} // namespace

TControlaGridCarnesGrade::TControlaGridCarnesGrade(QObject *pai)
    : QObject(pai)
{
}

void TControlaGridCarnesGrade::Configuar()
{
    FGrade = dxDBGrid;
    // Done before the grid check, so the rules get their list even without a grid.
    FRegras.DefinirReferenciais(ManutParcela);
    if (!FGrade)
        return;
    // A grid already set to MultiSelection keeps it; other modes become ExtendedSelection.
    if (FGrade->selectionMode() != QAbstractItemView::ExtendedSelection
        && FGrade->selectionMode() != QAbstractItemView::MultiSelection)
        FGrade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(FGrade, &QAbstractItemView::clicked, this, [this] { Clique(); });
    // Qt replaces the selection model when a view gets a new model, so a connection made before
    // the model is set would follow the wrong one.
    if (FGrade->selectionModel())
        connect(FGrade->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelecaoMudou(); });

    // The status text in its group's colour; a text of no known status
    // keeps the grid's.
    QPointer<TGradeKolt> grade = FGrade;
    FGrade->DefinirRegraCelula(QStringLiteral("V_Status_Parcela"), [grade](int linhaOrigem) {
        TEstiloCelula estilo;
        // The rule is stored in the grid, hence the guarded pointer instead of a raw one.
        if (!grade)
            return estilo;
        const QString texto = controlagridg_Valor(*grade, linhaOrigem, QStringLiteral("V_Status_Parcela")).toString();
        const QString cor = CorGrupoStatusParcela(GrupoTextoStatusParcela(texto));
        if (!cor.isEmpty())
            estilo.Texto = QColor(cor);
        return estilo;
    });
}

QList<TLinhaGradeParcela> TControlaGridCarnesGrade::Selecionadas() const
{
    QList<TLinhaGradeParcela> linhas;
    if (!FGrade)
        return linhas;
    for (const int linha : FGrade->LinhasSelecionadasOrigem()) {
        TLinhaGradeParcela dados;
        dados.RefParcela = controlagridg_Valor(*FGrade, linha, QStringLiteral("refparcela")).toInt();
        dados.RefCarne = controlagridg_Valor(*FGrade, linha, QStringLiteral("RefCarne")).toInt();
        dados.NomeParcela = controlagridg_Valor(*FGrade, linha, QStringLiteral("V_Nome_Parcela")).toString().trimmed();
        linhas.append(dados);
    }
    return linhas;
}

void TControlaGridCarnesGrade::Clique()
{
    FRegras.Clique(Selecionadas());
}

// Reading the instalments may fail (a lost connection): the clerk is told
// and the selection stays as the grid has it.
void TControlaGridCarnesGrade::SelecaoMudou()
{
    if (FLimpando || !FGrade)
        return;
    QString recusa;
    ExecutarAcao(FGrade, [&] { recusa = FRegras.SelecaoMudou(Selecionadas()); }, QStringLiteral("Atenção!!!"));
    // Empty both when the rules accept and when the reading failed before recusa was assigned.
    if (recusa.isEmpty())
        return;
    // clearSelection emits selectionChanged at once and re-enters this method; the flag makes that
    // inner call return.
    FLimpando = true;
    FGrade->clearSelection();
    FLimpando = false;
    Dialogos().Mensagem(QStringLiteral("Atenção!!!"), recusa, IDialogos::TIcone::Aviso);
}
