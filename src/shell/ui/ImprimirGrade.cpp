/*
 * Turns what a table or tree view displays into plain rows of text and hands them to an export
 * file or to a print preview. Either way the model is read to its end before its rows are walked.
 * The walk is recursive over the view's own model for ordinary views, and follows the grouped
 * model's print list for a TGradeKolt with groups, footer, details, previews or styles. Printing
 * goes from column items and presets through the configuration window to a TImpressaoGrade, which
 * the caller's completar finishes before the preview draws it. Column numbers passed between the
 * functions are model columns, while positions inside a collected row follow the order of the
 * chosen columns.
 */
#include "ImprimirGrade.h"

#include "AberturaArquivo.h"
#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "DetalheGrade.h"
#include "Dialogos.h"
#include "EditoresGrade.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "TopoPaginaPrevia.h"
#include "frmPrintGridConfig.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPageLayout>
#include <QPageSize>
#include <QAction>
#include <QActionGroup>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace {

// Blocks in exec until the preview closes, which is what lets the paint handler hold impressao by
// reference. The preview asks for painting again whenever its pages must be rebuilt, for instance
// after a change of orientation, so drawing has to be repeatable and must leave impressao as it
// is.
void gradeimp_PreVisualizar(QWidget *pai, const TImpressaoGrade &impressao)
{
    QPrinter impressora(QPrinter::HighResolution);
    // With full page and zero margins the coordinates start at the paper's edge, so white space
    // around the grid has to come from the printout itself.
    impressora.setFullPage(true);
    impressora.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         impressao.Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPrintPreviewDialog previa(&impressora, pai);
    PrepararPreviaImpressao(previa);
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa, [&impressao](QPrinter *destino) {
        ExecutarAcao(nullptr, [&] {
            DesenharImpressaoGrade(impressao, *destino);
        }, QStringLiteral("Imprimir"));
    });
    previa.exec();
}

// The filters and the extensions are used as parallel lists: position n in one must describe the
// same file type as position n in the other.
QString gradeimp_PerguntarArquivo(QWidget *pai, TTipoGrade tipo, const QString &extensao)
{
    const QStringList filtros = FiltrosDialogoExportacao(tipo);
    const QStringList extensoes = ExtensoesExportacao(tipo);
    QFileDialog dialogo(pai);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilters(filtros);
    dialogo.selectNameFilter(filtros.value(IndiceFiltroExportacao(tipo, extensao)));
    dialogo.setDefaultSuffix(extensao.toLower());
    dialogo.setDirectory(Info.Caminho);
    dialogo.selectFile(QStringLiteral("Consulta"));
    // A name typed without extension takes the type chosen in the filter.
    QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo, [&](const QString &filtro) {
        // A filter that is not in the list gives index -1, for which value() falls back to the
        // proposed extension, so the suffix does not become empty.
        dialogo.setDefaultSuffix(extensoes.value(int(filtros.indexOf(filtro)), extensao.toLower()));
    });
    if (dialogo.exec() != QDialog::Accepted)
        return QString();
    return dialogo.selectedFiles().value(0);
}

void gradeimp_Visualizar(QWidget *pai, const TImpressaoGrade &impressao)
{
    if (TFabrica<IVisualizacaoImpressao>::Registrada())
        TFabrica<IVisualizacaoImpressao>::Criar()->Executar(pai, impressao);
    else
        gradeimp_PreVisualizar(pai, impressao);
}

QString gradeimp_EscolherArquivo(QWidget *pai, TTipoGrade tipo, const QString &extensao)
{
    if (TFabrica<IEscolhaArquivoExportacao>::Registrada())
        return TFabrica<IEscolhaArquivoExportacao>::Criar()->Executar(pai, tipo, extensao);
    return gradeimp_PerguntarArquivo(pai, tipo, extensao);
}

