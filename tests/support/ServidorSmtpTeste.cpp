/*
 * An SMTP server that runs in its own thread and plays the receiving side of a mail delivery.
 * TLinha's event loop owns the listener, which passes new connections and incoming bytes to
 * smtpt_Protocolo; that keeps a session per socket, cuts the bytes into command lines or message
 * data, and writes the replies. What the tests ask about goes into TEstado, shared by both threads
 * under its mutex. The constructor returns only once the port is known, and the destructor stops
 * the thread and waits for it.
 */
#include "ServidorSmtpTeste.h"

#include "ServidorTlsTeste.h"

#include <QHash>
#include <QMutexLocker>
#include <QPointer>
#include <QSemaphore>
#include <QSslSocket>
#include <QThread>

// Trava guards the lists and counters, which the server thread writes and the getters read.
// Configuracao is read without it, so it must not change once the thread has started.
struct TServidorSmtpTeste::TEstado
{
    TConfiguracao Configuracao;
    mutable QMutex Trava;
    QList<TMensagem> Mensagens;
    QList<TAutenticacao> Autenticacoes;
    QStringList Comandos;
    int Conexoes = 0;
    int HandshakesRecusados = 0;
};

namespace {

// What one connection is doing.
struct smtpt_Sessao
{
    // Counted from 1 in order of connection, and copied into the messages so that a test can tell
    // whether two shared a connection.
    int Numero = 0;
    // Bytes not yet consumed: part of a command line, part of a message, or commands sent ahead of
    // their replies.
    QByteArray Recebido;
    bool EmDados = false;
    bool Autenticado = false;
    // AUTH under way: "PLAIN", "LOGIN-USUARIO", "LOGIN-SENHA"; empty none.
    QString Esperando;
    QString UsuarioLogin;
    QString Remetente;
    QStringList Destinatarios;
};

QString smtpt_Endereco(const QByteArray &linha)
{
    const qsizetype abre = linha.indexOf('<');
    const qsizetype fecha = linha.indexOf('>', abre);
    if (abre < 0 || fecha < 0)
        return QString();
    return QString::fromUtf8(linha.mid(abre + 1, fecha - abre - 1));
}

class smtpt_Protocolo
{
public:
    explicit smtpt_Protocolo(std::shared_ptr<TServidorSmtpTeste::TEstado> estado)
        : FEstado(std::move(estado))
    {
    }

    void Conectou(QSslSocket *socket)
    {
        smtpt_Sessao &sessao = FSessoes[socket];
        {
            QMutexLocker trava(&FEstado->Trava);
            sessao.Numero = ++FEstado->Conexoes;
        }
        // The address serves only as a key here. Removing it keeps a later socket allocated at the
        // same address from inheriting this session.
        QObject::connect(socket, &QObject::destroyed, [this, socket] { FSessoes.remove(socket); });
        QObject::connect(socket, &QSslSocket::errorOccurred, socket, [this, socket](QAbstractSocket::SocketError) {
            // An error in server mode before encryption is complete means the handshake failed;
            // errors in plain mode or after the handshake are not counted.
            if (socket->mode() == QSslSocket::SslServerMode && !socket->isEncrypted()) {
                QMutexLocker trava(&FEstado->Trava);
                ++FEstado->HandshakesRecusados;
            }
        });
        // With TLS from the first byte the greeting waits for the handshake to end; in the other
        // modes it goes out in plain text at once.
        if (FEstado->Configuracao.Modo == TServidorSmtpTeste::TModo::TlsImediato)
            QObject::connect(socket, &QSslSocket::encrypted, socket, [socket] { socket->write("220 kolt-teste ESMTP\r\n"); });
        else
            socket->write("220 kolt-teste ESMTP\r\n");
    }

