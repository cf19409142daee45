/*
 * Shows a flat source model to a grid as a list of rows that can be filtered, sorted, split into
 * nested collapsible groups and opened into detail rows. While Transparente() holds, rows map one
 * to one and the row lists stay empty. Otherwise Reconstruir orders the source rows, builds the
 * groups and has MontarVisiveis flatten what is open into FVisiveis, which the mapping, data and
 * row queries read. Changes of state or of the source redo these lists between the begin and end
 * signals that views rely on. A data set that reads on demand is read to its end before it is
 * filtered, sorted or grouped.
 */
#include "AgrupamentoGrade.h"

#include "ConjuntoDados.h"
#include "Excecoes.h"

#include <algorithm>

namespace {

// TItem::Detalhe of a detail's title row.
constexpr int agrup_TituloDetalhe = -2;

// Separates the values of a group's key from its parents' values.
constexpr QChar agrup_Separador(0x1F);

// The identity of a value among the values of one column: equal values give
// equal keys.
QString agrup_ChaveValor(const QVariant &valor)
{
    // Nulls of every type share one key and so one group. The other keys start with a type number,
    // so none of them can equal this word.
    if (valor.isNull() || !valor.isValid())
        return QStringLiteral("nulo");
    // The type number keeps apart values that read the same: in Qt the integer 5 gives "2:5" and
    // the string "5" gives "10:5".
    return QString::number(valor.typeId()) + u':' + valor.toString();
}

// Packs both numbers into one hash key, the group in the high 32 bits and the column in the low
// ones: group 3, column 2 gives 3 * 4294967296 + 2 = 12884901890. The unsigned cast keeps a
// negative column from spilling its sign into the group's half.
qint64 agrup_ChaveCache(int grupo, int coluna)
{
    return (qint64(grupo) << 32) | quint32(coluna);
}

} // namespace

TAgrupamentoGrade::TAgrupamentoGrade(QObject *dono)
    : QAbstractProxyModel(dono)
{
}

