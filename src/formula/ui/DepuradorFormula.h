#pragma once

#include "ExecucaoFormula.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTimer;
class TConjuntoDados;
class TF_DebugEvaluate;
class TF_Processo;
class TGradeKolt;

// The step debugger of a formula run, the "Debug" page of the windows that
// run formulas over debts and agreements: per evaluation, the formula's
// lines on the left and the lines stepped with their values on the right.
// "&Animar" steps at the interval, "&Linha" one line, "&Registro" runs the
// rest of the evaluation, "C&ontinuar" the rest of the run without the
// debugger, "&Cancelar" stops the run; "Opções" evaluates an expression on
// the evaluation's variables ("Avaliar"), prints or exports the lines
// stepped.
class TDepuradorFormula : public QWidget
{
    Q_OBJECT

public:
    // What the debugger asks of the window running the formula.
    struct TLigacoes {
        QString Titulo;                       // of its messages
        std::function<bool()> Acompanhando;   // the clerk follows the run
        std::function<bool()> Parada;         // the run was stopped
        std::function<void()> Cancelar;       // stop the run
        std::function<void()> Continuar;      // the rest of the run without the debugger
        std::function<void()> Mostrar;        // show the page
        // A failing line ends the run, reporting the line with its error;
        // otherwise its error is shown and the clerk steps on.
        bool FalhaEncerra = false;
    };

    // The links of a window that runs the formula in the progress window
    // and is followed while acompanhamento is ticked: the run stops with
    // the progress window, "&Cancelar" stops it, "C&ontinuar" unticks
    // acompanhamento and brings the progress window up.
    static TLigacoes LigacoesDoProcesso(const QString &titulo, QCheckBox *acompanhamento,
                                        const QPointer<TF_Processo> &processo, std::function<void()> mostrar);

    TDepuradorFormula(TLigacoes ligacoes, QWidget *pai);
    ~TDepuradorFormula() override;

    // One evaluation of the formula, for the inputs already set, stepped by
    // the clerk: returns when its lines were all run or the run stopped,
    // with the failing line in erro.
    void Avaliar(TFormulaRec &formula, TErroExecucao &erro);
    // Ends the evaluation under way and the animation.
    void Encerrar();

    // One line.
    void Linha();
    void Imprimir();
    void Exportar();
    void MostrarAvaliador();

    // An evaluation is being stepped.
    bool Rodando() const { return FRodando; }
    // How the last evaluation ended: 0 open, 1 "&Registro", 2 every line
    // stepped.
    int Controle() const { return FControle; }
    bool Animando() const;
    TConjuntoDados &Linhas() const { return *FLinhas; }
    TConjuntoDados &Resultados() const { return *FResultados; }
    // "Avaliar"'s window while an evaluation is stepped.
    TF_DebugEvaluate *Avaliador() const;

    TGradeKolt *grdLinhas = nullptr;
    TGradeKolt *grdResultados = nullptr;
    QSpinBox *edIntervalo = nullptr;
    QPushButton *btAnimar = nullptr;
    QPushButton *btRegistro = nullptr;
    QPushButton *btLinha = nullptr;
    QPushButton *btContinuar = nullptr;
    QPushButton *btCancelarDebug = nullptr;
    QPushButton *btOpcoes = nullptr;

private:
    void Montar();
    void Abrir(TFormulaRec &formula);
    void Fechar();
    void Registro();
    void Continuar();
    void Cancelar();

    TLigacoes FLigacoes;
    std::unique_ptr<TConjuntoDados> FLinhas;
    std::unique_ptr<TConjuntoDados> FResultados;
    std::unique_ptr<TDepuracaoFormula> FDepuracao;
    QPointer<TF_DebugEvaluate> FAvaliador;
    TErroExecucao FErro;   // the line that ended the run
    QTimer *FAnimacao = nullptr;
    bool FRodando = false;
    int FControle = 0;
};
