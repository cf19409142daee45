/*
 * Exercises the postal-code lookup against its three sources: a public HTTP service, the post
 * office's SOAP service and a local Firebird database. SetUp points both web addresses at a test
 * HTTP server, Fonte picks the source through the CONSUCEP parameter, and Consultar runs one
 * lookup and keeps its message. Results are then read from the lookup object, and the requests
 * from the test server. That object is shared by the whole process, so a test that changes the
 * source, the addresses or the proxy after using it calls Liberar before asking for it again.
 */
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "ServidorHttpTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Configuracao.h"
#include "Criptografia.h"
#include "DM_Geral.h"
#include "Info.h"
#include "Parametros.h"
#include "WebServiceCEP.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTimer>

#include <memory>

namespace {

// The test server's standard answer. Street type and street name come in separate elements here,
// so nothing has to be split, unlike in the post office's answer.
const QByteArray cepRespostaPublica = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><webservicecep><resultado>1</resultado>"
    "<resultado_txt>sucesso - cep completo</resultado_txt><uf>SP</uf><cidade>São Paulo</cidade>"
    "<bairro>Sé</bairro><tipo_logradouro>Praça</tipo_logradouro><logradouro>da Sé</logradouro></webservicecep>");

// Builds a post-office answer around the given code and street. Both go in as raw UTF-8 bytes
// without XML escaping, so they must not contain "&" or "<".
QByteArray cepRespostaCorreios(const QByteArray &cep, const QByteArray &rua)
{
    // END holds type and name of the street in one text. The nested endereco carries a second
    // cidade, "OUTRA": a reader that took cidade at any depth could report it instead of São
    // Paulo.
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<ns2:consultaCEPResponse xmlns:ns2=\"http://cliente.teste/\"><return>"
           "<bairro>Sé</bairro><cep>" + cep + "</cep><cidade>São Paulo</cidade><complemento2>lado ímpar</complemento2>"
           "<END>" + rua + "</END><uf>SP</uf>"
           "<unidadesPostagem><endereco><cidade>OUTRA</cidade></endereco></unidadesPostagem>"
           "</return></ns2:consultaCEPResponse></soap:Body></soap:Envelope>";
}

} // namespace