// Everything that names a column by its number or a row by its key belongs to the old model, so
// grouping, sorting and open details are dropped. The filter, the summaries and the detail level
// stay set. The whole exchange is one reset for the views.
void TAgrupamentoGrade::setSourceModel(QAbstractItemModel *modelo)
{
    beginResetModel();
    // Without this the old model's signals would go on changing rows that now come from the new
    // one.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(modelo);
    FAgrupamento.clear();
    FOrdenacao.clear();
    FAbertos.clear();
    if (FDetalhe)
        FDetalhe->Esquecer();
    if (modelo) {
        // Opens a reset that the modelReset handler below closes on both its normal and its error
        // path.
        connect(modelo, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(modelo, &QAbstractItemModel::modelReset, this, [this] {
            // A data set reopened with rows on demand: what needs every row
            // reads the rest now, inside this reset; so do the open details.
            try {
                // True only for an active TConjuntoDados with rows still unread, so the cast two
                // lines below cannot give null.
                if (PrecisaDeTodasAsLinhas()) {
                    // The rows read now arrive as insertions while this model is already inside a
                    // reset. The flag makes OrigemVaiInserir and OrigemInseriu ignore them, since
                    // Reconstruir takes in all the rows afterwards.
                    FLendoOrigem = true;
                    qobject_cast<TConjuntoDados *>(sourceModel())->LerTodas();
                    FLendoOrigem = false;
                }
                RelerDetalhes();
            } catch (...) {
                // The reset must be closed before the error goes on, or the views would wait for
                // its end. The details close because some may not have been read again, and the
                // rows are built from what the source holds at this point.
                FLendoOrigem = false;
                FAbertos.clear();
                Reconstruir();
                endResetModel();
                throw;
            }
            Reconstruir();
            endResetModel();
            emit ResumosMudaram();
        });
        connect(modelo, &QAbstractItemModel::dataChanged, this, &TAgrupamentoGrade::OrigemDadosMudaram);
        connect(modelo, &QAbstractItemModel::headerDataChanged, this, &TAgrupamentoGrade::headerDataChanged);
        connect(modelo, &QAbstractItemModel::rowsAboutToBeInserted, this, &TAgrupamentoGrade::OrigemVaiInserir);
        connect(modelo, &QAbstractItemModel::rowsInserted, this, &TAgrupamentoGrade::OrigemInseriu);
        connect(modelo, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TAgrupamentoGrade::OrigemVaiRemover);
        connect(modelo, &QAbstractItemModel::rowsRemoved, this, &TAgrupamentoGrade::OrigemRemoveu);
        connect(modelo, &QAbstractItemModel::layoutAboutToBeChanged, this, &TAgrupamentoGrade::ComecarLayout);
        // The handler sits in a lambda because TerminarLayout takes none of the signal's
        // arguments.
        connect(modelo, &QAbstractItemModel::layoutChanged, this, [this] { TerminarLayout(); });
        // Moved rows and changed columns are rare: the rows are made again.
        for (auto sinal : {&QAbstractItemModel::rowsAboutToBeMoved, &QAbstractItemModel::columnsAboutToBeMoved})
            connect(modelo, sinal, this, [this] { beginResetModel(); });
        for (auto sinal : {&QAbstractItemModel::rowsMoved, &QAbstractItemModel::columnsMoved})
            connect(modelo, sinal, this, [this] {
                Reconstruir();
                endResetModel();
            });
        for (auto sinal : {&QAbstractItemModel::columnsAboutToBeInserted, &QAbstractItemModel::columnsAboutToBeRemoved})
            connect(modelo, sinal, this, [this] { beginResetModel(); });
        for (auto sinal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(modelo, sinal, this, [this] {
                // Column numbers may now stand for other columns, so keys that hold them cannot be
                // kept.
                FAgrupamento.clear();
                FOrdenacao.clear();
                FAbertos.clear();
                Reconstruir();
                endResetModel();
            });
    }
    Reconstruir();
    endResetModel();
}

void TAgrupamentoGrade::DefinirFormatador(TFormatarValor formatar)
{
    FFormatar = std::move(formatar);
    // The detail level formats its own texts and needs the same function. DefinirDetalhe does this
    // hand-over for a level set later, so the two calls may come in either order.
    if (FDetalhe)
        FDetalhe->DefinirFormatador(FFormatar);
    // Both caches hold finished texts, made with the previous formatter.
    FCacheResumos.clear();
    FCacheRodape.clear();
}

// A format given by the caller wins over the column's own. With no formatter set, the format has
// no effect and the plain text of the value is returned.
QString TAgrupamentoGrade::TextoValor(const QVariant &valor, int coluna, const QString &formato) const
{
    const QString usado = formato.isEmpty() ? FormatoColuna(coluna) : formato;
    if (FFormatar)
        return FFormatar(valor, usado);
    return valor.toString();
}

// Three sources are tried in order: the grid's callback, which may decline by returning no text,
// then the field's own text function, then the formatted value. The row is a source row, not a
// visible one.
QString TAgrupamentoGrade::TextoExibido(const QVariant &valor, int coluna, int linhaOrigem) const
{
    if (FTextoExibido)
        if (const std::optional<QString> texto = FTextoExibido(coluna, linhaOrigem, valor))
            return *texto;
    // A field that shows a text for its code (a status, a subject).
    const auto *dados = qobject_cast<const TConjuntoDados *>(sourceModel());
    if (dados && coluna >= 0 && coluna < dados->Campos().size() && dados->Campos().at(coluna).TextoExibicao)
        return dados->Campos().at(coluna).TextoExibicao(valor);
    return TextoValor(valor, coluna);
}

// Columns of the model are taken as positions in Campos(). A model of another kind, or a column
// out of range, has no format and gives an empty string.
QString TAgrupamentoGrade::FormatoColuna(int coluna) const
{
    const auto *dados = qobject_cast<const TConjuntoDados *>(sourceModel());
    if (!dados || coluna < 0 || coluna >= dados->Campos().size())
        return QString();
    return dados->Campos().at(coluna).FormatoExibicao;
}

// ---- Rows on demand

bool TAgrupamentoGrade::PrecisaDeTodasAsLinhas() const
{
    // Rows laid out here need the whole source, because an unread row could belong anywhere in the
    // order or in any group. Passed straight through, the rows may stay unread unless some summary
    // cannot be worked out by the server.
    const auto *dados = qobject_cast<const TConjuntoDados *>(sourceModel());
    if (!dados || !dados->Ativo() || dados->TodasLidas())
        return false;
    if (!Transparente())
        return true;
    return std::any_of(FResumos.cbegin(), FResumos.cend(),
                       [&](const TResumoColuna &r) { return !dados->AgregavelNoServidor(r.Coluna); });
}

void TAgrupamentoGrade::LerTodasAsLinhas()
{
    // Sorted or grouped, the rows are all read already; transparent, the
    // rows read pass on to the views as they come.
    if (auto *dados = qobject_cast<TConjuntoDados *>(sourceModel()); dados && dados->Ativo())
        dados->LerTodas();
}

// ---- Filter

void TAgrupamentoGrade::DefinirFiltro(TFiltroLinha filtro)
{
    // Removing a filter that is not there would reset the views for nothing. Replacing one filter
    // by another does go on, since two functions cannot be compared.
    if (!FFiltro && !filtro)
        return;
    // Must come before beginResetModel: the rows read send their own insertion signals, which
    // would otherwise fall inside this reset.
    if (filtro)
        LerTodasAsLinhas();
    beginResetModel();
    FFiltro = std::move(filtro);
    Reconstruir();
    endResetModel();
    emit ResumosMudaram();
}

// ---- Sorting and grouping

void TAgrupamentoGrade::DefinirOrdenacao(const QList<TColunaChave> &chaves)
{
    // Keys on columns the model does not have are dropped. If none is left, the source's own order
    // comes back.
    QList<TColunaChave> validas;
    const int colunas = sourceModel() ? sourceModel()->columnCount() : 0;
    for (const TColunaChave &chave : chaves)
        if (chave.Coluna >= 0 && chave.Coluna < colunas)
            validas.append(chave);
    // Read before the layout change begins, because the new rows send signals of their own and
    // must already be there when positions are noted.
    if (!validas.isEmpty())
        LerTodasAsLinhas();
    // Sorting moves rows but shows the same ones: the grid keeps its
    // selection and current row.
    ComecarLayout();
    // Changed only after ComecarLayout, which still maps the persistent indexes through the old
    // rows.
    FOrdenacao = validas;
    TerminarLayout();
}

void TAgrupamentoGrade::DefinirAgrupamento(const QList<TColunaChave> &colunas)
{
    // The first mention of a column wins, as a second level on the same column could not split a
    // group further: columns 3, 3, 1 become 3, 1.
    QList<TColunaChave> validas;
    const int total = sourceModel() ? sourceModel()->columnCount() : 0;
    for (const TColunaChave &coluna : colunas) {
        const bool repetida = std::any_of(validas.cbegin(), validas.cend(),
                                          [&](const TColunaChave &c) { return c.Coluna == coluna.Coluna; });
        if (coluna.Coluna >= 0 && coluna.Coluna < total && !repetida)
            validas.append(coluna);
    }
    if (!validas.isEmpty())
        LerTodasAsLinhas();
    beginResetModel();
    FAgrupamento = validas;
    Reconstruir();
    endResetModel();
    emit AgrupamentoMudou();
    emit ResumosMudaram();
}

// Returns source row numbers: those the filter accepts, then sorted by the keys in turn. The
// source itself is not reordered.
QList<int> TAgrupamentoGrade::LinhasOrdenadas() const
{
    const int total = sourceModel()->rowCount();
    QList<int> linhas;
    linhas.reserve(total);
    for (int l = 0; l < total; ++l)
        if (!FFiltro || FFiltro(l))
            linhas.append(l);
    if (FOrdenacao.isEmpty())
        return linhas;
    // The values are read once; the sort compares them many times.
    QList<QList<QVariant>> valores;
    // One list for each key, indexed by source row. It spans all the rows, also those filtered
    // out, so that a row number can be used directly as the position.
    for (const TColunaChave &chave : FOrdenacao) {
        QList<QVariant> coluna(total);
        for (int l = 0; l < total; ++l)
            coluna[l] = sourceModel()->index(l, chave.Coluna).data(Qt::EditRole);
        valores.append(coluna);
    }
    // A later key counts only when the earlier ones are equal, and rows equal in every key keep
    // the source's order. Descending turns the comparison round instead of reversing the list, so
    // ties keep that order there too.
    std::stable_sort(linhas.begin(), linhas.end(), [&](int a, int b) {
        for (qsizetype k = 0; k < FOrdenacao.size(); ++k) {
            const int comparacao = CompararValoresGrade(valores.at(k).at(a), valores.at(k).at(b));
            if (comparacao != 0)
                return FOrdenacao.at(k).Descendente ? comparacao > 0 : comparacao < 0;
        }
        return false;
    });
    return linhas;
}

// Remakes every derived list from the source, the filter, the sort keys and the grouping. Call it
// inside a reset or a layout change, since row numbers and group numbers from before it no longer
// hold. Expansion survives because it is kept by group key in FExcecoesExpansao.
void TAgrupamentoGrade::Reconstruir()
{
    // Assigned empty, not cleared: a list keeps its room when cleared, and
    // an ungrouped grid should not hold the memory of its last grouping.
    FGrupos = {};
    FRaizes = {};
    FVisiveis = {};
    FPosicao = {};
    FPosicaoGrupo = {};
    FGrupoDaLinha = {};
    FOrdem = {};
    // Group summaries are cached by group number, and the numbers are given out anew below.
    FCacheResumos.clear();
    FCacheRodape.clear();
    if (!sourceModel() || Transparente())
        return;
    // The order comes first: Agrupar keeps it within each group, and MontarVisiveis lists these
    // rows when there are no groups.
    FOrdem = LinhasOrdenadas();
    if (!FAgrupamento.isEmpty()) {
        // Rows the filter leaves out keep -1, which LinhaVisivel and MostrarLinhaOrigem read as
        // belonging to no group.
        FGrupoDaLinha.fill(-1, sourceModel()->rowCount());
        Agrupar(FOrdem, 0, -1, QString(), FRaizes);
    }
    MontarVisiveis();
}

// Splits the rows (in their order) by the value of this level's column; the
// groups follow the column's order, the rows keep theirs inside each group.
void TAgrupamentoGrade::Agrupar(const QList<int> &linhas, int nivel, int pai, const QString &chavePai,
                                QList<int> &destino)
{
    const TColunaChave coluna = FAgrupamento.at(nivel);
    const bool ultimoNivel = nivel == FAgrupamento.size() - 1;
    // Finds a group by its value within this one parent. A value met under another parent makes a
    // separate group there.
    QHash<QString, int> porChave;
    QList<int> grupos;
    for (const int linha : linhas) {
        const QVariant valor = sourceModel()->index(linha, coluna.Coluna).data(Qt::EditRole);
        const QString chave = agrup_ChaveValor(valor);
        auto encontrado = porChave.constFind(chave);
        int grupo;
        if (encontrado == porChave.constEnd()) {
            TGrupo novo;
            novo.Pai = pai;
            novo.Nivel = nivel;
            novo.Valor = valor;
            // A sample source row of the group, passed to the display text callback when
            // TextoGrupo writes the title.
            novo.PrimeiraLinha = linha;
            // The key is the path of values from the outermost group down, so equal values under
            // different parents differ. Unlike the group number, it stays the same across
            // rebuilds.
            novo.Chave = chavePai + agrup_Separador + chave;
            // The exceptions list holds the groups that differ from the default. With the default
            // expanded, a listed group comes out collapsed; with the default collapsed, a listed
            // group comes out expanded.
            novo.Expandido = FPadraoExpandido != FExcecoesExpansao.contains(novo.Chave);
            grupo = int(FGrupos.size());
            FGrupos.append(novo);
            porChave.insert(chave, grupo);
            grupos.append(grupo);
        } else {
            grupo = encontrado.value();
        }
        FGrupos[grupo].Linhas.append(linha);
    }
    // Groups whose values compare equal but have different keys stay in the order in which their
    // first rows came.
    std::stable_sort(grupos.begin(), grupos.end(), [&](int a, int b) {
        const int comparacao = CompararValoresGrade(FGrupos.at(a).Valor, FGrupos.at(b).Valor);
        return coluna.Descendente ? comparacao > 0 : comparacao < 0;
    });
    for (const int grupo : grupos) {
        // Counted before the rows go down to the children, so an outer group's number covers all
        // the rows beneath it.
        FGrupos[grupo].Quantidade = int(FGrupos.at(grupo).Linhas.size());
        // Only innermost groups keep rows and are recorded in FGrupoDaLinha. The outer ones are
        // reached from there through Pai.
        if (ultimoNivel) {
            for (const int linha : FGrupos.at(grupo).Linhas)
                FGrupoDaLinha[linha] = grupo;
            continue;
        }
        // An outer group hands its rows to its children and keeps none. Each group therefore has
        // either Filhos or Linhas filled, which the walks over the tree count on to avoid listing
        // a row twice.
        const QList<int> suas = std::move(FGrupos[grupo].Linhas);
        FGrupos[grupo].Linhas.clear();
        QList<int> filhos;
        Agrupar(suas, nivel + 1, grupo, FGrupos.at(grupo).Chave, filhos);
        FGrupos[grupo].Filhos = filhos;
    }
    destino = grupos;
}

// Flattens the order or the open part of the group tree, then builds the reverse lookups. With
// group 0 expanded over rows 0 and 2 and group 1 collapsed over row 1, the list is group 0, row 0,
// row 2, group 1; FPosicao is 1, -1, 2 and FPosicaoGrupo is 0, 3.
void TAgrupamentoGrade::MontarVisiveis()
{
    FVisiveis.clear();
    if (!sourceModel() || Transparente())
        return;
    if (FAgrupamento.isEmpty()) {
        FVisiveis.reserve(FOrdem.size());
        for (const int linha : FOrdem)
            AcrescentarLinha(linha);
    } else {
        for (const int grupo : FRaizes)
            AcrescentarVisiveis(grupo);
    }
    // Stays -1 for source rows under a collapsed group or left out by the filter.
    FPosicao.fill(-1, sourceModel()->rowCount());
    FPosicaoGrupo.fill(-1, FGrupos.size());
    for (int p = 0; p < FVisiveis.size(); ++p) {
        const TItem &item = FVisiveis.at(p);
        if (item.Grupo >= 0)
            FPosicaoGrupo[item.Grupo] = p;
        else if (item.Detalhe == -1)
            FPosicao[item.Linha] = p;
    }
}

// A data row, and under it its open detail: the title row and its rows.
void TAgrupamentoGrade::AcrescentarLinha(int linha)
{
    // Row 5 with two detail rows gives four items, all with Linha 5, whose Detalhe runs -1, -2, 0,
    // 1. TerminarLayout counts on this order to find a detail row below its master.
    FVisiveis.append({-1, linha});
    if (!AbertoNaOrigem(linha))
        return;
    FVisiveis.append({-1, linha, agrup_TituloDetalhe});
    const int quantidade = FDetalhe->Quantidade(FDetalhe->Chave(*sourceModel(), linha));
    for (int d = 0; d < quantidade; ++d)
        FVisiveis.append({-1, linha, d});
}

// Open means that the master's key is marked and its detail rows have been read; a marked key that
// is not read yet shows as closed. A true result also tells callers that FDetalhe exists.
bool TAgrupamentoGrade::AbertoNaOrigem(int linhaOrigem) const
{
    if (FAbertos.isEmpty() || !FDetalhe)
        return false;
    const QString chave = FDetalhe->Chave(*sourceModel(), linhaOrigem);
    return FAbertos.contains(chave) && FDetalhe->Lido(chave);
}

// Adds the group's own row and, when it is expanded, what lies below it. One of the two loops is
// empty, as a group holds either child groups or rows.
void TAgrupamentoGrade::AcrescentarVisiveis(int grupo)
{
    FVisiveis.append({grupo, -1});
    const TGrupo &g = FGrupos.at(grupo);
    if (!g.Expandido)
        return;
    for (const int filho : g.Filhos)
        AcrescentarVisiveis(filho);
    for (const int linha : g.Linhas)
        AcrescentarLinha(linha);
}

// Counts the rows AcrescentarVisiveis would add below the group's own row. The two must agree,
// because Expandir announces this number to the views. Three rows, one of them open with two
// detail rows, make 3 + 1 + 2 = 6.
int TAgrupamentoGrade::VisiveisAbaixo(int grupo) const
{
    const TGrupo &g = FGrupos.at(grupo);
    if (!g.Expandido)
        return 0;
    int total = int(g.Linhas.size());
    for (const int linha : g.Linhas)
        if (AbertoNaOrigem(linha))
            total += 1 + FDetalhe->Quantidade(FDetalhe->Chave(*sourceModel(), linha));
    for (const int filho : g.Filhos)
        total += 1 + VisiveisAbaixo(filho);
    return total;
}

// Collects the group's source rows in shown order, whether or not it or its children are expanded.
void TAgrupamentoGrade::LinhasDoGrupo(int grupo, QList<int> &linhas) const
{
    const TGrupo &g = FGrupos.at(grupo);
    for (const int filho : g.Filhos)
        LinhasDoGrupo(filho, linhas);
    linhas.append(g.Linhas);
}

// ---- Group rows

const TAgrupamentoGrade::TGrupo *TAgrupamentoGrade::GrupoDaLinha(int linha) const
{
    // Null for data and detail rows, for rows out of range and while rows pass straight through.
    // The pointer leads into FGrupos and must not be kept across a rebuild.
    if (Transparente() || linha < 0 || linha >= FVisiveis.size() || FVisiveis.at(linha).Grupo < 0)
        return nullptr;
    return &FGrupos.at(FVisiveis.at(linha).Grupo);
}

bool TAgrupamentoGrade::LinhaDeGrupo(int linha) const
{
    return GrupoDaLinha(linha) != nullptr;
}

// Rows that are not groups stand one level below the innermost group: with two grouping columns
// the groups have levels 0 and 1, and the data rows 2.
int TAgrupamentoGrade::NivelLinha(int linha) const
{
    const TGrupo *grupo = GrupoDaLinha(linha);
    return grupo ? grupo->Nivel : int(FAgrupamento.size());
}

bool TAgrupamentoGrade::Expandido(int linha) const
{
    const TGrupo *grupo = GrupoDaLinha(linha);
    return grupo && grupo->Expandido;
}

// Records the state twice: in the group for the rows shown now, and by key so that Agrupar can
// restore it. Only departures from the default are stored, so going back to the default removes
// the key.
void TAgrupamentoGrade::MarcarExpansao(int grupo, bool expandir)
{
    TGrupo &g = FGrupos[grupo];
    g.Expandido = expandir;
    if (expandir == FPadraoExpandido)
        FExcecoesExpansao.remove(g.Chave);
    else
        FExcecoesExpansao.insert(g.Chave);
}

// Changes just the rows below the group instead of resetting the model. Does nothing on a row that
// is no group or already has the wanted state.
void TAgrupamentoGrade::Expandir(int linha, bool expandir)
{
    const TGrupo *g = GrupoDaLinha(linha);
    if (!g || g->Expandido == expandir)
        return;
    const int grupo = FVisiveis.at(linha).Grupo;
    if (expandir) {
        // Marked before counting, because VisiveisAbaixo gives 0 for a collapsed group.
        MarcarExpansao(grupo, true);
        const int novas = VisiveisAbaixo(grupo);
        // Opening the group at row 4 with six rows below it announces rows 5 to 10. FVisiveis
        // itself changes only between the begin and end calls.
        beginInsertRows(QModelIndex(), linha + 1, linha + novas);
        MontarVisiveis();
        endInsertRows();
    } else {
        // Counted while the group is still expanded; once marked collapsed it would count 0.
        const int velhas = VisiveisAbaixo(grupo);
        beginRemoveRows(QModelIndex(), linha + 1, linha + velhas);
        MarcarExpansao(grupo, false);
        MontarVisiveis();
        endRemoveRows();
    }
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1), {PapelExpandido});
}

