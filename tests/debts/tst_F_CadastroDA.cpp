// The debt register window offscreen over the canonical set, on both
// servers: filtering, colours, grouping, the record sheet, the status menu
// and the question when it closes with a debt in edit. Pictures go under
// the build folder.

#include "AcessosTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Despachante.h"
#include "F_CadastroDA.h"
#include "F_Imprime_Dic.h"
#include "FrameCoResponsaveis.h"
#include "FrameDetalhesDivida.h"
#include "Frame_GuiasQuitacao.h"
#include "FrameHistoricoDivida.h"
#include "GradeKolt.h"
#include "ImpressaoGrade.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasDividas.h"
#include "ImprimirGrade.h"
#include "LeituraPdf.h"
#include "PegarLivro.h"
#include "frmPrintGridConfig.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

// Fixture for the window tests. It writes three debts under one inscription that differ in filing
// state and book, and grants the key to manage debts. Tests drive the real widgets, while dialogs
// are answered from queues filled beforehand and their messages are kept for checking.
class JanelaCadastroDividas : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // The copy comes before the changes below, so TearDown can restore the global state that
        // other tests read.
        FInfo = Info;
        FPasta = std::make_unique<QTemporaryDir>();
        // QTemporaryDir gives its path without a final slash, so one is added for code that
        // appends a file name directly.
        Info.Caminho = FPasta->path() + QLatin1Char('/');
        Info.Usuario = QStringLiteral("CARLA");
        Info.Codigo_Usuario = 31;
        Info.Data = QDate(2026, 3, 2);
        // A client row is added only when the table is empty, so a database that already has one
        // keeps it.
        if (Banco().Valor(QStringLiteral("select count(*) from UVE_CLIENTES")).toInt() == 0)
            Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME) values ('Prefeitura')"));
        Parametro(QStringLiteral("FICADDIV"), QStringLiteral("S"));
        Parametro(QStringLiteral("PREXECDA"), QStringLiteral("S"));
        TDadosTeste dados(AliasPadrao);
        // One description is reused for all three debts. A field keeps its value until it is
        // changed, which is why Status and Ajuizamento are put back before the third.
        TDividaTeste d;
        d.Modulo = QStringLiteral("IPTU");
        d.Ano = QStringLiteral("2024");
        d.Devedor = 1;
        // The quote ends an SQL string and the percent sign is a LIKE wildcard; the filter must
        // take both as plain text to find these debts.
        d.Inscricao = QStringLiteral("83'5%");
        livre = dados.Divida(d, 10.0);
        d.Status = 2;
        d.Ajuizamento = QStringLiteral("S");
        filed = dados.Divida(d, 20.0);
        d.Status = 0;
        d.Ajuizamento = QStringLiteral("N");
        livro = dados.Divida(d, 30.0);
        // D002 holds the book; with it set, this is the debt that counts as held by one.
        dados.AlterarDivida(livro, QStringLiteral("D002"), 4);
    }
    void TearDown() override
    {
        // The hook is static and may hold a lambda that refers to locals of the finished test, so
        // it is emptied before anything else.
        TF_CadastroDA::EscolherPessoa() = nullptr;
        // Info.Caminho points into the temporary folder, so Info is restored before the folder is
        // removed.
        Info = FInfo;
        FPasta.reset();
        TesteBancoDividas::TearDown();
    }

    // Deletes before inserting, so a parameter that already exists is replaced rather than
    // duplicated. Windows created afterwards are the ones meant to see the value, so tests call
    // this before building them.
    void Parametro(const QString &codigo, const QString &valor)
    {
        Banco().Executar(
            QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, "
                                        "TAMANHO, DECIMAIS, VALOR) values ('KOLT', '%1', '', 'C', 10, 0, '%2')")
                             .arg(codigo, valor));
    }

    // The server's suffix in the name keeps the picture of one run from overwriting that of the
    // other.
    void Foto(QWidget &janela, const char *nome)
    {
        QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
        janela.grab().save(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE "/%1_%2.png")
                               .arg(QString::fromLatin1(nome), Postgres() ? QStringLiteral("pg") : QStringLiteral("fb")));
    }

    // Gives the row in the dataset, not on screen, or -1 when the debt is not listed. Every row is
    // read first, since a paged list would otherwise hide debts beyond the pages already loaded.
    static int Linha(TF_CadastroDA &janela, int d000)
    {
        TConjuntoDados *grade = janela.Cadastro().Dic().GridDataSet();
        grade->LerTodas();
        const int coluna = grade->IndiceCampo(QStringLiteral("D000"));
        for (int linha = 0; linha < grade->Quantidade(); ++linha)
            if (grade->index(linha, coluna).data(Qt::EditRole).toInt() == d000)
                return linha;
        return -1;
    }

    // Works through the widgets as a clerk would, so the choice of field, the text typed and the
    // button's handler are all exercised.
    void FiltrarOrigem(TF_CadastroDA &janela, const QString &inscricao)
    {
        janela.cbFiltro->setCurrentIndex(int(TItemFiltroRapido::InscricaoOrigem));
        janela.edtFiltro->setText(inscricao);
        janela.Btn_ConfFiltro->click();
    }

    int livre = 0, filed = 0, livro = 0;
    TInfo FInfo;
    std::unique_ptr<QTemporaryDir> FPasta;
    // Answers wait in queues: botoes for questions with several buttons, respostas for yes or no.
    // They must be queued before the action that asks, because the question is answered during
    // that call.
    TDialogosTeste Dialogos;
    // Grants a single key; a test that needs more declares its own object.
    TAcessosTeste Acessos{{QStringLiteral("KOLT_GERE_CADIV")}};
};

