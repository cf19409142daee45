#pragma once

#include "Banco.h"
#include "ExecucaoLote.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class IAtualizaDivida;
class IControleProgresso;
class TFormulaGuia;
class TLeitorDividaGuia;

// Payment guides for many debts at once (the debt register's filtered
// debts): one guide per run of debts of the same inscription, in the
// order of origin and inscription. Stale debts are brought up to date
// first, in chunks; a debt under protest keeps its whole group without a
// guide; each guide is an item of its own (a failure leaves no part of it
// and the batch goes on); its debts are locked and must stand as the list
// read them, else the group is refused, listed with the reason. Traffic-fine
// debts (WEXL) give 5 % of each amount to the traffic-safety fund, on its
// own account.

// A debt of the list.
struct TDividaGuiaLote
{
    int RefDivida = 0;
    QString Origem;             // D001
    QString Inscricao;          // D019
    QString AnoCobranca;        // D004
    double Valor = 0;           // D009
    double TotalAtualizado = 0; // D010
    QDateTime DataAtualizacao;  // D025
    double Multa = 0;           // D034
    double Juros = 0;           // D035
    double Correcao = 0;        // D036
    QString Tributo;
    int Devedor = 0;
    QString Nome;
    double FracaoPaga = 0;      // D038
    QString EmExecucao;         // D016
    QString AnoBase;            // D045
    QString Logradouro, Numero, Bairro, Complemento, Cep;
    int RefLote = 0;            // the debt's newest guide; 0: none
    int Grupo = 0;
};

// A debt that kept its group without a guide, or a group whose guide
// failed, and why.
struct TOcorrenciaLote
{
    int Grupo = 0;
    int RefDivida = 0;
    QString Log;
};

// The blocks or errors of a lot as a batch's refused items: the debt, and
// the reason with its group.
QList<TRecusaLote> RecusasDasOcorrencias(const QList<TOcorrenciaLote> &ocorrencias);

class TGuiaQuitacaoLote
{
public:
    // The debts of the register's condition over KOLT_LDIVIDA (alias a),
    // with its bound values.
    TGuiaQuitacaoLote(const QString &filtro, const TValoresSQL &valoresFiltro);
    ~TGuiaQuitacaoLote();

    TGuiaQuitacaoLote(const TGuiaQuitacaoLote &) = delete;
    TGuiaQuitacaoLote &operator=(const TGuiaQuitacaoLote &) = delete;

    // The condition on the filing state from the parameters: pre-filed
    // debts are left out unless ACPREAJU, or ACOREXDA and DIVIEXEC, allow.
    static QString CondicaoExecucao();

    // The guides' due date (today's server date by default).
    QDate DataGeracao;

    // Reads the debts again and numbers their groups.
    void Ler();
    // Keeps only the debts the filter accepts (none: every debt read) and
    // numbers the groups again.
    void Filtrar(std::function<bool(const TDividaGuiaLote &)> filtro);
    bool Filtrado() const { return static_cast<bool>(FFiltro); }
    // The debts of the list that meet a condition of the filter composer
    // over the list's columns (ref_divida, origem, ano_cobranca, valor,
    // total_atualizado, multa, juros, correcao, inscricao,
    // data_atualizacao, tributo, nome, fracao_paga); the list itself is not
    // read again.
    void FiltrarPorCondicao(const QString &condicao);
    // The debts shown, in order, with their groups.
    const QList<TDividaGuiaLote> &Dividas() const { return FDividas; }

    // Brings stale debts up to date and writes one guide per group. False
    // when there is no debt. The outcome is in Bloqueios(), Erros() and
    // RecusasAtualizacao(). A lost connection ends it with the error.
    bool Gerar(IControleProgresso *progresso);
    const QList<TOcorrenciaLote> &Bloqueios() const { return FBloqueios; }
    // The slices of debts whose update was refused (their guides are made
    // with the values stored).
    const QList<TRecusaLote> &RecusasAtualizacao() const { return FRecusasAtualizacao; }
    const QList<TOcorrenciaLote> &Erros() const { return FErros; }
    // The guides made by the last Gerar, in order.
    const QList<int> &Guias() const { return FGuias; }

    // The newest debt guide of this module for each inscription and origin
    // of the condition's debts, found with one query.
    QList<int> GuiasParaImpressao() const;
    // The newest debt guide (module KOLT, debt details) of each debt of a
    // condition over KOLT_LDIVIDA (alias a, values bound), each guide once,
    // found with one query.
    static QList<int> GuiasMaisRecentesDasDividas(const QString &filtro, const TValoresSQL &valores);

    // Runs over the debts in chunks of at most this many.
    static constexpr int TamanhoLoteAtualizacao = 1000;
    // Guides confirmed together.
    static constexpr int GuiasPorConfirmacao = 200;

private:
    void NumerarGrupos();
    void AtualizarDividas(IControleProgresso *progresso);
    void AtualizarLista(const QList<int> &dividas, bool obrigatorio);
    void GerarGuias(IControleProgresso *progresso);
    // Locks the group's debts; the reason, listed among the errors, when
    // one of them changed since the list read it; empty otherwise.
    QString ConferirGrupo(int inicio, int fim);
    void GerarGuiaDoGrupo(int inicio, int fim);
    QString Errar(int grupo, int divida, const QString &mensagem);
    TFormulaGuia &Formula(bool execucao);

    QString FFiltro_SQL;
    TValoresSQL FValoresFiltro;
    QString FCondicaoExecucao;
    std::function<bool(const TDividaGuiaLote &)> FFiltro;
    QList<TDividaGuiaLote> FLidas;
    QList<TDividaGuiaLote> FDividas;
    QList<TOcorrenciaLote> FBloqueios;
    QList<TOcorrenciaLote> FErros;
    QList<TRecusaLote> FRecusasAtualizacao;
    QList<int> FGuias;
    QMap<int, int> FGuiasPorGrupo;               // group -> guide
    QMap<int, TOcorrenciaLote> FErrosPorGrupo;
    std::unique_ptr<IAtualizaDivida> FAtualizador;
    std::unique_ptr<TLeitorDividaGuia> FLeitor;
    int FCodigoFormulaDivida = 0;
    int FCodigoFormulaExecucao = 0;
    std::unique_ptr<TFormulaGuia> FFormulaDivida;
    std::unique_ptr<TFormulaGuia> FFormulaExecucao;
};
