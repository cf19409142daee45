#pragma once

#include <QString>
#include <QVariant>

// The rules of the chart of accounts of a module (ZEQ_PLANO_CONTAS): the
// 24 system accounts, the numbering of the users' accounts from 1001, the
// decimals by type and the checks of a save or a deletion.

// An account as its register edits it.
struct TContaPlano
{
    int Conta = 0;
    QString Nome;
    QString Descricao;
    QString Variavel;             // "C_" + up to 8 characters
    QVariant Tipo;                // 0 Impostos, 1 Taxas, 2 Auxiliares; null: not chosen
    QString Ativa = QStringLiteral("S");
    QString PassaProximoMes = QStringLiteral("N");
    int OrdemImpressao = 0;
    int TipoValor = 0;
    int RecebeLancamento = 1;
    QString Resumo = QStringLiteral("N");
    QString Competencia;
    int Classificacao = 0;
    int Decimais = 2;
    QString UsarExecucao = QStringLiteral("S");
};

// A refusal: the message, its title, and whether it shows as an error
// (else as a warning).
struct TRecusaConta
{
    QString Mensagem;
    QString Titulo;
    bool Erro = false;
    bool Recusada() const { return !Mensagem.isEmpty(); }
};

namespace PlanoContas {

// The system's accounts are numbered up to 1000; the users' from 1001.
inline constexpr int UltimaContaSistema = 1000;

// Creates the system accounts above the largest one below 1000 the module
// has (of any competence); gives how many it created. A gap below that
// largest number stays.
int CriarContasDoModulo(const QString &modulo);
// The number of a new user account: one above the largest, 1001 for the
// first.
int ProximaConta(const QString &modulo);
// The decimals an account of that type keeps: 2 for Impostos and Taxas,
// never below 0.
int DecimaisDoTipo(const QVariant &tipo, int decimais);
// The type names shown: "Impostos", "Taxas", "Auxiliares".
QString NomeTipo(const QVariant &tipo);

// Why an account cannot be edited or deleted; none when it can.
TRecusaConta RecusaEdicao(int conta);
TRecusaConta RecusaExclusao(const QString &modulo, int conta);
// Why the account cannot be stored, in the order the register checks.
TRecusaConta RecusaGravacao(const TContaPlano &conta);

// Stores a new or changed account with its audit line, in one transaction.
void Gravar(const QString &modulo, const TContaPlano &conta, bool nova, const QString &chave,
            const QString &legendaAuditoria);
// Deletes the account with its audit line, in one transaction.
void Excluir(const QString &modulo, const TContaPlano &conta, const QString &chave,
             const QString &legendaAuditoria);

} // namespace PlanoContas
