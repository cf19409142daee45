#pragma once

#include "Excecoes.h"
#include "RepositorioCertificados.h"
#include "ZipArquivo.h"

#include <QByteArray>
#include <QList>
#include <QSslError>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QSslConfiguration;
class QUrl;
class QXmlStreamReader;
class TTJSPIntimacoes;
class TTJSPProcesso;

// A court's service could not be reached or did not answer as a service
// does: no connection, a connection not trusted, no answer within the
// deadline, an HTTP error or a SOAP fault. The court's own refusals are not
// errors: the operation answers false with its code and description.
class EComunicacaoTribunal : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// The certificate a court client uses for each job.
enum class TTipoCertificado { tcInstituicao = 0, tcProcurador = 1, tcResponsavelDA = 2 };

enum class TValidateCertificate { vcOK = 0, vcNoPrivateKey = 1, vcExpired = 2, vcInvalid = 3, vcNotFound = 4 };

struct TCertValidation
{
    TValidateCertificate Status = TValidateCertificate::vcOK;
    QString Message;
};

namespace tjWebService {
// The title of a certificate refusal, and its message for the subject
// ("Certificado "<subject>" expirado!" and what to do).
extern const QString TituloErroCertificado;
QString MensagemFalha(TValidateCertificate status, const QString &assunto);
// Peers verified against the system's authorities and those of the local
// folder (PEM or DER files); the notaries' centre's client trusts the same.
QSslConfiguration ConfiguracaoTls(const QString &pastaAutoridades);
// An address a court client may post to: https, or http to a double on
// this very machine (127.0.0.1, ::1 or localhost).
bool EnderecoAceito(const QUrl &url);
// Court answers nest a few levels; deeper than this, an answer is refused.
constexpr int ProfundidadeMaximaResposta = 256;
// Reads the answer up to its next start element, counting the depth in
// profundidade; false at the end. Throws EComunicacaoTribunal for an answer
// nested deeper than ProfundidadeMaximaResposta.
bool ProximoElementoResposta(QXmlStreamReader &leitor, int &profundidade);
// The text of the element just started and of every element inside it, in
// order, the reader left after its end, without a call per level. Throws
// as ProximoElementoResposta.
QString TextoElementoResposta(QXmlStreamReader &leitor, int &profundidade);
} // namespace tjWebService

// The client of a state court's electronic-filing web service. A client
// lives for one task: created, logged on, one or more operations (each
// overwrites the last result, which the caller reads after it), freed.
//
// It owns the transport to its endpoint (one network manager, so cookies
// and connections last between the calls of one client; TLS verifies the
// court against the system's authorities and the trusted folder of the
// local settings, and no error is ever ignored), the certificates that sign
// its messages, chosen by subject name in the certificate store, and the
// result of the last call.
class TTJWebService
{
public:
    // An answer larger than this is refused (a filing reply carries a zip
    // of up to 80 MiB in Base64).
    static constexpr qint64 TamanhoMaximoResposta = qint64(128) * 1024 * 1024;
    // The connection and its TLS handshake must be made within this.
    static constexpr int PrazoConexaoMs = 10000;

    explicit TTJWebService(const QString &url,
                           TConfiguracaoLocalTribunal configuracao = TConfiguracaoLocalTribunal::Ler());
    virtual ~TTJWebService();

    TTJWebService(const TTJWebService &) = delete;
    TTJWebService &operator=(const TTJWebService &) = delete;

    // ---- Transport
    const QString &URL() const { return FURL; }
    void setURL(const QString &url) { FURL = url; }
    // The proxy as "host:port"; empty for none.
    const QString &Proxy() const { return FProxy; }
    void setProxy(const QString &proxy);
    void setUserName(const QString &usuario);
    void setPassword(const QString &senha);
    const QString &UserName() const { return FUsuarioProxy; }
    // The seconds the court has to answer a call.
    int PrazoRespostaSegundos() const { return FPrazoRespostaSegundos; }
    void setPrazoRespostaSegundos(int segundos) { FPrazoRespostaSegundos = segundos; }

    // ---- Certificates
    // The institution certificate handed in from outside: the client then
    // neither searches for it nor lets it go.
    void setCertificate(TCertificadoPtr certificado);
    const TCertificadoPtr &Certificate() const { return FCertificate; }
    bool CertSet() const { return FCertSet; }

    const QString &CertificadoInstituicao() const { return FCertInstituicao; }
    void setCertificadoInstituicao(const QString &assunto) { FCertInstituicao = assunto; }
    const QString &CertificadoProcurador() const { return FCertProcurador; }
    void setCertificadoProcurador(const QString &assunto) { FCertProcurador = assunto; }
    const QString &CertificadoResponsavelDA() const { return FCertResponsavelDA; }
    void setCertificadoResponsavelDA(const QString &assunto) { FCertResponsavelDA = assunto; }

