/*
 * Shows stored reports in a grid, with the application text of the current one below, and previews
 * or prints that one. FormShow creates the monitor, opens its query and gives it to the grid; each
 * change of record then runs MostrarAplicacao. The grid only borrows the query that FMonitor owns,
 * so it must be detached before the monitor is destroyed, both in FormClose and in the destructor.
 * The buttons work on the monitor's current record after asking for a subtitle.
 */
#include "F_Monitor_de_Relatorios.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "MonitorRelatorios.h"
#include "SincronizaGrade.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Monitor_de_Relatorios::TF_Monitor_de_Relatorios(QWidget *pai)
    : TF_Padrao(QStringLiteral("Monitor de Relatórios"), pai)
{
    setObjectName(QStringLiteral("F_Monitor_de_Relatorios"));
    setMinimumSize(370, 297);

    auto *titulo = new QLabel(QStringLiteral("Relatórios Gerados"), this);
    grdRelatorios = new TGradeKolt(this);
    grdRelatorios->horizontalHeader()->setStretchLastSection(true);
    auto *rotuloAplicacao = new QLabel(QStringLiteral("Aplicação:"), this);
    mmAplicacao = new QPlainTextEdit(this);
    mmAplicacao->setReadOnly(true);
    mmAplicacao->setMaximumHeight(90);
    rotuloAplicacao->setBuddy(mmAplicacao);

    BT_Visualizar = new QPushButton(IconePadrao(43), QStringLiteral("&Visualizar"), this);
    BT_Imprimir = new QPushButton(IconePadrao(32), QStringLiteral("&Imprimir"), this);
    BT_Fechar = new QPushButton(IconePadrao(24), QStringLiteral("&Fechar"), this);
    connect(BT_Visualizar, &QPushButton::clicked, this, &TF_Monitor_de_Relatorios::BT_VisualizarClick);
    connect(BT_Imprimir, &QPushButton::clicked, this, &TF_Monitor_de_Relatorios::BT_ImprimirClick);
    connect(BT_Fechar, &QPushButton::clicked, this, &TF_Monitor_de_Relatorios::FecharJanela);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BT_Visualizar);
    botoes->addWidget(BT_Imprimir);
    botoes->addWidget(BT_Fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(grdRelatorios, 1);
    layout->addWidget(rotuloAplicacao);
    layout->addWidget(mmAplicacao);
    layout->addLayout(botoes);
    resize(520, 420);

    // A database older than the counters gains them here; when it cannot,
    // the clerk is told and the window still opens.
    if (!TMonitorRelatorios::CriarCamposContagem())
        Dialogos().Mensagem(QStringLiteral("Criação de Campos"),
                            QStringLiteral("Campos de contagem de impressão de\rrelatórios não puderam ser criados!\r"
                                           "Entre em contato com o Suporte\rpara a criação desses campos!"),
                            IDialogos::TIcone::Erro);
}

TF_Monitor_de_Relatorios::~TF_Monitor_de_Relatorios()
{
    // The grid lets go of the list before the list goes.
    grdRelatorios->setModel(nullptr);
}

void TF_Monitor_de_Relatorios::FormShow()
{
    TF_Padrao::FormShow();
    ExecutarAcao(this, [this] {
        // Created at the first show and kept for later ones; after FormClose has dropped it, the
        // next show makes a new one.
        if (!FMonitor)
            FMonitor = std::make_unique<TMonitorRelatorios>();
        FMonitor->Abrir();
        grdRelatorios->setModel(&FMonitor->qryRelatorios);
        SincronizarGradeConjunto(grdRelatorios, &FMonitor->qryRelatorios);
        // A repeated show finds the same monitor; UniqueConnection keeps the slot from being
        // connected, and so run, twice for each record change.
        connect(&FMonitor->qryRelatorios, &TConjuntoDados::RegistroMudou, this,
                &TF_Monitor_de_Relatorios::MostrarAplicacao, Qt::UniqueConnection);
        // Fills the text for the record the query opened on, without waiting for a record change.
        MostrarAplicacao();
    });
    // Worked out after the action, so that a missing monitor counts as empty and leaves both
    // buttons disabled.
    const bool vazio = !FMonitor || FMonitor->Vazio();
    BT_Visualizar->setEnabled(!vazio);
    BT_Imprimir->setEnabled(!vazio);
}

void TF_Monitor_de_Relatorios::FormClose(TCloseAction &acao)
{
    TF_Padrao::FormClose(acao);
    // The model belongs to the monitor released just below, so the grid must drop it first.
    grdRelatorios->setModel(nullptr);
    // Closing gives the report connection back.
    FMonitor.reset();
}

void TF_Monitor_de_Relatorios::MostrarAplicacao()
{
    // An empty list or a missing monitor clears the text, so the text of an earlier report does
    // not remain.
    mmAplicacao->setPlainText(FMonitor && !FMonitor->Vazio() ? FMonitor->Aplicacao() : QString());
}

QString TF_Monitor_de_Relatorios::PedirSubTitulo() const
{
    // Needs a monitor with a current record; both buttons check that before calling. The
    // description is read again on cancel, so whatever the dialog left in subTitulo is discarded.
    QString subTitulo = FMonitor->Descricao();
    if (!Dialogos().EntrarTexto(QStringLiteral("Gerador de Relatório"), QStringLiteral("Informe o Subtitulo do Relatório:"),
                                subTitulo))
        subTitulo = FMonitor->Descricao();
    return subTitulo;
}

void TF_Monitor_de_Relatorios::BT_VisualizarClick()
{
    if (!FMonitor || FMonitor->Vazio())
        return;
    ExecutarAcao(this, [this] { FMonitor->Visualizar(PedirSubTitulo()); });
}

void TF_Monitor_de_Relatorios::BT_ImprimirClick()
{
    if (!FMonitor || FMonitor->Vazio())
        return;
    // Asked before the action starts, so the handlers below cover the printing alone.
    const QString subTitulo = PedirSubTitulo();
    ExecutarAcao(
        this,
        [&] {
            try {
                FMonitor->Imprimir(subTitulo);
            } catch (const EAbortado &) {
                // An abort is passed on unchanged, ahead of the general handler, so that it does
                // not get the generator's prefix.
                throw;
            } catch (const EKoltErro &erro) {
                // The clerk is told the failure is the generator's.
                throw EKoltErro(QStringLiteral("Erro no Gerado ") + erro.Mensagem());
            }
        },
        QStringLiteral("Atenção!!!"));
}
