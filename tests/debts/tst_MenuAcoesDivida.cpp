// The debt register's "Ações" menu offscreen over the canonical set, on
// both servers: the entries in order with the clerk's rights, the refusals
// of the menu's own entries, and every entry run from the register.
// Pictures go under the build folder.

#include "AcaoJanela.h"
#include "AcessosTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "F_CadastroDA.h"
#include "F_Transf_Debito.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaProcessoTeste.h"
#include "MenuAcoesDivida.h"
#include "ProcessoOcorrencia.h"
#include "frmConsultaTransferenciaDebito.h"
#include "frmConsultarPrescricao.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// The process dialog answering from a script: always a process.
class TProcessoMenu : public TJanelaProcessoTeste
{
public:
    // Subjects of the requests received, in order, so a test can check both which process was
    // asked for and how many times.
    QList<int> assuntos;

protected:
    // Answers with fixed process data and hands the request's own history text back unchanged.
    TRespostaProcesso Padrao(const TPedidoProcesso &pedido) override
    {
        assuntos.append(pedido.Assunto);
        return Aceita(QStringLiteral("5"), QStringLiteral("2026"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                      pedido.Historico);
    }
};

// For tests that must get past the rights check and reach what each entry does by itself. The
// fixture grants only four of these keys by default.
const QStringList todasAsChaves = {
    QStringLiteral("KOLT_GERE_CADIV"),  QStringLiteral("KOLT_GERE_CADCA"),   QStringLiteral("KOLT_GERE_REDCA"),
    QStringLiteral("KOLT_GERE_SUDCA"),  QStringLiteral("KOLT_GERE_NTFDIV"),  QStringLiteral("KOLT_GERE_QUITPRO"),
    QStringLiteral("KOLT_GERE_ATORI"),  QStringLiteral("KOLT_GERE_FRAPAG"),  QStringLiteral("KOLT_GERE_PFORM"),
    QStringLiteral("KOLT_GERE_TRDCA"),  QStringLiteral("KOLT_GERE_GUQTDV"),  QStringLiteral("KOLT_GERE_EXCAO"),
    QStringLiteral("KOLT_GERA_SIMDA"),  QStringLiteral("KOLT_GERE_REDAL"),   QStringLiteral("KOLT_GERE_PRESCANC"),
};

// Each test starts with three debts, a clerk with four keys and dialogs answered by test doubles.
// Info is global and is restored in TearDown.
class MenuAcoesDivida : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Widgets cannot be created without a QApplication; a fatal failure here makes gtest skip
        // the test body.
        ASSERT_TRUE(TemQApplication());
        FInfo = Info;
        FPasta = std::make_unique<QTemporaryDir>();
        // QTemporaryDir::path() has no trailing slash, so one is added.
        Info.Caminho = FPasta->path() + QLatin1Char('/');
        Info.Usuario = QStringLiteral("CARLA");
        Info.Codigo_Usuario = 31;
        Info.Data = QDate(2026, 3, 2);
        // Processes are taken as typed, without the protocol.
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                        "DECIMAIS, VALOR) values ('VASK', 'ZEQEPROT', '', 'C', 10, 0, '1')"));
        Parametro(QStringLiteral("PROCESSO"), QStringLiteral("1"));
        // The row is added only when the table is empty, so existing client data is left alone.
        if (Banco().Valor(QStringLiteral("select count(*) from UVE_CLIENTES")).toInt() == 0)
            Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME) values ('Prefeitura')"));
        Parametro(QStringLiteral("FICADDIV"), QStringLiteral("S"));
        Parametro(QStringLiteral("PREXECDA"), QStringLiteral("S"));
        TDadosTeste dados(AliasPadrao);
        devedor = dados.Pessoa(QStringLiteral("ANA"));
        dados.Imovel(QStringLiteral("MENU-1"), devedor);
        // One struct serves all three debts and each call uses the fields as they stand then:
        // 10.00 open and 20.00 in agreement, both under MENU-1, then 30.00 of another module under
        // MENU-W. Reordering the assignments changes the debts.
        TDividaTeste d;
        d.Ano = QStringLiteral("2024");
        d.Devedor = devedor;
        d.Inscricao = QStringLiteral("MENU-1");
        aberta = dados.Divida(d, 10.0);
        d.Status = 1;
        acordo = dados.Divida(d, 20.0);
        d.Modulo = QStringLiteral("WEXL");
        d.Status = 0;
        d.Inscricao = QStringLiteral("MENU-W");
        multa = dados.Divida(d, 30.0);
    }
    void TearDown() override
    {
        Info = FInfo;
        // Deletes the temporary folder, once Info no longer points to it.
        FPasta.reset();
        TesteBancoDividas::TearDown();
    }

    // Deletes before inserting, so a test may call it again to replace a value set in SetUp
    // without leaving two rows for one code.
    void Parametro(const QString &codigo, const QString &valor)
    {
        Banco().Executar(
            QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, "
                                        "TAMANHO, DECIMAIS, VALOR) values ('KOLT', '%1', '', 'C', 10, 0, '%2')")
                             .arg(codigo, valor));
    }

    // The server suffix keeps the picture of one server's run from overwriting the other's. mkpath
    // succeeds when the folder already exists.
    void Foto(QWidget &janela, const char *nome)
    {
        QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
        janela.grab().save(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE "/%1_%2.png")
                               .arg(QString::fromLatin1(nome), Postgres() ? QStringLiteral("pg") : QStringLiteral("fb")));
    }

    // Works through the window's own controls, as the clerk would. The enum value is used as the
    // combo index, so the combo's items must keep the order of TItemFiltroRapido.
    void Filtrar(TF_CadastroDA &janela, const QString &inscricao)
    {
        janela.cbFiltro->setCurrentIndex(int(TItemFiltroRapido::InscricaoOrigem));
        janela.edtFiltro->setText(inscricao);
        janela.Btn_ConfFiltro->click();
    }
    // Makes the debt with this D000 the current row, which is the one the menu entries act on. All
    // rows are read before the search, and the pending events are then run so the window catches
    // up. A failed ASSERT leaves only this helper, not the calling test.
    void IrPara(TF_CadastroDA &janela, int d000)
    {
        TConjuntoDados *grade = janela.Cadastro().Dic().GridDataSet();
        grade->LerTodas();
        ASSERT_TRUE(grade->Localizar(QStringLiteral("D000"), d000));
        QApplication::processEvents();
    }
    // Comparing the whole list, instead of one text, also proves that no other message was shown.
    QStringList Mensagens() const
    {
        QStringList textos;
        for (const auto &m : Dialogos.mensagens)
            textos.append(m.texto);
        return textos;
    }

    int devedor = 0, aberta = 0, acordo = 0, multa = 0;
    TInfo FInfo;
    std::unique_ptr<QTemporaryDir> FPasta;
    // Records messages and alerts, and holds the queued answers for dates and buttons. Messages
    // pile up through a test, so the tests clear them before checking a later step.
    TDialogosTeste Dialogos;
    TAcessosTeste Acessos{{QStringLiteral("KOLT_GERE_CADIV"), QStringLiteral("KOLT_GERE_CADCA"),
                           QStringLiteral("KOLT_GERE_ATORI"), QStringLiteral("KOLT_GERE_PRESCANC")}};
};

