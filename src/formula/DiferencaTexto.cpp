#include "DiferencaTexto.h"

#include <algorithm>
#include <vector>

void TDiferencaTexto::Executar(const QString &texto1, const QString &texto2)
{
    FComparacoes.clear();
    MenorEdicao(texto1, texto2);
    JuntarTrocas();
}

// Myers' greedy search: for each number of edits d it keeps, for every
// diagonal k = x - y, the furthest x reached; the copies of that row for each
// d let the path be walked back from the end to the start.
void TDiferencaTexto::MenorEdicao(const QString &texto1, const QString &texto2)
{
    const int n = static_cast<int>(texto1.size());
    const int m = static_cast<int>(texto2.size());
    const int maximo = n + m;
    const int deslocamento = maximo + 1;
    std::vector<int> v(2 * maximo + 3, 0);
    std::vector<std::vector<int>> historico;

    int fim = 0;
    for (int d = 0; d <= maximo; ++d) {
        historico.push_back(v);
        bool chegou = false;
        for (int k = -d; k <= d; k += 2) {
            int x;
            if (k == -d || (k != d && v[deslocamento + k - 1] < v[deslocamento + k + 1]))
                x = v[deslocamento + k + 1];      // down: an insertion
            else
                x = v[deslocamento + k - 1] + 1;  // right: a removal
            int y = x - k;
            while (x < n && y < m && texto1.at(x) == texto2.at(y)) {
                ++x;
                ++y;
            }
            v[deslocamento + k] = x;
            if (x >= n && y >= m) {
                chegou = true;
                break;
            }
        }
        if (chegou) {
            fim = d;
            break;
        }
    }

    // Walk back from (n, m), one edit per d, collecting the records in
    // reverse.
    QList<TComparacaoTexto> reverso;
    int x = n;
    int y = m;
    for (int d = fim; d >= 0; --d) {
        const std::vector<int> &anterior = historico[d];
        const int k = x - y;
        int kAnterior;
        if (k == -d || (k != d && anterior[deslocamento + k - 1] < anterior[deslocamento + k + 1]))
            kAnterior = k + 1;
        else
            kAnterior = k - 1;
        const int xAnterior = d == 0 ? 0 : anterior[deslocamento + kAnterior];
        const int yAnterior = d == 0 ? 0 : xAnterior - kAnterior;
        // The common characters that followed the edit.
        while (x > xAnterior && y > yAnterior) {
            --x;
            --y;
            reverso.append({TTipoDiferenca::Nenhuma, texto1.at(x), texto2.at(y)});
        }
        if (d == 0)
            break;
        if (x == xAnterior) {
            --y;
            reverso.append({TTipoDiferenca::Inclusao, QChar(), texto2.at(y)});
        } else {
            --x;
            reverso.append({TTipoDiferenca::Exclusao, texto1.at(x), QChar()});
        }
    }
    FComparacoes.reserve(reverso.size());
    for (qsizetype i = reverso.size() - 1; i >= 0; --i)
        FComparacoes.append(reverso.at(i));
}

void TDiferencaTexto::JuntarTrocas()
{
    QList<TComparacaoTexto> juntas;
    juntas.reserve(FComparacoes.size());
    qsizetype i = 0;
    while (i < FComparacoes.size()) {
        if (FComparacoes.at(i).Tipo == TTipoDiferenca::Nenhuma) {
            juntas.append(FComparacoes.at(i++));
            continue;
        }
        // One stretch of edits between common characters.
        QList<QChar> removidos;
        QList<QChar> incluidos;
        for (; i < FComparacoes.size() && FComparacoes.at(i).Tipo != TTipoDiferenca::Nenhuma; ++i) {
            if (FComparacoes.at(i).Tipo == TTipoDiferenca::Exclusao)
                removidos.append(FComparacoes.at(i).Caractere1);
            else
                incluidos.append(FComparacoes.at(i).Caractere2);
        }
        const qsizetype pares = std::min(removidos.size(), incluidos.size());
        for (qsizetype p = 0; p < pares; ++p)
            juntas.append({TTipoDiferenca::Modificacao, removidos.at(p), incluidos.at(p)});
        for (qsizetype p = pares; p < removidos.size(); ++p)
            juntas.append({TTipoDiferenca::Exclusao, removidos.at(p), QChar()});
        for (qsizetype p = pares; p < incluidos.size(); ++p)
            juntas.append({TTipoDiferenca::Inclusao, QChar(), incluidos.at(p)});
    }
    FComparacoes = juntas;
}
