/*
 * Puts a layout's stored bitmap behind the pages of a report. The picture comes from the database,
 * its place is worked out on the whole paper in 600 dpi units, and the constructor turns its white
 * transparent once, so each drawing only has to place the result. Drawing converts the rectangle
 * to millimetres and shifts it by the page margins. A null picture passes through all of this and
 * simply draws nothing.
 */
#include "MarcaDAgua.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "PaginaRelatorio.h"

#include <QPainter>

namespace {

// A field that is missing, blank or not an integer gives the default, so a short placement is
// accepted.
int marca_Inteiro(const QStringList &campos, int indice, int padrao)
{
    if (indice >= campos.size())
        return padrao;
    bool ok = false;
    const int valor = campos.at(indice).trimmed().toInt(&ok);
    return ok ? valor : padrao;
}

// White (and near white) becomes transparent; every other colour stays
// opaque.
QImage marca_SemBranco(const QImage &imagem)
{
    // Four bytes per pixel with an alpha channel: the cast of the scan line to QRgb below depends
    // on this format.
    QImage resultado = imagem.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < resultado.height(); ++y) {
        auto *linha = reinterpret_cast<QRgb *>(resultado.scanLine(y));
        for (int x = 0; x < resultado.width(); ++x) {
            const QRgb cor = linha[x];
            // The match is exact: a pixel of 254, 255, 255 keeps its colour and stays opaque.
            if (qRed(cor) == 255 && qGreen(cor) == 255 && qBlue(cor) == 255)
                linha[x] = qRgba(255, 255, 255, 0);
        }
    }
    return resultado;
}

} // namespace

QImage TMarcaDAgua::Ler(int idRelatorio)
{
    TConsulta consulta(AliasPadrao);
    const TDialeto dialeto = TDialeto::DaConexao(consulta.Conexao());
    // The order makes the one-row limit predictable: among several bitmaps, the lowest
    // ID_DOCUMENTO is used.
    consulta.Preparar(QStringLiteral("select DOCUMENTO from UVE_DOCUMENTO_DIGITALIZADO "
                                     "where upper(TABELA) = 'UVE_RELATORIOS_ESPECIFICOS' "
                                     "and ID_REG_TABELA = :ID and upper(EXTENSAO) = '.BMP' "
                                     "order by ID_DOCUMENTO")
                      + dialeto.LimitaLinhas(1));
    consulta.Vincular(QStringLiteral("ID"), idRelatorio);
    consulta.Executar();
    if (!consulta.Proximo())
        return QImage();
    return QImage::fromData(consulta.Valor(0).toByteArray());
}

QRect TMarcaDAgua::Retangulo(const QSize &papel, const QString &propriedades)
{
    // Whole divisions, remainders dropped: A4 paper of 4961 x 7016 units gives x = 1240 and y =
    // 1169, so the default edges are 1240, 2338, 3720 and 4676.
    const int x = papel.width() / 4;
    const int y = papel.height() / 6;
    int esquerda = x;
    int topo = 2 * y;
    int direita = 3 * x;
    int base = 4 * y;
    const QStringList campos = propriedades.split(QLatin1Char(';'));
    // "M;100;;900" moves the left edge to 100 and the right one to 900, while top and bottom keep
    // their defaults.
    if (!propriedades.isEmpty() && campos.first().trimmed().compare(QLatin1String("M"), Qt::CaseInsensitive) == 0) {
        esquerda = marca_Inteiro(campos, 1, esquerda);
        topo = marca_Inteiro(campos, 2, topo);
        direita = marca_Inteiro(campos, 3, direita);
        base = marca_Inteiro(campos, 4, base);
    }
    return QRect(QPoint(esquerda, topo), QPoint(direita, base));
}

QSize TMarcaDAgua::Papel(const QPageLayout &pagina)
{
    // The full sheet, margins included: 210 x 297 mm becomes 4961 x 7016 units.
    const QSizeF mm = pagina.fullRect(QPageLayout::Millimeter).size();
    return QSize(qRound(mm.width() * PontosPorPolegada / 25.4), qRound(mm.height() * PontosPorPolegada / 25.4));
}

TMarcaDAgua::TMarcaDAgua(const QImage &imagem, const QRect &retangulo)
    : FImagem(imagem.isNull() ? QImage() : marca_SemBranco(imagem)),
      FRetangulo(retangulo)
{
}

void TMarcaDAgua::Desenhar(TPaginaRelatorio &pagina, const QPageLayout &layout) const
{
    if (Vazia())
        return;
    // Printer units to millimetres of the printable area (the page draws
    // from inside the margins).
    const double mmPorPonto = 25.4 / PontosPorPolegada;
    // The rectangle counts from the paper's corner: a left edge of 1240 units is 52.5 mm, or 27.5
    // mm from inside a 25 mm margin. A picture that starts within the margin gets a negative
    // position.
    const QMarginsF margens = layout.margins(QPageLayout::Millimeter);
    // QRect's right and bottom are one less than the edge given.
    const QRectF caixa(FRetangulo.left() * mmPorPonto - margens.left(), FRetangulo.top() * mmPorPonto - margens.top(),
                       (FRetangulo.width()) * mmPorPonto, (FRetangulo.height()) * mmPorPonto);
    pagina.Pintor().drawImage(pagina.EmPixels(caixa), FImagem);
}
