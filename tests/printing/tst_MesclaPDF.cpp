#include "AmbienteTeste.h"
#include "Excecoes.h"
#include "LeituraPdf.h"
#include "MesclaPDF.h"
#include "ArquivosHostis.h"
#include "PDFsHostis.h"
#include "ProcessoPDF.h"

#include <gtest/gtest.h>

#include <chrono>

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

// Bytes that the reader cannot read are refused with a message, those
// built to hang or crash it too, and what was merged before stays as it
// was: the merged document holds only the pages appended before.
TEST(MesclaPDF, RecusaOQueNaoLeSemMudarOQueJaFoiMesclado)
{
    const TVigia vigia(QStringLiteral("A mescla dos PDFs"), std::chrono::seconds(180));
    const QByteArray valido = mesclaTeste_Documento(QStringLiteral("Aviso"), 1);
    const QString naoAbre = QStringLiteral("Não foi possível abrir o documento PDF: ");
    struct Caso
    {
        const char *nome;
        QByteArray bytes;
        QString mensagem;
    };
    const Caso casos[] = {
        {"texto qualquer", QByteArray("não sou um PDF"), naoAbre + QStringLiteral("ele não é um PDF válido")},
        {"cortado ao meio", valido.left(valido.size() / 2), naoAbre + QStringLiteral("ele não é um PDF válido")},
        {"árvore de páginas que contém a si mesma", PDFArvoreQueContemASiMesma(), naoAbre},
        {"200.000 dicionários aninhados", PDFDicionariosAninhados(),
         naoAbre + QStringLiteral("ele está danificado ou é complexo demais")},
    };
    TMesclaPDF mescla;
    mescla.Anexar(valido);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            mescla.Anexar(c.bytes);
            ADD_FAILURE() << "aceitou";
        } catch (const EPDFRecusado &erro) {
            EXPECT_TRUE(erro.Mensagem().startsWith(c.mensagem)) << erro.Mensagem().toStdString();
            EXPECT_TRUE(erro.Mensagem().endsWith(QStringLiteral("O programa não foi afetado.")))
                << erro.Mensagem().toStdString();
        }
        EXPECT_THROW(ContarPaginasPDF(c.bytes), EPDFRecusado);
        EXPECT_EQ(mescla.Paginas(), 1);
    }
    EXPECT_EQ(mesclaTeste_Paginas(mescla.Documento()), QStringList{QStringLiteral("Aviso página 1")});

    try {
        mescla.Anexar(QByteArray());
        ADD_FAILURE() << "aceitou um documento vazio";
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("O documento PDF está vazio."));
    }
    TMesclaPDF vazia;
    EXPECT_THROW(vazia.Documento(), EKoltErro);
}

// Many documents are appended with one run of the reader; when one of them
// is refused, each is appended alone: the refused one is named and those
// before it stay, as one by one.
TEST(MesclaPDF, AnexarTodosNumaLeituraOuUmAUm)
{
    const QByteArray a = mesclaTeste_Documento(QStringLiteral("A"), 1);
    const QByteArray b = mesclaTeste_Documento(QStringLiteral("B"), 2);
    TMesclaPDF mescla;
    mescla.Anexar(a);
    mescla.AnexarTodos({b, a});
    mescla.AnexarTodos({});
    EXPECT_EQ(mescla.Paginas(), 4);
    EXPECT_EQ(mesclaTeste_Paginas(mescla.Documento()),
              (QStringList{QStringLiteral("A página 1"), QStringLiteral("B página 1"), QStringLiteral("B página 2"),
                           QStringLiteral("A página 1")}));

    TMesclaPDF comRecusa;
    try {
        comRecusa.AnexarTodos({a, QByteArray("não sou um PDF"), b});
        ADD_FAILURE() << "aceitou";
    } catch (const EPDFRecusado &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("Não foi possível abrir o documento PDF: ele não é um PDF válido")))
            << erro.Mensagem().toStdString();
    }
    EXPECT_EQ(comRecusa.Paginas(), 1);
    EXPECT_EQ(mesclaTeste_Paginas(comRecusa.Documento()), QStringList{QStringLiteral("A página 1")});
}

// The reader works within its memory limit: with too little, a plain
// document is refused like a damaged one, and read again once the limit is
// back.
TEST(MesclaPDF, LeitorTrabalhaDentroDoLimiteDeMemoria)
{
    const QByteArray valido = mesclaTeste_Documento(QStringLiteral("Aviso"), 2);
    const qint64 memoria = TProcessoPDF::Limites.Memoria;
    TProcessoPDF::Limites.Memoria = qint64(16) * 1024 * 1024;
    try {
        ContarPaginasPDF(valido);
        ADD_FAILURE() << "leu sem memória";
    } catch (const EPDFRecusado &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(
            QStringLiteral("Não foi possível abrir o documento PDF: ele está danificado ou é complexo demais")))
            << erro.Mensagem().toStdString();
    }
    TProcessoPDF::Limites.Memoria = memoria;
    EXPECT_EQ(ContarPaginasPDF(valido), 2);
}
