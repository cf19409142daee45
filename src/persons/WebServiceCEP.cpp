/*
 * Looks up the address of a Brazilian postal code (CEP) in one of three sources: the post office's
 * SOAP service, a public HTTP service or a local database. The single instance reads its settings
 * and chooses the source when it is built. setCEP then reduces the code to digits, clears the last
 * result and hands over to the chosen source, which fills the address fields and sets FStatus on
 * success. Both network sources send through cep_Enviar, whose wait keeps the event loop running,
 * so setCEP guards itself against being entered again.
 */
#include "WebServiceCEP.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Configuracao.h"
#include "Criptografia.h"
#include "DM_Geral.h"
#include "EnvioHttp.h"
#include "Excecoes.h"
#include "Info.h"
#include "Parametros.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Owns the single instance: Instancia creates it on first use and Liberar destroys it.
std::unique_ptr<TWebServiceCEP> TWebServiceCEP::FInstancia;

namespace {

// An answer that has not come whole within the deadline is given up,
// however it trickles in; one larger than this is refused (an address is a
// few hundred bytes).
constexpr int cep_PrazoPadraoMs = 20000;
// 262144 bytes.
constexpr qint64 cep_TamanhoMaximo = 256 * 1024;
// Kept outside the instance, so a deadline set by setPrazo survives Liberar.
int cep_PrazoMs = cep_PrazoPadraoMs;

// The defaults below apply when the key in the "Servicos" section is absent or blank.
const QString cep_PadraoCorreios = QStringLiteral("https://apps.correios.com.br");
const QString cep_PadraoNamespace = QStringLiteral("http://cliente.bean.master.sigep.bsb.correios.com.br/");
const QString cep_PadraoPublico = QStringLiteral("http://cep.republicavirtual.com.br");
const QString cep_CaminhoCorreios = QStringLiteral("/SigepMasterJPA/AtendeClienteService/AtendeCliente");
const QString cep_EnvelopeSOAP = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

QString cep_Configuracao(const QString &chave, const QString &padrao)
{
    const QString arquivo = QDir(Info.Caminho).filePath(QLatin1String(NomeArquivoConfiguracao));
    // The default is applied again after trimming: a key that is present but holds only blanks
    // would otherwise give an empty service address.
    const QString valor = LerIni(arquivo, QStringLiteral("Servicos"), chave, padrao).trimmed();
    return valor.isEmpty() ? padrao : valor;
}

QUrl cep_Endereco(const QString &base, const QString &caminho)
{
    // The paths start with a slash, so one at the end of the configured base is dropped to avoid a
    // double one. Only a single slash is removed.
    QUrl url(base.endsWith(u'/') ? base.chopped(1) + caminho : base + caminho);
    return url;
}

struct TRespostaCEP
{
    QByteArray Corpo;
    bool Conectado = true;   // false: no answer at all from the server
};

// The busy cursor while a lookup waits, where there are windows.
class TCursorOcupado
{
public:
    // The cast gives null when the program runs with a plain QCoreApplication or with none, where
    // there is no cursor to change.
    TCursorOcupado()
        : FAtivo(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (FAtivo)
            QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
    ~TCursorOcupado()
    {
        // Qt keeps override cursors on a stack, so each one set must be restored exactly once.
        if (FAtivo)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time.
    TCursorOcupado(const TCursorOcupado &) = delete;
    TCursorOcupado &operator=(const TCursorOcupado &) = delete;

private:
    // Decided once in the constructor, so that the destructor undoes only what was done.
    bool FAtivo;
};

// Sends the request and waits for the whole answer until the deadline. The
// wait runs the event loop in full, so the windows keep answering the
// clerk meanwhile.
TRespostaCEP cep_Enviar(QNetworkAccessManager &rede, const QNetworkRequest &pedido, const QByteArray *corpo)
{
    // Restored on every way out of the function, including the exceptions below.
    const TCursorOcupado cursor;
    TOpcoesHttp opcoes;
    opcoes.PrazoMs = cep_PrazoMs;
    opcoes.TamanhoMaximo = cep_TamanhoMaximo;
    // The pointer decides the method: null sends a GET, anything else a POST, even with an empty
    // body.
    const TRespostaHttp resposta =
        EnviarHttp(rede, pedido, corpo ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET"),
                   corpo ? *corpo : QByteArray(), opcoes);
    // An oversized answer and a missed deadline are thrown as errors; the other ways a request can
    // end are returned to the caller.
    if (resposta.Fim == TFimHttp::MuitoGrande)
        throw EKoltErro(QStringLiteral("A resposta do serviço de CEP excede o tamanho permitido."));
    // The division rounds up to whole seconds: 20000 ms reads 20, 1500 ms reads 2, and 400 ms
    // reads 1 instead of 0.
    if (resposta.Fim == TFimHttp::PrazoEsgotado)
        throw EKoltErro(QStringLiteral("O serviço de CEP não respondeu em %1 segundos.").arg((cep_PrazoMs + 999) / 1000));
    TRespostaCEP resultado;
    resultado.Corpo = resposta.Corpo;
    // The callers test this together with an empty body, so a body that did arrive is still read.
    resultado.Conectado = resposta.Fim == TFimHttp::Respondido;
    return resultado;
}

// The street of the post office comes as one text: its first word is the
// street type.
void cep_DividirLogradouro(const QString &texto, QString &tipo, QString &nome)
{
    // "Rua das Flores" gives the type "Rua" and the name "das Flores". A text without a blank is
    // taken whole as the name, with an empty type.
    const int branco = texto.indexOf(u' ');
    if (branco < 0) {
        tipo.clear();
        nome = texto;
        return;
    }
    tipo = texto.left(branco + 1).trimmed();
    nome = texto.mid(branco).trimmed();
}

} // namespace

// The first call runs the constructor, which reads the configuration and may connect to the
// postal-code database.
TWebServiceCEP &TWebServiceCEP::Instancia()
{
    if (!FInstancia)
        FInstancia.reset(new TWebServiceCEP());
    return *FInstancia;
}

// References obtained from Instancia are no longer valid after this. The next call to Instancia
// builds a new object and reads the settings again.
void TWebServiceCEP::Liberar()
{
    FInstancia.reset();
}

void TWebServiceCEP::setPrazo(int milissegundos)
{
    // Zero or a negative number brings back the default of 20 seconds.
    cep_PrazoMs = milissegundos > 0 ? milissegundos : cep_PrazoPadraoMs;
}

// Addresses, proxy and source are settled here once; a change in the configuration takes effect
// only with a new instance.
TWebServiceCEP::TWebServiceCEP()
{
    FUrlCorreios = cep_Endereco(cep_Configuracao(QStringLiteral("CEPCorreios"), cep_PadraoCorreios),
                                cep_CaminhoCorreios);
    FNamespaceCorreios = cep_Configuracao(QStringLiteral("CEPCorreiosNamespace"), cep_PadraoNamespace);
    FUrlPublico = cep_Endereco(cep_Configuracao(QStringLiteral("CEPPublico"), cep_PadraoPublico),
                               QStringLiteral("/web_cep.php"));
    ConfiguraServidorProxy();
    EscolherFonte();
}

TWebServiceCEP::~TWebServiceCEP() = default;

void TWebServiceCEP::ConfiguraServidorProxy()
{
    // An empty FProxy means that none is configured, and getDadosFromHTTP then connects directly.
    FProxy = LerProxySuporte();
    if (!FProxy)
        return;
    try {
        // The password is kept in its stored form until here and replaced by the readable one in
        // memory only.
        FProxy->Senha = DescriptografarSenha(FProxy->Senha);
    } catch (const ESegredo &) {
        // A password this workstation cannot open: the proxy is used
        // without credentials (and the stored text goes nowhere).
        FProxy->Login.clear();
        FProxy->Senha.clear();
    }
}

void TWebServiceCEP::EscolherFonte()
{
    // Written as a function so that the connection is tried only where the database is wanted;
    // without a data module it counts as failed.
    const auto conectar = [] { return DM_Geral != nullptr && DM_Geral->conectarBancoCEP(); };
    // A configured source is respected, except that the database gives way to HTTP when it cannot
    // be connected.
    if (ExisteParametro(QStringLiteral("CONSUCEP"), QStringLiteral("UVEZ"), QString())) {
        // A text that is not a number becomes 0.
        FFonteConsulta =
            ValorParametro(QStringLiteral("CONSUCEP"), QStringLiteral("UVEZ"), QStringLiteral("1")).toString().toInt();
        if (FFonteConsulta == fcBanco && !conectar())
            FFonteConsulta = fcHTTP;
    } else {
        // Without the parameter the database is preferred and HTTP is the fallback.
        FFonteConsulta = conectar() ? fcBanco : fcHTTP;
    }
}

QString TWebServiceCEP::Digitos(const QString &texto)
{
    QString digitos;
    // Compares with the plain digits 0 to 9, so digits of other scripts are dropped as well.
    // "12345-678" becomes "12345678".
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos;
}

// Stores the message for the window and returns it too. The complement is used only by
// ecHTTPError. FStatus is not touched here: setCEP has already set it to false.
QString TWebServiceCEP::Avisos(TErrorCode codigo, const QString &complemento)
{
    QString texto;
    switch (codigo) {
    case ecCepVazio:
        texto = QStringLiteral("CEP informado esta vazio ou inválido.");
        break;
    case ecEndNaoEncontrado:
        texto = QStringLiteral("Endereço não encontrado para o CEP informado.");
        break;
    case ecSemConexao:
        texto = QStringLiteral("Não há conexão com a internet.");
        break;
    case ecHTTPError:
        texto = QStringLiteral("Falha com a Conexão/Internet: ") + complemento;
        break;
    }
    FAviso = texto;
    return texto;
}

// Clears the address alone; the code, the status and the notice are handled by setCEP. Without
// this, a failed lookup would still show the address of the one before.
void TWebServiceCEP::LimparEndereco()
{
    FMunicipio.clear();
    FUF.clear();
    FBairro.clear();
    FTipoLogradouro.clear();
    FLogradouro.clear();
}

void TWebServiceCEP::setCEP(const QString &cep)
{
    // Asked again while a lookup waits (the windows answer meanwhile): the
    // running one keeps the address, and this one finds nothing.
    if (FConsultando)
        return;
    // Puts the flag back on every exit. The post office lookup can throw through this method, and
    // a flag left true would block all later lookups.
    const QScopedValueRollback consultando(FConsultando, true);
    // Failure is assumed first; a source sets it to true only once it has an address.
    FStatus = false;
    FAviso.clear();
    FCep = Digitos(cep);
    LimparEndereco();
    // Leading zeros are not supplied: a code of seven digits is refused. The sources can therefore
    // rely on exactly eight.
    if (FCep.size() != 8) {
        Avisos(ecCepVazio);
        return;
    }
    switch (FFonteConsulta) {
    // Errors thrown here go on to the caller of setCEP, unlike those of the HTTP source.
    case fcCorreios:
        getDadosFromCorreios();
        break;
    case fcHTTP:
        // A missed deadline, an oversized answer or an unreadable one becomes a notice, so the
        // caller sees FStatus false and a text instead of an exception.
        try {
            getDadosFromHTTP();
        } catch (const EKoltErro &e) {
            Avisos(ecHTTPError, e.Mensagem());
        }
        break;
    case fcBanco:
        getDadosFromBanco();
        break;
    // A source number outside the three does no lookup and leaves no notice.
    default:
        break;
    }
}

// ---- Post office

QByteArray TWebServiceCEP::EnvelopeConsultaCEP(const QString &cep, const QString &espacoNomes)
{
    QByteArray envelope;
    QXmlStreamWriter xml(&envelope);
    xml.writeProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\""));
    // Namespaces written before the first element are declared on that element, so Envelope
    // carries both prefixes.
    xml.writeNamespace(cep_EnvelopeSOAP, QStringLiteral("SOAP-ENV"));
    xml.writeNamespace(espacoNomes, QStringLiteral("ns1"));
    xml.writeStartElement(cep_EnvelopeSOAP, QStringLiteral("Envelope"));
    xml.writeStartElement(cep_EnvelopeSOAP, QStringLiteral("Body"));
    xml.writeStartElement(espacoNomes, QStringLiteral("consultaCEP"));
    // This element is written without a namespace, while consultaCEP around it is in the service's
    // one.
    xml.writeTextElement(QStringLiteral("cep"), cep);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    return envelope;
}

