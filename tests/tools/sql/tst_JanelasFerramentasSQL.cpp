/*
 * Drives the SQL console and the table explorer as real windows over a live database, with each
 * test run once per server that ServidoresDeTeste() returns. The fixture makes a three-row table
 * and puts a known user in the global Info. The explorer tests then add the grants or user rights
 * they need before building the window, since the listing depends on them. Answers to dialogs are
 * queued in TDialogosTeste ahead of the call that asks, and the messages shown pile up there, so
 * later size checks count from the last clear.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Excecoes.h"
#include "Dialeto.h"
#include "ExploradorTabelas.h"
#include "F_Explorer.h"
#include "F_Padrao.h"
#include "FerramentasSQL.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "frmShowSQL.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QCheckBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// One picture per window under the build folder, to look at.
void GuardarImagem(QWidget &janela, const char *nome)
{
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QLatin1String(nome)));
}

} // namespace

// On the bare base: these tests count and reshape what the base holds
// before the upgrade steps add their own.
class JanelasFerramentasSQL : public TesteBancoBase
{
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once and GoogleTest skips the test body, but it
        // still calls TearDown, which is why TearDown repeats this check before touching Info or
        // the base.
        ASSERT_TRUE(TemQApplication()) << "as janelas precisam de uma QApplication";
        TesteBanco::SetUp();
        // Info is global to the program, so the tests change it only after this copy is taken;
        // TearDown puts it back before the base class closes down.
        FInfoAntes = Info;
        Info.Modulo = QStringLiteral("KOLT");
        // The same code 12 is written into the grants and given to CriarUsuarioTeste in the tests
        // below; changing it in one place would leave the explorer without its tables.
        Info.Codigo_Usuario = 12;
        Info.SysAdmin = true;
        ConfAcessos1().Limpar();
        Banco().Executar(QStringLiteral("create table TX_CONTRIBUINTES (ID integer not null, NOME varchar(40), "
                                        "BAIRRO varchar(30))"));
        // Two of the three rows are in Centro, which is where the two rows expected from the
        // console's filtered query come from. The accented names go through fromUtf8 to survive as
        // Unicode.
        const char *nomes[][2] = {{"Maria da Silva", "Centro"}, {"João Pereira", "Vila Nova"},
                                  {"Conceição Alves", "Centro"}};
        for (int i = 0; i < 3; ++i) {
            // The number fills %1 first, then the two-string arg() fills %2 and %3 in a single
            // pass. For i = 0 this gives values (1, 'Maria da Silva', 'Centro').
            Banco().Executar(QStringLiteral("insert into TX_CONTRIBUINTES values (%1, '%2', '%3')")
                                 .arg(i + 1)
                                 .arg(QString::fromUtf8(nomes[i][0]), QString::fromUtf8(nomes[i][1])));
        }
    }
    void TearDown() override
    {
        if (!TemQApplication())
            return;
        Info = FInfoAntes;
        TesteBanco::TearDown();
    }

    QString NomeContribuinte() { return Banco().Valor(QStringLiteral("select NOME from TX_CONTRIBUINTES where ID = 1")).toString(); }

    TInfo FInfoAntes;
};

// The console shows the opener's data sets and runs typed SQL; a script
// needs the switch, and closing with the switch on asks and ends the
// transaction, so that module windows open again.
TEST_P(JanelasFerramentasSQL, ConsoleMostraDadosExecutaEFechaTransacao)
{
    TDialogosTeste dialogos;
    // One data set is open with its parameter set and the other is never opened, so the list has
    // both states to show; the open one is expected in dark green.
    TConjuntoDados aberto(QStringLiteral("qryContribuintes"));
    aberto.DefinirSQL(QStringLiteral("select * from TX_CONTRIBUINTES where BAIRRO = :BAIRRO"));
    aberto.DefinirParametro(QStringLiteral("BAIRRO"), QStringLiteral("Centro"));
    aberto.Abrir();
    TConjuntoDados fechado;
    fechado.DefinirSQL(QStringLiteral("select 1 from TX_CONTRIBUINTES"));

    TfrmShowSQL console;
    console.SetFormName(QStringLiteral("Cadastro de Contribuintes"));
    console.AddDataSet(&aberto, aberto.objectName());
    // With no name given, the entry is labelled by its place in the list, hence "Runtime DataSet
    // 2".
    console.AddDataSet(&fechado, QString());
    console.AddDataSet(&fechado, aberto.objectName());   // name listed already
    EXPECT_EQ(console.windowTitle(), QStringLiteral("Exibir SQL Script [Cadastro de Contribuintes]"));
    EXPECT_EQ(console.grbDatasets->title(), QStringLiteral("Lista de SQL's: 2"));
    EXPECT_EQ(console.lstDatasets->item(0)->foreground().color(), QColor(Qt::darkGreen));
    EXPECT_EQ(console.lstDatasets->item(1)->text(), QStringLiteral("Runtime DataSet 2"));
    // Choosing a row is what loads the script page and the parameter list, so the checks on both
    // come after it.
    console.lstDatasets->setCurrentRow(0);
    EXPECT_EQ(console.rceSQL->toPlainText(), aberto.SQL());
    ASSERT_EQ(console.cdsParams->Quantidade(), 1);
    EXPECT_EQ(console.cdsParams->Valor(QStringLiteral("VALUE")).toString(), QStringLiteral("Centro"));

    // The script page: keywords bold blue, quoted texts maroon, comments
    // green italic; a quote left open is not coloured.
    TConjuntoDados realce(QStringLiteral("qryRealce"));
    // Each searched character falls in a different case: the first f (index 8) is inside the
    // quoted 'from', the first where is inside the comment, the last where is the real keyword on
    // line two, and the x follows the quote that never closes.
    realce.DefinirSQL(QStringLiteral("select 'from' /* where */ from T\nwhere A = 'x"));
    console.AddDataSet(&realce, realce.objectName());
    console.lstDatasets->setCurrentRow(2);
    // QTextCursor::charFormat() gives the format of the character before the cursor, so the cursor
    // goes one past the index. It reads formats stored in the document itself; colours laid over
    // by a QSyntaxHighlighter would not show up here. A line break counts as one position, so
    // string indexes match cursor positions.
    const auto formato = [&](int posicao) {
        QTextCursor cursor(console.rceSQL->document());
        cursor.setPosition(posicao + 1);
        return cursor.charFormat();
    };
    const QString script = realce.SQL();
    EXPECT_EQ(formato(0).foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(formato(0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formato(script.indexOf(u'f')).foreground().color(), QColor(128, 0, 0));
    EXPECT_NE(formato(script.indexOf(u'f')).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formato(script.indexOf(QStringLiteral("where"))).fontItalic());
    EXPECT_EQ(formato(script.lastIndexOf(QStringLiteral("where"))).foreground().color(), QColor(Qt::blue));
    EXPECT_NE(formato(script.lastIndexOf(u'x')).foreground().color(), QColor(128, 0, 0));
    console.lstDatasets->setCurrentRow(0);

    console.CopiarParaEditor(0);
    EXPECT_EQ(console.pgcMainSQL->count(), 2);
    // Opening every table of the list shows its columns.
    console.btnExpandir->click();
    ASSERT_GT(console.trvTabelas->topLevelItemCount(), 0);
    EXPECT_GT(console.trvTabelas->topLevelItem(0)->childCount(), 0);
    EXPECT_TRUE(console.trvTabelas->topLevelItem(0)->isExpanded());
    EXPECT_EQ(console.pgcMainSQL->tabText(1), QStringLiteral("SQL 02"));
    // The SQL still holds :BAIRRO, so running it asks for the value; the answer has to be waiting
    // before Executar(). Centro matches Maria and Conceição, giving the two rows.
    dialogos.textos.enqueue(QStringLiteral("Centro"));
    console.Executar();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    // isHidden() is used because the console has not been shown yet: isVisible() would be false
    // for the grid whatever its own state.
    EXPECT_FALSE(console.SQLGrid->isHidden());
    EXPECT_EQ(console.cdsResultado->Quantidade(), 2);
    console.show();
    console.resize(1180, 720);
    GuardarImagem(console, "console_sql.png");
    console.pgcDBScript->setCurrentIndex(1);
    // Just one statement has run so far, so the history has one entry, holding the text with its
    // parameter marker and not the value typed.
    ASSERT_EQ(console.cdsHistorico->Quantidade(), 1);
    EXPECT_EQ(console.mmSQLHist->toPlainText(), aberto.SQL());
    GuardarImagem(console, "console_historico.png");
    console.pgcDBScript->setCurrentIndex(0);

    // A script without the switch is refused; with it, it runs.
    console.EditorAtual()->setPlainText(QStringLiteral("update TX_CONTRIBUINTES set NOME = 'Outro' where ID = 1"));
    console.Executar();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Alerta"));
    // The trigger turns the switch on, which enables the commit action. The same update that was
    // refused above is then run again unchanged.
    console.actTransacao->trigger();
    EXPECT_TRUE(console.actCommit->isEnabled());
    EXPECT_EQ(console.actTransacao->text(), QStringLiteral("Com transação"));
    console.Executar();
    // An update returns no rows, so the result grid goes away; the message count staying at 1
    // shows that the second run raised no new alert.
    EXPECT_TRUE(console.SQLGrid->isHidden());
    EXPECT_EQ(dialogos.mensagens.size(), 1);

    // While the transaction is pending no module window opens.
    EXPECT_THROW(TF_Explorer janela, EAbortado);
    dialogos.mensagens.clear();

    // The yes must be queued before reject() asks. Finding "Outro" in the base afterwards tells
    // that the transaction was committed, not merely ended.
    dialogos.respostas.enqueue(true);
    console.reject();
    EXPECT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(NomeContribuinte(), QStringLiteral("Outro"));
    // Declared inside the macro, the window is built and destroyed within this one statement. It
    // is the same construction that threw EAbortado while the transaction was pending.
    EXPECT_NO_THROW(TF_Explorer janela);
}

// "Exibir SQL Script" of a module window opens the installed console with
// the window's data sets.
TEST_P(JanelasFerramentasSQL, ComandoDoMenuAbreConsole)
{
    TDialogosTeste dialogos;
    // The registration outlives this test's objects, so it is taken back with Remover() once the
    // command returns.
    TFabrica<IConsoleSQL>::RegistrarChamada(&AbrirConsoleSQL);
    TF_Padrao janela(QStringLiteral("Contribuintes"));
    // Being a child of the window is the only tie between the data set and it, and also what frees
    // it.
    auto *dados = new TConjuntoDados(QStringLiteral("qryLista"), &janela);
    dados->DefinirSQL(QStringLiteral("select * from TX_CONTRIBUINTES"));
    QString titulo;
    int entradas = 0;
    // Set up before the command, because the callback has to act while the console is open: it
    // copies what is to be checked into locals and closes the console, and the checks follow
    // afterwards.
    QuandoAbrir<TfrmShowSQL>([&](TfrmShowSQL *console) {
        titulo = console->windowTitle();
        entradas = console->lstDatasets->count();
        console->reject();
    });
    janela.ExecutarComandoSistema(TF_Padrao::SC_EXIBIR_SQL);
    TFabrica<IConsoleSQL>::Remover();
    EXPECT_EQ(titulo, QStringLiteral("Exibir SQL Script [Contribuintes]"));
    EXPECT_EQ(entradas, 1);
}

// The explorer lists the granted tables, shows the first one's rows and
// structure, runs a query over granted tables and refuses the others.
TEST_P(JanelasFerramentasSQL, ExplorerConsultaTabelasConcedidas)
{
    TDialogosTeste dialogos;
    // This grant alone puts the table in the list: Info.SysAdmin is true in the fixture, yet
    // exactly one table is expected.
    Banco().Executar(QStringLiteral("insert into UVE_USUARIO_TABELAS (USUARIO, TABELA) values (12, 'TX_CONTRIBUINTES')"));
    TF_Explorer janela;
    janela.show();
    ASSERT_EQ(janela.lstTabelas->count(), 1);
    EXPECT_EQ(janela.pgcExplorer->currentIndex(), 1);
    EXPECT_EQ(janela.cdsDados->Quantidade(), 3);
    // The structure has one row per column (ID, NOME, BAIRRO); that it equals the three data rows
    // is a coincidence.
    EXPECT_EQ(janela.cdsEstrutura->Quantidade(), 3);
    EXPECT_FALSE(janela.btnExportar->isEnabled());
    EXPECT_FALSE(janela.btnAnterior->isEnabled());

    janela.mmSQL->setPlainText(QStringLiteral("select NOME, BAIRRO from TX_CONTRIBUINTES order by NOME"));
    janela.btnExecutar->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(janela.cdsResultado->Quantidade(), 3);
    // The result stands on the first of three rows, so there is a next one but no previous one.
    EXPECT_TRUE(janela.btnAnterior->isEnabled() == false && janela.btnPosterior->isEnabled());
    janela.resize(1000, 620);
    GuardarImagem(janela, "explorer.png");

    janela.mmSQL->setPlainText(QStringLiteral("select * from UVE_USUARIOS"));
    janela.btnExecutar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Pesquisa não Autorizada em UVE_USUARIOS"));
    janela.pgcExplorer->setCurrentIndex(2);
    GuardarImagem(janela, "explorer_estrutura.png");
}

// On a new database, as it comes, a suite supervisor finds every table of
// the base in the explorer, each with its description in the catalogue.
TEST_P(JanelasFerramentasSQL, ExplorerDoSupervisorListaTodasAsTabelas)
{
    TDialogosTeste dialogos;
    CriarUsuarioTeste(12, QStringLiteral("ANA"));
    // Both steps come before the window is built, and the user has to exist before being given the
    // supervisor's rights.
    TornarSupervisorTeste(12);
    TF_Explorer janela;
    janela.resize(1000, 620);
    janela.show();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    QStringList listadas;
    for (int i = 0; i < janela.lstTabelas->count(); ++i)
        listadas.append(janela.lstTabelas->item(i)->text());
    QStringList tabelas;
    dbTableList(AliasPadrao, tabelas, QString());
    tabelas.removeIf([](const QString &nome) { return nome.contains(u'$'); });   // Firebird's own
    tabelas.removeAll(QStringLiteral("TX_CONTRIBUINTES"));                       // made by the fixture
    // The lists are compared in order, so this also checks that the explorer shows its tables
    // sorted.
    tabelas.sort();
    EXPECT_EQ(listadas, tabelas);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_DESCRICAO_TABELAS "
                                           "where DESCRICAO is null or DESCRICAO = ''")).toInt(), 0);
    // A name per server keeps one run's picture from replacing the other's.
    GuardarImagem(janela, Postgres() ? "explorer_supervisor_pg.png" : "explorer_supervisor_fb.png");
}

