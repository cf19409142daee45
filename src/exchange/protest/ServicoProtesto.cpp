/*
 * Talks to the notaries' centre (CRA) over SOAP, to send a lot's remittance and to fetch the
 * confirmation and return files. TEnderecoProtesto::Ler resolves where to call, and
 * TServicoProtesto turns each operation into one POST: Chamar checks the preconditions, Envelope
 * writes the request and LerEnvelope unwraps the answer's text. FormatarRetornoWS then judges that
 * text, by different rules for a send and for a download. A failed call is thrown as an exception,
 * while a refusal the centre words itself comes back as a TRespostaProtesto without Sucesso.
 * TransmitirLoteProtesto and BaixarArquivoProtesto join these steps for one lot, and only the
 * former writes to the database.
 */
#include "ServicoProtesto.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConexaoThread.h"
#include "ConfiguracaoLocalTribunal.h"
#include "Criptografia.h"
#include "Dialogos.h"
#include "EnvioHttp.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "LoteExecucao.h"
#include "LotesProtesto.h"
#include "TJWebService.h"
#include "Win1252.h"

#include <QDomDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QUrl>

namespace servico_protesto {

const QString Secao = QStringLiteral("Protesto");
const QString Soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString SoapEnc = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString Xsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString Xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// The text between the first "<name>" and the next "</name>".
QString Elemento(const QString &texto, const QString &nome)
{
    // A plain text search, since the answer may be fixed-width records and not XML. Only a start
    // tag without attributes matches, and entities in the value stay undecoded. In
    // "<codigo>0000</codigo>" the tag starts at 0 and is 8 long, so the value starts at 8, the end
    // tag is found at 12 and mid(8, 4) gives "0000".
    const QString abre = u'<' + nome + u'>';
    const qsizetype inicio = texto.indexOf(abre);
    if (inicio < 0)
        return QString();
    const qsizetype valor = inicio + abre.size();
    const qsizetype fim = texto.indexOf(QStringLiteral("</") + nome + u'>', valor);
    // An element that is never closed reads like an absent one: both give an empty string.
    return fim < 0 ? QString() : texto.mid(valor, fim - valor);
}

// The answer is the file itself: the XML of that kind, or records of 600
// characters.
bool EhArquivo(const QString &texto)
{
    if (texto.contains(QStringLiteral("<?xml"))
        && (texto.contains(QStringLiteral("<confirmacao>")) || texto.contains(QStringLiteral("<retorno>"))))
        return true;
    // Empty parts are skipped so that the line break after the last record doesn't count as a line
    // of the wrong length.
    const QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    // One line alone is not taken for a file, even at 600 characters.
    if (linhas.size() < 2)
        return false;
    for (const QString &linha : linhas)
        if (linha.size() != 600)
            return false;
    return true;
}

} // namespace servico_protesto

// Used twice for each call, as the namespace of the operation's element and as the start of the
// SOAPAction header; the two must agree.
const QString TServicoProtesto::EspacoNomes = QStringLiteral("urn:server.cra");

// Reads the configuration anew at each call. The state is trimmed and upper-cased for the key and
// lower-cased for the path: " sp " looks up "Endereco.SP", or "EnderecoHomologacao.SP" in test
// mode, and the address ends in "/crasp/xml/protestos.php".
TEnderecoProtesto TEnderecoProtesto::Ler(const QString &estado)
{
    using namespace servico_protesto;
    const TArquivoIni ini(TConfiguracaoLocalTribunal::Arquivo());
    const QString uf = estado.trimmed().toUpper();
    TEnderecoProtesto endereco;
    endereco.Homologacao = ini.LerLigado(Secao, QStringLiteral("Homologacao"));
    const QString chave = (endereco.Homologacao ? QStringLiteral("EnderecoHomologacao.") : QStringLiteral("Endereco."))
        + uf;
    QString base = ini.Ler(Secao, chave, QString()).trimmed();
    // The path added below begins with a slash, so the ones that end the base are dropped first.
    while (base.endsWith(u'/'))
        base.chop(1);
    // Without a base or a state Url stays empty, which Chamar refuses with a message about the
    // configuration.
    if (!base.isEmpty() && !uf.isEmpty())
        endereco.Url = base + QStringLiteral("/cra") + uf.toLower() + QStringLiteral("/xml/protestos.php");
    bool ok = false;
    const int prazo = ini.Ler(Secao, QStringLiteral("PrazoResposta"), QString()).trimmed().toInt(&ok);
    // A missing, non-numeric, zero or negative value falls back to the default, so the time limit
    // is always positive.
    endereco.PrazoRespostaSegundos = ok && prazo > 0 ? prazo : PrazoRespostaPadrao;
    endereco.PastaAutoridades = TConfiguracaoLocalTribunal::Ler().PastaAutoridades;
    return endereco;
}

