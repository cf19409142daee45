#include "CampoData.h"

#include "Dialogos.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QValidator>

namespace {

// Watches one editor and its calendar, and takes over the typing of the
// editor (see the header).
class cdata_TFiltro : public QObject
{
public:
    explicit cdata_TFiltro(QDateTimeEdit *campo)
        : QObject(campo), FCampo(campo)
    {
        setObjectName(QStringLiteral("cdata_TFiltro"));
    }

    // Makes the typed text the editor's date; false, after telling the
    // clerk, when it is not a date. Nothing typed: true.
    bool Confirmar()
    {
        if (!FDigitando)
            return true;
        const QString texto = FDigitado.trimmed();
        if (texto.isEmpty()) {
            Terminar();
            FCampo->setDateTime(FCampo->minimumDateTime());
            return true;
        }
        const QDate data = DataDigitada(texto);
        if (!data.isValid() || data < FCampo->minimumDate() || data > FCampo->maximumDate()) {
            Avisar(texto);
            return false;
        }
        Terminar();
        const bool vazio = FCampo->dateTime() == FCampo->minimumDateTime();
        if (vazio)
            FCampo->setDateTime(QDateTime(data, QTime(0, 0)));
        else
            FCampo->setDate(data);
        // Shows the date in the editor's format even when it did not change.
        MostrarTexto(FCampo->dateTime().toString(FCampo->displayFormat()));
        return true;
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != FCampo) {
            if (evento->type() == QEvent::Show && FCampo->dateTime() == FCampo->minimumDateTime()) {
                const QDate hoje = QDate::currentDate();
                static_cast<QCalendarWidget *>(objeto)->setCurrentPage(hoje.year(), hoje.month());
            }
            return false;
        }
        if (evento->type() == QEvent::KeyPress && !FCampo->isReadOnly())
            return Tecla(static_cast<QKeyEvent *>(evento));
        if (evento->type() == QEvent::FocusOut && FDigitando && !FAvisando) {
            if (!Confirmar()) {
                FCampo->setFocus();
                return true;   // the editor keeps what was typed, to be corrected
            }
        }
        return false;
    }

private:
    QLineEdit *Editor() const { return FCampo->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly); }

    bool Tecla(QKeyEvent *tecla)
    {
        const int chave = tecla->key();
        if (chave == Qt::Key_Delete) {
            Terminar();
            FCampo->setDateTime(FCampo->minimumDateTime());
            return true;
        }
        if (chave == Qt::Key_Tab || chave == Qt::Key_Backtab || chave == Qt::Key_Return || chave == Qt::Key_Enter) {
            if (!Confirmar())
                return true;
            // Tab leaves the editor instead of walking its day, month and year.
            FCampo->setCurrentSectionIndex(chave == Qt::Key_Backtab ? 0 : FCampo->sectionCount() - 1);
            return false;
        }
        if (tecla->matches(QKeySequence::SelectAll)) {
            // The whole date, not the section the cursor stands in.
            Editor()->selectAll();
            return true;
        }
        if (chave == Qt::Key_Escape && FDigitando) {
            Terminar();
            MostrarTexto(FTextoAnterior);
            return true;
        }
        if (chave == Qt::Key_Backspace && TudoSelecionado()) {
            Comecar();
            FDigitado.clear();
            Mostrar();
            return true;
        }
        if (chave == Qt::Key_Backspace && FDigitando) {
            FDigitado.chop(1);
            Mostrar();
            return true;
        }
        const QString texto = tecla->text();
        if (texto.isEmpty() || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || !texto.at(0).isPrint())
            return false;   // arrows, shortcuts and the like work as usual
        if (!texto.at(0).isDigit() && texto != QStringLiteral("/"))
            return true;   // a date has nothing else
        // What is typed over the whole text replaces it.
        if (TudoSelecionado())
            FDigitado.clear();
        Comecar();
        if (FDigitado.size() < 10)
            FDigitado += texto;
        Mostrar();
        return true;
    }

    bool TudoSelecionado() const
    {
        const QLineEdit *editor = Editor();
        return editor->hasSelectedText() && editor->selectedText() == editor->text();
    }

    void Comecar()
    {
        if (FDigitando)
            return;
        FDigitando = true;
        FDigitado.clear();
        FTextoAnterior = Editor()->text();
        // The editor's own check would rewrite the text while it is
        // typed ("29/02/2023" becomes 28/02/2023): it rests until the
        // typed date is taken or dropped.
        FValidador = Editor()->validator();
        Editor()->setValidator(nullptr);
    }

    void Mostrar() { MostrarTexto(FDigitado); }

    void Terminar()
    {
        if (FDigitando && FValidador)
            Editor()->setValidator(FValidador);
        FDigitando = false;
    }

    // Writes the editor's text without the editor reading it back: left to
    // itself it would take "29/02/2023" as 28/02/2023 while it is typed.
    void MostrarTexto(const QString &texto)
    {
        QLineEdit *editor = Editor();
        const QSignalBlocker bloqueio(editor);
        editor->setText(texto);
        editor->setCursorPosition(int(texto.size()));
    }

    void Avisar(const QString &texto)
    {
        FAvisando = true;
        Dialogos().Mensagem(QStringLiteral("Data inválida"),
                            QStringLiteral("\"") + texto
                                + QStringLiteral("\" não é uma data válida.\nDigite dia, mês e ano, como 15/03/2024 "
                                                 "ou 15032024."),
                            IDialogos::TIcone::Aviso);
        FAvisando = false;
        Mostrar();
    }

    QDateTimeEdit *FCampo;
    bool FDigitando = false;   // the clerk is typing a date not yet taken
    bool FAvisando = false;
    QString FDigitado;
    QString FTextoAnterior;
    QPointer<const QValidator> FValidador;
};

