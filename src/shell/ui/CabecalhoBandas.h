#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class TGradeKolt;

// The band row above a grid's column titles: each band's caption over the
// columns it holds, as wide as they are together. A band whose columns are
// all hidden does not show; a band whose columns the clerk split apart shows
// once over each run of its columns.
class TCabecalhoBandas : public QWidget
{
    Q_OBJECT

public:
    explicit TCabecalhoBandas(TGradeKolt *grade);

    struct TTrecho
    {
        QString Titulo;
        QRect Retangulo;   // in the grid's rows' coordinates
    };
    // The captions shown, left to right.
    QList<TTrecho> Trechos() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    TGradeKolt *FGrade;
};