// A send succeeds only with code "0000". A download succeeds when there is no code and the text is
// itself a file: there a code, whatever its value, means that the centre answered with a message.
TRespostaProtesto FormatarRetornoWS(const QString &resposta, bool envio)
{
    using namespace servico_protesto;
    TRespostaProtesto r;
    r.Texto = resposta;
    r.NomeArquivo = Elemento(resposta, QStringLiteral("nome_arquivo"));
    r.Codigo = Elemento(resposta, QStringLiteral("codigo")).trimmed();
    r.Ocorrencia = Elemento(resposta, QStringLiteral("ocorrencia")).trimmed();
    r.Sucesso = envio ? r.Codigo == QStringLiteral("0000") : r.Codigo.isEmpty() && EhArquivo(resposta);
    // The notice needs both code and message; otherwise Aviso stays empty, even on failure, and
    // Texto still holds the whole answer. The values go in through a single arg call, so a "%1"
    // inside the centre's own message is not replaced.
    if (!r.Codigo.isEmpty() && !r.Ocorrencia.isEmpty())
        r.Aviso = QStringLiteral("Resultado da comunicação com o CRA: %1Arquivo: %2%3Código: %4%5Mensagem: %6")
                      .arg(QStringLiteral("\r\n"), r.NomeArquivo, QStringLiteral("\r\n"), r.Codigo,
                           QStringLiteral("\r\n"), r.Ocorrencia);
    return r;
}

TServicoProtesto::TServicoProtesto(TEnderecoProtesto endereco)
    : FEndereco(std::move(endereco))
{
}

// The argument names become the element names of the request. The result is the answer's raw text,
// which FormatarRetornoWS still has to judge.
QString TServicoProtesto::Remessa(const QString &userArq, const QString &userDados)
{
    return Chamar(QStringLiteral("Remessa"), {{QStringLiteral("userArq"), userArq}, {QStringLiteral("userDados"), userDados}});
}

QString TServicoProtesto::Confirmacao(const QString &userArq)
{
    return Chamar(QStringLiteral("Confirmacao"), {{QStringLiteral("userArq"), userArq}});
}

QString TServicoProtesto::Retorno(const QString &userArq)
{
    return Chamar(QStringLiteral("Retorno"), {{QStringLiteral("userArq"), userArq}});
}

QByteArray TServicoProtesto::Envelope(const QString &operacao, const QList<QPair<QString, QString>> &argumentos)
{
    using namespace servico_protesto;
    QDomDocument documento;
    // The encoding declared here, the bytes made by XmlEmLatin1 and the charset of the
    // Content-Type header in Chamar must stay the same.
    documento.appendChild(
        documento.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"ISO-8859-1\"")));
    QDomElement envelope = documento.createElementNS(Soap, QStringLiteral("SOAP-ENV:Envelope"));
    // These prefixes are declared by hand because xsd and SOAP-ENC appear only inside attribute
    // values, where the DOM doesn't see that a declaration is needed.
    envelope.setAttribute(QStringLiteral("xmlns:xsd"), Xsd);
    envelope.setAttribute(QStringLiteral("xmlns:xsi"), Xsi);
    envelope.setAttribute(QStringLiteral("xmlns:SOAP-ENC"), SoapEnc);
    envelope.setAttributeNS(Soap, QStringLiteral("SOAP-ENV:encodingStyle"), SoapEnc);
    documento.appendChild(envelope);
    QDomElement corpo = documento.createElementNS(Soap, QStringLiteral("SOAP-ENV:Body"));
    envelope.appendChild(corpo);
    QDomElement chamada = documento.createElementNS(EspacoNomes, QStringLiteral("NS1:") + operacao);
    corpo.appendChild(chamada);
    for (const auto &[nome, valor] : argumentos) {
        QDomElement argumento = documento.createElement(nome);
        argumento.setAttribute(QStringLiteral("xsi:type"), QStringLiteral("xsd:string"));
        // A text node is escaped when written, so a whole XML remittance travels as one string
        // argument and doesn't mix with the envelope's own elements.
        argumento.appendChild(documento.createTextNode(valor));
        chamada.appendChild(argumento);
    }
    // An indent of -1 adds no white space between the elements.
    return XmlEmLatin1(documento.toString(-1));
}

