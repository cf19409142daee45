/*
 * Keeps zip archives in memory through libzip and takes entries out of them by extension or by
 * name. Carregar opens the new bytes beside the current archive, checks the declared sizes and
 * swaps the two only when that succeeds. Additions and replacements stay pending inside libzip
 * until Salvar closes the archive into its source, reads the result back and reopens the same
 * source. The open archive, its source and the byte buffer depend on one another, so the order in
 * which they are replaced matters. Recursive extraction opens nested archives as objects of their
 * own, while one counter runs across the levels.
 */
#include "ZipArquivo.h"

#include "FuncoesArquivos.h"

#include <QRegularExpression>
#include <QSet>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace {

const QString zarq_MsgInvalido = QStringLiteral("Arquivo compactado danificado ou inválido.");
const QString zarq_MsgLimites = QStringLiteral("Arquivo compactado excede os limites permitidos.");

// Marked noreturn because callers carry on as if the check had passed: Nome, for one, hands the
// pointer to fromUtf8 right after it.
[[noreturn]] void zarq_Invalido()
{
    throw EArquivoZipInvalido(zarq_MsgInvalido);
}

[[noreturn]] void zarq_AlemDosLimites()
{
    throw EArquivoZipLimites(zarq_MsgLimites);
}

// A libzip source over a copy of the bytes, which libzip frees with the source.
zip_source_t *zarq_FonteComCopia(zip_t *arquivo, const QByteArray &conteudo)
{
    void *copia = nullptr;
    // Empty content goes to libzip as a null pointer with length 0, so no block is allocated for
    // it.
    if (!conteudo.isEmpty()) {
        copia = std::malloc(size_t(conteudo.size()));
        if (!copia)
            throw EKoltErro(QStringLiteral("Memória insuficiente para o arquivo compactado."));
        std::memcpy(copia, conteudo.constData(), size_t(conteudo.size()));
    }
    // The final 1 makes libzip the owner of the malloc block. That holds only once the source
    // exists, so a failed call still has to free the copy here.
    zip_source_t *fonte = zip_source_buffer(arquivo, copia, zip_uint64_t(conteudo.size()), 1);
    if (!fonte) {
        std::free(copia);
        throw EKoltErro(QStringLiteral("Memória insuficiente para o arquivo compactado."));
    }
    return fonte;
}

// Every byte a source holds.
QByteArray zarq_LerFonte(zip_source_t *fonte)
{
    const QString falha = QStringLiteral("Não foi possível gravar o arquivo compactado.");
    zip_stat_t info;
    if (zip_source_stat(fonte, &info) < 0 || !(info.valid & ZIP_STAT_SIZE)
        || zip_source_open(fonte) < 0)
        throw EKoltErro(falha);
    QByteArray bytes(qsizetype(info.size), Qt::Uninitialized);
    qsizetype total = 0;
    // A read may deliver fewer bytes than asked for, so reading goes on at the offset reached
    // until the buffer is full or the source stops.
    while (total < bytes.size()) {
        const zip_int64_t lidos =
            zip_source_read(fonte, bytes.data() + total, zip_uint64_t(bytes.size() - total));
        if (lidos <= 0)
            break;
        total += qsizetype(lidos);
    }
    zip_source_close(fonte);
    // The buffer was allocated uninitialized; a short read must fail, or its tail would be
    // returned as garbage.
    if (total != bytes.size())
        throw EKoltErro(falha);
    return bytes;
}

// An archive without entries: only the end of its central directory.
QByteArray zarq_ArquivoVazio()
{
    // The end record of a zip has 22 fixed bytes: the signature, then counts, sizes, offset and
    // comment length, which are all zero for an empty archive.
    QByteArray bytes(22, '\0');
    std::memcpy(bytes.data(), "PK\x05\x06", 4);
    return bytes;
}

// The extension of the entry's file name (".xml"), lower-cased; empty when
// the name has none.
QString zarq_Extensao(const QString &nome)
{
    // The folders are cut off first, so a dot in a folder name is not taken for an extension:
    // "v1.2/leiame" has none.
    const QString arquivo = nome.section(u'/', -1);
    const qsizetype ponto = arquivo.lastIndexOf(u'.');
    // A final dot, as in "nota.", counts as no extension, while a name that is just ".xml" gives
    // ".xml".
    if (ponto < 0 || ponto == arquivo.size() - 1)
        return QString();
    return arquivo.mid(ponto).toLower();
}

