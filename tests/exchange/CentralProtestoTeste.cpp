/*
 * Plays the protest service for one client under test, from raw HTTP bytes to a SOAP answer.
 * Receber gathers each socket's bytes until a request is complete and passes it to Atender, which
 * records the call, checks path and credentials, and picks the answer from the public fields.
 * Responder writes it and closes the connection. Since those fields are read when a request is
 * served, a test can change them between calls.
 */
#include "CentralProtestoTeste.h"

#include "AutoridadeTeste.h"

#include <QDomDocument>

// The same flag picks the certificate and the key, which must belong together for the handshake.
TCentralProtestoTeste::TCentralProtestoTeste(bool confiavel, const QString &estado)
    : FEstado(estado)
    , FServidor(TAutoridadeTeste::Instancia().CertificadoServidor(confiavel),
                TAutoridadeTeste::Instancia().ChaveServidor(confiavel))
{
    FServidor.AoReceber = [this](QSslSocket *socket) { Receber(socket); };
}

QString TCentralProtestoTeste::Base() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(FServidor.Porta());
}

void TCentralProtestoTeste::Receber(QSslSocket *socket)
{
    // A request may arrive in several pieces, so the bytes are kept per socket. An empty entry
    // means the first piece, which is when the cleanup is connected. Without it, a socket closed
    // halfway would leave its bytes to a later one at the same address.
    QByteArray &recebido = FRecebido[socket];
    if (recebido.isEmpty())
        QObject::connect(socket, &QObject::destroyed, &FServidor, [this, socket] { FRecebido.remove(socket); });
    recebido += socket->readAll();
    const qsizetype fimCabecalhos = recebido.indexOf("\r\n\r\n");
    if (fimCabecalhos < 0)
        return;
    qsizetype tamanho = 0;
    QByteArray soapAction;
    QByteArray autorizacao;
    const QList<QByteArray> linhas = recebido.left(fimCabecalhos).split('\n');
    for (const QByteArray &linha : linhas) {
        const qsizetype doisPontos = linha.indexOf(':');
        // Skips lines without a name before a colon, such as a request line with a plain path.
        if (doisPontos <= 0)
            continue;
        // Header names are compared in lower case because HTTP ignores their case. Trimming also
        // removes the CR left by splitting at LF.
        const QByteArray nome = linha.left(doisPontos).trimmed().toLower();
        const QByteArray valor = linha.mid(doisPontos + 1).trimmed();
        if (nome == "content-length")
            tamanho = valor.toLongLong();
        else if (nome == "soapaction")
            soapAction = valor;
        else if (nome == "authorization")
            autorizacao = valor;
    }
    // The 4 is the blank line's CR LF CR LF. With headers ending at 200 and a length of 50, the
    // request is complete at 254 bytes. Without Content-Length the body counts as empty.
    if (recebido.size() - fimCabecalhos - 4 < tamanho)
        return;
    const QByteArray corpo = recebido.mid(fimCabecalhos + 4, tamanho);
    const QByteArray primeira = linhas.isEmpty() ? QByteArray() : linhas.first().trimmed();
    // The entry goes only after the body and first line have been copied, because recebido refers
    // to it and must not be used afterwards.
    FRecebido.remove(socket);
    Atender(socket, primeira, autorizacao, soapAction, corpo);
}

void TCentralProtestoTeste::Atender(QSslSocket *socket, const QByteArray &linha, const QByteArray &autorizacao,
                                   const QByteArray &soapAction, const QByteArray &corpo)
{
    TChamada chamada;
    // The path is the second word of the request line, or empty if there is none.
    chamada.Caminho = QString::fromLatin1(linha.split(' ').value(1));
    chamada.SoapAction = soapAction;
    chamada.Autorizacao = autorizacao;
    QDomDocument documento;
    // Namespace processing is on so that localName() gives the names without the prefix the client
    // chose.
    documento.setContent(corpo, true);
    const QDomElement operacao =
        documento.documentElement().firstChildElement(QStringLiteral("Body")).firstChildElement();
    chamada.Operacao = operacao.localName();
    for (QDomElement argumento = operacao.firstChildElement(); !argumento.isNull();
         argumento = argumento.nextSiblingElement())
        chamada.Argumentos.insert(argumento.localName(), argumento.text());
    // Recorded before the checks, so calls left unanswered or refused with 404 or 401 can also be
    // inspected.
    Chamadas.append(chamada);

    if (Silencio)
        return;
    // The path is checked before the credentials, so a wrong path gives 404 whatever the password.
    // State "sp" expects "/crasp/xml/protestos.php".
    if (chamada.Caminho != QStringLiteral("/cra") + FEstado + QStringLiteral("/xml/protestos.php")) {
        Responder(socket, 404, "Not Found");
        return;
    }
    if (autorizacao != "Basic " + (Usuario + u':' + Senha).toUtf8().toBase64()) {
        Responder(socket, 401, "Unauthorized");
        return;
    }
    QString resposta;
    if (chamada.Operacao == QStringLiteral("Remessa")) {
        // The hook runs before the answer is built, so it can still change CodigoRemessa and
        // OcorrenciaRemessa for this call.
        if (AoReceberRemessa)
            AoReceberRemessa();
        resposta = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><relatorio><nome_arquivo>%1"
                                  "</nome_arquivo><codigo>%2</codigo><ocorrencia>%3</ocorrencia></relatorio>")
                       .arg(chamada.Argumentos.value(QStringLiteral("userArq")), CodigoRemessa, OcorrenciaRemessa);
    } else {
        // Operations other than Remessa share this branch, and the file is looked up by the exact
        // name sent in userArq.
        const QString nome = chamada.Argumentos.value(QStringLiteral("userArq"));
        resposta = Arquivos.contains(nome)
            ? Arquivos.value(nome)
            : QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><relatorio><nome_arquivo>%1"
                             "</nome_arquivo><codigo>%2</codigo><ocorrencia>%3</ocorrencia></relatorio>")
                  .arg(nome, CodigoDownload, OcorrenciaDownload);
    }
    QDomDocument envelope;
    const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    QDomElement raiz = envelope.createElementNS(soap, QStringLiteral("SOAP-ENV:Envelope"));
    envelope.appendChild(raiz);
    QDomElement corpoResposta = envelope.createElementNS(soap, QStringLiteral("SOAP-ENV:Body"));
    raiz.appendChild(corpoResposta);
    QDomElement elemento =
        envelope.createElementNS(QStringLiteral("urn:server.cra"), QStringLiteral("ns1:") + chamada.Operacao + QStringLiteral("Response"));
    corpoResposta.appendChild(elemento);
    QDomElement retorno = envelope.createElement(QStringLiteral("return"));
    // The inner document goes in as text, so its markup is escaped and the client must parse the
    // return value as a second XML document.
    retorno.appendChild(envelope.createTextNode(resposta));
    elemento.appendChild(retorno);
    // The indent of -1 adds no whitespace between the elements.
    Responder(socket, 200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + envelope.toByteArray(-1));
}

void TCentralProtestoTeste::Responder(QSslSocket *socket, int status, const QByteArray &corpo)
{
    QByteArray texto = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Erro") + "\r\n";
    // The length counts the bytes of the encoded body, not characters. disconnectFromHost waits
    // for the written data to go out before closing.
    texto += "Content-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(corpo.size())
             + "\r\nConnection: close\r\n\r\n" + corpo;
    socket->write(texto);
    socket->disconnectFromHost();
}