// A width that shows the column's title and texts.
int gradeimp_LarguraPadrao(const QAbstractItemView &grade, int coluna)
{
    const QHeaderView *cabecalho = CabecalhoGrade(grade);
    const int titulo = cabecalho ? cabecalho->sectionSizeHint(coluna) : 0;
    // The 40 is a floor: a title needing 25 and texts needing 18 still give 40, while a title
    // needing 90 gives 90. It also covers a missing header (0) and a view without a model, whose
    // size hint is -1.
    return std::max({40, titulo, grade.sizeHintForColumn(coluna)});
}

// A hidden section has size 0 in its header, so a column the clerk ticks although the screen hides
// it gets the default width instead of vanishing from the paper.
int gradeimp_LarguraNaTela(const QAbstractItemView &grade, int coluna)
{
    const QHeaderView *cabecalho = CabecalhoGrade(grade);
    const int largura = cabecalho ? cabecalho->sectionSize(coluna) : 0;
    return largura > 0 ? largura : gradeimp_LarguraPadrao(grade, coluna);
}

// The program's grid says which columns the clerk may choose; in another
// view only the program hides columns, so its hidden ones are its own.
bool gradeimp_Personalizavel(const QAbstractItemView &grade, int coluna)
{
    if (const auto *kolt = qobject_cast<const TGradeKolt *>(&grade))
        return kolt->Personalizavel(coluna);
    const QHeaderView *cabecalho = CabecalhoGrade(grade);
    return cabecalho && !cabecalho->isSectionHidden(coluna);
}

// Walks depth first: a row is added, then its children one level deeper, so a parent directly
// precedes its subtree. Texts, values and the optional levels grow together, one entry per row.
// Results are appended, so the caller must pass lists that start empty.
void gradeimp_Linhas(const QAbstractItemView &grade, const QModelIndex &pai, int nivel, const QList<int> &colunas,
                     bool expandir, TDadosGrade &dados, QList<int> *niveis)
{
    const QAbstractItemModel *modelo = grade.model();
    const auto *tabela = qobject_cast<const QTableView *>(&grade);
    const auto *arvore = qobject_cast<const QTreeView *>(&grade);
    for (int l = 0; l < modelo->rowCount(pai); ++l) {
        // Skipping a hidden row of a tree also skips its children, as the descent happens further
        // down in the same pass.
        if ((tabela && tabela->isRowHidden(l)) || (arvore && arvore->isRowHidden(l, pai)))
            continue;
        QStringList textos;
        // Stays empty for views other than TGradeKolt, yet is still appended below, so that row n
        // of the values belongs to row n of the texts.
        QVariantList valores;
        for (const int c : colunas) {
            textos.append(TextoExibidoGrade(grade, modelo->index(l, c, pai)));
            // The program's grid shows its values by TextoCelula: a
            // spreadsheet may keep them typed.
            if (qobject_cast<const TGradeKolt *>(&grade))
                valores.append(modelo->index(l, c, pai).data(Qt::DisplayRole));
        }
        dados.Linhas.append(textos);
        dados.Valores.append(valores);
        if (niveis)
            niveis->append(nivel);
        // Children hang from column 0 in the tree models Qt views show, so the descent uses that
        // column even when it is not among the chosen ones.
        const QModelIndex indice = modelo->index(l, 0, pai);
        if (arvore && modelo->hasChildren(indice) && (expandir || arvore->isExpanded(indice)))
            gradeimp_Linhas(grade, indice, nivel + 1, colunas, expandir, dados, niveis);
    }
}