// Gives each test its own folder, configuration file and test service. Members are destroyed in
// reverse order, so FChave, which names a path inside the folder, goes before FPasta.
class TesteCEP : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failure in the base SetUp
        // has to be checked here before going on.
        if (HasFatalFailure())
            return;
        // The object may survive from an earlier test, with that test's source and result.
        TWebServiceCEP::Liberar();
        FPasta = PastaTemporariaTeste(QStringLiteral("cep"));
        // Held as a member so that the variable lasts for the whole test and not just for SetUp.
        FChave = std::make_unique<TVariavelAmbiente>("KOLT_CHAVE_SEGREDOS", FPasta->filePath(QStringLiteral("chave")));
        FCaminhoAnterior = Info.Caminho;
        // Info is global, hence the saved value. QDir-style paths come without a final separator,
        // so it is added here; Configurar reads this folder and must run after this line.
        Info.Caminho = FPasta->path() + QLatin1Char('/');
        Configurar(FServico.Url(), FServico.Url());
    }
    void TearDown() override
    {
        // The deadline is static and would otherwise carry over from the slow-service test into
        // the next ones.
        TWebServiceCEP::setPrazo(0);
        TWebServiceCEP::Liberar();
        FDm.reset();
        Info.Caminho = FCaminhoAnterior;
        TesteBanco::TearDown();
    }

    // The services' addresses in the configuration file.
    void Configurar(const QString &correios, const QString &publico)
    {
        // WriteOnly truncates the file, so a second call in the same test replaces both addresses
        // instead of adding to them.
        QFile arquivo(QDir(Info.Caminho).filePath(QLatin1String(NomeArquivoConfiguracao)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        // Both addresses go into one arg call, so a percent sequence inside the first is not taken
        // for a placeholder. The namespace must stay equal to the one in the SOAP answers and in
        // the expected envelope.
        arquivo.write(QStringLiteral("[Servicos]\r\nCEPCorreios=%1\r\nCEPCorreiosNamespace=http://cliente.teste/\r\n"
                                     "CEPPublico=%2\r\n")
                          .arg(correios, publico)
                          .toUtf8());
    }
    // Adds the CONSUCEP parameter: "0" asks for the post office, "1" for the public service, "2"
    // for the local database. It adds a row and does not change one, so a test that already has
    // the parameter updates it by SQL or deletes it first.
    void Fonte(const QString &valor)
    {
        ASSERT_TRUE(NovoParametro(QStringLiteral("UVEZ"), QStringLiteral("CONSUCEP"), QStringLiteral("Consulta CEP"),
                                  QStringLiteral("N"), 1, 0, valor, QStringLiteral("S"), QString(), QString(), QString(),
                                  QString()));
    }
    // Fetched on each use and not stored in the fixture, because tests call Liberar between
    // lookups.
    TWebServiceCEP &Cep() { return TWebServiceCEP::Instancia(); }
    // A lookup; its failure's message is kept for Mensagens, as the window
    // would show it. The service itself shows nothing.
    void Consultar(TWebServiceCEP &cep, const QString &codigo)
    {
        // The lookup runs inside this call and is over when it returns. If it throws, the lines
        // below are skipped and FAvisos stays as it was, which the tests of failing services count
        // on.
        cep.setCEP(codigo);
        if (!cep.Aviso().isEmpty())
            FAvisos << cep.Aviso();
        // Checks that the lookup opened no message box of its own.
        EXPECT_TRUE(FDialogos.mensagens.isEmpty());
    }
    QStringList Mensagens() const { return FAvisos; }

    // Grows over the whole test; loops that compare the full list clear it at the start of each
    // case.
    QStringList FAvisos;

    TDialogosTeste FDialogos;
    TServidorHttpTeste FServico{200, cepRespostaPublica};
    std::unique_ptr<QTemporaryDir> FPasta;
    std::unique_ptr<TVariavelAmbiente> FChave;
    // Filled only by the tests that choose a source without CONSUCEP or use the local database;
    // empty in the others.
    std::unique_ptr<TDM_Geral> FDm;
    QString FCaminhoAnterior;
};

// The public service: one code whatever its mask; a wrong number of
// digits never leaves the program; "not found" is said.
TEST_P(TesteCEP, ServicoPublicoFormasDoCepENaoEncontrado)
{
    Fonte(QStringLiteral("1"));
    TWebServiceCEP &cep = Cep();
    EXPECT_EQ(cep.FonteConsulta(), TWebServiceCEP::fcHTTP);
    // Three spellings of one code must all be reduced to the same eight digits.
    for (const QString &forma : {QStringLiteral("01001-000"), QStringLiteral("01.001-000"), QStringLiteral("01001000")}) {
        SCOPED_TRACE(forma.toStdString());
        Consultar(cep, forma);
        EXPECT_TRUE(cep.Status());
        EXPECT_EQ(cep.CEP(), QStringLiteral("01001000"));
        EXPECT_EQ(cep.Municipio(), QStringLiteral("São Paulo"));
        EXPECT_EQ(cep.UF(), QStringLiteral("SP"));
        EXPECT_EQ(cep.Bairro(), QStringLiteral("Sé"));
        EXPECT_EQ(cep.TipoLogradouro(), QStringLiteral("Praça"));
        EXPECT_EQ(cep.Logradouro(), QStringLiteral("da Sé"));
    }
    // Repeating a code sends a new request each time: three lookups of 01001000, three requests.
    ASSERT_EQ(FServico.Pedidos.size(), 3);
    EXPECT_EQ(FServico.Pedidos[0], QStringLiteral("GET /web_cep.php?cep=01001000&formato=xml HTTP/1.1"));
    EXPECT_TRUE(Mensagens().isEmpty());

    // Seven digits, nine digits and an empty text. The lookup before them succeeded, so an empty
    // Municipio also shows that a refused code clears the earlier result.
    for (const QString &errado : {QStringLiteral("0100100"), QStringLiteral("010010000"), QString()}) {
        Consultar(cep, errado);
        EXPECT_FALSE(cep.Status());
        EXPECT_TRUE(cep.Municipio().isEmpty());
    }
    EXPECT_EQ(Mensagens(), QStringList(3, QStringLiteral("CEP informado esta vazio ou inválido.")));
    // Still the three requests from above, so none of the refused codes reached the service.
    EXPECT_EQ(FServico.Pedidos.size(), 3);

    FServico.Responder({200, "<webservicecep><resultado>2</resultado></webservicecep>", {}});
    Consultar(cep, QStringLiteral("99999-999"));
    EXPECT_FALSE(cep.Status());
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Endereço não encontrado para o CEP informado."));


    // Not XML at all: a failure of the connection, with its reason.
    FServico.Responder({200, "<html>fora do ar", {}});
    // The html element is never closed, so the XML reader fails on it.
    Consultar(cep, QStringLiteral("01001000"));
    EXPECT_FALSE(cep.Status());
    EXPECT_TRUE(Mensagens().last().startsWith(QStringLiteral("Falha com a Conexão/Internet: "))) << Mensagens().last().toStdString();

    // An answer far larger than an address is refused, not kept.
    FServico.Responder({200, QByteArray(300 * 1024, 'x'), {}});
    // 300 * 1024 is 307,200 bytes. The test fixes the refusal and its message, not the exact
    // limit.
    Consultar(cep, QStringLiteral("01001000"));
    EXPECT_FALSE(cep.Status());
    EXPECT_EQ(Mensagens().last(),
              QStringLiteral("Falha com a Conexão/Internet: A resposta do serviço de CEP excede o tamanho permitido."));

    // One object for every caller: what one looked up, the other reads.
    EXPECT_EQ(&TWebServiceCEP::Instancia(), &cep);
}

// A service that keeps sending a byte now and then never finishes the
// answer: the lookup gives up at its deadline, whatever arrives, and says
// so. Asked again meanwhile (the windows answer while it waits), it starts
// no second lookup.
TEST_P(TesteCEP, ServicoQueGotejaDesisteNoPrazo)
{
    Fonte(QStringLiteral("1"));
    TServidorGotejanteTeste servico(200);
    Configurar(servico.Url(), servico.Url());
    // In milliseconds. The message speaks of 2 seconds for 1500 and also for the 1200 used below,
    // so the deadline is rounded up: rounding to the nearest would give 1 for 1200.
    TWebServiceCEP::setPrazo(1500);
    // Watchdog: a lookup without end is cut off by dropping the service.
    bool vigiaFechou = false;
    QTimer vigia;
    vigia.setSingleShot(true);
    // Dropping the service ends the wait, so a broken deadline shows up as a failed test and not
    // as a hung run. The timer can fire only because the waiting lookup keeps the event loop
    // running.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        vigiaFechou = true;
        servico.Fechar();
    });
    vigia.start(60000);

    TWebServiceCEP &cep = Cep();
    // Fires 300 ms into the lookup started on the next line, well before its deadline, and so
    // re-enters setCEP on the same object.
    QTimer::singleShot(300, [this, &cep] { Consultar(cep, QStringLiteral("02002000")); });
    Consultar(cep, QStringLiteral("01001000"));
    vigia.stop();

    EXPECT_FALSE(vigiaFechou) << "a consulta só terminou quando o vigia derrubou o serviço";
    EXPECT_FALSE(cep.Status());
    // The code of the first lookup must survive the nested call, which asked for 02002000.
    EXPECT_EQ(cep.CEP(), QStringLiteral("01001000"));
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Falha com a Conexão/Internet: O serviço de CEP não respondeu "
                                                      "em 2 segundos.")});
    // A single connection, like the single message above, shows that the nested call neither went
    // out nor reported anything.
    EXPECT_EQ(servico.Conexoes, 1);

    // The post office's service likewise, as the program's error.
    Banco().Executar(QStringLiteral("update UVE_PARAMETROS set VALOR = '0' where MODULO = 'UVEZ' and PARAMETRO = 'CONSUCEP'"));
    // Needed for the changed parameter to take effect; the object has to be fetched again with
    // Cep() afterwards, not through the earlier reference.
    TWebServiceCEP::Liberar();
    TWebServiceCEP::setPrazo(1200);
    vigia.start(60000);
    try {
        Consultar(Cep(), QStringLiteral("01001000"));
        // Reached only if nothing was thrown. With this source the deadline comes as an exception,
        // while the public one leaves it in Aviso.
        ADD_FAILURE() << "a consulta terminou sem erro";
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("O serviço de CEP não respondeu em 2 segundos."));
    }
    vigia.stop();
    EXPECT_FALSE(vigiaFechou);
}