// The register opens empty with the quick filter, finds the debts of an
// inscription typed with "'" and "%", colours them by status, filing state
// and book, groups, and prints the sheet of the current debt only.
TEST_P(JanelaCadastroDividas, FiltraColoreAgrupaEImprime)
{
    RegistrarJanelasDividas();
    EXPECT_TRUE(JanelaRegistrada(QStringLiteral("TF_CadastroDA_full")));
    EXPECT_TRUE(JanelaRegistrada(QStringLiteral("TF_CadastroDA_compact")));
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    // The global pointer has to follow the window just built.
    EXPECT_EQ(F_CadastroDA.data(), &janela);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cobrança Amigável"));
    EXPECT_TRUE(janela.Cadastro().Vazio());
    janela.show();
    // Lets the show and paint events run, so that visibility and layout are settled before the
    // checks.
    QApplication::processEvents();

    FiltrarOrigem(janela, QStringLiteral("83'5%"));
    EXPECT_TRUE(Dialogos.mensagens.isEmpty());
    // These rows stay valid as long as the list is neither filtered nor reordered, so they are
    // reused for all the cell checks below.
    const int lLivre = Linha(janela, livre);
    const int lFiled = Linha(janela, filed);
    const int lLivro = Linha(janela, livro);
    ASSERT_GE(lLivre, 0);
    ASSERT_GE(lFiled, 0);
    ASSERT_GE(lLivro, 0);
    EXPECT_EQ(janela.Cadastro().Dic().GridDataSet()->Quantidade(), 3);
    TConjuntoDados *grade = janela.Cadastro().Dic().GridDataSet();
    // The D029L column is preferred when the list has it; a negative index means it does not, and
    // D029 is used instead.
    int status = grade->IndiceCampo(QStringLiteral("D029L"));
    if (status < 0)
        status = grade->IndiceCampo(QStringLiteral("D029"));
    ASSERT_GE(status, 0);
    // Styles are asked for by dataset row and field, so the answer does not depend on how the grid
    // is sorted or grouped.
    EXPECT_EQ(janela.dxDBGrid->EstiloCelulaOrigem(lLivre, status).Texto, TCadastroDividas::CorStatus(0));
    EXPECT_EQ(janela.dxDBGrid->EstiloCelulaOrigem(lFiled, status).Texto, TCadastroDividas::CorStatus(2));
    const int ajuizamento = grade->IndiceCampo(QStringLiteral("D016"));
    ASSERT_GE(ajuizamento, 0);
    EXPECT_EQ(janela.dxDBGrid->EstiloCelulaOrigem(lFiled, ajuizamento).Texto, QColor(0xFF, 0, 0));
    const int valor = grade->IndiceCampo(QStringLiteral("D010"));
    // The fill of the amount marks a debt outside any book: livre has it, while livro, with D002
    // at 4, has no background colour at all.
    EXPECT_EQ(janela.dxDBGrid->EstiloCelulaOrigem(lLivre, valor).Fundo, TCadastroDividas::CorCobrancaAmigavel);
    EXPECT_FALSE(janela.dxDBGrid->EstiloCelulaOrigem(lLivro, valor).Fundo.isValid());

    // A filed debt locks the edits.
    janela.dxDBGrid->IrParaLinhaOrigem(lFiled);
    QApplication::processEvents();
    EXPECT_FALSE(janela.Btn_Alterar->isEnabled());
    janela.dxDBGrid->IrParaLinhaOrigem(lLivre);
    QApplication::processEvents();
    EXPECT_TRUE(janela.Btn_Alterar->isEnabled());

    // The sheet of the current debt holds that debt alone.
    int fichas = -1;
    // Set before the trigger, because the sheet opens inside that call and has to be closed by
    // this function.
    QuandoAbrir<TF_Imprime_Dic>([&fichas](TF_Imprime_Dic *ficha) {
        fichas = ficha->Ficha().Registros().Quantidade();
        ficha->reject();
    });
    janela.mniEspelhoIndividual->trigger();
    EXPECT_EQ(fichas, 1);

    // Searches everything, so the grouping below has more than one inscription to work on.
    janela.cbFiltro->setCurrentIndex(int(TItemFiltroRapido::PesquisaTotal));
    janela.Btn_ConfFiltro->click();
    // Expanding makes sense only for groups, so the button appears after the grouping and not
    // before.
    EXPECT_FALSE(janela.btnExpandir->isVisible());
    janela.dxDBGrid->AgruparPorColuna(QStringLiteral("D001"));
    QApplication::processEvents();
    EXPECT_TRUE(janela.btnExpandir->isVisible());
    janela.chkLegenda->setChecked(true);
    QApplication::processEvents();
    Foto(janela, "F_CadastroDA");
    EXPECT_TRUE(Dialogos.mensagens.isEmpty());
    janela.close();
}

