/*
 * Builds the popup menus of a grid and carries out what their entries ask. The two standard-menu
 * calls share one builder, which takes out the standard entries a former call left, makes new ones
 * and puts them ahead of the view's other actions; a flag chooses between the newer and the older
 * copy, export and print routines. The entries hold a guarded pointer to the grid and check it
 * when they run. The title menu is built anew for each right click, so its ticks and enabled
 * states show the grid as it is then.
 */
#include "MenuGrade.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// Set on a grid whose titles already open the column chooser.
const char *const menug_ComEscolhaColunas = "menug_ComEscolhaColunas";

// Top margin of the printed grid, in thousandths of a millimetre.
constexpr int menug_MargemSuperior = 30000;

// The names by which menug_RemoverPadrao knows its own entries. A top-level entry that
// menug_Padronizar adds under a name not listed here would be repeated by a second call; entries
// inside the submenus need no place here, as they go with their menu.
const QStringList &menug_NomesPadrao()
{
    static const QStringList nomes = {
        QStringLiteral("padraoCopiar"),     QStringLiteral("padraoSubMenuExportar"),
        QStringLiteral("padraoSubMenPrint"), QStringLiteral("padraoSeparador1"),
        QStringLiteral("padraoContrair"),   QStringLiteral("padraoExpandir"),
        QStringLiteral("padraoSeparador2"),
    };
    return nomes;
}

bool menug_VisaoDeTabela(const QAbstractItemView *grade)
{
    return qobject_cast<const QTableView *>(grade) || qobject_cast<const QTreeView *>(grade);
}

// Takes out the standard entries a former call added, with their submenus.
void menug_RemoverPadrao(QAbstractItemView *grade)
{
    // actions() gives a copy of the list, so taking entries out of the grid does not disturb the
    // loop.
    for (QAction *acao : grade->actions()) {
        if (!menug_NomesPadrao().contains(acao->objectName()))
            continue;
        grade->removeAction(acao);
        if (QMenu *submenu = acao->menu<QMenu *>())
            delete submenu;   // its own entry goes with it
        else
            delete acao;
    }
}

// The entry is also the context of its own connection, so the two end together. dono owns it until
// menug_Submenu hands it to a menu.
QAction *menug_Acao(QObject *dono, const QString &texto, const QString &nome, const std::function<void()> &acao)
{
    auto *item = new QAction(texto, dono);
    item->setObjectName(nome);
    QObject::connect(item, &QAction::triggered, item, acao);
    return item;
}

QAction *menug_Separador(QObject *dono, const QString &nome)
{
    auto *separador = new QAction(dono);
    separador->setObjectName(nome);
    separador->setSeparator(true);
    return separador;
}

// An entry with a submenu of the given entries.
QAction *menug_Submenu(QAbstractItemView *grade, const QString &texto, const QString &nome,
                       const QList<QAction *> &entradas)
{
    auto *menu = new QMenu(texto, grade);
    menu->setObjectName(nome);
    for (QAction *entrada : entradas) {
        // The entries were made as children of the grid. As children of the menu they are deleted
        // with it in menug_RemoverPadrao; otherwise each new call would leave another set of them
        // on the grid.
        entrada->setParent(menu);
        menu->addAction(entrada);
    }
    QAction *item = menu->menuAction();
    // The name on the menu alone would not do: the removal looks through the grid's actions, and
    // this is the one the grid gets.
    item->setObjectName(nome);
    return item;
}

void menug_Exportar(const QPointer<QAbstractItemView> &grade, const QString &extensao, bool nova)
{
    if (!grade)
        return;
    ExecutarAcao(nullptr, [&] {
        if (nova)
            ExportaCxGrid(*grade, true, extensao);
        else
            ExportaGride(*grade, true, extensao);
    }, QStringLiteral("Exportar"));
}

void menug_Imprimir(const QPointer<QAbstractItemView> &grade, bool perguntarTitulo, bool nova)
{
    if (!grade)
        return;
    QString segundaLinha;
    // Cancelar on the title prints nothing.
    if (perguntarTitulo && !Dialogos().EntrarTexto(QStringLiteral("Informe o título da impressão"), QString(), segundaLinha))
        return;
    // Two lines: the title TituloJanelaGrade gives, then the text typed in. When no title is asked
    // for, the second line is empty but the line break stays.
    const QString titulo = TituloJanelaGrade(*grade) + QStringLiteral("\r\n") + segundaLinha;
    ExecutarAcao(nullptr, [&] {
        if (nova)
            PrintCxGrid(*grade, titulo, QString(), true, menug_MargemSuperior, 0);
        else
            PrintGrid(*grade, titulo, QString(), true, menug_MargemSuperior);
    }, QStringLiteral("Imprimir"));
}