// Checks which source is in force for each setting. FonteConsulta gives the source really used,
// not the parameter: "2" with a database that cannot be opened reads back as fcHTTP.
TEST_P(TesteCEP, EscolhaDaFonte)
{
    // No parameter and no postal-code database: the public service.
    FDm = std::make_unique<TDM_Geral>();
    EXPECT_EQ(Cep().FonteConsulta(), TWebServiceCEP::fcHTTP);
    TWebServiceCEP::Liberar();
    // The database asked for but unreachable: likewise.
    Fonte(QStringLiteral("2"));
    ASSERT_TRUE(NovoParametro(QStringLiteral("UVEZ"), QStringLiteral("CAMINCEP"), QStringLiteral("CEP"),
                              QStringLiteral("C"), 200, 0, FPasta->filePath(QStringLiteral("nao-existe.fdb")),
                              QStringLiteral("S"), QString(), QString(), QString(), QString()));
    EXPECT_EQ(Cep().FonteConsulta(), TWebServiceCEP::fcHTTP);
    TWebServiceCEP::Liberar();
    // An unknown source finds nothing and says nothing.
    Banco().Executar(QStringLiteral("update UVE_PARAMETROS set VALOR = '3' where MODULO = 'UVEZ' and PARAMETRO = 'CONSUCEP'"));
    TWebServiceCEP &cep = Cep();
    // Unlike the unreachable database, an unknown number is kept as it is and does not fall back
    // to the public service.
    EXPECT_EQ(cep.FonteConsulta(), 3);
    Consultar(cep, QStringLiteral("01001000"));
    EXPECT_FALSE(cep.Status());
    EXPECT_TRUE(Mensagens().isEmpty());
    // Covers the whole test: choosing a source sends no request by itself.
    EXPECT_TRUE(FServico.Pedidos.isEmpty());
}

