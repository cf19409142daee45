// The comparison of two versions: which choices it refuses, how lines are
// paired (by position, never by step) and which characters of a cell are
// marked against the other side.

#include "ComparacaoVersoes.h"
#include "ConjuntoDados.h"

#include <gtest/gtest.h>

namespace {

// The cell as text: "[x]" a character the other side lacks, "{x}" one it
// has replaced, plain the rest.
QString compv_Celula(const QString &proprio, const QString &outro, bool exclusoes = true, bool alteracoes = true)
{
    QString texto;
    for (const TTrechoComparacao &t : TrechosDaCelula(proprio, outro, exclusoes, alteracoes)) {
        switch (t.Marca) {
        case TMarcaComparacao::Normal:
            texto += t.Caractere;
            break;
        case TMarcaComparacao::Exclusao:
            texto += u'[' + QString(t.Caractere) + u']';
            break;
        case TMarcaComparacao::Alteracao:
            texto += u'{' + QString(t.Caractere) + u'}';
            break;
        }
    }
    return texto;
}

QList<TItemFormula> compv_Linhas(std::initializer_list<std::pair<int, const char *>> linhas)
{
    QList<TItemFormula> lista;
    for (const auto &[ordem, expressao] : linhas) {
        TItemFormula linha;
        linha.Ordem = ordem;
        linha.Resultado = QStringLiteral("T_") + QString::number(lista.size());
        linha.Expressao = QString::fromUtf8(expressao);
        lista.append(linha);
    }
    return lista;
}

// Whether any cell of the row is marked on either side.
bool compv_LinhaDifere(TConjuntoDados &dados, int linha)
{
    dados.IrPara(linha);
    for (const char *coluna : {"RESULTADO", "EXPRESSAO"}) {
        const QString esquerda = dados.Valor(QLatin1String(coluna) + QStringLiteral("_ESQ")).toString();
        const QString direita = dados.Valor(QLatin1String(coluna) + QStringLiteral("_DIR")).toString();
        if (compv_Celula(esquerda, direita) != esquerda || compv_Celula(direita, esquerda) != direita)
            return true;
    }
    return false;
}

} // namespace

TEST(ComparacaoVersoes, EscolhasRecusadas)
{
    const QString vazia = QStringLiteral("Para efetuar a comparação é necessário selecionar duas versões");
    const QString mesma = QStringLiteral("Para efetuar a comparação é necessário selecionar duas versões diferentes");
    struct Caso {
        int esquerda, direita;
        QString mensagem;
    };
    const Caso casos[] = {{0, 4, vazia}, {4, 0, vazia}, {0, 0, vazia}, {4, 4, mesma}, {4, 5, QString()}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.esquerda << " x " << c.direita);
        EXPECT_EQ(ConferirEscolhaVersoes(c.esquerda, c.direita), c.mensagem);
    }
}

TEST(ComparacaoVersoes, MarcasDaCelula)
{
    struct Caso {
        const char *nome, *proprio, *outro;
        bool exclusoes, alteracoes;
        const char *esperado;
    };
    const Caso casos[] = {
        {"iguais", "T_A + 1", "T_A + 1", true, true, "T_A + 1"},
        {"trocado", "abc", "axc", true, true, "a{b}c"},
        {"a mais no próprio", "abcd", "abd", true, true, "ab[c]d"},
        {"só o outro tem", "ab", "abXY", true, true, "ab"},
        {"outro vazio", "ação", "", true, true, "[a][ç][ã][o]"},
        {"próprio vazio", "", "qualquer", true, true, ""},
        {"exclusões desligadas", "abcd", "abd", false, true, "abcd"},
        {"alterações desligadas", "abc", "axc", true, false, "abc"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(compv_Celula(QString::fromUtf8(c.proprio), QString::fromUtf8(c.outro), c.exclusoes, c.alteracoes),
                  QString::fromUtf8(c.esperado));
    }
}

TEST(ComparacaoVersoes, PareamentoPorPosicao)
{
    TConjuntoDados dados;
    CriarCamposComparacao(dados);

    // A line inserted in the middle: every row from it on differs, and the
    // shorter side's last cells are empty.
    MontarComparacao(compv_Linhas({{1, "a"}, {2, "b"}, {3, "c"}}),
                     compv_Linhas({{1, "a"}, {2, "novo"}, {3, "b"}, {4, "c"}}), dados);
    ASSERT_EQ(dados.Quantidade(), 4);
    EXPECT_FALSE(compv_LinhaDifere(dados, 0));
    for (int linha = 1; linha < 4; ++linha)
        EXPECT_TRUE(compv_LinhaDifere(dados, linha)) << linha;
    dados.IrPara(3);
    EXPECT_TRUE(dados.Valor(QStringLiteral("PASSO_ESQ")).isNull());
    EXPECT_TRUE(dados.Valor(QStringLiteral("EXPRESSAO_ESQ")).toString().isEmpty());
    EXPECT_EQ(dados.Valor(QStringLiteral("EXPRESSAO_DIR")).toString(), QStringLiteral("c"));

    // Other steps, same texts in the same order: no difference.
    MontarComparacao(compv_Linhas({{1, "a"}, {2, "b"}}), compv_Linhas({{10, "a"}, {20, "b"}}), dados);
    ASSERT_EQ(dados.Quantidade(), 2);
    for (int linha = 0; linha < 2; ++linha)
        EXPECT_FALSE(compv_LinhaDifere(dados, linha)) << linha;
    dados.IrPara(1);
    EXPECT_EQ(dados.Valor(QStringLiteral("PASSO_DIR")).toInt(), 20);
}
