/*
 * Drives the document generator window, its field picker and the rich text editor through their
 * real widgets, then checks the database, the files and the dialogs that result. The window tests
 * run against each server under test, on tables their fixture fills, while the picker and editor
 * tests need no database. Answers to dialogs are queued before the action that asks for them,
 * because the question is put while that action is still running. Printing, destination and file
 * choices are replaced through assignable callbacks or a factory, and what is registered in a
 * factory is removed again when the test ends.
 */
#include "AcessosTeste.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "ExportacaoDocumento.h"
#include "GradeKolt.h"
#include "Info.h"
#include "PaginasPreparadas.h"

#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "AmbienteTeste.h"
#include "F_Componentes_Doc.h"
#include "F_Gerador_Documentos.h"
#include "DocumentoRico.h"
#include "EdicaoModelo.h"
#include "EditorPaginado.h"
#include "LeitorRTF.h"
#include "WordPadForm.h"
#include "Fabricas.h"
#include "EscolhaImpressora.h"
#include "JanelaModalTeste.h"
#include "ModelosGerador.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QTextDocument>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextEdit>
#include <QTimer>

namespace {

// Kept apart from GeradorJanela, whose SetUp adds the PARAMETROS column and stores a template. The
// test here needs a database where that column is still missing.
class F_Gerador_Documentos : public TesteBanco
{
};

} // namespace

// A module that offers no tables gets one message and the window closes by itself, yet the
// PARAMETROS column has been created by then.
TEST_P(F_Gerador_Documentos, ModuloSemTabelasRecusaEFechaComAColunaDeParametros)
{
    // Registers the real table provider instead of one of the test providers below, so the refusal
    // comes from its own answer for the current module.
    TFabrica<ITabelasDocumento>::Registrar([] { return std::make_unique<TTabelasDocumentoKolt>(); });
    TDialogosTeste dialogos;
    // Without this precondition the same check at the end would prove nothing, since the column
    // could have been there from the start.
    ASSERT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS"), QStringLiteral("PARAMETROS")));
    // The QPointer turns null if the window deletes itself while closing, so the loop and the
    // checks below can test it without touching freed memory.
    QPointer<TF_Gerador_Documentos> janela = new TF_Gerador_Documentos;
    janela->show();
    QElapsedTimer relogio;
    relogio.start();
    // The window may close only once events run, so they are pumped until it is gone or hidden.
    // The five second limit turns a window that stays open into a failed check instead of a hang.
    while (janela && janela->isVisible() && relogio.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(!janela || !janela->isVisible());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Este módulo não pode criar documentos."));
    EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS"), QStringLiteral("PARAMETROS")));
    // Deletes the window only if it still exists; data() gives null after a self-deletion, and
    // deleting null does nothing.
    delete janela.data();
    TFabrica<ITabelasDocumento>::Remover();
}

namespace {

// A module with one register table kept in the data dictionary.
class TTabelasJanela : public ITabelasDocumento
{
public:
    QStringList TabelasDoModulo(const QString &) const override { return {QStringLiteral("GDJ_PESSOAS")}; }
    // An empty name means the module's tables are described by the data dictionary; the subclass
    // below returns a name and so switches the window to the other mode.
    QString TabelaSemDicionario(const QString &) const override { return QString(); }
};

// The same table without the dictionary: the generator's field list.
class TTabelasSemDicionario : public TTabelasJanela
{
public:
    // Returning the table's name is what makes SemDicionario() true in the window. The module's
    // table list is inherited, so both modes work on the same rows.
    QString TabelaSemDicionario(const QString &) const override { return QStringLiteral("GDJ_PESSOAS"); }
};

// Gives each test three people, their dictionary entries and one stored template, with the window
// left unopened. Tests register their table provider first and call Abrir() afterwards, as the
// window consults the provider to know what it can offer.
class GeradorJanela : public TesteBanco
{
protected:
    // The order matters: the base opens the database, Info names the module the template is stored
    // under, and the tables and the parameter column exist before the template is written.
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Info is global, so it is copied before being changed and TearDown puts the copy back for
        // the tests that follow.
        FInfo = Info;
        Info.Modulo = QStringLiteral("TSTE");
        Info.Caminho = QStringLiteral(KOLT_PASTA_BIBLIOTECAS "/");
        // The data module is created only when the global pointer is null. One that already exists
        // is neither replaced nor destroyed by this fixture, and FDados then stays empty.
        if (!DM_Geral)
            FDados = std::make_unique<TDM_Geral>();
        Banco().Executar(QStringLiteral("create table GDJ_PESSOAS (REFERENCIAL integer not null primary key, "
                                        "NOME varchar(60), SITUACAO varchar(8))"));
        // The braces in the name are deliberate test data: they delimit groups in RTF, so a value
        // merged into a document has to be escaped. The export check looks for exactly that.
        Banco().Executar(QStringLiteral("insert into GDJ_PESSOAS values (101, 'Ana {A}', 'A')"));
        // Situation Z gets no lookup text in any test, while A does in the test without the
        // dictionary.
        Banco().Executar(QStringLiteral("insert into GDJ_PESSOAS values (102, 'Bia', 'Z')"));
        Banco().Executar(QStringLiteral("insert into GDJ_PESSOAS values (103, 'Caio', 'A')"));
        Banco().Executar(QStringLiteral("insert into UVE_DESCRICAO_TABELAS (TABELA, DESCRICAO, CODIGO, COMPETENCIA) "
                                        "values ('GDJ_PESSOAS', 'Pessoas', 1, '')"));
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_TABELAS (TABELA, DESCRICAO, CAMPO_CHAVE, TIPO) "
                                        "values ('GDJ_PESSOAS', 'Pessoas', 'REFERENCIAL', '')"));
        // Numbers the fields from 1 and also picks their type: REFERENCIAL gets 1 and type N, NOME
        // gets 2 and SITUACAO 3, both with type C.
        int ordem = 0;
        for (const char *campo : {"REFERENCIAL", "NOME", "SITUACAO"}) {
            ++ordem;
            Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                            "TIPO_DADO, ORDEM_GRID) values ('GDJ_PESSOAS', '%1', '%1', '%2', 0, %3)")
                                 .arg(QString::fromLatin1(campo), ordem == 1 ? QStringLiteral("N") : QStringLiteral("C"))
                                 .arg(ordem));
        }
        // The base fixture's table lacks this column, and the parameter checks read it back
        // through Parametros(), so it is added before the template is stored.
        GarantirColunaParametros(AliasPadrao);
        TModeloGerador modelo;
        modelo.Descricao = QStringLiteral("Notificação");
        modelo.Tabela = QStringLiteral("GDJ_PESSOAS");
        modelo.Tipo = QStringLiteral("0");
        // Holds one table field between [[ ]] and one parameter between << >>. For row 101, with
        // TAXA defined as 40 + 2, the merged line becomes "Prezado Ana {A} 42".
        modelo.Relatorio = QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Prezado [[NOME]] <<TAXA>>\\par }");
        // Keeps the code the stored template received, so tests can tell whether the window shows
        // this template and can read its row again.
        FCodigo = TModelosGerador(AliasPadrao, Info.Modulo).Gravar(modelo, false, QString());
    }
    // Undoes SetUp from the outside in: the window goes first because it works with the provider,
    // the data module and the database, and the base's own cleanup comes last.
    void TearDown() override
    {
        // FJanela is null when no window was opened or it has already deleted itself, and then
        // this does nothing.
        delete FJanela.data();
        TFabrica<ITabelasDocumento>::Remover();
        FDados.reset();
        Info = FInfo;
        TesteBanco::TearDown();
    }
    // Opens the window on the fixture's data and returns it. FJanela keeps track of it for
    // TearDown, so tests must not delete it through the reference.
    TF_Gerador_Documentos &Abrir()
    {
        FJanela = new TF_Gerador_Documentos;
        FJanela->show();
        // Lets the events posted by show() run, so that the test finds the window in its settled
        // state.
        QApplication::processEvents();
        return *FJanela;
    }
    // Reads the template from the database again through a new TModelosGerador, so the answer is
    // what was stored and not what the window holds in memory.
    QByteArray Parametros() { return TModelosGerador(AliasPadrao, Info.Modulo).Ler(FCodigo).Parametros; }

    TInfo FInfo;
    // Set only when SetUp had to create the data module; empty means another owner has it.
    std::unique_ptr<TDM_Geral> FDados;
    TAcessosTeste FAcessos{{QStringLiteral("UVE_EDIT_TEXTO")}};
    // Collects messages and questions for the whole test, so later checks look at the last message
    // or at a running count rather than at a fresh list.
    TDialogosTeste FDialogos;
    // A guarded pointer, since the window is a widget that can be destroyed before TearDown runs.
    QPointer<TF_Gerador_Documentos> FJanela;
    int FCodigo = 0;
};

} // namespace

