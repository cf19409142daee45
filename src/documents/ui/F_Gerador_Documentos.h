#pragma once

#include "CicloCadastro.h"
#include "frmCicloCadastro.h"

#include "MathParser.h"
#include "ModelosGerador.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class TConjuntoDados;
class TConstrutorDeFiltro;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;
class TPaginasPreparadas;
class TSelecaoSemDicionario;
class TValoresExibidos;
enum class TFormatoDocumento;

// The document generator ("Gerador de Documentos"): the running module's
// rich-text templates, each bound to one register table of the module and
// carrying its named parameters, merged with the records the clerk chose.
//   "&Edição"        the templates (the window's record cycle), their text
//                    edited in the template editor;
//   "Seleçã&o"       the table's records, through the data dictionary or,
//                    for a module without one, the generator's field list;
//                    printing and export;
//   "&Parâmetros"    the template's parameters (a cycle of their own);
//   "&Visualização"  the current record merged.
// A module without register tables (this program's) is told "Este módulo
// não pode criar documentos." and the window closes, having taken nothing.
class TF_Gerador_Documentos : public TfrmCicloCadastro
{
    Q_OBJECT
public:
    explicit TF_Gerador_Documentos(QWidget *pai = nullptr);
    ~TF_Gerador_Documentos() override;

    const QList<TTabelaDocumento> &Tabelas() const { return FTabelas; }
    TCicloCadastro &CicloParametro() { return FCicloParametro; }
    TMathParser &Avaliador() { return FAvaliador; }
    int CodigoAtual() const;
    bool SemDicionario() const { return xSemDicDados; }

    QTabWidget *pcPaginas = nullptr;
    QWidget *tsEdicao = nullptr;
    QWidget *tsSelecao = nullptr;
    QWidget *tsParametros = nullptr;
    QWidget *tsVisualizacao = nullptr;

    // "&Edição"
    TGradeKolt *grdDocumentos = nullptr;
    TConjuntoDados *quDocumentos = nullptr;
    QLineEdit *edDescricao = nullptr;
    QComboBox *cbTipo = nullptr;
    QComboBox *cbTabela = nullptr;
    QPlainTextEdit *edAplicacao = nullptr;
    QCheckBox *chkCompetencia = nullptr;
    QTextEdit *txtTexto = nullptr;
    QPushButton *BT_Novo = nullptr;
    QPushButton *BT_Editar = nullptr;
    QPushButton *BT_Excluir = nullptr;
    QPushButton *BT_Copiar = nullptr;
    QPushButton *BT_EditarDocumento = nullptr;
    QPushButton *BT_Fechar = nullptr;
    QPushButton *BT_Salvar = nullptr;
    QPushButton *BT_Cancelar = nullptr;

    // "Seleçã&o"
    TGradeKolt *grdSelecao = nullptr;
    QCheckBox *chkLerTodos = nullptr;
    QCheckBox *chkExpandirTudo = nullptr;
    QCheckBox *chkIndividual = nullptr;
    QPushButton *BT_Filtrar = nullptr;
    QPushButton *BT_Imprimir = nullptr;
    QPushButton *BT_Exportar = nullptr;
    QMenu *mnExportar = nullptr;

    // "&Parâmetros"
    TGradeKolt *grdParametros = nullptr;
    TConjuntoDados *cdsParametro = nullptr;
    QLineEdit *edNomePar = nullptr;
    QLineEdit *edDescricaoPar = nullptr;
    QLineEdit *edValorPar = nullptr;
    QPushButton *BT_Funcoes = nullptr;
    QPushButton *BT_NovoPar = nullptr;
    QPushButton *BT_EditarPar = nullptr;
    QPushButton *BT_ExcluirPar = nullptr;
    QPushButton *BT_FecharPar = nullptr;
    QPushButton *BT_SalvarPar = nullptr;
    QPushButton *BT_CancelarPar = nullptr;

    // "&Visualização"
    QTextEdit *txtVisualizacao = nullptr;

    // The record data sets: the print data set, and the no-dictionary
    // selection.
    TConjuntoDados *TB_Impressao = nullptr;
    TConjuntoDados *qrySemDic = nullptr;

    // ---- Actions (the buttons run them inside the error boundary)
    void CopiarClick();
    void EditarDocumentoClick();
    void FiltrarClick();
    void ImprimirClick();
    void ExportarClick(TFormatoDocumento formato);
    void ExcluirParametroClick();
    void FuncoesClick();

    // Where the clerk's choices come from (a test sets them): the edited
    // text of a template (true when saved), the export's folder and name
    // (1 confirmed; contador the suffix rule), the printing of the pages
    // (false: cancelled), a function picked for a parameter's value.
    std::function<bool(QString &rtf, const QString &nome, const QStringList &campos, const QStringList &parametros)>
        EditarTexto;
    std::function<int(QString &caminho, bool &contador, const QString &nome)> EscolherDestino;
    std::function<bool(const TPaginasPreparadas &paginas)> ImprimirPaginas;
    std::function<QString(const QStringList &linhas)> EscolherFuncao;

protected:
    void FormShow() override;
    void FormClose(TCloseAction &acao) override;
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void ExcluirRegistro() override;
    bool ConfirmarExclusao() override;
    void EstadoMudou() override;
    bool AlteracoesPendentes() const override;
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;

private:
    QWidget *MontarEdicao();
    QWidget *MontarSelecao();
    QWidget *MontarParametros();
    void LigarParametros();
    bool Preparar();
    void PrepararAvaliador();
    void AbrirModelos(int codigo = 0);
    void ModeloMudou();
    void MostrarModelo();
    void LoadParameter();
    void SaveParameter();
    void BotoesParametros();
    const TTabelaDocumento *TabelaDoModelo() const;
    QString TabelaAtual() const;
    void TabelaEscolhida();
    void PaginaMudou(int nova);
    void EntrarSelecao();
    void AjustesSemDicDados();
    void MontaFiltro();
    void ImpressaoRefresh();
    void RegistrarTabela(TConjuntoDados &dados);
    TConjuntoDados &DadosDaMesclagem();
    bool PosicionarImpressao();
    QString PrepararTexto();
    void MostrarAvisos(const QStringList &avisos);
    void CarregaRelatorio();
    void BotoesSelecao();
    QStringList LinhasCampos() const;

    QList<TTabelaDocumento> FTabelas;
    std::unique_ptr<TModelosGerador> FModelos;
    TMathParser FAvaliador;
    QStringList ListaDeFun;
    TCicloCadastro FCicloParametro;
    std::unique_ptr<TValoresExibidos> FValores;
    std::unique_ptr<TDicionario_Dados> Dicionario_Dados1;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    std::unique_ptr<TSelecaoSemDicionario> FSemDic;
    std::unique_ptr<TConstrutorDeFiltro> Filtro;
    QString FCampoChave;
    int FCodigoGravado = 0;
    int xCod_Documento = -1;
    bool xScroll = false;
    bool xSemDicDados = false;
    bool FBibliotecaAberta = false;
    bool FVetorCriado = false;
    bool FVoltando = false;
    bool FMostrando = false;
    int FPagina = 0;
    int FModeloParametros = -1;
    QString FParNome;
    QString FParDescricao;
    QString FParValor;
};