// Sets the default and forgets the exceptions, so groups made by later rebuilds follow the new
// state as well.
void TAgrupamentoGrade::ExpandirTudo(bool expandir)
{
    beginResetModel();
    FPadraoExpandido = expandir;
    FExcecoesExpansao.clear();
    for (TGrupo &g : FGrupos)
        g.Expandido = expandir;
    MontarVisiveis();
    endResetModel();
}

// Marks the groups of one level that exist now. The default does not change, so a group that
// appears later at that level starts with the default state.
void TAgrupamentoGrade::ExpandirNivel(int nivel, bool expandir)
{
    beginResetModel();
    for (int g = 0; g < FGrupos.size(); ++g)
        if (FGrupos.at(g).Nivel == nivel)
            MarcarExpansao(g, expandir);
    MontarVisiveis();
    endResetModel();
}

// A group row stands for all its source rows, also those hidden by collapsed children. Title and
// detail rows stand for none, since their contents do not come from the source model.
QList<int> TAgrupamentoGrade::LinhasOrigem(int linha) const
{
    if (linha < 0 || linha >= rowCount())
        return {};
    if (Transparente())
        return {linha};
    const TItem &item = FVisiveis.at(linha);
    if (item.Detalhe != -1)
        return {};
    if (item.Grupo < 0)
        return {item.Linha};
    QList<int> linhas;
    LinhasDoGrupo(item.Grupo, linhas);
    return linhas;
}

