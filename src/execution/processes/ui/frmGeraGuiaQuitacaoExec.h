#pragma once

#include "ConjuntoDados.h"
#include "F_Padrao.h"
#include "LimitesLeilao.h"

#include <QList>
#include <QString>

class QDateTimeEdit;
class QPushButton;
class TGradeKolt;
class TResponsavelGuia;

// "Gerar Guia de Quitação": the payoff guide of the open debts of chosen
// execution processes of one inscription. The processes are listed, the
// debts of the selected ones shown with their sums; "&Gerar" refuses a past
// due date, an empty choice and debts a seizure lot blocks, then writes the
// guide (GuiaQuitacaoExecucao) and offers to print it.
class TfrmGeraGuiaQuitacaoExec : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmGeraGuiaQuitacaoExec(QWidget *dono = nullptr);
    ~TfrmGeraGuiaQuitacaoExec() override;

    // Opens the window for the processes of the inscription, in the main
    // window's area when there is one. The process window calls it after
    // its own checks.
    static TfrmGeraGuiaQuitacaoExec *GerarGuiaQuitacao(const QString &inscricao);
    // The same over the processes whose debts the bound condition picks.
    static TfrmGeraGuiaQuitacaoExec *GerarGuiaQuitacao(const TCondicaoGuiaProcesso &condicao);

    // Lists the processes of the inscription.
    void Abrir(const QString &inscricao);
    void Abrir(const TCondicaoGuiaProcesso &condicao);
    // The selected processes, in the list's order.
    QList<int> Selecionados() const;
    // The guide made; 0 when none.
    int GuiaGerada() const { return FGuia; }

    TConjuntoDados Processos;
    TConjuntoDados Dividas;
    TGradeKolt *grdProcessos = nullptr;
    TGradeKolt *grdDividas = nullptr;
    QDateTimeEdit *edtVencimento = nullptr;
    TResponsavelGuia *pnlResponsavel = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnFechar = nullptr;

    void SelecaoMudou();
    void VencimentoDigitado();
    void Gerar();

private:
    static TfrmGeraGuiaQuitacaoExec *Mostrar(TfrmGeraGuiaQuitacaoExec *janela);
    void ListaAberta();

    int FGuia = 0;
};
