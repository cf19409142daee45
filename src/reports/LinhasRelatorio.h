#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>

// What the receipts, filing and agreement reports share in building their
// printed lines: an in-memory data set made from its fields, and amounts
// read from a statement as the reports show them.

// A field of the lines: name, type and, where a grid or a spreadsheet shows
// it, its column title (the name when empty).
struct TCampoLinha
{
    TCampoLinha(QString nome, QMetaType::Type tipo, QString rotulo = QString())
        : Nome(std::move(nome))
        , Tipo(tipo)
        , Rotulo(std::move(rotulo))
    {
    }

    QString Nome;
    QMetaType::Type Tipo = QMetaType::QString;
    QString Rotulo;
};

// An empty in-memory data set with these fields, ready for Adicionar.
std::unique_ptr<TConjuntoDados> NovasLinhas(const QString &nome, const QList<TCampoLinha> &campos);

// An amount read from a statement: null as 0, rounded to cents.
double ValorLido(const QVariant &valor);

// Sets the fields of the current new line and writes it.
void GravarLinha(TConjuntoDados &linhas, const QList<std::pair<QString, QVariant>> &valores);

// A detail band that prints on the lines whose field TIPO is tipo.
TBandaLayout BandaDoTipo(TConjuntoDados *linhas, int tipo, const QString &nome, double altura);

// The debts behind a payment (tipo 1: the guide numeroAcordo's details;
// tipo 0: the agreement numeroAcordo's debts, now and in its history),
// each as its reference, origin module, tribute description and base
// year; none for number 0.
QList<QStringList> DividasDoPagamento(int numeroAcordo, int tipo);
