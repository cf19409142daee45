/*
 * Builds 44-digit barcodes and collection codes from separate values and turns them into printable
 * lines, with the way back for bank lines. A builder pads its values into fixed-width fields
 * joined as 43 digits, then hands them to DigPos5 or DigPos4Arrecadacao, which test length and
 * digits and insert the general digit. The line functions cut a finished code by position, so the
 * builders' field widths and those offsets must change together. No state is kept between calls.
 */
#include "CodigoBarras.h"

#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"


namespace {

const QDate codbar_BaseFator(1997, 10, 7);

// The weighted sum of the digits, weights from pesoMinimo to pesoMaximo
// starting at the rightmost digit and starting again after the highest.
int codbar_Soma(const QString &texto, int pesoMinimo, int pesoMaximo)
{
    ConferirDigitos(texto, QStringLiteral("O texto do dígito verificador"));
    int soma = 0;
    int peso = pesoMinimo;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        soma += (texto.at(i).unicode() - u'0') * peso;
        // With weights 2 to 9, "123" gives 3*2 + 2*3 + 1*4 = 16; a ninth digit from the right
        // would take weight 2 again.
        peso = peso == pesoMaximo ? pesoMinimo : peso + 1;
    }
    return soma;
}

QString codbar_Valor(double valor)
{
    return ValorEmTexto(valor);
}

// The value in cents in a field of Largura digits: StrZero's rounding (so
// 2,675 is 268 cents, as the layout prints the amount).
QString codbar_CampoValor(double valor, int largura, const QString &limite)
{
    if (valor < 0)
        throw EErroFaixa(QStringLiteral("Valor negativo (%1) não pode entrar no código de barras.")
                             .arg(codbar_Valor(valor)));
    const QString campo = StrZero(valor * 100, largura, 0);
    if (campo.size() > largura)
        throw EErroFaixa(QStringLiteral("Valor %1 não cabe no código de barras (até %2).")
                             .arg(codbar_Valor(valor), limite));
    return campo;
}

// The 43 digits a code is built from before its general digit.
void codbar_Conferir43(const QString &texto, const QString &codigo)
{
    if (texto.size() != 43)
        throw EErroFaixa(QStringLiteral("O %1 teria %2 dígitos em vez de 44 (%3): confira os dados informados.")
                             .arg(codigo)
                             .arg(texto.size() + 1)
                             .arg(texto));
    ConferirDigitos(texto, QStringLiteral("O %1").arg(codigo));
}

void codbar_Conferir44(const QString &barra, const QString &codigo)
{
    if (barra.size() != 44)
        throw EErroFaixa(QStringLiteral("O %1 \"%2\" não tem 44 dígitos.").arg(codigo, barra));
    ConferirDigitos(barra, QStringLiteral("O %1").arg(codigo));
}

QString codbar_CampoComDigito(const QString &campo)
{
    return campo + DigitB10(campo);
}

bool codbar_Modulo11Arrecadacao(QChar identificador)
{
    return identificador == u'8' || identificador == u'9';
}

} // namespace

void ConferirDigitos(const QString &texto, const QString &oque)
{
    for (const QChar c : texto) {
        // Only '0' to '9' pass, so digits of other scripts are refused too. An empty text passes,
        // as the length is not tested here.
        if (c < u'0' || c > u'9')
            throw EErroConversao(QStringLiteral("%1 deve conter apenas dígitos: \"%2\".").arg(oque, texto));
    }
}

QString NumeroZero(qint64 numero, int largura)
{
    // 7 in width 4 gives "0007", and -5 gives "00-5". 12345 keeps its five digits, which makes the
    // code built from it too long for codbar_Conferir43.
    return QString::number(numero).rightJustified(largura, u'0');
}

// ---- Check digits

QString DigitB10(const QString &texto)
{
    ConferirDigitos(texto, QStringLiteral("O texto do dígito verificador"));
    int soma = 0;
    int peso = 2;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        const int produto = (texto.at(i).unicode() - u'0') * peso;
        // Taking 9 from a two-digit product equals adding its digits: 7 * 2 = 14 gives 5, the same
        // as 1 + 4.
        soma += produto > 9 ? produto - 9 : produto;
        peso = 3 - peso;
    }
    // The outer remainder turns 10 into 0. "123" sums 6 + 2 + 2 = 10 and gives "0"; "12" sums 4 +
    // 1 = 5 and gives "5".
    return QString::number((10 - soma % 10) % 10);
}

QString Digito10_001(const QString &texto)
{
    return DigitB10(texto);
}

