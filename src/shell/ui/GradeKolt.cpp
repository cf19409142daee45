#include "GradeKolt.h"

#include "ArquivoIni.h"
#include "ConjuntoDados.h"
#include "ExportaGrade.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Cells show values as the program writes them, numbers by their field's
// display format; a tick-box column shows the value's tick alone, a bold
// column its text in bold.
class gradek_TDelegado : public QStyledItemDelegate
{
public:
    explicit gradek_TDelegado(TGradeKolt *grade)
        : QStyledItemDelegate(grade), FGrade(grade)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        switch (FGrade->EstiloColuna(indice.column())) {
        case TGradeKolt::TEstiloColuna::Marcacao:
            opcao->features.setFlag(QStyleOptionViewItem::HasDisplay, false);
            opcao->features.setFlag(QStyleOptionViewItem::HasCheckIndicator, true);
            opcao->checkState = indice.data(Qt::EditRole).toBool() ? Qt::Checked : Qt::Unchecked;
            opcao->text.clear();
            return;
        case TGradeKolt::TEstiloColuna::Negrito:
            opcao->font.setBold(true);
            break;
        case TGradeKolt::TEstiloColuna::Normal:
            break;
        }
        if (opcao->features.testFlag(QStyleOptionViewItem::HasDisplay))
            opcao->text = FGrade->TextoExibido(indice);
    }

private:
    TGradeKolt *FGrade;
};

// Sorts rows by several columns, each ascending or descending.
class gradek_TOrdenador : public QSortFilterProxyModel
{
public:
    struct TChave
    {
        int Coluna;
        bool Descendente;
    };

    using QSortFilterProxyModel::QSortFilterProxyModel;

    void DefinirChaves(const QList<TChave> &chaves)
    {
        FChaves = chaves;
        if (FChaves.isEmpty()) {
            sort(-1);   // the model's own order
        } else {
            invalidate();
            sort(0, Qt::AscendingOrder);
        }
    }

protected:
    bool lessThan(const QModelIndex &esquerda, const QModelIndex &direita) const override
    {
        for (const TChave &chave : FChaves) {
            const QVariant a = sourceModel()->index(esquerda.row(), chave.Coluna).data(Qt::EditRole);
            const QVariant b = sourceModel()->index(direita.row(), chave.Coluna).data(Qt::EditRole);
            const int comparacao = Comparar(a, b);
            if (comparacao != 0)
                return chave.Descendente ? comparacao > 0 : comparacao < 0;
        }
        return esquerda.row() < direita.row();
    }

private:
    // Nulls first; texts as a reader orders them; other values by value.
    static int Comparar(const QVariant &a, const QVariant &b)
    {
        const bool aNulo = a.isNull() || !a.isValid();
        const bool bNulo = b.isNull() || !b.isValid();
        if (aNulo || bNulo)
            return int(bNulo) - int(aNulo);
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return QString::localeAwareCompare(a.toString(), b.toString());
        const QPartialOrdering ordem = QVariant::compare(a, b);
        if (ordem == QPartialOrdering::Less)
            return -1;
        if (ordem == QPartialOrdering::Greater)
            return 1;
        return 0;
    }

    QList<TChave> FChaves;
};

} // namespace

TGradeKolt::TGradeKolt(QWidget *pai)
    : QTableView(pai)
{
    setItemDelegate(new gradek_TDelegado(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TGradeKolt::TituloClicado);

    FOrdenador = new gradek_TOrdenador(this);
    FOrdenador->setSortLocaleAware(true);
    QTableView::setModel(FOrdenador);
}

void TGradeKolt::setModel(QAbstractItemModel *modelo)
{
    if (FModelo)
        disconnect(FModelo, nullptr, this, nullptr);
    FModelo = modelo;
    FOrdenador->setSourceModel(modelo);
    if (modelo)
        connect(modelo, &QAbstractItemModel::modelReset, this, &TGradeKolt::AplicarCampos);
    FOrdenacao.clear();
    FNaoPersonalizaveis.clear();
    FCamposAplicados = -1;
    AplicarOrdenacao();
    AplicarCampos();
}

QAbstractItemModel *TGradeKolt::ModeloOrigem() const
{
    return FModelo;
}

QModelIndex TGradeKolt::IndiceOrigem(const QModelIndex &indice) const
{
    return FOrdenador->mapToSource(indice);
}

QString TGradeKolt::TextoExibido(const QModelIndex &indice) const
{
    const QString formato = FModelo ? FormatoExibicaoColuna(*FModelo, indice.column()) : QString();
    return TextoCelula(indice.data(Qt::DisplayRole), formato);
}

QString TGradeKolt::NomeColuna(int coluna) const
{
    if (!FModelo || coluna < 0 || coluna >= FModelo->columnCount())
        return QString();
    if (const auto *dados = qobject_cast<const TConjuntoDados *>(FModelo.data()))
        return dados->Campos().at(coluna).Nome;
    return FModelo->headerData(coluna, Qt::Horizontal).toString();
}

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

bool TGradeKolt::Personalizavel(int coluna) const
{
    return !FNaoPersonalizaveis.contains(coluna);
}

void TGradeKolt::DefinirPersonalizavel(int coluna, bool personalizavel)
{
    if (personalizavel)
        FNaoPersonalizaveis.remove(coluna);
    else
        FNaoPersonalizaveis.insert(coluna);
}

// A data set's invisible fields are hidden and kept out of the print list.
// When the data set comes with other fields (a first model, a reopening with
// fields from another result) the visible ones are shown with their display
// widths; otherwise the clerk's widths and hidden columns stay.
void TGradeKolt::DefinirEstiloColuna(const QString &nome, TEstiloColuna estilo)
{
    if (estilo == TEstiloColuna::Normal)
        FEstilos.remove(nome.toUpper());
    else
        FEstilos.insert(nome.toUpper(), estilo);
    AplicarEstilos();
}

void TGradeKolt::AplicarEstilos()
{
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
    AplicarEstilos();
    const auto *dados = qobject_cast<const TConjuntoDados *>(FModelo.data());
    if (!dados)
        return;
    const QList<TCampo> &campos = dados->Campos();
    const bool novosCampos = campos.size() != FCamposAplicados;
    FCamposAplicados = int(campos.size());
    for (int c = 0; c < campos.size(); ++c) {
        const TCampo &campo = campos.at(c);
        DefinirPersonalizavel(c, campo.Visivel);
        if (!campo.Visivel) {
            setColumnHidden(c, true);
        } else if (novosCampos) {
            setColumnHidden(c, false);
            if (campo.Largura > 0) {
                const int texto = campo.Largura * fontMetrics().horizontalAdvance(u'0') + 12;
                setColumnWidth(c, std::max(texto, horizontalHeader()->sectionSizeHint(c)));
            }
        }
    }
}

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
    FOrdemPorSQL = true;
    FOrdemSQL = ordem;
    FExcecoes = excecoes;
    FOrdenacao.clear();
    AplicarOrdenacao();
    MostrarMarcaOrdemSQL();
}

