// The execution agreement window offscreen on both servers: its three
// pages for a new agreement (pictured to the test pictures folder), the
// simulation's buttons and the redo's locked grid.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosEstritos.h"
#include "DialogosTeste.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImpressaoGrade.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "LayoutGrade.h"
#include "dmValoresExecucao.h"
#include "frmAcordoExecucao.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace tstFrmAcordoExecucao {

// The debts the fixture and the tests enrol carry this registration, and Janela opens with it in
// the modes other than Refazer, so the window and its debts meet on the same value.
const QString Inscricao = QStringLiteral("8201");

// Fixture for driving the window without a user. SetUp writes the parameters and two processes of
// one debtor, each with a debt of 600,00; Janela opens the window on them; the tests then select
// grid rows and call Ok, OkDespesas and Salvar in page order. Questions are answered from queues
// in FDialogos, which also records what was shown, so an answer has to be queued before the call
// that asks for it.
class JanelaAcordoExecucao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // Info is shared by the whole process, so the values replaced here are kept in fields and
        // put back by TearDown; otherwise the next test would start with this one's date and
        // folder.
        FData = Info.Data;
        Info.Data = ServerNow().date();
        FPasta = std::make_unique<QTemporaryDir>();
        qputenv("KOLT_DATA", FPasta->path().toUtf8());
        // Each test process keeps its grid layouts in a folder of its own:
        // the shards run side by side.
        FCaminhoDATA = Info.CaminhoDATA;
        Info.CaminhoDATA = FPasta->path();
        // These registrations outlive the fixture object; TearDown removes the IDepositoJudicial
        // and IValoresExecucao factories again.
        RegistrarDepositoJudicial();
        RegistrarValoresExecucao();
        AtualizaGenerator(QStringLiteral("KOLT_CARNES_1"), QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("KOLT_PARCELAS_1"), QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        // Each parameter is deleted and then inserted, so one row is left whether or not the
        // database already had it: NPARC_EE ends as a single row of value 12. They are written
        // before a window is opened, and a test that needs another parameter does the same at its
        // start.
        for (const auto &[codigo, valor] :
             {std::pair{"NPARC_EE", "12"}, std::pair{"DTPRIPAR", "S"}, std::pair{"PRVMMSSE", "S"},
              std::pair{"ATUA_DAT", "1"}, std::pair{"FORMINFO", "1"}, std::pair{"ACORDO", "1"},
              std::pair{"PRACOIND", "S"}, std::pair{"AGRACEXE", "S"}, std::pair{"BLACREPR", "0"},
              std::pair{"MinAcord", "1"}, std::pair{"MinParc", "0"}}) {
            // The delete does not filter by COMPETENCIA, so rows of the parameter for any period
            // go and none can compete with the one inserted next.
            ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                        {{QStringLiteral("P"), QString::fromLatin1(codigo)}});
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                                       "values ('KOLT', :P, '', 'C', :V, 255)"),
                        {{QStringLiteral("P"), QString::fromLatin1(codigo)}, {QStringLiteral("V"), QString::fromLatin1(valor)}});
        }
        TDadosTeste dados(AliasPadrao);
        FDevedor = dados.Pessoa(QStringLiteral("Executado da Janela"));
        // Gives processes 300/2024 and 301/2024, each with one debt of 600,00 due on 10/03/2021.
        // The tests count on these figures: one process chosen means a footer of 600,00, both
        // would mean 1.200,00.
        for (int i = 0; i < 2; ++i) {
            const int processo = dados.Execucao(0, QString::number(300 + i), 2024);
            // A process that is its own master stands alone. RecusaECoresDosProcessos later points
            // the second one at the first to make it an attached process.
            ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = ID_EXECUCAO where ID_EXECUCAO = :E"),
                        {{QStringLiteral("E"), processo}});
            // Creation order is kept: first() is process 300, which the tests expect in row 0 of
            // the process grid, and last() is 301.
            FProcessos.append(processo);
            TDividaTeste divida;
            divida.Ano = QStringLiteral("2021");
            divida.Inscricao = Inscricao;
            divida.Devedor = FDevedor;
            divida.Ajuizamento = QStringLiteral("S");
            divida.Execucao = processo;
            dados.Inscrever(divida, {{600.0, 0, QDate(2021, 3, 10)}});
        }
    }
    // Undoes SetUp before handing over to the base fixture. The windows are locals of the test
    // bodies, so they are already destroyed when this runs.
    void TearDown() override
    {
        // The calculation counts its users, so one call may not be enough; it is finished until
        // the count reaches zero, and nothing carries over to the next test.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        Info.Data = FData;
        Info.CaminhoDATA = FCaminhoDATA;
        qunsetenv("KOLT_DATA");
        TFabrica<IDepositoJudicial>::Remover();
        TFabrica<IValoresExecucao>::Remover();
        TesteBancoDividas::TearDown();
    }

    // Opens a shown window for the given mode, owned by the caller; the window in turn takes
    // ownership of the agreement object. Pending events are run before returning, so the tests
    // find the window after its queued start-up work.
    std::unique_ptr<TfrmAcordoExecucao> Janela(TModoAcordoExecucao modo)
    {
        TAcordoExecucao::TAbertura a;
        a.Modo = modo;
        // A redo is identified by its processes and not by a registration: the field stays null
        // and ConcExecucoes carries the whole list. The other modes get the registration and leave
        // ConcExecucoes untouched.
        a.Inscricao = modo == TModoAcordoExecucao::Refazer ? QString() : Inscricao;
        a.Devedor = FDevedor;
        a.Modulo = QStringLiteral("IPTU");
        a.IdExecucao = FProcessos.first();
        if (modo == TModoAcordoExecucao::Refazer)
            a.ConcExecucoes = FProcessos;
        auto janela = std::make_unique<TfrmAcordoExecucao>(nullptr, std::make_unique<TAcordoExecucao>(a));
        janela->show();
        QApplication::processEvents();
        return janela;
    }

    // Saves a picture of the window in its present state. The server goes into the name, as in
    // frmAcordoExecucao_processos.png and frmAcordoExecucao_processos_pg.png, so the run on one
    // server does not overwrite the pictures of the other.
    void Fotografar(TfrmAcordoExecucao &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmAcordoExecucao_%1%2.png")
                                                                    .arg(nome, Postgres() ? QStringLiteral("_pg") : QString())));
    }

    // Texts of the messages shown so far, in order. The tests join them with a bar into their
    // failure output, so that a page that did not advance is reported together with the refusal
    // that held it.
    QStringList Mensagens() const
    {
        QStringList textos;
        for (const auto &m : FDialogos.mensagens)
            textos.append(m.texto);
        return textos;
    }

    QDate FData;
    QString FCaminhoDATA;
    int FDevedor = 0;
    QList<int> FProcessos;
    // Backs both KOLT_DATA and Info.CaminhoDATA. QTemporaryDir deletes the folder when destroyed,
    // which happens with the fixture object, after TearDown has put the old path back.
    std::unique_ptr<QTemporaryDir> FPasta;
    // Answers come from two queues: respostas for yes or no questions and botoes for messages with
    // several buttons. Since googletest builds a new fixture object for each test, queues and
    // records start empty.
    TDialogosEstritos FDialogos{false};
    TAcessosTeste FAcessos;
};

