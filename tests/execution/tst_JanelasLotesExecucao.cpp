// The execution batch windows offscreen on both servers: the batch window
// from its menu Tag with the new-batch dialog, the items page for the
// opener and for someone else, the chosen debts sent to a new batch, and
// the signers. Pictures go to the test pictures folder.

#include "AberturaArquivo.h"
#include "AmbienteTeste.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Info.h"
#include "ItensLote.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "JanelasExecucaoLotes.h"
#include "LoteExecucao.h"
#include "ServicosDicionario.h"
#include "frmAssinantes.h"
#include "frmExecucao.h"
#include "frmExecucaoAdicionar.h"
#include "frmExecucaoAdicionarNotificacao.h"
#include "frmExecucaoDivida.h"
#include "frmExecucaoLote.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Follows debts into execution batches through the windows that create, fill, number and sign
// them, on each test server. SetUp writes the module's parameters, logs in clerk 81 and creates
// one debtor; Dividas then makes debts for him, which reach a batch through a dialog or through
// AdicionarDividasAoLote. Modal dialogs block the click that opens them, so their steps are given
// to QuandoAbrir beforehand, and answers to questions are queued in TDialogosTeste. Results are
// checked on the windows and in ZEQ_LOTE_INSCRICOES, where the group number shows how the debts
// were split.
class JanelasLotesExecucao : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        // The installed access object is shared by the whole program, so TearDown takes it out
        // again before the base is torn down.
        InstalarAcessos(&ConfAcessos1());
        // Clerk 82 in the first test receives just the first two of these keys.
        EntrarComo(81, QStringLiteral("JOANA"),
                   {QStringLiteral("KOLT_GERE_EXCAO"), QStringLiteral("KOLT_GERE_ADLOT"), QStringLiteral("KOLT_GERE_AJUPE"),
                    QStringLiteral("KOLT_GERE_ASSIN")});
        // Tests rest on these values: EFMANUAL "0,3" yields the modes "Manual" and "Protesto",
        // QTDIDAPR sets the 5 debts an inscription's group may hold, and NCDALOTE stays "N" until
        // the numbering test turns it to "S". They must be in the table before a window or
        // TParametrosLoteExecucao::Ler reads them.
        for (const auto &[codigo, valor] : {std::pair{"EFMANUAL", "0,3"}, std::pair{"LOTEGRUP", "0"},
                                            std::pair{"HABPETEL", "N"}, std::pair{"QTDIDAPR", "5"},
                                            std::pair{"NCDALOTE", "N"}})
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                       "TAMANHO, VALOR) values ('KOLT', :P, '', :P, 'C', 200, :V)"),
                        {{QStringLiteral("P"), QString::fromLatin1(codigo)}, {QStringLiteral("V"), QString::fromLatin1(valor)}});
        TDadosTeste dados(AliasPadrao);
        FDevedor = dados.Pessoa(QStringLiteral("Devedor da Janela"));
    }

    void TearDown() override
    {
        InstalarAcessos(nullptr);
        TesteJanela::TearDown();
    }

    // Makes debts of 2021 for the same debtor and inscription and returns their ids in the order
    // they were created. Calls with different inscriptions give debts that are grouped and
    // numbered apart.
    QList<int> Dividas(int quantas, const QString &inscricao)
    {
        TDadosTeste dados(AliasPadrao);
        QList<int> ids;
        for (int i = 0; i < quantas; ++i) {
            TDividaTeste divida;
            divida.Ano = QStringLiteral("2021");
            divida.Devedor = FDevedor;
            divida.Inscricao = inscricao;
            // Each debt gets its own value, so a filter by value can tell them apart: four debts
            // are worth 80, 81, 82 and 83.
            ids.append(dados.Divida(divida, 80 + i));
        }
        return ids;
    }

    int FDevedor = 0;
};

