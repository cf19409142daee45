/*
 * Stores, links, lists and deletes the scanned documents attached to records. A document is one
 * row of UVE_DOCUMENTO_DIGITALIZADO owned by a module, table and key, and rows of
 * UVE_DOC_DIGIT_ORIGEM tie it to further records. GarantirPivotDocumentos must have run before a
 * link is written, while listing and deleting look for the links table themselves and work without
 * it. Every function uses the main connection, and the inserts leave commit or abandon to the
 * transaction of their caller.
 */
#include "DocumentosOcorrencia.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"


void GarantirPivotDocumentos()
{
    // The generator comes before the trigger that draws from it, and the table before its trigger
    // and index. Each step tests for its own object, so running this again changes nothing that is
    // already there.
    const QString gerador = QStringLiteral("UVE_DOC_DIGIT_ORIGEM_G01");
    const QString tabela = QStringLiteral("UVE_DOC_DIGIT_ORIGEM");
    if (!ExisteGenerator(AliasPadrao, gerador))
        CreateGenerator(AliasPadrao, gerador);
    if (!ExisteTabela(AliasPadrao, tabela)) {
        TConsulta cria(AliasPadrao);
        // Deleting a document takes its links along through the cascade. ID_ORIGEM has no foreign
        // key because the record it names may sit in different tables: the TABELA of the document
        // tells which one.
        cria.ExecutarDireto(QStringLiteral("CREATE TABLE UVE_DOC_DIGIT_ORIGEM (\n"
                                           "    ID INTEGER NOT NULL\n"
                                           "  , ID_DOCUMENTO INTEGER NOT NULL\n"
                                           "  , ID_ORIGEM INTEGER NOT NULL\n"
                                           "  , CONSTRAINT UVE_DOC_DIGIT_ORIGEM_PK PRIMARY KEY (ID)\n"
                                           "  , CONSTRAINT UVE_DOC_DIGIT_ORIGEM_FK01 FOREIGN KEY \n"
                                           "(ID_DOCUMENTO) REFERENCES UVE_DOCUMENTO_DIGITALIZADO \n"
                                           "(ID_DOCUMENTO) ON DELETE CASCADE)"));
        // The trigger goes with the table: a table made now has none.
        CreateAutoIncTrigger(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM_TG01"), tabela, QStringLiteral("ID"),
                             gerador);
    } else if (!ExisteTrigger(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM_TG01"))) {
        // Reached when the table exists without its trigger. The trigger fills ID, which
        // qrySalvarVinculo leaves out of its insert although the column is NOT NULL.
        CreateAutoIncTrigger(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM_TG01"), tabela, QStringLiteral("ID"),
                             gerador);
    }
    if (!ExisteIndice(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM_IX01")))
        CreateIndice(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM_IX01"), tabela, QStringLiteral("ID_ORIGEM"));
}

int qrySalvarDocumento(const QString &descricao, const QByteArray &conteudo, const QString &modulo,
                       const QString &tabela, int idRegistro, const QString &extensao)
{
    TConsulta c(AliasPadrao);
    // RETURNING hands back the key in the same statement, so no second query has to find the new
    // row.
    c.Preparar(QStringLiteral("INSERT INTO UVE_DOCUMENTO_DIGITALIZADO (DS_DOCUMENTO, DOCUMENTO, MODULO, TABELA,\n"
                              "  ID_REG_TABELA, EXTENSAO)\n"
                              "VALUES (:DS_DOCUMENTO, :DOCUMENTO, :MODULO, :TABELA, :ID_ORIGEM, :EXT)\n"
                              "RETURNING ID_DOCUMENTO"));
    c.Vincular(QStringLiteral("DS_DOCUMENTO"), descricao);
    c.Vincular(QStringLiteral("DOCUMENTO"), conteudo);
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Vincular(QStringLiteral("TABELA"), tabela);
    // The parameter is called ID_ORIGEM but fills the column ID_REG_TABELA, the key of the owning
    // record.
    c.Vincular(QStringLiteral("ID_ORIGEM"), idRegistro);
    c.Vincular(QStringLiteral("EXT"), extensao);
    return c.ValorUnico().toInt();
}

void qrySalvarVinculo(int idDocumento, int idOrigem)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("INSERT INTO UVE_DOC_DIGIT_ORIGEM (ID_DOCUMENTO, ID_ORIGEM)\n"
                              "VALUES (:ID_DOCUMENTO, :ID_ORIGEM)"));
    // The foreign key on ID_DOCUMENTO makes the database refuse a link to a document that is not
    // stored.
    c.Vincular(QStringLiteral("ID_DOCUMENTO"), idDocumento);
    c.Vincular(QStringLiteral("ID_ORIGEM"), idOrigem);
    c.Executar();
}

QByteArray LerArquivoAnexo(const QString &caminho)
{
    return LerArquivoDocumento(caminho);
}

QList<TDocumentoDigitalizado> DocumentosDoRegistro(const QString &modulo, const QString &tabela, int registro)
{
    // Before the links table is first made no document is linked.
    const bool comVinculos = ExisteTabela(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM"));
    TConsulta c(AliasPadrao);
    // The bracket opened before ID_REG_TABELA is closed by the last piece of text, so module and
    // table filter the linked documents too. This matters because ID_ORIGEM alone does not say
    // which table it refers to: key 50 could exist in several. EXISTS, unlike a join, gives a
    // document once even when it is both owned by and linked to the record.
    c.Preparar(QStringLiteral("SELECT D.ID_DOCUMENTO, D.DS_DOCUMENTO, D.EXTENSAO\n"
                              "FROM UVE_DOCUMENTO_DIGITALIZADO D\n"
                              "WHERE D.MODULO = :MODULO AND D.TABELA = :TABELA AND (D.ID_REG_TABELA = :REGISTRO")
               + (comVinculos ? QStringLiteral("\n  OR EXISTS (SELECT 1 FROM UVE_DOC_DIGIT_ORIGEM V\n"
                                               "    WHERE V.ID_DOCUMENTO = D.ID_DOCUMENTO AND V.ID_ORIGEM = :ORIGEM)")
                              : QString())
               + QStringLiteral(")\nORDER BY D.ID_DOCUMENTO"));
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Vincular(QStringLiteral("TABELA"), tabela);
    c.Vincular(QStringLiteral("REGISTRO"), registro);
    // The parameter ORIGEM is in the text only when the links clause was added, so it is bound
    // under the same condition.
    if (comVinculos)
        c.Vincular(QStringLiteral("ORIGEM"), registro);
    c.Executar();
    QList<TDocumentoDigitalizado> documentos;
    while (c.Proximo())
        documentos.append({c.Valor(0).toLongLong(), c.Valor(1).toString().trimmed(), c.Valor(2).toString().trimmed()});
    return documentos;
}

void ExcluirDocumento(qint64 idDocumento)
{
    // Covers both deletes: if the second one throws, Confirmar is not reached and the links are
    // not lost on their own.
    TTransacao transacao(AliasPadrao);
    if (ExisteTabela(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM"))) {
        TConsulta vinculos(AliasPadrao);
        vinculos.Preparar(QStringLiteral("DELETE FROM UVE_DOC_DIGIT_ORIGEM WHERE ID_DOCUMENTO = :ID_DOCUMENTO"));
        vinculos.Vincular(QStringLiteral("ID_DOCUMENTO"), idDocumento);
        vinculos.Executar();
    }
    TConsulta documento(AliasPadrao);
    documento.Preparar(QStringLiteral("DELETE FROM UVE_DOCUMENTO_DIGITALIZADO WHERE ID_DOCUMENTO = :ID_DOCUMENTO"));
    documento.Vincular(QStringLiteral("ID_DOCUMENTO"), idDocumento);
    documento.ExecutarUmaLinha();
    transacao.Confirmar();
}
