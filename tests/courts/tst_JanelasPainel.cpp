/*
 * Drives the panel through real database rows: a test inserts batches, petitions, notices or
 * events, builds the panel through the fixture, then acts on it and reads its counts, visible rows
 * and embedded windows. The panel does its first load inside the fixture's Painel helper, so rows
 * meant for that load go in before the call, while later rows need a reload to be seen. Dialogs
 * are answered by handlers or replies set up before the action that opens them. Today's date and
 * the event generation step are injected, which keeps deadlines fixed and lets generations be
 * counted.
 */
#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "CoresLegenda.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "AgrupamentoGrade.h"
#include "EntreguesTeste.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaTeste.h"
#include "LayoutGrade.h"
#include "LeituraPdf.h"
#include "Parametros.h"
#include "PartesProcesso.h"
#include "PendenciasPainel.h"
#include "frmConfigEnvioAjuizamento.h"
#include "frmIntimacoes.h"
#include "frmOpcoesPendenciasPainel.h"
#include "frmPadraoSelecao.h"
#include "frmPainelSituacional.h"
#include "frmPendenciasPainel.h"
#include "frmPeticionamentoIntermediario.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

// The situational panel's window offscreen on each server: its modes, its
// menu and the windows it embeds, the pending items, and its charts.

namespace {

// Tries to write the value first and creates the parameter when that returns false, so it can be
// called twice for one code. Tests rely on this to replace a value that SetUp has already given.
void painelTeste_Parametro(const QString &codigo, const QString &valor)
{
    if (!ParametroGrava(Info.Modulo, codigo, valor))
        NovoParametro(Info.Modulo, codigo, codigo, QStringLiteral("C"), 10, 0, valor, QStringLiteral("S"), QString(),
                      QString(), QString(), QString());
}

// The panel takes this day as today and the notices are dated from it, so what counts as due soon
// does not move with the machine's clock.
const QDate DiaPainel(2024, 6, 10);

} // namespace

// Fixture run once per database server. Its helpers write straight to the tables with SQL and do
// not refresh a panel that is already open.
class JanelasPainel : public TesteJanela<TesteBanco>
{
protected:
    // The base SetUp runs before the parameters are written through the database. A test that
    // wants other values sets them again before it calls Painel. With DEINTPAS at N the attorney's
    // menu has 38 rows; the test that sets S, with no attorney, expects 21.
    void SetUp() override
    {
        TesteJanela<TesteBanco>::SetUp();
        painelTeste_Parametro(QStringLiteral("DEINTPAS"), QStringLiteral("N"));
        painelTeste_Parametro(QStringLiteral("TEMPPERG"), QStringLiteral("5"));
    }

    // The panel of a clerk who is an attorney (administering the panel or
    // not), or no attorney, with the keys given; first load done.
    std::unique_ptr<TfrmPainelSituacional> Painel(int procurador, bool adm, const QStringList &chaves)
    {
        // The user id 5 must match ID_USUARIO in the first attorney row below, as that link is
        // what makes the clerk an attorney. Passing 0 as the attorney skips both inserts, and the
        // panel then reports -1 from IDProcurador.
        EntrarComo(5, QStringLiteral("ANA"), chaves);
        if (procurador > 0) {
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, ID_USUARIO, ADM_PAINEL) "
                                       "values (:ID, 'Ana Procuradora', 'S', 5, :ADM)"),
                        {{QStringLiteral("ID"), procurador}, {QStringLiteral("ADM"), adm ? 1 : 0}});
            // A second attorney, one id above the first and tied to user 6. With 7 passed in,
            // petitions of attorney 8 belong to someone other than the clerk, which separates the
            // general counts from the clerk's own.
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, ID_USUARIO) "
                                       "values (:ID, 'Bia Procuradora', 'S', 6)"),
                        {{QStringLiteral("ID"), procurador + 1}});
        }
        auto painel = std::make_unique<TfrmPainelSituacional>();
        // The date and the generation callback are set before Iniciar, which performs the first
        // load and would otherwise run without them. The callback captures the fixture, which
        // outlives the panel because the tests hold it in a local variable. The window is shown as
        // well, since isVisible is false for any child of a hidden window.
        painel->DefinirHoje([] { return DiaPainel; });
        painel->DefinirGeracaoEventos([this] { ++FGeracoes; });
        painel->resize(1280, 700);
        painel->show();
        painel->Iniciar();
        return painel;
    }

    // The status decides the menu row that counts the batch: the tests find status 0 under row 1
    // and status 3 under row 4.
    void Lote(int id, int status)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, STATUS, TIPO_EXECUCAO) values (:ID, 'KOLT', :S, '2')"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("S"), status}});
    }

    // Type and sending state together choose the menu row. Type 0 with state 2 is counted in row
    // 7, type 1 with state 0 in row 8, and type 1 with state 4 appears in the list that row 38
    // opens.
    void Peticao(int id, int tipo, int envio, int procurador)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ST_PETICIONAMENTO, ST_ENVIO, "
                                   "ID_PROCURADOR, RASCUNHO) values (:ID, :T, :E, :P, 1)"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("T"), tipo}, {QStringLiteral("E"), envio},
                     {QStringLiteral("P"), procurador}});
    }

    // Number of times the panel asked for events to be generated. It is 1 after the first load and
    // must stay 1 when the mode changes.
    int FGeracoes = 0;
};