// The menu in its order; each entry follows the clerk's keys, the return to
// the origin stays hidden without REATORIG, and the button waits for a debt.
TEST_P(MenuAcoesDivida, EntradasEDireitos)
{
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    ASSERT_NE(janela.MenuAcoes, nullptr);
    janela.show();
    QApplication::processEvents();
    EXPECT_FALSE(janela.MenuAcoes->Botao()->isEnabled());
    Filtrar(janela, QStringLiteral("MENU-1"));
    IrPara(janela, aberta);
    EXPECT_TRUE(janela.MenuAcoes->Botao()->isEnabled());

    TMenuAcoesDivida &menu = *janela.MenuAcoes;
    // The menu has not been opened at this point, so the entries are brought up to date by a
    // direct call.
    menu.Atualizar();
    QStringList textos;
    // Separators are left out, so position 7 below means the eighth real entry.
    for (QAction *acao : menu.Menu()->actions())
        if (!acao->isSeparator())
            textos.append(acao->text());
    EXPECT_EQ(textos.first(), QStringLiteral("Cancelar Dí&vida (o Débito não será mais cobrado)"));
    EXPECT_EQ(textos.at(7), QStringLiteral("Recalcular Fração Paga de Dívida"));
    EXPECT_EQ(textos.last(), QStringLiteral("Prescrever e Cancelar Dívida"));
    EXPECT_TRUE(menu.Acao(TAcaoDivida::Cancelar)->isEnabled());
    EXPECT_TRUE(menu.Acao(TAcaoDivida::CancelarFiltradas)->isEnabled());
    EXPECT_FALSE(menu.Acao(TAcaoDivida::Reativar)->isEnabled());
    // The transfer's key is not among the fixture's four; TransferenciaPeloCadastro adds
    // KOLT_GERE_TRDCA to be able to run it.
    EXPECT_FALSE(menu.Acao(TAcaoDivida::Transferir)->isEnabled());
    EXPECT_TRUE(menu.Acao(TAcaoDivida::ConsultarOcorrencias)->isEnabled());
    EXPECT_TRUE(menu.Acao(TAcaoDivida::PrescreverInserir)->isEnabled());
    // A setting that is off hides the entry altogether, while a missing right only disables it.
    EXPECT_FALSE(menu.Acao(TAcaoDivida::VoltarOrigem)->isVisible());
    EXPECT_FALSE(menu.Acao(TAcaoDivida::VoltarOrigemFiltradas)->isVisible());

    // Held through the menu or not, a missing key is refused when the entry runs.
    menu.Executar(TAcaoDivida::Transferir);
    // Fatal on purpose: at(0) on an empty list would abort the whole run.
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_EQ(Dialogos.mensagens.at(0).texto, QStringLiteral("Usuário sem permissão para esta operação."));

    // popup() returns at once, unlike exec(), so the open menu can be photographed and then hidden
    // by the test.
    menu.Menu()->popup(janela.mapToGlobal(QPoint(200, 100)));
    QApplication::processEvents();
    Foto(*menu.Menu(), "MenuAcoesDivida");
    menu.Menu()->hide();
    Foto(janela, "F_CadastroDA_Acoes");

    // With REATORIG "S" the entry shows for the key.
    Parametro(QStringLiteral("REATORIG"), QStringLiteral("S"));
    // A second register is created after the parameter has changed. No filter is applied in it, so
    // the entry's visibility is shown not to need a current debt.
    TF_CadastroDA_full outra;
    outra.MenuAcoes->Atualizar();
    EXPECT_TRUE(outra.MenuAcoes->Acao(TAcaoDivida::VoltarOrigem)->isVisible());
    janela.close();
}

