#pragma once

#include "FormulaGuia.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The guide made on the spot for one inscription (menu "Geração de Guia de
// Quitação (Dívida)"): in debt mode for its open debts, brought up to date
// with a chosen update formula and spread over the accounts by a chosen
// guide formula run once per debt; in instalment mode for the open
// instalments of its agreements, each valued for the guide's date.

// A debt or an instalment of the list.
struct TItemGuiaDivida
{
    int Referencial = 0;        // the debt (D000) or the instalment
    QString Origem;             // D001 (debts)
    QString AnoCobranca;        // D004 (debts)
    double Valor = 0;           // D009, or the instalment's value
    double ValorAtualizado = 0; // D010 (debts)
    int RefCarne = 0;           // the agreement carnê (instalments)
    int Parcela = 0;            // the instalment's number
    QDate Vencimento;           // the instalment's due date
    bool BloqueadaPenhora = false;
    QString LotePenhora;
};

// A formula or a layout of a list; negative codes head the layout groups.
struct TOpcaoGuia
{
    int Codigo = 0;
    QString Nome;
};

class TGuiaQuitacaoDivida
{
public:
    // Reads the parameters (DIVIEXEC, FORMGUIE, FORMDIVA/FORMEXEA,
    // LYPDGQDV, LYPDGQPC, RESPGUIA, RELUSADO).
    TGuiaQuitacaoDivida();

    bool Divida = true;          // debt mode; false: agreement instalments
    bool DividasEmExecucao = false;
    int PadraoAtualizacao = 0;
    int PadraoGuia = 0;
    int PadraoLayoutDivida = 0;
    int PadraoLayoutParcela = 0;
    bool ResponsavelVisivel = false;
    bool LayoutsPorUso = true;

    // The origin choices, and the modules each one takes.
    static QStringList Origens();
    static QStringList ModulosDaOrigem(int origem);

    // The inscription of a debt; empty when there is no such debt.
    static QString InscricaoDaDivida(int refDivida);
    // Lists the inscription's debts or instalments (by the mode) of the
    // origin; false when none.
    bool Pesquisar(const QString &inscricao, int origem);
    const QList<TItemGuiaDivida> &Itens() const { return FItens; }
    const QString &Inscricao() const { return FInscricao; }

    // Brings every debt of the search up to date for the date with the
    // formula and marks them with it (D054). Throws the updater's errors.
    void AtualizarDividas(int formula, const QDate &data);

    // The text refusing a date before today; empty when the date is fine.
    QString RecusaData(const QDate &data) const;

    // Update formulas (kind 2) and guide formulas (kinds 1 and 4) of the
    // module, valid today, by name.
    static QList<TOpcaoGuia> FormulasAtualizacao();
    static QList<TOpcaoGuia> FormulasGuia();
    // The layouts of the mode's document kind (7 debts, 8 instalments):
    // by use (the three most printed, those printed, those never printed,
    // each under its heading -1, -2, -3) or by description.
    QList<TOpcaoGuia> Layouts() const;

    // The items the guide takes: all when todos, else those at the rows.
    QList<TItemGuiaDivida> Escolhidos(const QList<int> &linhas, bool todos) const;
    // Debt mode: the debts that keep the guide from being made.
    QList<TBloqueioGuia> Bloqueios(const QList<TItemGuiaDivida> &itens, bool todos) const;
    // Writes the guide for the items and gives its number. Debt mode runs
    // the guide formula once per debt and adds the values of each account
    // over the debts; instalment mode values each instalment for the date.
    int Gerar(const QList<TItemGuiaDivida> &itens, int formulaGuia, const QString &modulo, const QDate &data,
              int responsavel);

private:
    QList<TItemGuiaDivida> FItens;
    QString FInscricao;
    int FOrigem = 0;
};
