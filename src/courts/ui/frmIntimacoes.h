#pragma once

#include "AcoesIntimacoes.h"
#include "CoresLegenda.h"
#include "DocumentosIntimacao.h"
#include "ExecucaoLote.h"
#include "F_Padrao.h"
#include "MesaIntimacoes.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QFrame;
class QModelIndex;
class QPoint;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTimer;
class TConjuntoDados;
class TGradeKolt;
class TTJSPWebService;

// "Intimações": the subpoena desk. The attorneys on the left with their
// counters, refreshed every five minutes; the subpoenas of the attorney
// clicked on the right, coloured by their deadline, with the actions on
// those ticked.
class TfrmIntimacoes : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmIntimacoes(QWidget *pai = nullptr);
    ~TfrmIntimacoes() override;

    // Embedded in a panel of the situational panel, without border.
    static TfrmIntimacoes *Create(QWidget *dono, QWidget *painel);

    // The day the deadlines are reckoned on; the server's date unless a
    // test sets another.
    void DefinirHoje(const QDate &hoje) { FHoje = hoje; }
    // One second of the countdown (the timer calls it).
    void Tique();
    // The counters again and the countdown from 05:00.
    void AtualizarMenu();
    // The subpoenas of the attorney list's row.
    void AbrirProcurador(int linha);
    // Reads the list again.
    void AtualizarIntimacao();

    // The actions (the buttons call them inside ExecutarAcao).
    void Sincronizar();
    void TomarCiencia();
    void AtribuirOuDevolver();
    void Arquivar();
    void EditarPrazo();
    void AdicionarPenhora();
    void EncontrarCNJOriginal();
    void EditarObsExtra();
    // The extra description the clerk picked in a row of the list.
    void EscolherDescricaoExtra(int linha, const QString &chave);
    void AdicionarLembrete();
    void ConsultarExecucao();
    void ConsultarESAJ();
    void GerarResposta();
    void EditarResposta();
    void FinalizarResposta();
    void ReabrirResposta();
    void EnviarResposta();
    void ExcluirResposta();
    // A double click on the answer cell of the model's row, at the point
    // of the screen where its short menu opens.
    void DuploCliqueResposta(int linha, const QPoint &posicao);
    // "Retornar à configuração original": grouped by class, movement and
    // complement, the list's own columns in their order.
    void ConfiguracaoOriginal();
    // The documents of the ticked subpoenas into the folder chosen.
    void ExportarPDFs(const QString &pasta);
    // The process of origin that a cell of the grid (the type or the
    // process number of a subpoena found through it) tells in its hint and
    // copies on a double click, while the column of that number is hidden;
    // empty for other cells.
    QString CNJOriginalDaCelula(const QModelIndex &indice) const;
    // The row the pages show: the grid's current one, else the first.
    const TLinhaIntimacao *LinhaAtual() const;

    TMesaIntimacoes &Mesa() { return *FMesa; }
    const QList<TLinhaIntimacao> &Linhas() const { return FLinhas; }
    // The ticked rows.
    QList<TLinhaIntimacao> Selecionadas() const;
    void Selecionar(int linha, bool marcar);
    TConjuntoDados *Intimacoes() const { return FIntimacoes; }
    // The court client; a test sets one logged on to its double.
    void DefinirCliente(std::unique_ptr<TTJSPWebService> cliente);
    // The portal's search of a process of origin; a test gives its own.
    // The saved list of the test mode; a test gives its file.
    void DefinirEscolherXML(std::function<QString()> escolher) { FEscolherXML = std::move(escolher); }
    void DefinirLocalizarCNJ(TAcoesIntimacoes::TLocalizarCNJ localizar) { FLocalizarCNJ = std::move(localizar); }
    // How an answer goes to the court; a test gives its own.
    void DefinirEnvioResposta(TAcoesIntimacoes::TEnvioResposta enviar) { FEnviarResposta = std::move(enviar); }

    QTableWidget *btvMenu = nullptr;
    QLabel *lblTempo = nullptr;
    QPushButton *btnSincronizar = nullptr;
    QStackedWidget *pcPrincipal = nullptr;   // "Vazio", "Sincronizar", "Intimações"
    QLabel *lblSincronizar = nullptr;
    QFrame *shpSincronizar[3] = {};   // the animation's squares, left to right
    QRadioButton *rbAguardando = nullptr;
    QRadioButton *rbCiente = nullptr;
    QRadioButton *rbArquivada = nullptr;
    TGradeKolt *grdIntimacoes = nullptr;
    QLabel *lblSelecionadas = nullptr;
    QPushButton *btnTomarCiencia = nullptr;
    QPushButton *btnAtribuir = nullptr;
    QPushButton *btnArquivar = nullptr;
    QPushButton *btnResposta = nullptr;   // its menu: the answer's life cycle
    QPushButton *btnOpcoes = nullptr;     // its menu: "Editar prazo"
    QPushButton *btnFechar = nullptr;
    QPushButton *btnExportar = nullptr;
    QPushButton *btnConsultar = nullptr;   // "Processo de Execução", "e-SAJ"
    QTabWidget *pcIntimacoes = nullptr;   // list, history, documents, process
    QLabel *lblHistorico = nullptr;
    TGradeKolt *grdHistorico = nullptr;
    QLabel *lblDocumentos = nullptr;
    QTabWidget *pcDocumentos = nullptr;   // the subpoena's, the answer's
    QWidget *wgtLegendaResposta = nullptr;   // shown only when not awaiting
    QPushButton *btnExpandir = nullptr;   // shown only while grouped
    QPushButton *btnRecolher = nullptr;

protected:
    void FormClose(TCloseAction &acao) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void MontarTela();
    void PreencherProcuradores();
    void MontarCampos();
    void MontarDescricaoExtra();
    QWidget *MontarHistorico();
    QWidget *MontarDocumentos();
    void MudarPagina(int pagina);
    static void MostrarDocumentos(QWidget *painel, const QList<TDocumentoIntimacao> &documentos);
    void DefinirCores();
    void PreencherGrade();
    void MostrarExpansao();
    void AvancarAnimacao();
    void PintarAnimacao();
    void AtualizarSelecao();
    int ProcuradorFocado() const;
    QList<int> StatusDoFiltro() const;
    bool Logon();
    void MudarEstadoResposta(int novo);

    std::unique_ptr<TMesaIntimacoes> FMesa;
    std::unique_ptr<TTJSPWebService> FCliente;
    TConjuntoDados *FIntimacoes = nullptr;
    TConjuntoDados *FHistorico = nullptr;
    QTimer *FRelogio = nullptr;
    QTimer *FAnimacao = nullptr;
    TCoresLegenda FCores;   // the clerk's legend colours
    TDescricaoExtra FDescricaoExtra;
    int FQuadroAtivo = 0;
    int FSegundos = 300;
    int FProcuradorFiltro = -1;
    QDate FHoje;
    QList<TLinhaIntimacao> FLinhas;
    TLoteUnico FLote;
    TAcoesIntimacoes::TLocalizarCNJ FLocalizarCNJ;
    std::function<QString()> FEscolherXML;
    TAcoesIntimacoes::TEnvioResposta FEnviarResposta = &TAcoesIntimacoes::EnviarPeloModelo;
};

void RegistrarJanelaIntimacoes();
