/*
 * Cuts a script into statements in one pass from left to right. DividirScriptSQL holds the start
 * of the current statement and the current terminator; at each position it lets script_PularTrecho
 * jump over a quoted or commented stretch before it looks for the terminator. Each piece cut off
 * is then a terminator change, an empty piece to drop, or a statement to return. A quote, block
 * comment or dollar quote left open throws EKoltErro, so no partial list comes back.
 */
#include "ScriptSQL.h"

#include "Excecoes.h"

#include <QRegularExpression>

namespace {

// Only comments and blanks.
bool script_Vazio(const QString &texto)
{
    static const QRegularExpression comentarios(QStringLiteral("--[^\\n]*|/\\*.*?\\*/"),
                                                QRegularExpression::DotMatchesEverythingOption);
    QString semComentarios = texto;
    return semComentarios.remove(comentarios).trimmed().isEmpty();
}

// The dollar-quote tag starting at i ("$$" or "$tag$"), or empty.
QString script_TagDolar(const QString &script, qsizetype i)
{
    static const QRegularExpression tag(QStringLiteral("\\$[A-Za-z_]*\\$"));
    // The match is anchored at i: without that, a tag further on would match and the caller would
    // skip from the wrong place.
    const QRegularExpressionMatch m = tag.match(script, i, QRegularExpression::NormalMatch,
                                                QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() ? m.captured(0) : QString();
}

// Index just past the end of the quoted or commented stretch starting at i,
// or i when none starts there.
qsizetype script_PularTrecho(const QString &script, qsizetype i)
{
    const QChar c = script.at(i);
    const QChar proximo = i + 1 < script.size() ? script.at(i + 1) : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < script.size()) {
            if (script.at(j) == c) {
                // In 'it''s' the pair after "it" is stepped over and the quote after "s" closes
                // the text.
                if (j + 1 < script.size() && script.at(j + 1) == c) {
                    j += 2;   // doubled quote inside the text
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        throw EKoltErro(QStringLiteral("Script SQL com texto entre aspas sem fechamento."));
    }
    if (c == QLatin1Char('-') && proximo == QLatin1Char('-')) {
        const qsizetype fim = script.indexOf(QLatin1Char('\n'), i);
        // A line comment on the last line needs no line end.
        return fim < 0 ? script.size() : fim + 1;
    }
    if (c == QLatin1Char('/') && proximo == QLatin1Char('*')) {
        const qsizetype fim = script.indexOf(QLatin1String("*/"), i + 2);
        if (fim < 0)
            throw EKoltErro(QStringLiteral("Script SQL com comentário sem fechamento."));
        return fim + 2;
    }
    if (c == QLatin1Char('$')) {
        const QString tag = script_TagDolar(script, i);
        if (!tag.isEmpty()) {
            // The search starts past the opening tag, which would otherwise be found as its own
            // end.
            const qsizetype fim = script.indexOf(tag, i + tag.size());
            if (fim < 0)
                throw EKoltErro(QStringLiteral("Script SQL com bloco %1 sem fechamento.").arg(tag));
            return fim + tag.size();
        }
    }
    return i;
}

// "SET TERM x" gives x; anything else gives an empty text.
QString script_NovoTerminador(const QString &comando)
{
    static const QRegularExpression setTerm(QStringLiteral("^\\s*set\\s+term\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = setTerm.match(comando);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QStringList DividirScriptSQL(const QString &script)
{
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    qsizetype inicio = 0;
    qsizetype i = 0;
    while (i < script.size()) {
        const qsizetype depois = script_PularTrecho(script, i);
        if (depois != i) {
            i = depois;
            continue;
        }
        if (QStringView(script).mid(i, terminador.size()) != terminador) {
            ++i;
            continue;
        }
        // Skipped comments do not move inicio, so they stay in the statement's text.
        const QString comando = script.mid(inicio, i - inicio);
        i += terminador.size();
        inicio = i;
        // For "SET TERM ^ ;" the piece is "SET TERM ^ ", which gives "^" and is not returned as a
        // statement.
        const QString novo = script_NovoTerminador(comando);
        if (!novo.isEmpty())
            terminador = novo;
        else if (!script_Vazio(comando))
            comandos.append(comando.trimmed());
    }
    // The last statement may come without a terminator.
    const QString resto = script.mid(inicio);
    if (!script_Vazio(resto))
        comandos.append(resto.trimmed());
    return comandos;
}
