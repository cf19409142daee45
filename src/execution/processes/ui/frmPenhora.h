#pragma once

#include "ConjuntoDados.h"
#include "ListaLotesPenhora.h"
#include "LotesPenhora.h"
#include "frmCicloCadastro.h"

class IControleProgresso;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TGradeKolt;

// "Penhoras / Arrestos": the seizure lots under their filters with the
// debts of each, their statuses, release flags, projection, guide and
// prints; and the composition of a new lot from processes added by number
// and year or by CNJ number. What is listed, checked and written is the
// logic library's. Composing a new lot is the window's record cycle: Novo
// opens the composition page, Salvar writes the lot, Cancelar drops it.
class TfrmPenhora : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TfrmPenhora(QWidget *dono = nullptr);
    ~TfrmPenhora() override;

    TConjuntoDados Lotes;
    TConjuntoDados Dividas;
    TConjuntoDados Processos;
    TConjuntoDados DividasProcesso;
    TComposicaoPenhora Composicao;

    QStackedWidget *pgcPaginas = nullptr;
    // Page "Penhoras".
    QComboBox *cbxExibir = nullptr;
    QComboBox *cbxFiltrarPor = nullptr;
    QComboBox *cbxModulo = nullptr;
    QLineEdit *edtFiltro = nullptr;
    QPushButton *btnDevedor = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QCheckBox *chkAbertas = nullptr;
    QCheckBox *chkCanceladas = nullptr;
    QCheckBox *chkEncerradas = nullptr;
    QCheckBox *chkSuspensas = nullptr;
    TGradeKolt *grdLotes = nullptr;
    QPlainTextEdit *memObservacoes = nullptr;
    TGradeKolt *grdDividas = nullptr;
    QCheckBox *chkGuiaTodas = nullptr;
    QCheckBox *chkAcordoTodas = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnProjetar = nullptr;
    QPushButton *btnOpcoes = nullptr;
    QPushButton *btnFechar = nullptr;
    // Page "Adicionar Dívidas".
    QSpinBox *edtAno = nullptr;
    QDateTimeEdit *edtData = nullptr;
    QLineEdit *edtObservacao = nullptr;
    QDoubleSpinBox *edtValor = nullptr;
    QComboBox *cbxTipo = nullptr;
    // A number and year ("1234/2023") or a CNJ number, as digits or as
    // the CNJ mask shows it.
    QLineEdit *edtProcesso = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QCheckBox *chkComAcordo = nullptr;
    QCheckBox *chkAtualizar = nullptr;
    TGradeKolt *grdProcessos = nullptr;
    TGradeKolt *grdDividasProcesso = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The filter the page's controls give.
    TFiltroLotesPenhora Filtro() const;
    void AbrirLotes();
    void Filtrar();
    void EscolherDevedor();
    void Novo();
    void Adicionar();
    void Remover(int modo);
    // "Processos da mesma inscrição" / "Processos do mesmo devedor" of the
    // debt selected in the composition.
    void AdicionarRelacionados(bool porDevedor);
    void Salvar();
    void Cancelar();
    void Projetar();
    void MudarStatus(TStatusPenhora status);
    void LiberarTodas(bool acordo, bool liberar);
    void GerarGuia();
    void ConsultarGuias();
    void ImprimirSelecionado();
    void ImprimirListados();
    // The title "Registros listados" prints under.
    QString TituloListados() const;

    // The batch seizure of the subpoena desk: the run's choices asked in
    // the lot dialog (and the intermediate petition profile, when the
    // lots offer them), one lot per CNJ number, then the log in the alert
    // window "Log de penhoras / arrestos em lote". False when the clerk
    // cancelled the choices.
    static bool PenhorarProcesso(const QList<TItemPenhoraLote> &itens, IControleProgresso *progresso,
                                 QWidget *pai = nullptr);

protected:
    void IniciarInsercao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;

private:
    void MontarPaginaLotes(QWidget *pagina);
    void MontarPaginaComposicao(QWidget *pagina);
    void MostrarComposicao();
    void MostrarDividasProcesso();
    void FiltroMudou();
    void StatusMudou(QCheckBox *alterada);
    void LiberacaoEditada(const QModelIndex &inicio);
    int LoteSelecionado() const;
    void OferecerIntermediaria(const QList<TProcessoPenhora> &processos, int tipo);

    int FDevedor = 0;
    TDadosPenhora FGravado;      // the lot the last save wrote
    int FAtualizaDividas = 0;    // ATUADIVI
};

void RegistrarJanelaPenhora();
