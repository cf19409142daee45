/*
 * Finds and replaces text in the cached lines of a formula, and turns a typed step number into a
 * line index. Ocorrencias matches the text; BuscarLinha queues its matches for one line in
 * FPendentes, and Proximo hands them out one per call, keeping the last one in FAtual. Substituir
 * works on that last hit, so a Proximo must have come before it; it then rebuilds the queue so
 * that the search can go on. SubstituirTudo uses none of this state.
 */
#include "BuscaFormula.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesTexto.h"
#include "LinhasFormula.h"
#include "VerificadorFormula.h"

namespace {

QString busca_Coluna(const TItemFormula &linha, int coluna)
{
    return coluna == 0 ? linha.Resultado : linha.Expressao;
}

// Checks and posts a line with its new texts, keeping its step.
int busca_Postar(TLinhasFormula &linhas, TVerificadorFormula &verificador, int indice, const QString &resultado,
                 const QString &expressao)
{
    const QString final = verificador.VerificarLinha(resultado, expressao, linhas, indice);
    return linhas.Alterar(indice, linhas.Linha(indice).Ordem, final, expressao);
}

} // namespace

// Hits do not overlap, since the search goes on after the end of each one: "aa" in "aaaa" gives
// (0, 2) and (2, 2).
QList<QPair<int, int>> TBuscaFormula::Ocorrencias(const QString &frase, const QString &texto, const TOpcoes &opcoes)
{
    QList<QPair<int, int>> achados;
    // An empty text would match without moving inicio, and the loop below would not end.
    if (texto.isEmpty())
        return achados;
    const Qt::CaseSensitivity caixa = opcoes.MaiusculasMinusculas ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int inicio = 0;
    while (inicio < frase.size()) {
        int posicao = -1;
        if (opcoes.PalavraInteira) {
            int relativa = 0;
            // PalavraInteira gets only the rest of the text, so its position counts from inicio
            // and is shifted back below.
            if (!PalavraInteira(frase.mid(inicio), texto, opcoes.MaiusculasMinusculas, relativa))
                break;
            posicao = inicio + relativa;
        } else {
            posicao = int(frase.indexOf(texto, inicio, caixa));
            if (posicao < 0)
                break;
        }
        achados.append({posicao, int(texto.size())});
        inicio = posicao + int(texto.size());
    }
    return achados;
}

bool TBuscaFormula::BuscarLinha(const TLinhasFormula &linhas, int linha, const QString &texto, const TOpcoes &opcoes)
{
    FPendentes.clear();
    const TItemFormula &l = linhas.Linha(linha);
    // Column 0 is queued before column 1, which fixes the order of the hits. Positions are stored
    // from 1 here, and Substituir takes the 1 off again.
    for (int coluna : {0, 1})
        for (const auto &[posicao, tamanho] : Ocorrencias(busca_Coluna(l, coluna), texto, opcoes))
            FPendentes.append({l.Ordem, coluna, posicao + 1, tamanho, linha});
    return !FPendentes.isEmpty();
}

TAcheFormula TBuscaFormula::Proximo(const TLinhasFormula &linhas, int &linhaAtual, const QString &texto,
                                    const TOpcoes &opcoes)
{
    const int passo = opcoes.ParaBaixo ? 1 : -1;
    if (texto != FPalavra)
        FPendentes.clear();
    FPalavra = texto;
    // The last call used up the hits of its line. The move to the next line waits until now, so
    // that linhaAtual stays on the line of the hit while it is shown.
    if (FMudarLinha) {
        linhaAtual += passo;
        FMudarLinha = false;
        FPendentes.clear();
    }
    while (FPendentes.isEmpty()) {
        if (linhaAtual < 0 || linhaAtual >= linhas.Quantidade()) {
            // The index is put back in range before the throw: with 5 lines, a search down stops
            // at 5 and goes back to 4, a search up goes from -1 to 0, and an empty list gives -1.
            linhaAtual = linhas.Quantidade() == 0 ? -1 : qBound(0, linhaAtual, linhas.Quantidade() - 1);
            FAtual = TAcheFormula();
            throw ELinhaFormula(QStringLiteral("Atenção!!!"), opcoes.ParaBaixo
                                                                  ? QStringLiteral("Final de arquivo atingido!")
                                                                  : QStringLiteral("Início de arquivo atingido!"));
        }
        if (!BuscarLinha(linhas, linhaAtual, texto, opcoes))
            linhaAtual += passo;
    }
    FAtual = FPendentes.takeFirst();
    FMudarLinha = FPendentes.isEmpty();
    return FAtual;
}

