/*
 * Edits a QTextDocument through a cursor: it indents paragraphs, puts bookmarks and protection on
 * characters, inserts files and labels fonts. Bookmarks have no table of their own; they are
 * anchor names inside character formats, so finding or moving one means reading the format at
 * exact positions. A file is inserted as RTF or as plain text according to its bytes. The
 * functions do not depend on an order of calls, and the only state kept between them is the
 * counter that names inserted pictures.
 */
#include "EdicaoModelo.h"

#include "DocumentoRico.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "LeitorRTF.h"
#include "Win1252.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <utility>

namespace {

// Indents in twips, 1/1440 of an inch. PrimeiraLinha is relative to Esquerda, not to the margin.
struct edm_Preset
{
    int Esquerda;
    int PrimeiraLinha;
    int Direita;
    bool Negrito;
};

edm_Preset edm_Valores(TIdentacao identacao)
{
    switch (identacao) {
    case TIdentacao::Estilo1:
        // A hanging indent: the first line starts at 360 - 360 = 0 and the following ones at 360,
        // a quarter of an inch.
        return {360, -360, 720, true};
    case TIdentacao::Estilo2:
        return {360, 0, 720, false};
    case TIdentacao::Sem:
        break;
    }
    return {0, 0, 0, false};
}

// Characters that stand for a paragraph's end or a table's edge, which
// carry no bookmark of their own.
bool edm_Separador(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1) || c == QChar::LineSeparator;
}

// The characters (start, length) whose formats carry nome.
QList<std::pair<int, int>> edm_TrechosMarcados(const QTextDocument &documento, const QString &nome)
{
    // Callers get positions rather than iterators: changing formats regroups the fragments, but
    // the characters stay where they are.
    QList<std::pair<int, int>> trechos;
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next())
        for (auto it = bloco.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(nome))
                trechos.append({it.fragment().position(), it.fragment().length()});
    return trechos;
}

void edm_DefinirNomes(QTextDocument &documento, int inicio, int tamanho, const QStringList &nomes)
{
    QTextCursor c(&documento);
    c.setPosition(inicio);
    c.setPosition(inicio + tamanho, QTextCursor::KeepAnchor);
    // The format of the first character replaces that of the whole span, so the span must be
    // uniform: one fragment or one character.
    QTextCharFormat formato = FormatoDoCaractere(documento, inicio);
    formato.setAnchorNames(nomes);
    c.setCharFormat(formato);
}

