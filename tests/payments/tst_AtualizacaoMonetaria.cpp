/*
 * Checks the monetary correction of instalments, first as plain arithmetic and then against a
 * database. ValorReajustado and ProblemasCalculo need nothing but a TParametrosReajuste, so they
 * are plain tests. The fixture builds a carnê with open, paid and single instalments, plus another
 * at status 6, and the tests drive TAtualizacaoMonetaria over them: Pesquisar fills the list,
 * Calcular writes Valor_Atualizado into it, and Aplicar stores the values in KOLT_PARCELAS with
 * rows in ZEQ_CORRECAO_PARCELA_HIST. A new round has to search again, because the list holds the
 * values read by the last Pesquisar.
 */
#include "AtualizacaoMonetaria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// ---- The corrected value of one base

struct CasoReajuste
{
    const char *nome;
    double base;
    double indice;      // 0: no index
    double fixo;        // 0: no fixed amount
    TArredondamento arredonda;
    int decimais;
    // A limit of 0 is off: the rows with 0 and 0 keep 150.00 or 101 as computed, while a maximum
    // of 80 alone brings 100.00 down to 80.
    double minimo;
    double maximo;
    double esperado;
};

TEST(ValorReajustado, IncrementosArredondamentoELimites)
{
    // The index is a multiplier, not a percentage: 100.00 x 1.5 is 150.00, and a fixed 10 is added
    // after it, giving 160.00 rather than 165.00. The base 100.125 is exact in binary, so it is a
    // true tie and shows that TA_Cientifico rounds the half up; rounding halves to even would give
    // 100.12.
    const CasoReajuste casos[] = {
        {"indice 1,5", 100.00, 1.5, 0, TA_Cientifico, 2, 0, 0, 150.00},
        {"indice e valor fixo somam sobre a mesma base", 100.00, 1.5, 10, TA_Cientifico, 2, 0, 0, 160.00},
        {"a maior sobe a fracao", 100.01, 1, 0, TA_maior, 0, 0, 0, 101},
        {"a maior mantem o inteiro", 100.00, 1, 0, TA_maior, 0, 0, 0, 100},
        {"nenhum trunca", 100.019, 1, 0, TA_Nenhum, 2, 0, 0, 100.01},
        {"padrao 5/4 sobe a metade", 100.125, 1, 0, TA_Cientifico, 2, 0, 0, 100.13},
        {"padrao 5/4 desce abaixo da metade", 100.124, 1, 0, TA_Cientifico, 2, 0, 0, 100.12},
        // 100 x 1.1 is 110.00000000000001 in binary: "À Maior" must not add a cent.
        {"a maior sem ruido binario", 100.00, 1.1, 0, TA_maior, 2, 0, 0, 110.00},
        // 100 x 1.15 is 114.99999999999999 in binary: truncation must not lose a cent.
        {"nenhum sem ruido binario", 100.00, 1.15, 0, TA_Nenhum, 2, 0, 0, 115.00},
        {"maximo limita", 100.00, 1, 0, TA_Cientifico, 2, 0, 80, 80},
        {"minimo eleva", 30.00, 1, 0, TA_Cientifico, 2, 50, 80, 50},
        {"dentro dos limites fica", 60.00, 1, 0, TA_Cientifico, 2, 50, 80, 60},
    };
    for (const CasoReajuste &c : casos) {
        SCOPED_TRACE(c.nome);
        TParametrosReajuste p;
        p.UsarIndice = c.indice != 0;
        p.Indice = c.indice;
        p.UsarFixo = c.fixo != 0;
        p.Fixo = c.fixo;
        p.Arredonda = c.arredonda;
        p.Decimais = c.decimais;
        p.Minimo = c.minimo;
        p.Maximo = c.maximo;
        EXPECT_DOUBLE_EQ(ValorReajustado(p, c.base, 0), c.esperado);
    }
}

