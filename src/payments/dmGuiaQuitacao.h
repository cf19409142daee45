#pragma once

#include "FormulaGuia.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class IAtualizaDivida;

// Makes payment guides for inscribed debts without a window: brings the
// debts up to date, values them, distributes the value over the revenue
// accounts with the guide formula (FORMDIVA for debts not filed in court,
// FORMEXEA otherwise) and writes the guide. Used by routines that make one
// guide per debt on their own (the protest remittances):
//
//     TdmGuiaQuitacao guias;
//     guias.DataGuia = vencimento;
//     if (!guias.IniciarCalculo())
//         return;                        // no guide formula: tell the clerk
//     for (int divida : dividas) {
//         guias.DividasGuia(divida);
//         const int guia = guias.CalcularGuia();   // -1: no guide
//     }
//     guias.FinalizarCalculo();
//     // the window lists guias.Log(): what went wrong
//
// Nothing escapes CalcularGuia: every failure is kept in Log() and the
// guide is then not made.
class TdmGuiaQuitacao
{
public:
    TdmGuiaQuitacao();
    ~TdmGuiaQuitacao();

    TdmGuiaQuitacao(const TdmGuiaQuitacao &) = delete;
    TdmGuiaQuitacao &operator=(const TdmGuiaQuitacao &) = delete;

    // Due date of the guides made; set before the first guide.
    QDate DataGuia;

    // Prepares both guide formulas (a parameter not set lets the clerk
    // choose) and the debt updater (FORMGUIE of the current module). False
    // when a formula is missing; the engine is then already closed.
    bool IniciarCalculo();
    // The next guide covers that debt only.
    void DividasGuia(int refDivida);
    // The next guide covers these debts (texts that are not numbers match
    // no debt).
    void DefinirDividas(const QStringList &dividas) { FListaDividas = dividas; }
    // Updates and values the debts of the list, runs the guide formula and
    // writes the guide: its number, or -1 when it could not be made.
    int CalcularGuia();
    // Closes the formulas; the messages stay in Log() for the window.
    void FinalizarCalculo();

    // The messages collected since IniciarCalculo, in order.
    const QStringList &Log() const { return FLog; }

private:
    struct TValoresDivida
    {
        int Divida = 0;
        TValoresGuiaDivida Valores;
    };

    void Registrar(const QString &mensagem);
    void AtualizarDividas();
    bool CalcularValores(TContasGuia &movimentos);
    int GerarGuia(const TContasGuia &movimentos);

    QStringList FListaDividas;
    QString FModulo;
    QString FStatusExecucao;
    std::unique_ptr<TFormulaGuia> FormRecDivida;
    std::unique_ptr<TFormulaGuia> FormRecExecucao;
    std::unique_ptr<IAtualizaDivida> objAtualizaDivida;
    std::unique_ptr<TLeitorDividaGuia> FLeitor;
    QList<TValoresDivida> cdsValores;
    QStringList FLog;
};
