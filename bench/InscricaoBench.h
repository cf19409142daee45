#pragma once

// What the inscription benchmarks share: the server a run measures, the
// program's objects and the register rows the generated carnês need before
// they can be inscribed, the carnês to inscribe, and the bare batches.

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "ProcedimentosZEQ.h"
#include "SentencasPreparadas.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace benchinscricao {

struct TServidorBin
{
    std::function<void()> AbrirCopia;
    int Carnes = 0;
};

// One timed run of a benchmark on a server, by the wall clock, in
// milliseconds: each of these runs writes the whole set once.
inline void bin_RegistrarUmaVez(const std::string &nome, void (*funcao)(benchmark::State &, const TServidorBin *),
                                const TServidorBin &servidor)
{
    benchmark::RegisterBenchmark(nome.c_str(), funcao, &servidor)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

inline void bin_Executar(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(AliasPadrao, false));
    if (!query.exec(sql))
        throw EKoltErro(query.lastError().text() + QStringLiteral(" — ") + sql);
}

// The template holds the base schema: the objects the program's upgrade
// steps and its start-up add, that the inscription uses, are added here.
inline void bin_PrepararObjetos()
{
    const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(db, QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                         "constraint PK_UVE_TRAVAS primary key (NOME))"));
    if (!ExisteGenerator(AliasPadrao, QStringLiteral("KOLT_LDIVIDA_G01")))
        ExecutarTexto(db, QStringLiteral("create sequence KOLT_LDIVIDA_G01"));
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_LISTA_BLOQUEIO"), QStringLiteral("TP_BLOQUEIO")))
        ExecutarTexto(db, QStringLiteral("alter table KOLT_LISTA_BLOQUEIO add TP_BLOQUEIO smallint"));
    ProcedimentosZEQ::PROC_PESSOA_BLOQUEADA();
    TSentencasPreparadas::Esvaziar(AliasPadrao);
}

