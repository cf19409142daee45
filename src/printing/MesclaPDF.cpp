#include "MesclaPDF.h"

#include "Excecoes.h"
#include "ProcessoPDF.h"

#include <QDir>
#include <QFile>

namespace {

// Putting many documents together takes longer than reading one: a second
// more for every ten.
int mescla_SegundosMesclar(int documentos)
{
    return documentos / 10;
}

QString mescla_NovaPasta()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kolt-pdf-XXXXXX"));
}

void mescla_Gravar(const QString &caminho, const QByteArray &pdf)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(pdf) != pdf.size() || !arquivo.flush())
        throw EKoltErro(QStringLiteral("Não foi possível gravar o documento PDF na pasta temporária."));
}

// The pages of the document in the file, as the reader counts them.
int mescla_Contar(const QString &caminho)
{
    bool ok = false;
    const int paginas = TProcessoPDF::Executar({QStringLiteral("contar"), caminho}).trimmed().toInt(&ok);
    if (!ok || paginas <= 0)
        throw EPDFRecusado(TProcessoPDF::Mensagem(QStringLiteral("ele não tem páginas")));
    return paginas;
}

} // namespace

TMesclaPDF::TMesclaPDF()
    : FPasta(mescla_NovaPasta())
{
}

void TMesclaPDF::Anexar(const QByteArray &pdf)
{
    if (pdf.isEmpty())
        throw EKoltErro(QStringLiteral("O documento PDF está vazio."));
    if (!FPasta.isValid())
        throw EKoltErro(QStringLiteral("Não foi possível criar a pasta temporária dos documentos PDF."));
    const QString caminho = FPasta.filePath(QStringLiteral("documento-%1.pdf").arg(FArquivos.size() + 1));
    try {
        mescla_Gravar(caminho, pdf);
        FPaginas += mescla_Contar(caminho);
    } catch (...) {
        QFile::remove(caminho);
        throw;
    }
    FArquivos << caminho;
}

QByteArray TMesclaPDF::Documento()
{
    if (FArquivos.isEmpty())
        throw EKoltErro(QStringLiteral("Nenhuma página foi anexada ao documento PDF."));
    const QString saida = FPasta.filePath(QStringLiteral("mesclado.pdf"));
    TProcessoPDF::Executar(QStringList{QStringLiteral("mesclar"), saida} + FArquivos,
                           mescla_SegundosMesclar(int(FArquivos.size())));
    QFile arquivo(saida);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EKoltErro(QStringLiteral("Não foi possível ler o documento PDF mesclado."));
    const QByteArray documento = arquivo.readAll();
    arquivo.remove();
    return documento;
}

int ContarPaginasPDF(const QByteArray &pdf)
{
    if (pdf.isEmpty())
        throw EKoltErro(QStringLiteral("O documento PDF está vazio."));
    QTemporaryDir pasta(mescla_NovaPasta());
    const QString caminho = pasta.filePath(QStringLiteral("documento.pdf"));
    if (!pasta.isValid())
        throw EKoltErro(QStringLiteral("Não foi possível criar a pasta temporária dos documentos PDF."));
    mescla_Gravar(caminho, pdf);
    return mescla_Contar(caminho);
}
