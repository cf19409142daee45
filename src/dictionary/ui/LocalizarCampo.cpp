/*
 * Finds a field on the generated pages by part of its name or caption. Adicionar feeds the sorted
 * item list and the map from field to section; Filtrar rebuilds the visible list from it at each
 * change of the search text. Escolher turns the chosen item back into a field name and finds the
 * page and scroll area by the object names that TPaginasDicionario gives them, so both sides must
 * build those names alike.
 */
#include "LocalizarCampo.h"

#include "FuncoesControles.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Enter in the list chooses the current item, as a click does.
class loc_FiltroEnter : public QObject
{
public:
    // The list is the filter's parent, so the filter lives exactly as long as the list it watches.
    loc_FiltroEnter(TLocalizarCampo &janela, QListWidget &lista) : QObject(&lista), FJanela(janela), FLista(lista) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            // Return is the main key and Enter the one on the keypad. With no current item the key
            // goes on to the list as usual.
            if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && FLista.currentItem()) {
                FJanela.Escolher(FLista.currentItem());
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    TLocalizarCampo &FJanela;
    QListWidget &FLista;
};

} // namespace

TLocalizarCampo::TLocalizarCampo(QTabWidget &paginas, QWidget *pai)
    : QWidget(pai, Qt::Tool | Qt::WindowStaysOnTopHint), FPaginas(&paginas)
{
    setObjectName(QStringLiteral("FormDicPesquisa"));
    setWindowTitle(QStringLiteral("Localizar Campo"));
    resize(150, 200);
    edtDicPesq = new QLineEdit(this);
    edtDicPesq->setObjectName(QStringLiteral("edtDicPesq"));
    lstDicPesq = new QListWidget(this);
    lstDicPesq->setObjectName(QStringLiteral("lstDicPesq"));
    auto *disposicao = new QVBoxLayout(this);
    disposicao->setContentsMargins(2, 2, 2, 2);
    disposicao->addWidget(edtDicPesq);
    disposicao->addWidget(lstDicPesq);
    connect(edtDicPesq, &QLineEdit::textChanged, this, &TLocalizarCampo::Filtrar);
    connect(lstDicPesq, &QListWidget::itemClicked, this, &TLocalizarCampo::Escolher);
    lstDicPesq->installEventFilter(new loc_FiltroEnter(*this, *lstDicPesq));
}

void TLocalizarCampo::Adicionar(const QString &campo, const QString &legenda, int secao)
{
    FItens.append(campo + QStringLiteral(" - ") + legenda);
    // A field added twice keeps the last section given.
    FSecoes.insert(campo, secao);
    FItens.sort();
    Filtrar(edtDicPesq->text());
}

void TLocalizarCampo::Filtrar(const QString &texto)
{
    lstDicPesq->clear();
    for (const QString &item : std::as_const(FItens)) {
        if (texto.isEmpty() || item.contains(texto, Qt::CaseInsensitive))
            lstDicPesq->addItem(item);
    }
}

void TLocalizarCampo::Abrir()
{
    // Clearing a filled box emits textChanged, and Filtrar then lists all the items again. An
    // empty box emits nothing, but its list is already complete.
    edtDicPesq->clear();
    if (lstDicPesq->count() > 0)
        lstDicPesq->setCurrentRow(0);
    if (FPaginas) {
        const QPoint origem = FPaginas->mapToGlobal(QPoint(0, 0));
        // The window is 150 by 200, so these offsets leave 25 pixels to the right and below: over
        // pages of 800 by 600 it starts at 625, 375.
        move(origem + QPoint(FPaginas->width() - 175, FPaginas->height() - 225));
    }
    show();
    raise();
}

void TLocalizarCampo::Escolher(QListWidgetItem *item)
{
    if (!item || !FPaginas)
        return;
    // The field's name is what stands before " - ", whatever its length.
    const QString campo = item->text().section(QStringLiteral(" - "), 0, 0);
    const int secao = FSecoes.value(campo);
    // Section 7 gives "Secao_007", and its last three digits give the scroll area "SCROLL_007".
    const QString pagina = QStringLiteral("Secao_%1").arg(secao, 3, 10, QLatin1Char('0'));
    for (int i = 0; i < FPaginas->count(); ++i) {
        if (FPaginas->widget(i)->objectName() != pagina)
            continue;
        // The page is opened first, so that the scrolling and the pointer position below refer to
        // a page that is showing.
        FPaginas->setCurrentIndex(i);
        auto *rolagem = FPaginas->widget(i)->findChild<QScrollArea *>(QStringLiteral("SCROLL_") + pagina.right(3));
        QWidget *controle = Ache_Campo(campo, FPaginas);
        // A coded field has a second control, its list, under the name with "_LookUp"; it is tried
        // when no control has the plain name.
        if (!controle)
            controle = Ache_Campo(campo + QStringLiteral("_LookUp"), FPaginas);
        if (rolagem && controle) {
            rolagem->ensureWidgetVisible(controle);
            QCursor::setPos(controle->mapToGlobal(QPoint(0, 0)));
        }
    }
    lstDicPesq->setFocus();
}
