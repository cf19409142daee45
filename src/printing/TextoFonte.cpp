/*
 * Converts a font and its colour to one line of seven fields split by ";" and back. Bold red Arial
 * of 10 points becomes "Arial;10;1;0;0;0;clRed". FontToStr and StrToFont depend on the same field
 * order, and both colour directions use the one table of names, so a change on one side needs its
 * match on the other.
 */
#include "TextoFonte.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QList>
#include <QStringList>

namespace {

struct tfon_Cor
{
    const char *Nome;
    quint32 Valor;   // 00BBGGRR
};

// The colour names of the settings files and their values.
const QList<tfon_Cor> &tfon_Cores()
{
    static const QList<tfon_Cor> cores = {
        {"clBlack", 0x000000},  {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
        {"clNavy", 0x800000},   {"clPurple", 0x800080}, {"clTeal", 0x808000},  {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},    {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    };
    return cores;
}

quint32 tfon_ValorDaCor(const QColor &cor)
{
    // Red goes in the lowest byte, the reverse of the usual RGB order: red 255, green 128, blue 0
    // gives 0x0080FF. Alpha is dropped.
    return quint32(cor.red()) | quint32(cor.green()) << 8 | quint32(cor.blue()) << 16;
}

QColor tfon_CorDoValor(quint32 valor)
{
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

QString tfon_TextoDaCor(const QColor &cor)
{
    const quint32 valor = tfon_ValorDaCor(cor);
    for (const tfon_Cor &c : tfon_Cores()) {
        if (c.Valor == valor)
            return QString::fromLatin1(c.Nome);
    }
    // Colours without a name are padded to eight digits, such as "$000080FF".
    return QStringLiteral("$%1").arg(valor, 8, 16, QLatin1Char('0')).toUpper();
}

// The colour of a colour text. System colours ("clWindowText", "$FF000008")
// are the window text colour, which is black on paper.
QColor tfon_CorDoTexto(const QString &texto)
{
    for (const tfon_Cor &c : tfon_Cores()) {
        if (texto.compare(QLatin1String(c.Nome), Qt::CaseInsensitive) == 0)
            return tfon_CorDoValor(c.Valor);
    }
    if (texto.startsWith(u'$')) {
        bool ok = false;
        const quint32 valor = texto.mid(1).toUInt(&ok, 16);
        if (ok && valor <= 0xFFFFFF)
            return tfon_CorDoValor(valor);
    }
    return QColor(Qt::black);
}

} // namespace

QString FontToStr(const QFont &AFont, const QColor &ACor)
{
    // A font sized in pixels reports -1 for both sizes, so -1 is written and StrToFont falls back
    // to the size of APadrao.
    const int pontos = AFont.pointSize() > 0 ? AFont.pointSize() : qRound(AFont.pointSizeF());
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7")
        .arg(AFont.family())
        .arg(pontos)
        .arg(AFont.bold() ? 1 : 0)
        .arg(AFont.italic() ? 1 : 0)
        .arg(AFont.underline() ? 1 : 0)
        .arg(AFont.strikeOut() ? 1 : 0)
        .arg(tfon_TextoDaCor(ACor));
}

QFont StrToFont(const QString &AFont, const QFont &APadrao, QColor *ACor)
{
    // value() returns an empty text past the end, so "Arial;12" is enough: 12 points, no styles,
    // colour untouched.
    const QStringList campos = AFont.split(u';');
    const QString familia = campos.value(0);
    // An unknown family yields the application's font, not APadrao, which supplies nothing but a
    // size. The other fields are skipped and *ACor keeps its value.
    if (familia.isEmpty() || !QFontDatabase::hasFamily(familia))
        return QGuiApplication::font();

    QFont fonte(familia);
    bool ok = false;
    const int pontos = campos.value(1).trimmed().toInt(&ok);
    if (ok && pontos > 0)
        fonte.setPointSize(pontos);
    else if (APadrao.pointSize() > 0)
        fonte.setPointSize(APadrao.pointSize());
    fonte.setBold(campos.value(2) == QLatin1String("1"));
    fonte.setItalic(campos.value(3) == QLatin1String("1"));
    fonte.setUnderline(campos.value(4) == QLatin1String("1"));
    fonte.setStrikeOut(campos.value(5) == QLatin1String("1"));
    // The caller should set *ACor beforehand, as an empty colour field leaves it unchanged.
    const QString cor = campos.value(6).trimmed();
    if (ACor && !cor.isEmpty())
        *ACor = tfon_CorDoTexto(cor);
    return fonte;
}
