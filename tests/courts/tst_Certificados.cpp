/*
 * Checks how a court client picks its certificate from the folder of the test authority, from the
 * subject set on it to the certificate or refusal it returns. A refusal comes as ERecusa, and
 * RecusaCertificado turns it into text that the tests compare. Two memories matter throughout: a
 * client keeps the certificate it has selected, and typed passwords outlive the client. For that
 * reason the tests use a new client wherever an earlier choice would change the answer. Each test
 * builds a TAmbienteTribunal before its first client.
 */
#include "AmbienteTribunal.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "TJSPWebService.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// The message of the certificate refusal the action throws, with its title.
QString RecusaCertificado(const std::function<void()> &acao)
{
    // Only ERecusa is caught. Another exception, such as the one of a cancelled password, goes on
    // to the test and fails it there.
    try {
        acao();
    } catch (const ERecusa &erro) {
        EXPECT_EQ(erro.Titulo(), QStringLiteral("Erro ao selecionar certificado"));
        return erro.Mensagem();
    }
    // Reached when nothing was thrown. The empty text then differs from the message expected, so a
    // certificate wrongly accepted fails the comparison.
    return QString();
}

} // namespace

TEST(Certificados, CadaFalhaDaSelecaoTemSuaMensagem)
{
    const TAmbienteTribunal ambiente;
    struct Caso
    {
        const char *nome;
        QString assunto;
        QString mensagem;
    };
    // The two sentences of each message are divided by CR and LF, not by a single line feed.
    const QString crlf = QStringLiteral("\r\n");
    const Caso casos[] = {
        {"expirado", TAutoridadeTeste::Expirado(),
         QStringLiteral("Certificado \"Expirado Teste\" expirado!") + crlf
             + QStringLiteral("Verifique a data de validade do certificado instalado e tente novamente!")},
        {"de autoridade não confiável", TAutoridadeTeste::NaoConfiavel(),
         QStringLiteral("Certificado \"Nao Confiavel Teste\" inválido!") + crlf
             + QStringLiteral("Verifique a instalação da cadeia hierárquica do certificado instalado e tente novamente!")},
        {"sem chave", TAutoridadeTeste::SemChave(),
         QStringLiteral("Certificado \"Sem Chave Teste\" sem chave privada detectada!") + crlf
             + QStringLiteral("Verifique se o mesmo se encontra conectado e tente novamente!")},
        {"inexistente", QStringLiteral("Ninguém"),
         QStringLiteral("Certificado \"Ninguém\" não encontrado!") + crlf
             + QStringLiteral("Verifique se o mesmo se encontra instalado e conectado e tente novamente!")},
        // Case and blanks count; the blanks are trimmed only in the message.
        {"outra caixa", QStringLiteral("instituicao teste"),
         QStringLiteral("Certificado \"instituicao teste\" não encontrado!") + crlf
             + QStringLiteral("Verifique se o mesmo se encontra instalado e conectado e tente novamente!")},
        {"com brancos", QStringLiteral(" Instituicao Teste "),
         QStringLiteral("Certificado \"Instituicao Teste\" não encontrado!") + crlf
             + QStringLiteral("Verifique se o mesmo se encontra instalado e conectado e tente novamente!")},
        // The first of two with the same name is taken, though expired.
        {"primeiro de dois iguais", TAutoridadeTeste::Duplicado(),
         QStringLiteral("Certificado \"Duplicado Teste\" expirado!") + crlf
             + QStringLiteral("Verifique a data de validade do certificado instalado e tente novamente!")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new client for each case, because a client keeps a certificate it has refused for lack
        // of a key and the next case would find it.
        TTJSPWebService cliente{QString()};
        cliente.setCertificadoInstituicao(caso.assunto);
        EXPECT_EQ(RecusaCertificado([&] { cliente.GetCert(); }), caso.mensagem);
        // Only the keyless certificate stays on the client after its refusal; every other case
        // must leave it without one.
        EXPECT_EQ(cliente.Certificate() != nullptr, caso.assunto == TAutoridadeTeste::SemChave());
    }
}

TEST(Certificados, ValidoESelecionadoUmaVezPorCliente)
{
    const TAmbienteTribunal ambiente;
    TTJSPWebService cliente{QString()};
    cliente.setCertificadoProcurador(TAutoridadeTeste::Procurador());
    const TCertificadoPtr certificado = cliente.GetSignatureCert();
    ASSERT_TRUE(certificado);
    EXPECT_EQ(certificado->Assunto(), TAutoridadeTeste::Procurador());
    EXPECT_TRUE(certificado->TemChave());
    // The choice is already made, so a new subject changes nothing. The comparison below is of
    // pointers: it must be the same object, not an equal one read again.
    cliente.setCertificadoProcurador(QStringLiteral("Outro"));
    EXPECT_EQ(cliente.GetSignatureCert(), certificado);
}

TEST(Certificados, SemChaveFicaNoClienteAposARecusa)
{
    const TAmbienteTribunal ambiente;
    TTJSPWebService cliente{QString()};
    cliente.setCertificadoResponsavelDA(TAutoridadeTeste::SemChave());
    // The first call refuses and still keeps the certificate, so the second one returns it without
    // throwing. A caller that tries again must therefore look at TemChave itself.
    EXPECT_THROW(cliente.GetSignatureCDACert(), ERecusa);
    const TCertificadoPtr guardado = cliente.GetSignatureCDACert();
    ASSERT_TRUE(guardado);
    EXPECT_FALSE(guardado->TemChave());
    // No subject is given, so the answer comes from what the client itself has for this type.
    EXPECT_EQ(cliente.IsValidCert(QString(), TTipoCertificado::tcResponsavelDA).Status,
              TValidateCertificate::vcNoPrivateKey);
}

TEST(Certificados, ConferenciaSemMostrarNemGuardar)
{
    const TAmbienteTribunal ambiente;
    TDialogosTeste dialogos;
    dialogos.Estrito = true;
    struct Caso
    {
        QString assunto;
        TValidateCertificate status;
        QString texto;
    };
    const Caso casos[] = {
        {TAutoridadeTeste::Instituicao(), TValidateCertificate::vcOK, QStringLiteral("Certificado OK")},
        {TAutoridadeTeste::Expirado(), TValidateCertificate::vcExpired, QStringLiteral("Certificado expirado")},
        {TAutoridadeTeste::NaoConfiavel(), TValidateCertificate::vcInvalid, QStringLiteral("Certificado inválido")},
        {TAutoridadeTeste::SemChave(), TValidateCertificate::vcNoPrivateKey,
         QStringLiteral("Certificado sem chave privada")},
        {QStringLiteral("Ninguém"), TValidateCertificate::vcNotFound, QStringLiteral("Certificado não encontrado")},
    };
    // One client serves all the cases. That works only because IsValidCert keeps nothing, which
    // the last check of the loop confirms after each case, the valid certificate included.
    TTJSPWebService cliente{QString()};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.assunto.toStdString());
        const TCertValidation validacao = cliente.IsValidCert(caso.assunto, TTipoCertificado::tcInstituicao);
        EXPECT_EQ(validacao.Status, caso.status);
        EXPECT_EQ(validacao.Message, caso.texto);
        EXPECT_FALSE(cliente.Certificate());
    }
}

