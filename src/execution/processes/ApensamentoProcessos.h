#pragma once

#include <QList>
#include <QString>

// Attaching execution processes to a master process (ID_MESTRE names the
// master; a standalone process names itself) and handing a court number
// over to a process without one. Each action is one unit of work: a
// failure leaves every process as it was.
namespace ApensamentoProcessos {

// A process as the attach dialogs show it; the inscription, module and
// debtor are those of one of its debts, the value the sum of its debts'.
struct TLinhaApensamento
{
    int IdExecucao = 0;
    int IdMestre = 0;
    QString Vara;          // the court's number
    QString Protocolo;     // protocol "/" year
    QString Processo;      // court process "/" year
    QString SubExecucao;
    QString Sequencia;     // administrative process "/" year
    QString Procurador;
    QString Inscricao;
    QString Modulo;
    QString Contribuinte;
    double ValorAtualizado = 0;
};
QList<TLinhaApensamento> Linhas(const QList<int> &processos);

// The open, standalone processes, other than the master and with nothing
// attached to them, having a debt of the inscription (porContribuinte
// false) or of the debtor (true).
QList<int> Candidatos(int idMestre, const QString &inscricao, int devedor, bool porContribuinte);
// The open processes attached to the master, with nothing attached to them.
QList<int> Apensados(int idMestre);

// Attaches the processes to the master: a change-memory row "Apensar
// Processo" each and an audit line naming the master's court number.
// Refuses an empty choice ("Selecione ao menos um processo!").
void Apensar(int idMestre, const QString &numeroMestre, const QList<int> &processos);
// Detaches them: each names itself again, memory row "Desapensar
// Processo". Refuses an empty choice ("Selecione ao menos um Processo.").
void Desapensar(int idMestre, const QString &numeroMestre, const QList<int> &processos);

// The processes without court number with some cancelled debt.
QList<int> CandidatosNumero();
// The question asked before the change.
QString PerguntaNumero(const QString &numero, int origem, int destino);
// Hands origem's court number, as its text (leading zeros kept), and year
// to destino: origem loses them and keeps the number in PR_ANTIGO, and its
// debts are suspended, but for those paid or cancelled, which keep their
// status. Both processes are read under lock inside the unit: a number with
// a character other than a digit (or none, the number handed on meanwhile),
// and a destino that got a number meanwhile, are refused with nothing
// written.
void AlterarNumero(int origem, int destino);

} // namespace ApensamentoProcessos
