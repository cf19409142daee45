/*
 * Raises the module's database from 9.99 to 9.109: PassosKOLT100 gives the chain one entry per
 * version, with the work that leads from each to the next. Columns, indexes and keys are created
 * outside TransacaoPasso, while parameters and rows change inside it, after the structure they
 * rely on. Work that may be repeated after a halted run protects itself: updates touch only empty
 * rows, inserts look for their row first, and converted parameters are recognised by their new
 * value. ReiniciarTiposOcorrencia and TipoOcorrenciaKOLT stay outside the unnamed namespace
 * because step 9.119 calls them too, the first ahead of the second.
 */
#include "PassosKOLT.h"

#include "AtualizaZEQ.h"
#include "CatalogoBanco.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "Parametros.h"

// Steps 9.100 to 9.109 of the module.

namespace {

const QString passos100_Modulo = QStringLiteral("KOLT");

// 9.104: the manual execution filter kept "3" where the window now keeps
// the list of its choices.
void passos100_Passo104()
{
    TransacaoPasso([] {
        const QString efManual = ParametroValor(QStringLiteral("EFMANUAL"), passos100_Modulo, QString()).toString();
        // Only a lone 3 is replaced. Once "0,1,2" is stored the test no longer holds, so a repeat
        // of the step leaves the list as it is.
        if (Digitos(efManual) == QStringLiteral("3"))
            ParametroGrava(passos100_Modulo, QStringLiteral("EFMANUAL"), QStringLiteral("0,1,2"));
        for (const char *parametro : {"SUSPENSO", "TOLERAR", "VINCENDA", "CPPARVEN", "POSEFNEG"})
            Tags(QString::fromLatin1(parametro), QStringLiteral("Certidão"));
        for (const char *parametro : {"HABINTPS", "HABPETEL", "MDCFVIIT"})
            Tags(QString::fromLatin1(parametro), QStringLiteral("Peticionamento"));
    });
}

void passos100_Passo105()
{
    // The type comes from a function and not from a literal, since the servers name their binary
    // types differently (BLOB on Firebird, BYTEA on PostgreSQL).
    CriarCampoKOLT(QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("XML_PARAMS_LAYOUT"), TipoBinarioKOLT());
    TransacaoPasso([] {
        for (const char *parametro : {"UTMSENPE", "PERPTPEN", "CANCELET"})
            Tags(QString::fromLatin1(parametro), QStringLiteral("Peticionamento"));
        // An old yes/no value becomes the index of the new choice.
        const QString valor = ParametroValor(QStringLiteral("BLACREPR"), passos100_Modulo, QString()).toString();
        // A value without digits has not been converted yet. "S" becomes "1", the second item of
        // the list below counted from 0, and anything else, even a missing value, becomes "0". A
        // repeat finds a digit and skips both the value and the new definition, so a 2 chosen
        // since then survives.
        if (Digitos(valor).isEmpty()) {
            ParametroGrava(passos100_Modulo, QStringLiteral("BLACREPR"),
                           valor == QStringLiteral("S") ? QStringLiteral("1") : QStringLiteral("0"));
            ReconfiguraParametro(passos100_Modulo, QStringLiteral("BLACREPR"),
                                 {QStringLiteral("TIPO"), QStringLiteral("ITEMS")},
                                 {QStringLiteral("B"),
                                  QStringLiteral("Não obrigatório;Obrigatório;Obrigatório (Somente pessoa física)")});
        }
    });
}

void passos100_Passo107(const TCadeiaAlteracoes &cadeia)
{
    // The question comes before the first change, so a refusal leaves the structure and the data
    // as they were.
    if (!cadeia.Perguntar(QStringLiteral("Aviso de Demora"),
                          QStringLiteral("Essa atualização pode demorar. Deseja continuar?")))
        throw EEncerrarPrograma(QStringLiteral("A atualização do banco de dados foi interrompida."));

    // The value is reset only when ReconfiguraParametro reports success. "N||" holds one part for
    // each of the three items: HABILITA is N, NOMEARQ and TIPODOC are empty. Step 9.118 later cuts
    // the same parameter down to two parts.
    TransacaoPasso([] {
        if (ReconfiguraParametro(
                passos100_Modulo, QStringLiteral("PERPTPEN"),
                {QStringLiteral("tipo"), QStringLiteral("items"), QStringLiteral("descricao"), QStringLiteral("tamanho")},
                {QStringLiteral("V"),
                 QStringLiteral("HABILITA|Habilitar geração automática|L;NOMEARQ|Nome do arquivo de projeção|C|100;"
                                "TIPODOC|Tipo de documento da projeção|I"),
                 QStringLiteral("Configuração de geração automática de peticionamento intermediário ao lançar penhora "
                                "ou arresto"),
                 QStringLiteral("255")}))
            ParametroGrava(passos100_Modulo, QStringLiteral("PERPTPEN"), QStringLiteral("N||"));
    });

    // Added nullable, filled, then closed: a server refuses a NOT NULL
    // column without a default on a table that has rows.
    CriarCampoKOLT(QStringLiteral("KOLT_PENHORA"), QStringLiteral("TP_PENHORA"), QStringLiteral("SMALLINT"));
    TransacaoPasso([] { ComandoKOLT(QStringLiteral("UPDATE KOLT_PENHORA SET TP_PENHORA = 0 WHERE TP_PENHORA IS NULL")); });
    // The last argument closes the column; passos110_ArquivosDJO passes false there to open one.
    SetNotNull(AliasPadrao, QStringLiteral("KOLT_PENHORA"), QStringLiteral("TP_PENHORA"), QStringLiteral("SMALLINT"), true);

    // The check goes by table and column list and is given no index name, so an index on the same
    // columns under another name also counts.
    if (!ExisteIndiceAvancado(AliasPadrao, QStringLiteral("KOLT_DETALHE_ADITAMENTOS"),
                              QStringLiteral("REF_LDIVIDA,REF_PARCELA,ESTORNO"), 0, false))
        CriarIndiceKOLT(QStringLiteral("KOLT_DETALHE_ADITAMENTOS_IX01"), QStringLiteral("KOLT_DETALHE_ADITAMENTOS"),
                        QStringLiteral("REF_LDIVIDA,REF_PARCELA,ESTORNO"));
    // Deleting a KOLT_PETICIONAMENTO row keeps the KOLT_INTIMACAO rows that point to it and only
    // empties their reference.
    CriarForeignKeyKOLT(QStringLiteral("KOLT_INTIMACAO"), QStringLiteral("ID_PETICIONAMENTO"),
                        QStringLiteral("KOLT_INTIMACAO_FK03"), QStringLiteral("KOLT_PETICIONAMENTO"),
                        QStringLiteral("ID_PETICIONAMENTO"), QStringLiteral("ON DELETE SET NULL"));

    CriarCampoKOLT(QStringLiteral("KOLT_INTIMACAO"), QStringLiteral("ID_DESCRICAO_EXTRA"), QStringLiteral("VARCHAR(8)"));
    TransacaoPasso([] {
        // Matched on ID_CONFIG, so a repeat rewrites the description instead of adding a second
        // row 27. VL_CONFIG is not in the list, so a value already stored there is kept.
        ComandoKOLT(QStringLiteral("$$update_or_insert(INTO KOLT_AJUIZAMENTO_CONFIG (ID_CONFIG, DS_CONFIG) "
                                   "VALUES (27, 'Descrição do campo de classificação de intimação') "
                                   "MATCHING (ID_CONFIG))$$"));
        // The subpoenas' classification: a code table of the users', which
        // setting 28 names.
        if (!ValorKOLT(QStringLiteral("SELECT 1 FROM KOLT_AJUIZAMENTO_CONFIG WHERE ID_CONFIG = 28")).isValid()) {
            // The condition (0=0) is true for each row, so the number is not limited to this
            // module's tables.
            const int id = ProximoNumero(AliasPadrao, QStringLiteral("UVE_CADASTRO_TABELAS"), QStringLiteral("ID"),
                                         false, QStringLiteral("(0=0)"));
            ComandoKOLT(QStringLiteral("INSERT INTO UVE_CADASTRO_TABELAS (ID, DESCRICAO, TIPO, MODULO, POSSUI_VALOR) "
                                       "VALUES (:ID, 'Classificação de Intimação', 'U', 'KOLT', 'N')"),
                        {{QStringLiteral("ID"), id}});
            // This row is also the mark that the code table exists. Both inserts share one
            // transaction, so row 28 cannot be left without its table, and a repeat does not
            // create a second table under a new number.
            ComandoKOLT(QStringLiteral("INSERT INTO KOLT_AJUIZAMENTO_CONFIG (ID_CONFIG, DS_CONFIG, VL_CONFIG) "
                                       "VALUES (28, 'ID Classificação de Intimação', :ID)"),
                        {{QStringLiteral("ID"), QString::number(id)}});
        }
    });

    CriarEventosExecucao();
    PreencherEventosExecucao();
}

} // namespace

