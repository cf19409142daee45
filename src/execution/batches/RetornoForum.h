#pragma once

#include "ExecucaoLote.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class IControleProgresso;

// The court's return file: one bracketed line per filed execution, with
// the forum protocol sent, the court's numbers (state and unified), the
// court and the distribution date. Layout "Estadual" (PRRETFOR 0) or "SAJ"
// (PRRETFOR 1) tells how field 5 and the court are read.

// The parts of a court process number (field 4).
struct TNumeroProcessoRetorno
{
    int CodigoCidade = 0;
    QString CodigoForum;
    int AnoProcesso = 0;
    QString NrProcesso;
    int DigitoControle = 0;
};

// The parts of the order number (field 5).
struct TNumeroOrdemRetorno
{
    QString CodigoCompetencia;
    int NrVara = 0;
    int AnoProcesso = 0;
    QString NrOrdem;
};

// One parsed return line.
struct TInfoArquivoRetorno
{
    int IDExecucao = 0;
    int IDLote = 0;
    qint64 DividaAtivaReferencia = 0;
    int NrProtocoloForum = 0;
    int AnoProtocoloForum = 0;
    QString ProcessoCNJ;
    TNumeroProcessoRetorno NrProcesso;
    TNumeroOrdemRetorno NrOrdem;
    QString NomeVara;
    QString DataDistribuicao;
    QString HoraDistribuicao;
    QString Filler;
};

// How an import ended.
struct TResultadoRetorno
{
    int Lote = 0;               // batch of the last execution processed
    int TotalLote = 0;          // executions of that batch
    int TotalArquivo = 0;       // lines of the file
    int Processadas = 0;        // lines that found their execution
    int Gravadas = 0;           // executions written
    QStringList Log;            // the comparison log and the lines not written
    QList<TRecusaLote> Recusas; // executions another station changed during the import
    QString Mensagem;           // "Arquivo processado com sucesso!" and the counts
};

// A court of a batch after an import, as the court picker shows it.
struct TVaraArquivo
{
    int IdVara = 0;
    int NumVara = 0;
    QString Endereco;       // street name of the court's address
    int NumEnd = 0;
    QString Complemento;
    int Status = 0;         // ST_VARA; 2 after an address was chosen
    QString CodMunicipio;   // ID_MUNICIPIO
    QString Municipio;      // its name
    int CodEnd = 0;         // ID_ENDERECO
};

class TRetornoForum
{
public:
    static inline const QString Sucesso = QStringLiteral("Arquivo processado com sucesso!");
    static inline const QString Falha = QStringLiteral("Erro ao processar o arquivo de retorno!");
    static inline const QString NenhumaLinha = QStringLiteral("Nenhuma linha do arquivo foi aplicada!");
    // One line per filed execution of a few hundred characters: far below
    // this even for the largest batch.
    static constexpr qint64 TamanhoMaximoArquivo = qint64(64) * 1024 * 1024;

    // The text of a return file: read through the reader of outside files
    // (a pipe, a device or a file above TamanhoMaximoArquivo is refused with
    // EArquivoRecusado), a UTF-8 byte-order mark skipped, decoded from UTF-8
    // when the rest is wholly UTF-8, otherwise from Windows-1252.
    static QString LerArquivo(const QString &arquivo);
    // The integer of a text that must be one between minimo and maximo
    // (64-bit read, so a long number is refused rather than wrapped).
    // Throws EErroConversao for a text that is not a number and EErroFaixa
    // for one out of the range, naming the field.
    static int InteiroNaFaixa(const QString &texto, const QString &campo, qint64 minimo, qint64 maximo);

