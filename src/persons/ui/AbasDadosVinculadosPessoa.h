#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QTabWidget;

// The older person register's tabs of what other modules hold for the
// current person (properties, businesses, credits, property-tax
// instalments, inscribed debts, school enrolments): each tab is added to
// the register's page control when its VIS… parameter of module DRYX is
// "S", and its grid is opened only while the tab is shown.
class TAbasDadosVinculadosPessoa : public QObject
{
    Q_OBJECT

public:
    // `codigoPessoa` and `nomePessoa` give the register's current person
    // (P000 and P001 of DRYX_PESSOAS) whenever a tab opens.
    TAbasDadosVinculadosPessoa(QTabWidget *abas, std::function<QVariant()> codigoPessoa,
                               std::function<QString()> nomePessoa, QObject *dono = nullptr);

    // Opens the query of the tab now shown and closes the others; the
    // register calls it on every page change and after moving to another
    // person.
    void PaginaMudou();

private:
    QTabWidget *FAbas = nullptr;
    std::function<QVariant()> FCodigoPessoa;
    std::function<QString()> FNomePessoa;
};