TEST_P(JanelasPainel, ModosRecargaEExpansores)
{
    TDialogosTeste dialogos;
    Lote(1, 0);
    Peticao(1, 1, 0, 7);
    auto painel = Painel(7, true, {});
    EXPECT_EQ(painel->windowTitle(), QStringLiteral("Painel Situacional de Processos - [Geral]"));
    EXPECT_EQ(FGeracoes, 1);
    EXPECT_EQ(painel->LinhasMenu(), 38);
    EXPECT_EQ(painel->Contagem(1), 1);
    EXPECT_EQ(painel->TotalGrupo(3), 1);
    EXPECT_TRUE(painel->btnTrocar->isVisible());
    EXPECT_TRUE(painel->btnGraficos->isVisible());
    // Reloads are compared with this starting figure, so the checks do not depend on how many
    // reads the opening itself needs.
    const int recargas = painel->Recargas();

    // The same mode again reads nothing; the attorney's reads his.
    painel->EscolherModo(0);
    EXPECT_EQ(painel->Recargas(), recargas);
    painel->EscolherModo(1);
    EXPECT_EQ(painel->Recargas(), recargas + 1);
    EXPECT_EQ(painel->IDProcurador(), 7);
    EXPECT_EQ(painel->windowTitle(), QStringLiteral("Painel Situacional de Processos - [Ana Procuradora]"));

    // "Trocar Procurador" cancelled: the previous mode and its button.
    QuandoAbrir<TfrmPadraoSelecao>([](TfrmPadraoSelecao *selecao) { selecao->reject(); });
    // The handler that rejects the selection window is registered before this call, because the
    // window opens inside it. Mode 2 is never settled on: the panel must return to mode 1 with
    // attorney 7 still chosen.
    painel->EscolherModo(2);
    EXPECT_EQ(painel->ModoAtual(), 1);
    EXPECT_TRUE(painel->btnProprio->isChecked());
    EXPECT_EQ(painel->IDProcurador(), 7);
    EXPECT_EQ(FGeracoes, 1);

    // "Cientes Vencendo" stays open after "Atualizar" and after the
    // automatic reload; the group totals leave the sub-rows out.
    painel->EscolherModo(0);
    // Back in general mode, which the later count depends on: row 8 can reach 2 only when the
    // petitions of attorneys 7 and 8 are both included.
    EXPECT_FALSE(painel->LinhasVisiveis().contains(18));
    painel->AlternarExpansor(17);
    EXPECT_TRUE(painel->LinhasVisiveis().contains(18));
    painel->Atualizar();
    EXPECT_TRUE(painel->Expandido(17));
    EXPECT_TRUE(painel->LinhasVisiveis().contains(21));
    // Inserted behind the panel's back, so it stays uncounted until the automatic reload reads the
    // table.
    Peticao(2, 1, 0, 8);
    const int antes = painel->Recargas();
    // The countdown is 300 ticks long. After 299 it shows 00:01 and nothing has been read; the
    // next tick reloads once and starts again at 05:00. Calling Tique directly avoids waiting five
    // real minutes.
    for (int i = 0; i < 299; ++i)
        painel->Tique();
    EXPECT_EQ(painel->TempoRestante(), QStringLiteral("00:01"));
    EXPECT_EQ(painel->Recargas(), antes);
    painel->Tique();
    EXPECT_EQ(painel->Recargas(), antes + 1);
    EXPECT_EQ(painel->TempoRestante(), QStringLiteral("05:00"));
    EXPECT_EQ(painel->Contagem(8), 2);
    EXPECT_TRUE(painel->LinhasVisiveis().contains(21));

    // A colour of row 16 is its own.
    painel->AlterarCor(16, QColor(10, 20, 30));
    // A newly built TCoresLegenda must return the colour, which shows that it was stored under
    // CHAVE16 and not just kept by the open panel. Row 15 is checked to prove that the change did
    // not spill over, and RetornarCor puts the default back.
    EXPECT_EQ(TCoresLegenda(QStringLiteral("CORESPAINEL")).Cor(QStringLiteral("CHAVE16")), QColor(10, 20, 30));
    EXPECT_EQ(painel->CorLinha(16), QColor(10, 20, 30));
    EXPECT_EQ(painel->CorLinha(15), QColor(0xE1, 0xF8, 0xFD));
    painel->RetornarCor(16);
    EXPECT_EQ(painel->CorLinha(16), QColor(0xCF, 0xFE, 0xDF));
}

