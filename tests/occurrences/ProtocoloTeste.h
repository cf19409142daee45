/*
 * Fills the protocol tables with three processes and the rows their codes point to.
 * ProcessoProtocoloTeste writes one process with fixed subject, group and location codes, and
 * CriarProtocoloTeste calls it three times before adding the descriptions, users, dispatch and
 * tramitations that match. The process rows go through AliasPadrao and the others through the
 * given banco, so both must reach the same database.
 */
#pragma once

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"

#include <QDateTime>
#include <QString>

// A small protocol for the lookup tests: process 123/2020 (key 1) of the
// property-tax module and 7/2021 (key 2) of no module, both of inscription
// InscricaoProtocoloTeste (it holds a quote); 8/2021 (key 3) of the
// services-tax module for another inscription. Process 1 has one dispatch
// and two tramitations, the second not received yet.
inline const QString InscricaoProtocoloTeste = QStringLiteral("01.02'03");

// Subject 5, group 4 and location 6 are written into the statement and must agree with the rows
// CriarProtocoloTeste adds. The number is stored as given: callers pad it to ten digits
// themselves, as in "0000000123" for 123.
inline void ProcessoProtocoloTeste(int geral, const QString &numero, const QString &ano, int sistema,
                                   const QString &inscricao)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("insert into PRO_CADASTRO (NUMERO_PROCESSO, ANO_PROCESSO, ASSUNTO, PROCESSO_GERAL, "
                              "NOME_INTERESSADO, GRUPO_INTERESSES, LOCALIZACAO_ATUAL, DATA_RECEBIMENTO, SISTEMA, "
                              "INSCRICAO) values (:N, :A, 5, :G, 'José D''Ávila', 4, 6, :D, :S, :I)"));
    c.Vincular(QStringLiteral("N"), numero);
    c.Vincular(QStringLiteral("A"), ano);
    c.Vincular(QStringLiteral("G"), geral);
    // All processes share this moment, so their order cannot be tested by it.
    c.Vincular(QStringLiteral("D"), QDateTime(QDate(2020, 2, 1), QTime(8, 0)));
    c.Vincular(QStringLiteral("S"), sistema);
    c.Vincular(QStringLiteral("I"), inscricao);
    c.Executar();
}

inline void CriarProtocoloTeste(TBancoTeste &banco)
{
    ProcessoProtocoloTeste(1, QStringLiteral("0000000123"), QStringLiteral("2020"), 1, InscricaoProtocoloTeste);
    ProcessoProtocoloTeste(2, QStringLiteral("0000000007"), QStringLiteral("2021"), 0, InscricaoProtocoloTeste);
    // Differs from the other two in both module and inscription, so a search by
    // InscricaoProtocoloTeste must leave it out.
    ProcessoProtocoloTeste(3, QStringLiteral("0000000008"), QStringLiteral("2021"), 2, QStringLiteral("99"));
    banco.Executar(QStringLiteral("insert into PRO_GRUPO_INTERESSES (CODIGO, DESCRICAO) values (4, 'CONTRIBUINTES')"));
    banco.Executar(QStringLiteral("insert into PRO_ASSUNTOS (CODIGO_ASSUNTO, DESCRICAO, TIPO, ATIVO) "
                                  "values (5, 'REVISÃO DE IPTU', 0, 'S')"));
    // The trailing spaces in the abbreviation show whether a reader trims it.
    banco.Executar(QStringLiteral("insert into UVE_ORGANOGRAMA (REFERENCIAL, SIGLA, DESCRICAO) "
                                  "values (6, 'PROC  ', 'Procuradoria Fiscal')"));
    banco.Executar(QStringLiteral("insert into UVE_ORGANOGRAMA (REFERENCIAL, SIGLA, DESCRICAO) values (7, 'ARQ', 'Arquivo')"));
    banco.Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                  "values (31, 'ANA', 'Ana Souza', 'N')"));
    banco.Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                  "values (32, 'RUI', 'Rui Lima', 'N')"));
    banco.Executar(QStringLiteral("insert into PRO_SITUACAO_DESPACHO (CODIGO, DESCRICAO) values (1, 'DEFERIDO')"));
    banco.Executar(QStringLiteral("insert into PRO_CODIGOS_TRAMITACAO (CODIGO, DESCRICAO) values (2, 'PARECER')"));
    // Dispatches and tramitations refer to the process by its key, 1, not by its number 123.
    banco.Executar(QStringLiteral("insert into PRO_DESPACHOS (REFERENCIAL, DATA, REF_USUARIO, SITUACAO, HISTORICO, "
                                  "PROC_GERAL) values (40, '2020-02-03 10:00:00', 31, 1, 'Deferido em parte', 1)"));
    banco.Executar(QStringLiteral("insert into PRO_MOVIMENTACAO (REF_TRAM_PROC, DATA_ENVIO, USUARIO_ENVIO, "
                                  "CODIGO_TRAMITACAO, LOCAL_TRAMITACAO, DATA_RECEBIMENTO, USUARIO_RECEBIMENTO, "
                                  "PROCESSO_GERAL) values (50, '2020-02-04 09:00:00', 31, 2, 6, "
                                  "'2020-02-05 11:00:00', 32, 1)"));
    // Receipt date and receiving user are left out, so a lookup that demands a receiving user
    // would lose this row. It goes to place 7, while the process itself still names 6 as its
    // location.
    banco.Executar(QStringLiteral("insert into PRO_MOVIMENTACAO (REF_TRAM_PROC, DATA_ENVIO, USUARIO_ENVIO, "
                                  "CODIGO_TRAMITACAO, LOCAL_TRAMITACAO, PROCESSO_GERAL) "
                                  "values (51, '2020-02-06 09:00:00', 32, 2, 7, 1)"));
}
