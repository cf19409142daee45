/*
 * Shows two versions of a formula side by side and colours the characters in which they differ.
 * Abrir loads the versions and preselects two of them; btCompararClick turns both into lines and
 * fills FDados, which the grid displays and the two memos read for the current row. The colours
 * are not kept in the data: the delegate works them out from a pair of cells each time it paints
 * one, according to the boxes it reads at that moment. A changed box therefore needs only a
 * repaint, while a changed version needs a new comparison.
 */
#include "frmComparacaoVersaoFormula.h"

#include "AcaoJanela.h"
#include "ComparacaoVersoes.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// Marked characters are written in black even in the selected row, so these colours have to stay
// light enough to read on.
const QColor TfrmComparacaoVersaoFormula::CorAlteracoes(170, 255, 170);
const QColor TfrmComparacaoVersaoFormula::CorAdicoes(170, 170, 255);
const QColor TfrmComparacaoVersaoFormula::CorExclusoes(255, 170, 170);

namespace {

const QString compf_Atencao = QStringLiteral("Atenção");

// Draws a result or expression cell of a ticked side character by
// character, each on the colour of its mark; the rest the standard way.
class TCompfDelegado : public QStyledItemDelegate
{
public:
    // The grid is the parent and deletes the delegate. The window is only borrowed: its check
    // boxes are read at each paint, so it has to outlive the painting.
    TCompfDelegado(TfrmComparacaoVersaoFormula *janela, TGradeKolt *grade)
        : QStyledItemDelegate(grade)
        , FJanela(janela)
        , FGrade(grade)
    {
    }

    // Finds the cell's side and kind from its column name, fetches the cell facing it in the same
    // row and has the two texts compared. PASSO columns, and both text columns of an unticked
    // side, go to the standard painting, though still with the font size set here.
    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        QStyleOptionViewItem o(opcao);
        initStyleOption(&o, indice);
        o.font.setPointSize(10);
        const QString coluna = FGrade->NomeColuna(indice.column());
        const bool esquerda = coluna.endsWith(QStringLiteral("_ESQ"));
        const bool texto = coluna.startsWith(QStringLiteral("RESULTADO_")) || coluna.startsWith(QStringLiteral("EXPRESSAO_"));
        const QCheckBox *lado = esquerda ? FJanela->chkEsquerda : FJanela->chkDireita;
        if (!texto || !lado->isChecked()) {
            QStyledItemDelegate::paint(pintor, o, indice);
            return;
        }
        // Both suffixes are 4 characters long, so RESULTADO_ESQ loses its last 4 to leave
        // RESULTADO and becomes RESULTADO_DIR. A field whose suffix has another length would break
        // this pairing.
        const QString outraColuna = coluna.left(coluna.size() - 4) + (esquerda ? QStringLiteral("_DIR") : QStringLiteral("_ESQ"));
        const QAbstractItemModel *modelo = indice.model();
        // The facing cell is taken from the index's own model, so both texts come from the same
        // displayed row whatever order that model holds.
        const QModelIndex outro = modelo->index(indice.row(), FGrade->IndiceColuna(outraColuna));
        const QString proprio = modelo->data(indice, Qt::EditRole).toString();
        // The cell's own text goes first because the marks returned are for its characters. When
        // the facing cell is painted, the same call is made with the texts swapped.
        const QList<TTrechoComparacao> trechos
            = TrechosDaCelula(proprio, modelo->data(outro, Qt::EditRole).toString(),
                              FJanela->chkExclusoes->isChecked(), FJanela->chkAlteracoes->isChecked());
        Desenhar(pintor, o, trechos);
    }

private:
    // Paints the background of the whole cell, then advances x one character at a time, laying the
    // mark's colour under each marked character before its letter.
    static void Desenhar(QPainter *pintor, const QStyleOptionViewItem &o, const QList<TTrechoComparacao> &trechos)
    {
        const bool selecionada = o.state & QStyle::State_Selected;
        const QBrush fundo = o.palette.brush(selecionada ? QPalette::Highlight : QPalette::Base);
        const QColor letra = selecionada ? QColor(Qt::white) : QColor(Qt::black);
        pintor->save();
        // The loop stops only once a character would start at or past the right edge, so the last
        // one drawn may stick out; the clip keeps it off the next cell.
        pintor->setClipRect(o.rect);
        pintor->fillRect(o.rect, fundo);
        pintor->setFont(o.font);
        const QFontMetrics metrica(o.font);
        int x = o.rect.left() + 2;
        for (const TTrechoComparacao &t : trechos) {
            if (x >= o.rect.right())
                break;
            const QString caractere(t.Caractere);
            // Each character is measured alone and drawn in a box of that width, so colour and
            // letter coincide. With characters 7 pixels wide the boxes start 2, 9 and 16 pixels
            // from the cell's left edge.
            const int largura = metrica.horizontalAdvance(caractere);
            const QRect caixa(x, o.rect.top(), largura, o.rect.height());
            QColor cor = letra;
            if (t.Marca != TMarcaComparacao::Normal) {
                pintor->fillRect(caixa, t.Marca == TMarcaComparacao::Exclusao ? TfrmComparacaoVersaoFormula::CorExclusoes
                                                                                : TfrmComparacaoVersaoFormula::CorAlteracoes);
                // The mark has covered the selection colour here, so the white letter of a
                // selected row gives way to black.
                cor = Qt::black;
            }
            pintor->setPen(cor);
            pintor->drawText(caixa, Qt::AlignVCenter | Qt::AlignLeft, caractere);
            x += largura;
        }
        pintor->restore();
    }