void TWebServiceCEP::getDadosFromCorreios()
{
    // No proxy is set on this manager, so Qt's application-wide proxy setting applies; FProxy
    // serves only the HTTP source.
    QNetworkAccessManager rede;
    QNetworkRequest pedido(FUrlCorreios);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    pedido.setRawHeader("SOAPAction", "\"\"");
    const QByteArray envelope = EnvelopeConsultaCEP(FCep, FNamespaceCorreios);
    const TRespostaCEP resposta = cep_Enviar(rede, pedido, &envelope);
    // No body and no contact is reported as being offline; a server that answered with nothing is
    // an error, thrown below.
    if (resposta.Corpo.isEmpty() && !resposta.Conectado) {
        Avisos(ecSemConexao);
        return;
    }
    if (resposta.Corpo.isEmpty())
        throw EKoltErro(QStringLiteral("Falha na consulta do CEP: o serviço não enviou resposta."));

    // The fields of the address are the children of "return"; the service
    // sends the street in "end", read as the street ("logradouro").
    QXmlStreamReader xml(resposta.Corpo);
    // Counts the open elements. readElementText also consumes the closing tag, which the loop then
    // never sees, so each use of it is followed by a decrement by hand.
    int profundidade = 0;
    // Depth of the open "return" element, or -1 outside it. With Envelope at 1, Body at 2, a
    // wrapper at 3 and "return" at 4, only elements at depth 5 are read as address fields.
    int profundidadeRetorno = -1;
    bool falha = false;
    bool falhaDoServico = false;
    QString textoFalha, cepRetornado, logradouro;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Leaving "return" resets its depth before the count goes down, so later elements at the
        // same level are not mistaken for fields.
        if (token == QXmlStreamReader::EndElement) {
            if (profundidade == profundidadeRetorno)
                profundidadeRetorno = -1;
            --profundidade;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++profundidade;
        // The name comes without its prefix, so the test works whatever prefix the server uses.
        const QString nome = xml.name().toString();
        if (nome == QLatin1String("Fault")) {
            falha = true;
        } else if (falha && nome == QLatin1String("SigepClienteException")) {
            // Found inside a fault, this name marks the service's own refusal as opposed to a
            // technical failure.
            falhaDoServico = true;
        } else if (falha && nome == QLatin1String("faultstring")) {
            textoFalha = xml.readElementText();
            --profundidade;
        } else if (nome == QLatin1String("return") && profundidadeRetorno < 0) {
            // A "return" nested inside another does not move the mark.
            profundidadeRetorno = profundidade;
        } else if (profundidadeRetorno > 0 && profundidade == profundidadeRetorno + 1) {
            const QString campo = nome.toLower();
            // Skipping child elements consumes the whole field whatever it contains, so a single
            // decrement is enough.
            const QString texto = xml.readElementText(QXmlStreamReader::SkipChildElements);
            --profundidade;
            if (campo == QLatin1String("cidade"))
                FMunicipio = texto;
            else if (campo == QLatin1String("uf"))
                FUF = texto;
            else if (campo == QLatin1String("bairro"))
                FBairro = texto;
            else if (campo == QLatin1String("cep"))
                cepRetornado = texto;
            else if (campo == QLatin1String("end") || campo == QLatin1String("logradouro"))
                logradouro = texto;
        }
    }
    if (falhaDoServico)
        return;   // the service's own "not found": no message, Status false
    // Tested before the XML error, so the text of a fault is preferred to the general message even
    // when the rest of the answer is broken.
    if (falha)
        throw EKoltErro(QStringLiteral("Falha na consulta do CEP: ") + textoFalha);
    if (xml.hasError())
        throw EKoltErro(QStringLiteral("Resposta inválida do serviço de CEP."));
    cep_DividirLogradouro(logradouro, FTipoLogradouro, FLogradouro);
    // The address counts only if the service returned the very code asked for, compared as text.
    // The fields may already be filled when this is false, so callers must look at the status
    // first.
    FStatus = FCep == cepRetornado;
}

