/*
 * Shows how one record changed from save to save, either as a tree of versions or as a column of
 * cards, with the earlier and later values of the selected tree row in two text boxes. The
 * comparison object yields a flat list of changed fields, FLinhas, and the tree and the cards are
 * both built from it. The position in that list is the shared key: tree cells store it under
 * mcj_PapelLinha and cards carry it in their object name, so colouring and the value boxes find
 * their row through it. Carregar must therefore fill FLinhas and build both views before Pintar
 * runs.
 */
#include "frmMemoriaComparacao.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The list's columns under each version's group row.
enum { mcj_Campo, mcj_Descricao, mcj_Anterior, mcj_Atual, mcj_Colunas };

// The group row of a version: its caption, with its changes below.
constexpr int mcj_PapelLinha = Qt::UserRole + 1;

// The mark is checked here, before MontarJanela connects its toggled signal, so this first change
// does not call Pintar while the model is still to be created.
QCheckBox *mcj_Marca(const QString &texto, const char *nome, QWidget *pai)
{
    auto *marca = new QCheckBox(texto, pai);
    marca->setObjectName(QString::fromLatin1(nome));
    marca->setChecked(true);
    return marca;
}

// The text colour is fixed to black along with the background, so the sample stays readable
// whatever palette the desktop uses.
QLabel *mcj_Amostra(const QString &texto, const QColor &cor, QWidget *pai)
{
    auto *amostra = new QLabel(texto, pai);
    amostra->setAutoFillBackground(true);
    amostra->setStyleSheet(QStringLiteral("background-color: %1; color: black; padding: 2px;").arg(cor.name()));
    return amostra;
}

} // namespace

TfrmMemoriaComparacao::TfrmMemoriaComparacao(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmMemoriaComparacao"));
    setWindowTitle(QStringLiteral("Memória do Registro Corrente"));
    MontarJanela();
}

TfrmMemoriaComparacao::~TfrmMemoriaComparacao() = default;

// Branco leaves the switch and falls to the final return, so a cell without a highlight is painted
// plain white rather than in the palette's base colour.
QColor TfrmMemoriaComparacao::Cor(TCorComparacao cor)
{
    switch (cor) {
    case TCorComparacao::Adicao: return QColor(208, 240, 206);
    case TCorComparacao::Alteracao: return QColor(253, 254, 211);
    case TCorComparacao::Exclusao: return QColor(255, 191, 191);
    case TCorComparacao::Branco: break;
    }
    return QColor(Qt::white);
}

