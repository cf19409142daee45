#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// One line of the log of a kit run: the execution, what happened to it,
// 0 done or 1 failure, and (signing) the archive entry.
struct TLinhaLogKit
{
    int IdExecucao = 0;
    QString Log;
    int Status = 0;
    QString NomeCDA;
};

// The log of a generation, signing or sending run, one line per event of
// an execution, in order; the windows show it in their grid.
class TModeloLogKit : public QAbstractTableModel
{
public:
    enum TColuna { ColExecucao = 0, ColLog, ColStatus, ColNomeCDA, ColContagem };

    using QAbstractTableModel::QAbstractTableModel;

    void Adicionar(int idExecucao, const QString &log, int status, const QString &nomeCDA = QString());
    void Limpar();
    const QList<TLinhaLogKit> &Linhas() const { return FLinhas; }
    // Some line has status 1.
    bool HaFalhas() const;

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    QList<TLinhaLogKit> FLinhas;
};
