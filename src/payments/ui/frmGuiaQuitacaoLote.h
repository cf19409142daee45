#pragma once

#include "Banco.h"
#include "ServicosDicionario.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;
class TGuiaQuitacaoLote;
class TcxProgressControl;

// "Gerar Guia de Quitação em Lote": the open debts of the debt register's
// filter grouped by inscription; the clerk narrows them with the filter
// composer and generates one guide per group, then may print them all
// straight to a printer.
class TfrmGuiaQuitacaoLote : public QDialog
{
    Q_OBJECT

public:
    // Creates the window for the debts of the register's condition (alias
    // a, values bound), shows it modally and frees it.
    static void GerarGuias(const QString &filtro, const TValoresSQL &valores, QWidget *pai = nullptr);
    // "Imprimir Guia de Quitação para as Dívidas do Filtradas": the newest
    // guide of each debt of the register's condition (alias a, values
    // bound), straight to the printer chosen for the layout of LYPDGQDV.
    static void ImprimirGuiasDasDividas(const QString &filtro, const TValoresSQL &valores);

    TfrmGuiaQuitacaoLote(const QString &filtro, const TValoresSQL &valores, QWidget *pai = nullptr);
    ~TfrmGuiaQuitacaoLote() override;

    TGuiaQuitacaoLote &Lote() { return *FLote; }
    TConjuntoDados &Dividas() { return *FDividas; }
    // Fills the grid from the list (after a reading or a filter).
    void Mostrar();

    TConstrutorDeFiltro Construtor;
    TGradeKolt *grdDividas = nullptr;
    QLabel *lblMensagem = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnExpandir = nullptr;
    QPushButton *btnRecolher = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnFechar = nullptr;

    void btnFiltrarClick();
    void btnProcessarClick();

private:
    void Imprimir();

    std::unique_ptr<TGuiaQuitacaoLote> FLote;
    std::unique_ptr<TConjuntoDados> FDividas;
    std::unique_ptr<TcxProgressControl> FProgresso;
};
