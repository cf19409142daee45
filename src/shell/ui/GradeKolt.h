#pragma once

#include "AgrupamentoGrade.h"
#include "ImpressaoGrade.h"
#include "LayoutGrade.h"
#include "OrdemGrade.h"
#include "ResumoGrade.h"

#include <QColor>
#include <QIcon>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>

class TCabecalhoBandas;
class TLinhaFiltroGrade;
class TConjuntoDados;
class TPainelAgrupamento;
class TRodapeGrade;
class TSeletorColunas;

// A band: a caption over a group of columns (named by their fields).
struct TBandaGrade
{
    QString Titulo;
    QStringList Campos;
};


// The program's grid: a table view over a data set (TConjuntoDados) or any
// table model. It shows values as the program writes them (dates
// "dd/MM/yyyy", numbers "1.234,5"), hides the fields a data set marks
// invisible, orders its rows by a click on a column title and keeps its
// layout in the module's layout file. The standard popup menu, printing and
// export come from MenuGrade.h and ImprimirGrade.h.
//
// Ordering works in one of two ways:
// - by default the grid sorts its rows itself: a click sorts by that column
//   alone (again: descending), Shift+click adds the column to the sort or
//   turns it around. ColunasOrdenadas gives the sorted columns in sort order
//   (CamposOrdenadosDxGrid makes an ORDER BY of them);
// - after DefinirOrdemSQL the list is ordered by its query: a click computes
//   the new ORDER BY text (GridClick) and signals it, and the window reopens
//   its query with it; the title shows GridMark's arrow.
class TGradeKolt : public QTableView
{
    Q_OBJECT

public:
    explicit TGradeKolt(QWidget *pai = nullptr);

    // The grid shows the model through its own sorting layer; model()
    // gives that layer, ModeloOrigem() the model that was set.
    void setModel(QAbstractItemModel *modelo) override;
    QAbstractItemModel *ModeloOrigem() const;
    // The model's index of a cell of the grid.
    QModelIndex IndiceOrigem(const QModelIndex &indice) const;

    // The text a cell of the grid shows (an index of model()), after the
    // column's text rule.
    QString TextoExibido(const QModelIndex &indice) const;
    // The same for a cell of ModeloOrigem, shown or not.
    QString TextoExibidoOrigem(int linhaOrigem, int coluna) const;

    // Columns are addressed by name: the field's name for a data set, the
    // title for other models. -1 when no column has that name.
    QString NomeColuna(int coluna) const;
    int IndiceColuna(const QString &nome) const;

    // A column the clerk may show or hide when printing and in the column
    // chooser: all, except the fields a data set marks invisible, the
    // columns the window marks so, and the program's own columns that the
    // window hides (a field without a title of its own in a data set that
    // titles its fields, such as a status code behind its description):
    // the clerk never meets their bare names.
    bool Personalizavel(int coluna) const;
    void DefinirPersonalizavel(int coluna, bool personalizavel);
    // The clerk shows or hides a column (the column chooser, the titles'
    // menu): a column the clerk hid stays his to show again.
    void EscolherColuna(int coluna, bool mostrar);

    // ---- How a column is drawn
    // A true/false column as a tick box (read-only), as a tick box the
    // clerk turns over (MarcacaoEditavel: a click on the cell or Space,
    // see EditoresGrade.h), as a read-only tick box drawn disabled
    // (MarcacaoDesabilitada), or a column in bold; Normal undoes any. Kept
    // by name, so it holds when the data set is reopened with its fields.
    enum class TEstiloColuna { Normal, Marcacao, Negrito, MarcacaoEditavel, MarcacaoDesabilitada };
    void DefinirEstiloColuna(const QString &nome, TEstiloColuna estilo);
    TEstiloColuna EstiloColuna(int coluna) const { return FEstilosPorColuna.value(coluna, TEstiloColuna::Normal); }

