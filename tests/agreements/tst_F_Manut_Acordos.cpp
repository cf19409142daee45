// The agreement maintenance window offscreen on both servers: opened by its
// menu Tag, the quick filter, a carnê's instalments with their sums, a
// restitution typed through the window and the unsaved-edits question. A
// picture of the details page goes to the test pictures folder.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "Despachante.h"
#include "DialogosEstritos.h"
#include "DireitosTeste.h"
#include "F_CadastroDA.h"
#include "F_Consulta_Proc.h"
#include "F_Manut_Acordos.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasAcordos.h"
#include "JanelaTeste.h"
#include "ServicosDicionario.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include "CampoData.h"
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

// Drives the agreement maintenance window through its own widgets and then reads the result from
// the window, the scripted dialogs and the tables. The fixture prepares one 2022 debt whose carnê
// has a paid instalment of 100,00 and an open one of 120,00, and the sums and row numbers in the
// tests rest on these. An answer to a dialog is queued before the click that raises it, because
// the question comes up inside the click. The tests share the global Info, which is changed for
// each test and put back afterwards.
class JanelaManutAcordos : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // Info is global, so it is copied before the lines below overwrite the folder and the
        // user; TearDown puts this copy back.
        FInfo = Info;
        FPasta = std::make_unique<QTemporaryDir>();
        Info.Caminho = FPasta->path() + QLatin1Char('/');
        Info.Codigo_Usuario = 81;
        CriarUsuarioTeste(81, QStringLiteral("JOANA"));
        // The key goes to user 81, the same code set in Info.Codigo_Usuario; the two must stay
        // equal for the window to run with this right.
        ConcederChavesTeste(81, {QStringLiteral("KOLT_GERE_MANAC")});
        // Deleted first so that the insert leaves a single PROCESSO row with '1'.
        // ComposicaoDevedorUnicaEProcessos relies on this value when it expects "Incluir" to be
        // disabled during an edit.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'PROCESSO'"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                        "values ('KOLT', 'PROCESSO', '', 'C', 1, 0, '1')"));
        TDadosTeste dados(AliasPadrao);
        // The debt, the carnê and its instalments are made under one transaction, confirmed before
        // the updates below, which need the keys the helpers return.
        TTransacao transacao(AliasPadrao);
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("KOLT");
        divida.Ano = QStringLiteral("2022");
        FDivida = dados.Divida(divida, 300.00);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Dados = FDivida;
        carne.Status = 4;
        FCarne = dados.Carne(carne);
        // Instalment 1 is the paid one (status 4) and instalment 2 the open one (status 0). With
        // only these two, the grid shows them as rows 0 and 1, and the tests pick them by row.
        FPaga = dados.Parcela(QStringLiteral("KOLT"), FCarne, 1, QDate(2024, 5, 10), 100.00, 4);
        dados.Parcela(QStringLiteral("KOLT"), FCarne, 2, QDate(2024, 6, 10), 120.00, 0);
        transacao.Confirmar();
        // The helper call gives a status but no payment, so the paid value and date are written
        // here. The 100 is the ceiling for restitutions: 30,00 fits and leaves 70, while 150,00 is
        // refused.
        Banco().Executar(QStringLiteral("update KOLT_PARCELAS set VLR_PAGO = 100, DATA_PAGTO = '2024-05-10' where REFERENCIAL = %1").arg(FPaga));
        // Ties the debt to its carnê from the debt's side; until now only the carnê pointed to the
        // debt.
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D012 = %1, D029 = 1 where D000 = %2").arg(FCarne).arg(FDivida));
    }
    // The access configuration is cleared and Info restored before the base class ends the test,
    // so user 81 and the temporary folder do not reach the next one.
    void TearDown() override
    {
        ConfAcessos1().Limpar();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // Pending events are handled first so that the picture shows the finished layout. The suffix,
    // _pg or _fb, keeps one server's picture from overwriting the other's.
    void Capturar(QWidget &janela, const QString &nome)
    {
        QApplication::processEvents();
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"))));
    }

    // Info.Caminho points into this folder, which must last as long as the test; QTemporaryDir
    // deletes it when the fixture is destroyed.
    std::unique_ptr<QTemporaryDir> FPasta;
    TInfo FInfo;
    // Keys of the debt, the carnê and the paid instalment, filled by SetUp. The open instalment's
    // key is not kept, so it is looked up by carnê and number.
    int FDivida = 0, FCarne = 0, FPaga = 0;
};

