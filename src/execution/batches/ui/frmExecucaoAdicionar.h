#pragma once

#include "AdicionarInscricoes.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTime>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QThread;
class TDicionario_Dados;

// "Adicionar Inscrições para Ajuizamento": the filter of the debts added to
// an open execution batch. "Ok" runs the insertion on a worker thread with
// a connection of its own, in one unit; meanwhile the dialog keeps painting
// with its buttons disabled and refuses to close. The choices are
// remembered in "EFAD.PRM" of the module's data folder.
class TfrmExecucaoAdicionar : public QDialog
{
    Q_OBJECT

public:
    TfrmExecucaoAdicionar(int lote, int tipoLote, const QString &chaveAcesso, int agrupamentoLote, const QString &modo,
                          QWidget *pai = nullptr);
    ~TfrmExecucaoAdicionar() override;

    // Shows the dialog; true when items were added.
    static bool Adicionar(int lote, int tipoLote, const QString &chaveAcesso, int agrupamentoLote, const QString &modo,
                          QWidget *pai = nullptr);

    // The settings file of the dialog.
    static QString ArquivoPreferencias();
    // The filter as the controls hold it.
    TFiltroAdicionarInscricoes Filtro() const;
    bool EmExecucao() const { return FTrabalhador != nullptr; }

    QSpinBox *edLimite = nullptr;
    QComboBox *cbModulo = nullptr;
    QSpinBox *edAnoInicial = nullptr;
    QSpinBox *edAnoFinal = nullptr;
    QCheckBox *ckQualquerAno = nullptr;
    QLineEdit *edMinimo = nullptr;
    QLineEdit *edMaximo = nullptr;
    QCheckBox *ckAgruparValor = nullptr;
    QTableWidget *grdTributos = nullptr;
    QCheckBox *ckTodosTributos = nullptr;
    QComboBox *cbCondicao = nullptr;
    QLineEdit *edInscricao = nullptr;
    QLabel *lbInscricao = nullptr;
    QCheckBox *ckSemLivro = nullptr;
    QCheckBox *ckSem00 = nullptr;
    QTabWidget *pgFiltros = nullptr;
    QPlainTextEdit *mmFiltro = nullptr;
    QPushButton *btFiltrar = nullptr;
    QComboBox *cbAcordo = nullptr;
    QCheckBox *ckPrescricao = nullptr;
    QComboBox *cbAgrupamento = nullptr;
    QLabel *lbLimiteGrupo = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancelar = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    void CarregarTributos();
    void AgrupamentoMudou();
    void Filtrar();
    void Ok();
    void Terminou(bool sucesso, bool vazio, const QString &erro);
    void LerPreferencias();
    void GravarPreferencias() const;

    int FLote;
    QString FChaveAcesso;
    QString FModo;
    int FDividasPorGrupo = 5;
    QThread *FTrabalhador = nullptr;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    QString FCondicaoComplementar;
    QElapsedTimer FRelogio;
    QTime FInicio;
};