    // Consumes as much as is complete and leaves the rest in Recebido for the next call. The loop
    // is needed because one read may hold several commands, or the end of a message and the
    // command after it.
    void Recebeu(QSslSocket *socket)
    {
        smtpt_Sessao &sessao = FSessoes[socket];
        sessao.Recebido += socket->readAll();
        while (true) {
            if (sessao.EmDados) {
                const qsizetype fim = sessao.Recebido.indexOf("\r\n.\r\n");
                qsizetype inicioFim = fim;
                // An empty message is just ".\r\n" straight after DATA, with no line break before
                // the dot, so the search above misses it; -2 marks this case.
                if (fim < 0 && sessao.Recebido.startsWith(".\r\n"))
                    inicioFim = -2;
                if (fim < 0 && inicioFim != -2)
                    return;
                // The line break before the final dot belongs to the message: for "Oi\r\n.\r\n"
                // fim is 2, the data are the 4 bytes "Oi\r\n" and 7 bytes leave the buffer.
                QByteArray dados = inicioFim == -2 ? QByteArray() : sessao.Recebido.left(fim + 2);
                sessao.Recebido.remove(0, inicioFim == -2 ? 3 : fim + 5);
                dados.replace("\r\n..", "\r\n.");
                // Clients double a dot that begins a line. The replace above needs a preceding
                // line break, so the first line is handled apart.
                if (dados.startsWith(".."))
                    dados.remove(0, 1);
                sessao.EmDados = false;
                {
                    // Recorded before the 250 is written, so a client that has seen its message
                    // accepted will find it in Mensagens.
                    QMutexLocker trava(&FEstado->Trava);
                    FEstado->Mensagens.append({sessao.Remetente, sessao.Destinatarios, dados, socket->isEncrypted(),
                                               sessao.Numero});
                }
                sessao.Remetente.clear();
                sessao.Destinatarios.clear();
                socket->write("250 2.0.0 OK queued\r\n");
                continue;
            }
            const qsizetype fimLinha = sessao.Recebido.indexOf("\r\n");
            if (fimLinha < 0)
                return;
            const QByteArray linha = sessao.Recebido.left(fimLinha);
            sessao.Recebido.remove(0, fimLinha + 2);
            Comando(socket, sessao, linha);
            // After QUIT the socket is closing, and commands left in the buffer are not answered.
            if (socket->state() != QAbstractSocket::ConnectedState)
                return;
        }
    }

private:
    void Registrar(const QString &comando)
    {
        QMutexLocker trava(&FEstado->Trava);
        FEstado->Comandos.append(comando);
    }

    // Common end of PLAIN and LOGIN: compares both values exactly, records the attempt without the
    // password, and answers 235 or 535. A failed attempt also clears an earlier success.
    void Autenticou(QSslSocket *socket, smtpt_Sessao &sessao, const QString &mecanismo, const QString &usuario,
                    const QString &senha)
    {
        const TServidorSmtpTeste::TConfiguracao &config = FEstado->Configuracao;
        const bool aceita = usuario == config.Usuario && senha == config.Senha;
        {
            QMutexLocker trava(&FEstado->Trava);
            FEstado->Autenticacoes.append({mecanismo, usuario, aceita, socket->isEncrypted()});
        }
        sessao.Autenticado = aceita;
        socket->write(aceita ? "235 2.7.0 Authentication successful\r\n" : "535 5.7.8 Authentication failed\r\n");
    }

