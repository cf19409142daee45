// The audit court's annexes window and the Simples Nacional debtors search
// offscreen: their defaults, the run's two boxes, the search's refusals,
// the debt-register-only search and the old services-tax version.

#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "JanelaTeste.h"
#include "frmDeliberacao247.h"
#include "frmDevedoresSimplesNac.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace tstJanelasTribunal {

// The two windows are driven offscreen on top of the debts test database. TEST_P bodies run once
// for each server, so rows and expected texts have to hold on every one of them.
class JanelasTribunal : public TesteJanela<TesteBancoDividas>
{
protected:
    // Leaves one PONF row in UVE_VERSOES: the delete clears whatever was registered before, then
    // the insert writes the wanted version. Call it before building the debtors window, which
    // warns and closes on 6.000000 and works on 7.000000.
    static void Versao(const char *versao)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_VERSOES where MODULO = 'PONF'"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('PONF', :V)"),
                    {{QStringLiteral("V"), QString::fromLatin1(versao)}});
    }
};

TEST_P(JanelasTribunal, Deliberacao247MarcaTodosEAvisaOResultado)
{
    TfrmDeliberacao247 janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Deliberação 247/08"));
    EXPECT_EQ(janela.sedtCompetencia->value(), 2019);
    // ASSERT rather than EXPECT, because item(i) returns null beyond the end and the lines below
    // dereference items 0 to 10.
    ASSERT_EQ(janela.cklbAnexos->count(), 11);
    EXPECT_TRUE(janela.edtCaminhoArquivo->isReadOnly());
    EXPECT_TRUE(TfrmDeliberacao247::AlteraTagForm());

    // The box drives the list both ways: ticking it checks all eleven annexes and locks the list,
    // unticking it unlocks the list and clears the checks. The run below therefore starts with
    // nothing selected.
    janela.ckbTodos->setChecked(true);
    EXPECT_FALSE(janela.cklbAnexos->isEnabled());
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(janela.cklbAnexos->item(i)->checkState(), Qt::Checked);
    Capturar(janela, QStringLiteral("deliberacao247_janela"));
    janela.ckbTodos->setChecked(false);
    EXPECT_TRUE(janela.cklbAnexos->isEnabled());
    EXPECT_EQ(janela.cklbAnexos->item(0)->checkState(), Qt::Unchecked);

    auto pasta = PastaTemporariaTeste(QStringLiteral("deliberacao247_janela"));
    // Read-only stops typing, not setText, so the test can put the folder in without going through
    // a folder dialog.
    janela.edtCaminhoArquivo->setText(QDir::toNativeSeparators(pasta->path()));
    // Collects the messages and alert lists of the runs below. The lists are never emptied, so the
    // expected sizes grow from run to run: 1, 2, then 3 messages.
    TDialogosTeste dialogos;
    janela.cklbAnexos->item(9)->setCheckState(Qt::Checked); // X: no content
    janela.btnGerar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Deliberação 247/08"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Anexo(s) gerado(s) com sucesso!"));
    EXPECT_FALSE(janela.ProgressBar->isVisible());
    EXPECT_TRUE(dialogos.alertas.isEmpty());

    // A directory holding the name of annex V's file keeps that file from being written, which
    // forces a failure for one annex alone. Annex X is still checked from the first run and must
    // not appear among the failures.
    ASSERT_TRUE(QDir(pasta->path()).mkdir(QStringLiteral("AnexoV.pdf")));
    janela.cklbAnexos->item(4)->setCheckState(Qt::Checked);
    janela.btnGerar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].titulo, QStringLiteral("Atenção!!"));
    EXPECT_EQ(dialogos.mensagens[1].texto,
              QStringLiteral("Erro na geração do(s) anexo(s) (V : Arrecadação dos Maiores Contribuintes de IPTU , ) !\r"
                             "Por favor, entre em contato com o Suporte Técnico."));
    EXPECT_TRUE(QFile::exists(pasta->filePath(QStringLiteral("Log.txt"))));
    // The failed annex is listed with its error.
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas[0].titulo, QStringLiteral("Deliberação 247/08"));
    ASSERT_EQ(dialogos.alertas[0].linhas.size(), 1);
    // Column 0 holds the annex as the list shows it, trailing space included; the same space
    // stands before the comma in the message above. Column 1 holds the error, checked just for
    // being filled in.
    EXPECT_EQ(dialogos.alertas[0].linhas[0].at(0).toString(),
              QStringLiteral("V : Arrecadação dos Maiores Contribuintes de IPTU "));
    EXPECT_FALSE(dialogos.alertas[0].linhas[0].at(1).toString().isEmpty());

    // A lost connection ends the run and reaches the clerk as its error:
    // no refusal list, no log.
    ASSERT_TRUE(QFile::remove(pasta->filePath(QStringLiteral("Log.txt"))));
    // Items 4 and 9 are still checked and AnexoV.pdf is still a directory, so annex V could fail
    // again. The expected outcome shows that the lost connection takes precedence over the
    // per-annex failure list.
    janela.cklbAnexos->item(0)->setCheckState(Qt::Checked);
    Banco().DerrubarConexao();
    janela.btnGerar->click();
    // Reopened before the first assertion: a failing ASSERT leaves the test at once and would
    // otherwise leave the connection down.
    Banco().ReabrirConexao();
    ASSERT_EQ(dialogos.mensagens.size(), 3);
    EXPECT_EQ(dialogos.mensagens[2].titulo, QStringLiteral("Deliberação 247/08"));
    EXPECT_EQ(dialogos.mensagens[2].texto, QStringLiteral("A conexão com o banco de dados foi perdida."));
    // Still the one alert of the second run; the third adds none.
    EXPECT_EQ(dialogos.alertas.size(), 1);
    EXPECT_FALSE(QFile::exists(pasta->filePath(QStringLiteral("Log.txt"))));
    EXPECT_FALSE(janela.ProgressBar->isVisible());
}

