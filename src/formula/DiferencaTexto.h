#pragma once

#include <QChar>
#include <QList>
#include <QString>

// The character difference between two texts, as the version comparison
// draws it: the shortest edit that turns the first text into the second
// (Myers' algorithm), told as one record per character, in order.
//
// Between two common characters the removed characters of the first text
// and the inserted characters of the second are paired one by one as
// changes (kind Modificacao); what is left over stays a removal or an
// insertion.

enum class TTipoDiferenca {
    Nenhuma,     // the same character in both texts
    Inclusao,    // a character only the second text has
    Exclusao,    // a character of the first text the second lacks
    Modificacao  // a character of the first text replaced in the second
};

struct TComparacaoTexto {
    TTipoDiferenca Tipo = TTipoDiferenca::Nenhuma;
    QChar Caractere1;  // of the first text (null for an insertion)
    QChar Caractere2;  // of the second text (null for a removal)
};

class TDiferencaTexto
{
public:
    // Compares the two texts and keeps the records.
    void Executar(const QString &texto1, const QString &texto2);

    qsizetype QuantidadeComparacoes() const { return FComparacoes.size(); }
    const TComparacaoTexto &Comparacao(qsizetype indice) const { return FComparacoes.at(indice); }
    const QList<TComparacaoTexto> &Comparacoes() const { return FComparacoes; }

private:
    // The plain edit script: each character kept, removed or inserted.
    void MenorEdicao(const QString &texto1, const QString &texto2);
    // Pairs the removals and insertions of each stretch between common
    // characters as changes.
    void JuntarTrocas();

    QList<TComparacaoTexto> FComparacoes;
};
