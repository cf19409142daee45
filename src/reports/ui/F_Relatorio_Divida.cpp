/*
 * Lets the clerk choose a year and origins, processes the annual debt report and then shows it as
 * prepared pages or as a chart. btnProcessarClick validates the choice, asks for confirmation and
 * runs FRelatorio with FProgresso, which also carries the request to stop. Preview and chart read
 * the result kept in FRelatorio, so they are enabled after a completed run and disabled by
 * NaoProcessado as soon as the year or the origins change.
 */
#include "F_Relatorio_Divida.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_GraficoDivida.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelDivida.h"
#include "RelatorioLayout.h"
#include "cxProgressControl.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TF_Relatorio_Divida::TF_Relatorio_Divida(QWidget *pai)
    : TF_Padrao(QStringLiteral("Relatório Anual de Dívida Ativa"), pai)
    , FRelatorio(std::make_unique<TRelDivida>())
{
    setObjectName(QStringLiteral("F_Relatorio_Divida"));
    auto *layout = new QVBoxLayout(this);

    auto *linhaAno = new QHBoxLayout;
    linhaAno->addWidget(new QLabel(QStringLiteral("Ano:"), this));
    edtAno = new QDateEdit(this);
    edtAno->setObjectName(QStringLiteral("edtAno"));
    edtAno->setDisplayFormat(QStringLiteral("yyyy"));
    edtAno->setDate(ServerToday());
    linhaAno->addWidget(edtAno);
    linhaAno->addStretch();
    layout->addLayout(linhaAno);

    auto *grpOrigem = new QGroupBox(QStringLiteral("Filtro por Origem"), this);
    auto *colunaOrigem = new QVBoxLayout(grpOrigem);
    ckTodas = new QCheckBox(QStringLiteral("Todas as Origens"), grpOrigem);
    ckTodas->setObjectName(QStringLiteral("ckTodas"));
    colunaOrigem->addWidget(ckTodas);
    ckOrigem = new QListWidget(grpOrigem);
    ckOrigem->setObjectName(QStringLiteral("ckOrigem"));
    for (const QString &origem : TRelDivida::OrigensDisponiveis) {
        auto *item = new QListWidgetItem(origem, ckOrigem);
        // Without the selectable flag an item can be ticked but not highlighted, so the tick is
        // the one mark of choice, and Origem() reads just that.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ckOrigem->setMaximumHeight(90);
    colunaOrigem->addWidget(ckOrigem);
    layout->addWidget(grpOrigem);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 25);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);

    auto *botoes = new QHBoxLayout;
    const auto botao = [this, botoes](const QString &texto, const char *nome, int imagem) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        ImgBotao(b, imagem);
        botoes->addWidget(b);
        return b;
    };
    botoes->addStretch();
    btnProcessar = botao(QStringLiteral("&Processar"), "btnProcessar", 38);
    btnCancelar = botao(QStringLiteral("&Cancelar"), "btnCancelar", 10);
    btnVisualizar = botao(QStringLiteral("&Visualizar"), "btnVisualizar", 64);
    btnGrafico = botao(QStringLiteral("&Gráfico"), "btnGrafico", 27);
    btnFechar = botao(QStringLiteral("&Fechar"), "btnFechar", 24);
    layout->addLayout(botoes);
    btnCancelar->setVisible(false);
    resize(560, 330);

    FProgresso = std::make_unique<TcxProgressControl>(ProgressBar1);
    NaoProcessado();

    connect(btnProcessar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnProcessarClick(); }, windowTitle()); });
    // Stops after the month under way; the Part asks nothing.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { FProgresso->SolicitarParada(); });
    connect(btnVisualizar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnVisualizarClick(); }, windowTitle()); });
    connect(btnGrafico, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnGraficoClick(); }, windowTitle()); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    // The result in FRelatorio belongs to the year it was processed for, while the title is built
    // from the year on screen; a change must therefore disable preview and chart until the next
    // run.
    connect(edtAno, &QDateEdit::dateChanged, this, [this] { NaoProcessado(); });
    connect(ckTodas, &QCheckBox::clicked, this, [this] { ckTodasClick(); });
    connect(ckOrigem, &QListWidget::itemChanged, this, [this] {
        if (btnVisualizar->isEnabled())
            NaoProcessado();
    });
}

