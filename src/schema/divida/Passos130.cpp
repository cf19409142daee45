#include "PassosKOLT.h"

#include "AtualizaZEQ.h"
#include "CatalogoBanco.h"

// Steps 9.130 to 9.141 of the module.

namespace {

void passos130_Passo131()
{
    TransacaoPasso([] { Tags(QStringLiteral("DEBISSPP"), QStringLiteral("Certidão")); });
    CriarIndiceKOLT(QStringLiteral("KOLT_EXECUCAO_IX09"), QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_LOTE"));
    CriarIndiceKOLT(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO_IX01"), QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"),
                    QStringLiteral("ID_EXECUCAO"));
    CriarCampoKOLT(QStringLiteral("KOLT_LISTA_BLOQUEIO"), QStringLiteral("DS_MOTIVO"), QStringLiteral("VARCHAR(255)"));
}

// 9.133: the debt's document number takes 14 characters, and so does its
// field in the dictionary.
void passos130_Passo133()
{
    AlterTableField(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D031"), QStringLiteral("VARCHAR(14)"));
    TransacaoPasso([] {
        if (ExisteCampoDicDados(AliasPadrao, QStringLiteral("KOLT_LDivida"), QStringLiteral("D031")))
            ComandoKOLT(QStringLiteral("UPDATE UVE_DICIONARIO_DADOS SET TAMANHO=14"
                                       " WHERE (UPPER(TABELA) = 'KOLT_LDIVIDA' AND UPPER(NOME_CAMPO) = 'D031' AND MODULO = 'KOLT')"));
    });
}

// 9.135: the rows still empty are filled, so that a run cut short between
// the column and its values is finished here.
void passos130_Passo135()
{
    CriarCampoKOLT(QStringLiteral("ZEQ_LOTE"), QStringLiteral("TP_AGRUPAMENTO"), QStringLiteral("SMALLINT"));
    TransacaoPasso([] { ComandoKOLT(QStringLiteral("UPDATE ZEQ_LOTE SET TP_AGRUPAMENTO = 0 WHERE TP_AGRUPAMENTO IS NULL")); });
}

// 9.137: the values of each debt in each agreement. DATE columns are
// timestamps on both servers. The indexes are made when they are missing,
// whether or not the table was new now.
void passos130_Passo137()
{
    CriarTabelaKOLT(
        QStringLiteral("KOLT_ACDIV_HISTORICO"),
        QStringLiteral("CREATE TABLE KOLT_ACDIV_HISTORICO (REF_DIVIDA INTEGER NOT NULL, REF_ACORDO INTEGER NOT NULL, "
                       "DATA TIMESTAMP, VLR_INICIAL DOUBLE PRECISION, VLR_CORRECAO DOUBLE PRECISION, "
                       "VLR_MULTA DOUBLE PRECISION, VLR_JUROS DOUBLE PRECISION, VLR_TOTAL DOUBLE PRECISION, "
                       "FRACAO_PAGA DOUBLE PRECISION, VLRINICIAL_DESC DOUBLE PRECISION, "
                       "VLRCORRECAO_DESC DOUBLE PRECISION, VLRMULTA_DESC DOUBLE PRECISION, "
                       "VLRJUROS_DESC DOUBLE PRECISION, FRACDESC_VLINICIAL DOUBLE PRECISION, "
                       "FRACDESC_VLCORRECAO DOUBLE PRECISION, FRACDESC_VLMULTA DOUBLE PRECISION, "
                       "FRACDESC_VLJUROS DOUBLE PRECISION, "
                       "CONSTRAINT PK_KOLT_ACDIV_HISTORICO PRIMARY KEY (REF_DIVIDA, REF_ACORDO))"));
    CriarIndiceKOLT(QStringLiteral("KOLT_ACDIV_HISTORICO_IDX1"), QStringLiteral("KOLT_ACDIV_HISTORICO"), QStringLiteral("REF_DIVIDA"));
    CriarIndiceKOLT(QStringLiteral("KOLT_ACDIV_HISTORICO_IDX2"), QStringLiteral("KOLT_ACDIV_HISTORICO"), QStringLiteral("REF_ACORDO"));
}

} // namespace

void PassosKOLT130(TCadeiaAlteracoes &cadeia)
{
    cadeia.Passo({9, 129}, {9, 130}, [] {}, [] { Atualiza_ZEQ(9, 17); });
    cadeia.Passo({9, 130}, {9, 131}, &passos130_Passo131, [] { Atualiza_ZEQ(9, 18); });
    cadeia.Passo({9, 131}, {9, 132}, [] {}, [] { Atualiza_ZEQ(9, 19); });
    cadeia.Passo({9, 132}, {9, 133}, &passos130_Passo133);
    cadeia.Passo({9, 133}, {9, 134}, [] {
        CriarCampoKOLT(QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("XML_TJ"), TipoBinarioKOLT());
        CriarCampoKOLT(QStringLiteral("KOLT_INTIMACAO"), QStringLiteral("OBS_EXTRA"), QStringLiteral("VARCHAR(50)"));
    });
    cadeia.Passo({9, 134}, {9, 135}, &passos130_Passo135);
    cadeia.Passo({9, 135}, {9, 136}, [] {}, [] { Atualiza_ZEQ(9, 21); });
    cadeia.Passo({9, 136}, {9, 137}, &passos130_Passo137);
    for (int passo = 138; passo <= 141; ++passo) {
        const int zeq = passo - 116;   // 9.138 asks for 9.22, ..., 9.141 for 9.25
        cadeia.Passo({9, passo - 1}, {9, passo}, [] {}, [zeq] { Atualiza_ZEQ(9, zeq); });
    }
}
