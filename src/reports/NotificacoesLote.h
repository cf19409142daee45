#pragma once

#include "ConjuntoDados.h"

#include <QByteArray>
#include <QString>

// The debt notices of one notice batch, to show or print again the stored
// notice or guide of a row (qryNotificacoes). The documents themselves are
// read one at a time, when asked for; nothing is regenerated or changed.
class TNotificacoesLote
{
public:
    static const QString Nome;

    TNotificacoesLote();

    // Reads the batch's rows: DIVIDA, IDNOTIFICACAOGERADA, REFDOCUMENTO,
    // ID_GUIA_QUITACAO (0 when none), GUIA ("Sim"/"Não"),
    // INSCRICAO_ORIGEM, LOTE, MODULO. False, and no rows, when the batch
    // has no notice.
    bool Pesquisar(int lote);
    void Fechar();

    TConjuntoDados &Linhas() { return FLinhas; }
    // The batch found ("" when none) and the band caption that describes it.
    const QString &Lote() const { return FLote; }
    const QString &Titulo() const { return FTitulo; }

    // The stored documents of a row (by its notice).
    QByteArray Documento(int linha);
    QByteArray Guia(int linha);
    int Guia_Id(int linha);

    // The audit lines of a print, with the grid's filter caption (empty:
    // no filter), cut to the audit column.
    QString TextoAuditoriaNotificacao(int linha, const QString &filtro);
    QString TextoAuditoriaGuia(int linha, const QString &filtro);

private:
    QVariant Valor(int linha, const QString &campo);

    TConjuntoDados FLinhas;
    QString FLote;
    QString FTitulo;
};
