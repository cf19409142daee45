#pragma once

#include "CicloCadastro.h"
#include "ListaOcorrencias.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFrameDocumentos;
class TGradeKolt;

// The occurrences of one record in a panel that other windows embed (the
// debt register, the execution processes, the agreements, the taxpayers):
// the list on the left, the selected occurrence read-only on the right, the
// buttons to add, edit, view, inactivate and print them, and the "Anexos"
// tab with the selected occurrence's documents. The owning window binds it
// with FrameOn; the rules live in TListaOcorrencias, occurrences are written
// only through the process dialog (TF_Processos).
class TFrame_Ocorrencias : public QWidget
{
    Q_OBJECT

public:
    explicit TFrame_Ocorrencias(QWidget *pai = nullptr);

    // Binds the panel to a record: KOCD with a debt's D000, KOPR with an
    // execution, KOCA with a carnê, KOPA with an instalment, WUXE with a
    // person; AManutenir offers the maintenance buttons. Database errors
    // reach the owning window.
    void FrameOn(const QString &ATipo, int Referencial, bool AManutenir);

    // An occurrence is being written: the panel's cycle is inserting or
    // editing while the process dialog is open. The execution window reads
    // this before it lets the clerk change tabs.
    bool ManutOcorrencia() const { return FCiclo.EmEdicao(); }
    const TCicloCadastro &Ciclo() const { return FCiclo; }

    TListaOcorrencias &Lista() { return FLista; }

    // The actions (the owning windows forward "&Novo" and "Todas as
    // Parcelas" to the first and the last).
    void Bt_IncOcoClick();
    void Bt_AltOcoClick();
    void btnInativarOcoClick();
    void btVisualizarClick();
    void btImprimirClick();
    void chk_TodasParcelasClick();
    void chkExibirInativosClick();
    void rbDividaClick();
    void rbExecucaoClick();

    // The colour of the process and year fields for a process check.
    static QColor CorProcesso(TEstadoProcesso estado);

    QWidget *pnlTopo = nullptr;
    QRadioButton *rbDivida = nullptr;
    QRadioButton *rbExecucao = nullptr;
    QTabWidget *pgcOcorrencias = nullptr;
    QWidget *tabOcorrencias = nullptr;
    QWidget *tabAnexos = nullptr;
    TGradeKolt *grdOcorrencias = nullptr;
    QCheckBox *chk_TodasParcelas = nullptr;
    QCheckBox *chkExibirInativos = nullptr;
    QPushButton *btExpandir = nullptr;
    QPushButton *btRetrair = nullptr;
    QLineEdit *edtProcesso = nullptr;
    QLineEdit *edtAno = nullptr;
    QLineEdit *edtData = nullptr;
    QComboBox *cbTipo = nullptr;
    QComboBox *cbOcorrencia = nullptr;
    QPlainTextEdit *mmHistorico = nullptr;
    QWidget *pnLegenda = nullptr;
    // The three status marks beside the year; at most one shows.
    QLabel *imgValido = nullptr;
    QLabel *imgInexistente = nullptr;
    QLabel *imgInvalido = nullptr;
    QWidget *pnlBotoes = nullptr;
    QPushButton *btVisualizar = nullptr;
    QPushButton *Bt_IncOco = nullptr;
    QPushButton *Bt_AltOco = nullptr;
    QPushButton *btnInativarOco = nullptr;
    QPushButton *btImprimir = nullptr;
    TFrameDocumentos *FrameDocumentos = nullptr;

private:
    QWidget *JanelaDona() const;
    void Refazer(const QString &ATipo, int Referencial, bool AManutenir);
    void MostrarLista();
    void MostrarOcorrencia();
    void MostrarProcesso(TEstadoProcesso estado);
    void Botoes();
    void IrParaUltima();
    bool DepoisDoDialogo(bool gravou);
    bool EscreverNoDialogo(bool nova, const std::function<bool()> &dialogo);
    void AbaMudou(int indice);

    TListaOcorrencias FLista;
    // Browsing, or an occurrence being written in the process dialog.
    TCicloCadastro FCiclo;
    bool FPreenchendo = false;
};