    // ---- Row colours
    // A rule giving the background of a data row from its row in
    // ModeloOrigem (closed businesses painted grey, say); an invalid colour
    // keeps the normal background. Group rows keep their own. An empty rule
    // removes it.
    using TCorLinha = std::function<QColor(int linhaOrigem)>;
    void DefinirCorLinha(TCorLinha regra);
    // The rule's colour for a cell of the grid (an index of model()); an
    // invalid colour when there is no rule or the row is a group row.
    QColor CorLinha(const QModelIndex &indice) const;

    // ---- Cell rules
    // A rule of one column giving its cell's background, text colour or
    // font from the cell's row in ModeloOrigem (a debt's status cell by its
    // status). Kept by the column's name, so it holds when the data set is
    // reopened; it wins over the row colour in its column. An empty rule
    // removes it. Group and detail rows keep their own look; printing
    // prints what the rules give.
    using TRegraCelula = std::function<TEstiloCelula(int linhaOrigem)>;
    void DefinirRegraCelula(const QString &coluna, TRegraCelula regra);
    // How a cell of the model's row is drawn: the row colour, then the
    // column's rule (a column of ModeloOrigem).
    TEstiloCelula EstiloCelulaOrigem(int linhaOrigem, int coluna) const;
    // The same for a cell of the grid (an index of model()); empty on group
    // and detail rows.
    TEstiloCelula EstiloCelula(const QModelIndex &indice) const;
    // Whether a row colour or a cell rule is set.
    bool TemEstilos() const { return FCorLinha || !FRegras.isEmpty(); }

    // ---- Cell texts
    // A rule of one column giving the text its cells show, from the cell's
    // row in ModeloOrigem and the model's own text (a code shown by its
    // name, a suffix added). Kept by the column's name like the cell rules;
    // the model's value, sorting and grouping stay the model's. An empty
    // rule removes it.
    using TTextoCelula = std::function<QString(int linhaOrigem, const QString &texto)>;
    // TextoExibido gives it, so the grid and its printout agree.
    void DefinirTextoCelula(const QString &coluna, TTextoCelula regra);

    // ---- Cell pictures: a rule of one column giving the picture its cells
    // show before their text, from the cell's row in ModeloOrigem (a
    // state's picture). Kept by the column's name like the cell rules; an
    // empty rule removes it. Group and detail rows show none.
    using TImagemCelula = std::function<QIcon(int linhaOrigem)>;
    void DefinirImagemCelula(const QString &coluna, TImagemCelula regra);
    // The picture of a cell of the grid (an index of model()); null without.
    QIcon ImagemCelula(const QModelIndex &indice) const;

    // ---- Preview lines: a line of text under each data row, across the
    // columns, from a field or a rule of the model's row. Shown only after
    // MostrarPrevia(true); printed while shown.
    using TTextoPrevia = std::function<QString(int linhaOrigem)>;
    void DefinirPrevia(const QString &campo);
    void DefinirPrevia(TTextoPrevia regra);
    void MostrarPrevia(bool mostrar);
    bool PreviaVisivel() const { return FMostrarPrevia && FPrevia; }
    // The preview text of the model's row (empty without a preview).
    QString TextoPrevia(int linhaOrigem) const;

