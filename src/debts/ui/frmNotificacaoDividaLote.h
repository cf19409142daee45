#pragma once

#include "F_Padrao.h"
#include "NotificacaoDividaLote.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TConjuntoDados;
class TDicionario_Dados;
class TGradeKolt;
class TcxProgressControl;

// "Geração de Lotes para Notificação de Dívidas": the notice batches in
// four steps (TNotificacaoDividaLote): the batch's settings, the debts it
// holds, the generation of its notices and their printing.
class TfrmNotificacaoDividaLote : public TF_Padrao
{
    Q_OBJECT

public:
    enum TPagina { pgLista = 0, pgConfiguracao, pgItens, pgGeracao, pgImpressao };

    explicit TfrmNotificacaoDividaLote(QWidget *pai = nullptr);
    ~TfrmNotificacaoDividaLote() override;

    QRadioButton *rbLotes = nullptr;          // "Selecionar Lote"
    QRadioButton *rbItens = nullptr;          // "Adição/Remoção"
    QRadioButton *rbGeracao = nullptr;        // "Geração"
    QRadioButton *rbImpressao = nullptr;      // "Impressão"
    QStackedWidget *pcPaginas = nullptr;
    // List
    TGradeKolt *grdLotes = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    // Settings
    QLineEdit *edDescricao = nullptr;
    QComboBox *cbGrupo = nullptr;
    QComboBox *cbModelo = nullptr;
    QSpinBox *spSeqNum = nullptr;
    QCheckBox *chkIndividual = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    // Items
    TGradeKolt *grdItens = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    // Generation
    QLabel *lblTotal = nullptr;
    QLabel *lblProcessadas = nullptr;
    QCheckBox *chkReprocessar = nullptr;
    QProgressBar *pbGeracao = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnInterromper = nullptr;
    // Printing
    TGradeKolt *grdNotificacoes = nullptr;
    QPushButton *btnImprimir = nullptr;
    // Steps
    QPushButton *btnPassarEtapa = nullptr;
    QPushButton *btnVoltarEtapa = nullptr;
    QPushButton *btnFechar = nullptr;

    TConjuntoDados &Lotes() const { return *FLotes; }
    TConjuntoDados &Itens() const { return *FItens; }
    TConjuntoDados &NotificacoesLote() const { return *FNotificacoes; }
    const TLoteNotificacao &Lote() const { return FLote; }
    // Shows the merged documents; the program shows them in the PDF
    // viewer, tests may keep them.
    std::function<void(const QByteArray &pdf)> MostrarPDF;

    // Notifies the debts through an individual batch without showing the
    // window (the register's entry for one debt or its filtered debts);
    // the notices are shown in the PDF viewer.
    static bool NotificarDividas(const QList<int> &dividas, QWidget *pai = nullptr);

    void CarregarLotes();
    void btnNovoClick();
    void btnEditarClick();
    void btnSalvarClick();
    // The current batch of the list, opened at its step.
    void AbrirLote();
    void btnAdicionarClick();
    void btnRemoverClick();
    void btnPassarEtapaClick();
    void btnVoltarEtapaClick();
    void PrepararGeracao();
    void btnGerarClick();
    void btnImprimirClick();

private:
    void MontarJanela();
    QWidget *PaginaLista();
    QWidget *PaginaConfiguracao();
    QWidget *PaginaItens();
    QWidget *PaginaGeracao();
    QWidget *PaginaImpressao();
    void MostrarPagina(TPagina pagina);
    void CarregarModelos();
    void Etapas();

    TConjuntoDados *FLotes = nullptr;
    TConjuntoDados *FItens = nullptr;
    TConjuntoDados *FNotificacoes = nullptr;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TcxProgressControl> FProgresso;
    TLoteNotificacao FLote;
};