// The rows of the program's grid when it is grouped, has a footer, a detail
// level, previews or cell colours: group rows (the caption in the first
// column, the group's summaries under theirs), the data rows under them, and
// the footer's totals at the end. A printout (impressao) also gets the
// cells' colours, the preview lines and the open details beneath their
// masters; an export has the master's rows alone.
void gradeimp_LinhasKolt(const TGradeKolt &grade, const QList<int> &colunas, bool expandir, TDadosGrade &dados,
                         QList<int> *niveis, TImpressaoGrade *impressao)
{
    const TAgrupamentoGrade *modelo = grade.ModeloAgrupado();
    const QAbstractItemModel *origem = grade.ModeloOrigem();
    // Rows without typed values, such as group, detail and preview rows, use the default and get
    // an empty value list, which keeps the lists in step while the rows are walked.
    const auto acrescentar = [&](const QStringList &textos, int nivel, const QVariantList &valores = {}) {
        dados.Linhas.append(textos);
        dados.Valores.append(valores);
        if (niveis)
            niveis->append(nivel);
    };
    for (const TAgrupamentoGrade::TLinhaImpressa &linha : modelo->LinhasImpressas(expandir)) {
        // The number this row will have, taken before it is appended. The sets in impressao refer
        // to rows by this number, so nothing may be appended between here and the row itself.
        const int numero = int(dados.Linhas.size());
        QStringList textos;
        // A Detalhe of -1 marks a row that does not belong to a detail, -2 the detail's title row,
        // and other values a detail's data row. Detail rows carry the detail's own texts, not the
        // chosen master columns, and are left out when there is no printout to mark them in.
        if (linha.Detalhe != -1) {
            if (!impressao)
                continue;
            (linha.Detalhe == -2 ? impressao->LinhasTituloDetalhe : impressao->LinhasDetalhe).insert(numero);
            acrescentar(modelo->TextosDetalhe(linha), linha.Nivel);
            continue;
        }
        QVariantList valores;
        // The caption takes the first chosen column, so a summary belonging to that column does
        // not appear in the group row. With columns 4 and 2 chosen, the row holds the caption and
        // then the summary of column 2.
        if (linha.Grupo >= 0) {
            for (qsizetype i = 0; i < colunas.size(); ++i)
                textos.append(i == 0 ? modelo->TextoGrupo(linha.Grupo)
                                     : modelo->TextoResumoDoGrupo(linha.Grupo, colunas.at(i)));
            if (impressao)
                impressao->LinhasGrupo.insert(numero);
            acrescentar(textos, linha.Nivel);
            continue;
        }
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const int c = colunas.at(i);
            // Values come from the source model, by source row and model column, because grouping
            // gives rows other positions on the screen.
            valores.append(origem->index(linha.Linha, c).data(Qt::DisplayRole));
            // A pick-list column prints and exports the description it shows.
            if (const TEditoresGrade *editores = EditoresDaGrade(grade))
                if (const std::optional<QString> descricao = editores->TextoDaLista(c, linha.Linha, valores.last()))
                    valores.last() = *descricao;
            textos.append(TextoCelula(valores.last(), FormatoExibicaoColuna(*origem, c)));
            // Without a printout a default style stands in, and the insert below uses impressao
            // unchecked. It therefore depends on a default TEstiloCelula counting as empty. The
            // style's key holds the position among the printed columns, not the model column: with
            // columns 4 and 2 chosen, a style of column 2 is stored under 1.
            const TEstiloCelula estilo = impressao && grade.TemEstilos() ? grade.EstiloCelulaOrigem(linha.Linha, c)
                                                                        : TEstiloCelula();
            if (!estilo.Vazio())
                impressao->Estilos.insert({numero, int(i)}, estilo);
        }
        acrescentar(textos, linha.Nivel, valores);
        // The data row is already in the list here, so the preview line's number is read afresh:
        // data row 5 gets its preview as row 6. Its single text is not tied to the columns.
        if (impressao && grade.PreviaVisivel()) {
            const QString previa = grade.TextoPrevia(linha.Linha);
            if (!previa.isEmpty()) {
                impressao->LinhasPrevia.insert(int(dados.Linhas.size()));
                acrescentar({previa}, linha.Nivel);
            }
        }
    }
    if (!modelo->TemRodape())
        return;
    QStringList textos;
    // The totals follow the chosen columns, so each stands under its own column whatever order the
    // clerk printed them in.
    for (const int c : colunas)
        textos.append(modelo->TextoRodape(c));
    if (impressao)
        impressao->LinhasTotal.insert(int(dados.Linhas.size()));
    dados.Linhas.append(textos);
    if (niveis)
        niveis->append(0);
}

