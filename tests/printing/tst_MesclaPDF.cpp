#include "AmbienteTeste.h"
#include "ArquivosHostis.h"
#include "Excecoes.h"
#include "LeituraPdf.h"
#include "MesclaPDF.h"
#include "PDFsHostis.h"
#include "ProcessoPDF.h"

#include <gtest/gtest.h>

#include <chrono>

#include <signal.h>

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

// The reader's limits for a test, as they were once it ends.
class mesclaTeste_Limites
{
public:
    explicit mesclaTeste_Limites(int segundos) { TProcessoPDF::Limites.Segundos = segundos; }
    ~mesclaTeste_Limites() { TProcessoPDF::Limites = FAntes; }

    mesclaTeste_Limites(const mesclaTeste_Limites &) = delete;
    mesclaTeste_Limites &operator=(const mesclaTeste_Limites &) = delete;

private:
    const TLimitesProcessoPDF FAntes = TProcessoPDF::Limites;
};

QString mesclaTeste_Gravar(const QTemporaryDir &pasta, const QString &nome, const QByteArray &bytes)
{
    const QString caminho = pasta.filePath(nome);
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(bytes);
    return caminho;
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

// One reader serves request after request. A document it refuses by
// reason leaves it serving; one that crashes it, hangs it past its time
// (a pipe nobody writes) or fills its memory (an endless device) is
// refused with the clerk's message, and a fresh reader serves the next
// document.
TEST(ProcessoPDF, UmLeitorServeOsPedidosEUmNovoSegueOHostil)
{
    const TVigia vigia(QStringLiteral("O leitor de PDF"), std::chrono::seconds(180));
    const mesclaTeste_Limites limites(3);
    const auto pasta = PastaTemporariaTeste(QStringLiteral("leitor"));
    const QString valido = mesclaTeste_Gravar(*pasta, QStringLiteral("valido.pdf"), mesclaTeste_Documento(QStringLiteral("A"), 2));
    QString fila;
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta->path(), 1024))
        if (QByteArray(hostil.Nome) == "pipe sem escritor")
            fila = hostil.Caminho;
    ASSERT_FALSE(fila.isEmpty());
    const QString naoAbre = QStringLiteral("Não foi possível abrir o documento PDF: ");
    const QString complexo = naoAbre + QStringLiteral("ele está danificado ou é complexo demais");
    struct Caso
    {
        const char *nome;
        QString arquivo;
        QString mensagem;
        bool mesmoLeitor;
    };
    const Caso casos[] = {
        {"texto qualquer", mesclaTeste_Gravar(*pasta, QStringLiteral("texto.pdf"), "não sou um PDF"),
         naoAbre + QStringLiteral("ele não é um PDF válido"), true},
        {"200.000 dicionários aninhados", mesclaTeste_Gravar(*pasta, QStringLiteral("aninhados.pdf"), PDFDicionariosAninhados()),
         complexo, false},
        {"pipe sem escritor", fila, complexo + QStringLiteral(" (a leitura passou de 3 segundos e foi interrompida)"), false},
        {"dispositivo sem fim", QStringLiteral("/dev/zero"), complexo, false},
    };

    TProcessoPDF leitor;
    EXPECT_EQ(leitor.Identificador(), 0);
    EXPECT_EQ(leitor.Executar({QStringLiteral("contar"), valido}), QByteArray("2\n"));
    const qint64 primeiro = leitor.Identificador();
    EXPECT_GT(primeiro, 0);
    EXPECT_EQ(leitor.Executar({QStringLiteral("contar"), valido, valido}), QByteArray("2\n2\n"));
    EXPECT_EQ(leitor.Identificador(), primeiro);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 antes = leitor.Identificador();
        try {
            leitor.Executar({QStringLiteral("contar"), c.arquivo});
            ADD_FAILURE() << "aceitou";
        } catch (const EPDFRecusado &erro) {
            EXPECT_TRUE(erro.Mensagem().startsWith(c.mensagem)) << erro.Mensagem().toStdString();
            EXPECT_TRUE(erro.Mensagem().endsWith(QStringLiteral("O programa não foi afetado.")))
                << erro.Mensagem().toStdString();
        }
        EXPECT_EQ(leitor.Executar({QStringLiteral("contar"), valido}), QByteArray("2\n"));
        EXPECT_GT(leitor.Identificador(), 0);
        EXPECT_EQ(leitor.Identificador() == antes, c.mesmoLeitor);
        // The reader that failed was ended, not left behind.
        if (!c.mesmoLeitor) {
            EXPECT_NE(::kill(pid_t(antes), 0), 0);
        }
    }
}

// A run of merges (a batch's segments) shares one reader: its process
// stays the same from merge to merge, and a merge that meets a document
// built to crash it names that document while the run goes on with a
// fresh reader.
TEST(MesclaPDF, UmLeitorParaAsMesclasDaExecucao)
{
    const QByteArray a = mesclaTeste_Documento(QStringLiteral("A"), 1);
    const QByteArray b = mesclaTeste_Documento(QStringLiteral("B"), 2);
    TProcessoPDF leitor;
    QList<qint64> processos;
    for (int segmento = 0; segmento < 3; ++segmento) {
        TMesclaPDF mescla(&leitor);
        mescla.AnexarTodos({a, b});
        mescla.Anexar(a);
        EXPECT_EQ(mescla.Paginas(), 4);
        EXPECT_EQ(ContarPaginasPDF(mescla.Documento()), 4);
        processos << leitor.Identificador();
    }
    EXPECT_GT(processos.first(), 0);
    EXPECT_EQ(processos, QList<qint64>(3, processos.first()));

    TMesclaPDF comHostil(&leitor);
    try {
        comHostil.AnexarTodos({a, PDFDicionariosAninhados(), b});
        ADD_FAILURE() << "aceitou";
    } catch (const EPDFRecusado &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(
            QStringLiteral("Não foi possível abrir o documento PDF: ele está danificado ou é complexo demais")))
            << erro.Mensagem().toStdString();
    }
    comHostil.Anexar(b);
    EXPECT_EQ(mesclaTeste_Paginas(comHostil.Documento()),
              (QStringList{QStringLiteral("A página 1"), QStringLiteral("B página 1"), QStringLiteral("B página 2")}));
    EXPECT_GT(leitor.Identificador(), 0);
    EXPECT_NE(leitor.Identificador(), processos.first());
}
