/*
 * Checks the message layer with no call to a court: how an envelope is built, numbered and signed,
 * how replies are cut up as plain text, how a zipped reply is read, and how the message log is
 * written. MontarLogon supplies the same message and a fixed clock to the envelope tests, so their
 * text and code can be foretold exactly. Reply tests feed ProcessarRetorno or ProcessarRetornoZip
 * directly and read the code, description and remaining body from the client. There is no fixture
 * class, so the one test that changes the global Info restores it itself.
 */
#include "AmbienteTeste.h"
#include "AmbienteTribunal.h"
#include "Excecoes.h"
#include "LogPeticionamento.h"
#include "TJSPIntimacao.h"
#include "TJSPWebService.h"
#include "TJSPXML.h"
#include "TribunalSPTeste.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// EXPECT is used because ASSERT cannot stand in a function that returns a value. A file that does
// not open is reported by name, and the empty result then fails the comparison as well.
QByteArray Fixture(const char *nome)
{
    QFile arquivo(QStringLiteral(KOLT_DADOS_TESTE_TRIBUNAL "/") + QLatin1String(nome));
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << nome;
    return arquivo.readAll();
}

// The clock is replaced by one fixed at midnight of 19 September 2014. The code 10000000 and the
// byte comparison with the stored file both depend on that moment.
void MontarLogon(TTJSPXML &xml)
{
    xml.setVersao(QStringLiteral("1.0"));
    xml.setRemetente(QStringLiteral("PGM"));
    xml.setServico(QStringLiteral("SolicitaLogon"));
    xml.setDescricaoServico(QStringLiteral("Solicitação do Desafio de Logon"));
    xml.setCorpo(QStringLiteral("<MessageBody/>"));
    xml.setRelogio([] { return QDateTime(QDate(2014, 9, 19), QTime(0, 0)); });
}

} // namespace

TEST(MensagemTribunal, EnvelopeSemAssinaturaByteAByte)
{
    TTJSPXML xml;
    MontarLogon(xml);
    EXPECT_EQ(xml.GerarXML().toLatin1(), Fixture("mensagem_solicita_logon.xml"));
    EXPECT_EQ(xml.LastCode(), QStringLiteral("10000000"));
    EXPECT_TRUE(xml.XMLGerado());
    // Setting the body again, even with the same text, withdraws the generated state: an envelope
    // counts as generated only until the next change of its body.
    xml.setCorpo(QStringLiteral("<MessageBody/>"));
    EXPECT_FALSE(xml.XMLGerado());
}

TEST(MensagemTribunal, ValoresEntramEscapadosECorpoComoEsta)
{
    TTJSPXML xml;
    MontarLogon(xml);
    xml.setDescricaoServico(QStringLiteral("A & B <C> \"d\" 'e'"));
    // Both values look like placeholders of the template on purpose. They would be replaced, or
    // would pull the signature into the wrong place, if the envelope were filled by successive
    // replacements.
    xml.setServico(QStringLiteral("%CORPO%"));
    xml.setCorpo(QStringLiteral("<MessageBody><X>%ASSINATURA%</X></MessageBody>"));
    const QString texto = xml.GerarXML();
    EXPECT_TRUE(texto.contains(QStringLiteral("<MsgDesc>A &amp; B &lt;C&gt; &quot;d&quot; &apos;e&apos;</MsgDesc>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<ServiceId>%CORPO%</ServiceId>")));
    // No placeholder is replaced: the body's text stays, the template comes
    // once, after the body.
    EXPECT_TRUE(texto.contains(QStringLiteral("<X>%ASSINATURA%</X></MessageBody><Signature")));
    // The space after the name keeps longer tag names that begin with Signature out of the count.
    EXPECT_EQ(texto.count(QStringLiteral("<Signature ")), 1);
}

TEST(MensagemTribunal, CodigoDaMensagem)
{
    struct Caso
    {
        QDateTime momento;
        // Needs 64 bits: the code of the last case, 33931278357, is beyond a 32-bit integer.
        qint64 codigo;
    };
    const QDate dia(2014, 9, 19);
    // The code is the time since 18 September 2014 in days, times 10,000,000, with the fraction
    // cut. Noon of the 19th is 1.5 days, so 15000000. The last case is 3393 whole days plus
    // 11045.006 of 86400 seconds, 0.1278357, which gives 33931278357.
    const Caso casos[] = {
        {QDateTime(QDate(2014, 9, 18), QTime(0, 0)), 0},
        {QDateTime(dia, QTime(0, 0)), 10000000},
        {QDateTime(dia, QTime(12, 0)), 15000000},
        // 8.64 ms is one unit: two moments inside one share the code.
        {QDateTime(dia, QTime(0, 0, 0, 8)), 10000000},
        {QDateTime(dia, QTime(0, 0, 0, 9)), 10000001},
        {QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)), 33931278357},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.momento.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(TTJSPXML::CodigoMensagem(caso.momento), caso.codigo);
    }
}

