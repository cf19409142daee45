// The court picker after a return file: the batch's courts listed, an
// address chosen through the address picker, a municipality chosen from the
// list, and the rows saved onto the courts.

#include "BancoTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "EditoresGrade.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "JanelaTeste.h"
#include "PegarImovel.h"
#include "RetornoForum.h"
#include "frmVarasArquivo.h"

#include <QAbstractItemModel>

#include <gtest/gtest.h>

namespace {

// Drives the court window from seeded rows to the saved table, without a user. SetUp puts a
// municipality, a street, two courts and two processes of batch 900 in the database and registers
// a function that answers for the address picker. The test builds the window from that batch,
// edits cells through the grid's model, hands the window's courts to the saving routine and reads
// KOLT_VARAS back. The registration is made through static calls, so TearDown has to remove it.
class JanelaVarasArquivo : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela<TesteBanco>::SetUp();
        // Clearing the table first leaves one client, the one inserted below with municipality
        // 9999001.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_CLIENTES"), {});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF) "
                                   "values (9999001, 'Águas Claras', 'SP')"),
                    {});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO) values ('Cliente', 9999001)"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L003, L004) "
                                                "values (77, 'RUA', 'Das Flores')"),
                    {});
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_VARAS (ID_VARA, ID_ENDERECO, NR_VARA, ST_VARA) "
                                                "values (40, -1, 2, 1)"),
                    {});
        // ST_VARA is left out here, while court 40 has 1. This is the court the last check expects
        // to stay without a municipality.
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_VARAS (ID_VARA, ID_ENDERECO, NR_VARA) values (41, -1, 3)"),
                    {});
        // Both processes share batch 900 but point at different courts, which is why the window is
        // expected to show two rows.
        for (const auto &[execucao, vara] : {std::pair{801, 40}, std::pair{802, 41}})
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, ID_LOTE, ID_VARA) values (:E, 900, :V)"),
                        {{QStringLiteral("E"), execucao}, {QStringLiteral("V"), vara}});
        // Only the code is filled in, so the address text the test later reads in the grid cannot
        // come from this result.
        TFabrica<ISeletorImovel>::RegistrarChamada([](const TArgumentosSelecaoImovel &argumentos) {
            EXPECT_EQ(argumentos.Titulo, QStringLiteral("Endereços"));
            TInfoEnd escolhido;
            escolhido.Codigo = 77;
            return escolhido;
        });
    }

    void TearDown() override
    {
        TFabrica<ISeletorImovel>::Remover();
        TesteJanela<TesteBanco>::TearDown();
    }
};

TEST_P(JanelaVarasArquivo, CompletaAsVarasDoLote)
{
    QStringList municipios;
    for (const auto &[codigo, nome] : TRetornoForum::Municipios())
        municipios << nome;
    TfrmVarasArquivo janela(TRetornoForum::VarasDoLote(900), municipios);
    QAbstractItemModel *modelo = janela.grVaras->model();
    ASSERT_EQ(modelo->rowCount(), 2);
    EXPECT_EQ(modelo->index(0, 0).data().toInt(), 2);
    EXPECT_FALSE(modelo->flags(modelo->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(EditoresDaGrade(*janela.grVaras)->ItensLista(1).size() >= 1);

    janela.EscolherEndereco(0);
    // Street type and name come from DRYX_LOGRA row 77, and nothing follows the dash.
    EXPECT_EQ(modelo->index(0, 2).data().toString(), QStringLiteral("RUA Das Flores - "));
    modelo->setData(modelo->index(0, 1), QStringLiteral("Águas Claras"));
    modelo->setData(modelo->index(0, 3), 120);
    modelo->setData(modelo->index(0, 4), QStringLiteral("SALA 2"));
    // Row 1 gets a municipality but no address, which gives the last check a change that must not
    // be stored.
    modelo->setData(modelo->index(1, 1), QStringLiteral("Águas Claras"));
    janela.show();
    Capturar(janela, QStringLiteral("frmVarasArquivo"));

    TRetornoForum::SalvarVaras(janela.Varas());
    TConsulta vara(AliasPadrao);
    vara.Preparar(QStringLiteral("select ID_ENDERECO, ID_MUNICIPIO, NR_ENDERECO, COMPLEMENTO from KOLT_VARAS "
                                 "where ID_VARA = 40"));
    vara.Executar();
    ASSERT_TRUE(vara.Proximo());
    EXPECT_EQ(vara.Valor(0).toInt(), 77);
    // The cell was given the name 'Águas Claras', while the table must hold its code. Trimming
    // keeps column padding out of the comparison.
    EXPECT_EQ(vara.Valor(1).toString().trimmed(), QStringLiteral("9999001"));
    EXPECT_EQ(vara.Valor(2).toInt(), 120);
    EXPECT_EQ(vara.Valor(3).toString().trimmed(), QStringLiteral("SALA 2"));
    // A court of status 0 without a chosen address is left as it was.
    EXPECT_TRUE(ValorUnicoSQL(AliasPadrao, QStringLiteral("select ID_MUNICIPIO from KOLT_VARAS where ID_VARA = 41"), {})
                    .isNull());
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaVarasArquivo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
