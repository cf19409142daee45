/*
 * Runs the debtors report from a small window and lets the clerk stop it half way.
 * BT_ImprimirClick asks for confirmation and hands over to imprimirNaoVencidas, which gives the
 * pass FProgresso for its progress and its stop request. EmPassagem switches the window between
 * idle and running, so a start has to be matched by a return to idle on success, stop and error
 * alike.
 */
#include "F_RelDevedores.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "Q_RelDevedores.h"
#include "RelatorioLayout.h"
#include "cxProgressControl.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TF_RelDevedores::TF_RelDevedores(QWidget *pai)
    : TF_Padrao(QStringLiteral("Devedores"), pai)
{
    setObjectName(QStringLiteral("F_RelDevedores"));
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Seleção de Impressão"), this);
    auto *linha = new QHBoxLayout(grupo);
    linha->addWidget(new QLabel(QStringLiteral("Imprimir também as parcelas não vencidas"), grupo));
    ComboBox1 = new QComboBox(grupo);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    ComboBox1->setCurrentIndex(1);
    linha->addWidget(ComboBox1);
    layout->addWidget(grupo);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    layout->addWidget(ProgressBar1);

    auto *Painel_Botoes = new QHBoxLayout;
    BT_Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BT_Imprimir->setObjectName(QStringLiteral("BT_Imprimir"));
    BT_Imprimir->setToolTip(QStringLiteral("Imprimir Fichas Cadastrais\ndos Registros Selecionados."));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancela o \nprocessamento "));
    btnCancelar->setVisible(false);
    ImgBotao(btnCancelar, 10);
    BT_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BT_Fechar->setObjectName(QStringLiteral("BT_Fechar"));
    BT_Fechar->setToolTip(QStringLiteral("Fecha a\nJanela"));
    Painel_Botoes->addStretch();
    Painel_Botoes->addWidget(BT_Imprimir);
    Painel_Botoes->addWidget(btnCancelar);
    Painel_Botoes->addWidget(BT_Fechar);
    layout->addStretch();
    layout->addLayout(Painel_Botoes);
    resize(480, 150);

    // Made after the bar, which it takes as its display, and before the cancel button is connected
    // to it.
    FProgresso = std::make_unique<TcxProgressControl>(ProgressBar1);
    connect(BT_Imprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { BT_ImprimirClick(); }, windowTitle()); });
    // The Part's cancel asks nothing: the pass stops before its next row.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { FProgresso->SolicitarParada(); });
    connect(BT_Fechar, &QPushButton::clicked, this, [this] { close(); });
}

// Defined here because the header only declares TcxProgressControl, and the unique_ptr needs the
// full type to delete it.
TF_RelDevedores::~TF_RelDevedores() = default;

void TF_RelDevedores::BT_ImprimirClick()
{
    // Asked before anything changes: a refusal ends the action without an exception and leaves the
    // window idle.
    if (!Dialogos().Pergunta(QStringLiteral("Atenção"),
                             QStringLiteral("O processo de impressão pode ser demorado. Deseja continuar?")))
        return;
    imprimirNaoVencidas();
}

void TF_RelDevedores::EmPassagem(bool passando)
{
    btnCancelar->setVisible(passando);
    BT_Imprimir->setVisible(!passando);
    BT_Fechar->setEnabled(!passando);
    ProgressBar1->setVisible(passando);
    // The bar is emptied on the way out, so the next pass does not open with the last one's value.
    if (!passando)
        ProgressBar1->setValue(0);
}

void TF_RelDevedores::imprimirNaoVencidas()
{
    // The combo is editable and the comparison is exact: only the text "Sim" asks for the
    // instalments not yet due, and whatever else stands in the field counts as no.
    TQ_RelDevedores relatorio(ComboBox1->currentText() == QLatin1String("Sim"));
    EmPassagem(true);
    bool terminou = false;
    try {
        terminou = relatorio.Gerar(*FProgresso, ServerNow().date());
    } catch (...) {
        // Without this the window would keep its print button hidden and its close button disabled
        // after an error. The rethrow leaves the report of the error to ExecutarAcao.
        EmPassagem(false);
        throw;
    }
    EmPassagem(false);
    // A stopped pass is neither previewed nor audited. The audit comes last, so an exception from
    // the preview also leaves no entry.
    if (!terminou)
        return;
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
    TQ_RelDevedores::Auditar();
}
