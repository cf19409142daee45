#include "MesclagemDocumento.h"

#include "Calculo.h"
#include "EscritorRTF.h"
#include "LeitorRTF.h"
#include "MathParser.h"
#include "MesclagemRTF.h"
#include "Valor.h"

#include <QList>

#include <cmath>

namespace {

const QString mdo_AbreComando = QStringLiteral("[>");
const QString mdo_FechaComando = QStringLiteral("*/]");
const QString mdo_SeparaCorpo = QStringLiteral("/*");
const QString mdo_AbreCondicoes = QStringLiteral("\\{");
const QString mdo_FechaCondicoes = QStringLiteral("\\}");
const QString mdo_AbreParametro = QStringLiteral("<<");
const QString mdo_FechaParametro = QStringLiteral(">>");
const QString mdo_AbreTag = QStringLiteral("[[");
const QString mdo_FechaTag = QStringLiteral("]]");
const QString mdo_AvaliarCampo = QStringLiteral("AvaliarCampo(");
const QString mdo_SaltarPagina = QStringLiteral("SaltarPagina(");

// Where the text from desde is blank up to its first paragraph mark
// ("\par", not "\pard"): the position just past that mark (and the blank
// that ends the control word). -1 otherwise.
qsizetype mdo_ParagrafoEmBranco(const QString &texto, qsizetype desde)
{
    // A letter after "\par" means a longer control word such as "\pard", so the search goes on.
    // For " \par X" from 0 the mark is at 1 and the result is 6, the position of X. Plain text
    // without "\par" gives -1, and the callers then remove nothing.
    qsizetype marca = texto.indexOf(QLatin1String("\\par"), desde);
    while (marca >= 0 && marca + 4 < texto.size() && texto.at(marca + 4).isLetter())
        marca = texto.indexOf(QLatin1String("\\par"), marca + 4);
    if (marca < 0)
        return -1;
    for (qsizetype i = desde; i < marca; ++i) {
        if (!texto.at(i).isSpace())
            return -1;
    }
    qsizetype fim = marca + 4;
    if (fim < texto.size() && texto.at(fim) == u' ')
        ++fim;
    return fim;
}

// How many RTF groups are open at the end of the text.
int mdo_Profundidade(const QString &texto)
{
    int profundidade = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // Skipping the character after a backslash keeps the literal braces "\{" and "\}" out of
        // the count.
        if (c == u'\\')
            ++i;
        else if (c == u'{')
            ++profundidade;
        else if (c == u'}')
            --profundidade;
    }
    return qMax(profundidade, 0);
}

// The template's RTF header: everything before the first paragraph
// control or text of the outer group (font and colour tables, page setup).
QString mdo_Cabecalho(const QString &rtf)
{
    // Groups inside the outer one, such as the font table, are passed over whole because the tests
    // for the end apply at depth 1. The text returned includes the outer "{" but not its "}", so
    // it leaves one group open; MesclarRegistro counts on that when it starts a new part.
    int profundidade = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf.at(i);
        if (c == u'{') {
            ++profundidade;
        } else if (c == u'}') {
            --profundidade;
        } else if (c == u'\\') {
            // The letter test tells "\pard" from a longer control word that begins the same way.
            if (profundidade == 1 && rtf.mid(i, 5) == QLatin1String("\\pard") &&
                (i + 5 >= rtf.size() || !rtf.at(i + 5).isLetter()))
                return rtf.left(i);
            // The control word with its number and the blank that ends it,
            // or an escaped character.
            qsizetype fim = i + 1;
            while (fim < rtf.size() && rtf.at(fim).isLetter())
                ++fim;
            if (fim == i + 1) {
                ++i;
                continue;
            }
            if (fim < rtf.size() && rtf.at(fim) == u'-')
                ++fim;
            while (fim < rtf.size() && rtf.at(fim).isDigit())
                ++fim;
            if (fim < rtf.size() && rtf.at(fim) == u' ')
                ++fim;
            // The loop's own ++i then lands on the character after the control word.
            i = fim - 1;
        } else if (profundidade == 1 && !c.isSpace()) {
            return rtf.left(i);
        }
    }
    return rtf;
}