// The extensions of a filter such as "*.pdf;.xml*" as whole extensions
// (".pdf", ".xml"), lower-cased. The items are parted by ';', ',' or blanks;
// the '*' around an item and a missing leading dot are forgiven, since
// callers have written the list in every one of those ways.
QSet<QString> zarq_ExtensoesDoFiltro(const QString &filtro)
{
    static const QRegularExpression separadores(QStringLiteral("[;,\\s]+"));
    QSet<QString> extensoes;
    for (QString item : filtro.split(separadores, Qt::SkipEmptyParts)) {
        while (item.startsWith(u'*'))
            item.remove(0, 1);
        while (item.endsWith(u'*'))
            item.chop(1);
        if (!item.startsWith(u'.'))
            item.prepend(u'.');
        // A lone dot is dropped. "*" and "*.*" both shrink to "." here, so a filter that asks for
        // everything selects nothing.
        if (item.size() > 1)
            extensoes.insert(item.toLower());
    }
    return extensoes;
}

// What an extraction took so far, over all nested archives.
struct TZipExtracao
{
    qint64 entradas = 0;
    qint64 bytes = 0;
};

// Unpacks one entry and charges its size to the shared total. Conteudo has already held the entry
// to its own limit before the sum is tested.
QByteArray zarq_ConteudoContado(const TZipArquivo &arquivo, int indice, TZipExtracao &extracao)
{
    QByteArray conteudo = arquivo.Conteudo(indice);
    extracao.bytes += conteudo.size();
    if (extracao.bytes > arquivo.Limites().TamanhoTotalMaximo)
        zarq_AlemDosLimites();
    return conteudo;
}

// The outer archive is level 0. With ProfundidadeMaxima at 5, archives down to level 5 are opened
// and one at level 6 throws. The entries of a level are counted before the first of them is
// unpacked.
void zarq_ExtrairNivel(TZipArquivo &arquivo, const QSet<QString> &extensoes, bool recursivo,
                      QList<TArquivoZip> &arquivos, int profundidade, TZipExtracao &extracao)
{
    extracao.entradas += arquivo.Count();
    if (extracao.entradas > arquivo.Limites().EntradasMaximas)
        zarq_AlemDosLimites();
    for (int i = 0; i < arquivo.Count(); ++i) {
        const QString nome = arquivo.Nome(i);
        const QString extensao = zarq_Extensao(nome);
        // In recursive mode a ".zip" entry is opened and not returned itself, even when the filter
        // lists ".zip". Without recursion it is treated like other entries.
        if (recursivo && extensao == u".zip") {
            if (profundidade + 1 > arquivo.Limites().ProfundidadeMaxima)
                zarq_AlemDosLimites();
            // The nested archive's own bytes count toward the total, and so do the entries later
            // taken from it.
            TZipArquivo interno(zarq_ConteudoContado(arquivo, i, extracao), arquivo.Limites());
            zarq_ExtrairNivel(interno, extensoes, true, arquivos, profundidade + 1, extracao);
        } else if (!extensao.isEmpty() && extensoes.contains(extensao)) {
            arquivos.append({nome, zarq_ConteudoContado(arquivo, i, extracao)});
        }
    }
}

} // namespace

// ---- TZipArquivo

TZipArquivo::TZipArquivo()
{
    // Loading no bytes leaves FZip set from construction on, which Count and the other methods
    // rely on.
    Carregar(QByteArray());
}

// The limits must be stored before Carregar runs, because it checks the archive against them.
TZipArquivo::TZipArquivo(const QByteArray &bytes, const TLimitesZip &limites)
    : FLimites(limites)
{
    Carregar(bytes);
}

TZipArquivo::~TZipArquivo()
{
    if (FZip)
        zip_discard(FZip);   // frees FFonte too
}

void TZipArquivo::Carregar(const QByteArray &bytes)
{
    // The new archive is opened beside the current one, which stays when it fails.
    QByteArray novosBytes = bytes;
    zip_error_t erro;
    zip_error_init(&erro);
    // The 0 tells libzip not to free the buffer. It reads these bytes in place, so they must
    // outlive the archive opened on them.
    zip_source_t *fonte =
        zip_source_buffer_create(novosBytes.constData(), zip_uint64_t(novosBytes.size()), 0, &erro);
    if (!fonte) {
        zip_error_fini(&erro);
        throw EKoltErro(QStringLiteral("Memória insuficiente para o arquivo compactado."));
    }
    // A successful open takes over the source; a failed one does not, hence the explicit free
    // below. ZIP_CHECKCONS adds libzip's stricter consistency checks.
    zip_t *novo = zip_open_from_source(fonte, ZIP_CHECKCONS, &erro);
    zip_error_fini(&erro);
    if (!novo) {
        zip_source_free(fonte);
        zarq_Invalido();
    }
    try {
        ConferirLimitesDeclarados(novo);
    } catch (...) {
        zip_discard(novo);
        throw;
    }
    // The old archive goes before FBytes is reassigned, because its source may still point into
    // that buffer.
    if (FZip)
        zip_discard(FZip);
    FZip = novo;
    FFonte = fonte;
    FBytes = novosBytes;   // the same buffer the source reads
}