void TfrmMemoriaComparacao::MontarJanela()
{
    auto *layout = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    auto *modo = new QGroupBox(QStringLiteral("Modo de Visualização"), this);
    auto *modoLayout = new QHBoxLayout(modo);
    rbLista = new QRadioButton(QStringLiteral("Lista"), modo);
    rbLista->setObjectName(QStringLiteral("rbLista"));
    // Set before toggled is connected further down, because MudarModo needs FPaginas and tvLista,
    // which do not exist yet.
    rbLista->setChecked(true);
    rbFichario = new QRadioButton(QStringLiteral("Fichario"), modo);
    rbFichario->setObjectName(QStringLiteral("rbFichario"));
    modoLayout->addWidget(rbLista);
    modoLayout->addWidget(rbFichario);
    topo->addWidget(modo);

    auto *destacar = new QGroupBox(QStringLiteral("Destacar"), this);
    auto *destacarLayout = new QHBoxLayout(destacar);
    ckAdicoes = mcj_Marca(QStringLiteral("Adições"), "ckAdicoes", destacar);
    ckAlteracoes = mcj_Marca(QStringLiteral("Alterações"), "ckAlteracoes", destacar);
    ckExclusoes = mcj_Marca(QStringLiteral("Exclusões"), "ckExclusoes", destacar);
    // Each mark only repaints what is already built; the rows themselves are not compared or
    // created again.
    for (QCheckBox *marca : {ckAdicoes, ckAlteracoes, ckExclusoes}) {
        destacarLayout->addWidget(marca);
        connect(marca, &QCheckBox::toggled, this, &TfrmMemoriaComparacao::Pintar);
    }
    topo->addWidget(destacar);

    auto *legenda = new QGroupBox(QStringLiteral("Legenda"), this);
    auto *legendaLayout = new QHBoxLayout(legenda);
    legendaLayout->addWidget(mcj_Amostra(QStringLiteral("Adições"), Cor(TCorComparacao::Adicao), legenda));
    legendaLayout->addWidget(mcj_Amostra(QStringLiteral("Alterações"), Cor(TCorComparacao::Alteracao), legenda));
    legendaLayout->addWidget(mcj_Amostra(QStringLiteral("Exclusões"), Cor(TCorComparacao::Exclusao), legenda));
    topo->addWidget(legenda);
    topo->addStretch();
    layout->addLayout(topo);

    FModelo = new QStandardItemModel(this);
    tvLista = new QTreeView(this);
    tvLista->setObjectName(QStringLiteral("tvLista"));
    tvLista->setModel(FModelo);
    tvLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvLista->setAlternatingRowColors(false);
    scFichario = new QScrollArea(this);
    scFichario->setObjectName(QStringLiteral("scFichario"));
    scFichario->setWidgetResizable(true);
    FPaginas = new QStackedWidget(this);
    // The order of these two calls matters: the tree becomes index 0 and the cards index 1, the
    // numbers MudarModo uses.
    FPaginas->addWidget(tvLista);
    FPaginas->addWidget(scFichario);

    auto *valores = new QSplitter(Qt::Horizontal, this);
    // Builds one titled read-only box inside the splitter and returns its editor; the boxes stand
    // from left to right in the order of the calls.
    auto caixa = [valores](const QString &titulo, const char *nome) {
        auto *grupo = new QGroupBox(titulo, valores);
        auto *grupoLayout = new QVBoxLayout(grupo);
        auto *texto = new QTextEdit(grupo);
        texto->setObjectName(QString::fromLatin1(nome));
        texto->setReadOnly(true);
        grupoLayout->addWidget(texto);
        valores->addWidget(grupo);
        return texto;
    };
    edValorAnterior = caixa(QStringLiteral("Valor Anterior"), "edValorAnterior");
    edValorAtual = caixa(QStringLiteral("Valor Atual"), "edValorAtual");

    auto *divisao = new QSplitter(Qt::Vertical, this);
    divisao->addWidget(FPaginas);
    divisao->addWidget(valores);
    // Extra height is shared 3 to 1 between the views and the value boxes.
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 1);
    layout->addWidget(divisao, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    ImgBotao(btnImprimir, 32);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnFechar, 24);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    // One connection is enough: the two buttons exclude each other, so rbLista toggles whichever
    // of them is clicked.
    connect(rbLista, &QRadioButton::toggled, this, &TfrmMemoriaComparacao::MudarModo);
    // Must come after setModel, which gives the view a new selection model. MontarLista later
    // clears this same model instead of replacing it, so the connection survives a reload.
    connect(tvLista->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmMemoriaComparacao::MostrarValores);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Prints the tree in both modes, even while the cards are on screen.
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(nullptr, [&] {
            PrintCxGrid(*tvLista, QStringLiteral("Memória de Alterações do Registro Corrente"), QString(), true, 0, 0);
        }, QStringLiteral("Imprimir"));
    });
    resize(900, 600);
}

// The order is fixed: Comparar works on what was loaded, both views index into FLinhas, and Pintar
// needs the cells and cards in place.
void TfrmMemoriaComparacao::Carregar(const QString &ATabela, const QVariant &ARefOrigem, const QVariant &AIdPrincipal)
{
    FComparacao.Carregar(ATabela, ARefOrigem, AIdPrincipal);
    FLinhas = FComparacao.Comparar();
    MontarLista();
    MontarFichario();
    Pintar();
}

