#pragma once

#include "frmPadraoCadastro.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Cadastro de Funcionários da Procuradoria": the attorneys' office staff
// with their bar registration, user, type, signing certificate,
// administrator flags and process digits, on the standard register window.
// Holders of KOLT_GERE_PROCU add, edit and delete; the rules are in
// Procuradores.h.
class TfrmProcuradores : public TfrmPadraoCadastro
{
    Q_OBJECT

public:
    explicit TfrmProcuradores(QWidget *pai = nullptr);

    QPushButton *btExcluir = nullptr;      // "E&xcluir"
    QLineEdit *edNome = nullptr;           // NOME
    QLineEdit *edNrOab = nullptr;          // NR_OAB
    QLineEdit *edUfOab = nullptr;          // UF_OAB
    QCheckBox *ckAtivo = nullptr;          // ATIVO "S" / "N"
    QComboBox *cbUsuario = nullptr;        // ID_USUARIO
    QComboBox *cbTipo = nullptr;           // TP_PROCURADOR
    QLineEdit *edCertificado = nullptr;    // CERTIFICADO
    QToolButton *btLimparCertificado = nullptr;
    QToolButton *btEscolherCertificado = nullptr;
    QList<QCheckBox *> ckFaixas;           // the digits 0 to 9

    void NovoRegistro() override;
    void EditaRegistro() override;
    void GeraCabecalho() override;
    // The certificate field's buttons.
    void LimparCertificado();
    void EscolherCertificado();

protected:
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    bool ConfirmarExclusao() override;
    void ExcluirRegistro() override;

private:
    void DeclararCampos();
    void MontarDetalhes();
    void CarregarListas();
    // The unbound fields from the row shown, and back.
    void MostrarCampos();
    void LerCampos();
    // The digit boxes: checked for his own digits, disabled for another's.
    void MostrarFaixas();
    int ProcuradorAtual() const;

    int FGravado = 0;
    QList<int> FVarasUnicoAtivo;
    bool FMostrando = false;
};