void TZipArquivo::ConferirLimitesDeclarados(zip *arquivo) const
{
    const zip_int64_t entradas = zip_get_num_entries(arquivo, 0);
    if (entradas > FLimites.EntradasMaximas)
        zarq_AlemDosLimites();
    qint64 total = 0;
    for (zip_int64_t i = 0; i < entradas; ++i) {
        zip_stat_t info;
        if (zip_stat_index(arquivo, zip_uint64_t(i), 0, &info) < 0 || !(info.valid & ZIP_STAT_SIZE))
            zarq_Invalido();
        // The comparison is unsigned and comes before the cast to qint64, so a huge declared size
        // cannot turn negative and pass.
        if (info.size > zip_uint64_t(FLimites.TamanhoEntradaMaximo))
            zarq_AlemDosLimites();
        // The sum is tested after each entry, which also keeps it from overflowing. With the
        // default limits, three entries of 200 MiB pass one by one, but the third brings the total
        // to 600 MiB and throws.
        total += qint64(info.size);
        if (total > FLimites.TamanhoTotalMaximo)
            zarq_AlemDosLimites();
    }
}

QByteArray TZipArquivo::Salvar()
{
    // Closing writes the archive into its source, which is kept to be read
    // back and then opened again for further use.
    zip_source_keep(FFonte);
    if (zip_close(FZip) < 0) {
        zip_source_free(FFonte);   // the reference kept above; FZip still owns one
        throw EKoltErro(QStringLiteral("Não foi possível gravar o arquivo compactado."));
    }
    // A successful zip_close has freed the archive. Clearing the pointer keeps Carregar and the
    // destructor from discarding it again.
    FZip = nullptr;
    QByteArray bytes;
    try {
        bytes = zarq_LerFonte(FFonte);
    } catch (...) {
        zip_source_free(FFonte);
        FFonte = nullptr;
        Carregar(QByteArray());   // leave a usable (empty) archive behind
        throw;
    }
    zip_error_t erro;
    zip_error_init(&erro);
    // On success the reopened archive takes over the reference kept above, so FFonte is again
    // owned by FZip.
    FZip = zip_open_from_source(FFonte, 0, &erro);
    zip_error_fini(&erro);
    if (!FZip) {
        zip_source_free(FFonte);
        FFonte = nullptr;
        Carregar(QByteArray());
        throw EKoltErro(QStringLiteral("Não foi possível gravar o arquivo compactado."));
    }
    // libzip leaves no bytes at all for an archive without entries.
    return bytes.isEmpty() ? zarq_ArquivoVazio() : bytes;
}

int TZipArquivo::Count() const
{
    return int(zip_get_num_entries(FZip, 0));
}

void TZipArquivo::ConferirIndice(int indice) const
{
    if (indice < 0 || indice >= Count())
        throw EErroFaixa(QStringLiteral("Índice %1 fora do arquivo compactado.").arg(indice));
}

QString TZipArquivo::Nome(int indice) const
{
    ConferirIndice(indice);
    // With this flag libzip guesses the encoding of names not marked as UTF-8 and returns them
    // converted, which is why fromUtf8 fits.
    const char *nome = zip_get_name(FZip, zip_uint64_t(indice), ZIP_FL_ENC_GUESS);
    if (!nome)
        zarq_Invalido();
    return QString::fromUtf8(nome);
}

QByteArray TZipArquivo::Conteudo(int indice) const
{
    ConferirIndice(indice);
    // The size the archive declares is held to the limits, and the bytes are
    // counted against it while they are unpacked: libzip unpacks past a size
    // that lies.
    zip_stat_t info;
    if (zip_stat_index(FZip, zip_uint64_t(indice), 0, &info) < 0 || !(info.valid & ZIP_STAT_SIZE))
        zarq_Invalido();
    if (info.size > zip_uint64_t(FLimites.TamanhoEntradaMaximo))
        zarq_AlemDosLimites();
    const qint64 declarado = qint64(info.size);

    zip_file_t *arquivo = zip_fopen_index(FZip, zip_uint64_t(indice), 0);
    if (!arquivo)
        zarq_Invalido();
    QByteArray conteudo;
    // Memory is reserved only after the declared size has passed the limit for one entry.
    conteudo.reserve(qsizetype(declarado));
    char bloco[65536];
    for (;;) {
        const zip_int64_t lidos = zip_fread(arquivo, bloco, sizeof bloco);
        // Negative means libzip could not unpack the data. The size test comes before the append,
        // so an entry that declares 100 bytes is refused at the block that would pass 100.
        if (lidos < 0 || conteudo.size() + lidos > declarado) {
            zip_fclose(arquivo);
            zarq_Invalido();
        }
        if (lidos == 0)
            break;
        conteudo.append(bloco, qsizetype(lidos));
    }
    zip_fclose(arquivo);
    // Fewer bytes than declared is damage too, so a truncated entry is not returned as if it were
    // whole.
    if (conteudo.size() != declarado)
        zarq_Invalido();
    return conteudo;
}

