#include "LeitorSQL.h"

namespace {

bool leit_InicioNome(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool leit_CaractereNome(QChar c)
{
    return leit_InicioNome(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

// Position after the quoted text that starts at inicio (the quote doubled
// inside stays inside; with barraEscapa a backslash takes the next
// character, quote included); the text's end when it is not closed.
int leit_FimAspas(const QString &sql, int inicio, QChar aspas, bool barraEscapa = false)
{
    int i = inicio + 1;
    while (i < sql.size()) {
        if (barraEscapa && sql.at(i) == u'\\') {
            i += 2;
            continue;
        }
        if (sql.at(i) == aspas) {
            if (i + 1 < sql.size() && sql.at(i + 1) == aspas) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// A PostgreSQL dollar quote ($$...$$ or $tag$...$tag$) starting at inicio:
// its end, or -1 when none starts there.
int leit_FimCifrao(const QString &sql, int inicio)
{
    int fimMarca = inicio + 1;
    while (fimMarca < sql.size() && leit_CaractereNome(sql.at(fimMarca)) && sql.at(fimMarca) != u'$')
        ++fimMarca;
    if (fimMarca >= sql.size() || sql.at(fimMarca) != u'$')
        return -1;
    const QString marca = sql.mid(inicio, fimMarca - inicio + 1);
    const int fecho = sql.indexOf(marca, fimMarca + 1);
    return fecho < 0 ? sql.size() : fecho + marca.size();
}

// The quoted name between inicio and fim, its doubled quotes made single.
QString leit_NomeAspas(const QString &sql, int inicio, int fim)
{
    QString nome = sql.mid(inicio + 1, qMax(0, fim - inicio - 2));
    return nome.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

} // namespace

QList<TPecaSQL> PecasSQL(const QString &sql)
{
    QList<TPecaSQL> pecas;
    auto adicionar = [&pecas](TPecaSQL::TTipo tipo, const QString &texto, int inicio, int fim) {
        pecas.append({tipo, texto, inicio, fim});
    };
    int i = 0;
    while (i < sql.size()) {
        const int inicio = i;
        const QChar c = sql.at(i);
        const QChar prox = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        const QChar depois = i + 2 < sql.size() ? sql.at(i + 2) : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && prox == u'-') {
            const int fim = sql.indexOf(u'\n', i);
            i = fim < 0 ? sql.size() : fim + 1;
        } else if (c == u'/' && prox == u'*') {
            const int fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? sql.size() : fim + 2;
        } else if (c == u'\'') {
            i = leit_FimAspas(sql, i, c);
            adicionar(TPecaSQL::Literal, QString(), inicio, i);
        } else if (c == u'"') {
            i = leit_FimAspas(sql, i, c);
            adicionar(TPecaSQL::NomeAspas, leit_NomeAspas(sql, inicio, i), inicio, i);
        } else if ((c == u'U' || c == u'u') && prox == u'&' && (depois == u'"' || depois == u'\'')) {
            // U&"..." and U&'...': escapes are \XXXX, the quote is doubled.
            i = leit_FimAspas(sql, i + 2, depois);
            if (depois == u'"')
                adicionar(TPecaSQL::NomeUnicode, leit_NomeAspas(sql, inicio + 2, i), inicio, i);
            else
                adicionar(TPecaSQL::Literal, QString(), inicio, i);
        } else if ((c == u'E' || c == u'e') && prox == u'\'') {
            i = leit_FimAspas(sql, i + 1, prox, true);
            adicionar(TPecaSQL::Literal, QString(), inicio, i);
        } else if (c == u'$' && leit_FimCifrao(sql, i) >= 0) {
            i = leit_FimCifrao(sql, i);
            adicionar(TPecaSQL::Literal, QString(), inicio, i);
        } else if (c == u':' && leit_InicioNome(prox)) {
            ++i;
            while (i < sql.size() && leit_CaractereNome(sql.at(i)))
                ++i;
            adicionar(TPecaSQL::Parametro, QString(), inicio, i);
        } else if (c == u':' && prox == u':') {
            i += 2;   // a PostgreSQL cast
            adicionar(TPecaSQL::Outro, QString(), inicio, i);
        } else if (leit_InicioNome(c)) {
            while (i < sql.size() && leit_CaractereNome(sql.at(i)))
                ++i;
            adicionar(TPecaSQL::Palavra, sql.mid(inicio, i - inicio).toUpper(), inicio, i);
        } else if (c.isDigit()) {
            while (i < sql.size() && (leit_CaractereNome(sql.at(i)) || sql.at(i) == u'.'))
                ++i;
            adicionar(TPecaSQL::Outro, QString(), inicio, i);
        } else {
            ++i;
            adicionar(c == u';' ? TPecaSQL::PontoVirgula : TPecaSQL::Outro, QString(), inicio, i);
        }
    }
    return pecas;
}

QString CodigoSemLiterais(const QString &sql)
{
    QString codigo;
    int anterior = 0;
    for (const TPecaSQL &peca : PecasSQL(sql)) {
        // Blanks and comments between pieces become one blank.
        if (peca.Inicio > anterior)
            codigo += QLatin1Char(' ');
        const bool citado = peca.Tipo == TPecaSQL::Literal || peca.Tipo == TPecaSQL::NomeAspas
                            || peca.Tipo == TPecaSQL::NomeUnicode;
        codigo += citado ? QStringLiteral(" ") : sql.mid(peca.Inicio, peca.Fim - peca.Inicio);
        anterior = peca.Fim;
    }
    if (sql.size() > anterior)
        codigo += QLatin1Char(' ');
    return codigo;
}
