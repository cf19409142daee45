// The agreements page of the process window offscreen on both servers:
// entering it with and without debts, a cancelled process's instalments
// locked, the auction's limits before a new agreement and a payoff guide,
// "Incluir acordo" and "Simulação de Acordo" with their refusals.

#include "Acessos.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Fabricas.h"
#include "Frame_Acordos.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaTeste.h"
#include "JanelasProcessosExecucao.h"
#include "ManutCarneKOLT.h"
#include "MenusProcessosExecucao.h"
#include "PaginaAcordosProcesso.h"
#include "frmProcessosExecucao.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Index of the agreements tab in pcExecucao. The first test checks the tab's caption at this
// index, so a reordered window fails there.
constexpr int PaginaAcordos = 6;

// Drives the process window as a user would and checks the messages, the current tab and the calls
// that reach the agreement window. SetUp creates four processes: one in agreement, one with an
// auction in five days, one already auctioned and one without debts. A test sets its parameters,
// opens the window with Abrir, selects a process with Ir and then enters the page or presses a
// button. Dialogs are answered and recorded by TDialogosTeste, so nothing waits for input.
class JanelaAcordosProcesso : public TesteJanela<TesteBancoDividas>
{
protected:
    // The access rules and the judicial deposit are registered globally and the user is logged in
    // before a window exists, since the window's buttons depend on the user's rights. TearDown
    // removes both registrations.
    void SetUp() override
    {
        TesteJanela::SetUp();
        InstalarAcessos(&ConfAcessos1());
        RegistrarDepositoJudicial();
        EntrarComo(84, QStringLiteral("LUCIA"),
                   {QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("KOLT_GERA_SIMEF"), QStringLiteral("KOLT_GERE_BPARC"),
                    QStringLiteral("KOLT_GERE_CAACO")});
        for (const char *parametro : {"PROC_ACO", "PROCESSO"})
            Parametro(QString::fromLatin1(parametro), QStringLiteral("1"));
        TDadosTeste dados(AliasPadrao);
        // The processes and the agreement are created inside one transaction, which is confirmed
        // before the updates that follow. It must not stay open, because the window refuses to
        // start an agreement while a transaction is pending.
        TTransacao transacao(AliasPadrao);
        devedor = dados.Pessoa(QStringLiteral("Beatriz Moura"));
        acordo = Processo(dados, 1, 2);
        const QList<int> dividas = IntInteirosSQL(acordo);
        // The date is counted from the server's clock, as are the auction dates below, so the
        // expected limits do not depend on the day the test runs.
        const TAcordoTeste a = dados.Acordo(dividas, {100.00, 100.00, 100.00}, 3, 1, ServerNow().date().addDays(10));
        carne = a.Carne;
        leilao = Processo(dados, 0, 1);
        arrematado = Processo(dados, 0, 1);
        vazio = Processo(dados, 0, 0);
        transacao.Confirmar();
        // These two updates and the process's ID_CARNE join the three sides, carnê, agreement
        // history and process, so that the page lists this carnê when it is entered from the
        // process.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set TIPO_CARNE = 1 where REFERENCIAL = :C"),
                    {{QStringLiteral("C"), carne}});
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_ACORDOS_HISTORICO set ID_EXECUCAO = :E where REF_ACORDO = :C"),
                    {{QStringLiteral("E"), acordo}, {QStringLiteral("C"), carne}});
        dados.AlterarExecucao(acordo, QStringLiteral("ID_CARNE"), carne);
        dados.AlterarExecucao(leilao, QStringLiteral("DT_LEILAO"), QDateTime(ServerNow().date().addDays(5), QTime(0, 0)));
        dados.AlterarExecucao(arrematado, QStringLiteral("ARREMATADO"), 1);
    }
    // The registrations outlive the fixture, so they are taken back here before the base tears
    // down; otherwise the next test would start with them in place.
    void TearDown() override
    {
        TFabrica<IDepositoJudicial>::Remover();
        InstalarAcessos(nullptr);
        TesteJanela::TearDown();
    }

    // A process in the status with its debts of 150.00 of the debtor.
    int Processo(TDadosTeste &dados, int status, int dividas)
    {
        // The counter gives each process a number of its own, 8101 onwards, and the inscription
        // below is built from the process's key, so debts of different processes share the debtor
        // but not the inscription.
        const int id = dados.Execucao(status, QString::number(8100 + ++numero), 2024);
        for (int i = 0; i < dividas; ++i) {
            TDividaTeste divida;
            divida.Modulo = QStringLiteral("KOLT");
            divida.Ano = QStringLiteral("2023");
            divida.Devedor = devedor;
            divida.Inscricao = QStringLiteral("07.%1").arg(id);
            divida.Execucao = id;
            divida.Ajuizamento = QStringLiteral("S");
            dados.Divida(divida, 150.00);
        }
        return id;
    }
    // Reads the keys of the process's debts in ascending order, which saves Processo from having
    // to return them.
    static QList<int> IntInteirosSQL(int execucao)
    {
        return InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :E order by D000"),
                           {{QStringLiteral("E"), execucao}});
    }
    void Parametro(const QString &codigo, const QString &valor)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        // A null value, QString(), stops after the delete and leaves the parameter unset. That is
        // how a test switches a limit off; a value that is empty but not null would still be
        // inserted.
        if (valor.isNull())
            return;
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                   "TAMANHO, VALOR) values ('KOLT', :P, '', :P, 'C', 200, :V)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }
    // Every process, of every status, listed.
    static TfrmProcessosExecucao *Abrir(TPrincipalTeste &principal)
    {
        // Opens the window and widens its search, since the default filters would hide some of the
        // processes, such as the cancelled one. The result is null when the menu does not open the
        // window, so callers assert on it before going on.
        auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
        if (!janela)
            return nullptr;
        janela->ckPendentes->setChecked(false);
        janela->cbFiltro->setCurrentIndex(janela->cbFiltro->findText(QStringLiteral("Pesquisa Total")));
        janela->btOk->click();
        return janela;
    }
    // Goes back to the list's tab before moving the selection, so that entering the agreements
    // page afterwards is a real tab change for the newly selected process. It gives false when the
    // process is not listed.
    static bool Ir(TfrmProcessosExecucao *janela, int processo)
    {
        janela->pcExecucao->setCurrentIndex(0);
        return janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), processo);
    }
    // The frame's agreement window answers "not made", noting each call.
    static void Acordos(TfrmProcessosExecucao *janela, QList<bool> &chamadas)
    {
        // Replaces the step that would open the agreement window. Each call is noted as false for
        // an agreement and true for a simulation, and false is returned, as if the user had closed
        // the window. The list is captured by reference, so it has to exist while the window is in
        // use.
        janela->PaginaAcordos->Frame->AbrirAcordoExecucao = [&chamadas](bool simulacao) {
            chamadas.append(simulacao);
            return false;
        };
    }
    static QString Data(int dias) { return ServerNow().date().addDays(dias).toString(QStringLiteral("dd/MM/yyyy")); }

    int numero = 0;
    int devedor = 0;
    int acordo = 0;
    int carne = 0;
    int leilao = 0;
    int arrematado = 0;
    int vazio = 0;
};

