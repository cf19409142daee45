#pragma once

#include "ExecucaoLote.h"
#include "F_Padrao.h"
#include "ListaPeticoes.h"

#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class QStandardItemModel;
class QTabWidget;
class TGradeKolt;

// "Peticionamentos Intermediários": the intermediate petitions of one
// execution or of one attorney, coloured by send status, with the actions
// on those ticked (or on the current one when none is).
class TfrmPeticionamentoIntermediario : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmPeticionamentoIntermediario(QWidget *pai = nullptr);

    // Embedded in a panel (no border, filling it): the petitions of that
    // status and attorney (0: all).
    static TfrmPeticionamentoIntermediario *Create(QWidget *painel, int AStatus, int AIDProcurador);
    // Embedded: one execution's petitions, without its close button.
    static TfrmPeticionamentoIntermediario *Create(QWidget *painel, int AIDExecucao, const QString &ANumProcesso);

    // Modal list of one execution's petitions.
    static void Peticionar(int AIDExecucao, const QString &ANumProcesso, QWidget *pai = nullptr);
    // Only the status given checked; the attorney's petitions (0: all).
    void Filtrar(int AStatus, int AIDProcurador);
    // One execution's petitions.
    void Filtrar(int AIDExecucao, const QString &ANumProcesso);
    void Atualizar();

    // The actions (the buttons call them inside ExecutarAcao).
    void Finalizar();
    void Reabrir();
    void Excluir();
    void Editar();
    void Novo();
    void Lembretes();
    void ConsultarExecucao();
    void ConsultarESAJ();
    // The row the pages show: the current one, else the first.
    const TLinhaPeticao *LinhaAtual() const;
    // "&Peticionar Eletronicamente", or "&Marcar como Enviado" on a row left
    // in sending.
    void Enviar();

    const QList<TLinhaPeticao> &Linhas() const { return FLinhas; }
    const QString &NumeroProcesso() const { return FNumeroProcesso; }
    // The ticked rows.
    QList<TLinhaPeticao> Marcadas() const;
    // The ticked rows, or the current one when none is.
    QList<TLinhaPeticao> Escolhidas() const;
    // How a petition goes to the court; a test gives its own.
    void DefinirEnvio(TListaPeticoes::TEnvioPeticao enviar) { FEnviar = std::move(enviar); }

    QCheckBox *chkAberto = nullptr;
    QCheckBox *chkFinalizado = nullptr;
    QCheckBox *chkEnviado = nullptr;
    QCheckBox *chkErro = nullptr;
    TGradeKolt *grdPeticoes = nullptr;
    QLabel *lblSelecionadas = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnFinalizar = nullptr;
    QPushButton *btnReabrir = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnEnviar = nullptr;   // Tag 1 "&Marcar como Enviado" on a row at status 4
    QPushButton *btnFechar = nullptr;
    QPushButton *btnLembretes = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnConsultar = nullptr;   // "Processo de Execução", "e-SAJ"
    QTabWidget *pcPaginas = nullptr;       // the list, the petition's files, the process's files
    QLabel *lblArquivos = nullptr;
    QWidget *pnlArquivos = nullptr;

protected:
    void FormClose(TCloseAction &acao) override;
    // The send-error list shows only the petitions left in sending.
    virtual bool SomenteErroEnvio() const { return false; }
    void AtualizarBotaoEnvio();

    QList<QWidget *> FQuadros;   // the legend's squares, in the order of the boxes

private:
    void Preencher();
    void AtualizarSelecao();
    void EnviarSelecionadas();
    void MudarPagina(int pagina);
    void MarcarComoEnviado();
    void AtualizarMantendoLinha();

    int FIDExecucao = 0;
    QString FNumeroProcesso;
    int FProcuradorFiltro = 0;
    int FIDProcurador = 0;
    bool FAcessoExclusao = false;
    QStandardItemModel *FModelo = nullptr;
    QList<TLinhaPeticao> FLinhas;
    TLoteUnico FLote;
    TListaPeticoes::TEnvioPeticao FEnviar = &TListaPeticoes::EnviarPeloModelo;
};

// "Peticionamentos Intermediários com erro de envio": the petitions left in
// sending, which the clerk checks at the court and then reopens or marks
// as sent.
class TfrmPeticionamentoIntermediarioErroEnvio : public TfrmPeticionamentoIntermediario
{
    Q_OBJECT

public:
    explicit TfrmPeticionamentoIntermediarioErroEnvio(QWidget *pai = nullptr);
    static TfrmPeticionamentoIntermediarioErroEnvio *Create(QWidget *painel, int AIDProcurador);

protected:
    bool SomenteErroEnvio() const override { return true; }
};

// The desk and the petition list in the program's registrations.
void RegistrarJanelaPeticionamentoIntermediario();