    // ---- Detail level: beneath a data row, the rows of a second data set
    // bound to that row's key, opened and closed by the +/- box at the
    // row's left (or + and - on the row). The detail's SQL names the key by
    // placeholders of the link fields' names (camposLigacao, separated by
    // ";", fields of this grid's data set); its rows are read when a master
    // is first opened, and again when the master's data set is reopened.
    // colunas: the detail's fields shown, in order (empty: its visible
    // ones), titled by their labels. A null detalhe removes the level. The
    // window keeps the data set, and uses it for nothing else: each reading
    // closes and opens it. Opening the first detail reads the master's rows
    // not read yet, as sorting does.
    void DefinirDetalhe(TConjuntoDados *detalhe, const QString &camposLigacao, const QStringList &colunas = {});
    bool TemDetalhe() const { return FAgrupador->Detalhe() != nullptr; }
    // Rows of the grid (of model()). Opening reads the rows; its errors
    // reach the caller and the grid stays as it was.
    void AbrirDetalhe(int linha, bool abrir = true);
    bool DetalheAberto(int linha) const { return FAgrupador->DetalheAberto(linha); }
    // A detail row (selectable like any row): its master's row of the model
    // (-1 for other rows) and its row of the detail (-1 on the title row).
    int LinhaMestre(int linha) const { return FAgrupador->LinhaMestre(linha); }
    int LinhaDoDetalhe(int linha) const { return FAgrupador->LinhaDoDetalhe(linha); }
    // A field's value on a detail row of the grid; null elsewhere.
    QVariant ValorDetalhe(int linha, const QString &campo) const;
    // The width in pixels of each of the detail's columns on the screen.
    QList<int> LargurasDetalhe() const;
    // A rule of one of the detail's columns (by its field's name) giving how
    // its cells are drawn from the detail row (a row of the grid): Estilo
    // as the cell rules give it, background and text swapped on a selected
    // row; Marcacao draws the value as a tick box, greyed when Esmaecida. A
    // click on a tick box that is not greyed signals MarcacaoDetalhe: the
    // window owns the detail's rows and turns the value over. An empty rule
    // removes it.
    struct TCelulaDetalhe
    {
        TEstiloCelula Estilo;
        bool Marcacao = false;
        bool Esmaecida = false;
    };
    using TRegraDetalhe = std::function<TCelulaDetalhe(int linha)>;
    void DefinirRegraDetalhe(const QString &campo, TRegraDetalhe regra);
    // How the cell of a detail row (a row of the grid) in the detail's
    // column is drawn; empty off detail rows or without a rule.
    TCelulaDetalhe CelulaDetalhe(int linha, int coluna) const;
    // The detail's column under a point of the viewport on a detail row;
    // -1 when none.
    int ColunaDetalheEm(int x) const;
    // The column whose data cells make room at their left for the +/- box
    // (the first shown); -1 without a detail level.
    int ColunaDoExpansor() const;
    // The height of a row's first line (its cells; below it, the preview).
    int AlturaLinhaDados() const { return FAlturaLinha; }

    // ---- Sorting by the grid
    QList<TColunaOrdenada> ColunasOrdenadas() const { return FOrdenacao; }
    void DefinirColunasOrdenadas(const QList<TColunaOrdenada> &colunas);

    // ---- Ordering by the query
    // Switches to ordering by the query: the current ORDER BY text, the
    // exception map of the columns that sort by other expressions.
    void DefinirOrdemSQL(const QString &ordem, const QString &excecoes = QString());
    // The expression a field sorts by, when it is not its own name ("a.NOME").
    void DefinirOrigemCampo(const QString &campo, const QString &origem);
    bool OrdemPorSQL() const { return FOrdemPorSQL; }
    QString OrdemSQL() const { return FOrdemSQL; }

    // ---- Grouping, by field names in level order (Descendente: the
    // groups in descending order of their values)
    void DefinirAgrupamento(const QList<TColunaOrdenada> &colunas);
    QList<TColunaOrdenada> ColunasAgrupadas() const { return FAgrupamento; }
    bool Agrupada() const { return !FAgrupamento.isEmpty(); }
    // Adds the column at that level (-1: last), or moves it there.
    void AgruparPorColuna(const QString &nome, int posicao = -1);
    void DesagruparColuna(const QString &nome);
    // A grouped column orders its groups: this turns them around (a click on
    // its title or its panel item). False when the column is not grouped.
    bool InverterGrupo(const QString &nome);
    void ExpandirTudo();
    void RetrairTudo();
    void ExpandirNivel(int nivel, bool expandir = true);
    // Rows of the grid (of model()): a group row, its level, expanding it.
    bool LinhaDeGrupo(int linha) const;
    void ExpandirGrupo(int linha, bool expandir = true);
    TAgrupamentoGrade *ModeloAgrupado() const { return FAgrupador; }
    // The group panel shows whenever the grid is grouped, unless the window
    // hides it (the registration window's CanUngroup).
    void DefinirPainelAgrupamento(bool permitir);
    TPainelAgrupamento *PainelAgrupamento() const { return FPainel; }
    // Repaints the strip (the bands above, the footer below) whenever the
    // columns it lines up with are resized, moved or scrolled.
    void SeguirColunas(QWidget *faixa) const;

