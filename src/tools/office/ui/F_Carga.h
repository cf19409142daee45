#pragma once

#include "F_Padrao.h"
#include "RecibosDocumentos.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;

// "Recibo de Doumentos": physical documents handed out to a person and
// returned. Holders of UVE_GERI_RECIBO add, change and delete entries;
// everybody else browses.
class TF_Carga : public TF_Padrao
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
    bool Editando() const { return FEditando; }

    void btnNovoClick();
    void btnEditarClick();
    void btnExcluirClick();
    void btnSalvarClick();
    void btnCancelarClick();

protected:
    // A row in edit is saved or dropped before the window closes.
    bool AlteracoesPendentes() const override { return FEditando; }
    void SalvarAlteracoes() override { btnSalvarClick(); }
    void DescartarAlteracoes() override { btnCancelarClick(); }

private:
    void CriarControles();
    QWidget *CriarDetalhes();
    void CarregarListas();
    void Recarregar(int chave = 0);
    void IrParaLinhaDaGrade(int linha);
    void MostrarAtual();
    TReciboDocumento LerDetalhes() const;
    void ComecarEdicao(bool novo);
    void TerminarEdicao();
    void EstadoBotoes();

    TConjuntoDados *FDocumentos = nullptr;
    bool FEditando = false;
    bool FNovo = false;
    QList<QWidget *> FCamposDetalhe;
};
