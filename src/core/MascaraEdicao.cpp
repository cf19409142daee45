#include "MascaraEdicao.h"

#include <QList>
#include <QStringList>

namespace {

// The characters that mean something in QLineEdit's masks; taken as they
// are, they need a "\" before them.
const QString mascara_MetaQt = QStringLiteral("AaNnXx90Dd#HhBb<>!\\;{}[]");
// The characters of QLineEdit's masks that stand for a typed place.
const QString mascara_LugaresQt = QStringLiteral("AaNnXx90Dd#HhBb");

QString mascara_Literal(QChar caractere)
{
    if (mascara_MetaQt.contains(caractere))
        return QStringLiteral("\\") + caractere;
    return QString(caractere);
}

// The mask and its two optional fields, split at the separators that are
// not taken literally.
QStringList mascara_CamposMascara(const QString &mascara)
{
    QStringList campos;
    QString atual;
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar caractere = mascara.at(i);
        if (caractere == QLatin1Char('\\') && i + 1 < mascara.size()) {
            atual += caractere;
            atual += mascara.at(++i);
        } else if (caractere == QLatin1Char(';') && campos.size() < 2) {
            campos.append(atual);
            atual.clear();
        } else {
            atual += caractere;
        }
    }
    campos.append(atual);
    return campos;
}

// The places of the suite's mask written as QLineEdit's.
QString mascara_MascaraQt(const QString &mascara)
{
    QString qt;
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar caractere = mascara.at(i);
        const bool temProximo = i + 1 < mascara.size();
        switch (caractere.unicode()) {
        case '\\':
            if (temProximo)
                qt += mascara_Literal(mascara.at(++i));
            break;
        case '0': qt += QLatin1Char('9'); break;
        case '9': qt += QLatin1Char('0'); break;
        case '#': qt += QLatin1Char('#'); break;
        case 'L': qt += QLatin1Char('A'); break;
        case 'l': qt += QLatin1Char('a'); break;
        case 'A': qt += QLatin1Char('N'); break;
        case 'a': qt += QLatin1Char('n'); break;
        case 'C': qt += QLatin1Char('X'); break;
        case 'c': qt += QLatin1Char('x'); break;
        case '>': qt += QLatin1Char('>'); break;
        case '<':
            if (temProximo && mascara.at(i + 1) == QLatin1Char('>')) {
                qt += QLatin1Char('!');
                ++i;
            } else {
                qt += QLatin1Char('<');
            }
            break;
        case '!': break;   // leading blanks: the edit has no such setting
        case '_': qt += QLatin1Char(' '); break;
        default: qt += mascara_Literal(caractere); break;
        }
    }
    return qt;
}

// For each place the edit shows: true when it is typed, false when it is a
// literal character of the mask (a mask made by ConverterMascara).
QList<bool> mascara_LugaresDigitados(const QString &mascaraQt)
{
    QList<bool> lugares;
    // ConverterMascara always ends the mask with ";" and the blank.
    const QString mascara = mascaraQt.left(mascaraQt.size() - 2);
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar caractere = mascara.at(i);
        if (caractere == QLatin1Char('\\')) {
            ++i;
            lugares.append(false);
        } else if (caractere == QLatin1Char('>') || caractere == QLatin1Char('<') || caractere == QLatin1Char('!')) {
            continue;
        } else {
            lugares.append(mascara_LugaresQt.contains(caractere));
        }
    }
    return lugares;
}

} // namespace

// ---- Reading a mask

TMascaraEdicao ConverterMascara(const QString &mascara)
{
    TMascaraEdicao resultado;
    if (mascara.isEmpty())
        return resultado;
    const QStringList campos = mascara_CamposMascara(mascara);
    resultado.ManterLiterais = campos.size() < 2 || campos.at(1).trimmed() != QLatin1String("0");
    if (campos.size() > 2 && !campos.at(2).isEmpty())
        resultado.Branco = campos.at(2).at(0);
    const QString lugares = mascara_MascaraQt(campos.at(0));
    if (!lugares.isEmpty())
        resultado.MascaraQt = lugares + QLatin1Char(';') + resultado.Branco;
    return resultado;
}

QString TextoDaMascara(const TMascaraEdicao &mascara, const QString &textoExibido)
{
    if (mascara.MascaraQt.isEmpty())
        return textoExibido;
    const QList<bool> digitados = mascara_LugaresDigitados(mascara.MascaraQt);
    QString texto;
    for (int i = 0; i < textoExibido.size(); ++i) {
        const bool digitado = i < digitados.size() && digitados.at(i);
        if (digitado && textoExibido.at(i) != mascara.Branco)
            texto += textoExibido.at(i);
        else if (!digitado && mascara.ManterLiterais)
            texto += textoExibido.at(i);
    }
    return texto;
}

// ---- Showing a value under a mask

QString TextoComMascara(const QString &mascara, const QString &valor)
{
    const TMascaraEdicao edicao = ConverterMascara(mascara);
    if (edicao.MascaraQt.isEmpty())
        return valor;
    // ConverterMascara always ends the mask with ";" and the blank.
    const QString lugares = edicao.MascaraQt.left(edicao.MascaraQt.size() - 2);
    QString texto;
    qsizetype proximo = 0;
    enum class TCaixa { Igual, Alta, Baixa } caixa = TCaixa::Igual;
    for (qsizetype i = 0; i < lugares.size(); ++i) {
        const QChar caractere = lugares.at(i);
        if (caractere == u'>' || caractere == u'<' || caractere == u'!') {
            caixa = caractere == u'>' ? TCaixa::Alta : caractere == u'<' ? TCaixa::Baixa : TCaixa::Igual;
            continue;
        }
        if (caractere == u'\\' || !mascara_LugaresQt.contains(caractere)) {
            const QChar literal = caractere == u'\\' && i + 1 < lugares.size() ? lugares.at(++i) : caractere;
            texto += literal;
            if (edicao.ManterLiterais && proximo < valor.size() && valor.at(proximo) == literal)
                ++proximo;
            continue;
        }
        QChar digitado = proximo < valor.size() ? valor.at(proximo++) : edicao.Branco;
        if (caixa == TCaixa::Alta)
            digitado = digitado.toUpper();
        else if (caixa == TCaixa::Baixa)
            digitado = digitado.toLower();
        texto += digitado;
    }
    return texto;
}
