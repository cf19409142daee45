/*
 * A table view that sorts, groups, filters, sums and decorates the rows of an item model, with
 * optional detail rows and preview lines. The view's own model is the proxy FAgrupador, and the
 * model given to setModel is its source, so a view row goes through IndiceOrigem before a cell
 * rule sees it. Styles, grouping and summaries are kept by column name, and AplicarCampos turns
 * them into column numbers again after each reset of the source. The delegate paints the cells
 * with what the grid answers; paintEvent then draws group captions, detail rows, previews and +/-
 * boxes over them. updateGeometries takes the room of the panel, bands, filter row and footer from
 * the rows' area.
 */
#include "GradeKolt.h"

#include "AcaoJanela.h"
#include "ArquivoIni.h"
#include "CabecalhoBandas.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "EditoresGrade.h"
#include "DetalheGrade.h"
#include "Excecoes.h"
#include "ExportaGrade.h"
#include "LinhaFiltroGrade.h"
#include "MenuGrade.h"
#include "PainelAgrupamento.h"
#include "RodapeGrade.h"

#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Width of a group level's step to the right, and of the +/- box.
constexpr int gradek_Recuo = 16;
// An odd side gives the box a middle pixel: with 9, the strokes run from pixel 2 to pixel 6 and
// cross at 4.
constexpr int gradek_Indicador = 9;
// Room of the detail's +/- box at the left of its column's data cells.
constexpr int gradek_MargemExpansor = gradek_Indicador + 8;
// The widest a detail column is measured.
constexpr int gradek_LarguraMaximaDetalhe = 400;
// Selections larger than this are not kept while the rows are made again.
constexpr int gradek_MaximoSelecaoGuardada = 10000;

// Cells show values as the program writes them, numbers by their field's
// display format; a tick-box column shows the value's tick alone, a bold
// column its text in bold. Cells are edited by the program's cell editors.
class gradek_TDelegado : public TEditoresGrade
{
public:
    explicit gradek_TDelegado(TGradeKolt *grade)
        : TEditoresGrade(grade), FGrade(grade)
    {
    }

    // A data row's cells stand on its first line when previews show, and
    // the expander's column leaves room for the +/- box.
    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // The copy is moved and shortened; the untouched opcao still has the full cell, from which
        // the margin is cut.
        QStyleOptionViewItem propria = opcao;
        // True only in the expander's column. The base class then paints from 17 pixels further
        // right, so the strip it leaves must get the cell's background here, or a selected or
        // coloured row would show a gap under the box.
        if (AjustarArea(propria, indice)) {
            QRect margem = opcao.rect;
            margem.setWidth(gradek_MargemExpansor);
            margem.setHeight(propria.rect.height());
            const QColor fundo = FGrade->EstiloCelula(indice).Fundo;
            if (opcao.state.testFlag(QStyle::State_Selected))
                pintor->fillRect(margem, opcao.palette.brush(QPalette::Highlight));
            else if (fundo.isValid())
                pintor->fillRect(margem, fundo);
        }
        TEditoresGrade::paint(pintor, propria, indice);
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &opcao,
                              const QModelIndex &indice) const override
    {
        // The same shift as in paint, so that the editor opens over the cell's text and leaves the
        // +/- box and the preview line free.
        QStyleOptionViewItem propria = opcao;
        AjustarArea(propria, indice);
        TEditoresGrade::updateEditorGeometry(editor, propria, indice);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        TEditoresGrade::initStyleOption(opcao, indice);
        // A detail's rows are drawn by the grid in the detail's own columns.
        const int tipo = indice.data(TAgrupamentoGrade::PapelTipoLinha).toInt();
        if (tipo == int(TAgrupamentoGrade::TTipoLinha::Detalhe)
            || tipo == int(TAgrupamentoGrade::TTipoLinha::TituloDetalhe)) {
            // The cell is emptied, since DesenharDetalhe later draws over the whole row and the
            // grid's columns do not match the detail's.
            opcao->features.setFlag(QStyleOptionViewItem::HasDisplay, false);
            opcao->features.setFlag(QStyleOptionViewItem::HasCheckIndicator, false);
            opcao->text.clear();
            return;
        }
        // A group row: its band colour and, under a column, the group's
        // summaries (the caption is drawn over the row by the grid).
        if (indice.data(TAgrupamentoGrade::PapelGrupo).toBool()) {
            opcao->backgroundBrush = opcao->palette.brush(QPalette::Button);
            opcao->font.setBold(true);
            opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            opcao->features.setFlag(QStyleOptionViewItem::HasCheckIndicator, false);
            return;
        }
        // The row colour and the column's rule.
        const TEstiloCelula estilo = FGrade->EstiloCelula(indice);
        // An invalid colour means that no rule set one, and the cell keeps what the model and the
        // palette gave it.
        if (estilo.Fundo.isValid())
            opcao->backgroundBrush = estilo.Fundo;
        if (estilo.Texto.isValid())
            opcao->palette.setColor(QPalette::Text, estilo.Texto);
        if (estilo.Negrito)
            opcao->font.setBold(true);
        if (estilo.Italico)
            opcao->font.setItalic(true);
        switch (FGrade->EstiloColuna(indice.column())) {
        // Greyed first, then treated as a tick column like the two cases below.
        case TGradeKolt::TEstiloColuna::MarcacaoDesabilitada:
            opcao->state &= ~QStyle::State_Enabled;
            opcao->palette.setCurrentColorGroup(QPalette::Disabled);
            [[fallthrough]];
        case TGradeKolt::TEstiloColuna::Marcacao:
        case TGradeKolt::TEstiloColuna::MarcacaoEditavel:
            opcao->features.setFlag(QStyleOptionViewItem::HasDisplay, false);
            opcao->features.setFlag(QStyleOptionViewItem::HasCheckIndicator, true);
            // The edit value is read as a boolean: a number other than 0 ticks the box, and an
            // empty value leaves it clear.
            opcao->checkState = indice.data(Qt::EditRole).toBool() ? Qt::Checked : Qt::Unchecked;
            opcao->text.clear();
            return;
        case TGradeKolt::TEstiloColuna::Negrito:
            opcao->font.setBold(true);
            break;
        case TGradeKolt::TEstiloColuna::Normal:
            break;
        }
        // Only a cell that has something to display gets the program's text, which takes the place
        // of the one Qt formatted.
        if (opcao->features.testFlag(QStyleOptionViewItem::HasDisplay))
            opcao->text = FGrade->TextoExibido(indice);
        // Tick columns returned above, so an image rule has no effect on them.
        const QIcon imagem = FGrade->ImagemCelula(indice);
        if (!imagem.isNull()) {
            opcao->icon = imagem;
            opcao->features.setFlag(QStyleOptionViewItem::HasDecoration, true);
            opcao->decorationSize = QSize(16, 16);
        }
        // An amount of a model that names no alignment is right-aligned.
        if (!indice.data(Qt::TextAlignmentRole).isValid()) {
            // Only floating-point values are moved to the right; whole numbers keep the default
            // alignment.
            const int tipoValor = indice.data(Qt::DisplayRole).typeId();
            if (tipoValor == QMetaType::Double || tipoValor == QMetaType::Float)
                opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }

private:
    // False when the cell keeps its whole area.
    bool AjustarArea(QStyleOptionViewItem &opcao, const QModelIndex &indice) const
    {
        // Group and detail rows are drawn across the columns by the grid, so their cells are left
        // as they are.
        if (indice.data(TAgrupamentoGrade::PapelTipoLinha).toInt() != int(TAgrupamentoGrade::TTipoLinha::Dados))
            return false;
        // The smaller height wins, so a row without a preview keeps its own.
        if (FGrade->PreviaVisivel())
            opcao.rect.setHeight(std::min(opcao.rect.height(), FGrade->AlturaLinhaDados() - 1));
        // The result tells whether the left edge moved, which is what paint needs to know; the
        // height may have been cut either way.
        if (indice.column() != FGrade->ColunaDoExpansor())
            return false;
        opcao.rect.setLeft(opcao.rect.left() + gradek_MargemExpansor);
        return true;
    }

    TGradeKolt *FGrade;
};

} // namespace

// An empty rule turns the row colours off. The repaint is enough, since colours are asked for at
// each painting.
void TGradeKolt::DefinirCorLinha(TCorLinha regra)
{
    FCorLinha = std::move(regra);
    viewport()->update();
}

// The rule gets the source row, so a colour follows its record through sorting and grouping. A row
// without a source gives an invalid colour, meaning none.
QColor TGradeKolt::CorLinha(const QModelIndex &indice) const
{
    if (!FCorLinha || !indice.isValid())
        return QColor();
    const QModelIndex origem = IndiceOrigem(indice);
    if (!origem.isValid())
        return QColor();
    return FCorLinha(origem.row());
}

// ---- Cell rules

void TGradeKolt::DefinirRegraCelula(const QString &coluna, TRegraCelula regra)
{
    // Keys are stored in upper case and looked up the same way, so the spelling of a column's name
    // does not matter. An empty rule removes the one that was set.
    if (regra)
        FRegras.insert(coluna.toUpper(), std::move(regra));
    else
        FRegras.remove(coluna.toUpper());
    viewport()->update();
}

// Joins two rules. The row's colour is the ground; the column's rule replaces it only with a valid
// background, while text colour, bold and italic come from the column's rule alone. A yellow row
// whose column rule sets just red text gives red on yellow.
TEstiloCelula TGradeKolt::EstiloCelulaOrigem(int linhaOrigem, int coluna) const
{
    TEstiloCelula estilo;
    if (FCorLinha)
        estilo.Fundo = FCorLinha(linhaOrigem);
    const auto regra = FRegras.constFind(NomeColuna(coluna).toUpper());
    if (regra == FRegras.constEnd())
        return estilo;
    const TEstiloCelula daRegra = regra.value()(linhaOrigem);
    if (daRegra.Fundo.isValid())
        estilo.Fundo = daRegra.Fundo;
    estilo.Texto = daRegra.Texto;
    estilo.Negrito = daRegra.Negrito;
    estilo.Italico = daRegra.Italico;
    return estilo;
}

