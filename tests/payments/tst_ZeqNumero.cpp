#include "ZeqNumero.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesFormulaPagamentos.h"
#include "Info.h"
#include "MathParser.h"
#include "ParserRegFunc.h"
#include "Valor.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

namespace {

using NumerosZeq = TesteBanco;

int tzeq_Contar(TBancoTeste &banco, const QString &condicao)
{
    return banco.Valor(QStringLiteral("select count(*) from ZEQ_NUMERO where ") + condicao).toInt();
}

// A sequence without generator: the first owner creates the triggers and
// the generator and gets the highest number + 2 (2 for an empty sequence);
// the next owners continue from there; an owner asking again gets its own
// number and nothing is written; another sequence numbers apart.
TEST_P(NumerosZeq, PrimeiroNumeroCriaGeradorEDepoisSegue)
{
    struct Caso
    {
        int Sequencia;
        QList<int> Existentes;
        int Primeiro;
    };
    const QList<Caso> casos{{3, {}, 2}, {4, {5, 9}, 11}};
    TDadosTeste dados(AliasPadrao);
    for (const Caso &caso : casos) {
        for (int numero : caso.Existentes)
            dados.Numero(caso.Sequencia, numero, QStringLiteral("IPTU"), 900 + numero);
    }
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Sequencia);
        EXPECT_EQ(ZeqNumero::PegarNumero(caso.Sequencia, QStringLiteral("IPTU"), 1), caso.Primeiro);
        EXPECT_EQ(ZeqNumero::PegarNumero(caso.Sequencia, QStringLiteral("IPTU"), 2), caso.Primeiro + 1);
        EXPECT_EQ(ZeqNumero::PegarNumero(caso.Sequencia, QStringLiteral("ZEQ"), 1), caso.Primeiro + 2);
        const int antes = tzeq_Contar(Banco(), QStringLiteral("1=1"));
        EXPECT_EQ(ZeqNumero::PegarNumero(caso.Sequencia, QStringLiteral("IPTU"), 1), caso.Primeiro);
        EXPECT_EQ(tzeq_Contar(Banco(), QStringLiteral("1=1")), antes);
    }
    EXPECT_TRUE(ExisteTrigger(AliasPadrao, QStringLiteral("ZEQ_NUMERO_T01")));
    EXPECT_TRUE(ExisteTrigger(AliasPadrao, QStringLiteral("ZEQ_SEQUENCIA_T01")));
}

// A generator set behind the table's numbers draws a taken number: the key
// refuses it and the owner gets the highest + 1, which moves the generator
// up (the trigger), so the next owner follows it.
TEST_P(NumerosZeq, GeradorAtrasadoDaLugarAoMaiorMaisUm)
{
    EXPECT_EQ(ZeqNumero::PegarNumero(5, QStringLiteral("IPTU"), 1), 2);
    TDadosTeste dados(AliasPadrao);
    dados.Numero(5, 40, QStringLiteral("IPTU"), 77);
    // Back to handing out 2 next.
    const qlonglong reinicio = TDialeto::DaConexao(AliasPadrao).ReinicioDeSequencia(2);
    Banco().Executar(QStringLiteral("ALTER SEQUENCE ZEQ_NUMERO_G5 RESTART WITH %1").arg(reinicio));

    EXPECT_EQ(ZeqNumero::PegarNumero(5, QStringLiteral("IPTU"), 2), 41);
    EXPECT_EQ(ZeqNumero::PegarNumero(5, QStringLiteral("IPTU"), 3), 42);
    EXPECT_EQ(tzeq_Contar(Banco(), QStringLiteral("SEQUENCIA=5")), 4);
}

// Every sequence of ZEQ_SEQUENCIA gets its generator at its highest number:
// one that stood there before the triggers (when they are made), and one
// added after (by the trigger).
TEST_P(NumerosZeq, SequenciasGanhamGeradorNoMaiorNumero)
{
    TDadosTeste dados(AliasPadrao);
    const int antiga = dados.Sequencia(QStringLiteral("Antiga"));
    dados.Numero(antiga, 30, QStringLiteral("IPTU"), 1);
    dados.Numero(50, 7, QStringLiteral("IPTU"), 1);   // a number of a sequence not registered yet

    ZeqNumero::PegarNumero(1000, QStringLiteral("IPTU"), 1);
    ASSERT_TRUE(ExisteGenerator(AliasPadrao, QStringLiteral("ZEQ_NUMERO_G%1").arg(antiga)));
    EXPECT_EQ(ZeqNumero::PegarNumero(antiga, QStringLiteral("IPTU"), 2), 31);

    {
        TTransacao transacao(AliasPadrao);
        TConsulta insercao(AliasPadrao);
        insercao.Preparar(QStringLiteral("insert into ZEQ_SEQUENCIA (SEQUENCIA, DS_SEQUENCIA) values (50, 'Nova')"));
        insercao.Executar();
        transacao.Confirmar();
    }
    EXPECT_EQ(ZeqNumero::PegarNumero(50, QStringLiteral("IPTU"), 2), 8);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ZEQ_SEQUENCIA")).toInt(), 2);
}