// The newer lists copy by the selection, the older ones by the current cell, whether or not it is
// selected. When that gives no text, the clipboard keeps what it had.
void menug_Copiar(const QPointer<QAbstractItemView> &grade, bool nova)
{
    if (!grade)
        return;
    QString texto;
    if (nova) {
        texto = TextoCopiarGrade(*grade);
    } else if (grade->currentIndex().isValid()) {
        texto = TextoExibidoGrade(*grade, grade->currentIndex());
    }
    if (!texto.isEmpty())
        QGuiApplication::clipboard()->setText(texto);
}

// A grid that is gone gives null in both casts and ends at the plain-table return, so no check is
// needed before them.
void menug_Arvore(const QPointer<QAbstractItemView> &grade, bool expandir)
{
    if (auto *kolt = qobject_cast<TGradeKolt *>(grade.data())) {
        if (expandir)
            kolt->ExpandirTudo();
        else
            kolt->RetrairTudo();
        return;
    }
    auto *arvore = qobject_cast<QTreeView *>(grade.data());
    if (!arvore)
        return;   // a plain table has no groups
    if (expandir)
        arvore->expandAll();
    else
        arvore->collapseAll();
}

// The visual position a column moves to: past the next shown column on
// that side; -1 when it is the first (last) shown already.
int menug_PosicaoVizinha(const QHeaderView &titulos, int coluna, int passo)
{
    // With the order A, B (hidden), C, a step of 1 from A skips position 1 and gives 2; from C it
    // reaches the count, 3, and gives -1. coluna must be a real column: an unknown one has visual
    // index -1, and a step to the right would then wrongly find position 0, so the callers check
    // it first.
    for (int v = titulos.visualIndex(coluna) + passo; v >= 0 && v < titulos.count(); v += passo) {
        if (!titulos.isSectionHidden(titulos.logicalIndex(v)))
            return v;
    }
    return -1;
}

int menug_ColunasVisiveis(const QHeaderView &titulos)
{
    return titulos.count() - titulos.hiddenSectionCount();
}

void menug_Padronizar(QAbstractItemView *grade, bool nova)
{
    if (!grade || !menug_VisaoDeTabela(grade))
        return;
    // Must come before the insertion below, which places the new entries ahead of the first action
    // left on the grid; that action must not be one about to be deleted.
    menug_RemoverPadrao(grade);
    const QPointer<QAbstractItemView> alvo(grade);

    QList<QAction *> exportar;
    if (nova) {
        exportar << menug_Acao(grade, QStringLiteral("em XLS (até 65635 linhas)"), QStringLiteral("padraoExportarXLS"),
                               [alvo] { menug_Exportar(alvo, QStringLiteral("XLS"), true); })
                 << menug_Acao(grade, QStringLiteral("em XLSX (até 1048576 linhas)"),
                               QStringLiteral("padraoExportarXLSX"),
                               [alvo] { menug_Exportar(alvo, QStringLiteral("XLSX"), true); })
                 << menug_Acao(grade, QStringLiteral("em HTML"), QStringLiteral("padraoExportarHTML"),
                               [alvo] { menug_Exportar(alvo, QStringLiteral("HTML"), true); })
                 << menug_Acao(grade, QStringLiteral("em CSV"), QStringLiteral("padraoExportarCSV"),
                               [alvo] { menug_Exportar(alvo, QStringLiteral("CSV"), true); });
    } else {
        exportar << menug_Acao(grade, QStringLiteral("em XLS"), QStringLiteral("padraoExportarXLS"),
                               [alvo] { menug_Exportar(alvo, QStringLiteral("XLS"), false); })
                 << menug_Acao(grade, QStringLiteral("em HTML"), QStringLiteral("padraoExportarHTML"),
                               [alvo] { menug_Exportar(alvo, QStringLiteral("HTML"), false); });
    }
    const QList<QAction *> imprimir = {
        menug_Acao(grade, QStringLiteral("com título padrão (nome do formulário)"), QStringLiteral("padraoPrint"),
                   [alvo, nova] { menug_Imprimir(alvo, false, nova); }),
        menug_Acao(grade, QStringLiteral("com opção de informar título"), QStringLiteral("padraoPrintTitulo"),
                   [alvo, nova] { menug_Imprimir(alvo, true, nova); }),
    };

    const QList<QAction *> padrao = {
        menug_Acao(grade, QStringLiteral("Copiar"), QStringLiteral("padraoCopiar"),
                   [alvo, nova] { menug_Copiar(alvo, nova); }),
        menug_Submenu(grade, QStringLiteral("Exportar Grid"), QStringLiteral("padraoSubMenuExportar"), exportar),
        menug_Submenu(grade, QStringLiteral("Imprimir Grid"), QStringLiteral("padraoSubMenPrint"), imprimir),
        menug_Separador(grade, QStringLiteral("padraoSeparador1")),
        menug_Acao(grade, QStringLiteral("Retrair Grid"), QStringLiteral("padraoContrair"),
                   [alvo] { menug_Arvore(alvo, false); }),
        menug_Acao(grade, QStringLiteral("Expandir Grid"), QStringLiteral("padraoExpandir"),
                   [alvo] { menug_Arvore(alvo, true); }),
        menug_Separador(grade, QStringLiteral("padraoSeparador2")),
    };
    // On a grid with entries A and B the result is the standard ones, the second separator, A, B.
    // On a grid without entries value() gives null, and insertActions then appends.
    grade->insertActions(grade->actions().value(0, nullptr), padrao);
    // With this policy Qt itself shows the view's actions on a right click; no code here opens the
    // standard menu.
    grade->setContextMenuPolicy(Qt::ActionsContextMenu);
}

} // namespace