// The rule gets the source row and the text the cell would have shown, and what it returns is
// shown instead.
void TGradeKolt::DefinirTextoCelula(const QString &coluna, TTextoCelula regra)
{
    if (regra)
        FTextos.insert(coluna.toUpper(), std::move(regra));
    else
        FTextos.remove(coluna.toUpper());
    viewport()->update();
}

// Called for each painted cell, so the mapping to the source is spared when no style is set.
TEstiloCelula TGradeKolt::EstiloCelula(const QModelIndex &indice) const
{
    if (!TemEstilos() || !indice.isValid())
        return TEstiloCelula();
    const QModelIndex origem = IndiceOrigem(indice);
    if (!origem.isValid())
        return TEstiloCelula();
    return EstiloCelulaOrigem(origem.row(), origem.column());
}

// The rule is given by column name and gets the source row; an empty one takes the images away.
void TGradeKolt::DefinirImagemCelula(const QString &coluna, TImagemCelula regra)
{
    if (regra)
        FImagens.insert(coluna.toUpper(), std::move(regra));
    else
        FImagens.remove(coluna.toUpper());
    viewport()->update();
}

// A null icon means no image: no rule for the column, a row without a source, or the rule's own
// answer.
QIcon TGradeKolt::ImagemCelula(const QModelIndex &indice) const
{
    if (FImagens.isEmpty() || !indice.isValid())
        return QIcon();
    const QModelIndex origem = IndiceOrigem(indice);
    if (!origem.isValid())
        return QIcon();
    const auto regra = FImagens.constFind(NomeColuna(origem.column()).toUpper());
    return regra == FImagens.constEnd() ? QIcon() : regra.value()(origem.row());
}

// ---- Preview lines

void TGradeKolt::DefinirPrevia(const QString &campo)
{
    // The column is looked up at each call, so the preview goes on working after the data set
    // reopens with its fields in another order. While the field is missing the text is empty and
    // rows get no preview line.
    DefinirPrevia([this, campo](int linhaOrigem) {
        const int coluna = IndiceColuna(campo);
        if (coluna < 0)
            return QString();
        return TextoCelula(FModelo->index(linhaOrigem, coluna).data(Qt::DisplayRole),
                           FormatoExibicaoColuna(*FModelo, coluna));
    });
}

void TGradeKolt::DefinirPrevia(TTextoPrevia regra)
{
    FPrevia = std::move(regra);
    AjustarAlturas();
    viewport()->update();
}

// The rule stays while previews are hidden, so showing them again needs no new DefinirPrevia.
void TGradeKolt::MostrarPrevia(bool mostrar)
{
    FMostrarPrevia = mostrar;
    AjustarAlturas();
    viewport()->update();
}

// Checks the model and the row before calling the rule, which can therefore count on an existing
// source row.
QString TGradeKolt::TextoPrevia(int linhaOrigem) const
{
    if (!FPrevia || !FModelo || linhaOrigem < 0 || linhaOrigem >= FModelo->rowCount())
        return QString();
    return FPrevia(linhaOrigem);
}

// Rows are one line tall; while previews show, a data row with a text to
// preview is two lines (a row without one gets no blank line).
void TGradeKolt::AjustarAlturas()
{
    // The rows may have changed, and with them the longest text of each detail column, so the kept
    // widths are measured again at the next use.
    FLargurasDetalhe.clear();
    QHeaderView *linhas = verticalHeader();
    if (linhas->defaultSectionSize() != FAlturaLinha)
        linhas->setDefaultSectionSize(FAlturaLinha);   // every row takes it
    if (!FPrevia)
        return;
    const bool previa = PreviaVisivel();
    // With a font 16 pixels high a row is 22 and a row with a preview 22 + 16 + 4 = 42.
    const int comPrevia = FAlturaLinha + fontMetrics().height() + 4;
    for (int l = 0; l < FAgrupador->rowCount(); ++l) {
        const QModelIndex origem = FAgrupador->mapToSource(FAgrupador->index(l, 0));
        const bool dados = FAgrupador->TipoLinha(l) == TAgrupamentoGrade::TTipoLinha::Dados && origem.isValid();
        const int altura = previa && dados && !TextoPrevia(origem.row()).isEmpty() ? comPrevia : FAlturaLinha;
        // Only a height that differs is set, because each resize makes the header signal and the
        // view lay itself out again.
        if (linhas->sectionSize(l) != altura)
            linhas->resizeSection(l, altura);
    }
}

// ---- Detail level

void TGradeKolt::DefinirDetalhe(TConjuntoDados *detalhe, const QString &camposLigacao, const QStringList &colunas)
{
    // A null data set takes the detail level away. Otherwise the proxy becomes the owner of the
    // new TDetalheGrade.
    if (!detalhe)
        FAgrupador->DefinirDetalhe(nullptr);
    else
        FAgrupador->DefinirDetalhe(std::make_unique<TDetalheGrade>(detalhe, camposLigacao, colunas));
    viewport()->update();
}

void TGradeKolt::AbrirDetalhe(int linha, bool abrir)
{
    FAgrupador->AbrirDetalhe(linha, abrir);
}

// The row is a view row. Without a detail level the value is invalid.
QVariant TGradeKolt::ValorDetalhe(int linha, const QString &campo) const
{
    const TDetalheGrade *detalhe = FAgrupador->Detalhe();
    return detalhe ? FAgrupador->ValorDetalhe(linha, detalhe->IndiceColuna(campo)) : QVariant();
}

// Each column as wide as its title, its display width and its texts.
QList<int> TGradeKolt::LargurasDetalhe() const
{
    const TDetalheGrade *detalhe = FAgrupador->Detalhe();
    if (!detalhe)
        return {};
    // The widths are asked for at each painted row and each click, so they are kept until
    // AjustarAlturas clears them. A list of another length belongs to other columns and is
    // measured anew.
    if (FLargurasDetalhe.size() == detalhe->Colunas())
        return FLargurasDetalhe;
    // Titles are drawn in bold and are wider for it, so they are measured with their own font.
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics titulos(negrito);
    const QFontMetrics textos(font());
    QList<int> larguras;
    // The starting width is the largest of title, display width and 40. A title of 50 pixels and a
    // display width of 10 digits of 7 pixels start at 70.
    for (int c = 0; c < detalhe->Colunas(); ++c)
        larguras.append(std::max({titulos.horizontalAdvance(detalhe->Titulos().at(c)),
                                  detalhe->Largura(c) * textos.horizontalAdvance(u'0'), 40}));
    // Only the detail rows now in the proxy are measured.
    for (int l = 0; l < FAgrupador->rowCount(); ++l) {
        if (FAgrupador->TipoLinha(l) != TAgrupamentoGrade::TTipoLinha::Detalhe)
            continue;
        for (int c = 0; c < detalhe->Colunas(); ++c)
            larguras[c] = std::max(larguras.at(c), textos.horizontalAdvance(FAgrupador->TextoDetalhe(l, c)));
    }
    // 12 pixels are added for the space beside the text, then the width is capped: a longest text
    // of 90 gives 102, one of 500 gives 400 and is shortened when drawn.
    for (int &largura : larguras)
        largura = std::min(largura + 12, gradek_LarguraMaximaDetalhe);
    FLargurasDetalhe = larguras;
    return larguras;
}

// Kept by field name in upper case, like the cell rules; an empty rule removes the entry.
void TGradeKolt::DefinirRegraDetalhe(const QString &campo, TRegraDetalhe regra)
{
    if (regra)
        FRegrasDetalhe.insert(campo.toUpper(), std::move(regra));
    else
        FRegrasDetalhe.remove(campo.toUpper());
    viewport()->update();
}

// A plain cell is returned when there is no rule, when the row is not a detail row and when the
// column is out of range, so the -1 of ColunaDetalheEm may be passed in. Unlike the cell rules,
// this rule gets the view row.
TGradeKolt::TCelulaDetalhe TGradeKolt::CelulaDetalhe(int linha, int coluna) const
{
    const TDetalheGrade *detalhe = FAgrupador->Detalhe();
    if (!detalhe || coluna < 0 || coluna >= detalhe->Colunas() || FRegrasDetalhe.isEmpty()
        || FAgrupador->TipoLinha(linha) != TAgrupamentoGrade::TTipoLinha::Detalhe)
        return {};
    const auto regra = FRegrasDetalhe.constFind(detalhe->Campos().at(coluna).toUpper());
    return regra == FRegrasDetalhe.constEnd() ? TCelulaDetalhe{} : (*regra)(linha);
}

// Each column runs from its first pixel up to, but not including, the next one's. Starting at 33
// with widths 60 and 80, x = 92 is column 0, x = 93 is column 1 and x = 173 is past the end, -1.
int TGradeKolt::ColunaDetalheEm(int x) const
{
    int inicio = RecuoDetalhe();
    const QList<int> larguras = LargurasDetalhe();
    for (int c = 0; c < larguras.size(); ++c) {
        if (x >= inicio && x < inicio + larguras.at(c))
            return c;
        inicio += larguras.at(c);
    }
    return -1;
}

// The first shown column as the titles stand now, so the box stays at the left when the clerk
// moves or hides columns. -1 without a detail level or with all columns hidden.
int TGradeKolt::ColunaDoExpansor() const
{
    if (!TemDetalhe())
        return -1;
    const QHeaderView *titulos = horizontalHeader();
    for (int v = 0; v < titulos->count(); ++v)
        if (!titulos->isSectionHidden(titulos->logicalIndex(v)))
            return titulos->logicalIndex(v);
    return -1;
}

// A detail's rows start one step right of their master's +/- box.
int TGradeKolt::RecuoDetalhe() const
{
    // With the expander's column at 0 this is 0 + 17 + 16 = 33. The position moves with the
    // horizontal scroll, so the detail rows scroll along with their master.
    const int coluna = ColunaDoExpansor();
    return (coluna >= 0 ? columnViewportPosition(coluna) : 0) + gradek_MargemExpansor + gradek_Recuo;
}

