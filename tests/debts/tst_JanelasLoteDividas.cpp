// The batch windows of the debt register offscreen on both servers: opened
// by their menu Tags over the canonical set, the cancellation by filter
// driven through its widgets, the batch cancellation and the execution
// windows run through their buttons. Pictures go to the test pictures
// folder.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DepositoJudicial.h"
#include "DepositosJudiciais.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "DicionarioDados.h"
#include "DireitosTeste.h"
#include "F_CancelaDivida.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaProcessoTeste.h"
#include "JanelasDividas.h"
#include "JanelaTeste.h"
#include "ProcessoOcorrencia.h"
#include "ServicosDicionario.h"
#include "frmCancelaDividaLote.h"
#include "frmCancelaProcExecLote.h"
#include "NotificacaoDividaLote.h"
#include "frmNotificacaoDividaLote.h"
#include "frmNotificacaoDividaLoteAddItem.h"
#include "LayoutDocumento.h"
#include "MesclaPDF.h"
#include "PaginasPreparadas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QFile>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Shared ground of the suite: on top of the database the base fixture prepares, each test gets a
// known user code, the judicial deposit factory and the process parameter, and hands back the
// global state it changed. The tests build the windows themselves, click their buttons and then
// read both the widgets and the tables.
class JanelasLoteDividas : public TesteBancoDividas
{
protected:
    // The base set-up comes first because the statements below already need the database. A failed
    // ASSERT here makes gtest skip the body of the test, while TearDown still runs.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        processo.AceitarSempre(QStringLiteral("9"), QStringLiteral("2026"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        ASSERT_TRUE(TemQApplication());
        FInfo = Info;
        // The same code AbremPeloMenu creates as a user and grants its keys to; the two must stay
        // equal, or the grants go to somebody other than the current user.
        Info.Codigo_Usuario = 31;
        RegistrarDepositoJudicial();
        // The delete ignores COMPETENCIA, so whatever rows the parameter had are gone and the one
        // inserted next is the only value left to read.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'PROCESSO'"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                        "DECIMAIS, VALOR) values ('KOLT', 'PROCESSO', '', 'C', 10, 0, '1')"));
    }
    // The factory registration, the access settings and Info outlive a test, so they are undone
    // here before the base takes its own part down.
    void TearDown() override
    {
        TFabrica<IDepositoJudicial>::Remover();
        ConfAcessos1().Limpar();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // The suffix keeps the pictures of the two servers apart: "F_CancelaDivida_lista" becomes
    // F_CancelaDivida_lista_pg.png on Postgres and F_CancelaDivida_lista_fb.png otherwise. The
    // result of save is not checked, so a missing picture does not fail a test.
    void Capturar(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                 : QStringLiteral("_fb.png"))));
    }
    // Inserts a 2022 debt of 120.0 and returns its key, the D000 that Status and the filter
    // conditions use. A process key above zero also marks the debt as filed in court; with the
    // default 0 it gets "N".
    int Divida(const QString &inscricao, int execucao = 0)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2022");
        divida.Inscricao = inscricao;
        divida.Execucao = execucao;
        divida.Ajuizamento = execucao > 0 ? QStringLiteral("S") : QStringLiteral("N");
        return TDadosTeste(AliasPadrao).Divida(divida, 120.0);
    }
    // Reads the table afresh at each call, so it shows what a window really wrote. A null reads as
    // 0, which cannot be mistaken for the 4 expected after a cancellation.
    int Status(int divida)
    {
        return Banco().Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)).toInt();
    }

    // Copy of the global Info taken before SetUp changes it, put back by TearDown.
    TInfo FInfo;
    // Held as a member so that it lives through the whole test body; SetUp tells it to accept,
    // with a fixed number, year and date.
    TJanelaProcessoTeste processo;
};