QString Digito11_001(const QString &texto)
{
    // 11 minus the remainder runs from 1 to 11, and keeping the first character turns 10 and 11
    // into "1". The result equals Modulo11_2_9 for every remainder.
    return QString::number(11 - codbar_Soma(texto, 2, 9) % 11).left(1);
}

QString Modulo11_2_9(const QString &texto)
{
    const int resto = codbar_Soma(texto, 2, 9) % 11;
    return resto <= 1 ? QStringLiteral("1") : QString::number(11 - resto);
}

QString DigitB11(const QString &texto)
{
    const int digito = 11 - codbar_Soma(texto, 2, 9) % 11;
    return digito > 9 ? QStringLiteral("0") : QString::number(digito);
}

QString Modulo11_2_7(const QString &texto, const QString &dig10, const QString &dig11)
{
    const int resto = codbar_Soma(texto, 2, 7) % 11;
    // "6" sums 6 * 2 = 12, remainder 1: with dig10 "P" the result is "P", and with dig10 empty it
    // falls through to "0".
    if (resto == 1 && !dig10.isEmpty())
        return dig10;
    if (resto == 0 && !dig11.isEmpty())
        return dig11;
    return resto <= 1 ? QStringLiteral("0") : QString::number(11 - resto);
}

// ---- Bank barcodes and lines

