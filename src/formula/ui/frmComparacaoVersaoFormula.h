#pragma once

#include "VersoesFormula.h"

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class TConjuntoDados;
class TGradeKolt;

// "Comparação de Versões da Fórmula de Cálculo": two versions of a formula
// side by side, line i beside line i, each result and expression marked
// character by character against the other side's text in the same row:
// characters the other side lacks in the "Exclusões" colour, characters it
// replaced in the "Alterações" colour.
class TfrmComparacaoVersaoFormula : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmComparacaoVersaoFormula(QWidget *pai = nullptr);
    ~TfrmComparacaoVersaoFormula() override;

    // Creates the window for the formula, fills its choices and shows it
    // modally.
    static void ComparaVersaoFormula(int codigo, QWidget *pai = nullptr);

    // Fills both choices with the formula's versions: the right one on the
    // latest, the left one on the version before it.
    void Abrir(int codigo);
    // Compares the two chosen versions, or warns when they cannot be.
    void btCompararClick();
    void btImprimirClick();
    void btExportarClick();

    TConjuntoDados &Dados() { return *FDados; }
    // After a drag of the memos' splitter: a memo narrowed below
    // LarguraMinimaMemo goes back to it, and the window (unless maximised)
    // widens by the difference, so the other memo keeps its new width.
    void spMemosMoved();

    QComboBox *cbEsquerda, *cbDireita;
    QCheckBox *chkAlteracoes, *chkAdicoes, *chkExclusoes, *chkEsquerda, *chkDireita;
    QWidget *pnLegenda;
    TGradeKolt *grdComparacao;
    QPlainTextEdit *mmEsquerda, *mmDireita;
    QSplitter *spMemos;
    QPushButton *btComparar, *btImprimir, *btExportar, *btFechar;

    // The colours of the marks and of the legend.
    static const QColor CorAlteracoes;
    static const QColor CorAdicoes;
    static const QColor CorExclusoes;
    static constexpr int LarguraMinimaMemo = 100;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void MostrarMemos();
    // The version chosen in a box; nullptr when none.
    const TVersaoFormula *Escolhida(const QComboBox *escolha) const;

    QList<TVersaoFormula> FVersoes;
    std::unique_ptr<TConjuntoDados> FDados;
};