TEST_P(JanelaAcordosProcesso, EntrarNaPagina)
{
    // With the value "N" the page hides the fine, interest and related columns checked below. It
    // is set before the window is opened.
    Parametro(QStringLiteral("MULTJURO"), QStringLiteral("N"));
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    TfrmProcessosExecucao *janela = Abrir(principal);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->pcExecucao->tabText(PaginaAcordos), QStringLiteral("&Acordos"));

    // No debt: told so, back to the list.
    ASSERT_TRUE(Ir(janela, vazio));
    janela->pcExecucao->setCurrentIndex(PaginaAcordos);
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Gerar Acordo"));
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Não há dívida no processo de execução selecionado para a geração de acordo."));
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 0);

    // The process in agreement: its carnê listed, the frame given the
    // process, its debtor and inscription; no fine and interest columns.
    ASSERT_TRUE(Ir(janela, acordo));
    // The earlier refusal left a message behind, so the test compares the count before and after
    // instead of expecting an empty list.
    const int mensagens = int(dialogos.mensagens.size());
    janela->pcExecucao->setCurrentIndex(PaginaAcordos);
    ASSERT_EQ(janela->pcExecucao->currentIndex(), PaginaAcordos);
    EXPECT_EQ(dialogos.mensagens.size(), mensagens);
    TFrame_Acordos *frame = janela->PaginaAcordos->Frame;
    TConjuntoDados &carnes = frame->PesqCarne().QueryCarnes();
    ASSERT_GT(carnes.Quantidade(), 0);
    carnes.IrPara(0);
    EXPECT_EQ(carnes.Valor(QStringLiteral("REFCARNE")).toInt(), carne);
    EXPECT_EQ(frame->FIdExecucao, acordo);
    EXPECT_EQ(frame->FDevedor, devedor);
    EXPECT_EQ(frame->FModulo, QStringLiteral("KOLT"));
    EXPECT_TRUE(frame->FInscricao.isEmpty()) << "the debts in agreement are not open";
    for (const char *coluna : {"MULTA", "JUROS", "CORRECAO", "PREVISTO", "DIFERENCA"}) {
        // The field's position in the data set is used as the grid's column number, so the check
        // depends on the grid showing the fields in the data set's order.
        const int indice = carnes.IndiceCampo(QString::fromLatin1(coluna));
        ASSERT_GE(indice, 0) << coluna;
        EXPECT_TRUE(frame->grdAcordos->isColumnHidden(indice)) << coluna;
    }
    EXPECT_TRUE(frame->btnCarne->isEnabled());
    // Lets pending layout and paint events run, so that the captured picture shows the finished
    // page.
    QCoreApplication::processEvents();
    Capturar(*janela, QStringLiteral("PaginaAcordosProcesso"));
}