    void Comando(QSslSocket *socket, smtpt_Sessao &sessao, const QByteArray &linha)
    {
        const TServidorSmtpTeste::TConfiguracao &config = FEstado->Configuracao;
        // While an AUTH exchange is open the line is a base64 reply and not a command, so it is
        // kept out of Comandos. Esperando is emptied first, and only the user name step of LOGIN
        // sets it again.
        if (!sessao.Esperando.isEmpty()) {
            const QString texto = QString::fromUtf8(QByteArray::fromBase64(linha));
            const QString esperando = std::exchange(sessao.Esperando, QString());
            if (esperando == QLatin1String("PLAIN")) {
                // PLAIN carries an authorization identity, the user and the password separated by
                // NULs: "\0ana\0x" splits into "", "ana" and "x". A missing part reads as empty
                // and does not fail.
                const QStringList partes = texto.split(QChar(u'\0'));
                Autenticou(socket, sessao, QStringLiteral("PLAIN"), partes.value(1), partes.value(2));
            } else if (esperando == QLatin1String("LOGIN-USUARIO")) {
                sessao.UsuarioLogin = texto;
                sessao.Esperando = QStringLiteral("LOGIN-SENHA");
                socket->write("334 UGFzc3dvcmQ6\r\n");
            } else {
                Autenticou(socket, sessao, QStringLiteral("LOGIN"), sessao.UsuarioLogin, texto);
            }
            return;
        }
        const QByteArray verbo = linha.split(' ').first().toUpper();
        // For AUTH only the verb and the mechanism are kept: in "AUTH PLAIN abcd" the search from
        // position 5 finds the space at 10, leaving "AUTH PLAIN".
        Registrar(verbo == "AUTH" ? QString::fromUtf8(linha.left(linha.indexOf(' ', 5) < 0 ? linha.size()
                                                                                         : linha.indexOf(' ', 5)))
                                  : QString::fromUtf8(linha));
        // Turns false once the handshake is done, which opens AUTH and MAIL and makes a second
        // STARTTLS an unrecognized command.
        const bool pedeStartTls = config.Modo == TServidorSmtpTeste::TModo::StartTls && !socket->isEncrypted();
        if (verbo == "EHLO" || verbo == "HELO") {
            QByteArray resposta = "250-kolt-teste\r\n250-8BITMIME\r\n";
            if (pedeStartTls)
                resposta += "250-STARTTLS\r\n";
            else if (!config.Usuario.isEmpty())
                resposta += "250-AUTH " + config.Mecanismos.join(u' ').toLatin1() + "\r\n";
            // This line must come last: "250 " with a space ends a multiline reply, while "250-"
            // announces more.
            resposta += "250 SIZE 10485760\r\n";
            socket->write(resposta);
        } else if (verbo == "STARTTLS" && pedeStartTls) {
            socket->write("220 2.0.0 Ready to start TLS\r\n");
            // The reply must leave in plain text before encryption starts, since the client begins
            // its handshake only after reading it.
            socket->flush();
            // Forgets what was said before TLS, including bytes already buffered, so the client
            // must send EHLO again; only the connection number stays.
            sessao = smtpt_Sessao{sessao.Numero};
            TServidorTlsTeste::IniciarTls(socket);
        } else if (verbo == "AUTH") {
            if (pedeStartTls) {
                socket->write("530 5.7.0 Must issue a STARTTLS command first\r\n");
                return;
            }
            const QList<QByteArray> partes = linha.split(' ');
            const QByteArray mecanismo = partes.value(1).toUpper();
            // The client's mechanism is in upper case by now and the comparison is exact, so
            // Mecanismos must be written in upper case.
            if (!config.Mecanismos.contains(QString::fromLatin1(mecanismo))) {
                socket->write("504 5.5.4 Unrecognized authentication type\r\n");
            } else if (mecanismo == "PLAIN") {
                // The client may send its credentials on the AUTH line itself, which saves the
                // empty 334 challenge.
                if (partes.size() > 2) {
                    const QStringList dados = QString::fromUtf8(QByteArray::fromBase64(partes.at(2))).split(QChar(u'\0'));
                    Autenticou(socket, sessao, QStringLiteral("PLAIN"), dados.value(1), dados.value(2));
                } else {
                    sessao.Esperando = QStringLiteral("PLAIN");
                    socket->write("334 \r\n");
                }
            } else {
                if (partes.size() > 2) {
                    sessao.UsuarioLogin = QString::fromUtf8(QByteArray::fromBase64(partes.at(2)));
                    sessao.Esperando = QStringLiteral("LOGIN-SENHA");
                    socket->write("334 UGFzc3dvcmQ6\r\n");
                } else {
                    sessao.Esperando = QStringLiteral("LOGIN-USUARIO");
                    socket->write("334 VXNlcm5hbWU6\r\n");
                }
            }
        } else if (verbo == "MAIL") {
            if (pedeStartTls || (!config.Usuario.isEmpty() && !sessao.Autenticado)) {
                socket->write("530 5.7.0 Authentication required\r\n");
                return;
            }
            sessao.Remetente = smtpt_Endereco(linha);
            // A new MAIL starts a new envelope, without recipients left from an unfinished one.
            sessao.Destinatarios.clear();
            socket->write("250 2.1.0 OK\r\n");
        } else if (verbo == "RCPT") {
            const QString endereco = smtpt_Endereco(linha);
            // A refusal touches only this recipient; the ones accepted before it stay, and the
            // message can still go to them.
            if (config.Recusados.contains(endereco, Qt::CaseInsensitive)) {
                socket->write("550 5.1.1 Recipient address rejected\r\n");
                return;
            }
            sessao.Destinatarios.append(endereco);
            socket->write("250 2.1.5 OK\r\n");
        } else if (verbo == "DATA") {
            // Also reached when each recipient was refused, so no message is recorded without one.
            if (sessao.Destinatarios.isEmpty()) {
                socket->write("554 5.5.1 No valid recipients\r\n");
                return;
            }
            sessao.EmDados = true;
            socket->write("354 End data with <CR><LF>.<CR><LF>\r\n");
        } else if (verbo == "RSET") {
            // Drops the envelope but not the authentication, so the client can go on to another
            // MAIL.
            sessao.Remetente.clear();
            sessao.Destinatarios.clear();
            socket->write("250 2.0.0 OK\r\n");
        } else if (verbo == "NOOP") {
            socket->write("250 2.0.0 OK\r\n");
        } else if (verbo == "QUIT") {
            socket->write("221 2.0.0 Bye\r\n");
            socket->disconnectFromHost();
        } else {
            socket->write("502 5.5.2 Command not recognized\r\n");
        }
    }

