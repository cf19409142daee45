#pragma once

#include <QString>
#include <QStringList>

class IControleProgresso;

// The state of the court file window: which files the client exchanges, how
// returns are read, and the debts of which statuses leave the lists.
struct TEstadoArquivoForum
{
    bool ClienteRJ = false;              // client's municipality in "RJ"
    int CriarLogRetorno = 1;             // COMVALER
    int PadraoArquivoRetornoForum = 0;   // PRRETFOR: 0 "Estadual", else "SAJ"
    bool Quitado = false;
    bool Cancelado = false;
    bool EmAcordo = false;
    bool Reenvio = false;

    // Reads ClienteRJ and the two parameters.
    static TEstadoArquivoForum Ler();

    // The fragments appended to the debt conditions ("and b.D029 <> 3"...),
    // empty while their box is clear.
    QString FiltroDividaQuitada() const;
    QString FiltroDividaCancelada() const;
    QString FiltroDividaAcordo() const;

    // The batches offered to a first send (no file row yet) or to a
    // re-send: ID_LOTE, DT_ABERTURA, newest first.
    static QString SQLListaEnvio();
    static QString SQLListaReenvio();
    // The debt grid of a batch (:LOTE), restricted by the three filters.
    QString SQLDividasLote() const;
};

// How a send file of the Rio de Janeiro court ended.
struct TResultadoArquivoRJ
{
    QString Arquivo;
    int Execucoes = 0;
    int CDAs = 0;
    QString Mensagem;
};

// How a return file of the Rio de Janeiro court ended.
struct TResultadoRetornoRJ
{
    int Gravadas = 0;
    int Lote = 0;             // batch of the last execution read
    QStringList Log;          // the failed lines and the comparison log
    QString Mensagem;
};

// The tab-separated send and return files of the Rio de Janeiro court.
class TArquivoForumRJ
{
public:
    static inline const QString Direito = QStringLiteral("KOLT_GERE_ARQFO");

    // No tribute of any module lacks the court's tribute code.
    static bool getLinkTributosTJRJ();
    // CODIGO_TJRJ of the municipality; 0 when none.
    static int getCodTJRJ(int municipio);
    // The text view of a return file without its empty lines.
    static QString normaliza(const QString &texto);

    // Writes "execfiscal<court code>_<batch>.txt" into the folder, leaving
    // out the paid and cancelled debts the state excludes (never those in
    // agreement). Refuses (ERecusa) an old DRYX schema, tributes without
    // the court's code, a missing UFIR value and the clerk without the
    // right, before writing; any other failure leaves no file and throws
    // ERecusa with the generation's failure message.
    static TResultadoArquivoRJ GeraArquivoRJ(int lote, const QString &pasta, const TEstadoArquivoForum &estado,
                                             IControleProgresso *progresso);

    // Refuses (ERecusa) the clerk without the right to send or read files.
    static void ConferirDireito();
    // The send of the window's "&Gerar": a first send (not estado.Reenvio)
    // records the batch's file row in the same unit as the file, so a
    // failed send leaves the batch in the send list.
    static TResultadoArquivoRJ EnviarLote(int lote, const QString &pasta, const TEstadoArquivoForum &estado,
                                          int usuario, IControleProgresso *progresso);

    // Reads the return lines (the lines of the window's text view) in one
    // unit of work: a failing line is undone alone, logged and skipped.
    static TResultadoRetornoRJ ImportaArquivoRJ(const QStringList &linhas, IControleProgresso *progresso);
    // The same of a file (Windows-1252).
    static TResultadoRetornoRJ ImportaArquivoRJ(const QString &arquivo, IControleProgresso *progresso);
};