// The data page reads a large table a page at a time: the next rows come
// when the grid reaches its end; "Todos os Registros" reads them all.
TEST_P(JanelasFerramentasSQL, ExplorerCarregaPorPaginas)
{
    TDialogosTeste dialogos;
    if (Postgres()) {
        // Adds IDs 4 to 1203, that is 1200 rows, which with the fixture's three make 1203. Each
        // server needs its own way to generate them: generate_series here, an execute block loop
        // in the other branch.
        Banco().Executar(QStringLiteral("insert into TX_CONTRIBUINTES (ID, NOME) "
                                        "select n, 'Contribuinte ' || n from generate_series(4, 1203) n"));
    } else {
        Banco().Executar(QStringLiteral("execute block as declare variable n integer = 4; begin "
                                        "while (n <= 1203) do begin "
                                        "insert into TX_CONTRIBUINTES (ID, NOME) values (:n, 'Contribuinte ' || :n); "
                                        "n = n + 1; end end"));
    }
    Banco().Executar(QStringLiteral("insert into UVE_USUARIO_TABELAS (USUARIO, TABELA) values (12, 'TX_CONTRIBUINTES')"));
    TF_Explorer janela;
    janela.resize(1000, 620);
    janela.show();
    janela.pgcExplorer->setCurrentIndex(0);
    EXPECT_EQ(janela.cdsDados->Quantidade(), 500);
    QScrollBar *barra = janela.grdDados->verticalScrollBar();
    // From the first 500 rows, one step brings 1000, the next the remaining 203, and the last
    // shows that reaching the end again adds nothing.
    for (int esperado : {1000, 1203, 1203}) {
        QCoreApplication::processEvents();   // the grid lays out the new rows
        // The maximum is right only after the events above are processed; with the old one the bar
        // would already be at that value, and setting an equal value emits no signal to ask for
        // more rows.
        barra->setValue(barra->maximum());
        EXPECT_EQ(janela.cdsDados->Quantidade(), esperado);
    }
    janela.chkTodos->click();
    EXPECT_EQ(janela.cdsDados->Quantidade(), 1203);
    // Unticking goes back to the first page of 500 instead of keeping the rows already read.
    janela.chkTodos->click();
    EXPECT_EQ(janela.cdsDados->Quantidade(), 500);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// User 12 has no grant here, so the explorer has nothing to list: it warns once on being shown and
// does not stay open.
TEST_P(JanelasFerramentasSQL, ExplorerSemTabelasFecha)
{
    TDialogosTeste dialogos;
    // Made on the heap because the window may delete itself on closing; the QPointer turns null if
    // it does, which makes the final delete harmless in either case.
    auto *janela = new TF_Explorer;
    QPointer<TF_Explorer> vigia(janela);
    janela->show();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Não existem tabelas disponiveis para este usuário!"));
    // No event loop runs in this test, so a pending deleteLater() would wait; this delivers it
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigia.isNull() || !vigia->isVisible());
    delete vigia.data();
}

// Runs the whole fixture once per server, with NomeServidorTeste supplying the suffix that tells
// the runs apart in the test names.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasFerramentasSQL, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