// A register read a page at a time shows a search's first page before the
// server counts the list: the scroll bar takes every row once the window is
// idle, and "Próximo" walks past the first page meanwhile.
TEST_P(JanelaCadastroDividas, PrimeiraPaginaAntesDaContagem)
{
    // Two rows a page, set before the window is built; the page size is confirmed on the dataset
    // below.
    Parametro(QStringLiteral("PAGGRADE"), QStringLiteral("2"));
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    QApplication::processEvents();

    janela.cbFiltro->setCurrentIndex(int(TItemFiltroRapido::PesquisaTotal));
    // No events are processed after this click, so the checks that follow see the state before the
    // server's count.
    janela.Btn_ConfFiltro->click();
    TConjuntoDados *grade = janela.Cadastro().Dic().GridDataSet();
    ASSERT_EQ(grade->LinhasPorPagina(), 2);
    // Until the count arrives, the model reports only the rows already read, and the list is known
    // to be incomplete.
    EXPECT_EQ(grade->rowCount(), grade->QuantidadeLida());
    EXPECT_FALSE(grade->TodasLidas());
    EXPECT_TRUE(janela.btnProximo->isEnabled());

    // The same list read whole, apart.
    TConjuntoDados lista(QStringLiteral("qLista"));
    lista.DefinirSQL(grade->SQL());
    for (auto p = grade->Parametros().cbegin(); p != grade->Parametros().cend(); ++p)
        lista.DefinirParametro(p.key(), p.value());
    lista.Abrir();
    // With more than three rows, the third one is on the second page and is still not the last.
    ASSERT_GT(lista.Quantidade(), 3);

    // The cursor starts on row 0, so two clicks lead to row 2. The first page holds rows 0 and 1,
    // so the second click has to fetch another page.
    janela.btnProximo->click();
    janela.btnProximo->click();
    lista.IrPara(2);
    EXPECT_EQ(janela.Cadastro().DividaAtual(), lista.Valor(QStringLiteral("D000")).toInt());

    // Now the window is idle and the count runs; both the dataset and the grid's own model must
    // reach the full number of rows.
    QApplication::processEvents();
    EXPECT_EQ(grade->rowCount(), lista.Quantidade());
    EXPECT_EQ(janela.dxDBGrid->model()->rowCount(), lista.Quantidade());
    EXPECT_TRUE(Dialogos.mensagens.isEmpty());
    janela.close();
}

// The compact register shows no debt that a book holds, whatever the filter.
TEST_P(JanelaCadastroDividas, VarianteCompactaSemLivro)
{
    TF_CadastroDA_compact janela;
    ASSERT_TRUE(janela.Ativo());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Parcelamento de débito não inscrito"));
    // The window has not been shown yet, so isVisible would be false for any child. isVisibleTo
    // tells whether the box would appear with the window.
    EXPECT_FALSE(janela.chkLegenda->isVisibleTo(&janela));
    EXPECT_FALSE(janela.mniLevantamento->isVisible());
    janela.show();
    FiltrarOrigem(janela, QStringLiteral("83'5%"));
    EXPECT_GE(Linha(janela, livre), 0);
    // Both debts share the inscription, so the book alone explains why this one is missing.
    EXPECT_EQ(Linha(janela, livro), -1);
    janela.close();
}

// The status menu refuses an empty choice and reopens; a new choice
// filters at once.
TEST_P(JanelaCadastroDividas, MenuDeStatus)
{
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    FiltrarOrigem(janela, QStringLiteral("83'5%"));
    // Unchecking the actions in code does not open or close the menu, so the handler for its
    // closing is called by hand below.
    for (QAction *acao : janela.ppmStatus->actions())
        acao->setChecked(false);
    janela.StatusFechado();
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_EQ(Dialogos.mensagens.at(0).texto, QStringLiteral("Ao menos um status deve estar selecionado!"));
    EXPECT_TRUE(janela.ppmStatus->isVisible());
    // The refusal left the menu open, so it is hidden before the second choice is made.
    janela.ppmStatus->hide();
    // The action at index 2 stands for status 2, as the filter text shows below. Of the three
    // debts only filed has that status, so it is left alone on row 0.
    janela.ppmStatus->actions().at(2)->setChecked(true);
    janela.StatusFechado();
    EXPECT_EQ(janela.Cadastro().FiltroStatus, QStringLiteral("2"));
    EXPECT_EQ(Linha(janela, filed), 0);
    EXPECT_EQ(janela.Cadastro().Dic().GridDataSet()->Quantidade(), 1);
    janela.close();
}

// Closing with a debt in edit asks; "Não" leaves the stored row as it was.
TEST_P(JanelaCadastroDividas, FecharComEdicaoPergunta)
{
    // Created on the heap because WA_DeleteOnClose makes the window delete itself once a close is
    // accepted, which must not happen to a local object.
    auto *janela = new TF_CadastroDA_full;
    janela->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(janela->Ativo());
    janela->show();
    FiltrarOrigem(*janela, QStringLiteral("83'5%"));
    janela->dxDBGrid->IrParaLinhaOrigem(Linha(*janela, livre));
    ASSERT_TRUE(janela->CicloEditar());
    // Changes only the record in edit. The table still has no value in D005, so the query at the
    // end would reveal an unwanted save.
    janela->Cadastro().Dic().DataSet()->DefinirValor(QStringLiteral("D005"), 77);
    Dialogos.botoes.enqueue(IDialogos::mrNao);
    // The pointer turns null when the window is destroyed, which tells a real close from a refused
    // one. Events are processed first, since the deletion may only be scheduled.
    QPointer<TF_CadastroDA> vigia(janela);
    janela->close();
    QApplication::processEvents();
    EXPECT_TRUE(vigia.isNull());
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = %1").arg(livre)).isNull());
}


