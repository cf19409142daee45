#pragma once

#include "AbrirAcordoNovo.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TGradeKolt;
class TMenuPrevisaoDivida;
class TProcessarDados;

// The new-agreement wizard: the debt page, where the debts of the
// agreement are chosen and checked, and the instalment page, where the
// clerk picks a number of instalments from the preview, edits the schedule,
// fills the process, term and responsible person and saves. The rules are
// TProcessarDados's; the window shows them and passes the clerk's acts on.
class TF_Processar_Dados : public QDialog
{
    Q_OBJECT

public:
    // Throws EAbortado when a simulation's date is refused (no window).
    TF_Processar_Dados(QWidget *dono, int divida, bool refazer, int atuaRefaz, bool simulacao);
    ~TF_Processar_Dados() override;

    // The registered way the debt register opens it.
    static bool Executar(QWidget *dono, int divida, TModoAcordoNovo modo, int atuaRefaz, QStringList *dividas);

    TProcessarDados &Assistente() { return *FAssistente; }
    QStringList ListadeDividas() const;

    // The pages, for the clerk's buttons and for tests.
    bool PaginaParcelas() const;
    void ProximoPasso();
    void Voltar();
    void Salvar();
    void Cancelar();
    void Fechar();
    // The print button of either page.
    void btnImprimirClick();

    TGradeKolt *grdDividas = nullptr;
    TGradeKolt *dxDBGrid3 = nullptr;   // the preview
    TGradeKolt *dxDBGrid2 = nullptr;   // the schedule
    QPushButton *btnProximo = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnImprimirDividas = nullptr;
    QPushButton *btnImprimir = nullptr;
    QCheckBox *chkImpressao = nullptr;
    TMenuPrevisaoDivida *MenuImpressao = nullptr;
    QLineEdit *DBE_Processo = nullptr;
    QLineEdit *DBE_NumTermo = nullptr;
    QLineEdit *Ed_Desconto = nullptr;
    QLineEdit *Edt_Responsavel = nullptr;
    QPushButton *RxDBComboEdit1 = nullptr;
    QCheckBox *cbx_Formulas = nullptr;
    QComboBox *lk_Formula = nullptr;
    QComboBox *lk_TipoCarne = nullptr;
    QRadioButton *RadioButton1 = nullptr;   // by inscription
    QRadioButton *RadioButton2 = nullptr;   // by debtor

protected:
    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void MontarPaginaDividas(QWidget *pagina);
    void MontarPaginaParcelas(QWidget *pagina);
    void MostrarDividas();
    void MostrarParcelas();
    void AtualizarBandaDividas();
    void MostrarAvisoAtualizacao();
    void EscolherPrevia();
    void VencimentoEditado(int linha);
    void SairDoDesconto();
    void EscolherResponsavel();
    QString ArquivoLayout() const;

    std::unique_ptr<TProcessarDados> FAssistente;
    QStackedWidget *FPaginas = nullptr;
    QLabel *sttDividas = nullptr;
    QLabel *sttParcelas = nullptr;
    QLabel *lblSimula = nullptr;
    QLabel *lblComoEscolher = nullptr;
    QDateEdit *datHoje = nullptr;
    QGroupBox *Panel2 = nullptr;
    QWidget *pVencimentoComplementar = nullptr;
    QDateEdit *dtVencimentoComplementar = nullptr;
    bool FAplicando = false;
    bool FFechando = false;
};

// Registers the wizard as the debt register's way to open it.
void RegistrarAcordoNovo();