QString TServicoProtesto::LerEnvelope(const QByteArray &corpo)
{
    using namespace servico_protesto;
    QDomDocument documento;
    // Namespace processing is on, so the elements below are found by local name, whatever prefix
    // the server gives them.
    if (!documento.setContent(corpo, true))
        throw EComunicacaoProtesto(QStringLiteral("A resposta do CRA não é uma mensagem SOAP."));
    const QDomElement conteudo = documento.documentElement().firstChildElement(QStringLiteral("Body"));
    const QDomElement resposta = conteudo.firstChildElement();
    if (conteudo.isNull() || resposta.isNull())
        throw EComunicacaoProtesto(QStringLiteral("A resposta do CRA não é uma mensagem SOAP."));
    // A fault takes the place of the operation's response inside the Body, so it is checked before
    // a value is read.
    if (resposta.localName() == QStringLiteral("Fault"))
        throw EComunicacaoProtesto(QStringLiteral("O CRA recusou a chamada: %1")
                                       .arg(resposta.firstChildElement(QStringLiteral("faultstring")).text()));
    // The value is the first element inside the response, whatever its name. text() undoes the
    // escaping, so a file sent as a string comes out as its own XML or records; a response without
    // a child gives an empty string.
    return resposta.firstChildElement().text();
}

QString TServicoProtesto::Chamar(const QString &operacao, const QList<QPair<QString, QString>> &argumentos)
{
    // The answer may take the whole time limit, and an open unit would keep its locks that long.
    // Only the main connection is checked, which lets TransmitirLoteProtesto call from a
    // transaction on its own connection.
    if (TransacaoAberta(AliasPadrao))
        throw EKoltErro(QStringLiteral("Uma chamada ao CRA não pode esperar dentro de uma unidade de trabalho aberta "
                                       "no banco de dados."));
    const QUrl url(FEndereco.Url);
    if (FEndereco.Url.isEmpty() || !url.isValid())
        throw EComunicacaoProtesto(QStringLiteral("O endereço do webservice do protesto não está configurado para o "
                                                  "estado do cliente (seção [Protesto] do arquivo de configuração)."));
    // Plain HTTP passes only in test mode, and such a call carries no credentials: the block below
    // that adds them runs for HTTPS alone.
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (!tls && !FEndereco.Homologacao)
        throw EComunicacaoProtesto(QStringLiteral("O endereço do webservice do protesto deve usar HTTPS."));

    QNetworkRequest pedido(url);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=ISO-8859-1"));
    pedido.setRawHeader("SOAPAction", '"' + (EspacoNomes + u'#' + operacao).toUtf8() + '"');
    if (tls) {
        pedido.setSslConfiguration(tjWebService::ConfiguracaoTls(FEndereco.PastaAutoridades));
        const TParametrosProtesto parametros = TParametrosProtesto::Ler();
        QString senha;
        try {
            // An empty stored password is not decrypted; it goes out as the user name followed by
            // a colon.
            if (!parametros.SenhaWebService.isEmpty())
                senha = DescriptografarSenha(parametros.SenhaWebService);
        } catch (const ESegredo &) {
            throw ESegredo(QStringLiteral("A senha do webservice do protesto (parâmetro PROTESTO.SENHAXML) não pode "
                                          "ser lida com a chave desta estação. Grave-a novamente na configuração do "
                                          "protesto."));
        }
        // The pair is encoded as UTF-8 before base64, unlike the envelope, which is Latin-1.
        pedido.setRawHeader("Authorization",
                            "Basic " + (parametros.UsuarioWebService + u':' + senha).toUtf8().toBase64());
    }
    // A fresh network state per call: no connection, cookie or credential
    // kept from the one before.
    QNetworkAccessManager rede;
    // The errors are only recorded, not ignored, so the connection still fails; the list later
    // tells a refused certificate from any other lack of an answer.
    QList<QSslError> errosTls;
    QObject::connect(&rede, &QNetworkAccessManager::sslErrors, &rede,
                     [&errosTls](QNetworkReply *, const QList<QSslError> &erros) { errosTls = erros; });
    TOpcoesHttp opcoes;
    opcoes.PrazoMs = FEndereco.PrazoRespostaSegundos * 1000;
    opcoes.PrazoConexaoMs = PrazoConexaoMs;
    opcoes.TamanhoMaximo = TamanhoMaximoResposta;
    const TRespostaHttp resposta = EnviarHttp(rede, pedido, QByteArrayLiteral("POST"), Envelope(operacao, argumentos), opcoes);
    switch (resposta.Fim) {
    case TFimHttp::Respondido:
        break;
    case TFimHttp::PrazoEsgotado:
        throw EComunicacaoProtesto(QStringLiteral("O CRA não respondeu em %1 segundos. Tente novamente mais tarde.")
                                       .arg(FEndereco.PrazoRespostaSegundos));
    case TFimHttp::MuitoGrande:
        throw EComunicacaoProtesto(QStringLiteral("A resposta do CRA excede o tamanho permitido."));
    case TFimHttp::Cancelado:
    case TFimHttp::SemResposta:
        if (!errosTls.isEmpty())
            throw EComunicacaoProtesto(
                QStringLiteral("A conexão com o CRA não é segura: o certificado do servidor não foi aceito (%1).")
                    .arg(errosTls.first().errorString()));
        throw EComunicacaoProtesto(QStringLiteral("Não foi possível comunicar com o CRA: %1.").arg(resposta.Erro));
    }
    if (resposta.Status == 401 || resposta.Status == 403)
        throw EComunicacaoProtesto(QStringLiteral("O CRA recusou o usuário ou a senha do webservice do protesto. "
                                                  "Verifique a configuração do protesto."));
    // SOAP sends its faults with status 500, so that status goes on to LerEnvelope, which raises
    // the centre's own fault text.
    if (resposta.Status != 200 && resposta.Status != 500)
        throw EComunicacaoProtesto(QStringLiteral("O CRA respondeu com o erro HTTP %1.").arg(resposta.Status));
    return LerEnvelope(resposta.Corpo);
}

