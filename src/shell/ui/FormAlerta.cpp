#include "FormAlerta.h"

#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "ExportaGrade.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "MenuGrade.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int alerta_Largura = 1000;
constexpr int alerta_Altura = 600;
constexpr int alerta_Minimo = 300;
constexpr int alerta_AlturaBotoes = 30;
constexpr int alerta_TamanhoBotaoGrupo = 20;
constexpr int alerta_PontosAviso = 12;
// Top margin of the printed grid, in thousandths of a millimetre.
constexpr int alerta_MargemSuperior = 30000;
// Grouped rows: the first column of the tree holds the group's text.
constexpr int alerta_ColunasAntes = 1;

QString alerta_Linhas(const QString &texto)
{
    QString linhas = texto;
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    linhas.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return linhas;
}

// The child group of that text under pai, made when it is new.
QStandardItem *alerta_Grupo(QStandardItem *pai, const QString &texto, int colunas, QList<QStandardItem *> &grupos)
{
    for (int linha = 0; linha < pai->rowCount(); ++linha) {
        QStandardItem *filho = pai->child(linha, 0);
        if (grupos.contains(filho) && filho->text() == texto)
            return filho;
    }
    QList<QStandardItem *> itens;
    for (int coluna = 0; coluna < colunas; ++coluna) {
        auto *item = new QStandardItem(coluna == 0 ? texto : QString());
        item->setEditable(false);
        itens.append(item);
    }
    pai->appendRow(itens);
    grupos.append(itens.first());
    return itens.first();
}

} // namespace

TFormAlert::TFormAlert(TConjuntoDados &ADataSet, const QString &ATitulo, const QString &AAviso,
                       const QList<int> &Agrupamento, const QString &ATituloRel, int AAlturaAviso, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowCloseButtonHint)
    , FTituloRelAlerta(ATituloRel.isEmpty() ? ATitulo : ATituloRel)
{
    setWindowTitle(ATitulo);
    for (int coluna : Agrupamento)
        if (coluna >= 0 && coluna < ADataSet.columnCount() && !FAgrupamento.contains(coluna))
            FAgrupamento.append(coluna);

    Aviso = new QPlainTextEdit(alerta_Linhas(AAviso), this);
    Aviso->setReadOnly(true);
    QFont fonte = Aviso->font();
    fonte.setBold(true);
    fonte.setPointSize(alerta_PontosAviso);
    Aviso->setFont(fonte);
    Aviso->setFixedHeight(qMax(0, AAlturaAviso));
    Aviso->setVisible(!AAviso.isEmpty());

    PainelGrupo = MontarPainelGrupo(ADataSet);
    if (FAgrupamento.isEmpty())
        MontarGrade(ADataSet);
    else
        MontarArvore(ADataSet);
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
    btnFechar->setDefault(true);
    auto *linhaBotoes = new QHBoxLayout(botoes);
    linhaBotoes->setContentsMargins(0, 0, 0, 0);
    linhaBotoes->addStretch();
    linhaBotoes->addWidget(btnExportar);
    linhaBotoes->addWidget(btnImprimir);
    linhaBotoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Aviso);
    layout->addWidget(PainelGrupo);
    layout->addWidget(GradeAtual(), 1);
    layout->addWidget(botoes);

    MudaAgrupamentoGrid();
    ExpandirGrid();

    setMinimumSize(alerta_Minimo, alerta_Minimo);
    resize(alerta_Largura, alerta_Altura);
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
}

QAbstractItemView *TFormAlert::GradeAtual() const
{
    if (Arvore)
        return Arvore;
    return Grade;
}