QString FatorVencimento(const QDate &vencimento)
{
    if (!vencimento.isValid())
        throw EErroFaixa(QStringLiteral("Vencimento inválido para o código de barras."));
    qint64 fator = codbar_BaseFator.daysTo(vencimento);
    if (fator < 0)
        throw EErroFaixa(QStringLiteral("Vencimento %1 anterior a 07/10/1997, início do fator de vencimento.")
                             .arg(vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
    // Factors up to 9999 stay as they are, so 5 is written "0005". Day 10000 gives 9000 % 9000 +
    // 1000 = 1000, day 18999 gives 9999 and day 19000 gives 1000 again.
    if (fator > 9999)
        fator = (fator - 1000) % 9000 + 1000;
    return NumeroZero(fator, 4);
}

QString DigPos5(const QString &texto43)
{
    codbar_Conferir43(texto43, QStringLiteral("código de barras"));
    return texto43.left(4) + Modulo11_2_9(texto43) + texto43.mid(4);
}

QString BarraXXX(const QString &banco, const QString &campoLivre, double valor, const QDate &vencimento)
{
    // The fixed parts take 1 + 4 + 10 digits, so banco with 3 and campoLivre with 25 complete the
    // 43 that DigPos5 demands.
    return DigPos5(banco + u'9' + FatorVencimento(vencimento)
                   + codbar_CampoValor(valor, 10, QStringLiteral("99.999.999,99")) + campoLivre);
}

QString LinhaXXX(const QString &barra)
{
    codbar_Conferir44(barra, QStringLiteral("código de barras"));
    // The free field is barra[19..43].
    const QString campo1 = codbar_CampoComDigito(barra.left(4) + barra.mid(19, 5));
    const QString campo2 = codbar_CampoComDigito(barra.mid(24, 10));
    const QString campo3 = codbar_CampoComDigito(barra.mid(34, 10));
    QString linha;
    linha.reserve(54);
    for (const QString *campo : {&campo1, &campo2, &campo3}) {
        linha.append(QStringView(*campo).left(5));
        linha.append(u'.');
        linha.append(QStringView(*campo).mid(5));
        linha.append(u' ');
    }
    linha.append(barra.at(4));
    linha.append(u' ');
    linha.append(QStringView(barra).mid(5, 14));
    return linha;
}

QString VoltaLinha(const QString &barra)
{
    return LinhaXXX(barra);
}

QString VoltaBarra(const QString &linha)
{
    if (linha.size() != 54)
        throw EErroFaixa(QStringLiteral("A linha digitável \"%1\" não tem 54 caracteres.").arg(linha));
    // Undoes LinhaXXX: the general digit is at 38, factor and value start at 40, and the 25 free
    // digits are gathered from 4, 6, 12, 18, 25 and 31. The skipped indexes hold dots, blanks and
    // the field digits at 10, 23 and 36.
    const QString barra = linha.left(4) + linha.at(38) + linha.mid(40, 14) + linha.at(4) + linha.mid(6, 4)
                          + linha.mid(12, 5) + linha.mid(18, 5) + linha.mid(25, 5) + linha.mid(31, 5);
    ConferirDigitos(barra, QStringLiteral("A linha digitável"));
    return barra;
}

// ---- Collection codes

QString DigPos4Arrecadacao(const QString &texto43)
{
    codbar_Conferir43(texto43, QStringLiteral("código de arrecadação"));
    // The value identifier is at index 2, before the place where the digit goes in, so
    // LinhaDigitavel finds it at the same index in the finished code.
    const QString digito = codbar_Modulo11Arrecadacao(texto43.at(2)) ? DigitB11(texto43) : DigitB10(texto43);
    return texto43.left(3) + digito + texto43.mid(3);
}

QString MontarCodBarras(QString ident, int multiplicador, double valor, QString codCli, QDate vencimento,
                        QString tributo, qint64 acesso, qint64 parcela, qint64 aviso, QString identificador)
{
    // With the identifier held to "816" or "817", DigPos4Arrecadacao takes the modulo 10 digit for
    // each code made here.
    if (ident != QLatin1String("816") && ident != QLatin1String("817"))
        ident = QStringLiteral("816");
    if (multiplicador == 0)
        multiplicador = 100;
    if (codCli.isEmpty())
        codCli = QStringLiteral("0000");
    // Pads on the left but cuts on the right: "12" becomes "0012" and "12345" becomes "1234".
    codCli = codCli.rightJustified(4, u'0', true);
    if (!vencimento.isValid())
        vencimento = QDate::currentDate();
    if (tributo.isEmpty())
        tributo = QStringLiteral("00");
    if (identificador.isEmpty())
        identificador = QStringLiteral("0");
    if (valor < 0)
        throw EErroFaixa(QStringLiteral("Valor negativo (%1) não pode entrar no código de arrecadação.")
                             .arg(codbar_Valor(valor)));
    const QString campoValor = StrZero(valor * multiplicador, 11, 0);
    if (campoValor.size() > 11)
        throw EErroFaixa(QStringLiteral("Valor %1 não cabe no código de arrecadação.").arg(codbar_Valor(valor)));
    // The widths are 3 + 11 + 4 + 6 + 1 + 6 + 2 + 8 + 1 + 1 = 43. With tributo "05", "5" follows
    // the date and "0" ends the text; a one-character tributo leaves the place after the date
    // empty, and the total of 42 is refused.
    const QString texto = ident + campoValor + codCli + vencimento.toString(QStringLiteral("ddMMyy"))
                          + tributo.mid(1, 1) + NumeroZero(acesso, 6) + NumeroZero(parcela, 2)
                          + NumeroZero(aviso, 8) + identificador + tributo.left(1);
    return DigPos4Arrecadacao(texto);
}

QString BarraFebraban(qint64 codCli, const QDate &vencimento, double valor, qint64 numero,
                      const QString &identificador)
{
    return BarraFebraban(codCli, vencimento, valor, NumeroZero(numero, 17), identificador);
}

QString BarraFebraban(qint64 codCli, const QDate &vencimento, double valor, const QString &numero,
                      const QString &identificador)
{
    if (!vencimento.isValid())
        throw EErroFaixa(QStringLiteral("Vencimento inválido para o código de arrecadação."));
    // "6" becomes "816". A longer identificador needs three digits for 3 + 11 + 4 + 8 + 17 to
    // reach 43.
    const QString cabeca = identificador.size() == 1 ? QStringLiteral("81") + identificador : identificador;
    const QString campoValor = codbar_CampoValor(RoundDec(valor, 4), 11, QStringLiteral("999.999.999,99"));
    return DigPos4Arrecadacao(cabeca + campoValor + NumeroZero(codCli, 4)
                              + vencimento.toString(QStringLiteral("yyyyMMdd")) + numero.rightJustified(17, u'0'));
}

QString LinhaFebraban(qint64 codCli, const QDate &vencimento, double valor, qint64 numero,
                      const QString &identificador)
{
    return LinhaDigitavel(BarraFebraban(codCli, vencimento, valor, numero, identificador));
}

QString LinhaFebraban(qint64 codCli, const QDate &vencimento, double valor, const QString &numero,
                      const QString &identificador)
{
    return LinhaDigitavel(BarraFebraban(codCli, vencimento, valor, numero, identificador));
}

QString LinhaDigitavel(const QString &barra)
{
    codbar_Conferir44(barra, QStringLiteral("código de arrecadação"));
    const bool modulo11 = codbar_Modulo11Arrecadacao(barra.at(2));
    QString linha;
    for (int bloco = 0; bloco < 4; ++bloco) {
        const QString digitos = barra.mid(bloco * 11, 11);
        if (bloco > 0)
            linha += u' ';
        // Four blocks of 11 digits, a blank and a digit, with three blanks between them, make a
        // line of 4 * 13 + 3 = 55 characters.
        linha += digitos + u' ' + (modulo11 ? DigitB11(digitos) : DigitB10(digitos));
    }
    return linha;
}
