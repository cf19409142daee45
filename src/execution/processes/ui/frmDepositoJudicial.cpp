/*
 * Shows a list of judicial deposits with the notes, movements and debts of the current one, and
 * lets the user add, inactivate or print. FLista owns the data: the three grids use its Depositos,
 * Movimentos and Dividas as their models, so this window only lays out, asks and reports. Data is
 * loaded through FLista, and Mostrar must follow each load to bring the notes and buttons into
 * line. The user's commands run inside ExecutarAcao, where an exception abandons the remaining
 * steps of the command.
 */
#include "frmDepositoJudicial.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "SincronizaGrade.h"
#include "ImprimirGuiaQuita.h"
#include "frmCadastroDepositoJudicial.h"
#include "relDepositoJudicial.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

void TfrmDepositoJudicial::Depositos(int idExecucao, int status, double valor, QWidget *pai)
{
    // Wraps the single process in a list of one and passes penhora as false, so registering and
    // inactivating stay available.
    Depositos({TProcessoDepositoJudicial{idExecucao, status, valor}}, false, pai);
}

void TfrmDepositoJudicial::Depositos(const QList<TProcessoDepositoJudicial> &processos, bool penhora, QWidget *pai)
{
    // Lives on the stack for the length of exec(), so the window and its list are gone when this
    // returns, and no result reaches the caller.
    TfrmDepositoJudicial janela(processos, penhora, pai);
    janela.exec();
}