// A sequence without generator asked for inside the caller's unit of work:
// the generator is made without spoiling the unit (Firebird commits it
// apart, PostgreSQL makes it inside), and the numbers go when the unit is
// undone; the sequence numbers on afterwards.
TEST_P(NumerosZeq, GeradorCriadoDentroDeTransacao)
{
    {
        TTransacao transacao(AliasPadrao);
        EXPECT_EQ(ZeqNumero::PegarNumero(8, QStringLiteral("IPTU"), 1), 2);
        EXPECT_EQ(ZeqNumero::PegarNumero(8, QStringLiteral("IPTU"), 2), 3);
    }
    EXPECT_EQ(tzeq_Contar(Banco(), QStringLiteral("SEQUENCIA=8")), 0);
    {
        TTransacao transacao(AliasPadrao);
        EXPECT_GE(ZeqNumero::PegarNumero(8, QStringLiteral("IPTU"), 1), 2);
        transacao.Confirmar();
    }
    EXPECT_EQ(tzeq_Contar(Banco(), QStringLiteral("SEQUENCIA=8")), 1);
}

// Several owners at once take the numbers the draws one after another
// would give them, in the order they are listed; when the draws meet a
// taken number or find no generator, nothing of them is kept and each
// owner gets its number on its own (the highest + 1; a generator made).
TEST_P(NumerosZeq, VariosNumerosDeUmaVez)
{
    struct Caso
    {
        const char *Nome;
        int Sequencia;
        bool Atrasado;   // the generator restarted behind a taken number
        QList<int> Esperados;
    };
    const QList<Caso> casos{
        {"sorteados juntos", 11, false, {11, 12, 13}},
        {"numero tomado", 12, true, {42, 43, 44}},
        {"sem gerador", 13, false, {2, 3, 4}},
    };
    TDadosTeste dados(AliasPadrao);
    EXPECT_EQ(ZeqNumero::PegarNumero(11, QStringLiteral("IPTU"), 1), 2);
    dados.Numero(11, 10, QStringLiteral("ZEQ"), 1);
    EXPECT_EQ(ZeqNumero::PegarNumero(12, QStringLiteral("IPTU"), 1), 2);
    dados.Numero(12, 40, QStringLiteral("ZEQ"), 1);
    const qlonglong reinicio = TDialeto::DaConexao(AliasPadrao).ReinicioDeSequencia(39);
    Banco().Executar(QStringLiteral("ALTER SEQUENCE ZEQ_NUMERO_G12 RESTART WITH %1").arg(reinicio));

    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        {
            TTransacao unidade(AliasPadrao);
            ZeqNumero::NovosNumeros(caso.Sequencia, QStringLiteral("ISSQ"), {30, 10, 20});
            unidade.Confirmar();
        }
        QList<int> numeros;
        for (int parcela : {30, 10, 20})
            numeros.append(Banco()
                               .Valor(QStringLiteral("select NUMERO from ZEQ_NUMERO where SEQUENCIA = %1 and "
                                                     "MODULO = 'ISSQ' and REF_PARCELA = %2")
                                          .arg(caso.Sequencia)
                                          .arg(parcela))
                               .toInt());
        EXPECT_EQ(numeros, caso.Esperados);
        EXPECT_EQ(tzeq_Contar(Banco(), QStringLiteral("SEQUENCIA=%1 and MODULO='ISSQ'").arg(caso.Sequencia)), 3);
    }
}

// The covenant names the sequence; an unknown covenant is sequence 0. The
// module left out is the running module's.
TEST_P(NumerosZeq, ConvenioEModuloPadrao)
{
    TDadosTeste dados(AliasPadrao);
    dados.Convenio(QStringLiteral("Banco do Brasil"), 1, QStringLiteral("123456"), 6);
    const QString anterior = Info.Modulo;
    Info.Modulo = QStringLiteral("ISSQ");

    EXPECT_EQ(Pegar_Numero_Sequencia_Convenio(123456, 10), 2);
    EXPECT_EQ(Pegar_Numero_Sequencia_Convenio(999, 10, QStringLiteral("IPTU")), 2);
    EXPECT_EQ(tzeq_Contar(Banco(), QStringLiteral("SEQUENCIA=6 and MODULO='ISSQ' and REF_PARCELA=10")), 1);
    EXPECT_EQ(tzeq_Contar(Banco(), QStringLiteral("SEQUENCIA=0 and MODULO='IPTU' and REF_PARCELA=10")), 1);

    // The same through the formula functions the layouts call.
    RegistrarFuncoesPagamentos();
    TMathParser parser;
    ParserAddFunction(parser, QStringLiteral("Pegar_Numero_Sequencia"));
    ParserAddFunction(parser, QStringLiteral("Pegar_Numero_Sequencia_Convenio"));
    EXPECT_EQ(parser.Exec(QStringLiteral("Pegar_Numero_Sequencia(6; 10)")).ParaInteiro(), 2);
    EXPECT_EQ(parser.Exec(QStringLiteral("Pegar_Numero_Sequencia(6; 10; 'IPTU')")).ParaInteiro(), 3);
    EXPECT_EQ(parser.Exec(QStringLiteral("Pegar_Numero_Sequencia_Convenio(123456; 10; 'IPTU')")).ParaInteiro(), 3);
    Info.Modulo = anterior;
}

TEST_P(NumerosZeq, SequenciaNegativaRecusada)
{
    EXPECT_THROW(ZeqNumero::PegarNumero(-1, QStringLiteral("IPTU"), 1), ENomeSQLInvalido);
}

INSTANTIATE_TEST_SUITE_P(Servidores, NumerosZeq, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