// Goes through the window's pages in one sitting because the stages build on each other: the
// parameter TAXA stored in the second stage is what yields the 42 in the exported file.
TEST_P(GeradorJanela, ModelosParametrosSelecaoImpressaoEExportacao)
{
    TFabrica<ITabelasDocumento>::Registrar([] { return std::make_unique<TTabelasJanela>(); });
    TF_Gerador_Documentos &janela = Abrir();
    ASSERT_TRUE(janela.isVisible());
    ASSERT_EQ(janela.pcPaginas->count(), 4);
    // The ampersand marks the keyboard mnemonic in Qt, so the user sees "Seleção" with the last
    // letter underlined; the raw text has to include it.
    EXPECT_EQ(janela.pcPaginas->tabText(1), QStringLiteral("Seleçã&o"));
    // Opening the window already selects the stored template, which the later stages rely on.
    EXPECT_EQ(janela.CodigoAtual(), FCodigo);
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Gerador_Documentos_Edicao.png")));

    // A template without its kind is refused with the field's message.
    ASSERT_TRUE(janela.CicloNovo());
    janela.edDescricao->setText(QStringLiteral("Outro"));
    EXPECT_FALSE(janela.CicloSalvar());
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Preenchimento do campo Tipo é obrigatório!!"));
    EXPECT_TRUE(janela.Ciclo().EmEdicao());
    // Tabs stay while a template is edited.
    janela.pcPaginas->setCurrentWidget(janela.tsParametros);
    EXPECT_EQ(janela.pcPaginas->currentWidget(), janela.tsEdicao);
    // Ends the editing begun by CicloNovo(); until then the window refuses to leave the edit page,
    // and the switch to the parameters would fail.
    janela.CicloCancelar();

    // A failing parameter stays in editing and leaves the blob unchanged;
    // a sound one is stored and set on the parser.
    janela.pcPaginas->setCurrentWidget(janela.tsParametros);
    janela.BT_NovoPar->click();
    ASSERT_TRUE(janela.CicloParametro().EmEdicao());
    janela.edNomePar->setText(QStringLiteral("TAXA"));
    // An unfinished expression, so evaluating it must fail. The name is already valid, which
    // leaves the value as the only cause of the refusal.
    janela.edValorPar->setText(QStringLiteral("1 +"));
    janela.BT_SalvarPar->click();
    EXPECT_TRUE(janela.CicloParametro().EmEdicao());
    EXPECT_TRUE(FDialogos.mensagens.last().texto.startsWith(QStringLiteral("Erro ao criar parâmetro \"TAXA\"")));
    EXPECT_TRUE(Parametros().isEmpty());
    // Corrects the value in the same edit that the refusal left open, without pressing the new
    // button again.
    janela.edValorPar->setText(QStringLiteral("40 + 2"));
    janela.BT_SalvarPar->click();
    EXPECT_FALSE(janela.CicloParametro().EmEdicao());
    EXPECT_TRUE(Parametros().contains("TAXA"));
    // One row, not two: the refused attempt left nothing behind in the parameter list.
    EXPECT_EQ(janela.cdsParametro->Quantidade(), 1);
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Gerador_Documentos_Parametros.png")));

    // The selection: the dictionary's grid, printing every row and the
    // current one alone, the export named after each row's key.
    janela.pcPaginas->setCurrentWidget(janela.tsSelecao);
    // Stops here if the page did not change, since the window can refuse a switch and the print
    // checks would then fail for another reason.
    ASSERT_EQ(janela.pcPaginas->currentWidget(), janela.tsSelecao);
    EXPECT_TRUE(janela.BT_Imprimir->isEnabled());
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Gerador_Documentos_Selecao.png")));
    int paginas = 0;
    // Takes the place of the printer and receives the finished pages, so their number can be
    // counted and a PDF kept. Returning true reports the print as done.
    janela.ImprimirPaginas = [&paginas](const TPaginasPreparadas &impressas) {
        paginas = impressas.Quantidade();
        impressas.SalvarPDF(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Gerador_Documentos.pdf")));
        return true;
    };
    janela.BT_Imprimir->click();
    // Three rows with a one-page template give three pages. With the individual option ticked
    // below, only the current row is merged and the count drops to one.
    EXPECT_EQ(paginas, 3);
    janela.chkIndividual->setChecked(true);
    janela.BT_Imprimir->click();
    EXPECT_EQ(paginas, 1);
    // Unticked again so that the export below covers the three rows and not just the current one.
    janela.chkIndividual->setChecked(false);

    const auto pasta = PastaTemporariaTeste(QStringLiteral("gerador_janela"));
    // Answers the destination question without a dialog. The path is only the base name: with the
    // counter off, each file adds the row's key, so "Doc" becomes "Doc - 101.rtf" for the first
    // row.
    janela.EscolherDestino = [&pasta](QString &caminho, bool &contador, const QString &) {
        caminho = QDir(pasta->path()).filePath(QStringLiteral("Doc"));
        contador = false;
        return 1;
    };
    janela.ExportarClick(TFormatoDocumento::RTF);
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Exportação realizada com sucesso!"));
    for (const char *nome : {"Doc - 101.rtf", "Doc - 102.rtf", "Doc - 103.rtf"})
        EXPECT_TRUE(QFileInfo::exists(QDir(pasta->path()).filePath(QString::fromLatin1(nome)))) << nome;
    QFile primeiro(QDir(pasta->path()).filePath(QStringLiteral("Doc - 101.rtf")));
    ASSERT_TRUE(primeiro.open(QIODevice::ReadOnly));
    // Checks three things at once on the raw RTF: the field was replaced, the braces of its value
    // were escaped as \{ and \}, and the parameter was evaluated to 42.
    EXPECT_TRUE(primeiro.readAll().contains("Prezado Ana \\{A\\} 42"));

    janela.pcPaginas->setCurrentWidget(janela.tsVisualizacao);
    EXPECT_TRUE(janela.txtVisualizacao->toPlainText().contains(QStringLiteral("Prezado")));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Gerador_Documentos_Visualizacao.png")));
}

// Without the dictionary the fields come from UVE_GERADOR_DOCUMENTOS. The grid starts empty until
// a filter is applied, and a coded field is shown by its text.
TEST_P(GeradorJanela, SemDicionarioVazioAteOFiltroELookupMostraOTexto)
{
    TFabrica<ITabelasDocumento>::Registrar([] { return std::make_unique<TTabelasSemDicionario>(); });
    // A null in PARAMETROS makes NOME a plain field whose value is shown as it is stored.
    Banco().Executar(QStringLiteral("insert into UVE_GERADOR_DOCUMENTOS (TABELA, MODULO, CAMPO, DESCRICAO, TIPO, PARAMETROS) "
                                    "values ('GDJ_PESSOAS', 'TSTE', 'NOME', 'Nome', 'C', null)"));
    // The query stored in PARAMETROS is the field's lookup: its referencial column is matched with
    // the stored code and its descricao column gives the text to show.
    Banco().Executar(QStringLiteral("insert into UVE_GERADOR_DOCUMENTOS (TABELA, MODULO, CAMPO, DESCRICAO, TIPO, PARAMETROS) "
                                    "values ('GDJ_PESSOAS', 'TSTE', 'SITUACAO', 'Situação', 'C', "
                                    "'select TABELA as referencial, DESCRICAO as descricao from UVE_DESCRICAO_TABELAS')"));
    // Feeds that lookup by borrowing the table of descriptions: code A now yields "Ativa".
    Banco().Executar(QStringLiteral("insert into UVE_DESCRICAO_TABELAS (TABELA, DESCRICAO, CODIGO, COMPETENCIA) "
                                    "values ('A', 'Ativa', 9, '')"));
    TF_Gerador_Documentos &janela = Abrir();
    // Confirms that the provider's table name switched the mode; otherwise qrySemDic would not be
    // the query to look at.
    ASSERT_TRUE(janela.SemDicionario());
    janela.pcPaginas->setCurrentWidget(janela.tsSelecao);
    EXPECT_EQ(janela.qrySemDic->Quantidade(), 0);
    // With no rows loaded there is nothing to merge, so printing stays disabled until the filter
    // brings some in.
    EXPECT_FALSE(janela.BT_Imprimir->isEnabled());
    janela.FiltrarClick();   // the filter dialog answers nothing: every row
    ASSERT_EQ(janela.qrySemDic->Quantidade(), 3);
    EXPECT_TRUE(janela.BT_Imprimir->isEnabled());
    // Moves to a row whose situation is A, the one code that has a lookup text here, so the next
    // check does not depend on the order of the rows.
    janela.qrySemDic->Localizar(QStringLiteral("REFERENCIAL"), 101);
    // The text arrives in an extra field, the field's name with V_ in front, while SITUACAO itself
    // keeps the code.
    EXPECT_EQ(janela.qrySemDic->Valor(QStringLiteral("V_SITUACAO")).toString(), QStringLiteral("Ativa"));
    const int coluna = janela.qrySemDic->IndiceCampo(QStringLiteral("SITUACAO"));
    // The code column stays in the query but is hidden in the grid, where the text represents it.
    EXPECT_TRUE(janela.grdSelecao->isColumnHidden(coluna));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Gerador_Documentos_SemDicionario.png")));
}

// "E&xcluir" asks with Não as the default; only Sim deletes the template.
TEST_P(GeradorJanela, ExclusaoPerguntaComNaoPadrao)
{
    TFabrica<ITabelasDocumento>::Registrar([] { return std::make_unique<TTabelasJanela>(); });
    TF_Gerador_Documentos &janela = Abrir();
    const QString modelos = QStringLiteral("select count(*) from UVE_DOCUMENTOS");
    // Queues a No before the call, because CicloExcluir() asks and reads the answer before it
    // returns.
    FDialogos.respostas.enqueue(false);
    EXPECT_FALSE(janela.CicloExcluir());
    ASSERT_EQ(FDialogos.perguntasPadraoNao.size(), 1);
    EXPECT_EQ(FDialogos.perguntasPadraoNao.first(), QStringLiteral("Confirma Exclusão"));
    // Counts in the database itself, so a template that vanished only from the window would not
    // pass for a deleted one, nor the other way round.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, modelos, {}).toInt(), 1);
    FDialogos.respostas.enqueue(true);
    EXPECT_TRUE(janela.CicloExcluir());
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, modelos, {}).toInt(), 0);
}

