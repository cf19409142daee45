/*
 * Builds a dialog that shows the caller's data set in a grid under an optional notice, with
 * buttons to print, export and close. The constructor does the assembly in a fixed order: the
 * grouping list is filtered, the grid is built from it, and the expand and collapse buttons are
 * then placed on the panel the grid supplies. From there the grid's grouping signal drives
 * MudaAgrupamentoGrid, which keeps that panel and its buttons in step with the grouping. Printing
 * and exporting both act on the grid as it stands.
 */
#include "FormAlerta.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "ExportaGrade.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "MenuGrade.h"
#include "PainelAgrupamento.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int alerta_Largura = 1000;
constexpr int alerta_Altura = 600;
// Used for both width and height, so the window can shrink from 1000 x 600 down to 300 x 300.
constexpr int alerta_Minimo = 300;
constexpr int alerta_AlturaBotoes = 30;
constexpr int alerta_TamanhoBotaoGrupo = 20;
constexpr int alerta_PontosAviso = 12;
// Top margin of the printed grid, in thousandths of a millimetre.
constexpr int alerta_MargemSuperior = 30000;

// Pairs must be replaced before lone carriage returns: "a\r\nb" becomes "a\nb", whereas the
// opposite order would turn it into "a\n\nb" and show a blank line.
QString alerta_Linhas(const QString &texto)
{
    QString linhas = texto;
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    linhas.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return linhas;
}

} // namespace

TFormAlert::TFormAlert(TConjuntoDados &ADataSet, const QString &ATitulo, const QString &AAviso,
                       const QList<int> &Agrupamento, const QString &ATituloRel, int AAlturaAviso, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowCloseButtonHint)
    , FTituloRelAlerta(ATituloRel.isEmpty() ? ATitulo : ATituloRel)
{
    setWindowTitle(ATitulo);
    // Keeps valid indexes in the caller's order and drops repeats: with 5 columns, {2, 7, 2, 0}
    // becomes {2, 0}. MontarGrade uses these indexes without checking them again, so the filter
    // has to come first.
    for (int coluna : Agrupamento)
        if (coluna >= 0 && coluna < ADataSet.columnCount() && !FAgrupamento.contains(coluna))
            FAgrupamento.append(coluna);

    Aviso = new QPlainTextEdit(alerta_Linhas(AAviso), this);
    Aviso->setReadOnly(true);
    QFont fonte = Aviso->font();
    fonte.setBold(true);
    fonte.setPointSize(alerta_PontosAviso);
    Aviso->setFont(fonte);
    // A negative height from the caller counts as zero.
    Aviso->setFixedHeight(qMax(0, AAlturaAviso));
    Aviso->setVisible(!AAviso.isEmpty());

    MontarGrade(ADataSet);
    MontarBotoesGrupo();
    PadronizadxGrid(GradeAtual());

    auto *botoes = new QWidget(this);
    botoes->setFixedHeight(alerta_AlturaBotoes);
    btnExportar = new QPushButton(QStringLiteral("&Exportar"), botoes);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), botoes);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), botoes);
    ImgBotao(btnExportar, 23);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    connect(btnExportar, &QPushButton::clicked, this, &TFormAlert::ExportarGrid);
    connect(btnImprimir, &QPushButton::clicked, this, &TFormAlert::ImprimirGrid);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Enter closes the window unless another button that takes Enter has the focus.
    btnFechar->setDefault(true);
    auto *linhaBotoes = new QHBoxLayout(botoes);
    linhaBotoes->setContentsMargins(0, 0, 0, 0);
    linhaBotoes->addStretch();
    linhaBotoes->addWidget(btnExportar);
    linhaBotoes->addWidget(btnImprimir);
    linhaBotoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Aviso);
    layout->addWidget(GradeAtual(), 1);
    layout->addWidget(botoes);

    // The grid's signal reports later changes; this first call sets the panel and buttons for the
    // grouping the window opens with.
    MudaAgrupamentoGrid();
    ExpandirGrid();

    setMinimumSize(alerta_Minimo, alerta_Minimo);
    resize(alerta_Largura, alerta_Altura);
    // Centres on the part of the primary screen that task bars leave free. With 1920 x 1040 free
    // from the origin, the window's corner lands at 460, 220. Without a screen the position is
    // left alone.
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
}

