#pragma once

#include "F_Padrao.h"

#include <memory>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TExploradorTabelas;
class TGradeKolt;

// "QELM Explorer": browses the rows and the structure of the tables granted
// to the user and runs free queries over them (rules in
// TExploradorTabelas). Opened from the common-tools menu.
class TF_Explorer : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Explorer(QWidget *pai = nullptr);
    ~TF_Explorer() override;

    TExploradorTabelas *Explorador() const { return FExplorador.get(); }

    // ---- Actions
    void CarregarTabela();
    void ExecutarClick();
    void AnteriorClick();
    void PosteriorClick();
    void ArquivoClick();
    void FonteClick();
    void VisualizarClick();
    void ExportarClick();
    void TodosRegistrosClick();
    // The next page of the table's rows, when the data grid reaches its end.
    void CarregarProximaPagina();

    // ---- Controls
    QListWidget *lstTabelas = nullptr;
    QTabWidget *pgcExplorer = nullptr;       // "&Dados", "Pesquisas S&QL", "Es&trutura"
    TConjuntoDados *cdsDados = nullptr;
    TGradeKolt *grdDados = nullptr;
    QPlainTextEdit *mmSQL = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnPosterior = nullptr;
    QPushButton *btnExecutar = nullptr;
    QPushButton *btnArquivo = nullptr;
    QPushButton *btnFonte = nullptr;
    TConjuntoDados *cdsResultado = nullptr;
    TGradeKolt *grdResultado = nullptr;
    TConjuntoDados *cdsEstrutura = nullptr;
    TGradeKolt *grdEstrutura = nullptr;
    QCheckBox *chkTodos = nullptr;
    QPushButton *btnExportar = nullptr;
    QPushButton *btnVisualizar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void FormShow() override;

private:
    QWidget *CriarPaginaSQL();
    void AtualizarHistorico();
    QString ArquivoIniUsuario() const;

    std::unique_ptr<TExploradorTabelas> FExplorador;
    QString FTabelaCarregada;
    bool FMaisLinhas = false;   // the data page has not read the whole table yet
};
