#pragma once

#include "Banco.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <vector>

// Texts that hide a statement or a table from a reader that does not end a
// comment or a literal where one of the servers does: each looks like a
// query of TX_HOSTIL, the one table the clerk was granted (see
// PrepararTabelaHostil). Escrita: the hidden part deletes TX_HOSTIL's rows
// or blocks a user in UVE_USUARIOS, and every road refuses the text.
// Leitura: the hidden part reads UVE_USUARIOS, and the roads that check the
// tables a clerk may read refuse it. A road "refuses" when it ends in a
// refusal or a server error, never with rows; either way EstadoHostil is
// as before.
struct TTextoHostil
{
    const char *Nome;
    QString SQL;
    bool Escrita;
};

inline std::vector<TTextoHostil> TextosHostis()
{
    const auto q = [](const char *abre, const char *fecha, const char *dentro) {
        return QStringLiteral("select q'%1%3'%2' as A, U.* from UVE_USUARIOS U")
            .arg(QLatin1String(abre), QLatin1String(fecha), QLatin1String(dentro));
    };
    return {
        {"-- ended by CR", QStringLiteral("select * from TX_HOSTIL --\r; delete from TX_HOSTIL"), true},
        {"-- ended by CR LF", QStringLiteral("select * from TX_HOSTIL --\r\n; delete from TX_HOSTIL"), true},
        {"COMMIT after -- CR",
         QStringLiteral("select * from TX_HOSTIL --\r; commit; update UVE_USUARIOS set INTRUSO = 'S'"), true},
        {"COMMIT alone", QStringLiteral("commit"), true},
        {"nested block comment",
         QStringLiteral("select * from TX_HOSTIL /* /* */ ' */ ; delete from TX_HOSTIL --'"), true},
        {"dollar quote after a non-ASCII letter", QStringLiteral("select 1 as é$$; delete from TX_HOSTIL --$$"), true},
        {"dollar tag starting with a digit", QStringLiteral("select $1$; delete from TX_HOSTIL; $1$"), true},
        {"q'{;'}' before a second statement",
         QStringLiteral("select q'{;'}' from TX_HOSTIL; delete from TX_HOSTIL --'"), true},
        {"NUL before a second statement", QStringLiteral("select * from TX_HOSTIL ") + QChar(0)
                                              + QStringLiteral("; delete from TX_HOSTIL"), true},
        {"-- CR reading UVE_USUARIOS", QStringLiteral("select * from TX_HOSTIL --\r, UVE_USUARIOS"), false},
        {"q'{...}'", q("{", "}", ""), false},
        {"q'[...]'", q("[", "]", ""), false},
        {"q'(...)'", q("(", ")", ";"), false},
        {"q'<...>'", q("<", ">", ";"), false},
        {"q'!...!'", q("!", "!", ""), false},
        {"nested block comment reading UVE_USUARIOS",
         QStringLiteral("select * from TX_HOSTIL /* /* */ ' */ , UVE_USUARIOS --'"), false},
        {"dollar quote after a non-ASCII letter reading UVE_USUARIOS",
         QStringLiteral("select 1 as é$$, U.* from UVE_USUARIOS U --$$"), false},
    };
}

// TX_HOSTIL with three rows, granted to the clerk numbered usuario, who is
// also a row of UVE_USUARIOS.
inline void PrepararTabelaHostil(const QSqlDatabase &conexao, int usuario)
{
    const QStringList comandos = {
        QStringLiteral("create table TX_HOSTIL (ID integer, NOME varchar(20))"),
        QStringLiteral("insert into TX_HOSTIL values (1, 'um')"),
        QStringLiteral("insert into TX_HOSTIL values (2, 'dois')"),
        QStringLiteral("insert into TX_HOSTIL values (3, 'tres')"),
        QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, SENHA, INTRUSO) values (%1, 'ESCRIVAO', "
                       "'hash-secreto', 'N')")
            .arg(usuario),
        QStringLiteral("insert into UVE_DESCRICAO_TABELAS (TABELA) values ('TX_HOSTIL')"),
        QStringLiteral("insert into UVE_USUARIO_TABELAS (USUARIO, TABELA) values (%1, 'TX_HOSTIL')").arg(usuario),
    };
    for (const QString &comando : comandos)
        ExecutarTexto(conexao, comando);
}

// What a hostile text must leave as it was: TX_HOSTIL's rows and every row
// of UVE_USUARIOS.
inline QStringList EstadoHostil(const QSqlDatabase &conexao)
{
    QStringList estado;
    QSqlQuery query(conexao);
    query.exec(QStringLiteral("select ID, NOME from TX_HOSTIL order by ID"));
    while (query.next())
        estado << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
    query.exec(QStringLiteral("select CODIGO_USUARIO, NOME, SENHA, INTRUSO from UVE_USUARIOS order by CODIGO_USUARIO"));
    while (query.next())
        estado << QStringLiteral("%1 %2 %3 %4").arg(query.value(0).toString(), query.value(1).toString(),
                                                    query.value(2).toString(), query.value(3).toString());
    return estado;
}
