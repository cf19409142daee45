#pragma once

#include "ClienteSmtp.h"
#include "ExecucaoLote.h"
#include "MesclagemEmail.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class IControleProgresso;
class TDocumentoRico;

// An attachment the caller sends with every message (its bytes and the
// name it carries).
struct TAnexoExterno
{
    QByteArray Arquivo;
    QString NomeArquivo;
};
using TArrayAnexoExterno = QList<TAnexoExterno>;

// A mail server of ROJ_SERVIDOR_EMAIL (written by the suite's register).
struct TServidorEmail
{
    int Id = 0;
    QString EndSmtp;
    int Porta = 0;
    QString Login;       // the user name, and the sender's address
    QString Senha;       // as stored: CriptografarSenha's form or the older scrambling
    int Criptografia = 0;
    int UsarTls = 0;

    TSegurancaSmtp Seguranca() const;
};

// A layout offered for sending.
struct TLayoutEnvio
{
    int IdEmail = 0;
    QString Nome;
};

// Which layouts and servers a sending may use, and whether the clerk must
// choose (ValidaFormulario): a layout is determined when it was given (and
// exists) or is the only one; the same for the server. The rows of the
// choice are shown for what is not determined.
struct TPreparoEnvioEmail
{
    QList<TLayoutEnvio> Layouts;
    QList<TServidorEmail> Servidores;
    int Layout = -1;       // index of the located or only layout; -1 to choose
    int Servidor = -1;     // the same for the servers
    bool MostrarLayout = false;
    bool MostrarServidor = false;

    bool PrecisaDialogo() const { return MostrarLayout || MostrarServidor; }
};

// The rows a many-record sending reaches: every row of the source, or the
// rows whose key is in the list (bound, never spliced into the text).
struct TChavesEnvioEmail
{
    bool Todas = true;
    QList<qint64> Chaves;

    static TChavesEnvioEmail Todos() { return {}; }
    static TChavesEnvioEmail Lista(QList<qint64> chaves) { return {false, std::move(chaves)}; }
};

// The rows of a source a sending reaches: the select's columns and values.
struct TLinhasEnvioEmail
{
    QStringList Colunas;
    QList<QVariantList> Linhas;
};

// The sending of an e-mail layout to the rows of its data source: one
// message per row, each merged with its row, over one connection.
//
// Nothing is written to the database. The layout is checked first, merged
// with the first row: a tag that leaves a marker stops the sending before
// anything goes. Then each row with a valid address gets its message (a
// row whose address is refused is listed in Recusados, with its row, the
// address and why); the first message the server does not accept ends the
// sending (those sent stay sent) with "Erro no envio de e-mail:" and the
// row's address, said not sent.
// Refusals are ERecusa under the titles the clerk knows them by.
class TEnvioEmail
{
public:
    static const QString TituloEnvio;              // "Envio de E-mail"
    static const QString TituloEnderecoInvalido;   // "Enviar E-Mail"
    static const QString MensagemEnderecoInvalido; // "E-mail inválido para envio!"
    static const QString MensagemErroLayout;       // "Erro na geração do layout de e-mail. ..."
    static const QString MensagemErroEnvio;        // "Erro no envio de e-mail:\r"

    // The layouts of the running module (all of them in "UVEZ") and the
    // active SMTP servers, with the given ones located (0: not given).
    // ERecusa when there is no layout or no server.
    static TPreparoEnvioEmail Preparar(int idEmail, int idServidor);

    TEnvioEmail(int idEmail, TServidorEmail servidor, TArrayAnexoExterno anexos = {});

    // The trusted authorities' folder, the court clients' setting unless
    // given.
    void DefinirPastaAutoridades(const QString &pasta) { FPastaAutoridades = pasta; }
    // Drives the progress of the rows; none by default.
    void DefinirProgresso(IControleProgresso *progresso) { FProgresso = progresso; }

    // One message to the row whose key column equals chave. False when
    // there is no such row. An invalid address is refused with
    // MensagemEnderecoInvalido.
    bool EnviarIndividual(qint64 chave);
    // One message to each row; rows with an invalid address are not sent
    // and listed in Recusados. False when no row was selected.
    bool EnviarLista(const TChavesEnvioEmail &chaves);

    // The rows the keys select from the layout's source, read as the
    // sending reads them (one read-only transaction, the keys bound).
    TLinhasEnvioEmail LerLinhas(const TChavesEnvioEmail &chaves) const;

    // Messages accepted by the server in the last sending.
    int Enviadas() const { return FEnviadas; }
    // The rows of the last sending not sent for their address: Item
    // "Linha n: address", Motivo why.
    const QList<TRecusaLote> &Recusados() const { return FRecusados; }
    // The confirmation of a finished sending: "n e-mail(s) enviado(s)."
    QString TextoConclusao() const;

    // The body merged with the row, as a document, for the marker check
    // and the HTML.
    static TDocumentoRico DocumentoMesclado(const QString &rtf, const TRegistroEmail &registro,
                                            const TParametrosEmail &parametros);

private:
    struct TLayout;

    bool Enviar(const std::optional<qint64> &chave, const TChavesEnvioEmail &chaves);
    TLayout LerLayout() const;
    TLinhasEnvioEmail LerLinhas(const TLayout &layout, const std::optional<qint64> &chave,
                                const TChavesEnvioEmail &chaves) const;
    TConfiguracaoSmtp ConfiguracaoSmtp() const;
    TMensagemEmail Mensagem(const TLayout &layout, const TRegistroEmail &registro,
                            const TParametrosEmail &parametros, const QStringList &destinatarios) const;

    int FIdEmail;
    TServidorEmail FServidor;
    TArrayAnexoExterno FAnexos;
    std::optional<QString> FPastaAutoridades;
    IControleProgresso *FProgresso = nullptr;
    int FEnviadas = 0;
    QList<TRecusaLote> FRecusados;
};
