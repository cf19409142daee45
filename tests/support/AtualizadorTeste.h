#pragma once

#include "AtualizadorDivida.h"

#include <QDateTime>
#include <QString>

// A debt updater for tests: it keeps the list of debts it is handed, the
// date it is prepared for and whether the update was made obligatory, and
// brings nothing to date. A test derives from it and says in Calcular what
// an update does there (notes the list, changes rows, fails).
class TAtualizadorTeste : public IAtualizaDivida
{
public:
    void SetConcatenacaoD000(const QString &dividas) override { FLista = dividas; }
    QString ConcatenacaoD000() const override { return FLista; }
    void SetFormulaPadrao(int) override {}
    int FormulaPadrao() const override { return 0; }
    void SetCalculoObrigatorio(bool obrigatorio) override { FObrigatorio = obrigatorio; }
    bool CalculoObrigatorio() const override { return FObrigatorio; }
    void SetExibeForm(bool) override {}
    bool ExibeForm() const override { return false; }
    void SetHoje(const QDateTime &) override {}
    QDateTime Hoje() const override { return {}; }
    void SetOnCalc(TAoCalcular) override {}
    void SetProgresso(IControleProgresso *) override {}
    bool Calculado() const override { return true; }
    void Preparar(const QDateTime &data) override { FData = data; }
    void Calcular() override {}
    int FormulaUsada() const override { return 1; }
    void CalcularD010() override {}
    double AtualizaDescontoDetalhe(int, int) override { return 0; }

protected:
    QString FLista;
    QDateTime FData;
    bool FObrigatorio = false;
};