TEST_P(TesteCEP, CorreiosEnvelopeERespostaDoServico)
{
    Fonte(QStringLiteral("0"));
    // The macro is a string literal joined to the file name when compiling. The envelope is
    // compared byte for byte, so even a changed line ending in the fixture breaks the test.
    QFile fixture(QStringLiteral(KOLT_DADOS_TESTE_PESSOAS "/consultaCEP.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray envelope = fixture.readAll();
    EXPECT_EQ(TWebServiceCEP::EnvelopeConsultaCEP(QStringLiteral("01001000"), QStringLiteral("http://cliente.teste/")),
              envelope);

    FServico.Responder({200, cepRespostaCorreios("01001000", "Praça da Sé"), {}});
    TWebServiceCEP &cep = Cep();
    Consultar(cep, QStringLiteral("01001-000"));
    ASSERT_EQ(FServico.Requisicoes.size(), 1);
    // The configured address is the same one the public service gets, so this path is added by the
    // lookup itself.
    EXPECT_EQ(FServico.Requisicoes[0].Linha,
              QStringLiteral("POST /SigepMasterJPA/AtendeClienteService/AtendeCliente HTTP/1.1"));
    // The bytes sent must equal the fixture, which also shows that the namespace was read from the
    // configuration file.
    EXPECT_EQ(FServico.Requisicoes[0].Corpo, envelope);
    EXPECT_TRUE(cep.Status());
    // "Praça da Sé" is cut at its first space: "Praça" is the type and "da Sé" the name.
    EXPECT_EQ(cep.TipoLogradouro(), QStringLiteral("Praça"));
    EXPECT_EQ(cep.Logradouro(), QStringLiteral("da Sé"));
    EXPECT_EQ(cep.Municipio(), QStringLiteral("São Paulo"));
    EXPECT_EQ(cep.Bairro(), QStringLiteral("Sé"));

    // Three words: the first is the type. Another code in the answer:
    // filled, but not found.
    FServico.Responder({200, cepRespostaCorreios("01001999", "Rua Sete Setembro"), {}});
    // Asked for 01001000, answered with 01001999. The fields are filled although Status is false,
    // so a caller must test Status and not whether there is a street.
    Consultar(cep, QStringLiteral("01001000"));
    EXPECT_FALSE(cep.Status());
    EXPECT_EQ(cep.TipoLogradouro(), QStringLiteral("Rua"));
    EXPECT_EQ(cep.Logradouro(), QStringLiteral("Sete Setembro"));

    // The service's own fault: silent, not found.
    FServico.Responder({500,
                        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                        "<faultcode>soap:Server</faultcode><faultstring>CEP NAO ENCONTRADO</faultstring><detail>"
                        "<ns2:SigepClienteException xmlns:ns2=\"http://cliente.teste/\">CEP NAO ENCONTRADO"
                        "</ns2:SigepClienteException></detail></soap:Fault></soap:Body></soap:Envelope>",
                        {}});
    // SOAP over HTTP sends its faults with status 500, so this status alone must not be reported
    // as a connection failure.
    Consultar(cep, QStringLiteral("01001000"));
    EXPECT_FALSE(cep.Status());
    EXPECT_TRUE(Mensagens().isEmpty());
}

// Out of reach (nothing listens on the port) either source says one
// thing, in Portuguese, and throws nothing; an answer that is not the
// service's is told in Portuguese too, without the XML reader's words.
TEST_P(TesteCEP, ServicoForaDoArUmaMensagem)
{
    // Listening lets the system pick a free port; closing it again leaves an address where
    // connections are refused.
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    const QString fechado = QStringLiteral("http://127.0.0.1:%1/cep").arg(livre.serverPort());
    livre.close();

    // One failing lookup: the source, whether its address is dead, and the text expected either in
    // Aviso or in the exception. An empty text means that none is expected there.
    struct TCaso {
        const char *nome;
        const char *fonte;
        bool foraDoAr;
        const char *mensagem;   // the one Aviso; empty: the lookup throws this text instead
        const char *erro;
    };
    // An unreachable service gives the same Aviso for both sources. A garbled answer does not: the
    // public service reports it in Aviso, the post office throws it.
    const TCaso casos[] = {
        {"publico fora do ar", "1", true, "Não há conexão com a internet.", ""},
        {"correios fora do ar", "0", true, "Não há conexão com a internet.", ""},
        {"publico responde lixo", "1", false,
         "Falha com a Conexão/Internet: Resposta inválida do serviço de CEP.", ""},
        {"correios responde lixo", "0", false, "", "Resposta inválida do serviço de CEP."},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        Configurar(c.foraDoAr ? fechado : FServico.Url(), c.foraDoAr ? fechado : FServico.Url());
        // Fonte only inserts, so the row of the previous case has to go first.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'UVEZ' and PARAMETRO = 'CONSUCEP'"));
        Fonte(QString::fromLatin1(c.fonte));
        // Comes after the new addresses and parameter and before Cep(), so that the lookup starts
        // with both.
        TWebServiceCEP::Liberar();
        if (!c.foraDoAr)
            FServico.Responder({200, "<html>fora do ar", {}});
        FAvisos.clear();
        QString erro;
        try {
            Consultar(Cep(), QStringLiteral("01001000"));
        } catch (const EKoltErro &e) {
            erro = e.Mensagem();
        }
        // Also holds after an exception: the object stays usable and reports no success.
        EXPECT_FALSE(Cep().Status());
        EXPECT_EQ(erro, QString::fromUtf8(c.erro));
        // Tests the first character, so an empty text stands for an empty list and not for a list
        // with one empty message.
        EXPECT_EQ(Mensagens(), *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
    }
}

// Through the suite's proxy: the clear password reaches it, from the
// present form and from the older scrambled one; a password that does not
// open goes nowhere.
TEST_P(TesteCEP, ProxyRecebeASenhaEmClaro)
{
    Fonte(QStringLiteral("1"));
    // Neither host is served by the test itself, so a successful lookup must have gone through the
    // proxy.
    Configurar(QStringLiteral("http://correios.invalido"), QStringLiteral("http://cep.invalido"));
    struct Caso {
        const char *nome;
        QString senhaGuardada;
        QByteArray credenciais;   // empty: none sent
    };
    // The second row is the older form: "d", "e", "f" stand three letters after "a", "b", "c", and
    // the last character has code 3. The third has the look of an encrypted password but cannot be
    // opened, so no credentials may be sent.
    const Caso casos[] = {
        {"cifrada", CriptografarSenha(QStringLiteral("s3nh@ forte")), "Basic " + QByteArray("proxyuser:s3nh@ forte").toBase64()},
        {"embaralhada antiga", QStringLiteral("def") + QChar(3), "Basic " + QByteArray("proxyuser:abc").toBase64()},
        {"nao abre", QStringLiteral("aesgcm1:AAAAsegredo"), QByteArray()},
    };
    int id = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TWebServiceCEP::Liberar();
        TServidorHttpTeste proxy(200, cepRespostaPublica);
        // The 407 asks the client for credentials and is used for one request only; the repeated
        // request gets the standard answer. Without expected credentials there is no challenge,
        // and the first request succeeds at once.
        if (!caso.credenciais.isEmpty())
            proxy.Responder({407, "", {{"Proxy-Authenticate", "Basic realm=\"proxy\""}}});
        TConsulta linha(AliasPadrao);
        linha.Preparar(QStringLiteral("insert into ROJ_SERVIDOR_EMAIL (ID_SERVIDOR, END_SMTP, PORTA, LOGIN, SENHA, ATIVO,"
                                      " TIPO_SERVIDOR) values (:ID, '127.0.0.1', :PORTA, 'proxyuser', :SENHA, 1, 2)"));
        // Rows of earlier cases stay in the table while their proxies are gone, so from the second
        // case on the newest row must be the one used.
        linha.Vincular(QStringLiteral("ID"), ++id);
        linha.Vincular(QStringLiteral("PORTA"), proxy.Porta());
        // Bound and not written into the SQL, so that the control character and symbols in the
        // passwords arrive unchanged.
        linha.Vincular(QStringLiteral("SENHA"), caso.senhaGuardada);
        linha.Executar();

        TWebServiceCEP &cep = Cep();
        Consultar(cep, QStringLiteral("01001000"));
        EXPECT_TRUE(cep.Status());
        // Stops here on an empty list, on which last() below must not be called.
        ASSERT_FALSE(proxy.Requisicoes.isEmpty());
        // A proxy receives the full address in the request line, not just the path.
        EXPECT_EQ(proxy.Requisicoes.last().Linha,
                  QStringLiteral("GET http://cep.invalido/web_cep.php?cep=01001000&formato=xml HTTP/1.1"));
        // A header that was not sent reads as an empty value, which matches the empty credentials
        // of the third case.
        EXPECT_EQ(proxy.Requisicoes.last().Cabecalhos.value("proxy-authorization"), caso.credenciais);
        for (const QString &texto : Mensagens())
            EXPECT_FALSE(texto.contains(QStringLiteral("segredo")));
    }
    // The word is part of the password that does not open; the audit table must not hold it
    // either.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%segredo%'")).toInt(), 0);
}

// The local postal-code database: a Firebird file the test makes, named
// by CAMINCEP.
TEST_P(TesteCEP, BancoLocalDeCep)
{
    const QString arquivo = FPasta->filePath(QStringLiteral("cep.fdb"));
    // SYSDBA is Firebird's standard administrator, used when the test connection names no user.
    const QString usuario = BancoSQL.Usuario.isEmpty() ? QStringLiteral("SYSDBA") : BancoSQL.Usuario;
    CriarBancoFirebird(arquivo, usuario, BancoSQL.Senha);
    {
        // The block ends the lives of the connection object and the query before removeDatabase
        // below, since Qt requires that nothing still uses a connection being removed.
        TParametrosConexao parametros;
        parametros.Banco = arquivo;
        parametros.Usuario = usuario;
        parametros.Senha = BancoSQL.Senha;
        QSqlDatabase cepBanco = AbrirConexao(QStringLiteral("teste_cep"), parametros);
        TConsulta ddl(cepBanco);
        // Addresses are kept in one table per state. TO is a reserved word in SQL, so that state's
        // table is TOC while the uf table still says TO.
        for (const char *sql : {
                 "create table cep_unico (cep varchar(9), cidade varchar(60), uf varchar(2))",
                 "create table uf (uf varchar(2), cepinicial varchar(5), cepfinal varchar(5))",
                 "create table SP (cep varchar(9), cidade varchar(60), logradouro varchar(100), bairro varchar(60),"
                 " tp_logradouro varchar(20))",
                 "create table TOC (cep varchar(9), cidade varchar(60), logradouro varchar(100), bairro varchar(60),"
                 " tp_logradouro varchar(20))",
             })
            ddl.ExecutarDireto(QString::fromUtf8(sql));
        // The uf ranges hold the first five digits: 77001-002 gives 77001, which lies between
        // 77000 and 77999, so the state is TO and the search goes on in TOC. "X;" is a state code
        // that cannot serve as a table name.
        for (const char *sql : {
                 "insert into cep_unico values ('78990-000', 'VILA ÚNICA', 'MT')",
                 "insert into uf values ('SP', '01000', '19999')",
                 "insert into uf values ('TO', '77000', '77999')",
                 "insert into uf values ('X;', '90000', '90999')",
                 "insert into SP values ('01001-000', 'SÃO PAULO', 'DA SÉ', 'SÉ', 'PRAÇA')",
                 "insert into TOC values ('77001-002', 'PALMAS', 'JK', 'CENTRO', 'AVENIDA')",
             })
            ddl.ExecutarDireto(QString::fromUtf8(sql));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("teste_cep"));
    // The path is stored before the data module and the lookup object are created, so both start
    // with it in place.
    ASSERT_TRUE(NovoParametro(QStringLiteral("UVEZ"), QStringLiteral("CAMINCEP"), QStringLiteral("CEP"),
                              QStringLiteral("C"), 200, 0, arquivo, QStringLiteral("S"), QString(), QString(), QString(),
                              QString()));
    FDm = std::make_unique<TDM_Geral>();
    TWebServiceCEP &cep = Cep();
    // CONSUCEP is not set here: a postal-code database that opens is enough to be chosen. Fatal,
    // because the cases below make sense only with this source.
    ASSERT_EQ(cep.FonteConsulta(), TWebServiceCEP::fcBanco);

    struct Caso {
        const char *cep;
        bool achou;
        QString municipio, uf, logradouro;
    };
    // 78990-123 finds the row 78990-000, so towns with a single code match on five digits and have
    // no street. 01001999 falls in the range of SP but has no row there: the state stays filled
    // and the lookup fails. 50000000 is in no range, so even the state is empty.
    const Caso casos[] = {
        {"78990-123", true, QStringLiteral("VILA ÚNICA"), QStringLiteral("MT"), QString()},
        {"01001000", true, QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), QStringLiteral("DA SÉ")},
        {"77.001-002", true, QStringLiteral("PALMAS"), QStringLiteral("TO"), QStringLiteral("JK")},
        {"01001999", false, QString(), QStringLiteral("SP"), QString()},
        {"90000000", false, QString(), QStringLiteral("X;"), QString()},
        {"50000000", false, QString(), QString(), QString()},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.cep);
        FAvisos.clear();
        Consultar(cep, QString::fromUtf8(caso.cep));
        EXPECT_EQ(cep.Status(), caso.achou);
        EXPECT_EQ(cep.Municipio(), caso.municipio);
        EXPECT_EQ(cep.UF(), caso.uf);
        EXPECT_EQ(cep.Logradouro(), caso.logradouro);
        EXPECT_EQ(Mensagens(), caso.achou ? QStringList()
                                          : QStringList{QStringLiteral("Endereço não encontrado para o CEP informado.")});
    }
    // A code missing from the local database is not looked up on the web instead.
    EXPECT_TRUE(FServico.Pedidos.isEmpty());
}

// Runs each TEST_P above once for every server in the list, with the server's name in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Servidores, TesteCEP, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