TEST(MensagemTribunal, AssinadaVerificaComOCertificadoDoKeyInfo)
{
    // Not used by name, yet it must be a named local: a temporary would be destroyed at the end of
    // this line, before anything is signed.
    const TAmbienteTribunal ambiente;
    TTJSPWebService cliente{QString()};
    cliente.setCertificadoInstituicao(TAutoridadeTeste::Instituicao());
    TTJSPXML xml;
    MontarLogon(xml);
    xml.setCertificate(cliente.GetCert());
    xml.setDescricaoServico(QStringLiteral("Ação & <Teste> €"));
    // Generation comes after the last setter and before Assinar, which signs the text generated
    // here.
    xml.GerarXML();
    ASSERT_TRUE(xml.Assinar());
    QByteArray certificado;
    EXPECT_TRUE(TTribunalSPTeste::VerificarAssinatura(xml.GetXml(), &certificado)) << xml.GetXml().toStdString();
    EXPECT_FALSE(certificado.isEmpty());
    EXPECT_FALSE(TTJWebService::FindTag(xml.GetXml(), QStringLiteral("DigestValue")).isEmpty());
    // A changed value no longer verifies.
    QString alterada = xml.GetXml();
    // One digit of the message code changes and the signature stays, so verification must fail.
    // The copy still serves for the escaping check below: the euro sign, code point 8364, is
    // written as a numeric reference while the accented letters stay as letters.
    alterada.replace(QStringLiteral("10000000"), QStringLiteral("10000001"));
    EXPECT_FALSE(TTribunalSPTeste::VerificarAssinatura(alterada));
    EXPECT_TRUE(alterada.contains(QStringLiteral("Ação &amp; &lt;Teste&gt; &#8364;")));
}

