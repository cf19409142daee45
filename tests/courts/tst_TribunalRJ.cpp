/*
 * Checks what the Rio de Janeiro client sends and how it reads the answer, with doubles that
 * record each call. A filing is loaded from a body and a zip archive, Ajuizamento signs its
 * petition and wraps the body in a SOAP envelope, and the tests compare the recorded request, the
 * changed filing and the client's code, description, values and last archive. Failures follow two
 * paths: an answer from the court makes Ajuizamento return false, while transport and address
 * problems throw EComunicacaoTribunal. The last test also drives the São Paulo client through the
 * same address and depth checks.
 */
#include "AmbienteTribunal.h"
#include "DialogosTeste.h"
#include "FuncoesArquivos.h"
#include "ServidorHttpTeste.h"
#include "TJRJWebService.h"
#include "TJSPWebService.h"
#include "TJSPProcesso.h"
#include "TribunalRJTeste.h"
#include "TribunalSPTeste.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

// The Rio de Janeiro client against the court's MNI double over TLS.

namespace {

// Five lines separated by CRLF, with none after the last; the line count in the first test depends
// on it. PDF-ANTERIOR is old content that the signed petition must replace.
const QByteArray tribunalRJ_Corpo = QByteArrayLiteral(
    "<dados:dadosBasicos classeProcessual=\"1116\"/>\r\n<dados:documento descricao=\"Petição.pdf\">\r\n"
    "<conteudo>PDF-ANTERIOR</conteudo>\r\n</dados:documento>\r\n"
    "<dados:parametros nome=\"MOTIVO_GRERJ_AUSENTE\" valor=\"9\"/>");

// A filing whose archive holds entrada first.
void tribunalRJ_Processo(TTJSPProcesso &processo, const QByteArray &corpo, const QString &nome, const QByteArray &entrada)
{
    // Load takes the raw archive, so the Base64 text made by the helper is decoded first. The
    // second entry, CDA1.pdf, makes sure the client picks the petition by its place and not
    // because it is alone.
    processo.Load(corpo, DecodeBase64(TTribunalSPTeste::ZipBase64({{nome, entrada},
                                                                   {QStringLiteral("CDA1.pdf"), QByteArray("%PDF-cda")}})
                                          .toLatin1()));
}

std::unique_ptr<TTJRJWebService> tribunalRJ_Cliente(const TTribunalRJTeste &tribunal, const QString &url)
{
    // Criar returns the base class pointer. The cast relies on it having made a TTJRJWebService,
    // and release() passes the ownership on so that the object is deleted once.
    std::unique_ptr<TTJWebService> cliente = TTJRJWebService::Criar(url, tribunal.Usuario, tribunal.Senha);
    // The silent court case expects "1 segundos" in its message, so this limit and that text go
    // together.
    cliente->setPrazoRespostaSegundos(1);
    return std::unique_ptr<TTJRJWebService>(static_cast<TTJRJWebService *>(cliente.release()));
}

} // namespace

