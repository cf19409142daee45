#pragma once

#include "ConjuntoDados.h"
#include "ConsultaLotesAjuizamento.h"
#include "CoresLegenda.h"
#include "F_Padrao.h"

#include <QPointer>
#include <QSet>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QWidget;
class TGradeKolt;
class TfrmVisualizarPDF;

// "Consulta de Lotes de Ajuizamento Eletrônico": the electronic lots with
// their filing situation, counts and totals; the executions of a lot; the
// parties and filed documents of an execution; the filed PDFs. Embedded in
// the filing hub.
class TfrmConsultarLotesAjuizamento : public TF_Padrao
{
    Q_OBJECT

public:
    enum TPagina { pgLotes, pgComposicaoLote, pgComposicaoProcesso, pgArquivo };

    TfrmConsultarLotesAjuizamento(QWidget *dono, QWidget *pai, int filtro = 0, int idProcurador = 0);
    ~TfrmConsultarLotesAjuizamento() override;

    // Reopens the lot list for the situational panel's filter code and
    // attorney (0: none).
    void Filtrar(int filtro, int idProcurador);
    // Reads the lot list again keeping the current lot.
    void AtualizarLotes();
    // Moves to a page when its rules allow; false when refused.
    bool IrParaPagina(int pagina);
    int Pagina() const;

    TConjuntoDados &Lotes() { return FLotes; }
    TConjuntoDados &Execucoes() { return FExecucoes; }
    TConjuntoDados &Documentos() { return FDocumentos; }
    TConjuntoDados &Partes() { return FPartes; }
    int LoteAtual() const;

    QLabel *lbLote = nullptr;
    QTabBar *tbPaginas = nullptr;
    QStackedWidget *pcPaginas = nullptr;
    QLabel *lbFiltro = nullptr;
    TGradeKolt *grdLotes = nullptr;
    TGradeKolt *grdExecucoes = nullptr;
    TGradeKolt *grdPartes = nullptr;
    TGradeKolt *grdDocumentos = nullptr;
    QLabel *lbArquivo = nullptr;
    QWidget *pnlPDF = nullptr;
    QToolButton *btArquivamento = nullptr;
    QCheckBox *chkArquivados = nullptr;
    QPushButton *btExportarZip = nullptr;
    QPushButton *btExportar = nullptr;
    QPushButton *btRemover = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btConsultarExecucao = nullptr;
    QPushButton *btFechar = nullptr;
    TfrmVisualizarPDF *FormPDF = nullptr;

    // The actions of the buttons, for the window's menu and tests.
    void RemoverExecucoes();
    void Arquivar(bool arquivar);
    void ConsultarLoteNaExecucao();
    void ExportarZip();
    void Imprimir();
    void Exportar();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &acao) override;

private:
    void Construir();
    QWidget *PaginaLotes();
    QWidget *PaginaComposicaoLote();
    QWidget *PaginaComposicaoProcesso();
    QWidget *PaginaArquivo();
    void AbrirLotes();
    void AtualizarPainelLote();
    void AtualizarBotoes();
    void LerExecucoes();
    void LerComposicaoProcesso();
    void MostrarDocumento();
    int ExecucaoAtual() const;
    QList<int> ExecucoesSelecionadas() const;
    TGradeKolt *GradeDaPagina() const;
    void GravarLayouts();
    void LerLayout(TGradeKolt *grade);

    int FFiltro = 0;
    int FIdProcurador = 0;
    bool FMudandoPagina = false;
    TConjuntoDados FLotes;
    TConjuntoDados FExecucoes;
    TConjuntoDados FPartes;
    TConjuntoDados FDocumentos;
    TKitExecucao FKit;
    QSet<TGradeKolt *> FLayoutsLidos;
    TCoresLegenda FCores;
};
