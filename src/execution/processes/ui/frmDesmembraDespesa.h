#pragma once

#include "DesmembraDespesa.h"

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QPushButton;
class QRadioButton;
class TConjuntoDados;
class TDicionario_Dados;
class TGradeKolt;

// "Desmembrar Despesas": which debts of a process being split receive each
// of its court expenses, copied whole or prorated. Writes nothing: the rows
// it produces are handed back to the split.
class TfrmDesmembraDespesa : public QDialog
{
    Q_OBJECT

public:
    TfrmDesmembraDespesa(int idExecucao, QWidget *pai = nullptr);
    ~TfrmDesmembraDespesa() override;

    // True at once with no row when the process has no expense; otherwise
    // shows the dialog: true with the rows on OK, false when cancelled
    // ("Processo cancelado pelo usuário").
    static bool DesmembraProcesso(int idExecucao, QList<TLinhaDesmembrada> &resultado, QWidget *pai = nullptr);

    // For a host: the grids, the choices and the button.
    TGradeKolt *GradeDividas() const { return grdDividas; }
    TGradeKolt *GradeDespesas() const { return grdDespesas; }
    QRadioButton *Copiar() const { return rbCopiar; }
    QRadioButton *Ratear() const { return rbRatear; }
    QCheckBox *TodasDividas() const { return chkDividas; }
    QCheckBox *TodasDespesas() const { return chkDespesas; }
    QPushButton *Processar() const { return btnProcessar; }
    TConjuntoDados &DadosDividas() const { return *FDadosDividas; }
    TConjuntoDados &DadosDespesas() const { return *FDadosDespesas; }
    const TDesmembraDespesa &Desmembramento() const { return FDesmembra; }
    int DespesasRestantes() const { return int(FDespesas.size()); }

private:
    void MontarGradeDividas();
    void LerDividas();
    void LerDespesas();
    void MarcarTodas(TConjuntoDados &dados, bool marcar);
    void ProcessarClick();

    int FIdExecucao;
    TDesmembraDespesa FDesmembra;
    QList<TDividaDesmembrar> FDividas;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    QList<TDespesaDesmembrar> FDespesas;
    std::unique_ptr<TConjuntoDados> FDadosDividas;
    std::unique_ptr<TConjuntoDados> FDadosDespesas;
    QRadioButton *rbCopiar = nullptr;
    QRadioButton *rbRatear = nullptr;
    QCheckBox *chkDividas = nullptr;
    QCheckBox *chkDespesas = nullptr;
    TGradeKolt *grdDividas = nullptr;
    TGradeKolt *grdDespesas = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnCancelar = nullptr;
};
