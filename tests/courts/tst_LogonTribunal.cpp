/*
 * Drives the São Paulo client's logon against the court's double and checks both what the double
 * received and what the call log was left with. SetUp prepares the database, the court
 * environment, a current user and the sessions, and TearDown takes them down in reverse. The tests
 * send the logon through the Logon helper, which frames it in a log row, so LinhasSemRetorno can
 * show after success, refusal or exception that no row stayed open. The suite runs once for each
 * server given by ServidoresDeTeste.
 */
#include "AmbienteTribunal.h"
#include "BancoTeste.h"
#include "ConfiguracaoAjuizamento.h"
#include "DialogosTeste.h"
#include "Info.h"
#include "LogPeticionamento.h"
#include "Sessoes.h"
#include "TJSPWebService.h"
#include "TribunalSPTeste.h"

#include <gtest/gtest.h>

#include <QFile>

// The São Paulo client against the court's double over TLS, each call
// framed by a row of the call log, as the senders frame theirs.
class LogonTribunal : public TesteBanco
{
protected:
    // Info is a global, so it is copied before the user code is changed; without the copy TearDown
    // could not undo it and user 5 would leak into the next test. The base SetUp comes first
    // because the insert needs the database.
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, INTRUSO) values (5, 'ANA', 'N')"));
        Info.Codigo_Usuario = 5;
        Sessoes().open();
    }
    void TearDown() override
    {
        Sessoes().close();
        FAmbiente.reset();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // The lambda writes its result into a local, which stays false unless SolicitaLogon returns
    // true. An exception is not caught here: it passes through the log frame and out to the
    // caller, which the transport test relies on.
    bool Logon(TTJSPWebService &cliente)
    {
        bool aceito = false;
        ChamadaRegistrada(0, 0, QStringLiteral("Ajuizamento"),
                          [&] { aceito = cliente.SolicitaLogon(TAutoridadeTeste::Instituicao()); });
        return aceito;
    }
    // Counts over the whole table, so one open row from any call of the test is enough to make the
    // check fail.
    int LinhasSemRetorno()
    {
        return Banco().Valor(QStringLiteral("select count(*) from KOLT_PETICIONAMENTO_LOG where DT_RETORNO is null")).toInt();
    }

private:
    TInfo FInfo;
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
};


TEST_P(LogonTribunal, DesafioAssinadoAceito)
{
    TTribunalSPTeste tribunal;
    TTJSPWebService cliente(tribunal.Url());
    ASSERT_TRUE(Logon(cliente)) << cliente.GetDescricao().toStdString();
    EXPECT_EQ(cliente.GetCodigo(), 0);
    EXPECT_EQ(cliente.GetDescricao(), QStringLiteral("Logon efetuado"));
    EXPECT_TRUE(tribunal.AssinaturaValida);
    EXPECT_TRUE(tribunal.DesafioValido);
    // One accepted logon is two calls in a fixed order: the challenge is requested, then its
    // signature is sent to be confirmed.
    ASSERT_EQ(tribunal.Chamadas.size(), 2);
    EXPECT_EQ(tribunal.Chamadas.at(0).Operacao, QStringLiteral("SolicitaLogon"));
    EXPECT_EQ(tribunal.Chamadas.at(1).Operacao, QStringLiteral("confirmaLogon"));
    EXPECT_EQ(tribunal.Chamadas.at(0).SoapAction, QByteArray("\"\""));
    EXPECT_TRUE(tribunal.Chamadas.at(0).Corpo.contains("<ser:in0>"));
    EXPECT_TRUE(tribunal.Chamadas.at(0).Corpo.contains("xmlns:ser=\"ServicoPJ\""));
    EXPECT_TRUE(TTJWebService::FindTag(tribunal.Chamadas.at(0).Mensagem, QStringLiteral("ServiceId")) == QStringLiteral("SolicitaLogon"));
    EXPECT_EQ(cliente.CertificadoInstituicao(), TAutoridadeTeste::Instituicao());
    EXPECT_TRUE(cliente.GetLastXML().contains(QStringLiteral("<Descricao>Logon efetuado</Descricao>")));
    EXPECT_EQ(LinhasSemRetorno(), 0);
}

