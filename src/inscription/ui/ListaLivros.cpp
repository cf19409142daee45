/*
 * Cuts a standard register window down to a plain list page and adds a delete button to it.
 */
#include "ListaLivros.h"

#include "ImagensPadrao.h"
#include "frmPadraoCadastro.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <initializer_list>

QPushButton *MontarListaLivros(TfrmPadraoCadastro &janela, const QString &tituloLista)
{
    // The unwanted parts move under a hidden holder instead of being deleted: the window's
    // pointers to them stay valid, and showing one of them later has no visible effect while its
    // parent is hidden.
    auto *semUso = new QWidget(&janela);
    semUso->hide();
    for (QWidget *parte : std::initializer_list<QWidget *>{janela.Panel1, janela.btVisualizar, janela.btMemoria, janela.btFiltrar})
        parte->setParent(semUso);
    janela.PageControl1->setTabText(janela.PageControl1->indexOf(janela.tsPrincipal), tituloLista);
    auto *btExcluir = new QPushButton(QStringLiteral("E&xcluir"), janela.Panel2);
    btExcluir->setObjectName(QStringLiteral("btExcluir"));
    btExcluir->setAutoDefault(false);
    ImgBotao(btExcluir, 13);
    // The cast is unchecked, so Panel2 must already have a QHBoxLayout. With btEditar at position
    // 2, the new button goes in at 3.
    auto *linha = static_cast<QHBoxLayout *>(janela.Panel2->layout());
    linha->insertWidget(linha->indexOf(janela.btEditar) + 1, btExcluir);
    return btExcluir;
}
