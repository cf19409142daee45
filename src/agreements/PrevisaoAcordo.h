#pragma once

#include "RelatorioAcordo.h"

#include <QDate>
#include <QString>

// What the forecast prints of the new-agreement wizard and of the execution
// agreement share: which entries of their print menus a module parameter
// allows, the report's title, the inscription line with a business's
// predecessors and successors, and where the debtor lives.

// An entry of a print menu is allowed when the comma list of the parameter
// holds its code: the normal one outside a simulation, the other in one.
bool RelatorioPrevisaoPermitido(const QString &lista, int codigoNormal, int codigoSimulacao, bool simulacao);

// "SIMULAÇÃO DE VALORES PARA O DIA: 02/05/2024  formula  user" in a
// simulation, else "Previsão do Acordo  formula  user".
QString TituloPrevisao(bool simulacao, const QDate &data, const QString &formula, const QString &usuario);

// The inscription line: "Antecessora: a,b" for a business with
// predecessors, then "  Inscrição: " and the inscription without blanks,
// then "  Sucessora: c,d" for a business with successors.
QString LinhaInscricao(const QString &inscricao, const QString &modulo);

// The contributor and address of the business at the end of the successor
// chain that starts at the business of that key (DRYX_MOBILIARIO.REFERENCIAL);
// a chain that comes back to a business already visited ends there. Empty
// when the business does not exist.
struct TSucessorAtual
{
    int Referencial = 0;
    QString Inscricao;
    QString Contribuinte;
    QString Numero;
    QString Endereco;
    QString Bairro;
    QString Cidade;
    QString Estado;
};
TSucessorAtual SucessorAtual(int referencialMobiliario);

// The address of a debt's debtor: the property's (IPTU, BLQ), the
// business's (PONF), else the main address of the debtor person.
struct TEnderecoDivida
{
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString Estado;
};
TEnderecoDivida EnderecoDivida(int divida);