// Tag 35: the modes follow EFMANUAL, the new batch opens on its items, the
// footer counts and sums them; someone else sees them but changes nothing.
TEST_P(JanelasLotesExecucao, LotesEItens)
{
    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(1100, 680));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmExecucao>(35);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Execução Fiscal"));
    // Without a batch there are no items to add or remove, so this page cannot be reached yet.
    EXPECT_FALSE(janela->rbAdicionarRemover->isEnabled());

    QStringList modos;
    // Has to be set before the click on btNovo, which does not return until the dialog has closed.
    // The mode names are collected here and compared afterwards.
    QuandoAbrir<TfrmExecucaoLote>([&](TfrmExecucaoLote *novo) {
        for (int i = 0; i < novo->cbModo->count(); ++i)
            modos.append(novo->cbModo->itemText(i));
        EXPECT_FALSE(novo->cbAgrupamento->isEnabled());
        EXPECT_EQ(novo->cbAgrupamento->currentText(), QStringLiteral("Livre"));
        novo->btConfirmar->click();   // no description: refused, stays open
        EXPECT_TRUE(novo->isVisible());
        novo->edDescricao->setText(QStringLiteral("Lote da janela"));
        novo->btConfirmar->click();
    });
    janela->btNovo->click();
    EXPECT_EQ(modos, (QStringList{QStringLiteral("Manual"), QStringLiteral("Protesto")}));
    // One box in all: the first confirmation was refused for its empty description, and the second
    // raised nothing.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Valor inválido ou em branco para o campo Descrição!"));
    const int lote = janela->LoteAtual();
    ASSERT_GT(lote, 0);
    // A new batch takes the clerk straight to its items page.
    EXPECT_TRUE(janela->rbAdicionarRemover->isChecked());
    EXPECT_EQ(janela->pgPaginas->currentIndex(), 1);

    const QList<int> ids = Dividas(3, QStringLiteral("10.001"));
    QList<TDividaLote> dividas;
    for (const int id : ids)
        dividas.append({id, QStringLiteral("IPTU"), QStringLiteral("10.001"), FDevedor});
    // Fills the batch behind the window's back, through the service the dialogs stand on.
    AdicionarDividasAoLote(lote, dividas, TChaveGrupoLote::Inscricao, 5);
    // Leaving the items page and coming back makes the window read the items again; it knows
    // nothing of those just added.
    janela->rbSelecionarLote->setChecked(true);
    janela->rbAdicionarRemover->setChecked(true);
    EXPECT_EQ(janela->Itens().Quantidade(), 3);
    // Counts distinct inscriptions and not debts: three items share 10.001, so the label says 1.
    EXPECT_EQ(janela->lbInscricoes->text(), QStringLiteral("Inscrições em Lote: 1"));
    EXPECT_TRUE(janela->btAdicionar->isEnabled());
    EXPECT_TRUE(janela->btRemover->isEnabled());
    EXPECT_FALSE(janela->btExpandir->isVisible());
    Capturar(*janela, QStringLiteral("frmExecucao_itens"));

    // Removing the selected item, after the question.
    janela->grdItens->selectRow(0);
    dialogos.respostas.enqueue(true);
    janela->btRemover->click();
    // value(0) gives an empty text when no question was asked, so the check fails instead of
    // reading past the list.
    EXPECT_EQ(dialogos.perguntas.value(0), QStringLiteral("Deseja remover as inscrições selecionadas?"));
    EXPECT_EQ(janela->Itens().Quantidade(), 2);

    // The items exported to a spreadsheet, the file named in the audit.
    QTemporaryDir pasta;
    const QString planilha = pasta.filePath(QStringLiteral("Lote.xls"));
    // Takes the place of the file dialog. The lambda holds planilha by reference, so it must be
    // removed from the factory before this test ends.
    TFabrica<IEscolhaArquivoExportacao>::RegistrarChamada([&](QWidget *, TTipoGrade, const QString &) { return planilha; });
    // Reports the file as opened without starting any program.
    TFabrica<IAberturaArquivo>::RegistrarChamada([](const QString &) { return true; });
    janela->btExportar->click();
    TFabrica<IEscolhaArquivoExportacao>::Remover();
    TFabrica<IAberturaArquivo>::Remover();
    // The size is 0 for a missing file as well as for an empty one, so this covers both.
    EXPECT_GT(QFileInfo(planilha).size(), 0);
    // The audit text carries the batch number and the full path, so exactly one row can match it.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = :O"),
                            {{QStringLiteral("O"), QStringLiteral("Exportação do Lote nº %1; Criou arquivo %2").arg(lote).arg(planilha)}})
                  .toInt(),
              1);

    // Another clerk sees the items but cannot change them.
    EntrarComo(82, QStringLiteral("PEDRO"), {QStringLiteral("KOLT_GERE_EXCAO"), QStringLiteral("KOLT_GERE_ADLOT")});
    auto *outra = new TfrmExecucao(nullptr);
    // close() further down deletes the window, so the pointer must not be used after it.
    outra->setAttribute(Qt::WA_DeleteOnClose);
    outra->show();
    outra->AbrirLote(lote);
    EXPECT_EQ(outra->Itens().Quantidade(), 2);
    // This clerk holds the same manage key as the opener, so what locks the buttons is who opened
    // the batch and not a missing right.
    for (QPushButton *botao : {outra->btAdicionar, outra->btImportar, outra->btRemover, outra->btExportar, outra->btNumerarCDA})
        EXPECT_FALSE(botao->isEnabled()) << botao->objectName().toStdString();
    outra->rbSelecionarLote->setChecked(true);
    EXPECT_FALSE(outra->btExcluir->isEnabled());
    outra->close();
    // The opener's window was open all along; it goes back to the batch list for its picture.
    janela->rbSelecionarLote->setChecked(true);
    Capturar(*janela, QStringLiteral("frmExecucao_lotes"));
}

