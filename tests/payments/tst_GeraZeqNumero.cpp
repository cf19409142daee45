/*
 * Runs TGeraZeqNumero against a test database on the servers that ServidoresDeTeste lists and
 * checks the rows left in ZEQ_NUMERO. Both tests follow one path: TDadosTeste writes carnês and
 * instalments, Carregar reads them, Processar numbers them under a convênio of sequence 4, and
 * plain SQL through Banco() reads the numbers back. One test looks at what survives when the
 * server refuses a row, the other at instalments that already have a number.
 */
#include "GeraZeqNumero.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>

namespace {

using GeraZeqNumeroLote = TesteBanco;

// Each carnê is one unit of work: an instalment refused by the server stops
// the run with the server's message, the carnês done before keep their
// numbers, the refused carnê keeps none (not even its instalments before
// the refused one), and the carnês after it are not reached.
TEST_P(GeraZeqNumeroLote, ErroParaNoCarneEGuardaOsAnteriores)
{
    TDadosTeste dados(AliasPadrao);
    QList<int> carnes;
    QList<QList<int>> parcelas;
    // Three carnês of two instalments each give one carnê before the refusal, one that meets it
    // and one after it.
    for (int i = 0; i < 3; ++i) {
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Status = 1;
        carnes.append(dados.Carne(carne));
        parcelas.append(QList<int>());
        for (int p = 1; p <= 2; ++p)
            parcelas.last().append(dados.Parcela(QStringLiteral("KOLT"), carnes.last(), p, QDate(2024, p, 5), 10, 0));
    }
    // This is the second instalment of the middle carnê. Its first instalment comes earlier, so a
    // run that kept half a carnê would show a count of 1 for it instead of 0.
    const int recusada = parcelas[1][1];
    // The refusal is raised by a trigger, so Processar meets a real server error in the middle of
    // its work. PostgreSQL needs the trigger function to exist before the trigger that calls it.
    if (Postgres()) {
        Banco().Executar(QStringLiteral("create function zeq_teste_recusa() returns trigger as $$ begin "
                                        "if new.ref_parcela = %1 then raise exception 'parcela recusada'; end if; "
                                        "return new; end $$ language plpgsql")
                             .arg(recusada));
        Banco().Executar(QStringLiteral("create trigger zeq_teste_recusa before insert on zeq_numero "
                                        "for each row execute procedure zeq_teste_recusa()"));
    } else {
        // Firebird raises a named exception, which has to be created before the trigger body can
        // refer to it.
        Banco().Executar(QStringLiteral("create exception ZEQ_TESTE_RECUSA 'parcela recusada'"));
        Banco().Executar(QStringLiteral("create trigger ZEQ_TESTE_RECUSA for ZEQ_NUMERO before insert as begin "
                                        "if (new.REF_PARCELA = %1) then exception ZEQ_TESTE_RECUSA; end")
                             .arg(recusada));
    }

    TGeraZeqNumero gera(QStringLiteral("KOLT"));
    gera.Carregar();
    // An assertion that ends the test: if the carnês were not loaded, the zero counts further down
    // would prove nothing.
    ASSERT_EQ(gera.Carnes().rowCount(), 3);
    TConvenioZeq convenio;
    convenio.Descricao = QStringLiteral("Convênio");
    convenio.Sequencia = 4;
    try {
        gera.Processar(convenio, nullptr);
        // ADD_FAILURE records the failure and goes on, so the rows are still checked below.
        ADD_FAILURE() << "the refusal did not stop the run";
    } catch (const EKoltErro &erro) {
        EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("parcela recusada"))) << erro.Mensagem().toStdString();
    }

    // ZEQ_NUMERO names the instalment and not its carnê, so the count reaches the carnê through
    // KOLT_PARCELAS.
    const auto numerosDo = [&](int carne) {
        return Banco()
            .Valor(QStringLiteral("select count(*) from ZEQ_NUMERO z join KOLT_PARCELAS p on (p.REFERENCIAL = "
                                  "z.REF_PARCELA) where z.SEQUENCIA = 4 and z.MODULO = 'KOLT' and "
                                  "p.REFERENCIAL_CARNE = %1")
                      .arg(carne))
            .toInt();
    };
    EXPECT_EQ(numerosDo(carnes[0]), 2);
    EXPECT_EQ(numerosDo(carnes[1]), 0);
    EXPECT_EQ(numerosDo(carnes[2]), 0);
    // An interrupted run leaves no audit entry, even though the first carnê keeps its two numbers.
    EXPECT_EQ(Banco()
                  .Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%gerou zeq%'"))
                  .toInt(),
              0);
}

// The instalments are read with their numbers: one numbered already in
// the sequence and module keeps its number, one numbered only in another
// module is numbered in this one too, and a second run writes nothing.
TEST_P(GeraZeqNumeroLote, ParcelaJaNumeradaGuardaSeuNumero)
{
    TDadosTeste dados(AliasPadrao);
    TCarneTeste carne;
    carne.Modulo = QStringLiteral("KOLT");
    carne.Status = 1;
    const int refCarne = dados.Carne(carne);
    QList<int> parcelas;
    for (int p = 1; p <= 3; ++p)
        parcelas.append(dados.Parcela(QStringLiteral("KOLT"), refCarne, p, QDate(2024, p, 5), 10, 0));
    dados.Numero(4, 50, QStringLiteral("KOLT"), parcelas[1]);
    // 60 is held under IPTU only, yet it is the highest number in sequence 4. New KOLT numbers are
    // expected above it, so numbers are not counted apart for each module.
    dados.Numero(4, 60, QStringLiteral("IPTU"), parcelas[0]);

    TGeraZeqNumero gera(QStringLiteral("KOLT"));
    gera.Carregar();
    TConvenioZeq convenio;
    convenio.Descricao = QStringLiteral("Convênio");
    convenio.Sequencia = 4;
    QList<int> primeiros;
    // The second round uses the same object with no new Carregar in between.
    for (int rodada = 0; rodada < 2; ++rodada) {
        SCOPED_TRACE(rodada);
        // The result counts carnês and not numbers written: it is 1 in the first round, which adds
        // two numbers, and 1 again in the second, which adds none.
        EXPECT_EQ(gera.Processar(convenio, nullptr), 1);
        QList<int> numeros;
        for (const int parcela : parcelas)
            numeros.append(Banco()
                               .Valor(QStringLiteral("select NUMERO from ZEQ_NUMERO where SEQUENCIA = 4 and "
                                                     "MODULO = 'KOLT' and REF_PARCELA = %1")
                                          .arg(parcela))
                               .toInt());
        EXPECT_EQ(numeros[1], 50);
        EXPECT_GT(numeros[0], 60);
        EXPECT_GT(numeros[2], 60);
        EXPECT_NE(numeros[0], numeros[2]);
        // Two rows written beforehand plus one new row each for the first and third instalments
        // make 4, in both rounds.
        EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ZEQ_NUMERO")).toInt(), 4);
        if (rodada == 1)
            EXPECT_EQ(numeros, primeiros);
        primeiros = numeros;
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeraZeqNumeroLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