// The list: one group row per save, with the fields it changed below.
void TfrmMemoriaComparacao::MontarLista()
{
    // Clearing removes the header texts as well as the rows, so the labels are set again each
    // time.
    FModelo->clear();
    FModelo->setHorizontalHeaderLabels(
        {QStringLiteral("Campo"), QStringLiteral("Descrição Campo"), QStringLiteral("Valores: Anterior"),
         QStringLiteral("Valores: Atual")});
    QStandardItem *grupo = nullptr;
    int versao = -1;
    for (int i = 0; i < FLinhas.size(); ++i) {
        const TLinhaComparacao &linha = FLinhas.at(i);
        // A group starts whenever the version differs from the row before, so rows of one version
        // must be adjacent: versions 3, 3, 2 give two groups, while 3, 2, 3 would give three. The
        // null test opens the first group whatever its version number is.
        if (!grupo || linha.Versao != versao) {
            versao = linha.Versao;
            grupo = new QStandardItem(linha.DescricaoVersao);
            grupo->setData(-1, mcj_PapelLinha);
            QList<QStandardItem *> linhaGrupo{grupo};
            // Fills columns 1 to 3 with empty items so the group row is as wide as the rows below
            // it.
            for (int c = 1; c < mcj_Colunas; ++c)
                linhaGrupo.append(new QStandardItem);
            FModelo->appendRow(linhaGrupo);
        }
        QList<QStandardItem *> itens{new QStandardItem(linha.NomeCampo), new QStandardItem(linha.DescricaoCampo),
                                     new QStandardItem(linha.ValorAnterior), new QStandardItem(linha.ValorAtual)};
        // Every cell keeps the index into FLinhas, so the row can be found from whichever column
        // is at hand. The black text suits the pale backgrounds Pintar sets.
        for (QStandardItem *item : itens) {
            item->setData(i, mcj_PapelLinha);
            item->setForeground(QColor(Qt::black));
        }
        grupo->appendRow(itens);
    }
    // Spans belong to the view and refer to existing rows, so they are set once all groups are in
    // the model; the caption then runs across all four columns.
    for (int r = 0; r < FModelo->rowCount(); ++r)
        tvLista->setFirstColumnSpanned(r, QModelIndex(), true);
    tvLista->expandAll();
    tvLista->header()->setSectionResizeMode(QHeaderView::Stretch);
}

// The cards: 700 pixels wide, one per changed field, under its version's
// caption.
void TfrmMemoriaComparacao::MontarFichario()
{
    FCartoes = new QWidget;
    auto *coluna = new QVBoxLayout(FCartoes);
    int versao = -1;
    for (int i = 0; i < FLinhas.size(); ++i) {
        const TLinhaComparacao &linha = FLinhas.at(i);
        if (linha.Versao != versao) {
            versao = linha.Versao;
            auto *titulo = new QLabel(linha.DescricaoVersao, FCartoes);
            QFont fonte = titulo->font();
            fonte.setBold(true);
            titulo->setFont(fonte);
            coluna->addWidget(titulo);
        }
        auto *cartao = new QGroupBox(FCartoes);
        // The number is the index into FLinhas, so the first row is "Cartao_0"; Pintar looks the
        // card up by this name.
        cartao->setObjectName(QStringLiteral("Cartao_%1").arg(i));
        cartao->setFixedWidth(700);
        auto *campos = new QFormLayout(cartao);
        campos->addRow(QStringLiteral("Campo"), new QLabel(linha.NomeCampo, cartao));
        campos->addRow(QStringLiteral("Descrição"), new QLabel(linha.DescricaoCampo, cartao));
        auto *anterior = new QLabel(linha.ValorAnterior, cartao);
        // This name repeats in every card, so a search for it has to start from one card and not
        // from FCartoes.
        anterior->setObjectName(QStringLiteral("ValorAnterior"));
        auto *atual = new QLabel(linha.ValorAtual, cartao);
        atual->setObjectName(QStringLiteral("ValorAtual"));
        for (QLabel *valor : {anterior, atual})
            valor->setAutoFillBackground(true);
        campos->addRow(QStringLiteral("Valor Anterior"), anterior);
        campos->addRow(QStringLiteral("Valor Atual"), atual);
        coluna->addWidget(cartao);
    }
    coluna->addStretch();
    // The scroll area takes ownership and deletes the widget it held before, which is how the
    // cards of an earlier load go away.
    scFichario->setWidget(FCartoes);
}