TEST_P(JanelaManutAcordos, FiltroDetalhesERestituicao)
{
    TPrincipalTeste principal(RegistrarJanelasAcordos, QSize(1000, 650));

    TDialogosEstritos dialogos{false};
    principal.Despachante.AbreModulo(20);
    ASSERT_EQ(principal.Area->subWindowList().size(), 1);
    auto *janela = qobject_cast<TF_Manut_Acordos *>(principal.Area->subWindowList().first()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->Acordos().Quantidade(), 0) << "nothing listed before a filter";

    // no status box: nothing; then the agreement number
    for (QCheckBox *caixa : {janela->chkAberto, janela->chkComPagto, janela->chkCancelado, janela->chkQuitado})
        caixa->setChecked(false);
    janela->btnOk->click();
    EXPECT_EQ(janela->Acordos().Quantidade(), 0);
    // One status box plus the carnê number is enough to find the agreement. The competence
    // expected below is the year of the debt, not that of the instalments, which fall due in 2024.
    janela->chkComPagto->setChecked(true);
    janela->edtAcordo->setText(QString::number(FCarne));
    janela->btnOk->click();
    ASSERT_EQ(janela->Acordos().Quantidade(), 1);
    EXPECT_EQ(janela->Acordos().Valor(QStringLiteral("COMPETENCIA")).toString(), QStringLiteral("2022"));

    Capturar(principal.Principal, QStringLiteral("F_Manut_Acordos_lista"));
    janela->pgcAcordos->setCurrentIndex(1);
    ASSERT_EQ(janela->Parcelas().Quantidade(), 2);
    // The footers add up both rows: 100,00 + 120,00 are due, and only the first instalment has a
    // paid value.
    EXPECT_EQ(janela->grdParcelas->TextoRodape(QStringLiteral("VALOR")), QStringLiteral("220,00"));
    EXPECT_EQ(janela->grdParcelas->TextoRodape(QStringLiteral("VLR_PAGO")), QStringLiteral("100,00"));
    Capturar(principal.Principal, QStringLiteral("F_Manut_Acordos_detalhes"));
    // Every column shows its text whole, and the last one takes the width left.
    const int situacao = janela->Parcelas().IndiceCampo(QStringLiteral("STATUSTEXTO"));
    // QTableView makes sizeHintForColumn protected, while QAbstractItemView has it public. Calling
    // through the base pointer still runs the grid's own version, as the method is virtual.
    const QAbstractItemView *vista = janela->grdParcelas;
    EXPECT_GE(janela->grdParcelas->columnWidth(situacao), vista->sizeHintForColumn(situacao));
    // A header at least as wide as the viewport leaves no empty strip to the right of the last
    // column.
    EXPECT_GE(janela->grdParcelas->horizontalHeader()->length(), janela->grdParcelas->viewport()->width());

    // the paid instalment: a restitution of 30,00 confirmed
    janela->grdParcelas->setCurrentIndex(janela->grdParcelas->model()->index(0, 0));
    janela->btnEditar->click();
    ASSERT_TRUE(janela->btnGravar->isVisible());
    // A paid instalment cannot be annulled but can be refunded; the open instalment further down
    // shows the reverse.
    EXPECT_FALSE(janela->rbAnulada->isEnabled());
    // Saving with no status chosen only brings the message. The edit stays open, and the lines
    // below carry on in it.
    janela->btnGravar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Deve-se selecionar o status a ser alterado."));
    janela->rbRestituicao->setChecked(true);
    janela->edtValor->setText(QStringLiteral("30,00"));
    Capturar(principal.Principal, QStringLiteral("F_Manut_Acordos_edicao"));
    dialogos.respostas.enqueue(true);
    janela->btnGravar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Alteração efetuada com sucesso !"));
    // 100 paid less 30 refunded leaves 70 in the table. The footer checked below must follow
    // without the list being filtered again.
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VLR_PAGO from KOLT_PARCELAS where REFERENCIAL = %1").arg(FPaga)).toDouble(), 70.0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select STATUS from KOLT_PARCELAS where REFERENCIAL = %1").arg(FPaga)).toInt(), 6);
    EXPECT_EQ(janela->grdParcelas->TextoRodape(QStringLiteral("VLR_PAGO")), QStringLiteral("70,00"));

    // an edit left pending asks before the window closes; "Não" drops it
    janela->grdParcelas->setCurrentIndex(janela->grdParcelas->model()->index(1, 0));
    janela->btnEditar->click();
    ASSERT_TRUE(janela->btnGravar->isVisible());
    EXPECT_TRUE(janela->rbAnulada->isEnabled());
    EXPECT_FALSE(janela->rbRestituicao->isEnabled());
    dialogos.botoes.enqueue(IDialogos::mrNao);
    // True means the window may close. After "Não" the edit has ended as well, which the hidden
    // save button shows.
    EXPECT_TRUE(janela->ConfirmarAlteracoesPendentes());
    ASSERT_FALSE(dialogos.mensagensBotoes.isEmpty());
    EXPECT_EQ(dialogos.mensagensBotoes.last().texto,
              QStringLiteral("Existem alterações não salvas em Manutenção de Acordos. Deseja salvá-las?"));
    EXPECT_FALSE(janela->btnGravar->isVisible());
}

