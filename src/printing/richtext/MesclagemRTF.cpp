/*
 * Scans an RTF source once from left to right for delimiter pairs, resuming after each closing,
 * and returns their positions and contents without changing the source.
 */
#include "MesclagemRTF.h"

QList<TDelimitadorRTF> LocalizarDelimitadores(const QString &fonte, const QString &abertura,
                                              const QString &fechamento)
{
    QList<TDelimitadorRTF> pares;
    // Two empty delimiters would match at the same position without end.
    if (abertura.isEmpty() || fechamento.isEmpty())
        return pares;
    qsizetype posicao = 0;
    while (true) {
        const qsizetype inicio = fonte.indexOf(abertura, posicao);
        if (inicio < 0)
            break;
        const qsizetype conteudo = inicio + abertura.size();
        const qsizetype fechamentoEm = fonte.indexOf(fechamento, conteudo);
        if (fechamentoEm < 0)
            break;
        // In "a[[x]]b" Inicio is 1, Fim is 6 and Conteudo is "x".
        TDelimitadorRTF par;
        par.Inicio = inicio;
        par.Fim = fechamentoEm + fechamento.size();
        par.Conteudo = fonte.mid(conteudo, fechamentoEm - conteudo);
        par.Inteira = !par.Conteudo.contains(QLatin1Char('\\')) && !par.Conteudo.contains(QLatin1Char('{')) &&
                      !par.Conteudo.contains(QLatin1Char('}'));
        pares.append(par);
        posicao = par.Fim;
    }
    return pares;
}