// The tabs around the debt show the debt under the cursor; while a debt is
// in edit they are refused and the edit page stays.
TEST_P(JanelaCadastroDividas, AbasDaDivida)
{
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    // With no debt listed only the main tab opens.
    janela.PageControl1->setCurrentWidget(janela.FrameCoResponsaveis);
    // The change of tab is undone at once, so the current page is the main one again and no
    // message is needed.
    EXPECT_EQ(janela.PageControl1->currentWidget(), janela.TabPrincipal);

    // An inscription of the canonical set this time, not one of the three debts from SetUp.
    FiltrarOrigem(janela, QStringLiteral("01.001.0001"));
    ASSERT_FALSE(janela.Cadastro().Vazio());
    janela.PageControl1->setCurrentWidget(janela.FrameCoResponsaveis);
    EXPECT_EQ(janela.PageControl1->currentWidget(), janela.FrameCoResponsaveis);
    // Opening the tab is what loads its data, so its dataset has to exist and be open by now.
    ASSERT_NE(janela.FrameCoResponsaveis->Socios(), nullptr);
    EXPECT_TRUE(janela.FrameCoResponsaveis->Socios()->Ativo());
    janela.PageControl1->setCurrentWidget(janela.TabPrincipal);
    QApplication::processEvents();
    Foto(janela, "F_CadastroDA_abas");

    ASSERT_TRUE(janela.CicloEditar());
    // Messages are compared with the count taken here, so that earlier ones do not disturb the
    // check.
    const int antes = Dialogos.mensagens.size();
    janela.PageControl1->setCurrentWidget(janela.FrameHistorico);
    EXPECT_NE(janela.PageControl1->currentWidget(), janela.FrameHistorico);
    ASSERT_EQ(Dialogos.mensagens.size(), antes + 1);
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("Salve ou Cancele as Alterações."));
    // The edit is cancelled before the window closes; otherwise closing would ask a question with
    // no answer queued.
    ASSERT_TRUE(janela.CicloCancelar());
    janela.close();
}


// A business with a predecessor and a successor offers both; a link
// filters the other business's debts.
TEST_P(JanelaCadastroDividas, SucessaoTributaria)
{
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    FiltrarOrigem(janela, QStringLiteral("100"));
    ASSERT_TRUE(janela.lblSucessao->isVisible());
    EXPECT_TRUE(janela.lblSucessao->text().contains(QStringLiteral("Ir Para antecessora: 90")));
    EXPECT_TRUE(janela.lblSucessao->text().contains(QStringLiteral("Ir para sucessora: 110")));
    // Sends the signal that a click on the link would send. The link's target is the inscription
    // itself, so it goes straight into the filter.
    emit janela.lblSucessao->linkActivated(QStringLiteral("110"));
    EXPECT_EQ(janela.edtFiltro->text(), QStringLiteral("110"));
    EXPECT_EQ(janela.Cadastro().FiltroRapido, QStringLiteral("Inscrição Origem = 110"));
    EXPECT_EQ(janela.pnlIdentidade->text(), QStringLiteral("110"));
    janela.close();
}


// "Sim" saves as "&Salvar" does, the process question included; without the
// process the save is refused and the window stays open with the edit.
TEST_P(JanelaCadastroDividas, FecharComEdicaoSimSalva)
{
    // Answers the process question without showing a window. With aceitar false it acts as a clerk
    // who gives up; the other fields are filled in either way, so only Aceito decides.
    struct TProcesso : IJanelaProcesso
    {
        bool aceitar = false;
        TRespostaProcesso Mostrar(const TPedidoProcesso &pedido) override
        {
            TRespostaProcesso r;
            r.Aceito = aceitar;
            r.Numero = QStringLiteral("9");
            r.Ano = QStringLiteral("2026");
            r.Data = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
            r.Historico = pedido.Historico;
            return r;
        }
    } processo;
    // The factory keeps a reference to the local object above, so the registration is removed at
    // the end of the test.
    TFabrica<IJanelaProcesso>::Registrar([&processo] { return std::make_unique<TJanelaProcessoDe>(processo); });
    Parametro(QStringLiteral("PROC_DAT"), QStringLiteral("0"));
    auto *janela = new TF_CadastroDA_full;
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TF_CadastroDA> vigia(janela);
    ASSERT_TRUE(janela->Ativo());
    janela->show();
    FiltrarOrigem(*janela, QStringLiteral("83'5%"));
    janela->dxDBGrid->IrParaLinhaOrigem(Linha(*janela, livre));
    ASSERT_TRUE(janela->CicloEditar());
    // The same unsaved change is carried through the three attempts below: no book, no process,
    // and both given.
    janela->Cadastro().Dic().DataSet()->DefinirValor(QStringLiteral("D005"), 77);

    // Without a book the save is refused before any process is asked.
    Dialogos.botoes.enqueue(IDialogos::mrSim);
    janela->close();
    QApplication::processEvents();
    ASSERT_FALSE(vigia.isNull());
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_EQ(Dialogos.mensagens.at(0).texto, QStringLiteral("É Obrigatório informar o Livro de Inscrição na Divida."));
    Dialogos.mensagens.clear();
    // Zero counts as a book that was informed, while an empty D002 does not: the message about the
    // book does not come back.
    janela->Cadastro().Dic().DataSet()->DefinirValor(QStringLiteral("D002"), 0);

    // The process is still refused here, so the save stops later than before. The window, the edit
    // and the stored row must all be as they were.
    Dialogos.botoes.enqueue(IDialogos::mrSim);
    janela->close();
    QApplication::processEvents();
    ASSERT_FALSE(vigia.isNull());
    EXPECT_TRUE(janela->Ciclo().EmEdicao());
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = %1").arg(livre)).isNull());

    processo.aceitar = true;
    Dialogos.respostas.enqueue(true);   // no protocol record: go on
    Dialogos.botoes.enqueue(IDialogos::mrSim);
    janela->close();
    QApplication::processEvents();
    // The list was cleared after the first attempt, so being empty covers the second and third
    // attempts alike.
    EXPECT_TRUE(Dialogos.mensagens.isEmpty());
    EXPECT_TRUE(vigia.isNull());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D005 from KOLT_LDIVIDA where D000 = %1").arg(livre)).toInt(), 77);
    TFabrica<IJanelaProcesso>::Remover();
}