// A new agreement: one process chosen in the grid, the expense page, the
// instalment page with its footer sum, saved; the process grid's layout
// is kept under the user's folder.
TEST_P(JanelaAcordoExecucao, NovoAcordoPelasTresPaginas)
{
    auto janela = Janela(TModoAcordoExecucao::Novo);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Acordo de Execução Fiscal"));
    EXPECT_EQ(janela->btCancelar1->text(), QStringLiteral("&Cancelar"));
    ASSERT_EQ(janela->Acordo().Processos().Quantidade(), 2);
    // Selecting through the selection model stands in for a click on the row; the agreement
    // follows the selection, as the check of Selecionadas shows.
    janela->grdExecucao->selectionModel()->select(janela->grdExecucao->model()->index(0, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(janela->Acordo().Selecionadas(), (QList<int>{FProcessos.first()}));
    // Only the chosen process counts: 600,00 is the debt of process 300 alone, although the grid
    // above lists two.
    EXPECT_EQ(janela->grdDividas->TextoRodape(QStringLiteral("D010")), QStringLiteral("600,00"));
    Fotografar(*janela, QStringLiteral("processos"));

    janela->Ok();
    // A fatal check, because the following calls belong to the next page and would only produce
    // misleading failures if the window had stayed behind.
    ASSERT_EQ(janela->Pagina(), 1) << Mensagens().join(u'|').toStdString();
    Fotografar(*janela, QStringLiteral("despesas"));
    janela->OkDespesas();
    ASSERT_EQ(janela->Pagina(), 2) << Mensagens().join(u'|').toStdString();
    // The instalments add up to exactly the debt chosen on the first page, so splitting loses or
    // gains no cents.
    EXPECT_EQ(janela->grdVencimentos->TextoRodape(QStringLiteral("Valor")), QStringLiteral("600,00"));
    Fotografar(*janela, QStringLiteral("parcelas"));

    // Salvar asks for confirmation and waits for the reply inside the call, so the answer is
    // queued first.
    FDialogos.respostas.enqueue(true);
    janela->Salvar();
    EXPECT_EQ(janela->result(), int(QDialog::Accepted)) << Mensagens().join(u'|').toStdString();
    ASSERT_EQ(FDialogos.perguntas.size(), 1);
    EXPECT_TRUE(FDialogos.perguntas.first().startsWith(QStringLiteral("Confirma"))) << FDialogos.perguntas.first().toStdString();
    const int carne = janela->Acordo().CarneGravado();
    EXPECT_GT(carne, 0);
    // Saving also links the process to the new carnê; the number held by the agreement object must
    // be the one written to the database.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select ID_CARNE from KOLT_EXECUCAO where ID_EXECUCAO = :E"),
                            {{QStringLiteral("E"), FProcessos.first()}})
                  .toInt(),
              carne);
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(ArquivoLayoutGrades()).absolutePath() + QStringLiteral("/AcorExec.ini")));
}