TEST(ProblemasCalculo, TodasAsFalhasNumaMensagem)
{
    // UsarIndice is left at its default, which counts as a chosen option: the one message expected
    // is about the limits. Here a maximum of 0 does not excuse a minimum of 50, whereas a minimum
    // of 0 under a maximum of 80 passes.
    TParametrosReajuste p;
    p.Minimo = 50;
    p.Maximo = 0;
    EXPECT_EQ(ProblemasCalculo(p, false, false),
              QStringList{QStringLiteral("O valor mínimo não pode ser superior ao valor máximo")});
    p.Minimo = 0;
    p.Maximo = 80;
    EXPECT_TRUE(ProblemasCalculo(p, false, false).isEmpty());

    TParametrosReajuste nada;
    nada.UsarIndice = false;
    // The lists are compared position by position, so the order of the messages is part of what is
    // checked, and one problem must not hide the next.
    EXPECT_EQ(ProblemasCalculo(nada, true, true),
              (QStringList{QStringLiteral("Não existem registros para realizar o cálculo"),
                           QStringLiteral("Processamento de cálculo já executado"),
                           QStringLiteral("Não há nenhuma opção de correção selecionada")}));
}

// ---- The list and the application on the database

class AtualizacaoMonetaria : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Info is shared beyond this fixture, so it is saved here and put back in TearDown. User 1
        // is the ID_USUARIO looked for in the history rows.
        FInfo = Info;
        Info.Codigo_Usuario = 1;
        TDadosTeste dados(AliasPadrao);
        dados.Tributo(QStringLiteral("77"), QStringLiteral("KOLT"), QStringLiteral("ACORDO TESTE"), 0);
        TDividaTeste divida;
        divida.Inscricao = QStringLiteral("INSC-1");
        divida.Ano = QStringLiteral("2020");
        const int debito = dados.Divida(divida, 500);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Dados = debito;
        carne.Tributo = QStringLiteral("77");
        carne.Competencia = QStringLiteral("2020");
        carne.Status = 2;
        carne.Aviso = 12;
        Carne = dados.Carne(carne);
        const QDate venc(2024, 3, 10);
        // Number 0 is not listed; its 999 would show up as the corrected value of instalment 1 if
        // it were taken for the previous one.
        Unica = dados.Parcela(QStringLiteral("KOLT"), Carne, 0, venc, 999, 0);
        P1 = dados.Parcela(QStringLiteral("KOLT"), Carne, 1, venc, 100, 0);
        // Paid (status 1), so it stays out of the list, yet its 200 is what instalment 3 must find
        // as the previous value.
        Paga = dados.Parcela(QStringLiteral("KOLT"), Carne, 2, venc.addMonths(1), 200, 1);
        P3 = dados.Parcela(QStringLiteral("KOLT"), Carne, 3, venc.addMonths(2), 300, 3);
        // Another carnê whose numbers sit just below this one's keys: not a
        // previous instalment of it.
        carne.Status = 6;
        const int outro = dados.Carne(carne);
        Cancelado = dados.Parcela(QStringLiteral("KOLT"), outro, 1, venc, 700, 0);
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }

    QList<int> Listados(TAtualizacaoMonetaria &atualizacao)
    {
        QList<int> chaves;
        TConjuntoDados &lista = atualizacao.Parcelas();
        for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
            chaves << lista.Valor(QStringLiteral("REFERENCIAL")).toInt();
        return chaves;
    }
    double Valor(int parcela, const QString &coluna = QStringLiteral("VALOR"))
    {
        return Banco().Valor(QStringLiteral("select %1 from KOLT_PARCELAS where REFERENCIAL = %2").arg(coluna).arg(parcela)).toDouble();
    }
    int Historicos()
    {
        return Banco().Valor(QStringLiteral("select count(*) from ZEQ_CORRECAO_PARCELA_HIST")).toInt();
    }

    TInfo FInfo;
    int Carne = 0, Unica = 0, P1 = 0, Paga = 0, P3 = 0, Cancelado = 0;
};

// Numbered above 0, at status 0/3/7, of a carnê at 1 to 5; the due dates
// bound both ends, the upper one including its whole day.
TEST_P(AtualizacaoMonetaria, ListaSoParcelasAbertasDeCarnesValidos)
{
    TAtualizacaoMonetaria atualizacao(QStringLiteral("KOLT"));
    atualizacao.Pesquisar(QStringLiteral("(0=0)"), std::nullopt, std::nullopt);
    EXPECT_EQ(Listados(atualizacao), (QList<int>{P1, P3}));
    EXPECT_EQ(atualizacao.Parcelas().Valor(QStringLiteral("CARNE")).toString(),
              QStringLiteral("%1 -  Aviso : 12 -  Ano : 2020").arg(Carne));

    atualizacao.Pesquisar(QStringLiteral("(0=0)"), QDate(2024, 5, 10), QDate(2024, 5, 10));
    EXPECT_EQ(Listados(atualizacao), QList<int>{P3});
    // A period that ends before it starts gives an empty list, not an error; a blank condition
    // also lists nothing instead of everything.
    atualizacao.Pesquisar(QStringLiteral("(0=0)"), QDate(2024, 5, 11), QDate(2024, 5, 1));
    EXPECT_TRUE(Listados(atualizacao).isEmpty());
    atualizacao.Pesquisar(QStringLiteral("  "), std::nullopt, std::nullopt);
    EXPECT_TRUE(Listados(atualizacao).isEmpty());
}