// A save refused by a check keeps the clerk in the edit with what was
// typed: a posting of 0,00 and a restitution above the paid value. The
// Part's "Cancelar" answer to "menor que o valor previsto" drops the
// posting, as "Cancelar" does.
TEST_P(JanelaManutAcordos, GravarRecusadoMantemDigitado)
{
    TDialogosEstritos dialogos{false};
    TF_Manut_Acordos janela;
    janela.resize(1000, 600);
    janela.show();
    janela.edtAcordo->setText(QString::number(FCarne));
    janela.Filtrar();
    ASSERT_EQ(janela.Acordos().Quantidade(), 1);
    janela.pgcAcordos->setCurrentIndex(1);
    ASSERT_EQ(janela.Parcelas().Quantidade(), 2);

    // the open instalment: a posting of nothing
    janela.grdParcelas->setCurrentIndex(janela.grdParcelas->model()->index(1, 0));
    janela.btnBaixa->click();
    // A posting runs in the Inserindo state, while a change to an instalment runs in Editando. The
    // grid is locked meanwhile, so the current row cannot move away from the instalment being
    // posted.
    ASSERT_EQ(janela.Ciclo().Estado(), TEstadoCadastro::Inserindo);
    EXPECT_FALSE(janela.btnBaixa->isEnabled());
    EXPECT_FALSE(janela.grdParcelas->isEnabled());
    janela.edtValor->setText(QStringLiteral("0,00"));
    MostrarDataNoCampo(janela.edtDataPagto, QDate(2024, 6, 5));
    janela.btnGravar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Valor pago deve ser maior do que 0."));
    EXPECT_EQ(janela.Ciclo().Estado(), TEstadoCadastro::Inserindo);
    EXPECT_EQ(janela.edtValor->text(), QStringLiteral("0,00"));
    EXPECT_EQ(DataDoCampo(janela.edtDataPagto), QDate(2024, 6, 5));
    EXPECT_TRUE(janela.btnGravar->isVisible());
    // less than due, not confirmed: the posting is dropped, nothing written
    janela.edtValor->setText(QStringLiteral("20,00"));
    // 20,00 is above zero but below the 120,00 due, so the save asks first, and the queued false
    // declines.
    dialogos.respostas.enqueue(false);
    janela.btnGravar->click();
    EXPECT_TRUE(janela.Ciclo().Navegando());
    EXPECT_TRUE(janela.edtValor->text().isEmpty());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select STATUS from KOLT_PARCELAS where REFERENCIAL_CARNE = %1 and PARCELA = 2").arg(FCarne)).toInt(), 0);

    // the paid one: a restitution above what was paid
    janela.grdParcelas->setCurrentIndex(janela.grdParcelas->model()->index(0, 0));
    janela.btnEditar->click();
    ASSERT_EQ(janela.Ciclo().Estado(), TEstadoCadastro::Editando);
    EXPECT_FALSE(janela.edtDataPagto->isEnabled());
    // The value opens for typing only after a kind of change is chosen, as the next lines show
    // with the restitution.
    EXPECT_TRUE(janela.edtValor->isReadOnly()) << "no change chosen yet";
    janela.rbRestituicao->setChecked(true);
    EXPECT_FALSE(janela.edtValor->isReadOnly());
    janela.edtValor->setText(QStringLiteral("150,00"));
    // A yes is at hand for the save's question, yet 150,00 against 100,00 paid is still refused
    // and the table keeps 100.
    dialogos.respostas.enqueue(true);
    janela.btnGravar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Valor para restituição deve ser menor ou igual ao valor pago."));
    EXPECT_EQ(janela.Ciclo().Estado(), TEstadoCadastro::Editando);
    EXPECT_TRUE(janela.rbRestituicao->isChecked());
    EXPECT_EQ(janela.edtValor->text(), QStringLiteral("150,00"));
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VLR_PAGO from KOLT_PARCELAS where REFERENCIAL = %1").arg(FPaga)).toDouble(), 100.0);
    janela.btnCancelar->click();
    EXPECT_TRUE(janela.Ciclo().Navegando());
    EXPECT_FALSE(janela.rbRestituicao->isChecked());
    EXPECT_EQ(janela.lblValor->text(), QStringLiteral("Valor Pago"));
}