// What the register holds for the carnês to inscribe (status 1 in the
// generator): a yearly data row and a register entry with an owner for
// each data reference, and the carnê printed (2). The debt counter goes
// past the generated debts.
inline void bin_PrepararCadastro()
{
    struct TModulo
    {
        const char *modulo;
        const char *dados;
        const char *ligacao;
        const char *ident;
        const char *cadastro;
        const char *pessoa;
    };
    const TModulo modulos[] = {
        {"IPTU", "IPTU_DADOS_ANUAIS", "REFERENCIAL_IMOVEIS", "I000", "DRYX_IMOVEIS", "I001"},
        {"PONF", "PONF_DADOS_ANUAIS", "REFERENCIAL_MOBILIARIO", "M000", "DRYX_MOBILIARIO", "M001"},
    };
    bin_PrepararObjetos();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    db.transaction();
    for (const TModulo &m : modulos) {
        const QString modulo = QString::fromLatin1(m.modulo);
        bin_Executar(QStringLiteral("insert into %1 (REFERENCIAL, %2, %3) "
                                    "select distinct REFERENCIAL_DADOS, REFERENCIAL_DADOS, "
                                    "cast(REFERENCIAL_DADOS as varchar(20)) from %4_CARNES C "
                                    "where not exists (select 1 from %1 D where D.REFERENCIAL = C.REFERENCIAL_DADOS)")
                         .arg(QString::fromLatin1(m.dados), QString::fromLatin1(m.ligacao), QString::fromLatin1(m.ident), modulo));
        bin_Executar(QStringLiteral("insert into %1 (REFERENCIAL, %2, %3) "
                                    "select REFERENCIAL, %2, 1000 + REFERENCIAL from %4 D "
                                    "where not exists (select 1 from %1 CAD where CAD.REFERENCIAL = D.REFERENCIAL)")
                         .arg(QString::fromLatin1(m.cadastro), QString::fromLatin1(m.ident), QString::fromLatin1(m.pessoa),
                              QString::fromLatin1(m.dados)));
        bin_Executar(QStringLiteral("update %1_CARNES set STATUS = 2 where STATUS = 1").arg(modulo));
    }
    db.commit();
    AtualizaGenerator(QStringLiteral("KOLT_LDIVIDA_G01"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
}

// What the register holds for the carnês to inscribe (status 1 in the
// generator): a yearly data row and a register entry with an owner for
// each data reference, and the carnê printed (2). The debt counter goes
// past the generated debts. With tributos, the carnês' tributes are
// registered too.
inline void bin_PrepararCadastro(bool tributos)
{
    struct TModulo
    {
        const char *modulo;
        const char *dados;
        const char *ligacao;
        const char *ident;
        const char *cadastro;
        const char *pessoa;
    };
    const TModulo modulos[] = {
        {"IPTU", "IPTU_DADOS_ANUAIS", "REFERENCIAL_IMOVEIS", "I000", "DRYX_IMOVEIS", "I001"},
        {"PONF", "PONF_DADOS_ANUAIS", "REFERENCIAL_MOBILIARIO", "M000", "DRYX_MOBILIARIO", "M001"},
    };
    bin_PrepararObjetos();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    db.transaction();
    for (const TModulo &m : modulos) {
        const QString modulo = QString::fromLatin1(m.modulo);
        bin_Executar(QStringLiteral("insert into %1 (REFERENCIAL, %2, %3) "
                                    "select distinct REFERENCIAL_DADOS, REFERENCIAL_DADOS, "
                                    "cast(REFERENCIAL_DADOS as varchar(20)) from %4_CARNES C "
                                    "where not exists (select 1 from %1 D where D.REFERENCIAL = C.REFERENCIAL_DADOS)")
                         .arg(QString::fromLatin1(m.dados), QString::fromLatin1(m.ligacao), QString::fromLatin1(m.ident), modulo));
        bin_Executar(QStringLiteral("insert into %1 (REFERENCIAL, %2, %3) "
                                    "select REFERENCIAL, %2, 1000 + REFERENCIAL from %4 D "
                                    "where not exists (select 1 from %1 CAD where CAD.REFERENCIAL = D.REFERENCIAL)")
                         .arg(QString::fromLatin1(m.cadastro), QString::fromLatin1(m.ident), QString::fromLatin1(m.pessoa),
                              QString::fromLatin1(m.dados)));
        bin_Executar(QStringLiteral("update %1_CARNES set STATUS = 2 where STATUS = 1").arg(modulo));
        // The tributes of the carnês, which the batch selection joins.
        if (tributos)
            bin_Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) "
                                    "select distinct C.TRIBUTO, '%1', 'Tributo' from %1_CARNES C "
                                    "where not exists (select 1 from ZEQ_TRIBUTOS T where T.TRIBUTO = C.TRIBUTO)")
                         .arg(modulo));
    }
    db.commit();
    AtualizaGenerator(QStringLiteral("KOLT_LDIVIDA_G01"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
}

struct TCarneBin
{
    QString Modulo;
    int Carne;
};

inline QList<TCarneBin> bin_CarnesAInscrever()
{
    QList<TCarneBin> carnes;
    for (const QString &modulo : {QStringLiteral("IPTU"), QStringLiteral("PONF")}) {
        QSqlQuery query(QSqlDatabase::database(AliasPadrao, false));
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("select REFERENCIAL from %1_CARNES where STATUS = 2 order by REFERENCIAL").arg(modulo)))
            throw EKoltErro(query.lastError().text());
        while (query.next())
            carnes.append({modulo, query.value(0).toInt()});
    }
    return carnes;
}

inline bool bin_Lote(QSqlQuery &query, const QList<QVariantList> &colunas)
{
    for (int i = 0; i < colunas.size(); ++i)
        query.bindValue(i, colunas.at(i));
    return query.execBatch();
}

inline void bin_Acrescentar(QList<QVariantList> &colunas, const QVariantList &valores)
{
    for (int i = 0; i < valores.size(); ++i)
        colunas[i].append(valores.at(i));
}

inline int bin_Quantidade(const char *variavel, int padrao)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(variavel, &ok);
    return ok && n > 0 ? n : padrao;
}

} // namespace benchinscricao
