/*
 * Runs the client of the notaries' centre against a double that records the calls it receives and
 * answers as it is told. The fixture stores the double's credentials in the configuration and
 * gives the client its address; a test then sets the answer, transmits or downloads, and looks at
 * both sides, the recorded calls and the lot's row. DT_TRANSMISSAO is the state that links the
 * transmissions: an accepted one sets it, and a later one for the same lot asks before sending.
 * The two envelope tests work on texts alone, with no server or database.
 */
#include "CenarioRetornoProtesto.h"
#include "CentralProtestoTeste.h"
#include "ServicoProtesto.h"

#include "AutoridadeTeste.h"
#include "ConfiguracaoLocalTribunal.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"

#include <QDomDocument>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

// The notaries' centre's service against its double over TLS: the
// transmission of an XML lot, the download of its answers, the refusals
// and the faults of the transport.

namespace {

// Gives the message of a communication failure, or an empty text when nothing was thrown. Other
// exceptions pass through and fail the test, so a refusal of another kind cannot be taken for a
// transport fault.
QString servicoprotesto_Falha(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const EComunicacaoProtesto &erro) {
        return erro.Mensagem();
    }
    return QString();
}

} // namespace

class ServicoProtesto : public TesteRetornoProtesto
{
protected:
    // The base comes first, as it prepares what the configuration is saved to. The format is XML
    // because a text lot is refused for transmission, and the credentials are copied from the
    // double as they stand now: a test that changes the double's password later makes the stored
    // one wrong.
    void SetUp() override
    {
        TesteRetornoProtesto::SetUp();
        TConfiguracaoProtesto c = Configuracao(QStringLiteral("XML"));
        c.Usuario = FCentral.Usuario;
        c.Senha = FCentral.Senha;
        SalvarConfiguracaoProtesto(c);
    }

    // The address of a given double, with the test authority's folder as the one to trust. The
    // deadline is a parameter so that the test of a silent centre can shorten it.
    TEnderecoProtesto Endereco(const TCentralProtestoTeste &central, int prazo = 30)
    {
        TEnderecoProtesto e;
        e.Url = central.Base() + QStringLiteral("/crasp/xml/protestos.php");
        e.PrazoRespostaSegundos = prazo;
        e.PastaAutoridades = TAutoridadeTeste::Instancia().PastaAutoridades();
        return e;
    }
    // Null as long as no transmission of the lot was stored.
    QVariant Transmissao(int lote)
    {
        return Banco().Valor(QStringLiteral("select DT_TRANSMISSAO from KOLT_PROTESTO where ID_PROTESTO = %1").arg(lote));
    }

    // Built anew for each test, so the counts of calls start from zero and a changed answer or
    // password does not reach the next test.
    TCentralProtestoTeste FCentral;
};

TEST(ServicoProtestoEnvelope, IsoLatin1EAcaoSoap)
{
    // Holds both kinds of character: "ç" and "ã" exist in ISO-8859-1, the euro sign does not. The
    // quotes, "<" and "&" have to be escaped to travel inside an element.
    const QString dados = QStringLiteral("<a b=\"ção & €\"/>");
    const QByteArray envelope =
        TServicoProtesto::Envelope(QStringLiteral("Remessa"), {{QStringLiteral("userArq"), QStringLiteral("B9992503.241")},
                                                               {QStringLiteral("userDados"), dados}});
    EXPECT_TRUE(envelope.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // One byte for each accented letter, E7 and E3; in UTF-8 each would take two.
    EXPECT_TRUE(envelope.contains("\xE7\xE3o"));
    // The euro sign is U+20AC, 8364 in decimal, and goes as a character reference because the
    // declared encoding has no byte for it.
    EXPECT_TRUE(envelope.contains("&#8364;"));
    QDomDocument documento;
    // The second argument turns on namespace processing, without which localName() and
    // namespaceURI() below would be empty.
    ASSERT_TRUE(documento.setContent(envelope, true));
    const QDomElement operacao = documento.documentElement().firstChildElement(QStringLiteral("Body")).firstChildElement();
    EXPECT_EQ(operacao.localName(), QStringLiteral("Remessa"));
    EXPECT_EQ(operacao.namespaceURI(), TServicoProtesto::EspacoNomes);
    // The full round trip: after parsing, the escaped text is again the one that was given.
    EXPECT_EQ(operacao.firstChildElement(QStringLiteral("userDados")).text(), dados);
}

TEST(ServicoProtestoEnvelope, RespostaDoCentro)
{
    // Envio tells a transmission's answer from a download's, since the same text is judged
    // differently for each. Aviso says whether a notice is expected, not what it says.
    struct Caso
    {
        const char *Nome;
        QString Texto;
        bool Envio;
        bool Sucesso;
        bool Aviso;
    };
    // A line as long as a text file's record, 600 characters and CR LF; two of them are enough to
    // be taken for a file.
    const QString registro = QString(600, u'1') + QStringLiteral("\r\n");
    // A transmission succeeds on code 0000, with the spaces around it dropped, and an answer
    // without a code is a failure. A download succeeds when the answer is a file, XML or text, so
    // an answer with a code is a failure there. In these cases a notice appears where a code and
    // an occurrence come together, whether the result is good or bad.
    for (const Caso &c : {
             Caso{"remessa aceita com aviso",
                  QStringLiteral("<nome_arquivo>B1</nome_arquivo><codigo> 0000 </codigo><ocorrencia>ok</ocorrencia>"), true,
                  true, true},
             Caso{"remessa aceita", QStringLiteral("<codigo>0000</codigo>"), true, true, false},
             Caso{"remessa recusada", QStringLiteral("<codigo>0301</codigo><ocorrencia>x</ocorrencia>"), true, false, true},
             Caso{"remessa sem código", QStringLiteral("<ocorrencia>x</ocorrencia>"), true, false, false},
             Caso{"download com código", QStringLiteral("<codigo>0123</codigo><ocorrencia>x</ocorrencia>"), false, false, true},
             Caso{"download xml", QStringLiteral("<?xml version=\"1.0\"?><confirmacao><tr t11=\"1\"/></confirmacao>"), false,
                  true, false},
             Caso{"download texto", registro + registro, false, true, false},
             Caso{"download sem código nem arquivo", QStringLiteral("<erro>fora do ar</erro>"), false, false, false},
         }) {
        SCOPED_TRACE(c.Nome);
        const TRespostaProtesto r = FormatarRetornoWS(c.Texto, c.Envio);
        EXPECT_EQ(r.Sucesso, c.Sucesso);
        EXPECT_EQ(!r.Aviso.isEmpty(), c.Aviso);
    }
    EXPECT_EQ(FormatarRetornoWS(QStringLiteral("<nome_arquivo>B1</nome_arquivo><codigo>0000</codigo><ocorrencia>ok</ocorrencia>"),
                                true)
                  .Aviso,
              QStringLiteral("Resultado da comunicação com o CRA: \r\nArquivo: B1\r\nCódigo: 0000\r\nMensagem: ok"));
}

// Code "0000" with an occurrence: the notice, and the transmission stored;
// the request carried the lot's name and file, the SOAP action and the
// credentials. Another code: the notice, the lot unchanged.
TEST_P(ServicoProtesto, Transmissao)
{
    const int lote = LoteGerado();
    TServicoProtesto servico(Endereco(FCentral));
    FCentral.OcorrenciaRemessa = QStringLiteral("Arquivo recebido; 1 título com ressalva");
    const TRespostaProtesto r = TransmitirLoteProtesto(lote, servico);
    EXPECT_TRUE(r.Sucesso);
    EXPECT_TRUE(r.Aviso.contains(QStringLiteral("Mensagem: Arquivo recebido; 1 título com ressalva")));
    EXPECT_TRUE(Transmissao(lote).toDateTime().isValid());
    // Ends the test if no call arrived, since the next line takes the first one.
    ASSERT_EQ(FCentral.Chamadas.size(), 1);
    // Refers into the double's list, which the next transmission adds to, so it is used before
    // that and not after.
    const TCentralProtestoTeste::TChamada &chamada = FCentral.Chamadas.first();
    EXPECT_EQ(chamada.Operacao, QStringLiteral("Remessa"));
    // The quotation marks are part of the header's value, as SOAP 1.1 wants them.
    EXPECT_EQ(chamada.SoapAction, QByteArray("\"urn:server.cra#Remessa\""));
    EXPECT_EQ(chamada.Argumentos.value(QStringLiteral("userArq")), QStringLiteral("B9992503.241"));
    EXPECT_EQ(chamada.Argumentos.value(QStringLiteral("userDados")), TLotesProtesto::RetornaArquivo(lote));

    // A second lot is needed because the first is already transmitted, and sending it again would
    // raise a question instead of going straight to the centre.
    const int outro = LoteCom({Divida({QStringLiteral("01.009"), 9, QDate(2024, 1, 1), 1, QStringLiteral("OUTRO"), 2,
                                       QString(), QString(), QStringLiteral("RUA X"), QString(), QString(),
                                       QStringLiteral("B"), QStringLiteral("13100004")})});
    Gerar(outro);
    FCentral.CodigoRemessa = QStringLiteral("0301");
    FCentral.OcorrenciaRemessa = QStringLiteral("Apresentante não homologado");
    const TRespostaProtesto recusada = TransmitirLoteProtesto(outro, servico);
    EXPECT_FALSE(recusada.Sucesso);
    EXPECT_TRUE(recusada.Aviso.contains(QStringLiteral("Código: 0301")));
    EXPECT_TRUE(Transmissao(outro).isNull());

    // A text lot is not transmitted.
    Banco().Executar(QStringLiteral("update KOLT_PROTESTO set FORMATO = 'TXT' where ID_PROTESTO = %1").arg(outro));
    // Refused before anything is sent: the count below stays at the two calls made by the lots in
    // XML.
    EXPECT_FALSE(Recusa([&] { TransmitirLoteProtesto(outro, servico); }).isEmpty());
    EXPECT_EQ(FCentral.Chamadas.size(), 2);
}

// Two stations transmitting one lot: while the first sends it, the lot is
// held (the second station's change of it waits); the second, once the
// first stored its transmission, is asked before sending again: "Não"
// sends nothing, "Sim" sends it again on purpose.
TEST_P(ServicoProtesto, UmLoteTransmitidoUmaVez)
{
    const int lote = LoteGerado();
    TServicoProtesto servico(Endereco(FCentral));
    // Copied before the thread starts, because a Qt database connection may be used only by the
    // thread that opened it; the other station opens its own from these parameters.
    const TParametrosConexao parametros = Banco().Parametros();
    // Atomic because the other station's thread writes it while the hook reads it.
    std::atomic<bool> terminou{false};
    bool esperou = false;
    bool primeira = true;
    std::thread outra;
    // Runs when the centre receives the lot, that is, in the middle of the first transmission, the
    // moment at which the lot has to be held.
    FCentral.AoReceberRemessa = [&] {
        // Starts the thread for the first transmission alone. The last step sends the lot again,
        // and assigning to a thread that was still joinable would end the program.
        if (!std::exchange(primeira, false))
            return;
        outra = std::thread([&] {
            const QString nome = QStringLiteral("kolt_teste_outra_estacao");
            {
                // The block destroys the query and the connection object before removeDatabase,
                // which must not be called while either is still in use.
                QSqlDatabase db = AbrirConexao(nome, parametros);
                db.transaction();
                QSqlQuery query(db);
                // Writes the same value back, so it changes nothing, but it cannot pass while
                // another transaction holds the row.
                query.exec(QStringLiteral("update KOLT_PROTESTO set CONTA = CONTA where ID_PROTESTO = %1").arg(lote));
                query.finish();
                db.rollback();
                db.close();
            }
            QSqlDatabase::removeDatabase(nome);
            terminou = true;
        });
        // Time enough for the update to finish if nothing held it. If terminou is still false
        // after the wait, the other station was blocked.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        esperou = !terminou;
    };
    TDialogosTeste dialogos;
    EXPECT_TRUE(TransmitirLoteProtesto(lote, servico).Sucesso);
    ASSERT_TRUE(outra.joinable());
    // Joined once the transmission has ended and released the lot; the thread uses variables of
    // this test, so it must be over before they go.
    outra.join();
    EXPECT_TRUE(esperou);
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    const QDateTime transmitido = Transmissao(lote).toDateTime();
    ASSERT_TRUE(transmitido.isValid());

    // Answers are queued before the question is asked: false stands for "Não" and true for "Sim".
    dialogos.respostas.enqueue(false);
    // Declining is an abort and not an error result, and the count of calls below shows that the
    // centre was not reached.
    EXPECT_THROW(TransmitirLoteProtesto(lote, servico), EAbortado);
    ASSERT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_EQ(dialogos.perguntas[0], QStringLiteral("Lote já transmitido em %1. Transmitir novamente?")
                                         .arg(transmitido.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    EXPECT_EQ(FCentral.Chamadas.size(), 1);
    dialogos.respostas.enqueue(true);
    EXPECT_TRUE(TransmitirLoteProtesto(lote, servico).Sucesso);
    EXPECT_EQ(FCentral.Chamadas.size(), 2);
}

// The transport's faults: a centre whose certificate is not of a trusted
// authority (nothing sent), a silent centre (ended after the deadline),
// credentials refused; the lot unchanged each time.
TEST_P(ServicoProtesto, FalhasDoTransporte)
{
    const int lote = LoteGerado();
    // With false the double shows a certificate outside the trusted authority. It gets the right
    // credentials, so the certificate is the one thing that can be refused.
    TCentralProtestoTeste estranho(false);
    estranho.Usuario = FCentral.Usuario;
    estranho.Senha = FCentral.Senha;
    TServicoProtesto naoConfiavel(Endereco(estranho));
    EXPECT_TRUE(servicoprotesto_Falha([&] { TransmitirLoteProtesto(lote, naoConfiavel); })
                    .startsWith(QStringLiteral("A conexão com o CRA não é segura")));
    EXPECT_TRUE(estranho.Chamadas.isEmpty());

    // The double takes the request and never answers; a deadline of 1 second keeps the wait short
    // and shows up in the message.
    FCentral.Silencio = true;
    TServicoProtesto lento(Endereco(FCentral, 1));
    EXPECT_EQ(servicoprotesto_Falha([&] { TransmitirLoteProtesto(lote, lento); }),
              QStringLiteral("O CRA não respondeu em 1 segundos. Tente novamente mais tarde."));
    FCentral.Silencio = false;

    // Changes what the double expects, while the configuration keeps the password saved in SetUp.
    FCentral.Senha = QStringLiteral("outra");
    TServicoProtesto servico(Endereco(FCentral));
    EXPECT_TRUE(servicoprotesto_Falha([&] { TransmitirLoteProtesto(lote, servico); })
                    .startsWith(QStringLiteral("O CRA recusou o usuário ou a senha")));
    // One check covers the three failures, since a transmission stored by any of them would still
    // be there.
    EXPECT_TRUE(Transmissao(lote).isNull());
    for (const TCentralProtestoTeste::TChamada &c : std::as_const(FCentral.Chamadas))
        EXPECT_TRUE(c.Autorizacao.startsWith("Basic "));
}

// The download asks for the lot's name with "C" (or "R"), reads the file
// the centre answers and applies it; an answer with a code is no file.
TEST_P(ServicoProtesto, DownloadDeConfirmacaoERetorno)
{
    const int lote = LoteGerado();
    TServicoProtesto servico(Endereco(FCentral));
    // The double has no file yet. The centre answers with a code, which comes back as a notice
    // with Arquivo false and is not thrown.
    const TDownloadProtesto falta = BaixarArquivoProtesto(TTipoRetornoProtesto::Confirmacao, TLotesProtesto::Ler(lote), servico);
    EXPECT_FALSE(falta.Arquivo);
    EXPECT_TRUE(falta.Resposta.Aviso.contains(QStringLiteral("Código: 0123")));
    EXPECT_EQ(FCentral.Chamadas.last().Argumentos.value(QStringLiteral("userArq")), QStringLiteral("C9992503.241"));
    EXPECT_EQ(FCentral.Chamadas.last().Operacao, QStringLiteral("Confirmacao"));

    // The confirmation is XML and the return is text: the format of each answer is found from its
    // own content, not from the lot.
    FCentral.Arquivos.insert(QStringLiteral("C9992503.241"), Fixture("confirmacao_tres.xml"));
    FCentral.Arquivos.insert(QStringLiteral("R9992503.241"), Fixture("retorno_um.txt"));
    const TDownloadProtesto confirmacao =
        BaixarArquivoProtesto(TTipoRetornoProtesto::Confirmacao, TLotesProtesto::Ler(lote), servico);
    ASSERT_TRUE(confirmacao.Arquivo);
    EXPECT_EQ(confirmacao.NomeArquivo, QStringLiteral("C9992503.241"));
    // The downloaded name goes along with the text because the reading checks it against the lot,
    // as it does for a file picked by hand.
    const TLeituraRetornoProtesto lida = LerRetornoProtesto(TTipoRetornoProtesto::Confirmacao, confirmacao.Texto,
                                                            confirmacao.NomeArquivo, TLotesProtesto::Ler(lote), nullptr);
    ASSERT_EQ(lida.Linhas.size(), 3);
    Aplicar(TTipoRetornoProtesto::Confirmacao, lote, lida);
    EXPECT_TRUE(ColunaDaDivida("DT_CONFIRMACAO", 1).toDateTime().isValid());

    // The lot is read again here, as applying the confirmation changed its state.
    const TDownloadProtesto retorno = BaixarArquivoProtesto(TTipoRetornoProtesto::Retorno, TLotesProtesto::Ler(lote), servico);
    ASSERT_TRUE(retorno.Arquivo);
    EXPECT_EQ(retorno.NomeArquivo, QStringLiteral("R9992503.241"));
    EXPECT_EQ(FCentral.Chamadas.last().Operacao, QStringLiteral("Retorno"));
    Aplicar(TTipoRetornoProtesto::Retorno, lote,
            LerRetornoProtesto(TTipoRetornoProtesto::Retorno, retorno.Texto, retorno.NomeArquivo,
                               TLotesProtesto::Ler(lote), nullptr));
    EXPECT_TRUE(ColunaDaDivida("DT_RETORNO", 1).toDateTime().isValid());
    EXPECT_EQ(SituacaoDoLote(lote), loteProtestoProtestado);
}

// The endpoint of the client's state from the local settings: production
// over HTTPS only, whatever the database's alias; the workstation's own
// homologation setting takes the homologation address, which may be plain
// HTTP.
TEST_P(ServicoProtesto, EnderecoDasConfiguracoes)
{
    // Must come before the first configurar, so that the settings file is written to and read from
    // the test's own folder.
    Info.Caminho = FPasta.path();
    // Opening with WriteOnly empties the file, so each call leaves one complete set of settings
    // and no Homologacao line from the call before.
    const auto configurar = [](const QByteArray &homologacao) {
        QFile arquivo(TConfiguracaoLocalTribunal::Arquivo());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("[Protesto]\r\nEndereco.SP=http://cra.exemplo/\r\nEnderecoHomologacao.SP=http://127.0.0.1:1\r\n"
                      "AliasesHomologacao=TESTE; BASE2\r\nPrazoResposta=7\r\n" + homologacao);
    };
    configurar(QByteArray());
    const QString alias = BancoSQL.Alias;
    // An alias listed in AliasesHomologacao, to show that the list does not switch the address.
    // BancoSQL is shared with the rest of the program, so the alias is put back right after the
    // reading.
    BancoSQL.Alias = QStringLiteral("BASE2");
    const TEnderecoProtesto producao = TEnderecoProtesto::Ler(QStringLiteral("SP"));
    BancoSQL.Alias = alias;
    // The setting ends in "/" and the path begins with one, yet the result has a single slash; the
    // homologation address below has none at its end and gives the same form.
    EXPECT_EQ(producao.Url, QStringLiteral("http://cra.exemplo/crasp/xml/protestos.php"));
    EXPECT_FALSE(producao.Homologacao);
    EXPECT_EQ(producao.PrazoRespostaSegundos, 7);
    TServicoProtesto servico(producao);
    // Reading an HTTP address for production is accepted; it is the attempt to use it that fails.
    EXPECT_EQ(servicoprotesto_Falha([&] { servico.Confirmacao(QStringLiteral("C1")); }),
              QStringLiteral("O endereço do webservice do protesto deve usar HTTPS."));
    // A state without an entry gives an empty address, not an error.
    EXPECT_TRUE(TEnderecoProtesto::Ler(QStringLiteral("RJ")).Url.isEmpty());

    struct Caso
    {
        const char *Valor;
        bool Homologacao;
    };
    // "S" and "Sim" turn homologation on; "N" and an empty value leave it off, as a missing line
    // does.
    for (const Caso &c : {Caso{"Homologacao=S\r\n", true}, Caso{"Homologacao=Sim\r\n", true},
                          Caso{"Homologacao=N\r\n", false}, Caso{"Homologacao=\r\n", false}}) {
        SCOPED_TRACE(c.Valor);
        configurar(QByteArray(c.Valor));
        // In lower case on purpose: it has to find the same entries as "SP".
        const TEnderecoProtesto endereco = TEnderecoProtesto::Ler(QStringLiteral("sp"));
        EXPECT_EQ(endereco.Homologacao, c.Homologacao);
        EXPECT_EQ(endereco.Url, c.Homologacao ? QStringLiteral("http://127.0.0.1:1/crasp/xml/protestos.php")
                                              : QStringLiteral("http://cra.exemplo/crasp/xml/protestos.php"));
    }
}

// Repeats the TEST_P cases on each configured server; the ServicoProtestoEnvelope tests run once.
INSTANTIATE_TEST_SUITE_P(Servidores, ServicoProtesto, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
