#pragma once

#include "DetalheGrade.h"
#include "ResumoGrade.h"

#include <QAbstractProxyModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// The rows of a list as the program's grid shows them: sorted by the clerk's
// columns and, when the list is grouped, under group rows, one level per
// grouping column ("Responsável : MARIA (3)"), each level ordered by its
// column's values, ascending or descending. A collapsed group hides what
// lies under it. The proxy sits over any flat table model (a TConjuntoDados
// among them) and copies no data: it keeps only row numbers.
//
// The rows are flat (a table, not a tree): a group row is one more row, so
// the grid stays a table view. mapToSource gives nothing for a group row;
// mapFromSource gives nothing for a row hidden in a collapsed group.
//
// Without grouping, sorting nor an open detail the proxy is transparent: its rows are the
// model's rows and every change passes through as it came. Otherwise a
// change of the model's rows or of the grouping rebuilds the rows (a reset);
// expanding or collapsing one group inserts or removes only its rows.
//
// A detail level (DefinirDetalhe) puts under a data row whose detail is open
// a title row with the detail's titles and the detail's rows; both are rows
// of the proxy with no row of the model (mapToSource gives nothing). Open
// details are kept by the master row's key: sorting and reading the model's
// rows again keep them open under the same master (a reading of the model
// reads their rows again).

// A column the rows are sorted or grouped by.
struct TColunaChave
{
    int Coluna = -1;
    bool Descendente = false;
};

class TAgrupamentoGrade : public QAbstractProxyModel
{
    Q_OBJECT

public:
    // What a grid asks of a row beyond its cells.
    enum TPapel {
        PapelGrupo = Qt::UserRole + 0x4B47,   // bool: a group row
        PapelNivel,                           // int: a group's level from 0; a data row: the number of levels
        PapelTextoGrupo,                      // "Caption : value (n)" of a group row
        PapelExpandido,                       // bool: a group row whose rows are shown; a data row whose detail is open
        PapelTipoLinha,                       // int: the row's TTipoLinha
    };
    enum class TTipoLinha { Dados, Grupo, TituloDetalhe, Detalhe };

    explicit TAgrupamentoGrade(QObject *dono = nullptr);

    void setSourceModel(QAbstractItemModel *modelo) override;

    // Turns values into texts for group captions and summaries (the grid
    // gives its own, which writes numbers and dates as the program does);
    // by default the value's text.
    void DefinirFormatador(TFormatarValor formatar);
    // The text of a value by the column's display format.
    QString TextoValor(const QVariant &valor, int coluna, const QString &formato = QString()) const;
    // What a column shows in place of its values (a pick list shows the
    // entry's description for the code it holds); no value: the field's
    // own text for it (TCampo::TextoExibicao), else the value's text.
    // linhaOrigem is a model's row holding the value (a list given per row
    // reads that row's entries), -1 when none is known.
    using TTextoExibido = std::function<std::optional<QString>(int coluna, int linhaOrigem, const QVariant &valor)>;
    void DefinirTextoExibido(TTextoExibido texto) { FTextoExibido = std::move(texto); }
    // The caption of a group row from its column, its value's text and its
    // number of rows, where a list words it otherwise than "Caption : value
    // (n)"; an empty rule gives that form back.
    using TTextoGrupo = std::function<QString(int coluna, const QString &valor, int quantidade)>;
    void DefinirTextoGrupo(TTextoGrupo texto) { FTextoGrupo = std::move(texto); }
    // A value's text as its column shows it.
    QString TextoExibido(const QVariant &valor, int coluna, int linhaOrigem = -1) const;

    // ---- Rows on demand. A data set (TConjuntoDados) that reads its rows a
    // page at a time reads them all before the rows are sorted or grouped
    // (each row needs its place) and before a summary the server cannot
    // give; the footer's summaries otherwise come from the rows read and
    // from the server for the rest. Printing and export read them all first
    // (this).
    void LerTodasAsLinhas();

    // ---- Filter: only the model's rows the rule passes are shown, grouped,
    // summed (the footer too), printed and exported. An empty rule shows
    // every row. Setting a rule reads every row of a data set first.
    using TFiltroLinha = std::function<bool(int linhaOrigem)>;
    void DefinirFiltro(TFiltroLinha filtro);
    bool Filtrado() const { return static_cast<bool>(FFiltro); }

