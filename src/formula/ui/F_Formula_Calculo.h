#pragma once

#include "BuscaFormula.h"
#include "FormulasCalculo.h"
#include "LinhasFormula.h"
#include "VerificadorFormula.h"
#include "frmCicloCadastro.h"

#include <QHash>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TGradeKolt;
class TPaginaHistoricoFormula;

// "Construtor de Fórmulas de Cálculo": the module's calculation formulas,
// their headers, tributes and lines. Lines are changed in memory, each
// one checked as it is posted, and written only by "Sal&var".
class TF_Formula_Calculo : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Formula_Calculo(QWidget *pai = nullptr);
    ~TF_Formula_Calculo() override;

    QString ChaveDeAcesso;

    // ---- Formula list and header
    void AbrirLista(int codigo = 0);
    const TCabecalhoFormula *FormulaAtual() const;
    // Makes another formula current; false when the clerk kept the one
    // whose lines are being changed.
    bool SelecionarFormula(int linha);
    void btNovoClick();
    void btEditarClick();
    void btSalvarClick();
    void btCancelarClick();
    void btExcluirClick();
    void btCopiarClick();
    void btImprimirClick();
    void cbTipoChanged();
    // "E&xportar" and "Importa&r": the file dialogs, then the work on the
    // chosen file (ExportarFormula, ImportarFormula).
    void btExportarClick();
    void btImportarClick();
    void ExportarFormula(const QString &arquivo);
    void ImportarFormula(const QString &arquivo);

    // ---- Versions
    // "&Comparar Versões" of the history page: offers to save changed
    // lines first, then opens the comparison of the current formula.
    void CompararVersoes();

    // ---- Lines
    void btNovaLinhaClick();
    void btEditarLinhaClick();
    // Posts the line being typed (checks, then numbering); false when a
    // check refused it (the message was shown).
    bool GravarLinha();
    void CancelarLinha();
    void btExcluirLinhaClick();
    void btCopiarLinhaClick();
    void btSubirClick();
    void btDescerClick();
    void btSalvarLinhasClick();
    void btCancelarLinhasClick();
    void btAtualizarRegrasClick();
    int LinhaAtual() const;
    void IrParaLinha(int indice);

    // ---- Aids
    void PrepararTreeView();
    // After a line is posted or deleted, and when the tree's page shows
    // again: the temporaries and labels follow the saved lines, the rest of
    // the tree stays as it is.
    void AtualizarVarTree();
    void IrPara(const QString &texto);
    // Finds the next hit of the text and shows it in the grid.
    bool Localizar(const QString &texto, const TBuscaFormula::TOpcoes &opcoes);
    void SubstituirTudo(const QString &texto, const QString &novo);
    const TAcheFormula &AcheAtual() const { return FBusca.Atual(); }
    // The grid's font per user (Info.CaminhoDATA + Info.Usuario + ".INI").
    void SaveFonts(const QFont &fonte);
    void LoadFonts();

    TLinhasFormula &Linhas() { return FLinhas; }
    TVerificadorFormula &Verificador() { return FVerificador; }

    QPushButton *btNovo, *btEditar, *btExcluir, *btSalvar, *btCancelar, *btAnterior, *btProximo, *btImprimir,
        *btFechar, *btCopiar, *btExportar, *btImportar;
    QTabWidget *pgEsquerda;
    QTableWidget *lstFormulas;
    QLineEdit *edtNome;
    QComboBox *cbTipo, *cbTabela, *cbTipoCarne;
    QCheckBox *chkValidade, *chkInativas;
    QDateEdit *edtValidade;
    QTreeWidget *trElementos;
    QPlainTextEdit *mmElemento;
    QListWidget *lstDisponiveis, *lstDaFormula;
    QPushButton *btVincular, *btDesvincular;
    TGradeKolt *grdLinhas;
    QLineEdit *edtPasso, *edtResultado;
    QPlainTextEdit *mmExpressao;
    QPushButton *btNovaLinha, *btEditarLinha, *btExcluirLinha, *btCopiarLinha, *btSubir, *btDescer, *btGravarLinha,
        *btDesfazerLinha, *btSalvarLinhas, *btCancelarLinhas, *btAtualizarRegras, *btExportarLinhas;
    QPushButton *btPropriedades;
    QTabWidget *pgLinhas;
    TPaginaHistoricoFormula *pgHistorico;

protected:
    void FormShow() override;
    // Changed lines are offered to be saved here, in the window's words.
    void FormClose(TCloseAction &acao) override;
    // The formula's header (a new formula or an edited one) is the window's
    // record cycle: a header being typed is saved or dropped before the
    // window closes.
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void EstadoMudou() override;
    // A header or a line being typed.
    bool AlteracoesPendentes() const override;
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;

private:

    void CriarControles();
    void MontarFormula();
    void PrepararRegras();
    void CarregarTributos();
    void PreencherTabelas(int tipo);
    void HabilitarCarne(int tipo);
    void MostrarCabecalho();
    void LigarCiclo();
    void LigarCicloLinha();
    void GravarLinhaDigitada();
    void grdLinhasMenu(const QPoint &ponto);
    void DialogoBusca(bool substituir);
    void MarcarAche();
    QStringList ResultadosGravados() const;
    void trElementosAtual(QTreeWidgetItem *item);

    TLinhasFormula FLinhas;
    TVerificadorFormula FVerificador;
    TBuscaFormula FBusca;
    QList<TCabecalhoFormula> FFormulas;
    int FAtual = -1;
    int FCodigoGravado = 0;   // the header the list goes to after a save
    // The line being typed (Gravar Linha, Desfazer Linha), on a cycle of
    // its own beside the header's.
    TCicloCadastro FCicloLinha;
    int FLinhaEditada = -1;
    int FLinhaGravada = -1;
    int FPassoInsercao = 0;
    bool FCatalogo = false;
    bool FBiblioteca = false;
    int RegPosicao = -1;
    QHash<QString, QString> TE_Parametros;
};
