#pragma once

#include "ImpressaoPrevisaoExecucao.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QWidget;
class TAcordoExecucao;

// The print button of the execution agreement's instalment page and its
// menu: the seven fixed forecast models and the users' layouts, each
// enabled when RELACEXE allows it (disabled entries stay in the menu), and
// the choice of printing correction, fine and interest.
class TMenuPrevisaoExecucao : public QObject
{
    Q_OBJECT

public:
    TMenuPrevisaoExecucao(QWidget *janela, TAcordoExecucao &acordo);
    ~TMenuPrevisaoExecucao() override;

    QPushButton *RSB_Imprimir = nullptr;
    QCheckBox *chkImpressao = nullptr;
    QMenu *pmImprimir = nullptr;
    QAction *Modelo1 = nullptr;
    QAction *Modelo2 = nullptr;
    QAction *Modelo2PreSelecionado = nullptr;
    QAction *Modelo2PrSelecionadoCalculado1 = nullptr;
    QAction *Modelo3 = nullptr;
    QAction *Modelo4 = nullptr;
    QAction *Modelo6 = nullptr;
    QAction *Modelo5 = nullptr;

    TImpressaoPrevisaoExecucao &Impressao() { return *FImpressao; }
    // Called before every print with what the window shows at that moment.
    std::function<void(TImpressaoPrevisaoExecucao &)> AntesDeImprimir;

    void Imprimir(TModeloPrevisaoExecucao modelo);
    void ImprimirLayout();

private:
    QAction *Entrada(const QString &titulo, TModeloPrevisaoExecucao modelo);

    QWidget *FJanela;
    std::unique_ptr<TImpressaoPrevisaoExecucao> FImpressao;
};
