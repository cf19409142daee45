#pragma once

#include "InstituicoesFinanceiras.h"
#include "frmCicloCadastro.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;

// "Cadastro Geral de Instituições Financeiras": the suite's register of
// bank branches and other institutions. Holders of UVE_GERI_BANCOS keep it;
// everybody browses, prints and chooses. Other windows use it as a modal
// picker through Selecionar. Runs on the record cycle; "Seleci&onar" is its
// extra (browsing, in the picker).
class TF_Bancos : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Bancos(QWidget *pai = nullptr);

    // The picker: the register captioned "Seleção de Bancos" as a modal
    // window of its own with "Seleci&onar". Returns the chosen
    // institution's REFERENCIAL, or 0 when the clerk closed it without
    // choosing.
    static int Selecionar(QWidget *pai = nullptr);

    QTabWidget *pgcPrincipal = nullptr;   // "Ins&tituições", "Det&alhes"
    TGradeKolt *grdInstituicoes = nullptr;
    QComboBox *cbxBanco = nullptr;         // code, with the bank's name beside it
    QLabel *lblRazaoSocial = nullptr;
    QLineEdit *edtAgencia = nullptr;
    QLineEdit *edtNomeBanco = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtNumero = nullptr;
    QLineEdit *edtComplemento = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtCep = nullptr;
    QComboBox *cbxCidade = nullptr;
    QLabel *lblEstado = nullptr;
    QLineEdit *edtTelefone = nullptr;
    QLineEdit *edtContato = nullptr;
    QLineEdit *edtFax = nullptr;
    QComboBox *cbxTipo = nullptr;          // "", "Banco", "Outros"
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtSite = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSelecionar = nullptr;

    TConjuntoDados *Instituicoes() const { return FInstituicoes; }
    int id_Banco() const { return FIdBanco; }

    void btnImprimirClick();
    void btnSelecionarClick();

protected:
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    void CriarControles();
    QWidget *CriarDetalhes();
    void CarregarListas();
    void Recarregar(int referencial = 0);
    void MostrarAtual();
    TInstituicaoFinanceira LerDetalhes() const;
    void ComecarEdicao();
    void FocarCampo(TCampoInstituicao campo);

    TConjuntoDados *FInstituicoes = nullptr;
    bool FSeletor = false;
    int FIdBanco = 0;
    int FGravado = 0;   // REFERENCIAL of the row just saved
};