TEST(Certificados, SenhaPerguntadaUmaVezPorExecucaoEArquivo)
{
    // With false the environment does not supply the password, so the first reading of the file
    // has to ask for it.
    const TAmbienteTribunal ambiente(false);
    TDialogosTeste dialogos;
    // A single answer is queued for two clients, so the second one must manage without asking.
    dialogos.entradas.enqueue(TAutoridadeTeste::Senha());
    {
        TTJSPWebService cliente{QString()};
        cliente.setCertificadoInstituicao(TAutoridadeTeste::Instituicao());
        EXPECT_TRUE(cliente.GetCert());
    }
    // The first client is already destroyed here, so the password it was given must have been kept
    // outside of it.
    TTJSPWebService outro{QString()};
    outro.setCertificadoInstituicao(TAutoridadeTeste::Instituicao());
    EXPECT_TRUE(outro.GetCert());
    // One question for both clients, and it names the file whose password is wanted.
    ASSERT_EQ(dialogos.senhasPedidas.size(), 1);
    EXPECT_TRUE(dialogos.senhasPedidas.first().contains(QStringLiteral("01-instituicao.p12")));

    // A wrong password names the file; a cancelled one stops quietly.
    TRepositorioCertificados::EsquecerSenhasDigitadas();
    // The typed password had to be forgotten first, or the file would open with it and the wrong
    // one would never be asked for.
    dialogos.entradas.enqueue(QStringLiteral("errada"));
    TTJSPWebService terceiro{QString()};
    terceiro.setCertificadoInstituicao(TAutoridadeTeste::Instituicao());
    EXPECT_TRUE(RecusaCertificado([&] { terceiro.GetCert(); }).contains(QStringLiteral("01-instituicao.p12")));
    // The queue is empty by now, which stands for a cancelled question. That this client asks at
    // all also shows that the wrong password was not kept.
    TTJSPWebService quarto{QString()};
    quarto.setCertificadoInstituicao(TAutoridadeTeste::Instituicao());
    EXPECT_THROW(quarto.GetCert(), EAbortado);
}

