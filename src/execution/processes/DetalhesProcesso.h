#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The details page of an execution process: what it shows and edits, the
// checks of its save and the save itself, with the change memory of every
// field that changed.

// The fields of the page. Texts as typed; ids null when none is chosen.
struct TDetalhesProcesso
{
    int Id = 0;
    QString Processo;          // PR_EXECUCAO
    QString ProcessoAno;       // PR_EXECUCAO_ANO
    QString Protocolo;         // PT_FORUM
    QString ProtocoloAno;      // PT_FORUM_ANO
    QString Cnj;               // PROCESSO_CNJ, digits
    QString Federal;           // characters 1-20 the number, 21-26 the year
    QVariant Vara;             // ID_VARA
    QVariant Procurador;       // ID_PROCURADOR
    QString GarePago = QStringLiteral("N");
    QString HonorarioPago = QStringLiteral("N");
    QVariant Leilao;           // DT_LEILAO
    bool Arrematado = false;
    QVariant SituacaoJuridica; // ST_JURIDICO
    QVariant Despacho;         // DT_DESPACHO
    bool Embargos = false;     // ST_EMBARGOS
    QVariant SubExecucao;      // PR_SUBEXECUCAO, read only
    int Status = 0;            // read only
};

// The process as the page shows it when editing starts; ERecusa when gone.
TDetalhesProcesso LerDetalhesProcesso(int idExecucao);

// The federal number box: number then year, blank-padded to 20.
QString CaixaFederal(const QVariant &numero, const QVariant &ano);

// The messages of the save's checks, in order (empty: it may save).
QStringList ConferirDetalhes(const TDetalhesProcesso &detalhes);

// Saves the page in one unit of work. The process row is locked first and
// must still hold what editing started from (original), else
// ERegistroDesatualizado and nothing is written. The checks refuse with
// ERecusa ("Salvar Processo"); a number, year and court another process
// holds is refused ("Processo já existe para o ano e vara selecionada")
// unless podeDuplicar, and then aceitarDuplicado decides (false: EAbortado).
// Writes the memory rows of the changed fields and the audit lines, and
// numbers a sub-execution still to be numbered (negative) under the court
// process's lock.
void SalvarDetalhesProcesso(const TDetalhesProcesso &novo, const TDetalhesProcesso &original, bool podeDuplicar,
                            const std::function<bool()> &aceitarDuplicado);

// The sub-execution a process still to be numbered receives: 1 + the
// greatest of its number, year and court (1 when none), read under that
// court process's lock in the transaction open on the connection.
int ProximaSubExecucao(const QString &processo, const QString &ano, const QVariant &vara,
                       const QString &conexao = QString());

// The texts of "Pagamentos do Sistema:" from the flag paid outside the
// system ("S"/"N") and the fraction paid through it.
QString TextoPagamentoGare(const QString &garePago, double fracao);
QString TextoPagamentoHonorario(const QString &honorarioPago, double fracao);

struct TPagamentosProcesso
{
    QString Gare;
    QString Honorario;
};
// Both texts for the process: its flags, and the fractions of its standing
// debt (for a removed process its first history debt).
TPagamentosProcesso PagamentosProcesso(int idExecucao);
