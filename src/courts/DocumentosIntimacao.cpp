/*
 * Reads the documents stored for a subpoena, or for the petition that answers it, and writes a
 * subpoena's documents to disk. Both readers hand their archive column to AdicionarPDFs, which
 * appends to the caller's list, so what was put there first stays first. The export calls
 * DocumentosIntimacao once per id and settles the file names itself, since entry names may carry
 * folders or repeat. Nothing is remembered between calls.
 */
#include "DocumentosIntimacao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "ZipArquivo.h"

#include <QDir>
#include <QSet>
#include <QStringList>

namespace documentosIntimacao {

const QString sqlDocumentos = QStringLiteral(
    "select DOC_CIENCIA, ZIP_DOCUMENTOS from KOLT_INTIMACAO where ID_INTIMACAO = :ID");
const QString sqlResposta = QStringLiteral(
    "select ZIP_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = :ID");
const QString pastaExportacao = QStringLiteral("KORVANE-ExecEletronica");

void AdicionarPDFs(const QByteArray &zip, QList<TDocumentoIntimacao> &documentos)
{
    // A null column arrives here as an empty array: there is no archive to open and the list stays
    // as it was.
    if (zip.isEmpty())
        return;
    QList<TArquivoZip> arquivos;
    ExtrairZIP(zip, QStringLiteral("*.pdf"), true, arquivos);
    for (const TArquivoZip &arquivo : arquivos)
        documentos.append({arquivo.Nome, arquivo.Conteudo});
}

} // namespace documentosIntimacao

const QString SQLHistoricoIntimacao = QStringLiteral(
    "SELECT H.ID_HISTORICO, U.NOME_COMPLETO AS DS_USUARIO, H.DS_HISTORICO, H.DT_HISTORICO, H.ST_HISTORICO, "
    "H.OBSERVACAO FROM KOLT_INTIMACAO_HISTORICO H LEFT JOIN UVE_USUARIOS U ON (U.CODIGO_USUARIO = H.ID_USUARIO) "
    "WHERE H.ID_INTIMACAO = :ID_INTIMACAO ORDER BY H.DT_HISTORICO DESC, H.ID_HISTORICO DESC");

QString TextoTipoHistorico(int tipo)
{
    // The position in the list is the stored kind (0 is "Sincronização", 4 is "Resposta"), so a
    // new label may only go at the end.
    static const QStringList textos = {QStringLiteral("Sincronização"),   QStringLiteral("Atribuição"),
                                       QStringLiteral("Ciência"),         QStringLiteral("Arquivamento"),
                                       QStringLiteral("Resposta"),        QStringLiteral("Autoconfirmação"),
                                       QStringLiteral("Edição de Prazo"), QStringLiteral("CNJ Original"),
                                       QStringLiteral("Descrição Extra")};
    // value() answers an empty string for a kind outside the list, where at() or [] would stop the
    // program.
    return textos.value(tipo);
}

QList<TDocumentoIntimacao> DocumentosIntimacao(int idIntimacao)
{
    using namespace documentosIntimacao;
    QList<TDocumentoIntimacao> documentos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sqlDocumentos);
    consulta.Vincular(QStringLiteral("ID"), idIntimacao);
    consulta.Executar();
    if (!consulta.Proximo())
        return documentos;
    const QByteArray ciencia = consulta.Valor(0).toByteArray();
    if (!ciencia.isEmpty())
        documentos.append({QStringLiteral("Ciência.pdf"), ciencia});
    AdicionarPDFs(consulta.Valor(1).toByteArray(), documentos);
    return documentos;
}

QList<TDocumentoIntimacao> DocumentosResposta(int idPeticionamento)
{
    QList<TDocumentoIntimacao> documentos;
    if (idPeticionamento <= 0)
        return documentos;
    documentosIntimacao::AdicionarPDFs(
        ValorUnicoSQL(AliasPadrao, documentosIntimacao::sqlResposta, {{QStringLiteral("ID"), idPeticionamento}})
            .toByteArray(),
        documentos);
    return documentos;
}

int ExportarDocumentosIntimacoes(const QList<int> &ids, const QString &pasta)
{
    const QDir destino(QDir(pasta).filePath(documentosIntimacao::pastaExportacao));
    int exportadas = 0;
    for (int id : ids) {
        const QList<TDocumentoIntimacao> documentos = DocumentosIntimacao(id);
        // Skipped before mkpath, so that a subpoena without documents leaves no empty folder and
        // is not counted.
        if (documentos.isEmpty())
            continue;
        const QDir folder(destino.filePath(QStringLiteral("Intimação - %1").arg(id)));
        // mkpath also succeeds when the folder is already there, so an export can be repeated. A
        // failure ends the whole export, and the folders written before it remain.
        if (!QDir().mkpath(folder.path()))
            throw EArquivoNaoGravado(
                QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(folder.path())));
        // An entry's folders inside the archive are not kept: only its base
        // name, made safe, inside the subpoena's folder; a name already
        // written for this subpoena (in any case) gets " (2)", " (3)"...
        // before its extension, so that no document overwrites another.
        QSet<QString> usados;
        for (const TDocumentoIntimacao &documento : documentos) {
            QString nome = documento.Nome;
            // Without this an entry such as "lote\1\a.pdf" has no "/" to split on and would be
            // kept whole instead of as "a.pdf".
            nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QString base = NomeArquivoSeguro(nome.section(QLatin1Char('/'), -1));
            QString livre = base;
            // With "a.pdf", "a (2).pdf" and "A.pdf" in this order, the third finds "a.pdf" taken,
            // then "a (2).pdf" taken at n = 2, and is written as "A (3).pdf".
            for (int n = 2; usados.contains(livre.toLower()); ++n) {
                const qsizetype ponto = base.lastIndexOf(QLatin1Char('.'));
                livre = ponto > 0 ? base.left(ponto) + QStringLiteral(" (%1)").arg(n) + base.mid(ponto)
                                  : base + QStringLiteral(" (%1)").arg(n);
            }
            usados.insert(livre.toLower());
            GravarArquivoInteiro(folder.filePath(livre), documento.Conteudo);
        }
        ++exportadas;
    }
    return exportadas;
}