TEST_P(JanelasPainel, SemIntimacoesESemProcurador)
{
    TDialogosTeste dialogos;
    // Replaces the N written by SetUp, and has to come before Painel because the menu is built
    // there.
    painelTeste_Parametro(QStringLiteral("DEINTPAS"), QStringLiteral("S"));
    Lote(1, 3);
    auto painel = Painel(0, false, {});
    EXPECT_EQ(painel->LinhasMenu(), 21);
    EXPECT_FALSE(painel->btnGeral->isVisible());
    EXPECT_FALSE(painel->btnProprio->isVisible());
    EXPECT_FALSE(painel->btnTrocar->isVisible());
    EXPECT_FALSE(painel->btnGraficos->isVisible());
    EXPECT_FALSE(painel->btnImprimir->isVisible());
    EXPECT_EQ(painel->IDProcurador(), -1);
    // Every row takes its new count on reload.
    Lote(2, 0);
    // Attorney 9 has no row in KOLT_PROCURADORES, yet the petition must still be counted. Together
    // with the batch just added, it makes rows 1 and 7 go up after the load, while row 4 keeps the
    // batch of status 3 inserted earlier.
    Peticao(1, 0, 2, 9);
    painel->Atualizar();
    EXPECT_EQ(painel->Contagem(1), 1);
    EXPECT_EQ(painel->Contagem(4), 1);
    EXPECT_EQ(painel->Contagem(7), 1);
    EXPECT_EQ(painel->TotalGrupo(2), 1);
}

TEST_P(JanelasPainel, AcessoEJanelasEmbutidas)
{
    TDialogosTeste dialogos;
    auto painel = Painel(7, true, {});
    // With an empty key list each of the three rows ends in a message and no window. Rows 8 and 38
    // share one access rule, hence the same text for both, and the placeholder label stays in
    // front.
    painel->AbrirLinha(1);
    painel->AbrirLinha(8);
    painel->AbrirLinha(38);
    ASSERT_EQ(dialogos.mensagens.size(), 3);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Usuário não tem acesso para preparar lotes!"));
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Preparar Lotes"));
    EXPECT_EQ(dialogos.mensagens.at(1).texto, QStringLiteral("Usuário não tem acesso para gerenciar peticionamento intermediário!"));
    EXPECT_EQ(dialogos.mensagens.at(2).texto, dialogos.mensagens.at(1).texto);
    EXPECT_EQ(painel->JanelaVisivel(), nullptr);
    EXPECT_EQ(painel->pcCliente->currentWidget(), painel->lblNenhum);

    // Pending items, then reminders; closing each shows the next.
    painel->AbrirLinha(30);
    // The cast checks the type of the window as well as its presence: a different form registered
    // under this entry would give null and stop the test.
    auto *pendencias = qobject_cast<TfrmPendenciasPainel *>(painel->Janela(TJanelaPainel::Pendencias));
    ASSERT_NE(pendencias, nullptr);
    EXPECT_EQ(pendencias->lblBanda->text(),
              QStringLiteral("Processos de execução eletrônica quitados total ou parcialmente pendentes"));
    painel->AbrirLinha(36);
    QWidget *prazos = painel->Janela(TJanelaPainel::Prazos);
    ASSERT_NE(prazos, nullptr);
    EXPECT_EQ(painel->JanelaVisivel(), prazos);
    // Asking again filters the one open.
    painel->AbrirLinha(31);
    // The same pointer must come back, as row 31 reuses the window opened by row 30 and changes
    // its filter instead of building a second one.
    EXPECT_EQ(painel->Janela(TJanelaPainel::Pendencias), pendencias);
    EXPECT_EQ(pendencias->Linha(), 31);
    // Destroyed directly, without going through close, so the panel has to drop a window that
    // simply disappears. The one remaining must then be in front, and the placeholder once none is
    // left. Neither pointer may be used after its delete.
    delete prazos;
    EXPECT_EQ(painel->JanelaVisivel(), pendencias);
    delete pendencias;
    EXPECT_EQ(painel->JanelaVisivel(), nullptr);
    EXPECT_EQ(painel->pcCliente->currentWidget(), painel->lblNenhum);
    EXPECT_EQ(painel->lblNenhum->text(), QStringLiteral("<Nenhum formulário aberto>"));
}

