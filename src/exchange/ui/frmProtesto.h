#pragma once

#include "CicloCadastro.h"
#include "ConfiguracaoProtesto.h"
#include "ConjuntoDados.h"
#include "ExecucaoLote.h"
#include "F_Padrao.h"
#include "LotesProtesto.h"
#include "RetornoProtesto.h"
#include "ServicoProtesto.h"

#include <QHash>

#include <functional>
#include <memory>

class QAction;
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
    // The configuration being edited (the record cycle of its page).
    const TCicloCadastro &CicloConfiguracao() const { return FConfiguracao; }
    // The configured institution (below 1: none) and its text.
    void MostrarBanco(int banco);
    int BancoConfigurado() const { return FBanco; }
    void CancelarConfiguracao();
    // Asks where the lot's file goes (the name proposed, the filter of its
    // extension); empty when the clerk cancels. Tests set it; otherwise the
    // save dialog asks.
    std::function<QString(const QString &proposto, const QString &filtro)> EscolherDestino;
    // Shows a page of the tabbed part (0 lots, 1 composition, 2 file).
    bool MostrarPagina(int pagina);

    // The notaries' centre: the lot's XML file sent; its confirmation or
    // return file fetched (or chosen on disk) and read into its page, then
    // applied to the lot.
    void TransmitirArquivo();
    void ImportarArquivo(TTipoRetornoProtesto tipo);
    void AplicarArquivo(TTipoRetornoProtesto tipo);
    void Voltar();
    // The file an answer is read from on disk; empty when the clerk
    // cancels. Tests set it; otherwise the open dialog asks.
    std::function<QString(const QString &filtro)> EscolherOrigem;
    // The endpoint the window chose when it opened.
    const TEnderecoProtesto &EnderecoCentral() const { return FEnderecoCentral; }
    // The rows read into the confirmation (or return) page.
    const QList<TLinhaRetornoProtesto> &LinhasLidas(TTipoRetornoProtesto tipo) const
    {
        return tipo == TTipoRetornoProtesto::Confirmacao ? FLinhasConfirmacao : FLinhasRetorno;
    }
    TConjuntoDados &DadosRetorno(TTipoRetornoProtesto tipo)
    {
        return tipo == TTipoRetornoProtesto::Confirmacao ? cdsConfirmacao : cdsRetorno;
    }

protected:
    void closeEvent(QCloseEvent *evento) override;
    // The file's status line follows the caret on mouse and key events.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *CriarPaginaLotes();
    QWidget *CriarPaginaComposicao();
    QWidget *CriarPaginaArquivo();
    QWidget *CriarPaginaConfiguracao();
    void AtualizarLotes(int manter = 0);
    void AtualizarDividas();
    void MostrarBandasRetorno(bool mostrar);
    const TItemProtesto &EnderecoDaDivida(const TConjuntoDados &dados);
    void Botoes();
    void AtualizarTitulo();
    void PosicaoArquivo();
    void LigarCicloConfiguracao();
    void PreencherConfiguracao();
    TConfiguracaoProtesto ConfiguracaoDigitada() const;
    void FecharConfiguracao();
    QString EscolherArquivo(const QString &proposto);
    void GravarArquivo(const TLoteProtesto &lote, const QString &destino);
    QWidget *CriarPaginaRetorno(TTipoRetornoProtesto tipo);
    void DefinirCamposRetorno(TConjuntoDados &dados);
    void PreencherRetorno(TTipoRetornoProtesto tipo, const QList<TLinhaRetornoProtesto> &linhas);
    // The file's text and name, downloaded or chosen; false when the
    // import ends.
    bool ObterArquivo(TTipoRetornoProtesto tipo, const TLoteProtesto &lote, QString &texto, QString &nome);

    TConjuntoDados FLotes;
    TConjuntoDados FDividas;
    TLoteUnico FLoteUnico;
    TCicloCadastro FConfiguracao;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    // The composition's delivery addresses by debt, read while it opens.
    std::unique_ptr<TEnderecoEntregaProtesto> FEndereco;
    QHash<int, TItemProtesto> FEnderecos;
    int FPaginaAtual = 0;
    int FBanco = 0;
    TEnderecoProtesto FEnderecoCentral;
    TConjuntoDados cdsConfirmacao;
    TConjuntoDados cdsRetorno;
    QList<TLinhaRetornoProtesto> FLinhasConfirmacao;
    QList<TLinhaRetornoProtesto> FLinhasRetorno;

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
    QPlainTextEdit *memArquivo = nullptr;
    QLabel *lbPosicao = nullptr;
    QPushButton *btnExportar = nullptr;
    QPushButton *btnTransmitir = nullptr;
    QLabel *lbHomologacao = nullptr;
    QPushButton *btnImportar = nullptr;
    QAction *mniArquivoConfirmacao = nullptr;
    QAction *mniArquivoRetorno = nullptr;
    // The confirmation page and the return page.
    TGradeKolt *grdConfirmacao = nullptr;
    TGradeKolt *grdRetorno = nullptr;
    QProgressBar *pbConfirmacao = nullptr;
    QProgressBar *pbRetorno = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnRetorno = nullptr;
    // Configuration page.
    QLineEdit *edApresentante = nullptr;
    QSpinBox *edMunicipio = nullptr;
    QLineEdit *edBanco = nullptr;       // the chosen institution, as text
    QPushButton *btnBanco = nullptr;    // the financial institutions picker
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