QAbstractItemView *TFormAlert::GradeAtual() const
{
    return Grade;
}

// The program's grid over the data set itself; nothing is edited. The
// grouping columns group in their order.
void TFormAlert::MontarGrade(TConjuntoDados &dados)
{
    // The grid works on the caller's own data set, which must therefore outlive this window.
    Grade = new TGradeKolt(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setModel(&dados);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->resizeColumnsToContents();
    Grade->horizontalHeader()->setStretchLastSection(true);
    QList<TColunaOrdenada> grupos;
    for (const int coluna : std::as_const(FAgrupamento))
        grupos.append({dados.Campos().at(coluna).Nome, false});
    // The grouping is set before the signal is connected because MudaAgrupamentoGrid uses the
    // panel and buttons, and those are still null until MontarBotoesGrupo has run.
    Grade->DefinirAgrupamento(grupos);
    connect(Grade, &TGradeKolt::AgrupamentoMudou, this, &TFormAlert::MudaAgrupamentoGrid);
}

// The expand and collapse buttons on the right of the grid's group panel.
void TFormAlert::MontarBotoesGrupo()
{
    // The panel comes from the grid, so MontarGrade must have run before this.
    PainelGrupo = Grade->PainelAgrupamento();
    auto *linha = new QHBoxLayout(PainelGrupo);
    linha->setContentsMargins(0, 2, 2, 2);
    linha->addStretch();
    btnExpandir = new QPushButton(PainelGrupo);
    btnExpandir->setObjectName(QStringLiteral("btnExpandir"));
    btnExpandir->setToolTip(QStringLiteral("Expandir"));
    ImgBotao(btnExpandir, 1);
    btnRetrair = new QPushButton(PainelGrupo);
    btnRetrair->setObjectName(QStringLiteral("btnRetrair"));
    btnRetrair->setToolTip(QStringLiteral("Retrair"));
    ImgBotao(btnRetrair, 40);
    for (QPushButton *botao : {btnExpandir, btnRetrair}) {
        botao->setFixedSize(alerta_TamanhoBotaoGrupo, alerta_TamanhoBotaoGrupo);
        // A 14-pixel picture in the 20-pixel button leaves 3 pixels on each side.
        botao->setIconSize(QSize(alerta_TamanhoBotaoGrupo - 6, alerta_TamanhoBotaoGrupo - 6));
        // Push buttons in a dialog take Enter when focused; turning that off leaves Enter to the
        // window's default button.
        botao->setAutoDefault(false);
        linha->addWidget(botao, 0, Qt::AlignTop);
    }
    connect(btnExpandir, &QPushButton::clicked, this, &TFormAlert::ExpandirGrid);
    connect(btnRetrair, &QPushButton::clicked, this, &TFormAlert::RetrairGrid);
}

void TFormAlert::MudaAgrupamentoGrid()
{
    // Asks the grid for its present state instead of counting FAgrupamento, which holds just the
    // opening grouping and does not follow the clerk's changes.
    const bool agrupado = Grade->Agrupada();
    PainelGrupo->setVisible(agrupado);
    btnExpandir->setVisible(agrupado);
    btnRetrair->setVisible(agrupado);
}

void TFormAlert::ExpandirGrid()
{
    Grade->ExpandirTudo();
}

void TFormAlert::RetrairGrid()
{
    Grade->RetrairTudo();
}

void TFormAlert::ImprimirGrid()
{
    ExecutarAcao(nullptr, [&] {
        // The margin of 30000 thousandths leaves 30 mm free at the top of the page.
        PrintGrid(*GradeAtual(), FTituloRelAlerta, QString(), true, alerta_MargemSuperior);
    }, QStringLiteral("Imprimir"));
}

void TFormAlert::ExportarGrid()
{
    ExecutarAcao(nullptr, [&] {
        ExportaGride(*GradeAtual(), true, QStringLiteral("XLS"));
    }, QStringLiteral("Exportar"));
}

#include "moc_FormAlerta.cpp"