namespace {

// The group rows of the menu: each group's caption and the total under the
// counts.
QHash<QString, QString> painelTeste_TotaisGrupos(TGradeKolt &menu)
{
    // Keyed by caption, so a second group with the same caption would replace the first. Looking
    // up a caption that is not there gives an empty text, which differs from the "0" of an empty
    // group.
    QHash<QString, QString> totais;
    TAgrupamentoGrade *grupos = menu.ModeloAgrupado();
    const int contagem = menu.IndiceColuna(QStringLiteral("CONTAGEM"));
    for (int linha = 0; linha < grupos->rowCount(); ++linha) {
        if (!grupos->LinhaDeGrupo(linha))
            continue;
        // The caption comes from the group role at column 0, whereas the total is asked for under
        // the CONTAGEM column, located by name so that reordering the columns does not break the
        // reading.
        const QString titulo = grupos->index(linha, 0).data(TAgrupamentoGrade::PapelTextoGrupo).toString();
        totais.insert(titulo, grupos->TextoResumoGrupo(linha, contagem));
    }
    return totais;
}

} // namespace

TEST_P(JanelasPainel, TotaisDosGruposDoMenu)
{
    TDialogosTeste dialogos;
    Lote(1, 0);
    Lote(2, 3);
    Peticao(1, 1, 0, 7);
    // Awaiting acknowledgment (row 11); acknowledged and in time (row 12)
    // with no answer (its sub-row 13); due soon (row 17, sub-row 18).
    const auto intimacao = [](int id, int situacao, const QDate &intimada, int prazo) {
        // One date serves both as availability and as notice date, at midnight, so the term in
        // days is what tells two acknowledged notices apart. The attorney is fixed at 7, the one
        // Painel is given.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_INTIMACAO (ID_INTIMACAO, ST_INTIMACAO, ID_PROCURADOR, "
                                   "DT_DISPONIBILIZACAO, DT_INTIMACAO, DIAS_PRAZO) values (:ID, :S, 7, :D, :D, :P)"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("S"), situacao},
                     {QStringLiteral("D"), QDateTime(intimada, QTime(0, 0))}, {QStringLiteral("P"), prazo}});
    };
    // All three start on the panel's today. The first is unacknowledged and falls in row 11; the
    // second, with 15 days, in row 12; the third, with 2 days, in row 17.
    intimacao(1, 0, DiaPainel, 15);
    intimacao(2, 1, DiaPainel, 15);
    intimacao(3, 1, DiaPainel, 2);
    auto painel = Painel(7, true, {});
    // Proves that the sub-rows do hold something. If they were zero, the group total below would
    // be right even when they were wrongly added.
    ASSERT_EQ(painel->Contagem(13), 1);
    ASSERT_EQ(painel->Contagem(18), 1);
    // Opens an expander so that sub-row 13 is on display while the totals are read. The expected
    // total is 1 + 1 + 1 = 3; adding row 13 would make it 4, and row 18 as well would make it 5.
    painel->AlternarExpansor(12);

    const QHash<QString, QString> totais = painelTeste_TotaisGrupos(*painel->grdMenu);
    EXPECT_EQ(totais.value(QStringLiteral("Lotes de Execução Eletrônica")), QStringLiteral("2"));
    EXPECT_EQ(totais.value(QStringLiteral("Peticionamento Intermediário")), QStringLiteral("1"));
    // Rows 11, 12 and 17 only: the sub-rows are parts of their expanders.
    EXPECT_EQ(totais.value(QStringLiteral("Intimações")), QStringLiteral("3"));
    EXPECT_EQ(totais.value(QStringLiteral("Processos de Execução Pendentes")), QStringLiteral("0"));
    EXPECT_EQ(totais.size(), 6);
    QApplication::processEvents();
    Capturar(*painel, QStringLiteral("painel_menu_grupos"));
}