// The register's "Preparar Lote": twelve chosen debts of one inscription go
// into a new batch in groups of 5, 5 and 2.
TEST_P(JanelasLotesExecucao, DividasEscolhidas)
{
    const QList<int> ids = Dividas(12, QStringLiteral("11.001"));
    TDialogosTeste dialogos;
    TfrmExecucaoDivida janela(ids);
    // Set inside the callback. If the dialog never opened, or made no batch, it stays 0 and the
    // check after exec fails.
    int lote = 0;
    QuandoAbrir<TfrmExecucaoDivida>([&](TfrmExecucaoDivida *aberta) {
        EXPECT_EQ(aberta->grdDividas->model()->rowCount(), 0);   // none has a book
        // Debts from Dividas are in no book, so the grid is empty until this box lets them in.
        aberta->ckSemLivro->click();
        EXPECT_EQ(aberta->grdDividas->model()->rowCount(), 12);
        ASSERT_TRUE(aberta->btIncluirLote->isEnabled());
        // The second dialog opens from within the first, so its steps are set here, just before
        // the click that brings it up.
        QuandoAbrir<TfrmExecucaoLote>([](TfrmExecucaoLote *novo) {
            novo->edDescricao->setText(QStringLiteral("Escolhidas"));
            novo->btConfirmar->click();
        });
        aberta->btIncluirLote->click();
        lote = aberta->Lote();
        // The adding controls appear only now that there is a batch to add to.
        EXPECT_TRUE(aberta->btAdicionar->isVisible());
        EXPECT_TRUE(aberta->ckAgruparContribuinte->isEnabled());
        aberta->btAdicionar->click();
        EXPECT_TRUE(aberta->btCriticar->isVisible());
        aberta->grab().save(QDir(PastaImagensTeste()).filePath(
            Postgres() ? QStringLiteral("frmExecucaoDivida_pg.png") : QStringLiteral("frmExecucaoDivida_fb.png")));
        aberta->btFechar->click();
    });
    // Blocks until the callback above clicks btFechar.
    janela.exec();
    ASSERT_GT(lote, 0);
    // One count per group, in group order. With at most 5 debts in a group, 12 split into 5, 5 and
    // 2.
    EXPECT_EQ(InteirosSQL(AliasPadrao,
                          QStringLiteral("select count(*) from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L group by "
                                         "ID_AGRUPA_CONTRIBUINTE order by ID_AGRUPA_CONTRIBUINTE"),
                          {{QStringLiteral("L"), lote}}),
              (QList<int>{5, 5, 2}));
}

