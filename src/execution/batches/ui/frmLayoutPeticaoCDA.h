#pragma once

#include "ConjuntoDados.h"
#include "F_Padrao.h"

#include <QList>

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TFrame_Layout;

// "Layout de Petições e CDAs": the four layout kinds of the module (1000
// petitions, 1001 CDAs, 1002 and 1003 the same for batch printing), each on
// its page with the layout frame and the data set its layouts may use. The
// petition page links its layouts to the reasons of the procedural
// occurrences.
class TfrmLayoutPeticaoCDA : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmLayoutPeticaoCDA(QWidget *pai = nullptr);
    ~TfrmLayoutPeticaoCDA() override;

    QTabWidget *pgcLayouts = nullptr;
    QList<TFrame_Layout *> Frames;
    QAction *mnVincular = nullptr;        // "Vincular Tramitacoes" of the petition page
    QAction *mnVincularLote = nullptr;    // "Vincular tramitações" of the batch-petition page: no action

    // Opens the link window for the petition page's current layout.
    void VincularTramitacoes();

protected:
    void FormShow() override;

private:
    void PaginaMudou(int pagina);

    TConjuntoDados FPeticao;
    TConjuntoDados FCDA;
};

// "Vincular Tramitações": the reasons available to a layout and those
// linked to it.
class TfrmVincularTramitacaoPeticao : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmVincularTramitacaoPeticao(QWidget *pai = nullptr);

    void setIdLayout(int layout) { FLayout = layout; }
    int IdLayout() const { return FLayout; }
    void setTitulo(const QString &titulo);
    // Reads both grids again for the layout.
    void refreshTram();

    QLabel *lblTitulo = nullptr;
    QTableWidget *grdDisponiveis = nullptr;
    QTableWidget *grdVinculados = nullptr;
    QPushButton *btnVincular = nullptr;
    QPushButton *btnDesvincular = nullptr;

    void Vincular();
    void Desvincular();

private:
    int FLayout = 0;
};