// Gives the visible row of a source row, or of the group that hides it. A group inside a collapsed
// parent has no position either, so the search climbs until it meets one that is shown. A row left
// out by the filter has no group and gives -1.
int TAgrupamentoGrade::LinhaVisivel(int linhaOrigem) const
{
    if (!sourceModel() || linhaOrigem < 0 || linhaOrigem >= sourceModel()->rowCount())
        return -1;
    if (Transparente())
        return linhaOrigem;
    if (FPosicao.at(linhaOrigem) >= 0)
        return FPosicao.at(linhaOrigem);
    // The innermost group shown around the row is the collapsed one that
    // hides it.
    for (int g = FGrupoDaLinha.value(linhaOrigem, -1); g >= 0; g = FGrupos.at(g).Pai)
        if (FPosicaoGrupo.at(g) >= 0)
            return FPosicaoGrupo.at(g);
    return -1;
}

// Expands every group around the row, as one collapsed ancestor is enough to hide it. A row the
// filter leaves out has no group to expand and stays hidden.
void TAgrupamentoGrade::MostrarLinhaOrigem(int linhaOrigem)
{
    if (Transparente() || linhaOrigem < 0 || linhaOrigem >= FPosicao.size() || FPosicao.at(linhaOrigem) >= 0)
        return;
    beginResetModel();
    for (int g = FGrupoDaLinha.value(linhaOrigem, -1); g >= 0; g = FGrupos.at(g).Pai)
        MarcarExpansao(g, true);
    MontarVisiveis();
    endResetModel();
}

