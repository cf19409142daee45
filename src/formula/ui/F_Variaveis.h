#pragma once

#include "Variaveis.h"
#include "frmCicloCadastro.h"

#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class TConjuntoDados;
class TConstrutorDeFiltro;
class TGradeKolt;

// "Variáveis do Sistema": the module's formula variables, listed by type,
// created, edited (only the value of a variable some formula uses),
// deleted, filtered, printed and updated in batch, each edit leaving its
// change memory.
class TF_Variaveis : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Variaveis(QWidget *pai = nullptr);
    ~TF_Variaveis() override;

    // Stores a new variable (antiga null) or the changes of one, with the
    // memory of the changed fields and the audit line, in one transaction.
    // Gives the variable's ID_VARIAVEL.
    static int GravarVariavel(const TVariavel &nova, const TVariavel *antiga, const QString &auditoria,
                              const QString &chave);

    void btNovoClick();
    void EditarSelecionado();
    void AtualizarEmLote();
    bool btSalvarClick();
    void btCancelarClick();
    void btExcluirClick();
    void btFiltrarClick();
    void btImprimirClick();
    void btMemoriaClick();
    void btAtualizarClick();
    bool Editando() const { return Ciclo().EmEdicao(); }
    // False when the list could not be opened: the window has said why and
    // closes itself.
    bool Aberta() const { return FAberta; }

    QString PESQ_Chave;
    QString GERE_Chave;
    bool GERE_Acesso = false;

    std::unique_ptr<TConjuntoDados> TB_Variaveis;
    QTabWidget *pcPaginas = nullptr;
    QWidget *tsPrincipal = nullptr;
    QWidget *tsDetalhes = nullptr;
    TGradeKolt *grdVariaveis = nullptr;
    QComboBox *cbTipoVariavel = nullptr;   // "Constante", "Estática"
    QLabel *lblPrefixo = nullptr;
    QLineEdit *edVariavel = nullptr;
    QLineEdit *edDescricao = nullptr;
    QComboBox *cbTipo = nullptr;
    QStackedWidget *pnlValor = nullptr;
    QSpinBox *edInteiro = nullptr;
    QDoubleSpinBox *edDecimal = nullptr;
    QDoubleSpinBox *edMonetario = nullptr;
    QDateEdit *edData = nullptr;
    QLineEdit *edCaracter = nullptr;
    QSpinBox *edTamanho = nullptr;
    QComboBox *cbLogica = nullptr;
    QPushButton *btAnterior = nullptr;
    QPushButton *btProximo = nullptr;
    QPushButton *btNovo = nullptr;
    QPushButton *btEditar = nullptr;
    QPushButton *btExcluir = nullptr;
    QPushButton *btSalvar = nullptr;
    QPushButton *btCancelar = nullptr;
    QPushButton *btFiltrar = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btMemoria = nullptr;
    QPushButton *btFechar = nullptr;
    QPushButton *btAtualizar = nullptr;   // reopens the list
    QPushButton *btLerTodos = nullptr;    // reads the whole list again
    QAction *acSelecionado = nullptr;
    QAction *acLote = nullptr;

protected:
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    bool ConfirmarExclusao() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    void MontarJanela();
    void LigarCiclo();
    void Abrir(const QString &variavel = QString());
    void AbrirAoCriar();
    void MostrarLinha();
    void EntrarEdicao();
    void AbrirCampos();
    void MudarTipo();
    void MostrarValor(QChar tipo, const QString &conteudo);
    QChar TipoEscolhido() const;
    QString TextoValor() const;
    TVariavel VariavelAtual() const;
    TVariavel VariavelDaTela() const;
    QString Auditoria() const;

    bool FAberta = false;
    TVariavel FAntiga;
    QString FGravada;   // the variable last saved
    QString FFiltro = QStringLiteral("0=0");
    std::unique_ptr<TConstrutorDeFiltro> FConstrutor;
};
