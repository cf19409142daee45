/*
 * Sends e-mails over SMTP with libcurl, using one easy handle per client. The first Enviar creates
 * the handle and sets what stays the same between messages: URL, deadlines, TLS and login. Each
 * call then builds the headers, the envelope and the MIME tree as local objects, lends them to the
 * handle for one blocking transfer and detaches them before they are destroyed. Success leaves the
 * handle in place, so the next message can reuse the connection; on failure the cause is put into
 * words, the handle is dropped and EEnvioSmtp is thrown.
 */
#include "ClienteSmtp.h"

#include "TJWebService.h"

#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUuid>

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

// curl_global_init must come before other uses of curl. call_once makes clients constructed at the
// same time on several threads wait until that single run is over.
void smtp_IniciarCurl()
{
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A list of texts for curl, freed with its owner.
class smtp_Lista
{
public:
    smtp_Lista() = default;
    ~smtp_Lista() { curl_slist_free_all(FLista); }
    // A copy would hold the same pointer, and both destructors would free the one list.
    smtp_Lista(const smtp_Lista &) = delete;
    smtp_Lista &operator=(const smtp_Lista &) = delete;

    // curl_slist_append copies the text, so the temporary UTF-8 array may end with the statement.
    // Its result is stored because the first append creates the list.
    void Adicionar(const QString &texto) { FLista = curl_slist_append(FLista, texto.toUtf8().constData()); }
    curl_slist *Lista() const { return FLista; }
    // Hands the list to curl, which frees it.
    curl_slist *Entregar() { return std::exchange(FLista, nullptr); }

private:
    curl_slist *FLista = nullptr;
};

struct smtp_Mime
{
    curl_mime *Mime = nullptr;
    // Freeing the root also frees the parts hung on it, so one owner is enough for the whole tree.
    ~smtp_Mime() { curl_mime_free(Mime); }
};

QString smtp_ListaEnderecos(const QStringList &enderecos)
{
    // Folds the header, one address per line. The space after the line break marks a continuation;
    // without it the second address would be read as a new header.
    return enderecos.join(QStringLiteral(",\r\n "));
}

// The sender as "Name" <address>: a name beyond ASCII as encoded words,
// otherwise quoted.
QString smtp_Remetente(const TMensagemEmail &mensagem)
{
    QString nome = TextoCabecalhoEmail(mensagem.NomeRemetente).trimmed();
    if (nome.isEmpty())
        return QLatin1Char('<') + mensagem.Remetente + QLatin1Char('>');
    // An encoded word must stay outside quotes, where readers would not decode it. A plain name is
    // quoted so that a comma in it does not split the address.
    if (!nome.startsWith(QLatin1String("=?"))) {
        // Backslashes are doubled before the quotes are escaped; in the opposite order this step
        // would also double the ones added for the quotes. The name A "B" ends up as "A \"B\"".
        nome.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        nome.replace(QLatin1Char('"'), QLatin1String("\\\""));
        nome = QLatin1Char('"') + nome + QLatin1Char('"');
    }
    return nome + QLatin1String(" <") + mensagem.Remetente + QLatin1Char('>');
}

// The authorities a TLS session trusts, as one PEM text.
QByteArray smtp_AutoridadesPem(const QString &pastaAutoridades)
{
    QByteArray pem;
    // Each PEM text has its own begin and end lines, so joining them end to end gives a valid
    // bundle.
    for (const QSslCertificate &certificado : tjWebService::ConfiguracaoTls(pastaAutoridades).caCertificates())
        pem += certificado.toPem();
    return pem;
}

// What the clerk reads for a failure of curl; never the password.
QString smtp_Falha(CURLcode codigo, long resposta, const TConfiguracaoSmtp &configuracao)
{
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Não foi possível conectar ao servidor de e-mail %1, porta %2.")
            .arg(configuracao.Servidor)
            .arg(configuracao.Porta);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("O servidor de e-mail %1 não respondeu a tempo.").arg(configuracao.Servidor);
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("O certificado do servidor de e-mail %1 não é confiável; a conexão segura foi recusada.")
            .arg(configuracao.Servidor);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Não foi possível estabelecer a conexão segura com o servidor de e-mail %1.")
            .arg(configuracao.Servidor);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("O servidor de e-mail %1 não ofereceu a conexão segura (STARTTLS) exigida.")
            .arg(configuracao.Servidor);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("O servidor de e-mail recusou o usuário %1 ou a senha.").arg(configuracao.Usuario);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        // These codes can stand for a refusal as well as for a lost connection. The last SMTP
        // reply decides: 550 is reported as a refusal, while 250, or 0 when no reply came, is
        // reported as an interrupted connection.
        if (resposta >= 400)
            return QStringLiteral("O servidor de e-mail recusou a mensagem (resposta %1).").arg(resposta);
        return QStringLiteral("A conexão com o servidor de e-mail %1 foi interrompida.").arg(configuracao.Servidor);
    default:
        return QStringLiteral("Falha na comunicação com o servidor de e-mail %1 (%2).")
            .arg(configuracao.Servidor, QString::fromUtf8(curl_easy_strerror(codigo)));
    }
}

