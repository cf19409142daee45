/*
 * Encodes a text as a QR symbol with libqrencode and paints it into a QImage, dark modules as
 * black squares on white, and separately fills the placeholders of a URL template.
 */
#include "QRCode.h"

#include <qrencode.h>

#include <memory>

namespace {

QRecLevel qrcode_Nivel(TQRCode::TErrorCorretion nivel)
{
    switch (nivel) {
    case TQRCode::QualityMedium:
        return QR_ECLEVEL_M;
    case TQRCode::QualityStandard:
        return QR_ECLEVEL_Q;
    case TQRCode::QualityHigh:
        return QR_ECLEVEL_H;
    case TQRCode::QualityLow:
        break;
    }
    // QualityLow ends here, and so does a value outside the enum.
    return QR_ECLEVEL_L;
}

// The symbol is allocated by libqrencode and has to go back through QRcode_free; as the deleter of
// the unique_ptr this happens on every way out.
struct qrcode_Liberar {
    void operator()(QRcode *codigo) const { QRcode_free(codigo); }
};

} // namespace

QImage TQRCode::GetBitmapImage(const QString &Text, int Margin, int PixelSize, TErrorCorretion Level)
{
    const QByteArray texto = Text.toUtf8();
    std::unique_ptr<QRcode, qrcode_Liberar> codigo(
        QRcode_encodeString8bit(texto.constData(), 0, qrcode_Nivel(Level)));
    if (!codigo)
        return QImage();
    const int modulos = codigo->width;
    const int margem = qMax(0, Margin);
    const int pixel = qMax(1, PixelSize);
    // With 21 modules, margin 4 and 3 pixels a module the side is (21 + 2 * 4) * 3 = 87 pixels,
    // and module (0, 0) starts at pixel 12.
    const int lado = (modulos + 2 * margem) * pixel;
    QImage imagem(lado, lado, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    for (int y = 0; y < modulos; ++y) {
        for (int x = 0; x < modulos; ++x) {
            // The lowest bit of each module tells dark from light.
            if ((codigo->data[y * modulos + x] & 1) == 0)
                continue;
            for (int dy = 0; dy < pixel; ++dy)
                for (int dx = 0; dx < pixel; ++dx)
                    imagem.setPixel((x + margem) * pixel + dx, (y + margem) * pixel + dy, qRgb(0, 0, 0));
        }
    }
    return imagem;
}

QString PreencherURLQRCode(const QString &modelo, const QString &inscricao, const QString &codControle,
                           const QString &idCertidao)
{
    QString url = modelo;
    url.replace(QStringLiteral("{inscricao}"), inscricao.trimmed(), Qt::CaseInsensitive);
    url.replace(QStringLiteral("{cod_controle}"), codControle, Qt::CaseInsensitive);
    url.replace(QStringLiteral("{id_certidao}"), idCertidao, Qt::CaseInsensitive);
    return url;
}
