#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QString>

#include <memory>

class TListaOcorrencias;
class TRelatorioLayout;

// The occurrences report of the occurrence frame ("Histórico de
// ocorrências"): the occurrences of the origins the frame lists, each
// origin once, newest first, under a header naming the origin (instalment,
// carnê, execution, debt or person) with its taxpayer and the debt's
// inscription data. A layout built in code on the portrait report base,
// with its standard frame; the history prints in a memo that grows with it.
//
// Made from a list that is not empty (TListaOcorrencias::RecusaImpressao);
// it reads everything when created (database errors reach the creator).
class TQ_Rel_Ocorrencias
{
public:
    explicit TQ_Rel_Ocorrencias(TListaOcorrencias &lista);
    ~TQ_Rel_Ocorrencias();

    TQ_Rel_Ocorrencias(const TQ_Rel_Ocorrencias &) = delete;
    TQ_Rel_Ocorrencias &operator=(const TQ_Rel_Ocorrencias &) = delete;

    // The report to preview, print or save.
    TRelatorioLayout &Relatorio() { return *FRelatorio; }
    // The rows printed (TB_Dados) and the header over the columns.
    const TConjuntoDados &Dados() const { return FDados; }
    QString Cabecalho() const { return FCabecalho; }
    // Writes the audit line of the printing (after the preview).
    void Auditar();

private:
    void LerCabecalho(const QString &tipo, int origem, int referencialOcorrencia);
    void LerLinhas(TListaOcorrencias &lista, bool comParcela);
    void Montar(const QString &tipoPrimeiraLinha, bool comParcela);

    TQ_Padrao FBase;
    TConjuntoDados FDados;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
    QString FCabecalho;
    QString FPalavrasAuditoria;
    QString FAuditoria;
};

// The debt status shown after "Situação:" (0 "Em Aberto" ... 6
// "Suspenso"); empty for a null or unknown code.
QString SituacaoDividaRelatorio(const QVariant &situacao);
// A history as the report's rich memo prints it: RTF as it is, anything
// else as plain text with its line breaks (never read as markup).
QString HistoricoRelatorio(const QString &historico);