TEST(MensagemTribunal, TagsDaRespostaPorTextoSimples)
{
    const QString lista = QStringLiteral("<Lista><Intimacao><cdAto>1</cdAto></Intimacao>"
                                         "<Intimacao><cdAto>2</cdAto></Intimacao>"
                                         "<Intimacao><cdAto>3</cdAto></Intimacao></Lista>");
    QString resto = lista;
    QStringList atos;
    // Each turn reads the first record, then DeleteTag drops everything up to the end of its
    // closing tag, text before it included. That is why the opening Lista tag disappears with the
    // first record and the closing one is all that remains.
    for (int i = 0; i < 3; ++i) {
        atos << TTJWebService::FindTag(TTJWebService::FindTag(resto, QStringLiteral("Intimacao")), QStringLiteral("cdAto"));
        resto = TTJWebService::DeleteTag(resto, QStringLiteral("Intimacao"));
    }
    EXPECT_EQ(atos, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(resto, QStringLiteral("</Lista>"));

    struct Caso
    {
        const char *nome;
        QString texto;
        QString achado;
        QString semTag;
    };
    // A tag counts when its bare opening form is in the text; closed in itself or with an
    // attribute, it is treated as absent and the text is kept. Once the opening is found,
    // DeleteTag cuts through the first closing tag wherever it stands, and with no closing tag
    // nothing is left.
    const Caso casos[] = {
        {"ausente", QStringLiteral("<A>1</A>"), QString(), QStringLiteral("<A>1</A>")},
        {"vazia fechada em si", QStringLiteral("<Codigo/>"), QString(), QStringLiteral("<Codigo/>")},
        {"fecha antes de abrir", QStringLiteral("</Codigo>x<Codigo>"), QString(), QStringLiteral("x<Codigo>")},
        {"sem fechamento", QStringLiteral("<Codigo>1"), QString(), QString()},
        {"com atributo", QStringLiteral("<Codigo a=\"1\">2</Codigo>"), QString(), QStringLiteral("<Codigo a=\"1\">2</Codigo>")},
        {"comum", QStringLiteral("a<Codigo> 12 </Codigo>b"), QStringLiteral(" 12 "), QStringLiteral("b")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(TTJWebService::FindTag(caso.texto, QStringLiteral("Codigo")), caso.achado);
        EXPECT_EQ(TTJWebService::DeleteTag(caso.texto, QStringLiteral("Codigo")), caso.semTag);
    }
}

TEST(MensagemTribunal, RetornoSemCodigoNumericoFalha)
{
    struct Caso
    {
        const char *nome;
        QString retorno;
        int codigo;
        QString descricao;
        QString resposta;
    };
    // -1 stands for a reply whose code cannot be read as a number. A negative number from the
    // court, such as -12, passes through unchanged, so a caller must look for 0 and not merely for
    // a code below zero. The response is what remains of the reply once Mensagem is taken out.
    const Caso casos[] = {
        {"sucesso", QStringLiteral("<Resposta><Mensagem><Codigo>0</Codigo><Descricao>ok</Descricao></Mensagem><P>1</P></Resposta>"),
         0, QStringLiteral("ok"), QStringLiteral("<P>1</P>")},
        {"recusa", QStringLiteral("<Resposta><Mensagem><Codigo>-12</Codigo><Descricao>não</Descricao></Mensagem></Resposta>"),
         -12, QStringLiteral("não"), QString()},
        {"sem Mensagem", QStringLiteral("<Resposta><P>1</P></Resposta>"), -1, QString(), QStringLiteral("<P>1</P>")},
        {"Codigo com letras", QStringLiteral("<Resposta><Mensagem><Codigo>A1</Codigo></Mensagem></Resposta>"), -1,
         QString(), QString()},
        {"Codigo vazio", QStringLiteral("<Resposta><Mensagem><Codigo/></Mensagem></Resposta>"), -1, QString(), QString()},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TTJSPWebService cliente{QString()};
        cliente.ProcessarRetorno(caso.retorno);
        EXPECT_EQ(cliente.GetCodigo(), caso.codigo);
        EXPECT_EQ(cliente.GetDescricao(), caso.descricao);
        EXPECT_EQ(cliente.GetResposta(QString()), caso.resposta);
    }
}

TEST(MensagemTribunal, RegistrosDeIntimacao)
{
    TTJSPIntimacoes lista;
    TTJSPIntimacao &vazia = lista.Adicionar();
    // The first reference is still read after this second addition, so the list must keep its
    // records at fixed addresses as it grows.
    TTJSPIntimacao &preenchida = lista.Adicionar();
    // A blank value reads back as "-1", the same as one that was not set, while " 12 " keeps its
    // spaces: the blank test does not trim what is stored.
    preenchida.setcdVara(QStringLiteral("   "));
    preenchida.setcdForo(QStringLiteral(" 12 "));
    EXPECT_EQ(vazia.cdVara(), QStringLiteral("-1"));
    EXPECT_EQ(vazia.cdTipoAto(), QStringLiteral("-1"));
    EXPECT_EQ(vazia.nmVara, QString());
    EXPECT_EQ(vazia.cdAto, 0);
    EXPECT_FALSE(vazia.CienciaPDF);
    EXPECT_FALSE(vazia.DocumentosZIP);
    EXPECT_EQ(preenchida.cdVara(), QStringLiteral("-1"));
    EXPECT_EQ(preenchida.cdForo(), QStringLiteral(" 12 "));
    EXPECT_EQ(&lista.Intimacao(1), &preenchida);
    EXPECT_THROW(lista.Intimacao(2), EErroFaixa);
}

TEST(MensagemTribunal, LogDeMensagensSoDoDono)
{
    const auto pasta = PastaTemporariaTeste(QStringLiteral("petlog"));
    const QString anterior = Info.CaminhoModulo;
    Info.CaminhoModulo = pasta->path() + QStringLiteral("/");
    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7, 9));
    TLogPeticionamento::GravarEm(QStringLiteral("Solicitação do Desafio de Logon - Envio"), QStringLiteral("<a/>"), momento);
    TLogPeticionamento::GravarEm(QStringLiteral("X - Retorno"), QStringLiteral("b"), momento);
    QFile log(TLogPeticionamento::Arquivo());
    // Restored before the first ASSERT, which would leave the function early and keep the global
    // on a temporary folder.
    Info.CaminhoModulo = anterior;
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The file is Latin-1, hence the single bytes e7 and e3 for the accented letters, with CRLF
    // line ends, and the second record is appended to the first.
    EXPECT_EQ(log.readAll(), QByteArray("Solicita\xe7\xe3o do Desafio de Logon - Envio em 05/03/2024 14:07:09\r\n\r\n<a/>\r\n\r\n"
                                        "X - Retorno em 05/03/2024 14:07:09\r\n\r\nb\r\n\r\n"));
    // The mask keeps the group and other bits, and none may be set: the file is open to its owner
    // alone.
    EXPECT_EQ(log.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                   | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST(MensagemTribunal, RetornoCompactadoLidoPelaRespostaXml)
{
    struct Caso
    {
        const char *nome;
        QString entrada;
        int codigo;
        QString descricao;
    };
    // The reply entry is recognised with its name in capitals. Without it the code is -1, as for a
    // reply with no Mensagem, but the archive is still kept and its two entries counted.
    const Caso casos[] = {
        {"com a resposta", QStringLiteral("RESPOSTA.XML"), 0, QStringLiteral("Protocolado")},
        {"sem a resposta", QStringLiteral("Outro.xml"), -1, QString()},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TZipArquivo zip;
        zip.Adicionar(caso.entrada, QByteArray("<Resposta><Mensagem><Codigo>0</Codigo><Descricao>Protocolado</Descricao>"
                                               "</Mensagem><Protocolo>123</Protocolo></Resposta>"));
        zip.Adicionar(QStringLiteral("Doc1.pdf"), QByteArray("%PDF"));
        TTJSPWebService cliente{QString()};
        cliente.ProcessarRetornoZip(ZipToBase64(zip));
        EXPECT_EQ(cliente.GetCodigo(), caso.codigo);
        EXPECT_EQ(cliente.GetDescricao(), caso.descricao);
        EXPECT_EQ(cliente.getLastZip().Count(), 2);
    }
    TTJSPWebService cliente{QString()};
    // Text that is not base64 raises, unlike an archive without the reply, which only sets the
    // code to -1.
    EXPECT_THROW(cliente.ProcessarRetornoZip(QStringLiteral("não é base64")), EKoltErro);
}
