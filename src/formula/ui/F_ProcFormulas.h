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
class QTabWidget;
class QWidget;
class TConjuntoDados;
class TDicionario_Dados;
class TDepuradorFormula;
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
    // The debugger page (tsDebug).
    TDepuradorFormula *Depurador = nullptr;

    // ---- State
    QList<int> Lista_Ti;           // kind codes, parallel to cbTipo
    QString FiltroEstatico;        // the kind's fixed filter
    QString Filtro;                // the clerk's last composed filter
    QString AuditoriaForm;
    QStringList Log;
    int Passos = 0;
    QPointer<TF_Processo> Processo;

    // The data sets (for tests and the print).
    TConjuntoDados &Formulas() const { return *FFormulas; }
    TConjuntoDados *Dados() const { return FDados.get(); }
    TConjuntoDados *Grade() const;
    TDicionario_Dados &Dicionario() const { return *FDicionario; }

    // ---- Actions
    void SetarTabela();
    void Botoes();
    // "Filtra&r": the filter composer, then ExecutaFiltro.
    void btFiltrarClick();
    void ExecutaFiltro();
    void btProcessarClick();
    void btImprimirClick();
    void Recarregar();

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
    TDepuradorFormula *MontarDebug();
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

    std::unique_ptr<TConjuntoDados> FFormulas;
    std::unique_ptr<TConjuntoDados> FPontos;
    std::unique_ptr<TConjuntoDados> FOcorrencias;
    std::unique_ptr<TConjuntoDados> FDados;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    QString OldTable;
    QString Tipo_Arqu;
    int FTipoAberto = -1;
    QDateTime DTATUAL;
    bool FBibliotecaAberta = false;
    TLoteUnico FLoteUnico;
    int FPosicao = 0;   // the progress of the run
    int FMaximo = 0;
};
