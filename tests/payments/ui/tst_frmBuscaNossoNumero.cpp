/*
 * Drives the search window against the servers that ServidoresDeTeste returns. One test seeds a
 * guide number and its registration row, types the number, searches, and then searches again for a
 * number that finds nothing. TDialogosTeste collects the notices, so both their absence and their
 * text can be checked.
 */
#include "frmBuscaNossoNumero.h"

#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class BuscaNossoNumeroJanela : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The database is prepared first; a skip raised in SetUp keeps the test body from running
        // at all.
        TesteBanco::SetUp();
        if (!TemQApplication())
            GTEST_SKIP() << "needs a QApplication";
    }
};

// Letters vanish as they are typed; a number found shows its row and its
// registration card; one not found says so.
TEST_P(BuscaNossoNumeroJanela, DigitarEPesquisar)
{
    TDadosTeste dados(AliasPadrao);
    const int sequencia = dados.Sequencia(QStringLiteral("Sequência"));
    const int guia = dados.Guia(QStringLiteral("KOLT"), QDate(2024, 4, 1), 40, 3);
    dados.Numero(sequencia, 4321, QStringLiteral("ZEQ"), guia);
    Banco().Executar(QStringLiteral("insert into ZEQ_NUMERO_REGISTRO (SEQUENCIA, NUMERO, STATUS, SACADO) values (%1, 4321, 3, 'FULANO')").arg(sequencia));

    TDialogosTeste dialogos;
    TfrmBuscaNossoNumero janela;
    janela.show();
    // Sent as key presses: 4a3b2-1 loses a, b and the hyphen, which leaves the seeded 4321.
    QTest::keyClicks(janela.edtNumero, QStringLiteral("4a3b2-1"));
    EXPECT_EQ(janela.edtNumero->text(), QStringLiteral("4321"));
    ASSERT_TRUE(janela.btnPesquisar->isEnabled());
    janela.btnPesquisar->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    ASSERT_EQ(janela.Busca().Resultado().rowCount(), 1);
    ASSERT_EQ(janela.lstRegistro->count(), 1);
    EXPECT_TRUE(janela.lstRegistro->item(0)->text().startsWith(QStringLiteral("Situação: Registrado")));
    EXPECT_TRUE(janela.btnImprimir->isEnabled());
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("busca_nosso_numero_pg.png")
                                                                     : QStringLiteral("busca_nosso_numero_fb.png")));

    // Changing the text must disable printing by itself, before the next search, so the button
    // cannot refer to the earlier result.
    janela.edtNumero->setText(QStringLiteral("999"));
    EXPECT_FALSE(janela.btnImprimir->isEnabled());
    janela.btnPesquisar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Nosso Numero nao Localizado."));
}

INSTANTIATE_TEST_SUITE_P(Servidores, BuscaNossoNumeroJanela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