// The composer's condition narrows the list by its own aliases; the
// debtor comes from the person picker; the single payment paid late takes
// its full value; the processes of an instalment are listed, and
// "Incluir" waits while an edit is pending when no process is asked.
TEST_P(JanelaManutAcordos, ComposicaoDevedorUnicaEProcessos)
{
    TDadosTeste dados(AliasPadrao);
    TDividaTeste outraDivida;
    outraDivida.Modulo = QStringLiteral("KOLT");
    outraDivida.Ano = QStringLiteral("2021");
    // A second agreement, on another debt, gives the composer's condition something to leave out;
    // without it, one listed row would prove nothing.
    const int outra = dados.Divida(outraDivida, 50.00);
    dados.Acordo({outra}, {50.00}, 4, 1, QDate(2024, 1, 1));
    // Number 0 marks the single payment. It becomes the first of three rows, and its due date of 1
    // April is what makes the payment of 10 April late.
    const int unica = dados.Parcela(QStringLiteral("KOLT"), FCarne, 0, QDate(2024, 4, 1), 200.00, 0);
    Banco().Executar(QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, REF_ORIGEM, TIPO, DATA, HISTORICO, PROCESSO) "
                                    "values (9001, %1, 'KOPA', '2024-04-02', 'Pedido do contribuinte', '123/2024')").arg(unica));

    TDialogosEstritos dialogos{false};
    TF_Manut_Acordos janela;
    janela.resize(1000, 600);
    janela.show();
    ASSERT_TRUE(janela.btnFiltrar->isVisible());
    // Stands in for the composer and fills in what the clerk would have built. The condition uses
    // the alias div, so the window's query must keep that name. AcaoBotao 1 accepts;
    // ComposicaoAoAbrir uses 2 for a cancel.
    TFabrica<IDialogoFiltro>::RegistrarChamada([this](TConstrutorDeFiltro &c) {
        c.LinhaRetornoSQL = QStringLiteral("div.D000 = %1").arg(FDivida);
        c.LinhaApres = QStringLiteral("Ref. Dívida igual a %1").arg(FDivida);
        c.AcaoBotao = 1;
    });
    janela.btnFiltrar->click();
    TFabrica<IDialogoFiltro>::Remover();
    ASSERT_EQ(janela.Acordos().Quantidade(), 1);
    EXPECT_EQ(janela.lblFiltro->text(), QStringLiteral("Ref. Dívida igual a %1").arg(FDivida));

    // The picker is a replaceable function shared by the whole program, so the previous one is
    // saved and put back right after the click.
    const auto escolher = TF_CadastroDA::EscolherPessoa();
    TF_CadastroDA::EscolherPessoa() = [](QWidget *, int, QString &nome) {
        nome = QStringLiteral("Fulano");
        return 77;
    };
    janela.btnPegarDevedor->click();
    TF_CadastroDA::EscolherPessoa() = escolher;
    EXPECT_EQ(janela.edtDevedor->text(), QStringLiteral("77"));
    janela.btnLimparDevedor->click();
    EXPECT_TRUE(janela.edtDevedor->text().isEmpty());

    janela.pgcAcordos->setCurrentIndex(1);
    ASSERT_EQ(janela.Parcelas().Quantidade(), 3);
    janela.grdParcelas->setCurrentIndex(janela.grdParcelas->model()->index(0, 0));
    // Setting the current index in code does not send clicked, so the signal is emitted by hand to
    // let the window react as to a real click.
    emit janela.grdParcelas->clicked(janela.grdParcelas->currentIndex());
    EXPECT_TRUE(janela.mniIncluirProcesso->isEnabled());
    janela.btnBaixa->click();
    ASSERT_TRUE(janela.btnGravar->isVisible());
    EXPECT_FALSE(janela.mniIncluirProcesso->isEnabled()) << "PROCESSO 1: no process during the edit";
    janela.edtValor->setText(QStringLiteral("50,00"));
    MostrarDataNoCampo(janela.edtDataPagto, QDate(2024, 4, 10));
    // Setting the date in code does not count as finished typing, so the signal is sent by hand.
    // It makes the window replace the typed 50,00 with the full 200,00.
    emit janela.edtDataPagto->editingFinished();
    EXPECT_EQ(janela.edtValor->text(), QStringLiteral("200,00")) << "the single payment paid late";
    janela.btnCancelar->click();
    EXPECT_FALSE(janela.mniIncluirProcesso->isEnabled()) << "until the list moves";
    janela.btnProximo->click();
    EXPECT_TRUE(janela.mniIncluirProcesso->isEnabled());
    janela.btnBaixa->click();
    janela.edtValor->setText(QStringLiteral("50,00"));
    // 10 July is past the due dates of both ordinary instalments, so lateness alone does not bring
    // in the full value; only the single payment does that.
    MostrarDataNoCampo(janela.edtDataPagto, QDate(2024, 7, 10));
    emit janela.edtDataPagto->editingFinished();
    EXPECT_EQ(janela.edtValor->text(), QStringLiteral("50,00")) << "another instalment keeps what was typed";
    janela.btnCancelar->click();

    // Goes back to the single payment, the row that the inserted occurrence refers to.
    janela.btnAnterior->click();
    int linhas = -1;
    QString historico;
    // Set up before the trigger, because the callback has to read and close the window that the
    // trigger opens. If it never ran, linhas would stay at -1 and fail the check.
    QuandoAbrir<TF_Consulta_Proc>([&](TF_Consulta_Proc *consulta) {
        linhas = consulta->Processos().Quantidade();
        historico = consulta->mmHistorico->toPlainText();
        consulta->btnFechar->click();
    });
    janela.mniConsultarProcesso->trigger();
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(historico, QStringLiteral("Pedido do contribuinte"));
}

