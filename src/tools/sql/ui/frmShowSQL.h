#pragma once

#include "ConsoleSQL.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TConjuntoDados;
class TGradeKolt;

// "Exibir SQL Script": the SQL console. Shows the SQL and parameters of the
// data sets of the window it was opened from, and runs statements typed in
// its editor tabs on the main connection (rules in TConsoleSQL). Opened
// modally by the system-menu command "Exibir SQL Script" of a module
// window (administrators), through AbrirConsoleSQL.
class TfrmShowSQL : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmShowSQL(QWidget *pai = nullptr);
    ~TfrmShowSQL() override;

    // Keeps the opener's caption and appends " [" + it + "]" to the caption.
    void SetFormName(const QString &Value);
    // Lists a data set under its name ("Runtime DataSet n" when blank);
    // nothing when missing or when the name is listed already.
    void AddDataSet(TConjuntoDados *aDataSet, const QString &aName);

    TConsoleSQL &Console() { return FConsole; }

    // ---- Actions of the tool bar and the lists
    QPlainTextEdit *NovaSQL(const QString &texto = QString());
    QPlainTextEdit *EditorAtual() const;
    void Executar();
    void AlternarTransacao(bool ligar);
    void Commit();
    void Rollback();
    void MostrarDataSet(int linha);
    // Keywords of the script page in bold blue, quoted texts maroon,
    // comments green italic; the caret stays where it was.
    void RealcarScript();
    void CopiarParaEditor(int linha);
    void CarregarTabelas();
    void CarregarHistorico();

    // ---- Controls
    QGroupBox *grbDatasets = nullptr;
    QListWidget *lstDatasets = nullptr;
    TConjuntoDados *cdsParams = nullptr;
    TGradeKolt *grdParams = nullptr;
    QTabWidget *pgcPrincipal = nullptr;     // "Script", "DB Script"
    QTextEdit *rceSQL = nullptr;
    QTabWidget *pgcDBScript = nullptr;      // "SQL", "Histórico"
    QToolBar *PanelPadrao = nullptr;
    QAction *actExcel = nullptr;
    QAction *actHTML = nullptr;
    QAction *actTexto = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actCommit = nullptr;
    QAction *actRollback = nullptr;
    QAction *actTransacao = nullptr;
    QAction *actAbrir = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actExecutar = nullptr;
    QAction *actNovaSQL = nullptr;
    QTabWidget *pgcMainSQL = nullptr;
    QTabWidget *pgcTabelas = nullptr;       // "Tabelas", "Variáveis QELM2000"
    QLineEdit *edtTabela = nullptr;
    QToolButton *btnExpandir = nullptr;     // opens every table of the list
    QTreeWidget *trvTabelas = nullptr;
    QListWidget *lstVariaveis = nullptr;
    TConjuntoDados *cdsResultado = nullptr;
    TGradeKolt *SQLGrid = nullptr;
    TConjuntoDados *cdsHistorico = nullptr;
    TGradeKolt *grdHistorico = nullptr;
    QTextEdit *mmSQLHist = nullptr;
    QPlainTextEdit *mmParamHist = nullptr;

protected:
    void done(int resultado) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QWidget *CriarPaginaSQL();
    QWidget *CriarPaginaHistorico();
    void CriarBarra();
    void AtualizarBotoesTransacao();
    void Exportar(const QString &extensao);
    void ExpandirColunas(QTreeWidgetItem *tabela);
    void ColarVariavel(int linha);
    void RenomearSQL();
    void ExcluirSQL();
    void AbrirArquivo();
    void SalvarArquivo();
    void MostrarLinhaHistorico();

    TConsoleSQL FConsole;
    QString FFormName;
    QList<QPointer<TConjuntoDados>> FDados;   // by list entry
    int FNumeroEditor = 0;
};
