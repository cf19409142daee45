// The protocol process lookup on both servers: the processes of an
// inscription by module, the reading of "number/year", and one process with
// its dispatches and tramitations.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "ConsultaProcesso.h"
#include "Info.h"
#include "ProtocoloTeste.h"

#include <gtest/gtest.h>

namespace {

// Each row goes through one try block: a text that should be refused must throw EProcessoInvalido
// with the row's message, and an accepted one must come back split and padded.
TEST(LeituraProcesso, TextosRecusadosEAceitos)
{
    struct Caso
    {
        const char *texto;
        const char *mensagem;   // empty: accepted
        const char *numero;
        const char *ano;
    };
    // The number is judged before the year. A number of ten digits passes (9999999999) and one of
    // eleven is refused; year 1001 passes and 1000 is refused. A text without a slash asks for the
    // year, while "123/" counts as an invalid year. Blanks around both parts are dropped, and 123
    // is padded with zeros to ten digits.
    const Caso casos[] = {
        {"", "Não há processo informado para pesquisa!", "", ""},
        {"   ", "Não há processo informado para pesquisa!", "", ""},
        {"123", "Informe o ano do processo!", "", ""},
        {"/", "Processo inválido!", "", ""},
        {"abc/2020", "Processo inválido!", "", ""},
        {"0/2020", "Processo inválido!", "", ""},
        {"-5/2020", "Processo inválido!", "", ""},
        {"12345678901/2020", "Processo inválido!", "", ""},
        {"123/", "Ano do Processo inválido!", "", ""},
        {"123/1000", "Ano do Processo inválido!", "", ""},
        {"123/20x0", "Ano do Processo inválido!", "", ""},
        {"123/2020", "", "0000000123", "2020"},
        {" 0000000123 / 2020 ", "", "0000000123", "2020"},
        {"9999999999/1001", "", "9999999999", "1001"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        try {
            const TNumeroProcesso numero = LerNumeroProcesso(QString::fromUtf8(c.texto));
            // Reached only when nothing was thrown, so a text accepted by mistake fails here and
            // shows the message that was due.
            EXPECT_STREQ(c.mensagem, "");
            EXPECT_EQ(numero.Numero, QString::fromLatin1(c.numero));
            EXPECT_EQ(numero.Ano, QString::fromLatin1(c.ano));
        } catch (const EProcessoInvalido &e) {
            // An accepted row that is refused fails here as well, because its expected message is
            // empty.
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.mensagem));
        }
    }
}

TEST(LeituraProcesso, ModuloERecebedor)
{
    EXPECT_EQ(IdModuloProtocolo(QStringLiteral("IPTU")), 1);
    EXPECT_EQ(IdModuloProtocolo(QStringLiteral("PONF")), 2);
    // A module without a protocol number gives 0 instead of an error, and so does a null one.
    EXPECT_EQ(IdModuloProtocolo(QStringLiteral("KOLT")), 0);
    EXPECT_EQ(IdModuloProtocolo(QString()), 0);
    // The time is given without seconds, yet the text must still show them as 00.
    const QDateTime envio(QDate(2024, 3, 5), QTime(14, 30));
    EXPECT_EQ(TextoEnviadoPor(QStringLiteral("Ana"), envio), QStringLiteral("Ana - 05/03/2024 14:30:00"));
    EXPECT_EQ(TextoRecebidoPor(QStringLiteral("Rui"), envio), QStringLiteral("Rui - 05/03/2024 14:30:00"));
    EXPECT_EQ(TextoRecebidoPor(QString(), QDateTime()), QStringLiteral("Não Recebido"));
}

// The small protocol of ProtocoloTeste.h.
class ConsultaProcesso : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the protocol is created through Banco().
        TesteBanco::SetUp();
        CriarProtocoloTeste(Banco());
    }

    // Returns the processes as "number/year" in the order the query gives them, so the comparisons
    // below check the order as well as the content.
    QStringList Processos(const QString &inscricao, const QString &modulo)
    {
        TConjuntoDados lista;
        DefinirProcessosDaInscricao(lista, inscricao, modulo);
        lista.Abrir();
        QStringList linhas;
        for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
            linhas.append(lista.Valor(QStringLiteral("PROCESSO")).toString() + u'/'
                          + lista.Valor(QStringLiteral("ANO")).toString());
        return linhas;
    }

    // An inscription holding a quote is data.
    const QString Inscricao = InscricaoProtocoloTeste;
};

// A process of the property-tax module is found from that module only; one
// of no module from every module; the session's module stands for an empty
// one.
TEST_P(ConsultaProcesso, ProcessosPorInscricaoEModulo)
{
    const QString processo1 = QStringLiteral("0000000123/2020");
    const QString processo2 = QStringLiteral("0000000007/2021");
    EXPECT_EQ(Processos(Inscricao, QStringLiteral("IPTU")), QStringList({processo1, processo2}));
    // Process 123 drops out under PONF, while process 7, which has no module, stays.
    EXPECT_EQ(Processos(Inscricao, QStringLiteral("PONF")), QStringList({processo2}));
    EXPECT_EQ(Processos(Inscricao, QStringLiteral("KOLT")), QStringList({processo2}));
    EXPECT_EQ(Processos(Inscricao, QString()), QStringList({processo2}));
    // The same call with a null module now gives the IPTU answer, so the session's module is read
    // at each call.
    Info.Modulo = QStringLiteral("IPTU");
    EXPECT_EQ(Processos(Inscricao, QString()), QStringList({processo1, processo2}));
    // An inscription without processes gives an empty list, not an error.
    EXPECT_TRUE(Processos(QStringLiteral("01.02"), QStringLiteral("IPTU")).isEmpty());
    EXPECT_EQ(Processos(QStringLiteral("99"), QStringLiteral("PONF")), QStringList({QStringLiteral("0000000008/2021")}));
}