// Printing and export show every row: a model that reads its rows as a
// view scrolls reads the rest first (a data set says when that fails).
void gradeimp_LerTodas(const QAbstractItemView &grade)
{
    // Tries the most specific reader first. A data set that is not active falls through to the
    // general loop at the end, like other models.
    QAbstractItemModel *modelo = grade.model();
    if (!modelo)
        return;
    const auto *kolt = qobject_cast<const TGradeKolt *>(&grade);
    if (kolt && kolt->ModeloAgrupado()) {
        kolt->ModeloAgrupado()->LerTodasAsLinhas();
        return;
    }
    if (auto *dados = qobject_cast<TConjuntoDados *>(modelo); dados && dados->Ativo()) {
        dados->LerTodas();
        return;
    }
    // Fetches top-level rows until the model says there are no more, so it relies on each
    // fetchMore bringing the model nearer to that answer.
    while (modelo->canFetchMore(QModelIndex()))
        modelo->fetchMore(QModelIndex());
}

// The program's grid needs its own walk when it shows groups, a footer, a
// detail level, previews or cell colours.
const TGradeKolt *gradeimp_KoltAgrupada(const QAbstractItemView &grade)
{
    // A null result sends the caller to the plain walk. The source model is tested first, as the
    // conditions after it use the grouped model without checking it.
    const auto *kolt = qobject_cast<const TGradeKolt *>(&grade);
    if (kolt && kolt->ModeloOrigem()
        && (kolt->Agrupada() || kolt->ModeloAgrupado()->TemRodape() || kolt->TemDetalhe() || kolt->PreviaVisivel()
            || kolt->TemEstilos()))
        return kolt;
    return nullptr;
}

// The detail's columns as the grid shows them.
QList<TColunaImpressao> gradeimp_ColunasDetalhe(const TGradeKolt &grade)
{
    QList<TColunaImpressao> colunas;
    const TDetalheGrade *detalhe = grade.ModeloAgrupado()->Detalhe();
    if (!detalhe)
        return colunas;
    const QList<int> larguras = grade.LargurasDetalhe();
    // A column without a stored width gets 100. Only the horizontal part of the alignment is kept.
    for (int c = 0; c < detalhe->Colunas(); ++c)
        colunas.append({detalhe->Titulos().at(c), larguras.value(c, 100),
                        detalhe->Alinhamento(c) & Qt::AlignHorizontal_Mask});
    return colunas;
}

QList<int> gradeimp_ColunasUsadas(const QAbstractItemView &grade, const QList<int> &colunas)
{
    // Columns given by the caller are kept in their order, hidden or not. Otherwise the header
    // turns screen positions into model columns: if the clerk dragged model column 3 to the front,
    // position 0 yields 3 and it comes out first. Without a header the model's own order is used.
    QList<int> usadas = colunas;
    const QAbstractItemModel *modelo = grade.model();
    if (usadas.isEmpty() && modelo) {
        const QHeaderView *cabecalho = CabecalhoGrade(grade);
        for (int v = 0; v < modelo->columnCount(); ++v) {
            const int coluna = cabecalho ? cabecalho->logicalIndex(v) : v;
            if (!cabecalho || !cabecalho->isSectionHidden(coluna))
                usadas.append(coluna);
        }
    }
    return usadas;
}

