#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "LevantamentoComum.h"
#include "Q_Padrao.h"

#include <QString>

#include <memory>

class TRelatorioLayout;
struct TBlocosLevantamento;

// The debt survey of one inscription grouped by the situation of its
// execution process, on landscape pages: the unpaid instalments still in
// the origin module (when asked for), then every unpaid instalment of its
// debts, open or in agreement, grouped by filing stage, execution process,
// situation (agreements first), year or agreement date and tribute or
// agreement, each group split into overdue and not yet due, and the totals.
//
// An agreement is filed under the greatest stage of its debts; agreements
// sort by their creation date as a date, each agreement a group of its own.
class TrelLevantamentoDebitosPorExecucao
{
public:
    explicit TrelLevantamentoDebitosPorExecucao(const TOpcoesLevantamento &opcoes);
    ~TrelLevantamentoDebitosPorExecucao();

    TrelLevantamentoDebitosPorExecucao(const TrelLevantamentoDebitosPorExecucao &) = delete;
    TrelLevantamentoDebitosPorExecucao &operator=(const TrelLevantamentoDebitosPorExecucao &) = delete;

    // Reads the inscription and builds the report (ERecusa for a ZOC
    // inscription that is no whole number; database errors reach the
    // caller).
    void Abrir();

    TRelatorioLayout &Relatorio();
    QString Titulo() const;

    const TCabecalhoLevantamento &Cabecalho() const { return FCabecalho; }
    // The printed lines in order: TIPO (see the .cpp file) and TEXTO.
    const TConjuntoDados &Linhas() const { return FLinhas; }
    const TValoresLevantamento &TotalVencido() const { return FVencido; }
    const TValoresLevantamento &TotalAVencer() const { return FAVencer; }
    TValoresLevantamento TotalDebito() const { return FVencido + FAVencer; }
    double Acumulado() const { return FAcumulado; }

    // One instalment of the debt part with its group keys.
    struct TParcelaDivida
    {
        QString Estagio;        // D016: N, P, S
        QString Processo;       // number, empty when none
        int ProcessoAno = 0;
        QString Cnj;
        int Situacao = 0;       // 1 agreement, 0 open
        QDate Criacao;          // of an agreement
        QString Ano;            // of an open debt
        QString Tributo;        // open: the tribute's description; agreement: its carnê
        int Carne = 0;
        QString TipoAcordo;
        QString Aviso;
        int Parcela = 0;
        QDate Vencimento;
        TValoresLevantamento Valores;
        bool Vencida = false;
    };

private:
    void LerAcordos();
    void LerAbertos();
    void ParteOrigem();
    void ParteDividas();
    void NovaLinha(int tipo, const QString &texto, const QString &texto2 = QString());
    void LinhaValores(int tipo, const QString &texto, const QString &lista, const TValoresLevantamento &v);
    void FecharBlocos(int tipoVencidas, int tipoAVencer, const QString &rotuloVencidas, TBlocosLevantamento &blocos);
    void LinhaParcela(int tipo, int parcela, const QDate &vencimento, const TValoresLevantamento &valores, bool vencida,
                      TBlocosLevantamento &blocos);
    void Montar();

    TOpcoesLevantamento FOpcoes;
    TCabecalhoLevantamento FCabecalho;
    QList<TParcelaOrigemLevantamento> FOrigem;
    QList<TParcelaDivida> FDividas;
    TValoresLevantamento FVencido;
    TValoresLevantamento FAVencer;
    double FAcumulado = 0;

    TQ_Padrao_L FBase;
    TConjuntoDados FLinhas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
