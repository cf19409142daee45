#pragma once

#include "ResumoGrade.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;
class TConjuntoDados;

// The detail level of a grid: the rows of a second data set that belong to
// one master row, read when that master is first opened and kept until the
// master's rows are read again. The detail data set's SQL names the master
// row's key by placeholders of the link fields' names
// ("... WHERE LOTE = :LOTE"); each opening binds the master row's values to
// them, reads every row and keeps a copy of the shown columns. Rows are kept
// by the master's key, not by its position, so they follow their master
// when the master's rows are sorted or read again.
class TDetalheGrade
{
public:
    // camposLigacao: the master's fields that are the detail's placeholders,
    // separated by ";". colunas: the detail's fields shown, in order; empty:
    // its visible fields.
    TDetalheGrade(TConjuntoDados *detalhe, const QString &camposLigacao, const QStringList &colunas);

    // The master row's key: the values of its link fields; empty when the
    // master has no such field.
    QString Chave(const QAbstractItemModel &mestre, int linha) const;
    bool Lido(const QString &chave) const { return FLinhas.contains(chave); }
    // Reads the detail rows of the master row unless read already. Throws
    // what the detail data set throws, and EKoltErro when the master lacks
    // a link field or the detail a column; nothing is kept then.
    void Ler(const QAbstractItemModel &mestre, int linha);
    // Read rows of a master key (none when not read).
    int Quantidade(const QString &chave) const;
    QVariant Valor(const QString &chave, int linha, int coluna) const;
    // The text a cell shows: the data set's display value written by the
    // formatter with the field's display format.
    QString Texto(const QString &chave, int linha, int coluna) const;
    void DefinirFormatador(TFormatarValor formatar) { FFormatar = std::move(formatar); }

    // The shown columns: titles, field names and display formats.
    int Colunas() const { return int(FCampos.size()); }
    QStringList Titulos() const { return FTitulos; }
    QStringList Campos() const { return FCampos; }
    int IndiceColuna(const QString &campo) const;
    Qt::Alignment Alinhamento(int coluna) const;
    // Display width in characters (0: not given).
    int Largura(int coluna) const;

    // Forgets every read row (the master's rows were read again).
    void Esquecer() { FLinhas.clear(); }

private:
    // A detail row as shown: per column its value and text.
    struct TLinha
    {
        QVariantList Valores;
        QVariantList Exibidos;
    };

    QPointer<TConjuntoDados> FDados;
    QStringList FLigacao;
    QStringList FCampos;
    QStringList FTitulos;
    QList<Qt::Alignment> FAlinhamentos;
    QList<int> FLarguras;
    QStringList FFormatos;
    TFormatarValor FFormatar;
    QHash<QString, QList<TLinha>> FLinhas;   // by master key
};