int cdata_Numero(const QString &parte)
{
    bool ok = false;
    const int numero = parte.toInt(&ok);
    return ok ? numero : -1;
}

} // namespace

QDate DataDigitada(const QString &texto)
{
    QString dia, mes, ano;
    static const QRegularExpression comBarras(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    static const QRegularExpression soDigitos(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    const QString limpo = texto.trimmed();
    QRegularExpressionMatch achou = comBarras.match(limpo);
    if (!achou.hasMatch())
        achou = soDigitos.match(limpo);
    if (!achou.hasMatch())
        return QDate();
    int anoNumero = cdata_Numero(achou.captured(3));
    if (achou.captured(3).size() == 2)
        anoNumero += 2000;
    return QDate(anoNumero, cdata_Numero(achou.captured(2)), cdata_Numero(achou.captured(1)));
}

void PrepararCampoDataVazia(QDateTimeEdit *campo, const QDateTime &vazia)
{
    campo->setMinimumDateTime(vazia);
    campo->setSpecialValueText(QStringLiteral(" "));
    auto *filtro = new cdata_TFiltro(campo);
    campo->installEventFilter(filtro);
    if (campo->calendarPopup() && campo->calendarWidget() != nullptr)
        campo->calendarWidget()->installEventFilter(filtro);
}

QDate DataDoCampo(const QDateTimeEdit *campo)
{
    return campo->dateTime() == campo->minimumDateTime() ? QDate() : campo->date();
}

void MostrarDataNoCampo(QDateTimeEdit *campo, const QDate &data)
{
    if (data.isValid())
        campo->setDate(data);
    else
        campo->setDateTime(campo->minimumDateTime());
}

bool ConfirmarDataDigitada(QDateTimeEdit *campo)
{
    auto *filtro = campo->findChild<cdata_TFiltro *>(QStringLiteral("cdata_TFiltro"), Qt::FindDirectChildrenOnly);
    return filtro == nullptr || filtro->Confirmar();
}

bool ConfirmarDatasDigitadas(QWidget *janela)
{
    for (QDateTimeEdit *campo : janela->findChildren<QDateTimeEdit *>()) {
        if (!ConfirmarDataDigitada(campo)) {
            campo->setFocus();
            return false;
        }
    }
    return true;
}

QDateTimeEdit *NovoCampoDataVazia(QWidget *pai, const QString &nome)
{
    auto *campo = new QDateTimeEdit(pai);
    campo->setObjectName(nome);
    campo->setCalendarPopup(true);
    PrepararCampoDataVazia(campo);
    campo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return campo;
}