// Gives the pictures of origem names no picture of destino has, and hands
// destino their images.
void edm_LevarImagens(QTextDocument &origem, QTextDocument &destino)
{
    // Kept between calls, so a second inserted file does not reuse the names of the first.
    static int contador = 0;
    // The positions are gathered before the formats change, since that would disturb the fragments
    // being walked. Equal neighbouring pictures share one fragment, hence one entry per character.
    QList<std::pair<int, QTextImageFormat>> imagens;
    for (QTextBlock bloco = origem.begin(); bloco.isValid(); bloco = bloco.next())
        for (auto it = bloco.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    imagens.append({it.fragment().position() + i, it.fragment().charFormat().toImageFormat()});
    for (auto &[posicao, formato] : imagens) {
        const QVariant imagem = origem.resource(QTextDocument::ImageResource, QUrl(formato.name()));
        const QString nome = QStringLiteral("arquivo-inserido-%1").arg(++contador);
        destino.addResource(QTextDocument::ImageResource, QUrl(nome), imagem);
        formato.setName(nome);
        QTextCursor c(&origem);
        c.setPosition(posicao);
        c.setPosition(posicao + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(formato);
    }
}

} // namespace

void AplicarIdentacao(QTextCursor &cursor, TIdentacao identacao)
{
    const edm_Preset preset = edm_Valores(identacao);
    cursor.beginEditBlock();
    // Only these three properties are merged, so alignment and the rest of the paragraph format
    // stay.
    QTextBlockFormat recuos;
    recuos.setLeftMargin(TwipsParaPixels(preset.Esquerda));
    recuos.setTextIndent(TwipsParaPixels(preset.PrimeiraLinha));
    recuos.setRightMargin(TwipsParaPixels(preset.Direita));
    cursor.mergeBlockFormat(recuos);

    QTextCharFormat peso;
    // The normal weight is written too, not left out: it undoes the bold of Estilo1, and with it
    // other bold text in these paragraphs.
    peso.setFontWeight(preset.Negrito ? QFont::Bold : QFont::Normal);
    QTextCursor paragrafos(cursor.document());
    paragrafos.setPosition(cursor.document()->findBlock(cursor.selectionStart()).position());
    const QTextBlock ultimo = cursor.document()->findBlock(cursor.selectionEnd());
    // A block's length counts its separator. A block at 10 with length 6 ends the selection at 15,
    // before the separator, so the weight covers whole paragraphs and stops short of the next.
    paragrafos.setPosition(ultimo.position() + ultimo.length() - 1, QTextCursor::KeepAnchor);
    paragrafos.mergeCharFormat(peso);
    // Reaches what the selection above cannot: the paragraph's own character format, which an
    // empty paragraph relies on. The next line sets the weight of text typed at a cursor without
    // selection.
    cursor.mergeBlockCharFormat(peso);
    cursor.mergeCharFormat(peso);
    cursor.endEditBlock();
}

// Reads the character that starts at posicao, whereas QTextCursor::charFormat reads the one before
// the cursor. A paragraph separator is in no fragment and gives an empty format.
QTextCharFormat FormatoDoCaractere(const QTextDocument &documento, int posicao)
{
    const QTextBlock bloco = documento.findBlock(posicao);
    if (!bloco.isValid())
        return {};
    for (auto it = bloco.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(posicao))
            return it.fragment().charFormat();
    return {};
}

QString MarcadorNoCursor(const QTextCursor &cursor)
{
    const QTextDocument &documento = *cursor.document();
    // The character after the cursor goes first, then the one before, so a bookmark on character 4
    // is found with the cursor at 4 or 5. Between two bookmarks the right one wins.
    for (const int posicao : {cursor.position(), cursor.position() - 1}) {
        if (posicao < 0)
            continue;
        const QStringList nomes = FormatoDoCaractere(documento, posicao).anchorNames();
        if (!nomes.isEmpty())
            return nomes.first();
    }
    return {};
}

bool MarcarMarcador(QTextCursor &cursor, const QString &nome)
{
    const QString marcador = nome.trimmed();
    if (marcador.isEmpty())
        return false;
    QTextDocument &documento = *cursor.document();
    const int fim = cursor.hasSelection() ? cursor.selectionEnd() : cursor.position() + 1;
    int posicao = cursor.selectionStart();
    // The index of the document's final separator: "abc" has 4 characters, so ultimo is 3 and
    // cannot be marked.
    const int ultimo = documento.characterCount() - 1;
    while (posicao < fim && posicao < ultimo && edm_Separador(documento.characterAt(posicao)))
        ++posicao;
    // Both refusals come before the first edit, so false means an unchanged document.
    if (posicao >= fim || posicao >= ultimo)
        return false;

    cursor.beginEditBlock();
    // A name stays on one place in the document: it is taken off wherever it was, while other
    // names on those characters remain.
    for (const auto &[inicio, tamanho] : edm_TrechosMarcados(documento, marcador)) {
        QStringList nomes = FormatoDoCaractere(documento, inicio).anchorNames();
        nomes.removeAll(marcador);
        edm_DefinirNomes(documento, inicio, tamanho, nomes);
    }
    // Read after the removal; a list read earlier could still hold the name and would end up with
    // it twice.
    QStringList nomes = FormatoDoCaractere(documento, posicao).anchorNames();
    nomes.append(marcador);
    edm_DefinirNomes(documento, posicao, 1, nomes);
    cursor.endEditBlock();
    return true;
}

void MarcarProtegido(QTextCursor &cursor)
{
    // Merging a format with this single property leaves font and bookmarks as they are. Without a
    // selection it affects the text typed next.
    QTextCharFormat protegido;
    protegido.setProperty(PropriedadeProtegido, true);
    cursor.mergeCharFormat(protegido);
}

void InserirArquivoNoTexto(QTextCursor &cursor, const QString &arquivo)
{
    const QByteArray dados = LerArquivoExterno(arquivo, LimiteArquivoInserido, QStringLiteral("documentos"));
    QTextDocument &destino = *cursor.document();
    if (TLeitorRTF::EhRTF(dados)) {
        TDocumentoRico lido = TLeitorRTF::Ler(dados);
        // Must precede the fragment, which copies the picture names as they are at that moment.
        edm_LevarImagens(lido.Corpo(), destino);
        cursor.insertFragment(QTextDocumentFragment(&lido.Corpo()));
        return;
    }
    // A zero byte marks binary data; UTF-16 text with Latin letters is refused by it as well.
    if (dados.contains('\0'))
        throw EKoltErro(QStringLiteral("O arquivo %1 não é um texto nem um documento RTF.")
                            .arg(QFileInfo(arquivo).fileName()));
    QByteArray bytes = dados;
    // The mark is removed up front so that the Win1252 fallback does not turn it into three
    // visible characters.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bytes);
    // In Win1252 "não" is 6E E3 6F; E3 opens a longer UTF-8 sequence that 6F cannot continue, so
    // the error selects the other decoding.
    if (utf8.hasError())
        texto = DeWin1252(bytes);
    // Pairs go first; otherwise each "\r\n" would become two line ends.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    cursor.insertText(texto);
}

QString RotuloFonte(const QTextCharFormat &formato, const QFont &padrao)
{
    // The format's own font settings win, and padrao fills in those it leaves unset.
    const QString familia = formato.font().resolve(padrao).family();
    const int conjunto = QFontDatabase::writingSystems(familia).contains(QFontDatabase::Symbol) ? 2 : 0;
    return QStringLiteral("Font \"%1\" Charset=%2").arg(familia).arg(conjunto);
}