TEST_P(JanelasPainel, ListasDePeticoesEmbutidas)
{
    TDialogosTeste dialogos;
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ENARQAE")});
    // The petition lists ask who the attorney of the clerk is.
    TFabrica<IProcuradorLogado>::RegistrarChamada([] { return 7; });
    struct TRemoverFabrica
    {
        // The registration is global to the process, so it is undone in a destructor, which also
        // runs when an ASSERT leaves the test early. The guard is declared before the panel and is
        // therefore destroyed after it, keeping the factory available for the panel's whole life.
        ~TRemoverFabrica() { TFabrica<IProcuradorLogado>::Remover(); }
    } remover;
    // Two petitions that differ in sending state alone. The error list must hold just the second,
    // with state 4.
    Peticao(1, 1, 0, 7);
    Peticao(2, 1, 4, 7);
    auto painel = Painel(7, true, {QStringLiteral("KOLT_GERE_ENARQAE")});

    // Row 38 opens the send-error list, row 8 the petition list.
    painel->AbrirLinha(38);
    auto *erros = qobject_cast<TfrmPeticionamentoIntermediarioErroEnvio *>(
        painel->Janela(TJanelaPainel::IntermediariasErroEnvio));
    ASSERT_NE(erros, nullptr);
    ASSERT_EQ(erros->Linhas().size(), 1);
    EXPECT_EQ(erros->Linhas().at(0).StEnvio, 4);
    painel->AbrirLinha(8);
    auto *peticoes = qobject_cast<TfrmPeticionamentoIntermediario *>(painel->Janela(TJanelaPainel::Intermediarias));
    ASSERT_NE(peticoes, nullptr);
    // This cast has to fail: row 8 must open the ordinary list and not the error variant that row
    // 38 opened.
    EXPECT_EQ(qobject_cast<TfrmPeticionamentoIntermediarioErroEnvio *>(peticoes), nullptr);

    // The petition grid's layout goes to "painel_peticoes.ini" when the
    // clerk closes the list, and comes back from it.
    const QString arquivo = QFileInfo(ArquivoLayoutGrades()).dir().filePath(QStringLiteral("painel_peticoes.ini"));
    // Any file left by an earlier run is removed, so its existence later shows that closing the
    // list wrote it.
    QFile::remove(arquivo);
    const int coluna = 3;
    peticoes->grdPeticoes->setColumnWidth(coluna, 211);
    peticoes->close();
    QApplication::processEvents();
    // Deferred deletions are delivered explicitly because processEvents alone does not carry them
    // out here, with no event loop running. Until then the panel could still hold the closed list.
    // From this point the old pointer is dead, and it is assigned again before its next use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(painel->Janela(TJanelaPainel::Intermediarias), nullptr);
    ASSERT_TRUE(QFileInfo::exists(arquivo));
    // Row 9 opens the same kind of window as row 8, now newly built, so the width of 211 can only
    // have come from the saved layout.
    painel->AbrirLinha(9);
    peticoes = qobject_cast<TfrmPeticionamentoIntermediario *>(painel->Janela(TJanelaPainel::Intermediarias));
    ASSERT_NE(peticoes, nullptr);
    EXPECT_EQ(peticoes->grdPeticoes->columnWidth(coluna), 211);
}

TEST_P(JanelasPainel, PendenciasResolverEDesconsiderar)
{
    TDialogosTeste dialogos;
    // Differs from the 5 set in SetUp, so the 7 seconds seen in the dialog further on must have
    // been read from the parameter.
    painelTeste_Parametro(QStringLiteral("TEMPPERG"), QStringLiteral("7"));
    TDadosTeste dados(AliasPadrao);
    const int processo = dados.Execucao(0, QStringLiteral("3000"), 2024);
    // Two events on one process. The id of the first is kept to check afterwards that disregarding
    // touched this event and left the other alone.
    const int evento = dados.EventoProcesso(processo, 10, 1, 1, false);
    dados.EventoProcesso(processo, 9, 2, 1, false);

    // A clerk who is no attorney cannot resolve.
    auto painel = Painel(0, false, {});
    EXPECT_EQ(painel->Contagem(29), 0);   // no sent filing
    painel->AbrirLinha(29);
    auto *pendencias = qobject_cast<TfrmPendenciasPainel *>(painel->Janela(TJanelaPainel::Pendencias));
    ASSERT_NE(pendencias, nullptr);
    // The menu count is 0 while the list opened by the same row has one process, so one figure
    // cannot be used to predict the other.
    ASSERT_EQ(pendencias->Lista().Quantidade(), 1);
    EXPECT_FALSE(pendencias->btnOpcoes->isEnabled());
    pendencias->Selecionar(0, true);
    EXPECT_EQ(pendencias->lblSelecao->text(), QStringLiteral(" 1 processo selecionado"));
    QApplication::processEvents();
    Capturar(*painel, QStringLiteral("painel_pendencias"));
    EXPECT_TRUE(pendencias->btnOpcoes->isEnabled());
    // Having a selection enables the options button even for a clerk with no attorney; the refusal
    // comes when the action runs, as a message.
    pendencias->actResolver->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto,
              QStringLiteral("Somente um usuário vinculado à um procurador pode resolver pendências!"));

    // Disregarding asks, its Yes held for TEMPPERG seconds; No changes nothing.
    dialogos.botoes.enqueue(IDialogos::mrNao);
    // The reply is queued beforehand because the question is asked and answered inside trigger.
    // After No, the list must still have its process.
    pendencias->actDesconsiderar->trigger();
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes.at(0).segundos, 7);
    EXPECT_EQ(dialogos.mensagensBotoes.at(0).titulo, QStringLiteral("Desconsiderar Pendências"));
    EXPECT_EQ(pendencias->Lista().Quantidade(), 1);
    // Selected again so that the second attempt does not depend on whether the refused one kept
    // the selection.
    pendencias->Selecionar(0, true);
    dialogos.botoes.enqueue(IDialogos::mrSim);
    pendencias->actDesconsiderar->trigger();
    EXPECT_EQ(pendencias->Lista().Quantidade(), 0);
    // The first event moves to status 2 and exactly one event remains with status 1, so the change
    // was confined to what row 29 lists.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ST_EVENTO from KOLT_EVENTOS where ID_EVENTO = %1").arg(evento)).toInt(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_EVENTOS where ST_EVENTO = 1")).toInt(), 1);
    EXPECT_EQ(pendencias->lblSelecao->text(), QStringLiteral(" Nenhum processo selecionado"));
    // Row 28 cannot disregard.
    pendencias->Filtrar(28, -1, -1);
    EXPECT_FALSE(pendencias->actDesconsiderar->isEnabled());
}

