#pragma once

#include "LayoutsRemessa.h"

#include <QList>
#include <QString>
#include <QStringList>

class IControleProgresso;
class TMotorRemessa;

// What a run of a layout covers: the file and the state of the data page.
struct TOpcoesGeracaoRemessa
{
    QString Arquivo;          // the file chosen
    QString FiltroCadastro;   // the register component's filter (GetFilter); empty: every row
    QString OrdemGrade;       // the register grid's sorted columns; empty: the layout's sort field
    QString FiltroParcelas;   // the instalment filter in force; empty: none
    QString PastaLog;         // folder of the run's log; empty: the module's under the program's DATA
};

// How a run ended and what its closing message says.
struct TResultadoGeracaoRemessa
{
    bool Cancelada = false;   // stopped by the clerk: nothing kept
    QString Erro;             // the failure that ended the run: nothing kept
    int Processados = 0;
    int Gravados = 0;         // detail lines written
    int ComErro = 0;
    int NaoProcessados = 0;
    int NSA = 0;              // the sequence the file took
    QStringList Log;          // errors, then rows not computed
    QString ArquivoLog;       // where the log was written; empty: no log
    QString Resumo;           // the totals of the closing message
    // The closing message: the success line and the totals, or the
    // cancellation, or the failure.
    QString Mensagem;
    bool Concluida() const { return !Cancelada && Erro.isEmpty(); }
};

// One run of a layout: the header lines once, the detail lines for every
// carnê instalment of every register row of the data page, the trailer
// lines once, written to one file; the layout's NSA advances.
//
// The run is one unit of work on AliasPadrao holding the layout's lock
// from the engine's preparation to the storing of NSA: a second run of the
// same layout meanwhile, from any station, is refused at once. Each
// register row runs as an item of a TExecucaoLote: a step's error is
// logged by the row and the run goes on; a database error ends the run.
// The file is written whole inside the unit and takes its place when the
// unit commits (GravarArquivoComUnidade); a run stopped by the clerk or
// ended by a failure, a file that cannot be written included, leaves no
// file and keeps NSA.
class TGeracaoRemessa
{
public:
    // progresso may be null; its stop request (confirmed by the window's
    // question) cancels the run.
    TGeracaoRemessa(TMotorRemessa &motor, IControleProgresso *progresso);

    // parametros: the layout's parameter rows with the values typed. Throws
    // ERecusa when another station runs the layout, the engine's error for
    // a step that does not compile, and EArquivoNaoGravado when the file
    // cannot be written (nothing written or stored in every case).
    TResultadoGeracaoRemessa Gerar(int layout, const QList<TItemRemessa> &parametros,
                                   const TOpcoesGeracaoRemessa &opcoes);

    // The lock a run of the layout holds.
    static QString Trava(int layout);
    static inline const QString AvisoEmUso =
        QStringLiteral("Este lay-out está sendo gerado em outra estação. Aguarde o término para gerá-lo novamente.");

private:
    TMotorRemessa &FMotor;
    IControleProgresso *FProgresso;
};
