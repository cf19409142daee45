/*
 * Builds the 25-digit free fields, barcodes, digitable lines and printed reference numbers for
 * banks 001, 033, 104, 237 and 341. The functions keep no state between calls. A barcode function
 * joins its inputs and check digits in the order of its bank's layout and passes the field to
 * BarraXXX with the bank code. The line functions go through the barcode function of the same
 * layout, so a change to a free field reaches both forms, while the reference numbers are put
 * together separately and have to be kept in step by hand.
 */
#include "Bancos.h"

#include "CodigoBarras.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"

#include <QStringList>

namespace {

// The sum of the digits weighted 2 to 7 from the right, modulo 11.
int bancos_Resto2a7(const QString &texto)
{
    // The text is checked before the loop because subtracting the character 0 gives a digit's
    // value only for the characters 0 to 9.
    ConferirDigitos(texto, QStringLiteral("O texto do dígito verificador"));
    int soma = 0;
    int peso = 2;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        soma += (texto.at(i).unicode() - u'0') * peso;
        // The weight starts again at 2 after 7. For "123" the sum is 3*2 + 2*3 + 1*4 = 16, and the
        // remainder is 5.
        peso = peso == 7 ? 2 : peso + 1;
    }
    return soma % 11;
}

} // namespace

// ---- 001

QString Barra001(const QString &convenio, double valor, const QDate &vencimento, const QString &campoLivre,
                 const QString &tipo)
{
    return BarraXXX(QStringLiteral("001"), convenio + campoLivre + tipo, valor, vencimento);
}

QString Linha001(const QString &convenio, double valor, const QDate &vencimento, const QString &campoLivre,
                 const QString &tipo)
{
    return LinhaXXX(Barra001(convenio, valor, vencimento, campoLivre, tipo));
}

QString Numero001(const QString &convenio, qint64 numero)
{
    const QString texto = convenio + NumeroZero(numero, 10);
    return texto + DigitoB11(texto);
}

// ---- 033

QString Calc_D2(const QString &s, const QString &d)
{
    // The second digit is 11 minus the remainder, so a remainder of 1 would ask for 10, which does
    // not fit in one position. The first digit is then moved on and the whole text weighed again.
    int primeiro = d.toInt();
    for (;;) {
        const int resto = bancos_Resto2a7(s + QString::number(primeiro));
        // The first digit stands last and has weight 2. Raising it by one turns remainder 1 into
        // 3, and going from 9 to 0 takes 18 off the sum and turns it into 5, so the second turn
        // returns.
        if (resto != 1)
            return QString::number(primeiro) + (resto == 0 ? QStringLiteral("0") : QString::number(11 - resto));
        // Another first digit always changes the remainder: one more turn.
        primeiro = (primeiro + 1) % 10;
    }
}

QString Barra033(const QString &conta, double valor, const QDate &vencimento, qint64 numero)
{
    const QString linha = conta + NumeroZero(numero, 7) + QStringLiteral("00033");
    // The modulo-10 digit is only the starting value: Calc_D2 may replace it, so both closing
    // digits are taken from its result.
    return BarraXXX(QStringLiteral("033"), linha + Calc_D2(linha, DigitB10(linha)), valor, vencimento);
}

QString Linha033(const QString &conta, double valor, const QDate &vencimento, qint64 numero)
{
    return LinhaXXX(Barra033(conta, valor, vencimento, numero));
}

QString Barra033Carteira(const QString &conta, double valor, const QDate &vencimento, qint64 numero,
                         int modalidadeCarteira)
{
    const QString nosso = NumeroZero(numero, 12);
    // The portfolio is written without leading zeros, so only a value of three digits fills the
    // field to 25.
    return BarraXXX(QStringLiteral("033"),
                    u'9' + conta + nosso + DigitB11(nosso) + u'0' + QString::number(modalidadeCarteira), valor,
                    vencimento);
}

QString Linha033Carteira(const QString &conta, double valor, const QDate &vencimento, qint64 numero,
                         int modalidadeCarteira)
{
    return LinhaXXX(Barra033Carteira(conta, valor, vencimento, numero, modalidadeCarteira));
}

QString Numero033(const QString &agencia, qint64 numero)
{
    if (agencia.isEmpty())
        return Numero033_B11(numero);
    const QString nosso = NumeroZero(numero, 7);
    // With an agency of three digits the whole number is weighed; with four, the last digit of the
    // number is printed but stays out of the sum.
    const QString pesado = (agencia + nosso).left(10);
    if (pesado.size() < 10)
        throw EErroFaixa(QStringLiteral("Agência \"%1\" curta demais para o dígito do nosso número do banco 033 "
                                        "(são pesados dez dígitos de agência e número).")
                             .arg(agencia));
    ConferirDigitos(pesado, QStringLiteral("A agência e o nosso número"));
    static const char pesos[] = "7319731973";
    int soma = 0;
    // Only the units of each product are added. Agency "123" and number 45 give "1230000045", with
    // units 7, 6, 3, 8 and 5 among zeros: the sum is 29, and the digit is 1.
    for (int i = 0; i < 10; ++i)
        soma += (pesado.at(i).unicode() - u'0') * (pesos[i] - '0') % 10;
    // The outer modulo turns the 10 that a sum ending in 0 would give into 0.
    return agencia + u' ' + nosso + u' ' + QString::number((10 - soma % 10) % 10);
}