// ---- Rows for printing

QList<TAgrupamentoGrade::TLinhaImpressa> TAgrupamentoGrade::LinhasImpressas(bool todas) const
{
    // With todas, groups print whole even when collapsed; otherwise as they are on screen. Detail
    // rows come along only where they are open, in both cases.
    QList<TLinhaImpressa> linhas;
    if (!sourceModel())
        return linhas;
    if (Transparente()) {
        for (int l = 0; l < sourceModel()->rowCount(); ++l)
            linhas.append({-1, l, 0});
    } else if (FAgrupamento.isEmpty()) {
        for (const int l : FOrdem)
            AcrescentarImpressa(l, 0, linhas);
    } else {
        for (const int grupo : FRaizes)
            AcrescentarImpressas(grupo, todas, linhas);
    }
    return linhas;
}

void TAgrupamentoGrade::AcrescentarImpressas(int grupo, bool todas, QList<TLinhaImpressa> &linhas) const
{
    const TGrupo &g = FGrupos.at(grupo);
    linhas.append({grupo, -1, g.Nivel});
    if (!todas && !g.Expandido)
        return;
    for (const int filho : g.Filhos)
        AcrescentarImpressas(filho, todas, linhas);
    for (const int linha : g.Linhas)
        AcrescentarImpressa(linha, int(FAgrupamento.size()), linhas);
}

// Keeps the same order as AcrescentarLinha: the data row, its detail's title row, then the detail
// rows. All carry the master's level.
void TAgrupamentoGrade::AcrescentarImpressa(int linha, int nivel, QList<TLinhaImpressa> &linhas) const
{
    linhas.append({-1, linha, nivel});
    if (!AbertoNaOrigem(linha))
        return;
    linhas.append({-1, linha, nivel, agrup_TituloDetalhe});
    const int quantidade = FDetalhe->Quantidade(FDetalhe->Chave(*sourceModel(), linha));
    for (int d = 0; d < quantidade; ++d)
        linhas.append({-1, linha, nivel, d});
}

// Looks the detail up by the master's source row, so it also serves printed rows that are not
// visible in the grid. Group rows and plain data rows give an empty list.
QStringList TAgrupamentoGrade::TextosDetalhe(const TLinhaImpressa &linha) const
{
    if (!FDetalhe || linha.Linha < 0 || linha.Detalhe == -1)
        return {};
    if (linha.Detalhe == agrup_TituloDetalhe)
        return FDetalhe->Titulos();
    const QString chave = FDetalhe->Chave(*sourceModel(), linha.Linha);
    QStringList textos;
    for (int c = 0; c < FDetalhe->Colunas(); ++c)
        textos.append(FDetalhe->Texto(chave, linha.Detalhe, c));
    return textos;
}

// ---- Detail level

void TAgrupamentoGrade::DefinirDetalhe(std::unique_ptr<TDetalheGrade> detalhe)
{
    beginResetModel();
    FDetalhe = std::move(detalhe);
    // The formatter may have been set before this level existed.
    if (FDetalhe)
        FDetalhe->DefinirFormatador(FFormatar);
    FAbertos.clear();
    Reconstruir();
    endResetModel();
}

// Rows out of range count as data. The group test comes first; of the rest, Detalhe tells a title
// (-2) and a detail row (0 or more) from the data row itself (-1).
TAgrupamentoGrade::TTipoLinha TAgrupamentoGrade::TipoLinha(int linha) const
{
    if (Transparente() || linha < 0 || linha >= FVisiveis.size())
        return TTipoLinha::Dados;
    const TItem &item = FVisiveis.at(linha);
    if (item.Grupo >= 0)
        return TTipoLinha::Grupo;
    if (item.Detalhe == agrup_TituloDetalhe)
        return TTipoLinha::TituloDetalhe;
    return item.Detalhe >= 0 ? TTipoLinha::Detalhe : TTipoLinha::Dados;
}

bool TAgrupamentoGrade::DetalheAberto(int linha) const
{
    if (Transparente() || linha < 0 || linha >= FVisiveis.size() || TipoLinha(linha) != TTipoLinha::Dados)
        return false;
    return AbertoNaOrigem(FVisiveis.at(linha).Linha);
}

// Empty for group, title and detail rows, which map to no source row, and when no detail level is
// set.
QString TAgrupamentoGrade::ChaveDaLinha(int linha) const
{
    const QModelIndex origem = mapToSource(index(linha, 0));
    return origem.isValid() && FDetalhe ? FDetalhe->Chave(*sourceModel(), origem.row()) : QString();
}

// The proxy's rows are made again whole: a master key may stand on more
// than one row, and the grid keeps its current and selected data rows
// through a reset.
void TAgrupamentoGrade::AbrirDetalhe(int linha, bool abrir)
{
    if (!FDetalhe || linha < 0 || linha >= rowCount() || TipoLinha(linha) != TTipoLinha::Dados
        || DetalheAberto(linha) == abrir)
        return;
    // The source row is taken first because the visible row number loses its meaning once the rows
    // are made again.
    const int origem = mapToSource(index(linha, 0)).row();
    if (abrir) {
        // Reads before the reset and before the key is marked, so an error here leaves the open
        // details and the shown rows as they were.
        FDetalhe->Ler(*sourceModel(), origem);
        // An open detail needs its rows laid out here, which takes the whole source. It is read
        // while insertions can still pass straight to the views and before the reset begins.
        if (Transparente())
            LerTodasAsLinhas();
    }
    const QString chave = FDetalhe->Chave(*sourceModel(), origem);
    beginResetModel();
    if (abrir)
        FAbertos.insert(chave);
    else
        FAbertos.remove(chave);
    Reconstruir();
    endResetModel();
}

