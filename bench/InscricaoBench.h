#pragma once

// What the inscription benchmarks share: the server a run measures, the
// program's objects and the register rows the generated carnês need before
// they can be inscribed, the carnês to inscribe, and the bare batches.

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ProcedimentosZEQ.h"
#include "SentencasPreparadas.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>
#include <string>

namespace benchinscricao {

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
    // The register was empty when the copy's statistics were taken: without
    // new ones the planner takes these tables for empty, as no clerk's
    // database is, and joins them by scanning them once per carnê.
    if (ConexaoPostgres(db))
        ExecutarTexto(db, QStringLiteral("analyze"));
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

// The bare read of one module's carnês to inscribe (status 2): every open
// instalment with its carnê and register entry, in carnê order. Appends a
// debt row per carnê and a detail row per instalment, numbering the debts
// on from d000 and d017, and the keys of the instalments and carnês to
// mark; counts the carnês in lidos. The server's message when the read is
// refused, else empty.
inline QString bin_LerCarnesNus(QSqlDatabase &db, const QString &modulo, const QDate &dataInscricao, int &d000,
                                int &d017, int &lidos, QList<QVariantList> &dividas, QList<QVariantList> &detalhes,
                                QList<QVariantList> &parcelas, QList<QVariantList> &carnes)
{
    const bool iptu = modulo == QLatin1String("IPTU");
        QSqlQuery leitura(db);
    leitura.setForwardOnly(true);
    leitura.prepare(QStringLiteral("select P.REFERENCIAL, P.REFERENCIAL_CARNE, P.PARCELA, P.VENCIMENTO, P.VALOR, "
                                   "C.COMPETENCIA, C.TRIBUTO, C.AVISO, D.%2, CAD.%3 "
                                   "from %1_PARCELAS P join %1_CARNES C on C.REFERENCIAL = P.REFERENCIAL_CARNE "
                                   "join %4 D on D.REFERENCIAL = C.REFERENCIAL_DADOS "
                                   "join %5 CAD on CAD.REFERENCIAL = D.%6 "
                                   "where C.STATUS = ? and P.STATUS in (0, 1, 3, 7) and P.PARCELA > 0 "
                                   "order by P.REFERENCIAL_CARNE, P.REFERENCIAL")
                        .arg(modulo, iptu ? QStringLiteral("I000") : QStringLiteral("M000"),
                             iptu ? QStringLiteral("I001") : QStringLiteral("M001"),
                             iptu ? QStringLiteral("IPTU_DADOS_ANUAIS") : QStringLiteral("PONF_DADOS_ANUAIS"),
                             iptu ? QStringLiteral("DRYX_IMOVEIS") : QStringLiteral("DRYX_MOBILIARIO"),
                             iptu ? QStringLiteral("REFERENCIAL_IMOVEIS") : QStringLiteral("REFERENCIAL_MOBILIARIO")));
    leitura.addBindValue(2);
    if (!leitura.exec())
        return leitura.lastError().text();
    int carneAtual = 0;
    double total = 0;
    QVariantList cabeca;
    auto fecharDivida = [&] {
        if (carneAtual == 0)
            return;
        cabeca[7] = total;
        cabeca[8] = total;
        bin_Acrescentar(dividas, cabeca);
        carnes[0].append(carneAtual);
        ++lidos;
    };
    while (leitura.next()) {
        const int carne = leitura.value(1).toInt();
        if (carne != carneAtual) {
            fecharDivida();
            carneAtual = carne;
            total = 0;
            ++d000;
            cabeca = {d000, modulo, leitura.value(5).toString().left(4), QDate::currentDate(),
                      QStringLiteral("%1").arg(leitura.value(7).toInt(), 8, 10, QLatin1Char('0')),
                      leitura.value(9), QDateTime(dataInscricao, QTime(0, 0)), 0.0, 0.0, ++d017,
                      leitura.value(8), leitura.value(6)};
        }
        const double valor = leitura.value(4).toDouble();
        total += valor;
        bin_Acrescentar(detalhes, {d000, leitura.value(0), leitura.value(2), leitura.value(3), valor, 0.0});
        parcelas[0].append(leitura.value(0));
    }
    fecharDivida();
    return QString();
}

} // namespace benchinscricao
