#pragma once

#include "frmCicloCadastro.h"

#include <QList>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;
class TfrmNovoPeticionamentoIntermediario;

// "Perfis de Peticionamento": the named presets of a petition. An initial
// filing profile names the layout of the initial petition and those of the
// CDAs (one for every debt, or one per module of origin); an intermediate
// profile keeps a whole intermediate petition, edited in the embedded
// petition editor, and the event types it answers by default. Opened from
// the menu for both kinds, or as a modal picker of one kind.
class TfrmPerfisPeticionamento : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    // The kinds of profile (TP_PERFIL) and the window's modes.
    enum TModo { moInicial = 0, moIntermediario = 1, moCompleto = 2 };

    explicit TfrmPerfisPeticionamento(QWidget *pai = nullptr, TModo modo = moCompleto);

    // The pickers: the profile chosen with "Sele&cionar", -1 when closed
    // without choosing.
    static int SelecionarPerfilInicial(QWidget *pai = nullptr);
    static int SelecionarPerfilIntermediario(QWidget *pai = nullptr);

    // "Perfil para Inicial" / "Perfil para Intermediário".
    void NovoPerfil(int tipo);
    void Selecionar();
    void Ler(int id = 0);

    TModo Modo() const { return FModo; }
    int IDPerfil() const { return FIDPerfil; }
    int TipoAtual() const;
    TConjuntoDados &Perfis() const { return *FPerfis; }
    TfrmNovoPeticionamentoIntermediario *PetInter() const { return FPetInter; }

    QTabWidget *pcPerfis = nullptr;   // "Perfis", "Peticionamento Inicial", "Peticionamento Intermediário"
    TGradeKolt *grdPerfis = nullptr;
    // Peticionamento Inicial
    QLineEdit *edtDescricaoInicial = nullptr;
    QComboBox *cbLayoutPeticao = nullptr;
    QCheckBox *chkCDAUnico = nullptr;
    QComboBox *cbLayoutCDA = nullptr;
    QList<QComboBox *> cbCDAModulo;   // IPTU, PONF, ZOC, BLQ, DAV, WEXL
    QPushButton *btnSalvarInicial = nullptr;
    QPushButton *btnCancelarInicial = nullptr;
    // Peticionamento Intermediário
    QLineEdit *edtDescricaoIntermediario = nullptr;
    QWidget *pnlPetInter = nullptr;
    QListWidget *lstEventos = nullptr;
    QPushButton *btnSalvarIntermediario = nullptr;
    QPushButton *btnCancelarIntermediario = nullptr;
    // Bottom
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnFechar = nullptr;
    QMenu *mnuNovo = nullptr;

    // The six modules of the per-module CDA layouts, as their columns name them.
    static const QStringList &ModulosCDA();

protected:
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    static int Escolher(TModo modo, QWidget *pai);
    QWidget *MontarLista();
    QWidget *MontarInicial();
    QWidget *MontarIntermediario();
    void PreencherLayouts(QComboBox *caixa, int tipo);
    void MostrarInicial(int id);
    void MostrarIntermediario(int id);
    void AjustarLinhasCDA();
    void GravarInicial(TOperacao operacao);
    void GravarIntermediario();

    TModo FModo;
    TConjuntoDados *FPerfis = nullptr;
    QFormLayout *FFormInicial = nullptr;
    QPointer<TfrmNovoPeticionamentoIntermediario> FPetInter;
    int FIDPerfil = 0;
    int FTipoNovo = 0;
    int FGravado = 0;
    int FEscolhido = -1;
};
