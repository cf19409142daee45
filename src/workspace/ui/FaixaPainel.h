#pragma once

#include <QString>
#include <QWidget>

// The thin strip beside a side panel that collapses and expands it: an
// arrow at the top and, optionally, a label written upwards. Clicking it
// emits Clicado.
class TFaixaPainel : public QWidget
{
    Q_OBJECT

public:
    TFaixaPainel(const QString &rotulo, QWidget *pai = nullptr);

    QString Seta() const { return FSeta; }
    void DefinirSeta(const QString &seta, const QString &dica);

signals:
    void Clicado();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;

private:
    QString FRotulo;
    QString FSeta;
};
