#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The text forms of a parameter's value (UVE_PARAMETROS.VALOR), by kind:
// what the register's "Conteúdo" column shows, and the value text each
// editor of the value editor produces. Kinds, and what VALOR holds:
//   B one item of ITEMS: its 0-based index     C, F, P, O, S, M the text
//   I several items: the indices "0,2", ascending, or empty
//   L "S" or "N"                               N a number, "0" when empty
//   D "dd/mm/yyyy" or empty
//   V one sub-value per ITEMS line, joined by "|"

// The register's display text of a value. B shows the chosen item (line
// feeds dropped), I the chosen items joined by ", " or "<Nenhum item
// selecionado>", L "Sim"/"Não", N "0" for a null or empty value; every
// other kind the value itself. Throws EKoltErro when a B value is no
// number.
QString TextoExibicaoParametro(const QString &tipo, const QVariant &valor, const QString &itens);

// The items of an I value, in the order of ITEMS, joined by ", ".
QString PegarItensSelecionados(const QString &itens, const QString &valor);

// The numbers of a "," list ("0,2"); blanks and empty pieces are skipped,
// a piece that is no number too.
QList<int> IndicesDoValor(const QString &valor);

// ---- Value texts the editors produce
// B: the chosen index, -1 when none.
QString ValorDeEscolha(int indice);
// I: the indices of the checked items, ascending, joined by ",".
QString ValorDeMarcados(QList<int> marcados);
// L.
QString ValorDeSimNao(bool sim);
// N: the edit's text, "0" when empty.
QString ValorDeNumero(const QString &texto);
// D: empty when the date edit holds only blanks and separators.
QString ValorDeData(const QString &texto);
// M: VALOR keeps the memo's first line (ITEMS keeps the whole text).
QString PrimeiraLinhaMemo(const QString &memo);

// ---- The structured kind V
// One ITEMS line: "NOME|Rótulo|tipo[|quarto campo]". The fourth field is
// the "£"-separated items of a B, the maximum length of a C, the display
// format of an N.
struct TSubParametro
{
    QString Nome;
    QString Rotulo;
    QChar Tipo;        // B, C, D, I, L, N; any other letter is text
    QString Quarto;

    // B: the items of the list.
    QStringList ItensLista() const;
    // C: the maximum length, 0 when the field is no number.
    int TamanhoMaximo() const;
};

QList<TSubParametro> SubParametros(const QString &itens);

// The sub-values of a V value by position; a missing one is empty.
QStringList SubValores(const QString &valor, int quantidade);

// A sub-value as its editor shows it and gives it back:
// L reads as checked when the text is a true word ("True", "S", "1"...);
QString SubValorDeMarcacao(bool marcado);   // "True"/"False"
bool SubValorMarcado(const QString &subValor);
// I as an integer, -1 when unreadable.
int SubValorInteiro(const QString &subValor);

// The V value: the sub-values in order joined by "|", each without a "|"
// of its own (which would shift every later sub-value).
QString ValorEstruturado(const QStringList &subValores);
