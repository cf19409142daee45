#pragma once

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"

#include <QSqlDatabase>
#include <QString>

// What the benchmarks of the court filings need on the generated set (the
// base schema), which upgrade steps add or the generator leaves behind.

// The court call log, here without its key to the sessions, which the
// benchmarks do not open.
inline void CriarLogTribunalBench()
{
    if (ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PETICIONAMENTO_LOG")))
        return;
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    ExecutarTexto(db, QStringLiteral("create sequence KOLT_PETICIONAMENTO_LOG_G01"));
    ExecutarTexto(db, QStringLiteral("create table KOLT_PETICIONAMENTO_LOG (ID_PETICIONAMENTO_LOG integer not null "
                                     "primary key, ID_SESSAO integer not null, ID_ORIGEM integer, TP_ORIGEM smallint, "
                                     "DT_ENVIO timestamp not null, DT_RETORNO timestamp, DS_FUNCAO varchar(250))"));
}

// The generator of the petitions' keys after the keys the generated set
// wrote.
inline void AjustarChavesPeticionamentoBench()
{
    const qlonglong maximo =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_PETICIONAMENTO), 0) from KOLT_PETICIONAMENTO"), {})
            .toLongLong();
    ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                  QStringLiteral("alter sequence KOLT_PETICIONAMENTO_G01 restart with %1")
                      .arg(TDialeto::DaConexao(AliasPadrao).ReinicioDeSequencia(maximo + 1)));
}