// Asks for the file before collecting anything, so cancelling costs no reading of rows. The type
// decides which filters are offered, how the file is written and the wording of the warning. A
// file that was written but could not be opened still has its name returned.
QString gradeimp_Exportar(QAbstractItemView &grade, bool abrir, const QString &extensao, TTipoGrade tipo)
{
    const QString arquivo = gradeimp_EscolherArquivo(grade.window(), tipo, extensao);
    if (arquivo.isEmpty())
        return QString();
    ExportarDadosGrade(ColetarDadosGrade(grade), arquivo, tipo);
    if (abrir && !AbrirArquivoNoDesktop(arquivo)) {
        if (tipo == TTipoGrade::Antiga)
            Dialogos().Mensagem(QStringLiteral("Atenção"),
                                QStringLiteral("Não foi possível abrir o programa relacionado ao arquivo !"),
                                IDialogos::TIcone::Aviso);
        else
            Dialogos().Mensagem(QStringLiteral("Exportar"),
                                QStringLiteral("Não foi possível abrir o programa relacionado ao arquivo!"),
                                IDialogos::TIcone::Aviso);
    }
    return arquivo;
}

// Fills the configuration window with presets, then builds the printout from what the window gives
// back, so the clerk's choices win over the arguments. Rows are read only after the clerk accepts.
// completar must hold a function, as calling an empty std::function throws.
void gradeimp_Imprimir(QAbstractItemView &grade, bool esticar, int orientacao,
                       const std::function<void(TImpressaoGrade &)> &completar)
{
    TOpcoesImpressaoGrade opcoes;
    opcoes.Colunas = ColunasParaImpressao(grade);
    opcoes.Fonte = grade.font();
    // Only 1 means landscape; other numbers preset portrait.
    opcoes.Paisagem = orientacao == 1;
    if (esticar)
        opcoes.Largura = TLarguraColunas::AjustarParaCaber;

    TfrmPrintGridConfig janela(grade.window());
    janela.FormParent = IdentidadeGrade(grade);
    janela.DefinirOpcoes(opcoes);
    if (janela.exec() != QDialog::Accepted)
        return;

    TImpressaoGrade impressao = MontarImpressaoGrade(grade, janela.Opcoes());
    // Runs after the rows and columns are in place and before the preview, so completar may look
    // at the finished table as well as add the frame.
    completar(impressao);
    gradeimp_Visualizar(grade.window(), impressao);
}

void gradeimp_Imprimir(QAbstractItemView &grade, const QString &titulo, const QString &filtro, bool esticar,
                       int margemSuperior, int orientacao)
{
    // The lambda is called before gradeimp_Imprimir returns, which is why it can capture the
    // title, filter and margin by reference.
    gradeimp_Imprimir(grade, esticar, orientacao, [&](TImpressaoGrade &impressao) {
        CabecalhoImpressaoGrade(impressao, titulo, filtro, ServerNow());
        // Set after the header, so the caller's margin stands whatever the header step leaves
        // there.
        impressao.MargemSuperior = margemSuperior;
    });
}

} // namespace

void VisualizarImpressaoGrade(QWidget *pai, const TImpressaoGrade &impressao)
{
    gradeimp_Visualizar(pai, impressao);
}

// Must be called before the dialog is executed: the zoom is left to a timer that fires once the
// dialog's event loop runs.
void PrepararPreviaImpressao(QPrintPreviewDialog &previa)
{
    previa.setWindowTitle(QStringLiteral("Visualização de Impressão"));
    previa.setWindowState(previa.windowState() | Qt::WindowMaximized);
    auto *pagina = previa.findChild<QPrintPreviewWidget *>();
    // Without the preview widget there is nothing to zoom; title and maximised state are already
    // set.
    if (pagina == nullptr)
        return;
    // The dialog opens with the whole page in view, a strip too small to
    // read; a grid is read across the width of its page. Set once the dialog
    // is shown, as showing it chooses its own zoom.
    // The dialog's first group of choices is "fit width", "fit page":
    // choosing the first also shows it as chosen on the dialog's tool bar.
    QPointer<QAction> larguraDaPagina;
    for (QActionGroup *grupo : previa.findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly)) {
        // Looks for the first direct group that starts with a checkable action. If none is found
        // the pointer stays null and only the zoom mode below is applied.
        if (!grupo->actions().isEmpty() && grupo->actions().first()->isCheckable()) {
            larguraDaPagina = grupo->actions().first();
            break;
        }
    }
    // The page widget is the timer's context, so the call is dropped if the widget is destroyed
    // first. The action is held in a QPointer because it could go away separately, and the pointer
    // then reads as null.
    QTimer::singleShot(0, pagina, [pagina, larguraDaPagina] {
        if (larguraDaPagina)
            larguraDaPagina->trigger();
        // Set explicitly as well, so the zoom does not depend on the action having been found. The
        // scroll to the top follows, as a change of zoom changes the page's size in the view.
        pagina->setZoomMode(QPrintPreviewWidget::FitToWidth);
        MostrarTopoDaPagina(*pagina);
    });
    ManterTopoDaPagina(*pagina);
}

