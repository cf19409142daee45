#include "LeitorSQL.h"

namespace {

// The blanks both servers skip. Other characters (a non-breaking space)
// are no blank: PostgreSQL reads any character past ASCII as part of a
// name.
bool leit_Branco(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

bool leit_Digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool leit_InicioNome(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

bool leit_CaractereNome(QChar c)
{
    return leit_InicioNome(c) || leit_Digito(c) || c == u'$';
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

// A PostgreSQL dollar quote ($$...$$ or $tag$...$tag$, the tag a name
// without "$" that starts with no digit) starting at inicio: its end, or -1
// when none starts there.
int leit_FimCifrao(const QString &sql, int inicio)
{
    int fimMarca = inicio + 1;
    if (fimMarca < sql.size() && leit_InicioNome(sql.at(fimMarca))) {
        while (fimMarca < sql.size() && (leit_InicioNome(sql.at(fimMarca)) || leit_Digito(sql.at(fimMarca))))
            ++fimMarca;
    }
    if (fimMarca >= sql.size() || sql.at(fimMarca) != u'$')
        return -1;
    const QString marca = sql.mid(inicio, fimMarca - inicio + 1);
    const int fecho = sql.indexOf(marca, fimMarca + 1);
    return fecho < 0 ? sql.size() : fecho + marca.size();
}

// A Firebird q'...' literal starting at inicio (the q): it ends at the
// closing character followed by a quote; (, [, { and < close with their
// pair, any other character with itself.
int leit_FimLiteralQ(const QString &sql, int inicio)
{
    const int abertura = inicio + 2;
    if (abertura >= sql.size())
        return sql.size();
    QChar fecho = sql.at(abertura);
    if (fecho == u'(')
        fecho = u')';
    else if (fecho == u'[')
        fecho = u']';
    else if (fecho == u'{')
        fecho = u'}';
    else if (fecho == u'<')
        fecho = u'>';
    for (int i = abertura + 1; i + 1 < sql.size(); ++i) {
        if (sql.at(i) == fecho && sql.at(i + 1) == u'\'')
            return i + 2;
    }
    return sql.size();
}

// The end of the block comment that starts at inicio. A "/*" inside opens
// a nested one where comments nest.
int leit_FimComentario(const QString &sql, int inicio, bool aninhados)
{
    if (!aninhados) {
        const int fim = sql.indexOf(QStringLiteral("*/"), inicio + 2);
        return fim < 0 ? sql.size() : fim + 2;
    }
    int profundidade = 1;
    int i = inicio + 2;
    while (i + 1 < sql.size()) {
        if (sql.at(i) == u'*' && sql.at(i + 1) == u'/') {
            i += 2;
            if (--profundidade == 0)
                return i;
        } else if (sql.at(i) == u'/' && sql.at(i + 1) == u'*') {
            i += 2;
            ++profundidade;
        } else {
            ++i;
        }
    }
    return sql.size();
}

// A comment a "/*" inside would make end elsewhere on the server that nests
// them.
bool leit_ComentarioAmbiguo(const QString &sql, int inicio)
{
    const int fecho = sql.indexOf(QStringLiteral("*/"), inicio + 2);
    const int dentro = sql.indexOf(QStringLiteral("/*"), inicio + 2);
    return dentro >= 0 && (fecho < 0 || dentro < fecho);
}

// A number: digits, a decimal part, an exponent with its digits. What
// follows (a letter, a quote) starts a piece of its own, as on the server.
int leit_FimNumero(const QString &sql, int inicio)
{
    int i = inicio;
    while (i < sql.size() && (leit_Digito(sql.at(i)) || sql.at(i) == u'_' || sql.at(i) == u'.'))
        ++i;
    if (i < sql.size() && (sql.at(i) == u'e' || sql.at(i) == u'E')) {
        int j = i + 1;
        if (j < sql.size() && (sql.at(j) == u'+' || sql.at(j) == u'-'))
            ++j;
        if (j < sql.size() && leit_Digito(sql.at(j))) {
            while (j < sql.size() && leit_Digito(sql.at(j)))
                ++j;
            i = j;
        }
    }
    return i;
}

// The quoted name between inicio and fim, its doubled quotes made single.
QString leit_NomeAspas(const QString &sql, int inicio, int fim)
{
    QString nome = sql.mid(inicio + 1, qMax(0, fim - inicio - 2));
    return nome.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// The reading: the server's forms, or (estrita) the forms on which both
// servers agree.
QList<TPecaSQL> leit_Pecas(const QString &sql, const TFormasTextoSQL &formas, bool estrita)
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
        const bool literalQ = (c == u'q' || c == u'Q') && prox == u'\'';
        const bool literalE = (c == u'E' || c == u'e') && prox == u'\'';
        if (c.isNull()) {
            adicionar(TPecaSQL::Duvidosa, QString(), inicio, sql.size());
            break;
        }
        if (leit_Branco(c)) {
            ++i;
        } else if (c == u'-' && prox == u'-') {
            while (i < sql.size() && sql.at(i) != u'\n' && sql.at(i) != u'\r')
                ++i;
        } else if (c == u'/' && prox == u'*') {
            if (estrita && leit_ComentarioAmbiguo(sql, i)) {
                adicionar(TPecaSQL::Duvidosa, QString(), inicio, sql.size());
                break;
            }
            i = leit_FimComentario(sql, i, formas.ComentariosAninhados);
        } else if (literalQ && (formas.LiteraisQ || estrita)) {
            i = leit_FimLiteralQ(sql, i);
            if (estrita && i != leit_FimAspas(sql, inicio + 1, prox)) {
                adicionar(TPecaSQL::Duvidosa, QString(), inicio, sql.size());
                break;
            }
            adicionar(TPecaSQL::Literal, QString(), inicio, i);
        } else if (literalE && (formas.LiteraisComBarra || estrita)) {
            i = leit_FimAspas(sql, i + 1, prox, true);
            if (estrita && i != leit_FimAspas(sql, inicio + 1, prox)) {
                adicionar(TPecaSQL::Duvidosa, QString(), inicio, sql.size());
                break;
            }
            adicionar(TPecaSQL::Literal, QString(), inicio, i);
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
        } else if (c == u'$' && (formas.LiteraisCifrao || estrita) && leit_FimCifrao(sql, i) >= 0) {
            if (estrita) {
                adicionar(TPecaSQL::Duvidosa, QString(), inicio, sql.size());
                break;
            }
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
        } else if (leit_Digito(c)) {
            i = leit_FimNumero(sql, i);
            adicionar(TPecaSQL::Outro, QString(), inicio, i);
        } else {
            ++i;
            adicionar(c == u';' ? TPecaSQL::PontoVirgula : TPecaSQL::Outro, QString(), inicio, i);
        }
    }
    return pecas;
}

} // namespace

QList<TPecaSQL> PecasSQL(const QString &sql, const TFormasTextoSQL &formas)
{
    return leit_Pecas(sql, formas, false);
}

QList<TPecaSQL> PecasSQL(const QString &sql)
{
    return leit_Pecas(sql, TFormasTextoSQL(), true);
}

bool LeituraDuvidosa(const QList<TPecaSQL> &pecas)
{
    return !pecas.isEmpty() && pecas.constLast().Tipo == TPecaSQL::Duvidosa;
}

bool VariasSentencas(const QList<TPecaSQL> &pecas)
{
    if (LeituraDuvidosa(pecas))
        return true;
    bool fimDeSentenca = false;
    for (const TPecaSQL &peca : pecas) {
        if (peca.Tipo == TPecaSQL::PontoVirgula)
            fimDeSentenca = true;
        else if (fimDeSentenca)
            return true;
    }
    return false;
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