// The details tab shows the current debt's instalments with its own
// button panel; a detail being typed keeps the clerk on the tab, and closing
// the window asks about it: Sim with nothing chosen keeps the window open,
// Não drops the detail and closes.
TEST_P(JanelaCadastroDividas, AbaDetalhes)
{
    auto *janela = new TF_CadastroDA_full;
    janela->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(janela->Ativo());
    janela->show();
    FiltrarOrigem(*janela, QStringLiteral("83'5%"));
    janela->dxDBGrid->IrParaLinhaOrigem(Linha(*janela, livre));
    janela->PageControl1->setCurrentWidget(janela->FrameDetalhes);
    ASSERT_EQ(janela->PageControl1->currentWidget(), janela->FrameDetalhes);
    EXPECT_EQ(janela->FrameDetalhes->Divida(), livre);
    // The frame brings its own buttons, so the main panel is hidden to avoid two sets that act on
    // different records.
    EXPECT_FALSE(janela->Panel1->isVisible());
    EXPECT_TRUE(janela->FrameDetalhes->btnNovo->isEnabled());
    QApplication::processEvents();
    Foto(*janela, "F_CadastroDA_detalhes");

    // Starts a new detail and leaves it blank; the rest of the test depends on this unfinished
    // entry.
    janela->FrameDetalhes->btnNovo->click();
    ASSERT_TRUE(janela->FrameDetalhes->EmEdicao());
    const int antes = Dialogos.mensagens.size();
    janela->PageControl1->setCurrentWidget(janela->TabPrincipal);
    EXPECT_EQ(janela->PageControl1->currentWidget(), janela->FrameDetalhes);
    ASSERT_EQ(Dialogos.mensagens.size(), antes + 1);
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("Salve ou Cancele as Alterações."));

    QPointer<TF_CadastroDA> vigia(janela);
    // Sim tries to save the blank detail. The mandatory field stops it, and the failed save must
    // also stop the close, leaving the entry open to be completed.
    Dialogos.botoes.enqueue(IDialogos::mrSim);
    janela->close();
    QApplication::processEvents();
    ASSERT_FALSE(vigia.isNull());
    EXPECT_TRUE(janela->FrameDetalhes->EmEdicao());
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("Preenchimento Obrigatório para o Campo selecionado."));

    // The second attempt drops the detail, so nothing holds the window back.
    Dialogos.botoes.enqueue(IDialogos::mrNao);
    janela->close();
    QApplication::processEvents();
    EXPECT_TRUE(vigia.isNull());
}

// The value operations of the main panel: "Desconto %" only with DESPERAT
// and the manage key; a simple deduction without its formula is refused
// with the parameter's message.
TEST_P(JanelaCadastroDividas, OperacoesDeValorDoPainel)
{
    {
        // The inner block destroys this window before the parameter changes, so the next one is
        // built with the new value.
        TF_CadastroDA_full janela;
        ASSERT_TRUE(janela.Ativo());
        janela.show();
        FiltrarOrigem(janela, QStringLiteral("83'5%"));
        EXPECT_FALSE(janela.btnDescontoPerc->isEnabled());
        EXPECT_TRUE(janela.btnDeducao->isEnabled());
        janela.mniDeducaoSimples->trigger();
        ASSERT_FALSE(Dialogos.mensagens.isEmpty());
        // Both texts are looked for in the same message. The line break inside the second is a
        // carriage return plus a line feed and has to match exactly.
        EXPECT_TRUE(Dialogos.mensagens.last().texto.contains(QStringLiteral("O Usuário não tem permissão para Dedução!")));
        EXPECT_TRUE(Dialogos.mensagens.last().texto.contains(
            QStringLiteral("Para usar esta opção, é necessário cadastrar\r\no código da fórmula, em Parâmetros!")));
        janela.close();
    }
    Parametro(QStringLiteral("DESPERAT"), QStringLiteral("S"));
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    FiltrarOrigem(janela, QStringLiteral("83'5%"));
    // The button depends on the parameter and the manage key. The key for discounts is checked
    // only on the click, so an enabled button can still end in a refusal.
    EXPECT_TRUE(janela.btnDescontoPerc->isEnabled());
    // Without the discount key the dialog never opens.
    janela.btnDescontoPerc->click();
    EXPECT_TRUE(Dialogos.mensagens.last().texto.contains(QStringLiteral("Usuário não tem acesso ao lançamento de descontos.")));
    janela.close();
}

