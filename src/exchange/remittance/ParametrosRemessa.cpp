/*
 * Checks, fills and converts the values typed for a layout's parameters, which stay as text in
 * each row's Expressao from start to end. IniciarParametros writes the starting texts,
 * VerificarValorParametro returns the text to keep for what was typed, and LinhaParametroRecusada
 * looks for a date still missing. ValorParametro turns the kept text into the engine's value
 * without refusing anything, so the checks belong before it.
 */
#include "ParametrosRemessa.h"

#include "FuncoesDatas.h"

#include <cmath>

namespace {

const QString param_Formato = QStringLiteral("dd/MM/yyyy");

// A null date for anything but ten characters after trimming: "1/2/2024" fails on its length,
// "31/02/2024" on the calendar.
QDate param_Data(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.size() != 10)
        return QDate();
    return QDate::fromString(t, param_Formato);
}

// Halves go away from zero: with 0 decimals, 2.5 gives 3 and -2.5 gives -3.
double param_Arredondar(double valor, int decimais)
{
    const double escala = std::pow(10.0, decimais);
    return std::round(valor * escala) / escala;
}

// A number with the decimal comma; false when the text is none.
bool param_Numero(const QString &texto, double &numero)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    // Dots go out as thousands separators before the comma becomes the point; in the other order
    // the decimal point would be lost. "1.234,5" becomes 1234.5.
    t.remove(u'.');
    t.replace(u',', u'.');
    bool ok = false;
    numero = t.toDouble(&ok);
    return ok;
}

QString param_TextoNumero(double numero, int decimais)
{
    return QString::number(numero, 'f', decimais).replace(u'.', u',');
}

// Leaves by throwing, so the checks that call it need no return afterwards.
void param_Recusar(const QString &mensagem)
{
    throw ERecusaRemessa(QStringLiteral("EXPRESSAO"), mensagem);
}

} // namespace

QString VerificarValorParametro(const TItemRemessa &parametro, const QString &valor)
{
    switch (parametro.Tipo) {
    case prmData:
        if (valor.trimmed().isEmpty())
            param_Recusar(QStringLiteral("A data deve ser preenchida."));
        if (!param_Data(valor).isValid())
            param_Recusar(QStringLiteral("Data inválida."));
        return valor.trimmed();
    case prmLogica:
        // Only the first character counts, so "Sim" passes and is returned whole. The empty test
        // must come first, as at(0) needs a character.
        if (valor.isEmpty() || !QStringLiteral("SsNn").contains(valor.at(0)))
            param_Recusar(QStringLiteral("Expressão lógica inválida. Utilize (S)im ou (N)ão."));
        return valor;
    case prmNumerica: {
        double numero = 0;
        if (!param_Numero(valor, numero))
            param_Recusar(QStringLiteral("O valor '%1' não é válido.").arg(valor.isEmpty() ? QStringLiteral(" ") : valor));
        const int decimais = std::max(parametro.Decimais, 0);
        // Rounding comes before the limit test. With Passo 2 and 2 decimals the limit is 99,99;
        // 99,996 rounds to 100,00 and is refused.
        numero = param_Arredondar(numero, decimais);
        const QString noves = QString(std::max(parametro.Passo, 0), u'9');
        const QString casas = QString(decimais, u'9');
        double maximo = 0;
        param_Numero(noves + u',' + casas, maximo);
        maximo = param_Arredondar(maximo, decimais);
        if (numero != 0 && numero > maximo)
            param_Recusar(QStringLiteral("O tamanho deve ser inferior a %1,%2.").arg(noves, casas));
        return param_TextoNumero(numero, decimais);
    }
    default:
        // Blanks count towards the length, as the text is kept untrimmed.
        if (valor.size() > parametro.Passo)
            param_Recusar(QStringLiteral("O tamanho deve ser inferior a %1 caracteres.").arg(parametro.Passo));
        return valor;
    }
}

int LinhaParametroRecusada(const QList<TItemRemessa> &parametros)
{
    for (int i = 0; i < parametros.size(); ++i)
        if (parametros.at(i).Tipo == prmData && parametros.at(i).Expressao.trimmed().isEmpty())
            return i;
    return -1;
}

void IniciarParametros(QList<TItemRemessa> &parametros, const QDate &hoje)
{
    for (TItemRemessa &p : parametros) {
        switch (p.Tipo) {
        case prmData:
            p.Expressao = hoje.toString(param_Formato);
            break;
        case prmLogica:
            p.Expressao = QStringLiteral("N");
            break;
        case prmNumerica:
            p.Expressao = QStringLiteral("0");
            break;
        default:
            p.Expressao.clear();
        }
    }
}

TValor ValorParametro(const TItemRemessa &parametro)
{
    const QString texto = parametro.Expressao;
    if (texto.trimmed().isEmpty())
        return parametro.Tipo == prmNumerica ? TValor::Inteiro(0) : TValor::Texto(QString());
    switch (parametro.Tipo) {
    case prmData:
        // Expects a text that VerificarValorParametro accepted or IniciarParametros wrote; both
        // use the format param_Data reads.
        return TValor::Data(DataParaNumero(param_Data(texto)));
    case prmNumerica: {
        double numero = 0;
        param_Numero(texto, numero);
        return TValor::Numero(numero);
    }
    default:
        return TValor::Texto(texto);
    }
}
