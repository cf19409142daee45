/*
 * Treats the names of petition files and checks their content before they join a petition.
 * TArquivoPeticao holds the one petition file and keeps two derived values in step through its
 * setters: whether the name ends in pdf and the size as text.
 */
#include "ArquivosPeticao.h"

#include "FuncoesArquivos.h"
#include "FuncoesTexto.h"
#include "MesclaPDF.h"

#include <QFileInfo>

namespace {
namespace arquivospeticao {

// The name after its last folder separator (either kind of slash).
QString SemPasta(const QString &nome)
{
    // Without a slash both searches give -1, so the cut starts at 0 and the name stays whole.
    const qsizetype barra = qMax(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\')));
    return nome.mid(barra + 1);
}

// The extension with its dot (".pdf"); empty when the name has none.
QString Extensao(const QString &nome)
{
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto < 0)
        return QString();
    return nome.mid(ponto);
}

} // namespace arquivospeticao
} // namespace

QString TratarNomeArquivo(const QString &nome, bool somenteExtensao)
{
    using namespace arquivospeticao;
    QString resultado = nome;
    if (!somenteExtensao) {
        resultado = NoAccentsANSI(SemPasta(resultado));
        resultado.remove(QLatin1Char(' '));
    }
    // The folder is left out here so that a dot in a folder's name is not taken for an extension.
    const QString extensao = Extensao(SemPasta(resultado));
    if (extensao.toLower() == QLatin1String(".pdf"))
        return resultado;
    if (extensao.isEmpty())
        return resultado + QStringLiteral(".pdf");
    if (somenteExtensao)
        resultado.replace(extensao, QStringLiteral(".pdf"), Qt::CaseInsensitive);
    // A name such as texto.rtf comes through unchanged without somenteExtensao, so a text still to
    // be converted remains recognisable by its name.
    return resultado;
}

bool ValidarAssinaturaPDF(const QByteArray &conteudo)
{
    return !conteudo.contains("/adbe");
}

bool TamanhoPeticaoValido(const QByteArray &pdf)
{
    return ValidarTamanhoPDF(pdf, LimitesPeticao::TamanhoMaximo, LimitesPeticao::TamanhoPorPagina);
}

bool TamanhoPeticaoValido(qint64 bytes, int paginas)
{
    return TamanhoPDFValido(bytes, paginas, LimitesPeticao::TamanhoMaximo, LimitesPeticao::TamanhoPorPagina);
}

void TArquivoPeticao::setNomeArquivo(const QString &nome)
{
    FNomeArquivo = nome;
    FPDF = QFileInfo(nome).suffix().toLower() == QLatin1String("pdf");
}

void TArquivoPeticao::setArquivo(const QByteArray &conteudo)
{
    FArquivo = conteudo;
    FTamanho = TamanhoArquivo(conteudo.size());
}

void TArquivoPeticao::Limpar()
{
    TipoArquivo = TipoArquivoPeticao::Layout;
    IDLayout = 0;
    FNomeArquivo.clear();
    FPDF = false;
    FArquivo.clear();
    FTamanho.clear();
}