// A cancelled process's agreement: posting, editing and the carnê button
// stay off, also after a click in the grid and the cancelled box.
TEST_P(JanelaAcordosProcesso, ProcessoCanceladoTravaOAcordo)
{
    TDadosTeste(AliasPadrao).AlterarExecucao(acordo, QStringLiteral("STATUS"), 4);
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    TfrmProcessosExecucao *janela = Abrir(principal);
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(Ir(janela, acordo));
    janela->pcExecucao->setCurrentIndex(PaginaAcordos);
    ASSERT_EQ(janela->pcExecucao->currentIndex(), PaginaAcordos);
    TFrame_Acordos *frame = janela->PaginaAcordos->Frame;
    ASSERT_GT(frame->PesqCarne().QueryCarnes().Quantidade(), 0);
    // The three controls are tested together, again after each action that could refresh their
    // state. Setting them once on entry would not be enough if a later refresh enabled them.
    const auto travados = [frame] {
        return !frame->btnBaixar->isEnabled() && !frame->btnCarne->isEnabled() && !frame->btnEditar->isEnabled();
    };
    EXPECT_TRUE(travados());
    const QModelIndex linha = frame->grdAcordos->model()->index(frame->grdAcordos->model()->rowCount() - 1, 0);
    // Changing the current index does not emit clicked, so the signal is sent by hand to run the
    // frame's click handler as a mouse would.
    frame->grdAcordos->setCurrentIndex(linha);
    emit frame->grdAcordos->clicked(linha);
    EXPECT_TRUE(travados());
    frame->chkCancelados->setChecked(true);
    EXPECT_EQ(janela->pcExecucao->currentIndex(), PaginaAcordos);
    EXPECT_TRUE(travados());
}

