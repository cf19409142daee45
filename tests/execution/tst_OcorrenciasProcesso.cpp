// The occurrences of a process on both servers: the stored value by the
// motive's kind, the refusals that write nothing, the lock once anything is
// paid (a kind 'A' occurrence stores 0, so only its paid fraction tells),
// and the list's value texts.

#include "OcorrenciasProcesso.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

namespace {

const QDate diaOcorrencia(2022, 2, 3);

// Base fixture for the occurrence tests: it creates one process for each test, and the helpers
// insert motives and read the table straight by SQL, so results are not checked through the same
// functions that wrote them.
class OcorrenciasProcesso : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, because the test data below is written through the
        // AliasPadrao connection.
        TesteBancoDividas::SetUp();
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        processo = dados->Execucao(0, QStringLiteral("77"), 2022);
    }
    // Inserts a new motive on each call and returns its id. The update makes it active and takes
    // the observation away from it, which is why the "obs" text of Ocorrencia is expected not to
    // be stored.
    int Motivo(const QString &tipo, double valor)
    {
        const int id = dados->MotivoTramitacao(QStringLiteral("Motivo %1").arg(tipo), tipo, valor, 0);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set ATIVO = 'S', POSSUI_COMPLEMENTO = 'S', "
                                   "POSSUI_OBSERVACAO = 'N' where ID_MOTIVO_TRAMITACAO = :M"),
                    {{QStringLiteral("M"), id}});
        return id;
    }
    // A null VALOR also reads as 0 here, through QVariant's conversion.
    double Armazenado(int tramitacao)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select VALOR from KOLT_EXECUCAO_TRAMITACAO where ID_TRAMITACAO = :T"),
                             {{QStringLiteral("T"), tramitacao}})
            .toDouble();
    }
    int Ocorrencias()
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_EXECUCAO_TRAMITACAO where ID_EXECUCAO = :E"),
                             {{QStringLiteral("E"), processo}})
            .toInt();
    }
    static TOcorrenciaProcesso Ocorrencia(int motivo, double valor)
    {
        return {motivo, diaOcorrencia, valor, QStringLiteral("fls. 12"), QStringLiteral("obs")};
    }

    std::unique_ptr<TDadosTeste> dados;
    int processo = 0;
};

TEST_P(OcorrenciasProcesso, ValorGuardadoPeloTipoDoMotivo)
{
    // This has to run before the first call of Motivo: as soon as one active motive exists, a list
    // comes back instead of the refusal.
    const auto semMotivo = Lancado<ERecusa>([] { MotivosOcorrenciaAtivos(); });
    ASSERT_TRUE(semMotivo.has_value());
    EXPECT_EQ(semMotivo->Mensagem(), QStringLiteral("Não há motivos de ocorrências cadastrados."));

    struct TCaso {
        QString Tipo;
        double ValorMotivo;
        double Digitado;
        double Guardado;
    };
    // Each row tells the typed value from the motive's. Q keeps the typed quantity 3, not 3 times
    // 12.5; F keeps the motive's 8 and ignores the typed 1; V keeps the typed 7.25 and ignores the
    // motive's 8; A and S store 0.
    const QList<TCaso> casos{
        {QStringLiteral("Q"), 12.5, 3, 3},  {QStringLiteral("A"), 20, 5, 0}, {QStringLiteral("F"), 8, 1, 8},
        {QStringLiteral("V"), 8, 7.25, 7.25}, {QStringLiteral("S"), 9, 4, 0},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.Tipo.toStdString());
        const int tramitacao = IncluirOcorrencia(processo, Ocorrencia(Motivo(caso.Tipo, caso.ValorMotivo), caso.Digitado), 1);
        EXPECT_DOUBLE_EQ(Armazenado(tramitacao), caso.Guardado);
    }
    // Motivo ran once for each of the five cases, so five motives are active.
    EXPECT_EQ(MotivosOcorrenciaAtivos().size(), 5);
    const QVariant obs = ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(OBS) from KOLT_EXECUCAO_TRAMITACAO "
                                                                   "where ID_EXECUCAO = :E"),
                                       {{QStringLiteral("E"), processo}});
    EXPECT_EQ(obs.toInt(), 0);   // the motives take no observation

    // Counted after the loop; the motive created inside the refused call adds no row to this
    // table.
    const int antes = Ocorrencias();
    const auto negativo = Lancado<ERecusa>([&] { IncluirOcorrencia(processo, Ocorrencia(Motivo(QStringLiteral("V"), 1), -0.01), 1); });
    ASSERT_TRUE(negativo.has_value());
    EXPECT_EQ(negativo->Mensagem(), QStringLiteral("Valor não pode ser negativo"));
    EXPECT_EQ(Ocorrencias(), antes);
}

TEST_P(OcorrenciasProcesso, PartePagaFixaAOcorrencia)
{
    const int atual = IncluirOcorrencia(processo, Ocorrencia(Motivo(QStringLiteral("A"), 20), 0), 1);
    const int livre = IncluirOcorrencia(processo, Ocorrencia(Motivo(QStringLiteral("V"), 10), 10), 1);
    // Only this column changes, so the two refusals below can come from nothing else in the row.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = 0.5 where ID_TRAMITACAO = :T"),
                {{QStringLiteral("T"), atual}});

    // The new data would be accepted on an unpaid occurrence, so the refusal depends on the stored
    // row.
    const auto editar = Lancado<ERecusa>([&] { AlterarOcorrencia(atual, Ocorrencia(Motivo(QStringLiteral("V"), 1), 1)); });
    ASSERT_TRUE(editar.has_value());
    EXPECT_EQ(editar->Mensagem(), QStringLiteral("Não é possível editar tramitações com valor pago!"));
    const auto excluir = Lancado<ERecusa>([&] { ExcluirOcorrencia(atual); });
    ASSERT_TRUE(excluir.has_value());
    EXPECT_EQ(excluir->Mensagem(), QStringLiteral("Não é possível excluir tramitações com valor pago!"));
    EXPECT_EQ(Ocorrencias(), 2);

    // An unpaid occurrence may even change its kind, and the value is worked out again by the new
    // motive: V with 10 becomes Q with 4, stored as 4 and not as 4 times 2.
    AlterarOcorrencia(livre, Ocorrencia(Motivo(QStringLiteral("Q"), 2), 4));
    EXPECT_DOUBLE_EQ(Armazenado(livre), 4);
    ExcluirOcorrencia(livre);
    EXPECT_EQ(Ocorrencias(), 1);
}

TEST(OcorrenciasProcessoTextos, ValorNaLista)
{
    // The arguments are the kind, the stored value and the motive's value. Q shows both, A shows
    // the motive's value, F shows the stored 8 and not 99, and S shows nothing even with 4 stored.
    EXPECT_EQ(TextoValorOcorrencia(QLatin1Char('Q'), 3, 12.5), QStringLiteral("3 x 12,50"));
    EXPECT_EQ(TextoValorOcorrencia(QLatin1Char('A'), 0, 1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(TextoValorOcorrencia(QLatin1Char('F'), 8, 99), QStringLiteral("8,00"));
    EXPECT_EQ(TextoValorOcorrencia(QLatin1Char('S'), 4, 9), QString());
}

// The text test above is a plain TEST, so it runs once and needs no server.
INSTANTIATE_TEST_SUITE_P(Servidores, OcorrenciasProcesso, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
