#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The instalment picker of the debt details: the origin module's
// instalments of the debt's origin inscription that are not yet details of
// the debt, and the chosen one's value split into a tax and a fee part in
// the proportion of its carnê's account movements.

// The instalment chosen; RefParcela and Parcela -1 when none.
struct TInfoParcela
{
    int RefParcela = -1;
    int Parcela = -1;
    QDate Vencimento;
    double ValorImposto = 0;
    double ValorTaxa = 0;
};

// An instalment offered.
struct TParcelaOferecida
{
    int RefParcela = 0;
    int RefCarne = 0;
    int Parcela = 0;
    int Status = 0;
    QString Tributo;   // the tribute's description
    QDate Vencimento;
    double Valor = 0;
};

class TPegarParcelas
{
public:
    // The module's competences, newest first.
    static QStringList Competencias(const QString &modulo);
    // The competence a list entry stands for: none for the first ("Todas"
    // or "Todos"), the entry itself for BLQ, else the year followed by "00".
    static QString CompetenciaEscolhida(const QString &modulo, const QString &entrada, bool primeira);
    // The instalments of the inscription's carnês (status above 1 and other
    // than 6; the instalment numbered above 0 and of status 0, 1, 3 or 7)
    // that no debt of that year and inscription holds as an active or
    // inactive detail; of the competence only, when one is given.
    static QList<TParcelaOferecida> Listar(const QString &modulo, const QString &inscricao, const QString &ano,
                                           const QString &competencia);
    // The instalment with its value split by the carnê's movements of tax
    // (account type 0) and fee (type 1), of the competence for every module
    // but ZOC when one is given. ZOC and BLQ are all fee; a carnê without
    // such movements is all tax.
    static TInfoParcela Dividir(const QString &modulo, const TParcelaOferecida &parcela, const QString &competencia);
};
