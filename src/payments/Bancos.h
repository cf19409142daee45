#pragma once

#include <QDate>
#include <QString>

// The barcodes, lines and reference numbers (nosso número with its digit)
// of the banks the carnês and guides are paid at. Each Barra function
// builds its bank's free field of 25 digits and the barcode over it
// (BarraXXX); the Linha function of the same bank gives that barcode's
// digitable line. Inputs are joined as given: a field of another width
// gives a code that is not 44 digits long, which BarraXXX refuses with
// EErroFaixa naming it (CodigoBarras.h).

// 001: Convenio + CampoLivre + Tipo (any split that makes 25 digits, e.g. a
// covenant of 6 digits, a number of 17 and the portfolio "21").
QString Barra001(const QString &convenio, double valor, const QDate &vencimento, const QString &campoLivre,
                 const QString &tipo = QStringLiteral("21"));
QString Linha001(const QString &convenio, double valor, const QDate &vencimento, const QString &campoLivre,
                 const QString &tipo = QStringLiteral("21"));
// Convenio + Numero in 10 digits + the DigitoB11 of that text.
QString Numero001(const QString &convenio, qint64 numero);

// 033: Conta (11) + Numero (7) + "00" + "033" and the two digits of Calc_D2.
QString Barra033(const QString &conta, double valor, const QDate &vencimento, qint64 numero);
QString Linha033(const QString &conta, double valor, const QDate &vencimento, qint64 numero);
// 033 by portfolio: "9" + Conta (7) + Numero (12) + its DigitB11 + "0" +
// the portfolio (3 digits).
QString Barra033Carteira(const QString &conta, double valor, const QDate &vencimento, qint64 numero,
                         int modalidadeCarteira);
QString Linha033Carteira(const QString &conta, double valor, const QDate &vencimento, qint64 numero,
                         int modalidadeCarteira);
// The two digits of 033 over S (23 digits) and D, its modulo-10 digit:
// modulo 11 with weights 2 to 7 over S + D; remainder 1 moves D on by one
// (mod 10) and weighs again; then 0 for remainder 0, else 11 - r. Gives
// the final D followed by the second digit.
QString Calc_D2(const QString &s, const QString &d);
// Agencia + " " + Numero (7) + " " + the digit of the first ten digits of
// Agencia + Numero, weights 7, 3, 1, 9 from the left (units of each product
// added; 10 - sum mod 10, "0" on a multiple of 10). An empty Agencia gives
// Numero033_B11; an Agencia of fewer than three digits is refused.
QString Numero033(const QString &agencia, qint64 numero);
// Numero (12) + " " + its DigitB11.
QString Numero033_B11(qint64 numero);

// 104: "1" + Cedente (6) + "9" + Numero (17); the agency is not used.
QString Barra104(const QString &agencia, const QString &cedente, double valor, const QDate &vencimento,
                 qint64 numero);
QString Linha104(const QString &agencia, const QString &cedente, double valor, const QDate &vencimento,
                 qint64 numero);
// "9" + Numero (17) + "-" + DigitB11 of those 18 digits.
QString Numero104(qint64 numero);
// 104, the newer layout: Cedente (6) and its DigitB11, Numero (15) with the
// two portfolio digits between its thirds (after digits 3 and 6), and the
// DigitB11 of those 24 digits.
QString Barra104_SIGCB(const QString &agencia, const QString &cedente, double valor, const QDate &vencimento,
                       qint64 numero, const QString &carteira = QStringLiteral("24"));
QString Linha104_SIGCB(const QString &agencia, const QString &cedente, double valor, const QDate &vencimento,
                       qint64 numero, const QString &carteira = QStringLiteral("24"));
// Carteira + Numero (15) + "-" + DigitB11 of the text before the "-".
QString Numero104_SIGCB(qint64 numero, const QString &carteira = QStringLiteral("24"));

// 237: Agencia (4) + Carteira (2) + Numero (11) + ContaCedente (7) + "0".
QString Barra237(const QString &agencia, const QString &carteira, const QString &contaCedente, double valor,
                 const QDate &vencimento, qint64 numero);
QString Linha237(const QString &agencia, const QString &carteira, const QString &contaCedente, double valor,
                 const QDate &vencimento, qint64 numero);
// Carteira + "/" + Numero (11) + "-" + Modulo11_2_7 of both, "P" for
// remainder 1 and "0" for remainder 0.
QString Numero237(const QString &carteira, qint64 numero);

// 341: Carteira (3) + Numero (8) + DAC + Agencia (4) + Conta (5) + DigConta
// + "000".
QString Barra341(const QString &agencia, const QString &conta, const QString &digConta, double valor,
                 const QDate &vencimento, qint64 numero, const QString &carteira);
QString Linha341(const QString &agencia, const QString &conta, const QString &digConta, double valor,
                 const QDate &vencimento, qint64 numero, const QString &carteira);
// Carteira + "/" + Numero (8) + "-" + DAC.
QString Numero341(const QString &agencia, const QString &conta, qint64 numero, const QString &carteira);
// The modulo-10 digit of Carteira + Numero (8) for the portfolios 126, 131,
// 146, 150 and 168; of Agencia + Conta + Carteira + Numero (8) for the
// others.
QString DAC341(const QString &agencia, const QString &conta, qint64 numero, const QString &carteira);
