/*
 * Sends e-mail through TEnvioEmail to an SMTP test server and checks what arrives there, against
 * database rows that the tests set up and change. A test starts TServidorSmtpTeste, records its
 * port with Servidor(), builds a sender with Envio() and then reads back the messages, logins,
 * connections or commands the server kept. The server must exist before Servidor() is called,
 * because the port comes from it, and Envio() needs that row in place. Refusals arrive as ERecusa
 * and are compared as one "title|message" text. The row changes matter in order: later checks in a
 * test build on the rows that earlier ones left.
 */
#include "EnvioEmailTeste.h"

#include "AutoridadeTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "EnvioEmail.h"
#include "FuncoesArquivos.h"
#include "LeituraMime.h"
#include "Win1252.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace {

using TModo = TServidorSmtpTeste::TModo;

// Everything the program logs while it lives.
class ete_Registro
{
public:
    // Empties the shared list first, since it is static and may hold texts from an earlier
    // instance. The handler must be a plain function pointer, so the lambda captures nothing and
    // reaches the list and its lock through static methods.
    ete_Registro()
    {
        Textos().clear();
        FAnterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &texto) {
            // Qt calls the handler on whichever thread logs, so appends have to be serialized.
            QMutexLocker trava(&Trava());
            Textos().append(texto);
        });
    }
    // Puts back the handler found at construction. Two live instances would therefore have to be
    // destroyed in reverse order, or a replaced handler would come back into force.
    ~ete_Registro() { qInstallMessageHandler(FAnterior); }
    // The list outlives the object that fills it. Take Trava() before reading it while the handler
    // is installed.
    static QStringList &Textos()
    {
        static QStringList textos;
        return textos;
    }
    static QMutex &Trava()
    {
        static QMutex trava;
        return trava;
    }

private:
    // What qInstallMessageHandler returned. Handing it a null pointer later selects Qt's default
    // handler.
    QtMessageHandler FAnterior = nullptr;
};

// Runs the action and gives "Titulo|Mensagem" of the refusal, or an empty string when nothing was
// thrown. Only ERecusa is caught, so any other exception leaves this function and fails the test.
// Results returned by the action are dropped.
QString ete_Recusa(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const ERecusa &recusa) {
        return recusa.Titulo() + QLatin1Char('|') + recusa.Mensagem();
    }
    return QString();
}

class EnvioEmail : public TesteEnvioEmail
{
protected:
    // Builds a new sender for layout 1 and the given server. Preparar refuses when no server is
    // registered, so call Servidor() first. preparo.Servidor is a position in Servidores, not an
    // ID. The authority folder is what lets the TLS tests accept the test server's certificate.
    // Counters such as Enviadas() belong to the sender, so a test that reads them keeps it in a
    // variable instead of calling Envio() again.
    TEnvioEmail Envio(int idServidor = 1, TArrayAnexoExterno anexos = {})
    {
        const TPreparoEnvioEmail preparo = TEnvioEmail::Preparar(1, idServidor);
        TEnvioEmail envio(1, preparo.Servidores.at(preparo.Servidor), std::move(anexos));
        envio.DefinirPastaAutoridades(TAutoridadeTeste::Instancia().PastaAutoridades());
        return envio;
    }
};