// The date of a header (RFC 5322): "Thu, 17 Dec 2026 18:54:07 -0300".
QString smtp_Data(const QDateTime &momento)
{
    // The header wants English names whatever the system's locale, so QDate's own texts are not
    // used. Qt numbers Monday and January as 1, hence the - 1 on both indexes.
    static const char *const dias[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate data = momento.date();
    // Seconds become minutes: -10800 gives -180, whose absolute value splits into 180 / 60 = 3 and
    // 180 % 60 = 0, written "-0300". The sign comes from the total, since the hours of a -30
    // minute offset are 0 and would lose it.
    const int deslocamento = momento.offsetFromUtc() / 60;
    const int minutos = std::abs(deslocamento);
    return QStringLiteral("%1, %2 %3 %4 %5 %6%7%8")
        .arg(QLatin1String(dias[data.dayOfWeek() - 1]))
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(meses[data.month() - 1]))
        .arg(data.year())
        .arg(momento.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(deslocamento < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

struct TClienteSmtp::TCurl
{
    CURL *Curl = nullptr;
    ~TCurl() { curl_easy_cleanup(Curl); }
};

// Nothing is connected here; a wrong server or password shows up only in Enviar.
TClienteSmtp::TClienteSmtp(TConfiguracaoSmtp configuracao)
    : FConfiguracao(std::move(configuracao))
{
    smtp_IniciarCurl();
}

// Defined in this file because unique_ptr can destroy a TCurl only where that type is complete.
TClienteSmtp::~TClienteSmtp()
{
    Desconectar();
}

// Destroying the handle closes its connection. Without a handle this does nothing, and a later
// Enviar creates one from the same configuration.
void TClienteSmtp::Desconectar()
{
    FCurl.reset();
}

void TClienteSmtp::Enviar(const TMensagemEmail &mensagem)
{
    if (!FCurl) {
        FCurl = std::make_unique<TCurl>();
        FCurl->Curl = curl_easy_init();
        if (!FCurl->Curl) {
            // Otherwise a TCurl with a null handle would remain, and the next Enviar would skip
            // the setup and use it.
            FCurl.reset();
            throw EEnvioSmtp(QStringLiteral("Não foi possível iniciar o envio de e-mail."));
        }
        CURL *curl = FCurl->Curl;
        // Only implicit TLS gets the smtps scheme; STARTTLS begins as smtp and is made mandatory
        // by CURLOPT_USE_SSL below.
        const bool implicito = FConfiguracao.Seguranca == TSegurancaSmtp::TlsImplicito;
        const QByteArray url = QStringLiteral("%1://%2:%3")
                                   .arg(implicito ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                        FConfiguracao.Servidor)
                                   .arg(FConfiguracao.Porta)
                                   .toUtf8();
        // curl copies string options, so url and the login's temporaries may end while the handle
        // lives on. Numeric options are read as long from a variadic call, hence the casts and the
        // L suffixes.
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        // Keeps curl from using signals for its timeouts, which does not suit a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(FConfiguracao.PrazoConexaoSegundos));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(FConfiguracao.PrazoRespostaSegundos));
        // With CURLUSESSL_ALL, a server that offers no STARTTLS makes the transfer fail with
        // CURLE_USE_SSL_FAILED before the login or the message is sent.
        curl_easy_setopt(curl, CURLOPT_USE_SSL,
                         FConfiguracao.Seguranca == TSegurancaSmtp::Nenhuma ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
        if (FConfiguracao.Seguranca != TSegurancaSmtp::Nenhuma) {
            curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            const QByteArray autoridades = smtp_AutoridadesPem(FConfiguracao.PastaAutoridades);
            // The copy is needed because autoridades ends with this block, while curl reads the
            // certificates later, during the handshake.
            curl_blob blob{const_cast<char *>(autoridades.constData()), size_t(autoridades.size()), CURL_BLOB_COPY};
            curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
        }
        if (!FConfiguracao.Usuario.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, FConfiguracao.Usuario.toUtf8().constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, FConfiguracao.Senha.toUtf8().constData());
        }
    }
    CURL *curl = FCurl->Curl;

    // This list and destinatarios are lent: curl keeps just the pointers, so both must outlive
    // curl_easy_perform.
    smtp_Lista cabecalhos;
    cabecalhos.Adicionar(QStringLiteral("Date: ") + smtp_Data(QDateTime::currentDateTime()));
    cabecalhos.Adicionar(QStringLiteral("From: ") + smtp_Remetente(mensagem));
    cabecalhos.Adicionar(QStringLiteral("To: ") + smtp_ListaEnderecos(mensagem.Para));
    if (!mensagem.Copia.isEmpty())
        cabecalhos.Adicionar(QStringLiteral("Cc: ") + smtp_ListaEnderecos(mensagem.Copia));
    if (!mensagem.ResponderPara.isEmpty())
        cabecalhos.Adicionar(QStringLiteral("Reply-To: ") + smtp_ListaEnderecos(mensagem.ResponderPara));
    cabecalhos.Adicionar(QStringLiteral("Subject: ") + TextoCabecalhoEmail(mensagem.Assunto));
    // The right side is what follows the sender's "@". Without an "@", indexOf gives -1 and mid(0)
    // takes the whole text.
    cabecalhos.Adicionar(QStringLiteral("Message-ID: <%1@%2>")
                             .arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                  mensagem.Remetente.mid(mensagem.Remetente.indexOf(u'@') + 1)));
    cabecalhos.Adicionar(QStringLiteral("MIME-Version: 1.0"));

    // The server delivers to these addresses, not to those in the headers. CopiaOculta is added
    // here and gets no header, so the other recipients do not see it.
    smtp_Lista destinatarios;
    for (const QStringList *lista : {&mensagem.Para, &mensagem.Copia, &mensagem.CopiaOculta})
        for (const QString &endereco : *lista)
            destinatarios.Adicionar(QLatin1Char('<') + endereco + QLatin1Char('>'));
    const QByteArray remetente = (QLatin1Char('<') + mensagem.Remetente + QLatin1Char('>')).toUtf8();

    // multipart/mixed: the related part (HTML and pictures), then the
    // attachments.
    smtp_Mime mime;
    mime.Mime = curl_mime_init(curl);
    curl_mimepart *relacionada = curl_mime_addpart(mime.Mime);
    // This tree has no owner until curl_mime_subparts hangs it on relacionada; from then on it is
    // freed with mime.
    curl_mime *partes = curl_mime_init(curl);
    const QByteArray html = mensagem.Html.toUtf8();
    curl_mimepart *corpo = curl_mime_addpart(partes);
    curl_mime_data(corpo, html.constData(), size_t(html.size()));
    curl_mime_type(corpo, "text/html; charset=UTF-8");
    curl_mime_encoder(corpo, "quoted-printable");
    for (const TImagemEmail &imagem : mensagem.Imagens) {
        curl_mimepart *parte = curl_mime_addpart(partes);
        // The explicit size lets the picture hold zero bytes, which would otherwise end the data.
        // curl copies the bytes.
        curl_mime_data(parte, imagem.Bitmap.constData(), size_t(imagem.Bitmap.size()));
        curl_mime_type(parte, "image/bmp");
        curl_mime_encoder(parte, "base64");
        smtp_Lista cabecalhosParte;
        // HTML refers to an embedded picture as "cid:" plus this id; the angle brackets belong to
        // the header alone.
        cabecalhosParte.Adicionar(QStringLiteral("Content-ID: <%1>").arg(imagem.Id));
        cabecalhosParte.Adicionar(QStringLiteral("Content-Disposition: inline; filename=\"%1\"").arg(imagem.Id));
        // The final 1 makes curl the owner of the list, so Entregar must empty the wrapper or the
        // list would be freed twice.
        curl_mime_headers(parte, cabecalhosParte.Entregar(), 1);
    }
    curl_mime_subparts(relacionada, partes);
    // Without an explicit type, curl would label this part multipart/mixed, and the pictures would
    // no longer be declared as belonging to the HTML.
    curl_mime_type(relacionada, "multipart/related");
    for (const TAnexoEmail &anexo : mensagem.Anexos) {
        curl_mimepart *parte = curl_mime_addpart(mime.Mime);
        curl_mime_data(parte, anexo.Dados.constData(), size_t(anexo.Dados.size()));
        curl_mime_type(parte, TipoMimeAnexo(anexo.NomeArquivo).toUtf8().constData());
        curl_mime_encoder(parte, "base64");
        // The name as an RFC 2231 parameter, which readers decode, rather
        // than encoded words inside quotes.
        smtp_Lista cabecalhosAnexo;
        cabecalhosAnexo.Adicionar(QStringLiteral("Content-Disposition: attachment;\r\n ")
                                  + ParametroCabecalhoEmail(QStringLiteral("filename"), anexo.NomeArquivo));
        curl_mime_headers(parte, cabecalhosAnexo.Entregar(), 1);
    }

    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, remetente.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, destinatarios.Lista());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabecalhos.Lista());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.Mime);
    const CURLcode codigo = curl_easy_perform(curl);
    long resposta = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &resposta);
    // The handle outlives this call but the lists and the tree do not. Clearing the three options
    // keeps the next message from reaching freed memory.
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    if (codigo != CURLE_OK) {
        // The reply code was read while the handle still existed. Dropping the handle makes the
        // next Enviar start a new session instead of continuing one that stopped halfway.
        const QString falha = smtp_Falha(codigo, resposta, FConfiguracao);
        Desconectar();
        throw EEnvioSmtp(falha);
    }
}
