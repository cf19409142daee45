#pragma once

#include <QImage>
#include <QString>

// The QR code of a certificate: the picture a citizen scans to open the
// municipality's check of the document.
class TQRCode
{
public:
    // Error correction levels, lowest first.
    enum TErrorCorretion { QualityLow = 0, QualityMedium = 1, QualityStandard = 2, QualityHigh = 3 };

    // The symbol of the text (UTF-8, 8-bit mode, smallest version that
    // holds it) as a black-and-white picture: Margin light modules around
    // it, each module PixelSize pixels square. A null image when the text
    // cannot be encoded (too long).
    static QImage GetBitmapImage(const QString &Text, int Margin, int PixelSize, TErrorCorretion Level);
};

// The QR-code URL of a certificate: every "{inscricao}", "{cod_controle}"
// and "{id_certidao}" of the template (any letter case) replaced by the
// trimmed inscription, the code and the row id.
QString PreencherURLQRCode(const QString &modelo, const QString &inscricao, const QString &codControle,
                           const QString &idCertidao);
