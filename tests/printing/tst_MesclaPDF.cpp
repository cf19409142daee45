#include "AmbienteTeste.h"
#include "Excecoes.h"
#include "LeituraPdf.h"
#include "MesclaPDF.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

// Documents are printed here with Qt's own PDF writer, as the program
// prints notices and certificates, and read back with the poppler tools.

namespace {

// A PDF whose pages read "<nome> página <n>".
QByteArray mesclaTeste_Documento(const QString &nome, int paginas)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&buffer);
    QPainter pintor(&escritor);
    for (int pagina = 1; pagina <= paginas; ++pagina) {
        if (pagina > 1)
            escritor.newPage();
        pintor.drawText(QPointF(500, 500), QStringLiteral("%1 página %2").arg(nome).arg(pagina));
    }
    pintor.end();
    return bytes;
}

// The text of each page of the document.
QStringList mesclaTeste_Paginas(const QByteArray &pdf)
{
    const auto pasta = PastaTemporariaTeste(QStringLiteral("mescla"));
    const QString arquivo = pasta->filePath(QStringLiteral("mesclado.pdf"));
    QFile saida(arquivo);
    EXPECT_TRUE(saida.open(QIODevice::WriteOnly));
    saida.write(pdf);
    saida.close();
    // The reader gives ligatures as one character ("ﬁ"): undone here.
    QStringList paginas;
    for (const QString &pagina : PaginasDoPdf(arquivo))
        paginas << pagina.normalized(QString::NormalizationForm_KC).simplified();
    return paginas;
}

} // namespace

// The pages follow in the order the documents were appended, and the
// merged bytes are a PDF that a reader and the program read again.
TEST(MesclaPDF, AnexaNaOrdemEContaAsPaginas)
{
    const QByteArray notificacao = mesclaTeste_Documento(QStringLiteral("Notificação"), 1);
    const QByteArray certidao = mesclaTeste_Documento(QStringLiteral("Certidão"), 2);
    EXPECT_EQ(ContarPaginasPDF(certidao), 2);

    TMesclaPDF mescla;
    EXPECT_EQ(mescla.Paginas(), 0);
    mescla.Anexar(notificacao);
    mescla.Anexar(certidao);
    mescla.Anexar(notificacao);
    EXPECT_EQ(mescla.Paginas(), 4);

    const QByteArray documento = mescla.Documento();
    EXPECT_TRUE(documento.startsWith("%PDF-"));
    EXPECT_EQ(ContarPaginasPDF(documento), 4);
    EXPECT_EQ(mesclaTeste_Paginas(documento),
              (QStringList{QStringLiteral("Notificação página 1"), QStringLiteral("Certidão página 1"),
                           QStringLiteral("Certidão página 2"), QStringLiteral("Notificação página 1")}));

    // A merged document is a document like any other.
    TMesclaPDF outra;
    outra.Anexar(documento);
    outra.Anexar(notificacao);
    EXPECT_EQ(ContarPaginasPDF(outra.Documento()), 5);
}

// Bytes that are no readable PDF are refused with a message, and what was
// merged before stays as it was.
TEST(MesclaPDF, RecusaOQueNaoEPDF)
{
    const QByteArray valido = mesclaTeste_Documento(QStringLiteral("Aviso"), 1);
    struct Caso
    {
        const char *nome;
        QByteArray bytes;
        QString mensagem;
    };
    const Caso casos[] = {
        {"vazio", QByteArray(), QStringLiteral("O documento PDF está vazio.")},
        {"texto qualquer", QByteArray("não sou um PDF"), QStringLiteral("O documento não é um PDF válido")},
        {"cortado ao meio", valido.left(valido.size() / 2), QStringLiteral("O documento não é um PDF válido")},
    };
    TMesclaPDF mescla;
    mescla.Anexar(valido);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            mescla.Anexar(c.bytes);
            ADD_FAILURE() << "aceitou";
        } catch (const EKoltErro &erro) {
            EXPECT_TRUE(erro.Mensagem().startsWith(c.mensagem)) << erro.Mensagem().toStdString();
        }
        EXPECT_THROW(ContarPaginasPDF(c.bytes), EKoltErro);
        EXPECT_EQ(mescla.Paginas(), 1);
    }
    EXPECT_EQ(ContarPaginasPDF(mescla.Documento()), 1);

    TMesclaPDF vazia;
    EXPECT_THROW(vazia.Documento(), EKoltErro);
}
