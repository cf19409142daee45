#pragma once

#include "Banco.h"
#include "BancoSQL.h"
#include "ProcedimentosZEQ.h"

#include <QSqlDatabase>
#include <QString>

// The owners of the generated set's debts, with their delivery addresses,
// as a clerk's register gives them and the generated set lacks: each debt
// a property debt (module IPTU) whose debtor is the property's owner, a
// natural person with a CPF and a delivery address; each property on one
// street, with its district and post code, in the client's municipality
// (which has its court code), so that every delivery address the address
// routines give is complete. Run on a fresh copy of the set, before its
// indexes and statistics are made.
inline void CriarDevedoresComEnderecoBench()
{
    const auto sql = [](const QString &texto) { ExecutarTexto(QSqlDatabase::database(AliasPadrao, false), texto); };
    sql(QStringLiteral("update KOLT_LDIVIDA set D001 = 'IPTU', D011 = cast(D019 as integer)"));
    sql(QStringLiteral("insert into ROJ_ESTADO (ID_ESTADO, UF, DS_ESTADO) values (9901, 'SP', 'São Paulo')"));
    sql(QStringLiteral("insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO) values (9901, 'Campinas', 9901)"));
    sql(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO) select distinct "
                       "cast(D019 as integer), 0, 'Contribuinte ' || D019 from KOLT_LDIVIDA"));
    sql(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO, DT_NASCIMENTO) "
                       "select ID_PESSOA, '52998224725', '1234567', cast('1970-01-02' as date) from ROJ_PESSOA"));
    sql(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, ENTREGA, DS_LOGRADOURO, "
                       "NR_ENDERECO, BAIRRO, CEP, ID_MUNICIPIO) select ID_PESSOA, ID_PESSOA, 1, 1, 'Rua das Flores', "
                       "'12', 'Centro', '13000000', 9901 from ROJ_PESSOA"));
    sql(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I002, I007, I010) select ID_PESSOA, "
                       "cast(ID_PESSOA as varchar(20)), 1, '12', '13000000' from ROJ_PESSOA"));
    sql(QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF, CODIGO_TJRJ) "
                       "values (9909901, 'Campinas', 'SP', 77)"));
    sql(QStringLiteral("delete from UVE_CLIENTES"));
    sql(QStringLiteral("insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO) values ('Prefeitura', 9909901)"));
    sql(QStringLiteral("insert into DRYX_BAIRROS (B000, B001) values (1, 'Centro')"));
    sql(QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L000, L004, L005) values (1, 1, 'Rua das Flores', 1)"));
    // The address routines the upgrade gives every database.
    ProcedimentosZEQ::PROC_DRYX_ENDERECOS();
    ProcedimentosZEQ::PROC_KOLT_ENDERECOS();
}
