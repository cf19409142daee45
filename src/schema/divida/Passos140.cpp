/*
 * Adds the upgrades from 9.141 to 9.149 to the caller's chain, each starting at the version the
 * previous one reached. The short ones are written inline or only call Atualiza_ZEQ, and the
 * longer ones are functions of their own. Data changes run inside TransacaoPasso, apart from the
 * calls that create columns, tables and keys. Those data changes can be repeated, since they
 * insert only missing rows, fill only nulls or set the same fixed values again.
 */
#include "PassosKOLT.h"

#include "AtualizaZEQ.h"
#include "CatalogoBanco.h"

// Steps 9.142 to 9.149 of the module.

namespace {

// 9.146: the debt's status codes become an internal table, and the
// register shows their descriptions through it.
void passos140_SituacoesDivida()
{
    TransacaoPasso([] {
        // The position in the array is the code itself: 0 is Em Aberto, 3 is Quitado, 6 is
        // Suspenso. Reordering the list would change the meaning of the codes, and a new entry
        // also needs the loop bound raised.
        const char *const descricoes[] = {"Em Aberto", "Em Acordo", "Em Execução", "Quitado",
                                          "Cancelado", "Anistiada", "Suspenso"};
        // RDB$DATABASE holds a single row on Firebird, so each SELECT gives one row, or none when
        // the key is already there; an existing description is kept. The casts give the parameters
        // a type, which a bare parameter in a select list lacks.
        for (int chave = 0; chave < 7; ++chave)
            ComandoKOLT(QStringLiteral("INSERT INTO UVE_TABELAS_INTERNAS (TIPO, CHAVE, DESCRICAO) "
                                       "SELECT 'STDIVIDA', CAST(:CHAVE AS VARCHAR(10)), CAST(:DESCRICAO AS VARCHAR(60)) "
                                       "FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM UVE_TABELAS_INTERNAS "
                                       "WHERE TIPO = 'STDIVIDA' AND CHAVE = :CHAVE2)"),
                        {{QStringLiteral("CHAVE"), QString::number(chave)},
                         {QStringLiteral("DESCRICAO"), QString::fromUtf8(descricoes[chave])},
                         {QStringLiteral("CHAVE2"), QString::number(chave)}});
        // The TIPO filter must match the one inserted above, or the lookup finds no descriptions.
        // Its text has quotes of its own, so it is bound rather than written into the SQL.
        ComandoKOLT(QStringLiteral("UPDATE UVE_DICIONARIO_DADOS SET TIPO_DADO = 2, "
                                   "TABELA_EXTERNA = 'UVE_TABELAS_INTERNAS', TE_PARAMETROS = :TE "
                                   "WHERE UPPER(TABELA) = 'KOLT_LDIVIDA' AND UPPER(NOME_CAMPO) = 'D029'"),
                    {{QStringLiteral("TE"), QStringLiteral("CHAVE;DESCRICAO;TIPO='STDIVIDA'")}});
    });
}

void passos140_Passo147()
{
    const QString protesto = QStringLiteral("KOLT_PROTESTO");
    CriarCampoKOLT(protesto, QStringLiteral("FORMATO"), QStringLiteral("VARCHAR(5)"));
    CriarCampoKOLT(protesto, QStringLiteral("DT_TRANSMISSAO"), QStringLiteral("TIMESTAMP"));
    CriarCampoKOLT(protesto, QStringLiteral("NOME_ARQUIVO"), QStringLiteral("VARCHAR(50)"));
    // FORMATO is added without a default, so rows from before this step are null and become TXT. A
    // format already set is left alone.
    TransacaoPasso([] { ComandoKOLT(QStringLiteral("update kolt_protesto set formato = 'TXT' where formato is null")); });
}

// 9.149: the court subjects of each tribute.
void passos140_Passo149()
{
    const QString tabela = QStringLiteral("KOLT_TJSP_TRIBASSUNTOS");
    // The key is a separate ID, so one tribute can have several subjects and one subject several
    // tributes.
    CriarTabelaKOLT(tabela, QStringLiteral("CREATE TABLE KOLT_TJSP_TRIBASSUNTOS (ID INTEGER NOT NULL, "
                                           "ID_TRIBUTO CHAR(2) NOT NULL, ID_ASSUNTO INTEGER NOT NULL, "
                                           "CONSTRAINT KOLT_TJSP_TRIBASSUNTOS_PK PRIMARY KEY (ID))"));
    // Both foreign keys cascade: deleting a tribute or a subject also removes its links, but not
    // the row at the other end.
    CriarForeignKeyKOLT(tabela, QStringLiteral("ID_TRIBUTO"), QStringLiteral("KOLT_TJSP_TRIBASSUNTOS_FK01"),
                        QStringLiteral("ZEQ_TRIBUTOS"), QStringLiteral("TRIBUTO"), QStringLiteral("ON DELETE CASCADE"));
    CriarForeignKeyKOLT(tabela, QStringLiteral("ID_ASSUNTO"), QStringLiteral("KOLT_TJSP_TRIBASSUNTOS_FK02"),
                        QStringLiteral("KOLT_TJSP_ASSUNTOS"), QStringLiteral("ID_ASSUNTO"), QStringLiteral("ON DELETE CASCADE"));
    // The generator has to exist before the trigger that takes the ID values from it.
    CriarGeneratorKOLT(QStringLiteral("KOLT_TJSP_TRIBASSUNTOS_G01"));
    CriarTriggerChaveKOLT(QStringLiteral("KOLT_TJSP_TRIBASSUNTOS_TG01"), tabela, QStringLiteral("ID"),
                          QStringLiteral("KOLT_TJSP_TRIBASSUNTOS_G01"));
}

} // namespace

void PassosKOLT140(TCadeiaAlteracoes &cadeia)
{
    cadeia.Passo({9, 141}, {9, 142}, [] {
        CriarCampoKOLT(QStringLiteral("KOLT_MODELO_LIVROS"), QStringLiteral("ID_LAYOUT"), QStringLiteral("INTEGER"));
    });
    cadeia.Passo({9, 142}, {9, 143}, [] {}, [] { Atualiza_ZEQ(9, 26); });
    cadeia.Passo({9, 143}, {9, 144}, [] {}, [] { Atualiza_ZEQ(9, 27); });
    // The four columns have no default and allow nulls, so existing deposits show no value rather
    // than zero.
    cadeia.Passo({9, 144}, {9, 145}, [] {
        for (const char *campo : {"VALOR_HONO", "FRACAO_HONO", "VALOR_TRAM", "FRACAO_TRAM"})
            CriarCampoKOLT(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"), QString::fromLatin1(campo),
                           QStringLiteral("DOUBLE PRECISION"));
    });
    cadeia.Passo({9, 145}, {9, 146}, &passos140_SituacoesDivida);
    cadeia.Passo({9, 146}, {9, 147}, &passos140_Passo147);
    cadeia.Passo({9, 147}, {9, 148}, [] {}, [] { Atualiza_ZEQ(9, 28); });
    cadeia.Passo({9, 148}, {9, 149}, &passos140_Passo149);
}