// "Numerar CDA" with NCDALOTE "S": an empty batch is refused, "Não" leaves
// the items unnumbered, "Sim" gives one number per inscription and closes
// the batch to adding, removing and numbering again.
TEST_P(JanelasLotesExecucao, NumerarCDA)
{
    // Changed before the batches and the window exist, so everything that reads the parameters
    // below finds "S".
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_PARAMETROS set VALOR = 'S' where PARAMETRO = 'NCDALOTE'"), {});
    TNovoLote novo;
    novo.Descricao = QStringLiteral("Numeração");
    novo.Modo = QStringLiteral("0");
    // Two batches from the same data: this one stays empty for the refusal, and the next receives
    // the items.
    const int vazio = TLotesExecucao::Criar(novo, TParametrosLoteExecucao::Ler());
    const int lote = TLotesExecucao::Criar(novo, TParametrosLoteExecucao::Ler());
    TDialogosTeste dialogos;
    auto *janela = new TfrmExecucao(nullptr);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    janela->AbrirLote(vazio);
    ASSERT_TRUE(janela->btNumerarCDA->isEnabled());
    janela->btNumerarCDA->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Não há registros para serem numerados!"));

    QList<TDividaLote> dividas;
    // Two debts of one inscription and one of another, so that three items must end up with two
    // numbers.
    for (const auto &[quantas, inscricao] : {std::pair{2, "14.001"}, std::pair{1, "14.002"}})
        for (const int id : Dividas(quantas, QString::fromLatin1(inscricao)))
            dividas.append({id, QStringLiteral("IPTU"), QString::fromLatin1(inscricao), FDevedor});
    AdicionarDividasAoLote(lote, dividas, TChaveGrupoLote::Inscricao, 5);
    janela->AbrirLote(lote);   // from the items page of another batch
    ASSERT_EQ(janela->Itens().Quantidade(), 3);
    // Counts the distinct numbers above zero in the batch. Items not yet numbered do not count, so
    // the result is 0 before "Sim" and 2 after it.
    const auto numeros = [lote] {
        return InteirosSQL(AliasPadrao,
                           QStringLiteral("select count(distinct SEQUENCIA) from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L "
                                          "and SEQUENCIA > 0"),
                           {{QStringLiteral("L"), lote}});
    };
    // "Não" to the confirmation; the count of numbers must stay at 0.
    dialogos.respostas.enqueue(false);
    janela->btNumerarCDA->click();
    EXPECT_EQ(numeros(), QList<int>{0});
    dialogos.respostas.enqueue(true);
    janela->btNumerarCDA->click();
    EXPECT_EQ(numeros(), QList<int>{2});
    // Numbering closes the batch even to the clerk who opened it.
    for (QPushButton *botao : {janela->btAdicionar, janela->btRemover, janela->btNumerarCDA})
        EXPECT_FALSE(botao->isEnabled()) << botao->objectName().toStdString();
    janela->close();
}

