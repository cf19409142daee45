#pragma once

#include "CodigoRapido.h"
#include "LayoutsRemessa.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TMotorRemessa;

// The steps of one layout compiled for a run, and the walk that runs one
// section of them over the current rows.
//
// Every step is compiled once: its expression (an empty one stands for
// '') converted for the data table's prefix, for "CA" and for "CH"
// (Troca_Sigla), so every text constant comes out upper case. A section
// pass runs its lines in order; a step's value goes to its "T_" result,
// and a step whose result is T_SAIDA gives its line's text. A step that
// answers "::GOTO=label", "::GOSUB=label" or "::RETURN" jumps (a label is
// a step whose result begins with ":", looked up in upper case in any line
// of any section). An error of a step ends the pass and is logged with the
// row and the step; a pass that runs more than LimiteLinhasExecutadas steps
// (a jump loop) ends the same way.
class TInterpretadorRemessa
{
public:
    // Throws the engine's error (EParserError) for a step that does not
    // compile. The engine must be prepared, with its data sets registered.
    TInterpretadorRemessa(TMotorRemessa &motor, const QList<TItemRemessa> &passos);
    ~TInterpretadorRemessa();

    // Runs the section ("AC", "DT", "AR"). Lines ended are written; with
    // gravar false a line flushed in the middle of the pass (a label that
    // ends its line) is handed back instead of written. After an error the
    // text handed back is empty.
    QString Imprime_Banda(const QString &secao, bool gravar);
    bool ErroNoPasse() const { return FErroNoPasse; }

    // Writes one line of the file.
    void Escrever(const QString &linha) { FLinhas.append(linha); }
    const QStringList &Linhas() const { return FLinhas; }
    // Detail lines written by the passes.
    int DetalhesGravados() const { return FDetalhesGravados; }
    // Passes that ended with an error, and their log (four lines each).
    int Erros() const { return FErros; }
    const QStringList &LogErro() const { return FLogErro; }
    // The key of the current row for the log ("Inscrição Cadastral: ").
    void DefinirReferencial(const QString &referencial) { FReferencial = referencial; }
    void LimparPilha() { FPilha.clear(); }
    // Steps a pass may run (LimiteLinhasExecutadas unless changed).
    void DefinirLimite(int passos) { FLimite = passos; }

    // What the file holds: the output list of GravarRemessa when it was
    // used, otherwise the lines written; Windows-1252, each line ended by
    // CR LF.
    QByteArray Conteudo() const;

    // The text of a step's value in a line.
    static QString TextoValor(const TValor &valor);

private:
    struct TPasso;

    int Localiza_Banda_Aux(const QString &secao) const;
    int Localiza_Label(const QString &label) const;
    TValor Avaliar(int posicao);
    bool Pertence(int posicao, const QString &secao) const;
    void Registrar(int posicaoErro, const QString &mensagem);

    TMotorRemessa &FMotor;
    std::vector<TPasso> FPassos;
    QStringList FLinhas;
    QStringList FLogErro;
    QString FReferencial;
    std::vector<int> FPilha;
    bool FErroNoPasse = false;
    int FDetalhesGravados = 0;
    int FErros = 0;
    int FLimite;
};