// Other views give null, and the callers here account for it: widths fall back to hints, and the
// print list of columns stays empty.
QHeaderView *CabecalhoGrade(const QAbstractItemView &grade)
{
    if (const auto *tabela = qobject_cast<const QTableView *>(&grade))
        return tabela->horizontalHeader();
    if (const auto *arvore = qobject_cast<const QTreeView *>(&grade))
        return arvore->header();
    return nullptr;
}

// Climbs from the grid's parent and stops at the first ancestor that has a title or is a real
// window. A grid "gridItens" in a titled module window "frmPedido" gives "frmPedido__gridItens".
// Giving a title to a panel in between would make that panel the source of the name and so change
// the identity.
QString IdentidadeGrade(const QAbstractItemView &grade)
{
    const QWidget *janela = grade.window();
    // A module window inside the main window is the grid's window.
    for (const QWidget *w = grade.parentWidget(); w; w = w->parentWidget()) {
        if (!w->windowTitle().isEmpty() || w->isWindow()) {
            janela = w;
            break;
        }
    }
    return janela->objectName() + QStringLiteral("__") + grade.objectName();
}

// Unlike IdentidadeGrade, the climb does not stop at a window without a title but goes on to its
// parent. The result may be empty when nothing on the way has a title.
QString TituloJanelaGrade(const QAbstractItemView &grade)
{
    for (const QWidget *w = grade.parentWidget(); w; w = w->parentWidget()) {
        if (!w->windowTitle().isEmpty())
            return w->windowTitle();
    }
    return grade.window()->windowTitle();
}

// Goes from the most specific source to the least. A styled delegate formats by the grid's locale,
// so the number 1234.5 reads "1.234,5" under a Brazilian one, while the plain conversion at the
// end gives "1234.5".
QString TextoExibidoGrade(const QAbstractItemView &grade, const QModelIndex &indice)
{
    if (const auto *kolt = qobject_cast<const TGradeKolt *>(&grade))
        return kolt->TextoExibido(indice);
    const QVariant valor = indice.data(Qt::DisplayRole);
    if (const auto *delegado = qobject_cast<const QStyledItemDelegate *>(grade.itemDelegateForIndex(indice)))
        return delegado->displayText(valor, grade.locale());
    return valor.toString();
}

TDadosGrade ColetarDadosGrade(const QAbstractItemView &grade, const QList<int> &colunas, bool expandir,
                              QList<int> *niveis)
{
    TDadosGrade dados;
    const QAbstractItemModel *modelo = grade.model();
    if (!modelo)
        return dados;
    // Has to come before the walks, which go by the number of rows the model holds at that moment.
    gradeimp_LerTodas(grade);
    const QList<int> usadas = gradeimp_ColunasUsadas(grade, colunas);
    const auto *gradeKolt = qobject_cast<const TGradeKolt *>(&grade);
    for (const int c : usadas) {
        dados.Titulos.append(modelo->headerData(c, Qt::Horizontal).toString());
        // One format per title, in the same order; it is empty for views other than the program's
        // grid.
        dados.Formatos.append(gradeKolt && gradeKolt->ModeloOrigem() ? FormatoExibicaoColuna(*gradeKolt->ModeloOrigem(), c)
                                                                     : QString());
    }
    // The null printout makes the walk leave out detail rows, preview lines and colours.
    if (const TGradeKolt *kolt = gradeimp_KoltAgrupada(grade))
        gradeimp_LinhasKolt(*kolt, usadas, expandir, dados, niveis, nullptr);
    else
        gradeimp_Linhas(grade, QModelIndex(), 0, usadas, expandir, dados, niveis);
    return dados;
}