// The guides tab lists the guides holding the current debt (not a guide
// of another module's instalment with the same number), the cancelled one
// only on request; a guide with something paid is never cancelled.
TEST_P(JanelaCadastroDividas, AbaGuias)
{
    TDadosTeste dados(AliasPadrao);
    const QDate vencimento(2026, 3, 20);
    const int aberta = dados.Guia(QStringLiteral("KOLT"), vencimento, 10.0, 2);
    // The second argument tells what the number refers to: 1 for a debt, 0 for an instalment of
    // the module named.
    dados.DetalheGuia(aberta, 1, livre, QStringLiteral("KOLT"), 10.0);
    const int cancelada = dados.Guia(QStringLiteral("KOLT"), vencimento, 10.0, 6);
    dados.DetalheGuia(cancelada, 1, livre, QStringLiteral("KOLT"), 10.0);
    // Has the same number as the debt, but as an IPTU instalment. A search by number alone would
    // list it by mistake.
    const int outra = dados.Guia(QStringLiteral("IPTU"), vencimento, 10.0, 2);
    dados.DetalheGuia(outra, 0, livre, QStringLiteral("IPTU"), 10.0);
    const int paga = dados.Guia(QStringLiteral("KOLT"), vencimento, 10.0, 2);
    dados.DetalheGuia(paga, 1, livre, QStringLiteral("KOLT"), 10.0);
    // Every guide gets an explicit zero first, then only paga gets 5, so the amount paid is the
    // one difference between paga and aberta.
    Banco().Executar(QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = 0"));
    Banco().Executar(QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = 5 where REFERENCIAL = %1").arg(paga));
    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_CADIV"), QStringLiteral("KOLT_GERE_GUQTDV")}};

    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    FiltrarOrigem(janela, QStringLiteral("83'5%"));
    janela.dxDBGrid->IrParaLinhaOrigem(Linha(janela, livre));
    janela.PageControl1->setCurrentWidget(janela.FrameGuias);
    ASSERT_EQ(janela.PageControl1->currentWidget(), janela.FrameGuias);
    EXPECT_FALSE(janela.Panel1->isVisible());
    // Reads the check box on each call, so the same function gives the list with and without
    // cancelled guides.
    const auto guias = [&] {
        QList<int> lista;
        for (const TGuiaParcela &g : janela.FrameGuias->Guias().Guias(false, janela.FrameGuias->chkCanceladas->isChecked()))
            lista.append(g.Referencial);
        return lista;
    };
    // Compared as lists, so the order counts too: the guides come in the order they were created.
    EXPECT_EQ(guias(), (QList<int>{aberta, paga}));
    EXPECT_EQ(janela.FrameGuias->QU_GuiaQ().Quantidade(), 2);
    janela.FrameGuias->chkCanceladas->setChecked(true);
    EXPECT_EQ(guias(), (QList<int>{aberta, cancelada, paga}));
    EXPECT_EQ(janela.FrameGuias->QU_GuiaQ().Quantidade(), 3);
    QApplication::processEvents();
    Foto(janela, "F_CadastroDA_guias");

    for (const int guia : {paga, aberta}) {
        // The position is looked up again for each guide, and the assertion below confirms that
        // the cursor is on the right one before anything is cancelled.
        janela.FrameGuias->QU_GuiaQ().IrPara(guias().indexOf(guia));
        ASSERT_EQ(janela.FrameGuias->GuiaAtual(), guia);
        // Yes is queued for both guides, so if paga keeps its status, that is due to the amount
        // paid and not to a negative answer.
        Dialogos.respostas.enqueue(true);
        janela.FrameGuias->Btn_CancelarClick();
    }
    // Reads the status from the table, so it does not depend on the grid having been refreshed.
    const auto status = [&](int guia) {
        return Banco().Valor(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)).toInt();
    };
    EXPECT_EQ(status(paga), 2);
    EXPECT_EQ(status(aberta), 6);
    janela.close();
}

// The status and filing cells show the texts of the debt's situation, on
// screen and in print: " por Arrematação" only for a paid IPTU debt whose
// execution ended in an auction, "Excluído" for a cancelled debt with
// excluded details, the filing state by its name.
TEST_P(JanelaCadastroDividas, TextosDeSituacao)
{
    TDadosTeste dados(AliasPadrao);
    const int arrematada = dados.Execucao(3, QStringLiteral("7"), 2025);
    // Only the first execution ended in an auction; the second differs in nothing else that
    // matters here.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ARREMATADO = 1 where ID_EXECUCAO = %1").arg(arrematada));
    const int semLeilao = dados.Execucao(3, QStringLiteral("8"), 2025);
    // The same description is changed step by step, so each debt differs from the previous one
    // just in the fields set between the calls.
    TDividaTeste d;
    d.Modulo = QStringLiteral("IPTU");
    d.Ano = QStringLiteral("2024");
    d.Devedor = 1;
    d.Inscricao = QStringLiteral("83T");
    d.Status = 3;
    d.Execucao = arrematada;
    const int porArrematacao = dados.Divida(d, 10.0);
    d.Execucao = semLeilao;
    const int quitada = dados.Divida(d, 10.0);
    d.Execucao = arrematada;
    // The same auctioned execution with another module: the longer text must not appear for it.
    d.Modulo = QStringLiteral("PONF");
    const int outroModulo = dados.Divida(d, 10.0);
    d.Modulo = QStringLiteral("IPTU");
    d.Execucao = 0;
    d.Status = 4;
    const int excluida = dados.Divida(d, 10.0);
    // The final 2 marks the detail as excluded. The next debt has the same status 4 but no detail,
    // so it must stay "Cancelado".
    dados.Detalhe(excluida, 9001, 1, TParcelaOrigemTeste(), 2);
    const int cancelada = dados.Divida(d, 10.0);
    d.Status = 0;
    d.Ajuizamento = QStringLiteral("P");
    const int emAjuizamento = dados.Divida(d, 10.0);
    // Set before the window is built. The debts created above have statuses 0, 3 and 4, all of
    // them in this list.
    Parametro(QStringLiteral("DIVFLTST"), QStringLiteral("0,1,2,3,4,5,6"));

    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    FiltrarOrigem(janela, QStringLiteral("83T"));
    // Finds the cell by debt and column, with the L column first, and turns the dataset index into
    // the grid's own before asking for the text. That way it returns what is displayed, not the
    // stored code.
    const auto texto = [&](int divida, const char *d029, const char *d029l) {
        int coluna = janela.dxDBGrid->IndiceColuna(QString::fromLatin1(d029l));
        if (coluna < 0)
            coluna = janela.dxDBGrid->IndiceColuna(QString::fromLatin1(d029));
        const int linha = Linha(janela, divida);
        // A missing row or column gives a text that matches no expectation, so the comparison
        // fails readably instead of using an invalid index.
        if (coluna < 0 || linha < 0)
            return QStringLiteral("(sem célula)");
        TConjuntoDados *grade = janela.Cadastro().Dic().GridDataSet();
        return janela.dxDBGrid->TextoExibido(janela.dxDBGrid->IndiceNaGrade(grade->index(linha, coluna)));
    };
    EXPECT_EQ(texto(porArrematacao, "D029", "D029L"), QStringLiteral("Quitado por Arrematação"));
    EXPECT_EQ(texto(quitada, "D029", "D029L"), QStringLiteral("Quitado"));
    EXPECT_EQ(texto(outroModulo, "D029", "D029L"), QStringLiteral("Quitado"));
    EXPECT_EQ(texto(excluida, "D029", "D029L"), QStringLiteral("Excluído"));
    EXPECT_EQ(texto(cancelada, "D029", "D029L"), QStringLiteral("Cancelado"));
    EXPECT_EQ(texto(emAjuizamento, "D016", "D016L"), QStringLiteral("Em Ajuizamento"));
    EXPECT_EQ(texto(cancelada, "D016", "D016L"), QStringLiteral("Não Ajuizado"));
    QApplication::processEvents();
    Foto(janela, "F_CadastroDA_situacao");
    janela.close();
}

} // namespace

