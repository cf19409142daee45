#include "AlteracoesPrograma.h"
#include "AtualizadorBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoTeste.h"
#include "DialogosTeste.h"
#include "Info.h"

#include <gtest/gtest.h>

// A customer's database, at 9.099 when it meets the program, and a database
// the program makes new end with the same schema: one road for both.

namespace {

const TVersaoModulo catbn_Programa{9, 186};

// The customer's road: the start-up upgrade with every question answered
// Yes, which ends the program, then the next start, which finds the
// database at the program's version and completes what every database
// gets.
QStringList catbn_Cliente(TServidorTeste servidor)
{
    const TBancoTeste banco(servidor, AliasPadrao, TModeloBanco::Base);
    TRegistroAlteracoes registro;
    RegistrarAlteracoesPrograma(registro);
    TDialogosTeste dialogos;
    for (int i = 0; i < 20; ++i)
        dialogos.respostas << true;
    EXPECT_TRUE(Encerrou(dialogos, [&] { TAtualizadorBanco(catbn_Programa, registro).Executar(); }));
    EXPECT_EQ(banco.Valor(QStringLiteral("select VERSAO from UVE_VERSOES where MODULO = 'KOLT'")).toString(),
              QStringLiteral("9.000186"));
    const qsizetype perguntas = dialogos.perguntas.size();
    TAtualizadorBanco(catbn_Programa, registro).Executar();
    EXPECT_EQ(dialogos.perguntas.size(), perguntas) << "the second start asks nothing";
    return CatalogoDoBanco(AliasPadrao, servidor);
}

// The new database as the program makes it (scripts/run, an embedded
// database's first start).
QStringList catbn_Novo(TServidorTeste servidor)
{
    const TBancoTeste banco(servidor, AliasPadrao, TModeloBanco::Programa);
    return CatalogoDoBanco(AliasPadrao, servidor);
}

class CatalogoBancoNovo : public testing::TestWithParam<TServidorTeste>
{
protected:
    void SetUp() override
    {
        FModulo = Info.Modulo;
        Info.Modulo = QStringLiteral("KOLT");
    }
    void TearDown() override { Info.Modulo = FModulo; }

private:
    QString FModulo;
};

TEST_P(CatalogoBancoNovo, ClienteAtualizadoENovoTemOMesmoSchema)
{
    const QStringList cliente = catbn_Cliente(GetParam());
    const QStringList novo = catbn_Novo(GetParam());
    ASSERT_FALSE(novo.isEmpty());
    QStringList soNoCliente = LinhasSoEm(cliente, novo);
    // The table the upgrade locks on Firebird is made by the first upgrade
    // a database meets at start-up; a new database gets it at its first.
    soNoCliente.removeIf([](const QString &linha) { return linha.contains(QLatin1String("UVE_ATUALIZACAO_BLOQUEIO")); });
    EXPECT_EQ(soNoCliente, QStringList());
    EXPECT_EQ(LinhasSoEm(novo, cliente), QStringList());
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, CatalogoBancoNovo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
