#pragma once

#include "ConjuntoDados.h"
#include "ExecucaoCritica.h"
#include "LoteExecucao.h"
#include "frmConfiguracaoCritica.h"

#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TcxProgressControl;
class TGradeKolt;

// The page "Criticar Inscrições" of the execution batch window: the checks
// with their counters, the run with its progress and "Interromper", the
// list of the items with findings (the persons of an item as its detail
// rows), "Corrigir Fração", the removals of inscriptions and persons, and
// the critique's configuration. The window enables pre-filing when a run
// or a removal says so.
class TfrmExecucaoCritica : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmExecucaoCritica(QWidget *pai = nullptr);
    ~TfrmExecucaoCritica() override;

    // Entering the page for the batch: the counters at 0, the list empty,
    // the parties check only for electronic batches of a client in "SP".
    // podePreAjuizar: the clerk holds management or the critique right.
    void Entrar(const TLoteExecucao &lote, int itens, bool podePreAjuizar);

    // The options text of the last run, for the audit line of pre-filing.
    QString Opcoes() const { return FFim.Opcoes; }
    const TFimCritica &Fim() const { return FFim; }
    TConjuntoDados &Lista() { return FLista; }

    // Ticks or unticks "Remover Pessoa" for the person of the item, as a
    // double click or Enter on the person's row does.
    void AlternarRemocao(int item, int pessoa);

    QCheckBox *ckFracao = nullptr;
    QCheckBox *ckEnderecoEntrega = nullptr;
    QCheckBox *ckEnderecoImovel = nullptr;
    QCheckBox *ckCpfCnpj = nullptr;
    QCheckBox *ckContribuinte = nullptr;
    QCheckBox *ckSituacao = nullptr;
    QCheckBox *ckPartes = nullptr;
    QCheckBox *ckSomente = nullptr;
    QLabel *lbTotal = nullptr;
    QLabel *lbAtual = nullptr;
    QLabel *lbPendencias = nullptr;
    QLabel *lbFracao = nullptr;
    QLabel *lbEnderecoEntrega = nullptr;
    QLabel *lbEnderecoImovel = nullptr;
    QLabel *lbCpfCnpj = nullptr;
    QLabel *lbContribuinte = nullptr;
    QLabel *lbSituacao = nullptr;
    QLabel *lbPartes = nullptr;
    QProgressBar *pbProgresso = nullptr;
    TGradeKolt *grdCritica = nullptr;
    QCheckBox *ckSelecionarTodos = nullptr;
    QPushButton *btCriticar = nullptr;
    QPushButton *btInterromper = nullptr;
    QPushButton *btConfiguracoes = nullptr;
    QPushButton *btCorrigirFracao = nullptr;
    QPushButton *btRemover = nullptr;
    QAction *acRemoverInscricoes = nullptr;
    QAction *acRemoverPessoas = nullptr;
    QAction *acSelecionarRemoverPessoas = nullptr;
    QPushButton *btExportar = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btFechar = nullptr;

signals:
    // A run is under way (true) or over: the window's steps follow.
    void EmExecucao(bool executando);
    // A run without findings, or removals that emptied the list.
    void PreAjuizamentoLiberado();
    // Items of the batch were changed or removed; restantes: items left.
    void ItensAlterados(int restantes);
    void FecharPedido();

private:
    QWidget *GrupoCritica();
    QWidget *Botoes();
    void MontarListas();
    TChecagensCritica Checagens() const;
    void Criticar();
    void Executando(bool executando);
    void MostrarContadores();
    void MostrarLista();
    void Marcar(bool todas, bool marcar);
    TLinhaCritica *LinhaDa(int linhaOrigem);
    void CorrigirFracao();
    void RemoverInscricoes();
    void RemoverPessoas();
    void SelecionarERemoverPessoas();
    void PessoaAtivada(int linhaGrade);
    // The person of a detail row of the grid; null on other rows.
    const TPessoaCritica *PessoaDaLinha(int linhaGrade);
    void Configurar();
    void Exportar();
    void Imprimir();

    TLoteExecucao FLote;
    int FItens = 0;
    bool FPodePreAjuizar = false;
    bool FParar = false;
    bool FNomesLivres = false;   // CARACESP "S", read at each run
    TPartesImovelCritica FImovel;
    TFimCritica FFim;
    TConjuntoDados FLista;
    TConjuntoDados FPessoas;   // the grid's detail level
    std::unique_ptr<TcxProgressControl> FBarra;
};
