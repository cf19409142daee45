#pragma once

#include "dmRojPessoa.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The first row of a query by one value, kept to be read by column name:
// the views the taxpayer classes load from.
class TLinhaLida
{
public:
    void Ler(const QString &sql, const QString &parametro, const QVariant &valor);
    bool Achou() const { return !FValores.isEmpty(); }
    // A column of the row read, null when absent or when nothing was read.
    QVariant Campo(const QString &nomeCampo) const;

private:
    QStringList FColunas;
    QVariantList FValores;
};

// The SQL of the taxpayer row (NAQ_CONTRIBUINTE) that every kind shares.
// The routines that write answer a text, empty when all went well; none
// opens or ends a transaction (the taxpayer's save holds one around them).
class TdmContribuinte
{
public:
    // Reads the person and its taxpayer row, if any.
    void startVwContribuinte(int idPessoa);
    // A column of the row read, null when absent or when nothing was read.
    QVariant getValueFieldContribuinte(const QString &nomeCampo) const;

    // The person has a taxpayer row, asked of the database now.
    static bool ExisteContribuinte(int idPessoa);
    // The highest taxpayer code plus one; 1 when there is none.
    static int ProximoCodigo();
    // The person that holds the code; -1 when nobody does.
    static int DonoDoCodigo(int codigo);

    // Inserts or updates ATIVO and CD_CONTRIBUINTE (codigo -1: null).
    QString InsUpdContribuinte(int idPessoa, int ativo, int codigo, bool insercao);
    // The last InsUpdContribuinte failed because another taxpayer holds
    // the code.
    bool CodigoDuplicado() const { return FCodigoDuplicado; }
    // Deletes the row. referenciado tells whether the server refused it
    // because other rows still point to it.
    QString DeleteContribuinte(int idPessoa, bool &referenciado);
    // One change-memory row of the person (ROJ_PESSOA_MEM).
    QString insMemoria(int idPessoa, const QString &campo, const QString &atual, const QString &anterior,
                       const QDateTime &momento);

private:
    TdmRojPessoa FdmRojPessoa;
    TLinhaLida FVisao;
    bool FCodigoDuplicado = false;
};