// "Sobre a parcela anterior": the previous number of the same carnê, even
// when it is not listed; the first instalment (only number 0 before it)
// uses its own value.
TEST_P(AtualizacaoMonetaria, ParcelaAnteriorEDoMesmoCarne)
{
    TAtualizacaoMonetaria atualizacao(QStringLiteral("KOLT"));
    atualizacao.Pesquisar(QStringLiteral("(0=0)"), std::nullopt, std::nullopt);
    TParametrosReajuste p;
    // The index keeps its default, which leaves the base as it is, so the corrected value shows
    // directly which instalment supplied the base.
    p.ValorAnterior = true;
    atualizacao.Calcular(p);
    TConjuntoDados &lista = atualizacao.Parcelas();
    ASSERT_TRUE(lista.Localizar(QStringLiteral("REFERENCIAL"), P1));
    EXPECT_DOUBLE_EQ(lista.Valor(QStringLiteral("Valor_Atualizado")).toDouble(), 100);
    ASSERT_TRUE(lista.Localizar(QStringLiteral("REFERENCIAL"), P3));
    EXPECT_DOUBLE_EQ(lista.Valor(QStringLiteral("Valor_Atualizado")).toDouble(), 200);
}

// The first value an instalment had stays in VL_ORIGINAL over two
// applications; every application leaves one history row per instalment
// with the base and the corrected value.
TEST_P(AtualizacaoMonetaria, AplicarGuardaHistoricoEValorOriginal)
{
    TAtualizacaoMonetaria atualizacao(QStringLiteral("KOLT"));
    TParametrosReajuste p;
    p.Indice = 1.1;
    // Each round searches again so that its base is the value just stored: 100 x 1.1 is 110, then
    // 110 x 1.1 is 121.
    for (int vez = 0; vez < 2; ++vez) {
        atualizacao.Pesquisar(QStringLiteral("b.PARCELA = 1"), std::nullopt, std::nullopt);
        atualizacao.Calcular(p);
        // One row, although the carnê at status 6 also has an instalment number 1: that status
        // keeps it out. A successful application clears the calculated state.
        EXPECT_EQ(atualizacao.Aplicar(QStringLiteral("Calculado = teste"), nullptr), 1);
        EXPECT_FALSE(atualizacao.Calculado());
    }
    EXPECT_DOUBLE_EQ(Valor(P1), 121.00);
    EXPECT_DOUBLE_EQ(Valor(P1, QStringLiteral("VL_ORIGINAL")), 100.00);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ZEQ_CORRECAO_PARCELA_HIST where IDPARCELA = %1 "
                                           "and MODULO = 'KOLT' and ID_USUARIO = 1 and EXPRESSAO = 'Calculado = teste'")
                                .arg(P1))
                  .toInt(),
              2);
    // With two rows, 100 to 110 and 110 to 121, the largest corrected value comes from the second
    // application and the smallest base from the first.
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select max(VLCORRIGIDO) from ZEQ_CORRECAO_PARCELA_HIST")).toDouble(), 121.00);
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select min(VLPARCELA) from ZEQ_CORRECAO_PARCELA_HIST")).toDouble(), 100.00);
    EXPECT_DOUBLE_EQ(Valor(P3), 300.00);
}

// "Original" with no original value falls back on the current value.
TEST_P(AtualizacaoMonetaria, OriginalVazioUsaValor)
{
    TAtualizacaoMonetaria atualizacao(QStringLiteral("KOLT"));
    atualizacao.Pesquisar(QStringLiteral("b.PARCELA = 3"), std::nullopt, std::nullopt);
    TParametrosReajuste p;
    p.UsarOriginal = true;
    p.Indice = 2;
    atualizacao.Calcular(p);
    EXPECT_DOUBLE_EQ(atualizacao.Parcelas().Valor(QStringLiteral("Valor_Atualizado")).toDouble(), 600);
}