    std::shared_ptr<TServidorSmtpTeste::TEstado> FEstado;
    QHash<QSslSocket *, smtpt_Sessao> FSessoes;
};

} // namespace

// The double's thread: the listener and the protocol live there.
class TServidorSmtpTeste::TLinha : public QThread
{
public:
    explicit TLinha(std::shared_ptr<TEstado> estado)
        : FEstado(std::move(estado))
    {
    }

    QSemaphore Pronto;
    int Porta = 0;

protected:
    void run() override
    {
        // The protocol outlives the listener and its connections.
        smtpt_Protocolo protocolo(FEstado);
        // Built inside run so that the listener and its sockets belong to this thread and are
        // served by its exec.
        TServidorTlsTeste servidor(FEstado->Configuracao.Certificado, FEstado->Configuracao.Chave,
                                   FEstado->Configuracao.Modo == TModo::TlsImediato
                                       ? TServidorTlsTeste::TModo::Imediato
                                       : TServidorTlsTeste::TModo::AposStartTls);
        servidor.AoConectar = [&protocolo](QSslSocket *socket) { protocolo.Conectou(socket); };
        servidor.AoReceber = [&protocolo](QSslSocket *socket) { protocolo.Recebeu(socket); };
        Porta = servidor.Porta();
        // Released only after Porta is set and the handlers are in place; the constructor reads
        // Porta after acquiring it, which makes the plain int safe to share.
        Pronto.release();
        exec();
        servidor.Fechar();
        servidor.close();
    }

private:
    std::shared_ptr<TEstado> FEstado;
};

TServidorSmtpTeste::TServidorSmtpTeste(TConfiguracao configuracao)
    : FEstado(std::make_shared<TEstado>())
{
    FEstado->Configuracao = std::move(configuracao);
    FLinha = std::make_unique<TLinha>(FEstado);
    FLinha->start();
    FLinha->Pronto.acquire();
    FPorta = FLinha->Porta;
}

TServidorSmtpTeste::~TServidorSmtpTeste()
{
    FLinha->quit();
    // A QThread must not be destroyed while it runs, so the wait comes before FLinha is released.
    FLinha->wait();
}

QList<TServidorSmtpTeste::TMensagem> TServidorSmtpTeste::Mensagens() const
{
    // The lock lasts until the list is copied, so the caller's copy stays unchanged while the
    // server goes on appending.
    QMutexLocker trava(&FEstado->Trava);
    return FEstado->Mensagens;
}

QList<TServidorSmtpTeste::TAutenticacao> TServidorSmtpTeste::Autenticacoes() const
{
    QMutexLocker trava(&FEstado->Trava);
    return FEstado->Autenticacoes;
}

QStringList TServidorSmtpTeste::Comandos() const
{
    QMutexLocker trava(&FEstado->Trava);
    return FEstado->Comandos;
}

int TServidorSmtpTeste::Conexoes() const
{
    QMutexLocker trava(&FEstado->Trava);
    return FEstado->Conexoes;
}

int TServidorSmtpTeste::HandshakesRecusados() const
{
    QMutexLocker trava(&FEstado->Trava);
    return FEstado->HandshakesRecusados;
}
