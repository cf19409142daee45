#pragma once

#include "F_Padrao.h"
#include "GeradorLayouts.h"

#include <QList>

#include <functional>

class QComboBox;
class QTabBar;
class QWidget;
class TFrame_Layout;

// "Gerador de Layouts": where the clerk designs the layouts of this
// module's documents. One tab per document kind; each tab hands the
// embedded layout manager frame its kind and the empty data sets the
// module's printing routines pass for it, so that the designer offers the
// right fields. The frame does the rest (list, new, edit, designer,
// preview, print) by the user's rights.
class TF_Gerador_Carnes : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Gerador_Carnes(QWidget *pai = nullptr);
    ~TF_Gerador_Carnes() override;

    // The data sets of every tab.
    TGeradorLayouts *Dados = nullptr;

    QTabBar *pgcLayouts = nullptr;
    // "Cadastro Complementar:" and the list of the complementary registers,
    // shown on "Cadastros Co&mplementares" only.
    QWidget *pnlComplementar = nullptr;
    QComboBox *cbxComplementar = nullptr;
    TFrame_Layout *Frame_Layout1 = nullptr;

    // The tabs in the order shown.
    const QList<TAbaGerador> &Abas() const { return FAbas; }

    // The tab change: rebuilds the tab's data and binds the frame to it.
    void pgcLayoutsChange();
    // The chosen complementary register's data, bound to the frame.
    void cbxComplementarChange();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &acao) override;
    // A layout being typed in the frame is saved or dropped before the
    // window closes.
    bool AlteracoesPendentes() const override;
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;

private:
    void LigarFrame(int tipo, const TDadosLayout &dados);
    void DefinirImagens();

    QList<TAbaGerador> FAbas;
};
