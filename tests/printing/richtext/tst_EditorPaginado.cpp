/*
 * Checks the paged editor without showing it, by calling its methods and comparing what it reports
 * with what its RTF holds. Two helpers make the picture files and a third counts the pictures in a
 * document. What the editor writes is read back with TLeitorRTF, and its page count is held
 * against the one TPaginadorRico finds, so editor, writer, reader and paginator have to agree.
 */
#include "AmbienteTeste.h"
#include "EditorPaginado.h"
#include "Excecoes.h"
#include "JanelaModalTeste.h"
#include "LeitorRTF.h"
#include "PaginadorRico.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The destructor of f closes and flushes the file on return, so the caller can read it at once by
// the path.
QString GravarArquivo(const QString &pasta, const QString &nome, const QByteArray &conteudo)
{
    const QString arquivo = QDir(pasta).filePath(nome);
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    return arquivo;
}

QByteArray Imagem(const char *formato)
{
    QImage imagem(40, 30, QImage::Format_RGB32);
    imagem.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, formato);
    return bytes;
}

int Imagens(const QTextDocument &documento)
{
    int quantidade = 0;
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next())
        for (auto it = bloco.begin(); !it.atEnd(); ++it)
            quantidade += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    return quantidade;
}

} // namespace

// A BMP or JPEG goes in; a metafile or a file that holds no picture is
// refused and leaves the text as it was.
TEST(EditorPaginado, ImagemSoQuandoCarrega)
{
    // Widgets need a QApplication; ASSERT ends the test before the constructor of the editor would
    // abort the whole run.
    ASSERT_TRUE(TemQApplication());
    auto pasta = PastaTemporariaTeste(QStringLiteral("imagens"));
    TEditorPaginado editor;
    editor.InserirImagemArquivo(GravarArquivo(pasta->path(), QStringLiteral("a.bmp"), Imagem("BMP")));
    editor.InserirImagemArquivo(GravarArquivo(pasta->path(), QStringLiteral("b.JPG"), Imagem("JPG")));
    EXPECT_EQ(Imagens(editor.Documento().Corpo()), 2);
    // A Windows placeable metafile's header: Qt draws none.
    const QByteArray wmf = QByteArray::fromHex("d7cdc69a0000000000002003e8030000") + QByteArray(64, '\0');
    // Three different failures: a format Qt does not draw, bytes that are no picture under a
    // picture's extension, and a path with no file.
    for (const QString &arquivo : {GravarArquivo(pasta->path(), QStringLiteral("c.WMF"), wmf),
                                   GravarArquivo(pasta->path(), QStringLiteral("d.jpg"), "não é imagem"),
                                   QDir(pasta->path()).filePath(QStringLiteral("ausente.bmp"))})
        EXPECT_THROW(editor.InserirImagemArquivo(arquivo), EKoltErro) << arquivo.toStdString();
    EXPECT_EQ(Imagens(editor.Documento().Corpo()), 2);
    // The pictures are written into the RTF and read back.
    EXPECT_EQ(Imagens(TLeitorRTF::Ler(editor.RTF()).Corpo()), 2);
}

// The sheets the editor shows are the pages the text prints on; the page
// set-up, header and the page fields are written with the text.
TEST(EditorPaginado, PaginasComoImpressas)
{
    ASSERT_TRUE(TemQApplication());
    TEditorPaginado editor;
    TPaginaRica pagina;
    pagina.MargemEsquerda = pagina.MargemDireita = pagina.MargemSuperior = pagina.MargemInferior = 760;
    pagina.DistanciaCabecalho = pagina.DistanciaRodape = 254;
    editor.DefinirPagina(pagina);
    QString texto;
    for (int i = 1; i <= 160; ++i)
        texto += QStringLiteral("Parágrafo %1 da petição, com texto bastante para ocupar uma linha inteira.\n").arg(i);
    editor.InserirTexto(texto);
    editor.InserirCampoPagina(TCampoPagina::Pagina);
    EXPECT_GT(editor.QuantidadePaginas(), 2);
    EXPECT_EQ(editor.PaginaAtual(), editor.QuantidadePaginas());
    EXPECT_EQ(editor.Linha(), 161);
    EXPECT_TRUE(editor.Modificado());

    const TDocumentoRico lido = TLeitorRTF::Ler(editor.RTF());
    EXPECT_EQ(lido.Pagina, pagina);
    // The saved text is paginated afresh, from the RTF alone, and must give the number the editor
    // shows.
    EXPECT_EQ(TPaginadorRico::ContarPaginas(lido), editor.QuantidadePaginas());

    editor.DefinirZoom(150);
    // m11 is the horizontal scale of the view: 150 / 100 = 1.5.
    EXPECT_DOUBLE_EQ(editor.Vista->transform().m11(), 1.5);
    EXPECT_EQ(editor.cbxZoom->currentText(), QStringLiteral("150%"));
}

TEST(EditorPaginado, SomenteLeituraNaoMuda)
{
    ASSERT_TRUE(TemQApplication());
    TEditorPaginado editor;
    editor.CarregarRTF("{\\rtf1\\ansi\\pard Texto guardado\\par}");
    EXPECT_FALSE(editor.Modificado());
    editor.DefinirSomenteLeitura(true);
    // Read-only holds against calls from code too, not just against typing: neither the insertion
    // nor the clearing takes effect.
    editor.InserirTexto(QStringLiteral("novo"));
    editor.Limpar();
    EXPECT_EQ(editor.Texto(), QStringLiteral("Texto guardado"));
    EXPECT_FALSE(editor.Modificado());
}