QString mdo_TextoDoValor(const TValor &valor)
{
    if (valor.EhNulo() || valor.EhVazio())
        return QString();
    return valor.ParaTexto();
}

} // namespace

TMesclagemDocumento::TMesclagemDocumento(TMathParser &parser) : FParser(parser) {}

QString TMesclagemDocumento::Valor(const QString &texto) const
{
    // Without escaping, a brace or backslash in a value would be read as RTF structure and could
    // unbalance the groups that mdo_Profundidade counts.
    return FRTF ? EscaparRTF(texto) : texto;
}

// ---- Pass 1: commands

QString TMesclagemDocumento::PrepararModelo(const QString &modelo)
{
    FRTF = TLeitorRTF::EhRTF(modelo);
    // Commands go first, so that a reference to a FOR variable inside the body is replaced in its
    // own repetition. The other way round, it would be replaced before the loop had given the
    // variable a value.
    return SubstituirParametros(Comandos(modelo));
}

QString TMesclagemDocumento::Comandos(const QString &texto)
{
    QString saida;
    qsizetype posicao = 0;
    while (true) {
        const qsizetype inicio = texto.indexOf(mdo_AbreComando, posicao);
        if (inicio < 0)
            break;
        const qsizetype fim = texto.indexOf(mdo_FechaComando, inicio + mdo_AbreComando.size());
        if (fim < 0)
            break;
        saida += texto.mid(posicao, inicio - posicao);
        const qsizetype conteudo = inicio + mdo_AbreComando.size();
        saida += Comando(texto.mid(conteudo, fim - conteudo));
        posicao = fim + mdo_FechaComando.size();
        // The paragraph mark of the command's last line goes with it.
        const qsizetype aposMarca = mdo_ParagrafoEmBranco(texto, posicao);
        if (aposMarca >= 0)
            posicao = aposMarca;
    }
    return saida + texto.mid(posicao);
}

QString TMesclagemDocumento::Comando(const QString &conteudo)
{
    const qsizetype separador = conteudo.indexOf(mdo_SeparaCorpo);
    if (separador < 0)
        return conteudo;
    const QString cabeca = conteudo.left(separador);
    const QString corpo = conteudo.mid(separador + mdo_SeparaCorpo.size());
    const qsizetype abre = cabeca.indexOf(mdo_AbreCondicoes);
    const qsizetype fecha = abre < 0 ? -1 : cabeca.indexOf(mdo_FechaCondicoes, abre + mdo_AbreCondicoes.size());
    if (fecha < 0)
        return conteudo;
    const QString condicoes = cabeca.mid(abre + mdo_AbreCondicoes.size(), fecha - abre - mdo_AbreCondicoes.size());
    const QString nome = cabeca.left(abre).trimmed().toUpper();
    if (nome == QLatin1String("FOR"))
        return ComandoFor(condicoes.split(QLatin1Char(';')), corpo);
    // A command the language does not know leaves its body once.
    return corpo;
}

bool TMesclagemDocumento::Inteiro(const QString &expressao, int &valor)
{
    try {
        // Whole values of other types are accepted too: the number 3.0 gives 3 and the text " 12 "
        // gives 12, while 2.5 is refused. An expression the parser throws on counts as not being
        // an integer.
        const TValor resultado = FParser.Exec(expressao);
        switch (resultado.Tipo()) {
        case TTipoValor::Inteiro:
            valor = resultado.ValorInteiro();
            return true;
        case TTipoValor::Numero:
        case TTipoValor::Moeda: {
            const double numero = resultado.ParaNumero();
            // NaN differs from its own trunc and infinity exceeds the limit, so both are refused
            // here and the conversion to int below stays within range.
            if (numero != std::trunc(numero) || std::abs(numero) > 2147483647.0)
                return false;
            valor = int(numero);
            return true;
        }
        case TTipoValor::Texto: {
            bool ok = false;
            valor = resultado.ValorTexto().trimmed().toInt(&ok);
            return ok;
        }
        default:
            return false;
        }
    } catch (const std::exception &) {
        return false;
    }
}