// "Consulta" prints the grid as it stands under the title with the filter;
// a filter that finds nothing says so in the title.
TEST_P(JanelaCadastroDividas, ConsultaImpressa)
{
    QList<TImpressaoGrade> impressoes;
    // Takes the place of the print preview and keeps each job, so both can be turned into PDF
    // after the window has done its part.
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada(
        [&impressoes](QWidget *, const TImpressaoGrade &impressao) { impressoes.append(impressao); });
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    FiltrarOrigem(janela, QStringLiteral("83'5%"));
    // Prepared before the trigger, since the configuration dialog opens within it; it is set again
    // for the second print.
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *configuracao) { configuracao->btnImprimir->click(); });
    janela.mniConsulta->trigger();
    FiltrarOrigem(janela, QStringLiteral("inexistente"));
    Dialogos.mensagens.clear();
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *configuracao) { configuracao->btnImprimir->click(); });
    janela.mniConsulta->trigger();
    // Removed before the assertion, which may leave the test early. The registered function refers
    // to the local list and must not outlive it.
    TFabrica<IVisualizacaoImpressao>::Remover();
    ASSERT_EQ(impressoes.size(), 2);

    const QString com = FPasta->filePath(QStringLiteral("consulta.pdf"));
    const QString sem = FPasta->filePath(QStringLiteral("consulta_vazia.pdf"));
    // The result must be above zero before the file is read, so a failed print is not mistaken for
    // missing text.
    ASSERT_GT(GerarPDFImpressaoGrade(impressoes.at(0), com), 0);
    ASSERT_GT(GerarPDFImpressaoGrade(impressoes.at(1), sem), 0);
    // Read with its columns in place: each debt on its own line, as the
    // grid shows it, amounts with two decimals.
    const QString texto = TextoDoPdf(com, true);
    EXPECT_TRUE(texto.contains(QStringLiteral("Dívida Ativas"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Filtro: Inscrição Origem = 83'5%"))) << texto.toStdString();
    // Each debt with the amount it was created with in SetUp.
    const QList<std::pair<int, int>> linhas = {{livre, 10}, {filed, 20}, {livro, 30}};
    // The pattern ties all the values to one line. For livre it wants the debt's number, 83'5%,
    // IPTU, 2024, 1 and then 10,00, parted only by blanks and starting at the beginning of a line.
    for (const auto &[divida, valor] : linhas)
        EXPECT_TRUE(texto.contains(QRegularExpression(
            QStringLiteral("(^|\\n)\\s*%1\\s+83'5%\\s+IPTU\\s+2024\\s+1\\s+%2,00\\s").arg(divida).arg(valor))))
            << divida << texto.toStdString();
    // The empty list has a title of its own, with a different wording from the one checked above.
    EXPECT_TRUE(TextoDoPdf(sem).contains(QStringLiteral("Dívidas Ativas : Não existe Dívida para este Filtro")))
        << TextoDoPdf(sem).toStdString();
    janela.close();
}

// The edit page's execution book and debtor have their pickers, usable only
// while the debt is in edit: the book of the debt's year with its last
// page, the person chosen.
TEST_P(JanelaCadastroDividas, SeletoresDaPaginaDeEdicao)
{
    TDadosTeste dados(AliasPadrao);
    // The edit page takes its fields from the dictionary, so the section and both fields are
    // described before the window is built.
    dados.SecaoDicionario(QStringLiteral("KOLT_LDivida"), 1, QStringLiteral("Dados da Dívida"));
    dados.CampoNaSecao(QStringLiteral("KOLT_LDivida"), QStringLiteral("D011"), QStringLiteral("Cód. do Devedor"),
                       QStringLiteral("N"), 1, 24, 10, 120);
    dados.CampoNaSecao(QStringLiteral("KOLT_LDivida"), QStringLiteral("D026"), QStringLiteral("Livro de Execução"),
                       QStringLiteral("N"), 1, 74, 10, 120);
    // The book to be picked: of type E, of the same year as the debt, and with 34 as its last
    // page.
    Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, ULTIMA_PAGINA, TIPO_LIVRO) "
                                    "values (9100, 12, 2024, 'A', 34, 'E')"));
    const int novoDevedor = dados.Pessoa(QStringLiteral("Devedor Escolhido"));
    // Keeps what the window hands to the picker, so the arguments can be checked after the click.
    struct TPedidoLivro {
        int atual = 0;
        QString tipo, ano;
    } pedido;
    // Replaces the book picker and returns the book inserted above, as if the clerk had chosen it.
    TFabrica<IPegarLivro>::RegistrarChamada([&pedido](int atual, const QString &tipo, const QString &ano) {
        pedido = {atual, tipo, ano};
        return 9100;
    });
    // Starts at -1, which is no debtor of the test, so the 1 expected later proves that the picker
    // was called with the debt's own value.
    int devedorAtual = -1;
    // The name comes back through the reference and the number as the result. TearDown clears this
    // hook, so the test does not.
    TF_CadastroDA::EscolherPessoa() = [&](QWidget *, int atual, QString &nome) {
        devedorAtual = atual;
        nome = QStringLiteral("Devedor Escolhido");
        return novoDevedor;
    };

    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    FiltrarOrigem(janela, QStringLiteral("83'5%"));
    janela.dxDBGrid->IrParaLinhaOrigem(Linha(janela, livre));
    QApplication::processEvents();
    // The buttons are found by object name, made of a prefix and the field's code.
    auto *livroExecucao = janela.PageControl1->findChild<QToolButton *>(QStringLiteral("btnPegarD026"));
    auto *devedor = janela.PageControl1->findChild<QToolButton *>(QStringLiteral("btnPegarD011"));
    ASSERT_NE(livroExecucao, nullptr);
    ASSERT_NE(devedor, nullptr);
    EXPECT_FALSE(livroExecucao->isEnabled());
    EXPECT_FALSE(devedor->isEnabled());

    ASSERT_TRUE(janela.CicloEditar());
    EXPECT_TRUE(livroExecucao->isEnabled());
    EXPECT_TRUE(devedor->isEnabled());
    livroExecucao->click();
    devedor->click();
    TConjuntoDados *registro = janela.Cadastro().Dic().DataSet();
    // The debt has no execution book yet, and the picker is told so with -1 rather than 0.
    EXPECT_EQ(pedido.atual, -1);
    EXPECT_EQ(pedido.tipo, QStringLiteral("E"));
    EXPECT_EQ(pedido.ano, QStringLiteral("2024"));
    // One choice fills two fields: D026 takes the book's reference and D027 its last page, 34.
    EXPECT_EQ(registro->Valor(QStringLiteral("D026")).toInt(), 9100);
    EXPECT_EQ(registro->Valor(QStringLiteral("D027")).toInt(), 34);
    EXPECT_EQ(devedorAtual, 1);
    EXPECT_EQ(registro->Valor(QStringLiteral("D011")).toInt(), novoDevedor);
    EXPECT_TRUE(livroExecucao->parentWidget()->rect().contains(livroExecucao->geometry())) << "the button is not cut off";
    // Brings the section with the two fields to the front, so the picture shows them.
    janela.PageControl1->setCurrentWidget(livroExecucao->window()->findChild<QWidget *>(QStringLiteral("Secao_001")));
    Foto(janela, "F_CadastroDA_edicao");
    EXPECT_TRUE(Dialogos.mensagens.isEmpty()) << Dialogos.mensagens.value(0).texto.toStdString();
    TFabrica<IPegarLivro>::Remover();
    // The debt is still in edit with both fields changed, so closing asks; Não lets the window go
    // without saving.
    Dialogos.botoes.enqueue(IDialogos::mrNao);
    janela.close();
}

// Runs every TEST_P above once per test server, with the server's name in the name of the test.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaCadastroDividas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