void TBuscaFormula::Limpar()
{
    FPendentes.clear();
    FAtual = TAcheFormula();
    FMudarLinha = false;
}

int TBuscaFormula::Substituir(TLinhasFormula &linhas, TVerificadorFormula &verificador, const QString &novo,
                              const TOpcoes &opcoes)
{
    if (!FAtual.Valido())
        return -1;
    // A copy, because Limpar resets FAtual and the old place is still needed to filter the new
    // hits.
    const TAcheFormula trocado = FAtual;
    const TItemFormula &linha = linhas.Linha(trocado.Linha);
    QString resultado = linha.Resultado;
    QString expressao = linha.Expressao;
    QString &alvo = trocado.Coluna == 0 ? resultado : expressao;
    alvo.replace(trocado.Posicao - 1, trocado.Tamanho, novo);
    const int indice = busca_Postar(linhas, verificador, trocado.Linha, resultado, expressao);

    // The search goes on after the replaced text, in the same line first.
    Limpar();
    BuscarLinha(linhas, indice, FPalavra, opcoes);
    // First character, from 0, after the new text. A hit at Posicao 3 replaced by "abcd" gives 2 +
    // 4 = 6, so hits starting before 6 in that column are dropped. Without this, replacing "A" by
    // "AA" would find its own result again.
    const int depois = trocado.Posicao - 1 + int(novo.size());
    FPendentes.removeIf([&](const TAcheFormula &a) {
        return a.Coluna < trocado.Coluna || (a.Coluna == trocado.Coluna && a.Posicao - 1 < depois);
    });
    FMudarLinha = FPendentes.isEmpty();
    return indice;
}

TBuscaFormula::TTrocas TBuscaFormula::SubstituirTudo(TLinhasFormula &linhas, TVerificadorFormula &verificador,
                                                     const QString &texto, const QString &novo)
{
    TTrocas trocas;
    if (texto.isEmpty())
        return trocas;
    for (int i = 0; i < linhas.Quantidade(); ++i) {
        QString resultado = linhas.Linha(i).Resultado;
        QString expressao = linhas.Linha(i).Expressao;
        const int noResultado = int(resultado.count(texto, Qt::CaseInsensitive));
        const int naExpressao = int(expressao.count(texto, Qt::CaseInsensitive));
        if (noResultado + naExpressao == 0)
            continue;
        resultado.replace(texto, novo, Qt::CaseSensitive);
        expressao.replace(texto, novo, Qt::CaseSensitive);
        // The loop goes on from the index that Alterar answers for the posted line.
        i = busca_Postar(linhas, verificador, i, resultado, expressao);
        trocas.Resultado += noResultado;
        trocas.Expressao += naExpressao;
    }
    return trocas;
}

QString TBuscaFormula::TextoTrocas(const TTrocas &trocas)
{
    return QStringLiteral("Trocas efetuadas \rEm Resultado: %1\rEm Expressão: %2\rTotal de Ocorrências: %3")
        .arg(trocas.Resultado)
        .arg(trocas.Expressao)
        .arg(trocas.Resultado + trocas.Expressao);
}

int IrParaPasso(const TLinhasFormula &linhas, const QString &texto)
{
    // The length is taken before trimming, so blanks count: "  12 " has 5 characters and is
    // refused.
    if (texto.size() > 4)
        throw ELinhaFormula(QStringLiteral("Atenção"), QStringLiteral("Número de linha inválido"));
    bool ok = false;
    const int passo = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EErroConversao(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    if (passo <= 0)
        return -1;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("SELECT CODIGO FROM UVE_FORMULA WHERE CODIGO = :CODIGO AND ORDEM = :ORDEM"));
    c.Vincular(QStringLiteral("CODIGO"), linhas.Codigo());
    c.Vincular(QStringLiteral("ORDEM"), passo);
    c.Executar();
    // The step must be both in the saved table and in the cache; failing either one ends in the
    // same message.
    const int indice = c.Proximo() ? linhas.IndiceDoPasso(passo) : -1;
    if (indice < 0)
        throw ELinhaFormula(QStringLiteral("Atenção"), QStringLiteral("Passo %1 não encontrado!").arg(passo));
    return indice;
}
