/*
 * Runs the poppler tools pdftotext and pdfinfo and picks pages and sizes out of what they print. A
 * tool that is missing, fails or takes over thirty seconds gives an empty string, from which the
 * callers make an empty page list or a size of 0 x 0.
 */
#include "LeituraPdf.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString leiturapdf_Executar(const QString &programa, const QStringList &argumentos)
{
    QProcess leitor;
    leitor.start(programa, argumentos);
    if (!leitor.waitForFinished(30000) || leitor.exitCode() != 0)
        return QString();
    return QString::fromUtf8(leitor.readAllStandardOutput());
}

} // namespace

QString TextoDoPdf(const QString &arquivo, bool layout)
{
    QStringList argumentos;
    if (layout)
        argumentos << QStringLiteral("-layout");
    argumentos << arquivo << QStringLiteral("-");
    return leiturapdf_Executar(QStringLiteral("pdftotext"), argumentos);
}

QStringList PaginasDoPdf(const QString &arquivo)
{
    QStringList paginas = TextoDoPdf(arquivo, true).split(u'\f');
    // A form feed ends the last page too, leaving an empty piece after it; just one is dropped, so
    // a blank last page still counts.
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

QString InformacoesDoPdf(const QString &arquivo)
{
    return leiturapdf_Executar(QStringLiteral("pdfinfo"), {arquivo});
}

QSize TamanhoDaPagina(const QString &arquivo)
{
    const QRegularExpressionMatch tamanho = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                                                .match(InformacoesDoPdf(arquivo));
    // Points are 1/72 inch: 595.28 gives 210 mm.
    const auto mm = [](const QString &pontos) { return qRound(pontos.toDouble() * 25.4 / 72); };
    return QSize(mm(tamanho.captured(1)), mm(tamanho.captured(2)));
}
