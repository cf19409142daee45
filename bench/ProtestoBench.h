#pragma once

// What the protest benchmarks need of a generated set, and the parameters
// of their lots.

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "DevedoresEnderecoBench.h"
#include "FuncoesDB.h"
#include "IndicesDesempenho.h"
#include "LoteExecucao.h"
#include "PassosKOLT.h"

#include <QSqlDatabase>

// What the upgrade and a clerk's register give a database and the generated
// set lacks: the named locks' table, the protest tables with the file's
// columns, with comLog the answers' log (its user left unchecked: the set
// has no users), the owners with their addresses, and a bank (7001).
inline void PrepararProtestoBench(bool comLog)
{
    CriarTravasBench();
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROTESTO_DIVIDA")))
        CriarTabelasProtesto();
    CriarCampoKOLT(QStringLiteral("KOLT_PROTESTO"), QStringLiteral("FORMATO"), QStringLiteral("VARCHAR(5)"));
    CriarCampoKOLT(QStringLiteral("KOLT_PROTESTO"), QStringLiteral("DT_TRANSMISSAO"), QStringLiteral("TIMESTAMP"));
    CriarCampoKOLT(QStringLiteral("KOLT_PROTESTO"), QStringLiteral("NOME_ARQUIVO"), QStringLiteral("VARCHAR(50)"));
    if (comLog) {
        CriarGeneratorKOLT(QStringLiteral("KOLT_PROTESTO_LOG_G01"));
        const QString log = QStringLiteral("KOLT_PROTESTO_LOG");
        CriarTabelaKOLT(log, QStringLiteral("CREATE TABLE KOLT_PROTESTO_LOG (REFERENCIAL INTEGER NOT NULL, "
                                            "DATA TIMESTAMP DEFAULT %1 NOT NULL, ID_USUARIO INTEGER NOT NULL, "
                                            "ID_PROTESTO INTEGER NOT NULL, ID_DIVIDA INTEGER NOT NULL, "
                                            "ID_PROTESTO_DIVIDA INTEGER NOT NULL, TP_OCORRENCIA VARCHAR(1), "
                                            "ID_LOTE INTEGER, ID_SEQUENCIA INTEGER, HISTORICO %2, "
                                            "CONSTRAINT PK_KOLT_PROTESTO_LOG PRIMARY KEY (REFERENCIAL))")
                                 .arg(PostgresKOLT() ? QStringLiteral("localtimestamp") : QStringLiteral("'NOW'"),
                                      TipoTextoKOLT()));
        CriarForeignKeyKOLT(log, QStringLiteral("ID_DIVIDA"), QStringLiteral("KOLT_PROTESTO_LOG_FK01"),
                            QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
        CriarForeignKeyKOLT(log, QStringLiteral("ID_PROTESTO"), QStringLiteral("KOLT_PROTESTO_LOG_FK03"),
                            QStringLiteral("KOLT_PROTESTO"), QStringLiteral("ID_PROTESTO"));
        CriarForeignKeyKOLT(log, QStringLiteral("ID_PROTESTO_DIVIDA"), QStringLiteral("KOLT_PROTESTO_LOG_FK04"),
                            QStringLiteral("KOLT_PROTESTO_DIVIDA"), QStringLiteral("ID_PROTESTO_DIVIDA"));
        CriarForeignKeyKOLT(log, QStringLiteral("TP_OCORRENCIA"), QStringLiteral("KOLT_PROTESTO_LOG_FK05"),
                            QStringLiteral("KOLT_PROTESTO_OCORRENCIA_TP"), QStringLiteral("CD_OCORRENCIA_TP"));
        CriarTriggerChaveKOLT(QStringLiteral("KOLT_PROTESTO_LOG_TG01"), log, QStringLiteral("REFERENCIAL"),
                              QStringLiteral("KOLT_PROTESTO_LOG_G01"));
    }
    CriarDevedoresComEnderecoBench();
    ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                  QStringLiteral("insert into UVE_BANCOS (REFERENCIAL, BANCO, AGENCIA, NOME_BANCO) "
                                 "values (7001, '001', '1234-5', 'Banco')"));
    CriarIndicesDesempenho(AliasPadrao);
    RecalcularEstatisticas(AliasPadrao);
}

// A text lot of presenter 999 in São Paulo, on bank 7001.
inline TParametrosProtesto ParametrosProtestoBench()
{
    TParametrosProtesto p;
    p.Apresentante = QStringLiteral("999");
    p.Municipio = 3550308;
    p.Banco = 7001;
    p.Conta = QStringLiteral("99887-6");
    p.Aceite = QStringLiteral("B");
    p.Formato = QStringLiteral("TXT");
    return p;
}