TRespostaProtesto TransmitirLoteProtesto(int lote, TServicoProtesto &servico)
{
    const QString titulo = QStringLiteral("Transmitir Arquivo");
    // The lot's row is held for the whole send on a connection of the
    // send's own (no unit of the main connection may wait on the centre):
    // a second station waits for it, then reads the transmission this one
    // stored. The row is read under the lock.
    static int envios = 0;
    // The counter gives each send in this process a connection name of its own.
    const QString conexao = QStringLiteral("KOLT_PROTESTO_ENVIO_%1").arg(++envios);
    const TConexaoThread propria(conexao);
    TTransacao transacao(conexao);
    // The values come back in the order of this list and are read below by position: 0 format, 1
    // name, 2 file, 3 transmission date.
    const auto linha = TravarLinha(conexao, QStringLiteral("KOLT_PROTESTO"),
                                   {QStringLiteral("FORMATO"), QStringLiteral("NOME_ARQUIVO"), QStringLiteral("ARQUIVO"),
                                    QStringLiteral("DT_TRANSMISSAO")},
                                   {{QStringLiteral("ID_PROTESTO"), lote}});
    if (!linha)
        throw ERecusa(QStringLiteral("Lote de protesto"), QStringLiteral("Lote de protesto não encontrado."));
    if (linha->at(0).toString().trimmed() != QStringLiteral("XML"))
        throw ERecusa(titulo, QStringLiteral("Somente lotes no formato XML podem ser transmitidos."));
    const QString nome = linha->at(1).toString().trimmed();
    const QString arquivo = TextoDoCampo(linha->at(2));
    if (nome.isEmpty() || arquivo.isEmpty())
        throw ERecusa(titulo, QStringLiteral("Gere o arquivo do lote antes de transmiti-lo."));
    const QDateTime transmitido = linha->at(3).toDateTime();
    // A lot never sent has a null date, which is invalid, and goes on without a question. A "no"
    // aborts before anything is sent.
    if (transmitido.isValid()
        && !Dialogos().Pergunta(titulo, QStringLiteral("Lote já transmitido em %1. Transmitir novamente?")
                                            .arg(transmitido.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))))
        throw EAbortado(QStringLiteral("Transmissão cancelada."));
    const TRespostaProtesto resposta = FormatarRetornoWS(servico.Remessa(nome, arquivo), true);
    // The date is stored and confirmed only once the centre accepts the file. A refusal is
    // returned to the caller and not thrown, and leaves the stored date as it was.
    if (resposta.Sucesso) {
        ExecutarSQL(conexao,
                    QStringLiteral("UPDATE KOLT_PROTESTO SET DT_TRANSMISSAO = :DT_TRANSMISSAO WHERE ID_PROTESTO = :ID_PROTESTO"),
                    {{QStringLiteral("DT_TRANSMISSAO"), ServerNow()}, {QStringLiteral("ID_PROTESTO"), lote}});
        transacao.Confirmar();
    }
    return resposta;
}

TDownloadProtesto BaixarArquivoProtesto(TTipoRetornoProtesto tipo, const TLoteProtesto &lote,
                                        TServicoProtesto &servico)
{
    // The centre is asked by the answer's name, derived from the lot's: for "B9992503.241" the
    // confirmation is "C9992503.241" and the return "R9992503.241".
    const QString nome = NomeArquivoRespostaProtesto(lote.NomeArquivo, tipo);
    const QString texto =
        tipo == TTipoRetornoProtesto::Confirmacao ? servico.Confirmacao(nome) : servico.Retorno(nome);
    TDownloadProtesto download;
    download.Resposta = FormatarRetornoWS(texto, false);
    download.Arquivo = download.Resposta.Sucesso;
    // When the answer is not a file, Texto and NomeArquivo stay empty and only Resposta tells what
    // the centre said.
    if (download.Arquivo) {
        download.Texto = texto;
        // Fixed-width records carry no nome_arquivo element, so the name asked for stands in for
        // it.
        download.NomeArquivo =
            download.Resposta.NomeArquivo.trimmed().isEmpty() ? nome : download.Resposta.NomeArquivo.trimmed();
    }
    return download;
}
