#pragma once

#include "AcoesExecucao.h"

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class TfrmProcessosExecucao;

// The drop-downs of the process window: "Ações &Individuais" on the
// current process, "Ações em &Lotes" on every listed process, and the
// list's "I&mprimir". Each item is enabled by its access key when the
// window is made; the buttons only outside editing with a non-empty list.
// The electronic-filing items show only when the main window shows its
// subpoena menu (HABINTPS); after their checks they open the windows that
// electronic filing registers (ServicosPeticionamento.h).
class TMenusProcessosExecucao : public QObject
{
    Q_OBJECT

public:
    explicit TMenusProcessosExecucao(TfrmProcessosExecucao &janela);

    QToolButton *btAcoesIndividuais = nullptr;
    QToolButton *btAcoesLote = nullptr;
    QMenu *mnIndividuais = nullptr;
    QMenu *mnLote = nullptr;
    QMenu *mnImprimir = nullptr;

    // The item of a menu (submenus included) by its text; null when none.
    static QAction *Item(QMenu *menu, const QString &texto);
    // The buttons' state after a move in the list or a change of mode.
    void Atualizar();

private:
    QAction *Adicionar(QMenu *menu, const QString &texto, const QString &chave, void (TMenusProcessosExecucao::*acao)());
    void MontarIndividuais();
    void MontarLote();
    void MontarImprimir();

    // Runs inside the window's error boundary, then reopens the list.
    void Rodar(const std::function<void()> &acao, bool reabrir = true);
    TProcessoAcao Atual() const;
    QString Texto(const char *campo) const;

    void CancelarProcesso();
    void ReativarProcesso();
    void Desmembrar();
    void Quitar();
    void ReverterQuitacao();
    void Apensar();
    void Desapensar();
    void TransferirDebito();
    void SuspenderDebito();
    void CancelarDividas();
    void ReativarDebito();
    void SubstituirProcesso();
    void GerarGuia();
    void Ajuizar();
    void SimularAcordo();
    void ConsultarInscricao();
    void ConsultarPrescricao();
    void Peticionar();
    void PeticaoAvulsa();
    void Lembrete();
    void Evento();
    void ConsultaOnline();
    void Depositos();
    void Leilao();

    void SuspenderFiltro();
    void ReativarFiltro();
    void CancelarFiltro();
    void TramitarFiltro();
    void AjuizarFiltro();
    void DesfazerAjuizamento();
    void DescontarFiltro();
    void DepositoFiltro();
    void PeticionarFiltro();
    void EventoFiltro();
    void LembreteFiltro();

    void ImprimirConsulta();
    void DividasEmAjuizamento();
    void CdaDireto();
    void CdaVisualizar();
    void CdaIndividual();
    void Peticao();
    void DepositosIndividual();
    void DepositosLote();
    void Relatorio();
    void DocumentosLote();

    void ImprimirCDA(const QList<int> &processos, bool direto);

    TfrmProcessosExecucao &FJanela;
    TdmAcoesExecucao FAcoes;
    bool FEletronico = false;
    QAction *FCancelarProcesso = nullptr;
};
