#include "CampoData.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>

namespace {

// Watches one editor and its calendar.
class cdata_TFiltro : public QObject
{
public:
    explicit cdata_TFiltro(QDateTimeEdit *campo)
        : QObject(campo), FCampo(campo)
    {
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        const bool vazio = FCampo->dateTime() == FCampo->minimumDateTime();
        if (objeto == FCampo && evento->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete && !FCampo->isReadOnly()) {
            FCampo->setDateTime(FCampo->minimumDateTime());
            return true;
        }
        if (objeto != FCampo && evento->type() == QEvent::Show && vazio) {
            const QDate hoje = QDate::currentDate();
            static_cast<QCalendarWidget *>(objeto)->setCurrentPage(hoje.year(), hoje.month());
        }
        return false;
    }

private:
    QDateTimeEdit *FCampo;
};

} // namespace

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
