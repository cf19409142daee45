/*
 * Merges a petition's RTF, turns it into a PDF, checks its size by page, and keeps one menu
 * setting per user. The bytes travel as Latin-1 text through the mark replacement, then through
 * the RTF reader and the paginator. Merging here uses the server's date, not the workstation's.
 */
#include "ConversaoPeticao.h"

#include "ArquivoIni.h"
#include "FuncoesArquivos.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "LeitorRTF.h"
#include "MesclagemPeticao.h"
#include "PaginadorRico.h"
#include "PaginasTextoRico.h"

#include <QDir>
#include <QFileInfo>

// RTF is 7-bit text with 8-bit bytes at most: Latin-1 carries every byte
// through the merge and back unchanged.
QByteArray MesclarRTF(const QByteArray &rtf, const TConjuntoDados *dados)
{
    return SubstituirMacros(QString::fromLatin1(rtf), dados, ServerToday()).toLatin1();
}

bool ConverterRTFparaPDF(int tipoDocumento, QByteArray &stream, const TConjuntoDados *dados)
{
    Q_UNUSED(tipoDocumento);
    // Fields and dates go first, so a typed parameter value that looks like a field or date mark
    // stays as typed. A cancelled dialog leaves the parameter marks in the PDF.
    const QString mesclado =
        SubstituirParametros(SubstituirMacros(QString::fromLatin1(stream), dados, ServerToday()));
    const TDocumentoRico documento = TLeitorRTF::Ler(mesclado.toLatin1());
    // Assigned last: an exception while reading or laying out leaves the caller's stream as it
    // was.
    stream = PaginasPreparadasDoTextoRico(documento).PDF();
    return true;
}

bool ValidarTamanhoArquivo(int tipoDocumento, qint64 tamanhoMaximo, qint64 tamanhoPorPagina,
                           const QByteArray &stream, const TConjuntoDados *dados)
{
    Q_UNUSED(tipoDocumento);
    // Parameters are not asked here, so their marks count as text in the page count. The minimum
    // of 1 keeps the division below defined.
    const int paginas = qMax(1, TPaginadorRico::ContarPaginas(TLeitorRTF::Ler(MesclarRTF(stream, dados))));
    const qint64 tamanho = stream.size();
    // The size is that of the unmerged stream. The page limit is strict: 300000 bytes on 3 pages
    // fail a limit of 100000.
    return tamanho <= tamanhoMaximo && double(tamanho) / double(paginas) < double(tamanhoPorPagina);
}

QString ArquivoConfiguracaoEditor()
{
    // CaminhoModulo is joined without a separator, so it has to end with one.
    return QDir(Info.CaminhoModulo + NomeArquivoSeguro(Info.Usuario)).filePath(QStringLiteral("editor.ini"));
}

bool ExibirModelosEmMenu()
{
    // Whatever is not "FALSE", in upper or lower case, counts as true.
    return LerIni(ArquivoConfiguracaoEditor(), QStringLiteral("MODELOS"), QStringLiteral("EXIBIRMENU"),
                  QStringLiteral("TRUE"))
               .compare(QLatin1String("FALSE"), Qt::CaseInsensitive) != 0;
}

void GravarExibirModelosEmMenu(bool emMenu)
{
    // The user's folder may not exist before the first setting is written.
    QDir().mkpath(QFileInfo(ArquivoConfiguracaoEditor()).absolutePath());
    GravarIni(ArquivoConfiguracaoEditor(), QStringLiteral("MODELOS"), QStringLiteral("EXIBIRMENU"),
              emMenu ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}
