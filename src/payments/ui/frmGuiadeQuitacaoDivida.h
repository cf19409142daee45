#pragma once

#include "F_Padrao.h"
#include "GuiaQuitacaoDivida.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TConjuntoDados;
class TGradeKolt;
class TResponsavelGuia;

// "Guias de Quitação (Dívida)": one guide on the spot for the open debts
// of an inscription, or for the open instalments of its agreements, with
// the formulas and the layout the clerk chooses (defaults from the
// parameters), printed at once.
class TfrmGuiadeQuitacaoDivida : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmGuiadeQuitacaoDivida(QWidget *pai = nullptr);
    ~TfrmGuiadeQuitacaoDivida() override;

    TGuiaQuitacaoDivida &Guia() { return FGuia; }
    TConjuntoDados &Lista() { return *FLista; }
    int GuiaGerada() const { return FGuiaGerada; }

    // Applies the default formulas and layout, once (on the first show).
    void ValidarAtribuicaoConfigs();
    void MudarModo(bool divida);
    void btnPesquisarClick();
    void DataAlterada();
    void btnGerarClick();

    QRadioButton *rbDivida = nullptr;
    QRadioButton *rbParcela = nullptr;
    QComboBox *cbOrigem = nullptr;
    QComboBox *cbTipoPesquisa = nullptr;
    QLineEdit *edPesquisa = nullptr;
    QPushButton *btnPesquisar = nullptr;
    TGradeKolt *grdLista = nullptr;
    QLabel *lblData = nullptr;
    QDateTimeEdit *dtData = nullptr;
    QCheckBox *chkTodos = nullptr;
    QComboBox *cbFormulaAtualizacao = nullptr;
    QComboBox *cbFormulaGuia = nullptr;
    QComboBox *cbLayout = nullptr;
    TResponsavelGuia *pnlResponsavel = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *lblStatus = nullptr;

protected:
    void FormShow() override;

private:
    void PreencherLista();
    void LerLayouts();
    void AtualizarDividas();
    void AtualizarStatus();
    void Imprimir(int guia, int layout);
    static int Codigo(const QComboBox *combo);
    static void Selecionar(QComboBox *combo, int codigo);

    TGuiaQuitacaoDivida FGuia;
    std::unique_ptr<TConjuntoDados> FLista;
    bool FValidaFormulas = true;
    int FGuiaGerada = 0;
};
