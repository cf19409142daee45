#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Keeps a widget's windows open while it lives: the window holding the
// widget, the MDI sub-window around it and the main window refuse every
// close and tell the clerk why. A window whose loop runs on the main thread
// (repainting between items) takes one for the length of the run: closing
// it then would destroy the widgets and data the loop is still using.
class TTravaFechamento : public QObject
{
public:
    explicit TTravaFechamento(QWidget *widget);
    // The same, telling the clerk a window's own reason under its title.
    TTravaFechamento(QWidget *widget, const QString &aviso, const QString &titulo);
    ~TTravaFechamento() override;

    TTravaFechamento(const TTravaFechamento &) = delete;
    TTravaFechamento &operator=(const TTravaFechamento &) = delete;

    // "Há um processamento em andamento. ..."
    static const QString Aviso;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QList<QPointer<QWidget>> FJanelas;   // the widget and its ancestors
    QString FAviso;
    QString FTitulo;
};
