/*
 * Drives the batch selection dialog against a test database and checks when its confirm button is
 * enabled, what it refuses and what filter it hands back. The fixture fixes the global date and
 * inserts one open book tied to IPTU. Each test then stores the destination parameter, builds the
 * dialog and works its widgets as a user would. Global state is put back after each test, so the
 * order of the tests does not matter to it.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "DialogosTeste.h"
#include "F_Filtra_Carne_PorLote.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "Parametros.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

class FiltraCarnePorLote : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        ASSERT_TRUE(TemQApplication());
        // Info is global, so the copy has to be taken before Data is overwritten; TearDown puts it
        // back.
        FInfo = Info;
        // The date limit in the tests hangs on this day: a due date of 21 May 2024 is refused and
        // 20 May is accepted.
        Info.Data = QDate(2024, 5, 20);
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, TIPO_LIVRO, DESCRICAO) "
                                        "values (7, 1, 2024, 'A', 'D', 'Livro IPTU')"));
        // Only IPTU is linked to book 7, which is why choosing PONF leaves BT_Ok disabled.
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (7, 'IPTU')"));
        Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values ('00', 'IPTU', 'IPTU')"));
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }
    // Call this before constructing the dialog, as both tests do. With "1" the dialog reports
    // friendly collection; the test that confirms a book uses "0".
    void Destino(const QString &valor)
    {
        NovoParametro(QStringLiteral("KOLT"), QStringLiteral("NUMLIVOB"), QStringLiteral("NUMLIVOB"), QStringLiteral("C"), 1, 0,
                      valor, QStringLiteral("S"), QString(), QString(), QString(), QString());
        // A failed ASSERT here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(GravaParametro(QStringLiteral("KOLT"), QStringLiteral("NUMLIVOB"), valor));
    }
    TInfo FInfo;
};

// "&Filtrar" needs an open book of the module, also for friendly
// collection, whose texts replace the book's.
TEST_P(FiltraCarnePorLote, CobrancaAmigavelPedeLivroAberto)
{
    Destino(QStringLiteral("1"));
    TF_Filtra_Carne_PorLote dialogo;
    // Qt reports children of an unshown window as not visible, so without this call the two
    // visibility checks below would pass whatever the dialog did.
    dialogo.show();
    EXPECT_FALSE(dialogo.grpPara->isVisible());
    EXPECT_FALSE(dialogo.grLivros->isVisible());
    EXPECT_EQ(dialogo.grpParcelas->title(), QStringLiteral("Filtro de parcelas a serem enviadas para cobrança amigável"));
    EXPECT_FALSE(dialogo.BT_Ok->isEnabled());
    dialogo.CB_TipoLancamento->setCurrentText(QStringLiteral("PONF"));
    EXPECT_FALSE(dialogo.BT_Ok->isEnabled());
    dialogo.CB_TipoLancamento->setCurrentText(QStringLiteral("IPTU"));
    EXPECT_TRUE(dialogo.BT_Ok->isEnabled());
    EXPECT_TRUE(dialogo.CobrancaAmigavel());
    dialogo.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Filtra_Carne_PorLote_amigavel.png")));
}

// The due date may be the inscription date, not a day later; the dialog
// stays open with the warning.
TEST_P(FiltraCarnePorLote, ConfirmacaoConfereDatasETributos)
{
    Destino(QStringLiteral("0"));
    TDialogosTeste dialogos;
    TF_Filtra_Carne_PorLote dialogo;
    dialogo.show();
    dialogo.CB_TipoLancamento->setCurrentText(QStringLiteral("IPTU"));
    MostrarDataNoCampo(dialogo.DE_Vencidas, QDate(2024, 5, 21));
    dialogo.BT_Ok->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens.first().texto,
              QStringLiteral("A data de vencimento não pode ser maior do que a data de inscrição em divida."));
    EXPECT_NE(dialogo.result(), QDialog::Accepted);

    MostrarDataNoCampo(dialogo.DE_Vencidas, QDate(2024, 5, 20));
    dialogo.chkTributos->setChecked(false);
    dialogo.BT_Ok->click();
    // The recorder keeps earlier messages, so the count is cumulative: one for the date, one for
    // the tributes.
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Nenhum Tributo selecionado, selecione algum tributo ou desmarque esse filtro!"));
    dialogo.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Filtra_Carne_PorLote.png")));

    dialogo.chkTributos->setChecked(true);
    dialogo.BT_Ok->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(dialogo.LivroSelecionado, 7);
    EXPECT_EQ(dialogo.DescricaoLivro, QStringLiteral("7 / 2024 - Livro IPTU"));
    const TFiltroCarnesLote filtro = dialogo.Filtro();
    EXPECT_EQ(filtro.Modulo, QStringLiteral("IPTU"));
    EXPECT_EQ(filtro.Modo, ModoInscricaoLote::CarneVencido);
    EXPECT_EQ(filtro.DataVencimento, QDate(2024, 5, 20));
    // With the box checked, an empty list is a valid result; with it unchecked, the same lack of a
    // selection was refused above.
    EXPECT_TRUE(filtro.Tributos.isEmpty());
}

// Runs each test of the fixture once per value returned by ServidoresDeTeste().
INSTANTIATE_TEST_SUITE_P(Servidores, FiltraCarnePorLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
