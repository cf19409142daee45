#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TInsercaoEmMassa;

// One table's insert, its rows gathered and sent in one bulk insert per
// round (TInsercaoEmMassa: COPY on PostgreSQL); or any statement with "?"
// marks, prepared once, its values gathered by column and sent by execBatch.
class TLoteInsercao
{
public:
    // "insert into tabela (colunas) values (?, ...)".
    TLoteInsercao(const QSqlDatabase &conexao, const QString &tabela, const QStringList &colunas);
    // A statement of its own with one "?" per column, in order.
    TLoteInsercao(const QSqlDatabase &conexao, const QString &sql, int colunas);
    ~TLoteInsercao();

    void Adicionar(const QVariantList &linha);
    // Sends the rows gathered since the last call. Throws EBancoDados when
    // the server refuses the batch.
    void Enviar();

private:
    void Preparar();
    [[noreturn]] void Falhar() const;

    std::unique_ptr<TInsercaoEmMassa> FInsercao;   // the table's insert
    QSqlQuery FConsulta;
    QString FSQL;
    QList<QVariantList> FColunas;
    int FLinhas = 0;
};
