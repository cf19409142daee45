#pragma once

#include "F_Padrao.h"
#include "GeraZeqNumero.h"
#include "ServicosDicionario.h"

#include <QList>

#include <memory>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TGradeKolt;
class TcxProgressControl;

// "Gerar ZEQ Número": allocates in advance, for one bank covenant, a
// reference number in the covenant's sequence for every instalment of the
// running module's calculated carnês, and prints the list of the numbers.
// The carnês can be narrowed by the filter composer (in memory; the report
// takes the same condition). Holds no edits.
class TfrmGeraZeqNumero : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmGeraZeqNumero(QWidget *pai = nullptr);
    ~TfrmGeraZeqNumero() override;

    TGeraZeqNumero &Gera() { return *FGera; }
    const QList<TConvenioZeq> &Convenios() const { return FConvenios; }
    TConstrutorDeFiltro Construtor;

    QComboBox *cbConvenio = nullptr;
    QLineEdit *edSequencia = nullptr;
    QLineEdit *edDescricaoSequencia = nullptr;
    TGradeKolt *grdCarnes = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void FormShow() override;

private:
    void ConvenioEscolhido();
    void btnFiltrarClick();
    void btnProcessarClick();
    void btnImprimirClick();
    void Mover(int passo);
    const TConvenioZeq *Convenio() const;

    std::unique_ptr<TGeraZeqNumero> FGera;
    std::unique_ptr<TcxProgressControl> FProgresso;
    QList<TConvenioZeq> FConvenios;
};