TEST_P(EnvioEmail, UmaMensagemPorLinhaComOLayoutMescladoEmMime)
{
    TServidorSmtpTeste dupla(ConfiguracaoDupla(TModo::Simples));
    Servidor(1, dupla.Porta());
    TEnvioEmail envio = Envio(1, {{QByteArray("linha 1\r\n"), QStringLiteral("extra.txt")}});
    EXPECT_TRUE(envio.EnviarLista(TChavesEnvioEmail::Todos()));

    // Carla has no address and is skipped; one connection for all.
    const QList<TServidorSmtpTeste::TMensagem> mensagens = dupla.Mensagens();
    // Stops the test here on another count, because the loop below indexes the expected lists by
    // message position.
    ASSERT_EQ(mensagens.size(), 3);
    EXPECT_EQ(envio.Enviadas(), 3);
    EXPECT_EQ(dupla.Conexoes(), 1);
    // The first message as it came, for a person to open in a mail reader.
    GravarArquivoInteiro(QDir(PastaImagensTeste()).filePath(QStringLiteral("EnvioEmail.eml")), mensagens.first().Dados);
    // Addresses and names run in the order of the rows, with Carla left out, so position i in both
    // lists belongs to message i. The accents in the first name also exercise the UTF-8 body.
    const QStringList enderecos = {"ana@kolt.test", "bruno@kolt.test", "davi@kolt.test"};
    const QStringList nomes = {"Ana Conceição", "Bruno", "Davi"};
    for (int i = 0; i < mensagens.size(); ++i) {
        SCOPED_TRACE(i);
        const TServidorSmtpTeste::TMensagem &recebida = mensagens.at(i);
        EXPECT_EQ(recebida.Remetente, Usuario());
        // The blind copy is in the envelope and in no header.
        EXPECT_EQ(recebida.Destinatarios,
                  (QStringList{enderecos.at(i), QStringLiteral("copia@kolt.test"), QStringLiteral("oculta@kolt.test")}));
        EXPECT_FALSE(recebida.Dados.contains("oculta@"));

        const TParteMime mensagem = LerMime(recebida.Dados);
        EXPECT_EQ(DecodificarCabecalho(mensagem.Cabecalho("subject")), Assunto());
        EXPECT_EQ(mensagem.Cabecalho("to"), enderecos.at(i).toUtf8());
        EXPECT_EQ(mensagem.Cabecalho("cc"), "copia@kolt.test");
        EXPECT_EQ(mensagem.Cabecalho("reply-to"), "resposta@kolt.test");
        EXPECT_FALSE(mensagem.TemCabecalho("bcc"));
        EXPECT_EQ(DecodificarCabecalho(mensagem.Cabecalho("from")), QStringLiteral("%1 <%2>").arg(NomeCliente(), Usuario()));
        EXPECT_EQ(mensagem.Tipo(), "multipart/mixed");
        // Counted over the raw message, so a nested part that repeated the header would fail here.
        EXPECT_EQ(recebida.Dados.count("MIME-Version"), 1);
        EXPECT_TRUE(mensagem.TemCabecalho("date"));

        // The related part: the HTML, then both pictures by content id.
        ASSERT_EQ(mensagem.Partes.size(), 3);
        const TParteMime &relacionada = mensagem.Partes.at(0);
        EXPECT_EQ(relacionada.Tipo(), "multipart/related");
        ASSERT_EQ(relacionada.Partes.size(), 3);
        const TParteMime &html = relacionada.Partes.at(0);
        EXPECT_EQ(html.Tipo(), "text/html");
        EXPECT_EQ(html.Parametro("content-type", "charset").toLower(), "utf-8");
        EXPECT_EQ(html.Cabecalho("content-transfer-encoding"), "quoted-printable");
        const QString corpo = QString::fromUtf8(html.Corpo);
        // The name field and the date are both merged: the date has to come out as day/month/year.
        EXPECT_TRUE(corpo.contains(QStringLiteral("Prezado(a) %1, em 25/03/2024:").arg(nomes.at(i)))) << corpo.toStdString();
        EXPECT_TRUE(corpo.contains(QStringLiteral("cid:id0.bmp")));
        EXPECT_TRUE(corpo.contains(QStringLiteral("cid:id1.bmp")));
        // Picture n sits at position n + 1, after the HTML. For n = 0 that is part 1 with the
        // header <id0.bmp>, which the HTML names as cid:id0.bmp, without the angle brackets. If
        // the two differ, a mail reader can't place the picture.
        for (int n = 0; n < 2; ++n) {
            const TParteMime &figura = relacionada.Partes.at(n + 1);
            EXPECT_EQ(figura.Tipo(), "image/bmp");
            EXPECT_EQ(figura.Cabecalho("content-id"), QStringLiteral("<id%1.bmp>").arg(n).toUtf8());
            EXPECT_TRUE(figura.Corpo.startsWith("BM"));
            EXPECT_FALSE(QImage::fromData(figura.Corpo, "BMP").isNull());
        }
        // A known pixel of the first picture shows that the image survived its encoding and that
        // the pictures kept their order.
        EXPECT_EQ(QImage::fromData(relacionada.Partes.at(1).Corpo, "BMP").pixelColor(2, 2), QColor(Qt::red));

        // The attachments after it, each with its own type.
        const TParteMime &relatorio = mensagem.Partes.at(1);
        EXPECT_EQ(relatorio.Parametro("content-disposition", "filename"), "relatorio.pdf");
        EXPECT_EQ(relatorio.Tipo(), "application/pdf");
        // The length is explicit because the data holds a zero byte, where a constructor without a
        // length would stop. 14 bytes of text, the three bytes 00 01 FF and the literal's own
        // closing zero make 18.
        EXPECT_EQ(relatorio.Corpo, QByteArray("%PDF-1.4 teste\0\x01\xff", 18));
        const TParteMime &extra = mensagem.Partes.at(2);
        EXPECT_EQ(extra.Parametro("content-disposition", "filename"), "extra.txt");
        // The line break must come back as CR LF, exactly as attached.
        EXPECT_EQ(extra.Corpo, "linha 1\r\n");
    }
}

