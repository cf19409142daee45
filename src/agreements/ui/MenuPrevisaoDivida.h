#pragma once

#include "PrevisaoAcordoDivida.h"

#include <QObject>

#include <memory>

class QAction;
class QMenu;
class QWidget;
class TProcessarDados;

// The print menu of the new-agreement wizard: "Previsão Fixa", "Layout de
// Previsão" and the three forecast models, each enabled when RELACDIV
// allows it (disabled entries stay in the menu). The wizard gives the
// formula's text, the person responsible, the simulation date and whether
// correction, fine and interest print before each print.
class TMenuPrevisaoDivida : public QObject
{
    Q_OBJECT

public:
    TMenuPrevisaoDivida(QWidget *janela, TProcessarDados &assistente);
    ~TMenuPrevisaoDivida() override;

    QMenu *ppmImprimir = nullptr;
    QAction *mniPrevisaoFixa = nullptr;
    QAction *mniLayout = nullptr;
    QAction *mniModelo1 = nullptr;
    QAction *mniModelo2 = nullptr;
    QAction *mniModelo2Pre = nullptr;

    TPrevisaoAcordoDivida &Previsao() { return *FPrevisao; }

    // Called before every print with what the window shows at that moment.
    std::function<void(TPrevisaoAcordoDivida &)> AntesDeImprimir;

    void Imprimir(TPrevisaoAcordoDivida::TEntrada entrada);

private:
    void MenusImpressao();
    QAction *Entrada(const QString &titulo, TPrevisaoAcordoDivida::TEntrada entrada);
    void ImprimirLayout();

    QWidget *FJanela;
    TProcessarDados &FAssistente;
    std::unique_ptr<TPrevisaoAcordoDivida> FPrevisao;
};