// Mouse and keyboard both come through here, so a detail opens inside ExecutarAcao in either case.
void TGradeKolt::AlternarDetalhe(int linha)
{
    ExecutarAcao(nullptr, [&] {
        AbrirDetalhe(linha, !DetalheAberto(linha));
    }, QStringLiteral("Atenção"));
}

TGradeKolt::TGradeKolt(QWidget *pai)
    : QTableView(pai)
{
    setItemDelegate(new gradek_TDelegado(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    verticalHeader()->hide();
    // Lowers the style's own minimum, so that the row heights set here are taken as they are.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 shows no arrow until something is sorted.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TGradeKolt::TituloClicado);
    LigarEscolhaColunas(this);   // the titles' menu: the column chooser

    // The height of one line, kept apart because rows with a preview are taller.
    FAlturaLinha = verticalHeader()->defaultSectionSize();
    FAgrupador = new TAgrupamentoGrade(this);
    // Texts the proxy makes are formatted by the same function as the cells.
    FAgrupador->DefinirFormatador(TextoCelula);
    // The editors are asked for at each call and may be missing; no description then means that
    // the plain value is used.
    FAgrupador->DefinirTextoExibido([this](int coluna, int linha, const QVariant &valor) -> std::optional<QString> {
        const TEditoresGrade *editores = EditoresDaGrade(*this);
        return editores ? editores->TextoDaLista(coluna, linha, valor) : std::nullopt;
    });
    // The base class's setModel is named on purpose: the grid's own one sets the source model,
    // while the view stays on the proxy for good.
    QTableView::setModel(FAgrupador);
    // Rows made again take their heights again (after the view's own
    // handling of the change).
    connect(FAgrupador, &QAbstractItemModel::modelReset, this, &TGradeKolt::AjustarAlturas);
    connect(FAgrupador, &QAbstractItemModel::rowsInserted, this, &TGradeKolt::AjustarAlturas);
    connect(FAgrupador, &QAbstractItemModel::rowsRemoved, this, &TGradeKolt::AjustarAlturas);
    connect(FAgrupador, &QAbstractItemModel::layoutChanged, this, &TGradeKolt::AjustarAlturas);
    // A row's preview text may come or go with its values.
    connect(FAgrupador, &QAbstractItemModel::dataChanged, this, [this] {
        if (FPrevia)
            AjustarAlturas();
    });
    // A regrouping or expanding makes the rows again: the current and
    // selected data rows stay current and selected.
    connect(FAgrupador, &QAbstractItemModel::modelAboutToBeReset, this, &TGradeKolt::GuardarPosicao);
    // Connected after the view got its model, so it runs after the view's own reset, which drops
    // the current cell and the selection.
    connect(FAgrupador, &QAbstractItemModel::modelReset, this, &TGradeKolt::RestaurarPosicao);

    FPainel = new TPainelAgrupamento(this);
    FPainel->hide();
    FRodape = new TRodapeGrade(this);
    FRodape->hide();
    FCabecalhoBandas = new TCabecalhoBandas(this);
    FCabecalhoBandas->hide();
    // The footer is repainted when the proxy announces new sums.
    connect(FAgrupador, &TAgrupamentoGrade::ResumosMudaram, FRodape, qOverload<>(&QWidget::update));
    // A column title dragged up onto the group panel groups by it; a panel
    // item dropped on the titles ungroups.
    horizontalHeader()->viewport()->installEventFilter(this);
    // The header receives its events on its viewport, where eventFilter listens, so both must
    // accept drops.
    horizontalHeader()->setAcceptDrops(true);
    horizontalHeader()->viewport()->setAcceptDrops(true);
}

// Exchanges the source behind the proxy. What was kept for the old model's columns is forgotten;
// grouping, summaries, styles and rules are held by name and stay, to be tried on the new model.
void TGradeKolt::setModel(QAbstractItemModel *modelo)
{
    // Without this a reset of the old model would still run the two slots connected below.
    if (FModelo)
        disconnect(FModelo, nullptr, this, nullptr);
    FModelo = modelo;
    // The proxy gets the model before the grid connects to it. Qt calls slots in the order of
    // connection, so whatever the proxy does on a reset comes before AplicarCampos.
    FAgrupador->setSourceModel(modelo);
    if (modelo) {
        connect(modelo, &QAbstractItemModel::modelAboutToBeReset, this, &TGradeKolt::GuardarColunas);
        connect(modelo, &QAbstractItemModel::modelReset, this, &TGradeKolt::AplicarCampos);
    }
    FColunasGuardadas.clear();
    FOrdenacao.clear();
    FNaoPersonalizaveis.clear();
    FOcultasPeloUsuario.clear();
    FOcultasPorGrupo.clear();
    // No field count equals -1, so AplicarCampos takes the fields for new and sets their widths.
    FCamposAplicados = -1;
    AplicarOrdenacao();
    AplicarCampos();
}

// The view's model() is the proxy; callers that want the data set ask here.
QAbstractItemModel *TGradeKolt::ModeloOrigem() const
{
    return FModelo;
}

QModelIndex TGradeKolt::IndiceOrigem(const QModelIndex &indice) const
{
    return FAgrupador->mapToSource(indice);
}

// The same steps as TextoExibido, but from a source row, so they also work for a row that is not
// in the view. The two must be changed together, or this text would differ from the cell's.
QString TGradeKolt::TextoExibidoOrigem(int linhaOrigem, int coluna) const
{
    if (!FModelo)
        return QString();
    const QVariant valor = FModelo->index(linhaOrigem, coluna).data(Qt::DisplayRole);
    const TEditoresGrade *editores = EditoresDaGrade(*this);
    const std::optional<QString> descricao = editores ? editores->TextoDaLista(coluna, linhaOrigem, valor)
                                                      : std::nullopt;
    const QString texto = descricao ? *descricao : TextoCelula(valor, FormatoExibicaoColuna(*FModelo, coluna));
    const auto regra = FTextos.constFind(NomeColuna(coluna).toUpper());
    return regra == FTextos.constEnd() ? texto : regra.value()(linhaOrigem, texto);
}

QString TGradeKolt::TextoExibido(const QModelIndex &indice) const
{
    QString texto;
    // A pick-list column shows its entry's description in place of the code.
    const TEditoresGrade *editores = EditoresDaGrade(*this);
    const std::optional<QString> descricao = editores ? editores->TextoDaLista(indice) : std::nullopt;
    if (descricao) {
        texto = *descricao;
    } else {
        // The display format is read from the source model, under the same column number as in the
        // view.
        const QString formato = FModelo ? FormatoExibicaoColuna(*FModelo, indice.column()) : QString();
        texto = TextoCelula(indice.data(Qt::DisplayRole), formato);
    }
    if (FTextos.isEmpty())
        return texto;
    const auto regra = FTextos.constFind(NomeColuna(indice.column()).toUpper());
    const QModelIndex origem = IndiceOrigem(indice);
    if (regra == FTextos.constEnd() || !origem.isValid())
        return texto;
    // The column's rule comes last and gets the finished text, with the list description already
    // in place of the code.
    return regra.value()(origem.row(), texto);
}

// The name under which rules, sorting, grouping and layouts know a column: the field's name in a
// data set, the title in another model. It is empty for a column that does not exist, and callers
// test for that.
QString TGradeKolt::NomeColuna(int coluna) const
{
    if (!FModelo || coluna < 0 || coluna >= FModelo->columnCount())
        return QString();
    if (const auto *dados = qobject_cast<const TConjuntoDados *>(FModelo.data()))
        return dados->Campos().at(coluna).Nome;
    return FModelo->headerData(coluna, Qt::Horizontal).toString();
}

// Ignores case and takes the first match; -1 when the model or the column is missing.
int TGradeKolt::IndiceColuna(const QString &nome) const
{
    if (!FModelo)
        return -1;
    for (int c = 0; c < FModelo->columnCount(); ++c) {
        if (NomeColuna(c).compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// A column is offered to the clerk unless it was withheld by number or is one the program keeps
// hidden.
bool TGradeKolt::Personalizavel(int coluna) const
{
    return !FNaoPersonalizaveis.contains(coluna) && !ColunaDoPrograma(coluna);
}

void TGradeKolt::DefinirPersonalizavel(int coluna, bool personalizavel)
{
    if (personalizavel)
        FNaoPersonalizaveis.remove(coluna);
    else
        FNaoPersonalizaveis.insert(coluna);
}

// The name is remembered besides hiding the column. Without it ColunaDoPrograma would take an
// untitled column the clerk hid for one of the program's, and it could not be chosen again.
void TGradeKolt::EscolherColuna(int coluna, bool mostrar)
{
    const QString nome = NomeColuna(coluna).toUpper();
    if (nome.isEmpty())
        return;
    if (mostrar)
        FOcultasPeloUsuario.remove(nome);
    else
        FOcultasPeloUsuario.insert(nome);
    setColumnHidden(coluna, !mostrar);
}

// A hidden column of a data set that titles its fields, whose field has no
// title: a code or key the window keeps for itself (a grouped column and one
// the clerk hid are not).
bool TGradeKolt::ColunaDoPrograma(int coluna) const
{
    const auto *dados = qobject_cast<const TConjuntoDados *>(FModelo.data());
    if (!dados || coluna < 0 || coluna >= dados->Campos().size() || !isColumnHidden(coluna)
        || FOcultasPorGrupo.contains(coluna) || !dados->Campos().at(coluna).Rotulo.isEmpty())
        return false;
    if (FOcultasPeloUsuario.contains(dados->Campos().at(coluna).Nome.toUpper()))
        return false;
    const QList<TCampo> &campos = dados->Campos();
    // The missing title tells something only when other fields have one. In a data set without
    // titles no column is counted as the program's.
    return std::any_of(campos.cbegin(), campos.cend(), [](const TCampo &campo) { return !campo.Rotulo.isEmpty(); });
}

// A data set's invisible fields are hidden and kept out of the print list.
// When the data set comes with other fields (a first model, a reopening with
// fields from another result) the visible ones are shown with their display
// widths; otherwise the clerk's widths and hidden columns stay.
void TGradeKolt::DefinirEstiloColuna(const QString &nome, TEstiloColuna estilo)
{
    // Normal is the lack of an entry, so the map holds only columns with a special style.
    if (estilo == TEstiloColuna::Normal)
        FEstilos.remove(nome.toUpper());
    else
        FEstilos.insert(nome.toUpper(), estilo);
    AplicarEstilos();
}

void TGradeKolt::AplicarEstilos()
{
    // Names become column numbers here, ahead of the painting. A name the model lacks stays in
    // FEstilos and takes effect when a later AplicarCampos finds it.
    FEstilosPorColuna.clear();
    for (auto it = FEstilos.cbegin(); it != FEstilos.cend(); ++it) {
        const int coluna = IndiceColuna(it.key());
        if (coluna >= 0)
            FEstilosPorColuna.insert(coluna, it.value());
    }
    viewport()->update();
}

void TGradeKolt::AplicarCampos()
{
    // These three look columns up by name and serve every model; the part after them needs the
    // fields of a data set.
    AplicarEstilos();
    AplicarAgrupamento();
    AplicarResumos();
    const auto *dados = qobject_cast<const TConjuntoDados *>(FModelo.data());
    if (!dados)
        return;
    const QList<TCampo> &campos = dados->Campos();
    // Fields count as new when their number differs from the last time, so a reopening with as
    // many fields keeps widths and hidden columns.
    const bool novosCampos = campos.size() != FCamposAplicados;
    FCamposAplicados = int(campos.size());
    for (int c = 0; c < campos.size(); ++c) {
        const TCampo &campo = campos.at(c);
        // An invisible field is also withheld from the clerk's choice, and offered again once it
        // is visible.
        DefinirPersonalizavel(c, campo.Visivel);
        if (!campo.Visivel) {
            setColumnHidden(c, true);
        } else if (novosCampos) {
            setColumnHidden(c, false);
            // Wide enough for its title, and for the field's width when it has one.
            const int texto = campo.Largura > 0 ? campo.Largura * fontMetrics().horizontalAdvance(u'0') + 12
                                                : horizontalHeader()->defaultSectionSize();
            // A field 10 wide with digits of 7 pixels asks for 10 * 7 + 12 = 82; a title that
            // needs 95 wins.
            setColumnWidth(c, std::max(texto, horizontalHeader()->sectionSizeHint(c)));
        }
    }
    // Comes after the standard widths, so that the kept widths, order and hidden columns replace
    // them.
    if (novosCampos && !campos.isEmpty())
        AplicarColunas(FColunasGuardadas);
}

// A data set about to be reset may lose its fields (and the grid its
// columns) until it opens again, or get them back one by one. Only the clerk
// hides columns here: a field hidden because it was invisible shows if it
// comes back visible. Columns missing for now keep what was kept for them.
void TGradeKolt::GuardarColunas()
{
    // A second reset while the columns are gone must not touch what the first one kept.
    if (horizontalHeader()->count() == 0)
        return;
    QList<TColunaLayout> colunas = Layout().Colunas;
    for (TColunaLayout &c : colunas)
        c.Visivel = c.Visivel || FNaoPersonalizaveis.contains(IndiceColuna(c.Nome));
    // With A, B and C kept and only A and B present now, the entry of C is added behind theirs.
    for (const TColunaLayout &antes : std::as_const(FColunasGuardadas)) {
        if (IndiceColuna(antes.Nome) < 0)
            colunas.append(antes);
    }
    FColunasGuardadas = colunas;
}

// The first entry is the main key. Entries whose column is missing are dropped.
void TGradeKolt::DefinirColunasOrdenadas(const QList<TColunaOrdenada> &colunas)
{
    FOrdenacao.clear();
    for (const TColunaOrdenada &coluna : colunas) {
        if (IndiceColuna(coluna.Campo) >= 0)
            FOrdenacao.append(coluna);
    }
    AplicarOrdenacao();
}

void TGradeKolt::DefinirOrdemSQL(const QString &ordem, const QString &excecoes)
{
    // From here on the order belongs to the query. The flag is set before AplicarOrdenacao, which
    // then empties the proxy's sort but leaves the arrow to MostrarMarcaOrdemSQL.
    FOrdemPorSQL = true;
    FOrdemSQL = ordem;
    FExcecoes = excecoes;
    FOrdenacao.clear();
    AplicarOrdenacao();
    MostrarMarcaOrdemSQL();
}

// Kept in upper case, as TituloClicado looks it up; a field without an entry gives an empty origin
// there.
void TGradeKolt::DefinirOrigemCampo(const QString &campo, const QString &origem)
{
    FOrigens.insert(campo.toUpper(), origem);
}

// A click either sorts the rows in the grid or, under an SQL order, changes the order's text.
void TGradeKolt::TituloClicado(int coluna)
{
    if (!FOrdemPorSQL) {
        const bool acrescentar = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        // Sorting reads the rows a data set has not read yet, which may fail.
        ExecutarAcao(nullptr, [&] {
            OrdenarPelaGrade(coluna, acrescentar);
        }, QStringLiteral("Atenção"));
        return;
    }
    const QString campo = NomeColuna(coluna);
    // No row moves here: the new text is kept, marked on the titles and sent out with OrdemMudou
    // for a receiver to act on.
    FOrdemSQL = GridClick(campo, FOrigens.value(campo.toUpper()), FOrdemSQL, FExcecoes);
    MostrarMarcaOrdemSQL();
    emit OrdemMudou(FOrdemSQL);
}

// A first click on A sorts it upwards, a second downwards, a third upwards again. With Shift, B
// joins behind A, and a further Shift click turns B alone. A plain click on A then sorts by A
// only, upwards, because it was not the sole key.
void TGradeKolt::OrdenarPelaGrade(int coluna, bool acrescentar)
{
    const QString nome = NomeColuna(coluna);
    if (nome.isEmpty())
        return;
    // A grouped column turns its groups round and does not join the sort keys.
    if (InverterGrupo(nome))
        return;
    const QList<TColunaOrdenada> anterior = FOrdenacao;
    qsizetype posicao = -1;
    for (qsizetype i = 0; i < FOrdenacao.size(); ++i) {
        if (FOrdenacao.at(i).Campo.compare(nome, Qt::CaseInsensitive) == 0)
            posicao = i;
    }
    if (acrescentar) {
        if (posicao >= 0)
            FOrdenacao[posicao].Descendente = !FOrdenacao.at(posicao).Descendente;
        else
            FOrdenacao.append({nome, false});
    } else {
        // Only a column that is the sole key turns downwards.
        const bool soEla = FOrdenacao.size() == 1 && posicao == 0;
        const bool descendente = soEla && !FOrdenacao.first().Descendente;
        FOrdenacao = {{nome, descendente}};
    }
    try {
        AplicarOrdenacao();
    } catch (...) {
        // The rows could not be read for sorting: the grid stays as it was.
        FOrdenacao = anterior;
        // Passed on, so that the ExecutarAcao around a title click learns of the failure.
        throw;
    }
}

void TGradeKolt::AplicarOrdenacao()
{
    QList<TColunaChave> chaves;
    for (const TColunaOrdenada &coluna : FOrdenacao)
        chaves.append({IndiceColuna(coluna.Campo), coluna.Descendente});
    // The proxy sorts before the arrow moves, so a failure to read the rows leaves the arrow where
    // it was.
    FAgrupador->DefinirOrdenacao(chaves);
    if (FOrdemPorSQL)
        return;
    // The header has one arrow, which goes to the main key; further keys sort without a mark.
    if (chaves.isEmpty())
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    else
        horizontalHeader()->setSortIndicator(chaves.first().Coluna, chaves.first().Descendente ? Qt::DescendingOrder
                                                                                              : Qt::AscendingOrder);
}

// Asks GridMark for each column and puts the single arrow on the first one with a mark, in model
// order. Without one the arrow is taken away.
void TGradeKolt::MostrarMarcaOrdemSQL()
{
    const int colunas = FModelo ? FModelo->columnCount() : 0;
    for (int c = 0; c < colunas; ++c) {
        const TMarcaOrdem marca = GridMark(NomeColuna(c), FOrdemSQL, FExcecoes);
        if (marca != TMarcaOrdem::smNone) {
            horizontalHeader()->setSortIndicator(c, marca == TMarcaOrdem::smUp ? Qt::AscendingOrder
                                                                               : Qt::DescendingOrder);
            return;
        }
    }
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

// ---- Grouping

void TGradeKolt::DefinirAgrupamento(const QList<TColunaOrdenada> &colunas)
{
    const QList<TColunaOrdenada> anterior = FAgrupamento;
    FAgrupamento.clear();
    for (const TColunaOrdenada &coluna : colunas) {
        // A column can group only once: the first mention wins, whatever its case. Columns the
        // model lacks are left out too.
        const bool repetida = std::any_of(FAgrupamento.cbegin(), FAgrupamento.cend(), [&](const TColunaOrdenada &c) {
            return c.Campo.compare(coluna.Campo, Qt::CaseInsensitive) == 0;
        });
        if (!repetida && IndiceColuna(coluna.Campo) >= 0)
            FAgrupamento.append(coluna);
    }
    try {
        AplicarAgrupamento();
    } catch (...) {
        // The rows could not be read for grouping: the grid stays as it was.
        FAgrupamento = anterior;
        // The list is put back before the error goes on to the caller.
        throw;
    }
}

// Adds a column to the grouping or moves one already there. posicao counts in the list as the
// caller sees it, before the column is taken out.
void TGradeKolt::AgruparPorColuna(const QString &nome, int posicao)
{
    QList<TColunaOrdenada> colunas = FAgrupamento;
    // Going through the number gives the column's own spelling, and an empty name for an unknown
    // column.
    TColunaOrdenada nova{NomeColuna(IndiceColuna(nome)), false};
    if (nova.Campo.isEmpty())
        return;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        if (colunas.at(i).Campo.compare(nome, Qt::CaseInsensitive) == 0) {
            // The old entry is reused, so a moved group keeps its direction.
            nova = colunas.takeAt(i);
            // Taking the column out shifts the later ones down. With A, B, C and A sent to 2, the
            // place becomes 1 and the result is B, A, C.
            if (posicao > i)
                --posicao;
            break;
        }
    }
    // A negative place, or one past the end, puts the column last.
    if (posicao < 0 || posicao > colunas.size())
        posicao = int(colunas.size());
    colunas.insert(posicao, nova);
    DefinirAgrupamento(colunas);
}

// False tells OrdenarPelaGrade that the column is not grouped, and the click goes on as a normal
// sort.
bool TGradeKolt::InverterGrupo(const QString &nome)
{
    for (TColunaOrdenada &agrupada : FAgrupamento) {
        if (agrupada.Campo.compare(nome, Qt::CaseInsensitive) == 0) {
            agrupada.Descendente = !agrupada.Descendente;
            AplicarAgrupamento();
            return true;
        }
    }
    return false;
}

// An unknown name leaves the list as it was, and AplicarAgrupamento then finds nothing to change.
void TGradeKolt::DesagruparColuna(const QString &nome)
{
    QList<TColunaOrdenada> colunas = FAgrupamento;
    colunas.removeIf([&](const TColunaOrdenada &c) { return c.Campo.compare(nome, Qt::CaseInsensitive) == 0; });
    DefinirAgrupamento(colunas);
}

// The grouping by names becomes the proxy's grouping by columns; the panel
// shows it.
void TGradeKolt::AplicarAgrupamento()
{
    QList<TColunaChave> chaves;
    for (const TColunaOrdenada &coluna : FAgrupamento)
        chaves.append({IndiceColuna(coluna.Campo), coluna.Descendente});
    const QList<TColunaChave> atuais = FAgrupador->Agrupamento();
    // This also runs after each reset of the source, when the keys are mostly the old ones.
    // Regrouping and the signal are spared unless a column, a direction or the order of the keys
    // differs.
    const bool iguais = std::equal(chaves.cbegin(), chaves.cend(), atuais.cbegin(), atuais.cend(),
                                   [](const TColunaChave &a, const TColunaChave &b) {
                                       return a.Coluna == b.Coluna && a.Descendente == b.Descendente;
                                   });
    if (!iguais) {
        FAgrupador->DefinirAgrupamento(chaves);
        emit AgrupamentoMudou();
    }
    // A grouped column leaves the titles for the panel (its value is on the
    // group rows) and comes back when ungrouped.
    QSet<int> agrupadas;
    for (const TColunaChave &chave : std::as_const(chaves))
        agrupadas.insert(chave.Coluna);
    // Goes over a copy, because the loop takes entries out of the set itself.
    for (const int coluna : QSet<int>(FOcultasPorGrupo)) {
        if (!agrupadas.contains(coluna)) {
            FOcultasPorGrupo.remove(coluna);
            setColumnHidden(coluna, false);
        }
    }
    // Only a column that was showing is noted. One hidden before it was grouped is not in the set,
    // and so stays hidden when ungrouped.
    for (const int coluna : std::as_const(agrupadas)) {
        if (!isColumnHidden(coluna)) {
            FOcultasPorGrupo.insert(coluna);
            setColumnHidden(coluna, true);
        }
    }
    FPainel->Atualizar();
    // The panel needs both the permission and a group to show; an empty one appears only during a
    // drag.
    FPainel->setVisible(FPainelPermitido && Agrupada());
    updateGeometries();
    viewport()->update();
}

void TGradeKolt::ExpandirTudo()
{
    FAgrupador->ExpandirTudo(true);
}

void TGradeKolt::RetrairTudo()
{
    FAgrupador->ExpandirTudo(false);
}

void TGradeKolt::ExpandirNivel(int nivel, bool expandir)
{
    // The row numbers below and the level go to the proxy unchanged; what opens and closes there
    // reaches the view through the model's signals.
    FAgrupador->ExpandirNivel(nivel, expandir);
}

bool TGradeKolt::LinhaDeGrupo(int linha) const
{
    return FAgrupador->LinhaDeGrupo(linha);
}

void TGradeKolt::ExpandirGrupo(int linha, bool expandir)
{
    FAgrupador->Expandir(linha, expandir);
}

// Forbidding the panel hides it and stops titles from being dragged out, but leaves an existing
// grouping in force.
void TGradeKolt::DefinirPainelAgrupamento(bool permitir)
{
    FPainelPermitido = permitir;
    FPainel->setVisible(FPainelPermitido && Agrupada());
    updateGeometries();
}

// ---- Summaries

void TGradeKolt::DefinirResumos(const QList<TResumoGrade> &resumos)
{
    // The full list is kept, including summaries of fields that are missing now.
    FResumos = resumos;
    AplicarResumos();
}

void TGradeKolt::AplicarResumos()
{
    QList<TResumoColuna> colunas;
    for (const TResumoGrade &resumo : FResumos) {
        const int coluna = IndiceColuna(resumo.Campo);
        // A summary without its column is passed over, and comes back when AplicarCampos runs with
        // the field present.
        if (coluna >= 0)
            colunas.append({coluna, resumo.Tipo, resumo.Formato, resumo.NoRodape, resumo.NoGrupo});
    }
    FAgrupador->DefinirResumos(colunas);
    // The footer takes room only while the proxy has something to show in it.
    FRodape->setVisible(FAgrupador->TemRodape());
    updateGeometries();
}

QString TGradeKolt::TextoRodape(const QString &campo) const
{
    return FAgrupador->TextoRodape(IndiceColuna(campo));
}

// ---- Bands

void TGradeKolt::DefinirBandas(const QList<TBandaGrade> &bandas)
{
    // An empty list hides the band row and gives its room back to the rows.
    FBandas = bandas;
    FCabecalhoBandas->setVisible(!FBandas.isEmpty());
    updateGeometries();
    FCabecalhoBandas->update();
}

// The first band that lists the column wins, whatever the case of the name; -1 for a column
// outside the bands.
int TGradeKolt::BandaDaColuna(int coluna) const
{
    const QString nome = NomeColuna(coluna);
    for (int b = 0; b < FBandas.size(); ++b)
        if (FBandas.at(b).Campos.contains(nome, Qt::CaseInsensitive))
            return b;
    return -1;
}

// ---- Data rows

int TGradeKolt::LinhaAtualOrigem() const
{
    // An invalid index has row -1, so that is the answer on a group row or without a current cell.
    return IndiceOrigem(currentIndex()).row();
}

// The rows come in the order seen on screen, not in the order they were clicked: view rows 3 and 1
// standing for source rows 0 and 7 give 7, 0. Rows without a source are left out.
QList<int> TGradeKolt::LinhasSelecionadasOrigem() const
{
    QList<int> linhas;
    if (!selectionModel())
        return linhas;
    QModelIndexList selecionadas = selectionModel()->selectedRows();
    std::sort(selecionadas.begin(), selecionadas.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &indice : std::as_const(selecionadas)) {
        const QModelIndex origem = IndiceOrigem(indice);
        if (origem.isValid())
            linhas.append(origem.row());
    }
    return linhas;
}

QModelIndex TGradeKolt::IndiceNaGrade(const QModelIndex &origem)
{
    if (!origem.isValid())
        return QModelIndex();
    // The row is brought out first, since one inside a collapsed group has no index in the view.
    FAgrupador->MostrarLinhaOrigem(origem.row());
    return FAgrupador->mapFromSource(origem);
}

void TGradeKolt::IrParaLinhaOrigem(int linha)
{
    if (!FModelo)
        return;
    // The current column is kept; without one, -1 becomes the first column.
    const int coluna = std::max(0, currentIndex().column());
    const QModelIndex indice = IndiceNaGrade(FModelo->index(linha, coluna));
    if (indice.isValid())
        setCurrentIndex(indice);
}

void TGradeKolt::GuardarPosicao()
{
    // Runs before the reset, while view rows can still be mapped. The source index is kept as a
    // persistent one, which follows its record if the source moves rows.
    FAtualGuardado = IndiceOrigem(currentIndex());
    FSelecaoGuardada.clear();
    if (!selectionModel())
        return;
    const QModelIndexList selecionadas = selectionModel()->selectedRows();
    // The list is already empty here, so a larger selection is dropped while the current row is
    // still kept.
    if (selecionadas.size() > gradek_MaximoSelecaoGuardada)
        return;
    for (const QModelIndex &indice : selecionadas) {
        const QModelIndex origem = IndiceOrigem(indice);
        if (origem.isValid())
            FSelecaoGuardada.append(origem);
    }
}

// A data row hidden in a collapsed group leaves its group current.
void TGradeKolt::RestaurarPosicao()
{
    QItemSelection selecao;
    for (const QPersistentModelIndex &origem : std::as_const(FSelecaoGuardada)) {
        // An invalid index means that the row is gone or out of sight; it leaves the selection.
        const QModelIndex indice = FAgrupador->mapFromSource(origem);
        if (indice.isValid())
            selecao.select(indice, indice);
    }
    FSelecaoGuardada.clear();
    if (FAtualGuardado.isValid()) {
        const int linha = FAgrupador->LinhaVisivel(FAtualGuardado.row());
        // NoUpdate moves the current cell alone. A normal move would also select, and the kept
        // selection is set below.
        if (linha >= 0)
            selectionModel()->setCurrentIndex(FAgrupador->index(linha, FAtualGuardado.column()),
                                              QItemSelectionModel::NoUpdate);
    }
    FAtualGuardado = QPersistentModelIndex();
    // The kept indexes name one cell each; Rows widens them to whole rows.
    if (!selecao.isEmpty())
        selectionModel()->select(selecao, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// ---- Drawing and handling group rows

// The +/- box of a group row, in the viewport.
QRect TGradeKolt::RetanguloIndicador(int linha) const
{
    // On level 1, in a row at y = 40 that is 22 high, the box stands at x = 4 + 16 = 20 and y = 40
    // + (22 - 9) / 2 = 46. mousePressEvent tests clicks against the same rectangle.
    const int nivel = FAgrupador->NivelLinha(linha);
    const int y = rowViewportPosition(linha) + (rowHeight(linha) - gradek_Indicador) / 2;
    return QRect(4 + nivel * gradek_Recuo, y, gradek_Indicador, gradek_Indicador);
}

// The caption of a group row from the row's left edge, over its first
// cells: the +/- box, then "Caption : value (n)".
void TGradeKolt::DesenharGrupo(QPainter &pintor, int linha) const
{
    const QModelIndex indice = FAgrupador->index(linha, 0);
    QString texto = indice.data(TAgrupamentoGrade::PapelTextoGrupo).toString();
    const bool selecionada = selectionModel() && selectionModel()->isRowSelected(linha);
    const QRect caixa = RetanguloIndicador(linha);
    QFont fonte = font();
    fonte.setBold(true);
    const QFontMetrics medidas(fonte);
    const int y = rowViewportPosition(linha);
    const int altura = rowHeight(linha) - 1;
    // A summary whose cell the caption reaches is written after the caption,
    // and the caption's band then covers that cell.
    int fim = caixa.right() + 6 + medidas.horizontalAdvance(texto) + 6;
    int cobre = fim;
    QStringList juntos;   // the summaries written after the caption
    const QHeaderView *titulos = horizontalHeader();
    // Columns are visited from left to right as shown, because each summary that joins the caption
    // makes it longer and may reach the next one.
    for (int v = 0; v < titulos->count(); ++v) {
        const int coluna = titulos->logicalIndex(v);
        const QString resumo = FAgrupador->TextoResumoGrupo(linha, coluna);
        if (isColumnHidden(coluna) || resumo.isEmpty())
            continue;
        const int direita = columnViewportPosition(coluna) + columnWidth(coluna);
        // The summary keeps its cell when its text, set against the right edge, begins more than 8
        // pixels after the caption. With the caption ending at 200 and the column at 300, a text
        // of 60 begins at 236 and stays; one of 100 begins at 196 and joins.
        if (direita - 4 - medidas.horizontalAdvance(resumo) > fim + 8)
            continue;
        juntos << resumo;
        const QString escrito = texto + QStringLiteral("   ") + juntos.join(QStringLiteral("   "));
        fim = caixa.right() + 6 + medidas.horizontalAdvance(escrito) + 6;
        // The band must reach the end of the joined column, or the summary painted in the cell
        // would still be seen beside the caption.
        cobre = std::max(fim, direita);
    }
    if (!juntos.isEmpty()) {
        // A caption wider than the grid is cut short so that the summaries
        // after it stay in sight.
        const QString resumos = QStringLiteral("   ") + juntos.join(QStringLiteral("   "));
        // What is left for the caption once the box and the joined summaries have their room. It
        // is shortened only when a letter and the dots still fit.
        const int sobra = viewport()->width() - (caixa.right() + 6) - medidas.horizontalAdvance(resumos) - 6;
        if (fim > viewport()->width() && sobra > medidas.horizontalAdvance(QStringLiteral("M…")))
            texto = medidas.elidedText(texto, Qt::ElideRight, sobra);
        texto += resumos;
        fim = std::min(fim, viewport()->width());
        cobre = std::max(fim, cobre);
    }
    // The band is painted over the cells the delegate has already drawn, so the caption does not
    // mix with them.
    QRect area(0, y, std::max(fim, cobre), altura);
    pintor.fillRect(area, palette().brush(selecionada ? QPalette::Highlight : QPalette::Button));
    pintor.setPen(palette().color(selecionada ? QPalette::HighlightedText : QPalette::ButtonText));
    pintor.drawRect(caixa);
    const int meio = caixa.center().y();
    pintor.drawLine(caixa.left() + 2, meio, caixa.right() - 2, meio);
    // The upright stroke turns the - of an open group into the + of a closed one.
    if (!FAgrupador->Expandido(linha))
        pintor.drawLine(caixa.center().x(), caixa.top() + 2, caixa.center().x(), caixa.bottom() - 2);
    pintor.setFont(fonte);
    pintor.drawText(QRect(caixa.right() + 6, y, area.width(), altura), Qt::AlignLeft | Qt::AlignVCenter, texto);
}

void TGradeKolt::paintEvent(QPaintEvent *evento)
{
    // The cells come first, because everything below is drawn over them.
    QTableView::paintEvent(evento);
    if ((!Agrupada() && !TemDetalhe() && !PreviaVisivel()) || FAgrupador->rowCount() == 0)
        return;
    QPainter pintor(viewport());
    // rowAt gives -1 where there is no row. At the top that becomes row 0, and at the bottom, when
    // the rows end above the edge, the last row.
    const int primeira = std::max(0, rowAt(0));
    int ultima = rowAt(viewport()->height() - 1);
    if (ultima < 0)
        ultima = FAgrupador->rowCount() - 1;
    for (int linha = primeira; linha <= ultima; ++linha) {
        switch (FAgrupador->TipoLinha(linha)) {
        case TAgrupamentoGrade::TTipoLinha::Grupo:
            DesenharGrupo(pintor, linha);
            break;
        case TAgrupamentoGrade::TTipoLinha::TituloDetalhe:
        case TAgrupamentoGrade::TTipoLinha::Detalhe:
            DesenharDetalhe(pintor, linha);
            break;
        case TAgrupamentoGrade::TTipoLinha::Dados:
            // Preview before box, both only on data rows, which can have the two at once.
            if (PreviaVisivel())
                DesenharPrevia(pintor, linha);
            if (TemDetalhe())
                DesenharExpansor(pintor, linha);
            break;
        }
    }
}

// A detail's title or row across the grid, in the detail's own columns.
void TGradeKolt::DesenharDetalhe(QPainter &pintor, int linha) const
{
    const bool titulo = FAgrupador->TipoLinha(linha) == TAgrupamentoGrade::TTipoLinha::TituloDetalhe;
    const bool selecionada = selectionModel() && selectionModel()->isRowSelected(linha);
    const int y = rowViewportPosition(linha);
    const int altura = rowHeight(linha) - 1;
    // Clears the full width, including the step at the left and the space after the last detail
    // column.
    pintor.fillRect(QRect(0, y, viewport()->width(), altura), palette().brush(QPalette::Base));
    QFont fonte = font();
    fonte.setBold(titulo);
    pintor.setFont(fonte);
    const TDetalheGrade *detalhe = FAgrupador->Detalhe();
    const QList<int> larguras = LargurasDetalhe();
    int x = RecuoDetalhe();
    for (int c = 0; c < larguras.size(); ++c) {
        const QRect celula(x, y, larguras.at(c), altura);
        // On a title row this gives a plain cell, so rules colour the detail's values only.
        const TCelulaDetalhe regra = CelulaDetalhe(linha, c);
        QColor fundo = palette().color(selecionada ? QPalette::Highlight
                                       : titulo    ? QPalette::Button
                                                   : QPalette::AlternateBase);
        QColor tinta = palette().color(selecionada ? QPalette::HighlightedText : QPalette::Text);
        // The rule's colours, swapped on the selected row.
        const QColor &regraFundo = regra.Estilo.Fundo;
        const QColor &regraTexto = regra.Estilo.Texto;
        // The swap needs both colours; with only one of them the usual highlight stays.
        if (selecionada && regraFundo.isValid() && regraTexto.isValid()) {
            fundo = regraTexto;
            tinta = regraFundo;
        } else if (!selecionada) {
            fundo = regraFundo.isValid() ? regraFundo : fundo;
            tinta = regraTexto.isValid() ? regraTexto : tinta;
        }
        pintor.fillRect(celula, fundo);
        pintor.setPen(palette().color(QPalette::Mid));
        pintor.drawLine(celula.topRight(), celula.bottomRight());
        // Moves on before a tick box leaves the loop early, or the next column would be drawn over
        // this one.
        x += larguras.at(c);
        if (regra.Marcacao) {
            DesenharMarcacaoDetalhe(pintor, celula, FAgrupador->ValorDetalhe(linha, c).toBool(), regra.Esmaecida);
            continue;
        }
        // A copy for each cell, so that one cell's bold or italic does not pass to the next.
        QFont fonteCelula = fonte;
        fonteCelula.setBold(titulo || regra.Estilo.Negrito);
        fonteCelula.setItalic(regra.Estilo.Italico);
        pintor.setFont(fonteCelula);
        pintor.setPen(tinta);
        const QRect texto = celula.adjusted(4, 0, -4, 0);
        // Titles stand at the left; values take the detail's horizontal alignment and are centred
        // in height.
        const Qt::Alignment alinhamento = titulo ? Qt::AlignLeft | Qt::AlignVCenter
                                                 : (detalhe->Alinhamento(c) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        pintor.drawText(texto, int(alinhamento),
                        pintor.fontMetrics().elidedText(FAgrupador->TextoDetalhe(linha, c), Qt::ElideRight, texto.width()));
    }
    // Each cell drew its right edge only, so the left edge of the first one is added here.
    pintor.setPen(palette().color(QPalette::Mid));
    pintor.drawLine(RecuoDetalhe(), y, RecuoDetalhe(), y + altura);
}

// A detail cell's value as a tick box in the middle of the cell.
void TGradeKolt::DesenharMarcacaoDetalhe(QPainter &pintor, const QRect &celula, bool marcada, bool esmaecida) const
{
    QStyleOptionViewItem opcao;
    opcao.initFrom(this);
    // The size comes from the style, so the box looks like the ones in the grid's own cells. With
    // 13 pixels and a cell centred at 100 it begins at 94.
    const int lado = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opcao, this);
    opcao.rect = QRect(celula.center().x() - lado / 2, celula.center().y() - lado / 2, lado, lado);
    opcao.state = QStyle::State_Item | (marcada ? QStyle::State_On : QStyle::State_Off);
    // Grey when the cell is dimmed or the whole grid is disabled.
    opcao.state.setFlag(QStyle::State_Enabled, isEnabled() && !esmaecida);
    opcao.palette.setCurrentColorGroup(esmaecida ? QPalette::Disabled : QPalette::Active);
    style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opcao, &pintor, this);
}

// The preview line under a data row's cells, across its columns.
void TGradeKolt::DesenharPrevia(QPainter &pintor, int linha) const
{
    // Begins at the last pixel of the first line. In a row of 42 with lines of 22, the band covers
    // pixels 21 to 40 and leaves the last for the grid line.
    const int y = rowViewportPosition(linha) + FAlturaLinha - 1;
    const int altura = rowHeight(linha) - FAlturaLinha;
    const QModelIndex origem = IndiceOrigem(FAgrupador->index(linha, 0));
    // A row of normal height has no text to preview, and no room for it.
    if (altura <= 0 || !origem.isValid())
        return;
    const bool selecionada = selectionModel() && selectionModel()->isRowSelected(linha);
    // Ends with the last column or the viewport, whichever comes first: columns of 500 pixels
    // scrolled by 100 in a viewport of 600 give 400.
    const int largura = std::min(viewport()->width(), horizontalHeader()->length() - horizontalOffset());
    const QRect area(0, y, largura, altura);
    // The row's colour goes on under the preview. Column rules do not, as the line runs across all
    // the columns.
    const QColor cor = FCorLinha ? FCorLinha(origem.row()) : QColor();
    if (selecionada)
        pintor.fillRect(area, palette().brush(QPalette::Highlight));
    else
        pintor.fillRect(area, cor.isValid() ? QBrush(cor) : palette().brush(QPalette::Base));
    QFont fonte = font();
    fonte.setItalic(true);
    pintor.setFont(fonte);
    pintor.setPen(palette().color(selecionada ? QPalette::HighlightedText : QPalette::Link));
    const QRect texto = area.adjusted(gradek_MargemExpansor + 4, 0, -4, 0);
    pintor.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter,
                    pintor.fontMetrics().elidedText(TextoPrevia(origem.row()), Qt::ElideRight, texto.width()));
}

// The +/- box of a data row, in the viewport.
QRect TGradeKolt::RetanguloExpansor(int linha) const
{
    const int coluna = ColunaDoExpansor();
    if (coluna < 0)
        return QRect();
    // The box is centred in the first line, not in the row: a row made 42 high by its preview
    // still has it (22 - 9) / 2 = 6 pixels from the top.
    const int alturaCelulas = std::min(rowHeight(linha), FAlturaLinha);
    return QRect(columnViewportPosition(coluna) + 4,
                 rowViewportPosition(linha) + (alturaCelulas - gradek_Indicador) / 2, gradek_Indicador,
                 gradek_Indicador);
}

void TGradeKolt::DesenharExpansor(QPainter &pintor, int linha) const
{
    const QRect caixa = RetanguloExpansor(linha);
    // The null rectangle of RetanguloExpansor means that no column can hold the box.
    if (caixa.isNull())
        return;
    const bool selecionada = selectionModel() && selectionModel()->isRowSelected(linha);
    pintor.setPen(palette().color(selecionada ? QPalette::HighlightedText : QPalette::Text));
    pintor.drawRect(caixa);
    const int meio = caixa.center().y();
    pintor.drawLine(caixa.left() + 2, meio, caixa.right() - 2, meio);
    if (!DetalheAberto(linha))
        pintor.drawLine(caixa.center().x(), caixa.top() + 2, caixa.center().x(), caixa.bottom() - 2);
}

// The +/- boxes and the detail's tick boxes are tried first; a click elsewhere is the table's own
// and selects as usual.
void TGradeKolt::mousePressEvent(QMouseEvent *evento)
{
    const int linha = rowAt(evento->position().toPoint().y());
    // 3 pixels are added on each side, so the box of 9 takes clicks in a square of 15.
    if (linha >= 0 && FAgrupador->LinhaDeGrupo(linha) && evento->button() == Qt::LeftButton
        && RetanguloIndicador(linha).adjusted(-3, -3, 3, 3).contains(evento->position().toPoint())) {
        ExpandirGrupo(linha, !FAgrupador->Expandido(linha));
        // The index is asked for after the group has changed. The rows that come and go are below
        // the group's own, so its number still holds.
        setCurrentIndex(FAgrupador->index(linha, std::max(0, currentIndex().column())));
        return;
    }
    if (linha >= 0 && TemDetalhe() && evento->button() == Qt::LeftButton
        && FAgrupador->TipoLinha(linha) == TAgrupamentoGrade::TTipoLinha::Dados
        && RetanguloExpansor(linha).adjusted(-3, -3, 3, 3).contains(evento->position().toPoint())) {
        AlternarDetalhe(linha);   // the current data row stays current
        return;
    }
    if (linha >= 0 && evento->button() == Qt::LeftButton
        && FAgrupador->TipoLinha(linha) == TAgrupamentoGrade::TTipoLinha::Detalhe) {
        const int coluna = ColunaDetalheEm(evento->position().toPoint().x());
        // A click beside the detail's columns gives column -1 and a plain cell, and falls through
        // to the table.
        const TCelulaDetalhe celula = CelulaDetalhe(linha, coluna);
        if (celula.Marcacao && !celula.Esmaecida) {
            QTableView::mousePressEvent(evento);   // the row becomes current first
            // The grid only reports the click; changing the value is left to whoever receives the
            // signal.
            emit MarcacaoDetalhe(linha, FAgrupador->Detalhe()->Campos().at(coluna));
            return;
        }
    }
    QTableView::mousePressEvent(evento);
}

void TGradeKolt::mouseDoubleClickEvent(QMouseEvent *evento)
{
    const int linha = rowAt(evento->position().toPoint().y());
    // Anywhere on the group row, not just on its box.
    if (linha >= 0 && FAgrupador->LinhaDeGrupo(linha)) {
        ExpandirGrupo(linha, !FAgrupador->Expandido(linha));
        return;
    }
    // The second click on a detail's tick box turns it over again, as any
    // click does; the row is not activated.
    if (linha >= 0 && evento->button() == Qt::LeftButton
        && FAgrupador->TipoLinha(linha) == TAgrupamentoGrade::TTipoLinha::Detalhe) {
        const int coluna = ColunaDetalheEm(evento->position().toPoint().x());
        const TCelulaDetalhe celula = CelulaDetalhe(linha, coluna);
        // A dimmed tick box swallows the double click without a signal.
        if (celula.Marcacao) {
            if (!celula.Esmaecida)
                emit MarcacaoDetalhe(linha, FAgrupador->Detalhe()->Campos().at(coluna));
            return;
        }
    }
    QTableView::mouseDoubleClickEvent(evento);
}

// On a group row: Right or + expands, Left or - collapses.
void TGradeKolt::keyPressEvent(QKeyEvent *evento)
{
    // Row -1, without a current cell, fails both tests and the key goes to the table.
    const int linha = currentIndex().row();
    if (linha >= 0 && FAgrupador->LinhaDeGrupo(linha)) {
        const int tecla = evento->key();
        if (tecla == Qt::Key_Right || tecla == Qt::Key_Plus) {
            // The key ends here even when the group is already open, so Right does not move to the
            // next column on a group row.
            ExpandirGrupo(linha, true);
            return;
        }
        if (tecla == Qt::Key_Left || tecla == Qt::Key_Minus) {
            ExpandirGrupo(linha, false);
            return;
        }
    }
    // On a data row with a detail level: + opens it, - closes it.
    if (linha >= 0 && TemDetalhe() && FAgrupador->TipoLinha(linha) == TAgrupamentoGrade::TTipoLinha::Dados
        && (evento->key() == Qt::Key_Plus || evento->key() == Qt::Key_Minus)) {
        const bool abrir = evento->key() == Qt::Key_Plus;
        // AlternarDetalhe turns the state over, so it is called only when the state differs from
        // the one asked for: + on an open detail does nothing.
        if (abrir != DetalheAberto(linha))
            AlternarDetalhe(linha);
        return;
    }
    QTableView::keyPressEvent(evento);
}

// Column titles: dragged up out of the titles (onto the group panel) they
// carry their column's name; a panel item dropped on them ungroups.
bool TGradeKolt::eventFilter(QObject *objeto, QEvent *evento)
{
    QHeaderView *cabecalho = horizontalHeader();
    if (objeto != cabecalho->viewport())
        return QTableView::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(evento);
        // Remembers which title was pressed. Another button, or a press beside the titles, gives
        // -1, and no drag can start from it.
        FColunaArrastada = mouse->button() == Qt::LeftButton ? cabecalho->logicalIndexAt(mouse->position().toPoint())
                                                             : -1;
        FPontoArrasto = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(evento);
        // y below 0 means that the pointer has left the titles at the top. Until then the header
        // moves its column as usual.
        if (FColunaArrastada < 0 || !FPainelPermitido || !(mouse->buttons() & Qt::LeftButton)
            || mouse->position().y() >= 0)
            break;
        const QString nome = NomeColuna(FColunaArrastada);
        // Cleared before the drag, so that further moves do not start a second one.
        FColunaArrastada = -1;
        // The title stops its own move where it began.
        QMouseEvent soltar(QEvent::MouseButtonRelease, FPontoArrasto, cabecalho->viewport()->mapToGlobal(FPontoArrasto),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // The event passes through this same filter, which has no case for a release and lets it
        // go on to the header.
        QCoreApplication::sendEvent(cabecalho->viewport(), &soltar);
        // Without groups the panel is hidden, and the drag would have no place to drop on.
        FPainel->show();
        updateGeometries();
        auto *arrasto = new QDrag(this);
        arrasto->setMimeData(MimeColunaGrade(nome));
        // Returns only when the drag has ended. A drop may have changed the grouping by then, so
        // the next line decides afresh whether the panel stays.
        arrasto->exec(Qt::MoveAction);
        FPainel->setVisible(FPainelPermitido && Agrupada());
        updateGeometries();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves the two cases.
        auto *arrasto = static_cast<QDropEvent *>(evento);
        if (arrasto->source() == FPainel && !ColunaDoMime(arrasto->mimeData()).isEmpty()) {
            arrasto->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *arrasto = static_cast<QDropEvent *>(evento);
        const QString nome = ColunaDoMime(arrasto->mimeData());
        // Only an item that comes from this grid's own panel ungroups; other drops are left to the
        // header.
        if (arrasto->source() == FPainel && !nome.isEmpty()) {
            DesagruparColuna(nome);
            arrasto->acceptProposedAction();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QTableView::eventFilter(objeto, evento);
}

// The group panel above the titles and the footer below the rows take
// their room from the rows' area.
void TGradeKolt::updateGeometries()
{
    // Our own margins resize the rows' area, which asks for this again:
    // the table's own measure would undo them.
    if (FAjustandoGeometria)
        return;
    // The table sets its margins for the titles first; the extra strips are added to that result.
    QTableView::updateGeometries();
    // The view may ask for its geometry while the constructor is still running, before the strips
    // exist.
    if (!FPainel || !FRodape || !FCabecalhoBandas)
        return;
    // isVisibleTo tells whether the strip will show with the grid, so the room is right even
    // before the window is on screen.
    const int painel = FPainel->isVisibleTo(this) ? FPainel->sizeHint().height() : 0;
    const int bandas = FCabecalhoBandas->isVisibleTo(this) ? FCabecalhoBandas->sizeHint().height() : 0;
    const int rodape = FRodape->isVisibleTo(this) ? FRodape->sizeHint().height() : 0;
    const int filtro = FLinhaFiltro && FLinhaFiltro->isVisibleTo(this) ? FLinhaFiltro->sizeHint().height() : 0;
    if (painel == 0 && bandas == 0 && rodape == 0 && filtro == 0)
        return;
    FAjustandoGeometria = true;
    const QMargins margens = viewportMargins();
    const int titulos = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    // From top to bottom: panel, bands, titles, filter row, data rows. With heights of 30, 20, 24
    // and 22 the rows begin at 96, the filter at 74, the titles at 50 and the bands at 30.
    setViewportMargins(margens.left(), titulos + bandas + painel + filtro, margens.right(), rodape);
    // Read after the margins are set, since the strips are placed against the new rows' area.
    const QRect area = viewport()->geometry();
    if (!horizontalHeader()->isHidden())
        horizontalHeader()->setGeometry(area.left(), area.top() - titulos - filtro, area.width(), titulos);
    if (FLinhaFiltro)
        FLinhaFiltro->setGeometry(area.left(), area.top() - filtro, area.width(), filtro);
    FCabecalhoBandas->setGeometry(area.left(), area.top() - titulos - filtro - bandas, area.width(), bandas);
    const QRect conteudo = contentsRect();
    FPainel->setGeometry(conteudo.left(), conteudo.top(), conteudo.width(), painel);
    // QRect's bottom is the last pixel inside, so the footer begins one below it.
    FRodape->setGeometry(area.left(), area.bottom() + 1, area.width(), rodape);
    AjustarRolagem();
    FAjustandoGeometria = false;
}

// The rows' area is smaller than the table measured it: the last rows must
// still scroll into view.
void TGradeKolt::AjustarRolagem()
{
    // Only in this mode does the scroll bar count rows, which is what the range below is made of.
    if (verticalScrollMode() != QAbstractItemView::ScrollPerItem)
        return;
    const QHeaderView *linhas = verticalHeader();
    const int total = linhas->count() - linhas->hiddenSectionCount();
    int cabem = 0;
    int altura = 0;
    // Counts from the last row upwards how many whole rows fit. With 50 rows of 22 in a height of
    // 100, 4 fit and the bar runs from 0 to 46, where the last row is in full sight.
    for (int v = linhas->count() - 1; v >= 0; --v) {
        const int logica = linhas->logicalIndex(v);
        if (linhas->isSectionHidden(logica))
            continue;
        altura += linhas->sectionSize(logica);
        if (altura > viewport()->height())
            break;
        ++cabem;
    }
    verticalScrollBar()->setRange(0, std::max(0, total - cabem));
}

TLayoutGrade TGradeKolt::Layout() const
{
    TLayoutGrade layout;
    const QHeaderView *cabecalho = horizontalHeader();
    // While the data set has no columns the kept ones stand in, so that a layout saved then does
    // not lose them.
    if (cabecalho->count() == 0)
        layout.Colunas = FColunasGuardadas;
    for (int v = 0; v < cabecalho->count(); ++v) {
        const int coluna = cabecalho->logicalIndex(v);
        // A grouped column is hidden only because the panel shows it. It is stored as visible, or
        // it would be gone after ungrouping under the restored layout.
        const bool visivel = !isColumnHidden(coluna) || FOcultasPorGrupo.contains(coluna);
        layout.Colunas.append({NomeColuna(coluna), columnWidth(coluna), visivel});
    }
    layout.Ordenacao = FOrdenacao;
    // Set even without groups: having none is a choice too, and applying the layout then clears
    // the grouping.
    layout.TemAgrupamento = true;
    layout.Agrupamento = FAgrupamento;
    layout.TemResumos = !FResumos.isEmpty();   // none kept: the window's own stay
    layout.Resumos = FResumos;
    return layout;
}

// The list's order becomes the order of the titles.
void TGradeKolt::AplicarColunas(const QList<TColunaLayout> &colunas)
{
    QHeaderView *cabecalho = horizontalHeader();
    int posicao = 0;
    for (const TColunaLayout &c : colunas) {
        const int coluna = IndiceColuna(c.Nome);
        if (coluna < 0)
            continue;   // a column the window no longer has
        // The place moves on only for columns found. With A, B, C and a list of C, X, A, C goes to
        // 0 and A to 1, and B, which the list does not name, ends up last.
        cabecalho->moveSection(cabecalho->visualIndex(coluna), posicao++);
        // A hidden column reports a width of 0, which must not be set as its width.
        if (c.Largura > 0)
            setColumnWidth(coluna, c.Largura);
        // Columns withheld from the clerk keep the visibility the program gave them.
        if (Personalizavel(coluna))
            setColumnHidden(coluna, !c.Visivel);
    }
}

void TGradeKolt::AplicarLayout(const TLayoutGrade &layout)
{
    // AplicarCampos applies these columns once the fields arrive; the call below finds none to
    // set.
    if (horizontalHeader()->count() == 0)
        FColunasGuardadas = layout.Colunas;   // the data set is not open yet
    AplicarColunas(layout.Colunas);
    // Under an SQL order the query sorts, so the layout's own sort keys are ignored.
    if (!FOrdemPorSQL)
        DefinirColunasOrdenadas(layout.Ordenacao);
    // A layout without a grouping or summary part leaves the window's own in place.
    if (layout.TemAgrupamento)
        DefinirAgrupamento(layout.Agrupamento);
    if (layout.TemResumos)
        DefinirResumos(layout.Resumos);
}

void TGradeKolt::SalvarLayout(const QString &arquivo, const QString &secao) const
{
    // The folder is made first, as it may not exist at the first save.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    TArquivoIni ini(arquivo);
    GravarLayoutGrade(ini, secao, Layout());
    ini.Salvar();
}

// False, with the grid untouched, when the file is missing or the layout cannot be read: it is
// read into a local and applied only when complete.
bool TGradeKolt::CarregarLayout(const QString &arquivo, const QString &secao)
{
    if (!QFileInfo::exists(arquivo))
        return false;
    const TArquivoIni ini(arquivo);
    TLayoutGrade layout;
    if (!LerLayoutGrade(ini, secao, layout))
        return false;
    AplicarLayout(layout);
    return true;
}

// Gives the last shown column the room the others leave. In a viewport of 600 with titles of 550,
// of which it has 100, the others take 450 and it becomes 150.
void ResizeGrid(QTableView &Sender)
{
    const QHeaderView *cabecalho = Sender.horizontalHeader();
    int ultima = -1;
    for (int v = cabecalho->count() - 1; v >= 0 && ultima < 0; --v) {
        if (!cabecalho->isSectionHidden(cabecalho->logicalIndex(v)))
            ultima = cabecalho->logicalIndex(v);
    }
    if (ultima < 0)
        return;
    const int outras = cabecalho->length() - cabecalho->sectionSize(ultima);
    const int largura = Sender.viewport()->width() - outras;
    // When the others leave less than 6 pixels the column keeps its width and the grid scrolls.
    if (largura >= 6)
        Sender.setColumnWidth(ultima, largura);
}

void TGradeKolt::DefinirLinhaFiltro(bool ativa)
{
    // The row is made at the first request and only hidden afterwards, so it is connected just
    // once.
    if (ativa && !FLinhaFiltro) {
        FLinhaFiltro = new TLinhaFiltroGrade(this);
        connect(FLinhaFiltro, &TLinhaFiltroGrade::Mudou, this, &TGradeKolt::AplicarLinhaFiltro);
    }
    if (FLinhaFiltro)
        FLinhaFiltro->setVisible(ativa);
    // After the visibility is set, because AplicarLinhaFiltro looks at it: a hidden row filters
    // nothing.
    AplicarLinhaFiltro();
    updateGeometries();
}

QString TGradeKolt::TextoFiltro() const
{
    return FLinhaFiltro && FLinhaFiltro->isVisibleTo(this) ? FLinhaFiltro->Legenda() : QString();
}

void TGradeKolt::AplicarLinhaFiltro()
{
    const bool filtrar = FLinhaFiltro && FLinhaFiltro->isVisibleTo(this) && !FLinhaFiltro->Vazia();
    if (!filtrar) {
        // An empty filter lets all rows through again.
        FAgrupador->DefinirFiltro({});
        return;
    }
    const TLinhaFiltroGrade *linhaFiltro = FLinhaFiltro;
    // The proxy keeps this test and calls it with source rows. The captured pointer holds because
    // the row is created once, as a child of the grid, and is not replaced.
    FAgrupador->DefinirFiltro([linhaFiltro](int linhaOrigem) { return linhaFiltro->Passa(linhaOrigem); });
}

// For a strip that draws in step with the columns: it is repainted when one is resized or moved
// and when the grid scrolls sideways. The connections end with the strip.
void TGradeKolt::SeguirColunas(QWidget *faixa) const
{
    const QHeaderView *titulos = horizontalHeader();
    connect(titulos, &QHeaderView::sectionResized, faixa, qOverload<>(&QWidget::update));
    connect(titulos, &QHeaderView::sectionMoved, faixa, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, faixa, qOverload<>(&QWidget::update));
}

#include "moc_GradeKolt.cpp"
