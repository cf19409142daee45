// The formula picker, offscreen on both servers.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "EntreguesTeste.h"
#include "JanelaModalTeste.h"
#include "frmSelecionaFormula.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

namespace {

// Drives the modal formula picker with formulas inserted straight into the database. Each run
// takes the base set-up, clears the delivered formulas of the default alias and adds its own rows
// through Formula. The callback given to QuandoAbrir plays the clerk, so it is registered before
// SelecionarFormula opens the window, and the code returned is compared with the row that was
// picked.
class SelecionaFormula : public TesteBanco
{
protected:
    // The picker offers the tests' own formulas only.
    void SetUp() override
    {
        TesteBanco::SetUp();
        SemFormulasEntregues(AliasPadrao);
    }
    // KOLT is the default module; a row of another module stays out of the picker even when its
    // type matches the filter.
    void Formula(int codigo, const char *nome, int tipo, const char *modulo = "KOLT")
    {
        Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                        "TABELA) values (%1, '%2', '%3', %4, '', 'KOLT_LDivida')")
                             .arg(codigo)
                             .arg(QString::fromLatin1(modulo), QString::fromLatin1(nome))
                             .arg(tipo));
    }
};

// Nothing to choose gives Null at once; otherwise the clerk must choose and
// confirm, whatever else he tries.
TEST_P(SelecionaFormula, EscolhaObrigatoria)
{
    TDialogosTeste dialogos;
    Formula(901, "Acordo A", 1);
    Formula(902, "Acordo B", 1);
    Formula(903, "Outro modulo", 4, "ABCD");
    // The only type 4 row is 903, and it belongs to ABCD, so nothing is left to choose.
    EXPECT_TRUE(TfrmSelecionaFormula::SelecionarFormula(QStringLiteral("a.tipo = 4")).isNull());

    QuandoAbrir<TfrmSelecionaFormula>([&](TfrmSelecionaFormula *janela) {
        EXPECT_EQ(janela->cbFormula->count(), 2);
        janela->btOK->click();
        janela->close();
        EXPECT_TRUE(janela->isVisible());
        janela->cbFormula->setCurrentIndex(janela->cbFormula->findText(QStringLiteral("Acordo B")));
        janela->btOK->click();
    });
    EXPECT_EQ(TfrmSelecionaFormula::SelecionarFormula(QStringLiteral("a.tipo = 1")).toInt(), 902);
    // One message in all: OK without a choice warns, while the refused close adds none.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Por favor, selecione uma fórmula."));
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!!!"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, SelecionaFormula, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