QList<TItemColuna> ColunasParaImpressao(const QAbstractItemView &grade)
{
    QList<TItemColuna> itens;
    const QAbstractItemModel *modelo = grade.model();
    const QHeaderView *cabecalho = CabecalhoGrade(grade);
    if (!modelo || !cabecalho)
        return itens;
    for (int v = 0; v < cabecalho->count(); ++v) {
        const int coluna = cabecalho->logicalIndex(v);
        // In the program's grid a hidden column can pass this test and is then listed unchecked,
        // so the clerk can add it to the paper. In other views hidden columns are dropped here.
        if (!gradeimp_Personalizavel(grade, coluna))
            continue;
        // A column under a band other than the first is named with its band.
        QString texto = modelo->headerData(coluna, Qt::Horizontal).toString();
        const auto *kolt = qobject_cast<const TGradeKolt *>(&grade);
        // In band 1 titled "Valores" a column "Total" is listed as "Valores - Total". Band 0 and
        // no band (-1) keep the bare title.
        if (const int banda = kolt ? kolt->BandaDaColuna(coluna) : -1; banda > 0)
            texto = kolt->Bandas().at(banda).Titulo + QStringLiteral(" - ") + texto;
        // The item carries the model column, not the screen position, because MontarImpressaoGrade
        // uses it to address the model.
        itens.append({texto, !cabecalho->isSectionHidden(coluna), coluna});
    }
    return itens;
}

TImpressaoGrade MontarImpressaoGrade(const QAbstractItemView &grade, const TOpcoesImpressaoGrade &opcoes)
{
    TImpressaoGrade impressao;
    // Needed here although ColetarDadosGrade also does it: the branch for the program's grid below
    // walks the rows directly.
    gradeimp_LerTodas(grade);
    const QAbstractItemModel *modelo = grade.model();
    QList<int> colunas;
    for (const TItemColuna &item : opcoes.Colunas) {
        // Items may come back from the configuration window unchecked, and an index outside the
        // model is ignored instead of being read.
        if (!item.Marcado || !modelo || item.Indice < 0 || item.Indice >= modelo->columnCount())
            continue;
        // Grows together with impressao.Colunas, so cell n of a row belongs to printed column n.
        // The order is that of the items.
        colunas.append(item.Indice);
        TColunaImpressao coluna;
        coluna.Titulo = modelo->headerData(item.Indice, Qt::Horizontal).toString();
        coluna.Largura = opcoes.Largura == TLarguraColunas::Padrao ? gradeimp_LarguraPadrao(grade, item.Indice)
                                                                    : gradeimp_LarguraNaTela(grade, item.Indice);
        // The first row's alignment speaks for the whole column. With no rows the index is
        // invalid, the role gives nothing and the default alignment remains.
        const QVariant alinhamento = modelo->index(0, item.Indice).data(Qt::TextAlignmentRole);
        if (alinhamento.isValid())
            coluna.Alinhamento = Qt::Alignment(alinhamento.toInt());
        impressao.Colunas.append(coluna);
    }
    QList<int> niveis;
    if (const TGradeKolt *kolt = gradeimp_KoltAgrupada(grade)) {
        TDadosGrade dados;
        // The printout is passed so that the walk can record groups, details, previews, totals and
        // styles by row number. Those numbers fit impressao.Linhas only because dados starts empty
        // and is copied over whole.
        gradeimp_LinhasKolt(*kolt, colunas, opcoes.ExpandirGrade, dados, &niveis, &impressao);
        impressao.Linhas = dados.Linhas;
        impressao.ColunasDetalhe = gradeimp_ColunasDetalhe(*kolt);
        impressao.Niveis = niveis;
    } else {
        const TDadosGrade dados = ColetarDadosGrade(grade, colunas, opcoes.ExpandirGrade, &niveis);
        impressao.Linhas = dados.Linhas;
        // A plain table has level 0 on each row, so levels are kept for trees alone.
        if (qobject_cast<const QTreeView *>(&grade))
            impressao.Niveis = niveis;
    }
    impressao.Fonte = opcoes.Fonte;
    impressao.CorFonte = opcoes.CorFonte;
    impressao.AjustarLinhas = opcoes.AjustarLinhas;
    impressao.Largura = opcoes.Largura;
    impressao.Paisagem = opcoes.Paisagem;
    return impressao;
}