// DIASLEIL and QUITLEIL against the auction in five days, and an auctioned
// process, through "Incluir acordo", the frame's "&Novo" and its guide.
TEST_P(JanelaAcordosProcesso, LimitesDoLeilao)
{
    // With the auction five days ahead, ten days before it is five days ago, so an agreement is
    // too late. Two days before it is still three days ahead, which is why the refusal goes on to
    // offer the payoff until that date.
    Parametro(QStringLiteral("DIASLEIL"), QStringLiteral("10"));
    Parametro(QStringLiteral("QUITLEIL"), QStringLiteral("2"));
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    TfrmProcessosExecucao *janela = Abrir(principal);
    ASSERT_NE(janela, nullptr);
    QList<bool> chamadas;
    Acordos(janela, chamadas);
    const QString arrematada = QStringLiteral("O Acordo não pode ser realizado, pois a dívida foi arrematada!");

    ASSERT_TRUE(Ir(janela, leilao));
    janela->btIncluirAcordo->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("O Acordo não pode ser realizado, pois a data limite era %1, 10 dias antes da data do "
                             "Leilão: %2.\rMas a quitação pode ser realizada até a data %3.")
                  .arg(Data(-5), Data(5), Data(3)));
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 0);

    ASSERT_TRUE(Ir(janela, arrematado));
    // An auctioned process is refused for that reason alone; its message carries no dates, as this
    // process has no auction date set.
    janela->btIncluirAcordo->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, arrematada);
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 0);
    // The frame's own "&Novo" on the page.
    janela->pcExecucao->setCurrentIndex(PaginaAcordos);
    ASSERT_EQ(janela->pcExecucao->currentIndex(), PaginaAcordos);
    dialogos.mensagens.clear();
    janela->PaginaAcordos->Frame->BTN_IncluirClick();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, arrematada);
    EXPECT_TRUE(chamadas.isEmpty());

    // The payoff's limit, seven days before the auction, refuses the guide.
    Parametro(QStringLiteral("QUITLEIL"), QStringLiteral("7"));
    ASSERT_TRUE(Ir(janela, leilao));
    janela->pcExecucao->setCurrentIndex(PaginaAcordos);
    ASSERT_EQ(janela->pcExecucao->currentIndex(), PaginaAcordos);
    janela->PaginaAcordos->Frame->GeraGuiaQuitacaoAcordo1Click();
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("A Quitação não pode ser realizada, pois a data limite era %1, 7 dias antes da data do "
                             "Leilão: %2.")
                  .arg(Data(-2), Data(5)));

    // Without DIASLEIL the agreement goes on to the agreement window.
    Parametro(QStringLiteral("DIASLEIL"), QString());
    ASSERT_TRUE(Ir(janela, leilao));
    dialogos.mensagens.clear();
    // QUITLEIL is still 7 and its limit has passed, yet the agreement goes ahead: without DIASLEIL
    // the payoff's limit does not hold it back. The single false in chamadas shows that it was
    // opened once, as an agreement and not a simulation.
    janela->btIncluirAcordo->click();
    EXPECT_EQ(janela->pcExecucao->currentIndex(), PaginaAcordos);
    EXPECT_EQ(chamadas, QList<bool>{false});
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.value(0).texto.toStdString();
}

// "Simulação de Acordo" goes through the page and comes back; a pending
// transaction and an empty list refuse.
TEST_P(JanelaAcordosProcesso, SimulacaoERecusas)
{
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(janela->Processos().Vazio());
    EXPECT_FALSE(janela->btIncluirAcordo->isEnabled());
    // The button is disabled while the list is empty, so the method is called directly to reach
    // its own check, which must not rely on the button's state.
    janela->IncluirAcordo();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Selecione um registro para prosseguir"));

    janela = Abrir(principal);
    QList<bool> chamadas;
    Acordos(janela, chamadas);
    ASSERT_TRUE(Ir(janela, leilao));
    EXPECT_TRUE(janela->btIncluirAcordo->isEnabled());
    QAction *simulacao = TMenusProcessosExecucao::Item(janela->Menus()->mnIndividuais, QStringLiteral("Simulação de Acordo"));
    ASSERT_NE(simulacao, nullptr);
    {
        // The transaction is open for the length of this block. The button and the menu item must
        // each refuse with a message of their own, hence two, without leaving the list.
        TTransacao pendente(AliasPadrao);
        dialogos.mensagens.clear();
        janela->btIncluirAcordo->click();
        simulacao->trigger();
        ASSERT_EQ(dialogos.mensagens.size(), 2);
        for (const auto &mensagem : dialogos.mensagens)
            EXPECT_EQ(mensagem.titulo, QStringLiteral("Validar Transação"));
        EXPECT_EQ(janela->pcExecucao->currentIndex(), 0);
    }
    EXPECT_TRUE(chamadas.isEmpty());
    // With the transaction gone the same menu item works. The agreement window is reached with
    // true, for a simulation, and the list is current again afterwards, whereas "Incluir acordo"
    // stays on the page.
    simulacao->trigger();
    EXPECT_EQ(chamadas, QList<bool>{true});
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 0);
}