// Over 1000 records an export asks first and Não stops it before the
// destination is asked; "Relatório Individual" asks nothing. "Expandir
// Tudo" opens and closes every group of the grouped grid.
TEST_P(GeradorJanela, ExportacaoGrandePerguntaEExpandirTudo)
{
    {
        // The rows go in under a single transaction, and this inner block ends before the window
        // opens, so the window reads committed rows and no statement is left pending.
        TTransacao gravacao(AliasPadrao);
        TConsulta insercao(AliasPadrao);
        insercao.Preparar(QStringLiteral("insert into GDJ_PESSOAS values (:REFERENCIAL, 'Pessoa', 'B')"));
        // From 104 to 1101 there are 998 rows; with the three from SetUp that makes 1001, the
        // smallest number above the limit of 1000.
        for (int referencial = 104; referencial <= 1101; ++referencial) {
            insercao.Vincular(QStringLiteral("REFERENCIAL"), referencial);
            insercao.Executar();
        }
        gravacao.Confirmar();
    }
    TFabrica<ITabelasDocumento>::Registrar([] { return std::make_unique<TTabelasJanela>(); });
    TF_Gerador_Documentos &janela = Abrir();
    janela.pcPaginas->setCurrentWidget(janela.tsSelecao);
    int destinos = 0;
    // Only counts how often a destination is asked for. Returning 0 chooses none, so no files are
    // written even when the export gets this far.
    janela.EscolherDestino = [&destinos](QString &, bool &, const QString &) {
        ++destinos;
        return 0;
    };
    FDialogos.respostas.enqueue(false);
    janela.ExportarClick(TFormatoDocumento::RTF);
    ASSERT_EQ(FDialogos.perguntasPadraoNao.size(), 1);
    EXPECT_EQ(FDialogos.perguntasPadraoNao.first(), PerguntaExportacaoDemorada);
    EXPECT_EQ(destinos, 0);
    FDialogos.respostas.enqueue(true);
    janela.ExportarClick(TFormatoDocumento::RTF);
    // After a Yes the export goes on to the destination, which the counter now shows once.
    EXPECT_EQ(destinos, 1);
    janela.chkIndividual->setChecked(true);
    janela.ExportarClick(TFormatoDocumento::RTF);
    // Still the two questions from the earlier exports: with one record to export the size of the
    // table does not matter, although the destination is asked a second time.
    EXPECT_EQ(FDialogos.perguntasPadraoNao.size(), 2);
    EXPECT_EQ(destinos, 2);
    janela.chkIndividual->setChecked(false);

    // Groups by SITUACAO, whose values A, B and Z are all present, without opening the groups.
    janela.grdSelecao->DefinirAgrupamento({{QStringLiteral("SITUACAO"), false}});
    // The model counts the rows on display, so with closed groups this is the number of group
    // headings. It is kept to compare with the state after closing them again.
    const int grupos = janela.grdSelecao->model()->rowCount();
    janela.chkExpandirTudo->setChecked(true);
    const int abertas = janela.grdSelecao->model()->rowCount();
    EXPECT_GT(abertas, grupos);
    // Once opened, row 0 is still a group's heading and row 1 is the first record under it.
    EXPECT_TRUE(janela.grdSelecao->LinhaDeGrupo(0));
    EXPECT_FALSE(janela.grdSelecao->LinhaDeGrupo(1));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Gerador_Documentos_Expandido.png")));
    janela.chkExpandirTudo->setChecked(false);
    EXPECT_EQ(janela.grdSelecao->model()->rowCount(), grupos);
}