// Defaulted here, where the headers of TRelDivida and TcxProgressControl are included, so the
// unique_ptr members are destroyed with their types complete.
TF_Relatorio_Divida::~TF_Relatorio_Divida() = default;

QString TF_Relatorio_Divida::Ano() const
{
    return edtAno->date().isValid() ? edtAno->date().toString(QStringLiteral("yyyy")) : QString();
}

// The code of an origin is the first four characters of its list text; "ABCD - text" would give
// "ABCD". "Todas as Origens" needs no special case, because ckTodasClick has ticked the items one
// by one.
QStringList TF_Relatorio_Divida::Origem() const
{
    QStringList origens;
    for (int i = 0; i < ckOrigem->count(); ++i)
        if (ckOrigem->item(i)->checkState() == Qt::Checked)
            origens.append(ckOrigem->item(i)->text().left(4));
    return origens;
}

void TF_Relatorio_Divida::NaoProcessado(bool esconderTexto)
{
    ProgressBar1->setValue(0);
    if (esconderTexto)
        ProgressBar1->setTextVisible(false);
    btnProcessar->setEnabled(true);
    btnVisualizar->setEnabled(false);
    btnGrafico->setEnabled(false);
}

void TF_Relatorio_Divida::EmProcessamento(bool processando)
{
    btnCancelar->setVisible(processando);
    btnProcessar->setVisible(!processando);
    btnFechar->setEnabled(!processando);
    ProgressBar1->setTextVisible(processando);
}

void TF_Relatorio_Divida::ckTodasClick()
{
    const bool todas = ckTodas->isChecked();
    {
        // Without the blocker the first changed item would emit itemChanged and run
        // NaoProcessado() with its default argument. The reset is done once below instead, with
        // false, which leaves the bar's text visibility alone.
        const QSignalBlocker bloqueio(ckOrigem);
        for (int i = 0; i < ckOrigem->count(); ++i)
            ckOrigem->item(i)->setCheckState(todas ? Qt::Checked : Qt::Unchecked);
    }
    ckOrigem->setEnabled(!todas);
    if (btnVisualizar->isEnabled())
        NaoProcessado(false);
}

void TF_Relatorio_Divida::btnProcessarClick()
{
    // The focus is moved before Validar, so it already stands on the year if Validar refuses the
    // empty one by throwing.
    if (Ano().isEmpty())
        edtAno->setFocus();
    TRelDivida::Validar(Ano(), Origem());
    if (!Dialogos().Pergunta(QStringLiteral("Atenção"),
                             QStringLiteral("A operação de processamento pode ser demorada. Deseja continuar?")))
        return;
    EmProcessamento(true);
    bool terminou = false;
    try {
        terminou = FRelatorio->Processar(Ano().toInt(), Origem(), *FProgresso);
    } catch (...) {
        // A failing statement leaves the window as it was before processing.
        EmProcessamento(false);
        NaoProcessado();
        throw;
    }
    // The normal buttons come back before the result is looked at, since the cancelled case leaves
    // by an exception.
    EmProcessamento(false);
    if (!terminou) {
        NaoProcessado();
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Operação cancelada."));
    }
    ProgressBar1->setValue(ProgressBar1->maximum());
    // The same choice isn't processed twice in a row: the button stays off until a changed year or
    // origin runs NaoProcessado.
    btnProcessar->setEnabled(false);
    btnVisualizar->setEnabled(true);
    btnGrafico->setEnabled(true);
    Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Relatório processado com sucesso!"),
                        IDialogos::TIcone::Informacao);
}

void TF_Relatorio_Divida::btnVisualizarClick()
{
    // Year and origins are read from the screen again. They still match the processed data,
    // because changing either one disables this button.
    const QString titulo = TRelDivida::Titulo(Ano(), Origem());
    JanelasImpressao()->Visualizar(FRelatorio->Relatorio(titulo, ServerNow()).PrepararPaginas());
}

void TF_Relatorio_Divida::btnGraficoClick()
{
    // The parent is this window's own parent, so closing this window doesn't destroy the chart;
    // WA_DeleteOnClose frees the chart when it is closed itself.
    auto *grafico = new TF_GraficoDivida(FRelatorio->Meses(), Ano(), parentWidget());
    grafico->setAttribute(Qt::WA_DeleteOnClose);
    grafico->show();
}