QString Numero033_B11(qint64 numero)
{
    const QString nosso = NumeroZero(numero, 12);
    return nosso + u' ' + DigitB11(nosso);
}

// ---- 104

QString Barra104(const QString &, const QString &cedente, double valor, const QDate &vencimento, qint64 numero)
{
    return BarraXXX(QStringLiteral("104"), u'1' + cedente + u'9' + NumeroZero(numero, 17), valor, vencimento);
}

QString Linha104(const QString &agencia, const QString &cedente, double valor, const QDate &vencimento,
                 qint64 numero)
{
    return LinhaXXX(Barra104(agencia, cedente, valor, vencimento, numero));
}

QString Numero104(qint64 numero)
{
    const QString texto = u'9' + NumeroZero(numero, 17);
    return texto + u'-' + DigitB11(texto);
}

QString Barra104_SIGCB(const QString &, const QString &cedente, double valor, const QDate &vencimento,
                       qint64 numero, const QString &carteira)
{
    const QString nosso = NumeroZero(numero, 15);
    // Number 123456789012345 with portfolio "24" goes in as 123, 2, 456, 4, 789012345. The
    // beneficiary's own digit comes before it, and the digit added on the next line covers all of
    // this, so it has to be computed last.
    const QString campo = cedente + DigitB11(cedente) + nosso.left(3) + carteira.left(1) + nosso.mid(3, 3)
                          + carteira.mid(1, 1) + nosso.mid(6, 9);
    return BarraXXX(QStringLiteral("104"), campo + DigitB11(campo), valor, vencimento);
}

QString Linha104_SIGCB(const QString &agencia, const QString &cedente, double valor, const QDate &vencimento,
                       qint64 numero, const QString &carteira)
{
    return LinhaXXX(Barra104_SIGCB(agencia, cedente, valor, vencimento, numero, carteira));
}

QString Numero104_SIGCB(qint64 numero, const QString &carteira)
{
    // Here the portfolio stands whole before the number, unlike in the free field, where its two
    // digits are spread through the number.
    const QString texto = carteira + NumeroZero(numero, 15);
    return texto + u'-' + DigitB11(texto);
}

// ---- 237

QString Barra237(const QString &agencia, const QString &carteira, const QString &contaCedente, double valor,
                 const QDate &vencimento, qint64 numero)
{
    return BarraXXX(QStringLiteral("237"), agencia + carteira + NumeroZero(numero, 11) + contaCedente + u'0', valor,
                    vencimento);
}

QString Linha237(const QString &agencia, const QString &carteira, const QString &contaCedente, double valor,
                 const QDate &vencimento, qint64 numero)
{
    return LinhaXXX(Barra237(agencia, carteira, contaCedente, valor, vencimento, numero));
}

QString Numero237(const QString &carteira, qint64 numero)
{
    const QString nosso = NumeroZero(numero, 11);
    // This digit can be the letter P. It appears only in the printed number, as the free field of
    // Barra237 does not carry it.
    return carteira + u'/' + nosso + u'-' + Modulo11_2_7(carteira + nosso, QStringLiteral("P"), QStringLiteral("0"));
}

// ---- 341

QString DAC341(const QString &agencia, const QString &conta, qint64 numero, const QString &carteira)
{
    static const QStringList soCarteira = {QStringLiteral("126"), QStringLiteral("131"), QStringLiteral("146"),
                                           QStringLiteral("150"), QStringLiteral("168")};
    const QString nosso = NumeroZero(numero, 8);
    // For portfolio "109", agency "1234", account "56789" and number 42, the digit is taken over
    // "1234", "56789", "109" and "00000042" joined; for "126" it would be taken over "126" and
    // "00000042" alone.
    return DigitB10(soCarteira.contains(carteira) ? carteira + nosso : agencia + conta + carteira + nosso);
}

QString Barra341(const QString &agencia, const QString &conta, const QString &digConta, double valor,
                 const QDate &vencimento, qint64 numero, const QString &carteira)
{
    // Numero341 takes its digit from the same DAC341 call, so barcode and printed number agree as
    // long as both receive the same agency, account and portfolio.
    return BarraXXX(QStringLiteral("341"),
                    carteira + NumeroZero(numero, 8) + DAC341(agencia, conta, numero, carteira) + agencia + conta
                        + digConta + QStringLiteral("000"),
                    valor, vencimento);
}

QString Linha341(const QString &agencia, const QString &conta, const QString &digConta, double valor,
                 const QDate &vencimento, qint64 numero, const QString &carteira)
{
    return LinhaXXX(Barra341(agencia, conta, digConta, valor, vencimento, numero, carteira));
}

QString Numero341(const QString &agencia, const QString &conta, qint64 numero, const QString &carteira)
{
    return carteira + u'/' + NumeroZero(numero, 8) + u'-' + DAC341(agencia, conta, numero, carteira);
}