void TGradeKolt::DefinirOrigemCampo(const QString &campo, const QString &origem)
{
    FOrigens.insert(campo.toUpper(), origem);
}

void TGradeKolt::TituloClicado(int coluna)
{
    if (!FOrdemPorSQL) {
        const bool acrescentar = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        OrdenarPelaGrade(coluna, acrescentar);
        return;
    }
    const QString campo = NomeColuna(coluna);
    FOrdemSQL = GridClick(campo, FOrigens.value(campo.toUpper()), FOrdemSQL, FExcecoes);
    MostrarMarcaOrdemSQL();
    emit OrdemMudou(FOrdemSQL);
}

void TGradeKolt::OrdenarPelaGrade(int coluna, bool acrescentar)
{
    const QString nome = NomeColuna(coluna);
    if (nome.isEmpty())
        return;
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
        const bool soEla = FOrdenacao.size() == 1 && posicao == 0;
        const bool descendente = soEla && !FOrdenacao.first().Descendente;
        FOrdenacao = {{nome, descendente}};
    }
    AplicarOrdenacao();
}

void TGradeKolt::AplicarOrdenacao()
{
    QList<gradek_TOrdenador::TChave> chaves;
    for (const TColunaOrdenada &coluna : FOrdenacao)
        chaves.append({IndiceColuna(coluna.Campo), coluna.Descendente});
    static_cast<gradek_TOrdenador *>(FOrdenador)->DefinirChaves(chaves);
    if (FOrdemPorSQL)
        return;
    if (chaves.isEmpty())
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    else
        horizontalHeader()->setSortIndicator(chaves.first().Coluna, chaves.first().Descendente ? Qt::DescendingOrder
                                                                                              : Qt::AscendingOrder);
}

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

TLayoutGrade TGradeKolt::Layout() const
{
    TLayoutGrade layout;
    const QHeaderView *cabecalho = horizontalHeader();
    for (int v = 0; v < cabecalho->count(); ++v) {
        const int coluna = cabecalho->logicalIndex(v);
        layout.Colunas.append({NomeColuna(coluna), columnWidth(coluna), !isColumnHidden(coluna)});
    }
    layout.Ordenacao = FOrdenacao;
    return layout;
}

void TGradeKolt::AplicarLayout(const TLayoutGrade &layout)
{
    QHeaderView *cabecalho = horizontalHeader();
    int posicao = 0;
    for (const TColunaLayout &c : layout.Colunas) {
        const int coluna = IndiceColuna(c.Nome);
        if (coluna < 0)
            continue;   // a column the window no longer has
        cabecalho->moveSection(cabecalho->visualIndex(coluna), posicao++);
        if (c.Largura > 0)
            setColumnWidth(coluna, c.Largura);
        if (Personalizavel(coluna))
            setColumnHidden(coluna, !c.Visivel);
    }
    if (!FOrdemPorSQL)
        DefinirColunasOrdenadas(layout.Ordenacao);
}

void TGradeKolt::SalvarLayout(const QString &arquivo, const QString &secao) const
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    TArquivoIni ini(arquivo);
    GravarLayoutGrade(ini, secao, Layout());
    ini.Salvar();
}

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
    if (largura >= 6)
        Sender.setColumnWidth(ultima, largura);
}

#include "moc_GradeKolt.cpp"