    // ---- Sorting (the order of the data rows, inside their groups)
    void DefinirOrdenacao(const QList<TColunaChave> &chaves);
    QList<TColunaChave> Ordenacao() const { return FOrdenacao; }

    // ---- Grouping. Columns outside the model are left out; a column stands
    // at most once. Groups start collapsed; after ExpandirTudo(true) every
    // group starts expanded, new groups too, until ExpandirTudo(false).
    void DefinirAgrupamento(const QList<TColunaChave> &colunas);
    QList<TColunaChave> Agrupamento() const { return FAgrupamento; }
    bool Agrupado() const { return !FAgrupamento.isEmpty(); }

    // ---- Group rows
    bool LinhaDeGrupo(int linha) const;
    // A group row's level (0 for the first grouping column); for a data row
    // the number of grouping levels.
    int NivelLinha(int linha) const;
    bool Expandido(int linha) const;
    // Expands or collapses the group of that row (nothing for a data row).
    void Expandir(int linha, bool expandir = true);
    // Every group, or every group of one level.
    void ExpandirTudo(bool expandir = true);
    void ExpandirNivel(int nivel, bool expandir = true);
    // The model's rows under a group row, in the order shown; of a data row,
    // that row alone.
    QList<int> LinhasOrigem(int linha) const;
    // The row of the model's row: its own row when shown, else the group row
    // that hides it; -1 when the model has no such row.
    int LinhaVisivel(int linhaOrigem) const;
    // Makes the model's row visible by expanding the groups around it.
    void MostrarLinhaOrigem(int linhaOrigem);

    // ---- Detail level. The proxy keeps it; nullptr removes it (and closes
    // every detail).
    void DefinirDetalhe(std::unique_ptr<TDetalheGrade> detalhe);
    TDetalheGrade *Detalhe() const { return FDetalhe.get(); }
    TTipoLinha TipoLinha(int linha) const;
    // A data row whose detail is open.
    bool DetalheAberto(int linha) const;
    // Opens the detail under a data row (reading its rows the first time)
    // or closes it; nothing for other rows. Opening the first detail reads
    // the model's rows not read yet, as sorting does. Throws what the
    // reading throws; the rows stay as they were then.
    void AbrirDetalhe(int linha, bool abrir = true);
    // Closes every detail.
    void FecharDetalhes();
    // Of a detail row or the detail's title row: the master's row of the
    // model, -1 for other rows; the row of the detail (-1 for the title).
    int LinhaMestre(int linha) const;
    int LinhaDoDetalhe(int linha) const;
    // A cell of a detail row (a column of the detail): its value and text.
    QVariant ValorDetalhe(int linha, int coluna) const;
    QString TextoDetalhe(int linha, int coluna) const;

    // ---- Every row, for printing and export: the rows shown, or with todas
    // also the rows of collapsed groups. A group row names its group (for
    // TextoGrupo and TextoResumoDoGrupo), a data row the model's row. The
    // rows of an open detail follow their master: Linha is the master's row,
    // Detalhe the detail's row (-2 for the detail's title row).
    struct TLinhaImpressa
    {
        int Grupo = -1;
        int Linha = -1;
        int Nivel = 0;
        int Detalhe = -1;
    };
    // The texts of a detail's printed row: its titles, or its cells.
    QStringList TextosDetalhe(const TLinhaImpressa &linha) const;
    QList<TLinhaImpressa> LinhasImpressas(bool todas) const;
    QString TextoGrupo(int grupo) const;
    QString TextoResumoDoGrupo(int grupo, int coluna) const;

    // ---- Summaries
    void DefinirResumos(const QList<TResumoColuna> &resumos);
    QList<TResumoColuna> Resumos() const { return FResumos; }
    // The footer's text under the column (its summaries, joined by blanks);
    // empty when it has none.
    QString TextoRodape(int coluna) const;
    // The summaries of a group row under that column.
    QString TextoResumoGrupo(int linha, int coluna) const;
    bool TemRodape() const;