TEST_P(EnvioEmail, UmRegistroEEnderecosInvalidos)
{
    TServidorSmtpTeste dupla(ConfiguracaoDupla(TModo::Simples));
    Servidor(1, dupla.Porta());
    EXPECT_TRUE(Envio().EnviarIndividual(2));
    ASSERT_EQ(dupla.Mensagens().size(), 1);
    EXPECT_EQ(dupla.Mensagens().first().Destinatarios.first(), QStringLiteral("bruno@kolt.test"));

    // Carla's empty address: the one-record mode refuses it, the many-record
    // mode skips it.
    EXPECT_EQ(ete_Recusa([&] { Envio().EnviarIndividual(3); }), QStringLiteral("Enviar E-Mail|E-mail inválido para envio!"));
    EXPECT_EQ(dupla.Mensagens().size(), 1);
    // The many-record mode sends the others and lists those it did not
    // send, with their row, address and why; an address with a display
    // name goes to its address.
    Banco().Executar(QStringLiteral("insert into ENV_PESSOAS values (5, 'Eva', 'eva@@kolt')"));
    Banco().Executar(QStringLiteral("update ENV_PESSOAS set EMAIL = 'Davi Souza <davi@kolt.test>' where ID = 4"));
    TEnvioEmail envio = Envio();
    // The row number in a refusal counts positions in this selection, not IDs: ID 3 is "Linha 1"
    // and ID 5 is "Linha 3". ID 4 is the one that goes, so the count is 1 and the closing text is
    // in the singular.
    EXPECT_TRUE(envio.EnviarLista(TChavesEnvioEmail::Lista({3, 4, 5})));
    EXPECT_EQ(envio.Enviadas(), 1);
    EXPECT_EQ(dupla.Mensagens().last().Destinatarios.first(), QStringLiteral("davi@kolt.test"));
    ASSERT_EQ(envio.Recusados().size(), 2);
    // With an empty address, the item ends right after the colon and blank.
    EXPECT_EQ(envio.Recusados().at(0).Item, QStringLiteral("Linha 1: "));
    EXPECT_EQ(envio.Recusados().at(0).Motivo, QStringLiteral("A linha não tem endereço de e-mail."));
    EXPECT_EQ(envio.Recusados().at(1).Item, QStringLiteral("Linha 3: eva@@kolt"));
    EXPECT_EQ(envio.Recusados().at(1).Motivo, QStringLiteral("\"eva@@kolt\" não é um endereço de e-mail válido."));
    EXPECT_EQ(envio.TextoConclusao(), QStringLiteral("Envio concluído: 1 e-mail enviado."));
    // Puts Eva and Davi back as they were, so that the checks below start from the original rows.
    Banco().Executar(QStringLiteral("delete from ENV_PESSOAS where ID = 5"));
    Banco().Executar(QStringLiteral("update ENV_PESSOAS set EMAIL = 'davi@kolt.test' where ID = 4"));

    // A key no row has, or keys the source's own condition leaves out.
    EXPECT_FALSE(Envio().EnviarIndividual(99));
    Banco().Executar(QStringLiteral("insert into ENV_PESSOAS values (150, 'Fora', 'fora@kolt.test')"));
    EXPECT_FALSE(Envio().EnviarLista(TChavesEnvioEmail::Lista({150})));

    // An address that would end its header, or a bad copy list, goes nowhere.
    Banco().Executar(QStringLiteral("update ENV_PESSOAS set EMAIL = 'x@kolt.test>' || ascii_char(13) || ascii_char(10) "
                                    "|| 'Bcc: y@kolt.test' where ID = 4")
                         .replace(QStringLiteral("ascii_char"), Postgres() ? QStringLiteral("chr") : QStringLiteral("ascii_char")));
    EXPECT_EQ(ete_Recusa([&] { Envio().EnviarIndividual(4); }), QStringLiteral("Enviar E-Mail|E-mail inválido para envio!"));
    Banco().Executar(QStringLiteral("update ROJ_EMAIL_LAYOUT set COM_COPIA = 'boa@kolt.test; ma@kolt.test>x'"));
    // The first copy address is good, so the whole list must be checked, and the refusal has to
    // name the bad entry.
    EXPECT_TRUE(ete_Recusa([&] { Envio().EnviarIndividual(2); }).contains(QStringLiteral("ma@kolt.test>x")));
    // Still Bruno's and Davi's messages from above: none of the later attempts delivered anything.
    EXPECT_EQ(dupla.Mensagens().size(), 2);
}

