#pragma once

#include "RecibosDocumentos.h"
#include "frmCicloCadastro.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;

// "Recibo de Doumentos": physical documents handed out to a person and
// returned. Holders of UVE_GERI_RECIBO add, change and delete entries;
// everybody else browses. Runs on the record cycle.
class TF_Carga : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Carga(QWidget *pai = nullptr);

    QTabWidget *pgcPrincipal = nullptr;   // "Docu&mentos", "De&talhes"
    TGradeKolt *grdDocumentos = nullptr;
    QComboBox *cbxTipoCarga = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtComplemento = nullptr;
    QLineEdit *edtResponsavel = nullptr;
    QDateEdit *edtSaida = nullptr;        // the lowest date shows empty
    QDateEdit *edtRetorno = nullptr;
    QComboBox *cbxUsuarioSaida = nullptr;
    QComboBox *cbxUsuarioRetorno = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    TConjuntoDados *Documentos() const { return FDocumentos; }

protected:
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    // "Confirma a Exclusão do Registro Referente ao Documento ..."; on
    // "Não" says "O Registro Não Será Excluido".
    bool ConfirmarExclusao() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    void CriarControles();
    QWidget *CriarDetalhes();
    void CarregarListas();
    void Recarregar(int chave = 0);
    void IrParaLinhaDaGrade(int linha);
    void MostrarAtual();
    TReciboDocumento LerDetalhes() const;
    void ComecarEdicao();
    void TerminarEdicao();

    TConjuntoDados *FDocumentos = nullptr;
    int FGravado = 0;   // CHAVE of the entry just saved
};