// A process with a debt under protest, or with a debt already under an
// agreement, keeps the agreement from going on: the window lists it in the
// alert window under the list's notice and stays on the process page.
TEST_P(JanelaAcordoExecucao, ProcessoImpedidoListado)
{
    // One way of blocking a process: preparar changes the database before the window opens, and
    // motivo is the reason expected beside the process in the alert.
    struct Caso
    {
        const char *nome;
        std::function<void(int divida)> preparar;
        QString motivo;
    };
    TDadosTeste dados(AliasPadrao);
    const Caso casos[] = {
        {"protesto",
         [&](int divida) {
             // The protest row goes in before the debt row that refers to it by number 902; the
             // clean-up in the loop deletes them in the opposite order.
             ExecutarSQL(AliasPadrao,
                         QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA, TP_LOTE) "
                                        "values (902, 1, '1', 0)"),
                         {});
             ExecutarSQL(AliasPadrao,
                         QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, "
                                        "ID_PESSOA) values (902, 902, :D, :P)"),
                         {{QStringLiteral("D"), divida}, {QStringLiteral("P"), FDevedor}});
         },
         QStringLiteral("Processo contém dívida(s) em protesto.")},
        {"acordo anterior",
         [&](int) {
             // A second debt is added to the same process and only that one is marked with D029 =
             // 1. The first debt stays free, so the case also shows that a single debt under an
             // agreement is enough to hold the whole process.
             TDividaTeste outra;
             outra.Ano = QStringLiteral("2022");
             outra.Inscricao = Inscricao;
             outra.Devedor = FDevedor;
             outra.Ajuizamento = QStringLiteral("S");
             outra.Execucao = FProcessos.first();
             const int emAcordo = dados.Inscrever(outra, {{100.0, 0, QDate(2022, 3, 10)}}).Divida;
             ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 1 where D000 = :D"),
                         {{QStringLiteral("D"), emAcordo}});
         },
         QStringLiteral("Processo contém dívida em acordo")},
    };
    // The cases share one database, so each pass first removes what another may have left. Without
    // this the protest of the first case would still be there in the second, whose expected list
    // has only the agreement as reason.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PROTESTO_DIVIDA"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PROTESTO"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where D029 = 1 and ID_EXECUCAO = :E"),
                    {{QStringLiteral("E"), FProcessos.first()}});
        // Only the alerts are cleared, so that the count of one below refers to this case and not
        // to the sum of the passes.
        FDialogos.alertas.clear();
        const int divida =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select min(D000) from KOLT_LDIVIDA where ID_EXECUCAO = :E"),
                          {{QStringLiteral("E"), FProcessos.first()}})
                .toInt();
        caso.preparar(divida);
        auto janela = Janela(TModoAcordoExecucao::Novo);
        janela->grdExecucao->selectionModel()->select(janela->grdExecucao->model()->index(0, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        janela->Ok();
        EXPECT_EQ(janela->Pagina(), 0);
        ASSERT_EQ(FDialogos.alertas.size(), 1);
        EXPECT_EQ(FDialogos.alertas.first().titulo, QStringLiteral("Validação do Acordo"));
        EXPECT_EQ(FDialogos.alertas.first().aviso,
                  QStringLiteral("Os seguintes processos de execução impedem a realização de acordo"));
        // One row for the one blocked process, with two columns: number and year, made of the 300
        // and 2024 given in SetUp, and the reason.
        EXPECT_EQ(FDialogos.alertas.first().linhas, (QList<QVariantList>{{QStringLiteral("300/2024"), caso.motivo}}));
    }
}

