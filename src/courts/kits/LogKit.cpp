/*
 * Holds the lines of a kit run in one list and serves them to Qt views as a flat table, announcing
 * each change through the model's begin and end calls.
 */
#include "LogKit.h"

void TModeloLogKit::Adicionar(int idExecucao, const QString &log, int status, const QString &nomeCDA)
{
    const int linha = int(FLinhas.size());
    // Must precede the append; with 3 lines held, the new row is first and last at index 3.
    beginInsertRows(QModelIndex(), linha, linha);
    // Longer texts are cut silently: a 300-character message keeps its first 255.
    FLinhas.append({idExecucao, log.left(255), status, nomeCDA.left(100)});
    endInsertRows();
}

void TModeloLogKit::Limpar()
{
    beginResetModel();
    FLinhas.clear();
    endResetModel();
}

bool TModeloLogKit::HaFalhas() const
{
    // An empty log counts as having no failures.
    for (const TLinhaLogKit &linha : FLinhas)
        if (linha.Status == 1)
            return true;
    return false;
}

int TModeloLogKit::rowCount(const QModelIndex &pai) const
{
    // Rows have no children, so a valid parent yields 0.
    return pai.isValid() ? 0 : int(FLinhas.size());
}

int TModeloLogKit::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : ColContagem;
}

QVariant TModeloLogKit::data(const QModelIndex &indice, int papel) const
{
    // The row check keeps at() within the list.
    if (!indice.isValid() || indice.row() >= FLinhas.size() || papel != Qt::DisplayRole)
        return QVariant();
    const TLinhaLogKit &linha = FLinhas.at(indice.row());
    switch (indice.column()) {
    case ColExecucao: return linha.IdExecucao;
    case ColLog: return linha.Log;
    case ColStatus: return linha.Status;
    case ColNomeCDA: return linha.NomeCDA;
    default: return QVariant();
    }
}

QVariant TModeloLogKit::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QVariant();
    switch (secao) {
    case ColExecucao: return QStringLiteral("Execução");
    case ColLog: return QStringLiteral("Log");
    case ColStatus: return QStringLiteral("Situação");
    case ColNomeCDA: return QStringLiteral("Arquivo CDA");
    default: return QVariant();
    }
}
