/*
 * Tests the tribute window TF_Tributos: editing a tribute, and keeping its lines of legal basis.
 * The fixture creates the tribute T1, and each test moves the window's list to it before acting.
 * Rights are given per test, which shows that the right over tributes and the right over legal
 * lines work independently. Button clicks drive the window, queued answers reply to its questions,
 * and the outcome is read from its state and from the database.
 */
#include "F_Tributos.h"

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Info.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

class TributosJanela : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (!TemQApplication())
            GTEST_SKIP() << "needs a QApplication";
        FInfo = Info;
        // Set after the copy in FInfo is taken, so TearDown brings back the previous user.
        Info.Codigo_Usuario = 1;
        TDadosTeste dados(AliasPadrao);
        dados.Tributo(QStringLiteral("T1"), QStringLiteral("KOLT"), QStringLiteral("TAXA UM"), 0);
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }
    TInfo FInfo;
};

// Editing through the window: the checks give the stored options, the
// empty description is refused with the field kept in edit, and a save
// leaves the window browsing.
TEST_P(TributosJanela, EditarESalvar)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_TRIBU")});
    TDialogosTeste dialogos;
    TF_Tributos janela;
    janela.show();
    ASSERT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.first().texto.toStdString();
    // The edit button acts on the current record, so the list has to stand on T1 first.
    ASSERT_TRUE(janela.Cadastro().Tributos().Localizar(QStringLiteral("TRIBUTO"), QStringLiteral("T1")));
    janela.btnEditar->click();
    ASSERT_TRUE(janela.EditandoTributo());
    janela.chkNaoJuros->setChecked(true);
    janela.cmbPagVoluntario->setCurrentIndex(0);
    // With the description empty the save must be refused; the check and the choice made above
    // stay in the controls and are stored by the second save.
    janela.edtDescricao->clear();
    janela.btnSalvar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Verificação"));
    EXPECT_TRUE(janela.EditandoTributo());

    janela.edtDescricao->setText(QStringLiteral("TAXA UM ALTERADA"));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("tributos_pg.png") : QStringLiteral("tributos_fb.png")));
    janela.btnSalvar->click();
    EXPECT_FALSE(janela.EditandoTributo());
    // The options are kept together in one text column, and with chkNaoJuros set the row must hold
    // 101. The choice at index 0 of cmbPagVoluntario goes to a different table, as S.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select OPCOES_ATUALIZACAO from ZEQ_TRIBUTOS where TRIBUTO = 'T1'")).toString(),
              QStringLiteral("101"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select PAG_VOLUNTARIO from ZEQ_TRIBUTOS_DETALHES where TRIBUTO = 'T1'")).toString(),
              QStringLiteral("S"));
}

// A clerk who may only look at the tributes cannot edit one; the lines of
// legal basis follow their own right: a new line is saved and listed, then
// deleted after the question.
TEST_P(TributosJanela, SoConsultaELinhasDeLei)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_PESQ_TRIBU"), QStringLiteral("KOLT_GERE_TRLEI")});
    TDialogosTeste dialogos;
    TF_Tributos janela;
    janela.show();
    ASSERT_TRUE(janela.Cadastro().Tributos().Localizar(QStringLiteral("TRIBUTO"), QStringLiteral("T1")));
    EXPECT_FALSE(janela.btnEditar->isEnabled());
    // Called directly because click() does nothing on a disabled button; this way the check inside
    // the action itself is tested.
    janela.btnEditarClick();
    EXPECT_FALSE(janela.EditandoTributo());

    janela.pgcTributos->setCurrentIndex(1);
    ASSERT_TRUE(janela.btnNovoLei->isEnabled());
    janela.btnNovoLei->click();
    ASSERT_TRUE(janela.EditandoLei());
    // No legal line exists yet, so the window proposes number 1.
    EXPECT_EQ(janela.edtLinha->value(), 1);
    janela.edtReferencia->setText(QStringLiteral("Lei Complementar 1"));
    janela.edtArtigo->setText(QStringLiteral("10"));
    janela.btnSalvarLei->click();
    // The list is tested before last() because a save can fail without leaving a message.
    ASSERT_FALSE(janela.EditandoLei()) << (dialogos.mensagens.isEmpty() ? std::string() : dialogos.mensagens.last().texto.toStdString());
    EXPECT_EQ(janela.Cadastro().Leis().rowCount(), 1);
    EXPECT_TRUE(janela.btnExcluirLei->isEnabled());

    // The question is answered "no" first, and the line must remain; the "yes" further down
    // removes it.
    dialogos.respostas.enqueue(false);
    janela.btnExcluirLei->click();
    EXPECT_EQ(janela.Cadastro().Leis().rowCount(), 1);
    dialogos.respostas.enqueue(true);
    janela.btnExcluirLei->click();
    EXPECT_EQ(janela.Cadastro().Leis().rowCount(), 0);
    // With the last line gone there is nothing to delete, so the button is disabled although the
    // right is still held.
    EXPECT_FALSE(janela.btnExcluirLei->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Servidores, TributosJanela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