// ---- Public HTTP service

void TWebServiceCEP::getDadosFromHTTP()
{
    QNetworkAccessManager rede;
    // The proxy is set explicitly in both cases: with none configured, NoProxy keeps Qt's
    // application-wide proxy from being used.
    if (FProxy)
        rede.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, FProxy->Host, quint16(FProxy->Porta), FProxy->Login,
                                    FProxy->Senha));
    else
        rede.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // Worked on as a copy, so the stored address stays free of the query of an earlier lookup.
    QUrl url(FUrlPublico);
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("cep"), FCep);
    consulta.addQueryItem(QStringLiteral("formato"), QStringLiteral("xml"));
    url.setQuery(consulta);
    const TRespostaCEP resposta = cep_Enviar(rede, QNetworkRequest(url), nullptr);
    // Offline the service is not reached: that alone is told, there is
    // no answer to read.
    if (resposta.Corpo.isEmpty() && !resposta.Conectado) {
        Avisos(ecSemConexao);
        return;
    }
    LerXMLFromHTML(resposta.Corpo);
}

void TWebServiceCEP::LerXMLFromHTML(const QByteArray &texto)
{
    QXmlStreamReader xml(texto);
    // What the XML reader says of a broken answer is technical and in
    // English: the clerk is told the answer was not the service's.
    const QString invalida = QStringLiteral("Resposta inválida do serviço de CEP.");
    // Refuses anything with another root element, such as an HTML error page.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("webservicecep"))
        throw EKoltErro(invalida);
    // Collected in local variables and copied to the fields at the end, so a broken or negative
    // answer leaves the address empty.
    QString resultado, cidade, uf, bairro, tipo, logradouro;
    while (xml.readNextStartElement()) {
        const QString nome = xml.name().toString();
        // Reads past the closing tag, so the next turn of the loop starts at the following
        // sibling.
        const QString valor = xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (nome == QLatin1String("resultado"))
            resultado = valor.trimmed();
        else if (nome == QLatin1String("cidade"))
            cidade = valor;
        else if (nome == QLatin1String("uf"))
            uf = valor;
        else if (nome == QLatin1String("bairro"))
            bairro = valor;
        else if (nome == QLatin1String("tipo_logradouro"))
            tipo = valor;
        else if (nome == QLatin1String("logradouro"))
            logradouro = valor;
    }
    // readNextStartElement returns false both at the end and on an error, so the loop alone cannot
    // tell a complete answer from a cut one.
    if (xml.hasError())
        throw EKoltErro(invalida);
    // Any other value, or a missing "resultado", counts as not found.
    if (resultado != QLatin1String("1")) {
        Avisos(ecEndNaoEncontrado);
        return;
    }
    FMunicipio = cidade;
    FUF = uf;
    FBairro = bairro;
    FTipoLogradouro = tipo;
    FLogradouro = logradouro;
    FStatus = true;
}

