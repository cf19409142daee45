/*
 * Declares a Qt register window for accounts, built on the edit cycle it inherits from
 * TfrmCicloCadastro. That cycle holds the editing state, and the protected overrides supply this
 * window's own steps for insert, edit, save, cancel and delete. Account data moves through the
 * private helpers as TContaPlano values: MostrarConta takes one, while ContaAtual and ContaDaTela
 * return one.
 */
#pragma once

#include "PlanoContas.h"
#include "frmCicloCadastro.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;

// "Plano de Contas Internas do Sistema": the module's accounts. Opening
// creates the system accounts the module lacks; the users' accounts (from
// 1001) are created, edited and deleted here, each with its audit line.
class TF_Zeq_Plano_Contas : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Zeq_Plano_Contas(QWidget *pai = nullptr);
    // Needs a body where TConjuntoDados is a complete type, because qryContas deletes it and this
    // header only forward-declares it.
    ~TF_Zeq_Plano_Contas() override;

    void btNovoClick();
    void btEditarClick();
    bool btSalvarClick();
    void btCancelarClick();
    void btExcluirClick();
    void btImprimirClick();
    // Asks the cycle instead of keeping a flag, so the two cannot disagree.
    bool Editando() const { return Ciclo().EmEdicao(); }

    QString ChaveGerencia;
    QString ChaveAcesso;

    // Owned here; the widgets below are plain pointers that stay null until assigned.
    std::unique_ptr<TConjuntoDados> qryContas;
    QTabWidget *pcPaginas = nullptr;
    QWidget *tsPrincipal = nullptr;
    QWidget *tsDetalhes = nullptr;
    TGradeKolt *grdContas = nullptr;
    QCheckBox *ckInativas = nullptr;
    QLineEdit *edNome = nullptr;
    QLineEdit *edDescricao = nullptr;
    QSpinBox *edConta = nullptr;
    QLineEdit *edVariavel = nullptr;
    QComboBox *cbTipoValor = nullptr;
    QComboBox *cbTipo = nullptr;
    QComboBox *cbLancamentos = nullptr;
    QCheckBox *ckPassa = nullptr;
    QSpinBox *edOrdem = nullptr;
    QCheckBox *ckResumo = nullptr;
    QCheckBox *ckAtiva = nullptr;
    QSpinBox *edDecimais = nullptr;
    QComboBox *cbUsarExecucao = nullptr;
    QPushButton *btAnterior = nullptr;
    QPushButton *btProximo = nullptr;
    QPushButton *btNovo = nullptr;
    QPushButton *btEditar = nullptr;
    QPushButton *btExcluir = nullptr;
    QPushButton *btSalvar = nullptr;
    QPushButton *btCancelar = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btFechar = nullptr;

protected:
    // Qt calls this only for objects on which the filter was installed; returning true stops the
    // event there.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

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
    // The default equals FGravada's initial 0, so passing FGravada before a save matches the plain
    // call.
    void Abrir(int conta = 0);
    void MostrarConta(const TContaPlano &c);
    void MudarTipo();
    void EntrarEdicao(bool nova);
    TContaPlano ContaAtual() const;
    TContaPlano ContaDaTela() const;
    QString Auditoria() const;
    void Mostrar(const TRecusaConta &recusa);

    TContaPlano FEditada;
    int FGravada = 0;   // the account last saved
};
