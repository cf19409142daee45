#include "TravaFechamento.h"

#include "Dialogos.h"

#include <QCloseEvent>
#include <QWidget>

const QString TTravaFechamento::Aviso = QStringLiteral(
    "Há um processamento em andamento. Aguarde o seu término ou interrompa-o antes de fechar a janela.");

// Every ancestor is watched, not only the top-level one: a window inside
// the MDI area is not a top-level window, and its sub-window, the window
// itself and the main window each receive their own close.
TTravaFechamento::TTravaFechamento(QWidget *widget)
    : TTravaFechamento(widget, Aviso, QStringLiteral("Atenção"))
{
}

TTravaFechamento::TTravaFechamento(QWidget *widget, const QString &aviso, const QString &titulo)
    : FAviso(aviso)
    , FTitulo(titulo)
{
    for (QWidget *janela = widget; janela != nullptr; janela = janela->parentWidget()) {
        janela->installEventFilter(this);
        FJanelas.append(janela);
    }
}

TTravaFechamento::~TTravaFechamento()
{
    for (const QPointer<QWidget> &janela : FJanelas) {
        if (janela)
            janela->removeEventFilter(this);
    }
}

bool TTravaFechamento::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::Close)
        return QObject::eventFilter(objeto, evento);
    evento->ignore();
    Dialogos().Mensagem(FTitulo, FAviso, IDialogos::TIcone::Aviso);
    return true;
}