TEST_P(LogonTribunal, DesafioDeChaveDe1024BitsTem128Bytes)
{
    // The braces matter: with parentheses around QString() this line would declare a function
    // instead of a client.
    TTJSPWebService cliente{QString()};
    cliente.setCertificadoInstituicao(TAutoridadeTeste::Instituicao());
    // The signature comes as base64 text, so it is decoded before it is measured: a key of 1024
    // bits gives 1024 / 8 = 128 bytes.
    const QByteArray assinatura = QByteArray::fromBase64(cliente.AssinaString(QStringLiteral("desafio")).toLatin1());
    EXPECT_EQ(assinatura.size(), 128);
    EXPECT_EQ(cliente.Certificate()->BitsChave(), 1024);
}

TEST_P(LogonTribunal, RecusaDoTribunalNaoELancada)
{
    TTribunalSPTeste tribunal;
    tribunal.Falhar(TTribunalSPTeste::TFalha::Recusa);
    TTJSPWebService cliente(tribunal.Url());
    EXPECT_FALSE(Logon(cliente));
    EXPECT_EQ(cliente.GetCodigo(), 7);
    EXPECT_EQ(cliente.GetDescricao(), QStringLiteral("Certificado não autorizado"));
    // A refusal of the first call ends the logon, so confirmaLogon is not reached and one call is
    // recorded instead of two.
    EXPECT_EQ(tribunal.Chamadas.size(), 1);

    // A reply without Mensagem is no success.
    tribunal.Falhar(TTribunalSPTeste::TFalha::SemMensagem);
    EXPECT_FALSE(Logon(cliente));
    EXPECT_EQ(cliente.GetCodigo(), -1);
    EXPECT_EQ(LinhasSemRetorno(), 0);
}

TEST_P(LogonTribunal, FalhasDeTransporteSaoLancadasComTextoClaro)
{
    struct Caso
    {
        const char *nome;
        bool confiavel;
        // Without a value the double answers normally, and the failure comes from its untrusted
        // certificate alone.
        std::optional<TTribunalSPTeste::TFalha> falha;
        QString trecho;
    };
    const Caso casos[] = {
        {"HTTP 500", true, TTribunalSPTeste::TFalha::Http500, QStringLiteral("erro HTTP 500")},
        {"falha SOAP", true, TTribunalSPTeste::TFalha::FalhaSoap, QStringLiteral("Erro interno do serviço")},
        {"conexão caída", true, TTribunalSPTeste::TFalha::Queda, QStringLiteral("Não foi possível comunicar com o tribunal")},
        {"tribunal calado", true, TTribunalSPTeste::TFalha::Silencio, QStringLiteral("não respondeu em 1 segundos")},
        {"certificado do servidor não confiável", false, std::nullopt,
         QStringLiteral("A conexão com o tribunal não é segura")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TTribunalSPTeste tribunal(caso.confiavel);
        if (caso.falha)
            tribunal.Falhar(*caso.falha);
        TTJSPWebService cliente(tribunal.Url());
        // One second keeps the silent case short, and the expected text "não respondeu em 1
        // segundos" carries this same number.
        cliente.setPrazoRespostaSegundos(1);
        const auto erro = Lancado<EComunicacaoTribunal>([&] { Logon(cliente); });
        ASSERT_TRUE(erro.has_value());
        EXPECT_TRUE(erro->Mensagem().contains(caso.trecho)) << erro->Mensagem().toStdString();
        // The return is stamped though the call raised.
        EXPECT_EQ(LinhasSemRetorno(), 0);
    }
}

TEST_P(LogonTribunal, LogDeMensagensComASaida)
{
    const auto pasta = PastaTemporariaTeste(QStringLiteral("petlog"));
    Info.CaminhoModulo = pasta->path() + QStringLiteral("/");
    Info.LogPeticionamento = true;
    TTribunalSPTeste tribunal;
    TTJSPWebService cliente(tribunal.Url());
    ASSERT_TRUE(Logon(cliente));
    // The log's path follows Info.CaminhoModulo, set above to a temporary folder; TearDown puts
    // the old path back.
    QFile log(TLogPeticionamento::Arquivo());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(log.readAll());
    // Two of each, one send and one return for each of the two calls of a logon.
    EXPECT_EQ(texto.count(QStringLiteral(" - Envio em ")), 2);
    EXPECT_EQ(texto.count(QStringLiteral(" - Retorno em ")), 2);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Solicitação do Desafio de Logon - Envio em ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Confirmação do Desafio de Login - Retorno em ")));
    EXPECT_TRUE(texto.contains(tribunal.Desafio));
}

INSTANTIATE_TEST_SUITE_P(Servidores, LogonTribunal, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