    TfrmComparacaoVersaoFormula *FJanela;
    TGradeKolt *FGrade;
};

// A colour of the legend: a rounded shape and its label.
QWidget *compf_Legenda(const QColor &cor, const QString &rotulo, QWidget *pai)
{
    auto *item = new QWidget(pai);
    auto *forma = new QLabel(item);
    QPixmap figura(28, 14);
    figura.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has finished with the pixmap before
        // setPixmap takes it.
        QPainter pintor(&figura);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setBrush(cor);
        pintor.setPen(cor.darker(130));
        // The half-pixel offset centres the one-pixel outline on whole pixels: it runs from 0.5 to
        // 27.5 across and from 0.5 to 13.5 down, inside the 28 by 14 figure.
        pintor.drawRoundedRect(QRectF(0.5, 0.5, 27, 13), 5, 5);
    }
    forma->setPixmap(figura);
    auto *layout = new QHBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(forma);
    layout->addWidget(new QLabel(rotulo, item));
    return item;
}

QComboBox *compf_Escolha(QWidget *pai, const QString &nome)
{
    auto *escolha = new QComboBox(pai);
    escolha->setObjectName(nome);
    escolha->setMinimumContentsLength(40);
    // The width follows the 40 characters set above and not the longest item, so a long version
    // description does not stretch the window.
    escolha->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return escolha;
}

} // namespace