QString TMesclagemDocumento::ComandoFor(const QStringList &condicoes, QString corpo)
{
    // With any other number of conditions the body is left once, as for an unknown command.
    if (condicoes.size() != 3)
        return corpo;
    const QString variavel = condicoes.at(0).trimmed();
    // A paragraph mark right after "/*".
    const qsizetype aposMarca = mdo_ParagrafoEmBranco(corpo, 0);
    // Left in, this mark would start each copy with an empty paragraph.
    if (aposMarca >= 0)
        corpo = corpo.mid(aposMarca);
    int inicial = 0;
    if (!Inteiro(condicoes.at(1), inicial)) {
        FAvisos.append(QStringLiteral("Commando FOR: Parâmetro ValorInicial não Retorna um valor Inteiro.\r"
                                      "Parâmetro = ") + condicoes.at(1));
        return QString();
    }
    // Set before the final value is evaluated, so that expression can use the variable and sees
    // inicial - 1. If no repetition follows, the variable keeps this value; after a full loop it
    // holds the final one.
    FParser.SetVar(variavel, TValor::Inteiro(inicial - 1));
    int final = 0;
    if (!Inteiro(condicoes.at(2), final)) {
        FAvisos.append(QStringLiteral("Commando FOR: Parâmetro ValorFinal não Retorna um valor Inteiro.\r"
                                      "Parâmetro = ") + condicoes.at(2));
        return QString();
    }
    // A range such as 1 to 0 is no error: the body disappears without a warning.
    if (final < inicial)
        return QString();
    // Counted in 64 bits: a final value at the integer's limit ends too.
    const qint64 repeticoes = qint64(final) - qint64(inicial) + 1;
    // Tested before the first copy is made. Unlike the two warnings above, the exception ends the
    // whole merge.
    if (repeticoes > LimiteLinhasExecutadas)
        throw EMesclagemDocumento(
            QStringLiteral("O comando FOR {%1} repetiria o texto %2 vezes, mais que o limite de %3 repetições.")
                .arg(condicoes.join(QLatin1Char(';')))
                .arg(repeticoes)
                .arg(LimiteLinhasExecutadas));
    // Each copy is merged alone, with the variable's value of its own
    // repetition; what the earlier ones put in is not searched again.
    QString resultado;
    for (qint64 i = inicial; i <= final; ++i) {
        FParser.SetVar(variavel, TValor::Inteiro(int(i)));
        resultado += SubstituirParametros(corpo);
    }
    return resultado;
}

// ---- Pass 2: parameter references

QString TMesclagemDocumento::SubstituirParametros(const QString &texto)
{
    QString saida;
    qsizetype posicao = 0;
    // The positions are found once, in the original text, so a "<<" inside an inserted value is
    // not replaced in this call.
    for (const TDelimitadorRTF &par : LocalizarDelimitadores(texto, mdo_AbreParametro, mdo_FechaParametro)) {
        saida += texto.mid(posicao, par.Inicio - posicao);
        const QString nome = par.Conteudo.trimmed();
        QString valor;
        // A name with both brackets is an expression for the parser; any other is looked up as a
        // variable. A failed expression and an unknown variable both leave an empty text, and no
        // warning is noted, unlike in pass 3.
        if (nome.contains(QLatin1Char('[')) && nome.contains(QLatin1Char(']'))) {
            try {
                valor = mdo_TextoDoValor(FParser.Exec(nome));
            } catch (const std::exception &) {
                valor.clear();
            }
        } else if (FParser.SlotVariavel(nome) >= 0) {
            valor = mdo_TextoDoValor(FParser.GetVar(nome));
        }
        saida += Valor(valor);
        posicao = par.Fim;
    }
    return saida + texto.mid(posicao);
}

// ---- Pass 3: the tags of one record