// "Adicionar": the filter runs on its worker while the dialog waits with its
// buttons off; seven debts of one inscription make groups of 5 and 2; a
// second run finds nothing; the choices are remembered.
TEST_P(JanelasLotesExecucao, AdicionarPorFiltro)
{
    TDadosTeste dados(AliasPadrao);
    // Feeds the dialog's grid of tributes, which must then hold exactly one row for
    // ckTodosTributos to mark.
    dados.Tributo(QStringLiteral("00"), QStringLiteral("IPTU"), QStringLiteral("Imposto Predial"), 0);
    Dividas(7, QStringLiteral("12.001"));
    TNovoLote novo;
    novo.Descricao = QStringLiteral("Por filtro");
    novo.Modo = QStringLiteral("0");
    const int lote = TLotesExecucao::Criar(novo, TParametrosLoteExecucao::Ler());
    TDialogosTeste dialogos;
    auto *janela = new TfrmExecucao(nullptr);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    janela->AbrirLote(lote);

    // Fills and runs the dialog for both passes, so that the second differs from the first only in
    // what the batch already holds.
    const auto preencher = [this](TfrmExecucaoAdicionar *dialogo, bool capturar) {
        EXPECT_EQ(dialogo->lbLimiteGrupo->text(), QStringLiteral("Limite de dívidas a serem adicionadas para cada inscrição: 5"));
        // 0 sets no limit, as the seven debts that come in show.
        dialogo->edLimite->setValue(0);
        // The range takes in 2021, the year Dividas gives its debts.
        dialogo->edAnoInicial->setValue(2000);
        dialogo->edAnoFinal->setValue(2030);
        dialogo->ckQualquerAno->setChecked(true);
        // Without this the filter would leave out the test's debts, as none of them has a book.
        dialogo->ckSemLivro->setChecked(true);
        ASSERT_EQ(dialogo->grdTributos->rowCount(), 1);
        dialogo->ckTodosTributos->click();
        if (capturar)
            dialogo->grab().save(QDir(PastaImagensTeste()).filePath(
                Postgres() ? QStringLiteral("frmExecucaoAdicionar_pg.png") : QStringLiteral("frmExecucaoAdicionar_fb.png")));
        dialogo->btOk->click();
        // Checked right after the click, while the worker still runs: a second start or a cancel
        // must not be possible in the meantime.
        EXPECT_FALSE(dialogo->btOk->isEnabled());
        EXPECT_FALSE(dialogo->btCancelar->isEnabled());
        // The click returns before the work is done. Events have to keep flowing here so that the
        // end of the worker can reach the dialog, in turns of at most 20 ms.
        while (dialogo->EmExecucao())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    QuandoAbrir<TfrmExecucaoAdicionar>([&](TfrmExecucaoAdicionar *dialogo) { preencher(dialogo, true); });
    janela->btAdicionar->click();
    EXPECT_EQ(janela->Itens().Quantidade(), 7);
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    // Only the beginning is compared, since the start time that follows changes with each run.
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Processo concluído!\r\nInício: ")));
    // Seven debts of one inscription with the limit of 5 give a full group and one of 2.
    EXPECT_EQ(InteirosSQL(AliasPadrao,
                          QStringLiteral("select count(*) from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L group by "
                                         "ID_AGRUPA_CONTRIBUINTE order by ID_AGRUPA_CONTRIBUINTE"),
                          {{QStringLiteral("L"), lote}}),
              (QList<int>{5, 2}));
    EXPECT_TRUE(QFile::exists(TfrmExecucaoAdicionar::ArquivoPreferencias()));

    // A new dialog over the same batch. The seven debts are already in it, so the same filter must
    // find nothing.
    QuandoAbrir<TfrmExecucaoAdicionar>([&](TfrmExecucaoAdicionar *dialogo) {
        EXPECT_EQ(dialogo->edAnoInicial->value(), 2000);   // remembered
        preencher(dialogo, false);
    });
    janela->btAdicionar->click();
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(
        QStringLiteral("Não foi encontrada nenhuma ocorrência para o filtro selecionado!\r\nInício: ")));
    janela->close();
}