// The refusals of the menu's own entries.
TEST_P(MenuAcoesDivida, RecusasDasEntradas)
{
    // With every key granted, a refusal can only come from the entry's own conditions.
    Acessos.chaves = todasAsChaves;
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();

    // No filter has been confirmed yet, so the register has no debt to notify.
    janela.MenuAcoes->Executar(TAcaoDivida::Notificar);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Não há dívida para notificar!")});

    Filtrar(janela, QStringLiteral("MENU-W"));
    IrPara(janela, multa);
    Dialogos.mensagens.clear();
    janela.MenuAcoes->Executar(TAcaoDivida::ConsultarOcorrencias);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Origem da dívida não tem ocorrência.")});

    // Only debts in agreement: nothing may be filed.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 1 where D000 = %1").arg(multa));
    // The status was changed directly in the database, so the register must read its rows again.
    // The filter still selects only MENU-W, whose debt is now in agreement.
    janela.Cadastro().Dic().Refresh();
    Dialogos.mensagens.clear();
    janela.MenuAcoes->Executar(TAcaoDivida::PrepararLote);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral(
                               "Apenas Inscrições não ajuizadas e com Situação \"Em Aberto\" pode ser Ajuizadas")});
    janela.close();
}

// Every entry runs from the register over the canonical set: each answers
// with its window, a question or a refusal, never an unexpected failure.
// Windows that open modally are closed as they appear; every question is
// answered "no".
TEST_P(MenuAcoesDivida, TodasAsEntradasRodam)
{
    Acessos.chaves = todasAsChaves;
    Parametro(QStringLiteral("REATORIG"), QStringLiteral("S"));
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    Filtrar(janela, QStringLiteral("MENU-1"));
    IrPara(janela, aberta);
    // Executar does not return while a modal window is open, but that window's event loop still
    // delivers timer events. Every 20 ms the active modal window is closed, so stacked windows go
    // from the innermost outwards. Without the timer the loop below would hang at the first one.
    QTimer fechar;
    fechar.setInterval(20);
    QObject::connect(&fechar, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    fechar.start();
    // The entries run one after another on the same register and database, so whatever one changes
    // is seen by the next. The trace names the entry in any failure.
    for (TAcaoDivida acao : AcoesDoMenuDivida()) {
        SCOPED_TRACE(TextoAcaoDivida(acao).toStdString());
        Dialogos.mensagens.clear();
        janela.MenuAcoes->Executar(acao);
        QApplication::processEvents();
        for (const auto &m : Dialogos.mensagens)
            EXPECT_NE(m.texto, MensagemErroInesperado);
    }
    fechar.stop();
    // Entries may leave non-modal windows open, which the timer does not touch. They are
    // recognised by class name, and the register itself is left for the close below.
    for (QWidget *solta : QApplication::topLevelWidgets())
        if (solta != &janela && solta->isVisible() && solta->inherits("TF_Padrao"))
            solta->close();
    janela.close();
}

// The transfer from the register: the wizard refuses an inscription the
// register lacks and stays on its step, moves the debt to the picked
// taxpayer, the grid is read again, and the consultation lists the change.
TEST_P(MenuAcoesDivida, TransferenciaPeloCadastro)
{
    Acessos.chaves.append(QStringLiteral("KOLT_GERE_TRDCA"));
    const int bruno = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("BRUNO"));
    // Replaces the person search with a fixed answer, so no window opens for it. The hook outlives
    // the test, which is why bruno is captured by value and the hook is cleared at the end.
    TF_Transf_Debito::EscolherPessoa() = [bruno](QWidget *, const QString &) { return bruno; };
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    Filtrar(janela, QStringLiteral("MENU-1"));
    IrPara(janela, aberta);

    QStringList passos;
    // Registered before Executar, because the wizard opens inside that call and the steps must run
    // while it is open. The local variables captured by reference are still alive then.
    QuandoAbrir<TF_Transf_Debito>([&](TF_Transf_Debito *w) {
        EXPECT_TRUE(w->rbInscricao->isChecked());
        w->btnAvancar1->click();
        w->edEntrada->setText(QStringLiteral("NAO-EXISTE"));
        w->btnAvancar2->click();
        // Index 1 here means that the wizard stayed on the entry page after the refusal; the later
        // index 2 is the confirmation page.
        passos.append(QString::number(w->Paginas->currentIndex()));
        w->btnVoltar->click();
        // In the taxpayer mode the box cannot be typed in and is filled through the person button.
        w->rbContribuinte->setChecked(true);
        w->btnAvancar1->click();
        EXPECT_TRUE(w->edEntrada->isReadOnly());
        w->btnPessoas->click();
        w->btnAvancar2->click();
        passos.append(QString::number(w->Paginas->currentIndex()));
        passos.append(w->lblConfirmacao->text());
        Foto(*w, "F_Transf_Debito");
        // Nothing is transferred until this answer; the database is checked only after Executar
        // returns.
        w->btnSim->click();
    });
    janela.MenuAcoes->Executar(TAcaoDivida::Transferir);
    EXPECT_EQ(passos, (QStringList{QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("Confirma a transferência de débito do contribuinte ANA para BRUNO?")}));
    ASSERT_FALSE(Dialogos.mensagens.isEmpty());
    // Only the first message is compared, as the one raised by the unknown inscription.
    EXPECT_EQ(Dialogos.mensagens.first().texto,
              QStringLiteral("Inscrição inválida!\rA inscrição NAO-EXISTE não foi econtrada no cadastro do módulo IPTU."));
    // Checked in the database first and then in the register: the same debt must still be current
    // and show the new taxpayer, which proves that the grid was read again and its position kept.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D011 from KOLT_LDIVIDA where D000 = %1").arg(aberta)).toInt(), bruno);
    EXPECT_EQ(janela.Cadastro().Valor(QStringLiteral("D000")).toInt(), aberta);
    EXPECT_EQ(janela.Cadastro().Valor(QStringLiteral("D011")).toInt(), bruno);

    // Starting at -1 tells a window that never opened from one that opened with an empty list,
    // which would give 0.
    int linhas = -1;
    QuandoAbrir<TfrmConsultaTransferenciaDebito>([&](TfrmConsultaTransferenciaDebito *c) {
        linhas = c->Lista().Quantidade();
        c->Lista().Primeiro();
        EXPECT_EQ(c->Lista().Valor(QStringLiteral("ANTERIOR")).toString(), QStringLiteral("ANA"));
        EXPECT_EQ(c->Lista().Valor(QStringLiteral("ATUAL")).toString(), QStringLiteral("BRUNO"));
        Foto(*c, "frmConsultaTransferenciaDebito");
        c->reject();
    });
    janela.MenuAcoes->Executar(TAcaoDivida::ConsultarTransferencia);
    EXPECT_EQ(linhas, 1);
    // Cleared so that later tests do not receive this test's person, whose row belongs to this
    // run.
    TF_Transf_Debito::EscolherPessoa() = nullptr;
    janela.close();
}

