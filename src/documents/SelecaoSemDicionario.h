#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class TConjuntoDados;
class TExecutorSQL;

// The selection of a module that works without the data dictionary: the
// columns, captions and lookups of its one table come from the generator's
// own field list (UVE_GERADOR_DOCUMENTOS, by table and module). The rows
// show nothing until the clerk filters; an empty filter shows them all.
// A field whose PARAMETROS holds a lookup (its first column the stored
// value, its second the text) shows the text in a column "V_" + field and
// hides the stored one. The lookups run read-only, once.

struct TCampoGerador
{
    QString Campo;
    QString Descricao;
    QString Tipo;          // "C", "L" text, "D" date, "F" decimal, "M" memo, "N" integer, "R" money
    QString Parametros;    // the lookup's SQL, or empty
};

class TSelecaoSemDicionario
{
public:
    static inline const QString CampoChave = QStringLiteral("REFERENCIAL");

    TSelecaoSemDicionario(const QString &conexao, const QString &tabela, const QString &modulo);
    ~TSelecaoSemDicionario();

    TSelecaoSemDicionario(const TSelecaoSemDicionario &) = delete;
    TSelecaoSemDicionario &operator=(const TSelecaoSemDicionario &) = delete;

    const QString &Tabela() const { return FTabela; }
    const QList<TCampoGerador> &Campos() const { return FCampos; }
    // The field's caption; empty for a column the list does not name.
    QString Descricao(const QString &campo) const;
    // The lookup of a field: stored value as text -> shown text.
    QHash<QString, QString> Lookup(const QString &campo) const { return FLookups.value(campo.toUpper()); }

    // Gives the data set its fields (the key, the listed columns and their
    // lookup columns) and opens it empty.
    void Montar(TConjuntoDados &dados);
    // Reopens it with the filter's condition; an empty condition shows
    // every row.
    void Filtrar(TConjuntoDados &dados, const QString &condicao);

private:
    void LerCampos();

    QString FConexao;
    QString FTabela;
    QString FModulo;
    QList<TCampoGerador> FCampos;
    QHash<QString, QHash<QString, QString>> FLookups;
};