TfrmComparacaoVersaoFormula::TfrmComparacaoVersaoFormula(QWidget *pai)
    : QDialog(pai)
    , FDados(std::make_unique<TConjuntoDados>(QStringLiteral("Comparacao")))
{
    setObjectName(QStringLiteral("frmComparacaoVersaoFormula"));
    setWindowTitle(QStringLiteral("Comparação de Versões da Fórmula de Cálculo"));
    // The fields come before CriarDados, and both before the grid receives the data set, because
    // the bands below refer to these fields by name.
    CriarCamposComparacao(*FDados);
    FDados->CriarDados();

    // Top: the two choices, "X" between them, and the compare button.
    auto *gbEsquerda = new QGroupBox(QStringLiteral("Selecione Versão da Fórmula"), this);
    cbEsquerda = compf_Escolha(gbEsquerda, QStringLiteral("cbEsquerda"));
    (new QVBoxLayout(gbEsquerda))->addWidget(cbEsquerda);
    auto *gbDireita = new QGroupBox(QStringLiteral("Selecione Versão da Fórmula"), this);
    cbDireita = compf_Escolha(gbDireita, QStringLiteral("cbDireita"));
    (new QVBoxLayout(gbDireita))->addWidget(cbDireita);
    auto *xis = new QLabel(QStringLiteral("X"), this);
    QFont fonteXis = xis->font();
    fonteXis.setBold(true);
    fonteXis.setPointSize(14);
    xis->setFont(fonteXis);
    btComparar = new QPushButton(QStringLiteral("&Comparar"), this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(gbEsquerda, 1);
    topo->addWidget(xis);
    topo->addWidget(gbDireita, 1);
    topo->addWidget(btComparar);

    // What is marked, and on which side.
    auto *gbDestacar = new QGroupBox(QStringLiteral("Destacar"), this);
    chkAlteracoes = new QCheckBox(QStringLiteral("Alterações"), gbDestacar);
    chkAdicoes = new QCheckBox(QStringLiteral("Adições"), gbDestacar);
    chkExclusoes = new QCheckBox(QStringLiteral("Exclusões"), gbDestacar);
    auto *layDestacar = new QHBoxLayout(gbDestacar);
    for (QCheckBox *c : {chkAlteracoes, chkAdicoes, chkExclusoes}) {
        c->setChecked(true);
        layDestacar->addWidget(c);
    }
    auto *gbLados = new QGroupBox(QStringLiteral("Destacar Alterações"), this);
    chkEsquerda = new QCheckBox(QStringLiteral("Versão Esquerda"), gbLados);
    chkDireita = new QCheckBox(QStringLiteral("Versão Direita"), gbLados);
    auto *layLados = new QHBoxLayout(gbLados);
    for (QCheckBox *c : {chkEsquerda, chkDireita}) {
        c->setChecked(true);
        layLados->addWidget(c);
    }
    pnLegenda = new QWidget(this);
    auto *layLegenda = new QHBoxLayout(pnLegenda);
    layLegenda->addWidget(compf_Legenda(CorAlteracoes, QStringLiteral("Alterações"), pnLegenda));
    layLegenda->addWidget(compf_Legenda(CorAdicoes, QStringLiteral("Adições"), pnLegenda));
    layLegenda->addWidget(compf_Legenda(CorExclusoes, QStringLiteral("Exclusões"), pnLegenda));
    // Stays hidden until a comparison has produced rows; btCompararClick decides that anew each
    // time.
    pnLegenda->hide();
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(gbDestacar);
    opcoes->addWidget(gbLados);
    opcoes->addStretch();
    opcoes->addWidget(pnLegenda);

    grdComparacao = new TGradeKolt(this);
    grdComparacao->setObjectName(QStringLiteral("grdComparacao"));
    // setModel does not take ownership: FDados goes on owning the data set.
    grdComparacao->setModel(FDados.get());
    // The cells are drawn in 10 points; the columns are fitted in the same.
    QFont fonteGrade = grdComparacao->font();
    fonteGrade.setPointSize(10);
    grdComparacao->setFont(fonteGrade);
    grdComparacao->setItemDelegate(new TCompfDelegado(this, grdComparacao));
    grdComparacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One whole row is selected at a time, matching the memos, which show the two expressions of a
    // single row.
    grdComparacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdComparacao->setSelectionMode(QAbstractItemView::SingleSelection);
    // Band 0 is the left version and band 1 the right one. btCompararClick retitles them by these
    // positions, so the order has to stay.
    grdComparacao->DefinirBandas({{QStringLiteral("Versão"), {QStringLiteral("PASSO_ESQ"), QStringLiteral("RESULTADO_ESQ"),
                                                             QStringLiteral("EXPRESSAO_ESQ")}},
                                  {QStringLiteral("Versão"), {QStringLiteral("PASSO_DIR"), QStringLiteral("RESULTADO_DIR"),
                                                             QStringLiteral("EXPRESSAO_DIR")}}});

    // The current row's expressions, side by side; neither stays narrower
    // than LarguraMinimaMemo (spMemosMoved). The splitter itself lets a memo
    // be dragged narrower, so that the window can grow by what is missing.
    spMemos = new QSplitter(Qt::Horizontal, this);
    mmEsquerda = new QPlainTextEdit(spMemos);
    mmDireita = new QPlainTextEdit(spMemos);
    for (QPlainTextEdit *m : {mmEsquerda, mmDireita}) {
        m->setReadOnly(true);
        m->setMinimumWidth(1);
    }
    // Without this a drag could fold a memo away completely instead of leaving it narrow.
    spMemos->setChildrenCollapsible(false);
    spMemos->setMaximumHeight(90);

    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btExportar = new QPushButton(QStringLiteral("&Exportar"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btImprimir);
    botoes->addWidget(btExportar);
    botoes->addWidget(btFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(opcoes);
    layout->addWidget(grdComparacao, 1);
    layout->addWidget(spMemos);
    layout->addLayout(botoes);
    resize(1000, 600);

    connect(btComparar, &QPushButton::clicked, this, &TfrmComparacaoVersaoFormula::btCompararClick);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmComparacaoVersaoFormula::btImprimirClick);
    connect(btExportar, &QPushButton::clicked, this, &TfrmComparacaoVersaoFormula::btExportarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    // The marks are worked out while painting, so a repaint is enough. It has to be the
    // viewport's, since that is the widget the cells are drawn on; qOverload picks the update()
    // without arguments, and the signal's bool is dropped.
    for (QCheckBox *c : {chkAlteracoes, chkAdicoes, chkExclusoes, chkEsquerda, chkDireita})
        connect(c, &QCheckBox::toggled, grdComparacao->viewport(), qOverload<>(&QWidget::update));
    connect(spMemos, &QSplitter::splitterMoved, this, [this] { spMemosMoved(); });
    // The selection model exists only after setModel, and another setModel would replace it and
    // lose this connection.
    connect(grdComparacao->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { MostrarMemos(); });
    // Enter in either choice compares.
    cbEsquerda->installEventFilter(this);
    cbDireita->installEventFilter(this);
}

// Defined here and not in the header, where TConjuntoDados is only declared: unique_ptr needs the
// complete type to delete it.
TfrmComparacaoVersaoFormula::~TfrmComparacaoVersaoFormula() = default;

void TfrmComparacaoVersaoFormula::ComparaVersaoFormula(int codigo, QWidget *pai)
{
    // The window lives on the stack, which works because exec() returns only when it has been
    // closed. Abrir comes first so that both boxes are filled when it appears.
    TfrmComparacaoVersaoFormula janela(pai);
    janela.Abrir(codigo);
    janela.exec();
}

void TfrmComparacaoVersaoFormula::Abrir(int codigo)
{
    FVersoes = VersoesDaFormula(codigo);
    // Items are added in the order of FVersoes, so a box's index is also the index in the list.
    // Escolhida relies on this.
    for (QComboBox *escolha : {cbEsquerda, cbDireita}) {
        escolha->clear();
        for (const TVersaoFormula &versao : std::as_const(FVersoes))
            escolha->addItem(versao.Descricao(), versao.Referencial);
    }
    // Three versions put the right box on index 2 and the left on 1. A single version puts both on
    // 0, and an empty list gives -1, which leaves both boxes without a choice.
    const int ultima = int(FVersoes.size()) - 1;
    cbDireita->setCurrentIndex(ultima);
    cbEsquerda->setCurrentIndex(ultima > 0 ? ultima - 1 : ultima);
}

// The pointer leads into FVersoes, so it holds only until the list is next replaced, as Abrir
// does.
const TVersaoFormula *TfrmComparacaoVersaoFormula::Escolhida(const QComboBox *escolha) const
{
    const int indice = escolha->currentIndex();
    return indice >= 0 && indice < FVersoes.size() ? &FVersoes[indice] : nullptr;
}

// Works in stages: checks the choice, builds the rows, then brings titles, column widths, legend
// and memos into line with them. An early return leaves the titles and the legend as they were.
void TfrmComparacaoVersaoFormula::btCompararClick()
{
    const TVersaoFormula *esquerda = Escolhida(cbEsquerda);
    const TVersaoFormula *direita = Escolhida(cbDireita);
    // A box without a choice is passed as 0. An empty answer means that the comparison may go on,
    // and from there both pointers are dereferenced, so a missing version has to be refused here.
    const QString recusa
        = ConferirEscolhaVersoes(esquerda ? esquerda->Referencial : 0, direita ? direita->Referencial : 0);
    if (!recusa.isEmpty()) {
        Dialogos().Mensagem(compf_Atencao, recusa, IDialogos::TIcone::Aviso);
        return;
    }
    if (!ExecutarAcao(
            this, [&] { MontarComparacao(LinhasDoPacote(esquerda->Formula), LinhasDoPacote(direita->Formula), *FDados); },
            compf_Atencao))
        return;
    const QString tituloEsquerda = QStringLiteral("Versão: ") + cbEsquerda->currentText();
    const QString tituloDireita = QStringLiteral("Versão: ") + cbDireita->currentText();
    // The bands are changed in a copy and take effect only when DefinirBandas gives them back to
    // the grid.
    QList<TBandaGrade> bandas = grdComparacao->Bandas();
    bandas[0].Titulo = tituloEsquerda;
    bandas[1].Titulo = tituloDireita;
    grdComparacao->DefinirBandas(bandas);
    chkEsquerda->setText(tituloEsquerda);
    chkDireita->setText(tituloDireita);
    // The side boxes now carry whole version titles. Each gets at least its text's width plus 20
    // pixels, so a title of 180 asks for 200.
    for (QCheckBox *c : {chkEsquerda, chkDireita})
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(c->text()) + 20);
    grdComparacao->resizeColumnsToContents();
    pnLegenda->setVisible(FDados->Quantidade() > 0);
    if (FDados->Quantidade() > 0)
        grdComparacao->IrParaLinhaOrigem(0);
    // Called directly because the current row may not have changed, as when it was already the
    // first, and then the signal that refreshes the memos would not fire.
    MostrarMemos();
}

// The row is used directly as a row of FDados. When it is negative no row is current, and both
// memos are emptied.
void TfrmComparacaoVersaoFormula::MostrarMemos()
{
    const int linha = grdComparacao->LinhaAtualOrigem();
    const auto texto = [&](const QString &campo) {
        return linha < 0 ? QString()
                         : FDados->data(FDados->index(linha, FDados->IndiceCampo(campo)), Qt::EditRole).toString();
    };
    mmEsquerda->setPlainText(texto(QStringLiteral("EXPRESSAO_ESQ")));
    mmDireita->setPlainText(texto(QStringLiteral("EXPRESSAO_DIR")));
}

// Memos of 60 and 700 pixels give a shortfall of 40: the first goes back to 100, the second stays
// at 700 and the window grows by 40.
void TfrmComparacaoVersaoFormula::spMemosMoved()
{
    QList<int> larguras = spMemos->sizes();
    int falta = 0;
    for (int &largura : larguras) {
        if (largura < LarguraMinimaMemo) {
            falta += LarguraMinimaMemo - largura;
            largura = LarguraMinimaMemo;
        }
    }
    if (falta == 0)
        return;
    // The window grows before the sizes are set, so that the splitter has room for them. When
    // maximised it gains nothing, and setSizes shares out the space there is.
    if (!isMaximized())
        resize(width() + falta, height());
    spMemos->setSizes(larguras);
}

void TfrmComparacaoVersaoFormula::btImprimirClick()
{
    ExecutarAcao(nullptr, [&] {
        PrintGrid(*grdComparacao, QStringLiteral("Comparação de Fórmulas"), QString(), true, 0);
    }, compf_Atencao);
}

void TfrmComparacaoVersaoFormula::btExportarClick()
{
    ExecutarAcao(nullptr, [&] {
        ExportaGride(*grdComparacao, true, QStringLiteral("XLS"));
    }, compf_Atencao);
}

// Key_Return is the main Enter key and Key_Enter the keypad's. Returning true ends the key press
// here; passed on, it could reach QDialog, which presses its default button on Enter.
bool TfrmComparacaoVersaoFormula::eventFilter(QObject *objeto, QEvent *evento)
{
    if ((objeto == cbEsquerda || objeto == cbDireita) && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            btCompararClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
