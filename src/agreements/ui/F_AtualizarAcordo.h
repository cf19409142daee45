#pragma once

#include "ControleProgresso.h"
#include "ExecucaoFormula.h"
#include "ExecucaoLote.h"
#include "F_Padrao.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QWidget;
class TConjuntoDados;
class TDicionario_Dados;
class TDepuradorFormula;
class TF_Processo;
class TFrame_Layout;
class TGradeDicionario;
class TGradeKolt;

// The update of agreements by the module's agreement update formula: the
// debts in agreement listed, the formula run over the instalments of their
// inscriptions' agreements, in the progress window, or instalment by
// instalment on the "Debug" page when the clerk follows the run
// ("Acompanhamento"). The window lends the run its progress and stop
// (IControleProgresso) and the evaluation of each instalment.
class TF_AtualizarAcordo : public TF_Padrao, public IControleProgresso
{
    Q_OBJECT

public:
    explicit TF_AtualizarAcordo(QWidget *pai = nullptr);
    ~TF_AtualizarAcordo() override;

    QComboBox *cbFormula = nullptr;
    QCheckBox *ckIndividual = nullptr;
    QCheckBox *ckAcompanhamento = nullptr;
    QTabWidget *pcPaginas = nullptr;
    QWidget *tsCadastro = nullptr;
    QWidget *tsOcorrencias = nullptr;
    QWidget *tsModelos = nullptr;
    QWidget *tsDebug = nullptr;
    TGradeKolt *grdDados = nullptr;
    TGradeKolt *grdOcorrencias = nullptr;
    TFrame_Layout *Frame_Layout1 = nullptr;
    QPushButton *btAnterior = nullptr;
    QPushButton *btProximo = nullptr;
    QPushButton *btRecarregar = nullptr;
    QPushButton *btFiltrar = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btProcessar = nullptr;
    QPushButton *btFechar = nullptr;
    // The "Debug" page (tsDebug): the formula run screen's debugger.
    TDepuradorFormula *Depurador = nullptr;
    QPointer<TF_Processo> Processo;

    int Formula() const { return FFormula; }
    TConjuntoDados *Dividas() const;
    bool Processando() const { return FLoteUnico.EmExecucao(); }

    void btFiltrarClick();
    void btImprimirClick();
    void btProcessarClick();

    // ---- IControleProgresso: the progress window of the run
    void InitProgress(int maximo, const QString &texto, bool mostrarTempos) override;
    void UpdateProgress(const QString &textoComplementar = QString()) override;
    void EndProgress() override {}
    bool ParadaSolicitada() const override;

private:
    void MontarJanela();
    TDepuradorFormula *MontarDebug();
    void AbrirOcorrencias();
    void PaginaMudou();
    void MostrarPagina(QWidget *pagina);
    void Processar();
    int Executar(TFormulaRec &formula, const QStringList &inscricoes);
    // One evaluation of the formula for the instalment whose inputs are set.
    void Avaliar(TFormulaRec &formula, TErroExecucao &erro);

    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    std::unique_ptr<TConjuntoDados> FOcorrencias;
    TLoteUnico FLoteUnico;
    int FFormula = 0;
    QString FNomeFormula;
    int FPosicao = 0;
    int FMaximo = 0;
};
