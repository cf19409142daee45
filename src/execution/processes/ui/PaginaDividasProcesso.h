#pragma once

#include "CicloCadastro.h"
#include "ConjuntoDados.h"
#include "DetalhesDivida.h"
#include "DicionarioDados.h"
#include "DividasProcesso.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class TFrameAcordosDivida;
class TFrameCoResponsaveis;
class TFrame_Ocorrencias;
class TGradeDicionario;
class TGradeKolt;
class TPaginasDicionario;

// "Dí&vidas do Processo" of the execution process window: the debts of the
// current process on the debt register's generated pages, their removal
// from the process and the removed ones put back, debts under friendly
// collection added, a debt's occurrences, origin instalments, agreements
// and co-responsibles. A debt and a detail's due date are edited on record
// cycles of their own; while either is in edit the page keeps the clerk on
// it, and the window asks about them before it closes.
class TPaginaDividasProcesso : public QWidget
{
    Q_OBJECT

public:
    // The fixed sub-pages; the debt's generated edit pages stand after the
    // first one (spGerada).
    enum TSubPagina { spPrincipal = 0, spHistorico = 1, spDetalhes = 2, spAcordos = 3, spCoResponsaveis = 4, spGerada = -1 };

    explicit TPaginaDividasProcesso(QWidget *pai = nullptr);
    ~TPaginaDividasProcesso() override;

    // Entering the page for the process.
    void MostrarProcesso(int idExecucao);
    // Leaving it: the removed-debts list closes.
    void Sair();
    // False, after saying why, while a debt or a detail is in edit.
    bool PodeSair();
    // The debts grid takes the layout kept in the file when it is built, or
    // at once when it already is; nothing when the file holds none.
    void CarregarLayoutGrade(const QString &arquivo);

    bool AlteracoesPendentes() const;
    void SalvarAlteracoes();
    void DescartarAlteracoes();

    const TProcessoDividas &Processo() const { return FProcesso; }
    int DividaAtual() const;
    TConjuntoDados *Dividas() const { return FDic.GridDataSet(); }
    TConjuntoDados &Detalhes() { return FDetalhesLista; }
    TConjuntoDados &Excluidas() { return FExcluidas; }
    TCicloCadastro &CicloDivida() { return FCiclo; }
    TCicloCadastro &CicloDetalhe() { return FCicloDetalhe; }
    // The tab index of a fixed sub-page, and the sub-page of a tab index.
    int Indice(TSubPagina subPagina) const;
    TSubPagina SubPagina(int indice) const;

    QTabWidget *pcDividas = nullptr;
    TGradeKolt *grdDividas = nullptr;
    QCheckBox *ckExcluidas = nullptr;
    TGradeKolt *grdExcluidas = nullptr;
    TFrame_Ocorrencias *FrameHistorico = nullptr;
    TFrameAcordosDivida *FrameAcordos = nullptr;
    QCheckBox *ckExpandir = nullptr;
    TFrameCoResponsaveis *FrameCoResponsaveis = nullptr;

    // The debt buttons.
    QPushButton *btDeducao = nullptr;
    QPushButton *btEditar = nullptr;
    QPushButton *btSalvar = nullptr;
    QPushButton *btCancelar = nullptr;
    QPushButton *btExcluir = nullptr;
    QToolButton *btReadicionar = nullptr;
    QPushButton *btMemoria = nullptr;

    // The details sub-page.
    QLabel *lbBanda = nullptr;
    TGradeKolt *grdDetalhes = nullptr;
    QCheckBox *ckInativos = nullptr;
    QPushButton *btEditarDetalhe = nullptr;
    QPushButton *btAditamentos = nullptr;
    QPushButton *btDesativar = nullptr;
    QPushButton *btImprimirDetalhe = nullptr;
    QPushButton *btSalvarDetalhe = nullptr;
    QPushButton *btCancelarDetalhe = nullptr;
    QDateTimeEdit *edVencimento = nullptr;

    // The actions, as the buttons run them.
    void Excluir();
    void ReadicionarExcluidas();
    void AdicionarCobranca();
    void AlterarStatusDetalhes();
    void Aditamentos();
    void Deducao();
    void ImprimirDetalhes();
    void Memoria();
    void AbrirExcluidas();

signals:
    // Debts left or entered the process: the window reads its list again.
    void ProcessoAlterado();

private:
    QWidget *MontarPrincipal();
    QWidget *MontarDetalhes();
    QWidget *MontarAcordos();
    void LigarCiclos();
    void AtivarDicionario();
    void AplicarLayoutGrade();
    void DefinirTextos();
    void MostrarTextosNasPaginas();
    void Recarregar();
    void SubPaginaMudou(int indice);
    bool PodeTrocarSubPagina(int destino);
    void MostrarSubPagina(TSubPagina subPagina);
    void CarregarDetalhes();
    void Botoes();
    QList<int> DividasSelecionadas() const;
    QList<int> LinhasDetalhe() const;
    TPerguntasDividasProcesso Perguntas();
    void GravarDivida();

    TProcessoDividas FProcesso;
    TDicionario_Dados FDic;
    std::unique_ptr<TPaginasDicionario> FPaginas;
    TGradeDicionario *FGradeDic = nullptr;
    bool FAtivo = false;
    QString FArquivoLayout;
    TConjuntoDados FExcluidas;
    TConjuntoDados FDetalhesLista;
    QList<TDetalheDivida> FDetalhes;
    TDividaDetalhes FDivida;
    TCicloCadastro FCiclo;
    TCicloCadastro FCicloDetalhe;
    QWidget *FFixas[5] = {};
    int FSubPagina = 0;   // tab index shown
    bool FVoltouAoPrincipal = false;
    QHash<int, QString> FNomes;   // person names of the debts shown
    // The texts of the coded columns by field, for a row and its plain text.
    QHash<QString, std::function<QString(int linha, const QString &texto)>> FTextos;

    bool FGerencia = false;   // KOLT_GERE_PROEX
    bool FDeduc = false;      // KOLT_GERE_DEDUC
    bool FRemida = false;     // KOLT_GERE_REMIDA
    bool FCadiv = false;      // KOLT_GERE_CADIV
    bool FBadit = false;      // KOLT_GERE_BADIT
};
