#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QToolButton>

class QRubberBand;

// A desktop shortcut: a flat button of fixed size, picture above caption,
// named "btn" + Tag with the Tag in its "Tag" property. It can be dragged
// to another place (it never lands left of 20 or above 70); a click that
// ends where it started opens its window through the dispatcher.
class TBotaoAtalho : public QToolButton
{
    Q_OBJECT

public:
    TBotaoAtalho(int tag, const QString &descricao, const QString &imagem, QWidget *superficie);

    int Tag() const;

protected:
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;

private:
    QPoint FInicio;            // press position, in the button
    bool FArrastando = false;
    QPointer<QRubberBand> FRetangulo;
};

// The desktop-shortcut manager of the main window: puts the user's
// shortcuts on a surface (the main window's MDI area), clears them, lines
// them up and writes their positions back.
class TDeskTop : public QObject
{
    Q_OBJECT

public:
    explicit TDeskTop(QObject *pai = nullptr);

    // Creates the user's shortcuts that the surface does not show yet.
    // Throws EKoltErro "Erro: " + the window's class + "->LoadLayout"... on
    // failure.
    void LoadLayout(QWidget *superficie);
    // Removes every shortcut from the surface.
    void ClearLayout(QWidget *superficie);
    // Writes every shortcut's position back; failures are ignored.
    void SaveLayout();
    // Lines the shortcuts up in rows (1) or columns (0).
    void AlinharIcones(int horizontal);

    QList<TBotaoAtalho *> Botoes() const;

private:
    QPointer<QWidget> FSuperficie;
};
