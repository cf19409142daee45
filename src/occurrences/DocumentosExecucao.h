#pragma once

#include "CicloCadastro.h"
#include "DocumentosDigitalizados.h"
#include "FactoryMyQueryBase.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The rules of the digitised-documents window, kept free of widgets: which
// documents a record shows (its own, its debts' when it is an execution, its
// occurrences'), the kinds of file the window knows, and the record cycle of
// adding, changing, removing, exporting and opening a document. The window
// only shows what this class holds and passes the clerk's actions on.


// "  Sem documentos  " for an empty list, else "  Documento  1 de  3  "
// (numbers right-aligned in two places).
QString TextoStatusDocumentos(int atual, int total);

// Characters a description may not hold, because it becomes a file name
// when the document is exported or opened.
bool CaractereProibidoDescricao(QChar c);
bool DescricaoPermitida(const QString &descricao);

// The name with the first occurrence of the extension removed (letter case
// ignored): "Foto.JPEG" with ".jpeg" gives "Foto".
QString DescricaoSemExtensao(const QString &nome, const QString &extensao);

// The extension as the document table keeps it: a dotted extension of up to
// four characters as it is (".pdf"), a longer one without its dot ("jpeg"),
// never more than the column's four characters.
QString ExtensaoParaGravar(const QString &extensao);

// What stops a document from being saved, one message per problem; empty
// when it may be saved.
QStringList ConferirDocumentoParaSalvar(const QString &descricao, bool arquivoCarregado);

// The file kinds the add dialog offers, one line each in the form
// "JPEG (*.jpg)|*.jpg;*.jpeg", and the same as a Qt dialog filter.
QStringList FiltroDocumentosAdicionar();
QString FiltroDialogoQt(const QStringList &linhas);

// One row of the list: a document and where it comes from.
struct TDocumentoListado
{
    qint64 Id = 0;
    int IdOrigem = 0;        // 1 the record's own, 2 a debt's, 3 an occurrence's
    QString Descricao;       // with the extension: "Contrato.pdf"
    QString TpOrigem;        // "Cadastro", "Dívida 12", "Ocorrência (Cadastro)"
    QString DsOrigem;        // the origin text shown on the card
    QByteArray Documento;
    QString Extensao;        // always with one dot: ".jpeg"

    bool Proprio() const { return IdOrigem == 1; }
    TArquivosSuportados Tipo() const { return TipoArquivoSuportado(Extensao); }
};

// The documents a record shows, own documents first, then (for an
// execution) its debts', then its occurrences', newest first in each.
// modulo is the module that stored them; tabela the owner table as passed.
QList<TDocumentoListado> ListarDocumentosRegistro(const QString &modulo, const QString &tabela, qint64 id);

// The two statements that write a document: 0 stores it (a new one when
// ID_DOCUMENTO is empty), 1 deletes it by ID_DOCUMENTO. Built for the dialect
// of the main connection.
TScriptComandos scrDocumento();

class TDocumentosExecucao
{
public:
    // The cycle's extras: exporting the current document (manage or query
    // right) and opening it (manage right), both on a list with a row.
    // Adding is the cycle's Novo, changing its Editar, removing its Excluir;
    // a debt's or an occurrence's document is neither changed nor removed
    // from here.
    static inline const QString AcaoExportar = QStringLiteral("Exportar");
    static inline const QString AcaoAbrir = QStringLiteral("Abrir");

    TDocumentosExecucao();
    // The cycle's rules and steps see this object.
    TDocumentosExecucao(const TDocumentosExecucao &) = delete;
    TDocumentosExecucao &operator=(const TDocumentosExecucao &) = delete;

    // Prepares for a record: its owner table, id and the clerk's rights;
    // auditar names the record in the audit lines, moduloOrigem the module
    // that stored its documents (empty: the running one), formulario the
    // caption of the window that holds the list. Opens the list.
    void FrameOn(const QString &tabela, qint64 idOrigem, bool gerencia, bool pesquisa, const QString &auditar,
                 const QString &moduloOrigem, const QString &formulario);
    // Reads the list again and goes to its first document.
    void Atualizar();

    const QList<TDocumentoListado> &Documentos() const { return FDocumentos; }
    // The current row, -1 for an empty list.
    int Atual() const { return FAtual; }
    void IrPara(int indice);
    const TDocumentoListado *Documento() const;
    QString Status() const;
    // The state of the edit and which actions the clerk may take.
    const TCicloCadastro &Ciclo() const { return FCiclo; }

    bool Gerencia() const { return FGerencia; }
    bool Pesquisa() const { return FPesquisa; }
    // Why the clerk may not see the documents' contents (neither the manage
    // nor the query right); empty when the preview may show them.
    QString RecusaVisualizacao() const;
    QString Tabela() const { return FTabela; }
    qint64 IdOrigem() const { return FIdOrigem; }

    // ---- The edit cycle

    bool Editando() const { return FCiclo.EmEdicao(); }
    bool NovoRegistro() const { return FCiclo.Inserindo(); }
    QString Descricao() const { return FDescricao; }
    // False (and nothing changes) for a text with a forbidden character.
    bool DefinirDescricao(const QString &descricao);
    const QByteArray &DocEdicao() const { return FDocEdicao; }
    QString ExtensaoEdicao() const { return FExtensao; }
    bool ArquivoCarregado() const { return FArquivoCarregado; }

    // Starts adding a document. Throws EKoltErro without the manage right.
    void Adicionar();
    // Starts changing the current document. Throws EKoltErro without the
    // manage right, with no document, or for a document of another owner.
    void Editar();
    // Takes the bytes of a file picked by the clerk; when adding with an
    // empty description, the file's name becomes it. Throws EKoltErro when
    // the file cannot be read.
    void CarregarArquivo(const QString &caminho);
    // Stores the document being edited and goes back to browse mode. When
    // something is missing gives the messages and stays in edit mode, with
    // what the clerk typed and picked kept.
    QStringList Salvar();
    void Cancelar();

    // ---- Actions on the current document

    // Deletes it (the window has asked first). Throws EKoltErro without the
    // manage right or for a document of another owner.
    void Remover();
    // Writes it to the file the clerk chose.
    void Exportar(const QString &caminho);
    // Writes it into this run's temporary folder for the desktop to open,
    // and gives the path. Throws EKoltErro without a right, or for a kind of
    // file the desktop is never given.
    QString ArquivoParaAbrir();

    // Run after a document was added or removed.
    std::function<void()> OnAdicionar;
    std::function<void()> OnRemover;

private:
    void MontarCiclo();
    void LimparEdicao();
    void Gravar(bool novo);
    void Auditar(const QString &texto) const;
    const TDocumentoListado &DocumentoAtual() const;
    bool DocumentoProprio() const;

    QString FTabela;
    qint64 FIdOrigem = 0;
    bool FGerencia = false;
    bool FPesquisa = false;
    QString FModulo;
    QString AuditoriaForm;
    QString AuditoriaCampo;

    QList<TDocumentoListado> FDocumentos;
    int FAtual = -1;

    TCicloCadastro FCiclo;
    QString FDescricao;
    QByteArray FDocEdicao;
    QString FExtensao;
    bool FArquivoCarregado = false;
};
