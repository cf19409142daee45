/*
 * Handles the list in which a user types the values of a query's parameters. CriarListaParametros
 * defines its two fields and PreencherListaParametros adds a row per name. AtribuirParametros then
 * walks the rows, converts each text with ValorParametroDigitado and binds it to the query.
 * Parameter names are compared without regard to letter case.
 */
#include "EditorParametros.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDataSet.h"

#include <QDateTime>

namespace {

const QString parametros_Nome = QStringLiteral("NOME");
const QString parametros_Valor = QStringLiteral("VALOR");

// The workstation's short date format, days and months with one or two
// digits.
QString parametros_FormatoData(const QLocale &local)
{
    QString formato = local.dateFormat(QLocale::ShortFormat);
    // "dd/MM/yyyy" becomes "d/M/yyyy", which accepts both 5/3/2024 and 05/03/2024.
    formato.replace(QLatin1String("dd"), QLatin1String("d"));
    formato.replace(QLatin1String("MM"), QLatin1String("M"));
    return formato;
}

QDateTime parametros_DataHora(const QString &texto, const QLocale &local)
{
    const QString data = parametros_FormatoData(local);
    // The whole text must match a format, so one with a time fails the first and goes on to the
    // next. A date alone gets midnight as its time.
    for (const QString &formato : {data, data + QStringLiteral(" H:mm"), data + QStringLiteral(" H:mm:ss")}) {
        const QDateTime valor = local.toDateTime(texto.trimmed(), formato);
        if (valor.isValid())
            return valor;
    }
    return QDateTime();
}

} // namespace

QStringList ParametrosDaConsulta(const TConjuntoDados &consulta)
{
    QStringList nomes;
    for (const QString &nome : NomesParametrosSQL(consulta.SQL()))
        if (!nomes.contains(nome, Qt::CaseInsensitive))
            nomes.append(nome);
    return nomes;
}

QVariant ValorParametroDigitado(const QString &texto, const QLocale &local)
{
    // Under a locale with a decimal comma "1,5" becomes 1.5. A text such as "Silva, Ana" fails the
    // conversion and falls through to the date test, then stays text, with its blanks kept.
    if (texto.contains(u',')) {
        bool ok = false;
        const double numero = local.toDouble(texto.trimmed(), &ok);
        if (ok)
            return numero;
    }
    if (texto.contains(u'/')) {
        const QDateTime dataHora = parametros_DataHora(texto, local);
        if (dataHora.isValid())
            return dataHora;
    }
    return texto;
}

void CriarListaParametros(TConjuntoDados &lista)
{
    TCampo nome;
    nome.Nome = parametros_Nome;
    nome.Tamanho = 250;
    TCampo valor;
    valor.Nome = parametros_Valor;
    valor.Tamanho = 250;
    lista.AdicionarCampo(nome);
    lista.AdicionarCampo(valor);
    lista.CriarDados();
}

void PreencherListaParametros(TConjuntoDados &lista, const QStringList &nomes)
{
    CreateOrEmptyClient(lista);
    for (const QString &nome : nomes) {
        lista.Adicionar();
        lista.DefinirValor(parametros_Nome, nome);
        lista.Gravar();
    }
    // Adding rows moves the current row; this puts it back on the first parameter.
    lista.Primeiro();
}

void AtribuirParametros(TConjuntoDados &lista, TConjuntoDados &consulta, const QLocale &local)
{
    const QStringList daConsulta = NomesParametrosSQL(consulta.SQL());
    for (lista.Primeiro(); !lista.Fim(); lista.Proximo()) {
        const QString nome = lista.Valor(parametros_Nome).toString();
        // The check runs row by row, so rows before an unknown name are already bound when this
        // throws.
        if (!daConsulta.contains(nome, Qt::CaseInsensitive))
            throw EKoltErro(QStringLiteral("Parâmetro '%1' não encontrado.").arg(nome));
        consulta.DefinirParametro(nome, ValorParametroDigitado(lista.Valor(parametros_Valor).toString(), local));
    }
}