// The items belong to the menu passed in, which may outlive the grid; they then find a null
// pointer and do nothing.
void AcrescentarItensAgrupamento(QMenu &menu, QAbstractItemView &grade)
{
    const QPointer<QAbstractItemView> alvo(&grade);
    menu.addAction(QStringLiteral("Retrair Grid"), &menu, [alvo] { menug_Arvore(alvo, false); });
    menu.addAction(QStringLiteral("Expandir Grid"), &menu, [alvo] { menug_Arvore(alvo, true); });
}

QString TextoCopiarGrade(const QAbstractItemView &grade)
{
    const QItemSelectionModel *selecao = grade.selectionModel();
    const QAbstractItemModel *modelo = grade.model();
    if (!selecao || !modelo || !selecao->hasSelection())
        return QString();

    // The first selected row: the topmost of the selection.
    QModelIndex primeira = selecao->selectedIndexes().value(0);
    // selectedIndexes() comes in no set order, so the smallest row is searched for: 7, 3, 5 gives
    // 3. Row numbers count within a parent, so in a tree only indexes under the same parent as the
    // first one listed are compared.
    for (const QModelIndex &indice : selecao->selectedIndexes()) {
        if (indice.parent() == primeira.parent() && indice.row() < primeira.row())
            primeira = indice;
    }
    const int linha = primeira.row();
    const QModelIndex pai = primeira.parent();

    const QModelIndex atual = grade.currentIndex();
    // The row comes from the selection and only the column from the focused cell: with rows 4 to 9
    // selected and the focus on row 9, column 2, the text is that of row 4, column 2.
    if (grade.selectionBehavior() == QAbstractItemView::SelectItems && atual.isValid())
        return TextoExibidoGrade(grade, modelo->index(linha, atual.column(), pai));

    const QHeaderView *cabecalho = CabecalhoGrade(grade);
    QString texto;
    for (int v = 0; v < modelo->columnCount(pai); ++v) {
        // v is the place on the screen and coluna the model's column; they differ once titles have
        // been moved. Without a header the model's order is used and no column is skipped.
        const int coluna = cabecalho ? cabecalho->logicalIndex(v) : v;
        if (cabecalho && cabecalho->isSectionHidden(coluna))
            continue;
        // The test is on the position, not on the text so far, so an empty first cell still gets
        // its separator after it.
        if (v != 0)
            texto += QStringLiteral(" | ");
        texto += TextoExibidoGrade(grade, modelo->index(linha, coluna, pai));
    }
    return texto;
}

void PadronizaCxGridDBTableView(QAbstractItemView *AGridPadronizar)
{
    menug_Padronizar(AGridPadronizar, true);
}

void PadronizadxGrid(QAbstractItemView *pgrid)
{
    menug_Padronizar(pgrid, false);
}

