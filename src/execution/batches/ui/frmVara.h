#pragma once

#include "Varas.h"
#include "frmPadraoCadastro.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// "Vara": the courts where the municipality files its executions, with
// their municipality, address and the attorneys' office staff acting in
// each, on the standard register window. Holders of KOLT_GERE_CVARA add,
// edit and delete courts. While a court is edited its staff are kept in
// memory (TEquipeVara); the save writes the court and its links together.
class TfrmVara : public TfrmPadraoCadastro
{
    Q_OBJECT

public:
    explicit TfrmVara(QWidget *pai = nullptr);

    QPushButton *btExcluir = nullptr;       // "E&xcluir"
    QCheckBox *chInativas = nullptr;        // "Mostrar Inativas"
    QLineEdit *edNumero = nullptr;          // NR_VARA, digits only
    QLineEdit *edDescricao = nullptr;       // DS_VARA
    QComboBox *cbMunicipio = nullptr;       // ID_MUNICIPIO
    QCheckBox *ckAtivo = nullptr;           // ST_VARA
    QLineEdit *edEndereco = nullptr;        // the address text (read only)
    QToolButton *btEndereco = nullptr;      // the address picker
    QLineEdit *edNrEndereco = nullptr;      // NR_ENDERECO
    QLineEdit *edComplemento = nullptr;     // COMPLEMENTO
    QLineEdit *edCep = nullptr;             // CEP
    QTableWidget *grProcuradores = nullptr; // the court's staff
    QPushButton *btAdicionaP = nullptr;     // "&Adicionar Procurador"
    QPushButton *btExcluirP = nullptr;      // "Excluir &Procurador"
    QPushButton *btAtivar = nullptr;        // "&Ativar" / "&Inativar"

    // The address picker: the address chosen for a municipality code
    // (empty: the client's own), 0 when none. Tests replace it.
    std::function<int(const QString &municipio)> EscolherEndereco;
    // The add dialog: true when confirmed, the free list's checks set.
    // Tests replace it.
    std::function<bool(QList<TProcuradorVara> &livres)> EscolherProcuradores;

    const TEquipeVara &Equipe() const { return FEquipe; }

    void NovoRegistro() override;
    void EditaRegistro() override;
    void GeraCabecalho() override;
    void AtivaEdicao() override;
    void DesativaEdicao() override;

    // The detail page's actions.
    void btEnderecoClick();
    void btAdicionaPClick();
    void btExcluirPClick();
    void btAtivarClick();

protected:
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void ExcluirRegistro() override;

private:
    void DeclararCampos();
    void MontarDetalhes();
    void CarregarMunicipios();
    void MostrarCampos(bool forcar = false);
    void CarregarEquipe(int vara);
    void MostrarEquipe();
    void MostrarBotaoAtivar();
    int LinhaEquipe() const;
    void PaginaMudou(int pagina);

    TEquipeVara FEquipe;
    TVara FVara;
    QString FCodMunicipio;
    int FGravada = 0;
    bool FMostrando = false;
};