// Cancelling the agreement goes back to the list; reactivating it is
// refused within DIASLEIL days of the auction.
TEST_P(JanelaAcordosProcesso, CancelarEReativarAcordo)
{
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    TfrmProcessosExecucao *janela = Abrir(principal);
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(Ir(janela, acordo));
    janela->pcExecucao->setCurrentIndex(PaginaAcordos);
    ASSERT_EQ(janela->pcExecucao->currentIndex(), PaginaAcordos);
    TFrame_Acordos *frame = janela->PaginaAcordos->Frame;
    // Selects the first carnê and sends the click, which makes the frame set the caption and state
    // of its button for that row. It is repeated after each reload, because the selection does not
    // carry over.
    const auto primeira = [frame] {
        frame->grdAcordos->IrParaLinhaOrigem(0);
        emit frame->grdAcordos->clicked(frame->grdAcordos->currentIndex());
    };
    // Reads the status from the database, so the check does not depend on what the grid currently
    // shows.
    const auto statusCarne = [this] {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = :C"),
                             {{QStringLiteral("C"), carne}})
            .toInt();
    };
    primeira();
    ASSERT_EQ(frame->btnCarne->text(), QStringLiteral("Cancelar Aco&rdo"));
    // One queued answer stands for one question, here the confirmation of the cancelling, which
    // uses it up.
    dialogos.respostas.enqueue(true);
    frame->btnCarne->click();
    EXPECT_EQ(statusCarne(), 6);
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Alteração de status efetuada com sucesso"));
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 0);

    // The limit is set after the cancelling, so it plays no part in it. Ten days before an auction
    // in five days has already passed, and reactivating counts as making an agreement.
    Parametro(QStringLiteral("DIASLEIL"), QStringLiteral("10"));
    TDadosTeste(AliasPadrao).AlterarExecucao(acordo, QStringLiteral("DT_LEILAO"),
                                             QDateTime(ServerNow().date().addDays(5), QTime(0, 0)));
    ASSERT_TRUE(Ir(janela, acordo));
    janela->pcExecucao->setCurrentIndex(PaginaAcordos);
    ASSERT_EQ(janela->pcExecucao->currentIndex(), PaginaAcordos);
    // The carnê is now cancelled, so it has to be made visible before it can be selected and
    // reactivated.
    frame->chkCancelados->setChecked(true);
    primeira();
    ASSERT_EQ(frame->btnCarne->text(), QStringLiteral("Reativar Aco&rdo"));
    dialogos.respostas.enqueue(true);
    frame->btnCarne->click();
    // Just the start of the message is compared, as the rest carries the computed dates, which
    // another test checks in full.
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(
        QStringLiteral("O Acordo não pode ser realizado, pois a data limite era ")))
        << dialogos.mensagens.last().texto.toStdString();
    EXPECT_EQ(statusCarne(), 6);
    // The answer queued above is still there, so the limit was checked before the user was asked
    // anything.
    EXPECT_EQ(dialogos.respostas.size(), 1) << "refused before the frame's question";
}

TEST_P(JanelaAcordosProcesso, SemPermissaoParaAcordo)
{
    // Replaces the user logged in by SetUp with one who may search but not make agreements. It has
    // to happen before the window is opened.
    EntrarComo(85, QStringLiteral("PAULO"), {QStringLiteral("KOLT_PESQ_PROEX")});
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    TfrmProcessosExecucao *janela = Abrir(principal);
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(Ir(janela, leilao));
    EXPECT_FALSE(janela->btIncluirAcordo->isEnabled());
    // Called directly because the button is disabled. The method has to check the permission
    // itself, so that another way of reaching it is refused too.
    janela->IncluirAcordo();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("O Usuário atual não tem permissão para efetuar acordo !"));
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 0);
}

} // namespace

// Runs the whole set once per test server, since the page's queries and date limits have to give
// the same result on each.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaAcordosProcesso, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