// The occurrence types' sequence follows the largest type before the
// steps add theirs (9.108, 9.119).
void ReiniciarTiposOcorrencia()
{
    // Without this, gen_id could hand out a number that is already taken. With 240 as the largest
    // type, the next one added gets 241. It has a transaction of its own, so callers run it before
    // opening theirs.
    TransacaoPasso([] {
        AtualizaGenerator(QStringLiteral("ZEQ_TP_OCORRENCIA_GN"), QStringLiteral("ZEQ_TP_OCORRENCIA"),
                          QStringLiteral("ID_TP_OCORRENCIA"));
    });
}

// An occurrence type of the module, added only when no type of that code
// and subject exists. The select reads rdb$database, which has exactly one
// row on both servers: the client table has none on a new database.
void TipoOcorrenciaKOLT(int codigo, const QString &descricao, int assunto)
{
    // The casts give the parameters a type, which Firebird cannot work out for a bare parameter in
    // a select list. Subject and code are each bound under two names, one for the inserted value
    // and one for the search. An existing type keeps its description, even when the text passed
    // here differs.
    ComandoKOLT(QStringLiteral("insert into zeq_tp_ocorrencia (id_tp_ocorrencia, ds_tp_ocorrencia, assunto, "
                               "st_tp_ocorrencia, codsis) "
                               "select $$gen_id(zeq_tp_ocorrencia_gn, 1)$$, cast(:DS as varchar(100)), "
                               "cast(:ASSUNTO as integer), 1, cast(:CODSIS as integer) from rdb$database "
                               "where not exists (select 1 from zeq_tp_ocorrencia "
                               "where codsis = :CODSIS2 and assunto = :ASSUNTO2)"),
                {{QStringLiteral("DS"), descricao},
                 {QStringLiteral("ASSUNTO"), assunto},
                 {QStringLiteral("CODSIS"), codigo},
                 {QStringLiteral("ASSUNTO2"), assunto},
                 {QStringLiteral("CODSIS2"), codigo}});
}


