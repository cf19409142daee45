/*
 * Exercises the support chat: the sealed token that identifies the user, and the panel that opens
 * the chat page with it. The first test builds and opens tokens with a fixed key and clock. The
 * SuporteChatBanco tests put the key in a temporary file and the site or proxy in the database,
 * then open TFrameTawkTo against local HTTP doubles. What they read back is the panel's notice
 * text, its page address and the requests the doubles received.
 */
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "ServidorHttpTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "FrameTawkTo.h"
#include "Info.h"
#include "PaginaWeb.h"
#include "SuporteChat.h"

#include <QFile>
#include <QLabel>
#include <QTimeZone>
#include <QUrlQuery>

#include <memory>

namespace {

// Long enough for MontarHash, which refuses a short key such as the "curta" tried below.
const QByteArray chatChave = QByteArrayLiteral("chave-de-teste-do-chat-com-32-caracteres-ou-mais");
// The local doubles answer at once; a loaded machine may still take
// seconds, so the check waits longer than the program's four.
constexpr int chatTempoProva = 30000;

// The sample values are picked to show mistakes: the "&" would split a query that is not encoded,
// the accent tests the character encoding, and day 13 cannot be taken for a month.
TIdentificacaoChat chatDados()
{
    TIdentificacaoChat dados;
    dados.Usuario = QStringLiteral("MARIA");
    dados.NomeUsuario = QStringLiteral("Maria & José");
    dados.Cliente = QStringLiteral("Prefeitura");
    dados.NomeReduzido = QStringLiteral("PREF");
    dados.Modulo = QStringLiteral("KOLT");
    dados.Versao = QStringLiteral("6.21.0.0");
    dados.Supervisor = true;
    dados.DataLogin = QDate(2026, 12, 13);
    return dados;
}

TEST(SuporteChat, TokenSeladoCurtoENaoLegivel)
{
    // A fixed moment instead of the real clock, so the expiry can be tested to the second.
    const QDateTime agora = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    const QString token = MontarHash(chatDados(), chatChave, agora);
    EXPECT_TRUE(token.startsWith(QStringLiteral("v1.")));
    // Neither the login nor the supervisor flag can be read from it.
    for (const QByteArray &claro : {QByteArray("MARIA"), QByteArray("supervisor_uve=1")}) {
        // The text is looked for as it is, in base64 and in base64 applied twice, since mere
        // encoding would hide nothing.
        EXPECT_FALSE(token.contains(QString::fromLatin1(claro)));
        EXPECT_FALSE(token.contains(QString::fromLatin1(claro.toBase64())));
        EXPECT_FALSE(token.contains(QString::fromLatin1(claro.toBase64().toBase64())));
    }
    const QString texto = AbrirHash(token, chatChave, agora.addSecs(60));
    // The opened token is a URL query. Its values are read fully decoded so that an encoded "&" or
    // "/" comes back as the character itself.
    const QUrlQuery campos(texto);
    EXPECT_EQ(campos.queryItemValue(QStringLiteral("uve_usuario_nome"), QUrl::FullyDecoded), QStringLiteral("Maria & José"));
    EXPECT_EQ(campos.queryItemValue(QStringLiteral("supervisor_uve")), QStringLiteral("1"));
    EXPECT_EQ(campos.queryItemValue(QStringLiteral("data_login"), QUrl::FullyDecoded), QStringLiteral("13/12/2026"));

    // Expired, another key, a changed byte: refused.
    EXPECT_THROW(AbrirHash(token, chatChave, agora.addSecs(ValidadeTokenChatSegundos + 1)), ETokenChat);
    EXPECT_THROW(AbrirHash(token, chatChave + "x", agora), ETokenChat);
    QString mudado = token;
    // Position 10 lies beyond the three characters of "v1.", so the change hits the sealed part.
    // Choosing between A and B makes sure that the character really differs.
    mudado[10] = mudado[10] == u'A' ? u'B' : u'A';
    EXPECT_THROW(AbrirHash(mudado, chatChave, agora), ETokenChat);
    // No key of its own: a short key is refused.
    EXPECT_THROW(MontarHash(chatDados(), QByteArrayLiteral("curta"), agora), ETokenChat);
    // Two tokens of the same data differ.
    EXPECT_NE(MontarHash(chatDados(), chatChave, agora), token);

    const QUrl endereco = EnderecoChat(QStringLiteral("https://suporte.exemplo/"), token);
    // The token must appear in the address unchanged, so it may only hold characters that need no
    // percent-encoding.
    EXPECT_EQ(endereco.toString(QUrl::FullyEncoded), QStringLiteral("https://suporte.exemplo/chat/?hash=") + token);
}

// Fixture that gives the chat a usable key file and a logged-in user, so a test only has to say
// where the site is.
class SuporteChatBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        FPasta = PastaTemporariaTeste(QStringLiteral("chat"));
        // The variable object is kept as a member so that the setting lasts for the whole test.
        // Being declared after FPasta, it is destroyed before the folder it points into.
        FChave = std::make_unique<TVariavelAmbiente>("KOLT_CHAVE_CHAT", FPasta->filePath(QStringLiteral("chave")));
        QFile arquivo(FPasta->filePath(QStringLiteral("chave")));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        // The file ends in a line break, as one written with an editor would.
        arquivo.write(chatChave + "\n");
        // Only the owner may read or write the key file; ChaveChat refuses one that the group or
        // others can read.
        arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Info.Usuario = QStringLiteral("MARIA");
    }

    void UrlSuporte(const QString &url)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("update UVE_CLIENTES set URL_SUPORTE = :U"));
        c.Vincular(QStringLiteral("U"), url);
        c.Executar();
        // An update that touches no row means there is no client yet, so one is inserted with the
        // address.
        if (c.LinhasAfetadas() == 0)
            Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME, URL_SUPORTE) values ('Prefeitura', '%1')").arg(url));
    }
    // The chat takes its proxy from this mail server table; the row sends it to the given port on
    // the local machine.
    void Proxy(int porta)
    {
        Banco().Executar(QStringLiteral("insert into ROJ_SERVIDOR_EMAIL (ID_SERVIDOR, END_SMTP, PORTA, LOGIN, SENHA, ATIVO, "
                                        "TIPO_SERVIDOR) values (1, '127.0.0.1', %1, '', '', 1, 2)")
                             .arg(porta));
    }

    std::unique_ptr<QTemporaryDir> FPasta;
    std::unique_ptr<TVariavelAmbiente> FChave;
};

