#pragma once

#include "CicloCadastro.h"
#include "DocumentosDigitalizados.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The rules of the documents panel that other windows embed (the occurrence
// frame's "Anexos", the occurrence viewer, the layouts' watermark): the
// documents of one record, their edit cycle, who may do what and the audit
// lines. No widgets here: TFrameDocumentos (ui/FrameDocumentos.h) shows
// this state and turns the clerk's clicks into these calls.

// What the preview shows for a document, chosen by its extension.
enum class TVisualizacaoDocumento { Pdf, Imagem, Nenhuma };
TVisualizacaoDocumento VisualizacaoDocumento(const QString &extensao);

// The extension a chosen file is stored with: its last suffix with the dot,
// cut to the four characters the column holds (".jpeg" is kept as ".jpe");
// empty when the name has no suffix.
QString ExtensaoArquivoDocumento(const QString &caminho);

// The actions that need a right; the answer of RecusaDocumentos names the
// one missing.
enum class TAcaoDocumento { Novo, Editar, Excluir, Visualizar, Exportar };
// The message that refuses the action, or empty when the clerk may do it:
// adding, changing and deleting need the manage right; opening and
// exporting either right.
QString RecusaDocumentos(TAcaoDocumento acao, bool gerencia, bool pesquisa);

// The required fields of a save: the message listing what is missing, one
// name a line, or empty when both are there.
QString CamposObrigatoriosDocumento(const QString &descricao, bool temArquivo);

// The document being added or changed.
struct TDocumentoEmEdicao
{
    qint64 Id = 0;          // 0: a new document
    QString Descricao;
    QString Extensao;       // as stored: ".pdf", ".jpe"
    QByteArray Conteudo;
    bool TemArquivo = false;
    QString Pasta;          // folder of the file chosen now; empty when none was
};

// The documents of one record as the panel lists and edits them: those the
// record owns (module, table and key) and those linked to it through the
// links table. Refusals and failures are thrown as EKoltErro for the panel
// to show; a refused or failed save keeps the edit as it was.
class TDocumentosFrame
{
public:
    TDocumentosFrame();

    // The panel is bound to a record. formulario: caption of the window
    // holding the panel (it names the window in the audit lines); auditar:
    // the caller's text added to each line ("Processo 12/2024"), or empty.
    void Abrir(const QString &formulario, const QString &tabela, qint64 registro, bool gerencia, bool pesquisa,
               const QString &auditar);
    // Reads the list again and stays on the document with that id when it
    // is still there, else on the first.
    void Recarregar(qint64 manterId = 0);

    const QString &Tabela() const { return FTabela; }
    qint64 Registro() const { return FRegistro; }
    bool Gerencia() const { return FGerencia; }
    bool Pesquisa() const { return FPesquisa; }
    const QString &AuditoriaForm() const { return FAuditoriaForm; }
    const QString &AuditoriaCampo() const { return FAuditoriaCampo; }

    const QList<TDocumentoDigitalizado> &Documentos() const { return FLista; }
    // The current row; -1 when the list is empty.
    int Linha() const { return FLinha; }
    void Posicionar(int linha);
    bool TemDocumento() const { return FLinha >= 0; }
    // The current document; only with TemDocumento().
    const TDocumentoDigitalizado &Documento() const;
    // The bytes of the current document, read once per document; refused,
    // before anything is read, to a clerk who may not open documents.
    QByteArray Conteudo();
    // Empty when the clerk may see the current document's pages (the right
    // "Visualizar" asks), else the refusal the preview shows.
    QString RecusaVisualizacao() const;

    // ---- The edit cycle (the shell's record cycle: inserting a new
    // document, editing the current one, or browsing the list)
    bool EmEdicao() const { return FCiclo.EmEdicao(); }
    bool Incluindo() const { return FCiclo.Inserindo(); }
    const TCicloCadastro &Ciclo() const { return FCiclo; }
    const TDocumentoEmEdicao &Edicao() const { return FEdicao; }

    // "Novo" and "Editar": check the right (and a row to edit), write the
    // audit line and enter the edit.
    void Novo();
    void Editar();
    void DefinirDescricao(const QString &descricao);
    // Takes a chosen file: its bytes, its extension as stored, its folder.
    void CarregarArquivo(const QString &caminho);
    // Checks the required fields, then writes the document and its audit
    // line in one unit of work and goes back to the list on it. A new
    // document belongs to this record; a changed one keeps its owner (a
    // document linked here may belong to another record).
    void Salvar();
    void Cancelar();

    // "Excluir": the checks before the question; then the deletion from
    // every owner, with its audit line.
    void ConferirExclusao() const;
    void Excluir();

    // "Visualizar" and "Exportar": the right, then the audit line once it
    // was done.
    void ConferirConsulta(TAcaoDocumento acao) const;
    void AuditarVisualizacao();
    void AuditarExportacao();

private:
    void Auditar(const QString &texto);
    void Conferir(TAcaoDocumento acao) const;
    // The cycle's save step: the write and its audit line in one unit.
    void Gravar();

    QString FTabela;
    qint64 FRegistro = 0;
    bool FGerencia = false;
    bool FPesquisa = false;
    QString FAuditoriaForm;
    QString FAuditoriaCampo;

    QList<TDocumentoDigitalizado> FLista;
    int FLinha = -1;
    qint64 FIdConteudo = 0;
    QByteArray FConteudo;

    TCicloCadastro FCiclo;
    TDocumentoEmEdicao FEdicao;
    qint64 FIdGravado = 0;
};
