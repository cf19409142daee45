#pragma once

#include "DadosVinculadosPessoa.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QWidget;
class TConjuntoDados;
class TGradeKolt;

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
    // person. A query that fails is reported and leaves its grid empty.
    void PaginaMudou();

    // The grids and data sets of the tabs; null for a tab its parameter
    // hides. The businesses' tab holds two lists.
    TGradeKolt *grdImoveis = nullptr;
    TGradeKolt *grdComercio = nullptr;
    TGradeKolt *grdSocios = nullptr;
    TGradeKolt *grdCreditos = nullptr;
    TGradeKolt *grdTributos = nullptr;
    TGradeKolt *grdDivida = nullptr;
    TGradeKolt *grdEducacao = nullptr;
    TConjuntoDados *qryImoveis = nullptr;
    TConjuntoDados *qryComercio = nullptr;
    TConjuntoDados *qrySocios = nullptr;
    TConjuntoDados *qryCreditos = nullptr;
    TConjuntoDados *qryTributos = nullptr;
    TConjuntoDados *qryDivida = nullptr;
    TConjuntoDados *qryEducacao = nullptr;
    // "Apenas pendentes" of the debts' tab, "Imprimir Grid" of the tributes'.
    QCheckBox *chkApenasPendentes = nullptr;
    QPushButton *btnImprimirGrid = nullptr;

private:
    struct TPagina
    {
        TDadoVinculado Dado;
        QWidget *Pagina = nullptr;
    };

    QWidget *CriarPagina(TDadoVinculado dado);
    QWidget *PaginaImoveis();
    QWidget *PaginaComercio();
    QWidget *PaginaCreditos();
    QWidget *PaginaTributos();
    QWidget *PaginaDivida();
    QWidget *PaginaEducacao();
    TGradeKolt *NovaGrade(QWidget *pai, TConjuntoDados *&dados, const QString &nome, const QString &banda);

    // The grids of a tab with their data sets.
    using TListas = QList<QPair<TGradeKolt *, TConjuntoDados *>>;
    TListas Listas(TDadoVinculado dado) const;
    void Abrir(TDadoVinculado dado);
    void Fechar(TDadoVinculado dado);
    bool Mostrada(TDadoVinculado dado) const;
    void ApenasPendentesClick();
    void ImprimirGridClick();

    QTabWidget *FAbas = nullptr;
    std::function<QVariant()> FCodigoPessoa;
    std::function<QString()> FNomePessoa;
    QList<TPagina> FPaginas;
};
