#pragma once

#include "frmPadraoCadastro.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Motivos de Tramitações": the reasons of the procedural occurrences on
// the standard register window. The list shows the active reasons, or all
// of them with "Exibir Inativos"; the detail page edits the description,
// the three yes/no lists, the value kind, the value (",0.00" while the page
// shows; disabled and 0 for "Sem Valor") and the revenue account. Holders of
// KOLT_GERE_MOTRA add, edit and delete reasons; a reason in use is never
// deleted. The rules are in MotivosTramitacao.h.
class TfrmMotivoTramitacoes : public TfrmPadraoCadastro
{
    Q_OBJECT

public:
    explicit TfrmMotivoTramitacoes(QWidget *pai = nullptr);

    QPushButton *btExcluir = nullptr;          // "E&xcluir"
    QCheckBox *chkExibirInativos = nullptr;    // "Exibir Inativos"
    QLineEdit *edDescricao = nullptr;          // DESCRICAO
    QComboBox *cbAtivo = nullptr;              // ATIVO "Sim" / "Não"
    QComboBox *cbComplemento = nullptr;        // POSSUI_COMPLEMENTO
    QComboBox *cbObservacao = nullptr;         // POSSUI_OBSERVACAO
    QComboBox *cbTipoValor = nullptr;          // POSSUI_VALOR, in the order "SVFQA"
    QLineEdit *edValor = nullptr;              // VALOR
    QComboBox *cbConta = nullptr;              // ID_CONTA (first entry: none)

    void NovoRegistro() override;
    void EditaRegistro() override;
    void GeraCabecalho() override;

protected:
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    bool ConfirmarExclusao() override;
    void ExcluirRegistro() override;

private:
    void DeclararCampos();
    void MontarDetalhes();
    void CarregarContas();
    int MotivoAtual() const;
    void MostrarCampos(bool forcar = false);
    void ListaMudou(QComboBox *lista, const QString &campo);
    void TipoValorMudou();
    void MostrarValor();
    void ValorDigitado(const QString &texto);

    int FGravado = 0;
    bool FMostrando = false;
};
