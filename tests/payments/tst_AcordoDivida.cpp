#include "AcordoDivida.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

using AcordoDivida = TesteBanco;

// D012 null and D012 0 both mean "no agreement", read back from either
// server and asked in code or in SQL; any carnê number means one.
TEST_P(AcordoDivida, NuloEZeroSaoSemAcordo)
{
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D012, D029) values (1, 'IPTU', null, 0)"));
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D012, D029) values (2, 'IPTU', 0, 0)"));
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D012, D029) values (3, 'IPTU', 17, 1)"));

    TConsulta lidas(AliasPadrao);
    lidas.Preparar(QStringLiteral("select D000, D012 from KOLT_LDIVIDA order by D000"));
    lidas.Executar();
    QList<bool> semAcordo;
    while (lidas.Proximo())
        semAcordo.append(SemAcordo(lidas.Valor(QStringLiteral("D012"))));
    EXPECT_EQ(semAcordo, QList<bool>({true, true, false}));

    TConsulta filtradas(AliasPadrao);
    filtradas.Preparar(QStringLiteral("select A.D000 from KOLT_LDIVIDA A where %1 order by A.D000")
                           .arg(CondicaoSemAcordo(u"A.D012")));
    filtradas.Executar();
    QList<int> chaves;
    while (filtradas.Proximo())
        chaves.append(filtradas.Valor(QStringLiteral("D000")).toInt());
    EXPECT_EQ(chaves, QList<int>({1, 2}));

    // Values as a grid or a file may hand them.
    EXPECT_TRUE(SemAcordo(QVariant()));
    EXPECT_TRUE(SemAcordo(QVariant(QMetaType(QMetaType::Int))));
    EXPECT_TRUE(SemAcordo(QString()));
    EXPECT_TRUE(SemAcordo(0.0));
    EXPECT_FALSE(SemAcordo(QStringLiteral("17")));
    EXPECT_FALSE(SemAcordo(qlonglong(17)));
}

INSTANTIATE_TEST_SUITE_P(Servidores, AcordoDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