// Process 123 is found as "0000000123" with its descriptions; its dispatch
// and tramitations come with names, reasons and places; an unknown process
// is none.
TEST_P(ConsultaProcesso, DetalhesDoProcesso)
{
    // Number 123 exists, but in 2020: the year is part of the key, and a miss is an empty
    // optional.
    EXPECT_FALSE(PesquisarProcessoProtocolo(LerNumeroProcesso(QStringLiteral("123/2021"))).has_value());
    const auto processo = PesquisarProcessoProtocolo(LerNumeroProcesso(QStringLiteral("123/2020")));
    // An ASSERT, since the optional is dereferenced in the lines below.
    ASSERT_TRUE(processo.has_value());
    EXPECT_EQ(processo->ProcessoGeral, 1);
    EXPECT_EQ(processo->NomeInteressado, QStringLiteral("José D'Ávila"));
    EXPECT_EQ(processo->GrupoInteressado, QStringLiteral("CONTRIBUINTES"));
    EXPECT_EQ(processo->Assunto, QStringLiteral("REVISÃO DE IPTU"));
    EXPECT_EQ(processo->LocalizacaoAtual, QStringLiteral("PROC - Procuradoria Fiscal"));
    EXPECT_EQ(processo->DataRecebimento, QDateTime(QDate(2020, 2, 1), QTime(8, 0)));
    EXPECT_EQ(processo->Sistema, 1);
    EXPECT_EQ(processo->Inscricao, Inscricao);

    TConjuntoDados despachos;
    // Dispatches and tramitations are found by the internal key ProcessoGeral, here 1, and not by
    // the printed number 123/2020.
    DefinirDespachosDoProcesso(despachos, processo->ProcessoGeral);
    despachos.Abrir();
    // The count must hold before the values are read. Abrir leaves the set on its first row, so no
    // Primeiro is needed.
    ASSERT_EQ(despachos.Quantidade(), 1);
    EXPECT_EQ(despachos.Valor(QStringLiteral("USUARIO")).toString(), QStringLiteral("Ana Souza"));
    EXPECT_EQ(despachos.Valor(QStringLiteral("MOTIVO")).toString(), QStringLiteral("DEFERIDO"));
    EXPECT_EQ(despachos.Valor(QStringLiteral("HISTORICO")).toString(), QStringLiteral("Deferido em parte"));

    TConjuntoDados tramitacoes;
    DefinirTramitacoesDoProcesso(tramitacoes, processo->ProcessoGeral);
    tramitacoes.Abrir();
    ASSERT_EQ(tramitacoes.Quantidade(), 2);
    EXPECT_EQ(tramitacoes.Valor(QStringLiteral("USUARIO_ENVIO")).toString(), QStringLiteral("Ana Souza"));
    EXPECT_EQ(tramitacoes.Valor(QStringLiteral("MOTIVO")).toString(), QStringLiteral("PARECER"));
    EXPECT_EQ(tramitacoes.Valor(QStringLiteral("LOCAL")).toString(), QStringLiteral("PROC - Procuradoria Fiscal"));
    // The row's own columns go through the text function, so the query and the wording are checked
    // together.
    EXPECT_EQ(TextoRecebidoPor(tramitacoes.Valor(QStringLiteral("USUARIO_RECEBIMENTO")).toString(),
                               tramitacoes.Valor(QStringLiteral("DATA_RECEBIMENTO")).toDateTime()),
              QStringLiteral("Rui Lima - 05/02/2020 11:00:00"));
    tramitacoes.Proximo();
    EXPECT_EQ(tramitacoes.Valor(QStringLiteral("LOCAL")).toString(), QStringLiteral("ARQ - Arquivo"));
    // The null column becomes an empty QString in toString, and that is what leads to "Não
    // Recebido" below.
    EXPECT_TRUE(tramitacoes.Valor(QStringLiteral("USUARIO_RECEBIMENTO")).isNull());
    EXPECT_EQ(TextoRecebidoPor(tramitacoes.Valor(QStringLiteral("USUARIO_RECEBIMENTO")).toString(),
                               tramitacoes.Valor(QStringLiteral("DATA_RECEBIMENTO")).toDateTime()),
              QStringLiteral("Não Recebido"));

    // A process without dispatches or tramitations lists none.
    DefinirDespachosDoProcesso(despachos, 2);
    // The same data set is defined again for process 2 and reopened; the row of process 1 must not
    // remain.
    despachos.Abrir();
    EXPECT_EQ(despachos.Quantidade(), 0);
}

// Runs each TEST_P of the fixture once for every server that ServidoresDeTeste returns.
INSTANTIATE_TEST_SUITE_P(Servidores, ConsultaProcesso, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