// The complementary filter of the dictionary joins the statement: only the
// debts it keeps are added, and its readable text shows on its page.
TEST_P(JanelasLotesExecucao, AdicionarComFiltroComplementar)
{
    TDadosTeste dados(AliasPadrao);
    dados.Tributo(QStringLiteral("00"), QStringLiteral("IPTU"), QStringLiteral("Imposto Predial"), 0);
    Dividas(4, QStringLiteral("14.001"));   // values 80 to 83
    TNovoLote novo;
    novo.Descricao = QStringLiteral("Complementar");
    novo.Modo = QStringLiteral("0");
    const int lote = TLotesExecucao::Criar(novo, TParametrosLoteExecucao::Ler());
    TDialogosTeste dialogos;
    // Built directly and shown without exec, so the test keeps control and can read result() at
    // the end.
    TfrmExecucaoAdicionar dialogo(lote, 1, QStringLiteral("KOLT_GERE_EXCAO"), 0, QStringLiteral("0"));
    dialogo.show();
    dialogo.edLimite->setValue(0);
    dialogo.edAnoInicial->setValue(2000);
    dialogo.edAnoFinal->setValue(2030);
    dialogo.ckQualquerAno->setChecked(true);
    dialogo.ckSemLivro->setChecked(true);
    dialogo.ckTodosTributos->click();
    // Plays the filter composer: it hands back a condition, its readable form and the button that
    // confirms. The condition names the alias A, so the dialog's statement must keep that alias
    // for the debts' table.
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &c) {
        c.LinhaRetornoSQL = QStringLiteral("A.D010 >= 82");
        c.LinhaApres = QStringLiteral("Valor maior ou igual a 82");
        c.AcaoBotao = 1;
    });
    dialogo.pgFiltros->setCurrentIndex(1);
    dialogo.btFiltrar->click();
    TFabrica<IDialogoFiltro>::Remover();
    EXPECT_EQ(dialogo.mmFiltro->toPlainText(), QStringLiteral("Valor maior ou igual a 82"));
    dialogo.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("frmExecucaoAdicionar_filtro_pg.png")
                                                                      : QStringLiteral("frmExecucaoAdicionar_filtro_fb.png")));
    dialogo.btOk->click();
    // As in the test above, the worker's end reaches the dialog only while events are processed.
    while (dialogo.EmExecucao())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The dialog accepts and closes by itself when the worker has finished.
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    // Of the values 80, 81, 82 and 83, only the last two meet the condition of at least 82.
    EXPECT_EQ(InteirosSQL(AliasPadrao,
                          QStringLiteral("select L.D010 from ZEQ_LOTE_INSCRICOES I join KOLT_LDIVIDA L on "
                                         "(L.D000 = I.ID_DIVIDA) where I.ID_LOTE = :L order by L.D010"),
                          {{QStringLiteral("L"), lote}}),
              (QList<int>{82, 83}));
}

