#pragma once

#include "AcordoExecucao.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TConjuntoDados;
class TGradeKolt;
class TMenuPrevisaoExecucao;

// The execution agreement: the selection page (processes and their
// debts), the expense page (fees, GARE, GRU, court costs) and the
// instalment page. The rules are TAcordoExecucao's; the window shows them
// and passes the clerk's acts on.
class TfrmAcordoExecucao : public QDialog
{
    Q_OBJECT

public:
    TfrmAcordoExecucao(QWidget *dono, std::unique_ptr<TAcordoExecucao> acordo);
    ~TfrmAcordoExecucao() override;

    // A new agreement or a simulation over the inscription's processes.
    // False when the window is refused (a pending transaction, a refused
    // date or a simulation that could not start) or closed without saving.
    static bool GerarAcordo(TAcordo acordo, const QString &inscricao, int devedor, const QString &modulo,
                            int procSelecionado, bool simulacao);
    // The redo of an agreement over its processes, inside the caller's
    // transaction.
    static bool GerarAcordo(TAcordo acordo, const QList<int> &concExecucoes, int devedor, int atuaRefaz, bool refazer);

    TAcordoExecucao &Acordo() { return *FAcordo; }
    int Pagina() const;

    // The clerk's buttons, for tests too.
    void Ok();
    void OkDespesas();
    void Voltar();
    void Salvar();
    void Cancelar();

    TGradeKolt *grdExecucao = nullptr;
    TGradeKolt *grdDividas = nullptr;
    TGradeKolt *grdPrevia = nullptr;
    TGradeKolt *grdVencimentos = nullptr;
    QRadioButton *rbInscricao = nullptr;
    QRadioButton *rbDevedor = nullptr;
    QRadioButton *rbApensamento = nullptr;
    QCheckBox *cbx_Formulas = nullptr;
    QComboBox *cbFormula = nullptr;
    QComboBox *lk_TipoCarne = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancelar1 = nullptr;
    QPushButton *btVoltarCustas = nullptr;
    QPushButton *btGravarCustas = nullptr;
    QPushButton *btCancelar2 = nullptr;
    QPushButton *btVoltar = nullptr;
    QPushButton *BT_GravarParcelas = nullptr;
    TMenuPrevisaoExecucao *MenuImpressao = nullptr;   // the print button and its menu
    QPushButton *btCancelar3 = nullptr;
    QLineEdit *edProcesso = nullptr;
    QLineEdit *edTermo = nullptr;
    QLineEdit *edNomeResponsavel = nullptr;
    QPushButton *edResponsavel = nullptr;
    QLineEdit *edDesconto = nullptr;
    QLineEdit *edTotal = nullptr;
    QLabel *lbTitulo = nullptr;
    // The fee panel's percentage of a differentiated first instalment.
    QDoubleSpinBox *edtDiferenciar1Parcela = nullptr;
    // An expense's forecast and schedule grids: 0 fees, 1 GARE, 2 GRU,
    // 3 court costs.
    TGradeKolt *GradePreviaDespesa(int i) const;
    TGradeKolt *GradeVencimentosDespesa(int i) const;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void done(int resultado) override;

private:
    struct TPainelDespesa {
        QGroupBox *Grupo = nullptr;
        QLabel *Valor = nullptr;
        QComboBox *Forma = nullptr;
        TGradeKolt *Previa = nullptr;
        TGradeKolt *Vencimentos = nullptr;
        QLabel *RotuloPercentual = nullptr;
        std::unique_ptr<TConjuntoDados> TabelaPrevia;
        std::unique_ptr<TConjuntoDados> TabelaVencimentos;
    };

    void MontarSelecao(QWidget *pagina);
    void MontarDespesas(QWidget *pagina);
    void MontarParcelas(QWidget *pagina);
    void Listar(TAgrupamentoExecucao agrupamento);
    void MostrarDespesa(int i);
    void MostrarAcordo();
    void VencimentoEditado(int linha);
    void VencimentoDespesaEditado(int i, int linha);
    void MostrarVencimentosDespesa(int i);
    void MostrarFormula();
    void ColorirProcessos();
    void EscolherResponsavel();
    QString ArquivoLayout() const;

    std::unique_ptr<TAcordoExecucao> FAcordo;
    QStackedWidget *FPaginas = nullptr;
    QList<TPainelDespesa *> FPaineis;
    std::unique_ptr<TConjuntoDados> FTabelaPrevia;
    QLabel *lbValorDebito = nullptr;
    QLabel *lbDespesas = nullptr;
    bool FAplicando = false;
    bool FFechando = false;
    bool FAlterado = false;
};
