#pragma once

#include "ConfiguracaoImpressaoGrade.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Configurar Impressão": the clerk picks the columns to print, the widths,
// the font and the orientation before a grid is printed, and may save such
// choices by name for this grid, load them again or delete them.
// The printing routine fills it (DefinirOpcoes, FormParent) and reads the
// choices after "Imprimir" (Opcoes).
class TfrmPrintGridConfig : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPrintGridConfig(QWidget *pai = nullptr);

    // The grid's identity (window name + "__" + grid name); empty: saved
    // configurations are not offered.
    QString FormParent;
    // "PrintGrid.xml" to use; the module folder's by default.
    QString ArquivoConfiguracoes;

    void DefinirOpcoes(const TOpcoesImpressaoGrade &opcoes);
    TOpcoesImpressaoGrade Opcoes() const;

    // The font label's text: "  Arial, 10\n  [Negrito, Itálico]\nExemplo:".
    static QString DescricaoFonte(const QFont &fonte);

    // The controls, by the names the windows and tests know them by.
    QListWidget *lstColunas = nullptr;
    QCheckBox *chkExpandGrid = nullptr;
    QCheckBox *chkAjustarLinhas = nullptr;
    QRadioButton *rdbAjustarLargura = nullptr;
    QRadioButton *rdbResetLargura = nullptr;
    QRadioButton *rdbAjustarParaCaber = nullptr;
    QLabel *lblFonte = nullptr;
    QLabel *pnlExemplo = nullptr;
    QRadioButton *rdbRetrato = nullptr;
    QRadioButton *rdbPaisagem = nullptr;
    QLabel *imgRetrato = nullptr;
    QLabel *imgPaisagem = nullptr;
    QPushButton *btnFonte = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnCancelar = nullptr;
    QToolButton *btnConfigurar = nullptr;
    QMenu *ppmConfigurar = nullptr;
    QAction *mniSalvar = nullptr;
    QAction *mniSalvarComo = nullptr;
    QAction *mniApagar = nullptr;
    QAction *mniCarregar = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    QWidget *MontarColunas();
    QWidget *MontarOpcoes();
    QWidget *MontarBotoes();
    void DefinirFonte(const QFont &fonte, const QColor &cor);
    void btnFonteClick();
    void rdbRetratoClick();
    void mniSalvarClick();
    void mniSalvarComoClick();
    void mniApagarClick();
    void mniCarregarClick();
    // Runs an action on the saved configurations; a file that cannot be
    // read or written is reported and the window stays open.
    template <typename TAcao> void ComConfiguracoes(TAcao acao);

    QFont FFonte;
    QColor FCorFonte = QColor(Qt::black);
};
