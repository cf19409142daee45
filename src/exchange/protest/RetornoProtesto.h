#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class IControleProgresso;
struct TLoteProtesto;

// The notaries' centre's answers to a protest remittance: the confirmation
// file (the notary office, protocol, costs and irregularities of every debt
// sent) and the return file (the outcome and its amounts), in the 600-
// character records of the remittance or as XML "tr" elements. Reading
// fills preview rows and writes a log row for each; applying one file
// writes the answers into the debts' protest rows and advances the lot.

enum class TTipoRetornoProtesto { Confirmacao, Retorno };

// One row of a file as the preview shows it.
struct TLinhaRetornoProtesto
{
    int IdProtesto = 0;            // the lot the debt was found in; 0: not found
    int IdDivida = 0;
    QVariant Cartorio;             // the notary office; null when the file gives none
    QString Protocolo;
    QDate DtProtocolo;
    QString TpOcorrencia;
    QDate DtOcorrencia;
    QString DsOcorrencia;
    QString DsErros;               // "[code] description", one per line (CR LF)
    double VlCustasProtesto = 0;
    double VlCustasCartorio = 0;
    double VlDespesas = 0;
    QVariant Erros[5];             // the irregularity codes; null when empty
    QVariant VlTitulo;             // the return's amounts; null in a confirmation
    QVariant VlSaldo;
    QVariant VlDemaisDespesas;
    QDateTime DtConfirmacao;
    QDateTime DtRetorno;
    // Holds the notary's answer. A return row whose office or protocol
    // differ from those stored for the debt holds only the debt and its lot,
    // and applying passes it over.
    bool Preenchida = false;
};

// How a reading ended.
struct TLeituraRetornoProtesto
{
    bool NomeValido = false;       // false: the name failed the check, nothing read
    bool Xml = false;
    QList<TLinhaRetornoProtesto> Linhas;
    // Some row holds an answer for a debt of the lot: there is something
    // to apply.
    bool Aplicavel() const;
};

// How an application ended: the closing message and the lots it made.
struct TAplicacaoRetornoProtesto
{
    int LoteErro = 0;
    int LoteRemovidos = 0;
    int Aplicadas = 0;
    QString Titulo;
    QString Mensagem;
};

// ---- Field conversions of the incoming files
// A whole number, or null when the text is none.
QVariant InteiroRetornoProtesto(const QString &texto);
// DDMMYYYY; invalid (empty) when it begins with "00" or is no valid date.
QDate DataRetornoProtesto(const QString &texto);
// Cents without a point ("1250" 12.5); with a point, the digits after the
// first point are decimals ("12.50" 12.5); blanks are 0. None when the text
// is not a number of digits and points (a sign, a letter): an amount the
// file does not give plainly is never taken for 0.
std::optional<double> ValorRetornoProtesto(const QString &texto);

// ---- Names
// The name asked of the centre for the lot's file: its first character
// ("B") becomes "C" for the confirmation, "R" for the return.
QString NomeArquivoRespostaProtesto(const QString &nomeLote, TTipoRetornoProtesto tipo);
// The name of a file read (without folder): extension of at most three
// digits, 12 characters, day 01-31 in characters 5-6, month 01-12 in 7-8,
// and characters 2 to 8 (presenter, day, month) those of the lot's file.
bool ValidarNomeArquivoProtesto(const QString &nome, const QString &nomeLote);

// The text of a file read from disk (Windows-1252).
QString TextoArquivoRetornoProtesto(const QByteArray &bytes);
// The largest answer file read from disk.
inline constexpr qint64 TamanhoMaximoArquivoRetornoProtesto = qint64(64) * 1024 * 1024;
// The text of the answer file the clerk picked, read through
// LerArquivoExterno: a plain file within the limit (EArquivoRecusado
// otherwise).
QString LerArquivoRetornoProtesto(const QString &caminho);

// The details of an answer, checked whole before anything is read from
// them: a text file is a header ("0"), details ("1") and a trailer ("9")
// whose record count (positions 597-600) is the number of lines, each
// line of 600 characters; an XML answer is a whole document with its
// "hd", its "tr" elements and a "tl" whose t08 counts them as the text
// trailer does. Every detail has a whole debt id, no debt comes twice, and
// every amount read is a number, never negative. ERecusa ("Importar
// arquivos") naming the record otherwise; an empty file too.
QStringList ConferirRetornoProtesto(TTipoRetornoProtesto tipo, const QString &texto, bool xml);
// The content decides: XML when it holds "<?xml" and "<confirmacao>" (or
// "<retorno>").
bool RetornoProtestoXml(const QString &texto, TTipoRetornoProtesto tipo);

// The log's text for a row: the action, two CR LF, then each item's label
// padded to 22 characters, "= " and its value.
QString HistoricoRetornoProtesto(const QString &acao, const TLinhaRetornoProtesto &linha, int idProtestoDivida,
                                 int idPessoa, const QString &devedor);

// Reads a file for the lot (the rows of other lots show as not found), in
// one unit: a log row per row read. Nothing is read when the name fails the
// check; a file that fails ConferirRetornoProtesto is refused whole, and a
// reading stopped midway (EAbortado) keeps nothing either.
TLeituraRetornoProtesto LerRetornoProtesto(TTipoRetornoProtesto tipo, const QString &texto, const QString &nomeArquivo,
                                           const TLoteProtesto &lote, IControleProgresso *progresso);

// The lot must be in state 1 (confirmation) or 3 (return); ERecusa with
// the Part's message otherwise.
void ExigirSituacaoRetornoProtesto(TTipoRetornoProtesto tipo, const TLoteProtesto &lote);

// Applies the rows read to the lot in one unit: locks the lot and checks
// its state again, writes each found row's answer (a withdrawn debt moves
// to a new open lot, one with errors to a new error lot), and advances the
// lot (1 to 3, 3 to 4). Any failure undoes the whole file; a file that
// applies to no debt of the lot is refused and the lot stays as it was.
TAplicacaoRetornoProtesto AplicarRetornoProtesto(TTipoRetornoProtesto tipo, int lote,
                                                 const QList<TLinhaRetornoProtesto> &linhas,
                                                 IControleProgresso *progresso);
