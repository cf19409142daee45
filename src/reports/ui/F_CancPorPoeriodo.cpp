/*
 * Lets the clerk choose a period, tributes and, in a panel that opens on demand, occurrence kinds
 * and occurrences, then previews the matching report. The constructor builds the widgets and gives
 * the two occurrence lists to a TListasOcorrencias, which btnFiltroExtraClick loads and
 * btnImprimirClick reads. Whether the panel is open is itself part of the filter, so the two
 * methods depend on each other through pnFiltro.
 */
#include "F_CancPorPoeriodo.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "FiltroPeriodo.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "ListasOcorrencias.h"
#include "PaginasPreparadas.h"
#include "Q_CancelamentoPorPeriodo.h"
#include "RelatorioLayout.h"
#include "RelatoriosPeriodo.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TF_CancPorPoeriodo::TF_CancPorPoeriodo(QWidget *pai)
    : TF_Padrao(QStringLiteral("Filtro de Cancelamento por Periodo"), pai)
{
    setObjectName(QStringLiteral("F_CancPorPoeriodo"));
    auto *layout = new QVBoxLayout(this);

    // dtpINI and dtpFIM are filled in by this call, so they must not be used before it.
    auto *grpPeriodo = NovoGrupoPeriodo(this, QStringLiteral("Filtrar por período"), dtpINI, dtpFIM);
    layout->addWidget(grpPeriodo);

    auto *grpTributos = new QGroupBox(QStringLiteral("Tributos"), this);
    auto *colunaTributos = new QVBoxLayout(grpTributos);
    clbTributos = new QListWidget(grpTributos);
    clbTributos->setObjectName(QStringLiteral("clbTributos"));
    for (const auto &[codigo, texto] : RelatoriosPeriodo::Tributos()) {
        auto *item = new QListWidgetItem(texto, clbTributos);
        item->setData(Qt::UserRole, codigo);
        // The flags are replaced and not added to: a line can be ticked but not selected, so no
        // highlight competes with the tick.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    colunaTributos->addWidget(clbTributos);
    ckTributos = new QCheckBox(QStringLiteral("Selecionar todos tributos"), grpTributos);
    ckTributos->setObjectName(QStringLiteral("ckTributos"));
    colunaTributos->addWidget(ckTributos);
    layout->addWidget(grpTributos, 1);

    btnFiltroExtra = new QPushButton(QStringLiteral("Filtro extra"), this);
    btnFiltroExtra->setObjectName(QStringLiteral("btnFiltroExtra"));
    ImgBotao(btnFiltroExtra, 25);
    layout->addWidget(btnFiltroExtra, 0, Qt::AlignLeft);
    pnFiltro = new QFrame(this);
    pnFiltro->setObjectName(QStringLiteral("pnFiltro"));
    auto *grade = new QGridLayout(pnFiltro);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Tipos de Ocorrências"), pnFiltro), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Ocorrências"), pnFiltro), 0, 1);
    ckTpOcorrencia = new QListWidget(pnFiltro);
    ckTpOcorrencia->setObjectName(QStringLiteral("ckTpOcorrencia"));
    ckOcorrencia = new QListWidget(pnFiltro);
    ckOcorrencia->setObjectName(QStringLiteral("ckOcorrencia"));
    grade->addWidget(ckTpOcorrencia, 1, 0);
    grade->addWidget(ckOcorrencia, 1, 1);
    ckSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar todas ocorrências"), pnFiltro);
    ckSelecionarTodos->setObjectName(QStringLiteral("ckSelecionarTodos"));
    grade->addWidget(ckSelecionarTodos, 2, 1);
    pnFiltro->setVisible(false);
    layout->addWidget(pnFiltro, 1);
    // The helper receives the lists by pointer, so both lists and the check box must exist before
    // this line. The window is passed as its last argument, and the lists stay empty until the
    // panel is first opened.
    FOcorrencias = new TListasOcorrencias(ckTpOcorrencia, ckOcorrencia, nullptr, ckSelecionarTodos, this);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    AdicionarBotoesImprimirSair(botoes, this, btnImprimir, btnSair);
    layout->addLayout(botoes);
    resize(560, 460);

    // The clicked signal fires only for the user's own click, so changing the box from code leaves
    // the ticks in the list alone.
    connect(ckTributos, &QCheckBox::clicked, this,
            [this](bool marcado) { TListasOcorrencias::SelecionarTodos(clbTributos, marcado); });
    connect(btnFiltroExtra, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnFiltroExtraClick(); }, windowTitle()); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, windowTitle()); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
}

// Toggles the panel. The kinds are loaded at each opening, before the panel appears, so an
// exception while loading leaves it closed and the window at its old size.
void TF_CancPorPoeriodo::btnFiltroExtraClick()
{
    const bool abrir = !pnFiltro->isVisible();
    if (abrir)
        FOcorrencias->PegaTpOcorrencia(RelatoriosPeriodo::TiposOcorrenciaCancelamento());
    pnFiltro->setVisible(abrir);
    // The window grows and shrinks by the same 200 pixels: from the initial height of 460 it goes
    // to 660 and back.
    resize(width(), height() + (abrir ? 200 : -200));
}

void TF_CancPorPoeriodo::btnImprimirClick()
{
    TFiltroCancelamento filtro;
    filtro.Inicio = DataDoCampo(dtpINI);
    filtro.Fim = DataDoCampo(dtpFIM);
    // Only ticked tributes are passed on, by code and in list order; with no tick the list stays
    // empty.
    for (int i = 0; i < clbTributos->count(); ++i)
        if (clbTributos->item(i)->checkState() == Qt::Checked)
            filtro.Tributos.append(clbTributos->item(i)->data(Qt::UserRole).toString());
    // A closed panel means no occurrence filter, even if lines inside it are still ticked.
    // Occurrences are read only when at least one kind is ticked, so the filter never carries
    // occurrences without a kind.
    if (pnFiltro->isVisible()) {
        filtro.TiposOcorrencia = FOcorrencias->TiposMarcados();
        if (!filtro.TiposOcorrencia.isEmpty())
            filtro.Ocorrencias = FOcorrencias->OcorrenciasMarcadas();
    }
    // Abrir runs with the filter before the layout is requested, and the title is built from the
    // same two dates, so heading and data refer to one period.
    TQ_CancelamentoPorPeriodo relatorio;
    relatorio.Abrir(filtro);
    JanelasImpressao()->Visualizar(
        relatorio.Relatorio(TQ_CancelamentoPorPeriodo::Titulo(filtro.Inicio, filtro.Fim)).PrepararPaginas());
}
