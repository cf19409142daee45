/*
 * The persons are inserted in batches and committed before the source over them is registered. The
 * source is then opened once through TFontesEmail, and a failure there throws, so the function
 * returns normally only with a source that opens.
 */
#pragma once

// What the e-mail benchmarks stand on: pessoas persons with an address
// added to the generated set, and the data source 1 over them (key
// ID_PESSOA, address EMAIL).

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FontesEmail.h"
#include "LoteInsercao.h"

#include <QSqlDatabase>
#include <QString>

inline void CriarPessoasEFonteEmailBench(int pessoas)
{
    {
        TTransacao transacao(AliasPadrao);
        // Numbering continues after the highest ID present; an empty table gives 0 + 1, so it
        // starts at 1.
        const int primeiro = ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_PESSOA), 0) from ROJ_PESSOA"), {})
                                 .toInt() + 1;
        TLoteInsercao lote(QSqlDatabase::database(AliasPadrao, false), QStringLiteral("ROJ_PESSOA"),
                           {QStringLiteral("ID_PESSOA"), QStringLiteral("NOME_RAZAO"), QStringLiteral("EMAIL")});
        for (int i = 0; i < pessoas; ++i) {
            lote.Adicionar({primeiro + i, QStringLiteral("Contribuinte %1 da Conceição").arg(i),
                            QStringLiteral("pessoa%1@contribuinte.example").arg(primeiro + i)});
            // Sends after every 5000 rows, first at i = 4999. With 12000 persons, two batches go
            // here and the last 2000 rows wait for the Enviar after the loop.
            if (i % 5000 == 4999)
                lote.Enviar();
        }
        lote.Enviar();
        transacao.Confirmar();
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ROJ_ARQUIVO_EMAIL_SQL (ID_ARQUIVO, NOME_ARQUIVO, MODULO, SQL_SELECT, SQL_WHERE) "
                               "values (1, 'PESSOAS', 'KOLT', 'A.ID_PESSOA, A.NOME_RAZAO, A.EMAIL FROM ROJ_PESSOA A', "
                               "'A.EMAIL IS NOT NULL')"),
                {});
    // These texts repeat the SQL_SELECT and SQL_WHERE stored above, so change both together.
    if (!TFontesEmail::ValidaSQL(1, QStringLiteral("A.ID_PESSOA, A.NOME_RAZAO, A.EMAIL FROM ROJ_PESSOA A"),
                                 QStringLiteral("A.EMAIL IS NOT NULL"), true))
        throw EKoltErro(QStringLiteral("a fonte do benchmark não abre"));
}
