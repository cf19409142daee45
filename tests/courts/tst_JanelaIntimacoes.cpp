/*
 * Plays the subpoena window by hand against a database with two attorneys and a double of the
 * court. The fixture prepares the user, session, environment and parameters before the window
 * exists and takes them down in reverse. Subpoenas go from the double's lists through the
 * synchronisation into the database, and from there into the counters of the menu and the list of
 * one attorney. The countdown is driven by calling Tique directly, so it needs no real clock.
 * Answers to questions are queued before the click that asks them.
 */
#include "AmbienteTribunal.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfiguracaoAjuizamento.h"
#include "DialogosTeste.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "Parametros.h"
#include "PartesProcesso.h"
#include "Sessoes.h"
#include "TJSPWebService.h"
#include "TribunalSPTeste.h"
#include "frmIntimacoes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>

// The subpoena desk's window: its attorney list and countdown, a
// synchronisation against the court's double, and the list as the clerk
// sees it.

namespace {

// Tries to update the parameter first and creates it only when ParametroGrava reports false, so it
// works whether or not the module already has that code.
void janelaIntimacoes_Parametro(const QString &codigo, const QString &valor)
{
    if (!ParametroGrava(Info.Modulo, codigo, valor))
        NovoParametro(Info.Modulo, codigo, codigo, QStringLiteral("C"), 10, 0, valor, QStringLiteral("S"), QString(),
                      QString(), QString(), QString());
}

} // namespace

class JanelaIntimacoes : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The whole structure is copied, not just the user code, so TearDown can undo whatever a
        // test or the window changes in it.
        FInfo = Info;
        Info.Codigo_Usuario = 12;
        // Registers the logged attorney in a factory shared by the program; TearDown removes it so
        // that later tests do not find it.
        RegistrarProcuradorLogado();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                   "values (12, 'BRUNO', 'Bruno', 'N')"),
                    {});
        Sessoes().open();
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        janelaIntimacoes_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("N"));
        janelaIntimacoes_Parametro(QStringLiteral("MDCFVIIT"), QStringLiteral("0"));
        GravarConfiguracao(35, QStringLiteral("1"));
        // The linked user is 10 + id, so attorney 1 belongs to user 11 and attorney 2 to user 12,
        // the one logged on here.
        for (int id : {1, 2})
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, ID_USUARIO, "
                                       "ADM_INTIMACAO, ADM_PET_EXCLUSAO) values (:ID, :NOME, 'S', :U, 0, 0)"),
                        {{QStringLiteral("ID"), id},
                         {QStringLiteral("NOME"), id == 1 ? QStringLiteral("Dra. Ana") : QStringLiteral("Dr. Bruno")},
                         {QStringLiteral("U"), 10 + id}});
    }
    void TearDown() override
    {
        FAmbiente.reset();
        Sessoes().close();
        TFabrica<IProcuradorLogado>::Remover();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    TTribunalSPTeste FTribunal;
    TDialogosTeste FDialogos;

private:
    TInfo FInfo;
    // Held by pointer, unlike the two doubles, so that it is created after the database is ready
    // and released before the session closes.
    std::unique_ptr<TAmbienteTribunal> FAmbiente;
};

// The countdown shows 04:59 after a second and refreshes the counters at
// zero; a synchronisation from the window ends with its message and the
// list shows the subpoenas of the attorney clicked, rendered to a picture.
TEST_P(JanelaIntimacoes, ContagemSincronizacaoELista)
{
    TfrmIntimacoes janela;
    // Rows 1 and 2 are the two attorneys, whose counters are read below from column 1.
    ASSERT_EQ(janela.btvMenu->rowCount(), 3);
    EXPECT_FALSE(janela.btnSincronizar->isHidden());
    janela.Tique();
    EXPECT_EQ(janela.lblTempo->text(), QStringLiteral("04:59"));

    // Three subpoenas wait for acknowledgement and one, number 5, is already autoconfirmed. These
    // are the totals of 3 and 1 in the closing message.
    for (int ato : {1, 2, 3})
        FTribunal.Intimacoes.append(TTribunalSPTeste::TAto::Numero(ato));
    FTribunal.AutoConfirmadas.append(TTribunalSPTeste::TAto::Numero(5));
    auto cliente = std::make_unique<TTJSPWebService>(FTribunal.Url());
    cliente->setPrazoRespostaSegundos(2);
    // The client logs on before it is handed over, because std::move leaves this pointer empty
    // afterwards.
    ASSERT_TRUE(cliente->SolicitaLogon(TAutoridadeTeste::Instituicao()));
    janela.DefinirCliente(std::move(cliente));
    FDialogos.respostas.enqueue(true);
    janela.btnSincronizar->click();
    // last() may not be called on an empty list, hence the ASSERT.
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Sincronização encerrada.\r\n\r\n"
                                                               "Intimações aguardando ciência sicronizadas: 3.\r\n"
                                                               "Intimações autoconfirmadas sincronizadas: 1."));
    // The counters add up to the message: 2 + 1 waiting and 0 + 1 autoconfirmed.
    EXPECT_EQ(janela.btvMenu->item(1, 1)->text(), QStringLiteral("2 / 0"));
    EXPECT_EQ(janela.btvMenu->item(2, 1)->text(), QStringLiteral("1 / 1"));

    // Moves one waiting subpoena to attorney 2 directly in the table, so the window cannot show it
    // until it reads the counters again.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = 2 where ID_INTIMACAO = 1"), {});
    // Five minutes are 5 x 60 = 300 ticks, one full cycle: the countdown passes zero, the counters
    // are read again and the label is back at 05:00. The first numbers become 1 and 2, while the
    // autoconfirmed ones do not move.
    for (int segundo = 0; segundo < 300; ++segundo)
        janela.Tique();
    EXPECT_EQ(janela.lblTempo->text(), QStringLiteral("05:00"));
    EXPECT_EQ(janela.btvMenu->item(1, 1)->text(), QStringLiteral("1 / 0"));
    EXPECT_EQ(janela.btvMenu->item(2, 1)->text(), QStringLiteral("2 / 1"));

    janela.AbrirProcurador(2);
    ASSERT_EQ(janela.Linhas().size(), 2);
    EXPECT_EQ(janela.lblSelecionadas->text(), QStringLiteral(" Nenhuma intimação selecionada"));
    // The ticks are set on the grid's source model, so the test does not depend on how the grid
    // orders its rows. The cast gives null for another kind of model, which the ASSERT catches.
    auto *modelo = qobject_cast<QStandardItemModel *>(janela.grdIntimacoes->ModeloOrigem());
    ASSERT_TRUE(modelo);
    modelo->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(janela.lblSelecionadas->text(), QStringLiteral(" 1 intimação selecionada"));
    modelo->item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(janela.lblSelecionadas->text(), QStringLiteral(" 2 intimações selecionadas"));
    janela.show();
    // Lets the pending show and layout events run before the window is grabbed for the picture.
    QCoreApplication::processEvents();
    const QString pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("imagens"));
    // Saving a picture does not create its folder, so the path is made first.
    QDir().mkpath(pasta);
    EXPECT_TRUE(janela.grab().save(QDir(pasta).filePath(QStringLiteral("frmIntimacoes.png"))));
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaIntimacoes, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