// The request line by line with the credentials escaped, the petition
// signed by the attorney inside conteudo, and the reply's values.
TEST(TribunalRJ, AjuizamentoComPeticaoAssinada)
{
    // Declared before the double and the client, so it is destroyed after both.
    const TAmbienteTribunal ambiente;
    TTribunalRJTeste tribunal;
    const auto cliente = tribunalRJ_Cliente(tribunal, tribunal.Url());
    EXPECT_TRUE(cliente->SolicitaLogon(QString()));
    TTJSPProcesso processo;
    tribunalRJ_Processo(processo, tribunalRJ_Corpo, QStringLiteral("Petição.pdf"), PdfUmaPagina(QStringLiteral("Inicial")));

    // Called as the senders call it, through the base client.
    TTJWebService &comoBase = *cliente;
    ASSERT_TRUE(comoBase.Ajuizamento(processo, true, TAutoridadeTeste::Procurador())) << cliente->GetDescricao().toStdString();
    EXPECT_EQ(cliente->GetCodigo(), 0);
    EXPECT_EQ(cliente->GetDescricao(), QStringLiteral("Manifestação processual recebida com sucesso"));
    ASSERT_EQ(tribunal.Chamadas.size(), 1);
    const TTribunalRJTeste::TChamada &chamada = tribunal.Chamadas.first();
    EXPECT_EQ(chamada.idManifestante, tribunal.Usuario);
    EXPECT_EQ(chamada.senhaManifestante, tribunal.Senha);
    EXPECT_EQ(chamada.Assinante, TAutoridadeTeste::Procurador());
    // Ajuizamento also changes the filing: afterwards ArquivoPDF holds the signed document, byte
    // for byte the one the court received.
    EXPECT_EQ(chamada.Conteudo, processo.ArquivoPDF);
    EXPECT_EQ(chamada.SoapAction,
              QByteArray("\"http://www.cnj.jus.br/servico-intercomunicacao-2.2.2/entregarManifestacaoProcessual\""));

    const QList<QByteArray> linhas = chamada.Corpo.split('\n');
    ASSERT_EQ(linhas.size(), 18);   // the body's own five lines, the moment of sending and the empty end
    // The three pieces after the XML declaration have no comma between them and form one entry.
    // That keeps each entry's index equal to its line's index; the xmlns line that follows is a
    // line of its own. The double's password has the five characters that XML escapes, and each
    // must arrive as its entity.
    const QList<QByteArray> esperadas{
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" )"
        R"(xmlns:mni="http://www.cnj.jus.br/servico-intercomunicacao-2.2.2/" )"
        R"(xmlns:dados="http://www.cnj.jus.br/tipos-servico-intercomunicacao-2.2.2" )",
        R"(xmlns="http://www.cnj.jus.br/intercomunicacao-2.2.2">)",
        "<soap:Header/>",
        "\t<soap:Body>",
        "\t\t<mni:entregarManifestacaoProcessual>",
        "<dados:idManifestante>12345678000199</dados:idManifestante>",
        "<dados:senhaManifestante>s3nh&amp;&lt;&apos;&quot;&gt;</dados:senhaManifestante>",
    };
    // Splitting at the line feed leaves the carriage return at the end of each line, hence the
    // "\r" added here. The message shows the line counted from 1.
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(linhas.at(i), esperadas.at(i) + "\r") << i + 1;
    // The moment of sending goes between the document and the parameters.
    const qsizetype parametros = processo.XML().indexOf("<dados:parametros");
    // indexOf gives -1 when the element is missing, and the two cuts made at this offset would
    // then be meaningless, so the test stops here.
    ASSERT_GT(parametros, 0);
    EXPECT_TRUE(chamada.Corpo.contains("\r\n" + processo.XML().left(parametros) + "<dados:dataEnvio>"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<dados:dataEnvio>20\\d{12}</dados:dataEnvio>\r$"))
                    .match(QString::fromLatin1(linhas.at(12)))
                    .hasMatch())
        << linhas.at(12).toStdString();
    // The rest of the body follows the moment of sending unchanged, and the closing tags end with
    // a CRLF, which gives the empty eighteenth line.
    EXPECT_TRUE(chamada.Corpo.endsWith("\r\n" + processo.XML().mid(parametros)
                                       + "\r\n</mni:entregarManifestacaoProcessual>\r\n"
                                         "</soap:Body>\r\n</soap:Envelope>\r\n"));
    // The Base64 text has no line breaks, so conteudo stays on one line whatever the size of the
    // PDF.
    EXPECT_TRUE(processo.XML().contains("<conteudo>" + processo.ArquivoPDF.toBase64() + "</conteudo>"));

    // Values are looked up by exact name. The destination answers in both capitals and small
    // letters, but "protocolo" finds nothing where "Protocolo" does, and an unknown or empty name
    // gives an empty string, not an error.
    EXPECT_EQ(cliente->GetResposta(QStringLiteral("DataHora")), QStringLiteral("2024-03-25 14:30"));
    EXPECT_EQ(cliente->GetResposta(QStringLiteral("Protocolo")), tribunal.NumeroProcesso);
    EXPECT_EQ(cliente->GetResposta(QStringLiteral("ORGAO_DESTINO")), tribunal.OrgaoDestino);
    EXPECT_EQ(cliente->GetResposta(QStringLiteral("orgao_destino")), tribunal.OrgaoDestino);
    EXPECT_EQ(cliente->GetResposta(QStringLiteral("protocolo")), QString());
    EXPECT_EQ(cliente->GetResposta(QString()), QString());

    // The archive of the answer is built by the client: the reply's XML, the petition as sent
    // under its original name, and the court's receipt. CDA1.pdf is not copied into it.
    TZipArquivo &resposta = cliente->getLastZip();
    ASSERT_EQ(resposta.Count(), 3);
    EXPECT_EQ(resposta.Nome(0), QStringLiteral("Resposta.xml"));
    EXPECT_EQ(QString::fromUtf8(resposta.Conteudo(0)), cliente->GetLastXML());
    EXPECT_EQ(resposta.Nome(1), QStringLiteral("Petição.pdf"));
    EXPECT_EQ(resposta.Conteudo(1), chamada.Conteudo);
    EXPECT_EQ(resposta.Nome(2), QStringLiteral("recibo.pdf"));
    EXPECT_EQ(resposta.Conteudo(2), tribunal.Recibo);
}

// A first entry that is no PDF is not signed and what the filing held goes
// into conteudo; a body without conteudo goes as it is and the reply's
// archive keeps an empty document.
TEST(TribunalRJ, PeticaoQueNaoEPdfOuCorpoSemConteudo)
{
    const TAmbienteTribunal ambiente;
    TTribunalRJTeste tribunal;
    const auto cliente = tribunalRJ_Cliente(tribunal, tribunal.Url());

    TTJSPProcesso texto;
    tribunalRJ_Processo(texto, tribunalRJ_Corpo, QStringLiteral("nota.txt"), QByteArray("não é PDF"));
    // Set after Load, so this is what the filing holds when Ajuizamento runs. It must come out
    // unchanged and reach the court as it is, although the certificate was passed.
    texto.ArquivoPDF = QByteArrayLiteral("%PDF-1.4 petição gerada");
    ASSERT_TRUE(cliente->Ajuizamento(texto, false, TAutoridadeTeste::Procurador()));
    EXPECT_EQ(tribunal.Chamadas.last().Conteudo, QByteArray("%PDF-1.4 petição gerada"));
    EXPECT_EQ(texto.ArquivoPDF, QByteArray("%PDF-1.4 petição gerada"));
    EXPECT_TRUE(tribunal.Chamadas.last().Assinante.isEmpty());

    // A court that does not look for the document takes a body without it.
    tribunal.ExigirPdf = false;
    const QByteArray semConteudo = QByteArrayLiteral("<dados:dadosBasicos classeProcessual=\"1116\"/>");
    TTJSPProcesso processo;
    tribunalRJ_Processo(processo, semConteudo, QStringLiteral("Petição.pdf"), PdfUmaPagina(QStringLiteral("Inicial")));
    ASSERT_TRUE(cliente->Ajuizamento(processo, false, TAutoridadeTeste::Procurador()));
    // With no parameters element to go before, the moment of sending is placed after the whole
    // body.
    EXPECT_TRUE(tribunal.Chamadas.last().Corpo.contains("\r\n" + semConteudo + "\r\n<dados:dataEnvio>"));
    // The moment of sending belongs to the request alone; the filing's own XML does not gain it.
    EXPECT_EQ(processo.XML(), semConteudo);
    ASSERT_EQ(cliente->getLastZip().Count(), 3);
    // The entry keeps the name from the filing's archive even though its content is empty, so the
    // receipt stays at position 2.
    EXPECT_EQ(cliente->getLastZip().Nome(1), QStringLiteral("Petição.pdf"));
    EXPECT_TRUE(cliente->getLastZip().Conteudo(1).isEmpty());
    EXPECT_EQ(cliente->getLastZip().Conteudo(2), tribunal.Recibo);
}

// An endpoint that is not the court's (the name in capitals) goes to the
// homologation endpoint of the local settings; with none set the filing
// fails before anything is sent.
TEST(TribunalRJ, EnderecoDeHomologacao)
{
    const TAmbienteTribunal ambiente;
    TTribunalRJTeste tribunal;
    // The search for "tjrj" in the address is case sensitive, so the capitals alone are enough for
    // the client to treat the address as not being the court's.
    const QString outro = tribunal.Url().replace(QStringLiteral("tjrj"), QStringLiteral("TJRJ"));
    TTJSPProcesso processo;
    tribunalRJ_Processo(processo, tribunalRJ_Corpo, QStringLiteral("Petição.pdf"), PdfUmaPagina(QStringLiteral("Inicial")));

    const auto semHomologacao = tribunalRJ_Cliente(tribunal, outro);
    // The message names the missing setting, which tells the user what to fill in.
    const auto erro = Lancado<EComunicacaoTribunal>(
        [&] { semHomologacao->Ajuizamento(processo, false, TAutoridadeTeste::Procurador()); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->Mensagem().contains(QStringLiteral("EnderecoHomologacaoMNI")));
    EXPECT_TRUE(tribunal.Chamadas.isEmpty());

    // Written before the second client is created. URL() then gives the configured address even
    // before anything is filed, and the address passed to Criar is no longer used.
    ambiente.Gravar(QStringLiteral("EnderecoHomologacaoMNI"), tribunal.Url());
    const auto cliente = tribunalRJ_Cliente(tribunal, outro);
    EXPECT_EQ(cliente->URL(), tribunal.Url());
    EXPECT_TRUE(cliente->Ajuizamento(processo, false, TAutoridadeTeste::Procurador()));
    EXPECT_EQ(tribunal.Chamadas.size(), 1);
}

// The court's refusal answers code 1 with its message and no archive; a
// SOAP fault code 2 with its text; a dropped connection, an HTTP error and a
// silent court throw with a clear text that never holds the password.
TEST(TribunalRJ, RecusaFalhaETransporte)
{
    const TAmbienteTribunal ambiente;
    using TFalha = TTribunalRJTeste::TFalha;
    // An empty erro means that the court answered and Ajuizamento returns false; only then are
    // codigo and descricao compared. In the other rows the call throws, and their 0 and empty
    // description are not looked at.
    struct Caso
    {
        const char *nome;
        TFalha falha;
        int codigo;
        QString descricao;
        QString erro;
    };
    const Caso casos[] = {
        {"recusa", TFalha::Recusa, 1, QStringLiteral("Código de endereço postal (CEP) "), QString()},
        {"falha SOAP", TFalha::FalhaSoap, 2, QStringLiteral("Erro ao processar a manifestação"), QString()},
        {"HTTP 500", TFalha::Http500, 0, QString(), QStringLiteral("erro HTTP 500")},
        {"conexão caída", TFalha::Queda, 0, QString(), QStringLiteral("Não foi possível comunicar com o tribunal")},
        {"tribunal calado", TFalha::Silencio, 0, QString(), QStringLiteral("não respondeu em 1 segundos")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new double and a new client for each row, so that neither the failure set nor an
        // earlier answer reaches the next one.
        TTribunalRJTeste tribunal;
        const auto cliente = tribunalRJ_Cliente(tribunal, tribunal.Url());
        TTJSPProcesso processo;
        tribunalRJ_Processo(processo, tribunalRJ_Corpo, QStringLiteral("Petição.pdf"),
                            PdfUmaPagina(QStringLiteral("Inicial")));
        // Set after the filing is loaded and before the call, which is the one that meets the
        // failure.
        tribunal.Falhar(caso.falha);
        if (caso.erro.isEmpty()) {
            EXPECT_FALSE(cliente->Ajuizamento(processo, false, TAutoridadeTeste::Procurador()));
            EXPECT_EQ(cliente->GetCodigo(), caso.codigo);
            // Only the beginning is compared, so the row for the refusal may hold just the first
            // part of the court's message.
            EXPECT_TRUE(cliente->GetDescricao().startsWith(caso.descricao)) << cliente->GetDescricao().toStdString();
            EXPECT_EQ(cliente->getLastZip().Count(), 0);
            // After a refusal or a fault no value may be read from the answer, just as no archive
            // is left.
            EXPECT_EQ(cliente->GetResposta(QStringLiteral("DataHora")), QString());
            continue;
        }
        const auto erro =
            Lancado<EComunicacaoTribunal>([&] { cliente->Ajuizamento(processo, false, TAutoridadeTeste::Procurador()); });
        ASSERT_TRUE(erro.has_value());
        EXPECT_TRUE(erro->Mensagem().contains(caso.erro)) << erro->Mensagem().toStdString();
        // Only the start of the password is searched for, the part that XML escaping leaves as it
        // is, so both the raw and the escaped form would be found.
        EXPECT_FALSE(erro->Mensagem().contains(QStringLiteral("s3nh")));
        EXPECT_EQ(cliente->getLastZip().Count(), 0);
    }
}

// Both court clients: an address in clear to another machine is refused
// before anything is sent; a double on this machine may speak http. An
// answer nested deeper than any court's is refused with a message (no
// recursion per level), and the text of a message with elements inside
// is read whole.
TEST(TribunalRJ, EnderecoEmClaroERespostasProfundas)
{
    const TAmbienteTribunal ambiente;
    // 60000 nested elements, about 420 KB, far over the 256 levels named in the error. A reader
    // that called itself once per level could exhaust the stack here.
    const QByteArray fundo = QByteArray("<a>").repeated(60000) + QByteArray("</a>").repeated(60000);
    const QByteArray envelope = QByteArrayLiteral("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                                  "<soap:Body>%1</soap:Body></soap:Envelope>");
    // Works on a copy because replace() changes the array in place, and the same envelope serves
    // several rows.
    const auto resposta = [&](const QByteArray &corpo) { return QByteArray(envelope).replace("%1", corpo); };
    struct Caso
    {
        const char *nome;
        bool rio;
        bool local;             // the double on 127.0.0.1 answers
        QByteArray corpo;
        QString erro;           // empty: no error, descricao expected
        QString descricao;
    };
    const Caso casos[] = {
        {"São Paulo em claro", false, false, {}, QStringLiteral("deve usar HTTPS"), {}},
        {"Rio em claro", true, false, {}, QStringLiteral("deve usar HTTPS"), {}},
        {"São Paulo, resposta funda", false, true, resposta("<getForosEVarasResponse><out>" + fundo + "</out>"
                                                             "</getForosEVarasResponse>"),
         QStringLiteral("mais de 256 níveis"), {}},
        {"Rio, resposta funda", true, true, resposta(fundo), QStringLiteral("mais de 256 níveis"), {}},
        {"Rio, mensagem com elementos", true, true,
         resposta("<r><sucesso>false</sucesso><mensagem>Falta o <b>CEP</b> da parte</mensagem></r>"), {},
         QStringLiteral("Falta o CEP da parte")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TServidorHttpTeste dubla(200, caso.corpo);
        // Both addresses contain "tjrj" in small letters, so the Rio client takes them as the
        // court's and does not ask for the homologation setting. What differs is the machine: this
        // one, or another one reached without TLS.
        const QString url = caso.local ? dubla.Url() + QStringLiteral("tjrj") : QStringLiteral("http://tjrj.exemplo/ws");
        std::unique_ptr<TTJWebService> cliente;
        if (caso.rio)
            cliente = TTJRJWebService::Criar(url, QStringLiteral("usuario"), QStringLiteral("s3nha"));
        else
            cliente = std::make_unique<TTJSPWebService>(url);
        cliente->setPrazoRespostaSegundos(5);
        // One call for both clients, so that the same lambda can be run directly or inside
        // Lancado. In the rows that expect an error the exception leaves before EXPECT_FALSE is
        // evaluated.
        const auto chamar = [&] {
            if (caso.rio) {
                TTJSPProcesso processo;
                tribunalRJ_Processo(processo, tribunalRJ_Corpo, QStringLiteral("Petição.pdf"),
                                    PdfUmaPagina(QStringLiteral("Inicial")));
                EXPECT_FALSE(cliente->Ajuizamento(processo, false, TAutoridadeTeste::Procurador()));
            } else {
                // The cast is valid because this branch runs only when caso.rio is false, when the
                // client was made as a TTJSPWebService.
                static_cast<TTJSPWebService &>(*cliente).getForoseVaras();
            }
        };
        if (caso.erro.isEmpty()) {
            chamar();
            // The text inside the b element is joined to the text around it, giving "Falta o CEP
            // da parte" and not just the piece before the first tag.
            EXPECT_EQ(cliente->GetDescricao(), caso.descricao);
            continue;
        }
        const auto erro = Lancado<EComunicacaoTribunal>(chamar);
        ASSERT_TRUE(erro.has_value());
        EXPECT_TRUE(erro->Mensagem().contains(caso.erro)) << erro->Mensagem().toStdString();
        EXPECT_FALSE(erro->Mensagem().contains(QStringLiteral("s3nha")));
        // A deep answer is refused after it was fetched, hence one request and no second attempt;
        // the address in clear leaves the count at 0.
        EXPECT_EQ(dubla.Requisicoes.size(), caso.local ? 1 : 0);
    }
}
