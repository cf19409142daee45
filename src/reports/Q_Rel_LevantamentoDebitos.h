#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "LevantamentoComum.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QString>

#include <memory>

class TRelatorioLayout;

// The debt survey of one inscription grouped by the situation of the debt,
// on landscape pages: the unpaid instalments still in the origin module
// (when asked for), the unpaid instalments of the agreements over the
// inscription's debts, and the origin instalments of its open debts. Every
// amount is split into overdue and not yet due, with totals per carnê or
// tribute, per year or agreement, a running total and a summary.
//
// The model reads every row with bound statements and builds the printed
// lines (section captions, group headers, rows, footers) with their totals;
// the layout prints one band per kind of line. In the synthetic kind the
// rows do not print but count all the same.
class TQ_Rel_LevantamentoDebitos
{
public:
    explicit TQ_Rel_LevantamentoDebitos(const TOpcoesLevantamento &opcoes);
    ~TQ_Rel_LevantamentoDebitos();

    TQ_Rel_LevantamentoDebitos(const TQ_Rel_LevantamentoDebitos &) = delete;
    TQ_Rel_LevantamentoDebitos &operator=(const TQ_Rel_LevantamentoDebitos &) = delete;

    // Reads the inscription and builds the report. A ZOC inscription that
    // is no whole number is refused (ERecusa); database errors reach the
    // caller.
    void Abrir();

    TRelatorioLayout &Relatorio();
    // "Levantamento de Débitos - " and the module.
    QString Titulo() const;

    const TCabecalhoLevantamento &Cabecalho() const { return FCabecalho; }
    // The printed lines in order (see the columns in the .cpp file).
    const TConjuntoDados &Linhas() const { return FLinhas; }
    // The summary's rows: overdue, not yet due and their sum.
    const TValoresLevantamento &TotalVencido() const { return FVencido; }
    const TValoresLevantamento &TotalAVencer() const { return FAVencer; }
    TValoresLevantamento TotalDebito() const { return FVencido + FAVencer; }
    // The running total after the last group.
    double Acumulado() const { return FAcumulado; }
    // Whether a section printed: 1 origin, 2 agreements, 3 open debts.
    bool SecaoImpressa(int secao) const;

private:
    struct TLinhaValor;
    void LerOrigem();
    void LerAcordos();
    void LerAbertos();
    void Secao(int secao, const QString &titulo, const QList<TLinhaValor> &linhas);
    void NovaLinha(int tipo, int secao, const QString &texto);
    void LinhaValores(int tipo, int secao, const QString &texto, const QString &lista, const TValoresLevantamento &v);
    void Montar();

    TOpcoesLevantamento FOpcoes;
    TCabecalhoLevantamento FCabecalho;
    QList<TLinhaValor> FOrigem;
    QList<TLinhaValor> FAcordos;
    QList<TLinhaValor> FAbertos;
    TValoresLevantamento FVencido;
    TValoresLevantamento FAVencer;
    double FAcumulado = 0;

    TQ_Padrao_L FBase;
    TConjuntoDados FLinhas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
