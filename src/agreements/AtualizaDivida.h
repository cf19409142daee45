#pragma once

#include "AtualizadorDivida.h"
#include "Calculo.h"
#include "VetorFormulas.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <memory>
#include <utility>

class TConjuntoDados;
class TCalculoDesconto;
class TConsulta;
class TParcelasDivida;
class TParcelasFatiaDivida;
struct TParcelaDivida;

// The debt updater (AtualizadorDivida.h): the debts of the list that are
// open (D029 = 0) and not under a protest still waiting for its return,
// those not filed in court first; per debt its active instalments as
// TParcelasDivida reads them (the amended balance split in whole currency
// units); per instalment the formula's inputs set, its outputs reset, the
// formula run and its rounded outputs written; per debt the sums and the
// total after the paid fraction. The inscription and book values of an
// instalment are set once and frozen afterwards.
//
// A debt is written only while it is still as the run read it (open, with
// the paid fraction and the total read): one that another clerk changed in
// between keeps that clerk's values, instalments included, and is refused.
//
// The debt list reaches SQL only as bound integers: the debts are read a
// slice of the list at a time, in the same unit of work, with statements
// prepared once (a list of literals would make a new statement per slice,
// and a whole list in one text would pass the size a statement may have).
// The active instalments of a slice are read by one statement too, not one
// per debt.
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

    // References per reading of the debts, bound to one statement
    // prepared once.
    static constexpr int DividasPorLeitura = 100;

private:
    struct TSomas;

    // A slice of the list: its references, or every debt when no list was
    // set.
    struct TFatia {
        bool Todas = false;
        QList<int> Dividas;
    };
    QList<TFatia> Fatias() const;
    void AbrirDividas(const TFatia &fatia);
    int ContarDividas(const QList<TFatia> &fatias) const;
    // Sets Formula from the default or the clerk's choice; false when the
    // clerk cancelled.
    bool EscolherFormula();
    [[noreturn]] void LancarSemFormula();
    // Frees the prepared formula and stops the engine, when started.
    void Encerrar();

    void ProcessarDividas(const QList<TFatia> &fatias);
    void LerDescontos(const TFatia &fatia);
    void AtualizarDivida();
    void DefinirEntradas(int refDivida, const QString &modulo, const TParcelaDivida &parcela);
    void GravarParcela(int refDivida, int refParcela, const TSomas &saidas);
    // False, nothing written, when the debt is no longer as the run read
    // it (another clerk's change is kept).
    bool GravarDivida(int refDivida, const TSomas &somas, double fracaoPaga, double totalLido);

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
    QList<TSaidaZerada> FSaidasZeradas;
    // Per run: the instalments' readers (a slice at a time for a list,
    // debt by debt without one), the two writes, the instalments of the
    // slice that have discounts.
    std::unique_ptr<TParcelasDivida> FParcelas;
    std::unique_ptr<TParcelasFatiaDivida> FParcelasFatia;
    std::unique_ptr<TConsulta> FScriptDetalhes;
    std::unique_ptr<TConsulta> FScriptDivida;
    std::unique_ptr<TCalculoDesconto> FDesconto;
    QSet<QPair<int, int>> FComDesconto;
    QList<TRecusaLote> FRecusas;
    int FPosicao = -1;   // of the debt under way in the run, from 0
};