    // The institution, attorney and debt-register officer certificates,
    // searched for the first time each is needed and kept afterwards.
    // Throw ERecusa as SelectCertificate.
    TCertificadoPtr GetCert();
    TCertificadoPtr GetSignatureCert();
    TCertificadoPtr GetSignatureCDACert();

    // Fills an empty handle with the first certificate of the store whose
    // subject is exactly assunto, checked: its validity period, its chain
    // and its private key. A failure throws ERecusa under "Erro ao
    // selecionar certificado" ("Certificado "<subject>" expirado!" and what
    // to do), which stops the action; only after a failed key check does the
    // handle keep the certificate, so that a second request on this client
    // returns it without a new search. True with a handle already filled.
    bool SelectCertificate(TCertificadoPtr &certificado, const QString &assunto);
    // The same checks, showing nothing and keeping nothing.
    TCertValidation IsValidCert(const QString &assunto, TTipoCertificado tipo);
    // The subject the clerk picks among the store's certificates; empty when
    // he picks none or anything fails.
    static QString GetSubjectName();

    TRepositorioCertificados &Repositorio() { return FRepositorio; }

    // ---- Last result
    int GetCodigo() const { return FLastCodigo; }
    const QString &GetDescricao() const { return FLastDescricao; }
    const QString &GetLastXML() const { return FLastXML; }
    // Owned by the client.
    TZipArquivo &getLastZip() { return *FLastZip; }
    // The reply payload whole (an empty tag), or the content of that tag.
    virtual QString GetResposta(const QString &tag);

    // ---- Operations
    virtual bool SolicitaLogon(const QString &ACertInstituicao) = 0;
    // The initial filing of the process, its documents signed with the
    // attorney's certificate.
    virtual bool Ajuizamento(TTJSPProcesso &Processo, bool ACDAsAssinadas, const QString &ACertProcurador);
    // A court that does not provide a list throws the abstract-operation
    // error.
    virtual bool PegarListaIntimacoes(TTJSPIntimacoes &intimacoes);
    virtual bool PegarListaCitacoes(TTJSPIntimacoes &intimacoes);

    // ---- Reading replies: plain text search for "<Tag>" and "</Tag>"
    // exactly (no attributes, no prefixes).

    // The text between the first "<Tag>" and the first "</Tag>"; empty when
    // either is missing or the closing tag comes first.
    static QString FindTag(const QString &Str, const QString &Tag);
    // Str unchanged without "<Tag>"; empty with "<Tag>" but no "</Tag>";
    // otherwise what follows the first "</Tag>".
    static QString DeleteTag(const QString &Str, const QString &Tag);

    // The clock of the messages and of the certificate checks.
    virtual QDateTime Agora() const;

protected:
    // Posts the request to the endpoint and gives the whole answer body,
    // whatever its HTTP status (a SOAP fault comes with 500). Throws
    // EComunicacaoTribunal without an answer, when the answer does not come
    // within the deadline or is too large. One call at a time per client,
    // and never inside an open unit of work on the main connection.
    struct TRespostaTribunal
    {
        int Status = 0;
        QByteArray Corpo;
    };
    TRespostaTribunal Postar(const QByteArray &corpo, const QByteArray &tipoConteudo, const QByteArray &soapAction);
    // Lets the selected institution certificate go (not one handed in), so
    // that the next GetCert searches again.
    void LiberarCertificadoInstituicao()
    {
        if (!FCertSet)
            FCertificate.reset();
    }

    int FLastCodigo = 0;
    QString FLastDescricao;
    QString FLastXML;
    QString FResposta;
    std::unique_ptr<TZipArquivo> FLastZip;

private:
    QString FURL;
    QString FProxy;
    QString FUsuarioProxy;
    QString FSenhaProxy;
    int FPrazoRespostaSegundos;
    std::unique_ptr<QNetworkAccessManager> FRede;
    // The trusted authorities, read at the first call.
    std::unique_ptr<QSslConfiguration> FTls;
    QList<QSslError> FErrosTls;
    bool FOcupado = false;

    TRepositorioCertificados FRepositorio;
    TCertificadoPtr FCertificate;
    bool FCertSet = false;
    TCertificadoPtr FCertificateSignature;
    TCertificadoPtr FCertificateSignatureCDA;
    QString FCertInstituicao;
    QString FCertProcurador;
    QString FCertResponsavelDA;
};
