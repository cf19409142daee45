/*
 * Checks the key field, the renaming of an entry and the version check of TF_Tabelas on a real
 * database. The fixture stores one table, 901, with the entry A1 and its value 3.5. Each test
 * first sets the version with Versao and only then builds the window. The results are read from
 * the window, from the recorded dialog messages and from the database.
 */
#include "F_Tabelas.h"

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "Info.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class TabelasJanela : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (!TemQApplication())
            GTEST_SKIP() << "needs a QApplication";
        FInfo = Info;
        // The rename test selects no table itself and expects exactly one entry, so the window has
        // to open on table 901, which has just A1.
        Banco().Executar(QStringLiteral("insert into UVE_CADASTRO_TABELAS (ID, DESCRICAO, TIPO, MODULO, POSSUI_VALOR) "
                                        "values (901, 'AAA TABELA COM VALOR', 'U', 'KOLT', 'S')"));
        Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) values (901, 'A1', 'Um', 'S')"));
        Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS_VLR (COMPETENCIA, ID, CHAVE, VALOR) values ('', 901, 'A1', 3.5)"));
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }
    // Writes the same version to both tables, so that they agree whichever of them is read. Call
    // it before the window is built.
    void Versao(const QString &versao)
    {
        Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '%1' where MODULO = 'UVEZ'").arg(versao));
        Banco().Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '%1' where MODULO = 'UVEZ'").arg(versao));
    }
    TInfo FInfo;
};

// The key field takes 1 to 8 letters or digits; a rename through the
// window keeps the value under the new key.
TEST_P(TabelasJanela, RenomearPelaJanela)
{
    Versao(QStringLiteral("9.000090"));
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_TABEL")});
    TDialogosTeste dialogos;
    TF_Tabelas janela;
    janela.show();
    ASSERT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.first().texto.toStdString();
    ASSERT_EQ(janela.Tabelas().Entradas().rowCount(), 1);
    janela.btnEditarClick();
    ASSERT_TRUE(janela.Editando());
    janela.edtChave->clear();
    // Typed as key events, since QLineEdit does not apply a validator to setText. Nine characters
    // are sent and the ninth is dropped, leaving ABCDEFGH.
    QTest::keyClicks(janela.edtChave, QStringLiteral("ABCDEFGH9"));
    EXPECT_EQ(janela.edtChave->text(), QStringLiteral("ABCDEFGH"));
    janela.edtChave->clear();
    // The space, the hyphen and the accented letter are each refused without stopping the input,
    // so B and 2 remain.
    QTest::keyClicks(janela.edtChave, QStringLiteral("B 2-Ç"));
    EXPECT_EQ(janela.edtChave->text(), QStringLiteral("B2"));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("tabelas_pg.png") : QStringLiteral("tabelas_fb.png")));
    ASSERT_TRUE(janela.btnSalvarClick());
    // The value was stored under A1; finding 3.5 under B2 shows that the rename also reached the
    // table of values.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VALOR from UVE_TABELAS_DESCRITIVAS_VLR where CHAVE = 'B2'")).toDouble(), 3.5);
    EXPECT_FALSE(janela.Editando());
}

TEST_P(TabelasJanela, VersaoAntigaNaoAbre)
{
    // This version lies just below the 9.87 named in the message, while the 9.000090 of the other
    // test is accepted.
    Versao(QStringLiteral("9.000086"));
    // The recorder must exist before the window, whose message would otherwise not be caught.
    TDialogosTeste dialogos;
    TF_Tabelas janela;
    janela.show();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Esta versao requer o UVE na versao 9.87 ou superior"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, TabelasJanela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
