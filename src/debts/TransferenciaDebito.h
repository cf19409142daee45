#pragma once

#include "AcoesDivida.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Moving a debt, or every debt of an execution, to another origin
// inscription of its module (the debtor becomes that inscription's person)
// or to another taxpayer (the inscription stays; for ZOC the person's id is
// the inscription). The occurrence, the change memory and the update of
// the debt rows are one unit of work, the rows locked first and the
// current debtor read again under the lock, so that two clerks moving one
// debt record each other's change as the previous one.

// A debtor: the debt's inscriptions and the person.
struct TInfoDevedor
{
    QString InscricaoOrigem;   // D019
    QString InscricaoDivida;   // the debt the debtor was read from (D000)
    int IDPessoa = -1;   // -1: unknown
    QString Nome;
};

enum class TTipoTransferencia { Inscricao = 0, Contribuinte = 1 };

// A taxpayer change recorded in a debt's change memory.
struct TLinhaTransferencia
{
    QDateTime Data;
    QString Anterior;   // the previous owner's name
    QString Usuario;    // who moved it
    QString Atual;      // the new owner's name
};

// The taxpayer changes of the debt (execucao false) or of every debt of
// the execution, oldest first.
QList<TLinhaTransferencia> ConsultarTransferencias(int identificador, bool execucao);

class TTransferenciaDebito
{
public:
    static inline const QString Titulo = QStringLiteral("Transferir Débitos");
    static inline const QString NaoInformado = QStringLiteral("**NÂO INFORMADO**");

    // The register's check before the wizard: an open debt, not awaiting
    // protest, and a filing state TRADEBEX allows (ERecusa).
    static void ConferirDivida(const TDividaAcao &divida, bool transferirEmExecucao);

    // One debt (execucao 0) or every debt of an execution (divida 0).
    TTransferenciaDebito(const QString &modulo, const QString &inscricao, int divida, int execucao);

    const QString &Modulo() const { return FModulo; }
    int Divida() const { return FDivida; }
    int Execucao() const { return FExecucao; }
    // The inscription choice has a register to check against only for PONF,
    // IPTU and BLQ; ZOC debts move to another taxpayer only.
    bool PermiteInscricao() const;

    // The current debtor: the debt, or the execution's first debt not yet
    // moved to another taxpayer (none: NaoInformado, id -1).
    TInfoDevedor DevedorAtual() const;

    // The new debtor of an inscription of the origin module's register:
    // "Inscrição inválida!..." when the register lacks it, "Contribuinte
    // inválido!..." when no person answers for it (ERecusa).
    TInfoDevedor DevedorDaInscricao(const QString &inscricao) const;
    // A picked person; "Contribuinte inválido!..." for none or an unknown one.
    TInfoDevedor DevedorDaPessoa(int pessoa) const;

    // "Confirma a transferência de débito ... para ...?"
    QString TextoConfirmacao(TTipoTransferencia tipo, const TInfoDevedor &atual, const TInfoDevedor &novo) const;
    // The occurrence's lines.
    QStringList TextoOcorrencia(TTipoTransferencia tipo, const TInfoDevedor &atual, const TInfoDevedor &novo) const;

    // Records the occurrence (asking the process as PROCESSO says), the
    // change memory of each debt whose D019 or D011 changes, and the update,
    // in one unit. False when the process was refused or cancelled: nothing
    // is written. The key KOLT_GERE_TRDCA is checked here too.
    bool Transferir(TTipoTransferencia tipo, const TInfoDevedor &novo);

private:
    TInfoDevedor LerDevedor() const;

    QString FModulo;
    QString FInscricao;
    int FDivida = 0;
    int FExecucao = 0;
};
