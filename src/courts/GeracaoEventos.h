#pragma once

#include "ExecucaoLote.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The fixed petition events of every process whose initial filing was sent
// (KOLT_PETICIONAMENTO: ID_PETICIONAMENTO > 0, ST_PETICIONAMENTO 0,
// ST_ENVIO 1). Per process, in this order:
//   - a debt in an open seizure: type 11 for the process's open lot of the
//     highest id;
//   - otherwise, paid off (status 3, or every debt paid; no debts counts as
//     paid): the first of 3 (a settling occurrence 139 changed after the
//     latest reversal 140), 1 (a paid agreement carnê of its debts), 2 (a
//     paid guide holding one of its debts), 4 (an active deposit whose
//     shares add up to 1);
//   - otherwise, in agreement (status 1) with instalments of its carnê in
//     status 4, 5, 6 or 12: type 10;
//   - otherwise, open (status 0) with paid debts: 5 per carnê, 6 for the
//     first guide, 7 per settling occurrence 215 changed after the debt's
//     latest reversal 216, 8 per active deposit holding a share;
//   - always: 9 per cancelled debt, 12 per debt amended after the filing.
// An event is written only when its type is active and the process has no
// event of that type and origin yet.

// One process to walk.
struct TProcessoEventos
{
    int Id = 0;
    int Status = 0;
    QVariant Carne;          // ID_CARNE: the agreement carnê
    QDateTime Ajuizamento;   // the earliest sent filing's protocol date
};

// A debt of the process.
struct TDividaEventos
{
    int Id = 0;
    int Status = 0;          // D029
    int Carne = 0;           // D012
    QDateTime Cancelamento;  // D039
};

// An event to write: its type, its origin row and when the fact happened.
struct TEventoGerado
{
    int Tipo = 0;
    int Origem = 0;
    QDateTime Data;

    bool operator==(const TEventoGerado &outro) const = default;
};

// An occurrence of a settlement or of its reversal.
struct TOcorrenciaEventos
{
    int Referencial = 0;
    int Motivo = 0;
    QDateTime Data;
    QDateTime Alteracao;     // ULT_ALTERACAO
};

// An active judicial deposit and the sum of the shares it paid.
struct TDepositoEventos
{
    int Id = 0;
    QDateTime Data;
    double Fracoes = 0;
};

// What the rules read, one question at a time, so that a process asks only
// what its branch needs. The program reads through TConsulta; the
// benchmark's baseline through bare statements.
class IFonteEventos
{
public:
    virtual ~IFonteEventos() = default;
    virtual QList<TDividaEventos> Dividas(int processo) = 0;
    // The open seizure lot of the highest id holding a debt of the process.
    virtual std::optional<TEventoGerado> Penhora(int processo) = 0;
    // The process's occurrences ("KOPR") of the reasons 139 and 140.
    virtual QList<TOcorrenciaEventos> OcorrenciasProcesso(int processo) = 0;
    // A paid agreement carnê (status 10, TIPO_CARNE up to 5 or above 20)
    // of the process's debts with instalments in status 0, 1, 3 or 7,
    // dated the latest payment of those.
    virtual std::optional<TEventoGerado> CarneQuitado(int processo) = 0;
    // The first paid guide of the module holding one of the process's
    // debts (only its paid ones with somentePagas).
    virtual std::optional<TEventoGerado> Guia(int processo, bool somentePagas) = 0;
    virtual QList<TDepositoEventos> Depositos(int processo) = 0;
    // The agreement carnê when it has instalments in status 4, 5, 6 or 12,
    // dated its creation.
    virtual std::optional<TEventoGerado> Acordo(int carne) = 0;
    // The carnê when it is paid (status 10), dated the latest payment of
    // its instalments in status 4, 5, 6 or 12.
    virtual std::optional<TEventoGerado> CarneDivida(int carne) = 0;
    // The debt's occurrences ("KOCD") of the reasons 215 and 216.
    virtual QList<TOcorrenciaEventos> OcorrenciasDivida(int divida) = 0;
    // The active deposits holding a share of the process's paid debts.
    virtual QList<TEventoGerado> DepositosDividasPagas(int processo) = 0;
    // Per debt of the process amended after the date: the earliest such
    // amendment.
    virtual QList<TEventoGerado> Aditamentos(int processo, const QDateTime &ajuizamento) = 0;
};

// The events the rules give for the process, in the order they are
// written. hoje dates a cancelled debt without its cancellation date.
QList<TEventoGerado> EventosDoProcesso(const TProcessoEventos &processo, IFonteEventos &fonte, const QDateTime &hoje);

// The sent filings' processes, in key order.
QList<TProcessoEventos> ProcessosComAjuizamentoEnviado(const QString &conexao);
// The fixed types that are active.
QSet<int> TiposEventoAtivos(const QString &conexao);

// The generation over the connection (a worker's own): each process an
// item of a TExecucaoLote, chunks of ItensPorConfirmacao, each chunk's
// unit first taking the generation's named lock, so that two runs at once
// write each event once; a failing process is refused alone. parar, when
// it answers true, ends the run at the next process (EAbortado).
class TGeracaoEventos
{
public:
    static constexpr int ItensPorConfirmacao = 200;
    static inline const QString Trava = QStringLiteral("KOLT_EVENTOS.GERACAO");

    explicit TGeracaoEventos(const QString &conexao, std::function<bool()> parar = {});

    TResultadoLote Executar();
    const QList<TRecusaLote> &Recusas() const { return FLote.Recusas(); }

private:
    void Processo(const TProcessoEventos &processo, IFonteEventos &fonte, const QSet<int> &ativos);

    QString FConexao;
    std::function<bool()> FParar;
    TExecucaoLote FLote;
};
