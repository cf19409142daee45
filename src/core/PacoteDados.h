#pragma once

#include <QHash>
#include <QList>
#include <QString>

class TConjuntoDados;
struct TCampo;

// The XML data packet of in-memory tables ("DATAPACKET": "METADATA" with
// its "FIELDS", then "ROWDATA" with one "ROW" per row whose attributes hold
// the values), in the form the suite's client data sets write, so that rows
// saved by the other modules load here and ours load there. The filter
// composer keeps and exchanges its condition rows in it, and the formula
// versions keep a formula's lines in it.
//
// Values are written as character references where a reader of the other
// modules expects them: "<", ">", "&", both quotes, carriage return, line
// feed, tab and the backslash. A null value has no attribute.

// One column of a packet.
struct TCampoPacote
{
    enum class TTipo { Texto, Inteiro, Memo };

    QString Nome;
    TTipo Tipo = TTipo::Texto;
    int Largura = 0;              // texts only
    bool SomenteLeitura = false;
};

class TPacoteDados
{
public:
    QList<TCampoPacote> Campos;
    // One map per row, column name to value; a column missing from a row is
    // a null value.
    QList<QHash<QString, QString>> Linhas;

    QString Escrever() const;

    // Where a packet's text comes from: the program's own tables, or a file
    // from outside (a packet inside a value of a packet file among them),
    // whose rows and values are bounded as a packet file's are.
    enum class TOrigem { Programa, Fora };
    // Reads a packet. Any other content (the component's binary packet form
    // among them) throws EErroConversao with "Pacote de dados em formato não
    // suportado."; a packet from outside with more rows or values than a
    // packet file may hold throws EArquivoRecusado.
    static TPacoteDados Ler(const QString &texto, TOrigem origem = TOrigem::Programa);
    // The largest packet file read. Packet files carry saved filters, each
    // one row with its condition rows (a few kilobytes); a file of hundreds
    // of filters still fits.
    static constexpr qint64 TamanhoMaximoArquivo = qint64(4) * 1024 * 1024;
    // Reads a packet file. A file that is no plain file, is larger than
    // TamanhoMaximoArquivo or holds more rows or values than such files do
    // (they take many times their size once read) throws EArquivoRecusado.
    static TPacoteDados LerArquivo(const QString &caminho);
    // Writes the packet to the file; throws EKoltErro when it cannot.
    void GravarArquivo(const QString &caminho) const;
};

// The packet's column for a data set's field: whole numbers as "i4", texts
// of known length as strings of that width, longer texts as memos.
TCampoPacote CampoDoPacote(const TCampo &campo);
// The fields and every row of an open data set, in the order of its fields.
TPacoteDados PacoteDoConjunto(const TConjuntoDados &dados);
// Replaces the rows of the data set (fields already defined) with the
// packet's rows; a packet column the data set lacks is ignored, a missing
// one is null. Throws EErroConversao when a value does not fit its field.
void CarregarPacote(const TPacoteDados &pacote, TConjuntoDados &dados);