// Each window opens from its menu Tag over the canonical set.
TEST_P(JanelasLoteDividas, AbremPeloMenu)
{
    TAcessosTeste acessos;
    CriarUsuarioTeste(31, QStringLiteral("MARIA"));
    // The keys are granted before any module is opened, since the dispatcher is driven as user 31
    // and the loop expects no refusal message.
    ConcederChavesTeste(31, {QStringLiteral("KOLT_GERE_CANDV"), QStringLiteral("KOLT_GERE_ATORI"),
                             QStringLiteral("KOLT_GERE_CADCA"), QStringLiteral("KOLT_GERE_CANDE"),
                             QStringLiteral("KOLT_GERA_CPEX"), QStringLiteral("KOLT_GERE_NTFDIV")});
    TPrincipalTeste principal(&RegistrarJanelasDividas, QSize(1100, 760));
    TDespachante &despachante = principal.Despachante;
    QMdiArea *area = principal.Area;
    TDialogosTeste dialogos;
    // Pairs each menu Tag with the class of the window it must open; a new batch window needs a
    // row here and its key among the grants above.
    const struct Caso {
        int tag;
        const char *classe;
    } casos[] = {
        {30, "TF_CancelaDivida"},       {60, "TfrmVoltaOrigemLote"},     {61, "TfrmCancelaDividaLote"},
        {62, "TfrmCancelaExecucaoLote"}, {64, "TfrmCancelaProcExecLote"}, {77, "TfrmNotificacaoDividaLote"},
    };
    for (const Caso &c : casos) {
        // Adds the class name to any failure inside the loop, which would otherwise not tell which
        // row was running.
        SCOPED_TRACE(c.classe);
        despachante.AbreModulo(c.tag);
        // Fatal, because first() on an empty list in the next step would be invalid. When no
        // window opened, the text of the first dialog is printed as the likely reason; value(0)
        // gives an empty entry if there was none.
        ASSERT_EQ(area->subWindowList().size(), 1) << dialogos.mensagens.value(0).texto.toStdString();
        QWidget *janela = area->subWindowList().first()->widget();
        // className gives the name of the nearest class that declares Q_OBJECT, so a window
        // without that macro would show its base class here and fail.
        EXPECT_EQ(QString::fromLatin1(janela->metaObject()->className()), QString::fromLatin1(c.classe));
        // Drops the leading T for the picture name: "TfrmVoltaOrigemLote" is saved as
        // "frmVoltaOrigemLote".
        Capturar(*janela, QString::fromLatin1(c.classe).mid(1));
        area->closeAllSubWindows();
        // Lets the pending events of the closing run before the next Tag, whose check again
        // expects exactly one subwindow.
        QApplication::processEvents();
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.value(0).texto.toStdString();
    LimparRegistroJanelas();
}

// The clerk finds two debts by their origin inscription, adds them twice,
// cancels the list, and finds the run's batch on the tab "Lote".
TEST_P(JanelasLoteDividas, CancelamentoPorFiltroPelaJanela)
{
    TAcessosTeste acessos({QStringLiteral("UVE_USERS_SUPER")});
    TDialogosTeste dialogos;
    // A single debt, so the grid, the cancellation list and the resulting batch must each count 1.
    const int divida = Divida(QStringLiteral("JAN-LOTE-1"));
    TF_CancelaDivida janela;
    janela.resize(1000, 620);
    janela.show();
    EXPECT_FALSE(janela.btnCancelarDivida->isEnabled());

    // Filter type 1 refuses a text with a letter in it. Exactly one message also shows that
    // opening the window raised none.
    janela.cbTipoFiltro->setCurrentIndex(1);
    janela.edFiltro->setText(QStringLiteral("12x"));
    janela.btnOK->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Filtro Inválido"));

    // Type 2 searches by inscription, so the text is the one the debt was created with.
    janela.cbTipoFiltro->setCurrentIndex(2);
    janela.edFiltro->setText(QStringLiteral("JAN-LOTE-1"));
    janela.btnOK->click();
    TConjuntoDados *grade = janela.Dicionario().GridDataSet();
    ASSERT_NE(grade, nullptr);
    // All rows are read before counting, so that the 1 stands for the whole result and selectAll
    // covers it.
    grade->LerTodas();
    ASSERT_EQ(grade->Quantidade(), 1);
    janela.grdDividas->selectAll();
    janela.btnAdicionar->click();
    // The second click meets a selection already in the list: it only gives the message, and the
    // list stays at 1 instead of holding the debt twice.
    janela.btnAdicionar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Todas os débitos selecionados já foram adicionados a lista de cancelamento"));
    EXPECT_EQ(janela.Lista().Quantidade(), 1);
    EXPECT_TRUE(janela.btnCancelarDivida->isEnabled());
    janela.pcPaginas->setCurrentIndex(1);
    Capturar(janela, QStringLiteral("F_CancelaDivida_lista"));

    // Answers are taken in the order they were queued and the click runs the whole cancellation
    // before returning, so both must be in place beforehand.
    dialogos.respostas.enqueue(true);    // confirm
    dialogos.respostas.enqueue(false);   // do not print
    janela.btnCancelarDivida->click();
    EXPECT_EQ(Status(divida), 4);
    // A finished cancellation empties the list, so the same debts cannot be sent again by another
    // click.
    EXPECT_EQ(janela.Lista().Quantidade(), 0);
    // The batch number is found through the debt's own action row of operation 12, then used to
    // build the caption the combo must offer: batch 57 would read "Lote 57 - 1 Dívidas".
    const int lote = Banco()
                         .Valor(QStringLiteral("select ID_LOTE from KOLT_LOTE_ACOES where ID_DIVIDA = %1 and ID_OPERACAO = 12")
                                    .arg(divida))
                         .toInt();
    janela.pcPaginas->setCurrentIndex(2);
    // findText returns -1 for a missing caption, hence the comparison with 0. The index itself is
    // not fixed because other batches may be listed.
    EXPECT_GE(janela.cbLote->findText(QStringLiteral("Lote %1 - 1 Dívidas").arg(lote)), 0);
    janela.cbLote->setCurrentIndex(janela.cbLote->findText(QStringLiteral("Lote %1 - 1 Dívidas").arg(lote)));
    janela.btnCarregar->click();
    EXPECT_EQ(janela.DividasLote().Quantidade(), 1);
    Capturar(janela, QStringLiteral("F_CancelaDivida_lote"));
}

// The batch cancellation through its button: confirmed, the listed debts
// are cancelled and the closing message shown.
TEST_P(JanelasLoteDividas, CancelamentoEmLotePelaJanela)
{
    TDialogosTeste dialogos;
    const int a = Divida(QStringLiteral("JAN-LOTE-2"));
    const int b = Divida(QStringLiteral("JAN-LOTE-3"));
    // The filter dialog confirms these two debts.
    const QString condicao = QStringLiteral("A.D000 in (%1, %2)").arg(a).arg(b);
    // Takes the place of the filter dialog and fills in what a confirmed one would return: the SQL
    // condition, its readable line and the button action 1. For debts 15 and 16 the condition is
    // "A.D000 in (15, 16)". It is captured by value, so the callback owns its copy.
    TFabrica<IDialogoFiltro>::RegistrarChamada([condicao](TConstrutorDeFiltro &construtor) {
        construtor.LinhaRetornoSQL = condicao;
        construtor.LinhaApres = condicao;
        construtor.AcaoBotao = 1;
    });
    TfrmCancelaDividaLote janela;
    janela.resize(900, 560);
    janela.show();
    // The window starts with nothing listed; debts enter only through the filter.
    EXPECT_TRUE(janela.DividasListadas().isEmpty());
    janela.btnFiltrar->click();
    // Removed right after its only use, so that no later test finds this condition still
    // registered.
    TFabrica<IDialogoFiltro>::Remover();
    // The comparison of lists is sensitive to order: the debts must come in the order they were
    // created.
    EXPECT_EQ(janela.DividasListadas(), (QList<int>{a, b}));
    Capturar(janela, QStringLiteral("frmCancelaDividaLote_lista"));
    dialogos.respostas.enqueue(true);
    janela.btnProcessar->click();
    EXPECT_EQ(Status(a), 4);
    EXPECT_EQ(Status(b), 4);
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Dívidas canceladas com sucesso"));
}

// The processes window lists its processes with the debts of the current
// one and, confirmed, releases them and tells the count of errors.
TEST_P(JanelasLoteDividas, CancelamentoDeProcessosPelaJanela)
{
    TDialogosTeste dialogos;
    // The returned key links everything that follows: the debt is attached to it, the list must
    // contain it and its STATUS is read at the end.
    const int execucao = TDadosTeste(AliasPadrao).Execucao(0, QStringLiteral("JAN-1"), 2025);
    const int divida = Divida(QStringLiteral("JAN-EXEC-1"), execucao);
    // Only this process: the check box lists those with a debt not open.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 1 where D000 = %1").arg(divida));
    TfrmCancelaProcExecLote janela;
    janela.resize(1000, 600);
    janela.show();
    // Ticking the box is enough to fill the list, with no filter run; the filter button is
    // disabled while it is ticked.
    janela.chkIndevidos->setChecked(true);
    EXPECT_FALSE(janela.btnFiltrar->isEnabled());
    const QList<int> listados = janela.ExecucoesListadas();
    // Looks for the process among those listed rather than comparing the whole list, so other
    // processes that meet the same condition do no harm.
    ASSERT_TRUE(listados.contains(execucao));
    Capturar(janela, QStringLiteral("frmCancelaProcExecLote_lista"));

    // Answering No ends with the abort message and leaves the process with STATUS 0.
    dialogos.respostas.enqueue(false);
    janela.btnProcessar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Cancelamento Abortado pelo Usuário!"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao)).toInt(), 0);
}

// A debt notified before in the individual batch: the question offers to
// see the debts first, lists them under their title and asks again; "Não"
// leaves the notice as it was.
TEST_P(JanelasLoteDividas, RegerarNotificacaoIndividualMostraAsDividas)
{
    TDialogosTeste dialogos;
    TLayoutDocumento layout;
    // The smallest layout that prints something: one detail band with the debt key. detalhe refers
    // to the band inside layout, so the field appended to it is part of what Gravar stores below.
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
    TComponenteLayout campo;
    campo.Tipo = TTipoComponente::Campo;
    campo.Caixa = QRectF(0, 0, 90, 6);
    campo.Campo = QStringLiteral("D000");
    detalhe.Componentes.append(campo);
    TConsulta c(AliasPadrao);
    // The key 9202 is the link between this stored model and lote.Modelo. The layout goes in as a
    // bound parameter, not as part of the SQL text.
    c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO, "
                              "ST_RELATORIO) values (9202, 'KOLT', 11, 'Notificação individual', :RELATORIO, 1)"));
    c.Vincular(QStringLiteral("RELATORIO"), layout.Gravar());
    c.Executar();
    TDividaTeste d;
    d.Ano = QStringLiteral("2023");
    d.Devedor = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("RUI NOTIFICADO"));
    d.Inscricao = QStringLiteral("NI-1");
    const int divida = TDadosTeste(AliasPadrao).Divida(d, 50.0);
    TLoteNotificacao lote = TNotificacaoDividaLote::NovoLote();
    lote.Descricao = QStringLiteral("Individual");
    lote.Grupo = 0;
    lote.Modelo = 9202;
    lote.Individual = true;
    TNotificacaoDividaLote::SalvarLote(lote);
    TNotificacaoDividaLote notificacao;
    // This first run creates the notice the second one has to find. Its PDF is thrown away by the
    // empty callback, and a failure stops the test, since there would be nothing to regenerate.
    ASSERT_TRUE(notificacao.NotificarDividas({divida}, lote, [](const QByteArray &) {}, nullptr));
    // Counts the batch's generated notices at each call, so the value before the question and the
    // one after it can be compared.
    const auto geradas = [&] {
        return Banco()
            .Valor(QStringLiteral("select count(*) from KOLT_NOTIFICACOES_GERADAS where LOTE = %1").arg(lote.Id))
            .toInt();
    };
    const int antes = geradas();

    // The first answer asks to see the debts, which brings the list and then the question once
    // more; the second answer, No, ends it and makes NotificarDividas return false.
    dialogos.botoes.enqueue(IDialogos::mrTodos);
    dialogos.botoes.enqueue(IDialogos::mrNao);
    EXPECT_FALSE(TfrmNotificacaoDividaLote::NotificarDividas({divida}));
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 2);
    EXPECT_EQ(dialogos.mensagensBotoes.at(0).titulo, QStringLiteral("Regerar Notificação"));
    // value(2) yields an empty text if there are fewer than three captions, so the check fails
    // instead of reading past the end.
    EXPECT_EQ(dialogos.mensagensBotoes.at(0).legendas.value(2), QStringLiteral("&Visualizar Dívidas"));
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas.at(0).titulo, QStringLiteral("Dívidas do filtro com notificação gerada"));
    ASSERT_EQ(dialogos.alertas.at(0).linhas.size(), 1);
    EXPECT_EQ(dialogos.alertas.at(0).linhas.at(0).value(0).toInt(), divida);
    // The same count as before shows that refusing added no notice and removed none.
    EXPECT_EQ(geradas(), antes);
}