// Declaring the current debt prescribed from the menu: the date asked, the
// process, the mark written and the grid read again on the same debt; a
// second time lists the debt as already prescribed. A debt in agreement
// answered "Não" is not prescribed and cancelled.
TEST_P(MenuAcoesDivida, PrescricaoPeloCadastro)
{
    // Declared before the register and kept until the end of the test, so it is there to answer
    // whenever an entry asks for a process.
    TProcessoMenu processo;
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    Filtrar(janela, QStringLiteral("MENU-1"));
    IrPara(janela, aberta);

    // The answer must be queued before the entry runs, because the date is asked inside Executar.
    Dialogos.entradas.enqueue(QDate(2026, 2, 20));
    janela.MenuAcoes->Executar(TAcaoDivida::PrescreverInserir);
    // Exactly one process was requested, with subject 210.
    EXPECT_EQ(processo.assuntos, QList<int>{210});
    // The mark takes the date answered in the dialog, at midnight, and not the working date of 2
    // March set in Info.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D069 from KOLT_LDIVIDA where D000 = %1").arg(aberta)).toDateTime(),
              QDateTime(QDate(2026, 2, 20), QTime(0, 0)));
    EXPECT_EQ(janela.Cadastro().Valor(QStringLiteral("D000")).toInt(), aberta);
    EXPECT_TRUE(Dialogos.alertas.isEmpty());

    // A different date is offered, yet the debt is reported as already prescribed. This outcome
    // arrives as an alert with a table, not as a plain message.
    Dialogos.entradas.enqueue(QDate(2026, 2, 21));
    janela.MenuAcoes->Executar(TAcaoDivida::PrescreverInserir);
    ASSERT_EQ(Dialogos.alertas.size(), 1);
    EXPECT_EQ(Dialogos.alertas.at(0).titulo, QStringLiteral("Dívida não foi prescrita"));
    // value() yields an empty result when the row or column is absent, so a short table fails the
    // comparison instead of aborting the run.
    EXPECT_EQ(Dialogos.alertas.at(0).linhas.value(0).value(1).toString(), QStringLiteral("Dívida já prescrita"));

    // In agreement: "Não" to cancelling the agreement stops with the refusal.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D012 = 99 where D000 = %1").arg(acordo));
    // The row was altered behind the register's back, so it is read again before moving to the
    // agreement debt.
    janela.Cadastro().Dic().Refresh();
    IrPara(janela, acordo);
    Dialogos.mensagens.clear();
    Dialogos.botoes.enqueue(IDialogos::mrNao);
    janela.MenuAcoes->Executar(TAcaoDivida::PrescreverCancelar);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Divida em acordo...\r\nCancele o acordo primeiro!")});
    // Status 1 is still stored, so answering no left the agreement in place.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(acordo)).toInt(), 1);
    janela.close();
}

