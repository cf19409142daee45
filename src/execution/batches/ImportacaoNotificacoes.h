#pragma once

#include "ItensLote.h"

#include <QList>
#include <QString>
#include <QStringList>

class TConjuntoDados;

// Taking the debts of friendly-collection notice batches (status 1) into an
// execution batch.

// The choices of the import window.
struct TFiltroImportacaoNotificacoes
{
    int Ano = 0;                      // ANO_LOTE of the notice batches
    QList<int> Lotes;                 // NR_LOTE of the chosen notice batches; empty: every one of the year
    bool ApenasEmAberto = false;      // "Apenas dívidas em aberto"
    bool SemLivro = false;            // "Incluir também as inscrições sem livro da dívida"
    bool ComAcordo = false;           // "Com acordo em dia e marcar os processos como suspensos"
    double Minimo = 0;
    double Maximo = 0;                // 0: no maximum
    QString CondicaoFiltro;           // the filter composer's condition over KOLT_LDIVIDA (alias A), or empty
};

// A notice batch of the list.
struct TLoteNotificacaoExecucao
{
    int Id = 0;
    int Numero = 0;
    QString Abertura;
    QString Descricao;
    QString Usuario;
};

// A debt offered for import.
struct TDividaNotificacao
{
    int NrLote = 0;
    TDividaLote Divida;               // Inscricao holds INSCRICAO_ORIGEM, Devedor DEVEDOR
    QString Nome;
    double Valor = 0;
};

class TImportacaoNotificacoes
{
public:
    // The years that have notice batches of status 1, most recent first.
    static QList<int> Anos();
    // The notice batches of status 1 of the year, by number; numero above 0
    // keeps that number only.
    static QList<TLoteNotificacaoExecucao> Lotes(int ano, int numero = 0);
    // The debts of the notices of those batches that have no item in the
    // execution batch yet and pass the filter.
    static QList<TDividaNotificacao> Dividas(int loteExecucao, const TFiltroImportacaoNotificacoes &filtro);
    // The window's two levels as data sets, closed and ready to open: the
    // notice batches of the year (numero above 0 keeps that number) by
    // NR_LOTE, and, as their detail, the debts Dividas gives for the batch
    // whose number the placeholder :NR_LOTE names.
    static void PrepararLotes(TConjuntoDados &lotes, int ano, int numero = 0);
    static void PrepararDividas(TConjuntoDados &dividas, int loteExecucao, const TFiltroImportacaoNotificacoes &filtro);
    // The detail's shown fields, in order.
    static QStringList ColunasDividas();
    // Refuses an empty choice of notice batches.
    static void ConferirEscolha(const QList<int> &lotes);
    // Adds the debts as items of the execution batch in one unit, with the
    // progress when given: each run of consecutive debts with the same key
    // (origin inscription, debtor or both) gets the next group number of the
    // batch. A refused debt or a stop undoes the whole import. Gives the
    // number of items written.
    static int Importar(int loteExecucao, const QList<TDividaNotificacao> &dividas, TChaveGrupoLote chave,
                        IControleProgresso *progresso = nullptr);
};
