#pragma once

#include "Calculo.h"
#include "ControleProgresso.h"
#include "ExecucaoFormula.h"
#include "ExecucaoLote.h"
#include "F_Padrao.h"
#include "ProcessamentoDivida.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QWidget;
class TConjuntoDados;
class TDicionario_Dados;
class TF_DebugEvaluate;
class TF_Processo;
class TGradeDicionario;
class TGradeKolt;

// "Processar Fórmulas": runs a stored formula of the module over the debts
// the clerk filtered in the dictionary grid, over the current one only
// ("Individual"), or line by line in the step debugger ("Acompanhamento").
// The work per debt is TProcessamentoDivida's; this window lends it the
// progress window and its cancel (IControleProgresso) and the evaluation.
// One run at a time: "Processar" is refused while a run is under way (the
// window stays live while the clerk follows a run in the debugger).
class TF_ProcFormulas : public TF_Padrao, public IControleProgresso
{
    Q_OBJECT

public:
    explicit TF_ProcFormulas(QWidget *pai = nullptr);
    ~TF_ProcFormulas() override;

    // ---- Controls
    QComboBox *cbTipo = nullptr;
    QComboBox *cbFormula = nullptr;
    QLabel *lbPonto = nullptr;
    QComboBox *cbPonto = nullptr;
    QCheckBox *ckIndividual = nullptr;
    QCheckBox *ckAcompanhamento = nullptr;
    QPushButton *btAnterior = nullptr;
    QPushButton *btProximo = nullptr;
    QPushButton *btFiltrar = nullptr;
    QPushButton *btProcessar = nullptr;
    QPushButton *btRecarregar = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btFechar = nullptr;
    QTabWidget *pcPaginas = nullptr;
    QWidget *tsCadastro = nullptr;
    QWidget *tsErros = nullptr;
    QWidget *tsOcorrencias = nullptr;
    QWidget *tsDebug = nullptr;
    TGradeKolt *grdDados = nullptr;
    QPlainTextEdit *mmErros = nullptr;
    TGradeKolt *grdOcorrencias = nullptr;
    // The debugger page.
    TGradeKolt *grdLinhas = nullptr;
    TGradeKolt *grdResultados = nullptr;
    QSpinBox *edIntervalo = nullptr;
    QPushButton *btAnimar = nullptr;
    QPushButton *btRegistro = nullptr;
    QPushButton *btLinha = nullptr;
    QPushButton *btContinuar = nullptr;
    QPushButton *btCancelarDebug = nullptr;
    QPushButton *btOpcoes = nullptr;

    // ---- State
    QList<int> Lista_Ti;           // kind codes, parallel to cbTipo
    QString FiltroEstatico;        // the kind's fixed filter
    QString Filtro;                // the clerk's last composed filter
    QString AuditoriaForm;
    QStringList Log;
    int Passos = 0;
    int Controle = 0;              // how the debugger of an evaluation ended: 0 open, 1 "Registro", 2 all lines
    bool DebugRunning = false;
    QPointer<TF_Processo> Processo;
    QPointer<TF_DebugEvaluate> Avaliador;

    // The data sets (for tests and the print).
    TConjuntoDados &Formulas() const { return *FFormulas; }
    TConjuntoDados *Dados() const { return FDados.get(); }
    TConjuntoDados *Grade() const;
    TDicionario_Dados &Dicionario() const { return *FDicionario; }
    TConjuntoDados &LinhasDebug() const { return *FLinhasDebug; }
    TConjuntoDados &ResultadosDebug() const { return *FResultadosDebug; }

    // ---- Actions
    void SetarTabela();
    void Botoes();
    // "Filtra&r": the filter composer, then ExecutaFiltro.
    void btFiltrarClick();
    void ExecutaFiltro();
    void btProcessarClick();
    void btImprimirClick();
    void Recarregar();

    // ---- The debugger
    void Linha();             // one display step
    void btLinhaClick();
    void btAnimarClick();
    void btRegistroClick();
    void btContinuarClick();
    void btCancelarDebugClick();
    void AvaliarClick();
    void ImprimirDebug();
    void ExportarDebug();
    bool Animando() const;

    // A run is under way.
    bool Processando() const { return FLoteUnico.EmExecucao(); }

    // ---- IControleProgresso: the progress window of the run
    void InitProgress(int maximo, const QString &texto, bool mostrarTempos) override;
    void UpdateProgress(const QString &textoComplementar = QString()) override;
    void EndProgress() override {}
    bool ParadaSolicitada() const override;
    // One evaluation: the interpreter, or the debugger when following.
    void Avaliar(TFormulaRec &formula, TErroExecucao &erro);

protected:
    void FormShow() override;
    void FormClose(TCloseAction &acao) override;

private:
    void MontarJanela();
    QWidget *MontarDebug();
    void PreencherTipos();
    void AbrirFormulas(int tipo);
    int TipoAtual() const;
    int FormulaAtual() const;
    QString NomeFormulaAtual() const;
    void MostrarPagina(QWidget *pagina);
    void Mensagem(const QString &texto, int icone);

    // Steps of a run.
    void Processar();
    bool PrepararAlvo(bool individual);
    void Executar(TFormulaRec &formula, bool individual);
    void Terminar(qint64 milissegundos);

    // The debugger of one evaluation.
    void CreateDebug(TFormulaRec &formula);
    void CloseDebug();
    void ExecutarRestante();

    std::unique_ptr<TConjuntoDados> FFormulas;
    std::unique_ptr<TConjuntoDados> FPontos;
    std::unique_ptr<TConjuntoDados> FOcorrencias;
    std::unique_ptr<TConjuntoDados> FDados;
    std::unique_ptr<TConjuntoDados> FLinhasDebug;
    std::unique_ptr<TConjuntoDados> FResultadosDebug;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    std::unique_ptr<TDepuracaoFormula> FDepuracao;
    TFormulaRec *FFormulaDepurada = nullptr;
    QTimer *FAnimacao = nullptr;
    QString OldTable;
    QString Tipo_Arqu;
    int FTipoAberto = -1;
    QDateTime DTATUAL;
    bool FBibliotecaAberta = false;
    TLoteUnico FLoteUnico;
    int FPosicao = 0;   // the progress of the run
    int FMaximo = 0;
};