TfrmDepositoJudicial::TfrmDepositoJudicial(const QList<TProcessoDepositoJudicial> &processos, bool penhora, QWidget *pai)
    : QDialog(pai)
    , FLista(processos, penhora)
{
    setObjectName(QStringLiteral("frmDepositoJudicial"));
    setWindowTitle(QStringLiteral("Depósitos Judiciais"));
    setModal(true);
    // Must come before the connections: the buttons, the check box and the grids are null until
    // Montar creates them.
    Montar();
    connect(btnNovo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(btnInativar, &QPushButton::clicked, this, [this] { Inativar(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Switching the box reads the list again with or without the inactive deposits, then refreshes
    // what depends on it.
    connect(chkInativos, &QCheckBox::toggled, this, [this](bool inativos) {
        ExecutarAcao(this, [this, inativos] {
            FLista.Abrir(inativos);
            Mostrar();
        });
    });
    SincronizarGradeConjunto(grdDepositos, &FLista.Depositos);
    // The notes come from the current record, so they have to be written again whenever another
    // deposit becomes current.
    connect(&FLista.Depositos, &TConjuntoDados::RegistroMudou, this, [this] { Mostrar(); });
    // The first load is made by hand: the check box starts clear and emits no toggled signal for
    // it, so false here matches what it shows.
    ExecutarAcao(this, [this] {
        FLista.Abrir(false);
        Mostrar();
    });
    resize(1000, 600);
}

void TfrmDepositoJudicial::Montar()
{
    grdDepositos = new TGradeKolt(this);
    grdDepositos->setObjectName(QStringLiteral("grdDepositos"));
    grdDepositos->setModel(&FLista.Depositos);
    memObservacoes = new QPlainTextEdit(this);
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    memObservacoes->setReadOnly(true);
    memObservacoes->setFixedHeight(60);

    grdMovimentos = new TGradeKolt(this);
    grdMovimentos->setObjectName(QStringLiteral("grdMovimentos"));
    grdMovimentos->setModel(&FLista.Movimentos);
    // Totals VL_CONTA under the grid and groups the rows by TP_LANCAMENTO; Mostrar later opens
    // those groups.
    grdMovimentos->DefinirResumos({TResumoGrade{QStringLiteral("VL_CONTA"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00")}});
    grdMovimentos->DefinirAgrupamento({{QStringLiteral("TP_LANCAMENTO"), false}});
    grdDividas = new TGradeKolt(this);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    grdDividas->setModel(&FLista.Dividas);
    grdDividas->DefinirResumos({TResumoGrade{QStringLiteral("VALOR_DIVIDA"), TTipoResumo::Soma, QStringLiteral(",0.00")},
                                TResumoGrade{QStringLiteral("VALOR_PAGO"), TTipoResumo::Soma, QStringLiteral(",0.00")}});

    auto *grpMovimentos = new QGroupBox(QStringLiteral("Movimentos"), this);
    (new QVBoxLayout(grpMovimentos))->addWidget(grdMovimentos);
    auto *grpDividas = new QGroupBox(QStringLiteral("Dívidas"), this);
    (new QVBoxLayout(grpDividas))->addWidget(grdDividas);
    auto *detalhes = new QHBoxLayout;
    detalhes->addWidget(grpMovimentos);
    detalhes->addWidget(grpDividas);

    chkInativos = new QCheckBox(QStringLiteral("Exibir Inativos"), this);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    btnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    ImgBotao(btnNovo, 1);
    btnInativar = new QPushButton(QStringLiteral("&Inativar"), this);
    btnInativar->setObjectName(QStringLiteral("btnInativar"));
    ImgBotao(btnInativar, 41);
    btnImprimir = new QPushButton(QStringLiteral("I&mprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    ImgBotao(btnImprimir, 32);
    // With a menu set, pressing the button opens the menu, so btnImprimir has no clicked
    // connection; each entry calls its own print method.
    auto *menuImprimir = new QMenu(btnImprimir);
    menuImprimir->addAction(QStringLiteral("Depósito"), this, [this] { ImprimirDepositos(); });
    menuImprimir->addAction(QStringLiteral("Guia"), this, [this] { ImprimirGuia(); });
    btnImprimir->setMenu(menuImprimir);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnFechar, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(chkInativos);
    botoes->addStretch();
    botoes->addWidget(btnNovo);
    botoes->addWidget(btnInativar);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    // The stretch factors share the spare height 2 to 3 between the deposits and the detail grids,
    // while the notes keep their fixed 60 pixels.
    layout->addWidget(grdDepositos, 2);
    layout->addWidget(new QLabel(QStringLiteral("Observações"), this));
    layout->addWidget(memObservacoes);
    layout->addLayout(detalhes, 3);
    layout->addLayout(botoes);
}

// Brings the notes, buttons and groups into line with what FLista already holds; it loads nothing,
// so call it after Abrir, Recarregar or Inativar.
void TfrmDepositoJudicial::Mostrar()
{
    const bool temDeposito = FLista.Depositos.rowCount() > 0;
    // With no rows there is no current record to read, so the notes are cleared instead of keeping
    // the text of an earlier deposit.
    memObservacoes->setPlainText(temDeposito ? FLista.Depositos.Valor(QStringLiteral("OBS_DEPOSITO")).toString() : QString());
    btnNovo->setEnabled(!FLista.Penhora());
    // Needs both a list that is not a seizure lot's and at least one row: three deposits with
    // Penhora() true leave it disabled, as does an empty ordinary list. Printing is not restricted
    // here.
    btnInativar->setEnabled(!FLista.Penhora() && temDeposito);
    grdMovimentos->ExpandirTudo();
}

void TfrmDepositoJudicial::Novo()
{
    bool salvo = false;
    ExecutarAcao(this, [this, &salvo] {
        // Checked before the entry window opens, so an exception here spares the user from filling
        // in a deposit that would be refused.
        FLista.ConferirNovo();
        salvo = TfrmCadastroDepositoJudicial::Novo(FLista.Processos(), this);
        if (salvo) {
            // Only a saved deposit changes the list, so a cancelled entry leaves the rows and the
            // current record as they were.
            FLista.Recarregar();
            Mostrar();
        }
    }, QStringLiteral("Novo Depósito"), IDialogos::TIcone::Aviso);
}

void TfrmDepositoJudicial::Inativar()
{
    ExecutarAcao(this, [this] {
        // The order matters: this check comes before the question, and the group's refusal is
        // asked for only after the user agrees. Nothing is inactivated until all three have
        // passed.
        FLista.ConferirInativar();
        if (!Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Deseja realmente inativar este depósito judicial?")))
            return;
        const QString recusa = FLista.RecusaGrupo();
        // An empty text means no objection. Otherwise the throw leaves the lambda, so neither the
        // inactivation nor the success message below is reached.
        if (!recusa.isEmpty())
            throw ERecusa(QStringLiteral("Inativar"), QStringLiteral("Não foi possivel Inativar o Depósito Judicial: \n") + recusa);
        FLista.Inativar();
        Mostrar();
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Depósitos Judicial inativado."), IDialogos::TIcone::Informacao);
    }, QStringLiteral("Aviso"), IDialogos::TIcone::Aviso);
}

void TfrmDepositoJudicial::ImprimirDepositos()
{
    // Prints for the whole list of processes the window was opened with, not just for the deposit
    // currently selected.
    ExecutarAcao(this, [this] { TrelDepositoJudicial::ImprimirLote(FLista.ListaProcessos()); });
}

void TfrmDepositoJudicial::ImprimirGuia()
{
    // Unlike the deposit report, this follows the current record: the guide is the one FLista
    // gives as current.
    ExecutarAcao(this, [this] { ImprimirGuiaQuita(FLista.GuiaAtual(), 12); }, QString(), IDialogos::TIcone::Aviso);
}
