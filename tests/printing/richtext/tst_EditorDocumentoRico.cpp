/*
 * Drives the rich text editor through its own widgets and judges it by the string it hands back. A
 * callback given to QuandoAbrir works the buttons while EditarDocumentoRico runs, so it has to be
 * registered before that call. The text goes in by reference: saving replaces it and returns true,
 * closing returns false and leaves it as it was.
 */
#include "EditorDocumentoRico.h"
#include "JanelaModalTeste.h"
#include "LeitorRTF.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

// The editor's buttons format the selection; saving hands back RTF that
// reads with those formats, and keeps the header the document had.
TEST(EditorDocumentoRico, FormataESalvaComoRTF)
{
    QString texto = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\header\\pard Cabe\\'e7alho\\par}\\pard\\f0\\fs24 Primeira "
        "linha\\par Segunda linha}");
    QuandoAbrir<TEditorDocumentoRico>([](TEditorDocumentoRico *editor) {
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Editando Documento peticao.rtf"));
        EXPECT_EQ(editor->Editor->toPlainText(), QStringLiteral("Primeira linha\nSegunda linha"));
        QTextCursor cursor = editor->Editor->textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        editor->Editor->setTextCursor(cursor);
        editor->btnItalico->click();
        editor->btnSublinhado->click();
        editor->cbxTamanho->setCurrentText(QStringLiteral("16"));
        // setCurrentText does not emit textActivated, which Qt keeps for a choice made by the
        // user, so the signal is emitted by hand to reach the editor's handler.
        emit editor->cbxTamanho->textActivated(QStringLiteral("16"));
        // The ids of the group's buttons are the Qt alignment values themselves.
        editor->grpAlinhamento->button(int(Qt::AlignHCenter))->click();
        editor->btnSalvar->click();
    });
    ASSERT_TRUE(EditarDocumentoRico(nullptr, 1, QStringLiteral("/pasta/peticao.rtf"), texto));

    ASSERT_TRUE(TLeitorRTF::EhRTF(texto));
    const TDocumentoRico lido = TLeitorRTF::Ler(texto.toLatin1());
    EXPECT_EQ(lido.Cabecalho().toPlainText(), QStringLiteral("Cabeçalho"));
    const QTextBlock primeira = lido.Corpo().begin();
    const QTextCharFormat formato = primeira.begin().fragment().charFormat();
    EXPECT_EQ(primeira.begin().fragment().text(), QStringLiteral("Primeira linha"));
    EXPECT_TRUE(formato.fontItalic());
    EXPECT_TRUE(formato.fontUnderline());
    EXPECT_EQ(formato.fontPointSize(), 16);
    EXPECT_EQ(primeira.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextBlock segunda = primeira.next();
    EXPECT_FALSE(segunda.begin().fragment().charFormat().fontItalic());
    // The selection stopped at the end of the first paragraph, so the second keeps its \fs24: 24
    // half-points, 12 points.
    EXPECT_EQ(segunda.begin().fragment().charFormat().fontPointSize(), 12);
}

// The text is changed before closing, so an unchanged string shows that the edit was dropped.
TEST(EditorDocumentoRico, FecharNaoMudaOTexto)
{
    QString texto = QStringLiteral("texto simples");
    QuandoAbrir<TEditorDocumentoRico>([](TEditorDocumentoRico *editor) {
        editor->Editor->setPlainText(QStringLiteral("outro"));
        editor->btnFechar->click();
    });
    EXPECT_FALSE(EditarDocumentoRico(nullptr, 1, QStringLiteral("doc"), texto));
    EXPECT_EQ(texto, QStringLiteral("texto simples"));
}
