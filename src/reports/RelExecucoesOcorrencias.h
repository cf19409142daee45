#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class TRelatorioLayout;

// What the clerk chose: the period of the occurrence (both days whole),
// the kinds and occurrences (none: every kind) and a text the history must
// contain, matched literally.
struct TFiltroExecucoesOcorrencias
{
    QDate Inicio;
    QDate Fim;
    QList<int> TiposOcorrencia;
    QList<int> Ocorrencias;
    QString Historico;
};

// The occurrences recorded on execution processes within a period
// (qryOcorrenciasExecucoes): one row per occurrence with its process, the
// process's first debt (for a split process, that of its surviving sibling
// of the same forum protocol), the debtor named in the filing and the user.
class TOcorrenciasExecucoes
{
public:
    static const QString Nome;

    TOcorrenciasExecucoes();

    void Filtrar(const TFiltroExecucoesOcorrencias &filtro);
    void Fechar();
    // Filtered and not changed since.
    bool Filtrado() const { return FFiltrado; }

    // ID_EXECUCAO, PROCESSO, INSCRICAO, PROCESSO_CNJ, STATUSEXECUCAO,
    // STATUS (its text), DEVEDOR_AJUIZADO, DATA, NOME_USUARIO,
    // DS_TP_OCORRENCIA, HISTORICO.
    TConjuntoDados &Linhas() { return FLinhas; }
    // The processes the rows name, each counted once.
    int QuantidadeProcessos() const { return FProcessos; }
    const TFiltroExecucoesOcorrencias &Filtro() const { return FFiltro; }

private:
    TConjuntoDados FLinhas;
    TFiltroExecucoesOcorrencias FFiltro;
    int FProcessos = 0;
    bool FFiltrado = false;
};

// The printed list of the filtered occurrences ("Relatório de Processos de
// Execução / Ocorrências por Período").
class TfrmRelExecucoesOcorrencias
{
public:
    explicit TfrmRelExecucoesOcorrencias(TOcorrenciasExecucoes &ocorrencias);
    ~TfrmRelExecucoesOcorrencias();

    // Refuses a statement not filtered or empty with the window's error.
    static void Validar(const TOcorrenciasExecucoes &ocorrencias);
    static QString Titulo(const QDate &inicio, const QDate &fim);
    TRelatorioLayout &Relatorio();

private:
    TOcorrenciasExecucoes &FOcorrencias;
    TQ_Padrao_L FBase;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
