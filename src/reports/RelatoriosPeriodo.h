#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

class TConjuntoDados;
class TConsulta;

// What the period reports share: lists of chosen codes bound to their
// statement, in-memory line sets, amounts read from a result and the bounds
// of an inclusive period.
namespace RelatoriosPeriodo {

// "(:P0, :P1, ...)" for quantidade values named after prefixo.
QString ListaVinculada(const QString &prefixo, int quantidade);
// Binds the values of ListaVinculada.
void VincularLista(TConsulta &consulta, const QString &prefixo, const QVariantList &valores);
QVariantList Valores(const QStringList &textos);
QVariantList Valores(const QList<int> &numeros);

// Opens the set empty with these fields (name and type), in this order.
void CriarLinhas(TConjuntoDados &linhas, const QList<std::pair<QString, QMetaType::Type>> &campos);

// A money value of a result: null as 0, rounded to cents.
double Dinheiro(const QVariant &valor);

// The first instant of a day and of the day after another: a period from
// inicio to fim inclusive is "x >= Inicio(inicio) and x < FimExclusivo(fim)",
// so the last day counts whatever its time.
QDateTime Inicio(const QDate &dia);
QDateTime FimExclusivo(const QDate &dia);

// A date as the reports print it (dd/MM/yyyy); empty for none.
QString TextoData(const QVariant &valor);

// The choice lists of the option windows: id (or code) and text.
using TItensEscolha = QList<std::pair<QVariant, QString>>;
// The active occurrence kinds of debt cancellations (system codes 120, 210
// and 214), in id order.
TItensEscolha TiposOcorrenciaCancelamento();
// The active occurrence kinds of execution processes (subject 3), by name.
TItensEscolha TiposOcorrenciaExecucao();
// The active occurrences of a kind, in id order.
TItensEscolha OcorrenciasDoTipo(int tipo);
// The tributes in code order: the code, and "code description".
TItensEscolha Tributos();

} // namespace RelatoriosPeriodo
