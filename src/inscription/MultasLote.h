#pragma once

#include "Inscricao.h"
#include "InscricaoLote.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class IControleProgresso;

// The batch inscription of open traffic fines: each listed fine becomes a
// debt of one detail, all of a run in one unit of work.

// How a fine is valued (WEXL parameters).
struct TParametrosMultasLote
{
    bool PorReferencia = false;             // HABILNDC "S": by the fine's reference value
    QString Unidade = QStringLiteral("UFIR");   // UNF_UFIR: the fiscal unit of the fine values

    static TParametrosMultasLote Ler();
};

// What is still owed of a fine: the reference value, or the fiscal units
// times the unit's value (rounded to cents), times the part not yet paid,
// rounded to cents.
double ValorMultaLote(const TParametrosMultasLote &parametros, int valorUfir, double referencia, double fracaoPaga,
                      double valorUnidade);

// A listed fine.
struct TMultaLote
{
    int IdMulta = 0;
    QString Placa;
    QString Renavam;
    QDate Infracao;
    QDate Vencimento;
    int ValorUfir = 0;
    int Devedor = 0;
    QString Proprietario;
    QString Enquadramento;
    double FracaoPaga = 0;
    double Referencia = 0;
    double Valor = 0;      // ValorMultaLote
};

// What the per-fine inscription needs of a listed fine.
TMultaInscricao MultaParaInscricao(const TMultaLote &multa);

// The open fines (status 0, with an owner) of the infraction period, both
// days included whole, with the composer's condition (empty: none), in
// the order of their ids. The reference value is read only when the fines
// are valued by it.
TSentencaLote SentencaMultasLote(const QDate &inicial, const QDate &final, const TParametrosMultasLote &parametros,
                                 const QString &condicao);

// Reads the fines of the statement with their values (the fiscal unit at
// the server's date).
QList<TMultaLote> LerMultasLote(const QString &conexao, const TSentencaLote &sentenca,
                                const TParametrosMultasLote &parametros);

struct TResultadoMultasLote
{
    int Inscritas = 0;
    int Livro = -1;        // the book the last fine went to
    QStringList Memo;      // the lines of the run's page
    QString Erro;          // not empty: no fine of the run stayed inscribed
    bool Cancelado = false;   // the required process dialog was cancelled: nothing was written
    qint64 Segundos = 0;

    // The closing message ("Inscrição em lote"), once committed.
    QString Mensagem() const;
};

// Inscribes the fines in one transaction of the main connection, with an
// audit line per fine under the access key; the first failure undoes them
// all and names the fine in the memo. livro -1: friendly collection.
// Each memo line is also handed to aoEscrever, when given, as it is written.
TResultadoMultasLote InscreverMultasLote(const QList<TMultaLote> &multas, int livro, const QDate &dataInscricao,
                                         const QString &chaveAuditada, IControleProgresso *progresso,
                                         const std::function<void(const QString &linha)> &aoEscrever = {});

// Writes the memo of a fines run as a Windows-1252 text file, one line
// each (CR LF), whole or not at all: a file that cannot be written is
// refused (EKoltErro) and an existing one is left as it was.
void GravarLogMultasLote(const QString &arquivo, const QStringList &linhas);
