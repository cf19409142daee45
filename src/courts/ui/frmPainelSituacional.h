#pragma once

#include "F_Padrao.h"
#include "PainelSituacional.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTime>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class TConjuntoDados;
class TGradeKolt;
class TRelatorioLayout;
class TGraficoPainel;
class TfrmPeticionamentoIntermediario;

// "Painel Situacional de Processos": the attorneys' dashboard of electronic
// executions. On the left a menu of counters in six groups; a click on a
// counter opens, in the panel's client area, the window that lists and
// works on those items, already filtered. The counters reload every five
// minutes. An attorney who administers the panel may switch between every
// attorney, his own items and another attorney's, and show and print the
// four charts.
class TfrmPainelSituacional : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmPainelSituacional(QWidget *dono = nullptr);
    ~TfrmPainelSituacional() override;

    // What a test replaces: the day the counters are reckoned on, and the
    // start of the background event generation.
    void DefinirHoje(std::function<QDate()> hoje) { FHoje = std::move(hoje); }
    void DefinirGeracaoEventos(std::function<void()> gerar) { FGerarEventos = std::move(gerar); }

    // The first mode (every attorney) and the menu rows: what the panel
    // runs half a second after it opens; once.
    void Iniciar();
    // The mode buttons: 0 every attorney, 1 own items, 2 another attorney.
    void EscolherModo(int tag);
    // "Atualizar" and the automatic reload.
    void Atualizar();
    // One second of the countdown (the timer calls it).
    void Tique();
    // A click on a menu row outside its colour box (on it, for the three
    // expanders).
    void AbrirLinha(int id);
    void AlternarExpansor(int id);
    bool Expandido(int id) const { return FExpandidos.contains(id); }
    // The chart toggle: shows (and reads) or hides the charts.
    void AlternarGraficos();
    // "Imprimir": the charts read again, and their printout in the preview
    // (VisualizarGraficos) or into a PDF at arquivo.
    std::unique_ptr<TRelatorioLayout> RelatorioGraficos();
    void VisualizarGraficos();
    void ImprimirGraficos(const QString &arquivo);
    // The colour menu on a row.
    void AlterarCor(int id, const QColor &cor);
    void RetornarCor(int id);
    // "Informações sobre o painel".
    void Informacoes();

    int Contagem(int id) const { return FContagens.value(id); }
    int TotalGrupo(int grupo) const;
    int LinhasMenu() const;           // rows of the menu, expanded or not
    QList<int> LinhasVisiveis() const; // ids shown, in order
    QColor CorLinha(int id) const;
    int IDProcurador() const { return FIDProcurador; }
    int ProcuradorLogado() const { return FProcurador.Id; }
    int ModoAtual() const { return FTagAnterior; }
    int Recargas() const { return FRecargas; }
    QString TempoRestante() const;
    // The embedded window of a slot, or null; the one shown, or null with
    // "<Nenhum formulário aberto>".
    QWidget *Janela(TJanelaPainel janela) const;
    QWidget *JanelaVisivel() const;

    TGradeKolt *grdMenu = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnGraficos = nullptr;
    QPushButton *btnImprimir = nullptr;
    QToolButton *btnGeral = nullptr;
    QToolButton *btnProprio = nullptr;
    QToolButton *btnTrocar = nullptr;
    QPushButton *btnInfo = nullptr;
    QLabel *lblTempo = nullptr;
    QLabel *lblNenhum = nullptr;
    QStackedWidget *pcCliente = nullptr;
    QWidget *pnlGraficos = nullptr;

private:
    void CriarMenu();
    void ConstruirLinhas();
    void Recarregar();
    void LerGraficos();
    void MenuClicado(const QModelIndex &indice);
    void MenuDeCores(const QPoint &posicao);
    int IdDaLinhaAtual() const;
    QColor CorPadrao(int id) const;
    QWidget *Pagina(TJanelaPainel janela) const;
    void Guardar(TJanelaPainel janela, QWidget *criada);
    void JanelaFechada(TJanelaPainel janela);
    void MostrarPrimeiraAberta();
    void Mostrar(TJanelaPainel janela);
    void MarcarModo(int tag);
    void ManterLayoutPeticoes(TfrmPeticionamentoIntermediario *janela);
    void GuardarLayoutPeticoes(TfrmPeticionamentoIntermediario *janela);

    std::function<QDate()> FHoje;
    std::function<void()> FGerarEventos;
    TProcuradorPainel FProcurador;
    int FIDProcurador = -1;
    QString FTitulo;
    int FTagAnterior = 0;
    bool FIniciado = false;
    bool FCarregado = false;
    int FRecargas = 0;
    bool FComIntimacoes = true;
    QList<TLinhaMenuPainel> FLinhas;
    QHash<int, int> FContagens;
    QSet<int> FExpandidos;
    QTime FTempo;
    QTimer *FRelogio = nullptr;
    TConjuntoDados *FMenu = nullptr;
    std::array<QPointer<QWidget>, 7> FJanelas;
    std::array<QWidget *, 7> FPaginas{};
    QList<TGraficoPainel *> FGraficos;
};

void RegistrarJanelaPainelSituacional();