// An instalment changed by someone else after the search, its value or its
// payment, refuses the whole application: no history, no instalment
// changed.
TEST_P(AtualizacaoMonetaria, ParcelaAlteradaPorOutroRecusaTudo)
{
    struct TCaso { const char *nome; QString mudanca; double valor; };
    // The second case keeps VALOR at 300, so comparing the value alone would miss it; the status
    // or the paid value has to be compared too.
    const TCaso casos[] = {
        {"valor", QStringLiteral("VALOR = 301"), 301.00},
        {"paga com o mesmo valor", QStringLiteral("STATUS = 4, VLR_PAGO = 300"), 300.00},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Banco().Executar(QStringLiteral("update KOLT_PARCELAS set VALOR = 300, STATUS = 3, VLR_PAGO = null "
                                        "where REFERENCIAL = %1").arg(P3));
        TAtualizacaoMonetaria atualizacao(QStringLiteral("KOLT"));
        atualizacao.Pesquisar(QStringLiteral("(0=0)"), std::nullopt, std::nullopt);
        TParametrosReajuste p;
        p.Indice = 1.5;
        atualizacao.Calcular(p);
        ExecutarEmOutraConexao(Banco().Parametros(),
                               {QStringLiteral("update KOLT_PARCELAS set %1 where REFERENCIAL = %2").arg(caso.mudanca).arg(P3)});

        try {
            atualizacao.Aplicar(QStringLiteral("x"), nullptr);
            ADD_FAILURE() << "a parcela alterada deveria recusar a aplicação";
        } catch (const EKoltErro &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("alterada por outro usuário"))) << erro.what();
        }
        EXPECT_EQ(Historicos(), 0);
        EXPECT_DOUBLE_EQ(Valor(P1), 100.00);
        // P1 comes before P3 in the list, so a row-by-row application would already have written
        // it; its empty VL_ORIGINAL shows that nothing of that remained.
        EXPECT_TRUE(Banco().Valor(QStringLiteral("select VL_ORIGINAL from KOLT_PARCELAS where REFERENCIAL = %1").arg(P1)).isNull());
        EXPECT_DOUBLE_EQ(Valor(P3), caso.valor);
        // A refusal keeps the calculation, unlike a successful Aplicar.
        EXPECT_TRUE(atualizacao.Calculado());
    }
}

// The fiscal unit's variation over the period; a unit with no value at the
// start of the period refuses the calculation instead of dividing by 0.
TEST_P(AtualizacaoMonetaria, UnidadeFiscal)
{
    TDadosTeste dados(AliasPadrao);
    dados.UnidadeFiscal(QStringLiteral("UFM"), QStringLiteral("Unidade Municipal"), 0);
    dados.ValorUnidadeFiscal(QStringLiteral("UFM"), QDate(2024, 1, 1), 2.0);
    dados.ValorUnidadeFiscal(QStringLiteral("UFM"), QDate(2024, 6, 1), 2.5);

    TAtualizacaoMonetaria atualizacao(QStringLiteral("KOLT"));
    atualizacao.Pesquisar(QStringLiteral("b.PARCELA = 1"), std::nullopt, std::nullopt);
    TParametrosReajuste p;
    p.UsarIndice = false;
    p.UsarUnidade = true;
    p.SiglaUnidade = QStringLiteral("UFM");
    // A fixed day keeps the result independent of the clock. The unit goes from 2.0 at the start
    // of the period to 2.5 on this day, a factor of 1.25: 100 becomes 125.
    p.Hoje = QDate(2024, 7, 1);
    atualizacao.Calcular(p);
    EXPECT_DOUBLE_EQ(atualizacao.Parcelas().Valor(QStringLiteral("Valor_Atualizado")).toDouble(), 125.00);

    Banco().Executar(QStringLiteral("delete from UVE_VALOR_UF where VALOR = 2"));
    // Clears the first calculation, so that the refusal comes from the missing unit value and not
    // from a calculation already run.
    atualizacao.Descalcular();
    EXPECT_THROW(atualizacao.Calcular(p), EKoltErro);
    EXPECT_FALSE(atualizacao.Calculado());
}

INSTANTIATE_TEST_SUITE_P(Servidores, AtualizacaoMonetaria, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