QStringList TMesclagemDocumento::MesclarRegistro(const QString &preparado, IRegistroMesclagem &registro,
                                                 TModoMesclagem modo)
{
    FRTF = TLeitorRTF::EhRTF(preparado);
    const bool impressao = modo == TModoMesclagem::Impressao;
    QStringList partes;
    QString saida;
    qsizetype posicao = 0;
    // The tags are located in the prepared text before anything is inserted, so a record value
    // that contains "[[" stays plain text.
    for (const TDelimitadorRTF &par : LocalizarDelimitadores(preparado, mdo_AbreTag, mdo_FechaTag)) {
        saida += preparado.mid(posicao, par.Inicio - posicao);
        posicao = par.Fim;
        const QString &conteudo = par.Conteudo;
        // A tag that begins with "$" is passed on untouched, delimiters included. This test comes
        // first, so it holds even when the tag has a parenthesis.
        if (conteudo.startsWith(QLatin1Char('$'))) {
            saida += preparado.mid(par.Inicio, par.Fim - par.Inicio);
        } else if (!conteudo.contains(QLatin1Char('('))) {
            saida += Valor(registro.TextoColuna(conteudo.trimmed()));
        } else if (const qsizetype avaliar = conteudo.indexOf(mdo_AvaliarCampo, 0, Qt::CaseInsensitive); avaliar >= 0) {
            const qsizetype inicio = avaliar + mdo_AvaliarCampo.size();
            const qsizetype fim = conteudo.lastIndexOf(QLatin1Char(')'));
            // For "AvaliarCampo(CIDADE)" inicio is 13 and fim 19, which leaves the 6 letters of
            // the name. Without a ")" fim is -1, and qMax turns the negative length into an empty
            // name.
            const QString coluna = conteudo.mid(inicio, qMax<qsizetype>(fim - inicio, 0)).trimmed();
            saida += Valor(registro.ValorExibido(coluna));
        } else if (conteudo.contains(mdo_SaltarPagina, Qt::CaseInsensitive)) {
            // Outside printing the page break leaves nothing behind and the document stays in one
            // part.
            if (!impressao)
                continue;
            if (!FRTF) {
                partes.append(saida);
                saida.clear();
                continue;
            }
            // Each part a whole document: the groups open here are closed,
            // and the next part starts with the template's header.
            const int profundidade = mdo_Profundidade(saida);
            // With two groups open, this part gets "}}". The header opens one group again and one
            // "{" is added, so the next part is back at depth 2 and the closing braces still to
            // come in the template match.
            partes.append(saida + QString(profundidade, QLatin1Char('}')));
            saida = mdo_Cabecalho(preparado) + QString(qMax(profundidade - 1, 0), QLatin1Char('{'));
        } else {
            try {
                saida += Valor(mdo_TextoDoValor(FParser.Exec(conteudo)));
            } catch (const std::exception &) {
                // The tag's content stays visible in the document, without its delimiters, and the
                // merge goes on.
                FAvisos.append(QStringLiteral("Erro ao executar o comando: \n\r") + conteudo);
                saida += conteudo;
            }
        }
    }
    // Everything up to posicao has been handled, so an opening found from there on has no close.
    // In the other modes it is copied as text.
    if (impressao && preparado.indexOf(mdo_AbreTag, posicao) >= 0)
        throw EMesclagemDocumento(QStringLiteral("O documento tem um \"[[\" sem o \"]]\" que o fecha."));
    // The list has at least one part, and its last one is the text after the final page break.
    partes.append(saida + preparado.mid(posicao));
    return partes;
}

// ---- The documents of a run

void TDocumentosGerados::Adicionar(const QStringList &partesDoRegistro)
{
    if (partesDoRegistro.isEmpty())
        return;
    // Parts before a page break are added without comparison; the final part alone is checked
    // against the previous final one. Records that give A, Z and then B, Z produce A, Z, B.
    for (qsizetype i = 0; i + 1 < partesDoRegistro.size(); ++i)
        FDocumentos.append(partesDoRegistro.at(i));
    const QString &final = partesDoRegistro.last();
    // Just the latest final part is remembered, so Z, Y, Z are all kept.
    if (final != FUltimo) {
        FDocumentos.append(final);
        FUltimo = final;
    }
}

void TDocumentosGerados::Limpar()
{
    FDocumentos.clear();
    // Left set, it would drop the first final part of the next run if that equalled the last one
    // of this run.
    FUltimo.clear();
}