void TAgrupamentoGrade::FecharDetalhes()
{
    if (FAbertos.isEmpty())
        return;
    beginResetModel();
    FAbertos.clear();
    Reconstruir();
    endResetModel();
}

// The model's rows were read again: the open details read their rows again,
// and those whose master is gone close. A model without rows (a data set
// closed before it opens again) keeps them open for its next rows.
void TAgrupamentoGrade::RelerDetalhes()
{
    if (!FDetalhe)
        return;
    // Rows read for the previous contents go first, so a detail cannot show old rows under its
    // master.
    FDetalhe->Esquecer();
    if (FAbertos.isEmpty() || sourceModel()->rowCount() == 0)
        return;
    QSet<QString> achados;
    for (int l = 0; l < sourceModel()->rowCount(); ++l) {
        const QString chave = FDetalhe->Chave(*sourceModel(), l);
        if (FAbertos.contains(chave)) {
            FDetalhe->Ler(*sourceModel(), l);
            achados.insert(chave);
        }
    }
    // Only keys met again in the source stay open, and the keys of masters that are gone fall out
    // here.
    FAbertos = achados;
}

// Gives the master's row in the source, not its visible row, or -1 for a row that is no part of a
// detail.
int TAgrupamentoGrade::LinhaMestre(int linha) const
{
    const TTipoLinha tipo = TipoLinha(linha);
    if (tipo != TTipoLinha::Detalhe && tipo != TTipoLinha::TituloDetalhe)
        return -1;
    return FVisiveis.at(linha).Linha;
}

int TAgrupamentoGrade::LinhaDoDetalhe(int linha) const
{
    return TipoLinha(linha) == TTipoLinha::Detalhe ? FVisiveis.at(linha).Detalhe : -1;
}

QVariant TAgrupamentoGrade::ValorDetalhe(int linha, int coluna) const
{
    if (TipoLinha(linha) != TTipoLinha::Detalhe)
        return QVariant();
    const TItem &item = FVisiveis.at(linha);
    return FDetalhe->Valor(FDetalhe->Chave(*sourceModel(), item.Linha), item.Detalhe, coluna);
}

QString TAgrupamentoGrade::TextoDetalhe(int linha, int coluna) const
{
    const TTipoLinha tipo = TipoLinha(linha);
    // A grid column beyond the detail's titles gives an empty text, as value() returns a default
    // past the end of the list.
    if (tipo == TTipoLinha::TituloDetalhe)
        return FDetalhe->Titulos().value(coluna);
    if (tipo != TTipoLinha::Detalhe)
        return QString();
    const TItem &item = FVisiveis.at(linha);
    return FDetalhe->Texto(FDetalhe->Chave(*sourceModel(), item.Linha), item.Detalhe, coluna);
}

// Without a callback, a column headed Status with the value Aberto and three rows reads "Status :
// Aberto (3)". The count takes in the rows of nested groups.
QString TAgrupamentoGrade::TextoGrupo(int grupo) const
{
    if (grupo < 0 || grupo >= FGrupos.size())
        return QString();
    const TGrupo &g = FGrupos.at(grupo);
    const int coluna = FAgrupamento.at(g.Nivel).Coluna;
    const QString valor = TextoExibido(g.Valor, coluna, g.PrimeiraLinha);
    if (FTextoGrupo)
        return FTextoGrupo(coluna, valor, g.Quantidade);
    return sourceModel()->headerData(coluna, Qt::Horizontal).toString() + QStringLiteral(" : ") + valor
           + QStringLiteral(" (") + QString::number(g.Quantidade) + u')';
}

// ---- Summaries

void TAgrupamentoGrade::DefinirResumos(const QList<TResumoColuna> &resumos)
{
    // A summary the server cannot work out has to be calculated here, which needs every row read
    // first.
    const auto *dados = qobject_cast<const TConjuntoDados *>(sourceModel());
    if (dados && std::any_of(resumos.cbegin(), resumos.cend(),
                             [&](const TResumoColuna &r) { return !dados->AgregavelNoServidor(r.Coluna); }))
        LerTodasAsLinhas();
    FResumos = resumos;
    FCacheResumos.clear();
    FCacheRodape.clear();
    // Group rows show their summaries as display text, so the views must ask for it again; the
    // rows themselves do not change.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
    emit ResumosMudaram();
}

bool TAgrupamentoGrade::TemRodape() const
{
    return std::any_of(FResumos.cbegin(), FResumos.cend(), [](const TResumoColuna &r) { return r.NoRodape; });
}

// Joins the column's summaries in the order they were set, two spaces apart: a count of 3 and a
// sum of 10 give "3  10". The footer works from the source or from FOrdem, and so ignores the list
// of rows passed to it.
QString TAgrupamentoGrade::TextoResumos(int coluna, const QList<int> &linhas, bool rodape) const
{
    QStringList textos;
    for (const TResumoColuna &resumo : FResumos) {
        if (resumo.Coluna != coluna || !(rodape ? resumo.NoRodape : resumo.NoGrupo))
            continue;
        // The footer sums every row, also those a data set has not read;
        // filtered, the rows shown (all read then).
        const QVariant valor = rodape && !FFiltro ? CalcularResumoTotal(*sourceModel(), resumo)
                                                  : CalcularResumo(*sourceModel(), resumo, rodape ? FOrdem : linhas);
        // A count is a number of rows: the column's own format is not its.
        const QString texto = resumo.Tipo == TTipoResumo::Contagem && resumo.Formato.isEmpty()
                                  ? valor.toString()
                                  : TextoValor(valor, coluna, resumo.Formato);
        if (!texto.isEmpty())
            textos.append(texto);
    }
    return textos.join(QStringLiteral("  "));
}

QString TAgrupamentoGrade::TextoRodape(int coluna) const
{
    if (!sourceModel() || FResumos.isEmpty())
        return QString();
    auto encontrado = FCacheRodape.constFind(coluna);
    if (encontrado != FCacheRodape.constEnd())
        return encontrado.value();
    QString texto;
    try {
        texto = TextoResumos(coluna, {}, true);
    } catch (const EKoltErro &) {
        // The server did not answer for the rows not read: no total is
        // better than the total of part of the rows. Asked again after the
        // next change of the rows.
        texto.clear();
    }
    // An empty text after an error is kept as well, so repainting the footer does not ask the
    // server each time.
    FCacheRodape.insert(coluna, texto);
    return texto;
}

