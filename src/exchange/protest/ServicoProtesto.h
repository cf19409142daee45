#pragma once

#include "Excecoes.h"
#include "RetornoProtesto.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct TLoteProtesto;

// The notaries' centre (CRA) could not be reached or did not answer as a
// service does: no connection, a certificate not trusted, no answer in
// time, an answer too large, credentials refused, a SOAP fault. The
// centre's own refusals are answers (a code and an occurrence), not errors.
class EComunicacaoProtesto : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// Where the centre's service of the client body's state is reached, from
// the section [Protesto] of the configuration file beside the program:
//
//   Endereco.<UF>=            the production address (scheme, host and
//                             port) of that state's centre; HTTPS only
//   EnderecoHomologacao.<UF>= its homologation address (HTTP allowed)
//   Homologacao=              "S" on a workstation set up against a test
//                             database: the homologation address is used;
//                             off by default. No user name or database
//                             alias chooses the address.
//   PrazoResposta=            the seconds the centre has to answer (120)
//
// The path "/cra" + state + "/xml/protestos.php" is added to the address.
// The trusted authorities are those of the court clients ([Tribunal]
// PastaAutoridades).
struct TEnderecoProtesto
{
    static constexpr int PrazoRespostaPadrao = 120;

    QString Url;                 // the whole endpoint; empty: none configured
    bool Homologacao = false;
    int PrazoRespostaSegundos = PrazoRespostaPadrao;
    QString PastaAutoridades;

    // For the state (two letters).
    static TEnderecoProtesto Ler(const QString &estado);
};

// The centre's answer fields, read by text search.
struct TRespostaProtesto
{
    QString Texto;               // the whole answer
    QString NomeArquivo;         // nome_arquivo
    QString Codigo;              // codigo, trimmed
    QString Ocorrencia;          // ocorrencia, trimmed
    bool Sucesso = false;
    // The "Aviso de Comunicação" text when the answer has both a code and
    // an occurrence; empty otherwise.
    QString Aviso;
};

// Reads an answer: a remittance succeeds with code "0000"; a download when
// the answer is the file itself (a "<confirmacao>" or "<retorno>" XML, or
// 600-character records).
TRespostaProtesto FormatarRetornoWS(const QString &resposta, bool envio);

// The client of the centre's SOAP service (RPC style, ISO-8859-1, SOAP
// action namespace + "#" + operation). Each call builds a fresh request
// and network state and reads the credentials afresh (USERXML and
// SENHAXML of the protest configuration); they go over TLS only. Calls
// block until the answer comes, the deadline passes or the answer grows
// too large, and never run inside an open unit of work.
class TServicoProtesto
{
public:
    static constexpr int PrazoConexaoMs = 10000;
    static constexpr qint64 TamanhoMaximoResposta = qint64(64) * 1024 * 1024;
    static const QString EspacoNomes;

    explicit TServicoProtesto(TEnderecoProtesto endereco);

    const TEnderecoProtesto &Endereco() const { return FEndereco; }

    QString Remessa(const QString &userArq, const QString &userDados);
    QString Confirmacao(const QString &userArq);
    QString Retorno(const QString &userArq);

    // The request's body as sent (for the tests).
    static QByteArray Envelope(const QString &operacao, const QList<QPair<QString, QString>> &argumentos);
    // The answer string of a SOAP reply; EComunicacaoProtesto on a fault.
    static QString LerEnvelope(const QByteArray &corpo);

private:
    QString Chamar(const QString &operacao, const QList<QPair<QString, QString>> &argumentos);

    TEnderecoProtesto FEndereco;
};

// Sends the lot's stored XML file ("Remessa"); on success stores the
// server's time as its transmission. The lot is locked for the send (a
// second station waits for it, up to the connection's lock wait) and read
// again under the lock; a lot already transmitted is sent again only when
// the clerk says so to "Lote já transmitido em …. Transmitir novamente?"
// (EAbortado otherwise). The answer tells the window what to show.
// ERecusa for a lot that is not XML or has no file.
TRespostaProtesto TransmitirLoteProtesto(int lote, TServicoProtesto &servico);

// A confirmation or return file fetched from the centre.
struct TDownloadProtesto
{
    TRespostaProtesto Resposta;
    bool Arquivo = false;        // the answer is the file
    QString Texto;               // the file
    QString NomeArquivo;         // its name: nome_arquivo, else the name asked
};

TDownloadProtesto BaixarArquivoProtesto(TTipoRetornoProtesto tipo, const TLoteProtesto &lote,
                                        TServicoProtesto &servico);
