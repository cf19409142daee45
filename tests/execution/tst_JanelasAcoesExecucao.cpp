// The status actions and the suspension of the listed processes run from a
// host window offscreen on both servers, the questions answered through the
// scripted dialogs: the timed confirmation, the refusal log, the success
// text, and the suspension window's list and run.

#include "AcoesExecucaoJanela.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "ApensamentoProcessos.h"
#include "frmApensamento.h"
#include "frmDesapensar.h"
#include "frmLeilaoArrematacao.h"
#include "frmOperacoesLote.h"
#include "CampoData.h"
#include "FuncoesDatas.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace {

// Prepares three processes with one debt each, both in the database and in an in-memory list
// shaped like the one a host window passes on. The tests queue answers in the scripted dialogs,
// click the real buttons, and then check the recorded messages and the database rows. They address
// processes by position: 0 starts with status 0, 1 with status 3 and 2 with status 2. Since the
// global Info is changed for the run, TearDown puts the saved copy back before the base class
// finishes.
class JanelasAcoesExecucao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // The copy has to be taken before the user code changes, or TearDown would restore 31
        // instead of the earlier value.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        // No process dialog: PROCESSO 1.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                   "TAMANHO, VALOR) values ('KOLT', 'PROCESSO', '', 'PROCESSO', 'C', 200, '1')"),
                    {});
        // The order matters, because the tests pick processes by index. Status 3 in the middle is
        // the case the suspension refuses, with a neighbour on each side that it accepts.
        for (const int status : {0, 3, 2}) {
            const int processo = dados->Execucao(status, QStringLiteral("77"), 2022);
            TDividaTeste d;
            d.Modulo = QStringLiteral("KOLT");
            d.Ano = QStringLiteral("2019");
            d.Ajuizamento = QStringLiteral("S");
            d.Execucao = processo;
            dados->Divida(d, 100);
            processos.append({processo, status});
        }
        // The fields are declared before CriarDados builds the set, and rows are added only
        // afterwards.
        lista.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Situação")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("PR_EXECUCAO"), QMetaType::QString, QStringLiteral("Processo")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo Execução/Ano")));
        lista.CriarDados();
        for (const auto &[id, status] : processos) {
            lista.Adicionar();
            lista.DefinirValor(QStringLiteral("ID_EXECUCAO"), id);
            lista.DefinirValor(QStringLiteral("STATUS"), status);
            lista.DefinirValor(QStringLiteral("PR_EXECUCAO"), QStringLiteral("77"));
            lista.DefinirValor(QStringLiteral("PROCESSO"), QStringLiteral("77/2022"));
            lista.Gravar();
        }
        // Adding rows leaves the cursor at the end, so it goes back to let each test start from
        // the first process.
        lista.Primeiro();
    }
    void TearDown() override
    {
        // Released before the base teardown, in the reverse order of SetUp, because it was created
        // on the connection the base class prepared.
        dados.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }
    int Status(int processo)
    {
        // Reads the table and not the in-memory list, so the checks see what an action really
        // stored.
        return Banco().Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(processo)).toInt();
    }

    TInfo FInfo;
    std::unique_ptr<TDadosTeste> dados;
    // Process id and starting status, in the order of creation.
    QList<std::pair<int, int>> processos;
    TConjuntoDados lista{QStringLiteral("Processos")};
};

TEST_P(JanelasAcoesExecucao, SuspensionOverTheListShowsTheRefusedAndTheSuccess)
{
    TDialogosTeste dialogos;
    // The answer is queued before the action runs, because the question is asked and answered
    // inside the call.
    dialogos.botoes.enqueue(IDialogos::mrSim);
    QWidget host;
    TdmAcoesExecucao acoes;
    ExecutarAcaoExecucao(&host, acoes, lista, taeSuspenderDebitos, true);
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes.first().titulo, QStringLiteral("Confirmação"));
    EXPECT_EQ(dialogos.mensagensBotoes.first().segundos, 5);   // TEMPPERG's declared default
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas.first().titulo, QStringLiteral("Inscrições não processadas"));
    ASSERT_EQ(dialogos.alertas.first().linhas.size(), 1);
    // The first column of the refusal line carries the process id, here the one with status 3. The
    // other two go from 0 and 2 to 5 below, so one refusal does not stop the rest.
    EXPECT_EQ(dialogos.alertas.first().linhas.first().first().toInt(), processos.at(1).first);
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Suspensão do Débito da Execução realizado com sucesso!"));
    EXPECT_EQ(Status(processos.at(0).first), 5);
    EXPECT_EQ(Status(processos.at(1).first), 3);
    EXPECT_EQ(Status(processos.at(2).first), 5);

    // Declined: the abort text, nothing more.
    dialogos.botoes.enqueue(IDialogos::mrNao);
    // Messages pile up over the test, so the earlier ones are dropped to let the count of 1 below
    // refer to this run alone.
    dialogos.mensagens.clear();
    lista.Primeiro();
    ExecutarAcaoExecucao(&host, acoes, lista, taeCancelarDebitos, false);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Cancelamento do Débito da Execução abortado pelo usuário!"));
    // Still 5, the value left by the suspension above, so the declined cancellation wrote nothing.
    EXPECT_EQ(Status(processos.at(0).first), 5);
}