// A TEST_P suite runs nothing until it is instantiated. Here each test is repeated for the servers
// in the list, with the server's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, GeradorJanela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// The prefix can be the same as above because the suite's name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Servidores, F_Gerador_Documentos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// Covers the small dialogs: the picker returns the chosen field between the given delimiters or an
// empty text when cancelled, and the page range form does not accept a malformed range.
TEST(F_Componentes_Doc, EscolheALinhaEntreDelimitadoresECancelaVazio)
{
    // Three shapes of entry: an arrow without spaces, an arrow with spaces, and a plain text
    // without any arrow.
    TF_Componentes_Doc seletor({QStringLiteral("NOME->Nome"), QStringLiteral("D019 -> Devedor"), QStringLiteral("Livre")},
                               QStringLiteral("[["), QStringLiteral("]]"));
    seletor.show();
    seletor.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Componentes_Doc.png")));
    EXPECT_GE(seletor.minimumWidth(), 372);
    ASSERT_EQ(seletor.lstCampos->count(), 3);
    EXPECT_EQ(seletor.lstCampos->item(0)->text(), QStringLiteral("D019 -> Devedor"));   // sorted
    // Row 1 of the sorted list is "Livre", since the order is D019, Livre, NOME. Having no arrow,
    // it goes between the delimiters whole.
    seletor.lstCampos->setCurrentRow(1);
    seletor.btnOK->click();
    EXPECT_EQ(seletor.retorno, QStringLiteral("[[Livre]]"));

    TF_Componentes_Doc cancelado({QStringLiteral("NOME->Nome")}, QStringLiteral("<<"), QStringLiteral(">>"));
    cancelado.show();
    cancelado.btnCancelar->click();
    EXPECT_EQ(cancelado.retorno, QString());

    TPrintRangeForm intervalo;
    intervalo.show();
    intervalo.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("PrintRangeForm.png")));
    EXPECT_EQ(intervalo.edtPaginas->text(), QStringLiteral("1-99"));
    // Not a range of pages, so OK must not accept the form. Its result stays 0, which is the value
    // of a rejected QDialog.
    intervalo.edtPaginas->setText(QStringLiteral("x"));
    intervalo.btnOK->click();
    EXPECT_EQ(intervalo.result(), 0);
}

// Follows the editor from loading to closing: the question about unsaved changes, its Cancel and
// its Yes, and the RTF handed back afterwards.
TEST(WordPadForm, MenusPerguntaAoFecharEDevolveORtfGravado)
{
    TDialogosTeste dialogos;
    TWordPadForm editor(nullptr, 0);
    editor.SetFileName(QStringLiteral("C:\\modelos\\Notificação"));
    // Only the part after the last backslash reaches the title; the folder is left out.
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editando Documento Notificação"));
    editor.CarregarTexto(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Prezado [[NOME]]\\par }"));
    editor.show();
    editor.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("WordPadForm.png")));

    // This editor was given no source of parameters, so the menu can only say that there are none.
    editor.actParametro->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Parâmetros Não Disponiveis"));

    // Closing without changes asks nothing; with changes Cancelar keeps it open.
    editor.Editor->InserirTexto(QStringLiteral("x"));
    // The answer must be waiting before close(), which asks the question and acts on the reply
    // before returning.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes.first().texto, QStringLiteral("O documento foi alterado. Deseja gravar as alterações ?"));
    dialogos.botoes.enqueue(IDialogos::mrSim);
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    // Yes both saves and closes, so Texto() now returns the stored RTF rather than what was
    // loaded.
    EXPECT_TRUE(editor.Salvo());
    EXPECT_TRUE(TLeitorRTF::EhRTF(editor.Texto()));
    EXPECT_TRUE(editor.Texto().contains(QStringLiteral("Prezado")));
}

TEST(WordPadForm, OProcedimentoEditadoVoltaComoRtf)
{
    TDialogosTeste dialogos;
    // EditarNoWordPad blocks while its modal window is open, so the edit is scheduled beforehand
    // and runs inside that window's own event loop.
    QTimer::singleShot(50, [] {
        auto *editor = qobject_cast<TWordPadForm *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        // Nothing moves the cursor first, so the word goes in at the start, before "Primeiro
        // passo".
        editor->Editor->InserirTexto(QStringLiteral("Revisado "));
        // Saving before closing leaves no pending change, which is why no question is expected at
        // the end.
        editor->actSalvar->trigger();
        editor->close();
    });
    // Goes in as plain text and comes back as RTF in the same variable, so callers must be ready
    // for either form when they read it.
    QString texto = QStringLiteral("Primeiro passo");
    EXPECT_TRUE(EditarNoWordPad(nullptr, 1, QStringLiteral("Abertura de processo"), texto));
    EXPECT_TRUE(TLeitorRTF::EhRTF(texto));
    // LerTextoOuRTF takes both forms. The trim drops any line end that the RTF's closing paragraph
    // leaves behind.
    EXPECT_EQ(LerTextoOuRTF(texto).Corpo().toPlainText().trimmed(), QStringLiteral("Revisado Primeiro passo"));
    EXPECT_TRUE(dialogos.mensagensBotoes.isEmpty());
}