// ---- Local postal-code database

void TWebServiceCEP::getDadosFromBanco()
{
    // The code has eight digits by now: "12345678" gives the prefix "12345" and the full form
    // "12345-678", as the street tables hold it.
    const QString p5 = FCep.left(5);
    const QString completo = p5 + u'-' + FCep.mid(5);
    {
        // The block ends this query before the next one begins.
        TConsulta unico(AliasCEP);
        unico.Preparar(QStringLiteral("select cidade, uf from cep_unico where cep = :cep"));
        // Single-code municipalities are searched under the prefix with "-000", here "12345-000".
        unico.Vincular(QStringLiteral("cep"), QString(p5 + QStringLiteral("-000")));
        unico.Executar();
        if (unico.Proximo()) {
            // A municipality with one single code: found, whatever the
            // last three digits.
            FMunicipio = unico.Valor(0).toString().trimmed();
            FUF = unico.Valor(1).toString().trimmed();
            FStatus = true;
            return;
        }
    }
    TConsulta estado(AliasCEP);
    // The state is the one whose range of five-digit prefixes contains this prefix, both limits
    // included.
    estado.Preparar(QStringLiteral("select uf from uf where cepinicial <= :cep and cepfinal >= :cep"));
    estado.Vincular(QStringLiteral("cep"), p5);
    estado.Executar();
    if (!estado.Proximo()) {
        Avisos(ecEndNaoEncontrado);
        return;
    }
    // Set before the street is searched, so a later "not found" leaves the state filled while
    // FStatus stays false.
    FUF = estado.Valor(0).toString().trimmed();
    // The state's table is named by the state; the name comes from the
    // database, so only two capital letters are taken as one.
    static const QRegularExpression siglaValida(QStringLiteral("^[A-Z]{2}$"));
    if (!siglaValida.match(FUF).hasMatch()) {
        Avisos(ecEndNaoEncontrado);
        return;
    }
    // TO is a reserved word in SQL; the table of that state is called TOC.
    const QString tabela = FUF == QLatin1String("TO") ? QStringLiteral("TOC") : FUF;
    TConsulta rua(AliasCEP);
    // A table name cannot be a bound parameter, so it is joined into the text, which is why the
    // check of the two letters must come first. The code itself is bound.
    rua.Preparar(QStringLiteral("select cidade, logradouro, bairro, tp_logradouro from ") + tabela
                 + QStringLiteral(" where cep = :cep"));
    rua.Vincular(QStringLiteral("cep"), completo);
    rua.Executar();
    if (!rua.Proximo()) {
        Avisos(ecEndNaoEncontrado);
        return;
    }
    FMunicipio = rua.Valor(0).toString().trimmed();
    FLogradouro = rua.Valor(1).toString().trimmed();
    FBairro = rua.Valor(2).toString().trimmed();
    FTipoLogradouro = rua.Valor(3).toString().trimmed();
    // Set last, once all four values of the row have been read.
    FStatus = true;
}
