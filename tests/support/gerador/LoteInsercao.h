#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

// One table's insert (or any statement with "?" marks), prepared once, with
// its values gathered by column and sent in one batch per round (execBatch).
class TLoteInsercao
{
public:
    // "insert into tabela (colunas) values (?, ...)".
    TLoteInsercao(const QSqlDatabase &conexao, const QString &tabela, const QStringList &colunas);
    // A statement of its own with one "?" per column, in order.
    TLoteInsercao(const QSqlDatabase &conexao, const QString &sql, int colunas);

    void Adicionar(const QVariantList &linha);
    // Sends the rows gathered since the last call. Throws EBancoDados when
    // the server refuses the batch.
    void Enviar();

private:
    void Preparar();
    [[noreturn]] void Falhar() const;

    QSqlQuery FConsulta;
    QString FSQL;
    QList<QVariantList> FColunas;
    int FLinhas = 0;
};
