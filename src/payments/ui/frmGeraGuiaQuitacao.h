#pragma once

#include "F_Padrao.h"
#include "GeraGuiaQuitacao.h"

#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;
class TResponsavelGuia;

// "Gerar Guia de Quitação" of an agreement's instalments: the opener lists
// the instalments that may be paid (AdicionarParcela); the clerk picks
// some, the due date, the calculation date and the responsible person, and
// generates one guide.
class TfrmGeraGuiaQuitacao : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmGeraGuiaQuitacao(QWidget *pai = nullptr);
    ~TfrmGeraGuiaQuitacao() override;

    TGeraGuiaQuitacao &Geracao() { return FGeracao; }
    TConjuntoDados &mdGeraGuia() { return *FParcelas; }
    // Appends an instalment to the list; "&Gerar" is enabled from the first.
    void AdicionarParcela(const TParcelaGuiaAcordo &parcela);
    // The number of the guide made; 0 when none.
    int GuiaGerada() const { return FGuia; }

    TGradeKolt *grdParcelas = nullptr;
    TResponsavelGuia *pnlResponsavel = nullptr;
    QDateTimeEdit *dtVencimento = nullptr;
    QDateTimeEdit *dtCalculo = nullptr;
    QCheckBox *chkConsiderarVencimento = nullptr;
    QCheckBox *chkSemMultaJuros = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnFechar = nullptr;

    void btnGerarClick();

private:
    void ConsiderarVencimentoMudou();

    TGeraGuiaQuitacao FGeracao;
    std::unique_ptr<TConjuntoDados> FParcelas;
    int FGuia = 0;
};
