#pragma once

#include "Excecoes.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Zip archives in memory: read from the bytes of a blob field or a Base64
// text, their entries handed back as bytes; nothing touches the disk here.
// Entry names are the names inside the archive, with their folders; a
// caller that writes an entry to disk reduces its name to a base name first.

// An archive that cannot be read: not a zip, damaged, or an entry that does
// not unpack.
class EArquivoZipInvalido : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// An archive over the limits of unpacking (a "zip bomb" or an endless
// nesting of archives).
class EArquivoZipLimites : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// Limits for archives that come from outside. The sizes an archive declares
// are checked when it is loaded, and the bytes are counted again while they
// are unpacked, since the declared sizes may lie.
struct TLimitesZip
{
    int ProfundidadeMaxima = 5;                            // archives inside archives
    qint64 EntradasMaximas = 10000;                        // with those of nested archives
    qint64 TamanhoTotalMaximo = 512LL * 1024 * 1024;       // unpacked bytes of all entries
    qint64 TamanhoEntradaMaximo = 256LL * 1024 * 1024;     // unpacked bytes of one entry
};

struct zip;          // libzip's archive
struct zip_source;   // libzip's data source

// An archive held in memory (libzip). Entries are counted from 0.
class TZipArquivo
{
public:
    // An empty archive.
    TZipArquivo();
    // The archive held in bytes; throws as Carregar.
    explicit TZipArquivo(const QByteArray &bytes, const TLimitesZip &limites = TLimitesZip());
    ~TZipArquivo();

    TZipArquivo(const TZipArquivo &) = delete;
    TZipArquivo &operator=(const TZipArquivo &) = delete;

    const TLimitesZip &Limites() const { return FLimites; }
    // Limits for the next Carregar and for unpacking entries.
    void DefinirLimites(const TLimitesZip &limites) { FLimites = limites; }

    // Replaces the archive with the one held in bytes (no bytes: an empty
    // archive). Throws EArquivoZipInvalido when they are not a readable zip
    // and EArquivoZipLimites when it declares more entries or bytes than the
    // limits allow; the archive held before stays then.
    void Carregar(const QByteArray &bytes);
    // The archive with every change, as the bytes of a zip file.
    QByteArray Salvar();

    int Count() const;
    QString Nome(int indice) const;
    // The unpacked bytes of the entry. Throws EArquivoZipInvalido when it
    // does not unpack, EArquivoZipLimites when it unpacks to more than the
    // limit of one entry, EErroFaixa for an index outside the archive.
    QByteArray Conteudo(int indice) const;

    // Adds an entry (compressed) and gives its index. Throws EKoltErro when it
    // cannot be added, also when the archive already holds that name.
    // With compactar false the bytes are stored as they are: for contents
    // already compressed (PDFs), where compressing them again costs time
    // and saves nothing.
    int Adicionar(const QString &nome, const QByteArray &conteudo = QByteArray(), bool compactar = true);
    void DefinirConteudo(int indice, const QByteArray &conteudo);

private:
    void ConferirIndice(int indice) const;
    void ConferirLimitesDeclarados(zip *arquivo) const;

    TLimitesZip FLimites;
    QByteArray FBytes;            // the bytes the archive was read from (libzip reads them in place)
    zip_source *FFonte = nullptr; // owned by FZip; the saved archive is read back from it
    zip *FZip = nullptr;
};

// The name of the archive class in the routines' callers.
using TZipFile = TZipArquivo;

// One entry taken out of an archive.
struct TArquivoZip
{
    QString Nome;          // the entry's name inside its archive
    QByteArray Conteudo;   // its unpacked bytes
};

// Adds to AArquivos, in archive order, each entry whose extension (".xml")
// is one of the extensions listed in AExts (such as "*.pdf;.xml*"), compared
// whole and without regard to case; an entry without extension is never added. With ARecursivo an entry ".zip" is opened
// as an archive and its own entries are taken the same way, under their own
// names. True when AArquivos holds at least one item afterwards. Throws when
// an archive is damaged or over the limits of AZIP.
bool ExtrairZIP(TZipArquivo &AZIP, const QString &AExts, bool ARecursivo, QList<TArquivoZip> &AArquivos);
// The same over the bytes of a blob field that holds a zip (default limits).
bool ExtrairZIP(const QByteArray &AZIP, const QString &AExts, bool ARecursivo,
                QList<TArquivoZip> &AArquivos);

// The unpacked bytes of the first entry named ANomeArquivo (with its folders
// inside the archive, ignoring case); empty when there is none.
QByteArray ExtrairArquivoDoZIP(TZipArquivo &AZIP, const QString &ANomeArquivo);
QByteArray ExtrairArquivoDoZIP(const QByteArray &AZIP, const QString &ANomeArquivo);

// AArquivo receives the entry as ExtrairArquivoDoZIP gives it; true when it
// is not empty (an empty entry counts as missing).
bool ExisteArquivoNoZIP(TZipArquivo &AZIP, const QString &ANomeArquivo, QByteArray &AArquivo);

// The archive saved and encoded in Base64.
QString ZipToBase64(TZipArquivo &Zip);
// Decodes the Base64 text and loads the archive from it. Throws
// EBase64Invalido or as TZipArquivo::Carregar.
void Base64ToZip(const QString &Str, TZipArquivo &Zip);

// Adds the entry ANomeArquivo holding AArquivo; false when it could not.
bool AdicionarArquivoNoZip(TZipArquivo &AZip, const QString &ANomeArquivo, const QByteArray &AArquivo);