QString TAgrupamentoGrade::TextoResumoGrupo(int linha, int coluna) const
{
    if (!GrupoDaLinha(linha))
        return QString();
    return TextoResumoDoGrupo(FVisiveis.at(linha).Grupo, coluna);
}

// Works out the text once for each group and column, then serves it from the cache. The group
// number in the key holds only until the next rebuild, which empties the cache.
QString TAgrupamentoGrade::TextoResumoDoGrupo(int grupo, int coluna) const
{
    if (FResumos.isEmpty() || grupo < 0 || grupo >= FGrupos.size())
        return QString();
    const qint64 chave = agrup_ChaveCache(grupo, coluna);
    auto encontrado = FCacheResumos.constFind(chave);
    if (encontrado != FCacheResumos.constEnd())
        return encontrado.value();
    // Collected from the whole tree below the group, so collapsing a child does not change the
    // figures.
    QList<int> linhas;
    LinhasDoGrupo(grupo, linhas);
    const QString texto = TextoResumos(coluna, linhas, false);
    FCacheResumos.insert(chave, texto);
    return texto;
}

// ---- Proxy model

QModelIndex TAgrupamentoGrade::mapToSource(const QModelIndex &indice) const
{
    if (!sourceModel() || !indice.isValid())
        return QModelIndex();
    if (Transparente())
        return sourceModel()->index(indice.row(), indice.column());
    const TItem &item = FVisiveis.at(indice.row());
    // Group, title and detail rows have no source cell. The invalid index is what makes setData
    // refuse them.
    if (item.Grupo >= 0 || item.Detalhe != -1)
        return QModelIndex();
    return sourceModel()->index(item.Linha, indice.column());
}

QModelIndex TAgrupamentoGrade::mapFromSource(const QModelIndex &origem) const
{
    if (!sourceModel() || !origem.isValid())
        return QModelIndex();
    if (Transparente())
        return index(origem.row(), origem.column());
    // The lookup gives -1 for a hidden row, which becomes an invalid index.
    const int linha = FPosicao.value(origem.row(), -1);
    return linha < 0 ? QModelIndex() : index(linha, origem.column());
}

QModelIndex TAgrupamentoGrade::index(int linha, int coluna, const QModelIndex &pai) const
{
    if (pai.isValid() || linha < 0 || coluna < 0 || linha >= rowCount() || coluna >= columnCount())
        return QModelIndex();
    // The row number alone identifies an index. Nested groups are just rows with a level in one
    // flat list, so no index has a parent.
    return createIndex(linha, coluna);
}

QModelIndex TAgrupamentoGrade::parent(const QModelIndex &) const
{
    return QModelIndex();
}

QModelIndex TAgrupamentoGrade::sibling(int linha, int coluna, const QModelIndex &) const
{
    return index(linha, coluna);
}

int TAgrupamentoGrade::rowCount(const QModelIndex &pai) const
{
    if (pai.isValid() || !sourceModel())
        return 0;
    if (Transparente())
        return sourceModel()->rowCount();
    return int(FVisiveis.size());
}

int TAgrupamentoGrade::columnCount(const QModelIndex &pai) const
{
    if (pai.isValid() || !sourceModel())
        return 0;
    return sourceModel()->columnCount();
}

bool TAgrupamentoGrade::hasChildren(const QModelIndex &pai) const
{
    return !pai.isValid() && rowCount() > 0;
}

QVariant TAgrupamentoGrade::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || !sourceModel())
        return QVariant();
    // Answered first because this role applies to every kind of row.
    if (papel == PapelTipoLinha)
        return int(TipoLinha(indice.row()));
    const TTipoLinha tipo = TipoLinha(indice.row());
    if (tipo == TTipoLinha::Detalhe || tipo == TTipoLinha::TituloDetalhe) {
        // The detail's columns stand under the grid's first columns.
        switch (papel) {
        case PapelGrupo:
            return false;
        case PapelNivel:
            return int(FAgrupamento.size());
        case Qt::DisplayRole: {
            const QString texto = TextoDetalhe(indice.row(), indice.column());
            return texto.isEmpty() ? QVariant() : QVariant(texto);
        }
        default:
            return QVariant();
        }
    }
    const TGrupo *grupo = GrupoDaLinha(indice.row());
    if (!grupo) {
        switch (papel) {
        case PapelGrupo:
            return false;
        case PapelNivel:
            return int(FAgrupamento.size());
        case PapelTextoGrupo:
            return QVariant();
        // On a data row this role tells whether its detail is open; on a group row, whether the
        // group is expanded.
        case PapelExpandido:
            return DetalheAberto(indice.row());
        // The other roles of a data row come straight from its source cell.
        default:
            return mapToSource(indice).data(papel);
        }
    }
    switch (papel) {
    case PapelGrupo:
        return true;
    case PapelNivel:
        return grupo->Nivel;
    case PapelExpandido:
        return grupo->Expandido;
    case PapelTextoGrupo:
        return TextoGrupo(FVisiveis.at(indice.row()).Grupo);
    case Qt::DisplayRole: {
        const QString resumo = TextoResumoGrupo(indice.row(), indice.column());
        return resumo.isEmpty() ? QVariant() : QVariant(resumo);
    }
    case Qt::TextAlignmentRole:
        // Lines a summary up like the values of its column, taking the first source row as the
        // model. A group row exists only if the source has a row, so row 0 is there.
        return sourceModel()->index(0, indice.column()).data(Qt::TextAlignmentRole);
    default:
        return QVariant();
    }
}

bool TAgrupamentoGrade::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    // An accepted edit comes back through the source's dataChanged, and OrigemDadosMudaram then
    // moves the row if its group or order changed.
    const QModelIndex origem = mapToSource(indice);
    return origem.isValid() && sourceModel()->setData(origem, valor, papel);
}

Qt::ItemFlags TAgrupamentoGrade::flags(const QModelIndex &indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    // These rows can be selected but not edited, as they have no cell in the source.
    if (TipoLinha(indice.row()) != TTipoLinha::Dados)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return sourceModel()->flags(mapToSource(indice));
}

QVariant TAgrupamentoGrade::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal)
        return sourceModel() ? sourceModel()->headerData(secao, orientacao, papel) : QVariant();
    // Visible rows need not match source rows, so the vertical header takes Qt's default numbering
    // of this model's own rows.
    return QAbstractItemModel::headerData(secao, orientacao, papel);
}

