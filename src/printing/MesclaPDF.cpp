#include "MesclaPDF.h"

#include "Excecoes.h"

#include <podofo/podofo.h>

namespace {

// The library writes its own notes to the standard error unless told not
// to; its failures reach us as exceptions, which is all the program needs.
void mescla_SilenciarBiblioteca()
{
    static const bool silenciada = [] {
        PoDoFo::PdfError::EnableLogging(false);
        PoDoFo::PdfError::EnableDebug(false);
        return true;
    }();
    (void)silenciada;
}

// A document read from its bytes; the library's failure becomes a message
// the clerk can read.
std::unique_ptr<PoDoFo::PdfMemDocument> mescla_Ler(const QByteArray &pdf)
{
    mescla_SilenciarBiblioteca();
    if (pdf.isEmpty())
        throw EKoltErro(QStringLiteral("O documento PDF está vazio."));
    auto documento = std::make_unique<PoDoFo::PdfMemDocument>();
    try {
        documento->LoadFromBuffer(pdf.constData(), static_cast<long>(pdf.size()));
    } catch (const PoDoFo::PdfError &erro) {
        if (erro.GetError() == PoDoFo::ePdfError_InvalidPassword)
            throw EKoltErro(QStringLiteral("O documento PDF está protegido por senha."));
        throw EKoltErro(QStringLiteral("O documento não é um PDF válido (%1).")
                            .arg(QString::fromUtf8(PoDoFo::PdfError::ErrorName(erro.GetError()))));
    }
    return documento;
}

} // namespace

TMesclaPDF::TMesclaPDF()
{
    mescla_SilenciarBiblioteca();
    FDocumento = std::make_unique<PoDoFo::PdfMemDocument>();
}

TMesclaPDF::~TMesclaPDF() = default;

void TMesclaPDF::Anexar(const QByteArray &pdf)
{
    const std::unique_ptr<PoDoFo::PdfMemDocument> documento = mescla_Ler(pdf);
    try {
        FDocumento->Append(*documento);
    } catch (const PoDoFo::PdfError &erro) {
        throw EKoltErro(QStringLiteral("Não foi possível anexar o documento PDF (%1).")
                            .arg(QString::fromUtf8(PoDoFo::PdfError::ErrorName(erro.GetError()))));
    }
}

int TMesclaPDF::Paginas() const
{
    return FDocumento->GetPageCount();
}

QByteArray TMesclaPDF::Documento()
{
    if (Paginas() == 0)
        throw EKoltErro(QStringLiteral("Nenhuma página foi anexada ao documento PDF."));
    try {
        PoDoFo::PdfRefCountedBuffer memoria;
        PoDoFo::PdfOutputDevice saida(&memoria);
        FDocumento->Write(&saida);
        return QByteArray(memoria.GetBuffer(), static_cast<qsizetype>(saida.GetLength()));
    } catch (const PoDoFo::PdfError &erro) {
        throw EKoltErro(QStringLiteral("Não foi possível gerar o documento PDF (%1).")
                            .arg(QString::fromUtf8(PoDoFo::PdfError::ErrorName(erro.GetError()))));
    }
}

int ContarPaginasPDF(const QByteArray &pdf)
{
    return mescla_Ler(pdf)->GetPageCount();
}
