#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class IControleProgresso;

// The reactivation, in one run, of the latest cancelled agreement of each
// debt the clerk listed (ReativaAcordo). The run is one transaction: each
// reactivation a nested unit, a refused agreement leaving nothing of itself
// and listed, any error undoing the whole run.
class TReativacaoEmLote
{
public:
    static inline const QString Titulo = QStringLiteral("Reativar Acordos");
    static inline const QString TelaAuditoria = QStringLiteral("Lote");

    // The list's condition: open debts without an agreement, of the filing
    // ("S" in execution, "N" otherwise).
    static QString Condicao(bool emExecucao);
    // The filter field "Lote de Cancelamento": the cancellation batch of
    // the debt's latest recorded agreement among carnês of type below 5.
    static QString ExpressaoLoteCancelamento();

    explicit TReativacaoEmLote(IControleProgresso *progresso = nullptr);

    // Reactivates the debts' agreements, the debts in their order. A debt
    // whose agreement this run already brought back is passed over. Throws
    // the first error, with the whole run undone.
    void Executar(const QList<int> &dividas);

    // "D000 = 7 - Ref_Acordo = 12 - <reason>", one line per refused debt.
    const QStringList &Recusas() const { return FRecusas; }
    int Reativados() const { return FReativados; }

private:
    IControleProgresso *FProgresso;
    QStringList FRecusas;
    int FReativados = 0;
};

// The texts the reactivation list shows for a debt's codes: its filing, its
// status, the books of its inscription and execution, its debtor's name.
// Each book and person is read once (bound) and kept while the object
// lives.
class TTextosReativacao
{
public:
    // D016: "Em Ajuizamento", "Em Execução" or "Não Ajuizado".
    static QString Ajuizamento(const QVariant &d016);
    // D029: the debt status's text; empty for a null.
    static QString Status(const QVariant &d029);
    // D002: the book's number, "Sem Livro" when null, not above 0 or unknown.
    QString LivroDivida(const QVariant &d002);
    // D026: the book's number, empty when null, -1 or unknown.
    QString LivroExecucao(const QVariant &d026);
    // D011: the person's name, empty when null or unknown.
    QString Pessoa(const QVariant &d011);

private:
    QString Livro(int referencial);

    QHash<int, QString> FLivros;
    QHash<int, QString> FPessoas;
};
