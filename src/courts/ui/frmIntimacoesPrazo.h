#pragma once

#include "dmExecucaoPrazo.h"
#include "frmCicloCadastro.h"

#include <QChar>
#include <QDate>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TConjuntoDados;
class TGradeKolt;

// "Lembretes": the deadline reminders of execution processes. As a modal
// picker (SelecionarPrazo) it lists the reminders, which a holder of
// KOLT_GERE_LEMBPEXE creates, edits, inactivates and deletes on the page
// "Detalhes"; embedded in the situational panel (Create) it lists the
// processes of active reminders of one class ("#" no prazo, "$" vencendo,
// "%" vencido), grouped by reminder, with their actions.
class TfrmIntimacoesPrazo : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TfrmIntimacoesPrazo(QWidget *pai = nullptr);

    // The picker: the reminder chosen with "&Selecionar" and its name, -1
    // when closed without choosing.
    static int SelecionarPrazo(QString &nome, QWidget *pai = nullptr);
    static int SelecionarPrazo(QWidget *pai = nullptr);

    // The panel's processes view, filling painel, filtered by classe.
    static TfrmIntimacoesPrazo *Create(QWidget *dono, QWidget *painel, QChar classe, int procurador,
                                       int procuradorLogado);
    // Checks only the class named ("#", "$" or "%") and reads again.
    void Filtrar(QChar classe, int procurador, int procuradorLogado);

    // The day the classes are reckoned on; the server's date unless a test
    // sets another.
    void DefinirHoje(const QDate &hoje) { FHoje = hoje; }

    // The actions (the buttons call them).
    void Selecionar();
    void AtivarInativar();
    void RemoverProcessos();
    void GerarIntermediaria();
    void ConsultarProcesso();
    void ConsultarESAJ();
    void LerLembretes();
    void LerProcessos();

    int IDPrazo() const { return FIDPrazo; }
    const QString &DescricaoPrazo() const { return FDescricaoPrazo; }
    TConjuntoDados &Lembretes() const { return *FLembretes; }
    TConjuntoDados &Processos() const { return *FProcessos; }

    QStackedWidget *pcPaginas = nullptr;   // "Lembretes", "Detalhes", "Prazos"
    // Lembretes
    TGradeKolt *grdLembretes = nullptr;
    QCheckBox *chkInativos = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnInativar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnFechar = nullptr;
    // Detalhes
    QLineEdit *edtNome = nullptr;
    QSpinBox *edtPrazo = nullptr;
    QSpinBox *edtIntervalo = nullptr;
    QPlainTextEdit *edtObservacao = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    // Prazos
    QCheckBox *chkNoPrazo = nullptr;
    QCheckBox *chkVencendo = nullptr;
    QCheckBox *chkVencido = nullptr;
    QTabWidget *pcProcessos = nullptr;   // "&Processos", "Arq&uivos do Processo"
    TGradeKolt *grdProcessos = nullptr;
    QWidget *tsArquivos = nullptr;
    QLabel *lblSelecionados = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnGerarIntermediaria = nullptr;
    QPushButton *btnImprimir = nullptr;
    QToolButton *btnConsultar = nullptr;
    QPushButton *btnFecharPrazos = nullptr;

protected:
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    bool ConfirmarExclusao() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    QWidget *MontarLembretes();
    QWidget *MontarDetalhes();
    QWidget *MontarPrazos();
    void DefinirCoresProcessos();
    void ClasseMudou(QCheckBox *caixa);
    void AtualizarSelecionados();
    void MostrarArquivos();
    // The source rows chosen: the selected ones, else the current one.
    QList<int> LinhasEscolhidas() const;
    // The ticked rows of the processes.
    QList<int> LinhasMarcadas() const;
    int IdLembreteAtual() const;
    QDate Hoje();

    TdmExecucaoPrazo FDM;
    TConjuntoDados *FLembretes = nullptr;
    TConjuntoDados *FProcessos = nullptr;
    int FIDPrazo = -1;
    QString FDescricaoPrazo;
    int FProcurador = 0;
    int FProcuradorLogado = 0;
    int FGravado = 0;
    QDate FHoje;
    QPointer<QWidget> FTimeline;
};
