#pragma once

#include "CadastroTributos.h"
#include "CicloCadastro.h"
#include "frmCicloCadastro.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
class TGradeKolt;

// "Classificação de Tributos": the tributes of every module with their
// description, voluntary payment, court tribute, update options, nature of
// collection and summary of the legal basis; the legal-basis lines of the
// selected tribute; the public-prices tributes blocked per user. The rules
// and writes are TCadastroTributos'.
class TF_Tributos : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Tributos(QWidget *pai = nullptr);
    ~TF_Tributos() override;

    TCadastroTributos &Cadastro() { return FCadastro; }
    bool EditandoTributo() const { return Ciclo().EmEdicao(); }
    bool EditandoLei() const { return FCicloLei.EmEdicao(); }
    bool LeisGerencia = false;
    bool Rio = false;
    int Linha_ant = 0;

    QLabel *lblTributo = nullptr;
    QTabWidget *pgcTributos = nullptr;
    // "Tributos"
    TGradeKolt *grdTributos = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *cmbPagVoluntario = nullptr;
    QLabel *lblTributoTJ = nullptr;
    QComboBox *cmbTributoTJ = nullptr;
    QCheckBox *chkNaoMulta = nullptr;
    QCheckBox *chkNaoJuros = nullptr;
    QCheckBox *chkNaoCorrecao = nullptr;
    QComboBox *cmbNatureza = nullptr;
    QPlainTextEdit *memResumo = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnMemoria = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnCancelar = nullptr;
    // "Fundamento Legal"
    TGradeKolt *grdLeis = nullptr;
    QWidget *pnlLei = nullptr;
    QLineEdit *edtReferencia = nullptr;
    QSpinBox *edtLinha = nullptr;
    QLineEdit *edtArtigo = nullptr;
    QLineEdit *edtParagrafo = nullptr;
    QLineEdit *edtInciso = nullptr;
    QLineEdit *edtLei = nullptr;
    QPushButton *btnNovoLei = nullptr;
    QPushButton *btnEditarLei = nullptr;
    QPushButton *btnExcluirLei = nullptr;
    QPushButton *btnSalvarLei = nullptr;
    QPushButton *btnCancelarLei = nullptr;
    QPushButton *btnMemoriaLei = nullptr;
    QPushButton *btnImprimirLei = nullptr;
    // "Usuários Bloqueados"
    QStackedWidget *pgcBloqueio = nullptr;
    QTableWidget *grdUsuarios = nullptr;
    QLabel *lblUsuario = nullptr;
    QTableWidget *grdDisponiveis = nullptr;
    QTableWidget *grdBloqueados = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnBloquear = nullptr;
    QPushButton *btnDesbloquear = nullptr;
    QPushButton *btnVoltar = nullptr;

    void btnEditarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnNovoLeiClick();
    void btnEditarLeiClick();
    void btnSalvarLeiClick();
    void btnCancelarLeiClick();
    void btnExcluirLeiClick();
    void btnSelecionarClick();
    void Bloquear(bool bloquear);

protected:
    void FormShow() override;
    bool AlteracoesPendentes() const override
    {
        return Ciclo().AlteracoesPendentes() || FCicloLei.AlteracoesPendentes();
    }
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;
    // The tribute's edit is the base window's cycle.
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void EstadoMudou() override;

private:
    QWidget *CriarAbaTributos();
    QWidget *CriarAbaLeis();
    QWidget *CriarAbaBloqueio();
    QString TributoAtual() const;
    void TributoMudou();
    void MostrarTributo(const TTributoEdicao &tributo);
    TTributoEdicao TributoDaTela() const;
    TLeiTributo LeiDaTela() const;
    TLeiTributo LeiAtual() const;
    void HabilitaFormulario(bool editar);
    void Botoes();
    void Botoes2();
    void Mover(int passo);
    void AbaMudou(int aba);
    void CarregarUsuarios();
    void CarregarTributosUsuario();
    void LigarCicloTributo();
    void LigarCicloLei();

    TCadastroTributos FCadastro;
    TTributoEdicao FAntes;
    TLeiTributo FLeiAntes;
    // The tribute follows the base window's record cycle (Ciclo), the
    // legal-basis line a cycle of its own; only one of them is in edit at a
    // time (the tabs stay on the one being edited).
    TCicloCadastro FCicloLei;
    int FLinhaSalva = 0;   // the line the list goes to after a save
    int FAbaAnterior = 0;
    int FUsuario = -1;
};