// Each entry starts at the version where the one before it ends, so a new step must keep the pairs
// contiguous. Where the first function is empty, the module itself changes nothing and only
// Atualiza_ZEQ has work. Its second number is not the module's own version: 9.105 goes with (9,
// 5).
void PassosKOLT100(TCadeiaAlteracoes &cadeia)
{
    cadeia.Passo({9, 99}, {9, 100}, [] {}, [] { Atualiza_ZEQ(9, 0); });
    cadeia.Passo({9, 100}, {9, 101}, [] {}, [] { Atualiza_ZEQ(9, 1); });
    cadeia.Passo({9, 101}, {9, 102}, [] {}, [] { Atualiza_ZEQ(9, 2); });
    cadeia.Passo({9, 102}, {9, 103}, [] {
        CriarCampoKOLT(QStringLiteral("KOLT_MODELO_LIVROS"), QStringLiteral("LAYOUT_FIXO"), QStringLiteral("SMALLINT"));
        CriarCampoKOLT(QStringLiteral("KOLT_MODELO_LIVROS"), QStringLiteral("VALOR_ATUALIZADO"), QStringLiteral("CHAR(1)"));
    });
    cadeia.Passo({9, 103}, {9, 104}, &passos100_Passo104);
    cadeia.Passo({9, 104}, {9, 105}, &passos100_Passo105, [] { Atualiza_ZEQ(9, 5); });
    cadeia.Passo({9, 105}, {9, 106}, [] {}, [] { Atualiza_ZEQ(9, 6); });
    // This step needs the chain itself to put its question to the user, hence the captured
    // reference; the other named steps take no argument and are passed by address.
    cadeia.Passo({9, 106}, {9, 107}, [&cadeia] { passos100_Passo107(cadeia); });
    cadeia.Passo({9, 107}, {9, 108}, [] {
        ReiniciarTiposOcorrencia();
        TransacaoPasso([] {
            TipoOcorrenciaKOLT(218, QStringLiteral("Remoção de Dívida da Execução"), 2);
            TipoOcorrenciaKOLT(219, QStringLiteral("Readição de Dívida à Execução"), 2);
            TipoOcorrenciaKOLT(142, QStringLiteral("Readição de Dívidas à Execução"), 3);
        });
    });
    // The rows still empty are filled, so that a run cut short between the
    // column and its values is finished here.
    cadeia.Passo({9, 108}, {9, 109}, [] {
        CriarCampoKOLT(QStringLiteral("KOLT_PROCURADORES"), QStringLiteral("ADM_LOGINCERT"), QStringLiteral("DM_LOGICO"));
        TransacaoPasso([] {
            ComandoKOLT(QStringLiteral("UPDATE KOLT_PROCURADORES SET ADM_LOGINCERT = 0 WHERE ADM_LOGINCERT IS NULL"));
        });
    });
}
