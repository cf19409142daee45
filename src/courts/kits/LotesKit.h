#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The electronic lots as the kit windows list them.

// A lot of the generation and signing list with its filing situation
// (ID_ST_LOTE, 1 to 7).
struct TLoteKit
{
    int IdLote = 0;
    QString Descricao;
    QDateTime Abertura;
    QDateTime Encerramento;
    QString Usuario;
    int Situacao = 0;
    QString TextoSituacao;
};

// A lot of the sending list: a lot and the attorney of some of its
// executions, with the counts of their kits by send status.
struct TLoteEnvioKit
{
    int IdLote = 0;
    QString Descricao;
    int TipoLote = 0;
    int IdProcurador = 0;
    QString Procurador;
    int SemEnvio = 0;    // ST_ENVIO 0
    int Enviadas = 0;    // 1
    int ComErros = 0;    // 2
    int EmEnvio = 0;     // 4
};

class TLotesKit
{
public:
    // The situation's text ("Aguardando geração de arquivos", ...).
    static QString TextoSituacao(int situacao);
    // The text of an execution process's status (0 "Em Aberto" to 7
    // "Não Ajuizado").
    static QString TextoStatusExecucao(int status);

    // The electronic lots of KOLT in status 1 or 2, not archived, by id;
    // the situation from the lot's status and its kits' send statuses in
    // the one statement. comEnviados also lists the lots in status 3.
    static QList<TLoteKit> LotesGeracao(bool comEnviados = false);
    // The lots in status 2 with kits waiting (ST_ENVIO 0), one row per lot
    // and attorney, by lot and attorney.
    static QList<TLoteEnvioKit> LotesEnvio();
};