// The program's grid over the data set itself; nothing is edited.
void TFormAlert::MontarGrade(TConjuntoDados &dados)
{
    Grade = new TGradeKolt(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setModel(&dados);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->resizeColumnsToContents();
    Grade->horizontalHeader()->setStretchLastSection(true);
}

// One level of groups per grouping column, the rows under the last one;
// the grouping columns themselves are hidden (their value is in the group).
void TFormAlert::MontarArvore(TConjuntoDados &dados)
{
    const int colunas = dados.columnCount() + alerta_ColunasAntes;
    FModeloGrupos = new QStandardItemModel(0, colunas, this);
    FModeloGrupos->setHeaderData(0, Qt::Horizontal, QString());
    for (int coluna = 0; coluna < dados.columnCount(); ++coluna)
        FModeloGrupos->setHeaderData(coluna + alerta_ColunasAntes, Qt::Horizontal,
                                     dados.headerData(coluna, Qt::Horizontal));

    QList<QStandardItem *> grupos;
    for (int linha = 0; linha < dados.rowCount(); ++linha) {
        QStandardItem *pai = FModeloGrupos->invisibleRootItem();
        for (int coluna : FAgrupamento) {
            const QString texto = dados.headerData(coluna, Qt::Horizontal).toString() + QStringLiteral(" : ")
                                  + TextoCelula(dados.index(linha, coluna).data(),
                                                dados.Campos().at(coluna).FormatoExibicao);
            pai = alerta_Grupo(pai, texto, colunas, grupos);
        }
        QList<QStandardItem *> itens{new QStandardItem()};
        for (int coluna = 0; coluna < dados.columnCount(); ++coluna) {
            auto *item = new QStandardItem(
                TextoCelula(dados.index(linha, coluna).data(), dados.Campos().at(coluna).FormatoExibicao));
            item->setTextAlignment(dados.Campos().at(coluna).Alinhamento);
            itens.append(item);
        }
        for (QStandardItem *item : itens)
            item->setEditable(false);
        pai->appendRow(itens);
    }

    Arvore = new QTreeView(this);
    Arvore->setObjectName(QStringLiteral("Arvore"));
    Arvore->setModel(FModeloGrupos);
    Arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Arvore->setSelectionBehavior(QAbstractItemView::SelectRows);
    Arvore->setUniformRowHeights(true);
    for (int coluna = 0; coluna < dados.columnCount(); ++coluna) {
        const bool oculta = !dados.Campos().at(coluna).Visivel || FAgrupamento.contains(coluna);
        Arvore->setColumnHidden(coluna + alerta_ColunasAntes, oculta);
    }
    for (QStandardItem *grupo : grupos)
        Arvore->setFirstColumnSpanned(grupo->row(), FModeloGrupos->indexFromItem(grupo).parent(), true);
    for (int coluna = alerta_ColunasAntes; coluna < colunas; ++coluna)
        Arvore->resizeColumnToContents(coluna);
    Arvore->header()->resizeSection(0, Arvore->indentation() * (FAgrupamento.size() + 1));
}

// The titles of the grouping columns, and on the right the buttons that
// expand and collapse every group.
QWidget *TFormAlert::MontarPainelGrupo(TConjuntoDados &dados)
{
    auto *painel = new QWidget(this);
    auto *linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    for (int coluna : FAgrupamento) {
        auto *titulo = new QLabel(dados.headerData(coluna, Qt::Horizontal).toString(), painel);
        titulo->setFrameShape(QFrame::StyledPanel);
        titulo->setMargin(2);
        linha->addWidget(titulo);
    }
    linha->addStretch();
    btnExpandir = new QPushButton(QStringLiteral("+"), painel);
    btnExpandir->setToolTip(QStringLiteral("Expandir"));
    btnRetrair = new QPushButton(QStringLiteral("-"), painel);
    btnRetrair->setToolTip(QStringLiteral("Retrair"));
    for (QPushButton *botao : {btnExpandir, btnRetrair}) {
        botao->setFixedSize(alerta_TamanhoBotaoGrupo, alerta_TamanhoBotaoGrupo);
        botao->setAutoDefault(false);
        linha->addWidget(botao);
    }
    connect(btnExpandir, &QPushButton::clicked, this, &TFormAlert::ExpandirGrid);
    connect(btnRetrair, &QPushButton::clicked, this, &TFormAlert::RetrairGrid);
    return painel;
}

void TFormAlert::MudaAgrupamentoGrid()
{
    const bool agrupado = !FAgrupamento.isEmpty();
    PainelGrupo->setVisible(agrupado);
    btnExpandir->setVisible(agrupado);
    btnRetrair->setVisible(agrupado);
}

void TFormAlert::ExpandirGrid()
{
    if (Arvore)
        Arvore->expandAll();
}

void TFormAlert::RetrairGrid()
{
    if (Arvore)
        Arvore->collapseAll();
}

void TFormAlert::ImprimirGrid()
{
    try {
        PrintGrid(*GradeAtual(), FTituloRelAlerta, QString(), true, alerta_MargemSuperior);
    } catch (const EKoltErro &erro) {
        Dialogos().Mensagem(QStringLiteral("Imprimir"), erro.Mensagem(), IDialogos::TIcone::Erro);
    }
}

void TFormAlert::ExportarGrid()
{
    try {
        ExportaGride(*GradeAtual(), true, QStringLiteral("XLS"));
    } catch (const EKoltErro &erro) {
        Dialogos().Mensagem(QStringLiteral("Exportar"), erro.Mensagem(), IDialogos::TIcone::Erro);
    }
}

#include "moc_FormAlerta.cpp"
