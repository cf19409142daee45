/*
 * Adds ten consecutive schema upgrades, from 9.119 up to 9.129, to the chain the caller passes in.
 * Each entry names the version it starts from and the one it leads to, and begins where the entry
 * before it ended. Entries with an empty first callable change nothing in this module and only
 * call Atualiza_ZEQ through the second one. The work done here is mainly the debt numbering and
 * the petition log.
 */
#include "PassosKOLT.h"

#include "AtualizaZEQ.h"
#include "CatalogoBanco.h"

// Steps 9.120 to 9.129 of the module.

namespace {

// 9.124: the debts' generator follows the largest debt, and a debt
// inserted with a number of its own carries the generator past it, so the
// next number handed out is always free.
void passos120_GeneratorDividas()
{
    // The generator comes first because the next call sets its value and the Firebird trigger
    // below names it in its body.
    CriarGeneratorKOLT(QStringLiteral("KOLT_LDIVIDA_G01"));
    TransacaoPasso([] { AtualizaGenerator(QStringLiteral("KOLT_LDIVIDA_G01"), QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000")); });
    // GEN_ID with 0 reads the generator without moving it. With the generator at 50, inserting
    // debt 80 adds 30 and leaves it at 80, so the next number is 81; inserting debt 40 fails the
    // test and changes nothing.
    DefinicaoKOLT(QStringLiteral("CREATE OR ALTER TRIGGER KOLT_LDIVIDA_TG01 FOR KOLT_LDIVIDA\n"
                                 "ACTIVE AFTER INSERT POSITION 1\n"
                                 "AS\n"
                                 "DECLARE VARIABLE ALCANCADO DOUBLE PRECISION;\n"
                                 "BEGIN\n"
                                 "  IF (GEN_ID(KOLT_LDIVIDA_G01, 0) < NEW.D000) THEN\n"
                                 "    ALCANCADO = GEN_ID(KOLT_LDIVIDA_G01, NEW.D000 - GEN_ID(KOLT_LDIVIDA_G01, 0));\n"
                                 "END"),
                  QStringLiteral("create or replace function kolt_ldivida_tg01() returns trigger as $body$\n"
                                 "begin\n"
                                 "  if gen_id('kolt_ldivida_g01', 0) < new.d000 then\n"
                                 "    perform setval('kolt_ldivida_g01', new.d000, true);\n"
                                 "  end if;\n"
                                 "  return new;\n"
                                 "end\n"
                                 "$body$ language plpgsql"));
    // PostgreSQL keeps the trigger apart from its function. The function is replaced in place, but
    // creating a trigger whose name is already taken would fail, hence the drop first.
    if (PostgresKOLT()) {
        DefinicaoKOLT(QStringLiteral("drop trigger if exists kolt_ldivida_tg01 on kolt_ldivida"));
        DefinicaoKOLT(QStringLiteral("create trigger kolt_ldivida_tg01 after insert on kolt_ldivida "
                                     "for each row execute procedure kolt_ldivida_tg01()"));
    }
}

} // namespace

void PassosKOLT120(TCadeiaAlteracoes &cadeia)
{
    cadeia.Passo({9, 119}, {9, 120}, &CriarTabelasProtesto);
    // The ZEQ number cannot be worked out from the step number: 9.121 asks for 9.8, 9.122 for 9.10
    // and 9.127's neighbour 9.128 for 9.15.
    cadeia.Passo({9, 120}, {9, 121}, [] {}, [] { Atualiza_ZEQ(9, 8); });
    cadeia.Passo({9, 121}, {9, 122}, [] {}, [] { Atualiza_ZEQ(9, 10); });
    cadeia.Passo({9, 122}, {9, 123}, [] {
        AlterTableField(AliasPadrao, QStringLiteral("KOLT_PARTES_PROCESSO"), QStringLiteral("DS_LOGRADOURO"),
                        QStringLiteral("VARCHAR(200)"));
    });
    cadeia.Passo({9, 123}, {9, 124}, &passos120_GeneratorDividas);
    cadeia.Passo({9, 124}, {9, 125}, [] {}, [] { Atualiza_ZEQ(9, 11); });
    cadeia.Passo({9, 125}, {9, 126}, [] {}, [] { Atualiza_ZEQ(9, 12); });
    cadeia.Passo({9, 126}, {9, 127}, [] {
        CriarGeneratorKOLT(QStringLiteral("KOLT_PETICIONAMENTO_LOG_G01"));
        // DT_ENVIO is required while DT_RETORNO may be null, so a sending can be logged before its
        // return is known.
        CriarTabelaKOLT(QStringLiteral("KOLT_PETICIONAMENTO_LOG"),
                        QStringLiteral("CREATE TABLE KOLT_PETICIONAMENTO_LOG (ID_PETICIONAMENTO_LOG INTEGER NOT NULL, "
                                       "ID_SESSAO INTEGER NOT NULL, ID_ORIGEM INTEGER, TP_ORIGEM SMALLINT, "
                                       "DT_ENVIO TIMESTAMP NOT NULL, DT_RETORNO TIMESTAMP, DS_FUNCAO VARCHAR(250), "
                                       "CONSTRAINT KOLT_PETICIONAMENTO_LOG_PK PRIMARY KEY (ID_PETICIONAMENTO_LOG))"));
        CriarForeignKeyKOLT(QStringLiteral("KOLT_PETICIONAMENTO_LOG"), QStringLiteral("ID_SESSAO"),
                            QStringLiteral("KOLT_PETICIONAMENTO_LOG_FK01"), QStringLiteral("UVE_SESSOES"),
                            QStringLiteral("ID_SESSAO"));
    });
    cadeia.Passo({9, 127}, {9, 128}, [] {}, [] { Atualiza_ZEQ(9, 15); });
    cadeia.Passo({9, 128}, {9, 129}, [] {}, [] { Atualiza_ZEQ(9, 16); });
}
