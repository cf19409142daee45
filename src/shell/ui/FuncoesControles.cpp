/*
 * Reads, checks and switches the controls of an edit page, steered by the access code each one
 * carries in a dynamic property. The required-field check takes its codes from the data set's
 * state, has one helper decide whether a control is empty and another find the caption to report,
 * then shows one error box and moves the focus. The other functions switch controls by code, find
 * one by name and tie Enter to an action. Nothing is kept between calls except the Enter filter,
 * which belongs to the control it watches.
 */
#include "FuncoesControles.h"

#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Desconhecido keeps a kind of control that cannot be tested apart from a filled one, so that
// qual_Tag can warn about it.
enum class fctl_Vazio { Nao, Sim, Desconhecido };

// qobject_cast also accepts subclasses, so a QDateEdit is tested as a QDateTimeEdit. Blanks alone
// count as empty text.
fctl_Vazio fctl_ControleVazio(const QWidget *controle)
{
    auto vazio = [](bool v) { return v ? fctl_Vazio::Sim : fctl_Vazio::Nao; };
    if (const auto *data = qobject_cast<const QDateTimeEdit *>(controle))
        return vazio(!DataDoCampo(data).isValid());
    if (const auto *linha = qobject_cast<const QLineEdit *>(controle))
        return vazio(linha->text().trimmed().isEmpty());
    if (const auto *texto = qobject_cast<const QPlainTextEdit *>(controle))
        return vazio(texto->toPlainText().trimmed().isEmpty());
    if (const auto *texto = qobject_cast<const QTextEdit *>(controle))
        return vazio(texto->toPlainText().trimmed().isEmpty());
    if (const auto *lista = qobject_cast<const QComboBox *>(controle))
        return vazio(lista->currentText().trimmed().isEmpty());
    // A number box has no blank state here, so a 0 the clerk typed counts as missing too.
    if (const auto *inteiro = qobject_cast<const QSpinBox *>(controle))
        return vazio(inteiro->value() == 0);
    if (const auto *real = qobject_cast<const QDoubleSpinBox *>(controle))
        return vazio(real->value() == 0.0);
    // An unchecked box is an answer; the grayed state alone means that none was given.
    if (const auto *marca = qobject_cast<const QCheckBox *>(controle))
        return vazio(marca->checkState() == Qt::PartiallyChecked);
    return fctl_Vazio::Desconhecido;
}

// "Cidade_LookUp" loses its last 7 characters and is captioned by "Label_Cidade"; without such a
// label the shortened name "Cidade" is returned.
QString fctl_Legenda(QWidget *container, QWidget *controle)
{
    if (const auto *marca = qobject_cast<const QCheckBox *>(controle))
        return marca->text();
    QString nome = controle->objectName();
    if (nome.endsWith(QStringLiteral("_LookUp")))
        nome.chop(7);
    const auto *rotulo = container->findChild<QLabel *>(QStringLiteral("Label_") + nome);
    return rotulo ? rotulo->text() : nome;
}

// Brings to front every page, up the chain, that holds the widget.
void fctl_MostrarPagina(QWidget *widget)
{
    // The climb goes on after a match, so a page nested in another tab widget's page has both
    // brought forward.
    for (QWidget *filho = widget; filho && filho->parentWidget(); filho = filho->parentWidget()) {
        // A tab widget's pages sit in its inner stacked widget.
        QWidget *pilha = filho->parentWidget();
        auto *abas = pilha ? qobject_cast<QTabWidget *>(pilha->parentWidget()) : nullptr;
        if (abas && abas->indexOf(filho) >= 0)
            abas->setCurrentWidget(filho);
    }
}

} // namespace

int TagControle(const QWidget *controle)
{
    return controle ? controle->property("Tag").toInt() : 0;
}

bool qual_Tag(QWidget *container, const TConjuntoDados &dados)
{
    QList<int> verificados;
    // In the other states the list stays empty and the check passes without looking at a control.
    if (dados.Estado() == TEstadoDados::Insercao)
        verificados = {1, 3, 5};
    else if (dados.Estado() == TEstadoDados::Edicao)
        verificados = {2, 3};
    if (!container || verificados.isEmpty())
        return true;
    QStringList faltando;
    QWidget *primeiro = nullptr;
    for (QWidget *controle : container->findChildren<QWidget *>()) {
        if (!verificados.contains(TagControle(controle)) || qobject_cast<QLabel *>(controle))
            continue;
        const fctl_Vazio vazio = fctl_ControleVazio(controle);
        // A control that cannot be tested is reported at once but does not make the check fail.
        if (vazio == fctl_Vazio::Desconhecido) {
            Dialogos().Mensagem(QStringLiteral("Validação"),
                                QStringLiteral("%1 %2").arg(QString::fromLatin1(controle->metaObject()->className()),
                                                            controle->objectName()),
                                IDialogos::TIcone::Aviso);
            continue;
        }
        if (vazio == fctl_Vazio::Nao)
            continue;
        const QString legenda = fctl_Legenda(container, controle);
        if (!faltando.contains(legenda))
            faltando.append(legenda);
        // The first empty control is replaced only while it is hidden, by the first later one that
        // is not. isHidden reads the control's own flag, so a control on a background page does
        // not count as hidden.
        if (!primeiro || (primeiro->isHidden() && !controle->isHidden()))
            primeiro = controle;
    }
    if (faltando.isEmpty())
        return true;
    Dialogos().Mensagem(QStringLiteral("Erro"), QStringLiteral("Preenchimento Obrigatório para: \n") + faltando.join(u'\n'),
                        IDialogos::TIcone::Erro);
    // The page comes first, so that the control is on screen when it takes the focus. primeiro is
    // set here, because faltando got at least one caption.
    fctl_MostrarPagina(container);
    primeiro->setFocus();
    return false;
}

void LigaDesliga(QWidget *container, bool ligar, const QList<int> &tags, bool habilitar)
{
    if (!container)
        return;
    // Direct children only: controls inside a nested box keep their state.
    for (QWidget *controle : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel *>(controle) || !tags.contains(TagControle(controle)))
            continue;
        if (habilitar)
            controle->setEnabled(ligar);
        else
            controle->setVisible(ligar);
    }
}

// The pages' boxes are searched first, so a control inside one wins over another of the same name
// elsewhere in the tab widget.
QWidget *Ache_Campo(const QString &nome, QWidget *componente)
{
    if (!componente)
        return nullptr;
    if (auto *abas = qobject_cast<QTabWidget *>(componente)) {
        for (int i = 0; i < abas->count(); ++i) {
            QWidget *pagina = abas->widget(i);
            auto *caixa = pagina->findChild<QWidget *>(QStringLiteral("SCROLL_") + pagina->objectName().mid(6, 3));
            if (QWidget *achado = caixa ? caixa->findChild<QWidget *>(nome) : nullptr)
                return achado;
        }
    }
    return componente->findChild<QWidget *>(nome);
}

namespace {

class fctl_TFiltroEnter : public QObject
{
public:
    fctl_TFiltroEnter(QObject *dono, std::function<void()> acao)
        : QObject(dono)
        , FAcao(std::move(acao))
    {
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                FAcao();
                // True ends the event here; other keys go on to the control.
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> FAcao;
};

} // namespace

// The filter is a child of the control and goes with it. A second call adds a second filter, and
// Qt asks the newest first, so its action alone runs.
void AoTeclarEnter(QWidget *controle, std::function<void()> acao)
{
    controle->installEventFilter(new fctl_TFiltroEnter(controle, std::move(acao)));
}