    // ---- Summaries: the footer shows while a summary is meant for it.
    void DefinirResumos(const QList<TResumoGrade> &resumos);
    QList<TResumoGrade> Resumos() const { return FResumos; }
    QString TextoRodape(const QString &campo) const;
    TRodapeGrade *Rodape() const { return FRodape; }

    // ---- Bands: a second title row above the column titles. A band shows
    // while one of its columns shows.
    void DefinirBandas(const QList<TBandaGrade> &bandas);
    QList<TBandaGrade> Bandas() const { return FBandas; }
    // The band of a column (its index in Bandas); -1 when none.
    int BandaDaColuna(int coluna) const;
    TCabecalhoBandas *CabecalhoDeBandas() const { return FCabecalhoBandas; }

    // ---- Filter row (LinhaFiltroGrade.h): a box per column under the
    // titles; only the data rows whose cells contain the boxes' texts show,
    // group, sum, print and export. TextoFiltro gives the condition as the
    // clerk reads it (empty: none).
    void DefinirLinhaFiltro(bool ativa);
    TLinhaFiltroGrade *LinhaFiltro() const { return FLinhaFiltro; }
    QString TextoFiltro() const;
    // Filters the rows by the filter row again.
    void AplicarLinhaFiltro();
    // How the condition shows the text of a column's box (a list that writes
    // its numbers its own way); the text as typed without a rule.
    using TValorFiltro = std::function<QString(int coluna, const QString &texto)>;
    void DefinirValorFiltro(TValorFiltro regra) { FValorFiltro = std::move(regra); }
    QString ValorFiltro(int coluna, const QString &texto) const
    {
        return FValorFiltro ? FValorFiltro(coluna, texto) : texto;
    }

    // ---- Column chooser (SeletorColunas.h): the columns the clerk may
    // show or hide (the customisable ones, less those hidden by the
    // grouping), and the small popup that ticks them by band, opened at a
    // point of the screen.
    QList<int> ColunasEscolhiveis() const;
    TSeletorColunas *MostrarSeletorColunas(const QPoint &posicaoGlobal);

    // ---- Data rows, whatever the grouping
    // The model's row of the current row; -1 on a group row or none.
    int LinhaAtualOrigem() const;
    // The model's rows of the selected data rows, in the grid's order.
    QList<int> LinhasSelecionadasOrigem() const;
    // Makes the model's row current, expanding the groups that hide it.
    void IrParaLinhaOrigem(int linha);
    // The grid's row of an index of the model (expanding what hides it).
    QModelIndex IndiceNaGrade(const QModelIndex &origem);