// "Importar das Notificações": no batch chosen is refused; the chosen
// batch's debts become items after the question.
TEST_P(JanelasLotesExecucao, ImportarNotificacoes)
{
    const QList<int> ids = Dividas(2, QStringLiteral("13.001"));
    TDadosTeste dados(AliasPadrao);
    // The batch has id 1 but number 3. The grid's "L3" and the "(3)" in the question therefore
    // show that the number is displayed and not the id.
    dados.Executar(QStringLiteral("insert into KOLT_NOTIFICACAO_LOTE (ID_NOTIFICACAO_LOTE, NR_LOTE, ANO_LOTE, ST_LOTE, DS_LOTE) "
                                  "values (1, 3, 2025, 1, 'Notificação de teste')"));
    // Links the batch to its debts: the notification belongs to batch 1, and the details inserted
    // below belong to this notification.
    dados.Executar(QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, LOTE) values (1, 1)"));
    for (const int id : ids)
        dados.Executar(QStringLiteral("insert into KOLT_NOTIFICACOES_DETALHE (ID_NOTIFICACAO, ID_DIVIDA, MODULO, DEVEDOR, "
                                      "INSCRICAO_ORIGEM) values (1, %1, 'IPTU', %2, '13.001')")
                           .arg(id)
                           .arg(FDevedor));
    TNovoLote novo;
    novo.Descricao = QStringLiteral("Das notificações");
    novo.Modo = QStringLiteral("0");
    const int lote = TLotesExecucao::Criar(novo, TParametrosLoteExecucao::Ler());
    TDialogosTeste dialogos;
    TfrmExecucaoAdicionarNotificacao janela(lote);
    janela.show();
    janela.ckSemLivro->setChecked(true);
    janela.cbAno->setCurrentIndex(0);
    TGradeKolt &grade = *janela.grdLotes;
    // The grid's rows: a batch by its number, a debt by its reference.
    const auto linhas = [&grade] {
        QStringList lidas;
        for (int l = 0; l < grade.model()->rowCount(); ++l) {
            // A negative master row marks a batch. A row that is neither a batch nor a debt record
            // is left out of the result, but still counts in the row numbers selectRow takes.
            if (grade.LinhaMestre(l) < 0)
                lidas.append(QStringLiteral("L%1").arg(grade.model()->index(l, grade.IndiceColuna(QStringLiteral("NR_LOTE")))
                                                             .data(Qt::EditRole).toInt()));
            else if (grade.LinhaDoDetalhe(l) >= 0)
                lidas.append(grade.ValorDetalhe(l, QStringLiteral("D000")).toString());
        }
        return lidas;
    };
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("L3")});
    // The debts become rows of the grid only once their batch is opened; before this the list was
    // just L3.
    grade.AbrirDetalhe(0);
    const QStringList ambas{QStringLiteral("L3"), QString::number(ids[0]), QString::number(ids[1])};
    EXPECT_EQ(linhas(), ambas);
    // The filter composer narrows the list; an always-true condition clears it.
    for (const auto &[condicao, esperadas] :
         {std::pair{QStringLiteral("A.D000 = %1").arg(ids[0]), QStringList{QStringLiteral("L3"), QString::number(ids[0])}},
          std::pair{QStringLiteral("(0=0)"), ambas}}) {
        // The lambda refers to this turn's condition, so it is removed before the next turn
        // registers its own.
        TFabrica<IDialogoFiltro>::RegistrarChamada([&condicao](TConstrutorDeFiltro &c) {
            c.LinhaRetornoSQL = condicao;
            c.AcaoBotao = 1;
        });
        janela.btFiltrar->click();
        TFabrica<IDialogoFiltro>::Remover();
        // The debts are still listed after each filter without AbrirDetalhe being called again, so
        // the opened batch stays open when the list is read anew.
        EXPECT_EQ(linhas(), esperadas) << condicao.toStdString();
    }
    // Nothing is selected yet, so the import must stop at the warning.
    janela.btOK->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Favor selecionar um ou mais Lotes de Notificações a Importar."));
    // A debt's row chosen alone is no batch.
    grade.selectRow(3);
    janela.btOK->click();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].texto, dialogos.mensagens[0].texto);
    grade.selectRow(0);
    // Queued only now, because the two refused attempts above ask no question.
    dialogos.respostas.enqueue(true);
    janela.grab().save(QDir(PastaImagensTeste()).filePath(
        Postgres() ? QStringLiteral("frmExecucaoAdicionarNotificacao_pg.png") : QStringLiteral("frmExecucaoAdicionarNotificacao_fb.png")));
    janela.btOK->click();
    EXPECT_EQ(dialogos.perguntas.value(0), QStringLiteral("Deseja continuar importando as 2 dívidas do(s) Lote(s) (3) selecionado(s)?"));
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    // Both debts share one inscription and fit under the limit of 5, so they land together in
    // group 1.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ZEQ_LOTE_INSCRICOES where ID_LOTE = %1 and "
                                           "ID_AGRUPA_CONTRIBUINTE = 1").arg(lote)).toInt(), 2);
}

// Tag 42: the first "OK" writes both signatures.
TEST_P(JanelasLotesExecucao, Assinantes)
{
    TDadosTeste dados(AliasPadrao);
    // A term ending in 2099 keeps this signer valid whatever day the test runs.
    dados.Executar(QStringLiteral("insert into UVE_RESPONSAVEIS (CODIGO_RESPONSAVEL, NOME, DOCUMENTO, CARGO, VIGENCIA) "
                                  "values (5, 'Carla Souza', '555', 'Procuradora', '2099-12-31 00:00:00')"));
    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(800, 500));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmAssinantes>(42);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->lcbPreAss1->count(), 2);
    // Selects the signer inserted above, whose code 5 must come out as the first signature.
    janela->lcbPreAss1->setCurrentIndex(1);
    Capturar(*janela, QStringLiteral("frmAssinantes"));
    janela->btOK->click();
    // Two rows are written although a signer was chosen only in the first box.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_ASSINANTES")).toInt(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_ASSINANTE from KOLT_ASSINANTES where ORDEM = 1")).toInt(), 5);
}

// Runs each test of the fixture once per server returned by ServidoresDeTeste, with the server's
// name in the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasLotesExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
