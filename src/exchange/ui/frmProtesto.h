#pragma once

#include "ConjuntoDados.h"
#include "ExecucaoLote.h"
#include "F_Padrao.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class TDicionario_Dados;
class TGradeKolt;

// "Manutenção de Protestos": the protest lots, the debts of a lot, the
// generated file and the protest configuration. The rules live in
// LotesProtesto.h and ConfiguracaoProtesto.h; this window asks, shows and
// refreshes.
class TfrmProtesto : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmProtesto(QWidget *pai = nullptr);
    ~TfrmProtesto() override;

    // The lot under the lot grid's cursor; 0 when none.
    int LoteAtual() const;

    // The actions of the buttons, run inside the window's error boundary.
    void NovoLote();
    void AdicionarDividas();
    void RemoverDividas();
    void ExcluirLote();
    void GerarArquivo();
    void ExportarArquivo(const QString &arquivo = QString());
    void Configurar();
    void SalvarConfiguracao();
    void CancelarConfiguracao();
    // Shows a page of the tabbed part (0 lots, 1 composition, 2 file).
    bool MostrarPagina(int pagina);

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    QWidget *CriarPaginaLotes();
    QWidget *CriarPaginaComposicao();
    QWidget *CriarPaginaArquivo();
    QWidget *CriarPaginaConfiguracao();
    void AtualizarLotes(int manter = 0);
    void AtualizarDividas();
    void Botoes();
    void AtualizarTitulo();
    void PosicaoArquivo();

    TConjuntoDados FLotes;
    TConjuntoDados FDividas;
    TLoteUnico FLoteUnico;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    int FPaginaAtual = 0;

public:
    QStackedWidget *stkPaginas = nullptr;
    QTabWidget *pgcProtesto = nullptr;
    TGradeKolt *grdLotes = nullptr;
    TGradeKolt *grdDividas = nullptr;
    QPushButton *btnNovoLote = nullptr;
    QPushButton *btnConfigurar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnGerarLotes = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnGerarComposicao = nullptr;
    QDateEdit *edVencimentoGuia = nullptr;
    QLabel *lbVencimentoGuia = nullptr;
    QProgressBar *pbGeracao = nullptr;
    QLabel *lbTotais = nullptr;
    QPlainTextEdit *memArquivo = nullptr;
    QLabel *lbPosicao = nullptr;
    QPushButton *btnExportar = nullptr;
    QPushButton *btnTransmitir = nullptr;
    // Configuration page.
    QLineEdit *edApresentante = nullptr;
    QSpinBox *edMunicipio = nullptr;
    QSpinBox *edBanco = nullptr;
    QLineEdit *edConta = nullptr;
    QCheckBox *ckExecucao = nullptr;
    QLineEdit *edPortador = nullptr;
    QComboBox *cbAceite = nullptr;
    QComboBox *cbLayoutCDA = nullptr;
    QComboBox *cbLayoutGuia = nullptr;
    QCheckBox *ckGerarArquivos = nullptr;
    QComboBox *cbFormato = nullptr;
    QLineEdit *edUsuario = nullptr;
    QLineEdit *edSenha = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
};