// Unless FILTRAP is "N" the window opens with the composer, once shown,
// and lists what its condition alone finds (every agreement for none, an
// empty list when cancelled), the quick filter hidden; with "N" the quick
// filter shows instead and no composer opens.
TEST_P(JanelaManutAcordos, ComposicaoAoAbrir)
{
    TDialogosEstritos dialogos{false};
    // Runs an event loop for 20 ms, since the composer opens only after control returns to the
    // events, not within show().
    const auto esperar = [] {
        QEventLoop laco;
        QTimer::singleShot(20, &laco, &QEventLoop::quit);
        laco.exec();
    };
    // Counted in the database with the same tie between debt and carnê, so the case without a
    // condition does not depend on a fixed number of agreements.
    const int todos = Banco().Valor(QStringLiteral("select count(*) from KOLT_LDIVIDA D "
                                                   "join KOLT_CARNES C on C.REFERENCIAL_DADOS = D.D000")).toInt();
    ASSERT_GE(todos, 1);
    struct TCaso
    {
        const char *nome;
        QString condicao;
        int acao;
        int linhas;
    };
    // The cancelled case carries a condition that would find one agreement, so its empty list can
    // only come from the cancel.
    const TCaso casos[] = {
        {"a condição do compositor", QStringLiteral("div.D000 = %1").arg(FDivida), 1, 1},
        {"sem condição: todos", QString(), 1, todos},
        {"nada encontrado", QStringLiteral("div.D000 = -1"), 1, 0},
        {"compositor cancelado", QStringLiteral("div.D000 = %1").arg(FDivida), 2, 0},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        int chamadas = 0;
        TFabrica<IDialogoFiltro>::RegistrarChamada([&](TConstrutorDeFiltro &c) {
            ++chamadas;
            c.LinhaRetornoSQL = caso.condicao;
            c.LinhaApres = caso.condicao;
            c.AcaoBotao = caso.acao;
        });
        TF_Manut_Acordos janela;
        // Unticked before opening to show that the window ticks it again and that the quick
        // filter's boxes do not narrow the composer's result.
        janela.chkCancelado->setChecked(false);
        janela.show();
        EXPECT_EQ(chamadas, 0) << "not before the window is on screen";
        esperar();
        EXPECT_EQ(chamadas, 1);
        EXPECT_EQ(janela.Acordos().Quantidade(), caso.linhas);
        EXPECT_TRUE(janela.chkCancelado->isChecked());
        EXPECT_FALSE(janela.pnlFiltroRapido->isVisible());
        EXPECT_TRUE(janela.btnFiltrar->isVisible());
        // The registered function holds references to caso and chamadas, so it is removed before
        // they go out of scope.
        TFabrica<IDialogoFiltro>::Remover();
    }

    // Written only after the loop, because the cases above need the composer to open.
    Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'FILTRAP'"));
    Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                    "values ('KOLT', 'FILTRAP', '', 'C', 1, 0, 'N')"));
    int chamadas = 0;
    TFabrica<IDialogoFiltro>::RegistrarChamada([&](TConstrutorDeFiltro &) { ++chamadas; });
    TF_Manut_Acordos janela;
    janela.show();
    // The wait gives a composer that opens late the time to be counted; without it, zero calls
    // would prove nothing.
    esperar();
    EXPECT_EQ(chamadas, 0);
    EXPECT_TRUE(janela.pnlFiltroRapido->isVisible());
    EXPECT_FALSE(janela.btnFiltrar->isVisible());
    TFabrica<IDialogoFiltro>::Remover();
}

// Runs every test above once for each server in the list, with the server's name in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaManutAcordos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