TEST_P(JanelasPainel, DividasGeradorasEmAzulClaro)
{
    TDialogosTeste dialogos;
    TDadosTeste dados(AliasPadrao);
    const int processo = dados.Execucao(0, QStringLiteral("3100"), 2024);
    TDividaTeste divida;
    divida.Execucao = processo;
    divida.Status = 4;
    // The same struct is used for both debts, with only the status changed between them. The event
    // is tied to the id returned here, so this debt, and not the one with status 0, is the one
    // expected in light blue.
    const int cancelada = dados.Divida(divida, 50);
    divida.Status = 0;
    dados.Divida(divida, 60);
    dados.EventoProcesso(processo, 9, cancelada, 1, false);

    auto painel = Painel(0, false, {});
    painel->AbrirLinha(31);
    auto *pendencias = qobject_cast<TfrmPendenciasPainel *>(painel->Janela(TJanelaPainel::Pendencias));
    ASSERT_NE(pendencias, nullptr);
    ASSERT_EQ(pendencias->Lista().Quantidade(), 1);
    TGradeKolt &grade = *pendencias->grdProcessos;
    // The detail has to be open before the loop, which looks for its rows among those of the
    // grid's model.
    grade.AbrirDetalhe(0);
    const QColor azulClaro(0xE1, 0xF8, 0xFD);
    QList<std::pair<int, bool>> linhas;   // the debt, painted
    for (int linha = 0; linha < grade.model()->rowCount(); ++linha) {
        if (grade.LinhaDoDetalhe(linha) < 0)
            continue;
        // A debt counts as painted only if all seven columns have the colour; a single cell with
        // another background turns it false.
        bool pintada = true;
        for (int coluna = 0; coluna < 7; ++coluna)
            pintada = pintada && grade.CelulaDetalhe(linha, coluna).Estilo.Fundo == azulClaro;
        linhas.append({grade.ValorDetalhe(linha, QStringLiteral("ID_DIVIDA")).toInt(), pintada});
    }
    // Guards the loop below, which would pass without checking anything if no detail row were
    // found.
    ASSERT_EQ(linhas.size(), 2);
    for (const auto &[id, pintada] : linhas)
        EXPECT_EQ(pintada, id == cancelada) << id;
    // The debt's status reads as the register names it, not as its code.
    const TCampo &situacao = pendencias->Dividas().Campo(QStringLiteral("ST_DIVIDA"));
    // Makes sure there is a display function before it is called. The last comparison rules out a
    // name table that just echoes the code 4.
    ASSERT_TRUE(situacao.TextoExibicao);
    EXPECT_EQ(situacao.TextoExibicao(4), vt_Status_DividaAtiva.Texto(4));
    EXPECT_NE(situacao.TextoExibicao(4), QStringLiteral("4"));
    QApplication::processEvents();
    Capturar(*painel, QStringLiteral("painel_dividas_geradoras"));
}