void LigarEscolhaColunas(TGradeKolt *grade)
{
    // The mark keeps a second call from connecting again, which would open two menus, one after
    // the other, on a single right click.
    if (grade->property(menug_ComEscolhaColunas).toBool())
        return;
    grade->setProperty(menug_ComEscolhaColunas, true);
    QHeaderView *titulos = grade->horizontalHeader();
    titulos->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(titulos, &QHeaderView::customContextMenuRequested, grade, [grade, titulos](const QPoint &ponto) {
        // A click past the last title gives column -1; the menu still opens, with both move
        // entries disabled. It is deleted once exec() returns.
        std::unique_ptr<QMenu> menu(MenuTitulosGrade(*grade, titulos->logicalIndexAt(ponto), grade));
        menu->exec(titulos->viewport()->mapToGlobal(ponto));
    });
}

// The caller sees to deleting the menu, unless pai does. Without a model it has no column entries,
// only the separator and the two moves.
QMenu *MenuTitulosGrade(TGradeKolt &grade, int coluna, QWidget *pai)
{
    auto *menu = new QMenu(pai);
    menu->setObjectName(QStringLiteral("padraoMenuTitulos"));
    const QPointer<TGradeKolt> alvo(&grade);
    QHeaderView *titulos = grade.horizontalHeader();
    const QAbstractItemModel *modelo = grade.model();
    QStringList agrupadas;
    // Both sides are put in upper case, so a grouped column is recognised whatever the case of its
    // name.
    for (const TColunaOrdenada &grupo : grade.ColunasAgrupadas())
        agrupadas.append(grupo.Campo.toUpper());

    for (int v = 0; modelo != nullptr && v < titulos->count(); ++v) {
        const int c = titulos->logicalIndex(v);
        const QString nome = grade.NomeColuna(c);
        if (!grade.Personalizavel(c) || agrupadas.contains(nome.toUpper()))
            continue;
        QAction *item = menu->addAction(modelo->headerData(c, Qt::Horizontal).toString());
        item->setObjectName(QStringLiteral("padraoColuna") + nome);
        item->setCheckable(true);
        const bool visivel = !grade.isColumnHidden(c);
        item->setChecked(visivel);
        // A hidden column can always be ticked; a shown one can be unticked only while another is
        // shown. The count takes in columns that have no entry here, so the only entry ticked may
        // still be enabled.
        item->setEnabled(!visivel || menug_ColunasVisiveis(*titulos) > 1);
        // Connected after setChecked, so the initial tick does not reach EscolherColuna. The
        // column is kept by name and looked up again, and the count is checked again, because the
        // grid may have changed since the menu was built.
        QObject::connect(item, &QAction::toggled, menu, [alvo, nome](bool mostrar) {
            if (!alvo)
                return;
            const int indice = alvo->IndiceColuna(nome);
            if (indice >= 0 && (mostrar || menug_ColunasVisiveis(*alvo->horizontalHeader()) > 1))
                alvo->EscolherColuna(indice, mostrar);
        });
    }

    menu->addSeparator();
    const QString nome = grade.NomeColuna(coluna);
    const auto mover = [&](const QString &texto, const QString &objeto, int passo) {
        QAction *item = menu->addAction(texto);
        item->setObjectName(objeto);
        item->setEnabled(coluna >= 0 && menug_PosicaoVizinha(*titulos, coluna, passo) >= 0);
        // Runs after this function has returned, so it copies what it needs, while the outer
        // lambda works with references.
        QObject::connect(item, &QAction::triggered, menu, [alvo, nome, passo] {
            if (!alvo)
                return;
            QHeaderView *cabecalho = alvo->horizontalHeader();
            const int indice = alvo->IndiceColuna(nome);
            const int destino = indice >= 0 ? menug_PosicaoVizinha(*cabecalho, indice, passo) : -1;
            // moveSection takes visual positions. Moving A right in A, B (hidden), C goes from 0
            // to 2 and leaves B, C, A, so the clerk sees C, A.
            if (destino >= 0)
                cabecalho->moveSection(cabecalho->visualIndex(indice), destino);
        });
    };
    mover(QStringLiteral("Mover para a esquerda"), QStringLiteral("padraoMoverEsquerda"), -1);
    mover(QStringLiteral("Mover para a direita"), QStringLiteral("padraoMoverDireita"), 1);
    return menu;
}
