/*
 * Builds the side-by-side view of two formula versions. ConferirEscolhaVersoes screens the two
 * chosen keys, CriarCamposComparacao defines the columns and MontarComparacao fills them by name,
 * so the columns must exist before the fill. TrechosDaCelula works apart from the table: it turns
 * the text difference of one cell into marked characters.
 */
#include "ComparacaoVersoes.h"

#include "ConjuntoDados.h"
#include "DiferencaTexto.h"

#include <algorithm>

QString ConferirEscolhaVersoes(int esquerda, int direita)
{
    // Tested before equality, so two empty choices (0 and 0) get this message and not the one
    // about different versions.
    if (esquerda <= 0 || direita <= 0)
        return QStringLiteral("Para efetuar a comparação é necessário selecionar duas versões");
    if (esquerda == direita)
        return QStringLiteral("Para efetuar a comparação é necessário selecionar duas versões diferentes");
    return QString();
}

void CriarCamposComparacao(TConjuntoDados &dados)
{
    for (const QString &lado : {QStringLiteral("ESQ"), QStringLiteral("DIR")}) {
        dados.AdicionarCampo(NovoCampo(QStringLiteral("PASSO_") + lado, QMetaType::Int, QStringLiteral("Passo")));
        dados.AdicionarCampo(
            NovoCampo(QStringLiteral("RESULTADO_") + lado, QMetaType::QString, QStringLiteral("Resultado"), true, 40));
        dados.AdicionarCampo(
            NovoCampo(QStringLiteral("EXPRESSAO_") + lado, QMetaType::QString, QStringLiteral("Expressão"), true, 255));
    }
}

void MontarComparacao(const QList<TItemFormula> &esquerda, const QList<TItemFormula> &direita, TConjuntoDados &dados)
{
    const TControlesDesabilitados desabilitados(dados);
    dados.CriarDados();
    // With 3 lines on the left and 5 on the right there are 5 rows; in the last two the size test
    // skips the left cells.
    const qsizetype linhas = std::max(esquerda.size(), direita.size());
    for (qsizetype i = 0; i < linhas; ++i) {
        dados.Adicionar();
        if (i < esquerda.size()) {
            dados.DefinirValor(QStringLiteral("PASSO_ESQ"), esquerda[i].Ordem);
            dados.DefinirValor(QStringLiteral("RESULTADO_ESQ"), esquerda[i].Resultado);
            dados.DefinirValor(QStringLiteral("EXPRESSAO_ESQ"), esquerda[i].Expressao);
        }
        if (i < direita.size()) {
            dados.DefinirValor(QStringLiteral("PASSO_DIR"), direita[i].Ordem);
            dados.DefinirValor(QStringLiteral("RESULTADO_DIR"), direita[i].Resultado);
            dados.DefinirValor(QStringLiteral("EXPRESSAO_DIR"), direita[i].Expressao);
        }
        dados.Gravar();
    }
    dados.Primeiro();
}

// Own text "A+B" against "A-BC" gives A normal, + changed and B normal, while C yields nothing.
// With the arguments swapped C comes out as a removal, so each side needs its own call.
QList<TTrechoComparacao> TrechosDaCelula(const QString &proprio, const QString &outro, bool exclusoes, bool alteracoes)
{
    TDiferencaTexto diferenca;
    diferenca.Executar(proprio, outro);
    QList<TTrechoComparacao> trechos;
    for (const TComparacaoTexto &c : diferenca.Comparacoes()) {
        switch (c.Tipo) {
        case TTipoDiferenca::Inclusao:
            break;
        case TTipoDiferenca::Exclusao:
            // A mark not asked for still appends the character, otherwise the cell would lose part
            // of its text.
            trechos.append({c.Caractere1, exclusoes ? TMarcaComparacao::Exclusao : TMarcaComparacao::Normal});
            break;
        case TTipoDiferenca::Modificacao:
            trechos.append({c.Caractere1, alteracoes ? TMarcaComparacao::Alteracao : TMarcaComparacao::Normal});
            break;
        case TTipoDiferenca::Nenhuma:
            trechos.append({c.Caractere1, TMarcaComparacao::Normal});
            break;
        }
    }
    return trechos;
}
