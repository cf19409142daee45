#pragma once

#include "ConjuntoDados.h"
#include "JanelaRelatorioUsuario.h"
#include "SQLRelatorioUsuario.h"

#include <QString>

#include <memory>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QToolButton;
class TGradeKolt;
class TListaMarcavel;
struct TRelatorioCarregado;

// "Relatório do Usuário": the quick report. The clerk ticks fields of the
// debt register and of the debt's execution process; entering the page
// "&Relatório" asks for a condition and shows the debts in a grid that
// sorts, groups and sums, prints and exports. The choice is stored and
// loaded through the maintenance window ("&Arquivo").
class TF_Rel_Usuario : public TJanelaRelatorioUsuario
{
    Q_OBJECT

public:
    // Without the quick reports' table the window refuses to open: the
    // message, then EAbortado.
    explicit TF_Rel_Usuario(QWidget *pai = nullptr);
    ~TF_Rel_Usuario() override;

    QTabWidget *pgcRelatorioUsuario = nullptr;
    TGradeKolt *grdCamposCadastro = nullptr;
    TGradeKolt *grdRelatorio = nullptr;
    QToolButton *btnExpandirRel = nullptr;
    QToolButton *btnRetrairRel = nullptr;
    QPushButton *VBB_Arquivo = nullptr;
    QPushButton *BT_Exportar = nullptr;
    QPushButton *VBB_Filtro = nullptr;
    QPushButton *VBB_Imprimir = nullptr;
    QPushButton *VBB_Fechar = nullptr;
    QCheckBox *chkTodos = nullptr;

    // The field list and the clerk's ticks, the condition.
    const TCamposRelatorioUsuario &Campos() const { return FCampos; }
    TListaMarcavel &ListaCampos() const { return *FLista; }
    const QString &VFiltro() const { return FVFiltro; }

    // The pages, in their order.
    static constexpr int tabCampos = 0;
    static constexpr int tabRelatorio = 1;

private:
    void MontarJanela();
    void PrepararDicionario();
    void PreencherLista();
    void ListaMudou(const QModelIndex &de, const QModelIndex &ate);
    void pgcRelatorioUsuarioChange(int pagina);
    void VBB_FiltroClick();
    void AbrirResultado();
    void VBB_ArquivoClick();
    void AplicarRelatorio(const TRelatorioCarregado &relatorio);
    void VBB_ImprimirClick();
    void BT_ExportarClick();
    void Botoes();
    QString NomeAuditoria() const;

    TCamposRelatorioUsuario FCampos;
    std::unique_ptr<TListaMarcavel> FLista;
    QString FVFiltro = QStringLiteral("0=0");
    QString PESQ_Chave;
    QString EXPT_Chave;
    QString PESQ_Chave2;
    bool EXPT_Acesso = false;
    bool GERE_Acesso2 = false;
    int UltimaTab = tabCampos;
    bool FVoltando = false;
    bool FSincronizando = false;
};
