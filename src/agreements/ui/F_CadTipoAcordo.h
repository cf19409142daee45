#pragma once

#include "frmPadraoCadastro.h"

class QCheckBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// "Cadastro de Tipo de Carnê": the register of the agreement types the users
// define (KOLT_TIPO_CARNE), on the standard register window without its
// search, status filter, memory and printing. The list page "&Tipo do
// acordo" shows code, description and validity; "&Detalhes" the type with
// its own limits for agreements, used when "Usar parâmetros especificos" is
// checked. Holders of KOLT_GERE_TACOR may add and edit types; the type with
// code 20 is never edited. The rules are in CadastroTipoAcordo.h.
//
// While a type is being typed, the window refuses to close or to go back to
// the list with "Salve ou cancele as alterações."; leaving the program or
// closing every window asks the unsaved-edits question instead.
class TF_CadTipoAcordo : public TfrmPadraoCadastro
{
    Q_OBJECT

public:
    explicit TF_CadTipoAcordo(QWidget *pai = nullptr);

    // ---- "&Detalhes"
    QLineEdit *edReferencial = nullptr;        // REFERENCIAL, read-only
    QLineEdit *edDescricao = nullptr;          // DESCRICAO, 30
    QDateTimeEdit *edValidade = nullptr;       // DATA_VALIDADE, "Válido até"
    QCheckBox *ckUsarParametros = nullptr;     // USAR_PARAMETROS "S" / "N"
    QSpinBox *edMaxParcelas = nullptr;         // MAX_PARC
    QDoubleSpinBox *edMinimoAcordo = nullptr;  // VALOR_MIN_ACORDO
    QDoubleSpinBox *edMinimoParcela = nullptr; // VALOR_MIN_PARC

    // ---- Steps of the base
    void BotoesPesquisa() override;
    void BotoesNavegacao() override;
    void AtivaEdicao() override;
    void NovoRegistro() override;
    void EditaRegistro() override;

protected:
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void DeclararCampos();
    void MontarDetalhes();
    void AjustarBotoes();
    void HabilitarLimites();
    void UsarParametrosMudou(bool marcado);
    void PaginaMudou(int pagina);
    int CodigoAtual() const;
    QString TextoAuditoria() const;

    int FCodigoGravado = 0;
};