// The interruptions: none for a debt never in agreement; with INTPREAC "N"
// the agreement creation is listed and painted with the legend; the
// execution's view groups by debt and year.
TEST_P(MenuAcoesDivida, InterrupcoesDePrescricao)
{
    TF_CadastroDA_full janela;
    ASSERT_TRUE(janela.Ativo());
    janela.show();
    Filtrar(janela, QStringLiteral("MENU-1"));
    IrPara(janela, aberta);
    janela.MenuAcoes->Executar(TAcaoDivida::ConsultarInterrupcoes);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Não há interrupções de prescrição da dívida selecionada!")});

    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("0042"), 2026);
    // Ties the debt to the execution, which the second view below needs in order to find it.
    dados.AlterarDivida(aberta, QStringLiteral("ID_EXECUCAO"), execucao);
    // Two instalments of 5.00 make up the 10.00 of the open debt. The first is then marked as paid
    // on 5 September 2025, so the agreement has a payment as well as its creation.
    const TAcordoTeste acordoAtual = dados.Acordo({aberta}, {5.0, 5.0}, 3, 1, QDate(2025, 8, 1));
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 4, DATA_PAGTO = '2025-09-05 00:00:00' "
                                    "where REFERENCIAL = %1")
                         .arg(acordoAtual.Parcelas.at(0)));
    Parametro(QStringLiteral("INTPREAC"), QStringLiteral("N"));

    // Filled in while the window is open and checked after it closes; if the window never opened,
    // false and an empty list make the checks fail.
    bool legenda = false;
    QStringList cores;
    QuandoAbrir<TfrmConsultarPrescricao>([&](TfrmConsultarPrescricao *c) {
        legenda = c->lblLegenda->isVisible();
        // One colour is collected for each interruption. The name of an unset QColor is also
        // "#000000", so the expected pair reads as a plain first row and a disregarded second one.
        for (int linha = 0; linha < c->Lista().Quantidade(); ++linha)
            cores.append(c->grdInterrupcoes->EstiloCelulaOrigem(linha, 3).Fundo.name());
        Foto(*c, "frmConsultarPrescricao");
        c->reject();
    });
    janela.MenuAcoes->Executar(TAcaoDivida::ConsultarInterrupcoes);
    EXPECT_TRUE(legenda);
    EXPECT_EQ(cores, (QStringList{QStringLiteral("#000000"), TfrmConsultarPrescricao::CorDesconsiderada.name()}));

    // The model's row count includes the grouping rows, so each row is tested and only the group
    // headers are added up.
    int grupos = 0;
    QuandoAbrir<TfrmConsultarPrescricao>([&](TfrmConsultarPrescricao *c) {
        for (int linha = 0; linha < c->grdInterrupcoes->model()->rowCount(); ++linha)
            grupos += c->grdInterrupcoes->LinhaDeGrupo(linha) ? 1 : 0;
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Interrupções de Prescrição das dívidas do processo %1").arg(execucao));
        Foto(*c, "frmConsultarPrescricao_Execucao");
        c->reject();
    });
    // Called directly with the register as parent, not through the menu. Only one debt is tied to
    // this execution and its interruptions fall into a single group, hence the count of 1.
    TfrmConsultarPrescricao::ConsultarExecucao(execucao, &janela);
    EXPECT_EQ(grupos, 1);
    janela.close();
}

// Runs each test of the fixture once per configured server, with the server's name in the test
// name.
INSTANTIATE_TEST_SUITE_P(Servidores, MenuAcoesDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