// ---- Changes of the model

void TAgrupamentoGrade::OrigemDadosMudaram(const QModelIndex &inicio, const QModelIndex &fim, const QList<int> &papeis)
{
    // Cleared in every case, since any changed value may enter a summary.
    FCacheResumos.clear();
    FCacheRodape.clear();
    if (Transparente()) {
        emit dataChanged(index(inicio.row(), inicio.column()), index(fim.row(), fim.column()), papeis);
        emit ResumosMudaram();
        return;
    }
    // Tells whether a key column lies in the changed range: a change in columns 2 to 4 touches a
    // key on column 3.
    const auto tocada = [&](const QList<TColunaChave> &chaves) {
        return std::any_of(chaves.cbegin(), chaves.cend(), [&](const TColunaChave &c) {
            return c.Coluna >= inicio.column() && c.Coluna <= fim.column();
        });
    };
    // Tested before the sort keys because a regrouping or a new filter result can change the
    // number of rows, which a layout change does not cover. The rebuild sorts as well.
    if (tocada(FAgrupamento) || FFiltro) {
        // The row may go to another group, make a new one, or no longer
        // pass the filter.
        beginResetModel();
        Reconstruir();
        endResetModel();
    } else if (tocada(FOrdenacao)) {
        // The same rows in another order, so the selection can follow them as it does in
        // DefinirOrdenacao.
        ComecarLayout();
        TerminarLayout();
    } else if (rowCount() > 0) {
        // The rows stay; the group rows' summaries may change with them.
        emit dataChanged(index(0, inicio.column()), index(rowCount() - 1, fim.column()), papeis);
    }
    emit ResumosMudaram();
}

void TAgrupamentoGrade::OrigemVaiInserir(const QModelIndex &, int inicio, int fim)
{
    // These rows are being read inside the modelReset handler, which has already begun a reset and
    // will rebuild by itself.
    if (FLendoOrigem)
        return;
    // Remembered so that OrigemInseriu ends what was begun here, an insertion or a reset, without
    // deciding again after the source has changed.
    FMudancaDireta = Transparente();
    if (FMudancaDireta)
        beginInsertRows(QModelIndex(), inicio, fim);
    else
        beginResetModel();
}

void TAgrupamentoGrade::OrigemInseriu()
{
    if (FLendoOrigem)
        return;
    if (FMudancaDireta) {
        endInsertRows();
    } else {
        // The new rows may fall anywhere in the order or make new groups, so they are not
        // announced as one range.
        Reconstruir();
        endResetModel();
    }
    emit ResumosMudaram();
}

void TAgrupamentoGrade::OrigemVaiRemover(const QModelIndex &, int inicio, int fim)
{
    // Kept for OrigemRemoveu, which must close the same kind of change.
    FMudancaDireta = Transparente();
    if (FMudancaDireta)
        beginRemoveRows(QModelIndex(), inicio, fim);
    else
        beginResetModel();
}

void TAgrupamentoGrade::OrigemRemoveu()
{
    if (FMudancaDireta) {
        endRemoveRows();
    } else {
        Reconstruir();
        endResetModel();
    }
    emit ResumosMudaram();
}

// The rows are about to move: each persistent index remembers the model's
// row it shows, or its group's key.
void TAgrupamentoGrade::ComecarLayout()
{
    // Sent before the list is taken, because views may make persistent indexes in answer to this
    // signal.
    emit layoutAboutToBeChanged();
    FPersistentes = persistentIndexList();
    FPersistentesOrigem.clear();
    FPersistentesGrupo.clear();
    FPersistentesDetalhe.clear();
    for (const QModelIndex &indice : std::as_const(FPersistentes)) {
        const TGrupo *grupo = GrupoDaLinha(indice.row());
        // The four lists run in parallel, one entry for each persistent index. A group key starts
        // with the separator and so is never empty, which lets an empty string mean that the row
        // is no group.
        FPersistentesGrupo.append(grupo ? grupo->Chave : QString());
        // A detail row is found again under its master.
        const int mestre = LinhaMestre(indice.row());
        const bool detalhe = mestre >= 0;
        FPersistentesDetalhe.append(detalhe ? FVisiveis.at(indice.row()).Detalhe : -1);
        // A persistent index of the source follows its row if the source itself is reordering.
        // Group rows store an invalid one, as their key is enough to find them.
        FPersistentesOrigem.append(QPersistentModelIndex(detalhe ? sourceModel()->index(mestre, indice.column())
                                                                 : mapToSource(indice)));
    }
}

void TAgrupamentoGrade::TerminarLayout()
{
    // From here on the lists hold the new order, and the remembered keys and source rows are
    // looked up in them.
    Reconstruir();
    QHash<QString, int> linhaDoGrupo;
    for (int p = 0; p < FVisiveis.size(); ++p)
        if (FVisiveis.at(p).Grupo >= 0)
            linhaDoGrupo.insert(FGrupos.at(FVisiveis.at(p).Grupo).Chave, p);
    QModelIndexList novos;
    for (qsizetype i = 0; i < FPersistentes.size(); ++i) {
        const int coluna = FPersistentes.at(i).column();
        const int detalhe = FPersistentesDetalhe.at(i);
        if (!FPersistentesGrupo.at(i).isEmpty()) {
            // A group no longer shown gives row -1, for which index() returns an invalid index.
            novos.append(index(linhaDoGrupo.value(FPersistentesGrupo.at(i), -1), coluna));
        } else if (detalhe != -1) {
            const QModelIndex mestre = mapFromSource(FPersistentesOrigem.at(i));
            // The title stands one row below its master and detail row d stands d + 2 below: with
            // the master at row 4, detail row 3 is at 4 + 5 = 9.
            const int deslocamento = detalhe == agrup_TituloDetalhe ? 1 : detalhe + 2;
            novos.append(mestre.isValid() && DetalheAberto(mestre.row())
                             ? index(mestre.row() + deslocamento, coluna)
                             : QModelIndex());
        } else {
            novos.append(mapFromSource(FPersistentesOrigem.at(i)));
        }
    }
    // The persistent indexes must point to their new rows before layoutChanged tells the views to
    // use them.
    changePersistentIndexList(FPersistentes, novos);
    FPersistentes.clear();
    FPersistentesOrigem.clear();
    FPersistentesGrupo.clear();
    FPersistentesDetalhe.clear();
    emit layoutChanged();
}

#include "moc_AgrupamentoGrade.cpp"
