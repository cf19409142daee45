#pragma once

#include "ExecucaoLote.h"
#include "PeticoesLote.h"

#include <QDate>
#include <QList>
#include <QString>

class IControleProgresso;
class TDialeto;

// Adding execution processes to a petition lot by a filter: the selection,
// one statement whose typed values are all bound, and the insertion of one
// petition per process, each in its own unit.

enum class TCondicaoNumeroPeticao { Igual, Diferente, ComecaCom, NaoComecaCom };
enum class TCondicaoDataPeticao { Igual, Diferente, Maior, MaiorIgual, Menor, MenorIgual };

// A typed "number/year": the part before the first "/" is the number, the
// four characters after it the year; without "/" the whole text is the
// number and there is no year. The text is trimmed first.
struct TNumeroAno
{
    QString Numero;
    QString Ano;

    static TNumeroAno Separar(const QString &texto);
};

// An amount as the dialog's fields show it ("1.234,56"): the thousands
// separators dropped, the comma read as the decimal point; empty or
// unreadable: 0.
double ValorDigitadoPeticao(const QString &texto);

struct TFiltroPeticoes
{
    QString Modulo = QStringLiteral("TODOS");   // "TODOS", "IPTU", "PONF", ...
    int Limite = 100;                           // 0: no limit
    double Minimo = 0;
    double Maximo = 0;
    int StatusProcesso = 0;                     // 0 "Em Aberto" ... 6
    QDate DataEnvio;                            // invalid: no date condition
    TCondicaoDataPeticao CondicaoData = TCondicaoDataPeticao::Igual;
    QString Processo;
    TCondicaoNumeroPeticao CondicaoProcesso = TCondicaoNumeroPeticao::Igual;
    QString Protocolo;
    TCondicaoNumeroPeticao CondicaoProtocolo = TCondicaoNumeroPeticao::Igual;
    QString Mestre;                             // matched by number and year
    // The debt condition over KOLT_LDIVIDA A, as the filter composer gives
    // it (values quoted by the composer): "0=0" until the clerk composes
    // one, "0=-1" once a composed condition was cleared.
    QString FiltroDivida = QStringLiteral("0=0");
};

class TAdicionarPeticoes
{
public:
    // The modules the dialog offers, "TODOS" first.
    static QStringList Modulos();
    // The texts of the conditions, in the order of their lists.
    static QStringList CondicoesNumero();
    static QStringList CondicoesData();

    // The composer's field "Lote de Cancelamento": the cancellation lot of
    // the debt's latest agreement carnê of a type below 5.
    static QString ExpressaoLoteCancelamento(const TDialeto &dialeto);

    // The processes the filter selects that are not yet in the lot, by
    // process key, at most Limite of them.
    static QList<TPeticao> Selecionar(int lote, const TFiltroPeticoes &filtro);

    // One petition per process, without model, each in its own unit, under
    // the progress; a stop keeps the petitions already written. The lot
    // must be active.
    static TResultadoLote Inserir(int lote, const QList<TPeticao> &processos, IControleProgresso *progresso);

    // Petitions per confirmed chunk: each confirmation waits for the
    // server's disk, so the chunks are large; a stop still confirms the
    // petitions of its chunk already written.
    static constexpr int ItensPorConfirmacao = 1000;

    static inline const QString MensagemNenhuma =
        QStringLiteral("Nenhuma Inscrição encontrada com o filtro utilizado");
};
