#pragma once

#include <QWidget>

class TGradeKolt;

// The footer under a grid's rows: each column's summaries (the grid's
// TextoRodape) in a cell as wide as the column and in the same place, so it
// follows the columns as they are widened, moved, hidden or scrolled.
class TRodapeGrade : public QWidget
{
    Q_OBJECT

public:
    explicit TRodapeGrade(TGradeKolt *grade);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    TGradeKolt *FGrade;
};