TEST_P(SuporteChatBanco, PainelRecolhidoConectaSoNaPrimeiraAbertura)
{
    TDialogosTeste dialogos;
    TServidorHttpTeste site(200);
    UrlSuporte(site.Url());
    TFrameTawkTo chat;
    // Set before the panel is opened, because opening it already makes the first check of the
    // site.
    chat.TempoProvaMs = chatTempoProva;
    chat.FrameOn();
    EXPECT_FALSE(chat.Aberto());
    EXPECT_EQ(chat.width(), 10);
    // FrameOn leaves the panel collapsed and contacts nothing; the first opening does.
    EXPECT_EQ(chat.Conexoes(), 0);

    chat.pnlSeparadorChatClick();
    EXPECT_TRUE(chat.Aberto());
    EXPECT_EQ(chat.Conexoes(), 1);
    EXPECT_EQ(chat.lblAviso->text(), QStringLiteral("Conectado"));
    ASSERT_NE(chat.wbChat, nullptr);
    const QString endereco = chat.wbChat->Endereco().toString(QUrl::FullyEncoded);
    EXPECT_TRUE(endereco.startsWith(site.Url() + QStringLiteral("chat/?hash=v1."))) << endereco.toStdString();
    // The user's name must not be readable in the address, which may end up in logs along the way.
    EXPECT_FALSE(endereco.contains(QStringLiteral("MARIA")));

    // Collapsing and expanding never reconnects; "Atualizar" does.
    chat.pnlSeparadorChatClick();
    EXPECT_FALSE(chat.Aberto());
    // AjustarTela switches between open and collapsed just as the click on the separator does.
    chat.AjustarTela();
    EXPECT_TRUE(chat.Aberto());
    EXPECT_EQ(chat.Conexoes(), 1);
    chat.btnAtualizarClick();
    EXPECT_EQ(chat.Conexoes(), 2);
    // Two connections gave two requests, so collapsing and expanding did not reach the site
    // either.
    EXPECT_EQ(site.Pedidos.size(), 2);

    // Another login: the page of the previous user is gone; when the site
    // does not answer the new one, it stays empty.
    TServidorHttpTeste fora(503);
    UrlSuporte(fora.Url());
    Info.Usuario = QStringLiteral("JOAO");
    chat.FrameOn();
    EXPECT_EQ(chat.wbChat, nullptr);
    EXPECT_FALSE(chat.Aberto());
    chat.AjustarTela();
    EXPECT_TRUE(chat.Aberto());
    ASSERT_NE(chat.wbChat, nullptr);
    // The page widget exists again but holds no address, so nothing of the previous user is shown.
    EXPECT_TRUE(chat.wbChat->Endereco().isEmpty());
    EXPECT_EQ(chat.lblAviso->text(), TextoChatSemProxy);
}

