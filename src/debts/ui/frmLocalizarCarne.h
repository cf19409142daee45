#pragma once

#include "LocalizarCarne.h"
#include "frmPadraoLocalizar.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class TConjuntoDados;
class TGradeKolt;

// The screens of the carnê and instalment finders.

// First screen: the module, and the record to look for in it.
class TfrmLocalizarModulo : public TfrmPadraoLocalizar
{
    Q_OBJECT

public:
    TfrmLocalizarModulo(TCtrlWinLocalizarCarne &ctrl, QWidget *pai = nullptr);

    QComboBox *cbModulo = nullptr;
    QStackedWidget *pgcPesquisa = nullptr;
    QLabel *lblCompetencia = nullptr;
    QLineEdit *edtCompetencia = nullptr;
    QLabel *lblInscricao = nullptr;
    QLineEdit *edtInscricao = nullptr;
    QRadioButton *rbFisica = nullptr;
    QRadioButton *rbJuridica = nullptr;
    QRadioButton *rbCPF = nullptr;
    QRadioButton *rbRG = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtCNPJ = nullptr;

protected:
    void Proximo() override;

private:
    void ModuloMudou();
    void PersonalidadeMudou();
    TPesquisaCarne Pesquisa() const;

    QWidget *FPessoaFisica = nullptr;
    QWidget *FPessoaJuridica = nullptr;
};

// Second screen: the carnês found.
class TfrmLocalizarCarnes : public TfrmPadraoLocalizar
{
    Q_OBJECT

public:
    TfrmLocalizarCarnes(TCtrlWinLocalizarCarne &ctrl, QWidget *pai = nullptr);

    TGradeKolt *grdCarnes = nullptr;
    TConjuntoDados *Carnes() const { return FCarnes; }

protected:
    void Proximo() override;

private:
    TConjuntoDados *FCarnes = nullptr;
};

// Third screen (instalment finder): the chosen carnê and its instalments.
class TfrmLocalizarParcelas : public TfrmPadraoLocalizar
{
    Q_OBJECT

public:
    TfrmLocalizarParcelas(TCtrlWinLocalizarCarne &ctrl, QWidget *pai = nullptr);

    TGradeKolt *grdParcelas = nullptr;
    TConjuntoDados *Parcelas() const { return FParcelas; }

protected:
    void Proximo() override;

private:
    TConjuntoDados *FParcelas = nullptr;
};