int TZipArquivo::Adicionar(const QString &nome, const QByteArray &conteudo, bool compactar)
{
    // libzip reads the content when the archive is closed, long after this call, so it gets a copy
    // instead of the caller's buffer.
    zip_source_t *fonte = zarq_FonteComCopia(FZip, conteudo);
    const zip_int64_t indice = zip_file_add(FZip, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        zip_source_free(fonte);
        throw EKoltErro(QStringLiteral("Não foi possível incluir %1 no arquivo compactado.").arg(nome));
    }
    if (!compactar && zip_set_file_compression(FZip, zip_uint64_t(indice), ZIP_CM_STORE, 0) < 0)
        throw EKoltErro(QStringLiteral("Não foi possível incluir %1 no arquivo compactado.").arg(nome));
    return int(indice);
}

void TZipArquivo::DefinirConteudo(int indice, const QByteArray &conteudo)
{
    ConferirIndice(indice);
    zip_source_t *fonte = zarq_FonteComCopia(FZip, conteudo);
    // Replacing keeps the entry's index and name. As in Adicionar, libzip owns the source only if
    // the call succeeds.
    if (zip_file_replace(FZip, zip_uint64_t(indice), fonte, 0) < 0) {
        zip_source_free(fonte);
        throw EKoltErro(QStringLiteral("Não foi possível alterar %1 no arquivo compactado.")
                            .arg(Nome(indice)));
    }
}

// ---- Routines

bool ExtrairZIP(TZipArquivo &AZIP, const QString &AExts, bool ARecursivo, QList<TArquivoZip> &AArquivos)
{
    // Taken into a list of its own, so that a failure leaves AArquivos as it was.
    TZipExtracao extracao;
    QList<TArquivoZip> extraidos;
    zarq_ExtrairNivel(AZIP, zarq_ExtensoesDoFiltro(AExts), ARecursivo, extraidos, 0, extracao);
    AArquivos.append(extraidos);
    return !AArquivos.isEmpty();
}

bool ExtrairZIP(const QByteArray &AZIP, const QString &AExts, bool ARecursivo,
                QList<TArquivoZip> &AArquivos)
{
    TZipArquivo arquivo(AZIP);
    return ExtrairZIP(arquivo, AExts, ARecursivo, AArquivos);
}

// Only the matching entry is unpacked. A damaged match throws, so an empty result means a missing
// or an empty entry.
QByteArray ExtrairArquivoDoZIP(TZipArquivo &AZIP, const QString &ANomeArquivo)
{
    for (int i = 0; i < AZIP.Count(); ++i) {
        if (AZIP.Nome(i).compare(ANomeArquivo, Qt::CaseInsensitive) == 0)
            return AZIP.Conteudo(i);
    }
    return QByteArray();
}

QByteArray ExtrairArquivoDoZIP(const QByteArray &AZIP, const QString &ANomeArquivo)
{
    TZipArquivo arquivo(AZIP);
    return ExtrairArquivoDoZIP(arquivo, ANomeArquivo);
}

bool ExisteArquivoNoZIP(TZipArquivo &AZIP, const QString &ANomeArquivo, QByteArray &AArquivo)
{
    AArquivo = ExtrairArquivoDoZIP(AZIP, ANomeArquivo);
    return !AArquivo.isEmpty();
}

QString ZipToBase64(TZipArquivo &Zip)
{
    // Salvar reopens the archive after writing it, so Zip can still be read and changed
    // afterwards.
    return QString::fromLatin1(EncodeBase64(Zip.Salvar()));
}

void Base64ToZip(const QString &Str, TZipArquivo &Zip)
{
    // Decoding finishes before Carregar starts, so a text that fails to decode leaves the archive
    // in Zip untouched.
    Zip.Carregar(DecodeBase64(Str.toLatin1()));
}

bool AdicionarArquivoNoZip(TZipArquivo &AZip, const QString &ANomeArquivo, const QByteArray &AArquivo)
{
    try {
        AZip.Adicionar(ANomeArquivo, AArquivo);
        return true;
    } catch (const EKoltErro &) {
        // Failures reported as EKoltErro become false; other exceptions, such as std::bad_alloc,
        // still reach the caller.
        return false;
    }
}
