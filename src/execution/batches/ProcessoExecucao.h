#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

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

// The row of a process as it is read and written. Every column but the key
// is a value that may be null (a process not filed has no court number, a
// process out of agreement no carnê); a new row starts as pre-filing
// leaves it, its master being itself.
struct TProcessoExecucao {
    int Id = 0;
    QVariant Status = int(TStatusProcesso::EmAjuizamento);
    QVariant Mestre;              // ID_MESTRE; null on insert: the process itself
    QVariant SubExecucao = 0;     // PR_SUBEXECUCAO
    QVariant Processo;            // PR_EXECUCAO, as typed
    QVariant ProcessoAno;         // PR_EXECUCAO_ANO
    QVariant ProcessoCnj;         // PROCESSO_CNJ, digits
    QVariant ProcessoFederal;     // PR_EXECUCAO_FEDERAL
    QVariant ProcessoFederalAno;  // PR_EXEC_FEDERAL_ANO
    QVariant LocalAjuizamento;    // LC_AJUIZAMENTO 0 state, 1 federal
    QVariant Eletronico = 0;
    QVariant ProtocoloForum;      // PT_FORUM
    QVariant ProtocoloForumAno;   // PT_FORUM_ANO
    QVariant Sequencia;
    QVariant SequenciaAno;
    QVariant Lote;                // ID_LOTE
    QVariant Vara;                // ID_VARA
    QVariant Procurador;          // ID_PROCURADOR
    QVariant Cartorio;            // ID_CARTORIO
    QVariant FormaInscricao;
    QVariant EnvioForum;          // DT_ENVIO_FORUM
    QVariant RetornoForum;        // DT_RETORNO_FORUM
    QVariant AtualizacaoCalculo;  // DT_ATUALIZACAO_CALCULO
    QVariant Ajuizado;            // VL_AJUIZADO
    QVariant AjuizadoMulta;
    QVariant AjuizadoJuros;
    QVariant AjuizadoCorrecao;
    QVariant Carne;               // ID_CARNE
    QVariant HonorarioPago = QStringLiteral("N");
    QVariant GarePago = QStringLiteral("N");
    QVariant GruPago = QStringLiteral("N");
    QVariant FracaoHono = 0.0;
    QVariant FracaoGare = 0.0;
    QVariant FracaoGru = 0.0;
    QVariant CancelamentoManual = 0;
    QVariant Quitacao;            // DT_QUITACAO
    QVariant Leilao;              // DT_LEILAO
    QVariant Arrematado = 0;
    QVariant SituacaoJuridica = 1; // ST_JURIDICO, key of KOLT_EXECUCAO_STATUS
    QVariant Despacho;            // DT_DESPACHO
    QVariant Embargos = 0;        // ST_EMBARGOS
};

// The process by id; ERecusa when there is none.
TProcessoExecucao LerProcessoExecucao(int idExecucao);
// Inserts the process in one unit of work (a savepoint inside the
// caller's), its key the highest id plus 1 drawn under a lock inside the
// unit, its master itself unless one is given; gives the key, also set in
// processo.
int InserirProcessoExecucao(TProcessoExecucao &processo);
// Writes every column of the process, under its lock, while the row still
// holds what lido (the row as the caller read it) holds: ERecusa when it is
// gone, ERegistroDesatualizado when another station changed it since, and
// then nothing is written.
void GravarProcessoExecucao(const TProcessoExecucao &processo, const TProcessoExecucao &lido);