TEST_P(JanelasAcoesExecucao, SuspensionWindowListsOpenAndFilingProcessesAndSuspendsThem)
{
    TDialogosTeste dialogos;
    TfrmOperacoesLote janela(lista, QStringLiteral("KOLT_GERE_PROEX"));
    janela.show();
    // Two of the three processes are listed, those with status 0 and 2. The one with status 3
    // stays out and keeps its status to the end.
    EXPECT_EQ(janela.Lista().Quantidade(), 2);
    // The server is part of the file name, so the run on one server does not overwrite the image
    // of the other.
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("operacoes_lote_pg.png")
                                                                       : QStringLiteral("operacoes_lote_fb.png")));
    // A negative answer must leave the window open and the status at 0, so the same window can be
    // tried again below.
    dialogos.respostas.enqueue(false);
    janela.Executar()->click();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(Status(processos.at(0).first), 0);

    dialogos.respostas.enqueue(true);
    janela.Executar()->click();
    EXPECT_TRUE(janela.Processou());
    EXPECT_EQ(Status(processos.at(0).first), 5);
    EXPECT_EQ(Status(processos.at(1).first), 3);
    EXPECT_EQ(Status(processos.at(2).first), 5);

    // Nothing left to suspend: a warning and no window.
    TConjuntoDados vazia(QStringLiteral("Vazia"));
    // STATUS is the only field declared and no row is added, which is enough for the call to find
    // nothing to suspend and return false.
    vazia.AdicionarCampo(NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Situação")));
    vazia.CriarDados();
    EXPECT_FALSE(TfrmOperacoesLote::SuspenderDebitos(vazia, QStringLiteral("KOLT_GERE_PROEX")));
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não há processos para suspender!"));
}

TEST_P(JanelasAcoesExecucao, AuctionDialogRefusesAnEmptyDateAndSavesToday)
{
    TDialogosTeste dialogos;
    // Replaces the value 1 written by SetUp, and does so before the window is built.
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_PARAMETROS set VALOR = '0' where PARAMETRO = 'PROCESSO'"), {});
    const int processo = processos.at(0).first;
    // A default QDateTime is null, so the window starts without an auction date and the first save
    // meets the empty field.
    TfrmLeilaoArrematacao janela(processo, 0, QDateTime());
    janela.show();
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("leilao_arrematacao_pg.png")
                                                                       : QStringLiteral("leilao_arrematacao_fb.png")));
    janela.Arrematado()->setChecked(true);
    janela.Salvar()->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Preencha o campo Data de Leilão!"));
    EXPECT_TRUE(janela.isVisible());

    // Tomorrow is refused: the window stays open and DT_LEILAO is still null, so the count of
    // matching rows is 1. The day is taken from the server's clock, not from the machine running
    // the test.
    MostrarDataNoCampo(janela.DataLeilao(), ServerNow().date().addDays(1));
    janela.Salvar()->click();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_EXECUCAO = %1 and DT_LEILAO is "
                                           "null").arg(processo)).toInt(),
              1);

    // Today is the latest day that passes, one day before the refused one. The box ticked before
    // the first attempt is still set, which is why ARREMATADO ends as 1.
    MostrarDataNoCampo(janela.DataLeilao(), ServerNow().date());
    janela.Salvar()->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ARREMATADO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(processo))
                  .toInt(),
              1);
}