namespace {

// The pages of a PDF file as Qt writes them.
int PaginasDoPdf(const QString &arquivo)
{
    QFile pdf(arquivo);
    // A missing file gives -1 rather than 0, so a print that wrote nothing cannot be mistaken for
    // a count of pages.
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    // The word boundary keeps out "/Type /Pages", the node that groups the pages, and \s* accepts
    // the two names with or without a blank between them. Latin-1 maps each byte to one character,
    // so binary content in the file does no harm to the search.
    return int(QString::fromLatin1(pdf.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

// The pictures a rich text holds.
int ImagensDe(const QTextDocument &documento)
{
    // Pictures have no object of their own in the text; they are fragments with an image format.
    // Qt joins neighbouring characters of equal format into one fragment, so adjacent pictures
    // count separately when their formats differ, for instance in the resource name.
    int imagens = 0;
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next())
        for (auto trecho = bloco.begin(); !trecho.atEnd(); ++trecho)
            if (trecho.fragment().charFormat().isImageFormat())
                ++imagens;
    return imagens;
}

} // namespace

// The header and the footer are edited one at a time in the body's place;
// the window cannot close meanwhile, and what was typed there is saved.
TEST(WordPadForm, CabecalhoERodapeUmPorVezEFechamentoRecusado)
{
    TDialogosTeste dialogos;
    TWordPadForm editor(nullptr, 0);
    editor.CarregarTexto(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Prezado [[NOME]]\\par }"));
    editor.show();

    // The same action opens the part and, when triggered again, saves it and returns to the body.
    // Its caption changes to say which of the two it will do next.
    editor.actCabecalho->trigger();
    ASSERT_EQ(editor.Parte(), TWordPadForm::TParte::Cabecalho);
    EXPECT_EQ(editor.actCabecalho->text(), QStringLiteral("Salvar"));
    EXPECT_EQ(editor.pnlEdicao->currentIndex(), 1);
    editor.edtMargem->insertPlainText(QStringLiteral("Prefeitura Municipal - página "));
    editor.actComando->trigger();   // inserts go where the clerk edits
    editor.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("WordPadForm_Cabecalho.png")));

    // Asking for the footer while the header is open is refused with a message and leaves the
    // header in place, so its text cannot be lost.
    editor.actRodape->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Validar Cabeçalho"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Salve o cabeçalho em edição para inserir rodapé!"));
    EXPECT_EQ(editor.Parte(), TWordPadForm::TParte::Cabecalho);

    editor.close();
    EXPECT_TRUE(editor.isVisible());
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Validar Saída"));
    // Each \r is a line break inside the message: after "de" it is followed by the word "edição",
    // and the literal goes on in the next piece.
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não é possível sair em modo de\redição de Cabeçalho ou "
                                                              "Rodapé.\rSalve a edição atual para continuar!"));
    // The refusal comes before the question about unsaved changes, so that question has not been
    // asked yet.
    EXPECT_TRUE(dialogos.mensagensBotoes.isEmpty());

    // The second trigger stores the header and gives the body its place back, which the other
    // actions need before they can proceed.
    editor.actCabecalho->trigger();
    EXPECT_EQ(editor.Parte(), TWordPadForm::TParte::Corpo);
    EXPECT_EQ(editor.actCabecalho->text(), QStringLiteral("Inserir / Editar"));
    // What was typed in the header went to the header alone; the body still has its original line.
    EXPECT_EQ(editor.Editor->Texto().trimmed(), QStringLiteral("Prezado [[NOME]]"));

    editor.actRodape->trigger();
    editor.edtMargem->insertPlainText(QStringLiteral("Rua da Matriz, 1"));
    // The same rule the other way round: an open footer blocks the header, with its own message.
    editor.actCabecalho->trigger();
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Validar Rodapé"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Salve o rodapé em edição para inserir cabeçalho!"));
    editor.actRodape->trigger();

    // The margins count as changes: closing asks, and Sim saves them.
    dialogos.botoes.enqueue(IDialogos::mrSim);
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    // Reads the saved text back from RTF, so the three parts are checked as they were written and
    // not as the editor holds them.
    const TDocumentoRico salvo = LerTextoOuRTF(editor.Texto());
    // The "[> FOR" after the typed words was inserted by the command menu, which shows that the
    // insertion followed the clerk into the header.
    EXPECT_TRUE(salvo.Cabecalho().toPlainText().startsWith(QStringLiteral("Prefeitura Municipal - página [> FOR")));
    EXPECT_EQ(salvo.Rodape().toPlainText(), QStringLiteral("Rua da Matriz, 1"));
    EXPECT_EQ(salvo.Corpo().toPlainText().trimmed(), QStringLiteral("Prezado [[NOME]]"));
}

// Pictures come from BMP and JPG files only, into the part being edited;
// anything else is refused and leaves the text as it was.
TEST(WordPadForm, ImagensBmpEJpgNoCorpoENoCabecalho)
{
    TDialogosTeste dialogos;
    const auto pasta = PastaTemporariaTeste(QStringLiteral("wordpad_imagens"));
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    const QString bmp = QDir(pasta->path()).filePath(QStringLiteral("brasao.bmp"));
    const QString jpg = QDir(pasta->path()).filePath(QStringLiteral("brasao.jpg"));
    const QString png = QDir(pasta->path()).filePath(QStringLiteral("brasao.png"));
    // Has an accepted extension but no picture inside, so it tests that the content is examined as
    // well as the name.
    const QString falso = QDir(pasta->path()).filePath(QStringLiteral("texto.jpg"));
    ASSERT_TRUE(imagem.save(bmp, "BMP") && imagem.save(jpg, "JPG") && imagem.save(png, "PNG"));
    QFile texto(falso);
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly) && texto.write("não é imagem") > 0);
    // Closing flushes the buffered bytes to disk, where the editor will read them.
    texto.close();

    TWordPadForm editor(nullptr, 0);
    editor.CarregarTexto(QStringLiteral("Ofício"));
    editor.show();
    QString escolhido;
    // Captures the variable by reference: changing escolhido before each trigger changes the file
    // the user seems to have picked.
    editor.EscolherImagem = [&escolhido] { return escolhido; };
    // The expected number is the running total in the body and not what the case adds, as one
    // editor serves all the cases.
    struct Caso {
        QString arquivo;
        int imagens;
    };
    // The BMP makes the total 1 and the JPG makes it 2. The PNG, the text posing as a JPG, the
    // missing file and the empty choice then leave it at 2.
    for (const Caso &caso : {Caso{bmp, 1}, Caso{jpg, 2}, Caso{png, 2}, Caso{falso, 2},
                             Caso{QDir(pasta->path()).filePath(QStringLiteral("nenhum.bmp")), 2}, Caso{QString(), 2}}) {
        // Messages pile up over the cases, so each one compares with the count just before it.
        const qsizetype mensagens = dialogos.mensagens.size();
        escolhido = caso.arquivo;
        editor.actGraficoEmbutido->trigger();
        EXPECT_EQ(ImagensDe(editor.Editor->Documento().Corpo()), caso.imagens) << caso.arquivo.toStdString();
        // An empty path means the choice was cancelled; it inserts nothing but, unlike the three
        // refused files, brings no message.
        const bool recusado = caso.arquivo == png || caso.arquivo == falso || caso.arquivo.endsWith(QLatin1String("nenhum.bmp"));
        EXPECT_EQ(dialogos.mensagens.size(), mensagens + (recusado ? 1 : 0)) << caso.arquivo.toStdString();
    }

    editor.actCabecalho->trigger();
    escolhido = bmp;
    // The other picture menu also inserts into the part being edited: the header gains one picture
    // and the body keeps its two.
    editor.actGraficoDisco->trigger();
    editor.actCabecalho->trigger();
    EXPECT_EQ(ImagensDe(editor.Editor->Documento().Cabecalho()), 1);
    EXPECT_EQ(ImagensDe(editor.Editor->Documento().Corpo()), 2);
    editor.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("WordPadForm_Imagens.png")));

    // Saves and then reads the RTF back, which shows that the pictures travel inside the text and
    // stay in the part they were put in.
    editor.actSalvar->trigger();
    const TDocumentoRico salvo = LerTextoOuRTF(editor.Texto());
    EXPECT_EQ(ImagensDe(salvo.Corpo()), 2);
    EXPECT_EQ(ImagensDe(salvo.Cabecalho()), 1);
}

