/*
 * Drives the two judicial-deposit import windows with real clicks and compares their messages,
 * grids and footers with fixed figures. The import tests first fill a temporary folder with
 * fixture files, then let a window read that folder into the test database. From there the data
 * sets are chained by cursor: the current deposit decides which redemptions and balance dates are
 * listed, and the current date decides the header and its instalments. Dialogs never wait for a
 * person, because their answers are prepared before the click that opens them. A last test opens
 * both windows through the main menu.
 */
#include "CenarioDJO.h"
#include "frmImportacaoDJO.h"
#include "frmImportacaoDJO184.h"
#include "JanelasTroca.h"

#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "JanelaTeste.h"
#include "frmSelecaoPasta.h"

#include <QDateTime>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The judicial-deposit windows offscreen: "&Importar" over a chosen folder,
// the count and the failed files, and the browsing of what was stored.

class JanelaImportacaoDJO : public TesteJanela<TesteBanco>
{
protected:
    // Puts one file into the data folder under the given name. An empty array counts as a failed
    // fixture, so it stops here and not later as an odd import count. The function has to stay
    // void, because the ASSERT macros leave it with a bare return.
    void Escrever(const QString &nome, const QByteArray &bytes)
    {
        ASSERT_FALSE(bytes.isEmpty()) << nome.toStdString();
        // The local QFile flushes and closes when it goes out of scope, so the content is complete
        // on disk before an import reads it.
        QFile arquivo(FDados.filePath(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    }
    void Copiar(const QString &fixture) { Escrever(fixture, djo_Fixture(fixture)); }
    // The folder chooser the next "&Importar" opens picks the data folder.
    void EscolherPasta()
    {
        // Registers the action for a chooser that does not exist yet, so this must run before the
        // click. The lambda keeps the fixture pointer and reads the folder path when the chooser
        // opens.
        QuandoAbrir<TfrmSelecaoPasta>([this](TfrmSelecaoPasta *janela) {
            janela->edtCaminho->setText(FDados.path());
            janela->BT_Confirmar->click();
        });
    }
    // Reduces a date field of the current row to its day, so that a time part in the stored value
    // plays no role in the comparison.
    static QDate Data(const TConjuntoDados &dados, const char *campo)
    {
        return dados.Valor(QString::fromLatin1(campo)).toDateTime().date();
    }

    // Google Test builds a new fixture object for each test and server, so each run starts with an
    // empty folder, which is removed with the object.
    QTemporaryDir FDados;
};

// The folder's files imported through the button: the count, the failed
// file listed; the redemptions follow the deposit, the daily balances list
// the dates of its process newest first, and the footers sum what is listed.
TEST_P(JanelaImportacaoDJO, ImportaENavega)
{
    Copiar(QStringLiteral("DJO191_A.RET"));
    Copiar(QStringLiteral("DJO192.ret"));
    Copiar(QStringLiteral("DJO190.RET"));
    // The same 190 content under a second name with 13.03.2024 written into it. This is what gives
    // the process two balance dates, 14 and 13 March, further down.
    Escrever(QStringLiteral("DJO190_ANTERIOR.RET"), djo_Alterado(QStringLiteral("DJO190.RET"), 4, 16, "13.03.2024"));
    QByteArray ruim = djo_Alterado(QStringLiteral("DJO192.ret"), 1, 38, "16.03.2024");
    // Month 13 makes the date impossible while the text keeps its ten characters, so no later
    // position shifts. The error can therefore name the exact field: ten characters from position
    // 2 end at position 11.
    ruim.replace("01.03.2024", "01.13.2024");
    Escrever(QStringLiteral("RUIM.RET"), ruim);

    TDialogosTeste dialogos;
    TfrmImportacaoDJO janela;
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("DJO 190: Movimentações de Saldos de Depósitos Judiciais"));
    EXPECT_EQ(janela.pgcPaginas->tabText(1), QStringLiteral("Saldo Diário"));
    EXPECT_TRUE(janela.Entradas().Vazio());

    // Leaving the chooser imports nothing.
    QuandoAbrir<TfrmSelecaoPasta>([](TfrmSelecaoPasta *janela) { janela->BT_Cancelar->click(); });
    janela.btnImportar->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    EscolherPasta();
    janela.btnImportar->click();
    // The folder holds five files: four are counted in the message and RUIM.RET goes to the alert
    // list, so one bad file does not stop the others. The size is asserted first because the next
    // lines index element 0.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Importar Arquivos"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("4 arquivos importados com sucesso!"));
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas[0].titulo, QStringLiteral("Importar Arquivos"));
    ASSERT_EQ(dialogos.alertas[0].linhas.size(), 1);
    EXPECT_EQ(dialogos.alertas[0].linhas[0].value(0).toString(), QStringLiteral("RUIM.RET"));
    EXPECT_EQ(dialogos.alertas[0].linhas[0].value(1).toString(),
              QStringLiteral("Linha 2, posições 2 a 11 (DTDEPOSITO): data inválida \"01.13.2024\"."));
    EXPECT_FALSE(janela.pbProgresso->isVisible());

