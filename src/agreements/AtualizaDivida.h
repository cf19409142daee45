#pragma once

#include "AtualizadorDivida.h"
#include "Calculo.h"
#include "ProcessamentoDivida.h"
#include "VetorFormulas.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

class TConjuntoDados;
class TCalculoDesconto;

// The debt updater (AtualizadorDivida.h), a face on the one debt update
// engine (TProcessamentoDivida, with the updater's rules, in one unit of
// work): the debts of the list that are open (D029 = 0) and not under a
// protest still waiting for its return, those not filed in court first;
// the choice of the module's update formula, the reference date, the
// audit line and the refused debts shown after the run when ExibeForm.
//
// The debt list reaches SQL only as bound integers, a slice of the list at
// a time (TProcessamentoDivida::DividasPorLeitura).
class TAtualizaDivida final : public IAtualizaDivida
{
public:
    // Reads the server's date and time (the reference date until Preparar
    // sets one, and the validity date of the formulas offered).
    TAtualizaDivida();
    ~TAtualizaDivida() override;

    TAtualizaDivida(const TAtualizaDivida &) = delete;
    TAtualizaDivida &operator=(const TAtualizaDivida &) = delete;

    void SetConcatenacaoD000(const QString &dividas) override;
    QString ConcatenacaoD000() const override { return FConcatenacaoD000; }
    void SetFormulaPadrao(int codigo) override { FFormulaPadrao = codigo; }
    int FormulaPadrao() const override { return FFormulaPadrao; }
    void SetCalculoObrigatorio(bool obrigatorio) override { FCalculoObrigatorio = obrigatorio; }
    bool CalculoObrigatorio() const override { return FCalculoObrigatorio; }
    void SetExibeForm(bool exibe) override { FExibeForm = exibe; }
    bool ExibeForm() const override { return FExibeForm; }
    void SetHoje(const QDateTime &hoje) override { FHoje = hoje; }
    QDateTime Hoje() const override { return FHoje; }
    void SetOnCalc(TAoCalcular aoCalcular) override { FOnCalc = std::move(aoCalcular); }
    void SetProgresso(IControleProgresso *progresso) override { FProgresso = progresso; }
    bool Calculado() const override { return FCalculado; }
    QList<TRecusaLote> Recusas() const override { return FRecusas; }

    void Preparar(const QDateTime &dataAtualizacao = QDateTime()) override;
    void Calcular() override;
    int FormulaUsada() const override { return FFormula; }
    void CalcularD010() override;
    double AtualizaDescontoDetalhe(int refDivida, int refParcela) override;

    // References per reading of the debts.
    static constexpr int DividasPorLeitura = TProcessamentoDivida::DividasPorLeitura;

private:
    // A slice of the list: its references, or every debt when no list was
    // set.
    struct TFatia {
        bool Todas = false;
        QList<int> Dividas;
    };
    QList<TFatia> Fatias() const;
    static QString Condicao(const TFatia &fatia);
    void AbrirDividas(const TFatia &fatia);
    QList<int> Selecionar() const;
    // Sets Formula from the default or the clerk's choice; false when the
    // clerk cancelled.
    bool EscolherFormula();
    [[noreturn]] void LancarSemFormula();
    // Frees the prepared formula and stops the engine, when started.
    void Encerrar();
    void Processar();

    QList<int> FDividas;
    bool FListaDefinida = false;
    QString FConcatenacaoD000 = QStringLiteral("0=0");
    QString FConcatSomenteDividas;
    int FFormulaPadrao = 0;
    bool FCalculoObrigatorio = false;
    bool FExibeForm = true;
    QDateTime FHoje;
    QDateTime FCriacao;
    TAoCalcular FOnCalc;
    IControleProgresso *FProgresso = nullptr;
    bool FCalculado = false;
    bool FPreparado = false;
    bool FFormulaEmpty = false;
    bool FCalculoIniciado = false;
    int FFormula = 0;
    QString FNomeFormula;

    std::unique_ptr<TConjuntoDados> FQuDivida;
    TFormulaRec FFormulaRec;
    std::unique_ptr<TCalculoDesconto> FDesconto;
    QList<TRecusaLote> FRecusas;
};