TEST_P(JanelasTribunal, DevedoresSimplesRecusasEPesquisa)
{
    Versao("7.000000");
    TDadosTeste dados(AliasPadrao);
    const int pessoa = dados.Pessoa(QStringLiteral("Carlos Optante"));
    dados.Tributo(QStringLiteral("86"), QStringLiteral("KOLT"), QStringLiteral("Taxa do Simples"), 0);
    TDividaTeste divida;
    // The debtor is a bare person with no business registered, which is what later yields "N" in
    // Adepto_Simples.
    divida.Devedor = pessoa;
    divida.Tributo = QStringLiteral("86");
    divida.Inscricao = QStringLiteral("DA-86");
    dados.Divida(divida, 321);

    TfrmDevedoresSimplesNac janela;
    // The window must really be shown, since isVisible() is false for a child of a hidden window
    // and the check after switching to button 1 would fail.
    janela.show();
    TDialogosTeste dialogos;
    EXPECT_FALSE(janela.chkSomenteModulo->isVisible());
    EXPECT_TRUE(janela.chkAdeptoSimples->isChecked());
    EXPECT_EQ(janela.lkpModulos->currentIndex(), -1);

    // Two refusals in a row: button 0 mode without a person, then button 1 mode with neither
    // inscription nor module. The second message gathers both reasons instead of stopping at the
    // first.
    janela.btnPesquisar->click();
    janela.rdgPesquisa->button(1)->click();
    EXPECT_TRUE(janela.chkSomenteModulo->isVisible());
    janela.btnPesquisar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Selecione uma pessoa clicando no botão sinalizado por \"...\"!"));
    EXPECT_EQ(dialogos.mensagens[1].texto,
              QStringLiteral("Não foi possível executar a pesquisa: \rÉ necessário digitar uma inscrição, \r"
                             "É necessário selecionar um módulo"));

    // By the person: the debt register only, the person without business
    // listed with "N" once the Simples condition is off.
    janela.rdgPesquisa->button(0)->click();
    // Set directly in place of picking a person with the "..." button.
    janela.idPessoa = pessoa;
    janela.chkSomenteDiv->setChecked(true);
    // chkAdeptoSimples is still ticked by default, so the debt is filtered out and the search
    // reports nothing found. Unticking it below brings the row in, and the message count staying
    // at 3 shows that a successful search is silent.
    janela.btnPesquisar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 3);
    EXPECT_EQ(dialogos.mensagens[2].texto, QStringLiteral("Não há dívidas para a Pessoa pesquisada!"));
    janela.chkAdeptoSimples->setChecked(false);
    janela.btnPesquisar->click();
    EXPECT_EQ(dialogos.mensagens.size(), 3);
    TConjuntoDados &extrato = janela.Extrato();
    ASSERT_EQ(extrato.Quantidade(), 1);
    extrato.Primeiro();
    EXPECT_EQ(extrato.Valor(QStringLiteral("Modulo")).toString(), QStringLiteral("KOLT"));
    EXPECT_EQ(extrato.Valor(QStringLiteral("Adepto_Simples")).toString(), QStringLiteral("N"));
    Capturar(janela, QStringLiteral("devedores_simples_janela"));

    // An inscription whose person is not found.
    janela.rdgPesquisa->button(1)->click();
    // Both fields are now filled, so the search passes the refusals and ends in the "not found"
    // message, worded for an inscription instead of a person.
    janela.lkpModulos->setCurrentIndex(0);
    janela.edtInscricao->setText(QStringLiteral("NINGUEM"));
    janela.btnPesquisar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 4);
    EXPECT_EQ(dialogos.mensagens[3].texto, QStringLiteral("Não há dívidas para a Inscrição pesquisada!"));
    // The row found earlier by person is gone after the empty search, so printing is refused as
    // well.
    janela.btnImprimir->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não há dados a serem impressos!"));
}

TEST_P(JanelasTribunal, DevedoresSimplesComMobiliarioAntigoAvisaEFecha)
{
    Versao("6.000000");
    // Has to exist before show(), because the warning is raised while the window is being shown.
    TDialogosTeste dialogos;
    // On the heap because WA_DeleteOnClose makes Qt delete the window; a local one would be
    // destroyed twice. The QPointer turns null when that happens.
    auto *janela = new TfrmDevedoresSimplesNac;
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> vigia(janela);
    janela->show();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Este relatório funcionará somente em versões iguais ou superiores \ra 7.0.0.0 do módulo "
                             "Mobiliário!\r\rAtualize o módulo Mobiliário para continuar."));
    // A close queued during show() runs here. processEvents() does not deliver deferred deletions,
    // so those are sent explicitly on the next line.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome counts as closed: already destroyed, or alive but hidden. In the second case
    // the delete below frees it; in the first it deletes null, which does nothing.
    EXPECT_TRUE(vigia.isNull() || !vigia->isVisible());
    delete vigia.data();
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelasTribunal, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstJanelasTribunal
