#pragma once

#include "Macros.h"
#include "frmCicloCadastro.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;

// "Processo de Macro Substituição": the module's macros. Managers define,
// edit, delete and restrict them to users ("&Principal", "&Detalhes");
// "E&xecução" shows the records a macro will change, through the
// dictionary engine and its filter, and runs it.
class TF_Macro : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Macro(QWidget *pai = nullptr);
    ~TF_Macro() override;

    void btNovoClick();
    void btEditarClick();
    void btSalvarClick();
    void btCancelarClick();
    void btExcluirClick();
    void btUsuariosClick(bool mostrar);
    void btAdicionarUsuarioClick();
    void btRemoverUsuarioClick();
    void btFiltrarClick();
    void btProcessarClick();

    bool Editando() const { return Ciclo().EmEdicao(); }
    const QList<TMacro> &Lista() const { return FMacros; }
    // The current macro; nullptr when the list is empty.
    const TMacro *MacroAtual() const;
    // Moves to a macro of the list by position.
    void IrParaMacro(int linha);
    // The dictionary engine of "E&xecução".
    TDicionario_Dados *Motor() const { return FDic.get(); }

    QString PESQ_Chave;
    QString GERE_Chave;
    bool GERE_Acesso = false;
    bool Usuarios = false;

    QTabWidget *pcPaginas = nullptr;
    QWidget *tsPrincipal = nullptr;
    QWidget *tsDetalhes = nullptr;
    QWidget *tsExecucao = nullptr;
    QLabel *lblMacro = nullptr;
    QTableWidget *grdMacros = nullptr;
    QGroupBox *pnlUsuarios = nullptr;
    QTableWidget *grdUsuarios = nullptr;
    QComboBox *cbTabela = nullptr;
    QLineEdit *edNome = nullptr;
    QComboBox *cbCampo = nullptr;
    QTableWidget *grdCampos = nullptr;
    QLineEdit *edConteudo = nullptr;
    QLabel *lblTabelaSQL = nullptr;
    QPlainTextEdit *memWhere = nullptr;
    TGradeKolt *grdRegistros = nullptr;
    QWidget *pnlBotoes = nullptr;
    QWidget *pnlBotoesExecucao = nullptr;
    QPushButton *btAnterior = nullptr;
    QPushButton *btProximo = nullptr;
    QPushButton *btNovo = nullptr;
    QPushButton *btEditar = nullptr;
    QPushButton *btExcluir = nullptr;
    QPushButton *btSalvar = nullptr;
    QPushButton *btCancelar = nullptr;
    QPushButton *btUsuarios = nullptr;
    QPushButton *btFechar = nullptr;
    QPushButton *btAdicionarUsuario = nullptr;
    QPushButton *btRemoverUsuario = nullptr;
    QPushButton *btRegistroAnterior = nullptr;
    QPushButton *btRegistroProximo = nullptr;
    QPushButton *btAtualizar = nullptr;
    QPushButton *btFiltrar = nullptr;
    QPushButton *btProcessar = nullptr;

protected:
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    // A refused macro is told under the caption it carries and stays in
    // edit, also when saved on close.
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    bool ConfirmarExclusao() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    void MontarJanela();
    QWidget *MontarPrincipal();
    QWidget *MontarDetalhes();
    QWidget *MontarExecucao();
    void LigarBotoes();
    void LigarCiclo();
    void LerLista(const QString &nome = QString());
    void MostrarMacro();
    void MostrarCampos(const QString &tabela, const QString &campo);
    void LerUsuarios();
    void EntrarEdicao(const TMacro &macro);
    void GravarMacro(TOperacao operacao);
    void PaginaMudou(int pagina);
    void SelecionarRegistros();
    QVariantList ChavesDosRegistros() const;
    const TCampoDestino *CampoEscolhido() const;
    QString Legenda() const;
    void Proteger(const std::function<void()> &acao);

    TTabelasMacro FTabelas;
    QList<TMacro> FMacros;
    QList<TCampoDestino> FCampos;   // the columns offered for the table in the details
    int FLinha = -1;
    QString FNomeAnterior;
    QString FGravada;   // the macro last saved
    QHash<QString, QVariant> FParametros; // values of the condition's parameters
    std::unique_ptr<TDicionario_Dados> FDic;
    std::unique_ptr<TGradeDicionario> FMontagem;
};