TEST_P(JanelasPainel, GraficosNaTelaENoPdf)
{
    TDialogosTeste dialogos;
    Lote(1, 0);
    Lote(2, 3);
    Peticao(1, 0, 1, 7);
    Peticao(2, 1, 0, 7);
    Peticao(3, 1, 3, 8);
    auto painel = Painel(7, true, {QStringLiteral("KOLT_GERE_ENARQAE")});
    painel->AlternarExpansor(12);
    painel->AlternarGraficos();
    EXPECT_TRUE(painel->pnlGraficos->isVisible());
    QApplication::processEvents();
    Capturar(*painel, QStringLiteral("painel_situacional"));

    // Each server writes its own file, so the output of one run does not replace that of the
    // other.
    const QString pdf = QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("graficos_painel_pg.pdf")
                                                                        : QStringLiteral("graficos_painel_fb.pdf"));
    painel->ImprimirGraficos(pdf);
    const QString texto = TextoDoPdf(pdf);
    // The text is searched as a whole, so these titles may fall on either page. The page labels
    // also fix the total at two.
    for (const QString &titulo : {QStringLiteral("Gráficos - Processos de Execução Eletrônico"),
                                  QStringLiteral("Lotes de Execução Eletrônica"),
                                  QStringLiteral("Peticionamento Inicial - Processos de Execução"),
                                  QStringLiteral("Peticionamentos intermediários"), QStringLiteral("Intimações"),
                                  QStringLiteral("Página 1 de 2"), QStringLiteral("Página 2 de 2")})
        EXPECT_TRUE(texto.contains(titulo)) << titulo.toStdString();
    // Every page has the header and the footer; the attorney is named only
    // when one is shown.
    const QStringList paginas = PaginasDoPdf(pdf);
    // Read page by page because a search of the whole text would succeed with the header on just
    // one of them.
    ASSERT_EQ(paginas.size(), 2);
    for (const QString &pagina : paginas) {
        EXPECT_TRUE(pagina.contains(QStringLiteral("Gráficos - Processos de Execução Eletrônico")));
        EXPECT_TRUE(pagina.contains(Info.Usuario + QStringLiteral(" / ")));
    }
    EXPECT_FALSE(texto.contains(QStringLiteral("Procurador Ana Procuradora")));
    // Prints over the same path in the clerk's own mode. The text must be extracted again, since
    // the one held above belongs to the general printing.
    painel->EscolherModo(1);
    painel->ImprimirGraficos(pdf);
    EXPECT_TRUE(TextoDoPdf(pdf).contains(QStringLiteral("Procurador Ana Procuradora")));
}

TEST_P(JanelasPainel, OpcoesDaResolucao)
{
    TDialogosTeste dialogos;
    SemPerfilEntregue(AliasPadrao);
    for (int perfil : {1, 2})
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PETICIONA_PERFIS (ID_PERFIL, DS_PERFIL, TP_PERFIL) values (:P, :D, 1)"),
                    {{QStringLiteral("P"), perfil}, {QStringLiteral("D"), QStringLiteral("Perfil %1").arg(perfil)}});
    // Action 2 gets two profiles and action 6 gets one. That is the difference under test: a lone
    // profile is preselected, while a choice between two is left open.
    for (const auto &[tipo, perfil] : {std::pair{2, 1}, std::pair{2, 2}, std::pair{6, 2}})
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_EVENTOS_PERFIS (ID_EVENTO_TIPO, ID_PERFIL) values (:T, :P)"),
                    {{QStringLiteral("T"), tipo}, {QStringLiteral("P"), perfil}});
    // Suggestions 2, 6 and 2 must give two grid rows, one per distinct action: row 0 for action 2
    // and row 1 for action 6.
    QList<TPendenciaResolver> pendencias(3);
    pendencias[0].Sugestao = 2;
    pendencias[1].Sugestao = 6;
    pendencias[2].Sugestao = 2;

    TfrmOpcoesPendenciasPainel opcoes(pendencias, 3, 7, TServicosPeticionamento::Padrao());
    ASSERT_EQ(opcoes.grdSugestoes->rowCount(), 2);
    // Column 2 holds a combo box as a cell widget, so its text is read from the widget and not
    // from a table item. The cast result is used unchecked, which relies on the row count asserted
    // above.
    const auto perfil = [&](int linha) {
        return qobject_cast<QComboBox *>(opcoes.grdSugestoes->cellWidget(linha, 2))->currentText();
    };
    EXPECT_EQ(opcoes.grdSugestoes->item(0, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(perfil(0), QStringLiteral("<<Nenhum perfil selecionado>>"));
    EXPECT_EQ(perfil(1), QStringLiteral("Perfil 2"));
    // An action with no profile chosen is still present in the map, under a marker value, so it
    // can be told from a real profile.
    EXPECT_EQ(opcoes.Opcoes().PerfilPorAcao.value(2), TResolucaoPendencias::SemPerfil);

    // The items of a group follow the ones before them; Confirm while any
    // group does something.
    opcoes.chkProcesso.at(1)->setChecked(false);
    // Clearing item 1 disables item 2 and leaves item 0 in force, which the options report as
    // cnGerar.
    EXPECT_FALSE(opcoes.chkProcesso.at(2)->isEnabled());
    EXPECT_EQ(opcoes.Opcoes().Processo, cnGerar);
    EXPECT_EQ(opcoes.lblTextos.at(0)->text(), QStringLiteral("Gerará somente o peticionamento intermediário em aberto"));
    // Clears every box still keeping a group active except the second intermediary one. Confirm
    // therefore stays enabled, and clearing that last box must disable it.
    for (QCheckBox *caixa : {opcoes.chkProcesso.at(0), opcoes.chkIntimacao.at(0), opcoes.chkResposta.at(0),
                             opcoes.chkResposta.at(1), opcoes.chkIntermediaria.at(0)})
        caixa->setChecked(false);
    EXPECT_TRUE(opcoes.btnConfirmar->isEnabled());
    opcoes.chkIntermediaria.at(1)->setChecked(false);
    EXPECT_FALSE(opcoes.btnConfirmar->isEnabled());

    // The window opens inside AbrirOpcoes, so the click on its close button is arranged first.
    // Closing this way must return false, which tells the caller that nothing was confirmed.
    QuandoAbrir<TfrmOpcoesPendenciasPainel>([](TfrmOpcoesPendenciasPainel *janela) { janela->btnFechar->click(); });
    EXPECT_FALSE(TfrmOpcoesPendenciasPainel::AbrirOpcoes(pendencias, 3, 7));
}


namespace {

// The buttons of a window, outside its scroll areas, that do not lie wholly
// inside it.
QStringList painelTeste_BotoesFora(QWidget &janela)
{
    QStringList fora;
    for (QAbstractButton *botao : janela.findChildren<QAbstractButton *>()) {
        // Asks whether the button would show if the window did, so those on hidden pages or panels
        // are left out whatever the state of the window itself.
        if (!botao->isVisibleTo(&janela))
            continue;
        bool rolavel = false;
        // Climbs from the button's parent up to the window, which is not tested itself. One scroll
        // area on the way is enough to skip the button, as it can be scrolled into view.
        for (QWidget *w = botao->parentWidget(); w && w != &janela && !rolavel; w = w->parentWidget())
            rolavel = qobject_cast<QAbstractScrollArea *>(w) != nullptr;
        if (rolavel)
            continue;
        // The button's corner is converted to window coordinates before the comparison. In a
        // window 1366 wide, a button 80 wide at x = 1300 reaches 1379 and is reported, although
        // part of it shows. Buttons without text are reported by object name.
        if (!janela.rect().contains(QRect(botao->mapTo(&janela, QPoint(0, 0)), botao->size())))
            fora << (botao->text().isEmpty() ? botao->objectName() : botao->text());
    }
    return fora;
}

} // namespace

// On a 1366x768 screen the main window leaves its windows 1366x643: each of
// these fits there, with every button of its own inside (the panel with an
// embedded list open).
TEST_P(JanelasPainel, CabemNaAreaDeTrabalhoDe1366x768)
{
    const QSize area(1366, 643);
    TDialogosTeste dialogos;
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ENARQAE")});
    TFabrica<IProcuradorLogado>::RegistrarChamada([] { return 7; });
    struct TRemoverFabrica
    {
        ~TRemoverFabrica() { TFabrica<IProcuradorLogado>::Remover(); }
    } remover;
    struct TCaso
    {
        const char *Nome;
        // A function rather than a ready window, so each one is built within its own trace and
        // destroyed before the next is created.
        std::function<std::unique_ptr<QWidget>()> Criar;
    };
    const TCaso casos[] = {
        {"intimacoes", [] { return std::make_unique<TfrmIntimacoes>(); }},
        {"painel_situacional",
         [this]() -> std::unique_ptr<QWidget> {
             auto painel = Painel(7, true, {QStringLiteral("KOLT_GERE_ENARQAE")});
             // An embedded list makes the panel more demanding than the bare menu; opening it
             // needs the access key and the registered attorney set up above.
             painel->AbrirLinha(8);
             return painel;
         }},
        {"config_envio_ajuizamento", [] { return std::make_unique<TfrmConfigEnvioAjuizamento>(nullptr); }},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        std::unique_ptr<QWidget> janela = caso.Criar();
        janela->show();
        janela->resize(area);
        QApplication::processEvents();
        // Qt does not let a window shrink below its minimum, so the size comparison alone would
        // fail without saying why. Checking the set minimum and the layout's hint, width and
        // height apart, shows which of them is too large.
        EXPECT_LE(janela->minimumSize().width(), area.width());
        EXPECT_LE(janela->minimumSize().height(), area.height());
        EXPECT_LE(janela->minimumSizeHint().width(), area.width());
        EXPECT_LE(janela->minimumSizeHint().height(), area.height());
        EXPECT_EQ(janela->size(), area);
        const QStringList fora = painelTeste_BotoesFora(*janela);
        EXPECT_TRUE(fora.isEmpty()) << fora.join(QStringLiteral(", ")).toStdString();
        Capturar(*janela, QStringLiteral("cabe_1366x768_") + QLatin1String(caso.Nome));
    }
}

// Repeats every test of the fixture for each server the list returns, with the last argument
// naming the server in the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasPainel, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
