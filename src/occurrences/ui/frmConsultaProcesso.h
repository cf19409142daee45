#pragma once

#include "F_Padrao.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;

// The details of one protocol process ("number/year"): interested party,
// subject, current place, receipt, and the dispatches and tramitations in
// two tabs. The list window (TfrmConsultaProcesso) keeps one of these
// hidden and shows its group gbDetalhes inside its own right half.
class TfrmConsultaProcessoDetalhes : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmConsultaProcessoDetalhes(QWidget *pai = nullptr);

    QLineEdit *edProcesso = nullptr;        // "number/year"
    QPushButton *btPesquisar = nullptr;
    QGroupBox *gbDetalhes = nullptr;        // "Processo " + the text once found
    QLabel *lblNomeInteressado = nullptr;
    QLabel *lblGrupoInteressado = nullptr;
    QLabel *lblAssunto = nullptr;
    QLabel *lblLocalizacao = nullptr;
    QLabel *lblDataRecebimento = nullptr;
    QLabel *lblInscricao = nullptr;
    QTabWidget *pcDetalhes = nullptr;
    QWidget *tsDespachos = nullptr;
    QWidget *tsTramitacoes = nullptr;
    TGradeKolt *grdDespachos = nullptr;
    TGradeKolt *grdTramitacoes = nullptr;
    QLabel *lblDespachoUsuario = nullptr;   // "Efetuado por:"
    QLabel *lblDespachoData = nullptr;      // "Efetuado em:"
    QLabel *lblDespachoMotivo = nullptr;    // "Motivo:"
    QPlainTextEdit *mmHistorico = nullptr;  // "Histórico"
    QLabel *lblEnviadoPor = nullptr;        // "Enviado por:"
    QLabel *lblTramitacaoMotivo = nullptr;  // "Motivo:"
    QLabel *lblDestino = nullptr;           // "Destino:"
    QLabel *lblRecebidoPor = nullptr;       // "Recebido por:"
    QLabel *lblEnviadoEm = nullptr;         // "Enviado em:"
    QLabel *lblRecebidoEm = nullptr;
    TConjuntoDados *quDespachos = nullptr;
    TConjuntoDados *quTramitacoes = nullptr;

    // Shows the process of the text typed in edProcesso. A text that does
    // not read as "number/year", or a process the protocol lacks, is told
    // to the clerk ("Pesquisar Processo") and leaves the details empty.
    void Pesquisar();
    // Sets the text and searches.
    void Pesquisar(const QString &processo);

private:
    void MontarCabecalho(QWidget *pai);
    void MontarDespachos();
    void MontarTramitacoes();
    void Limpar();
    void MostrarDespacho();
    void MostrarTramitacao();
};

// "Consulta de Processos": the protocol processes of one inscription, with
// the details of the chosen one beside the list. A borderless window of
// its own that frees itself when closed.
class TfrmConsultaProcesso : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmConsultaProcesso(QWidget *pai = nullptr);
    ~TfrmConsultaProcesso() override;

    // Opens the list of the processes the protocol registered for the
    // inscription in that module (empty: the session's module) or in no
    // module. An empty inscription shows "Selecione uma inscrição para
    // efetuar a procura" and throws EAbortado, so the caller's action ends
    // without a further message. When nothing is found the window closes
    // and "Inscrição não encontrada no Protocolo!" is shown.
    static void BuscaProcessoPorInscricao(const QString &Inscricao, const QString &Modulo);

    QGroupBox *gbInscricao = nullptr;   // "Consulta Processo por Inscricao" (hidden)
    QLineEdit *edInscricao = nullptr;
    TGradeKolt *grdProcessos = nullptr;
    QWidget *pnlDetalhes = nullptr;     // holds the details' group
    QPushButton *btFechar = nullptr;    // "&Fechar"
    TConjuntoDados *quProcessos = nullptr;
    TfrmConsultaProcessoDetalhes *Detalhes() const { return FDetalhes; }

    // Lists the processes of the inscription; false when there are none.
    bool Pesquisar(const QString &inscricao, const QString &modulo);

protected:
    bool event(QEvent *evento) override;

private:
    void ProcessoMudou();
    void RetomarFoco();

    TfrmConsultaProcessoDetalhes *FDetalhes = nullptr;
};
