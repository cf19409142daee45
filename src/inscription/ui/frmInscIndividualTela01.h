#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TCtrlWinInscricaoIndividual;
struct TIdentificacaoInscricao;

// Screen 1 of the individual inscription: the origin module and what
// identifies its record, one page per module.
class TfrmInscIndividualTela01 : public QDialog
{
    Q_OBJECT

public:
    TfrmInscIndividualTela01(TCtrlWinInscricaoIndividual &ctrl, QWidget *pai = nullptr);

    // What the fields of the module's page say.
    TIdentificacaoInscricao Identificacao() const;

    QLabel *lbTexto = nullptr;
    QComboBox *cbModulo = nullptr;
    QStackedWidget *pgModulos = nullptr;
    QLineEdit *edInscricaoIPTU = nullptr;
    QLineEdit *edCompetenciaIPTU = nullptr;
    QLineEdit *edInscricaoBLQ = nullptr;
    QLineEdit *edPlanoBLQ = nullptr;
    QLineEdit *edInscricaoPONF = nullptr;
    QLineEdit *edCompetenciaPONF = nullptr;
    QComboBox *cbPersonalidade = nullptr;
    QComboBox *cbDocumento = nullptr;
    QLabel *lbDocumento = nullptr;
    QLineEdit *edDocumento = nullptr;
    QLineEdit *edSepultamento = nullptr;
    QLineEdit *edPlaca = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    void Proximo();
    void AtualizarDocumento();

    TCtrlWinInscricaoIndividual &FCtrl;
};
