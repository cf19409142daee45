/*
 * Puts the session's values into SQL text by replacing names such as Info.Usuario with literals.
 * One table of name and value pairs serves both the list of names and the replacement.
 */
#include "VariaveisSessao.h"

#include "Info.h"

#include <QList>
#include <QPair>

namespace {

// Inner quotes are doubled so that the value stays one literal: D'Avila becomes 'D''Avila'.
QString varses_Literal(const QString &texto)
{
    QString copia = texto;
    return QLatin1Char('\'') + copia.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The session variables and their values as SQL literals, in the order
// they are replaced (a longer name before the name it begins with).
QList<QPair<QString, QString>> varses_Variaveis()
{
    // Built anew on each call, so the values are those of Info at that moment. Were Info.Modulo
    // replaced first, Info.ModuloExtenso would become 'KOLT'Extenso.
    return {
        {QStringLiteral("Info.NomeComputador"), varses_Literal(Info.NomeComputador)},
        {QStringLiteral("Info.ModuloExtenso"), varses_Literal(Info.ModuloExtenso)},
        {QStringLiteral("Info.Modulo"), varses_Literal(Info.Modulo)},
        {QStringLiteral("Info.VersaoExe"), varses_Literal(Info.VersaoExe)},
        {QStringLiteral("Info.Usuario"), varses_Literal(Info.Usuario)},
        {QStringLiteral("Info.Codigo_Usuario"), QString::number(Info.Codigo_Usuario)},
        {QStringLiteral("Info.Competencia_Status"), QString::number(Info.Competencia_Status)},
        {QStringLiteral("Info.Competencia_Ant"), varses_Literal(Info.Competencia_Ant)},
        {QStringLiteral("Info.Competencia"), varses_Literal(Info.Competencia)},
        {QStringLiteral("Info.Suplementar"), QString::number(Info.Suplementar)},
        {QStringLiteral("Info.Data"), varses_Literal(Info.Data.toString(QStringLiteral("MM/dd/yyyy")))},
    };
}

} // namespace

QStringList VariaveisSessao()
{
    QStringList nomes;
    for (const auto &variavel : varses_Variaveis())
        nomes << variavel.first;
    return nomes;
}

QString SubstituirVariaveis(const QString &sql)
{
    // Plain text replacement: names inside quoted SQL text are replaced too, and case must match.
    QString texto = sql;
    for (const auto &variavel : varses_Variaveis())
        texto.replace(variavel.first, variavel.second, Qt::CaseSensitive);
    return texto;
}
