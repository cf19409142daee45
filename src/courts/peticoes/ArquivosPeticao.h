#pragma once

#include <QByteArray>
#include <QString>

// The files of an intermediate petition: how their names are treated, the
// court's size limits and the signature test of a PDF from outside.

// The answer of the file operations of a petition.
enum class TRetornoArquivo {
    ceSucesso = 0,
    ceTamanhoInvalido = 1,   // a file or a generated document exceeds the limits
    ceCancelado = 2,         // a name, prefix or editor cancelled, or the debt update failed
    ceComAssinatura = 3,     // the PDF already carries a digital signature
};

// The kinds of file (TIPO_ARQUIVO of the accompanying files, TipoArquivo of
// the petition file).
namespace TipoArquivoPeticao {
inline constexpr int Layout = 0;     // rendered from a petition layout (or a reloaded file)
inline constexpr int CDA = 1;        // a CDA placeholder, then one PDF per debt
inline constexpr int Certidao = 2;   // a debt certificate placeholder, then the certificate
inline constexpr int Modelo = 3;     // rich text written in the editor
inline constexpr int Avulso = 4;     // a PDF from disk or a scanned document
inline constexpr int Penhora = 5;    // rendered from a seizure layout
} // namespace TipoArquivoPeticao

// The court's limits on every file: 30 MiB, and 300 KiB per page on average.
namespace LimitesPeticao {
inline constexpr qint64 TamanhoMaximo = 31457280;
inline constexpr qint64 TamanhoPorPagina = 307200;
} // namespace LimitesPeticao

// The name a file takes in the petition. Without somenteExtensao the folder
// is dropped, the accents removed and every space removed; with it the name
// stays as it stands. Then a name without extension gets ".pdf"; another
// extension is kept, or, with somenteExtensao, replaced by ".pdf" wherever
// its text occurs (any letter case).
QString TratarNomeArquivo(const QString &nome, bool somenteExtensao);

// True when the content carries no signature mark (the text "/adbe").
bool ValidarAssinaturaPDF(const QByteArray &conteudo);

// A PDF from outside (disk, scanned documents, stored certificates) against
// the limits, its pages counted by the PDF helper.
bool TamanhoPeticaoValido(const QByteArray &pdf);
// A PDF just rendered, whose pages are known.
bool TamanhoPeticaoValido(qint64 bytes, int paginas);

// The petition file: its kind, its treated name, the layout it came from
// and its content.
class TArquivoPeticao
{
public:
    int TipoArquivo = TipoArquivoPeticao::Layout;
    int IDLayout = 0;

    const QString &NomeArquivo() const { return FNomeArquivo; }
    // Also sets isPDF.
    void setNomeArquivo(const QString &nome);
    bool isPDF() const { return FPDF; }

    const QByteArray &Arquivo() const { return FArquivo; }
    // Replaces the content and its size text.
    void setArquivo(const QByteArray &conteudo);
    // TamanhoArquivo of the content; empty before a content is set.
    const QString &Tamanho() const { return FTamanho; }

    // Back to no file at all.
    void Limpar();

private:
    QString FNomeArquivo;
    bool FPDF = false;
    QByteArray FArquivo;
    QString FTamanho;
};
