#pragma once

#include "frmCicloCadastro.h"
#include "LayoutsCarne.h"
#include "ServicosDicionario.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TGradeKolt;

// "Opções do Relatório": copy, import or export the selected layout.
class TF_Relatorio_Opcoes : public QDialog
{
    Q_OBJECT

public:
    enum TOpcao { opCopiar, opImportar, opExportar };

    explicit TF_Relatorio_Opcoes(QWidget *pai = nullptr);
    TOpcao Opcao() const;

    QRadioButton *rdbCopiar = nullptr;
    QRadioButton *rdbImportar = nullptr;
    QRadioButton *rdbExportar = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;
};

// "Manutenção de Carnês Gerados": the module's carnê layouts, designed in
// the layout designer and previewed or printed over the debt records as
// filtered on the tab "&Base do Carnê". The rules and writes are
// TLayoutsCarne's. A layout's description and application are edited on
// the base window's record cycle.
class TF_Gerador : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Gerador(QWidget *pai = nullptr);
    ~TF_Gerador() override;

    TLayoutsCarne &Layouts() { return FLayouts; }
    TConjuntoDados &Base() { return FBase; }
    bool Editando() const { return Ciclo().EmEdicao(); }
    int xCodOld = 0;
    QString Arquivo;
    TConstrutorDeFiltro Filtro;
    // The file of an export (salvar) or an import; empty: cancelled. The
    // window asks the clerk through QFileDialog unless this is set.
    std::function<QString(bool salvar)> EscolherArquivo;
    // The option of "Opções do Relatório"; -1: cancelled. The window shows
    // the dialog unless this is set.
    std::function<int()> EscolherOpcao;

    QTabWidget *pgcGerador = nullptr;
    TGradeKolt *grdLayouts = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QPlainTextEdit *memAplicacao = nullptr;
    TGradeKolt *grdBase = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnLayout = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnVisualizar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnOpcoes = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnFiltrar = nullptr;

    void btnNovoClick();
    void btnEditarClick();
    bool btnGravarClick();
    void btnCancelarClick();
    void btnLayoutClick();
    void btnExcluirClick();
    void Visualizar(bool imprimir);
    void btnOpcoesClick();
    void btnFiltrarClick();
    void Copiar();
    void Exportar();
    void Importar();

protected:
    void FormShow() override;
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    bool ConfirmarExclusao() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    int CodigoAtual() const;
    void LayoutMudou();
    // The list was read again: its rows given to the cycle, the buttons drawn.
    void ListaMudou();
    void AbrirBase();
    void LigarCiclo();

    TLayoutsCarne FLayouts;
    TConjuntoDados FBase;
    int FCodigoEditado = 0;   // 0: a new layout
};