// Spread mode: the first of three instalments typed as 300,00 in its cell
// leaves 150,00 to each other one, and the footer keeps the rows' sum.
TEST_P(JanelaAcordoExecucao, ValorEditadoNaCelula)
{
    // The access key and the parameter are both set before Janela, so they are in place whenever
    // the window reads them.
    FAcessos.chaves = QStringList{QStringLiteral("KOLT_GERE_ALTVPEXE")};
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'ALTVPEXE'"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, "
                                            "TAMANHO) values ('KOLT', 'ALTVPEXE', '', 'C', '2', 255)"), {});
    auto janela = Janela(TModoAcordoExecucao::Novo);
    janela->grdExecucao->selectionModel()->select(janela->grdExecucao->model()->index(0, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    janela->Ok();
    janela->OkDespesas();
    ASSERT_EQ(janela->Pagina(), 2) << Mensagens().join(u'|').toStdString();
    // The preview's rows count instalments from one, so row 2 is the offer of three; the next
    // check confirms it before the figures are relied on.
    janela->grdPrevia->setCurrentIndex(janela->grdPrevia->model()->index(2, 0));
    ASSERT_EQ(janela->Acordo().Vencimentos().Quantidade(), 3);
    TConjuntoDados &tabela = janela->Acordo().TabelaVencimentos();
    // Writing with EditRole into the table behind the grid takes the path of a typed value. Of the
    // 600,00 the edit leaves 600 - 300 = 300, which split over the two other instalments gives
    // 150,00 each.
    tabela.setData(tabela.index(0, tabela.IndiceCampo(QStringLiteral("Valor"))), 300.0, Qt::EditRole);
    QApplication::processEvents();
    const auto &parcelas = janela->Acordo().Vencimentos().Parcelas();
    EXPECT_NEAR(parcelas.at(1).Valor, 150.0, 0.005);
    EXPECT_NEAR(parcelas.at(2).Valor, 150.0, 0.005);
    EXPECT_EQ(janela->grdVencimentos->TextoRodape(QStringLiteral("Valor")), QStringLiteral("600,00"));
}

// Closing by the title bar after a due date edit asks whether to save:
// "Não" writes nothing, "Sim" saves as the save button does.
TEST_P(JanelaAcordoExecucao, FecharPelaBarraDeTitulo)
{
    // Each answer works on a process of its own, row 0 for mrNao and row 1 for mrSim, so the
    // second pass does not depend on what the first did to its process.
    for (const int resposta : {int(IDialogos::mrNao), int(IDialogos::mrSim)}) {
        auto janela = Janela(TModoAcordoExecucao::Novo);
        janela->grdExecucao->selectionModel()->select(janela->grdExecucao->model()->index(resposta == IDialogos::mrSim ? 1 : 0, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        janela->Ok();
        janela->OkDespesas();
        ASSERT_EQ(janela->Pagina(), 2) << Mensagens().join(u'|').toStdString();
        janela->grdPrevia->setCurrentIndex(janela->grdPrevia->model()->index(1, 0));
        TConjuntoDados &tabela = janela->Acordo().TabelaVencimentos();
        // One day later than the offered date of the second instalment: a small change, but enough
        // to leave the schedule different from what the window proposed.
        const QDate data = janela->Acordo().Vencimentos().Parcelas().at(1).Vencimento.addDays(1);
        tabela.setData(tabela.index(1, tabela.IndiceCampo(QStringLiteral("Vencimento"))), data, Qt::EditRole);
        QApplication::processEvents();
        // Makes sure the edit was taken and not refused; with no change pending, closing would
        // have nothing to ask about.
        ASSERT_EQ(janela->Acordo().Vencimentos().Parcelas().at(1).Vencimento, data);
        const int antes = ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from KOLT_CARNES"), {}).toInt();
        // Two different questions are answered here: botoes replies to the unsaved changes
        // message, and respostas to the confirmation that follows when saving is chosen.
        FDialogos.botoes.enqueue(resposta);
        FDialogos.respostas.enqueue(true);   // the agreement's confirmation
        janela->close();
        EXPECT_TRUE(FDialogos.mensagensBotoes.last().texto.startsWith(QStringLiteral("Existem alterações não salvas")));
        EXPECT_FALSE(janela->isVisible());
        const int depois = ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from KOLT_CARNES"), {}).toInt();
        // Compares the count before and after closing, so carnês already in the database do not
        // matter: it must grow with mrSim and stay the same with mrNao.
        EXPECT_EQ(depois > antes, resposta == IDialogos::mrSim) << Mensagens().join(u'|').toStdString();
        EXPECT_EQ(janela->result(), resposta == IDialogos::mrSim ? QDialog::Accepted : QDialog::Rejected);
    }
}

// A grid layout that cannot be written says so and the window closes all
// the same (a folder stands where the layout file goes).
TEST_P(JanelaAcordoExecucao, LayoutQueNaoSeGrava)
{
    const QString pasta = QFileInfo(ArquivoLayoutGrades()).absolutePath();
    const QString arquivo = pasta + QStringLiteral("/AcorExec.ini");
    // A layout file left at this path would make mkpath fail, so it is removed before the folder
    // of the same name is created.
    QFile::remove(arquivo);
    ASSERT_TRUE(QDir().mkpath(arquivo));
    // A scope guard: the deleter runs because the pointer is not null, and this merely serves as
    // such a value. It removes the folder even when an ASSERT leaves the test early. Being
    // declared before the window, it runs after the window is destroyed, so the path stays blocked
    // for the window's whole life.
    const std::unique_ptr<void, std::function<void(void *)>> limpar(this, [&](void *) { QDir(arquivo).removeRecursively(); });
    auto janela = Janela(TModoAcordoExecucao::Novo);
    janela->close();
    EXPECT_FALSE(janela->isVisible());
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Salvar Grid"));
    // The message names the folder and not the file, with a Windows line break between the text
    // and the path.
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Não foi possível gravar no Diretório:\r\n") + pasta);
}

// "OK" with no process chosen shows the refusal under its caption and
// stays on the page; an attached process is written red and bold, its
// master green and bold, a process of its own plainly.
TEST_P(JanelaAcordoExecucao, RecusaECoresDosProcessos)
{
    // Makes process 301 attached to 300. The master's own row is not changed: it becomes a master
    // only because another process points to it.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = :M where ID_EXECUCAO = :E"),
                {{QStringLiteral("M"), FProcessos.first()}, {QStringLiteral("E"), FProcessos.last()}});
    TDadosTeste dados(AliasPadrao);
    // A third process, its own master and with no other attached to it, given a debt of its own so
    // that the window lists it with the other two.
    const int sozinho = dados.Execucao(0, QStringLiteral("399"), 2024);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = ID_EXECUCAO where ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), sozinho}});
    TDividaTeste divida;
    divida.Ano = QStringLiteral("2021");
    divida.Inscricao = Inscricao;
    divida.Devedor = FDevedor;
    divida.Ajuizamento = QStringLiteral("S");
    divida.Execucao = sozinho;
    dados.Inscrever(divida, {{100.0, 0, QDate(2021, 3, 10)}});

    auto janela = Janela(TModoAcordoExecucao::Novo);
    janela->Ok();
    EXPECT_EQ(janela->Pagina(), 0);
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Escolha pelo menos um processo!!!"));

    TConjuntoDados &processos = janela->Acordo().Processos();
    const int coluna = janela->grdExecucao->IndiceColuna(QStringLiteral("PR_EXECUCAO"));
    ASSERT_GE(coluna, 0);
    // Styles are keyed by process number, so the checks do not depend on the order in which the
    // grid lists the three rows.
    QMap<int, TEstiloCelula> estilos;
    for (int linha = 0; linha < processos.Quantidade(); ++linha) {
        const int id =
            processos.data(processos.index(linha, processos.IndiceCampo(QStringLiteral("ID_EXECUCAO"))), Qt::EditRole).toInt();
        estilos.insert(id, janela->grdExecucao->EstiloCelulaOrigem(linha, coluna));
    }
    ASSERT_EQ(estilos.size(), 3);
    // Process 300 and the lone one both point to themselves, yet only 300 is green: the colour
    // depends on some other process having it as master.
    EXPECT_EQ(estilos.value(FProcessos.first()).Texto, QColor(Qt::darkGreen));
    EXPECT_TRUE(estilos.value(FProcessos.first()).Negrito);
    EXPECT_EQ(estilos.value(FProcessos.last()).Texto, QColor(Qt::red));
    EXPECT_TRUE(estilos.value(FProcessos.last()).Negrito);
    // An invalid colour means that the cell sets none and is drawn in the grid's usual text
    // colour.
    EXPECT_FALSE(estilos.value(sozinho).Texto.isValid());
    EXPECT_FALSE(estilos.value(sozinho).Negrito);
    Fotografar(*janela, QStringLiteral("apensados"));
}