    // ---- Layout
    TLayoutGrade Layout() const;
    void AplicarLayout(const TLayoutGrade &layout);
    // Keeps the layout in the section of the INI file (created with its
    // folder when missing). Throws EKoltErro when the file cannot be written.
    void SalvarLayout(const QString &arquivo, const QString &secao) const;
    // Restores the layout kept there; false when there is none.
    bool CarregarLayout(const QString &arquivo, const QString &secao);

signals:
    // Ordering by the query: the new ORDER BY text after a title click.
    void OrdemMudou(const QString &ordem);
    // The grouping columns changed (by the window, the panel or a layout).
    void AgrupamentoMudou();
    // A tick box of a detail row was clicked (linha: the grid's row; campo:
    // the detail's field).
    void MarcacaoDetalhe(int linha, const QString &campo);

protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool ColunaDoPrograma(int coluna) const;
    void AplicarAgrupamento();
    void AplicarResumos();
    void GuardarPosicao();
    void RestaurarPosicao();
    QRect RetanguloIndicador(int linha) const;
    void DesenharGrupo(QPainter &pintor, int linha) const;
    void AjustarRolagem();
    void TituloClicado(int coluna);
    void OrdenarPelaGrade(int coluna, bool acrescentar);
    void AplicarOrdenacao();
    void MostrarMarcaOrdemSQL();
    void AplicarCampos();
    void AplicarEstilos();
    void AjustarAlturas();
    void DesenharDetalhe(QPainter &pintor, int linha) const;
    void DesenharMarcacaoDetalhe(QPainter &pintor, const QRect &celula, bool marcada, bool esmaecida) const;
    void DesenharPrevia(QPainter &pintor, int linha) const;
    void DesenharExpansor(QPainter &pintor, int linha) const;
    QRect RetanguloExpansor(int linha) const;
    int RecuoDetalhe() const;
    void AlternarDetalhe(int linha);
    void AplicarColunas(const QList<TColunaLayout> &colunas);
    void GuardarColunas();

    TAgrupamentoGrade *FAgrupador = nullptr;
    TPainelAgrupamento *FPainel = nullptr;
    TRodapeGrade *FRodape = nullptr;
    TCabecalhoBandas *FCabecalhoBandas = nullptr;
    TLinhaFiltroGrade *FLinhaFiltro = nullptr;
    TValorFiltro FValorFiltro;
    QList<TBandaGrade> FBandas;
    bool FPainelPermitido = true;
    bool FAjustandoGeometria = false;
    int FColunaArrastada = -1;          // the title pressed, while it may be dragged to the panel
    QPoint FPontoArrasto;
    QList<TColunaOrdenada> FAgrupamento;
    QSet<int> FOcultasPorGrupo;         // columns hidden because they are grouped
    QList<TResumoGrade> FResumos;
    // The current and selected rows of the model while the grid's rows are
    // made again.
    QPersistentModelIndex FAtualGuardado;
    QList<QPersistentModelIndex> FSelecaoGuardada;
    QPointer<QAbstractItemModel> FModelo;
    QSet<int> FNaoPersonalizaveis;
    QSet<QString> FOcultasPeloUsuario;  // by upper-case name: hidden by the clerk's own choice
    int FCamposAplicados = -1;          // fields of the data set when they were last applied
    QList<TColunaOrdenada> FOrdenacao;
    bool FOrdemPorSQL = false;
    QString FOrdemSQL;
    QString FExcecoes;
    QHash<QString, QString> FOrigens;   // by upper-case field name
    QHash<QString, TEstiloColuna> FEstilos;          // by upper-case column name
    QHash<int, TEstiloColuna> FEstilosPorColuna;     // the same, by column of the model
    TCorLinha FCorLinha;
    QHash<QString, TRegraCelula> FRegras;           // by upper-case column name
    QHash<QString, TImagemCelula> FImagens;         // by upper-case column name
    QHash<QString, TTextoCelula> FTextos;           // by upper-case column name
    TTextoPrevia FPrevia;
    bool FMostrarPrevia = false;
    int FAlturaLinha = 0;                           // of a row without preview
    mutable QList<int> FLargurasDetalhe;            // measured once per change of the rows
    QHash<QString, TRegraDetalhe> FRegrasDetalhe;   // by upper-case field name
    // The clerk's columns kept over a reset of the data set that may take
    // its fields away (a query that takes its fields from its result,
    // closed or not yet open; fields made again): given back when the
    // fields come.
    QList<TColunaLayout> FColunasGuardadas;
};

// Widens the last visible column so that the columns fill the grid's width;
// nothing when it would be narrower than 6 pixels.
void ResizeGrid(QTableView &Sender);
