/*
 * Searches the main menu by text. The menu tree is flattened once into a list of paths; each
 * change in the edit box filters that list into FSelecao and rebuilds the rows from it. Row n of
 * the list is entry n of FSelecao, which is how a double click finds the action to trigger.
 */
#include "frmBuscaMenu.h"

#include "Dialogos.h"
#include "FuncoesTexto.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

QString bmenu_Caption(const QAction *acao)
{
    // Takes out each "&", so "&Novo" is listed as "Novo" and a doubled "&&" leaves nothing.
    return QString(acao->text()).remove(u'&');
}

// Goes depth first, with the path so far in the prefix. A submenu adds only its caption to that
// path, and a hidden one takes all of its entries out with it; disabled entries stay in.
void bmenu_Visitar(const QMenu *menu, const QString &prefixo, QList<TOpcaoMenu> &entradas)
{
    for (QAction *acao : menu->actions()) {
        if (!acao->isVisible() || acao->isSeparator() || acao->text() == QLatin1String("-"))
            continue;
        if (acao->menu() != nullptr)
            bmenu_Visitar(acao->menu(), prefixo + bmenu_Caption(acao) + QStringLiteral(" > "), entradas);
        else
            entradas.append({prefixo + bmenu_Caption(acao), acao});
    }
}

} // namespace

QList<TOpcaoMenu> ListarEntradasMenu(const QMenuBar *barra)
{
    QList<TOpcaoMenu> entradas;
    if (barra == nullptr)
        return entradas;
    for (QAction *acao : barra->actions()) {
        if (acao->menu() != nullptr)
            bmenu_Visitar(acao->menu(), bmenu_Caption(acao) + QStringLiteral(" > "), entradas);
    }
    return entradas;
}

QList<TOpcaoMenu> FiltrarEntradasMenu(const QList<TOpcaoMenu> &entradas, const QString &texto)
{
    QList<TOpcaoMenu> achadas;
    if (texto.size() < 2)
        return achadas;
    const QString procurado = tiraAcento(texto, true);
    for (const TOpcaoMenu &e : entradas) {
        // The whole path is compared, so "relatorios" finds not only an entry of that name but
        // also those under the menu "Relatórios".
        if (tiraAcento(e.Caminho, true).contains(procurado))
            achadas.append(e);
    }
    return achadas;
}

TfrmBuscaMenu::TfrmBuscaMenu(QMainWindow *principal)
    : QWidget(principal, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmBuscaMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Buscar uma opção no menu principal do sistema"));
    setMinimumSize(350, 200);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    lstSelecao = new QListWidget(this);
    lstSelecao->setObjectName(QStringLiteral("lstSelecao"));
    auto *rodape = new QLabel(QStringLiteral("* Acesso negado ou opção desativada"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addWidget(lstSelecao, 1);
    layout->addWidget(rodape);

    if (principal != nullptr)
        FMenu = ListarEntradasMenu(principal->menuBar());

    connect(Edit1, &QLineEdit::textChanged, this, &TfrmBuscaMenu::Edit1Change);
    connect(lstSelecao, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { lstSelecaoDblClick(lstSelecao->row(item)); });
}

void TfrmBuscaMenu::Edit1Change()
{
    lstSelecao->clear();
    // Must change together with the rows: lstSelecaoDblClick uses the row number as an index into
    // it.
    FSelecao = FiltrarEntradasMenu(FMenu, Edit1->text());
    for (const TOpcaoMenu &e : FSelecao) {
        const bool habilitada = e.Acao && e.Acao->isEnabled();
        lstSelecao->addItem((habilitada ? QStringLiteral(" ") : QStringLiteral("*")) + e.Caminho);
    }
}

void TfrmBuscaMenu::lstSelecaoDblClick(int linha)
{
    // The pointer is null when the action was destroyed after the menu was read; its row is still
    // listed but does nothing.
    if (linha < 0 || linha >= FSelecao.size() || !FSelecao.at(linha).Acao)
        return;
    QAction *acao = FSelecao.at(linha).Acao;
    // Asked again here, since the mark on the row dates from the last typing and the entry may
    // have changed since.
    if (acao->isEnabled())
        acao->trigger();
    else
        Dialogos().Mensagem(windowTitle(), QStringLiteral("Acesso Negado"), IDialogos::TIcone::Aviso);
}

void TfrmBuscaMenu::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    Edit1->setFocus();
}

#include "moc_frmBuscaMenu.cpp"