// A fee due date typed in its cell moves the later ones; one before the
// agreement's date is refused under "Atenção!!!" and the cell shows the
// schedule as it was.
TEST_P(JanelaAcordoExecucao, VencimentoDeDespesaNaCelula)
{
    // Three fee instalments are needed: one to edit, one before it and one after it that must move
    // along.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'NPARC_HO'"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, "
                                            "TAMANHO) values ('KOLT', 'NPARC_HO', '', 'C', '3', 255)"), {});
    auto janela = Janela(TModoAcordoExecucao::Novo);
    janela->grdExecucao->selectionModel()->select(janela->grdExecucao->model()->index(0, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    janela->Ok();
    ASSERT_EQ(janela->Pagina(), 1) << Mensagens().join(u'|').toStdString();
    ASSERT_GE(janela->Acordo().Despesa(0).Previa.size(), 3);
    TGradeKolt *previa = janela->GradePreviaDespesa(0);
    previa->setCurrentIndex(previa->model()->index(2, 0));
    TGradeKolt *grade = janela->GradeVencimentosDespesa(0);
    // The edits go to the dataset behind the grid, so columns are looked up in two ways:
    // IndiceCampo for positions in the dataset, IndiceColuna for positions in the grid's own
    // model.
    auto *tabela = qobject_cast<TConjuntoDados *>(grade->ModeloOrigem());
    ASSERT_NE(tabela, nullptr);

    // A copy by value, not a reference, so it still holds the proposed dates after the edits
    // below.
    const QList<TParcelaVencimento> antes = janela->Acordo().Despesa(0).Vencimentos;
    ASSERT_EQ(antes.size(), 3);
    ASSERT_EQ(tabela->Quantidade(), 3);
    const int colunaData = tabela->IndiceCampo(QStringLiteral("Vencimento"));
    // Only the date opens an editor.
    QStyleOptionViewItem opcao;
    // The delegate is asked directly, without opening the cell. The editor gets the viewport as
    // parent, but the smart pointer deletes it at the end of the test, and Qt then takes it off
    // the parent's list.
    std::unique_ptr<QWidget> editorData(grade->itemDelegate()->createEditor(
        grade->viewport(), opcao, grade->model()->index(0, grade->IndiceColuna(QStringLiteral("Vencimento")))));
    EXPECT_NE(editorData, nullptr);
    EXPECT_EQ(grade->itemDelegate()->createEditor(grade->viewport(), opcao,
                                                  grade->model()->index(0, grade->IndiceColuna(QStringLiteral("Valor")))),
              nullptr);
    // If the second date were 10/05, it would become 12/05 and the third 12/06: later dates are
    // counted in months from the typed one, not shifted by the same two days.
    const QDate nova = antes.at(1).Vencimento.addDays(2);
    tabela->setData(tabela->index(1, colunaData), nova, Qt::EditRole);
    QApplication::processEvents();
    EXPECT_EQ(janela->Acordo().Despesa(0).Vencimentos.at(2).Vencimento, nova.addMonths(1));
    EXPECT_EQ(tabela->data(tabela->index(2, colunaData), Qt::EditRole).toDate(), nova.addMonths(1));
    EXPECT_EQ(grade->TextoRodape(QStringLiteral("Valor")),
              QLocale(QLocale::Portuguese, QLocale::Brazil).toString(janela->Acordo().Despesa(0).Total, 'f', 2));

    // The first instalment was not touched by the earlier edit, so its date in antes is still the
    // current one and serves as the value the cell must return to after the refusal.
    tabela->setData(tabela->index(0, colunaData), janela->Acordo().DataAcordo().date().addDays(-3), Qt::EditRole);
    QApplication::processEvents();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Esta data não pode ser menor que a data do Acordo."));
    EXPECT_EQ(tabela->data(tabela->index(0, colunaData), Qt::EditRole).toDate(), antes.at(0).Vencimento);
    Fotografar(*janela, QStringLiteral("despesas_vencimentos"));
}

// A simulation closes by "&Fechar" and cannot save; a redo takes every
// process of the agreement in a locked grid.
TEST_P(JanelaAcordoExecucao, SimulacaoERefazer)
{
    {
        // The inner block destroys the simulation window before the redo opens, so the two never
        // exist together.
        auto janela = Janela(TModoAcordoExecucao::Simulacao);
        for (QPushButton *botao : {janela->btCancelar1, janela->btCancelar2, janela->btCancelar3})
            EXPECT_EQ(botao->text(), QStringLiteral("&Fechar"));
        // isHidden is true only for a widget hidden itself. Testing isVisible would prove nothing
        // here, since it is also false for a button whose page is not being shown.
        EXPECT_TRUE(janela->BT_GravarParcelas->isHidden());
        Fotografar(*janela, QStringLiteral("simulacao"));
        janela->Cancelar();
        EXPECT_EQ(janela->result(), int(QDialog::Rejected));
    }
    auto janela = Janela(TModoAcordoExecucao::Refazer);
    EXPECT_FALSE(janela->grdExecucao->isEnabled());
    // No row was selected by the test: the processes come from ConcExecucoes, and both the
    // agreement and the grid's selection must hold the two of them.
    EXPECT_EQ(janela->Acordo().Selecionadas(), FProcessos);
    EXPECT_EQ(janela->grdExecucao->selectionModel()->selectedRows().size(), 2);
}

// Runs each test above once for every server that ServidoresDeTeste returns, with
// NomeServidorTeste supplying the suffix that tells the runs apart in the results.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaAcordoExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstFrmAcordoExecucao
