#pragma once

#include "F_Padrao.h"
#include "PeticionamentoIntermediario.h"

#include <QPointer>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;
class TfrmPeticionamentoIntermediario;

// "Pendências do Painel": the electronic execution processes behind one
// counter of the panel's last group, with what is pending and the action
// suggested; the clerk ticks processes and resolves them in bulk or
// disregards their pending events. Lives inside the panel.
class TfrmPendenciasPainel : public TF_Padrao
{
    Q_OBJECT

public:
    TfrmPendenciasPainel(QWidget *dono, QWidget *pai, int linha, int procurador, int procuradorLogado);
    // The list's layout is kept for the clerk.
    ~TfrmPendenciasPainel() override;

    // The list of the panel row (28 to 34) read again.
    void Filtrar(int linha, int procurador, int procuradorLogado);
    // What the panel does after a resolution or a disregard: its counters
    // read again.
    void DefinirAoResolver(std::function<void()> aoResolver) { FAoResolver = std::move(aoResolver); }
    // What a test replaces: the services of the petitions the bulk
    // resolution generates and sends.
    void DefinirServicos(TServicosPeticionamento servicos) { FServicos = std::move(servicos); }

    // The actions of "&Consultar Processo" and of the second tab.
    void ConsultarProcesso();
    void ConsultarOnline();
    void MostrarArquivos();

    // The actions of "O&pções".
    void ResolverPendencias();
    void DesconsiderarPendencias();
    // Ticks a row (from 0), or every row.
    void Selecionar(int linha, bool selecionada);
    void SelecionarTodas(bool selecionadas);

    TConjuntoDados &Lista() const { return *FLista; }
    TConjuntoDados &Dividas() const { return *FDividas; }
    int Selecionados() const { return FSelecionados; }
    int Linha() const { return FLinha; }

    TGradeKolt *grdProcessos = nullptr;
    QCheckBox *chkSelecao = nullptr;
    QLabel *lblBanda = nullptr;
    QLabel *lblSelecao = nullptr;
    QPushButton *btnConsultar = nullptr;
    QPushButton *btnOpcoes = nullptr;
    QPushButton *btnExportar = nullptr;
    QPushButton *btnFechar = nullptr;
    QAction *actResolver = nullptr;
    QAction *actDesconsiderar = nullptr;
    QTabWidget *pcPaginas = nullptr;

private:
    void ContarSelecao();
    void Recarregar();
    void MostrarPeticoes();

    int FLinha = 28;
    int FProcurador = 0;
    int FProcuradorLogado = 0;
    int FSelecionados = 0;
    TConjuntoDados *FLista = nullptr;
    TConjuntoDados *FDividas = nullptr;
    QWidget *FArquivos = nullptr;
    QPointer<QWidget> FTimeline;
    QWidget *FPeticoes = nullptr;
    TfrmPeticionamentoIntermediario *FPeticoesProcesso = nullptr;
    std::function<void()> FAoResolver;
    TServicosPeticionamento FServicos = TServicosPeticionamento::Padrao();
};