void PrintGrid(QAbstractItemView &AGrid, const QString &ATitulo, const QString &AFiltro, bool AEsticar,
               int margemSuperior)
{
    // Portrait is merely the preset; the clerk can still change it in the configuration window.
    gradeimp_Imprimir(AGrid, ATitulo, AFiltro, AEsticar, margemSuperior, 0);
}

void PrintCxGrid(QAbstractItemView &AGrid, const QString &ATitulo, const QString &AFiltro, bool AEsticar,
                 int margemSuperior, int Orientacao)
{
    gradeimp_Imprimir(AGrid, ATitulo, AFiltro, AEsticar, margemSuperior, Orientacao);
}

void PrintGridCom(QAbstractItemView &AGrid, bool AEsticar, int Orientacao,
                  const std::function<void(TImpressaoGrade &)> &completar)
{
    gradeimp_Imprimir(AGrid, AEsticar, Orientacao, completar);
}

// Differs from ExportaCxGrid only in the grid type passed on, which selects the filters, the way
// of writing and the warning text.
QString ExportaGride(QAbstractItemView &NomeGride, bool AAbrirArquivoExportado, const QString &Extensao)
{
    return gradeimp_Exportar(NomeGride, AAbrirArquivoExportado, Extensao, TTipoGrade::Antiga);
}

QString ExportaCxGrid(QAbstractItemView &ANomeGrid, bool AAbrirArquivoExportado, const QString &Extensao)
{
    return gradeimp_Exportar(ANomeGrid, AAbrirArquivoExportado, Extensao, TTipoGrade::Nova);
}

int ColunaGradePorNome(const QAbstractItemView &grade, const QString &nome)
{
    if (const auto *kolt = qobject_cast<const TGradeKolt *>(&grade))
        return kolt->IndiceColuna(nome);
    const QAbstractItemModel *modelo = grade.model();
    // Searches in model order, so of two columns with the same title the one with the lower model
    // number is found, wherever they stand on the screen. Without a model the loop does not run.
    for (int c = 0; modelo && c < modelo->columnCount(); ++c) {
        if (modelo->headerData(c, Qt::Horizontal).toString().compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void dxSelecaoFieldName(const QAbstractItemView &Nome_grid, QStringList &Registros, const QString &Nome_campo)
{
    // Cleared before the checks, so a missing column or selection leaves an empty list and not the
    // previous result.
    Registros.clear();
    const int coluna = ColunaGradePorNome(Nome_grid, Nome_campo);
    const QItemSelectionModel *selecao = Nome_grid.selectionModel();
    if (coluna < 0 || !selecao)
        return;
    // selectedRows gives only rows selected across all their columns; a single selected cell adds
    // nothing. A model that has no answer for the row type role reads as 0, so its rows pass the
    // test below only if Dados has the value 0.
    for (const QModelIndex &linha : selecao->selectedRows(coluna)) {
        // A group row or a detail's row holds no field of the grid.
        if (linha.data(TAgrupamentoGrade::PapelTipoLinha).toInt() == int(TAgrupamentoGrade::TTipoLinha::Dados))
            Registros.append(TextoExibidoGrade(Nome_grid, linha));
    }
}

