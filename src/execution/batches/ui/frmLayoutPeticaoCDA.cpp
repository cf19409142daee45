/*
 * Builds two windows: a tabbed one holding four layout frames, and a smaller one that links
 * transit reasons to a layout. Showing a tab passes its frame the numeric kind for that position
 * and one of two data sets that the window owns. The link window is opened from the first tab for
 * the layout current there. It must be told its layout before it loads its grids, because every
 * query it makes goes by that number. Linking or unlinking takes the reason from the grid's
 * current row, writes the change and then reads both grids again.
 */
#include "frmLayoutPeticaoCDA.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "Frame_Layout.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "PeticoesLote.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Indexed by tab position, so the order has to match the tab titles in the constructor: tab 2, the
// batch petitions, loads kind 1002.
constexpr int flpet_Tipos[] = {1000, 1001, 1002, 1003};

// Builds one of the two reason grids. Column 0 is hidden but carries the reason's number as text,
// and flpet_MotivoAtual reads it back from there, so it must stay the first column.
QTableWidget *flpet_Grade(QWidget *pai, const char *nome)
{
    auto *grade = new QTableWidget(0, 3, pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Descrição"), QStringLiteral("Valor")});
    grade->setColumnHidden(0, true);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade->verticalHeader()->hide();
    return grade;
}

// Rebuilds the grid from nothing and selects the first row, so the buttons have a target straight
// after loading. The earlier selection is lost: after a link, the current row is the first one
// again.
void flpet_Preencher(QTableWidget *grade, const QList<TMotivoVinculavel> &motivos)
{
    grade->setRowCount(0);
    for (const TMotivoVinculavel &m : motivos) {
        const int linha = grade->rowCount();
        grade->insertRow(linha);
        grade->setItem(linha, 0, new QTableWidgetItem(QString::number(m.Motivo)));
        grade->setItem(linha, 1, new QTableWidgetItem(m.Descricao));
        auto *valor = new QTableWidgetItem(ValorEmTexto(m.Valor));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->setItem(linha, 2, valor);
    }
    if (grade->rowCount() > 0)
        grade->selectRow(0);
}

// The reason of the grid's current row; 0 on an empty grid.
int flpet_MotivoAtual(const QTableWidget *grade)
{
    // Qt reports -1 when there is no current row. The item is tested as well, since a cell without
    // an item returns a null pointer.
    const int linha = grade->currentRow();
    if (linha < 0 || !grade->item(linha, 0))
        return 0;
    return grade->item(linha, 0)->text().toInt();
}

} // namespace

