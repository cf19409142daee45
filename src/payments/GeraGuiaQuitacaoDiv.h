#pragma once

#include "FormulaGuia.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// One payment guide that pays off chosen open debts of an inscription in
// one go, without an agreement: the debts of the opener's current debt
// (same inscription, same origin or both IPTU and BLQ, same filing state
// unless the clerk may join debts in execution), valued as every debt guide
// is, spread over the accounts by a guide formula and written as one guide.

// A debt of the list.
struct TDividaGuiaDiv
{
    int RefDivida = 0;          // D000
    QString Origem;             // D001
    QString AnoCobranca;        // D004
    double Valor = 0;           // D009
    double TotalAtualizado = 0; // D010
    QString Inscricao;          // D019
    QDateTime DataAtualizacao;  // D025
    double Multa = 0;           // D034
    double Juros = 0;           // D035
    double Correcao = 0;        // D036
    QString Tributo;
    QString AnoBase;            // D045
    bool BloqueadaPenhora = false;   // in an open seizure batch that does not release it
    QString LotePenhora;             // that batch, "number/year"
};

class TGeraGuiaQuitacaoDiv
{
public:
    // The detail type of the guide (1: debts); the opener sets it.
    int TipoLoteDet = 1;

    // The open debts that go with the register's current debt: same
    // inscription, same origin (IPTU and BLQ together), same filing state
    // unless alteraExecucao and DIVIEXEC "S" let every state in. Every
    // value of the condition is bound.
    void Abrir(int refDividaAtual, bool alteraExecucao);
    const QList<TDividaGuiaDiv> &Dividas() const { return FDividas; }
    int DividaAtual() const { return FDividaAtual; }

    // PRACOIND "N": the clerk cannot choose; every listed debt goes in.
    static bool TodasObrigatorias();

    // Writes the guide for the chosen debts (in the clerk's order) and
    // gives its number. Refusals are ERecusa with the texts the clerk
    // reads; debts under seizure or protest give -1 with Bloqueios()
    // filled, nothing written.
    int Gerar(const QList<int> &selecionadas, const QDate &vencimento, int responsavel);
    const QList<TBloqueioGuia> &Bloqueios() const { return FBloqueios; }

private:
    QList<TDividaGuiaDiv> FDividas;
    QList<TBloqueioGuia> FBloqueios;
    int FDividaAtual = 0;
};
