#pragma once

#include "VersoesFormula.h"

#include <QList>
#include <QWidget>

#include <memory>

class QPlainTextEdit;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// The editor's page "Histórico": the versions of the current formula at the
// left (newest first) and the lines of the chosen version at the right,
// with a memo of the current line's expression. The lines of a version are
// printed and exported through the grid's print and export; comparing two
// versions is the editor's (it may have to save first).
class TPaginaHistoricoFormula : public QWidget
{
    Q_OBJECT

public:
    explicit TPaginaHistoricoFormula(QWidget *pai = nullptr);
    ~TPaginaHistoricoFormula() override;

    // Reads the formula's versions unless they are already open for it;
    // the newest becomes current.
    void Abrir(int codigo);
    // Forgets the versions (the editor's formula changed).
    void Fechar();
    bool Aberta() const { return FCodigo > 0; }
    int Codigo() const { return FCodigo; }

    const QList<TVersaoFormula> &Versoes() const { return FVersoes; }
    // The version shown; nullptr when none.
    const TVersaoFormula *VersaoAtual() const;
    void IrParaVersao(int indice);

    void btImprimirClick();
    void btExportarClick();

    TGradeKolt *grdVersoes;
    TGradeKolt *grdLinhas;
    QPlainTextEdit *mmExpressao;
    QPushButton *btOcultar, *btImprimir, *btExportar, *btComparar;
    QWidget *pnVersoes;

signals:
    // "&Comparar Versões" was pressed.
    void CompararVersoes();

private:
    void MostrarVersao();
    void MostrarExpressao();

    int FCodigo = 0;
    QList<TVersaoFormula> FVersoes;   // newest first, as the grid rows
    std::unique_ptr<TConjuntoDados> FDadosVersoes;
    std::unique_ptr<TConjuntoDados> FDadosLinhas;
};
