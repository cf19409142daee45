#pragma once

#include "BancoSQL.h"
#include "Excecoes.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>

// The bare engine's reads that the report benchmarks measure the program
// against: a statement prepared forward-only, its values bound by position
// and its rows walked, with nothing of the program in between.

// Prepares a forward-only statement; the server's message when it refuses.
inline void PrepararLeituraNua(QSqlQuery &q, const QString &sql)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EKoltErro(q.lastError().text());
}

// Runs a prepared statement with the values bound by position.
inline void ExecutarLeituraNua(QSqlQuery &q, const QVariantList &valores)
{
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores.at(i));
    if (!q.exec())
        throw EKoltErro(q.lastError().text());
}

// Columns of each row a bare read keeps besides its sum: the first as a
// key, the second and the third as dates.
struct TColetaLeituraNua
{
    QList<int> *Chaves = nullptr;
    QList<QDate> *Datas = nullptr;
    QList<QDate> *Pagamentos = nullptr;
};

// Walks the rows of a statement just run: every number of each row goes
// into soma and each row counts in linhas; the columns coleta names are
// kept.
inline void SomarLinhasNuas(QSqlQuery &q, double &soma, qsizetype &linhas, const TColetaLeituraNua &coleta = {})
{
    const int colunas = q.record().count();
    while (q.next()) {
        ++linhas;
        for (int i = 0; i < colunas; ++i)
            soma += q.value(i).toDouble();
        if (coleta.Chaves)
            coleta.Chaves->append(q.value(0).toInt());
        if (coleta.Datas)
            coleta.Datas->append(q.value(1).toDateTime().date());
        if (coleta.Pagamentos)
            coleta.Pagamentos->append(q.value(2).toDateTime().date());
    }
}

// A prepared statement run with its values and its rows summed, as
// SomarLinhasNuas does; it may run again with other values.
inline void LerPreparadaNua(QSqlQuery &q, const QVariantList &valores, double &soma, qsizetype &linhas,
                            const TColetaLeituraNua &coleta = {})
{
    ExecutarLeituraNua(q, valores);
    SomarLinhasNuas(q, soma, linhas, coleta);
}

// One bare read: the statement prepared, run with its values and its rows
// summed.
inline void LerNua(QSqlDatabase &db, const QString &sql, const QVariantList &valores, double &soma, qsizetype &linhas,
                   const TColetaLeituraNua &coleta = {})
{
    QSqlQuery q(db);
    PrepararLeituraNua(q, sql);
    LerPreparadaNua(q, valores, soma, linhas, coleta);
}

// A bare side that reads a whole statement of the main connection, each
// value of each row taken; an empty read is an error.
inline std::function<void()> LeituraNuaCompleta(const QString &texto)
{
    return [texto] {
        QSqlQuery q(QSqlDatabase::database(AliasPadrao, false));
        q.setForwardOnly(true);
        if (!q.prepare(texto) || !q.exec())
            throw EKoltErro(q.lastError().text() + u'\n' + texto);
        const int colunas = q.record().count();
        int linhas = 0;
        while (q.next()) {
            for (int c = 0; c < colunas; ++c)
                q.value(c);
            ++linhas;
        }
        if (linhas == 0)
            throw EKoltErro(QStringLiteral("leitura vazia"));
    };
}
