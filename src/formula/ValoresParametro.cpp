/*
 * Converts formula parameter values between their stored text and the forms that a display column
 * and the editors work with. TextoExibicaoParametro goes from stored text to display text,
 * choosing by the kind letter, while the ValorDe functions turn an editor's state back into stored
 * text. The structured kind packs several sub-values into one text by position: SubParametros
 * reads the layout, SubValores splits and ValorEstruturado joins. Item lists are cut into lines by
 * LinhasItens, and an index counts from 0 in that result. No state is kept between calls.
 */
#include "ValoresParametro.h"

#include "Excecoes.h"
#include "Parametros.h"

#include <algorithm>

namespace {

// Separator of the items of a B sub-parameter (character 163).
const QChar valpar_SeparadorLista(0x00A3);

// Strict, unlike IndicesDoValor: an unreadable text throws instead of being skipped. Empty text is
// no integer either, so a null B value throws too; "nothing chosen" has to be "-1".
int valpar_IndiceB(const QString &valor)
{
    bool ok = false;
    const int indice = valor.trimmed().toInt(&ok);
    if (!ok)
        throw EKoltErro(QStringLiteral("'%1' não é um número inteiro válido").arg(valor));
    return indice;
}

QString valpar_SemQuebras(QString texto)
{
    texto.remove(u'\n');
    texto.remove(u'\r');
    return texto;
}

} // namespace

QString TextoExibicaoParametro(const QString &tipo, const QVariant &valor, const QString &itens)
{
    const QString texto = valor.isNull() ? QString() : valor.toString();
    // Only the first letter of the kind counts, in either case. An empty kind becomes 0, which
    // spares at(0) an empty string and lands in the default branch.
    switch (tipo.isEmpty() ? char16_t(0) : tipo.at(0).toUpper().unicode()) {
    case u'B': {
        const int indice = valpar_IndiceB(texto);
        const QStringList linhas = LinhasItens(itens);
        // No item chosen (-1), or a list that lost the chosen line: nothing
        // to show, which is no error of the value.
        if (indice < 0 || indice >= linhas.size())
            return QString();
        return valpar_SemQuebras(linhas.at(indice));
    }
    case u'I':
        // Tests for readable indices, not for hits in the list: "" gives the message, while "9" on
        // a three-line list gives an empty text.
        if (IndicesDoValor(texto).isEmpty())
            return QStringLiteral("<Nenhum item selecionado>");
        return PegarItensSelecionados(itens, texto);
    case u'L':
        return texto == QStringLiteral("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
    case u'N':
        return texto.isEmpty() ? QStringLiteral("0") : texto;
    default:
        return texto;
    }
}

QString PegarItensSelecionados(const QString &itens, const QString &valor)
{
    const QList<int> escolhidos = IndicesDoValor(valor);
    const QStringList linhas = LinhasItens(itens);
    QStringList textos;
    // Walks the lines rather than the indices, so list order wins, a repeated index shows once and
    // one out of range drops out: "2,0,2,9" over the lines a, b, c gives "a, c".
    for (int i = 0; i < linhas.size(); ++i) {
        if (escolhidos.contains(i))
            textos.append(linhas.at(i));
    }
    return textos.join(QStringLiteral(", "));
}

QList<int> IndicesDoValor(const QString &valor)
{
    QList<int> indices;
    for (const QString &parte : valor.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int indice = parte.trimmed().toInt(&ok);
        if (ok)
            indices.append(indice);
    }
    return indices;
}

QString ValorDeEscolha(int indice)
{
    return QString::number(indice < 0 ? -1 : indice);
}

QString ValorDeMarcados(QList<int> marcados)
{
    // Sorts numbers, not texts, so 10 and 2 become "2,10". The list is a copy, and the caller's
    // order stays as it was.
    std::sort(marcados.begin(), marcados.end());
    QStringList textos;
    for (int indice : marcados)
        textos.append(QString::number(indice));
    return textos.join(u',');
}

QString ValorDeSimNao(bool sim)
{
    return sim ? QStringLiteral("S") : QStringLiteral("N");
}

QString ValorDeNumero(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QStringLiteral("0") : texto.trimmed();
}

QString ValorDeData(const QString &texto)
{
    // A single letter or digit keeps the whole text unchanged; whether it is a real date is not
    // checked here.
    for (QChar c : texto) {
        if (c.isLetterOrNumber())
            return texto;
    }
    return QString();
}

QString PrimeiraLinhaMemo(const QString &memo)
{
    const QStringList linhas = LinhasItens(memo);
    return linhas.isEmpty() ? QString() : linhas.first();
}

QStringList TSubParametro::ItensLista() const
{
    return Quarto.split(valpar_SeparadorLista);
}

int TSubParametro::TamanhoMaximo() const
{
    bool ok = false;
    const int tamanho = Quarto.trimmed().toInt(&ok);
    return ok && tamanho > 0 ? tamanho : 0;
}

QList<TSubParametro> SubParametros(const QString &itens)
{
    QList<TSubParametro> lista;
    for (const QString &linha : LinhasItens(itens)) {
        // value(n) gives an empty string for a field the line lacks, so "A|Nome" yields kind C and
        // an empty Quarto.
        const QStringList campos = linha.split(u'|');
        TSubParametro sub;
        sub.Nome = campos.value(0).trimmed();
        sub.Rotulo = campos.value(1);
        const QString tipo = campos.value(2).trimmed();
        sub.Tipo = tipo.isEmpty() ? QChar(u'C') : tipo.at(0).toUpper();
        sub.Quarto = campos.value(3);
        lista.append(sub);
    }
    return lista;
}

QStringList SubValores(const QString &valor, int quantidade)
{
    QStringList partes = valor.split(u'|');
    QStringList resultado;
    // Gives exactly quantidade entries: "a|b" asked for 3 gives "a", "b" and "", asked for 1 just
    // "a".
    for (int i = 0; i < quantidade; ++i)
        resultado.append(partes.value(i));
    return resultado;
}

QString SubValorDeMarcacao(bool marcado)
{
    return marcado ? QStringLiteral("True") : QStringLiteral("False");
}

bool SubValorMarcado(const QString &subValor)
{
    const QString t = subValor.trimmed().toLower();
    return t == QStringLiteral("true") || t == QStringLiteral("t") || t == QStringLiteral("s")
           || t == QStringLiteral("sim") || t == QStringLiteral("1") || t == QStringLiteral("-1");
}

int SubValorInteiro(const QString &subValor)
{
    bool ok = false;
    const int valor = subValor.trimmed().toInt(&ok);
    return ok ? valor : -1;
}

QString ValorEstruturado(const QStringList &subValores)
{
    QStringList limpos;
    for (QString sub : subValores)
        limpos.append(sub.remove(u'|'));
    return limpos.join(u'|');
}
