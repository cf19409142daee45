#pragma once

#include "LinhasFormula.h"

#include <QChar>
#include <QList>
#include <QString>

class TConjuntoDados;

// Two versions of a formula side by side: line i of the left version
// beside line i of the right one (by position, whatever their steps), and
// for each result or expression cell the characters of its own text marked
// against the text in the same row and column of the other side.

// The message that refuses a choice of versions (by key; 0 or below for a
// choice left empty), or an empty text when the two can be compared.
QString ConferirEscolhaVersoes(int esquerda, int direita);

// The columns of the comparison table: PASSO_ESQ, RESULTADO_ESQ,
// EXPRESSAO_ESQ, PASSO_DIR, RESULTADO_DIR, EXPRESSAO_DIR.
void CriarCamposComparacao(TConjuntoDados &dados);
// Fills the table: as many rows as the longer version has lines; the
// cells of the shorter side are empty (null) in the rows beyond its end.
void MontarComparacao(const QList<TItemFormula> &esquerda, const QList<TItemFormula> &direita, TConjuntoDados &dados);

// How one character of a cell is drawn.
enum class TMarcaComparacao {
    Normal,     // the cell's own colours
    Exclusao,   // the other text lacks it
    Alteracao   // the other text has another character in its place
};

struct TTrechoComparacao {
    QChar Caractere;
    TMarcaComparacao Marca = TMarcaComparacao::Normal;
};

// The characters of the own text, in order, each with its mark; the marks
// of a kind not asked for (exclusoes, alteracoes false) are Normal. The
// characters only the other text has are not part of the cell.
QList<TTrechoComparacao> TrechosDaCelula(const QString &proprio, const QString &outro, bool exclusoes, bool alteracoes);