TEST_P(EnvioEmail, AssuntoENomeComQuebrasNaoAbremCabecalhos)
{
    TServidorSmtpTeste dupla(ConfiguracaoDupla(TModo::Simples));
    Servidor(1, dupla.Porta());
    // Accents force encoded words, and the run of 90 letters has no blank to fold at, so the
    // encoder itself must split the text to stay within 78 characters.
    const QString longo = QString(30, u'x') + QStringLiteral(" ação é çãõ ") + QString(90, u'y');
    // arg() replaces both %1 marks with the function name the database knows.
    Banco().Executar(QStringLiteral("update ROJ_EMAIL_LAYOUT set ASSUNTO = 'Aviso' || %1(13) || %1(10) || "
                                    "'Bcc: intruso@kolt.test'")
                         .arg(Postgres() ? QStringLiteral("chr") : QStringLiteral("ascii_char")));
    // The client's name is shown as the sender, so its line break and its quotes must not end the
    // From header or the quoted name.
    Info.Cliente.ClienteExtenso = QStringLiteral("Prefeitura\r\nBcc: outro@kolt.test \"X\"");
    EXPECT_TRUE(Envio().EnviarIndividual(2));
    // The long subject goes as a bound parameter, which needs no quoting in the SQL.
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_EMAIL_LAYOUT set ASSUNTO = :A"), {{QStringLiteral("A"), longo}});
    EXPECT_TRUE(Envio().EnviarIndividual(2));

    ASSERT_EQ(dupla.Mensagens().size(), 2);
    for (const TServidorSmtpTeste::TMensagem &recebida : dupla.Mensagens()) {
        // The person, the copy and the blind copy. An address smuggled in through the subject or
        // name would make a fourth.
        EXPECT_EQ(recebida.Destinatarios.size(), 3);
        const TParteMime mensagem = LerMime(recebida.Dados);
        EXPECT_FALSE(mensagem.TemCabecalho("bcc"));
        // The subject and the sender are folded within 78 characters a line.
        const QByteArray cabecalhos = recebida.Dados.left(recebida.Dados.indexOf("\r\n\r\n"));
        for (const QByteArray &linha : cabecalhos.split('\n'))
            if (!linha.startsWith("Content-Type"))
                EXPECT_LE(linha.trimmed().size(), 78) << linha.constData();
    }
    // CR and LF each turn into a blank, which is why two blanks stand after "Aviso".
    EXPECT_EQ(DecodificarCabecalho(LerMime(dupla.Mensagens().first().Dados).Cabecalho("subject")),
              QStringLiteral("Aviso  Bcc: intruso@kolt.test"));
    EXPECT_EQ(DecodificarCabecalho(LerMime(dupla.Mensagens().last().Dados).Cabecalho("subject")), longo);
}

