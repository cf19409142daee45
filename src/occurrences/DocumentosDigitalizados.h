#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The documents attached to records of the suite: each one the bytes of a
// file, its name without the extension, its extension with the dot, the
// module that stored it and the owner's table and key. They live in
// UVE_DOCUMENTO_DIGITALIZADO on the main connection; DocumentosOcorrencia.h
// adds the documents shared by several records through the links table.

struct TDocumentoDigitalizado
{
    qint64 Id = 0;
    QString Descricao;   // file name without its extension
    QString Extensao;    // ".pdf"
};

class IDocumentosDigitalizados
{
public:
    virtual ~IDocumentosDigitalizados() = default;

    // The documents of one record, in the order they were stored.
    virtual QList<TDocumentoDigitalizado> Listar(const QString &tabela, qint64 registro) = 0;
    // Stores a document and gives its id. Joins a transaction open on the
    // main connection.
    virtual qint64 Adicionar(const QString &modulo, const QString &tabela, qint64 registro,
                             const QString &descricao, const QString &extensao, const QByteArray &conteudo) = 0;
    // The stored bytes; empty when the document does not exist.
    virtual QByteArray Conteudo(qint64 id) = 0;
    virtual void Remover(qint64 id) = 0;
};

// The largest file taken as a document. The documents are scans (a court
// process of a few hundred pages at office resolution comes to some tens of
// megabytes), office files and photographs, each kept whole in one row.
constexpr qint64 TamanhoMaximoDocumento = qint64(64) * 1024 * 1024;

// The bytes of a file the clerk gave to store or open as a document. Throws
// EArquivoRecusado (FuncoesArquivos.h) when it is no plain file, is larger
// than TamanhoMaximoDocumento or cannot be read.
QByteArray LerArquivoDocumento(const QString &caminho);

// The store: the table of the main connection.
IDocumentosDigitalizados &DocumentosDigitalizados();

// Extensions (with the dot, lower case) of the document types the desktop
// may open for the clerk: texts, office documents, PDF and pictures.
// Anything else (programs, scripts, links) is never handed to the desktop.
bool DocumentoAbrivel(const QString &extensao);

// The name filters of a dialog where the clerk picks files to attach: first
// every type the desktop may open (DocumentoAbrivel) at once, then PDF,
// pictures, texts and spreadsheets, AutoCAD, and at last every file.
QString FiltroArquivosDocumento();

// Writes the document into a file of this run's own temporary folder (made
// with a unique name, open to its owner only, removed when the program
// ends), named after its description reduced to a plain file name, and
// gives its path.
// Throws EKoltErro when the type is not one the desktop may open, or the
// file cannot be written.
QString GravarDocumentoTemporario(const TDocumentoDigitalizado &documento, const QByteArray &conteudo);

// The kinds of file the documents windows know, each shown its own way;
// Outros for anything else.
enum class TArquivosSuportados {
    Outros = 0,
    PDF = 1,
    DWG = 2,
    DOC = 3,
    DOCX = 4,
    JPG = 5,
    BMP = 6,
    PNG = 7,
    RTF = 8,
    TXT = 9,
};

// The kind of an extension, with or without its dot, in any letter case.
TArquivosSuportados TipoArquivoSuportado(const QString &extensao);
bool EhImagem(TArquivosSuportados tipo);
bool EhTexto(TArquivosSuportados tipo);