// Picks the colour of one side of a row, whose index must be valid in FLinhas. The earlier value
// answers to the marks for changes and deletions, the later one to those for additions and
// changes, so only the changes mark affects both sides.
QColor TfrmMemoriaComparacao::CorCelula(int linha, bool anterior) const
{
    const TLinhaComparacao &l = FLinhas.at(linha);
    return Cor(anterior ? TComparacaoVersoes::CorAnterior(l.ValorAnterior, l.ValorAtual, ckAlteracoes->isChecked(),
                                                          ckExclusoes->isChecked())
                        : TComparacaoVersoes::CorAtual(l.ValorAnterior, l.ValorAtual, ckAdicoes->isChecked(),
                                                       ckAlteracoes->isChecked()));
}

// Colours both views from the current marks, including the one that is hidden, so switching modes
// needs no repaint.
void TfrmMemoriaComparacao::Pintar()
{
    for (int g = 0; g < FModelo->rowCount(); ++g) {
        QStandardItem *grupo = FModelo->item(g);
        for (int r = 0; r < grupo->rowCount(); ++r) {
            // The row number within the group is not the index into FLinhas: with groups of 3 and
            // 2 rows, the first row of the second group has r = 0 but index 3.
            const int linha = grupo->child(r, mcj_Anterior)->data(mcj_PapelLinha).toInt();
            grupo->child(r, mcj_Anterior)->setBackground(CorCelula(linha, true));
            grupo->child(r, mcj_Atual)->setBackground(CorCelula(linha, false));
        }
    }
    if (!FCartoes)
        return;
    for (int i = 0; i < FLinhas.size(); ++i) {
        auto *cartao = FCartoes->findChild<QGroupBox *>(QStringLiteral("Cartao_%1").arg(i));
        if (!cartao)
            continue;
        // A template filled twice per card; arg returns a new string and leaves this one
        // unchanged.
        const QString estilo = QStringLiteral("background-color: %1; color: black;");
        cartao->findChild<QLabel *>(QStringLiteral("ValorAnterior"))->setStyleSheet(estilo.arg(CorCelula(i, true).name()));
        cartao->findChild<QLabel *>(QStringLiteral("ValorAtual"))->setStyleSheet(estilo.arg(CorCelula(i, false).name()));
    }
}

// Runs on every switch, in either direction, and reopens any version the user had collapsed in the
// tree.
void TfrmMemoriaComparacao::MudarModo()
{
    FPaginas->setCurrentIndex(rbLista->isChecked() ? 0 : 1);
    tvLista->expandAll();
}

void TfrmMemoriaComparacao::MostrarValores(const QModelIndex &indice)
{
    // Reads the index from the earlier-value column, whichever cell is current. A group row holds
    // its -1 only in the first column, so here it gives an invalid value and the boxes are
    // emptied, as they are when there is no current cell.
    const QVariant linha = indice.siblingAtColumn(mcj_Anterior).data(mcj_PapelLinha);
    if (!indice.isValid() || !linha.isValid() || linha.toInt() < 0) {
        edValorAnterior->clear();
        edValorAtual->clear();
        return;
    }
    // Plain text keeps any markup inside a stored value visible as characters instead of rendering
    // it.
    edValorAnterior->setPlainText(FLinhas.at(linha.toInt()).ValorAnterior);
    edValorAtual->setPlainText(FLinhas.at(linha.toInt()).ValorAtual);
}

// Entry point for callers: returns without opening anything when the table is not versioned.
// Otherwise the window is loaded first and then runs modally, so the call comes back only after it
// is closed.
void TfrmMemoriaComparacao::ConsultarMemoria(const QString &ATabela, const QVariant &ARefOrigem,
                                             const QVariant &AIdPrincipal, const QVariant &AReferencial)
{
    Q_UNUSED(AReferencial);
    if (!TComparacaoVersoes::TabelaVersionada(ATabela))
        return;
    TfrmMemoriaComparacao janela(QApplication::activeWindow());
    janela.Carregar(ATabela, ARefOrigem, AIdPrincipal);
    janela.exec();
}