// The page range prints the pages listed, and only those; a range of pages
// the text does not have prints nothing.
TEST(WordPadForm, SelecaoDePaginasImprimeSoAsListadas)
{
    TDialogosTeste dialogos;
    const auto pasta = PastaTemporariaTeste(QStringLiteral("wordpad_paginas"));
    const QString pdf = QDir(pasta->path()).filePath(QStringLiteral("impresso.pdf"));
    int escolhas = 0;
    // Answers the choice of printer by sending the output to a PDF. The previous file is removed
    // first, so each count belongs to the latest print. The callback refers to local variables,
    // which is why it has to be unregistered before the test returns.
    TFabrica<IEscolhaImpressora>::RegistrarChamada([&](QPrinter &impressora, QWidget *) {
        ++escolhas;
        QFile::remove(pdf);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
        return true;
    });
    TWordPadForm editor(nullptr, 0);
    QStringList linhas;
    // A fixed number of short lines, enough to fill at least three pages; the check below confirms
    // it, since the range "1,3" needs a third page.
    for (int i = 1; i <= 150; ++i)
        linhas << QStringLiteral("Linha %1 do termo").arg(i);
    editor.CarregarTexto(linhas.join(QLatin1Char('\n')));
    editor.show();
    const int paginas = editor.Editor->QuantidadePaginas();
    ASSERT_GE(paginas, 3);

    struct Caso {
        QString intervalo;
        int impressas;
    };
    // A list prints just its pages, a single number prints one, and "1-99" is cut to the pages
    // that exist.
    for (const Caso &caso : {Caso{QStringLiteral("1,3"), 2}, Caso{QStringLiteral("2"), 1},
                             Caso{QStringLiteral("1-99"), paginas}}) {
        // The handler is prepared before the menu is triggered, because the form is answered while
        // trigger() is still running. By the time it returns, the PDF is complete.
        QuandoAbrir<TPrintRangeForm>([&caso](TPrintRangeForm *intervalo) {
            intervalo->edtPaginas->setText(caso.intervalo);
            intervalo->btnOK->click();
        });
        editor.actImprimirPaginas->trigger();
        EXPECT_EQ(PaginasDoPdf(pdf), caso.impressas) << caso.intervalo.toStdString();
    }
    // One printer choice for each of the three prints.
    EXPECT_EQ(escolhas, 3);

    // Pages the text lacks: said so, and no printer asked for.
    QuandoAbrir<TPrintRangeForm>([](TPrintRangeForm *intervalo) {
        intervalo->edtPaginas->setText(QStringLiteral("90-99"));
        intervalo->btnOK->click();
    });
    editor.actImprimirPaginas->trigger();
    // The count has not moved: the range is checked against the text before a printer is asked
    // for.
    EXPECT_EQ(escolhas, 3);
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("O documento não tem as páginas escolhidas."));

    // Afterwards a plain print takes every page again.
    editor.Editor->Imprimir();
    EXPECT_EQ(PaginasDoPdf(pdf), paginas);
    TFabrica<IEscolhaImpressora>::Remover();
}

namespace {

const QString wpt_Dois = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Primeiro paragrafo\\par "
                                        "\\pard\\li720\\ri720\\fi-360\\b Segundo\\b0\\par }");

// The body's first occurrence of texto, selected.
QTextCursor wpt_Trecho(TWordPadForm &editor, const QString &texto)
{
    // The cursor belongs to the editor's own document, so it can be handed straight to
    // DefinirCursor. If the text is not found it is a null cursor.
    return editor.Editor->Documento().Corpo().find(texto);
}

QTextBlock wpt_Bloco(const TDocumentoRico &documento, int numero)
{
    // Numbers start at 0, so 1 is the second paragraph; a number past the end gives an invalid
    // block.
    return documento.Corpo().findBlockByNumber(numero);
}

bool wpt_Negrito(const QTextBlock &bloco)
{
    // Starts true and turns false at the first fragment that is not bold, so a partly bold
    // paragraph does not count. One without any text counts as bold.
    bool negrito = true;
    for (auto it = bloco.begin(); !it.atEnd(); ++it)
        negrito = negrito && it.fragment().charFormat().fontWeight() == QFont::Bold;
    return negrito;
}

// Where a character of the body stands in the editor's view.
QPoint wpt_PontoNaVista(TWordPadForm &editor, int posicao)
{
    // Finds the paragraph and then its layout line, which works with positions relative to the
    // paragraph. The point is moved 3 to the right and to half the line's height, to land on the
    // character and not on its edge, and is then taken from the document through the scene to the
    // view.
    const QTextDocument &corpo = editor.Editor->Documento().Corpo();
    const QTextBlock bloco = corpo.findBlock(posicao);
    const QTextLine linha = bloco.layout()->lineForTextPosition(posicao - bloco.position());
    const QPointF topo = corpo.documentLayout()->blockBoundingRect(bloco).topLeft();
    const QPointF local(topo.x() + linha.cursorToX(posicao - bloco.position()) + 3, topo.y() + linha.y() + linha.height() / 2);
    return editor.Editor->Vista->mapFromScene(editor.Editor->ItemTexto->mapToScene(local));
}

} // namespace