    // The fields of a line: the text after each "[" up to its last
    // character; nothing before the first "[" and no empty piece counts.
    // A "[" between a pair of single or double quotes does not split (the
    // quotes stay in the field); a line break splits like a "[".
    static QStringList Campos(const QString &linha);
    // The integer of the text from its first character that is not "0".
    static qint64 RemoveZero(const QString &constante);
    // A court process number, in the state format (068.01.2005.012345-6) or
    // in the unified one (0001234-56.2015.8.26.0100), in its parts.
    static TNumeroProcessoRetorno RetornaNumeroProcesso(const QString &numero);
    // The line's fields, without looking up its execution. saj: layout
    // "SAJ" for field 5. Throws EErroConversao for a line without the
    // fields its layout reads (1 to 5, and 6 in "SAJ"), a field cut before
    // its closing "]", a field that is not the number it must be or a
    // unified (CNJ) process number whose check digits do not match, and
    // EErroFaixa for a number out of its range.
    static TInfoArquivoRetorno Interpretar(const QString &linha, bool saj);
    // The same with its execution and batch found by protocol and year.
    static TInfoArquivoRetorno LerLinhaArquivoRetorno(const QString &linha, bool saj);

    // The execution and batch of a forum protocol; zeros when none.
    static std::pair<int, int> GetInfoExecucao(int protocolo, int ano);
    // The first court of that number; a new one (KOLT_VARAS_GN, address -1,
    // the first municipality by code) when there is none. EErroFaixa for a
    // number below 1.
    static int ProcVara(int numero);
    // The court of that exact name in the list; -1 when none.
    static int ProcVara(const QString &nome, const QHash<QString, int> &varas);
    static QHash<QString, int> ListaVaras();
    // Links the attorney to the court when no link exists (active).
    static void LigaProcVara(int procurador, int vara);
    static int getIDProcurador(int execucao);
    static int TipoLote(int execucao);
    // Writes one return: the execution's numbers, court, registry and date,
    // status 2 → 0 (batch of kind 1) or 5, its debts "S", the attorney
    // linked to the court. The CNJ number is stored as its digits.
    static void GravaRetorno(int ano, int execucao, int vara, const QString &retorno, const QString &processoCNJ,
                             int cartorio);
    // The same writes for an execution whose batch kind the caller read,
    // without the attorney's link (the caller's).
    static void GravaRetornoExecucao(int ano, int execucao, int tipoLote, int vara, const QString &retorno,
                                     const QString &processoCNJ, int cartorio);

    // Reads the file (LerArquivo) and writes its returns in one unit of
    // work, for a clerk with the import's right (ERecusa otherwise): any
    // failure undoes it all and throws ERecusa ("Atenção!!!"); a
    // line that cannot be read refuses the file, naming its line number,
    // before anything is written, and so do unknown court names of the
    // layout "SAJ". A file of which no line was written (empty, or no
    // line finds its execution) ends with NenhumaLinha, not Sucesso. An execution no
    // longer in status 2 is written only when the line carries the numbers
    // it already has; otherwise the line goes to the log unwritten. Each
    // execution is locked and read again before it is written: one that
    // another station changed since the file's lines were matched is not
    // written and goes to Recusas with what changed.
    static TResultadoRetorno Importar(const QString &arquivo, IControleProgresso *progresso);

    // The comparison log of the batch against the executions of the file
    // (empty when COMVALER is 1); returns the batch's executions.
    static int ComparaLoteEnvioComRetorno(int lote, const QList<TInfoArquivoRetorno> &linhas, int comparar,
                                          QStringList &log);

    // The courts of the executions of the batch, for the court picker.
    static QList<TVaraArquivo> VarasDoLote(int lote);
    // Writes the picker's address, municipality, complement and number of
    // the court.
    static void AlteraVara(const TVaraArquivo &vara);
    // The picker's "&Salvar": each court's municipality code from its name,
    // then AlteraVara for the courts of status 1 or 2; one unit of work.
    static void SalvarVaras(QList<TVaraArquivo> varas);
    // Code and name of the municipalities, by name (the picker's list).
    static QList<std::pair<int, QString>> Municipios();
    // An address code as the picker shows it: prefix, name, " - ", district.
    static QString TextoEndereco(int codigo);
};