TEST_P(SuporteChatBanco, SemRespostaDizSeFaltaProxyOuInternet)
{
    TDialogosTeste dialogos;
    {
        TServidorHttpTeste erro(503);
        UrlSuporte(erro.Url());
        TFrameTawkTo chat;
        chat.TempoProvaMs = chatTempoProva;
        chat.FrameOn();
        chat.AjustarTela();
        // No proxy is registered at this point, so a failed check points the clerk to the proxy.
        EXPECT_EQ(chat.lblAviso->text(), TextoChatSemProxy);
        EXPECT_TRUE(chat.wbChat->Endereco().isEmpty());
    }

    // Through the proxy: it carries the request; a dead proxy fails it.
    TServidorHttpTeste proxy(200);
    Proxy(proxy.Porta());
    // The local machine has no such site; an answer can only come through the proxy double.
    UrlSuporte(QStringLiteral("http://suporte.exemplo/"));
    TFrameTawkTo chat;
    chat.TempoProvaMs = chatTempoProva;
    chat.FrameOn();
    chat.AjustarTela();
    EXPECT_EQ(chat.lblAviso->text(), QStringLiteral("Conectado"));
    ASSERT_EQ(proxy.Pedidos.size(), 1);
    // A request sent through an HTTP proxy carries the full address in its first line, which shows
    // that it did not go straight to the site.
    EXPECT_TRUE(proxy.Pedidos[0].startsWith(QStringLiteral("GET http://suporte.exemplo/"))) << proxy.Pedidos[0].toStdString();

    // With a proxy registered but not answering, the text changes from the missing proxy to the
    // missing internet.
    Banco().Executar(QStringLiteral("update ROJ_SERVIDOR_EMAIL set PORTA = 1"));
    chat.btnAtualizarClick();
    EXPECT_EQ(chat.lblAviso->text(), TextoChatSemInternet);

    // Without the key the page is not loaded.
    Banco().Executar(QStringLiteral("delete from ROJ_SERVIDOR_EMAIL"));
    TServidorHttpTeste site(200);
    UrlSuporte(site.Url());
    // The site answers 200 and no proxy is left, so the missing key is the one thing that can stop
    // the page. The button has to read the key again to notice.
    QFile::remove(FPasta->filePath(QStringLiteral("chave")));
    chat.btnAtualizarClick();
    EXPECT_EQ(chat.lblAviso->text(), TextoChatSemChave);
}

TEST_P(SuporteChatBanco, ChaveQueOutrosAlcancamERecusadaDizendoQualArquivo)
{
    TDialogosTeste dialogos;
    TServidorHttpTeste site(200);
    UrlSuporte(site.Url());
    const QString caminho = FPasta->filePath(QStringLiteral("chave"));
    TFrameTawkTo chat;
    chat.TempoProvaMs = chatTempoProva;
    chat.FrameOn();
    chat.AjustarTela();
    // First shows that the chat works with the owner-only file, so the refusals below come from
    // the permissions alone.
    EXPECT_EQ(chat.lblAviso->text(), QStringLiteral("Conectado"));

    // Readable by the group or by everyone: no page, and the clerk reads
    // which file and why.
    for (const QFileDevice::Permissions demais : {QFileDevice::ReadOther, QFileDevice::ReadGroup}) {
        // Adds one extra right at a time to the owner's. It is an ASSERT because with the
        // permissions unchanged the checks below would prove nothing.
        ASSERT_TRUE(QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner | demais));
        EXPECT_THROW(ChaveChat(), ETokenChat);
        chat.btnAtualizarClick();
        EXPECT_TRUE(chat.lblAviso->text().contains(caminho)) << chat.lblAviso->text().toStdString();
        EXPECT_TRUE(chat.lblAviso->text().contains(QStringLiteral("permissões")));
    }
}

// Repeats the database tests of the chat for each server that ServidoresDeTeste returns.
INSTANTIATE_TEST_SUITE_P(Servidores, SuporteChatBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