// Each format and edit menu acts on the paragraph or selection where the
// clerk stands, and what it sets is in the text saved.
TEST(WordPadForm, MenusDeFormatoEEdicaoMudamOTextoGravado)
{
    // One row of the table: which menu to trigger, on what text, what to answer and how to judge
    // the result.
    struct Caso {
        const char *nome;
        // A pointer to member rather than an action, because the editor is created anew for each
        // row and does not exist when the table is built.
        QAction *TWordPadForm::*acao;
        const char *selecao;   // the text selected (the cursor at its start when the menu does not select)
        QString resposta;      // answered to the menu's question
        // Receives the editor for looking at the raw RTF, and the document read back from it for
        // looking at formats.
        std::function<void(const TWordPadForm &, const TDocumentoRico &)> conferir;
    };
    const Caso casos[] = {
        {"Estilo 1", &TWordPadForm::actEstilo1, "Primeiro", {},
         [](const TWordPadForm &, const TDocumentoRico &salvo) {
             const QTextBlockFormat b = wpt_Bloco(salvo, 0).blockFormat();
             EXPECT_EQ(PixelsParaTwips(b.leftMargin()), 360);
             EXPECT_EQ(PixelsParaTwips(b.textIndent()), -360);
             EXPECT_EQ(PixelsParaTwips(b.rightMargin()), 720);
             EXPECT_TRUE(wpt_Negrito(wpt_Bloco(salvo, 0)));
             EXPECT_EQ(PixelsParaTwips(wpt_Bloco(salvo, 1).blockFormat().leftMargin()), 720);   // the other one kept
         }},
        {"Estilo 2", &TWordPadForm::actEstilo2, "Segundo", {},
         [](const TWordPadForm &, const TDocumentoRico &salvo) {
             // The paragraph started with 720 on the left, -360 on the first line and bold. The
             // style replaces all of that instead of adding to it, leaving 360, 0 and normal
             // weight.
             const QTextBlockFormat b = wpt_Bloco(salvo, 1).blockFormat();
             EXPECT_EQ(PixelsParaTwips(b.leftMargin()), 360);
             EXPECT_EQ(PixelsParaTwips(b.textIndent()), 0);
             EXPECT_EQ(PixelsParaTwips(b.rightMargin()), 720);
             EXPECT_FALSE(wpt_Negrito(wpt_Bloco(salvo, 1)));
         }},
        {"Sem identação", &TWordPadForm::actSemIdentacao, "Segundo", {},
         [](const TWordPadForm &, const TDocumentoRico &salvo) {
             const QTextBlockFormat b = wpt_Bloco(salvo, 1).blockFormat();
             EXPECT_EQ(b.leftMargin() + b.textIndent() + b.rightMargin(), 0);
             EXPECT_FALSE(wpt_Negrito(wpt_Bloco(salvo, 1)));
         }},
        {"Marcador", &TWordPadForm::actMarcador, "Segundo", QStringLiteral("CLAUSULA"),
         [](const TWordPadForm &editor, const TDocumentoRico &salvo) {
             // The raw RTF is checked too, so the bookmark is known to be written as an RTF
             // bookmark, and the lines below show that it is read back in the same place only.
             EXPECT_TRUE(editor.Texto().contains(QStringLiteral("\\bkmkstart CLAUSULA")));
             QTextCursor c(salvo.Corpo().findBlockByNumber(1));
             EXPECT_EQ(MarcadorNoCursor(c), QStringLiteral("CLAUSULA"));
             EXPECT_EQ(MarcadorNoCursor(QTextCursor(&salvo.Corpo())), QString());
         }},
        {"Protegido", &TWordPadForm::actProtegido, "Primeiro", {},
         [](const TWordPadForm &, const TDocumentoRico &salvo) {
             // Position 0 is in "Primeiro", which was selected; position 9 is the p of
             // "paragrafo", after eight letters and a blank, and must stay unprotected.
             EXPECT_TRUE(FormatoDoCaractere(salvo.Corpo(), 0).property(PropriedadeProtegido).toBool());
             EXPECT_FALSE(FormatoDoCaractere(salvo.Corpo(), 9).property(PropriedadeProtegido).toBool());
         }},
        {"Deletar", &TWordPadForm::actDeletar, "Primeiro ", {},
         [](const TWordPadForm &, const TDocumentoRico &salvo) {
             EXPECT_EQ(salvo.Corpo().toPlainText().trimmed(), QStringLiteral("paragrafo\nSegundo"));
         }},
        {"Estilos", &TWordPadForm::actEstilos, "Primeiro", {},
         [](const TWordPadForm &, const TDocumentoRico &salvo) {
             // This menu only shows a notice, so the text and its margins must come back as they
             // were loaded.
             EXPECT_EQ(salvo.Corpo().toPlainText().trimmed(), QStringLiteral("Primeiro paragrafo\nSegundo"));
             EXPECT_EQ(wpt_Bloco(salvo, 0).blockFormat().leftMargin(), 0);
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // New dialogs and a new editor for each row, so neither messages nor formats carry over
        // from one menu to the next.
        TDialogosTeste dialogos;
        TWordPadForm editor(nullptr, 0);
        editor.CarregarTexto(wpt_Dois);
        editor.show();
        editor.Editor->DefinirCursor(wpt_Trecho(editor, QString::fromUtf8(caso.selecao)));
        if (!caso.resposta.isEmpty())
            dialogos.textos.enqueue(caso.resposta);
        (editor.*caso.acao)->trigger();
        editor.actSalvar->trigger();
        caso.conferir(editor, LerTextoOuRTF(editor.Texto()));
        const bool avisa = caso.acao == &TWordPadForm::actEstilos;
        ASSERT_EQ(dialogos.mensagens.size(), avisa ? 1 : 0);
        if (avisa) {
            EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Estílos não habilitados"));
        }
        // An empty queue proves that the menu which needed an answer really asked for it.
        EXPECT_TRUE(dialogos.textos.isEmpty());
    }

    // A bookmark's name marks one place: marked again elsewhere, it moves
    // there; the name proposed is the one at the cursor.
    TDialogosTeste dialogos;
    TWordPadForm editor(nullptr, 0);
    editor.CarregarTexto(wpt_Dois);
    editor.Editor->DefinirCursor(wpt_Trecho(editor, QStringLiteral("Segundo")));
    dialogos.textos.enqueue(QStringLiteral("CLAUSULA"));
    editor.actMarcador->trigger();
    editor.Editor->DefinirCursor(wpt_Trecho(editor, QStringLiteral("paragrafo")));
    dialogos.textos.enqueue(QStringLiteral("CLAUSULA"));
    editor.actMarcador->trigger();
    editor.actSalvar->trigger();
    EXPECT_EQ(editor.Texto().count(QStringLiteral("\\bkmkstart CLAUSULA")), 1);
    const TDocumentoRico salvo = LerTextoOuRTF(editor.Texto());
    // Position 9 is the start of "paragrafo", the second place marked. Together with the count of
    // one above, it shows that the name moved and was not duplicated.
    EXPECT_EQ(FormatoDoCaractere(salvo.Corpo(), 9).anchorNames(), QStringList{QStringLiteral("CLAUSULA")});

    // Selecting all and hiding the selection act on the cursor only.
    editor.actSelecionarTudo->trigger();
    // The character count includes the final paragraph separator, which a selection cannot
    // contain, hence one less.
    EXPECT_EQ(editor.Editor->Cursor().selectedText().size(), editor.Editor->Documento().Corpo().characterCount() - 1);
    editor.actEsconderSelecao->trigger();
    EXPECT_FALSE(editor.Editor->Cursor().hasSelection());
    editor.actCamposAssociados->trigger();
    EXPECT_FALSE(editor.actSalvarComo->isEnabled());
    // The text was saved just before, so these menus must not mark it as changed again.
    EXPECT_FALSE(editor.Editor->Modificado());

    // In the header the menus act on the header, not on the body.
    editor.actCabecalho->trigger();
    editor.edtMargem->insertPlainText(QStringLiteral("Prefeitura Municipal"));
    editor.actEstilo1->trigger();
    editor.actProtegido->trigger();
    // Selects within the header because that is the part in use. If it selected the body instead,
    // the protection applied next would show up in the last check.
    editor.actSelecionarTudo->trigger();
    editor.actProtegido->trigger();
    // Stores the header and returns to the body, so that the save that follows includes it.
    editor.actCabecalho->trigger();
    editor.actSalvar->trigger();
    const TDocumentoRico comCabecalho = LerTextoOuRTF(editor.Texto());
    EXPECT_EQ(PixelsParaTwips(comCabecalho.Cabecalho().begin().blockFormat().leftMargin()), 360);
    EXPECT_TRUE(FormatoDoCaractere(comCabecalho.Cabecalho(), 0).property(PropriedadeProtegido).toBool());
    EXPECT_EQ(comCabecalho.Corpo().begin().blockFormat().leftMargin(), 0);
    EXPECT_FALSE(FormatoDoCaractere(comCabecalho.Corpo(), 0).property(PropriedadeProtegido).toBool());
}

// "&Inserir arquivo..." puts an RTF's text and pictures or a plain text at
// the cursor and refuses anything else untouched; a right click on a picture
// opens its menu, which keeps it in its line; the label names the font under
// the mouse.
TEST(WordPadForm, ArquivoInseridoMenuDaImagemERotuloDaFonte)
{
    TDialogosTeste dialogos;
    const auto pasta = PastaTemporariaTeste(QStringLiteral("wordpad_inserir"));
    QImage imagem(60, 40, QImage::Format_RGB32);
    imagem.fill(Qt::darkRed);
    // The picture is encoded in memory because its bytes are needed as hexadecimal digits inside
    // the RTF, not as a file.
    QByteArray png;
    QBuffer saida(&png);
    saida.open(QIODevice::WriteOnly);
    ASSERT_TRUE(imagem.save(&saida, "PNG"));
    // Writes a file and returns its path. The QFile closes when the lambda ends, so the content is
    // complete on disk before the editor opens it.
    auto gravar = [&pasta](const char *nome, const QByteArray &dados) {
        const QString caminho = QDir(pasta->path()).filePath(QString::fromLatin1(nome));
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly) && arquivo.write(dados) == dados.size());
        return caminho;
    };
    // The width and height given in the RTF match the 60 by 40 image created above.
    const QString rtf = gravar("anexo.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Anexo {\\pict\\pngblip\\picw60\\pich40 "
                                                + png.toHex() + "}\\par }");
    // The byte E1 is the accented a in Latin-1 and is not valid UTF-8 here, so the check on
    // "Cláusula" shows that such a file is read correctly. The escape ends before the u because
    // that is not a hexadecimal digit.
    const QString texto = gravar("clausula.txt", "Cl\xe1usula final\r\n");
    // The length is passed explicitly, since the data contains zero bytes and would otherwise be
    // cut at the first.
    const QString binario = gravar("programa.bin", QByteArray("MZ\0\0\x90", 5));

    TWordPadForm editor(nullptr, 0);
    editor.CarregarTexto(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Prezado\\par }"));
    editor.show();
    QString escolhido;
    editor.EscolherArquivo = [&escolhido] { return escolhido; };
    QTextCursor fim(&editor.Editor->Documento().Corpo());
    fim.movePosition(QTextCursor::End);
    // A new empty paragraph at the end receives the insertions, which keeps "Prezado" on its own
    // line in the expected text.
    fim.insertBlock();
    editor.Editor->DefinirCursor(fim);
    // In turn an RTF, a plain text, a refused file and a cancelled choice, all at the place where
    // the previous insertion ended.
    for (const QString &arquivo : {rtf, texto, binario, QString()}) {
        escolhido = arquivo;
        editor.actInserirArquivo->trigger();
    }
    const QTextDocument &corpo = editor.Editor->Documento().Corpo();
    // A picture takes up one replacement character in the plain text, removed here before
    // comparing. Both files end up in one paragraph, so the line end that closes each of them did
    // not split it.
    EXPECT_EQ(corpo.toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed(),
              QStringLiteral("Prezado\nAnexo Cláusula final"));
    ASSERT_EQ(ImagensDe(corpo), 1);
    // Only the binary file brings a message; the cancelled choice is silent.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens.first().texto.contains(QStringLiteral("programa.bin")));

    // Stays at -1 if no picture is found; otherwise the loop stops at the first one.
    int posicaoImagem = -1;
    for (int p = 0; p < corpo.characterCount() && posicaoImagem < 0; ++p)
        if (FormatoDoCaractere(corpo, p).isImageFormat())
            posicaoImagem = p;
    const QTextImageFormat formatoImagem = FormatoDoCaractere(corpo, posicaoImagem).toImageFormat();
    // The format only names the picture. The pixels must be stored in the document under that
    // name, or nothing could be drawn.
    EXPECT_FALSE(corpo.resource(QTextDocument::ImageResource, QUrl(formatoImagem.name())).value<QImage>().isNull());

    // The picture's menu opens on the picture only.
    QWidget *vista = editor.Editor->Vista->viewport();
    const QPoint naImagem = wpt_PontoNaVista(editor, posicaoImagem);
    QContextMenuEvent sobreImagem(QContextMenuEvent::Mouse, naImagem, vista->mapToGlobal(naImagem));
    // sendEvent delivers at once, so the menu can be checked on the next line without running the
    // event loop.
    QApplication::sendEvent(vista, &sobreImagem);
    EXPECT_TRUE(editor.mnuImagem->isVisible());
    EXPECT_EQ(editor.ObjetoAtual(), posicaoImagem);
    EXPECT_TRUE(editor.actAlinhadoAoCaracter->isChecked());
    EXPECT_FALSE(editor.actParaBitmap->isVisible());
    editor.mnuImagem->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("WordPadForm_MenuImagem.png")));
    // Closed before the next click, so that the check on the text cannot be confused by a menu
    // still open.
    editor.mnuImagem->hide();
    const QPoint noTexto = wpt_PontoNaVista(editor, 1);
    QContextMenuEvent sobreTexto(QContextMenuEvent::Mouse, noTexto, vista->mapToGlobal(noTexto));
    QApplication::sendEvent(vista, &sobreTexto);
    EXPECT_FALSE(editor.mnuImagem->isVisible());
    // Closes the popup that a click on the text may have opened, so that it does not linger over
    // the mouse event sent below.
    if (QWidget *menuDoTexto = QApplication::activePopupWidget())   // the text's own edit menu
        menuDoTexto->hide();
    EXPECT_EQ(editor.ObjetoAtual(), -1);

    // A plain movement with no button pressed, which is enough for the label to name the font
    // under the pointer.
    QMouseEvent movimento(QEvent::MouseMove, QPointF(noTexto), vista->mapToGlobal(QPointF(noTexto)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vista, &movimento);
    EXPECT_EQ(editor.lblFonte->text(), QStringLiteral("Font \"Arial\" Charset=0"));
    editor.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("WordPadForm_Inserido.png")));

    // Deleting the picture forgets it.
    QContextMenuEvent outraVez(QContextMenuEvent::Mouse, naImagem, vista->mapToGlobal(naImagem));
    QApplication::sendEvent(vista, &outraVez);
    editor.mnuImagem->hide();
    QTextCursor imagemSelecionada(&editor.Editor->Documento().Corpo());
    imagemSelecionada.setPosition(posicaoImagem);
    // The picture occupies a single position, so a selection from it to the next one covers
    // exactly the picture.
    imagemSelecionada.setPosition(posicaoImagem + 1, QTextCursor::KeepAnchor);
    editor.Editor->DefinirCursor(imagemSelecionada);
    editor.actDeletar->trigger();
    EXPECT_EQ(editor.ObjetoAtual(), -1);
    EXPECT_EQ(ImagensDe(editor.Editor->Documento().Corpo()), 0);
}
