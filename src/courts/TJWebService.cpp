/*
 * Gives court clients their shared base: certificate selection, HTTP transport, tag search in
 * replies and the texts of failures. The Get...Cert methods go through SelectCertificate, which
 * searches the store once and keeps the result in a handle for each role. Postar carries a
 * request: it checks the state and the address, sets proxy and TLS, sends, and turns each kind of
 * failure into an exception. The helpers in tjWebService guard against overlapping calls and read
 * XML answers with a running depth count. TLS errors reach Postar through FErrosTls, filled by a
 * signal handler during the call.
 */
#include "TJWebService.h"

#include "BancoSQL.h"
#include "Banco.h"
#include "Dialogos.h"
#include "EnvioHttp.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>
#include <QHostAddress>
#include <QXmlStreamReader>

namespace tjWebService {

const QString TituloErroCertificado = QStringLiteral("Erro ao selecionar certificado");

// The two halves of a refusal: Primeira continues the line right after the quoted subject, hence
// its leading space, and Segunda is the advice on the next line.
struct TTextoFalha
{
    const char *Primeira;
    const char *Segunda;
};

// vcOK shares the "not found" text only to complete the switch; SelectCertificate asks for a text
// only after a failure.
TTextoFalha TextoFalha(TValidateCertificate status)
{
    switch (status) {
    case TValidateCertificate::vcExpired:
        return {" expirado!", "Verifique a data de validade do certificado instalado e tente novamente!"};
    case TValidateCertificate::vcInvalid:
        return {" inválido!",
                "Verifique a instalação da cadeia hierárquica do certificado instalado e tente novamente!"};
    case TValidateCertificate::vcNoPrivateKey:
        return {" sem chave privada detectada!", "Verifique se o mesmo se encontra conectado e tente novamente!"};
    case TValidateCertificate::vcNotFound:
    case TValidateCertificate::vcOK:
        break;
    }
    return {" não encontrado!", "Verifique se o mesmo se encontra instalado e conectado e tente novamente!"};
}

// The subject is trimmed for display only; SelectCertificate searches the store with it exactly as
// given.
QString MensagemFalha(TValidateCertificate status, const QString &assunto)
{
    const TTextoFalha texto = TextoFalha(status);
    return QStringLiteral("Certificado \"") + assunto.trimmed() + QStringLiteral("\"") + QString::fromUtf8(texto.Primeira)
           + QStringLiteral("\r\n") + QString::fromUtf8(texto.Segunda);
}

bool EnderecoAceito(const QUrl &url)
{
    const QString esquema = url.scheme().toLower();
    if (esquema == QLatin1String("https"))
        return true;
    // A host that is not a literal IP address gives a null QHostAddress, which is not loopback.
    // That is why "localhost" is compared by name; no name is looked up.
    const bool local = QHostAddress(url.host()).isLoopback()
                       || url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
    return esquema == QLatin1String("http") && local;
}

void ConferirProfundidade(int profundidade)
{
    // The limit itself is still accepted: an element at depth 256 passes, one at 257 throws.
    if (profundidade > ProfundidadeMaximaResposta)
        throw EComunicacaoTribunal(QStringLiteral("A resposta do tribunal tem mais de %1 níveis de elementos e não "
                                                  "foi lida.")
                                       .arg(ProfundidadeMaximaResposta));
}

// The caller keeps one profundidade per reader, starting at 0, and passes the same one to
// TextoElementoResposta, or the count no longer fits the reader's position. The reader is also at
// its end after a parse error, so false alone does not prove that the answer was complete.
bool ProximoElementoResposta(QXmlStreamReader &leitor, int &profundidade)
{
    while (!leitor.atEnd()) {
        switch (leitor.readNext()) {
        case QXmlStreamReader::StartElement:
            ConferirProfundidade(++profundidade);
            return true;
        case QXmlStreamReader::EndElement:
            --profundidade;
            break;
        default:
            break;
        }
    }
    return false;
}

QString TextoElementoResposta(QXmlStreamReader &leitor, int &profundidade)
{
    QString texto;
    // The element just started is already counted, so its own end tag is the one that takes the
    // depth below nivel. For "<a>x<b>y</b>z</a>" entered at depth 3, b goes to 4 and back to 3,
    // the end of a gives 2, and the result is "xyz".
    const int nivel = profundidade;
    while (!leitor.atEnd()) {
        switch (leitor.readNext()) {
        case QXmlStreamReader::StartElement:
            ConferirProfundidade(++profundidade);
            break;
        case QXmlStreamReader::EndElement:
            if (--profundidade < nivel)
                return texto;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            texto += leitor.text();
            break;
        default:
            break;
        }
    }
    // Reached when the input ends or breaks before the element closes; the text gathered so far is
    // returned.
    return texto;
}

// Short texts for IsValidCert, which reports a status where SelectCertificate throws the longer
// MensagemFalha.
QString TextoValidacao(TValidateCertificate status)
{
    switch (status) {
    case TValidateCertificate::vcOK:
        return QStringLiteral("Certificado OK");
    case TValidateCertificate::vcNoPrivateKey:
        return QStringLiteral("Certificado sem chave privada");
    case TValidateCertificate::vcExpired:
        return QStringLiteral("Certificado expirado");
    case TValidateCertificate::vcInvalid:
        return QStringLiteral("Certificado inválido");
    case TValidateCertificate::vcNotFound:
        break;
    }
    return QStringLiteral("Certificado não encontrado");
}

// The trusted authorities: the system's and those of the local folder.
QSslConfiguration ConfiguracaoTls(const QString &pastaAutoridades)
{
    QSslConfiguration configuracao = QSslConfiguration::defaultConfiguration();
    configuracao.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // setCaCertificates below replaces the whole list, so the system's authorities are put in
    // first and the folder's are added to them.
    QList<QSslCertificate> autoridades = QSslConfiguration::systemCaCertificates();
    if (!pastaAutoridades.isEmpty()) {
        const QDir pasta(pastaAutoridades);
        for (const QString &nome : pasta.entryList({QStringLiteral("*.pem"), QStringLiteral("*.crt"),
                                                    QStringLiteral("*.cer"), QStringLiteral("*.PEM"),
                                                    QStringLiteral("*.CRT"), QStringLiteral("*.CER")},
                                                   QDir::Files, QDir::Name)) {
            // The extension does not tell the encoding, so PEM is tried first and DER when PEM
            // yields nothing. A file that is neither adds nothing and raises no error. FixedString
            // keeps wildcard characters in a path from being read as a pattern.
            QList<QSslCertificate> certificados =
                QSslCertificate::fromPath(pasta.filePath(nome), QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
            if (certificados.isEmpty())
                certificados = QSslCertificate::fromPath(pasta.filePath(nome), QSsl::Der,
                                                         QSslCertificate::PatternSyntax::FixedString);
            autoridades += certificados;
        }
    }
    configuracao.setCaCertificates(autoridades);
    return configuracao;
}

// The one call a client makes at a time.
class TChamadaUnica
{
public:
    explicit TChamadaUnica(bool &ocupado)
        : FOcupado(ocupado)
    {
        // When this throws, the object was never constructed and its destructor does not run, so
        // the flag of the call already under way stays set.
        if (FOcupado)
            throw EKoltErro(QStringLiteral("Este cliente do tribunal já aguarda uma resposta."));
        FOcupado = true;
    }
    ~TChamadaUnica() { FOcupado = false; }
    TChamadaUnica(const TChamadaUnica &) = delete;
    TChamadaUnica &operator=(const TChamadaUnica &) = delete;

private:
    bool &FOcupado;
};

} // namespace tjWebService

// The deadline is copied out of configuracao before FRepositorio takes it over by move; members
// are initialised in the order in which the header declares them.
TTJWebService::TTJWebService(const QString &url, TConfiguracaoLocalTribunal configuracao)
    : FLastZip(std::make_unique<TZipArquivo>())
    , FURL(url)
    , FPrazoRespostaSegundos(configuracao.PrazoRespostaSegundos)
    , FRede(std::make_unique<QNetworkAccessManager>())
    , FRepositorio(std::move(configuracao))
{
    // The handler only records the errors and never tells the reply to ignore them, so the
    // connection still fails; Postar uses the record to explain why.
    QObject::connect(FRede.get(), &QNetworkAccessManager::sslErrors, FRede.get(),
                     [this](QNetworkReply *, const QList<QSslError> &erros) { FErrosTls = erros; });
}

// Defined here, where the network manager and TLS configuration held by unique_ptr are complete
// types.
TTJWebService::~TTJWebService() = default;

void TTJWebService::setProxy(const QString &proxy)
{
    // Trimming makes a value of blanks only count as no proxy in Postar.
    FProxy = proxy.trimmed();
}

// This user and the password below are for the proxy, not for the court's logon. Postar reads them
// at each call, so a change takes effect at the next one, and only if a proxy is set.
void TTJWebService::setUserName(const QString &usuario)
{
    FUsuarioProxy = usuario;
}

void TTJWebService::setPassword(const QString &senha)
{
    FSenhaProxy = senha;
}

void TTJWebService::setCertificate(TCertificadoPtr certificado)
{
    // Has to be set before the move, which empties the parameter. A null certificate clears the
    // mark too, so GetCert goes back to searching the store.
    FCertSet = certificado != nullptr;
    FCertificate = std::move(certificado);
}

// A filled handle wins over the subject: changing CertificadoInstituicao later has no effect until
// LiberarCertificadoInstituicao empties the handle. The two signature handles below, once filled,
// stay for the life of the client.
TCertificadoPtr TTJWebService::GetCert()
{
    SelectCertificate(FCertificate, FCertInstituicao);
    return FCertificate;
}

TCertificadoPtr TTJWebService::GetSignatureCert()
{
    SelectCertificate(FCertificateSignature, FCertProcurador);
    return FCertificateSignature;
}

TCertificadoPtr TTJWebService::GetSignatureCDACert()
{
    SelectCertificate(FCertificateSignatureCDA, FCertResponsavelDA);
    return FCertificateSignatureCDA;
}

bool TTJWebService::SelectCertificate(TCertificadoPtr &certificado, const QString &assunto)
{
    using namespace tjWebService;
    if (certificado)
        return true;
    const TCertificadoPtr encontrado = FRepositorio.Procurar(assunto);
    // Stands when the search finds nothing; the checks below replace it with the first failure
    // they meet, so an expired certificate with a broken chain is reported as expired.
    TValidateCertificate falha = TValidateCertificate::vcNotFound;
    if (encontrado) {
        if (!TRepositorioCertificados::DentroDaValidade(*encontrado, Agora()))
            falha = TValidateCertificate::vcExpired;
        else if (!FRepositorio.CadeiaValida(*encontrado))
            falha = TValidateCertificate::vcInvalid;
        else {
            // Filled before the key check on purpose of the second request described in the
            // header. A certificate without its key can therefore come back from a later call, and
            // TTJSPXML::Assinar tests for the key again.
            certificado = encontrado;
            if (encontrado->TemChave())
                return true;
            falha = TValidateCertificate::vcNoPrivateKey;
        }
    }
    throw ERecusa(TituloErroCertificado, MensagemFalha(falha, assunto));
}

TCertValidation TTJWebService::IsValidCert(const QString &assunto, TTipoCertificado tipo)
{
    using namespace tjWebService;
    const TCertificadoPtr &selecionado = tipo == TTipoCertificado::tcInstituicao ? FCertificate
                                         : tipo == TTipoCertificado::tcProcurador ? FCertificateSignature
                                                                                   : FCertificateSignatureCDA;
    TCertValidation resultado;
    // A certificate already held for this role is judged by its private key alone: assunto is not
    // compared, and validity period and chain are not checked again. Only an empty handle leads to
    // a search and the full set of checks.
    if (selecionado) {
        resultado.Status = selecionado->TemChave() ? TValidateCertificate::vcOK : TValidateCertificate::vcNoPrivateKey;
    } else {
        const TCertificadoPtr encontrado = FRepositorio.Procurar(assunto);
        if (!encontrado)
            resultado.Status = TValidateCertificate::vcNotFound;
        else if (!TRepositorioCertificados::DentroDaValidade(*encontrado, Agora()))
            resultado.Status = TValidateCertificate::vcExpired;
        else if (!FRepositorio.CadeiaValida(*encontrado))
            resultado.Status = TValidateCertificate::vcInvalid;
        else if (!encontrado->TemChave())
            resultado.Status = TValidateCertificate::vcNoPrivateKey;
    }
    resultado.Message = TextoValidacao(resultado.Status);
    return resultado;
}

QString TTJWebService::GetSubjectName()
{
    try {
        // Being static, the method has no client to borrow a store from and opens one of its own.
        TRepositorioCertificados repositorio;
        const QStringList assuntos = repositorio.Assuntos();
        const int escolhido = Dialogos().Escolher(QStringLiteral("Certificado(s) Digital(is) disponível(is)"),
                                                  QStringLiteral("Selecione o Certificado Digital para uso no aplicativo"),
                                                  assuntos);
        // The index refers to the very list shown. The range test covers a dialogue closed without
        // a choice as well as an empty list.
        return escolhido >= 0 && escolhido < assuntos.size() ? assuntos.at(escolhido) : QString();
    } catch (const std::exception &) {
        return QString();
    }
}

QString TTJWebService::GetResposta(const QString &tag)
{
    return tag.isEmpty() ? FResposta : FindTag(FResposta, tag);
}

// This and the two list operations have a body, unlike SolicitaLogon, so a client may leave them
// out. They throw because false would read as a refusal by the court.
bool TTJWebService::Ajuizamento(TTJSPProcesso &, bool, const QString &)
{
    throw EKoltErro(QStringLiteral("Operação não disponível para o tribunal deste cliente: Ajuizamento."));
}

bool TTJWebService::PegarListaIntimacoes(TTJSPIntimacoes &)
{
    throw EKoltErro(QStringLiteral("Operação não disponível para o tribunal deste cliente: PegarListaIntimacoes."));
}

bool TTJWebService::PegarListaCitacoes(TTJSPIntimacoes &)
{
    throw EKoltErro(QStringLiteral("Operação não disponível para o tribunal deste cliente: PegarListaCitacoes."));
}

QString TTJWebService::FindTag(const QString &Str, const QString &Tag)
{
    const QString abre = QStringLiteral("<") + Tag + QStringLiteral(">");
    const QString fecha = QStringLiteral("</") + Tag + QStringLiteral(">");
    const qsizetype inicio = Str.indexOf(abre);
    const qsizetype fim = Str.indexOf(fecha);
    // The last test stops a closing tag that comes before the opening one from giving a negative
    // length. In "<Code>7</Code>" the content starts at 6 and the end tag at 7, so one character
    // is taken. An empty element and a missing one both give an empty string.
    if (inicio < 0 || fim < 0 || fim < inicio + abre.size())
        return QString();
    return Str.mid(inicio + abre.size(), fim - inicio - abre.size());
}

// Also drops whatever stands before the opening tag. Together with FindTag it walks a list:
// "<a>1</a><a>2</a>" gives "1", then becomes "<a>2</a>", which gives "2".
QString TTJWebService::DeleteTag(const QString &Str, const QString &Tag)
{
    if (!Str.contains(QStringLiteral("<") + Tag + QStringLiteral(">")))
        return Str;
    const QString fecha = QStringLiteral("</") + Tag + QStringLiteral(">");
    const qsizetype fim = Str.indexOf(fecha);
    // An unclosed tag gives an empty string, so a caller looping until nothing is left comes to an
    // end.
    if (fim < 0)
        return QString();
    return Str.mid(fim + fecha.size());
}

// Virtual, so that a subclass can have the certificate checks made against another moment.
QDateTime TTJWebService::Agora() const
{
    return QDateTime::currentDateTimeUtc();
}

TTJWebService::TRespostaTribunal TTJWebService::Postar(const QByteArray &corpo, const QByteArray &tipoConteudo,
                                                       const QByteArray &soapAction)
{
    using namespace tjWebService;
    // Tested before anything is sent, since waiting for the court would keep the transaction open
    // for as long as the whole deadline.
    if (TransacaoAberta(AliasPadrao))
        throw EKoltErro(QStringLiteral("Uma chamada ao tribunal não pode esperar dentro de uma unidade de trabalho "
                                       "aberta no banco de dados."));
    // Lives until the method returns or throws, so every exit below frees the client for the next
    // call.
    const TChamadaUnica chamada(FOcupado);
    const QUrl url(FURL);
    if (FURL.trimmed().isEmpty() || !url.isValid())
        throw EComunicacaoTribunal(QStringLiteral("O endereço do serviço do tribunal não está configurado."));
    // The logon's signed message and the manifestant's password never go
    // in clear.
    if (!EnderecoAceito(url))
        throw EComunicacaoTribunal(QStringLiteral("O endereço do serviço do tribunal deve usar HTTPS: \"%1\".")
                                       .arg(url.toDisplayString(QUrl::RemoveUserInfo)));

    // Set explicitly for each call, so an emptied FProxy really leads to a direct connection and
    // no application-wide proxy steps in.
    if (FProxy.isEmpty()) {
        FRede->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    } else {
        // "proxy:3128" splits into host "proxy" and port 3128; without a colon the whole text is
        // the host and the port is 8080.
        const qsizetype doisPontos = FProxy.lastIndexOf(u':');
        const QString host = doisPontos < 0 ? FProxy : FProxy.left(doisPontos);
        const int porta = doisPontos < 0 ? 8080 : FProxy.mid(doisPontos + 1).toInt();
        FRede->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(porta), FUsuarioProxy, FSenhaProxy));
    }

    QNetworkRequest pedido(url);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, tipoConteudo);
    pedido.setRawHeader("SOAPAction", soapAction);
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        // Built at the first HTTPS call and kept, so authorities added to the folder later are
        // seen only by a new client.
        if (!FTls)
            FTls = std::make_unique<QSslConfiguration>(ConfiguracaoTls(FRepositorio.Configuracao().PastaAutoridades));
        pedido.setSslConfiguration(*FTls);
    }

    TOpcoesHttp opcoes;
    // The setting is in seconds and the transport takes milliseconds: 30 becomes 30000.
    opcoes.PrazoMs = FPrazoRespostaSegundos * 1000;
    opcoes.PrazoConexaoMs = PrazoConexaoMs;
    opcoes.TamanhoMaximo = TamanhoMaximoResposta;
    // Without this, errors left by an earlier call would be given as the reason for a plain
    // connection failure in this one.
    FErrosTls.clear();
    const TRespostaHttp resposta = EnviarHttp(*FRede, pedido, QByteArrayLiteral("POST"), corpo, opcoes);
    switch (resposta.Fim) {
    case TFimHttp::Respondido:
        break;
    case TFimHttp::PrazoEsgotado:
        throw EComunicacaoTribunal(
            QStringLiteral("O tribunal não respondeu em %1 segundos. Tente novamente mais tarde.").arg(FPrazoRespostaSegundos));
    case TFimHttp::MuitoGrande:
        throw EComunicacaoTribunal(QStringLiteral("A resposta do tribunal excede o tamanho permitido."));
    case TFimHttp::Cancelado:
    case TFimHttp::SemResposta:
        // A rejected server certificate also ends as a call without an answer, so the recorded TLS
        // errors are looked at first; only without them is the general transport error shown.
        if (!FErrosTls.isEmpty())
            throw EComunicacaoTribunal(
                QStringLiteral("A conexão com o tribunal não é segura: o certificado do servidor não foi aceito (%1).")
                    .arg(FErrosTls.first().errorString()));
        throw EComunicacaoTribunal(
            QStringLiteral("Não foi possível comunicar com o tribunal: %1.").arg(resposta.Erro));
    }
    return {resposta.Status, resposta.Corpo};
}