TEST_P(JanelasAcoesExecucao, AttachDialogCountsTheSelectionAndAttaches)
{
    TDialogosTeste dialogos;
    // All three debts get the same D019 text that is handed to the window below as its last
    // argument.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D019 = 'INS_APENSO' where ID_EXECUCAO in (%1, %2, %3)")
                         .arg(processos.at(0).first)
                         .arg(processos.at(1).first)
                         .arg(processos.at(2).first));
    // A process that is its own master is attached to no other, so this sets a known start for the
    // ID_MESTRE check at the end.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = ID_EXECUCAO"));
    const int mestre = processos.at(0).first;
    const int outro = processos.at(2).first;
    // Goes from status 2 to 0, like the master, while the middle process stays at 3. The window is
    // then expected to list one row.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set STATUS = 0 where ID_EXECUCAO = %1").arg(outro));
    TF_Apensamento janela(QStringLiteral("1/2022"), QStringLiteral("77/2022"), QStringLiteral("0"),
                          QString::number(mestre), QStringLiteral("INS_APENSO"));
    janela.show();
    ASSERT_EQ(janela.Lista().Quantidade(), 1);
    EXPECT_EQ(janela.Contador()->text(), QStringLiteral(" Nenhum processo selecionado"));
    // Confirming with nothing marked gives a message, and the window can still be used for the
    // real attempt that follows.
    janela.Confirmar()->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Selecione ao menos um processo!"));
    janela.MarcarTodos()->click();
    EXPECT_EQ(janela.Contador()->text(), QStringLiteral(" 1 processo selecionado"));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("apensamento_pg.png")
                                                                       : QStringLiteral("apensamento_fb.png")));
    janela.Confirmar()->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_MESTRE from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(outro)).toInt(),
              mestre);
}

TEST_P(JanelasAcoesExecucao, DetachAndNumberChangeDialogs)
{
    TDialogosTeste dialogos;
    const int mestre = processos.at(0).first;
    const int apenso = processos.at(2).first;
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = ID_EXECUCAO"));
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set STATUS = 0 where ID_EXECUCAO = %1").arg(apenso));
    // Attaches through the routine itself, without the dialog, so the detach window below has one
    // process to show.
    ApensamentoProcessos::Apensar(mestre, QStringLiteral("77"), {apenso});
    {
        // The inner block destroys this window before the number change dialog is created.
        TfrmDesapensar janela(mestre, QStringLiteral("77"));
        janela.show();
        ASSERT_EQ(janela.Lista().Quantidade(), 1);
        janela.Ok()->click();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Selecione ao menos um Processo."));
        janela.Grade()->selectRow(0);
        janela.Ok()->click();
        // The detached process leaves the list at once, and its ID_MESTRE goes back to its own id.
        EXPECT_EQ(janela.Lista().Quantidade(), 0);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_MESTRE from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(apenso))
                      .toInt(),
                  apenso);
    }
    // The settled process, without number and with a cancelled debt, takes the number.
    const int destino = processos.at(1).first;
    // Emptied because SetUp's process came with a number, and the one that receives the number
    // must have none.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = null where ID_EXECUCAO = %1").arg(destino));
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 4 where ID_EXECUCAO = %1").arg(destino));
    TfrmAlteraNumeroProcesso janela(mestre, QStringLiteral("77"));
    janela.show();
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("altera_numero_pg.png")
                                                                       : QStringLiteral("altera_numero_fb.png")));
    int linha = -1;
    // Looks for the row by id, since the order of the list is not fixed here. If the id is
    // missing, linha stays -1 and the assertion ends the test before a row is selected.
    for (int i = 0; i < janela.Lista().rowCount(); ++i)
        if (janela.Lista().data(janela.Lista().index(i, 0), Qt::EditRole).toInt() == destino)
            linha = i;
    ASSERT_GE(linha, 0);
    janela.Grade()->selectRow(linha);
    // Qt tracks the selected rows and the current cell separately, so both are placed on the
    // destination.
    janela.Grade()->setCurrentIndex(janela.Grade()->model()->index(linha, 0));
    dialogos.respostas.enqueue(true);
    janela.Alterar()->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(destino))
                  .toString()
                  .trimmed(),
              QStringLiteral("77"));
    // The number 77 now belongs to the destination, and the process that gave it up keeps it in
    // PR_ANTIGO.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select PR_ANTIGO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(mestre)).toInt(),
              77);
}

// Runs every test of the fixture once for each server returned by ServidoresDeTeste, with
// NomeServidorTeste supplying the name suffix.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasAcoesExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