// Attachment names as readers expect them: a plain name quoted, any other
// as an RFC 2231 parameter (in numbered pieces when long), never encoded
// words inside quotes; no header line of the message passes 78 characters.
TEST_P(EnvioEmail, NomesDeAnexoComoParametrosDeMime)
{
    TServidorSmtpTeste dupla(ConfiguracaoDupla(TModo::Simples));
    Servidor(1, dupla.Porta());
    // A plain name, an accented one, a long one, and one with quotes and backslash. In the third,
    // every ç is two UTF-8 bytes, written %C3%A7, so the 40 of them alone take 240 characters and
    // the name can't fit on one header line.
    const QStringList nomes = {QStringLiteral("extra.txt"), QStringLiteral("Relatório de cobrança — março.pdf"),
                               QStringLiteral("Certidão ") + QString(40, u'ç') + QStringLiteral(" 2024 (cópia).pdf"),
                               QStringLiteral("aspas \"e\" barra \\.txt")};
    TArrayAnexoExterno anexos;
    for (const QString &nome : nomes)
        anexos.append({QByteArray("dados"), nome});
    // Pure ASCII this time: 101 characters, so the subject must be folded, and its longest word of
    // 60 still fits on a line of its own.
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_EMAIL_LAYOUT set ASSUNTO = :A"),
                {{QStringLiteral("A"), QStringLiteral("Aviso de debito ") + QString(20, u'x') + QLatin1Char(' ')
                                           + QString(60, u'y') + QStringLiteral(" fim")}});
    EXPECT_TRUE(Envio(1, anexos).EnviarIndividual(2));
    ASSERT_EQ(dupla.Mensagens().size(), 1);
    const QByteArray dados = dupla.Mensagens().first().Dados;
    const TParteMime mensagem = LerMime(dados);
    // The related part and relatorio.pdf come first, hence six parts in all and the offset of 2 in
    // the loop.
    ASSERT_EQ(mensagem.Partes.size(), 2 + nomes.size());
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        SCOPED_TRACE(nomes.at(i).toStdString());
        const TParteMime &anexo = mensagem.Partes.at(2 + i);
        EXPECT_EQ(anexo.ParametroTexto("content-disposition", "filename"), nomes.at(i));
        // "=?" opens an encoded word, which is not allowed inside a quoted parameter.
        EXPECT_FALSE(anexo.Cabecalho("content-disposition").contains("=?"));
        EXPECT_EQ(anexo.Corpo, QByteArray("dados"));
    }
    EXPECT_EQ(mensagem.Partes.at(2).Parametro("content-disposition", "filename"), "extra.txt");
    EXPECT_EQ(DecodificarCabecalho(mensagem.Cabecalho("subject")),
              QStringLiteral("Aviso de debito ") + QString(20, u'x') + QLatin1Char(' ') + QString(60, u'y')
                  + QStringLiteral(" fim"));
    // Every header line, of the message and of its parts, within 78 (the
    // multipart boundaries are the mail library's).
    for (const QByteArray &linha : dados.split('\n'))
        if (!linha.startsWith("--") && linha.contains(':') && !linha.startsWith(' ')
            && !linha.startsWith("Content-Type: multipart"))
            EXPECT_LE(linha.trimmed().size(), 78) << linha.constData();
    // Continuation lines start with a blank, which the loop above skips. trimmed() removes that
    // blank along with the CR, so 1 is added to count it again.
    for (const QByteArray &linha : dados.split('\n'))
        if (linha.startsWith(' '))
            EXPECT_LE(linha.trimmed().size() + 1, 78) << linha.constData();
}

TEST_P(EnvioEmail, RecusaNaTerceiraLinhaParaOEnvio)
{
    TServidorSmtpTeste::TConfiguracao configuracao = ConfiguracaoDupla(TModo::Simples);
    // The server turns down this one recipient and accepts the others.
    configuracao.Recusados = {QStringLiteral("davi@kolt.test")};
    TServidorSmtpTeste dupla(configuracao);
    Servidor(1, dupla.Porta());
    // Eva comes after Davi, so a run that carried on past the refusal would leave a third message.
    Banco().Executar(QStringLiteral("insert into ENV_PESSOAS values (5, 'Eva', 'eva@kolt.test')"));
    // Kept outside the lambda, so that Enviadas() can still be read after the exception.
    TEnvioEmail envio = Envio();
    const QString recusa = ete_Recusa([&] { envio.EnviarLista(TChavesEnvioEmail::Todos()); });
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Envio de E-mail|Erro no envio de e-mail:\r"))) << recusa.toStdString();
    // Davi's message did not go, and the message says so.
    EXPECT_TRUE(recusa.endsWith(QStringLiteral("Email não enviado: davi@kolt.test"))) << recusa.toStdString();
    EXPECT_EQ(envio.Enviadas(), 2);
    ASSERT_EQ(dupla.Mensagens().size(), 2);
    EXPECT_EQ(dupla.Mensagens().at(1).Destinatarios.first(), QStringLiteral("bruno@kolt.test"));
}

TEST_P(EnvioEmail, LayoutComMarcadorNaoEnviaNada)
{
    TServidorSmtpTeste dupla(ConfiguracaoDupla(TModo::Simples));
    Servidor(1, dupla.Porta());
    // An unknown field, an unknown << >> mark, and the name NOME cut in two by the end of an RTF
    // bold group.
    for (const QString &texto : {QStringLiteral("[[NOMEX]]"), QStringLiteral("<<PRAZO>>"), QStringLiteral("{\\b [[N}OME]]")}) {
        SCOPED_TRACE(texto.toStdString());
        ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_EMAIL_LAYOUT set RELATORIO = :R"),
                    {{QStringLiteral("R"), ParaWin1252(CorpoLayout(texto))}});
        EXPECT_EQ(ete_Recusa([&] { Envio().EnviarLista(TChavesEnvioEmail::Todos()); }),
                  TEnvioEmail::TituloEnvio + QLatin1Char('|') + TEnvioEmail::MensagemErroLayout);
    }
    // A tag left open is a merge failure, reported as a sending error.
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_EMAIL_LAYOUT set RELATORIO = :R"),
                {{QStringLiteral("R"), ParaWin1252(CorpoLayout(QStringLiteral("[[NOME")))}});
    // The title differs from the one for leftover marks, and the text after the line break is left
    // open.
    EXPECT_TRUE(ete_Recusa([&] { Envio().EnviarLista(TChavesEnvioEmail::Todos()); })
                    .startsWith(QStringLiteral("Envio de E-mail|Erro no envio de e-mail:\r")));
    // Both failures must show up before the server is contacted, so a bad layout can't leave a
    // list half sent.
    EXPECT_EQ(dupla.Conexoes(), 0);
}

TEST_P(EnvioEmail, SemLayoutOuSemServidorEEscolhaDoDialogo)
{
    // No server is registered yet at this point, which is what brings the refusal.
    EXPECT_EQ(ete_Recusa([] { TEnvioEmail::Preparar(0, 0); }), QStringLiteral("Envio de E-mail|Não há servidor de e-mail cadastrado!"));
    Servidor(1, 25);
    // A server of another kind, or inactive, is not offered.
    Banco().Executar(QStringLiteral("insert into ROJ_SERVIDOR_EMAIL (ID_SERVIDOR, LOGIN, ATIVO, TIPO_SERVIDOR) "
                                    "values (8, 'proxy', 1, 2)"));
    Banco().Executar(QStringLiteral("insert into ROJ_SERVIDOR_EMAIL (ID_SERVIDOR, LOGIN, ATIVO, TIPO_SERVIDOR) "
                                    "values (9, 'velho@kolt.test', 0, 1)"));
    // Three server rows exist, but only one can be used. With a single layout and a single server
    // there is nothing to ask, even though neither ID was given.
    TPreparoEnvioEmail preparo = TEnvioEmail::Preparar(0, 0);
    EXPECT_FALSE(preparo.PrecisaDialogo());
    EXPECT_EQ(preparo.Servidores.size(), 1);

    Servidor(2, 26);
    Layout(2, QStringLiteral("Outro"), CorpoLayout(QStringLiteral("x")));
    // Now there are two of each. Layout 2 is found, so only the server is asked for; ID 0 matches
    // none.
    preparo = TEnvioEmail::Preparar(2, 0);
    EXPECT_FALSE(preparo.MostrarLayout);
    EXPECT_TRUE(preparo.MostrarServidor);
    // Layout is a position in Layouts, so the ID has to be read from the entry.
    EXPECT_EQ(preparo.Layouts.at(preparo.Layout).IdEmail, 2);
    // The reverse case: no layout has ID 77, while server 2 exists.
    preparo = TEnvioEmail::Preparar(77, 2);
    EXPECT_TRUE(preparo.MostrarLayout);
    EXPECT_FALSE(preparo.MostrarServidor);

    // Another module's layouts are not offered.
    Info.Modulo = QStringLiteral("IPTU");
    EXPECT_EQ(ete_Recusa([] { TEnvioEmail::Preparar(1, 1); }), QStringLiteral("Envio de E-mail|Não há layout de e-mail cadastrado!"));
    // Back to the module that owns both layouts, which are then offered again.
    Info.Modulo = QStringLiteral("UVEZ");
    EXPECT_EQ(TEnvioEmail::Preparar(0, 0).Layouts.size(), 2);
}

// The older scrambling of the register: every byte moved up by k, k last.
QString ete_Embaralhado(const QString &claro, int k)
{
    QByteArray bytes;
    // The cast matters where char is signed: accented letters would be negative and the remainder
    // wrong. With k = 3, byte 97 becomes 100 and byte 254 wraps round to 1.
    for (const char c : ParaWin1252(claro))
        bytes.append(char((static_cast<unsigned char>(c) + k) % 256));
    bytes.append(char(k));
    return DeWin1252(bytes);
}

TEST_P(EnvioEmail, SenhasGuardadasAutenticamENuncaAparecem)
{
    // Installed before anything is sent, so that the logs of every attempt in this test are
    // searched at the end.
    ete_Registro registro;
    for (const QString &mecanismo : {QStringLiteral("PLAIN"), QStringLiteral("LOGIN")}) {
        SCOPED_TRACE(mecanismo.toStdString());
        TServidorSmtpTeste::TConfiguracao configuracao = ConfiguracaoDupla(TModo::Simples);
        configuracao.Mecanismos = {mecanismo};
        TServidorSmtpTeste dupla(configuracao);
        // Each pass has a new server on its own port, so the row with ID 1 is removed before it is
        // written again.
        Banco().Executar(QStringLiteral("delete from ROJ_SERVIDOR_EMAIL"));
        // The LOGIN pass also covers a password kept in the older form, moved up by 3.
        Servidor(1, dupla.Porta(), 0, 0, mecanismo == QLatin1String("LOGIN") ? ete_Embaralhado(Senha(), 3) : QString());
        EXPECT_TRUE(Envio().EnviarIndividual(1));
        ASSERT_EQ(dupla.Autenticacoes().size(), 1);
        EXPECT_EQ(dupla.Autenticacoes().first().Mecanismo, mecanismo);
        EXPECT_TRUE(dupla.Autenticacoes().first().Aceita);
        EXPECT_EQ(dupla.Mensagens().size(), 1);
    }

    // A kept value that does not open sends nothing and shows none of it.
    TServidorSmtpTeste dupla(ConfiguracaoDupla(TModo::Simples));
    Banco().Executar(QStringLiteral("delete from ROJ_SERVIDOR_EMAIL"));
    const QString estragada = QStringLiteral("aesgcm1:QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=");
    Servidor(1, dupla.Porta(), 0, 0, estragada);
    const QString recusa = ete_Recusa([&] { Envio().EnviarIndividual(1); });
    EXPECT_TRUE(recusa.contains(QStringLiteral("senha do servidor de e-mail"))) << recusa.toStdString();
    // A piece of the kept value itself, which must not be quoted in the message either.
    EXPECT_FALSE(recusa.contains(QStringLiteral("QUJDREVG")));
    // The password is opened before connecting, so the server sees nothing at all.
    EXPECT_EQ(dupla.Conexoes(), 0);

    // A wrong password is the server's refusal, with no trace of it.
    Banco().Executar(QStringLiteral("delete from ROJ_SERVIDOR_EMAIL"));
    TServidorSmtpTeste::TConfiguracao outra = ConfiguracaoDupla(TModo::Simples);
    // The server expects a different password, which makes the registered one wrong.
    outra.Senha = QStringLiteral("outra");
    TServidorSmtpTeste recusadora(outra);
    Servidor(1, recusadora.Porta());
    const QString negada = ete_Recusa([&] { Envio().EnviarIndividual(1); });
    EXPECT_TRUE(negada.contains(QStringLiteral("recusou o usuário"))) << negada.toStdString();
    EXPECT_FALSE(negada.contains(Senha()));
    EXPECT_EQ(recusadora.Mensagens().size(), 0);

    // Held to the end of the test and released before registro is destroyed, being declared later.
    // Nothing in the loop may log through Qt on this thread: the handler would wait for this same
    // lock, which is not recursive.
    QMutexLocker trava(&ete_Registro::Trava());
    for (const QString &linha : ete_Registro::Textos())
        EXPECT_FALSE(linha.contains(Senha()) || linha.contains(QStringLiteral("s3nh@"))) << linha.toStdString();
}

TEST_P(EnvioEmail, TlsImplicitoEExplicitoVerificamOServidor)
{
    // Pairs the way the server speaks TLS with the register's setting for it: 1 asks for STARTTLS,
    // 0 for TLS from the first byte.
    struct Caso
    {
        TModo modo;
        int usarTls;
    };
    for (const Caso caso : {Caso{TModo::StartTls, 1}, Caso{TModo::TlsImediato, 0}}) {
        SCOPED_TRACE(caso.usarTls);
        TServidorSmtpTeste dupla(ConfiguracaoDupla(caso.modo));
        Banco().Executar(QStringLiteral("delete from ROJ_SERVIDOR_EMAIL"));
        Servidor(1, dupla.Porta(), 1, caso.usarTls);
        EXPECT_TRUE(Envio().EnviarLista(TChavesEnvioEmail::Lista({1, 2})));
        ASSERT_EQ(dupla.Mensagens().size(), 2);
        EXPECT_TRUE(dupla.Mensagens().first().Cifrada);
        // Two messages but one login, since both go over the same session.
        ASSERT_EQ(dupla.Autenticacoes().size(), 1);
        EXPECT_TRUE(dupla.Autenticacoes().first().Cifrada);
        if (caso.modo == TModo::StartTls) {
            const QStringList comandos = dupla.Comandos();
            // The password may only travel after the switch to TLS. The pattern has to match the
            // whole entry, hence the .* for what follows AUTH.
            EXPECT_LT(comandos.indexOf(QStringLiteral("STARTTLS")), comandos.indexOf(QRegularExpression(QStringLiteral("AUTH .*"))));
        }
    }

    // A certificate nobody trusts is refused, and so is a server that does
    // not offer the switch to TLS; the password never goes.
    for (const Caso caso : {Caso{TModo::TlsImediato, 0}, Caso{TModo::StartTls, 1}}) {
        // With false, the server shows a certificate that the authority folder given by Envio()
        // does not vouch for.
        TServidorSmtpTeste dupla(ConfiguracaoDupla(caso.modo, false));
        Banco().Executar(QStringLiteral("delete from ROJ_SERVIDOR_EMAIL"));
        Servidor(1, dupla.Porta(), 1, caso.usarTls);
        const QString recusa = ete_Recusa([&] { Envio().EnviarIndividual(1); });
        EXPECT_TRUE(recusa.contains(QStringLiteral("não é confiável"))) << recusa.toStdString();
        EXPECT_EQ(dupla.Mensagens().size(), 0);
        EXPECT_TRUE(dupla.Autenticacoes().isEmpty());
    }
    // The register asks for STARTTLS, but this server speaks only plain text. The sender must
    // refuse instead of going on without encryption.
    TServidorSmtpTeste simples(ConfiguracaoDupla(TModo::Simples));
    Banco().Executar(QStringLiteral("delete from ROJ_SERVIDOR_EMAIL"));
    Servidor(1, simples.Porta(), 1, 1);
    const QString recusa = ete_Recusa([&] { Envio().EnviarIndividual(1); });
    EXPECT_TRUE(recusa.contains(QStringLiteral("STARTTLS"))) << recusa.toStdString();
    EXPECT_TRUE(simples.Autenticacoes().isEmpty());
    EXPECT_EQ(simples.Mensagens().size(), 0);
}

// Runs the whole suite once for each database server in the list, which is why some statements
// above choose their SQL by Postgres().
INSTANTIATE_TEST_SUITE_P(Servidores, EnvioEmail, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
