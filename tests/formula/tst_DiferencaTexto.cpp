#include "DiferencaTexto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The records as "=a" (same), "+b" (only the second), "-c" (only the
// first) and "~dx" (d replaced by x), joined without separator.
QString difer_Resumo(const TDiferencaTexto &diferenca)
{
    QString resumo;
    for (const TComparacaoTexto &c : diferenca.Comparacoes()) {
        switch (c.Tipo) {
        case TTipoDiferenca::Nenhuma: resumo += u'=' + QString(c.Caractere1); break;
        case TTipoDiferenca::Inclusao: resumo += u'+' + QString(c.Caractere2); break;
        case TTipoDiferenca::Exclusao: resumo += u'-' + QString(c.Caractere1); break;
        case TTipoDiferenca::Modificacao: resumo += u'~' + QString(c.Caractere1) + c.Caractere2; break;
        }
    }
    return resumo;
}

// Length of the longest common subsequence, by the plain table.
int difer_MaiorComum(const QString &a, const QString &b)
{
    std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (qsizetype i = 1; i <= a.size(); ++i)
        for (qsizetype j = 1; j <= b.size(); ++j)
            t[i][j] = a.at(i - 1) == b.at(j - 1) ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    return t[a.size()][b.size()];
}

TEST(DiferencaTexto, RegistrosPorCaractere)
{
    struct Caso {
        const char *texto1;
        const char *texto2;
        const char *esperado;
    };
    const Caso casos[] = {
        {"", "", ""},
        {"abc", "abc", "=a=b=c"},
        // The other side empty: every own character is a removal.
        {"abc", "", "-a-b-c"},
        // The own side empty: only insertions, nothing of the own text.
        {"", "abc", "+a+b+c"},
        {"abc", "axc", "=a~bx=c"},
        {"ac", "abc", "=a+b=c"},
        {"abcd", "acd", "=a-b=c=d"},
        // Uneven stretches: the pairs first, then what is left over.
        {"V_A := 1", "V_A := 20", "=V=_=A= =:=== ~12+0"},
        {"xyz", "ab", "~xa~yb-z"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.texto1) + " / " + caso.texto2);
        TDiferencaTexto diferenca;
        diferenca.Executar(QString::fromLatin1(caso.texto1), QString::fromLatin1(caso.texto2));
        EXPECT_EQ(difer_Resumo(diferenca), QString::fromLatin1(caso.esperado));
    }
}

// Whatever the texts, the records rebuild both of them and keep as many
// common characters as the longest common subsequence has: the edit is a
// shortest one.
TEST(DiferencaTexto, ReconstroiOsTextosComOMenorNumeroDeEdicoes)
{
    const std::pair<const char *, const char *> pares[] = {
        {"ABCABBA", "CBABAC"},
        {"IF(A > 1; B; C)", "IIF(A >= 10; C; B)"},
        {"aaaa", "aa"},
        {"abcabc", "cbacba"},
        {"SOMA(V_TOTAL)", "V_TOTAL * 2"},
    };
    for (const auto &[a, b] : pares) {
        const QString texto1 = QString::fromLatin1(a);
        const QString texto2 = QString::fromLatin1(b);
        SCOPED_TRACE(std::string(a) + " / " + b);
        TDiferencaTexto diferenca;
        diferenca.Executar(texto1, texto2);
        QString primeiro, segundo;
        int comuns = 0;
        for (qsizetype i = 0; i < diferenca.QuantidadeComparacoes(); ++i) {
            const TComparacaoTexto &c = diferenca.Comparacao(i);
            if (c.Tipo != TTipoDiferenca::Inclusao)
                primeiro += c.Caractere1;
            if (c.Tipo != TTipoDiferenca::Exclusao)
                segundo += c.Tipo == TTipoDiferenca::Nenhuma ? c.Caractere1 : c.Caractere2;
            if (c.Tipo == TTipoDiferenca::Nenhuma) {
                EXPECT_EQ(c.Caractere1, c.Caractere2);
                ++comuns;
            }
        }
        EXPECT_EQ(primeiro, texto1);
        EXPECT_EQ(segundo, texto2);
        EXPECT_EQ(comuns, difer_MaiorComum(texto1, texto2));
    }
}

} // namespace
