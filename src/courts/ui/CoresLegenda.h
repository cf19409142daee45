#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QWidget;

// The colours of the filing legends: the default of each box, replaced by
// the user's own from "legendapet.ini" in the folder of his grid layouts,
// a section per legend, the box's name as key. A colour is written as a
// colour name or as "$00" followed by the blue, green and red bytes in
// hexadecimal ("$00DFFECF" is 207, 254, 223).
class TCoresLegenda
{
public:
    static inline const QString SecaoAjuizamento = QStringLiteral("CORESAJUIZAMENTO");

    // Reads the user's colours of the section.
    explicit TCoresLegenda(const QString &secao = SecaoAjuizamento);

    // The box's colour: the user's, else its default (invalid for an
    // unknown box).
    QColor Cor(const QString &caixa) const;
    // Keeps the user's colour of the box, or forgets it (the default
    // returns).
    void Gravar(const QString &caixa, const QColor &cor);
    void Restaurar(const QString &caixa);

    static QString Arquivo();
    static QColor PadraoDe(const QString &caixa);
    // The colour of the text; invalid when it is none.
    static QColor LerCor(const QString &texto);
    // "$00" + blue, green, red.
    static QString TextoCor(const QColor &cor);

private:
    QString FSecao;
    QHash<QString, QColor> FCores;
};

// A legend strip: a square of each box (name, caption) painted in the
// user's colour of the section, and its caption when it has one. A right
// click offers
// "Alterar cor da legenda" (a colour dialog; the colour is kept and
// aoMudar runs) and "Retornar à cor original" (the user's colour is
// forgotten; the default returns when the window is next opened).
QWidget *LegendaCores(QWidget *pai, const QString &secao, const QList<QPair<QString, QString>> &caixas,
                      const std::function<void()> &aoMudar = {});
