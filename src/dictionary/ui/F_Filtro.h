#pragma once

#include "FiltrosSalvos.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTreeView;
class TConstrutorDeFiltro;
class TFiltroAtual;
struct TValorFiltro;

// "Filtragem de Dados": the filter composer's dialog. The clerk picks a
// declared field, an operator and a value and adds the condition; groups
// in parentheses; edits or removes rows in the tree; and applies. The
// second page holds the clerk's saved filters of this window. Nothing is
// written back to the composer unless the filter is applied.
class TF_Filtro : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Filtro(TConstrutorDeFiltro &construtor, QWidget *pai = nullptr);
    ~TF_Filtro() override;

    // Shows the dialog for a composer: the composer's dialog the program
    // registers (IDialogoFiltro).
    static void Compor(TConstrutorDeFiltro &construtor);

    TFiltroAtual &Filtro() { return *FFiltro; }
    // True while a filter kept only as text (from before rows existed) is shown.
    bool VisaoTexto() const { return FVisaoTexto; }

    void btAdicionarClick();
    void btAbreClick();
    void btFechaClick();
    void btAplicarClick();
    void btLimparClick();
    void btCancelarClick();
    void btSalvarClick();
    void btLocalizarClick();
    void btVoltarClick();
    void btCriarCopiaClick();
    void btImportarClick();
    void CarregarFiltro(int linha);
    void ExportarFiltro(int linha, const QString &arquivoEscolhido);
    void ExcluirFiltro(int linha);

    // Condition page
    QStackedWidget *pcPaginas = nullptr;
    QComboBox *cbCampos = nullptr;
    QComboBox *cbCondicao = nullptr;
    QGroupBox *gbValor = nullptr;
    QLineEdit *edTexto = nullptr;
    QDoubleSpinBox *edNumero = nullptr;
    QDateEdit *edData = nullptr;
    QGroupBox *rgOpcao = nullptr;
    QRadioButton *rbSim = nullptr;
    QRadioButton *rbNao = nullptr;
    QComboBox *cbTabela = nullptr;
    QComboBox *cbLookUp = nullptr;
    QWidget *pnlLista = nullptr;
    QLineEdit *edItem = nullptr;
    QListWidget *lstItens = nullptr;
    QPushButton *btRemoverItem = nullptr;
    QPushButton *btColarItens = nullptr;
    QRadioButton *rbE = nullptr;
    QRadioButton *rbOU = nullptr;
    QPushButton *btAdicionar = nullptr;
    QPushButton *btAbre = nullptr;
    QPushButton *btFecha = nullptr;
    QTreeView *tvFiltro = nullptr;
    QPlainTextEdit *mmApresentacao = nullptr;
    QPlainTextEdit *mmSQL = nullptr;
    QPlainTextEdit *mmSQLLinha = nullptr;
    QGroupBox *gbLimite = nullptr;
    QSpinBox *spLimite = nullptr;
    QPushButton *btLocalizar = nullptr;
    QPushButton *btSalvar = nullptr;
    QPushButton *btAplicar = nullptr;
    QPushButton *btLimpar = nullptr;
    QPushButton *btCancelar = nullptr;
    // Saved-filter page
    QTableWidget *grdFiltros = nullptr;
    QTreeView *tvGravado = nullptr;
    QPlainTextEdit *mmGravado = nullptr;
    QPushButton *btCriarCopia = nullptr;
    QPushButton *btImportar = nullptr;
    QPushButton *btVoltar = nullptr;

private:
    void MontarPaginaCondicoes(QWidget *pagina);
    void MontarPaginaSalvos(QWidget *pagina);
    void CampoEscolhido();
    void CondicaoEscolhida();
    TValorFiltro ValorDigitado() const;
    void AdicionarItem();
    void ColarItens();
    void DefinirVisao(bool texto);
    void Atualizar();
    void LinhaSelecionada();
    void MostrarGravado();
    void LerFiltros();
    QString SQLAtual() const;
    QString ApresentacaoAtual() const;
    bool Conferir();
    int CampoAtual() const;

    TConstrutorDeFiltro &FConstrutor;
    TFiltroAtual *FFiltro = nullptr;
    TFiltroAtual *FGravado = nullptr;   // rows of the selected saved filter
    QList<TFiltroSalvo> FSalvos;
    QString nomeFormUtil;
    bool FVisaoTexto = false;
    QString FLinhaSQLTexto;             // the SQL of a filter kept only as text
    QString FPastaImportacao;
};
