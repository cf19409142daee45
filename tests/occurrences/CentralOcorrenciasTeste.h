#pragma once

#include "BancoTeste.h"
#include "DocumentosOcorrencia.h"

#include <QString>
#include <QStringList>

// The records around a debt and their occurrences, as the occurrence viewer
// reads them:
//   debt 100 (IPTU inscription "12'34", year 2020) in agreement 200 (notice
//     77), with the cancelled agreement 201 (notice 78) in its history and
//     the execution 300 (process " 123 "/2021);
//   debt 102 of the same execution, in agreement 210 (notice 90);
//   debt 101 of the same inscription, without execution, in agreement 220;
//   debt 103 of a public-prices guide: two instalments of carnê 60 (notice
//     9, data row 65) are its origin instalments.
// The property (10), its yearly row (20), carnê 30 (notice 555, 2020) and
// instalments 40 and 41 are the origin of the IPTU debts.
//
// Occurrences (key: kind, origin, date), all of user 501 unless said:
//   1 KOCD 100 10/01/2024 "123/2020", superseded (ATIVO 2) by 12 with one
//     stored and one linked document; 2 KOCD 100 10/02/2024 "/" inactive;
//   12 KOCD 100 01/03/2024, the correction of 1 (principal 1);
//   3 KOCA 201 01/05/2023; 13 KOCA 200 02/05/2023; 4 KOPA 251 03/05/2023;
//   18 KOPA 250 06/05/2023;
//   5 KOCA 210 04/05/2023 (debt 102's agreement); 9 KOPR 300 05/05/2023;
//   6 IPCI 10; 7 IPCA 30; 8 IPPA 41 (June 2022);
//   10 KOCD 101; 14 KOCA 220 (debt 101's own);
//   11 IPCA with the key of agreement 200 (another kind: never a KOCA row);
//   15 ZOCD 65, 16 ZOCA 60, 17 ZOPA 70 (2019).
inline void CriarCentralOcorrenciasTeste(TBancoTeste &banco)
{
    const QStringList sql = {
        "insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
        "values (501, 'ANA', '  Ana Souza  ', 'N')",
        "insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, ST_TP_OCORRENCIA, CODSIS) "
        "values (901, 'NOTIFICAÇÃO', 2, 1, 0)",
        "insert into ZEQ_OCORRENCIA (ID_OCORRENCIA, ID_TP_OCORRENCIA, DS_OCORRENCIA) values (905, 901, 'AVISO POSTAL')",

        "insert into DRYX_IMOVEIS (REFERENCIAL, I000) values (10, '12''34')",
        "insert into DRYX_IMOVEIS (REFERENCIAL, I000) values (11, '99')",
        "insert into IPTU_DADOS_ANUAIS (REFERENCIAL, I000) values (20, '12''34')",
        "insert into IPTU_CARNES (REFERENCIAL, REFERENCIAL_DADOS, COMPETENCIA, AVISO) values (30, 20, '202001', 555)",
        "insert into IPTU_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA) values (40, 30, 1)",
        "insert into IPTU_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA) values (41, 30, 2)",

        "insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, PR_EXECUCAO, PR_EXECUCAO_ANO) values (300, 0, ' 123 ', 2021)",
        "insert into KOLT_LDIVIDA (D000, D001, D019, D004, D012, D029, ID_EXECUCAO) "
        "values (100, 'IPTU', '12''34', '2020 ', 200, 1, 300)",
        "insert into KOLT_LDIVIDA (D000, D001, D019, D004, D012, D029) values (101, 'IPTU', '12''34', '2021', 220, 1)",
        "insert into KOLT_LDIVIDA (D000, D001, D019, D004, D012, D029, ID_EXECUCAO) "
        "values (102, 'IPTU', '12''34', '2019', 210, 1, 300)",
        "insert into KOLT_LDIVIDA (D000, D001, D019, D004, D029) values (103, 'ZOC', '65', '2019', 0)",
        "insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, STATUS) values (100, 40, 1, 0)",
        "insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, STATUS) values (100, 41, 2, 0)",

        "insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, STATUS, AVISO) values (200, 100, 2, 77)",
        "insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, STATUS, AVISO) values (201, 100, 6, 78)",
        "insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, STATUS, AVISO) values (210, 102, 2, 90)",
        "insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, STATUS, AVISO) values (220, 101, 2, 91)",
        "insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA) values (250, 200, 1)",
        "insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA) values (251, 201, 1)",
        "insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA) values (260, 210, 0)",
        "insert into KOLT_ACORDOS_HISTORICO (REF_ACORDO, REF_DIVIDA, VALOR_QUITADO) values (201, 100, 0.25)",

        "insert into ZOC_CARNES (REFERENCIAL, REFERENCIAL_DADOS, COMPETENCIA, AVISO) values (60, 65, '201905', 9)",
        "insert into ZOC_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA) values (70, 60, 1)",
        "insert into ZOC_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA) values (71, 60, 2)",
        "insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, STATUS) values (103, 70, 1, 0)",
        "insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, STATUS) values (103, 71, 2, 0)",
    };
    for (const QString &s : sql)
        banco.Executar(s);

    struct TOcorrenciaFixture
    {
        int Referencial;
        const char *Tipo;
        int Origem;
        const char *Data;
        const char *Processo;
        const char *Historico;
        int Ativo;
        int Principal;
    };
    const TOcorrenciaFixture ocorrencias[] = {
        {1, "KOCD", 100, "2024-01-10 09:00:00", "123/2020", "Primeira versão", 2, 1},
        {2, "KOCD", 100, "2024-02-10 09:00:00", "/", "Linha um\nLinha dois", 0, 0},
        {12, "KOCD", 100, "2024-03-01 09:00:00", " 45 / 2019 ", "Corrigida", 1, 1},
        {3, "KOCA", 201, "2023-05-01 09:00:00", "", "Acordo cancelado", 1, 0},
        {13, "KOCA", 200, "2023-05-02 09:00:00", "", "Acordo ativo", 1, 0},
        {4, "KOPA", 251, "2023-05-03 09:00:00", "", "Parcela do cancelado", 1, 0},
        {18, "KOPA", 250, "2023-05-06 09:00:00", "", "Parcela do ativo", 1, 0},
        {5, "KOCA", 210, "2023-05-04 09:00:00", "", "Acordo da outra dívida", 1, 0},
        {9, "KOPR", 300, "2023-05-05 09:00:00", "", "Ajuizada", 1, 0},
        {6, "IPCI", 10, "2022-06-01 09:00:00", "", "Imóvel", 1, 0},
        {7, "IPCA", 30, "2022-06-02 09:00:00", "", "Carnê", 1, 0},
        {8, "IPPA", 41, "2022-06-03 09:00:00", "", "Parcela", 1, 0},
        {10, "KOCD", 101, "2022-06-04 09:00:00", "", "Outra dívida", 1, 0},
        {14, "KOCA", 220, "2022-06-05 09:00:00", "", "Acordo sem execução", 1, 0},
        {11, "IPCA", 200, "2022-06-06 09:00:00", "", "Outro tipo", 1, 0},
        {15, "ZOCD", 65, "2019-07-01 09:00:00", "", "Guia", 1, 0},
        {16, "ZOCA", 60, "2019-07-02 09:00:00", "", "Carnê da guia", 1, 0},
        {17, "ZOPA", 70, "2019-07-03 09:00:00", "", "Parcela da guia", 1, 0},
    };
    for (const TOcorrenciaFixture &o : ocorrencias) {
        banco.Executar(QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, ID_PRINCIPAL, REF_ORIGEM, TIPO, "
                                      "REF_USUARIO, DATA, ULT_ALTERACAO, HISTORICO, PROCESSO, EDITAVEL, MOTIVO, "
                                      "ID_TP_OCORRENCIA, ID_OCORRENCIA, ATIVO) values (%1, %2, %3, '%4', 501, "
                                      "'%5', '%5', '%6', '%7', 0, 0, 901, 905, %8)")
                           .arg(o.Referencial)
                           .arg(o.Principal)
                           .arg(o.Origem)
                           .arg(QString::fromUtf8(o.Tipo), QString::fromUtf8(o.Data), QString::fromUtf8(o.Historico),
                                QString::fromUtf8(o.Processo))
                           .arg(o.Ativo));
    }

    // The documents of occurrence 1 (and so of its correction 12): one
    // stored against it, one stored elsewhere and linked to it; one of
    // another table that does not count.
    GarantirPivotDocumentos();
    qrySalvarDocumento(QStringLiteral("Aviso de recebimento"), QByteArray("Recebido em 12/03/2024."),
                       QStringLiteral("KOLT"), QStringLiteral("UVE_OCORRENCIAS"), 1, QStringLiteral(".txt"));
    const int compartilhado = qrySalvarDocumento(QStringLiteral("Edital"), QByteArray("Edital de citação."),
                                                 QStringLiteral("KOLT"), QStringLiteral("UVE_OCORRENCIAS"), 0,
                                                 QStringLiteral(".txt"));
    qrySalvarVinculo(compartilhado, 1);
    qrySalvarDocumento(QStringLiteral("Planta"), QByteArray("png"), QStringLiteral("KOLT"),
                       QStringLiteral("KOLT_LDIVIDA"), 1, QStringLiteral(".png"));
}