// A notice batch of the canonical set's open debts of one debtor goes
// through its four steps in the window and prints one merged PDF.
TEST_P(JanelasLoteDividas, LoteDeNotificacaoPelasQuatroEtapas)
{
    TDialogosTeste dialogos;
    TLayoutDocumento layout;
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
    TComponenteLayout campo;
    campo.Tipo = TTipoComponente::Campo;
    campo.Caixa = QRectF(0, 0, 90, 6);
    campo.Campo = QStringLiteral("D000");
    detalhe.Componentes.append(campo);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO, "
                              "ST_RELATORIO) values (9201, 'KOLT', 11, 'Notificação de teste', :RELATORIO, 1)"));
    c.Vincular(QStringLiteral("RELATORIO"), layout.Gravar());
    c.Executar();
    // Both debts belong to this one person. That is why the later steps expect two items but one
    // group, one notice and one printed page.
    const int devedor = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("EVA NOTIFICADA"));
    QList<int> dividas;
    for (const QString &inscricao : {QStringLiteral("NJ-1"), QStringLiteral("NJ-2")}) {
        TDividaTeste d;
        d.Ano = QStringLiteral("2023");
        d.Devedor = devedor;
        d.Inscricao = inscricao;
        dividas.append(TDadosTeste(AliasPadrao).Divida(d, 75.0));
    }

    TfrmNotificacaoDividaLote janela;
    QList<QByteArray> impressos;
    // Catches the bytes of each printed PDF in place of showing them, so the test can count the
    // documents and their pages.
    janela.MostrarPDF = [&](const QByteArray &pdf) { impressos.append(pdf); };
    janela.resize(1000, 620);
    janela.show();
    janela.btnNovo->click();
    EXPECT_EQ(janela.pcPaginas->currentIndex(), TfrmNotificacaoDividaLote::pgConfiguracao);
    // Leaving the settings asks; No stays.
    dialogos.respostas.enqueue(false);
    janela.rbLotes->click();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja descartar as alterações efetuadas no lote?!"));
    EXPECT_EQ(janela.pcPaginas->currentIndex(), TfrmNotificacaoDividaLote::pgConfiguracao);
    // Closing mid-edit asks in the same words, and No keeps the settings.
    dialogos.respostas.enqueue(false);
    janela.close();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja descartar as alterações efetuadas no lote?!"));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(janela.Ciclo().Inserindo());
    // Saving without a description is refused, and the window stays in the settings so that the
    // clerk can fill it in.
    janela.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Descrição do lote não preenchida"));
    janela.edDescricao->setText(QStringLiteral("Notificação de teste"));
    janela.cbGrupo->setCurrentIndex(1);
    // The model is chosen by its key, not by its position, which depends on the other models in
    // the table.
    janela.cbModelo->setCurrentIndex(janela.cbModelo->findData(9201));
    Capturar(janela, QStringLiteral("frmNotificacaoDividaLote_configuracao"));
    janela.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Lote de notificação salvo com sucesso."));
    // Fatal, because the items, the groups and the queries below all hang on a saved batch with a
    // real key.
    ASSERT_GT(janela.Lote().Id, 0);
    // AbrirLote takes no argument, so the list has to stand on the new batch before it is called.
    janela.Lotes().Localizar(QStringLiteral("ID_NOTIFICACAO_LOTE"), janela.Lote().Id);

    // The batch has no debts: its items open the debt picker at once, whose
    // filter lists the two debts and "Adicionar Todas" takes them.
    const QString condicao = QStringLiteral("A.D000 in (%1, %2)").arg(dividas.at(0)).arg(dividas.at(1));
    TFabrica<IDialogoFiltro>::RegistrarChamada([condicao](TConstrutorDeFiltro &construtor) {
        construtor.LinhaRetornoSQL = condicao;
        construtor.LinhaApres = condicao;
        construtor.AcaoBotao = 1;
    });
    bool seletorAberto = false;
    // AbrirLote does not return until the picker is done, so the steps that drive it are
    // registered beforehand. The flag proves they ran; without it a picker that never opened would
    // show only as a wrong item count.
    QuandoAbrir<TfrmNotificacaoDividaLoteAddItem>([&](TfrmNotificacaoDividaLoteAddItem *seletor) {
        seletorAberto = true;
        seletor->btnFiltrar->click();
        Capturar(*seletor, QStringLiteral("frmNotificacaoDividaLoteAddItem"));
        seletor->btnAdicionarTodas->click();
    });
    janela.AbrirLote();
    TFabrica<IDialogoFiltro>::Remover();
    EXPECT_TRUE(seletorAberto);
    EXPECT_EQ(janela.pcPaginas->currentIndex(), TfrmNotificacaoDividaLote::pgItens);
    EXPECT_EQ(janela.Itens().Quantidade(), 2);
    // The two items exist only in the window at this point; they reach the table when the step is
    // passed and the question answered with Yes.
    EXPECT_TRUE(janela.ItensPendentes());
    Capturar(janela, QStringLiteral("frmNotificacaoDividaLote_itens"));

    // Leaving the unsaved items for the list asks; No stays, and closing
    // asks too.
    dialogos.respostas.enqueue(false);
    janela.rbLotes->click();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja realmente cancelar a adição/remoção de itens do lote?"));
    EXPECT_EQ(janela.pcPaginas->currentIndex(), TfrmNotificacaoDividaLote::pgItens);
    // The click had moved the choice to the list, so after No the window must set the radio button
    // back to match the page still shown.
    EXPECT_TRUE(janela.rbItens->isChecked());
    dialogos.respostas.enqueue(false);
    janela.close();
    // Closing has its own wording, different from that of leaving for the list, though both
    // protect the same unsaved items.
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja descartar as adições/remoções efetuadas no lote?!"));
    EXPECT_TRUE(janela.isVisible());

    // Passing the step saves them when the clerk says so.
    dialogos.respostas.enqueue(true);
    janela.btnPassarEtapa->click();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja salvar a adição/remoção de itens ao lote de notificações?"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_NOTIFICACAO_LOTE_ITEM where ID_LOTE = %1")
                                .arg(janela.Lote().Id))
                  .toInt(),
              2);
    // Fatal, as the generation widgets mean nothing on another page; the last message is printed
    // to tell why the step was not passed.
    ASSERT_EQ(janela.pcPaginas->currentIndex(), TfrmNotificacaoDividaLote::pgGeracao) << dialogos.mensagens.last().texto.toStdString();
    EXPECT_EQ(janela.lblTotal->text(), QStringLiteral("Notificações do Lote: 1"));
    EXPECT_EQ(janela.GruposGeracao().Quantidade(), 1);
    EXPECT_EQ(janela.GruposGeracao().Valor(QStringLiteral("NOME")).toString(), QStringLiteral("EVA NOTIFICADA"));
    // A filter that leaves no group generates nothing.
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &construtor) {
        construtor.LinhaRetornoSQL = QStringLiteral("P.NOME_RAZAO = 'NINGUEM'");
        construtor.LinhaApres = construtor.LinhaRetornoSQL;
        construtor.AcaoBotao = 1;
    });
    // No debtor is called NINGUEM, so the group list becomes empty although the batch still has
    // its two items.
    janela.btnFiltrarGrupos->click();
    TFabrica<IDialogoFiltro>::Remover();
    EXPECT_EQ(janela.GruposGeracao().Quantidade(), 0);
    // A confirmed filter with an empty condition lifts the previous one, and the group comes back.
    // Without this, the generation below would have no group to work on.
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &construtor) {
        construtor.LinhaRetornoSQL.clear();
        construtor.LinhaApres.clear();
        construtor.AcaoBotao = 1;
    });
    janela.btnFiltrarGrupos->click();
    TFabrica<IDialogoFiltro>::Remover();
    EXPECT_EQ(janela.GruposGeracao().Quantidade(), 1);
    Capturar(janela, QStringLiteral("frmNotificacaoDividaLote_grupos"));
    janela.btnGerar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Lote concluído e baixado com sucesso."));
    Capturar(janela, QStringLiteral("frmNotificacaoDividaLote_geracao"));
    janela.btnPassarEtapa->click();
    EXPECT_EQ(janela.pcPaginas->currentIndex(), TfrmNotificacaoDividaLote::pgImpressao);
    EXPECT_EQ(janela.NotificacoesLote().Quantidade(), 1);
    // Per debtor, the notice's two debts show beside it.
    EXPECT_TRUE(janela.grdDividasNotificacao->isVisibleTo(&janela));
    // The debts beside the notices follow the current row, so the grid is put on the first notice
    // before they are counted.
    janela.grdNotificacoes->IrParaLinhaOrigem(0);
    EXPECT_EQ(janela.DividasNotificacao().Quantidade(), 2);
    Capturar(janela, QStringLiteral("frmNotificacaoDividaLote_impressao"));
    // Unticking "Imprimir Todos" prints only the ticked notices: none.
    janela.chkImprimirTodos->setChecked(false);
    janela.btnImprimir->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não há dívidas para imprimir."));
    janela.chkMarcarTodas->setChecked(true);
    janela.btnImprimir->click();
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_EQ(ContarPaginasPDF(impressos.first()), 1);
    // The printed document, for a person to look at.
    QFile arquivo(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("notificacoes_lote_pg.pdf")
                                                                : QStringLiteral("notificacoes_lote_fb.pdf")));
    // Opening for writing replaces the document of an earlier run. It comes last, so a folder that
    // cannot be written to does not hide the checks above.
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(impressos.first());
}

} // namespace

// Runs every test of the suite once for each server in the list, with the server in the name of
// the test; an empty list would run none.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasLoteDividas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