TEST(Certificados, ArquivoQueOutrosLeemERecusadoPeloNome)
{
    const TAmbienteTribunal ambiente;
    const QString pasta = QDir(ambiente.Pasta()).filePath(QStringLiteral("aberta"));
    QDir().mkpath(pasta);
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("01-instituicao.p12"));
    ASSERT_TRUE(QFile::copy(QDir(TAutoridadeTeste::Instancia().PastaCertificados()).filePath(QStringLiteral("01-instituicao.p12")),
                            arquivo));
    // QFile::copy carries over the permissions of the source, so reading by group and others has
    // to be given explicitly to make the case.
    QFile(arquivo).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                  | QFileDevice::ReadOther);
    // Only this copy of the settings is changed and handed to the client, so the other readers of
    // the settings still see the usual folder.
    TConfiguracaoLocalTribunal configuracao = TConfiguracaoLocalTribunal::Ler();
    configuracao.PastaCertificados = pasta;
    TTJSPWebService cliente(QString(), configuracao);
    cliente.setCertificadoInstituicao(TAutoridadeTeste::Instituicao());
    const QString mensagem = RecusaCertificado([&] { cliente.GetCert(); });
    // The whole path must appear, since the same file name also exists in the usual folder.
    EXPECT_TRUE(mensagem.contains(arquivo)) << mensagem.toStdString();
    EXPECT_FALSE(cliente.Certificate());
}

TEST(Certificados, EscolhaListaOsAssuntosNaOrdemDoRepositorio)
{
    const TAmbienteTribunal ambiente;
    TDialogosTeste dialogos;
    // Choices count from zero, so 1 is the second subject of the list, the prosecutor. The -1
    // below is a choice not made and gives an empty name.
    dialogos.escolhas.enqueue(1);
    EXPECT_EQ(TTJWebService::GetSubjectName(), TAutoridadeTeste::Procurador());
    dialogos.escolhas.enqueue(-1);
    EXPECT_EQ(TTJWebService::GetSubjectName(), QString());
    TRepositorioCertificados repositorio;
    // The repeated name is listed twice, once for each file. This order also decides which of the
    // two is taken when a client looks for that name.
    EXPECT_EQ(repositorio.Assuntos(),
              QStringList({TAutoridadeTeste::Instituicao(), TAutoridadeTeste::Procurador(), TAutoridadeTeste::Responsavel(),
                           TAutoridadeTeste::Expirado(), TAutoridadeTeste::NaoConfiavel(), TAutoridadeTeste::SemChave(),
                           TAutoridadeTeste::Duplicado(), TAutoridadeTeste::Duplicado()}));
}