TfrmLayoutPeticaoCDA::TfrmLayoutPeticaoCDA(QWidget *pai) : TF_Padrao(QStringLiteral("Layout de Petições e CDAs"), pai)
{
    setObjectName(QStringLiteral("frmLayoutPeticaoCDA"));
    // The fields the printing code supplies; no row ever matches.
    FPeticao.DefinirConexao(AliasPadrao);
    FPeticao.DefinirSQL(QStringLiteral("select id_execucao, id_lote, 0 as id_procurador_logado, id_procurador, "
                                       "1 as id_intimacao from kolt_execucao where id_execucao = -1"));
    FCDA.DefinirConexao(AliasPadrao);
    FCDA.DefinirSQL(QStringLiteral("select d000 as id_divida, 0 as id_procurador_logado from kolt_ldivida "
                                   "where d000 = -1"));
    pgcLayouts = new QTabWidget(this);
    pgcLayouts->setObjectName(QStringLiteral("pgcLayouts"));
    const QStringList titulos{QStringLiteral("&Petições"), QStringLiteral("CD&As"),
                              QStringLiteral("Pe&tições (Impressão em Lote)"), QStringLiteral("CDAs (I&mpressão em Lote)")};
    // Frames and the tabs are filled in the same pass, so an index into one is an index into the
    // other. PaginaMudou depends on that.
    for (int i = 0; i < 4; ++i) {
        auto *frame = new TFrame_Layout(pgcLayouts);
        frame->setObjectName(QStringLiteral("Frame_Layout%1").arg(i + 1));
        Frames.append(frame);
        pgcLayouts->addTab(frame, titulos[i]);
    }
    mnVincular = Frames[0]->mnOpcoes->addAction(QStringLiteral("Vincular Tramitacoes"));
    mnVincularLote = Frames[2]->mnOpcoes->addAction(QStringLiteral("Vincular tramitações"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcLayouts);
    connect(mnVincular, &QAction::triggered, this, &TfrmLayoutPeticaoCDA::VincularTramitacoes);
    // Connected after the tabs are added: the first addTab already emits currentChanged, which
    // would load a frame while the window is still being built.
    connect(pgcLayouts, &QTabWidget::currentChanged, this, &TfrmLayoutPeticaoCDA::PaginaMudou);
    for (TFrame_Layout *frame : Frames)
        connect(frame->BT_Fechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    resize(980, 620);
}

TfrmLayoutPeticaoCDA::~TfrmLayoutPeticaoCDA() = default;

void TfrmLayoutPeticaoCDA::FormShow()
{
    // setCurrentIndex emits nothing when tab 0 is already current, as on the first showing, so the
    // page is loaded by a direct call.
    TF_Padrao::FormShow();
    pgcLayouts->setCurrentIndex(0);
    PaginaMudou(0);
}

void TfrmLayoutPeticaoCDA::PaginaMudou(int pagina)
{
    // QTabWidget sends -1 when it has no current tab, and that must not reach Frames or the kinds
    // table.
    if (pagina < 0 || pagina >= Frames.size())
        return;
    // Even positions are petitions and odd ones CDAs: tabs 0 and 2 share FPeticao, tabs 1 and 3
    // share FCDA.
    TConjuntoDados *dados = pagina % 2 == 0 ? &FPeticao : &FCDA;
    ExecutarAcao(this, [&] { Frames[pagina]->FrameOn(flpet_Tipos[pagina], dados, true); });
}

void TfrmLayoutPeticaoCDA::VincularTramitacoes()
{
    TFrame_Layout *frame = Frames[0];
    const int layout = frame->ReferencialAtual();
    // Zero or less means the frame has no current layout, so there is nothing to link.
    if (layout <= 0)
        return;
    // The window has no parent and deletes itself on closing, so no pointer to it is kept here.
    auto *janela = new TfrmVincularTramitacaoPeticao(nullptr);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // The number has to be set before refreshTram, which queries by it. In the title the
    // description is inserted last, so a "%1" inside it is not taken for a placeholder. Layout 12
    // gives "12 - " followed by its description.
    janela->setIdLayout(layout);
    janela->setTitulo(QStringLiteral("%1 - %2").arg(layout).arg(
        frame->Relatorios()->Valor(QStringLiteral("DESCRICAO")).toString().trimmed()));
    janela->show();
    ExecutarAcao(janela, [janela] { janela->refreshTram(); });
}

TfrmVincularTramitacaoPeticao::TfrmVincularTramitacaoPeticao(QWidget *pai)
    : TF_Padrao(QStringLiteral("Vincular Tramitações"), pai)
{
    setObjectName(QStringLiteral("frmVincularTramitacaoPeticao"));
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    grdDisponiveis = flpet_Grade(this, "grdDisponiveis");
    grdVinculados = flpet_Grade(this, "grdVinculados");
    btnVincular = new QPushButton(QStringLiteral("Vincular"), this);
    btnDesvincular = new QPushButton(QStringLiteral("Desvincular"), this);
    auto *btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    ImgBotao(btnFechar, 24);
    auto *grades = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Motivos de Tramitação Disponíveis:"), this));
    esquerda->addWidget(grdDisponiveis, 1);
    auto *meio = new QVBoxLayout;
    meio->addStretch();
    meio->addWidget(btnVincular);
    meio->addWidget(btnDesvincular);
    meio->addStretch();
    auto *direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Motivos de Tramitação Vinculadas ao Layout:"), this));
    direita->addWidget(grdVinculados, 1);
    grades->addLayout(esquerda, 1);
    grades->addLayout(meio);
    grades->addLayout(direita, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addLayout(grades, 1);
    layout->addLayout(rodape);
    connect(btnVincular, &QPushButton::clicked, this, &TfrmVincularTramitacaoPeticao::Vincular);
    connect(btnDesvincular, &QPushButton::clicked, this, &TfrmVincularTramitacaoPeticao::Desvincular);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    resize(820, 420);
}

void TfrmVincularTramitacaoPeticao::setTitulo(const QString &titulo)
{
    lblTitulo->setText(titulo);
}

// Needs setIdLayout first: FLayout starts at 0, and both lists are asked for by that value.
void TfrmVincularTramitacaoPeticao::refreshTram()
{
    flpet_Preencher(grdDisponiveis, TVinculosTramitacao::Disponiveis(FLayout));
    flpet_Preencher(grdVinculados, TVinculosTramitacao::Vinculados(FLayout));
}

// On an empty grid neither button does anything.
void TfrmVincularTramitacaoPeticao::Vincular()
{
    const int motivo = flpet_MotivoAtual(grdDisponiveis);
    if (motivo <= 0)
        return;
    // The reason was read beforehand and is captured by value, because refreshTram empties the
    // grid it came from. If the link throws, the refresh is skipped and the grids keep what they
    // showed.
    ExecutarAcao(this, [this, motivo] {
        TVinculosTramitacao::Vincular(FLayout, motivo);
        refreshTram();
    });
}

void TfrmVincularTramitacaoPeticao::Desvincular()
{
    // Same steps as Vincular, but the reason comes from the grid of linked ones.
    const int motivo = flpet_MotivoAtual(grdVinculados);
    if (motivo <= 0)
        return;
    ExecutarAcao(this, [this, motivo] {
        TVinculosTramitacao::Desvincular(FLayout, motivo);
        refreshTram();
    });
}
