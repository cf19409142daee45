/*
 * Checks how occurrences are written: TOcorrencia inserting, changing, deleting and inactivating
 * rows, GravarOcorrencia making an edit or a correction, and the smaller rules for quick insertion
 * and process years. TDialogosTeste stands in for the user: answers are queued before the call
 * that will ask, and the questions and messages it collected are compared afterwards. Results are
 * mostly read straight from the tables, by the key Gravar returns. Linhas counts the whole table,
 * so a test relies on starting with no occurrences.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "GravacaoOcorrencia.h"
#include "Info.h"
#include "Ocorrencia.h"

#include <gtest/gtest.h>

namespace {

class Ocorrencias : public TesteBanco
{
protected:
    int Gravar(int motivo, const QString &processo = QStringLiteral("1/2020"))
    {
        TOcorrencia o;
        // The text mixes accents, the euro sign and quotes, so reading it back later proves both
        // encoding and quoting. EXPECT is used because the ASSERT macros cannot stand in a
        // function that returns a value.
        EXPECT_TRUE(o.Incluir(77, motivo, 0, 0, processo, QDateTime(QDate(2020, 5, 4), QTime()),
                              QStringLiteral("ção € 'x'"), QStringLiteral("KOCD"), false));
        return o.Referencial;
    }

    // Registers a process, its subject, an occurrence type and the link between the last two,
    // which together let the check pass for that type. The number goes in as given, so the caller
    // pads it to ten digits.
    void Processo(const QString &numero, const QString &ano, int assunto, int tipo)
    {
        Banco().Executar(QStringLiteral("insert into PRO_CADASTRO (NUMERO_PROCESSO, ANO_PROCESSO, ASSUNTO) "
                                        "values ('%1', '%2', %3)").arg(numero, ano).arg(assunto));
        Banco().Executar(QStringLiteral("insert into PRO_ASSUNTOS (CODIGO_ASSUNTO, DESCRICAO) values (%1, 'IPTU')")
                             .arg(assunto));
        Banco().Executar(QStringLiteral("insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, "
                                        "ST_TP_OCORRENCIA, CODSIS) values (%1, 'T', 2, 1, 125)").arg(tipo));
        Banco().Executar(QStringLiteral("insert into ZEQ_LINK_ASSUNTO (REF_TP_OCORRENCIA, REF_ASSUNTO) "
                                        "values (%1, %2)").arg(tipo).arg(assunto));
    }

    // Until this is called the parameter has no row, which is a case of its own, so a test must
    // try that one first.
    void Protocolo(const QString &valor)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                  "DECIMAIS, VALOR) values ('VASK', 'ZEQEPROT', '', 'S', 1, 0, :V)"));
        c.Vincular(QStringLiteral("V"), valor);
        c.Executar();
    }

    int Linhas() { return Banco().Valor(QStringLiteral("select count(*) from UVE_OCORRENCIAS")).toInt(); }
};

// A manual occurrence is editable; a system one is not, except for the
// inactivation a correction makes.
TEST_P(Ocorrencias, EditavelPeloCodigo)
{
    const int manual = Gravar(0);
    const int sistema = Gravar(125);
    ASSERT_GT(manual, 0);
    ASSERT_GT(sistema, manual);
    // The column runs opposite to the property: 0 is stored for an occurrence that may be edited,
    // for which Pesquisar sets Editavel to true, and 1 for a system one.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select EDITAVEL from UVE_OCORRENCIAS where REFERENCIAL = %1").arg(manual)).toInt(), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select EDITAVEL from UVE_OCORRENCIAS where REFERENCIAL = %1").arg(sistema)).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ATIVO from UVE_OCORRENCIAS where REFERENCIAL = %1").arg(sistema)).toInt(), 1);

    TOcorrencia o;
    ASSERT_TRUE(o.Pesquisar(manual));
    EXPECT_TRUE(o.Editavel);
    EXPECT_EQ(o.Historico, QStringLiteral("ção € 'x'"));
    // An occurrence that corrects nothing is its own principal.
    EXPECT_EQ(o.IdPrincipal, manual);

    TDialogosTeste dialogos;
    dialogos.respostas.enqueue(true);   // no protocol row: go on
    // A try block is used so that the message can be compared; ADD_FAILURE is reached only when
    // nothing was thrown.
    try {
        o.Alterar(sistema, 0, 0, QStringLiteral("2/2020"), QDateTime::currentDateTime(), QString());
        ADD_FAILURE();
    } catch (const EAlteracaoInvalid &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Essa ocorrência não pode ser alterada!"));
    }
    try {
        o.Excluir(sistema);
        ADD_FAILURE();
    } catch (const EDelecaoInvalid &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Essa ocorrência não pode ser excluída!"));
    }
    try {
        o.Inativar(sistema, 0, false);
        ADD_FAILURE();
    } catch (const EInativacaoInvalid &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Essa ocorrência não pode ser inativada!"));
    }
    // The true in the last argument marks the inactivation a correction makes and gets past the
    // refusal just seen; 2 is the ATIVO value of a replaced row.
    EXPECT_TRUE(o.Inativar(sistema, 2, true));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ATIVO from UVE_OCORRENCIAS where REFERENCIAL = %1").arg(sistema)).toInt(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_PRINCIPAL from UVE_OCORRENCIAS where REFERENCIAL = %1").arg(sistema)).toInt(), sistema);

    EXPECT_TRUE(o.Alterar(manual, 3, 4, QStringLiteral("9/2021"), QDateTime(QDate(2021, 1, 2), QTime()), QStringLiteral("novo")));
    ASSERT_TRUE(o.Pesquisar(manual));
    EXPECT_EQ(o.Processo, QStringLiteral("9/2021"));
    EXPECT_EQ(o.IdOcorrencia, 4);

    EXPECT_TRUE(o.Excluir(123456));   // unknown: nothing happens
    EXPECT_EQ(Linhas(), 2);
    EXPECT_TRUE(o.Excluir(manual));
    EXPECT_EQ(Linhas(), 1);
}

// The process is looked up as 10 digits and the year; without it the
// protocol parameter refuses, asks, or lets it through.
TEST_P(Ocorrencias, ChecagemDoProtocolo)
{
    Processo(QStringLiteral("0000000123"), QStringLiteral("2020"), 5, 907);
    TDialogosTeste dialogos;
    TOcorrencia o;
    // 123/2020 is looked up as 0000000123 and 2020; type 907 is linked to its subject 5, so
    // nothing is asked or told.
    EXPECT_TRUE(o.Incluir(1, 125, 907, 0, QStringLiteral("123/2020"), QDateTime::currentDateTime(), QString(),
                          QStringLiteral("KOCD"), true));
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // No parameter: asks, and the answer decides.
    dialogos.respostas.enqueue(false);
    // The process is the same and registered, but type 908 has no link to its subject, which
    // counts as not being in the protocol.
    EXPECT_FALSE(o.Incluir(1, 125, 908, 0, QStringLiteral("123/2020"), QDateTime::currentDateTime(), QString(),
                           QStringLiteral("KOCD"), true));
    ASSERT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_EQ(dialogos.perguntas[0], QStringLiteral("Esta Ocorrência não possui registro no Protocolo, Prosseguir?"));
    EXPECT_EQ(Linhas(), 1);

    Protocolo(QStringLiteral("0"));
    // With 0 in the parameter the user is not asked: process 124 is not registered, so a message
    // is shown and Incluir returns false.
    EXPECT_FALSE(o.Incluir(1, 125, 907, 0, QStringLiteral("124/2020"), QDateTime::currentDateTime(), QString(),
                           QStringLiteral("KOCD"), true));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Ocorrência não possui Registro no Protocolo, Ocorrência Cancelada."));
    EXPECT_EQ(Linhas(), 1);

    // The flag off skips the check.
    o.Assunto = false;
    // The arguments are those refused just above and the parameter is still 0, so the flag alone
    // lets the row through.
    EXPECT_TRUE(o.Incluir(1, 125, 907, 0, QStringLiteral("124/2020"), QDateTime::currentDateTime(), QString(),
                          QStringLiteral("KOCD"), true));
    EXPECT_EQ(Linhas(), 2);
}

// A holder of the correction right edits a system occurrence by replacing
// it; when the new row is refused, the stored one stays as it was.
TEST_P(Ocorrencias, CorrecaoDeOcorrenciaDoSistema)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ALOCO")});
    TDialogosTeste dialogos;
    const int sistema = Gravar(125);
    TDadosOcorrencia dados;
    dados.Numero = QStringLiteral("5");
    dados.Ano = QStringLiteral("2022");
    dados.Historico = QStringLiteral("corrigido");

    dialogos.respostas.enqueue(false);   // the protocol refuses
    EXPECT_FALSE(GravarOcorrencia(77, sistema, QStringLiteral("KOCD"), QStringLiteral("X: "), false, dados));
    // The refusal must leave no trace: the original is still active and no replacement has been
    // added.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ATIVO from UVE_OCORRENCIAS where REFERENCIAL = %1").arg(sistema)).toInt(), 1);
    EXPECT_EQ(Linhas(), 1);

    dialogos.respostas.enqueue(true);
    EXPECT_TRUE(GravarOcorrencia(77, sistema, QStringLiteral("KOCD"), QStringLiteral("X: "), false, dados));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ATIVO from UVE_OCORRENCIAS where REFERENCIAL = %1").arg(sistema)).toInt(), 2);
    // The replacement points to the old row and is a manual, editable one, with number and year
    // joined as 5/2022. An occurrence can be its own principal, so ATIVO = 1 also keeps the old
    // row out of the count.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_OCORRENCIAS where ID_PRINCIPAL = %1 "
                                           "and EDITAVEL = 0 and MOTIVO = 0 and ATIVO = 1 and PROCESSO = '5/2022'")
                                .arg(sistema)).toInt(),
              1);

    // Without the right the system occurrence is refused.
    acessos.chaves.clear();
    const int outra = Gravar(125);
    EXPECT_THROW(GravarOcorrencia(77, outra, QStringLiteral("KOCD"), QString(), false, dados), EAlteracaoInvalid);
}

// The quick insert never takes a key the types window's generator gives.
TEST_P(Ocorrencias, InsercaoRapidaDeOcorrencia)
{
    try {
        InsereOcorrenciaBanco(QStringLiteral("  "), 1, 1);
        ADD_FAILURE();
    } catch (const EKoltErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Não é permitido a inserção de ocorrências em branco."));
    }
    // On an empty table max gives null; coalesce turns it into 0, so the first key expected is
    // then 1.
    const int maior = Banco().Valor(QStringLiteral("select coalesce(max(ID_OCORRENCIA), 0) from ZEQ_OCORRENCIA")).toInt();
    const int primeira = InsereOcorrenciaBanco(QStringLiteral("Nova"), 1, 1);
    EXPECT_EQ(primeira, maior + 1);
    EXPECT_EQ(InsereOcorrenciaBanco(QStringLiteral("Outra"), 1, 1), primeira + 1);
}

// A process year is four digits making a year from 1900 to next year; what
// is not is refused before anything is written, on a new row and on an edit.
TEST_P(Ocorrencias, AnoDoProcessoSoComDigitosDeUmAno)
{
    struct TCaso {
        const char *ano;
        bool aceito;
    };
    // The current year is given as 2026, so the cases do not depend on the clock: 2027 passes,
    // 2028 does not. An empty year is accepted. The last entry uses full-width digits, which
    // Unicode counts as digits but the check must refuse.
    const TCaso casos[] = {
        {"", true},       {"2024", true},  {"1900", true},  {"2026", true},  {"2027", true},
        {"X202", false},  {"202", false},  {"20245", false}, {"0000", false}, {"1899", false},
        {"2028", false},  {" 202", false}, {"２０２４", false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.ano);
        const QString recusa = RecusaAnoProcesso(QString::fromUtf8(caso.ano), 2026);
        EXPECT_EQ(recusa.isEmpty(), caso.aceito) << recusa.toStdString();
        if (!caso.aceito) {
            EXPECT_TRUE(recusa.startsWith(QStringLiteral("Ano do processo inválido"))) << recusa.toStdString();
        }
    }

    TDialogosTeste dialogos;
    TDadosOcorrencia dados;
    dados.Numero = QStringLiteral("5");
    dados.Ano = QStringLiteral("X202");
    dados.Data = QDateTime(QDate(2024, 5, 4), QTime());
    // Key 0 asks for a new row; the year check throws before the insert, so the table stays empty.
    EXPECT_THROW(GravarOcorrencia(77, 0, QStringLiteral("KOCD"), QString(), true, dados), ERecusa);
    EXPECT_EQ(Linhas(), 0);
    const int gravada = Gravar(0);
    EXPECT_THROW(GravarOcorrencia(77, gravada, QStringLiteral("KOCD"), QString(), false, dados), ERecusa);
    // 1/2020 is what Gravar wrote, so the refused edit left the stored process alone.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select PROCESSO from UVE_OCORRENCIAS where REFERENCIAL = %1").arg(gravada))
                  .toString(),
              QStringLiteral("1/2020"));
    // The refusal travels only as an exception; no message has been shown on the way.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, Ocorrencias, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
