#pragma once

#include <QList>
#include <QString>

class TLinhasFormula;
class TVerificadorFormula;

// A place of the searched text in a formula's lines: the line's step, the
// column (0 result, 1 expression), the first character (from 1) and the
// length.
struct TAcheFormula
{
    int Ordem = -1;
    int Coluna = 0;
    int Posicao = 0;
    int Tamanho = 0;
    int Linha = -1;   // index of the line in the cache

    bool Valido() const { return Ordem >= 0 && Linha >= 0; }
};

// Search and replace over a formula's lines, as the editor's find and
// replace dialogs drive it: each Proximo shows the next hit, all the hits
// of one line in turn (result first, then expression, left to right)
// before it moves to the next line.
class TBuscaFormula
{
public:
    struct TOpcoes
    {
        bool MaiusculasMinusculas = false;   // match case
        bool PalavraInteira = false;          // whole words only
        bool ParaBaixo = true;
    };
    struct TTrocas
    {
        int Resultado = 0;
        int Expressao = 0;
    };

    // The next hit from the line at linhaAtual, which moves to the hit's
    // line. Throws ELinhaFormula "Final de arquivo atingido!" (or "Início
    // de arquivo atingido!" searching up) when no line further on holds
    // the text.
    TAcheFormula Proximo(const TLinhasFormula &linhas, int &linhaAtual, const QString &texto, const TOpcoes &opcoes);
    // The hit being shown; not valid when none.
    const TAcheFormula &Atual() const { return FAtual; }
    // Forgets the shown and pending hits (a click on the grid, a dialog
    // closed).
    void Limpar();

    // Replaces the shown hit by novo: the line is checked and posted, and
    // the search goes on after the replaced text. Answers the line's index.
    int Substituir(TLinhasFormula &linhas, TVerificadorFormula &verificador, const QString &novo,
                   const TOpcoes &opcoes);
    // Replaces, in every line, each occurrence written exactly like texto
    // and posts the line; the answer counts the occurrences found without
    // regard to case, per column. A line the checks refuse stops it, the
    // lines before it staying replaced.
    static TTrocas SubstituirTudo(TLinhasFormula &linhas, TVerificadorFormula &verificador, const QString &texto,
                                  const QString &novo);
    // The message shown after a replace-all.
    static QString TextoTrocas(const TTrocas &trocas);

    // The occurrences of texto in frase, as (first character from 0, length).
    static QList<QPair<int, int>> Ocorrencias(const QString &frase, const QString &texto, const TOpcoes &opcoes);

private:
    bool BuscarLinha(const TLinhasFormula &linhas, int linha, const QString &texto, const TOpcoes &opcoes);

    QList<TAcheFormula> FPendentes;
    QString FPalavra;
    TAcheFormula FAtual;
    bool FMudarLinha = false;
};

// "Ir para": the index of the cached line with the typed step, when the
// formula's saved lines have that step. A text longer than 4 characters
// gives "Número de linha inválido"; a step saved nowhere gives "Passo N não
// encontrado!" (ELinhaFormula); a text that is not a whole number throws
// EErroConversao. Answers -1 for a step of 0 or less.
int IrParaPasso(const TLinhasFormula &linhas, const QString &texto);
