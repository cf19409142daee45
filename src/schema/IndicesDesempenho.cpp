#include "IndicesDesempenho.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Excecoes.h"
#include "PassosAlteracao.h"

#include <QSqlDatabase>

namespace {

// An index on plain columns: one statement for both servers.
TIndiceDesempenho indices_Colunas(const QString &nome, const QString &tabela, const QString &colunas)
{
    const QString sql = QStringLiteral("create index %1 on %2 (%3)").arg(nome, tabela, colunas);
    return {nome, tabela, sql, sql};
}

// An index on the columns of a foreign key, for the servers that do not
// index one by themselves.
TIndiceDesempenho indices_ChaveEstrangeira(const QString &nome, const QString &tabela, const QString &colunas)
{
    TIndiceDesempenho indice = indices_Colunas(nome, tabela, colunas);
    indice.ColunasDeChaveEstrangeira = true;
    return indice;
}

} // namespace

const QVector<TIndiceDesempenho> &IndicesDesempenho()
{
    static const QVector<TIndiceDesempenho> lista = {
        // Parameters are read by their code in any case: the lookup compares
        // upper(PARAMETRO), which only an index on that expression serves.
        {QStringLiteral("UVE_PARAMETROS_IX01"), QStringLiteral("UVE_PARAMETROS"),
         QStringLiteral("create index UVE_PARAMETROS_IX01 on UVE_PARAMETROS computed by (upper(PARAMETRO))"),
         QStringLiteral("create index UVE_PARAMETROS_IX01 on UVE_PARAMETROS (MODULO, upper(PARAMETRO))")},
        // Table descriptions are looked up by the name in upper case,
        // whatever case it was written in.
        {QStringLiteral("UVE_DESCRICAO_TABELAS_IX01"), QStringLiteral("UVE_DESCRICAO_TABELAS"),
         QStringLiteral("create index UVE_DESCRICAO_TABELAS_IX01 on UVE_DESCRICAO_TABELAS "
                        "computed by (upper(TABELA))"),
         QStringLiteral("create index UVE_DESCRICAO_TABELAS_IX01 on UVE_DESCRICAO_TABELAS (upper(TABELA))")},
        // The occurrence viewer finds the debts of an execution process and
        // the yearly rows of an inscription.
        indices_Colunas(QStringLiteral("KOLT_LDIVIDA_IX03"), QStringLiteral("KOLT_LDIVIDA"),
                        QStringLiteral("ID_EXECUCAO")),
        indices_Colunas(QStringLiteral("IPTU_DADOS_ANUAIS_IX01"), QStringLiteral("IPTU_DADOS_ANUAIS"),
                        QStringLiteral("I000")),
        indices_Colunas(QStringLiteral("PONF_DADOS_ANUAIS_IX01"), QStringLiteral("PONF_DADOS_ANUAIS"),
                        QStringLiteral("M000")),
        // The debts of an agreement carnê, and the debts of an origin
        // inscription within its module.
        indices_Colunas(QStringLiteral("KOLT_LDIVIDA_IX04"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D012")),
        indices_Colunas(QStringLiteral("KOLT_LDIVIDA_IX05"), QStringLiteral("KOLT_LDIVIDA"),
                        QStringLiteral("D019, D001")),
        // The highest inscription and certificate numbers of a year, read at
        // every inscription by a descending walk (Firebird walks an index
        // one way only).
        {QStringLiteral("KOLT_LDIVIDA_IX06"), QStringLiteral("KOLT_LDIVIDA"),
         QStringLiteral("create descending index KOLT_LDIVIDA_IX06 on KOLT_LDIVIDA (D028, D017)"),
         QStringLiteral("create index KOLT_LDIVIDA_IX06 on KOLT_LDIVIDA (D028, D017)")},
        {QStringLiteral("KOLT_LDIVIDA_IX07"), QStringLiteral("KOLT_LDIVIDA"),
         QStringLiteral("create descending index KOLT_LDIVIDA_IX07 on KOLT_LDIVIDA (D028, D056)"),
         QStringLiteral("create index KOLT_LDIVIDA_IX07 on KOLT_LDIVIDA (D028, D056)")},
        // The highest notice number, read at every new agreement by a
        // descending walk.
        {QStringLiteral("KOLT_CARNES_IX01"), QStringLiteral("KOLT_CARNES"),
         QStringLiteral("create descending index KOLT_CARNES_IX01 on KOLT_CARNES (AVISO)"),
         QStringLiteral("create index KOLT_CARNES_IX01 on KOLT_CARNES (AVISO)")},
        // The account movements of a carnê, cleared and written at every new
        // agreement and read by the carnê searches.
        indices_Colunas(QStringLiteral("KOLT_MOVIMENTOS_IX01"), QStringLiteral("KOLT_MOVIMENTOS"),
                        QStringLiteral("REFERENCIAL_CARNE")),
        // The same in the other modules: an inscription reads the movements
        // of each origin carnê to split its value into tax and fee.
        indices_Colunas(QStringLiteral("IPTU_MOVIMENTOS_IX01"), QStringLiteral("IPTU_MOVIMENTOS"),
                        QStringLiteral("REFERENCIAL_CARNE")),
        indices_Colunas(QStringLiteral("BLQ_MOVIMENTOS_IX01"), QStringLiteral("BLQ_MOVIMENTOS"),
                        QStringLiteral("REFERENCIAL_CARNE")),
        indices_Colunas(QStringLiteral("PONF_MOVIMENTOS_IX01"), QStringLiteral("PONF_MOVIMENTOS"),
                        QStringLiteral("REFERENCIAL_CARNE")),
        indices_Colunas(QStringLiteral("ZOC_MOVIMENTOS_IX01"), QStringLiteral("ZOC_MOVIMENTOS"),
                        QStringLiteral("REFERENCIAL_CARNE")),
        indices_Colunas(QStringLiteral("DAV_MOVIMENTOS_IX01"), QStringLiteral("DAV_MOVIMENTOS"),
                        QStringLiteral("REFERENCIAL_CARNE")),
        indices_Colunas(QStringLiteral("DAV_MOVIMENTOS_IX01"), QStringLiteral("DAV_MOVIMENTOS"),
                        QStringLiteral("REFERENCIAL_CARNE")),
        // The payment guides that hold a debt or an instalment.
        indices_Colunas(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_IX02"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                        QStringLiteral("REF_ORIGEM")),
        // The bank reference numbers of an instalment or a guide, within a
        // number sequence.
        indices_Colunas(QStringLiteral("ZEQ_NUMERO_IX01"), QStringLiteral("ZEQ_NUMERO"),
                        QStringLiteral("SEQUENCIA, MODULO, REF_PARCELA")),
        // The occurrences of one record: every reader looks them up by the
        // kind and the record's key.
        indices_Colunas(QStringLiteral("UVE_OCORRENCIAS_IX1"), QStringLiteral("UVE_OCORRENCIAS"),
                        QStringLiteral("REF_ORIGEM, TIPO")),
        // Whether a debt was sent to protest: the debt's register looks up
        // its rows in the protest lots by the debt. The upgrade step gives
        // PostgreSQL this index under the foreign key's name; a key that
        // came under another name left it without one.
        indices_ChaveEstrangeira(QStringLiteral("KOLT_PROTESTO_DIVIDA_FK02"), QStringLiteral("KOLT_PROTESTO_DIVIDA"),
                                 QStringLiteral("ID_DIVIDA")),
        // Whether a debt is held by a seizure lot: the checks before an
        // agreement or a guide look up the lot rows by the debt.
        indices_Colunas(QStringLiteral("KOLT_PENHORA_DETALHE_IX01"), QStringLiteral("KOLT_PENHORA_DETALHE"),
                        QStringLiteral("ID_DIVIDA")),
        // A seizure lot's number and year, checked free before a lot is
        // saved.
        indices_Colunas(QStringLiteral("KOLT_PENHORA_IX01"), QStringLiteral("KOLT_PENHORA"),
                        QStringLiteral("NR_PENHORA, ANO_PENHORA")),
        // The debt register's quick filters: by inscription number, master
        // inscription, status, filing state, book, prescription date and
        // agreement, each compared alone.
        indices_Colunas(QStringLiteral("KOLT_LDIVIDA_IX08"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D017")),
        indices_Colunas(QStringLiteral("KOLT_LDIVIDA_IX09"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D043")),
        indices_Colunas(QStringLiteral("KOLT_LDIVIDA_IX10"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D029")),
        indices_Colunas(QStringLiteral("KOLT_LDIVIDA_IX11"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D016")),
        indices_Colunas(QStringLiteral("KOLT_LDIVIDA_IX12"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D002")),
        indices_Colunas(QStringLiteral("KOLT_LDIVIDA_IX13"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D069")),
        // The register's list is ordered by D000: a row found far down is
        // shown with the rows before it, read backwards from its key.
        // Firebird walks an index one way only (PostgreSQL walks the key's
        // own index both ways).
        {QStringLiteral("KOLT_LDIVIDA_IX14"), QStringLiteral("KOLT_LDIVIDA"),
         QStringLiteral("create descending index KOLT_LDIVIDA_IX14 on KOLT_LDIVIDA (D000)"), QString()},
        // The execution processes by number and year, and by court number.
        indices_Colunas(QStringLiteral("KOLT_EXECUCAO_IX10"), QStringLiteral("KOLT_EXECUCAO"),
                        QStringLiteral("PR_EXECUCAO, PR_EXECUCAO_ANO")),
        indices_Colunas(QStringLiteral("KOLT_EXECUCAO_IX11"), QStringLiteral("KOLT_EXECUCAO"),
                        QStringLiteral("PROCESSO_CNJ")),
        // The execution of a forum protocol (a court's return line) and the
        // process window's quick filters: by protocol, batch, administrative
        // number, master and attorney.
        indices_Colunas(QStringLiteral("KOLT_EXECUCAO_IX12"), QStringLiteral("KOLT_EXECUCAO"),
                        QStringLiteral("PT_FORUM, PT_FORUM_ANO")),
        indices_Colunas(QStringLiteral("KOLT_EXECUCAO_IX13"), QStringLiteral("KOLT_EXECUCAO"),
                        QStringLiteral("ID_LOTE")),
        indices_Colunas(QStringLiteral("KOLT_EXECUCAO_IX14"), QStringLiteral("KOLT_EXECUCAO"),
                        QStringLiteral("SEQUENCIA, SEQUENCIA_ANO")),
        indices_Colunas(QStringLiteral("KOLT_EXECUCAO_IX15"), QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_MESTRE")),
        indices_Colunas(QStringLiteral("KOLT_EXECUCAO_IX16"), QStringLiteral("KOLT_EXECUCAO"),
                        QStringLiteral("ID_PROCURADOR")),
        // The processes of an agreement's carnê: posting an instalment,
        // cancelling or writing an agreement and its court costs look them
        // up by the carnê, once per agreement of a batch.
        indices_Colunas(QStringLiteral("KOLT_EXECUCAO_IX20"), QStringLiteral("KOLT_EXECUCAO"),
                        QStringLiteral("ID_CARNE")),
        // The next process, administrative number and court cost, read at
        // every process pre-filing makes: Firebird finds a highest number by
        // a descending walk only; PostgreSQL walks the keys backwards.
        {QStringLiteral("KOLT_EXECUCAO_IX17"), QStringLiteral("KOLT_EXECUCAO"),
         QStringLiteral("create descending index KOLT_EXECUCAO_IX17 on KOLT_EXECUCAO (SEQUENCIA_ANO, SEQUENCIA)"),
         QStringLiteral("create index KOLT_EXECUCAO_IX17 on KOLT_EXECUCAO (SEQUENCIA_ANO, SEQUENCIA)")},
        {QStringLiteral("KOLT_EXECUCAO_IX18"), QStringLiteral("KOLT_EXECUCAO"),
         QStringLiteral("create descending index KOLT_EXECUCAO_IX18 on KOLT_EXECUCAO (ID_EXECUCAO)"), QString()},
        {QStringLiteral("KOLT_EXECUCAO_TRAMITACAO_IX02"), QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"),
         QStringLiteral("create descending index KOLT_EXECUCAO_TRAMITACAO_IX02 on KOLT_EXECUCAO_TRAMITACAO (ID_TRAMITACAO)"),
         QString()},
        // The highest sub-execution of a court number, read at every process
        // filed under the number by a descending walk.
        {QStringLiteral("KOLT_EXECUCAO_IX19"), QStringLiteral("KOLT_EXECUCAO"),
         QStringLiteral("create descending index KOLT_EXECUCAO_IX19 on KOLT_EXECUCAO "
                        "(PR_EXECUCAO, PR_EXECUCAO_ANO, ID_VARA, PR_SUBEXECUCAO)"),
         QStringLiteral("create index KOLT_EXECUCAO_IX19 on KOLT_EXECUCAO "
                        "(PR_EXECUCAO, PR_EXECUCAO_ANO, ID_VARA, PR_SUBEXECUCAO)")},
        // The debts of an execution batch.
        indices_Colunas(QStringLiteral("ZEQ_LOTE_INSCRICOES_IX01"), QStringLiteral("ZEQ_LOTE_INSCRICOES"),
                        QStringLiteral("ID_LOTE")),
        // Whether a debt is in a batch already, asked for every candidate
        // debt a batch takes.
        indices_Colunas(QStringLiteral("ZEQ_LOTE_INSCRICOES_IX02"), QStringLiteral("ZEQ_LOTE_INSCRICOES"),
                        QStringLiteral("ID_DIVIDA")),
        // The address filter: the properties and businesses of a street.
        indices_Colunas(QStringLiteral("DRYX_IMOVEIS_IX_RUA"), QStringLiteral("DRYX_IMOVEIS"), QStringLiteral("I002")),
        indices_Colunas(QStringLiteral("DRYX_MOBILIARIO_IX_RUA"), QStringLiteral("DRYX_MOBILIARIO"),
                        QStringLiteral("M015")),
        // The register's co-responsible filter: the properties and
        // businesses a person holds, and those of which the person is a
        // partner.
        indices_Colunas(QStringLiteral("DRYX_IMOVEIS_IX_PROPRIETARIO"), QStringLiteral("DRYX_IMOVEIS"),
                        QStringLiteral("I001")),
        indices_Colunas(QStringLiteral("DRYX_MOBILIARIO_IX_TITULAR"), QStringLiteral("DRYX_MOBILIARIO"),
                        QStringLiteral("M001")),
        indices_Colunas(QStringLiteral("DRYX_SOCIOS_IX_SOCIO"), QStringLiteral("DRYX_SOCIOS"),
                        QStringLiteral("CODIGO_SOCIO, MODULO")),
        // The partners of a property or business: the parties of every
        // debt a batch critique or pre-filing reads.
        indices_Colunas(QStringLiteral("DRYX_SOCIOS_IX_REGISTRO"), QStringLiteral("DRYX_SOCIOS"),
                        QStringLiteral("REFERENCIAL_MOB")),
        // The discounts of an instalment: its totals, its balance and the
        // debt updater read them by the debt and the instalment.
        indices_Colunas(QStringLiteral("KOLT_DETALHE_DESCONTO_IX01"), QStringLiteral("KOLT_DETALHE_DESCONTO"),
                        QStringLiteral("REF_LDIVIDA, REF_PARCELA")),
        // The agreements a cancellation batch gathered: the batch lists and
        // the refusal to delete a batch that names one.
        indices_Colunas(QStringLiteral("KOLT_CARNES_IX02"), QStringLiteral("KOLT_CARNES"),
                        QStringLiteral("ID_LOTE_CANCELAMENTO")),
        // A notice batch generates one notice per group of its items: the
        // items of a debtor or of an origin inscription within the batch,
        // and the highest notice number, read at every new notice by a
        // descending walk.
        indices_Colunas(QStringLiteral("KOLT_NOTIFICACAO_LOTE_ITEM_IX02"), QStringLiteral("KOLT_NOTIFICACAO_LOTE_ITEM"),
                        QStringLiteral("ID_LOTE, ID_DEVEDOR")),
        indices_Colunas(QStringLiteral("KOLT_NOTIFICACAO_LOTE_ITEM_IX03"), QStringLiteral("KOLT_NOTIFICACAO_LOTE_ITEM"),
                        QStringLiteral("ID_LOTE, INSCRICAO_ORIGEM")),
        {QStringLiteral("KOLT_NOTIFICACOES_GERADAS_IX02"), QStringLiteral("KOLT_NOTIFICACOES_GERADAS"),
         QStringLiteral("create descending index KOLT_NOTIFICACOES_GERADAS_IX02 on KOLT_NOTIFICACOES_GERADAS (SEQ_NUM)"),
         QStringLiteral("create index KOLT_NOTIFICACOES_GERADAS_IX02 on KOLT_NOTIFICACOES_GERADAS (SEQ_NUM)")},
        // The complementary carnês of an agreement: its cancellation and its
        // reactivation look them up by the agreement's carnê (a filtered
        // prescribe-and-cancel cancels thousands).
        indices_Colunas(QStringLiteral("KOLT_CARNES_IX03"), QStringLiteral("KOLT_CARNES"),
                        QStringLiteral("CARNE_ANTERIOR")),
        // The agreements made from a debt: the synthetic statement lists
        // their unpaid instalments by the inscription's agreed debts.
        indices_Colunas(QStringLiteral("KOLT_CARNES_IX04"), QStringLiteral("KOLT_CARNES"),
                        QStringLiteral("REFERENCIAL_DADOS")),
        // The procedural occurrences and court costs of a process: its
        // expenses page and the values of every process sum them by the
        // process. The name the module's upgrade step gives it.
        indices_Colunas(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO_IX01"), QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"),
                        QStringLiteral("ID_EXECUCAO")),
        // What the judicial deposits paid of a debt: every recomputation of
        // a debt's paid fraction sums them by the debt.
        indices_Colunas(QStringLiteral("KOLT_DEP_JUD_FRACAO_IX01"), QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_FRACAO"),
                        QStringLiteral("ID_DIVIDA")),
        // The shares of one deposit: launching, distributing and reversing
        // a deposit rewrite them, and the recalculation lists their debts.
        indices_Colunas(QStringLiteral("KOLT_DEP_JUD_FRACAO_IX02"), QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_FRACAO"),
                        QStringLiteral("ID_DEPOSITO_JUDICIAL")),
        // The deposits of one entry spread over several processes, found by
        // their master.
        indices_Colunas(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_IX01"), QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"),
                        QStringLiteral("ID_DEPOSITO_MESTRE")),
        // The amendments of a debt: the petition events' generation looks
        // for those made after a process was filed. The name and columns the
        // module's upgrade step gives it.
        indices_Colunas(QStringLiteral("KOLT_DETALHE_ADITAMENTOS_IX01"), QStringLiteral("KOLT_DETALHE_ADITAMENTOS"),
                        QStringLiteral("REF_LDIVIDA, REF_PARCELA, ESTORNO")),
        // Each petition added to a lot draws the highest petition number
        // again, by a descending walk.
        {QStringLiteral("KOLT_PETICAO_IX03"), QStringLiteral("KOLT_PETICAO"),
         QStringLiteral("create descending index KOLT_PETICAO_IX03 on KOLT_PETICAO (ID_PETICAO)"),
         QStringLiteral("create index KOLT_PETICAO_IX03 on KOLT_PETICAO (ID_PETICAO)")},
        // The bank movements of an instalment: the history of postings
        // reads each instalment's payment, its file and covenant from them.
        indices_Colunas(QStringLiteral("FYQ_MOVIMENTOS_IX01"), QStringLiteral("FYQ_MOVIMENTOS"),
                        QStringLiteral("REF_PARCELA, MODULO")),
        // The account movements of the other origin modules' carnês: the
        // history of postings lists each carnê's accounts.
        indices_Colunas(QStringLiteral("PONF_MOVIMENTOS_IX01"), QStringLiteral("PONF_MOVIMENTOS"),
                        QStringLiteral("REFERENCIAL_CARNE")),
        indices_Colunas(QStringLiteral("BLQ_MOVIMENTOS_IX01"), QStringLiteral("BLQ_MOVIMENTOS"),
                        QStringLiteral("REFERENCIAL_CARNE")),
        indices_Colunas(QStringLiteral("ZOC_MOVIMENTOS_IX01"), QStringLiteral("ZOC_MOVIMENTOS"),
                        QStringLiteral("REFERENCIAL_CARNE")),
        indices_Colunas(QStringLiteral("DAV_MOVIMENTOS_IX01"), QStringLiteral("DAV_MOVIMENTOS"),
                        QStringLiteral("REFERENCIAL_CARNE")),
        // The receipts of a period: the instalments and the guides paid in
        // it, the guides' account lines, and the debts of one origin module
        // and year of collection for the roll of debts to be filed.
        indices_Colunas(QStringLiteral("KOLT_PARCELAS_IX_DATA_PAGTO"), QStringLiteral("KOLT_PARCELAS"),
                        QStringLiteral("DATA_PAGTO")),
        indices_Colunas(QStringLiteral("ZEQ_LOTE_PARCELAS_IX_DTPAGTO"), QStringLiteral("ZEQ_LOTE_PARCELAS"),
                        QStringLiteral("DTPAGTO")),
        indices_Colunas(QStringLiteral("ZEQ_LOTE_PARCELAS_MOV_IX_LOTE"), QStringLiteral("ZEQ_LOTE_PARCELAS_MOV"),
                        QStringLiteral("REF_LOTE")),
        indices_Colunas(QStringLiteral("KOLT_LDIVIDA_IX_MODULO_ANO"), QStringLiteral("KOLT_LDIVIDA"),
                        QStringLiteral("D001, D004")),
        // The period reports: the agreement instalments due in a month
        // (those paid in it use the receipts' index), the debts cancelled, the processes filed and the agreements
        // made within a period.
        indices_Colunas(QStringLiteral("KOLT_PARCELAS_IX_VENCIMENTO"), QStringLiteral("KOLT_PARCELAS"),
                        QStringLiteral("VENCIMENTO")),
        indices_Colunas(QStringLiteral("KOLT_LDIVIDA_IX_CANCELAMENTO"), QStringLiteral("KOLT_LDIVIDA"),
                        QStringLiteral("D039")),
        indices_Colunas(QStringLiteral("KOLT_EXECUCAO_IX_RETORNO"), QStringLiteral("KOLT_EXECUCAO"),
                        QStringLiteral("DT_RETORNO_FORUM")),
        indices_Colunas(QStringLiteral("KOLT_CARNES_IX_CRIACAO"), QStringLiteral("KOLT_CARNES"),
                        QStringLiteral("DATA_CRIACAO")),
        // The situational panel: the pending events of a process and of a
        // type, and the subpoena a petition answers.
        indices_Colunas(QStringLiteral("KOLT_EVENTOS_IX_EXECUCAO"), QStringLiteral("KOLT_EVENTOS"),
                        QStringLiteral("ID_EXECUCAO, ST_EVENTO")),
        indices_Colunas(QStringLiteral("KOLT_EVENTOS_IX_SITUACAO"), QStringLiteral("KOLT_EVENTOS"),
                        QStringLiteral("ST_EVENTO, TP_EVENTO")),
        indices_Colunas(QStringLiteral("KOLT_INTIMACAO_IX_PETICAO"), QStringLiteral("KOLT_INTIMACAO"),
                        QStringLiteral("ID_PETICIONAMENTO")),
        // The filing kits and petitions of a lot: the lot list counts them
        // lot by lot, and sending a lot reads and closes them.
        indices_Colunas(QStringLiteral("KOLT_PETICIONAMENTO_IX_LOTE"), QStringLiteral("KOLT_PETICIONAMENTO"),
                        QStringLiteral("ID_LOTE")),
    };
    return lista;
}

bool IndiceNecessario(const TIndiceDesempenho &indice, const TDialeto &dialeto)
{
    const QString &sql = TServidorDoDialeto::Postgres(dialeto) ? indice.SQLPostgres : indice.SQLFirebird;
    return !sql.isEmpty() && !(indice.ColunasDeChaveEstrangeira && dialeto.IndexaChaveEstrangeira());
}

QVector<TIndiceDesempenho> IndicesDesempenhoFaltando(const QString &conexao)
{
    const TDialeto dialeto = TDialeto::DaConexao(conexao);
    QVector<TIndiceDesempenho> faltando;
    for (const TIndiceDesempenho &indice : IndicesDesempenho()) {
        if (IndiceNecessario(indice, dialeto) && !ExisteIndice(conexao, indice.Nome)
            && ExisteTabela(conexao, indice.Tabela))
            faltando << indice;
    }
    return faltando;
}

void CriarIndicesDesempenho(const QString &conexao)
{
    const bool postgres = TServidorDoDialeto::Postgres(TDialeto::DaConexao(conexao));
    const QSqlDatabase banco = QSqlDatabase::database(conexao, false);
    for (const TIndiceDesempenho &indice : IndicesDesempenhoFaltando(conexao)) {
        try {
            ExecutarTexto(banco, postgres ? indice.SQLPostgres : indice.SQLFirebird);
        } catch (const EBancoDados &) {
            if (!ExisteIndice(conexao, indice.Nome))
                throw;
        }
        PontoInterrupcao(QStringLiteral("estrutura ") + indice.Nome);
    }
}
