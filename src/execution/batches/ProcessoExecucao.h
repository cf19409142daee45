#pragma once

#include <QColor>
#include <QString>

// The execution process (KOLT_EXECUCAO): its status codes, their texts and
// colours, the attachment types, and the SQL fragments the process lists
// use to show a process's situation and values from its debts. Every
// fragment is an expression over the process row under the alias given
// (E by default), to be placed in a select list over KOLT_EXECUCAO.

enum class TStatusProcesso {
    EmAberto = 0,
    EmAcordo = 1,
    EmAjuizamento = 2,
    Quitado = 3,
    Cancelado = 4,
    Suspenso = 5,
    Desmembrado = 6,
};

// "Em Aberto" ... "Desmembrado"; empty for an unknown code.
QString TextoStatusProcesso(int status);
// The colour a list paints the status in; invalid (no colour) for a split
// process and an unknown code.
QColor CorStatusProcesso(int status);

// Attachment types, as TipoApensamento computes them.
enum class TApensamento { Apensado = 0, Mestre = 1, Normal = 2 };
QString TextoApensamento(int tipo);

namespace SqlProcesso {

// The situation shown for the process: the status text, or "Em Acordo
// (C.A)" for an agreement without carnê, "Ajuizado S/P" for an open process
// without court number, "Excluido" for a cancelled one no debt points to,
// "Arrematado" for an open one auctioned, and the settled text followed by
// " por Arrematação" when an auctioned process has active deposits.
QString Situacao(const QString &e = QStringLiteral("E"));
// 0 attached to another process, 1 master of at least two, 2 normal.
QString TipoApensamento(const QString &e = QStringLiteral("E"));
// The updated value of the debts still below status 3.
QString ValorAtualizado(const QString &e = QStringLiteral("E"));
// What the debts still owe: open debts whole, debts in agreement by the
// share of their carnê's unpaid instalments (rounded up to the cent),
// others nothing.
QString ValorDevido(const QString &e = QStringLiteral("E"));
// The active judicial deposits.
QString DepositosJudiciais(const QString &e = QStringLiteral("E"));
// The court costs not fully paid, by the one expense rule.
QString CustasJudiciais(const QString &e = QStringLiteral("E"));

} // namespace SqlProcesso
