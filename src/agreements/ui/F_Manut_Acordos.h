#pragma once

#include "Banco.h"
#include "BotoesManutAcordos.h"
#include "frmCicloCadastro.h"
#include "ManutAcordos.h"

#include <memory>

class QAction;
class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TConjuntoDados;
class TConstrutorDeFiltro;
class TGradeKolt;

// "Manutenção de Acordos": finds agreement carnês through the debts they
// were made from (quick filter by debtor, inscription, agreement number and
// carnê status), shows a carnê's instalments with the sums of their values
// and payments, posts an instalment by hand and changes an instalment's
// status (restitution, annulment, cancelled payment) or due date. The
// rules are in ManutAcordos.h; every change is one unit of work.
//
// The change of an instalment runs on the shell's record cycle (Ciclo): a
// manual posting is its Novo, a status change its Editar, "Gravar" its
// Salvar; every button is one of its actions, with its rule in
// BotoesManutAcordos.h. A posting or status change being typed is an
// unsaved edit: closing the window, all windows, the user or the program
// asks the question. A refused save leaves what was typed in place.
class TF_Manut_Acordos : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Manut_Acordos(QWidget *pai = nullptr);
    ~TF_Manut_Acordos() override;

    // ---- Quick filter, shown when FILTRAP is "N" (otherwise the composer
    // opens with the window and "Filtrar" applies it)
    QGroupBox *pnlFiltroRapido = nullptr;
    QLineEdit *edtDevedor = nullptr;
    QLineEdit *edtInscricao = nullptr;
    QLineEdit *edtAcordo = nullptr;
    QCheckBox *chkAberto = nullptr;
    QCheckBox *chkComPagto = nullptr;
    QCheckBox *chkCancelado = nullptr;
    QCheckBox *chkQuitado = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnPegarDevedor = nullptr;
    QPushButton *btnLimparDevedor = nullptr;
    QPushButton *btnLimparInscricao = nullptr;
    QPushButton *btnLimparAcordo = nullptr;
    // The filter composer (shown unless FILTRAP is "N") and its readable text.
    QPushButton *btnFiltrar = nullptr;
    QLabel *lblFiltro = nullptr;

    // ---- Pages
    QTabWidget *pgcAcordos = nullptr;
    TGradeKolt *grdAcordos = nullptr;
    TGradeKolt *grdParcelas = nullptr;
    QLabel *lblOrigem = nullptr;
    QLabel *lblCarne = nullptr;

    // ---- Instalment change
    QLabel *lblValor = nullptr;
    QLineEdit *edtValor = nullptr;
    QDateTimeEdit *edtDataPagto = nullptr;
    QDateTimeEdit *edtVencimento = nullptr;
    QRadioButton *rbRestituicao = nullptr;
    QRadioButton *rbAnulada = nullptr;
    QRadioButton *rbCancelado = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnBaixa = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    // "Processos": record a process for the instalment, or list its processes.
    QToolButton *btnProcessos = nullptr;
    QAction *mniIncluirProcesso = nullptr;
    QAction *mniConsultarProcesso = nullptr;

    TConjuntoDados &Acordos() const { return *FAcordos; }
    TConjuntoDados &Parcelas() const { return *FParcelas; }

    // The clerk's actions, as the buttons run them.
    void Filtrar();
    void MostrarDetalhes();
    void Baixa();
    void Editar();
    void Gravar();
    void Cancelar();
    // The filter composer, then the quick filter.
    void Composicao();
    // Opening unless FILTRAP is "N": every status box checked, then the
    // composer; its condition alone lists the agreements (none: all of
    // them), a cancelled composer leaves the list empty.
    void ComposicaoInicial();
    // The debtor of the quick filter from the person picker.
    void PegarDevedor();
    void IncluirProcesso();
    void ConsultarProcesso();

protected:
    // Once shown, the composer of the opening (ComposicaoInicial) is called
    // from the event loop, so that the window is on screen behind it.
    void FormShow() override;
    // The grids' last column takes the width left over.
    void resizeEvent(QResizeEvent *evento) override;
    // Saving before the window closes asks the window's questions first.
    void SalvarAlteracoes() override;
    // The cycle's steps: open the posting or the status change, write it,
    // drop what was typed.
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void EstadoMudou() override;

private:
    QWidget *MontarFiltro(QWidget *pai);
    void Listar(const QString &condicao, const TValoresSQL &valores);
    void MostrarFiltroComposto();
    void MontarDetalhes(QWidget *pai);
    void PrepararConjuntos();
    void AbrirParcelas();
    int ParcelaAtual() const;
    QVariant ValorParcela(const QString &campo) const;
    void EscolhaMudou();
    TAlteracaoStatusAcordo Escolha() const;
    void LigarCiclo();
    TContextoManutAcordos Contexto() const;
    void LimparEdicao();
    // The list or the row moved: the list's rows given to the cycle, the
    // buttons drawn.
    void Botoes();
    void Imprimir();
    void AjustarGrades();

    std::unique_ptr<TConjuntoDados> FAcordos;
    std::unique_ptr<TConjuntoDados> FParcelas;
    bool FGerencia = false;
    int FCarne = -1;
    int FProcesso = 0;        // PROCESSO: 0 always, 1 never, 2 optional
    bool FRapido = true;      // FILTRAP other than "N": the composer is offered
    bool FProcessoFeito = false; // "Incluir" waits for the list to move
    std::unique_ptr<TConstrutorDeFiltro> FConstrutor;
};
