/*
 * Feeds saved pages of a company lookup to PreencherDadosCNPJ and compares the fields it writes
 * into a TSelTPContribuinte. dadoscnpjteste_Pagina reads a page from the test data folder and
 * hands it over as decoded text, so the expected values here must match the contents of those text
 * files. One test takes a page with its fields filled; the other takes one with gaps and then an
 * error page.
 */
#include "DadosCNPJ.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

namespace {

QString dadoscnpjteste_Pagina(const char *arquivo)
{
    // The folder macro must be a string literal, because it is joined to the "/" at compile time.
    QFile file(QStringLiteral(KOLT_DADOS_TESTE_PESSOAS "/") + QString::fromLatin1(arquivo));
    // An ASSERT cannot stand here, since it needs a function that returns void. If the file does
    // not open, the failure names it and the text comes back empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << arquivo;
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The company's data from the lines after their labels.
TEST(PreencherDadosCNPJ, LeOsCamposPelasLinhasDosRotulos)
{
    TSelTPContribuinte dados;
    // Set before the call so that the last two checks can show the filling leaves them alone.
    dados.TPEntidade = 1;
    dados.Documento = QStringLiteral("11.222.333/0001-81");
    PreencherDadosCNPJ(dadoscnpjteste_Pagina("cnpj_resposta.txt"), dados);
    EXPECT_EQ(dados.NomeEmpresa, QStringLiteral("COMERCIO D'OESTE DE TESTE LTDA"));
    EXPECT_EQ(dados.NomeFantasia, QStringLiteral("LOJA TESTE"));
    EXPECT_EQ(dados.Telefone, QStringLiteral("(11) 3333-4444"));
    EXPECT_EQ(dados.Email, QStringLiteral("CONTATO@TESTE.COM.BR"));
    EXPECT_EQ(dados.Endereco, QStringLiteral("R DAS FLORES"));
    EXPECT_EQ(dados.Numero, QStringLiteral("123"));
    EXPECT_EQ(dados.CEP, QStringLiteral("01001000"));
    EXPECT_EQ(dados.Bairro, QStringLiteral("CENTRO"));
    EXPECT_EQ(dados.Municipio, QStringLiteral("SAO PAULO"));
    EXPECT_EQ(dados.UF, QStringLiteral("SP"));
    EXPECT_EQ(dados.DataInscricao, QStringLiteral("15/03/2001"));
    // What the caller set stays.
    EXPECT_EQ(dados.TPEntidade, 1);
    EXPECT_EQ(dados.Documento, QStringLiteral("11.222.333/0001-81"));
}

// Asterisks as trade name mean none; a label without its blank, or on the
// last line, gives nothing; a page without the labels leaves all empty.
TEST(PreencherDadosCNPJ, SemFantasiaRotuloNoFimEPaginaDeErro)
{
    TSelTPContribuinte dados;
    PreencherDadosCNPJ(dadoscnpjteste_Pagina("cnpj_sem_fantasia.txt"), dados);
    EXPECT_EQ(dados.NomeEmpresa, QStringLiteral("EMPRESA SEM FANTASIA ME"));
    EXPECT_TRUE(dados.NomeFantasia.isEmpty());
    EXPECT_EQ(dados.CEP, QStringLiteral("88015200"));
    EXPECT_TRUE(dados.Numero.isEmpty());
    EXPECT_TRUE(dados.Telefone.isEmpty());

    TSelTPContribuinte erro;
    // A value from before the call: finding it empty afterwards shows that the field is cleared,
    // not just left unfilled.
    erro.NomeEmpresa = QStringLiteral("ANTES");
    PreencherDadosCNPJ(dadoscnpjteste_Pagina("cnpj_erro.txt"), erro);
    for (const QString &campo : {erro.NomeEmpresa, erro.NomeFantasia, erro.Telefone, erro.Email, erro.Endereco,
                                 erro.Numero, erro.CEP, erro.Bairro, erro.Municipio, erro.UF, erro.DataInscricao})
        EXPECT_TRUE(campo.isEmpty()) << campo.toStdString();
}