    // The deposits on their first row, its two redemptions; the second
    // deposit has one.
    ASSERT_EQ(janela.Entradas().Quantidade(), 2);
    // The row matters as well as the count, since the redemptions checked below belong to the
    // deposit under the cursor.
    EXPECT_EQ(janela.Entradas().Linha(), 0);
    EXPECT_EQ(janela.grdEntradas->TextoRodape(QStringLiteral("VLRDEPOSITO")), QStringLiteral("R$ 30.001.500,75"));
    EXPECT_EQ(janela.Resgates().Quantidade(), 2);
    EXPECT_EQ(janela.grdResgates->TextoRodape(QStringLiteral("VLRRESGATE")), QStringLiteral("R$ 1.500,00"));
    EXPECT_EQ(janela.grdEntradas->model()->headerData(janela.grdEntradas->IndiceColuna(QStringLiteral("VLRDEPOSITO")),
                                                       Qt::Horizontal),
              QStringLiteral("Vl. Depósito"));
    // The suffix tells the servers apart, so the run on one does not overwrite the picture of the
    // other. Nothing compares the image.
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmImportacaoDJO_depositos") +
                                                          (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"))));
    // Moving the cursor is enough to refill the redemptions. The footer follows the new list, from
    // R$ 1.500,00 for two rows to R$ 1.500,75 for one.
    janela.Entradas().Proximo();
    ASSERT_EQ(janela.Resgates().Quantidade(), 1);
    EXPECT_EQ(janela.Resgates().Valor(QStringLiteral("NRDEPOSITO")).toString(), QStringLiteral("9876543210987"));
    EXPECT_EQ(janela.grdResgates->TextoRodape(QStringLiteral("VLRRESGATE")), QStringLiteral("R$ 1.500,75"));

    // The daily balances of the first deposit's process.
    janela.Entradas().Primeiro();
    janela.pgcPaginas->setCurrentWidget(janela.tsSaldoDiario);
    ASSERT_EQ(janela.Datas().Quantidade(), 2);
    EXPECT_EQ(Data(janela.Datas(), "DTMOVIMENTO"), QDate(2024, 3, 14));
    ASSERT_EQ(janela.Cabecalhos().Quantidade(), 1);
    EXPECT_EQ(Data(janela.Cabecalhos(), "DTMOVIMENTO"), QDate(2024, 3, 14));
    EXPECT_EQ(janela.Parcelas().Quantidade(), 2);
    EXPECT_EQ(janela.grdParcelas->TextoRodape(QStringLiteral("VLRSALDOCORRIGIDO")), QStringLiteral("R$ 3.045,00"));
    EXPECT_EQ(janela.grdParcelas->TextoRodape(QStringLiteral("VLRIR")), QStringLiteral("R$ 9,00"));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmImportacaoDJO_saldo") +
                                                          (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"))));
    // Kept to show that the two dates come from different files: 14 March from one 190 file and 13
    // March from its altered copy.
    const int arquivo = janela.Cabecalhos().Valor(QStringLiteral("IDARQUIVO")).toInt();
    janela.Datas().Proximo();
    EXPECT_EQ(Data(janela.Datas(), "DTMOVIMENTO"), QDate(2024, 3, 13));
    ASSERT_EQ(janela.Cabecalhos().Quantidade(), 1);
    EXPECT_NE(janela.Cabecalhos().Valor(QStringLiteral("IDARQUIVO")).toInt(), arquivo);
    EXPECT_EQ(janela.Parcelas().Quantidade(), 2);
    // The count is two for both dates, so it could not reveal a stale list. The matching header
    // key proves that the instalments were reloaded.
    EXPECT_EQ(janela.Parcelas().Valor(QStringLiteral("IDCABECALHO")), janela.Cabecalhos().Valor(QStringLiteral("IDCABECALHO")));

    // Entered again, the page follows the second deposit's process.
    janela.pgcPaginas->setCurrentWidget(janela.tsDepositos);
    // The cursor still stands on the first deposit, where Primeiro left it, so one step reaches
    // the second.
    janela.Entradas().Proximo();
    janela.pgcPaginas->setCurrentWidget(janela.tsSaldoDiario);
    EXPECT_EQ(janela.Datas().Quantidade(), 2);
    EXPECT_EQ(janela.Cabecalhos().Valor(QStringLiteral("NRPROCESSO")).toString(),
              QStringLiteral("0009999-00.2022.8.26.0100"));
    EXPECT_EQ(janela.Parcelas().Quantidade(), 1);

    // "Excluir Arquivo": the stored file the clerk picks goes with its
    // deposits, once confirmed, and the list shows what is left.
    janela.pgcPaginas->setCurrentWidget(janela.tsDepositos);
    // Both answers are queued before the click, which runs the choice and the confirmation to
    // their end before it returns.
    dialogos.escolhas.enqueue(1);   // newest first: 192, then 191
    dialogos.respostas.enqueue(true);
    janela.btnExcluir->click();
    ASSERT_EQ(dialogos.perguntasPadraoNao.size(), 1);
    EXPECT_EQ(dialogos.perguntasPadraoNao[0],
              QStringLiteral("Excluir o arquivo DJO191_A.RET e todos os registros que ele trouxe?"));
    // Both deposits came from DJO191_A.RET, so the list ends up empty. Of the four stored files
    // three remain, which also shows that the rejected RUIM.RET left no row behind.
    EXPECT_TRUE(janela.Entradas().Vazio());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_DJO_ARQUIVOS")).toInt(), 3);
    janela.close();
}

// The 184 window stores its layout and passes over a 191 file; the
// redemptions follow the balance's account and instalment; "Saldo Diário"
// is disabled.
TEST_P(JanelaImportacaoDJO, Janela184)
{
    // Two files go in, but the message counts one and the alert list stays empty: a file of
    // another layout is neither a success nor a failure for this window.
    Copiar(QStringLiteral("DJO184.RET"));
    Copiar(QStringLiteral("DJO191_A.RET"));
    TDialogosTeste dialogos;
    TfrmImportacaoDJO184 janela;
    janela.show();
    EXPECT_EQ(janela.windowTitle(),
              QStringLiteral("DJO 184: Relatório Gerencial de Depósitos Judiciais realizados pelo Executado"));
    EXPECT_FALSE(janela.pgcPaginas->isTabEnabled(janela.pgcPaginas->indexOf(janela.tsSaldoDiario)));
    // Called directly with the path, so there is no folder chooser to answer in this test.
    janela.Importar(FDados.path());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("1 arquivo importado com sucesso!"));
    EXPECT_TRUE(dialogos.alertas.isEmpty());
    ASSERT_EQ(janela.Entradas().Quantidade(), 1);
    EXPECT_EQ(janela.Resgates().Quantidade(), 1);
    EXPECT_EQ(janela.grdResgates->TextoRodape(QStringLiteral("VLR_CAPITAL")), QStringLiteral("R$ 200,00"));
    EXPECT_EQ(janela.grdEntradas->TextoRodape(QStringLiteral("VLR_SALDO_CAPITAL")), QStringLiteral("R$ 950,00"));
    // The label is read from the field definition of the data set, not from the grid's header.
    EXPECT_EQ(janela.Resgates().Campo(QStringLiteral("DT_RESGATE_PERIODO")).Rotulo, QStringLiteral("Data Resgate"));
    EXPECT_EQ(Data(janela.Resgates(), "DT_RESGATE_PERIODO"), QDate(2024, 2, 20));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmImportacaoDJO184") +
                                                          (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"))));
    janela.close();
}

// The menu's rows open both windows for a clerk with the import key.
TEST_P(JanelaImportacaoDJO, MenuAbreAsJanelas)
{
    // Signing in comes first, so the main window and its menu are built for a clerk who already
    // holds the key.
    EntrarComo(80, QStringLiteral("DEPOSITOS"), {QStringLiteral("KOLT_GERE_IMPDJO")});
    TDialogosTeste dialogos;
    TPrincipalTeste principal(RegistrarJanelasTroca);
    auto *djo = principal.AbrirPeloMenu<TfrmImportacaoDJO>(89);
    // Fatal on null, because the next line dereferences the pointer.
    ASSERT_NE(djo, nullptr);
    EXPECT_EQ(djo->AuditStr, QStringLiteral("Importação e Consulta de Arquivos de Depósitos Judiciais"));
    auto *djo184 = principal.AbrirPeloMenu<TfrmImportacaoDJO184>(94);
    ASSERT_NE(djo184, nullptr);
    // Opening the second window must leave the first one open, hence two subwindows.
    EXPECT_EQ(principal.Area->subWindowList().size(), 2);
    principal.Area->closeAllSubWindows();
    // The registration made through RegistrarJanelasTroca is undone here, so that it does not
    // carry over into later tests.
    LimparRegistroJanelas();
}

// Each TEST_P above runs once per server that ServidoresDeTeste returns. A new test in this
// fixture is thus run against all of them and must not assume one database.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaImportacaoDJO, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
