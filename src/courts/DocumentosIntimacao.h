#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The history and the documents of a subpoena as the desk shows them, and
// their export to a folder.

// The label of a history row's kind ("Sincronização", "Atribuição", ...).
QString TextoTipoHistorico(int tipo);
// The history of a subpoena (:ID_INTIMACAO), newest first, with the user's
// full name: ID_HISTORICO, DS_USUARIO, DS_HISTORICO, DT_HISTORICO,
// ST_HISTORICO, OBSERVACAO.
extern const QString SQLHistoricoIntimacao;

// A document of a subpoena or of its answer.
struct TDocumentoIntimacao
{
    QString Nome;
    QByteArray Conteudo;
};

// "Ciência.pdf" first when the acknowledgment document is stored, then
// every PDF of the subpoena's documents archive, inner archives included,
// under its entry name. Archives are opened within the usual limits.
QList<TDocumentoIntimacao> DocumentosIntimacao(int idIntimacao);
// The PDFs of the answer petition's archive.
QList<TDocumentoIntimacao> DocumentosResposta(int idPeticionamento);

// Writes the documents of each subpoena into pasta/"KORVANE-ExecEletronica"/
// "Intimação - id", each file under the base name of its entry made safe
// (folders, ".." and absolute names of the archive are dropped); a second
// entry of the same base name (any case) is written "name (2).ext", a third
// "name (3).ext", and so on. Subpoenas
// without documents are skipped. Answers how many were exported.
int ExportarDocumentosIntimacoes(const QList<int> &ids, const QString &pasta);
