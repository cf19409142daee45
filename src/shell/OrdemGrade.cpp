/*
 * Works out the next ORDER BY text after a click on a column title, and reads an ORDER BY text
 * back into the arrow a title shows. Both directions try the exception map first, searched by
 * column key for the click and by order text for the arrow, and otherwise compare plain texts with
 * an optional " DESC". No state is kept between calls: the order text passed in says where the
 * alternation stands.
 */
#include "OrdemGrade.h"

#include "Banco.h"
#include "FuncoesTexto.h"

#include <QStringList>

namespace {

const QString ordg_Desc = QStringLiteral(" DESC");
constexpr int ordg_TamanhoMaximo = 255;

// The entries of an exception map: separated by #0 when it holds one,
// else by ";".
QStringList ordg_Entradas(const QString &lista)
{
    // One #0 anywhere switches the whole map to #0, so the orders in such a map may hold ";"
    // themselves.
    const QChar separador = lista.contains(QChar(0)) ? QChar(0) : QChar(u';');
    return lista.split(separador, Qt::SkipEmptyParts);
}

struct ordg_Entrada
{
    QString Chave;
    QString Primeira;
    QString Segunda;
};

ordg_Entrada ordg_Decompor(const QString &entrada)
{
    ordg_Entrada e;
    const qsizetype igual = entrada.indexOf(u'=');
    // Without "=" igual is -1 and left(-1) gives the whole entry: "NOME" becomes a key with two
    // empty orders.
    e.Chave = entrada.left(igual).trimmed();
    const QString ordens = igual < 0 ? QString() : entrada.mid(igual + 1);
    const qsizetype barra = ordens.indexOf(u'/');
    e.Primeira = barra < 0 ? ordens : ordens.left(barra);
    e.Segunda = barra < 0 ? QString() : ordens.mid(barra + 1);
    return e;
}

bool ordg_Iguais(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString FieldOrder(const QString &Name, const QString &Def)
{
    return Def.isEmpty() ? Name : Def;
}

QString FindExceptionByKey(const QString &Name, const QString &List)
{
    for (const QString &entrada : ordg_Entradas(List)) {
        const ordg_Entrada e = ordg_Decompor(entrada);
        if (ordg_Iguais(e.Chave, Name)) {
            QString ordens = e.Primeira;
            if (entrada.contains(u'/'))
                ordens += u';' + e.Segunda;
            return ordens.left(ordg_TamanhoMaximo);
        }
    }
    return QString();
}

QString FindExceptionByValue(const QString &Name, const QString &List)
{
    QString achada;
    for (const QString &entrada : ordg_Entradas(List)) {
        const ordg_Entrada e = ordg_Decompor(entrada);
        // An entry without a second order must not match an empty Name through that missing half.
        if (ordg_Iguais(e.Primeira, Name) || (!e.Segunda.isEmpty() && ordg_Iguais(e.Segunda, Name)))
            achada = entrada + u'_';
    }
    return achada;
}

QString GridClick(const QString &Campo, const QString &Origem, const QString &Ordem, const QString &Exception)
{
    if (Campo.isEmpty())
        return Ordem;

    const QString excecao = FindExceptionByKey(Campo, Exception);
    if (!excecao.isEmpty()) {
        const QString primeira = PegarTexto(excecao, 0, u';');
        const QString segunda = PegarTexto(excecao, 1, u';');
        // With "NOME=upper(nome)/upper(nome) desc", the order "upper(nome)" gives the second text;
        // the second, or another column's order, gives the first.
        if (ordg_Iguais(Ordem, primeira) && !segunda.isEmpty())
            return segunda;
        return primeira;
    }

    // The text is cut at the first " DESC". For field D001 without origin, "D029" gives "D001",
    // then "D001 DESC", then "D001" again.
    const qsizetype desc = Ordem.indexOf(ordg_Desc, 0, Qt::CaseInsensitive);
    const QString semDesc = desc < 0 ? Ordem : Ordem.left(desc);
    const QString expressao = FieldOrder(Campo, Origem);
    if (!ordg_Iguais(expressao, semDesc))
        return expressao;
    return desc < 0 ? semDesc + ordg_Desc : semDesc;
}

TMarcaOrdem GridMark(const QString &Campo, const QString &Ordem, const QString &Exception)
{
    const QString campo = Campo.toUpper();
    const QString ordem = Ordem.toUpper();
    if (campo.isEmpty())
        return TMarcaOrdem::smNone;

    const QString excecao = FindExceptionByValue(ordem, Exception);
    // The entry was found by its order text alone, so it counts only if it also mentions this
    // column. With no entry the text is empty and the plain test below decides.
    if (excecao.toUpper().contains(campo)) {
        // The chop removes the "_" that FindExceptionByValue appends, which would otherwise end
        // the second order and spoil the comparison.
        const ordg_Entrada e = ordg_Decompor(excecao.chopped(1));
        return ordg_Iguais(ordem, e.Segunda) ? TMarcaOrdem::smDown : TMarcaOrdem::smUp;
    }

    if (!ordem.contains(campo))
        return TMarcaOrdem::smNone;
    return ordem.contains(ordg_Desc) ? TMarcaOrdem::smDown : TMarcaOrdem::smUp;
}

QString CamposOrdenadosDxGrid(const QList<TColunaOrdenada> &Colunas, bool ADicionario, bool UsarAlias)
{
    QStringList partes;
    for (const TColunaOrdenada &coluna : Colunas) {
        // The name is checked before "a." goes in front, because the prefixed form is no longer a
        // plain identifier.
        QString nome = NomeSQL(ADicionario ? coluna.Campo.left(4) : coluna.Campo);
        if (UsarAlias)
            nome.prepend(QStringLiteral("a."));
        if (coluna.Descendente)
            nome += QStringLiteral(" DESC ");
        partes.append(nome);
    }
    return partes.join(u',');
}