    // ---- Proxy model
    QModelIndex mapToSource(const QModelIndex &indice) const override;
    QModelIndex mapFromSource(const QModelIndex &origem) const override;
    QModelIndex index(int linha, int coluna, const QModelIndex &pai = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &indice) const override;
    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    QModelIndex sibling(int linha, int coluna, const QModelIndex &indice) const override;

signals:
    // The grouping columns changed (not their groups' expansion).
    void AgrupamentoMudou();
    // The summaries' values may have changed.
    void ResumosMudaram();

private:
    struct TGrupo
    {
        int Pai = -1;
        int Nivel = 0;
        QVariant Valor;
        QString Chave;          // the values of the group and its parents: where it was expanded
        QList<int> Filhos;      // groups of the next level, in order
        QList<int> Linhas;      // the model's rows (groups of the last level), in order
        int PrimeiraLinha = -1; // a model's row of the group (its caption's text)
        int Quantidade = 0;     // data rows under the group
        bool Expandido = false;
    };
    // One row of the proxy: a group (Grupo >= 0) or a model's row, or under
    // that row its detail's title (Detalhe -2) or a detail row (Detalhe >= 0).
    struct TItem
    {
        int Grupo = -1;
        int Linha = -1;
        int Detalhe = -1;
    };

    bool Transparente() const
    {
        return FAgrupamento.isEmpty() && FOrdenacao.isEmpty() && FAbertos.isEmpty() && !FFiltro;
    }
    void AcrescentarLinha(int linha);
    void AcrescentarImpressa(int linha, int nivel, QList<TLinhaImpressa> &linhas) const;
    bool AbertoNaOrigem(int linhaOrigem) const;
    QString ChaveDaLinha(int linha) const;
    void RelerDetalhes();
    bool PrecisaDeTodasAsLinhas() const;
    void Reconstruir();
    QList<int> LinhasOrdenadas() const;
    void Agrupar(const QList<int> &linhas, int nivel, int pai, const QString &chavePai, QList<int> &destino);
    void MontarVisiveis();
    void AcrescentarVisiveis(int grupo);
    void AcrescentarImpressas(int grupo, bool todas, QList<TLinhaImpressa> &linhas) const;
    void MarcarExpansao(int grupo, bool expandir);
    void LinhasDoGrupo(int grupo, QList<int> &linhas) const;
    int VisiveisAbaixo(int grupo) const;
    const TGrupo *GrupoDaLinha(int linha) const;
    QString FormatoColuna(int coluna) const;
    QString TextoResumos(int coluna, const QList<int> &linhas, bool rodape) const;

    // Changes of the model
    void OrigemDadosMudaram(const QModelIndex &inicio, const QModelIndex &fim, const QList<int> &papeis);
    void OrigemVaiInserir(const QModelIndex &pai, int inicio, int fim);
    void OrigemInseriu();
    void OrigemVaiRemover(const QModelIndex &pai, int inicio, int fim);
    void OrigemRemoveu();
    void ComecarLayout();
    void TerminarLayout();

    QList<TColunaChave> FOrdenacao;
    QList<TColunaChave> FAgrupamento;
    QList<TResumoColuna> FResumos;
    TFormatarValor FFormatar;
    TTextoExibido FTextoExibido;
    TTextoGrupo FTextoGrupo;
    TFiltroLinha FFiltro;

    QList<TGrupo> FGrupos;
    QList<int> FRaizes;               // groups of level 0, in order
    QList<TItem> FVisiveis;           // the proxy's rows (not kept when transparent)
    QList<int> FPosicao;              // model row -> proxy row, -1 when hidden (not kept when transparent)
    // Expansion by group key: the state every group takes, and the groups
    // the clerk set otherwise.
    bool FPadraoExpandido = false;
    QSet<QString> FExcecoesExpansao;
    QList<int> FOrdem;                // the model's rows sorted (not kept when transparent)
    QList<int> FPosicaoGrupo;         // group -> proxy row, -1 when hidden
    QList<int> FGrupoDaLinha;         // model row -> its group of the last level
    std::unique_ptr<TDetalheGrade> FDetalhe;
    QSet<QString> FAbertos;           // master keys of the open details
    mutable QHash<qint64, QString> FCacheResumos;   // by group and column
    mutable QHash<int, QString> FCacheRodape;       // by column
    bool FMudancaDireta = false;
    bool FLendoOrigem = false;        // inside a reset, the data set reads its other rows: no notice of them      // the model's rows change and the proxy passes it on as it is
    // While rows move: the persistent indexes, and what each one shows.
    QModelIndexList FPersistentes;
    QList<QPersistentModelIndex> FPersistentesOrigem;
    QStringList FPersistentesGrupo;
    QList<int> FPersistentesDetalhe;  // of a detail row: its TItem::Detalhe, else -1
};
