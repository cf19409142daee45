// The split dialog of court expenses offscreen on both servers: its bands
// and display texts, a refusal without a kind, and a split of some expenses
// that keeps the dialog open with the others.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "frmDesmembraDespesa.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

// Takes the split dialog through a refusal, a proration and a copy, in one sitting. SetUp creates
// one process with debts of 200 and 100 for the same debtor and expenses of 100 and 30. Marcar
// selects rows in the dialog's own data sets, and Processar works on that selection with the kind
// chosen by a radio button. The steps build on each other: the results add up over the clicks, and
// a split expense leaves the list, so the row numbers shift.
class JanelaDesmembraDespesa : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // The whole Info is copied, not just the user's code, and TearDown puts it back for the
        // tests that follow.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        processo = dados->Execucao(0, QStringLiteral("515"), 2022);
        const int pessoa = dados->Pessoa(devedor);
        for (const double valor : {200.0, 100.0}) {
            TDividaTeste d;
            d.Devedor = pessoa;
            d.Modulo = QStringLiteral("KOLT");
            d.Ano = QStringLiteral("2019");
            d.Ajuizamento = QStringLiteral("S");
            d.Execucao = processo;
            dados->Divida(d, valor);
        }
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D010 = D009 where ID_EXECUCAO = %1").arg(processo));
        const int custas = dados->MotivoTramitacao(QStringLiteral("Custas"), QStringLiteral("V"), 0, 22);
        dados->Tramitacao(processo, custas, 100, QDate(2022, 1, 10));
        dados->Tramitacao(processo, custas, 30, QDate(2022, 2, 10));
    }
    void TearDown() override
    {
        dados.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }
    // Marks a row, counted from 0, by walking there from the first one and editing SELECIONADO.
    // The row must exist, and marks on other rows are kept.
    void Marcar(TConjuntoDados &d, int linha)
    {
        d.Primeiro();
        for (int i = 0; i < linha; ++i)
            d.Proximo();
        d.Editar();
        d.DefinirValor(QStringLiteral("SELECIONADO"), true);
        d.Gravar();
    }

    TInfo FInfo;
    std::unique_ptr<TDadosTeste> dados;
    int processo = 0;
    const QString devedor = QStringLiteral("Maria do Desmembramento");
};

TEST_P(JanelaDesmembraDespesa, BandsTextsAndPartialSplit)
{
    TDialogosTeste dialogos;
    TfrmDesmembraDespesa janela(processo);
    janela.show();
    ASSERT_EQ(janela.GradeDividas()->Bandas().size(), 1);
    EXPECT_EQ(janela.GradeDividas()->Bandas().first().Titulo, QStringLiteral("Dívidas"));
    EXPECT_EQ(janela.GradeDespesas()->Bandas().first().Titulo, QStringLiteral("Despesas"));
    // The debt dictionary's grid columns after the selection, the codes
    // shown by their texts.
    TGradeKolt *grade = janela.GradeDividas();
    const TConjuntoDados &d = janela.DadosDividas();
    ASSERT_EQ(d.Quantidade(), 2);
    // logicalIndex takes the position on screen and gives the column of the data set, so these
    // lines check the order the clerk sees.
    EXPECT_EQ(grade->horizontalHeader()->logicalIndex(0), d.IndiceCampo(QStringLiteral("SELECIONADO")));
    EXPECT_EQ(grade->horizontalHeader()->logicalIndex(1), d.IndiceCampo(QStringLiteral("D000")));
    EXPECT_TRUE(grade->Bandas().first().Campos.contains(QStringLiteral("D019")));
    // Reads row 0, the debt of 200, as the grid displays it, so that a code arrives as its text.
    const auto texto = [&](const QString &coluna) {
        return grade->TextoExibido(grade->model()->index(0, d.IndiceCampo(coluna)));
    };
    EXPECT_EQ(texto(QStringLiteral("D002")), QStringLiteral("Sem Livro"));
    EXPECT_EQ(texto(QStringLiteral("D016")), QStringLiteral("Em Execução"));
    EXPECT_EQ(texto(QStringLiteral("D011")), devedor);
    EXPECT_EQ(texto(QStringLiteral("D010")), QStringLiteral("R$ 200,00"));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("desmembra_despesa_pg.png")
                                                                       : QStringLiteral("desmembra_despesa_fb.png")));

    // No kind chosen: refused, nothing produced.
    janela.TodasDividas()->setChecked(true);
    Marcar(janela.DadosDespesas(), 0);
    janela.Processar()->click();
    EXPECT_TRUE(janela.Desmembramento().Resultado().isEmpty());
    EXPECT_FALSE(dialogos.mensagens.isEmpty());

    // The first expense prorated: 66.67 and 33.33, the other stays.
    janela.Ratear()->setChecked(true);
    // The refused attempt left the selection as it was, so nothing is marked again. The expense of
    // 100 is shared by debt value: 100 x 200 / 300 = 66.67 and 100 x 100 / 300 = 33.33, together
    // exactly 100.
    janela.Processar()->click();
    ASSERT_EQ(janela.Desmembramento().Resultado().size(), 2);
    EXPECT_DOUBLE_EQ(janela.Desmembramento().Resultado().at(0).Valor, 66.67);
    EXPECT_DOUBLE_EQ(janela.Desmembramento().Resultado().at(1).Valor, 33.33);
    EXPECT_EQ(janela.DespesasRestantes(), 1);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.DadosDespesas().Quantidade(), 1);

    // The other copied to the second debt closes the dialog.
    Marcar(janela.DadosDividas(), 1);
    // Row 0 is now the expense of 30, as the first one has left the list. Copying puts its full 30
    // on the marked debt without sharing, and adds one result at position 2.
    Marcar(janela.DadosDespesas(), 0);
    janela.Copiar()->setChecked(true);
    janela.Processar()->click();
    ASSERT_EQ(janela.Desmembramento().Resultado().size(), 3);
    EXPECT_EQ(janela.Desmembramento().Resultado().at(2).IdTramitacao, 3);
    EXPECT_DOUBLE_EQ(janela.Desmembramento().Resultado().at(2).Valor, 30);
    // With no expense left to split, the dialog closes itself as accepted.
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaDesmembraDespesa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
