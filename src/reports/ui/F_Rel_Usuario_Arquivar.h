#pragma once

#include "CicloCadastro.h"
#include "RelatorioRapido.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

// "Relatório Rápido - Manutenção": the quick reports of the module kept
// under a name, for the window that opened it (simple 'S' or advanced 'A').
// The caller hands over its current choice (Lista_Campos) and its filter;
// "&Novo" and "&Salvar" store them as a new report; the list renames,
// deactivates and deletes reports, shows their items and their order and
// moves an item; "&Carregar" hands an active report back (Carregar,
// Ref_Rel, Relatorio) and closes. The list runs on the record cycle: its
// buttons come from it, a page change while a report is typed is refused,
// and closing with a report typed asks first.
class TF_Rel_Usuario_Arquivar : public QDialog
{
    Q_OBJECT

public:
    // auditStr: "Simples" or "Avançado", the opener's name in audit lines.
    TF_Rel_Usuario_Arquivar(QChar tipoRelatorio, const QString &auditStr, QWidget *pai = nullptr);

    // ---- Handed in by the caller before it shows the window
    QList<TCampoEscolhido> Lista_Campos;
    QString LinhaApres;
    QString Filtro;
    QString XMLFiltro;

    // ---- Read by the caller afterwards
    bool Carregar = false;
    int Ref_Rel = 0;
    std::optional<TRelatorioCarregado> Relatorio;

    // Runs the schema check (its refusal shown) and reads the list; the
    // window opens all the same.
    void Preparar();

    QTabWidget *PageControl0 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTabWidget *PcItens = nullptr;
    QTableWidget *dxDBGrid1 = nullptr;   // the reports
    QLineEdit *edtNome = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QComboBox *cboTipo = nullptr;
    QLineEdit *edtData = nullptr;
    QTableWidget *grdCadastro = nullptr;
    QTableWidget *grdCarnes = nullptr;
    QTableWidget *grdAdicionais = nullptr;
    QTableWidget *grdParcelas = nullptr;
    QTableWidget *grdTributos = nullptr;
    QTableWidget *grdContas = nullptr;
    QTableWidget *dxDBGrid2 = nullptr;   // the order
    QPushButton *VBB_Anterior = nullptr;
    QPushButton *VBB_Posterior = nullptr;
    QPushButton *VBB_Incluir = nullptr;
    QPushButton *VBB_Editar = nullptr;
    QPushButton *VBB_Excluir = nullptr;
    QPushButton *VBB_Carregar = nullptr;
    QPushButton *VBB_Gravar = nullptr;
    QPushButton *VBB_Cancelar = nullptr;
    QPushButton *VBB_Fechar = nullptr;
    QPushButton *VSB_Anterior = nullptr;
    QPushButton *VSB_Posterior = nullptr;

    const TCicloCadastro &Ciclo() const { return FCiclo; }
    // The report the list stands on; nullptr when none.
    const TRelatorioRapido *Atual() const;

private:
    void MontarJanela();
    QWidget *PaginaRelatorios();
    QWidget *PaginaItens();
    QWidget *PaginaOrdem();
    void MontarCiclo();
    void Botoes();
    void BotoesItens();
    void CarregarLista(int manter);
    void MostrarAtual();
    void MostrarItens();
    void PcItensChange();
    void PageControl0Change(int pagina);
    void PageControl1Change(int pagina);
    void Gravar(TOperacao operacao);
    void VBB_CarregarClick();
    void MudaPosicao(int sentido);

    QChar FTipoRelatorio;
    QString FAuditStr;
    QString GERE_Chave;
    bool GERE_Acesso = false;
    TArquivoRelatorioRapido FArquivo;
    TCicloCadastro FCiclo;
    QList<TRelatorioRapido> FRelatorios;
    QList<TItemRelatorioRapido> FItens;
    QList<TTipoRelatorioRapido> FTipos;
    int FPaginaAnterior = 0;
    int FSubPaginaAnterior = 0;
    bool FVoltando = false;
    bool FCarregando = false;
};
