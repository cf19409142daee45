/*
 * Puts a run of upgrades on the chain it is given, each starting at the version where the one
 * before it ends. Three steps change the KOLT database themselves, through the shared helpers that
 * open the step transactions; the others have an empty body and pass a second callable that asks
 * Atualiza_ZEQ for a version. The account rows and the index are checked for before they are made,
 * so repeating those steps adds no second copy.
 */
#include "PassosKOLT.h"

#include "AtualizaZEQ.h"
#include "Banco.h"
#include "CatalogoBanco.h"

// Steps 9.160 to 9.169 of the module.

namespace {

// 9.163: the accounts of vehicle fines and of the traffic fund, each only
// where its number is free.
void passos160_Contas()
{
    // VARIAVEL is "C_" plus Nome cast to CHAR(10), so Nome may have at most 8 characters although
    // its own column takes 15: WEXLPRIN gives C_WEXLPRIN, exactly 10. Descricao must fit 40.
    struct TConta {
        int Conta;
        const char *Nome;
        const char *Descricao;
    };
    const TConta contas[] = {
        {26, "WEXLPRIN", "Valor Principal Tributo - WEXL"},
        {27, "WEXLCORR", "Correcao Tributo - WEXL"},
        {28, "WEXLMUL", "Multa Tributo - WEXL"},
        {29, "WEXLJUR", "Juros Tributo - WEXL"},
        {30, "FUNSET", "Fundo Nac. de Seg. e Educ. de Transito"},
    };
    TransacaoPasso([&] {
        // RDB$DATABASE has a single row, so each SELECT yields one account or, when the number is
        // taken, none. CONTA and CONTA2 must carry the same number, or the check would look at
        // another account.
        for (const TConta &conta : contas)
            ComandoKOLT(QStringLiteral("INSERT INTO ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, "
                                       "COMPETENCIA, USAR_EXECUCAO) "
                                       "SELECT 'KOLT', CAST(:CONTA AS INTEGER), CAST(:NOME AS CHAR(15)), "
                                       "CAST(:DESCRICAO AS CHAR(40)), CAST(:VARIAVEL AS CHAR(10)), 1, 'S', '', 'N' "
                                       "FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM ZEQ_PLANO_CONTAS "
                                       "WHERE MODULO = 'KOLT' AND CONTA = :CONTA2)"),
                        {{QStringLiteral("CONTA"), conta.Conta},
                         {QStringLiteral("NOME"), QString::fromLatin1(conta.Nome)},
                         {QStringLiteral("DESCRICAO"), QString::fromLatin1(conta.Descricao)},
                         {QStringLiteral("VARIAVEL"), QStringLiteral("C_") + QString::fromLatin1(conta.Nome)},
                         {QStringLiteral("CONTA2"), conta.Conta}});
    });
}

// 9.164: instalments by payment date, newest first. Guarded, so that a run
// that stopped after creating it does not fail at every start.
void passos160_IndicePagamentos()
{
    if (ExisteIndice(AliasPadrao, QStringLiteral("KOLT_PARCELAS_DTPAGDESC"))) {
        RegistrarAlteracaoIgnorada(QStringLiteral("CriarIndice"), QStringLiteral("KOLT_PARCELAS_DTPAGDESC"),
                                   TAlteracaoIgnorada::TMotivo::Existe);
        return;
    }
    // Firebird sets the direction for the whole index, PostgreSQL for the column, hence two texts.
    DefinicaoKOLT(QStringLiteral("CREATE DESCENDING INDEX kolt_parcelas_dtpagdesc ON KOLT_PARCELAS (DATA_PAGTO)"),
                  QStringLiteral("CREATE INDEX kolt_parcelas_dtpagdesc ON kolt_parcelas USING btree (data_pagto DESC)"));
}

} // namespace

void PassosKOLT160(TCadeiaAlteracoes &cadeia)
{
    cadeia.Passo({9, 159}, {9, 160}, [] {
        CriarCampoKOLT(QStringLiteral("ZEQ_LOTE"), QStringLiteral("ARQUIVADO"), QStringLiteral("DM_LOGICO_NAO"));
        CriarCampoKOLT(QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("ID_LAYOUT_PETICAO"), QStringLiteral("INTEGER"));
        TransacaoPasso([] {
            GravarConfig(36, QStringLiteral("Habilitar assinatura digital do responsável pela dívida ativa"));
            GravarConfig(37, QStringLiteral("Certificado digital do responsável pela dívida ativa"));
            GravarConfig(38, QStringLiteral("Habilitar geração de petição antes do envio"));
        });
    });
    cadeia.Passo({9, 160}, {9, 161}, [] {}, [] { Atualiza_ZEQ(9, 32); });
    cadeia.Passo({9, 161}, {9, 162}, [] {}, [] { Atualiza_ZEQ(9, 32); });
    cadeia.Passo({9, 162}, {9, 163}, &passos160_Contas);
    cadeia.Passo({9, 163}, {9, 164}, &passos160_IndicePagamentos);
    for (int passo = 165; passo <= 169; ++passo) {
        const int zeq = passo - 132;   // 9.165 asks for 9.33, ..., 9.169 for 9.37
        // zeq is captured by value, so the callable stays valid after the loop's turn has ended.
        cadeia.Passo({9, passo - 1}, {9, passo}, [] {}, [zeq] { Atualiza_ZEQ(9, zeq); });
    }
}
